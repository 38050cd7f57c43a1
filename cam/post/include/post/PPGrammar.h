// The parser of the rule language: an LALR(1) grammar that builds one
// statement tree at a time and hands each top-level statement to a runner
// as soon as it is complete, so the statements before a syntax error have
// run and nothing after it does.
#pragma once

#include "core/CString.h"

class CPostScan;
struct CPPNode;

// The parser's state stack holds this many states; a deeper nesting ends
// the parse with "Parser stack overflow".
constexpr int kPPParserStackSize = 150;

class CPPStatementRunner {
 public:
  virtual ~CPPStatementRunner() = default;
  // Runs one top-level statement (null for an empty item); true when the
  // parse must stop (a failed statement or EXIT).
  virtual bool RunStatement(const CPPNode* statement) = 0;
  // Includes the named macro in the scanner. False when it cannot be
  // included; the runner has then shown why and the parse ends.
  virtual bool IncludeMacroByName(const CString& name) = 0;
};

// How the parse of a rule's text ended. A failure (a syntax error, a
// parser stack overflow or a scanner error) has been shown where it
// happened; the status keeps the place, for the commands that open the
// definition there.
class [[nodiscard]] CPPParseStatus {
 public:
  // The results the run context and the tests have always compared with.
  enum Result : int { kNoRule = -1, kEnded = 0, kFailed = 1 };

  // The text ended, a statement failed or EXIT ran.
  CPPParseStatus() = default;
  // The definition has no rule of the name; nothing ran.
  static CPPParseStatus NoRule();
  // name: "#MACRO" inside a macro, ":RULE" otherwise.
  static CPPParseStatus Failure(int line, const CString& name);

  int GetResult() const { return m_nResult; }
  bool Failed() const { return m_nResult == kFailed; }
  int GetLine() const { return m_nLine; }
  const CString& GetName() const { return m_strName; }

 private:
  int m_nResult = kEnded;
  int m_nLine = 0;
  CString m_strName;
};

class CPPTree;

// Parses the scanner's whole text. A failure carries the place the scanner
// recorded when it reported it. With `keep`, the statements' trees are built
// there and outlive the parse (the runner keeps what it needs of them);
// otherwise each statement's tree is freed once it has run.
CPPParseStatus PPParse(CPostScan& scanner, CPPStatementRunner& runner, CPPTree* keep = nullptr);
