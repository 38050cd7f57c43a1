// Support of the gear dialogs' tests: the widget application, running a
// modal dialog with an action once it is up, working its controls by id
// as a user would, and pictures of it for a look.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "core/MessageService.h"
#include "gui/Dialog.h"

namespace gearui {

// Runs once the next modal loop is up.
inline void WhenShown(std::function<void()> action) { QTimer::singleShot(0, [action] { action(); }); }

inline QWidget* Widget(CDialog& dlg, int id) {
  CWnd* item = dlg.GetDlgItem(id);
  return item ? item->GetSafeHwnd() : nullptr;
}

inline void Click(CDialog& dlg, int id) {
  auto* button = qobject_cast<QAbstractButton*>(Widget(dlg, id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

// Focus into the field, its text typed over.
inline void Type(CDialog& dlg, int id, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(Widget(dlg, id));
  ASSERT_NE(edit, nullptr) << id;
  dlg.GetSafeHwnd()->window()->activateWindow();
  QApplication::processEvents();
  edit->setFocus(Qt::TabFocusReason);
  edit->setText(QString::fromUtf8(text));
  edit->setModified(true);
}

// The focus moves on to the control, as a click or the Tab key would.
inline void FocusTo(CDialog& dlg, int id) {
  QWidget* w = Widget(dlg, id);
  ASSERT_NE(w, nullptr) << id;
  w->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), w) << "active: " << w->window()->isActiveWindow();
}

// Pictures go to the build tree's screenshots folder.
inline void Grab(QWidget* window, const char* name) {
  const QImage image = window->grab().toImage();
  EXPECT_FALSE(image.isNull());
  QDir().mkpath(TESSALY_SCREENSHOTS);
  EXPECT_TRUE(image.save(QString(TESSALY_SCREENSHOTS) + "/" + name));
}

// Records the message boxes of one test.
class MessageRecorder {
 public:
  MessageRecorder() { m_service.SetEcho(nullptr); }
  std::vector<UINT> Ids() const { return m_service.Ids(); }
  CString LastText() const { return m_service.Calls().empty() ? CString() : m_service.Calls().back().text; }
  void Clear() { m_service.Clear(); }

 private:
  CHeadlessMessageService m_service;
  CScopedMessageService m_scope{m_service};
};

}  // namespace gearui
