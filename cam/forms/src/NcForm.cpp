#include "forms/NcForm.h"

#include <map>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/Exceptions.h"

namespace {

std::map<UINT, NcFormFactory>& Forms() {
  static std::map<UINT, NcFormFactory> forms;
  return forms;
}

}  // namespace

BOOL CNcForm::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

BOOL CNcForm::OnCommand(UINT id, UINT code) {
  if (code != BN_CLICKED) return FALSE;
  if (id == IDOK) {
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

void CNcForm::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CNcForm::OnCancel() { EndDialog(IDCANCEL); }

BOOL CNcForm::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(&m_items, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CNcForm::EndDialog(int nResult) {
  m_bEnded = true;
  m_nEndCode = nResult;
}

void RegisterNcForm(UINT nDialogId, NcFormFactory factory) { Forms()[nDialogId] = std::move(factory); }

void UnregisterNcForm(UINT nDialogId) { Forms().erase(nDialogId); }

std::unique_ptr<CNcForm> CreateNcForm(CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc) {
  auto it = Forms().find(fields.nDialogId);
  if (it == Forms().end() || !it->second) return nullptr;
  return it->second(items, fields, pDoc);
}
