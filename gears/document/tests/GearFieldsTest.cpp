/*
 * Checks how gear quantities become display text and are read back, first through direct calls and
 * then through the exchange between a one-field form and a variable. FieldForm supplies the form
 * and collects the messages, so a test puts text in the field, runs an exchange over it and looks
 * at the result, the variable and the message text. The display format set by SetGearDisplayFormat
 * outlasts a test, so each test starts by choosing metric (1), and a test that switches to inches
 * (2) switches back before it ends.
 */
#include <gtest/gtest.h>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "gearsdoc/GearFields.h"

using namespace zovor;

namespace {

constexpr int kField = 1001;

struct FieldForm {
  CFormState form{DlgTemplate{1, "", "", 100, 100, {DlgItemTemplate{DlgItemKind::Edit, kField, "", RECT{}}}}};
  CHeadlessMessageService messages;
  // Has to follow messages: it is built from that member, and since members are destroyed in
  // reverse order the scope ends while the service still exists.
  CScopedMessageService scope{messages};
  FieldForm() { RegisterGearFieldMessages(); }
  // Saves the field's text through the exchange; false when it failed.
  template <class Fn>
  bool Save(const char* text, Fn&& exchange) {
    form.SetItemText(kField, text);
    // TRUE runs the exchange from the field to the variable; FALSE, used further down, loads the
    // field from the variable.
    CDataExchange dx(&form, TRUE);
    try {
      exchange(&dx);
    } catch (const CUserException&) {
      // The exception also skips the rest of the exchange, so a range check placed after a failed
      // read does not run and adds no second message.
      return false;
    }
    return true;
  }
};

TEST(GearFieldsTest, FormatsByUnitsAndKind) {
  SetGearDisplayFormat(1);
  // A diameter is held as its radius, so 3.0 shows as 6.0 mm. Trailing zeros go but one decimal
  // stays, long fractions are cut to six significant digits (1.123456789 gives 1.12346), and 1e7
  // switches to an exponent while 1e-6 does not.
  const struct {
    int kind;
    double value;
    const char* text;
  } metric[] = {
      {kGearLength, 25.4, "25.4 mm"},          {kGearDiameter, 3.0, "6.0 mm"},
      {kGearAngle, 20.0, "20.0 Deg"},           {kGearPitch, 8.0, "8.0 tpi"},
      {kGearModule, 1.25, "1.25 Mod"},          {kGearPlain, 2.5, "2.5 "},
      {kGearLength, 1e7, "1.00000E+07 mm"},     {kGearLength, 1e-6, "0.000001 mm"},
      {kGearLength, -1e-6, "-0.000001 mm"},     {kGearLength, 0.0, "0.0 mm"},
      {kGearLength, 1.123456789, "1.12346 mm"},
  };
  for (const auto& c : metric) EXPECT_EQ(FormatGearValue(c.kind, c.value), c.text) << c.value;
  EXPECT_EQ(FormatFitError(0.0), "0.000000e+00 mm");

  SetGearDisplayFormat(2);
  EXPECT_EQ(FormatLength(25.4), "1.0 IN");
  EXPECT_EQ(FormatModule(2.0), "2.0 Mod");  // the module is not converted
  EXPECT_EQ(FormatFitError(25.4), "1.000000e+00 IN");
  double v = 0;
  ASSERT_TRUE(ReadGearValue(kGearLength, "1 IN", v));
  EXPECT_DOUBLE_EQ(v, 25.4);
  // Two inches across is a radius of one inch, so the value read is 2 * 25.4 / 2 = 25.4 mm.
  ASSERT_TRUE(ReadGearValue(kGearDiameter, "2", v));
  EXPECT_DOUBLE_EQ(v, 25.4);
  EXPECT_DOUBLE_EQ(ReadUnscaledLengthText("0.5"), 12.7);
  SetGearDisplayFormat(1);
}

TEST(GearFieldsTest, ReadingAnEditField) {
  SetGearDisplayFormat(1);
  // Starts at 7 so that a written zero can be told from a variable left untouched.
  double v = 7;
  EXPECT_TRUE(ReadGearValue(kGearLength, "", v));
  EXPECT_EQ(v, 0.0);  // empty reads as 0
  // A decimal comma and a trailing unit are both accepted.
  EXPECT_TRUE(ReadGearValue(kGearLength, "12,5 mm", v));
  EXPECT_EQ(v, 12.5);
  v = 7;
  EXPECT_FALSE(ReadGearValue(kGearLength, "abc", v));
  EXPECT_EQ(v, 7.0);  // left as it was
  EXPECT_TRUE(ReadGearValue(kGearAngle, "45 Deg", v));
  EXPECT_EQ(v, 45.0);
}

TEST(GearFieldsTest, ExchangeAndRangeMessages) {
  SetGearDisplayFormat(1);
  FieldForm f;
  double v = 0;
  EXPECT_FALSE(f.Save("letters", [&](CDataExchange* dx) { DDX_Length(dx, kField, v); }));
  ASSERT_EQ(f.messages.Ids().size(), 1u);
  EXPECT_EQ(f.messages.Calls()[0].text, "Nieprawidłowa długość / odległość / szerokość");
  f.messages.Clear();

  const auto angle = [&](CDataExchange* dx) {
    DDX_Angle(dx, kField, v);
    DDV_Angle(dx, v, 5, 45);
  };
  EXPECT_TRUE(f.Save("45", angle));
  // The limits are inclusive: 45 passed above without a message, and 45.001 is refused.
  EXPECT_FALSE(f.Save("45.001", angle));
  ASSERT_EQ(f.messages.Calls().size(), 1u);
  EXPECT_EQ(f.messages.Calls()[0].text,
            "The value entered is outside of the acceptable range.\nEnter a value between 5.0 Deg and 45.0 Deg");
  f.messages.Clear();
  EXPECT_FALSE(f.Save("0.1", [&](CDataExchange* dx) {
    DDX_Module(dx, kField, v);
    DDV_Module(dx, v, 0.2, 50);
  }));
  EXPECT_NE(f.messages.Calls()[0].text.Find("0.2 Mod"), -1);
  f.messages.Clear();
  // Length limits are millimetres, shown in the working units.
  SetGearDisplayFormat(2);
  // 3 inches is 76.2 mm, over the limit of 50.8 mm, which the message shows as 2.0 IN.
  EXPECT_FALSE(f.Save("3", [&](CDataExchange* dx) {
    DDX_Length(dx, kField, v);
    DDV_Length(dx, v, 0, 50.8);
  }));
  EXPECT_NE(f.messages.Calls()[0].text.Find("and 2.0 IN"), -1);
  SetGearDisplayFormat(1);

  // Loading writes the value in its format.
  v = 3.5;
  CDataExchange load(&f.form, FALSE);
  DDX_Length(&load, kField, v);
  EXPECT_EQ(f.form.GetItemText(kField), "3.5 mm");
  // A field left alone gives back the value it was given, not its shown
  // digits; once typed into it reads as typed.
  v = 12.3456789;
  DDX_Length(&load, kField, v);
  const CString shown = f.form.GetItemText(kField);
  // Makes sure digits really were lost in the display; otherwise the exact value read back below
  // would prove nothing.
  EXPECT_NE(shown, "12.3456789 mm");
  v = 0;
  CDataExchange save(&f.form, TRUE);
  DDX_Length(&save, kField, v);
  EXPECT_EQ(v, 12.3456789);
  // Typing the very text already shown is enough to drop the remembered value, so the rounded
  // digits are read.
  f.form.TypeText(kField, shown);
  DDX_Length(&save, kField, v);
  EXPECT_NE(v, 12.3456789);
  // A diametral pitch that cannot be read is 0, not the old value.
  v = 8;
  EXPECT_FALSE(f.Save("x", [&](CDataExchange* dx) { DDX_Pitch(dx, kField, v); }));
  EXPECT_EQ(v, 0.0);
}

TEST(GearFieldsTest, ReformatOnlyEditedFields) {
  SetGearDisplayFormat(1);
  FieldForm f;
  f.form.SetItemText(kField, "3");
  // With the modified flag clear, the text must stay "3" and not become "3.0 mm".
  f.form.SetItemModify(kField, false);
  ReformatEditField(f.form, kField, kGearLength);
  EXPECT_EQ(f.form.GetItemText(kField), "3");
  // A typed diameter is already a diameter and is not doubled. A module keeps its text as typed,
  // and so does text that cannot be read.
  const struct {
    int kind;
    const char* typed;
    const char* shown;
  } cases[] = {{kGearLength, "3", "3.0 mm"},   {kGearDiameter, "3", "3.0 mm"}, {kGearAngle, "30", "30.0 Deg"},
               {kGearPitch, "8", "8.0 tpi"},   {kGearModule, "2", "2"},         {kGearPlain, "1.50000", "1.5 "},
               {kGearLength, "abc", "abc"}};
  for (const auto& c : cases) {
    f.form.SetItemText(kField, c.typed);
    f.form.SetItemModify(kField, true);
    ReformatEditField(f.form, kField, c.kind);
    EXPECT_EQ(f.form.GetItemText(kField), c.shown) << c.kind;
    EXPECT_TRUE(f.form.GetItemModify(kField));  // still counts as edited
  }
}

}  // namespace
