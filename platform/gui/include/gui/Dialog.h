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
#include "core/DialogItems.h"
#include "gui/Wnd.h"

class CDataExchange;

// The template records, the template registry and the control seam that
// CDialog implements are in core/DialogItems.h.

class CDialog : public CWnd, public CDialogItems {
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Runs the dialog; the result of EndDialog, or -1 when the dialog could
  // not be made (no template, or OnInitDialog's window destroyed).
  virtual int DoModal();
  // A modeless dialog from a template: a window of its own kept above the
  // parent's window, usable while that window is disabled.
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  // Ends a modal dialog with the result; hides a modeless one.
  void EndDialog(int nResult);
  int GetModalResult() const { return m_nModalResult; }
  // Whether EndDialog has ended the modal run.
  bool IsModalEnded() const { return m_bEnded; }

  // TRUE fills the members from the controls (and validates), FALSE fills
  // the controls. FALSE when a check failed: the focus is then back on the
  // failing control and nothing after it was read.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  // Adds a control to the existing dialog; the new control, null for a
  // dialog not made yet.
  CWnd* AddControl(const DlgItemTemplate& item);
  // Fills the template used when the dialog is made (dialogs built in code).
  void SetTemplate(const DlgTemplate& dlgTemplate);
  // A copy of the template the dialog is made from; false when there is none.
  bool GetDialogTemplate(DlgTemplate& out) const;

  // The control seam over the dialog's widgets.
  bool HasItem(int id) const override;
  DlgItemKind GetItemKind(int id) const override;
  CString GetItemText(int id) const override;
  void SetItemText(int id, const char* text) override;
  bool GetItemModify(int id) const override;
  void SetItemModify(int id, bool modified) override;
  void LimitItemText(int id, int nChars) override;
  int GetItemCheck(int id) const override;
  void SetItemCheck(int id, int check) override;
  int GetRadioIndex(int firstId) const override;
  void SetRadioIndex(int firstId, int index) override;
  void SetItemReadOnly(int id, bool readOnly) override;
  bool IsItemReadOnly(int id) const override;
  bool IsItemEnabled(int id) const override;
  void EnableItem(int id, bool enable) override;
  bool IsItemVisible(int id) const override;
  void ShowItem(int id, bool show) override;
  void FocusItem(int id, bool selectText) override;
  int GetFocusItem() const override;
  int GetItemStringCount(int id) const override;
  CString GetItemString(int id, int index) const override;
  int AddItemString(int id, const char* text) override;
  void ResetItemStrings(int id) override;
  int GetItemSelection(int id) const override;
  void SetItemSelection(int id, int index) override;
  bool IsItemStringSelected(int id, int index) const override;
  void SelectItemString(int id, int index, bool select) override;
  // Looked up among the bitmap resources (gui/Bitmap.h); the colour of the
  // picture's top left pixel is left out.
  void SetItemImage(int id, UINT nBitmapId) override;
  UINT GetItemImage(int id) const override;
  CString GetDialogCaption() const override { return GetWindowText(); }
  void SetDialogCaption(const char* text) override { SetWindowText(text); }
  void Beep(UINT type) override;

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

  // Makes the window and its controls from the template: a window of its
  // own (WS_CAPTION) or, with WS_CHILD, a child of the parent window.
  BOOL CreateFromTemplate(CWnd* pParentWnd, DWORD dwStyle = WS_CAPTION);

  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 private:
  QWidget* ItemWidget(int id) const;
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
