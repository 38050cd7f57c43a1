// The gear designer's start-up and end, its language module, the open
// command, the file dialog's filter, the about box and the view cursors.
// What needs windows goes through the program's shell.
#include <algorithm>
#include <memory>

#include "core/AutomationServer.h"
#include "core/ClassRegistry.h"
#include "core/CommandLineInfo.h"
#include "core/Folders.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "core/UserLanguage.h"
#include "gears/GearDesigner.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearsApp.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "norvat/Folder.h"
#include "norvat/VersionText.h"

namespace zovor {

namespace {

constexpr const char* kProductVersion = "14,0,1000,0";
constexpr const char* kLegalNotice = "Copyright (C) 2001-2026 Corvane Engineering";
constexpr const char* kAppName = "Rezazore Vira Dararerud";

enum : UINT { IDS_OPEN_FILE = 61440, IDS_ALL_FILES = 61441, IDS_SAVE_FILE = 61442 };

void RegisterStartTexts() {
  // The static makes the registration run once, however often a file dialog is opened. The numbers
  // in the text must agree with the IDS constants above.
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "61440 \"Otwórz\"\n"
      "61441 \"Wszystkie pliki (*.*)\"\n"
      "61442 \"Zapisz jako\"\n"));
  (void)registered;
}

// Used twice at start-up: to register the object factory and to write the server's entries to the
// settings store.
const COleClassInfo kGearClass = {kGearProgId, kGearClassId, RUNTIME_CLASS(CGearsDoc)};

}  // namespace

// The local server of an automation start.
class COleLocalServerHolder {
 public:
  COleLocalServer server;
};

// The key and profile name are set in the constructor, so they are in place before InitInstance
// reads its first setting.
CGearsApp::CGearsApp() : CWinApp("Zovor") {
  SetRegistryKey("Corvane Tessaly");
  SetProfileName("Involute");
}

// Defaulted here, where COleLocalServerHolder is a complete type, because destroying m_pServer
// needs its definition.
CGearsApp::~CGearsApp() = default;

// In an ordinary start no server object is made, so the answer is false.
bool CGearsApp::IsServing() const { return m_pServer && m_pServer->server.IsRunning(); }

// Has an effect only after InitInstance has created the server; before that the handler is
// dropped.
void CGearsApp::SetServerExitHandler(std::function<void()> onLastRelease) {
  if (m_pServer) m_pServer->server.SetExitHandler(std::move(onLastRelease));
}

DWORD CGearsApp::GetProductVersionNumber() { return VersionNumberFrom(kProductVersion); }

// If the notice cannot be split, the whole of it is shown.
CString CGearsApp::GetSplashText() {
  const CString split = SplitLegalNotice(kLegalNotice);
  return split.IsEmpty() ? CString(kLegalNotice) : split;
}

// Falls back to the user's system language; the mask keeps the 16 bits of a language identifier.
WORD CGearsApp::GetLanguageId() {
  CProfileSwitch common(Profile(), "Common");
  return static_cast<WORD>(GetProfileInt("App Data", "LanguageID", GetUserDefaultLangID()) & 0xFFFF);
}

COLORREF CGearsApp::GetRulerBgColor() {
  // The system colour is fetched beforehand as the default, so without a stored entry the ruler
  // matches the desktop.
  const COLORREF fallback = GearsShell().GetSysColor(CGearsShell::kButtonFace);
  CProfileSwitch common(Profile(), "Common");
  return static_cast<COLORREF>(GetProfileInt("Rulers", "RulerBgColor", static_cast<int>(fallback)));
}

BOOL CGearsApp::SetRulerBgColor(COLORREF colour) {
  CProfileSwitch common(Profile(), "Common");
  return WriteProfileInt("Rulers", "RulerBgColor", static_cast<int>(colour));
}

COLORREF CGearsApp::GetRulerFgColor() {
  const COLORREF fallback = GearsShell().GetSysColor(CGearsShell::kButtonText);
  CProfileSwitch common(Profile(), "Common");
  return static_cast<COLORREF>(GetProfileInt("Rulers", "RulerFgColor", static_cast<int>(fallback)));
}

BOOL CGearsApp::SetRulerFgColor(COLORREF colour) {
  CProfileSwitch common(Profile(), "Common");
  return WriteProfileInt("Rulers", "RulerFgColor", static_cast<int>(colour));
}

