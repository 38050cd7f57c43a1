// Span lists: the anchor and tail rules of insertion and deletion, moving
// and copying lists, reversing, extent and closure; splitting full circles
// and arcs at quadrant boundaries; probe lines; clipping a contour to a
// rectangle with the gaps joined along its edges; closing a turning profile
// along the stock rectangle and trimming it at the left face.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

#include "quadrel/Quadrel.h"
#include "SpanTestSupport.h"
#include "toolpath/Affine.h"
#include "toolpath/LinkList.h"

namespace {

using namespace spantest;
using quadrel::kArcCCW;
using quadrel::kArcCW;

CSpan Numbered(int n) {
  CSpan s(C3dPoint(n, 0), C3dPoint(n + 1, 0));
  s.m_nLine = static_cast<int16_t>(n);
  return s;
}

std::vector<int> Numbers(const CLinkList& list) {
  std::vector<int> out;
  for (const CSpan& s : Spans(list)) out.push_back(s.m_nLine);
  return out;
}

// A polyline through the points as line spans.
void AddPolyline(CLinkList& list, std::initializer_list<C3dPoint> points) {
  const C3dPoint* prev = nullptr;
  for (const C3dPoint& p : points) {
    if (prev) {
      ASSERT_NE(list.AddTail(CSpan(*prev, p)), nullptr);
    }
    prev = &p;
  }
}

void ExpectLines(const CLinkList& list, std::initializer_list<C3dPoint> points) {
  const std::vector<CSpan> spans = Spans(list);
  ASSERT_EQ(spans.size() + 1, points.size());
  size_t i = 0;
  for (const C3dPoint& p : points) {
    if (i < spans.size()) ExpectPoint(spans[i].m_ptStart, p.x, p.y, 1e-9);
    if (i > 0) ExpectPoint(spans[i - 1].m_ptEnd, p.x, p.y, 1e-9);
    ++i;
  }
}

TEST(LinkList, AnchorTailAndCount) {
  CLinkList list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(list.IsAnchor(list.GetTailNode()));
  CLinkNode* two = list.AddTail(Numbered(2));  // after the anchor: the first node
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(list.GetHeadNode(), two);
  EXPECT_EQ(list.GetTailNode(), two);
  list.AddHead(Numbered(1));
  CLinkList::InsertAfter(two, Numbered(4));
  CLinkList::InsertBefore(list.GetTailNode(), Numbered(3));
  list.AddTail(Numbered(5));
  EXPECT_EQ(Numbers(list), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(list.GetCount(), 5);
  EXPECT_EQ(list.GetTailNode()->pSpan->m_nLine, 5);

  // Deleting the first node gives the anchor; its pNext is the new first.
  CLinkNode* prev = CLinkList::DeleteNode(list.GetHeadNode());
  EXPECT_TRUE(list.IsAnchor(prev));
  EXPECT_EQ(prev->pNext->pSpan->m_nLine, 2);
  // Deleting the last node moves the tail back.
  CLinkList::DeleteNode(list.GetTailNode());
  list.AddTail(Numbered(6));
  EXPECT_EQ(Numbers(list), (std::vector<int>{2, 3, 4, 6}));
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(CLinkList::DeleteNode(prev), prev);  // the anchor stays
  EXPECT_EQ(CLinkList::InsertBefore(prev, Numbered(0)), nullptr);
  EXPECT_EQ(list.GetCount(), 4);
}

TEST(LinkList, AppendMovesAndAppendCopiesCopies) {
  CLinkList a, b;
  a.AddTail(Numbered(1));
  b.AddTail(Numbered(2));
  b.AddTail(Numbered(3));
  ASSERT_TRUE(a.Append(b));
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.GetCount(), 0);
  EXPECT_TRUE(b.IsAnchor(b.GetTailNode()));
  a.AddTail(Numbered(4));  // the tail came over with the nodes
  EXPECT_EQ(Numbers(a), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(a.GetCount(), 4);
  EXPECT_FALSE(a.Append(b));
  EXPECT_FALSE(a.Append(a));
  // Nodes moved over now belong to a: deleting them keeps a's count.
  CLinkList::DeleteNode(a.GetHeadNode()->pNext);
  EXPECT_EQ(a.GetCount(), 3);

  b.AddTail(Numbered(9));
  ASSERT_TRUE(b.AppendCopies(a));
  EXPECT_EQ(Numbers(b), (std::vector<int>{9, 1, 3, 4}));
  ASSERT_TRUE(b.AppendCopies(b));
  EXPECT_EQ(Numbers(b), (std::vector<int>{9, 1, 3, 4, 9, 1, 3, 4}));
  EXPECT_EQ(Numbers(a), (std::vector<int>{1, 3, 4}));

  ASSERT_TRUE(a.RotateHeadToTail());
  EXPECT_EQ(Numbers(a), (std::vector<int>{3, 4, 1}));
  a.AddTail(Numbered(7));
  EXPECT_EQ(Numbers(a), (std::vector<int>{3, 4, 1, 7}));
  CLinkList empty;
  EXPECT_FALSE(empty.RotateHeadToTail());
}

TEST(LinkList, NodesMovedAndSpansTakenOverKeepBothListsWhole) {
  CLinkList a, b;
  for (int n = 1; n <= 4; ++n) a.AddTail(Numbered(n));
  // The middle, the tail and the head of a, each to the end of b.
  CLinkNode* second = a.GetHeadNode()->pNext;
  const CSpan* span = second->pSpan;
  b.MoveToTail(second);
  b.MoveToTail(a.GetTailNode());
  b.MoveToTail(a.GetHeadNode());
  EXPECT_EQ(Numbers(a), (std::vector<int>{3}));
  EXPECT_EQ(Numbers(b), (std::vector<int>{2, 4, 1}));
  EXPECT_EQ(a.GetCount(), 1);
  EXPECT_EQ(b.GetCount(), 3);
  EXPECT_EQ(a.GetTailNode()->pSpan->m_nLine, 3);
  EXPECT_EQ(b.GetHeadNode()->pSpan, span);  // the node came over, span and all
  // A node moved within its own list goes to its end; an anchor stays.
  b.MoveToTail(b.GetHeadNode());
  b.MoveToTail(b.GetTailNode());
  a.MoveToTail(a.GetHeadNode()->pPrev);
  EXPECT_EQ(Numbers(b), (std::vector<int>{4, 1, 2}));
  EXPECT_EQ(Numbers(a), (std::vector<int>{3}));
  // Nodes moved over now belong to b: deleting one keeps b's count.
  CLinkList::DeleteNode(b.GetHeadNode());
  EXPECT_EQ(b.GetCount(), 2);
  a.AddTail(Numbered(5));
  EXPECT_EQ(Numbers(a), (std::vector<int>{3, 5}));

  // A span taken over is the one the list then holds; without a node to
  // follow it stays with the caller.
  auto taken = std::make_unique<CSpan>(Numbered(6));
  const CSpan* six = taken.get();
  CLinkNode* node = CLinkList::InsertAfter(a.GetHeadNode(), std::move(taken));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->pSpan, six);
  EXPECT_EQ(taken, nullptr);
  EXPECT_EQ(Numbers(a), (std::vector<int>{3, 6, 5}));
  EXPECT_EQ(a.GetCount(), 3);
  auto kept = std::make_unique<CSpan>(Numbered(7));
  EXPECT_EQ(CLinkList::InsertAfter(nullptr, std::move(kept)), nullptr);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->m_nLine, 7);
  a.AddTail(Numbered(8));
  EXPECT_EQ(a.GetTailNode()->pSpan->m_nLine, 8);
}

