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

// Parses the scanner's whole text. 0 when the text ended, a statement failed
// or EXIT ran; 1 after a syntax error, a parser stack overflow or a
// scanner error.
[[nodiscard]] int PPParse(CPostScan& scanner, CPPStatementRunner& runner);
