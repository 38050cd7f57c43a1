// The preferences sheet run headless by a scripted user: what OK writes
// and drops, the pages that keep their own settings, the number pages'
// arrows and limits, the folder checks, the colours and fonts pages, and
// the tuning dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <fstream>
#include <map>

#include "AppTestSupport.h"
#include "camapp/DisplaySettings.h"
#include "camapp/PreferenceForms.h"
#include "core/DataExchange.h"
#include "core/Folders.h"
#include "forms/ScriptedFormHost.h"
#include "model/UnitFormat.h"
#include "norvat/Folder.h"
#include "offset/OffsetTuning.h"

namespace {

// Tab positions.
enum : int {
  // The values are page indexes: SelectTab takes them and GetActiveIndex is compared with them, so
  // they must follow the order of the sheet's pages. Positions 8 and 9 have no name because no
  // test here selects them.
  kUserTab = 0, kOptionsTab = 1, kSimulationTab = 2, kFoldersTab = 3, kColoursTab = 4, kFontsTab = 5,
  kDistanceTab = 6, kFeedMinTab = 7, kSpindleTab = 10, kRetractTab = 11, kTurningTab = 12, kTabsTab = 13,
  kZplanesTab = 14,
};

// The window's answers: colours, fonts and folders from queued values,
// shading and tips recorded.
class ScriptedPrompts : public CPreferencePrompts {
 public:
  // Each call uses up one queued colour, so a test queues as many as it clicks colour buttons. An
  // empty queue acts as a cancelled dialog. The pick is also written to the first custom colour,
  // which a test later looks for in the settings.
  bool ChooseColour(COLORREF& colour, COLORREF* customColors) override {
    if (colours.empty()) return false;
    colour = colours.front();
    colours.erase(colours.begin());
    customColors[0] = colour;
    return true;
  }
  // The request is recorded before the answer is looked at, so fontAsked also tells what a
  // cancelled dialog was opened with. The size goes back in tenths, 129 for 12.9.
  bool ChooseFont(LOGFONT& lf, int& tenths) override {
    fontAsked = lf;
    if (!fontAnswer) return false;
    lf = *fontAnswer;
    tenths = fontTenths;
    return true;
  }
  // The title and the folder shown are recorded even when the answer is a cancel, and the folder
  // is recorded before it is overwritten. Both lists therefore grow by one on each call.
  bool BrowseForFolder(const CString& title, CString& folder) override {
    titles.push_back(title);
    shownFolders.push_back(folder);
    if (folderAnswer.IsEmpty()) return false;
    folder = folderAnswer;
    return true;
  }
  // Keyed by control id, so the map keeps the last shade of a button and not its history.
  void ShadeButton(int id, int, int, int, int, COLORREF colour) override { shades[id] = colour; }
  void SetButtonTip(int id, const char* text) override { tips[id] = text; }

