// Checks the contour merge: the interpolation between the contours and the
// inside-corner test, the resampled pairs of contours of different span
// counts cut as downward strokes and as a zig-zag, constant-Z levels between
// two squares paired span to span, the question for sharp inside corners
// (No cuts nothing), and the refusal of a zero-length contour.
#include <cmath>
#include <numbers>
#include <set>

#include "PathTestSupport.h"

namespace {

using namespace pathtest;

class VectorMachine : public CRecordingMachine, public IMergeMachine {
 public:
  void Vector(int on) override { log.push_back("VECTOR " + std::to_string(on)); }
};

class MergePathTest : public PathFixture {
 protected:
  void SetUp() override {
    PathFixture::SetUp();
    engine.Attach(&vm);
    engine.SetCutterComp(1);
    vm.position = C3dPoint(0, 0, 100);
  }
  static void Polyline(CLinkList& list, std::initializer_list<C3dPoint> points) {
    const C3dPoint* previous = nullptr;
    for (const C3dPoint& p : points) {
      if (previous) list.AddTail(CSpan(*previous, p));
      previous = &p;
    }
  }
  // A square anticlockwise from (−h, −h) at z.
  static void Square(CLinkList& list, double h, double z) {
    Polyline(list, {C3dPoint(-h, -h, z), C3dPoint(h, -h, z), C3dPoint(h, h, z), C3dPoint(-h, h, z),
                    C3dPoint(-h, -h, z)});
  }
  // The end points of the feed moves.
  Log Feeds() const {
    Log out;
    for (const std::string& line : vm.log)
      if (line.rfind("F ", 0) == 0) out.push_back(line.substr(2));
    return out;
  }

