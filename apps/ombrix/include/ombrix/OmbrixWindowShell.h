// The CAM program's shell over Qt: the desktop's screen, colours and wait
// cursor, the file dialog, the splash window and about box of the dialog
// library, the pick cursors and the desktop's opener. The main frame is
// not here yet: what the program asks of it is kept as the headless shell
// keeps it (a stand-in that records), and the program has no main window
// to run a message loop for.
#pragma once

#include "camapp/OmbrixShell.h"

class COmbrixWindowShell : public CHeadlessOmbrixShell {
 public:
  int GetWorkAreaBottom() override;
  COLORREF GetSysColor(int index) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  BOOL ShowFileDialog(COmbrixFileRequest& request) override;
  void SetUpSplash(BOOL show, const char* text) override;
  void OpenWithDesktop(const char* path) override { COmbrixShell::OpenWithDesktop(path); }
  void ShowAboutBox(const char* appName, DWORD versionNumber, const char* versionText) override;
  const void* LoadCursorResource(int id) override;
};
