/*
 * Checks how a pattern operation turns a grid or a pitch circle into the points of a named
 * geometry. Grid and Circle build the operations; AddPoints is tried on a loose geometry for the
 * order of the points, and Execute on the document, where it creates the geometry or refills the
 * one of the same name. Runs that are refused must leave the document as it was. The remaining
 * tests take the operation through its archive, an old record and the edit dialog.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "OpsTestSupport.h"
#include "model/UnitFormat.h"
#include "operations/Pattern.h"

namespace {

class PatternTest : public OpsTest {
 protected:
  CNC_Pattern Grid(uint32_t countX, uint32_t countY, double incX, double incY) {
    CNC_Pattern op("HOLES", 2.0, -1.0, 5.0);
    // A new pattern is a pitch circle, so the grid has to switch that off, while Circle below
    // relies on it.
    op.m_bPitchCircle = 0;
    op.m_nCountX = countX;
    op.m_nCountY = countY;
    op.m_dIncX = incX;
    op.m_dIncY = incY;
    op.SetMachineTool(&mt);
    return op;
  }
  CNC_Pattern Circle(uint32_t count, double start, double end) {
    CNC_Pattern op("PCD", 2.0, -1.0, 5.0);
    op.m_nCircleCount = count;
    op.m_dStartAngle = start;
    op.m_dEndAngle = end;
    op.m_dDiameter = 100.0;
    // The centre is at (10, 0) and the radius 50, so a hole at angle 0 lies at (60, 0).
    op.m_dCentreX = 10.0;
    op.SetMachineTool(&mt);
    return op;
  }
  static std::vector<C3dPoint> Points(const CGeometry& g) {
    std::vector<C3dPoint> out;
    // Each hole is a span of the geometry, and its start point is the hole's position.
    for (POSITION pos = g.GetHeadPosition(); pos;) out.push_back(g.GetNext(pos)->GetStartPoint());
    return out;
  }
  static void ExpectPoints(const std::vector<C3dPoint>& got, const std::vector<C3dPoint>& want, const char* what) {
    // Guards the indexing below. A failure here leaves only this helper, and the calling test
    // carries on.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << what << " point " << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << what << " point " << i;
    }
  }
};

}  // namespace

// Circle holes divide the sweep by one less than their number: 270 / 3 = 90 degrees, and 360 / 3 =
// 120, which puts the fourth hole on the first. Grids are walked to and fro, so that no line
// begins with a long way back. A 3 by 2 grid spaced 10 by 10 takes 50 either way and goes by
// columns; spaced 10 by 20 it takes 60 by rows against 80 by columns.
TEST_F(PatternTest, PointOrders) {
  const struct {
    const char* what;
    CNC_Pattern op;
    std::vector<C3dPoint> points;
  } cases[] = {
      {"pitch circle 0 to 270", Circle(4, 0, 270),
       {C3dPoint(60, 0), C3dPoint(10, 50), C3dPoint(-40, 0), C3dPoint(10, -50)}},
      {"full turn: the last on the first", Circle(4, 0, 360),
       {C3dPoint(60, 0), C3dPoint(-15, 43.301270189221931), C3dPoint(-15, -43.301270189221931), C3dPoint(60, 0)}},
      {"one hole at the start angle", Circle(1, 90, 180), {C3dPoint(10, 50)}},
      {"no holes", Circle(0, 0, 90), {}},
      {"tie goes by columns", Grid(3, 2, 10, 10),
       {C3dPoint(0, 0), C3dPoint(0, 10), C3dPoint(10, 10), C3dPoint(10, 0), C3dPoint(20, 0), C3dPoint(20, 10)}},
      {"one row", Grid(5, 1, 10, 10),
       {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(20, 0), C3dPoint(30, 0), C3dPoint(40, 0)}},
      {"rows when shorter", Grid(3, 2, 10, 20),
       {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(20, 0), C3dPoint(20, 20), C3dPoint(10, 20), C3dPoint(0, 20)}},
      {"signed spacing", Grid(2, 2, -10, 20),
       {C3dPoint(0, 0), C3dPoint(-10, 0), C3dPoint(-10, 20), C3dPoint(0, 20)}},
      {"no columns", Grid(0, 3, 10, 10), {}},
  };
  for (const auto& c : cases) {
    CGeometry g;
    c.op.AddPoints(g);
    ExpectPoints(Points(g), c.points, c.what);
    // Every point lies at the height given as the constructor's third argument.
    for (const C3dPoint& p : Points(g)) EXPECT_EQ(p.z, -1.0) << c.what;
  }
}

TEST_F(PatternTest, RunMakesAndRefreshesItsGeometry) {
  StartMill();
  CNC_Pattern op = Grid(2, 1, 10, 10);
  op.m_dStartX = 5.0;
  op.Execute(&doc);
  ASSERT_EQ(doc.geometries.size(), 1u);
  // The name is looked up in lower case on purpose, since case does not count when geometries are
  // matched.
  CGeometry* g = doc.FindGeometry("holes", CGeometry::kGrid);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_strName, "HOLES");
  EXPECT_EQ(g->m_dDepth, 5.0);
  ExpectPoints(Points(*g), {C3dPoint(5, 0), C3dPoint(15, 0)}, "first run");

  op.m_nCountX = 3;
  op.m_dDepth = 7.0;
  op.Execute(&doc);
  ASSERT_EQ(doc.geometries.size(), 1u);
  // The second run refills the same object instead of replacing it, so a pointer to the geometry
  // stays good. Its old points are gone, and it takes the new depth too.
  EXPECT_EQ(doc.geometries[0].get(), g);
  EXPECT_EQ(g->m_dDepth, 7.0);
  ExpectPoints(Points(*g), {C3dPoint(5, 0), C3dPoint(15, 0), C3dPoint(25, 0)}, "second run");
  EXPECT_FALSE(g_AbortFlag);
  // A pattern only makes geometry and writes no CL record.
  EXPECT_TRUE(mt.clList.IsEmpty());

  CString name;
  static_cast<IPatternGridOwner&>(op).GetGridName(name);
  EXPECT_EQ(name, "HOLES");
}

TEST_F(PatternTest, NameOfAnotherKindIsRefused) {
  StartMill();
  // The name differs from the pattern's only in case, so it counts as the same name, but it
  // belongs to a contour.
  doc.AddContour("Holes", {C3dPoint(0, 0), C3dPoint(10, 0)});
  CNC_Pattern op = Grid(2, 2, 10, 10);
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33594});
  // The message quotes the name as the operation spells it, not as the contour does.
  EXPECT_NE(messages.Calls()[0].text.Find("\"HOLES\""), -1);
  EXPECT_TRUE(g_AbortFlag);
  ASSERT_EQ(doc.geometries.size(), 1u);
  EXPECT_EQ(doc.geometries[0]->m_nType, CGeometry::kContour);
  // Two points make one line, so the contour still has its single span.
  EXPECT_EQ(doc.geometries[0]->GetCount(), 1);
}

// Counts no machine could drill come only from a damaged record: the run is
// refused with the memory message and nothing is made or emptied.
TEST_F(PatternTest, CountsFromADamagedRecordAreRefused) {
  StartMill();
  CNC_Pattern previous = Grid(2, 1, 10, 10);
  previous.Execute(&doc);
  ASSERT_EQ(doc.geometries.size(), 1u);
  // The largest 32-bit counts. Multiplied in 32 bits the grid's two would wrap round to 1 and look
  // harmless, so the size must be judged without that overflow. The grid bears the name of the
  // existing geometry, the circle a new one.
  for (CNC_Pattern op : {Grid(0xFFFFFFFFu, 0xFFFFFFFFu, 1, 1), Circle(0xFFFFFFFFu, 0, 90)}) {
    g_AbortFlag = false;
    messages.Clear();
    op.Execute(&doc);
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_EQ(messages.Calls().size(), 1u);
    ASSERT_EQ(doc.geometries.size(), 1u);
    // The two points of the first run are still there, so the refusal comes before the old
    // geometry is emptied.
    EXPECT_EQ(doc.geometries[0]->GetCount(), 2);
  }
}

TEST_F(PatternTest, ArchiveAndTexts) {
  CNC_Pattern op = Circle(6, 15, 300);
  op.m_nCountX = 4;
  op.m_nCountY = 3;
  const auto bytes = StoreRecord(op);
  // One length byte and the three letters of "PCD" make the first 4, so the total is 4 + 96 + 16 =
  // 116 bytes. A longer name makes a longer record.
  EXPECT_EQ(bytes.size(), 4 + 12 * 8 + 4 * 4u);  // the name, the doubles, the counts
  CNC_Pattern back;
  LoadRecord(back, bytes);
  EXPECT_EQ(StoreRecord(back), bytes);
  EXPECT_EQ(back.m_nCircleCount, 6u);
  EXPECT_EQ(back.m_dEndAngle, 300.0);
  EXPECT_EQ(back.m_bPitchCircle, 1);

  CString text;
  op.GetOpName(text);
  EXPECT_EQ(text, "Szyk");
  op.GetOpParameters(text);
  EXPECT_EQ(text, " PCD");
  op.GetOpDescription(text);
  EXPECT_EQ(text, "Szyk \"PCD\"");
}

TEST_F(PatternTest, VersionFourPitchCircleTakesTheStartAsItsCentre) {
  std::vector<WORD> words(40, 0);
  // Float i covers words 2i and 2i + 1, so float 11 ends at word 23, just below the word set on
  // its own further down.
  auto setFloat = [&](int i, float v) { std::memcpy(&words[static_cast<size_t>(2 * i)], &v, 4); };
  setFloat(1, 1.0f);
  setFloat(3, 2.0f);
  setFloat(4, 3.0f);
  setFloat(7, 4.0f);
  setFloat(8, 30.0f);
  setFloat(10, 5.0f);
  setFloat(11, 2.0f);
  words[24] = 1;
  // The name is padded with blanks to eight characters, which the constructor must strip.
  std::string names = "PCD1    ";
  CNcLegacyRecord record;
  record.pWords = words.data();
  record.nWords = static_cast<int>(words.size());
  record.pText = names.c_str();
  StartMill();
  mt.dblCldist = 2.5;
  // The last argument scales lengths: 2, 3 and 4 become the centre (20, 30) and the diameter 40,
  // while the angle 30 and the count 5 stay as they are. The feed plane is not read from the
  // record but comes from the machine's clearance of 2.5.
  CNC_Pattern op(&doc, record, 10.0);
  EXPECT_EQ(op.m_strName, "PCD1");
  EXPECT_EQ(op.m_dFeedPlane, 2.5);
  EXPECT_EQ(op.m_bPitchCircle, 1);
  EXPECT_EQ(op.m_nCircleCount, 5u);
  EXPECT_EQ(op.m_nCountX, 0u);
  EXPECT_EQ(op.m_dCentreX, 20.0);
  EXPECT_EQ(op.m_dCentreY, 30.0);
  // The record's start has become the circle's centre, so the start itself must be 0 or the shift
  // would count twice.
  EXPECT_EQ(op.m_dStartX, 0.0);
  EXPECT_EQ(op.m_dDiameter, 40.0);
  EXPECT_EQ(op.m_dStartAngle, 30.0);
}

namespace {

class PatternHost : public CNcEditHost {
 public:
  int result = NC_DIALOG_OK;
  // Changes the fields whatever the result is going to be, so a cancelled edit shows whether the
  // operation wrongly takes them over.
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    if (auto* f = dynamic_cast<CPatternFields*>(&fields)) {
      f->name = "NEW";
      f->countX = 7;
    }
    return result;
  }
};

}  // namespace

TEST_F(PatternTest, EditTakesTheDialogOnlyOnOk) {
  PatternHost host;
  CScopedNcEditHost scope(host);
  CNC_Pattern op = Grid(2, 2, 10, 10);
  // Starts at -1 so that the 0 expected later proves that Edit writes it.
  int pick = -1, prompt = 0;
  host.result = NC_DIALOG_PICK;  // a pattern never picks: that is a cancel
  EXPECT_EQ(op.Edit(&doc, pick, prompt, TRUE), NC_DIALOG_CANCEL);
  EXPECT_EQ(op.m_strName, "HOLES");
  EXPECT_EQ(pick, 0);
  host.result = NC_DIALOG_OK;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(op.m_strName, "NEW");
  EXPECT_EQ(op.m_nCountX, 7u);
  // The document ends with the fixture, so no pointer to it may stay behind for a later test.
  SetExpressionDocument(nullptr);
}
