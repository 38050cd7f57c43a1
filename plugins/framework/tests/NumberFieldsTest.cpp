// Number fields in display units: formatting (trimmed zeros, the kept point,
// retries for small values, the exponent form), the parsers that refuse a
// field that is not wholly a number, the setters and parsers under inch,
// scale and diameter display, the range check's limits and the data
// exchange's failure.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "core/ModalDialogScript.h"
#include "core/RecordingDC.h"
#include "core/StringTable.h"
#include "gui/Wnd.h"
#include "plugin/NumberFields.h"
#include "plugin/PluginDialog.h"
#include "plugin/Worker.h"

using namespace tessaly_plugin;

namespace {

constexpr int kField = 100;
constexpr int kOther = 101;

class NumberFieldsTest : public ::testing::Test {
 protected:
  NumberFieldsTest() : scope(messages) {
    static const bool added = static_cast<bool>(AppStringTable().AddResource(TESSALY_PLUGIN_SHARED_TEXTS));
    EXPECT_TRUE(added);
    ResetDisplayFormats();
    DlgTemplate t;
    t.id = 1;
    DlgItemTemplate edit;
    edit.kind = DlgItemKind::Edit;
    edit.id = kField;
    t.items.push_back(edit);
    edit.id = kOther;
    t.items.push_back(edit);
    form = CFormState(t);
  }
  ~NumberFieldsTest() override { ResetDisplayFormats(); }

  // Millimetres or inches with three length decimals and one for surface
  // speeds, as the program pushes them.
  static void Show(int units, double scale = 1.0, BOOL radius = TRUE) {
    const char* length = units == 1 ? "in" : "mm";
    StoreDisplayParams(scale, radius, units, 3, length, 3, "deg", 4, "/rev", 1, "/min", 0, "rpm", 1,
                       units == 1 ? "ft/min" : "m/min");
  }

  CHeadlessMessageService messages;
  CScopedMessageService scope;
  CFormState form;
};

TEST_F(NumberFieldsTest, FormatValueTrimsRetriesAndSwitchesToExponents) {
  struct Case {
    double value;
    const char* unit;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {12.5, "mm", 3, "12.5 mm"},
      {12.0, "mm", 3, "12. mm"},           // the point stays
      {0.0004, "mm", 3, "0.0004 mm"},      // retried until it shows
      {0.0, "", 3, "0. "},                 // a blank even without a unit
      {-3.25, "in", 3, "-3.25 in"},
      {1e-12, "mm", 3, "0. mm"},           // nine decimals at most
      {1000000.0, "", 2, "1000000. "},     // a million itself stays fixed
      {2500000.0, "", 3, "2.500E+006 "},
      {1e7, "mm", 0, "1.E+007 mm"},        // whatever the decimals
      {-1.5e-7 * 1e14, "", 1, "-1.5E+007 "},
      {12.0, "", 0, "12 "},                // no decimals, no point
  };
  for (const Case& c : cases) EXPECT_EQ(FormatValue(c.value, c.unit, c.decimals), c.text) << c.value;

  char text[16] = "-0.000";
  EXPECT_FALSE(TrimTrailingZeros(-0.0001, text));
  EXPECT_STREQ(text, "-0.");
  char comma[16] = "1,500";
  EXPECT_TRUE(TrimTrailingZeros(1.5, comma));
  EXPECT_STREQ(comma, "1,5");
}

TEST_F(NumberFieldsTest, ParsersTakeTheWholeTextOrNothing) {
  struct Case {
    const char* typed;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"12.5 mm", true, 12.5}, {"", true, 0.0},      {"mm", false, -1},    {"12,5", false, -1},
      {"1a2", false, -1},      {" 7.", true, 7.0},   {"-3 mm", true, -3},  {"+4", true, 4},
      {"1,", false, -1},       {"..5", false, -1},   {"0.25", true, 0.25},
  };
  for (const Case& c : cases) {
    form.SetItemText(kField, c.typed);
    double value = -1;
    EXPECT_EQ(GetPlainValue(form, kField, &value), c.ok ? TRUE : FALSE) << c.typed;
    EXPECT_EQ(value, c.value) << c.typed;
  }
  // Only 30 characters are read: the unit past them is never seen.
  form.SetItemText(kField, "1234567890123456789012345678.5 mm");
  double value = 0;
  EXPECT_TRUE(GetPlainValue(form, kField, &value));
  EXPECT_DOUBLE_EQ(value, 1234567890123456789012345678.5);
}

