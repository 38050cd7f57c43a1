// The search for the raw-offset spans near a span while the raw offset is
// split at its crossings: a tree of the raw spans' boxes, each raw span
// remembering the parts it was split into.
#include <algorithm>
#include <unordered_map>

#include "OffsetSelect.h"
#include "offset/SpanIndex.h"

namespace offsetsel {

// Visits the spans of a raw offset that may cross a span, in list order,
// while the list is being split: the nodes the plain search would visit,
// less those whose boxes lie apart (which never share a point). Every node
// remembers the raw span it came from; the parts of a split span lie in
// that span's box, which the index grows when a cut point lies a tolerance
// outside it.
struct CCrossingSearch::Impl {
  explicit Impl(CLinkList& list) : m_list(list) {
    std::vector<SpanBox> boxes;
    for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
      m_info[n] = Info{static_cast<int>(boxes.size()), static_cast<double>(boxes.size())};
      m_parts.push_back({n});
      boxes.push_back(BoxOfSpan(*n->pSpan));
    }
    m_index.Build(std::move(boxes));
  }

  // The nodes near a's present box, in list order.
  void Candidates(const CLinkNode* a, std::vector<CLinkNode*>& out) {
    out.clear();
    m_hits.clear();
    const SpanBox box = BoxOfSpan(*a->pSpan);
    m_index.Query(box, kTouchReach, m_hits);
    for (const int raw : m_hits) {
      for (CLinkNode* part : m_parts[raw]) {
        if (part != a && BoxesWithin(BoxOfSpan(*part->pSpan), box, kTouchReach)) out.push_back(part);
      }
    }
    std::sort(out.begin(), out.end(), [&](CLinkNode* p, CLinkNode* q) { return Key(p) < Key(q); });
  }

  double Key(const CLinkNode* node) const { return m_info.at(node).key; }

  // Takes in the parts a split inserted after node and the node's new
  // extent; true when parts were inserted.
  bool Update(CLinkNode* node) {
    Info& info = m_info.at(node);
    m_index.Grow(info.raw, BoxOfSpan(*node->pSpan));
    std::vector<CLinkNode*> fresh;
    CLinkNode* next = node->pNext;
    for (; next && m_info.find(next) == m_info.end(); next = next->pNext) fresh.push_back(next);
    if (fresh.empty()) return false;
    const int raw = info.raw;
    const double from = info.key;
    const double to = next ? m_info.at(next).key : from + 1.0;
    const double step = (to - from) / static_cast<double>(fresh.size() + 1);
    bool bRenumber = !(step > 0.0);
    for (size_t i = 0; i < fresh.size(); ++i) {
      const double key = from + step * static_cast<double>(i + 1);
      bRenumber = bRenumber || !(key > from && key < to);
      m_info[fresh[i]] = Info{raw, key};
      m_parts[raw].push_back(fresh[i]);
      m_index.Grow(raw, BoxOfSpan(*fresh[i]->pSpan));
    }
    if (bRenumber) Renumber();
    return true;
  }

  struct Info {
    int raw;     // the raw span the node came from
    double key;  // grows along the list
  };
  void Renumber() {
    double key = 0.0;
    for (CLinkNode* n = m_list.GetHeadNode(); n; n = n->pNext) m_info.at(n).key = key++;
  }

  CLinkList& m_list;
  CSpanIndex m_index;
  std::unordered_map<const CLinkNode*, Info> m_info;
  std::vector<std::vector<CLinkNode*>> m_parts;
  std::vector<int> m_hits;
};

CCrossingSearch::CCrossingSearch(CLinkList& list) : m(std::make_unique<Impl>(list)) {}
CCrossingSearch::~CCrossingSearch() = default;
void CCrossingSearch::Candidates(const CLinkNode* a, std::vector<CLinkNode*>& out) { m->Candidates(a, out); }
double CCrossingSearch::Key(const CLinkNode* node) const { return m->Key(node); }
bool CCrossingSearch::Update(CLinkNode* node) { return m->Update(node); }

}  // namespace offsetsel
