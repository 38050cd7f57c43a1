// The part-off and the part catcher: the approach order, the plunge plain,
// with chip-breaking pauses and with the speed stepped down, the refusals,
// the increment taken from the tool width, the archive's values carried in
// the points, expressions, the dialog's checks and the catcher itself.
#include <cstring>
#include <memory>

#include "LatheOpsTestSupport.h"
#include "core/AbortFlag.h"
#include "model/ClSetup.h"
#include "model/ClTool.h"
#include "ncops/NcOperation.h"
#include "operations/Partoff.h"

namespace {

// Every test starts with a grooving tool 3 wide and with the CL list already emptied. A test that
// needs another tool, width or a fresh spindle speed calls StartLathe again, which sets all of
// these anew.
class PartoffTest : public LatheOpsTest {
 protected:
  PartoffTest() {
    RegisterPartoffMessages();
    // The fixture's default turning tool would not do here, because the operation refuses it with
    // message 33611.
    StartLathe(TOOL_Grooving, 3.0, 3.0);
  }
  // Builds a cut at Z 20. Only the X of the end point is overwritten, so its Z stays as the
  // constructor left it. With the defaults the cut runs 0.4 past the centre line, from X 10 to
  // -0.4, which makes 10.4 in all.
  CNC_Partoff Op(double startX = 10.0, double endX = -0.4) {
    CNC_Partoff op(C3dPoint(20, startX, 0));
    op.m_ptCycleEnd.y = endX;
    op.SetMachineTool(&mt);
    return op;
  }
  std::vector<double> SpindleSpeeds() const {
    std::vector<double> out;
    for (const CCL_Spindle* r : Records<CCL_Spindle>()) out.push_back(r->m_dRpm);
    return out;
  }
  // Every move with its rapid flag, as (Z, X, rapid).
  struct Move {
    // The names are those of the lathe plane: z is read from the point's x and x, a radius, from
    // its y.
    double z, x;
    bool rapid;
  };
  std::vector<Move> Moves() const {
    std::vector<Move> out;
    for (const CCL_Goto* r : Records<CCL_Goto>()) out.push_back({r->m_ptEnd.x, r->m_ptEnd.y, r->m_bRapid != 0});
    return out;
  }
};

TEST_F(PartoffTest, PlainCutFromOutsideTheStart) {
  CNC_Partoff op = Op();
  op.Execute(&doc);
  EXPECT_FALSE(g_AbortFlag);
  const std::vector<Move> moves = Moves();
  ASSERT_EQ(moves.size(), 4u);
  // Already outside X 10: the Z travel, the plunge, the retract.
  EXPECT_TRUE(moves[0].rapid);
  EXPECT_DOUBLE_EQ(moves[0].z, 20.0);
  EXPECT_DOUBLE_EQ(moves[0].x, 60.0);
  // The Z travel stays out at X 60, and only this second rapid comes down to the start X. The feed
  // can then begin at X 10 without a rapid passing inside it.
  EXPECT_TRUE(moves[1].rapid);
  EXPECT_DOUBLE_EQ(moves[1].x, 10.0);
  EXPECT_FALSE(moves[2].rapid);
  EXPECT_DOUBLE_EQ(moves[2].x, -0.4);
  EXPECT_TRUE(moves[3].rapid);
  EXPECT_DOUBLE_EQ(moves[3].x, 10.0);
  // With no option set the cut is four moves and nothing else, with no dwell, spindle or catcher
  // record.
  EXPECT_EQ(Keywords(), (std::vector<std::string>{"GOTO", "GOTO", "GOTO", "GOTO"}));
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

TEST_F(PartoffTest, ApproachFromInsideGoesOutFirstAndTheCatcherOpensBeforeTheLastApproach) {
  // The tool now stands at X 5, inside the start X of 10. All three points are moved together, as
  // the fixture does, so that the machine's position and both turrets agree.
  mt.ptCurrent = mt.ptTurret[0] = mt.ptTurret[1] = C3dPoint(80, 5, 0);
  CNC_Partoff op = Op();
  op.m_bUseCatcher = 1;
  op.Execute(&doc);
  // The catcher opens once the tool has reached the cut's Z, after two moves, and closes as the
  // very last record.
  const std::vector<std::string> expected = {"GOTO", "GOTO", "CATCHER", "GOTO", "GOTO", "CATCHER"};
  EXPECT_EQ(Keywords(), expected);
  const std::vector<Move> moves = Moves();
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_DOUBLE_EQ(moves[0].z, 80.0);  // out to X 10 before the Z travel
  EXPECT_DOUBLE_EQ(moves[0].x, 10.0);
  EXPECT_DOUBLE_EQ(moves[1].z, 20.0);
  std::vector<int> states;
  for (const CCL_PartCatcher* r : Records<CCL_PartCatcher>()) states.push_back(r->m_bOpen);
  // Open comes first and closed last, so a run leaves the catcher shut.
  EXPECT_EQ(states, (std::vector<int>{1, 0}));
}

TEST_F(PartoffTest, ChipBreakingSteps) {
  // |10.4 - 0.4| = 10 with an increment of 2: trunc(5) + 1 = 6 steps, 5 dwells.
  CNC_Partoff op = Op(10.4, 0.4);
  op.m_bChipBreak = 1;
  op.m_dPeckDepth = 2.0;
  op.m_dDwell = 0.5;
  op.Execute(&doc);
  std::vector<double> feeds;
  // Rapids are left out, so the list holds just the depth that each step feeds to.
  for (const Move& m : Moves())
    if (!m.rapid) feeds.push_back(m.x);
  ASSERT_EQ(feeds.size(), 6u);
  // The depth is shared equally instead of cutting full increments and a short rest: 10 / 6 =
  // 1.667 a step, giving X 8.733, 7.067 and so on down to 0.4. The extra step is added even though
  // 2 divides 10 exactly, so a step stays below the increment.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(feeds[i], 10.4 - 10.0 * (i + 1) / 6, 1e-9) << i;
  EXPECT_EQ(Count("DWELL"), 5);
  EXPECT_EQ(Keywords().back(), "GOTO");  // no dwell after the last step
}

TEST_F(PartoffTest, SpeedSteps) {
  struct Case {
    const char* what;
    bool chipBreak;
    double reduceFromX;
    // The speeds expected in the CL list, in order. In the first case four steps of 200 down from
    // 1000 would give 800, 600, 400 and 200, but 800 is missing because the reduction has not
    // begun yet, so the speed drops straight from 1000 to 600.
    std::vector<double> speeds;
    // Without chip breaking the count includes the single feed down to the reduce-from X, so 1 + 2
    // = 3.
    int feeds;
  } cases[] = {
      // Steps at X 8, 6, 4, 2 (increment 2.5 over 8: n = 4, ds = 200); the
      // first two lie outside the reduce-from X 5 and keep 1000.
      {"with chip breaking", true, 5.0, {600, 400, 200}, 4},
      // A feed to X 4, then trunc(4 / 2.5) + 1 = 2 steps of 400.
      {"without chip breaking", false, 4.0, {600, 200}, 3},
  };
  for (const Case& c : cases) {
    // The case before left the spindle at 200 and its records in the list. Starting again restores
    // 1000, from which the speed steps are worked out.
    StartLathe(TOOL_Grooving, 3.0, 3.0);
    CNC_Partoff op = Op(8.0, 0.0);
    op.m_bChipBreak = c.chipBreak;
    op.m_bReduceSpeed = 1;
    op.m_dReducedSpeed = 200.0;
    op.m_dReduceFromX = c.reduceFromX;
    op.m_dPeckDepth = 2.5;
    op.Execute(&doc);
    EXPECT_FALSE(g_AbortFlag) << c.what;
    std::vector<double> speeds;
    for (const CCL_Spindle* r : Records<CCL_Spindle>()) speeds.push_back(r->m_dRpm);
    EXPECT_EQ(speeds, c.speeds) << c.what;
    // The last step lands exactly on the reduced speed, and the run leaves the machine at it
    // instead of going back to 1000.
    EXPECT_DOUBLE_EQ(mt.dblSpindleSpeed, 200.0) << c.what;
    int feeds = 0;
    for (const Move& m : Moves()) feeds += !m.rapid;
    EXPECT_EQ(feeds, c.feeds) << c.what;
  }
}

TEST_F(PartoffTest, IncrementFromTheToolWidth) {
  CNC_Partoff op = Op();
  // No increment is given, so the run has to find one itself and takes the tool's width of 3.
  op.m_bChipBreak = 1;
  op.Execute(&doc);
  EXPECT_DOUBLE_EQ(op.m_dPeckDepth, 3.0);  // kept in the operation
  int feeds = 0;
  for (const Move& m : Moves()) feeds += !m.rapid;
  EXPECT_EQ(feeds, 4);  // trunc(10.4 / 3) + 1
}

// Each case breaks one condition and expects one message, the abort flag and an empty CL list, so
// a refusal must come before the first record is written. Equal start and end X are refused here
// although the dialog's check lets them through.
TEST_F(PartoffTest, Refusals) {
  struct Case {
    const char* what;
    int tool;
    double toolWidth, feed, endX;
    bool stopSpindle, chipBreak;
    UINT id;
  } cases[] = {
      {"turning tool", TOOL_Turning, 3, 200, -0.4, false, false, 33611},
      {"spindle stopped", TOOL_Grooving, 3, 200, -0.4, true, false, 33653},
      {"no feed", TOOL_Grooving, 3, 0, -0.4, false, false, 33658},
      {"same X", TOOL_Grooving, 3, 200, 10.0, false, false, 33693},
      // An increment of 0 from a tool of no width would never end.
      {"chip breaking with a tool of no width", TOOL_Grooving, 0, 200, -0.4, false, true, 33686},
  };
  for (const Case& c : cases) {
    StartLathe(c.tool, 3.0, c.toolWidth);
    // Set after StartLathe, which would otherwise put the feed back to 200.
    mt.dblFeed = c.feed;
    if (c.stopSpindle) mt.SpindleCommand(SPINDLE_STOP);
    // Emptied after the spindle command, so that the check on Keywords() sees only what Execute
    // wrote.
    DeleteClList(mt.clList);
    messages.Clear();
    g_AbortFlag = false;
    CNC_Partoff op = Op(10.0, c.endX);
    op.m_bChipBreak = c.chipBreak;
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.id}) << c.what;
    EXPECT_TRUE(g_AbortFlag) << c.what;
    EXPECT_TRUE(Keywords().empty()) << c.what;
  }
}

