// Offsetting a contour: raw offsets of every span, tangent extensions at
// open ends, re-joining neighbours at their intersections, splitting the
// raw offset where it crosses itself and keeping the pieces that stay clear
// of the contour.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "OffsetClearance.h"
#include "OffsetPassSteps.h"
#include "OffsetSelect.h"
#include "core/CString.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "offset/SpanIndex.h"

using namespace offsetsel;

namespace {

constexpr double kJoined = 2.5e-5;        // neighbours this close are joined already
constexpr double kExtensionAngle = 1e-4;  // P lies ahead of an open end within this angle
constexpr double kTangentTouch = 0.001;   // a chord touching both circles
// How many spans past a neighbour its predecessor's offset may swallow.
constexpr int kSwallowReach = 4;
// How far, in shortest spans, the neighbours of a short rest of the raw
// offset may run on to meet (a sharp corner's: its offset's chord shorter
// than a span, the mitre of its neighbours up to this far out).
constexpr double kRunOnReach = 8.0;

// Joins a's end and b's start at the best crossing of their curves that
// lies on both; false when there is none (or they meet already: true).
inline bool JoinAtCrossing(CSpan& a, CSpan& b);
// JoinAtCrossing where a's end and b's start are not one point.
[[gnu::noinline]] bool JoinApart(CSpan& a, CSpan& b);

// With mitred corners, what a join of neighbouring offsets cuts off may
// still bound the pass: where a mitre's tip reaches into the clearance of
// the span after it, the border there is the stretch of that span's offset
// the join cut away, and a mitre's line may run on through a neighbour's
// clearance. While the raw offset is re-joined, the stretches the joins
// cut off are gathered here (when a list is given) and then go into the
// raw offset apart from the rest, for the split and the selection to judge
// like any raw span; most lie buried and go.
thread_local CLinkList* g_cutOffs = nullptr;
// How many CCutOffsLeftOut live on this thread.
thread_local int g_cutOffsLeftOut = 0;
// Stretches cut off shorter than this are left out: the joins of a fine
// contour's offsets cut off micrometres of buried offset at nearly every
// kink, which would double the split's work, while the stretches that
// bound a pass run to tenths of a millimetre and more.
constexpr double kCutOffKept = 0.05;

// Gathers what the joins cut off into list while it lives (none when list
// is null).
class CCutOffGather {
 public:
  explicit CCutOffGather(CLinkList* list) : m_before(g_cutOffs) { g_cutOffs = list; }
  ~CCutOffGather() { g_cutOffs = m_before; }
  CCutOffGather(const CCutOffGather&) = delete;
  CCutOffGather& operator=(const CCutOffGather&) = delete;

 private:
  CLinkList* m_before;
};

// s made to end (bEnd) or start at p; a line cut or run on along itself
// keeps its direction.
void MoveTo(CSpan& s, const C3dPoint& p, bool bEnd) {
  if (bEnd) {
    if (!s.MoveAlongLine(s.m_ptStart, p)) {
      s.m_ptEnd = p;
      s.CalcAngleAt(true);
    }
  } else if (!s.MoveAlongLine(p, s.m_ptEnd)) {
    s.m_ptStart = p;
    if (s.IsLine()) s.m_ptCentre = p;
    s.CalcAngleAt(false);
  }
}

// Keeps the part of s that a join at p on it cuts off: its start up to p
// (bHead), else p on to its end. Mostly nothing is gathered (round
// corners): told in line, the rest apart.
[[gnu::noinline]] void KeepCutOffPart(const CSpan& s, const C3dPoint& p, bool bHead) {
  if (bHead ? p == s.m_ptStart : p == s.m_ptEnd) return;
  CSpan c = s;
  MoveTo(c, p, bHead);
  if (IsFarther(c.m_ptStart, c.m_ptEnd, kCutOffKept)) g_cutOffs->AddTail(c);
}

inline void KeepCutOff(const CSpan& s, const C3dPoint& p, bool bHead) {
  if (g_cutOffs) KeepCutOffPart(s, p, bHead);
}

// A contour ending with tail and starting with head closes within gap.
bool Closes(const CSpan& tail, const CSpan& head, double gap) { return tail.m_ptEnd.Distance(head.m_ptStart) <= gap; }

// How far p lies on from `from` along the direction angle (below 0 behind
// it).
double Along(const C3dPoint& p, const C3dPoint& from, double angle) {
  return (p.x - from.x) * std::cos(angle) + (p.y - from.y) * std::sin(angle);
}

bool SameDirection(double a, double b, double tol) {
  double delta = std::fmod(std::fabs(a - b), 2.0 * quadrel::kPi);
  if (delta > quadrel::kPi) delta = 2.0 * quadrel::kPi - delta;
  return delta <= tol;
}

}  // namespace

namespace offsetsel {

CCutOffsLeftOut::CCutOffsLeftOut() { ++g_cutOffsLeftOut; }
CCutOffsLeftOut::~CCutOffsLeftOut() { --g_cutOffsLeftOut; }

double PositionAlong(const CSpan& s, const C3dPoint& p) {
  if (s.IsArc()) {
    if (p.Distance(s.m_ptStart) <= CSpan::kTol) return 0.0;
    return CSpan::ArcLength(s.m_ptStart, s.m_ptCentre, p, s.m_nDir);
  }
  const double length = s.GetLength();
  if (length <= 0.0) return 0.0;
  return LinePosition(s, p, length);
}

}  // namespace offsetsel

namespace {

// Memory ran out during an offset: the engine's message, the error set, no
// raw offset and nothing of the pass begun (the pass list as it was up to
// before, all of it when before is null).
void FailOutOfMemory(COffsetEngine& e, const CLinkNode* before) {
  e.m_lstOffset.RemoveAll();
  while (!e.m_lstPasses.IsEmpty() && e.m_lstPasses.GetTailNode() != before) {
    CLinkList::DeleteNode(e.m_lstPasses.GetTailNode());
  }
  FailForWantOfMemory(e);
}

// A stage that lost a span at an insert that memory running out made fail
// fails as when memory ran out.
void ThrowIfInsertsFailed(const CInsertWatch& inserts) {
  if (inserts.Failed()) throw std::bad_alloc();
}

}  // namespace

int COffsetEngine::OffsetContour(double d) try {
  const CInsertWatch inserts;
  // A deeper pass of a pocket is made from the spans the last pass kept.
  offsetpass::CRawOffsetStep step(*this, d);
  if (step.Made()) {
    ThrowIfInsertsFailed(inserts);
    return 1;
  }
  CLinkList temp;
  temp.Init("Pass2.tmp");
  const CProgress progress(!m_bNoProgress, m_lstContour.GetCount(), IDS_OFFSET_PROGRESS);

  // The contours as runs of one number, gathered on the way through the
  // raw offsets.
  struct Run {
    CLinkNode* first;
    CLinkNode* last;
    int count;
  };
  std::vector<Run> runs;
  // The span whose offset is the last one kept, if it was kept whole.
  const CSpan* before = nullptr;
  // The last span that gave no offset, and how many offsets there were
  // then: the span before the one at hand where there are as many now.
  KinkWatch kinks;
  const auto offsetSpan = [&](const CSpan& s) {
    const CSpan* const last = before;
    before = nullptr;
    CSpan o;
    if (!m_bRollCorners && s.IsArc() && s.m_dRadius == 0.0) {
      CSpan in, out;
      if (MitreOfCorner(s, d, o, in, out)) {
        for (CSpan* mitre : {&in, &out}) {
          MarkAsFrom(*mitre, s);
          temp.AddTail(*mitre);
        }
        return;
      }
    }
    // Offsets shorter than the shortest span stay until the re-joining is
    // done and are then merged with their neighbours.
    if (!RawOffsetOf(s, d, last, last ? temp.GetTailNode()->pSpan : nullptr, o)) {
      kinks.NoOffset(s, d, temp);
      return;
    }
    if (temp.AddTail(o)) before = &s;
  };
  for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) {
    progress.Step();
    const CSpan& s = *n->pSpan;
    if (!s.IsPoint()) {
      if (runs.empty() || runs.back().last->pSpan->m_nID != s.m_nID) runs.push_back({n, n, 0});
      runs.back().last = n;
      ++runs.back().count;
    }
    offsetSpan(s);
  }
  bool bClose = !runs.empty();
  for (const Run& r : runs) bClose = bClose && Closes(*r.last->pSpan, *r.first->pSpan, m_dGapTolerance);
  step.NoteContoursClose(bClose);

  // Open ends: a contour that does not close is extended at both ends (the
  // last one only when it has two spans or more), and the raw offsets are
  // made again from the contours so extended.
  size_t open = runs.size();
  for (size_t i = 0; i < runs.size() && open == runs.size(); ++i) {
    if (i + 1 == runs.size() && runs[i].count < 2) break;
    if (!Closes(*runs[i].last->pSpan, *runs[i].first->pSpan, m_dGapTolerance)) open = i;
  }
  if (open < runs.size()) {
    offsetsel::ContourChanged();
    for (size_t i = 0; i < runs.size(); ++i) {
      if (i + 1 == runs.size() && runs[i].count < 2) break;
      if (ExtendOpenContour(runs[i].last, runs[i].first) == 0) break;
    }
    temp.RemoveAll();
    before = nullptr;
    kinks = KinkWatch();
    for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) offsetSpan(*n->pSpan);
  }

  // Re-joining neighbours, contour by contour; with mitred corners, what
  // the joins of closed contours cut off gathered apart (an open one's
  // extensions run far out, and what is cut off them lies out there, clear
  // of everything).
  CLinkList cutOffs;
  std::optional<CCutOffGather> gather;
  if (!m_bRollCorners && g_cutOffsLeftOut == 0 && open == runs.size()) gather.emplace(&cutOffs);
  CLinkNode* first = nullptr;
  CLinkNode* prev = nullptr;
  // Where a run starts among buried lines, its joins begin here; those
  // before it are made once the run is closed.
  CLinkNode* from = nullptr;
  RunEnds run;
  for (CLinkNode* n = temp.GetHeadNode(); n; n = n->pNext) {
    if (n->pSpan->IsPoint()) continue;
    if (!first || n->pSpan->m_nID != first->pSpan->m_nID) {
      if (first) {
        TrimPair(prev, first);
        const bool bOne = prev == first;
        if (first->pSpan->GetLength() < kShortest) CLinkList::DeleteNode(first);
        if (!bOne && prev->pSpan->GetLength() < kShortest) CLinkList::DeleteNode(prev);
      }
      first = n;
      run = RunEnds{first};
      from = RunJoinsFrom(first, d);
      if (from) n = from;
    }
    CLinkNode* partner = nullptr;
    if (n->pNext && n->pNext->pSpan->m_nID == n->pSpan->m_nID) {
      partner = n->pNext;
    } else if (n != first) {
      partner = first;
    }
    if (partner) n = JoinInRun(n, partner, first, from, prev, d, run);
    prev = n;
  }
  gather.reset();

  // Points and spans that shrank away stay behind; the rest move over as
  // they are, nodes and all. The first span left shorter than the shortest
  // span is where the merging starts.
  CLinkNode* firstShort = nullptr;
  for (CLinkNode* n = temp.GetHeadNode(); n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    if (s.IsPoint() || !IsFarther(s.m_ptStart, s.m_ptEnd, kShortest)) {
      n = CLinkList::DeleteNode(n);
    } else if (!firstShort && IsShortSpan(s, m_dMinSpanLength)) {
      firstShort = n;
    }
  }
  if (firstShort) MergeShortSpans(temp, m_dMinSpanLength, firstShort, MergeMode::kRawOffset, d);
  if (m_lstOffset.IsEmpty()) m_lstOffset.Init("Pass3.tmp");
  m_lstOffset.Append(temp);
  m_lstOffset.Append(cutOffs);
  ThrowIfInsertsFailed(inserts);
  return 1;
} catch (const std::bad_alloc&) {
  FailOutOfMemory(*this, m_lstPasses.IsEmpty() ? nullptr : m_lstPasses.GetTailNode());
  return 0;
}

