// Clipping to a window: lines keep their direction and each end its Z,
// arcs are cut into the inside pieces handed out in order (five for an arc
// crossing every edge twice), arcs through a corner or touching an edge,
// kinds that are kept whole, the geometry-value wrapper, and a seeded sweep
// of random arcs checked against points sampled along them.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "quadrel/Quadrel.h"
#include "SpanTestSupport.h"
#include "toolpath/Clip.h"

namespace {

using namespace spantest;
using quadrel::kArcCCW;
using quadrel::kArcCW;

const C3dRect kWindow(C3dPoint(0, 0), C3dPoint(10, 10));

CClip Clipper() {
  CClip clip;
  clip.SetWindow(kWindow);
  return clip;
}

C3dPoint OnCircle(const C3dPoint& c, double r, double deg) {
  return C3dPoint(c.x + r * std::cos(deg * kPi / 180), c.y + r * std::sin(deg * kPi / 180), c.z);
}

// The arc clipped, then every further piece.
std::vector<CSpan> Pieces(CClip& clip, CSpan arc, bool& kept) {
  std::vector<CSpan> out;
  kept = clip.ClipSpan(arc);
  if (!kept) return out;
  out.push_back(arc);
  CSpan piece;
  while (clip.GetNextPiece(piece)) out.push_back(piece);
  return out;
}

TEST(Clip, LinesKeepTheirDirectionAndTheirEndsZ) {
  struct Case {
    C3dPoint from, to;
    bool kept;
    C3dPoint start, end;
  };
  const Case cases[] = {
      {C3dPoint(-5, 5, 1), C3dPoint(5, 5, 2), true, C3dPoint(0, 5, 1), C3dPoint(5, 5, 2)},
      // The clipper exchanges the ends inside; the span comes back running +x.
      {C3dPoint(5, 5, 1), C3dPoint(15, 5, 2), true, C3dPoint(5, 5, 1), C3dPoint(10, 5, 2)},
      {C3dPoint(15, 5, 1), C3dPoint(-5, 5, 2), true, C3dPoint(10, 5, 1), C3dPoint(0, 5, 2)},
      {C3dPoint(0, 0, 0), C3dPoint(10, 0, 0), true, C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)},
      {C3dPoint(-5, -5, 0), C3dPoint(15, 15, 0), true, C3dPoint(0, 0, 0), C3dPoint(10, 10, 0)},
      // Above the top-left corner: no common bit at first, out after one step.
      {C3dPoint(-5, 5, 0), C3dPoint(5, 20, 0), false, C3dPoint(), C3dPoint()},
      {C3dPoint(11, 0, 0), C3dPoint(11, 10, 0), false, C3dPoint(), C3dPoint()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << ","
                                    << c.to.y);
    CClip clip = Clipper();
    CSpan line(c.from, c.to);
    const double angle = line.m_dStartAngle;
    ASSERT_EQ(clip.ClipSpan(line), c.kept);
    if (!c.kept) continue;
    ExpectPoint3(line.m_ptStart, c.start.x, c.start.y, c.start.z);
    ExpectPoint3(line.m_ptEnd, c.end.x, c.end.y, c.end.z);
    EXPECT_NEAR(line.m_dStartAngle, angle, kExact);
    CSpan none;
    EXPECT_FALSE(clip.GetNextPiece(none));
  }
}

TEST(Clip, OutcodesCountTheBorderAsInside) {
  const CClip clip = Clipper();
  EXPECT_EQ(clip.ComputeOutcode(0, 10), 0);
  EXPECT_EQ(clip.ComputeOutcode(-1, 11), CClip::kLeft | CClip::kAbove);
  EXPECT_EQ(clip.ComputeOutcode(11, -1), CClip::kRight | CClip::kBelow);
}

