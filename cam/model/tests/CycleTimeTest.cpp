// Checks the cycle-time estimate: the time of rapid, feed, plunge and arc
// moves and of dwells, what goes to the running total and what to the
// operation's record, the record's totals and numbering, and the text form
// of a time at the minute, hour and day boundaries.
#include <cmath>
#include <limits>

#include "core/StringTable.h"
#include "model/CycleTime.h"
#include "model/EstimateData.h"
#include "testing/MachineToolTestSupport.h"
#include "testing/NcTestDocument.h"

namespace {

// An operation of a given type code.
class TypedOperation : public CNC_Data {
 public:
  explicit TypedOperation(int type) : m_type(type) {}
  int GetType() const override { return m_type; }

 private:
  int m_type;
};

}  // namespace

using CycleTimeTest = MachineToolTest;

TEST_F(CycleTimeTest, RapidMovesCountForTheOperationOnly) {
  CEstimateData record(1, nullptr);
  mt.pEstimate = &record;
  // Rapid motion is timed at its own rate, not at dblFeed: 100 long in 0.01 minutes is 10000 per
  // minute. The running total becomes valid even though the move adds nothing to it.
  mt.Goto(C3dPoint(0, 0, 50), 1);  // 100 down from the start position
  EXPECT_EQ(mt.dblCycleTime, 0.0);
  EXPECT_EQ(mt.bCycleTimeValid, 1);
  EXPECT_DOUBLE_EQ(record.dblTime, 0.01);
  EXPECT_DOUBLE_EQ(record.dblRapidLength, 100.0);
  EXPECT_EQ(record.dblFeedLength, 0.0);
}

TEST_F(CycleTimeTest, FeedMoveTimes) {
  struct Case {
    const char* what;
    C3dPoint start, end;
    double feed, plunge;
    double minutes;
  };
  // Only a purely vertical downward move uses the plunge feed: 10 / 100 = 0.1 minutes. With any XY
  // motion the 3D length is divided by the normal feed, as it is for upward moves. A zero feed
  // must give zero time instead of a division by zero.
  const Case cases[] = {
      {"straight plunge at the plunge feed", {0, 0, 10}, {0, 0, 0}, 1000, 100, 0.1},
      {"plunge with XY motion at the feed", {0, 0, 10}, {0, 1, 0}, 1000, 100, std::sqrt(101.0) / 1000},
      {"upward move at the feed", {0, 0, 0}, {0, 0, 10}, 1000, 100, 0.01},
      {"zero feed costs nothing", {0, 0, 0}, {30, 40, 0}, 0, 100, 0.0},
      {"zero plunge feed costs nothing", {0, 0, 10}, {0, 0, 0}, 1000, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The total accumulates over calls, so without this reset each case would also hold the times
    // before it.
    mt.ResetCycleTime();
    mt.dblFeed = c.feed;
    mt.dblPlungeFeed = c.plunge;
    // The second point is the arc centre. A straight move, direction 0, has none, so the end point
    // fills the slot.
    mt.AddMoveTime(c.start, c.end, c.end, 0, 0);
    EXPECT_DOUBLE_EQ(mt.dblCycleTime, c.minutes);
    EXPECT_EQ(mt.bCycleTimeValid, 1);
  }
}

TEST_F(CycleTimeTest, ArcsAreTimedAlongTheArcAndTheirRise) {
  mt.dblFeed = 100;
  CEstimateData record;
  mt.pEstimate = &record;
  // A half circle of radius 10 rising 4: planar π·10.
  mt.AddMoveTime(C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-10, 0, 4), 2, 0);
  // Unrolled, the helix is a right triangle: hypot(31.416, 4) is about 31.67, which takes about
  // 0.317 minutes at feed 100.
  const double length = std::hypot(M_PI * 10, 4.0);
  EXPECT_NEAR(record.dblFeedLength, length, 1e-9);
  EXPECT_NEAR(mt.dblCycleTime, length / 100, 1e-12);
}

TEST_F(CycleTimeTest, DwellsGoToTheRunningTotalOnly) {
  CEstimateData record;
  mt.pEstimate = &record;
  // Dwells are given in seconds while the total is kept in minutes, so 90 becomes 1.5.
  mt.AddDwellTime(90);
  EXPECT_DOUBLE_EQ(mt.dblCycleTime, 1.5);
  EXPECT_EQ(mt.bCycleTimeValid, 1);
  EXPECT_EQ(record.dblTime, 0.0);
}

