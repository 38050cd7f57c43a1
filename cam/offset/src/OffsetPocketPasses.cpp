// The passes of a pocket one distance after another, each made from the
// contour or, where that is the cheaper way, from the pass before.
//
// A pass made from the contour offsets every contour span that kept a
// piece at the pass before, at the whole distance, and asks the pieces of
// the whole contour's clearance: its cost follows those spans and the
// contour near them. Small convex arcs keep their offsets' pieces apart
// along the contour, and each kept piece brings its neighbours' offsets
// (which sweep far round and cross many others) into the raw offset. A
// pass made from the pass before costs what that pass's pieces cost as a
// contour of their own. So the passes go on from the contour until the
// pass before is small against the spans its offset would take.
//
// A pass that surely keeps nothing is told from the pass before alone
// (LeavesNothing), without an offset; an offset of a contour the tool
// cannot enter, from the contour alone (ContourLeavesNoRoom, which the
// selection asks before it splits a raw offset).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "OffsetClearSupport.h"
#include "OffsetClearance.h"
#include "OffsetPassSteps.h"
#include "offset/OffsetEngine.h"
#include "offset/SpanIndex.h"

namespace {

// A pass of at most this many pieces is made from wherever it can be.
constexpr int kFewPieces = 500;
// Contour spans offset on either side of a run of spans that kept pieces
// (as in the passes made from the contour).
constexpr int kReach = 5;
// Span numbers repeat every 65 536 spans: a pass whose pieces and corners
// would need more is made from the contour.
constexpr int kMostSpans = 65000;

// How far a piece's ends may lie from the line or circle of the contour
// span's offset it is a piece of: far above the roundings of their making
// (about 1e-12), below the tens of nanometres by which two arcs that meet
// across a short offset between them are moved off their circles.
constexpr double kOnCarrier = 1e-8;

using Point = std::array<double, 3>;
using offsetpass::KeyOf;
using offsetsel::OffCurve;

// Whether the piece's ends lie on the offset at d1 of contour span s, and
// those of its offset by d2 - d1 on the offset of s at d2: then the
// piece's offset is a piece of s's.
bool PieceOfOffset(const CSpan& piece, const CSpan& s, double d1, double d2) {
  if (!(s.IsLine() || s.IsArc()) || piece.IsLine() != s.IsLine()) return false;
  // Most spans asked are the neighbours of the piece's own. An arc's
  // offsets keep its centre, which tells an arc's apart before any offset
  // is made; the offset at d1 tells a line's apart before the other two.
  if (s.IsArc() && !(piece.m_ptCentre == s.m_ptCentre)) return false;
  CSpan at1;
  if (s.Offset(d1, at1) != 0) return false;
  if (at1.IsArc() && !(piece.m_ptCentre == at1.m_ptCentre)) return false;
  if (!(OffCurve(at1, piece.m_ptStart) <= kOnCarrier && OffCurve(at1, piece.m_ptEnd) <= kOnCarrier)) return false;
  CSpan at2, moved;
  if (s.Offset(d2, at2) != 0 || piece.Offset(d2 - d1, moved) != 0) return false;
  return OffCurve(at2, moved.m_ptStart) <= kOnCarrier && OffCurve(at2, moved.m_ptEnd) <= kOnCarrier;
}

Point PointOf(const C3dPoint& p) { return {p.x, p.y, p.z}; }

// A piece of a pass as the test of an empty pass reads it: a line from a
// to b, or an arc from a to b about c of radius r, running anticlockwise
// where sense is 1, clockwise where it is -1, whether it turns less than
// half a turn.
struct Side {
  bool bArc = false, bMinor = false;
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0, cx = 0.0, cy = 0.0, r = 0.0, sense = 1.0;
};

Side SideOf(const CSpan& s) {
  Side k;
  k.ax = s.m_ptStart.x;
  k.ay = s.m_ptStart.y;
  k.bx = s.m_ptEnd.x;
  k.by = s.m_ptEnd.y;
  if (s.IsArc()) {
    k.bArc = true;
    k.cx = s.m_ptCentre.x;
    k.cy = s.m_ptCentre.y;
    k.r = s.m_dRadius;
    k.sense = s.m_nDir == quadrel::kArcCW ? -1.0 : 1.0;
    const double ux = k.ax - k.cx, uy = k.ay - k.cy, wx = k.bx - k.cx, wy = k.by - k.cy;
    k.bMinor = k.sense * (ux * wy - uy * wx) > 0.0;
  }
  return k;
}

// No less than the distance from (x, y) to the piece: an arc's own where
// the point's direction from its centre lies within an arc under half a
// turn, else the nearer end's.
double DistanceAbove(const Side& k, double x, double y) {
  if (!k.bArc) return std::sqrt(offsetsel::SegmentDist2(k.ax, k.ay, k.bx, k.by, x, y));
  const double vx = x - k.cx, vy = y - k.cy;
  if (k.bMinor && k.sense * ((k.ax - k.cx) * vy - (k.ay - k.cy) * vx) >= 0.0 &&
      k.sense * (vx * (k.by - k.cy) - vy * (k.bx - k.cx)) >= 0.0) {
    return std::fabs(std::sqrt(vx * vx + vy * vy) - k.r);
  }
  return std::sqrt(std::min(offsetsel::Dist2(x, y, k.ax, k.ay), offsetsel::Dist2(x, y, k.bx, k.by)));
}

// Squared distance from (x, y) to the box, 0 inside it.
double BoxDist2(const SpanBox& b, double x, double y) {
  const double dx = std::max({b.x0 - x, 0.0, x - b.x1}), dy = std::max({b.y0 - y, 0.0, y - b.y1});
  return dx * dx + dy * dy;
}

// Whether every point of the square of half side half about (x, y) lies
// nearer than reach to the line piece k. Where the feet of all its points
// on the piece's line fall between the piece's ends, their distances from
// the piece are those from its line, which differ from the middle's by no
// more than the square's spread across the line: its half side for a line
// along an axis, where the half diagonal bounds the difference for any
// piece. The squares beside a slot's long sides are so done at a quarter
// of its width, not only once their half diagonal is below the margin by
// which the slot is narrower than the tool.
bool LineHolds(const Side& k, double x, double y, double half, double reach) {
  if (k.bArc) return false;
  const double dx = k.bx - k.ax, dy = k.by - k.ay;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0)) return false;
  const double ux = dx / length, uy = dy / length;
  const double spread = half * (std::fabs(ux) + std::fabs(uy)) * (1.0 + 1e-9);
  const double px = x - k.ax, py = y - k.ay;
  const double along = px * ux + py * uy, across = std::fabs(px * uy - py * ux);
  return along >= spread && along + spread <= length && across + spread < reach;
}

