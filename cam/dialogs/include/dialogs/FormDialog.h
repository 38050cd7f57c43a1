// Windows for the CAM program's forms (forms/NcForm.h): CFormDialog runs a
// form as a modal dialog made from the form's template, CFormPage as one
// page of a COmbrixPropertySheet. The window is the form's control seam;
// its notifications go to the form, and the form's end code ends it.
//
// The edit host (dialogs/DialogHost.h) shows every registered form and
// sheet of forms this way, so that a form registered once runs in a window
// and headless alike.
#pragma once

#include <functional>
#include <memory>

#include "forms/NcForm.h"
#include "gui/PropertySheet.h"

class CFormDialog : public CDialog {
 public:
  // The form registered under the fields' dialog id; DoModal answers -1
  // when there is none.
  CFormDialog(CNcDialogFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);
  ~CFormDialog() override;

  int DoModal() override;
  CNcForm* GetForm() const { return m_pForm.get(); }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void FollowForm();
  std::unique_ptr<CNcForm> m_pForm;
};

class CFormPage : public CPropertyPage, public CNcSheetLink {
 public:
  // The form registered under the page's template id, over the sheet's
  // fields.
  CFormPage(UINT nIDTemplate, CNcDialogFields& fields, CNcDocument* pDoc);
  ~CFormPage() override;

  CNcForm* GetForm() const { return m_pForm.get(); }
  LRESULT SendSheetMessage(UINT message, WPARAM wParam) override;
  void SetPageModified(bool bChanged) override { SetModified(bChanged ? TRUE : FALSE); }

  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override;
  BOOL OnApply() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<CNcForm> m_pForm;
};

// Shows the sheet of forms: a COmbrixPropertySheet with the sheet's
// caption and tab layout, the document, one CFormPage for each page
// without a Help button. DoModal's result (-1 when a page has no form).
// A sheet with pages of its own kind makes them with makePage, and may
// set the sheet up further (prepare runs last before it is shown).
class COmbrixPropertySheet;
using FormPageFactory = std::function<std::unique_ptr<CFormPage>(UINT, CNcDialogFields&, CNcDocument*)>;
int RunFormSheet(CNcDocument* pDoc, CNcDialogFields& fields, const CNcSheetInfo& info,
                 const FormPageFactory& makePage = nullptr,
                 const std::function<void(COmbrixPropertySheet&)>& prepare = nullptr);
