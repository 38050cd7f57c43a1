// Property sheets: a modal dialog whose pages sit on tabs. A page is a
// dialog made from its own template as a child of the sheet, the first time
// it is shown; its tab shows its caption (the caption string given to the
// page, else its template's caption).
//
// Switching pages asks the page being left (OnKillActive, which reads and
// checks its controls and may refuse) and tells the page coming up
// (OnSetActive, which fills its controls again from its members after the
// first time). OK asks the active page to leave, then gives every page
// made so far OnApply (OnOK by default) and ends the sheet with IDOK;
// Cancel, Escape, closing the window and EndDialog give those pages
// OnCancel and end it with their code. Apply ("Zastosuj", enabled while a
// page is marked modified) applies without ending; Help is shown when the
// sheet's PSH_HASHELP flag is set and enabled when the active page has
// PSP_HASHELP.
//
// The tabs: with stacked tabs every tab is shown, in as many rows as the
// width needs (the row of the active tab next to the page); without, one
// row that scrolls with arrows when it is wider than the sheet.
//
// In wizard mode the pages come one after another without tabs: Back
// ("< Wstecz"), Next ("Dalej >") and Finish ("Zakończ") beside Cancel,
// each enabled as the active page asks with SetWizardButtons. Next asks the
// page (OnWizardNext) and lets it go (OnKillActive) before the next page
// comes up, Back asks OnWizardBack only, Finish asks OnWizardFinish and
// ends the sheet with ID_WIZFINISH.
//
// The sheet is as large as the largest page ever added. DoModal returns -1
// when a page's template cannot be found or its window cannot be made.
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "gui/Dialog.h"

enum : DWORD { PSH_NOAPPLYNOW = 0x0080, PSH_HASHELP = 0x0200 };
enum : DWORD { PSP_HASHELP = 0x0020 };
// The sheet's own buttons beside IDOK and IDCANCEL.
enum : int { IDHELP = 9, ID_APPLY_NOW = 0x3021, ID_WIZBACK = 0x3023, ID_WIZNEXT = 0x3024, ID_WIZFINISH = 0x3025 };
// The wizard buttons a page enables.
enum : DWORD { PSWIZB_BACK = 1, PSWIZB_NEXT = 2, PSWIZB_FINISH = 4 };

struct PROPSHEETHEADER {
  DWORD dwFlags = PSH_HASHELP;
};

struct PROPSHEETPAGE {
  DWORD dwFlags = PSP_HASHELP;
};

class CPropertySheet;

class CPropertyPage : public CDialog {
 public:
  // nIDCaption: the string of the tab text (0: the template's caption).
  explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

  PROPSHEETPAGE m_psp;

  CString GetCaption() const;
  // Marks the page changed (enables the sheet's Apply button).
  void SetModified(BOOL bChanged = TRUE);
  BOOL IsModified() const { return m_bModified; }
  // The sheet the page is shown in; null while it has no window.
  CPropertySheet* GetSheet() const { return m_pSheet; }

  // The page comes up; FALSE sends the sheet back to the page it came
  // from. The first time nothing is done (OnInitDialog filled the
  // controls), later the controls are filled from the members again.
  virtual BOOL OnSetActive();
  // The page is left or OK was pressed: reads and checks the controls;
  // FALSE keeps the page up.
  virtual BOOL OnKillActive();
  // The sheet is closed with OK (does nothing: the members were read when
  // the page was left).
  void OnOK() override;
  // The sheet is closed another way (does nothing).
  void OnCancel() override;
  // OK or Apply: OnOK, then TRUE; FALSE keeps the sheet open on this page.
  virtual BOOL OnApply();
  // Wizard mode: 0 goes to the previous (next) page, -1 stays, another
  // value goes to the page of that template id.
  virtual LRESULT OnWizardBack() { return 0; }
  virtual LRESULT OnWizardNext() { return 0; }
  // FALSE keeps the wizard open.
  virtual BOOL OnWizardFinish() { return TRUE; }

 protected:
  // Enter and Escape are the sheet's.
  bool OnWidgetEvent(QEvent* event) override;

 private:
  friend class CPropertySheet;
  BOOL CreatePage(CPropertySheet* pSheet);

  UINT m_nIDCaption = 0;
  CPropertySheet* m_pSheet = nullptr;
  bool m_bFirstSetActive = true;
  BOOL m_bModified = FALSE;
};

class CPropertySheet : public CDialog {
 public:
  explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
  ~CPropertySheet() override;

  PROPSHEETHEADER m_psh;

  // The page becomes the last tab. The sheet never deletes a page; every
  // page must outlive the sheet's window.
  void AddPage(CPropertyPage* pPage);
  // Takes the page's tab away (its window, if made, is kept hidden until
  // the sheet ends). A page not in the sheet changes nothing.
  void RemovePage(CPropertyPage* pPage);
  void RemovePage(int nPage);

  int GetPageCount() const { return static_cast<int>(m_tabPages.size()); }
  CPropertyPage* GetPage(int nPage) const;
  // -1 when the page is not in the sheet.
  int GetPageIndex(const CPropertyPage* pPage) const;
  CPropertyPage* GetActivePage() const;
  int GetActiveIndex() const;
  // Before DoModal: the page to start on. While it runs: the page comes up
  // when the active one lets it go.
  BOOL SetActivePage(int nPage);
  BOOL SetActivePage(CPropertyPage* pPage);

  void EnableStackedTabs(BOOL bStacked);
  BOOL IsStackedTabs() const { return m_bStacked; }
  // The rows of tabs on the screen (0 before the sheet is made).
  int GetTabRowCount() const;
  // Where the tab is in the sheet's window (a scrolled row may put it out of
  // sight); empty before the sheet is made and for no such tab.
  RECT GetTabRect(int nTab) const;

  // Before DoModal: the pages follow one another with Back, Next and
  // Finish instead of tabs. DoModal then answers ID_WIZFINISH or IDCANCEL.
  void SetWizardMode() { m_bWizard = true; }
  bool IsWizardMode() const { return m_bWizard; }
  // The wizard buttons enabled (PSWIZB_ flags).
  void SetWizardButtons(DWORD dwFlags);

  int DoModal() override;
  // Gives the pages made so far OnCancel and ends the sheet with the code.
  void EndDialog(int nEndID);
  // Asks the buttons' state again (after a page changed its modified mark).
  void UpdateButtons();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  class CTabStrip;
  BOOL ShowPage(int nPage, bool bAskActive);
  void PressOK();
  void PressWizardButton(int id);
  BOOL Apply();
  void FillTabs();
  void Layout();
  DlgTemplate SheetTemplate() const;

  CString m_strCaption;
  std::vector<CPropertyPage*> m_tabPages;  // tab order
  std::vector<CPropertyPage*> m_known;  // every page ever added
  CPropertyPage* m_pActive = nullptr;
  int m_nStartPage = 0;
  BOOL m_bStacked = TRUE;
  int m_nPageCx = 0;
  int m_nPageCy = 0;
  CTabStrip* m_pTabs = nullptr;  // owned by the sheet's window
  QWidget* m_pFrame = nullptr;
  bool m_bWizard = false;
  DWORD m_dwWizardButtons = 0;
};
