/*
 * Shows a part surface warning with a box to suppress it later, and registers its template and
 * form class once. The box is the one value exchanged, and it is stored on OK but not on cancel,
 * because CNcForm saves the fields in OnOK alone.
 */
#include "forms/PartSurfaceWarning.h"

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "forms/MillingPages.h"

BOOL CPSPWarningDlg::OnInitDialog() {
  // One id serves as both the button and its picture. A click on it does nothing, since the base
  // form acts on OK and cancel alone.
  Items().SetItemImage(IDI_PSP_WARNING, IDI_PSP_WARNING);
  return CNcForm::OnInitDialog();
}

void CPSPWarningDlg::DoDataExchange(CDataExchange* pDX) { DDX_Check(pDX, 1024, m_f.dontShowAgain); }

void RegisterPartSurfaceWarningForm() {
  static const bool done = [] {
    using namespace millforms;
    constexpr int kCx = 560;
    constexpr int kCy = 330;
    // Built with PageTemplate because DialogTemplate would add an Anuluj button; OK is therefore
    // placed here by hand, at x 460, y 290.
    DlgTemplate t = PageTemplate(
        CPSPWarningFields::kDialogId, "Programowanie powierzchni części",
        {Frame("Ostrzeżenie", 12, 8, kCx - 24, 234),
         Control(DlgItemKind::Button, IDI_PSP_WARNING, "!", 28, 34, 44, 44, BS_BITMAP),
         Text("Ombrix has determined that the current tool cannot access all points on the part geometry because the "
              "tool's geometry prevents it.",
              86, 30, kCx - 114, 44),
         Text("The Part geometry output to the post processor will be modified from the original so that the "
              "Controller's Part Surface routine can safely determine a toolpath that will not over cut the component.",
              86, 82, kCx - 114, 64),
         Text("Należy zauważyć, że mogą istnieć dodatkowe powody, dla których ścieżka narzędzia generowana przez "
              "kontroler różni się od tego, co tutaj widzisz.",
              86, 154, kCx - 114, 64),
         Box(1024, "Nie pokazuj tego ostrzeżenia w przyszłości", 24, kCy - 76, kCx - 48),
         Control(DlgItemKind::DefButton, IDOK, "OK", kCx - 100, kCy - 40, 88, 28, WS_GROUP)});
    // PageTemplate sets 470 by 340, which is too small for controls laid out over 560 by 330.
    t.cx = kCx;
    t.cy = kCy;
    RegisterDialogTemplate(t);
    RegisterNcFormClass<CPSPWarningDlg, CPSPWarningFields>(CPSPWarningFields::kDialogId);
    return true;
  }();
  (void)done;
}
