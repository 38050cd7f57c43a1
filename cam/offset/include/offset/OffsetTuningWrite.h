// Writing the offset tuning parameters back to the settings.
#pragma once

#include "core/Types.h"
#include "offset/OffsetTuning.h"

// Writes the "Tuning Parameters" section of the profile: the "ReadMe"
// warning, the five doubles as "%.8f" texts (gap tolerance, zero,
// minimum span length, coincident points, offset tolerance) and then
// "AutoCorrect". FALSE when a write failed.
BOOL WriteOffsetTuning(const COffsetTuning& tuning, CAppProfile& profile);
