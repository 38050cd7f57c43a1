// The templates of the drawing program's layer, line-type and symbol
// dialogs, registered under their ids (both the windows and the headless
// forms are made from them).
#pragma once

#include "core/DialogItems.h"

namespace velder {

// Later calls do nothing.
void RegisterVelderDialogs();
// A copy of one of them; an empty template for an unknown id.
DlgTemplate VelderDialogTemplate(UINT id);

// The gallery's list and the swap wizard's lists (report lists the windows
// make themselves; the templates keep their places as frames).
enum : int { IDC_GALLERY_LIST = 1205, IDC_SWAP_FIRST = 1205, IDC_SWAP_SECOND = 1206 };

}  // namespace velder
