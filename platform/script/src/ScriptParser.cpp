// Recursive descent over the lexer's tokens. Errors leave through a
// ParseFailure, caught at the two entry points.
#include "script/ScriptSyntax.h"

#include <algorithm>
#include <unordered_set>

#include "ScriptLexer.h"

namespace script {

std::string LowerName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

Expr::Expr() = default;
Expr::Expr(Expr&&) noexcept = default;
Expr& Expr::operator=(Expr&&) noexcept = default;
Expr::~Expr() = default;

std::vector<PathPart>& Expr::Parts() {
  if (!links) links = std::make_unique<ExprLinks>();
  return links->parts;
}
const std::vector<PathPart>& Expr::Parts() const {
  static const std::vector<PathPart> none;
  return links ? links->parts : none;
}
std::vector<Expr>& Expr::Operands() {
  if (!links) links = std::make_unique<ExprLinks>();
  return links->operands;
}
const std::vector<Expr>& Expr::Operands() const {
  static const std::vector<Expr> none;
  return links ? links->operands : none;
}

std::string Program::LineText(int line) const {
  size_t pos = 0;
  for (int n = 1; n < line && pos < source.size(); ++pos) {
    if (source[pos] == '\n' || (source[pos] == '\r' && (pos + 1 >= source.size() || source[pos + 1] != '\n'))) ++n;
  }
  size_t end = pos;
  while (end < source.size() && source[end] != '\n' && source[end] != '\r') ++end;
  return source.substr(pos, end - pos);
}

namespace {

// Parentheses and signs nest no deeper than this.
constexpr int kMaxNesting = 256;

// Words of VBScript the macros do not use: a compilation error names them.
const std::unordered_set<std::string>& UnsupportedWords() {
  static const std::unordered_set<std::string> words = {
      "if", "then", "else", "elseif", "for", "next", "to", "step", "each", "in", "do", "loop",
      "while", "wend", "until", "function", "select", "case", "on", "error", "resume", "goto",
      "exit", "redim", "preserve", "const", "class", "with", "private", "public", "property",
      "let", "get", "randomize", "erase", "stop", "and", "or", "not", "xor", "mod", "is", "eqv",
      "imp", "empty", "null", "new", "byval", "byref", "me", "execute", "executeglobal", "default"};
  return words;
}

// VBScript's own functions outside the three built-ins.
const std::unordered_set<std::string>& UnsupportedFunctions() {
  static const std::unordered_set<std::string> words = {
      "msgbox", "inputbox", "cint", "clng", "cdbl", "csng", "cstr", "cbool", "cbyte", "cdate",
      "len", "mid", "left", "right", "ucase", "lcase", "trim", "ltrim", "rtrim", "instr",
      "instrrev", "replace", "split", "join", "space", "string", "asc", "hex", "oct", "abs",
      "sqr", "sin", "cos", "tan", "atn", "exp", "log", "int", "fix", "round", "sgn", "rnd",
      "now", "date", "time", "timer", "array", "ubound", "lbound", "isempty", "isnull",
      "isobject", "isnumeric", "isarray", "typename", "vartype", "eval", "getobject",
      "formatnumber", "formatdatetime", "strcomp", "strreverse", "chrw", "ascw", "getref"};
  return words;
}

struct ParseFailure {
  ScriptError error;
};

class Parser {
 public:
  Parser(std::string_view source, const std::function<bool(const std::string&)>& isHostName)
      : m_lex(source), m_isHostName(isHostName) {}

  void Start() { Next(); }

