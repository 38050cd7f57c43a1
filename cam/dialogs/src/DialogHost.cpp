#include "dialogs/DialogHost.h"

#include <map>

#include "dialogs/FormDialog.h"
#include "gui/Wnd.h"
#include "model/NcData.h"

namespace {

std::map<UINT, NcDialogFunction>& Functions() {
  static std::map<UINT, NcDialogFunction> functions;
  return functions;
}

}  // namespace

void RegisterNcDialog(UINT nDialogId, NcDialogFunction function) { Functions()[nDialogId] = std::move(function); }

void UnregisterNcDialog(UINT nDialogId) { Functions().erase(nDialogId); }

bool IsNcDialogRegistered(UINT nDialogId) { return Functions().count(nDialogId) != 0; }

int COmbrixDialogHost::RunDialog(INcEditDocument* pEditDoc, CNcDialogFields& fields) {
  // The forms read the CAM document; another program's document gives them none.
  CNcDocument* pDoc = dynamic_cast<CNcDocument*>(pEditDoc);
  auto it = Functions().find(fields.nDialogId);
  if (it == Functions().end() || !it->second) {
    // A sheet of forms or a form registered for both hosts.
    if (!EnsureWidgetApplication()) return NC_DIALOG_CANCEL;
    int result = -1;
    if (const CNcSheetInfo* info = FindNcSheet(fields.nDialogId)) {
      result = RunFormSheet(pDoc, fields, *info);
    } else {
      CFormDialog dlg(fields, pDoc);
      result = dlg.DoModal();
    }
    return result == -1 ? NC_DIALOG_CANCEL : result;
  }
  if (!EnsureWidgetApplication()) return NC_DIALOG_CANCEL;
  // A copy: the dialog may register or unregister others while it runs.
  const NcDialogFunction function = it->second;
  const int result = function(pDoc, fields);
  return result == -1 ? NC_DIALOG_CANCEL : result;
}
