#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>

#include "OpsTestSupport.h"
#include "SheetHostSupport.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/MergeSpans.h"
#include "model/ClMillCycle.h"
#include "model/UnitFormat.h"
#include "operations/Goround.h"

namespace {

class GoroundTest : public OpsTest {
 protected:
  CNC_Goround Profile(const char* contour, double depth = 10.0) {
    CNC_Goround op(contour, 2.0, 0.0, depth, 0.01, &mt);
    op.m_nLeadInType = op.m_nLeadOutType = 0;
    // As the edit road leaves it: the end span is the contour's last.
    if (const CGeometry* g = doc.FindGeometry(GetNameAt(op.m_strContour, 0).GetString(), CGeometry::kContour))
      op.m_nEndSpan = g->GetCount();
    op.SetMachineTool(&mt);
    return op;
  }
};

}  // namespace

TEST(GoroundLevels, DepthOverStepRoundedUp) {
  const struct {
    double depth, step;
    int levels;
  } cases[] = {{10, 3, 4}, {10, 2.5, 4}, {10, 0, 1}, {9.5, 3, 4}, {1, 4, 1}, {6, 4, 2}, {8, 4, 2}};
  for (const auto& c : cases) EXPECT_EQ(CountDepthLevels(c.depth, c.step), c.levels) << c.depth << " / " << c.step;
}

TEST(GoroundPercent, ZeroLengthSpanKeepsTheStoredPercent) {
  EXPECT_EQ(SpanPercent(0.5, 0.0, 10.0, 7), 50);
  EXPECT_EQ(SpanPercent(0.25, 2.5, 10.0, 7), 50);
  EXPECT_EQ(SpanPercent(0.5, 1.0, 0.0, 7), 7);  // no division by a zero length
}

TEST_F(GoroundTest, OptionWordBitsAndBlocks) {
  CNC_Goround op = Profile("A");
  // Defaults: traverse at the clear plane (bit 2 set, inverted), merge on
  // (bit 10 clear, inverted), the partial block always (bit 4).
  EXPECT_EQ(op.MakeOptionWord(), (1u << 2) | (1u << 4));
  op.m_bTraverseAtFeedPlane = 1;
  op.m_bMergeSpans = 0;
  op.m_bLeadToPoint = 1;
  op.m_bAlternateDirection = 1;
  EXPECT_EQ(op.MakeOptionWord(), (1u << 4) | (1u << 10) | (1u << 14) | (1u << 15));
  op.m_nLeadInType = 4;
  EXPECT_EQ(op.MakeOptionWord() & ((1u << 11) | (1u << 12)), 1u << 11);
  op.m_nLeadInType = 3;
  op.m_nLeadOutType = 4;
  EXPECT_EQ(op.MakeOptionWord() & ((1u << 11) | (1u << 12)), 1u << 12);
}

TEST_F(GoroundTest, ArchiveRoundTripAndGoldenLayout) {
  CNC_Goround op = Profile("KONTUR");
  op.m_strProfile = "";
  op.m_nLeadInType = 4;
  op.m_dLeadInWidth = 3.0;
  op.m_dLeadInRadius = 1.5;
  op.m_bUseFromPoint = 1;
  op.m_ptFrom = C3dPoint(-20, 5, 0);
  const auto bytes = StoreRecord(op);
  // Text "KONTUR" (1 + 6), empty text (1), 6 doubles, cut depth, mode, word.
  const size_t wordAt = 7 + 1 + 6 * 8 + 8 + 4;
  ASSERT_GT(bytes.size(), wordAt + 4);
  EXPECT_EQ(bytes[0], 6);
  EXPECT_EQ(std::memcmp(&bytes[1], "KONTUR", 6), 0);
  uint32_t word = 0;
  std::memcpy(&word, &bytes[wordAt], 4);
  EXPECT_EQ(word, (1u << 2) | (1u << 4) | (1u << 9) | (1u << 11));
  // After the word: 4 doubles, 14 ints, 4 partial doubles, 2 lead-in
  // doubles, the point.
  EXPECT_EQ(bytes.size(), wordAt + 4 + 4 * 8 + 14 * 4 + 4 * 8 + 2 * 8 + 3 * 8);

  CNC_Goround back;
  LoadRecord(back, bytes);
  EXPECT_EQ(StoreRecord(back), bytes);
  EXPECT_EQ(back.m_dLeadInRadius, 1.5);
  EXPECT_EQ(back.m_ptFrom.x, -20.0);
  EXPECT_EQ(back.m_bTraverseAtFeedPlane, 0);
  EXPECT_EQ(back.m_bMergeSpans, 1);

  // A short record changes nothing.
  CNC_Goround untouched = Profile("X");
  EXPECT_ANY_THROW(LoadRecord(untouched, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 40)));
  EXPECT_EQ(untouched.m_strContour, "X");
}

