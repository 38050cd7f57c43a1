// Checks the machine tool's spindle and feed state with its SPINDLE record
// (feed-mode conversions, stop, restart, reverse and the restart message),
// the cycle openers and their expansion lists, subroutine bodies and calls,
// the repeat records, the profile elements of turning cycles and the
// one-record commands with their state changes.
#include <cmath>

#include "model/ClCycle.h"
#include "model/ClMillCycle.h"
#include "model/ClModal.h"
#include "model/ClProgram.h"
#include "model/ClSetup.h"
#include "model/ClTool.h"
#include "model/ClTurnCycle.h"
#include "model/MachineToolMessages.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "testing/MachineToolTestSupport.h"

namespace {

using Records = std::vector<std::string>;

// The tests drive `mt` through its commands and then read back two things: the records that
// reached `mt.clList` and the fields the command left on the machine. The constructor registers
// the message texts and starts output, so each test begins with an empty main list that accepts
// records. Cycle openers and subroutines redirect later records into a list of their own, so the
// matching EndCycle or Subend has to run before anything reaches the main list again. Several
// switches are globals, so a test that turns one on can affect the tests after it.
class MachineToolSpindleTest : public MachineToolTest {
 protected:
  MachineToolSpindleTest() {
    RegisterMachineToolMessages();
    StartOutput();
  }
  // OneRecordCommandsAndTheirState sets this global to 1. Without the clearing it would outlive
  // the fixture.
  ~MachineToolSpindleTest() override { g_OpNumberRecords = 0; }

  // A missing record is reported with EXPECT, because ASSERT cannot be used in a function that
  // returns a value. The static default record gives the returned reference something to point at
  // in that case. A reference to a real record points into the list, so it is valid only until
  // that record is deleted.
  const CCL_Spindle& LastSpindle() {
    const auto* record = dynamic_cast<const CCL_Spindle*>(mt.clList.GetTail());
    EXPECT_NE(record, nullptr);
    static const CCL_Spindle none;
    return record ? *record : none;
  }
};

}  // namespace

// The rate per revolution is the rate per minute divided by the speed, 200 / 1000 = 0.2. For
// threads per inch the pitch comes first, 25.4 / 20 = 1.27 mm per revolution, and the rate per
// minute follows as 1.27 * 500 = 635.
TEST_F(MachineToolSpindleTest, FeedModesConvertBetweenPerMinuteAndPerRevolution) {
  struct Case {
    int feedMode;
    double speed;
    double feed;
    double perMin;
    double perRev;
    int direction;
  } cases[] = {
      {1, 1000, 200, 200, 0.2, 0},  // per minute
      {0, 500, 100, 100, 0.2, 0},   // per revolution: the operations pass a rate per minute
      {1, 0, 200, 200, 0.0, 2},     // no speed: stopped, no rate per revolution
      {4, 500, 20, 635, 1.27, 0},   // 20 threads per inch
      {5, 800, 300, 7, 0.5, 0},     // other modes keep the last rates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feedMode);
    // These seeds differ from what the converting rows expect, so a rate that is not written shows
    // up. The stopped row must overwrite 0.5 with 0, while mode 5 must leave both values alone.
    mt.dblFeedPerMin = 7;
    mt.dblFeedPerRev = 0.5;
    mt.SetSpindleAndFeed(c.speed, 0, 3000, 0, c.feed, 50, c.feedMode, 0);
    EXPECT_NEAR(mt.dblFeedPerMin, c.perMin, 1e-9);
    EXPECT_NEAR(mt.dblFeedPerRev, c.perRev, 1e-9);
    const CCL_Spindle& record = LastSpindle();
    EXPECT_EQ(record.m_nDirection, c.direction);
    EXPECT_EQ(record.m_nFeedType, c.feedMode);
    EXPECT_NEAR(record.m_dFeedPerMin, c.perMin, 1e-9);
    EXPECT_NEAR(record.m_dFeedPerRev, c.perRev, 1e-9);
    EXPECT_EQ(record.m_dMaxSpin, 3000);
    EXPECT_EQ(record.m_dFeedZ, 50);
  }
}

