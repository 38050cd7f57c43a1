// The start dialog of the CAM, CAD and EDM programs: a skinned, captionless
// dialog with the distributor's picture, a title, a copyright line and up
// to ten buttons, described by INF files in the "Autorun" folder of the
// application data: the common "Start.INI" gives [Title] and [Copyright]
// (the program's own INF file when it is missing), the program's INF file
// gives the buttons. Program commands go back to the program through its
// handler; a handler result of 1 closes the dialog with OK.
//
// Programs fill a CStartDialogEx and call Start.
#pragma once

#include "core/CString.h"
#include "core/Types.h"
#include "dialogs/ButtonCommand.h"

constexpr UINT IDD_START_DIALOG = 7026;
constexpr int kStartDialogButtons = 10;

class CStartDialog : public CButtonDialog {
 public:
  explicit CStartDialog(CWnd* pParent = nullptr);
  ~CStartDialog() override;

  void SetExternalButtonCmnd(void* handler) { m_pHandler = handler; }
  // Stores the path; FALSE, after the message that the dialog cannot be
  // shown, when nothing exists there (a folder is accepted).
  BOOL SetStrIniFile(LPCSTR path);
  void SetSoftwareVersion(DWORD version) { m_dwSoftwareVersion = version; }
  void SetAppVersion(DWORD number) { m_dwAppVersion = number; }

  const CString& GetStrIniFile() const { return m_strIniFile; }
  DWORD GetSoftwareVersion() const { return m_dwSoftwareVersion; }
  DWORD GetAppVersion() const { return m_dwAppVersion; }
  // The common file of every start dialog.
  static CString CommonFile();

 protected:
  BOOL OnInitDialog() override;
  BOOL Initialise();
  // One text area each; TRUE when the common file was used.
  BOOL InitTitle(LPCSTR commonFile);
  BOOL InitCopyright(LPCSTR commonFile);
  virtual BOOL InitButtons();
  void DoButtonTask(int n) override;

 private:
  void* m_pHandler = nullptr;
  CString m_strIniFile;
  DWORD m_dwSoftwareVersion = 0;
  DWORD m_dwAppVersion = 0;
};

// The record a program fills before Start. The texts are the caller's and
// must stay valid until Start returns.
class CStartDialogEx {
 public:
  CStartDialogEx() = default;
  CStartDialogEx(const CStartDialogEx&) = default;
  CStartDialogEx& operator=(const CStartDialogEx&) = default;
  virtual ~CStartDialogEx() = default;

  void SetExternalButtonCmnd(void* handler) { m_pHandler = handler; }
  void SetStrIniFile(LPCSTR path) { m_pszIniFile = path; }
  void SetAppName(LPCSTR name) { m_pszAppName = name; }
  void SetSoftwareVersion(DWORD version) { m_dwSoftwareVersion = version; }
  void SetAppVersion(DWORD number) { m_dwAppVersion = number; }

  // Shows the start dialog modally when its INF file can be taken.
  void Start();

 private:
  void* m_pHandler = nullptr;
  LPCSTR m_pszIniFile = nullptr;
  LPCSTR m_pszAppName = nullptr;
  DWORD m_dwSoftwareVersion = 0;
  DWORD m_dwAppVersion = 0;
};
