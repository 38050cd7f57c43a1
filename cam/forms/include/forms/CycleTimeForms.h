// The cycle-time table (dialog 207): one row per executed operation of the
// last run, read from the document's cycle-time records. The graphics
// view's cycle-time command fills the fields and runs them through the
// edit host; the table only reads them.
#pragma once

#include "core/CString.h"
#include "model/EstimateData.h"
#include "model/NcEditor.h"

enum : UINT { IDD_CYCLE_TIME = 207 };

struct CCycleTimeDlgFields : CNcDialogFields {
  static constexpr UINT kDialogId = IDD_CYCLE_TIME;
  CCycleTimeDlgFields() : CNcDialogFields(kDialogId) {}
  // The document's records, in execution order; not owned.
  const CEstimateList* pEstimates = nullptr;
  // The machine kind picks some of the rows' icons (1 milling).
  int nMachineType = 1;
  // The title the printed table carries.
  CString strTitle;
};
