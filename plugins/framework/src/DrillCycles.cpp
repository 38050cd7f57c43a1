/*
 * Keeps the drilling cycles and plug-in variants as constant tables, packs a page's options into
 * one flag word and back, and computes hole positions. DrillCycle and DrillPlugin find a row by
 * enum value; EncodeCycleFlags uses the row's option mask to decide which bits a cycle may carry,
 * while DecodeCycleFlags reads the word without regard to the cycle. The hole functions touch no
 * shared state and list the points in visiting order.
 */
#include "plugin/DrillCycles.h"

#include <cmath>

namespace tessaly_plugin {

namespace {

using K = DrillCycleKind;
// Indexed by the enum value itself, so the rows must stand in the order of DrillCycleKind; a row
// out of place gives a cycle another one's template and options.
const DrillCycleRow kCycles[] = {
    {K::CentreDrill, 141, 131, "CentreDrill", "CentreDrill", "Centre Drill", DCF_DWELL, false, false},
    {K::PreDrill, 143, 132, "Drill", "Wiercenie", "Twist Drill", DCF_DWELL | DCF_PECK, true, true},
    {K::Drill, 143, 132, "Drill", "Wiercenie", "Twist Drill", DCF_DWELL | DCF_PECK, true, true},
    {K::Ream, 144, 135, "Ream", "Rozwiercanie", "Reamer", 0, true, false},
    {K::Bore, 140, 130, "Bore", "EndMill", "Counter Bore", DCF_DWELL | DCF_DRILL_CYCLE, false, false},
    {K::BoreEx, 147, 133, "EndMill", "EndMill", "End Mill", DCF_CLIMB, false, false},
    {K::Tap, 146, 136, "Tap", "Gwintownik", "Tap", DCF_NO_REVERSE, true, false},
};

const DrillCycleKind kSevenCycles[] = {K::CentreDrill, K::PreDrill, K::Drill, K::Ream, K::Bore, K::BoreEx, K::Tap};
const DrillCycleKind kSixCycles[] = {K::CentreDrill, K::PreDrill, K::Drill, K::Ream, K::Bore, K::Tap};

const DrillPluginRow kPlugins[] = {
    {DrillLayout::Points, "PointboreScatter", "Drill & Tap Random pattern", "Drill && Tap Random pattern",
     "drill_ream_tap_random.htm", 2, kSevenCycles},
    {DrillLayout::Grid, "PointboreArray", "Drill & Tap GRID", "Drill && Tap on a GRID", "drill_ream_tap_on_grid.htm",
     1, kSixCycles},
    {DrillLayout::Ring, "PointboreRing", "Drill & Tap PCD", "Drill && Tap on PCD", "drill_ream_tap_on_pcd.htm", 1,
     kSixCycles},
};

constexpr double kDegree = 3.14159265358979323846 / 180.0;

}  // namespace

const DrillCycleRow& DrillCycle(DrillCycleKind kind) { return kCycles[static_cast<int>(kind)]; }
const DrillPluginRow& DrillPlugin(DrillLayout layout) { return kPlugins[static_cast<int>(layout)]; }

DrillPageValues DecodeCycleFlags(int flags) {
  DrillPageValues v;
  v.enable = (flags & DCF_ENABLE) ? 1 : 0;
  v.selectOnly = (flags & DCF_SELECT_ONLY) ? 1 : 0;
  v.dwell = (flags & DCF_DWELL) ? 1 : 0;
  v.peck = (flags & DCF_PECK) ? 1 : 0;
  v.coolant = (flags & DCF_COOLANT) ? 1 : 0;
  v.noReverse = (flags & DCF_NO_REVERSE) ? 1 : 0;
  v.drillCycle = (flags & DCF_DRILL_CYCLE) ? 1 : 0;
  v.climb = (flags & DCF_CLIMB) ? 1 : 0;
  v.peckCount = PeckCountOf(flags);
  v.dwellTime = DwellTimeOf(flags);
  return v;
}

int EncodeCycleFlags(DrillCycleKind kind, const DrillPageValues& v, BOOL traverse) {
  const int options = DrillCycle(kind).options;
  int flags = traverse ? DCF_TRAVERSE_CLEAR : 0;
  if (v.enable) flags |= DCF_ENABLE;
  if (v.selectOnly) flags |= DCF_SELECT_ONLY;
  if (v.coolant) flags |= DCF_COOLANT;
  if (options & DCF_DWELL) {
    if (v.dwell) flags |= DCF_DWELL;
    // The time sits in bits 24 to 31 and is stored even with dwell off, so the number survives a
    // round trip. Time 5 with peck count 3 adds 0x05030000.
    flags |= (v.dwellTime & 0xFF) << 24;
  }
  if (options & DCF_PECK) {
    if (v.peck) flags |= DCF_PECK;
    flags |= (v.peckCount & 0xFF) << 16;
  }
  if ((options & DCF_NO_REVERSE) && v.noReverse) flags |= DCF_NO_REVERSE;
  if ((options & DCF_DRILL_CYCLE) && v.drillCycle) flags |= DCF_DRILL_CYCLE;
  if ((options & DCF_CLIMB) && v.climb) flags |= DCF_CLIMB;
  return flags;
}

std::vector<HolePoint> GridHoles(int n1, int n2, double pitch1, double pitch2, double angle, double skew) {
  std::vector<HolePoint> holes;
  if (n1 < 1 || n2 < 1) return holes;
  const HolePoint u1{pitch1 * std::cos(angle * kDegree), pitch1 * std::sin(angle * kDegree)};
  const HolePoint u2{pitch2 * std::cos((angle + skew) * kDegree), pitch2 * std::sin((angle + skew) * kDegree)};
  const double l1 = (n1 - 1) * pitch1, l2 = (n2 - 1) * pitch2;
  // Compares the path lengths of the two ways round and takes the shorter, a tie going to rows.
  // With 3 by 2 holes at pitches 10 and 20, lines along the first direction take 20 + 2 * 20 = 60,
  // along the second 20 + 3 * 20 = 80, so rows is true.
  const bool rows = l1 + n1 * l2 >= l2 + n2 * l1;
  // Along the lines with the inner step, from line to line with the outer.
  const HolePoint inner = rows ? u1 : u2, outer = rows ? u2 : u1;
  const int perLine = rows ? n1 : n2, lines = rows ? n2 : n1;
  holes.reserve(static_cast<size_t>(n1) * static_cast<size_t>(n2));
  HolePoint at;
  double sign = 1;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < perLine; ++i) {
      holes.push_back(at);
      // No step after a line's last hole: the outer step starts from there, and the flipped sign
      // runs the next line backwards.
      if (i + 1 < perLine) at = {at.x + sign * inner.x, at.y + sign * inner.y};
    }
    sign = -sign;
    at = {at.x + outer.x, at.y + outer.y};
  }
  return holes;
}

std::vector<HolePoint> PitchCircleHoles(int count, double diameter, double firstAngle) {
  std::vector<HolePoint> holes;
  for (int i = 0; i < count; ++i) {
    // A count of zero skips the loop, so the division is not reached. Four holes stand 90 degrees
    // apart.
    const double a = (360.0 / count * i + firstAngle) * kDegree;
    holes.push_back({std::cos(a) * diameter / 2, std::sin(a) * diameter / 2});
  }
  return holes;
}

}  // namespace tessaly_plugin
