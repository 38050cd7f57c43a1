// Circular moves through the post-processor: plain arcs and their macro
// choice, helical arcs, and the split into quadrant arcs, halves and chords
// that the definition's arc mode asks for.
#include <cmath>

#include "ClTestSupport.h"
#include "model/ClMotion.h"

namespace {

// Posts CCL_Gocirc records to the recording context pp and checks which macros ran and where each
// piece of the arc ended. A test first sets the defined macros and an arc mode, in
// m_nCycleModes[12] for flat arcs or [13] for helical ones, then calls PostProcess and reads the
// runs back through Ends. The constructor takes start, centre, end and direction, where 1 is
// clockwise and 2 counterclockwise. Macro runs pile up in pp during a test, so a second arc is
// compared on its own only after they are cleared.
constexpr double kR = 10.0;
// X and Y of the point at 45 degrees on the test circle: 10 * sqrt(0.5) = 7.0711.
const double kDiag = kR * std::sqrt(0.5);

class ClGocircTest : public ClRecordTest {
 protected:
  // The end points (X, Y) of the posted moves, one per macro run of name.
  std::vector<std::pair<double, double>> Ends(const char* name) const {
    // Each macro run keeps its own copy of the variables, so an arc split into pieces gives one
    // end point per piece, in posting order. Runs of other macros, such as VECTOR around chords,
    // are passed over.
    std::vector<std::pair<double, double>> ends;
    for (const auto& run : pp.m_macros)
      if (run.name == name) ends.emplace_back(run.variables[PPV_X], run.variables[PPV_Y]);
    return ends;
  }
  static void ExpectEnds(const std::vector<std::pair<double, double>>& actual,
                         const std::vector<std::pair<double, double>>& expected) {
    // The sizes must agree before the loop indexes both lists. A failure here leaves only this
    // helper; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
      EXPECT_NEAR(actual[i].first, expected[i].first, 1e-9) << "move " << i;
      EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << "move " << i;
    }
  }
};

TEST_F(ClGocircTest, PlainArcRunsGocircOrItsDirection) {
  CCL_Gocirc cw(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -kR, 0), 1);
  cw.m_bQuadrantMode = 0;
  cw.PostProcess(pp);
  CCL_Gocirc ccw(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, kR, 0), 2);
  ccw.PostProcess(pp);  // quadrant mode, but no arc mode in the definition
  // The macro is entered in mixed case and still found, so names match without regard to case.
  // Once it is defined it takes precedence over the two direction macros.
  pp.m_definedMacros.insert("GoCirc");
  cw.PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"GOCLW", "GOACLW", "GOCIRC"}));
  // These values belong to the last post, the clockwise arc from 0 to -90 degrees. Direction 1
  // becomes flag value 2, the included angle is the unsigned 90, and the end angle is given as 270
  // instead of -90.
  EXPECT_EQ(pp.GetPostFlag(PPF_XYARC), 2);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_ARCRAD), kR);
  EXPECT_NEAR(pp.GetPostVariable(PPV_INCANG), 90.0, 1e-9);
  EXPECT_NEAR(pp.GetPostVariable(PPV_CANGLEND), 270.0, 1e-9);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_PITCH), 0.0);
  // The rounding event comes once per posted arc, whichever macro runs: three posts, three events.
  int rounded = 0;
  for (const std::string& e : pp.m_events) rounded += e == "ROUNDARC";
  EXPECT_EQ(rounded, 3);
}

TEST_F(ClGocircTest, HelicalArcSetsPitchAndRunsHelix) {
  // With both macros defined, a helical arc prefers HELIX to GOCIRC.
  pp.m_definedMacros = {"HELIX", "GOCIRC"};
  // Start and end differ only in Z, which makes a full turn going down by 2, hence the pitch of 2
  // below. The pitch is positive although the arc descends.
  CCL_Gocirc helix(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(kR, 0, -2), 2);
  helix.m_bQuadrantMode = 0;
  // The variant is 13 for an arc that changes Z and 12 for a flat one. The same numbers index
  // m_nCycleModes, so the two kinds can be split in different ways.
  EXPECT_EQ(helix.GetPostVariant(pp), 13);
  helix.PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), std::vector<std::string>{"HELIX"});
  EXPECT_NEAR(pp.GetPostVariable(PPV_PITCH), 2.0, 1e-9);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_ZCEN), 0.0);  // the previous Z
  EXPECT_EQ(CCL_Gocirc(C3dPoint(1, 0, 0), C3dPoint(), C3dPoint(0, 1, 0), 2).GetPostVariant(pp), 12);
}

