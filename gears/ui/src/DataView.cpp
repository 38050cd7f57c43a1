/*
 * Shows a gear design as name and value rows and carries a typed value back into the design. A
 * double-click picks a kind for the row and opens one editor over the cell; when the edit ends,
 * the editor re-formats its text by that kind and the list receives it as an end-label-edit
 * notification. The text is then checked and applied by row number, the profile is built again and
 * the document's views are told. The list hears of this through its own observer, so its cells are
 * refilled from the design and not from the typed text.
 */
#include "gearsui/DataView.h"

#include <QLineEdit>
#include <QPalette>

#include "core/MessageService.h"
#include "gears/GearDesigner.h"
#include "gearsdoc/GearDataRows.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"

namespace zovor {

namespace {

// Applies to the text an editor opens with.
constexpr int kMaxCellText = 256;

}  // namespace

// ---------------------------------------------------------------------------
// CEditCell

CEditCell* CEditCell::Open(CListCtrl* pList, int nItem, int nSubItem, int kind, const RECT& rect,
                           const CString& text) {
  if (!pList || !pList->IsWindow()) return nullptr;
  auto* edit = new QLineEdit(QString::fromUtf8(text.Left(kMaxCellText).GetString()), pList->GetSafeHwnd());
  // The system's window colours, as the list's own cells.
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, pList->GetSafeHwnd()->palette().color(QPalette::Base));
  palette.setColor(QPalette::Text, pList->GetSafeHwnd()->palette().color(QPalette::Text));
  edit->setPalette(palette);
  auto* editor = new CEditCell(pList, nItem, nSubItem, kind);
  editor->Place(edit, rect);
  edit->selectAll();
  // GetEditedText reads this flag as "typed into", so opening and selecting must leave it clear.
  edit->setModified(false);
  return editor;
}

// Works out the changed flag along with the text, which is why the flag is mutable; IsChanged
// means nothing until this has run.
CString CEditCell::GetEditedText() const {
  auto* edit = qobject_cast<QLineEdit*>(GetSafeHwnd());
  const CString typed = edit ? CString(edit->text().toStdString()) : CString();
  m_bChanged = edit && edit->isModified();
  if (!m_bChanged) return typed;
  if (m_nKind == kGearPlain) return typed;
  if (m_nKind == kGearUnscaledLength) return CString();
  // A text from which no number can be read leaves the value as it was.
  double value = 0.0;
  if (!ReadGearValue(m_nKind, typed.GetString(), value)) {
    m_bChanged = false;
    return typed;
  }
  // The receiver parses this text again, so the value applied is the number as its format shows
  // it, not the raw typing.
  return FormatGearValue(m_nKind, value);
}

// ---------------------------------------------------------------------------
// CDataView

CDataView::CDataView() = default;

// An open editor holds a pointer to this list, and the document one to the observer member; both
// have to let go before the list is gone.
CDataView::~CDataView() {
  if (m_pEditor) m_pEditor->ForgetList();
  SetDocument(nullptr);
}

// Leaves the old document before joining the new one; null just detaches. The document is not
// owned.
void CDataView::SetDocument(CGearsDoc* pDoc) {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  if (m_pDoc) m_pDoc->AddView(&m_observer);
}

BOOL CDataView::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  return CListCtrl::Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, rect, pParent, nID);
}

bool CDataView::RadiusMode() const { return GearsShell().UseRadius(); }

void CDataView::OnInitialUpdate() {
  // A repeated first update starts from an empty list, since FillPropertyNames inserts rows
  // without clearing any.
  if (GetItemCount() > 0) {
    DeleteAllItems();
    while (GetColumnCount() > 0) DeleteColumn(0);
  }
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT |
                   LVS_EX_UNDERLINEHOT);
  if (GetColumnCount() == 0) {
    InsertColumn(0, "Property", LVCFMT_LEFT, kPropertyWidth);
    InsertColumn(1, "Value", LVCFMT_LEFT, kValueWidth);
  }
  FillPropertyNames();
}

