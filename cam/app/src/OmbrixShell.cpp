/*
 * Gives the program one access point to its surroundings: frame, status line, dialogs and system
 * colours. GetOmbrixShell returns the installed shell, or a built-in headless one if none is set.
 * The headless shell shows nothing: it writes each call to m_calls as text and answers from preset
 * members, so code can run without a window and its calls can be checked afterwards.
 */
#include "camapp/OmbrixShell.h"

#include "core/MessageService.h"
#include "core/Process.h"

namespace {

CHeadlessOmbrixShell& HeadlessShell() {
  static CHeadlessOmbrixShell shell;
  return shell;
}

COmbrixShell* g_shell = nullptr;

}  // namespace

// Returns the old shell so a caller can put it back later. Null brings back the headless one. The
// pointer is not owned, so the shell must outlive its use here.
COmbrixShell* SetOmbrixShell(COmbrixShell* shell) {
  COmbrixShell* previous = g_shell;
  g_shell = shell;
  return previous;
}

COmbrixShell& GetOmbrixShell() { return g_shell ? *g_shell : HeadlessShell(); }

void COmbrixShell::OpenWithDesktop(const char* path) {
  const process::LaunchResult result = process::OpenWithDesktop(path ? path : "");
  // Only a failed start is reported; what the opened program does later is not followed.
  if (!result.started) AfxMessageBox(process::ErrorText(result.error).GetString(), MB_OK | MB_ICONEXCLAMATION);
}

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
    // An unknown index is still recorded, but gets 0, which is black.
    default:
      return 0;
  }
}

void CHeadlessOmbrixShell::BeginWaitCursor() { m_calls.emplace_back("BeginWaitCursor"); }
void CHeadlessOmbrixShell::EndWaitCursor() { m_calls.emplace_back("EndWaitCursor"); }

void CHeadlessOmbrixShell::SetFrameMachineType(int type) {
  m_calls.push_back(CString::Formatted("SetFrameMachineType %d", type));
}
void CHeadlessOmbrixShell::SetFrameInsertMode(int atSelection) {
  m_calls.push_back(CString::Formatted("SetFrameInsertMode %d", atSelection));
}
void CHeadlessOmbrixShell::SendToDescendants(UINT message, WPARAM wParam, LPARAM) {
  // Message 0x111 with wParam 5 is recorded as "SendToDescendants 0x111 5"; lParam is left out.
  m_calls.push_back(CString::Formatted("SendToDescendants 0x%X %d", message, static_cast<int>(wParam)));
}
void CHeadlessOmbrixShell::SendToViewFrame(CView*, UINT message, WPARAM, LPARAM) {
  m_calls.push_back(CString::Formatted("SendToViewFrame 0x%X", message));
}
void CHeadlessOmbrixShell::SendMainCommand(UINT id) { m_calls.push_back(CString::Formatted("SendMainCommand %u", id)); }
void CHeadlessOmbrixShell::SetStatusText(const char* text) {
  m_statusText = text ? text : "";
  m_calls.push_back("SetStatusText " + m_statusText);
}
void CHeadlessOmbrixShell::ClearAttributePanel() { m_calls.emplace_back("ClearAttributePanel"); }
void CHeadlessOmbrixShell::RefillAttributePanel(CDocument&) { m_calls.emplace_back("RefillAttributePanel"); }
int CHeadlessOmbrixShell::ShowZvalueDialog(const char* caption, double& value) {
  m_calls.push_back(CString("ShowZvalueDialog ") + caption);
  // As with a real dialog, the caller's value changes only on OK.
  if (m_dialogAnswer == IDOK) value = m_zValue;
  return m_dialogAnswer;
}
int CHeadlessOmbrixShell::ShowDirectionDialog(const char* name, const char* text, int& choice) {
  // Recorded before the answer is applied, so the text shows the choice the caller offered.
  m_calls.push_back(CString::Formatted("ShowDirectionDialog %s: %s [%d]", name, text, choice));
  if (m_dialogAnswer == IDOK) choice = m_directionChoice;
  return m_dialogAnswer;
}
int CHeadlessOmbrixShell::ShowExportBitmapDialog(const char* fileName) {
  m_calls.push_back(CString("ShowExportBitmapDialog ") + fileName);
  return m_dialogAnswer;
}
