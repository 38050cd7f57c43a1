#include "cadmodel/NumericHelpers.h"

#include <cmath>
#include <cstdint>

#include "cadmodel/VelderData.h"
#include "core/DeviceContext.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/GeomHelpers.h"

namespace {

constexpr double kTiny = 0.00001;
// The quadrant bounds as the drawing program has always written them.
constexpr double kHalfPi13 = 1.5707963267949;
constexpr double kPi13 = 3.1415926535898;
constexpr double kThreeHalfPi13 = 4.7123889803847;
constexpr double kTwoPi13 = 6.2831853071796;
// Remainder of a step from which RoundToIncrement rounds up.
constexpr double kRoundUpFrom = 0.4445;

}  // namespace

double RoundToIncrement(double x, int places, int step) {
  if (step <= 0) return x;  // no increment to round to
  const double s = x < 0.0 ? -1.0 : 1.0;
  const double ax = std::fabs(x);
  const double n = std::floor(ax);
  const double u = std::pow(10.0, places);
  const double f = u * (ax - n) / step;
  double g = std::floor(f);
  if (f - g >= kRoundUpFrom) g += 1.0;
  return s * (n + step * g / u);
}

double ZeroIfTiny(double x) { return std::fabs(x) <= kTiny ? 0.0 : x; }

int SolveQuadratic(double a, double b, double c, double& root1, double& root2) {
  if (std::fabs(a) <= kTiny) {
    if (std::fabs(b) <= kTiny) return 0;
    root1 = root2 = -c / b;
    return 1;
  }
  const double delta = b * b - 4.0 * a * c;
  if (std::fabs(delta) <= kTiny) {
    root1 = root2 = -b / (2.0 * a);
    return 1;
  }
  if (delta < 0.0) return 0;
  const double r = std::sqrt(delta);
  root1 = (r - b) / (2.0 * a);
  root2 = (-b - r) / (2.0 * a);
  return 2;
}

int MmToPoints(double millimetres) { return RoundToInt(millimetres * 72.0 / 25.4); }

double PointsToMm(int points) { return points / 72.0 * 25.4; }

int AngleQuadrant(double angle) {
  if (angle <= kHalfPi13) return 1;
  if (angle <= kPi13) return 2;
  if (angle <= kThreeHalfPi13) return 3;
  return 4;
}

int AngleTurnSense(double a, double b) {
  if (b == a) return 0;
  switch (AngleQuadrant(a) - AngleQuadrant(b)) {
    case 0:
      return a > b ? 1 : -1;
    case 1:
    case -3:
      return 1;
    case -1:
    case 3:
      return -1;
    default: {  // opposite quadrants
      double t = a + kPi13;
      while (t > kTwoPi13) t -= kTwoPi13;
      return t >= b ? -1 : 1;
    }
  }
}

C3dPoint& ArcCentreFromBulge(C3dPoint& out, const C3dPoint& p1, const C3dPoint& p2, double bulge) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double length = std::hypot(dx, dy);
  if (length <= kTiny) {
    out = p1;
    return out;
  }
  const double theta = std::atan(bulge);
  const double sin2 = std::sin(2.0 * theta);
  const double z = (p1.z + p2.z) / 2.0;
  if (sin2 == 0.0) {
    out.SetXYZ(velder::kFarCoordinate, velder::kFarCoordinate, z);
    return out;
  }
  const double h = length / 2.0;
  const double ux = dx / length, uy = dy / length;
  const double g = h * std::cos(2.0 * theta) / sin2;
  out.SetXYZ(p1.x + h * ux - g * uy, p1.y + h * uy + g * ux, z);
  return out;
}

// The device's size in millimetres: its pixels at its resolution.
static int64_t SizeMm(const CDC& dc, int pixelsIndex, int dpiIndex) {
  const int dpi = dc.GetDeviceCaps(dpiIndex);
  if (dpi <= 0) return 0;
  return RoundToInt(dc.GetDeviceCaps(pixelsIndex) * 25.4 / dpi);
}

void LogicalRectToHiMetric(const CDC& dc, RECT& rect) {
  dc.LPtoDP(&rect);
  const int64_t horzRes = dc.GetDeviceCaps(HORZRES), vertRes = dc.GetDeviceCaps(VERTRES);
  // A device without pixels has no scale; the rectangle stays in its units.
  if (horzRes <= 0 || vertRes <= 0) return;
  const int64_t horzSize = SizeMm(dc, HORZRES, LOGPIXELSX),
                vertSize = SizeMm(dc, VERTRES, LOGPIXELSY);
  // Sixty-four bits: a page in hundredths of a millimetre times a large
  // coordinate passes the range of an int.
  auto toX = [&](LONG v) { return static_cast<LONG>((horzSize * v * 100 + horzRes / 2) / horzRes); };
  auto toY = [&](LONG v) { return static_cast<LONG>((vertSize * v * 100 + vertRes / 2) / vertRes); };
  rect.left = toX(rect.left);
  rect.right = toX(rect.right);
  rect.top = toY(rect.top);
  rect.bottom = toY(rect.bottom);
}
