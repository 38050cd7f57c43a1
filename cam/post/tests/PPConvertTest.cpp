// Checks the output conversions of the predefined variables (origins, lathe
// offsets, axis scales, inch output, the ZERO threshold), their reverse for
// values set by rules, and the helpers that fill groups of variables:
// block counter, per-turret points, rotary-axis angle and arc rounding.
#include "post/PPConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "PPModelTestSupport.h"
#include "post/PPRword.h"

namespace {

// One divided by 25.4, inches per millimetre; the next factor is one divided by 0.3048.
constexpr double kInch = 0.03937007874015748;
constexpr double kFeetPerMetre = 3.280839895013124;
constexpr double kTight = 1e-9;

// Points the current definition at a member, so a test can change m_definition midway and the next
// conversion sees it.
class PostConvertTest : public PostTablesTest {
 protected:
  void SetUp() override {
    PostTablesTest::SetUp();
    SetCurrentPostDefinition(&m_definition);
  }
  CPPRdata m_definition;
};

// X and FPM scale by UCONVERT (254 becomes 10), SURF by SCONVERT.
TEST_F(PostConvertTest, InchOutput) {
  SetPostVariable(PPV_UCONVERT, kInch);
  SetPostVariable(PPV_SCONVERT, kFeetPerMetre);
  SetPostVariable(PPV_X, 25.4);
  SetPostVariable(PPV_FPM, 254.0);
  SetPostVariable(PPV_SURF, 100.0);
  SetPostVariable(PPV_PPVAL, 7.0);  // no attributes: never converted
  EXPECT_NEAR(GetPostOutputValue(PPV_X), 1.0, kTight);
  EXPECT_NEAR(GetPostOutputValue(PPV_FPM), 10.0, kTight);
  EXPECT_NEAR(GetPostOutputValue(PPV_SURF), 328.0839895013124, kTight);
  EXPECT_EQ(GetPostOutputValue(PPV_PPVAL), 7.0);

  // The reverse divides by the same factor: 2 / kInch is 50.8.
  SetPostVariableFromOutput(PPV_Z, 2.0, 1);
  EXPECT_NEAR(GetPostVariable(PPV_Z), 50.8, kTight);
  SetPostVariableFromOutput(PPV_SURF, 328.0839895013124, 1);
  EXPECT_NEAR(GetPostVariable(PPV_SURF), 100.0, kTight);
}

TEST_F(PostConvertTest, OriginTakenOffAndPutBack) {
  m_definition.m_bApplyXYOrigin = 1;
  SetPostVariable(PPV_UCONVERT, 1.0 / 25.4);
  SetPostVariable(PPV_ORIGINX, 100.0);
  SetPostVariable(PPV_X, 150.8);
  // The origin goes off before the scaling: 50.8 / 25.4 is 2. The way back scales first and then
  // adds it, so 1 becomes 125.4.
  EXPECT_NEAR(GetPostOutputValue(PPV_X), (150.8 - 100.0) / 25.4, kTight);

  SetPostVariableFromOutput(PPV_X, 1.0, 1);
  EXPECT_NEAR(GetPostVariable(PPV_X), 1.0 * 25.4 + 100.0, kTight);
  // A run that has not set its machine kind adds no origin.
  SetPostVariableFromOutput(PPV_X, 1.0, kPostMachineKindUnset);
  EXPECT_NEAR(GetPostVariable(PPV_X), 25.4, kTight);
  // The Z origin has its own switch.
  SetPostVariable(PPV_ORIGINZ, 5.0);
  SetPostVariable(PPV_Z, 8.0);
  // ORIGINZ is 5, yet 8 stays whole while only the XY switch is on.
  EXPECT_NEAR(GetPostOutputValue(PPV_Z), 8.0 / 25.4, kTight);
  m_definition.m_bApplyZOrigin = 1;
  EXPECT_NEAR(GetPostOutputValue(PPV_Z), 3.0 / 25.4, kTight);
}

TEST_F(PostConvertTest, LatheOffsetsRoundTripOnTurningMachine) {
  SetPostVariable(PPV_TDIM2, 3.0);
  SetPostVariable(PPV_TDIM3, 4.0);
  SetPostVariable(PPV_XSET, 30.0);
  SetPostVariable(PPV_YSET, 40.0);
  SetPostVariable(PPV_ORIGINX, 1.0);
  SetPostVariable(PPV_ORIGINY, 2.0);
  m_definition.m_bApplyXYOrigin = 1;
  m_definition.m_dScaleX = 2.0;  // X rows scale by X, Y rows by Y
  // The first row gives X 24 and Y 22, the third 78 and 58, the others 18 and 18. Mode 0 ignores
  // the tool dimensions even for tool type 7.
  const struct {
    int mode, toolType;
    double x, y;  // what a rule sees for X = 10, Y = 20
  } cases[] = {
      {1, 7, (10 + 3 - 1) * 2.0, 20 + 4 - 2},    // turning tool: tool dimensions
      {1, 2, (10 - 1) * 2.0, 20 - 2},            // milling tool: none
      {2, 2, (10 + 30 - 1) * 2.0, 20 + 40 - 2},  // set points
      {0, 7, (10 - 1) * 2.0, 20 - 2},
  };
  for (const auto& c : cases) {
    m_definition.m_nLatheOffsetMode = c.mode;
    SetPostFlag(PPF_TOOLTYPE, c.toolType);
    SetPostVariable(PPV_X, 10.0);
    SetPostVariable(PPV_Y, 20.0);
    EXPECT_NEAR(GetPostOutputValue(PPV_X), c.x, kTight) << c.mode << " " << c.toolType;
    EXPECT_NEAR(GetPostOutputValue(PPV_Y), c.y, kTight) << c.mode << " " << c.toolType;
    // Feeding back what the rule saw must undo the steps in reverse order: 24 / 2 + 1 - 3 is 10.
    SetPostVariableFromOutput(PPV_X, c.x, 2);
    SetPostVariableFromOutput(PPV_Y, c.y, 2);
    EXPECT_NEAR(GetPostVariable(PPV_X), 10.0, kTight) << c.mode << " " << c.toolType;
    EXPECT_NEAR(GetPostVariable(PPV_Y), 20.0, kTight) << c.mode << " " << c.toolType;
  }
}

TEST_F(PostConvertTest, ZeroThresholdFeedAxisAndRange) {
  // The two values enclose the threshold: 0.00001 becomes an exact 0, and -0.00002 stays, so the
  // size counts and not the sign.
  SetPostVariable(PPV_X, 0.00001);
  EXPECT_EQ(GetPostOutputValue(PPV_X), 0.0);
  SetPostVariable(PPV_X, -0.00002);
  EXPECT_EQ(GetPostOutputValue(PPV_X), -0.00002);

  SetPostVariable(PPV_FPM, 500.0);
  SetPostVariable(PPV_FZ, 0.1);
  // With FEEDAX 2 and RAPID 1 the output of FPM is taken from FZ; RAPID 2 brings back FPM's own
  // 500, which was not overwritten.
  SetPostFlag(PPF_FEEDAX, 2);
  SetPostFlag(PPF_RAPID, 1);
  EXPECT_EQ(GetPostOutputValue(PPV_FPM), 0.1);
  SetPostFlag(PPF_RAPID, 2);
  EXPECT_EQ(GetPostOutputValue(PPV_FPM), 500.0);

  // PPV_COUNT is one past the last row and -1 one before the first; both read as 1e64.
  EXPECT_EQ(GetPostOutputValue(PPV_COUNT), 1e64);
  EXPECT_EQ(GetPostOutputValue(-1), 1e64);
  SetPostVariableFromOutput(PPV_COUNT, 1.0, 1);  // nothing to write, nothing broken
}

TEST_F(PostConvertTest, NoDefinitionMeansNoScaleNoOrigin) {
  SetCurrentPostDefinition(nullptr);
  SetPostVariable(PPV_ORIGINX, 100.0);
  SetPostVariable(PPV_X, 12.0);
  EXPECT_EQ(GetPostOutputValue(PPV_X), 12.0);
}

TEST_F(PostConvertTest, BlockNumberAndTurretPoints) {
  SetPostVariable(PPV_INCR, 5.0);
  AdvanceBlockNumber();
  AdvanceBlockNumber();
  // This is 1 plus two steps of INCR, while BLOCKCNT goes up by one per call.
  EXPECT_EQ(GetPostVariable(PPV_BLOCK), 11.0);
  EXPECT_EQ(GetPostVariable(PPV_BLOCKCNT), 2.0);

  const PPPoint p{1.0, 2.0, 3.0};
  SetOldPoint(p, 1);
  SetSafePosition(p, 2);
  SetToolLoadPoint(p, 0);
  SetOldPoint({9, 9, 9}, 3);  // no such turret
  EXPECT_EQ(GetPostVariable(PPV_OLDY1), 2.0);
  EXPECT_EQ(GetPostVariable(PPV_ZSAFPOS2), 3.0);
  EXPECT_EQ(GetPostVariable(PPV_XTLOAD), 1.0);
  EXPECT_EQ(GetPostVariable(PPV_OLDX), 0.0);
  PPPoint back;
  GetOldPoint(back, 1);
  EXPECT_EQ(back, p);
  // Turret 0 was not given a safe position, so zeros must replace what back held; turret -1 below
  // must leave the point alone.
  GetSafePosition(back, 0);
  EXPECT_EQ(back, PPPoint{});
  PPPoint untouched{7, 7, 7};
  GetToolLoadPoint(untouched, -1);
  EXPECT_EQ(untouched, (PPPoint{7, 7, 7}));
}

TEST_F(PostConvertTest, RotaryAxisAngle) {
  SetPostVariable(PPV_Y, 15.0);
  SetPostVariable(PPV_RYCEN, 5.0);
  SetPostVariable(PPV_X, -10.0);
  SetPostVariable(PPV_RZCEN, 10.0);
  SetPostFlag(PPF_ROTAXIS, 2);
  SetRotaryAxisAngle();
  // (15 - 5) / 10 is taken as 1 radian, a length over a radius; an arctangent would give 45
  // degrees.
  EXPECT_NEAR(GetPostVariable(PPV_A), 57.295779513082, kTight);
  SetPostFlag(PPF_ROTAXIS, 3);
  SetRotaryAxisAngle();
  EXPECT_NEAR(GetPostVariable(PPV_B), -57.295779513082, kTight);
  // A radius this close to zero gives angle 0 instead of a huge quotient.
  SetPostVariable(PPV_RZCEN, 0.000001);
  SetRotaryAxisAngle();
  EXPECT_EQ(GetPostVariable(PPV_B), 0.0);
  SetPostFlag(PPF_ROTAXIS, 1);
  SetPostVariable(PPV_A, 3.0);
  SetRotaryAxisAngle();
  EXPECT_EQ(GetPostVariable(PPV_A), 3.0);
}

// Leaves Z out; the sweep test also uses it for the chord and for how far the centre moved.
double Radius(const PPPoint& centre, const PPPoint& p) { return std::hypot(p.x - centre.x, p.y - centre.y); }

// A value on the grid does not move when rounded again: with 2 decimals and step 5, 1.25 passes
// and 1.23 does not.
bool OnGrid(double v, int decimals, int step) { return std::fabs(RoundToStep(v, decimals, step) - v) < 1e-12; }

TEST_F(PostConvertTest, RoundArcPointsOnlyWhenAsked) {
  PPArc arc{{10.00049, 0.00032, 1}, {0.0001, 0.0002, 2}, {0.00041, 10.00047, 3}};
  const PPArc before = arc;
  RoundArcPoints(arc);  // ARCCEN 0
  EXPECT_EQ(arc.start, before.start);
  EXPECT_EQ(arc.centre, before.centre);
  EXPECT_EQ(arc.end, before.end);
}

TEST_F(PostConvertTest, RoundArcPointsGivesEqualRadii) {
  SetPostFlag(PPF_ARCCEN, 1);
  SetPostFlag(PPF_NUMDEC, 3);
  PPArc arc{{10.00032, 0.00021, 1}, {0.0004, 0.0003, 2}, {0.00041, 10.00043, 3}};
  RoundArcPoints(arc);
  EXPECT_EQ(arc.start, (PPPoint{10.0, 0.0, 1}));
  EXPECT_EQ(arc.end, (PPPoint{0.0, 10.0, 3}));
  // From (10, 0) and (0, 10) equal radii need a centre with x equal to y, so 0.0004, 0.0003 has to
  // move.
  EXPECT_NEAR(Radius(arc.centre, arc.start), Radius(arc.centre, arc.end), kTight);
  EXPECT_NEAR(arc.centre.x, 0.0, 1e-3);
  EXPECT_NEAR(arc.centre.y, 0.0, 1e-3);
  EXPECT_EQ(arc.centre.z, 2.0);
}

// Arcs of every size and sweep, rounded to 2 decimals in steps of 5: the
// ends land on the grid and both lie on one radius. The centre stays close
// to where it was; how close depends on the chord, since the centre is
// rebuilt from the ends.
TEST_F(PostConvertTest, RoundArcPointsSweep) {
  SetPostFlag(PPF_ARCCEN, 1);
  SetPostFlag(PPF_NUMDEC, 2);
  SetPostFlag(PPF_LSTDIG, 5);
  // A fixed seed repeats the same arcs in each run, so the i in a failure message finds its arc
  // again.
  std::mt19937 random(20261214);
  std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
  std::uniform_real_distribution<double> size(0.5, 200.0);
  std::uniform_real_distribution<double> angle(0.0, 2 * M_PI);
  for (int i = 0; i < 2000; ++i) {
    const PPPoint centre{coordinate(random), coordinate(random), 0.0};
    const double r = size(random);
    const double a = angle(random);
    const double b = angle(random);
    PPArc arc{{centre.x + r * std::cos(a), centre.y + r * std::sin(a), 4.0},
              centre,
              {centre.x + r * std::cos(b), centre.y + r * std::sin(b), -4.0}};
    RoundArcPoints(arc);
    EXPECT_TRUE(OnGrid(arc.start.x, 2, 5) && OnGrid(arc.start.y, 2, 5) && OnGrid(arc.end.x, 2, 5) &&
                OnGrid(arc.end.y, 2, 5))
        << i;
    EXPECT_NEAR(Radius(arc.centre, arc.start), Radius(arc.centre, arc.end), 1e-7) << i;
    const double chord = Radius(arc.start, arc.end);
    // A half circle has chord 2r and may drift 0.1; a chord of r / 10 allows 1.05. If both ends
    // round to one point, the chord is 0, the bound infinite and the check passes.
    EXPECT_LT(Radius(centre, arc.centre), 0.05 * (1.0 + 2.0 * r / chord)) << i;
    EXPECT_EQ(arc.start.z, 4.0);
    EXPECT_EQ(arc.end.z, -4.0);
  }
}

TEST_F(PostConvertTest, RoundArcPointsFullCircleAndDegenerate) {
  SetPostFlag(PPF_ARCCEN, 1);
  SetPostFlag(PPF_NUMDEC, 2);
  // Equal ends give no chord to rebuild the centre from, so the centre itself is rounded, 0.003 to
  // 0.
  PPArc circle{{5.004, 0.002, 0}, {0.003, 0.001, 0}, {5.004, 0.002, 0}};
  RoundArcPoints(circle);
  EXPECT_EQ(circle.start, (PPPoint{5.0, 0.0, 0}));
  EXPECT_EQ(circle.end, circle.start);
  EXPECT_EQ(circle.centre, (PPPoint{0.0, 0.0, 0}));

  // Start and centre coincide, a radius of 0, and the ends stay unrounded: 1.234567 does not
  // become 1.23.
  PPArc point{{1.234567, 1, 0}, {1.234567, 1, 0}, {2, 2, 0}};
  const PPArc before = point;
  RoundArcPoints(point);
  EXPECT_EQ(point.start, before.start);
  EXPECT_EQ(point.end, before.end);
}

}  // namespace
