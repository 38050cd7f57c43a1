// The main frame's panels, tips and scripts: the status and HTML panels'
// messages, the shared tool tip, the script tool bar with its commands and
// the script host.
#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>
#include <new>
#include <string>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/ScriptControl.h"
#include "camapp/ScriptDocumentHook.h"
#include "core/Automation.h"
#include "core/CFile.h"
#include "core/CodePage.h"
#include "core/Exceptions.h"
#include "core/Folders.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "gui/FolderDialog.h"
#include "model/RunFlags.h"
#include "norvat/Folder.h"
#include "views/FrameCommands.h"
#include "views/HtmlViews.h"
#include "views/MainFrame.h"
#include "views/MyToolTip.h"
#include "views/StatusView.h"

namespace {

// The IDS numbers are repeated as digits inside the text that RegisterPanelStrings adds, so a
// number changed here has to change there too.
enum : UINT {
  ID_BROWSE_SCRIPTS = 33057,
  ID_SCRIPT_LIST = 33059,
  ID_EDIT_SCRIPT = 33060,
  ID_RUN_SCRIPT = 33061,
  ID_EXPORT_SCRIPT = 33062,
  IDS_SCRIPTS = 34592,
  IDS_BROWSE_SCRIPTS_TITLE = 34512,
  IDS_SCRIPT_TOO_BIG = 34469,
  IDS_NO_SCRIPT_CHOSEN = 34470,
};

constexpr int kTipHalfSize = 5;
constexpr int kTipWidth = 256;
constexpr int kTipInitialDelay = 25;
constexpr int kTipAutoPop = 10000;
constexpr int kTipReshow = 100;

constexpr DWORD kScriptBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                  CBRS_SIZE_DYNAMIC;

// The static flag makes the strings go in once, on the first call, however many frames map their
// messages.
void RegisterPanelStrings() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "34469 \"This script may be too big to load safely\\nDo you want to try anyway ?\"\n"
      "34470 \"Nie wybrano skryptu.\\nWybierz skrypt z listy na pasku Skrypty.\"\n"
      "34512 \"Browse to new Script folder\"\n"));
  (void)registered;
}

// Gives null when there is no application object or it is of another class, so callers test the
// result before they use it.
COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

}  // namespace

// ---------------------------------------------------------------------------
// Messages and commands

void CMainFrame::MapPanelMessages() {
  RegisterPanelStrings();
  // The bars make their panels by class name.
  CRuntimeClass::Register({RUNTIME_CLASS(CStatusView), RUNTIME_CLASS(CHtmlTabView), RUNTIME_CLASS(CHtmlToolBarView)});
  // Pointers travel as plain numbers in the message parameters. The sender has to keep the name or
  // request alive until the handler has returned, which a posted message would not ensure.
  MapMessage(CHtmlPaneView::WM_SHOW_HTML_PAGE,
             [this](WPARAM wParam, LPARAM) { return OnShowHtmlPage(reinterpret_cast<const char*>(wParam)); });
  MapMessage(WM_SHOW_TIP, [this](WPARAM wParam, LPARAM lParam) {
    return OnShowTip(reinterpret_cast<CWnd*>(wParam), reinterpret_cast<const CTipRequest*>(lParam));
  });
  // Answers 1 even when no tip exists, since there is then nothing to remove.
  MapMessage(WM_REMOVE_TIPS, [this](WPARAM, LPARAM) -> LRESULT {
    if (m_pToolTip) m_pToolTip->RemoveAll();
    return 1;
  });
  MapMessage(WM_RELAY_TIP_EVENT, [this](WPARAM, LPARAM lParam) -> LRESULT {
    const auto* event = reinterpret_cast<const CTipRelayEvent*>(lParam);
    if (event && m_pToolTip && m_pToolTip->HasWindow()) m_pToolTip->RelayEvent(*event);
    return 1;
  });
  MapMessage(WM_DOC_RUN_SCRIPT, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    auto* doc = reinterpret_cast<CDocument*>(wParam);
    const char* path = reinterpret_cast<const char*>(lParam);
    // Any PathKind result but 3 is refused with 0 before the script host is touched.
    if (!doc || !path || folders::PathKind(path) != 3) return 0;
    // The result of the run is dropped: the 1 below says that the path was accepted, not that the
    // script ran to its end.
    RunScriptFile(doc, path);
    return 1;
  });

  MapCommand(ID_BROWSE_SCRIPTS, [this] { OnBrowseScriptFolder(); });
  // Empty because the user's choice arrives through the selection handler set in CreateScriptBars.
  // The entry still gives the list a command that can be enabled and disabled.
  MapCommand(ID_SCRIPT_LIST, [] {});
  MapCommand(ID_EDIT_SCRIPT, [this] { OnEditScript(); });
  MapCommand(ID_RUN_SCRIPT, [this] { RunCurrentScript(); });
  MapCommand(ID_EXPORT_SCRIPT, [] {});
  for (UINT id : {ID_BROWSE_SCRIPTS, ID_SCRIPT_LIST})
    MapUpdateCommandUI(id, [](CCmdUI* ui) { ui->Enable(NoRunInProgress()); });
  // The state is worked out from m_strCurrentScript at each update, so SelectScript and
  // OnBrowseScriptFolder need not touch the buttons themselves.
  MapUpdateCommandUI(ID_EDIT_SCRIPT, [this](CCmdUI* ui) { ui->Enable(NoRunInProgress() && !m_strCurrentScript.IsEmpty()); });
  MapUpdateCommandUI(ID_RUN_SCRIPT, [this](CCmdUI* ui) { ui->Enable(!m_strCurrentScript.IsEmpty()); });
  MapUpdateCommandUI(ID_EXPORT_SCRIPT, [](CCmdUI* ui) { ui->Enable(FALSE); });
}