TEST_F(CycleTimeTest, ResetForgetsTheTotalAndTheRecord) {
  CEstimateData record;
  mt.pEstimate = &record;
  mt.AddDwellTime(60);
  // The record is a local object here, so Reset may only drop the pointer and must not delete it.
  mt.Reset(FALSE, FALSE);
  EXPECT_EQ(mt.dblCycleTime, 0.0);
  EXPECT_EQ(mt.bCycleTimeValid, 0);
  EXPECT_EQ(mt.pEstimate, nullptr);
}

TEST_F(CycleTimeTest, TimeTextByTheSizeOfTheValue) {
  struct Case {
    double minutes;
    const char* text;
  };
  // Two units are shown and the rest is cut off, not rounded: 59.99 leaves 0.99 * 60 = 59.4, shown
  // as 59 seconds, and 125.5 loses its half minute. The switch to larger units happens exactly at
  // 60 and 1440 minutes. A day count too large for an int is held at 2147483647 with zero hours.
  const Case cases[] = {
      {0.0, "0 minut 0 sekund"},
      {0.5, "0 minut 30 sekund"},
      {59.99, "59 minut 59 sekund"},
      {60.0, "1 godzin 0 minut"},
      {125.5, "2 godzin 5 minut"},
      {1439.99, "23 godzin 59 minut"},
      {1440.0, "1 dni 0 godzin"},
      {1500.0, "1 dni 1 godzin"},
      {1e300, "2147483647 dni 0 godzin"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCycleTimeText(c.minutes), c.text) << c.minutes;
}

TEST_F(CycleTimeTest, RunningTotalTextIsUnknownBeforeTheFirstTimedMove) {
  CString text;
  // The text depends on bCycleTimeValid, so a total that was never timed differs from a timed
  // total of zero.
  mt.FormatCycleTime(text);
  EXPECT_EQ(text, "Nieznany");
  mt.AddDwellTime(125.5 * 60);
  mt.FormatCycleTime(text);
  EXPECT_EQ(text, "2 godzin 5 minut");
  mt.ShowCycleTime();
  EXPECT_EQ(status.Last("time"), "time 2 godzin 5 minut");
}

TEST_F(CycleTimeTest, TranslatedTimeTextsTakeOnlyTheirNumbers) {
  // Only the two %d take values and %% becomes a single percent sign. Other specifiers stay as
  // plain text, so a translation cannot make the formatter read arguments that were not passed.
  ASSERT_TRUE(AppStringTable().LoadLanguageText("34578 \"%d min %d s %s %n 100%% %x\"\n"));
  const CString text = FormatCycleTimeText(2.5);
  // The string table is shared by the whole program, so the language is unloaded before the check
  // to leave the default texts for other tests.
  AppStringTable().UnloadLanguageModule();
  EXPECT_EQ(text, "2 min 30 s %s %n 100% %x");
}

TEST(EstimateDataTest, EmptyRecordAndTotals) {
  CEstimateData record;
  EXPECT_EQ(record.nNumber, -1);
  EXPECT_EQ(record.pOperation, nullptr);
  // The last argument selects the length total: TRUE adds 10 to rapid, FALSE adds 20 and 5 to
  // feed. Time is summed over both kinds.
  record.AddMove(10, 0.1, TRUE);
  record.AddMove(20, 2.0, FALSE);
  record.AddMove(5, 0.5, FALSE);
  double time = 0, rapid = 0, feed = 0;
  record.GetTotals(time, rapid, feed);
  EXPECT_DOUBLE_EQ(time, 2.6);
  EXPECT_DOUBLE_EQ(rapid, 10.0);
  EXPECT_DOUBLE_EQ(feed, 25.0);
}

TEST(EstimateDataTest, RecordsAreNumberedInRunOrderExceptToolDefinitions) {
  NcTestDocument doc;
  TypedOperation move(NCT_Goto), define(NCT_DefineTool), spindle(NCT_Spindle);
  doc.AddEstimateData(&move);
  ASSERT_NE(doc.machine.pEstimate, nullptr);
  EXPECT_EQ(doc.machine.pEstimate->nNumber, 1);
  EXPECT_EQ(doc.machine.pEstimate->pOperation, &move);
  // A tool definition gets no record and clears the current pointer, so later motion is not booked
  // to the previous operation. It also uses up no number, which is why the spindle operation gets
  // 2.
  doc.AddEstimateData(&define);
  EXPECT_EQ(doc.machine.pEstimate, nullptr);
  doc.AddEstimateData(&spindle);
  ASSERT_NE(doc.machine.pEstimate, nullptr);
  EXPECT_EQ(doc.machine.pEstimate->nNumber, 2);
  EXPECT_EQ(doc.estimates.GetCount(), 2);
  doc.estimates.DeleteAll();
  EXPECT_TRUE(doc.estimates.IsEmpty());
}