TEST_F(PartoffTest, ArchiveCarriesTheValuesInThePoints) {
  CNC_Partoff op = Op(12.0, 1.0);
  op.m_bUseCatcher = op.m_bReduceSpeed = 1;
  op.m_dDwell = 1.5;
  op.m_dReducedSpeed = 300.0;
  op.m_dReduceFromX = 6.0;
  op.m_dPeckDepth = 2.0;
  // Serialize works on the operation itself and not on a const copy, so a copy taken beforehand is
  // needed to show that the points come out of the store unaltered.
  const CNC_Partoff before = op;
  const std::vector<unsigned char> bytes = StoreRecord(op, &doc);
  EXPECT_EQ(op.m_ptCycleStart, before.m_ptCycleStart);  // storing changes nothing
  EXPECT_EQ(op.m_ptCycleEnd, before.m_ptCycleEnd);
  CNC_Partoff back;
  LoadRecord(back, bytes, &doc);
  EXPECT_EQ(back.m_bUseCatcher, 1);
  // This flag was not set before storing. Reading it back as 0 between two flags that were set
  // shows that they are not mixed up.
  EXPECT_EQ(back.m_bDwellAtEnd, 0);
  EXPECT_EQ(back.m_bReduceSpeed, 1);
  EXPECT_DOUBLE_EQ(back.m_dDwell, 1.5);
  EXPECT_DOUBLE_EQ(back.m_dReducedSpeed, 300.0);
  EXPECT_DOUBLE_EQ(back.m_dReduceFromX, 6.0);
  EXPECT_DOUBLE_EQ(back.m_dPeckDepth, 2.0);
  // The third coordinate is 0 again, so nothing the record carried in the points is left behind in
  // them after loading.
  EXPECT_EQ(back.m_ptCycleStart, C3dPoint(20, 12, 0));
  EXPECT_EQ(back.m_ptCycleEnd, C3dPoint(20, 1, 0));

  CNC_PartoffExpr expr(C3dPoint(20, -12, 0));
  expr.m_exEndX = CExprString("E/2", 1);
  const std::vector<unsigned char> exprBytes = StoreRecord(expr, &doc);
  CNC_PartoffExpr exprBack;
  LoadRecord(exprBack, exprBytes, &doc);
  // Storing the loaded copy again and comparing the bytes covers whatever the record holds,
  // without naming each field.
  EXPECT_EQ(StoreRecord(exprBack, &doc), exprBytes);
  EXPECT_STREQ(exprBack.m_exEndX.m_strText.GetString(), "E/2");
}

