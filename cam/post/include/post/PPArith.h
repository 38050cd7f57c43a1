// The arithmetic of the rule languages, shared by every interpreter: each
// maps its own token codes to these operations.
#pragma once

#include <cfloat>

enum class PPArithOp : int {
  Add, Sub, Mul, Div,              // a / 0: ±DBL_MAX by the sign of a, 0 for 0
  And, Or,                         // 1 or 0; both operands already evaluated
  Gt, Ge, Lt, Le, Eq, Ne,          // exact, 1 or 0
  Abs, Int, Sign, Sqrt,            // Int: floor of |a|
  Sin, Cos, Tan, Asin, Acos, Atan  // radians; Asin, Acos hold a in -1..1
};

// The one-operand functions (Abs to Atan) on a; 0 for any other operation.
double PPFunction(PPArithOp op, double a);

// The operation on a (and b for the two-operand ones). Inline: a rule's
// tests and sums run it several times a record.
inline double PPArithmetic(PPArithOp op, double a, double b = 0.0) {
  switch (op) {
    case PPArithOp::Add: return a + b;
    case PPArithOp::Sub: return a - b;
    case PPArithOp::Mul: return a * b;
    case PPArithOp::Div:
      if (b != 0.0) return a / b;
      return a > 0.0 ? DBL_MAX : a < 0.0 ? -DBL_MAX : 0.0;
    case PPArithOp::And: return a != 0.0 && b != 0.0 ? 1.0 : 0.0;
    case PPArithOp::Or: return a == 0.0 && b == 0.0 ? 0.0 : 1.0;
    case PPArithOp::Gt: return a > b ? 1.0 : 0.0;
    case PPArithOp::Ge: return a >= b ? 1.0 : 0.0;
    case PPArithOp::Lt: return a < b ? 1.0 : 0.0;
    case PPArithOp::Le: return a <= b ? 1.0 : 0.0;
    case PPArithOp::Eq: return a == b ? 1.0 : 0.0;
    case PPArithOp::Ne: return a != b ? 1.0 : 0.0;
    default: return PPFunction(op, a);
  }
}