TEST(Clip, ArcsInsideOutsideAndPastTheCorner) {
  CClip clip = Clipper();
  const CSpan inside(kArcCCW, C3dPoint(7, 5), C3dPoint(5, 5), C3dPoint(5, 7));
  CSpan arc = inside;
  EXPECT_TRUE(clip.ClipSpan(arc));
  EXPECT_EQ(arc, inside);
  EXPECT_EQ(arc.m_nDir, inside.m_nDir);
  CSpan piece;
  EXPECT_FALSE(clip.GetNextPiece(piece));

  arc = CSpan(kArcCCW, 2.0, C3dPoint(20, 20));
  EXPECT_FALSE(clip.ClipSpan(arc));

  // Its box overlaps the window's corner, the arc itself stays outside.
  const C3dPoint c(13, 13);
  arc = CSpan(kArcCCW, OnCircle(c, 4, 180), c, OnCircle(c, 4, 270));
  EXPECT_TRUE(kWindow.Intersects(arc.GetExtent()));
  EXPECT_FALSE(clip.ClipSpan(arc));
}

TEST(Clip, ArcEnteringAndLeavingOnceKeepsTheInsidePiece) {
  CClip clip = Clipper();
  const C3dPoint c(12, 5, -3);
  CSpan arc(kArcCCW, OnCircle(c, 4, 90), c, OnCircle(c, 4, 270));
  arc.m_nID = 5;
  arc.m_nLine = 9;
  bool kept = false;
  const std::vector<CSpan> pieces = Pieces(clip, arc, kept);
  ASSERT_TRUE(kept);
  ASSERT_EQ(pieces.size(), 1u);
  const CSpan& p = pieces[0];
  ExpectPoint3(p.m_ptStart, 10, 5 + 2 * std::sqrt(3.0), -3);
  ExpectPoint3(p.m_ptEnd, 10, 5 - 2 * std::sqrt(3.0), -3);
  EXPECT_EQ(p.m_nDir, kArcCCW);
  EXPECT_NEAR(p.m_dRadius, 4, kExact);
  EXPECT_EQ(p.m_nID, 5);
  EXPECT_EQ(p.m_nLine, 9);
}

TEST(Clip, ArcCrossingEveryEdgeTwiceGivesFivePiecesInOrder) {
  // Circle about the window's centre, radius 6: inside near the corners,
  // outside past the middle of each edge. The arc starts at 50° and runs
  // anticlockwise to 40°.
  const C3dPoint c(5, 5);
  const double r = 6;
  const double cross = std::acos(5.0 / 6.0) * 180 / kPi;  // 33.56°
  const double expected[5][2] = {{50, 90 - cross},        {90 + cross, 180 - cross},
                                 {180 + cross, 270 - cross}, {270 + cross, 360 - cross},
                                 {cross, 40}};
  for (int dir : {kArcCCW, kArcCW}) {
    SCOPED_TRACE(dir);
    CClip clip = Clipper();
    CSpan arc(kArcCCW, OnCircle(c, r, 50), c, OnCircle(c, r, 40));
    if (dir == kArcCW) arc.Reverse();
    bool kept = false;
    const std::vector<CSpan> pieces = Pieces(clip, arc, kept);
    ASSERT_TRUE(kept);
    ASSERT_EQ(pieces.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      const int k = dir == kArcCCW ? i : 4 - i;
      const double from = expected[k][dir == kArcCCW ? 0 : 1];
      const double to = expected[k][dir == kArcCCW ? 1 : 0];
      ExpectPoint(pieces[i].m_ptStart, OnCircle(c, r, from).x, OnCircle(c, r, from).y, 1e-9);
      ExpectPoint(pieces[i].m_ptEnd, OnCircle(c, r, to).x, OnCircle(c, r, to).y, 1e-9);
      EXPECT_EQ(pieces[i].m_nDir, dir);
      C3dRect grown = kWindow;
      grown.InflateRect(1e-9);
      EXPECT_TRUE(grown.Contains(pieces[i].GetExtent()));
    }
  }
}

TEST(Clip, ArcThroughACornerOrTouchingAnEdgeKeepsOnePiece) {
  // Through the corners (10, 10) and (10, 0): the points found on two edges
  // at each corner count once.
  {
    CClip clip = Clipper();
    const C3dPoint c(15, 5);
    const double r = 5 * std::sqrt(2.0);
    bool kept = false;
    const auto pieces = Pieces(clip, CSpan(kArcCCW, OnCircle(c, r, 90), c, OnCircle(c, r, 270)),
                               kept);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectPoint(pieces[0].m_ptStart, 10, 10, 1e-9);
    ExpectPoint(pieces[0].m_ptEnd, 10, 0, 1e-9);
  }
  // A full circle that touches the top edge between its two crossings of
  // the right edge: the touch neither ends nor starts a piece.
  {
    CClip clip = Clipper();
    bool kept = false;
    const auto pieces = Pieces(clip, CSpan(kArcCCW, 4.0, C3dPoint(8, 6)), kept);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectPoint(pieces[0].m_ptStart, 10, 6 + 2 * std::sqrt(3.0), 1e-9);
    ExpectPoint(pieces[0].m_ptEnd, 10, 6 - 2 * std::sqrt(3.0), 1e-9);
  }
}

