// The wire contour offset: raw offsets, corner joins and trims, the cuts at
// self-crossings, the test of every piece against the source contour and
// the chaining of the pieces that are kept.
//
// The crossing search and the clearance test only meet the spans whose
// boxes lie near (a box tree over the spans), and the chaining finds the
// nearest start through a grid; with the plain search set they walk every
// pair instead and give the same pieces.
#include "wedm/engine/WireOffset.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/AbortFlag.h"
#include "core/UiSeams.h"
#include "offset/SpanIndex.h"
#include "quadrel/C3dRect.h"
#include "quadrel/GeomConst.h"
#include "toolpath/LinkListFailures.h"

namespace wedm {

namespace {

constexpr double kTol = COffsetEngine::kPointTol;
// Index reach of the crossing search: a crossing lies on both spans within
// the point tolerance.
constexpr double kCrossReach = 1e-4;

class CProgress {
 public:
  CProgress(int count, const char* text) { GetProgressSink().BeginProgress(count, text); }
  ~CProgress() { GetProgressSink().BeginProgress(0, ""); }
  CProgress(const CProgress&) = delete;
  CProgress& operator=(const CProgress&) = delete;
  static void Step() { GetProgressSink().StepProgress(); }
};

bool IsArcKind(const CSpan& s) { return s.m_nType == CSpan::kArc; }

// How far p lies along span from its start: straight for a line, along the
// arc for an arc (0 at the start).
double Along(const CSpan& span, const C3dPoint& p) {
  if (IsArcKind(span)) {
    if (span.m_ptStart.Distance(p) <= kTol) return 0.0;
    return CSpan::ArcLength(span.m_ptStart, span.m_ptCentre, p, span.m_nDir);
  }
  return span.m_ptStart.Distance(p);
}

// How far p, a point that passed span's on-span test, lies along it from
// its start: negative before the start of a line, the length or more past
// its end or before the start of an arc (measured on round from the start).
double AlongInside(const CSpan& span, const C3dPoint& p) {
  if (IsArcKind(span)) return Along(span, p);
  const double dx = span.m_ptEnd.x - span.m_ptStart.x, dy = span.m_ptEnd.y - span.m_ptStart.y;
  const double length = std::hypot(dx, dy);
  return length > 0.0 ? ((p.x - span.m_ptStart.x) * dx + (p.y - span.m_ptStart.y) * dy) / length : 0.0;
}

// Beyond prev's end (a) and before next's start (b), for the corner join.
double Beyond(const CSpan& prev, const C3dPoint& p) {
  if (IsArcKind(prev)) return CSpan::ArcLength(prev.m_ptEnd, prev.m_ptCentre, p, prev.m_nDir);
  return prev.m_ptEnd.Distance(p);
}
double Before(const CSpan& next, const C3dPoint& p) {
  if (IsArcKind(next)) return CSpan::ArcLength(p, next.m_ptCentre, next.m_ptStart, next.m_nDir);
  return p.Distance(next.m_ptStart);
}

// Whether arc s, of less than half a turn, would run more than half a turn
// round with its start (bStart) or its end moved to p: p lies past its
// other end (an arc offset to a radius of micrometres, shorter than the
// gap to its neighbour).
bool TurnsRoundIfMoved(const CSpan& s, const C3dPoint& p, bool bStart) {
  if (!IsArcKind(s) || !(s.m_dRadius > 0.0)) return false;
  const double half = quadrel::kPi * s.m_dRadius;
  if (!(CSpan::ArcLength(s.m_ptStart, s.m_ptCentre, s.m_ptEnd, s.m_nDir) < half)) return false;
  const double moved = bStart ? CSpan::ArcLength(p, s.m_ptCentre, s.m_ptEnd, s.m_nDir)
                              : CSpan::ArcLength(s.m_ptStart, s.m_ptCentre, p, s.m_nDir);
  return moved > half;
}

void SetStart(CSpan& s, const C3dPoint& p) {
  s.m_ptStart = p;
  if (!IsArcKind(s) && !s.IsBezier()) s.m_ptCentre = p;
  s.Recalculate();
}
void SetEnd(CSpan& s, const C3dPoint& p) {
  s.m_ptEnd = p;
  s.Recalculate();
}

bool IsKeptLine(const CSpan& s) { return (s.m_nType & 1) != 0 && s.m_nStop == COffsetEngine::kKeepStop; }

// A piece whose ends meet is a point (a speck), unless it is a whole circle.
bool IsSpeck(const CSpan& span) {
  return span.m_ptStart.Distance(span.m_ptEnd) < COffsetEngine::kChordLimit &&
         !(IsArcKind(span) && span.GetLength() >= COffsetEngine::kChordLimit);
}

// The state a tested piece keeps: a rejected speck is told from the
// other rejected pieces, for the bridging after the gaps are closed (which
// may move its ends).
constexpr uint16_t kSpeckState = 2;
uint16_t VerdictState(const CSpan& piece, int verdict) {
  return verdict == 0 && IsSpeck(piece) ? kSpeckState : static_cast<uint16_t>(verdict);
}

// What a piece's own values decide: 1 keep, 0 reject, -1 test it against
// the source.
int PieceVerdict(const CSpan& span, double distance) {
  if (span.m_nState == 0) return 0;
  if (span.m_nStop == COffsetEngine::kKeepStop) return 1;
  if (IsSpeck(span)) return 0;
  return distance == 0.0 ? 1 : -1;
}

// A piece is clear of a source span when it does not cross it and keeps
// its distance from it.
bool Crosses(const CSpan& piece, const CSpan& other) {
  C3dPoint p1, p2;
  const int count = CSpan::IntersectCarriers(&piece, &other, p1, p2);
  if (count >= 1 && piece.IsPointOnSpan(p1) && other.IsPointOnSpan(p1)) return true;
  return count == 2 && piece.IsPointOnSpan(p2) && other.IsPointOnSpan(p2);
}

// Every point that passes span's on-span test lies farther than r from c,
// told from the span's line or circle and its ends' box alone (with room
// for the test's tolerance): the circle of radius r round c cannot meet it.
// False when only the intersections can tell.
bool IsSurelyApart(const C3dPoint& c, double r, const CSpan& span) {
  constexpr double kRoom = 3.0 * kTol;
  const double far = r + kRoom;
  if (span.IsLine()) {
    const double x0 = std::fmin(span.m_ptStart.x, span.m_ptEnd.x), x1 = std::fmax(span.m_ptStart.x, span.m_ptEnd.x);
    const double y0 = std::fmin(span.m_ptStart.y, span.m_ptEnd.y), y1 = std::fmax(span.m_ptStart.y, span.m_ptEnd.y);
    const double dx = std::fmax(0.0, std::fmax(x0 - c.x, c.x - x1));
    const double dy = std::fmax(0.0, std::fmax(y0 - c.y, c.y - y1));
    if (dx * dx + dy * dy > far * far) return true;
    const double unit = span.m_dA * span.m_dA + span.m_dB * span.m_dB;
    return std::fabs(unit - 1.0) < 1e-9 && std::fabs(span.m_dA * c.x + span.m_dB * c.y + span.m_dC) > far;
  }
  if (span.IsArc()) {
    const double dx = c.x - span.m_ptCentre.x, dy = c.y - span.m_ptCentre.y;
    return std::fabs(std::sqrt(dx * dx + dy * dy) - span.m_dRadius) > far;
  }
  return false;
}

// The circle (a span) meets other at most where it touches it, other's
// ends lying outside the circle (the callers ask that first). Such a span
// enters the circle only to leave it again: both crossings of the carriers
// lie on it. One crossing alone passes the on-span test only within its
// slack beyond an end (20 µrad, 6.6 µm along an arc of 330 mm, where a
// rolled corner's arc comes within 3 µm of the tip circle's carrier), or
// where the circle touches other.
bool IsClearOfCircle(const CSpan& circle, const CSpan& other) {
  C3dPoint p1, p2;
  const int n = CSpan::IntersectCarriers(&circle, &other, p1, p2);
  return !(n == 2 && other.IsPointOnSpan(p1) && other.IsPointOnSpan(p2));
}

// Distance(p, q) < r, told without the root where the squares settle it.
bool IsNearer(const C3dPoint& p, const C3dPoint& q, double r) {
  const int near = p.CompareDistance(q, r);
  return near != 0 ? near < 0 : p.Distance(q) < r;
}

// TurnsRoundIfMoved for a point p that passed s's on-span test: such a
// point turns the arc round only from within the test's slack beyond the
// end that stays, so the arc lengths are measured only there.
bool TurnsRoundIfCut(const CSpan& s, const C3dPoint& p, bool bStart) {
  if (!IsArcKind(s)) return false;
  const C3dPoint& stays = bStart ? s.m_ptEnd : s.m_ptStart;
  return IsNearer(p, stays, 2.0 * (s.m_dRadius * CSpan::kArcSlack + kTol)) && TurnsRoundIfMoved(s, p, bStart);
}

bool HasEndWithin(const C3dPoint& c, double r, const CSpan& other) {
  return IsNearer(other.m_ptStart, c, r) || IsNearer(other.m_ptEnd, c, r);
}

// other keeps out of the circle of radius r round c (it may touch it);
// circle is that circle as a span.
bool IsClearAt(const C3dPoint& c, double r, const CSpan& circle, const CSpan& other) {
  return !HasEndWithin(c, r, other) && IsClearOfCircle(circle, other);
}

// A sample point of a piece with the circle of the clearance radius round
// it, made as a span only when a span comes too near to tell without it.
class CSample {
 public:
  CSample(const C3dPoint& c, double r) : at(SpanBox::At(c.x, c.y)), m_c(c), m_r(r) {}
  bool IsClearOf(const CSpan& other) {
    if (HasEndWithin(m_c, m_r, other)) return false;
    if (IsSurelyApart(m_c, m_r, other)) return true;
    if (!m_made) m_circle = CSpan(quadrel::kArcCCW, m_r, m_c);
    m_made = true;
    return IsClearOfCircle(m_circle, other);
  }

