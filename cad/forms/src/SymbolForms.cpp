/*
 * Handles choosing symbols, editing the properties of an insert or of the symbol defaults, and
 * replacing, swapping and deleting symbols in a drawing. The forms gather names and a
 * SymbolProperties value and do not change the document; the free functions below them read those
 * values from the document or an insert and apply them. Inserts point at their symbol definition,
 * so the functions that free or exchange definitions walk the document's lists and keep these
 * pointers valid.
 */
#include "cadforms/SymbolForms.h"

#include <set>
#include <vector>

#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadforms/UnitFields.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/UnitValues.h"
#include "cadmodel/VelderMessages.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/StringTable.h"

namespace velder {

namespace {

// Fills a text with two inserts, %1 and %2 in that order; the strings are registered first so that
// the lookup finds the text.
CString Insert2(UINT id, const char* insert1, const char* insert2) {
  RegisterFormStrings();
  const char* inserts[] = {insert1, insert2};
  return FormatInserts(LoadVelderString(id).GetString(), inserts, 2);
}

}  // namespace

// Fills the list in the order of the document's symbols and selects nothing; a caller that wants a
// selection sets it afterwards.
void FillSymbolNames(CDialogItems& items, int nIDC, const CVelderDoc& doc) {
  items.ResetItemStrings(nIDC);
  for (CVelderSymbol* symbol : doc.m_Symbols) items.AddItemString(nIDC, symbol->GetName());
}

// ---- Symbol list ---------------------------------------------------------------------------

void CSymbolListForm::OnInitDialog() {
  if (m_pDoc) FillSymbolNames(Items(), IDC_LIST, *m_pDoc);
  Items().SetItemText(IDC_CHOSEN, m_strName);
}

// Copies the entry into the chosen field only. m_strName changes when OnOK reads that field, so a
// double click followed by Cancel has no effect on it.
void CSymbolListForm::OnDoubleClick(int index) {
  if (index < 0 || index >= Items().GetItemStringCount(IDC_LIST)) return;
  Items().SetItemText(IDC_CHOSEN, Items().GetItemString(IDC_LIST, index));
}

bool CSymbolListForm::OnOK() {
  m_strName = Items().GetItemText(IDC_CHOSEN);
  return true;
}

// ---- Symbol properties ---------------------------------------------------------------------

void CSymbolPropertiesForm::DoDataExchange(CDataExchange* pDX) {
  DDX_CBString(pDX, IDC_NAME, m_values.name);
  DDX_Text(pDX, IDC_SCALE, m_values.scale);
  // Each range check follows the exchange of its own field, so that a failure leaves the focus on
  // the field that caused it.
  DDV_MinMaxDouble(pDX, m_values.scale, kMinScale, kMaxScale);
  DDX_Angle(pDX, IDC_ANGLE, m_values.angle);
  DDV_MinMaxAngle(pDX, m_values.angle, kMinAngle, kMaxAngle);
  DDX_Check(pDX, IDC_MIRROR_X, m_values.mirrorX);
  DDX_Check(pDX, IDC_MIRROR_Y, m_values.mirrorY);
  DDX_Check(pDX, IDC_APPLY_INSERT, m_values.applyInsert);
  DDX_Check(pDX, IDC_APPLY_DEFAULTS, m_values.applyDefaults);
}

void CSymbolPropertiesForm::OnInitDialog() {
  CDialogItems& items = Items();
  if (m_pDoc) FillSymbolNames(items, IDC_NAME, *m_pDoc);
  // Selects the entry equal to the name the form was given. A name that is not in the drawing
  // leaves the selection as it is.
  for (int i = 0; i < items.GetItemStringCount(IDC_NAME); ++i)
    if (items.GetItemString(IDC_NAME, i) == m_values.name) items.SetItemSelection(IDC_NAME, i);
  // Mode 1 offers both targets, the insert and the defaults, and leaves their check marks to the
  // exchange and to OnCommand. In other modes Cancel is made available and the defaults are
  // checked as the target.
  if (m_nMode == 1) {
    for (int id : {IDC_APPLY_INSERT, IDC_APPLY_DEFAULTS}) {
      items.EnableItem(id, true);
      items.ShowItem(id, true);
    }
  } else {
    items.EnableItem(IDCANCEL, true);
    items.ShowItem(IDCANCEL, true);
    items.SetItemCheck(IDC_APPLY_DEFAULTS, 1);
  }
  // Set last, because filling the controls can raise change notifications, and OnCommand would
  // take those for edits by the user.
  m_bReady = true;
}

bool CSymbolPropertiesForm::OnCommand(UINT id, UINT code) {
  if (id == IDC_ANGLE && code == EN_KILLFOCUS) {
    // Handled in every mode and before the form is ready, unlike the notifications below.
    ReformatUnitEdit(Items(), IDC_ANGLE, kUnitAngle);
    return true;
  }
  if (!m_bReady || m_nMode != 1) return false;
  // Any real edit of the name, mirroring, scale or angle checks "apply to insert", so the user
  // need not do so. The notification is reported as handled only in that case.
  const bool edits = (id == IDC_NAME && code == CBN_SELCHANGE) ||
                     ((id == IDC_MIRROR_X || id == IDC_MIRROR_Y) && code == BN_CLICKED) ||
                     ((id == IDC_SCALE || id == IDC_ANGLE) && code == EN_CHANGE);
  if (!edits) return false;
  Items().SetItemCheck(IDC_APPLY_INSERT, 1);
  return true;
}

// ---- Swap wizard -----------------------------------------------------------------------------

UINT CheckSwapNames(const CString& first, const CString& second) {
  // Returns the id of the message to show, or 0 when the pair can be used. Empty names are tested
  // before equality, so two empty names report the first one as missing. Whether the symbols exist
  // is not tested here.
  if (first.IsEmpty()) return kIdsFirstSymbolMissing;
  if (second.IsEmpty()) return kIdsSecondSymbolMissing;
  if (first == second) return kIdsSymbolsEqual;
  return 0;
}

CString SwapDescription(const CString& first, const CString& second, int bothWays) {
  CString text = Insert2(kIdsSwap, first, second);
  // The second sentence takes the names in reverse: for A and B it describes B becoming A.
  if (bothWays) text += Insert2(kIdsSwapBack, second, first);
  return text;
}

// ---- Commands ------------------------------------------------------------------------------------

bool GetSymbolDefaults(CVelderDoc& doc, SymbolProperties& out) {
  CVelderSymbol* current = doc.GetCurrentSymbol();
  if (!current) {
    RegisterFormStrings();
    ErrorMessage(kIdsNoSymbols);
    return false;
  }
  // Bit 1 stands for mirroring in X and bit 2 for Y, so 3 means both. SetSymbolDefaults and the
  // inserts use the same layout.
  const unsigned int mirror = doc.GetSetting(kSettingSymbolMirror);
  out = SymbolProperties();
  out.name = current->GetName();
  out.mirrorX = (mirror & 1) ? 1 : 0;
  out.mirrorY = (mirror & 2) ? 1 : 0;
  out.scale = doc.GetValue(kValueSymbolScale);
  out.angle = doc.GetValue(kValueSymbolAngle);
  return true;
}

void SetSymbolDefaults(CVelderDoc& doc, const SymbolProperties& values) {
  doc.SetSetting(kSettingSymbolMirror, static_cast<unsigned int>((values.mirrorY ? 2 : 0) + (values.mirrorX ? 1 : 0)));
  doc.SetValue(kValueSymbolScale, values.scale);
  doc.SetValue(kValueSymbolAngle, values.angle);
  // An empty name keeps the current symbol and changes only the mirroring, scale and angle.
  if (!values.name.IsEmpty()) doc.SelectSymbolByName(values.name);
  doc.SetModifiedFlag(TRUE);
}

SymbolProperties GetInsertProperties(const CVelderSymCall& insert) {
  SymbolProperties p;
  // An insert without a linked definition still carries a name, which is used instead.
  p.name = insert.GetSymbol() ? insert.GetSymbol()->GetName() : insert.GetSymbolName();
  p.scale = insert.GetScale();
  p.angle = insert.GetAngle();
  p.mirrorX = (insert.GetMirror() & 1) ? 1 : 0;
  p.mirrorY = (insert.GetMirror() & 2) ? 1 : 0;
  return p;
}

// Puts a changed copy in place of an insert and returns it, or null when nothing was replaced.
// Scale, angle and mirroring come from the values, while the symbol stays that of the original.
// The old insert is not freed: it is switched off and the copy points back to it.
CVelderSymCall* ReplaceInsert(CVelderDoc& doc, CVelderSymCall* insert, const SymbolProperties& values) {
  if (!insert) return nullptr;
  // The insert's own class, so an extended insert keeps its attribute
  // values and placement order.
  auto* copy = dynamic_cast<CVelderSymCall*>(insert->CreateCopy());
  if (!copy) return nullptr;
  copy->SetScale(values.scale);
  copy->SetAngle(values.angle);
  copy->SetMirror((values.mirrorX ? 1 : 0) | (values.mirrorY ? 2 : 0));
  copy->SetReplaced(insert);
  try {
    doc.AddEntity(copy);
  } catch (const std::bad_alloc&) {
    delete copy;
    return nullptr;
  }
  // Done only after the copy is in the document, so a failed AddEntity leaves the drawing with its
  // old insert still live.
  insert->SetLive(0);
  doc.UpdateAllViews(kHintEraseEntity, insert);
  doc.UpdateAllViews(kHintDrawEntity, copy);
  doc.EndStep(kStepInsertProperties, 0);
  return copy;
}

// Returns -1 for an unknown name, otherwise the number of inserts removed. Three inserts in the
// drawing and two inside other definitions give 5; an unused symbol gives 0 and is deleted all the
// same.
int DeleteSymbolDefinition(CVelderDoc& doc, const char* name) {
  CVelderSymbol* symbol = doc.FindSymbol(name);
  if (!symbol) return -1;
  if (doc.m_pSymbol == symbol) doc.m_pSymbol = nullptr;
  if (doc.m_pBuildSymbol == symbol) doc.m_pBuildSymbol = nullptr;
  std::set<const CVelderData*> removed;
  for (POSITION pos = doc.m_Entities.GetHeadPosition(); pos;) {
    // The position is kept before GetNext moves on, so the entry can be removed without upsetting
    // the walk.
    const POSITION at = pos;
    CVelderData* entity = doc.m_Entities.GetNext(pos);
    const auto* insert = dynamic_cast<const CVelderSymCall*>(entity);
    if (!insert || insert->GetSymbol() != symbol) continue;
    doc.m_Entities.RemoveAt(at);
    // The inserts are only collected here. They are freed further down, once the other lists and
    // links that may hold them have been cleared.
    removed.insert(entity);
  }
  int count = static_cast<int>(removed.size());
  // The other definitions must not keep inserts of a freed definition.
  for (CVelderSymbol* other : doc.m_Symbols)
    if (other != symbol) count += other->RemoveInsertsOf(symbol);
  if (!removed.empty()) {
    const auto drop = [&removed](CTypedPtrList<CObList, CVelderData*>& list) {
      for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (removed.count(list.GetNext(pos))) list.RemoveAt(at);
      }
    };
    drop(doc.m_RepeatList);
    drop(doc.m_MarkList);
    // An entity that replaced one of the removed inserts would otherwise point back at freed
    // memory. A null link is not in the set and stays as it is.
    for (CVelderData* entity : doc.m_Entities)
      if (removed.count(entity->GetReplaced())) entity->SetReplaced(nullptr);
    for (const CVelderData* entity : removed) delete entity;
  }
  // The definition goes last, after the inserts that point at it.
  if (POSITION at = doc.m_Symbols.Find(symbol)) doc.m_Symbols.RemoveAt(at);
  delete symbol;
  if (count > 0) {
    doc.SetModifiedFlag(TRUE);
    doc.UpdateAllViews(kHintRedrawAll, nullptr);
  }
  return count;
}

int SwapSymbols(CVelderDoc& doc, const char* first, const char* second, int bothWays) {
  CVelderSymbol* a = doc.FindSymbol(first);
  CVelderSymbol* b = doc.FindSymbol(second);
  if (!a || !b || a == b) return 0;
  int changed = 0;
  for (CVelderData* entity : doc.m_Entities) {
    auto* insert = dynamic_cast<CVelderSymCall*>(entity);
    if (!insert) continue;
    // One pass with an either-or test, so an insert just changed from a to b is not turned back
    // when swapping both ways. With two inserts of a and one of b, the result is one of a and two
    // of b, and the return value is 3.
    if (insert->GetSymbol() == a) {
      insert->SetSymbol(b);
      ++changed;
    } else if (bothWays && insert->GetSymbol() == b) {
      insert->SetSymbol(a);
      ++changed;
    }
  }
  if (changed) {
    doc.SetModifiedFlag(TRUE);
    doc.UpdateAllViews(kHintRedrawAll, nullptr);
  }
  return changed;
}

}  // namespace velder
