/*
 * Tests the layer, line type, line width and name dialogs without a screen. Dialog tests make a
 * CFormState from a template, run Init, put values into the items, send the notification a user's
 * action would cause, and press OK. Gallery tests drive CLayerGalleryModel directly, with
 * ScriptedPrompts answering its questions. Message boxes go to the fixture's headless service,
 * whose recorded ids add up until Clear. Unit settings and the unit document are global, so a test
 * that changes them affects the code it runs next.
 */
#include <functional>
#include <vector>

#include "FormsTestSupport.h"
#include "cadforms/LayerForms.h"
#include "cadforms/UnitFields.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderLine.h"
#include "core/DataExchange.h"

using namespace velder;

namespace {

class LayerFormsTest : public formstest::DrawingTest {
 protected:
  // Exactly the named layers, the first current.
  void Layers(std::initializer_list<const char*> names) {
    // Drops the layers the new document came with, so that row numbers match the order of the
    // names. At least one name is needed, because the head of the list is made current.
    m_doc.DeleteAllLayers();
    for (const char* name : names) m_doc.AddLayer(new CVelderLayer(name, 0, 1, 0, 0, 0, 1, 1, 0, 0.0f));
    m_doc.SetCurrentLayer(m_doc.m_Layers.GetHead());
  }
  // Gives null for a name that is gone, which the deletion tests rely on.
  CVelderLayer* Layer(const char* name) { return m_doc.FindLayer(name); }
};

// The gallery's dialogs answered from a script.
class ScriptedPrompts : public ILayerGalleryPrompts {
 public:
  bool EditLayer(CVelderLayer*) override { return editAnswer; }
  bool ChooseColour(COLORREF& colour) override {
    colour = chosenColour;
    return true;
  }
  int ChooseShowHide(CVelderLayer*) override { return showChoice; }
  int ConfirmDelete(CVelderLayer*, CVelderLayer*& replacement) override {
    // Each question uses up one entry. Asking more often than scripted makes at() throw, which
    // fails the test instead of inventing an answer.
    const auto [answer, with] = deletes.at(asked++);
    replacement = with;
    return answer;
  }
  bool AskNewName(CString& name) override {
    // Records the proposed name and leaves it unchanged, as if the user had pressed OK at once.
    proposed = name;
    return true;
  }
  bool editAnswer = true;
  COLORREF chosenColour = 0x0000FF;
  int showChoice = 0;
  std::vector<std::pair<int, CVelderLayer*>> deletes;
  // Shows afterwards how many deletions were really asked about.
  size_t asked = 0;
  CString proposed;
};

TEST_F(LayerFormsTest, DeleteDialogRefusesTheLayerItselfAndTakesAnother) {
  Layers({"A", "B"});
  CFormState items = Form(IDD_LAYER_DELETE);
  CLayerDeleteForm form(items, &m_doc, Layer("A"));
  form.Init();
  EXPECT_EQ(items.GetItemSelection(CLayerDeleteForm::IDC_REPLACEMENT), 0);  // the current layer, A itself
  EXPECT_FALSE(form.PressOK());
  EXPECT_EQ(Ids(), std::vector<UINT>{kIdsReplacementIsSelf});
  // A refused OK must leave the dialog open for another choice.
  EXPECT_FALSE(form.IsEnded());

  items.SetItemSelection(CLayerDeleteForm::IDC_REPLACEMENT, 1);
  // Setting the selection here does not stand for the user's action by itself; the test sends the
  // notification that makes the form take the new row.
  form.OnCommand(CLayerDeleteForm::IDC_REPLACEMENT, CBN_SELCHANGE);
  EXPECT_TRUE(form.PressOK());
  // The button is IDOK, but the form ends with IDYES, the answer the gallery's deletion expects.
  EXPECT_EQ(form.GetEndCode(), IDYES);
  EXPECT_EQ(form.m_pReplacement, Layer("B"));

  CLayerDeleteForm none(items, &m_doc, Layer("B"));
  // Init is not run for this form; the replacement is cleared by hand to reach the check for a
  // missing one.
  none.m_pReplacement = nullptr;
  EXPECT_FALSE(none.PressOK());
  EXPECT_EQ(Ids().back(), kIdsNoReplacement);
}

TEST_F(LayerFormsTest, DeletingTheCurrentLayerMovesItsEntitiesAndTheCurrentLayer) {
  Layers({"A", "B"});
  auto* line = new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0));
  m_doc.AddEntity(line);
  line->SetLayer(Layer("A"));
  // Fetched before the deletion, so the later checks compare against a layer that survives it.
  CVelderLayer* b = Layer("B");
  DeleteLayer(m_doc, Layer("A"), b);
  EXPECT_EQ(m_doc.m_Layers.GetCount(), 1);
  EXPECT_EQ(line->GetLayer(), b);
  EXPECT_EQ(m_doc.GetCurrentLayer(), b);
}

