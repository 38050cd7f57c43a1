/*
 * Runs the symbol forms, and the document functions behind them, against the fixture's drawing and
 * checks results, messages and document state. The fixture adds definitions and inserts to m_doc.
 * Form tests then build a control state, call Init, change controls or send events by hand, and
 * finish with PressOK. The other tests call the functions directly and read the changes back from
 * m_doc or the inserts.
 */
#include <vector>

#include "FormsTestSupport.h"
#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadforms/SymbolForms.h"
#include "cadforms/UnitFields.h"
#include "cadmodel/VelderLine.h"
#include "core/DataExchange.h"

using namespace velder;

namespace {

class SymbolFormsTest : public formstest::DrawingTest {
 protected:
  // The one line in each definition is the baseline for tests that count a definition's entities.
  CVelderSymbol* Define(const char* name) {
    auto* symbol = new CVelderSymbol(name, C3dPoint(), 1.0);
    symbol->AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
    EXPECT_TRUE(m_doc.AddSymbol(symbol));
    return symbol;
  }
  CVelderSymCall* Insert(CVelderSymbol* symbol) {
    auto* insert = new CVelderSymCall(symbol, C3dPoint(), 0.0, 1.0);
    m_doc.AddEntity(insert);
    return insert;
  }
};

TEST_F(SymbolFormsTest, PropertiesCheckScaleAndAngleRanges) {
  Define("Bolt");
  struct Case {
    const char* scale;
    const char* angle;
    bool accepted;
    UINT message;
  };
  // The limits themselves are accepted: scale 0.001 passes and 0.0005 fails, angle 360 passes and
  // 400 fails. Text that is not a number gives a different id from a number out of range.
  const Case cases[] = {
      {"0.0005", "0", false, AFX_IDP_PARSE_REAL_RANGE},
      {"0.001", "0", true, 0},
      {"1000000", "360", true, 0},
      {"1", "400", false, kIdsValueOutOfRange},
      {"1", "-180.5", false, kIdsValueOutOfRange},
      {"1", "deg", false, kIdsInvalidLength},
  };
  for (const Case& c : cases) {
    // The ids are compared as a whole list, so a message left from the previous row would fail
    // this one.
    m_messages.Clear();
    CFormState items = Form(IDD_SYMBOL_PROPERTIES);
    SymbolProperties preset;
    preset.name = "Bolt";
    CSymbolPropertiesForm form(items, &m_doc, 0, preset);
    form.Init();
    // Init puts the preset into the controls, so the row's texts have to go in after it.
    items.SetItemText(CSymbolPropertiesForm::IDC_SCALE, c.scale);
    items.SetItemText(CSymbolPropertiesForm::IDC_ANGLE, c.angle);
    EXPECT_EQ(form.PressOK(), c.accepted) << c.scale << " " << c.angle;
    EXPECT_EQ(Ids(), c.accepted ? std::vector<UINT>{} : std::vector<UINT>{c.message}) << c.scale << " " << c.angle;
    // The message quotes the lower limit even when the upper one was exceeded, as with 400.
    if (c.message == kIdsValueOutOfRange) {
      EXPECT_NE(m_messages.Calls().back().text.Find("-180.0 Deg"), -1);
      EXPECT_EQ(items.GetFocusItem(), CSymbolPropertiesForm::IDC_ANGLE);
    }
  }
}

TEST_F(SymbolFormsTest, ModeZeroAndModeOneSetTheirApplyBoxes) {
  Define("Bolt");
  Define("Nut");
  CFormState items = Form(IDD_SYMBOL_PROPERTIES);
  SymbolProperties preset;
  preset.name = "Nut";
  preset.mirrorY = 1;
  CSymbolPropertiesForm defaults(items, &m_doc, 0, preset);
  defaults.Init();
  // Index 1 is Nut, second both in definition order and by name.
  EXPECT_EQ(items.GetItemSelection(CSymbolPropertiesForm::IDC_NAME), 1);
  EXPECT_EQ(items.GetItemCheck(CSymbolPropertiesForm::IDC_MIRROR_Y), 1);
  EXPECT_EQ(items.GetItemCheck(CSymbolPropertiesForm::IDC_APPLY_DEFAULTS), 1);
  EXPECT_FALSE(items.IsItemEnabled(CSymbolPropertiesForm::IDC_APPLY_DEFAULTS));
  EXPECT_TRUE(items.IsItemEnabled(IDCANCEL));
  // In mode 0 an edit leaves the insert box clear; in mode 1 below, the same notification ticks
  // it.
  defaults.OnCommand(CSymbolPropertiesForm::IDC_ANGLE, EN_CHANGE);
  EXPECT_EQ(items.GetItemCheck(CSymbolPropertiesForm::IDC_APPLY_INSERT), 0);

  CFormState one = Form(IDD_SYMBOL_PROPERTIES);
  CSymbolPropertiesForm insert(one, &m_doc, 1, preset);
  insert.Init();
  EXPECT_TRUE(one.IsItemEnabled(CSymbolPropertiesForm::IDC_APPLY_INSERT));
  EXPECT_EQ(one.GetItemCheck(CSymbolPropertiesForm::IDC_APPLY_INSERT), 0);
  one.SetItemText(CSymbolPropertiesForm::IDC_ANGLE, "45");
  insert.OnCommand(CSymbolPropertiesForm::IDC_ANGLE, EN_CHANGE);
  EXPECT_EQ(one.GetItemCheck(CSymbolPropertiesForm::IDC_APPLY_INSERT), 1);
  ASSERT_TRUE(insert.PressOK());
  EXPECT_EQ(insert.m_values.applyInsert, 1);
  EXPECT_DOUBLE_EQ(insert.m_values.angle, 45.0);
}

TEST_F(SymbolFormsTest, DefaultsNeedADefinitionAndAreStored) {
  SymbolProperties values;
  EXPECT_FALSE(GetSymbolDefaults(m_doc, values));
  EXPECT_EQ(Ids(), std::vector<UINT>{kIdsNoSymbols});
  Define("Bolt");
  Define("Nut");
  ASSERT_TRUE(GetSymbolDefaults(m_doc, values));
  EXPECT_EQ(values.name, "Bolt");
  values.name = "Nut";
  values.mirrorY = 1;
  values.scale = 2.5;
  values.angle = 30.0;
  SetSymbolDefaults(m_doc, values);
  // The mirror flags share one setting: mirrorY alone stores 2, while mirrorX alone gives 1 in the
  // replacement test below.
  EXPECT_EQ(m_doc.GetSetting(kSettingSymbolMirror), 2u);
  EXPECT_DOUBLE_EQ(m_doc.GetValue(kValueSymbolScale), 2.5);
  EXPECT_DOUBLE_EQ(m_doc.GetValue(kValueSymbolAngle), 30.0);
  EXPECT_EQ(m_doc.GetCurrentSymbol()->GetName(), "Nut");
}

TEST_F(SymbolFormsTest, ReplacingAnExtendedInsertKeepsItsClassAndPlacementOrder) {
  CVelderSymbol* bolt = Define("Bolt");
  auto* insert = new CVelderSymCallEx(bolt, C3dPoint(5, 5, 0), 0.0, 1.0);
  insert->SetPlacementOrder(1);
  m_doc.AddEntity(insert);
  // Closes the step that added the insert, so the later UndoStep takes back only the replacement.
  m_doc.EndStep(1, 0);
  SymbolProperties values = GetInsertProperties(*insert);
  values.scale = 3.0;
  values.angle = 90.0;
  values.mirrorX = 1;
  CVelderSymCall* copy = ReplaceInsert(m_doc, insert, values);
  ASSERT_NE(copy, nullptr);
  // ReplaceInsert returns the base type, so only a runtime cast can show that the extended class
  // was kept.
  auto* extended = dynamic_cast<CVelderSymCallEx*>(copy);
  ASSERT_NE(extended, nullptr);
  EXPECT_EQ(extended->GetPlacementOrder(), 1);
  EXPECT_DOUBLE_EQ(copy->GetScale(), 3.0);
  EXPECT_DOUBLE_EQ(copy->GetAngle(), 90.0);
  EXPECT_EQ(copy->GetMirror(), 1);
  EXPECT_EQ(copy->GetReplaced(), insert);
  // The replaced insert stays allocated but not live, which lets undo bring the same object back.
  EXPECT_FALSE(insert->IsLive());
  EXPECT_TRUE(copy->IsLive());
  ASSERT_TRUE(m_doc.UndoStep());
  EXPECT_TRUE(insert->IsLive());
}

TEST_F(SymbolFormsTest, DeletingADefinitionRemovesItsInsertsEverywhere) {
  CVelderSymbol* bolt = Define("Bolt");
  CVelderSymbol* plate = Define("Plate");
  // Nests a Bolt insert inside Plate. With the one in the drawing, that makes the 2 removals
  // expected below.
  ASSERT_TRUE(plate->AddEntity(new CVelderSymCall(bolt, C3dPoint(), 0.0, 1.0)));
  Insert(bolt);
  CVelderSymCall* keep = Insert(plate);
  // Cleared after the setup so that the flag checked later can only come from the deletion.
  m_doc.SetModifiedFlag(FALSE);
  EXPECT_EQ(DeleteSymbolDefinition(m_doc, "Bolt"), 2);
  EXPECT_EQ(m_doc.FindSymbol("Bolt"), nullptr);
  EXPECT_EQ(m_doc.m_Entities.GetCount(), 1);
  EXPECT_EQ(m_doc.m_Entities.GetHead(), keep);
  EXPECT_EQ(plate->GetEntities().GetCount(), 1);  // only the line is left
  EXPECT_TRUE(m_doc.IsModified());
  // An unknown name returns -1, which differs from a count of inserts.
  EXPECT_EQ(DeleteSymbolDefinition(m_doc, "Bolt"), -1);
}

TEST_F(SymbolFormsTest, SwapWizardRulesAndBothWaysSwap) {
  EXPECT_EQ(CheckSwapNames("", "B"), kIdsFirstSymbolMissing);
  EXPECT_EQ(CheckSwapNames("A", ""), kIdsSecondSymbolMissing);
  EXPECT_EQ(CheckSwapNames("A", "A"), kIdsSymbolsEqual);
  // Names differing only in case count as two symbols.
  EXPECT_EQ(CheckSwapNames("A", "a"), 0u);
  EXPECT_EQ(SwapDescription("A", "B", 1), "Zamień wszystkie \"A\" na \"B\"i\nZamień wszystkie \"B\" na \"A\"");

  CVelderSymbol* a = Define("A");
  CVelderSymbol* b = Define("B");
  CVelderSymCall* ofA = Insert(a);
  CVelderSymCall* ofB = Insert(b);
  // Each insert changes once: ofA goes to B and is not carried back to A by the second direction.
  EXPECT_EQ(SwapSymbols(m_doc, "A", "B", 1), 2);
  EXPECT_EQ(ofA->GetSymbol(), b);
  EXPECT_EQ(ofB->GetSymbol(), a);
  EXPECT_EQ(ofA->GetSymbolName(), "B");  // readers relink by the stored name
  // After the first swap only ofB still refers to A, so the one-way swap changes 1 and both end on
  // B.
  EXPECT_EQ(SwapSymbols(m_doc, "A", "B", 0), 1);
  EXPECT_EQ(ofB->GetSymbol(), b);
  EXPECT_EQ(ofA->GetSymbol(), b);
}

TEST_F(SymbolFormsTest, SymbolListTakesTheDoubleClickedName) {
  Define("Bolt");
  Define("Nut");
  CFormState items = Form(IDD_SYMBOL_LIST);
  CSymbolListForm form(items, &m_doc, "Bolt");
  form.Init();
  EXPECT_EQ(items.GetItemText(CSymbolListForm::IDC_CHOSEN), "Bolt");
  // Index -1, no row, keeps the earlier choice.
  form.OnDoubleClick(-1);
  EXPECT_EQ(items.GetItemText(CSymbolListForm::IDC_CHOSEN), "Bolt");
  form.OnDoubleClick(1);
  ASSERT_TRUE(form.PressOK());
  EXPECT_EQ(form.m_strName, "Nut");
}

}  // namespace
