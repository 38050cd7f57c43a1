/*
 * Posts wire moves in which one or both sides follow an arc. An arc pair may first be split at its
 * midpoint or at the quadrant axes, each piece being posted as a record of its own; otherwise it
 * goes to a rule or is broken into short straight moves. The arc-and-line record has one rule and
 * falls back to straight moves without it. Both sides advance by the same fraction of their
 * length, which keeps the two ends of the wire in step. Straight moves are posted through
 * CCL_Linlin, which updates the shared position variables.
 */
#include <algorithm>
#include <cmath>

#include "wedm/model/ClRecords.h"
#include "wedm/model/PostTables.h"
#include "wedm/model/WirePostRun.h"

namespace wedm {
namespace {

constexpr double kDegPerRad = 57.295779513082;

// Direction 1 is clockwise and any other value counts as anticlockwise, here and in ArcFlag.
const char* DirText(const C3dArc& arc) { return arc.dir == 1 ? "CLW" : "ACLW"; }
// Values 2 and 3 leave 1 free for a straight side, as the straight moves write it.
int ArcFlag(const C3dArc& arc) { return arc.dir == 1 ? 2 : 3; }

double L(double v) { return CCLdata::ToDisplayUnits(v, 0); }

// Where the tangents at the arc's ends meet: for an arc of less than a half
// turn the crossing of the two tangents, for a longer one whose centre is
// its end (a corner arc of no radius) the centre.
bool ArcCorner(const C3dArc& arc, C3dPoint& corner) {
  if (arc.GetIncAngle() < quadrel::kPi) {
    const C3dLine first(arc.start, arc.GetStartAngle()), second(arc.end, arc.GetEndAngle());
    // A quarter arc about the origin from (10, 0) to (0, 10) gives the corner (10, 10). When false
    // is returned, the corner is left as the caller passed it.
    return first.LntoLn(second, &corner) == 1;
  }
  if (arc.centre.Distance(arc.end) <= 1e-5) {
    corner = arc.centre;
    return true;
  }
  return false;
}

// The point of the circle on the axis through the centre at k quarter turns
// (1 +Y, 2 -X, 3 -Y, 4 +X).
C3dPoint AxisPoint(const C3dArc& arc, int k) {
  const C3dPoint& c = arc.centre;
  const double r = arc.radius;
  // Anything outside 1 to 3 falls to +X, so callers must first bring k into the range 1 to 4.
  switch (k) {
    case 1: return C3dPoint(c.x, c.y + r, c.z);
    case 2: return C3dPoint(c.x - r, c.y, c.z);
    case 3: return C3dPoint(c.x, c.y - r, c.z);
    default: return C3dPoint(c.x + r, c.y, c.z);
  }
}

// The straight move of one break-up step from the post-processor's position
// (X, Y) and (U, V) to a and b.
void PostStep(IWirePostRun& pp, const C3dPoint& fromXY, const C3dPoint& fromUV, const C3dPoint& a, const C3dPoint& b) {
  // When the XY side stands still the step has no direction of its own, so the last end angle is
  // used, turned from degrees into radians.
  const double reference = fromXY.x == a.x && fromXY.y == a.y ? GetPostReal(PR_ENDANG) / kDegPerRad : fromXY.Absang(a);
  double p = 0.0, q = 0.0;
  CalcWireAngles(reference, a, b, GetPostReal(PR_WSURF), p, q);
  CCL_Linlin move(fromXY, a, fromUV, b, p, q, false, CCL_Linlin::kCut);
  move.PostProcess(pp);
}

// Straight moves an arc of that length and radius is broken into.
double ArcSteps(double length, double radius) {
  // A length of 10 with a half chord of 3 gives floor(3.33) + 1 = 4 steps. The count stays a
  // double until it is capped, since converting a huge or infinite value to int is undefined; a
  // NaN from 0/0 becomes one step.
  const double n = std::floor(length / GetArcHalfChord(radius)) + 1.0;
  return std::isnan(n) ? 1.0 : std::min(n, static_cast<double>(kMaxArcSteps));
}

}  // namespace

// The result speaks for the XY side only. A side without a corner leaves its corner variables at
// their earlier values.
bool CCL_Arcarc::CalcCorners(IWirePostRun&, C3dPoint& xyCorner, C3dPoint& uvCorner) {
  const bool found = ArcCorner(m_xyArc, xyCorner);
  if (found) {
    SetPostReal(PR_XCORNER, xyCorner.x);
    SetPostReal(PR_YCORNER, xyCorner.y);
  }
  if (ArcCorner(m_uvArc, uvCorner)) {
    SetPostReal(PR_UCORNER, uvCorner.x);
    SetPostReal(PR_VCORNER, uvCorner.y);
  }
  return found;
}

bool CCL_Arcarc::SplitAtMidpoint(IWirePostRun& pp) {
  const double p = GetPostReal(PR_PRECISION);
  // Both sides must be within a half turn to stay whole; if either is longer, both are halved so
  // that the pieces still pair up. The precision keeps a half turn with rounding error from being
  // split.
  if (m_xyArc.GetIncAngle() < quadrel::kPi + p && m_uvArc.GetIncAngle() < quadrel::kPi + p) return false;
  const C3dPoint midXY = m_xyArc.MidPoint(), midUV = m_uvArc.MidPoint();
  C3dArc xy = m_xyArc, uv = m_uvArc;
  xy.end = midXY;
  uv.end = midUV;
  double p1 = 0.0, q1 = 0.0;
  // The first half needs wire angles for the midpoint, taken from the tangent there. The second
  // half ends where this record ends and so keeps m_dP and m_dQ.
  CalcWireAngles(xy.GetEndAngle(), midXY, midUV, GetPostReal(PR_WSURF), p1, q1);
  CCL_Arcarc(xy, uv, p1, q1, m_nKind, 0).PostProcess(pp);
  xy = m_xyArc;
  uv = m_uvArc;
  xy.start = midXY;
  uv.start = midUV;
  CCL_Arcarc(xy, uv, m_dP, m_dQ, m_nKind, 0).PostProcess(pp);
  return true;
}

bool CCL_Arcarc::SplitAtQuadrants(IWirePostRun& pp) {
  const double p = GetPostReal(PR_PRECISION);
  const C3dPoint& c = m_xyArc.centre;
  // Any direction but clockwise is anticlockwise, as the arc itself sweeps.
  const bool clockwise = m_xyArc.dir == 1;
  const int step = clockwise ? -1 : 1;
  auto onAxis = [&](const C3dPoint& q) { return std::fabs(q.x - c.x) < p || std::fabs(q.y - c.y) < p; };
  int qs = c.Quadra(m_xyArc.start), qe = c.Quadra(m_xyArc.end);
  const double w = m_xyArc.GetIncAngle();
  // Start and end of a full circle coincide, but rounding could put them in different quadrants,
  // so they are forced into the same one.
  if (w >= quadrel::kTwoPi) qe = qs;
  // Two ends in one quadrant mean a sweep of at most 90 degrees or at least 270. In the second
  // case all four axes are crossed: anticlockwise from quadrant 1, qs is 1 and qe becomes 5,
  // giving split points at +Y, -X, -Y and +X.
  if (qs == qe && w >= 1.5 * quadrel::kPi - p) (clockwise ? qs : qe) += 4;
  // Unwraps the quadrant numbers so the loop can simply count towards qe. Anticlockwise from 4 to
  // 1 becomes 4 to 5; clockwise from 1 to 4 becomes 5 to 4.
  if (qs > qe && !clockwise) qe += 4;
  if (qs < qe && clockwise) qs += 4;
  // A sweep of up to 90 degrees that stays in one quadrant, or that has an end on an axis, crosses
  // no axis in between and needs no split.
  if (w <= quadrel::kHalfPi + p && (qs == qe || onAxis(m_xyArc.start) || onAxis(m_xyArc.end))) return false;

  const double h = GetPostReal(PR_WSURF);
  C3dArc xy = m_xyArc, uv = m_uvArc;
  for (int i = qs, rounds = 0; i != qe && rounds < 8; i += step, ++rounds) {
    // Leaving quadrant i anticlockwise crosses axis i, and leaving it clockwise crosses axis i -
    // 1. For clockwise out of quadrant 1, k is 0 and is raised to 4, the +X axis.
    int k = clockwise ? i - 1 : i;
    while (k > 4) k -= 4;
    if (k <= 0) k += 4;
    const C3dPoint q = AxisPoint(m_xyArc, k);
    // A split point on the piece's start or the arc's end would leave a
    // piece of no length (which an arc takes for a full circle).
    if (q.Distance(xy.start) <= quadrel::kTolerance || q.Distance(m_xyArc.end) <= quadrel::kTolerance) continue;
    xy.end = q;
    // The UV side is cut at the same fraction of its arc as the XY side, even though that point
    // need not lie on an axis of the UV arc.
    uv.end = m_uvArc.PointAt(m_xyArc.Fraction(q));
    double pq = 0.0, qq = 0.0;
    CalcWireAngles(xy.GetEndAngle(), q, uv.end, h, pq, qq);
    CCL_Arcarc(xy, uv, pq, qq, m_nKind, 0).PostProcess(pp);
    xy.start = xy.end;
    uv.start = uv.end;
  }
  // The last piece runs to the true ends with the record's own angles. If every split point was
  // skipped, this is the whole arc posted once, and the result is still true.
  xy.end = m_xyArc.end;
  uv.end = m_uvArc.end;
  CCL_Arcarc(xy, uv, m_dP, m_dQ, m_nKind, 0).PostProcess(pp);
  return true;
}

// Yields 1 for straight moves, 2 to 5 for a rule and 0 for an unknown kind, which posts nothing. A
// kind whose own rule is not defined falls back to ARCARC, and without that to straight moves.
int CCL_Arcarc::GetArcForm(IWirePostRun& pp) const {
  if (pp.GetPostCycleMode(12) & 4) return 1;
  const int d = pp.IsPostRuleDefined("ARCARC") ? 5 : 1;
  switch (m_nKind) {
    case kStandardCone: return pp.IsPostRuleDefined("STDCON") ? 2 : d;
    case kIsoRadius: return pp.IsPostRuleDefined("ISORAD") ? 3 : d;
    case kProgRadius: return pp.IsPostRuleDefined("PRGRAD") ? 4 : d;
    case kGeneral:
      // A general pair with practically the same centre is a cone in shape, so it may use the cone
      // rule when the flag allows it.
      if (GetPostFlag(PF_ARCFLG) == 1 && m_xyArc.centre.Distance(m_uvArc.centre) < GetPostReal(PR_ZERO) &&
          pp.IsPostRuleDefined("STDCON"))
        return 2;
      return d;
    default: return 0;
  }
}

int CCL_Arcarc::CountSteps() const {
  // The side that needs more steps decides: with 4 for XY and 7 for UV, both are cut into 7.
  return static_cast<int>(std::max(ArcSteps(m_xyArc.SpanLength(), m_xyArc.radius),
                                   ArcSteps(m_uvArc.SpanLength(), m_uvArc.radius)));
}

void CCL_Arcarc::BreakUp(IWirePostRun& pp) const {
  const int n = CountSteps();
  C3dPoint prevXY = m_xyArc.start, prevUV = m_uvArc.start;
  for (int i = 1; i <= n; ++i) {
    // Computed afresh from i, so no rounding error builds up and the last step has t exactly 1.
    const double t = static_cast<double>(i) / n;
    const C3dPoint a = m_xyArc.PointAt(t), b = m_uvArc.PointAt(t);
    // Start points are carried along in prevXY and prevUV because PostSetVariables has already
    // moved the position variables to the end of the arc.
    PostStep(pp, prevXY, prevUV, a, b);
    prevXY = a;
    prevUV = b;
  }
}

void CCL_Arcarc::PostSetVariables(IWirePostRun& pp) {
  SaveOldPosition();
  SetPostFlag(PF_RAPID, 1);
  SetPostFlag(PF_XYARC, ArcFlag(m_xyArc));
  SetPostFlag(PF_UVARC, ArcFlag(m_uvArc));
  SetPostReal(PR_X, m_xyArc.end.x);
  SetPostReal(PR_Y, m_xyArc.end.y);
  SetPostReal(PR_XCEN, m_xyArc.centre.x);
  SetPostReal(PR_YCEN, m_xyArc.centre.y);
  SetPostReal(PR_XYRAD, m_xyArc.radius);
  SetPostReal(PR_U, m_uvArc.end.x);
  SetPostReal(PR_V, m_uvArc.end.y);
  SetPostReal(PR_UCEN, m_uvArc.centre.x);
  SetPostReal(PR_VCEN, m_uvArc.centre.y);
  SetPostReal(PR_UVRAD, m_uvArc.radius);
  // This changes the record itself, after ListLine has printed the angles it was given. A
  // clockwise arc with radii 5 (XY) and 10 (UV) at height 50 gives atan2(5, 50), about 5.71
  // degrees, stored as -5.71. At height 0 the old m_dP stays.
  if (m_nKind == kGeneral && GetArcForm(pp) == 2) {
    // Posted as a standard cone: the cone angle from the two radii.
    m_dQ = 0.0;
    const double h = GetPostReal(PR_WSURF);
    if (h != 0.0) {
      const double r = m_uvArc.radius - m_xyArc.radius;
      const double a = std::atan2(std::fabs(r), h) * kDegPerRad;
      m_dP = (m_xyArc.dir == 1 && r > 0) || (m_xyArc.dir != 1 && r < 0) ? -a : a;
    }
  }
  SetPostReal(PR_P, m_dP);
  SetPostReal(PR_Q, m_dQ);
  SetPostReal(PR_STRANG, GetXYStartAngle() * kDegPerRad);
  SetPostReal(PR_ENDANG, GetXYEndAngle() * kDegPerRad);
  C3dPoint xyCorner, uvCorner;
  // Called for the corner variables it sets; the two local points are not used further.
  CalcCorners(pp, xyCorner, uvCorner);
  // Needs the end angle written above, since it compares that angle with the next record's start.
  SetTangencyFlag();
  WidenExtents(m_xyArc.BoxSpan());
  WidenExtents(m_uvArc.BoxSpan());
  SetDeltas();
}

// PostWireClList calls this while the preceding record is still to be posted, so it may write only
// the look-ahead variables and not the position.
void CCL_Arcarc::PostSetDirection(IWirePostRun& pp) {
  SetPostReal(PR_NXTANG, GetXYStartAngle() * kDegPerRad);
  SetPostFlag(PF_NXTSPN, GetArcForm(pp));
}

void CCL_Arcarc::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  if (m_nSplit) {
    const int mode = pp.GetPostCycleMode(GetPostVariant(pp));
    // Splitting comes before any output, because each piece posts its own operation number,
    // listing and rule. Bit 1 tries the midpoint first; bit 2 is reached only if that did not
    // split.
    if ((mode & 1) && SplitAtMidpoint(pp)) return;
    if ((mode & 2) && SplitAtQuadrants(pp)) return;
  }
  EmitOperationNumber(pp);
  ListLine(pp);
  PostSetVariables(pp);
  switch (GetArcForm(pp)) {
    case 1: BreakUp(pp); break;
    case 2: pp.RunRule("STDCON"); break;
    case 3: pp.RunRule("ISORAD"); break;
    case 4: pp.RunRule("PRGRAD"); break;
    case 5: pp.RunRule("ARCARC"); break;
    default: break;
  }
  // The look-ahead holds for one record only, so it is cleared once used.
  SetPostFlag(PF_NXTSPN, 0);
}

