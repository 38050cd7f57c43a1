// The suite services library Corvane32: its application object, which holds
// the language state, and its own message texts.
#pragma once

#include "core/Settings.h"
#include "core/StringTable.h"
#include "core/Types.h"

// Message ids of the library's own string table.
enum : UINT {
  IDS_CV32_FIRST_LANGUAGE = 33024,  // "0x0401, Arabic" ... 43 entries
  IDS_CV32_LAST_LANGUAGE = 33066,
  IDS_CV32_CLIPBOARD_BUSY = 33200,
  IDS_CV32_COMPATIBILITY = 33213,
  IDS_CV32_NO_LANGUAGE_FILES = 33264,
  IDS_CV32_CURRENT_LANGUAGE = 33265,
  IDS_CV32_OEM_POSTS = 33320,
  IDS_CV32_OEM_TITLE = 33325,
  IDS_CV32_OEM_SIMULATOR = 33345,
  IDS_CV32_OEM_CONTACT = 33361,
  IDS_CV32_OEM_NAME = 33377,
  IDS_CV32_OEM_SUPPORT = 33409,
};

constexpr WORD kNoLanguage = 0xFFFF;
constexpr WORD kEnglishLanguage = 0x0409;

class CCorvane32App {
 public:
  // The library's one application object.
  static CCorvane32App& Get();

  // Registers the library's automation classes with this process (so that
  // clients can create them by ProgID or class id), starts without a
  // language module and names the profile key "Corvane Tessaly". A program
  // calls it once at start-up, after loading the library.
  BOOL InitInstance();
  // Drops the language module.
  int ExitInstance();

  // Writes the library's classes into the current user's settings store,
  // served in-process by the library file at modulePath (empty: the path
  // this library was loaded from). The self-registration of the library.
  BOOL RegisterServer(const char* modulePath = nullptr);

  // Puts the language module "Corvane32_NNN.DLL" (NNN the low 8 bits of
  // the language id) of folder in front of the library's texts. TRUE at
  // once for the language in use; without the file TRUE for English
  // (built in, nothing changes) and FALSE for any other language. Language
  // modules are text tables, read as data.
  BOOL LoadLanguageResources(WORD langId, const char* folder);
  void FreeLanguageResources();
  static BOOL IsExistingFile(const char* path);
  // "Corvane32_021.DLL" for 0x0415.
  static CString LanguageFileName(WORD langId);

  WORD GetLanguageID() const { return m_langId; }
  // The path of the language module in use, empty for none.
  const CString& GetLanguageModule() const { return m_languageModule; }

  // The library's string table (its built-in texts behind the language
  // module in use) and one of its texts, empty when missing.
  CStringTable& Strings() { return m_strings; }
  CString LoadString(UINT id) const;

  CAppProfile& Profile() { return m_profile; }

  // Whether a 32-bit process runs on a 64-bit system: never here.
  static BOOL IsWow64() { return FALSE; }

 private:
  CCorvane32App();

  WORD m_langId = kNoLanguage;
  CString m_languageModule;
  CStringTable m_strings;
  CAppProfile m_profile;
};
