// Machining geometry: spans stored relative to the datum, copies, the
// archive record (packed words, visibility on loading, damaged span lists),
// the geometric queries, shape recognition of circles and turned rectangles,
// chaining and the lathe profile preparations.
#include "toolpath/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Exceptions.h"
#include "GeometryTestSupport.h"
#include "toolpath/Affine.h"
#include "toolpath/LinkList.h"
#include "toolpath/Span.h"

using namespace geomtest;

namespace {

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGeometryClasses(); }
};

// Five points give four lines of length 10, the repeated first point closing the shape. The datum
// stays at zero, so returning by value loses nothing even if the copy constructor runs, which does
// not carry the datum over.
CGeometry Square(bool anticlockwise) {
  CGeometry g;
  if (anticlockwise) AddPolyline(g, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  else AddPolyline(g, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
  return g;
}

}  // namespace

TEST_F(GeometryTest, SpansAreStoredRelativeToTheDatum) {
  CGeometry g;
  // Set before the spans are added, because adding subtracts the datum. The line's end (15, 20, 5)
  // is stored as (5, 0, 0), and the point (12, 22, 7) as (2, 2, 7).
  g.m_ptDatum = C3dPoint(10, 20, 5);
  g.AddTail(new C3dLine(C3dPoint(10, 20, 5), C3dPoint(15, 20, 5)));
  g.AddHead(new C3dPoint(12, 22, 7));
  const auto* point = static_cast<const C3dPoint*>(g.GetHead());
  const auto* line = static_cast<const C3dLine*>(g.GetTail());
  EXPECT_EQ(*point, C3dPoint(2, 2, 7));  // a point keeps its Z
  EXPECT_EQ(line->start, C3dPoint(0, 0, 0));
  EXPECT_EQ(line->end, C3dPoint(5, 0, 0));

  CSpan pointSpan(C3dPoint(1, 1, 0));
  // A span that is a mere point is refused with null and the list keeps its two entries.
  EXPECT_EQ(g.AddCSpan(pointSpan), nullptr);
  EXPECT_EQ(g.GetCount(), 2);
  CSpan arc(quadrel::kArcCW, C3dPoint(20, 20, 5), C3dPoint(25, 20, 5), C3dPoint(30, 20, 5));
  ASSERT_NE(g.AddCSpan(arc), nullptr);
  const auto* stored = static_cast<const C3dArc*>(g.GetTail());
  EXPECT_EQ(stored->dir, quadrel::kArcCW);
  EXPECT_EQ(stored->centre, C3dPoint(15, 0, 0));
  // Positions count from 1, so with three spans 3 is the tail, and both 0 and 4 give null.
  EXPECT_EQ(g.GetPositionAt(3), g.GetTailPosition());
  EXPECT_EQ(g.GetPositionAt(4), nullptr);
  EXPECT_EQ(g.GetPositionAt(0), nullptr);
}

TEST_F(GeometryTest, CopiesKeepStoredSpansAndTheirOwnVisibility) {
  CGeometry source;
  source.m_ptDatum = C3dPoint(3, 4, 0);
  source.m_strName = "P1";
  source.m_nType = CGeometry::kProfile;
  source.m_nGroup = 7;
  source.m_nFixtureOffset = 2;
  source.SetVisible(false);
  AddPolyline(source, {{3, 4}, {13, 4}});

  CGeometry target;  // visible
  // Two spans in the target beforehand, so the count of 1 after the assignment shows that they
  // were replaced and not added to.
  AddPolyline(target, {{0, 0}, {1, 1}, {2, 2}});
  target = source;
  // Assignment leaves the target's visibility alone, while the copy constructor below takes over
  // the hidden state of the source.
  EXPECT_TRUE(target.IsVisible());
  EXPECT_EQ(target.m_ptDatum, source.m_ptDatum);
  EXPECT_EQ(target.m_strName, "P1");
  EXPECT_EQ(target.m_nType, CGeometry::kProfile);
  EXPECT_EQ(target.m_nGroup, 7);
  EXPECT_EQ(target.m_nFixtureOffset, 2);
  ASSERT_EQ(target.GetCount(), 1);
  EXPECT_EQ(static_cast<const C3dLine*>(target.GetHead())->end, C3dPoint(10, 0, 0));

  const CGeometry copy(source);  // the copy constructor drops the datum
  EXPECT_EQ(copy.m_ptDatum, C3dPoint(0, 0, 0));
  EXPECT_FALSE(copy.IsVisible());
  // The stored coordinates are copied without adding the lost datum back. The line that was given
  // as ending at (13, 4) ends at (10, 0) in the copy, relative to a datum of zero.
  EXPECT_EQ(static_cast<const C3dLine*>(copy.GetHead())->end, C3dPoint(10, 0, 0));
  std::unique_ptr<CGeometry> clone(source.Clone());
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone->GetCount(), 1);
}

