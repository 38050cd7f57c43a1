// The kept pieces of one offset as chains: each piece is followed by the one
// that starts where it ends. Pieces cut at one crossing share the point
// exactly; where the raw offset's joins were left open by a little (offsets
// of neighbours whose curves meet off the spans, or ends within the join
// tolerance), the end and the start nearest to it are made one point, so
// that the passes close. Pieces kept within the selection's tolerance that
// run beside the offset's own and share its joins go first; chains of such
// pieces that stay open, meeting the offset's own nowhere, go last.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "OffsetSelect.h"
#include "offset/SpanIndex.h"

namespace offsetsel {

namespace {

struct Cell {
  int64_t x, y;
  bool operator<(const Cell& c) const { return x != c.x ? x < c.x : y < c.y; }
  bool operator==(const Cell& c) const { return x == c.x && y == c.y; }
};

constexpr double kShare = 0.25;
// The most pieces a way twice over may have (DropBranchesTwiceOver).
constexpr int kBranch = 64;
// An end still open is bridged to a start within this many reaches, across
// the bits left unkept between them (BridgeGapsOfBits).
constexpr int64_t kBridgeCells = 16;
// Depths inside the clearance that differ by no more than this are taken
// as one: the rounding of an offset point's distance from its curve.
constexpr double kSameDepth = 1e-9;
// Where the deeper of the pieces at a point going would cut a way out and
// back or a loop short, a piece goes only where it lies deeper by more
// than this (mm): beside the legs of a way out and back, than a leg; where
// as many pieces end at the point as start there, than the others.
constexpr double kMeasurablyDeeper = 1e-6;

// Ends farther apart than this along an axis make a chord whose share is
// above nothing.
constexpr double kFarApart = 1e-300;

bool IsFinite(const C3dPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Cell CellOf(const C3dPoint& p, double size) {
  return Cell{static_cast<int64_t>(std::floor(p.x / size)), static_cast<int64_t>(std::floor(p.y / size))};
}

// Where the circles of two arcs (or an arc's and a line) cross nearest to
// m, within reach of it.
std::optional<C3dPoint> CirclesCross(const CSpan& a, const CSpan& b, const C3dPoint& m, double reach) {
  C3dPoint p1, p2;
  if (CSpan::IntersectCrossing(a, b, p1, p2) != 2) return std::nullopt;
  const double d1 = Dist2(p1.x, p1.y, m.x, m.y), d2 = Dist2(p2.x, p2.y, m.x, m.y);
  if (!(std::min(d1, d2) <= reach * reach)) return std::nullopt;
  C3dPoint q = d1 <= d2 ? p1 : p2;
  q.z = m.z;
  return q;
}

// Where a's end and b's start, apart, cross as lines, or a line and an
// arc's circle, within the gap between them of its middle.
std::optional<C3dPoint> CurvesCross(const CSpan& a, const CSpan& b) {
  if (!a.IsLine() && !b.IsLine()) return std::nullopt;
  const double gap = std::sqrt(Dist2(a.m_ptEnd.x, a.m_ptEnd.y, b.m_ptStart.x, b.m_ptStart.y));
  if (!(gap > 0.0)) return std::nullopt;
  const C3dPoint m = CSpan::MidPointOf(a.m_ptEnd, b.m_ptStart);
  if (a.IsLine() && b.IsLine()) {
    // From the lines' ends: a crossing within the gap of two lines turned
    // by less than a billionth of a turn is not told apart from rounding.
    const double ux = a.m_ptEnd.x - a.m_ptStart.x, uy = a.m_ptEnd.y - a.m_ptStart.y;
    const double vx = b.m_ptEnd.x - b.m_ptStart.x, vy = b.m_ptEnd.y - b.m_ptStart.y;
    const double cross = ux * vy - uy * vx;
    if (!(std::fabs(cross) > 1e-9 * std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy)))) return std::nullopt;
    const double t = ((b.m_ptStart.x - a.m_ptStart.x) * vy - (b.m_ptStart.y - a.m_ptStart.y) * vx) / cross;
    const C3dPoint x(a.m_ptStart.x + t * ux, a.m_ptStart.y + t * uy, m.z);
    if (!(Dist2(x.x, x.y, m.x, m.y) <= gap * gap)) return std::nullopt;
    return x;
  }
  if (!a.IsArc() && !b.IsArc()) return std::nullopt;
  return CirclesCross(a, b, m, gap);
}

// The point two pieces meet at: with bCrossing, where their curves cross
// within the gap of the middle of the two (lines, or a line and an arc's
// circle), so that both keep their own; else an arc's own end where one
// of them is an arc and the other a line; where both are arcs, where their
// circles cross within the gap of the middle of the two, so that both keep
// their curves; else that middle (bOffCircle: an arc's end moves off its
// circle). A middle that lies on both circles already (within kOnCircle:
// ends a rounding apart, or each end moved along its circle) is kept.
// A line whose end moves across the gap instead turns by the gap over its
// length: a piece some tens of micrometres long closed across a gap of a
// micrometre turns by a degree, its points up to tenths of a micrometre
// off the offset.
C3dPoint MeetingPoint(const CSpan& before, const CSpan& after, bool& bOffCircle, bool bCrossing) {
  C3dPoint p;
  bOffCircle = false;
  const std::optional<C3dPoint> crossing = bCrossing ? CurvesCross(before, after) : std::nullopt;
  if (crossing) {
    p = *crossing;
  } else if (before.IsArc() && !after.IsArc()) {
    p = before.m_ptEnd;
  } else if (!before.IsArc() && after.IsArc()) {
    p = after.m_ptStart;
  } else {
    p = CSpan::MidPointOf(before.m_ptEnd, after.m_ptStart);
    if (before.IsArc() && after.IsArc() && !(OnCircle(before, p) && OnCircle(after, p))) {
      const double gap = std::sqrt(Dist2(before.m_ptEnd.x, before.m_ptEnd.y, after.m_ptStart.x, after.m_ptStart.y));
      const std::optional<C3dPoint> q = CirclesCross(before, after, p, gap);
      if (q) p = *q;
      bOffCircle = !q;
    }
  }
  p.z = 0.5 * (before.m_ptEnd.z + after.m_ptStart.z);
  return p;
}

// The directions of an arc's ends from its centre, as its sweep reads
// them, taken when first asked: the questions about one join ask them of
// the same spans more than once.
class CArcEnds {
 public:
  explicit CArcEnds(const CSpan& s) : m_s(s) {}
  const CSpan& Span() const { return m_s; }
  double Start() const { return Angle(m_start, m_s.m_ptStart); }
  double End() const { return Angle(m_end, m_s.m_ptEnd); }

 private:
  double Angle(std::optional<double>& at, const C3dPoint& p) const {
    if (!at) at = m_s.m_ptCentre.Absang(p);
    return *at;
  }
  const CSpan& m_s;
  mutable std::optional<double> m_start, m_end;
};

// Whether moving the end (bEnd) or the start of s to p turns it round: a
// line's way reversed, or an arc's sweep carried across its other end (a
// tiny arc would become nearly a whole circle).
bool TurnsRound(const CArcEnds& ends, const C3dPoint& p, bool bEnd) {
  const CSpan& s = ends.Span();
  if (!s.IsLine() && !s.IsArc()) return false;
  // Left where it is, it stays as it is.
  if (p == (bEnd ? s.m_ptEnd : s.m_ptStart)) return false;
  if (s.IsArc()) {
    // The sweep is carried across the other end only where the way from
    // the end to p crosses the ray from the centre through the other end,
    // within the way's length of both that end and the other (its radius
    // differing by no more than the ends' radii do, and the way one step
    // and more inside it): where the ends lie farther apart than that, it
    // cannot.
    const C3dPoint& moving = bEnd ? s.m_ptEnd : s.m_ptStart;
    const C3dPoint& other = bEnd ? s.m_ptStart : s.m_ptEnd;
    const auto apart = [](const C3dPoint& a, const C3dPoint& b) { return std::sqrt(Dist2(a.x, a.y, b.x, b.y)); };
    const double step = apart(moving, p);
    const double rm = apart(s.m_ptCentre, moving), ro = apart(s.m_ptCentre, other);
    const double slack = 1e-12 * (1.0 + rm + ro);
    if (step < 0.5 * rm && apart(moving, other) > 2.0 * step + std::fabs(rm - ro) + slack) return false;
    // The sweep is read from the ends about the centre, not from the
    // stored directions.
    const double to = s.m_ptCentre.Absang(p);
    const double moved = bEnd ? CSpan::SweepFrom(ends.Start(), to, s.m_nDir) : CSpan::SweepFrom(to, ends.End(), s.m_nDir);
    return std::fabs(moved - CSpan::SweepFrom(ends.Start(), ends.End(), s.m_nDir)) > quadrel::kPi;
  }
  const C3dPoint& start = bEnd ? s.m_ptStart : p;
  const C3dPoint& end = bEnd ? p : s.m_ptEnd;
  const double ux = s.m_ptEnd.x - s.m_ptStart.x, uy = s.m_ptEnd.y - s.m_ptStart.y;
  return ux * (end.x - start.x) + uy * (end.y - start.y) < 0.0;
}

bool TurnsRound(const CSpan& s, const C3dPoint& p, bool bEnd) { return TurnsRound(CArcEnds(s), p, bEnd); }

}  // namespace

bool MeetTurningNeither(const CSpan& before, const CSpan& after, C3dPoint& p, bool* pOffCircle, bool bCrossing) {
  const CArcEnds beforeEnds(before), afterEnds(after);
  const auto turns = [&](const C3dPoint& q) { return TurnsRound(beforeEnds, q, true) || TurnsRound(afterEnds, q, false); };
  bool bOffCircle = false;
  p = MeetingPoint(before, after, bOffCircle, bCrossing);
  if (pOffCircle) *pOffCircle = bOffCircle;
  if (!turns(p)) return true;
  for (const C3dPoint& q : {before.m_ptEnd, after.m_ptStart}) {
    if (!turns(q)) {
      p = q;
      if (pOffCircle) *pOffCircle = before.IsArc() || after.IsArc();
      return true;
    }
  }
  return false;
}

namespace {

// Whether p lies on the line through from and to, beyond from as seen
// from to (within CSpan::kTol of the line).
bool OnLineBeyond(const C3dPoint& from, const C3dPoint& to, const C3dPoint& p) {
  const double length = from.Distance(to);
  if (!(length > 0.0)) return false;
  const double ux = (from.x - to.x) / length, uy = (from.y - to.y) / length;
  const double dx = p.x - from.x, dy = p.y - from.y;
  return dx * ux + dy * uy > 0.0 && std::fabs(dy * ux - dx * uy) <= CSpan::kTol;
}

// A piece's ends, read once from its span.
struct Ends {
  double sx, sy, ex, ey;
};

// Points are looked up in cells this many times as wide as the length
// tolerance (beyond kFarthestCell cells from the origin, 10^11 mm, all
// are one): a point near no side of its cell is looked for in it alone.
constexpr double kPointCell = 16.0 * CSpan::kTol;
constexpr double kFarthestCell = 1e15;

// Calls seen(i, q) for each point q before point i (by number) that lies
// within the length tolerance of it (where offsets cross, the cuts on the
// two may lie a hair apart), point i given by at(i) as a pair; seen
// returning false ends the search, and so false is returned.
template <class At, class Seen>
bool ForEachSamePoint(size_t count, const At& at, const Seen& seen) {
  size_t size = 16;
  while (size < 2 * count) size <<= 1;
  // The points by cells (kPointCell): a cell's last point in the table,
  // the others chained behind it.
  std::vector<int> table(size, -1), behind(count, -1);
  const auto cellOf = [](double v, double& rest) {
    const double scaled = std::clamp(v / kPointCell, -kFarthestCell, kFarthestCell);
    // Its floor: within the clamp, whole numbers are exact both as doubles
    // and as integers.
    const int64_t towardZero = static_cast<int64_t>(scaled);
    const int64_t c = static_cast<double>(towardZero) > scaled ? towardZero - 1 : towardZero;
    rest = scaled - static_cast<double>(c);
    return c;
  };
  // A point's cell is worked out again where it is met in the table.
  const auto isIn = [&](size_t q, int64_t cx, int64_t cy) {
    const auto [x, y] = at(q);
    double rest = 0.0;
    return cellOf(x, rest) == cx && cellOf(y, rest) == cy;
  };
  const auto slotOf = [&](int64_t cx, int64_t cy) {
    uint64_t h = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(cy) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    size_t slot = h & (size - 1);
    while (table[slot] >= 0 && !isIn(static_cast<size_t>(table[slot]), cx, cy)) slot = (slot + 1) & (size - 1);
    return slot;
  };
  const double tol2 = CSpan::kTol * CSpan::kTol;
  // How near a side of its cell, as a share of the cell, a point is
  // looked for in the cell beyond too.
  const double side = CSpan::kTol / kPointCell;
  for (size_t i = 0; i < count; ++i) {
    const auto [px, py] = at(i);
    double rx = 0.0, ry = 0.0;
    const int64_t cx = cellOf(px, rx), cy = cellOf(py, ry);
    const int64_t nx = rx < side ? cx - 1 : rx > 1.0 - side ? cx + 1 : cx;
    const int64_t ny = ry < side ? cy - 1 : ry > 1.0 - side ? cy + 1 : cy;
    const size_t own = slotOf(cx, cy);
    const auto lookIn = [&](int head) {
      for (int q = head; q >= 0; q = behind[static_cast<size_t>(q)]) {
        const auto [qx, qy] = at(static_cast<size_t>(q));
        const double ex = qx - px, ey = qy - py;
        if (ex * ex + ey * ey <= tol2 && !seen(i, static_cast<size_t>(q))) return false;
      }
      return true;
    };
    if (!lookIn(table[own])) return false;
    if (nx != cx && !lookIn(table[slotOf(nx, cy)])) return false;
    if (ny != cy && !lookIn(table[slotOf(cx, ny)])) return false;
    if (nx != cx && ny != cy && !lookIn(table[slotOf(nx, ny)])) return false;
    behind[i] = table[own];
    table[own] = static_cast<int>(i);
  }
  return true;
}

// For each piece, the first one (by number) that starts, or ends (bEnds),
// at the same point (ForEachSamePoint): itself where none before it does.
std::vector<int> FirstAtSamePoint(const std::vector<Ends>& ends, bool bEnds) {
  std::vector<int> first(ends.size());
  for (size_t i = 0; i < ends.size(); ++i) first[i] = static_cast<int>(i);
  ForEachSamePoint(
      ends.size(),
      [&](size_t i) {
        const Ends& e = ends[i];
        return bEnds ? std::pair{e.ex, e.ey} : std::pair{e.sx, e.sy};
      },
      [&](size_t i, size_t q) {
        first[i] = std::min(first[i], first[q]);
        return true;
      });
  return first;
}

// Whether the pieces' ends are their starts again, bit for bit, as where
// they run in exact chains: each piece ending where the next one in list
// order starts (the last where the first does), but for a few whose ends
// are, in some order, the starts that follow them. Then the ends are the
// same points as the starts and share a point where the starts do.
bool EndsAreTheStarts(const std::vector<Ends>& ends) {
  // Beyond this many ends that miss the next start the answer is left to
  // the search itself.
  constexpr size_t kMostLoose = 64;
  std::vector<std::pair<double, double>> loose, after;
  const size_t count = ends.size();
  for (size_t i = 0; i < count; ++i) {
    const Ends& next = ends[i + 1 < count ? i + 1 : 0];
    if (ends[i].ex == next.sx && ends[i].ey == next.sy) continue;
    if (loose.size() == kMostLoose) return false;
    loose.emplace_back(ends[i].ex, ends[i].ey);
    after.emplace_back(next.sx, next.sy);
  }
  std::sort(loose.begin(), loose.end());
  std::sort(after.begin(), after.end());
  return loose == after;
}

// The joins of one offset's kept pieces closed in stages (CloseJoins runs
// them in order): the pieces' ends read once; of pieces that start, or
// end, at one point those lying deeper inside the clearance dropped; each
// end linked to its nearest start; pieces leading nowhere beside a twin
// given up for it; open chains lying wholly inside the clearance set
// beside; ends left open linked across pieces too short to keep; open
// chains running along the pass dropped; chains whose ends overlap
// joined, or where one's last piece runs through another's start, or its
// end through another's first piece; chains closed across a way beside at
// either end, or through their start; open chains along the passes so
// closed dropped; ends still open bridged by a line across a gap of bits
// too short to keep; open chains along the passes so bridged dropped; open
// chains shorter than a join's reach dropped; open chains lying inside the
// clearance but for bits shorter than the reach dropped; the list put in
// chain order, with a line between two pieces linked that could not meet
// on their ways.
class CJoinCloser {
 public:
  CJoinCloser(const COffsetEngine& e, const std::function<double(const CSpan&)>& depth,
              const std::function<double(const C3dPoint&, double)>& beyond)
      : m_reach(e.m_dPointCoincident), m_deepest(KeptDepth(e)), m_depth(depth), m_beyond(beyond) {}

