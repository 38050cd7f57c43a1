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

// The gallery's list (a report list the window makes itself, in this
// place) and the swap wizard's lists.
enum : int { IDC_GALLERY_LIST = 1205, IDC_SWAP_FIRST = 1205, IDC_SWAP_SECOND = 1206 };
inline constexpr RECT kGalleryListRect{12, 12, 748, 320};

}  // namespace velder
