#include "ombrix/OmbrixWindowShell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "dialogs/AboutDialog.h"
#include "dialogs/SplashWnd.h"
#include "gui/Cursor.h"
#include "gui/FileDialog.h"

namespace {

COLORREF ToColorRef(const QColor& c) {
  return static_cast<COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

}  // namespace

int COmbrixWindowShell::GetWorkAreaBottom() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().bottom() : CHeadlessOmbrixShell::GetWorkAreaBottom();
}

COLORREF COmbrixWindowShell::GetSysColor(int index) {
  const QPalette palette = QApplication::palette();
  switch (index) {
    case kButtonFace: return ToColorRef(palette.color(QPalette::Button));
    case kButtonText: return ToColorRef(palette.color(QPalette::ButtonText));
    case kLightEdge: return ToColorRef(palette.color(QPalette::Light));
    default: return CHeadlessOmbrixShell::GetSysColor(index);
  }
}

void COmbrixWindowShell::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void COmbrixWindowShell::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

BOOL COmbrixWindowShell::ShowFileDialog(COmbrixFileRequest& request) {
  CString extension = request.defaultExtension;
  extension.TrimLeft("*.");
  const DWORD flags = request.open ? CFileDialog::OFN_FILEMUSTEXIST | CFileDialog::OFN_PATHMUSTEXIST
                                   : CFileDialog::OFN_OVERWRITEPROMPT;
  CFileDialog dialog(request.open, extension.GetString(), request.file.GetString(), flags,
                     request.filter.IsEmpty() ? nullptr : request.filter.GetString());
  if (dialog.DoModal() != IDOK) return FALSE;
  request.file = dialog.GetPathName();
  return TRUE;
}

void COmbrixWindowShell::SetUpSplash(BOOL show, const char* text) {
  CHeadlessOmbrixShell::SetUpSplash(show, text);
  CSplashWnd::EnableSplashScreen(show);
  CSplashWnd::SetLongTime(FALSE);
  CSplashWnd::SetTextDisplay(text);
}

void COmbrixWindowShell::ShowAboutBox(const char* appName, DWORD versionNumber, const char* versionText) {
  CAboutDialogEx about;
  about.SetAppName(appName);
  about.SetAppVersion(versionNumber, versionText);
  about.About();
}

const void* COmbrixWindowShell::LoadCursorResource(int id) {
  return ::LoadCursorResource(static_cast<UINT>(id));
}
