// Checks what the case files cannot pin down: the date and time built-ins,
// which depend on the clock, an interpreter that starts ready to run, and
// the parse status a run hands back beside the error place it keeps.
#include <gtest/gtest.h>

#include <regex>

#include "PPInterpTestSupport.h"
#include "post/PPVariables.h"

namespace {

TEST(PPInterp, DateAndTimeAreWrittenInTheirLongForms) {
  CPPTestRun run;
  run.AddRule("R", "$date EOB $time EOB");
  ASSERT_EQ(run.Run("R"), 0);
  EXPECT_TRUE(std::regex_match(run.Output().str(),
                               std::regex("[A-Z][a-z]+day, [A-Z][a-z]+ [0-9]{1,2}, [0-9]{4}\n[0-9]{2}:[0-9]{2}:[0-9]{2}\n")))
      << run.Output().str();
}

TEST(PPInterp, NewInterpreterKnowsTheKeywords) {
  CPPRdata definition;
  definition.m_Rules.push_back(std::make_unique<CPPRrule>("R", "\"A\" EOB"));
  SetCurrentPostDefinition(&definition);
  CPPTestHost host;
  CPPInterpreter interp(host);
  interp.GetOutput().OpenMemory();
  EXPECT_EQ(interp.ExecuteMacro("R").GetResult(), 0);
  SetCurrentPostDefinition(nullptr);
  EXPECT_EQ(interp.GetOutput().GetMemoryText(), "A\n");
}

// A bare expression of n unary minus signs holds n + 3 states at its
// deepest: the start, the program, the signs and the number.
TEST(PPInterp, ParserHoldsExactly150States) {
  for (int signs : {147, 148}) {
    std::string text;
    for (int i = 0; i < signs; ++i) text += "- ";
    CPPTestRun run;
    run.AddRule("R", (text + "1").c_str());
    EXPECT_EQ(run.Run("R"), signs == 147 ? 0 : 1) << signs;
    EXPECT_EQ(run.interp.GetLastExpressionValue(), signs == 147 ? -1.0 : 0.0);
  }
}

// The status of a run carries the line and the rule or macro of its syntax
// error; a run that ends or finds no rule leaves the kept place alone.
TEST(PPInterp, ParseStatusNamesTheRuleOrMacroAndLine) {
  CPPTestRun run;
  run.AddMacro("MOVES", "\"G1\" EOB\nSET $USR0 = )");
  run.AddRule("IN_RULE", "\"A\" EOB\n\n\"B\" )");
  run.AddRule("IN_MACRO", "\"A\" EOB\n#MOVES");
  run.AddRule("FINE", "\"C\" EOB");
  struct Case {
    const char* rule;
    int result;
    int line;
    const char* name;
  } cases[] = {
      {"IN_RULE", CPPParseStatus::kFailed, 3, ":IN_RULE"},
      {"IN_MACRO", CPPParseStatus::kFailed, 2, "#MOVES"},
      {"FINE", CPPParseStatus::kEnded, 2, "#MOVES"},
      {"MISSING", CPPParseStatus::kNoRule, 2, "#MOVES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g_AbortFlag = false;
    const CPPParseStatus status = run.interp.ExecuteMacro(c.rule);
    EXPECT_EQ(status.GetResult(), c.result);
    if (status.Failed()) {
      EXPECT_EQ(status.GetLine(), c.line);
      EXPECT_EQ(status.GetName(), c.name);
    }
    EXPECT_EQ(run.interp.GetErrorPlace().GetLine(), c.line);
    EXPECT_EQ(run.interp.GetErrorPlace().GetName(), c.name);
  }
}

// A loop that never ends is stopped after its round limit with the
// language's error and its place, and the run fails; a loop whose body
// stops the rule ends with it.
TEST(PPInterp, EndlessWhileLoopIsStoppedWithItsPlace) {
  CPPTestRun run;
  run.AddRule("SPIN", "\"A\" EOB\nWHILE ( 1 ) SET $USR0 = $USR0 + 1 ENDWHILE\n\"B\" EOB");
  run.AddRule("BAD", "WHILE ( 1 ) SET $NOPE = 1 ENDWHILE");
  g_AbortFlag = false;
  const CPPParseStatus status = run.interp.ExecuteMacro("SPIN");
  EXPECT_TRUE(status.Failed());
  EXPECT_EQ(status.GetName(), ":SPIN");
  EXPECT_EQ(status.GetLine(), 2);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(GetPostVariable(PPV_USR0), static_cast<double>(CPPInterpreter::kMaxWhileRounds));
  EXPECT_EQ(run.Output(), "A\n");
  ASSERT_EQ(run.host.messages.size(), 1u);
  EXPECT_NE(run.host.messages[0].Find("WHILE loop did not end after 1000000 rounds"), -1);
  EXPECT_NE(run.host.messages[0].Find("line 2 in Rule SPIN"), -1);

  g_AbortFlag = false;
  run.host.messages.clear();
  static_cast<void>(run.interp.ExecuteMacro("BAD"));
  EXPECT_EQ(run.host.messages.size(), 1u);  // one message, not one per round
  g_AbortFlag = false;
}

// A rule is parsed once and its statements run again while its text and
// its macros' texts stay the same; an edit of either is read afresh, and a
// text that does not parse runs as it is read, every time.
TEST(PPInterp, RuleRunsAgainFromItsTreesUntilItsTextsChange) {
  CPPTestRun run;
  run.AddMacro("M", "\"A\"");
  run.AddRule("R", "#M \"1\" EOB");
  run.AddRule("LATE", "\"C\" EOB\n)");
  g_AbortFlag = false;
  ASSERT_EQ(run.Run("R"), 0);
  ASSERT_EQ(run.Run("R"), 0);
  run.definition.m_Macros[0]->m_strText = "\"B\"";
  ASSERT_EQ(run.Run("R"), 0);
  run.definition.m_Rules[0]->m_strText = "#M \"2\" EOB";
  ASSERT_EQ(run.Run("R"), 0);
  EXPECT_EQ(run.Output(), "A1\nA1\nB1\nB2\n");

  for (int i = 0; i < 2; ++i) {
    g_AbortFlag = false;
    EXPECT_EQ(run.Run("LATE"), CPPParseStatus::kFailed);
    EXPECT_EQ(run.interp.GetErrorPlace().GetLine(), 2);
  }
  EXPECT_EQ(run.host.messages.size(), 2u);
  EXPECT_EQ(run.Output(), "A1\nA1\nB1\nB2\nC\nC\n");
  g_AbortFlag = false;
}

// In a run (names indexed) a word given the value it formatted last reuses
// that text: only while the format selector and the definition stay the
// same. A new index, as a new run makes, formats afresh.
TEST(PPInterp, IndexedWordFormatsAgainWhenSelectorOrDefinitionChanges) {
  CPPTestRun run;
  run.AddWord("X", "\"X\"DDDD.ddd", "\"X\"DDD.dddd");
  run.AddRule("R", "1.23456 :X EOB");
  run.definition.IndexNames();
  ASSERT_EQ(run.Run("R"), 0);
  run.host.m_nFormatSelector = 1;
  ASSERT_EQ(run.Run("R"), 0);
  run.host.m_nFormatSelector = 0;
  ASSERT_EQ(run.Run("R"), 0);
  CPPRword& word = *run.definition.m_Words[0];
  word.m_strFormat1 = "\"X\"DDDD.d";
  ASSERT_TRUE(word.ParseFormat(word.m_Format1, word.m_strFormat1));
  run.definition.IndexNames();
  ASSERT_EQ(run.Run("R"), 0);
  EXPECT_EQ(run.Output(), "X1.235\nX1.2346\nX1.235\nX1.2\n");
}

// In a run a group code's group is looked up once; a new index, as a new
// run makes, looks again, so a code that moved to another group is
// selected there.
TEST(PPInterp, IndexedGroupCodeIsLookedUpAgainUnderANewIndex) {
  CPPTestRun run;
  run.AddGroup("MOTION", "G00 G01");
  run.AddGroup("PLANE", "G17 G18");
  run.AddRule("R", "(G01) (G17) EOB");
  run.definition.IndexNames();
  ASSERT_EQ(run.Run("R"), 0);
  ASSERT_EQ(run.Run("R"), 0);  // both already current: an empty block
  run.definition.m_Groups[0]->m_strMembers = "G00";
  run.definition.m_Groups[1]->m_strMembers = "G01 G17 G18";
  run.definition.ResetAllGroups();
  run.definition.IndexNames();
  ASSERT_EQ(run.Run("R"), 0);
  // G01 and G17 now share a group: the second replaces the first.
  ASSERT_EQ(run.Run("R"), 0);
  EXPECT_EQ(run.Output(), "G01G17\nG01G17\nG01G17\n");
}

}  // namespace
