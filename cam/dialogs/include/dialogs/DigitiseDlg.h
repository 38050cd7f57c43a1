// The windows of the digitise dialogs that need more than a plain form
// window: the sequence editor, whose list of points is a CListCtrlEx made
// over the space above its buttons, and the copy dialog, whose source is
// an auto-completing combo box. The other digitise dialogs are shown as
// form windows by the edit host.
#pragma once

#include <memory>

#include "dialogs/FormDialog.h"
#include "forms/DigitiseForms.h"
#include "gui/ImageList.h"
#include "norvatui/AutoComboBox.h"
#include "norvatui/ComboListCtrl.h"

// The list of the sequence editor: a click on a column's header goes to
// the handler.
class CDigitiseListCtrl : public CListCtrlEx {
 public:
  std::function<void(int)> onColumnClick;

 protected:
  void OnLButtonDown(UINT nFlags, POINT point) override;
};

class CDigitiseEditDlg : public CFormDialog {
 public:
  CDigitiseEditDlg(CDigitiseEditFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);
  ~CDigitiseEditDlg() override;

  CDigitiseListCtrl& List() { return m_list; }
  CDigitiseEditForm* EditForm() const;

 protected:
  BOOL OnInitDialog() override;

 private:
  class CRows;
  CDigitiseListCtrl m_list;
  CImageList m_images;
  std::unique_ptr<CRows> m_pRows;
};

class CDigitiseCopyDlg : public CFormDialog {
 public:
  CDigitiseCopyDlg(CDigitiseCopyFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);

 protected:
  BOOL OnInitDialog() override;

 private:
  CAutoComboBox m_names;
};

// Registers the two windows in the edit host (once).
void RegisterDigitiseDialogs();
