#include "ScriptLexer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace script {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

void Lexer::NewLine(size_t width) {
  m_pos += width;
  m_lineStart = m_pos;
  ++m_line;
}

void Lexer::SkipLine() {
  while (m_pos < m_src.size() && m_src[m_pos] != '\n' && m_src[m_pos] != '\r') ++m_pos;
}

bool Lexer::Next(Token& tok, ScriptError& error) {
  tok.text.clear();
  for (;;) {
    const char c = At(m_pos);
    if (c == ' ' || c == '\t') {
      ++m_pos;
    } else if (c == '\'') {
      SkipLine();
    } else {
      break;
    }
  }
  tok.pos = Here();
  if (m_pos >= m_src.size()) {
    tok.kind = Token::end;
    m_last = tok.kind;
    return true;
  }
  const char c = m_src[m_pos];
  if (c == '\n' || c == '\r') {
    NewLine(c == '\r' && At(m_pos + 1) == '\n' ? 2 : 1);
    tok.kind = Token::newline;
  } else if (IsAlpha(c)) {
    const size_t start = m_pos;
    while (IsAlpha(At(m_pos)) || IsDigit(At(m_pos)) || At(m_pos) == '_') ++m_pos;
    tok.kind = Token::ident;
    tok.text.assign(m_src.substr(start, m_pos - start));
  } else if (IsDigit(c) || (c == '.' && IsDigit(At(m_pos + 1)) && m_last != Token::ident &&
                            m_last != Token::rparen)) {
    const size_t start = m_pos;
    bool integer = true;
    while (IsDigit(At(m_pos))) ++m_pos;
    if (At(m_pos) == '.') {
      integer = false;
      ++m_pos;
      while (IsDigit(At(m_pos))) ++m_pos;
    }
    if ((At(m_pos) == 'e' || At(m_pos) == 'E') &&
        (IsDigit(At(m_pos + 1)) || ((At(m_pos + 1) == '+' || At(m_pos + 1) == '-') && IsDigit(At(m_pos + 2))))) {
      integer = false;
      m_pos += 2;
      while (IsDigit(At(m_pos))) ++m_pos;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(m_src.data() + start, m_src.data() + m_pos, value);
    if (ec != std::errc() || !std::isfinite(value)) {
      error = {6, "Overflow", tok.pos, true};
      return false;
    }
    tok.kind = Token::number;
    tok.value = value;
    tok.integer = integer && value <= std::numeric_limits<LONG>::max();
    tok.text.assign(m_src.substr(start, m_pos - start));
  } else if (c == '"') {
    ++m_pos;
    for (;;) {
      const char d = At(m_pos);
      if (m_pos >= m_src.size() || d == '\n' || d == '\r') {
        error = {1033, "Unterminated string constant", tok.pos, true};
        return false;
      }
      ++m_pos;
      if (d == '"') {
        if (At(m_pos) != '"') break;
        ++m_pos;
      }
      tok.text += d;
    }
    tok.kind = Token::string;
  } else {
    ++m_pos;
    tok.text.assign(1, c);
    switch (c) {
      case '(': tok.kind = Token::lparen; break;
      case ')': tok.kind = Token::rparen; break;
      case ',': tok.kind = Token::comma; break;
      case '.': tok.kind = Token::dot; break;
      case '=': tok.kind = Token::equals; break;
      case '&': tok.kind = Token::amp; break;
      case '-': tok.kind = Token::minus; break;
      case '<':
        if (At(m_pos) == '=' || At(m_pos) == '>') tok.text += m_src[m_pos++];
        tok.kind = Token::op;
        break;
      case '>':
        if (At(m_pos) == '=') tok.text += m_src[m_pos++];
        tok.kind = Token::op;
        break;
      case '+':
      case '*':
      case '/':
      case '\\':
      case '^': tok.kind = Token::op; break;
      default: tok.kind = Token::invalid; break;
    }
  }
  m_last = tok.kind;
  return true;
}

}  // namespace script
