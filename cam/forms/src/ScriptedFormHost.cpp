#include "forms/ScriptedFormHost.h"

void CScriptedUser::Send(int id, UINT code) {
  if (!m_form.IsEnded()) m_form.OnCommand(static_cast<UINT>(id), code);
}

namespace {

// Edit fields tell the dialog when they gain and lose the focus.
bool IsEditField(DlgItemKind kind) { return kind == DlgItemKind::Edit || kind == DlgItemKind::MultiEdit; }

// The control a dialog starts with: the first enabled and shown one that
// takes the focus by tab.
int FirstTabStop(const CFormState& state) {
  for (const DlgItemTemplate& item : state.Template().items) {
    const int id = static_cast<int>(item.id);
    if (id == 0 || !(item.style & WS_TABSTOP) || item.kind == DlgItemKind::Static || item.kind == DlgItemKind::Group) {
      continue;
    }
    if (state.IsItemEnabled(id) && state.IsItemVisible(id)) return id;
  }
  return 0;
}

}  // namespace

void CScriptedUser::Focus(int id) {
  const int previous = m_state.GetFocusItem();
  if (previous == id || !m_state.HasItem(id)) return;
  if (previous != 0 && IsEditField(m_state.GetItemKind(previous))) Send(previous, EN_KILLFOCUS);
  m_state.FocusItem(id, false);
  if (IsEditField(m_state.GetItemKind(id))) Send(id, EN_SETFOCUS);
}

void CScriptedUser::Type(int id, const char* text) {
  if (!m_state.IsItemEnabled(id)) return;
  Focus(id);
  m_state.TypeText(id, text);
  Send(id, EN_CHANGE);
}

void CScriptedUser::Leave() {
  const int previous = m_state.GetFocusItem();
  if (previous == 0) return;
  if (IsEditField(m_state.GetItemKind(previous))) Send(previous, EN_KILLFOCUS);
  // No control of the dialog holds the focus now.
  m_state.FocusItem(0, false);
}

void CScriptedUser::Click(int id) {
  if (!m_state.IsItemEnabled(id)) return;
  Focus(id);
  m_state.ClickButton(id);
  Send(id, BN_CLICKED);
}

void CScriptedUser::Choose(int id, int index) {
  if (!m_state.IsItemEnabled(id)) return;
  Focus(id);
  m_state.SetItemSelection(id, index);
  Send(id, CBN_SELCHANGE);
}

void CScriptedUser::PressEnter() {
  int id = IDOK;
  for (const DlgItemTemplate& item : m_state.Template().items) {
    if (item.kind == DlgItemKind::DefButton) id = static_cast<int>(item.id);
  }
  Send(id, BN_CLICKED);
}

int CScriptedFormHost::RunDialog(CNcDocument* pDoc, CNcDialogFields& fields) {
  ++m_nRuns;
  NcFormScript script;
  if (!m_scripts.empty()) {
    script = std::move(m_scripts.front());
    m_scripts.pop_front();
  }
  DlgTemplate dlgTemplate;
  if (!FindDialogTemplate(fields.nDialogId, dlgTemplate)) return NC_DIALOG_CANCEL;
  CFormState state(dlgTemplate);
  std::unique_ptr<CNcForm> form = CreateNcForm(state, fields, pDoc);
  if (!form) return NC_DIALOG_CANCEL;
  // The focus goes to the first control unless the form placed it.
  if (form->OnInitDialog() && state.GetFocusItem() == 0) state.FocusItem(FirstTabStop(state), false);
  if (script && !form->IsEnded()) {
    CScriptedUser user(state, *form);
    script(user);
  }
  if (!form->IsEnded()) form->OnCancel();
  m_last = state;
  return form->GetEndCode();
}
