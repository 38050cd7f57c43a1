// The bounding-volume tree of span boxes used by the offset engine's
// splitting and selection.
#include <algorithm>
#include <limits>

#include "offset/SpanIndex.h"
#include "quadrel/C3dRect.h"
#include "toolpath/LinkList.h"
#include "toolpath/Span.h"

namespace {

constexpr int kLeafSize = 4;

bool g_bPlainOffsetSearch = false;
CPassStarts* g_pPassStarts = nullptr;  // the innermost living index

void Include(SpanBox& into, const SpanBox& box) {
  into.x0 = std::min(into.x0, box.x0);
  into.y0 = std::min(into.y0, box.y0);
  into.x1 = std::max(into.x1, box.x1);
  into.y1 = std::max(into.y1, box.y1);
}

bool Holds(const SpanBox& outer, const SpanBox& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

}  // namespace

void SetPlainOffsetSearch(bool bPlain) { g_bPlainOffsetSearch = bPlain; }
bool IsPlainOffsetSearch() { return g_bPlainOffsetSearch; }

SpanBox BoxOfSpan(const CSpan& span) {
  const C3dRect r = span.GetExtent();
  SpanBox box;
  box.x0 = std::min(r.low.x, r.high.x);
  box.y0 = std::min(r.low.y, r.high.y);
  box.x1 = std::max(r.low.x, r.high.x);
  box.y1 = std::max(r.low.y, r.high.y);
  return box;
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
  for (int i = first + 1; i < first + count; ++i) Include(node.box, m_boxes[m_order[i]]);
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
  Include(m_boxes[item], box);
  for (int id = m_leafOf[item]; id >= 0; id = m_nodes[id].parent) {
    if (Holds(m_nodes[id].box, box)) break;
    Include(m_nodes[id].box, box);
  }
}

void CSpanIndex::Query(const SpanBox& box, double reach, std::vector<int>& out) const {
  QueryIf([&](const SpanBox& b) { return BoxesWithin(b, box, reach); }, out);
}

CPassStarts::CPassStarts(const CLinkList& list) : m_list(list), m_pOuter(g_pPassStarts) {
  std::vector<SpanBox> boxes;
  for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
    const C3dPoint& p = n->pSpan->m_ptStart;
    m_items[n] = static_cast<int>(m_nodes.size());
    m_nodes.push_back(n);
    boxes.push_back(SpanBox{p.x, p.y, p.x, p.y});
  }
  m_alive.assign(m_nodes.size(), 1);
  m_nAlive = static_cast<int>(m_nodes.size());
  m_index.Build(std::move(boxes));
  g_pPassStarts = this;
}

CPassStarts::~CPassStarts() { g_pPassStarts = m_pOuter; }

const CPassStarts* CPassStarts::For(const CLinkList& list) {
  for (const CPassStarts* s = g_pPassStarts; s; s = s->m_pOuter) {
    if (&s->m_list == &list) return s;
  }
  return nullptr;
}

void CPassStarts::Remove(const CLinkNode* node) {
  const auto it = m_items.find(node);
  if (it == m_items.end() || !m_alive[it->second]) return;
  m_alive[it->second] = 0;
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
  double reach = std::max(nearStop, 1e-3);
  double bound = -1.0;
  for (int round = 0; bound < 0.0 && round < 64; ++round) {
    m_index.VisitIf([&](const SpanBox& b) { return BoxesWithin(b, at, reach); },
                    [&](int item) {
                      if (!m_alive[item]) return true;
                      const double d = point.Distance(m_nodes[item]->pSpan->m_ptStart);
                      if (bound < 0.0 || d < bound) bound = d;
                      return true;
                    });
    reach *= 4.0;
  }
  // Only pieces at no number's distance are left: every piece is asked.
  if (bound < 0.0) bound = std::numeric_limits<double>::infinity();
  bound = std::max(bound, nearStop);
  m_hits.clear();
  // The box test squares the distances; a little more keeps the pieces at
  // exactly the bound, which the exact test below decides.
  m_index.Query(at, bound * (1.0 + 1e-9) + 1e-12, m_hits);
  std::sort(m_hits.begin(), m_hits.end());
  for (const int item : m_hits) {
    if (!m_alive[item]) continue;
    CLinkNode* n = m_nodes[item];
    const double dist = point.Distance(n->pSpan->m_ptStart);
    if (dist <= bound && !walk.Visit(n, dist)) return;
  }
}
