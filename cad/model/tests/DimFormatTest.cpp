// Value texts of dimensions: millimetres, inches and fractions, angles,
// prefixes, signs, dual units and tolerances, the user's own text, and the
// questions that only the creation tool's prompts may ask.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "StubDocument.h"
#include "cadmodel/DimFormat.h"
#include "cadmodel/DimensionFlags.h"

using namespace velder;

namespace {

// Packs the two decimal counts into their own bit fields, so the result can be ORed with the DIM_
// flags. The inch count comes first: Places(3, 2) prints 25.4 as 1.000 in inches and as 25.40 in
// millimetres.
constexpr unsigned Places(unsigned inch, unsigned mm) {
  return (inch << DIM_PLACES_IN_SHIFT) | (mm << DIM_PLACES_MM_SHIFT);
}

// Stands in for the drawing's variables. An id that was not set reads as 0.0, so a test must fill
// in each tolerance value it expects to see.
struct ValueDoc : cadtest::CStubDocument {
  std::map<int, double> values;
  double GetValue(int id) const override {
    const auto it = values.find(id);
    return it == values.end() ? 0.0 : it->second;
  }
};

// Counts how often each question is asked and answers from its fields. The accept field serves
// both EditTolerance and EditUserText, so a test that sets it to false must set it back before
// testing the other question.
struct CountingPrompts : IDimFormatPrompts {
  int tolerance = 0, userText = 0, confirm = 0;
  bool accept = true;
  const char* typed = "";
  // The new values are written even when the answer is a refusal. The cancelled case therefore
  // proves that the formatter obeys the return value, not just the numbers it gets back.
  bool EditTolerance(int, double& upper, double& lower) override {
    ++tolerance;
    upper = 0.2;
    lower = -0.1;
    return accept;
  }
  bool EditUserText(CString& text) override {
    ++userText;
    text = typed;
    return accept;
  }
  bool ConfirmEmptyText() override {
    ++confirm;
    return false;
  }
};

// Puts the former prompts back in the destructor, so a failed ASSERT that leaves the test early
// cannot leave a pointer to a dead local installed. Declare it after the prompts object, so that
// it is destroyed first.
struct ScopedPrompts {
  IDimFormatPrompts* previous;
  explicit ScopedPrompts(IDimFormatPrompts* p) : previous(CDimFormat::SetPrompts(p)) {}
  ~ScopedPrompts() { CDimFormat::SetPrompts(previous); }
};

struct ValueCase {
  const char* name;
  int kind;
  unsigned flags;
  unsigned tolerance;
  int units;
  double value;
  const char* expected;
  int lines;
};

}  // namespace