TEST_F(GeometryTest, ArchiveRecordPacksTypeOffsetGroupAndFlags) {
  CGeometry g;
  g.m_strName = "A";
  g.m_dWorkSurface = 1.5;
  g.m_dDepth = 2.0;
  g.m_nType = CGeometry::kProfile;
  g.m_nFixtureOffset = 0x12345;  // only the low 16 bits fit
  g.m_nGroup = 3;
  g.m_nFlags = 0x0A;             // hidden, with other bits carried along
  g.m_ptDatum = C3dPoint(1, 2, 3);
  AddPolyline(g, {{1, 2, 3}, {11, 2, 3}});
  const std::vector<BYTE> bytes = Store(g);
  ASSERT_GE(bytes.size(), 26u);
  const std::vector<BYTE> head(bytes.begin(), bytes.begin() + 2);
  EXPECT_EQ(head, (std::vector<BYTE>{0x01, 'A'}));
  // The name takes a length byte and one letter, the surface and depth 8 bytes each, so the packed
  // words start at 2 + 16 = 18. Low bytes come first: 0x2345 << 16 | 4 is 0x23450004, stored as 04
  // 00 45 23.
  const std::vector<BYTE> words(bytes.begin() + 18, bytes.begin() + 26);
  EXPECT_EQ(words, (std::vector<BYTE>{0x04, 0x00, 0x45, 0x23,     // type | offset << 16
                                      0x03, 0x00, 0x0A, 0x00}));  // group | flags << 16

  CGeometry back;
  Load(back, bytes);
  EXPECT_EQ(back.m_strName, "A");
  EXPECT_EQ(back.m_dWorkSurface, 1.5);
  EXPECT_EQ(back.m_dDepth, 2.0);
  EXPECT_EQ(back.m_nType, CGeometry::kProfile);
  EXPECT_EQ(back.m_nFixtureOffset, 0x2345);
  EXPECT_EQ(back.m_nGroup, 3);
  // Loading sets the lowest bit and keeps the others, so 0x0A becomes 0x0B.
  EXPECT_EQ(back.m_nFlags, 0x0B);  // every loaded geometry is visible
  EXPECT_EQ(back.m_ptDatum, C3dPoint(1, 2, 3));
  ASSERT_EQ(back.GetCount(), 1);
  // The spans are stored relative to the datum and must not be shifted a second time on loading.
  EXPECT_EQ(static_cast<const C3dLine*>(back.GetHead())->end, C3dPoint(10, 0, 0));
}