  SpanBox at;

 private:
  C3dPoint m_c;
  double m_r;
  CSpan m_circle;
  bool m_made = false;
};

bool IsClearOf(const CSpan& piece, const CSpan& other, double distance) {
  if (other.m_nType == CSpan::kPoint || other.m_nState != 1) return true;
  if (Crosses(piece, other)) return false;
  return COffsetEngine::CheckClearance(&piece, &other, std::fabs(distance), COffsetEngine::kSampleFraction) != 0;
}

// The direction of travel along span at p (a point on it), not unit.
C3dPoint TangentAt(const CSpan& span, const C3dPoint& p) {
  if (!IsArcKind(span)) return C3dPoint(span.m_ptEnd.x - span.m_ptStart.x, span.m_ptEnd.y - span.m_ptStart.y, 0.0);
  const double rx = p.x - span.m_ptCentre.x, ry = p.y - span.m_ptCentre.y;
  return span.m_nDir == quadrel::kArcCCW ? C3dPoint(-ry, rx, 0.0) : C3dPoint(ry, -rx, 0.0);
}

// The area a span adds to its loop's (shoelace chord plus arc segment).
double SignedArea(const CSpan& s) {
  double area = 0.5 * (s.m_ptStart.x * s.m_ptEnd.y - s.m_ptEnd.x * s.m_ptStart.y);
  if (IsArcKind(s) && s.m_dRadius > 0.0) {
    const double sweep = s.GetLength() / s.m_dRadius;
    const double segment = 0.5 * s.m_dRadius * s.m_dRadius * (sweep - std::sin(sweep));
    area += s.m_nDir == quadrel::kArcCCW ? segment : -segment;
  }
  return area;
}

// How far beyond its box a point may lie and still pass span's on-span
// test (the point tolerance across, the angle slack along an arc, an end's
// distance off the circle); negative for a whole circle, whose box says
// nothing.
double OnSpanReach(const CSpan& span) {
  if (!IsArcKind(span)) return kTol * (1.0 + 1e-9);
  if (span.m_ptStart.CompareDistance(span.m_ptEnd, kTol) <= 0) return -1.0;
  const double offCircle = std::fabs(span.m_ptCentre.Distance(span.m_ptStart) - span.m_dRadius);
  return (kTol + span.m_dRadius * CSpan::kArcSlack + offCircle) * (1.0 + 1e-9) + 1e-12;
}

// No point within reach of box can pass other's on-span test, told from
// other's line or circle alone (with room for the test's tolerance): a
// span lying there, reach its OnSpanReach, cannot cross other.
bool IsSurelyOff(const SpanBox& box, double reach, const CSpan& other) {
  if (reach < 0.0) return false;
  constexpr double kRoom = 3.0 * kTol;
  const double x0 = box.x0 - reach, x1 = box.x1 + reach, y0 = box.y0 - reach, y1 = box.y1 + reach;
  if (other.IsLine()) {
    const double unit = other.m_dA * other.m_dA + other.m_dB * other.m_dB;
    if (!(std::fabs(unit - 1.0) < 1e-9)) return false;
    const auto side = [&](double x, double y) { return other.m_dA * x + other.m_dB * y + other.m_dC; };
    const double s[4] = {side(x0, y0), side(x1, y0), side(x0, y1), side(x1, y1)};
    const double lo = std::min({s[0], s[1], s[2], s[3]}), hi = std::max({s[0], s[1], s[2], s[3]});
    return lo > kRoom || hi < -kRoom;
  }
  if (other.IsArc()) {
    const double cx = other.m_ptCentre.x, cy = other.m_ptCentre.y;
    const double nx = std::fmax(0.0, std::fmax(x0 - cx, cx - x1)), ny = std::fmax(0.0, std::fmax(y0 - cy, cy - y1));
    const double fx = std::fmax(std::fabs(x0 - cx), std::fabs(x1 - cx)), fy = std::fmax(std::fabs(y0 - cy), std::fabs(y1 - cy));
    return std::sqrt(nx * nx + ny * ny) > other.m_dRadius + kRoom || std::sqrt(fx * fx + fy * fy) < other.m_dRadius - kRoom;
  }
  return false;
}

bool IsInBox(const SpanBox& box, double reach, const C3dPoint& p) {
  return p.x >= box.x0 - reach && p.x <= box.x1 + reach && p.y >= box.y0 - reach && p.y <= box.y1 + reach;
}

// p may pass the on-span test of a span with this box and reach (see
// OnSpanReach): false only where it surely fails.
bool IsInReach(const SpanBox& box, double reach, const C3dPoint& p) { return reach < 0.0 || IsInBox(box, reach, p); }

// The boxes overlap once each side is moved out by by.
bool BoxesMeetBy(const SpanBox& a, const SpanBox& b, double by) {
  return a.x0 <= b.x1 + by && b.x0 <= a.x1 + by && a.y0 <= b.y1 + by && b.y0 <= a.y1 + by;
}
bool BoxesMeet(const SpanBox& a, const SpanBox& b) { return BoxesMeetBy(a, b, kTol); }

// A box in single precision at half the size of the exact one: its sides
// rounded outwards (Outer) hold the exact box, the same moved one step
// inwards (Inner) lie within it. The box tests below only ever pass more
// readily as a box's sides move out, so a test the outer box fails the
// exact box fails, and one the inner box passes the exact box passes: only
// in between is the exact box made again (Decide).
class CLooseBox {
 public:
  CLooseBox() = default;
  explicit CLooseBox(const SpanBox& box) : m_x0(Down(box.x0)), m_y0(Down(box.y0)), m_x1(-Down(-box.x1)), m_y1(-Down(-box.y1)) {}
  SpanBox Outer() const { return SpanBox{m_x0, m_y0, m_x1, m_y1}; }
  SpanBox Inner() const { return SpanBox{StepUp(m_x0), StepUp(m_y0), -StepUp(-m_x1), -StepUp(-m_y1)}; }

 private:
  // The next float above f (f itself for +inf and NaN).
  static float StepUp(float f) {
    if (!(f < std::numeric_limits<float>::infinity())) return f;
    if (f == 0.0f) return std::numeric_limits<float>::denorm_min();
    const auto bits = std::bit_cast<uint32_t>(f);
    return std::bit_cast<float>(f > 0.0f ? bits + 1 : bits - 1);
  }
  // The greatest float not above v.
  static float Down(double v) {
    if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::max();
    const float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? -StepUp(-f) : f;
  }

  float m_x0 = 0.0f, m_y0 = 0.0f, m_x1 = -1.0f, m_y1 = -1.0f;
};

// test(box) for a loose box whose exact box exact() makes (see CLooseBox).
template <class Test, class Exact>
bool Decide(const CLooseBox& box, const Test& test, const Exact& exact) {
  if (!test(box.Outer())) return false;
  return test(box.Inner()) || test(exact());
}

// The exact boxes (or what else is made from a span) made last, one slot
// per item number modulo the slot count: the searches look at spans near
// each other along the contour, so most are found again here rather than
// made again.
template <class Value = SpanBox>
class CExactBoxes {
 public:
  // At most 1024 slots, fewer for fewer items.
  explicit CExactBoxes(size_t items)
      : m_mask(std::bit_ceil(std::clamp<size_t>(items, 1, 1024)) - 1), m_items(m_mask + 1, -1), m_values(m_mask + 1) {}
  template <class Make>
  Value Get(int item, const Make& make) {
    const size_t slot = static_cast<size_t>(item) & m_mask;
    if (m_items[slot] != item) Put(item, make(item));
    return m_values[slot];
  }
  void Put(int item, const Value& value) {
    const size_t slot = static_cast<size_t>(item) & m_mask;
    m_items[slot] = item;
    m_values[slot] = value;
  }

 private:
  size_t m_mask;
  std::vector<int> m_items;
  std::vector<Value> m_values;
};

// A box tree over runs of consecutive spans: spans that follow each other
// along a contour lie near each other, so the tree holds one box per run
// (a tree over every span costs more to build than the run's searches
// save) and each run's own boxes are tested one by one. Items keeps those
// boxes: exactly (CExactItems) or loosely (CLooseItems).
template <class Items>
class CSpanRuns {
 public:
  explicit CSpanRuns(Items items) : m_items(std::move(items)) {
    std::vector<SpanBox> runs;
    runs.reserve(m_items.Count() / kRun + 1);
    m_items.Each([&](size_t i, const SpanBox& box) {
      if (i % kRun == 0) {
        runs.push_back(box);
      } else {
        runs.back().Add(box);
      }
    });
    m_runs.Build(std::move(runs));
  }

  // Calls visit(item) for every item whose box passes test (see
  // CSpanIndex::VisitIf; a box whose sides move out passes it more
  // readily) until visit returns false; false when it did.
  template <class Test, class Visit>
  bool VisitIf(const Test& test, const Visit& visit) const {
    return m_runs.VisitIf(test, [&](int run) {
      const size_t end = std::min(m_items.Count(), static_cast<size_t>(run + 1) * kRun);
      for (size_t i = static_cast<size_t>(run) * kRun; i < end; ++i) {
        if (m_items.Passes(i, test) && !visit(static_cast<int>(i))) return false;
      }
      return true;
    });
  }
  const Items& GetItems() const { return m_items; }
  // Appends to out every item whose box lies within reach of box.
  void Query(const SpanBox& box, double reach, std::vector<int>& out) const {
    VisitIf([&](const SpanBox& b) { return BoxesWithin(b, box, reach); },
            [&](int item) {
              out.push_back(item);
              return true;
            });
  }

