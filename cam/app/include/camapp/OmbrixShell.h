// What the CAM program asks of the desktop while it reads its settings or
// starts other programs: the screen's work area, the system colours and
// the wait cursor; and what the document asks of its main window: the
// messages and commands it sends, the status bar, the variables panel and
// its small dialogs. The program installs its window layer's shell; without
// one the headless shell answers with fixed values and records the calls.
#pragma once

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
  // A view is invalidated and repainted at once.
  virtual void RedrawViewNow(C3dView* /*view*/) {}
  // An open- or save-file dialog over request; TRUE on OK with the chosen
  // path in request.file. Without a window layer: cancelled.
  virtual BOOL ShowFileDialog(COmbrixFileRequest& /*request*/) { return FALSE; }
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
  void SendMainCommand(UINT id) override;
  void SendToMainWindow(UINT message, WPARAM, LPARAM) override {
    m_calls.push_back(CString::Formatted("SendToMainWindow 0x%X", message));
  }
  void PostToMainWindow(UINT message, WPARAM, LPARAM) override {
    m_calls.push_back(CString::Formatted("PostToMainWindow 0x%X", message));
  }
  void SetStatusText(const char* text) override;
  void ClearAttributePanel() override;
  void RefillAttributePanel(CDocument& doc) override;
  int ShowZvalueDialog(const char* caption, double& value) override;
  int ShowDirectionDialog(const char* name, const char* text, int& choice) override;
  int ShowExportBitmapDialog(const char* fileName) override;
  void UpdateStatusPanel() override { m_calls.emplace_back("UpdateStatusPanel"); }
  void RedrawViewNow(C3dView* /*view*/) override { m_calls.emplace_back("RedrawViewNow"); }
  bool HasVisualMenuPanel() override { return m_hasVisualMenuPanel; }
  void SendToVisualMenuPanel(UINT message, const char* text, int mode, bool post) override {
    m_calls.push_back(CString::Formatted("%sToVisualMenuPanel 0x%X %s %d", post ? "Post" : "Send", message, text, mode));
  }

  // Answers of the dialogs: the button, then the value or choice given.
  bool m_hasMainWindow = true;
  bool m_hasVisualMenuPanel = false;
  int m_dialogAnswer = IDCANCEL;
  double m_zValue = 0.0;
  int m_directionChoice = 0;
  CString m_statusText;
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