// Spans and nodes are recycled per thread: a list made on a thread that has
// ended, a list freed on another thread, a list made on a thread started
// after those ended, and lists made afresh after all of them keep every
// span.
TEST(LinkList, ListsMadeAndFreedOnOtherThreads) {
  const auto numbers = [](int from, int count) {
    std::vector<int> out;
    for (int i = from; i < from + count; ++i) out.push_back(i);
    return out;
  };
  CLinkList made;
  std::thread([&] {
    for (int i = 0; i < 500; ++i) made.AddTail(Numbered(i));
  }).join();
  EXPECT_EQ(Numbers(made), numbers(0, 500));

  CLinkList here;
  for (int i = 500; i < 800; ++i) here.AddTail(Numbered(i));
  std::thread([&] {
    CLinkList local;
    for (int i = 800; i < 900; ++i) local.AddTail(Numbered(i));
    here.RemoveAll();  // freed on this thread, which then ends
    here.Append(local);
  }).join();
  EXPECT_EQ(Numbers(here), numbers(800, 100));

  // A new thread draws on what the ended ones left.
  CLinkList later;
  std::thread([&] {
    for (int i = 0; i < 1000; ++i) later.AddTail(Numbered(i));
  }).join();
  EXPECT_EQ(Numbers(later), numbers(0, 1000));
  later.RemoveAll();

  made.RemoveAll();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 700; ++i) made.AddTail(Numbered(i));
    here.Reverse();
    EXPECT_EQ(Numbers(made), numbers(0, 700));
    made.RemoveAll();
  }
  EXPECT_EQ(here.GetCount(), 100);
  EXPECT_EQ(here.GetHeadNode()->pSpan->m_nLine, 899);
}