TEST(Clip, PointsAndBeziersAreKeptUnchanged) {
  CClip clip = Clipper();
  const CSpan point(C3dPoint(50, 50));
  const CSpan bez(C3dPoint(-5, 0), C3dPoint(0, 20), C3dPoint(20, 20), C3dPoint(25, 0));
  for (const CSpan& s : {point, bez}) {
    CSpan copy = s;
    EXPECT_TRUE(clip.ClipSpan(copy));
    EXPECT_EQ(copy, s);
  }
}

TEST(Clip, GeometryValuesAreWrittenBackInPlace) {
  CClip clip = Clipper();
  C3dLine line(C3dPoint(-5, 5, 2), C3dPoint(5, 5, 2));
  ASSERT_TRUE(clip.ClipBaseSpan(line));
  ExpectPoint3(line.start, 0, 5, 2);
  ExpectPoint3(line.end, 5, 5, 2);

  const C3dPoint c(12, 5);
  C3dArc arc(kArcCW, OnCircle(c, 4, 270), c, OnCircle(c, 4, 90));
  ASSERT_TRUE(clip.ClipBaseSpan(arc));
  EXPECT_EQ(arc.dir, kArcCW);
  ExpectPoint(arc.start, 10, 5 - 2 * std::sqrt(3.0));
  ExpectPoint(arc.end, 10, 5 + 2 * std::sqrt(3.0));

  C3dLine outside(C3dPoint(20, 20), C3dPoint(30, 20));
  EXPECT_FALSE(clip.ClipBaseSpan(outside));
  ExpectPoint(outside.start, 20, 20);
}

TEST(Clip, RandomArcsAgreeWithSampledPoints) {
  std::mt19937 rng(20261214);
  std::uniform_real_distribution<double> centre(-5, 15), radius(0.5, 10), angle(0, 2 * kPi);
  constexpr double kMargin = 1e-3;  // samples this near the border are not judged
  C3dRect inner = kWindow, outer = kWindow;
  inner.InflateRect(-kMargin);
  outer.InflateRect(kMargin);
  for (int trial = 0; trial < 300; ++trial) {
    const C3dPoint c(centre(rng), centre(rng));
    const double r = radius(rng);
    const double a1 = angle(rng), a2 = angle(rng);
    const int dir = trial % 2 ? kArcCW : kArcCCW;
    const CSpan arc(dir, C3dPoint(c.x + r * std::cos(a1), c.y + r * std::sin(a1)), c,
                    C3dPoint(c.x + r * std::cos(a2), c.y + r * std::sin(a2)));
    CClip clip = Clipper();
    bool kept = false;
    const std::vector<CSpan> pieces = Pieces(clip, arc, kept);
    SCOPED_TRACE(testing::Message() << "trial " << trial);
    double lastEnd = -1;
    for (const CSpan& p : pieces) {
      EXPECT_TRUE(outer.Contains(p.PointAt(0.5)));
      // In order along the arc, none overlapping the next.
      const double at = p.m_ptStart.Distance(arc.m_ptStart) < 1e-9
                            ? 0.0
                            : CSpan::ArcLength(arc.m_ptStart, c, p.m_ptStart, dir);
      EXPECT_GE(at, lastEnd - 1e-9);
      lastEnd = at + p.GetLength();
    }
    for (int k = 1; k < 64; ++k) {
      const C3dPoint s = arc.PointAt(k / 64.0);
      bool onPiece = false;
      for (const CSpan& p : pieces) onPiece = onPiece || p.IsOnSpan(s);
      if (inner.Contains(s)) {
        EXPECT_TRUE(onPiece) << "sample " << k << " inside";
      } else if (!outer.Contains(s)) {
        EXPECT_FALSE(onPiece) << "sample " << k << " outside";
      }
    }
  }
}

}  // namespace
