// Checks tapered-wall finishing: the sampling of a span pair at the arc
// tolerance and the one zig-zag strand, pairing by sequence number with the
// top waiting while the bottom runs over an extra corner arc, the approach
// height, the refusals, and the edge-radius correction of a point pair.
#include <cmath>
#include <cstdio>
#include <numbers>

#include "PathTestSupport.h"

namespace {

using namespace pathtest;

class TaperPathTest : public PathFixture {
 protected:
  void SetUp() override {
    PathFixture::SetUp();
    engine.m_dArcTolerance = 0.25;
    machine.position = C3dPoint(30, 30, 40);
  }
  static CSpan Line(const C3dPoint& a, const C3dPoint& b, int line) {
    CSpan s(a, b);
    s.m_nLine = static_cast<int16_t>(line);
    return s;
  }
  Log Feeds() const {
    Log out;
    for (const std::string& line : machine.log)
      if (line.rfind("F ", 0) == 0) out.push_back(line.substr(2));
    return out;
  }
  CLinkList top, bottom;
};

TEST_F(TaperPathTest, SpanPairSampledAtTheToleranceAsOneStrand) {
  top.AddTail(Line(C3dPoint(0, 0, 0), C3dPoint(12, 0, 0), 7));
  bottom.AddTail(Line(C3dPoint(0, 1, -10), C3dPoint(10, 1, -10), 3));
  EXPECT_TRUE(ReportEngineStatus(engine.TaperBetweenContours(top, bottom)));
  EXPECT_FALSE(g_AbortFlag);
  const Log feeds = Feeds();
  // 12 / 0.25 + 1 = 49 steps: 50 pairs and the closing pair; the first
  // stroke goes down, then two feed moves per pair, and the closing pair
  // (the ends again) moves once.
  ASSERT_EQ(feeds.size(), 1u + 2 * 49 + 1);
  EXPECT_EQ(machine.log[0], "Z 50");  // up to the clear plane, the tool being below it
  EXPECT_EQ(machine.log[1], "R 0,0,50");
  EXPECT_EQ(machine.log[2], "Z 5");
  EXPECT_EQ(machine.log[3], "R 0,0,0");
  EXPECT_EQ(feeds[0], "0,1,-10");
  EXPECT_EQ(feeds[1], Pt(C3dPoint(10.0 / 49, 1, -10)));  // bottom first: the stroke runs up
  EXPECT_EQ(feeds[2], Pt(C3dPoint(12.0 / 49, 0, 0)));
  EXPECT_EQ(feeds[3], Pt(C3dPoint(24.0 / 49, 0, 0)));
  EXPECT_EQ(feeds[98], "12,0,0");
  EXPECT_EQ(feeds[99], "10,1,-10");
  EXPECT_EQ(machine.log.back(), "Z 5");
}

TEST_F(TaperPathTest, TopWaitsWhileTheBottomRunsOverAnExtraArc) {
  top.AddTail(Line(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0), 1));
  top.AddTail(Line(C3dPoint(10, 0, 0), C3dPoint(10, 10, 0), 3));
  bottom.AddTail(Line(C3dPoint(0, -2, -10), C3dPoint(10, -2, -10), 1));
  CSpan arc(2, C3dPoint(10, -2, -10), C3dPoint(10, 0, -10), C3dPoint(12, 0, -10));
  arc.m_nLine = 2;
  bottom.AddTail(arc);
  bottom.AddTail(Line(C3dPoint(12, 0, -10), C3dPoint(12, 10, -10), 3));
  engine.m_bTraverseAtCldist = 1;
  EXPECT_TRUE(ReportEngineStatus(engine.TaperBetweenContours(top, bottom)));
  EXPECT_TRUE(machine.badArcs.empty());
  EXPECT_EQ(machine.log[0], "Z 5");
  EXPECT_EQ(machine.log[1], "R 0,0,5");  // the approach at the CLDIST plane
  // Across the arc the top stays at the corner: every top point between the
  // bottom's arc samples is the corner.
  const Log feeds = Feeds();
  int arcPoints = 0;
  bool onArc = false;
  for (const std::string& f : feeds) {
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(f.c_str(), "%lf,%lf,%lf", &x, &y, &z), 3);
    if (z == -10 && x > 10 && x < 12 && y < 0) {
      ++arcPoints;
      onArc = true;
    } else if (z == -10 && x == 12) {
      onArc = false;
    } else if (onArc && z == 0) {
      EXPECT_EQ(f, "10,0,0");
    }
  }
  EXPECT_GE(arcPoints, static_cast<int>(std::numbers::pi / 0.25));
}