TEST_F(ClGocircTest, FrontTurretOfALatheMirrorsTheDirection) {
  pp.SetPostFlag(PPF_MACHINETYPE, 2);
  pp.SetPostFlag(PPF_TURRET, 2);
  CCL_Gocirc arc(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -kR, 0), 1);
  arc.m_bQuadrantMode = 0;
  arc.PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), std::vector<std::string>{"GOACLW"});
  ASSERT_EQ(pp.m_listing.size(), 1u);
  // The 13 characters are four blanks, GOACLW and the separator. The listing has to name the
  // mirrored direction, the same one as the macro.
  EXPECT_EQ(pp.m_listing[0].substr(0, 13), "    GOACLW : ");
  // Mirroring applies to the output only. If the record kept the swapped direction, posting it
  // again would start from the wrong one.
  EXPECT_EQ(arc.m_Arc.dir, 1);
}

TEST_F(ClGocircTest, FullCircleByQuadrantsFromFortyFiveDegrees) {
  pp.m_definedMacros = {"GOCIRC"};
  pp.m_nCycleModes[12] = 2;
  const C3dPoint start(kDiag, kDiag, 0);
  // Equal start and end points mean a full circle, not an empty arc. Starting at 45 degrees it
  // crosses four axis points and then needs a fifth, shorter arc from (10, 0) back to the start.
  CCL_Gocirc circle(start, C3dPoint(0, 0, 0), start, 2);
  circle.PostProcess(pp);
  ExpectEnds(Ends("GOCIRC"), {{0, kR}, {-kR, 0}, {0, -kR}, {kR, 0}, {kDiag, kDiag}});
  EXPECT_EQ(circle.m_Arc.dir, 2);
}

TEST_F(ClGocircTest, FullCircleFromAQuadrantPointGivesFourArcs) {
  pp.m_definedMacros = {"GOCIRC"};
  pp.m_nCycleModes[12] = 2;
  const C3dPoint start(kR, 0, 0);
  // The start already lies on an axis, so no zero-length arc may be posted there, and the fourth
  // quadrant arc closes the circle.
  CCL_Gocirc(start, C3dPoint(0, 0, 0), start, 2).PostProcess(pp);
  ExpectEnds(Ends("GOCIRC"), {{0, kR}, {-kR, 0}, {0, -kR}, {kR, 0}});
}

TEST_F(ClGocircTest, ArcOfThreeQuartersOrMoreWithEndsInOneQuadrantGoesRound) {
  // 290 degrees between 80 and 10 degrees: five quadrant arcs either way,
  // not one.
  pp.m_definedMacros = {"GOCIRC"};
  pp.m_nCycleModes[12] = 2;
  auto at = [](double degrees) {
    // Converts degrees to radians; the constant is 180 / pi.
    const double a = degrees / 57.295779513082;
    return std::pair{kR * std::cos(a), kR * std::sin(a)};
  };
  const auto [x80, y80] = at(80);
  const auto [x10, y10] = at(10);
  CCL_Gocirc(C3dPoint(x80, y80, 0), C3dPoint(0, 0, 0), C3dPoint(x10, y10, 0), 2).PostProcess(pp);
  ExpectEnds(Ends("GOCIRC"), {{0, kR}, {-kR, 0}, {0, -kR}, {kR, 0}, {x10, y10}});
  pp.m_macros.clear();
  // The same way round in reverse: clockwise from 10 to 80 degrees is also 290 degrees and meets
  // the axes at 0, 270, 180 and 90 degrees before the end.
  CCL_Gocirc(C3dPoint(x10, y10, 0), C3dPoint(0, 0, 0), C3dPoint(x80, y80, 0), 1).PostProcess(pp);
  ExpectEnds(Ends("GOCIRC"), {{kR, 0}, {0, -kR}, {-kR, 0}, {0, kR}, {x80, y80}});
}

