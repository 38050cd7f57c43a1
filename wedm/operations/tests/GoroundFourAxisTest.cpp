// Two-contour wire cuts: the XY and UV contours cut in step, section by
// section between synch marks, paired span by span or by length. The
// emitted moves are checked against the ruled surface they must lie on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OperationsFixture.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/operations/Goround.h"
#include "wedm/testing/RecordingWirePost.h"

namespace wedm {

namespace {

constexpr double kPi = 3.14159265358979323846;

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

// A closed polygon through the points, as a contour; a synch note of the
// given kind ("YB" bottom, "YT" top) after each of the first `notes` sides
// (all of them for -1) when asked.
CGeometry* Polygon(const char* name, const std::vector<C3dPoint>& p, const char* synch = nullptr, int notes = -1,
                   const char* startNote = nullptr) {
  auto* g = new CGeometry;
  g->m_strName = name;
  if (startNote) g->AddTail(new C3dNote(p[0], startNote));
  for (size_t i = 0; i < p.size(); ++i) {
    const C3dPoint& b = p[(i + 1) % p.size()];
    g->AddTail(new C3dLine(p[i], b));
    if (synch && (notes < 0 || static_cast<int>(i) < notes))
      g->AddTail(new C3dNote(b, CString::Formatted("$%s%d", synch, static_cast<int>(i + 1))));
  }
  return g;
}

// A circle of four anticlockwise quarter arcs from the angle `from`.
CGeometry* Circle(const char* name, const C3dPoint& c, double r, double from, const char* synch = nullptr) {
  auto* g = new CGeometry;
  g->m_strName = name;
  auto at = [&](int k) {
    const double a = from + k * kPi / 2.0;
    return Pt(c.x + r * std::cos(a), c.y + r * std::sin(a));
  };
  for (int k = 0; k < 4; ++k) {
    g->AddTail(new C3dArc(2, at(k), c, at(k + 1)));
    if (synch) g->AddTail(new C3dNote(at(k + 1), CString::Formatted("$%s%d", synch, k + 1)));
  }
  return g;
}

// The points of a closed polyline at a fraction of its length.
C3dPoint AtFraction(const std::vector<C3dPoint>& p, double f) {
  double total = 0.0;
  for (size_t i = 0; i < p.size(); ++i) total += p[i].Distance(p[(i + 1) % p.size()]);
  double left = f * total;
  for (size_t i = 0; i < p.size(); ++i) {
    const C3dPoint& a = p[i];
    const C3dPoint& b = p[(i + 1) % p.size()];
    const double l = a.Distance(b);
    if (left <= l + 1e-12) return a + (b - a) * (left / l);
    left -= l;
  }
  return p[0];
}

// How far along a closed polyline (as a fraction of its length) a point on
// it lies; -1 when it is not on it.
double FractionOf(const std::vector<C3dPoint>& p, const C3dPoint& q) {
  double total = 0.0, before = 0.0;
  for (size_t i = 0; i < p.size(); ++i) total += p[i].Distance(p[(i + 1) % p.size()]);
  for (size_t i = 0; i < p.size(); ++i) {
    const C3dPoint& a = p[i];
    const C3dPoint& b = p[(i + 1) % p.size()];
    const double l = a.Distance(b);
    if (std::abs(a.Distance(q) + q.Distance(b) - l) < 1e-9) {
      const double f = (before + a.Distance(q)) / total;
      return f > 1.0 - 1e-9 ? f - 1.0 : f;
    }
    before += l;
  }
  return -1.0;
}

class GoroundFourAxisTest : public OperationsTest {
 protected:
  GoroundFourAxisTest() {
    doc.setup.wireDiameter = 0.0;
    doc.setup.sparkGap = 0.0;
  }

  void Know(CGeometry* contour, CPathInfo& info) {
    doc.contours.AddGeometry(contour);
    info.SetName(contour->m_strName);
    info.SetState(1);
    doc.pathInfos[contour->m_strName.str()] = {info, 1};
  }

  CNC_Goround* Cut(CGeometry* xy, CGeometry* uv, double thickness) {
    auto* op = new CNC_Goround(1, xy->m_strName, uv->m_strName);
    Know(xy, op->m_xyPath);
    Know(uv, op->m_uvPath);
    op->m_dThickness = thickness;
    op->m_startPoint = Pt(15, 15);
    ops.emplace_back(op);
    return op;
  }

