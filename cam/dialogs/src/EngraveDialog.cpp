/*
 * Gives the engraving form a window and supplies what needs one: painting the preview and listing
 * fonts. Commands go to the form through the base class, then the preview is invalidated; its
 * repaint returns as WM_DRAWITEM and the form draws it.
 */
#include "dialogs/EngraveDialog.h"

#include "dialogs/DialogHost.h"
#include "forms/EngraveForms.h"
#include "gui/CommonControls.h"

namespace {

constexpr int kPreview = 1016;
constexpr int kFontList = 1035;

CEngraveDlg* EngraveForm(CFormDialog& dialog) { return dynamic_cast<CEngraveDlg*>(dialog.GetForm()); }

}  // namespace

CEngraveWindow::CEngraveWindow(CEngraveDlgFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent) {
  MapMessage(WM_DRAWITEM, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    CEngraveDlg* form = EngraveForm(*this);
    // FALSE reports the item as not drawn, for other controls or when no form or drawing surface
    // is there.
    if (wParam != kPreview || !dis || !dis->pDC || !form) return FALSE;
    form->DrawPreview(*dis->pDC, dis->rcItem);
    return TRUE;
  });
}

BOOL CEngraveWindow::OnInitDialog() {
  m_cbFonts.SubclassCombo(kFontList, this);
  // The lister is set before the base call starts the form, so the form can fill the combo for a
  // charset from its first step.
  if (CEngraveDlg* form = EngraveForm(*this)) {
    form->SetFontLister([this](BYTE charset) {
      m_fonts.Enumerate(nullptr, &m_cbFonts, charset, nullptr, TRUETYPE_FONTTYPE);
    });
  }
  return CFormDialog::OnInitDialog();
}

BOOL CEngraveWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL handled = CFormDialog::OnCommand(wParam, lParam);
  // The command may have closed the window, so its controls are looked up after this test.
  if (IsWindow()) {
    if (CWnd* preview = GetDlgItem(kPreview)) preview->Invalidate();
  }
  return handled;
}

void RegisterEngraveDialog() {
  RegisterNcDialogFields<CEngraveDlgFields>(CEngraveDlgFields::kDialogId, [](CNcDocument* pDoc, CEngraveDlgFields& f) {
    CEngraveWindow dialog(f, pDoc);
    return dialog.DoModal();
  });
}
