/*
 * Keeps menus as plain data: a menu is a shared list of items, and a popup item points at the list
 * of another menu. Building calls end in Insert, lookups go through FindItem, and Qt objects
 * appear only when FillQtMenu copies the data into a QMenu. Because lists are shared, an edit
 * through a submenu object shows in the parent as well. TrackPopupMenu shows a popup through a
 * replaceable tracker or through Qt and returns or sends the chosen id. Menu builders and
 * accelerator tables are kept by resource id in maps that must be filled before they are looked
 * up.
 */
#include "gui/Menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <map>

#include "gui/CmdRouting.h"
#include "gui/Wnd.h"

struct CMenu::Item {
  UINT flags = 0;
  UINT id = 0;
  CString text;
  std::shared_ptr<Data> popup;
  // The object GetSubMenu hands out for the popup.
  mutable std::unique_ptr<CMenu> wrapper;
};

struct CMenu::Data {
  bool bar = false;
  std::vector<Item> items;
  // Goes up with each successful insert, delete or flag write on this level; popups keep their own
  // count.
  unsigned changes = 0;
};

namespace {

// A static inside the function is built on first use, so registrations made by other static
// initializers find a live map whatever their order.
std::map<UINT, MenuBuilder>& MenuResources() {
  static std::map<UINT, MenuBuilder> resources;
  return resources;
}

std::map<UINT, std::vector<ACCEL>>& AcceleratorTables() {
  static std::map<UINT, std::vector<ACCEL>> tables;
  return tables;
}

// Blocks in Qt's own loop until the menu closes. The ids come back from the actions that
// FillQtMenu marked; closing without a choice gives 0.
UINT TrackWithQt(const CMenu& menu, POINT point) {
  QMenu qmenu;
  menu.FillQtMenu(qmenu);
  QAction* chosen = qmenu.exec(QPoint(point.x, point.y));
  return chosen ? GetActionCommandId(chosen) : 0;
}

PopupMenuTracker& Tracker() {
  static PopupMenuTracker tracker;
  return tracker;
}

}  // namespace

CMenu::CMenu() = default;
CMenu::~CMenu() = default;

std::shared_ptr<CMenu::Data> CMenu::NewData(bool bar) {
  auto data = std::make_shared<Data>();
  data->bar = bar;
  return data;
}

BOOL CMenu::CreateMenu() {
  if (m_data) return FALSE;
  m_data = NewData(true);
  return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
  if (m_data) return FALSE;
  m_data = NewData(false);
  return TRUE;
}

// The empty bar is made before the builder runs, since Insert refuses a menu without data. An
// object that already holds a menu is left as it was.
BOOL CMenu::LoadMenu(UINT nIDResource) {
  auto it = MenuResources().find(nIDResource);
  if (m_data || it == MenuResources().end()) return FALSE;
  m_data = NewData(true);
  it->second(*this);
  return TRUE;
}

// Drops only this object's share. A popup that also hangs in another menu lives on there.
BOOL CMenu::DestroyMenu() {
  if (!m_data) return FALSE;
  m_data.reset();
  return TRUE;
}

bool CMenu::IsMenuBar() const { return m_data && m_data->bar; }

int CMenu::FindItem(UINT nPosition, UINT nFlags) const {
  if (!m_data) return -1;
  // By position, popups and separators can be found too; by id they are passed over, as both are
  // stored with id 0. The search by id stays on this level and does not enter popups.
  if (nFlags & MF_BYPOSITION) return nPosition < m_data->items.size() ? static_cast<int>(nPosition) : -1;
  for (size_t i = 0; i < m_data->items.size(); ++i) {
    const Item& item = m_data->items[i];
    if (!item.popup && !(item.flags & MF_SEPARATOR) && item.id == nPosition) return static_cast<int>(i);
  }
  return -1;
}