  void ParseProgram(Program& program) {
    m_program = &program;
    std::unordered_set<std::string> subNames;
    std::unordered_set<std::string> globals;
    bool anyStatement = false;
    for (;;) {
      SkipNewlines();
      if (m_tok.kind == Token::end) break;
      const std::string key = KeyOf(m_tok);
      if (key == "option") {
        if (anyStatement) Fail(1002, "Syntax error: 'Option' must come first", m_tok.pos);
        Next();
        if (KeyOf(m_tok) != "explicit") Fail(1027, "Expected 'Explicit'", m_tok.pos);
        Next();
        program.optionExplicit = true;
        EndOfStatement();
        continue;
      }
      anyStatement = true;
      if (key == "sub") {
        auto sub = ParseSub();
        sub->optionExplicit = program.optionExplicit;
        if (!subNames.insert(sub->key).second || globals.count(sub->key))
          Fail(1041, "Name redefined: '" + sub->name + "'", sub->pos);
        program.subs.push_back(std::move(sub));
        continue;
      }
      if (key == "end") Fail(1024, "Expected statement", m_tok.pos);
      ParseStatement(program.statements, program.globals, globals);
    }
    for (const std::string& name : program.globals)
      if (subNames.count(name)) Fail(1041, "Name redefined: '" + name + "'", {1, 0});
  }

  Expr ParseWholeExpression() {
    SkipNewlines();
    Expr e = ParseExpr();
    SkipNewlines();
    if (m_tok.kind != Token::end) UnexpectedAfterExpression("Expected end of statement", 1025);
    return e;
  }

 private:
  // ---- tokens ----
  void Next() {
    ScriptError error;
    if (!m_lex.Next(m_tok, error)) throw ParseFailure{error};
    if (m_tok.kind == Token::invalid) Fail(1032, "Invalid character", m_tok.pos);
  }
  static std::string KeyOf(const Token& t) { return t.kind == Token::ident ? LowerName(t.text) : std::string(); }
  void SkipNewlines() {
    for (;;) {
      if (m_tok.kind == Token::newline) {
        Next();
      } else if (KeyOf(m_tok) == "rem") {
        m_lex.SkipLine();
        Next();
      } else {
        return;
      }
    }
  }
  [[noreturn]] void Fail(LONG number, const std::string& text, SourcePos pos) {
    throw ParseFailure{{number, CString(text), pos, true}};
  }
  [[noreturn]] void Unsupported(const Token& t) {
    Fail(1002, "Syntax error: '" + t.text + "' is not supported", t.pos);
  }
  [[noreturn]] void UnexpectedAfterExpression(const char* expected, LONG number) {
    if (m_tok.kind == Token::op || m_tok.kind == Token::equals) Unsupported(m_tok);
    if (m_tok.kind == Token::ident && UnsupportedWords().count(KeyOf(m_tok))) Unsupported(m_tok);
    Fail(number, expected, m_tok.pos);
  }
  void EndOfStatement() {
    if (m_tok.kind == Token::newline || m_tok.kind == Token::end) return;
    if (KeyOf(m_tok) == "rem") {
      m_lex.SkipLine();
      Next();
      return;
    }
    UnexpectedAfterExpression("Expected end of statement", 1025);
  }
  void Expect(Token::Kind kind, LONG number, const char* text) {
    if (m_tok.kind != kind) UnexpectedAfterExpression(text, number);
    Next();
  }

  // A name that may start a statement or an expression.
  void CheckName(const Token& t) {
    const std::string key = KeyOf(t);
    if (UnsupportedWords().count(key)) Unsupported(t);
    if (UnsupportedFunctions().count(key) && !(m_isHostName && m_isHostName(key))) Unsupported(t);
  }
  static bool IsReserved(const std::string& key) {
    return key == "dim" || key == "sub" || key == "end" || key == "call" || key == "set" || key == "option" ||
           key == "nothing" || key == "true" || key == "false" || key == "rem" || key == "explicit";
  }
  PathPart NamePart() {
    if (m_tok.kind != Token::ident) UnexpectedAfterExpression("Expected identifier", 1010);
    PathPart part;
    part.name = m_tok.text;
    part.key = LowerName(m_tok.text);
    part.pos = m_tok.pos;
    Next();
    return part;
  }
  PathPart FirstNamePart() {
    if (m_tok.kind == Token::ident) {
      CheckName(m_tok);
      if (IsReserved(KeyOf(m_tok))) Fail(1010, "Expected identifier", m_tok.pos);
    }
    return NamePart();
  }

