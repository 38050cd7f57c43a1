#include "camapp/OmbrixShell.h"

namespace {

CHeadlessOmbrixShell& HeadlessShell() {
  static CHeadlessOmbrixShell shell;
  return shell;
}

COmbrixShell* g_shell = nullptr;

}  // namespace

COmbrixShell* SetOmbrixShell(COmbrixShell* shell) {
  COmbrixShell* previous = g_shell;
  g_shell = shell;
  return previous;
}

COmbrixShell& GetOmbrixShell() { return g_shell ? *g_shell : HeadlessShell(); }

int CHeadlessOmbrixShell::GetWorkAreaBottom() {
  m_calls.emplace_back("GetWorkAreaBottom");
  return m_workAreaBottom;
}

COLORREF CHeadlessOmbrixShell::GetSysColor(int index) {
  m_calls.push_back(CString::Formatted("GetSysColor %d", index));
  switch (index) {
    case kButtonFace:
      return m_buttonFace;
    case kButtonText:
      return m_buttonText;
    case kLightEdge:
      return m_lightEdge;
    default:
      return 0;
  }
}

void CHeadlessOmbrixShell::BeginWaitCursor() { m_calls.emplace_back("BeginWaitCursor"); }
void CHeadlessOmbrixShell::EndWaitCursor() { m_calls.emplace_back("EndWaitCursor"); }