TEST_F(GeometryTest, DamagedSpanListsAreRefusedWithoutDoubleOwnership) {
  CGeometry g;
  AddPolyline(g, {{0, 0}, {1, 0}});
  std::vector<BYTE> bytes = Store(g);
  // Empty name (1 byte), surface and depth (16), two words (8), datum (24),
  // then the span count and the first span's new-class tag.
  constexpr size_t kCountAt = 49;
  // These checks pin the layout before it is patched. If the record changes, the test stops here
  // and does not alter bytes that mean something else.
  ASSERT_GT(bytes.size(), kCountAt + 4);
  ASSERT_EQ(bytes[kCountAt], 0x01);
  ASSERT_EQ(bytes[kCountAt + 2], 0xFF);
  // Count 2, the second element a reference back to the first span (the
  // class took number 1, the span number 2).
  bytes[kCountAt] = 0x02;
  bytes.push_back(0x02);
  bytes.push_back(0x00);
  CGeometry back;
  try {
    // Caught by hand because the cause matters too: the refusal must come from the bad reference
    // and not, for instance, from running out of data.
    Load(back, bytes);
    FAIL() << "a span named twice was accepted";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
  // A refused record leaves the geometry as it was.
  EXPECT_EQ(back.GetCount(), 0);

  // A truncated record throws and leaves nothing half-owned.
  std::vector<BYTE> cut = Store(g);
  cut.resize(cut.size() - 5);
  CGeometry partial;
  EXPECT_THROW(Load(partial, cut), CArchiveException);
}

TEST_F(GeometryTest, EmptyGeometryQueries) {
  CGeometry g;
  int which = -1;
  // An odd starting value shows that a geometry without orientation leaves the closed result
  // unwritten.
  int closed = 7;
  EXPECT_FALSE(g.IsClosed());
  EXPECT_EQ(g.GetLength(), 0.0);
  // An empty geometry answers with a point far outside ordinary coordinates, which callers have to
  // expect in place of a real start.
  EXPECT_EQ(g.GetStartPoint(), C3dPoint(1e32, 1e32, 0));
  EXPECT_EQ(g.FindNearestEnd(C3dPoint(0, 0), which), nullptr);
  EXPECT_EQ(g.GetOrientation(closed), 0);
  EXPECT_EQ(closed, 7);
  EXPECT_EQ(g.Reverse(), 1);
  EXPECT_TRUE(g.IsEmpty());
}

TEST_F(GeometryTest, OrientationClosureAndExtent) {
  CGeometry ccw = Square(true);
  CGeometry cw = Square(false);
  int closed = 0;
  // The codes are 2 for anticlockwise and 1 for clockwise; 0 means no orientation, as for the
  // empty geometry above and the pattern below.
  EXPECT_EQ(ccw.GetOrientation(closed), 2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(cw.GetOrientation(closed), 1);
  EXPECT_TRUE(ccw.IsClosed());
  EXPECT_FALSE(ccw.IsClosedSmoothly());  // a square has a corner at its start
  EXPECT_DOUBLE_EQ(ccw.GetLength(), 40.0);

  ccw.m_dWorkSurface = 5;
  ccw.m_dDepth = 2;
  const C3dRect box = ccw.GetExtent();
  // The box runs from the work surface down by the depth: top at 5, bottom at 5 - 2 = 3, whatever
  // Z the spans have.
  EXPECT_EQ(box.low, C3dPoint(0, 0, 3));
  EXPECT_EQ(box.high, C3dPoint(10, 10, 5));

  ccw.m_nType = CGeometry::kPattern;
  EXPECT_EQ(ccw.GetOrientation(closed), 0);
  EXPECT_EQ(ccw.GetTypeName(), "Pattern");
  ccw.m_nType = CGeometry::kGrid;
  EXPECT_EQ(ccw.GetTypeName(), "Unknown type");
}

TEST_F(GeometryTest, EndPointsNearestSpansAndLinks) {
  CGeometry g;
  AddPolyline(g, {{0, 0}, {10, 0}, {10, 10}});
  int which = -1;
  // The end (10, 10) is about 1.005 away and (10, 0) about 9, so the last span is found, with 1
  // standing for its end and not its start.
  POSITION pos = g.FindNearestEnd(C3dPoint(10.1, 9), which);
  EXPECT_EQ(pos, g.GetTailPosition());
  EXPECT_EQ(which, 1);
  int atStart = 0, atEnd = 0;
  // The counts include the span's own ends. Nothing else meets the start at (0, 0), so it counts
  // 1; the next span joins at (10, 0), which makes 2. One free end is enough for the answer to be
  // no.
  EXPECT_FALSE(g.IsSpanLinked(*g.GetHead(), atStart, atEnd));
  EXPECT_EQ(atStart, 1);
  EXPECT_EQ(atEnd, 2);
  EXPECT_EQ(g.CountEndPointsAt(C3dPoint(10, 0)), 2);

  CGeometry pattern;
  pattern.m_nType = CGeometry::kPattern;
  pattern.AddTail(new C3dPoint(0, 0));
  pattern.AddTail(new C3dPoint(5, 5));
  pattern.AddTail(new C3dPoint(5, 5));
  // The points with index 1 and 2 coincide, and the first of them wins. A geometry that is not a
  // pattern gives -1.
  EXPECT_EQ(pattern.FindNearestPatternPoint(C3dPoint(5, 5)), 1);
  EXPECT_EQ(g.FindNearestPatternPoint(C3dPoint(5, 5)), -1);
  // The line passes through the pattern's points, yet a pattern has nothing to cross.
  EXPECT_FALSE(pattern.IntersectsLine(C3dLine(C3dPoint(-1, -1), C3dPoint(9, 9))));
}

TEST_F(GeometryTest, LineCrossingCountsOnlyPointsAwayFromItsEnds) {
  CGeometry g = Square(true);
  // The crossing at (5, 0) lies 5 away from either end of the line, so it counts.
  EXPECT_TRUE(g.IntersectsLine(C3dLine(C3dPoint(5, -5), C3dPoint(5, 5))));
  // Touching the square only at the line's own end is no crossing.
  EXPECT_FALSE(g.IntersectsLine(C3dLine(C3dPoint(5, -5), C3dPoint(5, 0))));
  EXPECT_FALSE(g.IntersectsLine(C3dLine(C3dPoint(20, 0), C3dPoint(30, 5))));
}

// The sides a and b and the angle c, in degrees, are what the recognition should return after the
// turn.
struct RectangleCase {
  const char* name;
  double turn;  // degrees
  double a, b, c;
};

class RectangleShapeTest : public ::testing::TestWithParam<RectangleCase> {};

// Turned by 120 degrees, the corner that was (0, 20) becomes the lowest, at about (-17.3, -10).
// From there the short side leaves at 30 degrees and the long one at 120, so a is 20, b is 40 and
// c is 30 degrees.
TEST_P(RectangleShapeTest, SidesAndAngleAtTheLowestCorner) {
  const RectangleCase& k = GetParam();
  CGeometry g;
  const double turn = k.turn * kPi / 180.0;
  AddPolyline(g, Turned({{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}}, turn));
  C3dPoint centre;
  double a = -1, b = -1, c = -1;
  ASSERT_EQ(g.RecogniseShape(centre, a, b, c), CGeometry::kShapeRectangle);
  EXPECT_NEAR(a, k.a, 1e-9);
  EXPECT_NEAR(b, k.b, 1e-9);
  EXPECT_NEAR(c, k.c * kPi / 180.0, 1e-9);
  C3dPoint mid(20, 10, 0);
  // Turned about the same point as the outline, so the expected centre follows the shape.
  mid.Rotate(turn, C3dPoint(0, 0, 0));
  EXPECT_NEAR(centre.x, mid.x, 1e-9);
  EXPECT_NEAR(centre.y, mid.y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Turns, RectangleShapeTest,
                         ::testing::Values(RectangleCase{"AxisParallel", 0, 40, 20, 0},
                                           RectangleCase{"Turned30", 30, 40, 20, 30},
                                           RectangleCase{"Turned120", 120, 20, 40, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, CircleAndSpoiledShapes) {
  CGeometry circle;
  circle.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(15, 5), C3dPoint(10, 5), C3dPoint(5, 5)));
  circle.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(5, 5), C3dPoint(10, 5), C3dPoint(15, 5)));
  C3dPoint centre;
  double a = 0, b = 0, c = 0;
  EXPECT_EQ(circle.RecogniseShape(centre, a, b, c), CGeometry::kShapeCircle);
  EXPECT_EQ(centre, C3dPoint(10, 5));
  EXPECT_DOUBLE_EQ(a, 5.0);

  CGeometry mixed;
  mixed.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(15, 5), C3dPoint(10, 5), C3dPoint(5, 5)));
  // Centre and radius still agree, but the opposite sense leads this arc back over the same upper
  // half, so the pair does not make a full circle.
  mixed.AddTail(new C3dArc(quadrel::kArcCW, C3dPoint(5, 5), C3dPoint(10, 5), C3dPoint(15, 5)));
  EXPECT_EQ(mixed.RecogniseShape(centre, a, b, c), CGeometry::kShapeOther);

  CGeometry five;
  AddPolyline(five, {{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}, {0, 0}});
  EXPECT_EQ(five.RecogniseShape(centre, a, b, c), CGeometry::kShapeOther);

  CGeometry open;
  // Four sides with square corners, but the last stops at (0, 1), one short of the start.
  AddPolyline(open, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}});
  EXPECT_EQ(open.IsRectangle(), CGeometry::kShapeOther);

  CGeometry profile = Square(true);
  profile.m_nType = CGeometry::kProfile;
  a = 9;
  EXPECT_EQ(profile.RecogniseShape(centre, a, b, c), CGeometry::kShapeNone);
  EXPECT_EQ(a, 9);  // untouched for anything but a contour
}

