#include "camapp/CommandLineInfoEx.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/MessageService.h"
#include "core/TempFile.h"
#include "norvat/Folder.h"

namespace {

// A folder with the files the options name: a program, a DXF drawing and
// its program, a contour file, a Vorn3D file, a template and a script in a
// scripts folder of its own.
class CommandLineFixture : public ::testing::Test {
 protected:
  CommandLineFixture() : folder("cmdline"), messages(messageService) {
    for (const char* name : {"part.cnc", "drawing.dxf", "other.dxf", "other.cnc", "contours.xml", "model.v3d",
                             "tpl.cnc", "local.vbs"})
      std::ofstream(folder.Child(name).GetString()) << "x";
    CFolder::Create(folder.Child("scripts").GetString());
    std::ofstream((folder.Child("scripts") + "/macro.vbs").GetString()) << "x";
  }

  // "{d}" in an argument stands for the folder.
  CCommandLineInfoEx Parse(std::vector<std::string> args) {
    CCommandLineInfoEx info((folder.Child("scripts")).GetString());
    std::vector<std::string> line{"Ombrix"};
    for (std::string& arg : args) {
      for (size_t at; (at = arg.find("{d}")) != std::string::npos;) arg.replace(at, 3, folder.GetPath().GetString());
      line.push_back(arg);
    }
    ParseCommandLine(info, line);
    return info;
  }
  CString In(const char* name) const { return folder.Child(name); }

  CTempFolder folder;
  CHeadlessMessageService messageService;
  CScopedMessageService messages;
};

}  // namespace

