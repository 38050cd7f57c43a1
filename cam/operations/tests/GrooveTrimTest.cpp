// Cutting a profile down to a groove's rectangle: the boundary's corner and
// side masks, the clockwise walk, splitting at the sides, dropping what lies
// outside, bridging along the boundary, the first and last meeting points
// and locating points on a profile.
#include <gtest/gtest.h>

#include <vector>

#include "quadrel/C3dArc.h"
#include "quadrel/GeomConst.h"
#include "operations/GrooveTrim.h"
#include "toolpath/Geometry.h"

namespace {

// The groove: Z 0 to 10, X 0 to 6.
const C3dRect kGroove(C3dPoint(0, 0, 0), C3dPoint(10, 6, 0));

C3dPoint P(double x, double y) { return C3dPoint(x, y, 0); }

void AddPolyline(CGeometry& g, const std::vector<C3dPoint>& points) {
  for (size_t i = 0; i + 1 < points.size(); ++i) g.m_Spans.AddTail(new C3dLine(points[i], points[i + 1]));
}

std::vector<C3dPoint> Ends(const CGeometry& g) {
  std::vector<C3dPoint> out;
  for (POSITION pos = g.m_Spans.GetHeadPosition(); pos;) {
    const C3dBase* span = g.m_Spans.GetNext(pos);
    if (out.empty()) out.push_back(span->GetStartPoint());
    out.push_back(span->GetEndPoint());
  }
  return out;
}

void ExpectPoints(const std::vector<C3dPoint>& got, const std::vector<C3dPoint>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
  }
}

// Each span starts where the one before ends.
void ExpectJoined(const CGeometry& g) {
  const C3dBase* previous = nullptr;
  for (POSITION pos = g.m_Spans.GetHeadPosition(); pos;) {
    const C3dBase* span = g.m_Spans.GetNext(pos);
    if (previous) {
      EXPECT_LT(previous->GetEndPoint().Distance(span->GetStartPoint()), 1e-6);
    }
    previous = span;
  }
}

