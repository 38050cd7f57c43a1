#include "camapp/OmbrixApp.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "norvat/Folder.h"

namespace {

constexpr WORD kUsEnglish = 0x0409;
LanguageNotifier g_languageNotifier = nullptr;

void NotifyLanguage(WORD languageId, const CString& folder) {
  if (g_languageNotifier) g_languageNotifier(languageId, folder.GetString());
}

}  // namespace

LanguageNotifier SetLanguageNotifier(LanguageNotifier notifier) {
  const LanguageNotifier previous = g_languageNotifier;
  g_languageNotifier = notifier;
  return previous;
}

bool COmbrixApp::LoadLanguageResources(WORD languageId) {
  if (languageId == kNoLanguage) return false;
  if (languageId == m_languageId) return true;
  const CString folder = CFolder::GetParentFolder(m_strProgramPath.GetString());
  const CString path =
      CFolder::ChangePathTo(folder.GetString(), CString::Formatted("Ombrix_%.3d.dll", languageId & 0xFF).GetString());
  if (CFolder::Exists(path.GetString()) != CFolder::IsFile) {
    if (languageId != kUsEnglish) return false;
    NotifyLanguage(m_languageId, folder);
    return true;
  }
  // The module is read before the one in use goes, so a bad one changes
  // nothing.
  CStringTable probe;
  const StringTableResult read = probe.LoadLanguageModule(path.GetString());
  if (!read) {
    ErrorMessageBox(read.Describe(path.GetString()).GetString());
    return false;
  }
  UnloadLanguageResources();
  if (!AppStringTable().LoadLanguageModule(path.GetString())) return false;
  m_languageId = languageId;
  NotifyLanguage(languageId, folder);
  return true;
}

WORD COmbrixApp::UnloadLanguageResources() {
  AppStringTable().UnloadLanguageModule();
  m_languageId = kNoLanguage;
  return kNoLanguage;
}
