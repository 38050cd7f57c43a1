// Checks the number fields over a headless form: each value kind typed,
// reformatted on focus loss and read back (inch, diameter display, user
// units, surface speed, expressions, unit text left in the field, text
// without a number), the modify-flag protocol, copying into a companion
// field, and expression fields keeping their X-value mark.
#include <string>

#include "forms/NumberFields.h"
#include "FormsTestSupport.h"
#include "model/ExprString.h"

using formstest::FormsTest;
using formstest::Units;

TEST_F(FormsTest, ReformatEachKindAndReadItBack) {
  struct Case {
    int system;
    double scale;
    bool radius;
    int kind;
    std::string typed;
    const char* shown;
    double stored;  // the shown text read back by the kind's reader
  };
  const std::string past126 = std::string(126, ' ') + "5";
  const Case cases[] = {
      {kUnitsInches, 1, true, kKindLength, "1", "1.0 in", 25.4},
      {kUnitsMillimetres, 1, false, kKindXValue, "20", "20.0 mm", 10},
      {kUnitsMillimetres, 1, true, kKindXValue, "20", "20.0 mm", 20},
      {kUnitsUser, 2, true, kKindLength, "10", "10.0 mm", 5},
      {kUnitsInches, 2, true, kKindUnscaledLength, "1", "1.0 in", 25.4},
      {kUnitsInches, 1, true, kKindSurfaceSpeed, "100", "100.0 ft/min", 30.479999999999997},
      {kUnitsInches, 1, true, kKindFeedPerMin, "10", "10.0 in/min", 254},
      {kUnitsMillimetres, 1, true, kKindAngle, "45", "45.0 deg", 45},
      {kUnitsMillimetres, 1, true, kKindSpindleSpeed, "1200.4", "1200 obr/min", 1200},
      // An expression is evaluated while the field is reformatted, and the
      // field then holds its value as shown.
      {kUnitsMillimetres, 1, true, kKindLength, "10/3", "3.333 mm", 3.333},
      {kUnitsMillimetres, 1, true, kKindLength, "  7.5mm  ", "7.5 mm", 7.5},
      {kUnitsMillimetres, 1, true, kKindLength, "mm", "0.0 mm", 0},
      {kUnitsMillimetres, 1, true, kKindLength, "", "0.0 mm", 0},
      {kUnitsMillimetres, 1, true, kKindLength, "abc", "0.0 mm", 0},
      {kUnitsMillimetres, 1, true, kKindLength, past126, "0.0 mm", 0},
      {kUnitsMillimetres, 1, true, kKindReal, "12.5abc", "12.5 ", 12.5},
      {kUnitsMillimetres, 1, true, kKindInteger, "42.7", "42", 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed + " kind " + std::to_string(c.kind));
    Units(c.system, c.scale, c.radius);
    form.TypeText(1001, c.typed.c_str());
    ReformatEditField(form, 1001, c.kind);
    EXPECT_EQ(form.GetItemText(1001), c.shown);
    EXPECT_DOUBLE_EQ(StoredValueFromText(c.kind == kKindFeedPerMin ? kKindLength : c.kind, form.GetItemText(1001)),
                     c.stored);
  }
}

TEST_F(FormsTest, WritersShowStoredValuesInTheUsersUnits) {
  Units(kUnitsInches);
  SetLengthField(form, 1001, 25.4);
  SetSurfaceSpeedField(form, 1002, 100);
  SetFeedPerRevField(form, 1003, 2.54);
  EXPECT_EQ(form.GetItemText(1001), "1.0 in");
  EXPECT_EQ(form.GetItemText(1002), "328.084 ft/min");
  EXPECT_EQ(form.GetItemText(1003), "0.1 in/obr");
  Units(kUnitsMillimetres, 1, false);
  SetDiameterField(form, 1004, 10);
  EXPECT_EQ(form.GetItemText(1004), "20.0 mm");
  double value = 0;
  GetDiameterField(form, 1004, value);
  EXPECT_DOUBLE_EQ(value, 10);
}

TEST_F(FormsTest, LengthExpressionKindKeepsTheTextWithTheUnit) {
  Units(kUnitsMillimetres);
  form.TypeText(1001, " (a+b) mm ");
  ReformatEditField(form, 1001, kKindLengthExpression);
  EXPECT_EQ(form.GetItemText(1001), "(a+b) mm");
  form.TypeText(1001, "");
  ReformatEditField(form, 1001, kKindLengthExpression);
  EXPECT_EQ(form.GetItemText(1001), "0.0 mm");
  form.TypeText(1001, "abc");
  ReformatEditField(form, 1001, kKindNone);
  EXPECT_EQ(form.GetItemText(1001), "abc");
}

TEST_F(FormsTest, OnlyAChangedFieldIsRewrittenAndItStaysChanged) {
  Units(kUnitsMillimetres);
  form.SetItemText(1001, "10");  // loaded, never touched
  ReformatEditField(form, 1001, kKindLength);
  EXPECT_EQ(form.GetItemText(1001), "10");
  EXPECT_FALSE(form.GetItemModify(1001));

  form.TypeText(1001, "10");
  ReformatEditField(form, 1001, kKindLength);
  EXPECT_EQ(form.GetItemText(1001), "10.0 mm");
  EXPECT_TRUE(form.GetItemModify(1001));
  // Every later focus loss converts again, with the same result.
  ReformatEditField(form, 1001, kKindLength);
  EXPECT_EQ(form.GetItemText(1001), "10.0 mm");
  // A control the dialog does not have is left alone.
  ReformatEditField(form, 4711, kKindLength);
}

TEST_F(FormsTest, CopyCarriesAChangedValueThroughTheXFactor) {
  Units(kUnitsMillimetres, 1, false);
  form.SetItemText(1002, "untouched");
  CopyEditField(form, 1001, 1002, kKindXValue);  // source never changed
  EXPECT_EQ(form.GetItemText(1002), "untouched");

  form.TypeText(1001, "20");
  ReformatEditField(form, 1001, kKindXValue);
  CopyEditField(form, 1001, 1002, kKindXValue);
  EXPECT_EQ(form.GetItemText(1002), "20.0 mm");
  double target = 0;
  GetDiameterField(form, 1002, target);
  EXPECT_DOUBLE_EQ(target, 10);
  EXPECT_TRUE(form.GetItemModify(1001));
  EXPECT_FALSE(form.GetItemModify(1002));

  form.TypeText(1003, "x*2");
  CopyEditField(form, 1003, 1004, kKindLengthExpression);
  EXPECT_EQ(form.GetItemText(1004), "x*2");
}

TEST_F(FormsTest, ExpressionFieldKeepsItsXValueMark) {
  Units(kUnitsMillimetres, 1, false);
  CExprString expr(0.0, 1);
  form.TypeText(1001, "2*3");
  GetExprLengthField(form, 1001, expr);
  EXPECT_TRUE(expr.m_dwStatus & CExprString::kExpression);
  EXPECT_EQ(expr.m_nKind, 1);
  SetLengthExprField(form, 1001, expr);
  EXPECT_EQ(form.GetItemText(1001), "2*3 mm");

  // A plain number typed later is still read as a diameter.
  form.TypeText(1001, "20");
  GetLengthExprField(form, 1001, expr);
  EXPECT_FALSE(expr.m_dwStatus & CExprString::kExpression);
  EXPECT_EQ(expr.m_nKind, 1);
  EXPECT_DOUBLE_EQ(expr.m_dValue, 10);
  SetExprLengthField(form, 1001, expr);
  EXPECT_EQ(form.GetItemText(1001), "20.0 mm");
}
