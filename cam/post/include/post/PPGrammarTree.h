// The statement tree that the parser builds from a rule's text and the
// interpreter evaluates. A node's type is a token code or an operator
// character; its kind says which fields it uses. All nodes of a statement
// live in one arena that is emptied once the statement has run, so freeing
// never walks the tree.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "core/CString.h"

struct CPPSymbol;

enum PPNodeKind : int {
  PPN_KEYWORD = 1,   // type and an integer
  PPN_NUMBER = 2,    // type and a double
  PPN_TEXT = 4,      // type and its own text
  PPN_SYMBOL = 8,    // type, a symbol record and optionally one child
  PPN_OPERATOR = 16, // type and up to three children
};

struct CPPNode {
  int kind = 0;
  int type = 0;
  int nValue = 0;
  double dValue = 0.0;
  CString text;
  CPPSymbol* symbol = nullptr;
  CPPNode* child[3] = {nullptr, nullptr, nullptr};
  // A group code's group, looked up by the interpreter while the
  // definition's stamp is groupStamp.
  mutable int group = 0;
  mutable uint64_t groupStamp = 0;
};

class CPPTree {
 public:
  CPPNode* Keyword(int type, int value = 0);
  CPPNode* Number(int type, double value);
  // The text is copied without the backslashes that stand before a double
  // quote; a missing text becomes "Empty string".
  CPPNode* Text(int type, const CString* text);
  CPPNode* Symbol(int type, CPPSymbol* symbol, CPPNode* child = nullptr);
  CPPNode* Operator(int type, CPPNode* a, CPPNode* b = nullptr, CPPNode* c = nullptr);

  // Token texts live until the parse ends.
  CString* KeepText(const CString& text);
  // Appends b to a in place (a run of stray characters grows one at a
  // time, so copying would take quadratic time and memory).
  CString* JoinTexts(CString* a, const CString* b);

  void FreeNodes() { m_nodes.clear(); }
  void FreeAll();

 private:
  CPPNode* Add(int kind, int type);
  std::vector<std::unique_ptr<CPPNode>> m_nodes;
  std::deque<CString> m_texts;
};
