/*
 * Exercises the post processor's shared tables of real variables and integer flags through their
 * free functions: name lookup, start values, range limits, conversion on read and write, block
 * numbering and the arc half chord. These values outlive a single test, so the fixture restores
 * them before and after each of its tests, and a test may change them freely. The wire angle cases
 * at the end take all their input as arguments and do without the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "quadrel/C3dPoint.h"
#include "wedm/model/PostTables.h"

using namespace wedm;

namespace {

class PostTables : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPostVariables();
    ResetPostFlags();
    // The conversion settings are separate shared state; without this line the origin switch and
    // scale set in one test would carry into the next.
    GetPostConversion() = PostConversion();
  }
  void TearDown() override { SetUp(); }
};

TEST_F(PostTables, RowsKeepTheirIndexesNamesAndKinds) {
  struct Row { const char* name; int index; int kind; };
  const Row rows[] = {{"unused", 0, 0}, {"ARCTOL", 4, 8},   {"BLOCK", 7, 0},     {"TANGENT", 109, 0},
                      {"SPINDLE", 110, 0}, {"X", 156, 25},  {"Y", 168, 42},      {"Z", 177, 76},
                      {"SURF", 116, 128}, {"XMAX", 190, 9}, {"ZMIN", 195, 12},   {"DELTAV", 42, 40},
                      {"ZUVGUIDE", 218, 76}, {"NXTANG", 188, 0}, {"TDIM10", 119, 8}};
  for (const Row& r : rows) {
    EXPECT_EQ(LookupPostReal(r.name), r.index) << r.name;
    EXPECT_EQ(GetPostRealKind(r.index), r.kind) << r.name;
  }
  // A leading $ is skipped in the lookup, while case counts: "X" is found and "x" gives -1.
  EXPECT_EQ(LookupPostReal("$X"), 156);
  EXPECT_EQ(LookupPostReal("x"), -1);
  EXPECT_EQ(LookupPostReal("end"), -1);
  EXPECT_EQ(LookupPostFlag("CUTCOM"), 0);
  // Reals and flags are numbered separately, so TANGENT is real 109 and also flag 51.
  EXPECT_EQ(LookupPostFlag("TANGENT"), 51);
  EXPECT_EQ(LookupPostFlag("RECALCXYUV"), 76);
  EXPECT_EQ(LookupPostFlag("end"), -1);
  EXPECT_EQ(LookupPostFlag("cutcom"), -1);
}

TEST_F(PostTables, ResetsGiveTheStartValues) {
  EXPECT_EQ(GetPostReal(PR_BLOCK), 1.0);
  EXPECT_EQ(GetPostReal(PR_ARCTOL), 0.0001);
  EXPECT_EQ(GetPostReal(PR_TANGENT), 0.5);
  EXPECT_DOUBLE_EQ(GetPostReal(PR_PI), M_PI);
  EXPECT_DOUBLE_EQ(GetPostReal(PR_RTODEG), 180.0 / M_PI);
  EXPECT_EQ(GetPostReal(PR_XMAX), -1e32);
  EXPECT_EQ(GetPostReal(PR_ZMIN), 1e32);
  EXPECT_EQ(GetPostReal(PR_X), 0.0);
  EXPECT_EQ(GetPostFlag(PF_NUMDEC), 6);
  EXPECT_EQ(GetPostFlag(PF_WIN64BIT), 2);
  EXPECT_EQ(GetPostFlag(PF_VECTOR), 1);
  EXPECT_EQ(GetPostFlag(PF_LSTDIG), 1);
  EXPECT_EQ(GetPostFlag(PF_PSPROG), 0);
}

TEST_F(PostTables, NumdecAndLstdigKeepTheirRanges) {
  struct Case { int flag; int set; int stored; };
  // The order matters because nothing is reset between cases: 7 comes after 4 was stored, so
  // reading 6 proves a fallback to 6 and not a kept old value. The final 0 after 2 does the same
  // for LSTDIG's fallback to 1.
  const Case cases[] = {{PF_NUMDEC, 0, 6}, {PF_NUMDEC, 4, 4}, {PF_NUMDEC, 7, 6}, {PF_NUMDEC, 1, 1},
                        {PF_LSTDIG, 3, 1}, {PF_LSTDIG, 5, 5}, {PF_LSTDIG, 2, 2}, {PF_LSTDIG, 0, 1},
                        {PF_OPNUM, -7, -7}};
  for (const Case& c : cases) {
    SetPostFlag(c.flag, c.set);
    EXPECT_EQ(GetPostFlag(c.flag), c.stored) << c.flag << " " << c.set;
  }
}

TEST_F(PostTables, ConversionByKindBits) {
  // Reading multiplies by the factor and writing divides by it: 25.4 stored reads as 1, and 1
  // written stores 25.4.
  SetPostReal(PR_UCONVERT, 1.0 / 25.4);
  SetPostReal(PR_ARCRAD, 25.4);
  EXPECT_DOUBLE_EQ(GetPostRealConverted(PR_ARCRAD), 1.0);
  SetPostRealConverted(PR_ARCRAD, 1.0);
  EXPECT_DOUBLE_EQ(GetPostReal(PR_ARCRAD), 25.4);
  SetPostReal(PR_UCONVERT, 1.0);

  GetPostConversion().addOriginXY = true;
  SetPostReal(PR_ORIGINX, 10.0);
  // Writing adds the origin, 5 + 10 = 15, and reading takes it off again.
  SetPostRealConverted(PR_X, 5.0);
  EXPECT_EQ(GetPostReal(PR_X), 15.0);
  EXPECT_EQ(GetPostRealConverted(PR_X), 5.0);
  GetPostConversion().scale[0] = 2.0;
  EXPECT_EQ(GetPostRealConverted(PR_X), 10.0);  // (15 - 10) * 2

  SetPostReal(PR_A, 0.000001);
  EXPECT_EQ(GetPostRealConverted(PR_A), 0.0);
  // An index just above the highest one looked up earlier, 218, reads as 1e64.
  EXPECT_EQ(GetPostRealConverted(219), 1e64);

  SetPostReal(PR_FPM, 100.0);
  SetPostReal(PR_FZ, 7.0);
  // With FEEDAX at 2 the FPM read returns FZ; RAPID at 2 takes precedence and brings back FPM's
  // own value.
  SetPostFlag(PF_FEEDAX, 2);
  EXPECT_EQ(GetPostRealConverted(PR_FPM), 7.0);
  SetPostFlag(PF_RAPID, 2);
  EXPECT_EQ(GetPostRealConverted(PR_FPM), 100.0);
}

TEST_F(PostTables, BlockNumberAdvancesByIncrement) {
  SetPostReal(PR_INCR, 10.0);
  AdvanceBlockNumber();
  AdvanceBlockNumber();
  EXPECT_EQ(GetPostReal(PR_BLOCK), 21.0);
  EXPECT_EQ(GetPostReal(PR_BLOCKCNT), 2.0);
}

TEST_F(PostTables, ArcHalfChordHasAFloorUnderTheTolerance) {
  // At radius 0 the root's argument would be negative, so the tolerance itself comes back.
  EXPECT_EQ(GetArcHalfChord(0.0), 0.0001);
  EXPECT_DOUBLE_EQ(GetArcHalfChord(10.0), std::sqrt(2 * 10.0 * 0.0001 - 0.0001 * 0.0001));
  // A tolerance a rule set to zero or below no longer gives a zero step that
  // the break-up would divide by; the variable itself is kept.
  for (double t : {0.0, -1.0}) {
    SetPostReal(PR_ARCTOL, t);
    const double h = GetArcHalfChord(10.0);
    EXPECT_GT(h, 0.0);
    EXPECT_DOUBLE_EQ(h, std::sqrt(2 * 10.0 * kMinArcTolerance - kMinArcTolerance * kMinArcTolerance));
    EXPECT_EQ(GetPostReal(PR_ARCTOL), t);
  }
}

TEST(WireAngles, Cases) {
  struct Case { double ref; C3dPoint a, b; double h, p, q; };
  const Case cases[] = {
      {0.0, {0, 0}, {1, 0}, 1.0, 0.0, 45.0},
      {0.0, {0, 0}, {0, 1}, 1.0, -45.0, 0.0},
      {M_PI / 2, {0, 0}, {0, 1}, 1.0, 0.0, 45.0},
      {0.0, {0, 0}, {1, 0}, 0.0, 0.0, 0.0},
      {0.0, {0, 0}, {1, 0}, -1.0, 0.0, 0.0},
      {0.0, {0, 0}, {0.000005, 0}, 1.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    // Starting at 9 shows that the zero results are really written, also for a height of zero or
    // below and for points nearly coincident.
    double p = 9, q = 9;
    CalcWireAngles(c.ref, c.a, c.b, c.h, p, q);
    EXPECT_NEAR(p, c.p, 1e-9);
    EXPECT_NEAR(q, c.q, 1e-9);
  }
}

}  // namespace