int COffsetEngine::ExtendOpenContour(CLinkNode* last, CLinkNode* first) {
  const CSpan& head = *first->pSpan;
  const CSpan& tail = *last->pSpan;
  if (Closes(tail, head, m_dGapTolerance)) return 1;
  CSpan e1 = CSpan::MakeExtension(head, false);
  CSpan e2 = CSpan::MakeExtension(tail, true);
  C3dPoint p;
  if (CSpan::IntersectLineLine(e1, e2, p) != 0 &&
      SameDirection(p.Absang(head.m_ptStart), e1.m_dStartAngle, kExtensionAngle) &&
      SameDirection(tail.m_ptEnd.Absang(p), e2.m_dStartAngle, kExtensionAngle)) {
    // Both ends run towards P: close the contour through it.
    e2.m_ptEnd = p;
    e2.CalcAngles();
    e1.m_ptStart = p;
    e1.m_ptCentre = p;
    e1.CalcAngles();
    CSpan corner;
    const bool bCorner = CSpan::MakeCorner(e2, e1, corner);
    corner.m_nState = 0;
    CLinkNode* at = CLinkList::InsertAfter(last, e2);
    if (at && bCorner) at = CLinkList::InsertAfter(at, corner);
    if (at) at = CLinkList::InsertAfter(at, e1);
    return at ? 1 : 0;
  }
  if (!CLinkList::InsertBefore(first, e1)) return 0;
  return CLinkList::InsertAfter(last, e2) ? 1 : 0;
}

int COffsetEngine::TrimPair(CLinkNode* nodeA, CLinkNode* nodeB) {
  if (nodeA->pSpan->m_nID == nodeB->pSpan->m_nID) JoinAtCrossing(*nodeA->pSpan, *nodeB->pSpan);
  return 1;
}

