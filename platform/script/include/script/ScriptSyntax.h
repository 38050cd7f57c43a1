// The macro language: the small part of VBScript that the suite's macros
// are written in. The parser turns a whole text into a syntax tree before
// anything runs; a word or operator outside the language is a compilation
// error that names it, with its line (from 1) and column (from 0).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CString.h"
#include "core/Variant.h"

namespace script {

// A place in the source text.
struct SourcePos {
  int line = 1;    // from 1
  int column = 0;  // from 0, in bytes
};

// A compilation or run-time error as the engine reports it.
struct ScriptError {
  LONG number = 0;
  CString description;
  SourcePos pos;
  bool compile = false;
};

// ---- Expressions ----------------------------------------------------------------

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

// One link of a name path: a name with or without a parenthesised argument
// list (obj.Member, Name(a, b)).
struct PathPart {
  std::string name;   // as written
  std::string key;    // lower-cased, for look-ups
  SourcePos pos;
  bool hasParens = false;
  std::vector<Expr> args;
};

struct ExprLinks;

// Literals, the bulk of a generated macro, carry only their value; names
// and operators keep their parts in links.
struct Expr {
  enum Kind : uint8_t { literal, nothing, path, negate, concat, paren };
  Kind kind = literal;
  SourcePos pos;
  COleVariant value;                // literal
  std::unique_ptr<ExprLinks> links;  // path, negate, concat, paren

  Expr();
  Expr(Expr&&) noexcept;
  Expr& operator=(Expr&&) noexcept;
  ~Expr();
  // path: the name path; negate and paren: one operand; concat: two or more.
  std::vector<PathPart>& Parts();
  const std::vector<PathPart>& Parts() const;
  std::vector<Expr>& Operands();
  const std::vector<Expr>& Operands() const;
};

struct ExprLinks {
  std::vector<PathPart> parts;
  std::vector<Expr> operands;
};

// ---- Statements -------------------------------------------------------------------

struct Stmt {
  enum Kind : uint8_t { dim, call, assign, set };
  Kind kind = call;
  SourcePos pos;
  // dim: the names; call: the callee, its arguments on the last part;
  // assign, set: the target.
  std::vector<PathPart> target;
  ExprPtr value;  // assign, set
};

struct SubDef {
  std::string name;
  std::string key;
  SourcePos pos;
  bool optionExplicit = false;
  std::vector<std::string> locals;  // the keys its Dim statements declare
  std::vector<Stmt> body;
};

// One parsed text: its top-level statements and its Subs, with the text
// itself kept for the line quoted in error reports.
struct Program {
  std::string source;
  bool optionExplicit = false;
  std::vector<std::string> globals;  // the keys its top-level Dim statements declare
  std::vector<Stmt> statements;
  std::vector<std::unique_ptr<SubDef>> subs;
  // The text of a line, without its end.
  std::string LineText(int line) const;
};

// Lower-case ASCII, as names are compared.
std::string LowerName(std::string_view name);

// Parses a whole text of statements and Subs. isHostName answers whether a
// name is a member of the host's objects, which then wins over the
// language's own names the macros may not use (such as MsgBox).
bool ParseProgram(std::string source, Program& out, ScriptError& error,
                  const std::function<bool(const std::string&)>& isHostName = {});

// Parses a text holding one expression.
bool ParseExpression(std::string source, Program& holder, ExprPtr& out, ScriptError& error,
                     const std::function<bool(const std::string&)>& isHostName = {});

}  // namespace script
