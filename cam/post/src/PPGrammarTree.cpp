/*
 * Builds the nodes of a parse tree and keeps the texts that go with them. The tree owns both, and
 * child links are plain pointers that own nothing.
 */
#include "post/PPGrammarTree.h"

CPPNode* CPPTree::Add(int kind, int type) {
  // Each node has its own allocation, so pointers to it survive growth of the list.
  m_nodes.push_back(std::make_unique<CPPNode>());
  CPPNode* node = m_nodes.back().get();
  node->kind = kind;
  node->type = type;
  return node;
}

CPPNode* CPPTree::Keyword(int type, int value) {
  CPPNode* node = Add(PPN_KEYWORD, type);
  node->nValue = value;
  return node;
}

CPPNode* CPPTree::Number(int type, double value) {
  CPPNode* node = Add(PPN_NUMBER, type);
  node->dValue = value;
  return node;
}

CPPNode* CPPTree::Text(int type, const CString* text) {
  CPPNode* node = Add(PPN_TEXT, type);
  if (!text) {
    node->text = "Empty string";
    return node;
  }
  const std::string& s = text->str();
  std::string copy;
  copy.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Only the backslash is dropped, the next round copies the quote: a\"b becomes a"b. Other
    // backslashes stay.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '"') continue;
    copy += s[i];
  }
  node->text = CString(std::move(copy));
  return node;
}

CPPNode* CPPTree::Symbol(int type, CPPSymbol* symbol, CPPNode* child) {
  CPPNode* node = Add(PPN_SYMBOL, type);
  node->symbol = symbol;
  node->child[0] = child;
  return node;
}

CPPNode* CPPTree::Operator(int type, CPPNode* a, CPPNode* b, CPPNode* c) {
  CPPNode* node = Add(PPN_OPERATOR, type);
  node->child[0] = a;
  node->child[1] = b;
  node->child[2] = c;
  return node;
}

CString* CPPTree::KeepText(const CString& text) { return &m_texts.emplace_back(text); }

CString* CPPTree::JoinTexts(CString* a, const CString* b) {
  // Appends in place; with a null, b is dropped and the result is null.
  if (a && b) *a += *b;
  return a;
}

// Node and text pointers handed out earlier dangle after this.
void CPPTree::FreeAll() {
  m_nodes.clear();
  m_texts.clear();
}
