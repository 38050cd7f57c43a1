// The main frame's program-wide commands: replay speed and animation
// tuning, the tool bars' visibility and options, language, preferences,
// tips, help pages; the menus rebuilt on every opening (Add-ins, Tutorial,
// and the machining and tools menus of the machine kind); the autosave
// timer; the start dialog.
#include <algorithm>
#include <cstdio>
#include <functional>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/Module.h"
#include "core/StringTable.h"
#include "forms/JobForms.h"
#include "forms/ToolForms.h"
#include "model/NcEditor.h"
#include "model/RunFlags.h"
#include "norvat/Folder.h"
#include "norvat/StringUtils.h"
#include "services/Cv32Exports.h"
#include "views/FrameCommands.h"
#include "views/MainFrame.h"
#include "views/MyToolTip.h"
#include "views/StartCommands.h"
#include "views/StatusView.h"
#include "MainFrameResources.h"

namespace {

COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

std::function<void(const CStartDialogRequest&)>& StartDialogHook() {
  static std::function<void(const CStartDialogRequest&)> hook;
  return hook;
}

constexpr int kFastestReplay = 3;
constexpr int kSlowestReplay = -3;
constexpr double kFeedScaleStep = 5.0;
constexpr double kFeedScaleMost = 1000.0;
constexpr double kFeedScaleLeast = 0.001;
constexpr UINT kMinute = 60000;

// ---------------------------------------------------------------------------
// Menus found by their text

// The sub-menu of the last item of the menu whose text is that one; null
// when none has it.
CMenu* FindSubMenu(const CMenu& menu, const CString& text) {
  CMenu* found = nullptr;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    CString item;
    menu.GetMenuString(static_cast<UINT>(i), item, MF_BYPOSITION);
    if (item == text)
      if (CMenu* sub = menu.GetSubMenu(i)) found = sub;
  }
  return found;
}

// A sub-menu kept for the run: it holds the shared items, so it stays a
// menu after the menu bar that showed it is gone.
class CKeptMenu {
 public:
  CMenu* Get() const { return m_holder.GetMenuItemCount() > 0 ? m_holder.GetSubMenu(0) : nullptr; }
  void Keep(const CMenu* menu) {
    if (Get() == menu) return;
    m_holder.DestroyMenu();
    m_holder.CreatePopupMenu();
    m_holder.AppendMenu(MF_POPUP, menu, "");
  }
  void Forget() { m_holder.DestroyMenu(); }

 private:
  CMenu m_holder;
};

void FillMenu(CMenu& menu, const std::vector<CPopupItem>& table) {
  while (menu.GetMenuItemCount() > 0) menu.DeleteMenu(0, MF_BYPOSITION);
  for (const CPopupItem& item : table) {
    if (item.command == 0) menu.AppendMenu(MF_SEPARATOR);
    else menu.AppendMenu(MF_STRING, item.command, item.text);
  }
}

// A machine-dependent menu: found by its text, else the one found before.
struct CMachineMenu {
  UINT textId;
  const std::vector<CPopupItem>& (*table)(int kind);
  CKeptMenu kept;

  void Rebuild(const CMenu& bar, int kind, bool kindChanged) {
    if (CMenu* found = FindSubMenu(bar, LoadResString(textId))) kept.Keep(found);
    CMenu* menu = kept.Get();
    if (!menu) return;
    // A menu bar loaded afresh brings the menu empty: it is filled even
    // though the kind is the one of the last rebuild.
    const std::vector<CPopupItem>& items = table(kind);
    if (kindChanged || (menu->GetMenuItemCount() == 0 && !items.empty())) FillMenu(*menu, items);
  }
};

CMachineMenu& MachiningMenu() {
  static CMachineMenu menu{CMainFrame::IDS_MACHINING_MENU, MachiningMenuTable, {}};
  return menu;
}
CMachineMenu& ToolsMenu() {
  static CMachineMenu menu{CMainFrame::IDS_TOOLS_MENU, ToolsMenuTable, {}};
  return menu;
}

// The Add-ins or Tutorial sub-menu: the files of a folder, listed once per
// run, under the Help menu.
struct CFileMenu {
  UINT textId;
  UINT firstId;
  bool appendToBar;  // without a Help menu the sub-menu goes on the bar
  void (*list)(std::vector<CString>& names);
  std::vector<CString> names;
  bool listed = false;
  CMenu popup;