TEST_F(GoroundTest, RecordWithoutPartialBlockTakesThePercents) {
  CNC_Goround op = Profile("A");
  op.m_nStartPercent = 50;
  op.m_nEndPercent = 75;
  op.m_nLeadOutType = 2;  // no width block
  auto bytes = StoreRecord(op);
  const size_t wordAt = 2 + 1 + 6 * 8 + 8 + 4;
  uint32_t word = 0;
  std::memcpy(&word, &bytes[wordAt], 4);
  word &= ~(1u << 4);
  std::memcpy(&bytes[wordAt], &word, 4);
  const size_t partialAt = wordAt + 4 + 4 * 8 + 14 * 4;
  bytes.erase(bytes.begin() + static_cast<long>(partialAt), bytes.begin() + static_cast<long>(partialAt + 32));
  CNC_Goround back;
  LoadRecord(back, bytes);
  EXPECT_DOUBLE_EQ(back.m_dStartPos, 0.5);
  EXPECT_DOUBLE_EQ(back.m_dEndPos, 0.75);
  EXPECT_EQ(back.m_dStartDist, 0.0);
  EXPECT_EQ(back.m_dLeadOutWidth, 0.0);
  // A version-4 document has no cut depth.
  doc.fileVersion = 4;
  op.m_dCutDepth = 3.0;
  CNC_Goround old;
  LoadRecord(old, StoreRecord(op), &doc);
  EXPECT_EQ(old.m_dCutDepth, 0.0);
}

TEST_F(GoroundTest, TextsAndConstructorDefaults) {
  CNC_Goround op("A, B", 2.0, 0.0, 5.0, 0.01, &mt);
  EXPECT_EQ(op.m_nSide, -1);
  EXPECT_EQ(op.m_nDirection, 0);
  EXPECT_EQ(op.m_nLeadInType, 2);  // the "Approach" default
  CString text;
  op.GetOpParameters(text);
  EXPECT_EQ(text, "Do przodu, Lewy, A, B , RETRACT");
  op.m_bRetract = 0;
  op.m_nSide = 1;
  op.m_nDirection = 1;
  op.GetOpParameters(text);
  EXPECT_EQ(text, "Do tyłu, Prawy, A, B  ");
  op.GetOpName(text);
  EXPECT_EQ(text, "Goround");
}

