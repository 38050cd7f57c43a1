// Span list primitives: naming, insertion and deletion, moving and copying
// whole lists, reversing and the list-wide queries.
#include "toolpath/LinkList.h"

#include <typeinfo>
#include <utility>

#include "core/BlockCache.h"
#include "core/KeySort.h"
#include "toolpath/LinkListFailures.h"
#include "toolpath/ListLinks.h"
#include "quadrel/C3dRect.h"

IMPLEMENT_DYNAMIC(CLinkList, CObject)

namespace {

thread_local long t_failedInserts = 0;
thread_local long t_insertsLeft = -1;  // none: no limit

CLinkNode* Failed() {
  listinserts::CountFailed();
  return nullptr;
}

}  // namespace

bool listinserts::Allowed() {
  if (t_insertsLeft < 0) return true;
  if (t_insertsLeft == 0) return false;
  --t_insertsLeft;
  return true;
}

void listinserts::CountFailed() { ++t_failedInserts; }

long LinkListFailedInserts() { return t_failedInserts; }

void LimitLinkListInserts(long inserts) { t_insertsLeft = inserts < 0 ? -1 : inserts; }

void* CLinkNode::operator new(std::size_t size) { return CBlockCache<sizeof(CLinkNode)>::New(size); }

void CLinkNode::operator delete(void* p, std::size_t size) noexcept {
  CBlockCache<sizeof(CLinkNode)>::Delete(p, size);
}

CLinkList::CLinkList() { m_Anchor.pList = this; }

CLinkList::~CLinkList() { Clear(); }

void CLinkList::Init(const char* name) {
  // A list named again while it still holds spans would otherwise lose
  // them unfreed.
  RemoveAll();
  m_strName = name ? name : "";
  m_bInUse = 1;
}

CLinkNode* CLinkList::InsertAfter(CLinkNode* node, const CSpan& span) {
  if (!node) return nullptr;
  CLinkNode* created = listinserts::Allowed() ? ListLinks::MakeNode(span, &CLinkNode::pSpan) : nullptr;
  if (!created) return Failed();
  ListLinks::LinkAfter(node, created);
  return created;
}

CLinkNode* CLinkList::InsertAfter(CLinkNode* node, std::unique_ptr<CSpan>&& span) {
  if (!node || !span) return nullptr;
  CLinkNode* created = nullptr;
  if (listinserts::Allowed()) CatchOutOfMemory([&] { created = new CLinkNode(); });
  if (!created) return Failed();
  created->pSpan = span.release();
  ListLinks::LinkAfter(node, created);
  return created;
}

CLinkNode* CLinkList::InsertBefore(CLinkNode* node, const CSpan& span) {
  if (!node || !node->pPrev || ListLinks::IsAnchor(node)) return nullptr;
  return InsertAfter(node->pPrev, span);
}

CLinkNode* CLinkList::DeleteNode(CLinkNode* node) {
  return ListLinks::Delete(node, &CLinkNode::pSpan);
}

namespace {

// Lists at least this long are looked at for spans scattered over memory
// as they are freed, by this many spans from their head.
constexpr int kTidyFrom = 4096;
constexpr int kTidySample = 2048;

// Whether fewer than half of the spans sampled from first on lie right
// after their predecessor in memory.
bool Scattered(const CLinkNode* first) {
  int sampled = 0, following = 0;
  const CSpan* before = nullptr;
  for (const CLinkNode* n = first; n && sampled < kTidySample; n = n->pNext, ++sampled) {
    const auto apart = reinterpret_cast<const char*>(n->pSpan) - reinterpret_cast<const char*>(before);
    if (before && (apart == sizeof(CSpan) || apart == -static_cast<std::ptrdiff_t>(sizeof(CSpan)))) ++following;
    before = n->pSpan;
  }
  return 2 * following < sampled;
}

}  // namespace

