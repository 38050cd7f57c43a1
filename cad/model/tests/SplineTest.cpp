// The spline: building through points, flattening and its reuse, cutting,
// moving control points, the outside forms, crossings with lines and the
// polygon of entity outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/EntityIntersections.h"
#include "cadmodel/EntityOutlines.h"
#include "cadmodel/PathAnimator.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderSettings.h"
#include "cadmodel/VelderSpline.h"
#include "core/Exceptions.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"

namespace {

using namespace enttest;

constexpr double kEps = 1e-9;

void ExpectAt(const C3dPoint& p, double x, double y, const char* what = "") {
  EXPECT_NEAR(p.x, x, 1e-6) << what;
  EXPECT_NEAR(p.y, y, 1e-6) << what;
}

// A spline of the given control points.
void Fill(CVelderSpline& s, std::initializer_list<C3dPoint> points) {
  // These are raw control points, with the handles given by the caller, whereas AddFitPoint works
  // the handles out. Segments share their knots, so 4 points make one segment and 7 make two.
  for (const C3dPoint& p : points) s.AddPoint(p);
}

// A quarter circle of radius r about the origin, from (r, 0) to (0, r).
void QuarterCircle(CVelderSpline& s, double r) {
  // The factor is 4/3 * (sqrt(2) - 1), the usual handle length for a cubic that imitates a quarter
  // circle. For radius 100 the handles are about 55.2 long and the curve strays from the circle by
  // less than 0.03.
  const double k = 0.5522847498 * r;
  Fill(s, {C3dPoint(r, 0), C3dPoint(r, k), C3dPoint(k, r), C3dPoint(0, r)});
}

// The values the program keeps for all splines, put back after the test.
struct ProgramValues {
  // Tolerance, edit mode and control display are static, shared by all splines. A test that
  // changes one without this guard would alter the results of those that run after it.
  ProgramValues() { CVelderSpline::SetTolerance(0.01); }
  ~ProgramValues() {
    CVelderSpline::SetTolerance(0.01);
    CVelderSpline::SetEditMode(0);
    CVelderSpline::SetShowControls(FALSE);
  }
};

// As long as an object of this type lives, the splines see its settings. The earlier ones return
// when it goes out of scope.
struct Options {
  CVelderSettings settings;
  CVelderSettings* previous;
  Options() : previous(SetVelderSettings(&settings)) {}
  ~Options() { SetVelderSettings(previous); }
};

TEST(SplineBuild, HandlesFollowTheBulge) {
  for (const double bulge : {0.3, 0.0}) {
    CVelderSpline s;
    s.SetBulge(bulge);
    s.AddFitPoint(C3dPoint(0, 0), 0, 0);
    s.AddFitPoint(C3dPoint(10, 0), 0, 0);
    ASSERT_EQ(s.GetPointCount(), 4);
    // The handles sit at the bulge's share of the chord from either end: at 3 and 7 for 0.3. With
    // 0 they fall onto the knots at 0 and 10.
    ExpectAt(s.GetControlPoint(1), 10 * bulge, 0);
    ExpectAt(s.GetControlPoint(2), 10 * (1 - bulge), 0);
  }
  CVelderSpline same;
  same.SetBulge(0.3);
  same.AddFitPoint(C3dPoint(2, 3), 0, 0);
  same.AddFitPoint(C3dPoint(2, 3), 0, 0);
  ASSERT_EQ(same.GetPointCount(), 4) << "an equal point goes in three times";
  // The distance between equal points is 0 and gives no direction for a handle. The exact
  // comparison shows that no division by that length has spoiled the points.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(same.GetControlPoint(i), C3dPoint(2, 3));
}

TEST(SplineBuild, PreviewThenClickLeavesOneSmoothSegment) {
  auto build = [](bool preview) {
    CVelderSpline s;
    s.SetBulge(0.3);
    s.AddFitPoint(C3dPoint(0, 0), 0, 0);
    s.AddFitPoint(C3dPoint(10, 0), 0, 0);
    if (preview) {
      // A last argument of 1 marks the segment as provisional, and the next call replaces it. The
      // second preview takes the place of the first, and the final click takes the place of the
      // second.
      s.AddFitPoint(C3dPoint(15, 20), 0, 1);
      s.AddFitPoint(C3dPoint(18, 9), 0, 1);
    }
    s.AddFitPoint(C3dPoint(20, 10), 0, 0);
    // The spline is local to the lambda, so a copy is handed out, and the caller deletes it.
    return s.CreateCopy();
  };
  CVelderData* direct = build(false);
  CVelderData* previewed = build(true);
  const auto* a = static_cast<CVelderSpline*>(direct);
  const auto* b = static_cast<CVelderSpline*>(previewed);
  // Two segments and not four: neither preview point may be left behind.
  ASSERT_EQ(b->GetSegmentCount(), 2);
  EXPECT_FALSE(b->IsProvisional());
  for (int i = 0; i < a->GetPointCount(); ++i) ExpectAt(b->GetControlPoint(i), a->GetControlPoint(i).x, a->GetControlPoint(i).y);
  // The joint is smooth: the handles lie on one line through the knot.
  const C3dPoint h1 = b->GetControlPoint(2), k = b->GetControlPoint(3), h2 = b->GetControlPoint(4);
  // The cross product of the two handle directions is 0 when both lie on one line through the
  // knot.
  EXPECT_NEAR((k.x - h1.x) * (h2.y - k.y) - (k.y - h1.y) * (h2.x - k.x), 0.0, 1e-9);
  delete direct;
  delete previewed;
}

TEST(SplineBuild, ClosingOnTheFirstPointSmoothsThatJoint) {
  CVelderSpline s;
  s.SetBulge(0.3);
  for (const C3dPoint& p : {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(10, 10)}) s.AddFitPoint(p, 0, 0);
  s.AddFitPoint(C3dPoint(0, 0), 1, 0);
  ASSERT_EQ(s.GetSegmentCount(), 3);
  EXPECT_TRUE(s.IsClosed());
  // The last point coincides with the first, so the joint's handles are the second-to-last point
  // and point 1. With three segments, that is 8 and 1 of the points 0 to 9.
  const C3dPoint in = s.GetControlPoint(s.GetPointCount() - 2), k = s.GetControlPoint(0), out = s.GetControlPoint(1);
  EXPECT_NEAR((k.x - in.x) * (out.y - k.y) - (k.y - in.y) * (out.x - k.x), 0.0, 1e-9) << "handles in line";
  // The cross product is also 0 when the curve folds back on itself at the knot. A positive dot
  // product rules that out.
  EXPECT_GT((k.x - in.x) * (out.x - k.x) + (k.y - in.y) * (out.y - k.y), 0.0) << "and on either side";
}

TEST(SplineFlatten, BoundedAndReusedUntilAnEdit) {
  ProgramValues values;
  CVelderSpline straight;
  Fill(straight, {C3dPoint(0, 0), C3dPoint(1, 0), C3dPoint(2, 0), C3dPoint(3, 0), C3dPoint(4, 1), C3dPoint(5, 2),
                  C3dPoint(6, 3)});
  ASSERT_TRUE(straight.BuildSegments());
  // Both segments have their control points on a line, from (0, 0) to (3, 0) and on to (6, 3), so
  // neither may be split at all.
  EXPECT_EQ(straight.GetLineCount(), 2) << "one line per straight segment";

  CVelderSpline fine, coarse;
  QuarterCircle(fine, 100);
  QuarterCircle(coarse, 100);
  fine.BuildSegments();
  // The count is taken before the tolerance changes, because the new value applies to this spline
  // as well.
  const int fineLines = fine.GetLineCount();
  CVelderSpline::SetTolerance(2.54);
  coarse.BuildSegments();
  EXPECT_GT(fineLines, coarse.GetLineCount());

  // A tolerance that cannot be met, and points that are not numbers, end
  // within the depth bound instead of recursing without end.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Zero and negative limits are not met by rounding alone, and comparisons with NaN are false, so
  // the depth bound has to stop the splitting. One segment halved that many times gives at most 2
  // to the power of the depth in lines.
  for (const double tolerance : {0.0, -1.0, nan}) {
    CVelderSpline::SetTolerance(tolerance);
    CVelderSpline s;
    QuarterCircle(s, 100);
    ASSERT_TRUE(s.BuildSegments()) << tolerance;
    EXPECT_LE(s.GetLineCount(), 1 << CVelderSpline::kMaxFlattenDepth);
  }
  CVelderSpline::SetTolerance(0.01);
  CVelderSpline broken;
  // The difference between 1e308 and -1e308 is beyond the range of a double and becomes infinite,
  // so this curve meets both NaN and infinity and must still finish.
  Fill(broken, {C3dPoint(0, 0), C3dPoint(nan, 1), C3dPoint(1e308, -1e308), C3dPoint(5, 5)});
  EXPECT_TRUE(broken.BuildSegments());
  EXPECT_LE(broken.GetLineCount(), 1 << CVelderSpline::kMaxFlattenDepth);

  // The flattening is kept for the tolerance until the points change.
  CVelderSpline kept;
  QuarterCircle(kept, 100);
  const double length = kept.SpanLength();
  // SpanLength has just built the lines, so the counter is read after that first flattening.
  // PointNear and the second length must then share the stored lines.
  const long before = CVelderSpline::GetFlattenCount();
  double best = 1e64;
  kept.PointNear(C3dPoint(70, 70), &best);
  EXPECT_NEAR(kept.SpanLength(), length, kEps);
  EXPECT_EQ(CVelderSpline::GetFlattenCount(), before) << "nothing flattened again";
  kept.Transform(nullptr);
  // A shift leaves the length as it was, so only the counter can show that the old lines were
  // dropped.
  CAffine shift(5, 0);
  kept.Transform(&shift);
  kept.SpanLength();
  EXPECT_GT(CVelderSpline::GetFlattenCount(), before) << "an edit flattens anew";
  CVelderSpline::SetTolerance(0.5);
  // The points are the same as after the shift. Coarser chords cut the curve shorter, which shows
  // that the stored lines are tied to the tolerance they were made with.
  EXPECT_NE(kept.SpanLength(), length) << "another tolerance flattens anew";
}

TEST(SplineEmpty, FewPointsHaveNoSegment) {
  // A segment needs four control points, so one to three give none, and the queries must still
  // answer without reading past the points.
  for (int n = 1; n <= 3; ++n) {
    CVelderSpline s;
    for (int i = 0; i < n; ++i) s.AddPoint(C3dPoint(i, i * i));
    EXPECT_EQ(s.GetSegmentCount(), 0);
    EXPECT_TRUE(s.BoxSpan().IsInvalid());
    // Two full turns lie outside the range of a real direction and mark that there is no angle.
    EXPECT_NEAR(s.GetStartAngle(), 4 * M_PI, 1e-9);
    EXPECT_EQ(s.SpanLength(), 0.0);
    EXPECT_EQ(s.PointAt(0.5), C3dPoint(n - 1, (n - 1) * (n - 1))) << "the last control point";
  }
  CVelderSpline one;
  one.AddPoint(C3dPoint(3, 4));
  double best = 10;
  C3dPoint found;
  // The knot is 1 away, within the limit of 10, so the end points can be found even when there is
  // no segment.
  EXPECT_EQ(one.NearEndPoint(best, C3dPoint(3, 5), found), 1);
  EXPECT_EQ(found, C3dPoint(3, 4));
}

TEST(SplineEdit, TrimAtTheEndsAndKeepingTheStart) {
  ProgramValues values;
  CVelderSpline s;
  Fill(s, {C3dPoint(0, 0), C3dPoint(0, 5), C3dPoint(10, 5), C3dPoint(10, 0), C3dPoint(10, -5), C3dPoint(20, -5),
           C3dPoint(20, 0)});
  for (const C3dPoint& end : {C3dPoint(0, 0), C3dPoint(20, 0)}) {
    C3dPoint cut = end, keep(10, 0);
    // Cutting at an end counts as success, although there is nothing to remove.
    EXPECT_EQ(s.TrimAt(&cut, &keep, 1), 1);
    EXPECT_EQ(s.GetPointCount(), 7) << "nothing cut";
  }
  // Keep point before the cut, flag set: the start part remains.
  C3dPoint cut = s.PointAt(0.75), keep = s.PointAt(0.2);
  // The two arches are of equal length, so 0.75 falls in the middle of the second. The first
  // segment stays whole and the second is split, leaving two.
  ASSERT_EQ(s.TrimAt(&cut, &keep, 1), 1);
  EXPECT_EQ(s.GetSegmentCount(), 2);
  ExpectAt(s.GetStartPoint(), 0, 0);
  EXPECT_NEAR(s.GetEndPoint().Distance(cut), 0, 1e-3);
  // The cut piece lies on the old curve.
  CVelderSpline whole;
  Fill(whole, {C3dPoint(0, 0), C3dPoint(0, 5), C3dPoint(10, 5), C3dPoint(10, 0), C3dPoint(10, -5), C3dPoint(20, -5),
               C3dPoint(20, 0)});
  // AdjustPoint moves the point onto the uncut curve, so the distance it travels is how far the
  // trimmed piece has strayed. The margin of 0.05 leaves room for the chords of the flattening.
  C3dPoint onIt = s.PointAt(0.9);
  whole.AdjustPoint(onIt);
  EXPECT_NEAR(onIt.Distance(s.PointAt(0.9)), 0, 0.05);
}

TEST(SplineEdit, EditModesOnAClosedSpline) {
  ProgramValues values;
  // Two segments closing at (0, 0): handles 1 and 5 lie across knot 0.
  auto closed = [] {
    // The caller owns the new spline and puts it in a unique_ptr.
    auto* s = new CVelderSpline;
    Fill(*s, {C3dPoint(0, 0), C3dPoint(2, 2), C3dPoint(8, 2), C3dPoint(10, 0), C3dPoint(8, -4), C3dPoint(-4, -4),
              C3dPoint(0, 0)});
    return s;
  };
  // Mode 4: dragging a handle changes nothing; dragging a knot carries its
  // handles along.
  CVelderSpline::SetEditMode(4);
  std::unique_ptr<CVelderSpline> s(closed());
  // Stretch moves whichever point was picked last, so each drag needs its own pick first, with a
  // radius small enough to reach one control point only.
  s->SelectByDistance(C3dPoint(2, 2), 0.1);
  s->Stretch(C3dPoint(1, 1), 0);
  ExpectAt(s->GetControlPoint(1), 2, 2);
  s->SelectByDistance(C3dPoint(10, 0), 0.1);
  s->Stretch(C3dPoint(1, 1), 0);
  // The knot and the handles on both sides all move by the same (1, 1), which keeps the shape of
  // the joint.
  ExpectAt(s->GetControlPoint(3), 11, 1);
  ExpectAt(s->GetControlPoint(2), 9, 3);
  ExpectAt(s->GetControlPoint(4), 9, -3);

  // Mode 2: the opposite handle across the first point (the second-to-last
  // point) turns with the dragged one, keeping the joint smooth.
  CVelderSpline::SetEditMode(2);
  // The drags in mode 4 have moved the points, so this part starts from a fresh spline.
  s.reset(closed());
  s->SelectByDistance(C3dPoint(2, 2), 0.1);
  s->Stretch(C3dPoint(-2, 0), 0);  // handle 1 to (0, 2): a quarter turn left
  ExpectAt(s->GetControlPoint(1), 0, 2);
  const C3dPoint o = s->GetControlPoint(5);
  // The opposite handle keeps its proportion to the dragged one. That one shrinks from 2.83 to 2,
  // so the other goes from 5.66 to 4 and ends at (0, -4).
  const double r = std::hypot(4, 4) * (2 / std::hypot(2, 2));
  EXPECT_NEAR(std::hypot(o.x, o.y), r, 1e-9);
  EXPECT_NEAR(o.x * 2 - o.y * 0, 0, 1e-9) << "in line with the handle through the knot";
  EXPECT_LT(o.y, 0);
}

TEST(SplineForms, ContourTextDxfAndAnimation) {
  Options options;
  options.settings.SetOptionEx(CVelderSpline::kOptExCurveToDxf, FALSE);
  CVelderLayer layer = MakeLayer();
  CVelderSpline s;
  Fill(s, {C3dPoint(0, 0), C3dPoint(0, 5), C3dPoint(10, 5), C3dPoint(10, 0), C3dPoint(10, -5), C3dPoint(20, -5),
           C3dPoint(20, 0)});
  s.SetAttributes(0, nullptr, &layer, -1);

  const std::string text = cadtest::WriteText([&](CStdioFile& f) {
    // A flag of 1 asks for the opening MoveTo. The export clears it, so an entity written next
    // with the same flag would carry on the contour.
    int first = 1;
    s.ExportContourText(f, 1000, &first);
    EXPECT_EQ(first, 0);
  });
  EXPECT_EQ(text.rfind("  MoveTo 0, 0 ;\n", 0), 0u) << text;
  size_t count = 0;
  for (size_t at = text.find("BezierTo"); at != std::string::npos; at = text.find("BezierTo", at + 1)) ++count;
  // Each segment writes three lines, two handles and a knot, so two segments give six. The
  // animator below gets a whole segment in one call instead.
  EXPECT_EQ(count, 6u);
  EXPECT_NE(text.find("  BezierTo 20000, 0 ;\n"), std::string::npos);

  {
    DxfCapture chords;
    s.ExportDXF(&chords.io);
    const auto groups = chords.Groups();
    EXPECT_EQ(Names(groups).front(), "POLYLINE");
    EXPECT_TRUE(Values(groups, 42).empty()) << "chords have no bulges";
    EXPECT_GT(Names(groups).size(), 6u);
  }
  // The same spline is written twice, first as chords and now as a fitted curve. The bulges in
  // group 42 tell the two apart.
  options.settings.SetOptionEx(CVelderSpline::kOptExCurveToDxf, TRUE);
  {
    DxfCapture curve;
    s.ExportDXF(&curve.io);
    const auto groups = curve.Groups();
    EXPECT_EQ(Names(groups).front(), "POLYLINE");
    EXPECT_FALSE(Values(groups, 42).empty()) << "the fitted curve's arcs";
  }

  CRecordingPathAnimator animator;
  s.AnimatePath(animator);
  int beziers = 0;
  for (const auto& call : animator.m_calls)
    if (call.op == CRecordingPathAnimator::Op::bezierTo) ++beziers;
  EXPECT_EQ(beziers, 2) << "one per segment";
}

TEST(SplineForms, ArchiveRoundTripAndShortRecord) {
  RegisterCadModelClasses();
  CVelderSpline s;
  QuarterCircle(s, 10);
  s.SelectByDistance(C3dPoint(10, 0), 0.5);
  const cadtest::Bytes bytes = cadtest::Store([&](CArchive& ar) { s.Serialize(ar); });
  CVelderSpline read;
  cadtest::Load(bytes, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetPointCount(), 4);
  EXPECT_EQ(read.GetControlPoint(2), s.GetControlPoint(2));
  EXPECT_NEAR(read.SpanLength(), s.SpanLength(), kEps);

  // Thirty bytes end before all four points have been read, so the failure comes in the middle of
  // the list.
  cadtest::Bytes cut(bytes.begin(), bytes.begin() + 30);
  CVelderSpline target;
  Fill(target, {C3dPoint(1, 1)});
  EXPECT_THROW(cadtest::Load(cut, [&](CArchive& ar) { target.Serialize(ar); }), CArchiveException);
  // The target must still hold its own single point, neither emptied nor partly filled with points
  // from the record.
  EXPECT_EQ(target.GetPointCount(), 1) << "a failed read leaves the spline";
}

TEST(SplineIntersect, LineCrossingsNearestTheFirstPick) {
  CVelderSpline s;
  Fill(s, {C3dPoint(0, 0), C3dPoint(0, 5), C3dPoint(10, 5), C3dPoint(10, 0), C3dPoint(10, -5), C3dPoint(20, -5),
           C3dPoint(20, 0)});
  CVelderLine axis(C3dPoint(-5, 1), C3dPoint(25, 1));
  C3dPoint out;
  // The line y = 1 crosses the first arch twice, at about x = 0.15 and x = 9.85. The line was
  // picked at its left end, so the left crossing is expected.
  ASSERT_EQ(IntersectEntities(&axis, &s, C3dPoint(-5, 1), C3dPoint(0, 0), out, 0), 1);
  EXPECT_LT(out.x, 2);
  EXPECT_NEAR(out.y, 1, 1e-3);
  // With the spline passed first, the line's pick (12, 1) still decides, not the spline's (0, 0),
  // and the crossing near 9.85 is returned.
  ASSERT_EQ(IntersectEntities(&s, &axis, C3dPoint(0, 0), C3dPoint(12, 1), out, 0), 1);
  EXPECT_GT(out.x, 8);
  EXPECT_LT(out.x, 12);
  CVelderLine away(C3dPoint(0, 50), C3dPoint(20, 50));
  EXPECT_EQ(IntersectEntities(&away, &s, C3dPoint(0, 50), C3dPoint(0, 0), out, 0), 0);

  // The nearest point of a spline is the reference moved onto it.
  C3dPoint near;
  ASSERT_EQ(NearestPointOnEntity(C3dPoint(0, 0), &s, C3dPoint(5, 6), near), 1);
  // The first arch peaks in the middle of its segment at (5, 3.75), since (3 * 5 + 3 * 5) / 8 =
  // 3.75. The reference (5, 6) lies straight above it.
  EXPECT_NEAR(near.y, 3.75, 0.05) << "the top of the first arch";
}

TEST(Outlines, ArcsChordedLinesByTheirEnds) {
  CClipPolygon polygon;
  CTypedPtrList<CObList, CVelderData*> none;
  EXPECT_FALSE(AddEntities(polygon, none));
  EXPECT_EQ(polygon.GetCount(), 0);

  // Radius 100, length 628.3: 62 points between, then the end.
  const double sweep = 628.3 / 100;
  CVelderArc arc(C3dPoint(0, 0), 100, 0, sweep * 180 / M_PI);
  CVelderLine line(arc.GetEndPoint(), C3dPoint(0, 0));
  CTypedPtrList<CObList, CVelderData*> chain;
  // The list holds plain pointers and does not delete them, so objects on the stack may go in.
  chain.AddTail(&arc);
  ASSERT_TRUE(AddEntities(polygon, chain));
  // The start point is not among the 63, and the last of them, index 62, is the arc's end.
  EXPECT_EQ(polygon.GetCount(), 63);
  ExpectAt(polygon.GetPoint(62), arc.GetEndPoint().x, arc.GetEndPoint().y);

  CClipPolygon single;
  CTypedPtrList<CObList, CVelderData*> oneLine;
  oneLine.AddTail(&line);
  ASSERT_TRUE(AddEntities(single, oneLine));
  // A line adds a single point, so a corner shared by two entities in a chain does not go in
  // twice.
  EXPECT_EQ(single.GetCount(), 1);

  // A spline's outline follows it.
  CVelderSpline s;
  QuarterCircle(s, 100);
  CClipPolygon round;
  ASSERT_TRUE(AddSpline(round, s));
  ASSERT_GT(round.GetCount(), 3);
  // The margin of 0.1 has to cover both the chords and the cubic's own deviation from the circle,
  // nearly 0.03 at this radius.
  for (int i = 0; i < round.GetCount(); ++i)
    EXPECT_NEAR(std::hypot(round.GetPoint(i).x, round.GetPoint(i).y), 100, 0.1);
}

}  // namespace