  VectorMachine vm;
  CLinkList top, bottom;
};

TEST_F(MergePathTest, InterpolationAndInsideCorners) {
  const C3dPoint p = InterpolateAtZ(C3dPoint(10, 0, 0), 0, C3dPoint(0, 4, -20), -20, -5);
  EXPECT_NEAR(p.x, 7.5, 1e-12);
  EXPECT_NEAR(p.y, 1.0, 1e-12);
  EXPECT_EQ(p.z, -5);
  const C3dPoint mid = InterpolateAtZ(C3dPoint(10, 0, 3), -2, C3dPoint(0, 4, 3), -2, 7);
  EXPECT_EQ(mid, C3dPoint(5, 2, 7));

  CSpan a(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
  CSpan left(C3dPoint(10, 0, 0), C3dPoint(10, 10, 0));
  CSpan right(C3dPoint(10, 0, 0), C3dPoint(10, -10, 0));
  struct Case {
    int side;
    int towardsLeft, towardsRight;
  };
  for (const Case& c : {Case{-1, 1, 0}, Case{1, 0, 1}, Case{0, 1, 1}}) {
    engine.m_nSide = c.side;
    EXPECT_EQ(engine.IsInsideCorner(a, left), c.towardsLeft) << c.side;
    EXPECT_EQ(engine.IsInsideCorner(a, right), c.towardsRight) << c.side;
  }
}

TEST_F(MergePathTest, ResampledPairsAsDownwardStrokes) {
  Polyline(top, {C3dPoint(0, 0, 0), C3dPoint(50, 0, 0), C3dPoint(100, 0, 0)});
  Polyline(bottom, {C3dPoint(0, 10, -20), C3dPoint(60, 10, -20)});
  EXPECT_TRUE(ReportEngineStatus(engine.MergeContours(top, bottom, 3.0, 1, 0, 0, 0, 2)));
  EXPECT_FALSE(g_AbortFlag);
  const Log feeds = Feeds();
  ASSERT_EQ(feeds.size(), 2u * 35);  // 100 / 3 gives 34 steps, 35 pairs
  // Each stroke: down to the top point, then to the bottom point.
  EXPECT_EQ(feeds[2 * 17], Pt(C3dPoint(50, 0, 0)));
  EXPECT_EQ(feeds[2 * 17 + 1], Pt(C3dPoint(30, 10, -20)));
  EXPECT_EQ(feeds[2 * 1 + 1], Pt(C3dPoint(60.0 / 34, 10, -20)));
  EXPECT_EQ(feeds.back(), Pt(C3dPoint(60, 10, -20)));
  // Every stroke starts over its top point at the CLDIST plane.
  EXPECT_EQ(std::count(vm.log.begin(), vm.log.end(), "R " + Pt(C3dPoint(50, 0, 5))), 1);
  EXPECT_EQ(vm.log.back(), "Z 5");
}

TEST_F(MergePathTest, ZigZagStrokesAlternate) {
  Polyline(top, {C3dPoint(0, 0, 0), C3dPoint(5, 0, 0), C3dPoint(10, 0, 0)});
  Polyline(bottom, {C3dPoint(0, 10, -10), C3dPoint(10, 10, -10)});
  ReportEngineStatus(engine.MergeContours(top, bottom, 5.0, 1, 0, 0, 0, 0));
  // 10 / 5 gives 3 steps, 4 pairs: S1 E1 E2 S2 S3 E3 E4 S4.
  EXPECT_EQ(Feeds(), (Log{"0,0,0", "0,10,-10", "3.333,10,-10", "3.333,0,0", "6.667,0,0", "6.667,10,-10",
                          "10,10,-10", "10,0,0"}));
}

TEST_F(MergePathTest, ConstantZLevelsBetweenSquares) {
  Square(top, 20, 0);
  Square(bottom, 10, -20);
  EXPECT_TRUE(ReportEngineStatus(engine.MergeContours(top, bottom, 1.0, 3, 1, 0, 1, 0)));
  EXPECT_FALSE(g_AbortFlag);
  std::vector<double> levels;
  for (const std::string& line : Feeds()) {
    const double z = std::stod(line.substr(line.rfind(',') + 1));
    if (levels.empty() || levels.back() != z) levels.push_back(z);
  }
  EXPECT_EQ(levels, (std::vector<double>{0, -5, -10, -15, -20}));
  EXPECT_EQ(std::count(vm.log.begin(), vm.log.end(), "VECTOR 1"), 4);  // three levels and the bottom
  EXPECT_EQ(std::count(vm.log.begin(), vm.log.end(), "VECTOR 0"), 3);
  // The level at −10 lies half-way: a square of 15.
  EXPECT_NE(std::find(vm.log.begin(), vm.log.end(), "F 15,15,-10"), vm.log.end());
  EXPECT_EQ(vm.log.front(), "R -20,-20,5");
}

TEST_F(MergePathTest, SharpInsideCornersAskAndNoCutsNothing) {
  Square(top, 20, 0);
  Square(bottom, 10, -20);
  engine.m_nSide = -1;  // an anticlockwise square turns left at every corner
  messages.SetDefaultAnswer(IDNO);
  EXPECT_FALSE(ReportEngineStatus(engine.MergeContours(top, bottom, 1.0, 3, 1, 0, 0, 0)));
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_PATH_MERGE_INSIDE_CORNERS});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(vm.log.empty());

  // Corners turning away from the side: resampled, no question.
  StartCase();
  vm.log.clear();
  engine.m_nSide = 1;
  EXPECT_TRUE(ReportEngineStatus(engine.MergeContours(top, bottom, 1.0, 3, 1, 0, 0, 0)));
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_FALSE(vm.log.empty());
}

TEST_F(MergePathTest, ZeroLengthContourIsRefused) {
  Polyline(top, {C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)});
  bottom.AddTail(CSpan(C3dPoint(0, 0, -5)));
  EXPECT_FALSE(ReportEngineStatus(engine.MergeContours(top, bottom, 1.0, 1, 0, 0, 0, 0)));
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_PATH_MERGE_ZERO_LENGTH});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(vm.log.empty());
}

}  // namespace