// The sides in runs of kRun that follow one another, each run boxed, and
// the runs in groups of kRun, each group boxed: a chain's sides that
// follow one another lie near one another, so that the side nearest a
// point is found passing over the boxes that lie no nearer than the
// nearest side met so far. boxes are the sides' spans' own (BoxOfSpan),
// each grown here by far more than the roundings of an arc's extent and
// of the distances to it.
class CSideRuns {
 public:
  static constexpr size_t kRun = 16;

  CSideRuns(const std::vector<Side>& sides, const std::vector<SpanBox>& boxes) : m_sides(sides) {
    const size_t count = sides.size();
    m_runs.reserve((count + kRun - 1) / kRun);
    for (size_t i = 0; i < count; ++i) {
      SpanBox b = boxes[i];
      b.Grow(1e-12 * (1.0 + std::max({std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1), std::fabs(b.y1)})));
      if (i % kRun == 0) {
        m_runs.push_back(b);
      } else {
        m_runs.back().Add(b);
      }
    }
    for (size_t r = 0; r < m_runs.size(); ++r) {
      if (r % kRun == 0) {
        m_groups.push_back(m_runs[r]);
      } else {
        m_groups.back().Add(m_runs[r]);
      }
    }
  }

  // The least distance from (x, y) to a side (DistanceAbove), or the first
  // one met below below; hint, the side to begin with, becomes the one that
  // gave it, and so does nearest where that is not below. taken grows by
  // the sides and boxes met.
  double Nearest(double x, double y, double below, size_t& hint, long& taken, size_t& nearest) const {
    double least = DistanceAbove(m_sides[hint], x, y);
    ++taken;
    nearest = hint;
    if (least < below) return least;
    const size_t groups = m_groups.size();
    const size_t first = hint / (kRun * kRun);
    for (size_t k = 0; k < groups; ++k) {
      const size_t g = first + k < groups ? first + k : first + k - groups;
      ++taken;
      if (!(BoxDist2(m_groups[g], x, y) < least * least)) continue;
      const size_t runEnd = std::min(m_runs.size(), (g + 1) * kRun);
      for (size_t r = g * kRun; r < runEnd; ++r) {
        ++taken;
        if (!(BoxDist2(m_runs[r], x, y) < least * least)) continue;
        const size_t sideEnd = std::min(m_sides.size(), (r + 1) * kRun);
        for (size_t i = r * kRun; i < sideEnd; ++i) {
          const double distance = DistanceAbove(m_sides[i], x, y);
          ++taken;
          if (distance < least) {
            least = distance;
            nearest = i;
            if (least < below) {
              hint = i;
              return least;
            }
          }
        }
      }
    }
    return least;
  }

 private:
  const std::vector<Side>& m_sides;
  std::vector<SpanBox> m_runs, m_groups;
};

// The sides and boxes the test below may take, at most (more for more
// sides: a split that grows with the square of the sides is what the test
// spares), and the least half side of its squares.
constexpr long kCellDistances = 1L << 14;
constexpr long kMostCellDistances = 1L << 22;
constexpr double kLeastHalf = 1e-6;

