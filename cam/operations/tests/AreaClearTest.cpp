#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "OpsTestSupport.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/MergeSpans.h"
#include "core/TempFile.h"
#include "model/ClCycle.h"
#include "model/UnitFormat.h"
#include "operations/AreaClear.h"

namespace {

// Text "A" (1 + 1), empty text (1), nine doubles, the cut depth, nine
// integers, two doubles, the profile mode: then the flags word.
constexpr size_t kFlagsAt = 2 + 1 + 9 * 8 + 8 + 9 * 4 + 2 * 8 + 4;

class AreaClearTest : public OpsTest {
 protected:
  AreaClearTest() {
    doc.AddContour("BOX", {C3dPoint(0, 0), C3dPoint(60, 0), C3dPoint(60, 40), C3dPoint(0, 40), C3dPoint(0, 0)});
    doc.AddContour("B2", {C3dPoint(100, 0), C3dPoint(150, 0), C3dPoint(150, 40), C3dPoint(100, 40),
                          C3dPoint(100, 0)});
  }

  CNC_AreaClear Op(const char* contours, double depth = 10.0) {
    CNC_AreaClear op(contours, 2.0, 0.0, depth, 0.01);
    op.SetMachineTool(&mt);
    return op;
  }

  std::vector<double> Values(const char* keyword) const {
    std::vector<double> out;
    for (CCLdata* record : mt.clList) {
      if (std::string(record->GetKeyword()) != keyword) continue;
      if (const auto* v = dynamic_cast<const CCL_Depth*>(record)) out.push_back(v->m_dValue);
      if (const auto* v = dynamic_cast<const CCL_Zsurf*>(record)) out.push_back(v->m_dValue);
      if (const auto* v = dynamic_cast<const CCL_Cldist*>(record)) out.push_back(v->m_dValue);
    }
    return out;
  }

  // A drill as tool 2: diameter 8, no lead.
  void DefineDrill(int kind = TOOL_Drill) {
    CTool drill = MillTool(kind, 8.0, "drill");
    drill.m_dLead = 0.0;
    mt.DefineTool(2, drill, 0, 0, 0, 0, 0);
    DeleteClList(mt.clList);
  }

  CNC_AreaClear PreDrilling(const char* contours) {
    CNC_AreaClear op = Op(contours);
    op.m_bPreDrill = 1;
    op.m_PreDrillTool = CNC_SelectTool(2, 0, 0, 800.0, 100.0, 50.0, 0, 0, 0);
    return op;
  }
};

}  // namespace

TEST_F(AreaClearTest, LevelsFromTheStepDownInForce) {
  const struct {
    const char* what;
    double depth, finishZ, machineStep, opStep;
    int mode, ignoreFlute, levels;
    double step;
  } cases[] = {
      {"depth over step rounded up", 10, 0.5, 3, 0, 1, 0, 4, 2.375},
      {"no step anywhere", 10, 0.5, 0, 0, 1, 0, 1, 9.5},
      {"flute ignored", 10, 0.5, 3, 0, 1, 1, 1, 9.5},
      {"taper takes the operation's step", 10, 0.5, 3, 5, 2, 0, 2, 4.75},
      {"taper without its own step", 10, 0.5, 3, 0, 2, 0, 4, 2.375},
      {"flute ignored has no effect on a taper", 10, 0.5, 3, 0, 2, 1, 4, 2.375},
      {"exact division", 9, 0, 3, 0, 1, 0, 3, 3},
      {"allowance below the floor: no level", 0.5, 1, 3, 0, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    CNC_AreaClear op = Op("BOX", c.depth);
    op.m_dFinishZ = c.finishZ;
    op.m_dCutDepth = c.opStep;
    op.m_nProfileMode = c.mode;
    op.m_bIgnoreFlute = c.ignoreFlute;
    mt.dblCutDepth = c.machineStep;
    int n = -1;
    double step = -1;
    op.GetLevels(n, step);
    EXPECT_EQ(n, c.levels) << c.what;
    EXPECT_DOUBLE_EQ(step, c.step) << c.what;
  }
}

TEST_F(AreaClearTest, PocketInLevelsWithCldistUntilMovesAreMade) {
  StartMill(TOOL_EndMill, 10, 3);
  CNC_AreaClear op = Op("BOX");
  op.m_dFinishZ = 0.5;
  op.m_bMergeSpans = 0;
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(Count("ACLEAR"), 4);
  EXPECT_EQ(Values("DEPTH"), (std::vector<double>{2.375, 2.375, 2.375, 2.375}));
  EXPECT_EQ(Values("WSURF"), (std::vector<double>{0, -2.375, -4.75, -7.125}));
  EXPECT_EQ(Values("CLDIST"), std::vector<double>{2.0});
  EXPECT_GT(Count("GOTO"), 8);
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
  // The retract to the clear plane ends it; the merge flag is back.
  const CCL_Goto* last = nullptr;
  for (CCLdata* record : mt.clList) last = dynamic_cast<const CCL_Goto*>(record);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->m_bRapid);
  EXPECT_EQ(last->m_ptEnd.z, 20.0);
  EXPECT_EQ(g_bMergeSpans, 1);
}

