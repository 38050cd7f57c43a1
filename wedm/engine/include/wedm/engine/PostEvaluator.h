// Evaluation of the wire-EDM post-processor's statement trees. The trees are
// cam/post's (CPPNode, CPPSymbol) with this language's own token codes; the
// arithmetic is the one all rule languages share (PPArithmetic).
#pragma once

#include <set>
#include <string>
#include <utility>

#include "core/CString.h"
#include "post/PPBlock.h"

struct CPPNode;

namespace wedm {

class IWirePostRun;

// Token codes of the wire-EDM rule language.
enum WirePostToken : int {
  WT_REALNUMBER = 257, WT_STRING, WT_GROUPNAME, WT_260, WT_ERRORCHR, WT_VARIABLE, WT_FORMATWORD, WT_FLAGNAME,
  WT_AND = 265, WT_OR, WT_GT, WT_GE, WT_LT, WT_LE, WT_EQ, WT_NE,
  WT_IF = 273,
  WT_FILE = 277, WT_TOOLFILE, WT_START, WT_CLOSE,
  WT_JOBTEXT = 281, WT_ASCTEXT, WT_TOOLNAME, WT_RULENAME, WT_DATE, WT_TIME, WT_POST, WT_SOURCENAME, WT_SOURCEPATH,
  WT_ERRMSG = 290, WT_INT, WT_PPSTRING,
  WT_SETVAR = 294, WT_SETFLG, WT_UNSET, WT_UNSETALL, WT_UNSETGRP,
  WT_SIN = 299, WT_COS, WT_TAN, WT_ASIN, WT_ACOS, WT_ATAN, WT_SIGN, WT_ABS, WT_SQR, WT_CHR,
  WT_EOB = 310, WT_MAP, WT_UMAP, WT_WHILE,
  WT_NULL = 315, WT_MODALWORD,
};

// Message ids of the language.
enum : UINT {
  WPMSG_UNDEFINED_VARIABLE = 33618,
  WPMSG_INVALID_OPERATOR = 33619,
  WPMSG_UNDEFINED_FLAG = 33620,
  WPMSG_ERRMSG = 33621,
  WPMSG_UNDEFINED_WORD = 33622,
  WPMSG_UNRECOGNISED = 33625,
  WPMSG_TOOLFILE_COMMAND = 33626,
  WPMSG_OPEN_FAILED = 33627,
};
const char* GetWirePostMessageText(UINT id);

class CPostEvaluator {
 public:
  explicit CPostEvaluator(IWirePostRun& run) : m_run(run) {}

  // Rounds after which a WHILE that has not ended fails its rule.
  static constexpr long kMaxWhileRounds = 1000000;
  // Nesting deeper than this evaluates to 0: a damaged tree cannot exhaust
  // the stack.
  static constexpr int kMaxDepth = 10000;

  double Evaluate(const CPPNode* node);
  double EvaluateBinary(int op, double a, double b);
  void ClearPostError() { m_nError = 0; }
  // A rule starts: each message with its insert is shown once per rule, so
  // a failing statement in a loop cannot open a box per round.
  void BeginRule() { m_shown.clear(); }
  int HasPostError() const { return m_nError; }

  const CPPBlock& GetBlock() const { return m_block; }

 private:
  double Eval(const CPPNode* node);
  double EvalOperator(const CPPNode& node);
  double EvalSymbol(const CPPNode& node);
  double EvalSelector(const CPPNode& node);
  double EvalWord(const CPPNode& node);
  void Show(UINT id, const CString& insert);
  // The row of a variable or flag; -1 after showing the message and
  // setting the error flag.
  int FindReal(const CString& name);
  int FindFlag(const CString& name);
  void Add(const CString& text, bool notCounting = false) { m_block.Append(text, notCounting); }
  void WriteBlock();

  IWirePostRun& m_run;
  CPPBlock m_block;
  int m_nError = 0;
  bool m_bBlockSwitch = false;
  int m_nDepth = 0;
  std::set<std::pair<UINT, std::string>> m_shown;
};

}  // namespace wedm
