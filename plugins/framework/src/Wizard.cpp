#include "plugin/Wizard.h"

#include <sys/stat.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "core/Module.h"
#include "core/Process.h"
#include "core/StringTable.h"
#include "gui/DataExchange.h"
#include "plugin/NumberFields.h"
#include "plugin/Worker.h"

namespace tessaly_plugin {

// ---- The page ----

CSkinDialogPage::CSkinDialogPage(const DlgTemplate& dlgTemplate, CWnd* pParent)
    : CPluginDialog(dlgTemplate, pParent) {
  m_strHelp = LoadResString(IDS_PLUGIN_HELP);
  m_strNext = LoadResString(IDS_PLUGIN_NEXT);
  m_strBack = LoadResString(IDS_PLUGIN_BACK);
  m_strOptions = LoadResString(IDS_PLUGIN_OPTIONS);
  m_strOK = LoadResString(IDS_PLUGIN_OK);
  m_strCancel = LoadResString(IDS_PLUGIN_CANCEL);
}

namespace {

void SetButton(BOOL& shown, CString& text, BOOL show, UINT stringId) {
  shown = show;
  if (stringId) text = LoadResString(stringId);
}

}  // namespace

void CSkinDialogPage::SetHelpButton(BOOL show, UINT stringId) { SetButton(m_bHelpShown, m_strHelp, show, stringId); }
void CSkinDialogPage::SetNextButton(BOOL show, UINT stringId) { SetButton(m_bNextShown, m_strNext, show, stringId); }
void CSkinDialogPage::SetBackButton(BOOL show, UINT stringId) { SetButton(m_bBackShown, m_strBack, show, stringId); }
void CSkinDialogPage::SetOptionsButton(BOOL show, UINT stringId) {
  SetButton(m_bOptionsShown, m_strOptions, show, stringId);
}

void CSkinDialogPage::DoDataExchange(CDataExchange* pDX) {
  CPluginDialog::DoDataExchange(pDX);
  struct Bound {
    int id;
    CPelmisButton& button;
  };
  for (const Bound& b : {Bound{IDCANCEL, m_btnCancel}, Bound{IDC_PAGE_HELP, m_btnHelp},
                         Bound{m_nOptionsId, m_btnOptions}, Bound{IDOK, m_btnOK}})
    if (HasItem(b.id)) DDX_Control(pDX, b.id, b.button);
}

void CSkinDialogPage::SetUpPage(UINT bitmapId, const char* caption, bool placeTitle) {
  struct ButtonText {
    int id;
    CPelmisButton& button;
    const CString& text;
  };
  for (const ButtonText& b : {ButtonText{IDCANCEL, m_btnCancel, m_strCancel},
                              ButtonText{IDC_PAGE_HELP, m_btnHelp, m_strHelp},
                              ButtonText{m_nOptionsId, m_btnOptions, m_strOptions},
                              ButtonText{IDOK, m_btnOK, m_strOK}}) {
    if (HasItem(b.id) && b.button.IsWindow()) StyleDialogButton(b.button, b.text);
  }
  if (HasItem(IDC_PAGE_HELP)) ShowItem(IDC_PAGE_HELP, m_bHelpShown != FALSE);
  if (HasItem(m_nOptionsId)) ShowItem(m_nOptionsId, m_bOptionsShown != FALSE);
  EnableEasyMove(TRUE);
  SetTransparentColor(RGB(0, 255, 0), TRUE);
  SetBitmap(static_cast<int>(bitmapId));
  SetStyle(lsResizeToBitmap);
  if (placeTitle) SetDialogTitleXY(0, 7);
  SetDialogTitleString(caption);
  SetDialogCaption(caption);
}

BOOL CSkinDialogPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == m_nOptionsId) {
      OnOptions();
      return TRUE;
    }
    if (LOWORD(wParam) == IDC_PAGE_HELP) {
      OnHelp();
      return TRUE;
    }
  }
  return CPluginDialog::OnCommand(wParam, lParam);
}

void CSkinDialogPage::OnOptions() {
  UpdateData(TRUE);
  EndDialog(WIZARD_OPTIONS);
}

void CSkinDialogPage::OnHelp() { ShowHelpTopic(HelpTopic()); }

// ---- The manager ----

CWizardManager::~CWizardManager() { RemoveAllPages(); }

