/*
 * Carries the program's requests to Qt and to the main frame. Requests for the frame go through
 * GetMainFrame, which gives null unless the frame has a window, so they do nothing or return a
 * neutral value before it is made and after it is destroyed. Progress, status and machine state
 * arrive through CFrameSeams, installed with the frame. Document templates and the frame may be
 * made in either order, as each step links what already exists. Teardown closes the document
 * windows, then removes the seams, then destroys the frame's window.
 */
#include "ombrix/OmbrixWindowShell.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "camapp/OmbrixDoc.h"
#include "core/WinApp.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/SplashWnd.h"
#include "dialogs/StartDialog.h"
#include "gui/Cursor.h"
#include "gui/DocTemplateWnd.h"
#include "views/ScriptView.h"
#include "gui/FileDialog.h"
#include "views/AttributeFormView.h"
#include "views/ChildFrame.h"
#include "views/MainFrame.h"
#include "views/StartCommands.h"

namespace {

// Packs red into the low byte, then green, then blue, and drops alpha. Red 255, green 128, blue 0
// gives 255 + 128 * 256 = 33023.
COLORREF ToColorRef(const QColor& c) {
  return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace

int COmbrixWindowShell::GetWorkAreaBottom() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // QRect's bottom is the last row inside the area: top 0 and height 1040 give 1039. Without a
  // screen the headless value answers.
  return screen ? screen->availableGeometry().bottom() : CHeadlessOmbrixShell::GetWorkAreaBottom();
}

COLORREF COmbrixWindowShell::GetSysColor(int index) {
  const QPalette palette = QApplication::palette();
  switch (index) {
    case kButtonFace: return ToColorRef(palette.color(QPalette::Button));
    case kButtonText: return ToColorRef(palette.color(QPalette::ButtonText));
    case kLightEdge: return ToColorRef(palette.color(QPalette::Light));
    default: return CHeadlessOmbrixShell::GetSysColor(index);
  }
}

// Qt stacks override cursors, so each begin needs its own end; nested waits keep the wait cursor
// until the outermost one ends.
void COmbrixWindowShell::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void COmbrixWindowShell::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

BOOL COmbrixWindowShell::ShowFileDialog(COmbrixFileRequest& request) {
  CString extension = request.defaultExtension;
  // Strips any leading run of stars and dots, so "*.cnc" and ".cnc" both become "cnc".
  extension.TrimLeft("*.");
  const DWORD flags = request.open ? CFileDialog::OFN_FILEMUSTEXIST | CFileDialog::OFN_PATHMUSTEXIST
                                   : CFileDialog::OFN_OVERWRITEPROMPT;
  CFileDialog dialog(request.open, extension.GetString(), request.file.GetString(), flags,
                     request.filter.IsEmpty() ? nullptr : request.filter.GetString());
  // On cancel the request keeps the file it came with; only an accepted dialog changes it.
  if (dialog.DoModal() != IDOK) return FALSE;
  request.file = dialog.GetPathName();
  return TRUE;
}

// Only sets class-wide splash state; the splash itself is shown by the hook that CreateMainFrame
// gives the frame.
void COmbrixWindowShell::SetUpSplash(BOOL show, const char* text) {
  CHeadlessOmbrixShell::SetUpSplash(show, text);
  CSplashWnd::EnableSplashScreen(show);
  CSplashWnd::SetLongTime(FALSE);
  CSplashWnd::SetTextDisplay(text);
}

void COmbrixWindowShell::ShowAboutBox(const char* appName, DWORD versionNumber, const char* versionText) {
  CAboutDialogEx about;
  about.SetAppName(appName);
  about.SetAppVersion(versionNumber, versionText);
  about.About();
}

const void* COmbrixWindowShell::LoadCursorResource(int id) {
  // The leading :: reaches the global function; without it the name would find this member and
  // call itself.
  return ::LoadCursorResource(static_cast<UINT>(id));
}

// ---------------------------------------------------------------------------
// The main frame

class COmbrixWindowShell::CFrameSeams : public CProgressSink, public CStatusSink, public CMachineStatus {
 public:
  // Each setter returns the receiver it replaces, which is kept so that the destructor can put it
  // back.
  explicit CFrameSeams(COmbrixWindowShell& shell)
      : m_shell(shell),
        m_progress(SetProgressSink(this)),
        m_status(SetStatusSink(this)),
        m_machine(SetMachineStatus(this)) {}
  ~CFrameSeams() override {
    SetMachineStatus(m_machine);
    SetStatusSink(m_status);
    SetProgressSink(m_progress);
  }
  // A copy would put the earlier receivers back a second time when it was destroyed, cutting off
  // the original while it was still in use.
  CFrameSeams(const CFrameSeams&) = delete;
  CFrameSeams& operator=(const CFrameSeams&) = delete;

