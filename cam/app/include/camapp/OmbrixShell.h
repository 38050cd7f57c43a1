// What the CAM program asks of the desktop while it reads its settings or
// starts other programs: the screen's work area, the system colours and
// the wait cursor; and what the document asks of its main window: the
// messages and commands it sends, the status bar, the variables panel and
// its small dialogs. The program installs its window layer's shell; without
// one the headless shell answers with fixed values and records the calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Document.h"
#include "core/Types.h"

class C3dView;

// A picture drawn in memory, for the document's preview: its device
// context and, when drawing is done, the picture as a PNG file's bytes.
class IImageDevice {
 public:
  virtual ~IImageDevice() = default;
  virtual CDC& GetDC() = 0;
  virtual std::vector<BYTE> EncodePng() const = 0;
};

// What a file dialog is asked for: the starting file, the default extension
// ("*.tlf"), the filter ("Text (*.x)|*.x||"), whether the file must exist
// (open) or overwriting is confirmed (save), and the folder the places bar
// offers beside the system's places.
struct COmbrixFileRequest {
  BOOL open = TRUE;
  CString title;  // empty: the dialog's own
  CString file;
  CString defaultExtension;
  CString filter;
  CString placesFolder;
};

class COmbrixShell {
 public:
  // The system colour indexes the settings ask for.
  static constexpr int kButtonFace = 15;
  static constexpr int kButtonText = 18;
  static constexpr int kLightEdge = 20;

  virtual ~COmbrixShell() = default;
  // The bottom pixel row of the primary screen's work area.
  virtual int GetWorkAreaBottom() = 0;
  virtual COLORREF GetSysColor(int index) = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;

