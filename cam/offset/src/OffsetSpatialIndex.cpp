// The bounding-volume tree of span boxes used by the offset engine's
// splitting and selection.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "offset/SpanIndex.h"
#include "quadrel/C3dRect.h"
#include "toolpath/LinkList.h"
#include "toolpath/Span.h"

namespace {

constexpr int kLeafSize = 4;
// From this many starts the lone ones are found among starts sorted by
// buckets first, about this many to a bucket.
constexpr size_t kBucketsFrom = 4096;
constexpr size_t kStartsABucket = 8;

bool g_bPlainOffsetSearch = false;
CPassStarts* g_pPassStarts = nullptr;  // the innermost living index

bool Holds(const SpanBox& outer, const SpanBox& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

}  // namespace

void SetPlainOffsetSearch(bool bPlain) { g_bPlainOffsetSearch = bPlain; }
bool IsPlainOffsetSearch() { return g_bPlainOffsetSearch; }

SpanBox BoxOfSpan(const CSpan& span) {
  if (span.IsLine()) {
    // The extent of a line is the box of its ends (as long as they are
    // numbers).
    const C3dPoint& p = span.m_ptStart;
    const C3dPoint& q = span.m_ptEnd;
    if (!std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(q.x) && !std::isnan(q.y)) {
      return SpanBox{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    }
  }
  // An arc's sides on plain numbers where its ends are numbers, else the
  // rectangle's.
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  if (!span.GetArcExtentXY(x0, y0, x1, y1)) {
    const C3dRect r = span.GetExtent();
    x0 = r.low.x;
    y0 = r.low.y;
    x1 = r.high.x;
    y1 = r.high.y;
  }
  return SpanBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

void PermuteBoxes(std::vector<SpanBox>& boxes, const std::vector<int>& from) {
  std::vector<char> done(boxes.size(), 0);
  for (size_t s = 0; s < boxes.size(); ++s) {
    if (done[s]) continue;
    const SpanBox first = boxes[s];
    for (size_t j = s;;) {
      done[j] = 1;
      const size_t k = static_cast<size_t>(from[j]);
      if (k == s) {
        boxes[j] = first;
        break;
      }
      boxes[j] = boxes[k];
      j = k;
    }
  }
}

void UnpermuteBoxes(std::vector<SpanBox>& boxes, const std::vector<int>& from) {
  std::vector<char> done(boxes.size(), 0);
  for (size_t s = 0; s < boxes.size(); ++s) {
    if (done[s]) continue;
    done[s] = 1;
    SpanBox carry = boxes[s];
    for (size_t j = static_cast<size_t>(from[s]); j != s; j = static_cast<size_t>(from[j])) {
      std::swap(carry, boxes[j]);
      done[j] = 1;
    }
    boxes[s] = carry;
  }
}

void CSpanIndex::Build(std::vector<SpanBox> boxes) {
  m_boxes = std::move(boxes);
  const int n = static_cast<int>(m_boxes.size());
  m_order.resize(n);
  for (int i = 0; i < n; ++i) m_order[i] = i;
  m_leafOf.assign(n, -1);
  m_nodes.clear();
  m_nodes.reserve(n > 0 ? 2 * (n / kLeafSize + 1) : 0);
  if (n > 0) BuildNode(-1, 0, n);
}

int CSpanIndex::BuildNode(int parent, int first, int count) {
  const int id = static_cast<int>(m_nodes.size());
  m_nodes.push_back(Node());
  Node node;
  node.parent = parent;
  node.first = first;
  node.count = count;
  node.box = m_boxes[m_order[first]];
  for (int i = first + 1; i < first + count; ++i) node.box.Add(m_boxes[m_order[i]]);
  if (count <= kLeafSize) {
    for (int i = first; i < first + count; ++i) m_leafOf[m_order[i]] = id;
    m_nodes[id] = node;
    return id;
  }
  // Halve at the median of the box centres along the longer side.
  const bool bAlongX = node.box.x1 - node.box.x0 >= node.box.y1 - node.box.y0;
  const auto centre = [&](int item) {
    const SpanBox& b = m_boxes[item];
    return bAlongX ? b.x0 + b.x1 : b.y0 + b.y1;
  };
  const int half = count / 2;
  std::nth_element(m_order.begin() + first, m_order.begin() + first + half, m_order.begin() + first + count,
                   [&](int a, int b) { return centre(a) < centre(b); });
  m_nodes[id] = node;
  const int left = BuildNode(id, first, half);
  const int right = BuildNode(id, first + half, count - half);
  m_nodes[id].left = left;
  m_nodes[id].right = right;
  return id;
}

void CSpanIndex::Grow(int item, const SpanBox& box) {
  m_boxes[item].Add(box);
  for (int id = m_leafOf[item]; id >= 0; id = m_nodes[id].parent) {
    if (Holds(m_nodes[id].box, box)) break;
    m_nodes[id].box.Add(box);
  }
}

void CSpanIndex::Query(const SpanBox& box, double reach, std::vector<int>& out) const {
  QueryIf([&](const SpanBox& b) { return BoxesWithin(b, box, reach); }, out);
}

namespace {

// A coordinate as the index holds it, not a number where a float cannot.
float ToFloat(double v) {
  return std::fabs(v) <= kFloatHeld ? static_cast<float>(v) : std::numeric_limits<float>::quiet_NaN();
}

// The most a coordinate of size |v| moves when held as a float.
double Rounding(double v) { return 6.0e-8 * std::fabs(v) + 1e-37; }

}  // namespace

// The whole cells below the coordinate: from 1 up, the conversion's
// truncation is the floor.
inline int CPassStarts::Column(double x) const {
  const double c = (x - m_x0) / m_cell;
  return c >= 1.0 ? static_cast<int>(std::min(c, static_cast<double>(m_nColumns - 1))) : 0;
}

inline int CPassStarts::Row(double y) const {
  const double r = (y - m_y0) / m_cell;
  return r >= 1.0 ? static_cast<int>(std::min(r, static_cast<double>(m_nRows - 1))) : 0;
}

CPassStarts::CPassStarts(const CLinkList& list) : m_list(list), m_pOuter(g_pPassStarts) {
  const int count = list.GetCount();
  m_nodes.reserve(static_cast<size_t>(count));
  m_starts.reserve(static_cast<size_t>(count));
  SpanBox all;
  bool bUnheld = false;
  // The spans lie apart in memory: each start is asked for some nodes
  // ahead of the one read.
  CSpanFetchAhead ahead(list.GetHeadNode(), [](const CSpan* span) { return &span->m_ptStart; });
  for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
    ahead.Step();
    const C3dPoint& p = n->pSpan->m_ptStart;
    if (m_nodes.empty()) {
      all = SpanBox::At(p.x, p.y);
    } else {
      all.Add(p.x, p.y);
    }
    m_nodes.push_back(n);
    const Start start{ToFloat(p.x), ToFloat(p.y)};
    m_starts.push_back(start);
    bUnheld = bUnheld || std::isnan(start.x) || std::isnan(start.y);
  }
  m_bUnheld = bUnheld;
  const int n = static_cast<int>(m_nodes.size());
  // About two starts to a cell; one cell when the starts are no usable
  // numbers or lie too far apart for a grid.
  const double width = all.x1 - all.x0;
  const double height = all.y1 - all.y0;
  const double area = std::max(width, 1e-9) * std::max(height, 1e-9);
  m_x0 = all.x0;
  m_y0 = all.y0;
  m_nColumns = m_nRows = 1;
  m_cell = 1.0;
  if (n > 8 && !m_bUnheld && std::isfinite(area) && width < 1e12 && height < 1e12) {
    m_cell = std::sqrt(2.0 * area / n);
    const double columns = std::ceil(width / m_cell) + 1.0;
    const double rows = std::ceil(height / m_cell) + 1.0;
    if (m_cell > 0.0 && columns * rows <= 4.0 * n + 16.0) {
      m_nColumns = static_cast<int>(columns);
      m_nRows = static_cast<int>(rows);
    } else {
      m_cell = 1.0;
    }
  }
  // The lone starts are found through the grid's cells where it has more
  // than one and they are wide beside kLone; else among the starts sorted
  // by x first, whose buckets take the room that the grid takes after it.
  const bool bLoneInCells = (m_nColumns > 1 || m_nRows > 1) && m_cell >= kLoneCell * kLone;
  if (!bLoneInCells) FindLone();
  m_alive.assign(static_cast<size_t>(n), 1);
  m_nAlive = n;
  // Each start's cell is worked out twice, once to count the cells' starts
  // and once to place them: cheaper than holding it for every piece.
  const size_t cells = static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows);
  const auto cellOf = [&](int i) { return Row(m_starts[i].y) * m_nColumns + Column(m_starts[i].x); };
  m_cellStart.assign(cells + 1, 0);
  for (int i = 0; i < n; ++i) ++m_cellStart[cellOf(i) + 1];
  for (size_t k = 0; k < cells; ++k) m_cellStart[k + 1] += m_cellStart[k];
  m_cellEnd.assign(m_cellStart.begin(), m_cellStart.end() - 1);
  m_cellItems.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) m_cellItems[m_cellEnd[cellOf(i)]++] = i;
  if (bLoneInCells) FindLoneInCells();
  g_pPassStarts = this;
}