TEST_F(GoroundTest, StandardRefusalsInOrder) {
  doc.AddContour("A", {C3dPoint(0, 0), C3dPoint(50, 0)});
  const struct {
    const char* what;
    int tool;
    double diameter, feed, feedPlane, surface;
    int mode;
    double taper;
    UINT id;
  } cases[] = {
      {"drill", TOOL_Drill, 10, 200, 2, 0, 1, 0, 33611},
      {"no diameter", TOOL_EndMill, 0, 200, 2, 0, 1, 0, 33613},
      {"feed plane below 0", TOOL_EndMill, 10, 200, -0.1, 0, 1, 0, 33631},
      {"surface above clear plane", TOOL_EndMill, 10, 200, 2, 20, 1, 0, 33656},
      {"no feed", TOOL_EndMill, 10, 0, 2, 0, 1, 0, 33658},
      {"taper 0", TOOL_EndMill, 10, 200, 2, 0, 2, 0, 33662},
      {"taper 89.999", TOOL_EndMill, 10, 200, 2, 0, 2, 89.999, 33662},
      {"feed plane 0 accepted", TOOL_EndMill, 10, 200, 0, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    StartMill(c.tool, c.diameter, 30, 2, c.feed);
    messages.Clear();
    g_AbortFlag = false;
    CNC_Goround op = Profile("A");
    op.m_dFeedPlane = c.feedPlane;
    op.m_dWorkSurface = c.surface;
    op.m_nProfileMode = c.mode;
    op.m_dTaperAngle = c.taper;
    op.Execute(&doc);
    const auto ids = messages.Ids();
    if (c.id == 0) {
      EXPECT_TRUE(ids.empty()) << c.what;
      EXPECT_FALSE(g_AbortFlag) << c.what;
    } else {
      ASSERT_EQ(ids.size(), 1u) << c.what;
      EXPECT_EQ(ids[0], c.id) << c.what;
      EXPECT_TRUE(g_AbortFlag) << c.what;
      EXPECT_EQ(Count("GOTO"), 0) << c.what;
    }
  }
}

TEST_F(GoroundTest, ClOrderOfAnOpenContourOverTwoLevels) {
  doc.AddContour("OPEN", {C3dPoint(0, 0), C3dPoint(50, 0), C3dPoint(50, 30)});
  StartMill(TOOL_EndMill, 10, 30);
  CNC_Goround op = Profile("OPEN", 10.0);
  op.m_dCutDepth = 5.0;  // two levels of 5
  op.m_bPartSurface = 1;
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  std::vector<std::string> heads;
  for (const std::string& k : Keywords())
    if (k != "GOTO" && k != "GOCIRC" && k != "CUTCOM") heads.push_back(k);
  EXPECT_EQ(heads, (std::vector<std::string>{"CUTDEPTH", "PSPROG", "ARCTOL", "FINCUT", "GOROUND", "CLDIST", "WSURF",
                                             "DEPTH", "ARCTOL", "FINCUT", "GOROUND", "WSURF", "DEPTH", "PSPROG",
                                             "CUTDEPTH"}));
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
  EXPECT_EQ(g_bMergeSpans, 1);
}

TEST_F(GoroundTest, ClosedContourStaysDownBetweenLevels) {
  doc.AddContour("BOX", {C3dPoint(0, 0), C3dPoint(40, 0), C3dPoint(40, 30), C3dPoint(0, 30), C3dPoint(0, 0)});
  StartMill(TOOL_EndMill, 10, 4);  // 10 deep in levels of 4: three levels
  CNC_Goround open = Profile("BOX", 10.0);
  open.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(Count("GOROUND"), 3);
  EXPECT_EQ(Count("CLDIST"), 1);
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
}

TEST_F(GoroundTest, ContourFailuresRestoreTheMergeFlag) {
  doc.AddContour("A", {C3dPoint(0, 0), C3dPoint(50, 0)});
  StartMill();
  CNC_Goround op = Profile("A, MISSING, A");
  op.m_bMergeSpans = 0;
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33505});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(Count("GOROUND"), 1);  // the first contour, not the third
  EXPECT_EQ(g_bMergeSpans, 1);

  messages.Clear();
  g_AbortFlag = false;
  CNC_Goround group = Profile("A, A");
  group.m_bSameGroup = 1;
  group.m_bMergeSpans = 0;
  group.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33529});
  EXPECT_EQ(g_bMergeSpans, 1);
}

TEST_F(GoroundTest, OpenContourMovesReadAsAMachinistExpects) {
  doc.AddContour("OPEN", {C3dPoint(0, 0), C3dPoint(50, 0)});
  StartMill(TOOL_EndMill, 10, 30);
  CNC_Goround op = Profile("OPEN", 5.0);
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag);
  std::vector<std::string> moves;
  for (const std::string& line : DescribeRecords(mt.clList))
    if (line.rfind("GOTO", 0) == 0) moves.push_back(line);
  // Left of travel along +X: the tool centre 5 above the line, down at the
  // feed-change level, along at depth, then up to the clear plane.
  ASSERT_GE(moves.size(), 3u);
  EXPECT_EQ(moves.back(), "GOTO rapid 50 5 20");
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
}

