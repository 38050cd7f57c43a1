// The scanner of the rule language. It reads a rule's text and, while one
// is included, a macro's text, and turns them into tokens by the longest
// match (among matches of equal length the earlier pattern wins):
//   // and ; start comments; blanks, tabs and line ends separate;
//   ( ) [ ] = ? - + / , : * stand for themselves;
//   > >= < <= == != and GT GE LT LE EQ NE AND OR (all upper or all lower
//   case) are the operators;
//   [$:]?letter{letter|digit} is an identifier looked up in the symbol table;
//   -?digits[.digits] and -?.digits are numbers, so "-5" is one number;
//   "..." is a string up to the last unescaped quote of the line;
//   (NAME) and (123), without blanks, are one group-name token;
//   #NAME is a macro name; any other character is an error character.
#pragma once

#include <string>
#include <vector>

#include "core/CString.h"
#include "post/PPGrammar.h"
#include "post/PPInterpMessages.h"
#include "post/PPSymbol.h"

struct PPToken {
  int code = 0;            // token code, 0 at the end of input
  double number = 0.0;     // _DOUBLE
  CString text;            // the matched text; for strings and group names the text inside
  CPPSymbol* symbol = nullptr;  // identifiers
};

// Where the scanner stands, as an error report names it.
struct CPostScanPlace {
  int line = 1;
  bool inMacro = false;
  CString macroName;
  CString tokenText;
};

class CPostScan {
 public:
  // A token may be at most `bufferSize` characters long.
  CPostScan(int bufferSize, CPPSymbolTable& symbols, CPPMessageSink* sink);

  // The text to scan; line 1, no macro included.
  void SetRule(const CString& text, const CString& name);
  // The next characters come from the macro's text. A macro inside a macro
  // replaces the rest of the outer one. False, and nothing included, when
  // the macro is already among those included since the rule's own text was
  // last read: the inclusion would never end.
  bool IncludeMacro(const CString& text, const CString& name);

  // The next token; 0 at the end of the rule text, after an error and while
  // the program-wide abort flag is set.
  int Lex(PPToken& token);

  // Shows message 33643 with the last token's text, the line and the rule
  // or macro, records the place and sets the program-wide abort flag, so
  // that the scanner ends its input.
  void ReportError(const char* message);

  // The place of the last token, and that place put back for a statement
  // run again from a kept tree (the rule's name stays as SetRule gave it).
  CPostScanPlace GetPlace() const { return {m_nLine, m_bInMacro, m_strMacroName, m_strTokenText}; }
  void SetPlace(const CPostScanPlace& place) {
    m_nLine = place.line;
    m_bInMacro = place.inMacro;
    m_strMacroName = place.macroName;
    m_strTokenText = place.tokenText;
  }

  int GetLine() const { return m_nLine; }
  bool InMacro() const { return m_bInMacro; }
  const CString& GetRuleName() const { return m_strRuleName; }
  const CString& GetMacroName() const { return m_strMacroName; }
  const CString& GetTokenText() const { return m_strTokenText; }
  bool HasFailed() const { return m_bFailed; }
  // The failure ReportError recorded (line and rule or macro), a success
  // while there was none.
  const CPPParseStatus& GetErrorPlace() const { return m_errorPlace; }

 private:
  struct Source {
    std::string text;
    size_t pos = 0;
  };
  Source& Current() { return m_bInMacro ? m_macro : m_rule; }
  void EndMacro();
  int Match(const std::string& s, size_t p, size_t& length, PPToken& token);

  int m_nBufferSize;
  CPPSymbolTable& m_symbols;
  CPPMessageSink* m_pSink;
  Source m_rule;
  Source m_macro;
  CString m_strRuleName;
  CString m_strMacroName;
  bool m_bInMacro = false;
  int m_nLine = 1;
  int m_nSavedLine = 1;
  std::vector<CString> m_macroChain;  // upper-case names included since the rule text was read
  CString m_strTokenText;
  bool m_bFailed = false;
  CPPParseStatus m_errorPlace;
};