// Returns true at once if the language is already loaded. On false the caller may carry on with
// the texts it has, as InitInstance does.
bool CGearsApp::LoadLanguageResources(WORD languageId) {
  if (languageId == m_languageId) return true;
  const CString folder = CFolder::GetParentFolder(m_strProgramPath.GetString());
  // Only the low byte, the primary language, goes into the name, in decimal with three digits:
  // 0x0415 gives 0x15, which is 21, hence "Gears_021.dll" next to the program.
  const CString path =
      CFolder::ChangePathTo(folder.GetString(), CString::Formatted("Gears_%.3d.dll", languageId & 0xFF).GetString());
  if (CFolder::Exists(path.GetString()) != CFolder::IsFile) return false;
  // The module is read before the one in use goes, so a bad one changes
  // nothing.
  CStringTable probe;
  const StringTableResult read = probe.LoadLanguageModule(path.GetString());
  if (!read) {
    AfxMessageBox(read.Describe(path.GetString()).GetString(), MB_OK | MB_ICONINFORMATION);
    return false;
  }
  AppStringTable().UnloadLanguageModule();
  // Marked as no language between unloading and loading. If the load then fails, the next call
  // with the same id tries again instead of returning early.
  m_languageId = kNoLanguage;
  if (!AppStringTable().LoadLanguageModule(path.GetString())) return false;
  m_languageId = languageId;
  // Told last, when the new texts can already be looked up.
  GearsShell().NotifyLanguage(languageId, folder.GetString());
  return true;
}

// The steps depend on each other: the program path is needed to find the language module, the
// template must exist before a document is opened, and the command line decides on the splash and
// on the kind of start. FALSE means that the program cannot start.
BOOL CGearsApp::InitInstance(const std::vector<std::string>& args) {
  CGearsShell& shell = GearsShell();
  // 1-2: nothing to initialise for automation here; the cursors are
  // loaded on first use; the program's own path.
  std::fill(std::begin(m_cursors), std::end(m_cursors), nullptr);
  if (!args.empty()) m_strProgramPath = args.front().c_str();
  // 3-4: the recent files and the version text.
  LoadRecentFileList();
  (void)GetVersionText();
  // 5: the language.
  LoadLanguageResources(GetLanguageId());
  // 6: the classes the .gear file holds, the texts, the gear template.
  RegisterGearEngineClasses();
  RegisterGearMessages();
  RegisterGearFieldMessages();
  COleObjectFactory::Register(kGearClass);
  // The factory function lets the shell's template create documents without knowing their class.
  // The pointer is kept because start-up and OnFileOpen open files through this template directly.
  m_pGearTemplate = shell.MakeDocTemplate(kGearTemplateId, kGearDocStrings, [] {
    return std::unique_ptr<CDocument>(std::make_unique<CGearsDoc>());
  });
  AddDocTemplate(m_pGearTemplate);
  // 7: the command line and the splash.
  CCommandLineInfo info;
  ParseCommandLine(info, args);
  shell.SetUpSplash(info.m_bShowSplash != FALSE, GetSplashText().GetString());
  // 8: the main frame; the .gear files known to the desktop.
  if (!shell.CreateMainFrame()) return FALSE;
  shell.RegisterShellFileTypes(m_strProgramPath.GetString());
  // 9: an automation client's start stays hidden and serves the document.
  if (info.m_bRunEmbedded || info.m_bRunAutomated) {
    // This branch returns before the shell command and ShowMainWindow, so an automation client
    // gets neither a start document nor a visible window from here.
    m_nCmdShow = kShowHidden;
    m_bRunAutomated = true;
    m_pServer = std::make_unique<COleLocalServerHolder>();
    CString error;
    if (!m_pServer->server.RegisterRunning("Zovor", true, &error)) {
      if (!error.IsEmpty()) AfxMessageBox(error.GetString(), MB_OK | MB_ICONEXCLAMATION);
      return FALSE;
    }
    return TRUE;
  }
  // 10: the server's entries in the settings store, the shell command.
  const COleClassInfo* classes[] = {&kGearClass};
  CSettingsStore store;
  COleObjectFactory::UpdateRegistry(classes, m_strProgramPath, false, store);
  // Stays true for a shell command other than open or new, so such a start goes on without a
  // document.
  bool opened = true;
  if (info.m_nShellCommand == CCommandLineInfo::FileOpen)
    opened = m_pGearTemplate->OpenDocumentFile(info.m_strFileName.GetString()) != nullptr;
  else if (info.m_nShellCommand == CCommandLineInfo::FileNew)
    opened = m_pGearTemplate->OpenDocumentFile(nullptr) != nullptr;
  if (!opened) {
    // The main frame was created earlier and has to be taken down before the start is given up.
    shell.DestroyMainWindow();
    return FALSE;
  }
  shell.ShowMainWindow();
  return TRUE;
}