TEST_F(CommandLineFixture, OptionsSelectModeShellCommandAndStartDialog) {
  using Info = CCommandLineInfoEx;
  struct Case {
    std::vector<std::string> args;
    int mode;
    CCommandLineInfo::ShellCommand shell;
    BOOL startDialog;
    BOOL splash;
    const char* fileName;  // relative to the folder; "" none
  };
  const Case cases[] = {
      {{}, Info::kModeNone, Info::FileNew, TRUE, TRUE, ""},
      {{"{d}/part"}, Info::kModeNone, Info::FileOpen, FALSE, FALSE, "part.cnc"},
      {{"/link=/tmp/a.geo"}, Info::kModeLink, Info::FileNew, FALSE, FALSE, ""},
      {{"/link="}, Info::kModeNone, Info::FileNew, TRUE, TRUE, ""},
      // No drawing.cnc: a new program; with other.cnc present it is opened.
      {{"/dxf={d}/drawing", "/layer=CONT", "/units=inch"}, Info::kModeDxf, Info::FileNew, FALSE, FALSE, "drawing.cnc"},
      {{"-dxf={d}/other"}, Info::kModeDxf, Info::FileOpen, FALSE, FALSE, "other.cnc"},
      {{"/dxf={d}/missing"}, Info::kModeNone, Info::FileNew, TRUE, TRUE, ""},
      {{"/vorn3d={d}/model.v3d"}, Info::kModeVorn3D, Info::FileNew, FALSE, FALSE, ""},
      {{"/vorn3d={d}/none.v3d"}, Info::kModeNone, Info::FileNew, TRUE, TRUE, ""},
      {{"/OffsetPath={d}/contours.xml", "/ExportPath=/tmp/out.xml"}, Info::kModeExportXml, Info::FileNew, FALSE, FALSE,
       ""},
      {{"/ExportPath=/tmp/out.xml", "/OffsetPath={d}/contours.xml"}, Info::kModeOffset, Info::FileNew, FALSE, FALSE,
       ""},
      {{"/OffsetPath={d}/missing.xml"}, Info::kModeNone, Info::FileNew, TRUE, TRUE, ""},
      {{"/vbs={d}/local"}, Info::kModeScript, Info::FileNew, FALSE, FALSE, ""},
      {{"/vbs=macro"}, Info::kModeScript, Info::FileNew, FALSE, FALSE, ""},
      {{"/vbs=nowhere"}, Info::kModeNone, Info::FileNew, TRUE, TRUE, ""},
      {{"/level=3", "/unknown"}, Info::kModeNone, Info::FileNew, TRUE, TRUE, ""},
      {{"/dde"}, Info::kModeNone, Info::FileDDE, FALSE, FALSE, ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    const CCommandLineInfoEx info = Parse(c.args);
    EXPECT_EQ(info.m_nMode, c.mode) << line;
    EXPECT_EQ(info.m_nShellCommand, c.shell) << line;
    EXPECT_EQ(info.m_bShowStartDialog, c.startDialog) << line;
    EXPECT_EQ(info.m_bShowSplash, c.splash) << line;
    EXPECT_STREQ(info.m_strFileName.GetString(), *c.fileName ? In(c.fileName).GetString() : "") << line;
  }
}

TEST_F(CommandLineFixture, OptionValues) {
  const CCommandLineInfoEx dxf = Parse({"/dxf={d}/drawing", "/LAYER=CONT", "/units=inch", "/machine=Turn"});
  EXPECT_STREQ(dxf.m_strDxf.GetString(), In("drawing.dxf").GetString());
  EXPECT_STREQ(dxf.m_strLayer.GetString(), "CONT");
  EXPECT_EQ(dxf.m_nUnits, 1);
  EXPECT_EQ(dxf.m_nMachine, 2);

  const CCommandLineInfoEx offset =
      Parse({"/Offset= -2.5mm ", "/OffsetOptions= 12x", "/OffsetPath= {d}/contours.xml ", "/machine=milling"});
  EXPECT_DOUBLE_EQ(offset.m_dOffset, -2.5);
  EXPECT_EQ(offset.m_nOffsetOptions, 12);
  EXPECT_STREQ(offset.m_strOffsetPath.GetString(), In("contours.xml").GetString());
  EXPECT_EQ(offset.m_nMachine, 0);

  const CCommandLineInfoEx empty = Parse({"/Offset=", "/OffsetOptions=abc", "/units=x"});
  EXPECT_DOUBLE_EQ(empty.m_dOffset, 0.0);
  EXPECT_EQ(empty.m_nOffsetOptions, 0);
  EXPECT_EQ(empty.m_nUnits, -1);

  const CCommandLineInfoEx script = Parse({"/vbs=macro"});
  EXPECT_STREQ(script.m_strScript.GetString(), (In("scripts") + "/macro.vbs").GetString());

  const CCommandLineInfoEx server = Parse({"/Embedding", "-regserver"});
  EXPECT_TRUE(server.m_bRunEmbedded);
  EXPECT_TRUE(server.m_bRegister);
  EXPECT_FALSE(server.m_bShowSplash);
}

TEST_F(CommandLineFixture, TemplateShowsThreeBoxesAndKeepsOnlyAnExistingFile) {
  const CCommandLineInfoEx found = Parse({"/template={d}/tpl.txt"});
  EXPECT_TRUE(found.m_bTemplate);
  EXPECT_STREQ(found.m_strTemplate.GetString(), In("tpl.cnc").GetString());
  ASSERT_EQ(messageService.Calls().size(), 3u);
  EXPECT_STREQ(messageService.Calls()[0].text.GetString(), In("tpl.txt").GetString());
  EXPECT_STREQ(messageService.Calls()[1].text.GetString(), In("tpl.cnc").GetString());
  EXPECT_STREQ(messageService.Calls()[2].text.GetString(), In("tpl.cnc").GetString());

  messageService.Clear();
  const CCommandLineInfoEx missing = Parse({"/template={d}/gone"});
  EXPECT_FALSE(missing.m_bTemplate);
  EXPECT_TRUE(missing.m_strTemplate.IsEmpty());
  ASSERT_EQ(messageService.Calls().size(), 3u);
  EXPECT_TRUE(messageService.Calls()[2].text.IsEmpty());

  // A mode with an existing program to open drops the template.
  const CCommandLineInfoEx opened = Parse({"/template={d}/tpl", "/dxf={d}/other"});
  EXPECT_FALSE(opened.m_bTemplate);
  EXPECT_TRUE(opened.m_strTemplate.IsEmpty());
}
