#include "gui/CmdRouting.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace {
const char kCommandIdProperty[] = "tessaly.commandId";
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  const int wanted = nCode == CN_PROBE_COMMAND ? CN_COMMAND : nCode;
  for (const Entry& e : m_commandMap) {
    if (nID < e.first || nID > e.last || e.code != wanted) continue;
    if (nCode == CN_UPDATE_COMMAND_UI) {
      if (!pCmdUI) continue;
      e.update(pCmdUI);
    } else if (nCode != CN_PROBE_COMMAND) {
      e.command(nID);
    }
    return TRUE;
  }
  return FALSE;
}

void CCmdTarget::MapCommand(UINT nID, std::function<void()> handler) {
  m_commandMap.push_back(Entry{nID, nID, CN_COMMAND, [h = std::move(handler)](UINT) { h(); }, {}});
}

void CCmdTarget::MapNotify(UINT nID, int nCode, std::function<void()> handler) {
  m_commandMap.push_back(Entry{nID, nID, nCode, [h = std::move(handler)](UINT) { h(); }, {}});
}

void CCmdTarget::MapCommandRange(UINT nFirst, UINT nLast, std::function<void(UINT)> handler) {
  m_commandMap.push_back(Entry{nFirst, nLast, CN_COMMAND, std::move(handler), {}});
}

void CCmdTarget::MapUpdateCommandUI(UINT nID, std::function<void(CCmdUI*)> handler) {
  m_commandMap.push_back(Entry{nID, nID, CN_UPDATE_COMMAND_UI, {}, std::move(handler)});
}

BOOL RouteCmdMsg(const std::vector<CCmdTarget*>& route, UINT nID, int nCode, CCmdUI* pCmdUI) {
  for (CCmdTarget* target : route) {
    if (target && target->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  }
  return FALSE;
}

BOOL RouteCmdMsg(std::initializer_list<CCmdTarget*> route, UINT nID, int nCode, CCmdUI* pCmdUI) {
  return RouteCmdMsg(std::vector<CCmdTarget*>(route), nID, nCode, pCmdUI);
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
  if (!RouteCmdMsg(route, nID, CN_UPDATE_COMMAND_UI, &state)) {
    state.m_bEnabled = RouteCmdMsg(route, nID, CN_PROBE_COMMAND, nullptr) != FALSE;
  }
  action->setEnabled(state.m_bEnabled);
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
