// Clip polygons: area and centroid, the even-odd inside test with its
// border rule, distance and classification, chord spacing, convexity and
// hull, building from geometries and span lists, splitting and clipping
// span lists; and the direction of a run of spans.
#include "toolpath/ClipPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "GeometryTestSupport.h"
#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Geometry.h"
#include "toolpath/LinkList.h"

using namespace geomtest;

namespace {

// Adds the points in the order given, without repeating the first: the polygon supplies the edge
// from the last point back to the first.
CClipPolygon Polygon(std::initializer_list<C3dPoint> points) {
  CClipPolygon polygon;
  for (const C3dPoint& p : points) polygon.AddPoint(p);
  return polygon;
}

// Makes one span fewer than there are points and does not close the run, so a closed contour has
// to repeat its first point. The pointer prev stays good because the list's array lives until the
// call returns.
void AddLines(CLinkList& list, std::initializer_list<C3dPoint> points) {
  const C3dPoint* prev = nullptr;
  for (const C3dPoint& p : points) {
    if (prev) list.AddTail(CSpan(*prev, p));
    prev = &p;
  }
}

}  // namespace

TEST(ClipPolygonTest, AreaCentroidAndInsideOfASquare) {
  const CClipPolygon square = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  C3dPoint centroid;
  double area = 0;
  EXPECT_EQ(square.GetCentroid(centroid, area), CClipPolygon::kAreaOk);
  EXPECT_DOUBLE_EQ(area, 100.0);
  EXPECT_EQ(centroid, C3dPoint(5, 5, 0));
  const CClipPolygon clockwise = Polygon({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  clockwise.GetCentroid(centroid, area);
  // The sign of the area carries the orientation: positive anticlockwise, negative for the same
  // square walked clockwise.
  EXPECT_DOUBLE_EQ(area, -100.0);

  // The one-sided border rule gives a point on the vertical edge between two adjoining squares to
  // just one of them. Classify makes no such choice and reports the border on either side.
  struct Case {
    C3dPoint p;
    bool inside;
    int classified;
  } cases[] = {
      {{5, 5}, true, CClipPolygon::kInside},
      {{15, 5}, false, CClipPolygon::kOutside},
      {{0, 5}, true, CClipPolygon::kOnBorder},    // left border counts as inside
      {{10, 5}, false, CClipPolygon::kOnBorder},  // right border as outside
      {{5, 10}, false, CClipPolygon::kOnBorder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(square.IsInside(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(square.Classify(c.p), c.classified) << c.p.x << "," << c.p.y;
  }
  EXPECT_DOUBLE_EQ(square.DistanceToBoundary(C3dPoint(3, 5)), 3.0);
  double least = 0, most = 0;
  EXPECT_TRUE(square.GetEdgeDistanceRange(least, most, centroid));
  EXPECT_DOUBLE_EQ(least, 5.0);
  EXPECT_DOUBLE_EQ(most, 5.0);
  // The farthest corner lies 5 away along each axis, so the radius is √(25 + 25), about 7.07.
  EXPECT_NEAR(square.GetMaxRadius(centroid), std::sqrt(50.0), 1e-12);
}

TEST(ClipPolygonTest, DegenerateAndEmptyPolygons) {
  C3dPoint centroid;
  // Starts at 1 so that the check below proves the refusal writes 0 and does not just leave the
  // variable alone.
  double area = 1;
  EXPECT_EQ(Polygon({{0, 0}, {1, 1}}).GetCentroid(centroid, area), CClipPolygon::kTooFewPoints);
  EXPECT_EQ(area, 0.0);
  // Three points are enough to count as a polygon, but on one line they enclose nothing. The
  // centroid is then set to 1e32, so callers have to test the result before using it.
  EXPECT_EQ(Polygon({{0, 0}, {1, 1}, {2, 2}}).GetCentroid(centroid, area), CClipPolygon::kZeroArea);
  EXPECT_EQ(centroid, C3dPoint(1e32, 1e32, 0));
  const CClipPolygon empty;
  EXPECT_FALSE(empty.IsInside(C3dPoint(0, 0)));
  EXPECT_EQ(empty.DistanceToBoundary(C3dPoint(0, 0)), 1e32);
  EXPECT_EQ(empty.FindExtremeIndex(CClipPolygon::kTop), -1);
  EXPECT_FALSE(empty.IsConvex());
}

TEST(ClipPolygonTest, ChordStepFollowsTheArcTolerance) {
  const double saved = g_ArcTolerance;
  g_ArcTolerance = 0.001;
  // The step is half the chord whose height under the arc equals the tolerance, √(2rt − t²): for
  // radius 10 and tolerance 0.001 that is √0.019999, about 0.1414.
  EXPECT_DOUBLE_EQ(CClipPolygon::GetChordStep(10.0), std::sqrt(2 * 10 * 0.001 - 0.001 * 0.001));
  // Here 2rt − t² is 8e-7 − 1e-6, which is negative and has no root, so the step falls back to the
  // tolerance itself.
  EXPECT_DOUBLE_EQ(CClipPolygon::GetChordStep(0.0004), 0.001);
  // Two names for one variable, so saving and restoring either covers both.
  EXPECT_EQ(&g_ArcTolerance, &g_dArcTolerance);
  g_ArcTolerance = saved;
}

TEST(ClipPolygonTest, ConvexityAndHull) {
  // The L shape turns the other way at (10, 10), which is enough to make it not convex. The next
  // polygon repeats (10, 0), and that edge of no length must not count as a turn.
  EXPECT_FALSE(Polygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}).IsConvex());
  EXPECT_TRUE(Polygon({{0, 0}, {10, 0}, {10, 0}, {20, 5}, {10, 10}, {0, 10}}).IsConvex());
  const CClipPolygon sided = Polygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
  CArray<C3dPoint> hull;
  ASSERT_TRUE(sided.GetConvexHull(hull));
  bool hasMiddle = false;
  for (const C3dPoint& p : hull) hasMiddle = hasMiddle || p == C3dPoint(5, 0);
  EXPECT_TRUE(hasMiddle);  // the nearer point wins on equal angles
  EXPECT_EQ(hull.GetSize(), 5);
  EXPECT_FALSE(Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).HasPointInsideExtremeQuad());
}

TEST(ClipPolygonTest, BuiltFromGeometryAndSpanLists) {
  CGeometry g;
  // Half circle of radius 10 closed by its diameter: area close to 50π.
  g.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(-10, 0)));
  g.AddTail(new C3dLine(C3dPoint(-10, 0), C3dPoint(10, 0)));
  CClipPolygon fromGeometry;
  ASSERT_TRUE(fromGeometry.SetFromGeometry(g));
  EXPECT_GT(fromGeometry.GetCount(), 100);
  C3dPoint centroid;
  double area = 0;
  ASSERT_EQ(fromGeometry.GetCentroid(centroid, area), CClipPolygon::kAreaOk);
  // The polygon is made of chords, so its area only comes close to the half disc's 50π, about
  // 157.08. The centroid of a half disc lies 4r/(3π) from the diameter, about 4.24 for radius 10.
  EXPECT_NEAR(area, 50 * kPi, 0.05);
  EXPECT_NEAR(centroid.y, 40 / (3 * kPi), 0.01);

  CLinkList list;
  AddLines(list, {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  CClipPolygon fromList;
  ASSERT_TRUE(fromList.SetFromList(list));
  EXPECT_EQ(fromList.GetCount(), 3);  // the closing start is not repeated
  // The polygon keeps the address of the list, not a copy, so the list has to outlive any use made
  // of it through GetSpanList.
  EXPECT_EQ(fromList.GetSpanList(), &list);
  CLinkList empty;
  // An empty list is accepted and not refused: the call returns true and the three earlier points
  // are gone.
  EXPECT_TRUE(fromList.SetFromList(empty));
  EXPECT_EQ(fromList.GetCount(), 0);
}

TEST(ClipPolygonTest, ClippingAListKeepsTheInsideAndBridgesGaps) {
  CLinkList boundary;
  AddLines(boundary, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  CClipPolygon polygon;
  ASSERT_TRUE(polygon.SetFromList(boundary));

  // A line across the square is cut at both borders; only the middle stays.
  CLinkList cut;
  cut.AddTail(CSpan(C3dPoint(-5, 5, 0), C3dPoint(15, 5, 20)));
  ASSERT_TRUE(polygon.SplitAtIntersections(cut));
  // Splitting drops nothing: the pieces from x = −5 to 0, 0 to 10 and 10 to 15 are all still in
  // the list. Z rises by 1 per unit of x, so the first cut, at x = 0, lies at height 5.
  ASSERT_EQ(cut.GetCount(), 3);
  EXPECT_NEAR(cut.GetHeadNode()->pNext->pSpan->m_ptStart.z, 5.0, 1e-12);  // Z along the span
  EXPECT_TRUE(polygon.CrossesList(CSpan(C3dPoint(-5, 5), C3dPoint(5, 5))));
  EXPECT_FALSE(polygon.CrossesList(CSpan(C3dPoint(2, 2), C3dPoint(5, 5))));

  CLinkList two;
  CSpan first(C3dPoint(2, 2), C3dPoint(4, 2));
  // Marks the span before the gap, so that the check on the bridge shows which neighbour it takes
  // its ID from.
  first.m_nID = 7;
  two.AddTail(first);
  two.AddTail(CSpan(C3dPoint(6, 2), C3dPoint(8, 2)));
  ASSERT_TRUE(polygon.ClipList(two, C3dRect(C3dPoint(0, 0), C3dPoint(10, 10))));
  ASSERT_EQ(two.GetCount(), 3);
  const CSpan& bridge = *two.GetHeadNode()->pNext->pSpan;
  EXPECT_EQ(bridge.m_nID, 7);
  EXPECT_EQ(bridge.m_ptStart, C3dPoint(4, 2));
  EXPECT_EQ(bridge.m_ptEnd, C3dPoint(6, 2));

  CLinkList joined;
  joined.AddTail(CSpan(C3dPoint(2, 2), C3dPoint(4, 2)));
  // A gap of 1e-5 counts as joined, so no bridge is put in and the list stays at two spans, where
  // the gap of 2 above gained a third.
  joined.AddTail(CSpan(C3dPoint(4 + 1e-5, 2), C3dPoint(8, 2)));
  polygon.ClipList(joined, C3dRect(C3dPoint(0, 0), C3dPoint(10, 10)));
  EXPECT_EQ(joined.GetCount(), 2);
}

// A crossing found again on the piece cut at it lies a few units in the
// last place off the piece's start: it is that start, not a cut, and the
// split ends.
TEST(ClipPolygonTest, ACrossingFoundAgainOnItsPieceIsNoCut) {
  CLinkList boundary;
  AddLines(boundary, {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}});
  CClipPolygon polygon;
  ASSERT_TRUE(polygon.SetFromList(boundary));
  // The coordinates are written out in full because the case depends on their last bits; rounded
  // values might not bring the same crossing back.
  const C3dPoint end(10.766563112068857, 30.325626768198919);
  const struct {
    C3dPoint start;
    int pieces;
  } cases[] = {
      {C3dPoint(11.707262664643519, 30.0), 1},           // starts on the border
      {C3dPoint(19.507262664643513, 27.300000000000004), 2},  // crosses it
  };
  for (const auto& c : cases) {
    CLinkList list;
    list.AddTail(CSpan(c.start, end));
    polygon.SplitAtIntersections(list);
    ASSERT_EQ(list.GetCount(), c.pieces) << c.start.x;
    EXPECT_EQ(list.GetTailNode()->pSpan->m_ptEnd, end);
    // The last piece has to start on the top border, y = 30, in both cases: at the original start
    // when nothing is cut, and at the single cut when the line comes from y = 27.3.
    EXPECT_NEAR(list.GetTailNode()->pSpan->m_ptStart.y, 30.0, 1e-12);
  }
}

TEST(SpanRangeTest, DirectionClosureAndExtentOfARun) {
  const double saved = g_dGapTolerance;
  // 0.5 is exact in binary, so the run's end at (0, 0.5) lies exactly the tolerance from its
  // start, and the test can show that the limit itself still counts as closed.
  g_dGapTolerance = 0.5;
  CLinkList list;
  AddLines(list, {{0, 0}, {10, 0}, {10, 10}, {0, 0.5}});
  // Neither 0 nor 1, so a call that failed to write the flag would be noticed.
  int32_t closed = -1;
  C3dRect extent;
  EXPECT_EQ(GetSpanRangeDirection(list.GetHeadNode(), list.GetTailNode(), closed, extent), 2);
  EXPECT_EQ(closed, 1);  // exactly the gap tolerance apart
  EXPECT_EQ(extent.high, C3dPoint(10, 10, 0));
  list.Reverse();
  EXPECT_EQ(GetSpanRangeDirection(list.GetHeadNode(), list.GetTailNode(), closed, extent), 1);

  CLinkList single;
  AddLines(single, {{0, 0}, {10, 0}});
  // A single line has no direction, yet the closure flag and the extent are still filled in.
  EXPECT_EQ(GetSpanRangeDirection(single.GetHeadNode(), single.GetTailNode(), closed, extent), 0);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(extent.Width(), 10.0);

  CLinkList there_and_back;
  // Out and back over the same line is closed but encloses nothing, so closure alone does not give
  // a direction.
  AddLines(there_and_back, {{0, 0}, {10, 0}, {0, 0}});
  EXPECT_EQ(GetSpanRangeDirection(there_and_back.GetHeadNode(), there_and_back.GetTailNode(),
                                  closed, extent),
            0);
  EXPECT_EQ(closed, 1);

  // An open run still turns: the polygon closes itself.
  CLinkList open;
  AddLines(open, {{0, 0}, {10, 0}, {10, 10}});
  EXPECT_EQ(GetSpanRangeDirection(open.GetHeadNode(), open.GetTailNode(), closed, extent), 2);
  EXPECT_EQ(closed, 0);
  g_dGapTolerance = saved;
}

// Arcs turn a run as their chords do: the sense agrees with the flattened
// polygon's area, whichever of line or arc decides it.
TEST(SpanRangeTest, ArcsTurnTheRunAsTheirChordsDo) {
  const int cw = quadrel::kArcCW, ccw = quadrel::kArcCCW;
  struct Case {
    const char* name;
    std::vector<CSpan> spans;
    int expected;
  };
  // A full circle starts and ends at one point, so its ends alone would give no area and the sense
  // must come from the arc. The open quarter arc encloses the segment between itself and its
  // closing chord, about 7.13 in area.
  const Case cases[] = {
      {"full circle anticlockwise", {CSpan(ccw, C3dPoint(5, 0), C3dPoint(0, 0), C3dPoint(5, 0))}, 2},
      {"full circle clockwise", {CSpan(cw, C3dPoint(5, 0), C3dPoint(0, 0), C3dPoint(5, 0))}, 1},
      {"D shape", {CSpan(C3dPoint(0, -5), C3dPoint(0, 5)), CSpan(ccw, C3dPoint(0, 5), C3dPoint(0, 0), C3dPoint(0, -5))}, 2},
      {"D shape reversed", {CSpan(cw, C3dPoint(0, -5), C3dPoint(0, 0), C3dPoint(0, 5)), CSpan(C3dPoint(0, 5), C3dPoint(0, -5))}, 1},
      // The bulge outweighs the triangle the lines make the other way.
      {"bulge decides", {CSpan(C3dPoint(0, 0), C3dPoint(10, 0.1)), CSpan(C3dPoint(10, 0.1), C3dPoint(20, 0)),
                         CSpan(cw, C3dPoint(20, 0), C3dPoint(10, 0), C3dPoint(0, 0))}, 1},
      {"open arc closes itself", {CSpan(ccw, C3dPoint(5, 0), C3dPoint(0, 0), C3dPoint(0, 5))}, 2},
      // One chord: two points make no polygon.
      {"flat arc", {CSpan(ccw, C3dPoint(0, 0), C3dPoint(0, 1e6), C3dPoint(1e-4, 0))}, 0},
  };
  for (const Case& c : cases) {
    CLinkList list;
    for (const CSpan& span : c.spans) list.AddTail(span);
    int32_t closed = -1;
    C3dRect extent;
    EXPECT_EQ(GetSpanRangeDirection(list.GetHeadNode(), list.GetTailNode(), closed, extent), c.expected) << c.name;
    CClipPolygon chords;
    chords.SetFromSpans(list.GetHeadNode(), list.GetTailNode());
    C3dPoint centroid;
    double area = 0.0;
    // Turns the signed area into the codes of GetSpanRangeDirection: 0 for no usable area, 2 for
    // anticlockwise, 1 for clockwise. Both routes can then be held against the same expected
    // value.
    const int flattened = chords.GetCentroid(centroid, area) != CClipPolygon::kAreaOk ? 0 : area > 0.0 ? 2 : 1;
    EXPECT_EQ(flattened, c.expected) << c.name;
  }
}

TEST(ClipPolygonTest, FencePicksInsideOrientationAndUndo) {
  const CClipPolygon square = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const CClipPolygon triangle = Polygon({{0, 0}, {2, 0}, {0, 2}});
  struct Case {
    const CClipPolygon* polygon;
    C3dPoint p;
    bool inside;
  } cases[] = {
      {&square, {0.5, 0.5}, true},
      {&square, {0.5, 1.5}, false},
      {&square, {1.5, 0.5}, false},
      {&triangle, {0.2, 1.0}, true},  // its ray crosses only the closing edge
      {&triangle, {1.5, 1.5}, false},
  };
  // The closing edge matters for the triangle. From (0.2, 1) the ray to the left meets just that
  // edge, at x = 0, so a loop ending at the last point would call it outside. From (1.5, 1.5) it
  // meets the slanted edge and the closing one, an even count.
  for (const Case& c : cases) EXPECT_EQ(c.polygon->IsInside(c.p), c.inside) << c.p.x << "," << c.p.y;

  C3dPoint centroid;
  double area = 0;
  ASSERT_EQ(square.GetCentroid(centroid, area), CClipPolygon::kAreaOk);
  EXPECT_EQ(centroid, C3dPoint(0.5, 0.5, 0));
  EXPECT_EQ(area, 1.0);
  EXPECT_EQ(square.GetOrientation(), CClipPolygon::kAnticlockwise);
  EXPECT_EQ(Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).GetOrientation(), CClipPolygon::kClockwise);
  // kDegenerate covers both failures that GetCentroid tells apart: enough points but no area here,
  // and too few points in the next check.
  EXPECT_EQ(Polygon({{0, 0}, {1, 1}, {2, 2}}).GetOrientation(), CClipPolygon::kDegenerate);
  EXPECT_EQ(Polygon({{0, 0}, {1, 1}}).GetOrientation(), CClipPolygon::kDegenerate);

  // Undoing the last pick.
  CClipPolygon fence = Polygon({{0, 0}, {1, 0}, {5, 5}});
  fence.RemoveLast();
  EXPECT_EQ(fence.GetCount(), 2);
  EXPECT_EQ(fence.GetPoint(1), C3dPoint(1, 0, 0));
  fence.RemoveLast();
  fence.RemoveLast();
  fence.RemoveLast();  // nothing left to drop
  EXPECT_EQ(fence.GetCount(), 0);
}

TEST(ClipPolygonTest, FenceDrawing) {
  CRecordingDC dc(1000, 1000, 96);
  C3dView view;
  view.m_pDC = &dc;
  // Viewport, world window and clip rectangle coincide, so the expected device points below are
  // the world coordinates themselves and nothing is cut off.
  view.SetViewport(0, 0, 1000, 1000);
  view.SetWorldWindow(0, 0, 1000, 1000);
  view.SetClipRect(0, 0, 1000, 1000);
  // Reads back the lines recorded since the last Clear and checks the pen of each on the way. GDI
  // draws dashes only with pens at most one pixel wide, and width 0 gives one pixel at any scale.
  auto segments = [&] {
    std::vector<std::pair<POINT, POINT>> out;
    for (const auto& r : dc.Lines()) {
      EXPECT_EQ(r.pen.lopnStyle, PS_DASH);
      EXPECT_EQ(r.pen.lopnWidth, 0);
      EXPECT_EQ(r.pen.lopnColor, RGB(255, 0, 0));
      out.emplace_back(r.from, r.to);
    }
    return out;
  };
  using Segments = std::vector<std::pair<POINT, POINT>>;

  // Two picks closed: their edge and the rectangle they span.
  CClipPolygon two = Polygon({{10, 10}, {50, 30}});
  two.Draw(&view, RGB(255, 0, 0), TRUE);
  const Segments rectangle = {{{10, 10}, {50, 30}}, {{50, 30}, {50, 10}}, {{50, 10}, {10, 10}},
                              {{10, 10}, {10, 30}}, {{10, 30}, {50, 30}}};
  EXPECT_EQ(segments(), rectangle);
  // Draw has to leave the device context in its default mixing mode, or whatever is drawn next
  // would be combined with the picture differently.
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);

  dc.Clear();
  CClipPolygon three = Polygon({{10, 10}, {50, 10}, {50, 40}});
  three.Draw(&view, RGB(255, 0, 0), FALSE);
  EXPECT_EQ(segments(), (Segments{{{10, 10}, {50, 10}}, {{50, 10}, {50, 40}}}));
  dc.Clear();
  three.Draw(&view, RGB(255, 0, 0), TRUE);
  // The closing edge is drawn after the others, so it is the last record. With FALSE, as above,
  // the same three points give just two segments.
  EXPECT_EQ(segments().back(), (std::pair<POINT, POINT>{{50, 40}, {10, 10}}));
  dc.Clear();
  three.DrawLastEdge(&view, RGB(255, 0, 0));
  EXPECT_EQ(segments(), (Segments{{{50, 10}, {50, 40}}}));
  dc.Clear();
  // One point has no edge, so the call must leave no record of any kind, which is why Records is
  // checked here and not just the lines.
  Polygon({{10, 10}}).DrawLastEdge(&view, RGB(255, 0, 0));
  EXPECT_TRUE(dc.Records().empty());
}
