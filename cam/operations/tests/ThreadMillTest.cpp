/*
 * Runs thread milling operations against a small document of holes, a circle and a plain contour,
 * and reads the outcome from the motion records on the machine tool, the recorded messages and the
 * abort flag. The fixture builds the geometry; a test then starts a tool, makes an operation bound
 * to that same machine tool and executes or edits it. The abort flag and the messages outlive a
 * run, so the table of refusals clears both before each case. Further tests cover the stored
 * record, byte by byte, and the checks behind the dialog, which produce no motion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "CycleOpsTestSupport.h"
#include "model/ClMillCycle.h"
#include "model/ClMotion.h"
#include "paths/PathEngine.h"
#include "quadrel/C3dArc.h"
#include "operations/ThreadMill.h"

namespace {

// A document whose program list puts every operation third.
class ThirdPlaceDocument : public OpsTestDocument {
 public:
  // The index counts from zero, so third place is 2, the number expected at the end of the
  // subroutine name.
  int GetOperationIndex(const CNC_Data*) const override { return 2; }
};

class ThreadMillTest : public CycleOpsTest {
 protected:
  // H is added first because its depth is set through front(), and the edit test expects a new
  // operation to pick that same geometry. BORE shares group 1 with H, which the same-group tests
  // rely on; LINE is there to be refused as not being a circle.
  ThreadMillTest() {
    AddHoles(doc, "H", {C3dPoint(10, 10), C3dPoint(40, 10)}, 1);
    doc.geometries.front()->m_dDepth = 25.0;
    auto circle = std::make_unique<CGeometry>();
    circle->m_strName = "BORE";
    circle->m_nGroup = 1;
    circle->AddTail(new C3dArc(2, 10.0, C3dPoint(70, 30)));
    doc.geometries.push_back(std::move(circle));
    doc.AddContour("LINE", {C3dPoint(0, 0), C3dPoint(10, 0)});
  }

  // An internal M12 x 1.75 thread 10 deep with an 8 mm thread mill whose
  // flutes are 12 long.
  CNC_ThreadMill Op(const char* patterns = "H") {
    CNC_ThreadMill op(patterns, 2.0, 0.0, 10.0);
    op.m_dStartDia = 10.0;
    op.m_dThreadDia = 12.0;
    op.m_dPitch = 1.75;
    // The operation points at the fixture's machine tool, so its records land in mt.clList.
    op.SetMachineTool(&mt);
    return op;
  }
  // The distinct centres of the full helical turns, in order: one per
  // threaded point (the half-turn leads turn about other centres).
  std::vector<std::pair<double, double>> ArcCentres() const {
    std::vector<std::pair<double, double>> out;
    for (const CCL_Threadmill* helix : AllRecords<CCL_Threadmill>()) {
      // The sweep is signed, hence the absolute value; 359 rather than 360 leaves room for
      // rounding while still dropping the half turns.
      if (std::abs(helix->m_dSweep) < 359.0) continue;
      // Rounding to six decimals lets centres be compared with ==, both here and against the
      // literals in the tests.
      const std::pair<double, double> c{std::round(helix->m_ptCentre.x * 1e6) / 1e6,
                                        std::round(helix->m_ptCentre.y * 1e6) / 1e6};
      // Several turns at one point share a centre, so repeats are skipped and the order of first
      // appearance is kept.
      if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    }
    return out;
  }
  void StartThreadMill(int kind = TOOL_ThreadMill, double flute = 12.0) { StartMill(kind, 8.0, flute, 0.0); }
};

}  // namespace

TEST_F(ThreadMillTest, HelicesAtEveryPointWithArcsNotChords) {
  StartThreadMill();
  CNC_ThreadMill op = Op("H, BORE");
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  using Centres = std::vector<std::pair<double, double>>;
  EXPECT_EQ(ArcCentres(), (Centres{{10, 10}, {40, 10}, {70, 30}}));  // the circle gives its centre
  const auto arcs = AllRecords<CCL_Gocirc>();
  ASSERT_FALSE(arcs.empty());
  // Counts arcs whose end lies at another Z than their start; flat arcs alone would leave it at
  // zero.
  int helical = 0;
  for (const CCL_Gocirc* arc : arcs)
    helical += std::abs(arc->m_Arc.GetEndPoint().z - arc->m_Arc.GetStartPoint().z) > 1e-9;
  EXPECT_GT(helical, 0);
  EXPECT_TRUE(CheckClList(mt.clList).empty()) << ::testing::PrintToString(CheckClList(mt.clList));
}

TEST_F(ThreadMillTest, RefusalsEmitNoMoves) {
  struct Case {
    const char* what;
    int tool;
    double flute;
    const char* patterns;
    int zPasses, sameGroup;
    UINT message;
  };
  // Each row departs from a good setup in one respect. For the Z passes, 2 passes of a 4 long
  // flute reach 8, short of the 10 deep thread, while the 12 long flute of the other rows reaches
  // it in one pass.
  const Case cases[] = {
      {"end mill", TOOL_EndMill, 12.0, "H", 1, 0, 33611},
      {"no flutes", TOOL_ThreadMill, 0.0, "H", 1, 0, 33713},
      {"too few Z passes", TOOL_ThreadMill, 4.0, "H", 2, 0, 33714},
      {"two names in a group", TOOL_ThreadMill, 12.0, "H, BORE", 1, 1, 33546},
      {"missing", TOOL_ThreadMill, 12.0, "H, NONE", 1, 0, 33505},
      {"not a circle", TOOL_ThreadMill, 12.0, "LINE", 1, 0, 33782},
  };
  for (const Case& c : cases) {
    StartThreadMill(c.tool, c.flute);
    messages.Clear();
    // The preceding case leaves the flag set, so without this reset the check below would pass by
    // itself.
    g_AbortFlag = false;
    CNC_ThreadMill op = Op(c.patterns);
    op.m_nZPasses = c.zPasses;
    op.m_bSameGroup = c.sameGroup;
    op.Execute(&doc);
    EXPECT_TRUE(g_AbortFlag) << c.what;
    // Comparing the whole list proves that a refusal posts one message and that no later check
    // adds another.
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.message}) << c.what;
    EXPECT_TRUE(AllRecords<CCL_Goto>().empty()) << c.what;
    EXPECT_TRUE(AllRecords<CCL_Threadmill>().empty()) << c.what;
  }
  StartThreadMill(TOOL_EndMill);
  messages.Clear();
  Op().Execute(&doc);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_NE(messages.Calls()[0].text.Find("Single or multi point Threadmill"), -1);
}

TEST_F(ThreadMillTest, PassesBelowOneAreCorrectedAndTheGroupIsThreaded) {
  StartThreadMill(TOOL_SinglePointThreadMill);
  CNC_ThreadMill op = Op("BORE");
  // Zero and a negative count are both raised to 1, and the corrected values are written back to
  // the operation itself, not just used for the run.
  op.m_nCutPasses = 0;
  op.m_nZPasses = -2;
  op.m_bSameGroup = 1;
  // Cleared last before the run, so a set flag afterwards comes from the correction inside
  // Execute.
  doc.modified = false;
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(op.m_nCutPasses, 1);
  EXPECT_EQ(op.m_nZPasses, 1);
  EXPECT_TRUE(doc.modified);
  // Both holes of H and the circle's centre share group 1.
  EXPECT_EQ(ArcCentres().size(), 3u);
}

TEST_F(ThreadMillTest, SubroutineIsNamedAfterThePlaceInTheProgram) {
  ThirdPlaceDocument third;
  third.tool = &mt;
  // This document starts without the fixture's geometry and gets three holes of its own, so the
  // WORK count of 3 means one call per hole.
  AddHoles(third, "H", {C3dPoint(10, 10), C3dPoint(40, 10), C3dPoint(70, 10)});
  StartThreadMill();
  CNC_ThreadMill op = Op();
  op.m_bUseSubroutine = 1;
  // An ID of 7 differs from the program index of 2, which shows that the name is built from the
  // index.
  op.m_nSubroutineID = 7;
  const ThreadMillParameters p = op.MakeParameters(&third);
  EXPECT_STREQ(p.strSubroutine.GetString(), "ThreadMillSub_2");
  EXPECT_EQ(p.nFlags, THREADMILL_SUBROUTINE | THREADMILL_CLEAR_PLANE);
  EXPECT_EQ(p.nTaperSegments, 5);
  EXPECT_EQ(p.bSinglePoint, 0);
  op.Execute(&third);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  // The first hole's moves make the subroutine, called at every hole.
  EXPECT_EQ(Count("SUBROUTINE"), 1);
  EXPECT_EQ(Count("WORK"), 3) << ::testing::PrintToString(Keywords());
}

TEST_F(ThreadMillTest, NewOperationCoversTheDepthWithItsFlutes) {
  struct Case {
    int tool;
    double depth, flute;
    int zPasses;
  };
  // The expected count is one more than the whole flute lengths in the depth: 25 / 12 gives 2,
  // plus 1 is 3. An exact multiple gets the extra pass too, as 24 / 12 is 2 and 3 are expected.
  const Case cases[] = {
      {TOOL_ThreadMill, 25.0, 12.0, 3},
      {TOOL_ThreadMill, 24.0, 12.0, 3},
      {TOOL_EndMill, 25.0, 12.0, 1},  // not a thread mill: no flutes to count
  };
  for (const Case& c : cases) {
    StartThreadMill(c.tool, c.flute);
    doc.geometries.front()->m_dDepth = c.depth;
    // Empty patterns and a zero depth stand for a new operation; Edit then takes the name and
    // depth from the first hole geometry.
    CNC_ThreadMill op("", 0.0, 0.0, 0.0);
    op.SetMachineTool(&mt);
    int pick = 0, prompt = 0;
    op.Edit(&doc, pick, prompt, TRUE);
    EXPECT_STREQ(op.m_strPatterns.GetString(), "H");
    EXPECT_EQ(op.m_dDepth, c.depth);
    EXPECT_EQ(op.m_nZPasses, c.zPasses) << c.depth << " " << c.tool;
  }
  // A flute length times the Z passes short of the depth is refused.
  StartThreadMill(TOOL_ThreadMill, 12.0);
  CNC_ThreadMill deep = Op();
  deep.m_dDepth = 25.0;
  // Two passes of 12 reach 24, one short of 25. The single message also shows that the edits above
  // posted none.
  deep.m_nZPasses = 2;
  deep.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33714});
}

TEST_F(ThreadMillTest, RecordPacksTheStartAngleAndKnowsOlderVersions) {
  CNC_ThreadMill op = Op("H, BORE");
  // The angle is packed in whole tenths and cut off, not rounded: 45.67 becomes 456 and reads back
  // as 45.6.
  op.m_dStartAngle = 45.67;
  op.m_bInternal = 0;
  op.m_nTaperSegments = 9;
  op.m_bTapered = 1;
  op.m_dTaperAngle = 1.79;
  auto bytes = StoreRecord(op);
  EXPECT_EQ(op.m_nVersion, 17);
  // The sum is the version, a length byte with the 7 characters of the pattern text, 8 doubles, 10
  // integers, the packed word and the taper segments, 124 bytes in all. A new field changes it and
  // needs a new version.
  ASSERT_EQ(bytes.size(), 4u + 1u + 7u + 8u * 8u + 10u * 4u + 4u + 4u);
  const size_t packedAt = bytes.size() - 8;
  // The tenths fill the upper half of the packed word, low byte first: 456 is 0xC8 followed by
  // 0x01.
  EXPECT_EQ(bytes[packedAt + 2] | (bytes[packedAt + 3] << 8), 456);
  CNC_ThreadMill back;
  LoadRecord(back, bytes);
  EXPECT_DOUBLE_EQ(back.m_dStartAngle, 45.6);
  EXPECT_EQ(back.m_bInternal, 0);
  EXPECT_EQ(back.m_nTaperSegments, 9);
  EXPECT_EQ(back.m_nVersion, 17);
  EXPECT_DOUBLE_EQ(back.m_dTaperAngle, 1.79);
  EXPECT_STREQ(back.m_strPatterns.GetString(), "H, BORE");

  // A record of version 15 ends after the packed word: 4 taper segments.
  bytes[0] = 15;
  // Drops the stored 9 segments, so the 4 read below can only be the value for older records.
  bytes.resize(bytes.size() - 4);
  CNC_ThreadMill older;
  LoadRecord(older, bytes);
  EXPECT_EQ(older.m_nVersion, 15);
  EXPECT_EQ(older.m_nTaperSegments, 4);
  EXPECT_DOUBLE_EQ(older.m_dStartAngle, 45.6);
}

TEST_F(ThreadMillTest, DialogChecksAndLevels) {
  struct Case {
    double pitch, startDia, threadDia;
    int internal;
    UINT message;
  };
  // An internal thread needs a start diameter below the thread diameter and an external one needs
  // it above, so 12 against 12 is refused both ways, each with its own message. Message 0 means
  // the fields are accepted.
  const Case cases[] = {
      {1.75, 10.0, 12.0, 1, 0},      {0.0, 10.0, 12.0, 1, 33783}, {1.75, 0.0, 12.0, 1, 33781},
      {1.75, 12.0, 12.0, 1, 33779},  {1.75, 14.0, 12.0, 0, 0},    {1.75, 12.0, 12.0, 0, 33780},
  };
  for (const Case& c : cases) {
    CThreadMillFields f;
    f.pitch = c.pitch;
    f.startDia = c.startDia;
    f.threadDia = c.threadDia;
    f.internal = c.internal;
    EXPECT_EQ(CheckThreadMillFields(f), c.message) << c.pitch << " " << c.startDia << " " << c.threadDia;
  }
  CThreadMillFields f;
  // Two of the three names do not exist, giving one message for each, in list order; H between
  // them is found and stays silent.
  f.patterns = "NONE, H, X2";
  ReloadThreadMillLevels(&doc, f);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33498, 33498}));
  EXPECT_NE(messages.Calls()[1].text.Find("X2"), -1);
}
