// Support of the tests of the INF-button dialogs: a private world in a
// temporary folder (application data with its "Autorun" folder, the
// program folder, the settings store), recorded message boxes, and
// programs started by button commands that report what they were given.
//
// A started program is this test executable itself: while the variable
// FENNIC_TEST_CHILD_OUT names a file, a copy of the executable writes its
// working folder and arguments there (each followed by a NUL) and ends
// before any test runs (ButtonCommandTest.cpp holds that start-up code).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/Folders.h"
#include "core/MessageService.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/StartDialog.h"
#include "gui/Wnd.h"

namespace fennic_test {

constexpr char kChildOutVariable[] = "FENNIC_TEST_CHILD_OUT";

inline std::string SelfPath() {
  char path[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

inline std::vector<std::string> ReadItems(const CString& file) {
  std::ifstream f(file.c_str(), std::ios::binary);
  std::vector<std::string> items;
  std::string item;
  while (std::getline(f, item, '\0')) items.push_back(item);
  return items;
}

// The dialogs with their protected members open to the tests.
class CTestStartDlg : public CStartDialog {
 public:
  using CStartDialog::DoButtonTask;
  using CStartDialog::InitTitle;
  using CStartDialog::ShellEx;
};

class CTestAboutDlg : public CAboutDialog {
 public:
  using CAboutDialog::DoButtonTask;
};

// A main window that counts the exit commands it receives.
class CExitRecorder : public CWnd {
 public:
  CExitRecorder() {
    MapCommand(ID_APP_EXIT, [this] { ++m_exits; });
  }
  int m_exits = 0;
};

class DialogsWorld : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(EnsureWidgetApplication());
    ASSERT_TRUE(m_root.IsValid());
    m_appData = Join(m_root.GetPath(), "data");
    m_autorun = Join(m_appData, "Autorun");
    m_install = Join(m_root.GetPath(), "program");
    ASSERT_TRUE(folders::CreateFolderPath(m_autorun));
    ASSERT_TRUE(folders::CreateFolderPath(m_install));
    m_out = Join(m_root.GetPath(), "child.out");
    ::setenv("TESSALY_DATA_DIR", m_appData.c_str(), 1);
    ::setenv("TESSALY_INSTALL_DIR", m_install.c_str(), 1);
    ::setenv(kChildOutVariable, m_out.c_str(), 1);
    ASSERT_TRUE(folders::CreateFolderPath(Join(m_root.GetPath(), "settings")));
    SetSettingsFolder(Join(m_root.GetPath(), "settings"));
    m_scoped = std::make_unique<CScopedMessageService>(m_messages);
  }
  void TearDown() override {
    m_scoped.reset();
    SetSettingsFolder(nullptr);
    ::unsetenv("TESSALY_DATA_DIR");
    ::unsetenv("TESSALY_INSTALL_DIR");
    ::unsetenv(kChildOutVariable);
  }

  static CString Join(const CString& folder, const char* name) { return folders::JoinPath(folder.str(), name); }
  static void Write(const CString& path, const char* text) { std::ofstream(path.c_str(), std::ios::binary) << text; }
  CString Autorun(const char* name) const { return Join(m_autorun, name); }
  CString Program(const char* name) const { return Join(m_install, name); }

  // An entry of the settings table of programs.
  static void SetProgram(const char* name, const CString& line) {
    ASSERT_TRUE(CSettingsStore().SetString(process::kProgramTableKey, name, line.str()));
  }
  // A program file that is this test executable.
  static void LinkSelf(const CString& path) {
    ASSERT_TRUE(folders::CreateFolderPath(CString(path.str().substr(0, path.str().rfind('/')))));
    ASSERT_EQ(::symlink(SelfPath().c_str(), path.c_str()), 0);
  }
  // The started program's working folder and arguments.
  std::vector<std::string> ChildReport() const {
    for (int i = 0; i < 500; ++i) {
      const std::vector<std::string> items = ReadItems(m_out);
      if (!items.empty()) return items;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
  }
  void ForgetChild() const { ::unlink(m_out.c_str()); }

  std::vector<std::pair<std::string, UINT>> Messages() const {
    std::vector<std::pair<std::string, UINT>> out;
    for (const MessageBoxRequest& r : m_messages.Calls()) out.emplace_back(r.text.str(), r.style);
    return out;
  }

  CTempFolder m_root{"fennic"};
  CString m_appData, m_autorun, m_install, m_out;
  CHeadlessMessageService m_messages;
  std::unique_ptr<CScopedMessageService> m_scoped;
};

}  // namespace fennic_test
