// The main frame's own commands: their enable and check states and what
// they do; the animation feed-scale and tick-count steps; the machining
// and tools menus rebuilt when the machine kind changes; the Add-ins and
// Tutorial sub-menus from their folders; the autosave timer following the
// settings; the start dialog's program commands against a recording host.
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <filesystem>

#include "CamViewsFixture.h"
#include "forms/CamForms.h"
#include "forms/ScriptedFormHost.h"
#include "services/LanguageDlg.h"
#include "gui/Menu.h"
#include "model/RunFlags.h"
#include "norvat/Folder.h"
#include "views/ChildFrame.h"
#include "views/MainFrame.h"
#include "views/StartCommands.h"

namespace {

// Drives a main frame through its commands, menus, autosave timer and start codes, then checks
// what reaches the profile, the message service, the shell and the frame itself. A frame test
// writes its settings, builds a frame with MakeFrame, sends commands through Run, reads their
// state through StateOf and ends with DestroyWindow. The menu tests put a bar on the frame and
// call OnInitMenu, which does the filling. The start codes need no frame: RunStartCommand talks to
// a host that logs its calls as text. Animation globals and the menu file lists outlive a frame,
// so the fixture resets some and tests set the others.
class MainFrameCommandsTest : public CamViewsTest {
 protected:
  // The hidden show mode also keeps the autosave timer off, so a test that needs the timer must
  // set SW_SHOWNORMAL before MakeFrame. The add-in list is static in CMainFrame and would
  // otherwise carry names from an earlier test's folder into this one.
  MainFrameCommandsTest() : CamViewsTest("mainframecommands") {
    app.m_nCmdShow = CWinApp::kShowHidden;
    CMainFrame::ForgetMenuFiles();
  }
  ~MainFrameCommandsTest() override {
    // Cleared here as well as in the test bodies, because a failed ASSERT leaves a body early. The
    // feed scale and tick count are not reset here; the test that steps them sets its own starting
    // values.
    CMainFrame::ForgetMenuFiles();
    g_AnimationSpeed = 0;
    g_Running = 0;
  }

  std::unique_ptr<CMainFrame> MakeFrame() {
    auto frame = std::make_unique<CMainFrame>();
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not compile
    // in a function that returns a pointer.
    EXPECT_TRUE(frame->LoadFrame());
    return frame;
  }

  struct State {
    bool enabled;
    int checked;
  };
  // Asks the frame the way a menu or tool bar does, with an update message that the handler
  // answers through the CCmdUI. An id without a handler makes OnCmdMsg return false, and the check
  // then fails with the id in its text.
  static State StateOf(CMainFrame& frame, UINT id) {
    CCmdUI ui(id);
    EXPECT_TRUE(frame.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
    return {ui.m_bEnabled, ui.m_nCheck};
  }
  // Sends the command straight to its handler without asking for the enable state first, so a
  // disabled command can be run too. The replay speed rows rely on this.
  static void Run(CMainFrame& frame, UINT id) { EXPECT_TRUE(frame.OnCmdMsg(id, CN_COMMAND, nullptr)) << id; }

  // The menu bar of a resource, shown by the frame.
  static CMenu* ShowMenu(CMainFrame& frame, UINT resource) {
    // This menu object ends with the function, so callers get the frame's own menu and never the
    // address of the local one. After another ShowMenu, look sub-menus up again from the new
    // result.
    CMenu menu;
    EXPECT_TRUE(menu.LoadMenu(resource));
    frame.SetMenu(&menu);
    return frame.GetMenu();
  }
  // Compares the whole item text, ampersand included, so "&Pomoc" matches and "Pomoc" does not.
  // The result is null when no item has the text, which is why some callers assert on it before
  // going on.
  static CMenu* SubMenu(const CMenu& menu, const char* text) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString item;
      menu.GetMenuString(static_cast<UINT>(i), item, MF_BYPOSITION);
      if (item == text) return menu.GetSubMenu(i);
    }
    return nullptr;
  }
  // Items with id 0, such as separators, stay in the list, so the expected vectors fix the
  // grouping and the positions as well as the commands.
  static std::vector<UINT> Ids(const CMenu& menu) {
    std::vector<UINT> ids;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(i));
    return ids;
  }
  // Returns the texts collected since the last Clear, in order. A test that compares the whole
  // list must clear the service between its parts.
  std::vector<CString> MessageTexts() const {
    std::vector<CString> texts;
    for (const MessageBoxRequest& call : messageService.Calls()) texts.push_back(call.text);
    return texts;
  }
  // A folder of empty files with those names.
  std::string MakeFolder(const char* name, const std::vector<std::string>& files) {
    // The name may hold several levels, as "install/autorun" does, because create_directories
    // makes the parents too. An empty file list gives just the folder.
    const std::filesystem::path dir = std::filesystem::path(folder.GetPath().str()) / name;
    std::filesystem::create_directories(dir);
    for (const std::string& file : files) Write((dir / file).string(), "");
    return dir.string();
  }
};

