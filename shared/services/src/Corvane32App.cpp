#include "services/Corvane32.h"

#include <dlfcn.h>

#include "core/ClassRegistry.h"
#include "core/Folders.h"
#include "services/ClipboardEx.h"

namespace {

const COleClassInfo* const kClasses[] = {&CClipboardEx::classInfo};

// The library's built-in texts. A language module may replace any of them,
// the language names and the distributor records included.
constexpr const char* kStrings = R"(; Corvane32 messages
33024 "0x0401, Arabic"
33025 "0x0402, Bulgarian"
33026 "0x0403, Catalan"
33027 "0x0404, Chinese"
33028 "0x0405, Czech"
33029 "0x0406, Danish"
33030 "0x0407, German"
33031 "0x0408, Greek"
33032 "0x0409, English"
33033 "0x040a, Spanish"
33034 "0x040b, Finnish"
33035 "0x040c, French"
33036 "0x040d, Hebrew"
33037 "0x040e, Hungarian"
33038 "0x040f, Icelandic"
33039 "0x0410, Italian"
33040 "0x0411, Japanese"
33041 "0x0412, Korean"
33042 "0x0413, Dutch"
33043 "0x0414, Norwegian"
33044 "0x0415, Polish"
33045 "0x0816, Portuguese"
33046 "0x0418, Romanian"
33047 "0x0419, Russian"
33048 "0x041a, Croatian"
33049 "0x081a, Serbian"
33050 "0x041b, Slovak"
33051 "0x041c, Albanian"
33052 "0x041d, Swedish"
33053 "0x041e, Thai"
33054 "0x041f, Turkish"
33055 "0x0421, Indonesian"
33056 "0x0422, Ukrainian"
33057 "0x0423, Belarusian"
33058 "0x0424, Slovenian"
33059 "0x0425, Estonian"
33060 "0x0426, Latvian"
33061 "0x0427, Lithuanian"
33062 "0x0429, Farsi"
33063 "0x042a, Vietnamese"
33064 "0x042d, Basque"
33065 "0x0436, Afrikaans"
33066 "0x0438, Faeroese"
33200 "This program cannot access the Clipboard because it is busy"
33213 "Compatibility"
33264 "There are no Language support files for the \"{{Language}} language\"."
33265 "The current language support in use is \"{{language}}\""
; Distributor records: fields separated by '|'
33320 "M_*.ppr|T_*.ppr|W_*.ppr|12||"
33325 "Corvane Software Corvane Tessaly"
33345 "SM_*.ppr|ST_*.ppr|SW_*.ppr|12||"
33361 "Corvane Software|ul. Fabryczna 7\n30-418 Kraków\nPoland|+48 12 400 10 00|+48 12 400 10 01|biuro@tessaly.example|https://www.tessaly.example|"
33377 "Corvane Tessaly"
33409 "Corvane Tessaly Support Desk|+48 12 400 10 20|+48 12 400 10 21|mailto:support@tessaly.example?subject=Corvane%20Tessaly%20support|https://support.tessaly.example|"
)";

// The path of the file this library was loaded from.
CString OwnModulePath() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&OwnModulePath), &info) == 0 || !info.dli_fname) return {};
  return info.dli_fname;
}

}  // namespace

CCorvane32App::CCorvane32App() { (void)m_strings.AddResource(kStrings); }

CCorvane32App& CCorvane32App::Get() {
  static CCorvane32App app;
  return app;
}

BOOL CCorvane32App::InitInstance() {
  bool ok = true;
  for (const COleClassInfo* info : kClasses) ok = COleObjectFactory::Register(*info) && ok;
  FreeLanguageResources();
  m_profile.SetRegistryKey("Corvane Tessaly");
  return ok ? TRUE : FALSE;
}

int CCorvane32App::ExitInstance() {
  FreeLanguageResources();
  return 0;
}

BOOL CCorvane32App::RegisterServer(const char* modulePath) {
  const CString path = modulePath && *modulePath ? CString(modulePath) : OwnModulePath();
  if (path.IsEmpty()) return FALSE;
  CSettingsStore store(SettingsRoot::CurrentUser);
  return COleObjectFactory::UpdateRegistry(kClasses, path, true, store) ? TRUE : FALSE;
}

CString CCorvane32App::LanguageFileName(WORD langId) {
  return CString::Formatted("Corvane32_%.3d.DLL", langId & 0xFF);
}

BOOL CCorvane32App::IsExistingFile(const char* path) {
  return path && *path && folders::PathKind(path) == 3 ? TRUE : FALSE;
}

BOOL CCorvane32App::LoadLanguageResources(WORD langId, const char* folder) {
  if (langId == m_langId) return TRUE;
  CString path = folder ? folder : "";
  if (!path.IsEmpty() && path[path.GetLength() - 1] != '/' && path[path.GetLength() - 1] != '\\') path += '/';
  path += LanguageFileName(langId);
  if (!IsExistingFile(path)) return langId == kEnglishLanguage ? TRUE : FALSE;

  FreeLanguageResources();
  const CString resolved = folders::ResolvePath(path.str());
  if (!m_strings.LoadLanguageModule(resolved)) return FALSE;
  m_languageModule = resolved;
  m_langId = langId;
  return TRUE;
}

void CCorvane32App::FreeLanguageResources() {
  m_strings.UnloadLanguageModule();
  m_languageModule.Empty();
  m_langId = kNoLanguage;
}

CString CCorvane32App::LoadString(UINT id) const {
  CString text;
  m_strings.Lookup(id, text);
  return text;
}