// A list of count numbered spans, each inserted after a span chosen at
// random, as joins and cuts insert them: its spans lie scattered over memory.
void AddScattered(CLinkList& list, int count) {
  list.AddTail(Numbered(0));
  std::vector<CLinkNode*> nodes{list.GetHeadNode()};
  unsigned seed = 12345;
  for (int i = 1; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    nodes.push_back(CLinkList::InsertAfter(nodes[(seed >> 8) % nodes.size()], Numbered(i)));
  }
}

// How many spans and nodes of the list lie after their predecessor's in
// memory, and how many right next to it.
int Rising(const CLinkList& list) {
  int rising = 0;
  const CLinkNode* before = nullptr;
  for (const CLinkNode* n = list.GetHeadNode(); n; before = n, n = n->pNext) {
    rising += before && n->pSpan > before->pSpan && n > before;
  }
  return rising;
}
int Adjacent(const CLinkList& list) {
  int adjacent = 0;
  const CLinkNode* before = nullptr;
  for (const CLinkNode* n = list.GetHeadNode(); n; before = n, n = n->pNext) {
    if (!before) continue;
    const auto apart = reinterpret_cast<const char*>(n->pSpan) - reinterpret_cast<const char*>(before->pSpan);
    adjacent += apart == sizeof(CSpan) || -apart == static_cast<std::ptrdiff_t>(sizeof(CSpan));
  }
  return adjacent;
}

// A long list whose spans lie scattered over memory hands its blocks back
// in address order: the next list made takes its spans and nodes one after
// the other in memory, however the list before was laid out, and keeps
// every span.
TEST(LinkList, ScatteredListFreedInAddressOrder) {
  std::thread([] {
    constexpr int kCount = 8192;
    CLinkList scattered;
    AddScattered(scattered, kCount);
    EXPECT_LT(Rising(scattered), kCount / 2);
    scattered.RemoveAll();
    EXPECT_TRUE(scattered.IsEmpty());

    CLinkList next;
    for (int i = 0; i < kCount; ++i) next.AddTail(Numbered(i));
    EXPECT_EQ(Rising(next), kCount - 1);
    EXPECT_EQ(Numbers(next).back(), kCount - 1);
    next.RemoveAll();
  }).join();
}