void CLinkList::RemoveAll() {
  // The block caches hand back the block freed last first. A list freed in
  // its own order and the next one made in order would mirror each other,
  // but spans inserted into a list later (joins, cuts) come from elsewhere
  // in the cache; freed and taken again pass after pass, the spans of a
  // long list end up scattered over memory and every walk along it slows
  // down. A long list whose spans are scattered is freed in address order.
  keysort::CAddressOrder spans, nodes;
  bool bTidy = m_nCount >= kTidyFrom && Scattered(m_Anchor.pNext);
  if (bTidy) bTidy = spans.Reserve(static_cast<size_t>(m_nCount)) && nodes.Reserve(static_cast<size_t>(m_nCount));
  if (!bTidy) {
    ListLinks::DeleteAll(*this, &CLinkNode::pSpan);
    return;
  }
  // Scattered spans are asked for some nodes ahead of the one freed.
  CSpanFetchAhead ahead(m_Anchor.pNext, [](const CSpan* span) { return span; });
  for (CLinkNode* n = m_Anchor.pNext; n;) {
    ahead.Step();
    CLinkNode* next = n->pNext;
    CSpan* span = n->pSpan;
    // Only blocks of the caches' sizes, within the room taken.
    if (span && typeid(*span) == typeid(CSpan) && spans.Add(span)) {
      span->~CSpan();
    } else {
      delete span;
    }
    if (!nodes.Add(n)) delete n;
    n = next;
  }
  ListLinks::Reset(*this);
  // Highest address first: the caches hand back the block freed last
  // first, so the next list made takes them in address order.
  spans.VisitHighestFirst([](void* p) { CSpan::operator delete(p, sizeof(CSpan)); });
  nodes.VisitHighestFirst([](void* p) { CLinkNode::operator delete(p, sizeof(CLinkNode)); });
}

void CLinkList::Compact() {
  if (m_nCount < kTidyFrom || !Scattered(m_Anchor.pNext)) return;
  CLinkList copy;
  for (const CLinkNode* n = m_Anchor.pNext; n; n = n->pNext) {
    if (!n->pSpan || typeid(*n->pSpan) != typeid(CSpan) || !copy.AddTail(*n->pSpan)) return;
  }
  // The scattered blocks go below the free ones: the lists made next (the
  // offsets of the pass) take the blocks that lie together first.
  for (CLinkNode* n = m_Anchor.pNext; n;) {
    CLinkNode* next = n->pNext;
    n->pSpan->~CSpan();
    CBlockCache<sizeof(CSpan)>::GiveLast(n->pSpan);
    n->~CLinkNode();
    CBlockCache<sizeof(CLinkNode)>::GiveLast(n);
    n = next;
  }
  ListLinks::Reset(*this);
  Append(copy);
}

void CLinkList::Clear() {
  RemoveAll();
  m_strName.Empty();
  m_bInUse = 0;
}

void CLinkList::MoveToTail(CLinkNode* node) {
  if (!node || !node->pPrev || ListLinks::IsAnchor(node)) return;
  ListLinks::Unlink(node);
  ListLinks::LinkAfter(m_pTail, node);
}

bool CLinkList::Append(CLinkList& other) {
  if (&other == this || other.IsEmpty()) return false;
  for (CLinkNode* n = other.GetHeadNode(); n; n = n->pNext) n->pList = this;
  CLinkNode* first = other.m_Anchor.pNext;
  m_pTail->pNext = first;
  first->pPrev = m_pTail;
  m_pTail = other.m_pTail;
  m_nCount += other.m_nCount;
  ListLinks::Reset(other);
  return true;
}

bool CLinkList::AppendCopies(const CLinkList& other) {
  // Copying a list onto itself stops at the spans it started with.
  const CLinkNode* last = other.m_pTail;
  for (const CLinkNode* n = other.GetHeadNode(); n; n = n->pNext) {
    if (!AddTail(*n->pSpan)) return false;
    if (n == last) break;
  }
  return true;
}

bool CLinkList::RotateHeadToTail() {
  CLinkNode* first = GetHeadNode();
  if (!first) return false;
  MoveToTail(first);
  return true;
}

void CLinkList::SetID(int id) {
  for (CLinkNode* n = GetHeadNode(); n; n = n->pNext) n->pSpan->m_nID = static_cast<int16_t>(id);
}

void CLinkList::Transform(const CAffine& affine) {
  for (CLinkNode* n = GetHeadNode(); n; n = n->pNext) n->pSpan->Transform(affine);
}

void CLinkList::Reverse() {
  ListLinks::ReversePayloads(*this, &CLinkNode::pSpan, [](CSpan& span) { span.Reverse(); });
}

C3dRect CLinkList::GetExtent() const {
  C3dRect box;
  box.Invalidate();
  for (const CLinkNode* n = GetHeadNode(); n; n = n->pNext) {
    if (n->pSpan->m_nState != 0) box += n->pSpan->GetExtent();
  }
  return box;
}

bool CLinkList::IsClosed() const {
  if (IsEmpty()) return false;
  return GetHeadNode()->pSpan->m_ptStart.Distance(m_pTail->pSpan->m_ptEnd) <= CSpan::kTol;
}

void CLinkList::DebugPoint(int /*step*/, const void* /*a*/, const void* /*b*/) {}