  int Close(CLinkNode* first, size_t pieces) {
    if (!(m_reach > 0.0) || ClosedInListOrder(first, pieces)) return 0;
    ReadEnds(first);
    if (m_all.empty()) return 0;
    DropDeeperAtSharedPoints();
    LinkEnds();
    // Every end linked: each stage below begins at a chain's open end, and
    // there is none. Where each piece leads on to the next in the list, or
    // back to its run's first, the chains run in list order already.
    if (std::all_of(m_next.begin(), m_next.end(), [](int to) { return to >= 0; })) {
      return m_bInListOrder && !m_bLines && m_count == static_cast<int>(m_all.size()) ? 0 : PutInChainOrder();
    }
    GiveWayToTwins();
    DropBranchesTwiceOver();
    LeaveBranchesBeside();
    SetWaysBeside();
    LinkAcrossShortPieces();
    DropWaysAlongThePass();
    JoinOverlappingChains();
    CloseAcrossSpurs();
    DropWaysAlongThePass();
    BridgeGapsOfBits();
    DropWaysAlongThePass();
    DropSpecks();
    DropLoneWaysInside();
    return PutInChainOrder();
  }

 private:
  struct Start {
    Cell cell;
    int piece;
  };
  struct Link {
    double gap;
    int from, to;
  };

  // Whether the pieces run in closed chains in list order, as most passes
  // come: each ends where the next one starts, or the last of a run where
  // the run's first does, exactly, and no two start within the length
  // tolerance of each other (so none ends where it starts: it would start
  // where the next one does). The stages below would then drop, link and
  // move nothing, and leave the list as it is: it is told from the spans
  // as they are, with a copy of their starts only (read while the spans
  // are at hand: a long pass's spans are gone from the cache by the time
  // the table asks for them).
  static bool ClosedInListOrder(const CLinkNode* first, size_t pieces) {
    // Room for every piece at once. Where the pieces do not run on, the
    // copies are given back before the stages below read the ends, which
    // take more room than they do.
    std::vector<std::pair<double, double>> starts;
    starts.reserve(pieces);
    const CSpan* head = first ? first->pSpan : nullptr;
    for (const CLinkNode* n = first; n; n = n->pNext) {
      FetchNext(n);
      const CSpan& s = *n->pSpan;
      if (!IsFinite(s.m_ptStart) || !IsFinite(s.m_ptEnd)) return false;
      starts.emplace_back(s.m_ptStart.x, s.m_ptStart.y);
      const CSpan* next = n->pNext ? n->pNext->pSpan : nullptr;
      if (next && s.m_ptEnd.x == next->m_ptStart.x && s.m_ptEnd.y == next->m_ptStart.y) continue;
      if (head == &s || s.m_ptEnd.x != head->m_ptStart.x || s.m_ptEnd.y != head->m_ptStart.y) return false;
      head = next;
    }
    return ForEachSamePoint(
        starts.size(), [&](size_t i) { return starts[i]; }, [](size_t, size_t) { return false; });
  }

  // The pieces' spans lie apart in memory: their ends are read once, in
  // list order, and the searches below use the copies.
  void ReadEnds(CLinkNode* first) {
    size_t listed = 0;
    for (const CLinkNode* n = first; n; n = n->pNext) ++listed;
    m_all.reserve(listed);
    m_ends.reserve(listed);
    for (CLinkNode* n = first; n; n = n->pNext) {
      FetchNext(n);
      m_last = n;
      const CSpan& s = *n->pSpan;
      if (IsFinite(s.m_ptStart) && IsFinite(s.m_ptEnd)) {
        m_all.push_back(n);
        // In place, each value read from the span (a copy made first would be
        // written and read back in pieces of another size).
        m_ends.emplace_back(s.m_ptStart.x, s.m_ptStart.y, s.m_ptEnd.x, s.m_ptEnd.y);
      }
    }
  }

  double DepthOf(size_t i) {
    if (m_deep[i] < 0.0) m_deep[i] = std::max(0.0, m_depth(*m_all[i]->pSpan));
    return m_deep[i];
  }

  // The depth a piece sharing its start (side 0) or end (side 1) is
  // measured by there. A piece within the point tolerance is a point of
  // the way it leads on to, or comes from: where that is the one piece
  // starting where it ends (ending where it starts), next to it in the
  // list and meeting it exactly, the deeper of the two (where a touch and
  // a crossing cut a way a hair apart, the bit between is set aside, and
  // the way in begins with a bit as shallow as the pass's own piece).
  double MeasuredAt(size_t i, int side, const std::vector<int> (&firstAt)[2], const std::vector<int> (&sharing)[2]) {
    const double own = DepthOf(i);
    const Ends& e = m_ends[i];
    const double dx = e.ex - e.sx, dy = e.ey - e.sy;
    if (!(dx * dx + dy * dy < m_reach * m_reach)) return own;
    const auto alone = [&](int at, size_t k) { return sharing[at].empty() || sharing[at][firstAt[at][k]] <= 1; };
    if (side == 0 && i + 1 < m_ends.size() && Joined(i, i + 1) && alone(0, i + 1)) return std::max(own, DepthOf(i + 1));
    if (side == 1 && i > 0 && Joined(i - 1, i) && alone(1, i - 1)) return std::max(own, DepthOf(i - 1));
    return own;
  }

  // Where offsets cross at a very flat angle, the parts of each beyond the
  // crossings lie inside the others' clearance by less than the
  // selection's tolerance and are kept too: ways beside the offset's own
  // that leave it and come back at its joins, each the deeper inside the
  // farther it strays. Where pieces start, or end, at one point, those
  // whose middle lies deeper inside than another's go (at a loop's point,
  // KeepLoopsWhole, deeper by more than a nanometre).
  void DropDeeperAtSharedPoints() {
    const size_t total = m_all.size();
    std::vector<char> gone(total, 0);
    m_startShared.assign(total, 0);
    // For starts, then ends: the first piece at the same point, and how
    // many pieces share it (empty where none do).
    std::vector<int> firstAt[2], sharing[2];
    bool bStartsShared = false;
    for (const bool bEnds : {false, true}) {
      if (bEnds && !bStartsShared && EndsAreTheStarts(m_ends)) continue;
      std::vector<int> first = FirstAtSamePoint(m_ends, bEnds);
      bool bShared = false;
      for (size_t i = 0; i < total && !bShared; ++i) bShared = first[i] != static_cast<int>(i);
      if (!bEnds) bStartsShared = bShared;
      if (!bShared) continue;
      m_deep.resize(total, -1.0);
      std::vector<int>& count = sharing[bEnds];
      count.assign(total, 0);
      for (size_t i = 0; i < total; ++i) ++count[first[i]];
      if (!bEnds) {
        for (size_t i = 0; i < total; ++i) m_startShared[i] = count[first[i]] > 1;
      }
      firstAt[bEnds] = std::move(first);
    }
    // The legs of a way out and back go together (OutAndBack, below). The
    // other pieces at their points are measured against one another: a
    // piece of the pass does not go for lying a nanometre deeper inside
    // than a leg. One deeper than a leg by more than kMeasurablyDeeper
    // goes: there the legs are a sliver of a hole beyond a slot's end,
    // and the pieces beside them the ways into the slot and back, deeper
    // by the sagitta of the hole's arcs.
    std::vector<Legs> legs;
    std::vector<char> isLeg;
    if (!sharing[0].empty() && !sharing[1].empty()) legs = OutAndBack(firstAt, sharing);
    if (!legs.empty()) {
      isLeg.assign(total, 0);
      for (const Legs& l : legs) isLeg[l.out] = isLeg[l.back] = 1;
    }
    // Each piece's depth above the shallowest at its start's point (side
    // 0) and at its end's.
    std::vector<double> above[2];
    std::vector<double> least, others, legsLeast;
    for (const int side : {0, 1}) {
      if (sharing[side].empty()) continue;
      const std::vector<int>& first = firstAt[side];
      const std::vector<int>& count = sharing[side];
      least.assign(total, HUGE_VAL);
      if (!isLeg.empty()) {
        others.assign(total, HUGE_VAL);
        legsLeast.assign(total, HUGE_VAL);
      }
      // Each piece's depth first, then its depth above the floor.
      std::vector<double>& depth = above[side];
      depth.assign(total, 0.0);
      for (size_t i = 0; i < total; ++i) {
        if (count[first[i]] <= 1) continue;
        depth[i] = MeasuredAt(i, side, firstAt, sharing);
        least[first[i]] = std::min(least[first[i]], depth[i]);
        if (isLeg.empty()) continue;
        double& low = isLeg[i] ? legsLeast[first[i]] : others[first[i]];
        low = std::min(low, depth[i]);
      }
      for (size_t i = 0; i < total; ++i) {
        if (count[first[i]] <= 1) continue;
        const double floor = !isLeg.empty() && others[first[i]] < HUGE_VAL ? others[first[i]] : least[first[i]];
        if (!isLeg.empty() && !isLeg[i] && depth[i] > legsLeast[first[i]] + kMeasurablyDeeper) gone[i] = 1;
        depth[i] -= floor;
      }
    }
    std::vector<char> deeper[2];
    for (const int side : {0, 1}) {
      if (above[side].empty()) continue;
      deeper[side].assign(total, 0);
      for (size_t i = 0; i < total; ++i) deeper[side][i] = above[side][i] > kSameDepth;
    }
    if (!sharing[0].empty() && !sharing[1].empty()) KeepLoopsWhole(firstAt, sharing, isLeg, above, deeper);
    KeepRunsBackWhole(firstAt, sharing, isLeg, above, deeper);
    for (const int side : {0, 1}) {
      if (deeper[side].empty()) continue;
      for (size_t i = 0; i < total; ++i) gone[i] |= deeper[side][i];
    }
    for (const Legs& l : legs) {
      if (!gone[l.out] && !gone[l.back]) continue;
      gone[l.out] = gone[l.back] = 1;
      for (size_t k = l.first; k <= l.last; ++k) gone[k] = 1;
    }
    m_from.reserve(total);
    for (size_t i = 0; i < total; ++i) {
      if (gone[i]) {
        m_dropped.push_back(m_all[i]->pSpan);
      } else {
        m_from.push_back(static_cast<int>(i));
      }
    }
    m_count = static_cast<int>(m_from.size());
    m_next.assign(static_cast<size_t>(m_count), -1);
    m_prev.assign(static_cast<size_t>(m_count), -1);
    m_placed.assign(static_cast<size_t>(m_count), 0);
    m_lineAfter.assign(static_cast<size_t>(m_count), 0);
  }

