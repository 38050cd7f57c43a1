// Checks the tool change: the record order of a milling tool selection, the
// moves to the tool-change position, a selection of the loaded tool with
// and without force, the lathe change between turrets, the refusals of
// undefined tools and of lathe tools without a turret, and the answers
// about the loaded tool.
#include "model/ClModal.h"
#include "model/ClProgram.h"
#include "model/ClTool.h"
#include "testing/MachineTestSupport.h"

namespace {

using Records = std::vector<std::string>;

// The six records of one complete selection. The tests also fetch records by position: SETOOL is
// at index 1, TOOL at index 3 and SELCTL is the tail, so a change of order affects those lookups
// too.
const Records kSelection{"CUTDEPTH", "SETOOL", "DESCRIBE", "TOOL", "CUTDEPTH", "SELCTL"};

Records Join(Records a, const Records& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class MachineToolChangeTest : public MachineTest {
 protected:
  // A mill uses tool-change entry 0. The list is emptied last, so that whatever the setup writes
  // is not counted as part of a selection.
  void StartMill() {
    StartOutput();
    mt.SetMachineType(MACHINE_MILL);
    mt.ptToolChange[0] = C3dPoint(0, 0, 200);
    mt.SetClearPlane(50);
    DeleteClList(mt.clList);
  }
  // A lathe uses entries 1 and 2, one for each turret. Their Y values differ, 80 and 90, so the
  // position reached tells which entry was used.
  void StartLathe() {
    StartOutput();
    mt.SetMachineType(MACHINE_LATHE);
    mt.ptToolChange[1] = C3dPoint(100, 80, 0);
    mt.ptToolChange[2] = C3dPoint(100, 90, 0);
    DeleteClList(mt.clList);
  }
};

}  // namespace

TEST_F(MachineToolChangeTest, MillingSelectionWritesItsRecordsInOrder) {
  StartMill();
  CTool tool = MillTool(TOOL_EndMill, 10, "Frez 10");
  tool.m_crColour = RGB(10, 20, 30);
  mt.DefineTool(1, tool, 1.5, 2.5, 3.5, 0, 0);
  mt.SelectTool(1, 11, 21, FALSE);

  EXPECT_EQ(DescribeRecords(mt.clList), kSelection);
  // Starts behind the leading CUTDEPTH. Each GetNext moves pos on by one, so the three reads must
  // stay in the order of the records.
  POSITION pos = mt.clList.FindIndex(1);
  const auto* set = dynamic_cast<const CCL_SetTool*>(mt.clList.GetNext(pos));
  const auto* describe = dynamic_cast<const CCL_Describe*>(mt.clList.GetNext(pos));
  const auto* record = dynamic_cast<const CCL_Tool*>(mt.clList.GetNext(pos));
  // A record of another type gives null from dynamic_cast, so the test must stop here before the
  // pointers are used.
  ASSERT_TRUE(set && describe && record);
  EXPECT_EQ(set->m_dXSet, 1.5);
  EXPECT_EQ(set->m_dZSet, 3.5);
  EXPECT_EQ(set->m_nToolNo, 1);
  EXPECT_EQ(set->m_nIndex, 1);
  EXPECT_EQ(describe->m_strText, "Frez 10");
  EXPECT_EQ(record->m_nMachine, MACHINE_MILL);
  EXPECT_EQ(record->m_nToolType, TOOL_EndMill);
  EXPECT_EQ(record->m_nPostToolType, 1);
  EXPECT_EQ(record->m_dDiameter, 10);
  // Lead, length and cut depth are not set in this test; they come with the tool that MillTool
  // builds.
  EXPECT_EQ(record->m_dLead, 2);
  EXPECT_EQ(record->m_dLength, 60);
  EXPECT_EQ(record->m_strTypeText, "EndMill");
  EXPECT_EQ(record->m_dCutDepth, 12);
  const auto* select = dynamic_cast<const CCL_SelectTool*>(mt.clList.GetTail());
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->m_nCrc, 11);
  EXPECT_EQ(select->m_nTlc, 21);
  EXPECT_EQ(select->m_ptChange, C3dPoint(0, 0, 200));

