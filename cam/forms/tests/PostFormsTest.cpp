// The post-processor dialogs headless: the post-process dialog's list of a
// folder, its folder history and the refused extensions; the files dialog's
// sources of the machine type and the refresh after an edit; the function
// dialog's number limits.
#include <filesystem>
#include <fstream>
#include <vector>

#include "FormsTestSupport.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "core/WinApp.h"
#include "forms/PostForms.h"
#include "forms/ScriptedFormHost.h"
#include "testing/NcTestDocument.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder with a posts and a job subfolder, and the settings
// folder points there too, so history written by one test is not found by the next.
class PostForms : public formstest::FormsTest {
 protected:
  PostForms() : folder("post-forms"), root(folder.GetPath().GetString()) {
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    // The pattern list is read by machine type: the first entry for type 1, the second for type 2,
    // the third for type 3. The old source is kept for the destructor to put back.
    previous = SetPostPatternSource([] { return CString("M_*.ppr|T_*.ppr|W_*.ppr|12||"); });
    RegisterPostForms();
    fs::create_directories(root / "posts");
    fs::create_directories(root / "job");
    // Compiled and source definitions of two machine types lie side by side, so a listing that
    // ignores either the prefix or the extension shows too many names. The lower-case files must
    // match upper-case patterns.
    for (const char* name : {"m_fanuc.ppx", "m_heid.ppx", "t_lathe.ppx", "m_fanuc.ppr", "t_lathe.ppr", "t_old.ppr"})
      std::ofstream(root / "posts" / name) << name;
  }
  // The body runs before the members are destroyed, so the settings folder is reset while the
  // temporary folder still exists.
  ~PostForms() override {
    SetPostPatternSource(previous);
    SetSettingsFolder(nullptr);
  }

  // The dialog opens with extension pun, which extensionOf never returns. A change of extension
  // after choosing a post-processor is therefore visible.
  CPostProcessDlgFields Fields(int machineType, const char* name) {
    CPostProcessDlgFields f;
    f.nMachineType = machineType;
    f.strFolder = (root / "posts").c_str();
    f.strProgramPath = (root / "job" / "part.cnc").c_str();
    f.strPostProcessor = name;
    f.strNcFile = "part.pun";
    f.strExtension = "pun";
    f.strOutputPath = (root / "job" / "part.pun").c_str();
    f.extensionOf = [](const CString& post) { return CString(post.Left(6) == "m_heid" ? "h" : "nc"); };
    return f;
  }
  // Copies the strings of a list in display order, so order and count are compared along with the
  // names.
  static std::vector<CString> Entries(CFormState& s, int id) {
    std::vector<CString> out;
    for (int i = 0; i < s.GetItemStringCount(id); ++i) out.push_back(s.GetItemString(id, i));
    return out;
  }

  // Must precede root, which the constructor initialises from this folder's path.
  CTempFolder folder;
  fs::path root;
  CWinApp app;
  PostPatternSource previous;
  CScriptedFormHost host;
  CScopedNcEditHost scopedHost{host};
  NcTestDocument doc;
};

TEST_F(PostForms, ListsTheCompiledDefinitionsOfTheMachineType) {
  const struct {
    int machineType;
    const char* name;
    std::vector<CString> listed;
    const char* chosen;
  } cases[] = {
      {1, "m_heid", {"m_fanuc.ppx", "m_heid.ppx"}, "m_heid.ppx"},
      {2, "m_heid", {"t_lathe.ppx"}, ""},  // not in this list: emptied
      {3, "w_wire", {}, ""},               // wire lists none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.machineType);
    // The name goes in without an extension and comes back as the list entry with ppx. With no
    // match the dialog still closes with OK and stores an empty name.
    CPostProcessDlgFields f = Fields(c.machineType, c.name);
    host.QueueScript([&](CScriptedUser& user) {
      EXPECT_EQ(Entries(user.State(), 1035), c.listed);
      user.PressEnter();
    });
    EXPECT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
    EXPECT_EQ(f.strPostProcessor, c.chosen);
  }
}

