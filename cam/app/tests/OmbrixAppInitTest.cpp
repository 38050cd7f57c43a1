// The windowed start recorded through the shell: what each kind of command
// line makes of the window, the documents, the registrations and the
// commands posted; what the end saves.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/OmbrixShell.h"
#include "core/ClassRegistry.h"
#include "machine/LatheRecords.h"
#include "machine/TailstockDrawing.h"

namespace {

constexpr const char* kServer = "ConnectAutomationServer {800A62E5-88A6-11D4-82CD-A041C5D6540A}";

class InitInstanceTest : public apptest::AppFixture {
 protected:
  InitInstanceTest() : previousShell(SetOmbrixShell(&shell)) { app.m_strProgramPath = "/opt/tessaly/Ombrix"; }
  ~InitInstanceTest() override {
    for (const auto& docTemplate : app.GetDocTemplates()) docTemplate->CloseAllDocuments();
    SetOmbrixShell(previousShell);
  }

  BOOL Start(std::vector<std::string> args) {
    args.insert(args.begin(), "Ombrix");
    return app.InitInstance(args);
  }
  // The start-up's own calls of the shell, in order.
  std::vector<std::string> Calls() const {
    static const char* const kStartCalls[] = {"ConnectAutomationServer", "CreateMainFrame", "RegisterDesktopFileTypes",
                                              "DestroyMainWindow", "ShowMainWindow", "RequestStartDialog",
                                              "PostToMainWindow", "PrintDocument"};
    std::vector<std::string> out;
    for (const CString& call : shell.m_calls)
      for (const char* name : kStartCalls)
        if (call.Find(name) == 0) out.emplace_back(call.GetString());
    return out;
  }
  bool SplashShown() const {
    for (const CString& call : shell.m_calls)
      if (call.Find("SetUpSplash 1") == 0) return true;
    return false;
  }

  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
};

}  // namespace

TEST_F(InitInstanceTest, PlainStartMakesANewProgramAndAsksForTheStartDialog) {
  ASSERT_TRUE(Start({}));
  EXPECT_EQ(Calls(), (std::vector<std::string>{kServer, "CreateMainFrame visible", "RegisterDesktopFileTypes",
                                               "ShowMainWindow 1", "RequestStartDialog"}));
  EXPECT_TRUE(SplashShown());
  EXPECT_TRUE(app.m_bShowStartDialog);
  EXPECT_EQ(app.CountDocuments(), 1);
  ASSERT_NE(app.GetProgramTemplate(), nullptr);
  // The program and its creatable classes are known to other programs.
  CString server;
  EXPECT_TRUE(store.GetString("Software\\Classes\\CLSID\\{800A62E5-88A6-11D4-82CD-A041C5D6540A}\\LocalServer32", "",
                              server));
  EXPECT_STREQ(server.GetString(), "/opt/tessaly/Ombrix");
  EXPECT_TRUE(store.KeyExists("Software\\Classes\\Ombrix.SpanData\\CLSID"));
  EXPECT_NE(COleObjectFactory::Find("Ombrix.SpanData"), nullptr);
  // Tailstock drawings named by a program are read from the Drawings folder.
  ITailstockDrawingLoader* loader = SetTailstockDrawingLoader(nullptr);
  EXPECT_NE(dynamic_cast<CTailstockDrawingFiles*>(loader), nullptr);
  SetTailstockDrawingLoader(loader);
}

TEST_F(InitInstanceTest, NamedProgramOpensWithoutSplashOrStartDialog) {
  const CString missing = folder.Child("missing");
  ASSERT_FALSE(Start({missing.GetString()}));
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33564});
  EXPECT_EQ(Calls().back(), "DestroyMainWindow");
  EXPECT_EQ(app.CountDocuments(), 0);
  EXPECT_FALSE(SplashShown());
  EXPECT_FALSE(app.m_bShowStartDialog);
}

