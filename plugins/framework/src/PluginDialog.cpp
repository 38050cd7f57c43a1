/*
 * Runs template-built dialogs on Qt widgets and colours their controls the Windows way. While a
 * dialog initialises, its controls are passed one by one to OnCtlColor with a recording device
 * context, and the brush and text colour that come back are turned into a Qt palette. The free
 * functions are shared helpers for dialog pages: they build template items, style buttons and
 * change item texts and lists through CDialogItems. The two list helpers work by reading the list
 * out, resetting it and filling it again, so item indexes held by a caller are stale afterwards.
 */
#include "plugin/PluginDialog.h"

#include <algorithm>
#include <utility>

#include <cstdlib>

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

#include "core/RecordingDC.h"
#include "gui/Wnd.h"
#include "pelmis/PelmisButton.h"

namespace tessaly_plugin {

namespace {

// The colour request a control of that kind makes; -1 for none (push
// buttons draw themselves, spin and progress controls keep their look).
int RequestKind(DlgItemKind kind) {
  switch (kind) {
    case DlgItemKind::Static:
    case DlgItemKind::Group:
      return CTLCOLOR_STATIC;
    case DlgItemKind::Check:
    case DlgItemKind::Radio:
      return CTLCOLOR_BTN;
    case DlgItemKind::Edit:
    case DlgItemKind::MultiEdit:
    case DlgItemKind::ComboEdit:
      return CTLCOLOR_EDIT;
    case DlgItemKind::ComboList:
    case DlgItemKind::ListBox:
      return CTLCOLOR_LISTBOX;
    default:
      return -1;
  }
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

CPluginDialog::CPluginDialog(const DlgTemplate& dlgTemplate, CWnd* pParent)
    : CSkinDialog(dlgTemplate.id, pParent) {
  SetTemplate(dlgTemplate);
}

int CPluginDialog::DoModal() {
  // A program without a widget application (a batch run) shows no dialog.
  if (!EnsureWidgetApplication()) return -1;
  CWnd* given = m_pParentWnd;
  // The owner found here is only borrowed for this run. The given parent, null included, is put
  // back afterwards, so a later DoModal looks for the window active at that time.
  if (!given) {
    QWidget* active = QApplication::activeWindow();
    CWnd* owner = active ? CWnd::FromWidget(active) : nullptr;
    m_pParentWnd = owner ? owner : CWnd::GetSafeOwner(nullptr);
  }
  const int result = CSkinDialog::DoModal();
  m_pParentWnd = given;
  return result;
}

BOOL CPluginDialog::OnInitDialog() {
  const BOOL result = CSkinDialog::OnInitDialog();
  // This has to follow the base call, because controls are looked up by id and one without a
  // widget is skipped.
  ApplyControlColours();
  return result;
}

CBrush* CPluginDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  return PaintControlBackground(pDC, pWnd, nCtlColor);
}

// The colours are asked for once and then stay in the palette. A handler whose answer changes
// later has no effect until this runs again.
void CPluginDialog::ApplyControlColours() {
  DlgTemplate t;
  if (!GetDialogTemplate(t)) return;
  for (const DlgItemTemplate& item : t.items) {
    const int kind = RequestKind(item.kind);
    CWnd* control = kind < 0 ? nullptr : GetDlgItem(static_cast<int>(item.id));
    QWidget* widget = control ? control->GetSafeHwnd() : nullptr;
    if (!widget) continue;
    CRecordingDC dc;
    // A change from this starting colour is the only sign that the handler chose a text colour.
    // Setting the same colour again leaves the palette's text as it was.
    const COLORREF text = dc.GetTextColor();
    CBrush* brush = OnCtlColor(&dc, control, static_cast<UINT>(kind));
    if (!brush) continue;
    QPalette palette = widget->palette();
    // Buttons fill with the button colour, labels with the window colour.
    palette.setColor(widget->backgroundRole(), ToQColor(brush->GetColor()));
    if (dc.GetTextColor() != text) palette.setColor(QPalette::WindowText, ToQColor(dc.GetTextColor()));
    // This must come after the text colour, since setColor without a group writes the disabled
    // group too and would undo the grey.
    SetDisabledTextGrey(palette);
    widget->setPalette(palette);
    // Without the fill, Qt leaves a plain child widget's background to its parent and the new
    // colour would not show.
    widget->setAutoFillBackground(true);
  }
}

void SetDisabledTextGrey(QPalette& palette) {
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
}

// Edit requests fall to the default and get null, which ApplyControlColours takes as leave this
// control alone. The returned brush is shared, so callers must not delete it.
CBrush* PaintControlBackground(CDC* pDC, CWnd* /*pControl*/, UINT nCtlColor) {
  switch (nCtlColor) {
    case CTLCOLOR_MSGBOX:
    case CTLCOLOR_LISTBOX:
    case CTLCOLOR_BTN:
    case CTLCOLOR_DLG:
    case CTLCOLOR_SCROLLBAR:
    case CTLCOLOR_STATIC: {
      // One brush for the module's dialogs, freed with the module.
      static CBrush brush(kControlBackground);
      if (pDC) pDC->SetBkColor(kControlBackground);
      return &brush;
    }
    default:
      return nullptr;
  }
}

DlgItemTemplate DlgItem(DlgItemKind kind, int id, const char* text, int x, int y, int cx, int cy, DWORD style) {
  DlgItemTemplate item;
  item.kind = kind;
  item.id = static_cast<UINT>(id);
  item.text = text;
  // The size becomes right and bottom edges: x 20, y 80, cx 230, cy 20 gives the rectangle 20, 80,
  // 250, 100.
  item.rect = RECT{x, y, x + cx, y + cy};
  item.style = style;
  return item;
}

void StyleDialogButton(CPelmisButton& button, const CString& text) {
  button.SetTextColor(0);
  // The text carries two lines, the button's face first and its tooltip second. Without a line
  // break the tooltip is empty.
  button.SetWindowText(GetStringLine(text, 0));
  button.SetToolTipText(GetStringLine(text, 1), "");
  button.SetShade(CPelmisButton::SHS_METAL, 8, 50, 5, 0x800000);
  button.SetFont("Arial", 0, 18, 600, 0, 0);
}

CString GetStringLine(const CString& text, int line) {
  int start = 0;
  for (int i = 0; i < line; ++i) {
    const int next = text.Find('\n', start);
    if (next < 0) return CString();
    start = next + 1;
  }
  const int end = text.Find('\n', start);
  return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

void SpinEditValue(CDialogItems& items, int editId, int delta, int minVal, int maxVal) {
  if (!items.HasItem(editId)) return;
  int value = std::atoi(items.GetItemText(editId).GetString());
  // Only the sign of delta counts, and it runs backwards: 5 with delta -1 becomes 6, with delta 1
  // it becomes 4. Text that is no number starts from 0, and a step out of range leaves the text
  // unchanged.
  value += delta < 0 ? 1 : -1;
  if (value < minVal || value > maxVal) {
    items.Beep(MB_ICONASTERISK);
    return;
  }
  items.SetItemText(editId, CString::Formatted("%d", value));
}

void EnableDlgItem(CDialogItems& items, int id, BOOL enable) {
  // An absent control is passed over, so shared code can name controls that a given page does not
  // have.
  if (items.HasItem(id)) items.EnableItem(id, enable != FALSE);
}

void AddSortedItemStrings(CDialogItems& items, int id, const std::vector<CString>& more) {
  std::vector<CString> all;
  for (int i = 0; i < items.GetItemStringCount(id); ++i) all.push_back(items.GetItemString(id, i));
  all.insert(all.end(), more.begin(), more.end());
  // Case is ignored, and names that differ only in case keep their order, the old entries before
  // the new. Duplicates stay. Only strings were read out, so the list's selection is not restored.
  std::stable_sort(all.begin(), all.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  items.ResetItemStrings(id);
  for (const CString& s : all) items.AddItemString(id, s);
}

// The selection flags travel with the strings: with item 3 selected, deleting item 1 selects it
// again at 2. An index that matches nothing rebuilds the list unchanged.
void DeleteItemString(CDialogItems& items, int id, int index) {
  std::vector<std::pair<CString, bool>> kept;
  for (int i = 0; i < items.GetItemStringCount(id); ++i)
    if (i != index) kept.emplace_back(items.GetItemString(id, i), items.IsItemStringSelected(id, i));
  items.ResetItemStrings(id);
  for (size_t i = 0; i < kept.size(); ++i) {
    items.AddItemString(id, kept[i].first);
    if (kept[i].second) items.SelectItemString(id, static_cast<int>(i), true);
  }
}

}  // namespace tessaly_plugin