  std::string Shown() const {
    std::string out;
    for (const MessageBoxRequest& r : ui.Calls()) out += r.text.str() + "; ";
    return out;
  }

  // The XY and UV ends of every cutting move, straight or arc.
  struct End {
    C3dPoint xy, uv;
    bool arcOnUV = false, arcOnXY = false;
  };
  std::vector<End> Ends() const {
    std::vector<End> out;
    for (POSITION pos = m.m_clList.GetHeadPosition(); pos;) {
      const CCLdata* r = m.m_clList.GetNext(pos);
      if (auto* p = dynamic_cast<const CCL_Linlin*>(r)) {
        if (!p->m_bRapid) out.push_back({p->m_xyEnd, p->m_uvEnd});
      } else if (auto* p = dynamic_cast<const CCL_ArcLin*>(r)) {
        if (p->m_nLineOnXY)
          out.push_back({p->m_line.end, p->m_arc.end, true, false});
        else
          out.push_back({p->m_arc.end, p->m_line.end, false, true});
      } else if (auto* p = dynamic_cast<const CCL_Arcarc*>(r)) {
        out.push_back({p->m_xyArc.end, p->m_uvArc.end, true, true});
      }
    }
    return out;
  }

  std::vector<std::unique_ptr<CNC_Goround>> ops;
};

}  // namespace

TEST_F(GoroundFourAxisTest, SquareOverSmallerSquarePairsSideBySide) {
  CNC_Goround* op = Cut(Polygon("BOTTOM", {Pt(10, 10), Pt(20, 10), Pt(20, 20), Pt(10, 20)}),
                        Polygon("TOP", {Pt(12, 12), Pt(18, 12), Pt(18, 18), Pt(12, 18)}), 8.0);
  op->Execute(&view);
  ASSERT_FALSE(g_AbortFlag) << Shown();
  const Lines records = Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records[0], "GUIDES 8 0 0");
  const Lines moves(records.begin() + 1, records.end());
  // From home to the pilot, in to both starts, the four sides in step and
  // back out to the pilot.
  EXPECT_EQ(moves, (Lines{"RAPID 15.000,15.000 15.000,15.000", "MOVE 10.000,10.000 12.000,12.000",
                          "MOVE 20.000,10.000 18.000,12.000", "MOVE 20.000,20.000 18.000,18.000",
                          "MOVE 10.000,20.000 12.000,18.000", "MOVE 10.000,10.000 12.000,12.000",
                          "MOVE 15.000,15.000 15.000,15.000"}));
  for (const End& e : Ends()) EXPECT_EQ(e.uv.z, 8.0);
  // The wire angles of each move: P across and Q along the XY direction
  // of travel, from the UV end's place beside the XY end.
  for (POSITION pos = m.m_clList.GetHeadPosition(); pos;) {
    auto* p = dynamic_cast<const CCL_Linlin*>(m.m_clList.GetNext(pos));
    if (!p || p->m_bRapid || p->m_xyStart.Distance(p->m_xyEnd) < 1e-9) continue;
    const double d = p->m_xyEnd.Distance(p->m_uvEnd);
    const double a = p->m_xyEnd.Absang(p->m_uvEnd) - p->m_xyStart.Absang(p->m_xyEnd);
    EXPECT_NEAR(p->m_dP, -std::atan2(d * std::sin(a), 8.0) / kPi * 180.0, 1e-9);
    EXPECT_NEAR(p->m_dQ, std::atan2(d * std::cos(a), 8.0) / kPi * 180.0, 1e-9);
  }
}

