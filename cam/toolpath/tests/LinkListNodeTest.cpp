// Point-node lists: copies on append, deletion, clearing only a list in
// use, and the searches by group, line start, span node and contour number
// with their tie and fall-back rules.
#include <gtest/gtest.h>

#include "SpanTestSupport.h"
#include "toolpath/LinkList.h"
#include "toolpath/NodeList.h"

namespace {

// Fills point lists with hand-made nodes and checks what a list keeps and which node each search
// returns. Node sets the distance to x and takes the contour number from the span, or -1 without
// one, so a test picks only position, group, kind and span. The span nodes live in a separate
// CLinkList, declared before the nodes that point into it. Init marks a list as in use, which
// Clear depends on.
CNodePoint Node(double x, double y, int group, int kind = CNodePoint::kCrossing,
                CLinkNode* span = nullptr) {
  CNodePoint p(C3dPoint(x, y, 1));
  p.m_nGroup = group;
  p.m_nKind = kind;
  p.m_pSpanNode = span;
  p.m_nSpanID = span ? span->pSpan->m_nID : -1;
  p.m_dDistance = x;
  return p;
}

TEST(NodeList, AppendCopiesEveryPartAndDeleteReturnsThePrevious) {
  CNodeList list;
  list.Init("NodeList.txt");
  CLinkList spans;
  CLinkNode* span = spans.AddTail(CSpan(C3dPoint(0, 0), C3dPoint(1, 0)));
  const CNodePoint p = Node(2, 3, 4, CNodePoint::kRemove, span);
  CPointNode* first = list.AddTail(p);
  ASSERT_NE(first, nullptr);
  // The list holds its own copy, so the caller's point may go away.
  EXPECT_NE(first->pPoint, &p);
  EXPECT_EQ(first->pPoint->y, 3);
  EXPECT_EQ(first->pPoint->z, 1);
  EXPECT_EQ(first->pPoint->m_nGroup, 4);
  EXPECT_EQ(first->pPoint->m_nKind, CNodePoint::kRemove);
  EXPECT_EQ(first->pPoint->m_pSpanNode, span);
  EXPECT_EQ(first->pPoint->m_dDistance, 2);
  CPointNode* second = list.AddTail(Node(5, 5, 4));
  EXPECT_EQ(list.GetCount(), 2);
  // Returning the previous node lets a caller go on from there after a deletion.
  EXPECT_EQ(CNodeList::DeleteNode(second), first);
  list.AddTail(Node(6, 6, 4));
  // Shows that the deletion moved the tail back: the new node is linked directly after first.
  EXPECT_EQ(first->pNext->pPoint->x, 6);
  EXPECT_EQ(list.GetCount(), 2);
}

TEST(NodeList, ClearEmptiesOnlyAListInUse) {
  CNodeList list;
  list.AddTail(Node(1, 1, 1));
  // Without Init the list is not in use, so this leaves the node in place.
  list.Clear();
  EXPECT_EQ(list.GetCount(), 1);
  list.Init("NodeList.txt");  // starts afresh
  EXPECT_TRUE(list.IsEmpty());
  list.AddTail(Node(1, 1, 1));
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.m_bInUse, 0);
  EXPECT_TRUE(list.m_strName.IsEmpty());
}

TEST(NodeList, SearchesByGroupAndLineStart) {
  CNodeList list;
  list.Init("NodeList.txt");
  list.AddTail(Node(0, 0, 1));
  CPointNode* start = list.AddTail(Node(1, 0, 1, CNodePoint::kLineStart));
  CPointNode* second = list.AddTail(Node(0, 5, 2));
  EXPECT_EQ(list.FindLineStart(1), start);
  // Group 2 has a node, but it is a crossing and not a line start.
  EXPECT_EQ(list.FindLineStart(2), nullptr);
  EXPECT_EQ(list.FindFirstInGroup(2), second);
  EXPECT_EQ(list.FindFirstInGroup(3), nullptr);
}

TEST(NodeList, NearestInGroupPrefersTheSameSpanOnATie) {
  CLinkList spans;
  CLinkNode* a = spans.AddTail(CSpan(C3dPoint(0, 0), C3dPoint(1, 0)));
  CLinkNode* b = spans.AddTail(CSpan(C3dPoint(1, 0), C3dPoint(2, 0)));
  CNodeList list;
  list.Init("NodeList.txt");
  CPointNode* onA = list.AddTail(Node(-1, 0, 1, CNodePoint::kCrossing, a));
  CPointNode* onB = list.AddTail(Node(1, 0, 1, CNodePoint::kCrossing, b));
  list.AddTail(Node(0.1, 0, 2));  // nearer, another group
  const C3dPoint here(0, 0);
  // Both nodes lie equally far from the origin; with no span given, the one added first wins.
  EXPECT_EQ(list.FindNearestInGroup(1, nullptr, here), onA);
  EXPECT_EQ(list.FindNearestInGroup(1, b, here), onB);
  CPointNode* nearer = list.AddTail(Node(0.5, 0, 1, CNodePoint::kCrossing, a));
  // The span only breaks ties: a nearer node on a beats the one on the requested b.
  EXPECT_EQ(list.FindNearestInGroup(1, b, here), nearer);
  EXPECT_EQ(list.FindNearestInGroup(9, nullptr, here), nullptr);
}

TEST(NodeList, NearestByContourFallsBackToTheWholeList) {
  CLinkList spans;
  CSpan s(C3dPoint(0, 0), C3dPoint(1, 0));
  // Set before AddTail, because the list copies the span and Node reads the number from that copy.
  s.m_nID = 3;
  CLinkNode* contour3 = spans.AddTail(s);
  CNodeList list;
  list.Init("NodeList.txt");
  CPointNode* far = list.AddTail(Node(10, 0, 1, CNodePoint::kCrossing, contour3));
  CPointNode* near = list.AddTail(Node(1, 0, 2));
  const C3dPoint here(0, 0);
  // With true the number is a contour, with false a group. Contour 3 has only the node at x = 10,
  // so it is chosen over the nearer one at x = 1.
  EXPECT_EQ(list.FindNearest(3, true, here), far);
  EXPECT_EQ(list.FindNearest(4, true, here), near);  // no node of contour 4
  EXPECT_EQ(list.FindNearest(1, false, here), far);
  // No group 7, so the whole list is searched, whereas FindNearestInGroup gives null for an
  // unknown group.
  EXPECT_EQ(list.FindNearest(7, false, here), near);
  CNodeList empty;
  EXPECT_EQ(empty.FindNearest(1, false, here), nullptr);
}

}  // namespace
