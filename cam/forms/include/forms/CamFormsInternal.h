// The parts of RegisterCamForms, one for each source file.
#pragma once

#include <vector>

#include "core/DialogItems.h"

namespace camforms {

void RegisterCommandForms();
void RegisterSheetForms();
// The templates of all the forms.
std::vector<DlgTemplate> Templates();

}  // namespace camforms