// With the constant surface speed flag set, a surface speed of 0 wins over the speed and direction
// passed in, and the record says stopped at 0 rpm. The same call with 180 turns the spindle in the
// direction given.
TEST_F(MachineToolSpindleTest, SurfaceSpeedModeStopsWithoutASurfaceSpeed) {
  mt.SetSpindleAndFeed(-1200, 1, 2500, 1, 100, 50, 1, 0);
  EXPECT_EQ(LastSpindle().m_nDirection, 2);
  EXPECT_EQ(LastSpindle().m_dRpm, 0.0);

  mt.SetSpindleAndFeed(-1200, 1, 2500, 1, 100, 50, 1, 180);
  EXPECT_EQ(LastSpindle().m_nConstSpeed, 1);
  EXPECT_EQ(LastSpindle().m_nDirection, 1);
  EXPECT_EQ(LastSpindle().m_dRpm, 1200);  // the magnitude
  EXPECT_EQ(LastSpindle().m_dSurfaceSpeed, 180);
}

TEST_F(MachineToolSpindleTest, StopAndRestartKeepTheSpeedAndDirection) {
  mt.SetSpindleSpeed(1500, 1);
  // The stop record carries 0 rpm, but the machine still remembers 1500 and direction 1. The
  // restart below depends on that memory.
  mt.SpindleCommand(0);
  EXPECT_EQ(mt.nSpindleDir, 2);
  EXPECT_EQ(LastSpindle().m_dRpm, 0.0);

  mt.SpindleCommand(1);
  EXPECT_EQ(mt.nSpindleDir, 1);
  EXPECT_EQ(LastSpindle().m_dRpm, 1500);
  EXPECT_EQ(LastSpindle().m_nDirection, 1);

  mt.SpindleCommand(2);  // reverse
  EXPECT_EQ(LastSpindle().m_nDirection, 0);
  mt.SpindleCommand(3);  // back to the direction before the reversal
  EXPECT_EQ(LastSpindle().m_nDirection, 1);
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(MachineToolSpindleTest, RestartWithoutAKnownSpeedShowsItsMessageAndAborts) {
  // Commands 1 and 3 both resume an earlier state, so both need a known speed. Command 2 is left
  // out because it shows no message for a spindle at speed 0.
  for (int command : {1, 3}) {
    SCOPED_TRACE(command);
    StartOutput();  // the spindle of a reset machine is stopped, its speed unknown
    // Without this the second pass would find the message of the first one still in the log, and
    // the comparison with a single id would fail.
    messages.Clear();
    mt.SpindleCommand(command);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33507});
    EXPECT_EQ(messages.Calls()[0].text,
              "Nie można ponownie uruchomić Wrzeciona, ponieważ obroty Wrzeciona nie są znane.");
    EXPECT_TRUE(g_AbortFlag);
    // A refused restart leaves no trace but the message and the abort flag: no record is written
    // and the direction stays 2.
    EXPECT_TRUE(mt.clList.IsEmpty());
    EXPECT_EQ(mt.nSpindleDir, 2);
  }
}

TEST_F(MachineToolSpindleTest, ReversingAStoppedSpindleStartsItClockwiseOnlyWithASpeed) {
  mt.SpindleCommand(2);  // speed 0: stopped again
  EXPECT_EQ(LastSpindle().m_nDirection, 2);

  // Setting the fields directly gives a stopped spindle with a known speed, without writing a
  // record first.
  mt.dblSpindleSpeed = 800;
  mt.nSpindleDir = 2;
  mt.SpindleCommand(2);
  EXPECT_EQ(LastSpindle().m_nDirection, 0);
  EXPECT_EQ(LastSpindle().m_dRpm, 800);
}

// This covers the machine's own `bOutput` flag; NoCycleIsOpenedWhileOutputIsOff covers the global
// one.
TEST_F(MachineToolSpindleTest, NoSpindleRecordWhileOutputIsOff) {
  mt.bOutput = 0;
  mt.SetSpindleSpeed(1000, 0);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_EQ(mt.dblSpindleSpeed, 1000);  // the state changes all the same
}

