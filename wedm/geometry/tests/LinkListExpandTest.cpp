// Completing a drawn sector by rotation and a drawn quarter or half by
// mirroring, and the refusals that leave the list as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MessageService.h"
#include "wedm/geometry/LinkList.h"

namespace wedm {

namespace {

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

// One list serves a whole test. A test that runs several cases renames it at the top of each pass,
// because naming a list frees the spans it still holds.
class LinkListExpandTest : public ::testing::Test {
 protected:
  // An unnamed list refuses spans, so the name has to be set before the first AddTail.
  LinkListExpandTest() { list.SetName("XYgeometry"); }

  // The centre is fixed at the origin, so a and b must lie at the same distance from it. Direction
  // 2 is anticlockwise: (10,0) to (0,10) is then the short quarter, not the three-quarter turn.
  void Arc(const C3dPoint& a, const C3dPoint& b, int dir = 2) { list.AddTail(CSpan(dir, a, Pt(0, 0), b)); }

  std::vector<C3dPoint> Ends() const {
    std::vector<C3dPoint> out;
    for (const CLinkNode* n = list.GetHead(); n; n = n->pNext) out.push_back(n->pSpan->m_ptEnd);
    return out;
  }

  // Gives the last message shown, or an empty string when there was none, so a quiet refusal can
  // be compared in the same way as a reported one.
  std::string Shown() const { return ui.Calls().empty() ? std::string() : ui.Calls().back().text.str(); }

  // A failed ASSERT_EQ returns from this helper alone, which keeps the loop from indexing past the
  // shorter vector; the calling test carries on.
  static void ExpectNear(const std::vector<C3dPoint>& got, const std::vector<C3dPoint>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i].Distance(want[i]), 0.0, 1e-9) << i;
  }

  // Declared before scope, which is built on it; members are destroyed in reverse order, so the
  // service outlives the scope that refers to it.
  CHeadlessMessageService ui;
  CScopedMessageService scope{ui};
  CLinkList list;
};

}  // namespace

