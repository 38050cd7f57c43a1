// Internal to the offset engine: what the raw-offset stages share — the
// progress run of a stage, the tolerances of splitting and selection, the
// merging of short spans (which the contour check uses too), and the two
// searches that keep them from comparing every pair of spans.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "OffsetClearSupport.h"
#include "core/Types.h"
#include "offset/OffsetEngine.h"

namespace offsetsel {

// How near two span boxes must come for the spans to share a point: points
// on a span lie within CSpan::kTol of its box.
constexpr double kTouchReach = 1e-4;

// How far inside the clearance a point of a kept piece may lie: the circle
// about each sample has the offset distance less this.
constexpr double kClearanceShrink = 1.5e-4;

// A point of a kept piece keeps within this of the clearance's rim:
// kClearanceShrink and the offset tolerance.
inline double KeptDepth(const COffsetEngine& e) { return kClearanceShrink + std::fabs(e.m_dOffsetTolerance); }

// What lies deeper than this margin inside what is cut away is buried.
inline double BuriedMargin(const COffsetEngine& e) { return 3.0 * KeptDepth(e); }

// A point whose distance from an arc's centre differs from its radius by
// no more than this lies on its circle (OnCircle, PutEndsOnCircle).
constexpr double kOnCircle = 1e-10;

// While one lives, the raw offsets made on its thread keep nothing of what
// the joins of mitred neighbours cut off (OffsetContour): for the callers
// that work on the raw offset as one chain before it is split (allowances
// shifted along an axis, leads added to its ends).
class CCutOffsLeftOut {
 public:
  CCutOffsLeftOut();
  ~CCutOffsLeftOut();
  CCutOffsLeftOut(const CCutOffsLeftOut&) = delete;
  CCutOffsLeftOut& operator=(const CCutOffsLeftOut&) = delete;
};

// A span made from another (a bridge, a corner, a chord) takes its
// contour's number, its line and its state.
inline void MarkAsFrom(CSpan& s, const CSpan& from) {
  s.m_nID = from.m_nID;
  s.m_nLine = from.m_nLine;
  s.m_nState = from.m_nState;
}

// p.Distance(q) < limit and p.Distance(q) > limit, the exact distance
// computed only when the squares cannot tell.
inline bool IsNearer(const C3dPoint& p, const C3dPoint& q, double limit) {
  const int c = p.CompareDistance(q, limit);
  return c != 0 ? c < 0 : p.Distance(q) < limit;
}
inline bool IsFarther(const C3dPoint& p, const C3dPoint& q, double limit) {
  const int c = p.CompareDistance(q, limit);
  return c != 0 ? c > 0 : p.Distance(q) > limit;
}

// Squared distance between two points.
inline double Dist2(double ax, double ay, double bx, double by) {
  const double dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

// Squared distance from p to the segment a-b.
inline double SegmentDist2(double ax, double ay, double bx, double by, double px, double py) {
  const double dx = bx - ax, dy = by - ay;
  const double wx = px - ax, wy = py - ay;
  const double along = wx * dx + wy * dy;
  if (along <= 0.0) return wx * wx + wy * wy;
  const double length2 = dx * dx + dy * dy;
  if (along >= length2) return Dist2(px, py, bx, by);
  const double cross = wx * dy - wy * dx;
  return cross * cross / length2;
}

// Of a run of raw offset pieces that share one verdict, the selection asks
// every this many pieces (and those at its ends).
constexpr int kAskedStride = 64;

// Whether the runs between so many ends of cut spans and parts average
// kWorthAskingRun pieces or more; where they do not, every piece is asked.
constexpr int kWorthAskingRun = 16;
inline bool RunsWorthAsking(size_t cutEnds, size_t pieces) { return cutEnds * kWorthAskingRun / 2 < pieces; }

// The spans of a long list lie apart in memory: the node after n and its
// span are fetched while n is looked at.
inline void FetchNext(const CLinkNode* n) {
  if (n->pNext) {
    __builtin_prefetch(n->pNext->pSpan);
    __builtin_prefetch(n->pNext->pNext);
  }
}

// A raw span leads on to the next one when it ends this near its start
// (the re-joining's own reach): a cut keeps the part that carries it there.
constexpr double kLeadsOn = 2.5e-5;
inline bool LeadsOn(const CSpan& s, const CSpan& next) { return IsNearer(s.m_ptEnd, next.m_ptStart, kLeadsOn); }

// How far p lies along the span from its start.
double PositionAlong(const CSpan& s, const C3dPoint& p);

// Bounds on the lengths TrimBuriedParts takes, told without angles: the
// length a span counts for the common length (a line's chord; an arc's
// angle times the radius at its start), `below` and `above` it, and at
// most `walk`, the length of its walk (a line's chord; an arc's sweep
// times its radius). A line's is its chord within rounding. An arc turning
// its own way by a clear margin turns through at least the sine of its
// angle, and where it stops a clear margin short of half a turn through at
// least 2 sin(angle / 2) and at most 2 tan(angle / 2): all told from the
// cross and dot products of its ends' directions from the centre, with
// room for the roundings of the arc tangents its sweep is taken from.
// Else it turns through at most a whole turn. Not known for other spans
// and for numbers out of ordinary size or not finite.
struct LengthBounds {
  bool bKnown = false;
  bool bCounted = false;  // of some length, as the outline's median counts
  double below = 0.0, above = 0.0, walk = 0.0;
};
LengthBounds BoundsOfLength(const CSpan& s);
// Of the same span, told without roots and with one division at most:
// known and counted as BoundsOfLength's; `low2` no more than the square of
// its `below` (0 where that is not sure) and `walk` no less than its walk.
// A line's walk is its chord within rounding, given here as the chord's
// square `line2` (its walk 0), so that a longest walk takes one root.
struct SquaredBounds {
  bool bKnown = false;
  bool bCounted = false;
  double low2 = 0.0, walk = 0.0, line2 = 0.0;
};
SquaredBounds SquaredBoundsOfLength(const CSpan& s);
// At most the length of the walk along a line or an arc (its sweep times
// its radius), from its bounds: 0 where nothing is known.
double LeastWalk(const CSpan& s);

// How far p lies along the line s of the given length (above 0) from its
// start. Signed: a point a little behind the start lies before it, not as
// far along the line as it lies from the start.
inline double LinePosition(const CSpan& s, const C3dPoint& p, double length) {
  return ((p.x - s.m_ptStart.x) * (s.m_ptEnd.x - s.m_ptStart.x) + (p.y - s.m_ptStart.y) * (s.m_ptEnd.y - s.m_ptStart.y)) /
         length;
}

// The foot of p on the line through line s's ends, as a share t of the way
// from its start (x and y set; z left as it was): false where the ends are
// one point.
inline bool LineFoot(const CSpan& s, const C3dPoint& p, C3dPoint& foot, double& t) {
  const double ux = s.m_ptEnd.x - s.m_ptStart.x, uy = s.m_ptEnd.y - s.m_ptStart.y;
  const double length2 = ux * ux + uy * uy;
  if (!(length2 > 0.0)) return false;
  t = ((p.x - s.m_ptStart.x) * ux + (p.y - s.m_ptStart.y) * uy) / length2;
  foot.x = s.m_ptStart.x + t * ux;
  foot.y = s.m_ptStart.y + t * uy;
  return true;
}

// The foot of p on the circle of the radius about centre, seen from the
// centre (x and y set; z left as it was), and p's distance from the
// centre: 0 where p is the centre, the foot then left as it was.
inline double CircleFoot(const C3dPoint& centre, double radius, const C3dPoint& p, C3dPoint& foot) {
  const double far = centre.Distance(p);
  if (!(far > 0.0)) return 0.0;
  const double k = radius / far;
  foot.x = centre.x + (p.x - centre.x) * k;
  foot.y = centre.y + (p.y - centre.y) * k;
  return far;
}

// The way span s runs at q, a point on it: a line's own angle, an arc's a
// quarter turn on from the radius to q.
inline double WayAt(const CSpan& s, const C3dPoint& q) {
  if (!s.IsArc()) return s.m_dStartAngle;
  const double radial = s.m_ptCentre.Absang(q);
  return s.m_nDir == quadrel::kArcCCW ? radial + quadrel::kHalfPi : radial - quadrel::kHalfPi;
}

// A span that takes part in splitting: no point, no lead-in.
inline bool Usable(const CSpan& s) {
  return s.m_nType != CSpan::kPoint && (s.m_nState & COffsetEngine::kLeadIn) == 0;
}

// A progress run that ends itself.
using CProgress = CPassProgress;

// Whether the crossing p of a and b is their own join: it lies near an end
// of a that is one point with an end of b.
bool AtJoin(const COffsetEngine& e, const C3dPoint& p, const CSpan& a, const CSpan& b);

// Chords of this many point tolerances make a span long: a crossing near
// its end and another's is cut all the same (the part of it it would leave
// inside the other's clearance rejects the whole span).
constexpr double kLongForCuts = 8.0;

// Where the split is made again (not bJoinsOnly), a crossing of two spans
// that are not long is spared only within this share of the point
// tolerance of an end of each. Farther, where the two sides of a fold of
// fine crests meet, their pieces cross a micrometre or two from their
// starts: spared, each piece ran on past the crossing into the other's
// clearance, both went, and the pass was left open by a few micrometres.
constexpr double kSparedNearShare = 0.2;

// Whether the crossing p, near an end of a and of b, is no cut: it is
// their own join, or (not bJoinsOnly) neither of them is long and p lies
// within kSparedNearShare of the point tolerance of an end of each.
bool SparedNearEnds(const COffsetEngine& e, const C3dPoint& p, const CSpan& a, const CSpan& b, bool bJoinsOnly);

// The crossings of two spans' lines or circles, as CSpan::Intersect finds
// them, but for two circles that cross farther than the length tolerance
// from touching: those it may take as touching (its discriminant, of the
// fourth power of a length, set against the length tolerance), which a
// small arc crossing a large one a micrometre deep can be, giving one point
// between the two crossings, on neither arc. Their two crossings then.
int Crossings(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2);

// Whether a and b touch at p (the one point CSpan::Intersect finds where
// an arc's circle meets the other's line or circle without crossing it)
// where one of them ends, within the length tolerance, and inside the
// other, away from its ends, the two running the same way there: the pass
// may go on from the one onto the rest of the other, which is cut at p,
// put on its line or circle: where two fillets' offsets meet on a mitre's
// line, all three tangent there, the line's far part is the pass. So is
// the other cut where the two run opposite ways there, the one ending or
// starting at p: at a slot's mouth a hair narrower than twice the
// distance, the offset about the mouth's corner touches the far side's,
// the way into the slot lies inside the clearance, and the pass turns
// back at p from the one onto the other (or, where the one starts, from
// the other onto it). Curves all but tangent touch along a stretch: where
// p lies apart from the end, the end touches where it lies within the
// length tolerance of the other's curve, and, told the offset distance d,
// only where the one that ends comes to it from outside the other's
// clearance (or the one that starts leaves for the outside). There a
// touch where one starts running the same way cuts the other too: the
// pass turns from the other onto it, and the other's rest lies inside
// (a mitre's line through the join of two arcs' offsets, all but
// tangent to the second). Where p is the start itself such a touch cuts
// nothing: a cut there makes a short part beside it, whose end a join
// may then move.
bool TouchesAtEnd(const COffsetEngine& e, C3dPoint& p, const CSpan& a, const CSpan& b, double d = 0.0);

// Whether one of two lines starts inside the other, on its line within
// the length tolerance and running its way, farther than the point
// tolerance from its ends: the other is cut at p, the foot of that start
// (a side's offset starting in the middle of a mitre's line along it,
// which CSpan::Intersect finds no crossing of). Only starts: a cut where
// one ends leaves a short part whose end a join may move.
bool StartsAlong(const COffsetEngine& e, const CSpan& a, const CSpan& b, C3dPoint& p);
// Two lines whose crossing lies off one of them, at an angle so flat
// that one starts or ends on the other's line within the length
// tolerance, inside it: as StartsAlong, where (told d) the one that
// starts leaves for the outside, or as TouchesAtEnd. p, the crossing
// found, becomes the cut on the other.
bool AlongAtEnd(const COffsetEngine& e, const CSpan& a, const CSpan& b, C3dPoint& p, double d = 0.0);

// Two lines along one another running opposite ways, as the offsets of a
// slot's two sides lie where it is twice the distance wide: each is cut
// where an end of the other lies inside it (on its line within the length
// tolerance, farther than the point tolerance from its own ends), so that
// the way into the slot and back comes apart from the pass where the two
// leave it (its legs then go together, as the joins pair them). Returns
// how many such points there are, up to two: p1, and p2 (p1 again for
// one).
int BackAlong(const COffsetEngine& e, const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2);

// Where a and b cross away from the ends they share: false when they need
// no cut; else the cut points p1 and p2 (p2 == p1 for a single cut). A
// crossing within the point tolerance of an end of both is no cut when
// SparedNearEnds says so. d, the offset distance, tells TouchesAtEnd the
// side the contour lies on (0: not told).
bool FindCuts(const COffsetEngine& e, const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2,
              bool bJoinsOnly, double d = 0.0);

// How the spans beside a short rest take it up (MergeShortSpans).
enum class MergeMode {
  // The re-joined raw offset: an arc whose end moves keeps its centre, and
  // a rest at a run's open end beside an arc is left for the selection.
  kRawOffset,
  // A contour to be offset: an arc whose end moves is fitted to its new
  // ends (FitArcToEnds), and a rest at a run's open end is taken up by the
  // span beside it, whatever it is, the run's end staying where it was.
  kContour,
};

// Spans of a list of runs (the re-joined raw offset, or a contour) no longer
// than minLength are merged with their neighbours in the run: consecutive
// ones as long as a span together become one line, their chord; a shorter
// rest is taken up by a neighbouring line (or, between arcs, both meet in
// its middle); in a raw offset made at d (not 0), where that would move a
// neighbour off its curve, its neighbours run on to meet beyond it or it
// stays. Nothing is lost and the joins stay as they were.
// The walk starts at from (the list's first span when null): no span
// before it may be short.
void MergeShortSpans(CLinkList& list, double minLength, CLinkNode* from = nullptr,
                     MergeMode mode = MergeMode::kRawOffset, double d = 0.0);
// A line, or an arc sweeping less than half a turn, whose ends lie no
// farther apart than minLength (an arc with its ends so near that sweeps
// further is most of a circle, not short).
bool IsShortSpan(const CSpan& s, double minLength);

// How far p lies off the line or circle of s.
double OffCurve(const CSpan& s, const C3dPoint& p);
// An arc whose ends were moved a little is put back on one circle through
// both: the radius the mean of its own and its old centre's distances to
// the new ends, the centre the one on the new chord's bisector nearer the
// old (a half circle on the chord when the ends lie farther apart than
// that circle's diameter).
void FitArcToEnds(CSpan& arc);

// Cuts s at p1 and p2 (one point when they are equal): s keeps the part up
// to the first cut, the later parts that do not shrink to a point go to
// parts (room for two) in order. −1 when neither point lies inside s (s is
// unchanged), else the number of parts. A part within the point tolerance
// counts as a point, except for the last one when bKeepEnd (s leads on to
// the next raw span: that part is the way there). With points (room for
// two), such a part longer than CSpan::kTol is kept too, and points tells
// for each part whether it counts as a point.
int CutSpan(const COffsetEngine& e, CSpan& s, C3dPoint p1, C3dPoint p2, CSpan* parts, bool bKeepEnd = false,
            bool* points = nullptr);

// The pieces of one offset from first to the list's end, kept by the
// selection: each end within the point tolerance of a start is made to meet
// the nearest such start exactly (a start meets one end), and the pieces are
// put in the order of the chains they form. Deleted first: where pieces
// start at one point, or end at one point, those whose middle lies deeper
// inside the clearance (depth, asked of such pieces only) than another's.
// Deleted then: a piece that leads nowhere beside another from the same
// point whose end lies within the point tolerance of its own. Where an end
// and a start would have to leave their ways to meet, or would meet deep
// inside the clearance, a line may join them instead, as it bridges a gap
// of bits too short to keep; beyond tells how far a point lies farther
// than the distance, looked for within a reach (without it, a line's end
// still moves to meet an arc's). pieces, where known, is how many follow
// from first on (their copies then take their room at once). Returns how
// many were deleted, less the lines added.
int CloseJoins(const COffsetEngine& e, CLinkNode* first, const std::function<double(const CSpan&)>& depth,
               const std::function<double(const C3dPoint&, double)>& beyond = {}, size_t pieces = 0);

// The point where before's end and after's start are made one by
// CloseJoins: an arc's own end where one of the two is an arc and the
// other a line, else the middle of the two; with bCrossing, first where
// their curves cross within the gap of its middle, so that both keep
// their lines and circles; where that would turn either round (a line's
// way reversed, an arc's sweep carried across its other end), one of the
// two ends as it is that turns neither. False, p the first point, where
// each would turn one round. With pOffCircle, whether an arc's end moving
// to p may leave its circle (PutEndsOnCircle).
bool MeetTurningNeither(const CSpan& before, const CSpan& after, C3dPoint& p, bool* pOffCircle = nullptr,
                        bool bCrossing = false);

// Whether p lies on the circle of arc s, within kOnCircle (near the
// radius, squared distances differ by 2 r times as much as distances do).
inline bool OnCircle(const CSpan& s, const C3dPoint& p) {
  return std::fabs(Dist2(p.x, p.y, s.m_ptCentre.x, s.m_ptCentre.y) - s.m_dRadius * s.m_dRadius) <=
         2.0 * kOnCircle * s.m_dRadius;
}

// Where a join moved an end of arc s off its circle (ends a hair apart
// made one in the middle, two arcs whose circles cross nowhere near it),
// the arc is fitted to its ends (FitArcToEnds): it keeps its shape and
// moves by no more than its ends did.
void PutEndsOnCircle(CSpan& s);

// Whether span s starts at the end of before, on the same contour, in the
// same direction (both to the bit). Their offsets then move that point
// along one normal; but lines, arcs and corners each move their ends by
// their own arithmetic, which parts in the last bits: StartAtEndBefore
// makes the offset of s start at the end of before's to the bit, and the
// two need no join.
inline bool RunsOnAlongTangent(const CSpan& before, const CSpan& s) {
  return before.m_nID == s.m_nID && before.m_ptEnd == s.m_ptStart &&
         (before.IsArc() ? before.m_dEndAngle : before.m_dStartAngle) == s.m_dStartAngle;
}

// For a span known to run on along the tangent (RunsOnAlongTangent):
// its offset moved starts at movedBefore's end where the two lie a
// rounding apart.
void StartAtEndBefore(const CSpan& movedBefore, CSpan& moved);

// Raw offsets, and re-joined spans, no longer than this are points.
constexpr double kShortest = 1e-5;

// The raw offset of s by d into o, as the raw offsets of the contour and
// of a pass's runs make it: a corner's inside its turn is not made; where
// s runs on from last along the tangent and last's offset lastOffset was
// kept whole, a corner's starts at that one's end, and any span's is
// joined to it to the bit. False where none is kept: degenerate, or its
// ends no farther apart than kShortest.
inline bool RawOffsetOf(const CSpan& s, double d, const CSpan* last, const CSpan* lastOffset, CSpan& o) {
  if (s.CornerTurnsInside(d)) return false;
  const CSpan* const tail = last && RunsOnAlongTangent(*last, s) ? lastOffset : nullptr;
  if (s.Offset(d, o, tail ? &tail->m_ptEnd : nullptr) != 0 || !IsFarther(o.m_ptStart, o.m_ptEnd, kShortest)) {
    return false;
  }
  if (tail) StartAtEndBefore(*tail, o);
  return true;
}

// A state bit of a raw offset span, beside those of the contour span it
// carries: the span does not share the verdict of the pieces beside it
// (SelectRuns asks its own pieces). Where more than one contour span in a
// row gives no raw offset (convex arcs of a radius below the distance,
// met at a kink), the arcs about the stretch's two ends that bridge the
// offsets beside it (BridgeCollapsed) need not keep out of its clearance:
// a joint inside the stretch may lie nearer than the distance to where
// they cross, and no other offset crosses them there.
constexpr int16_t kAskAlone = 0x40;

// Whether more than one contour span lies between those that raw offsets
// a and b, of one contour, were made from (the corners among them
// counted; round a contour's start, more are told). Span numbers repeat
// every 65 536 spans.
inline bool SkipsSeveral(const CSpan& a, const CSpan& b) {
  return static_cast<uint16_t>(static_cast<uint16_t>(b.m_nLine) - static_cast<uint16_t>(a.m_nLine)) > 2;
}

// The mitre of a sharp corner (an arc of radius 0) offset by d, where the
// corners are not rolled: o its offset, an arc of radius |d| about the
// corner, and the lines in (on from o's start along its start direction)
// and out (on to o's end along its end direction) meeting at in's end.
// False where the corner has no offset or the two lines do not meet.
bool MitreOfCorner(const CSpan& corner, double d, CSpan& o, CSpan& in, CSpan& out);

// Two contour spans in a row, before and s, that give no raw offset at d
// (convex arcs of a radius below the distance) and meet at a kink too
// slight for a corner arc, turning away from the offsets' side: the
// kink's offset, an arc of radius |d| about it, its ends on the two
// spans' normals there, goes on the end of list. Without it nothing in
// the raw offset stands for the kink: the offsets beside the stretch
// meet, or are bridged about the stretch's two ends, nearer to the kink
// than the distance by as much as the arcs' radii fall short of it, and
// nothing cuts them there. With it they are bridged to it as to the
// offset of any point (BridgeCollapsed).
[[gnu::noinline]] void AddKinkOffset(const CSpan& before, const CSpan& s, double d, CLinkList& list);

// Watches the spans of a raw offset at d, made in order into a list, for
// two in a row that give no offset: told of each such span, it adds the
// offset of a kink between it and the one before (AddKinkOffset). Nothing
// is asked of the spans that give one: the list holds as many offsets as
// when the last span was told of only where no span since gave one.
class KinkWatch {
 public:
  void NoOffset(const CSpan& s, double d, CLinkList& list) {
    if (m_last && m_count == list.GetCount()) AddKinkOffset(*m_last, s, d, list);
    m_last = &s;
    m_count = list.GetCount();
  }

 private:
  const CSpan* m_last = nullptr;
  int m_count = 0;
};

// Where the corners are not rolled (mitred), the pieces kept from first on
// that lie inside a mitre, between a corner's arc of radius |d| and the
// two lines meeting beyond it, are within what the mitre cuts away,
// whatever their distance from the contour: they go. Returns how many went.
int DropInsideMitres(const COffsetEngine& e, CLinkNode* first, double d);

// An index with the key it is sorted by.
struct KeyedIndex {
  uint64_t key;
  int id;
};

// Sorts by key, equal keys kept in the order they came (keysort::SortByKey).
void SortByKey(std::vector<KeyedIndex>& order, std::vector<KeyedIndex>& scratch, std::vector<int>& counts);

// The raw offset while it is split at its crossings, as numbered items in
// list order: the walk over every span a and, for each, over the spans near
// it in list order, meeting them as the walk over every pair of the list
// would meet them (pairs whose boxes lie apart never share a point). Parts
// of a cut span follow it at once, in the walk over the spans and in the
// walk over the spans near a; Finish puts them into the list. A part
// within the point tolerance but longer than CSpan::kTol is set aside
// instead of dropped; CutAtPoints then cuts the items it crosses, found by
// its box among the set-aside parts sorted by left side.
class CCrossingSplit {
 public:
  explicit CCrossingSplit(CLinkList& list);
  ~CCrossingSplit();
  CCrossingSplit(const CCrossingSplit&) = delete;
  CCrossingSplit& operator=(const CCrossingSplit&) = delete;

  // Whether it works in the thread's own buffers, which only one split of
  // the thread at a time can (for tests).
  bool InThreadBuffers() const { return !m_owned; }

  // The first item, the one after item (−1 at the end) and an item's span.
  int Head() const;
  int Next(int item) const;
  const CSpan& Span(int item) const;
  // Starts the walk over the items near a.
  void Gather(int a);
  // The next item near a in list order that takes part in splitting
  // (Usable) and may cut a: of those passed over, the exact test (FindCuts)
  // would find no cut with a. −1 at the end.
  int NextMayCut(const COffsetEngine& e, bool bJoinsOnly);
  // The items made so far.
  long Count() const;
  // When the neighbours are found again among the parts, more than perItem
  // per item on average mark the split as crowded.
  void LimitNeighbours(long perItem);
  bool IsCrowded() const;
  // Cuts a, then the item just met, at p1 and p2 (see CutSpan).
  void Cut(const COffsetEngine& e, int b, const C3dPoint& p1, const C3dPoint& p2);
  // Inserts the parts into the list after the spans they were cut from
  // (once; the destructor does it when nobody did).
  void Finish();
  // Cuts the items where the parts that counted as points cross them: such
  // parts are set aside while walking, not put into the list, and not cut
  // themselves. Before Finish.
  void CutAtPoints(const COffsetEngine& e, bool bJoinsOnly, double d);
  // Puts the list back as it came: each span cut so far is made whole
  // again and the parts are dropped (instead of Finish).
  void Restore();
  // Whether the cuts are few enough for runs of pieces to be worth asking
  // (RunsWorthAsking). After Finish.
  bool FewCuts() const;
  // Appends the ends of every span cut and of every part made: each cut
  // lies among them. After Finish.
  void CutEnds(std::vector<C3dPoint>& ends) const;

 private:
  struct Impl;
  Impl* m;
  std::unique_ptr<Impl> m_owned;
};

// Whether the list is one closed chain of lines and arcs, joined end to
// start exactly, that runs once round the centre of its box turning the
// same way about it all along, its spans kept apart by bounds that leave
// the crossing split nothing to cut (no two spans with a point within the
// length tolerance of both, but neighbours within the point tolerance of
// their join). False where any of it is in doubt.
bool RunsRoundClearOfItself(const CLinkList& list, double pointTolerance);

// Bounds of the crossing split, for tests: the neighbour pairs kept in lists
// (beyond them a span's neighbours are searched for when asked for, with
// the same results) and the items it may make (beyond them it fails as
// when memory runs out). ResetCrossingSplitLimits restores the defaults.
void SetCrossingSplitLimits(size_t storedPairs, size_t items);
void ResetCrossingSplitLimits();

}  // namespace offsetsel