// Compact lays a long scattered list out anew in its own order, spans and
// values unchanged; a short list and one already in order keep their nodes.
TEST(LinkList, CompactLaysAScatteredListOutInOrder) {
  std::thread([] {
    constexpr int kCount = 8192;
    // Made first, from fresh chunks, in order.
    CLinkList ordered;
    for (int i = 0; i < kCount; ++i) ordered.AddTail(Numbered(i));
    CLinkList scattered;
    AddScattered(scattered, kCount);
    const std::vector<int> numbers = Numbers(scattered);
    ASSERT_LT(Adjacent(scattered), kCount / 2);
    scattered.Compact();
    EXPECT_EQ(Numbers(scattered), numbers);
    EXPECT_EQ(scattered.GetCount(), kCount);
    // Blocks come from chunks of a few thousand: next to each other but
    // where one chunk ends.
    EXPECT_GE(Adjacent(scattered), kCount - 8);

    CLinkList shorter;
    AddScattered(shorter, 1000);
    for (CLinkList* list : {&shorter, &ordered}) {
      const CLinkNode* head = list->GetHeadNode();
      const std::vector<int> before = Numbers(*list);
      list->Compact();
      EXPECT_EQ(list->GetHeadNode(), head);
      EXPECT_EQ(Numbers(*list), before);
    }
  }).join();
}

TEST(LinkList, ReverseTurnsOrderAndEverySpanOnce) {
  for (int count : {1, 2, 3, 4}) {
    SCOPED_TRACE(count);
    CLinkList list;
    for (int i = 0; i < count; ++i) list.AddTail(Numbered(i));
    list.Reverse();
    const std::vector<CSpan> spans = Spans(list);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(spans[i].m_nLine, count - 1 - i);
      ExpectPoint(spans[i].m_ptStart, count - i, 0);  // each span reversed once
    }
    ExpectContinuous(list);
  }
}

TEST(LinkList, InitClearExtentClosureAndWholeListChanges) {
  CLinkList list;
  list.AddTail(Numbered(1));
  list.Init("Pass1.tmp");  // spans left from before are freed
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.m_bInUse, 1);
  EXPECT_STREQ(list.m_strName.GetString(), "Pass1.tmp");
  EXPECT_TRUE(list.GetExtent().IsInvalid());
  EXPECT_FALSE(list.IsClosed());

  AddPolyline(list, {C3dPoint(0, 0), C3dPoint(4, 0), C3dPoint(4, 3), C3dPoint(0, 1e-5)});
  EXPECT_TRUE(list.IsClosed());
  CSpan far(C3dPoint(100, 100), C3dPoint(200, 200));
  far.m_nState = 0;  // extensions do not count in the extent
  list.AddTail(far);
  const C3dRect box = list.GetExtent();
  EXPECT_EQ(box.high.x, 4);
  EXPECT_EQ(box.high.y, 3);
  EXPECT_FALSE(list.IsClosed());

  list.SetID(12);
  CAffine shift(10, 0);
  list.Transform(shift);
  for (const CSpan& s : Spans(list)) EXPECT_EQ(s.m_nID, 12);
  ExpectPoint(list.GetHeadNode()->pSpan->m_ptStart, 10, 0);

  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(list.m_strName.IsEmpty());
  EXPECT_EQ(list.m_bInUse, 0);
}

TEST(LinkList, FullCirclesSplitIntoHalves) {
  CLinkList list;
  list.AddTail(CSpan(kArcCW, 2.0, C3dPoint(1, 1, 3)));
  list.AddTail(CSpan(kArcCCW, C3dPoint(3, 1), C3dPoint(1, 1), C3dPoint(1, 3)));
  ASSERT_TRUE(list.SplitFullCircles(1e-4));
  const std::vector<CSpan> spans = Spans(list);
  ASSERT_EQ(spans.size(), 3u);
  ExpectPoint3(spans[0].m_ptEnd, -1, 1, 3);
  ExpectPoint3(spans[1].m_ptStart, -1, 1, 3);
  ExpectPoint(spans[1].m_ptEnd, 3, 1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(spans[i].m_nDir, kArcCW);
    EXPECT_NEAR(spans[i].GetSweepAngle(), -kPi, kExact);
  }
  EXPECT_NEAR(spans[1].m_dStartAngle, kPi / 2, kExact);  // recomputed after its new start
}