TEST_F(GoroundTest, PercentsFollowThePositionsWhenStored) {
  // Spans of 10 and of no length.
  doc.AddContour("A", {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(10, 0)});
  CNC_Goround op = Profile("A");
  op.m_nStartSpan = 1;
  op.m_dStartPos = 0.25;
  op.m_dStartDist = 2.5;
  op.m_nEndSpan = 2;
  op.m_nEndPercent = 80;
  StoreRecord(op, &doc);
  EXPECT_EQ(op.m_nStartPercent, 50);
  EXPECT_EQ(op.m_nEndPercent, 80);  // the zero-length span keeps it
  // Two names: nothing is refreshed.
  CNC_Goround two = Profile("A, A");
  two.m_dStartPos = 0.5;
  StoreRecord(two, &doc);
  EXPECT_EQ(two.m_nStartPercent, 0);
}

TEST_F(GoroundTest, EditTakesTheDefaultContourAndAsksForPicks) {
  doc.AddContour("FIRST", {C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(10, 10)}, 1.0, 6.0);
  RecordingSheetHost<CGoroundSheetFields> host;
  CScopedNcEditHost scope(host);
  CNC_Goround op("", 0, 0, 0, 0.01, &mt);
  op.m_dLeadInDist = 0.0;  // clears its lead type
  host.result = NC_DIALOG_PICK;
  host.user = [](CGoroundSheetFields& f) {
    EXPECT_EQ(f.contour, "FIRST");
    EXPECT_EQ(f.endSpan, 2);
    EXPECT_EQ(f.leadInType, 0);
    EXPECT_EQ(f.traverseAtClearPlane, 1);
    f.contourPick = 0x10020;
  };
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, TRUE), NC_DIALOG_PICK);
  EXPECT_EQ(host.shown, 235u);
  EXPECT_EQ(pick, 0x10020);
  EXPECT_EQ(prompt, 33875);
  EXPECT_EQ(doc.pickFilter, 16);
  EXPECT_EQ(op.m_dWorkSurface, 1.0);
  EXPECT_EQ(op.m_dDepth, 6.0);
  EXPECT_EQ(op.m_dFeedPlane, 2.0);

  // The pick comes back; the user cancels: the picked point stays, the
  // sheet's changes do not.
  doc.pickWord = 5u << 16;
  doc.pickedText = "x";
  doc.pickedPoint = C3dPoint(7, 8, 9);
  host.result = NC_DIALOG_CANCEL;
  host.user = [](CGoroundSheetFields& f) { f.depth = 99; };
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_CANCEL);
  EXPECT_EQ(op.m_ptFrom.x, 7.0);
  EXPECT_EQ(op.m_dDepth, 6.0);
  SetExpressionDocument(nullptr);
}

TEST_F(GoroundTest, VersionFourRecordOfKindSixteen) {
  std::vector<WORD> words(80, 0);
  auto setFloat = [&](int i, float v) { std::memcpy(&words[static_cast<size_t>(2 * i)], &v, 4); };
  words[1] = 2;
  words[2] = 50;
  words[3] = 0;  // backward
  words[6] = 1;  // left
  words[7] = 3;
  words[8] = 100;
  words[9] = 1;
  words[11] = 2;  // arc leads, both
  setFloat(7, 0.1f);
  setFloat(9, 0.5f);
  setFloat(13, 0.25f);
  std::string names(160, ' ');
  names.replace(112, 4, "PROF");
  CNcLegacyRecord record;
  record.nKind = 16;
  record.pWords = words.data();
  record.nWords = static_cast<int>(words.size());
  record.pText = names.c_str();
  CNC_Goround op(&doc, record, 25.4);
  EXPECT_EQ(op.m_strContour, "PROF");
  EXPECT_TRUE(op.m_strProfile.IsEmpty());
  EXPECT_EQ(op.m_nDirection, 1);
  EXPECT_EQ(op.m_nSide, -1);
  EXPECT_EQ(op.m_nLeadInType, 2);
  EXPECT_EQ(op.m_nLeadOutType, 2);
  EXPECT_NEAR(op.m_dDepth, 0.5 * 25.4, 1e-9);
  EXPECT_NEAR(op.m_dLeadInDist, 0.25 * 25.4, 1e-9);
  EXPECT_EQ(op.m_dVectorTol, 0.01);
  EXPECT_EQ(op.m_dRampAngle, 90.0);
  EXPECT_DOUBLE_EQ(op.m_dStartPos, 0.5);
  EXPECT_EQ(op.m_nProfileMode, 1);
  EXPECT_EQ(op.m_bMergeSpans, 1);
}

