/*
 * A status bar whose panes are added, removed and given controls by command id, and a text label
 * that can be used as a window of its own. The bar's methods turn the id into an index with
 * CommandToIndex, where a negative result means there is no such pane. The label is a plain window
 * filled by a QLabel child.
 */
#include "norvatui/ExtStatusBar.h"

#include <QLabel>

#include "gui/Font.h"

// An index equal to the count appends. An id already present is refused, because the other methods
// find a pane by its id alone.
BOOL CExtStatusControlBar::AddPane(UINT nID, int nIndex) {
  if (!IsWindow() || nIndex < 0 || nIndex > GetCount() || CommandToIndex(nID) >= 0) return FALSE;
  InsertPaneAt(nIndex, nID);
  return TRUE;
}

BOOL CExtStatusControlBar::RemovePane(UINT nID) {
  const int index = CommandToIndex(nID);
  if (index < 0) return FALSE;
  RemovePaneAt(index);
  return TRUE;
}

BOOL CExtStatusControlBar::AddPaneControl(CWnd* pWnd, UINT nID, BOOL /*bAutoDestroy*/) {
  const int index = CommandToIndex(nID);
  if (index < 0 || !pWnd || !pWnd->IsWindow()) return FALSE;
  SetPaneControl(index, pWnd);
  return TRUE;
}

CWnd* CExtStatusControlBar::GetPaneControl(UINT nID) const { return CStatusBar::GetPaneControl(CommandToIndex(nID)); }

void CExtStatusControlBar::SetPaneWidth(int nIndex, int cxWidth) {
  if (nIndex < 0 || nIndex >= GetCount()) return;
  UINT id = 0;
  UINT style = 0;
  int width = 0;
  // SetPaneInfo takes id, style and width together, so the first two are read back and passed on
  // unchanged.
  GetPaneInfo(nIndex, id, style, width);
  SetPaneInfo(nIndex, id, style, cxWidth);
}

// Only WS_VISIBLE is passed on to the window; SS_CENTER and SS_RIGHT choose the alignment, with
// left as the default.
BOOL CExtLabel::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (IsWindow() || !pParentWnd || !pParentWnd->IsWindow()) return FALSE;
  if (!CreateEx(0, "", WS_CHILD | (dwStyle & WS_VISIBLE), rect.left, rect.top, rect.Width(), rect.Height(),
                pParentWnd, nID))
    return FALSE;
  m_pLabel = new QLabel(QString::fromUtf8(lpszText ? lpszText : ""), GetSafeHwnd());
  Qt::Alignment align = Qt::AlignVCenter;
  if (dwStyle & SS_CENTER) align |= Qt::AlignHCenter;
  else if (dwStyle & SS_RIGHT) align |= Qt::AlignRight;
  else align |= Qt::AlignLeft;
  m_pLabel->setAlignment(align);
  m_pLabel->setGeometry(0, 0, rect.Width(), rect.Height());
  m_pLabel->show();
  return TRUE;
}

void CExtLabel::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A size message can come before Create has made the label.
  if (m_pLabel && IsWindow()) m_pLabel->setGeometry(0, 0, cx, cy);
}

void CExtLabel::SetText(LPCSTR lpszText) {
  if (IsWindow() && m_pLabel) m_pLabel->setText(QString::fromUtf8(lpszText ? lpszText : ""));
}

CString CExtLabel::GetText() const {
  return IsWindow() && m_pLabel ? CString(m_pLabel->text().toUtf8().constData()) : CString();
}

void CExtLabel::SetDefaultGuiFont() {
  if (IsWindow() && m_pLabel) m_pLabel->setFont(QFontFromLogFont(DefaultGuiLogFont()));
}
