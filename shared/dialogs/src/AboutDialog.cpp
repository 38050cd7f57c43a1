/*
 * Runs the about box on top of CButtonDialog and CSkinDialog. About checks for a widget
 * application, copies the record's name and versions into a CAboutDialog and shows it modally.
 * OnInitDialog then takes buttons, picture and text areas from one file, and a later button click
 * arrives in DoButtonTask.
 */
#include "dialogs/AboutDialog.h"

#include "core/MessageService.h"
#include "norvat/Folder.h"

CAboutDialog::CAboutDialog(CWnd* pParent) : CButtonDialog(IDD_ABOUT_DIALOG, kAboutDialogButtons, pParent) {}

CAboutDialog::~CAboutDialog() = default;

CString CAboutDialog::AboutFile() { return AutorunFile("About.INI"); }

BOOL CAboutDialog::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  const CString file = AboutFile();
  // The result is not used: a missing file is reported once here, and the steps below go on with
  // default values.
  CheckAutorunFile(file, "About.ini");
  InitButtons(file);
  EnableEasyMove(TRUE);
  InitGraphics();
  InitTitle(file);
  InitCopyright(file);
  InitAbout(file);
  return TRUE;
}

// Without "About.INI" every key takes its default.
BOOL CAboutDialog::InitButtons(LPCSTR file) {
  BOOL used = FALSE;
  SetUpButtons(ExistingFileOr(file, "", used), false);
  return TRUE;
}

BOOL CAboutDialog::InitTitle(LPCSTR file) { return ApplyTitle(file, ""); }

BOOL CAboutDialog::InitCopyright(LPCSTR file) { return ApplyCopyright(file, ""); }

BOOL CAboutDialog::InitAbout(LPCSTR file) {
  BOOL used = FALSE;
  // The section's own text stays unused; place, alignment, colour and font are taken from it.
  const InfTextLook look = ReadInfTextLook(ExistingFileOr(file, "", used), "About");
  SetAboutColor(look.colour);
  SetAboutXY(look.position);
  SetAboutAlign(static_cast<CSkinDialog::enAlign>(look.align));
  SetAboutColor(look.colour);
  SetAboutFont(look.face, look.height, look.style.weight, look.style.italic, look.style.underline);
  // The area shows the program's version.
  SetAboutString(m_strVersion);
  return used;
}

// With the About kind only Quit, End/Exit and $URL can match, so the handler may be null.
void CAboutDialog::DoButtonTask(int n) { Dispatch(n, ButtonDialogKind::About, nullptr); }

void CAboutDialogEx::About() {
  if (!EnsureWidgetApplication()) return;
  CAboutDialog dlg;
  dlg.SetAppName(m_strAppName);
  dlg.SetAppVersion(m_dwAppVersion, m_strVersion);
  dlg.SetSoftwareVersion(m_dwSoftwareVersion);
  dlg.DoModal();
}