void CCL_Arcarc::ListLine(IWirePostRun& pp) {
  if (!pp.IsListingOn()) return;
  const char* name = m_nKind == kStandardCone ? "STDCON"
                     : m_nKind == kIsoRadius ? "ISORAD"
                     : m_nKind == kProgRadius ? "PRGRAD"
                                              : "ARCARC";
  const double h = GetPostReal(PR_WSURF), a = GetPostReal(PR_XYZPLANE), b = GetPostReal(PR_UVZPLANE);
  C3dPoint gXY, gUV, cXY, cUV;
  CalcGuidePositions(h, a, b, m_xyArc.end, m_uvArc.end, gXY, gUV);
  // Centres are projected to the guide planes like the end points, so the listed guide arcs take
  // the same slope calculation.
  CalcGuidePositions(h, a, b, m_xyArc.centre, m_uvArc.centre, cXY, cUV);
  CString line = CString::Formatted(
      "%8s : Arc \"%s\" to X%.4f Y%.4f Center XC%.4f YC%.4f Arc \"%s\" to U%.4f V%.4f Center UC%.4f VC%.4f\n", name,
      DirText(m_xyArc), L(m_xyArc.end.x), L(m_xyArc.end.y), L(m_xyArc.centre.x), L(m_xyArc.centre.y),
      DirText(m_uvArc), L(m_uvArc.end.x), L(m_uvArc.end.y), L(m_uvArc.centre.x), L(m_uvArc.centre.y));
  line += CString::Formatted("    + Agie P%.4f Q%.4f\n", m_dP, m_dQ);
  line += CString::Formatted(
      "  + Guides Arc \"%s\" to XXY%.4f YXY%.4f ZXY%.4f Center XCXY%.4f YCXY%.4f ZCXY%.4f Arc \"%s\" to XUV%.4f "
      "YUV%.4f ZUV%.4f Center XCUV%.4f YCUV%.4f ZCUV%.4f",
      DirText(m_xyArc), L(gXY.x), L(gXY.y), L(gXY.z), L(cXY.x), L(cXY.y), L(cXY.z), DirText(m_uvArc), L(gUV.x),
      L(gUV.y), L(gUV.z), L(cUV.x), L(cUV.y), L(cUV.z));
  pp.WriteListing(line);
}

}  // namespace wedm