// Whether the starts of items a and b, as the nodes hold them, lie within
// kLone of each other along x and along y.
bool CPassStarts::NearStarts(int a, int b) const {
  const C3dPoint& p = m_nodes[a]->pSpan->m_ptStart;
  const C3dPoint& q = m_nodes[b]->pSpan->m_ptStart;
  return std::fabs(q.x - p.x) <= kLone && !(std::fabs(q.y - p.y) > kLone);
}

void CPassStarts::FindLoneInCells() {
  const int n = static_cast<int>(m_starts.size());
  // Every start is held here: a start a float cannot hold leaves one cell.
  m_lone.assign(static_cast<size_t>(n), 1);
  // Two starts that may lie within kLone of each other, as their floats
  // hold them (within kLone and the roundings of both), are told by the
  // starts themselves.
  const auto meet = [&](int i, int j) {
    const double ax = m_starts[i].x, ay = m_starts[i].y, bx = m_starts[j].x, by = m_starts[j].y;
    if (std::fabs(bx - ax) > kLone + Rounding(ax) + Rounding(bx) ||
        std::fabs(by - ay) > kLone + Rounding(ay) + Rounding(by) || !NearStarts(i, j)) {
      return;
    }
    m_lone[i] = 0;
    m_lone[j] = 0;
  };
  const auto low = [](double f) { return f - Rounding(f); };
  // The reach and the slack of the test of a cell's sides below, along one
  // axis, as they are for the largest coordinate a start of the cell may
  // have (a cell's width beyond its sides, low to high from origin): each
  // only grows with the size of a coordinate, so that a start farther
  // inside than these passes neither side. Only the others are worked out
  // start by start.
  struct Inside {
    double far, reach, low, high;
    bool Holds(double v) const { return std::fabs(v) <= far && v - reach >= low && v + reach < high; }
  };
  const auto insideOf = [&](double lowSide, double highSide, double origin) {
    const double far = std::max(std::fabs(lowSide), std::fabs(highSide)) + m_cell;
    const double round = Rounding(far);
    const double reach = kLone + round + 1.01 * Rounding(far + kLone + round);
    const double slack = 1e-9 * (std::fabs(origin) + far + highSide - origin + reach);
    return Inside{far, reach, lowSide + slack, highSide - slack};
  };
  for (int r = 0; r < m_nRows; ++r) {
    const double lowY = m_y0 + r * m_cell, highY = m_y0 + (r + 1) * m_cell;
    const Inside insideY = insideOf(lowY, highY, m_y0);
    for (int c = 0; c < m_nColumns; ++c) {
      const int cell = r * m_nColumns + c;
      const int begin = m_cellStart[cell], end = m_cellEnd[cell];
      if (begin == end) continue;
      // The pairs within the cell: a few starts each against each; more
      // put in order by x as the floats hold it, in place (the searches ask
      // a cell's pieces in list order, whatever their order in it), each
      // against those that follow within kLone and the rounding.
      if (end - begin > kFewInCell) {
        std::sort(m_cellItems.begin() + begin, m_cellItems.begin() + end,
                  [&](int a, int b) { return m_starts[a].x < m_starts[b].x; });
      }
      for (int k = begin; k < end; ++k) {
        const double ax = m_starts[m_cellItems[k]].x, most = ax + Rounding(ax) + kLone;
        for (int l = k + 1; l < end; ++l) {
          if (end - begin > kFewInCell && low(m_starts[m_cellItems[l]].x) > most) break;
          meet(m_cellItems[k], m_cellItems[l]);
        }
      }
      // A start whose reach, kLone and the roundings of it and of another
      // start, may pass a side of the cell, against the starts beyond it.
      // The cells of a coordinate never fall as it grows; a coordinate
      // farther inside than the roundings of the cell's sides stays inside.
      const double lowX = m_x0 + c * m_cell, highX = m_x0 + (c + 1) * m_cell;
      const Inside insideX = insideOf(lowX, highX, m_x0);
      for (int k = begin; k < end; ++k) {
        const int i = m_cellItems[k];
        const double ax = m_starts[i].x, ay = m_starts[i].y;
        if (insideX.Holds(ax) && insideY.Holds(ay)) continue;
        const double rx = Rounding(ax), ry = Rounding(ay);
        const double mx = kLone + rx + 1.01 * Rounding(std::fabs(ax) + kLone + rx);
        const double my = kLone + ry + 1.01 * Rounding(std::fabs(ay) + kLone + ry);
        const double sx = 1e-9 * (std::fabs(m_x0) + std::fabs(ax) + highX - m_x0 + mx);
        const double sy = 1e-9 * (std::fabs(m_y0) + std::fabs(ay) + highY - m_y0 + my);
        const bool bLeft = c > 0 && ax - mx < lowX + sx, bRight = c + 1 < m_nColumns && ax + mx >= highX - sx;
        const bool bBelow = r > 0 && ay - my < lowY + sy, bAbove = r + 1 < m_nRows && ay + my >= highY - sy;
        if (!bLeft && !bRight && !bBelow && !bAbove) continue;
        const int c0 = bLeft ? Column(ax - mx) : c, c1 = bRight ? Column(ax + mx) : c;
        const int r0 = bBelow ? Row(ay - my) : r, r1 = bAbove ? Row(ay + my) : r;
        for (int rr = r0; rr <= r1; ++rr) {
          for (int cc = c0; cc <= c1; ++cc) {
            const int other = rr * m_nColumns + cc;
            if (other == cell) continue;
            for (int l = m_cellStart[other]; l < m_cellEnd[other]; ++l) meet(i, m_cellItems[l]);
          }
        }
      }
    }
  }
}

