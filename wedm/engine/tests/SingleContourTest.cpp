// The single-contour walk: the corners it may leave out, the tapered
// corners of two lines, and a failure found on the last span.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MachineFixture.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/geometry/LinkList.h"

namespace wedm {

namespace {

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

class SingleContourTest : public MachineTest {
 protected:
  SingleContourTest() {
    GetWireRunFlags().running = true;
    settings.preferences = 0;
    source.SetName("XYgeometry");
    path.SetName("XYoffset");
    m.m_nOffsetSide = -1;
    m.SetCompSide(-1);
    m.SetZplanes(10.0, 0.0, 10.0);
    m.m_xy = Pt(0, 0);
  }
  // A pass without lead-out that starts where the wire stands.
  int Cut() { return m.CutSingleContour(&path, &source, 2, FALSE, FALSE, FALSE, FALSE, FALSE); }
  std::vector<const CCL_Linlin*> Moves() const {
    std::vector<const CCL_Linlin*> out;
    for (POSITION pos = m.m_clList.GetHeadPosition(); pos;)
      if (auto* p = dynamic_cast<const CCL_Linlin*>(m.m_clList.GetNext(pos))) out.push_back(p);
    return out;
  }

  CLinkList source, path;
};

}  // namespace

TEST_F(SingleContourTest, InsideCornersBySide) {
  // A corner arc turning left (anticlockwise sweep) and one turning right.
  CSpan left, right;
  left.m_nType = right.m_nType = CSpan::kArc;
  left.m_dStartAngle = 0.0, left.m_dEndAngle = 1.0;
  right.m_dStartAngle = 1.0, right.m_dEndAngle = 0.0;
  CSpan across = left;  // the sweep brought back into (-π, π]
  across.m_dStartAngle = 6.0, across.m_dEndAngle = 0.5;
  struct Case {
    int side;
    const CSpan* arc;
    bool inside;
  } cases[] = {{-1, &left, true}, {-1, &right, false}, {1, &right, true},
               {1, &left, false}, {0, &left, false},   {-1, &across, true}};
  for (const Case& c : cases) {
    m.m_nOffsetSide = c.side;
    EXPECT_EQ(m.IsInsideCorner(*c.arc), c.inside) << c.side << " " << c.arc->m_dEndAngle;
  }
}

TEST_F(SingleContourTest, TaperedLinesMeetAtTheirUVCorner) {
  source.AddTail(CSpan(Pt(0, 0), Pt(10, 0)));
  source.AddTail(CSpan(Pt(10, 0), Pt(10, 10)));
  for (const CLinkNode* n = source.GetHead(); n; n = n->pNext) {
    CSpan s = *n->pSpan;
    s.m_dStartTaper = s.m_dEndTaper = 2.0;
    path.AddTail(s);
  }
  ASSERT_EQ(Cut(), 0);
  const std::vector<const CCL_Linlin*> moves = Moves();
  ASSERT_EQ(moves.size(), 2u);
  const double e = 10.0 * std::tan(2.0 * 0.017453292519943);  // to the right of travel
  EXPECT_NEAR(moves[0]->m_uvEnd.x, 10.0 + e, 1e-9);
  EXPECT_NEAR(moves[0]->m_uvEnd.y, -e, 1e-9);
  EXPECT_NEAR(moves[1]->m_uvEnd.x, 10.0 + e, 1e-9);
  EXPECT_NEAR(moves[1]->m_uvEnd.y, 10.0, 1e-9);
}

TEST_F(SingleContourTest, AFailureOnTheLastSpanIsStillReported) {
  // A half circle whose UV arc takes a programmed radius: its end tangents
  // are parallel, so no UV arc can be made, and no span follows it.
  source.AddTail(CSpan(2, Pt(10, 0), Pt(10, 5), Pt(10, 10)));
  CSpan arc = *source.GetHead()->pSpan;
  arc.m_dStartTaper = arc.m_dEndTaper = 1.0;
  path.AddTail(arc);
  m.m_xy = Pt(10, 0);
  path.GetTailNode()->pSpan->m_nFlags = CSpan::kProgrammedRadiusArc;
  path.GetTailNode()->pSpan->m_dUVRadius = 4.0;
  EXPECT_EQ(Cut(), 33212);
  EXPECT_TRUE(g_AbortFlag);
  ASSERT_EQ(ui.Calls().size(), 1u);
  EXPECT_NE(ui.Calls()[0].text.Find("Near X 10.0000 Y 10.0000"), -1) << ui.Calls()[0].text.str();
}

TEST_F(SingleContourTest, LineIntoArcCornerCatchesUpOrRolls) {
  // A line along +X into an anticlockwise arc that is not tangent to it,
  // both at 2 degrees (UV to the right of travel, outside the arc). Turning
  // right, the UV line meets the UV arc: the UV guide waits there while the
  // XY guide catches up along the arc. Turning left it does not: the UV
  // guide rolls round the UV circle to the arc's UV start while the XY
  // guide stands at the corner. The "Fanuc" style does neither and starts
  // the arc's UV side where the UV guide stopped.
  const double e = 10.0 * std::tan(2.0 * 0.017453292519943);
  struct Case {
    const char* name;
    C3dPoint centre, end;
    bool fanuc, catchUp;
  } cases[] = {
      {"turning right", Pt(13, 4), Pt(18, 4), false, true},
      {"turning left", Pt(7, 4), Pt(7, 9), false, false},
      {"turning right, Fanuc", Pt(13, 4), Pt(18, 4), true, false},
      {"turning left, Fanuc", Pt(7, 4), Pt(7, 9), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.ClearClList();
    m.m_xy = Pt(0, 0);
    m.m_uv = Pt(0, -e);
    m.m_bFanucStyle = c.fanuc;
    path.SetName("XYoffset");
    CSpan line(Pt(0, 0), Pt(10, 0)), arc(2, Pt(10, 0), c.centre, c.end);
    for (CSpan* s : {&line, &arc}) {
      s->m_dStartTaper = s->m_dEndTaper = 2.0;
      path.AddTail(*s);
    }
    ASSERT_EQ(Cut(), 0);
    std::vector<const CCL_Linlin*> moves;
    const CCL_Arcarc* pair = nullptr;
    for (POSITION pos = m.m_clList.GetHeadPosition(); pos;) {
      const CCLdata* r = m.m_clList.GetNext(pos);
      if (auto* p = dynamic_cast<const CCL_Linlin*>(r)) moves.push_back(p);
      if (auto* p = dynamic_cast<const CCL_Arcarc*>(r)) pair = p;
    }
    ASSERT_NE(pair, nullptr);
    ASSERT_FALSE(moves.empty());
    // The line's move ends at the corner with the UV guide on the UV line.
    EXPECT_EQ(moves[0]->m_xyEnd, Pt(10, 0));
    EXPECT_NEAR(moves[0]->m_uvEnd.y, -e, 1e-9);
    const C3dPoint stop = moves[0]->m_uvEnd;
    const double uvRadius = 5.0 + e;
    if (c.fanuc) {
      EXPECT_EQ(moves.size(), 1u);
      EXPECT_EQ(pair->m_nKind, CCL_Arcarc::kGeneral);
      EXPECT_NEAR(pair->m_uvArc.start.Distance(stop), 0.0, 1e-9);
      continue;
    }
    ASSERT_GT(moves.size(), 2u);
    EXPECT_EQ(pair->m_nKind, CCL_Arcarc::kStandardCone);
    for (size_t i = 1; i < moves.size(); ++i) {
      if (c.catchUp) {
        // UV waits; XY runs along the XY arc.
        EXPECT_NEAR(moves[i]->m_uvEnd.Distance(stop), 0.0, 1e-9) << i;
        EXPECT_NEAR(moves[i]->m_xyEnd.Distance(c.centre), 5.0, 1e-9) << i;
      } else {
        // XY waits at the corner; UV runs round the UV circle.
        EXPECT_EQ(moves[i]->m_xyEnd, Pt(10, 0)) << i;
        EXPECT_NEAR(moves[i]->m_uvEnd.Distance(c.centre), uvRadius, 1e-9) << i;
      }
    }
    // The arc pair goes on from where both guides stand, its UV arc the
    // conic one beside the XY arc.
    EXPECT_NEAR(pair->m_xyArc.start.Distance(moves.back()->m_xyEnd), 0.0, 1e-9);
    EXPECT_NEAR(pair->m_uvArc.start.Distance(moves.back()->m_uvEnd), 0.0, 1e-6);
    EXPECT_NEAR(pair->m_uvArc.radius, uvRadius, 1e-9);
  }
}

}  // namespace wedm
