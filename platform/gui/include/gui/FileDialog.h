// File dialogs: a file to open or to save, chosen in the system's file
// dialog. Filters come in the classic form "Text|*.txt;*.log|All|*.*||"
// (pairs of a description and patterns, ended by an empty pair); the
// default extension is added to a name typed without one. A places bar
// lists folders beside the dialog's own.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Types.h"

class CWnd;

// Folders offered for a quick jump in a file dialog.
class CPlacesBar {
 public:
  // Folders that do not exist are left out; FALSE for them.
  BOOL AddPlace(const char* folder);
  const std::vector<CString>& GetPlaces() const { return m_places; }

 private:
  std::vector<CString> m_places;
};

class CFileDialog {
 public:
  enum : DWORD {
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_NOCHANGEDIR = 0x8,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
  };

  CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt = nullptr, const char* lpszFileName = nullptr,
              DWORD dwFlags = 0, const char* lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
  virtual ~CFileDialog() = default;

  // IDOK with a file chosen, IDCANCEL otherwise.
  virtual int DoModal();
  CString GetPathName() const { return m_strPathName; }
  void SetPlacesBar(const CPlacesBar* pPlaces) { m_pPlaces = pPlaces; }

  // The filter's pairs as the dialog lists them: "Text (*.txt *.log)".
  static std::vector<CString> ParseFilter(const char* lpszFilter);
  // The path with ".ext" added when its name has no extension.
  static CString AddDefaultExtension(const char* lpszPath, const char* lpszDefExt);

  DWORD m_dwFlags;

 private:
  BOOL m_bOpen;
  CString m_strDefExt;
  CString m_strPathName;
  CString m_strFilter;
  CWnd* m_pParentWnd;
  const CPlacesBar* m_pPlaces = nullptr;
};
