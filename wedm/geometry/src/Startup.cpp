// Program-wide tolerances of the wire-EDM geometry and the arc chord step.
#include "wedm/geometry/Startup.h"

#include <cmath>

#include "toolpath/Span.h"
#include "wedm/geometry/Span.h"
#include "wedm/geometry/WireSettings.h"

namespace wedm {

// Without settings the tangent tolerance keeps its present value; the arc tolerance is reset
// either way.
void StartGeometry(const IWireSettings* settings) {
  g_dArcTolerance = 0.01;
  if (settings) {
    const double tangent = settings->GetTangentTolerance();
    g_dTangentTolerance = tangent > 0.0 ? tangent : wire_defaults::kTangentToleranceRepair;
  }
}

// The step is half the chord that strays from the arc by t: radius 10 and t 0.01 give the root of
// 0.1999, about 0.447.
double GetArcChordStep(double radius) {
  double t = g_dArcTolerance;
  // Written as a negated test so that NaN is replaced too.
  if (!(t >= kMinChordTolerance)) t = kMinChordTolerance;
  const double v = 2.0 * radius * t - t * t;
  return v > 0.0 ? std::sqrt(v) : t;
}

int GetArcChordCount(double length, double radius) {
  const double step = GetArcChordStep(radius);
  if (!(length >= 0.0)) return 1;
  const double n = std::floor(length / step) + 1.0;
  // The limit is applied before the cast, since a huge count would not fit an int.
  return n > kMaxArcChords ? kMaxArcChords : static_cast<int>(n);
}

namespace wire_defaults {

COLORREF ScreenColor(int number) {
  static constexpr COLORREF kColours[16] = {
      0xF0F5F0, 0xFF0000, 0x00C0FF, 0x341AFF, 0x1AC0FF, 0x000080, 0x0000FF, 0xE03434,
      0xC03434, 0x008080, 0x003480, 0x1A1AFF, 0xCFCFCF, 0xC03434, 0xC01A1A, 0xFF00FF,
  };
  return number >= 1 && number <= 16 ? kColours[number - 1] : 0;
}

}  // namespace wire_defaults

}  // namespace wedm