// ---------------------------------------------------------------------------
// The command table

TEST_F(MainFrameCommandsTest, CommandsEnableCheckAndAct) {
  auto frame = MakeFrame();
  // Replay speed: faster stops at 3, slower at -3.
  const struct {
    UINT id;
    int speed;
    bool enabled;
    int after;
  } speeds[] = {{32881, 2, true, 3}, {32881, 3, false, 3}, {32891, -2, true, -3}, {32891, -3, false, -3}};
  for (const auto& c : speeds) {
    SCOPED_TRACE(testing::Message() << c.id << " at " << c.speed);
    g_AnimationSpeed = c.speed;
    EXPECT_EQ(StateOf(*frame, c.id).enabled, c.enabled);
    // Run ignores the disabled state, so the rows that start at 3 and -3 show that the handler
    // keeps the limit itself: 32881 at 3 is disabled, still runs, and leaves 3 rather than 4.
    Run(*frame, c.id);
    EXPECT_EQ(g_AnimationSpeed, c.after);
  }

  // Tool bars: 33171 hides every bar while any shows, then shows them all.
  EXPECT_EQ(StateOf(*frame, 33171).checked, 1);
  Run(*frame, 33171);
  for (CToolBarEx* bar : OmbrixToolBars()) EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(StateOf(*frame, 33171).checked, 0);
  // With every bar hidden the large-icon command has nothing to act on and is disabled.
  EXPECT_FALSE(StateOf(*frame, 33173).enabled);
  EXPECT_EQ(StateOf(*frame, 59392).checked, 0);
  // The bars must be back before the next steps: 33209 is expected to turn a visible browser bar
  // off, and 33173 is disabled while no bar shows.
  Run(*frame, 33171);
  for (CToolBarEx* bar : OmbrixToolBars()) EXPECT_TRUE(bar->IsVisible());
  // One bar's visibility by its own command.
  Run(*frame, 33209);
  EXPECT_FALSE(frame->GetBrowserToolBar().IsVisible());
  EXPECT_EQ(StateOf(*frame, 33209).checked, 0);
  // A second id acts on the same bar: 33209 hid it and 33168 brings it back.
  Run(*frame, 33168);
  EXPECT_TRUE(frame->GetBrowserToolBar().IsVisible());

  // Large icons on all bars when none has them, and off again; each bar
  // keeps the option.
  EXPECT_EQ(StateOf(*frame, 33173).checked, 0);
  Run(*frame, 33173);
  EXPECT_EQ(StateOf(*frame, 33173).checked, 1);
  for (CToolBarEx* bar : OmbrixToolBars()) EXPECT_TRUE(bar->HasLargeIcons());
  // The default of -1 differs from the expected 1, so an entry that was never written cannot pass
  // as a stored option.
  EXPECT_EQ(app.GetProfileInt("Toolbars\\Bar59424", "IconOptions", -1), 1);
  Run(*frame, 33173);
  for (CToolBarEx* bar : OmbrixToolBars()) EXPECT_FALSE(bar->HasLargeIcons());
  // The customise dialog's text options.
  Run(*frame, 33215);
  for (CToolBarEx* bar : OmbrixToolBars()) EXPECT_EQ(bar->GetTextOptions(), CToolBarEx::toTextLabels);
  Run(*frame, 33213);
  EXPECT_EQ(frame->GetTextOption(), CToolBarEx::toNoTextLabels);

  // Fixed check marks; the language and preferences wait for the run.
  EXPECT_EQ(StateOf(*frame, 33207).checked, 1);
  EXPECT_EQ(StateOf(*frame, 33208).checked, 1);
  EXPECT_TRUE(StateOf(*frame, 33191).enabled);
  // The state is worked out at each query, so changing the global is enough; the frame needs no
  // notice of it.
  g_Running = 1;
  EXPECT_FALSE(StateOf(*frame, 33191).enabled);
  EXPECT_FALSE(StateOf(*frame, 33200).enabled);
  g_Running = 0;

  // The distributor's page is the sixth field of its contact record.
  Run(*frame, 32930);
  EXPECT_EQ(shell.m_calls.back(), "OpenWithDesktop https://www.tessaly.example");
  frame->DestroyWindow();
}