BOOL CWizardManager::AddPage(CSkinDialogPage* page) {
  try {
    m_pages.push_back(page);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return TRUE;
}

CSkinDialogPage* CWizardManager::Page(size_t i) const {
  if (i >= m_pages.size()) throw std::out_of_range("wizard page index");
  return m_pages[i];
}

int CWizardManager::DoWizard() { return m_nSequential == 0 ? RunWithOptionsPage() : RunSequence(); }

int CWizardManager::RunWithOptionsPage() {
  const size_t last = m_pages.empty() ? 0 : m_pages.size() - 1;
  size_t i = 0;
  for (;;) {
    CSkinDialogPage* page = Page(i);
    page->SetHelpButton(TRUE, 0);
    if (i == 0) page->SetOptionsButton(TRUE, 0);
    else page->SetBackButton(TRUE, 0);
    page->SetNextButton(TRUE, i == last ? static_cast<UINT>(IDS_PLUGIN_FINISH) : 0u);
    const int result = page->DoModal();
    if (result == IDOK) {
      if (i == 0) return IDOK;
      i = 0;
    } else if (result == IDCANCEL) {
      return IDCANCEL;
    } else if (result == WIZARD_OPTIONS && i == 0) {
      i = 1;
    }
  }
}

int CWizardManager::RunSequence() {
  size_t i = 0;
  for (;;) {
    CSkinDialogPage* page = Page(i);
    page->SetHelpButton(TRUE, 0);
    page->SetBackButton(i != 0, 0);
    page->SetNextButton(TRUE, i + 1 == m_pages.size() ? static_cast<UINT>(IDS_PLUGIN_FINISH) : 0u);
    const int result = page->DoModal();
    if (result == IDOK) {
      if (++i >= m_pages.size()) return IDOK;
    } else if (result == IDCANCEL) {
      return IDCANCEL;
    } else if (result == WIZARD_OPTIONS && i > 0) {
      --i;
    }
  }
}

// ---- Field re-format ----

void ReformatEditField(CDialogItems& items, int id, int kind) {
  if (!items.HasItem(id) || !items.GetItemModify(id)) return;
  using Parse = BOOL (*)(CDialogItems&, int, double*);
  using Show = void (*)(CDialogItems&, int, double);
  struct Kind {
    Parse parse;
    Show show;
  };
  static const Kind kKinds[] = {
      {GetLengthValue, SetLengthText},         {GetDiameterValue, SetDiameterText},
      {GetUnscaledLengthValue, SetUnscaledLengthText}, {GetPlainValue, SetAngleText},
      {GetLengthValue, SetFeedPerMinText},     {GetLengthValue, SetFeedPerRevText},
      {GetPlainValue, SetSpindleSpeedText},    {GetSurfaceSpeedValue, SetSurfaceSpeedText},
  };
  if (kind >= 0 && kind < static_cast<int>(std::size(kKinds))) {
    double value = 0.0;
    if (kKinds[kind].parse(items, id, &value)) kKinds[kind].show(items, id, value);
  } else if (kind == 8) {
    items.SetItemText(id, FormatValue(std::atof(items.GetItemText(id).GetString()), "", 6));
  }
  items.SetItemModify(id, true);
}

// ---- Help ----

CString HelpFolder() {
  const auto module = AfxGetCurrentModule();
  CString path = module ? module->Path() : CString();
  const int slash = path.ReverseFind('/');
  path = slash >= 0 ? path.Left(slash + 1) : CString("./");
  return path + "Quickaid";
}

namespace {

// What the older platform's WM_CANCELMODE did: no pop-up stays open and no
// window keeps the mouse or the keyboard.
void EndPopupsAndGrabs() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
    popup->close();
    QWidget* next = QApplication::activePopupWidget();
    if (next == popup) break;
    popup = next;
  }
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  if (QWidget* grabber = QWidget::keyboardGrabber()) grabber->releaseKeyboard();
}

}  // namespace

BOOL ShowHelpTopic(const char* topic, UINT missingMessage) {
  const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (gui) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  EndPopupsAndGrabs();
  const CString folder = HelpFolder();
  const CString file = folder + "/" + (topic ? topic : "");
  struct stat info {};
  const bool present = topic && *topic && ::stat(file.GetString(), &info) == 0 && S_ISREG(info.st_mode) &&
                       info.st_size > 0;
  const bool opened = present && process::OpenWithDesktop(file).started;
  if (gui) QApplication::restoreOverrideCursor();
  if (!present) {
    CString text;
    AfxFormatString1(text, missingMessage, folder);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
  return opened ? TRUE : FALSE;
}

}  // namespace tessaly_plugin
