#include "post/PPArith.h"

#include <cfloat>
#include <cmath>

namespace {
double Clamp1(double v) { return v < -1.0 ? -1.0 : v > 1.0 ? 1.0 : v; }
}  // namespace

double PPArithmetic(PPArithOp op, double a, double b) {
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
    case PPArithOp::Abs: return std::fabs(a);
    case PPArithOp::Int: return std::floor(std::fabs(a));
    case PPArithOp::Sign: return a < 0.0 ? -1.0 : a > 0.0 ? 1.0 : 0.0;
    case PPArithOp::Sqrt: return std::sqrt(a);
    case PPArithOp::Sin: return std::sin(a);
    case PPArithOp::Cos: return std::cos(a);
    case PPArithOp::Tan: return std::tan(a);
    case PPArithOp::Asin: return std::asin(Clamp1(a));
    case PPArithOp::Acos: return std::acos(Clamp1(a));
    case PPArithOp::Atan: return std::atan(a);
  }
  return 0.0;
}
