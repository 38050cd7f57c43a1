// The fitted curve: fitting runs of points into lines and arcs, ellipses,
// the point list, cutting and reversing, the archive and the outside forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "StubDocument.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/EntityIntersections.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPolyline.h"
#include "cadmodel/VelderSettings.h"
#include "core/CTime.h"
#include "core/Exceptions.h"
#include "core/Settings.h"

namespace {

using namespace enttest;
using velder::kTypeArc;
using velder::kTypeLine;

constexpr double kEps = 1e-6;
// The z of a fit point is not a height: it holds the direction in degrees in which the curve
// passes the point, and kFree leaves that open.
constexpr double kFree = CVelderCurve::kFree;

// Fits the curve first if it is marked, then collects its spans in order. The pointers still
// belong to the curve, so do not use them after a change that makes it fit again.
std::vector<const CVelderData*> Spans(const CVelderCurve& curve) {
  curve.EnsureFitted();
  std::vector<const CVelderData*> out;
  for (POSITION pos = curve.GetHeadPosition(); pos;) out.push_back(curve.GetNextSpan(pos));
  return out;
}

void ExpectAt(const C3dPoint& p, double x, double y, const char* what = "") {
  EXPECT_NEAR(p.x, x, kEps) << what;
  EXPECT_NEAR(p.y, y, kEps) << what;
}

void Add(CVelderCurve& curve, std::initializer_list<C3dPoint> points) {
  for (const C3dPoint& p : points) curve.AddPoint(p);
}

// The settings store in a folder of the test's own.
class StoreFolder {
 public:
  // Points the store at the test's folder first and then clears it, so settings left by an earlier
  // run cannot change the defaults a test counts on.
  StoreFolder() {
    SetSettingsFolder((testing::TempDir() + "cad_curve_settings").c_str());
    CSettingsStore().DeleteKey("Software");
  }
  // The key is deleted while the test's folder is still set; after the reset DeleteKey would act
  // on a different store.
  ~StoreFolder() {
    CSettingsStore().DeleteKey("Software");
    SetSettingsFolder(nullptr);
  }
};

TEST(CurveFit, StraightRunsGiveOneLine) {
  struct Case {
    const char* name;
    std::vector<C3dPoint> points;
  };
  // All points lie on y = x / 2, so the inner ones must leave no joint behind.
  const Case cases[] = {
      {"two points", {C3dPoint(0, 0, kFree), C3dPoint(10, 5, kFree)}},
      {"three collinear", {C3dPoint(0, 0, kFree), C3dPoint(4, 2, kFree), C3dPoint(10, 5, kFree)}},
      {"four collinear", {C3dPoint(0, 0, kFree), C3dPoint(2, 1, kFree), C3dPoint(6, 3, kFree), C3dPoint(10, 5, kFree)}},
  };
  for (const Case& c : cases) {
    CVelderCurve curve;
    for (const C3dPoint& p : c.points) curve.AddPoint(p);
    curve.FitCurve();
    const auto spans = Spans(curve);
    ASSERT_EQ(spans.size(), 1u) << c.name;
    EXPECT_EQ(spans[0]->Identify(), kTypeLine) << c.name;
    ExpectAt(spans[0]->GetStartPoint(), 0, 0, c.name);
    ExpectAt(spans[0]->GetEndPoint(), 10, 5, c.name);
  }
}

// The four corners lie on one circle about (0.5, 0.5) with radius 0.7071. Each span is the quarter
// of it around one corner, so the joints are not the given points but the places where the circle
// is farthest out on each side.
TEST(CurveFit, ClosedSquareGivesFourQuarterArcsAboutItsCentre) {
  // Anticlockwise and clockwise: the arcs turn the way the points go.
  const std::vector<C3dPoint> ccw = {C3dPoint(0, 0, kFree), C3dPoint(1, 0, kFree), C3dPoint(1, 1, kFree),
                                     C3dPoint(0, 1, kFree), C3dPoint(0, 0, kFree)};
  const std::vector<C3dPoint> cw(ccw.rbegin(), ccw.rend());
  for (const auto* points : {&ccw, &cw}) {
    CVelderCurve curve;
    for (const C3dPoint& p : *points) curve.AddPoint(p);
    curve.FitCurve();
    const auto spans = Spans(curve);
    ASSERT_EQ(spans.size(), 4u);
    // Compares addresses to tell which list is in use; 2 is anticlockwise and 1 clockwise.
    const int direction = points == &ccw ? 2 : 1;
    for (const CVelderData* span : spans) {
      ASSERT_EQ(span->Identify(), kTypeArc);
      const C3dArc& arc = static_cast<const CVelderArc*>(span)->GetArc();
      ExpectAt(arc.centre, 0.5, 0.5, "centre");
      EXPECT_NEAR(arc.radius, std::sqrt(0.5), 1e-6);
      EXPECT_NEAR(span->SpanLength(), 2 * M_PI * std::sqrt(0.5) / 4, 1e-6) << "a quarter";
      EXPECT_EQ(arc.dir, direction);
    }
    // Starts and ends at the touching point on the last side: x = 0
    // anticlockwise, y = 0 clockwise.
    const double out = 0.5 - std::sqrt(0.5);
    const C3dPoint touch = points == &ccw ? C3dPoint(out, 0.5) : C3dPoint(0.5, out);
    ExpectAt(spans.front()->GetStartPoint(), touch.x, touch.y);
    ExpectAt(spans.back()->GetEndPoint(), touch.x, touch.y);
    // Each span starts where the one before it ends, so the arcs join without a gap.
    for (size_t i = 1; i < spans.size(); ++i)
      ExpectAt(spans[i]->GetStartPoint(), spans[i - 1]->GetEndPoint().x, spans[i - 1]->GetEndPoint().y);
  }
}

TEST(CurveFit, DirectionPointEndsARun) {
  // Without a repeated copy nothing joins the direction point to the next.
  CVelderCurve alone;
  // The middle point has z = 0.0, a given direction and not a free one. It ends the run, so the
  // curve stops at (10, 0) and does not reach (20, 5).
  Add(alone, {C3dPoint(0, 0, kFree), C3dPoint(10, 0, 0.0), C3dPoint(20, 5, kFree)});
  alone.FitCurve();
  auto spans = Spans(alone);
  ASSERT_FALSE(spans.empty());
  ExpectAt(spans.back()->GetEndPoint(), 10, 0);

  // SetLastAngle repeats the point, so the next run starts there and leaves
  // it in the given direction.
  CVelderCurve joined;
  Add(joined, {C3dPoint(0, 0, kFree), C3dPoint(10, 0, kFree)});
  // The count goes from 2 to 3: one copy of (10, 0) closes the first run and the other opens the
  // next.
  ASSERT_EQ(joined.SetLastAngle(0.0), 1);
  EXPECT_EQ(joined.GetPointCount(), 3);
  joined.AddPoint(C3dPoint(20, 5, kFree));
  joined.FitCurve();
  spans = Spans(joined);
  ExpectAt(spans.back()->GetEndPoint(), 20, 5);
  // How many spans a run yields is not fixed here, so the joint is looked up by its place and not
  // by an index.
  bool joinsAtTen = false;
  for (size_t i = 1; i < spans.size(); ++i)
    if (spans[i]->GetStartPoint().Distance(C3dPoint(10, 0)) < kEps) {
      joinsAtTen = true;
      EXPECT_NEAR(spans[i]->GetStartAngle(), 0.0, 1e-6) << "leaves in the given direction";
    }
  EXPECT_TRUE(joinsAtTen);
}

TEST(CurveFit, HardRunsEndWithFiniteSpans) {
  // Hairpins, steps far below the fitting's resolution and huge spreads
  // must end the solve and give usable spans.
  const std::vector<std::vector<C3dPoint>> runs = {
      {C3dPoint(0, 0, kFree), C3dPoint(10, 0, kFree), C3dPoint(0, 0.001, kFree), C3dPoint(10, 0.002, kFree),
       C3dPoint(0, 0.003, kFree)},
      {C3dPoint(0, 0, kFree), C3dPoint(1e6, 1, kFree), C3dPoint(1e6 + 1e-3, -1, kFree), C3dPoint(0, 2, kFree)},
      {C3dPoint(0, 0, kFree), C3dPoint(1, 1, kFree), C3dPoint(1, 1, kFree), C3dPoint(2, 0, kFree),
       C3dPoint(3, 1e-9, kFree), C3dPoint(4, -5, kFree)},
  };
  // No shape is expected of these runs, just finite ends and lengths. The last one also holds the
  // same point twice, a step of length zero.
  for (const auto& run : runs) {
    CVelderCurve curve;
    for (const C3dPoint& p : run) curve.AddPoint(p);
    curve.FitCurve();
    for (const CVelderData* span : Spans(curve)) {
      EXPECT_TRUE(std::isfinite(span->GetStartPoint().x) && std::isfinite(span->GetEndPoint().y));
      EXPECT_TRUE(std::isfinite(span->SpanLength()));
    }
  }
}

TEST(CurveFit, RefitsOnlyWhenMarked) {
  CVelderCurve curve;
  Add(curve, {C3dPoint(0, 0, kFree), C3dPoint(5, 3, kFree), C3dPoint(10, 0, kFree)});
  // The address of the first span serves as the mark: if any of the reads below fitted the curve
  // again, the spans would be new objects.
  const CVelderData* first = Spans(curve).front();
  curve.GetExtent();
  curve.SpanLength();
  DxfCapture dxf;
  curve.ExportDXF(&dxf.io);
  EXPECT_EQ(Spans(curve).front(), first) << "an unchanged curve keeps its spans";
  // From here on first must not be used, since the next call of Spans fits the curve again.
  curve.AddPoint(C3dPoint(15, 3, kFree));
  EXPECT_TRUE(curve.NeedsFit());
  ExpectAt(Spans(curve).back()->GetEndPoint(), 15, 3);
}

TEST(CurvePoints, AnglesAndClosing) {
  CVelderCurve curve;
  // An empty curve refuses all three edits with 0 and does not throw.
  EXPECT_EQ(curve.SetLastAngle(10), 0) << "no points";
  EXPECT_EQ(curve.CloseCurve(), 0);
  EXPECT_EQ(curve.RemoveLastPoint(), 0);
  curve.AddPointXYZ(1, 2, kFree);
  // An angle of 400 is accepted but means no direction. There is also no run before a lone point
  // that would have to be ended, so no copy is added.
  ASSERT_EQ(curve.SetLastAngle(400), 1);
  EXPECT_EQ(curve.GetPointCount(), 1) << "a lone point is not repeated";
  C3dPoint p;
  int i = 0;
  curve.GetPoint(&i, &p);
  EXPECT_EQ(p.z, kFree) << "400 leaves the direction free";
  curve.AddPointXYZ(5, 2, kFree);
  // -360 still counts as a direction and is stored as given, without being turned into 0. The copy
  // is the third point, at index 2.
  curve.SetLastAngle(-360);
  ASSERT_EQ(curve.GetPointCount(), 3);
  i = 2;
  curve.GetPoint(&i, &p);
  EXPECT_EQ(p.z, -360.0);
  // One past the last index: GetPoint answers 0.
  i = 3;
  EXPECT_EQ(curve.GetPoint(&i, &p), 0);

  CVelderCurve closed;
  Add(closed, {C3dPoint(0, 0, kFree), C3dPoint(4, 0, kFree), C3dPoint(0, 0, kFree)});
  // CloseCurve appends the first point unless the last one equals it, and the comparison includes
  // z. A last point with direction 90 therefore gets a fourth point behind it, although the place
  // is the same.
  closed.CloseCurve();
  EXPECT_EQ(closed.GetPointCount(), 3) << "last equals first";
  CVelderCurve turned;
  Add(turned, {C3dPoint(0, 0, kFree), C3dPoint(4, 0, kFree), C3dPoint(0, 0, 90)});
  turned.CloseCurve();
  EXPECT_EQ(turned.GetPointCount(), 4) << "same place, other direction";
  // RemoveLastPoint returns the number of points that are left.
  EXPECT_EQ(turned.RemoveLastPoint(), 3);
}

TEST(CurveEllipse, SegmentSettingAndBadAxes) {
  // Must be made before the ellipse: the number of segments comes from the settings store, and the
  // count of 27 below holds for an empty one.
  StoreFolder folder;
  CVelderCurve curve;
  // Centre, long half axis 8, ratio 0.5 for the short one of 4, rotation of 0.3 rad, and the
  // direction.
  ASSERT_EQ(curve.CreateEllipse(C3dPoint(10, 20), 8, 0.5, 0.3, 2), 1);
  EXPECT_EQ(curve.GetPointCount(), 27) << "24 gives 26 intervals";
  for (const CVelderData* span : Spans(curve)) {
    // Mid points lie on the ellipse (in its own axes).
    C3dPoint m = span->PointAt(0.5);
    const double dx = m.x - 10, dy = m.y - 20;
    // Turns the offset back by the rotation of 0.3, so that u and v lie along the axes and can be
    // put into the equation with 8 squared and 4 squared. The tolerance of 0.01 allows for arcs
    // that just approximate the ellipse.
    const double u = dx * std::cos(0.3) + dy * std::sin(0.3), v = -dx * std::sin(0.3) + dy * std::cos(0.3);
    EXPECT_NEAR(u * u / 64 + v * v / 16, 1.0, 0.01);
  }
  EXPECT_TRUE(curve.IsClosed());

  VelderSettings().SetDefaultISO(CVelderSettings::kEllipseSegments, 5);
  // 8 intervals need 9 points, because the first is repeated at the end to close the curve.
  ASSERT_EQ(curve.CreateEllipse(C3dPoint(0, 0), 8, 0.5, 0, 1), 1);
  EXPECT_EQ(curve.GetPointCount(), 9) << "5 is stored as 6, which gives 8 intervals";

  // A zero or negative axis and a zero ratio are refused before the points are touched, so the 9
  // from the call above remain.
  for (const auto& [a, ratio] : {std::pair{0.0, 0.5}, std::pair{8.0, 0.0}, std::pair{-1.0, 0.5}}) {
    EXPECT_EQ(curve.CreateEllipse(C3dPoint(0, 0), a, ratio, 0, 2), 0);
    EXPECT_EQ(curve.GetPointCount(), 9) << "points unchanged";
  }
}

TEST(CurveEllipse, ArcsAndCircles) {
  StoreFolder folder;
  CVelderCurve whole;
  ASSERT_EQ(whole.CreateEllipseArc(C3dPoint(5, 0), C3dPoint(0, 5), C3dPoint(5, 0), C3dPoint(0, 0), 5, 1, 0), 1);
  EXPECT_EQ(whole.GetPointCount(), 27) << "equal ends: the whole ellipse";

  CVelderCurve quarter;
  // The angles are in radians. With half axes of 10 and 5 the quarter runs from (10, 0) to (0, 5).
  ASSERT_EQ(quarter.CreateEllipseArcByAngles(0, M_PI / 2, C3dPoint(0, 0), 10, 0.5, 0), 1);
  EXPECT_NEAR(quarter.GetStartPoint().x, 10, 1e-3);
  EXPECT_NEAR(quarter.GetStartPoint().y, 0, 1e-3);
  EXPECT_NEAR(quarter.GetEndPoint().x, 0, 1e-3);
  EXPECT_NEAR(quarter.GetEndPoint().y, 5, 1e-3);
  // The quarter is about 12.1 long and the whole ellipse about 48.4, so the bound would catch an
  // arc that went the long way round.
  EXPECT_LT(quarter.SpanLength(), 13) << "only a quarter of the ellipse";

  CVelderCircle circle(C3dPoint(3, 4), 4);  // diameter
  // The constructor leaves the curve with its spans in place, so it is not marked for fitting. A
  // diameter of 4 gives a length of about 12.57.
  CVelderCurve fromCircle(circle);
  EXPECT_FALSE(fromCircle.NeedsFit());
  EXPECT_NEAR(fromCircle.SpanLength(), 4 * M_PI, 0.01);
}

TEST(CurveEdit, ReverseTrimAndSpansWithoutPoints) {
  CVelderCurve curve;
  Add(curve, {C3dPoint(0, 0, kFree), C3dPoint(5, 3, kFree), C3dPoint(10, 0, kFree)});
  // Reversing turns the spans round and drops the fit points. From then on the spans are the only
  // geometry, so the curve must not be marked for fitting: there would be nothing to fit it from.
  curve.Reverse();
  EXPECT_EQ(curve.GetPointCount(), 0);
  ExpectAt(curve.GetStartPoint(), 10, 0);
  // A distance to beat, set so large that any fit point would win. NearPoint looks at fit points
  // alone, so it finds nothing although a span starts exactly at (10, 0).
  double best = 1e64;
  C3dPoint found;
  EXPECT_EQ(curve.NearPoint(best, C3dPoint(10, 0), found), 0) << "no fit points left";
  EXPECT_FALSE(curve.NeedsFit());

  // A cut at either end still trims: the whole curve stays, as spans.
  for (const C3dPoint& at : {C3dPoint(0, 0), C3dPoint(10, 0)}) {
    CVelderCurve line;
    Add(line, {C3dPoint(0, 0, kFree), C3dPoint(10, 0, kFree)});
    C3dPoint cut = at, side(5, 0);
    // TrimAt keeps the part on which the side point lies. A cut at an end removes no length, yet
    // it returns 1 and turns the curve into spans without points.
    EXPECT_EQ(line.TrimAt(&cut, &side, 1), 1);
    EXPECT_EQ(line.GetPointCount(), 0);
    EXPECT_NEAR(line.SpanLength(), 10, kEps);
  }
  CVelderCurve line;
  Add(line, {C3dPoint(0, 0, kFree), C3dPoint(10, 0, kFree)});
  C3dPoint cut(4, 0), side(8, 0), off(4, 7);
  // The refused cut leaves the line as it was, which the trim that follows depends on.
  EXPECT_EQ(line.TrimAt(&off, &side, 1), 0) << "a cut off the curve";
  ASSERT_EQ(line.TrimAt(&cut, &side, 1), 1);
  ExpectAt(line.GetStartPoint(), 4, 0);
  ExpectAt(line.GetEndPoint(), 10, 0);
}

TEST(CurveEdit, StretchMovesPickedPointsAndRefits) {
  CVelderCurve curve;
  Add(curve, {C3dPoint(0, 0, kFree), C3dPoint(5, 3, kFree), C3dPoint(10, 0, kFree)});
  curve.FitCurve();
  // Picking comes before stretching: Stretch moves just the points marked here. (10, 0) goes to
  // (12, 0), while (0, 0) is outside the distance of 0.5 and stays.
  EXPECT_EQ(curve.SelectByDistance(C3dPoint(10, 0), 0.5), velder::kPickAll);
  curve.Stretch(C3dPoint(2, 0), 0);
  EXPECT_TRUE(curve.NeedsFit());
  ExpectAt(curve.GetEndPoint(), 12, 0);
  ExpectAt(curve.GetStartPoint(), 0, 0);
}

TEST(CurveIntersect, LineThroughASpanJoint) {
  CVelderCurve curve;
  Add(curve, {C3dPoint(0, 0, kFree), C3dPoint(1, 0, kFree), C3dPoint(1, 1, kFree), C3dPoint(0, 1, kFree),
              C3dPoint(0, 0, kFree)});
  const auto spans = Spans(curve);
  const C3dPoint joint = spans[1]->GetStartPoint();
  const C3dPoint centre(0.5, 0.5);
  // Runs from the centre through the joint to three times the distance, so the crossing falls
  // where two spans meet and both could claim it.
  CVelderLine line(centre, C3dPoint(centre.x + 3 * (joint.x - centre.x), centre.y + 3 * (joint.y - centre.y)));
  C3dPoint out;
  // With a curve the result is 1 when a crossing is found, even though the unbounded line meets
  // this one twice; the pick decides which crossing is given.
  ASSERT_EQ(IntersectEntities(&line, &curve, joint, joint, out, 0), 1);
  ExpectAt(out, joint.x, joint.y);
  // The far crossing when the pick lies beyond the centre.
  const C3dPoint far(2 * centre.x - joint.x, 2 * centre.y - joint.y);
  ASSERT_EQ(IntersectEntities(&curve, &line, far, far, out, 0), 1);
  ExpectAt(out, far.x, far.y);
  // Passes the centre at a distance of about 3.3, well outside the radius of 0.7071.
  CVelderLine away(C3dPoint(5, 5), C3dPoint(6, 9));
  EXPECT_EQ(IntersectEntities(&away, &curve, joint, joint, out, 0), 0);
}

TEST(CurveForms, ArchiveRoundTripAndOlderRecords) {
  // Reading through an object pointer has to find the class by what the archive says, so the
  // classes must be registered before the load.
  RegisterCadModelClasses();
  CVelderCurve curve;
  Add(curve, {C3dPoint(0, 0, kFree), C3dPoint(5, 3, 45), C3dPoint(10, 0, kFree)});
  curve.FitCurve();
  const cadtest::Bytes bytes = cadtest::Store([&](CArchive& ar) { ar << static_cast<CObject*>(&curve); });
  CObject* read = nullptr;
  cadtest::Load(bytes, [&](CArchive& ar) { ar >> read; });
  auto* copy = dynamic_cast<CVelderCurve*>(read);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPointCount(), 3);
  EXPECT_EQ(copy->GetSpanCount(), curve.GetSpanCount());
  EXPECT_NEAR(copy->SpanLength(), curve.SpanLength(), kEps);
  // The object made by the archive belongs to the reader.
  delete read;

