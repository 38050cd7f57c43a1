// The language selection dialog of the services library: its language
// table (read from the library's string table, so a language module may
// translate the names), what it shows when it opens and how it checks the
// choice. The window itself belongs to the GUI layer, which installs a
// host that runs the dialog; without one the choice is cancelled.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Collections.h"
#include "core/Types.h"
#include "core/UserLanguage.h"

class CLanguageDlg {
 public:
  enum : UINT { IDD = 140, IDC_LANGUAGE_COMBO = 1014, IDC_CURRENT_TEXT = 1015 };

  struct structLangID {
    WORD wLangID = 0;
    CString strName;
  };

  explicit CLanguageDlg(void* parent = nullptr);

  const CArray<structLangID, const structLangID&>& GetTable() const { return m_table; }
  // The id of the first entry of that name (case-sensitive), 0xFFFF when none.
  WORD FindLanguageID(const char* name) const;
  // The name of an id: 0xFFFF stands for the user's language; then the entry
  // with the same id, else the first with the same low 8 bits, else
  // "None of them".
  CString FindLanguageName(WORD langId) const;

  // What the dialog shows on opening: the names of the combo box (sorted),
  // the text of the current language and the name selected.
  std::vector<CString> ComboNames() const;
  CString CurrentLanguageText() const;
  CString InitialSelection() const;

  // OK with the combo box's text: stores its id and checks that a language
  // file of that number is in the programs folder (English always passes);
  // otherwise tells the user (message 33264) and keeps the dialog open.
  bool OnOK(const CString& comboText);

  void* m_pParent;
  WORD m_wLangID = 0xFFFF;  // the choice

 private:
  CArray<structLangID, const structLangID&> m_table;
};

// Runs the dialog in the GUI layer; returns IDOK or IDCANCEL.
class CLanguageDlgHost {
 public:
  virtual ~CLanguageDlgHost() = default;
  virtual int DoModal(CLanguageDlg& dialog) = 0;
};
// Installs the host (nullptr: none) and returns the one it replaces.
CLanguageDlgHost* SetLanguageDlgHost(CLanguageDlgHost* host);
CLanguageDlgHost* GetLanguageDlgHost();

