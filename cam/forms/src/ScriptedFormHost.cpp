#include "forms/ScriptedFormHost.h"

void CScriptedUser::Send(int id, UINT code) {
  if (!m_form.IsEnded()) m_form.OnCommand(static_cast<UINT>(id), code);
}

void CScriptedUser::Focus(int id) {
  const int previous = m_state.GetFocusItem();
  if (previous == id || !m_state.HasItem(id)) return;
  if (previous != 0) Send(previous, EN_KILLFOCUS);
  m_state.FocusItem(id, false);
  Send(id, EN_SETFOCUS);
}

void CScriptedUser::Type(int id, const char* text) {
  Focus(id);
  m_state.TypeText(id, text);
  Send(id, EN_CHANGE);
}

void CScriptedUser::Leave() {
  const int previous = m_state.GetFocusItem();
  if (previous == 0) return;
  Send(previous, EN_KILLFOCUS);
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
  form->OnInitDialog();
  if (script && !form->IsEnded()) {
    CScriptedUser user(state, *form);
    script(user);
  }
  if (!form->IsEnded()) form->OnCancel();
  m_last = state;
  return form->GetEndCode();
}