TEST_F(MachineToolSpindleTest, ACycleCollectsTheFollowingRecordsUntilItEnds) {
  // Opening the cycle makes the drill record's expansion list the current list, so the two moves
  // that follow go there and not into the main list.
  mt.DrillDeep(10, 2, -15, 1, 0.5, CLDRILL_DWELL, 3, nullptr);
  mt.Goto(C3dPoint(5, 5, 2), 1);
  g_RecordLevel = 1;
  mt.Goto(C3dPoint(5, 5, -15), 0);
  // EndCycle returns to the main list and sets the record level back to 0. Without it the move to
  // Z 50 would also end up inside the drill record.
  mt.EndCycle();
  mt.Goto(C3dPoint(5, 5, 50), 1);

  EXPECT_EQ(DescribeRecords(mt.clList), (Records{"DRILL", "GOTO rapid 5 5 50"}));
  auto* drill = dynamic_cast<CCL_Drill*>(mt.clList.GetHead());
  ASSERT_NE(drill, nullptr);
  // DrillDeep adds its own flag to the caller's options and does not replace them.
  EXPECT_EQ(drill->m_nOptions, CLDRILL_DWELL | CLDRILL_DEEP);
  EXPECT_EQ(drill->m_nPecks, 3);
  EXPECT_EQ(DescribeRecords(drill->m_listExpansion), (Records{"GOTO rapid 5 5 2", "GOTO feed 5 5 -15"}));
  EXPECT_EQ(g_RecordLevel, 0);
  EXPECT_EQ(mt.nListDepth, 0);
}

TEST_F(MachineToolSpindleTest, CycleRecordsTakeTheirArgumentsInOrder) {
  mt.DrillPeck(10, 2, -15, 1, 0, CLDRILL_DEEP, 2, nullptr);
  // Each cycle is closed before the next one opens. Otherwise the next record would be nested in
  // this one's expansion list and the count of 5 below would fail.
  mt.EndCycle();
  mt.RectPocket(2, -8, 1, C3dPoint(10, 20, 0), 40, 30, 0.5, 2, 1);
  mt.EndCycle();
  mt.ThreadCycle(C3dPoint(0, 10), C3dPoint(-30, 10), 1.2, 1.5, 29, 2, 6, 2, 1, 1.5, CLTHREAD_PITCH, 1);
  mt.EndCycle();
  mt.GrooveCycle(C3dPoint(-10, 20), C3dPoint(-14, 16), 1, 0);
  mt.EndCycle();
  mt.BoxFaceCycle(C3dPoint(1, 2), C3dPoint(3, 4), 1);
  mt.EndCycle();

  ASSERT_EQ(mt.clList.GetCount(), 5);
  POSITION pos = mt.clList.GetHeadPosition();
  // GetNext moves `pos` on with each call, so these casts must follow the order in which the
  // cycles were opened.
  const auto* peck = dynamic_cast<const CCL_Drill*>(mt.clList.GetNext(pos));
  ASSERT_NE(peck, nullptr);
  EXPECT_EQ(peck->m_nOptions, CLDRILL_DEEP | CLDRILL_CHIP_BREAK);
  const auto* pocket = dynamic_cast<const CCL_Rectpocket*>(mt.clList.GetNext(pos));
  ASSERT_NE(pocket, nullptr);
  EXPECT_EQ(pocket->m_dDepthPlane, -8);
  EXPECT_EQ(pocket->m_dWidth, 40);
  EXPECT_EQ(pocket->m_dHeight, 30);
  EXPECT_EQ(pocket->m_nClimb, 1);
  const auto* thread = dynamic_cast<const CCL_Threadcycle*>(mt.clList.GetNext(pos));
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(thread->m_dThreadDepth, 1.2);
  EXPECT_EQ(thread->m_dRunout, 2);
  EXPECT_EQ(thread->m_nRoughCuts, 6);
  EXPECT_EQ(thread->m_nStarts, 1);
  EXPECT_EQ(thread->m_nPitchType, CLTHREAD_PITCH);
  EXPECT_EQ(thread->m_nExternal, 1);
  const auto* groove = dynamic_cast<const CCL_Groovecycle*>(mt.clList.GetNext(pos));
  ASSERT_NE(groove, nullptr);
  EXPECT_EQ(groove->m_ptEnd, C3dPoint(-14, 16));
  EXPECT_EQ(groove->m_nPlunge, 0);
  EXPECT_NE(dynamic_cast<const CCL_BoxFacecycle*>(mt.clList.GetNext(pos)), nullptr);
  EXPECT_EQ(mt.nListDepth, 0);
}