  std::vector<COLORREF> colours;
  // Null means that the user cancels. The pointer is borrowed: the LOGFONT it points at must live
  // until the script that opens the dialog has run.
  const LOGFONT* fontAnswer = nullptr;
  int fontTenths = 0;
  LOGFONT fontAsked;
  CString folderAnswer;
  std::vector<CString> titles;
  std::vector<CString> shownFolders;
  std::map<int, COLORREF> shades;
  std::map<int, CString> tips;
};

// Messages to the main frame's windows, with both parameters.
class RulerShell : public CHeadlessOmbrixShell {
 public:
  void SendToDescendants(UINT message, WPARAM wParam, LPARAM lParam) override {
    sent.push_back({message, static_cast<COLORREF>(wParam), static_cast<COLORREF>(lParam)});
  }
  struct Sent {
    UINT message;
    COLORREF first;
    COLORREF second;
  };
  std::vector<Sent> sent;
};

// Tests share global state: the environment variable, the display settings, the shell and the
// prompts. The constructor saves and replaces each of them and the destructor puts them back, so a
// test may change them freely.
class PreferencesTest : public apptest::AppFixture {
 protected:
  // Members are initialised in the order of their declaration, not of this list: scripted exists
  // before host_ takes it, and shell and prompts exist before their addresses are installed.
  PreferencesTest()
      : host_(scripted), savedDisplay(TheDisplaySettings()), previousShell(SetOmbrixShell(&shell)),
        previousPrompts(SetPreferencePrompts(&prompts)) {
    // The user's folders inside the test's own.
    if (const char* data = std::getenv("TESSALY_DATA_DIR")) savedDataDir = data;
    setenv("TESSALY_DATA_DIR", folder.GetPath().GetString(), 1);
    std::filesystem::create_directories((folder.GetPath() + "/Postprocessors").GetString());
    app.SetProgramsFolder(folder.GetPath());
    RegisterPreferenceForms();
    DisplaySettings& s = TheDisplaySettings();
    // Gives each colour its own value, RGB(3, 3, 3) for index 3, so a colour written to the wrong
    // index shows.
    for (int i = 0; i < DisplaySettings::kColorCount; ++i) s.colors[i] = RGB(i, i, i);
    // The two ruler colours must differ here, since equal ones keep the sheet open when OK is
    // pressed.
    s.rulerBackground = RGB(200, 200, 200);
    s.rulerText = RGB(0, 0, 0);
    // With no option bit set, the bits a test finds after OK come from its own clicks or from what
    // it stored itself.
    s.jobOptions = 0;
    s.approach = 2;
  }
  ~PreferencesTest() override {
    // An empty saved value stands for a variable that was not set, so it is removed rather than
    // set to an empty text.
    if (savedDataDir.empty()) unsetenv("TESSALY_DATA_DIR");
    else setenv("TESSALY_DATA_DIR", savedDataDir.c_str(), 1);
    SetPreferencePrompts(previousPrompts);
    SetOmbrixShell(previousShell);
    TheDisplaySettings() = savedDisplay;
  }

  // Runs the sheet with the script; DoPreferences' answer.
  bool Run(NcFormScript script) {
    // The script must be queued before the sheet opens, because it is played while DoPreferences
    // runs. The call returns only when the script has closed the sheet: true for an accepted OK,
    // false for Cancel.
    scripted.QueueScript(std::move(script));
    return app.DoPreferences();
  }

