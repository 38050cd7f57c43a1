// Support of Glyphery's tests: a clipboard folder of the test's own, the
// exchange's bytes, a message service that records, and a modal dialog
// driven once it is up.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/Clipboard.h"
#include "core/MessageService.h"
#include "gui/Wnd.h"
#include "unicodex/UnicodeExchange.h"

namespace glypherytest {

namespace fs = std::filesystem;

inline std::string Word(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}
template <class Record>
std::string Rec(const Record& r) {
  return Word(sizeof r) + std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
inline std::string Name(std::u16string_view name) {
  std::string bytes = Word(static_cast<uint32_t>(2 * name.size() + 2));
  for (char16_t c : name) bytes += std::string{static_cast<char>(c), static_cast<char>(c >> 8)};
  return bytes + std::string(2, '\0');
}

// A clipboard of the test's own, with a recording message service.
class ClipboardTest : public ::testing::Test {
 protected:
  ClipboardTest() {
    const char* tmp = std::getenv("TEST_TMPDIR");
    dir = fs::path(tmp ? tmp : fs::temp_directory_path().c_str()) /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    CClipboard::SetFolder(dir.c_str());
    messages.SetEcho(nullptr);
    format = CClipboard::RegisterFormat(kUnicodeExchangeFormat);
  }
  ~ClipboardTest() override {
    CClipboard::SetFolder(nullptr);
    fs::remove_all(dir);
  }

  void Put(const std::string& bytes) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.SetData(format, bytes));
  }
  // The exchange's data; empty when there is none.
  std::string Get() {
    CClipboard clipboard;
    std::string data;
    EXPECT_TRUE(clipboard.Open());
    if (!clipboard.GetData(format, data)) data.clear();
    return data;
  }
  void UserText() {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.SetText("user's own"));
  }
  bool UserTextKept() {
    CClipboard clipboard;
    CString text;
    return clipboard.Open() && clipboard.GetText(text) && text == "user's own";
  }

  fs::path dir;
  UINT format = 0;
  CHeadlessMessageService messages;
  CScopedMessageService scope{messages};
};

// Runs once the next modal loop is up.
inline void WhenShown(std::function<void()> action) { QTimer::singleShot(0, [action] { action(); }); }

// Presses Escape on the modal window that comes up next.
inline void PressEscape() {
  QWidget* modal = QApplication::activeModalWidget();
  ASSERT_NE(modal, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(modal, &press);
}
inline void EscapeWhenShown() { WhenShown([] { PressEscape(); }); }

template <class Dialog>
Dialog* ActiveDialog() {
  return dynamic_cast<Dialog*>(CWnd::FromWidget(QApplication::activeModalWidget()));
}

inline void Click(CWnd& wnd, int id) {
  CWnd* item = wnd.GetDlgItem(id);
  ASSERT_NE(item, nullptr) << id;
  qobject_cast<QAbstractButton*>(item->GetSafeHwnd())->click();
}

// Pictures go to the build tree's screenshots folder.
inline void Grab(CWnd& wnd, const char* name) {
  const QImage image = wnd.GetSafeHwnd()->grab().toImage();
  EXPECT_FALSE(image.isNull());
  QDir().mkpath(TESSALY_SCREENSHOTS);
  image.save(QString(TESSALY_SCREENSHOTS) + "/" + name);
}

}  // namespace glypherytest
