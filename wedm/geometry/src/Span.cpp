// Construction, derived values, measures and single-span operations of the
// wire-EDM contour spans.
#include "wedm/geometry/Span.h"

#include <cmath>
#include <utility>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Affine.h"
#include "toolpath/Span.h"
#include "toolpath/SpanOffset.h"

namespace wedm {

// Holds one span of a contour (point, line, arc or Bézier) and keeps its derived angles, radius
// and line equation in step with its points. The constructors clear the fields with Reset, fill in
// the geometry and mostly finish with Recalculate, which Reverse and Transform also run after
// changing points. m_dA, m_dB and m_dC have two uses: the line equation of a line, and the second
// control point of a Bézier. The kind word can carry flag bits, so a comparison with kLine accepts
// plain lines only, while IsLine also accepts lead lines. Some measures are passed on to the CAM
// span or the quadrel classes.
double g_dTangentTolerance = 1e-5;

namespace {

constexpr double kPi = quadrel::kPi;
constexpr double kTwoPi = quadrel::kTwoPi;
constexpr double kHalfPi = quadrel::kHalfPi;

uint16_t OppositeDir(int dir) { return dir == quadrel::kArcCCW ? quadrel::kArcCW : quadrel::kArcCCW; }

// One addition or subtraction of a full turn.
double WrapOnce(double a) {
  // Enough for angles less than one turn out of range: -pi/2 becomes 3pi/2, but -3pi would still
  // be negative.
  if (a < 0.0) return a + kTwoPi;
  if (a > kTwoPi) return a - kTwoPi;
  return a;
}

}  // namespace

// ---------------------------------------------------------------- construction

CSpan::CSpan() {
  Reset();
  // Overwrites the zeros from Reset, so an empty span can be told from a point at the origin.
  m_ptStart = m_ptEnd = C3dPoint(kUnset, kUnset, kUnset);
}

CSpan::CSpan(const C3dPoint& point) {
  Reset();
  m_nState = 1;
  m_ptStart = m_ptCentre = m_ptEnd = point;
  Recalculate();
}

CSpan::CSpan(const C3dPoint& start, const C3dPoint& end) {
  Reset();
  m_nType = kLine;
  m_nState = 1;
  m_ptStart = m_ptCentre = start;
  m_ptEnd = end;
  Recalculate();
}

// A line known only by a point and a direction. Its ends coincide, so Recalculate would replace
// the given angle with one taken between equal points; only the equation is worked out.
CSpan::CSpan(const C3dPoint& point, double angle) {
  Reset();
  m_nType = kLine;
  m_nState = 1;
  m_ptStart = m_ptCentre = m_ptEnd = point;
  m_dStartAngle = m_dEndAngle = angle;
  CalcLineEquation();
}

CSpan::CSpan(int dir, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end) {
  Reset();
  m_nType = kArc;
  m_nDir = static_cast<uint16_t>(dir);
  m_nState = 1;
  m_ptStart = start;
  m_ptCentre = centre;
  m_ptEnd = end;
  Recalculate();
}

CSpan::CSpan(int dir, double radius, const C3dPoint& centre) {
  Reset();
  m_nType = kArc;
  m_nDir = static_cast<uint16_t>(dir);
  m_nState = 1;
  m_ptCentre = centre;
  // Start and end coincide at angle 0, which GetSweepAngle and IsPointOnSpan read as a full
  // circle.
  m_ptStart = m_ptEnd = C3dPoint(centre.x + radius, centre.y, centre.z);
  m_dRadius = radius;
  Recalculate();
}

CSpan::CSpan(const C3dPoint& start, const C3dPoint& control1, const C3dPoint& control2,
             const C3dPoint& end) {
  Reset();
  m_nType = kBezier;
  m_nState = 1;
  m_ptStart = start;
  m_ptCentre = control1;
  m_ptEnd = end;
  // The second control point has no member of its own; GetControl2 reads it back from these three.
  m_dA = control2.x;
  m_dB = control2.y;
  m_dC = control2.z;
  Recalculate();
}

CSpan::CSpan(const C3dBase& base) : CSpan() {
  const int kind = base.Identify();
  if (kind != quadrel::kSpanPoint && kind != quadrel::kSpanLine && kind != quadrel::kSpanArc &&
      kind != quadrel::kSpanBezier) {
    // Other kinds keep the unset ends and zero state of the default constructor.
    return;
  }
  // The CAM span reads the library's kinds into the same points, direction
  // and kind numbers (0, 1, 2, 4).
  const ::CSpan cam(base);
  Reset();
  m_nType = static_cast<uint16_t>(cam.m_nType);
  m_nDir = cam.m_nDir;
  m_nState = 1;
  m_ptStart = cam.m_ptStart;
  m_ptCentre = cam.m_ptCentre;
  m_ptEnd = cam.m_ptEnd;
  // For a Bézier these carry the second control point; for a line Recalculate replaces them.
  m_dA = cam.m_dA;
  m_dB = cam.m_dB;
  m_dC = cam.m_dC;
  Recalculate();
}

void CSpan::Reset() {
  m_nType = kPoint;
  m_nDir = 0;
  m_nState = 0;
  m_nID = 0;
  m_nLine = 0;
  m_ptStart = m_ptCentre = m_ptEnd = C3dPoint(0.0, 0.0, 0.0);
  m_dA = m_dB = m_dC = 0.0;
  m_dStartAngle = m_dEndAngle = m_dRadius = 0.0;
  m_dStartTaper = m_dEndTaper = m_dUVRadius = 0.0;
  m_nFlags = 0;
  m_nSynch1 = m_nSynch2 = -1;
  m_nStop = kNoStop;
}

::CSpan CSpan::Carrier(int camKind) const {
  ::CSpan s;
  // The caller names the CAM kind, so the flag bits of m_nType do not reach the CAM span.
  s.m_nType = camKind;
  s.m_nDir = m_nDir;
  s.m_nState = 1;
  s.m_ptStart = m_ptStart;
  s.m_ptCentre = m_ptCentre;
  s.m_ptEnd = m_ptEnd;
  s.m_dA = m_dA;
  s.m_dB = m_dB;
  s.m_dC = m_dC;
  s.m_dStartAngle = m_dStartAngle;
  s.m_dEndAngle = m_dEndAngle;
  s.m_dRadius = m_dRadius;
  return s;
}

// --------------------------------------------------------------- derived values

int CSpan::Recalculate() {
  // The answer is 1 for lines and for arcs with a radius. Béziers answer 0 although their angles
  // are set.
  if (m_nType == kPoint) return 0;
  if (IsLine()) {
    m_dStartAngle = m_dEndAngle = m_ptStart.Absang(m_ptEnd);
    CalcLineEquation();
    return 1;
  }
  if (IsArc()) {
    // The mean evens out ends that are not quite equally far from the centre: distances of 10 and
    // 10.002 give 10.001.
    m_dRadius = (m_ptCentre.Distance(m_ptEnd) + m_ptCentre.Distance(m_ptStart)) / 2.0;
    // Leaves before the angles are written, so an arc of zero radius keeps the tangents it has;
    // Reverse relies on this. The negated test also stops a radius that is not a number.
    if (!(m_dRadius > 0.0)) return 0;
    // The tangent is a quarter turn from the radius. An arc starting at angle 0 sets off at pi/2
    // counter-clockwise, or at 3pi/2 clockwise once wrapped.
    const double turn = m_nDir == quadrel::kArcCW ? -kHalfPi : kHalfPi;
    m_dEndAngle = WrapOnce(m_ptCentre.Absang(m_ptEnd) + turn);
    m_dStartAngle = WrapOnce(m_ptCentre.Absang(m_ptStart) + turn);
    m_dA = m_dB = m_dC = 0.0;
    return 1;
  }
  // Béziers and the flagged kind words: tangents through the control points.
  m_dStartAngle = m_ptStart.Absang(m_ptCentre);
  m_dEndAngle = GetControl2().Absang(m_ptEnd);
  return 0;
}

// The coefficients are the unit normal (sin, -cos), so the equation gives a signed distance,
// negative to the left of travel. For angle 0 from (0, 5) they are 0, -1 and 5, and the point (3,
// 7) gives -2.
void CSpan::CalcLineEquation() {
  double a = std::sin(m_dStartAngle);
  double b = -std::cos(m_dStartAngle);
  // Rounding leaves a tiny sine or cosine on lines along an axis; snapping makes them exactly
  // parallel to it. m_dC is worked out afterwards, so the line still passes through its start.
  if (std::fabs(a) < kTol) {
    a = 0.0;
    b = b < 0.0 ? -1.0 : 1.0;
  }
  if (std::fabs(b) < kTol) {
    b = 0.0;
    a = a >= 0.0 ? 1.0 : -1.0;
  }
  m_dA = a;
  m_dB = b;
  m_dC = -(a * m_ptStart.x + b * m_ptStart.y);
  m_dEndAngle = m_dStartAngle;
}

void CSpan::SetTaper(int bits, double startTaper, double endTaper) {
  // Bits are only added, so those from an earlier call stay set.
  m_nType = static_cast<uint16_t>(m_nType | bits);
  m_dStartTaper = startTaper;
  m_dEndTaper = endTaper;
  m_nSynch1 = 0;
  m_nSynch2 = -1;
  m_nState = 1;
}

void CSpan::SetZ(double z) {
  m_ptStart.z = m_ptCentre.z = m_ptEnd.z = z;
  // For a line m_dC is the constant of the equation and must not be overwritten with a height.
  if (IsBezier()) m_dC = z;
}

// ---------------------------------------------------------------------- measures

double CSpan::GetLength() const {
  if (IsLine()) return m_ptStart.Distance(m_ptEnd);
  if (IsArc()) return ArcLength(m_ptStart, m_ptCentre, m_ptEnd, m_nDir);
  if (IsBezier()) return C3dBezier(m_ptStart, m_ptCentre, GetControl2(), m_ptEnd).SpanLength();
  return 0.0;
}

// Positive counter-clockwise and negative clockwise, with equal end angles giving a full turn
// either way. Clockwise from 10 to 350 degrees, the start is raised to 370 and the sweep is -20.
double CSpan::GetSweepAngle() const {
  if (!IsArc()) return 0.0;
  double a1 = m_ptCentre.Absang(m_ptStart);
  const double a2 = m_ptCentre.Absang(m_ptEnd);
  if (m_nDir == quadrel::kArcCCW) return a1 < a2 ? a2 - a1 : kTwoPi + a2 - a1;
  if (a1 <= a2) a1 += kTwoPi;
  return a2 - a1;
}

double CSpan::ArcLength(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                        int dir) {
  return ::CSpan::ArcLength(start, centre, end, dir);
}

C3dPoint CSpan::PointAt(double t) const {
  if (t <= 0.0) return m_ptStart;
  if (t >= 1.0) return m_ptEnd;
  if (IsPoint()) return m_ptStart;
  if (IsLine()) return m_ptStart + (m_ptEnd - m_ptStart) * t;
  if (IsArc()) {
    // The sweep carries its sign, so one formula serves both directions; z runs evenly from start
    // to end.
    const double theta = m_ptCentre.Absang(m_ptStart) + GetSweepAngle() * t;
    return C3dPoint(m_ptCentre.x + m_dRadius * std::cos(theta),
                    m_ptCentre.y + m_dRadius * std::sin(theta),
                    m_ptStart.z + (m_ptEnd.z - m_ptStart.z) * t);
  }
  if (IsBezier()) return C3dBezier(m_ptStart, m_ptCentre, GetControl2(), m_ptEnd).PointAt(t);
  return C3dPoint(kUnset, kUnset, kUnset);
}

int CSpan::IsPointOnSpan(const C3dPoint& p) const {
  if (IsLine()) {
    // The equation describes an endless line in XY, so the box test that follows limits it to the
    // span. Heights are not compared.
    if (std::fabs(m_dA * p.x + m_dB * p.y + m_dC) > kTol) return 0;
    const bool inX = p.x >= std::fmin(m_ptStart.x, m_ptEnd.x) - kTol &&
                     p.x <= std::fmax(m_ptStart.x, m_ptEnd.x) + kTol;
    const bool inY = p.y >= std::fmin(m_ptStart.y, m_ptEnd.y) - kTol &&
                     p.y <= std::fmax(m_ptStart.y, m_ptEnd.y) + kTol;
    return inX && inY ? 1 : 0;
  }
  // Béziers never contain a point; neither do points nor flagged kinds.
  if (!IsArc()) return 0;
  if (std::fabs(m_ptCentre.Distance(p) - m_dRadius) > kTol) return 0;
  // Coinciding ends mean a full circle, so being at the right radius is enough.
  if (m_ptStart.Distance(m_ptEnd) <= kTol) return 1;
  double from = m_ptCentre.Absang(m_ptStart);
  double to = m_ptCentre.Absang(m_ptEnd);
  // After the swap the range runs counter-clockwise from one angle to the other for both
  // directions.
  if (m_nDir == quadrel::kArcCW) std::swap(from, to);
  double ap = m_ptCentre.Absang(p);
  // The range crosses angle 0 and is tested in two pieces: from 350 to 10 degrees, 355 falls in
  // the first and 5 in the second.
  if (to <= from) {
    if (ap >= kTwoPi) ap -= kTwoPi;
    return (from - kArcSlack <= ap && ap <= kTwoPi) || (0.0 <= ap && ap <= to + kArcSlack) ? 1 : 0;
  }
  return from - kArcSlack <= ap && ap <= to + kArcSlack ? 1 : 0;
}

double CSpan::GetSignedDistance(const C3dPoint& p) const {
  // The exact comparison turns away lead lines too; they get kUnset, not a distance.
  if (m_nType != kLine) return kUnset;
  return m_dA * p.x + m_dB * p.y + m_dC;
}

int CSpan::GetSide(const C3dPoint& p) const {
  return Carrier(m_nType == kLine ? ::CSpan::kLine : ::CSpan::kPoint).SideOf(p);
}

C3dRect CSpan::GetBoundingBox() const {
  if (IsBezier()) return C3dBezier(m_ptStart, m_ptCentre, GetControl2(), m_ptEnd).BoxSpan();
  if (IsArc()) return Carrier(::CSpan::kArc).GetExtent();
  C3dRect box;
  box += m_ptStart;
  box += IsPoint() ? m_ptStart : m_ptEnd;
  return box;
}

// -------------------------------------------------------------------- operations

void CSpan::ExtendLine() {
  if (!IsLine()) return;
  // Both ends move outwards along the stored angle, so the length grows by twice kExtension and
  // the direction holds even for a line whose ends coincide.
  m_ptEnd.OffsetPoint(m_dStartAngle, kExtension);
  m_ptStart.OffsetPoint(m_dStartAngle + kPi, kExtension);
  m_ptCentre = m_ptStart;
  CalcLineEquation();
}

void CSpan::Reverse() {
  std::swap(m_ptStart, m_ptEnd);
  // The taper belongs to its end of the span and is signed by the side,
  // which a reversal turns over.
  std::swap(m_dStartTaper, m_dEndTaper);
  // Tapers of 2 at the start and 3 at the end become -3 and -2.
  m_dStartTaper = -m_dStartTaper;
  m_dEndTaper = -m_dEndTaper;
  if (IsBezier()) {
    // Saved first, because the centre and then m_dA to m_dC are overwritten as the two control
    // points change places.
    const C3dPoint control1 = m_ptCentre;
    m_ptCentre = GetControl2();
    m_dA = control1.x;
    m_dB = control1.y;
    m_dC = control1.z;
    Recalculate();
    return;
  }
  if (IsArc()) m_nDir = OppositeDir(m_nDir);
  if (IsArc() && m_dRadius == 0.0) {
    // A corner arc keeps its tangents, each turned round.
    const double start = m_dEndAngle + kPi;
    // Both new angles are taken before either member is written, since each comes from the other.
    // Tangents 0 and pi/2 become 3pi/2 and pi.
    const double end = m_dStartAngle + kPi;
    m_dStartAngle = std::fmod(start, kTwoPi);
    m_dEndAngle = std::fmod(end, kTwoPi);
    return;
  }
  Recalculate();
}

// Tapers are not touched; CLinkList::ReverseTransformed negates them itself after calling this.
void CSpan::Transform(const CAffine& affine) {
  affine.TransformPoint(m_ptStart);
  affine.TransformPoint(m_ptCentre);
  affine.TransformPoint(m_ptEnd);
  if (IsBezier()) {
    C3dPoint control2 = GetControl2();
    affine.TransformPoint(control2);
    m_dA = control2.x;
    m_dB = control2.y;
    m_dC = control2.z;
  }
  // A mirror image runs the other way round, so without the flip the arc would cover the opposite
  // part of its circle.
  if (IsArc() && affine.ReversesDirection()) m_nDir = OppositeDir(m_nDir);
  Recalculate();
}

CSpan CSpan::OffsetLine(double d) const {
  return toolpath::OffsetLineSpan(*this, d, [](CSpan& s) { s.Recalculate(); });
}

CSpan CSpan::OffsetArc(double d) const {
  return toolpath::OffsetArcSpan(*this, d, [](CSpan& s) { s.Recalculate(); });
}

// Answers 0 when result can be used as the offset and 1 when it cannot; result is filled in both
// cases.
int CSpan::Offset(double d, CSpan& result) const {
  int answer = 1;
  if (d == 0.0) {
    result = *this;
    answer = IsPoint() ? 1 : 0;
  } else if (m_nType == kLine) {
    result = OffsetLine(d);
    answer = 0;
  } else if (IsArc()) {
    result = OffsetArc(d);
    // An arc whose radius shrinks to kTol or less, or whose direction turns over, has been offset
    // out of existence.
    answer = result.m_dRadius > kTol && result.m_nDir == m_nDir ? 0 : 1;
  } else if (IsLine()) {
    // Lead lines keep their place.
    result = *this;
    answer = 0;
  } else {
    // Points, Béziers and the flagged kinds: a plain copy the caller may
    // read, reported as no offset.
    result = *this;
    answer = 1;
  }
  // The kind word with its flags and the identity fields come from this span whichever branch
  // filled result.
  result.m_nType = m_nType;
  result.m_nState = m_nState;
  result.m_nID = m_nID;
  result.m_nLine = m_nLine;
  return answer;
}

// Needs a line, since it reads m_dA and m_dB as the normal and runs 100 units along it from p. For
// a line at angle 0 (0, -1) and p at (3, 7), the equation becomes -x + 3 = 0 and the end (3, -93).
CSpan CSpan::MakePerpendicular(const C3dPoint& p) const {
  CSpan out;
  out.Reset();
  out.m_nType = kLine;
  out.m_nState = 1;
  out.m_dA = m_dB;
  out.m_dB = -m_dA;
  out.m_dC = m_dA * p.y - m_dB * p.x;
  out.m_ptStart = out.m_ptCentre = p;
  out.m_ptEnd = C3dPoint(p.x + 100.0 * m_dA, p.y + 100.0 * m_dB, p.z);
  out.m_dStartAngle = out.m_ptStart.Absang(out.m_ptEnd);
  return out;
}

// --------------------------------------------------------------- angle helpers

int CSpan::IsSameAngle(double a1, double a2) { return ::CSpan::AnglesEqual(a1, a2) ? 1 : 0; }

int CSpan::GetTurnDirection(double outgoing, double incoming) {
  return ::CSpan::TurnDirection(outgoing, incoming);
}

int CSpan::GetShortArcDirection(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end) {
  return C3dArc::MinorArcDirection(start, centre, end);
}

// The centre is the object asked and p the argument, the reverse of the parameter order here.
int CSpan::GetQuadrant(const C3dPoint& p, const C3dPoint& centre) { return centre.Quadra(p); }

}  // namespace wedm
