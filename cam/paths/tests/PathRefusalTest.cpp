// Checks how the toolpath routines refuse their work: each hands back the
// message of its refusal and neither shows it nor stops the run itself;
// the operation's report shows it once and sets the abort flag.
#include "LathePathTestSupport.h"

namespace pathtest {
namespace {

using PathRefusalTest = LatheFixture;

TEST_F(PathRefusalTest, RoutinesReturnTheirRefusalAndTheReportShowsItOnce) {
  struct Case {
    const char* what;
    UINT id;  // 0: a refusal without a message of its own
    // A plain function pointer, so the lambdas in the table can capture nothing and get the engine
    // and machine as arguments. A row may change either before it calls its routine.
    CEngineStatus (*run)(CPathEngine& engine, CLatheRecordingMachine& machine);
  };
  const Case cases[] = {
      {"rectangular pocket narrower than the tool", IDS_PATH_POCKET_TOOL_TOO_BIG,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         // The side of 8 is smaller than the default tool diameter of 10, while the side of 20
         // would take the tool.
         C3dPoint centre(0, 0);
         return e.RectPocket(2.0, -5.0, 2.0, centre, 8.0, 20.0, 0.0, 1, 0);
       }},
      {"circular pocket without a tool diameter", IDS_PATH_POCKET_ZERO_DIAMETER,
       [](CPathEngine& e, CLatheRecordingMachine& m) {
         m.diameter = 0.0;
         C3dPoint centre(0, 0);
         return e.CircPocket(2.0, -5.0, 2.0, centre, 20.0, 1, 0);
       }},
      {"face milling with the spindle stopped", IDS_PATH_FACE_SPINDLE_STOPPED,
       [](CPathEngine& e, CLatheRecordingMachine& m) {
         // Direction 2 stands for the stopped spindle here; the machine's default is 0.
         m.spindleDir = 2;
         C3dRect area(C3dPoint(0, 0), C3dPoint(50, 30));
         return e.Skimcut(2.0, -1.0, 2.0, area, 1, 0, 1);
       }},
      {"straight slot without levels", IDS_PATH_SLOT_NO_LEVELS,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         C3dPoint start(0, 0), end(30, 0);
         return e.StraightSlot(2.0, -3.0, 2.0, start, end, 20.0, 0, 0, 1, 0);
       }},
      {"arc slot whose end is off the arc", IDS_PATH_SLOT_RADIUS,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         // The start lies 20 from the centre and the end 25, so no single arc about the centre
         // joins them.
         C3dPoint start(20, 0), centre(0, 0), end(0, 25);
         return e.ArcSlot(2.0, -3.0, 2.0, start, centre, end, 2, 12.0, 1, 0, 1, 0);
       }},
      {"groove to an empty profile", IDS_PATH_GROOVE_NO_PROFILE,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         // The list gets a name but no spans, which makes the profile empty.
         e.m_lstPasses.Init("Profile");
         C3dPoint start(10, 20, 0), end(7, 16, 0);
         return e.RadialGroove(start, end, 0, 0, 0, 0, 1, 1, 1, 0);
       }},
      {"thread mill wider than the start diameter", IDS_PATH_THREADMILL_TOOL_TOO_BIG,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         ThreadMillParameters p;
         // The default tool diameter of 10 exceeds the start diameter of 8.4. The machine tool
         // link test mills the same thread sizes with a 6 mm tool.
         p.dStartDiameter = 8.4;
         p.dThreadDiameter = 10.0;
         p.dPitch = 1.5;
         p.dDepth = 15.0;
         e.m_lstContour.AddTail(CSpan(C3dPoint(0, 0, 0)));
         return e.ThreadMillPath(p);
       }},
      {"taper without a top contour", IDS_PATH_TAPER_TOP_EMPTY,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         // Both lists are empty, and the refusal that comes back is the one for the top.
         CLinkList top, bottom;
         return e.TaperBetweenContours(top, bottom);
       }},
      {"merge of contours without length", IDS_PATH_MERGE_ZERO_LENGTH,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         CLinkList top, bottom;
         // A span built from one point has no length, so the lists are not empty but their
         // contours measure zero.
         top.AddTail(CSpan(C3dPoint(0, 0, 0)));
         bottom.AddTail(CSpan(C3dPoint(0, 0, -5)));
         return e.MergeContours(top, bottom, 1.0, 1, 0, 0, 0, 0);
       }},
      {"merge without a span length", 0,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         CLinkList top, bottom;
         top.AddTail(CSpan(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
         bottom.AddTail(CSpan(C3dPoint(0, 5, -5), C3dPoint(10, 5, -5)));
         // Both contours are 10 long, so the zero-length refusal does not apply. The span length
         // of 0.0 is what fails, and the status carries no message id.
         return e.MergeContours(top, bottom, 0.0, 1, 0, 0, 0, 0);
       }},
      {"turning that starts inside the raw material", IDS_PATH_TURN_START_IN_STOCK,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         // The stock covers X 5 to 60 and Y 15 to 45, so the start at 50,40 lies within it.
         SetRectangle(e.m_lstContour, "Stock", 5, 15, 60, 45);
         C3dPoint start(50, 40, 0), end(10, 20, 0);
         return e.TurnRoughing(start, end, 0.2, 0.5, 1, 1, nullptr);
       }},
      {"profile roughing inside an open stock outline", IDS_PATH_PROFILE_ROUGH_FAILED,
       [](CPathEngine& e, CLatheRecordingMachine&) {
         e.m_nSide = 1;
         e.m_lstContour.Init("Pass1.tmp");
         e.m_lstContour.AddTail(CSpan(C3dPoint(28, 0.5, 0), C3dPoint(15, 0.5, 0)));
         e.m_lstClip.Init("Clip.tmp");
         // A single line at Y 30 encloses no area, and the pass at Y 0.5 runs below it.
         e.m_lstClip.AddTail(CSpan(C3dPoint(30, 30, 0), C3dPoint(0, 30, 0)));
         return e.ProfileRoughing(0.8, 0.8, 1, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The row before has left its message and the abort flag set by its report, so both are
    // cleared before the checks below. The fresh machine and engine keep a row's changes, such as
    // the zero diameter, from reaching the next one.
    StartCase();
    CLatheRecordingMachine machine;
    CPathEngine engine(&machine);
    const CEngineStatus status = c.run(engine, machine);
    EXPECT_TRUE(status.Failed());
    EXPECT_EQ(status.GetMessageId(), c.id);
    EXPECT_EQ(status.GetInsertCount(), 0);
    // These two checks must come before ReportEngineStatus, which is what shows the message and
    // sets the flag.
    EXPECT_TRUE(messages.Ids().empty());
    EXPECT_FALSE(g_AbortFlag);

    // A failed status with id 0 shows nothing, yet still sets the abort flag.
    EXPECT_FALSE(ReportEngineStatus(status));
    EXPECT_EQ(messages.Ids(), c.id ? std::vector<UINT>{c.id} : std::vector<UINT>{});
    EXPECT_TRUE(g_AbortFlag);
  }
}

// A refusal found after the first one in the same call is not shown as
// well: the turning cycle keeps the first.
TEST_F(PathRefusalTest, TurningKeepsItsFirstRefusal) {
  // A flat profile (no height) that also lies outside the cycle limits.
  engine.m_lstPasses.Init("Profile");
  // Both ends are at Y 30, so the height is zero, and X 80 to 100 is beyond the limits' X 10 to
  // 50. Either condition could refuse the cycle.
  engine.m_lstPasses.AddTail(CSpan(C3dPoint(100, 30, 0), C3dPoint(80, 30, 0)));
  const C3dRect limits(C3dPoint(10, 20, 0), C3dPoint(50, 40, 0));
  C3dPoint start(50, 40, 0), end(10, 20, 0);
  const CEngineStatus status = engine.TurnRoughing(start, end, 0.0, 0.0, 1, 1, &limits);
  EXPECT_EQ(status.GetMessageId(), IDS_PATH_TURN_PROFILE_FLAT);
  // The status is never reported in this test, so the flag must still be clear.
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(lathe.Lines("F ").empty());
  // The cycle record is closed even though the cycle was refused and made no feed move.
  EXPECT_EQ(lathe.log.back(), "END");
}

}  // namespace
}  // namespace pathtest