// Turns a page name into a path in the visual interface folder and passes it to the panes in the
// HTML bar. A null or empty name, or a bar without a window, gives 0.
LRESULT CMainFrame::OnShowHtmlPage(const char* name) {
  if (!name || !*name || !m_wndHtmlBar.IsWindow()) return 0;
  const CString folder = App() ? App()->GetVisualInterfaceFolder() : CString();
  const CString path = folders::JoinPath(folder.GetString(), name);
  if (!m_wndHtmlBar.IsVisible()) ShowControlBar(&m_wndHtmlBar, TRUE);
  // The text belongs to the local path and is gone when this method returns, so a pane that needs
  // it later must take a copy.
  m_wndHtmlBar.SendMessageToDescendants(CHtmlPaneView::WM_VISUAL_PAGE, reinterpret_cast<WPARAM>(path.GetString()), 0);
  return 1;
}

// ---------------------------------------------------------------------------
// Tips

void CMainFrame::CreateToolTip() {
  // The old tip is destroyed before its successor is made, so the frame does not own two at once.
  m_pToolTip.reset();
  auto tip = std::make_unique<CMyToolTip>(this);
  // A tip whose window could not be made is dropped here. m_pToolTip then stays null and OnShowTip
  // answers 0.
  if (tip->HasWindow()) m_pToolTip = std::move(tip);
}

void CMainFrame::DestroyToolTip() { m_pToolTip.reset(); }

LRESULT CMainFrame::OnShowTip(CWnd* pWnd, const CTipRequest* request) {
  if (!request || !request->point) return 0;
  // A request with this flag is dropped as soon as one document is open. Without a COmbrixApp the
  // test is passed over and the tip is shown.
  if ((request->flags & CTipRequest::kOnlyWithoutDocument) && App() && App()->CountDocuments() > 0) return 0;
  if (!m_pToolTip || !m_pToolTip->HasWindow()) return 0;
  const POINT& p = *request->point;
  // The tool area is a square around the point: for (100, 40) it runs from 95 to 105 across and
  // from 35 to 45 down.
  const RECT rect{std::min(p.x - kTipHalfSize, p.x + kTipHalfSize), std::min(p.y - kTipHalfSize, p.y + kTipHalfSize),
                  std::max(p.x - kTipHalfSize, p.x + kTipHalfSize), std::max(p.y - kTipHalfSize, p.y + kTipHalfSize)};
  m_pToolTip->SetTool(pWnd, rect, request->text.GetString());
  m_pToolTip->SetMaxTipWidth(kTipWidth);
  m_pToolTip->SetDelayTimes(kTipInitialDelay, kTipAutoPop, kTipReshow);
  return 1;
}

// ---------------------------------------------------------------------------
// The script bars

BOOL CMainFrame::CreateScriptBars() {
  if (!m_wndScriptBar.CreateScriptToolBar(this, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, kScriptBarStyle)) return FALSE;
  // The list keeps the address of a member of this frame, so the entry is good only while the
  // frame lives.
  OmbrixToolBars().push_back(&m_wndScriptBar);
  m_wndScriptBar.SetSelectionHandler([this](const CString& name) { SelectScript(name.GetString()); });
  if (!m_wndScriptHost.Create(this)) return FALSE;
  // This text is added by RegisterMainFrameResources, not by RegisterPanelStrings.
  const CString caption = LoadResString(IDS_SCRIPTS);
  m_wndScriptBar.SetBarCaption(caption.GetString());
  m_wndScriptHost.SetBarCaption(caption.GetString());
  return TRUE;
}

