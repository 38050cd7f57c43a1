// The application base every program's application object derives from:
// the settings key and profile name its profile calls go to, the show
// command it was started with and whether it runs for automation.
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/Settings.h"
#include "core/Types.h"

class CDocTemplate;

class CWinApp {
 public:
  // Show commands: only "hidden" or not matters to the programs here.
  static constexpr int kShowHidden = 0;
  static constexpr int kShowNormal = 1;

  // The first application object made becomes the process's (AfxGetApp)
  // until it is destroyed.
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // From here on the profile calls reach "Software\<company>\<profile>".
  void SetRegistryKey(const char* company) { m_profile.SetRegistryKey(company); }
  const CString& GetRegistryKey() const { return m_profile.GetRegistryKey(); }
  void SetProfileName(const char* name) { m_profile.SetProfileName(name); }
  const CString& GetProfileName() const { return m_profile.GetProfileName(); }

  UINT GetProfileInt(const char* section, const char* entry, int defaultValue) const {
    return m_profile.GetProfileInt(section, entry, defaultValue);
  }
  BOOL WriteProfileInt(const char* section, const char* entry, int value) {
    return m_profile.WriteProfileInt(section, entry, value);
  }
  CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr) const {
    return m_profile.GetProfileString(section, entry, defaultValue);
  }
  BOOL WriteProfileString(const char* section, const char* entry, const char* value) {
    return m_profile.WriteProfileString(section, entry, value);
  }

  // ---- Document templates (owned), in the order added
  void AddDocTemplate(CDocTemplate* pTemplate);
  const std::vector<std::unique_ptr<CDocTemplate>>& GetDocTemplates() const { return m_templates; }

  // ---- Recent file list: four entries, the newest first; a path already
  // there (compared without regard to case) moves to the front.
  static constexpr int kRecentFiles = 4;
  virtual void AddToRecentFileList(const char* path);
  const std::vector<CString>& GetRecentFiles() const { return m_recentFiles; }
  // "Recent File List" "File1".."File4".
  void LoadRecentFileList();
  void SaveRecentFileList();

  CAppProfile& Profile() { return m_profile; }
  const CAppProfile& Profile() const { return m_profile; }

  int m_nCmdShow = kShowNormal;
  // Started by an automation client ("/Automation" or "/Embedding").
  bool m_bRunAutomated = false;

 private:
  CAppProfile m_profile;
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  std::vector<CString> m_recentFiles;
};

// The process's application object, or null before one is made.
CWinApp* AfxGetApp();
