// The output commands against a stand-in post-processor program that notes
// its arguments: the argument vectors of post-processing and simulation,
// the NC file's extension and folder, what is kept of the CL data, a CL data
// file that cannot be written, the recorded rule error, the plug-in
// program, the post-processor editor's place argument; the NC program
// commands' missing files and the replay flags.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "AppTestSupport.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "forms/JobForms.h"
#include "forms/PostForms.h"
#include "forms/ScriptedFormHost.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "ncops/NcMotion.h"
#include "ncops/NcToolOps.h"
#include "postrun/PPErrorPlace.h"
#include "testing/ScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OmbrixDocPostTest : public apptest::AppFixture {
 protected:
  OmbrixDocPostTest()
      : root(folder.GetPath().GetString()),
        installVar("TESSALY_INSTALL_DIR", (root / "bin").c_str()),
        dataVar("TESSALY_DATA_DIR", (root / "data").c_str()),
        previousShell(SetOmbrixShell(&shell)),
        previousPatterns(SetPostPatternSource([] { return CString("M_*.ppr|T_*.ppr|W_*.ppr|12||"); })) {
    RegisterPostForms();
    RegisterJobForms();
    for (const char* sub : {"bin", "data/PostProcessors", "data/Simulator/PostProcessors", "work"})
      fs::create_directories(root / sub);
    for (const char* name : {"m_standard.ppx", "t_standard.ppx"}) std::ofstream(root / "data/PostProcessors" / name);
    MakeProgram("Harnel.exe", "");
    program = root / "work" / "part.cnc";
    std::ofstream(program) << "program";
    doc.SetPathName(program.c_str(), FALSE);
    doc.SetTitle("part.cnc");
    doc.SetMachineType(1);
    doc.m_strPostProcessor = "m_standard";
    doc.AddSetupOperation(new CNC_DefineTool(TOOL_EndMill, 1, 10.0, 0.0, 40.0, 3.0, 0.0, "end mill 10", TRUE, 0));
    doc.m_ProgramList.AddTail(new CNC_SelectTool(1, 1, 1, 3000.0, 600.0, 200.0, 1, 0, 0));
    doc.m_ProgramList.AddTail(new CNC_Goto(C3dPoint(10, 20, 5), 0));
    g_AbortFlag = false;
  }
  ~OmbrixDocPostTest() override {
    g_AbortFlag = false;
    g_Running = g_UserCancel = g_StepOperations = g_StepMoves = g_Paused = g_DrawMoves = 0;
    SetPostPatternSource(previousPatterns);
    SetOmbrixShell(previousShell);
  }

  // A program in the programs folder that writes each argument in brackets,
  // one a line, into <name>.args and then runs tail.
  void MakeProgram(const char* name, const char* tail) {
    const fs::path path = root / "bin" / name;
    std::ofstream out(path);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << (root / name).string()
        << ".args'\n" << tail << "\n";
    out.close();
    ::chmod(path.c_str(), 0755);
  }
  std::string Arguments(const char* name) const { return ReadText(root / (std::string(name) + ".args")); }
  std::string Work(const char* name) const { return (root / "work" / name).string(); }
  std::string PostFolder() const { return (root / "data" / "PostProcessors").string(); }

  // The post-process dialog answered with the post-processor chosen from
  // its list, then OK.
  void AnswerPostDialog(int debug = 0) {
    host.QueueScript([debug](CScriptedUser& user) {
      CFormState& s = user.State();
      for (int i = 0; i < s.GetItemStringCount(1035); ++i)
        if (s.GetItemString(1035, i).CompareNoCase("m_standard.ppx") == 0) user.Choose(1035, i);
      if (debug) user.Click(1028);
      user.PressEnter();
    });
  }

  fs::path root;
  CScopedEnvironmentVariable installVar;
  CScopedEnvironmentVariable dataVar;
  apptest::FileDialogShell shell;
  COmbrixShell* previousShell;
  PostPatternSource previousPatterns;
  CScriptedFormHost host;
  CScopedNcEditHost scopedHost{host};
  fs::path program;
  COmbrixDoc doc;
};

TEST_F(OmbrixDocPostTest, PostProcessArgumentsExtensionAndOutputFolder) {
  const struct {
    const char* extension;  // the post-processor's NC extension setting; null: none
    bool outputFolder;      // "Output Files" names an existing folder
    int debug;
    const char* ncName;
  } cases[] = {
      {nullptr, false, 0, "part.pun"},
      {"nc", true, 0, "part.nc"},
      {"tap", false, 1, "part.tap"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ncName);
    app.WriteProfileString("PostProcessor", "m_standard.ppx", c.extension);
    fs::create_directories(root / "out");
    app.SetOutputFolder(c.outputFolder ? (root / "out").c_str() : (root / "nowhere").c_str());
    app.SetPostProcessorResults(5);
    doc.m_strNcFile.Empty();
    AnswerPostDialog(c.debug);
    doc.PostProcess(nullptr);
    const std::string nc = ((c.outputFolder ? root / "out" : root / "work") / c.ncName).string();
    std::string expected = "[/CLD=" + Work("part.cldata") + "]\n[/PUN=" + nc + "]\n[/PPR=" + PostFolder() +
                           "/m_standard.ppx]\n[/machine=mill]\n";
    if (c.debug) expected += "[/DEBUG]\n";
    EXPECT_EQ(Arguments("Harnel.exe"), expected);
    EXPECT_EQ(doc.m_strNcFile, nc.c_str());
    EXPECT_EQ(doc.m_strPostProcessor, "m_standard.ppx");
    EXPECT_EQ(app.GetPostProcessorResults(), 0);
    EXPECT_TRUE(fs::exists(Work("part.cldata")));  // "Keep Cldata" 2 by default
    EXPECT_TRUE(messageService.Calls().empty());
  }
  // The last extension goes to the communications program's list.
  EXPECT_EQ(Stored("LNVR", "CNC File", "Extension"), "pun|nc|tap");
}