// Ends within the tolerance make a full circle unless the arc runs less
// than half a turn between ends apart from each other: the short arcs of a
// fine contour stay as they are, and so does an arc of a few nanometres
// whose ends, nearer than the span tolerance, lie half round it.
TEST(LinkList, ShortArcsAreNoFullCircles) {
  const C3dPoint c(1, 1);
  struct Case {
    int dir;
    double from, to;  // radians
    size_t spans;
    double r = 5.0;
  } cases[] = {
      {kArcCCW, 0.0, 8e-4, 1},          // 4 µm anticlockwise: short
      {kArcCW, 8e-4, 0.0, 1},           // and clockwise
      {kArcCCW, 8e-4, 0.0, 2},          // the same ends the long way round: a circle missing 4 µm
      {kArcCW, 0.0, 8e-4, 2},
      {kArcCCW, 1e-6, 0.0, 2},          // ends 5 nm apart: a circle either way
      {kArcCCW, 0.0, 1e-6, 2},
      {kArcCW, 0.0, -3.09, 1, 2.6e-6},  // a fillet of 2.6 nm, its ends 5.2 nm apart: short
      {kArcCCW, 1e-6, 0.0, 2, 2.6e-6},  // a circle of that radius
  };
  for (const Case& k : cases) {
    CLinkList list;
    const auto at = [&](double radians) { return C3dPoint(c.x + k.r * std::cos(radians), c.y + k.r * std::sin(radians)); };
    list.AddTail(CSpan(k.dir, at(k.from), c, at(k.to)));
    ASSERT_TRUE(list.SplitFullCircles(0.005));
    EXPECT_EQ(Spans(list).size(), k.spans) << k.dir << " " << k.from << " " << k.to;
  }
}

TEST(LinkList, ArcsSplitAtQuadrantBoundaries) {
  const C3dPoint c(1, 1);
  const auto at = [&](double deg) {
    return C3dPoint(c.x + 2 * std::cos(deg * kPi / 180), c.y + 2 * std::sin(deg * kPi / 180));
  };
  struct Case {
    int dir;
    double from, to;
    std::vector<double> cuts;  // degrees, in order of travel
  };
  const Case cases[] = {
      {kArcCCW, 0, 0, {90, 180, 270}},  // a full circle
      {kArcCW, 0, 0, {270, 180, 90}},
      {kArcCCW, 45, 135, {90}},
      {kArcCW, 10, -10, {0}},
      {kArcCCW, 0, 90, {}},    // a quarter from an axis
      {kArcCCW, 20, 60, {}},   // within one quadrant
      {kArcCCW, 60, 20, {90, 180, 270, 0}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.from << " to " << t.to << " dir " << t.dir);
    CLinkList list;
    CSpan arc(t.dir, at(t.from), c, at(t.to));
    arc.m_nID = 3;
    list.AddTail(CSpan(C3dPoint(-5, -5), arc.m_ptStart));
    CLinkNode* node = list.AddTail(arc);
    ASSERT_TRUE(CLinkList::SplitArcAtQuadrants(node));
    std::vector<CSpan> spans = Spans(list);
    spans.erase(spans.begin());
    ASSERT_EQ(spans.size(), t.cuts.size() + 1);
    EXPECT_EQ(list.GetTailNode(), node);  // the last part stays at the node
    double sweep = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
      const CSpan& s = spans[i];
      EXPECT_EQ(s.m_nDir, t.dir);
      EXPECT_EQ(s.m_nID, 3);
      EXPECT_LE(std::fabs(s.GetSweepAngle()), kPi / 2 + 1e-9);
      sweep += s.GetSweepAngle();
      if (i < t.cuts.size()) ExpectPoint(s.m_ptEnd, at(t.cuts[i]).x, at(t.cuts[i]).y);
    }
    EXPECT_NEAR(sweep, arc.GetSweepAngle(), 1e-9);
    ExpectPoint(spans.back().m_ptEnd, arc.m_ptEnd.x, arc.m_ptEnd.y);
    ExpectContinuous(list, 1e-9);
  }
}