TEST_F(NumberFieldsTest, DisplayUnitsScaleAndDiameter) {
  struct Case {
    int units;
    double scale;
    BOOL radius;
    void (*set)(CDialogItems&, int, double);
    BOOL (*get)(CDialogItems&, int, double*);
    double stored;
    const char* shown;
    const char* typed;
    double read;
  };
  const Case cases[] = {
      {1, 1, TRUE, SetLengthText, GetLengthValue, 25.4, "1. in", "1", 25.4},
      {0, 2, TRUE, SetLengthText, GetLengthValue, 10, "20. mm", "20", 10},
      {0, 1, FALSE, SetDiameterText, GetDiameterValue, 10, "20. mm", "20", 10},
      {0, 2, FALSE, SetUnscaledLengthText, GetUnscaledLengthValue, 10, "10. mm", "10", 10},
      {1, 1, TRUE, SetSurfaceSpeedText, GetSurfaceSpeedValue, 100, "328.1 ft/min", "328.1", 100.00488},
      {2, 1, TRUE, SetLengthText, GetLengthValue, 25.4, "25.4 mm", "25.4", 25.4},  // user units as typed
      {1, 1, TRUE, SetFeedPerMinText, GetLengthValue, 254, "10. /min", "10", 254},
      {0, 1, TRUE, SetSpindleSpeedText, GetPlainValue, 1500, "1500 rpm", "1500", 1500},
      {1, 1, TRUE, SetAngleText, GetPlainValue, 45, "45. deg", "45", 45},
  };
  for (const Case& c : cases) {
    Show(c.units, c.scale, c.radius);
    c.set(form, kField, c.stored);
    EXPECT_EQ(form.GetItemText(kField), c.shown) << c.shown;
    double exact = 0;
    ASSERT_TRUE(c.get(form, kField, &exact)) << c.shown;
    EXPECT_EQ(exact, c.stored) << c.shown << ": the field left alone";
    form.SetItemText(kField, c.typed);
    double value = 0;
    ASSERT_TRUE(c.get(form, kField, &value)) << c.typed;
    EXPECT_NEAR(value, c.read, 1e-9) << c.shown;
  }
  Show(1, 2);
  EXPECT_DOUBLE_EQ(TextToValue("2 in", 0), 25.4);
  EXPECT_DOUBLE_EQ(TextToValue("2 in", 3), 2.0);
  EXPECT_EQ(TextToValue("2", 1), 0.0);
  EXPECT_EQ(TextToPlainValue("abc"), 0.0);
  EXPECT_EQ(FormatValueText(25.4, 0), "2. in");
  EXPECT_EQ(FormatValueText(25.4, 2), "1. in");
  EXPECT_EQ(FormatValueText(30, 3), "30. deg");
  EXPECT_EQ(FormatValueText(30, 1), "");
  EXPECT_EQ(GetDisplayUnits(), 1);
}

// A dialog whose exchange holds two length fields checked 0 to 9999.
class LengthForm : public CPluginDialog {
 public:
  explicit LengthForm(const DlgTemplate& t) : CPluginDialog(t) {}
  double a = 0, b = 0;
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, kField, &a);
    DDV_MinMaxLength(pDX, &a, 0, 9999);
    DDX_Length(pDX, kOther, &b);
  }
};

// Runs a function in every modal dialog and leaves it open.
class InDialog : public CModalDialogScript {
 public:
  void Run(CModalDialogRun& dialog) override { act(dialog); }
  std::function<void(CModalDialogRun&)> act;
};