  void Install(CMenu& bar) {
    if (!listed) {
      listed = true;
      list(names);
      if (names.size() > static_cast<size_t>(CMainFrame::kMaxMenuFiles)) names.resize(CMainFrame::kMaxMenuFiles);
    }
    if (names.empty()) return;
    const CString text = LoadResString(textId);
    CMenu* help = FindSubMenu(bar, LoadResString(CMainFrame::IDS_HELP_MENU));
    CMenu* sub = help ? FindSubMenu(*help, text) : nullptr;
    // Appended to a bar without a Help menu before: not again.
    if (!sub && !help && appendToBar) sub = FindSubMenu(bar, text);
    if (!sub) {
      if (!help && !appendToBar) return;
      if (!popup.IsMenu()) popup.CreatePopupMenu();
      if (help) {
        help->InsertMenu(3, MF_BYPOSITION | MF_SEPARATOR);
        help->InsertMenu(4, MF_BYPOSITION | MF_POPUP, &popup, text.GetString());
      } else {
        bar.AppendMenu(MF_POPUP, &popup, text.GetString());
      }
      // The frame shows the changed bar once the opening menu closes.
      sub = &popup;
    }
    if (sub->GetMenuItemCount() > 0) return;
    for (size_t i = 0; i < names.size(); ++i) {
      CString title = names[i];
      CFolder::SetExtension(title, nullptr);
      sub->AppendMenu(MF_STRING, firstId + static_cast<UINT>(i), title.GetString());
    }
  }

  void Forget() {
    names.clear();
    listed = false;
    popup.DestroyMenu();
  }
};

bool IsFolder(const CString& path) {
  return !path.IsEmpty() && CFolder::Exists(path.GetString()) == CFolder::IsFolder;
}

// Plug-in modules are listed under the names they are loaded by.
void ListAddins(std::vector<CString>& names) {
  const CString folder = App() ? App()->GetAddinsFolder() : CString();
  if (!IsFolder(folder)) return;
  for (const CString& file : AfxFindModuleFiles(folder.GetString(), "*.dll")) {
    CString name = file;
    CFolder::SetExtension(name, "dll");
    names.push_back(name);
  }
}

void ListTutorials(std::vector<CString>& names) {
  const CString folder = App() ? App()->GetTutorialFolder() : CString();
  if (!IsFolder(folder)) return;
  CStringArray files;
  CFolder::GetAll(files, "*.htm", folder.GetString());
  for (int i = 0; i < files.GetSize(); ++i) names.push_back(files[i]);
}

CFileMenu& AddinsMenu() {
  static CFileMenu menu{CMainFrame::IDS_ADDINS, CMainFrame::ID_ADDIN_FIRST, true, ListAddins, {}, false, {}};
  return menu;
}
CFileMenu& TutorialMenu() {
  static CFileMenu menu{CMainFrame::IDS_TUTORIAL, CMainFrame::ID_TUTORIAL_FIRST, false, ListTutorials, {}, false, {}};
  return menu;
}

void ShowInformation(const CString& text) { AfxMessageBox(text.GetString(), MB_OK | MB_ICONINFORMATION); }

void ShowFeedScale() {
  ShowInformation(CString::Formatted("Current Animation Feed scale is %.3f", g_AnimationFeedScale));
}

void StoreFeedScale(double scale) {
  g_AnimationFeedScale = scale;
  if (App()) App()->SetGlobalFeedScale(scale);
  ShowFeedScale();
}

void StoreTickCount(int ticks) {
  g_AnimationTicks = ticks;
  if (App()) App()->SetGlobalTickCount(ticks);
  ShowInformation(CString::Formatted("Current Animation Tick count is %d", ticks));
}

}  // namespace

// ---------------------------------------------------------------------------
// The command table

