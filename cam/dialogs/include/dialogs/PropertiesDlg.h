// CPropertiesDlg (dialog 285 "Właściwości"): the document's properties.
// Only the notes can be changed; the modified box and the unit and machine
// radio buttons only show. m_bNotesChanged tells the caller, after OK,
// whether the notes were edited.
#pragma once

#include "core/CString.h"
#include "gui/Dialog.h"

enum : UINT {
  IDD_PROPERTIES = 285,
  IDC_PROP_FILENAME = 1042,
  IDC_PROP_FOLDER = 1053,
  IDC_PROP_NOTES = 1054,
  IDC_PROP_CREATED = 1055,
  IDC_PROP_MODIFIED_DATE = 1056,
  IDC_PROP_MODIFIED = 1024,
  IDC_PROP_INCH = 1075,
  IDC_PROP_MM = 1083,
  IDC_PROP_MILL = 1084,
  IDC_PROP_LATHE = 1085,
};

class CPropertiesDlg : public CDialog {
 public:
  explicit CPropertiesDlg(CWnd* pParent = nullptr);

  CString m_strFileName;
  CString m_strFolder;
  CString m_strNotes;
  CString m_strCreated;
  CString m_strModified;
  BOOL m_bModified = FALSE;
  int m_nMachineType = 1;  // 1 mill, 2 lathe
  int m_nUnits = 0;        // 1 inch, otherwise millimetres
  BOOL m_bNotesChanged = FALSE;

  static DlgTemplate Template();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};
