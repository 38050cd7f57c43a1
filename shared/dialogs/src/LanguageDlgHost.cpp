#include "dialogs/LanguageDlgHost.h"

#include <QComboBox>

#include "gui/Dialog.h"

namespace {

DlgTemplate LanguageTemplate() {
  DlgTemplate t;
  t.id = CLanguageDlg::IDD;
  t.caption = "Język";
  t.cx = 320;
  t.cy = 150;
  t.items = {
      {DlgItemKind::Group, 0, "Wybierz język (jeśli jest obsługiwany)", RECT{10, 8, 310, 100}},
      {DlgItemKind::ComboList, CLanguageDlg::IDC_LANGUAGE_COMBO, "", RECT{22, 32, 298, 56}},
      {DlgItemKind::Static, CLanguageDlg::IDC_CURRENT_TEXT, "", RECT{22, 64, 298, 90}},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{140, 112, 220, 140}},
      {DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{230, 112, 310, 140}},
  };
  return t;
}

class CLanguageWindow : public CDialog {
 public:
  CLanguageWindow(CLanguageDlg& model) : CDialog(CLanguageDlg::IDD, static_cast<CWnd*>(model.m_pParent)), m_model(model) {
    SetTemplate(LanguageTemplate());
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    auto* combo = qobject_cast<QComboBox*>(GetDlgItem(CLanguageDlg::IDC_LANGUAGE_COMBO)->GetSafeHwnd());
    for (const CString& name : m_model.ComboNames()) combo->addItem(QString::fromUtf8(name.GetString()));
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(m_model.InitialSelection().GetString())));
    SetDlgItemText(CLanguageDlg::IDC_CURRENT_TEXT, m_model.CurrentLanguageText());
    return TRUE;
  }

  // The model checks the choice and tells the user when it is refused.
  void OnOK() override {
    CString text;
    GetDlgItemText(CLanguageDlg::IDC_LANGUAGE_COMBO, text);
    if (m_model.OnOK(text)) EndDialog(IDOK);
  }

 private:
  CLanguageDlg& m_model;
};

}  // namespace

int CQtLanguageDlgHost::DoModal(CLanguageDlg& dialog) {
  CLanguageWindow window(dialog);
  return window.DoModal() == IDOK ? IDOK : IDCANCEL;
}

void InstallLanguageDlgHost() {
  static CQtLanguageDlgHost host;
  SetLanguageDlgHost(&host);
}
