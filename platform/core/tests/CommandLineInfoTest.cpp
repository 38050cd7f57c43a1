/*
 * Checks the two steps of reading a command line: telling a flag from a plain parameter, with its
 * leading character taken off, and folding a whole argument list into one CCommandLineInfo. The
 * cases call the classifier directly and reach the same fields through the parser.
 */
#include "core/CommandLineInfo.h"

#include <gtest/gtest.h>

TEST(CommandLineInfo, SlashStartsAFlagUnlessItsNameIsAPath) {
  struct Case {
    const char* param;
    bool flag;
    const char* text;
  };
  // An absolute path starts with a slash too, so the slash alone cannot decide. In
  // /link=/tmp/a.geo the part before the equals sign holds no further slash, which makes it a
  // flag.
  const Case cases[] = {
      {"/home/u/part.cnc", false, "/home/u/part.cnc"},
      {"/link=/tmp/a.geo", true, "link=/tmp/a.geo"},
      {"/Embedding", true, "Embedding"},
      {"-dxf=/tmp/d", true, "dxf=/tmp/d"},
      {"part", false, "part"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    CString text;
    EXPECT_EQ(IsCommandLineFlag(c.param, text), c.flag) << c.param;
    EXPECT_STREQ(text.GetString(), c.text) << c.param;
  }
}

TEST(CommandLineInfo, FrameworkSwitchesAndFileName) {
  CCommandLineInfo none;
  ParseCommandLine(none, {"prog"});
  EXPECT_EQ(none.m_nShellCommand, CCommandLineInfo::FileNew);
  EXPECT_TRUE(none.m_bShowSplash);

  CCommandLineInfo open;
  // The first plain parameter becomes the file name, and a second one does not replace it.
  ParseCommandLine(open, {"prog", "/home/u/part.cnc", "second"});
  EXPECT_EQ(open.m_nShellCommand, CCommandLineInfo::FileOpen);
  EXPECT_STREQ(open.m_strFileName.GetString(), "/home/u/part.cnc");

  CCommandLineInfo printTo;
  ParseCommandLine(printTo, {"prog", "/pt", "a.cnc", "Laser", "drv", "lp0"});
  EXPECT_EQ(printTo.m_nShellCommand, CCommandLineInfo::FilePrintTo);
  EXPECT_STREQ(printTo.m_strFileName.GetString(), "a.cnc");
  EXPECT_STREQ(printTo.m_strPrinterName.GetString(), "Laser");
  EXPECT_STREQ(printTo.m_strPortName.GetString(), "lp0");

  CCommandLineInfo server;
  // An unknown flag leaves the shell command at its default.
  ParseCommandLine(server, {"prog", "-automation", "/unknown=1"});
  EXPECT_TRUE(server.m_bRunAutomated);
  EXPECT_FALSE(server.m_bShowSplash);
  EXPECT_EQ(server.m_nShellCommand, CCommandLineInfo::FileNew);
}
