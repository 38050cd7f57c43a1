/*
 * An edit field with its own text and background colours. The colours are kept in the object and
 * go out two ways: ApplyColors puts them into the widget's palette, and CtlColor answers colour
 * requests with a brush. They may be set before there is a window, as Create and SubclassEdit
 * apply them once it exists.
 */
#include "norvatui/ColoredEdit.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>

#include "ChildControl.h"
#include "gui/CommonControls.h"

CColoredEdit::CColoredEdit() : m_clrText(GetSysColor(COLOR_WINDOWTEXT)), m_clrBack(GetSysColor(COLOR_WINDOW)) {}

BOOL CColoredEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (IsWindow() || !pParentWnd || !pParentWnd->IsWindow()) return FALSE;
  if (!AttachChildControl(*this, new QLineEdit(pParentWnd->GetSafeHwnd()), rect, nID, dwStyle)) return FALSE;
  ApplyColors();
  return TRUE;
}

BOOL CColoredEdit::SubclassEdit(UINT nID, CWnd* pParent) {
  if (!SubclassDlgItem(nID, pParent)) return FALSE;
  ApplyColors();
  return TRUE;
}

void CColoredEdit::SetColors(COLORREF clrText, COLORREF clrBack) {
  m_clrText = clrText;
  // The brush of the old colour is freed when the next request makes one.
  if (clrBack != m_clrBack) m_brush.DeleteObject();
  m_clrBack = clrBack;
  ApplyColors();
}

// The brush is made on the first request and reused until SetColors changes the background. It
// remains a member of this object, so the caller must not delete it.
CBrush* CColoredEdit::CtlColor(CDC* pDC, UINT /*nCtlColor*/) {
  if (pDC) {
    pDC->SetTextColor(m_clrText);
    pDC->SetBkColor(m_clrBack);
  }
  if (!m_brush.GetSafeHandle()) m_brush.CreateSolidBrush(m_clrBack);
  return &m_brush;
}

void CColoredEdit::ApplyColors() {
  QWidget* w = GetSafeHwnd();
  if (!w) return;
  QPalette palette = w->palette();
  palette.setColor(QPalette::Text, QColor(GetRValue(m_clrText), GetGValue(m_clrText), GetBValue(m_clrText)));
  palette.setColor(QPalette::Base, QColor(GetRValue(m_clrBack), GetGValue(m_clrBack), GetBValue(m_clrBack)));
  w->setPalette(palette);
  w->update();
}

// Returns false so that the field still handles the event itself. The queued call runs later, when
// the field may have been destroyed; the QPointer is null then.
bool CColoredEdit::OnWidgetEvent(QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // Once the field has taken the focus (and selected its text): no
    // selection, the caret in view at the end.
    QPointer<QLineEdit> edit = qobject_cast<QLineEdit*>(GetSafeHwnd());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [edit] {
          if (!edit) return;
          edit->deselect();
          edit->end(false);
        },
        Qt::QueuedConnection);
  }
  return false;
}