  // ---- statements ----
  std::unique_ptr<SubDef> ParseSub() {
    Next();  // Sub
    auto sub = std::make_unique<SubDef>();
    const PathPart name = FirstNamePart();
    sub->name = name.name;
    sub->key = name.key;
    sub->pos = name.pos;
    if (m_tok.kind == Token::lparen) {
      Next();
      if (m_tok.kind != Token::rparen) Fail(1006, "Expected ')': Sub parameters are not supported", m_tok.pos);
      Next();
    }
    EndOfStatement();
    std::unordered_set<std::string> locals;
    for (;;) {
      SkipNewlines();
      if (m_tok.kind == Token::end) Fail(1010, "Expected 'End Sub'", m_tok.pos);
      const std::string key = KeyOf(m_tok);
      if (key == "end") {
        Next();
        if (KeyOf(m_tok) != "sub") Fail(1015, "Expected 'Sub'", m_tok.pos);
        Next();
        EndOfStatement();
        return sub;
      }
      if (key == "sub" || key == "option") Fail(1024, "Expected statement", m_tok.pos);
      ParseStatement(sub->body, sub->locals, locals);
    }
  }

  void ParseStatement(std::vector<Stmt>& out, std::vector<std::string>& declared,
                      std::unordered_set<std::string>& seen) {
    Stmt st;
    st.pos = m_tok.pos;
    const std::string key = KeyOf(m_tok);
    if (m_tok.kind != Token::ident) Fail(1024, "Expected statement", m_tok.pos);
    if (key == "dim") {
      Next();
      st.kind = Stmt::dim;
      for (;;) {
        PathPart name = FirstNamePart();
        if (!seen.insert(name.key).second) Fail(1041, "Name redefined: '" + name.name + "'", name.pos);
        declared.push_back(name.key);
        st.target.push_back(std::move(name));
        if (m_tok.kind != Token::comma) break;
        Next();
      }
    } else if (key == "call") {
      Next();
      st.kind = Stmt::call;
      ParsePath(st.target, true);
    } else if (key == "set") {
      Next();
      st.kind = Stmt::set;
      ParsePath(st.target, false);
      Expect(Token::equals, 1011, "Expected '='");
      st.value = std::make_unique<Expr>(ParseExpr());
    } else {
      ParsePath(st.target, false);
      if (m_tok.kind == Token::equals) {
        Next();
        st.kind = Stmt::assign;
        st.value = std::make_unique<Expr>(ParseExpr());
      } else {
        st.kind = Stmt::call;
        ParseCallArguments(st.target.back());
      }
    }
    EndOfStatement();
    out.push_back(std::move(st));
  }

  // obj.Member.Member; with parens, parenthesised arguments on any part.
  void ParsePath(std::vector<PathPart>& parts, bool parens) {
    parts.push_back(FirstNamePart());
    if (parens) ParseParenArguments(parts.back());
    while (m_tok.kind == Token::dot) {
      Next();
      parts.push_back(NamePart());
      if (parens) ParseParenArguments(parts.back());
    }
  }

  // Arguments of a call statement written without Call: Name a, b or
  // Name (a) — a parenthesised first argument is an expression of its own.
  void ParseCallArguments(PathPart& callee) {
    if (m_tok.kind == Token::newline || m_tok.kind == Token::end || KeyOf(m_tok) == "rem") return;
    callee.hasParens = true;
    if (m_tok.kind == Token::lparen) {
      const SourcePos open = m_tok.pos;
      Next();
      if (m_tok.kind == Token::rparen) {  // Name()
        Next();
        return;
      }
      Nest nest(*this);
      Expr inner = ParseExpr();
      if (m_tok.kind == Token::comma) Fail(1044, "Cannot use parentheses when calling a Sub", open);
      Expect(Token::rparen, 1006, "Expected ')'");
      Expr paren;
      paren.kind = Expr::paren;
      paren.pos = open;
      paren.Operands().push_back(std::move(inner));
      callee.args.push_back(ParseConcatFrom(std::move(paren)));
    } else {
      callee.args.push_back(ParseExpr());
    }
    while (m_tok.kind == Token::comma) {
      Next();
      callee.args.push_back(ParseExpr());
    }
  }

