// Checks NC blocks across rules and files: a block left without EOB, the
// block limit's new-section request, output to a file in the suite's code
// page, a long output and a failed write, the interpreter's flags after a
// rule, and rule messages shown through the program's message helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PPInterpTestSupport.h"
#include "core/MessageService.h"
#include "post/PPVariables.h"

namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PPBlock, BlockLeftWithoutEobIsLostWhenTheNextRuleStarts) {
  CPPTestRun run;
  run.AddRule("OPEN", "\"G0\"");
  run.AddRule("CLOSE", "\"X1\"\nEOB");
  EXPECT_EQ(run.Run("OPEN"), 0);
  EXPECT_EQ(run.interp.GetBlock().GetText(), "G0");
  EXPECT_EQ(run.Run("CLOSE"), 0);
  EXPECT_EQ(run.Output(), "X1\n");
  EXPECT_EQ(run.Run("NOSUCHRULE"), -1);
  EXPECT_TRUE(run.interp.GetBlock().GetText().IsEmpty());
}

TEST(PPBlock, BlockLimitRequestsANewSection) {
  CPPTestRun run;
  run.AddRule("R", "(A) EOB\n(B) EOB\n(C) EOB");
  SetPostVariable(PPV_MAXBLOCKS, 3);
  EXPECT_EQ(run.Run("R"), 0);
  EXPECT_TRUE(run.interp.IsNewSectionRequested());
  EXPECT_EQ(GetPostVariable(PPV_BLOCKCNT), 3.0);
  run.interp.ClearNewSectionRequest();
  SetPostVariable(PPV_BLOCKCNT, 0);
  run.AddRule("S", "(D) EOB");
  run.Run("S");
  EXPECT_FALSE(run.interp.IsNewSectionRequested());
}

TEST(PPBlock, FileOutputIsWrittenInTheCodePageAndAppendedOrCreated) {
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "ppblock_out.nc";
  CPPTestRun run;
  // The letters after eight ASCII bytes, and alone.
  run.AddRule("R", "\"N10 X1.5 Łódź\" EOB\n\"Łódź\" EOB");
  ASSERT_TRUE(run.interp.GetOutput().OpenFile(path.string().c_str(), true));
  run.Run("R");
  run.interp.GetOutput().Close();
  ASSERT_TRUE(run.interp.GetOutput().OpenFile(path.string().c_str(), false));
  run.Run("R");
  run.interp.GetOutput().Close();
  // Windows-1250: Ł 0xA3, ó 0xF3, d, ź 0x9F.
  const std::string written = "N10 X1.5 \xA3\xF3" "d\x9F\n\xA3\xF3" "d\x9F\n";
  EXPECT_EQ(ReadBytes(path), written + written);
  EXPECT_FALSE(run.interp.GetOutput().HasWriteFailed());
  EXPECT_FALSE(run.interp.GetOutput().OpenFile((path / "no" / "such").string().c_str(), true));
  EXPECT_FALSE(run.interp.GetOutput().IsOpen());
  std::filesystem::remove(path);
}

// The output gathers what it writes and writes it out in large pieces: the
// ends of its room fall at every place of some block, and texts of about
// that room and larger go out in their turn.
TEST(PPBlock, LongOutputKeepsEveryByteInOrder) {
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "ppblock_long.nc";
  CPPOutput out;
  ASSERT_TRUE(out.OpenFile(path.string().c_str(), true));
  std::string expected;
  for (int round = 0; round < 4; ++round) {
    for (int n = 0; n < 700; ++n) {
      const std::string line(static_cast<size_t>(n), static_cast<char>('A' + (n + round) % 26));
      if (n % 97 == 5) {
        // Letters outside ASCII, and a text without its line feed.
        ASSERT_TRUE(out.WriteLine(CString(line + "\xC5\x81\xC3\xB3" "d\xC5\xBA")));
        expected += line + "\xA3\xF3" "d\x9F\n";
        ASSERT_TRUE(out.Write(CString(line)));
        expected += line;
      } else {
        ASSERT_TRUE(out.WriteLine(CString(line)));
        expected += line + "\n";
      }
    }
    const size_t room = size_t{1} << 18;
    const std::string large(room - 1 + static_cast<size_t>(round), static_cast<char>('a' + round));
    ASSERT_TRUE(out.WriteLine(CString(large)));
    expected += large + "\n";
  }
  out.Close();
  EXPECT_FALSE(out.HasWriteFailed());
  const std::string written = ReadBytes(path);
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
  std::filesystem::remove(path);
}

TEST(PPBlock, FullDiskIsRememberedAsAFailedWrite) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  CPPTestRun run;
  run.AddRule("R", "\"G0\" EOB");
  ASSERT_TRUE(run.interp.GetOutput().OpenFile("/dev/full", false));
  run.Run("R");
  run.interp.GetOutput().Close();
  EXPECT_TRUE(run.interp.GetOutput().HasWriteFailed());
}

TEST(PPBlock, FlagsAndValueOfTheLastStatementStayAfterTheRule) {
  CPPTestRun run;
  run.AddRule("VALUE", "2 * 21");
  run.AddRule("QUIT", "EXIT");
  run.AddRule("FAIL", "SET $NOPE = 1");
  run.Run("VALUE");
  EXPECT_EQ(run.interp.GetLastExpressionValue(), 42.0);
  EXPECT_FALSE(run.interp.IsExit());
  run.Run("QUIT");
  EXPECT_TRUE(run.interp.IsExit());
  run.Run("FAIL");
  EXPECT_TRUE(run.interp.IsStopRule());
  EXPECT_FALSE(run.interp.IsExit());
}

// The program's own host shows rule messages through the message helpers.
TEST(PPBlock, ModelHostShowsMessagesFromTheStringTable) {
  CHeadlessMessageService service;
  CScopedMessageService scoped(service);
  CPPRdata definition;
  definition.m_Rules.push_back(std::make_unique<CPPRrule>("R", "SET $NOPE = 1"));
  SetCurrentPostDefinition(&definition);
  struct Host : CPPModelHost {
    bool OpenNamedOutput(const CString&, bool) override { return false; }
    bool ResumeOutput() override { return false; }
    bool OpenToolFile() override { return false; }
    CString GetOutputFileName() override { return CString(); }
    CString GetToolFileName() override { return CString(); }
    CString GetRunText(PPRunText) override { return CString(); }
    CString GetPPString(int) override { return CString(); }
  } host;
  CPPInterpreter interp(host);
  interp.PrepareSymbols();
  EXPECT_FALSE(interp.ExecuteMacro("R").Failed());
  SetCurrentPostDefinition(nullptr);
  ASSERT_EQ(service.Calls().size(), 1u);
  EXPECT_EQ(service.Calls()[0].id, PPMSG_UNDEFINED_VARIABLE);
  EXPECT_EQ(service.Calls()[0].text,
            "Post processor error 3 :\nVariable \"$NOPE\" is not a defined PostProcessor variable name.\nIn Rule : R");
}

}  // namespace