// Whether every point of the box lies nearer than reach to a side. The box
// is covered by squares, side by side along its longer side. A point's
// distance from a side differs from that of the square's middle by no
// more than the square's half diagonal: a square whose middle lies nearer
// a side than reach by that much is done, and so is one beside the line
// nearest its middle whose points all lie nearer than reach to it
// (LineHolds), and one that lies beyond the box; the others are
// quartered, while the sides and boxes met keep within the budget and
// their half sides not below kLeastHalf. Where the region the sides bound
// (which lies within the box) holds a disc of radius reach, its middle is
// never done; where a square's middle inside the box lies reach or
// farther from every side, the test fails at once.
bool AllNearerThan(const std::vector<Side>& sides, const std::vector<SpanBox>& boxes, const SpanBox& box,
                   double reach) {
  struct Cell {
    double x, y, half;
  };
  if (sides.empty()) return false;
  const double width = box.x1 - box.x0, height = box.y1 - box.y0;
  const double half = 0.5 * std::min(width, height);
  if (!(half > 0.0)) return false;
  const CSideRuns runs(sides, boxes);
  const long count = static_cast<long>(sides.size());
  const long budget = std::clamp(count * count / 4, kCellDistances, kMostCellDistances);
  const double across = std::ceil(std::max(width, height) / (2.0 * half) - 1e-9);
  if (!(across <= static_cast<double>(budget))) return false;
  std::vector<Cell> cells;
  for (int k = 0; k < static_cast<int>(across); ++k) {
    const double at = (2.0 * k + 1.0) * half;
    cells.push_back(width >= height ? Cell{box.x0 + at, box.y0 + half, half} : Cell{box.x0 + half, box.y0 + at, half});
  }
  long taken = 0;
  // From the side that did the last square: neighbouring squares lie near
  // the same sides.
  size_t hint = 0;
  while (!cells.empty()) {
    const Cell c = cells.back();
    cells.pop_back();
    if (c.x - c.half > box.x1 || c.y - c.half > box.y1) continue;
    const double within = reach - c.half * (std::sqrt(2.0) * (1.0 + 1e-9));
    size_t nearest = hint;
    const double least = runs.Nearest(c.x, c.y, within, hint, taken, nearest);
    if (least < within || (least < reach && LineHolds(sides[nearest], c.x, c.y, c.half, reach))) continue;
    if ((BoxHolds(box, c.x, c.y) && !(least < reach)) || taken > budget || c.half < kLeastHalf) return false;
    const double q = 0.5 * c.half;
    for (const double dx : {-q, q}) {
      for (const double dy : {-q, q}) cells.push_back(Cell{c.x + dx, c.y + dy, q});
    }
  }
  return true;
}

// While a pass is made from the pass before on a helper engine of its
// own: that pass stands for the helper's contour, and the pocket has
// asked whether it leaves room (LeavesNothing) already.
thread_local bool t_fromPassBefore = false;

// The starts of a chain's spans, read one after another, while they keep
// within across of the first, or within a box whose shorter side is no
// longer than strip (a slot along an axis, however long beside its
// width), or, from a straight run of lines at least half across long met
// while they kept within across of the first, within a strip of that
// width beside the run (a slot at a slant, whose long sides are lines or
// lines in a row: its box may be wide). A larger region strays beyond
// these within a few spans.
class CStartsNear {
 public:
  CStartsNear(const C3dPoint& first, double across, double strip)
      : m_x(first.x), m_y(first.y), m_across(across), m_strip(strip), m_box(SpanBox::At(first.x, first.y)) {}

  bool Take(const CSpan& s) {
    const C3dPoint& p = s.m_ptStart;
    if (!(std::isfinite(p.x) && std::isfinite(p.y))) return false;
    m_bNear = m_bNear && offsetsel::Dist2(p.x, p.y, m_x, m_y) <= m_across * m_across;
    m_box.Add(p.x, p.y);
    if (m_along == Along::kWaiting) {
      if (!m_bNear) {
        m_along = Along::kNone;
      } else if (s.IsLine()) {
        TakeStraight(s);
      } else {
        m_bRun = false;
      }
    }
    if (m_along == Along::kBeside) {
      const double across = m_ux * (p.y - m_ay) - m_uy * (p.x - m_ax);
      m_high = std::max(m_high, across);
      m_low = std::min(m_low, across);
      if (!(m_high - m_low <= m_strip)) m_along = Along::kNone;
    }
    return IsSquare() || m_along == Along::kBeside;
  }

  // Whether the starts so far keep within across of the first or within
  // a box no wider than strip.
  bool IsSquare() const { return m_bNear || std::min(m_box.x1 - m_box.x0, m_box.y1 - m_box.y0) <= m_strip; }
  // Whether they keep within the strip beside a long line, and its
  // direction.
  bool IsBeside(double& ux, double& uy) const {
    ux = m_ux;
    uy = m_uy;
    return m_along == Along::kBeside;
  }

 private:
  enum class Along { kWaiting, kBeside, kNone };

  // The straight run of lines the line s ends: s alone, or the run before
  // it where s starts at its end and ends on its line (within the length
  // tolerance) ahead of it. A long side drawn in pieces is one run. A run
  // half across long starts the strip beside it.
  void TakeStraight(const CSpan& s) {
    const C3dPoint& p = s.m_ptStart;
    const C3dPoint& e = s.m_ptEnd;
    bool bOn = false;
    if (m_bRun && p.x == m_rx1 && p.y == m_ry1) {
      const double dx = m_rx1 - m_rx0, dy = m_ry1 - m_ry0, ex = e.x - m_rx0, ey = e.y - m_ry0;
      const double length2 = dx * dx + dy * dy;
      bOn = length2 > 0.0 && std::fabs(dx * ey - dy * ex) <= CSpan::kTol * std::sqrt(length2) &&
            dx * ex + dy * ey > length2;
    }
    if (!bOn) {
      m_rx0 = p.x;
      m_ry0 = p.y;
    }
    m_bRun = true;
    m_rx1 = e.x;
    m_ry1 = e.y;
    const double dx = m_rx1 - m_rx0, dy = m_ry1 - m_ry0;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length >= 0.5 * m_across && std::isfinite(length)) {
      m_along = Along::kBeside;
      m_ux = dx / length;
      m_uy = dy / length;
      m_ax = m_rx0;
      m_ay = m_ry0;
    }
  }

  double m_x, m_y, m_across, m_strip;
  bool m_bNear = true;
  SpanBox m_box;
  Along m_along = Along::kWaiting;
  bool m_bRun = false;
  double m_rx0 = 0.0, m_ry0 = 0.0, m_rx1 = 0.0, m_ry1 = 0.0;  // the straight run's ends
  double m_ux = 1.0, m_uy = 0.0, m_ax = 0.0, m_ay = 0.0;      // the long run's direction and start
  double m_high = 0.0, m_low = 0.0;                          // the starts' extent beside it (to its left positive)
};