TEST_F(InitInstanceTest, AutomationRunsHiddenAndSavesNoSettings) {
  for (const char* flag : {"/automation", "-Embedding"}) {
    shell.m_calls.clear();
    COmbrixApp served;
    served.SetRegistryKey("Corvane Tessaly");
    ASSERT_TRUE(served.InitInstance({"Ombrix", flag})) << flag;
    EXPECT_EQ(Calls(), (std::vector<std::string>{std::string(kServer) + " automated", "CreateMainFrame hidden"})) << flag;
    EXPECT_TRUE(served.m_bRunAutomated);
    EXPECT_FALSE(served.m_bInteractive);
    EXPECT_FALSE(served.m_bShowStartDialog);
    EXPECT_EQ(served.CountDocuments(), 0);
    served.ExitInstance();
    EXPECT_TRUE(AllValues().empty()) << flag;
  }
  // A windowed program saves its settings at the end.
  ASSERT_TRUE(Start({}));
  app.ExitInstance();
  EXPECT_FALSE(AllValues().empty());
}

TEST_F(InitInstanceTest, RegisterWritesTheRegistrationsAndEnds) {
  EXPECT_FALSE(Start({"/register"}));
  EXPECT_EQ(Calls(), (std::vector<std::string>{kServer, "CreateMainFrame visible", "RegisterDesktopFileTypes",
                                               "DestroyMainWindow"}));
  EXPECT_TRUE(store.KeyExists("Software\\Classes\\Ombrix.Program\\CLSID"));
  EXPECT_TRUE(store.KeyExists("Software\\Classes\\Ombrix.SpanData\\CLSID"));
  EXPECT_EQ(app.CountDocuments(), 0);
}

TEST_F(InitInstanceTest, StartModesPostTheirCommands) {
  const CString geo = folder.Child("drawing.geo");
  std::ofstream(geo.GetString()) << "x";
  struct Case {
    std::string arg;
    std::vector<std::string> calls;
  };
  const std::string window[] = {kServer, "CreateMainFrame visible", "RegisterDesktopFileTypes"};
  // The XML export goes to the window as the mode is applied; the machine
  // set-up once the new program of a link or an import is shown.
  const Case cases[] = {
      {"/ExportPath=" + std::string(folder.Child("out.xml").GetString()),
       {window[0], window[1], window[2], "PostToMainWindow 0x111 32900", "ShowMainWindow 1", "RequestStartDialog"}},
      {"/link=" + std::string(geo.GetString()),
       {window[0], window[1], window[2], "ShowMainWindow 1", "RequestStartDialog", "PostToMainWindow 0x111 32875"}},
      {"/vorn3d=" + std::string(geo.GetString()),
       {window[0], window[1], window[2], "ShowMainWindow 1", "RequestStartDialog", "PostToMainWindow 0x111 32875"}},
  };
  for (const Case& c : cases) {
    shell.m_calls.clear();
    COmbrixApp started;
    started.SetRegistryKey("Corvane Tessaly");
    started.m_strProgramPath = "/opt/tessaly/Ombrix";
    ASSERT_TRUE(started.InitInstance({"Ombrix", c.arg})) << c.arg;
    EXPECT_EQ(Calls(), c.calls) << c.arg;
    EXPECT_FALSE(started.m_bShowStartDialog) << c.arg;
    EXPECT_EQ(started.CountDocuments(), 1) << c.arg;
    for (const auto& docTemplate : started.GetDocTemplates()) docTemplate->CloseAllDocuments();
  }
}

TEST_F(InitInstanceTest, BatchOffsetAndAFailedMainFrameEndTheStart) {
  const CString xml = folder.Child("broken.xml");
  std::ofstream(xml.GetString()) << "not xml";
  EXPECT_FALSE(Start({"/OffsetPath=" + std::string(xml.GetString())}));
  EXPECT_TRUE(app.m_bBatchRun);
  EXPECT_TRUE(shell.m_calls.empty());

  COmbrixApp other;
  shell.m_mainFrameCreated = FALSE;
  EXPECT_FALSE(other.InitInstance({"Ombrix"}));
  EXPECT_EQ(other.CountDocuments(), 0);
}