TEST_F(MainFrameCommandsTest, OperationsBarKeepsItsOptionForEachMachineKind) {
  auto frame = MakeFrame();
  // Kind 2 comes first so that the bar shows the turning row when the option is given. The later
  // switch to kind 1 then looks at the row that was not on display at that moment. Resource 372
  // goes with kind 2 and 366 with kind 1.
  frame->SetMachineType(2);
  frame->SetToolbarIconOptions(CToolBarEx::ioLargeIcons);
  // The bar shows the turning buttons again, with large icons; milling's
  // row was given the option too.
  EXPECT_EQ(frame->GetOperationsToolBar().GetResourceID(), 372u);
  EXPECT_TRUE(frame->GetOperationsToolBar().HasLargeIcons());
  frame->SetMachineType(1);
  EXPECT_EQ(frame->GetOperationsToolBar().GetResourceID(), 366u);
  EXPECT_TRUE(frame->GetOperationsToolBar().HasLargeIcons());
  frame->DestroyWindow();
}

TEST_F(MainFrameCommandsTest, FeedScaleCyclesAndTickCountStaysAtOne) {
  auto frame = MakeFrame();
  // The scale is a global that may hold a value from earlier, so the start is fixed. Each step up
  // multiplies by 5: 1, 5, 25, 125, 625; the fifth step would give 3125 and goes back to 1
  // instead.
  g_AnimationFeedScale = 1.0;
  for (int i = 0; i < 5; ++i) Run(*frame, 32882);
  EXPECT_EQ(MessageTexts(), (std::vector<CString>{"Current Animation Feed scale is 5.000",
                                                  "Current Animation Feed scale is 25.000",
                                                  "Current Animation Feed scale is 125.000",
                                                  "Current Animation Feed scale is 625.000",
                                                  "Current Animation Feed scale is 1.000"}));
  // The mask 0xF0 keeps the icon bits of the message box style and drops the button and
  // default-button bits, so the check does not depend on which buttons are shown.
  EXPECT_EQ(messageService.Calls().back().style & 0xF0u, UINT(MB_ICONINFORMATION));
  // Down: below 0.001 it starts again at 1.
  messageService.Clear();
  for (int i = 0; i < 5; ++i) Run(*frame, 32883);
  // Each step down divides by 5: 0.2, 0.04, 0.008, 0.0016. The fourth message rounds 0.0016 to
  // three decimals, hence 0.002. The fifth value would be 0.00032, under the limit, so the scale
  // restarts.
  EXPECT_EQ(messageService.Calls()[3].text, "Current Animation Feed scale is 0.002");
  EXPECT_EQ(messageService.Calls()[4].text, "Current Animation Feed scale is 1.000");
  // Exact equality is possible because the restart sets 1 outright; it is not reached by
  // multiplying back up, which could leave a rounding error. The profile keeps the value as text
  // with six decimals, while the message shows three.
  EXPECT_EQ(g_AnimationFeedScale, 1.0);
  EXPECT_EQ(app.GetProfileString("Defaults", "GblFeedScale", ""), "1.000000");

  messageService.Clear();
  g_AnimationTicks = 1;
  // The step down at 1 changes nothing but still reports the count, so two runs give two messages.
  // The next command steps up to 2, and that value is the one found in the profile.
  Run(*frame, 32894);
  EXPECT_EQ(g_AnimationTicks, 1);
  Run(*frame, 32893);
  EXPECT_EQ(g_AnimationTicks, 2);
  EXPECT_EQ(MessageTexts(), (std::vector<CString>{"Current Animation Tick count is 1",
                                                  "Current Animation Tick count is 2"}));
  EXPECT_EQ(app.GetProfileInt("Defaults", "GblTickCount", 0), 2);
  frame->DestroyWindow();
}

TEST_F(MainFrameCommandsTest, TipsDialogButtonsSetTheModeAndTheTipWindow) {
  RegisterCamForms();
  app.m_nCmdShow = SW_SHOWNORMAL;
  auto frame = MakeFrame();
  CScriptedFormHost host;
  CScopedNcEditHost scoped(host);
  const struct {
    int button;  // 0: cancelled
    int mode;
    bool tipWindow;
  } cases[] = {{1008, 1, true}, {1017, 0, false}, {1016, 2, true}, {0, 2, true}};
  // The rows build on each other. The cancelled row expects mode 2 with a tip window because the
  // row before it left them so. Mode 0 takes the tip window away, and mode 2 has to create it
  // again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // The script is queued before Run because the dialog is modal: the click has to be waiting
    // when the command opens it. The cancelled row queues nothing.
    if (c.button) host.QueueScript([button = c.button](CScriptedUser& user) { user.Click(button); });
    Run(*frame, 33220);
    EXPECT_EQ(app.GetShowTips(), c.mode);
    EXPECT_EQ(frame->GetToolTip() != nullptr, c.tipWindow);
    EXPECT_EQ(StateOf(*frame, 33220).checked, c.mode != 0 ? 1 : 0);
  }
  frame->DestroyWindow();
}

