/*
 * Lets the user pick a folder, either through a replaceable chooser function or through a Qt
 * dialog. DoModal asks the installed chooser first and creates no widgets when there is one.
 * Otherwise it runs CFolderChooserWidget, which can answer a missing folder with the caller's own
 * message. On both ways m_strFolder changes only when a non-empty folder was accepted.
 */
#include "gui/FolderDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

#include "core/MessageService.h"
#include "gui/Wnd.h"

namespace {
// Holds one chooser for the whole process, shared by all CFolderDialog objects and created on
// first use.
CFolderDialog::Chooser& InstalledChooser() {
  static CFolderDialog::Chooser chooser;
  return chooser;
}

// The chooser that refuses a typed folder that does not exist with the
// caller's text and goes back to the initial folder.
class CFolderChooserWidget : public QFileDialog {
 public:
  CFolderChooserWidget(QWidget* parent, const QString& title, const QString& initial, const CString& notFound)
      : QFileDialog(parent, title), m_initial(initial), m_notFound(notFound) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly);
    // Keeps to Qt's own widget dialog, whose accept() is overridden below.
    setOption(QFileDialog::DontUseNativeDialog);
    setDirectory(initial.isEmpty() ? QDir::homePath() : initial);
  }

  void accept() override {
    // Without a caller's text the decision is left to QFileDialog::accept().
    if (!m_notFound.IsEmpty()) {
      const QStringList chosen = selectedFiles();
      if (chosen.isEmpty() || !QFileInfo(chosen.front()).isDir()) {
        AfxMessageBox(m_notFound, MB_OK);
        setDirectory(m_initial.isEmpty() ? QDir::homePath() : m_initial);
        // Returning without calling the base accept() keeps the dialog open for another try.
        return;
      }
    }
    QFileDialog::accept();
  }

 private:
  QString m_initial;
  CString m_notFound;
};
}  // namespace

CFolderDialog::CFolderDialog(const char* lpszTitle, const char* lpszInitialFolder, CWnd* pParentWnd)
    : m_strTitle(lpszTitle ? lpszTitle : ""),
      m_strFolder(lpszInitialFolder ? lpszInitialFolder : ""),
      m_pParent(pParentWnd) {}

// Passing an empty function brings the Qt dialog back.
void CFolderDialog::SetChooser(Chooser chooser) { InstalledChooser() = std::move(chooser); }

int CFolderDialog::DoModal() {
  CString folder = m_strFolder;
  if (InstalledChooser()) {
    // The chooser works on a copy of the folder, so a refusal or an empty answer leaves
    // m_strFolder unchanged.
    if (!InstalledChooser()(m_strTitle, folder) || folder.IsEmpty()) return IDCANCEL;
    m_strFolder = folder;
    return IDOK;
  }
  // Qt needs an application object before any widget is built, so this must come ahead of the
  // dialog.
  if (!EnsureWidgetApplication()) return IDCANCEL;
  CWnd* owner = CWnd::GetSafeOwner(m_pParent);
  CFolderChooserWidget dialog(owner ? owner->GetSafeHwnd() : nullptr, QString::fromUtf8(m_strTitle.GetString()),
                              QString::fromUtf8(m_strFolder.GetString()), m_strNotFound);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
  const QString chosen = QDir::cleanPath(dialog.selectedFiles().front());
  if (chosen.isEmpty()) return IDCANCEL;
  m_strFolder = chosen.toUtf8().constData();
  return IDOK;
}
