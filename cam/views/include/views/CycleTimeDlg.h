// The cycle-time table's window (207): the table of the form
// (forms/GeometryForms.h, CCycleTimeForm) in a list with the operations'
// pictures, printed by "Drukuj"; the list follows the window's size, its
// last column taking the width the others leave, and the buttons keep to
// its right edge.
#pragma once

#include <memory>

#include "dialogs/FormDialog.h"
#include "dialogs/WorkGroupDlg.h"
#include "forms/GeometryForms.h"
#include "gui/ImageList.h"
#include "gui/ListCtrl.h"

class CCycleTimeDlg : public CFormDialog {
 public:
  explicit CCycleTimeDlg(CCycleTimeDlgFields& fields, CNcDocument* pDoc = nullptr, CWnd* pParent = nullptr);
  ~CCycleTimeDlg() override;

  CListCtrl& List() { return m_list; }
  CCycleTimeForm* TableForm() const;
  void OnPrint();
  // The print output of tests (a PDF path); empty: the printer.
  static void SetPrintFile(const char* path);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT nType, int cx, int cy) override;

 private:
  CCycleTimeDlgFields& m_f;
  CListCtrl m_list;
  CImageList m_images;
  std::unique_ptr<CFormListCtrlRows> m_pRows;
};

// Registers the window in the edit host (once).
void RegisterCycleTimeDlg();
