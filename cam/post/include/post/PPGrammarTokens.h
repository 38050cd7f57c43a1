// Token codes of the rule language, shared by the scanner, the grammar and
// the statement tree (node types are token codes or operator characters).
#pragma once

// The grammar's generated parser skips its own token list when this one is
// present, so both always agree.
#ifndef PPYYTOKENTYPE
#define PPYYTOKENTYPE
enum ppyytokentype : int {
  PPYYEMPTY = -2,
  PPYYEOF = 0,
  PPYYerror = 256,
  PPYYUNDEF = 332,
#define PP_TOKEN(name, code) name = code,
#include "post/PPGrammarTokens.def"
#undef PP_TOKEN
};
typedef enum ppyytokentype ppyytoken_kind_t;
#endif
