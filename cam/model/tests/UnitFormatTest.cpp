// Checks the unit-aware number text: the number format (decimals gained by
// small values, signs, exponent form), trailing-zero trimming, stored values
// to text and typed text to stored values in millimetres, inches and user
// units, diameter display, field text cleaning with expressions, tool size
// names and the text of expression parameters.
#include <gtest/gtest.h>

#include <string>

#include "model/ExprString.h"
#include "model/UnitFormat.h"
#include "testing/ExprTestDocument.h"

namespace {

// Millimetres or inches with the usual descriptors and 3 decimals.
void Units(int system, double scale = 1.0, bool radius = true) {
  const bool inch = system == kUnitsInches;
  SetUnitSettings(scale, radius, system, 3, inch ? "in" : "mm", 3, "°", 4, inch ? "in/obr" : "mm/obr", 3,
                  inch ? "in/min" : "mm/min", 0, "obr/min", 3, inch ? "ft/min" : "m/min");
}

class UnitFormat : public ::testing::Test {
 protected:
  void SetUp() override { ResetUnitSettings(); }
  void TearDown() override { ResetUnitSettings(); }
};

}  // namespace

TEST_F(UnitFormat, FormatNumber) {
  struct Case {
    int decimals;
    double value;
    const char* unit;
    const char* text;
  };
  const Case cases[] = {
      {3, 10, "mm", "10.0 mm"},
      {3, 12.345, "mm", "12.345 mm"},
      {3, 12.5, "mm", "12.5 mm"},
      {3, 0.00002, "mm", "0.00002 mm"},
      {3, 0.000000001, "mm", "0.0 mm"},
      {3, -0.000001, "mm", "0.0 mm"},  // no sign on a value shown as zero
      {3, -2, "mm", "-2.0 mm"},
      {3, 0, "mm", "0.0 mm"},
      {3, 1000000, "mm", "1000000.0 mm"},
      {3, 1000000.5, "mm", "1.000E+06 mm"},
      {3, -2500000, "mm", "-2.500E+06 mm"},
      {0, 7, "", "7 "},  // no decimals: no point to keep a digit behind
      {6, 12.5, "", "12.5 "},
      {1, 0.04, "m/min", "0.04 m/min"},
      {12, 1.5, "", "1.5 "},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.decimals, c.value, c.unit), c.text) << c.value;
}

