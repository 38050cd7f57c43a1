/*
 * Registers the running application for AfxGetApp, holds its document templates and keeps a recent
 * file list, newest first, that is loaded from and saved to numbered profile entries.
 */
#include "core/WinApp.h"

#include "core/Document.h"

namespace {
CWinApp* g_app = nullptr;
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp(const char* appName) : m_profile(appName ? appName : "") {
  // The first application constructed stays registered until it is destroyed.
  if (!g_app) g_app = this;
}

CWinApp::~CWinApp() {
  // The documents go before the application they belong to.
  m_templates.clear();
  if (g_app == this) g_app = nullptr;
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (pTemplate) m_templates.emplace_back(pTemplate);
}

void CWinApp::AddToRecentFileList(const char* path) {
  if (!path || !*path) return;
  // Copied before the erase, because path may point into the very entry being removed.
  const CString entry(path);
  for (auto it = m_recentFiles.begin(); it != m_recentFiles.end(); ++it)
    if (it->CompareNoCase(path) == 0) {
      m_recentFiles.erase(it);
      break;
    }
  m_recentFiles.insert(m_recentFiles.begin(), entry);
  if (m_recentFiles.size() > kRecentFiles) m_recentFiles.resize(kRecentFiles);
}

void CWinApp::LoadRecentFileList() {
  m_recentFiles.clear();
  for (int i = 1; i <= kRecentFiles; ++i) {
    CString path = GetProfileString("Recent File List", CString::Formatted("File%d", i).GetString(), "");
    if (!path.IsEmpty()) m_recentFiles.push_back(path);
  }
}

void CWinApp::SaveRecentFileList() {
  for (int i = 1; i <= kRecentFiles; ++i) {
    const size_t index = static_cast<size_t>(i - 1);
    // Slots past the end are written empty, which clears older entries; loading skips them.
    WriteProfileString("Recent File List", CString::Formatted("File%d", i).GetString(),
                       index < m_recentFiles.size() ? m_recentFiles[index].GetString() : "");
  }
}
