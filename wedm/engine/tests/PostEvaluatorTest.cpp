/*
 * Builds small syntax trees by hand and runs them through the post evaluator, checking returned
 * values, text blocks, messages and error state. A recording run stands in for the post-processor
 * and collects what the evaluator sends out. Variables and flags live in tables outside the
 * evaluator, so tests that depend on them reset them first. Nodes stay alive until teardown, which
 * lets a test evaluate the same tree several times.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <deque>
#include <random>

#include "post/PPGrammarTree.h"
#include "post/PPSymbol.h"
#include "wedm/engine/PostEvaluator.h"
#include "wedm/model/PostTables.h"
#include "wedm/testing/RecordingWirePost.h"

using namespace wedm;
using wedm::testing::CRecordingWirePost;

namespace {

class Evaluator : public ::testing::Test {
 protected:
  // Must be declared before eval: members are constructed in this order, and the evaluator is
  // built from the run.
  CRecordingWirePost run;
  CPostEvaluator eval{run};
  CPPTree tree;
  // A deque keeps its elements in place when it grows at the end. The nodes hold pointers to these
  // symbols, which a growing vector would leave dangling.
  std::deque<CPPSymbol> symbols;

  void TearDown() override { tree.FreeAll(); }
  // Makes a new symbol on each call, even for a name used before. Reading a variable that was set
  // through another symbol therefore works only because the evaluator looks it up by name.
  CPPSymbol* Sym(const char* name) {
    symbols.push_back(CPPSymbol{});
    symbols.back().m_strName = name;
    return &symbols.back();
  }
  CPPNode* Num(double v) { return tree.Number(WT_REALNUMBER, v); }
  CPPNode* Op(int token, CPPNode* a, CPPNode* b = nullptr, CPPNode* c = nullptr) {
    return tree.Operator(token, a, b, c);
  }
  CPPNode* Var(const char* name) { return tree.Symbol(WT_VARIABLE, Sym(name)); }
  CPPNode* Flag(const char* name) { return tree.Symbol(WT_FLAGNAME, Sym(name)); }
  CPPNode* Text(int token, const char* text) {
    const CString t(text);
    return tree.Text(token, &t);
  }
  std::vector<UINT> Ids() const {
    std::vector<UINT> ids;
    for (const auto& m : run.messages) ids.push_back(m.id);
    return ids;
  }
};

// Division by zero yields DBL_MAX with the sign of the numerator, and 0 / 0 yields 0. Equality is
// exact, with no tolerance: 0.1 + 0.2 is not equal to 0.3 in doubles, so WT_EQ gives 0.
TEST_F(Evaluator, EveryOperatorToken) {
  struct Case { int token; double a, b, result; };
  const Case cases[] = {
      {'+', 2, 3, 5},        {'-', 2, 3, -1},      {'*', 2, 3, 6},        {'/', 6, 3, 2},
      {'/', 1, 0, DBL_MAX},  {'/', -1, 0, -DBL_MAX}, {'/', 0, 0, 0},
      {WT_AND, 1, 2, 1},     {WT_AND, 1, 0, 0},    {WT_OR, 0, 0, 0},      {WT_OR, 0, -1, 1},
      {WT_GT, 2, 1, 1},      {WT_GT, 1, 2, 0},     {WT_GE, 1, 1, 1},      {WT_LT, 1, 2, 1},
      {WT_LT, 2, 1, 0},      {WT_LE, 2, 2, 1},     {WT_EQ, 0.1 + 0.2, 0.3, 0}, {WT_NE, 1, 1, 0},
  };
  for (const Case& c : cases) {
    // Each row is checked by a direct call and through a tree, so the two ways cannot drift apart.
    EXPECT_EQ(eval.EvaluateBinary(c.token, c.a, c.b), c.result) << c.token;
    EXPECT_EQ(eval.Evaluate(Op(c.token, Num(c.a), Num(c.b))), c.result) << c.token;
  }
  EXPECT_TRUE(run.messages.empty());
  // A token that is no binary operator gives 0 and a message with the token number inserted, but
  // does not set the post error.
  EXPECT_EQ(eval.EvaluateBinary(292, 1, 1), 0.0);  // a PP string statement
  ASSERT_EQ(Ids(), std::vector<UINT>{33619});
  EXPECT_EQ(std::string(run.messages[0].insert1.GetString()), "292");
  EXPECT_EQ(eval.HasPostError(), 0);
}

// WT_INT drops both fraction and sign, so -2.7 gives 2, and WT_SQR takes the root of the
// magnitude. Arguments outside -1 to 1 are clamped for the inverse functions: ASIN of 2 is pi / 2.
// A missing argument counts as 0, hence COS gives 1.
TEST_F(Evaluator, Functions) {
  struct Case { int token; CPPNode* arg; double result; };
  const Case cases[] = {
      {WT_INT, Num(-2.7), 2},      {WT_SQR, Num(-9), 3},         {WT_SIGN, Num(0), 0},  {WT_SIGN, Num(-4), -1},
      {WT_ABS, Num(-4), 4},        {WT_ASIN, Num(2), M_PI / 2}, {WT_ACOS, Num(-5), M_PI}, {WT_COS, nullptr, 1},
      {WT_ATAN, Num(1), M_PI / 4}, {WT_SIN, Num(0), 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(eval.Evaluate(Op(c.token, c.arg)), c.result) << c.token;
}

TEST_F(Evaluator, VariablesFlagsAndErrors) {
  ResetPostVariables();
  ResetPostFlags();
  CPPNode* body = Op(';', Op(';', tree.Symbol(WT_SETVAR, Sym("X"), Num(4)), tree.Symbol(WT_SETVAR, Sym("NOPE"), Num(1))),
                     tree.Symbol(WT_SETFLG, Sym("NUMDEC"), Num(4.9)));
  eval.ClearPostError();
  eval.Evaluate(body);
  EXPECT_EQ(GetPostReal(PR_X), 4.0);
  // Flags hold whole numbers: 4.9 is cut to 4, not rounded to 5.
  EXPECT_EQ(GetPostFlag(PF_NUMDEC), 4);  // the statement after the failed one still ran
  EXPECT_EQ(eval.HasPostError(), 1);
  EXPECT_EQ(Ids(), std::vector<UINT>{33618});
  eval.ClearPostError();
  EXPECT_EQ(eval.Evaluate(Flag("nosuch")), 0.0);
  EXPECT_EQ(eval.Evaluate(Flag("NUMDEC")), 4.0);
  EXPECT_EQ(Ids(), (std::vector<UINT>{33618, 33620}));
  EXPECT_EQ(eval.HasPostError(), 1);
}

// Repeated failures on one name are reported once per rule. NOPE three times and OTHER once give
// two messages; BeginRule forgets what was reported, so NOPE then gives a third.
TEST_F(Evaluator, OneBoxPerMessageAndInsertWithinARule) {
  eval.BeginRule();
  for (int i = 0; i < 3; ++i) eval.Evaluate(Var("NOPE"));
  eval.Evaluate(Var("OTHER"));
  EXPECT_EQ(run.messages.size(), 2u);
  eval.BeginRule();
  eval.Evaluate(Var("NOPE"));
  EXPECT_EQ(run.messages.size(), 3u);
}

TEST_F(Evaluator, SelectorRunsTheAlternativeInWrittenOrder) {
  // Alternatives are held newest first: "first" written, "third" last.
  CPPNode* list = nullptr;
  // Each pass puts the new alternative in front of the earlier ones, so "third" ends up at the
  // head. The evaluator has to count from the far end for value 1 to pick "first".
  for (const char* t : {"first", "second", "third"}) list = Op('?', Text(WT_STRING, t), list);
  CPPNode* selector = tree.Symbol('[', Sym("USR"), list);
  struct Case { int value; const char* text; };
  const Case cases[] = {{2, "second"}, {1, "first"}, {3, "third"}, {0, ""}, {4, ""}, {-1, ""}};
  for (const Case& c : cases) {
    ResetPostFlags();
    SetPostFlag(PF_GEN1, c.value);
    selector->symbol->m_strName = "GEN1";
    run.blocks.clear();
    eval.Evaluate(selector);
    eval.Evaluate(Op(WT_EOB, nullptr));
    // A value outside 1 to 3 selects nothing, and an empty block is not written, so blocks may be
    // empty here.
    EXPECT_EQ(run.blocks.empty() ? "" : run.blocks[0], std::string(c.text)) << c.value;
  }
}

// A modal word is written only when its value changes, so the second G1 adds nothing to the block.
// WT_UNSET forgets the remembered value, and the same G1 is written again.
TEST_F(Evaluator, WordsBlocksAndCharacters) {
  ResetPostVariables();
  CPPNode* modal = tree.Symbol(WT_MODALWORD, Sym("G"), Num(1));
  eval.Evaluate(modal);
  eval.Evaluate(modal);
  eval.Evaluate(Op(WT_EOB, nullptr));
  eval.Evaluate(tree.Symbol(WT_UNSET, Sym("G")));
  eval.Evaluate(modal);
  eval.Evaluate(Op(WT_EOB, nullptr));
  EXPECT_EQ(run.blocks, (std::vector<std::string>{"G1.0000", "G1.0000"}));
  EXPECT_EQ(GetPostReal(PR_BLOCK), 3.0);

  // A block holding only the block number is not written.
  run.blocks.clear();
  CPPNode* number = tree.Symbol(WT_FORMATWORD, Sym("N"), Var("BLOCK"));
  eval.Evaluate(number);
  eval.Evaluate(Op(WT_EOB, nullptr));
  EXPECT_TRUE(run.blocks.empty());
  eval.Evaluate(number);
  eval.Evaluate(Op(WT_CHR, Num(65.7)));
  eval.Evaluate(Op(WT_CHR, Num(257)));
  eval.Evaluate(Op(WT_CHR, Num(-1)));
  eval.Evaluate(Op(WT_EOB, nullptr));
  // The number is still 3 because the unwritten block did not use it up. 65.7 is cut to 65, the
  // letter A, while 257 and -1 lie outside the character range and add nothing.
  EXPECT_EQ(run.blocks, (std::vector<std::string>{"N3.0000A"}));
  EXPECT_EQ(GetPostReal(PR_BLOCKCNT), 3.0);
}

// The condition is constantly 1, so only the round limit can end the loop. USR1 counts the rounds
// and must equal that limit exactly; the run is also aborted.
TEST_F(Evaluator, EndlessWhileIsStopped) {
  ResetPostVariables();
  CPPNode* loop = Op(WT_WHILE, Num(1), tree.Symbol(WT_SETVAR, Sym("USR1"), Op('+', Var("USR1"), Num(1))));
  eval.ClearPostError();
  eval.Evaluate(loop);
  EXPECT_EQ(GetPostReal(PR_USR1), static_cast<double>(CPostEvaluator::kMaxWhileRounds));
  EXPECT_EQ(Ids(), std::vector<UINT>{33621});
  EXPECT_NE(std::string(run.messages[0].insert1.GetString()).find("WHILE loop of rule TEST"), std::string::npos);
  EXPECT_EQ(eval.HasPostError(), 1);
  EXPECT_TRUE(run.aborted);
  // A loop that ends gives its last body value.
  SetPostReal(PR_USR2, 0);
  CPPNode* counted = Op(WT_WHILE, Op(WT_LT, Var("USR2"), Num(3)),
                        Op(';', tree.Symbol(WT_SETVAR, Sym("USR2"), Op('+', Var("USR2"), Num(1))), Num(7)));
  EXPECT_EQ(eval.Evaluate(counted), 7.0);
}

// A tool file keyword with an unknown argument is reported, while start and close switch the
// output to the tool file and back.
TEST_F(Evaluator, FilesAndMessages) {
  eval.Evaluate(Text(WT_ERRMSG, "stop here"));
  eval.Evaluate(Text(WT_ERRORCHR, "@"));
  eval.Evaluate(tree.Keyword(WT_TOOLFILE, 999));
  EXPECT_EQ(Ids(), (std::vector<UINT>{33621, 33625, 33626}));
  eval.Evaluate(tree.Keyword(WT_TOOLFILE, WT_START));
  eval.Evaluate(tree.Keyword(WT_TOOLFILE, WT_CLOSE));
  eval.Evaluate(Text(WT_FILE, "a.nc"));
  EXPECT_EQ(run.events, (std::vector<std::string>{"toolfile", "resume", "open a.nc"}));
}

// Random trees of every token, absent children and deep nesting evaluate
// without crashing.
TEST_F(Evaluator, RandomTreesNeverCrash) {
  ResetPostVariables();
  ResetPostFlags();
  // The fixed seed yields the same trees on every run with the same library, so a crash can be
  // repeated.
  std::mt19937 rng(20261214);
  const char* names[] = {"X", "BLOCK", "NUMDEC", "G", "nosuch", "GEN1", ""};
  // Builds a tree of limited depth. Tokens range from 40 to 329 and are paired with node kinds at
  // random, so many nodes have a shape their token does not expect, and about a quarter of the
  // leaves are null.
  std::function<CPPNode*(int)> make = [&](int depth) -> CPPNode* {
    if (depth <= 0 || rng() % 5 == 0) return rng() % 4 == 0 ? nullptr : Num(static_cast<double>(rng() % 7) - 2);
    const int token = 40 + static_cast<int>(rng() % 290);
    switch (rng() % 4) {
      case 0: return tree.Symbol(token, Sym(names[rng() % 7]), make(depth - 1));
      case 1: return tree.Keyword(token, static_cast<int>(rng() % 400));
      case 2: return Text(token, "t_x");
      default: return Op(token, make(depth - 1), make(depth - 1), make(depth - 1));
    }
  };
  for (int i = 0; i < 3000; ++i) eval.Evaluate(make(8));
  CPPNode* deep = Num(1);
  // A walk that called itself for each level would need 200000 nested calls here. This tree nests
  // through single children; the next one nests through the left operand and also checks the sum.
  for (int i = 0; i < 200000; ++i) deep = Op(i % 2 ? static_cast<int>(WT_ABS) : '?', deep);
  eval.Evaluate(deep);
  CPPNode* chain = Num(0);
  for (int i = 0; i < 200000; ++i) chain = Op('+', chain, Num(1));
  EXPECT_EQ(eval.Evaluate(chain), 200000.0);
  SUCCEED();
}

}  // namespace