void CMainFrame::MapFrameCommands() {
  // Replay speed and animation tuning.
  MapCommand(ID_REPLAY_FASTER, [this] {
    if (g_AnimationSpeed < kFastestReplay) ++g_AnimationSpeed;
    if (auto* status = dynamic_cast<CStatusView*>(GetStatusView())) status->UpdateState();
  });
  MapUpdateCommandUI(ID_REPLAY_FASTER, [](CCmdUI* ui) { ui->Enable(g_AnimationSpeed < kFastestReplay); });
  MapCommand(ID_REPLAY_SLOWER, [this] {
    if (g_AnimationSpeed > kSlowestReplay) --g_AnimationSpeed;
    if (auto* status = dynamic_cast<CStatusView*>(GetStatusView())) status->UpdateState();
  });
  MapUpdateCommandUI(ID_REPLAY_SLOWER, [](CCmdUI* ui) { ui->Enable(g_AnimationSpeed > kSlowestReplay); });
  MapCommand(ID_FEED_SCALE_UP, [] {
    const double scale = g_AnimationFeedScale * kFeedScaleStep;
    StoreFeedScale(scale > kFeedScaleMost ? 1.0 : scale);
  });
  MapCommand(ID_FEED_SCALE_DOWN, [] {
    const double scale = g_AnimationFeedScale / kFeedScaleStep;
    StoreFeedScale(scale < kFeedScaleLeast ? 1.0 : scale);
  });
  MapCommand(ID_TICK_COUNT_UP, [] { StoreTickCount(g_AnimationTicks + 1); });
  MapCommand(ID_TICK_COUNT_DOWN, [] { StoreTickCount(g_AnimationTicks - 1 == 0 ? 1 : g_AnimationTicks - 1); });

  // Language, preferences, tips, help pages, the start dialog.
  MapCommand(ID_LANGUAGE, [this] { OnLanguage(); });
  MapUpdateCommandUI(ID_LANGUAGE, [](CCmdUI* ui) { ui->Enable(NoRunInProgress()); });
  MapCommand(ID_PREFERENCES, [] {
    if (App()) App()->DoPreferences();
  });
  MapUpdateCommandUI(ID_PREFERENCES, [](CCmdUI* ui) { ui->Enable(NoRunInProgress()); });
  MapCommand(ID_TOOL_TIPS, [this] { OnToolTipsDialog(); });
  MapUpdateCommandUI(ID_TOOL_TIPS, [](CCmdUI* ui) { ui->SetCheck(App() && App()->GetShowTips() != 0); });
  MapCommand(ID_DISTRIBUTOR_PAGE, [this] { OnDistributorPage(); });
  MapCommand(ID_QUICK_HELP, [] {
    if (App()) App()->ShowExternalCommandHelp();
  });
  MapCommandRange(ID_TUTORIAL_FIRST, ID_TUTORIAL_LAST, [this](UINT id) { OnTutorial(id); });
  MapCommand(ID_START_DIALOG, [this] { ShowStartDialog(); });
  MapUpdateCommandUI(ID_START_DIALOG, [](CCmdUI* ui) { ui->SetCheck(1); });
  MapToolBarCommands();
}

void CMainFrame::MapToolBarCommands() {
  const auto anyVisible = [] {
    return std::any_of(OmbrixToolBars().begin(), OmbrixToolBars().end(),
                       [](CToolBarEx* bar) { return bar->IsWindow() && bar->IsVisible(); });
  };
  MapCommand(ID_SHOW_ALL_TOOLBARS, [this] {
    for (CControlBar* bar : std::initializer_list<CControlBar*>{&m_wndMainBar, &m_wndOperationsBar, &m_wndMiscBar,
                                                                &m_wndScriptBar, &m_wndBrowserBar})
      if (bar->IsWindow() && !bar->IsVisible()) ShowControlBar(bar, TRUE);
  });
  MapCommand(ID_TOOLBARS, [this, anyVisible] {
    const BOOL show = anyVisible() ? FALSE : TRUE;
    for (CToolBarEx* bar : OmbrixToolBars())
      if (bar->IsWindow()) ShowControlBar(bar, show);
  });
  MapUpdateCommandUI(ID_TOOLBARS, [anyVisible](CCmdUI* ui) { ui->SetCheck(anyVisible() ? 1 : 0); });
  MapCommand(ID_LARGE_ICONS, [this] {
    SetToolbarIconOptions(GetIconOption() == CToolBarEx::ioLargeIcons ? CToolBarEx::ioSmallIcons
                                                                      : CToolBarEx::ioLargeIcons);
  });
  MapUpdateCommandUI(ID_LARGE_ICONS, [this, anyVisible](CCmdUI* ui) {
    ui->SetCheck(GetIconOption() == CToolBarEx::ioLargeIcons ? 1 : 0);
    ui->Enable(anyVisible());
  });
  MapCommand(ID_ICONS_LARGE, [this] { SetToolbarIconOptions(CToolBarEx::ioLargeIcons); });
  MapCommand(ID_ICONS_SMALL, [this] { SetToolbarIconOptions(CToolBarEx::ioSmallIcons); });
  MapCommand(ID_TEXT_NONE, [this] { SetToolbarTextOptions(CToolBarEx::toNoTextLabels); });
  MapCommand(ID_TEXT_LABELS, [this] { SetToolbarTextOptions(CToolBarEx::toTextLabels); });
  MapCommand(ID_CUSTOMISE, [this] {
    CCustomiseDlgFields fields(this);
    RunNcDialog(dynamic_cast<COmbrixDoc*>(GetActiveDocument()), fields);
  });
  // One command per bar shows or hides it, checked while it shows.
  const struct {
    UINT id;
    CControlBar* bar;
  } toggles[] = {{ID_MAIN_BAR, &m_wndMainBar},     {ID_OPERATIONS_BAR, &m_wndOperationsBar},
                 {ID_MISC_BAR, &m_wndMiscBar},     {ID_SCRIPT_BAR, &m_wndScriptBar},
                 {ID_BROWSER_BAR, &m_wndBrowserBar}, {ID_TAB_BAR, &m_wndTabBar}};
  for (const auto& t : toggles) {
    CControlBar* bar = t.bar;
    MapCommand(t.id, [this, bar] {
      if (bar->IsWindow()) ShowControlBar(bar, bar->IsVisible() ? FALSE : TRUE);
    });
    MapUpdateCommandUI(t.id, [bar](CCmdUI* ui) { ui->SetCheck(bar->IsWindow() && bar->IsVisible() ? 1 : 0); });
  }
  MapCommand(ID_TABBED_TOOLBARS, [] {});
  MapUpdateCommandUI(ID_TABBED_TOOLBARS, [](CCmdUI* ui) { ui->SetCheck(1); });
}