  // Where as many pieces start at a point as end there, and none of them
  // is a leg of a way out and back, each that ends there may lead on to
  // one that starts there: a loop from the point back to it, such as a
  // slot the tool just enters, whose ways in and back lie micrometres
  // apart, with the pass's ends beside them where an end touching the way
  // back cut it, or an island's offset touching the side's. Where the
  // deeper would go at one end of the loop but not at the other, its rest
  // would lead nowhere: at such a point a piece goes only where it lies
  // deeper than the shallowest by more than the selection's margin
  // (deeper, by side, as the pieces' depths above the shallowest at their
  // points make it). A piece is measured along its whole length: a round
  // island in a corner, its offset touching one side's and passing the
  // other's 3 nm inside, had its offset's piece ending at the touch go as
  // deeper than the side's, and the rest of it left open.
  void KeepLoopsWhole(const std::vector<int> (&firstAt)[2], const std::vector<int> (&sharing)[2],
                      const std::vector<char>& isLeg, const std::vector<double> (&above)[2],
                      std::vector<char> (&deeper)[2]) const {
    const size_t total = m_all.size();
    // The first pieces of the groups of starts, then of ends, with no leg.
    std::vector<int> firsts;
    size_t starts = 0;
    for (const int side : {0, 1}) {
      std::vector<char> withLeg;
      if (!isLeg.empty()) {
        withLeg.assign(total, 0);
        for (size_t i = 0; i < total; ++i) withLeg[firstAt[side][i]] |= isLeg[i];
      }
      for (size_t i = 0; i < total; ++i) {
        if (firstAt[side][i] == static_cast<int>(i) && sharing[side][i] > 1 && (withLeg.empty() || !withLeg[i])) {
          firsts.push_back(static_cast<int>(i));
        }
      }
      if (side == 0) starts = firsts.size();
    }
    const auto point = [&](size_t k) {
      const Ends& e = m_ends[firsts[k]];
      return k < starts ? std::pair{e.sx, e.sy} : std::pair{e.ex, e.ey};
    };
    // Each loop's groups, by their first pieces: loopOf[side][first].
    std::vector<int> loopOf[2];
    int loops = 0;
    ForEachSamePoint(firsts.size(), point, [&](size_t k, size_t q) {
      if (k < starts || q >= starts) return true;
      const int ends = firsts[k], from = firsts[q];
      if (sharing[1][ends] != sharing[0][from]) return true;
      for (const int side : {0, 1}) {
        if (loopOf[side].empty()) loopOf[side].assign(total, -1);
      }
      if (loopOf[0][from] >= 0 || loopOf[1][ends] >= 0) return true;
      loopOf[0][from] = loopOf[1][ends] = loops++;
      return true;
    });
    if (loops == 0) return;
    std::vector<int> going[2] = {std::vector<int>(loops, 0), std::vector<int>(loops, 0)};
    for (const int side : {0, 1}) {
      for (size_t i = 0; i < total; ++i) {
        const int loop = loopOf[side][firstAt[side][i]];
        if (loop >= 0 && deeper[side][i]) ++going[side][loop];
      }
    }
    for (const int side : {0, 1}) {
      for (size_t i = 0; i < total; ++i) {
        const int loop = loopOf[side][firstAt[side][i]];
        if (loop >= 0 && going[0][loop] != going[1][loop]) deeper[side][i] = above[side][i] > m_deepest;
      }
    }
  }

  // A loop from a point back to it may be a run of pieces, each starting
  // where the one before ends: the way into a slot and back, with the
  // slot a hair narrower than twice the distance at its mouth and wider
  // beyond (a polygon library leaves it as a hole). KeepLoopsWhole weighs
  // a point by how many pieces start and end there; a run that comes back
  // is looked at on its own. Where its last piece would go at the point,
  // as deeper by a fraction of a nanometre than the pass's piece ending
  // there, and its first would stay, the rest would lead nowhere: it goes
  // only where it lies deeper by more than kMeasurablyDeeper. So where
  // one piece starts where two end (a bit between a crossing and a touch
  // was set aside, and the pass goes on a few tenths of a micrometre
  // off), and where as many start as end but the pass's own bit went
  // there too. The same for a run's first piece at its start. The run is
  // followed through the pieces near in list order (another loop's pieces
  // may come between), only where no other piece starts or ends where
  // its pieces meet (a way beside the pass leaves it where two start, and
  // the pass round to the point is no loop), and through no leg of a way
  // out and back (the legs go together, OutAndBack).
  void KeepRunsBackWhole(const std::vector<int> (&firstAt)[2], const std::vector<int> (&sharing)[2],
                         const std::vector<char>& isLeg, const std::vector<double> (&above)[2],
                         std::vector<char> (&deeper)[2]) const {
    const size_t total = m_all.size();
    const auto going = [&](size_t k) {
      return (!deeper[0].empty() && deeper[0][k]) || (!deeper[1].empty() && deeper[1][k]);
    };
    const auto shared = [&](int side, size_t k) { return !sharing[side].empty() && sharing[side][firstAt[side][k]] > 1; };
    const auto leg = [&](size_t k) { return !isLeg.empty() && isLeg[k]; };
    const double tol2 = CSpan::kTol * CSpan::kTol;
    const auto same = [&](double ax, double ay, double bx, double by) {
      return (ax - bx) * (ax - bx) + (ay - by) * (ay - by) <= tol2;
    };
    const size_t window = static_cast<size_t>(kBranch);
    for (const int side : {0, 1}) {
      if (deeper[side].empty()) continue;
      for (size_t i = 0; i < total; ++i) {
        if (!deeper[side][i] || above[side][i] > kMeasurablyDeeper) continue;
        if ((!deeper[1 - side].empty() && deeper[1 - side][i]) || shared(1 - side, i) || leg(i)) continue;
        const Ends& e = m_ends[i];
        const double px = side == 1 ? e.ex : e.sx, py = side == 1 ? e.ey : e.sy;
        // Back from the run's last piece (on from its first), each step to
        // the piece among those near in list order whose end lies nearest
        // the start of the one reached (its start, the end), within the
        // reach: the ways in and back may part a little at the slot's far
        // end.
        size_t at = i;
        for (size_t step = 0; step < window; ++step) {
          const double qx = side == 1 ? m_ends[at].sx : m_ends[at].ex, qy = side == 1 ? m_ends[at].sy : m_ends[at].ey;
          size_t found = total;
          double nearest = m_reach * m_reach;
          for (size_t back = 1; back <= window; ++back) {
            if (side == 1 ? back > at : at + back >= total) break;
            const size_t k = side == 1 ? at - back : at + back;
            const Ends& f = m_ends[k];
            const double fx = side == 1 ? f.ex : f.sx, fy = side == 1 ? f.ey : f.sy;
            const double gap = (fx - qx) * (fx - qx) + (fy - qy) * (fy - qy);
            if (gap < nearest) {
              nearest = gap;
              found = k;
            }
            if (gap <= tol2) break;
          }
          if (found == total || found == i || going(found) || shared(side, found) || leg(found)) break;
          at = found;
          const Ends& f = m_ends[at];
          if (side == 1 ? same(f.sx, f.sy, px, py) : same(f.ex, f.ey, px, py)) {
            deeper[side][i] = 0;
            break;
          }
          if (shared(1 - side, at)) break;
        }
      }
    }
  }

  // Where the offsets of two sides facing each other across a slot about
  // as wide as the tool lie on one another, the offset runs into the slot
  // and back along one way: a piece that starts where others do, and one
  // that ends where others do, each ending where the other starts. Each
  // leg is measured on its own, against the pieces at its own point:
  // where the slot is narrower than the tool by about kSameDepth, one may
  // go as the deeper there and the other stay, leading nowhere. Where one
  // way is a run of pieces (RunInTo, RunOutFrom), the run goes with them.
  // Returns the legs so paired, out and back: they go together.
  struct Legs {
    size_t out, back;
    size_t first, last;  // the pieces from first to last go with them
  };
  std::vector<Legs> OutAndBack(const std::vector<int> (&firstAt)[2], const std::vector<int> (&sharing)[2]) const {
    // The starts of pieces sharing theirs, then the ends of pieces sharing
    // theirs (a piece may be in both).
    std::vector<int> at;
    size_t starts = 0;
    for (const int side : {0, 1}) {
      for (size_t i = 0; i < m_all.size(); ++i) {
        if (sharing[side][firstAt[side][i]] > 1) at.push_back(static_cast<int>(i));
      }
      if (side == 0) starts = at.size();
    }
    const auto point = [&](size_t k) {
      const Ends& e = m_ends[at[k]];
      return k < starts ? std::pair{e.sx, e.sy} : std::pair{e.ex, e.ey};
    };
    std::vector<Legs> legs;
    ForEachSamePoint(at.size(), point, [&](size_t k, size_t q) {
      if (k < starts || q >= starts) return true;
      const size_t out = static_cast<size_t>(at[q]), back = static_cast<size_t>(at[k]);
      if (out == back) return true;
      size_t end = out;
      if (OneWayBack(out, back) || RunInTo(out, back, end)) {
        legs.push_back(Legs{out, back, out, end});
      } else if (RunOutFrom(out, back, end)) {
        legs.push_back(Legs{out, back, end, back});
      }
      return true;
    });
    // The pieces' middles that LiesAlong worked out go with the search.
    std::vector<Middle>().swap(m_middles);
    return legs;
  }

  // Where a side's offset is a row of bits (arcs about the points of a
  // row of small arcs, cut where they cross), or is cut where the other
  // way's ends lie on it (BackAlong), one way into a slot, or back, is a
  // run of pieces one after another in the list, each lying within the
  // reach of the other way's line or circle and starting where the one
  // before ends: within the reach, as the ways in and back may part by a
  // few micrometres at the slot's far end. RunInTo: the run from out on to
  // last, which ends where back starts; RunOutFrom: the run from first on
  // to back, which starts where out ends.
  bool RunInTo(size_t out, size_t back, size_t& last) const {
    Turns turns;
    for (size_t k = out; k + 1 < m_ends.size() && k < out + static_cast<size_t>(kBranch); ++k) {
      if (!LiesAlong(k, back)) return false;
      turns.Add(*m_all[k]->pSpan, *m_all[back]->pSpan, m_reach);
      if (Joined(k, back)) {
        last = k;
        return k > out && !turns.RoundTheCircle();
      }
      if (k + 1 == back || !Joined(k, k + 1, m_reach)) return false;
    }
    return false;
  }
  bool RunOutFrom(size_t out, size_t back, size_t& first) const {
    Turns turns;
    for (size_t k = back; k > 0 && k + static_cast<size_t>(kBranch) > back; --k) {
      if (!LiesAlong(k, out)) return false;
      turns.Add(*m_all[k]->pSpan, *m_all[out]->pSpan, m_reach);
      if (Joined(out, k)) {
        first = k;
        return k < back && !turns.RoundTheCircle();
      }
      if (k - 1 == out || !Joined(k - 1, k, m_reach)) return false;
    }
    return false;
  }
  // How far a run lying along an arc (LiesAlong) turns about its centre,
  // in the run's arcs of the same circle: the way the arc turns, and the
  // other way. A way back along the arc turns the other way, but for bits
  // where the way runs on past the other's end and back. A run that turns
  // the arc's way more is the circle itself, on round to the arc: the
  // offset of an island beside the wall, cut where the wall's offset
  // crosses or touches it a hair inside, all of whose pieces lie along the
  // one leading back to the crossing.
  struct Turns {
    double with = 0.0, against = 0.0;
    void Add(const CSpan& s, const CSpan& arc, double reach) {
      if (!arc.IsArc() || !s.IsArc() || IsFarther(s.m_ptCentre, arc.m_ptCentre, reach) ||
          !(std::fabs(s.m_dRadius - arc.m_dRadius) <= reach)) {
        return;
      }
      (s.m_nDir == arc.m_nDir ? with : against) += std::fabs(s.GetSweepAngle());
    }
    bool RoundTheCircle() const { return with > against; }
  };

  // Whether piece to starts where piece from ends, within the length
  // tolerance or the reach given.
  bool Joined(size_t from, size_t to, double reach = CSpan::kTol) const {
    const double dx = m_ends[from].ex - m_ends[to].sx, dy = m_ends[from].ey - m_ends[to].sy;
    return dx * dx + dy * dy <= reach * reach;
  }
  // Whether piece k's ends and middle lie within the reach of the line or
  // circle of piece way.
  bool LiesAlong(size_t k, size_t way) const {
    const CSpan& c = *m_all[way]->pSpan;
    if (!c.IsLine() && !(c.IsArc() && c.m_dRadius > 0.0)) return false;
    const CSpan& s = *m_all[k]->pSpan;
    if (!(OffCurve(c, s.m_ptStart) <= m_reach) || !(OffCurve(c, s.m_ptEnd) <= m_reach)) return false;
    // A piece's middle is asked against many ways where many pieces meet at
    // a point (the bits of the offsets of a row of small arcs): an arc's
    // costs its angles, and each is worked out once.
    if (m_middles.empty()) m_middles.assign(m_all.size(), Middle{std::nan(""), 0.0});
    Middle& m = m_middles[k];
    if (std::isnan(m.x)) {
      const C3dPoint p = s.PointAt(0.5);
      m = Middle{p.x, p.y};
    }
    return OffCurve(c, C3dPoint(m.x, m.y)) <= m_reach;
  }

  // Whether back runs along out's way the other way round, end to start:
  // out's end within the reach of back's start, as the ways in and back
  // may part a little at the slot's far end.
  bool OneWayBack(size_t out, size_t back) const {
    if (!Joined(out, back, m_reach)) return false;
    const CSpan& so = *m_all[out]->pSpan;
    const CSpan& sb = *m_all[back]->pSpan;
    if (so.IsLine() && sb.IsLine()) return true;
    return so.IsArc() && sb.IsArc() && so.m_nDir != sb.m_nDir && so.m_ptCentre.Distance(sb.m_ptCentre) <= CSpan::kTol &&
           std::fabs(so.m_dRadius - sb.m_dRadius) <= CSpan::kTol;
  }

