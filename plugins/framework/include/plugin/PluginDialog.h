// A plug-in's modal dialog over its controls' state (CDialogItems): made
// from its template, set up by OnInitDialog, run until a button ends it.
// Without a display the run goes to the modal-dialog script of the core's
// seams, which presses buttons as a user would; with none installed the
// dialog cannot be shown and ends as -1.
#pragma once

#include "core/CString.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/Types.h"

namespace tessaly_plugin {

class CPluginDialog {
 public:
  explicit CPluginDialog(DlgTemplate dlgTemplate) : m_template(std::move(dlgTemplate)) {}
  virtual ~CPluginDialog() = default;
  CPluginDialog(const CPluginDialog&) = delete;
  CPluginDialog& operator=(const CPluginDialog&) = delete;

  // IDOK, IDCANCEL, or -1 when the dialog could not be run or was left open.
  int DoModal();

  // FALSE after a failed check (its message shown, the focus on its field).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  void EndDialog(int result);
  bool IsEnded() const { return m_bEnded; }
  CDialogItems& Items() { return m_items; }
  UINT TemplateId() const { return m_template.id; }
  // A button, check box or radio button clicked: the form's state changes
  // as for a user, then the dialog's handler runs.
  void Press(int id);

 protected:
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
  virtual void OnOK();
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // BN_CLICKED of any other control.
  virtual void OnClicked(int /*id*/) {}

 private:
  DlgTemplate m_template;
  CFormState m_items;
  bool m_bEnded = false;
  int m_nResult = -1;
};

// Line n (0 or 1) of a "caption\ntooltip" text.
CString GetStringLine(const CString& text, int line);
// The integer field stepped by one (up for a negative delta) within the
// limits; outside them the dialog beeps and the text stays.
void SpinEditValue(CDialogItems& items, int editId, int delta, int minVal, int maxVal);
void EnableDlgItem(CDialogItems& items, int id, BOOL enable);

}  // namespace tessaly_plugin