  // The older record: no points, 32-byte records dropped, spans kept.
  CVelderLine span(C3dPoint(0, 0), C3dPoint(3, 4));
  // Writes the older layout field by field; the order is the format and must not change. records
  // is the count stated in the archive and actual the number of 32-byte records that follow, so
  // unequal values make a damaged archive.
  auto older = [&](DWORD records, int actual) {
    return cadtest::Store([&](CArchive& ar) {
      // The width, checked at the end as 1.5.
      ar << 1.5f;
      ar << static_cast<CObject*>(nullptr);
      ar << int32_t{0} << int32_t{7} << int16_t{0} << 0.0;
      C3dPoint().Serialize(ar);
      C3dRect().Serialize(ar);
      ar.WriteCount(records);
      for (int i = 0; i < actual * 32; ++i) ar << BYTE{0};
      ar.WriteCount(1);
      ar << static_cast<CObject*>(&span);
      ar << int32_t{-1} << DWORD{1} << static_cast<CObject*>(nullptr) << int32_t{0} << int32_t{-1};
    });
  };
  cadtest::CStubDocument doc;
  doc.stamp = CTime(2001, 6, 20, 14, 9, 0).GetTime();
  CVelderCurve old;
  cadtest::Load(older(2, 2), [&](CArchive& ar) {
    // Set before Serialize, so that the document with its stamp can be reached from the archive
    // while the curve is read.
    ar.m_pDocument = &doc;
    old.Serialize(ar);
  });
  EXPECT_EQ(old.GetPointCount(), 0);
  EXPECT_EQ(old.GetSpanCount(), 1);
  EXPECT_NEAR(old.SpanLength(), 5, kEps);
  EXPECT_EQ(old.GetWidth(), 1.5);

