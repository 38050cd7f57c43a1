// The lathe's cycle and machine-command dialogs: groove, thread cutting,
// part-off, bar feeder, the part catcher, the chuck and the tailstock,
// each a form over its operation's fields struct with its template.
#pragma once

#include "core/Types.h"

enum : UINT {
  IDD_GROOVE = 245,
  IDD_SCREWCUT = 300,
  IDD_PARTOFF = 261,
  IDD_BARFEED = 195,
  IDD_PART_CATCHER = 260,
  IDD_CHUCK = 204,
  IDD_TAILSTOCK = 326,
};

// Registers the templates and forms of these dialogs and of the move
// dialogs; once per process.
void RegisterLatheCycleForms();
// The two move dialogs ("Idź do" 243 and "Idź do ..." 244).
void RegisterMoveForms();
