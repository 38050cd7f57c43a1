// Checks the engines' refusal result and its report: a refusal shows its
// message once (by id, or with one or two inserts) and sets the abort flag,
// a refusal without a message only sets the flag, a success does neither.
#include "core/EngineStatus.h"

#include <gtest/gtest.h>

#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "core/StringTable.h"

namespace {

class EngineStatusTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(AppStringTable().AddResource("60101 \"%1 : cannot cut with %2\"\n")); }
  void SetUp() override { g_AbortFlag = false; }
  void TearDown() override { g_AbortFlag = false; }

  CHeadlessMessageService m_ui;
  CScopedMessageService m_scope{m_ui};
};

TEST_F(EngineStatusTest, ReportShowsARefusalOnceAndStopsTheRun) {
  struct Case {
    const char* what;
    CEngineStatus status;
    std::vector<UINT> ids;
    const char* text;  // of the one message shown
    bool flag;
  } cases[] = {
      {"success", CEngineStatus(), {}, nullptr, false},
      {"by id", CEngineStatus::Failure(60101), {60101}, "%1 : cannot cut with %2", true},
      {"one insert", CEngineStatus::Failure(60101, "Pocket"), {60101}, "Pocket : cannot cut with ?", true},
      {"two inserts", CEngineStatus::Failure(60101, "Groove", "a drill"), {60101}, "Groove : cannot cut with a drill",
       true},
      // An empty insert is still an insert: the text is formatted.
      {"empty insert", CEngineStatus::Failure(60101, ""), {60101}, " : cannot cut with ?", true},
      {"without a message", CEngineStatus::Stopped(), {}, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_ui.Clear();
    g_AbortFlag = false;
    EXPECT_EQ(c.status.Failed(), c.flag);
    EXPECT_EQ(ReportEngineStatus(c.status), !c.flag);
    EXPECT_EQ(m_ui.Ids(), c.ids);
    if (c.text) {
      EXPECT_EQ(m_ui.Calls()[0].text, c.text);
    }
    EXPECT_EQ(g_AbortFlag, c.flag);
  }
}

TEST_F(EngineStatusTest, ReportNeverClearsTheFlag) {
  g_AbortFlag = true;
  EXPECT_TRUE(ReportEngineStatus(CEngineStatus()));
  EXPECT_TRUE(g_AbortFlag);
}

}  // namespace