 private:
  static constexpr size_t kRun = 8;
  Items m_items;
  CSpanIndex m_runs;
};

struct CExactItems {
  std::vector<SpanBox> boxes;
  size_t Count() const { return boxes.size(); }
  const SpanBox& Exact(size_t i) const { return boxes[i]; }
  template <class Add>
  void Each(const Add& add) const {
    for (size_t i = 0; i < boxes.size(); ++i) add(i, boxes[i]);
  }
  template <class Test>
  bool Passes(size_t i, const Test& test) const {
    return test(boxes[i]);
  }
};

// make(item) makes an item's exact box, the same each time; Each keeps it
// loose.
template <class Make>
class CLooseItems {
 public:
  CLooseItems(size_t count, Make make) : m_count(count), m_make(std::move(make)), m_made(count) {}
  size_t Count() const { return m_count; }
  template <class Add>
  void Each(const Add& add) {
    m_loose.clear();
    m_loose.reserve(m_count);
    for (size_t i = 0; i < m_count; ++i) {
      const SpanBox box = m_make(static_cast<int>(i));
      m_loose.emplace_back(box);
      add(i, box);
    }
  }
  SpanBox Exact(size_t i) const { return m_made.Get(static_cast<int>(i), m_make); }
  template <class Test>
  bool Passes(size_t i, const Test& test) const {
    return Decide(m_loose[i], test, [&] { return Exact(i); });
  }

 private:
  size_t m_count;
  Make m_make;
  mutable CExactBoxes<> m_made;
  std::vector<CLooseBox> m_loose;
};

std::vector<CLinkNode*> Nodes(const CLinkList& list) {
  std::vector<CLinkNode*> out;
  out.reserve(static_cast<size_t>(list.GetCount()));
  for (CLinkNode* n = list.GetHead(); n; n = n->pNext) out.push_back(n);
  return out;
}

}  // namespace

// The source spans the pieces are tested against (the tangent extensions
// of an open contour's ends are not), with a box tree over them: made once
// a run for the fold search and the piece test.
struct COffsetEngine::CSourceIndex {
  explicit CSourceIndex(const CLinkList& source) : index(Boxes(source, spans)) {}
  static CExactItems Boxes(const CLinkList& source, std::vector<const CSpan*>& spans) {
    CExactItems boxes;
    spans.reserve(static_cast<size_t>(source.GetCount()));
    boxes.boxes.reserve(static_cast<size_t>(source.GetCount()));
    for (const CLinkNode* s = source.GetHead(); s; s = s->pNext) {
      if (s->pSpan->m_nType == CSpan::kPoint || s->pSpan->m_nState != 1) continue;
      spans.push_back(s->pSpan);
      boxes.boxes.push_back(BoxOfSpan(*s->pSpan));
    }
    return boxes;
  }
  // No span comes nearer to c than r (it may touch the circle).
  bool IsClearAround(const C3dPoint& c, double r) const;

