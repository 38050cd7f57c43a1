// The screw-cutting cycle: the feed is the thread's lead per revolution in
// each pitch mode, the refusals in order, a stopped spindle stops the
// cycle before any thread pass, X taken as its absolute value, and the
// archive versions.
#include <cstring>

#include "LatheOpsTestSupport.h"
#include "core/StringTable.h"
#include "operations/LatheOperationSupport.h"
#include "ncops/NcOperation.h"
#include "operations/ScrewCycle.h"

namespace {

class ScrewCycleTest : public LatheOpsTest {
 protected:
  ScrewCycleTest() { RegisterLatheOperationMessages(); }

  CNC_ScrewCycle Op(double pitch = 1.5, int mode = SCREW_PITCH_PITCH, int starts = 1) {
    CNC_ScrewCycle op(1);
    op.m_ptThreadStart = C3dPoint(40, 10, 0);
    op.m_ptThreadEnd = C3dPoint(10, 10, 0);
    op.m_dThreadDepth = 0.9;
    op.m_dPitch = pitch;
    op.m_nPitchMode = mode;
    op.m_nStarts = starts;
    op.SetMachineTool(&mt);
    return op;
  }
};

TEST_F(ScrewCycleTest, FeedIsTheLeadPerRevolution) {
  struct Case {
    double pitch;
    int mode, starts;
    double lead;
  } cases[] = {
      {8.0, SCREW_PITCH_TPI, 2, 6.35},
      {1.5, SCREW_PITCH_PITCH, 3, 4.5},
      {1.5, SCREW_PITCH_LEAD, 3, 1.5},
      {1.5, 7, 3, 1.5},  // an unknown mode takes the value as the lead
  };
  for (const Case& c : cases) {
    StartLathe(TOOL_Threading);
    g_AbortFlag = false;
    CNC_ScrewCycle op = Op(c.pitch, c.mode, c.starts);
    op.Execute(&doc);
    EXPECT_FALSE(g_AbortFlag) << c.lead;
    EXPECT_NEAR(mt.dblFeed, c.lead * 1000.0, 1e-9) << c.lead;
    EXPECT_EQ(Count("SCRCUT"), c.starts) << c.lead;
    EXPECT_TRUE(CheckClList(mt.clList).empty());
  }
}

TEST_F(ScrewCycleTest, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    int tool;
    double toolWidth, machineCutDepth, width, pitch, endZ;
    UINT id;  // 0: accepted
  } cases[] = {
      {"turning tool", TOOL_Turning, 0, 1, 0, 1.5, 10, 33611},
      {"pitch 0", TOOL_Threading, 0, 1, 0, 0.0, 10, 33658},
      {"width with a tool of no width", TOOL_Grooving, 0, 1, 3, 1.5, 10, 33676},
      {"width with no cut depth", TOOL_Grooving, 2, 0, 3, 1.5, 10, 33677},
      {"equal Z", TOOL_Threading, 0, 1, 0, 1.5, 40, 33681},
      {"no width skips the tool checks", TOOL_Threading, 0, 0, 0, 1.5, 10, 0},
  };
  for (const Case& c : cases) {
    StartLathe(c.tool, 3.0, c.toolWidth);
    mt.dblCutDepth = c.machineCutDepth;
    messages.Clear();
    g_AbortFlag = false;
    CNC_ScrewCycle op = Op(c.pitch);
    op.m_dThreadWidth = c.width;
    op.m_ptThreadEnd.x = c.endZ;
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), c.id ? std::vector<UINT>{c.id} : std::vector<UINT>{}) << c.what;
    EXPECT_EQ(g_AbortFlag, c.id != 0) << c.what;
    EXPECT_EQ(Keywords().empty(), c.id != 0) << c.what;
  }
  StartLathe(TOOL_Turning);
  messages.Clear();
  Op().Execute(&doc);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_NE(std::string(messages.Calls()[0].text.GetString()).find("Thread cutting tool"), std::string::npos);
}

TEST_F(ScrewCycleTest, StoppedSpindleStopsTheCycle) {
  StartLathe(TOOL_Threading);
  mt.dblSavedSpindleSpeed = 0.0;
  mt.dblSpindleSpeed = 0.0;
  CNC_ScrewCycle op = Op();
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33657});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(Count("SCRCUT"), 0);
  EXPECT_EQ(AllRecords<CCL_Goto>().size(), 0u);
}

TEST_F(ScrewCycleTest, StartBelowTheAxisCutsTheSameThread) {
  StartLathe(TOOL_Threading);
  CNC_ScrewCycle op = Op();
  op.m_ptThreadStart.y = -10.0;
  op.m_ptThreadEnd.y = -10.0;
  op.Execute(&doc);
  const auto cycles = Records<CCL_Threadcycle>();
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_GT(cycles[0]->m_ptStart.y, 0.0);
  EXPECT_EQ(op.m_ptThreadStart.y, -10.0);
}

TEST_F(ScrewCycleTest, ArchiveVersions) {
  CNC_ScrewCycle op = Op(8.0, SCREW_PITCH_TPI, 2);
  op.m_dThreadWidth = 2.5;
  const std::vector<unsigned char> bytes = StoreRecord(op);
  EXPECT_EQ(bytes[0], 1);
  CNC_ScrewCycle back;
  LoadRecord(back, bytes);
  EXPECT_EQ(StoreRecord(back), bytes);
  EXPECT_DOUBLE_EQ(back.m_dThreadWidth, 2.5);

  // Version 0 has no width: its numbers end with the side.
  std::vector<unsigned char> old(bytes);
  old[0] = 0;
  old.erase(old.begin() + 4 + 3 * 8 + 3 * 4 + 8 + 2 * 4, old.begin() + 4 + 3 * 8 + 3 * 4 + 8 + 2 * 4 + 8);
  CNC_ScrewCycle fromOld;
  fromOld.m_dThreadWidth = 9.0;
  LoadRecord(fromOld, old);
  EXPECT_DOUBLE_EQ(fromOld.m_dThreadWidth, 0.0);
  EXPECT_EQ(fromOld.m_nStarts, 2);
  EXPECT_EQ(fromOld.m_ptThreadEnd, C3dPoint(10, 10, 0));
}

TEST_F(ScrewCycleTest, OlderProgramRecordKinds) {
  std::vector<WORD> words(32, 0);
  words[2] = 2;  // threads per inch
  words[5] = 1;
  const auto setFloat = [&](int byte, float value) { std::memcpy(&words[static_cast<size_t>(byte / 2)], &value, 4); };
  setFloat(16, 8.0f);
  setFloat(40, 2.0f);
  setFloat(44, 3.0f);
  for (int kind : {10, 11, 12}) {
    CNcLegacyRecord record;
    record.nKind = kind;
    record.pWords = words.data();
    record.nWords = static_cast<int>(words.size());
    CNC_ScrewCycle op(&doc, record, 1.0);
    EXPECT_EQ(op.m_nPitchMode, SCREW_PITCH_TPI);
    EXPECT_DOUBLE_EQ(op.m_dPitch, 8.0);
    EXPECT_DOUBLE_EQ(op.m_dRunoff, kind >= 11 ? 2.0 : 0.0) << kind;
    EXPECT_DOUBLE_EQ(op.m_dThreadWidth, kind == 12 ? 3.0 : 0.0) << kind;
  }
}

}  // namespace
