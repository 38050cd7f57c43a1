/*
 * Carries out the parsed rules of a post-processor by walking their trees. Evaluate enters the
 * recursive Eval, which sends each node by its kind to the symbol or the operator code, and these
 * call Eval again for their children. Results come back as doubles, while output text goes through
 * Add until WT_EOB has WriteBlock pass the gathered block to the run. Variables and flags live in
 * the shared post tables, so a value set by one rule is there for the next. Most errors are shown,
 * counted as 0.0 and passed over; a runaway WHILE also aborts the run.
 */
#include "wedm/engine/PostEvaluator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <vector>

#include "post/PPArith.h"
#include "post/PPGrammarTree.h"
#include "post/PPSymbol.h"
#include "wedm/model/PostTables.h"
#include "wedm/model/WirePostRun.h"

namespace wedm {
namespace {

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The limits come first because casting a NaN
// or an out-of-range double to int is undefined; 1e12 becomes INT_MAX.
int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

CString SymbolName(const CPPNode& node) { return node.symbol ? node.symbol->m_strName : CString(); }

CString NowText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified,
  // so an empty string is returned.
  return std::strftime(text, sizeof text, format, &local) ? CString(text) : CString();
}

// Leaves op untouched when the token is not in the table, so callers must test the result before
// using it.
bool ToArithOp(int token, PPArithOp& op) {
  static constexpr struct { int token; PPArithOp op; } kOps[] = {
      {'+', PPArithOp::Add},    {'-', PPArithOp::Sub},    {'*', PPArithOp::Mul},    {'/', PPArithOp::Div},
      {WT_AND, PPArithOp::And}, {WT_OR, PPArithOp::Or},   {WT_GT, PPArithOp::Gt},   {WT_GE, PPArithOp::Ge},
      {WT_LT, PPArithOp::Lt},   {WT_LE, PPArithOp::Le},   {WT_EQ, PPArithOp::Eq},   {WT_NE, PPArithOp::Ne},
      {WT_ABS, PPArithOp::Abs}, {WT_INT, PPArithOp::Int}, {WT_SIGN, PPArithOp::Sign}, {WT_SQR, PPArithOp::Sqrt},
      {WT_SIN, PPArithOp::Sin}, {WT_COS, PPArithOp::Cos}, {WT_TAN, PPArithOp::Tan}, {WT_ASIN, PPArithOp::Asin},
      {WT_ACOS, PPArithOp::Acos}, {WT_ATAN, PPArithOp::Atan}};
  for (const auto& row : kOps)
    if (row.token == token) {
      op = row.op;
      return true;
    }
  return false;
}

bool IsBinaryToken(int token) {
  PPArithOp op = PPArithOp::Add;
  // Relies on the order of PPArithOp: two-operand operators up to Ne, one-operand functions after
  // it. EvalOperator uses the same border, so a new operator must go on the proper side.
  return ToArithOp(token, op) && op <= PPArithOp::Ne;
}

}  // namespace

const char* GetWirePostMessageText(UINT id) {
  switch (id) {
    case WPMSG_UNDEFINED_VARIABLE:
      return "Post processor error 3 :\nVariable \"%1\" is not a defined PostProcessor variable name.";
    case WPMSG_INVALID_OPERATOR: return "Post processor error 4 :\nInvalid operator passed to arithmetic routine (%1)";
    case WPMSG_UNDEFINED_FLAG: return "Post processor error 5 :\nFlag  \"%1\" is not a defined PostProcessor Flag name.";
    case WPMSG_ERRMSG: return "Post Processor Error Message:\n\n%1";
    case WPMSG_UNDEFINED_WORD:
      return "Post processor error 7 :\n  \"%1\" is not a defined PostProcessor  word format name.";
    case WPMSG_UNRECOGNISED: return "Post processor error 10:\nUnrecognised word or command (%1)";
    case WPMSG_TOOLFILE_COMMAND: return "Post processor error 11:\nUnrecognised TOOLFILE command ";
    case WPMSG_OPEN_FAILED: return "Post processor error 12:\nFailed to open file\n(%1)";
    default: return "";
  }
}

void CPostEvaluator::Show(UINT id, const CString& insert) {
  // Each pair of message and insert is shown once. An unknown variable inside a loop is reported a
  // single time, while another name still gets its own message.
  if (!m_shown.emplace(id, insert.GetString()).second) return;
  m_run.ShowMessage(PPMessage{id, insert, CString()});
}

