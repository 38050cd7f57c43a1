/*
 * Shows Qt's file dialog from settings in the Windows style: OFN_ flags, a filter string with
 * bars, a default extension and extra sidebar places. DoModal translates these into Qt options,
 * runs the dialog and stores the chosen path in m_strPathName. The two helpers ParseFilter and
 * AddDefaultExtension work on their arguments alone.
 */
#include "gui/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "core/Folders.h"
#include "gui/Wnd.h"

BOOL CPlacesBar::AddPlace(const char* folder) {
  // A null folder, or one for which PathKind does not return 2, leaves the list unchanged.
  if (!folder || folders::PathKind(folder) != 2) return FALSE;
  m_places.emplace_back(folder);
  return TRUE;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : m_dwFlags(dwFlags),
      m_bOpen(bOpenFileDialog),
      m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strPathName(lpszFileName ? lpszFileName : ""),
      m_strFilter(lpszFilter ? lpszFilter : ""),
      m_pParentWnd(pParentWnd) {}

std::vector<CString> CFileDialog::ParseFilter(const char* lpszFilter) {
  std::vector<CString> fields;
  std::string text(lpszFilter ? lpszFilter : "");
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
    fields.emplace_back(text.substr(start, bar - start).c_str());
    start = bar + 1;
  }
  if (start < text.size()) fields.emplace_back(text.substr(start).c_str());
  std::vector<CString> out;
  // An empty label ends the list, and a last label without patterns is dropped.
  for (size_t i = 0; i + 1 < fields.size() && !fields[i].IsEmpty(); i += 2) {
    CString patterns = fields[i + 1];
    patterns.Replace(";", " ");
    out.push_back(fields[i] + " (" + patterns + ")");
  }
  return out;
}

CString CFileDialog::AddDefaultExtension(const char* lpszPath, const char* lpszDefExt) {
  CString path(lpszPath ? lpszPath : "");
  if (path.IsEmpty() || !lpszDefExt || !*lpszDefExt) return path;
  const int slash = path.ReverseFind('/');
  const int dot = path.ReverseFind('.');
  // A dot counts as an extension only behind the first character of the file name. "/a.d/file" and
  // "/home/.profile" both get one added, while "/home/a.txt" stays as it is.
  if (dot > slash + 1) return path;
  return path + "." + (lpszDefExt[0] == '.' ? lpszDefExt + 1 : lpszDefExt);
}

int CFileDialog::DoModal() {
  QFileDialog dialog(m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
  dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(m_bOpen && (m_dwFlags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Qt asks before overwriting by default, so the question has to be switched off when the flag is
  // missing.
  if (!(m_dwFlags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  for (const CString& f : ParseFilter(m_strFilter)) filters << QString::fromUtf8(f.GetString());
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!m_strDefExt.IsEmpty()) dialog.setDefaultSuffix(QString::fromUtf8(m_strDefExt.GetString()));
  if (!m_strPathName.IsEmpty()) {
    const QFileInfo info(QString::fromUtf8(m_strPathName.GetString()));
    dialog.setDirectory(info.absolutePath());
    // A name such as "*.txt" sets the starting folder but is not preselected as a file.
    if (!info.fileName().contains('*')) dialog.selectFile(info.fileName());
  }
  if (m_pPlaces) {
    // Starts from Qt's own sidebar entries, because setSidebarUrls replaces the whole list.
    QList<QUrl> urls = dialog.sidebarUrls();
    for (const CString& place : m_pPlaces->GetPlaces()) urls << QUrl::fromLocalFile(QString::fromUtf8(place.GetString()));
    dialog.setSidebarUrls(urls);
  }
  // Cancelling leaves m_strPathName as it was before the call.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
  m_strPathName = AddDefaultExtension(dialog.selectedFiles().front().toUtf8().constData(), m_strDefExt);
  return IDOK;
}
