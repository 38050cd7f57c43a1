// Runs one registered form headless through the scripted edit host: the
// fields fill the controls, leaving a field reformats it (an expression
// becomes its value), a check box enables a list, the spin steps a count,
// a failed minimum check keeps the dialog open on its field, and OK stores
// the shown values into the fields.
#include "core/DataExchange.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/NumberFields.h"
#include "forms/ScriptedFormHost.h"
#include "FormsTestSupport.h"

namespace {

constexpr UINT kTestDialog = 9301;
enum : int { IDC_Z = 1001, IDC_X = 1002, IDC_PECKS = 1003, IDC_USE = 1024, IDC_LIST = 1035 };

struct CTestDrillFields : CNcDialogFields {
  CTestDrillFields() : CNcDialogFields(kTestDialog) {}
  double dZ = 0;
  double dX = 0;
  int nPecks = 0;
  int bUse = 0;
  CString strName;
};

class CTestDrillForm : public CNcForm {
 public:
  CTestDrillForm(CDialogItems& items, CTestDrillFields& fields, CNcDocument* pDoc)
      : CNcForm(items, fields, pDoc), m_f(fields) {}

  BOOL OnInitDialog() override {
    Items().AddItemString(IDC_LIST, "Konik A");
    Items().AddItemString(IDC_LIST, "Konik B");
    CNcForm::OnInitDialog();
    Items().SelectItemStringPrefix(IDC_LIST, m_f.strName);
    EnableDlgItem(Items(), IDC_LIST, m_f.bUse);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == EN_KILLFOCUS && id == IDC_Z) ReformatEditField(Items(), IDC_Z, kKindLength);
    if (code == EN_KILLFOCUS && id == IDC_X) {
      ReformatEditField(Items(), IDC_X, kKindXValue);
      CopyEditField(Items(), IDC_X, 1004, kKindXValue);
    }
    if (code == BN_CLICKED && id == IDC_USE) {
      m_f.bUse = !m_f.bUse;
      EnableDlgItem(Items(), IDC_LIST, m_f.bUse);
      return TRUE;
    }
    if (code == CBN_SELCHANGE && id == IDC_LIST) m_f.strName = Items().GetItemText(IDC_LIST);
    // The spin of the pecks field is played as a click on field 1005.
    if (code == BN_CLICKED && id == 1005) {
      IncrementEditInt(Items(), IDC_PECKS, SpinStep(-1));
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Length(pDX, IDC_Z, m_f.dZ);
    DDV_LengthMin(pDX, &m_f.dZ, 0);
    DDX_Diameter(pDX, IDC_X, m_f.dX);
    DDX_Text(pDX, IDC_PECKS, m_f.nPecks);
    DDX_Check(pDX, IDC_USE, m_f.bUse);
  }

 private:
  CTestDrillFields& m_f;
};

class ScriptedForm : public formstest::FormsTest {
 protected:
  void SetUp() override {
    FormsTest::SetUp();
    DlgTemplate t = formstest::FieldsTemplate(kTestDialog);
    t.items.push_back({DlgItemKind::Button, 1005, "+", RECT(), WS_VISIBLE});
    RegisterDialogTemplate(t);
    RegisterNcFormClass<CTestDrillForm, CTestDrillFields>(kTestDialog);
  }
  void TearDown() override {
    UnregisterNcForm(kTestDialog);
    FormsTest::TearDown();
  }
  CScriptedFormHost host;
};

}  // namespace

TEST_F(ScriptedForm, OneRunFromLoadToOk) {
  formstest::Units(kUnitsMillimetres, 1, false);
  CTestDrillFields fields;
  fields.dZ = 3.3333333;
  fields.dX = 5;
  fields.nPecks = 2;
  fields.strName = "konik b";
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(IDC_Z), "3.333 mm");
    EXPECT_EQ(s.GetItemText(IDC_X), "10.0 mm");
    EXPECT_EQ(s.GetItemText(IDC_LIST), "Konik B");
    EXPECT_FALSE(s.IsItemEnabled(IDC_LIST));
    EXPECT_EQ(s.GetFocusItem(), IDC_Z);  // the first control

    user.Type(IDC_Z, "-5");
    user.PressEnter();  // the caret stays in the field: no reformat, and the check fails
    EXPECT_FALSE(user.Form().IsEnded());
    EXPECT_EQ(s.GetFocusItem(), IDC_Z);
    EXPECT_EQ(s.GetItemText(IDC_Z), "-5");

    user.Type(IDC_Z, "10/3");
    user.Type(IDC_X, "30");  // leaving Z reformats it
    EXPECT_EQ(s.GetItemText(IDC_Z), "3.333 mm");
    user.Click(IDC_USE);     // leaving X reformats it and copies it
    EXPECT_EQ(s.GetItemText(IDC_X), "30.0 mm");
    EXPECT_EQ(s.GetItemText(1004), "30.0 mm");
    EXPECT_TRUE(s.IsItemEnabled(IDC_LIST));
    user.Choose(IDC_LIST, 0);
    user.Click(1005);
    user.Click(1005);
    EXPECT_EQ(s.GetItemText(IDC_PECKS), "4");
    user.Click(IDOK);
  });
  {
    CScopedNcEditHost scoped(host);
    EXPECT_EQ(RunNcDialog(nullptr, fields), NC_DIALOG_OK);
  }
  EXPECT_DOUBLE_EQ(fields.dZ, 3.333);
  EXPECT_DOUBLE_EQ(fields.dX, 15);
  EXPECT_EQ(fields.nPecks, 4);
  EXPECT_EQ(fields.bUse, 1);
  EXPECT_EQ(fields.strName, "Konik A");
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_NUMBER_ABOVE});
  EXPECT_EQ(host.RunCount(), 1);
}

TEST_F(ScriptedForm, AFormLeftOpenOrUnknownIsCancelled) {
  CTestDrillFields fields;
  host.QueueScript([](CScriptedUser& user) { user.Type(IDC_Z, "12"); });
  EXPECT_EQ(host.RunDialog(nullptr, fields), NC_DIALOG_CANCEL);
  EXPECT_EQ(host.LastState().GetItemText(IDC_Z), "12");

  struct COtherFields : CNcDialogFields {
    COtherFields() : CNcDialogFields(9302) {}
  } other;
  EXPECT_EQ(host.RunDialog(nullptr, other), NC_DIALOG_CANCEL);
}
