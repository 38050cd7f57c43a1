/*
 * Fills a two-column name and value list with the variables of one document, between a title above
 * and a refresh button below. Strings and dialog template are registered once per process, by the
 * first panel made. Refill is the single way in for data: SetDocument and the button both run it,
 * and it rebuilds columns and rows from scratch. The list exists only after OnInitDialog, so the
 * methods that touch it first test its window and otherwise do nothing.
 */
#include "views/AttributeFormView.h"

#include <algorithm>

#include "camapp/OmbrixDoc.h"
#include "core/DialogItems.h"
#include "core/StringTable.h"
#include "model/UnitFormat.h"

IMPLEMENT_DYNCREATE(CAttributeFormView, CFormView)

namespace {

enum : UINT { IDS_NAME_COLUMN = 33280, IDS_VALUE_COLUMN = 33281 };
constexpr int kWidth = 240;
constexpr int kHeight = 300;
constexpr int kTitleHeight = 30;  // two lines when the panel is narrow
constexpr int kButtonHeight = 24;

void RegisterPanelStrings() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33280 \"Nazwa\"\n"
      "33281 \"Wartość\"\n"));
  (void)registered;
}

}  // namespace

void RegisterAttributeFormTemplate() {
  static const bool registered = [] {
    DlgTemplate t;
    t.id = CAttributeFormView::IDD;
    t.cx = kWidth;
    t.cy = kHeight;
    t.items = {
        {DlgItemKind::Static, CAttributeFormView::IDC_TITLE, "Zmienne zdefiniowane przez użytkownika",
         RECT{2, 4, kWidth - 2, 4 + kTitleHeight}, WS_VISIBLE},
        {DlgItemKind::Button, CAttributeFormView::IDC_REFRESH, "Odśwież",
         RECT{0, kHeight - 4 - kButtonHeight, kWidth, kHeight - 4}, WS_VISIBLE | WS_TABSTOP},
    };
    RegisterDialogTemplate(t);
    return true;
  }();
  (void)registered;
}

CAttributeFormView::CAttributeFormView() : CFormView(IDD) {
  RegisterAttributeFormTemplate();
  RegisterPanelStrings();
  MapCommand(IDC_REFRESH, [this] { Refill(); });
}

CAttributeFormView::~CAttributeFormView() = default;

BOOL CAttributeFormView::OnInitDialog() {
  CFormView::OnInitDialog();
  const RECT area{0, 4 + kTitleHeight + 4, kWidth, kHeight - kButtonHeight - 6};
  m_list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, area, this, IDC_LIST);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_FULLROWSELECT);
  RECT client;
  GetClientRect(&client);
  // Laid out by hand here because OnSize returns early as long as the list has no window.
  OnSize(0, client.Width(), client.Height());
  return FALSE;
}

// Columns go as well as rows, since Refill inserts both again. Deleting column 0 repeatedly works
// because the remaining columns move down.
void CAttributeFormView::ClearList() {
  if (!m_list.IsWindow()) return;
  m_list.DeleteAllItems();
  while (m_list.GetColumnCount() > 0) m_list.DeleteColumn(0);
}

void CAttributeFormView::SetColumnWidths() {
  if (!m_list.IsWindow()) return;
  RECT r;
  m_list.GetClientRect(&r);
  // Five pixels stay free beside the two equal columns: a client width of 245 gives 120 each, and
  // a width under 5 gives 0 instead of a negative one.
  const int half = std::max(0, (r.Width() - 5) / 2);
  for (int column = 0; column < m_list.GetColumnCount(); ++column) m_list.SetColumnWidth(column, half);
}

void CAttributeFormView::SetDocument(COmbrixDoc* pDoc) {
  m_pDoc = pDoc;
  Refill();
}

void CAttributeFormView::Clear(const COmbrixDoc* pDoc) {
  // Another document's request leaves the list alone. m_pDoc is kept, so a later Refill shows that
  // document again.
  if (pDoc == m_pDoc) ClearList();
}

void CAttributeFormView::OnUpdate(LPARAM lHint) {
  if (lHint == HINT_DOC_DELETE_CONTENTS) ClearList();
}

void CAttributeFormView::Refill() {
  if (!m_list.IsWindow()) return;
  ClearList();
  RECT r;
  m_list.GetClientRect(&r);
  const int half = std::max(0, (r.Width() - 5) / 2);
  m_list.InsertColumn(0, LoadResString(IDS_NAME_COLUMN).GetString(), LVCFMT_LEFT, half);
  m_list.InsertColumn(1, LoadResString(IDS_VALUE_COLUMN).GetString(), LVCFMT_LEFT, half);
  if (!m_pDoc) return;
  for (int i = 0; i < m_pDoc->GetVariableCount(); ++i) {
    const tagParameterData* variable = m_pDoc->m_Variables[static_cast<size_t>(i)].get();
    if (!variable) continue;
    const int row = m_list.InsertItem(m_list.GetItemCount(), variable->m_strName.GetString());
    if (row < 0) continue;
    // The data is the row number, not the variable's index: with a null entry at index 1, variable
    // 2 gets row 1.
    m_list.SetItemData(row, static_cast<uintptr_t>(row));
    // The same conversion as a script's lengths: inches to the internal
    // millimetres, except while a plug-in's operation is edited.
    m_list.SetItemText(row, 1, FormatLength(m_pDoc->AutomationLength(variable->m_dValue)).GetString());
  }
}

void CAttributeFormView::OnSize(UINT nType, int cx, int cy) {
  CFormView::OnSize(nType, cx, cy);
  CWnd* title = GetDlgItem(IDC_TITLE);
  CWnd* button = GetDlgItem(IDC_REFRESH);
  if (!title || !button || !m_list.IsWindow()) return;
  RECT t;
  title->GetWindowRect(&t);
  RECT b;
  button->GetWindowRect(&b);
  const int titleTop = 4;
  title->MoveWindow(2, titleTop, std::max(cx - 4, 0), t.Height());
  const int listTop = titleTop + t.Height() + 4;
  // With cy 300, a title of 30 and a button of 24, the list runs from 38 to 270 and the button
  // from 272 to 296. In a panel too low for that, the list shrinks to nothing first, then the
  // button.
  const int listBottom = std::max(listTop, cy - b.Height() - 6);
  m_list.MoveWindow(0, listTop, cx, listBottom - listTop);
  button->MoveWindow(0, listBottom + 2, cx, std::max(cy - 4 - (listBottom + 2), 0));
  SetColumnWidths();
}
