/*
 * Splits the text of a rule, and of the macros it includes, into grammar tokens. SetRule loads a
 * rule; Lex then passes over blanks and comments and returns one token per call, while Match
 * decides what stands at a position without moving it. IncludeMacro makes Lex read a second source
 * to its end before it goes on in the rule. Words are looked up in the symbol table, and the class
 * found there is the token code. An error sets m_bFailed and the global abort flag, after which
 * Lex returns 0, as it does at the end of the rule.
 */
#include "post/PPScanner.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/AbortFlag.h"
#include "core/CodePage.h"
#include "post/PPGrammarTokens.h"

namespace {

constexpr int kSkip = -1;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return IsLetter(c) || IsDigit(c); }

// The '\0' past the end is neither letter nor digit, so lookahead and the loops below stop there
// without a bounds check of their own.
char At(const std::string& s, size_t i) { return i < s.size() ? s[i] : '\0'; }

// The operator words, recognised in all upper or all lower case only.
struct OperatorWord {
  const char* upper;
  const char* lower;
  int token;
};
const OperatorWord kOperatorWords[] = {
    {"GT", "gt", _GT}, {"GE", "ge", _GE}, {"LT", "lt", _LT}, {"LE", "le", _LE},
    {"EQ", "eq", _EQ}, {"NE", "ne", _NE}, {"AND", "and", _AND}, {"OR", "or", _OR},
};

size_t LineEnd(const std::string& s, size_t p) {
  while (p < s.size() && s[p] != '\n' && s[p] != '\r') ++p;
  return p;
}

// -?digits[.digits] or -?.digits; 0 when there is no number at p.
size_t NumberLength(const std::string& s, size_t p) {
  size_t q = p;
  // The sign belongs to the number, so 5-3 scans as 5 and -3 with no '-' between them. A point
  // counts when a digit follows: 12. gives 12 and leaves the point to the next match.
  if (At(s, q) == '-') ++q;
  if (IsDigit(At(s, q))) {
    while (IsDigit(At(s, q))) ++q;
    if (At(s, q) == '.' && IsDigit(At(s, q + 1))) {
      ++q;
      while (IsDigit(At(s, q))) ++q;
    }
    return q - p;
  }
  if (At(s, q) == '.' && IsDigit(At(s, q + 1))) {
    ++q;
    while (IsDigit(At(s, q))) ++q;
    return q - p;
  }
  return 0;
}

// (NAME) or (123) without blanks; 0 when there is none at p.
size_t GroupLength(const std::string& s, size_t p) {
  // A bare (5) is thus a group name, while (X+1) stops at '+', gives 0 and lets Match return a
  // plain '('.
  size_t q = p + 1;
  const char first = At(s, q);
  if (IsLetter(first) || first == '_') {
    while (IsLetterOrDigit(At(s, q)) || At(s, q) == '_') ++q;
  } else if (IsDigit(first)) {
    while (IsDigit(At(s, q))) ++q;
  } else {
    return 0;
  }
  return At(s, q) == ')' ? q + 1 - p : 0;
}

// A string runs to the last quote of the line that does not follow a
// backslash; 0 when the line has none.
size_t StringLength(const std::string& s, size_t p) {
  const size_t end = LineEnd(s, p + 1);
  // Searching back from the line end makes "A" + "B" one string with the text A" + "B. For "" the
  // last j is p + 1, where s[j - 1] is the opening quote, and the length is 2.
  for (size_t j = end; j-- > p + 1;) {
    if (s[j] == '"' && s[j - 1] != '\\') return j + 1 - p;
  }
  return 0;
}

}  // namespace

CPostScan::CPostScan(int bufferSize, CPPSymbolTable& symbols, CPPMessageSink* sink)
    : m_nBufferSize(bufferSize), m_symbols(symbols), m_pSink(sink) {}

void CPostScan::SetRule(const CString& text, const CString& name) {
  m_rule = Source{text.str(), 0};
  m_macro = Source{};
  m_strRuleName = name;
  m_strMacroName.Empty();
  m_bInMacro = false;
  m_nLine = 1;
  m_nSavedLine = 1;
  m_macroChain.clear();
  m_strTokenText.Empty();
  // Clears this scanner's failure but not g_AbortFlag; while that stays set, Lex returns 0 for the
  // new rule too.
  m_bFailed = false;
}

bool CPostScan::IncludeMacro(const CString& text, const CString& name) {
  CString upper = name;
  upper.MakeUpper();
  // Checked in upper case before any state changes: a macro that names itself, directly or through
  // another, would be read without end. EndMacro empties the chain, so a rule may include the same
  // macro again later.
  if (std::find(m_macroChain.begin(), m_macroChain.end(), upper) != m_macroChain.end()) return false;
  m_macroChain.push_back(upper);
  m_macro = Source{text.str(), 0};
  m_strMacroName = name;
  m_bInMacro = true;
  m_nSavedLine = m_nLine;
  m_nLine = 1;
  return true;
}

void CPostScan::EndMacro() {
  m_bInMacro = false;
  m_macro = Source{};
  m_strMacroName.Empty();
  m_nLine = m_nSavedLine;
  m_macroChain.clear();
}

