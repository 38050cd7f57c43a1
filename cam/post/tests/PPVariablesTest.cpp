// Checks the predefined variable and flag tables: numbering and names,
// start-up values and attributes, look-up by name, the limits of NUMDEC and
// LSTDIG, and that indices outside the tables touch nothing.
#include "post/PPVariables.h"

#include <gtest/gtest.h>

#include "PPModelTestSupport.h"

namespace {

using PostVariablesTest = PostTablesTest;

// The numbers are written out here, so a row inserted in the middle shifts the names after it and
// fails. Variables and flags are numbered apart: TANGENT is variable 103 and flag 51.
TEST_F(PostVariablesTest, RowsKeepTheirNumbers) {
  EXPECT_EQ(PPV_COUNT, 220);  // 218 known to every definition, two wire-guide heights
  EXPECT_EQ(PPF_COUNT, 77);   // 76 known to every definition, the wire-guide flag
  const struct {
    int index;
    const char* name;
  } variables[] = {{0, "unused"},   {1, "A"},      {103, "TANGENT"}, {125, "UCONVERT"}, {144, "X"},
                   {167, "ZERO"},   {177, "SCONVERT"}, {217, "IMAGEY"}, {218, "XYGUIDE"}, {219, "UVGUIDE"}};
  for (const auto& v : variables) EXPECT_STREQ(GetPostVariableName(v.index), v.name) << v.index;
  const struct {
    int index;
    const char* name;
  } flags[] = {{0, "CUTCOM"}, {51, "TANGENT"}, {56, "NUMDEC"}, {65, "AXIS"}, {74, "MACHINETYPE"},
               {75, "end"},   {76, "WIREGUIDE"}};
  for (const auto& f : flags) EXPECT_STREQ(GetPostFlagName(f.index), f.name) << f.index;
}

TEST_F(PostVariablesTest, StartUpValues) {
  EXPECT_EQ(GetPostVariable(PPV_ARCTOL), 0.01);
  EXPECT_EQ(GetPostVariable(PPV_ZERO), 0.00001);
  EXPECT_EQ(GetPostVariable(PPV_FXYZMAX), 90.0);
  EXPECT_EQ(GetPostVariable(PPV_UCONVERT), 1.0);
  EXPECT_EQ(GetPostVariable(PPV_X), 0.0);
  EXPECT_EQ(GetPostFlag(PPF_NUMDEC), 6);
  EXPECT_EQ(GetPostFlag(PPF_POLAR), 1);
  EXPECT_EQ(GetPostFlag(PPF_CYCLE), 0);
  // Both are moved off their start-up values first, so the checks after the reset cannot pass by
  // chance.
  SetPostVariable(PPV_ARCTOL, 5.0);
  SetPostFlag(PPF_POLAR, 0);
  ResetPostTables();
  EXPECT_EQ(GetPostVariable(PPV_ARCTOL), 0.01);
  EXPECT_EQ(GetPostFlag(PPF_POLAR), 1);
}

TEST_F(PostVariablesTest, AttributeSets) {
  int plain = 0;
  // Adds 1 for each row without attributes. The bound leaves out the two wire-guide rows, 218 and
  // 219.
  for (int i = 0; i < 218; ++i) plain += GetPostVariableAttributes(i) == 0;
  EXPECT_EQ(plain, 79);
  EXPECT_EQ(GetPostVariableAttributes(PPV_X), 0x19u);
  EXPECT_EQ(GetPostVariableAttributes(PPV_DEND), 0x0Au);
  EXPECT_EQ(GetPostVariableAttributes(PPV_Z), 0x4Cu);
  EXPECT_EQ(GetPostVariableAttributes(PPV_SURF), 0x80u);
  EXPECT_EQ(GetPostVariableAttributes(PPV_WMIN), 0x0Cu);
}

// A leading $ is skipped for variables but not for flags, so "$X" finds row 144 while "$CUTCOM"
// gives -1. Null and unknown names also give -1.
TEST_F(PostVariablesTest, LookupByName) {
  EXPECT_EQ(LookupPostVariable("X"), 144);
  EXPECT_EQ(LookupPostVariable("$X"), 144);
  EXPECT_EQ(LookupPostVariable("x"), -1);  // case counts
  EXPECT_EQ(LookupPostVariable("XYGUIDE"), PPV_XYGUIDE);
  EXPECT_EQ(LookupPostVariable("NOSUCH"), -1);
  EXPECT_EQ(LookupPostVariable(nullptr), -1);
  EXPECT_EQ(LookupPostFlag("end"), 75);
  EXPECT_EQ(LookupPostFlag("WIREGUIDE"), 76);
  EXPECT_EQ(LookupPostFlag("$CUTCOM"), -1);
}

// A refused value is replaced by a fixed one, 6 for flag 56 and 1 for flag 57; the old value is
// not kept. The last case shows it: flag 57 holds 2, is set to 0 and then reads 1. The cases run
// in order on the same tables.
TEST_F(PostVariablesTest, NumdecAndLstdigLimits) {
  const struct {
    int flag, value, stored;
  } cases[] = {{56, 0, 6}, {56, 7, 6}, {56, 3, 3}, {56, 1, 1}, {57, 3, 1}, {57, 5, 5}, {57, 2, 2}, {57, 0, 1}};
  for (const auto& c : cases) {
    SetPostFlag(c.flag, c.value);
    EXPECT_EQ(GetPostFlag(c.flag), c.stored) << c.flag << " " << c.value;
  }
}

// Reads outside the tables give 0 or an empty name, so callers need no range check of their own.
TEST_F(PostVariablesTest, OutsideTheTablesNothingHappens) {
  SetPostVariable(-1, 5.0);
  SetPostVariable(PPV_COUNT, 5.0);
  SetPostFlag(PPF_COUNT, 5);
  SetPostFlag(-3, 5);
  EXPECT_EQ(GetPostVariable(PPV_COUNT), 0.0);
  EXPECT_EQ(GetPostVariable(-1), 0.0);
  EXPECT_EQ(GetPostFlag(PPF_COUNT), 0);
  EXPECT_STREQ(GetPostVariableName(PPV_COUNT), "");
  // The last row of each table lies just before the index written above, so a write that slipped
  // by one would show here.
  EXPECT_EQ(GetPostVariable(PPV_UVGUIDE), 0.0);
  EXPECT_EQ(GetPostFlag(PPF_WIREGUIDE), 0);
}

}  // namespace
