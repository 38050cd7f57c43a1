// The edit host of the CAM program's window: an operation's Edit asks for
// the dialog of its fields struct (ncops/NcEditor.h) and the host runs the
// function registered under the struct's dialog id, which shows that
// dialog, or the property sheet keyed by its first page's template, over
// the fields. Each dialog registers its own function; the program installs
// the host (SetNcEditHost), and views run other areas' dialogs through it.
//
// A dialog id with no function of its own runs the sheet of forms or the
// form registered under it (dialogs/FormDialog.h).
//
// A dialog id nobody registered, a function given fields of another type,
// and a dialog that could not be made (-1) all answer cancel (2), so an
// operation never takes fields no dialog showed.
#pragma once

#include <functional>

#include "core/Types.h"
#include "ncops/NcEditor.h"

// Shows one dialog over the fields; 1 OK, 2 cancel, 4 OK with a pick, -1
// when the dialog could not be made.
using NcDialogFunction = std::function<int(CNcDocument*, CNcDialogFields&)>;

// A later registration under the same id replaces the earlier one.
void RegisterNcDialog(UINT nDialogId, NcDialogFunction function);
void UnregisterNcDialog(UINT nDialogId);
bool IsNcDialogRegistered(UINT nDialogId);

// Registers a function over the dialog's own fields struct T.
template <class T>
void RegisterNcDialogFields(UINT nDialogId, std::function<int(CNcDocument*, T&)> function) {
  RegisterNcDialog(nDialogId, [function = std::move(function)](CNcDocument* pDoc, CNcDialogFields& fields) {
    auto* own = dynamic_cast<T*>(&fields);
    return own ? function(pDoc, *own) : NC_DIALOG_CANCEL;
  });
}

class COmbrixDialogHost : public CNcEditHost {
 public:
  int RunDialog(INcEditDocument* pDoc, CNcDialogFields& fields) override;
};

// Registers the CAM program's own small dialogs (the character set) and
// their texts; once per process, before the host runs them.
void RegisterCamDialogs();
// The job dialogs' pictures and the simulator patterns of the suite
// services; called by RegisterCamDialogs.
void RegisterJobDialogs();
