// The windows of the preferences sheet and of the tuning dialog: each page
// a CFormPage whose form asks the page itself for the colour, font and
// folder dialogs (CColorDialog, CFontDialog, CFolderDialog, owned by the
// page) and for its shaded colour buttons (CPelmisButton, made when the
// form first shades or tips a button). The sheet has no Apply and no Help
// button, no parent, and its tabs stacked or scrolling as the fields say.
#pragma once

#include <map>
#include <memory>

#include "camapp/PreferenceForms.h"
#include "dialogs/FormDialog.h"

class CPelmisButton;

class CPreferencePage : public CFormPage, public CPreferencePrompts {
 public:
  CPreferencePage(UINT nIDTemplate, CNcDialogFields& fields, CNcDocument* pDoc);
  ~CPreferencePage() override;

  bool ChooseColour(COLORREF& colour, COLORREF* customColors) override;
  bool ChooseFont(LOGFONT& font, int& pointSizeTenths) override;
  bool BrowseForFolder(const CString& title, CString& folder) override;
  void ShadeButton(int id, int style, int granularity, int highlight, int colouring, COLORREF colour) override;
  void SetButtonTip(int id, const char* text) override;

  // The shaded button over the control; null while the page has none.
  CPelmisButton* FindShadedButton(int id) const;

 private:
  CPelmisButton* ShadedButton(int id);
  std::map<int, std::unique_ptr<CPelmisButton>> m_buttons;
};

// The preferences sheet over the fields; DoModal's result.
int RunPreferenceSheet(CNcDocument* pDoc, CPreferencesFields& fields);

// Puts the sheet behind the preferences' dialog id and the pictures of the
// tabs page and of the part-surface warning; called by RegisterCamDialogs.
void RegisterPreferenceDialogs();
