/*
 * Runs dialogs and property sheets without a window: a script plays the user on a form whose
 * controls exist as a CFormState. RunDialog takes the next queued script, builds a sheet or a
 * single form, and lets the script act through CScriptedUser. Each action changes the state first
 * and then sends the form the matching message. CScriptedSheet makes its pages' forms at once but
 * initialises a page when it first comes up, and OK applies just those pages. Whatever the script
 * leaves open is cancelled, and the last state is kept.
 */
#include "forms/ScriptedFormHost.h"

#include <algorithm>

#include "model/NcData.h"

// The sheet must have an active page, since its state and form are taken without a test; RunSheet
// makes sure of that first.
CScriptedUser::CScriptedUser(CScriptedSheet& sheet)
    : m_pState(&sheet.GetActivePage()->state), m_pForm(sheet.GetActivePage()->form.get()), m_pSheet(&sheet) {}

// Once the form or its sheet has ended, messages are dropped, so the rest of a script cannot alter
// a finished dialog.
void CScriptedUser::Send(int id, UINT code) {
  if (!m_pForm->IsEnded() && !(m_pSheet && m_pSheet->IsEnded())) m_pForm->OnCommand(static_cast<UINT>(id), code);
  Follow();
}

// The page up may have changed by a message of a page.
void CScriptedUser::Follow() {
  // Without a sheet, or when no page is up any more, the user keeps the state and form it had.
  if (!m_pSheet || !m_pSheet->GetActivePage()) return;
  m_pState = &m_pSheet->GetActivePage()->state;
  m_pForm = m_pSheet->GetActivePage()->form.get();
}

namespace {

// Edit fields tell the dialog when they gain and lose the focus.
bool IsEditField(DlgItemKind kind) { return kind == DlgItemKind::Edit || kind == DlgItemKind::MultiEdit; }

// The control a dialog starts with: the first enabled and shown one that
// takes the focus by tab.
int FirstTabStop(const CFormState& state) {
  for (const DlgItemTemplate& item : state.Template().items) {
    const int id = static_cast<int>(item.id);
    // Id 0 is passed over because 0 means that no control has the focus; it is also the result
    // when nothing qualifies.
    if (id == 0 || !(item.style & WS_TABSTOP) || item.kind == DlgItemKind::Static || item.kind == DlgItemKind::Group) {
      continue;
    }
    if (state.IsItemEnabled(id) && state.IsItemVisible(id)) return id;
  }
  return 0;
}

}  // namespace

// The old edit field hears of the loss before the focus moves, since forms reformat the text on
// EN_KILLFOCUS. Focusing the same control again sends nothing.
void CScriptedUser::Focus(int id) {
  const int previous = m_pState->GetFocusItem();
  if (previous == id || !m_pState->HasItem(id)) return;
  if (previous != 0 && IsEditField(m_pState->GetItemKind(previous))) Send(previous, EN_KILLFOCUS);
  m_pState->FocusItem(id, false);
  if (IsEditField(m_pState->GetItemKind(id))) Send(id, EN_SETFOCUS);
}

void CScriptedUser::Type(int id, const char* text) {
  if (!m_pState->IsItemEnabled(id)) return;
  Focus(id);
  m_pState->TypeText(id, text);
  Send(id, EN_CHANGE);
}

void CScriptedUser::Leave() {
  const int previous = m_pState->GetFocusItem();
  if (previous == 0) return;
  if (IsEditField(m_pState->GetItemKind(previous))) Send(previous, EN_KILLFOCUS);
  // No control of the dialog holds the focus now.
  m_pState->FocusItem(0, false);
}

void CScriptedUser::Click(int id) {
  if (!m_pState->IsItemEnabled(id)) return;
  Focus(id);
  // The state of the button changes before BN_CLICKED goes out, so a handler finds it already
  // updated.
  m_pState->ClickButton(id);
  Send(id, BN_CLICKED);
}

void CScriptedUser::Choose(int id, int index) {
  if (!m_pState->IsItemEnabled(id)) return;
  Focus(id);
  // Selected before the message: CNcIndexForm, for one, reads the selection back while handling
  // CBN_SELCHANGE.
  m_pState->SetItemSelection(id, index);
  Send(id, CBN_SELCHANGE);
}

void CScriptedUser::ClickRow(int id, int index) {
  if (!m_pState->IsItemEnabled(id)) return;
  Focus(id);
  // In a multiple-selection list a click turns the one row on or off; elsewhere it replaces the
  // selection.
  if (m_pState->GetItemStyle(id) & LBS_MULTIPLESEL) {
    m_pState->SelectItemString(id, index, !m_pState->IsItemStringSelected(id, index));
  } else {
    m_pState->SetItemSelection(id, index);
  }
  if (!m_pForm->IsEnded()) m_pForm->OnNotify(static_cast<UINT>(id), NM_CLICK, index);
  Follow();
}

