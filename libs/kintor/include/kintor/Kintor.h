// Kintor: the expression evaluator of numeric fields.
//
// It evaluates arithmetic only -- it runs no command, script or file:
//   numbers       12  12.5  .5  1e-3; a decimal comma "12,5" outside the
//                 argument list of a function
//   operators     + - * / ^ (power, right-associative), unary - and +,
//                 parentheses; -2^2 is -4
//   functions     sin cos tan asin acos atan atan2(y, x) (angles in
//                 degrees), sqrt abs exp ln log10 floor ceil round
//                 min(a, b) max(a, b); the constant pi; arguments are
//                 separated by ',' or ';'; names ignore case
//   variables     any other name (letters, digits, '_', non-ASCII letters),
//                 read through the callback with operation 1
//   assignment    "name = expression" sets the variable through the callback
//                 with operation 2 and gives the value
//
// Result flags:
//   0                  the text is a plain number (an optional sign and one
//                      literal); *result holds it
//   kExprIsExpression  the text is an expression rather than a plain number;
//                      *result holds its value
//   kExprFailed        the text could not be evaluated (unknown name, syntax,
//                      empty text); *result is left as it was
//   kExprFailed | kExprFurtherError
//                      the arithmetic failed (division by zero, a value
//                      outside a function's domain, overflow) or the callback
//                      refused an assignment; *result is left as it was
// Texts above kExprMaxLength bytes or nested deeper than kExprMaxDepth fail.
#pragma once

// operation 1: read `name` into *value, non-zero when the variable exists;
// operation 2: set `name` to *value, non-zero when done.
using ExprVariableFn = int (*)(int operation, const char* name, double* value);

enum : int {
  kExprIsExpression = 2,
  kExprFailed = 4,
  kExprFurtherError = 8,
};

constexpr int kExprReadVariable = 1;
constexpr int kExprSetVariable = 2;
constexpr int kExprMaxLength = 4096;
constexpr int kExprMaxDepth = 100;

// The caller presets *result (the suite uses 1e32); a null callback knows no
// variables.
[[nodiscard]] int EvaluateExpression(ExprVariableFn callback, const char* text, double* result);