  std::string savedDataDir;
  CScriptedFormHost scripted;
  CScopedNcEditHost host_;
  // A full copy taken before the constructor changes anything. The font test also compares against
  // it to show that the printer's font was left alone.
  DisplaySettings savedDisplay;
  RulerShell shell;
  COmbrixShell* previousShell;
  ScriptedPrompts prompts;
  CPreferencePrompts* previousPrompts;
};

// Runs OK with no page selected by the script. The simulator options go in as 1+4+16+64+128 = 213
// and come out as 17, while the job options go in as 209 and come out as 81, having lost only bit
// 128.
TEST_F(PreferencesTest, OkWithoutChangesRewritesTheSettingsAndDropsUnknownSimulatorBits) {
  StoreInt("Tovex", "Simulator", "Options", 1 | 4 | 16 | 64 | 128);
  StoreInt("CAM", "Dialogs", "Decimal places - Angle", 4);
  // The values 7, 5 and 9 are neither 0 nor 1, which are what these pages write in the tests that
  // visit them. A page that saved without being shown would replace them.
  StoreInt("CAM", "Defaults", "NegativeZplane", 7);
  StoreInt("CAM", "Settings", "RetractToClearplane", 5);
  StoreInt("CAM", "Dialogs", "Stacked Tabs", 9);
  TheDisplaySettings().jobOptions = 1 | 16 | 64 | 128;
  ASSERT_TRUE(Run([](CScriptedUser& user) { user.PressOK(); }));
  EXPECT_EQ(app.GetSimulatorOptions(), 1 | 16);
  EXPECT_EQ(StoredInt("CAM", "Dialogs", "Decimal places - Angle"), 4u);
  // Rebuilt from the switches: bit 128 is none of theirs.
  EXPECT_EQ(TheDisplaySettings().jobOptions, 1 | 16 | 64);
  EXPECT_EQ(StoredInt("CAM", "Defaults", "SetupFile"), 1u | 16 | 64);
  // The pages that write their own settings were never shown.
  EXPECT_EQ(StoredInt("CAM", "Defaults", "NegativeZplane"), 7u);
  EXPECT_EQ(StoredInt("CAM", "Settings", "RetractToClearplane"), 5u);
  EXPECT_EQ(StoredInt("CAM", "Dialogs", "Stacked Tabs"), 9u);
  // The rulers are told their colours.
  ASSERT_EQ(shell.sent.size(), 1u);
  // OK sends one message for both rulers colours, with the background as its first parameter.
  EXPECT_EQ(shell.sent[0].message, static_cast<UINT>(WM_RULER_COLOURS));
  EXPECT_EQ(shell.sent[0].first, RGB(200, 200, 200));
}

// The click on 1024 would store 1 if OK followed, as the next test shows. Cancel has to leave both
// the 0 and the simulator's bit 128, which OK would have dropped.
TEST_F(PreferencesTest, CancelWritesNothingOfTheSheetNorOfTheZplanesPage) {
  StoreInt("CAM", "Defaults", "NegativeZplane", 0);
  StoreInt("Tovex", "Simulator", "Options", 1 | 128);
  EXPECT_FALSE(Run([](CScriptedUser& user) {
    user.SelectTab(kZplanesTab);
    user.Click(1024);
    user.PressCancel();
  }));
  EXPECT_EQ(StoredInt("CAM", "Defaults", "NegativeZplane"), 0u);
  EXPECT_EQ(StoredInt("Tovex", "Simulator", "Options"), 1u | 128);
}

TEST_F(PreferencesTest, VisitedPagesWriteTheirOwnSettingsOnOk) {
  StoreInt("CAM", "Defaults", "NegativeZplane", 0);
  StoreInt("CAM", "Settings", "RetractToClearplane", 1);
  StoreInt("CAM", "Dialogs", "Stacked Tabs", 1);
  ASSERT_TRUE(Run([](CScriptedUser& user) {
    user.SelectTab(kZplanesTab);
    user.Click(1024);
    user.SelectTab(kRetractTab);
    // Control ids repeat from page to page: 1024 is one box on the Z planes page and another here.
    // State() answers for the page selected last, so SelectTab has to come before each look or
    // click.
    EXPECT_EQ(user.State().GetItemCheck(1024), 1);
    user.Click(1024);
    user.SelectTab(kTabsTab);
    // The buttons run against the stored numbers: a stored 1 shows as index 0, and choosing 1083
    // stores 0.
    EXPECT_EQ(user.State().GetRadioIndex(1075), 0);
    user.Click(1083);
    user.PressOK();
  }));
  EXPECT_EQ(app.GetNegativeZplane(), 1);
  EXPECT_EQ(app.GetRetractToClearplane(), 0);
  EXPECT_EQ(app.GetStackedTabs(), 0);
}

// The pairs are 1024 with 1028 and 1027 with 1029. Ticking one box clears its partner, while boxes
// of different pairs do not touch each other. Each row is checked twice, on the page and in the
// saved bits.
TEST_F(PreferencesTest, OptionsPageKeepsAtMostOneSwitchOfEachPair) {
  struct Case {
    int first;
    int second;
    int expected[4];  // 1024, 1027, 1028, 1029 afterwards
  };
  const Case cases[] = {
      {1024, 1028, {0, 0, 1, 0}},  // machine set-up save clears the tool-file save
      {1028, 1024, {1, 0, 0, 0}},
      {1027, 1029, {0, 0, 0, 1}},
      {1024, 1029, {1, 0, 0, 1}},  // different pairs stand together
      {1024, 1024, {0, 0, 0, 0}},  // unticking clears only itself
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Run([&c](CScriptedUser& user) {
      user.SelectTab(kOptionsTab);
      user.Click(c.first);
      user.Click(c.second);
      const int ids[] = {1024, 1027, 1028, 1029};
      for (int i = 0; i < 4; ++i) EXPECT_EQ(user.State().GetItemCheck(ids[i]), c.expected[i]) << c.first << c.second;
      user.PressOK();
    }));
    const int bits[] = {1, 2, 4, 8};
    // The bits stand in the order of the ids above: 1024 is 1, 1027 is 2, 1028 is 4 and 1029 is 8.
    // The first row therefore saves 4.
    for (int i = 0; i < 4; ++i) EXPECT_EQ((TheDisplaySettings().jobOptions & bits[i]) != 0, c.expected[i] == 1);
    // The sheet opens with the ticks of the last OK, so without this the next row would start with
    // boxes already ticked and its clicks would untick them.
    TheDisplaySettings().jobOptions = 0;
  }
}