TEST_F(GoroundFourAxisTest, UVTransformMovesTheUVSideOnly) {
  CNC_Goround* op = Cut(Polygon("BOTTOM", {Pt(10, 10), Pt(20, 10), Pt(20, 20), Pt(10, 20)}),
                        Polygon("TOP", {Pt(12, 12), Pt(18, 12), Pt(18, 18), Pt(12, 18)}), 8.0);
  op->m_nUVTranslate = 1;
  op->m_uvShift = Pt(1, 0);
  op->m_dAllowance[CNC_Goround::kFinish] = 1.0;  // two passes: the second starts where the first ended
  op->m_nEnabledPass[CNC_Goround::kRough] = 1;
  op->m_dAllowance[CNC_Goround::kRough] = 2.0;
  op->Execute(&view);
  ASSERT_FALSE(g_AbortFlag) << Shown();
  const Lines records = Records();
  // One rapid only, to the pilot: the wire is never found off its path.
  EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const std::string& r) { return r.rfind("RAPID", 0) == 0; }),
            1);
  EXPECT_NE(std::find(records.begin(), records.end(), "MOVE 18.000,12.000 17.000,14.000"), records.end());
  EXPECT_NE(std::find(records.begin(), records.end(), "MOVE 19.000,11.000 18.000,13.000"), records.end());
}

TEST_F(GoroundFourAxisTest, AlternatingPassesLeaveTheTagToTheLast) {
  // Rough, middle and finish 3, 2 and 1 inside; the tag is the last 2 mm
  // of the XY contour (on its left side below y = 12) and the last
  // 2 * 24 / 40 mm of the UV contour.
  CNC_Goround* op = Cut(Polygon("BOTTOM", {Pt(10, 10), Pt(20, 10), Pt(20, 20), Pt(10, 20)}),
                        Polygon("TOP", {Pt(12, 12), Pt(18, 12), Pt(18, 18), Pt(12, 18)}), 8.0);
  for (int pass = 0; pass < 3; ++pass) {
    op->m_nEnabledPass[pass] = 1;
    op->m_dAllowance[pass] = 3.0 - pass;
  }
  op->m_nAlternate = 1;
  op->m_dTagLength = 2.0;
  op->Execute(&view);
  ASSERT_FALSE(g_AbortFlag) << Shown();
  std::map<int, int> tagCuts;
  const std::vector<End> ends = Ends();
  for (size_t i = 1; i < ends.size(); ++i) {
    const C3dPoint &a = ends[i - 1].xy, &b = ends[i].xy;
    if (std::abs(a.x - b.x) > 1e-9 || a.y > 12.0 + 1e-9 || b.y > 12.0 + 1e-9 || a.Distance(b) < 1e-9) continue;
    for (int inset : {1, 2, 3})
      if (std::abs(a.x - 10.0 - inset) < 1e-9) ++tagCuts[inset];
  }
  EXPECT_EQ(tagCuts, (std::map<int, int>{{1, 1}}));
}

TEST_F(GoroundFourAxisTest, SquareOverCircleWithSynchNotesCutsSideAgainstQuarter) {
  // Without an offset and offset 1 inwards (left of the anticlockwise
  // contours): the square shrinks by 1 on each side, the circle's radius
  // by 1.
  for (const double allowance : {0.0, 1.0}) {
    SCOPED_TRACE(allowance);
    m.ClearClList();
    const std::vector<C3dPoint> square = {Pt(10, 10), Pt(20, 10), Pt(20, 20), Pt(10, 20)};
    const double r = 3.0;
    CNC_Goround* op = Cut(Polygon(allowance > 0 ? "BOTTOM2" : "BOTTOM", square, "YB"),
                          Circle(allowance > 0 ? "TOP2" : "TOP", Pt(15, 15), r, 1.25 * kPi, "YT"), 10.0);
    op->m_dAllowance[CNC_Goround::kFinish] = allowance;
    op->Execute(&view);
    ASSERT_FALSE(g_AbortFlag) << Shown();
    EXPECT_EQ(Shown(), "");
    const std::vector<End> ends = Ends();
    // Lead-in, four side/quarter pairs, lead-out.
    ASSERT_EQ(ends.size(), 6u);
    for (int k = 1; k <= 4; ++k) {
      const End& e = ends[static_cast<size_t>(k)];
      EXPECT_TRUE(e.arcOnUV && !e.arcOnXY) << k;
      const C3dPoint corner = square[static_cast<size_t>(k % 4)];
      const C3dPoint inset = Pt(corner.x + (corner.x < 15 ? allowance : -allowance),
                                corner.y + (corner.y < 15 ? allowance : -allowance));
      EXPECT_NEAR(e.xy.Distance(inset), 0.0, 1e-9) << k;
      const double a = 1.25 * kPi + k * kPi / 2.0;
      const double ru = r - allowance;
      EXPECT_NEAR(e.uv.Distance(Pt(15 + ru * std::cos(a), 15 + ru * std::sin(a))), 0.0, 1e-9) << k;
    }
  }
}