void CPassStarts::FindLone() {
  const int n = static_cast<int>(m_starts.size());
  m_lone.assign(static_cast<size_t>(n), 0);
  // By x, as the floats hold it: each against those that follow it within
  // kLone and the floats' rounding, each such pair then told by the starts
  // themselves, read from the nodes (which pairs are met does not depend
  // on the order of equal x). Sorted in place, with no second copy: the
  // starts of all the passes of a pocket are many. A start a float cannot
  // hold is never lone: the search asks it every time.
  struct At {
    float key;  // x as held
    int item;
  };
  std::vector<At> byX;
  byX.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (!std::isnan(m_starts[i].x) && !std::isnan(m_starts[i].y)) {
      byX.push_back(At{m_starts[i].x, i});
      m_lone[i] = 1;
    }
  }
  const auto before = [](const At& a, const At& b) { return a.key < b.key; };
  if (byX.size() < kBucketsFrom) {
    std::sort(byX.begin(), byX.end(), before);
  } else {
    // By buckets of equal width over the keys' range, a few starts to a
    // bucket, each bucket then sorted: a bucket's number never falls as
    // its key grows, so the buckets in turn hold the keys in order.
    // Moved into their buckets in place, one walk over each bucket's room.
    const size_t count = byX.size();
    float lowest = byX[0].key, highest = lowest;
    for (const At& a : byX) {
      lowest = std::min(lowest, a.key);
      highest = std::max(highest, a.key);
    }
    const size_t buckets = count / kStartsABucket + 1;
    const double scale =
        highest > lowest ? static_cast<double>(buckets) / (static_cast<double>(highest) - lowest) : 0.0;
    const auto bucketOf = [&](float key) {
      const double at = (static_cast<double>(key) - lowest) * scale;
      return at < static_cast<double>(buckets - 1) ? static_cast<size_t>(at) : buckets - 1;
    };
    std::vector<int> end(buckets, 0);
    for (const At& a : byX) ++end[bucketOf(a.key)];
    for (size_t b = 1; b < buckets; ++b) end[b] += end[b - 1];
    std::vector<int> next(buckets, 0);
    for (size_t b = 1; b < buckets; ++b) next[b] = end[b - 1];
    for (size_t b = 0; b < buckets; ++b) {
      while (next[b] < end[b]) {
        At& a = byX[static_cast<size_t>(next[b])];
        const size_t to = bucketOf(a.key);
        if (to == b) {
          ++next[b];
        } else {
          std::swap(a, byX[static_cast<size_t>(next[to]++)]);
        }
      }
    }
    int from = 0;
    for (size_t b = 0; b < buckets; ++b) {
      std::sort(byX.begin() + from, byX.begin() + end[b], before);
      from = end[b];
    }
  }
  // The least a start's x can be, and the most, from its float.
  const auto low = [](double f) { return f - Rounding(f); };
  for (size_t a = 0; a < byX.size(); ++a) {
    const int ia = byX[a].item;
    const double ax = m_starts[ia].x, ay = m_starts[ia].y;
    const double most = ax + Rounding(ax) + kLone;
    const double ey = Rounding(ay) + kLone;
    for (size_t b = a + 1; b < byX.size(); ++b) {
      if (low(byX[b].key) > most) break;
      const int ib = byX[b].item;
      const double by = m_starts[ib].y;
      if (std::fabs(by - ay) > ey + Rounding(by)) continue;
      if (!NearStarts(ia, ib)) continue;
      m_lone[ia] = 0;
      m_lone[ib] = 0;
    }
  }
}