// Needs the windows made by CreateScriptBars and returns quietly without them. Docking is enabled
// on both bars before either is docked.
void CMainFrame::DockScriptBars(int toolbarLayout) {
  if (!m_wndScriptBar.IsWindow() || !m_wndScriptHost.IsWindow()) return;
  m_wndScriptBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  m_wndScriptHost.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
  DockControlBar(&m_wndScriptHost, AFX_IDW_DOCKBAR_BOTTOM);
  DockControlBarLeftOf(&m_wndScriptBar, &m_wndMainBar);
  // The host starts hidden but keeps its window, which is what the script methods below test for.
  ShowControlBar(&m_wndScriptHost, FALSE);
  // Layout 0 hides the script bar too; other values leave it as docked.
  if (toolbarLayout == 0) ShowControlBar(&m_wndScriptBar, FALSE);
}

void CMainFrame::FillScriptList() {
  if (!m_wndScriptBar.IsWindow() || !App()) return;
  CAutoComboBox& list = m_wndScriptBar.GetScriptList();
  // Filling chooses nothing; only the user's choice sets the script.
  const QSignalBlocker quiet(list.GetSafeHwnd());
  CFolder::GetAll(list, "*.vbs", App()->GetScriptsFolder().GetString());
  // Clears the selection, so the list does not show a script that m_strCurrentScript does not
  // hold.
  list.SetCurSel(-1);
}

void CMainFrame::EmptyScriptList() {
  if (!m_wndScriptBar.IsWindow()) return;
  const QSignalBlocker quiet(m_wndScriptBar.GetScriptList().GetSafeHwnd());
  m_wndScriptBar.GetScriptList().ResetContent();
}

// The single place where a choice becomes the current script; a null name is treated as an empty
// one.
void CMainFrame::SelectScript(const char* lpszName) {
  const CString folder = App() ? App()->GetScriptsFolder() : CString();
  m_strCurrentScript = CFolder::ChangePathTo(folder.GetString(), lpszName ? lpszName : "");
}

void CMainFrame::OnBrowseScriptFolder() {
  if (!App()) return;
  m_strScriptFolderText = App()->GetScriptsFolder();
  CFolderDialog dialog(LoadResString(IDS_BROWSE_SCRIPTS_TITLE).GetString(), m_strScriptFolderText.GetString(), this);
  if (dialog.DoModal() == IDOK && !dialog.GetFolderPath().IsEmpty()) {
    // The folder has to be stored before FillScriptList, which reads it back from the application.
    // The current script is cleared because it was chosen from the old folder. Cancelling, or an
    // empty path, leaves folder, list and script alone.
    App()->SetScriptsFolder(dialog.GetFolderPath().GetString());
    m_strCurrentScript.Empty();
    EmptyScriptList();
    FillScriptList();
  }
  m_strScriptFolderText.Empty();
}

void CMainFrame::OnEditScript() {
  if (m_strCurrentScript.IsEmpty()) return;
  if (ScriptDocumentHook().edit) ScriptDocumentHook().edit(m_strCurrentScript.GetString());
}

// ---------------------------------------------------------------------------
// The script host

void CMainFrame::ResetScriptEngine() {
  IDispatch* control = m_wndScriptHost.IsWindow() ? m_wndScriptHost.GetScriptControl() : nullptr;
  if (!control) return;
  try {
    // A CException from the reset stops here, so callers cannot tell a failed reset from a good
    // one.
    CScriptControl(control).Reset();
  } catch (const CException&) {
  }
}

// TRUE stands for kRan alone; a missing control and the other outcomes of RunFile all give FALSE.
BOOL CMainFrame::RunScriptFile(CDocument* pDoc, const char* lpszPath) {
  IDispatch* control = m_wndScriptHost.IsWindow() ? m_wndScriptHost.GetScriptControl() : nullptr;
  if (!control) return FALSE;
  return CScriptControl(control).RunFile(pDoc, lpszPath) == CScriptControl::kRan;
}

void CMainFrame::RunCurrentScript() {
  if (!m_wndScriptHost.IsWindow()) return;
  if (m_strCurrentScript.IsEmpty()) {
    AfxMessageBox(IDS_NO_SCRIPT_CHOSEN, MB_ICONEXCLAMATION);
    return;
  }
  // Saving comes before the size test and the run, because both work from the file on disk.
  if (ScriptDocumentHook().saveModified) ScriptDocumentHook().saveModified();
  CFileStatus status;
  // A file of exactly kScriptSizeLimit bytes runs without a question. If the status cannot be
  // read, the question is skipped and RunScriptFile gets the path as it is. No is the default
  // button.
  if (CFile::GetStatus(m_strCurrentScript.GetString(), status) &&
      static_cast<long long>(status.m_size) > kScriptSizeLimit &&
      AfxMessageBox(IDS_SCRIPT_TOO_BIG, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return;
  CMDIChildWnd* child = MDIGetActive();
  // With no active child window the script is run with a null document.
  RunScriptFile(child ? child->GetActiveDocument() : nullptr, m_strCurrentScript.GetString());
}

void CMainFrame::ReportScriptError() {
  IDispatch* control = m_wndScriptHost.IsWindow() ? m_wndScriptHost.GetScriptControl() : nullptr;
  if (control) CScriptControl(control).ReportError();
}