TEST(DimFormat, FormatsValuesOfEveryForm) {
  const unsigned mm2 = Places(3, 2);
  // Rounding cases: 60.325 / 25.4 is 2.375, hence 2.3/8, while 50.7 / 25.4 is about 1.996 and
  // becomes 2 with no fraction left. In degrees and minutes, 29 degrees 59' 40" rounds to 60
  // minutes, which must carry into 30 degrees 0'.
  const ValueCase cases[] = {
      {"millimetres", kDimHorizontal, mm2, 0, 0, 12.5, "12.50", 1},
      {"millimetre unit", kDimHorizontal, mm2 | DIM_SHOW_UNITS, 0, 0, 12.5, "12.50 mm", 1},
      {"decimal comma", kDimHorizontal, mm2 | DIM_DECIMAL_COMMA, 0, 0, 12.5, "12,50", 1},
      {"inches", kDimHorizontal, mm2, 0, 1, 25.4, "1.000", 1},
      {"inch unit", kDimHorizontal, mm2 | DIM_SHOW_UNITS, 0, 1, 25.4, "1.000 IN", 1},
      {"fraction with whole", kDimHorizontal, DIM_INCH_FRACTIONS, 0, 1, 60.325, "2.3/8", 1},
      {"fraction alone", kDimHorizontal, DIM_INCH_FRACTIONS, 0, 1, 12.7, "1/2", 1},
      {"fraction rounds up to whole", kDimHorizontal, DIM_INCH_FRACTIONS, 0, 1, 50.7, "2", 1},
      {"fraction of zero", kDimHorizontal, DIM_INCH_FRACTIONS, 0, 1, 0.0, "0", 1},
      {"fraction of zero with unit", kDimHorizontal, DIM_INCH_FRACTIONS | DIM_SHOW_UNITS, 0, 1, 0.0, "0 IN", 1},
      {"degrees minutes seconds", kDimAngle, DIM_ANGLE_DMS | DIM_ANGLE_DM, 0, 0, 30.5, "30\xC2\xB0 30' 0\"", 1},
      {"degrees minutes", kDimAngle, DIM_ANGLE_DM, 0, 0, 30.5, "30\xC2\xB0 30'", 1},
      {"minutes round up to a degree", kDimAngle, DIM_ANGLE_DM, 0, 0, 29.0 + 59.0 / 60 + 40.0 / 3600,
       "30\xC2\xB0 0'", 1},
      {"decimal degrees", kDimAngle, Places(0, 1), 0, 0, 30.5, "30.5\xC2\xB0", 1},
      {"radius", kDimRadius, mm2, 0, 0, 12.5, "R 12.50", 1},
      {"diameter letter", kDimDiameter, mm2 | DIM_DIAMETER_D, 0, 0, 25.0, "D 25.00", 1},
      {"diameter sign", kDimDiameter, mm2, 0, 0, 25.0, "\xC3\x98 25.00", 1},
      {"negative", kDimHorizontal, Places(0, 1), 0, 0, -3.0, "-3.0", 1},
      {"plus sign on zero", kDimHorizontal, 0, DIMTOL_PLUS_SIGN, 0, 0.0, "+0", 1},
      {"dual units", kDimHorizontal, mm2 | DIM_DUAL_UNITS, 0, 0, 25.4, "25.40\n(1.000)", 2},
      {"dual units from inches", kDimHorizontal, mm2 | DIM_DUAL_UNITS, 0, 1, 25.4, "1.000\n(25.40)", 2},
      {"no second unit for zero", kDimHorizontal, mm2 | DIM_DUAL_UNITS, 0, 0, 0.0, "0.00", 1},
  };
  for (const ValueCase& c : cases) {
    // Each case needs a new object with an empty text, because a text already present is kept and
    // would hide the formatted value.
    CDimFormat format("");
    format.FormatValue(nullptr, c.kind, c.flags, c.tolerance, c.units, c.value);
    EXPECT_EQ(std::string(format.m_text.c_str()), c.expected) << c.name;
    EXPECT_EQ(format.m_nLines, c.lines) << c.name;
    // Holds for the plus sign case too: DIMTOL_PLUS_SIGN only changes how the value is written and
    // does not count as a tolerance.
    EXPECT_EQ(format.m_bTolerance, 0) << c.name;
  }
}

TEST(DimFormat, ToleranceTextTakesTheDrawingsValuesOfTheKind) {
  ValueDoc doc;
  // Ids 57 and 58 are the upper and lower values of the linear kinds, 59 and 60 those of a radius.
  // The two pairs differ so that a mix-up shows in the text.
  doc.values = {{57, 0.1}, {58, -0.05}, {59, 0.3}, {60, 0.0}};
  CDimFormat linear("");
  linear.FormatValue(&doc, kDimParallel, Places(3, 2), DIMTOL_LINEAR, 0, 10.0);
  EXPECT_EQ(std::string(linear.m_text.c_str()), "10.00");
  EXPECT_EQ(std::string(linear.m_text2.c_str()), " +0.1\n -0.05");
  EXPECT_EQ(linear.m_bTolerance, 1);
  EXPECT_EQ(linear.m_nLines2, 2);
  EXPECT_EQ(linear.m_nLines, 1);
  // The second unit's inner formatting, which has no tolerance of its own,
  // leaves the tolerance in place.
  CDimFormat dual("");
  dual.FormatValue(&doc, kDimParallel, Places(3, 2) | DIM_DUAL_UNITS, DIMTOL_LINEAR, 0, 10.0);
  EXPECT_EQ(std::string(dual.m_text.c_str()), "10.00\n(0.394)");
  EXPECT_EQ(dual.m_bTolerance, 1);

  // A radius takes its own values, which keep their zero and lose their
  // prefix; the linear bit alone gives a radius no tolerance.
  CDimFormat radius("");
  radius.FormatValue(&doc, kDimRadius, Places(3, 1), DIMTOL_RADIAL, 0, 5.0);
  EXPECT_EQ(std::string(radius.m_text.c_str()), "R 5.0");
  EXPECT_EQ(std::string(radius.m_text2.c_str()), " +0.3\n +0");
  CDimFormat none("");
  none.FormatValue(&doc, kDimRadius, Places(3, 1), DIMTOL_LINEAR, 0, 5.0);
  EXPECT_EQ(none.m_bTolerance, 0);
  EXPECT_TRUE(none.m_text2.IsEmpty());

  // The user's own text: no tolerance.
  CDimFormat user("");
  user.FormatValue(&doc, kDimParallel, Places(3, 2) | DIM_USER_TEXT, DIMTOL_LINEAR, 0, 10.0);
  EXPECT_EQ(user.m_bTolerance, 0);
}