void CDataView::OnSize(UINT nType, int cx, int cy) {
  CListView::OnSize(nType, cx, cy);
  // A size message can arrive before the first update has inserted the columns.
  if (GetColumnCount() == 2) SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

// The radius mode goes into the rows' names as well as their values, so that hint rebuilds the
// rows, while the data-list hint rewrites the values alone.
void CDataView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/) {
  switch (lHint) {
    case kHintDrawing: return;
    case kHintDataList: FillValues(); return;
    case kHintRadiusMode:
      DeleteAllItems();
      FillPropertyNames();
      return;
    default:
      if (IsWindow()) Invalidate(TRUE);
  }
}

void CDataView::FillPropertyNames() {
  if (!m_pDoc) return;
  const std::vector<GearDataRow> rows = GearDataRows(*m_pDoc, RadiusMode());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) InsertItem(i, rows[static_cast<size_t>(i)].name.GetString());
  FillValues();
  // The names whole (the designed width at least), the values in the rest.
  SetColumnWidth(0, LVSCW_AUTOSIZE);
  // Names needing 90 pixels still get 120, names needing 160 keep 160. The value column is sized
  // afterwards because it takes what is left.
  if (GetColumnWidth(0) < kPropertyWidth) SetColumnWidth(0, kPropertyWidth);
  SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

// Without a design the cells stay as they are. The loop stops at the shorter of the computed rows
// and the rows in the list.
void CDataView::FillValues() {
  if (!m_pDoc || !m_pDoc->m_HasDesign) return;
  const std::vector<GearDataRow> rows = GearDataRows(*m_pDoc, RadiusMode());
  for (int i = 0; i < static_cast<int>(rows.size()) && i < GetItemCount(); ++i)
    SetItemText(i, 1, rows[static_cast<size_t>(i)].value.GetString());
}

int CDataView::EditKindOfRow(int row) const {
  switch (row) {
    case 0: return kGearModule;
    case 1: return kGearPlain;
    case 2: return kGearAngle;
    case 3: return kGearPitch;
    case 5:
    case 6:
    case 7:
    case 8: return kGearLength;
    case 9:
    case 10: return m_pDoc && m_pDoc->m_Designer.m_GearType == kGearWheel ? kGearLength : -1;
    default: return -1;
  }
}

// A double-click beside the rows gives item -1, which has no edit kind and so opens nothing.
void CDataView::OnDblClk(int row, int column) {
  if (column != 1) return;
  const int kind = EditKindOfRow(row);
  if (kind >= 0) BeginEdit(row, column, kind);
}

BOOL CDataView::BeginEdit(int row, int column, int kind) {
  // One editor at a time: m_pEditor stays set until the end-edit notification clears it.
  if (!IsValidItem(row) || m_pEditor) return FALSE;
  RECT rect;
  if (!GetSubItemRect(row, column, LVIR_LABEL, rect)) return FALSE;
  m_pEditor = CEditCell::Open(this, row, column, kind, rect, GetItemText(row, column));
  return m_pEditor ? TRUE : FALSE;
}

