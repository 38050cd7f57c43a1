/*
 * Stores names in a hash table without regard to case, along with the class that the scanner
 * returns as token code. Prepare first enters the keywords with their own codes and then lets
 * later names take their class from their first character. m_records owns the symbols, and the
 * buckets chain them through m_pNext.
 */
#include "post/PPSymbol.h"

#include <iterator>

#include "post/PPGrammarTokens.h"

namespace {

// Sorted by name without regard to case; the scanner matches them so too.
const PPKeyword kKeywords[] = {
    {"$asctext", _ASCTEXT},
    {"$cncname", _SOURCENAME},
    {"$cncpath", _SOURCEPATH},
    {"$date", _DATE},
    {"$jobtext", _JOBTEXT},
    {"$partno", _PARTNUMBER},
    {"$post", _POST},
    {"$ppstring", _PPSTRING},
    {"$rulename", _RULENAME},
    {"$time", _TIME},
    {"$toolname", _TOOLNAME},
    {"abs", _ABS},
    {"acos", _ACOS},
    {"asin", _ASIN},
    {"atan", _ATAN},
    {"break", _BREAK},
    {"case", _CASE},
    {"chr", _CHR},
    {"close", _CLOSE},
    {"cos", _COS},
    {"deletefile", _DELETEFILE},
    {"else", _ELSE},
    {"endif", _ENDIF},
    {"endswitch", _ENDSWITCH},
    {"endwhile", _ENDWHILE},
    {"eob", _EOB},
    {"errmsg", _ERRMSG},
    {"exit", _EXIT},
    {"file", _FILE},
    {"if", _IF},
    {"imageX", _IMAGEX},
    {"imageY", _IMAGEY},
    {"int", _INT},
    {"map", _MAP},
    {"newfile", _NEWFILE},
    {"null", _NULL},
    {"print", _PRINT},
    {"set", _SET},
    {"sign", _SIGN},
    {"sin", _SIN},
    {"sqrt", _SQR},
    {"start", _START},
    {"switch", _SWITCH},
    {"tan", _TAN},
    {"then", _THEN},
    {"toolfile", _TOOLFILE},
    {"umap", _UMAP},
    {"unset", _UNSET},
    {"unsetall", _UNSETALL},
    {"while", _WHILE},
};

std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

const PPKeyword* GetPPKeywords(int& count) {
  count = static_cast<int>(std::size(kKeywords));
  return kKeywords;
}

int CPPSymbolTable::Bucket(std::string_view upperName) {
  unsigned sum = 0;
  // The sum ignores order, so TAN and ANT share a bucket and Find has to compare whole names. The
  // cast keeps bytes above 127 positive.
  for (char c : upperName) sum += static_cast<unsigned char>(c);
  return static_cast<int>(sum % kBuckets);
}

CPPSymbol* CPPSymbolTable::Find(std::string_view text) const {
  const std::string name = Upper(text);
  for (CPPSymbol* p = m_buckets[Bucket(name)]; p; p = p->m_pNext) {
    if (p->m_strName.str() == name) return p;
  }
  return nullptr;
}

CPPSymbol* CPPSymbolTable::LookupIdentifier(std::string_view text, int defaultClass) {
  // A known name keeps its class, whatever defaultClass says, which is how EOB still comes back as
  // _EOB.
  if (CPPSymbol* found = Find(text)) return found;
  CPPSymbol& record = m_records.emplace_back();
  record.m_strName = CString(Upper(text));
  record.m_nClass = defaultClass;
  // Overrides defaultClass: $FOO becomes _VARIABLE, :FOO _FORMATWORD and FOO _FLAGNAME.
  if (m_bClassByPrefix) {
    const char first = text.empty() ? '\0' : text.front();
    record.m_nClass = first == '$' ? _VARIABLE : first == ':' ? _FORMATWORD : _FLAGNAME;
  }
  CPPSymbol*& head = m_buckets[Bucket(record.m_strName.str())];
  record.m_pNext = head;
  head = &record;
  return &record;
}

// Symbols handed out earlier are gone after this.
void CPPSymbolTable::Clear() {
  for (CPPSymbol*& head : m_buckets) head = nullptr;
  m_records.clear();
  m_bClassByPrefix = false;
}

void CPPSymbolTable::Prepare() {
  Clear();
  for (const PPKeyword& keyword : kKeywords) LookupIdentifier(keyword.name, keyword.token);
  // Has to follow the loop, or abs would be entered as _FLAGNAME instead of _ABS; Clear turns it
  // off for a repeated Prepare.
  m_bClassByPrefix = true;
}
