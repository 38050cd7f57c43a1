// Fixtures of the number-field and form tests: unit settings in
// millimetres, inches or user units, and a small template of edit fields.
#pragma once

#include <gtest/gtest.h>

#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "model/UnitFormat.h"

namespace formstest {

// The usual descriptors with 3 decimals (surface speed 3, feed per
// revolution 4), X shown as a diameter unless radius is asked.
inline void Units(int system, double scale = 1.0, bool radius = true) {
  const bool inch = system == kUnitsInches;
  SetUnitSettings(scale, radius, system, 3, inch ? "in" : "mm", 3, "deg", 4, inch ? "in/obr" : "mm/obr", 3,
                  inch ? "in/min" : "mm/min", 0, "obr/min", 3, inch ? "ft/min" : "m/min");
}

// Edit fields 1001 to 1006, a check box, a combo list, OK and Cancel.
inline DlgTemplate FieldsTemplate(UINT id = 0) {
  DlgTemplate t;
  t.id = id;
  t.caption = "Pola";
  for (UINT n = 1001; n <= 1006; ++n) t.items.push_back({DlgItemKind::Edit, n, "", RECT(), WS_VISIBLE | WS_TABSTOP});
  t.items.push_back({DlgItemKind::Check, 1024, "Użyj", RECT(), WS_VISIBLE | WS_TABSTOP});
  t.items.push_back({DlgItemKind::ComboList, 1035, "", RECT(), WS_VISIBLE | WS_TABSTOP | WS_DISABLED});
  t.items.push_back({DlgItemKind::DefButton, IDOK, "OK", RECT(), WS_VISIBLE | WS_TABSTOP});
  t.items.push_back({DlgItemKind::Button, IDCANCEL, "Anuluj", RECT(), WS_VISIBLE | WS_TABSTOP});
  return t;
}

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetUnitSettings(); }
  void TearDown() override { ResetUnitSettings(); }

  CFormState form{FieldsTemplate()};
  CHeadlessMessageService messages;
  CScopedMessageService scopedMessages{messages};
};

}  // namespace formstest