TEST_F(GeometryTest, ChainingOrdersAndTurnsSpans) {
  CGeometry g;
  // Out of order and partly reversed: (0,0)-(5,0), (10,5)-(5,0), (10,5)-(10,10).
  AddPolyline(g, {{10, 5}, {10, 10}});
  g.AddTail(new C3dLine(C3dPoint(10, 5), C3dPoint(5, 0)));
  g.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(5, 0)));
  // Two ends are free, (10, 10) and (0, 0). The chain starts at the first, so the first and the
  // last added line are reversed and the middle one already runs the right way.
  g.ChainFromFreeEnd();
  ASSERT_EQ(g.GetCount(), 3);
  POSITION pos = g.GetHeadPosition();
  C3dPoint expect[] = {{10, 10}, {10, 5}, {5, 0}, {0, 0}};
  for (int i = 0; i < 3; ++i) {
    const C3dBase* span = g.GetNext(pos);
    EXPECT_EQ(span->GetStartPoint(), expect[i]) << i;
    EXPECT_EQ(span->GetEndPoint(), expect[i + 1]) << i;
  }
}

TEST_F(GeometryTest, LatheProfileBelowTheAxisIsMirroredAndKeepsItsSense) {
  CGeometry g;
  g.m_nType = CGeometry::kProfile;
  // Clockwise below the axis: mirrored into the upper half it stays clockwise.
  AddPolyline(g, {{0, -2}, {0, -10}, {20, -10}, {20, -2}, {0, -2}});
  int closed = 0;
  const int before = g.GetOrientation(closed);
  // A plain mirror image would run the other way round, so the order has to be reversed as well
  // for the sense to stay. The second call finds the profile above the axis and reports 0.
  EXPECT_EQ(g.MirrorIntoUpperHalf(), CGeometry::kMirrored);
  EXPECT_GT(g.GetExtent().low.y, 0.0);
  EXPECT_EQ(g.GetOrientation(closed), before);
  EXPECT_EQ(g.MirrorIntoUpperHalf(), 0);

  const int reversed = g.MakeAnticlockwise();
  EXPECT_EQ(g.GetOrientation(closed), 2);
  EXPECT_EQ(g.MakeAnticlockwise(), 0);
  // A reversal is reported only if the profile was not anticlockwise already, so the expected
  // value depends on the sense found at the start.
  EXPECT_EQ(reversed, before == 2 ? 0 : CGeometry::kReversed);

  // The start moves to a span at the lowest left corner.
  EXPECT_EQ(g.MoveStartToLeftEnd(), CGeometry::kStartMoved);
  // Both sides that meet at (0, 2) have a box with that low corner, so the check accepts either of
  // them as the first span.
  const C3dRect box = g.GetHead()->BoxSpan();
  EXPECT_EQ(box.low.x, 0.0);
  EXPECT_EQ(box.low.y, 2.0);
  EXPECT_TRUE(g.IsClosed());
}

