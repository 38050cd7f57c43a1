/*
 * Exercises the application object and the document commands around it: stored settings and their
 * fallbacks, the units of a new document, the properties dialog, command enabling, automation, and
 * the folders a first save proposes. The tests drive a document directly or through OnCmdMsg and
 * an IDispatch driver, then read the outcome from its fields or from the recording shell of the
 * base fixture. Settings folder, HOME, locale variables, display format and the installed shell
 * are process-wide, so whatever a test changes has to be put back before the next one runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GearDocTestSupport.h"
#include "core/CmdTarget.h"
#include "core/Settings.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsApp.h"

using namespace zovor;
using geartest::SolvedDesign;
namespace fs = std::filesystem;

namespace {

// Points the settings folder and HOME into the test's own directory, so the user's settings and
// personal folder are neither read nor changed.
class GearsAppTest : public geartest::GearDocFixture {
 protected:
  void SetUp() override {
    GearDocFixture::SetUp();
    SetSettingsFolder((dir / "settings").string().c_str());
    const char* home = std::getenv("HOME");
    // Copied into a string because the setenv below may invalidate the storage that getenv
    // returned.
    savedHome = home ? home : "";
    setenv("HOME", (dir / "home").string().c_str(), 1);
    fs::create_directories(dir / "home");
  }
  void TearDown() override {
    setenv("HOME", savedHome.c_str(), 1);
    SetSettingsFolder(nullptr);
    GearDocFixture::TearDown();
  }
  std::string savedHome;
};

TEST_F(GearsAppTest, SettingsKeysAndDefaults) {
  CGearsApp app;
  ASSERT_EQ(GearsApp(), &app);
  EXPECT_EQ(app.GetProfileName(), "Involute");
  EXPECT_EQ(CGearsApp::GetVersionText(), "14");
  EXPECT_TRUE(app.GetUseVelderLineTypes());
  EXPECT_FALSE(app.GetUseRadius());
  app.SetUseRadius(true);
  EXPECT_TRUE(app.GetUseRadius());

  const struct {
    const char* stored;
    // Out-of-range values are not clamped to the nearer end: -3 reads as 0, but 13 reads as 1 and
    // not as 12, the largest value here that is kept. Text that is no number reads as 0.
    int read;
  } thickness[] = {{"-3", 0}, {"13", 1}, {"12", 12}, {"abc", 0}, {"4", 4}};
  for (const auto& t : thickness) {
    app.WriteProfileString("Rulers", "Geometry Thickness", t.stored);
    EXPECT_EQ(app.GetGeometryThickness(), t.read) << t.stored;
  }

  // The scripts folder is the CAD program's value; the profile comes back.
  {
    // The switch lasts until its destructor runs, so the braces must close before the reads below,
    // which expect the Involute profile again.
    CProfileSwitch cad(app.Profile(), "CAD");
    app.WriteProfileString("Folders", "Scripts", "/skrypty");
  }
  EXPECT_EQ(app.GetVelderScriptsFolder(), "/skrypty");
  EXPECT_EQ(app.GetProfileName(), "Involute");
  app.SetRulerVisible(false);
  EXPECT_FALSE(app.GetRulerVisible());
  // 7 is the fallback passed in; getting it back shows that the setter stored nothing under
  // Rulers.
  EXPECT_EQ(app.GetProfileInt("Rulers", "Ruler Visible", 7), 7u);  // kept under "Common"

  // The drawings folder: the personal folder until "Corvane DRAFTMILL/Drawings" exists.
  const CString personal = app.GetDrawingsFolder();
  fs::create_directories(fs::path(personal.GetString()) / "Corvane DRAFTMILL" / "Drawings");
  // The same app object now gives another answer, so the folder is looked up again on the call and
  // not remembered from the first one.
  EXPECT_EQ(app.GetDrawingsFolder(), CString((fs::path(personal.GetString()) / "Corvane DRAFTMILL" / "Drawings").c_str()));
}

TEST_F(GearsAppTest, NewDocumentTakesTheUnitsSettingAndItsDisplayFormat) {
  CGearsApp app;
  SetGearsShell(nullptr);  // the program's own settings
  setenv("LC_MEASUREMENT", "en_US.UTF-8", 1);
  const char* all = std::getenv("LC_ALL");
  const std::string savedAll = all ? all : "";
  // LC_ALL outranks LC_MEASUREMENT, so a value from the environment would hide the locale set
  // above.
  unsetenv("LC_ALL");
  EXPECT_EQ(app.GetUnits(), 2);  // the locale measures in inches
  app.WriteProfileInt("Defaults", "Units", 1);
  // A stored value beats the locale, which still says inches here.
  EXPECT_EQ(app.GetUnits(), 1);
  app.WriteProfileInt("Defaults", "Units", 2);
  CGearsDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_Units, 2);
  // The length is given in millimetres: 25.4 / 25.4 = 1.0 inch. The new document has switched the
  // display format that this free function uses.
  EXPECT_EQ(FormatLength(25.4), "1.0 IN");
  unsetenv("LC_MEASUREMENT");
  if (!savedAll.empty()) setenv("LC_ALL", savedAll.c_str(), 1);
  // The display format outlives the document, so the metric one is set again for later tests.
  SetGearDisplayFormat(1);
}

TEST_F(GearsAppTest, PropertiesTakeAChangedNote) {
  CGearsDoc doc;
  SolvedDesign(doc, kGearWheel, 12);
  const std::string path = Path("kolo.gear");
  ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
  // Saving through OnSaveDocument is followed by an explicit path, from which the dialog's file
  // name and folder are checked below. FALSE keeps the path off the recent file list.
  doc.SetPathName(path.c_str(), FALSE);
  doc.m_NoteText = "stara";
  doc.SetModifiedFlag(FALSE);

  shell.newNote = "nowa";
  shell.acceptProperties = false;  // cancelled
  // TRUE means that the command found a handler, not that the dialog was accepted; the note must
  // still be the old one.
  ASSERT_TRUE(doc.OnCmdMsg(ID_GEAR_PROPERTIES, CN_COMMAND, nullptr));
  EXPECT_EQ(doc.m_NoteText, "stara");
  EXPECT_EQ(shell.shown.fileName, "kolo.gear");
  EXPECT_EQ(shell.shown.folder, CString(dir.string().c_str()));
  EXPECT_FALSE(shell.shown.modified.IsEmpty());
  EXPECT_EQ(shell.shown.units, 1);

  shell.acceptProperties = true;
  shell.newNote = "stara";  // OK without a change
  doc.OnProperties();
  // Accepting the dialog is not enough to mark the document modified; the note must differ from
  // the stored one.
  EXPECT_FALSE(doc.IsModified());
  shell.newNote = "nowa";
  doc.OnProperties();
  EXPECT_EQ(doc.m_NoteText, "nowa");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(GearsAppTest, DesignCommandsFollowTheDesign) {
  CGearsDoc doc;
  const auto enabled = [&](UINT id) {
    CCmdUI ui(id);
    // Fails with the command's id when the document has no update handler for it; otherwise the
    // returned flag is what that handler decided.
    EXPECT_TRUE(doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
    return ui.m_bEnabled;
  };
  const UINT designCommands[] = {ID_GEAR_ADDENDUM,     ID_GEAR_DEDENDUM,    ID_GEAR_OVER_PINS,
                                 ID_GEAR_OVER_TEETH,   ID_GEAR_ARC_SEGMENTS, ID_GEAR_ROOT_FILLET,
                                 ID_GEAR_TIP_FILLET,   ID_GEAR_TIP_RELIEF,  ID_GEAR_TOOTH_THICKNESS,
                                 ID_GEAR_NOMINAL,      ID_GEAR_FIRST_ANGLE};
  for (UINT id : designCommands) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_FALSE(enabled(ID_GEAR_RESET));
  EXPECT_TRUE(enabled(ID_GEAR_UNITS));
  // Set by hand without solving anything: the update handlers go by this flag, not by the contents
  // of the designer.
  doc.m_HasDesign = 1;
  for (UINT id : designCommands) EXPECT_TRUE(enabled(id)) << id;
  EXPECT_FALSE(enabled(ID_GEAR_RESET));  // no wizard values yet
  doc.m_CanReset = 1;
  EXPECT_TRUE(enabled(ID_GEAR_RESET));
  doc.m_Designer.m_GearType = kGearRack;
  EXPECT_FALSE(enabled(ID_GEAR_FIRST_ANGLE));  // a rack has no first tooth angle
}

TEST_F(GearsAppTest, AutomationMethods) {
  CGearsDoc doc;
  // Neither side counts a reference: false keeps GetIDispatch from adding one and the driver from
  // releasing one. The document lives on the stack, so its lifetime must not depend on the count.
  COleDispatchDriver driver(doc.GetIDispatch(false), false);
  // Starts as TRUE so that the FALSE expected below must have come from the call.
  BOOL designed = TRUE;
  CGearsDoc other;
  driver.InvokeHelper(1, DISPATCH_METHOD, VT_BOOL, &designed, VTS_DISPATCH, other.GetIDispatch(false));
  EXPECT_FALSE(designed);
  EXPECT_EQ(doc.m_HasDesign, 0);
  driver.InvokeHelper(2, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
  EXPECT_EQ(shell.framesShown, 1);
  driver.InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
  EXPECT_EQ(shell.framesShown, 1);
}

TEST_F(GearsAppTest, FirstSaveStartsInTheDrawingsFolder) {
  struct Asking : geartest::RecordingShell {
    std::vector<std::string> proposed;
    // Records the proposed path and declines, so both saves below stop at the prompt and no file
    // is written.
    bool PromptSavePath(CString& path, bool) override {
      proposed.emplace_back(path.GetString());
      return false;
    }
    CString DrawingFolder() const override { return folder; }
    CString folder;
  } asking;
  SetGearsShell(&asking);
  asking.folder = CString((dir / "rysunki").string().c_str());
  CGearsDoc doc;
  doc.SetTitle("");
  // Save: the drawings folder is missing, so the personal folder stands in.
  doc.OnFileSave();
  // The document takes on a path before the prompt and keeps it although the prompt was declined.
  // The empty title is replaced by Involute, which also becomes the proposed file name.
  EXPECT_EQ(fs::path(doc.GetPathName().GetString()).parent_path(), fs::path(std::getenv("HOME")));
  EXPECT_EQ(doc.GetTitle(), "Involute");
  ASSERT_EQ(asking.proposed.size(), 1u);
  EXPECT_EQ(asking.proposed[0], (dir / "rysunki" / "Involute.gear").string());
  // Save As names the drawings folder even before it exists.
  CGearsDoc other;
  other.SetTitle("kolo");
  other.OnFileSaveAs();
  EXPECT_EQ(fs::path(other.GetPathName().GetString()),
            fs::path(std::getenv("HOME")) / "Corvane DRAFTMILL" / "Drawings" / "kolo");
  EXPECT_EQ(asking.proposed.size(), 2u);
  // The local shell is about to go out of scope, so the fixture's own is installed again first.
  SetGearsShell(&shell);
}

}  // namespace
