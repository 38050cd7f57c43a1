// Taper geometry, chord steps and the wire moves of the machine state.
#include <cmath>

#include "MachineFixture.h"
#include "toolpath/Affine.h"
#include "wedm/geometry/Span.h"
#include "wedm/model/PostTables.h"
#include "wedm/testing/RecordingWirePost.h"

namespace wedm {

namespace {

// Radians in one degree; the tapers in these tests are in degrees.
constexpr double kRad = 0.017453292519943;

CSpan Line(double x1, double y1, double x2, double y2, double t1, double t2) {
  CSpan s(C3dPoint(x1, y1, 0), C3dPoint(x2, y2, 0));
  s.m_dStartTaper = t1;
  s.m_dEndTaper = t2;
  return s;
}

// Direction 2 is anticlockwise: from (5, 0) about the origin to (0, 5) it gives the quarter circle
// of length 2.5π that the tests below count on.
CSpan Arc(int dir, C3dPoint start, C3dPoint centre, C3dPoint end, double t1 = 0.0, double t2 = 0.0) {
  CSpan s(dir, start, centre, end);
  s.m_dStartTaper = t1;
  s.m_dEndTaper = t2;
  return s;
}

}  // namespace

// With the UV plane 10 above the XY plane, a taper of t degrees shifts the upper line by 10 *
// tan(t), about 0.349 for 2 degrees. MakeUVSpan returns 0 when it has made the span.
TEST_F(MachineTest, MakeUVSpanCases) {
  m.SetZplanes(10.0, 0.0, 10.0);
  const double o2 = 10.0 * std::tan(2.0 * kRad);
  {  // constant taper line: moved to the right of travel
    CSpan xy = Line(0, 0, 10, 0, 2, 2), uv;
    EXPECT_EQ(m.MakeUVSpan(0, xy, uv), 0);
    EXPECT_NEAR(uv.m_ptStart.y, -o2, 1e-9);
    EXPECT_NEAR(uv.m_ptEnd.y, -o2, 1e-9);
    EXPECT_NEAR(uv.m_ptEnd.x, 10.0, 1e-9);
  }
  {  // a changing taper on a line: parallel tangents
    CSpan xy = Line(0, 0, 10, 0, 2, 3), uv;
    // The upper line would be shifted by 0.349 at one end and 0.524 at the other. Two parallel
    // tangents never cross, so there is no upper span and the result is 1.
    EXPECT_EQ(m.MakeUVSpan(0, xy, uv), 1);
  }
  {  // no taper and no bits: an exact copy
    CSpan xy = Arc(2, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0)), uv;
    EXPECT_EQ(m.MakeUVSpan(0, xy, uv), 0);
    EXPECT_TRUE(uv.m_ptStart == xy.m_ptStart && uv.m_ptEnd == xy.m_ptEnd && uv.m_dRadius == xy.m_dRadius);
  }
  {  // zero-radius corner, tapers 1 and 2: the tangents' crossing
    CSpan xy = Arc(2, C3dPoint(10, 0, 0), C3dPoint(10, 0, 0), C3dPoint(10, 0, 0), 1, 2), uv;
    // Three equal points give no direction, so the radius and the tangent angles are set by hand:
    // in along +x, out along +y.
    xy.m_dRadius = 0.0;
    xy.m_dStartAngle = 0.0;
    xy.m_dEndAngle = M_PI / 2;
    CSpan first(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)), second(C3dPoint(10, 0, 0), C3dPoint(10, 10, 0));
    C3dPoint expect;
    // Taper 1 moves the first line down to y = -0.175 and taper 2 moves the second out to x =
    // 10.349, so the upper corner is near (10.349, -0.175). The assertion stops the test if there
    // is no crossing, as expect would then mean nothing.
    ASSERT_EQ(m.IntersectTaperedLines(first.m_ptStart, first.m_ptEnd, 1.0, second.m_ptStart, second.m_ptEnd, 2.0,
                                      expect),
              1);
    EXPECT_EQ(m.MakeUVSpan(0, xy, uv), 0);
    EXPECT_NEAR(uv.m_ptStart.x, expect.x, 1e-6);
    EXPECT_NEAR(uv.m_ptStart.y, expect.y, 1e-6);
    EXPECT_TRUE(uv.m_ptStart == uv.m_ptEnd && uv.m_ptCentre == uv.m_ptEnd);
  }
  {  // cylindrical arc of radius 5, tapers 1 and 2: radius kept, tangent to both lines
    CSpan xy = Arc(2, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0), 1, 2), uv;
    ASSERT_EQ(m.MakeUVSpan(CSpan::kCylindricalArc, xy, uv), 0);
    EXPECT_NEAR(uv.m_dRadius, 5.0, 1e-9);
    EXPECT_NEAR(uv.m_ptCentre.Distance(uv.m_ptStart), 5.0, 1e-6);
    EXPECT_NEAR(uv.m_ptCentre.Distance(uv.m_ptEnd), 5.0, 1e-6);
    // The start tangent is the line through the tapered start along angle π/2.
    const C3dPoint ps = m.TaperPoint(C3dPoint(5, 0, 0), M_PI / 2, 1.0);
    EXPECT_NEAR(uv.m_ptStart.x, ps.x, 1e-6);
  }
}