TEST_F(UnitFormat, TrimTrailingZeros) {
  struct Case {
    const char* in;
    double value;
    const char* out;
    bool result;
  };
  const Case cases[] = {
      {"10.000000", 10, "10.0", true},
      {"0.500000", 0.5, "0.5", true},
      {"12.340", 12.34, "12.34", true},
      {"100", 100, "100", true},       // no separator: nothing to trim
      {"1,500", 1.5, "1,5", true},     // a comma counts as the separator
      {"1,000", 1, "1,", true},        // only a '.' keeps a digit behind it
      {"0.000", 0.0001, "0.0", false}, // a non-zero value printed as zero
      {"-0.000", -0.0002, "-0.0", false},
      {"0.000", 0.00001, "0.0", true},
  };
  for (const Case& c : cases) {
    CString t = c.in;
    EXPECT_EQ(TrimTrailingZeros(t, c.value), c.result) << c.in;
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST_F(UnitFormat, StoredValuesToText) {
  struct Case {
    int system;
    double scale;
    bool radius;
    int kind;
    double stored;
    const char* text;
  };
  const Case cases[] = {
      {kUnitsMillimetres, 1, true, kKindLength, 25.4, "25.4 mm"},
      {kUnitsInches, 1, true, kKindLength, 25.4, "1.0 in"},
      {kUnitsMillimetres, 2, true, kKindLength, 5, "10.0 mm"},
      {kUnitsInches, 2, true, kKindLength, 12.7, "1.0 in"},
      {kUnitsMillimetres, 1, false, kKindXValue, 10, "20.0 mm"},  // diameter display
      {kUnitsMillimetres, 1, true, kKindXValue, 10, "10.0 mm"},
      {kUnitsInches, 2, false, kKindXValue, 25.4, "4.0 in"},
      {kUnitsInches, 2, true, kKindUnscaledLength, 50.8, "2.0 in"},
      {kUnitsUser, 2, true, kKindLength, 3, "6.0 mm"},
      {kUnitsInches, 1, true, kKindAngle, 45, "45.0 °"},
      {kUnitsInches, 1, true, kKindFeedPerMin, 254, "10.0 in/min"},
      {kUnitsMillimetres, 1, true, kKindFeedPerRev, 0.12345, "0.1235 mm/obr"},
      {kUnitsMillimetres, 1, true, kKindSpindleSpeed, 1200, "1200 obr/min"},
      {kUnitsInches, 1, true, kKindSurfaceSpeed, 100, "328.084 ft/min"},
      {kUnitsMillimetres, 1, true, kKindSurfaceSpeed, 100, "100.0 m/min"},
      {kUnitsInches, 1, true, kKindReal, 12.5, "12.5 "},
      {kUnitsInches, 1, true, kKindInteger, 12.7, "12"},
      {kUnitsInches, 1, true, kKindInteger, 1e300, "2147483647"},
  };
  for (const Case& c : cases) {
    Units(c.system, c.scale, c.radius);
    EXPECT_EQ(TextFromStoredValue(c.kind, c.stored), c.text) << c.kind << " " << c.stored;
  }
  Units(kUnitsInches);
  EXPECT_EQ(FormatLength(25.4), "1.0 in");
  CString out;
  const double v = 50.8;
  FormatLength(out, &v);
  EXPECT_EQ(out, "2.0 in");
  SetRadiusProgramming(false);
  EXPECT_EQ(FormatDiameter(12.7), "1.0 in");
  EXPECT_EQ(FormatAngle(90), "90.0 °");
  EXPECT_EQ(FormatFeedPerMin(25.4), "1.0 in/min");
  EXPECT_EQ(FormatFeedPerRev(2.54), "0.1 in/obr");
}

TEST_F(UnitFormat, TypedTextToStoredValues) {
  struct Case {
    int system;
    double scale;
    bool radius;
    int kind;
    const char* text;
    double stored;
  };
  const Case cases[] = {
      {kUnitsInches, 1, true, kKindLength, "1", 25.4},
      {kUnitsInches, 1, true, kKindLength, "1 in", 25.4},
      {kUnitsMillimetres, 2, true, kKindLength, "10", 5},
      {kUnitsUser, 2, true, kKindLength, "10", 5},  // unconverted, divided by the scale
      {kUnitsMillimetres, 1, false, kKindXValue, "20", 10},
      {kUnitsInches, 1, true, kKindUnscaledLength, "2", 50.8},
      {kUnitsInches, 1, true, kKindAngle, "30.5°", 30.5},
      {kUnitsInches, 1, true, kKindSurfaceSpeed, "100", 30.479999999999997},
      {kUnitsMillimetres, 1, true, kKindLength, "  7.5mm  ", 7.5},
      {kUnitsMillimetres, 1, true, kKindLength, "mm", 0},
      {kUnitsMillimetres, 1, true, kKindLength, "", 0},
      {kUnitsMillimetres, 1, true, kKindLength, "-1.5e1", -15},
      {kUnitsMillimetres, 1, true, kKindLength, "inf", 0},
      {kUnitsMillimetres, 1, true, kKindLength, "1e999", 0},
      {kUnitsMillimetres, 1, true, kKindReal, "12.5abc", 12.5},
      {kUnitsMillimetres, 1, true, kKindInteger, "12.7", 12},
  };
  for (const Case& c : cases) {
    Units(c.system, c.scale, c.radius);
    EXPECT_EQ(StoredValueFromText(c.kind, c.text), c.stored) << c.kind << " '" << c.text << "'";
  }
  Units(kUnitsInches, 2);
  EXPECT_EQ(ParseLengthText("1 in"), 12.7);
  // A damaged scale of 0 would store infinities.
  SetUnitSettings(0.0, true, kUnitsMillimetres, 3, "mm", 3, "", 3, "", 3, "", 3, "", 1, "");
  EXPECT_EQ(ParseLengthText("5"), 5.0);
}

TEST_F(UnitFormat, FieldTextAndExpressions) {
  Units(kUnitsMillimetres);
  TestExprDocument doc;
  SetExpressionDocument(&doc);
  CString out;
  ReadFieldText("10/3", out);
  EXPECT_EQ(out, "10/3");  // plain fields evaluate only while reformatting
  SetReformatActive(true);
  ReadFieldText(" 10/3 mm", out);
  EXPECT_EQ(out, "3.333333");
  EXPECT_EQ(StoredValueFromText(kKindLength, "10/3"), 3.333333);
  EXPECT_EQ(TextFromStoredValue(kKindLength, 3.333333), "3.333 mm");
  ReadFieldText("depth * 2", out);
  EXPECT_EQ(out, "25.000000");
  ReadFieldText("nothing + 1", out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(StoredValueFromText(kKindLength, "nothing + 1"), 0.0);
  SetReformatActive(false);

  // Beyond 126 characters the text is ignored.
  std::string longText(126, '1');
  ReadFieldText((longText + "999").c_str(), out);
  EXPECT_EQ(out, longText.c_str());

  double v = 0;
  EXPECT_EQ(DialogExprVariableCallback(2, "x", &(v = 4)), 1);
  EXPECT_EQ(doc.vars["x"], 4);
  EXPECT_EQ(DialogExprVariableCallback(1, "depth", &v), 1);
  EXPECT_EQ(v, 12.5);
  SetExpressionDocument(nullptr);
  EXPECT_EQ(DialogExprVariableCallback(1, "depth", &v), 0);
}

// A document that is closed stops being the one expressions read: the next
// operation's text must not reach into it.
TEST_F(UnitFormat, ClosedDocumentIsNoLongerTheExpressionDocument) {
  {
    TestExprDocument doc;
    SetExpressionDocument(&doc);
    CExprString e("depth * 2", 0);
    e.Evaluate(&doc);
    EXPECT_EQ(g_ExprDocument, &doc);
  }
  EXPECT_EQ(GetExpressionDocument(), nullptr);
  EXPECT_EQ(g_ExprDocument, nullptr);
  CExprString later("2 * 3", 0);
  EXPECT_EQ(std::string(FormatExprLength(later).GetString()).rfind("2 * 3", 0), 0u);  // no document reached
}

TEST_F(UnitFormat, ExpressionParameterText) {
  Units(kUnitsInches);
  TestExprDocument doc;
  SetExpressionDocument(&doc);
  EXPECT_EQ(FormatExprLength(CExprString("depth*2", 0)), "depth*2 in");
  EXPECT_EQ(FormatExprLength(CExprString("25.4", 0)), "1.0 in");
  SetRadiusProgramming(false);
  EXPECT_EQ(FormatExprLength(CExprString("25.4", 1)), "2.0 in");  // X value as diameter
  CExprString failed("nothing*2", 0);
  failed.Evaluate(&doc);
  EXPECT_EQ(ExprLengthFieldText(failed), "<error> nothing*2");
  EXPECT_EQ(ExprLengthFieldText(CExprString("depth*2", 0)), "depth*2 in");
  EXPECT_EQ(TextForLengthExpression("depth*2 in"), "depth*2 in");
  EXPECT_EQ(TextForLengthExpression("in"), "0.0 in");
  SetExpressionDocument(nullptr);
}

TEST_F(UnitFormat, ReadingExpressionFields) {
  Units(kUnitsInches, 1.0, false);  // X shown as a diameter
  TestExprDocument doc;
  SetExpressionDocument(&doc);

  CExprString x(0.0, 1);
  ReadExprLengthText("depth / 2 in", x);
  EXPECT_EQ(x.m_strText, "depth / 2");
  EXPECT_EQ(x.m_dwStatus, 2u);
  EXPECT_EQ(x.GetValue(), 6.25);
  EXPECT_EQ(x.m_nKind, 1);  // keeps its X-value mark

  // A plain number typed later is still read as a diameter in inches.
  ReadExprLengthText(" 2 in ", x);
  EXPECT_EQ(x.GetValue(), 25.4);
  EXPECT_EQ(x.m_strText, "25.400000");
  EXPECT_EQ(x.m_dwStatus, 0u);
  EXPECT_EQ(x.m_nKind, 1);

  CExprString length(0.0, 0);
  ReadExprLengthText("", length);
  EXPECT_EQ(length.GetValue(), 0.0);
  EXPECT_EQ(length.m_strText, "0.000000");
  SetExpressionDocument(nullptr);
}

TEST_F(UnitFormat, SmallHelpers) {
  struct Strip {
    const char* in;
    const char* out;
    bool rest;
  };
  const Strip strips[] = {
      {"12.5 mm", "12.5", true}, {"sin(30)", "sin(30)", true}, {"{a}", "{a}", true},
      {"mm", "", false},         {"", "", false},              {"5,", "5,", true},
  };
  for (const Strip& s : strips) {
    CString t = s.in;
    EXPECT_EQ(StripUnitText(t), s.rest) << s.in;
    EXPECT_EQ(t, s.out) << s.in;
  }

  struct Size {
    double diameter;
    bool ok;
    const char* text;
  };
  const Size sizes[] = {{6.4, true, "6.4mm"}, {10, true, "10mm"}, {0.2, true, "0.2mm"},
                        {6.3, false, ""},     {12.6, true, "12.6mm"}};
  for (const Size& s : sizes) {
    CString out;
    EXPECT_EQ(FormatMetricToolSize(s.diameter, out), s.ok) << s.diameter;
    if (s.ok) {
      EXPECT_EQ(out, s.text) << s.diameter;
    }
  }
  EXPECT_EQ(FormatColourText(255, 64, 0), "rgb(255,64,0)");

  Units(kUnitsInches, 3.0);
  double scale = 0;
  int system = -1, ld = 0, ad = 0;
  CString lt, at;
  GetUnitSettings(scale, system, ld, lt, ad, at);
  EXPECT_EQ(scale, 3.0);
  EXPECT_EQ(system, kUnitsInches);
  EXPECT_EQ(lt, "in");
  SetUnitSystem(kUnitsMillimetres, "mm", "mm/min");
  SetLengthDecimals(8);
  EXPECT_EQ(GetLengthDecimals(), 8);
  EXPECT_EQ(FormatLength(1.0 / 9.0), "0.33333333 mm");
}
