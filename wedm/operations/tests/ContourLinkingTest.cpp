// Linking contours into span lists: Bézier spans as chords with their
// tapers, and the short line that keeps a cut from starting on an arc.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OperationsFixture.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/operations/Goround.h"

namespace wedm {

namespace {

// Checks the span lists that LinkContour builds from small hand-made contours. Each test fills the
// geometry with curves and notes, links it into the list with a default cut operation, and then
// inspects the resulting spans for position, continuity, taper and radius. One test follows a
// taper ramp along a Bézier curve, the other the short line put before a starting arc, including
// the case where linking is refused with a message.
C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

class ContourLinkingTest : public OperationsTest {
 protected:
  ContourLinkingTest() { list.SetName("XYgeometry"); }

  // The pointers belong to the list's nodes and must not be used once the list has been linked
  // again.
  std::vector<const CSpan*> Spans() const {
    std::vector<const CSpan*> out;
    for (const CLinkNode* n = list.GetHead(); n; n = n->pNext) out.push_back(n->pSpan);
    return out;
  }

  CGeometry g;
  CNC_Goround op;
  CLinkList list;
};

}  // namespace

TEST_F(ContourLinkingTest, BezierBecomesChordsThatTakeTheRamp) {
  const C3dBezier curve(Pt(0, 0), Pt(0, 4), Pt(6, 4), Pt(6, 0));
  g.AddTail(new C3dNote(Pt(0, 0), "$RS"));
  // The geometry gets its own copy, while the local curve stays at hand to measure how far the
  // chord ends lie from it.
  g.AddTail(new C3dBezier(curve));
  g.AddTail(new C3dNote(Pt(6, 0), "$RE A3.0"));
  g.AddTail(new C3dLine(Pt(6, 0), Pt(8, 0)));
  const int count = LinkContour(op, &doc, &g, &list);
  // More than three spans means at least three chords, since the straight line after the curve
  // adds one.
  ASSERT_GT(count, 3);
  const std::vector<const CSpan*> s = Spans();
  EXPECT_EQ(s.front()->m_ptStart, Pt(0, 0));
  double length = 0.0;
  // The last span is the straight line, so the loop leaves it out and length sums the chords
  // alone.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    EXPECT_TRUE(s[i]->IsLine()) << i;
    if (i > 0) {
      EXPECT_EQ(s[i]->m_ptStart, s[i - 1]->m_ptEnd) << i;
    }
    EXPECT_LT(curve.Distance(s[i]->m_ptEnd), 0.01) << i;
    length += s[i]->GetLength();
  }
  EXPECT_EQ(s[s.size() - 2]->m_ptEnd, Pt(6, 0));
  // The ramp runs from 0 to 3 over the chords in proportion to length.
  double done = 0.0;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    EXPECT_NEAR(s[i]->m_dStartTaper, 3.0 * done / length, 1e-9) << i;
    done += s[i]->GetLength();
    EXPECT_NEAR(s[i]->m_dEndTaper, 3.0 * done / length, 1e-9) << i;
  }
  // The line after the ramp starts at the full 3.0 and not at a share of it.
  EXPECT_EQ(s.back()->m_dStartTaper, 3.0);
}

TEST_F(ContourLinkingTest, StartLineKeepsTheCutOffTheArc) {
  doc.setup.startLine = true;
  doc.setup.maxDeviation = 0.01;
  // The start line stands at the radius 10 less the deviation 0.01, so y is the square root of 100
  // - 99.8001 = 0.1999, about 0.447.
  const double y = std::sqrt(100.0 - 9.99 * 9.99);  // the chord at 9.99 from the centre

  struct Case {
    const char* name;
    bool closedByArc, tapered, fails;
  } cases[] = {
      {"open", false, false, false},
      {"closed along the same circle", true, false, false},
      {"closed by a straight span", false, false, false},
      {"closed by a tapered straight span", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.RemoveAllSpans();
    // Geometry, list name and recorded messages are set up anew for each case, so that the counts
    // below concern that case alone.
    list.SetName("XYgeometry");
    ui.Clear();
    if (c.tapered) g.AddTail(new C3dNote(Pt(10, 0), "$WA A1.0"));
    g.AddTail(new C3dArc(2, Pt(10, 0), Pt(0, 0), Pt(-10, 0)));
    // Only the first case is open, and it is recognised by its address in the array; the flags
    // alone cannot tell it from the case closed by a plain straight span.
    const bool closed = &c != &cases[0];
    if (c.closedByArc)
      g.AddTail(new C3dArc(2, Pt(-10, 0), Pt(0, 0), Pt(10, 0)));
    else if (closed)
      g.AddTail(new C3dLine(Pt(-10, 0), Pt(10, 0)));
    const int count = LinkContour(op, &doc, &g, &list);
    if (c.fails) {
      // A refusal must leave no partial list behind and show exactly one message.
      EXPECT_EQ(count, 0);
      EXPECT_EQ(list.GetCount(), 0);
      ASSERT_EQ(ui.Calls().size(), 1u);
      EXPECT_NE(ui.Calls()[0].text.Find("start on arc is not permitted"), -1);
      continue;
    }
    const std::vector<const CSpan*> s = Spans();
    // The open contour gives the start line and the trimmed arc. A closed one has two more: the
    // closing span and a last piece back to the start line's beginning.
    ASSERT_EQ(count, closed ? 4 : 2);
    EXPECT_TRUE(s[0]->IsLine());
    EXPECT_NEAR(s[0]->m_ptStart.Distance(Pt(9.99, 0)), 0.0, 1e-9);
    EXPECT_NEAR(s[0]->m_ptEnd.Distance(Pt(9.99, y)), 0.0, 1e-9);
    EXPECT_EQ(s[1]->m_ptStart, s[0]->m_ptEnd);
    EXPECT_NEAR(s[1]->m_dRadius, 10.0, 1e-9);
    if (!closed) continue;
    // The contour comes back to the line's start.
    EXPECT_NEAR(s[3]->m_ptEnd.Distance(Pt(9.99, 0)), 0.0, 1e-9);
    EXPECT_EQ(s[3]->m_ptStart, s[2]->m_ptEnd);
    if (c.closedByArc) {
      // Closing along the circle, the second arc stops at (9.99, -y), the mirror image of the
      // start line's end, and the last span covers the remaining distance y up to (9.99, 0).
      EXPECT_NEAR(s[2]->m_ptEnd.Distance(Pt(9.99, -y)), 0.0, 1e-9);
    }
  }
}

}  // namespace wedm