int CPostScan::Match(const std::string& s, size_t p, size_t& length, PPToken& token) {
  const char c = s[p];
  const char next = At(s, p + 1);
  length = 1;
  switch (c) {
    case ' ': case '\t': case '\r': case '\n':
      return kSkip;
    case ';':
      length = LineEnd(s, p) - p;
      return kSkip;
    case '/':
      if (next != '/') return '/';
      length = LineEnd(s, p) - p;
      return kSkip;
    case '(':
      if (size_t n = GroupLength(s, p)) {
        length = n;
        token.text = CString(s.substr(p + 1, n - 2));
        return _GROUPNAME;
      }
      return '(';
    case ')': case '[': case ']': case '?': case '+': case ',': case '*':
      return c;
    case '=':
      if (next != '=') return '=';
      length = 2;
      return _EQ;
    case '!':
      // A lone '!', an unclosed quote and a '#' without a letter leave the switch and end as
      // _ERRORCHR below.
      if (next != '=') break;
      length = 2;
      return _NE;
    case '>': case '<':
      if (next == '=') {
        length = 2;
        return c == '>' ? _GE : _LE;
      }
      return c == '>' ? _GT : _LT;
    case '"':
      if (size_t n = StringLength(s, p)) {
        length = n;
        token.text = CString(s.substr(p + 1, n - 2));
        return _STRING;
      }
      break;
    case '#':
      if (!IsLetter(next)) break;
      length = 2;
      while (IsLetterOrDigit(At(s, p + length)) || At(s, p + length) == '_') ++length;
      token.text = CString(s.substr(p, length));
      return _MACRONAME;
    default:
      break;
  }
  // Tried before the lone minus, so -5 is one number and -X is '-' followed by a word.
  if (size_t n = NumberLength(s, p)) {
    length = n;
    token.number = textnum::ToDouble(std::string_view(s).substr(p, n));
    return _DOUBLE;
  }
  if (c == '-') return '-';
  const bool prefixed = c == '$' || c == ':';
  if (IsLetter(prefixed ? next : c)) {
    size_t q = p + (prefixed ? 2 : 1);
    while (IsLetterOrDigit(At(s, q))) ++q;
    length = q - p;
    const std::string_view word = std::string_view(s).substr(p, length);
    // $GT is not an operator, and neither is Gt, which matches no spelling and goes to the symbol
    // table.
    if (!prefixed) {
      for (const OperatorWord& op : kOperatorWords) {
        if (word == op.upper || word == op.lower) return op.token;
      }
    }
    token.symbol = m_symbols.LookupIdentifier(word, _VARIABLE);
    return token.symbol->m_nClass;
  }
  if (c == ':') return ':';
  // One character, which in memory may take several bytes.
  size_t end = p;
  codepage::DecodeUtf8(s, end);
  length = std::max<size_t>(end - p, 1);
  token.text = CString(s.substr(p, length));
  return _ERRORCHR;
}

int CPostScan::Lex(PPToken& token) {
  // Blanks and comments are skipped without copying them; the text of the
  // last one is kept as the token text only when the scan stops on it
  // (the end of the rule, of a macro, or an abort), as an error names it.
  std::string_view skipped;
  bool skipPending = false;
  auto keepSkipped = [&] {
    if (!skipPending) return;
    m_strTokenText = CString(std::string(skipped));
    skipPending = false;
  };
  for (;;) {
    token = PPToken{};
    if (g_AbortFlag || m_bFailed) {
      keepSkipped();
      return 0;
    }
    Source& source = Current();
    if (source.pos >= source.text.size()) {
      // The view points into the source text, so it is copied before EndMacro replaces that text.
      keepSkipped();
      if (!m_bInMacro) return 0;
      EndMacro();
      continue;
    }
    size_t length = 0;
    const int code = Match(source.text, source.pos, length, token);
    const auto begin = source.text.begin() + static_cast<long>(source.pos);
    if (code == kSkip && static_cast<long long>(length) <= m_nBufferSize) {
      skipped = std::string_view(source.text).substr(source.pos, length);
      skipPending = true;
      // Only '\n' counts, so a CRLF pair is one line; comments and strings end before it and leave
      // it to a later match.
      m_nLine += static_cast<int>(std::count(begin, begin + static_cast<long>(length), '\n'));
      source.pos += length;
      continue;
    }
    skipPending = false;
    m_strTokenText = CString(source.text.substr(source.pos, length));
    if (static_cast<long long>(length) > m_nBufferSize) {
      ReportError("Token buffer overflow");
      return 0;
    }
    m_nLine += static_cast<int>(std::count(begin, begin + static_cast<long>(length), '\n'));
    source.pos += length;
    if (code == kSkip) continue;
    token.code = code;
    // An empty string keeps its empty text; without the exception it would get its two quotes as
    // text.
    if (token.text.IsEmpty() && code != _STRING && code != _GROUPNAME) token.text = m_strTokenText;
    return code;
  }
}

void CPostScan::ReportError(const char* message) {
  CString text;
  text.Format(" \"%s\"\n at line %d in %s %s:\n", m_strTokenText.c_str(), m_nLine, m_bInMacro ? "Macro" : "Rule",
              (m_bInMacro ? m_strMacroName : m_strRuleName).c_str());
  text += message;
  if (m_pSink) m_pSink->ShowMessage(PPMessage{PPMSG_SCAN_ERROR, text, CString()});
  m_errorPlace = CPPParseStatus::Failure(m_nLine, m_bInMacro ? "#" + m_strMacroName : ":" + m_strRuleName);
  m_bFailed = true;
  g_AbortFlag = true;
}
