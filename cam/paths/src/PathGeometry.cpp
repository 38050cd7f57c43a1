#include "paths/PathGeometry.h"

#include <cmath>

namespace {
constexpr double kTol = 1e-5;
}

std::vector<double> PeckLevels(double surface, double finalDepth, int pecks) {
  std::vector<double> levels;
  if (pecks < 2) return levels;
  const double step = (finalDepth - surface) / pecks;
  levels.reserve(static_cast<size_t>(pecks - 1));
  for (int i = 0; i < pecks - 1; ++i) levels.push_back(surface + (i + 1) * step);
  return levels;
}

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
  if (passes.count < n) ++passes.count;
  passes.spacing = passes.count > 1 ? extent / (passes.count - 1) : 0.0;
  return passes;
}

CSlotRings SlotRings(double width, double diameter) {
  CSlotRings rings;
  rings.count = static_cast<int>(std::trunc(width / (2.0 * diameter))) + 1;
  if (rings.count < 2) rings.count = 2;
  rings.step = (width - 1.75 * diameter) / (2.0 * rings.count - 2.0);
  return rings;
}

double SlotRingExcess(double width, double diameter, const CSlotRings& rings, int k) {
  const double e = (width - 2.0 * (rings.count - k) * rings.step - diameter) / 2.0;
  return e > kTol ? e : 0.0;
}

double SlotExcess(double width, double diameter) {
  const double e = (width - diameter) / 2.0;
  return e > kTol ? e : 0.0;
}
