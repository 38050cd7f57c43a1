// Help files, the about box, the program's file dialog and the open
// commands, the pick cursors and the active window. Everything the window
// layer shows goes through the program's shell.
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "norvat/Folder.h"

void RegisterOpenMessages();  // OmbrixAppOpen.cpp

namespace {

enum : UINT {
  IDS_CANNOT_FIND_FILE = 33564,
  IDS_HELP_FILTER = 33889,
  IDS_OPEN_TITLE = 61440,
};

constexpr DWORD kOpenFlags = 4100;  // file must exist, read-only hidden
constexpr const char* kHelpFileName = "Ombrix.chm";
constexpr const char* kAllFilesFilter = "All Files (*.*)|*.*|";

void RegisterHelpMessages() {
  RegisterOpenMessages();
  static const bool registered = static_cast<bool>(
      AppStringTable().AddResource("33889 \"Skompilowane pliki pomocy HTML (*.CHM)|*.CHM||\\n\"\n"));
  (void)registered;
}

bool IsFile(const CString& path) { return !path.IsEmpty() && CFolder::Exists(path.GetString()) == CFolder::IsFile; }
bool IsFolder(const CString& path) {
  return !path.IsEmpty() && CFolder::Exists(path.GetString()) == CFolder::IsFolder;
}

// A file of the program's folder (the folder of the program file as it was
// started, else the installation's).
CString ProgramFolderFile(const CString& programPath, const char* relative) {
  const CString folder = programPath.IsEmpty() ? CString() : CFolder::GetParentFolder(programPath.GetString());
  return folder.IsEmpty() ? CFolder::GetProgramFiles(relative) : CFolder::MakePathName(folder.GetString(), relative);
}

BOOL OpenHelpFile(const CString& path) {
  RegisterHelpMessages();
  if (!IsFile(path)) {
    ShowErrorMessage(IDS_CANNOT_FIND_FILE, path.GetString());
    return FALSE;
  }
  GetOmbrixShell().OpenWithDesktop(path.GetString());
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------
// Help

BOOL COmbrixApp::ShowExternalCommandHelp() {
  return OpenHelpFile(ProgramFolderFile(m_strProgramPath, "ExternalCmd/Quickaid.chm"));
}

BOOL COmbrixApp::ShowVBScriptHelp() { return OpenHelpFile(ProgramFolderFile(m_strProgramPath, "VBScript.chm")); }

void COmbrixApp::OnHelpTopics() {
  RegisterHelpMessages();
  if (m_strHelpFilePath.IsEmpty()) {
    m_strHelpFilePath = m_strProgramPath.IsEmpty() ? CFolder::GetProgramFiles(kHelpFileName) : m_strProgramPath;
    CFolder::SetExtension(m_strHelpFilePath, "chm");
  }
  if (!IsFile(m_strHelpFilePath)) {
    const CString beside = ProgramFolderFile(
        m_strProgramPath, CFolder::MakePathName("Programs", CFolder::GetNameEx(m_strHelpFilePath.GetString())));
    if (IsFile(beside)) {
      m_strHelpFilePath = beside;
      SetHelpFile(m_strHelpFilePath.GetString());
    }
  }
  if (!IsFile(m_strHelpFilePath) &&
      AfxMessageBox(CString::Formatted("Cannot find the help file \"%s\".\nDo you want to locate it yourself ?",
                                       kHelpFileName)
                        .GetString(),
                    MB_YESNO | MB_ICONQUESTION) == IDYES) {
    COmbrixFileRequest request;
    request.open = TRUE;
    request.file = m_strHelpFilePath;
    request.defaultExtension = CString("*");
    request.defaultExtension += CFolder::GetExtension(m_strHelpFilePath.GetString());
    CString filter = LoadResString(IDS_HELP_FILTER);
    filter.TrimRight("\n");
    request.filter = filter;
    if (GetOmbrixShell().ShowFileDialog(request) && !request.file.IsEmpty()) {
      m_strHelpFilePath = request.file;
      SetHelpFile(m_strHelpFilePath.GetString());
    }
  }
  // Handed to the desktop whether or not it was found: the opener says why
  // it cannot open it.
  GetOmbrixShell().OpenWithDesktop(m_strHelpFilePath.GetString());
}

// ---------------------------------------------------------------------------
// About box

void COmbrixApp::OnAppAbout() {
  DWORD number = 0;
  GetVersionNumber(number);
  GetOmbrixShell().ShowAboutBox("Milling && Turning", number, GetVersionString().GetString());
}

// ---------------------------------------------------------------------------
// The file dialog and the open commands

BOOL COmbrixApp::PromptFileName(CString& fileName, UINT titleId, DWORD /*flags*/, BOOL open,
                                CDocTemplate* docTemplate) {
  COmbrixFileRequest request;
  request.open = open;
  request.title = titleId ? LoadResString(titleId) : CString();
  request.file = fileName;
  CString filter, defaultExtension;
  auto add = [&](const CDocTemplate& t) {
    CString name, extension;
    if (!t.GetDocString(name, CDocTemplate::filterName) || !t.GetDocString(extension, CDocTemplate::filterExt))
      return;
    filter += CString::Formatted("%s|*%s|", name.GetString(), extension.GetString());
    if (defaultExtension.IsEmpty()) defaultExtension = extension;
  };
  if (docTemplate) {
    add(*docTemplate);
  } else {
    for (const auto& t : GetDocTemplates()) add(*t);
  }
  if (!open) filter += kAllFilesFilter;
  request.filter = filter + "|";
  if (defaultExtension.GetLength() > 0 && defaultExtension[0] == '.') defaultExtension = defaultExtension.Mid(1);
  request.defaultExtension = defaultExtension;
  request.placesFolder = GetProgramsFolder();
  if (!GetOmbrixShell().ShowFileDialog(request) || request.file.IsEmpty()) return FALSE;
  fileName = request.file;
  return TRUE;
}

void COmbrixApp::OpenFromFolder(const CString& folder, bool rememberFolder) {
  CString name = CFolder::MakePathName(folder.GetString(), "*.cnc");
  if (!PromptFileName(name, IDS_OPEN_TITLE, kOpenFlags, TRUE, nullptr)) return;
  if (rememberFolder && GetDrawingsOptions() == 2) {
    const CString chosen = CFolder::GetParentFolder(name.GetString());
    if (IsFolder(chosen)) SetProgramsFolder(chosen.GetString());
  }
  OpenDocumentFile(name.GetString());
}

void COmbrixApp::OnFileOpen() { OpenFromFolder(GetProgramsFolder(), true); }

void COmbrixApp::OnOpenExamples() {
  const CString examples = CFolder::MakePathName(CFolder::GetPersonalFolder().GetString(),
                                                 "CorvaneWorks/Drawings/Examples/CAM");
  OpenFromFolder(examples, false);
}

// ---------------------------------------------------------------------------
// Cursors and the active window

const void* COmbrixApp::GetCursor(int id) {
  if (id < kFirstCursor || id >= kFirstCursor + kCursorCount) return nullptr;
  const void*& cursor = m_cursors[id - kFirstCursor];
  if (!cursor) cursor = GetOmbrixShell().LoadCursorResource(id);
  return cursor;
}

void* COmbrixApp::GetActiveFrame() const {
  COmbrixShell& shell = GetOmbrixShell();
  return shell.HasMainWindow() ? shell.GetActiveFrame() : nullptr;
}

CDocument* COmbrixApp::GetActiveDocument() const {
  COmbrixShell& shell = GetOmbrixShell();
  return shell.HasMainWindow() && shell.GetActiveFrame() ? shell.GetActiveDocument() : nullptr;
}
