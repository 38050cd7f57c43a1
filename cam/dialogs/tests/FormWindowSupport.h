// Working a form window by control id, as a user would, and pictures of
// it for a look: the tests of the form dialogs share these.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include "core/CString.h"

namespace formwindow {

// The control of that id in the window or any of its pages.
inline QWidget* Control(QWidget* root, int id) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (w->property("tessaly.id").toInt() == id && w->isVisible()) return w;
  }
  return nullptr;
}

inline void Type(QWidget* root, int id, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(Control(root, id));
  ASSERT_NE(edit, nullptr) << id;
  edit->setFocus();
  edit->setText(QString::fromUtf8(text));
  edit->setModified(true);
}

inline void Click(QWidget* root, int id) {
  auto* button = qobject_cast<QAbstractButton*>(Control(root, id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

// The spin's arrow of that direction clicked.
inline void Arrow(QWidget* root, int spinId, Qt::ArrowType arrowType) {
  QWidget* spin = Control(root, spinId);
  ASSERT_NE(spin, nullptr) << spinId;
  for (QToolButton* arrow : spin->findChildren<QToolButton*>())
    if (arrow->arrowType() == arrowType) arrow->click();
}

inline CString Text(QWidget* root, int id) {
  auto* edit = qobject_cast<QLineEdit*>(Control(root, id));
  return edit ? CString(edit->text().toUtf8().constData()) : CString();
}

// Pictures go to the build tree's screenshots folder.
inline void Grab(QWidget* window, const char* name) {
  const QImage image = window->grab().toImage();
  EXPECT_FALSE(image.isNull());
  QDir().mkpath(TESSALY_SCREENSHOTS);
  image.save(QString(TESSALY_SCREENSHOTS) + "/" + name);
}

}  // namespace formwindow
