// Editing a wire-EDM contour: split, new start, trim, reverse, chain, move.
#include <gtest/gtest.h>

#include <vector>

#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "quadrel/NoteDecoder.h"
#include "toolpath/ClipPolygon.h"
#include "wedm/geometry/Geometry.h"

namespace {

// A closed square, anticlockwise from (0,0), sides of 10.
void MakeSquare(wedm::CGeometry& g) {
  // Five points make four lines; the last repeats the first, so the fourth line ends exactly where
  // the first starts.
  const C3dPoint c[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i) g.AddTail(new C3dLine(c[i], c[i + 1]));
}

// Each span as text: a line "x,y>x,y", a note its text.
std::vector<CString> Layout(const wedm::CGeometry& g) {
  std::vector<CString> out;
  for (const C3dBase* span : g.m_Spans) {
    // Notes have to be sorted out first, both for the cast to be valid and because their text, not
    // a pair of ends, is what the tests compare.
    if (wedm::IsNoteSpan(*span)) {
      out.push_back(static_cast<const C3dNote*>(span)->text);
      continue;
    }
    const C3dPoint s = span->GetStartPoint(), e = span->GetEndPoint();
    // %g prints 4.0 as "4" but would still show 0.0005, so a span cut a hair away from a corner
    // would give a different string.
    out.push_back(CString::Formatted("%g,%g>%g,%g", s.x, s.y, e.x, e.y));
  }
  return out;
}

using Layouts = std::vector<CString>;

}  // namespace

TEST(WireContourEdit, SplitAtInsideOrAtAnEnd) {
  struct Case {
    C3dPoint p;
    bool found;
    Layouts layout;
  };
  // (4,0) lies inside the first side and cuts it in two. (10,0.0005) is near enough to a corner to
  // count as that corner: the answer is true, yet no span is added. (5,5) is on no side, so the
  // answer is false and the square stays whole.
  const Case cases[] = {
      {{4, 0, 0}, true, {"0,0>4,0", "4,0>10,0", "10,0>10,10", "10,10>0,10", "0,10>0,0"}},
      {{10, 0.0005, 0}, true, {"0,0>10,0", "10,0>10,10", "10,10>0,10", "0,10>0,0"}},
      {{5, 5, 0}, false, {"0,0>10,0", "10,0>10,10", "10,10>0,10", "0,10>0,0"}},
  };
  for (const Case& c : cases) {
    wedm::CGeometry g;
    MakeSquare(g);
    EXPECT_EQ(g.SplitAt(c.p), c.found);
    EXPECT_EQ(Layout(g), c.layout);
  }
}

TEST(WireContourEdit, SetStartPointRotatesBehindPilotAndStart) {
  wedm::CGeometry g;
  MakeSquare(g);
  // Added last on purpose: the expected layout has it at the head, before the start note.
  g.m_Spans.AddTail(new C3dNote(C3dPoint(1, 1, 0), "$P1"));
  // (5,10) is the middle of the third side, so that side is split, its second half leads and its
  // first half 10,10>5,10 closes the list.
  EXPECT_TRUE(g.SetStartPoint(C3dPoint(5, 10, 0), 2));
  EXPECT_EQ(Layout(g), (Layouts{"$P1", "$ST1", "5,10>0,10", "0,10>0,0", "0,0>10,0", "10,0>10,10",
                                "10,10>5,10"}));
  // An existing start note keeps its text and moves.
  EXPECT_TRUE(g.SetStartPoint(C3dPoint(0, 0, 0), 3));
  EXPECT_EQ(Layout(g)[1], "$ST1");
  // Layout shows only a note's text, so the moved position has to be read from the note itself,
  // now at index 1.
  EXPECT_EQ(static_cast<C3dNote*>(g.m_Spans.GetAt(g.m_Spans.FindIndex(1)))->point, C3dPoint(0, 0, 0));
  EXPECT_EQ(Layout(g)[2], "0,0>10,0");
}

TEST(WireContourEdit, SetStartPointWhereNoSpanStartsChangesNothing) {
  wedm::CGeometry open;
  open.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
  open.AddTail(new C3dNote(C3dPoint(0, 0, 0), "$S1 Z0.0 A0.0"));
  open.AddTail(new C3dNote(C3dPoint(0, 0, 0), "$P1"));
  const Layouts before = Layout(open);
  // (10,0) is where the only line ends, not where one starts, and (3,3) touches nothing. Comparing
  // all three entries also shows that neither note was moved to the front before the refusal.
  for (const C3dPoint& p : {C3dPoint(10, 0, 0), C3dPoint(3, 3, 0)}) {
    EXPECT_FALSE(open.SetStartPoint(p, 1));
    EXPECT_EQ(Layout(open), before);
  }
}

