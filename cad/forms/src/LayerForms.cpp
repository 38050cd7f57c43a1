/*
 * Runs the layer dialogs and the layer gallery on a CVelderDoc. The property form copies a layer's
 * state into its own members, lets the data exchange and OnCommand change those, and writes them
 * back in OnOK, so leaving the dialog without OK leaves the layer as it was. The gallery model
 * works on the document directly: it caches the layer pointers as rows, asks through
 * ILayerGalleryPrompts or a question box, and applies an accepted answer at once. Because the rows
 * are bare pointers, adding or deleting a layer must be followed by Refill.
 */
#include "cadforms/LayerForms.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "cadforms/UnitFields.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/UnitValues.h"
#include "cadmodel/VelderData.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderMessages.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "display/CLineType.h"

namespace velder {

namespace {

// Slot numbers in two separate stores of the document: this one goes to GetValue and SetValue,
// which hold doubles, the next one to SetSetting, which holds unsigned integers. Both being 0 is
// therefore no clash.
constexpr int kValueLineWidth = 0;
constexpr int kSettingLineType = 0;

// Loads a text and puts one insert in place of %1. The strings are registered first because the
// lookup needs them in the table, whichever dialog happens to be opened first.
CString Insert1(UINT id, const char* insert) {
  RegisterFormStrings();
  const char* inserts[] = {insert};
  return FormatInserts(LoadVelderString(id).GetString(), inserts, 1);
}

// True only for Yes, so a caller that returns on false leaves the layers untouched for every other
// answer.
bool Ask(UINT id) {
  RegisterFormStrings();
  return QuestionMessage(id, MB_YESNO) == IDYES;
}

}  // namespace

// The one table that ties a layer kind to its check control and its gallery icon. The property
// form walks it to set and read the controls and LayerKindIcon searches it, so a kind added here
// reaches both.
const std::vector<LayerKindButton>& LayerKindButtons() {
  static const std::vector<LayerKindButton> buttons = {
      {1181, kKindFittedCurves, 13, "Dopasowane krzywe"},
      {1182, kKindDimensions, 15, "Wymiary"},
      {1183, kKindHatching, 18, "Kreskowanie"},
      {1184, kKindLinesArcsCircles, 12, "Linie, łuki, okręgi"},
      {1187, kKindNeverAutomatic, 7, "Nie wybieraj automatycznie"},
      {1188, kKindNotes, 17, "Notatki"},
      {1189, kKindPoints, 11, "Punkty"},
      {1190, kKindContours, 16, "Kontury &i Proflie NC"},
      {1195, kKindText, 14, "Tekst"},
  };
  return buttons;
}

int LayerKindIcon(int kind) {
  for (const LayerKindButton& b : LayerKindButtons())
    if (b.kind == kind) return b.icon;
  // A kind without a row in the table still gets an image, the "none" one.
  return kImageNone;
}

// ---- Line width and line type ----------------------------------------------------

void CLineWidthForm::DoDataExchange(CDataExchange* pDX) { DDX_Length(pDX, IDC_WIDTH, m_dWidth); }

// Items are added in the order of m_LineTypes and nothing is skipped, so the forms can use the
// combo's selection directly as a line type index. Skipping or sorting entries here would break
// that.
void FillLineTypeCombo(CDialogItems& items, int nIDC, const CVelderDoc& doc, int index) {
  items.ResetItemStrings(nIDC);
  for (CLineType* lineType : doc.m_LineTypes) items.AddItemString(nIDC, lineType->GetName());
  items.SetItemSelection(nIDC, index);
}

void CLineTypeForm::OnInitDialog() {
  if (m_pDoc) FillLineTypeCombo(Items(), IDC_LINE_TYPE, *m_pDoc, m_nIndex);
}

bool CLineTypeForm::OnCommand(UINT id, UINT code) {
  if (id != IDC_LINE_TYPE || code != CBN_SELCHANGE) return false;
  const int selected = Items().GetItemSelection(IDC_LINE_TYPE);
  // A negative selection means that nothing is selected; the index chosen before is then kept.
  if (selected >= 0) m_nIndex = selected;
  return true;
}

void SetCurrentLineType(CVelderDoc& doc, int index) {
  // An index without a line type is ignored, so the setting is not made to point at a missing one.
  if (!doc.GetLineType(index)) return;
  doc.SetSetting(kSettingLineType, static_cast<unsigned int>(index));
  doc.GetCurrentLineType();
}

double GetCurrentLineWidth(const CVelderDoc& doc) { return doc.GetValue(kValueLineWidth); }
void SetCurrentLineWidth(CVelderDoc& doc, double width) { doc.SetValue(kValueLineWidth, width); }

// ---- Layer properties --------------------------------------------------------------

CLayerPropertiesForm::CLayerPropertiesForm(CDialogItems& items, CVelderDoc* doc, CVelderLayer* layer)
    : CVelderForm(items), m_pDoc(doc), m_pLayer(layer) {
  // Without a layer the members keep their initial values, and OnOK later has nothing to write to.
  if (!layer) return;
  m_strName = layer->GetName();
  m_nLineType = layer->GetLineType();
  m_dWidth = layer->GetWidth();
  m_crColour = layer->GetColour();
  m_bUseWidth = layer->IsUseWidth();
  m_bUseLineType = layer->IsUseLineType();
  m_bVisible = layer->IsVisible();
  // The dialog shows "locked" while the layer stores "editable", so the flag is turned round here
  // and turned back in OnOK.
  m_bLocked = layer->IsEditable() ? 0 : 1;
  m_bPrintable = layer->IsPrintable();
  m_nKind = layer->GetKind();
}

void CLayerPropertiesForm::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_NAME, m_strName);
  // The length check stands right after the exchange of its own field, so that a failure puts the
  // focus on the name.
  DDV_MaxChars(pDX, m_strName, kLayerNameChars);
  DDX_Length(pDX, IDC_WIDTH, m_dWidth);
  DDX_Check(pDX, IDC_USE_WIDTH, m_bUseWidth);
  DDX_Check(pDX, IDC_USE_LINE_TYPE, m_bUseLineType);
  DDX_Check(pDX, IDC_VISIBLE, m_bVisible);
  DDX_Check(pDX, IDC_LOCKED, m_bLocked);
  DDX_Check(pDX, IDC_PRINTABLE, m_bPrintable);
  CDialogItems& items = *pDX->m_pDlgItems;
  if (pDX->m_bSaveAndValidate) {
    // The line type and the kind have no DDX call and are read by hand. If no entry is selected,
    // or none of the kind controls is checked, the member keeps the value it took from the layer,
    // so a kind that has no button survives an OK.
    const int selected = items.GetItemSelection(IDC_LINE_TYPE);
    if (selected >= 0) m_nLineType = selected;
    for (const LayerKindButton& b : LayerKindButtons())
      if (items.GetItemCheck(b.control)) m_nKind = b.kind;
  } else {
    // The line type is not set in this direction because its combo is still empty at this point;
    // OnInitDialog fills it and selects m_nLineType.
    for (const LayerKindButton& b : LayerKindButtons()) items.SetItemCheck(b.control, b.kind == m_nKind ? 1 : 0);
  }
}