  std::vector<const CSpan*> spans;
  const CSpanRuns<CExactItems> index;
};

bool COffsetEngine::CSourceIndex::IsClearAround(const C3dPoint& c, double r) const {
  CSample sample(c, r);
  return index.VisitIf([&](const SpanBox& b) { return BoxesWithin(sample.at, b, r); },
                       [&](int j) { return sample.IsClearOf(*spans[static_cast<size_t>(j)]); });
}

SpanBox BoxOfSpan(const CSpan& span) {
  SpanBox b = SpanBox::At(span.m_ptStart.x, span.m_ptStart.y);
  if (span.IsArc() && span.m_dRadius > 0.0) {
    const C3dRect box = span.GetBoundingBox();
    b.Add(box.low.x, box.low.y);
    b.Add(box.high.x, box.high.y);
  }
  b.Add(span.m_ptStart.x, span.m_ptStart.y);
  b.Add(span.m_ptEnd.x, span.m_ptEnd.y);
  return b;
}

// ------------------------------------------------------------------ the run

BOOL COffsetEngine::OffsetContour(double distance, BOOL reverse, CLinkList* source, CLinkList* result) {
  if (!source || !result || !result->IsUsable() || !std::isfinite(distance)) return FALSE;
  // A span lost for want of memory (the list has said so) would leave a
  // gap in the wire's path: nothing is appended then and the run stops.
  // Only the steps before the chaining insert spans; the chaining moves them.
  const CInsertWatch watch;
  m_lstTrimmed.SetName("Pass3");
  m_lstPieces.SetName("Pass4");
  std::optional<CSourceIndex> near;
  if (distance != 0.0) near.emplace(*source);
  m_pSource = near ? &*near : nullptr;
  BuildOffsetPasses(distance, source);
  SplitAndVerify(distance, source);
  m_pSource = nullptr;
  m_lstTrimmed.Clear();
  if (watch.Failed()) {
    m_lstPieces.Clear();
    g_AbortFlag = true;
    return FALSE;
  }
  if (!m_lstPieces.IsEmpty()) {
    ChainPieces(result);
    if (reverse) result->Reverse();
  }
  m_lstPieces.Clear();
  return result->GetHead() ? TRUE : FALSE;
}

void COffsetEngine::ClearWorkLists() {
  m_bClosed = 0;
  for (CLinkList* list : {&m_lstOffset, &m_lstTrimmed, &m_lstPieces}) {
    if (list->IsUsable()) list->Clear();
  }
}

void COffsetEngine::BuildOffsetPasses(double distance, CLinkList* source) {
  m_lstOffset.SetName("Pass2");
  {
    CProgress progress(source->GetCount(), "Offset Pass1");
    if (!source->GetHead()) return;
    PrepareEnds(source->GetTailNode(), source->GetHead());
    for (CLinkNode* n = source->GetHead(); n; n = n->pNext) {
      CProgress::Step();
      const CSpan& s = *n->pSpan;
      // A line of no length (a synch mark at a contour's end) has no
      // direction to be offset along: its neighbours meet without it
      // rather than being trimmed to a point moved off the contour.
      if (s.m_nType == CSpan::kLine && s.m_ptStart.Distance(s.m_ptEnd) < kTol) continue;
      CSpan copy;
      if (s.Offset(distance, copy) != 0) continue;
      if ((s.m_nFlags & CSpan::kSharpCorner) && s.m_nType == CSpan::kArc && s.m_dRadius == 0.0) {
        copy.m_nFlags |= CSpan::kOffsetCorner;
      }
      m_lstOffset.AddTail(copy);
    }
  }
  if (m_lstOffset.IsEmpty()) {
    m_lstOffset.Clear();
    return;
  }

  {
    // Corner arcs between neighbours that can be joined go.
    CProgress progress(m_lstOffset.GetCount(), "Offset Pass2");
    for (CLinkNode* n = m_lstOffset.GetHead(); n;) {
      CProgress::Step();
      CLinkNode* following = n->pNext;
      if (n->pSpan->m_nFlags & CSpan::kOffsetCorner) {
        CLinkNode* prev = n == m_lstOffset.GetHead() ? (m_bClosed ? m_lstOffset.GetTailNode() : nullptr) : n->pPrev;
        CLinkNode* next = n->pNext ? n->pNext : (m_bClosed ? m_lstOffset.GetHead() : nullptr);
        if (prev && next && prev != n && next != n && JoinAcrossCorner(prev->pSpan, next->pSpan) != 0) {
          CLinkList::DeleteNode(n);
        }
      }
      n = following;
    }
  }
  if (m_lstOffset.IsEmpty()) {
    m_lstOffset.Clear();
    return;
  }

  {
    // Neighbours trimmed or extended to each other; what shrinks to nothing goes.
    CProgress progress(m_lstOffset.GetCount(), "Offset Pass3");
    CLinkNode* head = m_lstOffset.GetHead();
    for (CLinkNode* n = head; n;) {
      CProgress::Step();
      if (n->pSpan->m_nType == CSpan::kPoint) {
        n = n->pNext;
        continue;
      }
      if (CLinkNode* next = n->pNext) {
        TrimAdjacent(n->pSpan, next->pSpan);
        if (n->pSpan->GetLength() < kTol) {
          if (n == head) head = next;
          CLinkList::DeleteNode(n);
        }
        if (next->pSpan->GetLength() < kTol) {
          CLinkNode* after = next->pNext;
          if (next == head) head = after;
          CLinkList::DeleteNode(next);
          n = after;
        } else {
          n = next;
        }
        continue;
      }
      if (n != head && head) {
        if (m_bClosed) TrimAdjacent(n->pSpan, head->pSpan);
        if (head->pSpan->GetLength() < kTol) {
          CLinkNode* after = head->pNext;
          CLinkList::DeleteNode(head);
          head = after;
        }
        if (n->pSpan->GetLength() < kTol) CLinkList::DeleteNode(n);
      }
      n = nullptr;
    }
  }

  // The spans themselves move on to the trimmed list: a copy of the whole
  // contour would double the run's peak memory.
  for (CLinkNode* n = m_lstOffset.GetHead(); n;) {
    CLinkNode* following = n->pNext;
    const CSpan& s = *n->pSpan;
    if (s.m_nType == CSpan::kPoint || (s.m_nType == CSpan::kArc && s.m_dRadius == 0.0)) CLinkList::DeleteNode(n);
    n = following;
  }
  if (!m_lstOffset.IsEmpty()) m_lstTrimmed.Append(m_lstOffset);
  m_lstOffset.Clear();
  DropFolds(distance, *source);
}

// Where neighbours could not be trimmed to each other, or where a bend is
// tighter than the distance, the offset runs on past the point where it
// comes back to itself: a small loop at a concave kink between short spans,
// the swallowtail of a trough whose radius is below the distance, the fan
// of rolled corners round small arcs. Such a loop runs round against the
// side of the offset and lies wholly nearer the contour than the distance,
// but its points may keep 0.975 of it, so the clearance test would keep it
// and break the chain; and its spans cross each other many times over,
// which the crossing search pays for. It is cut off here: a span that
// crosses one of the next spans, turning towards the offset side, with the
// loop between them running round the wrong way, is trimmed to the
// crossing (the earliest along it), the later span starts there and the
// spans between them go.
void COffsetEngine::DropFolds(double distance, const CLinkList& source) {
  if (distance == 0.0) return;
  // A crossing nearer the contour than the clearance allows is no fold's:
  // the offsets of two teeth's tips cross over a narrow gap or a tooth
  // between them, and the loop they close holds the true offset round it.
  std::optional<CSourceIndex> own;
  const CSourceIndex* near = m_pSource;
  const double clearance = kClearanceFactor * std::fabs(distance);
  const auto isClear = [&](const C3dPoint& x, double r) {
    if (!near) near = &own.emplace(source);
    if (!m_bPlainSearch) return near->IsClearAround(x, r);
    CSample sample(x, r);
    for (const CSpan* other : near->spans) {
      if (!sample.IsClearOf(*other)) return false;
    }
    return true;
  };
  std::vector<CLinkNode*> nodes = Nodes(m_lstTrimmed);
  const int count = static_cast<int>(nodes.size());
  if (count < 3) return;
  // Each span's box is kept loose (see CLooseBox); its exact box and reach
  // are made again where the loose box meets the span's looked for: the
  // walk passes most spans on their loose boxes.
  std::vector<CLooseBox> boxes;
  std::vector<char> keptLine;  // cuts leave kinds and stop codes as they are
  boxes.reserve(nodes.size());
  keptLine.reserve(nodes.size());
  // Runs of kFoldRun consecutive spans: a box holding every box its spans
  // have had (trims only shrink a span, but a crossing may lie a tolerance
  // off it), how many of them live, the last that does and whether one is a
  // kept line. The walk along the next spans passes a run whose box does
  // not meet the span's at one step.
  constexpr int kFoldRun = 8;
  const size_t runs = (nodes.size() + kFoldRun - 1) / kFoldRun;
  std::vector<SpanBox> runBox(runs);
  std::vector<int> runLiving(runs, 0), runLast(runs, -1);
  std::vector<char> runKept(runs, 0);
  for (int i = 0; i < count; ++i) {
    const CSpan& s = *nodes[static_cast<size_t>(i)]->pSpan;
    const SpanBox box = BoxOfSpan(s);
    boxes.emplace_back(box);
    keptLine.push_back(IsKeptLine(s) ? 1 : 0);
    const size_t r = static_cast<size_t>(i / kFoldRun);
    if (runLiving[r] == 0) {
      runBox[r] = box;
    } else {
      runBox[r].Add(box);
    }
    ++runLiving[r];
    runLast[r] = i;
    if (keptLine[static_cast<size_t>(i)]) runKept[r] = 1;
  }
  // A span's exact box and its reach (see OnSpanReach).
  struct CExact {
    SpanBox box;
    double reach = -1.0;
  };
  CExactBoxes<CExact> exact(nodes.size());
  const auto exactOf = [&](int i) {
    const CSpan& s = *nodes[static_cast<size_t>(i)]->pSpan;
    return CExact{BoxOfSpan(s), m_bPlainSearch ? -1.0 : OnSpanReach(s)};
  };
  const auto reboxed = [&](int i) {
    const CExact made = exactOf(i);
    boxes[static_cast<size_t>(i)] = CLooseBox(made.box);
    exact.Put(i, made);
    runBox[static_cast<size_t>(i / kFoldRun)].Add(made.box);
  };
  // The living spans as a ring (a chain when open).
  std::vector<int> before(nodes.size()), after(nodes.size());
  for (int i = 0; i < count; ++i) {
    before[static_cast<size_t>(i)] = i > 0 ? i - 1 : (m_bClosed ? count - 1 : -1);
    after[static_cast<size_t>(i)] = i + 1 < count ? i + 1 : (m_bClosed ? 0 : -1);
  }
  int living = count;
  const auto span = [&](int i) -> CSpan& { return *nodes[static_cast<size_t>(i)]->pSpan; };
  const auto drop = [&](int i) {
    const int p = before[static_cast<size_t>(i)], q = after[static_cast<size_t>(i)];
    if (p >= 0) after[static_cast<size_t>(p)] = q;
    if (q >= 0) before[static_cast<size_t>(q)] = p;
    const size_t r = static_cast<size_t>(i / kFoldRun);
    --runLiving[r];
    if (runLast[r] == i) runLast[r] = p >= 0 && p < i && p / kFoldRun == i / kFoldRun ? p : -1;
    CLinkList::DeleteNode(nodes[static_cast<size_t>(i)]);
    nodes[static_cast<size_t>(i)] = nullptr;
    --living;
  };
  // How many living spans the walk from i may pass at b (the first living
  // one of its run) without looking at them: the whole run when its box
  // misses boxA and the walk would neither stop nor reach i inside it.
  const auto passable = [&](int i, const SpanBox& boxA, int b, int m) {
    if (m_bPlainSearch) return 0;
    const int r = b / kFoldRun;
    const int p = before[static_cast<size_t>(b)];
    const bool first = p < r * kFoldRun || p >= b;
    const int n = runLiving[static_cast<size_t>(r)];
    if (!first || i / kFoldRun == r || runKept[static_cast<size_t>(r)] || runLast[static_cast<size_t>(r)] < 0 ||
        m + n > kFoldReach || m + n + 2 >= living || BoxesMeet(boxA, runBox[static_cast<size_t>(r)])) {
      return 0;
    }
    return n;
  };
  // The signed area of the loop from x along a, through the spans between,
  // and along b back to x (gaps closed straight).
  const auto loopArea = [&](int a, int b, const C3dPoint& x) {
    CSpan head = span(a), tail = span(b);
    SetStart(head, x);
    SetEnd(tail, x);
    double area = SignedArea(head);
    C3dPoint at = head.m_ptEnd;
    for (int k = after[static_cast<size_t>(a)]; k != b; k = after[static_cast<size_t>(k)]) {
      const CSpan& s = span(k);
      area += 0.5 * (at.x * s.m_ptStart.y - s.m_ptStart.x * at.y) + SignedArea(s);
      at = s.m_ptEnd;
    }
    return area + 0.5 * (at.x * tail.m_ptStart.y - tail.m_ptStart.x * at.y) + SignedArea(tail);
  };

  // Whether a span between a and b, away from their crossing x (where a
  // fold's own spans come within the tests' tolerance of the distance),
  // lies at the distance at its middle: the loop then holds a piece of the
  // offset itself and is no fold. Such is the island in a tooth whose neck
  // is narrower than twice the distance, the fold at its tip outweighing
  // it in the loop's area.
  //
  // An island smaller than that is bounded by parts of the loop's spans
  // only, between their crossings: where a letter's stem is narrower than
  // twice the distance, the island at its foot lies in the loop that the
  // crossing at its head closes. Two of the loop's spans then cross at a
  // point clear of the contour by the distance, a corner of the island.
  const auto holdsOffset = [&](int a, int b, const C3dPoint& x) {
    const double away = 0.25 * std::fabs(distance);
    const double atDistance = (1.0 - 1e-6) * std::fabs(distance);
    std::vector<int> loop;
    for (int k = after[static_cast<size_t>(a)]; k != b; k = after[static_cast<size_t>(k)]) {
      const C3dPoint mid = span(k).PointAt(0.5);
      loop.push_back(k);
      if (IsNearer(mid, x, away)) continue;
      if (isClear(mid, atDistance)) return true;
    }
    if (loop.size() < 2 || loop.size() > static_cast<size_t>(kFoldReach)) return false;
    loop.push_back(b);
    std::vector<SpanBox> loopBoxes;
    loopBoxes.reserve(loop.size());
    for (const int k : loop) loopBoxes.push_back(BoxOfSpan(span(k)));
    for (size_t p = 0; p + 1 < loop.size(); ++p) {
      const CSpan& sp = span(loop[p]);
      const SpanBox& boxP = loopBoxes[p];
      for (size_t q = p + 2; q < loop.size(); ++q) {
        const SpanBox& boxQ = loopBoxes[q];
        if (!BoxesMeet(boxP, boxQ)) continue;
        const CSpan& sq = span(loop[q]);
        // Where the two boxes overlap lies wholly near the crossing: so
        // would any corner there.
        const double fx = std::max(x.x - std::max(boxP.x0, boxQ.x0), std::min(boxP.x1, boxQ.x1) - x.x);
        const double fy = std::max(x.y - std::max(boxP.y0, boxQ.y0), std::min(boxP.y1, boxQ.y1) - x.y);
        if (fx * fx + fy * fy < away * away) continue;
        C3dPoint c[2];
        const int n = CSpan::IntersectCarriers(&sp, &sq, c[0], c[1]);
        for (int t = 0; t < n; ++t) {
          if (IsNearer(c[t], x, away) || !sp.IsPointOnSpan(c[t]) || !sq.IsPointOnSpan(c[t])) continue;
          if (isClear(c[t], atDistance)) return true;
        }
      }
    }
    return false;
  };

  int again = 0;
  for (int i = 0; i < count && living >= 3; ++i) {
    if (!nodes[static_cast<size_t>(i)]) continue;
    CSpan& sa = span(i);
    const CExact madeA = exact.Get(i, exactOf);
    const SpanBox& boxA = madeA.box;
    int bestB = -1;
    C3dPoint bestX;
    double bestAlong = 0.0;
    // The crossing earliest along sa that passes the cheap tests is tested
    // against the contour last; where it fails, the walk is made again
    // without it.
    std::vector<C3dPoint> refused;
    const auto isRefused = [&](const C3dPoint& x) {
      return std::any_of(refused.begin(), refused.end(), [&](const C3dPoint& r) { return IsSamePoint(r, x); });
    };
    for (;;) {
      bestB = -1;
      bestAlong = 0.0;
      // Once a crossing is found only an earlier one along sa counts: it lies
      // on the part of sa before it, whose box (grown by what the on-span
      // tests allow) the later span's box must meet. The plain search tests
      // every candidate instead.
      SpanBox headBox;
      double headReach = -1.0;
      // The next spans, m of them passed; those before the last one looked
      // at go with a loop.
      int m = 0;
      bool stop = false;
      for (int b = after[static_cast<size_t>(i)]; b >= 0 && b != i && m < kFoldReach && !stop;
           b = after[static_cast<size_t>(b)]) {
        if (const int pass = passable(i, boxA, b, m)) {
          m += pass;
          b = runLast[static_cast<size_t>(b / kFoldRun)];
          continue;
        }
        const bool firstNext = m == 0;
        ++m;
        stop = keptLine[static_cast<size_t>(b)] || m + 2 >= living;
        // The loose box first, then the exact one (most often found again:
        // the walks of neighbouring spans meet the same next spans).
        if (!BoxesMeet(boxA, boxes[static_cast<size_t>(b)].Outer())) continue;
        const CExact madeB = exact.Get(b, exactOf);
        const SpanBox& boxB = madeB.box;
        if (!BoxesMeet(boxA, boxB)) continue;
        const CSpan& sb = span(b);
        if (sa.m_nID != sb.m_nID) break;
        if (headReach >= 0.0 && madeB.reach >= 0.0 && !BoxesMeetBy(headBox, boxB, headReach + madeB.reach)) {
          continue;
        }
        C3dPoint p[2];
        const int n = CSpan::IntersectCarriers(&sa, &sb, p[0], p[1]);
        for (int t = 0; t < n; ++t) {
          const C3dPoint& x = p[t];
          // The cheap tests first: the turn, the ends.
          const C3dPoint u = TangentAt(sa, x), v = TangentAt(sb, x);
          if ((u.x * v.y - u.y * v.x) * distance >= 0.0) continue;
          if (IsSamePoint(x, sa.m_ptStart) || IsSamePoint(x, sb.m_ptEnd)) continue;
          if (firstNext && IsSamePoint(x, sa.m_ptEnd) && IsSamePoint(x, sb.m_ptStart)) continue;
          if (headReach >= 0.0 && !IsInBox(headBox, headReach, x)) continue;
          // Both boxes before either on-span test.
          if (!IsInReach(boxA, madeA.reach, x) || !IsInReach(boxB, madeB.reach, x) || !sa.IsPointOnSpan(x) ||
              !sb.IsPointOnSpan(x)) {
            continue;
          }
          // A crossing that passes an arc's on-span test only within its
          // slack before its start (or, for the later span, past its end)
          // would turn it round its whole circle.
          if (TurnsRoundIfCut(sa, x, false) || TurnsRoundIfCut(sb, x, true)) continue;
          const double along = Along(sa, x);
          if (bestB >= 0 && along >= bestAlong) continue;
          if (isRefused(x) || loopArea(i, b, x) * distance <= 0.0) continue;
          bestB = b;
          bestX = x;
          bestAlong = along;
          if (!m_bPlainSearch) {
            CSpan head = sa;
            SetEnd(head, x);
            headBox = BoxOfSpan(head);
            headReach = OnSpanReach(head);
            if (headReach >= 0.0) headReach += kTol;
          }
        }
      }
      if (bestB >= 0 && (!isClear(bestX, clearance) || holdsOffset(i, bestB, bestX))) {
        refused.push_back(bestX);
        continue;
      }
      break;
    }
    if (bestB < 0) {
      again = 0;
      continue;
    }
    for (int d = after[static_cast<size_t>(i)]; d != bestB;) {
      const int following = after[static_cast<size_t>(d)];
      drop(d);
      d = following;
    }
    CSpan& sb = span(bestB);
    SetEnd(sa, bestX);
    SetStart(sb, bestX);
    reboxed(i);
    reboxed(bestB);
    // The span may cross a later one still, now that its neighbours went.
    if (++again < 8) --i;
  }
}

BOOL COffsetEngine::PrepareEnds(CLinkNode* tail, CLinkNode* head) {
  if (!tail || !head || !tail->pSpan || !head->pSpan) return FALSE;
  const CSpan& last = *tail->pSpan;
  const CSpan& first = *head->pSpan;
  m_bClosed = last.m_ptEnd.Distance(first.m_ptStart) <= kTol ? 1 : 0;
  if (m_bClosed) return TRUE;

  CSpan a, b;
  CSpan::MakeExtension(a, first, 0);
  CSpan::MakeExtension(b, last, 1);
  C3dPoint x;
  if (CSpan::IntersectLines(a, b, x)) {
    const bool beforeHead = std::fabs(std::remainder(x.Absang(a.m_ptEnd) - a.m_dStartAngle, quadrel::kTwoPi)) <= kAngleTol;
    const bool beyondTail = std::fabs(std::remainder(b.m_ptStart.Absang(x) - b.m_dStartAngle, quadrel::kTwoPi)) <= kAngleTol;
    if (beforeHead && beyondTail && x.Distance(a.m_ptEnd) > kTol && x.Distance(b.m_ptStart) > kTol) {
      m_bClosed = 1;
      SetStart(a, x);
      SetEnd(b, x);
      a.m_nState = b.m_nState = 0;
      CSpan corner;
      const bool haveCorner = CSpan::MakeCornerArc(b, a, corner) != 0;
      corner.m_nState = 0;
      CLinkNode* at = CLinkList::InsertAfter(tail, b);
      if (!at) return FALSE;
      if (haveCorner && !(at = CLinkList::InsertAfter(at, corner))) return FALSE;
      return CLinkList::InsertAfter(at, a) ? TRUE : FALSE;
    }
  }
  const bool before = CLinkList::InsertBefore(head, a) != nullptr;
  const bool after = CLinkList::InsertAfter(tail, b) != nullptr;
  return before && after ? TRUE : FALSE;
}

int COffsetEngine::JoinAcrossCorner(CSpan* prev, CSpan* next) {
  if (prev->m_nID != next->m_nID || IsSamePoint(prev->m_ptEnd, next->m_ptStart)) return 1;
  C3dPoint p1, p2;
  const int n = CSpan::IntersectCarriers(prev, next, p1, p2);
  if (n == 0) return 0;
  C3dPoint chosen = p1;
  int result = 1;
  if (n == 2) {
    const double a1 = Beyond(*prev, p1), a2 = Beyond(*prev, p2);
    const double b1 = Before(*next, p1), b2 = Before(*next, p2);
    if (a2 > a1 && b2 > b1) {
      chosen = p1;
    } else if (a2 < a1 && b2 < b1) {
      chosen = p2;
    } else {
      result = 2;
    }
  }
  SetEnd(*prev, chosen);
  SetStart(*next, chosen);
  return result;
}

void COffsetEngine::TrimAdjacent(CSpan* a, CSpan* b) {
  if (a->m_nID != b->m_nID || IsSamePoint(a->m_ptEnd, b->m_ptStart)) return;
  C3dPoint p1, p2;
  const int n = CSpan::IntersectCarriers(a, b, p1, p2);
  const bool use1 = n >= 1 && a->IsPointOnSpan(p1) && b->IsPointOnSpan(p1);
  const bool use2 = n == 2 && a->IsPointOnSpan(p2) && b->IsPointOnSpan(p2);
  C3dPoint chosen;
  if (use1 && use2) {
    const double a1 = Along(*a, p1), a2 = Along(*a, p2);
    const double b1 = Along(*b, p1), b2 = Along(*b, p2);
    if (a2 > a1 && b2 < b1) {
      chosen = p2;
    } else if (a1 > a2 && b1 < b2) {
      chosen = p1;
    } else {
      return;
    }
  } else if (use1) {
    chosen = p1;
  } else if (use2) {
    chosen = p2;
  } else {
    return;
  }
  // A crossing within an arc's on-span slack before its start (or past
  // its end, for the later span) would turn it round its whole circle: the
  // two are left to the crossing search.
  if (TurnsRoundIfCut(*a, chosen, false) || TurnsRoundIfCut(*b, chosen, true)) return;
  SetEnd(*a, chosen);
  SetStart(*b, chosen);
}

// ------------------------------------------------------- crossings and tests

// The pieces of each trimmed span, as chains through one array: span i's
// first piece is pieces[i], each piece's follower is next[k] (-1 at the
// end of the chain) and last[i] is the chain's end. The pieces cut off
// grow the arrays by blocks, not by moving them to twice their size.
//
// The box tree holds each span's box as it was before its first cut:
// boxes[cut[i]] when span i has been cut (-1 while not), else its span's.
struct COffsetEngine::CrossingIndex {
  // An array that grows by blocks of 1024 items, never moved.
  template <class T>
  class CBlocks {
   public:
    T& operator[](size_t i) { return m_blocks[i >> kShift][i & kMask]; }
    const T& operator[](size_t i) const { return m_blocks[i >> kShift][i & kMask]; }
    size_t size() const { return m_size; }
    void push_back(const T& value) {
      if ((m_size & kMask) == 0) m_blocks.push_back(std::make_unique<T[]>(kMask + 1));
      (*this)[m_size++] = value;
    }

