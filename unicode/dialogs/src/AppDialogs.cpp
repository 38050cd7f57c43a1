// The dialogs of CGlypheryApp: the welcome dialogs, the precision text, the
// NC engraving sheet, the engraving text and the notice.
#include <memory>

#include "core/Types.h"
#include "glyphery/EngraveDlg.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/GlypheryDlg.h"
#include "glyphery/NcEngraveSheet.h"
#include "glyphery/PrecisionTextDlg.h"
#include "glyphery/WelcomeDlg.h"
#include "glyphery/Resources.h"
#include "gui/Wnd.h"
#include "norvat/Charset.h"

namespace glyphery {

int CGlypheryApp::RunWelcomeDialog(int kind) {
  if ((kind != 1 && kind != 2) || !m_pWelcome) return 0;
  WELCOMEDATA& record = *m_pWelcome;
  std::unique_ptr<CWelcomeDlg> dlg;
  if (kind == 1) dlg = std::make_unique<CWelcomeDlgCAD>();
  else dlg = std::make_unique<CWelcomeDlgCAM>();
  dlg->m_strHeading = RecordText(record.szHeading);
  dlg->m_strFallbackHeading = RecordText(record.szHeading2);
  dlg->m_strFootnote = RecordText(record.szFootnote);
  dlg->m_bHide = record.bShowAtStart == 0 ? 1 : 0;
  const int result = dlg->DoModal();
  // Only a button ends the dialog as OK; closing it another way chooses
  // nothing and leaves the show flag alone.
  record.nAction = result == IDOK ? dlg->m_nAction : 0;
  if (result == IDOK) record.bShowAtStart = dlg->m_bHide ? 0 : 1;
  return result == -1 ? 0 : 1;
}

int CGlypheryApp::RunPrecisionText() {
  if (!m_pText) return IDCANCEL;
  PRECISIONTEXTDATA& record = *m_pText;
  CPrecisionTextDlg dlg;
  dlg.Load(record);
  const int result = dlg.DoModal();
  if (result == IDOK) dlg.Store(record);
  else record.nResult = 0;
  return result == IDOK ? IDOK : IDCANCEL;
}

int CGlypheryApp::RunNcEngraveSheet() {
  if (!m_pText || !m_pNcEngrave) return IDCANCEL;
  CNCengraveSheet sheet(this);
  sheet.Load(*m_pText, *m_pNcEngrave);
  const int result = sheet.DoModal();
  if (result == IDOK) sheet.Store(*m_pText, *m_pNcEngrave);
  else m_pText->nResult = 0;
  return result == IDOK ? IDOK : IDCANCEL;
}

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
