// Automation values: conversion between kinds (the rules every dispatch
// call applies to its arguments and results), by-reference writes, and
// readers that stay safe on a variant of another kind.
#include <gtest/gtest.h>

#include <clocale>

#include "core/Automation.h"

namespace {

// Drives the variant type through four tests: a table of conversions, conversions under a
// decimal-comma locale, writes through references, and readers asked for the wrong kind. Each
// table row is converted into a target that already holds a value, so that a refused conversion
// can be told from one that overwrote it. Successful results go through a second conversion to
// text, which lets one column describe results of every kind. The locale test changes state of the
// whole process and puts it back at its end.
TEST(AutomationVariant, ConversionTable) {
  struct Case {
    COleVariant from;
    VARTYPE to;
    HRESULT hr;
    const char* text;  // the result converted to text, when hr is S_OK
  };
  // The rows sit at the edges of the rules: -32768 still fits a short while 40000 does not, and
  // halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text may have blanks around
  // the number but nothing else, and empty text is refused although an empty variant converts to
  // 0.
  const Case cases[] = {
      {COleVariant(SHORT(-5)), VT_I4, S_OK, "-5"},
      {COleVariant(LONG(40000)), VT_I2, DISP_E_OVERFLOW, nullptr},
      {COleVariant(LONG(-32768)), VT_I2, S_OK, "-32768"},
      {COleVariant(2.5), VT_I2, S_OK, "2"},  // half to even
      {COleVariant(3.5), VT_I2, S_OK, "4"},
      {COleVariant(-2.5), VT_I4, S_OK, "-2"},
      {COleVariant(2.6), VT_I4, S_OK, "3"},
      {COleVariant(1e300), VT_I4, DISP_E_OVERFLOW, nullptr},
      {COleVariant(1e300), VT_R4, DISP_E_OVERFLOW, nullptr},
      {COleVariant(LONG(-1)), VT_UI4, DISP_E_OVERFLOW, nullptr},
      {COleVariant(0xFFFFFFFFu), VT_I4, DISP_E_OVERFLOW, nullptr},
      {COleVariant(0xFF8080u), VT_I4, S_OK, "16744576"},
      {COleVariant(LONG(7)), VT_BOOL, S_OK, "True"},
      {COleVariant(0.0), VT_BOOL, S_OK, "False"},
      {COleVariant(" 12.5 "), VT_R8, S_OK, "12.5"},
      {COleVariant("-3"), VT_I2, S_OK, "-3"},
      {COleVariant("12mm"), VT_R8, DISP_E_TYPEMISMATCH, nullptr},
      {COleVariant(""), VT_I4, DISP_E_TYPEMISMATCH, nullptr},
      {COleVariant("nan"), VT_R8, DISP_E_TYPEMISMATCH, nullptr},
      {COleVariant("TRUE"), VT_BOOL, S_OK, "True"},
      {COleVariant(0.1), VT_BSTR, S_OK, "0.1"},
      {COleVariant(1.5f), VT_BSTR, S_OK, "1.5"},
      {COleVariant(), VT_R8, S_OK, "0"},
      {COleVariant(), VT_BSTR, S_OK, ""},
      {COleVariant(static_cast<IDispatch*>(nullptr)), VT_R8, DISP_E_TYPEMISMATCH, nullptr},
      {COleVariant(1.0), VT_DISPATCH, DISP_E_TYPEMISMATCH, nullptr},
      {COleVariant(1.0), VT_I2 | VT_BYREF, DISP_E_BADVARTYPE, nullptr},
  };
  for (const Case& c : cases) {
    // The short 99 is a marker. GetShort gives 0 for a variant holding text, so reading 99 after a
    // failure shows that the target was not replaced by such a value.
    COleVariant out(SHORT(99));
    const HRESULT hr = c.from.ChangeType(c.to, out);
    EXPECT_EQ(hr, c.hr) << c.from.GetType() << " -> " << c.to << " " << (c.text ? c.text : "");
    if (hr != S_OK) {
      EXPECT_EQ(out.GetShort(), 99) << "a failed conversion leaves its target alone";
      continue;
    }
    EXPECT_EQ(out.GetType(), c.to);
    COleVariant text;
    ASSERT_EQ(out.ChangeType(VT_BSTR, text), S_OK);
    EXPECT_EQ(text.GetString(), c.text) << c.from.GetType() << " -> " << c.to;
  }
}

TEST(AutomationVariant, NumbersIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // The text is copied because a later setlocale call may overwrite the storage behind the
  // returned pointer.
  const std::string saved = old ? old : "C";
  // The second locale is tried when the first is absent. A failed setlocale changes nothing, so
  // the skip has nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma";
  COleVariant out;
  EXPECT_EQ(COleVariant("0.25").ChangeType(VT_R8, out), S_OK);
  EXPECT_EQ(out.GetDouble(), 0.25);
  EXPECT_EQ(COleVariant(0.25).ChangeType(VT_BSTR, out), S_OK);
  EXPECT_EQ(out.GetString(), "0.25");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(AutomationVariant, ByReferenceVariantsReadAndWriteTheCallersVariable) {
  SHORT s = 5;
  double d = 1.0;
  CString text = "stary";
  const COleVariant rs = COleVariant::ByRef(&s);
  const COleVariant rd = COleVariant::ByRef(&d);
  const COleVariant rt = COleVariant::ByRef(&text);
  EXPECT_EQ(rs.GetShort(), 5);
  EXPECT_TRUE(rs.SetByRef(COleVariant(LONG(-12))));
  EXPECT_EQ(s, -12);
  // The value is converted to the kind of the variable first; 100000 is above 32767, so the write
  // is refused and s keeps -12.
  EXPECT_FALSE(rs.SetByRef(COleVariant(LONG(100000))));  // does not fit a short
  EXPECT_EQ(s, -12);
  EXPECT_TRUE(rd.SetByRef(COleVariant("2.5")));
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(rt.SetByRef(COleVariant(3.0)));
  EXPECT_EQ(text, "3");
  EXPECT_FALSE(COleVariant(1.0).SetByRef(COleVariant(2.0)));  // not a reference
  // A by-reference variant converts by value like the value it points at.
  COleVariant out;
  // d holds 2.5 since the write above, and the half goes to even, giving 2.
  EXPECT_EQ(rd.ChangeType(VT_I2, out), S_OK);
  EXPECT_EQ(out.GetShort(), 2);
}

TEST(AutomationVariant, ReadersOfAnotherKindGiveNeutralValues) {
  const COleVariant text("abc");
  EXPECT_EQ(text.GetShort(), 0);
  EXPECT_EQ(text.GetDouble(), 0.0);
  EXPECT_EQ(text.GetDispatch(), nullptr);
  EXPECT_EQ(text.GetShortRef(), nullptr);
  // Readers do not convert: a double read as text gives an empty string, not "1". ChangeType is
  // the way to get the text.
  EXPECT_EQ(COleVariant(1.0).GetString(), "");
  EXPECT_EQ(COleVariant(LONG(1), VT_BOOL).GetType(), VT_BOOL);
}

}  // namespace
