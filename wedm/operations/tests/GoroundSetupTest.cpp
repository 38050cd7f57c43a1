// What a Goround sets up around its path: cuts made for the contours no
// cut uses yet, the contours' heights, and the pilot hole.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "OperationsFixture.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/operations/Goround.h"

namespace wedm {

namespace {

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

class GoroundSetupTest : public OperationsTest {
 protected:
  GoroundSetupTest() {
    doc.setup.wireDiameter = 0.0;
    doc.setup.sparkGap = 0.0;
  }

  // A square contour, with a start note when given, and its path record.
  CGeometry* Contour(const char* name, int state, int number, const char* note = nullptr) {
    auto* g = new CGeometry;
    g->m_strName = name;
    if (note) g->AddTail(new C3dNote(Pt(0, 0), note));
    const C3dPoint p[] = {Pt(0, 0), Pt(10, 0), Pt(10, 10), Pt(0, 10), Pt(0, 0)};
    for (int i = 0; i < 4; ++i) g->AddTail(new C3dLine(p[i], p[i + 1]));
    doc.contours.AddGeometry(g);
    auto record = std::make_unique<CPathInfo>();
    record->SetName(name);
    record->SetContour(g);
    record->SetState(state);
    record->SetContourNumber(number);
    records.push_back(record.get());
    owned.push_back(std::move(record));
    return g;
  }

  std::vector<CPathInfo*> records;
  std::vector<std::unique_ptr<CPathInfo>> owned;
};

}  // namespace

TEST_F(GoroundSetupTest, CutsForContoursNoCutUsesYet) {
  CGeometry* single = Contour("SINGLE", 1, 1, "$S1 Z7.5 DR");
  CGeometry* bottom = Contour("BOTTOM", 3, 7);
  CGeometry* top = Contour("TOP", 2, 7);
  Contour("LONE", 3, 9);  // a pair without its other contour
  bottom->m_dDepth = 4.0;

  const CNC_Goround a(*records[0], records);
  EXPECT_EQ(a.m_strXYName, "SINGLE");
  EXPECT_FALSE(a.IsFourAxis());
  EXPECT_EQ(a.m_xyPath.GetState(), 1);
  EXPECT_EQ(a.m_dThickness, 7.5);  // from the start note, with the side
  EXPECT_EQ(a.m_nSide, 1);
  EXPECT_EQ(single->m_dDepth, 7.5);
  EXPECT_EQ(single->m_dWorkSurface, 0.0);
  const CNC_Goround again(*records[0], records);  // used already: defaults
  EXPECT_TRUE(again.m_strXYName.IsEmpty());

  // Either contour of a pair makes the cut of both, the state-3 contour on XY.
  const CNC_Goround pair(*records[2], records);
  EXPECT_TRUE(pair.IsFourAxis());
  EXPECT_EQ(pair.m_strXYName, "BOTTOM");
  EXPECT_EQ(pair.m_strUVName, "TOP");
  EXPECT_EQ(pair.m_dThickness, 4.0);  // no start note: the XY contour's depth
  EXPECT_EQ(top->m_dWorkSurface, 4.0);
  EXPECT_EQ(top->m_dDepth, 0.0);
  EXPECT_TRUE(CNC_Goround(*records[1], records).m_strXYName.IsEmpty());

  const CNC_Goround lone(*records[3], records);
  EXPECT_TRUE(lone.m_strXYName.IsEmpty());
  EXPECT_EQ(records[3]->GetReserved(), 0);
}

TEST_F(GoroundSetupTest, ContourHeightsFollowThePlaneOrder) {
  CGeometry* bottom = Contour("BOTTOM", 3, 1);
  CGeometry* top = Contour("TOP", 2, 1);
  CNC_Goround op(1, "BOTTOM", "TOP");
  struct Case {
    uint32_t preferences;
    double xyDepth, uvSurface;
  } cases[] = {{0, -5.0, 5.0}, {WEDM_PREF_Z_DOWN, 5.0, -5.0}};
  for (const Case& c : cases) {
    settings.preferences = c.preferences;
    op.UpdateContourNotes(&doc, 5.0, 0.0);
    EXPECT_EQ(bottom->m_dWorkSurface, 0.0);
    EXPECT_EQ(bottom->m_dDepth, c.xyDepth);
    EXPECT_EQ(top->m_dWorkSurface, c.uvSurface);
    EXPECT_EQ(top->m_dDepth, 0.0);
  }
}

TEST_F(GoroundSetupTest, PilotHoleBeforeTheCut) {
  Contour("SQ", 1, 1);
  CNC_Goround op(0, "SQ", CString());
  op.m_xyPath = *records[0];
  op.m_dThickness = 6.0;
  op.m_startPoint = Pt(5, 5);
  op.m_nPredrill = 1;
  op.Execute(&view);
  ASSERT_FALSE(g_AbortFlag);
  const CCL_Drill* drill = nullptr;
  bool movedBefore = false;
  for (POSITION pos = m.m_clList.GetHeadPosition(); pos;) {
    const CCLdata* r = m.m_clList.GetNext(pos);
    if (auto* d = dynamic_cast<const CCL_Drill*>(r)) drill = d;
    if (dynamic_cast<const CCL_Linlin*>(r) && !drill) movedBefore = true;
  }
  ASSERT_NE(drill, nullptr);
  EXPECT_FALSE(movedBefore);
  EXPECT_EQ(drill->m_point, Pt(5, 5));
  EXPECT_EQ(drill->m_dReserved, 0.0);
  EXPECT_EQ(drill->m_dDepth, 6.0);
}

}  // namespace wedm