   private:
    static constexpr size_t kShift = 10;
    static constexpr size_t kMask = (size_t{1} << kShift) - 1;
    std::vector<std::unique_ptr<T[]>> m_blocks;
    size_t m_size = 0;
  };
  CBlocks<CLinkNode*> pieces;
  CBlocks<int> next;
  std::vector<int> last;
  std::vector<int> cut;
  std::vector<SpanBox> boxes;
  SpanBox BoxOf(int span) const {
    const int k = cut[static_cast<size_t>(span)];
    return k >= 0 ? boxes[static_cast<size_t>(k)] : BoxOfSpan(*pieces[static_cast<size_t>(span)]->pSpan);
  }
  // Before node, a piece of span, is cut.
  void KeepBox(int span, const CLinkNode* node) {
    int& k = cut[static_cast<size_t>(span)];
    if (k >= 0 || pieces[static_cast<size_t>(span)] != node) return;
    k = static_cast<int>(boxes.size());
    boxes.push_back(BoxOfSpan(*node->pSpan));
  }
  void Add(int span, CLinkNode* node) {
    const int k = static_cast<int>(pieces.size());
    pieces.push_back(node);
    next.push_back(-1);
    next[static_cast<size_t>(last[static_cast<size_t>(span)])] = k;
    last[static_cast<size_t>(span)] = k;
  }
};

void COffsetEngine::SplitAt(CLinkNode* node, int source, const C3dPoint* points, int count) {
  if (m_pCrossings && source >= 0) m_pCrossings->KeepBox(source, node);
  const CSpan whole = *node->pSpan;
  std::vector<CSpan> pieces;
  C3dPoint from = whole.m_ptStart;
  for (int i = 0; i <= count; ++i) {
    const C3dPoint to = i < count ? points[i] : whole.m_ptEnd;
    if (!IsSamePoint(from, to)) {
      CSpan piece = whole;
      piece.m_ptStart = from;
      if (!IsArcKind(piece)) piece.m_ptCentre = from;
      piece.m_ptEnd = to;
      piece.Recalculate();
      pieces.push_back(piece);
    }
    from = to;
  }
  if (pieces.empty()) {
    // Nothing but points: the node stays as a point until the search ends.
    node->pSpan->m_nType = CSpan::kPoint;
    node->pSpan->m_ptEnd = node->pSpan->m_ptStart;
    return;
  }
  *node->pSpan = pieces.front();
  CLinkNode* at = node;
  for (size_t i = 1; i < pieces.size(); ++i) {
    CLinkNode* made = CLinkList::InsertAfter(at, pieces[i]);
    if (!made) break;
    if (m_pCrossings && source >= 0) m_pCrossings->Add(source, made);
    at = made;
  }
}

void COffsetEngine::CrossPair(CLinkNode* a, int sourceA, CLinkNode* b, int sourceB) {
  const CSpan* sa = a->pSpan;
  const CSpan* sb = b->pSpan;
  C3dPoint p1, p2;
  const int n = CSpan::IntersectCarriers(sa, sb, p1, p2);
  if (n == 0 || (n == 1 && (IsArcKind(*sa) || IsArcKind(*sb)))) return;
  // The ends first: neighbours meet at their ends, and there the on-span
  // tests of arcs need not be made.
  const auto isCrossing = [&](const C3dPoint& p) {
    return !(IsAtSpanEnd(p, sa) && IsAtSpanEnd(p, sb)) && sa->IsPointOnSpan(p) && sb->IsPointOnSpan(p);
  };
  C3dPoint found[2];
  int count = 0;
  if (isCrossing(p1)) found[count++] = p1;
  if (n == 2 && isCrossing(p2)) found[count++] = p2;
  if (count == 0) return;
  // Each span is cut only where the crossing lies within it: the on-span
  // test lets a point pass a little beyond an end (the carriers of spans
  // that touch there, such as an involute arc's offset and its fillet's,
  // meet twice a fraction of a micrometre either side), and a cut there
  // would turn an arc's far piece round its whole circle.
  const auto cut = [&](CLinkNode* node, int source) {
    const CSpan& s = *node->pSpan;
    const double length = s.GetLength();
    C3dPoint inside[2];
    double along[2];
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      const double t = AlongInside(s, found[i]);
      if (!(t > 0.0 && t < length)) continue;
      inside[kept] = found[i];
      along[kept++] = t;
    }
    if (kept == 2 && along[1] < along[0]) std::swap(inside[0], inside[1]);
    if (kept > 0) SplitAt(node, source, inside, kept);
  };
  cut(a, sourceA);
  cut(b, sourceB);
}

