/*
 * Attaches a window object to a dialog's control, unless it already has a window.
 */
#include "gui/DataExchange.h"

#include "gui/Wnd.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  auto* dialog = dynamic_cast<CWnd*>(pDX->m_pDlgItems);
  if (rControl.IsWindow() || !dialog) return;
  rControl.SubclassDlgItem(static_cast<UINT>(nIDC), dialog);
}
