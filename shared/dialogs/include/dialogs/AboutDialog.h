// The about box of the CAM, CAD, EDM and gear programs: a skinned,
// captionless dialog with the distributor's picture, a title naming the
// program, a copyright line, a styled about area showing the program's
// version text and up to four buttons, all described by "About.INI" in the
// "Autorun" folder of the application data. Its buttons know only the
// commands Quit, End/Exit and $URL.
//
// Programs fill a CAboutDialogEx and call About.
#pragma once

#include "core/CString.h"
#include "core/Types.h"
#include "dialogs/ButtonCommand.h"

constexpr UINT IDD_ABOUT_DIALOG = 7025;
constexpr int kAboutDialogButtons = 4;

class CAboutDialog : public CButtonDialog {
 public:
  explicit CAboutDialog(CWnd* pParent = nullptr);
  ~CAboutDialog() override;

  void SetAppVersion(DWORD number, LPCSTR text) {
    m_dwAppVersion = number;
    m_strVersion = text ? text : "";
  }
  void SetSoftwareVersion(DWORD version) { m_dwSoftwareVersion = version; }

  const CString& GetVersionText() const { return m_strVersion; }
  DWORD GetAppVersion() const { return m_dwAppVersion; }
  DWORD GetSoftwareVersion() const { return m_dwSoftwareVersion; }
  static CString AboutFile();

 protected:
  BOOL OnInitDialog() override;
  virtual BOOL InitButtons(LPCSTR file);
  BOOL InitTitle(LPCSTR file);
  BOOL InitCopyright(LPCSTR file);
  // Styles the about area; TRUE when the given file was used.
  BOOL InitAbout(LPCSTR file);
  void DoButtonTask(int n) override;

 private:
  CString m_strVersion;
  DWORD m_dwSoftwareVersion = 0;
  DWORD m_dwAppVersion = 0;
};

// The record a program fills before About.
class CAboutDialogEx {
 public:
  CAboutDialogEx() = default;
  CAboutDialogEx(const CAboutDialogEx&) = default;
  CAboutDialogEx& operator=(const CAboutDialogEx&) = default;
  virtual ~CAboutDialogEx() = default;

  void SetAppName(LPCSTR name) { m_strAppName = name ? name : ""; }
  void SetAppVersion(DWORD number, LPCSTR text) {
    m_dwAppVersion = number;
    m_strVersion = text ? text : "";
  }
  void SetSoftwareVersion(DWORD version) { m_dwSoftwareVersion = version; }

  // Shows the about box modally.
  void About();

 private:
  CString m_strAppName;
  CString m_strVersion;
  DWORD m_dwSoftwareVersion = 0;
  DWORD m_dwAppVersion = 0;
};