BOOL CMenu::Insert(int index, UINT nFlags, UINT nID, const std::shared_ptr<Data>& popup, LPCSTR text) {
  if (!m_data) return FALSE;
  if ((nFlags & MF_POPUP) && !popup) return FALSE;
  // A menu cannot hold itself, however deep.
  std::function<bool(const Data&)> holds = [&](const Data& d) {
    if (&d == m_data.get()) return true;
    for (const Item& item : d.items)
      if (item.popup && holds(*item.popup)) return true;
    return false;
  };
  // With A already inside B, putting B into A is refused here. Such a ring would keep the shared
  // data alive for good and make the recursive walks endless.
  if (popup && holds(*popup)) return FALSE;
  Item item;
  item.flags = nFlags & ~MF_BYPOSITION;
  item.id = (nFlags & (MF_SEPARATOR | MF_POPUP)) ? 0 : nID;
  item.text = text ? text : "";
  item.popup = (nFlags & MF_POPUP) ? popup : nullptr;
  auto& items = m_data->items;
  // Both -1, the "not found" of FindItem, and a position past the end mean append.
  if (index < 0 || index > static_cast<int>(items.size())) index = static_cast<int>(items.size());
  items.insert(items.begin() + index, std::move(item));
  ++m_data->changes;
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, LPCSTR lpszNewItem) {
  if (nFlags & MF_POPUP) return FALSE;
  return Insert(-1, nFlags, nIDNewItem, nullptr, lpszNewItem);
}