TEST_F(NumberFieldsTest, ChecksNameTheLimitsInDisplayUnitsAndKeepTheFocus) {
  Show(1);
  DlgTemplate t = form.Template();
  struct Case {
    const char* first;
    const char* second;
    bool ok;
    UINT message;
    const char* text;
    int focus;
  };
  const Case cases[] = {
      {"393.661", "1", true, 0, "", 0},                              // the limit itself passes
      {"394", "1", false, 17016, "Wpisz liczbę z przedziału od 0. in do 393.661 in.", kField},
      {"-1", "1", false, 17016, "Wpisz liczbę z przedziału od 0. in do 393.661 in.", kField},
      {"12,5", "1", false, 17017, "Nieprawidłowa wartość długości/odległości/szerokości", kField},
      {"1", "in", false, 17017, "Nieprawidłowa wartość długości/odległości/szerokości", kOther},
  };
  ASSERT_TRUE(EnsureWidgetApplication());
  InDialog script;
  CScopedModalDialogScript installed(script);
  for (const Case& c : cases) {
    LengthForm dialog(t);
    script.act = [&](CModalDialogRun&) {
      dialog.Items().SetItemText(kField, c.first);
      dialog.Items().SetItemText(kOther, c.second);
      messages.Clear();
      EXPECT_EQ(dialog.UpdateData(TRUE), c.ok ? TRUE : FALSE) << c.first;
      if (c.ok) {
        EXPECT_TRUE(messages.Calls().empty());
        EXPECT_NEAR(dialog.a, 393.661 * 25.4, 1e-9);
        return;
      }
      ASSERT_EQ(messages.Calls().size(), 1u) << c.first;
      EXPECT_EQ(messages.Calls()[0].text, c.text);
      EXPECT_EQ(messages.Calls()[0].style, static_cast<UINT>(MB_OK));
      EXPECT_EQ(dialog.Items().GetFocusItem(), c.focus);
    };
    EXPECT_EQ(dialog.DoModal(), -1);  // left open by the script
  }
}

TEST(ControlBackground, GreyForAllButEditsAndUnknownKinds) {
  struct Case {
    UINT kind;
    bool grey;
  };
  const Case cases[] = {{CTLCOLOR_MSGBOX, true},  {CTLCOLOR_EDIT, false},     {CTLCOLOR_LISTBOX, true},
                        {CTLCOLOR_BTN, true},     {CTLCOLOR_DLG, true},       {CTLCOLOR_SCROLLBAR, true},
                        {CTLCOLOR_STATIC, true},  {7, false}};
  for (const Case& c : cases) {
    CRecordingDC dc;
    dc.SetBkColor(RGB(1, 2, 3));
    CBrush* brush = PaintControlBackground(&dc, nullptr, c.kind);
    EXPECT_EQ(brush != nullptr, c.grey) << c.kind;
    EXPECT_EQ(dc.GetBkColor(), c.grey ? RGB(192, 192, 192) : RGB(1, 2, 3)) << c.kind;
    if (brush) {
      EXPECT_EQ(brush->GetColor(), RGB(192, 192, 192));
    }
  }
  EXPECT_EQ(PaintControlBackground(nullptr, nullptr, CTLCOLOR_STATIC), PaintControlBackground(nullptr, nullptr, CTLCOLOR_BTN));
}

TEST_F(NumberFieldsTest, DialogHelpers) {
  EXPECT_EQ(GetStringLine("OK\nZatwierdź", 0), "OK");
  EXPECT_EQ(GetStringLine("OK\nZatwierdź", 1), "Zatwierdź");
  EXPECT_EQ(GetStringLine("OK", 1), "");
  form.SetItemText(kField, "5");
  SpinEditValue(form, kField, -1, 0, 6);  // up
  EXPECT_EQ(form.GetItemText(kField), "6");
  SpinEditValue(form, kField, -1, 0, 6);  // at the top: beep, keep
  EXPECT_EQ(form.GetItemText(kField), "6");
  EXPECT_EQ(form.Beeps(), std::vector<UINT>{MB_ICONASTERISK});
  SpinEditValue(form, kField, 1, 0, 6);
  EXPECT_EQ(form.GetItemText(kField), "5");
  EnableDlgItem(form, kField, FALSE);
  EXPECT_FALSE(form.IsItemEnabled(kField));
  EnableDlgItem(form, 999, TRUE);  // no such control: nothing
}

}  // namespace
