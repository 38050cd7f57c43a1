// The main frame's resources: its strings, the menus 129, 130, 356 and
// 360, the keys of resource 129, the tool-bar resources with their
// pictures, and the pop-up menus of the graphics view.
#pragma once

#include <utility>
#include <vector>

#include "core/Types.h"

// Registers everything once; later calls do nothing.
void RegisterMainFrameResources();

// The pop-up menus' items: command id (0 a separator) and text.
struct CPopupItem {
  UINT command;
  const char* text;
};
const std::vector<CPopupItem>& DigitiseMenuTable();
const std::vector<CPopupItem>& ViewMenuTable();
// The machining and tools menus of a machine kind (1 milling, 2 turning);
// empty for a kind without one.
const std::vector<CPopupItem>& MachiningMenuTable(int kind);
const std::vector<CPopupItem>& ToolsMenuTable(int kind);

// The tool-bar resources of a machine kind (0 and 3: none, the bars stay).
struct MachineBarResources {
  int kind;
  UINT operations, operationsLarge;
  UINT misc, miscLarge;
  UINT main, mainLarge;
};
MachineBarResources MachineBarsOf(int kind);
