// Checks the headless controls of a dialog template and the framework's data
// exchange over them: radio groups split by WS_GROUP, combo boxes (list and
// edit) selected by a prefix without regard to case, typing against a text
// limit, and a failing number field getting the focus with its text selected.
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
