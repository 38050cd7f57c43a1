#include <gtest/gtest.h>

#include <vector>

#include "toolpath/Affine.h"
#include "wedm/geometry/LinkList.h"

namespace wedm {

namespace {

CSpan Line(double x1, double y1, double x2, double y2) { return CSpan(C3dPoint(x1, y1, 0), C3dPoint(x2, y2, 0)); }

// Three lines 0,0 → 10,0 → 10,10 → 0,10 with synch marks 1, 2, 3.
void FillThree(CLinkList& list) {
  const CSpan spans[] = {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10)};
  int16_t mark = 1;
  for (CSpan s : spans) {
    s.m_nSynch1 = mark;
    s.m_nSynch2 = static_cast<int16_t>(mark + 10);
    s.m_dStartTaper = mark;
    s.m_dEndTaper = mark + 0.5;
    ++mark;
    ASSERT_NE(list.AddTail(s), nullptr);
  }
}

}  // namespace

TEST(WedmLinkList, UnnamedListRefusesAndNamingFreesWhatItHeld) {
  CLinkList list;
  EXPECT_EQ(list.AddTail(Line(0, 0, 1, 0)), nullptr);
  EXPECT_EQ(list.GetTailNode(), nullptr);
  list.SetName("XYgeometry");
  // The tail of an empty named list is its anchor: inserting after it makes
  // the first node.
  CLinkNode* anchor = list.GetTailNode();
  ASSERT_TRUE(list.IsAnchor(anchor));
  ASSERT_NE(CLinkList::InsertAfter(anchor, Line(0, 0, 1, 0)), nullptr);
  EXPECT_EQ(list.GetCount(), 1);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetHead(), nullptr);
  // Naming a list that still holds spans frees them.
  list.SetName("a");
  list.AddTail(Line(0, 0, 1, 0));
  list.AddTail(Line(1, 0, 2, 0));
  list.SetName("b");
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetName(), "b");
}

TEST(WedmLinkList, AppendMovesNodesAndRefusesItself) {
  CLinkList a, b;
  a.SetName("a");
  b.SetName("b");
  a.AddTail(Line(0, 0, 1, 0));
  b.AddTail(Line(1, 0, 2, 0));
  b.AddTail(Line(2, 0, 3, 0));
  EXPECT_FALSE(a.Append(a));
  EXPECT_EQ(a.GetCount(), 1);
  ASSERT_TRUE(a.Append(b));
  EXPECT_EQ(a.GetCount(), 3);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_TRUE(b.IsUsable());
  EXPECT_EQ(b.GetName(), "b");
  EXPECT_FALSE(a.Append(b));
  // Deleting the last node moves the tail back.
  CLinkNode* last = a.GetTailNode();
  EXPECT_EQ(CLinkList::DeleteNode(last)->pSpan->m_ptEnd.x, 2.0);
  EXPECT_EQ(a.GetTailNode()->pSpan->m_ptEnd.x, 2.0);
  EXPECT_DOUBLE_EQ(CLinkList::GetLength(a.GetHead(), nullptr), 2.0);
  EXPECT_DOUBLE_EQ(CLinkList::GetLength(a.GetHead(), a.GetHead()), 1.0);
  EXPECT_EQ(CLinkList::GetLength(nullptr, nullptr), 0.0);
}

TEST(WedmLinkList, MoveToTailTakesOneNodeAcross) {
  CLinkList a, b, unnamed;
  a.SetName("a");
  b.SetName("b");
  a.AddTail(Line(0, 0, 1, 0));
  CLinkNode* middle = a.AddTail(Line(1, 0, 2, 0));
  CLinkNode* tail = a.AddTail(Line(2, 0, 3, 0));
  b.AddTail(Line(5, 0, 6, 0));
  const CSpan* span = middle->pSpan;
  ASSERT_TRUE(b.MoveToTail(middle));
  EXPECT_EQ(middle->pSpan, span);  // the node and its span, not a copy
  EXPECT_EQ(a.GetCount(), 2);
  EXPECT_EQ(a.GetHead()->pNext, tail);
  EXPECT_EQ(tail->pPrev, a.GetHead());
  EXPECT_EQ(b.GetCount(), 2);
  EXPECT_EQ(b.GetTailNode(), middle);
  EXPECT_EQ(middle->pList, &b);
  // The tail leaves its list's tail on the node before it.
  ASSERT_TRUE(b.MoveToTail(tail));
  EXPECT_EQ(a.GetTailNode(), a.GetHead());
  EXPECT_EQ(b.GetTailNode()->pSpan->m_ptEnd.x, 3.0);
  std::vector<double> ends;
  for (CLinkNode* n = b.GetHead(); n; n = n->pNext) ends.push_back(n->pSpan->m_ptEnd.x);
  EXPECT_EQ(ends, (std::vector<double>{6.0, 2.0, 3.0}));
  // Refused: null, an anchor, an unusable list.
  EXPECT_FALSE(b.MoveToTail(nullptr));
  EXPECT_FALSE(b.MoveToTail(a.GetHead()->pPrev));
  EXPECT_FALSE(unnamed.MoveToTail(a.GetHead()));
  EXPECT_EQ(a.GetCount(), 1);
  EXPECT_EQ(b.GetCount(), 3);
}

