// Menus written as tables: items by command id and text (id 0 a
// separator), appended to a menu or as a pop-up of a menu bar.
#pragma once

#include <initializer_list>

#include "gui/Menu.h"

struct CMenuItemText {
  UINT id;  // 0 a separator
  const char* text;
};

void AppendMenuItems(CMenu& menu, std::initializer_list<CMenuItemText> items);
void AppendMenuPopup(CMenu& bar, const char* text, std::initializer_list<CMenuItemText> items);
