// An edit host that runs the registered forms headless: each dialog is a
// CFormState made from its registered template, and a script plays the
// user (typing, leaving fields, clicking, choosing list entries, pressing
// Enter). Operations' Edit and the dialogs' logic run with no display.
#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "core/DialogItems.h"
#include "forms/NcForm.h"
#include "ncops/NcEditor.h"

// The user of one running form. Focus moves as in a window: a field that
// loses it gets EN_KILLFOCUS before the next control gets the focus or the
// click; Enter presses the default button without moving the focus.
class CScriptedUser {
 public:
  CScriptedUser(CFormState& state, CNcForm& form) : m_state(state), m_form(form) {}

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
  void PressEnter();

  CFormState& State() { return m_state; }
  CNcForm& Form() { return m_form; }

 private:
  void Send(int id, UINT code);
  CFormState& m_state;
  CNcForm& m_form;
};

using NcFormScript = std::function<void(CScriptedUser&)>;

class CScriptedFormHost : public CNcEditHost {
 public:
  // One script for each coming RunDialog, in order; a dialog run without a
  // script, or still open when its script ends, is cancelled.
  void QueueScript(NcFormScript script) { m_scripts.push_back(std::move(script)); }

  // The dialog's end code; cancel (2) when it has no template or no form.
  int RunDialog(CNcDocument* pDoc, CNcDialogFields& fields) override;

  // The controls as the last run left them.
  const CFormState& LastState() const { return m_last; }
  int RunCount() const { return m_nRuns; }

 private:
  std::deque<NcFormScript> m_scripts;
  CFormState m_last;
  int m_nRuns = 0;
};
