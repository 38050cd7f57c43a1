// The text form of a cycle time, shared by the machine tool's running total
// and the cycle-time table: whole days and hours, hours and minutes, or
// minutes and seconds by the size of the value, in the program's own words.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

enum : UINT {
  IDS_CYCLE_TIME_DAYS = 34576,     // "%d dni %d godzin"
  IDS_CYCLE_TIME_HOURS = 34577,    // "%d godzin %d minut"
  IDS_CYCLE_TIME_MINUTES = 34578,  // "%d minut %d sekund"
  IDS_CYCLE_TIME_UNKNOWN = 34579,  // "Nieznany"
};

// The time (minutes) as text; every value truncated to a whole number.
CString FormatCycleTimeText(double minutes);
