// Small text helpers shared by the gear document's outputs.
#pragma once

#include <ctime>

#include "core/CString.h"

namespace zovor {

// The long date and time, the same in every locale:
// "Tuesday, December 15, 2026 02:40:53".
CString LongDateTime(std::time_t when);
// The file name of a path without its folder and extension.
CString FileNamePart(const CString& path);

}  // namespace zovor
