// The lathe's turning forms: the profile-turning sheet ("Profil", "Opcje"
// and, for the From/Goto form, "Więcej opcji"), the turning cycle dialog in
// plain and expression mode, and the extended turning cycle's sheet, whose
// third page is the profile-turning sheet's From/Goto page.
#pragma once

#include "core/Types.h"

enum : UINT {
  IDD_PROTURN_PROFILE = 287,
  IDD_PROTURN_OPTIONS = 288,
  IDD_LATHE_MOVES = 289,
  IDD_TURN_LIMITS = 335,
  IDD_TURN_OPTIONS = 336,
  IDD_TURN_CYCLE = 337,
};

// The pick codes the turning forms store: high word the field, low word
// the kind of pick (0x10 a point, 0x80 a profile).
enum : int {
  PICK_PROTURN_PROFILE = 0x10080,
  PICK_PROTURN_FROM = 0x30010,
  PICK_PROTURN_GOTO = 0x40010,
  PICK_TURN_FROM = 0x50010,
  PICK_TURN_GOTO = 0x60010,
  PICK_TURN_START = 0x10010,
  PICK_TURN_END = 0x20010,
  PICK_TURN_RAW_PROFILE = 0x30080,
  PICK_TURN_PROFILE = 0x40080,
};

// Registers the templates, forms and sheets of the turning operations;
// once per process.
void RegisterTurningForms();