namespace {

// a ends and b starts at p, its Z the mean of theirs.
void MeetAt(CSpan& a, CSpan& b, C3dPoint p) {
  p.z = (a.m_ptEnd.z + b.m_ptStart.z) / 2.0;
  MoveTo(a, p, true);
  MoveTo(b, p, false);
}

// Whether arc s, its end (start when !bEnd) moved to p, surely grows by
// less than half a turn's length, told without its angles: the end turns
// about the centre by less than 0.1 radians (from the step and the ends'
// distances from the centre), the arc's own angle, told from its chord,
// exceeds that turn twice over, so that its sweep neither passes none nor
// a whole turn and changes by that turn and no more, and the radius its
// length is taken with stays within a few per cent of the arc's.
bool SurelyGrowsLittle(const CSpan& s, const C3dPoint& p, bool bEnd) {
  const C3dPoint& c = s.m_ptCentre;
  const C3dPoint& moved = bEnd ? s.m_ptEnd : s.m_ptStart;
  if (bEnd ? s.m_ptStart == p : p == s.m_ptEnd) return false;  // a whole circle
  const auto dist2 = [](const C3dPoint& a, const C3dPoint& b) { return Dist2(a.x, a.y, b.x, b.y); };
  const double r2 = s.m_dRadius * s.m_dRadius;
  const double rs2 = dist2(s.m_ptStart, c), re2 = dist2(s.m_ptEnd, c), rp2 = dist2(p, c);
  // sin²(turn / 2) ≤ step² / (4 ρm ρp) ≤ turn2: under sin²(0.05) for a
  // turn under 0.1.
  const double least2 = std::min(bEnd ? re2 : rs2, rp2);
  const double turn2 = dist2(p, moved) / (4.0 * least2);
  if (!(turn2 < 0.002475)) return false;
  // |start − end|² = (ρs − ρe)² + 4 ρs ρe sin²(angle / 2): with
  // sin²(angle / 2) above 4 turn2 (and rounding), the angle between the
  // ends exceeds twice the turn.
  const double rs = std::sqrt(rs2), re = std::sqrt(re2);
  const double angle2 = (dist2(s.m_ptStart, s.m_ptEnd) - (rs - re) * (rs - re)) / (4.0 * rs * re);
  if (!(angle2 > 4.0 * turn2 + 1e-12)) return false;
  // The lengths are taken with the radius at the start: within 1 % of the
  // arc's (squared, 2 %), before and after.
  const double from2 = bEnd ? rs2 : rp2;
  return std::fabs(rs2 - r2) < 0.02 * r2 && std::fabs(from2 - r2) < 0.02 * r2;
}

// Whether arc s made to run from `from` to `to` surely grows by less than
// half a turn's length, told without its angles: it turns its way from one
// to the other by less than half a turn (the sine of its sweep over a
// thousandth), its length taken with a radius at most 0.005 % over the
// arc's.
bool SurelyUnderHalfTurn(const CSpan& s, const C3dPoint& from, const C3dPoint& to) {
  const C3dPoint& c = s.m_ptCentre;
  const double ux = from.x - c.x, uy = from.y - c.y, vx = to.x - c.x, vy = to.y - c.y;
  const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
  const double turn = (s.m_nDir == quadrel::kArcCW ? -1.0 : 1.0) * (ux * vy - uy * vx);
  return turn > 1e-3 * std::sqrt(u2 * v2) && u2 <= s.m_dRadius * s.m_dRadius * (1.0 + 1e-4);
}

// The crossing where a trimmed span is to end (bEnd) or start may lie
// within the tolerance behind the end it keeps, the neighbours' offsets
// overlapping it whole: an arc made to end there would run the long way
// round its circle. It has no length left: it becomes its chord, shorter
// than a span, which the merging takes up.
void KeepShort(CSpan& s, const C3dPoint& p, bool bEnd) {
  if (!s.IsArc()) return;
  const C3dPoint& from = bEnd ? s.m_ptStart : p;
  const C3dPoint& to = bEnd ? p : s.m_ptEnd;
  if (SurelyGrowsLittle(s, p, bEnd) || SurelyUnderHalfTurn(s, from, to)) return;
  if (!(CSpan::ArcLength(from, s.m_ptCentre, to, s.m_nDir) - s.GetLength() > quadrel::kPi * s.m_dRadius)) return;
  CSpan chord(from, to);
  MarkAsFrom(chord, s);
  s = chord;
}

inline bool JoinAtCrossing(CSpan& a, CSpan& b) {
  // Neighbours whose ends are one point already (half those of a fine
  // contour's raw offset, more in a pass made from the one before):
  // nothing to do.
  if (a.m_ptEnd == b.m_ptStart && std::isfinite(a.m_ptEnd.x) && std::isfinite(a.m_ptEnd.y)) return true;
  return JoinApart(a, b);
}

bool JoinApart(CSpan& a, CSpan& b) {
  if (IsNearer(a.m_ptEnd, b.m_ptStart, kJoined)) {
    // Ends a hair apart (the offsets of neighbours that meet at a kink too
    // slight for a corner, or rounded apart) are made one point here, where
    // the joins of the pass would make them one, so that the run of spans
    // goes on through them.
    C3dPoint p;
    bool bOffCircle = false;
    if (!(a.m_ptEnd == b.m_ptStart) && MeetTurningNeither(a, b, p, &bOffCircle)) {
      const bool bFitA = bOffCircle && a.IsArc() && !OnCircle(a, p);
      const bool bFitB = bOffCircle && b.IsArc() && !OnCircle(b, p);
      MeetAt(a, b, p);
      if (bFitA) PutEndsOnCircle(a);
      if (bFitB) PutEndsOnCircle(b);
    }
    return true;
  }
  C3dPoint p1, p2;
  CSpan::Beside beside;
  int n = CSpan::Intersect(a, b, p1, p2, beside);
  if (n == 0) return false;
  bool q1 = CSpan::IsOnBoth(a, b, p1);
  bool q2 = n == 2 && CSpan::IsOnBoth(a, b, p2);
  if (!q1 && n == 1) {
    // Curves crossing so flat that the touching point between the two
    // crossings lies off both spans (offsets of a fine contour's slight
    // kinks, overlapping by a few micrometres): their crossings themselves.
    n = CSpan::CrossingsBeside(p1, beside, p1, p2);
    q1 = n == 2 && CSpan::IsOnBoth(a, b, p1);
    q2 = n == 2 && CSpan::IsOnBoth(a, b, p2);
  }
  if (!q1 && !q2) return false;
  C3dPoint p = q1 ? p1 : p2;
  if (q1 && q2) {
    const auto touches = [&](const CSpan& arc) {
      if (p1.Distance(p2) <= CSpan::kTol) return true;
      const CSpan chord(p1, p2);
      return std::fabs(std::fabs(chord.SignedDistance(arc.m_ptCentre)) - arc.m_dRadius) <= kTangentTouch;
    };
    if (a.IsArc() && b.IsArc() && touches(a) && touches(b)) {
      p = CSpan::MidPointOf(p1, p2);
    } else {
      const double a1 = PositionAlong(a, p1), a2 = PositionAlong(a, p2);
      const double b1 = PositionAlong(b, p1), b2 = PositionAlong(b, p2);
      if (a2 > a1 && b2 < b1) {
        p = p2;
      } else if (a2 < a1 && b2 > b1) {
        p = p1;
      } else {
        const C3dPoint mid = CSpan::MidPointOf(a.m_ptEnd, b.m_ptStart);
        p = p1.Distance(mid) > p2.Distance(mid) ? p2 : p1;
      }
    }
  }
  KeepCutOff(a, p, false);
  KeepCutOff(b, p, true);
  KeepShort(a, p, true);
  KeepShort(b, p, false);
  MeetAt(a, b, p);
  // A single point where the two touch (a line along an arc, within the
  // length tolerance) may lie off the arc's circle by up to the gap
  // between them.
  if (n == 1) {
    if (a.IsArc() && !OnCircle(a, p)) PutEndsOnCircle(a);
    if (b.IsArc() && !OnCircle(b, p)) PutEndsOnCircle(b);
  }
  return true;
}

// Direction of travel at a span's start and at its end.
double StartAngle(const CSpan& s) { return s.m_dStartAngle; }
double EndAngle(const CSpan& s) { return s.IsArc() ? s.m_dEndAngle : s.m_dStartAngle; }

// The contour point an end of a raw offset at d was moved from: back across
// the direction of travel there.
C3dPoint SourcePoint(const C3dPoint& p, double angle, double d) {
  C3dPoint q(p);
  q.OffsetPoint(angle - quadrel::kHalfPi, -d);
  return q;
}

// How far a span's curve may leave its tangent where neighbours are made to
// meet on their tangents.
constexpr double kTangentKeep = 1e-6;

bool MeetAtTangents(CSpan& a, CSpan& b) {
  const double in = EndAngle(a), out = StartAngle(b);
  C3dPoint x;
  if (CSpan::IntersectLineLine(CSpan(a.m_ptEnd, in), CSpan(b.m_ptStart, out), x) == 0) {
    x = CSpan::MidPointOf(a.m_ptEnd, b.m_ptStart);
  }
  // x lies back along a from its end and on along b from its start.
  const double back = Along(a.m_ptEnd, x, in);
  const double on = Along(x, b.m_ptStart, out);
  if (!(back > 0.0) || !(on > 0.0) || back >= a.GetLength() || on >= b.GetLength()) return false;
  if (a.IsArc() && !(back * back <= 2.0 * kTangentKeep * a.m_dRadius)) return false;
  if (b.IsArc() && !(on * on <= 2.0 * kTangentKeep * b.m_dRadius)) return false;
  MeetAt(a, b, x);
  return true;
}

// Where the bridge about one of the two points would have to run back
// round, the neighbour on that side may start inside the circle about the
// other point and leave it a little way on (the neighbours' curves
// converging on the offsets' side): the arc about that point alone, from
// the other neighbour's end (bOntoB: a's end, about pa) less than a
// quarter turn on to where the neighbour leaves the circle, bridges them,
// and the neighbour starts there. What it held before lies inside the
// circle, nearer to the contour point than the offset distance. The same
// the other way round (a ending inside the circle about pb).
CLinkNode* BridgeToCrossing(CLinkNode* nodeA, CLinkNode* nodeB, const C3dPoint& centre, bool bOntoB, int dir,
                            double r) {
  CSpan& a = *nodeA->pSpan;
  CSpan& b = *nodeB->pSpan;
  CSpan& crossed = bOntoB ? b : a;
  const C3dPoint from = bOntoB ? a.m_ptEnd : b.m_ptStart;
  if (!crossed.IsLine() && !crossed.IsArc()) return nodeA;
  const CSpan circle(dir, r, C3dPoint(centre.x, centre.y, from.z));
  C3dPoint at[2];
  const int count = crossed.IsLine() ? CSpan::IntersectLineArc(crossed, circle, at[0], at[1])
                                     : CSpan::IntersectArcArc(crossed, circle, at[0], at[1]);
  const C3dPoint& kept = bOntoB ? crossed.m_ptEnd : crossed.m_ptStart;
  const C3dPoint& cut = bOntoB ? crossed.m_ptStart : crossed.m_ptEnd;
  if (!(centre.Distance(cut) < r)) return nodeA;
  // Where it leaves the circle: the crossing nearest the end cut off.
  const double length = crossed.GetLength();
  double nearest = HUGE_VAL;
  int best = -1;
  for (int i = 0; i < count; ++i) {
    if (!crossed.IsOnSpan(at[i]) || IsNearer(at[i], kept, kJoined)) continue;
    const double along = PositionAlong(crossed, at[i]);
    const double fromCut = bOntoB ? along : length - along;
    if (fromCut < nearest) {
      nearest = fromCut;
      best = i;
    }
  }
  if (best < 0) return nodeA;
  const C3dPoint& arcStart = bOntoB ? from : at[best];
  const C3dPoint& arcEnd = bOntoB ? at[best] : from;
  const bool bApart = arcStart.Distance(arcEnd) > CSpan::kTol;
  if (bApart && !(CSpan::ArcLength(arcStart, centre, arcEnd, dir) / r < quadrel::kHalfPi)) return nodeA;
  C3dPoint y = at[best];
  y.z = (a.m_ptEnd.z + b.m_ptStart.z) / 2.0;
  if (bOntoB) {
    crossed.m_ptStart = y;
    if (crossed.IsLine()) crossed.m_ptCentre = y;
  } else {
    crossed.m_ptEnd = y;
  }
  crossed.CalcAngles();
  if (from.Distance(y) <= CSpan::kTol) return nodeA;
  CSpan arc(dir, bOntoB ? from : y, C3dPoint(centre.x, centre.y, from.z), bOntoB ? y : from);
  MarkAsFrom(arc, a);
  if (SkipsSeveral(a, b)) arc.m_nState = static_cast<int16_t>(arc.m_nState | kAskAlone);
  CLinkNode* added = CLinkList::InsertAfter(nodeA, arc);
  return added ? added : nodeA;
}

// Where the crossing of the circles about the two points lies beyond the
// end of b, a corner's offset about pb wholly inside the circle about pa,
// and a passes it: b's start lies a little inside a, and b's end so
// nearly on a's circle that the span after b, starting there, runs on
// all but tangent to it. The splitting cuts no curve where another only
// starts on it (TouchesAtEnd), and a's part beyond, which runs along b
// and on inside the offset of the span after it, would leave the pass
// open: where b's start lies within the depth the selection keeps, a
// ends at its foot, where the two meet, b fitted to its moved start.
void MeetWithin(CSpan& a, CSpan& b, const C3dPoint& pb, int dir, double r, double kept) {
  if (!b.IsArc() || b.m_nDir != dir || !IsNearer(b.m_ptCentre, pb, kJoined)) return;
  const C3dPoint& c = a.m_ptCentre;
  const double far = c.Distance(b.m_ptStart);
  if (!(c.Distance(b.m_ptEnd) <= r && r - c.Distance(b.m_ptEnd) <= CSpan::kTol) || !(far > 0.0) || !(far <= r) ||
      !(r - far <= kept)) {
    return;
  }
  C3dPoint foot(b.m_ptStart);
  CircleFoot(c, a.m_dRadius, b.m_ptStart, foot);
  if (!a.IsOnSpan(foot)) return;
  KeepCutOff(a, foot, false);
  MeetAt(a, b, foot);
  PutEndsOnCircle(b);
}

// Neighbours offset from two contour points, the contour between them
// giving no offset (convex arcs of a radius below the distance), where it
// turns away from the offsets' side at both points by more than that
// stretch overlaps: the offsets of the two points, arcs of radius |d| about
// them, bridge the gap and meet where their circles cross. a's end lies
// |d| from pa, b's start |d| from pb. Returns the last span put in.
CLinkNode* BridgeCollapsed(CLinkNode* nodeA, CLinkNode* nodeB, const C3dPoint& pa, const C3dPoint& pb,
                           double d, double kept) {
  const CSpan& a = *nodeA->pSpan;
  const CSpan& b = *nodeB->pSpan;
  const double r = std::fabs(d);
  const double half = pa.Distance(pb) / 2.0;
  if (!(half > 0.0) || !(half < r)) return nodeA;
  // The crossing on the offsets' side: the one nearer the gap. Two equal
  // circles whose centres lie micrometres apart, crossing at a flat angle:
  // the crossings straight from the half chord between the centres.
  const double h = std::sqrt(r * r - half * half);
  const double ux = (pb.x - pa.x) / (2.0 * half), uy = (pb.y - pa.y) / (2.0 * half);
  const C3dPoint mid = CSpan::MidPointOf(pa, pb);
  const C3dPoint x1(mid.x - uy * h, mid.y + ux * h, 0.0), x2(mid.x + uy * h, mid.y - ux * h, 0.0);
  const C3dPoint gap = CSpan::MidPointOf(a.m_ptEnd, b.m_ptStart);
  C3dPoint x = x1.Distance(gap) <= x2.Distance(gap) ? x1 : x2;
  x.z = (a.m_ptEnd.z + b.m_ptStart.z) / 2.0;
  // Each arc runs on in the direction of a corner's offset, less than a
  // quarter turn: an arc that would have to run back round is no bridge,
  // but where the neighbour is itself the offset of its point (a corner's)
  // and passes the crossing, it ends (or starts) there instead.
  const int dir = d > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW;
  const auto turn = [&](const C3dPoint& from, const C3dPoint& centre, const C3dPoint& to) {
    return from.Distance(to) <= CSpan::kTol ? 0.0 : CSpan::ArcLength(from, centre, to, dir) / r;
  };
  const auto passes = [&](const CSpan& s, const C3dPoint& centre, const C3dPoint& from, const C3dPoint& to) {
    return s.IsArc() && s.m_nDir == dir && IsNearer(s.m_ptCentre, centre, kJoined) &&
           CSpan::ArcLength(from, centre, to, dir) < s.GetLength() - CSpan::kTol;
  };
  const bool bBackA = !(turn(a.m_ptEnd, pa, x) < quadrel::kHalfPi);
  const bool bBackB = !(turn(x, pb, b.m_ptStart) < quadrel::kHalfPi);
  const bool bNoA = bBackA && !passes(a, pa, x, a.m_ptEnd);
  const bool bNoB = bBackB && !passes(b, pb, b.m_ptStart, x);
  if (bNoA && !bBackB) return BridgeToCrossing(nodeA, nodeB, pb, false, dir, r);
  if (bNoB && !bBackA) return BridgeToCrossing(nodeA, nodeB, pa, true, dir, r);
  if (bNoB && !bNoA) MeetWithin(*nodeA->pSpan, *nodeB->pSpan, pb, dir, r, kept);
  if (bNoA || bNoB) return nodeA;
  if (bBackA) {
    nodeA->pSpan->m_ptEnd = x;
    nodeA->pSpan->CalcAngles();
  }
  if (bBackB) {
    nodeB->pSpan->m_ptStart = x;
    nodeB->pSpan->CalcAngles();
  }
  CLinkNode* at = nodeA;
  const bool bSeveral = SkipsSeveral(a, b);
  for (const auto& [from, centre, to] : {std::tuple{a.m_ptEnd, pa, x}, std::tuple{x, pb, b.m_ptStart}}) {
    if (from.Distance(to) <= CSpan::kTol) continue;
    CSpan arc(dir, from, C3dPoint(centre.x, centre.y, from.z), to);
    MarkAsFrom(arc, a);
    if (bSeveral) arc.m_nState = static_cast<int16_t>(arc.m_nState | kAskAlone);
    CLinkNode* added = CLinkList::InsertAfter(at, arc);
    if (!added) break;
    at = added;
  }
  return at;
}

bool SameRun(const CLinkNode* n, const CLinkNode* of) { return n && n->pSpan->m_nID == of->pSpan->m_nID; }

// The turn from one direction to another towards the offsets' side at d.
double TurnToward(double from, double to, double d) {
  double t = to - from;
  if (t > quadrel::kPi) t -= 2.0 * quadrel::kPi;
  if (t < -quadrel::kPi) t += 2.0 * quadrel::kPi;
  return d > 0.0 ? -t : t;
}

}  // namespace