TEST_F(PreferencesTest, OptionsPageKeepsTheTurningSwitchesAndTheChosenMoveWhenRedrawn) {
  ASSERT_TRUE(Run([](CScriptedUser& user) {
    user.SelectTab(kOptionsTab);
    // Nothing runs on this click, so the tick stands only in the control. It outlives the redraw
    // caused by 1024 only if the controls are read back into the fields before the page is drawn
    // from them.
    user.Click(1030);  // no handler of its own
    user.Click(1024);  // the page is drawn again from the fields
    EXPECT_EQ(user.State().GetItemCheck(1030), 1);
    user.Click(1084);
    user.Click(1084);  // already chosen: nothing changes
    EXPECT_EQ(user.State().GetRadioIndex(1075), 2);
    user.PressOK();
  }));
  // 33 in all: 1 from box 1024 and 32 from box 1030.
  EXPECT_EQ(TheDisplaySettings().jobOptions, 1 | 32);
  EXPECT_EQ(TheDisplaySettings().approach, 2);
}

// Up adds one and down takes one away, within 1 to 7. Empty text and letters count as zero, so up
// gives 1, while down from empty text has nowhere to go: it beeps and leaves the field as it was.
TEST_F(PreferencesTest, DecimalPlaceArrowsStepBetweenOneAndSeven) {
  struct Case {
    const char* text;
    int arrow;  // -1 up, 1 down
    const char* after;
    bool beep;
  };
  const Case cases[] = {
      {"7", -1, "7", true}, {"1", 1, "1", true}, {"", -1, "1", false},
      {"", 1, "", true},    {"3", -1, "4", false}, {"abc", -1, "1", false},
  };
  Run([&cases](CScriptedUser& user) {
    user.SelectTab(kDistanceTab);
    for (const Case& c : cases) {
      // Both arrow pairs must behave alike: 1093 drives field 1042 and 1094 drives field 1054.
      for (const int spin : {1093, 1094}) {
        const int edit = spin == 1093 ? 1042 : 1054;
        user.State().SetItemText(edit, c.text);
        // The beep log grows through the whole script, so each case compares with the count taken
        // just before its click.
        const size_t beeps = user.State().Beeps().size();
        user.Spin(spin, c.arrow);
        EXPECT_EQ(user.State().GetItemText(edit), CString(c.after)) << c.text << " " << spin;
        EXPECT_EQ(user.State().Beeps().size() - beeps, c.beep ? 1u : 0u) << c.text;
      }
    }
    user.PressCancel();
  });
}

// The same id has other limits on other pages: 11 passes in 1042 on the distance page and is
// refused in 1042 on the feed page. A typed 9 passes in 1054 although the arrows stop at 7. Field
// 1053 takes ten characters, not eleven.
TEST_F(PreferencesTest, NumberPagesRefuseValuesOutsideTheirRanges) {
  struct Case {
    int tab;
    int id;
    const char* text;
    UINT message;  // 0: accepted
  };
  const Case cases[] = {
      {kDistanceTab, 1054, "9", 0},
      {kDistanceTab, 1054, "11", AFX_IDP_PARSE_INT_RANGE},
      {kDistanceTab, 1042, "11", 0},
      {kFeedMinTab, 1042, "11", AFX_IDP_PARSE_INT_RANGE},
      {kSpindleTab, 1053, "12345678901", AFX_IDP_PARSE_STRING_SIZE},
      {kSpindleTab, 1053, "1234567890", 0},
      {kSimulationTab, 1042, "13", AFX_IDP_PARSE_INT_RANGE},
      {kSimulationTab, 1042, "x", AFX_IDP_PARSE_INT},
  };
  for (const Case& c : cases) {
    // The message list is compared as a whole below, so the messages of the previous case must go
    // first.
    messageService.Clear();
    int endTab = -1;
    int focus = 0;
    const bool ok = Run([&](CScriptedUser& user) {
      user.SelectTab(c.tab);
      // Set as a paste would; typing stops at a field's limit.
      user.State().SetItemText(c.id, c.text);
      user.PressOK();
      // Page and focus are read before Cancel, while a refused OK still holds the sheet open.
      endTab = user.Sheet()->GetActiveIndex();
      focus = user.State().GetFocusItem();
      // Closes the sheet after a refused OK, so that Run can return. After an accepted OK it
      // changes nothing: the answer stays true.
      user.PressCancel();
    });
    if (c.message == 0) {
      EXPECT_TRUE(ok) << c.id << " " << c.text;
      EXPECT_TRUE(messageService.Ids().empty());
    } else {
      EXPECT_FALSE(ok) << c.id << " " << c.text;
      // A refusal brings the user to the page and the field at fault, with exactly one message.
      EXPECT_EQ(endTab, c.tab);
      EXPECT_EQ(focus, c.id);
      EXPECT_EQ(messageService.Ids(), std::vector<UINT>{c.message}) << c.text;
    }
  }
}

