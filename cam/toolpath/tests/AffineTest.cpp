// Plane affine transforms: identity, composition order, mirror flags and the
// arc directions they swap, refusals that leave the transform unchanged,
// span mapping by kind, and the process-wide transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "quadrel/Quadrel.h"
#include "toolpath/Affine.h"

namespace {

using namespace quadrel;

// Absolute tolerance for values that pass through sine and cosine. Fields that must come out
// exact, such as Scale and MirrorFlags, are compared with EXPECT_EQ instead.
constexpr double kTol = 1e-9;
constexpr double kPi = 3.14159265358979323846;

void ExpectPoint(const C3dPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, kTol);
  EXPECT_NEAR(p.y, y, kTol);
  EXPECT_NEAR(p.z, z, kTol);
}

// Compares the fields for exact equality, not within kTol: a refused operation must not write at
// all, so even a change in the last place has to fail.
void ExpectSameTransform(const CAffine& a, const CAffine& b) {
  EXPECT_EQ(a.XDX, b.XDX);
  EXPECT_EQ(a.YDX, b.YDX);
  EXPECT_EQ(a.XDY, b.XDY);
  EXPECT_EQ(a.YDY, b.YDY);
  EXPECT_EQ(a.XC, b.XC);
  EXPECT_EQ(a.YC, b.YC);
  EXPECT_EQ(a.Scale, b.Scale);
  EXPECT_EQ(a.MirrorFlags, b.MirrorFlags);
  EXPECT_EQ(a.Angle, b.Angle);
}

TEST(Affine, FreshTransformIsIdentity) {
  CAffine t;
  C3dPoint p(3, 4, 5);
  t.TransformPoint(p);
  ExpectPoint(p, 3, 4, 5);
  EXPECT_FALSE(t.HasEffect());
  EXPECT_FALSE(t.ReversesDirection());
  EXPECT_TRUE(t.IsInvertible());
}

TEST(Affine, RotationAboutCentreKeepsZ) {
  CAffine t;
  // (20, 0) lies 10 to the right of the centre (10, 0), so a quarter turn anticlockwise puts it 10
  // above, at (10, 10). Its height stays 7 although the centre's is 0.
  EXPECT_TRUE(t.Rotate(C3dPoint(10, 0, 0), kPi / 2));
  C3dPoint p(20, 0, 7);
  t.TransformPoint(p);
  ExpectPoint(p, 10, 10, 7);
  EXPECT_TRUE(t.HasEffect());
}

TEST(Affine, LastComposedStepActsLast) {
  // Mirror in x about the origin, then turn a quarter, then shift: (1, 0)
  // goes to (−1, 0), then (0, −1), then (5, −1).
  CAffine t;
  // The three steps do not commute, so the result shows their order: taken the other way round,
  // (1, 0) would go to (6, 0), then (0, 6), and the mirror would leave it there.
  t.Mirror(C3dPoint(), 1);
  t.Rotate(C3dPoint(), kPi / 2);
  t.Translate(5, 0);
  C3dPoint p(1, 0, 0);
  t.TransformPoint(p);
  ExpectPoint(p, 5, -1, 0);
}

TEST(Affine, MirrorFlagsAndDirection) {
  // Mode 1 mirrors x about the centre's x: 7 goes to 2·5 − 7 = 3, and y stays.
  CAffine t(C3dPoint(5, 5, 0), 1);
  C3dPoint p(7, 1, 0);
  t.TransformPoint(p);
  ExpectPoint(p, 3, 1, 0);
  EXPECT_TRUE(t.ReversesDirection());
  // The modes combine as bits: 1 followed by 2 gives 3. Mirroring both axes equals a half turn, so
  // arcs keep their direction again.
  EXPECT_TRUE(t.Mirror(C3dPoint(5, 5, 0), 2));
  EXPECT_EQ(t.MirrorFlags, 3);
  EXPECT_FALSE(t.ReversesDirection());
}

TEST(Affine, ArcDirectionByMirrorMode) {
  // Mirroring one axis swaps the arc direction. Mirroring neither, or both, keeps it.
  struct Case {
    int dirIn, mode, dirOut;
  } cases[] = {{kArcCW, 1, kArcCCW}, {kArcCW, 3, kArcCW}, {kArcCCW, 2, kArcCW}, {kArcCCW, 0, kArcCCW}};
  for (const Case& c : cases) {
    C3dArc arc(c.dirIn, C3dPoint(1, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 1, 0));
    const double radius = arc.radius;
    CAffine(C3dPoint(), c.mode).TransformArc(arc);
    EXPECT_EQ(arc.dir, c.dirOut) << "mode " << c.mode;
    EXPECT_EQ(arc.radius, radius);  // no other field changes
  }
}