TEST_F(PostForms, ChoosingAPostProcessorTakesItsExtension) {
  CPostProcessDlgFields f = Fields(1, "m_fanuc");
  // Supplies the conversion program and its new extension for the chosen post-processor. The
  // script never types into 1044, so the txt stored at the end comes from here.
  f.utilityOf = [](const CString&, CString& program, CString& extension) {
    program = "conv.exe";
    extension = "txt";
    return true;
  };
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    // Index 1 is the second post-processor listed, for which extensionOf gives h. The output name
    // turns from part.pun into part.h at once, without a focus change.
    user.Choose(1035, 1);
    EXPECT_EQ(s.GetItemText(1053), "part.h");
    EXPECT_EQ(s.GetItemText(1042), "h");
    EXPECT_EQ(s.GetItemText(1043), "conv.exe");
    // A typed extension loses its point and renames the output.
    user.Type(1042, ".iso");
    // The typed extension is taken over on focus loss: .iso becomes iso, and the full output path
    // is rebuilt with it.
    user.Leave();
    EXPECT_EQ(s.GetItemText(1042), "iso");
    EXPECT_EQ(s.GetItemText(1102), (root / "job" / "part.iso").c_str());
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  EXPECT_EQ(f.strPostProcessor, "m_heid.ppx");
  EXPECT_EQ(f.strNcFile, "part.iso");
  EXPECT_EQ(f.strUtility, "conv.exe");
  EXPECT_EQ(f.strNewExtension, "txt");
}

TEST_F(PostForms, ReservedExtensionsAreRefused) {
  // The three spellings show that neither a leading point nor the case of the letters gets a
  // reserved extension through.
  for (const char* typed : {"dxf", ".DXF", "Xml"}) {
    SCOPED_TRACE(typed);
    messages.Clear();
    CPostProcessDlgFields f = Fields(1, "m_fanuc");
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      user.Type(1042, typed);
      user.Leave();
      EXPECT_EQ(s.GetItemText(1053), "part.pun");  // nothing changed
      user.PressEnter();                           // refused again: stays open
      EXPECT_FALSE(user.Form().IsEnded());
      user.Type(1042, "nc");
      user.PressEnter();
    });
    ASSERT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
    // The same message comes twice, once for leaving the field and once for Enter. The accepted nc
    // adds none.
    EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33495, 33495}));
    EXPECT_EQ(f.strExtension, "nc");
  }
}

TEST_F(PostForms, UtilityNeedsAnAcceptableNewExtension) {
  const struct {
    const char* utility;
    const char* newExtension;
    UINT message;  // 0: accepted
    const char* stored;
  } cases[] = {
      {"conv.exe", "", 33736, ""},
      {"conv.exe", "PUN", 33495, ""},
      {"conv.exe", ".dxf", 33495, ""},
      {"conv.exe", ".txt", 0, "txt"},
      {"", "", 0, ""},
  };
  // An empty new extension beside a utility has its own message. PUN is refused because of the
  // extension already in use, compared without case: the dialog was opened with pun. Without a
  // utility the empty extension is accepted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newExtension);
    messages.Clear();
    CPostProcessDlgFields f = Fields(1, "m_fanuc");
    host.QueueScript([&](CScriptedUser& user) {
      user.Type(1043, c.utility);
      user.Type(1044, c.newExtension);
      user.PressEnter();
    });
    // After a refusal the dialog is still open when the script ends, and the run then returns
    // cancel. No further message is raised by that.
    EXPECT_EQ(RunNcDialog(&doc, f), c.message ? NC_DIALOG_CANCEL : NC_DIALOG_OK);
    EXPECT_EQ(messages.Ids(), c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{});
    if (!c.message) {
      EXPECT_EQ(f.strNewExtension, c.stored);
    }
  }
}

TEST_F(PostForms, FolderHistoryKeepsTheFoldersUsed) {
  // The first opening starts the history with the folder; a folder
  // browsed to goes on top and is listed.
  fs::create_directories(root / "other");
  std::ofstream(root / "other" / "m_other.ppx");
  // Stands in for the folder picker that 1008 opens and returns the previous browser, which is put
  // back at the end.
  const PostFolderBrowser before = SetPostFolderBrowser([&](CString& chosen) {
    chosen = (root / "other").c_str();
    return true;
  });
  CPostProcessDlgFields f = Fields(1, "m_fanuc");
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(Entries(s, 1036), std::vector<CString>{(root / "posts").c_str()});
    user.Click(1008);
    EXPECT_EQ(Entries(s, 1035), std::vector<CString>{"m_other.ppx"});
    EXPECT_EQ(Entries(s, 1036), (std::vector<CString>{(root / "other").c_str(), (root / "posts").c_str()}));
    // Back to the first folder through the history.
    user.Choose(1036, 1);
    EXPECT_EQ(Entries(s, 1035), (std::vector<CString>{"m_fanuc.ppx", "m_heid.ppx"}));
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  // The flag is set although the final folder is the one the dialog started with: it records that
  // a change took place, not that the result differs.
  EXPECT_EQ(f.bFolderChanged, 1);
  EXPECT_EQ(f.strFolder, (root / "posts").c_str());
  // Choosing an older entry moves it to the top. The list was other, posts after browsing and is
  // stored as posts, other, without a duplicate.
  EXPECT_EQ(app.GetProfileString("FolderHistory", "PostPPR0", ""), (root / "posts").c_str());
  EXPECT_EQ(app.GetProfileString("FolderHistory", "PostPPR1", ""), (root / "other").c_str());
  // The lambda refers to this test's folder, so it must not stay installed after the test.
  SetPostFolderBrowser(before);
}