TEST_F(OmbrixDocPostTest, KeepCldataZeroRemovesTheClDataFile) {
  app.SetKeepCldata(0);
  AnswerPostDialog();
  doc.PostProcess(nullptr);
  EXPECT_NE(Arguments("Harnel.exe"), "");
  EXPECT_FALSE(fs::exists(Work("part.cldata")));
  EXPECT_EQ(app.GetKeepCldata(), 0);
}

// The NC file would be made from older CL data or none: the command stops
// after the report and the post-processor is not started.
TEST_F(OmbrixDocPostTest, UnwritableClDataStopsTheCommand) {
  fs::create_directories(Work("part.cldata") + "/in-the-way");
  AnswerPostDialog();
  doc.PostProcess(nullptr);
  EXPECT_FALSE(fs::exists(root / "Harnel.exe.args"));
  EXPECT_FALSE(messageService.Calls().empty());
  EXPECT_TRUE(doc.m_strNcFile.IsEmpty());
}

TEST_F(OmbrixDocPostTest, RecordedErrorIsReportedAndThePluginIsNotRun) {
  app.SetPostProcessorPlugin("m_standard.ppx", "conv.com", "txt", true);
  // Without a recorded error the plug-in program is looked for as conv.exe.
  AnswerPostDialog();
  doc.PostProcess(nullptr);
  ASSERT_EQ(messageService.Ids(), std::vector<UINT>{33730});
  EXPECT_NE(messageService.Calls()[0].text.Find("\"conv.exe\""), -1) << messageService.Calls()[0].text;
  messageService.Clear();

  CAppProfile ppr("PPR");
  ppr.SetRegistryKey("Corvane Tessaly");
  WritePPErrorPlace(ppr, PPErrorPlace{1, 2, ":GOTO"});
  AnswerPostDialog();
  doc.PostProcess(nullptr);
  ASSERT_EQ(messageService.Ids(), std::vector<UINT>{34461});
  EXPECT_NE(messageService.Calls()[0].text.Find("m_standard.ppx"), -1);
}

TEST_F(OmbrixDocPostTest, PostProcessorEditorGetsTheErrorPlace) {
  std::ofstream(root / "data/PostProcessors/m_standard.ppr") << "rule GOTO\n.\n";
  doc.EditPostProcessor();
  EXPECT_EQ(Arguments("Harnel.exe"), "[/L:-1,void]\n[" + PostFolder() + "/m_standard.ppr]\n");

  // A copy beside the program is offered first; No takes the shared one.
  std::ofstream(Work("m_standard.ppr")) << "rule GOTO\n.\n";
  CAppProfile ppr("PPR");
  ppr.SetRegistryKey("Corvane Tessaly");
  WritePPErrorPlace(ppr, PPErrorPlace{1, 2, ":GOTO"});
  for (int answer : {IDNO, IDYES}) {
    messageService.Clear();
    messageService.QueueAnswer(answer);
    doc.EditPostProcessor();
    ASSERT_EQ(messageService.Calls().size(), 1u);
    EXPECT_NE(messageService.Calls()[0].text.Find(Work("m_standard.ppr").c_str()), -1);
    EXPECT_EQ(Arguments("Harnel.exe"),
              "[/L:2,:GOTO]\n[" + (answer == IDYES ? Work("m_standard.ppr") : PostFolder() + "/m_standard.ppr") + "]\n");
  }

  // No definition anywhere: 33642, then the file dialog; Cancel ends it.
  doc.m_strPostProcessor = "m_other";
  messageService.Clear();
  fs::remove(root / "Harnel.exe.args");
  doc.EditPostProcessor();
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33642});
  ASSERT_EQ(shell.requests.size(), 1u);
  EXPECT_EQ(shell.requests[0].defaultExtension, "*.ppr");
  EXPECT_FALSE(fs::exists(root / "Harnel.exe.args"));

  // Without the editor program: 33749.
  fs::remove(root / "bin/Harnel.exe");
  doc.m_strPostProcessor = "m_standard";
  messageService.Clear();
  messageService.QueueAnswer(IDYES);
  doc.EditPostProcessor();
  EXPECT_EQ(messageService.Ids().back(), 33749u);
}