void COffsetEngine::SplitCrossings() {
  const auto searched = [](const CSpan& s) { return s.m_nType != CSpan::kPoint && !IsKeptLine(s); };
  // Where an offset folds over itself far beyond the contour's curvature,
  // the cuts make pieces that cut each other again and the pairs to test
  // grow without end. The search gives up after a fixed number of pairs;
  // the run then yields nothing.
  const double count = static_cast<double>(m_lstTrimmed.GetCount());
  const double budget = m_bPlainSearch ? 4.0 * count * count + 1e6 : kPairsPerSpan * count + 1e6;
  long long pairsLeft = static_cast<long long>(std::min(budget, 1e15));
  m_bGaveUp = false;
  const auto spend = [&]() {
    if (--pairsLeft > 0) return true;
    m_bGaveUp = true;
    return false;
  };
  if (m_bPlainSearch) {
    for (CLinkNode* a = m_lstTrimmed.GetHead(); a; a = a->pNext) {
      CProgress::Step();
      if (!searched(*a->pSpan)) continue;
      for (CLinkNode* b = m_lstTrimmed.GetHead(); b && !m_bGaveUp; b = b->pNext) {
        if (b == a || b->pSpan->m_nType == CSpan::kPoint) continue;
        if (!spend()) break;
        CrossPair(a, -1, b, -1);
        if (a->pSpan->m_nType == CSpan::kPoint) break;
      }
      if (m_bGaveUp) break;
    }
  } else {
    CrossingIndex crossings;
    const int spans = m_lstTrimmed.GetCount();
    crossings.last.reserve(static_cast<size_t>(spans));
    crossings.cut.assign(static_cast<size_t>(spans), -1);
    for (CLinkNode* n = m_lstTrimmed.GetHead(); n; n = n->pNext) {
      crossings.last.push_back(static_cast<int>(crossings.pieces.size()));
      crossings.pieces.push_back(n);
      crossings.next.push_back(-1);
    }
    // A piece lies within its span's box, so the spans whose boxes meet a
    // piece's own are all that can cross it.
    const CSpanRuns index(CLooseItems(static_cast<size_t>(spans), [&](int span) { return crossings.BoxOf(span); }));
    m_pCrossings = &crossings;
    std::vector<int> near;
    // Every piece of every trimmed span in turn, pieces cut off on the way
    // included (they join their span's chain).
    for (int i = 0; i < spans && !m_bGaveUp; ++i) {
      CProgress::Step();
      for (int piece = i; piece >= 0 && !m_bGaveUp; piece = crossings.next[static_cast<size_t>(piece)]) {
        CLinkNode* a = crossings.pieces[static_cast<size_t>(piece)];
        if (!searched(*a->pSpan)) continue;
        near.clear();
        index.Query(BoxOfSpan(*a->pSpan), kCrossReach, near);
        std::sort(near.begin(), near.end());
        for (const int j : near) {
          for (int k = j; k >= 0 && a->pSpan->m_nType != CSpan::kPoint; k = crossings.next[static_cast<size_t>(k)]) {
            CLinkNode* b = crossings.pieces[static_cast<size_t>(k)];
            if (b == a || b->pSpan->m_nType == CSpan::kPoint) continue;
            if (!spend()) break;
            CrossPair(a, i, b, j);
          }
          if (a->pSpan->m_nType == CSpan::kPoint || m_bGaveUp) break;
        }
      }
    }
    m_pCrossings = nullptr;
  }
  // Spans that were cut into nothing but points.
  for (CLinkNode* n = m_lstTrimmed.GetHead(); n;) {
    CLinkNode* following = n->pNext;
    if (n->pSpan->m_nType == CSpan::kPoint) CLinkList::DeleteNode(n);
    n = following;
  }
}

int COffsetEngine::SplitAndVerify(double distance, CLinkList* source) {
  CProgress progress(m_lstTrimmed.GetCount(), "Verifying Offset Pass2");
  m_bGaveUp = false;
  if (distance != 0.0) SplitCrossings();
  if (m_bGaveUp) {
    m_lstTrimmed.RemoveAll();
    return 0;
  }

  {
    CProgress again(m_lstTrimmed.GetCount(), "Verifying Offset Pass2");
    if (m_bPlainSearch || distance == 0.0) {
      for (CLinkNode* n = m_lstTrimmed.GetHead(); n; n = n->pNext) {
        CProgress::Step();
        n->pSpan->m_nState = VerdictState(*n->pSpan, IsValidOffsetSpan(n->pSpan, source, distance));
      }
    } else {
      // Only the source spans whose boxes meet a piece's can cross it, and
      // only those whose boxes come within the clearance radius of a sample
      // point can come nearer: the box tree finds both, and the first that
      // fails ends the piece's test.
      std::optional<CSourceIndex> own;
      const CSourceIndex& near = m_pSource ? *m_pSource : own.emplace(*source);
      const std::vector<const CSpan*>& spans = near.spans;
      const CSpanRuns<CExactItems>& index = near.index;
      const double r = kClearanceFactor * std::fabs(distance);
      for (CLinkNode* n = m_lstTrimmed.GetHead(); n; n = n->pNext) {
        CProgress::Step();
        CSpan& piece = *n->pSpan;
        int keep = PieceVerdict(piece, distance);
        if (keep < 0) {
          // One walk of the tree serves the crossing test and the sample
          // points: the samples lie on the piece, so every span near one
          // of them lies within r of the piece's box. Near both ends and
          // at the middle: a piece whose ends keep the clearance may dip
          // nearer between them (a lens between the offsets of two root
          // fillets, 10 % of the distance too near the root).
          const SpanBox box = BoxOfSpan(piece);
          const double pieceReach = OnSpanReach(piece);
          CSample samples[3] = {CSample(piece.PointAt(1.0 - kSampleFraction), r),
                                CSample(piece.PointAt(kSampleFraction), r), CSample(piece.PointAt(0.5), r)};
          const double reach = std::max(r, kCrossReach) * (1.0 + 1e-9) + 1e-12;
          const bool clear = index.VisitIf([&](const SpanBox& b) { return BoxesWithin(box, b, reach); },
                                           [&](int j) {
                                             const CSpan& other = *spans[static_cast<size_t>(j)];
                                             const SpanBox& near = index.GetItems().Exact(static_cast<size_t>(j));
                                             if (BoxesWithin(box, near, kCrossReach) && !IsSurelyOff(box, pieceReach, other) &&
                                                 Crosses(piece, other)) {
                                               return false;
                                             }
                                             for (CSample& sample : samples) {
                                               if (BoxesWithin(sample.at, near, r) && !sample.IsClearOf(other)) return false;
                                             }
                                             return true;
                                           });
          keep = clear ? 1 : 0;
        }
        piece.m_nState = VerdictState(piece, keep);
      }
    }

    DropDoubledPieces();
    // The gaps the trimming leaves are rounding, up to a few micrometres
    // on fine contours. A wider one is not closed: at the tip of a slit
    // narrower than the wire's path the offsets of its two sides end
    // nearly twice the distance apart, and moving their ends together
    // would stretch a piece tested where it lay across the part, untested
    // (the wire would cut through it). The pieces at such a gap are left
    // loose, as tails.
    const double widest = std::max(kWidestClosedGap, kClosedGapShare * std::fabs(distance));
    const auto close = [&](CSpan* a, CSpan* b) {
      if (!(a->m_ptEnd.Distance(b->m_ptStart) > widest)) CloseGap(a, b);
    };
    for (CLinkNode* n = m_lstTrimmed.GetHead(); n; n = n->pNext) {
      if (n->pNext) {
        close(n->pSpan, n->pNext->pSpan);
      } else if (n != m_lstTrimmed.GetHead() && m_bClosed) {
        close(n->pSpan, m_lstTrimmed.GetHead()->pSpan);
      }
    }
    // Specks between two kept pieces are dropped; the gap they leave would
    // break the chain there. Where several crossings fall within a
    // fraction of a micrometre (where the offsets of an involute's arcs
    // meet), a run of specks leaves a gap longer than any one of them.
    CLinkNode* first = nullptr;
    CLinkNode* last = nullptr;
    int specks = 0;
    int leading = -1;
    for (CLinkNode* n = m_lstTrimmed.GetHead(); n; n = n->pNext) {
      if (n->pSpan->m_nState != 1) {
        specks = specks >= 0 && n->pSpan->m_nState == kSpeckState ? specks + 1 : -1;
        continue;
      }
      if (last) BridgeSpeck(last->pSpan, n->pSpan, specks);
      if (!first) {
        first = n;
        leading = specks;
      }
      last = n;
      specks = 0;
    }
    if (m_bClosed && first && last != first) {
      BridgeSpeck(last->pSpan, first->pSpan, specks >= 0 && leading >= 0 ? specks + leading : -1);
    }
  }

  DropTails(distance);

  // The kept pieces move on to the third list, the rest go.
  int kept = 0;
  for (CLinkNode* n = m_lstTrimmed.GetHead(); n;) {
    CLinkNode* following = n->pNext;
    if (n->pSpan->m_nState != 1) {
      CLinkList::DeleteNode(n);
    } else {
      ++kept;
    }
    n = following;
  }
  if (kept > 0) m_lstPieces.Append(m_lstTrimmed);
  return kept;
}

