// A property-sheet host that plays the user in the operations' Edit tests:
// it records which sheet was shown, lets the test change the sheet's
// fields and answers with the chosen result.
#pragma once

#include <functional>

#include "ncops/NcEditor.h"

template <class Fields>
class RecordingSheetHost : public CNcEditHost {
 public:
  int result = NC_DIALOG_OK;
  std::function<void(Fields&)> user;
  UINT shown = 0;

  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    shown = fields.nDialogId;
    if (auto* sheet = dynamic_cast<Fields*>(&fields); sheet && user) user(*sheet);
    return result;
  }
};
