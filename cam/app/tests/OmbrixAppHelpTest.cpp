// Help files, the about box, the program's file dialog and its open
// commands, the cursor cache and the active window, through a shell that
// records what it is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/OmbrixShell.h"
#include "norvat/Folder.h"

namespace {

class PlainDoc : public CDocument {
 public:
  BOOL OnOpenDocument(const char*) override { return TRUE; }
};

class HelpTest : public apptest::AppFixture {
 protected:
  HelpTest() : previousShell(SetOmbrixShell(&shell)) {
    app.m_strProgramPath = folder.Child("bin/Ombrix");
    std::filesystem::create_directories(folder.Child("bin/Programs").GetString());
  }
  ~HelpTest() override {
    for (const auto& docTemplate : app.GetDocTemplates()) docTemplate->CloseAllDocuments();
    SetOmbrixShell(previousShell);
  }
  void AddTemplate() {
    app.AddDocTemplate(new CDocTemplate(130, "\nOmbrix\nTessaly CNC Program\nTessaly CNC Files (*.cnc)\n.cnc\n",
                                        [] { return std::make_unique<PlainDoc>(); }));
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> out;
    for (const CString& call : shell.m_calls)
      if (call.Find("OpenWithDesktop ") == 0) out.emplace_back(call.Mid(16).GetString());
    return out;
  }

  apptest::FileDialogShell shell;
  COmbrixShell* previousShell;
};

}  // namespace

TEST_F(HelpTest, HelpTopicsFindsTheFileOrOffersToLocateIt) {
  // Beside the program in "Programs": found there and stored.
  const CString moved = folder.Child("bin/Programs/Ombrix.chm");
  std::ofstream(moved.GetString()) << "help";
  app.OnHelpTopics();
  EXPECT_EQ(Opened(), std::vector<std::string>{moved.GetString()});
  EXPECT_STREQ(Stored("CAM", "Folders", "Help File").GetString(), moved.GetString());
  EXPECT_TRUE(messageService.Ids().empty());

  // Missing everywhere: No opens the missing path all the same (the desktop
  // says why it cannot); Yes and a chosen file make it the help file.
  std::filesystem::remove(moved.GetString());
  shell.m_calls.clear();
  messageService.QueueAnswer(IDNO);
  app.OnHelpTopics();
  EXPECT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(Opened(), std::vector<std::string>{moved.GetString()});
  EXPECT_TRUE(shell.requests.empty());

  shell.m_calls.clear();
  const CString chosen = folder.Child("Ombrix.chm");
  std::ofstream(chosen.GetString()) << "help";
  shell.answer = chosen;
  messageService.QueueAnswer(IDYES);
  app.OnHelpTopics();
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_STREQ(shell.requests[0].filter.GetString(), "Skompilowane pliki pomocy HTML (*.CHM)|*.CHM||");
  EXPECT_STREQ(shell.requests[0].defaultExtension.GetString(), "*.chm");
  EXPECT_EQ(Opened(), std::vector<std::string>{chosen.GetString()});
  EXPECT_STREQ(Stored("CAM", "Folders", "Help File").GetString(), chosen.GetString());
}

TEST_F(HelpTest, ProgramHelpFilesReportAMissingFile) {
  EXPECT_FALSE(app.ShowExternalCommandHelp());
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33564});
  EXPECT_NE(messageService.Calls()[0].text.Find("bin/ExternalCmd/Quickaid.chm"), -1);
  EXPECT_TRUE(Opened().empty());

  const CString script = folder.Child("bin/VBScript.chm");
  std::ofstream(script.GetString()) << "help";
  EXPECT_TRUE(app.ShowVBScriptHelp());
  EXPECT_EQ(Opened(), std::vector<std::string>{script.GetString()});
}

TEST_F(HelpTest, AboutBoxShowsTheVersion) {
  app.OnAppAbout();
  ASSERT_FALSE(shell.m_calls.empty());
  EXPECT_STREQ(shell.m_calls.back().GetString(), "ShowAboutBox Milling && Turning 0x000B0000 V11,0,1000,0");
}

TEST_F(HelpTest, FileDialogFilterAndTheOpenCommands) {
  AddTemplate();
  CString name = "part.cnc";
  EXPECT_FALSE(app.PromptFileName(name, 0, 0, FALSE, nullptr));
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_STREQ(shell.requests[0].filter.GetString(), "Tessaly CNC Files (*.cnc)|*.cnc|All Files (*.*)|*.*||");
  EXPECT_STREQ(shell.requests[0].defaultExtension.GetString(), "cnc");
  EXPECT_FALSE(shell.requests[0].open);
  EXPECT_STREQ(name.GetString(), "part.cnc");  // cancelled: unchanged

  // Open: the chosen program opens; with "Drawings Options" 2 its folder
  // becomes the programs folder.
  const CString jobs = folder.Child("jobs");
  std::filesystem::create_directories(jobs.GetString());
  const CString program = folder.Child("jobs/part.cnc");
  std::ofstream(program.GetString()) << "x";
  app.SetDrawingsOptions(2);
  shell.answer = program;
  app.OnFileOpen();
  EXPECT_STREQ(shell.requests.back().filter.GetString(), "Tessaly CNC Files (*.cnc)|*.cnc||");
  EXPECT_STREQ(CFolder::GetNameEx(shell.requests.back().file.GetString()).GetString(), "*.cnc");
  EXPECT_EQ(app.CountDocuments(), 1);
  EXPECT_STREQ(app.GetProgramsFolder().GetString(), jobs.GetString());

  // The examples never change it.
  const CString other = folder.Child("part2.cnc");
  std::ofstream(other.GetString()) << "x";
  shell.answer = other;
  app.OnOpenExamples();
  EXPECT_NE(shell.requests.back().file.Find("CorvaneWorks/Drawings/Examples/CAM/*.cnc"), -1);
  EXPECT_EQ(app.CountDocuments(), 2);
  EXPECT_STREQ(app.GetProgramsFolder().GetString(), jobs.GetString());
}

TEST_F(HelpTest, CursorsAreLoadedOnceAndActiveWindowNeedsAMainWindow) {
  const void* first = app.GetCursor(176);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(app.GetCursor(176), first);
  EXPECT_NE(app.GetCursor(182), first);
  EXPECT_EQ(app.GetCursor(183), nullptr);
  EXPECT_EQ(app.GetCursor(175), nullptr);
  int loads = 0;
  for (const CString& call : shell.m_calls) loads += call.Find("LoadCursorResource") == 0;
  EXPECT_EQ(loads, 2);

  PlainDoc doc;
  int frame = 0;
  shell.m_activeFrame = &frame;
  shell.m_activeDocument = &doc;
  EXPECT_EQ(app.GetActiveFrame(), &frame);
  EXPECT_EQ(app.GetActiveDocument(), &doc);
  shell.m_hasMainWindow = false;
  EXPECT_EQ(app.GetActiveFrame(), nullptr);
  EXPECT_EQ(app.GetActiveDocument(), nullptr);
}