// ---------------------------------------------------------------------------
// Menus

const std::vector<CString>& CMainFrame::GetAddinList() { return AddinsMenu().names; }
const std::vector<CString>& CMainFrame::GetTutorialList() { return TutorialMenu().names; }

void CMainFrame::ForgetMenuFiles() {
  AddinsMenu().Forget();
  TutorialMenu().Forget();
  MachiningMenu().kept.Forget();
  ToolsMenu().kept.Forget();
}

void CMainFrame::OnInitMenu(CMenu* pMenu) {
  CMDIFrameWnd::OnInitMenu(pMenu);
  if (!pMenu) return;
  AddinsMenu().Install(*pMenu);
  TutorialMenu().Install(*pMenu);
  if (m_nToolBarMachineKind == -1) return;
  const bool kindChanged = m_nToolBarMachineKind != m_nMenuMachineKind;
  m_nMenuMachineKind = m_nToolBarMachineKind;
  RebuildMachineMenus(*pMenu, kindChanged);
}

void CMainFrame::RebuildMachineMenus(CMenu& bar, bool kindChanged) {
  ToolsMenu().Rebuild(bar, m_nMenuMachineKind, kindChanged);
  MachiningMenu().Rebuild(bar, m_nMenuMachineKind, kindChanged);
}

void CMainFrame::OnTutorial(UINT id) {
  const size_t index = id - ID_TUTORIAL_FIRST;
  const std::vector<CString>& pages = GetTutorialList();
  if (index >= pages.size() || !App()) return;
  const CString path = CFolder::MakePathName(App()->GetTutorialFolder().GetString(), pages[index].GetString());
  if (CFolder::Exists(path.GetString()) == CFolder::IsFile) GetOmbrixShell().OpenWithDesktop(path.GetString());
  else ShowErrorMessage(IDS_TUTORIAL_MISSING, path.GetString());
}

void CMainFrame::OnDistributorPage() {
  char contact[257] = {};
  if (!Cv32_GetOemStrings(Cv32_GetOemID(), 0, nullptr, 256, contact, 0, nullptr, 0, nullptr)) return;
  const CString address = CStringUtils::GetLine(contact, 5, '|');
  if (!address.IsEmpty()) GetOmbrixShell().OpenWithDesktop(address.GetString());
}

void CMainFrame::OnLanguage() {
  const WORD language = Cv32_GetLanguageID(static_cast<CWnd*>(this));
  if (language == COmbrixApp::kNoLanguage || !App()) return;
  if (!App()->LoadLanguageResources(language)) return;
  ShowWarningMessage(IDS_LANGUAGE_NEXT_START);
  App()->SetLanguageId(language);
}

void CMainFrame::OnToolTipsDialog() {
  CToolTipsDlgFields fields;
  const int mode = ToolTipModeFromButton(RunNcDialog(dynamic_cast<COmbrixDoc*>(GetActiveDocument()), fields));
  if (mode < 0) return;
  if (mode == 0) DestroyToolTip();
  else if (!m_pToolTip) CreateToolTip();
  if (App()) App()->SetShowTips(mode);
}