TEST_F(AreaClearTest, MissingContourStopsTheRun) {
  // The list A, X, B with X missing: A is machined, then nothing more.
  StartMill(TOOL_EndMill, 10, 30);
  CNC_AreaClear alone = Op("BOX");
  alone.m_bRetract = 0;
  alone.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag);
  const auto expected = DescribeRecords(mt.clList);

  StartMill(TOOL_EndMill, 10, 30);
  CNC_AreaClear op = Op("BOX, X, B2");
  op.m_dCutDepth = 30.0;  // set for the operation and never set back
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33505});
  EXPECT_NE(messages.Calls()[0].text.Find("\"X\""), -1);
  EXPECT_TRUE(g_AbortFlag);  // later operations must not start from here
  auto records = DescribeRecords(mt.clList);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front(), "CUTDEPTH");
  records.erase(records.begin());
  EXPECT_EQ(records, expected);  // no retract, B not machined
}

TEST_F(AreaClearTest, FinishingPasses) {
  const struct {
    const char* what;
    double finishZ;
    int fullDepth, gorounds, clears;
  } cases[] = {
      {"per level only", 0.0, 0, 2, 2},
      {"floor allowance adds the full-depth pass", 0.5, 0, 2, 3},
      {"full depth instead of per level", 0.0, 1, 0, 3},
  };
  for (const auto& c : cases) {
    StartMill(TOOL_EndMill, 10, 5);
    messages.Clear();
    g_AbortFlag = false;
    CNC_AreaClear op = Op("BOX");
    op.m_dFinishXY = 0.5;
    op.m_dFinishZ = c.finishZ;
    op.m_bFinishPasses = 1;
    op.m_bFinishFullDepth = c.fullDepth;
    op.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << c.what << ::testing::PrintToString(messages.Ids());
    EXPECT_EQ(Count("GOROUND"), c.gorounds) << c.what;
    EXPECT_EQ(Count("ACLEAR"), c.clears) << c.what;
    if (c.clears == 3) {
      EXPECT_EQ(Values("DEPTH").back(), 10.0) << c.what;
    }
    EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{}) << c.what;
    EXPECT_EQ(op.m_dFinishXY, 0.5) << c.what;
    EXPECT_EQ(op.m_dFinishZ, c.finishZ) << c.what;
  }
}

