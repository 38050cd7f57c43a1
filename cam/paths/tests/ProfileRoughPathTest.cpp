// Profile-parallel roughing: the offset steps of both senses, the passes
// cut from the outermost one inwards and each cut in its stored direction,
// the last pass next to the profile, and the refusals that stop the run
// with a message: a stock boundary that makes no outline, a side sign
// that would never let the offsets grow, and memory running out.
#include "LathePathTestSupport.h"
#include "testing/FailingInserts.h"

namespace pathtest {
namespace {

class ProfileRoughTest : public LatheFixture {
 protected:
  void SetUp() override {
    LatheFixture::SetUp();
    lathe.toolType = 6;
    lathe.primaryAngle = 0.0;
    lathe.includedAngle = 35.0;
    engine.m_nSide = 1;
    engine.m_dTurnValue = 1.0;
    lathe.position = C3dPoint(40, 40, 0);
  }
  // The finished profile: a line at radius 0.5 from X 28 to 2.
  void Profile() {
    engine.m_lstContour.Init("Pass1.tmp");
    engine.m_lstContour.AddTail(CSpan(C3dPoint(28, 0.5, 0), C3dPoint(15, 0.5, 0)));
    engine.m_lstContour.AddTail(CSpan(C3dPoint(15, 0.5, 0), C3dPoint(2, 5, 0)));
  }
  void Stock(double x1, double y1, double x2, double y2) {
    SetRectangle(engine.m_lstClip, "Clip.tmp", x1, y1, x2, y2);
  }
};

// The radius of the straight stretch of each pass, in cutting order.
std::vector<double> PassRadii(const Log& log) {
  std::vector<double> radii;
  for (const std::string& line : log) {
    if (line.rfind("F 28,", 0) != 0 || line == "F 28,5,0") continue;
    radii.push_back(std::stod(line.substr(5)));
  }
  return radii;
}

std::vector<double> Steps(double first, double step, int count) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i * step);
  return v;
}

TEST_F(ProfileRoughTest, PassesAreCutFromTheOutermostInwards) {
  Profile();
  Stock(0, 0, 30, 30);
  EXPECT_TRUE(ReportEngineStatus(engine.ProfileRoughing(0.8, 0.8, 1, 0)));
  EXPECT_TRUE(messages.Ids().empty());
  // Offsets 0.8, 2.8 ... 28.8 from the profile at radius 0.5.
  const std::vector<double> radii = PassRadii(lathe.log);
  ASSERT_EQ(radii.size(), 15u);
  const std::vector<double> expected = Steps(29.3, -2.0, 15);
  for (size_t i = 0; i < radii.size(); ++i) EXPECT_NEAR(radii[i], expected[i], 1e-3) << i;
  // Each pass runs from the right along the profile and its taper.
  EXPECT_EQ(Log(lathe.log.end() - 5, lathe.log.end()),
            (Log{"F 28,1.3,0", "F 15.135,1.3,0", "F 2.262,5.756,0", "R 2.262,6,0", "R 28,6,0"}));
  EXPECT_FALSE(engine.m_lstContour.m_bInUse);
  EXPECT_FALSE(engine.m_lstClip.m_bInUse);
}

TEST_F(ProfileRoughTest, TheLargerOffsetGrowsByTheFullStep) {
  Profile();
  Stock(0, 0, 30, 30);
  ReportEngineStatus(engine.ProfileRoughing(0.8, 0.4, 1, 0));
  // Axial offsets 0.8 + 2 k up to 28.8 (15 passes), radial 0.4 + k. The
  // axial shift pushes the outer passes past the stock's end, where they
  // start.
  EXPECT_EQ(lathe.Lines("F 28,5,0").size() + 1, 15u);
  std::vector<double> flats;
  for (size_t i = 1; i < lathe.log.size(); ++i) {
    const std::string& a = lathe.log[i - 1];
    const std::string& b = lathe.log[i];
    if (a.rfind("F ", 0) == 0 && b.rfind("F ", 0) == 0 && a.substr(a.find(',')) == b.substr(b.find(','))) {
      flats.push_back(std::stod(a.substr(a.find(',') + 1)));
    }
  }
  ASSERT_GE(flats.size(), 10u);
  EXPECT_NEAR(flats.back(), 0.9, 1e-3);
  for (size_t i = 1; i < flats.size(); ++i) EXPECT_NEAR(flats[i - 1] - flats[i], 1.0, 1e-3) << i;
}