// ---------------------------------------------------------------------------
// Tool-bar options

void CMainFrame::SetToolbarTextOptions(int option) { ApplyToolBarOption(true, option); }
void CMainFrame::SetToolbarIconOptions(int option) { ApplyToolBarOption(false, option); }

void CMainFrame::ApplyToolBarOption(bool text, int option) {
  GetOmbrixShell().BeginWaitCursor();
  const auto set = [text, option](CToolBarEx& bar) {
    if (text) bar.SetTextOptions(option);
    else bar.SetIconOptions(option);
    bar.SaveState();
  };
  const auto* doc = dynamic_cast<COmbrixDoc*>(GetActiveDocument());
  int activeKind = doc ? doc->GetMachineKind() : m_nToolBarMachineKind;
  if (activeKind != 1 && activeKind != 2) activeKind = 1;
  for (CToolBarEx* bar : OmbrixToolBars()) {
    if (!bar->IsWindow()) continue;
    const bool operations = bar == &m_wndOperationsBar;
    if (!operations && bar != &m_wndMiscBar) {
      set(*bar);
      continue;
    }
    // These bars keep their options for each kind's buttons.
    const auto resources = [operations](int kind) {
      const MachineBarResources row = MachineBarsOf(kind);
      return operations ? std::pair{row.operations, row.operationsLarge} : std::pair{row.misc, row.miscLarge};
    };
    const bool visible = bar->IsVisible() != FALSE;
    if (visible) ShowControlBar(bar, FALSE);
    for (int kind : {1, 2}) {
      const auto [small, large] = resources(kind);
      if (small && bar->LoadToolBar(small) && bar->DoDefaultSetup(small, large)) set(*bar);
    }
    const auto [small, large] = resources(activeKind);
    if (small && bar->LoadToolBar(small)) bar->DoDefaultSetup(small, large);
    if (visible) ShowControlBar(bar, TRUE);
  }
  RecalcLayout();
  GetOmbrixShell().EndWaitCursor();
}

// ---------------------------------------------------------------------------
// Autosave

void CMainFrame::ArmAutosaveTimer() {
  COmbrixApp* app = App();
  if (!app || !app->GetAutoSave()) return;
  const UINT interval = static_cast<UINT>(std::max(app->GetSaveInterval(), 0)) * kMinute;
  if (interval == 0) return;
  m_nAutosaveTimer = SetTimer(ID_AUTOSAVE_TIMER, interval);
  // The interval stays unrecorded: the first tick sets the timer again
  // with whatever the settings say by then.
  m_nAutosaveInterval = 0;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != ID_AUTOSAVE_TIMER) {
    CMDIFrameWnd::OnTimer(nIDEvent);
    return;
  }
  if (App()) App()->SaveAllBackups();
  ReexamineAutosave();
}

void CMainFrame::ReexamineAutosave() {
  COmbrixApp* app = App();
  const bool on = app && app->GetAutoSave();
  const UINT interval = on ? static_cast<UINT>(std::max(app->GetSaveInterval(), 0)) * kMinute : 0;
  if (m_nAutosaveTimer && (!on || interval != m_nAutosaveInterval)) {
    KillTimer(ID_AUTOSAVE_TIMER);
    m_nAutosaveTimer = 0;
    m_nAutosaveInterval = 0;
  }
  if (on && !m_nAutosaveTimer) {
    m_nAutosaveInterval = interval;
    if (interval) m_nAutosaveTimer = SetTimer(ID_AUTOSAVE_TIMER, interval);
  }
}

// ---------------------------------------------------------------------------
// The start dialog

void CMainFrame::ShowStartDialog() {
  COmbrixApp* app = App();
  if (!app || !app->m_bShowStartDialog) return;
  if (!StartDialogHook()) return;
  CStartDialogRequest request;
  request.handler = &OnStartDialogCommand;
  request.iniFile = PrepareStartupFile();
  request.appName = "Milling && Turning";
  if (!COmbrixApp::GetVersionNumber(request.softwareVersion)) request.softwareVersion = 0;
  request.appVersion = 6;
  StartDialogHook()(request);
}

void CMainFrame::SetStartDialogHook(std::function<void(const CStartDialogRequest&)> hook) {
  StartDialogHook() = std::move(hook);
}