  // ---- The document's main window (nothing happens without one)
  virtual bool HasMainWindow() { return false; }
  // The main frame adapts its menus and tool bars to the machine type.
  virtual void SetFrameMachineType(int /*type*/) {}
  // The main frame shows whether new operations go after the selection.
  virtual void SetFrameInsertMode(int /*atSelection*/) {}
  // A message to all descendants of the main frame.
  virtual void SendToDescendants(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}
  // A message to the frame of a view.
  virtual void SendToViewFrame(CView* /*view*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}
  // The frame of a view shown and activated, and the main window shown.
  virtual void ShowViewFrame(CView* /*view*/) {}
  // A command to the main window.
  virtual void SendMainCommand(UINT /*id*/) {}
  // A message sent, or posted, to the main window.
  virtual void SendToMainWindow(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}
  virtual void PostToMainWindow(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {}
  virtual void SetStatusText(const char* /*text*/) {}
  // The variables panel: emptied, or filled from the document and repainted.
  virtual void ClearAttributePanel() {}
  virtual void RefillAttributePanel(CDocument& /*doc*/) {}
  // The Z-value dialog with its caption: IDOK and the value, or IDCANCEL.
  virtual int ShowZvalueDialog(const char* /*caption*/, double& /*value*/) { return IDCANCEL; }
  // The direction dialog: the geometry's name, the text and the chosen
  // button (0 clockwise, 1 counter-clockwise, 2 ambiguous) in and out.
  virtual int ShowDirectionDialog(const char* /*name*/, const char* /*text*/, int& /*choice*/) { return IDCANCEL; }
  // The export-bitmap dialog for the active view with a proposed file.
  virtual int ShowExportBitmapDialog(const char* /*fileName*/) { return IDCANCEL; }
  // The user's pictures folder (no separator at the end).
  virtual CString GetPicturesFolder() { return CString(); }
  // A white picture of that size to draw in; none without a window layer.
  virtual std::unique_ptr<IImageDevice> CreateImageDevice(int /*width*/, int /*height*/) { return nullptr; }
  // The main frame's status panel shows the run flags again (when it has one).
  virtual void UpdateStatusPanel() {}
  // The index of the main frame's tab that shows a panel of that kind (1 the
  // status panel); -1 when there is none.
  virtual int GetTabIndex(int /*kind*/) { return -1; }
  // A view is invalidated and repainted at once.
  virtual void RedrawViewNow(C3dView* /*view*/) {}
  // An open- or save-file dialog over request; TRUE on OK with the chosen
  // path in request.file. Without a window layer: cancelled.
  virtual BOOL ShowFileDialog(COmbrixFileRequest& /*request*/) { return FALSE; }
  // The backup-name dialog with the proposed name in and the chosen one
  // out: IDOK or IDCANCEL. Without a window layer: cancelled.
  virtual int ShowBackupNameDialog(CString& /*name*/) { return IDCANCEL; }
  // Handles the waiting window messages and runs the idle work.
  virtual void PumpMessages() {}

  // ---- Start-up of the windowed program (COmbrixApp::InitInstance)
  // Serves the program's creatable classes to other programs under the
  // program document's class id (single instance).
  virtual void ConnectAutomationServer(const char* /*classId*/, bool /*startedForAutomation*/) {}
  // The splash window: whether it shows, and its two lines of text.
  virtual void SetUpSplash(BOOL /*show*/, const char* /*text*/) {}
  // Creates the main frame (shown later, or kept hidden); FALSE when it
  // could not be made. Without a window layer there is none.
  virtual BOOL CreateMainFrame(BOOL /*visible*/) { return FALSE; }
  // The program's document template: a windowed program gives each
  // document a window of its own in the main frame.
  virtual CDocTemplate* MakeProgramTemplate(UINT nIDResource, const char* docString, CDocTemplate::Factory factory) {
    return new CDocTemplate(nIDResource, docString, std::move(factory));
  }
  // The script editor's template (135); none without a window layer.
  virtual CDocTemplate* MakeScriptTemplate() { return nullptr; }
  virtual void DestroyMainWindow() {}
  // The main window takes dropped files and the desktop's open requests;
  // the program's file type is made known to the desktop.
  virtual void RegisterDesktopFileTypes() {}
  // Shows the main window with the show command, updates it and refreshes
  // the status view's state display.
  virtual void ShowMainWindow(int /*showCommand*/) {}
  // The main frame posts itself the start dialog's command (which shows
  // the dialog only while the application asks for it).
  virtual void RequestStartDialog() {}
  // Prints a program opened for the desktop's print request (to the named
  // printer, or the default one when empty); FALSE when it was not printed.
  virtual BOOL PrintDocument(CDocument& /*doc*/, const char* /*printer*/) { return FALSE; }

  // ---- Help, about box, cursors, the active window
  // Hands a file (a help file) to the desktop's opener, not waited for.
  virtual void OpenWithDesktop(const char* path);
  // The about box with the program's name, version number and text.
  virtual void ShowAboutBox(const char* /*appName*/, DWORD /*versionNumber*/, const char* /*versionText*/) {}
  // The window layer's cursor of a resource id; null when it has none.
  virtual const void* LoadCursorResource(int /*id*/) { return nullptr; }
  // The main frame's active child frame and its document; null without.
  virtual void* GetActiveFrame() { return nullptr; }
  virtual CDocument* GetActiveDocument() { return nullptr; }
  // The main frame's visual-menu panel: whether it has one, and a command
  // text sent (or posted) to it with the message and the mode.
  virtual bool HasVisualMenuPanel() { return false; }
  virtual void SendToVisualMenuPanel(UINT /*message*/, const char* /*text*/, int /*mode*/, bool /*post*/) {}
};

// Installs a shell (nullptr: the headless one) and returns the one before.
COmbrixShell* SetOmbrixShell(COmbrixShell* shell);
COmbrixShell& GetOmbrixShell();

// A 1024 x 768 screen, the usual light-grey button colours; every call is
// kept in Calls() as its name.
class CHeadlessOmbrixShell : public COmbrixShell {
 public:
  int GetWorkAreaBottom() override;
  COLORREF GetSysColor(int index) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