TEST_F(LayerFormsTest, GalleryCancelInTheSecondOfThreeDeletionsDeletesOnlyTheFirst) {
  Layers({"A", "B", "C", "D"});
  ScriptedPrompts prompts;
  CVelderLayer* d = Layer("D");
  // Answers for rows 0, 1 and 2. A is deleted, Cancel at B ends the whole run, and the third
  // answer must stay unused, so asked ends at 2 and three of the four layers remain.
  prompts.deletes = {{IDYES, d}, {IDCANCEL, nullptr}, {IDYES, d}};
  CLayerGalleryModel gallery(m_doc, prompts);
  gallery.DeleteLayers({0, 1, 2});
  EXPECT_EQ(prompts.asked, 2u);
  EXPECT_EQ(Layer("A"), nullptr);
  EXPECT_NE(Layer("B"), nullptr);
  EXPECT_NE(Layer("C"), nullptr);
  EXPECT_EQ(gallery.GetRowCount(), 3);
  EXPECT_EQ(m_doc.GetCurrentLayer(), d);  // A was current

  // An empty selection is reported to the user by a message.
  gallery.DeleteLayers({});
  EXPECT_EQ(Ids().back(), kIdsNoLayerSelected);
}

TEST_F(LayerFormsTest, GalleryHeadingsAskAndApplyToSelectionOrAll) {
  struct Case {
    int column;
    std::vector<int> selected;
    int answer;
    UINT question;
    std::vector<int> expectVisible, expectEditable, expectPrintable;
  };
  // With no rows selected the answer applies to all three layers, otherwise only to the selected
  // ones: {1} locks B alone, {0, 2} stops A and C from printing. Hiding a layer also makes it not
  // editable but leaves its printing as it was. IDNO changes nothing.
  const Case cases[] = {
      {CLayerGalleryModel::kColVisible, {}, IDYES, kIdsHideAll, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {CLayerGalleryModel::kColVisible, {}, IDNO, kIdsHideAll, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
      {CLayerGalleryModel::kColLocked, {1}, IDYES, kIdsLockAll, {1, 1, 1}, {1, 0, 1}, {1, 1, 1}},
      {CLayerGalleryModel::kColPrint, {0, 2}, IDYES, kIdsNoPrint, {1, 1, 1}, {1, 1, 1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    // The layers are rebuilt for each case, since the case before may have changed them.
    Layers({"A", "B", "C"});
    m_messages.Clear();
    // The answer has to be queued first, because the question is asked inside ClickHeading.
    m_messages.QueueAnswer(c.answer);
    ScriptedPrompts prompts;
    CLayerGalleryModel gallery(m_doc, prompts);
    gallery.ClickHeading(c.column, c.selected);
    EXPECT_EQ(Ids(), std::vector<UINT>{c.question}) << c.column;
    for (int row = 0; row < 3; ++row) {
      EXPECT_EQ(gallery.GetLayer(row)->IsVisible(), c.expectVisible[row]) << c.column << " row " << row;
      EXPECT_EQ(gallery.GetLayer(row)->IsEditable(), c.expectEditable[row]) << c.column << " row " << row;
      EXPECT_EQ(gallery.GetLayer(row)->IsPrintable(), c.expectPrintable[row]) << c.column << " row " << row;
    }
    // Only an accepted question marks the gallery as changed.
    EXPECT_EQ(gallery.IsChanged(), c.answer == IDYES);
  }
}

TEST_F(LayerFormsTest, GalleryCellClicksChangeTheRowsLayer) {
  Layers({"A", "B"});
  ScriptedPrompts prompts;
  CLayerGalleryModel gallery(m_doc, prompts);
  // A click on the state image makes that row's layer the current one.
  gallery.ClickCell(1, CLayerGalleryModel::kClickStateImage);
  EXPECT_EQ(m_doc.GetCurrentLayer(), Layer("B"));
  EXPECT_TRUE(gallery.IsCurrent(1));
  EXPECT_FALSE(gallery.IsCurrent(0));

  // The cell says whether the layer is locked, so "Yes" means not editable.
  gallery.ClickCell(0, CLayerGalleryModel::kColLocked);
  EXPECT_EQ(gallery.CellText(0, CLayerGalleryModel::kColLocked), "Yes");
  Layer("A")->SetVisible(0);
  gallery.ClickCell(0, CLayerGalleryModel::kColLocked);  // a locked hidden layer is shown and unlocked
  EXPECT_EQ(gallery.CellText(0, CLayerGalleryModel::kColVisible), "Yes");
  EXPECT_EQ(gallery.CellText(0, CLayerGalleryModel::kColLocked), "No");

  gallery.ClickCell(0, CLayerGalleryModel::kColColour);
  // A COLORREF keeps red in its lowest byte, so the scripted 0x0000FF is pure red.
  EXPECT_EQ(gallery.CellText(0, CLayerGalleryModel::kColColour), "R255 G0 B0");

  // This choice hides the other layers: the click is on row 1, and row 0 turns invisible while row
  // 1 stays shown.
  prompts.showChoice = 4;
  gallery.ClickCell(1, CLayerGalleryModel::kColVisible);
  // The comparison is exact, and this column writes its "no" in lower case, unlike the lock and
  // print columns.
  EXPECT_EQ(gallery.CellText(0, CLayerGalleryModel::kColVisible), "no");
  EXPECT_EQ(gallery.CellText(1, CLayerGalleryModel::kColVisible), "Yes");

  gallery.ClickCell(1, CLayerGalleryModel::kColPrint);
  EXPECT_EQ(gallery.CellText(1, CLayerGalleryModel::kColPrint), "No");
  // The layer has no width of its own, so there is no number to show.
  EXPECT_EQ(gallery.CellText(1, CLayerGalleryModel::kColWidth), "n/a");
  EXPECT_TRUE(gallery.IsChanged());
}

TEST_F(LayerFormsTest, GalleryCellsShowTheIconsOfTheirState) {
  Layers({"A"});
  CVelderLayer* layer = Layer("A");
  ScriptedPrompts prompts;
  CLayerGalleryModel gallery(m_doc, prompts);
  using M = CLayerGalleryModel;
  struct Case {
    const char* what;
    std::function<void()> change;
    int column;
    int icon;
  };
  // The cases run in order on one layer and their changes add up, so those that expect the
  // untouched state must stay first. An icon of -1 means the cell has none, as where a text,
  // swatch or sample is shown; kImageNone is a different result. An unknown kind such as 1500 gets
  // kImageNone.
  const Case cases[] = {
      {"visible", [] {}, M::kColVisible, kImageVisible},
      {"editable", [] {}, M::kColLocked, kImageEditable},
      {"printed", [] {}, M::kColPrint, kImagePrinted},
      {"no own width", [] {}, M::kColWidth, kImageNone},
      {"no own line type", [] {}, M::kColLineType, kImageNone},
      {"no automatic kind", [] {}, M::kColAuto, kImageNone},
      {"colour is a swatch", [] {}, M::kColColour, -1},
      {"hidden", [&] { layer->SetVisible(0); }, M::kColVisible, kImageHidden},
      {"locked", [&] { layer->SetEditable(0); }, M::kColLocked, kImageLocked},
      {"not printed", [&] { layer->SetPrintable(0); }, M::kColPrint, kImageNotPrinted},
      {"own width is text", [&] { layer->SetUseWidth(1); }, M::kColWidth, -1},
      {"own line type is a sample", [&] { layer->SetUseLineType(1); }, M::kColLineType, -1},
      {"dimensions", [&] { layer->SetKind(1066); }, M::kColAuto, 15},
      {"hatching", [&] { layer->SetKind(1067); }, M::kColAuto, 18},
      {"unknown kind", [&] { layer->SetKind(1500); }, M::kColAuto, kImageNone},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(gallery.CellIcon(0, c.column), c.icon) << c.what;
  }
  EXPECT_EQ(gallery.CellIcon(0, M::kColName), kImageLayer);
  // A row past the end gives -1.
  EXPECT_EQ(gallery.CellIcon(5, M::kColName), -1);
}

TEST_F(LayerFormsTest, GalleryWidthIsReadInDisplayUnits) {
  Layers({"A"});
  SetUnitSettings(2.0, 1, 3, "in", 2, "Deg", 0, "");
  // Without its own width the cell would read "n/a" in place of a length.
  Layer("A")->SetUseWidth(1);
  ScriptedPrompts prompts;
  CLayerGalleryModel gallery(m_doc, prompts);
  gallery.EndWidthEdit(0, "1.0 in");
  // The text is in inches at a scale of 2, and the layer stores millimetres: 1.0 * 25.4 / 2.0 =
  // 12.7. The cell converts it back to the same text.
  EXPECT_NEAR(Layer("A")->GetWidth(), 12.7, 1e-5);
  EXPECT_EQ(gallery.CellText(0, CLayerGalleryModel::kColWidth), "1.0 in");
}

TEST_F(LayerFormsTest, GalleryClosesWithoutChangeLeavingTheDrawingAlone) {
  Layers({"A"});
  // Cleared after Layers has built the drawing, so a flag found later comes from the gallery.
  m_doc.SetModifiedFlag(FALSE);
  m_doc.m_nCurrentColour = 0x123456;
  ScriptedPrompts prompts;
  CLayerGalleryModel gallery(m_doc, prompts);
  // Nothing was clicked, so closing must leave the flag, the current colour and the automatic
  // layers as they were.
  gallery.Close(true, 0, -1);
  EXPECT_FALSE(m_doc.IsModified());
  EXPECT_EQ(m_doc.m_nCurrentColour, 0x123456);
  EXPECT_EQ(m_doc.m_bAutoLayers, 0);

  gallery.ClickCell(0, CLayerGalleryModel::kColPrint);
  // Now a print cell has been clicked and the second argument is 1: the drawing becomes modified
  // and the current colour takes the third argument, -1.
  gallery.Close(true, 1, -1);
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(m_doc.m_nCurrentColour, -1);
}

TEST_F(LayerFormsTest, NewLayerIsProposedByNumberAndCheckedByName) {
  Layers({"A", "B", "C", "D"});
  ScriptedPrompts prompts;
  CLayerGalleryModel gallery(m_doc, prompts);
  // The new layer is appended, so its row is the old count, 4, and the proposed number is one
  // more.
  EXPECT_EQ(gallery.NewLayer(), 4);
  EXPECT_EQ(prompts.proposed, "Warstwa 5");
  const CVelderLayer* made = gallery.GetLayer(4);
  EXPECT_EQ(made->GetName(), "Warstwa 5");
  EXPECT_EQ(made->GetKind(), 0);
  EXPECT_EQ(made->GetFlags(), kLayerVisible | kLayerPrintable | kLayerEditable);

  struct Case {
    const char* name;
    bool accepted;
    UINT message;
  };
  // Names are compared without regard to case, so "b" clashes with layer B. The limit is 32
  // characters: the third name has 33 and is refused, the last has exactly 32 and passes.
  const Case cases[] = {
      {"", false, kIdsEmptyName},
      {"b", false, kIdsLayerExists},
      {"123456789012345678901234567890123", false, AFX_IDP_PARSE_STRING_SIZE},
      {"12345678901234567890123456789012", true, 0},
  };
  for (const Case& c : cases) {
    m_messages.Clear();
    CFormState items = Form(IDD_NEW_ITEM_NAME);
    CNewItemNameForm form(items, &m_doc);
    form.Init();
    items.SetItemText(CNewItemNameForm::IDC_NAME, c.name);
    EXPECT_EQ(form.PressOK(), c.accepted) << c.name;
    EXPECT_EQ(Ids(), c.accepted ? std::vector<UINT>{} : std::vector<UINT>{c.message}) << c.name;
  }
}

TEST_F(LayerFormsTest, PropertiesCoupleVisibleAndLockedAndStoreOnOK) {
  Layers({"A"});
  CFormState items = Form(IDD_LAYER_PROPERTIES);
  CLayerPropertiesForm form(items, &m_doc, Layer("A"));
  form.Init();
  EXPECT_EQ(items.GetDialogCaption(), "Warstwa : A");
  EXPECT_EQ(items.GetItemCheck(1187), 0);
  // Hiding the layer also ticks the locked box, so a layer hidden here is stored as locked too.
  items.ClickButton(CLayerPropertiesForm::IDC_VISIBLE);
  form.OnCommand(CLayerPropertiesForm::IDC_VISIBLE, BN_CLICKED);
  EXPECT_EQ(items.GetItemCheck(CLayerPropertiesForm::IDC_LOCKED), 1);
  // Picks the radio button whose kind is stored as kKindNotes.
  items.ClickButton(1188);
  items.SetItemText(CLayerPropertiesForm::IDC_WIDTH, "0.5");
  ASSERT_TRUE(form.PressOK());
  const CVelderLayer* a = Layer("A");
  EXPECT_FALSE(a->IsVisible());
  EXPECT_FALSE(a->IsEditable());
  EXPECT_EQ(a->GetKind(), kKindNotes);
  EXPECT_FLOAT_EQ(a->GetWidth(), 0.5f);
  EXPECT_TRUE(m_doc.IsModified());

  // Unlocking shows the layer again.
  CLayerPropertiesForm again(items, &m_doc, Layer("A"));
  // The items still hold the first form's values; Init fills them again from the layer, which is
  // now hidden and locked.
  again.Init();
  items.ClickButton(CLayerPropertiesForm::IDC_LOCKED);
  again.OnCommand(CLayerPropertiesForm::IDC_LOCKED, BN_CLICKED);
  EXPECT_EQ(items.GetItemCheck(CLayerPropertiesForm::IDC_VISIBLE), 1);

  // 33 characters, one over the limit; the refused OK must not rename the layer.
  items.SetItemText(CLayerPropertiesForm::IDC_NAME, "123456789012345678901234567890123");
  EXPECT_FALSE(again.PressOK());
  EXPECT_EQ(Layer("A")->GetName(), "A");

  // A valid name again, so that the only thing left to refuse is the width, which has no number in
  // it.
  items.SetItemText(CLayerPropertiesForm::IDC_NAME, "B");
  items.SetItemText(CLayerPropertiesForm::IDC_WIDTH, "wide");
  m_messages.Clear();
  EXPECT_FALSE(again.PressOK());
  EXPECT_EQ(Ids(), std::vector<UINT>{kIdsInvalidLength});
}

TEST_F(LayerFormsTest, LengthFieldsFollowTheUnits) {
  SetUnitSettings(2.0, 1, 3, "in", 2, "Deg", 0, "");
  CFormState items = Form(IDD_LINE_WIDTH);
  CLineWidthForm form(items);
  form.m_dWidth = 25.4;
  form.Init();
  // Shown length is millimetres / 25.4 * scale, here 25.4 / 25.4 * 2.0.
  EXPECT_EQ(items.GetItemText(CLineWidthForm::IDC_WIDTH), "2.0 in");
  items.SetItemText(CLineWidthForm::IDC_WIDTH, "12abc");
  ASSERT_TRUE(form.PressOK());
  // Reading stops at the first character that is not part of the number, so "12abc" counts as 12
  // inches, or 152.4 mm at this scale.
  EXPECT_DOUBLE_EQ(form.m_dWidth, 12 * 25.4 / 2.0);

  items.SetItemText(CLineWidthForm::IDC_WIDTH, "1");
  items.SetItemModify(CLineWidthForm::IDC_WIDTH, true);
  EXPECT_TRUE(ReformatUnitEdit(items, CLineWidthForm::IDC_WIDTH, 1));
  EXPECT_EQ(items.GetItemText(CLineWidthForm::IDC_WIDTH), "1.0 in");
}

// A field the focus leaves shows the value of the expression typed into
// it, in the field's units; what cannot be evaluated stays as typed.
TEST_F(LayerFormsTest, ReformattedFieldsEvaluateTheirExpressions) {
  ASSERT_TRUE(m_doc.StoreUserVariable("srednica", 10.0));
  // Lets expressions look up variables in this document. The pointer is global and the document
  // dies with the test, so it is reset at the end.
  SetUnitDocument(&m_doc);
  struct Case {
    const char* typed;
    int kind;
    bool inches;
    const char* shown;  // null: refused, the text stays
  };
  // With srednica at 10, "(srednica/4)" gives 2.5. Kind 1 is shown as a length and kind 3 as an
  // angle. The inch case yields 1.0 despite the scale of 2, because typed numbers are already in
  // display units. Refused are division by zero, an unknown name, an assignment, and 1e301,
  // although a double can hold that value.
  const Case cases[] = {
      {"2*3", 1, false, "6.0 mm"},
      {"12 mm", 1, false, "12.0 mm"},
      {"(srednica/4)", 1, false, "2.5 mm"},
      {"srednica*2", 1, false, "20.0 mm"},
      {"2*pi", 3, false, "6.28 Deg"},
      {"0.5+0.5", 1, true, "1.0 in"},
      {"1/0", 1, false, nullptr},
      {"(nieznana)", 1, false, nullptr},
      {"srednica = 5", 1, false, nullptr},
      {"1e300*10", 1, false, nullptr},
  };
  CFormState items = Form(IDD_LINE_WIDTH);
  constexpr int id = CLineWidthForm::IDC_WIDTH;
  for (const Case& c : cases) {
    // Set before the text is evaluated, because the result is written with the units in force.
    SetUnitSettings(c.inches ? 2.0 : 1.0, c.inches ? 1 : 0, 3, c.inches ? "in" : "mm", 2, "Deg", 0, "");
    items.SetItemText(id, c.typed);
    items.SetItemModify(id, true);
    EXPECT_EQ(ReformatUnitEdit(items, id, c.kind), c.shown ? TRUE : FALSE) << c.typed;
    EXPECT_EQ(items.GetItemText(id), c.shown ? c.shown : c.typed) << c.typed;
  }
  double value = 0.0;
  // The refused "srednica = 5" must not have changed the variable on the way.
  EXPECT_TRUE(m_doc.QueryUserVariable("srednica", value));
  EXPECT_DOUBLE_EQ(value, 10.0);

  // Outside a re-format the text is read as a plain number.
  SetUnitSettings(1.0, 0, 3, "mm", 2, "Deg", 0, "");
  items.SetItemText(id, "2*3");
  EXPECT_TRUE(ReadUnitValue(items.GetItemText(id), 1, value));
  // Only the leading 2 is read; the "*3" is ignored without an error.
  EXPECT_DOUBLE_EQ(value, 2.0);
  SetUnitDocument(nullptr);
}

TEST_F(LayerFormsTest, LineTypeChoiceBecomesCurrent) {
  // Row 1 is chosen below, so the new drawing must bring at least two line types.
  ASSERT_GE(m_doc.m_LineTypes.GetCount(), 2);
  CFormState items = Form(IDD_LINE_TYPE);
  CLineTypeForm form(items, &m_doc);
  form.Init();
  EXPECT_EQ(items.GetItemStringCount(CLineTypeForm::IDC_LINE_TYPE), m_doc.m_LineTypes.GetCount());
  items.SetItemSelection(CLineTypeForm::IDC_LINE_TYPE, 1);
  form.OnCommand(CLineTypeForm::IDC_LINE_TYPE, CBN_SELCHANGE);
  ASSERT_TRUE(form.PressOK());
  // The form hands back an index, and the caller applies it to the document. The combo rows follow
  // the document's order, so row 1 is line type 1.
  SetCurrentLineType(m_doc, form.m_nIndex);
  EXPECT_EQ(m_doc.GetCurrentLineType(), m_doc.GetLineType(1));
}

}  // namespace