int COffsetEngine::IsValidOffsetSpan(const CSpan* span, const CLinkList* source, double distance) const {
  const int verdict = PieceVerdict(*span, distance);
  if (verdict >= 0) return verdict;
  for (const CLinkNode* n = source ? source->GetHead() : nullptr; n; n = n->pNext) {
    if (!IsClearOf(*span, *n->pSpan, distance)) return 0;
  }
  return 1;
}

int COffsetEngine::CheckClearance(const CSpan* piece, const CSpan* other, double distance, double t) {
  if (distance == 0.0) return 1;
  const double r = kClearanceFactor * std::fabs(distance);
  for (const double f : {1.0 - t, t, 0.5}) {
    const C3dPoint c = piece->PointAt(f);
    if (!IsClearAt(c, r, CSpan(quadrel::kArcCCW, r, c), *other)) return 0;
  }
  return 1;
}

// Where extended corners close a neck, its two sides leave kept pieces
// lying on each other, the same way round; the chain takes one of them, so
// the later one goes rather than being left as a chain of its own.
void COffsetEngine::DropDoubledPieces() {
  std::vector<CSpan*> kept;
  kept.reserve(static_cast<size_t>(m_lstTrimmed.GetCount()));
  for (CLinkNode* n = m_lstTrimmed.GetHead(); n; n = n->pNext) {
    if (n->pSpan->m_nState == 1) kept.push_back(n->pSpan);
  }
  std::vector<size_t> order(kept.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return kept[a]->m_ptStart.x < kept[b]->m_ptStart.x; });
  const auto same = [](const CSpan& a, const CSpan& b) {
    return a.m_nType == b.m_nType && IsSamePoint(a.m_ptStart, b.m_ptStart) && IsSamePoint(a.m_ptEnd, b.m_ptEnd) &&
           (!IsArcKind(a) || (a.m_nDir == b.m_nDir && IsSamePoint(a.m_ptCentre, b.m_ptCentre)));
  };
  for (size_t i = 0; i < order.size(); ++i) {
    CSpan& a = *kept[order[i]];
    for (size_t j = i + 1; j < order.size() && kept[order[j]]->m_ptStart.x - a.m_ptStart.x < kTol; ++j) {
      CSpan& b = *kept[order[j]];
      if (a.m_nState != 1 || b.m_nState != 1 || !same(a, b)) continue;
      (order[i] < order[j] ? b : a).m_nState = 0;
    }
  }
}

// Where the offset of a narrow gap or tooth crosses its mirror image, the
// pieces just past the crossing lie nearer the contour than the distance
// by less than the clearance test can tell: they stay as a spur from the
// crossing to a loose end, and a spur back to it from a loose start, and
// the chain would run out along one and jump to the other. A run of kept
// pieces with a loose end that leads back, within half the distance, to a
// point where another kept piece starts (or, from a loose start, on to
// where another ends) goes; so does a run loose at both ends and as short.
// Only in a closed contour: an open one's offset has its own loose ends.
void COffsetEngine::DropTails(double distance) {
  if (!m_bClosed || distance == 0.0) return;
  std::vector<CSpan*> kept;
  for (CLinkNode* n = m_lstTrimmed.GetHead(); n; n = n->pNext) {
    if (n->pSpan->m_nState == 1) kept.push_back(n->pSpan);
  }
  if (kept.size() < 2) return;
  // The pieces by the x of their starts and of their ends.
  std::vector<size_t> byStart(kept.size()), byEnd(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) byStart[i] = byEnd[i] = i;
  std::sort(byStart.begin(), byStart.end(), [&](size_t a, size_t b) { return kept[a]->m_ptStart.x < kept[b]->m_ptStart.x; });
  std::sort(byEnd.begin(), byEnd.end(), [&](size_t a, size_t b) { return kept[a]->m_ptEnd.x < kept[b]->m_ptEnd.x; });
  std::vector<char> inTail(kept.size(), 0);
  // The kept pieces outside the tail that start (atStart) or end within
  // reach of p: how many (0, 1 or 2 for more), and the first. Closing the
  // gaps across specks may have moved the ends that met at a crossing a
  // little apart; the reach stays below the chord limit, so a kept piece
  // never reaches from one of its ends to the other.
  constexpr double kReach = 0.5 * kChordLimit;
  const auto meeting = [&](const C3dPoint& p, bool atStart, size_t& found, double reach) {
    const std::vector<size_t>& order = atStart ? byStart : byEnd;
    const auto x = [&](size_t i) { return (atStart ? kept[i]->m_ptStart : kept[i]->m_ptEnd).x; };
    auto it = std::lower_bound(order.begin(), order.end(), p.x - reach, [&](size_t i, double v) { return x(i) < v; });
    int count = 0;
    for (; it != order.end() && x(*it) <= p.x + reach; ++it) {
      const CSpan& s = *kept[*it];
      if (s.m_nState != 1 || inTail[*it] || !IsNearer(atStart ? s.m_ptStart : s.m_ptEnd, p, reach)) continue;
      if (count++ == 0) found = *it;
      if (count == 2) break;
    }
    return count;
  };
  const double limit = 0.5 * std::fabs(distance);
  std::vector<size_t> tail;
  for (size_t i = 0; i < kept.size(); ++i) {
    for (const bool fromEnd : {true, false}) {
      if (kept[i]->m_nState != 1) break;
      size_t other = 0;
      // A loose end (no piece starts there), walked back; or a loose start
      // walked on.
      if (meeting(fromEnd ? kept[i]->m_ptEnd : kept[i]->m_ptStart, fromEnd, other, kTol) != 0) continue;
      tail.assign(1, i);
      inTail[i] = 1;
      double length = kept[i]->GetLength();
      bool drop = false;
      while (length < limit) {
        const CSpan& at = *kept[tail.back()];
        const C3dPoint& p = fromEnd ? at.m_ptStart : at.m_ptEnd;
        if (meeting(p, fromEnd, other, kReach) != 0) {
          drop = true;  // the fork the spur leaves
          break;
        }
        const int before = meeting(p, !fromEnd, other, kReach);
        if (before == 0) {
          drop = true;  // loose at both ends
          break;
        }
        if (before > 1) break;
        tail.push_back(other);
        inTail[other] = 1;
        length += kept[other]->GetLength();
      }
      for (const size_t k : tail) {
        inTail[k] = 0;
        if (drop) kept[k]->m_nState = 0;
      }
    }
  }
  // Where spurs went, the pieces left at the crossing may end and start a
  // bridging's reach apart, and pieces split at crossings a hair apart may
  // leave a chain's end as near the start that leads on: each loose end is
  // closed to the one loose start within the chord limit.
  for (size_t i = 0; i < kept.size(); ++i) {
    CSpan& a = *kept[i];
    size_t b = 0;
    if (a.m_nState != 1 || meeting(a.m_ptEnd, true, b, kTol) != 0 || meeting(a.m_ptEnd, true, b, kChordLimit) != 1) continue;
    size_t back = 0;
    if (meeting(kept[b]->m_ptStart, false, back, kTol) != 0) continue;
    CloseGap(&a, kept[b]);
  }
}

void COffsetEngine::BridgeSpeck(CSpan* a, CSpan* b, int specks) {
  if (a->m_nStop == kKeepStop || b->m_nStop == kKeepStop) return;
  if (a->m_ptEnd.Distance(b->m_ptStart) < kChordLimit * (1 + std::max(specks, 0))) CloseGap(a, b);
}

void COffsetEngine::CloseGap(CSpan* a, CSpan* b) {
  if (a->m_ptEnd.Distance(b->m_ptStart) <= kTol) return;
  // The middle of the gap, or where it would turn an arc shorter than half
  // the gap round its circle (a loop of the arc's radius in the wire's
  // path), the arc's own end, its neighbour moved across the whole gap;
  // the gap stays where each would turn the other round.
  const C3dPoint mid((a->m_ptEnd.x + b->m_ptStart.x) / 2.0, (a->m_ptEnd.y + b->m_ptStart.y) / 2.0, 0.0);
  for (const C3dPoint& p : {mid, b->m_ptStart, a->m_ptEnd}) {
    if (TurnsRoundIfMoved(*a, p, false) || TurnsRoundIfMoved(*b, p, true)) continue;
    SetEnd(*a, p);
    SetStart(*b, p);
    return;
  }
}

