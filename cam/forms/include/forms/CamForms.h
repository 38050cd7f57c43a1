// The forms of the CAM program's machine commands, merge sheet and
// subroutine sheet, each with its template, registered once for every edit
// host (the window host and the scripted one run the same forms).
#pragma once

#include <initializer_list>

#include "core/Types.h"

class CDialogItems;

enum : UINT {
  IDS_MERGE_SHEET = 34225,       // "Połącz"
  IDS_SUBROUTINE_SHEET = 34294,  // "Podprogram"
  IDD_MERGE_CONTOURS = 252,
  IDD_MERGE_OPTIONS = 253,
  IDD_SUBROUTINE = 324,
  IDD_SUBROUTINE_OPTIONS = 325,
  IDB_PICK = 143,                // the picture of the pick-on-screen buttons
  IDS_SUBROUTINE_NESTED = 33549,
  IDS_SUBROUTINE_EXISTS = 33550,
  IDS_SUBROUTINE_NAME = 33551,
};

// Registers the templates, the forms, the two sheets and their texts; once
// per process (later calls do nothing).
void RegisterCamForms();

// A radio button of a group and the value its click stores.
struct RadioValue {
  int id;
  int value;
};
using RadioValues = std::initializer_list<RadioValue>;

// Checks the button of the value, clears the others.
void CheckRadioValue(CDialogItems& items, RadioValues radios, int value);
// When the id is one of the buttons: stores its value, checks the group
// again and answers TRUE.
BOOL ClickRadioValue(CDialogItems& items, RadioValues radios, int id, int& member);