TEST(Affine, ScaleAboutCentre) {
  CAffine t;
  EXPECT_TRUE(t.ScaleAbout(C3dPoint(1, 1, 0), 2, 4));
  // With unequal factors Scale holds their mean, (2 + 4) / 2 = 3, while the geometry uses each
  // factor on its own axis: (2, 2) lies 1 from the centre on both, giving 1 + 2 = 3 and 1 + 4 = 5.
  EXPECT_EQ(t.Scale, 3.0);
  C3dPoint p(2, 2, 1);
  t.TransformPoint(p);
  ExpectPoint(p, 3, 5, 1);
  // Negative factors flip the geometry but not the flags.
  EXPECT_TRUE(t.ScaleAbout(C3dPoint(), -1, 1));
  EXPECT_EQ(t.MirrorFlags, 0);
}

TEST(Affine, RefusalsLeaveTransformUnchanged) {
  CAffine t;
  // Turned about a point off the origin and scaled first, so matrix, shift, Scale and Angle have
  // all left their defaults. A refusal that reset the transform would then show up as well.
  t.Rotate(C3dPoint(1, 2, 0), 0.3);
  t.ScaleAbout(C3dPoint(), 2, 2);
  const CAffine before = t;
  EXPECT_FALSE(t.ScaleAbout(C3dPoint(), 0, 1));
  EXPECT_FALSE(t.ScaleAbout(C3dPoint(), 1, 0));
  CAffine singular;
  // No entry is zero here, so a check for zero terms would miss it; the refusal has to come from
  // the determinant.
  singular.XDX = 2;
  singular.XDY = 4;
  singular.YDX = 1;
  singular.YDY = 2;  // 2·2 == 1·4
  EXPECT_FALSE(singular.IsInvertible());
  EXPECT_FALSE(t.Multiply(singular));
  ExpectSameTransform(t, before);
}

TEST(Affine, MultiplyComposesScaleAndFlags) {
  CAffine a(C3dPoint(), 1);
  a.ScaleAbout(C3dPoint(), 2, 2);
  CAffine b(C3dPoint(), 3);
  b.ScaleAbout(C3dPoint(), 3, 3);
  EXPECT_TRUE(a.Multiply(b));
  // Scales multiply, 2 · 3 = 6, while mirror flags combine by exclusive or: 1 and 3 leave 2,
  // because the two mirrors in x cancel.
  EXPECT_EQ(a.Scale, 6.0);
  EXPECT_EQ(a.MirrorFlags, 2);
  C3dPoint p(1, 1, 0);
  a.TransformPoint(p);
  ExpectPoint(p, 6, -6, 0);  // x: mirrored twice; y: once
}

TEST(Affine, RotateAndShiftFlags) {
  CAffine t;
  // With 0 as the last argument even an angle of 0.5 leaves no effect. The next call passes 1
  // there and its shift arrives.
  t.RotateAndShift(0, 0, 0.5, 1, 0);
  EXPECT_FALSE(t.HasEffect());
  t.RotateAndShift(2, 3, 0, 1, 1);
  EXPECT_EQ(t.XDX, 1.0);
  EXPECT_EQ(t.YDX, 0.0);
  EXPECT_EQ(t.XC, 2.0);
  EXPECT_EQ(t.YC, 3.0);
  // Rotation about the origin first, then the shift.
  CAffine r;
  // (1, 0) turns to (0, 1) and then shifts to (10, 1). Shifting first would turn (11, 0) into (0,
  // 11).
  r.RotateAndShift(10, 0, kPi / 2, 1, 1);
  C3dPoint p(1, 0, 0);
  r.TransformPoint(p);
  ExpectPoint(p, 10, 1, 0);
}

