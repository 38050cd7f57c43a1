/*
 * Offers the character sets by name and keeps the choice as a code in m_nCharSet. Opening fills
 * the combo from m_charset and selects the name of the current code; a later selection turns its
 * name back into a code at once, so m_nCharSet changes before OK or Cancel is pressed.
 */
#include "dialogs/CharsetDlg.h"

#include "dialogs/DialogHost.h"

CCharsetDlg::CCharsetDlg(CWnd* pParent) : CDialog(IDD_CHARSET, pParent) {
  RegisterCamDialogs();
  MapNotify(IDC_CHARSET_LIST, CBN_SELCHANGE, [this] { OnSelChange(); });
}

DlgTemplate CCharsetDlg::Template() {
  DlgTemplate t;
  t.id = IDD_CHARSET;
  t.caption = "Zestaw znaków";
  t.cx = 330;
  t.cy = 190;
  t.items = {
      {DlgItemKind::Group, 0, "Wybierz nowy zestaw znaków", RECT{12, 10, 318, 70}, WS_VISIBLE},
      {DlgItemKind::ComboList, IDC_CHARSET_LIST, "", RECT{24, 32, 306, 56}},
      {DlgItemKind::Static, 0,
       "Uwaga: CAM Tessaly \nnie gwarantuje możliwości grawerowania znaków \nz dowolnego zestawu znaków innego niż "
       "\"ANSI\"",
       RECT{12, 78, 318, 140}, WS_VISIBLE},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{156, 152, 232, 178}},
      {DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{242, 152, 318, 178}},
  };
  return t;
}

BOOL CCharsetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_cbCharset.SubclassCombo(IDC_CHARSET_LIST, this);
  m_charset.Load(IDS_CHARSET_FIRST);
  m_cbCharset.ResetContent();
  m_charset.FillList(m_cbCharset);
  const char* name = m_charset.GetName(m_nCharSet);
  // A code without a name gives index -1, which selects nothing; OnSelChange skips a negative
  // index, so the old code stays.
  m_cbCharset.SetCurSel(name ? m_cbCharset.FindStringExact(-1, name) : -1);
  return TRUE;
}

void CCharsetDlg::OnSelChange() {
  const int index = m_cbCharset.GetCurSel();
  if (index >= 0) m_nCharSet = m_charset.GetCode(m_cbCharset.GetLBText(index).GetString());
}
