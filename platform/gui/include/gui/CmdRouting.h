// Command ids on Qt's menus and tool bars. A menu or tool-bar action
// carries its command id; triggering it sends the id along the route of
// command targets (core/CmdTarget.h), and before a menu opens the same
// route answers the update-UI question for each of its actions: enabled,
// checked and the item's text.
#pragma once

#include <functional>
#include <vector>

#include "core/CmdTarget.h"
#include "core/Types.h"

class QAction;
class QMenu;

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