  CSpan& SpanOf(int piece) const { return *m_all[m_from[piece]]->pSpan; }
  C3dPoint StartOf(int piece) const { return C3dPoint(m_ends[m_from[piece]].sx, m_ends[m_from[piece]].sy, 0.0); }
  C3dPoint EndOf(int piece) const { return C3dPoint(m_ends[m_from[piece]].ex, m_ends[m_from[piece]].ey, 0.0); }

  // The starts by cell, and by number within a cell. Where the cells lie
  // within 2^32 of each other both ways, their places make one key, and
  // keys sort by radix keeping the numbers' order.
  void SortStarts() {
    const size_t count = static_cast<size_t>(m_count);
    m_starts.resize(count);
    Cell low{INT64_MAX, INT64_MAX}, high{INT64_MIN, INT64_MIN};
    for (int i = 0; i < m_count; ++i) {
      const Cell c = CellOf(StartOf(i), m_reach);
      m_starts[static_cast<size_t>(i)] = Start{c, i};
      low = Cell{std::min(low.x, c.x), std::min(low.y, c.y)};
      high = Cell{std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    constexpr uint64_t kWithin = uint64_t{1} << 32;
    if (count < 2) return;
    if (static_cast<uint64_t>(high.x) - static_cast<uint64_t>(low.x) >= kWithin ||
        static_cast<uint64_t>(high.y) - static_cast<uint64_t>(low.y) >= kWithin) {
      std::sort(m_starts.begin(), m_starts.end(), [](const Start& a, const Start& b) {
        return a.cell < b.cell || (a.cell == b.cell && a.piece < b.piece);
      });
      return;
    }
    std::vector<KeyedIndex> order(count), scratch;
    std::vector<int> counts;
    for (size_t i = 0; i < count; ++i) {
      const Cell& c = m_starts[i].cell;
      const uint64_t key = (static_cast<uint64_t>(c.x) - static_cast<uint64_t>(low.x)) << 32 |
                           (static_cast<uint64_t>(c.y) - static_cast<uint64_t>(low.y));
      order[i] = KeyedIndex{key, static_cast<int>(i)};
    }
    SortByKey(order, scratch, counts);
    std::vector<Start> sorted(count);
    for (size_t i = 0; i < count; ++i) sorted[i] = m_starts[static_cast<size_t>(order[i].id)];
    m_starts.swap(sorted);
  }

  // Calls met(piece) for the pieces starting (as they did before any join
  // was mended) in the nine cells about p of a grid as wide as the reach
  // (with cells 2, the 25 cells: every start within twice the reach).
  template <class Met>
  void StartsNear(const C3dPoint& p, const Met& met, int64_t cells = 1) {
    if (m_starts.empty()) SortStarts();
    const Cell at = CellOf(p, m_reach);
    // The cells of one column follow each other in the sorted starts.
    for (int64_t dx = -cells; dx <= cells; ++dx) {
      const Cell low{at.x + dx, at.y - cells};
      auto it = std::lower_bound(m_starts.begin(), m_starts.end(), low,
                                 [](const Start& s, const Cell& k) { return s.cell < k; });
      for (; it != m_starts.end() && it->cell.x == low.x && it->cell.y <= at.y + cells; ++it) met(it->piece);
    }
  }

  // The start that piece i's end links to: the nearest within the reach,
  // and no farther than a quarter of either piece's chord, so that the
  // ends of short pieces meet their own neighbours; else one across a bit
  // of a line cut off within the point tolerance. −1 where none.
  int LinkOf(int i, double& bestGap) {
    const Ends& own = m_ends[m_from[i]];
    const C3dPoint start = StartOf(i), end = EndOf(i);
    const double chord = start.Distance(end);
    // The nearest start, and apart the nearest of a piece that runs from
    // this one's end straight back over it to its start, its start, middle
    // and end within the reach of this one's end, middle and start (a way
    // out and back along a slot as wide as twice the distance): that one
    // follows only where no other piece starts within the reach, and the
    // way on follows.
    struct Nearest {
      int piece = -1;
      double gap;
    };
    Nearest on{-1, std::min(m_reach, kShare * chord)}, back = on;
    const auto runsBack = [&](int piece) {
      return piece != i && !(EndOf(piece).Distance(start) > m_reach) &&
             !(SpanOf(piece).PointAt(0.5).Distance(SpanOf(i).PointAt(0.5)) > m_reach);
    };
    StartsNear(end, [&](int piece) {
      const C3dPoint nextStart = StartOf(piece);
      const double gap = end.Distance(nextStart);
      if (gap > 0.0 && (piece == i || gap >= kShare * nextStart.Distance(EndOf(piece)))) return;
      Nearest& n = runsBack(piece) ? back : on;
      if (gap < n.gap || (gap == n.gap && n.piece >= 0 && piece < n.piece)) n = Nearest{piece, gap};
    });
    const Nearest& chosen = on.piece >= 0 ? on : back;
    int best = chosen.piece;
    bestGap = chosen.gap;
    if (best < 0 && own.ex == own.sx && own.ey == own.sy && SpanOf(i).m_ptEnd == SpanOf(i).m_ptStart) {
      bestGap = 0.0;
      return i;
    }
    if (best >= 0) return best;
    // The gap may be a bit of a line cut off within the point tolerance,
    // whatever the pieces' lengths: then the end lies on the next line's
    // way back from its start, or that start on the way on from the end
    // along the piece's own line.
    bestGap = m_reach;
    StartsNear(end, [&](int piece) {
      if (piece == i) return;
      const C3dPoint nextStart = StartOf(piece);
      const double gap = end.Distance(nextStart);
      if (!(gap > 0.0) || gap >= bestGap) return;
      if ((SpanOf(piece).IsLine() && OnLineBeyond(nextStart, EndOf(piece), end)) ||
          (SpanOf(i).IsLine() && OnLineBeyond(end, StartOf(i), nextStart))) {
        bestGap = gap;
        best = piece;
      }
    });
    return best;
  }

  // Makes the end of one piece and the start of the other one point.
  // Where the gap is wider than a piece is long, the meeting point may lie
  // behind the piece's other end: then the ends meet at one of the two
  // ends as they are, whichever turns neither piece round. Where both
  // would, an arc so turned round goes straight, its ends kept. Two
  // pieces better joined by a line (LineAcross) keep their ends as they
  // are, and the line goes between them when the pieces are put in order.
  void Meet(int from, int to) {
    CSpan& before = SpanOf(from);
    CSpan& after = SpanOf(to);
    C3dPoint p;
    const bool bMet = MeetTurningNeither(before, after, p, nullptr, true);
    // Where the two cannot meet turning neither round, each that would turn
    // is made a line to p: where p lies deeper inside the clearance than
    // the selection keeps (the crossing of two short arcs' circles beyond
    // the gap of a loop a few micrometres across, closed past a spur), the
    // lines would take the pass there, and a line across the gap joins
    // them instead.
    m_lineAfter[from] = bMet ? LineAcross(before, after, p) : DeeperThanKept(p);
    if (m_lineAfter[from]) {
      m_bLines = true;
      return;
    }
    const bool bStraightBefore = !bMet && before.IsArc() && TurnsRound(before, p, true);
    const bool bStraightAfter = !bMet && after.IsArc() && TurnsRound(after, p, false);
    before.m_ptEnd = p;
    after.m_ptStart = p;
    for (CSpan* s : {bStraightBefore ? &before : nullptr, bStraightAfter ? &after : nullptr}) {
      if (!s) continue;
      s->m_nType = CSpan::kLine;
      s->m_nDir = 0;
      s->m_dRadius = 0.0;
      s->m_ptCentre = s->m_ptStart;
    }
    if (after.IsLine()) after.m_ptCentre = p;
    before.CalcAngles();
    after.CalcAngles();
    PutEndsOnCircle(before);
    PutEndsOnCircle(after);
    for (const int piece : {from, to}) {
      const CSpan& s = SpanOf(piece);
      if (!IsFarther(s.m_ptStart, s.m_ptEnd, kShortest)) m_shrunk.push_back(piece);
    }
  }

  // Whether two pieces linked across a gap are better joined by a line
  // across it than met at p, where the line stands for the bit of a third
  // offset between them too short to keep, within its rise (under a
  // nanometre for a bit of 4 µm about a contour point 3 mm away): where p
  // lies off an arc's circle by more than the selection's tolerance (the
  // arc refitted to it would leave its circle by about as much: a short
  // arc's centre swings across the move, 0.28 mm for 1.1 µm on an arc of
  // 13 µm), or off a line's line by more, the line so turned leaving the
  // distance where its end kept to it (TurnsAway: a line whose end lies
  // off the offset is put back on it by the join); or where p is on both,
  // where they cross, and lies deeper inside the clearance than the
  // selection keeps (the third offset's bit cut away; a point within the
  // gap and a half of the ends lies no deeper than that when the gap is
  // so short). The line lies at the distance, as a bridge does
  // (LiesAtTheDistance).
  bool LineAcross(const CSpan& before, const CSpan& after, const C3dPoint& p) const {
    const C3dPoint end = before.m_ptEnd, start = after.m_ptStart;
    const double gap = std::sqrt(Dist2(end.x, end.y, start.x, start.y));
    if (!(gap > 0.0)) return false;
    const double offBefore = OffCurve(before, p), offAfter = OffCurve(after, p);
    bool bWorse = false;
    if (std::max(offBefore, offAfter) > m_deepest) {
      bWorse = (offBefore > m_deepest && (before.IsArc() || TurnsAway(before.m_ptStart, end, p))) ||
               (offAfter > m_deepest && (after.IsArc() || TurnsAway(after.m_ptEnd, start, p)));
    } else {
      bWorse = 1.5 * gap > m_deepest && DeeperThanKept(p);
    }
    return bWorse && LiesAtTheDistance(end, start);
  }

  // Whether p lies deeper inside the clearance than the selection keeps.
  bool DeeperThanKept(const C3dPoint& p) const { return m_depth(CSpan(p, p)) > m_deepest; }

  // Whether a line from far to kept, moved to run from far to p, leaves
  // the distance where it kept to it: kept lies at the distance, on both
  // sides within the selection's tolerance, and the moved line's quarter
  // points or middle farther or nearer by more; or a point at every
  // thirty-second of the way, or near p (1/64 of the way back), nearer by
  // more (a line 0.5 mm long turned by 0.19 µm at its end dipped 0.17 µm
  // at a tenth of the way back, the sixteenths on either side at 0.15).
  // A line passing a corner's disc a hair clear just before its end dips
  // into it when turned there, nearer p than the quarter points; one
  // running on along its line past where its own side ends, turned towards
  // that side, comes nearest it where the side ends, anywhere along it.
  bool TurnsAway(const C3dPoint& far, const C3dPoint& kept, const C3dPoint& p) const {
    if (!m_beyond) return false;
    const double reach = 4.0 * m_deepest;
    if (m_depth(CSpan(kept, kept)) > m_deepest) return false;
    const bool bAt = !(m_beyond(kept, reach) > m_deepest);
    const C3dPoint half = CSpan::MidPointOf(far, p);
    for (const C3dPoint& q : {CSpan::MidPointOf(far, half), half, CSpan::MidPointOf(half, p)}) {
      if ((bAt && m_beyond(q, reach) > m_deepest) || m_depth(CSpan(q, q)) > m_deepest) return true;
    }
    // Nearer by more at the share of the way back from p.
    const auto nearer = [&](double share) {
      const C3dPoint q(p.x + share * (far.x - p.x), p.y + share * (far.y - p.y), p.z);
      return m_depth(CSpan(q, q)) > m_deepest;
    };
    for (int k = 1; k < 32; ++k) {
      if (k % 8 != 0 && nearer(k / 32.0)) return true;  // the quarter points are asked above
    }
    return nearer(1.0 / 64.0);
  }

  // The piece's end, or its start, back where the selection kept it.
  void RestoreEnd(int piece) {
    CSpan& s = SpanOf(piece);
    s.m_ptEnd.x = m_ends[m_from[piece]].ex;
    s.m_ptEnd.y = m_ends[m_from[piece]].ey;
    s.CalcAngles();
  }
  void RestoreStart(int piece) {
    CSpan& s = SpanOf(piece);
    s.m_ptStart.x = m_ends[m_from[piece]].sx;
    s.m_ptStart.y = m_ends[m_from[piece]].sy;
    if (s.IsLine()) s.m_ptCentre = s.m_ptStart;
    s.CalcAngles();
  }

  // Links from to to, from's end and to's start as kept made one point.
  void Relink(int from, int to) {
    m_next[from] = to;
    m_prev[to] = from;
    RestoreEnd(from);
    RestoreStart(to);
    Meet(from, to);
  }

  // Every end's nearest start within the reach; the nearest pairs first:
  // a start follows one end only. The joins met exactly keep their order
  // ahead of the others.
  void LinkEnds() {
    std::vector<Link> links;
    links.reserve(static_cast<size_t>(m_count));
    // Whether piece to starts where piece i ends, and no other piece starts
    // there: none can come nearer, nor as near with a smaller number.
    const auto meetsExactly = [&](int i, int to) {
      const Ends& own = m_ends[m_from[i]];
      const Ends& after = m_ends[m_from[to]];
      return own.ex == after.sx && own.ey == after.sy && !m_startShared[m_from[to]] &&
             std::max(std::fabs(own.sx - own.ex), std::fabs(own.sy - own.ey)) > kFarApart;
    };
    // The first piece of the run of pieces each starting where the one
    // before it ends; whether a link spans a gap.
    int head = 0;
    bool bGaps = false;
    for (int i = 0; i < m_count; ++i) {
      // Mostly the next piece starts where this one ends; the last of a run
      // mostly ends where the run's first one starts.
      if (i + 1 < m_count && meetsExactly(i, i + 1)) {
        links.emplace_back(0.0, i, i + 1);
        continue;
      }
      const int first = head;
      head = i + 1;
      if (first != i && meetsExactly(i, first)) {
        links.emplace_back(0.0, i, first);
        continue;
      }
      m_bInListOrder = false;
      double gap = 0.0;
      const int to = LinkOf(i, gap);
      if (to < 0) continue;
      links.emplace_back(gap, i, to);
      bGaps = bGaps || gap != 0.0;
    }
    if (bGaps) {
      const auto open = std::stable_partition(links.begin(), links.end(), [](const Link& l) { return l.gap == 0.0; });
      std::stable_sort(open, links.end(), [](const Link& a, const Link& b) { return a.gap < b.gap; });
    }
    Apply(links);
  }

  // Links each end to its start in the order given, where the start is
  // still free.
  void Apply(const std::vector<Link>& links) {
    for (const Link& link : links) {
      if (m_prev[link.to] >= 0) continue;
      m_next[link.from] = link.to;
      m_prev[link.to] = link.from;
      if (link.gap != 0.0) Meet(link.from, link.to);
    }
  }

  // The piece as the selection kept it, before any join was mended.
  CSpan AsKept(int piece) const {
    CSpan s = SpanOf(piece);
    const Ends& kept = m_ends[m_from[piece]];
    if (s.m_ptStart.x == kept.sx && s.m_ptStart.y == kept.sy && s.m_ptEnd.x == kept.ex && s.m_ptEnd.y == kept.ey) {
      return s;
    }
    s.m_ptStart.x = kept.sx;
    s.m_ptStart.y = kept.sy;
    s.m_ptEnd.x = kept.ex;
    s.m_ptEnd.y = kept.ey;
    if (s.IsLine()) s.m_ptCentre = s.m_ptStart;
    s.CalcAngles();
    return s;
  }

  // How deep inside the clearance the piece lies as the selection kept it.
  double DepthKept(int piece) {
    const size_t at = static_cast<size_t>(m_from[piece]);
    const double known = at < m_deep.size() ? m_deep[at] : -1.0;
    return known >= 0.0 ? known : m_depth(AsKept(piece));
  }

  // Where the crossing was cut a hair apart on the two offsets, the other
  // piece starts within the length tolerance of the first, not at its
  // start, and a bit of a third offset that strays inside the clearance may
  // already lead into it. When the piece leading nowhere lies inside the
  // clearance, the one before it and the other do not, and the bit begins
  // a chain inside the clearance, the bit is cut off (a way beside, it goes
  // below) and the other follows in the first's place. −1 where none.
  int TwinBeside(int lone) {
    int twin = -1;
    const C3dPoint at = StartOf(lone);
    StartsNear(at, [&](int piece) {
      if (twin >= 0 || piece == lone || m_placed[piece] || !(StartOf(piece).Distance(at) <= CSpan::kTol)) return;
      const int bit = m_prev[piece];
      if (bit >= 0 && (m_prev[bit] >= 0 || (EndOf(bit) == StartOf(piece)) || !(DepthKept(bit) > kSameDepth))) return;
      if (DepthKept(piece) <= kSameDepth) twin = piece;
    });
    if (twin >= 0 && (DepthKept(m_prev[lone]) > kSameDepth || !(DepthKept(lone) > kSameDepth))) twin = -1;
    return twin;
  }

  // Two pieces from one point whose ends lie within the reach of each
  // other run side by side (two offsets parting at a crossing by less
  // than the tolerance, the piece between their ends too short to keep).
  // Where the one that follows a piece leads nowhere and the other starts
  // a chain of its own, the first is the same way twice over: it goes, and
  // the other follows in its place (or a twin beside, TwinBeside).
  void GiveWayToTwins() {
    for (int i = 0; i < m_count; ++i) {
      if (m_next[i] >= 0 || m_prev[i] < 0) continue;
      const CSpan& lone = SpanOf(i);
      int twin = -1;
      StartsNear(lone.m_ptStart, [&](int piece) {
        const CSpan& other = SpanOf(piece);
        if (twin >= 0 || piece == i || m_prev[piece] >= 0 || m_placed[piece]) return;
        if (other.m_ptStart.x != lone.m_ptStart.x || other.m_ptStart.y != lone.m_ptStart.y) return;
        if (other.m_ptEnd.Distance(lone.m_ptEnd) < m_reach) twin = piece;
      });
      const bool bApart = twin < 0;
      if (bApart) twin = TwinBeside(i);
      if (twin < 0) continue;
      if (m_prev[twin] >= 0) {
        // Its end as kept; its start stays met with the piece before it.
        m_next[m_prev[twin]] = -1;
        RestoreEnd(m_prev[twin]);
      }
      m_next[m_prev[i]] = twin;
      m_prev[twin] = m_prev[i];
      if (bApart) {
        RestoreStart(twin);
        Meet(m_prev[i], twin);
      }
      m_prev[i] = -1;
      m_placed[i] = 1;
      m_twice.push_back(&SpanOf(i));
    }
  }

  // The first piece of the run of linked pieces that ends with last, no
  // more than kBranch pieces back; −1 where the run is longer, or meets
  // avoid.
  int RunBack(int last, int avoid) const {
    int piece = last;
    for (int step = 0; step < kBranch; ++step) {
      if (piece == avoid) return -1;
      if (m_prev[piece] < 0) return piece;
      piece = m_prev[piece];
    }
    return -1;
  }

  // Two ways between a fork and a meeting: one from its first piece h to
  // the piece p before the meeting, the other from the piece g after the
  // fork f to the open end t.
  struct TwoWays {
    int h = -1, p = -1, g = -1, f = -1, t = -1, merge = -1;
    double mergeGap = 0.0;
  };

  // Whether the chain open at t's end is one of two ways twice over: t's
  // end lies within the reach of a start (merge) that another piece p
  // already leads into, and p's way back begins (h) within the reach of the
  // start of a piece g on t's way back, g following a fork f; or, where no
  // such fork is found (f and g −1), p's way back begins a chain and lies
  // along t's way back from end to end (it left t's way inside one of its
  // pieces, where neither was cut).
  bool FindTwoWays(int t, TwoWays& w) {
    w = TwoWays();
    w.t = t;
    const C3dPoint end = EndOf(t);
    w.mergeGap = m_reach;
    StartsNear(end, [&](int piece) {
      const double gap = end.Distance(StartOf(piece));
      if (piece != t && !m_placed[piece] && m_prev[piece] >= 0 && m_prev[piece] != t && gap < w.mergeGap) {
        w.mergeGap = gap;
        w.merge = piece;
      }
    });
    if (w.merge < 0) return false;
    w.p = m_prev[w.merge];
    w.h = RunBack(w.p, t);
    if (w.h < 0 || EndOf(w.p).Distance(end) >= m_reach) return false;
    const C3dPoint from = StartOf(w.h);
    std::vector<int> back;  // t's way back
    for (int g = t, step = 0; g >= 0 && step < kBranch; ++step, g = m_prev[g]) {
      // A fork at the merge itself would close t's way on itself.
      if (g == w.merge || g == w.h || m_prev[g] == w.merge) return false;
      if (m_prev[g] >= 0 && StartOf(g).Distance(from) < m_reach) {
        w.g = g;
        w.f = m_prev[g];
        return true;
      }
      back.push_back(g);
    }
    return RunLiesAlong(w.h, w.p, back);
  }

  // Whether every piece from first on to last (linked) lies along the
  // pieces given: its start, middle and end within the reach of one.
  bool RunLiesAlong(int first, int last, const std::vector<int>& pieces) const {
    return RunLies(first, last, [&](const C3dPoint& q) { return NearOneOf(q, pieces.begin(), pieces.end()); });
  }

  // Whether the start, middle and end of every piece from first on to last
  // (linked) meet near.
  template <class Near>
  bool RunLies(int first, int last, const Near& near) const {
    for (int k = first;; k = m_next[k]) {
      const CSpan& s = SpanOf(k);
      if (!near(s.m_ptStart) || !near(s.PointAt(0.5)) || !near(s.m_ptEnd)) return false;
      if (k == last) return true;
    }
  }

  // The deepest inside the clearance of the pieces from first to last.
  double DeepestOf(int first, int last) {
    double deep = 0.0;
    for (int k = first;; k = m_next[k]) {
      deep = std::max(deep, DepthKept(k));
      if (k == last) return deep;
    }
  }

  // Where a pass nearly vanishes, two ways over it may part and meet again
  // a hair apart, the parting and the meeting each within the reach: the
  // chain then runs down one way, round the pass and down the other, open
  // at both ends. The one way goes, the deeper inside the clearance of the
  // two (at one depth, the one whose going leaves the nearer join), and
  // the pass closes along the other. A way that left the other inside one
  // of its pieces, beginning a chain of its own, goes whatever its depth.
  // A way goes only where it lies along the other (each piece's start,
  // middle and end within the reach of it): where ways along one another
  // were cut a hair apart at one another's ends, the way from a fork to a
  // meeting may be the whole pass round, the other a short cut.
  void DropBranchesTwiceOver() {
    TwoWays w;
    for (int t = 0; t < m_count; ++t) {
      if (m_next[t] >= 0 || m_placed[t] || !FindTwoWays(t, w)) continue;
      bool bDropOne = w.f < 0;
      if (!bDropOne) {
        const double deepOne = DeepestOf(w.h, w.p), deepOther = DeepestOf(w.g, w.t);
        const double forkGap = EndOf(w.f).Distance(StartOf(w.h));
        bDropOne = deepOne > deepOther + kSameDepth || (!(deepOther > deepOne + kSameDepth) && w.mergeGap <= forkGap);
      }
      const int from = bDropOne ? w.t : w.f, to = bDropOne ? w.merge : w.h;
      const int first = bDropOne ? w.h : w.g, last = bDropOne ? w.p : w.t;
      if (w.f >= 0) {
        std::vector<int> kept;
        for (int k = bDropOne ? w.g : w.h;; k = m_next[k]) {
          kept.push_back(k);
          if (k == (bDropOne ? w.t : w.p)) break;
        }
        if (!RunLiesAlong(first, last, kept)) continue;
      }
      for (int k = first;; k = m_next[k]) {
        m_placed[k] = 1;
        m_twice.push_back(&SpanOf(k));
        if (k == last) break;
      }
      m_next[last] = -1;
      m_prev[first] = -1;
      Relink(from, to);
    }
  }

  // A chain that leads off the offset at a flat crossing along a way
  // beside it (pieces inside the clearance) and ends there, while the
  // offset's own way on starts a chain of its own near the crossing: at the
  // same point a hair apart, or across a piece too short to keep. The way
  // beside goes, and the offset's own way follows the piece before it.
  void LeaveBranchesBeside() {
    for (int t = 0; t < m_count; ++t) {
      if (m_next[t] >= 0 || m_prev[t] < 0 || m_placed[t]) continue;
      int g = t;
      for (int step = 0; step < kBranch && g >= 0 && DepthKept(g) > kSameDepth; ++step) {
        const int f = m_prev[g];
        if (f < 0 || f == t) break;
        if (!(DepthKept(f) > kSameDepth)) {
          int lead = -1;
          const int own = OwnWayOn(f, g, lead);
          if (own >= 0) {
            for (int k = g;; k = m_next[k]) {
              SetBeside(k);
              if (k == t) break;
            }
            m_prev[g] = -1;
            if (lead >= 0) SetAsideBefore(lead, own, m_beside);
            Relink(f, own);
          }
          break;
        }
        g = f;
      }
    }
  }

  // The start nearest f's end, within the reach, of a chain on the offset
  // (its first piece not inside the clearance) that follows f across the
  // gap; −1 where none. way is f's way beside. Where long offsets cross one
  // another at very flat angles (the offsets of many small concave arcs,
  // each nearly on the pass), the offset's own way on may instead be led
  // into by another way beside, a run of pieces inside the clearance that
  // begins a chain: where no chain starts on the offset, such a piece,
  // lead receiving the run's first piece (else −1).
  int OwnWayOn(int f, int way, int& lead) {
    const C3dPoint end = EndOf(f);
    int best = -1;
    lead = -1;
    for (const bool bLed : {false, true}) {
      double bestGap = m_reach;
      StartsNear(end, [&](int piece) {
        if (piece == way || piece == f || (m_prev[piece] >= 0) != bLed || m_placed[piece]) return;
        const double gap = end.Distance(StartOf(piece));
        if (gap > bestGap || (gap == bestGap && best >= 0 && piece > best)) return;
        if (DepthKept(piece) > kSameDepth || !(gap <= CSpan::kTol || FollowsAcross(f, piece))) return;
        const int first = bLed ? WayBesideInto(piece, f, way) : -1;
        if (bLed && first < 0) return;
        best = piece;
        bestGap = gap;
        lead = first;
      });
      if (best >= 0) break;
    }
    return best;
  }

  // The first piece of the run that leads into piece from a chain's start,
  // every piece of it inside the clearance and none of them avoid nor
  // way; −1 where there is no such run of up to kBranch pieces.
  int WayBesideInto(int piece, int avoid, int way) {
    const int first = RunBack(m_prev[piece], avoid);
    if (first < 0) return -1;
    for (int k = first; k != piece; k = m_next[k]) {
      if (m_placed[k] || k == way || !(DepthKept(k) > kSameDepth)) return -1;
    }
    return first;
  }

  // A chain that stays open with every piece inside the clearance is a way
  // beside the offset's own that meets it nowhere exactly: the part of an
  // offset past a flat crossing with its neighbour's, cut off where a third
  // offset crosses it within the point tolerance of the pass's corner (the
  // bit of the third up to the corner too short to keep), and ending where
  // its way on lies deeper inside than the selection's margin. The depths
  // are those of the pieces as the selection kept them, before any join
  // was mended. Such a way has no more than kBranch pieces: a longer chain
  // inside the clearance is the pass itself, where the offsets fold over
  // about the contour's centres of curvature and the short offsets there,
  // merged into chords, lie a few hundredths of a micrometre inside.
  void SetWaysBeside() {
    for (int i = 0; i < m_count; ++i) {
      if (m_prev[i] >= 0 || m_placed[i]) continue;
      bool bInside = true;
      int count = 0;
      for (int k = i; k >= 0 && bInside && count <= kBranch; k = m_next[k], ++count) {
        bInside = DepthKept(k) > kSameDepth;
      }
      if (!bInside || count > kBranch) continue;
      for (int k = i; k >= 0; k = m_next[k]) SetBeside(k);
    }
  }

  // The selection keeps no piece shorter than the engine's shortest span.
  // Where one lay between two short pieces, or one on either side of a
  // crossing, or a few where a pass nearly vanishes, the ends about them
  // lie apart by more than a quarter of either chord. An end left open
  // takes the nearest start left free within the reach that follows it
  // (FollowsAcross), nearest pairs first.
  void LinkAcrossShortPieces() {
    std::vector<Link> links;
    for (int i = 0; i < m_count; ++i) {
      if (m_next[i] >= 0 || m_placed[i]) continue;
      const C3dPoint end = EndOf(i);
      Link best{m_reach, i, -1};
      StartsNear(end, [&](int piece) {
        const double gap = end.Distance(StartOf(piece));
        if (piece == i || m_prev[piece] >= 0 || m_placed[piece] || !(gap > 0.0) || gap > best.gap ||
            !FollowsAcross(i, piece)) {
          return;
        }
        if (gap == best.gap && best.to >= 0 && piece > best.to) return;
        best.gap = gap;
        best.to = piece;
      });
      if (best.to >= 0) links.push_back(best);
    }
    std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) { return a.gap < b.gap; });
    Apply(links);
  }