CPassStarts::~CPassStarts() { g_pPassStarts = m_pOuter; }

template <class Visit>
void CPassStarts::VisitCells(int c0, int c1, int r0, int r1, const Visit& visit) const {
  for (int r = r0; r <= r1; ++r) {
    for (int c = c0; c <= c1; ++c) {
      const int cell = r * m_nColumns + c;
      int end = m_cellEnd[cell];
      for (int k = m_cellStart[cell]; k < end;) {
        const int item = m_cellItems[k];
        if (m_alive[item]) {
          visit(item);
          ++k;
        } else {
          m_cellItems[k] = m_cellItems[--end];
        }
      }
      m_cellEnd[cell] = end;
    }
  }
}

const CPassStarts* CPassStarts::For(const CLinkList& list) {
  for (const CPassStarts* s = g_pPassStarts; s; s = s->m_pOuter) {
    if (&s->m_list == &list) return s;
  }
  return nullptr;
}

void CPassStarts::Remove(const CLinkNode* node) {
  // The chaining takes the piece found last; any other is looked for.
  int item = m_nFound;
  if (item < 0 || item >= static_cast<int>(m_nodes.size()) || m_nodes[item] != node) {
    item = static_cast<int>(std::find(m_nodes.begin(), m_nodes.end(), node) - m_nodes.begin());
    if (item == static_cast<int>(m_nodes.size())) return;
  }
  if (!m_alive[item]) return;
  m_alive[item] = 0;
  --m_nAlive;
}