BOOL CMenu::AppendMenu(UINT nFlags, const CMenu* pPopup, LPCSTR lpszNewItem) {
  return Insert(-1, nFlags | MF_POPUP, 0, pPopup ? pPopup->m_data : nullptr, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem, LPCSTR lpszNewItem) {
  if (nFlags & MF_POPUP) return FALSE;
  // The cap keeps a huge position from turning negative in the cast. Position 0xFFFFFFFF becomes
  // 0x7FFFFFFF, which Insert then treats as the end.
  const int index = (nFlags & MF_BYPOSITION) ? static_cast<int>(std::min<UINT>(nPosition, 0x7FFFFFFF))
                                              : FindItem(nPosition, nFlags);
  return Insert(index, nFlags, nIDNewItem, nullptr, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, const CMenu* pPopup, LPCSTR lpszNewItem) {
  const int index = (nFlags & MF_BYPOSITION) ? static_cast<int>(std::min<UINT>(nPosition, 0x7FFFFFFF))
                                              : FindItem(nPosition, nFlags);
  return Insert(index, nFlags | MF_POPUP, 0, pPopup ? pPopup->m_data : nullptr, lpszNewItem);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
  const int index = FindItem(nPosition, nFlags);
  if (index < 0) return FALSE;
  m_data->items.erase(m_data->items.begin() + index);
  ++m_data->changes;
  return TRUE;
}

// Changes only the bits in the mask and returns their former state, or -1 when there is no such
// item. A caller can pass the result back to restore the item.
UINT CMenu::SetItemFlag(UINT nID, UINT nFlags, UINT mask) {
  const int index = FindItem(nID, nFlags & MF_BYPOSITION);
  if (index < 0) return static_cast<UINT>(-1);
  UINT& flags = m_data->items[static_cast<size_t>(index)].flags;
  const UINT before = flags & mask;
  flags = (flags & ~mask) | (nFlags & mask);
  ++m_data->changes;
  return before;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return SetItemFlag(nIDCheckItem, nCheck, MF_CHECKED); }

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return SetItemFlag(nIDEnableItem, nEnable, MF_GRAYED); }

int CMenu::GetMenuItemCount() const { return m_data ? static_cast<int>(m_data->items.size()) : -1; }

UINT CMenu::GetMenuItemID(int nPos) const {
  if (!m_data || nPos < 0 || nPos >= static_cast<int>(m_data->items.size())) return static_cast<UINT>(-1);
  const Item& item = m_data->items[static_cast<size_t>(nPos)];
  return item.popup ? static_cast<UINT>(-1) : item.id;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  rString.Empty();
  const int index = FindItem(nIDItem, nFlags);
  if (index < 0) return 0;
  rString = m_data->items[static_cast<size_t>(index)].text;
  return rString.GetLength();
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
  const int index = FindItem(nID, nFlags);
  if (index < 0) return static_cast<UINT>(-1);
  return m_data->items[static_cast<size_t>(index)].flags;
}

// The wrapper is made on first request and belongs to the item, so callers must not delete it. It
// stays at its address when the list grows, and goes when the item is deleted.
CMenu* CMenu::GetSubMenu(int nPos) const {
  if (!m_data || nPos < 0 || nPos >= static_cast<int>(m_data->items.size())) return nullptr;
  const Item& item = m_data->items[static_cast<size_t>(nPos)];
  if (!item.popup) return nullptr;
  if (!item.wrapper) {
    item.wrapper = std::make_unique<CMenu>();
    item.wrapper->m_data = item.popup;
  }
  return item.wrapper.get();
}

// A bar with 2 changes holding a popup with 3 answers 5.
unsigned CMenu::GetChangeCount() const {
  if (!m_data) return 0;
  std::function<unsigned(const Data&)> sum = [&](const Data& d) {
    unsigned n = d.changes;
    for (const Item& item : d.items)
      if (item.popup) n += sum(*item.popup);
    return n;
  };
  return sum(*m_data);
}

void CMenu::FillQtMenu(QMenu& menu) const {
  menu.clear();
  if (!m_data) return;
  for (size_t i = 0; i < m_data->items.size(); ++i) {
    const Item& item = m_data->items[i];
    const QString text = QString::fromUtf8(item.text.GetString());
    if (item.flags & MF_SEPARATOR) {
      menu.addSeparator();
    } else if (item.popup) {
      QMenu* sub = menu.addMenu(text);
      // Nested popups are filled by the same method through their wrapper, so any depth works.
      GetSubMenu(static_cast<int>(i))->FillQtMenu(*sub);
    } else {
      QAction* action = menu.addAction(text);
      SetActionCommandId(action, item.id);
      action->setEnabled(!(item.flags & MF_GRAYED));
      if (item.flags & MF_CHECKED) {
        action->setCheckable(true);
        action->setChecked(true);
      }
    }
  }
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, const RECT* /*lpRect*/) {
  // A bar cannot be tracked, only a menu made as a popup.
  if (!m_data || m_data->bar || !pWnd || !pWnd->IsWindow()) return FALSE;
  const PopupMenuTracker& tracker = Tracker();
  const UINT chosen = tracker ? tracker(*this, POINT{x, y}) : TrackWithQt(*this, POINT{x, y});
  // With TPM_RETURNCMD the caller gets the id and no message is sent. Otherwise the window has
  // handled WM_COMMAND before this returns, and TRUE also covers a menu closed without a choice.
  if (nFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen != 0) pWnd->SendMessage(WM_COMMAND, chosen, 0);
  return TRUE;
}

void RegisterMenuResource(UINT nIDResource, MenuBuilder builder) { MenuResources()[nIDResource] = std::move(builder); }

// Hands back the former tracker so that the caller can restore it; an empty one brings back the Qt
// menu.
PopupMenuTracker SetPopupMenuTracker(PopupMenuTracker tracker) {
  PopupMenuTracker previous = std::move(Tracker());
  Tracker() = std::move(tracker);
  return previous;
}

void RegisterAcceleratorTable(UINT nIDResource, std::vector<ACCEL> table) {
  AcceleratorTables()[nIDResource] = std::move(table);
}

// Gives a copy, empty for an unknown id, so changing it does not touch the registered table.
std::vector<ACCEL> FindAcceleratorTable(UINT nIDResource) {
  auto it = AcceleratorTables().find(nIDResource);
  return it == AcceleratorTables().end() ? std::vector<ACCEL>() : it->second;
}
