// Menus built in code: a menu bar or pop-up menu is a list of items
// (commands with their ids and texts, separators, sub-menus). A menu
// registered under a resource id is filled by its builder whenever it is
// loaded. The frame shows its menu bar through Qt (gui/FrameWnd.h); a
// pop-up menu is tracked at a screen point and sends the chosen command to
// its owner window.
//
// A sub-menu is shared between the menus that hold it: changing it through
// any of them changes it for all, and it lives while one of them does.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"

class CWnd;
class QMenu;

// Item flags.
enum : UINT {
  MF_STRING = 0x0000,
  MF_BYCOMMAND = 0x0000,
  MF_ENABLED = 0x0000,
  MF_GRAYED = 0x0001,
  MF_CHECKED = 0x0008,
  MF_POPUP = 0x0010,
  MF_BYPOSITION = 0x0400,
  MF_SEPARATOR = 0x0800,
};

// Tracking flags.
enum : UINT { TPM_LEFTALIGN = 0x0000, TPM_RIGHTBUTTON = 0x0002, TPM_RETURNCMD = 0x0100 };

class CMenu {
 public:
  CMenu();
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // An empty menu bar or pop-up menu; FALSE when this object holds one.
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // The menu registered under the id, built afresh; FALSE when none is.
  BOOL LoadMenu(UINT nIDResource);
  // Lets go of the menu (menus holding it as a sub-menu keep it).
  BOOL DestroyMenu();
  bool IsMenu() const { return m_data != nullptr; }
  static bool IsMenu(const CMenu* pMenu) { return pMenu && pMenu->IsMenu(); }
  bool IsMenuBar() const;

  BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  // A sub-menu (MF_POPUP); the sub-menu is shared, not copied.
  BOOL AppendMenu(UINT nFlags, const CMenu* pPopup, LPCSTR lpszNewItem);
  // Before the item at nPosition (MF_BYPOSITION) or with that command id;
  // a position past the end appends.
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, const CMenu* pPopup, LPCSTR lpszNewItem);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);

  // -1 for a menu not made.
  int GetMenuItemCount() const;
  // The item's command id: 0 for a separator, (UINT)-1 for a sub-menu or
  // a position out of range.
  UINT GetMenuItemID(int nPos) const;
  // The item's text and its length; 0 when there is no such item.
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  UINT GetMenuState(UINT nID, UINT nFlags) const;
  // The sub-menu at the position; null when the item has none. The object
  // stays valid while this menu holds the item.
  CMenu* GetSubMenu(int nPos) const;

  // Shows the pop-up menu at the screen point. The chosen command is sent
  // to pWnd as WM_COMMAND, or with TPM_RETURNCMD returned. FALSE (0) when
  // the menu is no pop-up menu or the owner has no window.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const RECT* lpRect = nullptr);

  // Fills a Qt menu with the items (sub-menus as Qt sub-menus).
  void FillQtMenu(QMenu& menu) const;
  // Changes with every change of the items (sub-menus included).
  unsigned GetChangeCount() const;

 private:
  struct Data;
  struct Item;
  static std::shared_ptr<Data> NewData(bool bar);
  BOOL Insert(int index, UINT nFlags, UINT nID, const std::shared_ptr<Data>& popup, LPCSTR text);
  int FindItem(UINT nPosition, UINT nFlags) const;
  // Sets the bits of mask from nFlags on the item; the bits before.
  UINT SetItemFlag(UINT nID, UINT nFlags, UINT mask);
  std::shared_ptr<Data> m_data;
  friend class CFrameWnd;
};

// Builds the menu of a resource id into an empty menu bar.
using MenuBuilder = std::function<void(CMenu& menu)>;
void RegisterMenuResource(UINT nIDResource, MenuBuilder builder);

// How a tracked pop-up menu is shown: the chosen command id, or 0 when the
// user chose nothing. The default shows a Qt menu at the point; tests put
// in a stand-in (null restores the default).
using PopupMenuTracker = std::function<UINT(const CMenu& menu, POINT screenPoint)>;
PopupMenuTracker SetPopupMenuTracker(PopupMenuTracker tracker);

// Keyboard accelerators: a key sequence as Qt writes it ("Ctrl+F5",
// "Shift+Del") and the command it sends.
struct ACCEL {
  const char* keys;
  UINT cmd;
};
void RegisterAcceleratorTable(UINT nIDResource, std::vector<ACCEL> table);
// The table of the id; empty when none is registered.
std::vector<ACCEL> FindAcceleratorTable(UINT nIDResource);
