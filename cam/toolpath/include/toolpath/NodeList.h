// CNodeList: a list of the same shape as CLinkList whose nodes own
// CNodePoint records: points with the bookkeeping that the area-clearance
// pass builder keeps for the crossings of its scan lines with the pass
// spans, and the nearest-point searches it sorts them by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "core/CString.h"
#include "quadrel/C3dPoint.h"

struct CLinkNode;
class CNodeList;

class CNodePoint : public C3dPoint {
 public:
  // Kinds of point.
  enum Kind : int32_t { kCrossing = 0, kLineStart = 1, kRemove = 2 };

  int32_t m_nKind = kCrossing;
  int32_t m_nGroup = 0;   // number of the scan line
  int32_t m_nSpanID = 0;  // contour number of the crossed span, −1 for a line start
  CLinkNode* m_pSpanNode = nullptr;  // node of the crossed span; null for a line start
  double m_dDistance = 0.0;          // sort key along the scan line

  // Points of a scan are made and freed by the thousand; single points are
  // allocated through the span lists' per-thread cache of freed blocks.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, void* where) noexcept { return ::operator new(size, where); }
  static void operator delete(void* p, std::size_t size) noexcept;

  CNodePoint() = default;
  explicit CNodePoint(const C3dPoint& p) : C3dPoint(p) {}
  CNodePoint(const CNodePoint&) = default;
  CNodePoint& operator=(const CNodePoint&) = default;
};

struct CPointNode {
  CPointNode* pPrev = nullptr;
  CPointNode* pNext = nullptr;
  CNodePoint* pPoint = nullptr;  // owned; null for the anchor
  CNodeList* pList = nullptr;

  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, void* where) noexcept { return ::operator new(size, where); }
  static void operator delete(void* p, std::size_t size) noexcept;
};

class CNodeList {
 public:
  CNodeList();
  virtual ~CNodeList();
  CNodeList(const CNodeList&) = delete;
  CNodeList& operator=(const CNodeList&) = delete;

  CString m_strName;
  int m_bInUse = 0;

  // Starts the list afresh under name and marks it in use; nodes still in
  // the list are deleted.
  void Init(const char* name);
  CPointNode* GetHeadNode() const { return m_Anchor.pNext; }
  int GetCount() const { return m_nCount; }
  bool IsEmpty() const { return m_Anchor.pNext == nullptr; }

  // A new last node holding a copy of point; null when memory runs out.
  CPointNode* AddTail(const CNodePoint& point);
  // Unlinks node and deletes it with its point; returns the previous node.
  static CPointNode* DeleteNode(CPointNode* node);
  // Only for a list in use: empties the name, clears the flag and deletes
  // every node.
  void Clear();

  CPointNode* FindLineStart(int group) const;
  CPointNode* FindFirstInGroup(int group) const;
  // The group's node nearest to point; nodes of spanNode's span win a tie.
  CPointNode* FindNearestInGroup(int group, const CLinkNode* spanNode,
                                 const C3dPoint& point) const;
  // The nearest node of contour key (bBySpanID) or of group key; when none
  // qualifies the nearest node of the whole list.
  CPointNode* FindNearest(int key, bool bBySpanID, const C3dPoint& point) const;

 private:
  CPointNode m_Anchor;
  CPointNode* m_pTail = &m_Anchor;
  int m_nCount = 0;

  friend struct ListLinks;
};
