/*
 * Turns pocket, face, slot, thread and groove sizes into pass counts and spacings, keeping no
 * state between calls. Several helpers truncate a quotient, add one and divide the real distance
 * by that count, so passes land exactly on the far edge and the spacing stays within the requested
 * one. The pocket helpers divide by base without testing it, so it must be above zero on entry.
 */
#include "model/MachineCodes.h"
#include "paths/PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTol = 1e-5;
}

// Gives only the levels between surface and final depth: 0 to -10 in 4 pecks yields -2.5, -5 and
// -7.5. The last peck is left to the caller.
std::vector<double> PeckLevels(double surface, double finalDepth, int pecks) {
  std::vector<double> levels;
  if (pecks < 2) return levels;
  const double step = (finalDepth - surface) / pecks;
  levels.reserve(static_cast<size_t>(pecks - 1));
  for (int i = 0; i < pecks - 1; ++i) levels.push_back(surface + (i + 1) * step);
  return levels;
}

// Dividing by count - 0.5 allows for the first ring lying half a step from the centre line. Short
// side 50, tool 10 and base 6 give 4 rings of step 5.714, and 3.5 steps reach the required 20. The
// sign of centreLine carries the direction of travel.
CRectPocketRings RectPocketRings(double longSide, double shortSide, double diameter, double base, int sense) {
  CRectPocketRings rings;
  rings.count = static_cast<int>(std::trunc((base + shortSide - diameter) / 2.0 / base)) + 1;
  rings.step = ((shortSide - diameter) / 2.0) / (rings.count - 0.5);
  rings.centreLine = sense * ((longSide - diameter) - 2.0 * (rings.count - 1) * rings.step);
  return rings;
}

CCircPocketRings CircPocketRings(double radius, double diameter, double base) {
  CCircPocketRings rings;
  rings.radius = (2.0 * radius - diameter) / 2.0;
  rings.count = static_cast<int>(std::trunc(rings.radius / base)) + 1;
  rings.step = rings.radius / rings.count;
  return rings;
}

CFacePasses FacePasses(double extent, double swath) {
  CFacePasses passes;
  const double n = (extent + swath) / swath;
  passes.count = static_cast<int>(n);
  // Rounds up: extent 100 with swath 40 gives n = 3.5, hence 4 passes spaced 33.33 apart.
  if (passes.count < n) ++passes.count;
  passes.spacing = passes.count > 1 ? extent / (passes.count - 1) : 0.0;
  return passes;
}

CSlotRings SlotRings(double width, double diameter) {
  CSlotRings rings;
  rings.count = static_cast<int>(std::trunc(width / (2.0 * diameter))) + 1;
  // Two rings at least keep the divisor below from reaching zero.
  if (rings.count < 2) rings.count = 2;
  rings.step = (width - 1.75 * diameter) / (2.0 * rings.count - 2.0);
  return rings;
}

// Ring k = count gives the same value as SlotExcess, and ring 1 works out at 0.375 of the
// diameter.
double SlotRingExcess(double width, double diameter, const CSlotRings& rings, int k) {
  const double e = (width - 2.0 * (rings.count - k) * rings.step - diameter) / 2.0;
  return e > kTol ? e : 0.0;
}

double SlotExcess(double width, double diameter) {
  const double e = (width - diameter) / 2.0;
  return e > kTol ? e : 0.0;
}

double ThreadPitch(double value, int type, int starts) {
  if (type == 2) return value / (starts < 1 ? 1 : starts);
  if (type == 4) return value != 0.0 ? 25.4 / value : 0.0;
  return value;
}

std::vector<double> ThreadDepths(int toolType, double depth, int rough, int finish) {
  std::vector<double> depths;
  if (rough < 1) rough = 1;
  if (finish < 0) finish = 0;
  depths.reserve(static_cast<size_t>(rough + finish));
  if (toolType == TOOL_Threading) {
    for (int j = 1; j <= rough + finish; ++j) {
      // Square-root growth: depth 2 in 4 rough passes gives 1, 1.414, 1.732 and 2. In a V-shaped
      // groove this removes equal areas per pass. Finish passes repeat the full depth because j is
      // capped at rough.
      depths.push_back(depth * std::sqrt(static_cast<double>(std::min(j, rough)) / rough));
    }
    return depths;
  }
  double increment = depth / (rough + 1);
  double d = increment;
  for (int j = 1; j <= rough + finish; ++j) {
    depths.push_back(d);
    // The last of the rough + 1 shares is split among the finish passes: depth 2, rough 4, finish
    // 2 gives 0.4, 0.8, 1.2, 1.6, 1.8, 2.0.
    if (j == rough && finish != 0) increment = depth / (rough + 1) / finish;
    d += increment;
  }
  return depths;
}

CWidthPositions ThreadWidthPositions(double width, double toolWidth) {
  CWidthPositions positions;
  if (!(toolWidth > kTol)) return positions;
  const double q = std::fabs(width) / toolWidth;
  // A tool at least as wide as the thread still cuts it once.
  if (!(q > 1.0)) return positions;
  // Width 10 with a tool of 3 gives 4 positions 2.333 apart, so neighbouring cuts overlap.
  positions.count = static_cast<int>(q) + 1;
  positions.spacing = (std::fabs(width) - toolWidth) / (positions.count - 1);
  return positions;
}

CGrooveSteps GroovePlunges(double span, double widthStep) {
  CGrooveSteps steps;
  if (widthStep == 0.0) return steps;
  const double q = (span + widthStep) / widthStep;
  // A groove narrower than the tool (q below 1) gets no plunge at all.
  steps.count = q > 1.0 ? static_cast<int>(q) + 1 : (q > 0.0 ? static_cast<int>(q) : 0);
  steps.step = steps.count > 1 ? span / (steps.count - 1) : 0.0;
  return steps;
}

CGrooveSteps GrooveDepthSteps(double distance, double depthStep) {
  CGrooveSteps steps;
  if (depthStep > kTol) steps.count = static_cast<int>(std::fabs(distance) / depthStep) + 1;
  // Keeps the sign of distance: -10 with a depth step of 4 becomes 3 steps of -3.333.
  steps.step = distance / steps.count;
  return steps;
}

double GrooveLipForTip(double lip, double tipRadius) {
  if (!(tipRadius > 0.0)) return lip;
  const double k = std::sqrt(2.0 * tipRadius * tipRadius) - tipRadius;
  const double m = std::sqrt(2.0 * k * k);
  if (lip < 0.0) return lip - m;
  if (lip > 0.0) return lip + tipRadius;
  return lip;
}

double GrooveRootForTip(double root, double tipRadius) {
  if (!(tipRadius > 0.0)) return root;
  const double k = std::sqrt(2.0 * tipRadius * tipRadius) - tipRadius;
  const double m = std::sqrt(2.0 * k * k);
  if (root < 0.0) root += m;
  if (root > 0.0) root -= tipRadius;
  return root;
}

CGrooveSteps RoughingPasses(double distance, double depth) {
  CGrooveSteps passes;
  // A depth equal to the distance still enters here and gives two passes of half the distance.
  if (depth > kTol && !(depth > std::fabs(distance))) {
    passes.count = static_cast<int>(std::fabs(distance) / depth) + 1;
  }
  passes.step = distance / passes.count;
  return passes;
}