TEST(Affine, SpanMappingByKind) {
  CAffine t(3, 4);
  C3dPoint p(1, 1, 2);
  C3dLine line(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0));
  C3dBezier bez(C3dPoint(0, 0, 0), C3dPoint(1, 1, 0), C3dPoint(2, 1, 0), C3dPoint(3, 0, 0));
  C3dRect rect(C3dPoint(0, 0, 0), C3dPoint(1, 1, 0));
  t.TransformSpan(p);
  ExpectPoint(p, 4, 5, 2);
  CAffine rot;
  rot.Rotate(C3dPoint(), kPi / 2);
  rot.TransformSpan(line);
  ExpectPoint(line.end, 0, 1, 0);
  EXPECT_NEAR(line.angle, kPi / 2, kTol);  // direction data refreshed
  // TransformSpan does not move every kind: a Bezier and a rectangle come back as they were,
  // though the shift of (3, 4) would show in any of their points. Callers can't count on it to
  // place these two.
  const C3dBezier bezBefore = bez;
  t.TransformSpan(bez);
  EXPECT_EQ(bez.ctrl1, bezBefore.ctrl1);
  EXPECT_EQ(bez.end, bezBefore.end);
  t.TransformSpan(rect);
  EXPECT_EQ(rect.low, C3dPoint(0, 0, 0));
}

TEST(Affine, AgreesWithSpanOperations) {
  // Two code paths for the same placement: the transform's mapping and the
  // span's own turn and mirror.
  std::mt19937 rng(4126);
  // The angles reach a little past a full turn both ways (2π is about 6.28), so turns that wrap
  // round are covered too.
  std::uniform_real_distribution<double> coord(-50.0, 50.0), angle(-7.0, 7.0);
  for (int i = 0; i < 200; ++i) {
    const C3dPoint centre(coord(rng), coord(rng), coord(rng));
    // Both ends start at the centre and move out by the same radius, so they lie on one circle and
    // the arc is well formed. The radius is at least 1, which keeps the arcs from shrinking to a
    // point.
    C3dPoint start = centre, end = centre;
    const double r = 1.0 + std::fabs(coord(rng));
    start.OffsetPoint(angle(rng), r);
    end.OffsetPoint(angle(rng), r);
    const C3dArc arc(i % 2 ? kArcCW : kArcCCW, start, centre, end);
    const C3dPoint pivot(coord(rng), coord(rng), 0);
    const double a = angle(rng);

    C3dArc byTransform = arc, bySpan = arc;
    CAffine turn;
    turn.Rotate(pivot, a);
    turn.TransformArc(byTransform);
    bySpan.Rotate(a, pivot);
    // Mode 1 about the origin is the counterpart of MirrorX. It follows the turn on both paths,
    // since mirroring first would give a different placement.
    CAffine mirror(C3dPoint(), 1);
    mirror.TransformArc(byTransform);
    bySpan.MirrorX();

    EXPECT_EQ(byTransform.dir, bySpan.dir);
    EXPECT_LT(byTransform.start.DistanceXYZ(bySpan.start), 1e-9);
    EXPECT_LT(byTransform.centre.DistanceXYZ(bySpan.centre), 1e-9);
    EXPECT_LT(byTransform.end.DistanceXYZ(bySpan.end), 1e-9);
    // Compared with the untouched arc, not with bySpan: a turn and a mirror keep the sweep, so an
    // error shared by both paths would still be caught here.
    EXPECT_NEAR(byTransform.GetIncAngle(), arc.GetIncAngle(), 1e-9);
  }
}

TEST(Affine, GlobalsResetToIdentity) {
  // These objects are shared by the whole process. Each is first moved off identity so that the
  // reset has something to undo, and the reset also leaves them clean for the tests that follow.
  g_WorkTransform->Translate(1, 2);
  g_OperationTransform->Mirror(C3dPoint(), 1);
  g_ContourTransform->Rotate(C3dPoint(), 1.0);
  g_RepeatAngle = 0.7;
  ResetAffineTransforms();
  for (const CAffine* t : {g_WorkTransform, g_OperationTransform, g_ContourTransform}) {
    EXPECT_FALSE(t->HasEffect());
    EXPECT_EQ(t->MirrorFlags, 0);
    EXPECT_EQ(t->Scale, 1.0);
  }
  EXPECT_EQ(g_RepeatAngle, 0.0);
}

// Notes travel with the contour they mark.
TEST(Affine, TransformSpanMovesANoteAsItsPoint) {
  CAffine t;
  t.Rotate(C3dPoint(1, 0, 0), kPi / 2);
  C3dNote note(C3dPoint(2, 0, 5), "$S1 Z0.0 A0.0");
  t.TransformSpan(note);
  ExpectPoint(note.point, 1, 1, 5);
  EXPECT_EQ(note.text, "$S1 Z0.0 A0.0");
}