// AllNearerThan for the count spans from first turned about (mx, my) so
// that direction (ux, uy) runs along x: the box of a slot at a slant, the
// direction that of its long sides, then fits it as a slot's along an
// axis does, where the box about the slot itself holds points far from
// it. Turning moves a point's distance from a span by roundings far below
// the slack that reach gives up for it; an arc keeps its radius.
bool TurnedAllNearerThan(const CLinkNode* first, int count, double mx, double my, double ux, double uy,
                         double reach) {
  const double c = ux, s = uy;
  const auto turn = [&](const C3dPoint& p) {
    const double x = p.x - mx, y = p.y - my;
    return C3dPoint(x * c + y * s, y * c - x * s, p.z);
  };
  std::vector<Side> sides;
  std::vector<SpanBox> boxes;
  sides.reserve(static_cast<size_t>(count));
  boxes.reserve(static_cast<size_t>(count));
  const CLinkNode* n = first;
  for (int i = 0; i < count; ++i, n = n->pNext) {
    const CSpan& span = *n->pSpan;
    CSpan turned = span.IsLine() ? CSpan(turn(span.m_ptStart), turn(span.m_ptEnd))
                                 : CSpan(span.m_nDir, turn(span.m_ptStart), turn(span.m_ptCentre), turn(span.m_ptEnd));
    if (span.IsArc()) turned.m_dRadius = span.m_dRadius;
    sides.push_back(SideOf(turned));
    boxes.push_back(BoxOfSpan(turned));
  }
  SpanBox box = boxes.front();
  for (const SpanBox& b : boxes) box.Add(b);
  const double slack = 1e-12 * (1.0 + std::fabs(mx) + std::fabs(my) + (box.x1 - box.x0) + (box.y1 - box.y0));
  return AllNearerThan(sides, boxes, box, reach - slack);
}

// Whether the count spans from first (lines and arcs), chains that close,
// bound a region on the side of d (to their left where d is negative: the
// sign of its area tells) and no point of that region lies as far as
// reach from them: the region lies within a circle of that radius, or
// every square of a grid over it, finer where needed, lies that near one
// of the spans (AllNearerThan). Only regions whose spans' starts keep
// near the first (CStartsNear: within across, or within a box no wider
// than strip) are looked at: the region may reach beyond the circle and
// hold no such disc all the same, and the chains of a larger region fail
// this within a few spans. Most others fail after one look at each span.
bool HoldsNoDisc(const CLinkNode* first, int count, double reach, double d, double across, double strip) {
  if (!(reach > 0.0) || count <= 0) return false;
  CStartsNear near(first->pSpan->m_ptStart, across, strip);
  double sx = 0.0, sy = 0.0;
  const CLinkNode* n = first;
  for (int i = 0; i < count; ++i, n = n->pNext) {
    const C3dPoint& start = n->pSpan->m_ptStart;
    if (!near.Take(*n->pSpan)) return false;
    sx += start.x;
    sy += start.y;
  }
  // Most regions that pass this (the pass before a pass that keeps
  // pieces) hold the mean of their spans' starts reach or farther from
  // every span.
  const double mx = sx / count, my = sy / count;
  bool bNear = false;
  n = first;
  const double reach2 = reach * reach;
  for (int i = 0; i < count && !bNear; ++i, n = n->pNext) {
    const CSpan& s = *n->pSpan;
    bNear = s.IsLine() ? offsetsel::SegmentDist2(s.m_ptStart.x, s.m_ptStart.y, s.m_ptEnd.x, s.m_ptEnd.y, mx, my) < reach2
                       : DistanceAbove(SideOf(s), mx, my) < reach;
  }
  if (!bNear) return false;
  n = first;
  // The circle about the middle of the spans' box: its radius the
  // farthest end of a line, the farthest corner of an arc's box.
  std::vector<SpanBox> boxes;
  boxes.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i, n = n->pNext) {
    const CSpan& s = *n->pSpan;
    // A full turn's box and sweep are not what its ends tell.
    if (!(s.IsLine() || s.IsArc()) || (s.IsArc() && s.m_dRadius > 0.0 && s.m_ptStart == s.m_ptEnd)) return false;
    boxes.push_back(BoxOfSpan(s));
  }
  SpanBox box = boxes.front();
  for (const SpanBox& b : boxes) box.Add(b);
  const double cx = 0.5 * (box.x0 + box.x1), cy = 0.5 * (box.y0 + box.y1);
  double farthest2 = 0.0;
  n = first;
  for (int i = 0; i < count; ++i, n = n->pNext) {
    const CSpan& s = *n->pSpan;
    if (s.IsLine()) {
      farthest2 = std::max({farthest2, offsetsel::Dist2(s.m_ptStart.x, s.m_ptStart.y, cx, cy),
                            offsetsel::Dist2(s.m_ptEnd.x, s.m_ptEnd.y, cx, cy)});
      continue;
    }
    const SpanBox& b = boxes[static_cast<size_t>(i)];
    for (const double x : {b.x0, b.x1}) {
      for (const double y : {b.y0, b.y1}) farthest2 = std::max(farthest2, offsetsel::Dist2(x, y, cx, cy));
    }
  }
  if (!(farthest2 < reach2)) {
    // Beyond the circle, but maybe the region's sides bulge inwards
    // between its corners (a pocket's last pass rounded by the contour's
    // lobes): no point of the box may lie reach from every side. A slot
    // at a slant, whose box holds points far from it, is looked at turned
    // along its axis.
    bool bNearer = false;
    if (near.IsSquare()) {
      std::vector<Side> sides;
      sides.reserve(static_cast<size_t>(count));
      n = first;
      for (int i = 0; i < count; ++i, n = n->pNext) sides.push_back(SideOf(*n->pSpan));
      bNearer = AllNearerThan(sides, boxes, box, reach);
    }
    double ux = 1.0, uy = 0.0;
    if (!bNearer && !(near.IsBeside(ux, uy) && TurnedAllNearerThan(first, count, mx, my, ux, uy, reach))) return false;
  }
  double twiceArea = 0.0;
  n = first;
  for (int i = 0; i < count; ++i, n = n->pNext) {
    const CSpan& s = *n->pSpan;
    twiceArea += (s.m_ptStart.x - cx) * (s.m_ptEnd.y - cy) - (s.m_ptStart.y - cy) * (s.m_ptEnd.x - cx);
    if (s.IsArc() && s.m_dRadius > 0.0) {
      const double sweep = s.GetSweepAngle();
      twiceArea += s.m_dRadius * s.m_dRadius * (sweep - std::sin(sweep));
    }
  }
  // Offsets go to the left of their chains where d is negative: the
  // region the chains bound lies there where its area is positive.
  return d < 0.0 ? twiceArea > 0.0 : twiceArea < 0.0;
}