TEST(GrooveTrimTest, PointSidesAndCorners) {
  const struct {
    C3dPoint point;
    int mask;
  } cases[] = {
      {P(10, 6), 3},       {P(10, 0), 6},  {P(0, 0), 12},       {P(0, 6), 9},  // corners, never one side
      {P(9.997, 6.002), 3},                                                    // within 0.005 of a corner
      {P(5, 6), 1},        {P(10, 3), 2},  {P(5, 0), 4},        {P(0, 3), 8},
      {P(5, 6.004), 1},    {P(5, 3), 0},   {P(5, 6.006), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetPointSides(kGroove, c.point), c.mask) << c.point.x << "," << c.point.y;

  // Each side's and corner's walk ends at the clockwise-next corner.
  const struct {
    int mask;
    C3dPoint corner;
  } ends[] = {{0, P(10, 6)}, {1, P(10, 6)}, {9, P(10, 6)}, {2, P(10, 0)}, {3, P(10, 0)},
              {4, P(0, 0)},  {6, P(0, 0)},  {8, P(0, 6)},  {12, P(0, 6)}};
  for (const auto& e : ends) ExpectPoints({GetSideEndCorner(kGroove, e.mask)}, {e.corner});
  EXPECT_TRUE(IsUnsetTrimPoint(GetSideEndCorner(kGroove, 5)));

  C3dLine piece;
  EXPECT_EQ(WalkRectBoundary(kGroove, P(10, 6), P(10, 2), piece), 1);  // from a corner down the right side
  ExpectPoints({piece.GetStartPoint(), piece.GetEndPoint()}, {P(10, 6), P(10, 2)});
  EXPECT_EQ(WalkRectBoundary(kGroove, P(4, 6), P(2, 6), piece), 0);  // behind: on to the corner
  ExpectPoints({piece.GetEndPoint()}, {P(10, 6)});
  EXPECT_EQ(GetRectSide(kGroove, 3).SpanLength(), 0.0);  // not a side
}

TEST(GrooveTrimTest, InsideProfilesAreKept) {
  // Wholly inside, and touching the top side with a vertex of its own.
  for (const std::vector<C3dPoint>& points :
       {std::vector<C3dPoint>{P(1, 1), P(4, 5), P(9, 2)}, std::vector<C3dPoint>{P(2, 2), P(5, 6), P(8, 2)}}) {
    CGeometry g;
    AddPolyline(g, points);
    TrimGeometryToRect(g, kGroove);
    ExpectPoints(Ends(g), points);
  }
}

TEST(GrooveTrimTest, OutsideProfileLeavesNothing) {
  CGeometry g;
  AddPolyline(g, {P(-5, 8), P(15, 8), P(15, 12)});
  TrimGeometryToRect(g, kGroove);
  EXPECT_EQ(g.GetCount(), 0);
}

TEST(GrooveTrimTest, SplitDropAndBridge) {
  // Along the top from left to right: one boundary line.
  CGeometry forward;
  AddPolyline(forward, {P(-2, 3), P(3, 3), P(3, 8), P(7, 8), P(7, 3), P(12, 3)});
  TrimGeometryToRect(forward, kGroove);
  ExpectPoints(Ends(forward), {P(0, 3), P(3, 3), P(3, 6), P(7, 6), P(7, 3), P(10, 3)});

  // Back along the top: clockwise round the whole boundary, five lines.
  CGeometry back;
  AddPolyline(back, {P(8, 3), P(8, 8), P(2, 8), P(2, 3)});
  TrimGeometryToRect(back, kGroove);
  ExpectPoints(Ends(back), {P(8, 3), P(8, 6), P(10, 6), P(10, 0), P(0, 0), P(0, 6), P(2, 6), P(2, 3)});
  ExpectJoined(back);

  // An arc over the top is cut at both crossings and bridged by one line.
  CGeometry arc;
  arc.m_Spans.AddTail(new C3dArc(quadrel::kArcCW, P(2, 4), P(5, 4), P(8, 4)));
  TrimGeometryToRect(arc, kGroove);
  ASSERT_EQ(arc.GetCount(), 3);
  const double dx = 2.2360679775;
  ExpectPoints(Ends(arc), {P(2, 4), P(5 - dx, 6), P(5 + dx, 6), P(8, 4)});
  EXPECT_EQ(arc.m_Spans.GetHead()->Identify(), quadrel::kSpanArc);
  ExpectJoined(arc);
}

TEST(GrooveTrimTest, GapTheWalkCannotCloseStaysOpen) {
  // The second piece starts inside, away from the boundary.
  CGeometry g;
  g.m_Spans.AddTail(new C3dLine(P(2, 2), P(4, 2)));
  g.m_Spans.AddTail(new C3dLine(P(6, 4), P(8, 4)));
  TrimGeometryToRect(g, kGroove);
  EXPECT_EQ(g.GetCount(), 2);
}

TEST(GrooveTrimTest, EntryAndExitPoints) {
  CGeometry g;
  AddPolyline(g, {P(-4, 3), P(3, 3), P(3, 9)});
  C3dPoint a = UnsetTrimPoint(), b = UnsetTrimPoint();
  FindRectEntryExit(g, kGroove, a, b);
  ExpectPoints({a, b}, {P(0, 3), P(3, 6)});
  ExpectPoints(Ends(g), {P(-4, 3), P(3, 3), P(3, 9)});  // reversed back

  // A line that crosses a side's extension nearer its start than the
  // rectangle enters the groove where it meets the boundary itself.
  CGeometry slant;
  AddPolyline(slant, {P(-5, -1), P(5, 11)});
  a = b = UnsetTrimPoint();
  FindRectEntryExit(slant, kGroove, a, b);
  EXPECT_NEAR(a.x, 0.0, 1e-9);
  EXPECT_NEAR(a.y, 5.0, 1e-9);
  EXPECT_NEAR(b.y, 6.0, 1e-9);

  // Through a corner: bottom and right both count, the point is the corner.
  C3dPoint out;
  EXPECT_EQ(FirstLineRectHit(C3dLine(P(12, -2), P(8, 2)), kGroove, out), 3);
  ExpectPoints({out}, {P(10, 0)});

  // Far away: nothing found, the points stay unset.
  CGeometry far;
  AddPolyline(far, {P(20, 20), P(30, 20)});
  a = b = UnsetTrimPoint();
  FindRectEntryExit(far, kGroove, a, b);
  EXPECT_TRUE(IsUnsetTrimPoint(a));
  EXPECT_TRUE(IsUnsetTrimPoint(b));
}

TEST(GrooveTrimTest, LocatePointsOnAProfile) {
  CGeometry g;
  AddPolyline(g, {P(0, 0), P(4, 0)});
  g.m_Spans.AddTail(new C3dArc(quadrel::kArcCCW, P(4, 0), P(4, 2), P(4, 4)));
  const struct {
    C3dPoint point;
    int span;
    double fraction;
  } cases[] = {{P(1, 0), 1, 0.25}, {P(0, 0), 1, 0.0}, {P(6, 2), 2, 0.5}, {P(4, 4), 2, 1.0}};
  for (const auto& c : cases) {
    int span = -1;
    double fraction = -1;
    ASSERT_EQ(LocateOnGeometry(g, c.point, span, fraction), 1);
    EXPECT_EQ(span, c.span);
    EXPECT_NEAR(fraction, c.fraction, 1e-9);
  }
  int span = 7;
  double fraction = 0.5;
  EXPECT_EQ(LocateOnGeometry(g, P(2, 1), span, fraction), 0);
  EXPECT_EQ(span, 7);
  EXPECT_EQ(fraction, 0.5);

  C3dLine line(P(0, 0), P(10, 0));
  EXPECT_EQ(IsKernelSpanEnd(line, P(0.004, 0)), 1);
  EXPECT_EQ(IsKernelSpanEnd(line, P(9.996, 0)), 1);
  EXPECT_EQ(IsKernelSpanEnd(line, P(0.006, 0)), 0);
}

}  // namespace