// ---- The drawing program's members: the accumulated angle, inversion,
// maps from axes and triangles, placements and the device record.

TEST(Affine, AngleAccumulatesThroughRotationsAndProducts) {
  CAffine t;
  EXPECT_TRUE(t.Rotate(C3dPoint(1, 1, 0), kPi / 2));
  C3dPoint p(2, 1, 0);
  t.TransformPoint(p);
  ExpectPoint(p, 1, 2, 0);
  EXPECT_NEAR(t.Angle, kPi / 2, kTol);
  t.Rotate(C3dPoint(), 0.25);
  t.Mirror(C3dPoint(), 1);
  t.ScaleAbout(C3dPoint(), 2, 2);
  // Angle is a running sum of the rotations, π/2 + 0.25. The mirror and the scaling after them
  // neither negate nor change it.
  EXPECT_NEAR(t.Angle, kPi / 2 + 0.25, kTol);
  EXPECT_EQ(t.GetScale(), 2.0);
}

TEST(Affine, MirrorAboutAPointTwice) {
  CAffine t;
  t.Mirror(C3dPoint(5, 0, 0), 1);
  C3dPoint p(7, 3, 4);
  t.TransformPoint(p);
  ExpectPoint(p, 3, 3, 4);
  EXPECT_EQ(t.MirrorFlags, 1);
  t.Mirror(C3dPoint(5, 0, 0), 1);
  EXPECT_EQ(t.MirrorFlags, 0);
}

TEST(Affine, InvertUndoesTheMap) {
  CAffine t;
  t.Rotate(C3dPoint(3, -2, 0), 0.7);
  t.ScaleAbout(C3dPoint(1, 1, 0), 2, 3);
  t.Translate(4, 5);
  CAffine inverse = t;
  ASSERT_TRUE(inverse.Invert());
  EXPECT_NEAR(inverse.Angle, -0.7, kTol);
  // The inverse's Scale is the reciprocal of the mean factor, 1 / 2.5 = 0.4, not the mean of 1/2
  // and 1/3, which would be about 0.417.
  EXPECT_NEAR(inverse.Scale, 1.0 / 2.5, kTol);
  for (const C3dPoint& q : {C3dPoint(0, 0, 1), C3dPoint(7, -3, 2), C3dPoint(-20, 11, 0)}) {
    C3dPoint p = q;
    t.TransformPoint(p);
    inverse.TransformPoint(p);
    ExpectPoint(p, q.x, q.y, q.z);
  }
}

TEST(Affine, InvertMirrorFlags) {
  struct Case {
    const char* what;
    double angle;
    int mirror;
    int expected;
  } cases[] = {
      {"half turn: both diagonal terms negative", kPi, 0, 3},
      {"no turn", 0.0, 0, 0},
      {"mirror in x", 0.0, 1, 1},
      {"mirror in y", 0.0, 2, 2},
      {"mirror in x and a quarter turn", kPi / 2, 1, 1},
      {"mirror in x and a sixth of a turn", kPi / 3, 1, 1},
  };
  for (const Case& c : cases) {
    CAffine t;
    t.Mirror(C3dPoint(), c.mirror);
    t.Rotate(C3dPoint(), c.angle);
    ASSERT_TRUE(t.Invert()) << c.what;
    // The flags after Invert need not be those that went in: a half turn with no mirror reports 3,
    // since mirroring both axes is the same map. The direction check below holds either way,
    // because 3 does not reverse arcs.
    EXPECT_EQ(t.MirrorFlags, c.expected) << c.what;
    EXPECT_EQ(t.ReversesDirection(), c.mirror == 1 || c.mirror == 2) << c.what;
  }
  // Swapping the axes turns the plane over with both diagonal terms 0: the
  // inverse must still swap the direction of arcs.
  CAffine swap;
  ASSERT_TRUE(swap.SetFromAxes(0, 0, 0, 1, 1, 0));
  ASSERT_TRUE(swap.Invert());
  EXPECT_TRUE(swap.ReversesDirection());
}

