/*
 * Runs CNC_DrillCycle against a small document of hole patterns and judges it by the CL records,
 * messages and abort flag it leaves behind. A test starts the machine with a tool, builds an
 * operation with Op, changes the fields it cares about and calls Execute. HolesXY then reduces the
 * feed moves to the holes visited, in order. The document, machine and messages belong to the
 * fixture, while the abort flag is global, so loops over several cases reset the flag and the
 * messages before each run. Two tests skip the machine at first and build the operation from
 * stored data: an older word record and the archive bytes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "CycleOpsTestSupport.h"
#include "model/ClCycle.h"
#include "ncops/NcOperation.h"
#include "operations/DrillCycle.h"

namespace {

class DrillCycleTest : public CycleOpsTest {
 protected:
  // The number after the points is the group: P1 and P3 share group 1 and P2 is alone in group 2,
  // which is what the group option sorts by. C1 is a contour, so its name can be found in the
  // document but gives no holes.
  DrillCycleTest() {
    AddHoles(doc, "P1", {C3dPoint(10, 0), C3dPoint(20, 0)}, 1);
    AddHoles(doc, "P2", {C3dPoint(0, 30)}, 2, CGeometry::kPattern);
    AddHoles(doc, "P3", {C3dPoint(40, 40)}, 1);
    doc.AddContour("C1", {C3dPoint(0, 0), C3dPoint(10, 0)});
  }

  // The operation comes back by value and keeps a pointer to the fixture's machine, so fields may
  // still be changed before Execute.
  CNC_DrillCycle Op(int cycle, const char* patterns, double depth = 10.0, int pecks = 0) {
    CNC_DrillCycle op(cycle, 0, patterns, 2.0, 0.0, depth, 0.0, pecks);
    op.SetMachineTool(&mt);
    return op;
  }
  void StartDrill(int kind = TOOL_Drill, double cutDepth = 3.0) {
    StartMill(kind, 6.0, cutDepth, 0.0);
    // Set again after StartMill, so that the zero and negative cut depths reach Execute exactly as
    // the case gives them.
    mt.dblCutDepth = cutDepth;
  }
  // Only neighbouring repeats are merged, by exact comparison. A hole visited again after another
  // one is listed twice, so the result still shows the order of drilling.
  std::vector<std::array<double, 2>> HolesXY() const {
    std::vector<std::array<double, 2>> out;
    // Pecks and feed retracts repeat a hole's position.
    for (const C3dPoint& p : FeedMoves())
      if (out.empty() || out.back() != std::array<double, 2>{p.x, p.y}) out.push_back({p.x, p.y});
    return out;
  }
};

}  // namespace

TEST_F(DrillCycleTest, PeckingKindsWorkOutAndKeepThePeckCount) {
  struct Case {
    int cycle;
    double depth, cutDepth;
    int pecks, expected;
  };
  // The count worked out is the whole part of depth / cut depth, plus one: 10 / 3 gives 3 + 1 = 4,
  // and 9 / 3 gives 3 + 1 = 4 as well. Plain rounding up would give 3 for the second case. An
  // entered count of 0 or less asks for the calculation.
  const Case cases[] = {
      {CNC_DrillCycle::kDeepDrill, 10.0, 3.0, 0, 4},
      {CNC_DrillCycle::kChipBreak, 9.0, 3.0, 0, 4},
      {CNC_DrillCycle::kDeepDrill, 10.0, 3.0, 2, 2},   // an entered count stays
      {CNC_DrillCycle::kDeepDrill, 10.0, 0.0, 0, 1},   // no cut depth: one peck, no division by 0
      {CNC_DrillCycle::kChipBreak, 10.0, -1.0, -3, 1},
      {CNC_DrillCycle::kDrill, 10.0, 3.0, 0, 0},        // plain drilling does not peck
  };
  for (const Case& c : cases) {
    StartDrill(TOOL_Drill, c.cutDepth);
    messages.Clear();
    g_AbortFlag = false;
    CNC_DrillCycle op = Op(c.cycle, "P1", c.depth, c.pecks);
    op.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << c.cycle << ::testing::PrintToString(messages.Ids());
    // The count is written back into the operation as well as into the record, so both are
    // compared.
    EXPECT_EQ(op.m_nPecks, c.expected) << c.cycle << " " << c.depth << " " << c.cutDepth;
    const auto drills = Records<CCL_Drill>();
    // One record covers both holes of P1. The count of 1 also depends on StartDrill beginning a
    // new CL list for each case.
    ASSERT_EQ(drills.size(), 1u);
    EXPECT_EQ(drills[0]->m_nPecks, c.expected);
    EXPECT_EQ(HolesXY(), (std::vector<std::array<double, 2>>{{10, 0}, {20, 0}}));
    EXPECT_TRUE(CheckClList(mt.clList).empty());
  }
}

TEST_F(DrillCycleTest, EachKindAcceptsItsToolsOnly) {
  struct Case {
    int cycle, tool;
    bool accepted;
  };
  // Boring takes the widest range of tools, yet not a tap. Reaming refuses the end mill that
  // boring accepts, so the kinds cannot share one list.
  const Case cases[] = {
      {CNC_DrillCycle::kBore, TOOL_EndMill, true},      {CNC_DrillCycle::kBore, TOOL_BallEndMill, true},
      {CNC_DrillCycle::kBore, TOOL_SlotDrill, true},    {CNC_DrillCycle::kBore, TOOL_Drill, true},
      {CNC_DrillCycle::kBore, TOOL_Reamer, true},       {CNC_DrillCycle::kBore, TOOL_BoringBar, true},
      {CNC_DrillCycle::kBore, TOOL_Tap, false},         {CNC_DrillCycle::kDrill, TOOL_CentreDrill, true},
      {CNC_DrillCycle::kDrill, TOOL_Tap, false},        {CNC_DrillCycle::kReam, TOOL_EndMill, false},
      {CNC_DrillCycle::kReam, TOOL_Reamer, true},       {CNC_DrillCycle::kTap, TOOL_Tap, true},
      {CNC_DrillCycle::kTap, TOOL_Drill, false},
  };
  for (const Case& c : cases) {
    StartDrill(c.tool);
    messages.Clear();
    g_AbortFlag = false;
    CNC_DrillCycle op = Op(c.cycle, "P1");
    op.Execute(&doc);
    EXPECT_EQ(!g_AbortFlag, c.accepted) << c.cycle << " tool " << c.tool;
    // P1 has two holes: an accepted tool visits both, and a refused one must not leave a single
    // feed move.
    EXPECT_EQ(HolesXY().size(), c.accepted ? 2u : 0u) << c.cycle << " tool " << c.tool;
    if (!c.accepted) {
      EXPECT_EQ(messages.Ids(), std::vector<UINT>{33611});
    }
  }
  // The refusal names what the kind wants.
  StartDrill(TOOL_Tap);
  messages.Clear();
  Op(CNC_DrillCycle::kBore, "P1").Execute(&doc);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_NE(messages.Calls()[0].text.Find("Bore, Drill, Endmill or Ball nosed Endmill"), -1);
}

TEST_F(DrillCycleTest, PatternRefusalsStopBeforeAnyCycle) {
  struct Case {
    const char* patterns;
    int sameGroup;
    UINT message;
    const char* named;
  };
  // An unknown name gives 33505 and a name of the wrong geometry type 33545, with or without the
  // group option. That option takes one name only: P1 and P3 are refused with 33546 although they
  // are in the same group.
  const Case cases[] = {
      {"P1, P2X", 0, 33505, "P2X"},
      {"C1", 0, 33545, "C1"},
      {"C1", 1, 33545, "C1"},
      {"NONE", 1, 33505, "NONE"},
      {"P1, P3", 1, 33546, ""},
  };
  for (const Case& c : cases) {
    StartDrill();
    messages.Clear();
    g_AbortFlag = false;
    CNC_DrillCycle op = Op(CNC_DrillCycle::kDrill, c.patterns);
    op.m_bSameGroup = c.sameGroup;
    op.Execute(&doc);
    EXPECT_TRUE(g_AbortFlag) << c.patterns;
    ASSERT_EQ(messages.Ids(), std::vector<UINT>{c.message}) << c.patterns;
    EXPECT_NE(messages.Calls()[0].text.Find(c.named), -1) << messages.Calls()[0].text.GetString();
    // In the first case P1 is valid, but nothing is drilled: the whole list has to resolve before
    // the first cycle goes out.
    EXPECT_TRUE(Records<CCL_Drill>().empty()) << c.patterns;
    // The levels went out before the points were looked for.
    EXPECT_EQ(Count("WSURF"), 1) << c.patterns;
    EXPECT_EQ(Count("DEPTH"), 1) << c.patterns;
  }
}

TEST_F(DrillCycleTest, GroupOptionDrillsEveryPatternOfTheGroupInDocumentOrder) {
  StartDrill();
  // P3 only selects the group here. P1 was added to the document earlier, so its holes come first,
  // and P2 is left out because it is in group 2.
  CNC_DrillCycle op = Op(CNC_DrillCycle::kDrill, "P3");
  op.m_bSameGroup = 1;
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(HolesXY(), (std::vector<std::array<double, 2>>{{10, 0}, {20, 0}, {40, 40}}));

  StartDrill();
  CNC_DrillCycle reversed = Op(CNC_DrillCycle::kDrill, "P1, P2");
  // Reversal works on the joined list and not inside each pattern: (10,0), (20,0), (0,30) becomes
  // (0,30), (20,0), (10,0).
  reversed.m_bReversePoints = 1;
  reversed.Execute(&doc);
  EXPECT_EQ(HolesXY(), (std::vector<std::array<double, 2>>{{0, 30}, {20, 0}, {10, 0}}));
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

TEST_F(DrillCycleTest, MachineChecksAndUnknownKinds) {
  // The work surface must lie below the clear plane on a mill.
  StartDrill();
  CNC_DrillCycle high = Op(CNC_DrillCycle::kDrill, "P1");
  high.m_dWorkSurface = 25.0;
  high.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33656});
  EXPECT_TRUE(g_AbortFlag);

  // A kind outside the six has no name and does nothing.
  StartDrill();
  messages.Clear();
  g_AbortFlag = false;
  CNC_DrillCycle odd = Op(7, "P1");
  // Starts non-empty, so the check below shows that GetOpName clears the string for an unknown
  // kind and does not just leave it alone.
  CString name = "x";
  odd.GetOpName(name);
  EXPECT_TRUE(name.IsEmpty());
  odd.Execute(&doc);
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(messages.Ids().empty());
  // Not even the levels are written, so the kind is tested before any output.
  EXPECT_EQ(Count("WSURF"), 0);
}

TEST_F(DrillCycleTest, OlderProgramRecordsAndTheirPositionText) {
  // Values (floats) share the word area: value i is words 2i and 2i+1.
  std::array<WORD, 24> words{};
  // The low half of the float goes into the first word. Value 5 fills words 10 and 11, so the
  // values set here stay clear of the integer words 1 to 9.
  auto setValue = [&](int i, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    words[static_cast<size_t>(2 * i)] = static_cast<WORD>(bits & 0xFFFF);
    words[static_cast<size_t>(2 * i + 1)] = static_cast<WORD>(bits >> 16);
  };
  setValue(5, 1.5f);
  setValue(6, 0.0f);
  setValue(7, 4.0f);
  setValue(8, 0.5f);
  setValue(9, 5.0f);
  setValue(10, 2.5f);
  words[1] = 1;  // bit 1: traverse at the clear plane
  words[4] = 1;  // deep-hole drilling
  words[7] = static_cast<WORD>(3);
  words[8] = 2;  // boring, overridden by word 4
  words[9] = 0;  // position 9 holds a number: a position, not a name
  CNcLegacyRecord record;
  record.pWords = words.data();
  record.nWords = static_cast<int>(words.size());
  // The factor 2.0 scales lengths only: 1.5 becomes a feed plane of 3, 4 a depth of 8, and 5 and
  // 2.5 the position 10, 5. The dwell of 0.5 is a time and stays as it is.
  CNC_DrillCycle op(&doc, record, 2.0);
  EXPECT_EQ(op.m_nCycle, CNC_DrillCycle::kDeepDrill);
  EXPECT_EQ(op.m_nOptions, (1 << 1) | (1 << 4));
  EXPECT_EQ(op.m_nPecks, 3);
  EXPECT_DOUBLE_EQ(op.m_dFeedPlane, 3.0);
  EXPECT_DOUBLE_EQ(op.m_dDepth, 8.0);
  EXPECT_DOUBLE_EQ(op.m_dDwell, 0.5);
  EXPECT_STREQ(op.m_strPatterns.GetString(), "X10.000,Y5.000");

  // The position is drilled as one hole, not looked up as two names.
  StartDrill();
  op.SetMachineTool(&mt);
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(HolesXY(), (std::vector<std::array<double, 2>>{{10, 5}}));

  // Exactly an X and a Y make a position. With a third part, or with ordinary names, the parse
  // fails.
  EXPECT_FALSE(CNC_DrillCycle::ParsePositionText("X10.000,Y5.000,Z1"));
  EXPECT_FALSE(CNC_DrillCycle::ParsePositionText("P1, P2"));
}

TEST_F(DrillCycleTest, RecordRoundTripsWithItsFlagsWord) {
  CNC_DrillCycle op = Op(CNC_DrillCycle::kTap, "P1, P3", 12.5, 7);
  op.m_nOptions = 0xA6;
  op.m_dDwell = 1.25;
  op.m_bSameGroup = 1;
  op.m_bReversePoints = 5;  // any non-zero value is stored as its bit
  const auto bytes = StoreRecord(op);
  // Two integers, the pattern text as a length byte and 6 characters, four doubles, the peck count
  // and the flags word: 55 bytes. A new field changes this sum and the layout of stored records.
  ASSERT_EQ(bytes.size(), 4u + 4u + 1u + 6u + 4u * 8u + 4u + 4u);
  EXPECT_EQ(bytes.back(), 0u);
  // Lowest byte of the flags word: the two options take bits 0 and 1, so both together give 3.
  // This is why the 5 put in above loads as 1.
  EXPECT_EQ(bytes[bytes.size() - 4], 3u);
  CNC_DrillCycle back;
  LoadRecord(back, bytes);
  EXPECT_EQ(back.m_nCycle, CNC_DrillCycle::kTap);
  EXPECT_EQ(back.m_nOptions, 0xA6);
  EXPECT_STREQ(back.m_strPatterns.GetString(), "P1, P3");
  EXPECT_DOUBLE_EQ(back.m_dDepth, 12.5);
  EXPECT_DOUBLE_EQ(back.m_dDwell, 1.25);
  EXPECT_EQ(back.m_nPecks, 7);
  EXPECT_EQ(back.m_bSameGroup, 1);
  EXPECT_EQ(back.m_bReversePoints, 1);
  CString text;
  back.GetOpParameters(text);
  EXPECT_STREQ(text.GetString(), "Pattern P1, P3");
}

TEST_F(DrillCycleTest, EachPatternFollowsItsWorkGroupOrigin) {
  doc.workGroups.emplace_back(1, "G54", C3dPoint(100, 0, 0));
  doc.workGroups.emplace_back(2, "G55", C3dPoint(0, 200, 0));
  // The offset number links a pattern to the work group with the same number, 1 for G54 and 2 for
  // G55.
  doc.FindGeometry("P1", CGeometry::kGrid)->m_nFixtureOffset = 1;
  doc.FindGeometry("P2", CGeometry::kPattern)->m_nFixtureOffset = 2;
  StartDrill();
  Op(CNC_DrillCycle::kDrill, "P1, P2").Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  // The run of holes closes before each change of origin.
  EXPECT_EQ(Keywords(), (std::vector<std::string>{"WSURF", "DEPTH", "ORIGIN", "DRILL", "ORIGIN", "DRILL"}));
  // The holes keep their own coordinates: P1 starts at 10 and not at 110, because the ORIGIN
  // record carries the shift.
  EXPECT_EQ(HolesXY(), (std::vector<std::array<double, 2>>{{10, 0}, {20, 0}, {0, 30}}));
}

TEST_F(DrillCycleTest, LatheDrillsOnceAtTheSpindleCentre) {
  StartDrill();
  mt.SetMachineType(MACHINE_LATHE);
  CNC_DrillCycle op = Op(CNC_DrillCycle::kDrill, "");
  // The same height is refused with 33656 on a mill.
  op.m_dWorkSurface = 25.0;  // no clear-plane test on a lathe
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(Records<CCL_Drill>().size(), 1u);
  const std::vector<C3dPoint> feeds = FeedMoves();
  // Without this check an empty list would pass the loop below unnoticed.
  ASSERT_FALSE(feeds.empty());
  for (const C3dPoint& p : feeds) EXPECT_EQ(p.y, 0.0) << p.x << " " << p.y;
}
