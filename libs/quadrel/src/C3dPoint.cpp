/*
 * Point arithmetic for the other geometry: distance in space, quadrant, rotation in XY, axis
 * exchange and a test for unusable coordinates.
 */
#include "quadrel/C3dPoint.h"

#include <cmath>
#include <utility>

#include "quadrel/C3dRect.h"

using namespace quadrel;

double C3dPoint::DistanceXYZ(const C3dPoint& p) const {
  const double dx = p.x - x, dy = p.y - y, dz = p.z - z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int C3dPoint::QuadraByAngle(const C3dPoint& p) const {
  const double a = Absang(p);
  // An angle exactly on an axis belongs to the quadrant it opens: kHalfPi gives 2.
  if (a < kHalfPi) return 1;
  if (a < kPi) return 2;
  if (a < kPi + kHalfPi) return 3;
  return 4;
}

void C3dPoint::Rotate(double angle, const C3dPoint& centre) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Both offsets are taken before x changes, as y needs the old x.
  const double dx = x - centre.x, dy = y - centre.y;
  x = centre.x + dx * c - dy * s;
  y = centre.y + dx * s + dy * c;
}

void C3dPoint::Map(int plane) {
  switch (plane) {
    case 2:  // XZ
      std::swap(y, z);
      break;
    case 3: {  // YZ
      // (1, 2, 3) becomes (3, 1, 2).
      const double u = x, v = y;
      x = z;
      y = u;
      z = v;
      break;
    }
    default:
      break;
  }
}

C3dPoint C3dPoint::MidPointXYZ(const C3dPoint& a, const C3dPoint& b) {
  return C3dPoint((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5);
}

C3dRect C3dPoint::BoxSpan() const { return C3dRect(*this, *this); }

// NaN needs its own test because it fails the comparison.
static bool IsHuge(double v) { return std::isnan(v) || std::fabs(v) >= kHugeCoordinate; }

bool C3dPoint::Is3dHuge() const { return IsHuge(x) || IsHuge(y) || IsHuge(z); }
