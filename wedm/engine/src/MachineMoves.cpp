// Taper geometry and the wire moves of the machine state: straight moves,
// arc pairs, an arc against a line or a fixed point, and their animation.
#include <cmath>
#include <memory>

#include "MachineEmit.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Affine.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/WireDisplay.h"
#include "wedm/geometry/Span.h"
#include "wedm/geometry/WireDevice.h"
#include "wedm/model/ClRecords.h"
#include "wedm/model/PostTables.h"

namespace wedm {

namespace {

constexpr double kDegToRad = 0.017453292519943;

C3dArc ToArc(const CSpan& s) { return C3dArc(s.m_nDir, s.m_ptStart, s.m_ptCentre, s.m_ptEnd); }
C3dLine ToLine(const CSpan& s) { return C3dLine(s.m_ptStart, s.m_ptEnd); }

}  // namespace

// ---- Taper geometry -----------------------------------------------------------------

C3dPoint CMachineTool::TaperPoint(const C3dPoint& p, double angle, double taper) const {
  // The taper is in degrees, the direction in radians. The point moves to the right of the
  // direction for a positive taper: thickness 20 and taper 10 give 0.1763 * 20 = 3.53, so at angle
  // 0 y drops by 3.53.
  const double o = std::tan(taper * kDegToRad) * m_dThickness;
  return C3dPoint(p.x + std::sin(angle) * o, p.y - std::cos(angle) * o, p.z);
}

// Derives the upper span from the lower one; 0 on success, 1 when the tapered tangents do not meet
// or cannot be filleted. It recalculates the caller's xy first, because the end angles read below
// must match its points.
int CMachineTool::MakeUVSpan(int options, CSpan& xy, CSpan& uv) const {
  xy.Recalculate();
  uv = xy;
  const bool programmed = (options & CSpan::kProgrammedRadiusArc) != 0;
  const bool cylindrical = (options & CSpan::kCylindricalArc) != 0;
  if (!programmed && !cylindrical && xy.m_dStartTaper == 0.0 && xy.m_dEndTaper == 0.0) return 0;
  const C3dPoint ps = TaperPoint(uv.m_ptStart, xy.m_dStartAngle, xy.m_dStartTaper);
  const C3dPoint pe = TaperPoint(uv.m_ptEnd, xy.m_dEndAngle, xy.m_dEndTaper);
  // With equal tapers both ends shift by the same amount and the centre stays, giving a cone. A
  // counter-clockwise arc of radius 10 whose ends move outward by 3.53 gets an upper radius of
  // 13.53.
  if (!programmed && !cylindrical && xy.m_dStartTaper == xy.m_dEndTaper) {
    uv.m_ptStart = ps;
    uv.m_ptEnd = pe;
    uv.m_dRadius = uv.m_ptCentre.Distance(pe);
    uv.Recalculate();
    return 0;
  }
  // Otherwise the upper arc is rebuilt as a fillet: one line through each shifted end in that
  // end's direction, cut at their common corner x, with the arc rounding that corner.
  CSpan first(ps, xy.m_dStartAngle), second(pe, xy.m_dEndAngle);
  first.ExtendLine();
  second.ExtendLine();
  C3dPoint x;
  if (!CSpan::IntersectLines(first, second, x)) return 1;
  first.m_ptEnd = x;
  first.Recalculate();
  second.m_ptStart = second.m_ptCentre = x;
  second.Recalculate();
  // A programmed radius takes precedence when both option bits are set; without that bit the upper
  // arc gets the radius of the lower one.
  const double radius = programmed ? xy.m_dUVRadius : xy.m_dRadius;
  // Radius 0 means a sharp upper corner: the span shrinks to the point x, which still counts as
  // success.
  if (radius == 0.0) {
    uv.m_ptStart = uv.m_ptCentre = uv.m_ptEnd = x;
    uv.m_dRadius = 0.0;
    return 0;
  }
  // Copied from uv so that the fillet turns the same way as the lower arc.
  CSpan fillet = uv;
  fillet.m_dRadius = radius;
  if (!CSpan::Fillet(first, second, fillet)) return 1;
  uv = fillet;
  uv.m_dRadius = radius;
  return 0;
}

// Shifts both lines by their own tapers and crosses them at the upper level. Returns 1 when a
// point was found, the opposite sense to MakeUVSpan.
int CMachineTool::IntersectTaperedLines(const C3dPoint& p1, const C3dPoint& p2, double taper1, const C3dPoint& p3,
                                        const C3dPoint& p4, double taper2, C3dPoint& out) const {
  CSpan a, b;
  CSpan(p1, p2).Offset(std::tan(taper1 * kDegToRad) * m_dThickness, a);
  CSpan(p3, p4).Offset(std::tan(taper2 * kDegToRad) * m_dThickness, b);
  return CSpan::IntersectLines(a, b, out) ? 1 : 0;
}

// Here the taper applies to the line alone; span is intersected as it is handed in.
int CMachineTool::IntersectTaperedLineSpan(const CSpan& span, const C3dPoint& p1, const C3dPoint& p2, double taper,
                                           C3dPoint& out) const {
  CSpan line;
  CSpan(p1, p2).Offset(std::tan(taper * kDegToRad) * m_dThickness, line);
  return CSpan::Intersect(&line, &span, out) ? 1 : 0;
}

double CMachineTool::GetChordLength(double radius) const {
  // A tolerance of 0 (the reset value) or less would give chords of no
  // length and endless steps.
  const double tolerance = m_dChordTolerance > kMinChordTolerance ? m_dChordTolerance : kMinChordTolerance;
  // The tolerance is in micrometres, s in millimetres. The result is half the chord whose height
  // over the arc is s: tolerance 1 and radius 10 give sqrt(0.02 - 0.000001) = 0.141.
  const double s = tolerance * 0.001;
  const double v = 2.0 * radius * s - s * s;
  // A radius of 0 makes v negative, so the tolerance itself serves as the step length.
  if (!(v > 0.0)) return tolerance;
  return std::sqrt(v);
}

int CMachineTool::GetStepCount(const CSpan& span) const {
  // Rounds up to whole steps: a full circle of radius 10 is 62.83 long, and 62.83 / 0.1414 = 444.3
  // gives 445. The negated test below also catches a value that is not a number, and the cap comes
  // before the conversion to int.
  const double n = std::floor(span.GetLength() / GetChordLength(span.m_dRadius)) + 1.0;
  if (!(n >= 1.0)) return 1;
  return n > kMaxSpanSteps ? kMaxSpanSteps : static_cast<int>(n);
}

// ---- Moves -------------------------------------------------------------------------

void CMachineTool::DrawArcSpan(const CSpan& span) {
  if (span.IsArc())
    m_pDevice->DrawArc(span.m_ptStart, span.m_ptCentre, span.m_ptEnd, span.m_nDir);
  else
    m_pDevice->DrawLine(span.m_ptStart, span.m_ptEnd);
}

// Moves the wire from the current position to xy and uv. It writes to both arguments: their
// heights are set and uv may be transformed in place, so callers that loop hand in fresh copies.
// With kDrawOnly the step gets no record, adds no cut length and skips AfterMove, as the caller
// accounts for the whole arc.
void CMachineTool::DrawWireMove(C3dPoint& xy, C3dPoint& uv, bool rapid, int kind) {
  xy.z = 0.0;
  uv.z = m_dThickness;
  if (!rapid && m_pTransform && m_bTransformOn && kind != kNoUVTransform) m_pTransform->TransformPoint(uv);
  if (rapid)
    CutWire();
  else if (kind != kDrawOnly)
    ThreadWire();
  m_xyExtents += xy;
  m_uvExtents += uv;
  if (GetWireRunFlags().clOutput && kind != kDrawOnly) {
    // The angles are taken over the height the records break arcs up on,
    // which has no sign.
    const double reference = xy.Distance(m_xy) > CSpan::kTol ? m_xy.Absang(xy) : m_uv.Absang(uv);
    double p = 0.0, q = 0.0;
    CalcWireAngles(reference, xy, uv, std::fabs(m_dThickness), p, q);
    Emit<CCL_Linlin>(false, m_xy, xy, m_uv, uv, p, q, rapid, kind);
  }
  if (m_pView) m_pView->DrawMove(m_xy, m_uv, xy, uv, rapid, kind);
  if (!rapid && kind != kDrawOnly) {
    m_dXYLength += m_xy.Distance(xy);
    m_dUVLength += m_uv.Distance(uv);
    ShowCutLengths(m_dXYLength, m_dUVLength);
  }
  // The position changes after the record, the drawing and the lengths, which need the old one as
  // their start. Draw-only steps change it too, so each begins where the last ended.
  m_xy = xy;
  m_uv = uv;
  UpdateWireStatistics(m_xy, m_uv);
  if (kind != kDrawOnly) AfterMove();
}

namespace {

// Arc records are dropped without a word when memory runs out; the move
// still goes on.
template <class Record, class... Args>
void AppendQuietly(CCLdataList* list, Args&&... args) {
  // The unique_ptr owns the record until AddTail has returned; if the list runs out of memory the
  // record is freed, and after release the list is its sole holder.
  CatchOutOfMemory([&] {
    auto record = std::make_unique<Record>(std::forward<Args>(args)...);
    list->AddTail(record.get());
    record.release();
  });
}

}  // namespace

// Common end of CutArcArc and CutArcLine. It adds the true span lengths, which animation steps
// leave out, and sets the position to the exact span ends.
void CMachineTool::FinishPairMove(const CSpan& xy, const CSpan& uv) {
  if (m_pView && m_pDevice) {
    SelectMovePen();
    DrawArcSpan(xy);
    DrawArcSpan(uv);
    if (Preferences() & WEDM_PREF_DRAW_WIRE) m_pView->DrawWireSegment(xy.m_ptEnd, uv.m_ptEnd, IWireDevice::kCopyPen);
  }
  m_dXYLength += xy.GetLength();
  m_dUVLength += uv.GetLength();
  ShowCutLengths(m_dXYLength, m_dUVLength);
  m_xy = xy.m_ptEnd;
  m_uv = uv.m_ptEnd;
  UpdateWireStatistics(m_xy, m_uv);
  AfterMove();
}

// Cuts an arc on both levels as one record. Two zero radii are no move at all. Since the transform
// may change the upper arc, the pair is then recorded in the general form.
void CMachineTool::CutArcArc(CSpan xy, CSpan uv, int form) {
  if (xy.m_dRadius == 0.0 && uv.m_dRadius == 0.0) return;
  xy.SetZ(0.0);
  uv.SetZ(m_dThickness);
  if (m_pTransform && m_bTransformOn) {
    uv.Transform(*m_pTransform);
    form = CCL_Arcarc::kGeneral;
  }
  ThreadWire();
  // Boxes are used, not end points, because an arc can bulge beyond its ends.
  m_xyExtents += xy.GetBoundingBox();
  m_uvExtents += uv.GetBoundingBox();
  if (GetWireRunFlags().clOutput) {
    double p = 0.0, q = 0.0;
    CalcWireAngles(xy.m_dEndAngle, xy.m_ptEnd, uv.m_ptEnd, std::fabs(m_dThickness), p, q);
    if (!m_pOutput) m_pOutput = &m_clList;
    AppendQuietly<CCL_Arcarc>(m_pOutput, ToArc(xy), ToArc(uv), p, q, form, 1);
  }
  if (m_nDisplayMode & IWireDisplay::kAnimated) {
    // uv already carries the transform, and DrawWireMove would apply it again to each step. The
    // animation has to come before FinishPairMove, as its first step starts from the old position.
    m_bTransformOn = false;
    AnimateArcPair(xy, uv);
    m_bTransformOn = true;
  }
  FinishPairMove(xy, uv);
}

// Cuts an arc on one level against a line on the other; arcOnUV tells which level has the arc. The
// record takes the arc first whichever level it is on, with the level as its last value.
void CMachineTool::CutArcLine(CSpan xy, CSpan uv, int arcOnUV) {
  xy.SetZ(0.0);
  uv.SetZ(m_dThickness);
  if (m_pTransform && m_bTransformOn) uv.Transform(*m_pTransform);
  ThreadWire();
  m_xyExtents += xy.GetBoundingBox();
  m_uvExtents += uv.GetBoundingBox();
  if (GetWireRunFlags().clOutput) {
    if (!m_pOutput) m_pOutput = &m_clList;
    if (arcOnUV)
      AppendQuietly<CCL_ArcLin>(m_pOutput, ToArc(uv), ToLine(xy), 1);
    else
      AppendQuietly<CCL_ArcLin>(m_pOutput, ToArc(xy), ToLine(uv), 0);
  }
  if (m_nDisplayMode & IWireDisplay::kAnimated) {
    m_bTransformOn = false;
    AnimateSpans(xy, uv, arcOnUV);
    m_bTransformOn = true;
  }
  FinishPairMove(xy, uv);
}

// One end of the wire stands on point while the other follows the arc. The point gets the height
// of the level opposite the arc, and whichever of the two is on the upper level takes the
// transform.
void CMachineTool::CutArcAgainstPoint(CSpan arc, C3dPoint point, int arcOnUV) {
  ThreadWire();
  const bool transform = m_pTransform && m_bTransformOn;
  if (!arcOnUV) {
    point.z = m_dThickness;
    arc.SetZ(0.0);
    if (transform) m_pTransform->TransformPoint(point);
    m_xyExtents += arc.GetBoundingBox();
  } else {
    point.z = 0.0;
    arc.SetZ(m_dThickness);
    if (transform) arc.Transform(*m_pTransform);
    m_uvExtents += arc.GetBoundingBox();
  }
  if (GetWireRunFlags().clOutput) {
    if (!m_pOutput) m_pOutput = &m_clList;
    // The fixed end is recorded as a line of no length, so the same record type serves.
    AppendQuietly<CCL_ArcLin>(m_pOutput, ToArc(arc), C3dLine(point, point), arcOnUV ? 1 : 0);
  }
  if (m_nDisplayMode & IWireDisplay::kAnimated) {
    m_bTransformOn = false;
    const int n = GetStepCount(arc);
    for (int i = 1; i <= n; ++i) {
      C3dPoint s = arc.PointAt(static_cast<double>(i) / n), fixed = point;
      if (arcOnUV)
        DrawWireMove(fixed, s, false, kDrawOnly);
      else
        DrawWireMove(s, fixed, false, kDrawOnly);
    }
    m_bTransformOn = true;
  }
  const C3dPoint newXY = arcOnUV ? point : arc.m_ptEnd;
  const C3dPoint newUV = arcOnUV ? arc.m_ptEnd : point;
  if (m_pView && m_pDevice) {
    SelectMovePen();
    DrawArcSpan(arc);
    if (Preferences() & WEDM_PREF_DRAW_WIRE) m_pView->DrawWireSegment(newXY, newUV, IWireDevice::kCopyPen);
  }
  (arcOnUV ? m_dUVLength : m_dXYLength) += arc.GetLength();
  ShowCutLengths(m_dXYLength, m_dUVLength);
  m_xy = newXY;
  m_uv = newUV;
  UpdateWireStatistics(m_xy, m_uv);
  AfterMove();
}

// Cuts the same shape as CutArcAgainstPoint, but as real straight moves, each with its own record,
// length and AfterMove. It stops between steps once the abort flag is set.
void CMachineTool::CutArcAsSteps(const CSpan& arc, const C3dPoint& point, int arcOnUV) {
  const int n = GetStepCount(arc);
  for (int i = 1; i <= n && !g_AbortFlag; ++i) {
    // fixed is copied from point anew for each step; DrawWireMove transforms the upper point in
    // place, so a reused copy would be transformed over and over.
    C3dPoint s = arc.PointAt(static_cast<double>(i) / n), fixed = point;
    if (arcOnUV)
      DrawWireMove(fixed, s, false, 0);
    else
      DrawWireMove(s, fixed, false, 0);
  }
}

// The step count comes from the span the caller names, the one with the arc, and both ends advance
// by the same share of their spans and so arrive together.
void CMachineTool::AnimateSpans(const CSpan& xy, const CSpan& uv, int stepsFromUV) {
  const int n = GetStepCount(stepsFromUV ? uv : xy);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    C3dPoint a = xy.PointAt(t), b = uv.PointAt(t);
    DrawWireMove(a, b, false, kDrawOnly);
  }
}

void CMachineTool::AnimateArcPair(const CSpan& xy, const CSpan& uv) {
  const int nx = GetStepCount(xy), nu = GetStepCount(uv);
  // Takes half the larger count: 445 and 300 steps give 222. When both counts are 1 this is 0, so
  // nothing is stepped and no division happens.
  const int m = (nx > nu ? nx : nu) / 2;
  for (int i = 1; i <= m; ++i) {
    const double t = static_cast<double>(i) / m;
    C3dPoint a = xy.PointAt(t), b = uv.PointAt(t);
    DrawWireMove(a, b, false, kDrawOnly);
  }
}

}  // namespace wedm