namespace offsetsel {

void AddKinkOffset(const CSpan& before, const CSpan& s, double d, CLinkList& list) {
  if (before.m_nID != s.m_nID || !(before.m_ptEnd == s.m_ptStart)) return;
  // The turn at the kink, told before anything is worked out: most spans
  // in a row that give no offset are arcs that run on along one tangent.
  const double in = EndAngle(before), out = StartAngle(s);
  const double toward = TurnToward(in, out, d);
  if (!(std::fabs(toward) * std::fabs(d) > kShortest) || !CSpan::AnglesEqual(in, out)) return;
  // Away from the offsets' side: a left turn for offsets to the right
  // (d > 0, each point moved across its direction of travel to the right).
  if (!(toward < 0.0)) return;
  if (!IsFarther(before.m_ptStart, before.m_ptEnd, kShortest) || !IsFarther(s.m_ptStart, s.m_ptEnd, kShortest)) return;
  const C3dPoint& kink = s.m_ptStart;
  C3dPoint from(kink), to(kink);
  from.OffsetPoint(in - quadrel::kHalfPi, d);
  to.OffsetPoint(out - quadrel::kHalfPi, d);
  if (!IsFarther(from, to, kShortest)) return;
  CSpan o(d > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW, from, kink, to);
  MarkAsFrom(o, s);
  list.AddTail(o);
}

bool MitreOfCorner(const CSpan& corner, double d, CSpan& o, CSpan& in, CSpan& out) {
  if (corner.Offset(d, o) != 0) return false;
  in = CSpan(o.m_ptStart, o.m_dStartAngle);
  out = CSpan(o.m_ptEnd, o.m_dEndAngle);
  C3dPoint p;
  if (CSpan::IntersectLineLine(in, out, p) == 0) return false;
  in.m_ptEnd = p;
  out.m_ptStart = p;
  out.m_ptCentre = p;
  in.CalcAngles();
  out.CalcAngles();
  return true;
}

namespace {

// Whether an arc's sweep is under half a turn: told from the side its end
// lies on, seen from its start across the centre, where the sine of the
// sweep clears a billionth (the angles' rounding is some 10^-15 of a
// turn); else from the angles themselves. Kept out of line: most spans
// asked are lines, or farther apart at their ends.
[[gnu::noinline]] bool UnderHalfTurn(const CSpan& s) {
  const double ux = s.m_ptStart.x - s.m_ptCentre.x, uy = s.m_ptStart.y - s.m_ptCentre.y;
  const double vx = s.m_ptEnd.x - s.m_ptCentre.x, vy = s.m_ptEnd.y - s.m_ptCentre.y;
  const double u2 = ux * ux + uy * uy, v2 = vx * vx + vy * vy;
  const double turn = (s.m_nDir == quadrel::kArcCW ? -1.0 : 1.0) * (ux * vy - uy * vx);
  if (u2 > 1e-100 && u2 < 1e100 && v2 > 1e-100 && v2 < 1e100 && turn * turn > 1e-18 * u2 * v2) return turn > 0.0;
  return std::fabs(s.GetSweepAngle()) < quadrel::kPi;
}

}  // namespace

bool IsShortSpan(const CSpan& s, double minLength) {
  if (!s.IsLine() && !s.IsArc()) return false;
  if (IsFarther(s.m_ptStart, s.m_ptEnd, minLength)) return false;
  return s.IsLine() || UnderHalfTurn(s);
}

void FitArcToEnds(CSpan& arc) {
  const C3dPoint oldCentre = arc.m_ptCentre;
  const double r = (arc.m_dRadius + oldCentre.Distance(arc.m_ptStart) + oldCentre.Distance(arc.m_ptEnd)) / 3.0;
  const CSpan c1(quadrel::kArcCCW, r, arc.m_ptStart);
  const CSpan c2(quadrel::kArcCCW, r, arc.m_ptEnd);
  C3dPoint p1, p2;
  const int count = CSpan::IntersectArcArc(c1, c2, p1, p2);
  arc.m_dRadius = r;
  if (count == 1) {
    arc.m_ptCentre = p1;
  } else if (count == 2) {
    arc.m_ptCentre = p1.Distance(oldCentre) < p2.Distance(oldCentre) ? p1 : p2;
  } else {
    arc.m_ptCentre = CSpan::MidPointOf(arc.m_ptStart, arc.m_ptEnd);
    arc.m_dRadius = arc.m_ptStart.Distance(arc.m_ptEnd) / 2.0;
  }
  arc.m_ptCentre.z = oldCentre.z;
}

void PutEndsOnCircle(CSpan& s) {
  if (!s.IsArc() || !(s.m_dRadius > 0.0) || (OnCircle(s, s.m_ptStart) && OnCircle(s, s.m_ptEnd))) return;
  FitArcToEnds(s);
  s.CalcAngles();
}

void StartAtEndBefore(const CSpan& movedBefore, CSpan& moved) {
  // Points a rounding apart at most: the ends of offsets along one normal.
  constexpr double kRounded2 = 1e-24;
  if (!(Dist2(movedBefore.m_ptEnd.x, movedBefore.m_ptEnd.y, moved.m_ptStart.x, moved.m_ptStart.y) <= kRounded2)) {
    return;
  }
  moved.m_ptStart.x = movedBefore.m_ptEnd.x;
  moved.m_ptStart.y = movedBefore.m_ptEnd.y;
  if (moved.IsLine()) moved.m_ptCentre = moved.m_ptStart;
}

double OffCurve(const CSpan& s, const C3dPoint& p) {
  return s.IsLine() ? std::fabs(s.SignedDistance(p)) : std::fabs(p.Distance(s.m_ptCentre) - s.m_dRadius);
}

}  // namespace offsetsel

namespace {

// Whether p lies beyond the raw offset span s, at d, on the side away from
// the contour span it was offset from (a line or a circle d to its left):
// no nearer to that than d.
bool BeyondOffset(const CSpan& s, double d, const C3dPoint& p) {
  if (s.IsLine()) return (d > 0.0 ? s.SignedDistance(p) : -s.SignedDistance(p)) >= -CSpan::kTol;
  if (!s.IsArc()) return false;
  const double from = s.m_nDir == quadrel::kArcCCW ? s.m_dRadius - d : s.m_dRadius + d;
  const double apart = p.Distance(s.m_ptCentre);
  return from < s.m_dRadius ? apart >= s.m_dRadius - CSpan::kTol : apart <= s.m_dRadius + CSpan::kTol;
}

// Raw offset at d: the neighbours a and b of a rest shorter than a span,
// the spans from first to last (mostly the offset of a corner, a short arc
// about the contour point), meet where their own curves, run on beyond
// the rest's ends by no more than reach, cross, when that point lies beyond
// the rest too. Every point of a and b keeps its distance from the contour,
// and the meeting point lies no nearer to it than the distance. A line
// taking the rest up instead turns about its far end: its near end comes
// nearer to the contour by up to the rest's length, by more than a kept
// piece may lie inside the clearance where the distance is not large
// beside that length (offsets of a micrometre, or a long shortest span),
// and the selection then drops the line and opens the pass.
bool MeetBeyond(CSpan& a, CSpan& b, const CLinkNode* first, const CLinkNode* last, double d, double reach) {
  C3dPoint at[2];
  const int count = CSpan::Intersect(a, b, at[0], at[1]);
  const double in = EndAngle(a), out = StartAngle(b);
  const C3dPoint* best = nullptr;
  double nearest = HUGE_VAL;
  for (int i = 0; i < count; ++i) {
    const C3dPoint& p = at[i];
    // Ahead of a's end along its direction there, behind b's start.
    const double onA = Along(p, a.m_ptEnd, in);
    const double onB = Along(b.m_ptStart, p, out);
    const double far = std::max(p.Distance(a.m_ptEnd), p.Distance(b.m_ptStart));
    if (!(onA >= 0.0 && onB >= 0.0 && far <= reach && far < nearest)) continue;
    bool bBeyond = true;
    for (const CLinkNode* n = first; bBeyond; n = n->pNext) {
      bBeyond = BeyondOffset(*n->pSpan, d, p);
      if (n == last) break;
    }
    if (bBeyond) {
      nearest = far;
      best = &at[i];
    }
  }
  if (!best) return false;
  MeetAt(a, b, *best);
  return true;
}

}  // namespace

