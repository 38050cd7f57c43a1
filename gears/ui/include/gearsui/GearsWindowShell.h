// The gear designer's shell with windows: the main frame and the document
// windows of the gear template, the file and format dialogs, the splash
// and about box of the dialog library, the cursors, the language hand-over
// to the suite's services, the system colours and the metafile export of
// the active gear drawing. The dialogs of the design commands are
// CGearsUiShell's.
#pragma once

#include <memory>

#include "gearsui/GearsUiShell.h"

class CMultiDocTemplate;

namespace zovor {

class CMainFrame;

class CGearsWindowShell : public CGearsUiShell {
 public:
  CGearsWindowShell();
  ~CGearsWindowShell() override;

  bool CreateMainFrame() override;
  CDocTemplate* MakeDocTemplate(UINT nIDResource, const char* docString, CDocTemplate::Factory factory) override;
  void ShowMainWindow() override;
  // A desktop entry (applications/zovor.desktop) and the MIME type
  // "application/x-zovor-gear" for *.gear in the user's XDG data folder.
  void RegisterShellFileTypes(const char* programPath) override;
  void DestroyMainWindow() override;
  void SetUpSplash(bool show, const char* text) override;
  void ShowAboutBox(const char* appName, DWORD versionNumber, const char* versionText) override;
  bool ShowFileDialog(GearFileRequest& request) override;
  bool AskExportFormat(int& choice) override;
  bool ExportMetafile(CGearsDoc& document, const char* path) override;
  const void* LoadCursor(UINT id) override;
  void NotifyLanguage(WORD languageId, const char* folder) override;
  COLORREF GetSysColor(int index) const override;
  void PostCommand(UINT id) override;
  void ShowViewFrames(CGearsDoc& document) override;
  bool PromptSavePath(CString& path, bool replace) override;

  // The frame while it has a window; null otherwise.
  CMainFrame* GetMainFrame() const;

 private:
  std::unique_ptr<CMainFrame> m_pFrame;
  CMultiDocTemplate* m_pTemplate = nullptr;
  void CloseDocumentWindows();
};

}  // namespace zovor
