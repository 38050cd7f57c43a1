// The 33 rows of the gear's data list -- parameters and computed results
// with their names and formatted values -- as the list shows them and as
// the text export writes them. Blank rows separate the groups.
#pragma once

#include <vector>

#include "core/CString.h"

namespace zovor {

class CGearsDoc;

struct GearDataRow {
  CString name;
  CString value;
};

inline constexpr int kGearDataRowCount = 33;

// Names always; values only once the document has a design. In radius
// mode the four circle rows say "rad" and show half the diameter. Rows 31
// and 32, angles at the pitch circle, show as arc lengths there (a rack's:
// the pitch-line thickness and m pi / 2).
std::vector<GearDataRow> GearDataRows(const CGearsDoc& document, bool radiusMode);

}  // namespace zovor
