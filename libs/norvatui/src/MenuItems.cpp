/*
 * Fills menus and submenus from lists of id and text, where an item with id 0 becomes a separator
 * and its text is ignored.
 */
#include "norvatui/MenuItems.h"

void AppendMenuItems(CMenu& menu, std::initializer_list<CMenuItemText> items) {
  for (const CMenuItemText& item : items) {
    if (item.id == 0) menu.AppendMenu(MF_SEPARATOR);
    else menu.AppendMenu(MF_STRING, item.id, item.text);
  }
}

void AppendMenuPopup(CMenu& bar, const char* text, std::initializer_list<CMenuItemText> items) {
  CMenu popup;
  popup.CreatePopupMenu();
  AppendMenuItems(popup, items);
  bar.AppendMenu(MF_POPUP, &popup, text);
}