// Runs after the exchange has filled the controls. The caption shows the name as it was on opening
// and does not follow later typing.
void CLayerPropertiesForm::OnInitDialog() {
  Items().SetDialogCaption(Insert1(kIdsLayerTitle, m_strName));
  if (m_pDoc) FillLineTypeCombo(Items(), IDC_LINE_TYPE, *m_pDoc, m_nLineType);
}

bool CLayerPropertiesForm::OnCommand(UINT id, UINT code) {
  CDialogItems& items = Items();
  switch (id) {
    case IDC_VISIBLE:
      if (code != BN_CLICKED) return false;
      // A hidden layer is always locked.
      if (!items.GetItemCheck(IDC_VISIBLE)) items.SetItemCheck(IDC_LOCKED, 1);
      return true;
    case IDC_LOCKED:
      if (code != BN_CLICKED) return false;
      // The same rule from the other side: unlocking a layer also makes it visible, because a
      // hidden one has to stay locked. Clearing "locked" on a hidden layer thus checks "visible"
      // too.
      if (!items.GetItemCheck(IDC_LOCKED)) items.SetItemCheck(IDC_VISIBLE, 1);
      return true;
    case IDC_COLOUR: {
      if (code != BN_CLICKED) return false;
      // The chooser works on a copy, so a cancelled choice leaves m_crColour alone. Without a
      // chooser set, the click is still handled but changes nothing.
      COLORREF colour = m_crColour;
      if (m_chooseColour && m_chooseColour(colour)) m_crColour = colour;
      return true;
    }
    case IDC_WIDTH:
      if (code != EN_KILLFOCUS) return false;
      // Leaving the field evaluates what was typed and shows it again in display units; the member
      // itself is read only by the next exchange.
      ReformatUnitEdit(items, IDC_WIDTH, kUnitScaledLength);
      return true;
    default:
      return false;
  }
}