// ---- folders ----------------------------------------------------------------

class PreferenceFoldersTest : public PreferencesTest {
 protected:
  // Runs after the base constructor, so the temporary folder already exists. Import starts as a
  // real folder and output as empty; both pass the checks, so any question comes from what a test
  // types.
  PreferenceFoldersTest() {
    root = folder.GetPath();
    app.SetImportFolder(root);
    app.SetOutputFolder("");
  }
  CString Path(const char* name) const { return root + "/" + name; }
  CString root;
};

// A missing folder two levels deep is made in one go. Just one answer is queued and one question
// expected, so the second check on OK must find the folder that leaving the field created.
TEST_F(PreferenceFoldersTest, FolderThatDoesNotExistIsCreatedOnYes) {
  messageService.QueueAnswer(IDYES);
  ASSERT_TRUE(Run([this](CScriptedUser& user) {
    user.SelectTab(kFoldersTab);
    user.Type(1055, Path("out/nc"));
    user.Leave();
    user.PressOK();  // checked again: it exists now, nothing is asked
  }));
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{IDS_FOLDER_CREATE});
  EXPECT_EQ(CFolder::Exists(Path("out/nc").GetString()), CFolder::IsFolder);
  EXPECT_EQ(app.GetOutputFolder(), Path("out/nc"));
}

// Three values are typed before the field is left. No brings back the folder the sheet opened
// with, not the previous text "b", and folder "c" is not made.
TEST_F(PreferenceFoldersTest, NoPutsBackTheValueTheSheetOpenedWith) {
  messageService.SetDefaultAnswer(IDNO);
  CString shown;
  ASSERT_TRUE(Run([&](CScriptedUser& user) {
    user.SelectTab(kFoldersTab);
    user.Type(1042, Path("a").GetString());
    user.Type(1042, Path("b").GetString());
    user.Type(1042, Path("c").GetString());
    user.Leave();
    shown = user.State().GetItemText(1042);
    user.PressOK();
  }));
  EXPECT_EQ(shown, root);
  EXPECT_EQ(app.GetImportFolder(), root);
  EXPECT_EQ(CFolder::Exists(Path("c").GetString()), CFolder::NotFound);
}

TEST_F(PreferenceFoldersTest, FolderThatCannotBeMadeKeepsTheTextAndTheSheetOnThePage) {
  {
    // A plain file with this name makes "file/sub" impossible to create. The braces close the
    // stream before the sheet runs.
    std::ofstream(Path("file").GetString()) << "x";
  }
  struct Case {
    CString text;
    UINT message;
  };
  const Case cases[] = {{Path("file/sub"), IDS_FOLDER_INVALID_PATH}};
  // A file in the way is reported by the folder helper as its own result.
  for (const Case& c : cases) {
    messageService.Clear();
    messageService.SetDefaultAnswer(IDYES);
    int tab = -1;
    CString kept;
    EXPECT_FALSE(Run([&](CScriptedUser& user) {
      user.SelectTab(kFoldersTab);
      user.Type(1055, c.text.GetString());
      // The field is not left first, so this check comes from OK itself.
      user.PressOK();
      tab = user.Sheet()->GetActiveIndex();
      kept = user.State().GetItemText(1055);
      user.PressCancel();
    }));
    EXPECT_EQ(tab, kFoldersTab);
    EXPECT_EQ(kept, c.text);
    // The first message asks whether to create the folder; the second reports that this failed.
    // The index below relies on that order.
    ASSERT_GE(messageService.Ids().size(), 2u);
    EXPECT_EQ(messageService.Ids()[1], c.message);
  }
}