TEST(Affine, SingularTransformsAreRefused) {
  CAffine t;
  t.Rotate(C3dPoint(1, 2, 0), 0.3);
  const CAffine before = t;
  CAffine zero;
  zero.XDX = zero.YDY = 0.0;
  EXPECT_FALSE(t.Multiply(zero));
  ExpectSameTransform(t, before);
  CAffine singular = zero;
  EXPECT_FALSE(singular.Invert());
  ExpectSameTransform(singular, zero);

  CAffine axes;
  // Unlike Multiply, Invert and SetFromTriangles, this call stores its matrix even when it returns
  // false, so a caller has to look at the result before using the transform.
  EXPECT_FALSE(axes.SetFromAxes(0, 0, 1, 1, 2, 2));  // collinear, still stored
  EXPECT_EQ(axes.XDX, 1.0);
  EXPECT_EQ(axes.YDX, 1.0);
  EXPECT_EQ(axes.XDY, 2.0);
  EXPECT_EQ(axes.YDY, 2.0);
  CAffine tri = before;
  // Collinear source points do not determine a map, and collinear targets, as in the next call,
  // would give one that cannot be inverted. Both leave the transform as it was.
  EXPECT_FALSE(tri.SetFromTriangles(0, 0, 1, 1, 2, 2, 0, 0, 1, 0, 0, 1));
  EXPECT_FALSE(tri.SetFromTriangles(0, 0, 1, 0, 0, 1, 5, 5, 6, 6, 7, 7));
  ExpectSameTransform(tri, before);
}

TEST(Affine, AxesAndTriangles) {
  CAffine axes;
  // The arguments are three points, not vectors: the origin (1, 2) and the images of the unit
  // points on x and y. The axes are thus (2, 0) and (0, 3), and (1, 1) goes to (1 + 2, 2 + 3).
  ASSERT_TRUE(axes.SetFromAxes(1, 2, 3, 2, 1, 5));
  C3dPoint p(1, 1, 6);
  axes.TransformPoint(p);
  ExpectPoint(p, 3, 5, 6);

  const double src[6] = {0, 0, 4, 1, -1, 3};
  const double dst[6] = {10, 10, 12, 18, 7, 9};
  CAffine t;
  ASSERT_TRUE(t.SetFromTriangles(src[0], src[1], src[2], src[3], src[4], src[5], dst[0], dst[1], dst[2], dst[3],
                                 dst[4], dst[5]));
  for (int i = 0; i < 3; ++i) {
    C3dPoint q(src[2 * i], src[2 * i + 1], 0);
    t.TransformPoint(q);
    ExpectPoint(q, dst[2 * i], dst[2 * i + 1], 0);
  }
}

TEST(Affine, PlacementOrder) {
  const C3dPoint base(1, 0, 0), target(10, 10, 0);
  CAffine rotateFirst, mirrorFirst;
  // The last argument picks the order, 0 to rotate before mirroring and 1 to mirror first. Offsets
  // are taken from the base, so (2, 0) enters as (1, 0), and the target is added at the end.
  rotateFirst.SetPlacement(kPi / 2, 2.0, 1, target, base, 0);
  mirrorFirst.SetPlacement(kPi / 2, 2.0, 1, target, base, 1);
  C3dPoint p(2, 0, 3), q(2, 0, 3);
  rotateFirst.TransformPoint(p);
  mirrorFirst.TransformPoint(q);
  // Rotate (1, 0) → (0, 1) about the base, scale → (0, 2), mirror x → (0, 2).
  ExpectPoint(p, 10, 12, 3);
  // Mirror → (−1, 0), scale → (−2, 0), rotate → (0, −2).
  ExpectPoint(q, 10, 8, 3);
  EXPECT_NEAR(rotateFirst.Angle, kPi / 2, kTol);
  EXPECT_EQ(rotateFirst.Scale, 2.0);
  EXPECT_EQ(mirrorFirst.MirrorFlags, 1);
  C3dPoint b = base;
  mirrorFirst.TransformPoint(b);
  ExpectPoint(b, 10, 10, 0);  // the base lands on the target
}

TEST(Affine, DeviceRecord) {
  CAffine t;
  t.ScaleAbout(C3dPoint(), 2, 3);
  t.Translate(0.5, -1.25);
  float x[6];
  EXPECT_TRUE(t.ToXform(x));
  // The record runs XDX, YDX, XDY, YDY, then the shift. The values chosen are exact in a float,
  // which is why EXPECT_EQ can be used after the narrowing.
  const float expected[6] = {2, 0, 0, 3, 0.5f, -1.25f};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(x[i], expected[i]) << i;
  CAffine flat;
  flat.YDY = 0.0;
  EXPECT_FALSE(flat.ToXform(x));
}

}  // namespace