TEST_F(ClGocircTest, ClockwiseArcAcrossAnAxisSplitsThere) {
  pp.m_definedMacros = {"GOCIRC"};
  pp.m_nCycleModes[12] = 2;
  // From 45 down to -60 degrees is 105 degrees clockwise, and only the axis at 0 degrees lies
  // between, so two arcs result.
  const double a = -60.0 / 57.295779513082;
  CCL_Gocirc(C3dPoint(kDiag, kDiag, 0), C3dPoint(0, 0, 0), C3dPoint(kR * std::cos(a), kR * std::sin(a), 0), 1)
      .PostProcess(pp);
  ExpectEnds(Ends("GOCIRC"), {{kR, 0}, {kR * std::cos(a), kR * std::sin(a)}});
}

TEST_F(ClGocircTest, QuarterArcStartingOnAnAxisStaysOneArc) {
  pp.m_definedMacros = {"GOCIRC"};
  pp.m_nCycleModes[12] = 2;
  CCL_Gocirc arc(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, kR, 0), 2);
  arc.PostProcess(pp);
  ExpectEnds(Ends("GOCIRC"), {{0, kR}});
  // Posting changes the record here: the quadrant flag is 0 afterwards, although the test never
  // set it.
  EXPECT_EQ(arc.m_bQuadrantMode, 0);
}

TEST_F(ClGocircTest, HelicalQuadrantsShareTheDepth) {
  pp.m_definedMacros = {"GOCIRC"};
  // For helical arcs the quadrant split is asked for by 0x20 at index 13, where flat arcs use 2 at
  // index 12.
  pp.m_nCycleModes[13] = 0x20;
  const C3dPoint start(kR, 0, 0);
  CCL_Gocirc(start, C3dPoint(0, 0, 0), C3dPoint(kR, 0, -4), 2).PostProcess(pp);
  std::vector<double> z;
  for (const auto& run : pp.m_macros) z.push_back(run.variables[PPV_Z]);
  ASSERT_EQ(z.size(), 4u);
  // The drop of 4 is spread evenly over four quadrants, giving Z values of -1, -2, -3 and -4.
  for (size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(z[i], -1.0 * (i + 1), 1e-9) << i;
}

TEST_F(ClGocircTest, ArcWithoutAValidDirectionIsPostedWhole) {
  // The quadrant walk of such an arc would never reach its end quadrant.
  pp.m_nCycleModes[12] = 2;
  CCL_Gocirc arc(C3dPoint(0, -kR, 0), C3dPoint(0, 0, 0), C3dPoint(0, kR, 0), 2);
  // The direction is overwritten after construction with a value that is neither 1 nor 2. Despite
  // the quadrant mode one macro runs, and the record keeps its 0.
  arc.m_Arc.dir = 0;
  arc.PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), std::vector<std::string>{"GOACLW"});
  EXPECT_EQ(arc.m_Arc.dir, 0);
}

TEST_F(ClGocircTest, WideArcInHalves) {
  pp.m_definedMacros = {"GOCIRC"};
  // Mode 1 halves a wide arc by angle, not at the axes: 270 degrees are cut at 135, which is the
  // point (-7.0711, 7.0711).
  pp.m_nCycleModes[12] = 1;
  CCL_Gocirc arc(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -kR, 0), 2);  // 270 degrees
  arc.PostProcess(pp);
  ExpectEnds(Ends("GOCIRC"), {{-kDiag, kDiag}, {0, -kR}});
  pp.ClearRecord();
  // A quarter arc is not wide enough to be halved and stays in one piece. ClearRecord has dropped
  // the earlier runs but kept the defined macro, since GOCIRC still runs.
  CCL_Gocirc(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, kR, 0), 2).PostProcess(pp);
  ExpectEnds(Ends("GOCIRC"), {{0, kR}});
}