TEST_F(GoroundTest, NothingFollowsAnEngineRefusal) {
  doc.AddContour("A", {C3dPoint(0, 0), C3dPoint(50, 0)});
  const struct {
    const char* what;
    double cutDepth;  // of the operation; the tool's is 30
  } cases[] = {{"one level", 0.0}, {"two levels in their own cut depth", 5.0}};
  for (const auto& c : cases) {
    StartMill();
    messages.Clear();
    g_AbortFlag = false;
    CNC_Goround op = Profile("A");
    op.m_dCutDepth = c.cutDepth;
    op.m_nEndSpan = 5;  // beyond the contour: the loader refuses
    // What the levels change for a pass: leads by level, the allowance.
    op.m_bLeadInZAfter = 1;
    op.m_nLeadInType = op.m_nLeadOutType = 2;
    op.m_dFinishXY = 0.5;
    op.m_bFinishPasses = op.m_bFinishReverse = 1;
    const auto edited = StoreRecord(op);
    op.Execute(&doc);
    EXPECT_EQ(StoreRecord(op), edited) << c.what << ": the operation is left as edited";
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33527}) << c.what;
    EXPECT_TRUE(g_AbortFlag);
    ASSERT_FALSE(Keywords().empty());
    // No retract between the levels, no PSPROG 0, no final retract and no
    // CUTDEPTH back after it; the machine's cut depth is back all the same.
    EXPECT_EQ(Keywords().back(), "GOROUND") << c.what;
    EXPECT_EQ(Count("GOROUND"), 1) << c.what;
    EXPECT_EQ(Count("GOTO"), 0) << c.what;
    EXPECT_EQ(mt.dblCutDepth, 30.0) << c.what;
  }
}

// The other record forms: 17 parameters (the vector tolerance and names
// further on), and the shorter forms with a lead type each, a ramp mode,
// the group and flute flags, and rolled corners only in the form of 20.
TEST_F(GoroundTest, VersionFourRecordsOfTheOtherForms) {
  const struct {
    int kind;
    int leadIn, leadOut, rampMode, rollCorners;
    double vectorTol;
  } cases[] = {
      {17, 3, 3, 0, 1, 0.05},
      {20, 1, 3, 3, 0, 0.001 * 25.4},
      {12, 0, 3, 3, 1, 0.001 * 25.4},  // lead-in word 7 is no lead type
  };
  for (const auto& c : cases) {
    std::vector<WORD> words(80, 0);
    auto setFloat = [&](int i, float v) { std::memcpy(&words[static_cast<size_t>(2 * i)], &v, 4); };
    std::string names(160, ' ');
    words[9] = 1;
    if (c.kind == 17) {
      words[11] = 3;
      setFloat(7, 0.1f);
      setFloat(14, 0.05f);
      names.replace(120, 4, "CONT");
    } else {
      words[11] = c.kind == 20 ? 1 : 7;
      words[12] = 3;
      words[13] = 2;   // ramp at an angle
      words[14] = 1;   // part surface
      words[15] = 1;   // ignore the flute
      words[38] = 0;   // no rolled corners (form 20 only)
      words[39] = 1;   // the whole group
      setFloat(8, 0.1f);
      setFloat(15, 0.001f);
      setFloat(16, 45.0f);
      names.replace(136, 4, "CONT");
      names.replace(144, 5, "ZPROF");
    }
    CNcLegacyRecord record;
    record.nKind = c.kind;
    record.pWords = words.data();
    record.nWords = static_cast<int>(words.size());
    record.pText = names.c_str();
    CNC_Goround op(&doc, record, 25.4);
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(op.m_strContour, "CONT");
    EXPECT_NEAR(op.m_dFeedPlane, 0.1 * 25.4, 1e-6);
    EXPECT_EQ(op.m_nLeadInType, c.leadIn);
    EXPECT_EQ(op.m_nLeadOutType, c.leadOut);
    EXPECT_EQ(op.m_nRampMode, c.rampMode);
    EXPECT_EQ(op.m_bRollCorners, c.rollCorners);
    EXPECT_NEAR(op.m_dVectorTol, c.vectorTol, 1e-7);
    const bool shortForm = c.kind != 17;
    EXPECT_EQ(op.m_dRampAngle, shortForm ? 45.0 : 90.0);
    EXPECT_EQ(op.m_bSameGroup, shortForm ? 1 : 0);
    EXPECT_EQ(op.m_bPartSurface, shortForm ? 1 : 0);
    EXPECT_EQ(op.m_bIgnoreFlute, shortForm ? 1 : 0);
    EXPECT_EQ(op.m_strProfile, shortForm ? "ZPROF" : "");
    EXPECT_EQ(op.m_nProfileMode, shortForm ? 3 : 1);
    EXPECT_EQ(op.m_bRetract, 1);
    EXPECT_EQ(op.m_bJoinContours + op.m_bFinishPasses + op.m_bUseFromPoint + op.m_bLeadToPoint, 0);
  }
}

