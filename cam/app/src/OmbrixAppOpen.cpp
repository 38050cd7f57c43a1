#include <cstdlib>
#include <cstring>
#include <vector>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "core/Document.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "norvat/Folder.h"

namespace {

enum : UINT {
  IDS_CANNOT_FIND_FILE = 33564,
  IDS_VERSION_FORMAT = 34418,
  IDS_NEWER_BACKUP = 34477,
  IDS_IS_BACKUP_FILE = 34478,
  IDS_TARGET_NEWER = 34479,
  IDS_TARGET_EXISTS = 34480,
};

// The version of this build, as the program file's version block held it.
constexpr const char* kFileVersion = "11,0,1000,0";
constexpr const char* kProductVersion = "11,0,1000,0";
constexpr const char* kLegalNotice = "Copyright (C) 1998-2026 Corvane Engineering";

}  // namespace

void RegisterOpenMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(
      "33564 \"Cannot find file\\n\\\"%1\\\"\"\n"
      "34418 \"V%s\"\n"
      "34477 \"CAD Tessaly wykrył plik kopii zapasowej, który wydaje się być nowszy niż otwierany plik\\nCzy "
      "wolisz zamiast tego otworzyć plik kopii zapasowej ?\\n\\n\\\"%1\\\" zostanie zastąpiony własną kopią "
      "zapasową, jeśli wybierzesz \\\"Tak\\\" w przeciwnym razie wybierz \\\"Nie\\\".\"\n"
      "34478 \" \\\"%1\\\" jest plikiem kopii zapasowej. Jeśli chcesz pracować z tym plikiem, należy użyć "
      "Eksploratora, aby zmienić nazwę pliku, zastępując znaki \\\"~$\\\", które pojawiają się na początku "
      "nazwy pliku.\\n\\nJeśli chcesz mimo to otworzyć ten plik, kliknij przycisk OK.\"\n"
      "34479 \"\\\"%1\\\"\\nThis file exists and is newer than the backup file. Overwrite anyway ?\"\n"
      "34480 \"\\\"%1\\\"\\nThis file exists. Overwrite anyway ?\"\n"));
  (void)registered;
}

namespace {

bool IsExistingFile(const char* path) { return path && *path && CFolder::Exists(path) == CFolder::IsFile; }

// The template whose extension the path has; the first one otherwise.
CDocTemplate* TemplateFor(CWinApp& app, const char* path) {
  CDocTemplate* first = nullptr;
  for (const auto& tmpl : app.GetDocTemplates()) {
    if (!first) first = tmpl.get();
    CString extension;
    if (tmpl->GetDocString(extension, CDocTemplate::filterExt) && CFolder::ExtensionValid(path, extension.GetString()))
      return tmpl.get();
  }
  return first;
}

// The framework's open: an open document of that path is reused.
CDocument* FrameworkOpen(CWinApp& app, const char* path) {
  for (const auto& tmpl : app.GetDocTemplates())
    for (CDocument* doc : tmpl->GetDocuments())
      if (doc->GetPathName().CompareNoCase(path) == 0) return doc;
  CDocTemplate* tmpl = TemplateFor(app, path);
  if (!tmpl) return nullptr;
  try {
    CDocument* doc = tmpl->OpenDocumentFile(path);
    if (doc) app.AddToRecentFileList(path);
    return doc;
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, path, TRUE);
  } catch (const CArchiveException& e) {
    ReportArchiveException(e.m_cause, path, TRUE);
  } catch (const CMemoryException&) {
    ShowOutOfMemoryMessage();
  } catch (const CUserException&) {
  }
  return nullptr;
}

}  // namespace

CDocument* COmbrixApp::OpenDocumentFile(const char* path) {
  RegisterOpenMessages();
  if (!IsExistingFile(path)) {
    ShowErrorMessage(IDS_CANNOT_FIND_FILE, path ? path : "");
    return nullptr;
  }
  CString name;
  if (CFolder::IsBackupFileName(path, name)) {
    // Nobody can choose the new name: the backup stays closed.
    if (!HasUser()) return nullptr;
    if (AskQuestionArg(IDS_IS_BACKUP_FILE, name.GetString(), MB_OKCANCEL | MB_DEFBUTTON2) != IDOK) return nullptr;
    if (GetOmbrixShell().ShowBackupNameDialog(name) != IDOK) return nullptr;
    CString target = CFolder::GetParentFolder(path);
    target = CFolder::ChangePathTo(target.GetString(), name.GetString());
    CFolder::SetExtension(target, CFolder::GetExtension(path).GetString());
    if (IsExistingFile(target.GetString())) {
      const UINT question = CFolder::IsNewer(path, target.GetString()) ? IDS_TARGET_NEWER : IDS_TARGET_EXISTS;
      if (AskQuestionArg(question, target.GetString(), MB_YESNO | MB_DEFBUTTON2) != IDYES) return nullptr;
    }
    CDocument* doc = FrameworkOpen(*this, path);
    if (doc) {
      doc->SetModifiedFlag(TRUE);
      doc->SetPathName(target.GetString(), TRUE);
    }
    return doc;
  }
  CString backup;
  if (HasUser() && CFolder::IsBackupNewer(path, backup)) {
    if (AskQuestionArg(IDS_NEWER_BACKUP, CFolder::GetNameEx(path).GetString(), MB_YESNO | MB_DEFBUTTON2) == IDYES) {
      CDocument* doc = FrameworkOpen(*this, backup.GetString());
      if (doc) {
        doc->SetModifiedFlag(TRUE);
        doc->SetPathName(path, FALSE);
      }
      return doc;
    }
    CFolder::Remove(backup.GetString());
  }
  return FrameworkOpen(*this, path);
}

CString COmbrixApp::GetVersionString() {
  RegisterOpenMessages();
  return CString::Formatted(LoadResString(IDS_VERSION_FORMAT).GetString(), kFileVersion);
}

BOOL COmbrixApp::GetVersionNumber(DWORD& number) {
  number = VersionNumberFrom(kProductVersion);
  return TRUE;
}

CString COmbrixApp::GetSplashText() { return SplitLegalNotice(kLegalNotice); }

int COmbrixApp::FindFilterIndex(const CString& filter, const CString& pattern) {
  int field = 0;
  int start = 0;
  while (start <= filter.GetLength()) {
    int end = filter.Find('|', start);
    if (end < 0) end = filter.GetLength();
    if (field % 2 == 1 && filter.Mid(start, end - start).CompareNoCase(pattern.GetString()) == 0) return field / 2 + 1;
    ++field;
    start = end + 1;
  }
  return 0;
}
