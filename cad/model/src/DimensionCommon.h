// What the dimension entity and its layouts share: angle constants, a point
// along a direction and the report of memory running out while pieces are
// made.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "quadrel/C3dPoint.h"

namespace velder::dim {

inline constexpr double kPi = 3.1415926535898;
inline constexpr double kHalfPi = 1.5707963267949;
inline constexpr double kTwoPi = 6.2831853071796;

inline constexpr double kRadians = 0.017453292519943;
// Extension lines shorter than this are not made.
inline constexpr double kShortestExtension = 0.01;
// The drawing's value DIMSCALE.
inline constexpr int kValueDimScale = 36;

// Tenths of a degree, truncated, as the text entity converts its angles.
int Tenths(double radians);

// The arrows of a dimension as drawing makes them: tips, directions and how
// many there are. rotated adds the quarter turn of a turned device to the
// angular kind's directions; the exports never do.
struct ArrowSet {
  int count = 0;
  C3dPoint tip[2];
  double angle[2] = {0, 0};
};
ArrowSet MakeArrows(int kind, uint32_t flags, const C3dPoint& tip1, const C3dPoint& tip2, double angle1,
                    double angle2, bool rotated);

inline C3dPoint Along(const C3dPoint& p, double angle, double length) {
  return C3dPoint(p.x + length * std::cos(angle), p.y + length * std::sin(angle), p.z);
}

// The memory message; the piece being made and those after it are left out.
inline void ReportOutOfMemory() {
  const CMemoryException e;
  AfxMessageBox(e.GetErrorMessage().c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace velder::dim