  // Whether piece after follows piece before across a gap: its start lies
  // nearer to before's end than to before's start, and before's end nearer
  // to it than to after's end (it does not run beside before), and the two
  // can meet turning neither round (a piece shorter than the gap meets the
  // other's end as it is).
  bool FollowsAcross(int before, int after) const {
    const C3dPoint end = EndOf(before), start = StartOf(after);
    const double gap = end.Distance(start);
    if (!(gap < start.Distance(StartOf(before))) || !(gap < end.Distance(EndOf(after)))) return false;
    C3dPoint p;
    return MeetTurningNeither(SpanOf(before), SpanOf(after), p, nullptr, true);
  }

  // Whether p lies within the reach of the piece (as its joins were met).
  bool WithinOf(const C3dPoint& p, int piece) const {
    const CSpan& s = SpanOf(piece);
    if (s.IsArc() && s.m_dRadius > 0.0) {
      C3dPoint foot;
      double r = 0.0;
      if (ArcFoot(s, p, foot, r)) return std::fabs(r - s.m_dRadius) <= m_reach;
      return std::min(p.Distance(s.m_ptStart), p.Distance(s.m_ptEnd)) <= m_reach;
    }
    return SegmentDist2(s.m_ptStart.x, s.m_ptStart.y, s.m_ptEnd.x, s.m_ptEnd.y, p.x, p.y) <= m_reach * m_reach;
  }