TEST(LinkList, AxisLinesAreRemoved) {
  CLinkList list;
  AddPolyline(list, {C3dPoint(0, 0), C3dPoint(5, 0), C3dPoint(5, 3), C3dPoint(8, 3),
                     C3dPoint(8, 0), C3dPoint(10, 0)});
  list.RemoveAxisLines();
  ExpectLines(list, {C3dPoint(5, 0), C3dPoint(5, 3), C3dPoint(8, 3), C3dPoint(8, 0)});
}

TEST(LinkList, ProbeLinesStopAtTheContour) {
  CLinkList square;
  AddPolyline(square, {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(10, 10), C3dPoint(0, 10),
                       C3dPoint(0, 0)});
  C3dPoint p1(4, 5), p2(6, 5);
  ASSERT_TRUE(square.ClipLineToContour(p1, p2));
  ExpectPoint(p1, 0, 5);
  ExpectPoint(p2, 10, 5);

  C3dPoint from(5, 5), to(6, 5);
  ASSERT_TRUE(square.FindFirstCrossing(from, to));
  ExpectPoint(to, 10, 5);
  C3dPoint outside(-5, 5), toward(-4, 5);
  ASSERT_TRUE(square.FindFirstCrossing(outside, toward));
  ExpectPoint(toward, 0, 5);

  C3dPoint q1(4, 50), q2(6, 50);
  EXPECT_FALSE(square.ClipLineToContour(q1, q2));
  ExpectPoint(q1, 4, 50);
  ExpectPoint(q2, 6, 50);
}

const C3dRect kStock(C3dPoint(0, 0), C3dPoint(10, 10));

void ExpectInside(const CLinkList& list, const C3dRect& rect) {
  C3dRect grown = rect;
  grown.InflateRect(1e-9);
  for (const CSpan& s : Spans(list)) {
    EXPECT_TRUE(grown.Contains(s.GetExtent()));
    EXPECT_EQ(s.m_nID, 1);
  }
}

TEST(LinkList, ClipToRectJoinsAdjacentEdgesThroughTheirCorner) {
  CLinkList list;
  AddPolyline(list, {C3dPoint(5, 2), C3dPoint(5, 20), C3dPoint(-5, 20), C3dPoint(-5, 2),
                     C3dPoint(5, 2)});
  ASSERT_TRUE(list.ClipToRect(kStock, false, false));
  ExpectLines(list, {C3dPoint(5, 2), C3dPoint(5, 10), C3dPoint(0, 10), C3dPoint(0, 2),
                     C3dPoint(5, 2)});
  ExpectInside(list, kStock);
}

TEST(LinkList, ClipToRectJoinsAlignedEndsStraight) {
  // Both gap ends lie on the top edge and share a y: one line.
  CLinkList list;
  AddPolyline(list, {C3dPoint(5, -5), C3dPoint(5, 15), C3dPoint(8, 15), C3dPoint(8, -5)});
  ASSERT_TRUE(list.ClipToRect(kStock, false, false));
  ExpectLines(list, {C3dPoint(5, 0), C3dPoint(5, 10), C3dPoint(8, 10), C3dPoint(8, 0)});
}

TEST(LinkList, ClipToRectGoesRoundOppositeEdgesTheShorterWay) {
  CLinkList list;
  AddPolyline(list, {C3dPoint(5, 5), C3dPoint(15, 5), C3dPoint(15, 20), C3dPoint(-5, 20),
                     C3dPoint(-5, 8), C3dPoint(5, 8)});
  ASSERT_TRUE(list.ClipToRect(kStock, false, false));
  ExpectLines(list, {C3dPoint(5, 5), C3dPoint(10, 5), C3dPoint(10, 10), C3dPoint(0, 10),
                     C3dPoint(0, 8), C3dPoint(5, 8)});
  ExpectInside(list, kStock);
}

