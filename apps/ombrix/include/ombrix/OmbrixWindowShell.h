// The CAM program's shell over Qt: the desktop's screen, colours and wait
// cursor, the file dialog, the splash window and about box of the dialog
// library, the pick cursors and the desktop's opener, and the main frame
// (views/MainFrame.h): what the program and its engines ask of the main
// window (status text, positions, progress, the variables panel, messages
// to every window below it) goes to the frame while it exists.
#pragma once

#include <memory>

#include "camapp/OmbrixShell.h"
#include "core/AutomationServer.h"
#include "core/UiSeams.h"
#include "model/MachineToolStatus.h"

class CMainFrame;
class CMultiDocTemplate;

class COmbrixWindowShell : public CHeadlessOmbrixShell {
 public:
  COmbrixWindowShell();
  ~COmbrixWindowShell() override;

  int GetWorkAreaBottom() override;
  COLORREF GetSysColor(int index) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  BOOL ShowFileDialog(COmbrixFileRequest& request) override;
  void SetUpSplash(BOOL show, const char* text) override;
  void OpenWithDesktop(const char* path) override { COmbrixShell::OpenWithDesktop(path); }
  void ShowAboutBox(const char* appName, DWORD versionNumber, const char* versionText) override;
  const void* LoadCursorResource(int id) override;

  // ---- The main frame
  bool HasMainWindow() override;
  BOOL CreateMainFrame(BOOL visible) override;
  // Each program opens in a document window of the main frame.
  CDocTemplate* MakeProgramTemplate(UINT nIDResource, const char* docString, CDocTemplate::Factory factory) override;
  // Serves the program's classes to other programs on the program's own
  // socket (one instance); a server started for automation ends after the
  // release of its last client object.
  void ConnectAutomationServer(const char* classId, bool startedForAutomation) override;
  // The hidden program's life as a server: serves until its end; FALSE
  // at once when another instance serves.
  BOOL RunAutomationServer();
  // Scripts open in editor windows of the main frame.
  CDocTemplate* MakeScriptTemplate() override;
  void ShowViewFrame(CView* view) override;
  void DestroyMainWindow() override;
  void ShowMainWindow(int showCommand) override;
  // The frame posts the start dialog's command itself when it is made.
  void RequestStartDialog() override {}
  void SetFrameMachineType(int type) override;
  void SetFrameInsertMode(int atSelection) override;
  void SendToDescendants(UINT message, WPARAM wParam, LPARAM lParam) override;
  int GetTabIndex(int kind) override;
  void SendMainCommand(UINT id) override;
  void SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override;
  // To the document window that shows the view's document.
  void SendToViewFrame(CView* view, UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetStatusText(const char* text) override;
  void ClearAttributePanel() override;
  void RefillAttributePanel(CDocument& doc) override;
  void PumpMessages() override;
  void* GetActiveFrame() override;
  CDocument* GetActiveDocument() override;
  bool HasVisualMenuPanel() override;
  void SendToVisualMenuPanel(UINT message, const char* text, int mode, bool post) override;

  // The frame while it has a window; null otherwise.
  CMainFrame* GetMainFrame() const;

 private:
  // The engines' progress, status and machine-state seams on the frame.
  class CFrameSeams;
  std::unique_ptr<CMainFrame> m_pFrame;
  std::unique_ptr<CFrameSeams> m_pSeams;
  // The program template the program owns; its windows close before the
  // main frame goes.
  CMultiDocTemplate* m_pTemplate = nullptr;
  CMultiDocTemplate* m_pScriptTemplate = nullptr;
  COleLocalServer m_server;
  void CloseDocumentWindows();
};
