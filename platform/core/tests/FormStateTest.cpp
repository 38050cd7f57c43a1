// Checks the headless controls of a dialog template and the framework's data
// exchange over them: radio groups split by WS_GROUP, combo boxes (list and
// edit) selected by a prefix without regard to case, typing against a text
// limit, a failing number field getting the focus with its text selected, and
// written numbers read back exactly until their text changes.
#include <functional>

#include <gtest/gtest.h>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"

namespace {

DlgTemplate RadioAndComboTemplate() {
  DlgTemplate t;
  t.items.push_back({DlgItemKind::Radio, 10, "A", RECT(), WS_VISIBLE | WS_GROUP});
  t.items.push_back({DlgItemKind::Radio, 11, "B", RECT(), WS_VISIBLE});
  t.items.push_back({DlgItemKind::Radio, 12, "C", RECT(), WS_VISIBLE | WS_GROUP});
  t.items.push_back({DlgItemKind::Radio, 13, "D", RECT(), WS_VISIBLE});
  t.items.push_back({DlgItemKind::ComboList, 20, "", RECT(), WS_VISIBLE});
  t.items.push_back({DlgItemKind::ComboEdit, 21, "", RECT(), WS_VISIBLE});
  t.items.push_back({DlgItemKind::Edit, 30, "", RECT(), WS_VISIBLE});
  return t;
}

}  // namespace

TEST(FormState, RadioGroupsAndTheirExchange) {
  CFormState form(RadioAndComboTemplate());
  form.ClickButton(11);
  form.ClickButton(13);
  EXPECT_EQ(form.GetRadioIndex(10), 1);
  EXPECT_EQ(form.GetRadioIndex(12), 1);
  form.ClickButton(10);  // the other group stays
  EXPECT_EQ(form.GetItemCheck(11), 0);
  EXPECT_EQ(form.GetItemCheck(13), 1);

  int first = -5, second = 0;
  CDataExchange save(&form, TRUE);
  DDX_Radio(&save, 10, first);
  EXPECT_EQ(first, 0);
  CDataExchange load(&form, FALSE);
  second = -1;
  DDX_Radio(&load, 12, second);
  EXPECT_EQ(form.GetRadioIndex(12), -1);
}

TEST(FormState, CombosSelectByPrefixIgnoringCase) {
  CFormState form(RadioAndComboTemplate());
  for (int id : {20, 21}) {
    form.AddItemString(id, "Konik A");
    form.AddItemString(id, "Konik B");
    form.AddItemString(id, "Uchwyt");
  }
  CString name = "konik b";
  CDataExchange load(&form, FALSE);
  DDX_CBString(&load, 20, name);
  EXPECT_EQ(form.GetItemSelection(20), 1);
  EXPECT_EQ(form.GetItemText(20), "Konik B");
  DDX_CBString(&load, 21, name);  // an edit combo takes the text as it is
  EXPECT_EQ(form.GetItemText(21), "konik b");
  EXPECT_EQ(form.FindItemStringPrefix(20, 1, "KON"), 0);  // wraps round
  EXPECT_EQ(form.SelectItemStringPrefix(20, "X"), -1);
  EXPECT_EQ(form.GetItemSelection(20), 1);
  form.SetItemText(20, "Uchwyt");  // a list takes its text only whole
  EXPECT_EQ(form.GetItemSelection(20), 2);
  form.SetItemText(20, "uchwyt");
  EXPECT_EQ(form.GetItemSelection(20), -1);
  form.ResetItemStrings(20);
  EXPECT_EQ(form.GetItemSelection(20), -1);
  EXPECT_EQ(form.AddItemString(30, "x"), -1);  // an edit field takes no strings
}