// Whether the count spans from first are chains one after another in the
// list, each ending where it began, whose spans' starts keep near their
// chain's first (CStartsNear, across and strip), none leading in, none of
// whose regions holds a disc of radius reach (HoldsNoDisc); with
// bSeveral, two chains at least. With bNumbered each chain is one run of
// spans of one contour number, as a contour's are. Together they bound
// the union of their regions where each lies on the side of d: a pocket
// of several bores ends in as many small passes, far apart, that fail
// HoldsNoDisc's first test together. A chain that strays, or does not
// close where it began, ends the reading, mostly within a few spans.
bool ChainsHoldNoDisc(const CLinkNode* first, int count, double reach, double d, double across, double strip,
                      bool bSeveral, bool bNumbered) {
  if (!(reach > 0.0)) return false;
  const CLinkNode* n = first;
  int left = count;
  while (left > 0) {
    const CLinkNode* chain = n;
    const CSpan& head = *chain->pSpan;
    CStartsNear near(head.m_ptStart, across, strip);
    int spans = 0;
    const auto take = [&](const CSpan& s) {
      ++spans;
      n = n->pNext;
      return near.Take(s) && (s.m_nState & COffsetEngine::kLeadIn) == 0 &&
             !(bNumbered && s.m_nID != head.m_nID);
    };
    for (;;) {
      const CSpan& s = *n->pSpan;
      if (!take(s)) return false;
      // A corner of no radius lies where its neighbours meet: one that
      // begins the chain does not close it, one that follows its close
      // belongs to it.
      if (s.m_ptEnd == head.m_ptStart && !(spans == 1 && s.m_ptStart == s.m_ptEnd)) {
        while (spans < left && n->pSpan->m_ptStart == head.m_ptStart && n->pSpan->m_ptEnd == head.m_ptStart) {
          if (!take(*n->pSpan)) return false;
        }
        break;
      }
      if (spans == left || !(s.m_ptEnd == n->pSpan->m_ptStart)) return false;
    }
    if (bNumbered && spans < left && n->pSpan->m_nID == head.m_nID) return false;
    if ((bSeveral && spans == count) || !HoldsNoDisc(chain, spans, reach, d, across, strip)) return false;
    left -= spans;
  }
  return true;
}

// Whether every end of the count spans from first is one of their starts:
// then they make chains that close exactly.
bool EndsAreStarts(const CLinkNode* first, int count) {
  std::vector<Point> starts;
  starts.reserve(static_cast<size_t>(count));
  const CLinkNode* n = first;
  for (int i = 0; i < count; ++i, n = n->pNext) starts.push_back(PointOf(n->pSpan->m_ptStart));
  std::sort(starts.begin(), starts.end());
  n = first;
  for (int i = 0; i < count; ++i, n = n->pNext) {
    if (!std::binary_search(starts.begin(), starts.end(), PointOf(n->pSpan->m_ptEnd))) return false;
  }
  return true;
}

}  // namespace

struct COffsetEngine::CPocketPasses::Impl {
  explicit Impl(COffsetEngine& engine) : e(engine) {}

