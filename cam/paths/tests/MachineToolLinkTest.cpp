// The routines on the document's machine tool with CL output on: a drilling
// cycle record holding its moves with the record levels, a pocket record
// holding its feeds, arcs, compensation and the final retract, and thread
// milling with its helix records in a subroutine called at every point.
#include "model/ClCycle.h"
#include "model/ClProgram.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "testing/MachineTestSupport.h"

namespace {

class MachineToolLinkTest : public MachineTest {
 protected:
  MachineToolLinkTest() {
    RegisterPathMessages();
    StartOutput();
    mt.SetMachineType(1);
    mt.DefineTool(1, MillTool(TOOL_Drill, 8, "drill"), 0, 0, 0, 0, 0);
    mt.SelectTool(1, 0, 0, FALSE);
    mt.SetSpindleSpeed(1000, 0);
    mt.Goto(C3dPoint(0, 0, 10), 1);
    g_Running = 1;
    g_RecordLevel = 0;
  }
  ~MachineToolLinkTest() override {
    g_Running = 0;
    g_RecordLevel = 0;
  }

  // Keywords of the records with their levels ("GOTO feed 10 0 -12 @0").
  static std::vector<std::string> WithLevels(const CCLdataList& list) {
    std::vector<std::string> out = DescribeRecords(list);
    int i = 0;
    for (CCLdata* record : list) out[i++] += " @" + std::to_string(record->m_wLevel);
    return out;
  }