namespace {

// One pass of a profile as its CL records tell it: its surface and depth,
// its XY allowance, where it goes down (X), the arcs it makes and whether
// the tool went up to the clear plane before it.
struct PassOf {
  double surface, depth, allowance, startX;
  int arcs;
  bool retractBefore;
  bool operator==(const PassOf&) const = default;
};
void PrintTo(const PassOf& p, std::ostream* os) {
  *os << "{" << p.surface << ", " << p.depth << ", " << p.allowance << ", x" << p.startX << ", " << p.arcs
      << " arcs, " << (p.retractBefore ? "up" : "down") << "}";
}

std::vector<PassOf> Passes(const CCLdataList& list, double clearPlane) {
  std::vector<PassOf> out;
  double allowance = 0.0, surface = 0.0;
  bool up = false, started = false;
  C3dPoint last(0, 0, 1e9);
  for (CCLdata* record : list) {
    if (const auto* f = dynamic_cast<const CCL_Fincut*>(record)) allowance = f->m_dXY;
    if (const auto* w = dynamic_cast<const CCL_Zsurf*>(record)) surface = w->m_dValue;
    if (dynamic_cast<const CCL_Goround*>(record)) {
      out.push_back({0, 0, allowance, 0, 0, up && started});
      up = false;
      started = false;
    }
    if (out.empty()) continue;
    PassOf& p = out.back();
    if (const auto* d = dynamic_cast<const CCL_Depth*>(record)) {
      p.depth = d->m_dValue;
      p.surface = surface;
    }
    if (dynamic_cast<const CCL_Gocirc*>(record)) ++p.arcs;
    if (const auto* go = dynamic_cast<const CCL_Goto*>(record)) {
      if (!go->m_bRapid && !started) {
        p.startX = std::round(go->m_ptEnd.x * 1e6) / 1e6;
        started = true;
      }
      if (go->m_bRapid && go->m_ptEnd.z == clearPlane && last.z < clearPlane) up = true;
      last = go->m_ptEnd;
    }
  }
  return out;
}

}  // namespace