  void BeginProgress(int count, const char* text) override {
    if (CMainFrame* frame = m_shell.GetMainFrame()) frame->BeginProgressText(count, text);
  }
  void StepProgress() override {
    if (CMainFrame* frame = m_shell.GetMainFrame()) frame->StepProgress();
  }
  void SetStatusText(const char* text) override {
    if (CMainFrame* frame = m_shell.GetMainFrame()) frame->SetStatusText(text);
  }
  void ShowFramePosition(double x, double y, double z) override {
    if (CMainFrame* frame = m_shell.GetMainFrame()) frame->ShowPosition(x, y, z);
  }
  // The status half goes to the status panel.
  void UpdateState() override {
    if (CMachineStatus* panel = Panel()) panel->UpdateState();
  }
  void SetPosition(double x, double y, double z) override {
    if (CMachineStatus* panel = Panel()) panel->SetPosition(x, y, z);
  }
  void SetCycleTime(const char* text) override {
    if (CMachineStatus* panel = Panel()) panel->SetCycleTime(text);
  }
  void SetSpindleSpeed(double rpm) override {
    if (CMachineStatus* panel = Panel()) panel->SetSpindleSpeed(rpm);
  }
  void SetFeed(double feed, BOOL perMinute) override {
    if (CMachineStatus* panel = Panel()) panel->SetFeed(feed, perMinute);
  }
  void SetTool(const char* description, int number) override {
    if (CMachineStatus* panel = Panel()) panel->SetTool(description, number);
  }
  void SetTurret(int turret) override {
    if (CMachineStatus* panel = Panel()) panel->SetTurret(turret);
  }

