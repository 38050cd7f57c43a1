// The symbol table of the rule scanner: identifiers and keywords by name.
//
// 128 buckets, each a chain with the newest record first; a bucket is the
// sum of the character codes of the upper-cased name modulo 128. A record
// keeps the name in upper case, its token class and the last value the
// evaluator read through it. Records live as long as the table.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>

#include "core/CString.h"

struct CPPSymbol {
  // What a name has not been resolved to yet.
  static constexpr int kUnresolved = -2;

  CString m_strName;  // upper case
  int m_nClass = 0;   // token code: _VARIABLE, _FORMATWORD, _FLAGNAME or a keyword
  double m_dValue = 0.0;
  CPPSymbol* m_pNext = nullptr;
  // The evaluator's look-ups of the name, made the first time it is read:
  // the predefined variable's and flag's row (-1: none), which stay for as
  // long as the table, and the definition's word (-1: none), which holds
  // while the definition's stamp is m_nWordStamp.
  int m_nVariable = kUnresolved;
  int m_nFlag = kUnresolved;
  int m_nWord = kUnresolved;
  uint64_t m_nWordStamp = 0;
};

// One row of the keyword table.
struct PPKeyword {
  const char* name;
  int token;
};

// The keywords, sorted by name without regard to case.
const PPKeyword* GetPPKeywords(int& count);

class CPPSymbolTable {
 public:
  static constexpr int kBuckets = 128;

  CPPSymbolTable() = default;
  CPPSymbolTable(const CPPSymbolTable&) = delete;
  CPPSymbolTable& operator=(const CPPSymbolTable&) = delete;

  // The record of an identifier, added when missing. A new identifier gets
  // its class from its first character while classing by prefix is on ('$'
  // a variable, ':' a format word, anything else a flag name), otherwise
  // `defaultClass`.
  CPPSymbol* LookupIdentifier(std::string_view text, int defaultClass);
  // The record of that name, or null; no record is added.
  CPPSymbol* Find(std::string_view text) const;

  // Empties the table and turns classing by prefix off: the state of a
  // program that has not prepared the table.
  void Clear();
  // A fresh table for a definition: emptied, the keywords entered and
  // classing by prefix on.
  void Prepare();

  bool IsClassingByPrefix() const { return m_bClassByPrefix; }
  static int Bucket(std::string_view upperName);

 private:
  CPPSymbol* m_buckets[kBuckets] = {};
  std::deque<CPPSymbol> m_records;
  bool m_bClassByPrefix = false;
};
