/*
 * Runs a form's data exchange both ways; a CUserException thrown by it becomes FALSE, and PressOK
 * then never reaches OnOK.
 */
#include "cadforms/VelderForm.h"

#include "core/DataExchange.h"
#include "core/Exceptions.h"

namespace velder {

BOOL CVelderForm::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(&m_items, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CVelderForm::Init() {
  UpdateData(FALSE);
  OnInitDialog();
}

bool CVelderForm::PressOK() { return UpdateData(TRUE) && OnOK(); }

}  // namespace velder