  EXPECT_EQ(mt.nLastTool, 1);
  EXPECT_EQ(mt.nLastRadiusOffset, 11);
  EXPECT_EQ(mt.nLastLengthOffset, 21);
  // For this mill the largest tool size is the diameter. The lathe test further down expects 0.8
  // from a tip radius of 0.4, which is twice the radius.
  EXPECT_EQ(mt.dblMaxToolSize, 10);
  EXPECT_EQ(mt.dblCutDepth, 12);
  EXPECT_EQ(mt.colTool, RGB(10, 20, 30));
  EXPECT_EQ(mt.ptCurrent, C3dPoint(0, 0, 200));  // the first tool needs no move
  EXPECT_EQ(status.Last("tool"), "tool 'Frez 10' 1");
}

TEST_F(MachineToolChangeTest, AChangeRetractsToTheClearPlaneAndMovesWithoutARecord) {
  StartMill();
  mt.DefineTool(1, MillTool(TOOL_EndMill, 10, "A"), 0, 0, 0, 0, 0);
  mt.DefineTool(2, MillTool(TOOL_Drill, 8, "B"), 0, 0, 0, 0, 0);
  mt.SelectTool(1, 0, 0, FALSE);
  // Z -5 lies below the clear plane at 50, so the next change has to retract first.
  mt.Goto(C3dPoint(10, 20, -5), 0);
  DeleteClList(mt.clList);

  mt.SelectTool(2, 0, 0, FALSE);  // option 16: X and Y stay
  // Only the retract to Z 50 is recorded. The further move up to the change height of 200 shows in
  // ptCurrent alone.
  EXPECT_EQ(DescribeRecords(mt.clList), Join({"GOTO rapid 10 20 50"}, kSelection));
  EXPECT_EQ(mt.ptCurrent, C3dPoint(10, 20, 200));
  EXPECT_EQ(mt.GetToolType(), TOOL_Drill);

  // Without the option X and Y go to the change position as well, from (10, 20) to (0, 0). Z is
  // already at 200, above the plane at 50, so no retract is written.
  g_ToolChangeOptions = 0;
  DeleteClList(mt.clList);
  mt.SelectTool(1, 0, 0, FALSE);
  EXPECT_EQ(DescribeRecords(mt.clList), kSelection);  // above the clear plane already
  EXPECT_EQ(mt.ptCurrent, C3dPoint(0, 0, 200));
}

TEST_F(MachineToolChangeTest, TheLoadedToolIsSelectedAgainOnlyWithForce) {
  StartMill();
  g_ToolChangeOptions = 0;
  mt.DefineTool(1, MillTool(TOOL_EndMill, 10, "A"), 0, 0, 0, 0, 0);
  mt.SelectTool(1, 0, 0, FALSE);
  mt.Goto(C3dPoint(10, 20, 5), 0);
  DeleteClList(mt.clList);
  // A marker value: a selection that really ran would overwrite it with the offset 0 passed below.
  mt.nLastRadiusOffset = 99;

  mt.SelectTool(1, 0, 0, FALSE);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_EQ(mt.nLastRadiusOffset, 99);
  EXPECT_EQ(mt.ptCurrent, C3dPoint(10, 20, 5));

  // Force treats the loaded tool like a new one: a retract from Z 5 to 50, the six records and the
  // move to the change position.
  mt.SelectTool(1, 0, 0, TRUE);
  EXPECT_EQ(DescribeRecords(mt.clList), Join({"GOTO rapid 10 20 50"}, kSelection));
  EXPECT_EQ(mt.ptCurrent, C3dPoint(0, 0, 200));
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(MachineToolChangeTest, UndefinedToolsAndLatheToolsWithoutATurretAreRefused) {
  StartMill();
  // A refusal happens before anything is written: one message, the abort flag and an empty list.
  mt.SelectTool(9, 0, 0, FALSE);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33504});
  EXPECT_EQ(messages.Calls()[0].text, "Tool no. 9 has not been defined");
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_FALSE(mt.IsToolLoaded(9, 0, 0));

  StartLathe();
  messages.Clear();
  // The last argument is the turret, and 0 names none. The definition itself draws no message; the
  // tool is refused only when it is selected.
  mt.DefineTool(3, TurnTool("T3"), 0, 0, 0, 8, 0);
  mt.SelectTool(3, 0, 0, FALSE);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33685});
  EXPECT_EQ(messages.Calls()[0].text, "I do not know which turret tool no 3 is mounted on.");
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_EQ(mt.GetToolType(), -1);
}

