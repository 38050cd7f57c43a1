// Checks the process launcher: command lines split by the quoting rule of
// the folder helpers, programs started with arguments that hold blanks,
// quotes and backslashes exactly as given (no shell between), waiting that
// keeps painting alive, failed starts with the system's reason, program
// names mapped through the settings table, the built-in defaults and the
// installation folder, and documents handed to the desktop's opener.
//
// The started program is this test executable itself: started with the
// argument below it writes its working folder and arguments to a file and
// ends with the requested status before any test runs.
#include "core/Process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/Folders.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "core/UiSeams.h"

namespace {

constexpr char kChildFlag[] = "--process-test-child";

std::vector<std::string> OwnArguments() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string item;
  while (std::getline(f, item, '\0')) args.push_back(item);
  return args;
}

// argv: self, flag, output file, delay in ms, exit status, echoed items...
// The output holds the working folder and each echoed item, each followed
// by a NUL.
const bool g_child = [] {
  const std::vector<std::string> args = OwnArguments();
  if (args.size() < 5 || args[1] != kChildFlag) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(args[3].c_str())));
  std::ofstream out(args[2], std::ios::binary);
  char cwd[4096] = {};
  if (::getcwd(cwd, sizeof cwd)) out << cwd;
  out << '\0';
  for (size_t i = 5; i < args.size(); ++i) out << args[i] << '\0';
  out.close();
  std::_Exit(std::atoi(args[4].c_str()));
}();