// Answers the language dialog with a choice, or cancels it.
class CChoosingLanguageHost : public CLanguageDlgHost {
 public:
  // 0xFFFF stands for a cancel and leaves the dialog's language untouched. Any other choice is
  // written into the dialog before IDOK is returned, since the caller reads it from there.
  int DoModal(CLanguageDlg& dialog) override {
    if (choice == 0xFFFF) return IDCANCEL;
    dialog.m_wLangID = choice;
    return IDOK;
  }
  WORD choice = 0xFFFF;
};

TEST_F(MainFrameCommandsTest, LanguageIsStoredOnlyWhenItsTextsLoad) {
  auto frame = MakeFrame();
  CChoosingLanguageHost chooser;
  CLanguageDlgHost* before = SetLanguageDlgHost(&chooser);
  // Cancelled; then a language without its module; then US English.
  for (WORD choice : {WORD(0xFFFF), WORD(0x0415), WORD(0x0409)}) {
    chooser.choice = choice;
    Run(*frame, 33191);
  }
  // The chooser is a local object, so the previous host goes back before the first ASSERT, which
  // could end the test early and leave a pointer to a dead object behind.
  SetLanguageDlgHost(before);
  // One message for three runs: the cancelled choice and the language without a module end without
  // one, and the choice that loads announces itself.
  ASSERT_EQ(messageService.Ids(), std::vector<UINT>{34043});
  EXPECT_EQ(messageService.Calls()[0].text,
            "\"Wybrany język będzie obowiązywać przy następnym uruchomieniu programu.\"");
  EXPECT_EQ(messageService.Calls()[0].style & 0xF0u, UINT(MB_ICONWARNING));
  EXPECT_EQ(app.GetLanguageId(), 0x0409);
  frame->DestroyWindow();
}

// ---------------------------------------------------------------------------
// Menus

TEST_F(MainFrameCommandsTest, MachiningAndToolsMenusFollowTheMachineKind) {
  auto frame = MakeFrame();
  CMenu* bar = ShowMenu(*frame, 130);
  // No machine kind yet: the menus stay as they are.
  frame->OnInitMenu(bar);
  EXPECT_EQ(SubMenu(*bar, "&Obróbka")->GetMenuItemCount(), 0);

  frame->SetMachineType(1);
  // Setting the kind does not by itself promise new menu items; they are checked after OnInitMenu,
  // the call made when the menu opens. Keep this order in new tests.
  frame->OnInitMenu(bar);
  EXPECT_EQ(frame->GetMenuMachineKind(), 1);
  CMenu* machining = SubMenu(*bar, "&Obróbka");
  ASSERT_EQ(machining->GetMenuItemCount(), 30);
  EXPECT_EQ(machining->GetMenuItemID(0), 32990u);
  EXPECT_EQ(machining->GetMenuItemID(15), 0u);
  EXPECT_EQ(machining->GetMenuItemID(29), 32984u);
  EXPECT_EQ(Ids(*SubMenu(*bar, "&Narzędzia")),
            (std::vector<UINT>{32980, 33000, 0, 33121, 33122, 0, 33080, 0, 34790}));

  frame->SetMachineType(2);
  frame->OnInitMenu(bar);
  // The pointer from the first fill is used again, so the rebuild must empty and refill the same
  // sub-menu object. Appending without emptying would give 30 + 26 = 56 items.
  ASSERT_EQ(machining->GetMenuItemCount(), 26);
  CString text;
  machining->GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, "&Idź do ...");
  EXPECT_EQ(machining->GetMenuItemID(0), 33147u);
  EXPECT_EQ(machining->GetMenuItemID(25), 33143u);
  EXPECT_EQ(SubMenu(*bar, "&Narzędzia")->GetMenuItemID(0), 33141u);
  EXPECT_EQ(SubMenu(*bar, "&Narzędzia")->GetMenuItemID(1), 33156u);

  // A document window brings a fresh menu bar: filled for the same kind.
  bar = ShowMenu(*frame, 130);
  // The kind is still 2, so comparing kinds alone would skip the work and leave the new bar's
  // machining menu empty. The frame must also notice that the bar is another one.
  frame->OnInitMenu(bar);
  EXPECT_EQ(SubMenu(*bar, "&Obróbka")->GetMenuItemCount(), 26);
  frame->DestroyWindow();
}