double CPostEvaluator::Evaluate(const CPPNode* node) { return Eval(node); }

// Returns the table row, or -1 after reporting the name and setting the error mark; callers must
// test for it before using the row. An empty name counts as unknown.
int CPostEvaluator::FindReal(const CString& name) {
  const int row = name.IsEmpty() ? -1 : LookupPostReal(name.GetString());
  if (row < 0) {
    Show(WPMSG_UNDEFINED_VARIABLE, name);
    m_nError = 1;
  }
  return row;
}

int CPostEvaluator::FindFlag(const CString& name) {
  const int row = name.IsEmpty() ? -1 : LookupPostFlag(name.GetString());
  if (row < 0) {
    Show(WPMSG_UNDEFINED_FLAG, name);
    m_nError = 1;
  }
  return row;
}

double CPostEvaluator::EvaluateBinary(int op, double a, double b) {
  PPArithOp arith = PPArithOp::Add;
  if (ToArithOp(op, arith) && arith <= PPArithOp::Ne) return PPArithmetic(arith, a, b);
  // One-operand functions and unknown tokens both end here. The callers' default branches rely on
  // this to report a token they cannot handle.
  Show(WPMSG_INVALID_OPERATOR, CString::Formatted("%d", op));
  return 0.0;
}

void CPostEvaluator::WriteBlock() {
  // The block number moves on only when a line is really written. The block is cleared either way,
  // so content that is not significant is dropped and not carried into the next line.
  if (m_block.IsSignificant()) {
    m_run.WriteBlockLine(m_block.GetText());
    AdvanceBlockNumber();
  }
  m_block.Clear();
}

double CPostEvaluator::Eval(const CPPNode* node) {
  if (!node) return 0.0;
  // Nesting beyond the limit yields 0.0 without a message. The loops for statement lists and
  // operator chains keep ordinary long rules well away from it.
  if (m_nDepth >= kMaxDepth) return 0.0;
  ++m_nDepth;
  double result = 0.0;
  switch (node->kind) {
    case PPN_NUMBER:
      result = node->type == WT_REALNUMBER ? node->dValue : 0.0;
      if (node->type != WT_REALNUMBER) result = EvaluateBinary(node->type, 0.0, 0.0);
      break;
    case PPN_SYMBOL: result = EvalSymbol(*node); break;
    default: result = EvalOperator(*node); break;
  }
  // Each branch of the switch must reach this line; a return from inside it would leave the depth
  // raised for good.
  --m_nDepth;
  return result;
}

double CPostEvaluator::EvalSymbol(const CPPNode& node) {
  const CString name = SymbolName(node);
  switch (node.type) {
    case WT_VARIABLE: {
      const int row = FindReal(name);
      if (row < 0) return 0.0;
      // Remembers whether the variable read last was the block number; EvalWord passes this on to
      // Add. Reading any other known variable clears it.
      m_bBlockSwitch = row == PR_BLOCK;
      const double v = GetPostRealConverted(row);
      if (node.symbol) node.symbol->m_dValue = v;
      return v;
    }
    case WT_FLAGNAME: {
      const int row = FindFlag(name);
      if (row < 0) return 0.0;
      const double v = GetPostFlag(row);
      if (node.symbol) node.symbol->m_dValue = v;
      return v;
    }
    case WT_SETVAR: {
      const int row = FindReal(name);
      if (row < 0) return 0.0;
      // The target is looked up first, so the expression for an unknown variable is not evaluated
      // and its side effects do not happen.
      SetPostRealConverted(row, Eval(node.child[0]));
      return 0.0;
    }
    case WT_SETFLG: {
      const int row = FindFlag(name);
      if (row < 0) return 0.0;
      SetPostFlag(row, TruncToInt(Eval(node.child[0])));
      return 0.0;
    }
    case '[': return EvalSelector(node);
    case WT_FORMATWORD:
    case WT_MODALWORD: return EvalWord(node);
    case WT_UNSET: m_run.ResetWord(name); return 0.0;
    case WT_MAP: {
      const CPPNode* second = node.child[0];
      if (second && second->symbol) m_run.LinkWord(name, second->symbol->m_strName);
      return 0.0;
    }
    default: {
      // An operator held in a symbol node has one operand, taken as the right side with 0 on the
      // left: minus with 5 gives -5.
      const double a = Eval(node.child[0]);
      return EvaluateBinary(node.type, 0.0, a);
    }
  }
}

