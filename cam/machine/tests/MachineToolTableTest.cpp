// Checks the machine tool's table of defined tools: the number range and
// slot rules of definition with their messages and abort, redefinition,
// removal of a loaded tool, the free slot, the first and last numbers and
// the tool labels.
#include "testing/MachineTestSupport.h"

TEST_F(MachineTest, ToolNumbersOutsideTheRangeAreRefused) {
  // Zero, a negative number and one that is too large must all be refused in the same way, with
  // nothing added to the table.
  for (int number : {0, -3, 1025}) {
    SCOPED_TRACE(number);
    messages.Clear();
    // The flag stays set once raised, so it is cleared for each number; otherwise the second and
    // third checks would pass on the first refusal.
    g_AbortFlag = false;
    mt.DefineTool(number, MillTool(0, 10, "EM10"), 0, 0, 0, 0, 0);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33502});
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_FALSE(mt.HasTools());
    // Redefinition checks the range too. The messages are not cleared in between, so its 33502
    // appears as a second entry.
    mt.RedefineTool(number, MillTool(0, 10, "EM10"), 0, 0, 0, 0, 0);
    EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33502, 33502}));
  }
}

// Defining a used number again ends in one of three ways: identical data is accepted silently,
// other tool data gives 33503, and the same tool with another slot parameter gives 33718. Both
// refusals raise the abort flag and leave the stored entry alone.
TEST_F(MachineTest, DefiningANumberAgainFollowsTheSlotRules) {
  mt.DefineTool(5, MillTool(0, 10, "EM10"), 1, 2, 3, 0, 0);
  mt.DefineTool(5, MillTool(0, 10, "EM10"), 1, 2, 3, 0, 0);  // the same definition: silent
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_EQ(mt.toolList.GetCount(), 1);

  mt.DefineTool(5, MillTool(0, 12, "EM12"), 1, 2, 3, 0, 0);  // other tool data
  ASSERT_EQ(messages.Ids(), std::vector<UINT>{33503});
  // The text names the tool that holds the position, EM10, and not the EM12 that was refused.
  EXPECT_EQ(messages.Calls()[0].text, "Tool position no. 5 is already in use\n(by EM10)");
  EXPECT_TRUE(g_AbortFlag);

  g_AbortFlag = false;
  messages.Clear();
  // Only the last argument, the turret, differs from the stored definition.
  mt.DefineTool(5, MillTool(0, 10, "EM10"), 1, 2, 3, 0, 1);  // the same tool on another turret
  ASSERT_EQ(messages.Ids(), std::vector<UINT>{33718});
  EXPECT_EQ(messages.Calls()[0].text,
            "Tool 5 has already been defined. You cannot redfine it with new / different parameters.");
  EXPECT_TRUE(g_AbortFlag);

  const CDefinedTool* defined = mt.FindTool(5);
  ASSERT_NE(defined, nullptr);
  EXPECT_EQ(defined->m_Tool.m_dDiameter, 10);  // nothing changed
  EXPECT_EQ(defined->m_nTurret, 0);
  EXPECT_EQ(mt.toolList.GetCount(), 1);
}

// The free slot is the lowest unused number, while first and last follow the order of definition.
// After 1, 3, 2 the last number is 2 and not 3, and the free slot is 4; removing 2 makes 2 free
// again.
TEST_F(MachineTest, FreeSlotsFirstAndLastNumbers) {
  EXPECT_EQ(mt.GetFreeToolSlot(), 1);
  EXPECT_EQ(mt.GetFirstToolNumber(), -1);
  EXPECT_EQ(mt.GetLastToolNumber(), -1);
  mt.DefineTool(1, MillTool(0, 10, "A"), 0, 0, 0, 0, 0);
  mt.DefineTool(3, MillTool(0, 10, "B"), 0, 0, 0, 0, 0);
  mt.DefineTool(2, MillTool(0, 10, "C"), 0, 0, 0, 0, 0);
  EXPECT_EQ(mt.GetFreeToolSlot(), 4);
  EXPECT_EQ(mt.GetFirstToolNumber(), 1);
  EXPECT_EQ(mt.GetLastToolNumber(), 2);
  mt.RemoveTool(2);
  EXPECT_EQ(mt.GetFreeToolSlot(), 2);

  mt.Reset(FALSE, TRUE);
  // Fills every permitted number. A full table is reported as -1 and is not an error: the abort
  // flag stays clear.
  for (int n = 1; n <= CMachineTool::kMaxToolNumber; ++n) mt.DefineTool(n, MillTool(0, 10, "A"), 0, 0, 0, 0, 0);
  EXPECT_EQ(mt.GetFreeToolSlot(), -1);
  EXPECT_FALSE(g_AbortFlag);

  mt.Reset(FALSE, TRUE);
  EXPECT_FALSE(mt.HasTools());
  EXPECT_EQ(mt.GetFreeToolSlot(), 1);
}