  COffsetEngine& e;
  // Whether passes can be made from the pass before at all: round corners,
  // the whole check, closed contours. Asked at the first pass.
  int eligible = -1;
  std::unique_ptr<COffsetEngine> helper;
  // A pass in the pass list: its distance, first piece and count.
  struct Held {
    double d = 0.0;
    CLinkNode* first = nullptr;
    int pieces = 0;
  };
  // The last pass that kept pieces, and the last one whose pieces were
  // found on their contour spans' offsets (a pass from which the next can
  // be made where the last one cannot); the pass list's count and tail
  // after the last one (while they hold, both are in place).
  Held last, anchor;
  // The contour's spans in list order, once asked for: the check finds a
  // piece's span by its number, which is its place in the list.
  std::vector<const CSpan*> contour;
  bool bContourRead = false;
  // Whether a contour span leads in (the selection keeps the pieces of its
  // offsets however buried), once asked for: -1 until then.
  mutable int8_t contourLeads = -1;
  int listCount = 0;
  const CLinkNode* listTail = nullptr;
  // Passes are being made from the pass before; where one cannot be, the
  // choice is made again at the next.
  bool bFromPass = false;
  int fromPasses = 0;
  // The work of the split that made the last pass.
  SplitCounts counts;

  // Whether the pass at d can be made from pass p: p on the same side and
  // nearer the contour, the pass list as it was left.
  bool Usable(const Held& p, double d) const {
    return eligible == 1 && p.pieces > 0 && (d > 0.0) == (p.d > 0.0) && std::fabs(d) > std::fabs(p.d) &&
           e.m_lstPasses.GetCount() == listCount && e.m_lstPasses.GetTailNode() == listTail;
  }

  // Whether the pass before is small against the contour spans a pass
  // from the contour would offset: those it came from, in runs of
  // following numbers, and kReach more on either side of each run.
  bool Pays(const Held& p) const {
    if (p.pieces <= kFewPieces) return true;
    int runs = 0;
    uint32_t prev = 0;
    const CLinkNode* n = p.first;
    for (int i = 0; i < p.pieces; ++i, n = n->pNext) {
      const uint32_t key = KeyOf(*n->pSpan);
      const uint16_t ahead = static_cast<uint16_t>((key & 0xffffU) - (prev & 0xffffU));
      if (i == 0 || (key >> 16) != (prev >> 16) || ahead > 2) ++runs;
      prev = key;
    }
    const long taken = std::min<long>(e.m_lstContour.GetCount(), p.pieces + 2L * kReach * runs);
    return 2L * p.pieces <= taken;
  }

  // Whether every piece of pass p lies on the offset of the contour span
  // it carries the numbers of, or of one up to two places from it, and
  // its offset to d on that span's offset at d.
  bool PiecesOnOffsets(const Held& p, double d);

  // Whether the pass at d surely keeps nothing, told from pass p (usable
  // for d) alone.
  bool LeavesNothing(const Held& p, double d) const;

  // The pass at d made from pass p, appended to the pass list: its count
  // of pieces; -1 where it cannot be made so (nothing appended), -2 on an
  // error (m_nError).
  int FromPass(const Held& p, double d);
};

bool COffsetEngine::CPocketPasses::Impl::PiecesOnOffsets(const Held& p, double d) {
  if (!bContourRead) {
    bContourRead = true;
    contour.reserve(static_cast<size_t>(e.m_lstContour.GetCount()));
    for (const CLinkNode* n = e.m_lstContour.GetHeadNode(); n; n = n->pNext) contour.push_back(n->pSpan);
  }
  const size_t count = contour.size();
  const CLinkNode* n = p.first;
  for (int i = 0; i < p.pieces; ++i, n = n->pNext) {
    const CSpan& piece = *n->pSpan;
    // The spans are numbered from 1 along the list, the numbers repeating
    // every 65 536 spans.
    const size_t line = static_cast<uint16_t>(piece.m_nLine);
    bool bOn = false;
    for (size_t at = line == 0 ? 65535 : line - 1; at < count && !bOn; at += 65536) {
      const CSpan& s = *contour[at];
      if (s.m_nID != piece.m_nID || s.m_nLine != piece.m_nLine) continue;
      for (const int k : {0, -1, 1, -2, 2}) {
        const size_t near = at + static_cast<size_t>(static_cast<ptrdiff_t>(k));
        if (near < count && PieceOfOffset(piece, *contour[near], p.d, d)) {
          bOn = true;
          break;
        }
      }
    }
    if (!bOn) return false;
  }
  return true;
}

// The pass at d is pass p offset by the step on the same side (the
// corners rolled): the points of the region p's chains bound that lie the
// step away from them, or farther. Where those chains close exactly and
// bound a region on the side the passes go (the sign of its area tells: a
// pocket's inside, not the outside of an island), no contour span leads
// in (the selection keeps its offsets' pieces however buried), and no
// point of that region lies as far from them as the step less twice what
// a point of a piece the selection keeps may lie inside its clearance, no
// piece is left (HoldsNoDisc). The round pass before the last of a pocket
// is such a region. Every raw span of its offset crosses nearly every
// other near its middle, so that the split of that offset grows with the
// square of its spans (a circle of 1 000 lines: 40 ms, where each of its
// passes takes a quarter of a millisecond).
bool COffsetEngine::CPocketPasses::Impl::LeavesNothing(const Held& p, double d) const {
  const double reach = std::fabs(d) - std::fabs(p.d) - 2.0 * offsetsel::KeptDepth(e);
  // The pass before's spans all start within twice the circle's diameter,
  // or within a box no wider than the diameter (a slot's last pass).
  if (!(HoldsNoDisc(p.first, p.pieces, reach, d, 4.0 * reach, 2.0 * reach) && EndsAreStarts(p.first, p.pieces)) &&
      !ChainsHoldNoDisc(p.first, p.pieces, reach, d, 4.0 * reach, 2.0 * reach, true, false)) {
    return false;
  }
  if (contourLeads < 0) {
    contourLeads = 0;
    for (const CLinkNode* k = e.m_lstContour.GetHeadNode(); k && contourLeads == 0; k = k->pNext) {
      if ((k->pSpan->m_nState & kLeadIn) != 0) contourLeads = 1;
    }
  }
  return contourLeads == 0;
}

