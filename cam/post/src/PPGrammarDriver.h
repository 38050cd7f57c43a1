// The parser's driver: the scanner and the statement runner of one parse,
// the tree builders the grammar's actions call, and the error reporter.
#pragma once

#include "post/PPGrammar.h"
#include "post/PPGrammarTree.h"
#include "post/PPScanner.h"

class CPPParseDriver {
 public:
  CPPParseDriver(CPostScan& scanner, CPPStatementRunner& runner, CPPTree* keep = nullptr)
      : m_scanner(scanner), m_runner(runner), m_tree(keep ? *keep : m_ownTree), m_bKeep(keep != nullptr) {}
  ~CPPParseDriver() { m_ownTree.FreeAll(); }

  int Lex(PPToken& token) { return m_scanner.Lex(token); }
  void Error(const char* message);

  // Runs a complete top-level statement and frees its tree; true when the
  // parse must stop.
  bool RunStatement(CPPNode* statement);
  bool IncludeMacro(const CString* name) { return m_runner.IncludeMacroByName(name ? *name : CString()); }

  CPPNode* Keyword(int type, int value = 0) { return m_tree.Keyword(type, value); }
  CPPNode* Number(int type, double value) { return m_tree.Number(type, value); }
  CPPNode* Text(int type, const CString* text) { return m_tree.Text(type, text); }
  CPPNode* Symbol(int type, CPPSymbol* symbol, CPPNode* child = nullptr) { return m_tree.Symbol(type, symbol, child); }
  CPPNode* Operator(int type, CPPNode* a, CPPNode* b = nullptr, CPPNode* c = nullptr) {
    return m_tree.Operator(type, a, b, c);
  }
  CString* KeepText(const CString& text) { return m_tree.KeepText(text); }
  CString* JoinTexts(CString* a, const CString* b) { return m_tree.JoinTexts(a, b); }

  bool ScannerFailed() const { return m_scanner.HasFailed(); }

 private:
  CPostScan& m_scanner;
  CPPStatementRunner& m_runner;
  CPPTree m_ownTree;
  CPPTree& m_tree;
  bool m_bKeep;
};
