// The protected way every record of the machine state is made and appended.
#pragma once

#include <utility>

#include "core/AbortFlag.h"
#include "core/OutOfMemory.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/RunFlags.h"

namespace wedm {

template <class Record, class... Args>
bool CMachineTool::Emit(bool switchOff, Args&&... args) {
  if (!GetWireRunFlags().clOutput) return false;
  Record* record = nullptr;
  if (!ReportOutOfMemory([&] { record = new Record(std::forward<Args>(args)...); })) {
    g_AbortFlag = true;
    if (switchOff) GetWireRunFlags().clOutput = false;
    return false;
  }
  return Append(record, switchOff);
}

}  // namespace wedm