TEST_F(GeometryTest, SplitAtAxisKeepsOneHalfAsAChain) {
  CGeometry g;
  g.m_strName = "R";
  AddPolyline(g, {{0, -5}, {10, -5}, {10, 5}, {0, 5}, {0, -5}});
  ASSERT_TRUE(g.SplitAtAxis(true));
  EXPECT_EQ(g.m_strName, "R{UpperHalf}");
  const C3dRect box = g.GetExtent();
  EXPECT_NEAR(box.low.y, 0.0, 1e-12);
  EXPECT_NEAR(box.high.y, 5.0, 1e-12);
  // The cut along the axis is not filled with a line. That is why the length is 20 and the half is
  // open.
  EXPECT_NEAR(g.GetLength(), 20.0, 1e-9);  // 5 up, 10 across, 5 down
  EXPECT_FALSE(g.IsClosed());
  for (POSITION pos = g.GetHeadPosition(); pos;) {
    const C3dBase* span = g.GetNext(pos);
    // GetNext has already moved on, so pos is the following span here and null after the last one,
    // which has no neighbour to meet.
    if (pos) {
      EXPECT_LE(span->GetEndPoint().Distance(g.GetAt(pos)->GetStartPoint()), 1e-9);
    }
  }
  CGeometry above;
  AddPolyline(above, {{0, 1}, {1, 2}});
  // Nothing lies across the axis, so nothing is split and the name gets no suffix.
  EXPECT_FALSE(above.SplitAtAxis(false));
  EXPECT_EQ(above.m_strName, "");
}