TEST_F(ProfileRoughTest, ReversedPassesRunTheOtherWayInTheSameOrder) {
  Profile();
  Stock(0, 0, 30, 30);
  ReportEngineStatus(engine.ProfileRoughing(0.8, 0.8, 1, 1));
  const Log& log = lathe.log;
  std::vector<double> ends;
  for (const std::string& line : log) {
    if (line.rfind("F 28,", 0) == 0 && line != "F 28,5,0") ends.push_back(std::stod(line.substr(5)));
  }
  ASSERT_EQ(ends.size(), 15u);
  EXPECT_NEAR(ends.front(), 29.3, 1e-3);
  EXPECT_NEAR(ends.back(), 1.3, 1e-3);
}

TEST_F(ProfileRoughTest, AnUnusableStockOrSideStopsTheRunWithAMessage) {
  struct Case {
    bool closedStock;
    int side;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    StartCase();
    Profile();
    if (c.closedStock) {
      Stock(0, 0, 30, 30);
    } else {
      engine.m_lstClip.Init("Clip.tmp");
      engine.m_lstClip.AddTail(CSpan(C3dPoint(30, 30, 0), C3dPoint(0, 30, 0)));
    }
    engine.m_nSide = c.side;
    EXPECT_FALSE(ReportEngineStatus(engine.ProfileRoughing(0.8, 0.8, 1, 0)));
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_PATH_PROFILE_ROUGH_FAILED});
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_EQ(g_Running, 1);
    EXPECT_TRUE(lathe.log.empty());
    EXPECT_FALSE(engine.m_lstContour.m_bInUse);
    EXPECT_FALSE(engine.m_lstClip.m_bInUse);
  }
}

TEST_F(ProfileRoughTest, AFailedOffsetStopsTheRunWithAMessage) {
  // A profile of one point offsets to nothing.
  engine.m_lstContour.Init("Pass1.tmp");
  engine.m_lstContour.AddTail(CSpan(C3dPoint(10, 2, 0)));
  Stock(0, 0, 30, 30);
  EXPECT_FALSE(ReportEngineStatus(engine.ProfileRoughing(0.8, 0.8, 1, 0)));
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_PATH_PROFILE_ROUGH_FAILED});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(lathe.Lines("F ").empty());
}

// Memory running out at any one insert of the run, first to last (offsets,
// chaining, nose moves): the run is either the one made with no limit, move
// for move, or stops with its message before cutting anything.
TEST_F(ProfileRoughTest, MemoryRunningOutAtAnyInsertStopsTheRunUncut) {
  const auto run = [&](long inserts) {
    StartCase();
    engine.m_lstContour.Clear();
    engine.m_lstClip.Clear();
    engine.m_nError = 0;
    Profile();
    Stock(0, 0, 30, 30);
    lathe.position = C3dPoint(40, 40, 0);
    const CInsertLimit limit(inserts);
    return ReportEngineStatus(engine.ProfileRoughing(0.8, 0.8, 1, 0));
  };
  ASSERT_TRUE(run(-1));
  ASSERT_TRUE(messages.Ids().empty());
  const Log whole = lathe.log;
  ASSERT_FALSE(lathe.Lines("F ").empty());
  const long lost = FailEachInsertInTurn(
      run,
      [&](bool done) {
        EXPECT_FALSE(done);
        ASSERT_FALSE(messages.Ids().empty());
        EXPECT_EQ(messages.Ids().back(), IDS_PATH_PROFILE_ROUGH_FAILED);
        EXPECT_TRUE(lathe.Lines("F ").empty());
      },
      [&](bool done) {
        EXPECT_TRUE(done);
        EXPECT_EQ(lathe.log, whole);
      });
  EXPECT_GT(lost, 0);
}

TEST_F(ProfileRoughTest, CancelEndsTheCuttingButNotTheRetract) {
  Profile();
  Stock(0, 0, 30, 30);
  lathe.onNote = [](const std::string& line) {
    if (line == "F 28,27.3,0") g_UserCancel = 1;
  };
  ReportEngineStatus(engine.ProfileRoughing(0.8, 0.8, 1, 0));
  EXPECT_EQ(PassRadii(lathe.log).size(), 2u);
  EXPECT_EQ(lathe.log.back(), "R 28,6,0");
}

}  // namespace
}  // namespace pathtest
