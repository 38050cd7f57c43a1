// The texts of the gear document's design commands: the captions and
// prompts their questions show, the status-bar texts with their tool tips,
// and the order of the menu that carries them.
#pragma once

#include <vector>

#include "core/Types.h"

namespace zovor {

// Captions and prompts of the design questions.
enum : UINT {
  IDS_GEAR_ADDENDUM_TITLE = 32932,
  IDS_GEAR_ADDENDUM_PROMPT = 32933,
  IDS_GEAR_DEDENDUM_TITLE = 32934,
  IDS_GEAR_DEDENDUM_PROMPT = 32935,
  IDS_GEAR_RELIEF_TITLE = 32936,
  IDS_GEAR_RELIEF_PROMPT = 32937,
  IDS_GEAR_TIP_FILLET_TITLE = 32938,
  IDS_GEAR_TIP_FILLET_PROMPT = 32939,
  IDS_GEAR_ROOT_FILLET_TITLE = 32940,
  IDS_GEAR_ROOT_FILLET_PROMPT = 32941,
  IDS_GEAR_RELIEF_DISTANCE_PROMPT = 32942,
  IDS_GEAR_OVER_TEETH_TITLE = 32943,
  IDS_GEAR_OVER_TEETH_COUNT = 32944,
  IDS_GEAR_OVER_TEETH_MEASURED = 32945,
  IDS_GEAR_OVER_PINS_TITLE = 32946,
  IDS_GEAR_OVER_PINS_PIN = 32947,
  IDS_GEAR_OVER_PINS_MEASURED = 32948,
  IDS_GEAR_THICKNESS_TITLE = 32949,
  IDS_GEAR_THICKNESS_RADIUS = 32950,
  IDS_GEAR_THICKNESS_MEASURED = 32951,
  IDS_GEAR_NOMINAL_TITLE = 32952,
  IDS_GEAR_NOMINAL_ADDENDUM = 32953,
  IDS_GEAR_NOMINAL_DEDENDUM = 32954,
};

// One item of a menu popup; id 0 is a separator.
struct GearMenuItem {
  UINT id;
  const char* text;
};

// The popup "Konstrukcja" of the document's menu (150), in order.
const std::vector<GearMenuItem>& GearDesignMenu();
// The two settings of the popup "Widok" that the document turns over.
const std::vector<GearMenuItem>& GearSettingsMenuItems();

// Puts the prompts and the commands' status texts ("text\ntip") into the
// string table; later calls do nothing.
void RegisterGearCommandStrings();

}  // namespace zovor
