// Lead-in and lead-out moves of a wire path: the approach from the pilot
// point (or from where the wire stands on a later pass) onto the offset
// path and the run-off from it, as spans inserted in front of the path's
// first span and behind its last. Every check of one end is made before
// any of its spans goes into the list, so a lead that fails leaves the
// path as it was.
#include <cmath>
#include <vector>

#include "core/UiSeams.h"
#include "post/PPRword.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/geometry/Span.h"

namespace wedm {

namespace {

// Distance within which two points count as the same place, so a hit this close to the joining end
// of a lead is taken as the joint itself and not as a crossing.
constexpr double kCrossingSlack = 0.02;  // a lead may touch the contour this near its joining end
constexpr double kPi = 3.1415926535898;
constexpr double kTwoPi = 6.2831853071796;
// Below this distance two points are one: no lead is built between them, and a trimmed span that
// short is left out.
constexpr double kSame = CSpan::kTol;

// Lead span kind bits.
constexpr int kLeadInBit = CSpan::kLeadIn;
constexpr int kLeadOutBit = CSpan::kLeadOut;
// A lead-in on a later pass carries the mark bit besides the lead-in bit, which tells it from a
// first-pass approach.
constexpr int kLaterPassIn = CSpan::kLeadIn | CSpan::kLeadMark;

// A line keeps its centre on its start point, so both move together. An arc keeps its centre, so p
// has to lie on its circle. Recalculate then brings the values derived from the points up to date.
void MoveStart(CSpan& s, const C3dPoint& p) {
  s.m_ptStart = p;
  if (!s.IsArc()) s.m_ptCentre = p;
  s.Recalculate();
}

void MoveEnd(CSpan& s, const C3dPoint& p) {
  s.m_ptEnd = p;
  s.Recalculate();
}

bool Differ(const C3dPoint& a, const C3dPoint& b) { return a.Distance(b) > kSame; }

// The line of length `length` along angle that ends (starts) at p.
CSpan LineEndingAt(const C3dPoint& p, double angle, double length) {
  // Steps back from p against the angle, so the finished line travels along the angle and arrives
  // at p.
  C3dPoint from = p;
  from.OffsetPoint(angle + kPi, length);
  return CSpan(from, p);
}
CSpan LineStartingAt(const C3dPoint& p, double angle, double length) {
  C3dPoint to = p;
  to.OffsetPoint(angle, length);
  return CSpan(p, to);
}

// Inserts spans in order before node (after it when after); false when
// memory ran out (the spans inserted so far stay).
bool InsertAll(CLinkNode* node, const std::vector<CSpan>& spans, bool after) {
  // In front of a node the anchor stays put and each span lands directly before it; behind a node
  // the anchor moves on to the span just made. Both ways a, b, f end up in the order a, b, f.
  for (const CSpan& s : spans) {
    CLinkNode* made = after ? CLinkList::InsertAfter(node, s) : CLinkList::InsertBefore(node, s);
    if (!made) return false;
    if (after) node = made;
  }
  return true;
}

}  // namespace

// Returns 0 when done or when there is nothing to build, else a message number. Both ends of the
// path are looked up before anything is inserted, so the lead-out still attaches to the contour's
// own last span and sees its own first span after the lead-in has gone in.
int CMachineTool::BuildLeads(CLinkList* path, CLinkList* source, BOOL reverse, BOOL firstPass, BOOL lastPass,
                             int xy, BOOL skipTags) {
  if (m_nOffsetSide == 0) return WEDM_MSG_LEAD_NO_SIDE;
  if (!path || !path->GetHead()) return 0;
  if (!path->IsClosed()) SetPathEnd(0, m_pathEnd);

  CLinkNode* first = path->GetHead();
  CLinkNode* last = path->GetTailNode();
  if (!first || !last || path->IsAnchor(last) || !first->pSpan || !last->pSpan) return WEDM_MSG_LEAD_NO_DATA;
  // Leads attach to the first and last spans outside the tag zones, so flagged spans at either end
  // are stepped over.
  if (skipTags) {
    while (first && (first->pSpan->m_nFlags & CSpan::kTagZone)) first = first->pNext;
    while (last && !path->IsAnchor(last) && (last->pSpan->m_nFlags & CSpan::kTagZone)) last = last->pPrev;
    // Tag spans to the very end: nothing to attach a lead to.
    if (!first || !last || path->IsAnchor(last)) return 0;
  }
  last->pSpan->m_nSynch1 = 0;
  last->pSpan->m_nSynch2 = -1;

  C3dPoint p, q;
  const bool haveStart = GetPathStart(p, xy == 1, firstPass != 0) != 0;
  // The end point is asked for on the last pass alone; earlier passes get no run-off.
  const bool haveEnd = lastPass && GetPathEnd(q, true) != 0;
  int result = 0;
  if (haveStart) result = BuildLeadIn(path, source, first, last, reverse, p, m_nLeadInType, firstPass);
  // A lead-in that fails suppresses the lead-out. When the lead-out fails instead, its message is
  // returned with the lead-in spans already in the list.
  if (haveEnd && result == 0) result = BuildLeadOut(path, source, first, last, reverse, q, m_nLeadOutType, lastPass);
  return result;
}

// Builds the approach from p to the path's start s by type: 1 is a straight line, 2 a line running
// tangentially into an arc, 3 a line shifted sideways and rounded into the contour. Other types
// add nothing and return 0. The spans are collected in a local vector and inserted after the last
// test has passed.
int CMachineTool::BuildLeadIn(CLinkList* path, CLinkList* source, CLinkNode* first, CLinkNode* last,
                              BOOL /*reverse*/, const C3dPoint& p, int type, BOOL firstPass) {
  const C3dPoint s = first->pSpan->m_ptStart;
  const double d0 = p.Distance(s);
  if (d0 <= kSame) return 0;
  const double head = first->pSpan->m_dStartTaper;
  // Half the width of the slot: wire radius plus gap. A wire of 0.25 with a gap of 0.02 gives
  // 0.125 + 0.02 = 0.145.
  const double halfKerf = m_dWireDiameter * 0.5 + m_dSparkGap;
  const bool mayCross = (Preferences() & WEDM_PREF_LEADS_MAY_CROSS) != 0;
  // With the preference set the crossing test is not run at all. Mode 1 lets a lead-in span touch
  // the source near its own end.
  const auto clear = [&](const CSpan& span) { return mayCross || CheckLeadCrossing(span, source, halfKerf, 1); };
  const int dir = m_nCompSide == 1 ? quadrel::kArcCW : quadrel::kArcCCW;

  std::vector<CSpan> spans;
  if (type == 1) {
    CSpan line(p, s);
    // On the first pass the taper builds up from 0 at p to that of the contour; on a later pass
    // the line holds the contour's taper throughout.
    if (firstPass) {
      line.SetTaper(kLeadInBit, 0.0, head);
    } else {
      line.SetTaper(kLaterPassIn, head, head);
    }
    spans.push_back(line);
  } else if (type == 2) {
    if (IsInsideCornerStart(path)) return WEDM_MSG_LEADIN_INSIDE_CORNER;
    // The centre goes on the line from s to p, one radius away from s, so that the circle passes
    // through s. With radius 2 and d0 10 the ratio is 0.2, the centre lies 8 from p and the
    // tangent is sqrt(64 - 4) = 7.75 long.
    const double ratio = m_dLeadInRadius / d0;
    // At a ratio of 1 the centre is the pilot point: no tangent from it.
    if (!(ratio > 0.0 && ratio < 1.0)) return WEDM_MSG_LEADIN_RADIUS;
    const C3dPoint centre = CSpan(s, p).PointAt(ratio);
    const CSpan circle(dir, m_dLeadInRadius, centre);
    CSpan line;
    if (!CSpan::MakeTangentLine(p, circle, 1, line)) return WEDM_MSG_LEADIN_RADIUS;
    // The arc takes over where the tangent touches the circle and ends on s. The line before it
    // has then reached the full taper, so the arc runs at a constant one.
    CSpan arc(dir, line.m_ptEnd, centre, s);
    line.SetTaper(kLeadInBit, 0.0, head);
    arc.SetTaper(0, head, head);
    spans = {line, arc};
  } else if (type == 3) {
    const CSpan& lastSpan = *last->pSpan;
    const bool closed = s == lastSpan.m_ptEnd;
    const double w = m_dLeadInWidth;
    // The direct line from p to s is shifted sideways by the width, and a links p to its shifted
    // start.
    CSpan b = CSpan(p, s).OffsetLine(-(m_nCompSide * w));
    CSpan a(p, b.m_ptStart);
    // d is what the shifted line is rounded into. On a closed path it is a copy of the last
    // contour span, so the lead runs over the closing stretch before reaching s; on an open path a
    // straight line of twice the width, arriving at s in the start direction, stands in for it.
    CSpan d = closed ? lastSpan : LineEndingAt(s, first->pSpan->m_dStartAngle, 2.0 * w);
    C3dPoint x;
    // When b stops short of d it is lengthened once by twice the width and tried again; a second
    // miss refuses the lead.
    if (!CSpan::Intersect(&b, &d, x)) {
      C3dPoint end = b.m_ptEnd;
      end.OffsetPoint(b.m_dStartAngle, 2.0 * w);
      MoveEnd(b, end);
      if (!CSpan::Intersect(&b, &d, x)) return WEDM_MSG_LEADIN_WIDTH;
    }
    MoveEnd(b, x);
    MoveStart(d, x);
    // f starts as a bare direction and radius placed on the corner x; Fillet turns it into the arc
    // touching b and d. Both must already be cut to x here, and are then cut back to the ends of
    // the arc.
    CSpan f(dir, m_dLeadInRadius, x);
    if (!CSpan::Fillet(b, d, f)) return WEDM_MSG_LEADIN_FILLET;
    MoveEnd(b, f.m_ptStart);
    MoveStart(d, f.m_ptEnd);
    a.SetTaper(kLeadInBit, 0.0, 0.0);
    if (d.IsLine()) {
      b.SetTaper(kLaterPassIn, 0.0, head);
      f.SetTaper(0, 0.0, head);
    } else {
      b.SetTaper(0, head, head);
      f.SetTaper(0, head, head);
    }
    d.SetTaper(0, head, head);
    spans = {a, b, f};
    // A fillet that reaches s uses up d entirely, and a span without length is kept out of the
    // path.
    if (Differ(d.m_ptStart, d.m_ptEnd)) spans.push_back(d);
  } else {
    return 0;
  }
  // Every span is tested before the first is inserted, so a refused lead-in leaves the list
  // untouched.
  for (const CSpan& span : spans) {
    if (!clear(span)) return WEDM_MSG_LEADIN_CROSSES;
  }
  return InsertAll(first, spans, false) ? 0 : static_cast<int>(WEDM_MSG_LEADIN_MEMORY);
}

// Mirror of BuildLeadIn, from the path's end e to q: same types, but the spans go behind last and
// the taper runs down from that of the contour. Crossings are tested in mode 2, which tolerates a
// touch near a span's start.
int CMachineTool::BuildLeadOut(CLinkList* path, CLinkList* source, CLinkNode* first, CLinkNode* last,
                               BOOL /*reverse*/, const C3dPoint& q, int type, BOOL lastPass) {
  const C3dPoint e = last->pSpan->m_ptEnd;
  const double d0 = e.Distance(q);
  if (d0 <= kSame) return 0;
  const double tail = last->pSpan->m_dEndTaper;
  const double halfKerf = m_dWireDiameter * 0.5 + m_dSparkGap;
  const bool mayCross = (Preferences() & WEDM_PREF_LEADS_MAY_CROSS) != 0;
  const auto clear = [&](const CSpan& span) { return mayCross || CheckLeadCrossing(span, source, halfKerf, 2); };
  const int dir = m_nCompSide == 1 ? quadrel::kArcCW : quadrel::kArcCCW;
  const int outBit = lastPass ? kLeadOutBit : 0;

  std::vector<CSpan> spans;
  if (type == 1) {
    CSpan line(e, q);
    line.SetTaper(outBit, tail, 0.0);
    spans.push_back(line);
  } else if (type == 2) {
    if (IsInsideCornerStart(path)) return WEDM_MSG_LEADOUT_INSIDE_CORNER;
    const double ratio = m_dLeadOutRadius / d0;
    if (!(ratio > 0.0 && ratio < 1.0)) return WEDM_MSG_LEADOUT_RADIUS;
    const C3dPoint centre = CSpan(e, q).PointAt(ratio);
    const CSpan circle(dir, m_dLeadOutRadius, centre);
    CSpan line;
    // The line is used as running from the circle to q, so its start is the touching point where
    // the arc from e ends; the lead-in reads the line's end instead.
    if (!CSpan::MakeTangentLine(q, circle, 0, line)) return WEDM_MSG_LEADOUT_RADIUS;
    CSpan arc(dir, e, centre, line.m_ptStart);
    line.SetTaper(outBit, tail, 0.0);
    arc.SetTaper(0, tail, tail);
    if (!clear(line) || !clear(arc)) return WEDM_MSG_LEADOUT_CROSSES;
    // The run-off takes the arc first and then the line, the reverse of the lead-in.
    return InsertAll(last, {arc, line}, true) ? 0 : static_cast<int>(WEDM_MSG_LEADOUT_MEMORY);
  } else if (type == 3) {
    const CSpan& firstSpan = *first->pSpan;
    const bool closed = firstSpan.m_ptStart == e;
    const double w = m_dLeadOutWidth;
    CSpan d = CSpan(e, q).OffsetLine(-(m_nCompSide * w));
    CSpan k(d.m_ptEnd, q);
    // On a closed path the run-off follows a copy of the first contour span past e before it turns
    // away; on an open path a line of twice the width carries on in the end direction.
    CSpan b = closed ? firstSpan : LineStartingAt(e, last->pSpan->m_dEndAngle, 2.0 * w);
    C3dPoint x;
    if (!CSpan::Intersect(&b, &d, x)) {
      C3dPoint start = d.m_ptStart;
      // Here the shifted line is lengthened backwards, at its start, because its end is already
      // joined to k.
      start.OffsetPoint(d.m_dStartAngle + kPi, 2.0 * w);
      MoveStart(d, start);
      if (!CSpan::Intersect(&b, &d, x)) return WEDM_MSG_LEADOUT_WIDTH;
    }
    MoveEnd(b, x);
    MoveStart(d, x);
    CSpan f(dir, m_dLeadOutRadius, x);
    if (!CSpan::Fillet(b, d, f)) return WEDM_MSG_LEADOUT_FILLET;
    MoveEnd(b, f.m_ptStart);
    MoveStart(d, f.m_ptEnd);
    b.SetTaper(0, tail, tail);
    // Behind a straight b the fillet takes the taper off, so d and k are cut with an upright wire.
    // Behind an arc the taper is held through f and d and runs out along k.
    if (b.IsLine()) {
      f.SetTaper(0, tail, 0.0);
      d.SetTaper(kLeadOutBit, 0.0, 0.0);
      k.SetTaper(0, 0.0, 0.0);
    } else {
      f.SetTaper(0, tail, tail);
      d.SetTaper(0, tail, tail);
      k.SetTaper(kLeadOutBit, tail, 0.0);
    }
    if (Differ(b.m_ptStart, b.m_ptEnd)) spans.push_back(b);
    spans.insert(spans.end(), {f, d, k});
  } else {
    return 0;
  }
  for (const CSpan& span : spans) {
    if (!clear(span)) return WEDM_MSG_LEADOUT_CROSSES;
  }
  return InsertAll(last, spans, true) ? 0 : static_cast<int>(WEDM_MSG_LEADOUT_MEMORY);
}

// Returns TRUE when the lead is clear of the source, also when there is no source. The wire centre
// and both edges of its slot are tested, and the first crossing ends the search. Mode tells which
// ends of the span may touch: 1 the end, 2 the start, 3 both.
BOOL CMachineTool::CheckLeadCrossing(const CSpan& span, const CLinkList* source, double halfKerf, int mode) {
  if (!source) return TRUE;
  CProgressSink& progress = GetProgressSink();
  progress.BeginProgress(3 * source->GetCount(), "Checking Lead in / Lead Out");
  // The lead's geometry without its lead bits, so that it moves sideways
  // with the kerf and its points are tested as on a plain line.
  CSpan centre = span;
  if (centre.m_nType & 1) centre.m_nType = CSpan::kLine;
  CSpan right, left;
  const bool haveRight = centre.Offset(halfKerf, right) == 0;
  const bool haveLeft = centre.Offset(-halfKerf, left) == 0;
  const CSpan* tests[3] = {&centre, haveRight ? &right : nullptr, haveLeft ? &left : nullptr};

  BOOL clear = TRUE;
  for (const CSpan* test : tests) {
    if (!clear) break;
    for (const CLinkNode* n = source->GetHead(); n && clear; n = n->pNext) {
      // Steps even for an edge that could not be offset, so the count agrees with the three rounds
      // announced at the start.
      progress.StepProgress();
      const CSpan& other = *n->pSpan;
      if (!test || other.m_nType == CSpan::kPoint || other.m_nState == 0) continue;
      C3dPoint points[2];
      // The points come from the unbounded lines and circles carrying the spans, so each counts
      // only if it lies on both spans themselves.
      const int count = CSpan::IntersectCarriers(test, &other, points[0], points[1]);
      for (int i = 0; i < count && clear; ++i) {
        const C3dPoint& x = points[i];
        if (!test->IsPointOnSpan(x) || !other.IsPointOnSpan(x)) continue;
        const bool nearStart = x.Distance(test->m_ptStart) < kCrossingSlack;
        const bool nearEnd = x.Distance(test->m_ptEnd) < kCrossingSlack;
        bool crossing = false;
        // In mode 1 a hit 0.01 from the end is the joint and passes, while one 0.05 away is a
        // crossing.
        if (mode == 1) crossing = !nearEnd;
        if (mode == 2) crossing = !nearStart;
        if (mode == 3) crossing = !nearStart && !nearEnd;
        if (crossing) clear = FALSE;
      }
    }
  }
  // Resets the progress display on both outcomes, since a crossing leaves the loops without
  // returning.
  progress.BeginProgress(0, "");
  return clear;
}

// Compares the direction in which a closed path arrives at its start with the one in which it
// leaves. Open or empty paths have no such corner and give FALSE. The arc leads of type 2 are
// refused when it is TRUE.
BOOL CMachineTool::IsInsideCornerStart(const CLinkList* path) const {
  if (!path || !path->GetHead() || !path->IsClosed()) return FALSE;
  const CLinkNode* tail = path->GetHead();
  while (tail->pNext) tail = tail->pNext;
  double a1 = path->GetHead()->pSpan->m_dStartAngle;
  double a2 = tail->pSpan->m_dEndAngle;
  if (!std::isfinite(a1) || !std::isfinite(a2)) return FALSE;
  if (a1 >= kTwoPi) a1 -= kTwoPi * std::floor(a1 / kTwoPi);
  if (a2 >= kTwoPi) a2 -= kTwoPi * std::floor(a2 / kTwoPi);
  // Leaving at 0, an arrival just below a full turn is really slightly negative: 6.1 becomes
  // -0.18, and the comparison then sees a small left turn.
  if (a1 == 0.0 && a2 > kPi) a2 -= kTwoPi;
  a1 = RoundToStep(a1, 5, 1);
  a2 = RoundToStep(a2, 5, 1);
  // Which turn is the inside depends on the side of the offset: a left turn (start angle larger)
  // for -1, a right turn for 1. Equal rounded angles are a smooth start and give FALSE for either.
  if (m_nOffsetSide == -1) return a2 < a1 ? TRUE : FALSE;
  if (m_nOffsetSide == 1) return a1 < a2 ? TRUE : FALSE;
  return FALSE;
}

}  // namespace wedm
