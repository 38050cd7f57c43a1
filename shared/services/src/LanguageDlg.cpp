#include "services/LanguageDlg.h"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/Folders.h"
#include "core/MessageService.h"
#include "services/Corvane32.h"

namespace {

CLanguageDlgHost* g_host = nullptr;

// Files in the programs folder whose names match pattern, ignoring case.
int CountProgramFiles(const CString& pattern) {
  DIR* dir = ::opendir(folders::InstallFolder());
  if (!dir) return 0;
  int count = 0;
  while (const dirent* entry = ::readdir(dir))
    if (::fnmatch(pattern, entry->d_name, FNM_CASEFOLD) == 0) ++count;
  ::closedir(dir);
  return count;
}

}  // namespace

CLanguageDlgHost* SetLanguageDlgHost(CLanguageDlgHost* host) {
  CLanguageDlgHost* previous = g_host;
  g_host = host;
  return previous;
}

CLanguageDlgHost* GetLanguageDlgHost() { return g_host; }

CLanguageDlg::CLanguageDlg(void* parent) : m_pParent(parent) {
  const CCorvane32App& app = CCorvane32App::Get();
  for (UINT id = IDS_CV32_FIRST_LANGUAGE; id <= IDS_CV32_LAST_LANGUAGE; ++id) {
    const CString entry = app.LoadString(id);
    const char* delimiters = " \t\n\"";
    int pos = 0;
    const CString number = entry.Tokenize(delimiters, pos);
    structLangID language;
    language.wLangID = static_cast<WORD>(std::strtol(number, nullptr, 16));
    if (pos >= 0) language.strName = entry.Tokenize(delimiters, pos);
    m_table.Add(language);
  }
}

WORD CLanguageDlg::FindLanguageID(const char* name) const {
  for (INT_PTR i = 0; i < m_table.GetSize(); ++i)
    if (m_table[i].strName == (name ? name : "")) return m_table[i].wLangID;
  return kNoLanguage;
}

CString CLanguageDlg::FindLanguageName(WORD langId) const {
  if (langId == kNoLanguage) langId = GetUserDefaultLangID();
  for (INT_PTR i = 0; i < m_table.GetSize(); ++i)
    if (m_table[i].wLangID == langId) return m_table[i].strName;
  for (INT_PTR i = 0; i < m_table.GetSize(); ++i)
    if ((m_table[i].wLangID & 0xFF) == (langId & 0xFF)) return m_table[i].strName;
  return "None of them";
}

std::vector<CString> CLanguageDlg::ComboNames() const {
  std::vector<CString> names;
  for (INT_PTR i = 0; i < m_table.GetSize(); ++i)
    if (!m_table[i].strName.IsEmpty()) names.push_back(m_table[i].strName);
  std::stable_sort(names.begin(), names.end(),
                   [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  return names;
}

CString CLanguageDlg::CurrentLanguageText() const {
  CString text = CCorvane32App::Get().LoadString(IDS_CV32_CURRENT_LANGUAGE);
  text.Replace("{{language}}", FindLanguageName(CCorvane32App::Get().GetLanguageID()));
  return text;
}

CString CLanguageDlg::InitialSelection() const {
  const CString name = FindLanguageName(CCorvane32App::Get().GetLanguageID());
  for (const CString& entry : ComboNames())
    if (entry == name) return entry;
  return {};
}

bool CLanguageDlg::OnOK(const CString& comboText) {
  m_wLangID = FindLanguageID(comboText);
  const CString pattern = CString::Formatted("*_%.3d.Dll", m_wLangID & 0xFF);
  if (m_wLangID == kEnglishLanguage || CountProgramFiles(pattern) > 0) return true;
  CString text = CCorvane32App::Get().LoadString(IDS_CV32_NO_LANGUAGE_FILES);
  text.Replace("{{Language}}", comboText);
  MessageBoxRequest request;
  request.id = IDS_CV32_NO_LANGUAGE_FILES;
  request.text = text;
  request.style = MB_OK | MB_ICONEXCLAMATION;
  ShowMessageBox(request);
  return false;
}