// A tool that cannot enter a bore, or any of several: the offset is the
// region the contour bounds cut back by |d|, as the pass before's is cut
// back by the step (LeavesNothing). The contour must be chains one after
// another, each of one contour number, each span ending where the next
// starts and the last where its chain's first does, each chain's region
// on the side of d (ChainsHoldNoDisc), none crossing or touching itself or
// another: a chain the other way round (clockwise beside the others) or
// one crossing itself bounds a region that reaches beyond its box. Every
// raw span of such an offset runs beyond the middle and crosses nearly
// every other there: a bore of 3 000 lines 0.01 mm smaller than the tool
// took half a second to find no pass.
bool offsetpass::ContourLeavesNoRoom(const COffsetEngine& e, double d) {
  // Once the pass list holds pieces (a pocket's first pass kept some), the
  // offsets that follow are not looked at: the passes of a pocket after its
  // first are told empty from the pass before (LeavesNothing), and its
  // deeper passes, whose discs are wide beside the contour, would each look
  // at every span. Nor is a pass made from the pass before, which the
  // pocket has asked of already.
  if (d == 0.0 || !e.m_bRollCorners || e.m_bFastCheck || IsPlainOffsetSearch() || !e.m_lstPasses.IsEmpty() ||
      t_fromPassBefore) {
    return false;
  }
  const CLinkList& contour = e.m_lstContour;
  const CLinkNode* first = contour.GetHeadNode();
  // A raw offset of few spans beside the contour's is split and asked in
  // less time than the contour is looked at.
  const long raw = e.m_lstOffset.GetCount();
  if (!first || raw * raw < contour.GetCount()) return false;
  const double reach = std::fabs(d) - 2.0 * offsetsel::KeptDepth(e);
  // A slot the tool cannot enter may be long beside its width: each
  // chain's spans start within eight times the circle's diameter of its
  // first, or within a box no wider than twice the diameter.
  if (!ChainsHoldNoDisc(first, contour.GetCount(), reach, d, 16.0 * reach, 4.0 * reach, false, true)) return false;
  return offsetsel::ContoursAreSimple(e);
}

int COffsetEngine::CPocketPasses::Impl::FromPass(const Held& p, double d) {
  // The pieces of the pass, linked into their chains by their ends.
  std::vector<CLinkNode*> pieces;
  CLinkNode* at = p.first;
  for (int i = 0; i < p.pieces; ++i, at = at->pNext) pieces.push_back(at);
  if (pieces.size() > static_cast<size_t>(kMostSpans) / 2) return -1;
  std::vector<std::pair<Point, int>> starts;
  starts.reserve(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) starts.emplace_back(PointOf(pieces[i]->pSpan->m_ptStart), static_cast<int>(i));
  std::sort(starts.begin(), starts.end());
  for (size_t i = 1; i < starts.size(); ++i) {
    // Chains that touch where they start: which way goes on is not told.
    if (starts[i].first == starts[i - 1].first) return -1;
  }
  std::vector<int> next(pieces.size(), -1);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Point end = PointOf(pieces[i]->pSpan->m_ptEnd);
    const auto it = std::lower_bound(starts.begin(), starts.end(), std::make_pair(end, -1));
    if (it == starts.end() || it->first != end) return -1;
    next[i] = it->second;
  }

  if (!helper) helper = std::make_unique<COffsetEngine>();
  COffsetEngine& h = *helper;
  offsetpass::PassTuning::Of(e).ApplyTo(h);
  h.m_bNoProgress = 1;
  h.m_pMachine = e.m_pMachine;
  h.m_nError = 0;
  h.m_lstContour.Init("Pass1.tmp");
  h.m_lstOffset.Init("Pass3.tmp");
  h.m_lstPasses.Init("Pass4.tmp");

  // Each chain a contour of its own number, in its order; the contour
  // number and span number of every piece kept to be given back to the
  // pieces of the pass made from it.
  std::vector<uint32_t> keys;
  std::vector<Point> origins;
  keys.reserve(pieces.size());
  origins.reserve(pieces.size());
  std::vector<char> seen(pieces.size(), 0);
  int chains = 0;
  for (size_t first = 0; first < pieces.size(); ++first) {
    if (seen[first]) continue;
    if (++chains > 32000) return -1;
    size_t i = first;
    do {
      if (seen[i]) return -1;
      seen[i] = 1;
      CSpan s = *pieces[i]->pSpan;
      keys.push_back(KeyOf(s));
      origins.push_back(PointOf(s.m_ptStart));
      s.m_nID = static_cast<int16_t>(chains);
      if (!h.m_lstContour.AddTail(s)) {
        FailForWantOfMemory(e);
        return -2;
      }
      i = static_cast<size_t>(next[i]);
    } while (i != first);
  }
  if (!h.m_lstContour.SplitFullCircles(h.m_dGapTolerance) || !COffsetEngine::InsertCornerArcs(h.m_lstContour)) {
    FailForWantOfMemory(e);
    return -2;
  }
  if (h.m_lstContour.GetCount() > kMostSpans) return -1;
  // The corners added (arcs of no radius) and the halves of full circles
  // take the numbers of the piece before them.
  std::vector<uint32_t> spanKeys;
  spanKeys.reserve(static_cast<size_t>(h.m_lstContour.GetCount()));
  size_t piece = 0;
  int line = 0;
  for (CLinkNode* n = h.m_lstContour.GetHeadNode(); n; n = n->pNext) {
    CSpan& s = *n->pSpan;
    const bool bCorner = s.IsArc() && s.m_dRadius == 0.0;
    if (!bCorner && piece < keys.size() && PointOf(s.m_ptStart) == origins[piece]) {
      spanKeys.push_back(keys[piece++]);
    } else {
      if (spanKeys.empty()) return -1;
      spanKeys.push_back(spanKeys.back());
    }
    s.m_nLine = static_cast<int16_t>(++line);
  }
  if (piece != keys.size()) return -1;
  h.m_lstContour.Compact();

  const double step = d - p.d;
  int kept = 0;
  {
    const offsetpass::CRawOffsetUntouched untouched;
    struct FromPassBefore {
      FromPassBefore() { t_fromPassBefore = true; }
      ~FromPassBefore() { t_fromPassBefore = false; }
    } const fromPassBefore;
    h.OffsetContour(step);
    kept = h.m_nError == 0 ? h.SplitAndSelect(step) : 0;
  }
  h.m_lstOffset.RemoveAll();
  // What the thread read of the engine's contour is read again: the
  // outline it keeps is this contour's now.
  offsetsel::ContourChanged();
  if (h.m_nError != 0) {
    e.m_nError = h.m_nError;
    return -2;
  }
  // Only chains that close exactly, one after another, stand for the pass.
  if (!offsetpass::ReadPass(h.m_lstPasses.GetHeadNode()).closed) return -1;
  kept = 0;
  for (const CLinkNode* n = h.m_lstPasses.GetHeadNode(); n; n = n->pNext) {
    CSpan s = *n->pSpan;
    const size_t at = static_cast<size_t>(static_cast<uint16_t>(s.m_nLine)) - 1;
    if (at < spanKeys.size()) {
      s.m_nID = static_cast<int16_t>(spanKeys[at] >> 16);
      s.m_nLine = static_cast<int16_t>(spanKeys[at] & 0xffffU);
    }
    if (!e.m_lstPasses.AddTail(s)) {
      FailForWantOfMemory(e);
      return -2;
    }
    ++kept;
  }
  h.m_lstPasses.RemoveAll();
  h.m_lstContour.RemoveAll();
  return kept;
}