TEST_F(GeometryTest, MovingActsOnStoredCoordinatesAndSmoothClosure) {
  CGeometry g;
  g.m_ptDatum = C3dPoint(100, 0, 0);
  g.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(110, 0), C3dPoint(100, 0), C3dPoint(90, 0)));
  g.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(90, 0), C3dPoint(100, 0), C3dPoint(110, 0)));
  // Two half circles about one centre meet with the same direction at the start, unlike the
  // out-and-back lines at the end of this test, which close but turn right round.
  EXPECT_TRUE(g.IsClosedSmoothly());
  g.Translate(C3dPoint(1, 2, 0));
  // The datum of 100 plays no part: the stored start (10, 0) moves to (11, 2), and the quarter
  // turn about the moved centre (1, 2) then takes it to (1, 12).
  EXPECT_EQ(g.GetStartPoint(), C3dPoint(11, 2, 0));
  g.Rotate(kPi / 2, C3dPoint(1, 2, 0));
  EXPECT_NEAR(g.GetStartPoint().x, 1.0, 1e-12);
  EXPECT_NEAR(g.GetStartPoint().y, 12.0, 1e-12);
  CAffine mirror(C3dPoint(0, 0, 0), 1);  // x negated: arcs change their sense
  g.Transform(mirror);
  EXPECT_EQ(static_cast<const C3dArc*>(g.GetHead())->dir, quadrel::kArcCW);
  EXPECT_NEAR(g.GetStartPoint().x, -1.0, 1e-12);

  CGeometry corner;
  AddPolyline(corner, {{0, 0}, {10, 0}, {0, 0}});
  EXPECT_TRUE(corner.IsClosed());
  EXPECT_FALSE(corner.IsClosedSmoothly());
}
