/*
 * Carries out the command codes of the startup dialog, such as $OMBRIX:NEW. OnStartDialogCommand
 * hands the code to RunStartCommand, which picks a handler; the handlers reach the application and
 * the main window through a host object that SetStartCommandHost can replace. An empty or unknown
 * code gives 0, and handlers answer 1 or 2 depending on how the command went. Several handlers
 * judge success by the number of open documents after a command. Apart from that,
 * PrepareStartupFile finds the user's startup file and fills it from the shipped one when it is
 * missing.
 */
#include "views/StartCommands.h"

#include <QApplication>

#include <string>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "camapp/Spawn.h"
#include "core/Folders.h"
#include "core/MessageService.h"
#include "core/Module.h"
#include "gui/FrameWnd.h"
#include "norvat/Folder.h"

namespace {

enum : UINT {
  ID_FILE_NEW = 57600,
  ID_FILE_OPEN = 57601,
  ID_APP_EXIT = 57665,
  ID_MACHINE_SETUP = 32875,
  ID_IMPORT_GEOMETRY = 32902,
  ID_OPEN_EXAMPLES = 32908,
  WM_VISUAL_PAGE = 0x7813,
  WM_HAS_NO_GEOMETRY = 0x7823,
};

// Null when the running application is of another class. The host methods below then answer 0 or
// an empty string, or do nothing.
COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// The program's own host: the application and its main window.
class CProgramStartHost : public CStartCommandHost {
 public:
  void SendCommand(UINT id) override { GetOmbrixShell().SendMainCommand(id); }
  // A posted command waits in the message queue and runs after the current handler has returned,
  // while SendCommand has finished its work on return.
  void PostCommand(UINT id) override { GetOmbrixShell().PostToMainWindow(WM_COMMAND, id, 0); }
  int CountDocuments() override { return App() ? App()->CountDocuments() : 0; }
  void CloseFirstDocument() override {
    if (App()) App()->CloseDocuments(TRUE);
  }
  CString GetRecentFile() override { return App() ? App()->GetRecentFile() : CString(); }
  void OpenDocument(const char* path) override {
    if (App()) App()->OpenDocumentFile(path);
  }
  void SetMachineId(int id) override {
    if (App()) App()->SetMachineId(id);
  }
  long long AskActiveFrameHasNoGeometry() override {
    // The shell hands the active document window out as a CMDIChildWnd.
    auto* frame = static_cast<CMDIChildWnd*>(GetOmbrixShell().GetActiveFrame());
    return frame ? frame->SendMessage(WM_HAS_NO_GEOMETRY, 0, 0) : 0;
  }
  bool HasVisualMenu() override { return GetOmbrixShell().HasVisualMenuPanel(); }
  void SendVisualCommand(const char* text, int mode, bool post) override {
    GetOmbrixShell().SendToVisualMenuPanel(WM_VISUAL_PAGE, text, mode, post);
  }
  CString GetSetupPluginPath() override {
    return AfxModuleFilePath(CFolder::GetProgramFilesSubFolder("ExternalCmd").GetString(), "Rigprep.dll");
  }
  CString GetRegisteredProgramPath(const char* keyPath, const char* fileName) override {
    return COmbrixApp::GetRegistryFolderPath(keyPath, fileName);
  }
  BOOL StartProgram(const char* path) override {
    CSpawn spawn;
    return spawn.Run(SW_SHOWNORMAL, path, FALSE);
  }
  void Beep() override { QApplication::beep(); }
  void BeginWaitCursor() override { GetOmbrixShell().BeginWaitCursor(); }
  void EndWaitCursor() override { GetOmbrixShell().EndWaitCursor(); }
};

CStartCommandHost*& CurrentHost() {
  // Returning a reference to the static pointer lets SetStartCommandHost assign through the same
  // function that Host reads.
  static CStartCommandHost* host = nullptr;
  return host;
}

CStartCommandHost& Host() {
  static CProgramStartHost program;
  // The pointer is read on each call, so a host that has been set or taken away counts from the
  // next command on.
  return CurrentHost() ? *CurrentHost() : program;
}

// When a new or opened program has made two documents, the older one goes.
bool CloseFirstOfTwo(CStartCommandHost& host) {
  // Two is the sign that a command added a document to the one already open. With 1, as after a
  // cancelled dialog, nothing is closed and the caller learns of it from false.
  if (host.CountDocuments() != 2) return false;
  host.CloseFirstDocument();
  return true;
}

int Example(CStartCommandHost& host) {
  host.SendCommand(ID_OPEN_EXAMPLES);
  return CloseFirstOfTwo(host) ? 1 : 2;
}

int Continue(CStartCommandHost& host) {
  const CString recent = host.GetRecentFile();
  if (!recent.IsEmpty()) {
    host.OpenDocument(recent.GetString());
    // The beep below serves two cases: there is no recent file, or opening it did not bring the
    // count to two.
    if (CloseFirstOfTwo(host)) return 1;
  }
  host.Beep();
  return 2;
}

int NewProgram(CStartCommandHost& host) {
  const CString plugin = host.GetSetupPluginPath();
  // The plug-in is used only if its file exists and the visual menu is there to receive the
  // command; otherwise the machine setup command is posted. The result is 1 on both ways.
  if (!plugin.IsEmpty() && CFolder::Exists(plugin.GetString()) == CFolder::IsFile && host.HasVisualMenu()) {
    static constexpr const char* kSetupCommand = "Ombrix:Extern:Rigprep.dll";
    host.SendVisualCommand(kSetupCommand, 1, false);
    host.SendVisualCommand(kSetupCommand, 2, true);
  } else {
    host.PostCommand(ID_MACHINE_SETUP);
  }
  return 1;
}

int NewOfKind(CStartCommandHost& host, int machineId) {
  // The machine id is set before the new-file command, so that it is in place when the new program
  // is made.
  host.SetMachineId(machineId);
  host.SendCommand(ID_FILE_NEW);
  // The setup follows only when the new program has replaced the older one.
  if (!CloseFirstOfTwo(host)) return 2;
  host.SendCommand(ID_MACHINE_SETUP);
  return 1;
}

int OpenWith(CStartCommandHost& host, UINT command) {
  host.SendCommand(command);
  // The question must come before the older document is closed, since closing can change which
  // window is active. A non-zero answer means no geometry and gives 2.
  const long long noGeometry = host.AskActiveFrameHasNoGeometry();
  CloseFirstOfTwo(host);
  return noGeometry != 0 ? 2 : 1;
}

// The argument "key\value\program": the program file in the folder stored
// under that key and value.
int StartOtherProgram(CStartCommandHost& host, const char* arguments) {
  host.BeginWaitCursor();
  const std::string args = arguments ? arguments : "";
  // The last backslash divides the argument: "A\B\prog.exe" gives the key path "A\B" and the
  // program "prog.exe". Without a backslash the whole text is the program and the key path is
  // empty.
  const size_t last = args.rfind('\\');
  const std::string program = last == std::string::npos ? args : args.substr(last + 1);
  const std::string keyPath = last == std::string::npos ? std::string() : args.substr(0, last);
  const CString path = host.GetRegisteredProgramPath(keyPath.c_str(), program.c_str());
  int result = 2;
  if (path.IsEmpty() || CFolder::Exists(path.GetString()) != CFolder::IsFile) {
    // The wait cursor ends before the message box, so it does not stay up while the user reads.
    // Both ways out of the function pair the begin with one end.
    host.EndWaitCursor();
    AfxMessageBox(CString::Formatted("Cannot find \"%s\"\nIt is not installed !", path.GetString()).GetString(),
                  MB_ICONERROR);
    return result;
  }
  if (host.StartProgram(path.GetString())) {
    // The exit is posted, not sent, so this function can still end the wait cursor and return 1
    // before the program closes.
    host.PostCommand(ID_APP_EXIT);
    result = 1;
  }
  host.EndWaitCursor();
  return result;
}

}  // namespace