namespace wedm {

// ---------------------------------------------------------------------------
// Arc on one side, line on the other

int CCL_ArcLin::CountSteps() const { return static_cast<int>(ArcSteps(m_arc.SpanLength(), m_arc.radius)); }

void CCL_ArcLin::BreakUp(IWirePostRun& pp) const {
  const int n = CountSteps();
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    const C3dPoint onLine = m_line.PointAt(t), onArc = m_arc.PointAt(t);
    // Each step starts where the post-processor stands.
    const C3dPoint fromXY(GetPostReal(PR_X), GetPostReal(PR_Y), 0.0);
    const C3dPoint fromUV(GetPostReal(PR_U), GetPostReal(PR_V), GetPostReal(PR_WSURF));
    EmitOperationNumber(pp);
    if (m_nLineOnXY) PostStep(pp, fromXY, fromUV, onLine, onArc);
    else PostStep(pp, fromXY, fromUV, onArc, onLine);
  }
}

void CCL_ArcLin::PostSetVariables(IWirePostRun& pp) {
  // Without the rule, the straight moves of BreakUp set the variables themselves.
  if (!pp.IsPostRuleDefined("ARCLIN")) return;
  SaveOldPosition();
  SetPostFlag(PF_RAPID, 1);
  const int lineXY = m_nLineOnXY ? 1 : 0;
  // The two sides by their variables: flag, end, centre, radius.
  const struct {
    int flag, x, y, xc, yc, rad;
  } sides[2] = {{PF_XYARC, PR_X, PR_Y, PR_XCEN, PR_YCEN, PR_XYRAD}, {PF_UVARC, PR_U, PR_V, PR_UCEN, PR_VCEN, PR_UVRAD}};
  // Index 0 is the XY side and 1 the UV side, so the assignments below serve either arrangement.
  const auto& line = sides[lineXY ? 0 : 1];
  const auto& arc = sides[lineXY ? 1 : 0];
  SetPostFlag(line.flag, 1);
  SetPostReal(line.x, m_line.end.x);
  SetPostReal(line.y, m_line.end.y);
  // A line has no centre; 1e32 is the size from which CCL_WireGuides treats a value as undefined.
  SetPostReal(line.xc, 1e32);
  SetPostReal(line.yc, 1e32);
  SetPostReal(line.rad, 0.0);
  SetPostFlag(arc.flag, ArcFlag(m_arc));
  SetPostReal(arc.x, m_arc.end.x);
  SetPostReal(arc.y, m_arc.end.y);
  SetPostReal(arc.xc, m_arc.centre.x);
  SetPostReal(arc.yc, m_arc.centre.y);
  SetPostReal(arc.rad, m_arc.radius);
  SetPostFlag(PF_TANGENT, 1);
  WidenExtents(m_arc.BoxSpan());
  WidenExtents(m_line.BoxSpan());
  SetDeltas();
}

