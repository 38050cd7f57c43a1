/*
 * Ties Qt actions to numeric command ids, kept as a dynamic property of the action. A triggered
 * action sends its id along a command route, and a menu about to open asks its route for each
 * action's enabled state, check mark and text. The route is a function called at each event, so
 * the targets are looked up at that moment. Id 0 means no command and is passed over.
 */
#include "gui/CmdRouting.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {
const char kCommandIdProperty[] = "tessaly.commandId";
}

void SetActionCommandId(QAction* action, UINT nID) {
  if (action) action->setProperty(kCommandIdProperty, QVariant::fromValue(nID));
}

UINT GetActionCommandId(const QAction* action) {
  return action ? action->property(kCommandIdProperty).toUInt() : 0;
}

void UpdateActionCmdUI(QAction* action, const std::vector<CCmdTarget*>& route) {
  const UINT nID = GetActionCommandId(action);
  if (nID == 0) return;
  CCmdUI state(nID);
  state.m_nCheck = action->isChecked() ? 1 : 0;
  // When no target answers the update, the action is enabled only if a probe of the same route
  // succeeds.
  if (!RouteCmdMsg(route, nID, CN_UPDATE_COMMAND_UI, &state)) {
    state.m_bEnabled = RouteCmdMsg(route, nID, CN_PROBE_COMMAND, nullptr) != FALSE;
  }
  action->setEnabled(state.m_bEnabled);
  // Once checkable, an action stays so, and a later state of 0 clears its mark.
  if (state.m_nCheck != 0 || action->isCheckable()) {
    action->setCheckable(true);
    action->setChecked(state.m_nCheck != 0);
  }
  if (state.m_bTextSet) action->setText(QString::fromUtf8(state.m_strText.GetString()));
}

void ConnectActionCommand(QAction* action, CommandRoute route) {
  if (!action || !route) return;
  QObject::connect(action, &QAction::triggered, action, [action, route] {
    const UINT nID = GetActionCommandId(action);
    if (nID != 0) RouteCmdMsg(route(), nID, CN_COMMAND, nullptr);
  });
}

void ConnectMenuCmdUI(QMenu* menu, CommandRoute route) {
  if (!menu || !route) return;
  QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, route] {
    const std::vector<CCmdTarget*> targets = route();
    for (QAction* action : menu->actions()) UpdateActionCmdUI(action, targets);
  });
  for (QAction* action : menu->actions()) {
    if (action->menu()) ConnectMenuCmdUI(action->menu(), route);
  }
}
