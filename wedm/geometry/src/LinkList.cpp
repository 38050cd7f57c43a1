// The wire-EDM span list: naming, insertion and deletion, moving whole
// lists, closure, length, transform and reversal.
#include "wedm/geometry/LinkList.h"

#include <cmath>
#include <new>
#include <utility>

#include "core/OutOfMemory.h"
#include "toolpath/Affine.h"
#include "toolpath/LinkListFailures.h"
#include "toolpath/ListLinks.h"

namespace wedm {

namespace {

// A node and its span live in one block, the span first and the node after
// it: one allocation per span and one heap header, not two. The span stays
// in its node's block for the node's life (Reverse exchanges the spans'
// values, not the nodes' pointers), and frees the block with it.
constexpr std::size_t kNodeOffset =
    (sizeof(CSpan) + alignof(CLinkNode) - 1) / alignof(CLinkNode) * alignof(CLinkNode);
constexpr std::size_t kBlockSize = kNodeOffset + sizeof(CLinkNode);

// Null when memory runs out; counted with the other lists' failed inserts,
// so that work which must not lose a span can tell.
CLinkNode* MakeNode(const CSpan& span) {
  CLinkNode* made = nullptr;
  if (listinserts::Allowed()) {
    CatchOutOfMemory([&] {
      char* block = static_cast<char*>(::operator new(kBlockSize));
      CSpan* copy = new (block) CSpan(span);
      made = new (block + kNodeOffset) CLinkNode;
      made->pSpan = copy;
    });
  }
  if (!made) listinserts::CountFailed();
  return made;
}

void FreeNode(CLinkNode* node) {
  CSpan* span = node->pSpan;
  node->~CLinkNode();
  span->~CSpan();
  ::operator delete(static_cast<void*>(span), kBlockSize);
}

}  // namespace

CLinkList::CLinkList() { m_Anchor.pList = this; }

// Nodes linked while the list was not usable are freed too.
CLinkList::~CLinkList() { FreeAll(); }

void CLinkList::FreeAll() {
  for (CLinkNode* node = m_Anchor.pNext; node;) {
    CLinkNode* next = node->pNext;
    FreeNode(node);
    node = next;
  }
  ListLinks::Reset(*this);
}

void CLinkList::SetName(const char* name) {
  // Spans still linked would otherwise be lost unfreed.
  FreeAll();
  m_strName = name ? name : "";
  m_bUsable = 1;
}

CLinkNode* CLinkList::InsertAfter(CLinkNode* node, const CSpan& span) {
  if (!node) return nullptr;
  CLinkNode* created = MakeNode(span);
  if (!created) {
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  ListLinks::LinkAfter(node, created);
  return created;
}

CLinkNode* CLinkList::InsertBefore(CLinkNode* node, const CSpan& span) {
  if (!node || !node->pPrev || ListLinks::IsAnchor(node)) return nullptr;
  return InsertAfter(node->pPrev, span);
}

CLinkNode* CLinkList::AddTail(const CSpan& span) {
  if (!m_bUsable) return nullptr;
  return InsertAfter(m_pTail, span);
}

CLinkNode* CLinkList::DeleteNode(CLinkNode* node) {
  if (!node || !node->pPrev || ListLinks::IsAnchor(node)) return node;
  CLinkNode* prev = ListLinks::Unlink(node);
  FreeNode(node);
  return prev;
}

bool CLinkList::MoveToTail(CLinkNode* node) {
  if (!m_bUsable || !node || !node->pPrev || ListLinks::IsAnchor(node)) return false;
  ListLinks::Unlink(node);
  ListLinks::LinkAfter(m_pTail, node);
  return true;
}

bool CLinkList::Append(CLinkList& other) {
  if (&other == this || !m_bUsable || !other.GetHead()) return false;
  for (CLinkNode* n = other.m_Anchor.pNext; n; n = n->pNext) n->pList = this;
  CLinkNode* first = other.m_Anchor.pNext;
  m_pTail->pNext = first;
  first->pPrev = m_pTail;
  m_pTail = other.m_pTail;
  m_nCount += other.m_nCount;
  ListLinks::Reset(other);
  return true;
}

void CLinkList::RemoveAll() {
  if (m_bUsable) FreeAll();
}

void CLinkList::Clear() {
  RemoveAll();
  m_strName.Empty();
  m_bUsable = 0;
}

bool CLinkList::IsClosed() const {
  const CLinkNode* head = GetHead();
  if (!head) return false;
  return m_pTail->pSpan->m_ptEnd.Distance(head->pSpan->m_ptStart) < kClosedGap;
}

double CLinkList::GetLength(const CLinkNode* from, const CLinkNode* to) {
  double length = 0.0;
  for (const CLinkNode* n = from; n; n = n->pNext) {
    if (n->pSpan) length += n->pSpan->GetLength();
    if (n == to) break;
  }
  return length;
}

void CLinkList::Transform(const CAffine& affine) {
  if (!affine.HasEffect()) return;
  for (CLinkNode* n = GetHead(); n; n = n->pNext) n->pSpan->Transform(affine);
}

bool CLinkList::Reverse() {
  // A constant-UV-offset group must turn into the spans after it by the
  // same corner it came in with, and from a span of the same kind, or it
  // cannot run the other way.
  bool open = false;
  bool ok = true;
  double turn = 0.0;
  double taper = 0.0;
  uint16_t kind = 0;
  for (CLinkNode* n = GetHead(); n; n = n->pNext) {
    CSpan& span = *n->pSpan;
    const CSpan* prev = IsAnchor(n->pPrev) ? nullptr : n->pPrev->pSpan;
    const bool constant = (span.m_nFlags & CSpan::kConstantUVOffset) != 0;
    if (constant && !open) {
      open = true;
      if (prev) turn = span.m_dStartAngle - prev->m_dEndAngle;
      taper = span.m_dStartTaper;
      kind = span.m_nType;
    } else if (!constant && open) {
      open = false;
      CSpan& last = *n->pPrev->pSpan;
      if (std::fabs(turn - (span.m_dStartAngle - last.m_dEndAngle)) > 0.01 || kind != last.m_nType) {
        ok = false;
      }
      last.m_dEndTaper = taper;
    }
  }
  if (open || !ok) return false;

  if (!m_bUsable) return true;
  // The values change places, from both ends towards the middle: each span
  // stays in its node's block.
  CLinkNode* front = m_Anchor.pNext;
  CLinkNode* back = front ? m_pTail : nullptr;
  while (front && back) {
    if (front == back) {
      front->pSpan->Reverse();
      break;
    }
    std::swap(*front->pSpan, *back->pSpan);
    front->pSpan->Reverse();
    back->pSpan->Reverse();
    if (front->pNext == back) break;
    front = front->pNext;
    back = back->pPrev;
  }
  for (CLinkNode* n = GetHead(); n; n = n->pNext) {
    CSpan& span = *n->pSpan;
    span.m_nSynch1 = n->pNext ? n->pNext->pSpan->m_nSynch1 : -1;
    span.m_nSynch2 = n->pNext ? n->pNext->pSpan->m_nSynch2 : -1;
  }
  return true;
}

bool CLinkList::ReverseTransformed(const CAffine& affine) {
  if (!Reverse()) return false;
  Transform(affine);
  for (CLinkNode* n = GetHead(); n; n = n->pNext) {
    n->pSpan->m_dStartTaper = -n->pSpan->m_dStartTaper;
    n->pSpan->m_dEndTaper = -n->pSpan->m_dEndTaper;
  }
  return true;
}

}  // namespace wedm
