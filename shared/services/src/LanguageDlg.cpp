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

// Locale language codes of the languages in the table.
struct LocaleLanguage {
  const char* code;
  WORD langId;
};
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"af", 0x0436}, {"ar", 0x0401}, {"be", 0x0423}, {"bg", 0x0402}, {"ca", 0x0403}, {"cs", 0x0405},
    {"da", 0x0406}, {"de", 0x0407}, {"el", 0x0408}, {"en", 0x0409}, {"es", 0x040a}, {"et", 0x0425},
    {"eu", 0x042d}, {"fa", 0x0429}, {"fi", 0x040b}, {"fo", 0x0438}, {"fr", 0x040c}, {"he", 0x040d},
    {"hr", 0x041a}, {"hu", 0x040e}, {"id", 0x0421}, {"is", 0x040f}, {"it", 0x0410}, {"ja", 0x0411},
    {"ko", 0x0412}, {"lt", 0x0427}, {"lv", 0x0426}, {"nb", 0x0414}, {"nl", 0x0413}, {"nn", 0x0414},
    {"no", 0x0414}, {"pl", 0x0415}, {"pt", 0x0816}, {"ro", 0x0418}, {"ru", 0x0419}, {"sk", 0x041b},
    {"sl", 0x0424}, {"sq", 0x041c}, {"sr", 0x081a}, {"sv", 0x041d}, {"th", 0x041e}, {"tr", 0x041f},
    {"uk", 0x0422}, {"vi", 0x042a}, {"zh", 0x0404},
};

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

WORD GetUserDefaultLangID() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string_view locale(value);
    const std::string_view code = locale.substr(0, std::min(locale.find_first_of("_.@"), locale.size()));
    for (const LocaleLanguage& l : kLocaleLanguages)
      if (code == l.code) return l.langId;
    return kEnglishLanguage;
  }
  return kEnglishLanguage;
}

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