TEST_F(MachineTest, ChordLengthIsBoundedForEveryTolerance) {
  struct Case {
    double tolerance, radius, expect;
  };
  // The tolerance is held in thousandths, so 5.0 is a height of 0.005 between chord and arc. The
  // length for radius 10 is sqrt(2 * 10 * 0.005 - 0.005 * 0.005), about 0.316. Zero and negative
  // tolerances use the minimum instead.
  const double s = 0.005;
  const double sMin = CMachineTool::kMinChordTolerance * 0.001;
  const Case cases[] = {
      {5.0, 10.0, std::sqrt(2 * 10.0 * s - s * s)},
      {0.0, 10.0, std::sqrt(2 * 10.0 * sMin - sMin * sMin)},  // the reset value
      {-3.0, 10.0, std::sqrt(2 * 10.0 * sMin - sMin * sMin)},
      {5.0, 0.0, 5.0},                                  // no radius: the tolerance as held
      {0.0, 0.0, CMachineTool::kMinChordTolerance},
  };
  for (const Case& c : cases) {
    m.m_dChordTolerance = c.tolerance;
    EXPECT_NEAR(m.GetChordLength(c.radius), c.expect, 1e-12) << c.tolerance << " " << c.radius;
    EXPECT_GT(m.GetChordLength(c.radius), 0.0);
  }
  m.m_dChordTolerance = 0.0;
  // A half circle of radius 1000000 at the smallest tolerance would need a huge number of steps,
  // so the count has to stop at the limit.
  const CSpan huge(1, C3dPoint(1e6, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-1e6, 0, 0));
  EXPECT_EQ(m.GetStepCount(huge), CMachineTool::kMaxSpanSteps);
}

TEST_F(MachineTest, StraightMovesRecordAngleOverTheUnsignedHeight) {
  settings.preferences |= WEDM_PREF_Z_DOWN;
  m.SetZplanes(20.0, 0.0, 20.0);
  m.BeginOperation(&display);
  // The z values of 5 are deliberately wrong: DrawWireMove writes the plane heights into the
  // caller's points, 0 for XY and -20 for UV with the Z-down preference.
  C3dPoint xy(10, 0, 5), uv(10, -1, 5);
  m.DrawWireMove(xy, uv, false, 0);
  EXPECT_EQ(xy.z, 0.0);
  EXPECT_EQ(uv.z, -20.0);
  ASSERT_EQ(Types(), (std::vector<int>{WCL_Zplanes, WCL_ThreadWire, WCL_Linlin}));
  const CCL_Linlin* move = At<CCL_Linlin>(2);
  // The records break arcs up over WSURF, the record's own thickness.
  double p = 0.0, q = 0.0;
  // The angles come from the recorded thickness, not from the UV height of -20, whose sign would
  // turn the tilt round. The upper point is 1 off in y, so p cannot be 0 and the comparison below
  // is a real one.
  CalcWireAngles(0.0, xy, uv, At<CCL_Zplanes>(0)->m_dThickness, p, q);
  EXPECT_NE(p, 0.0);
  EXPECT_NEAR(move->m_dP, p, 1e-12);
  EXPECT_NEAR(move->m_dQ, q, 1e-12);
  EXPECT_NEAR(m.m_dXYLength, 10.0, 1e-12);
  EXPECT_EQ(display.Calls("DrawMove").size(), 1u);

  // A rapid cuts the wire and counts no length; kind -1 records nothing.
  C3dPoint xy2(0, 0, 0), uv2(0, 0, 0);
  // The move starts with a threaded wire, so the cut is recorded at index 3, ahead of the move
  // itself.
  m.DrawWireMove(xy2, uv2, true, 0);
  EXPECT_EQ(Types().back(), WCL_Linlin);
  EXPECT_EQ(Types()[3], WCL_CutWire);
  EXPECT_NEAR(m.m_dXYLength, 10.0, 1e-12);
  const size_t n = Types().size();
  C3dPoint xy3(1, 0, 0), uv3(1, 0, 0);
  // A draw-only move still changes the machine position, as the last check shows, but adds no
  // record and does not thread the wire again.
  m.DrawWireMove(xy3, uv3, false, CMachineTool::kDrawOnly);
  EXPECT_EQ(Types().size(), n);
  EXPECT_FALSE(m.m_bThreaded);
  EXPECT_EQ(m.m_xy.x, 1.0);
}

