// CCharsetDlg (dialog 203 "Zestaw znaków"): chooses the character set of
// engraving text. m_nCharSet is set by the caller before the dialog runs;
// the list opens on its name, and choosing a name sets the code of that
// name. The edit host runs it for a CCharsetDlgFields (ncops/NcEditor.h).
#pragma once

#include "core/Types.h"
#include "gui/Dialog.h"
#include "norvat/Charset.h"
#include "norvatui/AutoComboBox.h"

enum : UINT {
  IDD_CHARSET = 203,
  IDC_CHARSET_LIST = 1035,
  IDS_CHARSET_FIRST = 33312,  // the first of the eighteen names
};

class CCharsetDlg : public CDialog {
 public:
  explicit CCharsetDlg(CWnd* pParent = nullptr);

  CAutoComboBox m_cbCharset;
  CCharset m_charset;
  BYTE m_nCharSet = 0;

  static DlgTemplate Template();

 protected:
  BOOL OnInitDialog() override;

 private:
  void OnSelChange();
};