// How the levels of an open contour follow one another: alternating
// directions stay down; finishing passes per level run the other way
// without lifting; leads only on the first and last of levels that step
// down from the surface; a finishing pass at full depth below the floor
// allowance.
TEST_F(GoroundTest, LevelRulesOfAnOpenContour) {
  doc.AddContour("OPEN", {C3dPoint(0, 0), C3dPoint(50, 0)});
  const struct {
    const char* what;
    std::function<void(CNC_Goround&)> set;
    std::vector<PassOf> passes;
  } cases[] = {
      {"alternate direction, four levels",
       [](CNC_Goround& op) {
         op.m_dCutDepth = 2.5;
         op.m_bAlternateDirection = 1;
       },
       {{0, 2.5, 0, 0, 0, false}, {-2.5, 2.5, 0, 50, 0, false}, {-5, 2.5, 0, 0, 0, false},
        {-7.5, 2.5, 0, 50, 0, false}}},
      {"finishing per level the other way",
       [](CNC_Goround& op) {
         op.m_dCutDepth = 5;
         op.m_dFinishXY = 0.5;
         op.m_bFinishPasses = op.m_bFinishReverse = 1;
       },
       {{0, 5, 0.5, 0, 0, false}, {0, 5, 0, 50, 0, false}, {-5, 5, 0.5, 0, 0, false}, {-5, 5, 0, 50, 0, false}}},
      {"leads on the first and the last of levels from the surface",
       [](CNC_Goround& op) {
         op.m_dCutDepth = 4;
         op.m_dDepth = 12;
         op.m_bLeadInZAfter = 1;
         op.m_nLeadInType = op.m_nLeadOutType = 2;
         op.m_dLeadInDist = op.m_dLeadOutDist = 5;
       },
       // the first level goes down where its arc lead starts, before the contour
       {{0, 4, 0, -1.464466, 1, false}, {0, 8, 0, 0, 0, true}, {0, 12, 0, 0, 1, true}}},
      {"full-depth finishing below the floor allowance",
       [](CNC_Goround& op) {
         op.m_dCutDepth = 5;
         op.m_dFinishXY = 0.5;
         op.m_dFinishZ = 0.5;
         op.m_bFinishPasses = op.m_bFinishFullDepth = 1;
       },
       {{0, 4.75, 0.5, 0, 0, false}, {-4.75, 4.75, 0.5, 0, 0, true}, {0, 10, 0, 0, 0, true}}},
  };
  for (const auto& c : cases) {
    StartMill();
    g_AbortFlag = false;
    CNC_Goround op = Profile("OPEN", 10.0);
    c.set(op);
    op.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << c.what << ::testing::PrintToString(messages.Ids());
    EXPECT_EQ(Passes(mt.clList, 20.0), c.passes) << c.what;
    EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{}) << c.what;
  }
}

// Joined contours are one path under one GOROUND; contours of different
// work groups are not joined (33664, nothing written after it); one
// contour of a work group makes its origin current after its GOROUND, and a
// work-group number below 1 is written back as 0.
TEST_F(GoroundTest, JoinedContoursAndWorkGroups) {
  CGeometry& a = doc.AddContour("A", {C3dPoint(0, 0), C3dPoint(30, 0)});
  CGeometry& b = doc.AddContour("B", {C3dPoint(30, 0), C3dPoint(30, 20)});
  StartMill();
  CNC_Goround joined = Profile("A, B", 5.0);
  joined.m_bJoinContours = 1;
  joined.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(Count("GOROUND"), 1);
  bool reachedB = false;
  for (CCLdata* record : mt.clList)
    if (const auto* go = dynamic_cast<const CCL_Goto*>(record))
      reachedB |= !go->m_bRapid && std::abs(go->m_ptEnd.y - 20.0) < 1e-6 && go->m_ptEnd.z < 0;
  EXPECT_TRUE(reachedB) << "the second contour is cut in the same pass";
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});

  doc.workGroups = {CNcWorkGroup(1, "G54", C3dPoint(100, 0, 0)), CNcWorkGroup(2, "G55", C3dPoint(0, 100, 0))};
  a.m_nFixtureOffset = 1;
  b.m_nFixtureOffset = 2;
  StartMill();
  messages.Clear();
  CNC_Goround apart = Profile("A, B", 5.0);
  apart.m_bJoinContours = 1;
  apart.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33664});
  EXPECT_TRUE(g_AbortFlag);
  ASSERT_FALSE(Keywords().empty());
  EXPECT_EQ(Keywords().back(), "ORIGIN") << "the first contour's work group, then the message";
  EXPECT_EQ(Count("GOTO"), 0);

  StartMill();
  messages.Clear();
  g_AbortFlag = false;
  CNC_Goround one = Profile("A", 5.0);
  one.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  std::vector<std::string> heads;
  for (const std::string& k : Keywords())
    if (k == "GOROUND" || k == "ORIGIN" || k == "CLDIST") heads.push_back(k);
  EXPECT_EQ(heads, (std::vector<std::string>{"GOROUND", "ORIGIN", "CLDIST"}));
  b.m_nFixtureOffset = -3;
  StartMill();
  CNC_Goround other = Profile("B", 5.0);
  other.Execute(&doc);
  EXPECT_EQ(b.m_nFixtureOffset, 0);
}