  void ParseParenArguments(PathPart& part) {
    if (m_tok.kind != Token::lparen) return;
    part.hasParens = true;
    Next();
    if (m_tok.kind == Token::rparen) {
      Next();
      return;
    }
    Nest nest(*this);
    for (;;) {
      part.args.push_back(ParseExpr());
      if (m_tok.kind != Token::comma) break;
      Next();
    }
    Expect(Token::rparen, 1006, "Expected ')'");
  }

  // ---- expressions ----
  struct Nest {
    explicit Nest(Parser& p) : parser(p) {
      if (++parser.m_depth > kMaxNesting) parser.Fail(28, "Out of stack space: expression nested too deeply", parser.m_tok.pos);
    }
    ~Nest() { --parser.m_depth; }
    Parser& parser;
  };

  Expr ParseExpr() { return ParseConcatFrom(ParseUnary()); }

  Expr ParseConcatFrom(Expr first) {
    if (m_tok.kind != Token::amp) return first;
    Expr cat;
    cat.kind = Expr::concat;
    cat.pos = first.pos;
    cat.Operands().push_back(std::move(first));
    while (m_tok.kind == Token::amp) {
      Next();
      cat.Operands().push_back(ParseUnary());
    }
    return cat;
  }

  Expr ParseUnary() {
    if (m_tok.kind == Token::minus) {
      Nest nest(*this);
      const SourcePos pos = m_tok.pos;
      Next();
      if (m_tok.kind == Token::number) {  // a negative number is one literal
        Expr literal = ParsePrimary();
        literal.pos = pos;
        if (literal.value.GetType() == VT_I4) literal.value = COleVariant(static_cast<LONG>(-literal.value.GetLong()));
        else literal.value = COleVariant(-literal.value.GetDouble());
        return literal;
      }
      Expr e;
      e.kind = Expr::negate;
      e.pos = pos;
      e.Operands().push_back(ParseUnary());
      return e;
    }
    return ParsePrimary();
  }

  Expr ParsePrimary() {
    Expr e;
    e.pos = m_tok.pos;
    switch (m_tok.kind) {
      case Token::number:
        e.value = m_tok.integer ? COleVariant(static_cast<LONG>(m_tok.value)) : COleVariant(m_tok.value);
        Next();
        return e;
      case Token::string:
        e.value = COleVariant(CString(m_tok.text));
        Next();
        return e;
      case Token::lparen: {
        Nest nest(*this);
        Next();
        e.kind = Expr::paren;
        e.Operands().push_back(ParseExpr());
        Expect(Token::rparen, 1006, "Expected ')'");
        return e;
      }
      case Token::ident: {
        const std::string key = KeyOf(m_tok);
        if (key == "true" || key == "false") {
          e.value = COleVariant(static_cast<LONG>(key == "true" ? TRUE : FALSE), VT_BOOL);
          Next();
          return e;
        }
        if (key == "nothing") {
          e.kind = Expr::nothing;
          Next();
          return e;
        }
        e.kind = Expr::path;
        ParsePath(e.Parts(), true);
        return e;
      }
      case Token::op:
        Unsupported(m_tok);
      default:
        UnexpectedAfterExpression("Expected expression", 1035);
    }
  }

  Lexer m_lex;
  Token m_tok;
  const std::function<bool(const std::string&)>& m_isHostName;
  Program* m_program = nullptr;
  int m_depth = 0;
};

}  // namespace

bool ParseProgram(std::string source, Program& out, ScriptError& error,
                  const std::function<bool(const std::string&)>& isHostName) {
  out = Program();
  out.source = std::move(source);
  try {
    Parser parser(out.source, isHostName);
    parser.Start();
    parser.ParseProgram(out);
    return true;
  } catch (const ParseFailure& f) {
    error = f.error;
    return false;
  }
}

bool ParseExpression(std::string source, Program& holder, ExprPtr& out, ScriptError& error,
                     const std::function<bool(const std::string&)>& isHostName) {
  holder = Program();
  holder.source = std::move(source);
  try {
    Parser parser(holder.source, isHostName);
    parser.Start();
    out = std::make_unique<Expr>(parser.ParseWholeExpression());
    return true;
  } catch (const ParseFailure& f) {
    error = f.error;
    return false;
  }
}

}  // namespace script
