// CCharsetDlg (dialog 209 "Character Set (Unicode)"): chooses the
// character set of a text. m_nCharSet is set before the dialog runs; the
// list opens on its name and choosing a name sets the code of that name.
#pragma once

#include "core/Types.h"
#include "gui/Dialog.h"
#include "norvat/Charset.h"
#include "norvatui/AutoComboBox.h"

namespace glyphery {

enum : UINT { IDC_CHARSET_COMBO = 1072 };

class CCharsetDlg : public CDialog {
 public:
  explicit CCharsetDlg(CWnd* pParent = nullptr);

  static DlgTemplate Template();

  BYTE m_nCharSet = 0;

 protected:
  BOOL OnInitDialog() override;

 private:
  void OnSelChange();

  CAutoComboBox m_cbCharset;
  CCharset m_charset;
};

}  // namespace glyphery