namespace offsetsel {

// How far a neighbour met across a short rest of the raw offset may come
// to lie off its own line or circle: a nanometre, so that the arcs of a
// pass end on their circles.
constexpr double kOffCurve = 1e-6;

void MergeShortSpans(CLinkList& list, double minLength, CLinkNode* from, MergeMode mode, double d) {
  const bool bContour = mode == MergeMode::kContour;
  const auto isShort = [&](const CLinkNode* n) { return IsShortSpan(*n->pSpan, minLength); };
  // Only lines and arcs take part: no point, no marker.
  const auto isCurve = [](const CLinkNode* n) { return n->pSpan->IsLine() || n->pSpan->IsArc(); };
  // The neighbour after n in its run whose start n's end meets.
  const auto after = [&](const CLinkNode* n) -> CLinkNode* {
    CLinkNode* m = n->pNext;
    if (!SameRun(m, n) || !isCurve(m) || !IsNearer(n->pSpan->m_ptEnd, m->pSpan->m_ptStart, kJoined)) {
      return nullptr;
    }
    return m;
  };
  // The run's first span when n is its last and the run closes through
  // them: the neighbour after n round the run.
  const auto round = [&](CLinkNode* n) -> CLinkNode* {
    if (SameRun(n->pNext, n)) return nullptr;
    CLinkNode* m = n;
    while (m->pPrev && !list.IsAnchor(m->pPrev) && SameRun(m->pPrev, n)) m = m->pPrev;
    if (m == n || isShort(m) || !isCurve(m) || !IsNearer(n->pSpan->m_ptEnd, m->pSpan->m_ptStart, kJoined)) {
      return nullptr;
    }
    return m;
  };
  // The neighbour before n whose end meets n's start: the run's last span
  // for its first one.
  const auto before = [&](CLinkNode* n) -> CLinkNode* {
    CLinkNode* m = n->pPrev;
    if (!m || list.IsAnchor(m) || !SameRun(m, n)) {
      m = n;
      while (SameRun(m->pNext, n)) m = m->pNext;
      if (m == n || isShort(m)) return nullptr;
    }
    if (!isCurve(m) || !IsNearer(m->pSpan->m_ptEnd, n->pSpan->m_ptStart, kJoined)) return nullptr;
    return m;
  };
  // A contour's arc stays an arc through its ends: its centre and radius
  // follow them. An offset's arc does so where its end moved off its circle.
  const auto settle = [&](CSpan& s, bool bEnd) {
    if (bContour && s.IsArc()) {
      FitArcToEnds(s);
      s.CalcAngles();
    } else {
      s.CalcAngleAt(bEnd);
      if (s.IsArc() && !OnCircle(s, bEnd ? s.m_ptEnd : s.m_ptStart)) PutEndsOnCircle(s);
    }
  };
  const auto moveStart = [&](CSpan& s, const C3dPoint& p) {
    s.m_ptStart = p;
    if (s.IsLine()) s.m_ptCentre = p;
    settle(s, false);
  };
  const auto moveEnd = [&](CSpan& s, const C3dPoint& p) {
    s.m_ptEnd = p;
    settle(s, true);
  };
  // Deletes the nodes after first up to last.
  const auto dropAfter = [](CLinkNode* first, CLinkNode* last) {
    while (first->pNext != last) CLinkList::DeleteNode(first->pNext);
    CLinkList::DeleteNode(last);
  };
  for (CLinkNode* n = from ? from : list.GetHeadNode(); n; n = n->pNext) {
    if (!isShort(n)) continue;
    CLinkNode* prev = before(n);
    CLinkNode* first = n;
    C3dPoint start = prev ? prev->pSpan->m_ptEnd : n->pSpan->m_ptStart;
    for (CLinkNode* m = n;;) {
      CLinkNode* next = after(m);
      const C3dPoint end = next ? next->pSpan->m_ptStart : m->pSpan->m_ptEnd;
      if (IsFarther(start, end, minLength)) {
        // Short spans as long as a span together: one line, their chord.
        CSpan chord(start, end);
        MarkAsFrom(chord, *first->pSpan);
        *first->pSpan = chord;
        if (m != first) dropAfter(first, m);
        n = first;
        if (!next || !isShort(next)) break;
        prev = first;
        first = m = next;
        start = end;
        continue;
      }
      if (next && isShort(next)) {
        m = next;
        continue;
      }
      // The rest, shorter than a span: its neighbours meet across it, a
      // line taking it up whole; arcs on both sides meet in its middle. In
      // the raw offset, where that moves a neighbour off its curve by more
      // than kOffCurve, they meet where their curves, run on, cross, or
      // else the rest stays. So it does where it has a neighbour on one
      // side only (its other end free): a line reaching on to that end
      // would turn about its far end, by the rest's length across it.
      const bool bLineAfter = next && next->pSpan->IsLine();
      const bool bLineBefore = !bLineAfter && prev && prev->pSpan->IsLine();
      const C3dPoint mid = CSpan::MidPointOf(start, end);
      const auto offCurve = [&] {
        if (bLineAfter) return OffCurve(*next->pSpan, start);
        if (bLineBefore) return OffCurve(*prev->pSpan, end);
        // Between arcs, or left as it is at the run's end (the selection
        // then drops it, leaving a gap).
        return prev && next ? std::max(OffCurve(*prev->pSpan, mid), OffCurve(*next->pSpan, mid)) : HUGE_VAL;
      };
      CLinkNode* const onward = next ? next : round(m);
      const bool bOff = !bContour && d != 0.0 && (prev || next) && offCurve() > kOffCurve;
      if (bOff && prev && onward && MeetBeyond(*prev->pSpan, *onward->pSpan, first, m, d, kRunOnReach * minLength)) {
        // Both keep their curves.
      } else if (bOff) {
        // Left for the selection, which drops it, and for the joins, which
        // close the gap across it: a neighbour moved nearer to the contour
        // would be dropped whole.
        n = m;
        break;
      } else if (bLineAfter) {
        moveStart(*next->pSpan, start);
        if (prev) moveEnd(*prev->pSpan, start);
      } else if (bLineBefore) {
        moveEnd(*prev->pSpan, end);
        if (next) moveStart(*next->pSpan, end);
      } else if (prev && next) {
        moveEnd(*prev->pSpan, mid);
        moveStart(*next->pSpan, mid);
      } else if (bContour && (prev || next)) {
        // At the run's open end: the arc beside the rest reaches on to it.
        if (next) moveStart(*next->pSpan, start);
        if (prev) moveEnd(*prev->pSpan, end);
      } else {
        // No neighbour to take it up: left for the selection.
        n = m;
        break;
      }
      // Went on from the node before (the anchor for the list's first).
      n = first->pPrev;
      dropAfter(n, m);
      break;
    }
  }
}

}  // namespace offsetsel

namespace {

// How many lines DropBuriedLines looks at, how long beside the distance
// the lines it drops may be, and how far the lines from the one it keeps
// before them to the one after may turn in all.
constexpr int kBuriedReach = 4096;
constexpr double kBuriedLength = 0.05;
constexpr double kBuriedTurn = 0.75 * quadrel::kPi;

// A line that DropBuriedLines may drop: short beside d, and no lead-in,
// whose pieces the selection keeps however buried.
bool IsShortLine(const CLinkNode* n, double d) {
  return n && n->pSpan && n->pSpan->IsLine() && (n->pSpan->m_nState & COffsetEngine::kLeadIn) == 0 &&
         !IsFarther(n->pSpan->m_ptStart, n->pSpan->m_ptEnd, kBuriedLength * std::fabs(d));
}

// Short lines that bend towards the offsets' side by small steps, more
// sharply than the distance (a corner rounded to a radius below it, drawn
// in short lines): the offset of each crosses the next one's behind the
// start its join with the one before gave it, and left so the offsets
// zigzag back and forth across one another, a cluster that the splitting
// cuts at every crossing. Such a run is joined as the offsets of a convex
// run meet: where a is buried whole beside b (b's line crosses it behind
// its start), a goes, and so does each line before it that the line after
// it buries so; where b ends before it reaches the line kept before it, b
// goes, and each line after it that ends so. The line kept before and the
// one kept after meet where their lines cross, when the run from one to
// the other turns by less than kBuriedTurn and that point and their far
// ends lie beyond every line dropped.
//
// The lines dropped may run on from a run's last span to its first, which
// the join of the two then closes: where b is the first (a, the last,
// closing the run), where the lines after b reach the last (run names the
// first), or where those before a reach the first and the run is closed
// (run names the last: its joins from its first on are made last). The run's first node then stays, holding
// the line kept after; run then names the run's last and notes it closed.
// Returns the node the re-joining goes on from (the one before the first
// node, where the re-joining is to join that next), or null where nothing
// changed.
CLinkNode* DropBuriedLines(CLinkNode* nodeA, CLinkNode* nodeB, double d, COffsetEngine::RunEnds* run) {
  if (!nodeB->pSpan->IsLine()) return nullptr;
  const bool bClosing = nodeB != nodeA->pNext;
  CLinkNode* const first = bClosing ? nodeB : run ? run->first : nullptr;
  if (bClosing && (SameRun(nodeA->pNext, nodeA) || (first->pPrev->pSpan && SameRun(first->pPrev, first)))) {
    return nullptr;
  }
  const auto isLine = [](const CLinkNode* n) { return n && n->pSpan && n->pSpan->IsLine(); };
  double turned = TurnToward(nodeA->pSpan->m_dStartAngle, nodeB->pSpan->m_dStartAngle, d);
  if (!(turned > 0.0)) return nullptr;
  CLinkNode* keep = nodeA;
  CLinkNode* to = nodeB;
  // Whether keep lies at the run's end and to from its first node on, and
  // whether they came there by the lines after b (else before a).
  bool bWrapped = bClosing, bOn = false;
  C3dPoint x;
  for (int k = 0;; ++k) {
    if (k == kBuriedReach || !(turned < kBuriedTurn)) return nullptr;
    const CSpan& s = *keep->pSpan;
    const CSpan& t = *to->pSpan;
    if (CSpan::IntersectLineLine(s, t, x) == 0) return nullptr;
    const bool bBehind = Along(x, s.m_ptStart, s.m_dStartAngle) < 0.0;
    if (!bBehind && !(Along(x, t.m_ptEnd, t.m_dStartAngle) > 0.0)) break;
    // a and b offset from one contour point, told once one is buried
    // beside the other.
    if (k == 0 && !IsNearer(SourcePoint(s.m_ptEnd, s.m_dStartAngle, d), SourcePoint(t.m_ptStart, t.m_dStartAngle, d),
                            kJoined)) {
      return nullptr;
    }
    if (bBehind) {
      const bool bRound = !bWrapped && run && run->last && keep == run->first;
      CLinkNode* prev = bRound ? run->last : keep->pPrev;
      if (!IsShortLine(keep, d) || prev == to || (bClosing && prev == first) || !isLine(prev) ||
          !SameRun(prev, keep) || !IsNearer(prev->pSpan->m_ptEnd, s.m_ptStart, kJoined)) {
        return nullptr;
      }
      const double step = TurnToward(prev->pSpan->m_dStartAngle, s.m_dStartAngle, d);
      if (!(step > 0.0)) return nullptr;
      turned += step;
      keep = prev;
      bWrapped = bWrapped || bRound;
    } else {
      // The next line: joined to t already, or offset from the contour
      // point t's end was.
      CLinkNode* next = to->pNext;
      const bool bRound = !SameRun(next, to) && !bWrapped && run;
      if (bRound) next = run->first;
      if (!IsShortLine(to, d) || next == keep || !isLine(next) || !SameRun(next, to)) return nullptr;
      const CSpan& u = *next->pSpan;
      if (!IsNearer(t.m_ptEnd, u.m_ptStart, kJoined) &&
          !IsNearer(SourcePoint(t.m_ptEnd, t.m_dStartAngle, d), SourcePoint(u.m_ptStart, u.m_dStartAngle, d),
                    kJoined)) {
        return nullptr;
      }
      const double step = TurnToward(t.m_dStartAngle, u.m_dStartAngle, d);
      if (!(step > 0.0)) return nullptr;
      turned += step;
      to = next;
      bOn = bOn || bRound;
      bWrapped = bWrapped || bRound;
    }
  }
  if (keep == nodeA && to == nodeB) return nullptr;
  // The lines dropped, from keep round to to.
  const auto after = [&](CLinkNode* n) { return SameRun(n->pNext, n) ? n->pNext : first; };
  const C3dPoint from = keep->pSpan->m_ptStart, end = to->pSpan->m_ptEnd;
  for (CLinkNode* n = after(keep); n != to; n = after(n)) {
    const CSpan& dropped = *n->pSpan;
    if (!BeyondOffset(dropped, d, x) || !BeyondOffset(dropped, d, from) || !BeyondOffset(dropped, d, end)) {
      return nullptr;
    }
  }
  if (!JoinAtCrossing(*keep->pSpan, *to->pSpan)) return nullptr;
  if (!bWrapped) {
    while (keep->pNext != to) CLinkList::DeleteNode(keep->pNext);
    return keep;
  }
  while (SameRun(keep->pNext, keep)) CLinkList::DeleteNode(keep->pNext);
  if (run) {
    run->last = keep;
    run->bClosed = true;
  }
  if (to == first) return keep;
  // The first node takes the line kept after over; what it held goes with
  // to's node. Where a later join dropped them, the re-joining goes on with
  // the first node's join to the next.
  std::swap(first->pSpan, to->pSpan);
  while (first->pNext != to) CLinkList::DeleteNode(first->pNext);
  CLinkList::DeleteNode(to);
  return bClosing || bOn ? keep : first->pPrev;
}

// MendJoin where a and b, of one contour, are apart: kept out of line, as
// most neighbours of a pass are joined already.
[[gnu::noinline]] CLinkNode* MendApart(CLinkNode* nodeA, CLinkNode* nodeB, CLinkNode* before, double d,
                                      double kept, COffsetEngine::RunEnds* run) {
  CSpan& a = *nodeA->pSpan;
  CSpan& b = *nodeB->pSpan;
  // Lines buried beside their neighbours.
  if (a.IsLine() && b.IsLine()) {
    if (CLinkNode* on = DropBuriedLines(nodeA, nodeB, d, run)) return on;
  }
  // A line offset that starts behind its predecessor's end and runs on
  // through it, within the reach of a join of it (offsets of neighbours
  // lying nanometres apart where the offset begins to fold over a crest):
  // it starts at that end.
  if (b.IsLine() && nodeB == nodeA->pNext) {
    const double length = b.GetLength();
    const double ux = (b.m_ptEnd.x - b.m_ptStart.x) / length, uy = (b.m_ptEnd.y - b.m_ptStart.y) / length;
    const double vx = a.m_ptEnd.x - b.m_ptStart.x, vy = a.m_ptEnd.y - b.m_ptStart.y;
    const double along = vx * ux + vy * uy;
    if (length > 0.0 && along > 0.0 && along < length && std::fabs(vx * uy - vy * ux) < kJoined &&
        std::cos(EndAngle(a)) * ux + std::sin(EndAngle(a)) * uy > 0.0) {
      b.m_ptStart = a.m_ptEnd;
      b.m_ptCentre = b.m_ptStart;
      b.CalcAngles();
      return nodeA;
    }
  }
  // Neighbours offset from two contour points are bridged where the contour
  // between them collapsed; of those offset from one, only neighbours at a
  // kink too slight for a corner arc are mended. The others are the
  // splitting's to cut.
  const double in = EndAngle(a), out = StartAngle(b);
  const C3dPoint pa = SourcePoint(a.m_ptEnd, in, d);
  const C3dPoint pb = SourcePoint(b.m_ptStart, out, d);
  if (!IsNearer(pa, pb, kJoined)) return BridgeCollapsed(nodeA, nodeB, pa, pb, d, kept);
  if (!CSpan::AnglesEqual(in, out)) return nodeA;
  // Offsets that turn away from each other: the corner's offset, an arc of
  // radius |d| about the contour point, bridges them.
  const int turn = CSpan::TurnDirection(in, out);
  if ((turn == quadrel::kArcCCW && d > 0.0) || (turn == quadrel::kArcCW && d < 0.0)) {
    CSpan corner(turn, a.m_ptEnd, CSpan::MidPointOf(pa, pb), b.m_ptStart);
    MarkAsFrom(corner, a);
    CLinkNode* at = CLinkList::InsertAfter(nodeA, corner);
    return at ? at : nodeA;
  }
  // Offsets of neighbours that turn towards each other so slightly that
  // their curves cross as if touching: they meet where the tangents at
  // their ends cross, when that lies on both and the curves keep to their
  // tangents there.
  if (MeetAtTangents(a, b)) return nodeA;
  // Offsets that turn towards each other at a kink, where one overshoots
  // the other's whole length: the swallowed span goes, and the spans on
  // either side of it meet.
  if (nodeB != nodeA->pNext) return nodeA;
  const auto behind = [](const C3dPoint& p, const C3dPoint& from, double angle) { return Along(p, from, angle) < 0.0; };
  if (behind(b.m_ptEnd, a.m_ptEnd, in)) {
    CLinkNode* c = nodeB->pNext;
    for (int k = 0; k < kSwallowReach && SameRun(c, nodeA); ++k, c = c->pNext) {
      if (!JoinAtCrossing(a, *c->pSpan)) {
        if (!behind(c->pSpan->m_ptEnd, a.m_ptEnd, in)) break;
        continue;
      }
      while (nodeA->pNext != c) CLinkList::DeleteNode(nodeA->pNext);
      return nodeA;
    }
  }
  if (before && SameRun(before, nodeA) && before->pNext == nodeA && !behind(a.m_ptStart, b.m_ptStart, out) &&
      JoinAtCrossing(*before->pSpan, b)) {
    CLinkList::DeleteNode(nodeA);
    return before;
  }
  return nodeA;
}

}  // namespace

