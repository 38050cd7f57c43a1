// The geometry manager's window (229): its list of the document's
// geometries, edited in place, with the kinds' pictures and the visibility
// as state pictures; a click on a row's state picture shows or hides the
// geometry, a click on a column heading changes that column for many rows.
// The logic is the form's (forms/GeometryForms.h).
#pragma once

#include <memory>

#include "dialogs/DigitiseDlg.h"
#include "dialogs/FormDialog.h"
#include "dialogs/WorkGroupDlg.h"
#include "forms/GeometryForms.h"
#include "gui/ImageList.h"
#include "norvatui/AutoComboBox.h"

class CGeometryDlg : public CFormDialog {
 public:
  CGeometryDlg(CGeometryDlgFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);
  ~CGeometryDlg() override;

  // The list of the sequence editor serves: a list edited in place whose
  // column headings answer clicks.
  CDigitiseListCtrl& List() { return m_list; }
  CGeometryForm* GeometryForm() const;

 protected:
  BOOL OnInitDialog() override;

 private:
  CDigitiseListCtrl m_list;
  CImageList m_images;
  CImageList m_states;
  std::unique_ptr<CFormListCtrlRows> m_pRows;
};

// The choice of a contour or profile to open (232): the names in a
// completing combo box.
class CGeomOpenDlg : public CFormDialog {
 public:
  CGeomOpenDlg(CGeomOpenDlgFields& fields, CNcDocument* pDoc, CWnd* pParent = nullptr);

 protected:
  BOOL OnInitDialog() override;

 private:
  CAutoComboBox m_names;
};

// Registers the windows in the edit host (once).
void RegisterGeometryDialogs();
