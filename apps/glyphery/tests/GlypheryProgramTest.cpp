// The built program: found by the name the requesters start it by, and
// run offscreen on a request it leaves alone (every other one waits for
// its dialog).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/Clipboard.h"
#include "core/Process.h"
#include "unicodex/UnicodeExchange.h"

namespace {

namespace fs = std::filesystem;

// Packs the value lowest byte first, whatever the machine's own byte order: 4200 is 0x1068, so the
// bytes are 68 10 00 00.
std::string Word(uint32_t v) {
  return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
}

class GlypheryProgramTest : public ::testing::Test {
 protected:
  GlypheryProgramTest() {
    const char* tmp = std::getenv("TEST_TMPDIR");
    // The process id in the name keeps two test processes running at once out of each other's
    // folder, which the destructor removes whole.
    dir = fs::path(tmp ? tmp : fs::temp_directory_path().c_str()) / ("program-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    CClipboard::SetFolder(nullptr);
    format = CClipboard::RegisterFormat(kUnicodeExchangeFormat);
  }
  ~GlypheryProgramTest() override {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("TESSALY_INSTALL_DIR");
    CClipboard::SetFolder(nullptr);
    fs::remove_all(dir);
  }
  // The ASSERT macros return from Put alone, so after a failed write the calling test is marked
  // failed but runs on.
  void Put(const std::string& bytes) {
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.SetData(format, bytes));
  }
  // Gives an empty string when the clipboard holds nothing in this format, so a request that was
  // taken away can't pass for the one that was put there.
  std::string Get() {
    CClipboard clipboard;
    std::string data;
    EXPECT_TRUE(clipboard.Open());
    if (!clipboard.GetData(format, data)) data.clear();
    return data;
  }
  process::LaunchResult Run() {
    process::LaunchOptions options;
    options.wait = true;
    return process::Launch(GLYPHERY_PROGRAM, {}, options);
  }

  fs::path dir;
  UINT format = 0;
};

TEST_F(GlypheryProgramTest, TheRequestersFindItByItsName) {
  ::setenv("TESSALY_INSTALL_DIR", fs::path(GLYPHERY_PROGRAM).parent_path().c_str(), 1);
  const process::ArgList command = process::ResolveProgram("Glyphery.exe");
  // Stops the test here on an empty list, as front() below needs at least one entry.
  ASSERT_FALSE(command.empty());
  EXPECT_TRUE(fs::equivalent(command.front().GetString(), GLYPHERY_PROGRAM));
}

TEST_F(GlypheryProgramTest, UnknownCommandEndsAtOnceAndKeepsTheRequest) {
  // Twelve bytes: the command word 4200, the word 4, which equals the length of the text, and the
  // four text bytes.
  const std::string request = Word(4200) + Word(4) + "abcd";
  Put(request);
  const process::LaunchResult run = Run();
  // The exit code is looked at only after a run that both started and ended.
  ASSERT_TRUE(run.started && run.exited);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Get(), request);
}

}  // namespace