TEST(WedmLinkList, ClosedBelowOneThousandth) {
  struct Case {
    double gap;
    bool closed;
  } cases[] = {{0.0, true}, {0.0009, true}, {0.001, false}, {0.01, false}};
  for (const Case& c : cases) {
    CLinkList list;
    list.SetName("c");
    list.AddTail(Line(0, 0, 10, 0));
    list.AddTail(Line(10, 0, 0, 10));
    list.AddTail(Line(0, 10, 0, c.gap));
    EXPECT_EQ(list.IsClosed(), c.closed) << c.gap;
  }
  CLinkList empty;
  empty.SetName("e");
  EXPECT_FALSE(empty.IsClosed());
}

TEST(WedmLinkList, ReverseMovesSynchMarksAndTurnsTapers) {
  CLinkList list;
  list.SetName("r");
  FillThree(list);
  // A node's span lives in the node's own block: the values change places,
  // the span objects do not (freeing a node frees its block with its span).
  std::vector<const CSpan*> held;
  for (const CLinkNode* m = list.GetHead(); m; m = m->pNext) held.push_back(m->pSpan);
  ASSERT_TRUE(list.Reverse());
  std::vector<const CSpan*> after;
  for (const CLinkNode* m = list.GetHead(); m; m = m->pNext) after.push_back(m->pSpan);
  EXPECT_EQ(after, held);
  const CLinkNode* n = list.GetHead();
  // New order: old 3, 2, 1; each reversed once.
  EXPECT_EQ(n->pSpan->m_ptStart.x, 0.0);
  EXPECT_EQ(n->pSpan->m_ptStart.y, 10.0);
  EXPECT_EQ(n->pSpan->m_dStartTaper, -3.5);
  EXPECT_EQ(n->pSpan->m_nSynch1, 2);  // the mark of the span now second
  EXPECT_EQ(n->pSpan->m_nSynch2, 12);
  n = n->pNext;
  EXPECT_EQ(n->pSpan->m_nSynch1, 1);
  n = n->pNext;
  EXPECT_EQ(n->pSpan->m_nSynch1, -1);
  EXPECT_EQ(n->pSpan->m_nSynch2, -1);
  EXPECT_EQ(n->pSpan->m_ptEnd.x, 0.0);
  EXPECT_EQ(n->pNext, nullptr);
}

TEST(WedmLinkList, ConstantOffsetGroupsMustCloseAndMatch) {
  // A group still open at the end.
  CLinkList open;
  open.SetName("o");
  FillThree(open);
  open.GetTailNode()->pSpan->m_nFlags = CSpan::kConstantUVOffset;
  EXPECT_FALSE(open.Reverse());
  EXPECT_EQ(open.GetHead()->pSpan->m_ptStart.x, 0.0);
  EXPECT_EQ(open.GetHead()->pSpan->m_ptStart.y, 0.0);

  // A group in the middle that turns in and out by the same corner.
  CLinkList same;
  same.SetName("s");
  same.AddTail(Line(0, 0, 10, 0));
  CSpan mid = Line(10, 0, 20, 0);
  mid.m_nFlags = CSpan::kConstantUVOffset;
  mid.m_dStartTaper = 4.0;
  same.AddTail(mid);
  same.AddTail(Line(20, 0, 30, 0));
  EXPECT_TRUE(same.Reverse());

  // The same group leaving by a different corner fails the check; the
  // order stays.
  CLinkList bent;
  bent.SetName("b");
  bent.AddTail(Line(0, 0, 10, 0));
  bent.AddTail(mid);
  bent.AddTail(Line(20, 0, 20, 10));
  EXPECT_FALSE(bent.Reverse());
  EXPECT_EQ(bent.GetHead()->pSpan->m_ptStart.x, 0.0);
  EXPECT_EQ(bent.GetHead()->pNext->pSpan->m_dEndTaper, 4.0);
}

TEST(WedmLinkList, ReverseTransformedKeepsTaperSigns) {
  CLinkList list;
  list.SetName("t");
  FillThree(list);
  CAffine shift;
  shift.Translate(100.0, 0.0);
  ASSERT_TRUE(list.ReverseTransformed(shift));
  const CSpan& first = *list.GetHead()->pSpan;
  EXPECT_EQ(first.m_ptStart.x, 100.0);
  // The old third span's tapers, swapped ends, signs kept.
  EXPECT_EQ(first.m_dStartTaper, 3.5);
  EXPECT_EQ(first.m_dEndTaper, 3.0);
}

}  // namespace wedm