TEST_F(MachineToolSpindleTest, NoCycleIsOpenedWhileOutputIsOff) {
  g_ClOutputOn = 0;
  mt.CircPocket(2, -8, 1, C3dPoint(), 10, 1, 0);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_EQ(mt.nListDepth, 0);
  // An opener that writes no record must not push a list either, since EndCycle without output
  // pops nothing.
  EXPECT_EQ(mt.pCurrentList, &mt.clList);
}

TEST_F(MachineToolSpindleTest, SubroutineBodiesAndCalls) {
  mt.Subroutine("POCKET", 7);
  mt.Goto(C3dPoint(1, 2, 3), 0);
  // Subend appends the END record to the body before it returns to the main list.
  mt.Subend("POCKET", 7);
  const double values[] = {1.5, -2};
  // Each value becomes a PPFUN record ahead of the call, numbered from 136 upwards: 1.5 goes out
  // as function 136 and -2 as 137. The call record itself is described as WORK.
  mt.Subcall("POCKET", 7, 3, values, 2);

  EXPECT_EQ(DescribeRecords(mt.clList), (Records{"SUBROUTINE", "PPFUN", "PPFUN", "WORK"}));
  auto* sub = dynamic_cast<CCL_Subroutine*>(mt.clList.GetHead());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->m_strName, "POCKET");
  EXPECT_EQ(DescribeRecords(sub->m_lstRecords), (Records{"GOTO feed 1 2 3", "END"}));
  POSITION pos = mt.clList.FindIndex(1);
  const auto* first = dynamic_cast<const CCL_PPFun*>(mt.clList.GetNext(pos));
  const auto* second = dynamic_cast<const CCL_PPFun*>(mt.clList.GetNext(pos));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->m_nFunction, 136);
  EXPECT_EQ(first->m_dValue, 1.5);
  EXPECT_EQ(second->m_nFunction, 137);
  const auto* call = dynamic_cast<const CCL_Subcall*>(mt.clList.GetTail());
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->m_nSubId, 7);
  EXPECT_EQ(call->m_nRepeat, 3);
  EXPECT_EQ(mt.nListDepth, 0);
}

TEST_F(MachineToolSpindleTest, ASubroutineBeyondTheDeepestListIsRefused) {
  // The drills are never closed, so each one nests in the one before until the stack is exactly
  // full. Reaching the limit is still allowed; only the next push aborts.
  for (int i = 0; i < CMachineTool::kMaxListDepth; ++i) mt.Drill(1, 1, 1, 1, 0, 0, 0, nullptr);
  ASSERT_FALSE(g_AbortFlag);
  mt.Subroutine("DEEP", 1);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33580});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(mt.nListDepth, CMachineTool::kMaxListDepth);
}

// The entry code tells the forms apart: 1 opens a repeat, 4 gives an affine placement and 2 closes
// the repeat.
TEST_F(MachineToolSpindleTest, RepeatRecordsInTheirThreeForms) {
  mt.RepeatOp(1, 3, 2, 0, 1);
  mt.RepeatAffine(1, 0, 0, 1, 5, 6, 0.25);
  mt.RepeatEnd();
  ASSERT_EQ(mt.clList.GetCount(), 3);
  POSITION pos = mt.clList.GetHeadPosition();
  const auto* start = dynamic_cast<const CCL_RepeatOp*>(mt.clList.GetNext(pos));
  const auto* affine = dynamic_cast<const CCL_RepeatOp*>(mt.clList.GetNext(pos));
  const auto* end = dynamic_cast<const CCL_RepeatOp*>(mt.clList.GetNext(pos));
  ASSERT_TRUE(start && affine && end);
  EXPECT_EQ(start->m_nEntry, 1);
  EXPECT_EQ(start->m_nCountX, 3);
  EXPECT_EQ(start->m_nCountY, 2);
  EXPECT_EQ(start->m_nDirection, 1);
  EXPECT_EQ(affine->m_nEntry, 4);
  EXPECT_EQ(affine->m_dYC, 6);
  EXPECT_EQ(affine->m_dAngle, 0.25);
  EXPECT_EQ(end->m_nEntry, 2);
}