// Takes the id of the spin control, not of its edit field, and leaves the focus where it is.
void CScriptedUser::Spin(int id, int delta) {
  if (!m_pState->IsItemEnabled(id) || m_pForm->IsEnded()) return;
  m_pForm->OnNotify(static_cast<UINT>(id), UDN_DELTAPOS, delta);
  Follow();
}

void CScriptedUser::SelectTab(int nTab) {
  if (!m_pSheet) return;
  Leave();
  m_pSheet->SetActivePage(nTab);
  Follow();
}

void CScriptedUser::PressOK() {
  if (!m_pSheet) {
    Click(IDOK);
    return;
  }
  // The focus leaves the field first, as a click on the sheet's button.
  Leave();
  m_pSheet->PressOK();
  Follow();
}

void CScriptedUser::PressCancel() {
  if (!m_pSheet) {
    Click(IDCANCEL);
    return;
  }
  // Ends the sheet directly; unlike PressOK it neither moves the focus nor asks a page.
  m_pSheet->EndSheet(IDCANCEL);
}

// Enter leaves the focus where it is, so an edit field gets no EN_KILLFOCUS from here, unlike with
// PressOK. In a single dialog it goes to the default button, or to IDOK if the template has none.
void CScriptedUser::PressEnter() {
  if (m_pSheet) {
    m_pSheet->PressOK();
    Follow();
    return;
  }
  int id = IDOK;
  for (const DlgItemTemplate& item : m_pState->Template().items) {
    if (item.kind == DlgItemKind::DefButton) id = static_cast<int>(item.id);
  }
  Send(id, BN_CLICKED);
}

BOOL CScriptedSheet::Create(const CNcSheetInfo& info, CNcDialogFields& fields, CNcDocument* pDoc) {
  m_pFields = &fields;
  m_pDoc = pDoc;
  m_nStartPage = info.startPage ? info.startPage(fields) : 0;
  for (UINT id : info.pages) {
    auto page = std::make_unique<CScriptedPage>();
    page->nDialogId = id;
    DlgTemplate dlgTemplate;
    if (!FindDialogTemplate(id, dlgTemplate)) return FALSE;
    // The state comes before the form, which is made to work on it and needs it for its whole
    // life.
    page->state = CFormState(dlgTemplate);
    page->form = CreateNcForm(id, page->state, fields, pDoc);
    if (!page->form) return FALSE;
    page->form->SetSheet(this);
    RecordPage(page.get());
    // A hidden page still gets its state and form; it is only taken off the tabs.
    if (info.pageShown && !info.pageShown(fields, id)) HideRecordedPage(page.get());
    // Moving the unique_ptr does not move the page, so the pointer recorded above stays good.
    m_owned.push_back(std::move(page));
  }
  return TRUE;
}

// An absent or hidden start page falls back to the first tab.
void CScriptedSheet::Start() {
  if (m_tabs.empty()) return;
  for (CScriptedPage* page : m_tabs) {
    if (m_nStartPage != 0 && page->nDialogId == m_nStartPage) {
      BringUp(page);
      return;
    }
  }
  BringUp(m_tabs.front());
}

intptr_t CScriptedSheet::SendSheetMessage(UINT message, uintptr_t wParam) {
  intptr_t result = 0;
  OnSheetMessage(message, wParam, result);
  return result;
}

CScriptedPage* CScriptedSheet::GetTab(int nTab) const {
  return nTab >= 0 && nTab < GetTabCount() ? m_tabs[static_cast<size_t>(nTab)] : nullptr;
}

int CScriptedSheet::GetActiveIndex() const {
  for (size_t i = 0; i < m_tabs.size(); ++i) {
    if (m_tabs[i] == m_pActive) return static_cast<int>(i);
  }
  return -1;
}

BOOL CScriptedSheet::BringUp(CScriptedPage* pPage) {
  if (std::find(m_made.begin(), m_made.end(), pPage) == m_made.end()) {
    // Entered before OnInitDialog runs, so a page brought up again from within it is not
    // initialised twice. The list also keeps the order in which the pages first came up, which
    // PressOK follows.
    m_made.push_back(pPage);
    if (pPage->form->OnInitDialog() && pPage->state.GetFocusItem() == 0) {
      pPage->state.FocusItem(FirstTabStop(pPage->state), false);
    }
  }
  if (!pPage->form->OnSetActive()) return FALSE;
  m_pActive = pPage;
  return TRUE;
}

