/*
 * Editors laid over one cell of a list, as a text field or a choice of entries. Open makes the
 * widget and its editor object, and Place puts it over the cell with the focus. Enter, a lost
 * focus or a picked entry accepts the text and Escape drops it, all through End, which notifies
 * the list and then destroys the editor later. Editors must be made with new, as they delete
 * themselves.
 */
#include "norvatui/InPlaceEdit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Tells the list that the editing of its cell ended; nothing when the list
// is gone.
void SendEndLabelEdit(CListCtrl* pList, int nItem, int nSubItem, const CString* pText) {
  // Without a text LVIF_TEXT is not set, which tells the list that the edit was cancelled.
  if (!pList || !pList->IsWindow()) return;
  NMLVDISPINFO info;
  info.item.iItem = nItem;
  info.item.iSubItem = nSubItem;
  if (pText) {
    info.item.mask = LVIF_TEXT;
    info.item.text = *pText;
  }
  pList->SendNotify(info.hdr, LVN_ENDLABELEDIT);
}

// Destroys the window after the event being handled, whose handlers may
// still be on the stack.
void DestroyLater(CWnd* pWnd) {
  QWidget* widget = pWnd->GetSafeHwnd();
  // Hiding a focused widget makes it lose the focus; End has set m_bEnded by then, so that event
  // does not end the edit twice.
  if (widget) widget->hide();
  QPointer<QWidget> guard = widget;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [pWnd, guard] {
        QWidget* w = guard.data();
        // DestroyWindow leads to PostNcDestroy, which deletes the object; without a window it is
        // deleted directly.
        if (pWnd->IsWindow()) pWnd->DestroyWindow();
        else delete pWnd;
        delete w;
      },
      Qt::QueuedConnection);
}

}  // namespace

void CInPlaceCell::Place(QWidget* widget, const RECT& rect) {
  widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  // Comes before setFocus, so that the editor sees the widget's events from the start.
  SubclassWidget(widget);
  widget->show();
  widget->setFocus(Qt::MouseFocusReason);
}

// Returning true keeps Enter and Escape from the widget; a lost focus is still passed on to it.
bool CInPlaceCell::OnWidgetEvent(QEvent* event) {
  if (m_bEnded) return false;
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
      End(key != Qt::Key_Escape);
      return true;
    }
  } else if (event->type() == QEvent::FocusOut && EndsOnFocusOut(event)) {
    End(true);
  }
  return false;
}

void CInPlaceCell::End(bool bAccept) {
  if (m_bEnded) return;
  // Set before the notification, whose handlers may move the focus and so lead back here. The list
  // thus hears of each edit once.
  m_bEnded = true;
  const CString text = GetEditedText();
  SendEndLabelEdit(m_pList, m_nItem, m_nSubItem, bAccept ? &text : nullptr);
  DestroyLater(this);
}

void CInPlaceCell::PostNcDestroy() { delete this; }

CInPlaceEdit* CInPlaceEdit::Open(CListCtrl* pList, int nItem, int nSubItem, const RECT& rect, DWORD /*dwStyle*/,
                                 const CString& strValidChars, const CString& strText) {
  if (!pList || !pList->IsWindow()) return nullptr;
  auto* edit = new QLineEdit(QString::fromUtf8(strText.GetString()), pList->GetSafeHwnd());
  auto* editor = new CInPlaceEdit(pList, nItem, nSubItem, strValidChars);
  editor->Place(edit, rect);
  edit->selectAll();
  return editor;
}

// An empty set allows every character; with "0123456789" an "a" is not found and is refused.
bool CInPlaceEdit::AcceptsChar(const CString& ch) const {
  if (m_strValidChars.IsEmpty()) return true;
  return ch.GetLength() > 0 && m_strValidChars.Find(ch.GetString()) >= 0;
}

bool CInPlaceEdit::OnWidgetEvent(QEvent* event) {
  if (!IsEnded() && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Control characters (backspace, tab, Enter) are keys, not typing.
    if (!text.isEmpty() && text[0].isPrint() && !AcceptsChar(CString(text.toStdString()))) return true;
  }
  return CInPlaceCell::OnWidgetEvent(event);
}

CString CInPlaceEdit::GetEditedText() const {
  auto* edit = qobject_cast<QLineEdit*>(GetSafeHwnd());
  return edit ? CString(edit->text().toStdString()) : CString();
}

CInPlaceCombo* CInPlaceCombo::Open(CListCtrl* pList, int nItem, int nSubItem, const RECT& rect,
                                   const std::vector<CString>& choices, const CString& strText) {
  if (!pList || !pList->IsWindow()) return nullptr;
  auto* combo = new QComboBox(pList->GetSafeHwnd());
  for (const CString& choice : choices) combo->addItem(QString::fromUtf8(choice.GetString()));
  // A text that is not among the choices gives -1, and the box opens with no entry selected.
  combo->setCurrentIndex(combo->findText(QString::fromUtf8(strText.GetString())));
  auto* editor = new CInPlaceCombo(pList, nItem, nSubItem);
  // activated fires only when the user picks an entry, so setting the index above does not end the
  // edit.
  QObject::connect(combo, QOverload<int>::of(&QComboBox::activated), combo, [editor] { editor->End(true); });
  editor->Place(combo, rect);
  return editor;
}

CString CInPlaceCombo::GetEditedText() const {
  auto* combo = qobject_cast<QComboBox*>(GetSafeHwnd());
  return combo ? CString(combo->currentText().toStdString()) : CString();
}

// Asked for FocusOut events only, which is what makes the cast valid.
bool CInPlaceCombo::EndsOnFocusOut(QEvent* event) const {
  // Opening the list takes the focus to the popup: that is no end.
  return static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
}
