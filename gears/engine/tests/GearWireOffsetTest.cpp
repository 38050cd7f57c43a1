// The designer's gears cut on the wire: the outline round every tooth,
// offset by the wire program's offset both ways, must give closed paths
// at the distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "GearTestSupport.h"
#include "gears/GearDesigner.h"
#include "gears/ProfileSpans.h"
#include "quadrel/C3dArc.h"
#include "toolpath/Span.h"
#include "wedm/engine/WireOffset.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/testing/WireLoop.h"

namespace {

struct Design {
  int teeth;
  double module, pressureAngle;
  int segments;
  double rootFillet, tipFillet;
  bool internal;
  double distance;
  int loops = 1;  // the path's closed loops: one, and an island in each tooth wider than twice the distance
};

// The gear's outline as wire spans in one anticlockwise loop (loop holds
// it as CAM spans).
bool WireOutline(const Design& g, wedm::CLinkList& source, std::vector<CSpan>& loop) {
  zovor::CGearDesigner d;
  d.SetDefaults(1);
  d.m_Teeth = g.teeth;
  d.m_Module = g.module;
  d.m_PressureAngle = g.pressureAngle;
  d.m_External = g.internal ? 0 : 1;
  d.ApplyPitchRelations(9);
  d.Reset();
  d.m_ArcSegments = g.segments;
  d.m_RootFillet = g.rootFillet;
  d.m_TipFillet = g.tipFillet;
  if (d.Modify(zovor::kModifyNominal, 0, 0).Failed()) return false;
  CSpanObList tooth, gear;
  if (!d.BuildProfile(tooth)) {
    zovor::DeleteSpans(tooth);
    return false;
  }
  geartest::WholeGear(tooth, g.teeth, gear);
  zovor::DeleteSpans(tooth);
  std::vector<CSpan> all;
  for (const C3dBase* b : gear) all.emplace_back(*b);
  zovor::DeleteSpans(gear);
  // Chained from the first, each next the one that starts (or, turned
  // round, ends) where the chain ends.
  loop = {all.front()};
  std::vector<bool> used(all.size(), false);
  used[0] = true;
  size_t last = 0;
  for (size_t k = 1; k < all.size(); ++k) {
    const C3dPoint end = loop.back().m_ptEnd;
    size_t best = all.size();
    bool turn = false;
    // Out from the last one taken, either way: the tooth's spans follow
    // each other.
    for (size_t step = 1; step <= all.size() && best == all.size(); ++step) {
      const size_t j = (last + (step % 2 ? all.size() + (step + 1) / 2 : all.size() - step / 2)) % all.size();
      if (used[j]) continue;
      if (all[j].m_ptStart.Distance(end) <= 1e-6) best = j;
      if (all[j].m_ptEnd.Distance(end) <= 1e-6) best = j, turn = true;
    }
    if (best == all.size()) return false;
    used[best] = true;
    last = best;
    CSpan s = all[best];
    if (turn) s.Reverse();
    loop.push_back(s);
  }
  double area = 0.0;
  for (const CSpan& s : loop) area += s.m_ptStart.x * s.m_ptEnd.y - s.m_ptEnd.x * s.m_ptStart.y;
  if (area < 0.0) {
    std::reverse(loop.begin(), loop.end());
    for (CSpan& s : loop) s.Reverse();
  }
  wedmtest::AddWireLoop(source, loop);
  return true;
}

// The distance from p to a span of the outline.
double DistanceTo(const C3dPoint& p, const CSpan& s) {
  if (!s.IsArc()) {
    const double dx = s.m_ptEnd.x - s.m_ptStart.x, dy = s.m_ptEnd.y - s.m_ptStart.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0.0 ? std::clamp(((p.x - s.m_ptStart.x) * dx + (p.y - s.m_ptStart.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - s.m_ptStart.x - t * dx, p.y - s.m_ptStart.y - t * dy);
  }
  const double turn = 2.0 * std::acos(-1.0);
  const double a0 = std::atan2(s.m_ptStart.y - s.m_ptCentre.y, s.m_ptStart.x - s.m_ptCentre.x);
  const double sweep = s.GetLength() / s.m_dRadius;
  double at = std::atan2(p.y - s.m_ptCentre.y, p.x - s.m_ptCentre.x) - a0;
  if (s.m_nDir != quadrel::kArcCCW) at = -at;
  at = std::fmod(std::fmod(at, turn) + turn, turn);
  if (at <= sweep) return std::fabs(p.Distance(s.m_ptCentre) - s.m_dRadius);
  return std::min(p.Distance(s.m_ptStart), p.Distance(s.m_ptEnd));
}

}  // namespace

// Gears on which the wire's path was lost or broken: no path at all where
// a tip fillet's offset touches the flank's, open at the rolled tip
// corners beside a 330 mm tip circle, spurs where the gaps are narrower
// than the offset's width, open across a tooth whose neighbours' tip
// offsets cross above it, a flank's offset trimmed round its whole circle
// where it meets the tip's just before its start, open where a speck left
// by a crossing 0.1 µm from a fillet's start grew past the chord limit as
// the gaps closed, spurs left where closing the gaps moved the crossing's
// ends apart, the island in each tooth of a small gear offset inwards
// dropped as a fold, a lens between two root fillets' offsets kept 0.4 mm
// too near the root (its pieces' ends keep the clearance, their middles
// do not); internal and external, outwards and inwards.
TEST(GearWireOffset, OutlinesGiveClosedPathsAtTheDistance) {
  const Design designs[] = {
      {100, 5.0, 20.0, 3, 0.0, 0.056, false, 0.2069},   {80, 8.0, 25.0, 5, 0.0, 0.0, false, 0.1119},
      {100, 5.0, 25.0, 10, 0.0, 0.311, false, 2.3807},  {24, 0.3, 14.5, 150, 0.048, 0.003, false, 0.2990},
      {150, 3.0, 25.0, 5, 0.240, 0.326, true, -2.4654}, {60, 0.3, 20.0, 20, 0.0, 0.031, false, 1.5416},
      {12, 5.0, 20.0, 50, 0.0, 0.947, false, -1.6747},  {100, 3.0, 25.0, 10, 0.889, 0.581, false, 0.1839},
      {8, 1.0, 14.5, 150, 0.385, 0.166, false, -0.6964, 9},  {6, 0.5, 20.0, 3, 0.005, 0.0, false, -0.3087, 7},
      {6, 8.0, 14.5, 3, 1.707, 0.0, false, -4.2825, 7},
  };
  for (const Design& g : designs) {
    SCOPED_TRACE(::testing::Message() << g.teeth << " teeth, module " << g.module << ", offset " << g.distance);
    wedm::CLinkList source, result;
    source.SetName("XYgeometry");
    result.SetName("XYoffset");
    std::vector<CSpan> outline;
    ASSERT_TRUE(WireOutline(g, source, outline));
    std::vector<C3dRect> boxes;
    for (const CSpan& o : outline) boxes.push_back(o.GetExtent());
    wedm::COffsetEngine engine;
    const bool ok = engine.OffsetContour(g.distance, FALSE, &source, &result) != 0;
    engine.ClearWorkLists();
    EXPECT_TRUE(ok);
    if (!ok) continue;
    // A join is open when a span ends neither where the next starts nor
    // where its loop began (an inward offset keeps an island in each tooth
    // wider than twice the distance).
    int open = 0, loops = 0;
    double worst = 0.0;
    const double d = std::fabs(g.distance);
    const wedm::CLinkNode* loop = result.GetHead();
    for (const wedm::CLinkNode* n = result.GetHead(); n; n = n->pNext) {
      const wedm::CSpan& s = *n->pSpan;
      if (!n->pNext || s.m_ptEnd.Distance(n->pNext->pSpan->m_ptStart) > 1e-5) {
        if (s.m_ptEnd.Distance(loop->pSpan->m_ptStart) > 1e-5) ++open;
        ++loops;
        loop = n->pNext;
      }
      // The middle of the span: its distance from the nearest outline span
      // (only those whose boxes come within reach are measured).
      const C3dPoint mid = s.IsArc() ? s.PointAt(0.5)
                                     : C3dPoint((s.m_ptStart.x + s.m_ptEnd.x) / 2, (s.m_ptStart.y + s.m_ptEnd.y) / 2, 0.0);
      double nearest = 2.0 * d;
      for (size_t k = 0; k < outline.size(); ++k) {
        const C3dRect& box = boxes[k];
        if (mid.x < box.low.x - nearest || mid.x > box.high.x + nearest || mid.y < box.low.y - nearest ||
            mid.y > box.high.y + nearest) {
          continue;
        }
        nearest = std::min(nearest, DistanceTo(mid, outline[k]));
      }
      worst = std::max(worst, std::fabs(nearest - d));
    }
    EXPECT_EQ(open, 0);
    EXPECT_EQ(loops, g.loops);
    EXPECT_LT(worst, 1e-4 * d);
  }
}