TEST_F(MachineToolSpindleTest, CycleGeometryMirrorsTheProfileElements) {
  // Mirroring negates Y, so the start (0, 10) becomes (0, -10). The first flag asks for a point
  // record at the start of the element: the line adds a point and a line, the arc only a circle,
  // which makes three records.
  mt.CycleGeometry(C3dLine(C3dPoint(0, 10), C3dPoint(-20, 10)), TRUE, TRUE);
  mt.CycleGeometry(C3dArc(1, C3dPoint(-20, 10), C3dPoint(-20, 15), C3dPoint(-25, 15)), FALSE, TRUE);
  mt.CycleGeometry(C3dPoint(1, 1), FALSE, FALSE);  // other kinds add nothing

  ASSERT_EQ(mt.clList.GetCount(), 3);
  POSITION pos = mt.clList.GetHeadPosition();
  const auto* point = dynamic_cast<const CCL_Point*>(mt.clList.GetNext(pos));
  const auto* line = dynamic_cast<const CCL_Line*>(mt.clList.GetNext(pos));
  const auto* circle = dynamic_cast<const CCL_Circle*>(mt.clList.GetNext(pos));
  ASSERT_TRUE(point && line && circle);
  EXPECT_EQ(point->m_Point, C3dPoint(0, -10));
  EXPECT_EQ(line->m_Line.end, C3dPoint(-20, -10));
  EXPECT_EQ(circle->m_Arc.centre, C3dPoint(-20, -15));
  EXPECT_EQ(circle->m_Arc.dir, 2);  // a mirrored arc turns the other way
}

TEST_F(MachineToolSpindleTest, OneRecordCommandsAndTheirState) {
  mt.Remark("Operation 1", "");
  mt.Remark("Op ", "drill");
  mt.SetCoolant(1);
  mt.SetChuck(2);
  mt.SetPartCatcher(1);
  // The dwell is given in seconds while the cycle time counts minutes, so it adds 3 / 60 = 0.05.
  mt.Dwell(3);
  mt.OperationNumber(4, TRUE);  // operation-number records are off
  g_OpNumberRecords = 1;
  mt.OperationNumber(5, TRUE);

  EXPECT_EQ(DescribeRecords(mt.clList), (Records{"REMARK", "REMARK", "COOLANT", "CHUCK", "CATCHER", "DWELL", "OPNUM"}));
  POSITION pos = mt.clList.GetHeadPosition();
  EXPECT_EQ(dynamic_cast<const CCL_Remark*>(mt.clList.GetNext(pos))->m_strText, "Operation 1");
  EXPECT_EQ(dynamic_cast<const CCL_Remark*>(mt.clList.GetNext(pos))->m_strText, "Op drill");
  EXPECT_EQ(g_CoolantState, 1);
  EXPECT_EQ(mt.nChuck, 2);
  EXPECT_EQ(mt.nPartCatcher, 1);
  EXPECT_NEAR(mt.dblCycleTime, 3.0 / 60.0, 1e-9);
  EXPECT_EQ(mt.nOperationNumber, 5);
  EXPECT_EQ(dynamic_cast<const CCL_OperationNumber*>(mt.clList.GetTail())->m_nOpNumber, 5);

  // Without output the state changes, the operation number does not.
  g_ClOutputOn = 0;
  mt.SetCoolant(0);
  mt.OperationNumber(9, TRUE);
  EXPECT_EQ(g_CoolantState, 0);
  // The number stays 5 because it changes only when a record can be written, unlike the coolant
  // state above.
  EXPECT_EQ(mt.nOperationNumber, 5);
  EXPECT_EQ(mt.clList.GetCount(), 7);
}