TEST(LinkList, ClipToRectExtendsOpenContoursOnly) {
  {  // An open line is lengthened to the edges.
    CLinkList list;
    list.AddTail(CSpan(C3dPoint(2, 5), C3dPoint(8, 5)));
    ASSERT_TRUE(list.ClipToRect(kStock, true, true));
    ExpectLines(list, {C3dPoint(0, 5), C3dPoint(10, 5)});
  }
  {  // An open arc gets tangent lines of its own at both ends.
    CLinkList list;
    list.AddTail(CSpan(kArcCCW, C3dPoint(7, 5), C3dPoint(5, 5), C3dPoint(5, 7)));
    ASSERT_TRUE(list.ClipToRect(kStock, true, false));
    const std::vector<CSpan> spans = Spans(list);
    ASSERT_EQ(spans.size(), 3u);
    ExpectPoint(spans[0].m_ptStart, 7, 0, 1e-6);
    ExpectPoint(spans[0].m_ptEnd, 7, 5);
    EXPECT_EQ(spans[0].m_nState, 1);
    EXPECT_TRUE(spans[1].IsArc());
    ExpectPoint(spans[2].m_ptStart, 5, 7);
    ExpectPoint(spans[2].m_ptEnd, 0, 7, 1e-6);
    ExpectInside(list, kStock);
  }
  {  // A closed contour is left as it is.
    CLinkList list;
    AddPolyline(list, {C3dPoint(2, 2), C3dPoint(8, 2), C3dPoint(8, 8), C3dPoint(2, 2)});
    ASSERT_TRUE(list.ClipToRect(kStock, true, false));
    ExpectLines(list, {C3dPoint(2, 2), C3dPoint(8, 2), C3dPoint(8, 8), C3dPoint(2, 2)});
  }
}

TEST(LinkList, ClipToRectKeepsSpansOnTheBorder) {
  // Lengthening an end face by 1000 leaves it a rounding step off the edge
  // (cos 90 degrees is not 0): it still lies on the border and is kept,
  // running the same way, whether short spans are removed or not.
  const struct {
    const char* what;
    std::vector<C3dPoint> contour, clipped;
  } cases[] = {
      {"profile starting with a face on the right edge",
       {C3dPoint(10, 2), C3dPoint(10, 8), C3dPoint(5, 8)},
       {C3dPoint(10, 0), C3dPoint(10, 8), C3dPoint(0, 8)}},
      {"flat on the top edge, leftwards", {C3dPoint(8, 10), C3dPoint(2, 10)}, {C3dPoint(10, 10), C3dPoint(0, 10)}},
      {"flat on the top edge, rightwards", {C3dPoint(2, 10), C3dPoint(8, 10)}, {C3dPoint(0, 10), C3dPoint(10, 10)}},
      {"profile ending in a face on the right edge",
       {C3dPoint(5, 2), C3dPoint(10, 2), C3dPoint(10, 8)},
       {C3dPoint(0, 2), C3dPoint(10, 2), C3dPoint(10, 10)}},
  };
  auto check = [](const std::vector<C3dPoint>& contour, const std::vector<C3dPoint>& clipped, bool removeShort) {
    CLinkList list;
    for (size_t i = 1; i < contour.size(); ++i) list.AddTail(CSpan(contour[i - 1], contour[i]));
    ASSERT_TRUE(list.ClipToRect(kStock, true, removeShort));
    const std::vector<CSpan> spans = Spans(list);
    ASSERT_EQ(spans.size() + 1, clipped.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      ExpectPoint(spans[i].m_ptStart, clipped[i].x, clipped[i].y, 1e-9);
      ExpectPoint(spans[i].m_ptEnd, clipped[i + 1].x, clipped[i + 1].y, 1e-9);
    }
    ExpectInside(list, kStock);
  };
  for (const auto& c : cases) {
    for (const bool removeShort : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (removeShort ? ", short spans removed" : ""));
      check(c.contour, c.clipped, removeShort);
    }
  }
}

TEST(LinkList, ClipToRectDropsWhatLiesOutsideAndShortSpans) {
  CLinkList outside;
  AddPolyline(outside, {C3dPoint(20, 20), C3dPoint(30, 20)});
  EXPECT_FALSE(outside.ClipToRect(kStock, false, false));
  EXPECT_TRUE(outside.IsEmpty());
  CLinkList empty;
  EXPECT_FALSE(empty.ClipToRect(kStock, true, true));

  CLinkList shortSpan;
  AddPolyline(shortSpan, {C3dPoint(2, 2), C3dPoint(5, 2), C3dPoint(5, 2), C3dPoint(5, 6)});
  ASSERT_TRUE(shortSpan.ClipToRect(kStock, false, true));
  EXPECT_EQ(shortSpan.GetCount(), 2);
}