TEST_F(MainFrameCommandsTest, AddinsMenuListsFiftyOfFiftyOneFiles) {
  std::vector<std::string> modules;
  // The files end in .so on disk, but the list names them with .dll and the menu shows no
  // extension: Frez49.so is listed as Frez49.dll and shown as Frez49. The two-digit numbers make
  // name order and number order agree, so the file left out is Frez50.
  for (int i = 0; i < 51; ++i) modules.push_back(CString::Formatted("Frez%02d.so", i).str());
  app.WriteProfileString("Folders", "Addins", MakeFolder("addins", modules).c_str());
  const std::string pages = MakeFolder("tutorial", {"Kieszen.htm", "Profil.htm", "notes.txt"});
  app.WriteProfileString("Folders", "Tutorial", pages.c_str());
  auto frame = MakeFrame();
  CMenu* bar = ShowMenu(*frame, 130);
  frame->OnInitMenu(bar);

  ASSERT_EQ(CMainFrame::GetAddinList().size(), 50u);
  EXPECT_EQ(CMainFrame::GetAddinList().front(), "Frez00.dll");
  CMenu* help = SubMenu(*bar, "&Pomoc");
  ASSERT_NE(help, nullptr);
  CMenu* addins = SubMenu(*help, "Addins");
  ASSERT_NE(addins, nullptr);
  ASSERT_EQ(addins->GetMenuItemCount(), 50);
  EXPECT_EQ(addins->GetMenuItemID(0), 31745u);
  // Ids run on from 31745, so the fiftieth add-in has 31745 + 49 = 31794. Tutorial pages start at
  // 31795, and a fifty-first add-in would take the id of the first page. The limit of 50 and the
  // two id ranges have to change together.
  EXPECT_EQ(addins->GetMenuItemID(49), 31794u);
  CString text;
  addins->GetMenuString(49, text, MF_BYPOSITION);
  EXPECT_EQ(text, "Frez49");
  CMenu* tutorial = SubMenu(*help, "Tutorial");
  ASSERT_NE(tutorial, nullptr);
  // Two ids for three files: notes.txt is not a page and gets no item. Kieszen.htm comes first
  // with 31795, Profil.htm next with 31796.
  EXPECT_EQ(Ids(*tutorial), (std::vector<UINT>{31795, 31796}));
  // A second opening adds nothing.
  const int helpItems = help->GetMenuItemCount();
  frame->OnInitMenu(bar);
  EXPECT_EQ(help->GetMenuItemCount(), helpItems);

  // The document window hands the add-in's name on; past the list none.
  CChildFrame child;
  CString name;
  // The index counts from zero, so 49 is the last valid one in a list of 50 and 50 must be
  // refused.
  EXPECT_TRUE(child.GetAddinName(49, name));
  EXPECT_EQ(name, "Frez49.dll");
  EXPECT_FALSE(child.GetAddinName(50, name));

  // A tutorial page opens with the desktop; a vanished one is reported.
  Run(*frame, 31796);
  EXPECT_EQ(shell.m_calls.back(), "OpenWithDesktop " + CFolder::MakePathName(pages.c_str(), "Profil.htm"));
  // The page is deleted after the menu was filled, so its item still exists. The handler has to
  // look for the file when the command runs instead of relying on the earlier listing.
  std::filesystem::remove(std::filesystem::path(pages) / "Kieszen.htm");
  Run(*frame, 31795);
  ASSERT_EQ(messageService.Ids(), std::vector<UINT>{33705});
  EXPECT_EQ(messageService.Calls()[0].text,
            "Cannot execute\n\"" + CFolder::MakePathName(pages.c_str(), "Kieszen.htm") + "\"\nThe file is missing.");
  frame->DestroyWindow();
}

TEST_F(MainFrameCommandsTest, WithoutHelpMenuOnlyAddinsGoOnTheBar) {
  app.WriteProfileString("Folders", "Addins", MakeFolder("addins", {"Frezy.so"}).c_str());
  app.WriteProfileString("Folders", "Tutorial", MakeFolder("tutorial", {"Kieszen.htm"}).c_str());
  auto frame = MakeFrame();
  CMenu menu;
  menu.CreateMenu();
  CMenu file;
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, 57600, "&Nowy");
  menu.AppendMenu(MF_POPUP, &file, "&Plik");
  frame->SetMenu(&menu);
  CMenu* bar = frame->GetMenu();
  frame->OnInitMenu(bar);
  // The second call checks that the bar does not gain another Addins entry: the count stays at 2,
  // the file menu and Addins. The tutorial folder does hold a page, yet without a help menu it
  // gets no place.
  frame->OnInitMenu(bar);
  ASSERT_EQ(bar->GetMenuItemCount(), 2);
  CString text;
  bar->GetMenuString(1, text, MF_BYPOSITION);
  EXPECT_EQ(text, "Addins");
  EXPECT_EQ(Ids(*bar->GetSubMenu(1)), std::vector<UINT>{31745});
  frame->DestroyWindow();
}

TEST_F(MainFrameCommandsTest, MissingFoldersGiveNoSubMenus) {
  app.WriteProfileString("Folders", "Addins", (folder.GetPath().str() + "/none").c_str());
  app.WriteProfileString("Folders", "Tutorial", (folder.GetPath().str() + "/none").c_str());
  auto frame = MakeFrame();
  CMenu* bar = ShowMenu(*frame, 129);
  // The ids are taken before the menu opens and compared afterwards, so even an added separator or
  // an empty sub-menu would show up as a difference.
  const std::vector<UINT> before = Ids(*SubMenu(*bar, "&Pomoc"));
  frame->OnInitMenu(bar);
  EXPECT_EQ(Ids(*SubMenu(*bar, "&Pomoc")), before);
  EXPECT_TRUE(CMainFrame::GetAddinList().empty());
  frame->DestroyWindow();
}

