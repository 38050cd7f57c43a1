#include <gtest/gtest.h>

#include <cmath>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dNote.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Affine.h"
#include "wedm/geometry/Span.h"

namespace wedm {

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectPoint(const C3dPoint& p, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

CSpan Line(double x1, double y1, double x2, double y2) { return CSpan(C3dPoint(x1, y1, 0), C3dPoint(x2, y2, 0)); }

CSpan WithKind(CSpan s, uint16_t kind) {
  s.m_nType = kind;
  return s;
}

}  // namespace

TEST(WedmSpan, DefaultSpanIsTheUnsetPointAndOtherKindsPointAtIt) {
  const CSpan s;
  EXPECT_EQ(s.m_nType, 0);
  EXPECT_EQ(s.m_ptStart.x, 1e32);
  EXPECT_EQ(s.m_ptEnd.y, 1e32);
  EXPECT_EQ(s.m_nSynch1, -1);
  EXPECT_EQ(s.m_nStop, -1);
  const C3dPoint p = WithKind(Line(0, 0, 1, 0), 0xA1).PointAt(0.5);
  EXPECT_EQ(p.x, 1e32);
}

// Lines are 1, 0x21 and 0x41 exactly; 0xA1 and 0xC1 are none of the kinds.
TEST(WedmSpan, KindWordDecidesWhatIsALine) {
  struct Case {
    uint16_t kind;
    bool line;
  } cases[] = {{1, true}, {0x21, true}, {0x41, true}, {0xA1, false}, {0xC1, false}, {0x61, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const CSpan s = WithKind(Line(0, 0, 10, 0), c.kind);
    EXPECT_EQ(s.IsLine(), c.line);
    EXPECT_EQ(s.IsPointOnSpan(C3dPoint(5, 0, 0)), c.line ? 1 : 0);
    EXPECT_DOUBLE_EQ(s.GetLength(), c.line ? 10.0 : 0.0);
    // Only kind 1 has a signed distance.
    EXPECT_EQ(s.GetSignedDistance(C3dPoint(5, -2, 0)) == 1e32, c.kind != 1);
  }
  // The intersections take every odd kind word as a line.
  const CSpan flagged = WithKind(Line(0, -5, 0, 5), 0xA1);
  const CSpan across = Line(-5, 0, 5, 0);
  C3dPoint p1, p2;
  EXPECT_EQ(CSpan::IntersectCarriers(&flagged, &across, p1, p2), 1);
  ExpectPoint(p1, 0, 0);
  // ... but no point lies on a flagged span.
  C3dPoint p;
  EXPECT_EQ(CSpan::Intersect(&flagged, &across, p), 0);
}

TEST(WedmSpan, LineEquationHasItsNormalToTheRight) {
  const CSpan east = Line(0, 0, 10, 0);
  EXPECT_EQ(east.m_dA, 0.0);
  EXPECT_EQ(east.m_dB, -1.0);
  EXPECT_EQ(east.GetSide(C3dPoint(3, -1, 0)), 1);
  EXPECT_EQ(east.GetSide(C3dPoint(3, 1, 0)), -1);
  EXPECT_EQ(east.GetSide(C3dPoint(3, 1e-6, 0)), 0);
  // Non-lines answer "right".
  const CSpan arc(2, C3dPoint(1, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 1, 0));
  EXPECT_EQ(arc.GetSide(C3dPoint(100, 100, 0)), 1);
}

TEST(WedmSpan, FullCircleSweepsAFullTurn) {
  const CSpan ccw(2, 5.0, C3dPoint(1, 1, 0));
  const CSpan cw(1, 5.0, C3dPoint(1, 1, 0));
  EXPECT_NEAR(ccw.GetSweepAngle(), 2 * kPi, 1e-12);
  EXPECT_NEAR(cw.GetSweepAngle(), -2 * kPi, 1e-12);
  EXPECT_NEAR(ccw.GetLength(), 10 * kPi, 1e-9);
  for (double a = 0; a < 2 * kPi; a += 0.7) {
    EXPECT_EQ(cw.IsPointOnSpan(C3dPoint(1 + 5 * std::cos(a), 1 + 5 * std::sin(a), 0)), 1);
  }
}

// An arc end lies on it within 2e-5 rad; a Bézier never contains a point.
TEST(WedmSpan, OnSpanSlackForArcsNoneForBeziers) {
  const double r = 1.0;
  const CSpan quarter(2, C3dPoint(r, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, r, 0));
  const double past = kPi / 2 + 1.5e-5, beyond = kPi / 2 + 3e-5;
  EXPECT_EQ(quarter.IsPointOnSpan(C3dPoint(r * std::cos(past), r * std::sin(past), 0)), 1);
  EXPECT_EQ(quarter.IsPointOnSpan(C3dPoint(r * std::cos(beyond), r * std::sin(beyond), 0)), 0);
  // The clockwise arc over the +X axis: the interval wraps through 0.
  const CSpan wrap(1, C3dPoint(0, 1, 0), C3dPoint(0, 0, 0), C3dPoint(0, -1, 0));
  EXPECT_EQ(wrap.IsPointOnSpan(C3dPoint(1, 0, 0)), 1);
  EXPECT_EQ(wrap.IsPointOnSpan(C3dPoint(-1, 0, 0)), 0);
  const CSpan bez(C3dPoint(0, 0, 0), C3dPoint(1, 1, 0), C3dPoint(2, 1, 0), C3dPoint(3, 0, 0));
  EXPECT_EQ(bez.IsPointOnSpan(bez.m_ptStart), 0);
}

TEST(WedmSpan, TangencyUsesTheTangentTolerance) {
  const double saved = wedm::g_dTangentTolerance;
  const CSpan circle(2, 2.0, C3dPoint(0, 0, 0));
  const CSpan near = Line(-5, 2.00005, 5, 2.00005);
  EXPECT_EQ(CSpan::IsTangentTo(near, circle), 0);
  wedm::g_dTangentTolerance = 1e-4;
  EXPECT_EQ(CSpan::IsTangentTo(near, circle), 1);
  // Concentric arcs: tangent when one continues the other.
  const CSpan a(2, C3dPoint(2, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 2, 0));
  const CSpan b(2, C3dPoint(0, 2, 0), C3dPoint(0, 0, 0), C3dPoint(-2, 0, 0));
  EXPECT_EQ(CSpan::IsTangentTo(a, b), 1);
  EXPECT_EQ(CSpan::IsTangentTo(b, a), 0);
  wedm::g_dTangentTolerance = saved;
}

TEST(WedmSpan, Intersections) {
  C3dPoint p1, p2, p;
  // Lines closer than 1e-5 in determinant do not meet.
  const CSpan l1 = Line(0, 0, 10, 0);
  const CSpan l2 = Line(0, 1, 10, 1.00001);
  EXPECT_EQ(CSpan::IntersectLines(l1, l2, p), 0);
  // Touching circles: one point, reported twice.
  const CSpan c1(2, 1.0, C3dPoint(0, 0, 0));
  const CSpan c2(2, 1.0, C3dPoint(2, 0, 0));
  EXPECT_EQ(CSpan::IntersectCircles(c1, c2, p1, p2), 1);
  ExpectPoint(p1, 1, 0);
  ExpectPoint(p2, 1, 0);
  // A shared end comes first, before any computing.
  const CSpan a = Line(0, 0, 5, 5);
  const CSpan b = Line(5, 5, 10, 0);
  EXPECT_EQ(CSpan::Intersect(&a, &b, p), 1);
  ExpectPoint(p, 5, 5);
  // A crossing inside both spans; one of the two circle points only.
  const CSpan chord = Line(-2, 0.5, 2, 0.5);
  const CSpan upper(2, C3dPoint(1, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-1, 0, 0));
  EXPECT_EQ(CSpan::IntersectCarriers(&chord, &upper, p1, p2), 2);
  EXPECT_EQ(CSpan::Intersect(&chord, &upper, p), 1);
  EXPECT_NEAR(p.y, 0.5, 1e-12);
  EXPECT_EQ(CSpan::Intersect(&chord, nullptr, p), 0);
}

// The offset's answer table: 0 valid, non-zero not.
TEST(WedmSpan, OffsetAnswers) {
  const CSpan arc(2, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  const CSpan bez(C3dPoint(0, 0, 0), C3dPoint(1, 1, 0), C3dPoint(2, 1, 0), C3dPoint(3, 0, 0));
  struct Case {
    const char* name;
    CSpan span;
    double d;
    int answer;
  } cases[] = {
      {"line by 0", Line(0, 0, 1, 0), 0.0, 0},
      {"point by 0", CSpan(C3dPoint(1, 1, 0)), 0.0, 1},
      {"point", CSpan(C3dPoint(1, 1, 0)), 1.0, 1},
      {"line", Line(0, 0, 1, 0), 1.0, 0},
      {"arc outward", arc, 1.0, 0},
      {"arc inward", arc, -1.0, 0},
      {"arc collapsed", arc, -5.0, 1},
      {"arc turned over", arc, -6.0, 1},
      {"lead-in", WithKind(Line(0, 0, 1, 0), 0x21), 1.0, 0},
      {"lead-out", WithKind(Line(0, 0, 1, 0), 0x41), 1.0, 0},
      {"flagged lead", WithKind(Line(0, 0, 1, 0), 0xA1), 1.0, 1},
      {"bezier", bez, 1.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSpan out;
    out.m_ptStart = C3dPoint(99, 99, 99);
    EXPECT_EQ(c.span.Offset(c.d, out), c.answer);
    EXPECT_EQ(out.m_nType, c.span.m_nType);
    // Whatever the answer, the result is set.
    EXPECT_NE(out.m_ptStart.z, 99);
  }
  // A line goes right; lead lines and kinds that cannot be offset stay put.
  CSpan out;
  Line(0, 0, 10, 0).Offset(2.0, out);
  ExpectPoint(out.m_ptStart, 0, -2);
  WithKind(Line(0, 0, 10, 0), 0x21).Offset(2.0, out);
  ExpectPoint(out.m_ptStart, 0, 0);
  // Offsetting an anticlockwise arc of radius 5 by −6 turns it over.
  // (Right of an anticlockwise arc is outwards: a negative offset goes in.)
  const CSpan r5(2, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  EXPECT_NE(r5.Offset(-6.0, out), 0);
  EXPECT_EQ(out.m_nDir, 1);
}

TEST(WedmSpan, CornerArcs) {
  CSpan corner;
  // Collinear lines need none.
  EXPECT_EQ(CSpan::MakeCornerArc(Line(0, 0, 5, 0), Line(5, 0, 10, 0), corner), 0);
  // A gap above 5e-5 is not a corner.
  EXPECT_EQ(CSpan::MakeCornerArc(Line(0, 0, 5, 0), Line(5, 6e-5, 5, 10), corner), 0);
  // A left turn at a gap of 4e-5.
  ASSERT_EQ(CSpan::MakeCornerArc(Line(0, 0, 5, 0), Line(5, 4e-5, 5, 10), corner), 1);
  EXPECT_EQ(corner.m_nType, CSpan::kArc);
  EXPECT_EQ(corner.m_nDir, 2);
  EXPECT_EQ(corner.m_dRadius, 0.0);
  // A line and its exact reversal: a point.
  ASSERT_EQ(CSpan::MakeCornerArc(Line(0, 0, 5, 0), Line(5, 0, 0, 0), corner), 1);
  EXPECT_EQ(corner.m_nType, CSpan::kPoint);
  // Reversals by kinds: arc into a line turns against the arc.
  const CSpan arcIn(2, C3dPoint(5, -5, 0), C3dPoint(0, -5, 0), C3dPoint(0, 0, 0));  // ends heading −X
  ASSERT_EQ(CSpan::MakeCornerArc(arcIn, Line(0, 0, 5, 0), corner), 1);
  EXPECT_EQ(corner.m_nDir, 1);
  // A lead-in line is not a line for this rule.
  ASSERT_EQ(CSpan::MakeCornerArc(WithKind(Line(0, 0, 5, 0), 0x21), Line(5, 0, 0, 0), corner), 1);
  EXPECT_EQ(corner.m_nType, CSpan::kArc);
}

TEST(WedmSpan, ReverseSwapsAndNegatesTapersAndTurnsCornerArcs) {
  CSpan arc(2, C3dPoint(1, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 1, 0));
  arc.m_dStartTaper = 1.5;
  arc.m_dEndTaper = -2.0;
  arc.Reverse();
  EXPECT_EQ(arc.m_nDir, 1);
  ExpectPoint(arc.m_ptStart, 0, 1);
  EXPECT_EQ(arc.m_dStartTaper, 2.0);
  EXPECT_EQ(arc.m_dEndTaper, -1.5);
  CSpan corner;
  ASSERT_EQ(CSpan::MakeCornerArc(Line(0, 0, 5, 0), Line(5, 0, 5, 10), corner), 1);
  corner.Reverse();
  EXPECT_NEAR(corner.m_dStartAngle, 3 * kPi / 2, 1e-12);
  EXPECT_NEAR(corner.m_dEndAngle, kPi, 1e-12);
  EXPECT_EQ(corner.m_dRadius, 0.0);
}

TEST(WedmSpan, FilletAndTangentLine) {
  CSpan arc;
  arc.m_dRadius = 0.0;
  EXPECT_EQ(CSpan::Fillet(Line(0, 0, 10, 0), Line(10, 0, 10, 10), arc), 0);
  EXPECT_EQ(arc.m_nType, 0);
  arc.m_dRadius = 1.0;
  ASSERT_EQ(CSpan::Fillet(Line(0, 0, 10, 0), Line(10, 0, 10, 10), arc), 1);
  ExpectPoint(arc.m_ptCentre, 9, 1, 1e-9);
  ExpectPoint(arc.m_ptStart, 9, 0, 1e-9);
  ExpectPoint(arc.m_ptEnd, 10, 1, 1e-9);
  EXPECT_EQ(arc.m_nDir, 2);

  CSpan line;
  const CSpan circle(2, 1.0, C3dPoint(0, 0, 0));
  ASSERT_EQ(CSpan::MakeTangentLine(C3dPoint(0, -5, 0), circle, 1, line), 1);
  EXPECT_NEAR(line.m_ptEnd.Distance(C3dPoint(0, 0, 0)), 1.0, 1e-9);
  EXPECT_EQ(CSpan::IsTangentTo(line, circle), 1);
  EXPECT_EQ(CSpan::MakeTangentLine(C3dPoint(0.5, 0, 0), circle, 1, line), 0);
}

TEST(WedmSpan, TransformFlipsArcsOnOneMirror) {
  struct Case {
    int flags;
    int dir;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}};
  for (const Case& c : cases) {
    CAffine t;
    t.Mirror(C3dPoint(0, 0, 0), c.flags);
    CSpan arc(2, C3dPoint(1, 0, 3), C3dPoint(0, 0, 3), C3dPoint(0, 1, 3));
    arc.Transform(t);
    EXPECT_EQ(arc.m_nDir, c.dir) << c.flags;
    EXPECT_EQ(arc.m_ptStart.z, 3.0);
  }
  // A rotation of 90° about (1, 0) maps (2, 0, 5) to (1, 1, 5).
  CAffine rot;
  rot.Rotate(C3dPoint(1, 0, 0), kPi / 2);
  CSpan s = CSpan(C3dPoint(2, 0, 5), C3dPoint(3, 0, 5));
  s.Transform(rot);
  ExpectPoint(s.m_ptStart, 1, 1, 1e-12);
  EXPECT_EQ(s.m_ptStart.z, 5.0);
}

TEST(WedmSpan, BoundingBoxOfArcs) {
  // A clockwise half circle over the top.
  const CSpan top(1, C3dPoint(-1, 0, 0), C3dPoint(0, 0, 0), C3dPoint(1, 0, 0));
  const C3dRect box = top.GetBoundingBox();
  EXPECT_NEAR(box.high.y, 1.0, 1e-12);
  EXPECT_NEAR(box.low.y, 0.0, 1e-12);
}

TEST(WedmSpan, ExtensionsAndPointsAlong) {
  CSpan source = Line(0, 0, 10, 0);
  source.m_nID = 4;
  source.m_nLine = 7;
  CSpan ext;
  CSpan::MakeExtension(ext, source, 1);
  ExpectPoint(ext.m_ptStart, 10, 0);
  ExpectPoint(ext.m_ptEnd, 1010, 0);
  EXPECT_EQ(ext.m_nState, 0);
  EXPECT_EQ(ext.m_nID, 4);
  EXPECT_EQ(ext.m_nLine, 8);
  CSpan::MakeExtension(ext, source, 0);
  ExpectPoint(ext.m_ptStart, -1000, 0, 1e-9);
  EXPECT_EQ(ext.m_nLine, 6);
  // Arcs interpolate Z between their ends; t outside 0..1 gives the ends.
  const CSpan arc(1, C3dPoint(0, 1, 0), C3dPoint(0, 0, 0), C3dPoint(0, -1, 4));
  const C3dPoint mid = arc.PointAt(0.5);
  ExpectPoint(mid, 1, 0, 1e-12);
  EXPECT_DOUBLE_EQ(mid.z, 2.0);
  EXPECT_EQ(arc.PointAt(-1).y, 1.0);
  EXPECT_EQ(arc.PointAt(2).z, 4.0);
}

TEST(WedmSpan, FromLibrarySpans) {
  const CSpan arc{C3dArc(1, C3dPoint(0, 2, 1), C3dPoint(0, 0, 1), C3dPoint(2, 0, 1))};
  EXPECT_EQ(arc.m_nType, CSpan::kArc);
  EXPECT_EQ(arc.m_nDir, 1);
  EXPECT_EQ(arc.m_dRadius, 2.0);
  EXPECT_EQ(arc.m_nState, 1);
  EXPECT_EQ(arc.m_nSynch1, -1);
  const CSpan bez{C3dBezier(C3dPoint(0, 0, 0), C3dPoint(1, 1, 0), C3dPoint(2, 1, 0), C3dPoint(3, 0, 0))};
  EXPECT_EQ(bez.m_nType, CSpan::kBezier);
  EXPECT_EQ(bez.GetControl2(), C3dPoint(2, 1, 0));
  const CSpan note{C3dNote(C3dPoint(1, 1, 0), "$H")};
  EXPECT_EQ(note.m_nType, CSpan::kPoint);
  EXPECT_EQ(note.m_ptStart.x, 1e32);
}

}  // namespace wedm
