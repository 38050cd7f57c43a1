// The engraving dialog's window: the form CEngraveDlg (forms/EngraveForms.h)
// in a CFormDialog, its TrueType list filled from the system's fonts by the
// GUI library's CEnumFontFamily and its preview painted on the owner-drawn
// button 1016, which is repainted after every control's notification.
#pragma once

#include "dialogs/FormDialog.h"
#include "norvatui/AutoComboBox.h"
#include "norvatui/EnumFontFamily.h"
#include "operations/Engrave.h"

class CEngraveWindow : public CFormDialog {
 public:
  CEngraveWindow(CEngraveDlgFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CAutoComboBox m_cbFonts;
  CEnumFontFamily m_fonts;
};

// Puts the window behind the engraving fields' dialog id.
void RegisterEngraveDialog();
