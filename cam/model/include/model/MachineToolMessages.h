// Message ids of the machine tool and the registration of their texts.
#pragma once

#include "core/Types.h"

enum : UINT {
  IDS_BAD_ROTARY_AXIS = 34547,  // "Identyfikator osi obrotowej (A, B lub C) jest nieprawidłowy."
  IDS_PAUSE_PROMPT = 34034,
  IDS_TOOL_NUMBER_RANGE = 33502,
  IDS_TOOL_POSITION_IN_USE = 33503,
  IDS_TOOL_NOT_DEFINED = 33504,
  IDS_SPINDLE_RESTART = 33507,
  IDS_TOOL_NO_TURRET = 33685,
  IDS_TOOL_REDEFINED = 33718,
  IDS_NO_TOOL_DESCRIPTION = 34033,
};

// Adds the texts of the tool-table and spindle messages to the string table.
void RegisterMachineToolMessages();