  // The foot on arc s (of a radius above 0) of p, seen from its centre,
  // and p's distance r from the centre: whether p is not the centre and
  // the foot lies on the arc.
  static bool ArcFoot(const CSpan& s, const C3dPoint& p, C3dPoint& foot, double& r) {
    foot = C3dPoint(0.0, 0.0, 0.0);
    r = CircleFoot(s.m_ptCentre, s.m_dRadius, p, foot);
    if (!(r > 0.0)) return false;
    return PositionAlong(s, foot) <= s.GetLength();
  }

  // Span s from p on, or up to p, a point on it.
  static CSpan PartFrom(const CSpan& s, const C3dPoint& p) {
    CSpan part = s;
    part.m_ptStart = p;
    if (part.IsLine()) part.m_ptCentre = p;
    part.CalcAngles();
    return part;
  }
  static CSpan PartTo(const CSpan& s, const C3dPoint& p) {
    CSpan part = s;
    part.m_ptEnd = p;
    part.CalcAngles();
    return part;
  }

  // The foot on span s of p where p lies within the reach of s and the foot
  // farther than the reach from either of its ends.
  bool FootWithin(const CSpan& s, const C3dPoint& p, C3dPoint& foot) const {
    if (s.IsArc() && s.m_dRadius > 0.0) {
      double r = 0.0;
      if (!ArcFoot(s, p, foot, r) || !(std::fabs(r - s.m_dRadius) <= m_reach)) return false;
    } else if (s.IsLine()) {
      double t = 0.0;
      foot = C3dPoint(0.0, 0.0, 0.0);
      if (!LineFoot(s, p, foot, t) || !(t > 0.0 && t < 1.0)) return false;
      if (!(foot.Distance(p) <= m_reach)) return false;
    } else {
      return false;
    }
    return foot.Distance(s.m_ptStart) > m_reach && foot.Distance(s.m_ptEnd) > m_reach;
  }

  // Where offsets cross at a very flat angle near a crest, two ways may
  // run side by side a fraction of a micrometre apart, leaving each other
  // and meeting again where neither was cut: the pass closes along one,
  // and the other stays open at both ends. A chain open at both ends, of no
  // more than kBranch pieces, whose every piece lies within the reach of a
  // closed chain's pieces from end to end, or of an open chain of more
  // pieces (the pass of an open contour, or a pass left open), is that way
  // twice over: it goes. The pieces of the pass are found by the starts
  // near each point looked at (of a piece, or of the one after it), and
  // along the pass from the starts near the way's ends, and where those
  // find none (a way beside the middle of a long piece), through a tree
  // over the pass's pieces; where none is found near, the chain stays. It
  // runs again after the stages that close passes.
  void DropWaysAlongThePass() {
    std::vector<char> open;
    std::vector<int> chain, beside;
    std::vector<int> closed;
    std::optional<CSpanIndex> pass;
    const auto nearThePass = [&](const C3dPoint& p) {
      if (!pass) {
        std::vector<SpanBox> boxes;
        for (int k = 0; k < m_count; ++k) {
          if (open[k]) continue;
          SpanBox box = BoxOfSpan(SpanOf(k));
          box.Grow(m_reach);
          boxes.push_back(box);
          closed.push_back(k);
        }
        pass.emplace();
        pass->Build(std::move(boxes));
      }
      const auto holds = [&](const SpanBox& b) { return BoxHolds(b, p.x, p.y); };
      return !pass->VisitIf(holds, [&](int i) {
        const int k = closed[static_cast<size_t>(i)];
        return m_placed[k] || !WithinOf(p, k);
      });
    };
    for (int i = 0; i < m_count; ++i) {
      if (m_prev[i] >= 0 || m_placed[i]) continue;
      if (open.empty()) {
        // Every piece of a chain with a first piece is open; the others
        // lie on closed chains. An open chain of more than kBranch pieces
        // is taken for the pass as a closed one is.
        open.assign(static_cast<size_t>(m_count), 0);
        for (int k = 0; k < m_count; ++k) {
          if (m_prev[k] >= 0) continue;
          int pieces = 0;
          for (int j = k; j >= 0 && !open[j]; j = m_next[j]) {
            open[j] = 1;
            ++pieces;
          }
          if (pieces > kBranch) {
            for (int j = k; j >= 0 && open[j]; j = m_next[j]) open[j] = 0;
          }
        }
      }
      chain.clear();
      for (int k = i; k >= 0 && chain.size() <= static_cast<size_t>(kBranch); k = m_next[k]) chain.push_back(k);
      if (chain.size() > static_cast<size_t>(kBranch)) continue;
      // A way's points may lie farther from every start than the reach
      // where the pass's pieces beside it are long: the pieces of closed
      // chains starting near the way's ends, and up to kBranch before and
      // after each along its chain, are asked too.
      beside.clear();
      for (const C3dPoint& end : {SpanOf(chain.front()).m_ptStart, SpanOf(chain.back()).m_ptEnd}) {
        StartsNear(end, [&](int piece) {
          if (open[piece] || m_placed[piece]) return;
          for (int k = piece, step = 0; k >= 0 && step <= kBranch; k = m_next[k], ++step) beside.push_back(k);
          for (int k = m_prev[piece], step = 0; k >= 0 && step < kBranch; k = m_prev[k], ++step) beside.push_back(k);
        });
      }
      const auto alongThePass = [&](const C3dPoint& p) {
        bool bNear = false;
        StartsNear(p, [&](int piece) {
          if (bNear || open[piece] || m_placed[piece]) return;
          bNear = WithinOf(p, piece) || (m_prev[piece] >= 0 && WithinOf(p, m_prev[piece]));
        });
        return bNear || std::any_of(beside.begin(), beside.end(), [&](int k) { return WithinOf(p, k); }) ||
               nearThePass(p);
      };
      if (!RunLies(chain.front(), chain.back(), alongThePass)) continue;
      for (const int k : chain) {
        m_placed[k] = 1;
        m_twice.push_back(&SpanOf(k));
      }
    }
  }

  // A chain open at both ends whose end comes back within the reach of the
  // start of one of its first pieces, the pieces before that running along
  // its last ones: at a flat crossing the pass's way in and a way beside
  // it both lead into the way on, and the join took the way beside, which
  // began the chain. The way beside goes and the chain closes. The same
  // where the chain's start lies within the reach of the end of one of its
  // last pieces, the pieces after that running along its first ones, or
  // within the reach of one of them in its middle (below). So too where
  // the pieces cut off are a spur of bits (IsSpurOfBits).
  void CloseAcrossSpurs() {
    std::vector<int> chain;
    for (int i = 0; i < m_count; ++i) {
      if (m_prev[i] >= 0 || m_placed[i]) continue;
      chain.clear();
      for (int k = i; k >= 0; k = m_next[k]) chain.push_back(k);
      const int n = static_cast<int>(chain.size());
      if (n < 3) continue;
      const int t = chain.back();
      // Whether p lies within the reach of one of chain[lo..hi].
      const auto nearOneOf = [&](const C3dPoint& p, int lo, int hi) {
        return NearOneOf(p, chain.begin() + lo, chain.begin() + hi + 1);
      };
      // Whether every piece of chain[from..to] lies along one of
      // chain[lo..hi].
      const auto runsAlong = [&](int from, int to, int lo, int hi) {
        return RunLies(chain[from], chain[to], [&](const C3dPoint& p) { return nearOneOf(p, lo, hi); });
      };
      const C3dPoint end = SpanOf(t).m_ptEnd, start = SpanOf(i).m_ptStart;
      bool bClosed = false;
      for (int k = 1; k < n - 1 && k <= kBranch && !bClosed; ++k) {
        if (!(SpanOf(chain[k]).m_ptStart.Distance(end) < m_reach)) continue;
        if (!runsAlong(0, k - 1, std::max(k, n - 1 - kBranch), n - 1) &&
            !IsSpurOfBits(chain[0], chain[k - 1], StartOf(chain[k]), start, end)) {
          continue;
        }
        CutBefore(t, chain[k]);
        bClosed = true;
      }
      for (int k = n - 2; k > 0 && k >= n - 1 - kBranch && !bClosed; --k) {
        if (!(SpanOf(chain[k]).m_ptEnd.Distance(start) < m_reach)) continue;
        if (!runsAlong(k + 1, n - 1, 0, std::min(k, kBranch)) &&
            !IsSpurOfBits(chain[k + 1], t, EndOf(chain[k]), end, start)) {
          continue;
        }
        CutAfter(chain, k, i);
        bClosed = true;
      }
      // Where an offset runs on along a mitre's line, or along another a
      // fraction of a micrometre from it, one of the last pieces may pass
      // through the chain's start in its middle, farther than the reach
      // from either of its ends, its way beyond running along the first
      // pieces: no end lies near the start. The piece is cut short at the
      // start's foot on it, the pieces after it go, and the chain closes.
      for (int k = n - 1; k > 0 && k >= n - 1 - kBranch && !bClosed; --k) {
        const CSpan& s = SpanOf(chain[k]);
        C3dPoint foot;
        if (!FootWithin(s, start, foot)) continue;
        const CSpan beyond = PartFrom(s, foot);
        const int hi = std::min(k - 1, kBranch);
        if (!nearOneOf(beyond.PointAt(0.5), 0, hi) || !nearOneOf(s.m_ptEnd, 0, hi)) continue;
        if (k + 1 < n && !runsAlong(k + 1, n - 1, 0, hi)) continue;
        m_ends[m_from[chain[k]]].ex = foot.x;
        m_ends[m_from[chain[k]]].ey = foot.y;
        CutAfter(chain, k, i);
        bClosed = true;
      }
    }
  }

  // Whether the pieces from first on to last keep within kBridgeCells
  // reaches of `at`, where the chain would close, and no open end but the
  // chain's own two (`loose`, the spur's, and `other`) lies within as far
  // of the spur's: a bit of an offset beyond the crossing where the pass
  // turns, which led into a way out and back that went, or the last bit
  // of a sliver of a hole that all but vanishes, whose other side went as
  // the deeper. Nothing could lead on from it.
  bool IsSpurOfBits(int first, int last, const C3dPoint& at, const C3dPoint& loose, const C3dPoint& other) {
    const double far = static_cast<double>(kBridgeCells) * m_reach;
    const auto near = [&](const C3dPoint& p) { return !IsFarther(at, p, far); };
    for (int k = first;; k = m_next[k]) {
      const CSpan& s = SpanOf(k);
      if (!near(s.m_ptStart) || !AllOnTheWay(s, near)) return false;
      if (k == last) break;
    }
    if (m_loose.empty()) m_loose = OpenEnds();
    return std::none_of(m_loose.begin(), m_loose.end(), [&](const C3dPoint& p) {
      return p != loose && p != other && !IsFarther(loose, p, far);
    });
  }