TEST_F(PartoffTest, Expressions) {
  doc.variables.SetVariable("D", 16.0);
  CNC_PartoffExpr op(C3dPoint(20, 10, 0));
  EXPECT_DOUBLE_EQ(op.m_ptCycleStart.y, 10.0);
  op.m_exStartX = CExprString("D/2", 1);
  op.m_dDwell = 0.7;
  int more = 1;
  // The caller owns the result. It is a plain CNC_Partoff with the expressions already worked out:
  // D is 16, so "D/2" gives a start X of 8.
  std::unique_ptr<CNC_Data> plain(op.CreateExecutable(&doc, more));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(CNC_Partoff));
  const auto& p = static_cast<const CNC_Partoff&>(*plain);
  EXPECT_DOUBLE_EQ(p.m_ptCycleStart.y, 8.0);
  // The end X was given neither a value nor an expression and comes out as 0, the centre line.
  EXPECT_DOUBLE_EQ(p.m_ptCycleEnd.y, 0.0);
  EXPECT_DOUBLE_EQ(p.m_dDwell, 0.7);
  EXPECT_FALSE(doc.exprError);

  CNC_PartoffExpr bad(C3dPoint(20, 10, 0));
  // No variable called "nothing" exists, so the expression cannot be worked out. Execute then
  // reports it, aborts and writes no record.
  bad.m_exReduceFromX = CExprString("nothing*2", 1);
  bad.SetMachineTool(&mt);
  bad.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33740});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(Keywords().empty());
  // CreateExecutable still returns an operation after a bad expression. A caller must look at the
  // document's exprError, because a non-null result does not mean that the values are good.
  std::unique_ptr<CNC_Data> still(bad.CreateExecutable(&doc, more));
  EXPECT_NE(still, nullptr);
  EXPECT_TRUE(doc.exprError);
}