TEST_F(PostForms, FilesDialogListsTheSourcesAndRefreshesAfterAnEdit) {
  CPostProcessorFilesDlgFields f;
  f.strDataFolder = (root / "posts").c_str();
  f.strFolder = f.strDataFolder;
  f.strProgramFolder = (root / "job").c_str();
  f.nMachineType = 2;
  // The compiled name has to select the source row t_lathe.ppr, so the extension is exchanged and
  // its case does not matter.
  f.strPostProcessor = "t_lathe.PPX";
  f.strLastUsed = "t_old.ppr";
  std::vector<CString> edited;
  bool save = false;
  // Plays the external editor: it records the path and, once save is set, appends to the file so
  // that it really differs afterwards.
  f.edit = [&](const CString& path) {
    edited.push_back(path);
    if (save) std::ofstream(path.GetString(), std::ios::app) << "changed";
  };
  host.QueueScript([&](CScriptedUser& user) {
    auto* form = dynamic_cast<CPostProcessorFilesDlg*>(&user.Form());
    ASSERT_NE(form, nullptr);
    CFormListRows& rows = form->Rows();
    ASSERT_EQ(rows.GetRowCount(), 2);  // turning: t_*.ppr only
    EXPECT_EQ(rows.GetCell(0, 0), "t_lathe.ppr");
    EXPECT_TRUE(rows.IsRowSelected(0));
    EXPECT_EQ(rows.GetRowStateImage(1), 2);  // the last one used is checked
    EXPECT_EQ(rows.GetRowStateImage(0), 1);
    EXPECT_FALSE(rows.GetCell(0, 1).IsEmpty());
    // A planted mark in the second column. It survives if the row is not read again and disappears
    // if it is.
    rows.SetCell(0, 1, "stale");
    form->OnNotify(1066, NM_CLICK, 0);  // closed without saving
    EXPECT_EQ(rows.GetCell(0, 1), "stale");
    save = true;
    form->OnNotify(1066, NM_CLICK, 0);  // saved: read again
    EXPECT_NE(rows.GetCell(0, 1), "stale");
    form->OnNotify(1066, NM_CLICK, -1);  // beside the rows
    // The program's folder holds none of them.
    user.Click(1083);
    EXPECT_EQ(rows.GetRowCount(), 0);
    EXPECT_EQ(user.State().GetItemText(1042), (root / "job").c_str());
    user.PressEnter();
  });
  RunNcDialog(&doc, f);
  // Two entries for three clicks: the click with row -1 opens no editor.
  EXPECT_EQ(edited, (std::vector<CString>{(root / "posts" / "t_lathe.ppr").c_str(),
                                          (root / "posts" / "t_lathe.ppr").c_str()}));
}

TEST_F(PostForms, FunctionNumbersStayWithinZeroAnd999) {
  CPpfunFields f;
  f.nFunction[0] = 0;
  f.nFunction[4] = 999;
  f.dValue[2] = 2.5;
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    // A positive step counts down. At 0 and at 999 the step is refused with one beep and the
    // number stays, it does not wrap round.
    user.Spin(1093, 1);  // down from 0
    EXPECT_EQ(s.GetItemText(1042), "0");
    user.Spin(1097, -1);  // up from 999
    EXPECT_EQ(s.GetItemText(1056), "999");
    EXPECT_EQ(s.Beeps().size(), 2u);
    // One step inwards from each limit gives the 1 and 998 stored below.
    user.Spin(1093, -1);
    user.Spin(1097, 1);
    user.Type(1059, "7.25");
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  EXPECT_EQ(f.nFunction[0], 1);
  EXPECT_EQ(f.nFunction[4], 998);
  EXPECT_DOUBLE_EQ(f.dValue[2], 7.25);
  // A typed number out of range is refused.
  host.QueueScript([&](CScriptedUser& user) {
    user.Type(1053, "1000");
    user.PressEnter();
    // Typing can pass the limit that the spin buttons hold, so the range is checked again on
    // Enter. The dialog stays open and has to be cancelled.
    EXPECT_FALSE(user.Form().IsEnded());
    user.PressCancel();
  });
  EXPECT_EQ(RunNcDialog(&doc, f), NC_DIALOG_CANCEL);
}

}  // namespace