// ---------------------------------------------------------------------------
// Autosave

TEST_F(MainFrameCommandsTest, AutosaveTimerFollowsTheSettingsAtEachTick) {
  app.m_nCmdShow = SW_SHOWNORMAL;
  app.WriteProfileInt("Settings", "Save interval", 2);
  auto frame = MakeFrame();
  EXPECT_NE(frame->GetAutosaveTimer(), 0u);
  // The timer already runs, but the stored interval is still 0 because it is filled in at a tick.
  // That is why the first tick finds a difference and sets the timer anew: 2 minutes become 2 * 60
  // * 1000 = 120000 ms.
  EXPECT_EQ(frame->GetAutosaveInterval(), 0u);
  // The first tick always sets the timer again with the current interval.
  frame->OnTimer(CMainFrame::ID_AUTOSAVE_TIMER);
  EXPECT_NE(frame->GetAutosaveTimer(), 0u);
  EXPECT_EQ(frame->GetAutosaveInterval(), 120000u);
  app.WriteProfileInt("Settings", "Save interval", 3);
  frame->OnTimer(CMainFrame::ID_AUTOSAVE_TIMER);
  EXPECT_EQ(frame->GetAutosaveInterval(), 180000u);
  // Switching autosave off takes effect at the next tick, which stops the timer; writing the
  // setting alone does nothing to it.
  app.WriteProfileInt("Settings", "AutoSave", 0);
  frame->OnTimer(CMainFrame::ID_AUTOSAVE_TIMER);
  EXPECT_EQ(frame->GetAutosaveTimer(), 0u);
  frame->DestroyWindow();

  // A hidden start has no autosave; a missing interval is written as 5.
  app.m_nCmdShow = CWinApp::kShowHidden;
  // Autosave is switched on again so that the hidden start is the one reason left for a timer of
  // 0.
  app.WriteProfileInt("Settings", "AutoSave", 1);
  auto hidden = MakeFrame();
  EXPECT_EQ(hidden->GetAutosaveTimer(), 0u);
  hidden->DestroyWindow();
}

// ---------------------------------------------------------------------------
// Start dialog commands

// Records what the start commands ask; answers as set.
class CRecordingStartHost : public CStartCommandHost {
 public:
  // Sent and posted commands are logged with different words, so a table row fixes both the order
  // of the calls and whether a command runs at once or is queued.
  void SendCommand(UINT id) override { calls.push_back(CString::Formatted("send %u", id)); }
  void PostCommand(UINT id) override { calls.push_back(CString::Formatted("post %u", id)); }
  // Plain questions such as this one are not logged, so the code may ask them as often as it
  // likes. The count is a fixed answer and does not fall when the first document is closed.
  int CountDocuments() override { return documents; }
  void CloseFirstDocument() override { calls.emplace_back("close first"); }
  CString GetRecentFile() override { return recent; }
  void OpenDocument(const char* path) override { calls.push_back(CString("open ") + path); }
  void SetMachineId(int id) override { calls.push_back(CString::Formatted("machine %d", id)); }
  // Unlike the other questions about state, this one is logged, because its place among the
  // commands matters: the rows expect it after the file or import command was sent.
  long long AskActiveFrameHasNoGeometry() override {
    calls.emplace_back("0x7823");
    return noGeometry;
  }
  bool HasVisualMenu() override { return visualMenu; }
  void SendVisualCommand(const char* text, int mode, bool post) override {
    calls.push_back(CString::Formatted("visual %s %d %s", text, mode, post ? "posted" : "sent"));
  }
  CString GetSetupPluginPath() override { return plugin; }
  CString GetRegisteredProgramPath(const char* key, const char* file) override {
    calls.push_back(CString::Formatted("registry %s %s", key, file));
    return registered;
  }
  BOOL StartProgram(const char* path) override {
    calls.push_back(CString("start ") + path);
    return TRUE;
  }
  void Beep() override { calls.emplace_back("beep"); }

  std::vector<CString> calls;
  int documents = 1;
  CString recent;
  long long noGeometry = 0;
  bool visualMenu = false;
  CString plugin;
  CString registered;
};