// Relies on the exchange having read the fields into the members first. All values are written,
// changed or not, and the document is marked as modified in either case.
bool CLayerPropertiesForm::OnOK() {
  if (!m_pLayer) return true;
  m_pLayer->SetKind(m_nKind);
  // The layer stores its width as a float, so the double from the dialog loses precision here.
  m_pLayer->SetWidth(static_cast<float>(m_dWidth));
  m_pLayer->SetEditable(m_bLocked ? 0 : 1);
  m_pLayer->SetPrintable(m_bPrintable);
  m_pLayer->SetVisible(m_bVisible);
  m_pLayer->SetUseWidth(m_bUseWidth);
  m_pLayer->SetUseLineType(m_bUseLineType);
  m_pLayer->SetLineType(m_nLineType);
  m_pLayer->SetColour(m_crColour);
  m_pLayer->SetName(m_strName);
  if (m_pDoc) m_pDoc->SetModifiedFlag(TRUE);
  return true;
}

// ---- Show or hide --------------------------------------------------------------------

CShowLayerForm::CShowLayerForm(CDialogItems& items, const CVelderLayer* layer)
    : CVelderForm(items), m_pLayer(layer), m_nChoice(layer && layer->IsVisible() ? 3 : 1) {}

// The constructor proposes the opposite of the present state: choice 3 for a visible layer, choice
// 1 for a hidden or missing one. The position in the id array plus one is the choice number, so
// the order here must match OnOK and ApplyShowChoice.
void CShowLayerForm::OnInitDialog() {
  if (m_pLayer) Items().SetDialogCaption(Insert1(kIdsLayerTitle, m_pLayer->GetName()));
  const int ids[] = {IDC_SHOW, IDC_SHOW_OTHERS, IDC_HIDE, IDC_HIDE_OTHERS};
  for (int i = 0; i < 4; ++i) Items().SetItemCheck(ids[i], m_nChoice == i + 1 ? 1 : 0);
}

// Only records the choice; the layers change when the caller passes the number on to
// ApplyShowChoice. With no control checked the earlier choice stands.
bool CShowLayerForm::OnOK() {
  const int ids[] = {IDC_SHOW, IDC_SHOW_OTHERS, IDC_HIDE, IDC_HIDE_OTHERS};
  for (int i = 0; i < 4; ++i)
    if (Items().GetItemCheck(ids[i])) m_nChoice = i + 1;
  return true;
}

