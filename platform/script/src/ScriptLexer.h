// The scanner of the macro language: hands out one token at a time, so that
// an error is reported at the first bad place of the text.
#pragma once

#include <string>
#include <string_view>

#include "script/ScriptSyntax.h"

namespace script {

struct Token {
  enum Kind : uint8_t {
    end,       // end of the text
    newline,   // end of a line
    ident,     // a name or keyword
    number,
    string,    // text holds the value, quotes undone
    lparen, rparen, comma, dot, equals, amp, minus,
    op,        // an operator outside the language (+ * / \ ^ < > <= >= <>)
    invalid,   // a character outside the language
  };
  Kind kind = end;
  SourcePos pos;
  std::string text;  // the name, the string's value or the operator
  double value = 0;
  bool integer = false;
};

class Lexer {
 public:
  // A UTF-8 byte-order mark at the start is skipped.
  explicit Lexer(std::string_view source) : m_src(source) {
    if (m_src.substr(0, 3) == "\xEF\xBB\xBF") m_pos = m_lineStart = 3;
  }
  // Fills tok with the next token; false with error filled for a string
  // without its closing quote.
  bool Next(Token& tok, ScriptError& error);
  // Skips the rest of the line (a Rem comment).
  void SkipLine();

 private:
  char At(size_t i) const { return i < m_src.size() ? m_src[i] : '\0'; }
  SourcePos Here() const { return {m_line, static_cast<int>(m_pos - m_lineStart)}; }
  void NewLine(size_t width);

  std::string_view m_src;
  size_t m_pos = 0;
  size_t m_lineStart = 0;
  int m_line = 1;
  Token::Kind m_last = Token::newline;
};

}  // namespace script
