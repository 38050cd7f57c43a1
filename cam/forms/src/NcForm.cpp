/*
 * Runs the life of a dialog form and keeps the registries that lead from a dialog id to its form
 * or sheet. UpdateData drives the virtual DoDataExchange in both directions, OnOK ends the dialog
 * after a successful save, and EndDialog merely records the result. CreateNcForm can first let a
 * chooser swap the id, then calls the factory stored under it. The maps are function statics, so
 * they exist whenever the first registration comes.
 */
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

std::map<UINT, CNcSheetInfo>& Sheets() {
  static std::map<UINT, CNcSheetInfo> sheets;
  return sheets;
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

BOOL CNcForm::OnSetActive() {
  // The first activation writes nothing, as OnInitDialog has filled the page; later ones refresh
  // it from the fields.
  if (m_bActivated) UpdateData(FALSE);
  m_bActivated = true;
  return TRUE;
}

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

namespace {
std::map<UINT, NcTemplateChooser>& Choosers() {
  static std::map<UINT, NcTemplateChooser> choosers;
  return choosers;
}
}  // namespace

void RegisterNcFormTemplate(UINT nDialogId, NcTemplateChooser chooser) { Choosers()[nDialogId] = std::move(chooser); }

UINT NcFormTemplateId(const CNcDialogFields& fields) {
  const auto it = Choosers().find(fields.nDialogId);
  // Without a chooser, or with an empty one, the fields' own id is used.
  return it == Choosers().end() || !it->second ? fields.nDialogId : it->second(fields);
}

std::unique_ptr<CNcForm> CreateNcForm(CDialogItems& items, CNcDialogFields& fields, CNcDocument* pDoc) {
  return CreateNcForm(NcFormTemplateId(fields), items, fields, pDoc);
}

void RegisterNcSheet(UINT nDialogId, CNcSheetInfo info) { Sheets()[nDialogId] = std::move(info); }

const CNcSheetInfo* FindNcSheet(UINT nDialogId) {
  auto it = Sheets().find(nDialogId);
  return it == Sheets().end() ? nullptr : &it->second;
}

std::unique_ptr<CNcForm> CreateNcForm(UINT nDialogId, CDialogItems& items, CNcDialogFields& fields,
                                      CNcDocument* pDoc) {
  auto it = Forms().find(nDialogId);
  // An unknown id gives a null form, which the caller must expect.
  if (it == Forms().end() || !it->second) return nullptr;
  return it->second(items, fields, pDoc);
}
