// The dialogs of CGlypheryApp: the engraving text and the notice.
#include "core/Types.h"
#include "glyphery/EngraveDlg.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/GlypheryDlg.h"
#include "glyphery/Resources.h"
#include "gui/Wnd.h"
#include "norvat/Charset.h"

namespace glyphery {

int CGlypheryApp::RunEngraveText() {
  if (!m_pEngrave) return IDCANCEL;
  ENGRAVETEXTDATA& record = *m_pEngrave;
  CCharset table;
  table.Load(IDS_CHARSET_FIRST);
  if (!table.IsKnown(record.nCharset)) record.nCharset = 0;
  int result = IDCANCEL;
  {
    CEngraveDlg dlg(this);
    dlg.Load(record);
    result = dlg.DoModal();
    // A dialog that could not be made counts as cancelled.
    if (result != IDOK && result != kEngravePick) result = IDCANCEL;
    if (result != IDCANCEL) dlg.Store(record);
    record.nPickRequest = result == kEngravePick ? dlg.m_nPick : 0;
  }
  record.nStatus = result;
  return result;
}

void CGlypheryApp::ShowNotice() {
  CGlypheryDlg dlg;
  AfxSetMainWnd(&dlg);
  dlg.DoModal();
  AfxSetMainWnd(nullptr);
}

}  // namespace glyphery
