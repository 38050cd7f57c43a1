/*
 * Runs the tool dialogs in a window, with a painted picture of the tool and a shaded colour
 * button. The form holds the fields; the window lends it redrawing, the colour chooser and the
 * fractions setting. CDefineToolDlg gives itself to the form when built and withdraws when
 * destroyed, and CToolPicture reads the tool from the form at each paint, so invalidating it is
 * enough to show a change.
 */
#include "dialogs/ToolDialogs.h"

#include <algorithm>

#include "camapp/OmbrixApp.h"
#include "dialogs/DialogHost.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "gui/ColorDialog.h"
#include "gui/ScreenDC.h"
#include "pelmis/PelmisButton.h"

namespace {

// Null when the running application is of another class, so each use below checks it or has a
// fallback.
COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

}  // namespace

// ---------------------------------------------------------------------------
// The picture

void CToolPicture::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  dc.FillSolidRect(client, m_background);
  if (!m_form) return;
  const CTool& tool = m_form->ToolFields().tool;
  // An extent built from the tool's diameter and length, the tool standing
  // on the origin.
  const double width = std::max({tool.m_dDiameter, tool.IsTurning() ? 10.0 : 1.0, 1.0});
  // The floor of 1 keeps the extent from collapsing for a tool without sizes. A mill of diameter
  // 10 and length 60 gives half = max(10, 30) = 30, so x and y run from -30 to 30 and z from -6 to
  // 66.
  const double length = std::max(tool.IsTurning() ? 30.0 : tool.m_dLength, 1.0);
  const double half = std::max(width, length / 2.0);
  C3dView view;
  view.SetDC(&dc);
  view.SetViewport(client.left + 4, client.top + 4, client.right - 4, client.bottom - 4);
  // Views 1 and 4 pass through; any other shows plane 2.
  const int plane = m_form->GetView() == 1 ? 1 : (m_form->GetView() == 4 ? 4 : 2);
  if (tool.IsTurning())
    view.SetWorldExtents(-half, -half, -half, half, half, half);
  else
    view.SetWorldExtents(-half, -half, -length * 0.1, half, half, length * 1.1);
  view.SetViewPlane(plane);
  view.SetClipRect(client.left, client.top, client.right, client.bottom);
  // The centre lines, dash-dot-dot.
  CLineType centre;
  centre.SetName("DASHDOTDOT");
  centre.SetPatternName("Dash-Dot-Dot Line");
  // Pixels turned into world units, so the dashes look alike for small and large tools. This needs
  // the viewport, extents and plane already set. Negative lengths in the pattern are gaps.
  const double dot = view.PixelsToWorld(1), gap = view.PixelsToWorld(2), dash = view.PixelsToWorld(5);
  const double pattern[6] = {dash, -gap, dot, -gap, dot, -gap};
  centre.SetPattern(6, pattern);
  CPen* oldPen = view.SetLinePen(&centre, 0.0, RGB(128, 128, 128));
  const double reach = half * 1.2;
  view.DrawLine(C3dPoint(-reach, 0, 0), C3dPoint(reach, 0, 0));
  view.DrawLine(C3dPoint(0, -reach, 0), C3dPoint(0, reach, 0));
  view.DrawLine(C3dPoint(0, 0, -reach), C3dPoint(0, 0, reach));
  // The old pen goes back before the next one is chosen, so oldPen again holds the context's own
  // pen.
  view.SelectPen(oldPen);
  oldPen = view.SetPen(PS_SOLID, 0, tool.m_crColour);
  tool.Draw(view, C3dPoint(0, 0, 0), 0);
  view.SelectPen(oldPen);
  view.SetDC(nullptr);
}

// ---------------------------------------------------------------------------
// The dialog

CDefineToolDlg::CDefineToolDlg(CDefineToolFields& fields, CNcDocument* pDoc, CWnd* pParent)
    : CFormDialog(fields, pDoc, pParent) {
  m_pToolForm = dynamic_cast<CDefineToolFormBase*>(GetForm());
  if (m_pToolForm) m_pToolForm->SetWindow(this);
  const COLORREF background = App() ? App()->GetScreenColor(RGB(255, 255, 255), 0) : RGB(255, 255, 255);
  m_pPicture = std::make_unique<CToolPicture>(m_pToolForm, background);
}

CDefineToolDlg::~CDefineToolDlg() {
  // The picture, the button and then the window are about to go, while the base still holds the
  // form, so the form must let go of the window now.
  if (m_pToolForm) m_pToolForm->SetWindow(nullptr);
}

// Both controls are attached before the base set-up, so a colour or redraw asked for by the form
// during it finds them.
BOOL CDefineToolDlg::OnInitDialog() {
  m_pPicture->SubclassDlgItem(IDC_TOOL_PICTURE, this);
  m_pColour = std::make_unique<CPelmisButton>();
  if (m_pColour->SubclassDlgItem(IDC_TOOL_COLOUR, this)) {
    m_pColour->SetTextColor(RGB(0, 0, 0));
    m_pColour->SetFont("Arial", 0, 12, 400, 0, 0);
    m_pColour->SetToolTipText("Select tool path color for this tool");
  } else {
    // A null pointer is how ShowColour knows there is no button to shade.
    m_pColour.reset();
  }
  return CFormDialog::OnInitDialog();
}

bool CDefineToolDlg::UseFractions() const { return App() && App()->GetUseFractions() != 0; }

void CDefineToolDlg::RedrawPicture() {
  if (m_pPicture && m_pPicture->IsWindow()) m_pPicture->Invalidate(TRUE);
}

bool CDefineToolDlg::ChooseColour(COLORREF& colour) {
  // The dialog edits this local copy, and the application gets it back on OK alone, so cancelling
  // drops changed custom colours as well.
  COLORREF custom[CColorDialog::kCustomColorCount] = {};
  if (App()) App()->GetCustomColors(custom);
  CColorDialog dialog(colour, CC_RGBINIT | CC_FULLOPEN, this);
  dialog.m_cc.lpCustColors = custom;
  if (dialog.DoModal() != IDOK) return false;
  colour = dialog.GetColor();
  if (App()) App()->SetCustomColors(custom);
  return true;
}

void CDefineToolDlg::ShowColour(COLORREF colour) {
  if (!m_pColour) return;
  m_pColour->SetShade(7, 5, 33, 100, colour);
  m_pColour->Invalidate();
}

// ---------------------------------------------------------------------------

void RegisterToolDialogs() {
  static const bool done = [] {
    RegisterToolForms();
    RegisterNcDialogFields<CDefineToolFields>(CDefineToolFields::kDialogId, [](CNcDocument* pDoc, CDefineToolFields& f) {
      // Two window classes share one dialog id and one fields type, so the flag must be set before
      // the dialog is run.
      if (f.bTurning) {
        CDefineTurnToolDlg dlg(f, pDoc);
        return dlg.DoModal();
      }
      CDefineMillingToolDlg dlg(f, pDoc);
      return dlg.DoModal();
    });
    return true;
  }();
  (void)done;
}
