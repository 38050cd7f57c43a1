// What the dimension entity and its layouts share: angle constants, a point
// along a direction and the report of memory running out while pieces are
// made.
#pragma once

#include <cmath>

#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "quadrel/C3dPoint.h"

namespace velder::dim {

inline constexpr double kPi = 3.1415926535898;
inline constexpr double kHalfPi = 1.5707963267949;
inline constexpr double kTwoPi = 6.2831853071796;

inline C3dPoint Along(const C3dPoint& p, double angle, double length) {
  return C3dPoint(p.x + length * std::cos(angle), p.y + length * std::sin(angle), p.z);
}

// The memory message; the piece being made and those after it are left out.
inline void ReportOutOfMemory() {
  const CMemoryException e;
  AfxMessageBox(e.GetErrorMessage().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace velder::dim