TEST_F(AreaClearTest, RefusalsInOrder) {
  const struct {
    const char* what;
    int tool;
    double feed, feedPlane, taper;
    int mode, style, preDrill, finishOnly, preDrillTool, sameGroup;
    const char* islands;
    const char* contours;
    UINT id;
  } cases[] = {
      {"no feed", TOOL_EndMill, 0, 2, 0, 1, 3, 0, 0, 2, 0, "", "BOX", 33658},
      {"wrong cutter", TOOL_Drill, 200, 2, 0, 1, 3, 0, 0, 2, 0, "", "BOX", 33611},
      {"feed plane below 0", TOOL_EndMill, 200, -0.1, 0, 1, 3, 0, 0, 2, 0, "", "BOX", 33631},
      {"feed plane 0", TOOL_EndMill, 200, 0, 0, 1, 3, 0, 0, 2, 0, "", "BOX", 0},
      // Accepted: the cutter is then too big for so steep a wall.
      {"taper 89.999", TOOL_EndMill, 200, 2, 89.999, 2, 3, 0, 0, 2, 0, "", "BOX", 33512},
      {"taper 90", TOOL_EndMill, 200, 2, 90, 2, 3, 0, 0, 2, 0, "", "BOX", 33662},
      {"group with islands", TOOL_EndMill, 200, 2, 0, 1, 3, 0, 0, 2, 1, "B2", "BOX", 33528},
      {"group with two names", TOOL_EndMill, 200, 2, 0, 1, 3, 0, 0, 2, 1, "", "BOX, B2", 33529},
      {"pre-drill linear", TOOL_EndMill, 200, 2, 0, 1, 1, 1, 0, 2, 0, "", "BOX", 33601},
      {"pre-drill finish only", TOOL_EndMill, 200, 2, 0, 1, 3, 1, 1, 2, 0, "", "BOX", 33602},
      {"pre-drill tool undefined", TOOL_EndMill, 200, 2, 0, 1, 3, 1, 0, 7, 0, "", "BOX", 33630},
  };
  for (const auto& c : cases) {
    StartMill(c.tool, 10, 30, 2, c.feed);
    DefineDrill();
    messages.Clear();
    g_AbortFlag = false;
    CNC_AreaClear op = Op(c.contours);
    op.m_dFeedPlane = c.feedPlane;
    op.m_nProfileMode = c.mode;
    op.m_dTaperAngle = c.taper;
    op.m_nStyle = c.style;
    op.m_bPreDrill = c.preDrill;
    op.m_bFinishOnly = c.finishOnly;
    op.m_PreDrillTool.SetToolNumber(c.preDrillTool);
    op.m_bSameGroup = c.sameGroup;
    op.m_strIslands = c.islands;
    op.Execute(&doc);
    const auto ids = messages.Ids();
    if (c.id == 0) {
      EXPECT_TRUE(ids.empty()) << c.what << ::testing::PrintToString(ids);
      EXPECT_FALSE(g_AbortFlag) << c.what;
      continue;
    }
    ASSERT_EQ(ids.size(), 1u) << c.what << ::testing::PrintToString(ids);
    EXPECT_EQ(ids[0], c.id) << c.what;
    EXPECT_TRUE(g_AbortFlag) << c.what;
    if (c.id != 33512) {
      EXPECT_EQ(Count("GOTO"), 0) << c.what;
    }
    if (c.id == 33630) {
      EXPECT_NE(messages.Calls()[0].text.Find("no. 7 "), -1) << c.what;
    }
  }
}

TEST_F(AreaClearTest, PreDrillingDrillsFromTheWorkSurfaceAndChangesBack) {
  StartMill(TOOL_EndMill, 10, 30);
  DefineDrill();
  CNC_AreaClear op = PreDrilling("BOX");
  op.m_dWorkSurface = 5.0;
  op.m_dDepth = 8.0;
  op.m_dFinishZ = 1.0;
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  std::vector<const CCL_Drill*> cycles;
  for (CCLdata* record : mt.clList)
    if (const auto* drill = dynamic_cast<const CCL_Drill*>(record)) cycles.push_back(drill);
  ASSERT_EQ(cycles.size(), 1u);
  // The hole bottom is a Z: the work surface less the depth to cut.
  EXPECT_DOUBLE_EQ(cycles[0]->m_dDepth, 5.0 - 7.0);
  EXPECT_DOUBLE_EQ(cycles[0]->m_dRPlane, 7.0);
  // Drill in, drill, cutter back in: two tool changes, the drilling
  // between them and the clearance after.
  const auto keywords = Keywords();
  const auto at = [&](const char* k, size_t from = 0) {
    return std::find(keywords.begin() + static_cast<long>(from), keywords.end(), k) - keywords.begin();
  };
  const auto firstChange = static_cast<size_t>(at("SELCTL"));
  const auto secondChange = static_cast<size_t>(at("SELCTL", firstChange + 1));
  ASSERT_LT(secondChange, keywords.size());
  EXPECT_LT(firstChange, static_cast<size_t>(at("DRILL")));
  EXPECT_LT(static_cast<size_t>(at("DRILL")), secondChange);
  EXPECT_LT(secondChange, static_cast<size_t>(at("ACLEAR")));
  EXPECT_EQ(mt.nLastTool, 1);
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
}

