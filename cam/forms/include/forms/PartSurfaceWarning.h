// CPSPWarningDlg: the warning the profile turning shows when the tool's own
// shape keeps it from some points of the part geometry, and the part
// geometry handed to the controller's part-surface routine is changed for
// it. Its one field: "do not show this warning again".
#pragma once

#include "forms/NcForm.h"
#include "operations/Proturn.h"

enum : UINT { IDI_PSP_WARNING = 348 };  // the warning picture

class CPSPWarningDlg : public CNcForm {
 public:
  CPSPWarningDlg(CDialogItems& items, CPSPWarningFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CPSPWarningFields& m_f;
};

// The template and the form; once per process.
void RegisterPartSurfaceWarningForm();