TEST_F(MachineToolChangeTest, LatheToolsChangeTurretsAndMoveToTheirChangePositions) {
  StartLathe();
  // The last two arguments are the approach and the turret. Tools 1 and 3 share turret 1 and tool
  // 2 sits on turret 2, which gives both kinds of change tested below.
  mt.DefineTool(1, TurnTool("Rear"), 0, 0, 0, 8, 1);
  mt.DefineTool(2, TurnTool("Front"), 0, 0, 0, 2, 2);
  mt.DefineTool(3, TurnTool("Rear 2"), 0, 0, 0, 8, 1);

  mt.SelectTool(1, 0, 0, FALSE);
  EXPECT_EQ(mt.nTurret, 1);
  EXPECT_EQ(mt.ptCurrent, C3dPoint(100, 80, 0));
  EXPECT_EQ(mt.dblMaxToolSize, 0.8);
  // Index 3 is the TOOL record. The position is tested first, so a list that is too short gives
  // null and a failed assertion instead of a read past its end.
  const auto* record = dynamic_cast<const CCL_Tool*>(mt.clList.FindIndex(3) ? mt.clList.GetAt(mt.clList.FindIndex(3)) : nullptr);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_dTipRadius, 0.4);
  EXPECT_EQ(record->m_dIncludedAngle, 55);
  EXPECT_EQ(record->m_strTypeText, "Toczenie");

  // Tool 1 stays loaded on turret 1 while turret 2 becomes current; the return to it below depends
  // on that.
  mt.SelectTool(2, 0, 0, FALSE);
  EXPECT_EQ(mt.nTurret, 2);
  EXPECT_EQ(mt.GetToolSide(), 1);  // a front approach on the front turret
  // The change position was given with Y 90 but is reported as -90, so Y is shown with the
  // opposite sign while turret 2 is current.
  EXPECT_EQ(status.Last("pos"), "pos 100 -90 0");

  // Back to the turret that holds tool 1: no move, the records again.
  DeleteClList(mt.clList);
  mt.SelectTool(1, 0, 0, FALSE);
  EXPECT_EQ(mt.nTurret, 1);
  EXPECT_EQ(DescribeRecords(mt.clList), kSelection);
  EXPECT_TRUE(mt.IsToolLoaded(1, 0, 0));
  EXPECT_FALSE(mt.IsToolLoaded(2, 0, 0));  // loaded, but its turret is not current

  // Another tool of turret 1: the old one goes back to the change position.
  mt.Goto(C3dPoint(20, 30, 0), 0);
  DeleteClList(mt.clList);
  mt.SelectTool(3, 0, 0, FALSE);
  EXPECT_EQ(DescribeRecords(mt.clList), kSelection);  // the move has no record
  EXPECT_EQ(mt.ptCurrent, C3dPoint(100, 80, 0));
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(MachineToolChangeTest, AToolWithoutATypeIsSelectedWithAWarning) {
  StartMill();
  // A missing type gives only a warning: unlike the refusals above, the records are written and
  // the abort flag stays clear.
  CTool tool = MillTool(TOOL_NONE, 10, "?");
  mt.DefineTool(1, tool, 0, 0, 0, 0, 0);
  mt.SelectTool(1, 0, 0, FALSE);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, "No tool type is defined");
  EXPECT_EQ(DescribeRecords(mt.clList), kSelection);
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(MachineToolChangeTest, AnswersAboutTheLoadedTool) {
  StartMill();
  // The outputs start at 7, so the zeros below show that they are written even when the answer is
  // FALSE.
  int first = 7, second = 7;
  double a = 7, b = 7;
  EXPECT_EQ(mt.GetToolType(), -1);
  EXPECT_FALSE(mt.GetToolApproach(first, second));
  EXPECT_EQ(first, 0);
  EXPECT_FALSE(mt.GetToolAngles(a, b));
  EXPECT_EQ(a, 0);
  EXPECT_TRUE(mt.GetToolApproachFlag());  // true without a tool
  EXPECT_EQ(mt.GetToolSide(), 1);

  struct Case {
    int kind;
    double radius;
    double millRadius, ballRadius, threadDepth;
  } cases[] = {
      {TOOL_EndMill, 2, 2, 0, 0},
      {TOOL_BallEndMill, 0, 5, 0, 0},
      {TOOL_Chamfer, 4, 3, 4, 0},
      {TOOL_Chamfer, 1e-6, 4.9999995, 0, 0},  // a point diameter of (almost) 0
      {TOOL_ThreadMill, 60, 0, 0, 12},
      {TOOL_Drill, 0, 0, 0, 0},
  };
  // Each case takes a new number, because a number in use cannot be defined again with other data.
  int number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CTool tool = MillTool(c.kind, 10, "M");
    tool.m_dRadius = c.radius;
    mt.DefineTool(number, tool, 0, 0, 0, 0, 0);
    mt.SelectTool(number++, 0, 0, FALSE);
    EXPECT_NEAR(mt.GetMillToolRadius(), c.millRadius, 1e-12);
    EXPECT_NEAR(mt.GetToolTipRadius(), c.millRadius, 1e-12);
    EXPECT_EQ(mt.GetToolBallRadius(), c.ballRadius);
    EXPECT_EQ(mt.GetThreadMillCutDepth(), c.threadDepth);
    EXPECT_EQ(mt.GetToolWidth(), 10);
    EXPECT_EQ(mt.GetToolCutDepth(), 12);
    EXPECT_TRUE(mt.GetToolApproach(first, second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(mt.GetToolAngles(a, b));
    EXPECT_EQ(a, 90);
    EXPECT_EQ(b, -90);
  }

  StartLathe();
  CTool turning = TurnTool("T");
  // The width is set to a value of its own, so the check below shows that a turning tool answers
  // with its width field and a mill with its diameter.
  turning.m_dWidth = 3;
  mt.DefineTool(1, turning, 0, 0, 0, 4, 1);  // front left
  mt.SelectTool(1, 0, 0, FALSE);
  EXPECT_TRUE(mt.IsTurningTool());
  EXPECT_EQ(mt.GetToolWidth(), 3);
  EXPECT_EQ(mt.GetToolTipRadius(), 0.4);
  EXPECT_TRUE(mt.GetToolApproach(first, second));
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);
  C3dPoint offset;
  EXPECT_TRUE(mt.GetToolOffsetPoint(offset));
  // The offset is built from the tip radius 0.4, with the same size on both axes and opposite
  // signs.
  EXPECT_EQ(offset, C3dPoint(0.4, -0.4, 0));
  EXPECT_TRUE(mt.IsToolApproachFront());
  EXPECT_FALSE(mt.GetToolApproachFlag());
  // The side depends on approach and turret together: this front approach on turret 1 gives 0,
  // while the front approach on turret 2 in the turret test gives 1.
  EXPECT_EQ(mt.GetToolSide(), 0);
}