CStartCommandHost* SetStartCommandHost(CStartCommandHost* host) {
  // The earlier host is returned so that the caller can put it back. Passing null brings the
  // program's own host into use again; ownership does not change.
  CStartCommandHost* before = CurrentHost();
  CurrentHost() = host;
  return before;
}

int RunStartCommand(CStartCommandHost& host, const char* command, const char* arguments) {
  if (!command || !*command) return 0;
  const CString code(command);
  // Case does not matter here, so "$ombrix:new" finds the same handler as "$OMBRIX:NEW".
  const auto is = [&code](const char* name) { return code.CompareNoCase(name) == 0; };
  if (is("$OMBRIX:EXAMPLE")) return Example(host);
  if (is("$OMBRIX:CONTINUE")) return Continue(host);
  if (is("$OMBRIX:NEW")) return NewProgram(host);
  if (is("$OMBRIX:NEWMILL")) return NewOfKind(host, 1);
  if (is("$OMBRIX:NEWTURN")) return NewOfKind(host, 2);
  if (is("$OMBRIX:OPEN")) return OpenWith(host, ID_FILE_OPEN);
  if (is("$OMBRIX:DXF")) return OpenWith(host, ID_IMPORT_GEOMETRY);
  if (is("$OMBRIX:Vorn3D")) return StartOtherProgram(host, arguments);
  if (is("$OMBRIX:NODIALOG")) {
    AfxMessageBox("You cannot switch off the Startup dialog", MB_ICONERROR);
    return 0;
  }
  // The third code has always been spelt with an m.
  if (is("$OMBRIX:ButtonA") || is("$OMBRIX:ButtonB") || is("$OMBRIX:ButtomC")) return 1;
  return 0;
}

int OnStartDialogCommand(const char* command, const char* arguments) {
  return RunStartCommand(Host(), command, arguments);
}

CString ShippedStartupFile() {
  return folders::JoinPath(folders::JoinPath(folders::InstallFolder().str(), "autorun").str(), kStartupFileName);
}

CString PrepareStartupFile() {
  const CString file = CFolder::ChangePathTo(CFolder::GetAppDataFolder("Autorun").GetString(), kStartupFileName);
  // The shipped file is copied only when the user has none, so an existing one is not overwritten.
  if (CFolder::Exists(file.GetString()) == CFolder::NotFound) {
    const CString shipped = ShippedStartupFile();
    if (CFolder::Exists(shipped.GetString()) == CFolder::IsFile &&
        CFolder::Create(CFolder::GetParentFolder(file.GetString()).GetString()) == CFolder::Created)
      CFolder::MakeFileCopy(shipped.GetString(), file.GetString());
  }
  // The path is returned whether or not the copy was made, so it does not prove that the file
  // exists.
  return file;
}
