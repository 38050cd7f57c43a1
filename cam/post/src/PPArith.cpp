/*
 * Evaluates the one-argument functions of PPArithOp with the C math library, angles in radians; an
 * operation without a case gives 0.
 */
#include "post/PPArith.h"

#include <cmath>

namespace {
// Rounding can carry an argument just past 1, where asin and acos would give NaN.
double Clamp1(double v) { return v < -1.0 ? -1.0 : v > 1.0 ? 1.0 : v; }
}  // namespace

double PPFunction(PPArithOp op, double a) {
  switch (op) {
    case PPArithOp::Abs: return std::fabs(a);
    // The sign goes before the floor, so -2.7 gives 2.
    case PPArithOp::Int: return std::floor(std::fabs(a));
    case PPArithOp::Sign: return a < 0.0 ? -1.0 : a > 0.0 ? 1.0 : 0.0;
    case PPArithOp::Sqrt: return std::sqrt(a);
    case PPArithOp::Sin: return std::sin(a);
    case PPArithOp::Cos: return std::cos(a);
    case PPArithOp::Tan: return std::tan(a);
    case PPArithOp::Asin: return std::asin(Clamp1(a));
    case PPArithOp::Acos: return std::acos(Clamp1(a));
    case PPArithOp::Atan: return std::atan(a);
    default: return 0.0;
  }
}