// Choices 1 and 3 touch just the given layer, while 2 and 4 set every layer in the list. With
// layers A, B and C and B given, choice 2 shows A and C and hides B, and choice 4 shows B and
// hides A and C. The views are not redrawn here, so the caller has to do that.
void ApplyShowChoice(CVelderDoc& doc, CVelderLayer* layer, int choice) {
  for (CVelderLayer* other : doc.m_Layers) {
    const bool self = other == layer;
    switch (choice) {
      case 1:
        if (self) other->SetVisible(1);
        break;
      case 3:
        if (self) other->SetVisible(0);
        break;
      case 2:
        other->SetVisible(self ? 0 : 1);
        break;
      case 4:
        other->SetVisible(self ? 1 : 0);
        break;
      default:
        return;
    }
  }
}

// ---- Delete ------------------------------------------------------------------------------

void FillLayerCombo(CDialogItems& items, int nIDC, const CVelderDoc& doc) {
  items.ResetItemStrings(nIDC);
  int index = 0;
  // Stays -1, which means no selection, when the current layer is not in the list.
  int current = -1;
  for (CVelderLayer* layer : doc.m_Layers) {
    items.AddItemString(nIDC, layer->GetName());
    if (layer == doc.GetCurrentLayer()) current = index;
    ++index;
  }
  items.SetItemSelection(nIDC, current);
}

CLayerDeleteForm::CLayerDeleteForm(CDialogItems& items, CVelderDoc* doc, CVelderLayer* layer)
    : CVelderForm(items), m_pDoc(doc), m_pLayer(layer), m_pReplacement(doc ? doc->GetCurrentLayer() : nullptr) {}

// The text has two places for a name, and both take the name of the layer to be deleted. The combo
// starts on the current layer, which is also what the constructor took as the replacement, so the
// two agree before the user picks anything.
void CLayerDeleteForm::OnInitDialog() {
  RegisterFormStrings();
  const CString name = m_pLayer ? m_pLayer->GetName() : CString();
  const char* inserts[] = {name.GetString(), name.GetString()};
  Items().SetItemText(IDC_TEXT, FormatInserts(LoadVelderString(kIdsDeleteLayerText).GetString(), inserts, 2));
  if (m_pDoc) FillLayerCombo(Items(), IDC_REPLACEMENT, *m_pDoc);
}

bool CLayerDeleteForm::OnCommand(UINT id, UINT code) {
  if (id == IDC_NO && code == BN_CLICKED) {
    // "No" gets its own end code because the gallery treats it differently from Cancel: it skips
    // this one layer and goes on with the next.
    EndDialog(IDNO);
    return true;
  }
  if (id != IDC_REPLACEMENT || code != CBN_SELCHANGE) return false;
  const int selected = Items().GetItemSelection(IDC_REPLACEMENT);
  // The replacement is looked up by the text of the entry, not by its position. If the lookup
  // finds nothing, the pointer becomes null and OnOK refuses it.
  if (m_pDoc && selected >= 0) m_pReplacement = m_pDoc->GetLayerByName(Items().GetItemString(IDC_REPLACEMENT, selected));
  return true;
}

// Deleting the current layer ends up at the second check unless another replacement is picked,
// since the current layer is the one proposed at the start. Both refusals keep the dialog open.
bool CLayerDeleteForm::OnOK() {
  RegisterFormStrings();
  const CString name = m_pLayer ? m_pLayer->GetName() : CString();
  if (!m_pReplacement) {
    ErrorMessage(kIdsNoReplacement, name);
    return false;
  }
  if (m_pReplacement == m_pLayer) {
    ErrorMessage(kIdsReplacementIsSelf, name);
    return false;
  }
  EndDialog(IDYES);
  return true;
}

void DeleteLayer(CVelderDoc& doc, CVelderLayer* layer, CVelderLayer* replacement) {
  // A replacement is required, as the layer's entities would otherwise point at freed memory;
  // replacing a layer by itself would do the same.
  if (!layer || !replacement || layer == replacement) return;
  for (CVelderData* entity : doc.m_Entities)
    if (entity->GetLayer() == layer) entity->SetLayer(replacement);
  // The entities have been moved by now. The layer leaves the list and stops being the current one
  // before it is freed, so the document holds no pointer to it from these places afterwards.
  if (POSITION at = doc.m_Layers.Find(layer)) doc.m_Layers.RemoveAt(at);
  // The drawing must not keep drawing on a layer that is gone.
  if (doc.GetCurrentLayer() == layer) doc.SetCurrentLayer(replacement);
  delete layer;
}

