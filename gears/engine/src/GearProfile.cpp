// The tooth profile of a solved design: the involute flank sampled and
// fitted with arcs, root and tip arcs, fillets and the tip relief, then the
// half profile completed to a whole tooth or gap.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "gears/GearDesigner.h"
#include "gears/InvoluteFit.h"
#include "gears/ProfileSpans.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

namespace zovor {

namespace {

// A radius or length at or below this is absent.
constexpr double kPresent = 0.00001;

// Appends a span made here; one that cannot be made is left out.
template <class SPAN, class... ARGS>
void AppendSpan(CSpanObList& list, ARGS&&... args) {
  try {
    std::unique_ptr<C3dBase> span(new SPAN(std::forward<ARGS>(args)...));
    list.AddTail(span.get());
    span.release();
  } catch (const std::bad_alloc&) {
  }
}

bool Differ(const C3dPoint& a, const C3dPoint& b) {
  return std::fabs(a.x - b.x) > kPresent || std::fabs(a.y - b.y) > kPresent;
}

C3dPoint Polar(double r, double angle) { return C3dPoint(r * std::cos(angle), r * std::sin(angle), 0.0); }

// The point at distance r from k towards (or away from) the origin.
C3dPoint TowardsOrigin(const C3dPoint& k, double r) {
  const double phi = std::atan2(k.y, k.x);
  return C3dPoint(k.x - r * std::cos(phi), k.y - r * std::sin(phi), 0.0);
}

// Where a fillet (centre c, radius r) that reaches the circle about the
// origin at p passes the line from the origin through mid (the middle of
// the gap or tooth on that circle), when p lies past that line seen from
// `from` (the fillet's other end) or short of mid by no more than an arc
// worth drawing: the largest fillets are found by a search, to within its
// tolerance, and the two fillets of a gap or tooth then overlap by a
// little at its middle, or stop a hair short of it, instead of meeting
// there. The fillet ends where it crosses the middle, as its mirror image
// does, and no arc runs between them (an arc from the middle back to p
// would run nearly round the gear; one left out where it is too short
// left the copies round the gear a little apart). False, p kept, where p
// lies short of the middle by more.
bool EndAtMiddle(const C3dPoint& c, double r, const C3dPoint& mid, const C3dPoint& from, C3dPoint& p) {
  const auto side = [&](const C3dPoint& q) { return mid.x * q.y - mid.y * q.x; };
  const double sFrom = side(from), sP = side(p);
  if (!(sFrom * sP < 0.0) && Differ(mid, p)) return false;
  // Of the crossings of the fillet's circle with that line, the nearer to p.
  C3dPoint p1, p2;
  const int n = C3dLine(C3dPoint(), mid).LntoCr(C3dArc(quadrel::kArcCCW, r, c), &p1, &p2);
  if (n == 0) return false;
  p = n == 2 && p2.Distance(p) < p1.Distance(p) ? p2 : p1;
  return true;
}

}  // namespace

void SampleInvoluteFlank(double rbPrime, double ts, double te, int n, CArray<C3dPoint>& points) {
  auto point = [rbPrime](double t) {
    return C3dPoint(rbPrime * (std::cos(t) + t * std::cos(t - kHalfPi)),
                    rbPrime * (std::sin(t) + t * std::sin(t - kHalfPi)), 0.0);
  };
  // Each sample from its own index: a running sum of the step can stop just
  // short of te and add a second sample beside it, which the fit then
  // turned into a short line well off the involute.
  const double step = (te - ts) / n;
  points.Add(point(ts));
  for (int i = 1; i < n; ++i) points.Add(point(ts + i * step));
  points.Add(point(te));
}

bool CGearDesigner::BuildProfile(CSpanObList& list) {
  if (!m_Valid) return false;
  if (m_TipFillet > m_MaxTipFillet) m_TipFillet = m_MaxTipFillet;
  if (m_RootFillet > m_MaxRootFillet) m_RootFillet = m_MaxRootFillet;
  if (m_ReliefDistance > m_Addendum) m_ReliefDistance = 0.0;
  m_ArcSegments = std::clamp(m_ArcSegments, kMinArcSegments, kMaxArcSegments);
  return m_GearType == kGearWheel ? BuildGearProfile(list) : BuildRackProfile(list);
}

bool CGearDesigner::BuildGearProfile(CSpanObList& list) {
  const double rb = m_BaseDiameter / 2.0, rr = m_RootDiameter / 2.0, ro = m_TipDiameter / 2.0,
               rp = m_PitchDiameter / 2.0;
  const double rbPrime = std::cos(m_PressureAngle * kDegToRad) * rp;
  const double rootFillet = m_RootFillet, tipFillet = m_TipFillet;
  const bool rootOutsideBase = m_BaseDiameter < m_RootDiameter;

  // Root side: the flank start, the root arc's end Q, the fillet.
  double ts = rootOutsideBase ? std::sqrt(rr * rr - rb * rb) / rb : 0.0;
  C3dPoint q = InvolutePoint(ts), filletCentre, filletEnd, flankFoot;
  const bool rootFilletShape = std::fabs(rootFillet) > kPresent;
  if (rootFilletShape) {
    const double reach = rr + rootFillet;
    if (reach * reach - rootFillet * rootFillet > rb * rb) {
      const double alphaC = std::acos(rb / (rr + rootFillet));
      const double beta = std::atan2(rbPrime * std::tan(alphaC) - rootFillet, rb);
      const double r = rb / std::cos(beta);
      ts = std::sqrt(r * r - rb * rb) / rb;
      filletEnd = InvolutePoint(ts);
      filletCentre = filletEnd + C3dPoint(rootFillet * std::sin(ts), -rootFillet * std::cos(ts), 0.0);
      q = TowardsOrigin(filletCentre, rootFillet);
    } else {
      filletCentre = C3dPoint(std::sqrt(reach * reach - rootFillet * rootFillet), -rootFillet, 0.0);
      q = TowardsOrigin(filletCentre, rootFillet);
      filletEnd = C3dPoint(filletCentre.x, 0.0, 0.0);
    }
  }

  // Tip side: where the flank ends.
  double te = m_TipRoll;
  if (tipFillet > kPresent) te = std::tan(std::acos(rb / (ro - tipFillet))) + tipFillet / rb;
  const bool relief = m_TipRelief > kPresent && m_ReliefDistance > kPresent;
  if (relief) {
    const double r = ro - m_ReliefDistance;
    te = std::sqrt(r * r - rb * rb) / rb;
  }

  // The gap centre on the root circle, a half pitch from the tooth centre
  // line at φb/2: after a measurement the tooth is not of nominal
  // thickness, and starting at the nominal gap centre left the copies
  // round the gear overlapping or apart.
  const double gamma = m_AngularThickness[1] / 2.0 - HalfPitchAngle(m_Module, m_PressureAngle, m_Teeth, rp);
  const C3dPoint r0 = Polar(rr, gamma);
  const C3dPoint origin;
  const int rootDirection = rr > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW;
  const bool bMeetAtGapMiddle =
      rootFillet > kPresent && EndAtMiddle(filletCentre, rootFillet, r0, filletEnd, q);
  if (rootOutsideBase) {
    if (!bMeetAtGapMiddle && Differ(r0, q)) AppendSpan<C3dArc>(list, rootDirection, r0, origin, q);
    if (rootFillet > kPresent) AppendSpan<C3dArc>(list, quadrel::kArcCW, q, filletCentre, filletEnd);
  } else {
    if (!rootFilletShape) q = filletEnd = C3dPoint(rr, 0.0, 0.0);
    if (!bMeetAtGapMiddle && Differ(r0, q)) AppendSpan<C3dArc>(list, rootDirection, r0, origin, q);
    if (rootFillet > kPresent) AppendSpan<C3dArc>(list, quadrel::kArcCW, q, filletCentre, filletEnd);
    flankFoot = InvolutePoint(ts);
    if (Differ(filletEnd, flankFoot)) AppendSpan<C3dLine>(list, filletEnd, flankFoot);
  }

  CArray<C3dPoint> samples;
  SampleInvoluteFlank(rbPrime, ts, te, m_ArcSegments, samples);
  InvoluteFitResult fit;
  FitInvoluteArcs(samples, list, rb, fit);
  for (int i = 0; i < 4; ++i) m_FitError[i] = fit.result[i];

  // Tip: the fillet or relief from the flank's end, then the tip arc to the
  // tooth centre line.
  C3dPoint toothCentre = InvolutePoint(m_TipRoll);
  toothCentre.Rotate(m_AngularThickness[2] / 2.0, origin);
  const C3dPoint e = InvolutePoint(te);
  C3dPoint tipEnd = e, tipCentre;
  double tipRadius = 0.0;
  const C3dPoint inward(-std::sin(te), std::cos(te), 0.0);
  if (relief) {
    // The relief stands in for a tip fillet; when its circle misses the tip
    // circle neither is drawn.
    tipCentre = e + inward * m_TipRelief;
    C3dPoint p1, p2;
    const int n = C3dArc(quadrel::kArcCCW, m_TipRelief, tipCentre).CrtoCr(C3dArc(quadrel::kArcCCW, ro, origin),
                                                                         &p1, &p2);
    if (n >= 1) {
      tipEnd = p1;
      if (n == 2) {
        const C3dLine centreLine(origin, toothCentre);
        if (centreLine.WhichSide(p1) != centreLine.WhichSide(e)) tipEnd = p2;
      }
      tipRadius = m_TipRelief;
    }
  } else if (tipFillet > kPresent) {
    tipCentre = e + inward * tipFillet;
    tipEnd = TowardsOrigin(tipCentre, -tipFillet);
    tipRadius = tipFillet;
  }
  const bool bMeetAtToothMiddle =
      tipRadius > kPresent && EndAtMiddle(tipCentre, tipRadius, toothCentre, e, tipEnd);
  if (tipRadius > kPresent) AppendSpan<C3dArc>(list, quadrel::kArcCCW, e, tipCentre, tipEnd);
  if (!bMeetAtToothMiddle && Differ(tipEnd, toothCentre)) {
    AppendSpan<C3dArc>(list, quadrel::kArcCCW, tipEnd, origin, toothCentre);
  }

  CompleteToothOrGap(list);
  m_FirstAngle = kHalfPi;
  RotateSpans(list, kHalfPi);
  return true;
}

bool CGearDesigner::BuildRackProfile(CSpanObList& list) {
  const double alpha = m_PressureAngle * kDegToRad;
  const double sr = m_ChordThickness[3], so = m_ChordThickness[2];
  const double h = (m_Module * kPi - sr) / 2.0;
  const double g = (sr - so) / 2.0;
  const double depth = g / std::tan(alpha);
  const C3dPoint p0, p1(h, 0.0, 0.0), p2(h + g, depth, 0.0), p3(h + g + so / 2.0, depth, 0.0);
  C3dLine root(p0, p1), flank(p1, p2), tip(p2, p3);

  // A fillet that does not fit leaves its corner sharp.
  C3dArc rootArc, tipArc;
  bool hasRootArc = false, hasTipArc = false;
  if (m_RootFillet != 0.0) {
    rootArc.radius = m_RootFillet;
    hasRootArc = FilletSpans(root, flank, rootArc);
    if (hasRootArc) {
      root.SetEndPoint(rootArc.start);
      flank.SetStartPoint(rootArc.end);
    }
  }
  if (m_TipFillet != 0.0) {
    tipArc.radius = m_TipFillet;
    hasTipArc = FilletSpans(flank, tip, tipArc);
    if (hasTipArc) {
      flank.SetEndPoint(tipArc.start);
      tip.SetStartPoint(tipArc.end);
    }
  }
  if (root.SpanLength() != 0.0) AppendSpan<C3dLine>(list, root);
  if (hasRootArc) AppendSpan<C3dArc>(list, rootArc);
  if (flank.SpanLength() != 0.0) AppendSpan<C3dLine>(list, flank);
  if (hasTipArc) AppendSpan<C3dArc>(list, tipArc);
  if (tip.SpanLength() != 0.0) AppendSpan<C3dLine>(list, tip);
  CompleteToothOrGap(list);
  return true;
}

bool CGearDesigner::CompleteToothOrGap(CSpanObList& list) {
  CSpanObList whole;
  bool copied = true;
  if (m_GearType == kGearWheel) {
    C3dPoint toothCentre;
    if (!GetChainEnd(list, 1, toothCentre)) return false;
    RotateSpans(list, -std::atan2(toothCentre.y, toothCentre.x));
    if (m_ShowTooth != 0) {
      copied = AppendSpanCopies(whole, list);
    } else {
      ReverseSpans(list);
      RotateSpans(list, HalfPitchAngle(m_Module, m_PressureAngle, m_Teeth, 0.0));
      copied = AppendSpanCopies(whole, list);
    }
    MirrorSpans(list, 0);
    ReverseSpans(list);
    copied = copied && AppendSpanCopies(whole, list);
  } else if (m_ShowTooth != 0) {
    TranslateSpans(list, -m_Module * kPi / 2.0, 0.0);
    copied = AppendSpanCopies(whole, list);
    MirrorSpans(list, 1);
    ReverseSpans(list);
    copied = copied && AppendSpanCopies(whole, list);
  } else {
    copied = AppendSpanCopies(whole, list);
    MirrorSpans(whole, 1);
    ReverseSpans(whole);
    copied = copied && AppendSpanCopies(whole, list);
  }
  DeleteSpans(list);
  // The spans move over to the caller's list: no allocation can fail now.
  while (!whole.IsEmpty()) list.AddTail(whole.RemoveHead());
  return copied;
}

}  // namespace zovor