TEST_F(AreaClearTest, PreDrillingWithoutADrillStopsAfterTheToolChange) {
  StartMill(TOOL_EndMill, 10, 30);
  DefineDrill(TOOL_EndMill);
  CNC_AreaClear op = PreDrilling("BOX");
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33611});
  EXPECT_NE(messages.Calls()[0].text.Find("Twist Drill / Center Drill"), -1);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(Count("SELCTL"), 1);
  EXPECT_EQ(Count("ACLEAR"), 0);
}

TEST_F(AreaClearTest, TwoRunsGiveTheSameClData) {
  std::vector<std::string> runs[2];
  CNC_AreaClear op = PreDrilling("BOX");
  op.m_dFinishXY = 0.5;
  op.m_nProfileMode = 2;
  op.m_dTaperAngle = 5.0;
  op.m_dCutDepth = 5.0;
  op.m_bFinishPasses = 1;
  op.m_b3AxisFinish = 1;
  for (auto& run : runs) {
    StartMill(TOOL_EndMill, 10, 30);
    DefineDrill();
    g_AbortFlag = false;
    op.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
    run = DescribeRecords(mt.clList);
    EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(op.m_dFinishXY, 0.5);
}

TEST_F(AreaClearTest, FlagsWordAndRoundTrip) {
  CNC_AreaClear op = Op("A");
  // Defaults: bits 8-10 stored inverted, so a default word is 0 but for
  // the traverse flag of the settings.
  op.m_bTraverseAtFeedPlane = 0;
  EXPECT_EQ(op.MakeFlagWord(), 0u);
  op.m_bAvoidRetracts = op.m_bMergeSpans = op.m_nCutDirection = 0;
  op.m_bPreDrill = op.m_bGoroundOnly = op.m_bUseFromPoint = 1;
  EXPECT_EQ(op.MakeFlagWord(), (1u << 2) | (1u << 7) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11));

  op.m_ptFrom = C3dPoint(-3, 4, 0);
  op.m_dCutDepth = 2.5;
  op.m_strIslands = "";
  op.m_PreDrillTool.SetToolNumber(5);
  const auto bytes = StoreRecord(op);
  uint32_t word = 0;
  ASSERT_GT(bytes.size(), kFlagsAt + 4);
  std::memcpy(&word, &bytes[kFlagsAt], 4);
  EXPECT_EQ(word, op.MakeFlagWord());
  CNC_AreaClear back;
  LoadRecord(back, bytes);
  EXPECT_EQ(StoreRecord(back), bytes);
  EXPECT_EQ(back.m_ptFrom.x, -3.0);
  EXPECT_EQ(back.m_PreDrillTool.GetToolNumber(), 5);
  EXPECT_EQ(back.m_nCutDirection, 0);

  // A zero word reads back with the three inverted options on.
  auto zero = bytes;
  std::memset(&zero[kFlagsAt], 0, 4);
  zero.resize(zero.size() - 3 * 8);  // no From point follows
  CNC_AreaClear fresh;
  LoadRecord(fresh, zero);
  EXPECT_EQ(fresh.m_bAvoidRetracts, 1);
  EXPECT_EQ(fresh.m_bMergeSpans, 1);
  EXPECT_EQ(fresh.m_nCutDirection, 1);
  EXPECT_EQ(fresh.m_bPreDrill + fresh.m_bUseFromPoint + fresh.m_bGoroundOnly + fresh.m_bTraverseAtFeedPlane, 0);

  // A short record changes nothing.
  CNC_AreaClear untouched = Op("KEEP");
  EXPECT_ANY_THROW(LoadRecord(untouched, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 60)));
  EXPECT_EQ(untouched.m_strContour, "KEEP");
}

