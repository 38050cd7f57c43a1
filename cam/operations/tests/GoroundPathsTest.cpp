// The Z-axis profile and the constant taper of profile milling, with the
// three-axis finish of a tapered wall: where each pass puts the tool.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "OpsTestSupport.h"
#include "operations/Goround.h"

namespace {

constexpr double kTan10 = 0.17632698070846498;

class GoroundPathsTest : public OpsTest {
 protected:
  // A straight open contour along +X: the tool on its left runs at +Y.
  GoroundPathsTest() { doc.AddContour("LINE", {C3dPoint(0, 0), C3dPoint(50, 0)}); }

  CNC_Goround Profile() {
    CNC_Goround op("LINE", 2.0, 0.0, 6.0, 0.01, &mt);
    op.m_nLeadInType = op.m_nLeadOutType = 0;
    op.m_nEndSpan = 1;
    op.SetMachineTool(&mt);
    return op;
  }

  // An end mill of diameter 10 with the edge radius, cut depth 3.
  void StartEndMill(double edgeRadius) {
    StartMill(TOOL_EndMill, 10, 3);
    CTool tool = MillTool(TOOL_EndMill, 10, "end mill");
    tool.m_dCutDepth = 3;
    tool.m_dRadius = edgeRadius;
    mt.DefineTool(2, tool, 0, 0, 0, 0, 0);
    mt.SelectTool(2, 0, 0, FALSE);
    DeleteClList(mt.clList);
  }

  // The Y of the feed moves along X at each Z, rounded to 1e-4.
  std::map<double, std::set<double>> PassOffsets() const {
    std::map<double, std::set<double>> out;
    C3dPoint last(0, 0, 1e9);
    for (CCLdata* record : mt.clList) {
      const auto* go = dynamic_cast<const CCL_Goto*>(record);
      if (!go) continue;
      if (!go->m_bRapid && std::abs(go->m_ptEnd.x - last.x) > 1e-6 && std::abs(go->m_ptEnd.z - last.z) < 1e-9)
        out[std::round(go->m_ptEnd.z * 1e4) / 1e4].insert(std::round(go->m_ptEnd.y * 1e4) / 1e4);
      last = go->m_ptEnd;
    }
    return out;
  }
};

double R4(double v) { return std::round(v * 1e4) / 1e4; }

}  // namespace

// Each step of the profile is one pass: its DEPTH, its Z and its side
// offset are the step's, and the tool leaves the open contour after each.
TEST_F(GoroundPathsTest, ZAxisProfileCutsEveryStepAtItsOffsetAndDepth) {
  // A wall stepped out by 2 half-way down.
  doc.AddContour("WALL", {C3dPoint(0, 0), C3dPoint(0, -3), C3dPoint(-2, -3), C3dPoint(-2, -6)}).m_nType =
      CGeometry::kProfile;
  StartEndMill(0.0);
  CNC_Goround op = Profile();
  op.m_nProfileMode = 3;
  op.m_strProfile = "WALL";
  op.m_dCutDepth = 1.0;  // no levels from it, but the steps down the walls
  mt.SetCutdepth(1.0);
  const std::unique_ptr<CArray<C3dPoint>> steps(op.BuildProfileSteps(&doc));
  mt.SetCutdepth(3.0);
  ASSERT_TRUE(steps);
  ASSERT_GE(steps->GetSize(), 6);
  DeleteClList(mt.clList);

  op.Execute(&doc);
  ASSERT_FALSE(g_AbortFlag) << ::testing::PrintToString(messages.Ids());
  EXPECT_EQ(Count("GOROUND"), 1);
  EXPECT_EQ(Count("CLDIST"), 1);
  std::vector<double> depths, expected;
  for (CCLdata* record : mt.clList)
    if (const auto* d = dynamic_cast<const CCL_Depth*>(record)) depths.push_back(d->m_dValue);
  std::map<double, std::set<double>> offsets;
  for (int j = 0; j < steps->GetSize(); ++j) {
    const C3dPoint& p = (*steps)[j];
    expected.push_back(-p.y);
    offsets[R4(p.y)].insert(R4(-p.x * op.m_nSide));  // left of +X: the offset goes to +Y
  }
  EXPECT_EQ(depths, expected);
  EXPECT_EQ(PassOffsets(), offsets);
  // Out of the open contour to the clear plane after every step.
  int retracts = 0;
  C3dPoint last;
  for (CCLdata* record : mt.clList)
    if (const auto* go = dynamic_cast<const CCL_Goto*>(record)) {
      retracts += go->m_bRapid && go->m_ptEnd.z == 20.0 && last.z < 0.5 && go->m_ptEnd.x == last.x;
      last = go->m_ptEnd;
    }
  EXPECT_EQ(retracts, steps->GetSize());
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
}

