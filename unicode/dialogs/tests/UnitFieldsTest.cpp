// Glyphery's number fields: formatting with growing decimals and the
// exponent form, reading field texts, the unit and scale conversions, and
// the exchange's messages over a headless form.
#include <gtest/gtest.h>

#include <string>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "glyphery/UnitFields.h"

namespace {

using namespace glyphery;

class UnitFieldsTest : public ::testing::Test {
 protected:
  UnitFieldsTest() {
    messages.SetEcho(nullptr);
    SetUnitSettings(1.0, 0, 2, "mm", 2, "Deg", 0, "");
  }
  ~UnitFieldsTest() override { SetUnitSettings(1.0, 0, 3, "mm", 2, "Deg", 0, ""); }
  CHeadlessMessageService messages;
  CScopedMessageService scope{messages};
};

TEST_F(UnitFieldsTest, FormattingTable) {
  struct Case {
    double value;
    int decimals;
    const char* unit;
    const char* shown;
  };
  const Case cases[] = {
      {12.5, 2, "mm", "12.5 mm"},   {12, 2, "mm", "12.0 mm"},       {0.001, 2, "mm", "0.001 mm"},
      {0, 2, "mm", "0.0 mm"},       {-0.004, 2, "", "-0.004"},      {1e-12, 2, "mm", "0.0 mm"},
      {2.4, 0, "", "2"},            {1.23456, 3, "Deg", "1.235 Deg"}, {-7, 12, "", "-7.0"},
      {1e70, 2, "mm", "1.00e+70 mm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.decimals, c.unit), c.shown) << c.value;
  }
  // Neither form fits 63 characters with this unit text.
  EXPECT_EQ(FormatNumber(1e70, 2, std::string(60, 'u').c_str()), "***.***");
}

TEST_F(UnitFieldsTest, ReadingTable) {
  struct Case {
    const char* text;
    bool read;
    double value;
  };
  const Case cases[] = {
      {"12 mm", true, 12}, {"12", true, 12},   {"", true, 0},       {"mm", false, 0},  {"3,5", true, 3},
      {"  -4.25Deg", true, -4.25}, {"abc5", true, 0}, {"1e400", false, 0}, {"(2)", true, 0}, {"+7.", true, 7},
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(ParseNumber(c.text, value), c.read) << c.text;
    if (c.read) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
  // At most 46 characters are read: the unit text behind them is cut off
  // and what remains still reads.
  double value = 0;
  EXPECT_TRUE(ParseNumber((std::string(45, ' ') + "9 mm").c_str(), value));
  EXPECT_EQ(value, 9);
}

TEST_F(UnitFieldsTest, LengthsFollowUnitsAndScale) {
  SetUnitSettings(1.0, 1, 2, "\"", 2, "Deg", 0, "");
  EXPECT_EQ(FormatLength(25.4), "1.0 \"");
  double model = 0;
  ASSERT_TRUE(ParseLength("2", model));
  EXPECT_DOUBLE_EQ(model, 50.8);

  SetUnitSettings(2.0, 0, 2, "mm", 2, "Deg", 0, "");
  EXPECT_EQ(FormatLength(5), "10.0 mm");
  ASSERT_TRUE(ParseLength("10 mm", model));
  EXPECT_DOUBLE_EQ(model, 5);
  EXPECT_EQ(FormatAngle(90), "90.0 Deg");
  EXPECT_EQ(FormatSpeed(1200), "1200.0 rpm");

  // A scale of 0 from a request would make every length infinite.
  SetUnitSettings(0.0, 0, 2, "mm", 2, "Deg", 0, "");
  ASSERT_TRUE(ParseLength("4", model));
  EXPECT_DOUBLE_EQ(model, 4);

  // Unit texts keep 63 characters.
  SetUnitSettings(1.0, 0, 2, std::string(80, 'x').c_str(), 2, "Deg", 0, "");
  EXPECT_EQ(GetUnitSettings().lengthText.GetLength(), 63);
}

TEST_F(UnitFieldsTest, ExchangeMessagesAndReformatting) {
  DlgTemplate t;
  t.items = {{DlgItemKind::Edit, 10, "", RECT{0, 0, 10, 10}}, {DlgItemKind::Edit, 11, "", RECT{0, 0, 10, 10}}};
  CFormState form(t);
  SetUnitSettings(1.0, 1, 2, "in", 2, "Deg", 0, "");

  double length = 25.4, angle = 0;
  {
    CDataExchange show(&form, FALSE);
    DDX_Length(&show, 10, length);
  }
  EXPECT_EQ(form.GetItemText(10), "1.0 in");
  {
    // Left alone, the field gives back the value it was given.
    double exact = 25.4 * 1.00001;
    CDataExchange show(&form, FALSE);
    DDX_Length(&show, 10, exact);
    EXPECT_EQ(form.GetItemText(10), "1.0 in");
    exact = 0;
    CDataExchange back(&form, TRUE);
    DDX_Length(&back, 10, exact);
    EXPECT_EQ(exact, 25.4 * 1.00001);
  }

  form.SetItemText(10, "in");  // the unit alone
  CDataExchange read(&form, TRUE);
  EXPECT_THROW(DDX_Length(&read, 10, length), CUserException);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_INVALID_VALUE});
  EXPECT_EQ(form.GetFocusItem(), 10);
  EXPECT_EQ(length, 25.4);

  // Out of range: the limits as lengths without the scale.
  messages.Clear();
  form.SetItemText(11, "400");
  CDataExchange range(&form, TRUE);
  DDX_Angle(&range, 11, angle);
  EXPECT_THROW(DDV_Angle(&range, angle, -180, 360), CUserException);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].id, IDS_VALUE_OUT_OF_RANGE);
  EXPECT_NE(messages.Calls()[0].text.Find("-180.0 Deg and 360.0 Deg"), -1);
  EXPECT_EQ(form.GetFocusItem(), 11);
  messages.Clear();
  CDataExchange lengths(&form, TRUE);
  EXPECT_THROW(DDV_Length(&lengths, 100, 0, 50.8), CUserException);
  EXPECT_NE(messages.Calls()[0].text.Find("0.0 in and 2.0 in"), -1);

  // Leaving a modified field shows it formatted; an unreadable text stays.
  form.SetItemText(10, "3");
  form.SetItemModify(10, true);
  ReformatField(form, 10, kFieldLength);
  EXPECT_EQ(form.GetItemText(10), "3.0 in");
  form.SetItemText(10, "xyz");
  form.SetItemModify(10, true);
  ReformatField(form, 10, kFieldLength);
  EXPECT_EQ(form.GetItemText(10), "xyz");
  form.SetItemText(10, "5");  // not modified by typing: left alone
  ReformatField(form, 10, kFieldLength);
  EXPECT_EQ(form.GetItemText(10), "5");

  ShowAndEnable(form, 11, false);
  EXPECT_FALSE(form.IsItemVisible(11) || form.IsItemEnabled(11));
  ShowAndEnable(form, 11, true);
  EXPECT_TRUE(form.IsItemVisible(11) && form.IsItemEnabled(11));
}

}  // namespace