TEST_F(AreaClearTest, OlderVersionsReadTheirOwnRecords) {
  // The older record: two texts, nine doubles, [cut depth], nine integers,
  // two doubles, the mode, the flags, [the pre-drill block].
  auto build = [](bool cutDepth, uint32_t flags, bool preDrill) {
    CMemFile file;
    {
      CArchive ar(&file, CArchive::store);
      ar << CString("OLD") << CString("ISL");
      for (int i = 0; i < 9; ++i) ar << double(i + 1);
      if (cutDepth) ar << 4.5;
      for (int i = 0; i < 9; ++i) ar << int32_t(i == 6 ? 55 : 1);
      ar << 3.0 << 0.02 << int32_t(1) << flags;
      if (preDrill) ar << int32_t(1) << int32_t(2) << 1.5 << int32_t(3);
      ar << int32_t(0x5A5A5A5A);  // what follows the record
    }
    const auto size = static_cast<size_t>(file.GetLength());
    std::vector<unsigned char> bytes(size);
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(size));
    return bytes;
  };
  const struct {
    int version;
    uint32_t flags;
    double cutDepth;
  } cases[] = {{4, 0x7 | 0xFF8, 0.0}, {5, 0x3, 4.5}, {6, 0x0, 4.5}};
  for (const auto& c : cases) {
    doc.fileVersion = c.version;
    const bool preDrill = (c.flags & 4) != 0;
    const auto bytes = build(c.version >= 5, c.flags, preDrill);
    CNC_AreaClear op;
    op.m_PreDrillTool.SetToolNumber(9);
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    op.Serialize(ar);
    int32_t tail = 0;
    ar >> tail;
    EXPECT_EQ(tail, 0x5A5A5A5A) << c.version;  // the whole record was read
    EXPECT_EQ(op.m_strIslands, "ISL") << c.version;
    EXPECT_EQ(op.m_dClearAngle, 9.0) << c.version;
    EXPECT_EQ(op.m_dCutDepth, c.cutDepth) << c.version;
    EXPECT_EQ(op.m_nSwathe, 55) << c.version;
    EXPECT_EQ(op.m_b3AxisFinish, static_cast<int>(c.flags & 1)) << c.version;
    EXPECT_EQ(op.m_bPreDrill, preDrill ? 1 : 0) << c.version;
    EXPECT_EQ(op.m_nPecks, preDrill ? 3 : 1) << c.version;
    EXPECT_EQ(op.m_bAvoidRetracts + op.m_bMergeSpans + op.m_nCutDirection, 3) << c.version;
    EXPECT_EQ(op.m_bFinishPasses + op.m_bUseFromPoint + op.m_bGoroundOnly + op.m_bTraverseAtFeedPlane, 0)
        << c.version;
    EXPECT_EQ(op.m_PreDrillTool.GetToolNumber(), 0) << c.version;
  }
}