CLinkNode* COffsetEngine::MendJoin(CLinkNode* nodeA, CLinkNode* nodeB, CLinkNode* before, double d,
                                   RunEnds* run) {
  const CSpan& a = *nodeA->pSpan;
  const CSpan& b = *nodeB->pSpan;
  if (a.m_nID != b.m_nID || IsNearer(a.m_ptEnd, b.m_ptStart, kJoined) || a.IsPoint() || b.IsPoint()) return nodeA;
  return MendApart(nodeA, nodeB, before, d, KeptDepth(*this), run);
}

CLinkNode* COffsetEngine::RunJoinsFrom(CLinkNode* first, double d) {
  // The first span's offset crosses the next one's behind its middle: the
  // run starts where the contour bends more sharply than the distance.
  CLinkNode* const next = first->pNext;
  if (!IsShortLine(first, d) || !IsShortLine(next, d) || !SameRun(next, first)) return nullptr;
  const CSpan& s = *first->pSpan;
  C3dPoint x;
  if (!(TurnToward(s.m_dStartAngle, next->pSpan->m_dStartAngle, d) > 0.0) ||
      CSpan::IntersectLineLine(s, *next->pSpan, x) == 0 ||
      !(Along(x, CSpan::MidPointOf(s.m_ptStart, s.m_ptEnd), s.m_dStartAngle) < 0.0)) {
    return nullptr;
  }
  for (CLinkNode* n = next->pNext; n && SameRun(n, first); n = n->pNext) {
    if (!IsShortLine(n, d)) return n;
  }
  return nullptr;
}

CLinkNode* COffsetEngine::JoinRunStart(CLinkNode* first, CLinkNode* last, CLinkNode* from, double d) {
  RunEnds run{first, last, true};
  // from's span, which may move to the first node.
  const CSpan* const upTo = from->pSpan;
  CLinkNode* prev = nullptr;
  // The joins may drop from's span with the node it was in (a span the
  // one before swallows): the walk then ends with the run.
  for (CLinkNode* n = first; n && n->pSpan != upTo;) {
    CLinkNode* const partner = n->pNext;
    if (!SameRun(partner, n)) break;
    TrimPair(n, partner);
    CLinkNode* const on = MendJoin(n, partner, n == first ? nullptr : prev, d, &run);
    if (on->pNext == first) {
      // The first node took a line from further on over: on from it.
      n = first;
      prev = nullptr;
      continue;
    }
    prev = on;
    n = on->pNext;
  }
  return run.last;
}