TEST_F(PartoffTest, DialogChecks) {
  struct Case {
    double startX, endX, fromX;
    bool reduce;
    UINT id;
  } cases[] = {
      {10, 10, 0, false, 0},       // equal passes the dialog
      {10, -11, 0, false, 33692},  // farther out than the start
      {10, 0, 12, true, 33739},
      {10, 2, 1, true, 33739},
      {10, 2, 1, false, 0},  // the reduce-from X only counts with the option
      {-10, 2, -10, true, 0},
  };
  // X values are compared without their sign. An end of -11 lies farther out than a start of 10,
  // while a start and reduce-from of -10 with an end of 2 pass. With the option on, the
  // reduce-from X must lie between end and start: 12 is outside 10, and 1 is inside 2.
  for (const Case& c : cases) {
    CPartoffFields f;
    f.startX = c.startX;
    f.endX = c.endX;
    f.reduceFromX = c.fromX;
    f.bReduceSpeed = c.reduce;
    EXPECT_EQ(f.Check(), c.id) << c.startX << " " << c.endX << " " << c.fromX;
  }
}

TEST_F(PartoffTest, PartCatcher) {
  mt.nPartCatcher = 1;
  // The toggle asks for the opposite of the machine's present state: the catcher is open (1), so
  // the new operation closes it (0). The caller owns the result.
  std::unique_ptr<CNC_PartCatcher> toggle(CNC_PartCatcher::CreateToggle(mt));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->m_bOpen, 0);
  CString text;
  toggle->GetOpDescription(text);
  EXPECT_STREQ(text.GetString(), "Chwytak części Close");
  toggle->SetMachineTool(&mt);
  toggle->Execute(&doc);
  // Execute updates the machine's own state as well as writing the record, so the next toggle
  // would open the catcher.
  EXPECT_EQ(mt.nPartCatcher, 0);
  EXPECT_EQ(Keywords(), (std::vector<std::string>{"CATCHER"}));

  // The target starts out closed, so reading 1 from it afterwards can only come from the record.
  CNC_PartCatcher open(1), back(0);
  const std::vector<unsigned char> bytes = StoreRecord(open, &doc);
  // The record is the open flag alone, four bytes.
  EXPECT_EQ(bytes.size(), 4u);
  LoadRecord(back, bytes, &doc);
  EXPECT_EQ(back.m_bOpen, 1);

  // The catcher opens when position 6 holds a word (flag word 6); value
  // word 6 does not count.
  std::vector<WORD> words(8, 0);
  std::vector<int16_t> flags(20, 0);
  flags[6] = 3;
  CNcLegacyRecord record;
  // The record only points into the two vectors. They must outlive it, and the later changes to
  // flags[6] and words[6] reach the second constructor without filling the record again.
  record.pWords = words.data();
  record.nWords = static_cast<int>(words.size());
  record.pFlags = flags.data();
  record.nFlags = static_cast<int>(flags.size());
  // The flag word is 3, yet the result is 1: the word is reduced to open or closed and not copied.
  EXPECT_EQ(CNC_PartCatcher(&doc, record, 1.0).m_bOpen, 1);
  flags[6] = 0;
  words[6] = 3;
  EXPECT_EQ(CNC_PartCatcher(&doc, record, 1.0).m_bOpen, 0);
}

}  // namespace