TEST(LinkList, ClipToRectCutsArcsIntoQuadrantsAndInsidePieces) {
  // A full circle about the stock's corner keeps its inside quarter only.
  CLinkList list;
  list.AddTail(CSpan(kArcCCW, 4.0, C3dPoint(0, 0)));
  ASSERT_TRUE(list.ClipToRect(kStock, false, true));
  ASSERT_EQ(list.GetCount(), 1);
  const CSpan& arc = *list.GetHeadNode()->pSpan;
  ExpectPoint(arc.m_ptStart, 4, 0);
  ExpectPoint(arc.m_ptEnd, 0, 4);
}

TEST(LinkList, CloseAlongRectAddsLinesThroughTheCornerAndMergesOverlaps) {
  const C3dRect stock(C3dPoint(-1, 0), C3dPoint(12, 10));
  CLinkList profile;
  AddPolyline(profile, {C3dPoint(0, 5), C3dPoint(5, 8), C3dPoint(10, 8)});
  ASSERT_TRUE(profile.CloseAlongRect(stock, 0, true, false));
  // The line back along y = 8 overlaps the last span and takes its place.
  ExpectLines(profile, {C3dPoint(0, 5), C3dPoint(5, 8), C3dPoint(-1, 8), C3dPoint(-1, 0),
                        C3dPoint(0, 0), C3dPoint(0, 5)});
  EXPECT_TRUE(profile.IsClosed());

  CLinkList top;
  AddPolyline(top, {C3dPoint(0, 5), C3dPoint(10, 3)});
  ASSERT_TRUE(top.CloseAlongRect(stock, 0, false, true));  // top-left corner
  ExpectLines(top, {C3dPoint(0, 5), C3dPoint(10, 3), C3dPoint(10, 10), C3dPoint(-1, 10),
                    C3dPoint(-1, 5), C3dPoint(0, 5)});

  CLinkList closed;
  AddPolyline(closed, {C3dPoint(0, 0), C3dPoint(5, 0), C3dPoint(5, 5), C3dPoint(0, 0)});
  ASSERT_TRUE(closed.CloseAlongRect(stock, 0, true, false));
  EXPECT_EQ(closed.GetCount(), 3);
  CLinkList empty;
  EXPECT_FALSE(empty.CloseAlongRect(stock, 0, true, true));
}

TEST(LinkList, TrimAtRectLeftCutsWhereTheProfilePassesTheFace) {
  const C3dRect stock(C3dPoint(0, 0), C3dPoint(30, 10));
  CLinkList profile;
  AddPolyline(profile, {C3dPoint(20, 5), C3dPoint(10, 5), C3dPoint(-5, 5), C3dPoint(-5, 0)});
  ASSERT_TRUE(profile.TrimAtRectLeft(true, stock));
  ExpectLines(profile, {C3dPoint(20, 5), C3dPoint(10, 5), C3dPoint(0, 5)});

  // Listed the other way round, it is turned for the cut and turned back.
  CLinkList ascending;
  AddPolyline(ascending, {C3dPoint(-5, 5), C3dPoint(10, 5), C3dPoint(20, 5)});
  ASSERT_TRUE(ascending.TrimAtRectLeft(true, stock));
  ExpectLines(ascending, {C3dPoint(0, 5), C3dPoint(10, 5), C3dPoint(20, 5)});

  CLinkList closed;
  AddPolyline(closed, {C3dPoint(-5, 5), C3dPoint(10, 5), C3dPoint(10, 8), C3dPoint(-5, 5)});
  ASSERT_TRUE(closed.TrimAtRectLeft(true, stock));
  EXPECT_EQ(closed.GetCount(), 3);
}

}  // namespace