// Covers the ways a folder field passes without a question: left empty, naming something that
// exists even if it is a file, or filled by browsing.
TEST_F(PreferenceFoldersTest, EmptyFieldsAndExistingFilesPassAndBrowsingFillsOnlyOnAChoice) {
  {
    std::ofstream(Path("file").GetString()) << "x";
  }
  std::filesystem::create_directories(Path("chosen").GetString());
  prompts.folderAnswer = Path("chosen");
  ASSERT_TRUE(Run([this](CScriptedUser& user) {
    user.SelectTab(kFoldersTab);
    user.Type(1054, Path("file").GetString());
    user.Click(1008);  // import: chosen
    EXPECT_EQ(user.State().GetItemText(1042), Path("chosen"));
    // From here on the browse window answers as cancelled, so the next click must leave its field
    // alone. Its title is still recorded, hence two titles below.
    prompts.folderAnswer.Empty();
    user.Click(1016);  // programs: cancelled
    user.PressOK();
  }));
  EXPECT_TRUE(messageService.Ids().empty());
  EXPECT_EQ(app.GetOutputFolder(), CString());
  ASSERT_EQ(prompts.titles.size(), 2u);
  EXPECT_EQ(prompts.titles[0], CString("Importuj rysunek wersja 4 lub plik CAM z tego folderu"));
  EXPECT_EQ(prompts.shownFolders[0], root);
  EXPECT_EQ(prompts.titles[1], CString("Zapisz pliki OMBRIX w tym folderze"));
}

// ---- colours and fonts ---------------------------------------------------------------

TEST_F(PreferencesTest, EqualRulerColoursKeepTheSheetOnTheColoursPageWithoutAMessage) {
  // One colour for each of the two clicks below. Being equal, they would make the ruler text
  // invisible.
  prompts.colours = {RGB(1, 2, 3), RGB(1, 2, 3)};
  int tab = -1;
  int focus = 0;
  EXPECT_FALSE(Run([&](CScriptedUser& user) {
    user.SelectTab(kColoursTab);
    user.Click(1013);
    user.Click(1014);
    user.PressOK();
    tab = user.Sheet()->GetActiveIndex();
    focus = user.State().GetFocusItem();
    user.PressCancel();
  }));
  EXPECT_EQ(tab, kColoursTab);
  EXPECT_EQ(focus, 1013);
  EXPECT_TRUE(messageService.Ids().empty());
  // Both choices were previewed on the rulers; the settings kept theirs.
  ASSERT_EQ(shell.sent.size(), 2u);
  // The second preview carries both new colours, as the page already holds the first pick.
  EXPECT_EQ(shell.sent[1].first, RGB(1, 2, 3));
  EXPECT_EQ(shell.sent[1].second, RGB(1, 2, 3));
  EXPECT_EQ(TheDisplaySettings().rulerBackground, RGB(200, 200, 200));
  // The custom colours are kept even though the sheet was cancelled, unlike the ruler colours.
  EXPECT_EQ(TheDisplaySettings().customColors[0], RGB(1, 2, 3));
}