bool CNearestStart::Visit(CLinkNode* node, double distance) {
  if (node->pSpan->m_nID == id) {
    if (distance > best) return true;
    best = distance;
    found = node;
    return distance > nearStop;
  }
  if (distance < best) {
    best = distance;
    found = node;
  }
  return true;
}

void CPassStarts::FindNearest(const C3dPoint& point, CNearestStart& walk) const {
  if (m_nAlive == 0) return;
  const double nearStop = walk.nearStop;
  const SpanBox at{point.x, point.y, point.x, point.y};
  // Some piece left and its distance: no farther than that is the nearest,
  // so the walk over the pieces within it (or within nearStop, where the
  // walk may stop first) chooses as the walk over them all; a piece
  // farther away can win only before any of those is met, and loses to it.
  // The rings of cells around the point's cell, out to the first that
  // holds a piece.
  double bound = -1.0;
  // Along a chain the piece after the one found last, in list order, most
  // often starts right where that one ended: none lies nearer, and the
  // rings are not searched.
  if (const size_t next = static_cast<size_t>(m_nFound) + 1; m_nFound >= 0 && next < m_nodes.size() && m_alive[next]) {
    // The walk mostly goes on in list order: the spans of the pieces some
    // ahead are asked for now, start and end, which the chaining reads
    // once it takes the piece (of those left: a piece taken may be gone),
    // and the nodes farther ahead that lead to them.
    constexpr size_t kAhead = kSpanFetchAhead;
    if (const size_t later = next + kAhead; later < m_nodes.size() && m_alive[later]) {
      const CSpan* span = m_nodes[later]->pSpan;
      __builtin_prefetch(&span->m_ptStart);
      __builtin_prefetch(&span->m_ptEnd);
      if (later + kAhead < m_nodes.size()) __builtin_prefetch(m_nodes[later + kAhead]);
    }
    const C3dPoint& start = m_nodes[next]->pSpan->m_ptStart;
    if (start.x == point.x && start.y == point.y) {
      // Alone there, it is the only piece the walk below would meet.
      if (m_lone[next] && nearStop < 0.5 * kLone) {
        walk.Visit(m_nodes[next], 0.0);
        m_nFound = static_cast<int>(next);
        return;
      }
      bound = 0.0;
    }
  }
  const int column = Column(point.x);
  const int row = Row(point.y);
  const int rings = std::max(m_nColumns, m_nRows);
  for (int ring = 0; bound < 0.0 && ring <= rings; ++ring) {
    const auto take = [&](int item) {
      const double d = point.Distance(m_nodes[item]->pSpan->m_ptStart);
      if (bound < 0.0 || d < bound) bound = d;
    };
    const int c0 = std::max(column - ring, 0), c1 = std::min(column + ring, m_nColumns - 1);
    const int r0 = std::max(row - ring, 0), r1 = std::min(row + ring, m_nRows - 1);
    if (row - ring >= 0) VisitCells(c0, c1, row - ring, row - ring, take);
    if (ring > 0 && row + ring < m_nRows) VisitCells(c0, c1, row + ring, row + ring, take);
    const int inner0 = std::max(row - ring + 1, 0), inner1 = std::min(row + ring - 1, m_nRows - 1);
    if (ring > 0 && column - ring >= 0 && inner0 <= inner1) VisitCells(column - ring, column - ring, inner0, inner1, take);
    if (ring > 0 && column + ring < m_nColumns && inner0 <= inner1) {
      VisitCells(column + ring, column + ring, inner0, inner1, take);
    }
    if (c0 == 0 && r0 == 0 && c1 == m_nColumns - 1 && r1 == m_nRows - 1 && bound < 0.0) break;
  }
  // Only pieces at no number's distance are left: every piece is asked.
  if (bound < 0.0) bound = std::numeric_limits<double>::infinity();
  bound = std::max(bound, nearStop);
  m_hits.clear();
  // The box test squares the distances; a little more keeps the pieces at
  // exactly the bound, which the exact test below decides.
  // The starts are held as floats: a start within reach lies within the
  // reach and their rounding of its float.
  const double reach = bound * (1.0 + 1e-9) + 1e-12;
  const double held = reach + 2.0 * (Rounding(std::fabs(point.x) + reach) + Rounding(std::fabs(point.y) + reach));
  int c0 = 0, c1 = m_nColumns - 1, r0 = 0, r1 = m_nRows - 1;
  if (std::isfinite(held)) {
    c0 = Column(point.x - held);
    c1 = Column(point.x + held);
    r0 = Row(point.y - held);
    r1 = Row(point.y + held);
  }
  VisitCells(c0, c1, r0, r1, [&](int item) {
    const Start& s = m_starts[item];
    if (std::isnan(s.x) || std::isnan(s.y) || BoxesWithin(SpanBox::At(s.x, s.y), at, held)) m_hits.push_back(item);
  });
  std::sort(m_hits.begin(), m_hits.end());
  for (const int item : m_hits) {
    CLinkNode* n = m_nodes[item];
    const double dist = point.Distance(n->pSpan->m_ptStart);
    if (dist > bound) continue;
    const bool bOn = walk.Visit(n, dist);
    // The piece found is most likely the one taken next.
    if (walk.found == n) m_nFound = item;
    if (!bOn) break;
  }
}