TEST(DimFormat, TextTheUserTypedStands) {
  CDimFormat format("Pasowanie\nH7");
  EXPECT_EQ(format.m_nLines, 2);
  // There is no document here, yet the value and the tolerance flag are still stored. A set
  // m_bTolerance therefore does not promise that m_text2 holds anything.
  format.FormatValue(nullptr, kDimHorizontal, Places(3, 2), DIMTOL_LINEAR, 0, 12.5);
  EXPECT_EQ(std::string(format.m_text.c_str()), "Pasowanie\nH7");
  EXPECT_EQ(format.m_nLines, 2);
  EXPECT_EQ(format.m_dValue, 12.5);
  EXPECT_EQ(format.m_bTolerance, 1);
  EXPECT_TRUE(format.m_text2.IsEmpty());
}

TEST(DimFormat, PositionsGoOnTwoLetteredLines) {
  CDimFormat format("");
  format.FormatPosition(nullptr, kDimPosition, Places(3, 2) | DIM_DUAL_UNITS, 0, 0, 12.5, -4.0, 1);
  // The two lines are the two coordinates. The dual units bit adds no converted values here,
  // unlike in FormatValue.
  EXPECT_EQ(std::string(format.m_text.c_str()), "X12.50\nY-4.00");
  EXPECT_EQ(format.m_nLines, 2);
}

// Without prompts nothing is asked: the stored tolerance values and the
// formatted text stand. With them, the user's answers count, and the
// second unit's inner formatting asks nothing more.
TEST(DimFormat, QuestionsGoOnlyThroughInstalledPrompts) {
  ValueDoc doc;
  doc.values = {{57, 0.1}, {58, -0.05}};
  // User text and dual units together, so that the inner pass for the second unit would ask a
  // second time if it kept the user text bit.
  const unsigned flags = Places(3, 2) | DIM_USER_TEXT | DIM_DUAL_UNITS;
  {
    CDimFormat format("");
    format.FormatValue(&doc, kDimHorizontal, Places(3, 2), DIMTOL_LINEAR | DIMTOL_ASK, 0, 10.0);
    EXPECT_EQ(std::string(format.m_text2.c_str()), " +0.1\n -0.05");
    CDimFormat user("");
    user.FormatValue(&doc, kDimHorizontal, flags, 0, 0, 25.4);
    EXPECT_EQ(std::string(user.m_text.c_str()), "25.40\n(1.000)");
  }
  CountingPrompts prompts;
  // Installed until the end of the test. The later changes to accept and typed act at once, since
  // the formatter holds a pointer to this same object.
  const ScopedPrompts scoped(&prompts);
  {
    CDimFormat format("");
    format.FormatValue(&doc, kDimHorizontal, Places(3, 2), DIMTOL_LINEAR | DIMTOL_ASK, 0, 10.0);
    EXPECT_EQ(std::string(format.m_text2.c_str()), " +0.2\n -0.1");
    prompts.accept = false;
    CDimFormat cancelled("");
    cancelled.FormatValue(&doc, kDimHorizontal, Places(3, 2), DIMTOL_LINEAR | DIMTOL_ASK, 0, 10.0);
    // Cancelling drops the tolerance altogether. It does not fall back to the stored 0.1 and
    // -0.05.
    EXPECT_EQ(cancelled.m_bTolerance, 0);
    EXPECT_TRUE(cancelled.m_text2.IsEmpty());
  }
  prompts.accept = true;
  // A typed line end of CR LF must be stored as a single LF, or the line count and the comparison
  // below would fail; the trailing blanks are cut as well.
  prompts.typed = "Otwór\r\nA  ";
  CDimFormat user("");
  user.FormatValue(&doc, kDimHorizontal, flags, 0, 0, 25.4);
  EXPECT_EQ(prompts.userText, 1);
  EXPECT_EQ(std::string(user.m_text.c_str()), "Otwór\nA");
  EXPECT_EQ(user.m_nLines, 2);

  // An empty answer needs a yes; a no keeps the formatted text.
  prompts.typed = "";
  CDimFormat empty("");
  empty.FormatValue(&doc, kDimHorizontal, Places(3, 2) | DIM_USER_TEXT, 0, 0, 12.5);
  // Asked once, and the stub's answer is no, so 12.50 remains.
  EXPECT_EQ(prompts.confirm, 1);
  EXPECT_EQ(std::string(empty.m_text.c_str()), "12.50");
}
