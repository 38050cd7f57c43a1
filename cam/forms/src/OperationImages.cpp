/*
 * Picks the list icon of an operation from its type code, by table for most codes and by a look at
 * the operation or the machine type for four of them.
 */
#include "forms/OperationImages.h"

#include "model/NcData.h"
#include "ncops/NcToolOps.h"
#include "operations/GrooveCycle.h"
#include "operations/TurnCycle.h"

namespace {

// Icons by type code; -1 marks the codes whose icon depends on more.
constexpr int kIcons[48] = {
    6,  12, -1, 47, 11, 4,  10, 10, 10, 22,  // 0-9
    15, 39, 2,  5,  47, 2,  8,  37, 3,  7,   // 10-19
    21, 17, 18, 2,  20, 1,  16, -1, 13, 19,  // 20-29
    9,  9,  33, 38, 36, 34, -1, 26, 32, 31,  // 30-39
    -1, 47, 42, 43, 40, 44, 45, 46,          // 40-47
};

}  // namespace

int GetOperationImage(CNC_Data& operation, int machineType) {
  const int type = operation.GetType();
  // Guards the table index; a new type code needs a larger table as well as a higher bound here.
  if (type < 0 || type >= 48) return 47;
  const bool mill = machineType == 0;
  switch (type) {
    case NCT_DefineTool: {
      const auto* tool = dynamic_cast<const CNC_DefineTool*>(&operation);
      if (tool && tool->m_Tool.m_nKind >= 6 && tool->m_Tool.m_nKind <= 11) return 23;
      return mill ? 0 : 24;
    }
    case NCT_Spindle: return mill ? 14 : 35;
    case NCT_GrooveCycle: {
      auto* groove = dynamic_cast<CNC_GrooveCycle*>(&operation);
      // A failed cast falls to the radial icon 29; the turning cycle below likewise falls to 27.
      return groove && !groove->IsRadialGroove() ? 30 : 29;
    }
    case NCT_TurnCycle: {
      const auto* cycle = dynamic_cast<const CNC_TurnCycle*>(&operation);
      return cycle && !cycle->IsTurningCycle() ? 28 : 27;
    }
    // Entry 9 of the table, for example, gives icon 22.
    default: return kIcons[type];
  }
}
