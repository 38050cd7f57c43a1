// The program's side of the start dialog: the record the main frame fills
// before it shows the dialog, and the "$OMBRIX:" button commands the
// dialog hands back (OnStartDialogCommand). The commands reach the program
// through a CStartCommandHost: the main frame's own one, or a stand-in a
// test installs.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

// What the start commands ask of the program.
class CStartCommandHost {
 public:
  virtual ~CStartCommandHost() = default;
  // A command sent (carried out now) or posted (later) to the main window.
  virtual void SendCommand(UINT id) = 0;
  virtual void PostCommand(UINT id) = 0;
  // The documents of every template.
  virtual int CountDocuments() = 0;
  // The older document closed after the usual save question.
  virtual void CloseFirstDocument() = 0;
  // The newest entry of the recent-file list; empty when none.
  virtual CString GetRecentFile() = 0;
  virtual void OpenDocument(const char* path) = 0;
  virtual void SetMachineId(int id) = 0;
  // Message 0x7823 to the main window's active frame: 1 when its document
  // holds no geometry; 0 without a frame.
  virtual long long AskActiveFrameHasNoGeometry() = 0;
  // The visual-menu panel: whether there is one, and a command for it
  // (message 0x7813 with the mode), sent or posted.
  virtual bool HasVisualMenu() = 0;
  virtual void SendVisualCommand(const char* text, int mode, bool post) = 0;
  // Where the set-up plug-in "Rigprep.dll" would be (it need not exist).
  virtual CString GetSetupPluginPath() = 0;
  // The program file under a folder kept in the settings store (key under
  // "Software", its last part the value's name); empty when not stored.
  virtual CString GetRegisteredProgramPath(const char* keyPath, const char* fileName) = 0;
  // Starts the program, not waited for; FALSE when it did not start.
  virtual BOOL StartProgram(const char* path) = 0;
  // The information sound.
  virtual void Beep() = 0;
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
};

// What the start dialog is shown with (the dialog library's record is
// filled from it by the program's shell).
struct CStartDialogRequest {
  int (*handler)(const char* command, const char* arguments) = nullptr;
  CString iniFile;
  CString appName;
  DWORD softwareVersion = 0;
  DWORD appVersion = 0;
};

// The handler the start dialog calls for every "$OMBRIX:" button: 1 closes
// the dialog, 0 and 2 leave it open.
int OnStartDialogCommand(const char* command, const char* arguments);
// The same against a given host.
int RunStartCommand(CStartCommandHost& host, const char* command, const char* arguments);

// The host OnStartDialogCommand uses (the main frame's by default); null
// puts the default back. The host before.
CStartCommandHost* SetStartCommandHost(CStartCommandHost* host);

// The start dialog's button file: "Ombrix Startup.INI" of the user's
// "Autorun" folder. When the user has none, the one that ships with the
// program (in "autorun" beside it) is copied there first. The path.
CString PrepareStartupFile();
// The shipped copy (it may be missing).
CString ShippedStartupFile();
constexpr const char* kStartupFileName = "Ombrix Startup.INI";