TEST_F(PreferencesTest, DefaultsThenOkStoresTheDefaultColours) {
  messageService.QueueAnswer(IDYES);
  ASSERT_TRUE(Run([](CScriptedUser& user) {
    user.SelectTab(kColoursTab);
    user.Click(1010);
    user.PressOK();
  }));
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{IDS_COLOURS_DEFAULTS});
  const DisplaySettings& s = TheDisplaySettings();
  // A COLORREF keeps blue in its high byte, so 0xFFFF00 is cyan and 0x00FFFF is yellow.
  EXPECT_EQ(s.colors[7], 0xFFFF00u);
  EXPECT_EQ(s.colors[8], 0x00FFFFu);
  // Numbers of default colours are not indexes into colors: default 12 is the ruler background and
  // default 14 belongs to colour 11.
  EXPECT_EQ(s.rulerBackground, GetDefaultScreenColor(12));
  EXPECT_EQ(s.colors[11], GetDefaultScreenColor(14));
  EXPECT_EQ(StoredInt("CAM", "Screen Colors", "Color 7"), 0xFFFF00u);
  EXPECT_EQ(prompts.shades[1022], 0xFFFF00u);
  EXPECT_EQ(prompts.tips[1015], CString("Set the color used to identify Contours/Profiles pointed to by the mouse"));
}

// The first pick, RGB(10, 0, 0), is made before the page is left and shown again; the second,
// RGB(20, 0, 0), after. Reset drops only the second and does not return to the colour the sheet
// opened with.
TEST_F(PreferencesTest, ResetRestoresTheColoursOfTheLastActivation) {
  prompts.colours = {RGB(10, 0, 0), RGB(20, 0, 0)};
  messageService.SetDefaultAnswer(IDYES);
  ASSERT_TRUE(Run([](CScriptedUser& user) {
    user.SelectTab(kColoursTab);
    user.Click(1008);  // first activation's choice
    user.SelectTab(kFontsTab);
    user.SelectTab(kColoursTab);
    user.Click(1008);
    user.Click(1011);  // back to the second activation's colour
    user.PressOK();
  }));
  EXPECT_EQ(TheDisplaySettings().colors[0], RGB(10, 0, 0));
}

// The bits are 1 italic, 2 bold, 4 underline and 8 strikeout. Bold is named before italic although
// its bit is higher, so 3 reads "Bold+Italic" and 12, which is 4+8, reads "Underline+Strikeout".
TEST(FontStyleTextTest, NamesTheSetBitsInTheirOrder) {
  RegisterPreferenceForms();
  struct Case {
    int flags;
    const char* text;
  };
  const Case cases[] = {{0, "Normalne"}, {1, "Italic"}, {2, "Bold"}, {3, "Bold+Italic"},
                        {15, "Bold+Italic+Underline+Strikeout"}, {12, "Underline+Strikeout"}};
  for (const Case& c : cases) EXPECT_EQ(FontStyleText(c.flags), CString(c.text)) << c.flags;
}

// The dialog returns 129 tenths, which become size 12 with the remainder dropped. Weight 600 is
// below FW_BOLD's 700, so the bold bit goes and the italic bit is set: the style changes from 2 to
// 1.
TEST_F(PreferencesTest, FontDialogResultReplacesNameSizeAndStyleOnlyOnOk) {
  TheDisplaySettings().screenFontName = "Arial";
  TheDisplaySettings().screenFontSize = 10;
  TheDisplaySettings().screenFontFlags = 2;
  LOGFONT chosen;
  std::strcpy(chosen.lfFaceName, "Courier");
  chosen.lfWeight = 600;  // semi-bold is not bold
  chosen.lfItalic = 1;
  ASSERT_TRUE(Run([&](CScriptedUser& user) {
    user.SelectTab(kFontsTab);
    EXPECT_EQ(user.State().GetItemText(1054), CString("Bold"));
    user.Click(1016);  // the printer's: cancelled
    // Until now the pointer was null, which made the printer's dialog above a cancelled one.
    prompts.fontAnswer = &chosen;
    prompts.fontTenths = 129;
    user.Click(1008);
    EXPECT_EQ(user.State().GetItemText(1042), CString("Courier"));
    EXPECT_EQ(user.State().GetItemText(1053), CString("12"));
    EXPECT_EQ(user.State().GetItemText(1054), CString("Italic"));
    user.PressOK();
  }));
  // Holds the request of the last dialog, the screen font's: its stored bold bit was passed on as
  // a weight.
  EXPECT_EQ(prompts.fontAsked.lfWeight, FW_BOLD);
  const DisplaySettings& s = TheDisplaySettings();
  EXPECT_EQ(s.screenFontName, CString("Courier"));
  EXPECT_EQ(s.screenFontSize, 12);
  EXPECT_EQ(s.screenFontFlags, 1);
  EXPECT_EQ(s.printerFontName, savedDisplay.printerFontName);
  EXPECT_EQ(s.printerFontFlags, savedDisplay.printerFontFlags);
}

