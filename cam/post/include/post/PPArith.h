// The arithmetic of the rule languages, shared by every interpreter: each
// maps its own token codes to these operations.
#pragma once

enum class PPArithOp : int {
  Add, Sub, Mul, Div,              // a / 0: ±DBL_MAX by the sign of a, 0 for 0
  And, Or,                         // 1 or 0; both operands already evaluated
  Gt, Ge, Lt, Le, Eq, Ne,          // exact, 1 or 0
  Abs, Int, Sign, Sqrt,            // Int: floor of |a|
  Sin, Cos, Tan, Asin, Acos, Atan  // radians; Asin, Acos hold a in -1..1
};

// The operation on a (and b for the two-operand ones).
double PPArithmetic(PPArithOp op, double a, double b = 0.0);