  // Where offsets fan out about a point of the pass (the distance near the
  // contour's radius of curvature there), each one's share of the pass, from
  // one crossing to the next, is shorter than the engine's shortest span:
  // the selection keeps none of them, and a chain ends a few point
  // tolerances before the next one begins, the offsets between lying a
  // tenth of a micrometre inside the clearance. With corners mitred, an
  // offset may stop a few micrometres short of a mitre's line, or run on
  // past a mitre's tip that touches it without crossing, and the bits up
  // to the crossing are lost the same way, tens of micrometres of them. An
  // end still open is bridged by a line to the nearest start beginning a
  // chain within kBridgeCells reaches, nearest pairs first, where the line
  // leaves the end and reaches the start going on their ways, and its
  // quarter points and middle lie within the selection's tolerance of the
  // offset distance.
  void BridgeGapsOfBits() {
    std::vector<Link> links;
    for (int i = 0; i < m_count; ++i) {
      if (m_next[i] >= 0 || m_placed[i]) continue;
      const C3dPoint end = EndOf(i);
      Link best{static_cast<double>(kBridgeCells) * m_reach, i, -1};
      StartsNear(
          end,
          [&](int piece) {
            const double gap = end.Distance(StartOf(piece));
            if (m_prev[piece] >= 0 || m_placed[piece] || !(gap > 0.0) || gap > best.gap) return;
            if (gap == best.gap && best.to >= 0 && piece > best.to) return;
            if (!Bridges(i, piece)) return;
            best.gap = gap;
            best.to = piece;
          },
          kBridgeCells);
      if (best.to >= 0) links.push_back(best);
    }
    std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) { return a.gap < b.gap; });
    for (const Link& link : links) {
      if (m_prev[link.to] >= 0 || !AddBridge(link.from, link.to)) continue;
      m_next[link.from] = link.to;
      m_prev[link.to] = link.from;
    }
    std::sort(m_bridges.begin(), m_bridges.end());
  }

  // A line from before's end to after's start, after the list's last
  // node, as the bridge that follows before (m_bridges, sorted by the
  // caller); false where none could be made.
  bool AddBridge(int before, int after) {
    const CSpan& from = SpanOf(before);
    CSpan line(from.m_ptEnd, SpanOf(after).m_ptStart);
    MarkAsFrom(line, from);
    CLinkNode* node = CLinkList::InsertAfter(m_last, line);
    if (!node) return false;
    m_last = node;
    m_all.push_back(node);
    m_bridges.emplace_back(before, node->pSpan);
    return true;
  }

  // Whether a line from before's end to after's start bridges them (see
  // BridgeGapsOfBits).
  bool Bridges(int before, int after) const {
    const CSpan& from = SpanOf(before);
    const CSpan& to = SpanOf(after);
    const C3dPoint end = from.m_ptEnd, start = to.m_ptStart;
    const double gap = end.Distance(start);
    if (!(gap > 0.0) || !(gap < start.Distance(from.m_ptStart)) || !(gap < end.Distance(to.m_ptEnd))) return false;
    const double ux = (start.x - end.x) / gap, uy = (start.y - end.y) / gap;
    const double out = from.IsArc() ? from.m_dEndAngle : from.m_dStartAngle, in = to.m_dStartAngle;
    if (!(std::cos(out) * ux + std::sin(out) * uy > 0.0) || !(std::cos(in) * ux + std::sin(in) * uy > 0.0)) {
      return false;
    }
    return LiesAtTheDistance(end, start);
  }

  // Whether the line from end to start has its quarter points and middle
  // within the selection's tolerance of the offset distance.
  bool LiesAtTheDistance(const C3dPoint& end, const C3dPoint& start) const {
    // Lines whose middles are the line's quarter points and its middle.
    const C3dPoint half = CSpan::MidPointOf(end, start);
    const CSpan parts[] = {CSpan(end, half), CSpan(end, start), CSpan(half, start)};
    for (const CSpan& part : parts) {
      if (!(std::fabs(m_depth(part)) <= m_deepest)) return false;
    }
    return true;
  }

  // The pieces of chain after its k-th (if any) go as a way twice over,
  // and the k-th links to piece to.
  void CutAfter(const std::vector<int>& chain, int k, int to) {
    for (size_t j = static_cast<size_t>(k) + 1; j < chain.size(); ++j) {
      m_placed[chain[j]] = 1;
      m_twice.push_back(&SpanOf(chain[j]));
    }
    if (static_cast<size_t>(k) + 1 < chain.size()) {
      m_next[chain[k]] = -1;
      m_prev[chain[k + 1]] = -1;
    }
    Relink(chain[k], to);
  }

  // The pieces of to's chain from first up to to go into aside, and the
  // chain is cut before to.
  void SetAsideBefore(int first, int to, std::vector<CSpan*>& aside) {
    for (int k = first; k != to; k = m_next[k]) {
      m_placed[k] = 1;
      aside.push_back(&SpanOf(k));
    }
    m_next[m_prev[to]] = -1;
    m_prev[to] = -1;
  }

  // The pieces of to's chain before it (if any) go as a way twice over,
  // and piece from links to to.
  void CutBefore(int from, int to) {
    if (m_prev[to] >= 0) {
      int head = to;
      while (m_prev[head] >= 0) head = m_prev[head];
      SetAsideBefore(head, to, m_twice);
    }
    Relink(from, to);
  }

  // Whether p lies within the reach of one of the pieces from first to
  // last.
  template <class It>
  bool NearOneOf(const C3dPoint& p, It first, It last) const {
    return std::any_of(first, last, [&](int k) { return WithinOf(p, k); });
  }

  // Where the pass folds over about the contour's centres of curvature,
  // one chain may end a few pieces past the start of the next, its last
  // pieces running along that one's first (the two ways a fraction of a
  // micrometre apart, both within the selection's tolerance), the end
  // farther from the start than the reach allows. Where the end of one of
  // a chain's last pieces lies within the reach of another chain's start
  // and the pieces after it run along that chain's first ones, they go and
  // the two chains join there (the piece nearest the end that does so),
  // the chain so joined looked at again from its new end. The joins
  // through a piece's middle follow (JoinThroughPieces).
  void JoinOverlappingChains() {
    for (int i = 0; i < m_count; ++i) {
      if (m_prev[i] >= 0 || m_placed[i]) continue;
      while (JoinAtEnd(i)) {
      }
    }
    JoinThroughPieces();
    JoinRingsThroughPieces();
  }

  // Where an offset runs on along another a fraction of a micrometre from
  // it (the lines of neighbouring mitres nearly in line, or a mitre's line
  // and an arc leaving it), one chain's last piece may pass through another
  // chain's start in its middle, or its end lie in the middle of the other
  // chain's first piece, farther than the reach from either end of that
  // piece: no end lies near a start, and the pass stays open there. Where
  // the piece's part beyond the foot and the pieces after it run along the
  // other chain's first pieces (or the other's part before the foot and the
  // pieces before it along the chain's last ones), that way beside goes,
  // the piece is cut at the foot and the two chains join. Only chains of
  // more than kBranch pieces are joined so: a shorter one may be a way
  // beside (a mitre's line running on along the offset of an open
  // contour's extension, where the pass ends).
  void JoinThroughPieces() {
    // The first and last pieces of those chains, a tree over them.
    std::vector<int> heads, listed;
    std::vector<SpanBox> boxes;
    std::vector<char> in(static_cast<size_t>(m_count), 0);
    std::vector<int> chain;
    const auto list = [&](int k) {
      if (in[k]) return;
      in[k] = 1;
      SpanBox box = BoxOfSpan(SpanOf(k));
      box.Grow(m_reach);
      boxes.push_back(box);
      listed.push_back(k);
    };
    for (int i = 0; i < m_count; ++i) {
      if (m_prev[i] >= 0 || m_placed[i]) continue;
      chain.clear();
      for (int k = i; k >= 0; k = m_next[k]) chain.push_back(k);
      const size_t n = chain.size(), ends = static_cast<size_t>(kBranch) + 1;
      if (n < ends) continue;
      heads.push_back(i);
      for (size_t j = 0; j < n; ++j) {
        if (j < ends || j + ends >= n) list(chain[j]);
      }
    }
    if (heads.size() < 2) return;
    CSpanIndex index;
    index.Build(std::move(boxes));
    const auto nearOneOf = [&](const C3dPoint& p, const std::vector<int>& pieces) {
      return NearOneOf(p, pieces.begin(), pieces.end());
    };
    std::vector<int> ahead, behind;
    // A last piece through another chain's start.
    for (const int j : heads) {
      if (m_prev[j] >= 0 || m_placed[j]) continue;
      const C3dPoint start = SpanOf(j).m_ptStart;
      ahead.clear();
      for (int k = j; k >= 0 && ahead.size() <= static_cast<size_t>(kBranch); k = m_next[k]) ahead.push_back(k);
      const auto holds = [&](const SpanBox& b) { return BoxHolds(b, start.x, start.y); };
      index.VisitIf(holds, [&](int item) {
        const int p = listed[static_cast<size_t>(item)];
        C3dPoint foot;
        if (m_placed[p] || !RunsThroughStart(p, j, ahead, behind, foot)) return true;
        m_ends[m_from[p]].ex = foot.x;
        m_ends[m_from[p]].ey = foot.y;
        CutAfter(behind, 0, j);
        return false;
      });
    }
    // A last end in the middle of another chain's first piece.
    for (const int i : heads) {
      if (m_prev[i] >= 0 || m_placed[i]) continue;
      behind.clear();
      for (int k = i; k >= 0; k = m_next[k]) behind.push_back(k);
      const int t = behind.back();
      if (behind.size() > static_cast<size_t>(kBranch) + 1) behind.erase(behind.begin(), behind.end() - kBranch - 1);
      const C3dPoint end = SpanOf(t).m_ptEnd;
      const auto holds = [&](const SpanBox& b) { return BoxHolds(b, end.x, end.y); };
      index.VisitIf(holds, [&](int item) {
        const int q = listed[static_cast<size_t>(item)];
        if (m_placed[q]) return true;
        const int h = HeadOf(q, kBranch);
        if (h < 0 || h == i) return true;
        const CSpan& s = SpanOf(q);
        C3dPoint foot;
        if (!FootWithin(s, end, foot)) return true;
        const CSpan part = PartTo(s, foot);
        if (!nearOneOf(part.PointAt(0.5), behind) || !nearOneOf(s.m_ptStart, behind)) return true;
        if (q != h && !RunLiesAlong(h, m_prev[q], behind)) return true;
        m_ends[m_from[q]].sx = foot.x;
        m_ends[m_from[q]].sy = foot.y;
        CutBefore(t, q);
        return false;
      });
    }
  }

  // The first piece of piece k's chain where no more than most pieces lie
  // before k (by default, any chain that does not close), else -1.
  int HeadOf(int k, int most = -1) const {
    if (most < 0) most = m_count;
    for (int before = 0; m_prev[k] >= 0; k = m_prev[k]) {
      if (++before > most) return -1;
    }
    return k;
  }

  // Whether piece p, no more than kBranch pieces before the end of an open
  // chain other than j's, passes through the start of the chain from j in
  // its middle, its part beyond the foot and the pieces after it running
  // along that chain's first pieces (ahead): behind gets p and the pieces
  // after it, foot the foot.
  bool RunsThroughStart(int p, int j, const std::vector<int>& ahead, std::vector<int>& behind, C3dPoint& foot) const {
    behind.clear();
    for (int k = p; k >= 0 && behind.size() <= static_cast<size_t>(kBranch); k = m_next[k]) behind.push_back(k);
    if (m_next[behind.back()] >= 0 || HeadOf(p) == j) return false;
    const CSpan& s = SpanOf(p);
    if (!FootWithin(s, SpanOf(j).m_ptStart, foot)) return false;
    const auto along = [&](const C3dPoint& q) { return NearOneOf(q, ahead.begin(), ahead.end()); };
    if (!along(PartFrom(s, foot).PointAt(0.5)) || !along(s.m_ptEnd)) return false;
    return behind.size() < 2 || RunLies(behind[1], behind.back(), along);
  }

  // Where the mitres of the corners at a narrow notch's mouth run along
  // one line, the offsets of the sides beside it lie on one another: the
  // pass runs along that line twice, once each way round the notch's
  // mitres, and two chains each run through the start of the other, as
  // JoinThroughPieces joins long chains; these are short. Chains of any
  // length so joined, each through the start of the next and the last
  // through the first's, close in a ring: they are joined (a chain running
  // through the starts of two, or two through the start of one, is not).
  void JoinRingsThroughPieces() {
    std::vector<int> heads, at(static_cast<size_t>(m_count), -1);
    for (int i = 0; i < m_count; ++i) {
      if (m_prev[i] >= 0 || m_placed[i]) continue;
      at[i] = static_cast<int>(heads.size());
      heads.push_back(i);
    }
    if (heads.size() < 2) return;
    // The last pieces of each open chain, a tree over them.
    std::vector<int> listed;
    std::vector<SpanBox> boxes;
    std::vector<int> chain;
    for (const int i : heads) {
      chain.clear();
      for (int k = i; k >= 0; k = m_next[k]) chain.push_back(k);
      for (size_t j = chain.size() > static_cast<size_t>(kBranch) ? chain.size() - kBranch - 1 : 0; j < chain.size(); ++j) {
        SpanBox box = BoxOfSpan(SpanOf(chain[j]));
        box.Grow(m_reach);
        boxes.push_back(box);
        listed.push_back(chain[j]);
      }
    }
    CSpanIndex index;
    index.Build(std::move(boxes));
    // For each chain, the piece that runs through its start and its foot
    // (-1 where none, -2 where more than one chain's does), and the chain
    // whose start its own last pieces run through (-1, -2 alike).
    std::vector<int> through(heads.size(), -1), into(heads.size(), -1);
    std::vector<C3dPoint> feet(heads.size());
    std::vector<int> ahead, behind;
    for (size_t a = 0; a < heads.size(); ++a) {
      const int j = heads[a];
      ahead.clear();
      for (int k = j; k >= 0 && ahead.size() <= static_cast<size_t>(kBranch); k = m_next[k]) ahead.push_back(k);
      const C3dPoint start = SpanOf(j).m_ptStart;
      const auto holds = [&](const SpanBox& b) { return BoxHolds(b, start.x, start.y); };
      int from = -1;
      index.VisitIf(holds, [&](int item) {
        const int p = listed[static_cast<size_t>(item)];
        C3dPoint foot;
        if (!RunsThroughStart(p, j, ahead, behind, foot)) return true;
        const int head = HeadOf(p);
        if (head < 0) return true;
        const int chainOf = at[head];
        if (from >= 0 && from != chainOf) {
          from = -2;
          return false;
        }
        if (from < 0) {
          from = chainOf;
          through[a] = p;
          feet[a] = foot;
        }
        return true;
      });
      if (from < 0) {
        through[a] = -1;
        continue;
      }
      const size_t f = static_cast<size_t>(from);
      into[f] = into[f] == -1 ? static_cast<int>(a) : -2;
    }
    std::vector<char> done(heads.size(), 0);
    std::vector<size_t> ring;
    for (size_t a = 0; a < heads.size(); ++a) {
      ring.clear();
      for (size_t b = a; !done[b] && into[b] >= 0 && ring.size() <= heads.size(); b = static_cast<size_t>(into[b])) {
        ring.push_back(b);
        if (static_cast<size_t>(into[b]) == a) {
          for (const size_t c : ring) done[c] = 1;
          // Each chain of the ring joins the one its last pieces run into.
          for (const size_t c : ring) {
            const size_t next = static_cast<size_t>(into[c]);
            const int p = through[next];
            behind.clear();
            for (int k = p; k >= 0 && behind.size() <= static_cast<size_t>(kBranch); k = m_next[k]) behind.push_back(k);
            m_ends[m_from[p]].ex = feet[next].x;
            m_ends[m_from[p]].ey = feet[next].y;
            CutAfter(behind, 0, heads[next]);
          }
          break;
        }
      }
    }
  }

  // JoinOverlappingChains for the chain from i: whether it was joined.
  bool JoinAtEnd(int i) {
    std::vector<int> chain;
    for (int k = i; k >= 0; k = m_next[k]) chain.push_back(k);
    const int n = static_cast<int>(chain.size());
    for (int k = n - 2; k >= 0 && k >= n - 1 - kBranch; --k) {
      const C3dPoint end = SpanOf(chain[k]).m_ptEnd;
      int next = -1;
      double nearest = m_reach;
      StartsNear(end, [&](int piece) {
        if (piece == i || m_prev[piece] >= 0 || m_placed[piece]) return;
        const double gap = SpanOf(piece).m_ptStart.Distance(end);
        if (gap < nearest || (gap == nearest && next >= 0 && piece < next)) {
          nearest = gap;
          next = piece;
        }
      });
      if (next < 0) continue;
      // The first pieces of the chain from next.
      std::vector<int> first;
      for (int j = next; j >= 0 && first.size() <= static_cast<size_t>(kBranch); j = m_next[j]) first.push_back(j);
      const bool bAlong = RunLies(chain[k + 1], chain[n - 1], [&](const C3dPoint& p) {
        return NearOneOf(p, first.begin(), first.end());
      });
      if (!bAlong) continue;
      CutAfter(chain, k, next);
      return true;
    }
    return false;
  }

  // The lines across the gaps between pieces left apart (LineAcross),
  // where the pieces are still linked and apart, each as a bridge.
  void AddLinesAcross() {
    for (int i = 0; i < m_count; ++i) {
      if (!m_lineAfter[i] || m_next[i] < 0 || m_placed[i] || m_placed[m_next[i]] || BridgeAfter(i)) continue;
      const C3dPoint& end = SpanOf(i).m_ptEnd;
      const C3dPoint& start = SpanOf(m_next[i]).m_ptStart;
      if ((end.x == start.x && end.y == start.y) || !AddBridge(i, m_next[i])) continue;
      // Sorted again at once: BridgeAfter searches it.
      std::sort(m_bridges.begin(), m_bridges.end());
    }
  }

  // The bridge that follows piece i, null where none.
  CSpan* BridgeAfter(int i) const {
    const auto at = std::lower_bound(m_bridges.begin(), m_bridges.end(), std::make_pair(i, static_cast<CSpan*>(nullptr)));
    return at != m_bridges.end() && at->first == i ? at->second : nullptr;
  }

  // An open chain that keeps within a join's reach of its start is a point
  // by the point tolerance, not a pass to cut: what is left where a pass
  // vanishes at the tip of a spike, a piece of a few micrometres that would
  // be cut alone, or where three offsets nearly meet at one point, the
  // pieces of a tiny loop left open where its shortest side was too short
  // to keep. It goes (not where a bridge leads on from it). Such a loop a
  // little larger, keeping within two reaches of its start, is closed by
  // a line from its end to its start where the line lies at the distance:
  // three mitres' lines crossing nearly at one point, the loop's sides
  // 6.2, 4.7 and 1.7 µm (its end lies nearer the first piece's end than
  // its start, and no join follows it on); or three sides' offsets
  // meeting nearly at one point, where the triangle's two shorter sides,
  // under the point tolerance, are not kept and the longer one, 5 to
  // 10 µm, is left alone (gone over there and back).
  void DropSpecks() {
    std::vector<int> chain;
    for (int i = 0; i < m_count; ++i) {
      if (m_prev[i] >= 0 || m_placed[i]) continue;
      chain.clear();
      const C3dPoint from = SpanOf(i).m_ptStart;
      const auto within = [&](const C3dPoint& p, double reach) { return !IsFarther(from, p, reach); };
      bool bNear = true, bTiny = true;
      for (int k = i; k >= 0 && bTiny; k = m_next[k]) {
        chain.push_back(k);
        bTiny = AllOnTheWay(SpanOf(k), [&](const C3dPoint& p) {
          bNear = bNear && within(p, m_reach);
          return within(p, 2.0 * m_reach);
        });
      }
      if (!bTiny || std::any_of(chain.begin(), chain.end(), [&](int k) { return BridgeAfter(k); })) continue;
      if (bNear) {
        for (const int k : chain) Drop(k);
        continue;
      }
      const int last = chain.back();
      const C3dPoint end = SpanOf(last).m_ptEnd;
      if (end.x == from.x && end.y == from.y) continue;
      if (!LiesAtTheDistance(end, from) || !AddBridge(last, i)) continue;
      // Sorted again at once: BridgeAfter searches it.
      std::sort(m_bridges.begin(), m_bridges.end());
      m_next[last] = i;
      m_prev[i] = last;
    }
  }

  // A chain still open at both ends that lies inside the clearance but for
  // bits shorter than a join's reach is one way of a stroke as wide as the
  // tool to within the selection's tolerance: the offsets of its two sides
  // lie a tenth of a micrometre apart, one kept and the other not (a 2 mm
  // letter whose stroke is as wide as the tool along 30 µm). The bits at
  // the distance are where the other side's offset crossed it. Nothing is
  // left to meet its ends, and it goes, as such a way lying wholly inside
  // does (SetWaysBeside). Not where a bridge leads on from a piece of it.
  void DropLoneWaysInside() {
    std::vector<int> chain;
    for (int i = 0; i < m_count; ++i) {
      if (m_prev[i] >= 0 || m_placed[i]) continue;
      chain.clear();
      bool bLone = true, bInside = false;
      for (int k = i; k >= 0 && bLone; k = m_next[k]) {
        chain.push_back(k);
        const bool bDeep = DepthKept(k) > kSameDepth;
        bInside = bInside || bDeep;
        bLone = chain.size() <= static_cast<size_t>(kBranch) && !BridgeAfter(k) &&
                (bDeep || !(SpanOf(k).GetLength() >= m_reach));
      }
      if (!bLone || !bInside) continue;
      for (const int k : chain) SetBeside(k);
    }
  }

  // Whether ok holds at the points of s after its start: an arc's way
  // between its ends at its quarter points, then its end; asked in that
  // order, up to the first where it fails.
  template <class Ok>
  static bool AllOnTheWay(const CSpan& s, Ok&& ok) {
    if (s.IsArc()) {
      for (int q = 1; q < 4; ++q) {
        if (!ok(s.PointAt(q / 4.0))) return false;
      }
    }
    return ok(s.m_ptEnd);
  }

  // The starts of the chains' first pieces and the ends of their last.
  std::vector<C3dPoint> OpenEnds() const {
    std::vector<C3dPoint> ends;
    for (int k = 0; k < m_count; ++k) {
      if (m_placed[k]) continue;
      if (m_prev[k] < 0) ends.push_back(SpanOf(k).m_ptStart);
      if (m_next[k] < 0) ends.push_back(SpanOf(k).m_ptEnd);
    }
    return ends;
  }

  // A piece that a join shrank to nothing, where the gap it met across was
  // as long as the piece and the meeting point lay at its other end: its
  // ends a rounding apart, it would be read as a point, and an arc as a
  // whole circle about its centre. It goes, and the piece after it starts
  // where the one before it ends (not where a bridge or a line across
  // follows either). In a chain of two it stays, but where the other piece
  // is shrunk to nothing too: where three offsets meet nearly at one point,
  // a loop within the point tolerance whose third side was too short to
  // keep, its other two met across that gap where they cross, at their
  // other ends. The chain is a point, and both go, as such a loop left open
  // does (DropSpecks).
  void DropShrunk() {
    const auto nothing = [&](int k) {
      const CSpan& s = SpanOf(k);
      return !IsFarther(s.m_ptStart, s.m_ptEnd, kShortest) && s.GetLength() <= kShortest && !m_lineAfter[k] &&
             !BridgeAfter(k);
    };
    for (const int i : m_shrunk) {
      if (m_placed[i]) continue;
      const int before = m_prev[i], after = m_next[i];
      if (before == i || after == i || !nothing(i)) continue;
      if (before >= 0 && before == after) {
        if (!nothing(before)) continue;
        Drop(i);
        Drop(before);
        continue;
      }
      if (before >= 0 && (m_lineAfter[before] || BridgeAfter(before))) continue;
      if (before >= 0) m_next[before] = after;
      if (after >= 0) m_prev[after] = before;
      if (before >= 0 && after >= 0) {
        CSpan& next = SpanOf(after);
        next.m_ptStart = SpanOf(before).m_ptEnd;
        if (next.IsLine()) next.m_ptCentre = next.m_ptStart;
        next.CalcAngles();
        PutEndsOnCircle(next);
      }
      Drop(i);
    }
  }

  // The piece goes: placed, with those dropped.
  void Drop(int k) {
    m_placed[k] = 1;
    m_dropped.push_back(&SpanOf(k));
  }

  // The piece goes as a way beside: placed, with the ways beside.
  void SetBeside(int k) {
    m_placed[k] = 1;
    m_beside.push_back(&SpanOf(k));
  }

  // The pieces in chain order: chains from their first pieces, then the
  // closed ones from their first piece in list order; those that go last.
  // Returns how many went, less the bridges added.
  int PutInChainOrder() {
    AddLinesAcross();
    DropShrunk();
    std::vector<CSpan*> order;
    order.reserve(m_all.size());
    const auto follow = [&](int i) {
      for (; i >= 0 && !m_placed[i]; i = m_next[i]) {
        m_placed[i] = 1;
        order.push_back(&SpanOf(i));
        if (CSpan* bridge = BridgeAfter(i)) order.push_back(bridge);
      }
    };
    for (int i = 0; i < m_count; ++i) {
      if (m_prev[i] < 0) follow(i);
    }
    for (int i = 0; i < m_count; ++i) follow(i);
    const size_t kept = order.size();
    order.insert(order.end(), m_twice.begin(), m_twice.end());
    order.insert(order.end(), m_beside.begin(), m_beside.end());
    order.insert(order.end(), m_dropped.begin(), m_dropped.end());
    for (size_t i = 0; i < m_all.size(); ++i) m_all[i]->pSpan = order[i];
    for (size_t i = kept; i < m_all.size(); ++i) CLinkList::DeleteNode(m_all[i]);
    return static_cast<int>(m_all.size() - kept) - static_cast<int>(m_bridges.size());
  }

  const double m_reach;
  const double m_deepest;  // the deepest inside the clearance the selection keeps
  const std::function<double(const CSpan&)>& m_depth;
  const std::function<double(const C3dPoint&, double)>& m_beyond;
  std::vector<CLinkNode*> m_all;  // the pieces with finite ends
  std::vector<Ends> m_ends;       // their ends as kept
  std::vector<double> m_deep;     // DepthOf, when asked
  // Each piece's middle, as far as LiesAlong has asked (x NaN: not yet).
  struct Middle {
    double x, y;
  };
  mutable std::vector<Middle> m_middles;
  std::vector<char> m_startShared;  // another piece starts at the piece's start
  std::vector<int> m_from;        // the pieces not dropped: their numbers among all
  int m_count = 0;                // of them
  std::vector<CSpan*> m_dropped;  // and those dropped
  std::vector<C3dPoint> m_loose;  // OpenEnds, when first asked
  std::vector<Start> m_starts;    // sorted when first asked
  std::vector<int> m_next, m_prev;  // the links, −1 where none
  std::vector<char> m_placed;       // set beside, or put in order
  std::vector<char> m_lineAfter;    // a line joins the piece to the next (LineAcross)
  std::vector<int> m_shrunk;        // pieces a join left no longer than kShortest
  bool m_bLines = false;            // set for any piece so far
  std::vector<CSpan*> m_twice;      // pieces given up for a twin
  std::vector<CSpan*> m_beside;     // ways beside
  CLinkNode* m_last = nullptr;      // the list's last node
  std::vector<std::pair<int, CSpan*>> m_bridges;  // the piece a bridge follows, and the bridge
  // Whether LinkEnds linked each piece to the next one in the list, or the
  // last of a run to the run's first.
  bool m_bInListOrder = true;
};

}  // namespace

int CloseJoins(const COffsetEngine& e, CLinkNode* first, const std::function<double(const CSpan&)>& depth,
               const std::function<double(const C3dPoint&, double)>& beyond, size_t pieces) {
  return CJoinCloser(e, depth, beyond).Close(first, pieces);
}

}  // namespace offsetsel