TEST_F(MainFrameCommandsTest, StartCodesAgainstARecordingHost) {
  const std::string plugin = (std::filesystem::path(folder.GetPath().str()) / "Rigprep.so").string();
  // Empty files are enough: the start commands look at whether the files exist, and the host
  // records a program start instead of performing it.
  Write(plugin, "");
  const std::string program = (std::filesystem::path(folder.GetPath().str()) / "Vorn3D").string();
  Write(program, "");
  const struct {
    // Codes are matched without regard to case, as the lower-case example row shows.
    const char* command;
    const char* args;
    // More than one document means the command brought a new one, so the first is closed. EXAMPLE
    // with 2 logs "close first" and returns 1; with 1 it closes nothing and returns 2.
    int documents;
    const char* recent;
    // The answer to the geometry question. A nonzero value turns the result into 2, as in the OPEN
    // row; with 0 the DXF row returns 1.
    long long noGeometry;
    bool visual;
    // NEW takes the visual route when the visual menu is on and the plugin file exists; either one
    // alone posts 32875. On that route the page text is sent first with mode 1, which stores it in
    // the view, and then posted with mode 2, which goes to the stored text.
    bool hasPlugin;
    const char* registered;
    int result;
    std::vector<CString> calls;
  } cases[] = {
      {"$OMBRIX:EXAMPLE", "", 2, "", 0, false, false, "", 1, {"send 32908", "close first"}},
      {"$ombrix:example", "", 1, "", 0, false, false, "", 2, {"send 32908"}},
      {"$OMBRIX:CONTINUE", "", 2, "", 0, false, false, "", 2, {"beep"}},
      {"$OMBRIX:CONTINUE", "", 2, "/p/a.cnc", 0, false, false, "", 1, {"open /p/a.cnc", "close first"}},
      {"$OMBRIX:NEW", "", 1, "", 0, true, false, "", 1, {"post 32875"}},
      {"$OMBRIX:NEW", "", 1, "", 0, false, true, "", 1, {"post 32875"}},
      {"$OMBRIX:NEW",
       "",
       1,
       "",
       0,
       true,
       true,
       "",
       1,
       {"visual Ombrix:Extern:Rigprep.dll 1 sent", "visual Ombrix:Extern:Rigprep.dll 2 posted"}},
      {"$OMBRIX:NEWMILL", "", 2, "", 0, false, false, "", 1, {"machine 1", "send 57600", "close first", "send 32875"}},
      {"$OMBRIX:NEWTURN", "", 1, "", 0, false, false, "", 2, {"machine 2", "send 57600"}},
      {"$OMBRIX:OPEN", "", 2, "", 1, false, false, "", 2, {"send 57601", "0x7823", "close first"}},
      {"$OMBRIX:DXF", "", 1, "", 0, false, false, "", 1, {"send 32902", "0x7823"}},
      {"$OMBRIX:ButtonA", "", 1, "", 0, false, false, "", 1, {}},
      {"$OMBRIX:ButtomC", "", 1, "", 0, false, false, "", 1, {}},
      {"$OMBRIX:ButtonC", "", 1, "", 0, false, false, "", 0, {}},
      {"$OMBRIX:", "", 1, "", 0, false, false, "", 0, {}},
      {"", "", 1, "", 0, false, false, "", 0, {}},
      {"$OMBRIX:Vorn3D",
       "Corvane\\Vorn3D\\Path\\Vorn3D.exe",
       1,
       "",
       0,
       false,
       false,
       program.c_str(),
       1,
       {CString("registry Corvane\\Vorn3D\\Path Vorn3D.exe"), CString("start ") + program.c_str(), "post 57665"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " with " << c.documents << " documents");
    CRecordingStartHost host;
    host.documents = c.documents;
    host.recent = c.recent;
    host.noGeometry = c.noGeometry;
    host.visualMenu = c.visual;
    // The host gives a path in both cases, so what decides is whether a file is there, not whether
    // a path is set.
    host.plugin = c.hasPlugin ? plugin.c_str() : (folder.GetPath().str() + "/none.so").c_str();
    host.registered = c.registered;
    EXPECT_EQ(RunStartCommand(host, c.command, c.args), c.result);
    EXPECT_EQ(host.calls, c.calls);
  }
  EXPECT_TRUE(messageService.Calls().empty());
  CRecordingStartHost host;
  // Null command and null arguments are accepted and count as an unknown code, with result 0.
  EXPECT_EQ(RunStartCommand(host, nullptr, nullptr), 0);
}

TEST_F(MainFrameCommandsTest, StartCodesThatOnlyTalk) {
  CRecordingStartHost host;
  EXPECT_EQ(RunStartCommand(host, "$OMBRIX:NODIALOG", ""), 0);
  EXPECT_EQ(RunStartCommand(host, "$OMBRIX:VORN3D", "Corvane\\Vorn3D\\Path\\Vorn3D.exe"), 2);
  ASSERT_EQ(messageService.Calls().size(), 2u);
  EXPECT_EQ(messageService.Calls()[0].text, "You cannot switch off the Startup dialog");
  EXPECT_EQ(messageService.Calls()[1].text, "Cannot find \"\"\nIt is not installed !");
  for (const MessageBoxRequest& call : messageService.Calls()) EXPECT_EQ(call.style & 0xF0u, UINT(MB_ICONERROR));
  // The registry lookup is the single call: without a program to start there is neither a start
  // nor the post of 57665 that follows it in the table above.
  EXPECT_EQ(host.calls, std::vector<CString>{"registry Corvane\\Vorn3D\\Path Vorn3D.exe"});
}

TEST_F(MainFrameCommandsTest, StartDialogShowsOnlyWhenTheApplicationAsksForIt) {
  const std::filesystem::path root(folder.GetPath().str());
  ::setenv("TESSALY_DATA_DIR", (root / "data").c_str(), 1);
  std::vector<CStartDialogRequest> shown;
  // The hook is static and holds a reference to the local vector, so it has to be removed before
  // the vector ends. That is done ahead of the first ASSERT, which might leave the test early.
  CMainFrame::SetStartDialogHook([&shown](const CStartDialogRequest& request) { shown.push_back(request); });
  auto frame = MakeFrame();
  app.m_bShowStartDialog = FALSE;
  // Run expects the command to be handled even with the dialog switched off; the flag decides
  // whether a request is made, not whether the command exists.
  Run(*frame, 33208);
  EXPECT_TRUE(shown.empty());
  app.m_bShowStartDialog = TRUE;
  Run(*frame, 33208);
  CMainFrame::SetStartDialogHook(nullptr);
  ::unsetenv("TESSALY_DATA_DIR");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].handler, &OnStartDialogCommand);
  EXPECT_EQ(shown[0].iniFile, CString((root / "data" / "Autorun" / kStartupFileName).c_str()));
  EXPECT_EQ(shown[0].appName, "Milling && Turning");
  EXPECT_EQ(shown[0].appVersion, 6u);
  DWORD version = 0;
  COmbrixApp::GetVersionNumber(version);
  EXPECT_EQ(shown[0].softwareVersion, version);
  frame->DestroyWindow();
}