TEST_F(OmbrixDocPostTest, SimulateNeedsASimulatorPostProcessorOfTheMachineType) {
  // Wire: SW_* only, named "Wire EDM".
  std::ofstream(root / "data/Simulator/PostProcessors/SM_mill.ppx");
  doc.SetMachineType(3);
  doc.Simulate(nullptr);
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_NE(messageService.Calls()[0].text.Find("at least one Wire EDM post-processor"), -1);
  EXPECT_EQ(host.RunCount(), 0);

  // Milling with its SM_* file: the simulation data are posted with /Sim
  // (the definition from the dialog's folder), the CL data file goes, and
  // the missing simulator is reported.
  doc.SetMachineType(1);
  messageService.Clear();
  host.QueueScript([](CScriptedUser& user) {
    user.Type(1053, "part.SIMDATA");
    user.PressEnter();
  });
  app.SetSimulatorLastPostProcessor("SM_mill.ppx");
  doc.Simulate(nullptr);
  EXPECT_EQ(Arguments("Harnel.exe"), "[/CLD=" + Work("part.cldata") + "]\n[/PUN=" + Work("part.SIMDATA") + "]\n[/PPR=" +
                                         PostFolder() + "/SM_mill.ppx" +
                                         "]\n[/machine=mill]\n[/Sim]\n");
  EXPECT_FALSE(fs::exists(Work("part.cldata")));
  EXPECT_EQ(doc.m_strNcFile, Work("part.SIMDATA").c_str());
  ASSERT_EQ(messageService.Ids(), std::vector<UINT>{33730});
  EXPECT_NE(messageService.Calls()[0].text.Find("Kestrova.exe"), -1);
}

TEST_F(OmbrixDocPostTest, ClDataExportBesideTheProgram) {
  doc.ExportClData(nullptr);
  EXPECT_TRUE(fs::exists(Work("part.cldata.xml")));
  EXPECT_NE(ReadText(Work("part.cldata.xml")).find("Cl Data Export"), std::string::npos);
}

TEST_F(OmbrixDocPostTest, NcProgramCommandsReportWhatIsMissing) {
  doc.EditCommsSettings();  // no communications program
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33564});
  EXPECT_NE(messageService.Calls()[0].text.Find("Linvar.exe"), -1);
  messageService.Clear();
  doc.EditNcProgram();
  doc.m_strNcFile = Work("gone.pun").c_str();
  doc.EditNcProgram();
  EXPECT_EQ(messageService.Ids(), (std::vector<UINT>{33496, 33644}));

  // Sent with the port configuration chosen.
  MakeProgram("Linvar.exe", "");
  std::ofstream(Work("gone.pun")) << "%\n";
  shell.answer = Work("port.cfg").c_str();
  messageService.Clear();
  messageService.QueueAnswer(IDYES);
  doc.EditCommsSettings();
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{34459});
  EXPECT_EQ(Arguments("Linvar.exe"), "[" + Work("gone.pun") + "]\n[/tx]\n[" + Work("port.cfg") + "]\n");
  EXPECT_EQ(app.GetPortConfig(), "port.cfg");
}

TEST_F(OmbrixDocPostTest, ReplayFlags) {
  shell.m_calls.clear();
  // Stop while nothing runs changes nothing.
  g_StepMoves = 1;
  doc.OnReplayStop();
  EXPECT_EQ(g_UserCancel, 0);
  EXPECT_EQ(g_StepMoves, 1);
  EXPECT_TRUE(shell.m_calls.empty());
  // Stop while running.
  g_Running = 1;
  g_Paused = 1;
  doc.OnReplayStop();
  EXPECT_EQ(g_Running, 0);
  EXPECT_EQ(g_UserCancel, 1);
  EXPECT_EQ(g_Paused, 0);
  EXPECT_EQ(g_StepMoves, 0);
  EXPECT_EQ(shell.m_calls, std::vector<CString>{"UpdateStatusPanel"});
  // The pause option off ends a pause.
  g_Paused = 1;
  doc.OnReplayPause();
  EXPECT_EQ(g_StepMoves, 1);
  EXPECT_EQ(g_Paused, 1);
  doc.OnReplayPause();
  EXPECT_EQ(g_StepMoves, 0);
  EXPECT_EQ(g_Paused, 0);
  // Single step on draws the moves.
  doc.OnReplaySingleStep();
  EXPECT_EQ(g_StepOperations, 1);
  EXPECT_EQ(g_DrawMoves, 1);
  doc.OnReplaySingleStep();
  EXPECT_EQ(g_StepOperations, 0);
}

TEST_F(OmbrixDocPostTest, RunBringsTheStatusTabForward) {
  g_UserCancel = 0;
  shell.m_tabIndex = 2;
  shell.m_calls.clear();
  doc.OnReplayRun(nullptr);
  ASSERT_GE(shell.m_calls.size(), 2u);
  EXPECT_EQ(shell.m_calls[0], "GetTabIndex 1");
  EXPECT_EQ(shell.m_calls[1], "SendToDescendants 0x7CC8 2");
  EXPECT_TRUE(doc.m_bLastRunStarted);
}

}  // namespace