BOOL CScriptedSheet::SetActivePage(int nTab) {
  CScriptedPage* page = GetTab(nTab);
  if (!page || m_bEnded) return FALSE;
  if (page == m_pActive) return TRUE;
  // The page being left may refuse, for instance over a bad value; the tab then does not change.
  if (m_pActive && !m_pActive->form->OnKillActive()) return FALSE;
  CScriptedPage* previous = m_pActive;
  if (!BringUp(page)) {
    m_pActive = previous;
    return FALSE;
  }
  return TRUE;
}

void CScriptedSheet::EraseTab(CScriptedPage* pPage) {
  const int index = static_cast<int>(std::find(m_tabs.begin(), m_tabs.end(), pPage) - m_tabs.begin());
  if (index >= GetTabCount()) return;
  // Only the tab goes. A page that was already up stays in m_made, so OK still applies it.
  m_tabs.erase(m_tabs.begin() + index);
  // The page up hidden: the next one comes up (the one before at the end).
  if (pPage == m_pActive) {
    m_pActive = nullptr;
    // With tabs A, B, C and B hidden, index 1 is now C. With C hidden, min(2, 1) = 1 gives B.
    if (!m_tabs.empty()) BringUp(m_tabs[static_cast<size_t>(std::min(index, GetTabCount() - 1))]);
  }
}

void CScriptedSheet::PressOK() {
  if (m_bEnded) return;
  if (m_pActive && !m_pActive->form->OnKillActive()) return;
  // Two passes: every page that was up must accept OnApply before any gets OnPageOK. The first
  // refusal stops the OK and brings that page up if it still has a tab.
  for (CScriptedPage* page : m_made) {
    if (page->form->OnApply()) continue;
    const auto tab = std::find(m_tabs.begin(), m_tabs.end(), page);
    if (tab != m_tabs.end() && page != m_pActive && BringUp(page)) m_pActive = page;
    return;
  }
  for (CScriptedPage* page : m_made) page->form->OnPageOK();
  EndSheet(IDOK);
}

void CScriptedSheet::EndSheet(int nCode) {
  // The first end counts; a later call does not change the code.
  if (m_bEnded) return;
  m_bEnded = true;
  m_nEndCode = nCode;
}

int CScriptedFormHost::RunSheet(CNcDocument* pDoc, CNcDialogFields& fields, const CNcSheetInfo& info,
                                const NcFormScript& script) {
  CScriptedSheet sheet;
  if (!sheet.Create(info, fields, pDoc)) return NC_DIALOG_CANCEL;
  sheet.Start();
  if (script && sheet.GetActivePage()) {
    CScriptedUser user(sheet);
    script(user);
  }
  if (!sheet.IsEnded()) sheet.EndSheet(IDCANCEL);
  // Copied, because the sheet and its pages are destroyed on return.
  if (sheet.GetActivePage()) m_last = sheet.GetActivePage()->state;
  return sheet.GetEndCode();
}

int CScriptedFormHost::RunDialog(INcEditDocument* pEditDoc, CNcDialogFields& fields) {
  // The forms read the CAM document; another program's document gives them none.
  CNcDocument* pDoc = dynamic_cast<CNcDocument*>(pEditDoc);
  ++m_nRuns;
  NcFormScript script;
  // Each run uses up one script, even if no dialog can then be made. It leaves the queue before it
  // runs, so a dialog opened from inside gets the next one.
  if (!m_scripts.empty()) {
    script = std::move(m_scripts.front());
    m_scripts.pop_front();
  }
  if (const CNcSheetInfo* info = FindNcSheet(fields.nDialogId)) return RunSheet(pDoc, fields, *info, script);
  DlgTemplate dlgTemplate;
  if (!FindDialogTemplate(NcFormTemplateId(fields), dlgTemplate)) return NC_DIALOG_CANCEL;
  CFormState state(dlgTemplate);
  std::unique_ptr<CNcForm> form = CreateNcForm(state, fields, pDoc);
  if (!form) return NC_DIALOG_CANCEL;
  // The focus goes to the first control unless the form placed it.
  if (form->OnInitDialog() && state.GetFocusItem() == 0) state.FocusItem(FirstTabStop(state), false);
  if (script && !form->IsEnded()) {
    CScriptedUser user(state, *form);
    script(user);
  }
  // Goes through the form's own OnCancel rather than a bare end code, so the state dialog, for
  // example, still stores its -1.
  if (!form->IsEnded()) form->OnCancel();
  m_last = state;
  return form->GetEndCode();
}