TEST_F(TaperPathTest, Refusals) {
  EXPECT_FALSE(ReportEngineStatus(engine.TaperBetweenContours(top, bottom)));
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_PATH_TAPER_TOP_EMPTY});
  StartCase();
  top.AddTail(Line(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0), 1));
  EXPECT_FALSE(ReportEngineStatus(engine.TaperBetweenContours(top, bottom)));
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_PATH_TAPER_BOTTOM_EMPTY});
  StartCase();
  bottom.AddTail(Line(C3dPoint(0, 2, 0), C3dPoint(10, 2, 0), 1));
  EXPECT_FALSE(ReportEngineStatus(engine.TaperBetweenContours(top, bottom)));
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_PATH_TAPER_SAME_Z});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(machine.log.empty());
}

TEST_F(TaperPathTest, EdgeRadiusCorrection) {
  EXPECT_EQ(TaperCornerOffset(0.0, 0.5), 0.0);
  const double m45 = 2 * std::cos(std::numbers::pi / 4) - (2 + 2 * (1 - std::sin(std::numbers::pi / 4)));
  EXPECT_NEAR(TaperCornerOffset(2.0, std::numbers::pi / 4), m45, 1e-12);

  C3dPoint v;
  // 45 degree wall along X, top above bottom, direction given: across it.
  ASSERT_TRUE(TaperCornerVector(C3dPoint(0, 0, 10), C3dPoint(0, 10, 0), 2.0, 0.0, -1, v));
  EXPECT_NEAR(v.x, 0.0, 1e-12);
  EXPECT_NEAR(v.y, m45, 1e-12);  // left of travel for side −1
  ASSERT_TRUE(TaperCornerVector(C3dPoint(0, 0, 10), C3dPoint(0, 10, 0), 2.0, 0.0, 1, v));
  EXPECT_NEAR(v.y, -m45, 1e-12);
  // No direction: along top to bottom.
  ASSERT_TRUE(TaperCornerVector(C3dPoint(0, 0, 10), C3dPoint(10, 0, 0), 2.0, -1.0, 1, v));
  EXPECT_NEAR(v.x, m45, 1e-12);
  EXPECT_NEAR(v.y, 0.0, 1e-12);
  // A vertical wall or one without height needs none.
  EXPECT_FALSE(TaperCornerVector(C3dPoint(0, 0, 10), C3dPoint(0, 0, 0), 2.0, -1.0, 1, v));
  EXPECT_FALSE(TaperCornerVector(C3dPoint(0, 0, 0), C3dPoint(5, 0, 0), 2.0, -1.0, 1, v));
  EXPECT_EQ(v, C3dPoint(0, 0, 0));

  // Pairs are shifted by the same vector only for a tool with an edge radius.
  MergeRecord r = engine.PairRecord(C3dPoint(0, 0, 10), C3dPoint(10, 0, 0), -1.0, 0, true);
  EXPECT_EQ(r.ptTop, C3dPoint(0, 0, 10));
  machine.cornerRadius = 2.0;
  r = engine.PairRecord(C3dPoint(0, 0, 10), C3dPoint(10, 0, 0), -1.0, 0, true);
  EXPECT_NEAR(r.ptTop.x, m45, 1e-12);
  EXPECT_NEAR(r.ptBottom.x, 10 + m45, 1e-12);
  EXPECT_EQ(r.ptBottom.z, 0.0);
}

}  // namespace
