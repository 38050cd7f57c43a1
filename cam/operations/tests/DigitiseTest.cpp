/*
 * Runs a digitised sequence of points through storing, copying, replay, older records and listing,
 * and checks what comes out. A replay test sets up the tool, takes the operation from the fixture,
 * adds points relative to its start point and executes it; the output is then read back from the
 * machine tool's record list, cycle expansions included. The abort flag, the message log and the
 * status sink are shared state, so a test that runs several cases clears the flag and the messages
 * before each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CycleOpsTestSupport.h"
#include "core/UiSeams.h"
#include "model/ClCycle.h"
#include "operations/Digitise.h"

namespace {

struct StatusLog : CStatusSink {
  std::vector<std::string> texts;
  void SetStatusText(const char* text) override { texts.emplace_back(text); }
};

// With this setting at 0 the closing retract stops at the feed change plane (5 + 2 = 7) instead of
// the clear plane at 20.
struct NoRetractToClearPlane : IOperationSettings {
  int GetRetractToClearplane() const override { return 0; }
};

class DigitiseTest : public CycleOpsTest {
 protected:
  // The sink is global and the log is a member of the fixture, so the destructor must put the
  // former sink back before the log is destroyed.
  DigitiseTest() { previousStatus = SetStatusSink(&statusLog); }
  ~DigitiseTest() override { SetStatusSink(previousStatus); }

  // Work surface 5, feed change plane 2 (CLDIST 7), depth 3, start (100, 50).
  CNC_Digitise Op() {
    // The feed change plane comes before the work surface, and both are doubles: swapped values
    // would still compile.
    CNC_Digitise op("SEQ", 2.0, 5.0, 3.0);
    op.m_dStartX = 100.0;
    op.m_dStartY = 50.0;
    op.SetMachineTool(&mt);
    return op;
  }
  // The keywords of the run with the moves and cycles left out.
  std::vector<std::string> Levels() const {
    std::vector<std::string> out;
    for (const std::string& k : Keywords())
      if (k == "WSURF" || k == "DEPTH" || k == "CLDIST" || k == "ORIGIN") out.push_back(k);
    return out;
  }
  // Takes rapid and feed moves alike, in output order, so the last entry is where the tool ends
  // up.
  std::vector<std::array<double, 3>> Ends() const {
    std::vector<std::array<double, 3>> out;
    for (const CCL_Goto* go : AllRecords<CCL_Goto>()) out.push_back({go->m_ptEnd.x, go->m_ptEnd.y, go->m_ptEnd.z});
    return out;
  }

  StatusLog statusLog;
  CStatusSink* previousStatus = nullptr;
};

// A block of the older format with floats and words at their indices.
void LegacyWords(std::vector<std::pair<int, float>> floats, std::vector<std::pair<int, WORD>> words,
                 std::vector<WORD>& block) {
  // Float i fills words 2i and 2i+1, so floats 0 to 2 take words 0 to 5 and leave words 6 and 7
  // free. Words are written after the floats and win where the two overlap.
  block.assign(32, 0);
  for (auto [i, f] : floats) std::memcpy(&block[static_cast<size_t>(2 * i)], &f, sizeof f);
  for (auto [i, w] : words) block[static_cast<size_t>(i)] = w;
}

}  // namespace

TEST(DigPointTest, SetAndCopyKeepThePeckRule) {
  struct Case {
    int kind, count, expected;
  };
  // A drill point has at least one peck, so 0 and -4 become 1. A move point has none, so 5 becomes
  // 0.
  const Case cases[] = {
      {CDigPoint::kDrill, 0, 1},  {CDigPoint::kDrill, -4, 1}, {CDigPoint::kDrill, 3, 3},
      {CDigPoint::kMove, 5, 0},   {CDigPoint::kMove, -1, 0},  {3, 0, 0},
      {3, 7, 7},  // any other kind keeps its count
  };
  for (const Case& c : cases) {
    CDigPoint p;
    p.Set(C3dPoint(1, 2, -3), c.kind, c.count);
    EXPECT_EQ(p.m_nCount, c.expected) << c.kind << " " << c.count;
    EXPECT_EQ(p.m_nKind, c.kind);
    EXPECT_EQ(p.GetPoint(), C3dPoint(1, 2, -3));
    // A count typed straight into the point is kept until a copy is made.
    p.m_nCount = c.count;
    EXPECT_EQ(CDigPoint(p).m_nCount, c.expected) << c.kind << " " << c.count;
  }
}

TEST_F(DigitiseTest, ArchiveRoundTripKeepsThePointsAsStored) {
  CNC_Digitise op = Op();
  op.m_bRetractAtEnd = 0;
  op.AddPoint(C3dPoint(1, 2, 0), CDigPoint::kDrill, 4);
  op.AddPoint(C3dPoint(3, 4, -1), CDigPoint::kMove, 0);
  op.AddPoint(C3dPoint(5, 6, -2), CDigPoint::kDrill, 1);
  op.m_lstPoints.GetTail()->m_nCount = 0;  // edited in place: not normalised
  const std::vector<unsigned char> bytes = StoreRecord(op);

  // The target starts with other values and a point of its own, so loading has to replace the
  // list: appending would give four points instead of three.
  CNC_Digitise loaded("OLD", 9, 9, 9);
  loaded.AddPoint(C3dPoint(7, 7, 7), CDigPoint::kMove, 0);
  LoadRecord(loaded, bytes);
  EXPECT_EQ(loaded.m_strName, CString("SEQ"));
  EXPECT_EQ(loaded.m_dFeedChangePlane, 2.0);
  EXPECT_EQ(loaded.m_dWorkSurface, 5.0);
  EXPECT_EQ(loaded.m_dDepth, 3.0);
  EXPECT_EQ(loaded.m_dStartX, 100.0);
  EXPECT_EQ(loaded.m_dStartY, 50.0);
  EXPECT_EQ(loaded.m_bRetractAtEnd, 0);
  ASSERT_EQ(loaded.GetPointCount(), 3);
  std::vector<std::array<double, 5>> points;
  for (CDigPoint* p : loaded.m_lstPoints)
    points.push_back({p->m_pt.x, p->m_pt.y, p->m_pt.z, double(p->m_nKind), double(p->m_nCount)});
  // The columns are X, Y, Z, kind and count. The last drill point keeps its count of 0, because
  // loading does not apply the peck rule that a copy would.
  EXPECT_EQ(points, (std::vector<std::array<double, 5>>{{1, 2, 0, 1, 4}, {3, 4, -1, 2, 0}, {5, 6, -2, 1, 0}}));
  EXPECT_EQ(StoreRecord(loaded), bytes);

  // A cut record throws and leaves the operation as it was.
  const std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 10);
  // Nothing may be taken over until the whole record has been read, so after the throw the old
  // name and the single old point are still there.
  CNC_Digitise kept("KEEP", 1, 1, 1);
  kept.AddPoint(C3dPoint(7, 7, 7), CDigPoint::kMove, 0);
  EXPECT_ANY_THROW(LoadRecord(kept, cut));
  EXPECT_EQ(kept.m_strName, CString("KEEP"));
  EXPECT_EQ(kept.GetPointCount(), 1);
}

TEST_F(DigitiseTest, CopiesAreDeepAndNormalised) {
  CNC_Digitise op = Op();
  op.AddPoint(C3dPoint(1, 2, 0), CDigPoint::kDrill, 2);
  // The copy turns this 0 into 1, so an operation and its copy can differ after an edit in place.
  op.m_lstPoints.GetHead()->m_nCount = 0;
  CNC_Digitise copy(op);
  ASSERT_EQ(copy.GetPointCount(), 1);
  EXPECT_NE(copy.m_lstPoints.GetHead(), op.m_lstPoints.GetHead());
  EXPECT_EQ(copy.m_lstPoints.GetHead()->m_nCount, 1);
  CNC_Digitise other("X", 0, 0, 0);
  // Two points are already there, so the count of 1 after the assignment shows that the old list
  // was dropped and not added to.
  other.AddPoint(C3dPoint(), CDigPoint::kMove, 0);
  other.AddPoint(C3dPoint(), CDigPoint::kMove, 0);
  other = op;
  EXPECT_EQ(other.GetPointCount(), 1);
  EXPECT_EQ(other.m_dStartX, 100.0);

  // The result tells whether a point was removed; on an empty list the call returns false and
  // changes nothing.
  EXPECT_TRUE(other.RemoveLastPoint());
  EXPECT_FALSE(other.RemoveLastPoint());
  EXPECT_EQ(other.GetPointCount(), 0);
}

// With no points Execute still adds its estimate, then ends without a status text, a record or an
// abort.
TEST_F(DigitiseTest, EmptySequenceOnlyStartsItsCycleTimeRecord) {
  StartMill();
  CNC_Digitise op = Op();
  op.Execute(&doc);
  EXPECT_EQ(doc.estimates.GetCount(), 1);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_TRUE(statusLog.texts.empty());
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(DigitiseTest, ReplaysDrillsAndMovesFromTheStartPoint) {
  StartMill(TOOL_Drill, 6.0, 30.0, 0.0);  // no tip length to add to the holes
  doc.workGroups.push_back(CNcWorkGroup());
  doc.workGroups.back().nNumber = 2;
  doc.workGroups.back().ptOrigin = C3dPoint(0, 0, 0);
  // The current offset names the work group added above, and the run then opens with an ORIGIN
  // record ahead of the levels.
  doc.currentOffset = 2;
  CNC_Digitise op = Op();
  op.AddPoint(C3dPoint(1, 2, -1), CDigPoint::kDrill, 1);
  op.AddPoint(C3dPoint(3, 4, 0), CDigPoint::kMove, 0);
  op.AddPoint(C3dPoint(5, 6, -2), CDigPoint::kDrill, 3);
  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  // The levels are written once for the whole sequence, not again for each of the three points.
  EXPECT_EQ(Levels(), (std::vector<std::string>{"ORIGIN", "WSURF", "DEPTH", "CLDIST"}));
  EXPECT_EQ(statusLog.texts, std::vector<std::string>{"Digitise SEQ"});

  const auto drills = Records<CCL_Drill>();
  ASSERT_EQ(drills.size(), 2u);
  // The peck count chooses the cycle: 1 drills straight down, 3 turns chip breaking on and passes
  // the count to the record.
  EXPECT_EQ(drills[0]->m_nOptions & CLDRILL_CHIP_BREAK, 0);
  EXPECT_NE(drills[1]->m_nOptions & CLDRILL_CHIP_BREAK, 0);
  EXPECT_EQ(drills[1]->m_nPecks, 3);
  // Each hole goes down to the work surface (5) plus the point's Z.
  auto bottom = [&](double x, double y) {
    // The start value stays at 1e9 if no feed move ends at this X and Y, so a missing hole fails
    // the check. The first hole lies at 100 + 1, 50 + 2 and reaches 5 - 1 = 4.
    double z = 1e9;
    for (const C3dPoint& p : FeedMoves())
      if (p.x == x && p.y == y) z = std::min(z, p.z);
    return z;
  };
  EXPECT_EQ(bottom(101, 52), 4.0);
  EXPECT_EQ(bottom(105, 56), 3.0);

  const auto ends = Ends();
  auto visits = [&](double x, double y) {
    for (const auto& e : ends)
      if (e[0] == x && e[1] == y) return true;
    return false;
  };
  EXPECT_TRUE(visits(101, 52));
  EXPECT_TRUE(visits(103, 54));
  EXPECT_TRUE(visits(105, 56));
  // The move point is reached at work surface + Z, and the run ends at the
  // clear plane above the last point.
  EXPECT_TRUE(std::find(ends.begin(), ends.end(), std::array<double, 3>{103, 54, 5}) != ends.end());
  EXPECT_EQ(ends.back(), (std::array<double, 3>{105, 56, 20}));
  EXPECT_TRUE(CheckClList(mt.clList).empty()) << ::testing::PrintToString(CheckClList(mt.clList));
}

TEST_F(DigitiseTest, UnknownKindStopsTheSequenceButNotTheRetract) {
  struct Case {
    bool retractToClearPlane;
    double retractZ;
  };
  // Kind 3 is neither drill nor move: the run aborts there and never goes on to (9, 9). The
  // retract is still made, from the last good point (101, 50), so the tool is not left down at the
  // work surface.
  for (const Case c : {Case{true, 20.0}, Case{false, 7.0}}) {
    StartMill();
    messages.Clear();
    g_AbortFlag = false;
    NoRetractToClearPlane noClearPlane;
    IOperationSettings* previous = c.retractToClearPlane ? nullptr : SetOperationSettings(&noClearPlane);
    CNC_Digitise op = Op();
    op.AddPoint(C3dPoint(1, 0, 0), CDigPoint::kMove, 0);
    op.AddPoint(C3dPoint(2, 0, 0), 3, 0);
    op.AddPoint(C3dPoint(9, 9, 0), CDigPoint::kMove, 0);
    op.Execute(&doc);
    // The settings object lives only for this pass of the loop, so the former one is put back
    // straight after the run, before any assertion can leave the test.
    if (!c.retractToClearPlane) SetOperationSettings(previous);
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33711});
    const auto ends = Ends();
    ASSERT_GE(ends.size(), 2u);
    EXPECT_EQ(ends[ends.size() - 2], (std::array<double, 3>{101, 50, 5}));
    EXPECT_EQ(ends.back(), (std::array<double, 3>{101, 50, c.retractZ})) << c.retractToClearPlane;
  }
}

TEST_F(DigitiseTest, ExecuteWithFlagClearedLeavesOutTheRetractAndKeepsTheFlag) {
  StartMill();
  CNC_Digitise op = Op();
  op.AddPoint(C3dPoint(1, 0, 0), CDigPoint::kMove, 0);
  // The flag meant is the retract at the end: it counts as off for this run and reads 1 again
  // afterwards. The tool therefore stays at the point's own height, 5 + 0, instead of rising to
  // 20.
  op.ExecuteWithFlagCleared(&doc);
  EXPECT_EQ(op.m_bRetractAtEnd, 1);
  EXPECT_EQ(Ends().back(), (std::array<double, 3>{101, 50, 5}));
}

TEST_F(DigitiseTest, RefusalsComeInTheirOrderBeforeAnyOutput) {
  struct Case {
    int tool;
    double diameter, feedPlane, workSurface, feed, plunge;
    UINT message;
  };
  // Each row spoils one input and keeps the others valid, so exactly one message is due. In the
  // fourth row the work surface lies at 20, level with the clear plane, which is already refused.
  const Case cases[] = {
      {TOOL_Tap, 6, 2, 5, 200, 100, 33611},     {TOOL_EndMill, 0, 2, 5, 200, 100, 33613},
      {TOOL_EndMill, 6, -1, 5, 200, 100, 33631}, {TOOL_EndMill, 6, 2, 20, 200, 100, 33656},
      {TOOL_EndMill, 6, 2, 5, 0, 100, 33658},    {TOOL_EndMill, 6, 2, 5, 200, 0, 33659},
  };
  for (const Case& c : cases) {
    StartMill(c.tool, c.diameter);
    mt.dblFeed = c.feed;
    mt.dblPlungeFeed = c.plunge;
    messages.Clear();
    g_AbortFlag = false;
    CNC_Digitise op = Op();
    op.m_dFeedChangePlane = c.feedPlane;
    op.m_dWorkSurface = c.workSurface;
    // An empty sequence writes no records anyway, so without this point the check for an empty
    // list would prove nothing.
    op.AddPoint(C3dPoint(1, 0, 0), CDigPoint::kMove, 0);
    op.Execute(&doc);
    EXPECT_TRUE(g_AbortFlag) << c.message;
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.message});
    EXPECT_TRUE(mt.clList.IsEmpty()) << c.message;
  }
  // The wrong tool names the tools the operation takes.
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33659});
  StartMill(TOOL_Tap);
  messages.Clear();
  CNC_Digitise op = Op();
  op.AddPoint(C3dPoint(), CDigPoint::kMove, 0);
  op.Execute(&doc);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_NE(messages.Calls()[0].text.Find("End mill, Slot Drill, Ball nosed End mill or Drill"), -1);
}

TEST_F(DigitiseTest, LegacyRecordsGiveTheOperationAndNormalisedPoints) {
  std::vector<WORD> block;
  char names[64];
  std::memset(names, ' ', sizeof names);
  // The name is read from byte 48 of the text block, and the blanks that pad it do not become part
  // of it.
  std::memcpy(names + 48, "DIG1", 4);
  LegacyWords({{1, 1.0f}, {2, 2.0f}, {3, 3.0f}, {4, 4.0f}, {5, 5.0f}}, {{0, 1}}, block);
  CNcLegacyRecord record{0, block.data(), static_cast<int>(block.size()), names};
  // The second argument scales every length: float 1 holds 1.0 and gives a feed change plane of
  // 10, float 5 gives a start Y of 50.
  CNC_Digitise op(record, 10.0);
  EXPECT_EQ(op.m_strName, CString("DIG1"));
  EXPECT_EQ(op.m_dFeedChangePlane, 10.0);
  EXPECT_EQ(op.m_dWorkSurface, 20.0);
  EXPECT_EQ(op.m_dDepth, 30.0);
  EXPECT_EQ(op.m_dStartX, 40.0);
  EXPECT_EQ(op.m_dStartY, 50.0);
  EXPECT_EQ(op.m_bRetractAtEnd, 1);

  struct Case {
    WORD word6, word7;
    int kind, count;
  };
  // Word 6 sets the kind: 72 gives a move, 0 and 1 both give a drill. Word 7 is the count, read as
  // signed: 0xFFFF is -1, which the peck rule lifts to 1, while the move's 5 drops to 0.
  for (const Case c : {Case{72, 5, 2, 0}, Case{0, 0, 1, 1}, Case{1, 4, 1, 4}, Case{0, 0xFFFF, 1, 1}}) {
    LegacyWords({{0, 1.5f}, {1, 2.0f}, {2, 0.5f}}, {{6, c.word6}, {7, c.word7}}, block);
    CNcLegacyRecord pointRecord{0, block.data(), 8, nullptr};
    op.AddLegacyPoint(pointRecord, 2.0);
    const CDigPoint* p = op.m_lstPoints.GetTail();
    // With a scale of 2 the floats 1.5, 2.0 and 0.5 become 3, 4 and -1: the third is stored as a
    // positive depth and changes sign on the way in.
    EXPECT_EQ(p->m_pt, C3dPoint(3.0, 4.0, -1.0));
    EXPECT_EQ(p->m_nKind, c.kind) << c.word6;
    EXPECT_EQ(p->m_nCount, c.count) << c.word6 << " " << c.word7;
  }
}

TEST_F(DigitiseTest, DetailedListingIndentsEveryPointLineAlike) {
  CNC_Digitise op = Op();
  op.AddPoint(C3dPoint(1, 2, -1), CDigPoint::kDrill, 3);
  op.AddPoint(C3dPoint(3, 4, 0), CDigPoint::kMove, 0);
  op.AddPoint(C3dPoint(5, 6, 0), 7, 2);
  const std::string path = testing::TempDir() + "digitise_listing.txt";
  {
    // The inner block closes the file, so everything is written out before it is opened again for
    // reading.
    CStdioFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    op.WriteDetailedListing(out, 2);
  }
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::vector<std::string> lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, f)) lines.emplace_back(buffer);
  std::fclose(f);
  std::remove(path.c_str());
  ASSERT_EQ(lines.size(), 4u);
  // Searching backwards from position 0 can match only at the start of the line, so the rest of
  // the heading is left open.
  EXPECT_EQ(lines[0].rfind("  Digitise - SEQ Origin X", 0), 0u) << lines[0];
  // X and Y are listed with the start point added (1 + 100, 2 + 50), but Z stays relative to the
  // work surface. Point lines stand two columns further in than the heading.
  EXPECT_EQ(lines[1], "    Drill X  101.0000 Y   52.0000 Z   -1.0000 3\r\n");
  EXPECT_EQ(lines[2], "    Goto X  103.0000 Y   54.0000 Z    0.0000 0\r\n");
  // The listing accepts a kind that Execute refuses: it is named Unknown and keeps its count.
  EXPECT_EQ(lines[3], "    Unknown X  105.0000 Y   56.0000 Z    0.0000 2\r\n");
}

TEST_F(DigitiseTest, EditWithoutAWindowCancelsAndKeepsTheFields) {
  CNC_Digitise op = Op();
  int pick = 7, prompt = 9;
  // No edit host is installed here, so Edit reports a cancel and leaves the caller's pick and
  // prompt at 7 and 9.
  EXPECT_EQ(op.Edit(&doc, pick, prompt, TRUE), NC_DIALOG_CANCEL);
  EXPECT_EQ(pick, 7);
  EXPECT_EQ(prompt, 9);
  EXPECT_EQ(op.m_strName, CString("SEQ"));
  CString description;
  op.GetOpDescription(description);
  EXPECT_EQ(description, CString("Digitise Input as SEQ"));
}
