// The plain dialogs of the milling cycles: pocket and counterbore, hole
// pattern, slot, face milling, thread milling and the drilling canned
// cycles. Each is one form over its operation's fields struct, with its
// template, registered for every edit host.
#pragma once

#include <initializer_list>

#include "core/CString.h"
#include "core/Types.h"

class CDialogItems;
class CNcDocument;
class CNcForm;

enum : UINT {
  IDS_PATTERN_UNNAMED = 33534,   // "The PCD/Grid must be named (so that you can reference it later)"
  IDS_PATTERN_NAME_USED = 33533,  // ""%1" is already in use, please choose a unique name"
  IDS_SLOT_WIDTH = 33722,        // "Szerokość kanałka musi być większa od zera."
  IDS_PATTERN_MISSING = 33498,   // "Either "%1" does not exist, or is not a Pattern name"
};

// Registers the templates, forms and texts of the cycle dialogs.
void RegisterCycleDialogForms();

namespace cycleforms {

// A pick-on-screen button of a plain dialog: what was typed is saved with
// its checks first (a failed check keeps the dialog up), then the dialog
// ends for the pick.
void PickAndEnd(CNcForm& form);
// The levels of a pattern list's first name into three fields (feed-change
// plane, work surface, depth), after message 33498 naming the whole list
// for each of its names that is no geometry of the kinds.
void ReloadPatternLevels(CDialogItems& items, CNcDocument* pDoc, const CString& names, int kindMask,
                         std::initializer_list<int> ids);

void RegisterPocketForms();

}  // namespace cycleforms