COffsetEngine::CPocketPasses::CPocketPasses(COffsetEngine& e) : m_p(std::make_unique<Impl>(e)) {}

COffsetEngine::CPocketPasses::~CPocketPasses() = default;

int COffsetEngine::CPocketPasses::FromPasses() const { return m_p->fromPasses; }

COffsetEngine::SplitCounts COffsetEngine::CPocketPasses::GetSplitCounts() const { return m_p->counts; }

int COffsetEngine::CPocketPasses::Make(double d) {
  Impl& m = *m_p;
  COffsetEngine& e = m.e;
  if (m.eligible < 0) {
    m.eligible = e.m_bRollCorners && !e.m_bFastCheck && !IsPlainOffsetSearch() &&
                         offsetpass::ContoursClose(e.m_lstContour, e.m_dGapTolerance)
                     ? 1
                     : 0;
  }
  if (m.Usable(m.last, d) && m.LeavesNothing(m.last, d)) {
    m.counts = SplitCounts();
    return 0;
  }
  CLinkNode* before = e.m_lstPasses.IsEmpty() ? nullptr : e.m_lstPasses.GetTailNode();
  int kept = -1;
  if (m.Usable(m.last, d) && (m.bFromPass || m.Pays(m.last))) {
    // Only pieces on their contour spans' offsets give those offsets
    // again: an end moved (as where two arcs meet across a short offset)
    // leaves its piece off them, and its offset off the next pass. The
    // pass is then made from the last pass found on them.
    const Impl::Held* from = nullptr;
    if (m.PiecesOnOffsets(m.last, d)) {
      m.anchor = m.last;
      from = &m.last;
    } else if (m.Usable(m.anchor, d) && m.PiecesOnOffsets(m.anchor, d)) {
      from = &m.anchor;
    }
    if (from) kept = m.FromPass(*from, d);
    if (kept == -2) return 0;
    if (kept >= 0) m.counts = m.helper->GetSplitCounts();
    m.bFromPass = kept >= 0;
    if (kept >= 0) ++m.fromPasses;
  }
  if (kept < 0) {
    e.m_lstOffset.Init("Pass3.tmp");
    {
      const offsetpass::CRawOffsetUntouched untouched;
      e.OffsetContour(d);
      kept = e.m_nError == 0 ? e.SplitAndSelect(d) : 0;
    }
    e.m_lstOffset.RemoveAll();
    if (e.m_nError != 0) return 0;
    m.counts = e.GetSplitCounts();
  }
  CLinkNode* first = before ? before->pNext : e.m_lstPasses.GetHeadNode();
  if (first) {
    int pieces = 0;
    for (const CLinkNode* n = first; n; n = n->pNext) ++pieces;
    m.last = Impl::Held{d, first, pieces};
    m.listCount = e.m_lstPasses.GetCount();
    m.listTail = e.m_lstPasses.GetTailNode();
  }
  return kept;
}
