// wedm::CLinkList: the working container of the wire-EDM path engine, a
// named, doubly linked list of owned wedm::CSpan copies. The contour linker
// fills it, the offset engine and the path generator edit it node by node,
// and a cut that runs the other way reverses it.
//
// A list is not usable until it is named (SetName): until then it reports
// no head, no tail and a count of 0, and refuses appends. The chain starts
// at an embedded anchor: the first node's pPrev is the anchor, the last
// node's pNext is null. Walk it with
// `for (CLinkNode* n = list.GetHead(); n; n = n->pNext)`.
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "wedm/geometry/Span.h"

class CAffine;
struct ListLinks;

namespace wedm {

class CLinkList;

struct CLinkNode {
  CLinkNode* pPrev = nullptr;
  CLinkNode* pNext = nullptr;
  // Owned, made in one block with the node (so never pointed elsewhere);
  // null for the anchor.
  CSpan* pSpan = nullptr;
  CLinkList* pList = nullptr;  // the list the node belongs to
};

class CLinkList : public CObject {
 public:
  // Two ends closer than this make a closed list.
  static constexpr double kClosedGap = 0.001;

  CLinkList();
  ~CLinkList() override;
  CLinkList(const CLinkList&) = delete;
  CLinkList& operator=(const CLinkList&) = delete;

  // Names the list and makes it usable. Spans still in it are freed.
  void SetName(const char* name);
  const CString& GetName() const { return m_strName; }
  bool IsUsable() const { return m_bUsable != 0; }

  CLinkNode* GetHead() const { return m_bUsable ? m_Anchor.pNext : nullptr; }
  // The last node; the anchor when the list is empty (so inserting after it
  // appends); null while the list is not usable.
  CLinkNode* GetTailNode() { return m_bUsable ? m_pTail : nullptr; }
  int GetCount() const { return m_bUsable ? m_nCount : 0; }
  bool IsEmpty() const { return m_Anchor.pNext == nullptr; }
  bool IsAnchor(const CLinkNode* node) const { return node == &m_Anchor; }

  // A new node holding a copy of span after (before) node; null, with the
  // memory message shown, when memory runs out; null for a null node (and,
  // before, for an anchor).
  static CLinkNode* InsertAfter(CLinkNode* node, const CSpan& span);
  static CLinkNode* InsertBefore(CLinkNode* node, const CSpan& span);
  // Null while the list is not usable.
  CLinkNode* AddTail(const CSpan& span);
  // Deletes node with its span; returns the node before it (the anchor for
  // the first).
  static CLinkNode* DeleteNode(CLinkNode* node);
  // Moves node, with its span, from its list to the end of this one. False,
  // nothing moved, when this list is not usable or node is null, an anchor
  // or in no chain.
  bool MoveToTail(CLinkNode* node);
  // Moves every node of other to the end of this list; other keeps its name
  // and stays usable. False, nothing moved, when other has no head, is this
  // list, or this list is not usable.
  bool Append(CLinkList& other);
  void RemoveAll();
  // RemoveAll, empty name, not usable.
  void Clear();

  // The tail's end lies less than kClosedGap from the head's start.
  bool IsClosed() const;
  // Sum of the span lengths from `from` through `to`, or to the end of the
  // list when `to` is not met; 0 for a null `from`.
  static double GetLength(const CLinkNode* from, const CLinkNode* to);
  // Nothing for a transform without effect.
  void Transform(const CAffine& affine);
  // Reverses the order of the spans and each span; the synch marks move to
  // the span before. The nodes keep their places and their span objects;
  // the values move. False, order unchanged, when a constant-UV-offset group
  // is left open at the end or fails its check.
  bool Reverse();
  // Reverse, then Transform; each span keeps the signs of its tapers.
  bool ReverseTransformed(const CAffine& affine);

  // Expansions of a partly drawn contour (LinkListExpand.cpp). Both give
  // false, the list unchanged, when switched off or refused (the refusal
  // shown).
  // The open list as `count` copies turned by `spacing` degrees about
  // centre, copy k's spans carrying contour id k; its ends must lie on one
  // circle about centre and subtend the spacing there.
  bool ExpandRotaryRepeat(bool enable, int count, double spacing, const C3dPoint& centre);
  // The open list, running from one quadrant boundary about centre to
  // another, completed by its mirror images in the X and/or Y direction
  // through centre.
  bool ExpandMirror(bool mirrorX, bool mirrorY, const C3dPoint& centre);

 private:
  CLinkNode m_Anchor;
  CLinkNode* m_pTail = &m_Anchor;
  int m_nCount = 0;
  CString m_strName;
  int m_bUsable = 0;

  void FreeAll();

  friend struct ::ListLinks;
};

}  // namespace wedm
