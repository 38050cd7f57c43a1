/*
 * Shows a message box request as a modal QMessageBox and returns the answer as an ID code. The
 * type bits of the style give an ordered button list, which then serves to add the buttons, choose
 * the default and translate the click back. Closing the box without one of those buttons goes
 * through AnswerOnClose.
 */
#include "gui/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButton StandardButtonOf(int answer) {
  switch (answer) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

QMessageBox::Icon IconOf(UINT style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The answer when the box is closed without a button: Cancel where the box
// has one, else the only button of an OK box, else No.
int AnswerOnClose(const std::vector<int>& buttons) {
  for (int b : buttons) {
    if (b == IDCANCEL) return IDCANCEL;
  }
  return buttons.size() == 1 ? buttons.front() : IDNO;
}

}  // namespace

// The order matters, because the default button is chosen by its position in this list. An unknown
// type gets a single OK.
std::vector<int> MessageBoxButtons(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

int CQtMessageService::ShowMessageBox(const MessageBoxRequest& request) {
  const std::vector<int> buttons = MessageBoxButtons(request.style);
  // The box belongs to a top-level window: the one around m_parent or, without a parent, the
  // active one.
  QWidget* parent = m_parent ? m_parent->window() : QApplication::activeWindow();
  const QString caption = request.caption.IsEmpty() ? QApplication::applicationDisplayName()
                                                    : QString::fromUtf8(request.caption.GetString());
  QMessageBox box(IconOf(request.style), caption, QString::fromUtf8(request.text.GetString()), QMessageBox::NoButton,
                  parent);
  for (int answer : buttons) box.addButton(StandardButtonOf(answer));
  // The default bits count in steps of 0x100, so MB_DEFBUTTON2 gives index 1, which is No in a
  // Yes/No box. An index past the end falls back to the first button: MB_DEFBUTTON3 with Yes/No
  // gives Yes.
  const int defIndex = static_cast<int>((request.style & MB_DEFMASK) >> 8);
  const int defAnswer = defIndex < static_cast<int>(buttons.size()) ? buttons[defIndex] : buttons.front();
  box.setDefaultButton(StandardButtonOf(defAnswer));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (int answer : buttons) {
    if (clicked && clicked == box.button(StandardButtonOf(answer))) return answer;
  }
  return AnswerOnClose(buttons);
}