  CVelderCurve kept;
  Add(kept, {C3dPoint(0, 0, kFree), C3dPoint(1, 1, kFree)});
  // A million records are announced, 32 million bytes, but one follows. The read runs into the end
  // of the data and throws, and the two points added above must still be there: the old contents
  // may not be given up before the read has succeeded.
  EXPECT_THROW(cadtest::Load(older(1000000, 1),
                             [&](CArchive& ar) {
                               ar.m_pDocument = &doc;
                               kept.Serialize(ar);
                             }),
               CArchiveException);
  EXPECT_EQ(kept.GetPointCount(), 2) << "a failed read leaves the curve";
}

TEST(CurveForms, DxfCarriesTheArcsAsBulgesAndPolylineTakesSpans) {
  CVelderCurve curve;
  Add(curve, {C3dPoint(0, 0, kFree), C3dPoint(1, 0, kFree), C3dPoint(1, 1, kFree), C3dPoint(0, 1, kFree),
              C3dPoint(0, 0, kFree)});
  DxfCapture dxf;
  curve.ExportDXF(&dxf.io);
  const auto groups = dxf.Groups();
  const auto names = Names(groups);
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "POLYLINE");
  EXPECT_EQ(names.back(), "SEQEND");
  const auto bulges = Values(groups, 42);
  // One bulge for each arc. A bulge is the tangent of a quarter of the arc's angle: 90 / 4 = 22.5
  // degrees gives about 0.4142, positive for anticlockwise.
  ASSERT_EQ(bulges.size(), 4u);
  for (double b : bulges) EXPECT_NEAR(b, std::tan(M_PI / 8), 1e-4) << "quarter arcs anticlockwise";

  CVelderPolyline poly(C3dPoint(0, 0));
  // The polyline receives the four spans, and the curve can still be measured afterwards for the
  // comparison.
  curve.AddToPolyline(&poly);
  EXPECT_EQ(poly.GetSpanCount(), 4);
  EXPECT_NEAR(poly.SpanLength(), curve.SpanLength(), kEps);
}

}  // namespace