// ------------------------------------------------------------------ chaining

// The starts of the verified pieces in a grid of cells, for the nearest
// start: the answer is the one walking the list would give (the first
// start nearer than the point tolerance, else the nearest, the earlier of
// equals).
class COffsetEngine::CStartGrid {
 public:
  explicit CStartGrid(const CLinkList& list) : m_nodes(Nodes(list)) {
    const size_t n = m_nodes.size();
    m_alive.assign(n, 1);
    m_living = n;
    double x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
    for (const CLinkNode* node : m_nodes) {
      const C3dPoint& p = node->pSpan->m_ptStart;
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    m_x0 = x0;
    m_y0 = y0;
    const double side = std::max({x1 - x0, y1 - y0, kTol});
    const int per = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(n))));
    m_cell = side / per;
    m_columns = std::max(1, std::min(per, static_cast<int>((x1 - x0) / m_cell) + 1));
    m_rows = std::max(1, std::min(per, static_cast<int>((y1 - y0) / m_cell) + 1));
    // The starts again in cells a few point tolerances wide, sorted by
    // cell and in list order within one: the start within the tolerance,
    // the common case, is looked up there, not among the many starts a
    // coarse cell holds along a long contour.
    m_fine = std::max(4.0 * kTol, side / 1e9);
    m_near.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const C3dPoint& p = m_nodes[i]->pSpan->m_ptStart;
      m_near.push_back({FineKey(FineCell(p.x - m_x0), FineCell(p.y - m_y0)), static_cast<int>(i)});
    }
    std::sort(m_near.begin(), m_near.end());
  }

  // Takes node out when it is the head or the last one found.
  void Remove(const CLinkNode* node) {
    if (m_last < m_nodes.size() && m_nodes[m_last] == node && m_alive[m_last]) {
      m_alive[m_last] = 0;
      --m_living;
    }
  }

  CLinkNode* FindNearest(const C3dPoint& point) {
    // A start within the point tolerance: the earliest one.
    int best = -1;
    const long long c0 = FineCell(point.x - kTol - m_x0), c1 = FineCell(point.x + kTol - m_x0);
    const long long r0 = FineCell(point.y - kTol - m_y0), r1 = FineCell(point.y + kTol - m_y0);
    for (long long c = c0; c <= c1; ++c) {
      for (long long r = r0; r <= r1; ++r) {
        const unsigned long long key = FineKey(c, r);
        for (auto at = std::lower_bound(m_near.begin(), m_near.end(), std::make_pair(key, -1));
             at != m_near.end() && at->first == key; ++at) {
          const int item = at->second;
          if (best >= 0 && item >= best) break;
          if (m_alive[static_cast<size_t>(item)] &&
              IsSamePoint(m_nodes[static_cast<size_t>(item)]->pSpan->m_ptStart, point)) {
            best = item;
          }
        }
      }
    }
    if (best >= 0) return Found(best);
    if (m_living == 0) return nullptr;
    // Rings of cells round the point's cell until nothing outside can be
    // nearer. The cells are filled when first needed (a closed chain only
    // needs them where it ends), with the starts still living, in list
    // order within a cell.
    if (m_cellStart.empty()) {
      const size_t cells = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
      m_cellStart.assign(cells + 1, 0);
      for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_alive[i]) ++m_cellStart[CellOf(i) + 1];
      }
      for (size_t k = 0; k < cells; ++k) m_cellStart[k + 1] += m_cellStart[k];
      m_cellEnd.assign(m_cellStart.begin(), m_cellStart.end() - 1);
      m_cellItems.resize(static_cast<size_t>(m_cellStart.back()));
      for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_alive[i]) m_cellItems[static_cast<size_t>(m_cellEnd[CellOf(i)]++)] = static_cast<int>(i);
      }
    }
    const int c = Column(point.x), r = Row(point.y);
    double bestDistance = 0.0;
    for (int ring = 0;; ++ring) {
      const int c0 = c - ring, c1 = c + ring, r0 = r - ring, r1 = r + ring;
      const auto look = [&](int item) {
        const double d = m_nodes[static_cast<size_t>(item)]->pSpan->m_ptStart.Distance(point);
        if (best < 0 || d < bestDistance || (d == bestDistance && item < best)) {
          best = item;
          bestDistance = d;
        }
      };
      Visit(c0, c1, r0, r0, look);
      if (r1 != r0) Visit(c0, c1, r1, r1, look);
      if (r1 - r0 > 1) {
        Visit(c0, c0, r0 + 1, r1 - 1, look);
        if (c1 != c0) Visit(c1, c1, r0 + 1, r1 - 1, look);
      }
      const bool covered = c0 <= 0 && r0 <= 0 && c1 >= m_columns - 1 && r1 >= m_rows - 1;
      if (covered) break;
      if (best >= 0) {
        // Everything outside the rings lies at least this far away.
        const double left = point.x - (m_x0 + c0 * m_cell);
        const double right = m_x0 + (c1 + 1) * m_cell - point.x;
        const double below = point.y - (m_y0 + r0 * m_cell);
        const double above = m_y0 + (r1 + 1) * m_cell - point.y;
        const double bound = std::min({left, right, below, above});
        if (bestDistance < bound) break;
      }
    }
    return best >= 0 ? Found(best) : nullptr;
  }

 private:
  int Column(double x) const {
    const double k = std::floor((x - m_x0) / m_cell);
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(m_columns - 1)));
  }
  int Row(double y) const {
    const double k = std::floor((y - m_y0) / m_cell);
    return static_cast<int>(std::clamp(k, 0.0, static_cast<double>(m_rows - 1)));
  }
  size_t Cell(int c, int r) const { return static_cast<size_t>(r) * static_cast<size_t>(m_columns) + static_cast<size_t>(c); }
  size_t CellOf(size_t item) const {
    const C3dPoint& p = m_nodes[item]->pSpan->m_ptStart;
    return Cell(Column(p.x), Row(p.y));
  }

  // The living items of the cells in the columns and rows given (clipped to
  // the grid); dead ones leave their cells on the way.
  template <class Look>
  void Visit(int c0, int c1, int r0, int r1, const Look& look) {
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, m_columns - 1);
    r1 = std::min(r1, m_rows - 1);
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        const size_t cell = Cell(c, r);
        const int from = m_cellStart[cell];
        int keep = from;
        for (int k = from; k < m_cellEnd[cell]; ++k) {
          const int item = m_cellItems[static_cast<size_t>(k)];
          if (!m_alive[static_cast<size_t>(item)]) continue;
          m_cellItems[static_cast<size_t>(keep++)] = item;
          look(item);
        }
        m_cellEnd[cell] = keep;
      }
    }
  }

  // Fine cells: numbered from the grid's corner, clamped (a point far off
  // the starts only meets the border cells, which hold nothing within the
  // tolerance of it).
  long long FineCell(double offset) const {
    const double k = std::floor(offset / m_fine);
    return k == k ? static_cast<long long>(std::clamp(k, -1.0, 4e9)) : -1;
  }
  static unsigned long long FineKey(long long column, long long row) {
    return (static_cast<unsigned long long>(column + 1) << 32) | static_cast<unsigned long long>(row + 1);
  }

  CLinkNode* Found(int item) {
    m_last = static_cast<size_t>(item);
    return m_nodes[m_last];
  }

  std::vector<CLinkNode*> m_nodes;
  size_t m_last = 0;  // the head, then the last start found
  std::vector<char> m_alive;
  size_t m_living = 0;
  // Cell k holds m_cellItems[m_cellStart[k] ... m_cellEnd[k]).
  std::vector<int> m_cellStart, m_cellEnd, m_cellItems;
  std::vector<std::pair<unsigned long long, int>> m_near;  // fine cell key, item
  double m_fine = 1.0;
  double m_x0 = 0.0, m_y0 = 0.0, m_cell = 1.0;
  int m_columns = 1, m_rows = 1;
};

BOOL COffsetEngine::ChainPieces(CLinkList* result) {
  CStartGrid* grid = m_bPlainSearch ? nullptr : new CStartGrid(m_lstPieces);
  m_pStarts = grid;
  C3dPoint last(kFar, kFar, 0.0);
  // The pieces themselves move on to the result, nearest start first.
  for (CLinkNode* n = m_lstPieces.GetHead(); n;) {
    if (grid) grid->Remove(n);
    if (!result->MoveToTail(n)) break;
    last = n->pSpan->m_ptEnd;
    n = FindNearestStart(last);
  }
  m_pStarts = nullptr;
  delete grid;
  return result->GetHead() ? TRUE : FALSE;
}

CLinkNode* COffsetEngine::FindNearestStart(const C3dPoint& point) const {
  if (m_pStarts) return m_pStarts->FindNearest(point);
  CLinkNode* best = nullptr;
  double bestDistance = 0.0;
  for (CLinkNode* n = m_lstPieces.GetHead(); n; n = n->pNext) {
    const double d = n->pSpan->m_ptStart.Distance(point);
    if (!best || d < bestDistance) {
      best = n;
      bestDistance = d;
    }
    if (d < kTol) break;
  }
  return best;
}

BOOL COffsetEngine::IsSamePoint(const C3dPoint& p, const C3dPoint& q) {
  const int near = p.CompareDistance(q, kTol);
  if (near != 0) return near < 0 ? TRUE : FALSE;
  return p.Distance(q) < kTol ? TRUE : FALSE;
}

BOOL COffsetEngine::IsAtSpanEnd(const C3dPoint& point, const CSpan* span) {
  return IsSamePoint(point, span->m_ptStart) || IsSamePoint(point, span->m_ptEnd) ? TRUE : FALSE;
}

}  // namespace wedm
