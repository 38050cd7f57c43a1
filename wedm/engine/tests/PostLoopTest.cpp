// Program records, the corner pre-pass and the post loop, posted through
// the recording post-processor run.
#include "MachineFixture.h"
#include "wedm/model/PostTables.h"
#include "wedm/testing/RecordingWirePost.h"

namespace wedm {

namespace {

// A record that stops the run when it is posted.
class CAbortingRecord : public CCL_Comment {
 public:
  CAbortingRecord() : CCL_Comment(CString("abort")) {}
  // The base class posts first, so this record is still output in full. The flag can only take
  // effect before the next record.
  void PostProcess(IWirePostRun& pp) override {
    CCL_Comment::PostProcess(pp);
    g_AbortFlag = true;
  }
};

}  // namespace

// The rules named here are the ones the recording run treats as defined. "LINARC" is left out, so
// a test that wants the corner pre-pass has to add it.
class PostLoopTest : public MachineTest {
 protected:
  PostLoopTest() {
    for (const char* rule : {"INIT", "IMAGES", "START", "DEBUG", "FINISH", "PPRINT", "THRDWR", "CUTWIR", "LINLIN",
                             "GOHOME", "ZPLANES", "EDMMODE", "WORK", "SUBROUTINE", "END", "PPFUN", "COMMENT"})
      pp.definedRules.insert(rule);
  }
  testing::CRecordingWirePost pp;
};

// No call threads or cuts the wire explicitly: the move brings in the threading record and GoHome
// the cut, and both rules must appear in the output.
TEST_F(PostLoopTest, SmallProgramFromInitToFinish) {
  m.SetEdmMode(2);
  m.SetZplanes(10.0, 0.0, 10.0);
  m.InsertText("PART 1");
  C3dPoint xy(10, 0, 0), uv(10, 0, 0);
  m.DrawWireMove(xy, uv, false, 0);
  m.GoHome();
  ASSERT_FALSE(g_AbortFlag);  // only a run that went through is posted
  m.PostProcessAll(pp);

  ASSERT_GE(pp.rules.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(pp.rules.begin(), pp.rules.begin() + 4),
            (std::vector<std::string>{"INIT", "IMAGES", "START", "DEBUG"}));
  EXPECT_EQ(pp.rules.back(), "FINISH");
  for (const char* rule : {"PPRINT", "THRDWR", "LINLIN", "CUTWIR", "GOHOME"})
    EXPECT_NE(std::find(pp.rules.begin(), pp.rules.end(), rule), pp.rules.end()) << rule;
  EXPECT_EQ(GetPostFlag(PF_LSTSPN), 1);
  // Once the last record is posted there is no next one, which the global shows as -1. The records
  // are also gone from the list, so a program can be posted only once.
  EXPECT_EQ(GetWireRecordGlobals().nextRecordType, -1);
  EXPECT_TRUE(m.m_clList.IsEmpty());
  EXPECT_EQ(display.progressRange, -1);
}

// Only the text before the aborting record reaches "PPRINT". The closing rule still runs and the
// list is still emptied, including the records that were not posted.
TEST_F(PostLoopTest, AbortStopsAfterTheCurrentRecordAndFinishStillRuns) {
  m.InsertText("one");
  m.AddRecord(new CAbortingRecord);
  m.InsertText("never");
  m.PostProcessAll(pp);
  EXPECT_EQ(std::count(pp.rules.begin(), pp.rules.end(), "PPRINT"), 1);
  EXPECT_EQ(pp.rules.back(), "FINISH");
  EXPECT_TRUE(m.m_clList.IsEmpty());
}

TEST_F(PostLoopTest, ProgressDialogAboveFiftyAndTheCancelQuestion) {
  // The threshold applies to twice the record count, which is also the dialog's range: 25 records
  // give 50 and no dialog, 26 give 52 and show it.
  for (int records : {25, 26}) {
    display.progressRange = -1;
    for (int i = 0; i < records; ++i) m.InsertText("x");
    m.PostProcessAll(pp);
    EXPECT_EQ(display.progressRange, records > 25 ? 2 * records : -1) << records;
  }
  // Cancelled at the fifth record: No (the default) goes on, Yes stops.
  for (int answer : {IDNO, IDYES}) {
    pp.rules.clear();
    ui.Clear();
    ui.QueueAnswer(answer);
    display.progressSteps = 0;
    display.cancelAtStep = 5;
    for (int i = 0; i < 30; ++i) m.InsertText("x");
    m.PostProcessAll(pp);
    const long posted = std::count(pp.rules.begin(), pp.rules.end(), "PPRINT");
    // The record at which the user cancels is still posted, so Yes leaves 5 of the 30.
    EXPECT_EQ(posted, answer == IDYES ? 5 : 30) << answer;
    EXPECT_EQ(ui.Ids().front(), WEDM_MSG_CANCEL_POST);
    EXPECT_EQ(ui.Calls().front().style & MB_DEFBUTTON2, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_EQ(pp.rules.back(), "FINISH");
  }
}

// Records between start and end go into the subroutine's own body, so the main list shows one
// subroutine record. The call then writes its three values as functions 144, 145 and 146 ahead of
// the call record.
TEST_F(PostLoopTest, SubroutinesNestAndCallsPassTheirValues) {
  m.StartSubroutine("Frame", 7);
  m.InsertText("body");
  m.EndSubroutine("Frame", 7);
  const double values[3] = {1.5, 2.5, 3.5};
  m.CallSubroutine("FRAME", 7, 2, values, 3);
  ASSERT_EQ(Types(), (std::vector<int>{WCL_Subroutine, WCL_PPFun, WCL_PPFun, WCL_PPFun, WCL_Subcall}));
  EXPECT_EQ(Types(At<CCL_Subroutine>(0)->m_body), (std::vector<int>{WCL_Insert, WCL_Subend}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(At<CCL_PPFun>(1 + i)->m_nFunction, 144 + i);
    EXPECT_EQ(At<CCL_PPFun>(1 + i)->m_dValue, values[i]);
  }
  // Names are matched without regard to case.
  EXPECT_EQ(m.FindSubroutine("fRaMe"), At<CCL_Subroutine>(0));
  EXPECT_EQ(m.FindSubroutine("other"), nullptr);
  EXPECT_EQ(m.m_nDepth, 0);
}

// The number is stored in each case, but a record needs both the global switch and a true second
// argument. Of 3, 4 and 5 only 5 meets both.
TEST_F(PostLoopTest, OperationNumbersOnlyWhenNumberingIsOn) {
  GetWireRecordGlobals().operationNumbering = false;
  m.SetOperationNumber(3, true);
  EXPECT_TRUE(m.m_clList.IsEmpty());
  EXPECT_EQ(m.m_nOperationNumber, 3);
  GetWireRecordGlobals().operationNumbering = true;
  m.SetOperationNumber(4, false);
  m.SetOperationNumber(5, true);
  // The switch is global and would carry over into other tests, so it is turned off as soon as it
  // has served.
  GetWireRecordGlobals().operationNumbering = false;
  ASSERT_EQ(Types(), (std::vector<int>{WCL_OperationNumber}));
  EXPECT_EQ(At<CCL_OperationNumber>(0)->m_nNumber, 5);
  m.RepeatRecord(1, 2, 3, 0, 1);
  m.RepeatTransform(1, 0, 0, 1, 5, 5, 0.5);
  m.RepeatEnd();
  EXPECT_EQ(At<CCL_RepeatOp>(1)->m_nKind, CCL_RepeatOp::kStart);
  EXPECT_EQ(At<CCL_RepeatOp>(2)->m_nKind, CCL_RepeatOp::kTransform);
  EXPECT_EQ(At<CCL_RepeatOp>(3)->m_nKind, CCL_RepeatOp::kEnd);
}

namespace {

// A straight move along X with a vertical wire: the lower end runs at z 0 and the upper end at z
// 10 over the same x values.
CCL_Linlin* Move(double x1, double x2) {
  return new CCL_Linlin(C3dPoint(x1, 0, 0), C3dPoint(x2, 0, 0), C3dPoint(x1, 0, 10), C3dPoint(x2, 0, 10), 0, 0,
                        false, 0);
}

// All three points of each arc are equal, so the arc has no length and only marks the corner at x.
CCL_Arcarc* CornerArc(double x) {
  const C3dPoint p(x, 0, 0), q(x, 0, 10);
  return new CCL_Arcarc(C3dArc(2, p, p, p), C3dArc(2, q, q, q), 0, 0, CCL_Arcarc::kGeneral, 1);
}

}  // namespace

// The arc at 5 disappears into the move before it, which takes over its corner point, so eight
// records become seven. The arc at 10 comes after the switch to mode 4 and stays a record of its
// own.
TEST_F(PostLoopTest, CornerPrePassFoldsCornerArcsUntilTheFirstFourAxisMode) {
  m.AddRecord(Move(0, 5));
  m.AddRecord(CornerArc(5));
  m.AddRecord(Move(5, 8));
  m.AddRecord(Move(8, 9));
  m.AddRecord(new CCL_EdmMode(4));
  m.AddRecord(Move(9, 10));
  m.AddRecord(CornerArc(10));
  m.AddRecord(Move(10, 12));

  m.ApplyLinarc(pp);  // no "LINARC" rule: nothing
  EXPECT_EQ(m.m_clList.GetCount(), 8);
  pp.definedRules.insert("LINARC");
  m.ApplyLinarc(pp);
  EXPECT_EQ(Types(), (std::vector<int>{WCL_Linlin, WCL_Linlin, WCL_Linlin, WCL_EdmMode, WCL_Linlin, WCL_Arcarc,
                                       WCL_Linlin}));
  EXPECT_TRUE(At<CCL_Linlin>(0)->IsLinarc());
  EXPECT_EQ(At<CCL_Linlin>(0)->m_xyCorner.x, 5.0);
  EXPECT_FALSE(At<CCL_Linlin>(1)->IsLinarc());
  EXPECT_FALSE(At<CCL_Linlin>(4)->IsLinarc());
  EXPECT_EQ(display.progressRange, -1);

  // The dialog shows above 50 records.
  for (int records : {50, 51}) {
    m.ClearClList();
    m.Reset(C3dPoint(0, 0, 0));
    display.progressRange = -1;
    for (int i = 0; i < records; ++i) m.InsertText("x");
    m.ApplyLinarc(pp);
    // Here the plain record count decides: 50 records show no dialog and 51 give a range of 51.
    // The post loop compares twice the count instead.
    EXPECT_EQ(display.progressRange, records > 50 ? 51 : -1) << records;
  }
}

}  // namespace wedm