// ---- New name ----------------------------------------------------------------------------

void CNewItemNameForm::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDV_MaxChars(pDX, m_strName, kLayerNameChars);
}

// Checks the name that the exchange has already read. An empty name is reported before the search
// for an existing layer, and both cases return the focus to the name field.
bool CNewItemNameForm::OnOK() {
  RegisterFormStrings();
  if (m_strName.IsEmpty()) {
    ErrorMessage(kIdsEmptyName);
    Items().FocusItem(IDC_NAME, true);
    return false;
  }
  if (m_pDoc && m_pDoc->FindLayer(m_strName)) {
    ErrorMessage(kIdsLayerExists, m_strName);
    Items().FocusItem(IDC_NAME, true);
    return false;
  }
  return true;
}

// ---- Gallery -------------------------------------------------------------------------------

CLayerGalleryModel::CLayerGalleryModel(CVelderDoc& doc, ILayerGalleryPrompts& prompts)
    : m_doc(doc), m_prompts(prompts) {
  Refill();
}

// Row n is the nth layer of the document's list. The rows do not own the layers, so they go stale
// as soon as a layer is added or freed.
void CLayerGalleryModel::Refill() {
  m_rows.clear();
  for (CVelderLayer* layer : m_doc.m_Layers) m_rows.push_back(layer);
}