TEST_F(GoroundFourAxisTest, UnequalSpanCountsPairAtEqualLengthFractions) {
  // A square under a triangle: the moves end at the corners of both, and
  // every UV end lies at its XY end's fraction of the length.
  const std::vector<C3dPoint> square = {Pt(10, 10), Pt(20, 10), Pt(20, 20), Pt(10, 20)};
  const std::vector<C3dPoint> triangle = {Pt(12, 12), Pt(18, 12), Pt(15, 18)};
  CNC_Goround* op = Cut(Polygon("BOTTOM", square), Polygon("TOP", triangle), 10.0);
  op->Execute(&view);
  ASSERT_FALSE(g_AbortFlag) << Shown();
  const std::vector<End> ends = Ends();
  ASSERT_EQ(ends.size(), 8u);  // lead-in, 6 pairs, lead-out
  std::vector<double> fractions;
  for (size_t i = 1; i + 1 < ends.size(); ++i) {
    const double f = FractionOf(square, ends[i].xy);
    ASSERT_GE(f, 0.0) << i;
    EXPECT_NEAR(ends[i].uv.Distance(AtFraction(triangle, f)), 0.0, 1e-6) << i;
    fractions.push_back(f);
  }
  const double a = 6.0, b = std::hypot(3.0, 6.0), perimeter = a + 2.0 * b;
  const std::vector<double> expected = {0.25, a / perimeter, 0.5, (a + b) / perimeter, 0.75, 0.0};
  ASSERT_EQ(fractions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(fractions[i], expected[i], 1e-9) << i;
}

TEST_F(GoroundFourAxisTest, OctagonUnderCircleIsACone) {
  // Eight sides against four quarters from the same angle: every move ends
  // on the cone through both, the UV end at the XY end's angle.
  std::vector<C3dPoint> octagon;
  for (int k = 0; k < 8; ++k) octagon.push_back(Pt(15 + 10 * std::cos(k * kPi / 4), 15 + 10 * std::sin(k * kPi / 4)));
  CNC_Goround* op = Cut(Polygon("BOTTOM", octagon), Circle("TOP", Pt(15, 15), 4.0, 0.0), 20.0);
  op->Execute(&view);
  ASSERT_FALSE(g_AbortFlag) << Shown();
  const std::vector<End> ends = Ends();
  ASSERT_EQ(ends.size(), 10u);
  for (size_t i = 1; i + 1 < ends.size(); ++i) {
    const C3dPoint& xy = ends[i].xy;
    const double a = std::atan2(xy.y - 15, xy.x - 15);
    EXPECT_NEAR(xy.Distance(octagon[i % 8]), 0.0, 1e-9) << i;
    EXPECT_NEAR(ends[i].uv.Distance(Pt(15 + 4 * std::cos(a), 15 + 4 * std::sin(a))), 0.0, 1e-9) << i;
    EXPECT_TRUE(ends[i].arcOnUV && !ends[i].arcOnXY) << i;
  }
}

TEST_F(GoroundFourAxisTest, UnequalSynchCountsWarnAndCutTheXYSections) {
  const std::vector<C3dPoint> square = {Pt(10, 10), Pt(20, 10), Pt(20, 20), Pt(10, 20)};
  // Two synch notes on the bottom contour, three on the top; each side
  // also counts the marks of its lead-in, lead-out and closing span.
  auto* xy = Polygon("BOTTOM", square, "YB", 2);
  auto* uv = Polygon("TOP", {Pt(12, 12), Pt(18, 12), Pt(18, 18), Pt(12, 18)}, "YT", 3);
  CNC_Goround* op = Cut(xy, uv, 10.0);
  op->Execute(&view);
  const std::string shown = Shown();
  EXPECT_NE(shown.find("Synch error :\nTop contours has 6 synch points\nBottom contours has 5 synch points"),
            std::string::npos)
      << shown;
  EXPECT_FALSE(g_AbortFlag);  // generation goes on
  EXPECT_FALSE(Ends().empty());
}

TEST_F(GoroundFourAxisTest, LeadFailureShowsOnceAndStopsTheRun) {
  CNC_Goround* op = Cut(Polygon("BOTTOM", {Pt(10, 10), Pt(20, 10), Pt(20, 20), Pt(10, 20)}),
                        Polygon("TOP", {Pt(12, 12), Pt(18, 12), Pt(18, 18), Pt(12, 18)}), 8.0);
  op->m_nSide = 0;
  for (int pass = 0; pass < 3; ++pass) op->m_nEnabledPass[pass] = 1;
  op->Execute(&view);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(ui.Calls().size(), 1u) << Shown();
  EXPECT_TRUE(Ends().empty());
}

TEST_F(GoroundFourAxisTest, ASideOfNoLengthIsCutAgainstItsPoint) {
  // A section whose XY side is a point: the UV side turns about it and the
  // walk ends (zero fractions never advance otherwise).
  m.SetZplanes(10.0, 0.0, 10.0);
  m.m_xy = Pt(5, 5);
  m.m_uv = Pt(0, 0);
  CLinkList xy, uv;
  xy.SetName("XYoffset");
  uv.SetName("UVoffset");
  xy.AddTail(CSpan(Pt(5, 5), Pt(5, 5)));
  uv.AddTail(CSpan(Pt(0, 0), Pt(4, 0)));
  uv.AddTail(CSpan(Pt(4, 0), Pt(4, 3)));
  EXPECT_EQ(m.CutByLength(xy.GetHead(), xy.GetHead(), uv.GetHead(), uv.GetTailNode(), 2, FALSE, FALSE), 0);
  EXPECT_EQ(Records(), (Lines{"MOVE 5.000,5.000 4.000,0.000", "MOVE 5.000,5.000 4.000,3.000"}));
}

TEST_F(GoroundFourAxisTest, CutsPostFromStartToFinish) {
  // A 4-axis square over a circle and a 2-axis tapered square, each run
  // and posted: every move reaches its rule and nothing is reported.
  struct Case {
    bool fourAxis;
    int lines, arcLines;
  } cases[] = {{true, 3, 4}, {false, 7, 0}};  // the rapid to the pilot, the leads, the sides
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fourAxis);
    m.Reset(C3dPoint(0.0, 0.0, 0.0));
    const std::vector<C3dPoint> square = {Pt(10, 10), Pt(20, 10), Pt(20, 20), Pt(10, 20)};
    CNC_Goround* op = nullptr;
    if (c.fourAxis) {
      op = Cut(Polygon("POSTBOTTOM", square, "YB"), Circle("POSTTOP", Pt(15, 15), 3.0, 1.25 * kPi, "YT"), 10.0);
    } else {
      auto* g = Polygon("POSTSQ", square, nullptr, -1, "$S1 Z10.0 A2.0");
      op = new CNC_Goround(0, g->m_strName, CString());
      Know(g, op->m_xyPath);
      op->m_dThickness = 10.0;
      op->m_startPoint = Pt(15, 15);
      ops.emplace_back(op);
    }
    op->Execute(&view);
    ASSERT_FALSE(g_AbortFlag) << Shown();
    testing::CRecordingWirePost pp;
    for (const char* rule : {"INIT", "START", "FINISH", "THRDWR", "CUTWIR", "LINLIN", "ARCLIN", "ARCARC", "EDMMODE",
                             "ZPLANES", "CUTCOM", "FEEDRATE", "GENERATOR", "WIREGUIDES"})
      pp.definedRules.insert(rule);
    m.PostProcessAll(pp);
    EXPECT_TRUE(pp.messages.empty());
    EXPECT_EQ(std::count(pp.rules.begin(), pp.rules.end(), "LINLIN"), c.lines);
    EXPECT_EQ(std::count(pp.rules.begin(), pp.rules.end(), "ARCLIN"), c.arcLines);
    EXPECT_EQ(pp.rules.back(), "FINISH");
    EXPECT_TRUE(m.m_clList.IsEmpty());
  }
}

}  // namespace wedm
