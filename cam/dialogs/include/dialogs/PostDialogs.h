// The window of the post-processor files dialog (387): its report list of
// definition sources, with a check picture beside the one last used, made
// where the template leaves room for it and handed to the form; a click on
// a row goes to the form.
#pragma once

#include <memory>

#include "dialogs/FormDialog.h"
#include "dialogs/WorkGroupDlg.h"
#include "forms/PostForms.h"
#include "gui/ImageList.h"
#include "gui/ListCtrl.h"

class CPostProcessorFilesWnd : public CFormDialog {
 public:
  CPostProcessorFilesWnd(CNcDialogFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);
  ~CPostProcessorFilesWnd() override;

  CListCtrl& List() { return m_list; }
  CPostProcessorFilesDlg* FilesForm() const;

 protected:
  BOOL OnInitDialog() override;

 private:
  CListCtrl m_list;
  CImageList m_states;
  std::unique_ptr<CFormListCtrlRows> m_pRows;
};

// The window above for its dialog id; once per process.
void RegisterPostDialogs();