TEST(FormState, AFailingNumberFieldGetsTheFocusWithItsTextSelected) {
  CHeadlessMessageService messages;
  CScopedMessageService scoped(messages);
  CFormState form(RadioAndComboTemplate());
  CString text = "Dziewięćdziesiąt";
  CDataExchange load(&form, FALSE);
  DDX_Text(&load, 30, text);
  DDV_MaxChars(&load, text, 5);
  form.TypeText(30, "Źdźbło trawy");  // the limit counts characters
  EXPECT_EQ(form.GetItemText(30), "Źdźbł");
  form.TypeText(30, "12x");
  EXPECT_FALSE(form.GetItemModify(21));
  EXPECT_TRUE(form.GetItemModify(30));
  int value = 7;
  CDataExchange save(&form, TRUE);
  EXPECT_THROW(DDX_Text(&save, 30, value), CUserException);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(form.GetFocusItem(), 30);
  EXPECT_TRUE(form.IsTextSelected());
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{AFX_IDP_PARSE_INT});
  // A missing control is skipped.
  EXPECT_NO_THROW(DDX_Text(&save, 99, value));
}

// A number written with its exact value reads back exactly while the field
// shows that very text; typing, or any other write of the text (even the
// same text), reads the text as it stands.
TEST(FormState, WrittenNumbersReadBackExactlyUntilTheTextIsWritten) {
  struct Case {
    const char* name;
    std::function<void(CFormState&)> afterWrite;
    bool exact;
    const char* text;
  };
  const Case cases[] = {
      {"left alone", [](CFormState&) {}, true, "0.472"},
      {"typed another value", [](CFormState& f) { f.TypeText(30, "0.5"); }, false, "0.5"},
      {"typed the same text", [](CFormState& f) { f.TypeText(30, "0.472"); }, false, "0.472"},
      {"same text written", [](CFormState& f) { f.SetItemText(30, "0.472"); }, false, "0.472"},
      {"written again", [](CFormState& f) { f.SetItemNumber(30, "0.472", 0.4725, 7); }, true, "0.472"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFormState form(RadioAndComboTemplate());
    form.SetItemNumber(30, "0.472", 12.0 / 25.4, 7);
    EXPECT_FALSE(form.GetItemModify(30));
    c.afterWrite(form);
    EXPECT_EQ(form.GetItemText(30), c.text);
    double value = -1.0;
    int tag = 0;
    EXPECT_EQ(form.GetItemNumber(30, value, tag), c.exact);
    if (c.exact) {
      EXPECT_EQ(tag, 7);
    }
  }
  CFormState form(RadioAndComboTemplate());
  double value = -1.0;
  int tag = 0;
  EXPECT_FALSE(form.GetItemNumber(30, value, tag));  // never written as a number
  form.SetItemNumber(99, "1.0", 1.0, 0);             // no such control
  EXPECT_FALSE(form.GetItemNumber(99, value, tag));
  // The tagged reader takes the value only from its own writer and only while
  // that writer would still show it so.
  form.SetItemNumber(30, "0.472", 12.0 / 25.4, 7);
  const auto threeDecimals = [](double v) { return CString::Formatted("%.3f", v); };
  EXPECT_FALSE(form.GetItemNumber(30, 8, value, threeDecimals));
  EXPECT_FALSE(form.GetItemNumber(30, 7, value, [](double v) { return CString::Formatted("%.4f", v); }));
  EXPECT_TRUE(form.GetItemNumber(30, 7, value, threeDecimals));
  EXPECT_EQ(value, 12.0 / 25.4);
}

// DDX_Text of a real shows fifteen digits; the value it was given comes back
// whole, and a typed text is read as typed.
TEST(FormState, RealTextFieldsGiveBackTheirExactValue) {
  CFormState form(RadioAndComboTemplate());
  double value = 0.1 + 0.2;  // 0.30000000000000004
  CDataExchange load(&form, FALSE);
  DDX_Text(&load, 30, value);
  EXPECT_EQ(form.GetItemText(30), "0.3");
  double back = 0.0;
  CDataExchange save(&form, TRUE);
  DDX_Text(&save, 30, back);
  EXPECT_EQ(back, 0.1 + 0.2);
  form.TypeText(30, "0.3");
  DDX_Text(&save, 30, back);
  EXPECT_EQ(back, 0.3);
}