double CPostEvaluator::EvalSelector(const CPPNode& node) {
  const CString name = SymbolName(node);
  const int row = FindFlag(name);
  if (row < 0) return 0.0;
  const int v = GetPostFlag(row);
  // Flag value 0 selects nothing, as does a value beyond the number of alternatives.
  if (v == 0) return 0.0;
  // The list holds the alternatives newest first: the head is the last one
  // written, number N.
  std::vector<const CPPNode*> alternatives;
  // The list runs through child[1], and child[0] holds the body. The limit also ends the walk if
  // the links should form a ring.
  for (const CPPNode* a = node.child[0]; a && alternatives.size() < 1000000; a = a->child[1])
    alternatives.push_back(a);
  const int n = static_cast<int>(alternatives.size());
  if (v < 1 || v > n) return 0.0;
  // With three alternatives, value 1 takes index 2, the first one written, and value 3 takes index
  // 0.
  Eval(alternatives[n - v]->child[0]);
  return 0.0;
}

double CPostEvaluator::EvalWord(const CPPNode& node) {
  // The operand comes before the formatting because evaluating it may change m_bBlockSwitch, which
  // is used below.
  const double v = Eval(node.child[0]);
  const CString name = SymbolName(node);
  CString text, last;
  if (name.IsEmpty() || !m_run.FormatWordOutput(name, v, text, last)) {
    Show(WPMSG_UNDEFINED_WORD, name);
    return 0.0;
  }
  // A modal word is left out when its formatted text repeats the last one. The text decides, not
  // the number: two values that round to the same digits count as equal.
  if (node.type == WT_MODALWORD && text == last) return v;
  Add(text, m_bBlockSwitch);
  return v;
}