 private:
  CMachineStatus* Panel() const {
    CMainFrame* frame = m_shell.GetMainFrame();
    // The status view is reached through its CMachineStatus side. The cast gives null when there
    // is no view or it lacks that interface, and the callers then skip the update.
    return frame ? dynamic_cast<CMachineStatus*>(frame->GetStatusView()) : nullptr;
  }
  COmbrixWindowShell& m_shell;
  CProgressSink* m_progress;
  CStatusSink* m_status;
  CMachineStatus* m_machine;
};

COmbrixWindowShell::COmbrixWindowShell() = default;

// Repeats the steps of DestroyMainWindow for a shell that goes without that call. After such a
// call the checks make the steps harmless: the seams are already gone and IsWindow stops a second
// destroy.
COmbrixWindowShell::~COmbrixWindowShell() {
  CloseDocumentWindows();
  m_pSeams.reset();
  // Cleared only when it is this frame, so a main window set by someone else stays.
  if (m_pFrame && AfxGetMainWnd() == m_pFrame.get()) AfxSetMainWnd(nullptr);
  if (m_pFrame && m_pFrame->IsWindow()) m_pFrame->DestroyWindow();
}

CMainFrame* COmbrixWindowShell::GetMainFrame() const {
  // The frame object can outlive its window, because DestroyMainWindow keeps m_pFrame, so the
  // pointer alone does not show that the frame is usable.
  return m_pFrame && m_pFrame->IsWindow() ? m_pFrame.get() : nullptr;
}

bool COmbrixWindowShell::HasMainWindow() { return GetMainFrame() != nullptr; }

// Does nothing when a frame with a window exists. The templates made earlier are linked here;
// later ones link themselves when they are made.
BOOL COmbrixWindowShell::CreateMainFrame(BOOL /*visible*/) {
  if (GetMainFrame()) return TRUE;
  // Both hooks are set before LoadFrame, so they are in place for anything the frame does while it
  // is being made.
  CMainFrame::SetSplashHook([](CWnd* frame) { CSplashWnd::ShowSplashScreen(frame); });
  CMainFrame::SetStartDialogHook([](const CStartDialogRequest& request) {
    CStartDialogEx record;
    record.SetExternalButtonCmnd(reinterpret_cast<void*>(request.handler));
    record.SetStrIniFile(request.iniFile.GetString());
    record.SetAppName(request.appName.GetString());
    record.SetSoftwareVersion(request.softwareVersion);
    record.SetAppVersion(request.appVersion);
    record.Start();
  });
  auto frame = std::make_unique<CMainFrame>();
  // The frame is stored only once it has loaded. On failure it is freed here, and the main window
  // pointer and templates are untouched.
  if (!frame->LoadFrame()) return FALSE;
  m_pFrame = std::move(frame);
  AfxSetMainWnd(m_pFrame.get());
  if (m_pTemplate) m_pTemplate->SetMainFrame(m_pFrame.get(), CMainFrame::IDR_MAINFRAME);
  if (m_pScriptTemplate) m_pScriptTemplate->SetMainFrame(m_pFrame.get(), CMainFrame::IDR_MAINFRAME);
  // Seams that exist are kept. Replacing them would build the new ones first, saving pointers to
  // the old ones as the earlier receivers; the old ones' destructor would then unhook the new,
  // whose own destructor would later restore dangling pointers.
  if (!m_pSeams) m_pSeams = std::make_unique<CFrameSeams>(*this);
  return TRUE;
}

CDocTemplate* COmbrixWindowShell::MakeProgramTemplate(UINT nIDResource, const char* docString,
                                                     CDocTemplate::Factory factory) {
  auto* docTemplate = new CMultiDocTemplate(nIDResource, docString, std::move(factory), &CChildFrame::CreateFor);
  if (CMainFrame* frame = GetMainFrame()) docTemplate->SetMainFrame(frame, CMainFrame::IDR_MAINFRAME);
  // The shell keeps a plain pointer and does not own the template, so CloseDocumentWindows must
  // check that it still exists before using it.
  m_pTemplate = docTemplate;
  return docTemplate;
}

void COmbrixWindowShell::ConnectAutomationServer(const char* /*classId*/, bool startedForAutomation) {
  // An interactive start that finds another instance serving leaves it be.
  m_server.RegisterRunning(nullptr, startedForAutomation);
}

BOOL COmbrixWindowShell::RunAutomationServer() {
  // False when the registration in ConnectAutomationServer did not leave this instance serving, so
  // a hidden start ends at once instead of waiting for clients.
  if (!m_server.IsRunning()) return FALSE;
  m_server.Run();
  return TRUE;
}

CDocTemplate* COmbrixWindowShell::MakeScriptTemplate() {
  std::unique_ptr<CMultiDocTemplate> docTemplate = CScriptDoc::MakeTemplate();
  if (CMainFrame* frame = GetMainFrame()) docTemplate->SetMainFrame(frame, CMainFrame::IDR_MAINFRAME);
  // Ownership leaves with the return value; the member only watches the template.
  m_pScriptTemplate = docTemplate.release();
  return m_pScriptTemplate;
}

// The documents' windows live in the main frame: they and their documents
// close before it goes (the program has asked about saving by then).
void COmbrixWindowShell::CloseDocumentWindows() {
  // Goes over the addresses of the two members, so that setting docTemplate to null clears the
  // member itself and not a copy.
  for (CMultiDocTemplate** owned : {&m_pTemplate, &m_pScriptTemplate}) {
    CMultiDocTemplate*& docTemplate = *owned;
    if (!docTemplate) continue;
    // The program owns the template: once it has gone there is nothing left.
    const CWinApp* app = AfxGetApp();
    // Only compares addresses with the application's list. The pointer may already dangle here, so
    // it must not be followed before this test.
    const bool alive = app && std::any_of(app->GetDocTemplates().begin(), app->GetDocTemplates().end(),
                                          [&](const auto& t) { return t.get() == docTemplate; });
    if (!alive) {
      docTemplate = nullptr;
      continue;
    }
    if (docTemplate->GetFrameCount() > 0) docTemplate->CloseAllDocuments();
    // The template is unlinked from the frame but its pointer is kept, so a later CreateMainFrame
    // can link it to a new frame.
    docTemplate->SetMainFrame(nullptr, 0);
  }
}

// The frame object stays in m_pFrame after its window is destroyed. From then on GetMainFrame
// gives null, and the requests that go through it fall away.
void COmbrixWindowShell::DestroyMainWindow() {
  CloseDocumentWindows();
  m_pSeams.reset();
  if (!m_pFrame) return;
  if (AfxGetMainWnd() == m_pFrame.get()) AfxSetMainWnd(nullptr);
  if (m_pFrame->IsWindow()) m_pFrame->DestroyWindow();
}

void COmbrixWindowShell::ShowMainWindow(int showCommand) {
  CMainFrame* frame = GetMainFrame();
  // A hidden start, as for automation, has a frame that is never shown here. Every other command
  // is treated alike, as a plain show.
  if (!frame || showCommand == CWinApp::kShowHidden) return;
  frame->ShowWindow(SW_SHOW);
  frame->UpdateWindow();
}

void COmbrixWindowShell::SetFrameMachineType(int type) {
  if (CMainFrame* frame = GetMainFrame()) frame->SetMachineType(type);
}

void COmbrixWindowShell::SetFrameInsertMode(int atSelection) {
  if (CMainFrame* frame = GetMainFrame()) frame->ShowInsertMode(atSelection != 0);
}

void COmbrixWindowShell::SendToDescendants(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CMainFrame* frame = GetMainFrame()) frame->SendMessageToDescendants(message, wParam, lParam);
}