namespace offsetsel {

int CutSpan(const COffsetEngine& e, CSpan& s, C3dPoint p1, C3dPoint p2, CSpan* parts, bool bKeepEnd,
            bool* points) {
  // An arc's length, the places of the cuts along it and the angles of its
  // parts all come from the directions of its ends and cuts from its
  // centre: each is taken once, the values as GetLength, PositionAlong and
  // CalcAngles would work them out. Directions of start, p1, p2, end.
  const bool bArc = s.IsArc();
  double directions[4] = {0.0, 0.0, 0.0, 0.0};
  double radius = 0.0;
  double length = 0.0;
  if (bArc) {
    directions[0] = s.m_ptCentre.Absang(s.m_ptStart);
    directions[3] = s.m_ptCentre.Absang(s.m_ptEnd);
    radius = s.m_ptCentre.Distance(s.m_ptStart);
    length = CSpan::ArcLengthFrom(directions[0], directions[3], radius, s.m_ptStart == s.m_ptEnd, s.m_nDir);
  } else {
    length = s.GetLength();
  }
  if (length <= 0.0) return -1;
  const auto along = [&](const C3dPoint& p, double& direction) {
    if (bArc) {
      if (p.Distance(s.m_ptStart) <= CSpan::kTol) return 0.0;
      direction = s.m_ptCentre.Absang(p);
      return CSpan::ArcLengthFrom(directions[0], direction, radius, s.m_ptStart == p, s.m_nDir);
    }
    return s.IsLine() ? LinePosition(s, p, length) : PositionAlong(s, p);
  };
  const auto cut = [&](C3dPoint& p, double& t, double& direction) {
    t = along(p, direction);
    p.z = s.m_ptStart.z + (t / length) * (s.m_ptEnd.z - s.m_ptStart.z);
    return t > CSpan::kTol && t < length - CSpan::kTol;
  };
  double t1 = 0.0, t2 = 0.0;
  bool in1 = cut(p1, t1, directions[1]);
  bool in2 = p1 != p2 && cut(p2, t2, directions[2]);
  if (in1 && in2 && t2 < t1) {
    std::swap(p1, p2);
    std::swap(directions[1], directions[2]);
  } else if (!in1 && in2) {
    p1 = p2;
    directions[1] = directions[2];
    in1 = true;
    in2 = false;
  }
  if (!in1) return -1;
  const CSpan whole(s);
  C3dPoint ends[4] = {whole.m_ptStart, p1, p2, whole.m_ptEnd};
  int count = 3;
  if (!in2) {
    ends[2] = whole.m_ptEnd;
    directions[2] = directions[3];
  } else {
    count = 4;
  }
  const auto angles = [&](CSpan& part, int i) {
    if (bArc) {
      part.SetArcAngles(directions[i], directions[i + 1]);
    } else {
      part.CalcAngles();
    }
  };
  s.m_ptEnd = ends[1];
  angles(s, 0);
  int kept = 0;
  for (int i = 1; i + 1 < count; ++i) {
    // The first part stays in the span; later parts that shrink to a point
    // are not kept.
    CSpan& part = parts[kept];
    part = whole;
    part.m_ptStart = ends[i];
    if (part.IsLine()) part.m_ptCentre = ends[i];
    part.m_ptEnd = ends[i + 1];
    // The part that leads on to the next span stays unless it is no part.
    const bool bLeadsOn = bKeepEnd && i + 2 == count;
    if (bLeadsOn ? !IsFarther(part.m_ptStart, part.m_ptEnd, CSpan::kTol) : e.IsNear(part.m_ptStart, part.m_ptEnd)) {
      // Asked for, a part longer than CSpan::kTol is kept all the same and
      // marked as a point.
      if (!points || bLeadsOn || !IsFarther(part.m_ptStart, part.m_ptEnd, CSpan::kTol)) continue;
      points[kept] = true;
    } else if (points) {
      points[kept] = false;
    }
    angles(part, i);
    ++kept;
  }
  return kept;
}

int Crossings(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2) {
  const int n = CSpan::Intersect(a, b, p1, p2);
  if (n != 1 || !a.IsArc() || !b.IsArc()) return n;
  const double d = a.m_ptCentre.Distance(b.m_ptCentre);
  const double outside = a.m_dRadius + b.m_dRadius - d;
  const double inside = d - std::fabs(a.m_dRadius - b.m_dRadius);
  if (!(outside > CSpan::kTol && inside > CSpan::kTol)) return n;
  return CSpan::IntersectCrossing(a, b, p1, p2) == 2 ? 2 : n;
}

bool AtJoin(const COffsetEngine& e, const C3dPoint& p, const CSpan& a, const CSpan& b) {
  for (const C3dPoint* ea : {&a.m_ptStart, &a.m_ptEnd}) {
    if (!e.IsNear(p, *ea)) continue;
    for (const C3dPoint* eb : {&b.m_ptStart, &b.m_ptEnd}) {
      if (ea->x == eb->x && ea->y == eb->y) return true;
    }
  }
  return false;
}

bool SparedNearEnds(const COffsetEngine& e, const C3dPoint& p, const CSpan& a, const CSpan& b, bool bJoinsOnly) {
  if (AtJoin(e, p, a, b)) return true;
  if (bJoinsOnly) return false;
  const double longer = kLongForCuts * e.m_dPointCoincident;
  if (IsFarther(a.m_ptStart, a.m_ptEnd, longer) || IsFarther(b.m_ptStart, b.m_ptEnd, longer)) return false;
  const double near = kSparedNearShare * e.m_dPointCoincident;
  const auto nearEnd = [&](const CSpan& s) { return IsNearer(p, s.m_ptStart, near) || IsNearer(p, s.m_ptEnd, near); };
  return nearEnd(a) && nearEnd(b);
}

namespace {

// How far at's middle lies from through's curve at q on the side away
// from the contour (the offset at d lies |d| from its own spans on that
// side), below 0 on the contour's side.
double SideOf(const CSpan& at, const CSpan& through, const C3dPoint& q, double d) {
  const C3dPoint wall = SourcePoint(q, WayAt(through, q), d);
  const double nx = q.x - wall.x, ny = q.y - wall.y;
  const C3dPoint m = at.PointAt(0.5);
  double side = 0.0;
  if (through.IsArc()) {
    const C3dPoint& c = through.m_ptCentre;
    const double outward = (q.x - c.x) * nx + (q.y - c.y) * ny;
    side = (m.Distance(c) - c.Distance(through.m_ptStart)) * (outward > 0.0 ? 1.0 : -1.0);
  } else {
    side = ((m.x - q.x) * nx + (m.y - q.y) * ny) / std::fabs(d);
  }
  return side;
}

// Whether `at`, ending all but tangent on through's curve at q, comes to
// it from outside (SideOf): there the pass may run along it and go on
// along through from q. One within the length tolerance of the curve
// tells nothing, and counts.
bool ComesFromOutside(const CSpan& at, const CSpan& through, const C3dPoint& q, double d) {
  return !(SideOf(at, through, q, d) < -CSpan::kTol);
}

// The foot on line `along` of q, where q lies on its line within the
// length tolerance, inside it and farther than the point tolerance from
// its ends (x and y set; z q's).
bool FootInside(const COffsetEngine& e, const C3dPoint& q, const CSpan& along, C3dPoint& foot) {
  const double ux = along.m_ptEnd.x - along.m_ptStart.x, uy = along.m_ptEnd.y - along.m_ptStart.y;
  const double length2 = ux * ux + uy * uy;
  if (!(length2 > 0.0)) return false;
  const double across = (q.x - along.m_ptStart.x) * uy - (q.y - along.m_ptStart.y) * ux;
  if (!(across * across <= CSpan::kTol * CSpan::kTol * length2)) return false;
  C3dPoint at(q);
  double t = 0.0;
  LineFoot(along, q, at, t);
  if (!(t > 0.0 && t < 1.0) || e.IsNearEnd(at, along)) return false;
  foot = at;
  return true;
}

}  // namespace

bool TouchesAtEnd(const COffsetEngine& e, C3dPoint& p, const CSpan& a, const CSpan& b, double d) {
  // Whether `at` ends (bEnd) or starts at p, inside `through`: ending, and
  // running on along its way or back against it; starting, and running
  // back against it, or the same way where it touches through apart from
  // the crossing found and leaves for the outside (where the crossing is
  // the start itself, a cut would only part through beside it). Curves
  // all but tangent touch along a stretch, the point
  // found anywhere on it (a line within the length tolerance of a circle
  // of radius r, over 2√(2 r kTol), 18 µm at 4 mm): where that lies
  // apart from the end, the end itself touches where it lies on the
  // other's curve, where it comes from outside (given d): one that comes
  // from inside lies inside through's own clearance, and a cut would only
  // part through where the pass goes on along it. So would a cut of one
  // that leaves through from its end (a fork: both start, or both end, at
  // one point), or where the touch found lies at an end of through, where
  // the two meet, or at at's other end, whence it runs along through its
  // whole length.
  const auto onward = [&](const CSpan& at, const CSpan& through, bool bEnd) {
    const C3dPoint& tip = bEnd ? at.m_ptEnd : at.m_ptStart;
    C3dPoint q(p);
    bool bTouch = false;
    if (!IsNearer(q, tip, CSpan::kTol)) {
      const C3dPoint& tail = bEnd ? at.m_ptStart : at.m_ptEnd;
      const bool bFork = bEnd ? e.IsNear(at.m_ptStart, through.m_ptStart) : e.IsNear(at.m_ptEnd, through.m_ptEnd);
      if (!(OffCurve(through, tip) <= CSpan::kTol) || e.IsNearEnd(p, through) || e.IsNear(p, tail) || bFork) {
        return false;
      }
      q = tip;
      if (d != 0.0 && !ComesFromOutside(at, through, q, d)) return false;
      bTouch = true;
    }
    if (e.IsNearEnd(q, through) || !through.IsOnSpan(q)) return false;
    const double along = std::cos((bEnd ? EndAngle(at) : StartAngle(at)) - WayAt(through, q));
    if (!(along < 0.0) && !(along > 0.0 && (bEnd || bTouch))) return false;
    // A touch found within the tolerance may lie a little off either
    // curve: the cut goes on the one cut, which keeps its line or circle.
    if (through.IsArc()) {
      const double radius = through.m_ptCentre.Distance(through.m_ptStart);
      C3dPoint foot(q);
      if (!(CircleFoot(through.m_ptCentre, radius, q, foot) > 0.0)) return false;
      p = foot;
    } else {
      double t = 0.0;
      LineFoot(through, q, p, t);
    }
    return true;
  };
  return onward(a, b, true) || onward(b, a, true) || onward(a, b, false) || onward(b, a, false);
}

namespace {

// Whether the line `on` starts inside the line `along`, on its line,
// running its way; foot receives its start's foot there (FootInside).
bool StartsInsideSameWay(const COffsetEngine& e, const CSpan& on, const CSpan& along, C3dPoint& foot) {
  const double ux = along.m_ptEnd.x - along.m_ptStart.x, uy = along.m_ptEnd.y - along.m_ptStart.y;
  const double wx = on.m_ptEnd.x - on.m_ptStart.x, wy = on.m_ptEnd.y - on.m_ptStart.y;
  return ux * wx + uy * wy > 0.0 && FootInside(e, on.m_ptStart, along, foot);
}

}  // namespace

bool StartsAlong(const COffsetEngine& e, const CSpan& a, const CSpan& b, C3dPoint& p) {
  return StartsInsideSameWay(e, b, a, p) || StartsInsideSameWay(e, a, b, p);
}

bool AlongAtEnd(const COffsetEngine& e, const CSpan& a, const CSpan& b, C3dPoint& p, double d) {
  // As StartsAlong, where the one that starts leaves for the outside
  // (given d), its middle farther than the length tolerance from the
  // other's line: one that runs on inside, or along it, would only part
  // the other where the pass goes on along it.
  const auto starts = [&](const CSpan& on, const CSpan& along) {
    C3dPoint foot;
    if (!StartsInsideSameWay(e, on, along, foot)) return false;
    if (d != 0.0 && !(SideOf(on, along, foot, d) > CSpan::kTol)) return false;
    p = foot;
    return true;
  };
  if (starts(b, a) || starts(a, b)) return true;
  C3dPoint q(p);
  if (!TouchesAtEnd(e, q, a, b, d)) return false;
  p = q;
  return true;
}

int BackAlong(const COffsetEngine& e, const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2) {
  const double ux = a.m_ptEnd.x - a.m_ptStart.x, uy = a.m_ptEnd.y - a.m_ptStart.y;
  const double vx = b.m_ptEnd.x - b.m_ptStart.x, vy = b.m_ptEnd.y - b.m_ptStart.y;
  if (!(ux * vx + uy * vy < 0.0)) return 0;
  int n = 0;
  const auto cut = [&](const C3dPoint& q, const CSpan& along) {
    C3dPoint foot;
    if (n == 2 || !FootInside(e, q, along, foot) || (n == 1 && foot.Distance(p1) <= CSpan::kTol)) return;
    (n == 0 ? p1 : p2) = foot;
    ++n;
  };
  cut(b.m_ptStart, a);
  cut(b.m_ptEnd, a);
  cut(a.m_ptStart, b);
  cut(a.m_ptEnd, b);
  if (n == 1) p2 = p1;
  return n;
}

bool FindCuts(const COffsetEngine& e, const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2, bool bJoinsOnly,
              double d) {
  int n = Crossings(a, b, p1, p2);
  if (n == 2 && p1 == p2) n = 1;
  if (n == 0) {
    if (!a.IsLine() || !b.IsLine()) return false;
    if (BackAlong(e, a, b, p1, p2) > 0) return true;
    if (!StartsAlong(e, a, b, p1)) return false;
    p2 = p1;
    return true;
  }
  if (n == 1 && (a.IsArc() || b.IsArc())) {
    if (!TouchesAtEnd(e, p1, a, b, d)) return false;
    p2 = p1;
    return true;
  }
  // The crossing on both spans first. One within the length tolerance of a
  // span's end lies at that end: where an offset passes through the join of
  // two others at a flat angle, its crossings with their curves may each
  // fall a hair beyond the join, on the other one's side.
  const auto on = [](const CSpan& s, const C3dPoint& p) {
    return s.IsOnSpan(p) || IsNearer(p, s.m_ptStart, CSpan::kTol) || IsNearer(p, s.m_ptEnd, CSpan::kTol);
  };
  bool f1 = CSpan::IsOnBoth(a, b, p1, on);
  const bool bOff = !f1;
  bool f2 = n == 2 && CSpan::IsOnBoth(a, b, p2, on);
  const auto spared = [&](const C3dPoint& p) {
    return e.IsNearEnd(p, a) && e.IsNearEnd(p, b) && SparedNearEnds(e, p, a, b, bJoinsOnly);
  };
  if (f1 && spared(p1)) f1 = false;
  if (n == 2 && f2 && spared(p2)) f2 = false;
  if (!f1 && f2) {
    p1 = p2;
    f1 = true;
    f2 = false;
  }
  if (!f1) {
    // Lines at a very flat angle cross off one of them; one may still
    // start or end on the other inside it (AlongAtEnd).
    if (!bOff || n != 1 || !a.IsLine() || !b.IsLine() || !AlongAtEnd(e, a, b, p1, d)) return false;
  }
  if (!f2) p2 = p1;
  return true;
}

}  // namespace offsetsel