  bool HasMainWindow() override { return m_hasMainWindow; }
  void SetFrameMachineType(int type) override;
  void SetFrameInsertMode(int atSelection) override;
  void SendToDescendants(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SendToViewFrame(CView* view, UINT message, WPARAM wParam, LPARAM lParam) override;
  void ShowViewFrame(CView*) override { m_calls.emplace_back("ShowViewFrame"); }
  void SendMainCommand(UINT id) override;
  void SendToMainWindow(UINT message, WPARAM, LPARAM) override {
    m_calls.push_back(CString::Formatted("SendToMainWindow 0x%X", message));
  }
  // A command (0x111) is kept with its id.
  void PostToMainWindow(UINT message, WPARAM wParam, LPARAM) override {
    m_calls.push_back(message == 0x111 ? CString::Formatted("PostToMainWindow 0x111 %u", static_cast<unsigned>(wParam))
                                       : CString::Formatted("PostToMainWindow 0x%X", message));
  }
  void SetStatusText(const char* text) override;
  void ClearAttributePanel() override;
  void RefillAttributePanel(CDocument& doc) override;
  int ShowZvalueDialog(const char* caption, double& value) override;
  int ShowDirectionDialog(const char* name, const char* text, int& choice) override;
  int ShowExportBitmapDialog(const char* fileName) override;
  void UpdateStatusPanel() override { m_calls.emplace_back("UpdateStatusPanel"); }
  int GetTabIndex(int kind) override {
    m_calls.push_back(CString::Formatted("GetTabIndex %d", kind));
    return m_tabIndex;
  }
  int m_tabIndex = -1;
  void RedrawViewNow(C3dView* /*view*/) override { m_calls.emplace_back("RedrawViewNow"); }
  void PumpMessages() override {
    m_calls.emplace_back("PumpMessages");
    if (m_onPump) m_onPump();
  }
  void ConnectAutomationServer(const char* classId, bool automated) override {
    m_calls.push_back(CString::Formatted("ConnectAutomationServer %s%s", classId, automated ? " automated" : ""));
  }
  void SetUpSplash(BOOL show, const char* text) override {
    m_calls.push_back(CString::Formatted("SetUpSplash %d %s", show ? 1 : 0, text));
  }
  BOOL CreateMainFrame(BOOL visible) override {
    m_calls.emplace_back(visible ? "CreateMainFrame visible" : "CreateMainFrame hidden");
    return m_mainFrameCreated;
  }
  void DestroyMainWindow() override { m_calls.emplace_back("DestroyMainWindow"); }
  void RegisterDesktopFileTypes() override { m_calls.emplace_back("RegisterDesktopFileTypes"); }
  void ShowMainWindow(int showCommand) override { m_calls.push_back(CString::Formatted("ShowMainWindow %d", showCommand)); }
  void RequestStartDialog() override { m_calls.emplace_back("RequestStartDialog"); }
  void OpenWithDesktop(const char* path) override { m_calls.push_back(CString("OpenWithDesktop ") + path); }
  void ShowAboutBox(const char* appName, DWORD number, const char* text) override {
    m_calls.push_back(CString::Formatted("ShowAboutBox %s 0x%08X %s", appName, static_cast<unsigned>(number), text));
  }
  // A distinct made-up handle for each id.
  const void* LoadCursorResource(int id) override {
    m_calls.push_back(CString::Formatted("LoadCursorResource %d", id));
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(0x1000 + id));
  }
  void* GetActiveFrame() override { return m_activeFrame; }
  CDocument* GetActiveDocument() override { return m_activeDocument; }
  void* m_activeFrame = nullptr;
  CDocument* m_activeDocument = nullptr;
  BOOL PrintDocument(CDocument& doc, const char* printer) override {
    m_calls.push_back(CString::Formatted("PrintDocument %s %s", doc.GetTitle().GetString(), printer));
    return TRUE;
  }
  int ShowBackupNameDialog(CString& name) override {
    m_calls.push_back("ShowBackupNameDialog " + name);
    if (m_dialogAnswer == IDOK && !m_backupName.IsEmpty()) name = m_backupName;
    return m_dialogAnswer;
  }
  bool HasVisualMenuPanel() override { return m_hasVisualMenuPanel; }
  void SendToVisualMenuPanel(UINT message, const char* text, int mode, bool post) override {
    m_calls.push_back(CString::Formatted("%sToVisualMenuPanel 0x%X %s %d", post ? "Post" : "Send", message, text, mode));
  }

  // Answers of the dialogs: the button, then the value or choice given.
  bool m_hasMainWindow = true;
  BOOL m_mainFrameCreated = TRUE;
  bool m_hasVisualMenuPanel = false;
  int m_dialogAnswer = IDCANCEL;
  double m_zValue = 0.0;
  int m_directionChoice = 0;
  CString m_statusText;
  CString m_backupName;
  std::function<void()> m_onPump;  // what a pumped message does  // the name the backup-name dialog gives back
  int m_workAreaBottom = 768;
  COLORREF m_buttonFace = 0xF0F0F0;
  COLORREF m_buttonText = 0x000000;
  COLORREF m_lightEdge = 0xFFFFFF;
  std::vector<CString> m_calls;
};

// Shows the wait cursor for the lifetime of the object.
class CWaitCursorScope {
 public:
  CWaitCursorScope() { GetOmbrixShell().BeginWaitCursor(); }
  ~CWaitCursorScope() { GetOmbrixShell().EndWaitCursor(); }
  CWaitCursorScope(const CWaitCursorScope&) = delete;
  CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;
};
