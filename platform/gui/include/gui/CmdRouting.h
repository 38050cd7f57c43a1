// Command ids and their routing. A menu item, tool-bar button or dialog
// button sends its numeric command id; the id travels along a route of
// command targets (view, document, frame, application) until one of them
// has a handler. Before a menu opens or a tool bar is refreshed, the same
// route answers the update-UI question for each id: enabled, checked and
// the item's text.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"

class QAction;
class QMenu;

// The kinds of command messages.
enum : int {
  CN_COMMAND = 0,             // run the handler
  CN_UPDATE_COMMAND_UI = -1,  // ask for enable, check and text
  CN_PROBE_COMMAND = -2,      // only say whether a handler exists
};

// The state of one user-interface item as the handlers set it.
class CCmdUI {
 public:
  explicit CCmdUI(UINT nID = 0) : m_nID(nID) {}
  virtual ~CCmdUI() = default;

  virtual void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn != FALSE; }
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
  virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
  virtual void SetText(LPCSTR lpszText) { m_strText = lpszText; m_bTextSet = true; }

  UINT m_nID;
  bool m_bEnabled = true;
  int m_nCheck = 0;
  CString m_strText;
  bool m_bTextSet = false;
};

class CCmdTarget {
 public:
  CCmdTarget() = default;
  virtual ~CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Looks the id up in this target's command table. CN_COMMAND runs the
  // command handler, CN_UPDATE_COMMAND_UI the update handler with pCmdUI,
  // CN_PROBE_COMMAND only checks for a command handler; a control's
  // notification code (EN_KILLFOCUS …) runs the handler mapped for that
  // code. TRUE when handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);

 protected:
  // The command table, filled by the constructor of each class.
  void MapCommand(UINT nID, std::function<void()> handler);
  void MapCommandRange(UINT nFirst, UINT nLast, std::function<void(UINT)> handler);
  void MapUpdateCommandUI(UINT nID, std::function<void(CCmdUI*)> handler);
  // A control's notification (code above 0) by control id.
  void MapNotify(UINT nID, int nCode, std::function<void()> handler);

 private:
  struct Entry {
    UINT first;
    UINT last;
    int code;  // CN_COMMAND, CN_UPDATE_COMMAND_UI or a notification
    std::function<void(UINT)> command;
    std::function<void(CCmdUI*)> update;
  };
  std::vector<Entry> m_commandMap;
};

// Offers the id to each target of the route in turn; TRUE as soon as one
// handles it. Null targets are skipped.
BOOL RouteCmdMsg(std::initializer_list<CCmdTarget*> route, UINT nID, int nCode, CCmdUI* pCmdUI);
BOOL RouteCmdMsg(const std::vector<CCmdTarget*>& route, UINT nID, int nCode, CCmdUI* pCmdUI);

// The command id a menu or tool-bar action carries (0 when none).
void SetActionCommandId(QAction* action, UINT nID);
UINT GetActionCommandId(const QAction* action);

// Runs the update-UI question of an action's id along a route and applies
// the answer to the action. An id that nothing handles, neither its update
// nor its command, is disabled.
void UpdateActionCmdUI(QAction* action, const std::vector<CCmdTarget*>& route);

// The route of the moment (the active view, its document, the frame, the
// application), asked afresh for each command.
using CommandRoute = std::function<std::vector<CCmdTarget*>()>;

// Triggering the action sends its id along the route.
void ConnectActionCommand(QAction* action, CommandRoute route);
// Before the menu opens, each of its actions (and those of its submenus)
// is updated along the route.
void ConnectMenuCmdUI(QMenu* menu, CommandRoute route);
