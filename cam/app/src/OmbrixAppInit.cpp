// The windowed start of the CAM program and its end. Everything the window
// layer does (splash, main frame, desktop registrations, the automation
// server's connection) goes through the program's shell, so the start-up
// runs, and is checked, without a display.
#include <filesystem>
#include <memory>
#include <system_error>

#include "camapp/CommandLineInfoEx.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixServer.h"
#include "camapp/OmbrixShell.h"
#include "camapp/OmbrixStartup.h"
#include "core/ClassRegistry.h"
#include "core/Settings.h"

namespace {

constexpr UINT kProgramTemplate = 130;
constexpr const char* kProgramDocString =
    "\nOmbrix\nTessaly CNC Program\nTessaly CNC Files (*.cnc)\n.cnc\nOmbrix.Program\nTessaly CNC Program";
constexpr const char* kProgramClassId = "{800A62E5-88A6-11D4-82CD-A041C5D6540A}";
constexpr const char* kProgramProgId = "Ombrix.Program";

constexpr UINT kWmCommand = 0x0111;
constexpr UINT kCommandMachineSetup = 32875;  // "Konfiguruj docelową obrabiarkę"

}  // namespace

CDocTemplate* COmbrixApp::GetProgramTemplate() const {
  for (const auto& docTemplate : GetDocTemplates())
    if (docTemplate->GetResourceId() == kProgramTemplate) return docTemplate.get();
  return nullptr;
}

CDocument* COmbrixApp::OnFileNew() {
  CDocTemplate* docTemplate = GetProgramTemplate();
  return docTemplate ? docTemplate->OpenDocumentFile(nullptr) : nullptr;
}

BOOL COmbrixApp::RegisterServerClasses() {
  CSettingsStore store;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(m_strProgramPath.str(), error);
  const CString program = error ? m_strProgramPath : CString(absolute.string().c_str());
  // The program document: its ProgID and class id, served by this program.
  const CString root = "Software\\Classes\\";
  const CString classKey = root + "CLSID\\" + kProgramClassId;
  const bool program_ok = store.SetString((root + kProgramProgId).str(), "", "Tessaly CNC Program") &&
                          store.SetString((root + kProgramProgId + "\\CLSID").str(), "", kProgramClassId) &&
                          store.SetString(classKey.str(), "", "Tessaly CNC Program") &&
                          store.SetString((classKey + "\\ProgID").str(), "", kProgramProgId) &&
                          store.SetString((classKey + "\\LocalServer32").str(), "", program.str());
  return program_ok && COleObjectFactory::UpdateRegistry(OmbrixAutomationClasses(), program, false, store);
}

BOOL COmbrixApp::InitInstance(const std::vector<std::string>& args) {
  COmbrixShell& shell = GetOmbrixShell();
  // 1-2: the batch offset runs before anything else and ends the process.
  GetTuningParameters();
  if (ProcessBatchCommandLine(args)) return FALSE;

  // 3: run state and the program's own path.
  m_languageId = kNoLanguage;
  m_bInteractive = TRUE;
  m_bRunAutomated = false;
  if (m_strProgramPath.IsEmpty() && !args.empty()) m_strProgramPath = args.front().c_str();
  m_nStartRequest = 0;
  InstallOmbrixStartupHooks();
  InstallOmbrixLoaders();

  // 5-7: the settings' place, the language, the tuning from the settings.
  SetRegistryKey("Corvane Tessaly");
  LoadRecentFileList();
  LoadLanguageResources(GetLanguageId());
  GetTuningParameters();

  // 8-9: the program template; the creatable classes and the server.
  AddDocTemplate(shell.MakeProgramTemplate(kProgramTemplate, kProgramDocString, [] {
    return std::unique_ptr<CDocument>(std::make_unique<COmbrixDoc>());
  }));
  if (CDocTemplate* scripts = shell.MakeScriptTemplate()) AddDocTemplate(scripts);
  RegisterOmbrixServerClasses();

  // 10-11: the command line; the splash.
  CCommandLineInfoEx info;
  ParseCommandLine(info, args);
  shell.SetUpSplash(info.m_bShowSplash, GetSplashText().GetString());
  const bool automated = info.m_bRunEmbedded || info.m_bRunAutomated;
  shell.ConnectAutomationServer(kProgramClassId, automated);

  // 12-14: an automation start stays hidden, asks nothing and saves no
  // settings at its end.
  if (automated) {
    m_nCmdShow = kShowHidden;
    info.m_bShowStartDialog = FALSE;
    m_bInteractive = FALSE;
    m_bRunAutomated = true;
  }
  if (!shell.CreateMainFrame(m_nCmdShow != kShowHidden)) return FALSE;
  if (m_bRunAutomated) return TRUE;

  // 15: the desktop and the class registrations; "register" ends here.
  shell.RegisterDesktopFileTypes();
  RegisterServerClasses();
  if (info.m_bRegister) {
    shell.DestroyMainWindow();
    return FALSE;
  }

  // 16-18: the settings, the start mode, the start dialog's wish.
  LoadSettings();
  m_strTemplateFile.Empty();
  ApplyStartMode(info);
  m_bShowStartDialog = info.m_bShowStartDialog;

  // 19: the shell command.
  bool newDocument = false;
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      newDocument = true;
      if (!OnFileNew()) {
        shell.DestroyMainWindow();
        return FALSE;
      }
      break;
    case CCommandLineInfo::FileOpen:
      if (!OpenDocumentFile(info.m_strFileName.GetString())) {
        shell.DestroyMainWindow();
        return FALSE;
      }
      break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
      // Printed, the process ends.
      if (CDocument* doc = OpenDocumentFile(info.m_strFileName.GetString()))
        shell.PrintDocument(*doc, info.m_strPrinterName.GetString());
      shell.DestroyMainWindow();
      return FALSE;
    }
    case CCommandLineInfo::AppUnregister:
      shell.DestroyMainWindow();
      return FALSE;
    default:
      break;
  }

  // 20-21: the window; the start dialog's request; the machine set-up for
  // a new program linked or imported from the command line.
  shell.ShowMainWindow(m_nCmdShow);
  if (m_nCmdShow != kShowHidden) shell.RequestStartDialog();
  if (newDocument &&
      (info.m_nMode == CCommandLineInfoEx::kModeLink || info.m_nMode == CCommandLineInfoEx::kModeVorn3D))
    shell.PostToMainWindow(kWmCommand, kCommandMachineSetup, 0);
  return TRUE;
}

int COmbrixApp::ExitInstance() {
  if (!m_bBatchRun && !m_bRunAutomated) {
    SaveSettings();
    SetTuningParameters();
  }
  UnloadLanguageResources();
  return 0;
}