std::string Self() {
  char path[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

std::vector<std::string> ReadItems(const CString& file) {
  std::ifstream f(file.c_str(), std::ios::binary);
  std::vector<std::string> items;
  std::string item;
  while (std::getline(f, item, '\0')) items.push_back(item);
  return items;
}

bool WaitForFile(const CString& file) {
  for (int i = 0; i < 500; ++i) {
    if (ReadItems(file).size() > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::vector<std::string> Strings(const process::ArgList& list) {
  std::vector<std::string> out;
  for (const CString& s : list) out.push_back(s.str());
  return out;
}

class Process : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.IsValid());
    SetSettingsFolder(m_folder.GetPath().c_str());
    m_out = folders::JoinPath(m_folder.GetPath().str(), "out.bin");
  }
  void TearDown() override {
    SetSettingsFolder(nullptr);
    ::unsetenv("TESSALY_INSTALL_DIR");
  }
  // The child's arguments before the echoed items.
  process::ArgList ChildArgs(int delayMs, int status) const {
    return {kChildFlag, m_out, CString::Formatted("%d", delayMs), CString::Formatted("%d", status)};
  }
  void SetProgram(const char* name, const CString& line) {
    ASSERT_TRUE(CSettingsStore().SetString(process::kProgramTableKey, name, line.str()));
  }

  CTempFolder m_folder{"process"};
  CString m_out;
};

TEST(ProcessSplit, QuotingRule) {
  struct Case {
    const char* line;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  trail  ", {"lead", "trail"}},
      {"\"a b\" c", {"a b", "c"}},
      {"x\"y z\"w", {"xy zw"}},
      {"\"\"", {""}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"say \\\"hi\\\"\"", {"say \"hi\""}},
      // Backslashes are literal unless a quote follows them.
      {"C:\\Tessaly\\x.exe", {"C:\\Tessaly\\x.exe"}},
      {"\"C:\\dir\\\\\"", {"C:\\dir\\"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      // An unclosed quote runs to the end of the line.
      {"\"open end", {"open end"}},
      {"zażółć \"gęślą jaźń\"", {"zażółć", "gęślą jaźń"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Strings(process::SplitCommandLine(c.line)), c.items) << c.line;
  }
}

TEST_F(Process, StartsWithArgumentsAsGivenAndWaits) {
  CHeadlessEventPump pump;
  CScopedEventPump scoped(pump);
  process::ArgList args = ChildArgs(150, 7);
  const std::vector<std::string> echoed = {"two words", "say \"hi\"", "", "back\\slash\\", "$HOME;`ls`|x", "ąę"};
  for (const std::string& e : echoed) args.emplace_back(e);
  process::LaunchOptions options;
  options.wait = true;
  options.workingFolder = m_folder.GetPath();

  const process::LaunchResult r = process::Launch(Self().c_str(), args, options);
  ASSERT_TRUE(r.started) << process::ErrorText(r.error).str();
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 7);
  // The wait kept painting alive without taking input.
  EXPECT_GT(pump.PumpsWithoutInput(), 0);
  EXPECT_EQ(pump.Pumps(), 0);

  std::vector<std::string> expected = {m_folder.GetPath().str()};
  expected.insert(expected.end(), echoed.begin(), echoed.end());
  EXPECT_EQ(ReadItems(m_out), expected);
}

TEST_F(Process, StartsWithoutWaiting) {
  const process::LaunchResult r = process::Launch(Self().c_str(), ChildArgs(0, 0));
  ASSERT_TRUE(r.started);
  EXPECT_GT(r.pid, 0);
  EXPECT_FALSE(r.exited);
  EXPECT_TRUE(WaitForFile(m_out));
}

TEST_F(Process, FailedStartsGiveTheReason) {
  process::LaunchResult r = process::Launch("/nonexistent/program", {});
  EXPECT_FALSE(r.started);
  EXPECT_EQ(r.error, ENOENT);
  EXPECT_FALSE(process::ErrorText(r.error).IsEmpty());

  // A file that is not executable is not a program.
  ASSERT_TRUE(CSettingsStore().SetString("x", "y", "z"));
  r = process::Launch(SettingsFile(SettingsRoot::CurrentUser), {});
  EXPECT_FALSE(r.started);

  // A missing working folder fails the start instead of running elsewhere.
  process::LaunchOptions options;
  options.workingFolder = folders::JoinPath(m_folder.GetPath().str(), "missing");
  r = process::Launch(Self().c_str(), ChildArgs(0, 0), options);
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.error, 0);

  EXPECT_FALSE(process::Launch(process::ArgList{}).started);
  EXPECT_FALSE(process::LaunchProgram("No Such Program.exe", {}).started);
}

TEST_F(Process, ProgramTableAndDefaults) {
  // A table entry is a command line: the program and fixed arguments.
  SetProgram("Notepad", CString::Formatted("\"%s\" --fixed \"a b\"", Self().c_str()));
  EXPECT_EQ(Strings(process::ResolveProgram("notepad")), (std::vector<std::string>{Self(), "--fixed", "a b"}));
  EXPECT_EQ(Strings(process::ResolveProgram("NOTEPAD.EXE")), (std::vector<std::string>{Self(), "--fixed", "a b"}));
  SetProgram("Calc.exe", CString::Formatted("\"%s\"", Self().c_str()));
  EXPECT_EQ(Strings(process::ResolveProgram("calc")), (std::vector<std::string>{Self()}));

  // An entry whose program is gone does not hide the other ways.
  SetProgram("Harnel.exe", "/nonexistent/harnel");
  EXPECT_TRUE(process::ResolveProgram("Harnel.exe").empty());
  CTempFolder install("install");
  ASSERT_TRUE(install.IsValid());
  const CString harnel = folders::JoinPath(install.GetPath().str(), "harnel");
  std::ofstream(harnel.c_str()) << "x";
  ASSERT_EQ(::chmod(harnel.c_str(), 0700), 0);
  ::setenv("TESSALY_INSTALL_DIR", install.GetPath().c_str(), 1);
  EXPECT_EQ(Strings(process::ResolveProgram("Harnel.exe")), (std::vector<std::string>{harnel.str()}));

  // An installed file that is not executable is no program.
  const CString velder = folders::JoinPath(install.GetPath().str(), "Velder");
  std::ofstream(velder.c_str()) << "x";
  EXPECT_TRUE(process::ResolveProgram("Velder.exe").empty());
  EXPECT_TRUE(process::ResolveProgram("").empty());
  EXPECT_TRUE(process::ResolveProgram(nullptr).empty());

  // Names of the older platform's programs are found along PATH without
  // their extension.
  EXPECT_EQ(Strings(process::ResolveProgram("true.exe")), (std::vector<std::string>{process::FindExecutable("true").str()}));

  // Explorer follows the table's opener.
  SetProgram(process::kOpenerName, CString::Formatted("\"%s\"", Self().c_str()));
  EXPECT_EQ(Strings(process::ResolveProgram("Explorer.exe")), (std::vector<std::string>{Self()}));
}

TEST_F(Process, LaunchProgramByNameAndDesktopOpener) {
  CString line;
  for (const CString& a : ChildArgs(0, 0)) line += "\"" + a + "\" ";
  SetProgram("Tool.exe", CString::Formatted("\"%s\" %s", Self().c_str(), line.c_str()));
  process::LaunchOptions options;
  options.wait = true;
  process::LaunchResult r = process::LaunchProgram("tool.exe", {"file with blanks.txt"}, options);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0);
  std::vector<std::string> items = ReadItems(m_out);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1], "file with blanks.txt");

  // The opener gets the target as its one argument, whatever it holds.
  ::unlink(m_out.c_str());
  SetProgram(process::kOpenerName, CString::Formatted("\"%s\" %s", Self().c_str(), line.c_str()));
  r = process::OpenWithDesktop("https://example.com/a b?x=\"1\"&y=2");
  ASSERT_TRUE(r.started);
  ASSERT_TRUE(WaitForFile(m_out));
  items = ReadItems(m_out);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1], "https://example.com/a b?x=\"1\"&y=2");
}

TEST(ProcessFind, SearchesOnlyAbsolutePathFolders) {
  EXPECT_FALSE(process::FindExecutable("true").IsEmpty());
  EXPECT_TRUE(process::FindExecutable("no-such-program-here").IsEmpty());
  EXPECT_TRUE(process::FindExecutable("").IsEmpty());
  // A program in the current folder is not taken for a bare name even when
  // PATH holds an empty entry.
  CTempFolder folder("find");
  ASSERT_TRUE(folder.IsValid());
  const CString tool = folders::JoinPath(folder.GetPath().str(), "localtool");
  std::ofstream(tool.c_str()) << "x";
  ASSERT_EQ(::chmod(tool.c_str(), 0700), 0);
  char cwd[4096] = {};
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ASSERT_EQ(::chdir(folder.GetPath().c_str()), 0);
  ::setenv("PATH", (":" + path).c_str(), 1);
  EXPECT_TRUE(process::FindExecutable("localtool").IsEmpty());
  EXPECT_FALSE(process::FindExecutable("./localtool").IsEmpty());
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(::chdir(cwd), 0);
}

}  // namespace