TEST_F(MachineTest, TransformAppliesToFeedsButNotToKind0x40) {
  m.SetZplanes(10.0, 0.0, 10.0);
  CAffine shift(5.0, 0.0);
  m.SetTransform(&shift);
  C3dPoint xy(1, 0, 0), uv(1, 0, 0);
  // The shift of 5 is written into the caller's uv point, which goes from 1 to 6. The second move
  // carries the kNoUVTransform kind, and its uv stays at 2.
  m.DrawWireMove(xy, uv, false, 0);
  EXPECT_EQ(uv.x, 6.0);
  C3dPoint xy2(2, 0, 0), uv2(2, 0, 0);
  m.DrawWireMove(xy2, uv2, false, CMachineTool::kNoUVTransform);
  EXPECT_EQ(uv2.x, 2.0);
}

TEST_F(MachineTest, ArcMoveEdgeCases) {
  m.SetZplanes(10.0, 0.0, 10.0);
  m.BeginOperation(&display);
  // Two corner points: nothing at all.
  const CSpan corner = Arc(2, C3dPoint(1, 1, 0), C3dPoint(1, 1, 0), C3dPoint(1, 1, 0));
  m.CutArcArc(corner, corner, CCL_Arcarc::kStandardCone);
  // The one record is the planes record from BeginOperation. A corner pair must not even thread
  // the wire or touch the device.
  EXPECT_TRUE(m.m_clList.GetCount() == 1 && !m.m_bThreaded && display.device.calls.empty());

  const CSpan arc = Arc(2, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  m.CutArcArc(arc, arc, CCL_Arcarc::kStandardCone);
  ASSERT_EQ(Types(), (std::vector<int>{WCL_Zplanes, WCL_ThreadWire, WCL_Arcarc}));
  EXPECT_EQ(At<CCL_Arcarc>(2)->m_nKind, CCL_Arcarc::kStandardCone);
  EXPECT_EQ(At<CCL_Arcarc>(2)->m_nSplit, 1);
  EXPECT_EQ(At<CCL_Arcarc>(2)->m_uvArc.start.z, 10.0);
  EXPECT_EQ(display.device.calls.size(), 4u);  // pen, mode, two arcs

  // A transform held by the machine makes the pair independent.
  CAffine identity;
  // The identity moves nothing, yet the arc is recorded as general: holding a transform is what
  // counts, not its values.
  m.SetTransform(&identity);
  m.CutArcArc(arc, arc, CCL_Arcarc::kIsoRadius);
  EXPECT_EQ(At<CCL_Arcarc>(3)->m_nKind, CCL_Arcarc::kGeneral);

  // Against a point only the moving side's length grows.
  const double xyBefore = m.m_dXYLength, uvBefore = m.m_dUVLength;
  // The last argument puts the arc on the UV side. XY already stands at (0, 5) after the arcs
  // before, so its length does not grow, while UV gains a quarter of a circle of radius 5, that is
  // 2.5π.
  m.CutArcAgainstPoint(arc, C3dPoint(0, 5, 0), 1);
  EXPECT_NEAR(m.m_dUVLength - uvBefore, 2.5 * M_PI, 1e-9);
  EXPECT_EQ(m.m_dXYLength, xyBefore);
  EXPECT_EQ(Types().back(), WCL_ArcLin);
  EXPECT_EQ(m.m_xy.x, 0.0);
  EXPECT_NEAR(m.m_uv.y, 5.0, 1e-9);
}

TEST_F(MachineTest, ArcMovesWithoutOutputStillMove) {
  // The fixture turns output on, so it is switched off here. Position, cut length and status
  // messages must go on as before; only the list stays empty.
  GetWireRunFlags().clOutput = false;
  m.SetZplanes(10.0, 0.0, 10.0);
  const CSpan arc = Arc(2, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  const CSpan line(C3dPoint(5, 0, 0), C3dPoint(0, 5, 0));
  m.CutArcLine(arc, line, 0);
  EXPECT_TRUE(m.m_clList.IsEmpty());
  EXPECT_NEAR(m.m_xy.y, 5.0, 1e-9);
  EXPECT_NEAR(m.m_dXYLength, 2.5 * M_PI, 1e-9);
  EXPECT_FALSE(display.Calls("Status 7807").empty());
}

TEST_F(MachineTest, ArcAgainstLineTakesTheArcFromTheFlaggedSide) {
  m.SetZplanes(10.0, 0.0, 10.0);
  const CSpan arc = Arc(2, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  const CSpan line(C3dPoint(5, 0, 0), C3dPoint(0, 5, 0));
  // The first span is the XY side and the second the UV side in both calls; the flag only tells
  // which of them is the arc. The record must therefore hold the arc at z = 0 the first time and
  // at z = 10 the second.
  m.CutArcLine(arc, line, 0);  // arc on XY
  m.CutArcLine(line, arc, 1);  // arc on UV
  ASSERT_EQ(Types(), (std::vector<int>{WCL_Zplanes, WCL_ThreadWire, WCL_ArcLin, WCL_ArcLin}));
  const CCL_ArcLin* onXY = At<CCL_ArcLin>(2);
  const CCL_ArcLin* onUV = At<CCL_ArcLin>(3);
  EXPECT_EQ(onXY->m_nLineOnXY, 0);
  EXPECT_EQ(onXY->m_arc.start.z, 0.0);
  EXPECT_EQ(onXY->m_line.start.z, 10.0);
  EXPECT_EQ(onUV->m_nLineOnXY, 1);
  EXPECT_EQ(onUV->m_arc.start.z, 10.0);
  EXPECT_EQ(onUV->m_line.start.z, 0.0);
  EXPECT_EQ(onUV->m_line.end.y, 5.0);
}

TEST_F(MachineTest, ShortArcAsStepsIsOneStraightMove) {
  m.SetZplanes(10.0, 0.0, 10.0);
  m.m_dChordTolerance = 1000.0;  // 1 mm: longer than the arc
  const CSpan arc = Arc(2, C3dPoint(0.01, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 0.01, 0));
  // The arc is only about 0.016 long, so one step covers it. That step must land on the true arc
  // end at y = 0.01, while the UV side is held at (3, 3).
  m.CutArcAsSteps(arc, C3dPoint(3, 3, 0), 0);
  ASSERT_EQ(Types(), (std::vector<int>{WCL_Zplanes, WCL_ThreadWire, WCL_Linlin}));
  EXPECT_NEAR(At<CCL_Linlin>(2)->m_xyEnd.y, 0.01, 1e-12);
  EXPECT_EQ(At<CCL_Linlin>(2)->m_uvEnd.x, 3.0);
}

TEST_F(MachineTest, AnimationDrawsWithoutRecording) {
  m.SetZplanes(10.0, 0.0, 10.0);
  m.m_dChordTolerance = 10.0;
  m.SetDisplayMode(IWireDisplay::kAnimated);
  CAffine shift(1.0, 0.0);
  m.SetTransform(&shift);
  m.SetTransformSwitch(false);
  const CSpan arc = Arc(2, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0));
  m.BeginOperation(&display);
  // The display itself reports mode 0, so the animated mode is set again after BeginOperation has
  // been given the display.
  m.SetDisplayMode(IWireDisplay::kAnimated);
  m.CutArcArc(arc, arc, CCL_Arcarc::kStandardCone);
  // The animation draws many small moves of kind -1, but the list must hold the arc just once.
  EXPECT_EQ(Types(), (std::vector<int>{WCL_Zplanes, WCL_ThreadWire, WCL_Arcarc}));
  EXPECT_FALSE(display.Calls("DrawMove 0 -1").empty() && display.Calls("DrawMove -1").empty());
  // The switch is on after an animated move, whatever it was.
  EXPECT_TRUE(m.m_bTransformOn);
}

}  // namespace wedm
