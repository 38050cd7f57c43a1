// The CAM document's Post-process command end to end: a small milled part
// (the example bracket) is regenerated, its CL data file written and handed
// to this Harnel as "Harnel.exe" of the programs folder with the shipped
// milling definition; the NC file it writes is read as a machinist would
// read it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "EndToEndSupport.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "forms/PostForms.h"
#include "model/CLdata.h"
#include "testing/ScopedEnvironment.h"
#include "forms/ScriptedFormHost.h"
#include "post/PPRdata.h"

namespace {

namespace fs = std::filesystem;

class PostCommandEndToEndTest : public ::testing::Test {
 protected:
  PostCommandEndToEndTest()
      : folder("post-command"),
        root(folder.GetPath().GetString()),
        settings("TESSALY_SETTINGS_DIR", (root / "settings").string()),
        install("TESSALY_INSTALL_DIR", (root / "bin").string()),
        data("TESSALY_DATA_DIR", (root / "data").string()),
        previousPatterns(SetPostPatternSource([] { return CString("M_*.ppr|T_*.ppr|W_*.ppr|12||"); })) {
    for (const char* sub : {"settings", "bin", "data/PostProcessors", "job"}) fs::create_directories(root / sub);
    SetSettingsFolder((root / "settings").c_str());
    fs::create_symlink(HARNEL_PROGRAM, root / "bin" / "Harnel.exe");
    fs::copy_file(std::string(TESSALY_DEFINITIONS_DIR) + "/m_standard.ppx", root / "data/PostProcessors/m_standard.ppx");
    RegisterPostDefinitionClasses();
    RegisterProgramFileClasses();
    RegisterClRecordClasses();
    RegisterPostForms();
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    app.InstallOperationSettings();
    g_AbortFlag = false;
  }
  ~PostCommandEndToEndTest() override {
    SetPostPatternSource(previousPatterns);
    SetSettingsFolder(nullptr);
  }

  // The example milling program (an open edge and a boss profiled in two
  // levels with an end mill of 10), as the user saved it.
  void OpenBracket() {
    const fs::path path = root / "job" / "bracket.cnc";
    fs::copy_file(std::string(OMBRIX_EXAMPLES_DIR) + "/bracket.cnc", path);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.SetPathName(path.c_str(), FALSE);
  }

  CTempFolder folder;
  fs::path root;
  CScopedEnvironmentVariable settings, install, data;
  PostPatternSource previousPatterns;
  CHeadlessMessageService messages;
  CScopedMessageService scopedMessages{messages};
  CHeadlessOmbrixShell shell;
  CScriptedFormHost host;
  CScopedNcEditHost scopedHost{host};
  COmbrixApp app;
  COmbrixDoc doc;
};

TEST_F(PostCommandEndToEndTest, MilledPartThroughTheStandardDefinition) {
  COmbrixShell* previousShell = SetOmbrixShell(&shell);
  OpenBracket();
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    ASSERT_EQ(s.GetItemStringCount(1035), 1);
    EXPECT_EQ(s.GetItemSelection(1035), 0);  // the document's definition
    user.PressEnter();
  });
  doc.PostProcess(nullptr);
  SetOmbrixShell(previousShell);
  EXPECT_TRUE(messages.Calls().empty()) << (messages.Calls().empty() ? "" : messages.Calls()[0].text.GetString());
  const std::string nc = (root / "job" / "bracket.pun").string();
  EXPECT_EQ(doc.m_strNcFile, nc.c_str());
  EXPECT_EQ(app.GetPPErrorPlace().flag, 0);
  const std::string text = ReadWholeFile(nc);
  // What a machinist looks for: the part named, the safe start block, the
  // tool change with its length offset, the spindle and coolant on before
  // the first cut, compensation switched on and off round each profile,
  // and the end of the program.
  EXPECT_EQ(text.substr(0, text.find("N6")), "(BRACKET 12-A)\nO0001\nN3G17G21G40G49G80G90\nN4T5M06\nN5G00G43Z100.0H5\n");
  EXPECT_NE(text.find("N6S3000M03\nN7M08\n"), std::string::npos);
  EXPECT_NE(text.find("G41D5"), std::string::npos);
  EXPECT_NE(text.find("G42D5"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "M30\n");
  // The same program as the one posted inside the CAM program.
  EXPECT_EQ(text, ReadWholeFile(std::string(OMBRIX_BATCH_GOLDEN_DIR) + "/bracket.pun"));
}

}  // namespace