TEST_F(AreaClearTest, VersionFourRecordLayouts) {
  std::vector<WORD> words(60, 0);
  auto setFloat = [&](int i, float v) { std::memcpy(&words[static_cast<size_t>(2 * i)], &v, 4); };
  std::string names(200, ' ');
  CNcLegacyRecord record;
  record.pWords = words.data();
  record.nWords = static_cast<int>(words.size());
  record.pText = names.c_str();

  words[0] = 302;
  words[1] = (1 << 2) | (1 << 5) | (1 << 7) | (1 << 10);
  setFloat(1, 10.0f);
  setFloat(4, 0.5f);
  setFloat(7, 45.0f);
  setFloat(8, 0.6f);
  words[18] = 0xFFFF;
  words[19] = 0xFFFF;
  names.replace(72, 4, "POCK");
  names.replace(80 + 64, 3, "I8");
  names.replace(80 + 72, 3, "I9");
  record.pText = names.c_str();
  CNC_AreaClear a(&doc, record, 25.4);
  EXPECT_EQ(a.m_nStyle, 1);
  EXPECT_EQ(a.m_bRetract, 1);
  EXPECT_EQ(a.m_nRampMode, 3);
  EXPECT_EQ(a.m_bRollCorners, 0);
  EXPECT_EQ(a.m_dRampAngle, 10.0);
  EXPECT_NEAR(a.m_dDepth, 0.5 * 25.4, 1e-6);
  EXPECT_EQ(a.m_dClearAngle, 45.0);
  EXPECT_EQ(a.m_nSwathe, 60);
  EXPECT_EQ(a.m_strContour, "POCK");
  EXPECT_EQ(a.m_strIslands, "I8, I9");

  std::fill(words.begin(), words.end(), 0);
  names.assign(200, ' ');
  words[2] = 1;  // one-way
  words[5] = 1;
  setFloat(6, 0.5f);
  setFloat(8, 2.0f);
  setFloat(9, 7.0f);
  words[11] = 0xFFFF;
  names.replace(80, 3, "OUT");
  names.replace(88, 3, "IS0");
  record.pText = names.c_str();
  CNC_AreaClear b(&doc, record, 25.4);
  EXPECT_EQ(b.m_nStyle, 1);
  EXPECT_EQ(b.m_bRetract, 1);
  EXPECT_NEAR(b.m_dFinishXY, 0.5 * 25.4, 1e-6);
  EXPECT_NEAR(b.m_dClearAngle, 2.0 * 25.4, 1e-6);
  EXPECT_EQ(b.m_nSwathe, 70);
  EXPECT_EQ(b.m_strContour, "OUT");
  EXPECT_EQ(b.m_strIslands, "IS0");
}

TEST_F(AreaClearTest, TextsAndListing) {
  CNC_AreaClear op = Op("BOX, B2");
  CString text;
  op.GetOpName(text);
  EXPECT_EQ(text, "Area Clear");
  op.GetOpParameters(text);
  EXPECT_EQ(text, "BOX, B2 , RETRACT");
  op.m_bRetract = 0;
  op.GetOpParameters(text);
  EXPECT_EQ(text, "BOX, B2  ");

  // Pre-drilling lists the drill's tool change and the drilling first.
  op.m_bRetract = 1;
  op.m_bPreDrill = 1;
  op.m_PreDrillTool = CNC_SelectTool(2, 0, 0, 800.0, 100.0, 50.0, 0, 0, 0);
  CTempFile temp;
  {
    CStdioFile file(temp.GetPath().GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    op.WriteListing(file, 2, FALSE);
  }
  CStdioFile file(temp.GetPath().GetString(), CFile::modeRead | CFile::typeText);
  std::vector<std::string> lines;
  for (CString line; file.ReadString(line);) lines.push_back(line.str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("  ", 0), 0u);
  EXPECT_NE(lines[0].find("No 2"), std::string::npos);
  EXPECT_EQ(lines[1], "  Wiercenie - Pre-drill BOX, B2");
  EXPECT_EQ(lines[2], "  Area Clear - BOX, B2 , RETRACT");
}

namespace {

class SheetHost : public CNcEditHost {
 public:
  int result = NC_DIALOG_OK;
  std::function<void(CAreaClearSheetFields&)> user;
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    if (auto* sheet = dynamic_cast<CAreaClearSheetFields*>(&fields); sheet && user) user(*sheet);
    return result;
  }
};

}  // namespace

TEST_F(AreaClearTest, EditTakesPicksAndAsksForMore) {
  SheetHost host;
  CScopedNcEditHost scope(host);
  CNC_AreaClear op("", 0, 0, 0, 0.01);
  op.m_nPreDrillOptions = 0x11;
  host.result = NC_DIALOG_PICK;
  host.user = [](CAreaClearSheetFields& f) {
    EXPECT_EQ(f.contour, "BOX");
    EXPECT_FALSE(f.preDrillPage);
    EXPECT_EQ(f.drillAtClearPlane, 0);
    f.dwellBeforeRetract = 1;
    f.islandsPick = 0x30020;
  };
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, TRUE), NC_DIALOG_PICK);
  EXPECT_EQ(pick, 0x30020);
  EXPECT_EQ(prompt, 33874);
  EXPECT_EQ(doc.pickFilter, 16);
  EXPECT_EQ(op.m_dFeedPlane, 2.0);
  EXPECT_EQ(op.m_nPreDrillOptions, 0x15);

  // The islands come back replacing the old ones; cancel keeps them.
  op.m_strIslands = "OLD";
  doc.pickWord = 3u << 16;
  doc.pickedText = "B2";
  host.result = NC_DIALOG_CANCEL;
  host.user = [](CAreaClearSheetFields& f) { f.depth = 99; };
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_CANCEL);
  EXPECT_EQ(op.m_strIslands, "B2");
  EXPECT_EQ(op.m_dDepth, 5.0);
  SetExpressionDocument(nullptr);
}

