/*
 * Routes a command to the first target on a list whose command map accepts it, and counts
 * references for targets handed out as IDispatch. The Map functions append entries to
 * m_commandMap, OnCmdMsg searches them in that order, and RouteCmdMsg asks one target after
 * another until one returns TRUE.
 */
#include "core/CmdTarget.h"

CCmdUI::~CCmdUI() = default;

// ---- Lifetime and the dispatch interface -------------------------------------------

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;

CCmdTarget::~CCmdTarget() = default;

ULONG CCmdTarget::AddRef() { return ++m_refs; }

ULONG CCmdTarget::Release() {
  // OnFinalRelease may delete the object, so the count is returned from a local copy.
  const ULONG left = --m_refs;
  if (left == 0) OnFinalRelease();
  return left;
}

void CCmdTarget::OnFinalRelease() { delete this; }

IDispatch* CCmdTarget::GetIDispatch(bool addRef) {
  if (addRef) AddRef();
  return this;
}

CCmdTarget* CCmdTarget::FromIDispatch(IDispatch* p) { return dynamic_cast<CCmdTarget*>(p); }

// ---- Command routing ------------------------------------------------------------------

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // A probe looks for a CN_COMMAND entry but runs nothing; its TRUE means that a handler exists.
  const int wanted = nCode == CN_PROBE_COMMAND ? CN_COMMAND : nCode;
  // With duplicate ids or overlapping ranges the entry mapped first wins.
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

// Null targets are skipped, so callers need not filter the route.
BOOL RouteCmdMsg(const std::vector<CCmdTarget*>& route, UINT nID, int nCode, CCmdUI* pCmdUI) {
  for (CCmdTarget* target : route) {
    if (target && target->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  }
  return FALSE;
}

BOOL RouteCmdMsg(std::initializer_list<CCmdTarget*> route, UINT nID, int nCode, CCmdUI* pCmdUI) {
  return RouteCmdMsg(std::vector<CCmdTarget*>(route), nID, nCode, pCmdUI);
}