void CCL_ArcLin::PostSetDirection(IWirePostRun& pp) {
  // Without the rule the look-ahead variables keep whatever they held.
  if (!pp.IsPostRuleDefined("ARCLIN")) return;
  SetPostReal(PR_NXTANG, m_arc.GetStartAngle() * kDegPerRad);
  SetPostFlag(PF_NXTSPN, 6);
}

void CCL_ArcLin::PostProcess(IWirePostRun& pp) {
  if (!m_wEnabled) return;
  if (!pp.IsPostRuleDefined("ARCLIN")) {
    BreakUp(pp);
    return;
  }
  EmitOperationNumber(pp);
  ListLine(pp);
  PostSetVariables(pp);
  pp.RunRule("ARCLIN");
}

void CCL_ArcLin::ListLine(IWirePostRun& pp) {
  if (!pp.IsListingOn() || !pp.IsPostRuleDefined("ARCLIN")) return;
  const double h = GetPostReal(PR_WSURF), a = GetPostReal(PR_XYZPLANE), b = GetPostReal(PR_UVZPLANE);
  const C3dPoint& lineEnd = m_line.end;
  const C3dPoint& arcEnd = m_arc.end;
  const C3dPoint& centre = m_arc.centre;
  const char* dir = DirText(m_arc);
  C3dPoint gXY, gUV, cXY, cUV;
  // The same centre is passed for both sides, so the distance is zero and no slope shift is
  // applied; cXY and cUV differ only in height.
  CalcGuidePositions(h, a, b, centre, centre, cXY, cUV);
  CString line;
  if (m_nLineOnXY) {
    CalcGuidePositions(h, a, b, lineEnd, arcEnd, gXY, gUV);
    line = CString::Formatted(
        "%8s : Line To X%.4f Y%.4f Arc %s To U%.4f V%.4f Center UC%.4f VC%.4f\n    + Agie (Not supported - it must "
        "be vectored)\n  + Guides Line To XXY%.4f YXY%.4f ZXY%.4f Arc %s To XUV%.4f YUV%.4f ZUV%.4f Center XCUV%.4f "
        "YCUV%.4f ZUVUV%.4f",
        "ARCLIN", lineEnd.x, lineEnd.y, dir, arcEnd.x, arcEnd.y, centre.x, centre.y, gXY.x, gXY.y, gXY.z, dir, gUV.x,
        gUV.y, gUV.z, cUV.x, cUV.y, cUV.z);
  } else {
    CalcGuidePositions(h, a, b, arcEnd, lineEnd, gXY, gUV);
    line = CString::Formatted(
        "%8s : Arc %s To U%.4f V%.4f Center UC%.4f VC%.4f Line To X%.4f Y%.4f\n    + Agie (Not supported - it must be "
        "vectored)\n  + Guides Arc %s To XUV%.4f YUV%.4f ZUV%.4f Center XCUV%.4f YCUV%.4f ZUVUV%.4f Line To XXY%.4f "
        "YXY%.4f ZXY%.4f ",
        "ARCLIN", dir, arcEnd.x, arcEnd.y, centre.x, centre.y, lineEnd.x, lineEnd.y, dir, gXY.x, gXY.y, gXY.z, cXY.x,
        cXY.y, cXY.z, gUV.x, gUV.y, gUV.z);
  }
  pp.WriteListing(line);
}

}  // namespace wedm