TEST_F(AreaClearTest, StylesIslandsAndGroups) {
  doc.AddContour("ISL", {C3dPoint(25, 15), C3dPoint(35, 15), C3dPoint(35, 25), C3dPoint(25, 25), C3dPoint(25, 15)});
  const struct {
    const char* what;
    int style, goroundOnly;
    const char* islands;
    std::vector<UINT> ids;
  } cases[] = {
      {"one-way", 1, 0, "", {}},
      {"two-way", 2, 0, "", {}},
      {"offset pass only", 2, 1, "", {}},
      {"contour-parallel round an island", 3, 0, "ISL", {}},
      {"missing island: said, and cleared without it", 3, 0, "NOPE", {33505}},
  };
  for (const auto& c : cases) {
    StartMill(TOOL_EndMill, 10, 30);
    messages.Clear();
    g_AbortFlag = false;
    CNC_AreaClear op = Op("BOX");
    op.m_nStyle = c.style;
    op.m_bGoroundOnly = c.goroundOnly;
    op.m_strIslands = c.islands;
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), c.ids) << c.what;
    EXPECT_FALSE(g_AbortFlag) << c.what;
    EXPECT_EQ(Count("ACLEAR"), 1) << c.what;
    EXPECT_GT(Count("GOTO"), 4) << c.what;
    EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{}) << c.what;
    // No feed move crosses the island.
    if (std::string(c.islands) == "ISL") {
      for (CCLdata* record : mt.clList) {
        const auto* go = dynamic_cast<const CCL_Goto*>(record);
        if (!go || go->m_ptEnd.z >= 0) continue;
        EXPECT_FALSE(go->m_ptEnd.x > 25 && go->m_ptEnd.x < 35 && go->m_ptEnd.y > 15 && go->m_ptEnd.y < 25)
            << go->m_ptEnd.x << " " << go->m_ptEnd.y;
      }
    }
  }

  // The same group: every contour of the named one's group, in list order.
  doc.geometries[0]->m_nGroup = 3;
  doc.geometries[1]->m_nGroup = 3;
  StartMill(TOOL_EndMill, 10, 30);
  messages.Clear();
  CNC_AreaClear group = Op("B2");
  group.m_bSameGroup = 1;
  group.Execute(&doc);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_EQ(Count("ACLEAR"), 2);
}

TEST_F(AreaClearTest, PreDrillCyclesByNumber) {
  // The numbers pair with the routines as stored documents expect: 1 the
  // full retract, 2 the chip-breaking pecks, others drill nothing.
  const struct {
    int cycle, cycles, pecking;
  } cases[] = {{0, 1, 0}, {1, 1, CLDRILL_DEEP}, {2, 1, CLDRILL_CHIP_BREAK}, {3, 0, 0}};
  for (const auto& c : cases) {
    StartMill(TOOL_EndMill, 10, 30);
    DefineDrill();
    messages.Clear();
    g_AbortFlag = false;
    CNC_AreaClear op = PreDrilling("BOX");
    op.m_nPreDrillCycle = c.cycle;
    op.m_nPecks = 2;
    op.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << c.cycle << ::testing::PrintToString(messages.Ids());
    std::vector<int> pecking;
    for (CCLdata* record : mt.clList)
      if (const auto* drill = dynamic_cast<const CCL_Drill*>(record))
        pecking.push_back(drill->m_nOptions & (CLDRILL_DEEP | CLDRILL_CHIP_BREAK));
    EXPECT_EQ(pecking, std::vector<int>(static_cast<size_t>(c.cycles), c.pecking)) << c.cycle;
  }
}
