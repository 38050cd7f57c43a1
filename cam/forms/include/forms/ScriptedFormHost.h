// An edit host that runs the registered forms headless: each dialog is a
// CFormState made from its registered template, and a script plays the
// user (typing, leaving fields, clicking, choosing list entries, pressing
// Enter). Operations' Edit and the dialogs' logic run with no display.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/DialogItems.h"
#include "forms/NcForm.h"
#include "forms/RecordedPages.h"
#include "ncops/NcEditor.h"

class CScriptedSheet;

// The user of one running form. Focus moves as in a window: a field that
// loses it gets EN_KILLFOCUS before the next control gets the focus or the
// click; Enter presses the default button without moving the focus. In a
// sheet the user works on the page that is up, and Enter, OK and Cancel
// are the sheet's.
class CScriptedUser {
 public:
  CScriptedUser(CFormState& state, CNcForm& form) : m_pState(&state), m_pForm(&form) {}
  explicit CScriptedUser(CScriptedSheet& sheet);

  void Focus(int id);
  // Focus to the field, then its text replaced as typed (EN_CHANGE).
  void Type(int id, const char* text);
  // Focus moves out of the dialog's controls.
  void Leave();
  // Focus to the button, then the click (a check box toggles, a radio
  // button is checked alone in its group).
  void Click(int id);
  // A list or combo entry chosen (CBN_SELCHANGE).
  void Choose(int id, int index);
  // A click on a list's row (multiple selection toggles it), then NM_CLICK.
  void ClickRow(int id, int index);
  // An arrow of a spin: -1 up, 1 down (UDN_DELTAPOS).
  void Spin(int id, int delta);
  void PressEnter();

  // Sheets: a click on the tab (the page up is left first and may refuse),
  // and the sheet's OK and Cancel buttons.
  void SelectTab(int nTab);
  void PressOK();
  void PressCancel();

  CFormState& State() { return *m_pState; }
  CNcForm& Form() { return *m_pForm; }
  CScriptedSheet* Sheet() { return m_pSheet; }

 private:
  void Send(int id, UINT code);
  void Follow();
  CFormState* m_pState;
  CNcForm* m_pForm;
  CScriptedSheet* m_pSheet = nullptr;
};

// A sheet of forms without a window: every recorded page with its controls
// and its form, made when it first comes up; the tabs in order.
struct CScriptedPage {
  UINT nDialogId = 0;
  CFormState state;
  std::unique_ptr<CNcForm> form;
  bool modified = false;  // marked changed by its form
};

class CScriptedSheet : public CRecordedPages<CScriptedPage>, public CNcSheetLink {
 public:
  // Adds the pages of the sheet; FALSE when a page has no template or no
  // form.
  BOOL Create(const CNcSheetInfo& info, CNcDialogFields& fields, CNcDocument* pDoc);
  // The first page comes up.
  void Start();

  intptr_t SendSheetMessage(UINT message, uintptr_t wParam) override;
  void SetPageModified(bool bChanged) override {
    if (m_pActive) m_pActive->modified = bChanged;
  }
  int GetTabCount() const override { return static_cast<int>(m_tabs.size()); }
  CScriptedPage* GetTab(int nTab) const;
  int GetActiveIndex() const;
  CScriptedPage* GetActivePage() const { return m_pActive; }
  // The page that is up is left, then the page at the tab comes up; FALSE
  // when the page up refused or the tab is outside.
  BOOL SetActivePage(int nTab);
  // The page up is left (it may refuse), every page made gets OnPageOK and
  // the sheet ends with IDOK.
  void PressOK();
  void EndSheet(int nCode) override;
  bool IsEnded() const { return m_bEnded; }
  int GetEndCode() const { return m_nEndCode; }

 protected:
  void InsertTab(CScriptedPage* pPage) override { m_tabs.push_back(pPage); }
  void EraseTab(CScriptedPage* pPage) override;
  void ActivateTab(int nTab) override { SetActivePage(nTab); }

 private:
  BOOL BringUp(CScriptedPage* pPage);
  std::vector<std::unique_ptr<CScriptedPage>> m_owned;
  std::vector<CScriptedPage*> m_tabs;
  std::vector<CScriptedPage*> m_made;
  CScriptedPage* m_pActive = nullptr;
  CNcDialogFields* m_pFields = nullptr;
  CNcDocument* m_pDoc = nullptr;
  UINT m_nStartPage = 0;
  bool m_bEnded = false;
  int m_nEndCode = NC_DIALOG_CANCEL;
};

using NcFormScript = std::function<void(CScriptedUser&)>;

class CScriptedFormHost : public CNcEditHost {
 public:
  // One script for each coming RunDialog, in order; a dialog run without a
  // script, or still open when its script ends, is cancelled.
  void QueueScript(NcFormScript script) { m_scripts.push_back(std::move(script)); }

  // The dialog's end code; cancel (2) when it has no template or no form.
  // A sheet registered under the fields' dialog id runs as a sheet.
  int RunDialog(INcEditDocument* pDoc, CNcDialogFields& fields) override;

  // The controls as the last run left them (a sheet: its page up).
  const CFormState& LastState() const { return m_last; }
  int RunCount() const { return m_nRuns; }

 private:
  int RunSheet(CNcDocument* pDoc, CNcDialogFields& fields, const CNcSheetInfo& info, const NcFormScript& script);
  std::deque<NcFormScript> m_scripts;
  CFormState m_last;
  int m_nRuns = 0;
};