int CGearsApp::ExitInstance() {
  AppStringTable().UnloadLanguageModule();
  m_languageId = kNoLanguage;
  // Reading and writing back looks idle, but it stores the defaults too: after a first run the
  // ruler entries exist with the system colours that were in use.
  SetRulerBgColor(GetRulerBgColor());
  SetRulerFgColor(GetRulerFgColor());
  SetRulerVisible(GetRulerVisible());
  SaveRecentFileList();
  return 0;
}

// fileName carries the suggestion in and the chosen path out; when the dialog is cancelled it
// stays unchanged. A given template limits the filter to its own type, while null lists the types
// of all templates.
BOOL CGearsApp::DoPromptFileName(BOOL open, CString& fileName, UINT titleId, DWORD flags,
                                 CDocTemplate* docTemplate) {
  RegisterStartTexts();
  GearFileRequest request;
  request.open = open != FALSE;
  request.title = LoadResString(titleId);
  request.flags = flags;
  request.file = fileName;
  const auto addFilter = [&request](const CDocTemplate& t, bool first) {
    CString name, ext;
    // A template without a filter name or extension adds no entry.
    if (!t.GetDocString(name, CDocTemplate::filterName) || !t.GetDocString(ext, CDocTemplate::filterExt)) return;
    // For the extension ".gear" the entry ends in "|*.gear|", while the default extension is kept
    // without its dot as "gear".
    request.filter += CString::Formatted("%s|*%s|", name.GetString(), ext.GetString());
    if (first) request.defaultExtension = ext.Left(1) == "." ? ext.Mid(1) : ext;
  };
  if (docTemplate) {
    addFilter(*docTemplate, true);
  } else {
    bool first = true;
    for (const auto& t : GetDocTemplates()) {
      addFilter(*t, first);
      // Remains true until a template has supplied an extension, so a leading template without one
      // does not leave the default empty.
      first = request.defaultExtension.IsEmpty();
    }
  }
  if (!request.open) {
    request.filter += LoadResString(IDS_ALL_FILES) + "|*.*|";
    request.flags |= 0x2;  // the overwrite prompt
  }
  // The extra bar closes the list, which then ends in two bars.
  request.filter += "|";
  if (!GearsShell().ShowFileDialog(request)) return FALSE;
  fileName = request.file;
  return TRUE;
}

void CGearsApp::OnFileOpen() {
  // The pattern in place of a file name makes the dialog start in that folder with gear files.
  CString file = folders::JoinPath(DefaultDrawingsFolder().GetString(), "*.gear");
  // The file must exist; read-only is not offered.
  if (!DoPromptFileName(TRUE, file, IDS_OPEN_FILE, 0x1000 | 0x4, nullptr)) return;
  if (m_pGearTemplate) m_pGearTemplate->OpenDocumentFile(file.GetString());
}

void CGearsApp::OnAppAbout() {
  GearsShell().ShowAboutBox(kAppName, GetProductVersionNumber(), GetVersionText().GetString());
}

// Cursors are loaded on first request and kept in a table of seven; an id outside that range gives
// null. A load that returned null is tried again on the next call.
const void* CGearsApp::LoadViewCursor(UINT id) {
  if (id < kFirstCursor || id >= kFirstCursor + 7) return nullptr;
  // A reference to the table slot, so the assignment below fills the cache itself.
  const void*& cursor = m_cursors[id - kFirstCursor];
  if (!cursor) cursor = GearsShell().LoadCursor(id);
  return cursor;
}

}  // namespace zovor