// ---- tuning -------------------------------------------------------------------------

TEST_F(PreferencesTest, TuningResetThenCancelChangesNothingAndNoToTheQuestionNeither) {
  app.m_gapTolerance = 0.01;
  app.m_autoCorrect = 0;
  const int decimals = GetLengthDecimals();
  int shownDecimals = -1;
  CString shownGap;
  ASSERT_TRUE(Run([&](CScriptedUser& user) {
    user.SelectTab(kTurningTab);
    // "Resetuj", then "Anuluj".
    scripted.QueueScript([&](CScriptedUser& tuning) {
      // Lengths are shown with 8 decimals while the tuning dialog is open. The number from before
      // is expected again once it has closed.
      shownDecimals = GetLengthDecimals();
      shownGap = tuning.State().GetItemText(1053);
      tuning.Click(1008);
      EXPECT_EQ(tuning.State().GetItemCheck(1024), 1);
      tuning.Click(IDCANCEL);
    });
    // Opens the tuning dialog inside the running sheet, which plays the script queued just above.
    // Each nested script must be queued before its click.
    user.Click(1008);
    // OK, then No to the question.
    scripted.QueueScript([](CScriptedUser& tuning) {
      tuning.Type(1053, "0.02");
      tuning.Click(IDOK);
    });
    messageService.QueueAnswer(IDNO);
    user.Click(1008);
    user.PressOK();
  }));
  EXPECT_EQ(shownDecimals, 8);
  EXPECT_EQ(GetLengthDecimals(), decimals);
  EXPECT_NE(shownGap.Find("0.01"), -1);
  // Only the OK path asks. Reset followed by Cancel closes without a question.
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{IDS_TUNING_QUESTION});
  // The second button is the default, so pressing Enter alone does not put new tolerances in
  // force.
  EXPECT_EQ(messageService.Calls()[0].style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  EXPECT_DOUBLE_EQ(app.m_gapTolerance, 0.01);
  EXPECT_EQ(app.m_autoCorrect, 0);
}

TEST_F(PreferencesTest, TuningYesPutsTheValuesInForceAndRefusesOutOfRange) {
  app.m_gapTolerance = 0.005;
  ASSERT_TRUE(Run([&](CScriptedUser& user) {
    user.SelectTab(kTurningTab);
    scripted.QueueScript([&](CScriptedUser& tuning) {
      tuning.Type(1055, "0.5");  // above the zero threshold's 0.01
      tuning.Click(IDOK);
      EXPECT_FALSE(tuning.Form().IsEnded());
      EXPECT_EQ(tuning.State().GetFocusItem(), 1055);
      // Now 1055 is within its limit of 0.01, so the next OK gets past the range check and reaches
      // the question.
      tuning.Type(1055, "0.0001");
      tuning.Type(1053, "0.05");
      tuning.Click(IDOK);
    });
    // Answers are used in order. Without this one the range message would take the Yes meant for
    // the question.
    messageService.QueueAnswer(IDOK);  // the range message
    messageService.QueueAnswer(IDYES);
    user.Click(1008);
    user.PressOK();
  }));
  EXPECT_EQ(messageService.Ids(), (std::vector<UINT>{AFX_IDP_PARSE_REAL_RANGE, IDS_TUNING_QUESTION}));
  EXPECT_DOUBLE_EQ(app.m_gapTolerance, 0.05);
  EXPECT_DOUBLE_EQ(app.m_zero, 0.0001);
  // Yes also hands the value to the offset code's own global, not just to the application.
  EXPECT_DOUBLE_EQ(g_OffsetTuning.gapTolerance, 0.05);
  // This global is not among those the fixture restores, so the test resets it for the tests that
  // follow.
  SetOffsetTuning(COffsetTuning());
}

}  // namespace
