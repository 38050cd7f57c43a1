// Support of the CAM dialogs' tests: the widget application (made before
// any test runs) and running a modal dialog with an action once it is up.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>

#include <functional>

#include "gui/Dialog.h"

// Runs once the next modal loop (or the current event processing) is up.
inline void WhenShown(std::function<void()> action) { QTimer::singleShot(0, [action] { action(); }); }

inline void ClickItem(CWnd& wnd, int id) {
  CWnd* item = wnd.GetDlgItem(id);
  ASSERT_NE(item, nullptr) << id;
  qobject_cast<QAbstractButton*>(item->GetSafeHwnd())->click();
}