TEST_F(ClGocircTest, ChordsWithinTheArcTolerance) {
  pp.m_nCycleModes[12] = 4;
  pp.SetPostVariable(PPV_ARCTOL, 2 * kR);  // one intermediate point
  CCL_Gocirc(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-kR, 0, 0), 2).PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"VECTOR", "GOTO", "GOTO", "VECTOR"}));
  ExpectEnds(Ends("GOTO"), {{0, kR}, {-kR, 0}});
  // The chords are bracketed by two VECTOR runs, with the flag at 2 before the first chord and 1
  // after the last.
  EXPECT_EQ(pp.m_macros.front().flags[PPF_VECTOR], 2);
  EXPECT_EQ(pp.m_macros.back().flags[PPF_VECTOR], 1);

  // A fine tolerance: every chord within it.
  pp.ClearRecord();
  // A helical arc takes its chord mode from 0x40 at index 13.
  pp.m_nCycleModes[13] = 0x40;
  pp.SetPostVariable(PPV_ARCTOL, 0.01);
  CCL_Gocirc(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -kR, -3), 1).PostProcess(pp);
  const auto ends = Ends("GOTO");
  ASSERT_GT(ends.size(), 10u);
  double px = kR, py = 0;
  for (const auto& [x, y] : ends) {
    EXPECT_NEAR(std::hypot(x, y), kR, 1e-9);
    // The midpoint of a chord is where it strays furthest from the circle, so radius minus
    // midpoint distance is its error. With radius 10 and tolerance 0.01 a chord may span about
    // 5.13 degrees, so this quarter turn needs at least 18.
    const double mx = (px + x) / 2, my = (py + y) / 2;
    EXPECT_LE(kR - std::hypot(mx, my), 0.01 + 1e-12);
    EXPECT_LE(y, 1e-9);  // clockwise through the fourth quadrant
    px = x;
    py = y;
  }
  EXPECT_NEAR(pp.GetPostVariable(PPV_Z), -3.0, 1e-12);
}

TEST_F(ClGocircTest, ChordsWhenTheRotaryAxisIsOn) {
  pp.SetPostFlag(PPF_ROTAXIS, 2);
  // The definition asks for quadrant arcs, but the rotary axis flag overrides that and chords are
  // posted.
  pp.m_nCycleModes[12] = 2;
  pp.SetPostVariable(PPV_ARCTOL, 2 * kR);
  CCL_Gocirc(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-kR, 0, 0), 2).PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"VECTOR", "GOTO", "GOTO", "VECTOR"}));
}

TEST_F(ClGocircTest, NothingOfAToleranceTurnsIntoEndlessChords) {
  pp.m_nCycleModes[12] = 4;
  pp.SetPostVariable(PPV_ARCTOL, 0.0);
  // Neither the arc tolerance nor PPV_ZERO gives a usable chord size. The half circle still ends
  // in two chords, the same as with the very coarse tolerance of 20.
  pp.SetPostVariable(PPV_ZERO, 0.0);
  CCL_Gocirc(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-kR, 0, 0), 2).PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"VECTOR", "GOTO", "GOTO", "VECTOR"}));
}

TEST_F(ClGocircTest, ArcsWidenTheLimitsByTheirBox) {
  pp.SetPostFlag(PPF_LIMITS, 1);
  CCL_Gocirc arc(C3dPoint(kR, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-kR, 0, -1), 2);
  arc.m_bQuadrantMode = 0;
  arc.PostProcess(pp);
  // Both ends have Y = 0, so limits taken from the end points alone would miss the top of the arc
  // at Y = 10.
  EXPECT_NEAR(pp.GetPostVariable(PPV_YMAX), kR, 1e-9);
  EXPECT_NEAR(pp.GetPostVariable(PPV_XMIN), -kR, 1e-9);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_ZMIN), -1.0);
}

}  // namespace