TEST_F(MainFrameCommandsTest, StartupFileIsInstalledOnlyWhenTheUserHasNone) {
  // Installed from beside the program when the user has none; the user's
  // own file is never replaced.
  const std::filesystem::path root(folder.GetPath().str());
  // The shipped file lies in "autorun" and the user's in "Autorun"; on a case-sensitive file
  // system these are different names, so the spelling matters on each side.
  const std::string install = MakeFolder("install/autorun", {});
  Write(install + "/" + kStartupFileName, "[Button1]\nText=Shipped\n");
  ::setenv("TESSALY_INSTALL_DIR", (root / "install").c_str(), 1);
  ::setenv("TESSALY_DATA_DIR", (root / "data").c_str(), 1);
  // The test makes no data folder of its own, so the call has to create data/Autorun before it can
  // copy the file there.
  const CString user = PrepareStartupFile();
  EXPECT_EQ(user, CString((root / "data" / "Autorun" / kStartupFileName).c_str()));
  EXPECT_EQ(Read(user.str()), "[Button1]\nText=Shipped\n");
  // The text differs from the shipped one, so a second copy over the user's file would be seen in
  // the last read.
  Write(user.str(), "[Button1]\nText=Mine\n");
  EXPECT_EQ(PrepareStartupFile(), user);
  EXPECT_EQ(Read(user.str()), "[Button1]\nText=Mine\n");
  ::unsetenv("TESSALY_INSTALL_DIR");
  ::unsetenv("TESSALY_DATA_DIR");
}

TEST_F(MainFrameCommandsTest, PicturesOfTheHelpAndMachiningMenus) {
  app.WriteProfileString("Folders", "Addins", MakeFolder("addins", {"Frezy.so", "Otwory.so", "Kieszenie.so"}).c_str());
  app.WriteProfileString("Folders", "Tutorial", MakeFolder("tutorial", {"Kieszen.htm", "Profil.htm"}).c_str());
  auto frame = MakeFrame();
  CMenu* bar = ShowMenu(*frame, 130);
  frame->SetMachineType(1);
  frame->OnInitMenu(bar);
  QMenu help;
  // The menu is copied into a QMenu, which can be measured and drawn without being opened on a
  // screen.
  SubMenu(*bar, "&Pomoc")->FillQtMenu(help);
  help.adjustSize();
  QMenu machining;
  SubMenu(*bar, "&Obróbka")->FillQtMenu(machining);
  machining.adjustSize();
  // A loose lower limit, as the height in pixels depends on the font and style; it shows that the
  // menu has several rows, not an exact layout.
  EXPECT_GT(help.sizeHint().height(), 100);

#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  help.grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_help_menu.png");
  machining.grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_machining_menu.png");
#endif
  frame->DestroyWindow();
}

}  // namespace