void COffsetEngine::SplitAt(CLinkNode* node, const C3dPoint& p) const { SplitAtTwo(node, p, p); }

void COffsetEngine::SplitAtTwo(CLinkNode* node, C3dPoint p1, C3dPoint p2) const {
  CSpan parts[2];
  const int count = CutSpan(*this, *node->pSpan, p1, p2, parts);
  CLinkNode* at = node;
  for (int i = 0; i < count; ++i) {
    CLinkNode* inserted = CLinkList::InsertAfter(at, parts[i]);
    if (inserted) at = inserted;
  }
}

// Neighbours per span beyond which a split that may be given up is: the
// parts of a fine offset have a few, runs of tiny pieces that keep cutting
// each other hundreds.
constexpr long kCrowded = 64;

int COffsetEngine::SplitAndSelect(double d) { return SplitAndSelect(d, false); }

int COffsetEngine::SplitAndSelect(double d, bool bWideTrim) {
  // The contour stays as it is until the pass is chosen: its outline is
  // checked once.
  const offsetsel::COutlineScope outlineScope;
  offsetpass::CPassStepNote note(*this, d);
  // Where every chain of the pass must close, the trimming cuts close; a
  // pass that then does not close, of contours that neither cross nor
  // touch themselves, is made again trimmed as widely as elsewhere.
  const bool bCloseTrim = !bWideTrim && d != 0.0 && !m_bFastCheck && note.MustClose();
  // The pass begun goes again when memory runs out (before the note is
  // closed, which then knows of the error).
  CLinkNode* const before = m_lstPasses.IsEmpty() ? nullptr : m_lstPasses.GetTailNode();
  const CInsertWatch inserts;
  try {
    m_splitCounts = SplitCounts();
    if (offsetpass::ContourLeavesNoRoom(*this, d)) {
      // The tool cannot enter: the raw offset is left as it is, neither
      // trimmed, split nor asked.
      m_splitCounts.raw = m_splitCounts.trimmed = m_splitCounts.pieces = m_lstOffset.GetCount();
      if (m_lstPasses.IsEmpty()) m_lstPasses.Init("Pass4.tmp");
      return 0;
    }
    // The ends of the spans the walk through the index cut and of their
    // parts: every cut lies among them. Not kept where they are so many
    // that the selection asks every piece anyway (see SelectPieces).
    std::vector<C3dPoint> cutEnds;
    bool bCutEnds = false;
    // Whether the runs are asked though the cuts are many (below).
    bool bManyCuts = false;
    // The offset cut at the crossings of its spans; false, the list left
    // part-way, when the spans grow beyond budget (none when negative).
    const auto splitAtCrossings = [&](bool bJoinsOnly, long budget) {
      cutEnds.clear();
      bCutEnds = false;
      bManyCuts = false;
      const CProgress progress(!m_bNoProgress, m_lstOffset.GetCount(), IDS_OFFSET_VERIFY_1);
      C3dPoint p1, p2;
      const auto over = [&](long count) { return budget >= 0 && count > budget; };
      if (IsPlainOffsetSearch()) {
        // Every pair, in list order; parts of a cut span are met later in the
        // same walk.
        std::unordered_set<const CSpan*> leadsOn;
        for (const CLinkNode* n = m_lstOffset.GetHeadNode(); n && n->pNext; n = n->pNext) {
          if (LeadsOn(*n->pSpan, *n->pNext->pSpan)) leadsOn.insert(n->pSpan);
        }
        const auto cut = [&](CLinkNode* node) {
          CSpan parts[2];
          const bool bKeepEnd = leadsOn.erase(node->pSpan) > 0;
          const C3dPoint end = node->pSpan->m_ptEnd;
          const int count = CutSpan(*this, *node->pSpan, p1, p2, parts, bKeepEnd);
          if (bKeepEnd && node->pSpan->m_ptEnd == end) leadsOn.insert(node->pSpan);
          CLinkNode* at = node;
          for (int i = 0; i < count; ++i) {
            CLinkNode* inserted = CLinkList::InsertAfter(at, parts[i]);
            if (!inserted) continue;
            at = inserted;
            if (bKeepEnd && parts[i].m_ptEnd == end) leadsOn.insert(inserted->pSpan);
          }
        };
        for (CLinkNode* a = m_lstOffset.GetHeadNode(); a && m_nError == 0; a = a->pNext) {
          if (!Usable(*a->pSpan)) continue;
          progress.Step();
          if (!KeepRunning()) break;
          if (over(m_lstOffset.GetCount())) return false;
          for (CLinkNode* b = m_lstOffset.GetHeadNode(); b && m_nError == 0; b = b->pNext) {
            if (b == a || !Usable(*b->pSpan) || !FindCuts(*this, *a->pSpan, *b->pSpan, p1, p2, bJoinsOnly, d)) continue;
            cut(a);
            cut(b);
          }
        }
        return true;
      }
      // A loop that runs round a point clear of itself has nothing to cut:
      // the walk below would leave it as it is.
      if (offsetsel::RunsRoundClearOfItself(m_lstOffset, m_dPointCoincident)) {
        bCutEnds = offsetsel::RunsWorthAsking(0, static_cast<size_t>(m_lstOffset.GetCount()));
        return true;
      }
      // The same walk over the spans, meeting only those near a. Given up,
      // it leaves the list as it came.
      CCrossingSplit split(m_lstOffset);
      if (budget >= 0) split.LimitNeighbours(kCrowded);
      const auto giveUp = [&] {
        split.Restore();
        return false;
      };
      for (int a = split.Head(); a >= 0 && m_nError == 0; a = split.Next(a)) {
        if (!Usable(split.Span(a))) continue;
        progress.Step();
        if (!KeepRunning()) break;
        if (over(split.Count())) return giveUp();
        split.Gather(a);
        if (split.IsCrowded()) return giveUp();
        for (int b = split.NextMayCut(*this, bJoinsOnly); b >= 0 && m_nError == 0;
             b = split.NextMayCut(*this, bJoinsOnly)) {
          if (FindCuts(*this, split.Span(a), split.Span(b), p1, p2, bJoinsOnly, d)) {
            split.Cut(*this, b, p1, p2);
            if (over(split.Count())) return giveUp();
          }
        }
      }
      split.CutAtPoints(*this, bJoinsOnly, d);
      split.Finish();
      // In a deeper pass of a pocket the spans offset are those of the pass
      // before: the offsets of their neighbours cut it many times and mostly
      // go, while the runs of pieces it keeps may be as long as before.
      // Where the contours are simple, the pieces of a run share their
      // verdict there too: the runs are asked as where the cuts are few,
      // while that spares asking half as many pieces as the pass keeps.
      bCutEnds = split.FewCuts();
      bManyCuts = !bCutEnds && note.RunsMayPay() && offsetsel::ContoursAreSimple(*this);
      if (bCutEnds || bManyCuts) split.CutEnds(cutEnds);
      return true;
    };
    TrimmedSpans trimmedSpans;
    m_splitCounts.raw = m_lstOffset.GetCount();
    m_splitCounts.trimmed = m_splitCounts.raw;
    if (d != 0.0) {
      m_splitCounts.trimmed =
          TrimBuriedParts(*this, m_lstContour, m_lstOffset, d, m_splitCounts, bCloseTrim, &trimmedSpans);
      // Crossings near the ends of both spans cut them unless they are the
      // spans' own join. Where the cuts of such near misses keep making parts
      // (runs of tiny pieces crossing each other over and over), the offset
      // is split again sparing the crossings nearest the ends of two spans
      // that are not long (SparedNearEnds). The walk through the index puts
      // the list back itself; the plain walk cuts the list in place, so a
      // copy is kept for it.
      std::vector<CSpan> trimmed;
      if (IsPlainOffsetSearch()) {
        trimmed.reserve(static_cast<size_t>(m_lstOffset.GetCount()));
        for (const CLinkNode* n = m_lstOffset.GetHeadNode(); n; n = n->pNext) trimmed.push_back(*n->pSpan);
      }
      const long budget = 8L * static_cast<long>(m_lstOffset.GetCount()) + 1024;
      if (!splitAtCrossings(true, budget)) {
        if (IsPlainOffsetSearch()) {
          // The spans are new: the selection knows none of them as trimmed.
          m_lstOffset.RemoveAll();
          trimmedSpans.clear();
          for (const CSpan& s : trimmed) m_lstOffset.AddTail(s);
        }
        splitAtCrossings(false, -1);
      }
    }
    m_splitCounts.pieces = m_lstOffset.GetCount();
    const bool bRuns = note.Noted() && (bCutEnds || bManyCuts);
    const int selected = SelectPieces(d, bRuns ? &cutEnds : nullptr, &trimmedSpans);
    // The runs spared the pieces neither asked nor left out as tails.
    const long spared = m_splitCounts.pieces - m_splitCounts.asked - m_splitCounts.tails;
    if (bManyCuts) note.RunsPaid(2 * spared >= selected);
    const int kept = note.Checked(selected, bCloseTrim, [&] { return SplitAndSelect(d, true); });
    // Where the pass was made again and that failed, it has said so.
    if (m_nError == 0) ThrowIfInsertsFailed(inserts);
    return kept;
  } catch (const std::bad_alloc&) {
    FailOutOfMemory(*this, before);
    return 0;
  }
}