TEST_F(MachineTest, RemovingTheLoadedToolEmptiesItsTurret) {
  mt.SetMachineType(MACHINE_LATHE);
  mt.DefineTool(4, TurnTool("T4"), 0, 0, 0, 8, 1);
  mt.SelectTool(4, 0, 0, FALSE);
  ASSERT_EQ(mt.GetToolType(), TOOL_Turning);
  // Removal must also clear the turret's pointer to the tool and mark the turret empty, or later
  // queries would still answer from the removed entry.
  mt.RemoveTool(4);
  EXPECT_EQ(mt.pCurrentTool[1], nullptr);
  EXPECT_EQ(mt.bTurretEmpty[1], 1);
  EXPECT_EQ(mt.GetToolType(), -1);
  EXPECT_EQ(mt.FindTool(4), nullptr);
  mt.RemoveTool(4);  // twice, and out of range: nothing
  mt.RemoveTool(5000);
  EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(MachineTest, RedefinitionReplacesTheDataOfADefinedNumberOnly) {
  mt.DefineTool(7, MillTool(0, 10, "EM10"), 0, 0, 0, 0, 0);
  mt.RedefineTool(7, MillTool(1, 6, "BALL6"), 1, 2, 3, 9, 0);
  // Number 8 was never defined, so this call adds nothing and raises no abort; the lookup at the
  // end of the test confirms it.
  mt.RedefineTool(8, MillTool(1, 6, "BALL6"), 1, 2, 3, 9, 0);
  const CDefinedTool* defined = mt.FindTool(7);
  ASSERT_NE(defined, nullptr);
  EXPECT_EQ(defined->m_Tool.m_nKind, TOOL_BallEndMill);
  // Of the three set values 1, 2, 3 the last is Z; the 9 after them is the approach.
  EXPECT_EQ(defined->m_dSetZ, 3);
  EXPECT_EQ(defined->m_nApproach, 9);
  EXPECT_EQ(mt.FindTool(8), nullptr);
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(MachineTest, ToolLabelsAndTheComboLines) {
  mt.DefineTool(3, MillTool(0, 10, "Frez 10"), 0, 0, 0, 0, 0);
  mt.DefineTool(12, MillTool(3, 8, "Wiertło 8"), 0, 0, 0, 0, 0);
  CString label;
  EXPECT_TRUE(mt.GetToolLabel(12, label));
  EXPECT_EQ(label, "Tool 12 : Wiertło 8");
  // FALSE reports an undefined number, but the label is still filled with the number and a Polish
  // text saying that no description is available, so it can be shown as it is.
  EXPECT_FALSE(mt.GetToolLabel(4, label));
  EXPECT_EQ(label, "Tool 4 : (Brak dostępnego opisu)");

  CStringArray lines;
  // Returns the number of lines, which are the same labels that GetToolLabel gives, one for each
  // defined tool.
  EXPECT_EQ(mt.FillToolCombo(lines), 2);
  ASSERT_EQ(lines.GetSize(), 2);
  EXPECT_EQ(lines[0], "Tool 3 : Frez 10");
  EXPECT_EQ(lines[1], "Tool 12 : Wiertło 8");
}
