// Dialogs. A dialog is made from a template, a list of controls each with
// its numeric id, kind, text and place; templates are registered under an
// id or a name by the module that carries them and can also be filled in
// code. A modal dialog runs its own event loop until EndDialog gives the
// result (IDOK, IDCANCEL or any other number the dialog chooses).
//
// The controls tell the dialog what happens as WM_COMMAND with the
// control's id and a notification code: buttons BN_CLICKED, edit fields
// EN_CHANGE, EN_SETFOCUS and EN_KILLFOCUS, combo boxes CBN_SELCHANGE.
// IDOK and IDCANCEL run OnOK and OnCancel; Enter presses the default
// button, Escape cancels.
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "gui/Wnd.h"

class CDataExchange;

enum class DlgItemKind {
  Static,     // a label
  Edit,       // a one-line edit field
  MultiEdit,  // an edit field of several lines
  Button,
  DefButton,  // the button Enter presses
  Check,
  Radio,      // WS_GROUP starts a new group
  ComboEdit,  // combo box with an edit field
  ComboList,  // drop-down list
  Group,      // group frame
};

struct DlgItemTemplate {
  DlgItemKind kind = DlgItemKind::Static;
  UINT id = 0;
  CString text;
  RECT rect;  // pixels in the client area
  DWORD style = WS_VISIBLE | WS_TABSTOP;
};

struct DlgTemplate {
  UINT id = 0;
  CString name;  // for templates registered by name
  CString caption;
  int cx = 0;
  int cy = 0;
  std::vector<DlgItemTemplate> items;
};

// A later template under the same id or name replaces the earlier one.
void RegisterDialogTemplate(const DlgTemplate& dlgTemplate);
// Copies of the registered templates; false when there is none.
bool FindDialogTemplate(UINT nID, DlgTemplate& out);
bool FindDialogTemplate(const char* lpszName, DlgTemplate& out);

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Runs the dialog; the result of EndDialog, or -1 when the dialog could
  // not be made (no template, or OnInitDialog's window destroyed).
  virtual int DoModal();
  // A modeless dialog from a template.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  // Ends a modal dialog with the result; hides a modeless one.
  void EndDialog(int nResult);
  int GetModalResult() const { return m_nModalResult; }

  // TRUE fills the members from the controls (and validates), FALSE fills
  // the controls. FALSE when a check failed: the focus is then back on the
  // failing control and nothing after it was read.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // Adds a control to the existing dialog; the new control, null for a
  // dialog not made yet.
  CWnd* AddControl(const DlgItemTemplate& item);
  // Fills the template used when the dialog is made (dialogs built in code).
  void SetTemplate(const DlgTemplate& dlgTemplate);

 protected:
  // Runs UpdateData(FALSE); TRUE puts the focus on the first control.
  virtual BOOL OnInitDialog();
  virtual void DoDataExchange(CDataExchange* pDX);
  // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded.
  virtual void OnOK();
  virtual void OnCancel();

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnClose() override;
  bool OnWidgetEvent(QEvent* event) override;

  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 private:
  BOOL CreateFromTemplate(CWnd* pParentWnd);
  void ConnectControl(QWidget* control, const DlgItemTemplate& item);

  UINT m_nIDTemplate = 0;
  CString m_strTemplateName;
  std::unique_ptr<DlgTemplate> m_pTemplate;
  int m_nModalResult = -1;
  bool m_bModal = false;
  bool m_bEnded = false;
  struct Loop;
  std::unique_ptr<Loop> m_pLoop;
};
