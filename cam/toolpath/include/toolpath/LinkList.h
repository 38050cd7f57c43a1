// CLinkList: the toolpath engine's contour, a doubly linked list of owned
// CSpan copies with a name tag and an in-use flag, and the contour
// operations built on it (closure, extent, splitting circles and quadrants,
// clipping to a rectangle and closing along it, trimming, probe lines).
//
// The list starts at an embedded anchor node: the first node's pPrev is the
// anchor, the anchor's pPrev is null, the last node's pNext is null. Walk it
// with `for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext)`; a loop
// that deletes continues with the node DeleteNode returns. Nodes are linked
// and unlinked only through the list's operations, which keep the tail and
// the count, so appending and counting take constant time.
#pragma once

#include <memory>

#include "core/CObject.h"
#include "core/CString.h"
#include "toolpath/Span.h"

class C3dRect;
class CAffine;
class CLinkList;

struct CLinkNode {
  CLinkNode* pPrev = nullptr;
  CLinkNode* pNext = nullptr;
  CSpan* pSpan = nullptr;     // owned; null for the anchor
  CLinkList* pList = nullptr;  // the list the node belongs to

  // Nodes come and go with their spans, through the same kind of cache.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, void* where) noexcept { return ::operator new(size, where); }
  static void operator delete(void* p, std::size_t size) noexcept;
};

// How many nodes ahead of a walk along a list CSpanFetchAhead fetches.
inline constexpr int kSpanFetchAhead = 8;

// Asks for the spans of a list's nodes some nodes ahead of a walk along
// it, so that the fetches of spans lying apart in memory overlap: at(span)
// is the address fetched, Step() follows each node the walk moves on by.
// The nodes ahead must stay in the list until the walk has passed them.
template <class At>
class CSpanFetchAhead {
 public:
  CSpanFetchAhead(const CLinkNode* head, At at) : m_ahead(head), m_at(at) {
    for (int k = 0; k < kSpanFetchAhead; ++k) Step();
  }
  void Step() {
    if (!m_ahead) return;
    __builtin_prefetch(m_at(m_ahead->pSpan));
    m_ahead = m_ahead->pNext;
  }

 private:
  const CLinkNode* m_ahead;
  At m_at;
};

class CLinkList : public CObject {
  DECLARE_DYNAMIC(CLinkList)

 public:
  CLinkList();
  ~CLinkList() override;
  CLinkList(const CLinkList&) = delete;
  CLinkList& operator=(const CLinkList&) = delete;

  CString m_strName;
  int m_bInUse = 0;

  // Starts the list afresh under name and marks it in use. Nodes still in
  // the list are deleted.
  void Init(const char* name);

  CLinkNode* GetHeadNode() const { return m_Anchor.pNext; }
  // The last node; the anchor when the list is empty, so that inserting
  // after it appends.
  CLinkNode* GetTailNode() { return m_pTail; }
  bool IsAnchor(const CLinkNode* node) const { return node == &m_Anchor; }
  int GetCount() const { return m_nCount; }
  bool IsEmpty() const { return m_Anchor.pNext == nullptr; }

  // A new node holding a copy of span, after (before) node; null when
  // memory runs out or node is null (or, for InsertBefore, an anchor).
  static CLinkNode* InsertAfter(CLinkNode* node, const CSpan& span);
  static CLinkNode* InsertBefore(CLinkNode* node, const CSpan& span);
  // A new node after node taking span over as it is; null when memory runs
  // out or node is null, span then left with the caller.
  static CLinkNode* InsertAfter(CLinkNode* node, std::unique_ptr<CSpan>&& span);
  CLinkNode* AddHead(const CSpan& span) { return InsertAfter(&m_Anchor, span); }
  CLinkNode* AddTail(const CSpan& span) { return InsertAfter(m_pTail, span); }
  // Unlinks node and deletes it with its span; returns the previous node
  // (the anchor for the first one). The anchor itself is not deleted.
  static CLinkNode* DeleteNode(CLinkNode* node);
  void RemoveAll();
  // RemoveAll, empty name, not in use.
  void Clear();
  // A long list whose spans lie scattered over memory is copied into fresh
  // nodes in its own order and the old ones are freed, so that walks along
  // it read memory in order. A list kept for many walks (a contour offset
  // pass after pass) is worth it. Lists short or in order, or holding spans
  // of other kinds than CSpan, stay as they are, and so does the list when
  // memory runs out.
  void Compact();

  // Moves node, span and all, from its list to the end of this one.
  void MoveToTail(CLinkNode* node);
  // Moves every node of other to the end of this list; false, nothing
  // moved, when other is empty or is this list.
  bool Append(CLinkList& other);
  // Appends a copy of every span of other; false at the first failure.
  bool AppendCopies(const CLinkList& other);
  // Moves the first span to the end; false for an empty list.
  bool RotateHeadToTail();
  void SetID(int id);
  void Transform(const CAffine& affine);
  // Reverses the order of the spans and each span's direction.
  void Reverse();
  // Union of the extents of the spans whose state is not 0; invalid when
  // there are none.
  C3dRect GetExtent() const;
  // The last end lies within 1e-5 of the first start.
  bool IsClosed() const;
  // Checkpoint hook called with a step number by the contour operations and
  // the offset engine; it does nothing.
  static void DebugPoint(int step, const void* a = nullptr, const void* b = nullptr);

  // Contour operations.
  // Every arc whose ends lie within tol (a full circle) becomes two half
  // circles; an arc running less than half a turn between ends farther
  // apart than CSpan::kTol is a short arc and stays. False on lack of memory.
  bool SplitFullCircles(double tol);
  static bool SplitArcAtQuadrants(CLinkNode* node);
  bool SplitArcsAtQuadrants();
  // Deletes the lines that lie on the X axis (the spindle axis of a
  // turning profile).
  void RemoveAxisLines();
  // Stretches the line p1-p2 to the outermost crossings with the contour.
  bool ClipLineToContour(C3dPoint& p1, C3dPoint& p2);
  // Moves p2 to the first crossing with the contour met going from p1
  // towards p2 and beyond.
  bool FindFirstCrossing(const C3dPoint& p1, C3dPoint& p2);
  bool ClipToRect(const C3dRect& rect, bool bExtendOpen, bool bRemoveShort);
  bool CloseAlongRect(const C3dRect& rect, int ignored, bool bLeft, bool bTop);
  bool TrimAtRectLeft(bool bDescending, const C3dRect& rect);

 private:
  CLinkNode m_Anchor;
  CLinkNode* m_pTail = &m_Anchor;
  int m_nCount = 0;

  friend struct ListLinks;
};
