/*
 * Shows the character sets by name and keeps the chosen one as a code, with one name table
 * translating both ways.
 */
#include "glyphery/CharsetDlg.h"

#include "glyphery/Resources.h"

namespace glyphery {

CCharsetDlg::CCharsetDlg(CWnd* pParent) : CDialog(IDD_CHARSET, pParent) {
  RegisterGlypheryResources();
  MapNotify(IDC_CHARSET_COMBO, CBN_SELCHANGE, [this] { OnSelChange(); });
}

DlgTemplate CCharsetDlg::Template() {
  DlgTemplate t;
  t.id = IDD_CHARSET;
  t.caption = "Character Set (Unicode)";
  t.cx = 300;
  t.cy = 126;
  t.items = {
      {DlgItemKind::Group, 0, "Select a new character set", RECT{12, 10, 288, 72}, WS_VISIBLE},
      {DlgItemKind::ComboList, IDC_CHARSET_COMBO, "", RECT{24, 34, 276, 58}},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{112, 86, 194, 112}},
      {DlgItemKind::Button, IDCANCEL, "Cancel", RECT{206, 86, 288, 112}},
  };
  return t;
}

BOOL CCharsetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_cbCharset.SubclassCombo(IDC_CHARSET_COMBO, this);
  m_cbCharset.SetAutoComplete(FALSE);
  // The table is loaded before the list is filled, since the filling and both lookups draw on it.
  m_charset.Load(IDS_CHARSET_FIRST);
  m_cbCharset.ResetContent();
  m_charset.FillCombo(m_cbCharset);
  const char* name = m_charset.GetName(m_nCharSet);
  // A code without a name opens the list with nothing selected and stays in m_nCharSet until a
  // name is chosen.
  m_cbCharset.SetCurSel(name ? m_cbCharset.FindStringExact(-1, name) : -1);
  return TRUE;
}

void CCharsetDlg::OnSelChange() {
  const int index = m_cbCharset.GetCurSel();
  // The code changes with the selection, not on OK, so the dialog's result tells whether the
  // choice was confirmed.
  if (index >= 0) m_nCharSet = m_charset.GetCode(m_cbCharset.GetLBText(index));
}

}  // namespace glyphery