BOOL CDataView::OnNotifyReflect(NMHDR& nm, LRESULT* pResult) {
  if (nm.code == NM_DBLCLK) {
    const auto& hit = reinterpret_cast<const NMITEMACTIVATE&>(nm);
    OnDblClk(hit.iItem, hit.iSubItem);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  if (nm.code == LVN_ENDLABELEDIT) {
    const auto& info = reinterpret_cast<const NMLVDISPINFO&>(nm);
    CEditCell* editor = m_pEditor;
    m_pEditor = nullptr;  // the editor goes by itself after this end
    // A cancelled edit carries no text in its mask and so counts as unchanged.
    const bool changed = (info.item.mask & LVIF_TEXT) && editor && editor->IsChanged();
    OnEndEdit(info.item.iItem, info.item.text, changed);
    // FALSE keeps the list from storing the typed text itself; OnEndEdit has already dealt with
    // the cells.
    if (pResult) *pResult = FALSE;
    return TRUE;
  }
  return CListCtrl::OnNotifyReflect(nm, pResult);
}

// Needs a document. The old profiles go before the list is filled again, and the data-list hint
// brings the new values back to this view too.
void CDataView::Rebuild() {
  m_pDoc->ClearProfiles(false);
  m_pDoc->m_Designer.BuildProfile(m_pDoc->m_ProfileList);
  m_pDoc->UpdateAllViews(nullptr, kHintDrawing);
  m_pDoc->UpdateAllViews(nullptr, kHintDataList);
}

void CDataView::OnEndEdit(int row, const CString& text, bool changed) {
  if (!m_pDoc || !changed) {
    FillValues();
    return;
  }
  CGearDesigner& g = m_pDoc->m_Designer;
  if (row >= 0 && row <= 3) {
    // The new inputs are tried on a copy first: values that cannot give a
    // gear leave the design and the list as they were.
    CGearDesigner trial(g);
    // Names the two inputs the remaining pitch values are derived from; a typed diametral pitch
    // replaces the module here.
    int code = kGivenModule | kGivenTeeth;
    double number = 0.0;
    switch (row) {
      case 0:
        ReadGearValue(kGearModule, text.GetString(), trial.m_Module);
        break;
      case 1:
        trial.m_Teeth = static_cast<int32_t>(textnum::ToInt(text.GetString()));
        break;
      case 2:
        ReadGearValue(kGearAngle, text.GetString(), trial.m_PressureAngle);
        break;
      default:
        // A typed diametral pitch is kept and the module follows from it.
        if (ReadGearValue(kGearPitch, text.GetString(), number)) trial.m_DiametralPitch = number;
        code = kGivenDiametralPitch | kGivenTeeth;
        break;
    }
    // For row 3 the trial still has the old module, so the pitch is tested by itself; the negated
    // comparison also refuses a NaN.
    if (!CGearDesigner::InputsUsable(trial.m_Module, trial.m_Teeth, trial.m_PressureAngle) ||
        (row == 3 && !(trial.m_DiametralPitch > 0.0))) {
      RegisterGearMessages();
      AfxMessageBox(IDS_GEAR_OUT_OF_RANGE, MB_OK | MB_ICONEXCLAMATION);
      FillValues();
      return;
    }
    trial.Reset();
    trial.ApplyPitchRelations(code);
    // The module that follows from a typed pitch is known from here on, hence the second check.
    if (!CGearDesigner::InputsUsable(trial.m_Module, trial.m_Teeth, trial.m_PressureAngle)) {
      RegisterGearMessages();
      AfxMessageBox(IDS_GEAR_OUT_OF_RANGE, MB_OK | MB_ICONEXCLAMATION);
      FillValues();
      return;
    }
    // First change to the document's own design; each refusal above returns before it.
    g = trial;
    const CEngineStatus status = g.Modify(kModifyNominal, 0.0, 0.0);
    if (status.Failed() && status.GetMessageId() != 0) GearsShell().ShowError(status.GetMessageId(), "");
    Rebuild();
    m_pDoc->SetModifiedFlag(TRUE);
    return;
  }
  if (row == 6 || row == 7) {
    const CEngineStatus status = g.Modify(row == 6 ? kModifyAddendum : kModifyDedendum, ReadLengthText(text.GetString()), 0.0);
    if (status.Failed() && status.GetMessageId() != 0) GearsShell().ShowError(status.GetMessageId(), "");
    Rebuild();
    m_pDoc->SetModifiedFlag(TRUE);
    return;
  }
  if (row >= 8 && row <= 10) {
    const double radius = ReadLengthText(text.GetString());
    if (row == 8 || row == 9) {
      const double maximum = row == 8 ? g.m_MaxRootFillet : g.m_MaxTipFillet;
      // The limit itself is accepted: with a maximum of 1.5, 1.5 passes and 1.6 is refused.
      if (radius > maximum) {
        AfxMessageBox(CString::Formatted("Radius exceeds maximum (%s)", FormatLength(maximum).GetString()).GetString(),
                      MB_OK | MB_ICONWARNING);
        FillValues();
        return;
      }
      (row == 8 ? g.m_RootFillet : g.m_TipFillet) = radius;
    } else {
      g.m_TipRelief = radius;
    }
    Rebuild();
    m_pDoc->SetModifiedFlag(TRUE);
    return;
  }
  FillValues();
}

}  // namespace zovor