TEST_F(LinkListExpandTest, SectorRepeatedAboutTheCentre) {
  Arc(Pt(10, 0), Pt(0, 10));
  // A count of 4 includes the drawn sector: three copies are added at 90, 180 and 270 degrees, and
  // the last one ends at (10,0), where the drawn one starts.
  ASSERT_TRUE(list.ExpandRotaryRepeat(true, 4, 90.0, Pt(0, 0)));
  ExpectNear(Ends(), {Pt(0, 10), Pt(-10, 0), Pt(0, -10), Pt(10, 0)});
  // Ids must run 0, 1, 2, 3 in list order, so the copies may not keep the id of the span they came
  // from.
  int id = 0;
  for (const CLinkNode* n = list.GetHead(); n; n = n->pNext) EXPECT_EQ(n->pSpan->m_nID, id++);
  EXPECT_TRUE(list.IsClosed());
  EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(LinkListExpandTest, RotationRefusalsLeaveTheListAsItWas) {
  struct Case {
    std::vector<C3dPoint> points;  // a polyline
    bool enable;
    int count;
    double spacing;
    // The angle case spans 90 degrees against a spacing of 60. The distance case has its ends 10
    // and 5 from the centre. The quiet cases are the switch off, a count of 1 and a spacing of 0.
    const char* message;  // null: quietly off
  } cases[] = {
      {{Pt(10, 0), Pt(0, 10)}, true, 4, 60.0,
       "Cannot do Rotate command : The angle subtended by the contour (90.000) does not match the specified "
       "angular spacing (60.000)."},
      {{Pt(10, 0), Pt(0, 5)}, true, 4, 90.0,
       "Cannot do Rotate command : The contour start/end points are not the same distance from the rotation "
       "centre point."},
      {{Pt(10, 0), Pt(0, 10), Pt(10, 0)}, true, 4, 90.0,
       "Cannot do Rotate command : The contour start/end points are coincident."},
      {{Pt(10, 0), Pt(0, 10)}, false, 4, 90.0, nullptr},
      {{Pt(10, 0), Pt(0, 10)}, true, 1, 90.0, nullptr},
      {{Pt(10, 0), Pt(0, 10)}, true, 4, 0.0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "off");
    list.SetName("XYgeometry");
    ui.Clear();
    // n points give n - 1 lines, so the three-point case goes out and back and its ends coincide.
    for (size_t i = 0; i + 1 < c.points.size(); ++i) list.AddTail(CSpan(c.points[i], c.points[i + 1]));
    const std::vector<C3dPoint> before = Ends();
    EXPECT_FALSE(list.ExpandRotaryRepeat(c.enable, c.count, c.spacing, Pt(0, 0)));
    ExpectNear(Ends(), before);
    EXPECT_EQ(Shown(), c.message ? c.message : "");
  }
}

TEST_F(LinkListExpandTest, QuarterCompletedByMirrors) {
  struct Case {
    bool mirrorX, mirrorY;
    std::vector<C3dPoint> ends;
  } cases[] = {
      {true, true, {Pt(0, 10), Pt(-10, 0), Pt(0, -10), Pt(10, 0)}},
      // The second pass ends on the X axis, where a mirror in Y is needed.
      {true, false, {Pt(0, 10), Pt(-10, 0)}},
      // The first pass ends on the Y axis, where a mirror in X is needed.
      {false, true, {Pt(0, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ends.size());
    list.SetName("XYgeometry");
    Arc(Pt(10, 0), Pt(0, 10));
    // True is expected even when no pass can be added: with mirrorY alone the quarter ends at
    // (0,10), which needs a mirror in X, and the list keeps its one span.
    ASSERT_TRUE(list.ExpandMirror(c.mirrorX, c.mirrorY, Pt(0, 0)));
    ExpectNear(Ends(), c.ends);
    // Every pass runs on anticlockwise from where the one before ended.
    C3dPoint at = Pt(10, 0);
    for (const CLinkNode* n = list.GetHead(); n; n = n->pNext) {
      EXPECT_NEAR(n->pSpan->m_ptStart.Distance(at), 0.0, 1e-9);
      // A single mirror turns an anticlockwise arc clockwise, so each mirrored pass must also be
      // reversed to start where the last one ended and still have direction 2.
      EXPECT_EQ(n->pSpan->m_nDir, 2);
      at = n->pSpan->m_ptEnd;
    }
  }
  EXPECT_TRUE(ui.Calls().empty());
}

TEST_F(LinkListExpandTest, MirrorRefusals) {
  struct Case {
    std::vector<C3dPoint> points;
    const char* message;
  } cases[] = {
      {{Pt(10, 10), Pt(0, 10)}, "Goround Mirror option : The geometry does not start on a quadrant boundary"},
      {{Pt(10, 0), Pt(5, 10)}, "Goround Mirror option : The geometry does not end on a quadrant boundary"},
      {{Pt(10, 0), Pt(0, 10), Pt(10, 0)}, "Goround Mirror option : The geometry is closed"},
      {{Pt(10, 0), Pt(20, 0)}, "Goround Mirror option : Cannot determine the geometry direction"},
  };
  // All four cases run with both mirrors on, so the refusal comes from the geometry. In the last
  // one both ends lie on the X axis and the line runs along it, which gives no turning sense about
  // the centre.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    list.SetName("XYgeometry");
    ui.Clear();
    for (size_t i = 0; i + 1 < c.points.size(); ++i) list.AddTail(CSpan(c.points[i], c.points[i + 1]));
    const std::vector<C3dPoint> before = Ends();
    EXPECT_FALSE(list.ExpandMirror(true, true, Pt(0, 0)));
    ExpectNear(Ends(), before);
    EXPECT_EQ(Shown(), c.message);
  }
  // The last refused case left its line in the list; naming drops it, so the count of 1 below is
  // the arc alone.
  list.SetName("XYgeometry");
  ui.Clear();
  Arc(Pt(10, 0), Pt(0, 10));
  EXPECT_FALSE(list.ExpandMirror(false, false, Pt(0, 0)));  // switched off: quietly
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_TRUE(ui.Calls().empty());
}

}  // namespace wedm