double CPostEvaluator::EvalOperator(const CPPNode& node) {
  const CPPNode* a = node.child[0];
  switch (node.type) {
    case ';': {
      // Statement lists lean to the left: walk them in a loop.
      std::vector<const CPPNode*> later;
      const CPPNode* first = &node;
      while (first && first->kind == PPN_OPERATOR && first->type == ';' && later.size() < 10000000) {
        later.push_back(first->child[1]);
        first = first->child[0];
      }
      double value = Eval(first);
      // For (s1; s2); s3 the vector holds s3, s2 and first is s1, so going backwards runs them in
      // written order. The value of the last statement is the result.
      for (auto it = later.rbegin(); it != later.rend(); ++it) value = Eval(*it);
      return value;
    }
    case '?': return node.kind == PPN_OPERATOR ? Eval(a) : 0.0;
    case WT_STRING:
      if (node.kind == PPN_TEXT) Add(node.text);
      return 0.0;
    case WT_GROUPNAME: {
      if (node.kind != PPN_TEXT) return 0.0;
      // A result of 0 means that no text is put out for this member. Otherwise its name is added
      // with underscores turned into blanks.
      if (m_run.SelectGroupMember(node.text) == 0) return 0.0;
      CString text = node.text;
      text.Replace('_', ' ');
      Add(text);
      return 0.0;
    }
    case WT_ERRORCHR: Show(WPMSG_UNRECOGNISED, node.text); return 0.0;
    case WT_ERRMSG: Show(WPMSG_ERRMSG, node.text); return 0.0;
    case WT_IF: {
      // A missing condition counts as false and takes the else branch; a missing branch evaluates
      // to 0.0.
      if (a && Eval(a) != 0.0) Eval(node.child[1]);
      else Eval(node.child[2]);
      return 0.0;
    }
    case WT_WHILE: {
      double r = 0.0;
      long rounds = 0;
      while (a && Eval(a) != 0.0) {
        // Up to kMaxWhileRounds rounds are run. If the condition still holds after that, the rule
        // is reported by name and the run is aborted, so a condition that never turns false cannot
        // hang the program.
        if (++rounds > kMaxWhileRounds) {
          Show(WPMSG_ERRMSG, CString::Formatted("WHILE loop of rule %s stopped after %ld rounds",
                                                m_run.GetRuleName().GetString(), kMaxWhileRounds));
          m_nError = 1;
          m_run.SetAbort();
          break;
        }
        r = Eval(node.child[1]);
      }
      return r;
    }
    case WT_NULL: return 0.0;
    case WT_CHR: {
      const double v = Eval(a);
      if (v >= 0.0 && v <= 256.0) Add(CString(static_cast<char>(static_cast<int>(v)), 1));
      return 0.0;
    }
    case WT_JOBTEXT: {
      // Slashes are unified and parentheses become blanks, with trailing blanks cut: A\B(1) gives
      // A/B 1. WT_ASCTEXT adds the same text unchanged.
      CString t = m_run.GetRunText(PPTEXT_CURRENT);
      t.Replace('\\', '/');
      t.Replace('(', ' ');
      t.Replace(')', ' ');
      t.TrimRight();
      Add(t);
      return 0.0;
    }
    case WT_ASCTEXT: Add(m_run.GetRunText(PPTEXT_CURRENT)); return 0.0;
    case WT_TOOLNAME: Add(m_run.GetRunText(PPTEXT_TOOLNAME)); return 0.0;
    case WT_RULENAME: Add(m_run.GetRuleName()); return 0.0;
    case WT_DATE: Add(NowText("%A, %B %d, %Y")); return 0.0;
    case WT_TIME: Add(NowText("%H:%M:%S")); return 0.0;
    case WT_POST: Add(m_run.GetRunText(PPTEXT_POST)); return 0.0;
    case WT_SOURCEPATH: Add(m_run.GetRunText(PPTEXT_SOURCEPATH)); return 0.0;
    case WT_SOURCENAME: {
      const CString path = m_run.GetRunText(PPTEXT_SOURCEPATH);
      // Takes the later of the two kinds of slash. With neither, both searches give -1 and Mid(0)
      // returns the whole path.
      const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
      Add(path.Mid(slash + 1));
      return 0.0;
    }
    case WT_EOB: WriteBlock(); return 0.0;
    case WT_UMAP: m_run.UnlinkAllWords(); return 0.0;
    case WT_UNSETGRP: m_run.ResetGroup(node.text); return 0.0;
    case WT_UNSETALL:
      m_run.ResetAllGroups();
      m_run.ResetAllWords();
      return 0.0;
    case WT_FILE:
      if (!m_run.OpenNamedOutput(node.text, true)) {
        Show(WPMSG_OPEN_FAILED, node.text);
        m_nError = 1;
      }
      return 0.0;
    case WT_TOOLFILE:
      if (node.nValue == WT_START) {
        if (!m_run.OpenToolFile()) {
          Show(WPMSG_OPEN_FAILED, m_run.GetToolFileName());
          m_nError = 1;
        }
      } else if (node.nValue == WT_CLOSE) {
        if (!m_run.ResumeOutput()) {
          Show(WPMSG_OPEN_FAILED, m_run.GetOutputFileName());
          m_nError = 1;
        }
      } else {
        Show(WPMSG_TOOLFILE_COMMAND, CString());
        m_nError = 1;
      }
      return 0.0;
    default: break;
  }
  PPArithOp op = PPArithOp::Add;
  // Only the one-operand functions pass here; the two-operand operators go on to the chain below.
  if (ToArithOp(node.type, op) && op > PPArithOp::Ne) {
    const double v = Eval(a);
    // Square roots are of the size of the argument here.
    return PPArithmetic(op, op == PPArithOp::Sqrt ? std::fabs(v) : v);
  }
  if (IsBinaryToken(node.type) && node.kind == PPN_OPERATOR) {
    // Left-leaning chains of operators are walked in a loop.
    std::vector<const CPPNode*> spine;
    const CPPNode* leftmost = &node;
    // Only the left side is unrolled; right operands still go through Eval. For 10 - 3 - 2 the
    // spine holds the outer and then the inner minus, and walking it backwards gives 7, then 5.
    while (leftmost && leftmost->kind == PPN_OPERATOR && IsBinaryToken(leftmost->type) && spine.size() < 10000000) {
      spine.push_back(leftmost);
      leftmost = leftmost->child[0];
    }
    double value = Eval(leftmost);
    // Both sides are evaluated for AND and OR as well, so side effects on the right always happen.
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) value = EvaluateBinary((*it)->type, value, Eval((*it)->child[1]));
    return value;
  }
  // Reached by tokens that nothing above handled. Operands of an operator node are still
  // evaluated, then EvaluateBinary reports the token.
  const double left = node.kind == PPN_OPERATOR ? Eval(a) : 0.0;
  const double right = node.kind == PPN_OPERATOR ? Eval(node.child[1]) : 0.0;
  return EvaluateBinary(node.type, left, right);
}

}  // namespace wedm