TEST(WireContourEdit, TrimReverseChainAndMove) {
  wedm::CGeometry g;
  MakeSquare(g);
  // At a corner the spans behind it go; inside a span, as at (10,4), that span is also shortened.
  // Trimming at the contour's first point would leave nothing, so it is refused.
  EXPECT_TRUE(g.TrimAt(C3dPoint(10, 10, 0)));
  EXPECT_EQ(Layout(g), (Layouts{"0,0>10,0", "10,0>10,10"}));
  EXPECT_TRUE(g.TrimAt(C3dPoint(10, 4, 0)));
  EXPECT_EQ(Layout(g), (Layouts{"0,0>10,0", "10,0>10,4"}));
  EXPECT_FALSE(g.TrimAt(C3dPoint(0, 0, 0)));
  EXPECT_EQ(Layout(g), (Layouts{"0,0>10,0", "10,0>10,4"}));

  EXPECT_TRUE(g.Reverse());
  EXPECT_EQ(Layout(g), (Layouts{"10,4>10,0", "10,0>0,0"}));

  wedm::CGeometry loose;
  loose.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(5, 0, 0)));
  loose.AddTail(new C3dLine(C3dPoint(9, 9, 0), C3dPoint(5, 5, 0)));
  loose.AddTail(new C3dLine(C3dPoint(5, 5, 0), C3dPoint(5, 0, 0)));
  // From (5,0) the nearest end is the end of the third line, which is taken next and reversed to
  // 5,0>5,5; the second line then joins at (5,5), reversed as well.
  loose.ChainSpans();
  EXPECT_EQ(Layout(loose), (Layouts{"0,0>5,0", "5,0>5,5", "5,5>9,9"}));

  // Ties: the earlier entry, and within one span its start.
  wedm::CSpanObList list;
  // Three ends lie exactly 2 from the origin: both of the first line and the start of the second.
  list.AddTail(new C3dLine(C3dPoint(2, 0, 0), C3dPoint(0, 2, 0)));
  list.AddTail(new C3dLine(C3dPoint(0, -2, 0), C3dPoint(5, 5, 0)));
  // Starts as true so that the check below proves the call wrote it.
  bool reverse = true;
  EXPECT_EQ(wedm::CGeometry::FindNearestEnd(list, C3dPoint(0, 0, 0), reverse), list.GetHeadPosition());
  EXPECT_FALSE(reverse);
  while (!list.IsEmpty()) delete list.RemoveHead();

  wedm::CGeometry moved;
  moved.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
  moved.AddTail(new C3dNote(C3dPoint(0, 0, 0), "$DATUM"));
  moved.AddTail(new C3dNote(C3dPoint(0, 0, 0), "$H"));
  // Equal points mean no displacement, but the $DATUM note is dropped all the same.
  EXPECT_TRUE(moved.MoveBy(C3dPoint(1, 1, 0), C3dPoint(1, 1, 0)));
  EXPECT_EQ(Layout(moved), (Layouts{"0,0>1,0", "$H"}));
  moved.MoveBy(C3dPoint(0, 0, 0), C3dPoint(2, 3, 0));
  EXPECT_EQ(Layout(moved)[0], "2,3>3,3");
  // With false it is the line that goes and the note that stays.
  moved.RemoveNotes(false);
  EXPECT_EQ(Layout(moved), (Layouts{"$H"}));
}

// The chain equals the one made by always taking FindNearestEnd's answer
// from the spans left, on spans with many equally near ends.
TEST(WireContourEdit, ChainSpansMatchesNearestEndWalk) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    unsigned state = seed;
    // Unsigned arithmetic wraps by definition, so a seed gives a repeatable sequence; the shift
    // drops the low bits, which repeat soonest.
    auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16; };
    wedm::CGeometry g;
    wedm::CSpanObList reference;
    for (int i = 0; i < 600; ++i) {
      // The order in which the arguments call next() is up to the compiler, which does no harm
      // because both lists are built from the same a and b. With 1200 ends on 400 grid points,
      // ties are certain.
      const C3dPoint a(next() % 20, next() % 20, 0), b(next() % 20, next() % 20, 0);
      g.m_Spans.AddTail(new C3dLine(a, b));
      reference.AddTail(new C3dLine(a, b));
    }
    g.ChainSpans();
    // The walk as written: the head first, then the nearest end each time.
    wedm::CSpanObList chained;
    C3dPoint end;
    bool reverse = false;
    // The first step uses neither end nor reverse. Each span must be removed before the next
    // search, or its own end would be found at distance zero; an empty list ends the loop.
    for (POSITION pos = reference.GetHeadPosition(); pos;
         pos = wedm::CGeometry::FindNearestEnd(reference, end, reverse)) {
      C3dBase* span = reference.GetAt(pos);
      reference.RemoveAt(pos);
      if (reverse) span->Reverse();
      end = span->GetEndPoint();
      chained.AddTail(span);
    }
    // Has to be an ASSERT: the loop below watches only a, so b must have as many entries.
    ASSERT_EQ(g.GetCount(), chained.GetCount());
    POSITION a = g.GetHeadPosition(), b = chained.GetHeadPosition();
    while (a) {
      const C3dBase* x = g.GetNext(a);
      const C3dBase* y = chained.GetNext(b);
      ASSERT_EQ(x->GetStartPoint(), y->GetStartPoint());
      ASSERT_EQ(x->GetEndPoint(), y->GetEndPoint());
    }
    while (!chained.IsEmpty()) delete chained.RemoveHead();
  }
}

TEST(WireContourPolygon, PointsAndDirection) {
  wedm::CGeometry square;
  MakeSquare(square);
  CClipPolygon polygon;
  ASSERT_TRUE(wedm::SetFromGeometry(polygon, square));
  EXPECT_EQ(polygon.GetCount(), 4);  // each corner once
  EXPECT_EQ(square.GetDirection(), 2);
  // Anticlockwise gives 2, and the same square reversed gives 1.
  square.Reverse();
  EXPECT_EQ(square.GetDirection(), 1);

  wedm::CGeometry line;
  line.AddTail(new C3dNote(C3dPoint(0, 0, 0), "$S1 Z0.0 A0.0"));
  line.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(5, 0, 0)));
  // The polygon still holds the square's four corners; a count of 2 shows that they are replaced
  // and that the note adds no point.
  ASSERT_TRUE(wedm::SetFromGeometry(polygon, line));
  ASSERT_EQ(polygon.GetCount(), 2);
  EXPECT_EQ(polygon.GetPoint(0), C3dPoint(0, 0, 0));
  EXPECT_EQ(line.GetDirection(), 0);
}