// The range check for the row methods: a row such as -1, from a click beside the items, gives null
// and the callers then do nothing.
CVelderLayer* CLayerGalleryModel::GetLayer(int row) const {
  return row >= 0 && row < GetRowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

UINT CLayerGalleryModel::ColumnTitle(int column) {
  // String ids in column order, from the table in UnitFields.cpp; column 2, for example, gives
  // 34684, "Widoczna". The order has to follow the kCol values.
  static const UINT titles[kColumnCount] = {34679, 34674, 34684, 34678, 34677, 34676, 34672, 34681};
  return column >= 0 && column < kColumnCount ? titles[column] : 0;
}

bool CLayerGalleryModel::IsCurrent(int row) const {
  const CVelderLayer* layer = GetLayer(row);
  // The null test matters: without it a row out of range would count as current whenever the
  // document has no current layer.
  return layer && layer == m_doc.GetCurrentLayer();
}

CString CLayerGalleryModel::CellText(int row, int column) const {
  const CVelderLayer* layer = GetLayer(row);
  if (!layer) return CString();
  // A COLORREF keeps red in the lowest byte, then green, then blue. The value 0x00FF8000 therefore
  // shows as "R0 G128 B255".
  const COLORREF c = layer->GetColour();
  switch (column) {
    case kColName:
      return layer->GetName();
    case kColColour:
      return CString::Formatted("R%d G%d B%d", static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                static_cast<int>((c >> 16) & 0xFF));
    case kColVisible:
      return layer->IsVisible() ? "Yes" : "no";
    case kColLocked:
      return layer->IsEditable() ? "No" : "Yes";
    case kColWidth:
      return layer->IsUseWidth() ? FormatUnitValue(layer->GetWidth(), kUnitScaledLength) : CString("n/a");
    case kColLineType: {
      if (!layer->IsUseLineType()) return "n/a";
      const CLineType* lineType = m_doc.GetLineType(layer->GetLineType());
      // A stored index that no longer matches a line type gives an empty cell.
      return lineType ? lineType->GetName() : CString();
    }
    case kColAuto:
      return layer->GetKind() != 0 ? "Yes" : "No";
    case kColPrint:
      return layer->IsPrintable() ? "Yes" : "No";
    default:
      return CString();
  }
}

// -1 means no image. Width and line type show the "none" image just when CellText gives "n/a", so
// the two methods must test the same flags.
int CLayerGalleryModel::CellIcon(int row, int column) const {
  const CVelderLayer* layer = GetLayer(row);
  if (!layer) return -1;
  switch (column) {
    case kColName:
      return kImageLayer;
    case kColVisible:
      return layer->IsVisible() ? kImageVisible : kImageHidden;
    case kColLocked:
      return layer->IsEditable() ? kImageEditable : kImageLocked;
    case kColWidth:
      return layer->IsUseWidth() ? -1 : kImageNone;
    case kColLineType:
      return layer->IsUseLineType() ? -1 : kImageNone;
    case kColAuto:
      return LayerKindIcon(layer->GetKind());
    case kColPrint:
      return layer->IsPrintable() ? kImagePrinted : kImageNotPrinted;
    default:
      return -1;
  }
}

// A branch that changes something breaks out of the switch to reach Changed at the end; a
// cancelled prompt or a column without a click action returns and leaves the gallery unchanged.
// The width column has no case here, as its edits arrive through EndWidthEdit.
void CLayerGalleryModel::ClickCell(int row, int column) {
  CVelderLayer* layer = GetLayer(row);
  if (!layer) return;
  switch (column) {
    case kClickStateImage:
      m_doc.SetCurrentLayerByName(layer->GetName());
      break;
    case kColName:
    case kColLineType:
    case kColAuto:
      if (!m_prompts.EditLayer(layer)) return;
      break;
    case kColColour: {
      COLORREF colour = layer->GetColour();
      if (!m_prompts.ChooseColour(colour)) return;
      layer->SetColour(colour);
      m_doc.UpdateAllViews(kHintRedrawAll, nullptr);
      break;
    }
    case kColVisible: {
      const int choice = m_prompts.ChooseShowHide(layer);
      // Only 1 to 4 are choices that ApplyShowChoice knows; anything else counts as a cancelled
      // prompt.
      if (choice < 1 || choice > 4) return;
      ApplyShowChoice(m_doc, layer, choice);
      m_doc.UpdateAllViews(kHintRedrawAll, nullptr);
      break;
    }
    case kColLocked:
      if (layer->IsEditable()) {
        layer->SetEditable(0);
      } else {
        // Unlocking also shows the layer, as in the property dialog. Locking leaves the visibility
        // as it is.
        layer->SetVisible(1);
        layer->SetEditable(1);
      }
      break;
    case kColPrint:
      layer->SetPrintable(layer->IsPrintable() ? 0 : 1);
      break;
    default:
      return;
  }
  Changed();
}

void CLayerGalleryModel::EndWidthEdit(int row, const char* text) {
  CVelderLayer* layer = GetLayer(row);
  if (!layer) return;
  // The list shows the width in display units, so it is read back in them.
  double width = 0.0;
  // Text that cannot be read leaves the old width. An empty text is read as "0.0" and accepted,
  // and an expression is not evaluated here because only ReformatUnitEdit turns that on.
  if (!ReadUnitValue(text, kUnitScaledLength, width)) return;
  layer->SetWidth(static_cast<float>(width));
  Changed();
}

// Sets one property on several layers at once: the selected rows, or all rows when no valid one is
// selected. The first layer decides the direction, and the others follow it instead of being
// toggled one by one. If the first is visible and the second hidden, both end up hidden.
void CLayerGalleryModel::ClickHeading(int column, const std::vector<int>& selected) {
  std::vector<CVelderLayer*> affected;
  for (int row : selected)
    if (CVelderLayer* layer = GetLayer(row)) affected.push_back(layer);
  if (affected.empty()) affected = m_rows;
  if (affected.empty()) return;
  const CVelderLayer* reference = affected.front();
  switch (column) {
    case kColVisible: {
      const bool hide = reference->IsVisible() != 0;
      if (!Ask(hide ? kIdsHideAll : kIdsShowAll)) return;
      for (CVelderLayer* layer : affected) layer->SetVisible(hide ? 0 : 1);
      m_doc.UpdateAllViews(kHintRedrawAll, nullptr);
      break;
    }
    case kColLocked: {
      const bool lock = reference->IsEditable() != 0;
      if (!Ask(lock ? kIdsLockAll : kIdsUnlockAll)) return;
      for (CVelderLayer* layer : affected) layer->SetEditable(lock ? 0 : 1);
      break;
    }
    case kColAuto:
      if (reference->GetKind() != 0 && !Ask(kIdsToggleAuto)) return;
      for (CVelderLayer* layer : affected) layer->SetKind(kKindNeverAutomatic);
      break;
    case kColPrint: {
      const bool off = reference->IsPrintable() != 0;
      if (!Ask(off ? kIdsNoPrint : kIdsPrint)) return;
      for (CVelderLayer* layer : affected) layer->SetPrintable(off ? 0 : 1);
      break;
    }
    default:
      return;
  }
  Changed();
}

int CLayerGalleryModel::NewLayer() {
  // The proposed name carries the next number, so with three rows it is 4. The prompt may change
  // the name in place.
  CString name = Insert1(kIdsLayerName, CString::Formatted("%d", GetRowCount() + 1));
  if (!m_prompts.AskNewName(name)) return -1;
  auto* layer = new (std::nothrow) CVelderLayer(name, 0, 1, 0, 0, 0, 1, 1, 0, 0.0f);
  if (!layer) return -1;
  try {
    // The document takes the layer over only when AddLayer succeeds; if it runs out of memory, the
    // layer still belongs to this method and is freed here.
    m_doc.AddLayer(layer);
  } catch (const std::bad_alloc&) {
    delete layer;
    return -1;
  }
  Refill();
  Changed();
  // Takes the last row as the new one, which relies on AddLayer putting the layer at the end of
  // the list.
  return GetRowCount() - 1;
}

void CLayerGalleryModel::DeleteLayers(const std::vector<int>& selected) {
  if (selected.empty()) {
    RegisterFormStrings();
    ErrorMessage(kIdsNoLayerSelected);
    return;
  }
  // The rows are turned into pointers before the first deletion, because m_rows is not rebuilt
  // until the loop is over. A row may appear only once in the selection, since its layer is freed
  // when its turn comes.
  std::vector<CVelderLayer*> layers;
  for (int row : selected)
    if (CVelderLayer* layer = GetLayer(row)) layers.push_back(layer);
  bool deleted = false;
  for (CVelderLayer* layer : layers) {
    CVelderLayer* replacement = nullptr;
    const int answer = m_prompts.ConfirmDelete(layer, replacement);
    // Cancel ends the whole run, but layers deleted before it stay deleted. Any other answer than
    // Yes only skips this layer.
    if (answer == IDCANCEL) break;
    if (answer != IDYES || !replacement || replacement == layer) continue;
    DeleteLayer(m_doc, layer, replacement);
    deleted = true;
  }
  // Must come before Changed and the redraw, because until then m_rows still holds pointers to the
  // freed layers.
  Refill();
  if (deleted) {
    Changed();
    m_doc.UpdateAllViews(kHintRedrawAll, nullptr);
  }
}

// Only the automatic layer flag depends on OK. The other edits have already reached the document,
// so the colour, the modified flag and the redraw follow m_bChanged even when the gallery is
// cancelled.
void CLayerGalleryModel::Close(bool ok, int autoLayers, int colour) {
  if (ok) m_doc.m_bAutoLayers = autoLayers;
  if (!m_bChanged) return;
  m_doc.m_nCurrentColour = colour;
  m_doc.SetModifiedFlag(TRUE);
  m_doc.UpdateAllViews(kHintRedrawAll, nullptr);
}

}  // namespace velder