// A profile that is not in the document: its message, the abort flag and
// nothing written after the message.
TEST_F(GoroundPathsTest, MissingZAxisProfileEndsTheRun) {
  StartEndMill(0.0);
  CNC_Goround op = Profile();
  op.m_nProfileMode = 3;
  op.m_strProfile = "NOWALL";
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33505});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(Keywords(), std::vector<std::string>{"PSPROG"});  // written before the profile was looked up
}

// Constant taper of 10 degrees in levels of 2 with an edge radius of 1:
// every level moves out by 2 tan 10 (the first already by one step), all
// less the corner correction; the three-axis finish then strokes the wall
// from its top to its bottom offset. Side, direction and allowance are as
// edited afterwards.
TEST_F(GoroundPathsTest, TaperLevelsAndThreeAxisFinish) {
  const double correction = 0.160900;  // 1 + (1 - sin 10)(tan 10) - cos 10
  const struct {
    const char* what;
    int finishOnly;
    double edgeRadius;
    std::map<double, std::set<double>> passes;
  } cases[] = {
      {"levels, then the finish", 0, 1.0,
       {{-2, {R4(5 + 2 * kTan10 - correction)}},
        {-4, {R4(5 + 4 * kTan10 - correction)}},
        {-6, {R4(5 + 6 * kTan10 - correction)}},
        // the finish strokes: each starts and ends on the wall's top or bottom
        {0, {R4(5 - correction)}}}},
      {"the finish only, no edge radius", 1, 0.0, {{0, {5.0}}, {-6, {R4(5 + 6 * kTan10)}}}},
  };
  for (const auto& c : cases) {
    StartEndMill(c.edgeRadius);
    g_AbortFlag = false;
    CNC_Goround op = Profile();
    op.m_nProfileMode = 2;
    op.m_dTaperAngle = 10;
    op.m_dCutDepth = 2;
    op.m_b3AxisFinish = 1;
    op.m_bFinishOnly = c.finishOnly;
    op.m_dVectorTol = 10;  // strokes 10 apart
    op.Execute(&doc);
    ASSERT_FALSE(g_AbortFlag) << c.what << ::testing::PrintToString(messages.Ids());
    EXPECT_EQ(Count("GOROUND"), c.finishOnly ? 0 : 3) << c.what;
    // The strokes: feed moves between the wall's top (the work surface)
    // and its bottom, on the top and bottom offsets, from one end of the
    // contour to the other.
    std::set<double> strokesAt;
    C3dPoint last(0, 0, 1e9);
    for (CCLdata* record : mt.clList) {
      const auto* go = dynamic_cast<const CCL_Goto*>(record);
      if (!go) continue;
      const C3dPoint& end = go->m_ptEnd;
      if (!go->m_bRapid && std::abs(std::abs(end.z - last.z) - 6.0) < 1e-9 && std::max(end.z, last.z) == 0.0) {
        const C3dPoint& top = end.z == 0.0 ? end : last;
        const C3dPoint& bottom = end.z == 0.0 ? last : end;
        EXPECT_NEAR(top.y, 5 - c.edgeRadius * correction, 1e-4) << c.what;
        EXPECT_NEAR(bottom.y, 5 + 6 * kTan10 - c.edgeRadius * correction, 1e-4) << c.what;
        strokesAt.insert(R4(end.x));
      }
      last = end;
    }
    ASSERT_GE(strokesAt.size(), 6u) << c.what;  // at most 10 apart along the 50 of the wall
    EXPECT_EQ(*strokesAt.begin(), 0.0) << c.what;
    EXPECT_EQ(*strokesAt.rbegin(), 50.0) << c.what;
    std::map<double, std::set<double>> levels = PassOffsets();
    if (c.finishOnly) levels.erase(-6.0);  // the strokes' steps along the bottom
    levels.erase(0.0);
    std::map<double, std::set<double>> expected = c.passes;
    expected.erase(0.0);
    if (c.finishOnly) expected.erase(-6.0);
    EXPECT_EQ(levels, expected) << c.what;
    EXPECT_EQ(op.m_nSide, -1);
    EXPECT_EQ(op.m_nDirection, 0);
    EXPECT_EQ(op.m_dFinishXY, 0.0);
    EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{}) << c.what;
  }
}

// A pocket too narrow for the wall's bottom offset: the taper routine's
// message, the abort flag and no stroke.
TEST_F(GoroundPathsTest, TaperFinishOfAWallThatVanishesAtTheBottom) {
  doc.AddContour("BOX", {C3dPoint(0, 0), C3dPoint(12, 0), C3dPoint(12, 12), C3dPoint(0, 12), C3dPoint(0, 0)});
  StartEndMill(0.0);
  CNC_Goround op = Profile();
  op.m_strContour = "BOX";
  op.m_nEndSpan = 4;
  op.m_nProfileMode = 2;
  op.m_dTaperAngle = 30;  // inside by 5 at the top, by 8.5 at the bottom
  op.m_b3AxisFinish = 1;
  op.m_bFinishOnly = 1;
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33650});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(Count("GOTO"), 0);
}