  CMachineToolLink link{mt};
  CPathEngine engine{&link};
};

TEST_F(MachineToolLinkTest, DrillingCycleRecordHoldsItsMoves) {
  engine.m_lstContour.AddTail(CSpan(C3dPoint(10, 0)));
  engine.m_lstContour.AddTail(CSpan(C3dPoint(20, 0)));
  engine.PeckDrill(2.0, -10.0, 2.0, 0.0, 0, 2);  // lead 2: final depth -12, one peck at -6

  auto* drill = dynamic_cast<CCL_Drill*>(mt.clList.GetTail());
  ASSERT_NE(drill, nullptr);
  EXPECT_EQ(drill->m_nOptions, CLDRILL_CHIP_BREAK);
  EXPECT_DOUBLE_EQ(drill->m_dRetractZ, 2.0);
  EXPECT_DOUBLE_EQ(drill->m_dDepth, -12.0);
  ASSERT_EQ(drill->m_aPeckDepths.GetSize(), 1);
  EXPECT_DOUBLE_EQ(drill->m_aPeckDepths[0], -6.0);
  EXPECT_EQ(WithLevels(drill->m_listExpansion),
            (std::vector<std::string>{"GOTO rapid 10 0 2 @1", "GOTO feed 10 0 -6 @1", "GOTO rapid 10 0 -4 @1",
                                      "GOTO feed 10 0 -12 @0", "GOTO rapid 10 0 2 @1", "GOTO rapid 20 0 2 @1",
                                      "GOTO feed 20 0 -6 @1", "GOTO rapid 20 0 -4 @1", "GOTO feed 20 0 -12 @0",
                                      "GOTO rapid 20 0 2 @1"}));
  EXPECT_EQ(mt.GetCurrentList(), &mt.clList);
  EXPECT_EQ(g_RecordLevel, 0);
}

TEST_F(MachineToolLinkTest, PocketRecordHoldsItsPassesAndTheRetract) {
  mt.DefineTool(2, MillTool(TOOL_EndMill, 10, "mill"), 0, 0, 0, 0, 0);
  mt.SelectTool(2, 0, 0, FALSE);
  mt.SetSpindleSpeed(1000, 0);
  engine.SetCutterComp(1);
  C3dPoint centre(0, 0);
  ReportEngineStatus(engine.CircPocket(2.0, -5.0, 2.0, centre, 20.0, 1, 0));
  ASSERT_TRUE(messages.Ids().empty());
  CCLdata* pocket = mt.clList.GetTail();
  ASSERT_STREQ(pocket->GetKeyword(), "GOSPRLC");
  EXPECT_EQ(WithLevels(*GetClExpansion(*pocket)),
            (std::vector<std::string>{"GOTO feed 0 0 -5 @1", "CUTCOM @1", "GOCIRC @1", "GOCIRC @1", "GOCIRC @1",
                                      "GOCIRC @1", "GOCIRC @1", "GOCIRC @1", "GOCIRC @1", "CUTCOM @1",
                                      "GOCIRC @1", "GOTO rapid 0 0 2 @0"}));
  EXPECT_EQ(mt.GetCurrentList(), &mt.clList);
}

// Thread milling reaches the machine tool's cycle and subroutine records:
// the first point's moves, helices in their THREADMILL records, form the
// subroutine; every point calls it, and the later points make no records.
TEST_F(MachineToolLinkTest, ThreadMillingFillsASubroutineCalledAtEveryPoint) {
  mt.DefineTool(3, MillTool(TOOL_ThreadMill, 6, "thread mill"), 0, 0, 0, 0, 0);
  mt.SelectTool(3, 0, 0, FALSE);
  DeleteClList(mt.clList);
  ThreadMillParameters p;
  p.dStartDiameter = 8.4;
  p.dThreadDiameter = 10.0;
  p.dPitch = 1.5;
  p.dDepth = 15.0;
  p.dFeedPlane = 2.0;
  p.nFlags = THREADMILL_SUBROUTINE;
  p.strSubroutine = "GW";
  p.nSubroutine = 7;
  for (double x : {0.0, 20.0, 40.0}) engine.m_lstContour.AddTail(CSpan(C3dPoint(x, 0, 0)));
  ASSERT_TRUE(engine.ThreadMillPath(p).Succeeded());
  ASSERT_TRUE(messages.Ids().empty());

  std::vector<std::string> top;
  for (CCLdata* record : mt.clList) top.push_back(record->GetKeyword());
  // Each point: to its axis, (the subroutine,) the call, back to the traverse level.
  EXPECT_EQ(top, (std::vector<std::string>{"GOTO", "SUBROUTINE", "WORK", "GOTO", "GOTO", "WORK", "GOTO", "GOTO",
                                           "WORK", "GOTO"}));
  auto* sub = dynamic_cast<CCL_Subroutine*>(mt.clList.GetAt(mt.clList.FindIndex(1)));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->m_nSubId, 7);
  auto* call = dynamic_cast<CCL_Subcall*>(mt.clList.GetAt(mt.clList.FindIndex(2)));
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->m_nSubId, 7);
  EXPECT_EQ(call->m_nRepeat, 1);
  auto* end = dynamic_cast<CCL_Subend*>(sub->m_lstRecords.GetTail());
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->m_nSubId, 7);
  int helices = 0;
  for (CCLdata* record : sub->m_lstRecords) {
    if (std::string(record->GetKeyword()) != "THREADMILL") continue;
    ++helices;
    EXPECT_FALSE(GetClExpansion(*record)->IsEmpty());
  }
  EXPECT_GT(helices, 0);
  EXPECT_EQ(mt.GetCurrentList(), &mt.clList);
  EXPECT_EQ(mt.bOutput, 1);
}

}  // namespace

// The merge path asks the link for its VECTOR records; they reach the
// machine tool's CL list.
TEST_F(MachineToolLinkTest, VectorRecordsReachTheMachineTool) {
  const int before = static_cast<int>(mt.clList.GetCount());
  static_cast<IMergeMachine&>(link).Vector(1);
  static_cast<IMergeMachine&>(link).Vector(0);
  ASSERT_EQ(static_cast<int>(mt.clList.GetCount()), before + 2);
  const std::vector<std::string> all = DescribeRecords(mt.clList);
  EXPECT_EQ(all[all.size() - 2].rfind("VECTOR", 0), 0u) << all[all.size() - 2];
}
