// Point-node lists: appending, deleting and the nearest-node searches.
#include "toolpath/NodeList.h"

#include "core/BlockCache.h"
#include "toolpath/LinkListFailures.h"
#include "toolpath/ListLinks.h"
#include "toolpath/LinkList.h"

namespace {

// Builds, empties and searches linked lists of points, leaving the linking and freeing of nodes to
// ListLinks. Appending asks the shared insert limit first and may return null. The searches walk
// from the head; the nearest-node ones share one template and differ in their filters and starting
// best.
constexpr double kFar = 1e32;

// Nearest node to point among those that pass the filter; a node replaces
// the best only when strictly nearer.
template <class Filter>
CPointNode* Nearest(CPointNode* head, const C3dPoint& point, Filter pass,
                    CPointNode* best = nullptr, double bestDistance = kFar) {
  for (CPointNode* n = head; n; n = n->pNext) {
    if (!pass(*n->pPoint)) continue;
    const double d = point.Distance(*n->pPoint);
    // On a tie the earlier node stays. A distance of 1e32 or more, or NaN, never wins, so null can
    // result even from a list with nodes.
    if (d < bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

}  // namespace

void* CNodePoint::operator new(std::size_t size) { return CBlockCache<sizeof(CNodePoint)>::New(size); }

void CNodePoint::operator delete(void* p, std::size_t size) noexcept {
  CBlockCache<sizeof(CNodePoint)>::Delete(p, size);
}

void* CPointNode::operator new(std::size_t size) { return CBlockCache<sizeof(CPointNode)>::New(size); }

void CPointNode::operator delete(void* p, std::size_t size) noexcept {
  CBlockCache<sizeof(CPointNode)>::Delete(p, size);
}

// The anchor gets its list before any node is linked; LinkAfter and Delete are later handed nodes,
// not the list.
CNodeList::CNodeList() { m_Anchor.pList = this; }

CNodeList::~CNodeList() {
  // Nodes of a list that was never marked in use are freed as well.
  ListLinks::DeleteAll(*this, &CPointNode::pPoint);
}

void CNodeList::Init(const char* name) {
  ListLinks::DeleteAll(*this, &CPointNode::pPoint);
  m_strName = name ? name : "";
  m_bInUse = 1;
}

CPointNode* CNodeList::AddTail(const CNodePoint& point) {
  // A refused insert makes no node, and is counted just like a failed MakeNode.
  CPointNode* created = listinserts::Allowed() ? ListLinks::MakeNode(point, &CPointNode::pPoint) : nullptr;
  if (!created) {
    listinserts::CountFailed();
    return nullptr;
  }
  ListLinks::LinkAfter(m_pTail, created);
  return created;
}

CPointNode* CNodeList::DeleteNode(CPointNode* node) {
  return ListLinks::Delete(node, &CPointNode::pPoint);
}

void CNodeList::Clear() {
  // AddTail doesn't need Init, so nodes of a list not in use stay here until Init or the
  // destructor frees them.
  if (!m_bInUse) return;
  m_strName.Empty();
  m_bInUse = 0;
  ListLinks::DeleteAll(*this, &CPointNode::pPoint);
}

CPointNode* CNodeList::FindLineStart(int group) const {
  for (CPointNode* n = GetHeadNode(); n; n = n->pNext) {
    if (n->pPoint->m_nGroup == group && n->pPoint->m_nKind == CNodePoint::kLineStart) return n;
  }
  return nullptr;
}

CPointNode* CNodeList::FindFirstInGroup(int group) const {
  for (CPointNode* n = GetHeadNode(); n; n = n->pNext) {
    if (n->pPoint->m_nGroup == group) return n;
  }
  return nullptr;
}

CPointNode* CNodeList::FindNearestInGroup(int group, const CLinkNode* spanNode,
                                          const C3dPoint& point) const {
  CPointNode* best = nullptr;
  if (spanNode) {
    best = Nearest(GetHeadNode(), point, [&](const CNodePoint& p) {
      return p.m_nGroup == group && p.m_pSpanNode == spanNode;
    });
  }
  const double bestDistance = best ? point.Distance(*best->pPoint) : kFar;
  // The span's node only wins ties: with it at 5 and another of the group at 3, the other is
  // returned; with both at 5, the span's.
  return Nearest(
      GetHeadNode(), point, [&](const CNodePoint& p) { return p.m_nGroup == group; }, best,
      bestDistance);
}

CPointNode* CNodeList::FindNearest(int key, bool bBySpanID, const C3dPoint& point) const {
  CPointNode* best = Nearest(GetHeadNode(), point, [&](const CNodePoint& p) {
    if (!bBySpanID) return p.m_nGroup == key;
    return p.m_pSpanNode && p.m_pSpanNode->pSpan && p.m_pSpanNode->pSpan->m_nID == key;
  });
  if (best) return best;
  // With no match for the key, the nearest node of the whole list is returned, so the result may
  // belong to another group or span.
  return Nearest(GetHeadNode(), point, [](const CNodePoint&) { return true; });
}
