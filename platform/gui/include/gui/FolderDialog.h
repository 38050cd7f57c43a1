// CFolderDialog: the folder browser. DoModal shows the platform's folder
// chooser with a title, rooted at the file system's top, with the initial
// folder selected; OK with a folder that has a path gives IDOK and the path
// (GetFolderPath). A folder typed that does not exist is not taken: the
// browser shows the not-found text (when one is set) and goes back to the
// initial folder.
#pragma once

#include <functional>

#include "core/CString.h"
#include "core/Types.h"

class CWnd;

class CFolderDialog {
 public:
  explicit CFolderDialog(const char* lpszTitle = nullptr, const char* lpszInitialFolder = nullptr,
                         CWnd* pParentWnd = nullptr);

  // IDOK with a folder chosen, IDCANCEL otherwise (the path is then the
  // initial folder still).
  int DoModal();
  CString GetFolderPath() const { return m_strFolder; }
  CString GetTitle() const { return m_strTitle; }
  // The message shown when the user types a folder that does not exist;
  // empty: the platform's own.
  void SetNotFoundMessage(const char* lpszText) { m_strNotFound = lpszText ? lpszText : ""; }

  // Replaces the platform browser (tests, scripted runs): gets the title and
  // the folder to change (in: the initial one) and answers whether a folder
  // was chosen.
  using Chooser = std::function<bool(const CString& title, CString& folder)>;
  static void SetChooser(Chooser chooser);

 private:
  CString m_strTitle;
  CString m_strFolder;
  CString m_strNotFound;
  CWnd* m_pParent;
};
