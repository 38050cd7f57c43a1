/*
 * Wraps the preference forms in pages of one property sheet and gives them the parts that need a
 * window. RunPreferenceSheet passes RunFormSheet a factory for the pages; a new page hands itself
 * to its form as the provider of prompts, so the form can ask for colours, fonts, folders and
 * shaded buttons. The buttons are made on first use and stay owned by the page.
 * RegisterPreferenceDialogs ties the sheet to the dialog id of its fields.
 */
#include "dialogs/PreferenceDialogs.h"

#include "dialogs/DialogHost.h"
#include "dialogs/OmbrixPropertySheet.h"
#include "forms/PartSurfaceWarning.h"
#include "gui/Bitmap.h"
#include "gui/ColorDialog.h"
#include "gui/FolderDialog.h"
#include "gui/FontDialog.h"
#include "pelmis/PelmisButton.h"

CPreferencePage::CPreferencePage(UINT nIDTemplate, CNcDialogFields& fields, CNcDocument* pDoc)
    : CFormPage(nIDTemplate, fields, pDoc) {
  // The cast gives null for a form of another kind, and that page then runs without prompts.
  if (auto* form = dynamic_cast<CPreferencePageForm*>(GetForm())) form->SetPrompts(this);
}

CPreferencePage::~CPreferencePage() = default;

// The colour changes on OK alone. The dialog gets the caller's own custom colour array, which must
// therefore stay alive until it closes.
bool CPreferencePage::ChooseColour(COLORREF& colour, COLORREF* customColors) {
  CColorDialog dialog(colour, CC_RGBINIT | CC_FULLOPEN, this);
  dialog.m_cc.lpCustColors = customColors;
  if (dialog.DoModal() != IDOK) return false;
  colour = dialog.GetColor();
  return true;
}

bool CPreferencePage::ChooseFont(LOGFONT& font, int& pointSizeTenths) {
  CFontDialog dialog(&font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, this);
  if (dialog.DoModal() != IDOK) return false;
  dialog.GetCurrentFont(&font);
  pointSizeTenths = dialog.GetSize();
  return true;
}

bool CPreferencePage::BrowseForFolder(const CString& title, CString& folder) {
  CFolderDialog dialog(title.GetString(), folder.GetString(), this);
  if (dialog.DoModal() != IDOK) return false;
  folder = dialog.GetFolderPath();
  return true;
}

CPelmisButton* CPreferencePage::FindShadedButton(int id) const {
  const auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second.get();
}

// Subclasses the control the first time it is asked for. A missing window or control gives null
// and stores nothing, so a later call can still succeed.
CPelmisButton* CPreferencePage::ShadedButton(int id) {
  if (CPelmisButton* button = FindShadedButton(id)) return button;
  if (!IsWindow() || !GetDlgItem(id)) return nullptr;
  auto button = std::make_unique<CPelmisButton>();
  if (!button->SubclassDlgItem(static_cast<UINT>(id), this)) return nullptr;
  button->SetTextColor(RGB(0, 0, 0));
  return (m_buttons[id] = std::move(button)).get();
}

// The three strengths are cut to a byte, so they must lie in 0 to 255; 256 would arrive as 0.
void CPreferencePage::ShadeButton(int id, int style, int granularity, int highlight, int colouring, COLORREF colour) {
  if (CPelmisButton* button = ShadedButton(id)) {
    button->SetShade(style, static_cast<BYTE>(granularity), static_cast<BYTE>(highlight), static_cast<BYTE>(colouring),
                     colour);
    button->Invalidate();
  }
}

void CPreferencePage::SetButtonTip(int id, const char* text) {
  if (CPelmisButton* button = ShadedButton(id)) button->SetToolTipText(text);
}

int RunPreferenceSheet(CNcDocument* pDoc, CPreferencesFields& fields) {
  RegisterPreferenceForms();
  const CNcSheetInfo* info = FindNcSheet(CPreferencesFields::kDialogId);
  if (!info) return -1;
  return RunFormSheet(
      pDoc, fields, *info,
      [](UINT id, CNcDialogFields& f, CNcDocument* doc) -> std::unique_ptr<CFormPage> {
        return std::make_unique<CPreferencePage>(id, f, doc);
      },
      [&fields](COmbrixPropertySheet& sheet) {
        // Clears the help bit and hides the Apply button while the other flags keep their values.
        sheet.m_psh.dwFlags = (sheet.m_psh.dwFlags & ~PSH_HASHELP) | PSH_NOAPPLYNOW;
        sheet.EnableStackedTabs(fields.stackedTabs);
      });
}

void RegisterPreferenceDialogs() {
  // The static's initialiser runs once, so repeated calls register nothing twice.
  static const bool done = [] {
    RegisterBitmapResource(IDB_STACKED_TABS, ":/cam/tabs170.png");
    RegisterBitmapResource(IDB_SCROLLING_TABS, ":/cam/tabs171.png");
    RegisterBitmapResource(IDI_PSP_WARNING, ":/cam/warning348.png");
    RegisterNcDialogFields<CPreferencesFields>(CPreferencesFields::kDialogId, RunPreferenceSheet);
    return true;
  }();
  (void)done;
}