int COmbrixWindowShell::GetTabIndex(int kind) {
  CMainFrame* frame = GetMainFrame();
  // Without a frame the answer is -1.
  return frame ? frame->GetTabIndex(kind) : -1;
}

void COmbrixWindowShell::SendMainCommand(UINT id) {
  if (CMainFrame* frame = GetMainFrame()) frame->SendMessage(WM_COMMAND, id, 0);
}

void COmbrixWindowShell::SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CMainFrame* frame = GetMainFrame()) frame->SendMessage(message, wParam, lParam);
}

void COmbrixWindowShell::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  // A posted message may be handled after this returns, so its parameters must not point to the
  // caller's locals, unlike those of SendToMainWindow.
  if (CMainFrame* frame = GetMainFrame()) frame->PostMessage(message, wParam, lParam);
}

void COmbrixWindowShell::SetStatusText(const char* text) {
  if (CMainFrame* frame = GetMainFrame()) frame->SetStatusText(text ? text : "");
}

void COmbrixWindowShell::ClearAttributePanel() {
  CMainFrame* frame = GetMainFrame();
  if (CAttributeFormView* panel = frame ? frame->GetVariablesView() : nullptr) panel->OnUpdate(HINT_DOC_DELETE_CONTENTS);
}

void COmbrixWindowShell::RefillAttributePanel(CDocument& doc) {
  CMainFrame* frame = GetMainFrame();
  // A document that is not a COmbrixDoc, such as a script, casts to null, so the panel is given no
  // document.
  if (CAttributeFormView* panel = frame ? frame->GetVariablesView() : nullptr)
    panel->SetDocument(dynamic_cast<COmbrixDoc*>(&doc));
}

void COmbrixWindowShell::PumpMessages() { GetEventPump().Pump(); }

void COmbrixWindowShell::SendToViewFrame(CView* view, UINT message, WPARAM wParam, LPARAM lParam) {
  CMainFrame* frame = GetMainFrame();
  // The window is found by the view's document, not by the view. A null view, or a document with
  // no window in the frame, drops the message.
  if (CChildFrame* child = frame && view ? CChildFrame::FindFrame(*frame, view->GetDocument()) : nullptr)
    child->SendMessage(message, wParam, lParam);
}

void COmbrixWindowShell::ShowViewFrame(CView* view) {
  CMainFrame* frame = GetMainFrame();
  CChildFrame* child = frame && view ? CChildFrame::FindFrame(*frame, view->GetDocument()) : nullptr;
  if (!child) return;
  child->ShowWindow(SW_SHOW);
  child->MDIActivate();
  // Also brings up a main frame that was left hidden, since the activated child would otherwise
  // stay out of sight inside it.
  frame->ShowWindow(SW_SHOW);
}

void* COmbrixWindowShell::GetActiveFrame() {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->MDIGetActive() : nullptr;
}

CDocument* COmbrixWindowShell::GetActiveDocument() {
  CMainFrame* frame = GetMainFrame();
  return frame ? frame->GetActiveDocument() : nullptr;
}

bool COmbrixWindowShell::HasVisualMenuPanel() {
  CMainFrame* frame = GetMainFrame();
  return frame && frame->GetHtmlTabView();
}

void COmbrixWindowShell::SendToVisualMenuPanel(UINT message, const char* text, int mode, bool post) {
  CMainFrame* frame = GetMainFrame();
  CWnd* panel = frame ? frame->GetHtmlTabView() : nullptr;
  if (!panel) return;
  if (!post) {
    // The caller's pointer is passed as it is, null included, because the panel handles it before
    // this returns. The posted path turns null into an empty text.
    panel->SendMessage(message, reinterpret_cast<WPARAM>(text), mode);
    return;
  }
  // A posted text must outlive the caller's: the panel gets a copy, later.
  const CString copy = text ? text : "";
  // The panel's widget is the timer's context, so Qt drops the call if the widget is destroyed
  // first. The panel is looked up again when the call runs, and the text pointer it receives is
  // valid only during that message.
  QTimer::singleShot(0, panel->GetSafeHwnd(), [this, message, copy, mode] {
    CMainFrame* now = GetMainFrame();
    if (CWnd* target = now ? now->GetHtmlTabView() : nullptr)
      target->SendMessage(message, reinterpret_cast<WPARAM>(copy.GetString()), mode);
  });
}
