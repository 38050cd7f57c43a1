#include "views/OmbrixView.h"

#include <algorithm>
#include <cmath>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "forms/JobForms.h"
#include "gui/ScreenDC.h"
#include "model/NcEditor.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"

namespace {

// Screen colours of the view by index, with the defaults of a fresh setup.
COLORREF ScreenColor(int index, COLORREF fallback) {
  if (auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp())) return app->GetScreenColor(fallback, index);
  return fallback;
}

constexpr COLORREF kDefaultBackground = 0xFFFFFF;
constexpr COLORREF kDefaultAxes = 0xC0C000;

bool RulersWanted() {
  if (auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp())) return app->GetRulerVisible() != 0;
  return true;
}

// The default box of an empty document.
constexpr double kEmptyBox = 50.0;

}  // namespace

// Gives the drawing layer a context on the client area for one operation
// when it has none; the layer gets its context back at the end.
class COmbrixView::CLayerContext {
 public:
  explicit CLayerContext(COmbrixView& view) : m_view(view) {
    if (view.m_pView->m_pDC || !view.IsWindow()) return;
    m_dc = std::make_unique<CClientDC>(&view);
    m_dc->SetMapMode(view.m_nMapMode);
    m_old = view.m_pView->SetDC(m_dc.get());
    m_bSet = true;
  }
  ~CLayerContext() {
    if (m_bSet) m_view.m_pView->SetDC(m_old);
  }
  CLayerContext(const CLayerContext&) = delete;
  CLayerContext& operator=(const CLayerContext&) = delete;

 private:
  COmbrixView& m_view;
  std::unique_ptr<CClientDC> m_dc;
  CDC* m_old = nullptr;
  bool m_bSet = false;
};

COmbrixView::COmbrixView() : m_pView(std::make_unique<C3dView>(this)) {
  SetOwnPainting(true);
  m_pView->SetViewPlane(1);
  static constexpr UINT kCommands[] = {
      ID_ZOOM_OUT,     ID_ZOOM_IN,        ID_ZOOM_WINDOW,   ID_ZOOM_TOOL,        ID_ZOOM_TOOLPATH,
      ID_ZOOM_DYNAMIC, ID_ZOOM_DRAWING,   ID_PAN,           ID_ZOOM_PREVIOUS,    ID_ZOOM_SELECTION,
      ID_VIEW_PLAN,    ID_VIEW_FRONT,     ID_VIEW_END,      ID_VIEW_ISO,         ID_TOOL_ANIMATION,
      ID_TOOL_CENTRE_LINE, ID_TOOL_ENVELOPE, ID_EDIT_CUT,   ID_EDIT_PASTE,       ID_DISPLAY_OPTIONS};
  for (UINT id : kCommands) MapCommand(id, [this, id] { RunCommand(id); });
  static constexpr UINT kStates[] = {
      ID_ZOOM_OUT,      ID_ZOOM_IN,          ID_ZOOM_WINDOW,   ID_ZOOM_TOOL,   ID_ZOOM_TOOLPATH, ID_ZOOM_DYNAMIC,
      ID_ZOOM_DRAWING,  ID_PAN,              ID_ZOOM_PREVIOUS, ID_ZOOM_SELECTION, ID_VIEW_PLAN, ID_VIEW_FRONT,
      ID_VIEW_END,      ID_VIEW_ISO,         ID_VIEW_FOUR,     ID_TOOL_ANIMATION, ID_TOOL_CENTRE_LINE,
      ID_TOOL_ENVELOPE, ID_CYCLE_TIMES,      ID_EDIT_COPY,     ID_EDIT_CUT,    ID_EDIT_PASTE,    ID_FILE_PRINT,
      ID_FILE_PRINT_DIRECT};
  for (UINT id : kStates)
    MapUpdateCommandUI(id, [this, id](CCmdUI* pCmdUI) {
      BOOL enabled = FALSE, checked = FALSE;
      GetCommandState(id, enabled, checked);
      pCmdUI->Enable(enabled);
      pCmdUI->SetCheck(checked ? 1 : 0);
    });
  MapMessage(WM_ZOOM_TO_GEOMETRY, [this](WPARAM wParam, LPARAM) {
    return ZoomToGeometry(reinterpret_cast<const char*>(wParam));
  });
}

COmbrixView::~COmbrixView() { SetDocument(nullptr); }

void COmbrixView::SetDocument(COmbrixDoc* pDoc) {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  if (m_pDoc) m_pDoc->AddView(&m_observer);
}

// ---------------------------------------------------------------------------
// Framework

void COmbrixView::OnInitialUpdate() {
  m_pView->SetViewPlane(m_nViewPlane);
  m_bToolArmed = false;
  m_bZoomBusy = false;
  m_bPreviousValid = false;
  m_bPrintToolpaths = false;
  m_bReady = true;
  if (m_pFrame) m_pFrame->ShowRulers(RulersWanted());
}

void COmbrixView::OnActivateView(BOOL bActivate) {
  if (!bActivate || !m_pDoc) return;
  if (GetExpressionDocument() != m_pDoc) {
    SetExpressionDocument(m_pDoc);
    GetOmbrixShell().RefillAttributePanel(*m_pDoc);
  }
  m_pDoc->SetMachineType(m_pDoc->m_nMachineType);
}

void COmbrixView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint) {
  if (lHint == kHintForgetWindow) {
    m_pView->ResetMapping();
    return;
  }
  if ((lHint >= 11 && lHint <= 20) || (lHint >= 23 && lHint <= 26) || lHint == 29) return;
  if (lHint == kHintRunRange) {
    if (!m_pDoc) return;
    CLayerContext context(*this);
    auto* hint = dynamic_cast<CHint*>(pHint);
    if (hint)
      m_pDoc->ExecuteRange(m_pView.get(), hint->First<CNC_Data>(), hint->Second<CNC_Data>());
    else
      m_pDoc->ExecuteProgram(m_pView.get(), TRUE);
    return;
  }
  if (lHint == kHintDrawObject) {
    auto* hint = dynamic_cast<CHint*>(pHint);
    if (!m_pDoc || !hint) return;
    CLayerContext context(*this);
    m_pDoc->DrawObject(*m_pView, hint->Extra<CObject>(), 0);
    return;
  }
  if (IsWindow()) Invalidate(TRUE);
}

void COmbrixView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Invalidate(TRUE);
  m_bPreviousValid = false;
  m_pView->ResetMapping();
  if (m_pFrame) m_pFrame->UpdateRulers(4);
  ShowViewTip();
}

BOOL COmbrixView::OnEraseBkgnd(CDC* pDC) {
  // The paint fills the background itself.
  return m_bReady ? TRUE : CWnd::OnEraseBkgnd(pDC);
}

void COmbrixView::OnPaint() {
  CPaintDC dc(this);
  if (!m_bReady) return;
  dc.SetBkMode(OPAQUE);
  dc.SetMapMode(m_nMapMode);
  OnDraw(&dc);
}

void COmbrixView::OnDraw(CDC* pDC) {
  if (!m_bReady || !pDC) return;
  CDC* const before = m_pView->SetDC(pDC);
  if (!m_pView->IsMapped()) FitView(false);

  double box[6];
  if (HasGeometry()) {
    const C3dRect r = m_pDoc->GetViewExtents(m_bFitAll);
    box[0] = r.low.x, box[1] = r.low.y, box[2] = r.low.z, box[3] = r.high.x, box[4] = r.high.y, box[5] = r.high.z;
  } else {
    m_pView->GetWorldExtents(box[0], box[1], box[2], box[3], box[4], box[5]);
  }

  RECT clip{0, 0, 0, 0};
  pDC->GetClipBox(&clip);
  const bool clipEmpty = clip.left == clip.right || clip.top == clip.bottom;
  if (!clipEmpty) m_pView->SetClipRect(clip.left, clip.top, clip.right, clip.bottom);

  const bool printing = pDC->IsPrinting();
  if (!printing) {
    const COLORREF back = ScreenColor(0, kDefaultBackground);
    CPen* oldPen = m_pView->SetPen(PS_SOLID, 0, back);
    CBrush* oldBrush = m_pView->SetBrush(back);
    const int oldRop = m_pView->SetROP2(R2_COPYPEN);
    pDC->Rectangle(clip);
    m_pView->SetROP2(oldRop);
    m_pView->SelectBrush(oldBrush);
    m_pView->SelectPen(oldPen);
  }

  // The axes through the origin, dashed.
  CLineType dash;
  dash.SetName("Dash");
  dash.SetPatternName("Dash Line");
  const double s = printing ? 1.0 : m_pView->PixelsToWorld(2);
  const double l = printing ? 5.0 : m_pView->PixelsToWorld(15);
  const double pattern[6] = {s, -s, l, -s, s, -s};
  dash.SetPattern(6, pattern);
  CPen* oldPen = m_pView->SetLinePen(&dash, 0.0, ScreenColor(9, kDefaultAxes));
  const int oldRop = m_pView->SetROP2(R2_COPYPEN);
  m_pView->DrawLine(C3dPoint(box[0], 0, 0), C3dPoint(box[3], 0, 0));
  m_pView->DrawLine(C3dPoint(0, box[1], 0), C3dPoint(0, box[4], 0));
  m_pView->DrawLine(C3dPoint(0, 0, box[2]), C3dPoint(0, 0, box[5]));
  m_pView->SetROP2(oldRop);
  m_pView->SelectPen(oldPen);

  if (m_pFrame) m_pFrame->RemoveTips();
  if (m_pDoc) m_pDoc->DrawDocument(*m_pView);

  if (m_pDoc && m_bPrintToolpaths && (printing || m_pView->m_bMetafile)) {
    // The toolpaths of a printed page come from one run, without animation.
    const UINT options = m_pDoc->m_nDisplayOptions;
    if (options & kToolAnimation) m_pDoc->SetDisplayOptions(options & ~kToolAnimation);
    m_pDoc->ExecuteProgram(m_pView.get(), TRUE);
    m_pDoc->SetDisplayOptions(options);
    m_bPrintToolpaths = false;
    m_pView->ResetMapping();
  }

  const RECT client = ClientLogical();
  m_pView->SetClipRect(client.left, client.top, client.right, client.bottom);
  m_pView->SetDC(before);
  if (m_pDoc) m_pDoc->UpdatePrompt();
  if (m_pFrame) m_pFrame->UpdateRulers(4);
}

// ---------------------------------------------------------------------------
// Viewing

RECT COmbrixView::ClientLogical() const {
  RECT rect{0, 0, 0, 0};
  if (IsWindow()) {
    GetClientRect(&rect);
    m_pView->DeviceToLogical(rect);
  } else if (m_pView->m_pDC) {
    // Without a window (a picture in memory) the context's surface counts.
    m_pView->m_pDC->GetClipBox(&rect);
  }
  return rect;
}

bool COmbrixView::HasGeometry() const { return m_pDoc && m_pDoc->GetGeometryCount() > 0; }

bool COmbrixView::IsRunning() const { return g_Running != 0 || g_UserCancel != 0; }

void COmbrixView::UpdateAnimationScale() {
  CLayerContext context(*this);
  const double scale = m_pView->GetScale();
  if (scale > 0.0) g_AnimationFeedScale = 1.0 / scale;
}

void COmbrixView::FinishWindowChange() {
  if (m_pFrame) m_pFrame->RemoveTips();
  if (IsWindow()) Invalidate(TRUE);
  UpdateAnimationScale();
}

void COmbrixView::RememberWindow() {
  m_bPreviousValid = m_pView->GetWorldWindow(m_previous[0], m_previous[1], m_previous[2], m_previous[3]);
}

void COmbrixView::FitToBox(double x1, double y1, double z1, double x2, double y2, double z2) {
  RememberWindow();
  m_pView->SetWorldExtents(x1, y1, z1, x2, y2, z2);
  FinishWindowChange();
  m_bUserZoomed = false;
  UpdateAnimationScale();
}

void COmbrixView::FitView(bool bRepaint) {
  if (m_bZoomBusy) return;
  m_bZoomBusy = true;
  m_bToolArmed = false;
  CLayerContext context(*this);
  C3dRect ext(C3dPoint(-kEmptyBox, -kEmptyBox, -kEmptyBox), C3dPoint(kEmptyBox, kEmptyBox, kEmptyBox));
  if (m_pDoc) ext = m_pDoc->GetViewExtents(m_bFitAll);
  if (CDC* dc = m_pView->m_pDC) {
    dc->SetViewportOrg(0, 0);
    dc->SetMapMode(m_nMapMode);
  }
  const RECT client = ClientLogical();
  RememberWindow();
  m_pView->SetViewport(client.left, client.bottom, client.right, client.top);
  m_pView->SetWorldExtents(ext.low.x, ext.low.y, ext.low.z, ext.high.x, ext.high.y, ext.high.z);
  m_pView->SetViewPlane(m_nViewPlane);
  if (bRepaint) {
    if (m_pFrame) m_pFrame->RemoveTips();
    if (IsWindow()) Invalidate(TRUE);
  }
  m_bZoomBusy = false;
  m_bUserZoomed = false;
  UpdateAnimationScale();
}

void COmbrixView::ZoomDrawing() {
  CLayerContext context(*this);
  m_bToolArmed = false;
  m_nMouseTool = kToolZoomWindow;
  FitView(false);
  C3dRect ext(C3dPoint(-kEmptyBox, -kEmptyBox, -kEmptyBox), C3dPoint(kEmptyBox, kEmptyBox, kEmptyBox));
  if (m_pDoc) ext = m_pDoc->GetViewExtents(m_bFitAll);
  FitToBox(ext.low.x, ext.low.y, ext.low.z, ext.high.x, ext.high.y, ext.high.z);
}

void COmbrixView::ZoomToolpath() {
  // Nothing was executed: no box, nothing to do.
  if (!m_pDoc || m_pDoc->m_MachineTool.rcExtents.IsInvalid()) return;
  const C3dRect box = m_pDoc->m_MachineTool.GetExtents();
  CLayerContext context(*this);
  m_bToolArmed = false;
  m_nMouseTool = kToolZoomWindow;
  FitView(false);
  FitToBox(box.low.x, box.low.y, box.low.z, box.high.x, box.high.y, box.high.z);
}

void COmbrixView::ZoomToWindow(const C3dPoint& first, const C3dPoint& second) {
  m_bToolArmed = false;
  double u1 = first.x, v1 = first.y, u2 = second.x, v2 = second.y;
  switch (m_nViewPlane) {
    case 2:
      v1 = first.z, v2 = second.z;
      break;
    case 3:
      u1 = first.y, v1 = first.z, u2 = second.y, v2 = second.z;
      break;
    case 4:
      m_pView->ProjectIsometric(first, u1, v1);
      m_pView->ProjectIsometric(second, u2, v2);
      break;
    default:
      break;
  }
  // A click without a drag gives no window: a window of no size could
  // never be grown again by the later zooms, so the view stays.
  if (u1 == u2 || v1 == v2) return;
  m_bZoomBusy = true;
  CLayerContext context(*this);
  RememberWindow();
  m_pView->SetWorldWindow(u1, v1, u2, v2);
  FinishWindowChange();
  m_bZoomBusy = false;
  m_bUserZoomed = true;
  UpdateAnimationScale();
}

void COmbrixView::ZoomAbout(const C3dPoint& centre, int percent) {
  CLayerContext context(*this);
  double x1, y1, x2, y2;
  m_pView->GetWorldWindow(x1, y1, x2, y2);
  RememberWindow();
  const double factor = percent / 100.0;
  const double w = (x2 - x1) * factor / 2.0;
  const double h = (y2 - y1) * factor / 2.0;
  m_pView->SetWorldWindow(centre.x - w, centre.y - h, centre.x + w, centre.y + h);
  FinishWindowChange();
}

void COmbrixView::PanBy(SIZE offset) {
  CLayerContext context(*this);
  const double dx = m_pView->PixelsToWorld(offset.cx);
  const double dy = m_pView->PixelsToWorld(offset.cy);
  double x1, y1, x2, y2;
  m_pView->GetWorldWindow(x1, y1, x2, y2);
  m_pView->SetWorldWindow(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
  RememberWindow();
  FinishWindowChange();
}

void COmbrixView::ZoomPrevious() {
  m_bToolArmed = false;
  m_bUserZoomed = true;
  if (!m_bPreviousValid) return;
  CLayerContext context(*this);
  double current[4];
  const bool valid = m_pView->GetWorldWindow(current[0], current[1], current[2], current[3]);
  m_pView->SetWorldWindow(m_previous[0], m_previous[1], m_previous[2], m_previous[3]);
  std::copy(current, current + 4, m_previous);
  m_bPreviousValid = valid;
  FinishWindowChange();
}

void COmbrixView::ToggleFitSelection() {
  m_bFitAll = !m_bFitAll;
  ZoomDrawing();
}

LRESULT COmbrixView::ZoomToGeometry(const char* name) {
  if (!name) {
    ZoomDrawing();
    return 0;
  }
  CLayerContext context(*this);
  m_bToolArmed = false;
  FitView(false);
  C3dRect box = m_pDoc ? m_pDoc->GetNamedOrAllExtents(name) : C3dRect(C3dPoint(0, 0, 0), C3dPoint(0, 0, 0));
  const double tiny = 0.00001;
  const double least = m_pView->PixelsToWorld(12);
  if (box.Width() < tiny) box.InflateWidth(least / 2.0);
  if (box.Height() < tiny) box.InflateHeight(least / 2.0);
  box.InflateRect(0.1 * std::max(box.Width(), box.Height()));
  RememberWindow();
  m_pView->SetWorldExtents(box.low.x, box.low.y, box.low.z, box.high.x, box.high.y, box.high.z);
  if (IsWindow()) Invalidate(TRUE);
  m_bUserZoomed = false;
  UpdateAnimationScale();
  return 0;
}

void COmbrixView::ZoomOut() {
  double x1, y1, x2, y2;
  m_pView->GetWorldWindow(x1, y1, x2, y2);
  ZoomAbout(C3dPoint((x1 + x2) / 2.0, (y1 + y2) / 2.0, 0.0), 150);
  m_bUserZoomed = true;
}

void COmbrixView::ZoomIn() {
  double x1, y1, x2, y2;
  m_pView->GetWorldWindow(x1, y1, x2, y2);
  ZoomAbout(C3dPoint((x1 + x2) / 2.0, (y1 + y2) / 2.0, 0.0), 66);
  m_bUserZoomed = true;
}

void COmbrixView::StartZoomWindowTool() {
  m_nMouseTool = kToolZoomWindow;
  m_bToolArmed = true;
}

void COmbrixView::StartDynamicZoomTool() {
  m_nMouseTool = kToolDynamicZoom;
  m_bToolArmed = true;
}

void COmbrixView::StartPanTool() {
  m_nMouseTool = kToolPan;
  m_bToolArmed = true;
}

void COmbrixView::OnZoomTool(int choice) {
  if (m_bToolArmed) {
    m_bToolArmed = false;
    m_nMouseTool = kToolZoomWindow;
  } else if (choice == 1) {
    StartDynamicZoomTool();
  } else if (choice == 2) {
    StartZoomWindowTool();
  }
}

void COmbrixView::SetViewPlane(int plane) {
  if (plane == m_nViewPlane) return;
  m_nViewPlane = plane;
  {
    CLayerContext context(*this);
    m_pView->SetViewPlane(plane);
  }
  if (m_pFrame) m_pFrame->ShowRulers(plane != 4 && RulersWanted());
  if (IsWindow()) Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// Display options

UINT COmbrixView::ToggleToolAnimation(UINT options) {
  return (options & ~(kToolCentreLine | kToolEnvelope)) ^ kToolAnimation;
}

UINT COmbrixView::ToggleToolCentreLine(UINT options) {
  return (options ^ kToolCentreLine) & ~(kToolEnvelope | kToolAnimation);
}

UINT COmbrixView::ToggleToolEnvelope(UINT options) {
  return (options ^ kToolEnvelope) & ~(kToolCentreLine | kToolAnimation);
}

bool COmbrixView::OptionsNeedRepaint(UINT before, UINT after, bool planeChanged) {
  return planeChanged || ((before ^ after) & kRepaintOptions) != 0;
}

void COmbrixView::OnDisplayOptions() {
  if (!m_pDoc) return;
  const UINT options = m_pDoc->m_nDisplayOptions;
  CDisplayDlgFields f;
  f.nView = m_nViewPlane;
  f.bMilling = m_pDoc->m_nMachineType == 1 ? 1 : 0;
  f.bWorkSurface = (options & 0x1) ? 1 : 0;
  f.bDepthPlane = (options & 0x2) ? 1 : 0;
  f.bNames = (options & 0x8) ? 1 : 0;
  f.bSpanNumbers = (options & 0x10) ? 1 : 0;
  f.bSpanDirections = (options & 0x4) ? 1 : 0;
  f.bEnhanceProfiles = (options & 0x800) ? 1 : 0;
  f.bIdentify = (options & 0x200) ? 1 : 0;
  constexpr UINT kBoxBits = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x200 | 0x800;
  f.dwFlags = options & ~kBoxBits;
  if (RunNcDialog(m_pDoc, f) != NC_DIALOG_OK) return;

  const bool planeChanged = f.nView != m_nViewPlane && f.nView >= 1 && f.nView <= 4;
  if (planeChanged) {
    m_nViewPlane = f.nView;
    CLayerContext context(*this);
    m_pView->SetViewPlane(m_nViewPlane);
  }
  UINT after = static_cast<UINT>(f.dwFlags) & ~kBoxBits;
  after |= (f.bWorkSurface ? 0x1 : 0) | (f.bDepthPlane ? 0x2 : 0) | (f.bNames ? 0x8 : 0) | (f.bSpanNumbers ? 0x10 : 0) |
           (f.bSpanDirections ? 0x4 : 0) | (f.bEnhanceProfiles ? 0x800 : 0) | (f.bIdentify ? 0x200 : 0);
  if (OptionsNeedRepaint(options, after, planeChanged) && IsWindow()) Invalidate(TRUE);
  m_pDoc->SetDisplayOptions(after);
}

// ---------------------------------------------------------------------------
// Marks and tips

void COmbrixView::ShowTip(const CString& text, POINT point, UINT flags) {
  auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
  if (app && app->GetShowTips() && m_pFrame) m_pFrame->ShowTip(text, point, flags);
}

CString COmbrixView::GetViewTipText() const {
  const char* plane = "Plan view  X-Y";
  switch (m_nViewPlane) {
    case 2: plane = "Rzut widoku Z-X"; break;
    case 3: plane = "Rzut widoku Z-Y"; break;
    case 4: plane = "Widok ISO-metryczny X-Y-Z"; break;
    default:
      if (m_pDoc && m_pDoc->m_nMachineType != 1) plane = "Normal view Z-X";
      break;
  }
  static constexpr const char* kHow =
      "Główny wyświetlacz graficzny, kliknij prawym przyciskiem myszy, aby ustawić opcje.\n"
      "Użyj ikon na głównym pasku narzędzi, aby wybrać punkt widoku, powiększenie itp.\n"
      "Naciśnij kółko myszy i przeciągnij, aby przesunąć ekran\n"
      "Naciśnij kółko myszy i obróć, aby powiększyć lub pomniejszyć ekran.";
  return CString::Formatted("%s\n\n%s", plane, kHow);
}

void COmbrixView::ShowViewTip() { ShowTip(GetViewTipText(), m_lastMouse, 4); }

// ---------------------------------------------------------------------------
// Commands

BOOL COmbrixView::RunCommand(UINT nID) {
  switch (nID) {
    case ID_ZOOM_OUT: ZoomOut(); return TRUE;
    case ID_ZOOM_IN: ZoomIn(); return TRUE;
    case ID_ZOOM_WINDOW: m_nZoomChoice = 2; StartZoomWindowTool(); return TRUE;
    case ID_ZOOM_TOOL: OnZoomTool(m_nZoomChoice); return TRUE;
    case ID_ZOOM_TOOLPATH: ZoomToolpath(); return TRUE;
    case ID_ZOOM_DYNAMIC: m_nZoomChoice = 1; StartDynamicZoomTool(); return TRUE;
    case ID_ZOOM_DRAWING: ZoomDrawing(); return TRUE;
    case ID_PAN: StartPanTool(); return TRUE;
    case ID_ZOOM_PREVIOUS: ZoomPrevious(); return TRUE;
    case ID_ZOOM_SELECTION: ToggleFitSelection(); return TRUE;
    case ID_VIEW_PLAN: SetViewPlane(1); return TRUE;
    case ID_VIEW_FRONT: SetViewPlane(2); return TRUE;
    case ID_VIEW_END: SetViewPlane(3); return TRUE;
    case ID_VIEW_ISO: SetViewPlane(4); return TRUE;
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return TRUE;  // nothing while the graphics view is active
    case ID_DISPLAY_OPTIONS: OnDisplayOptions(); return TRUE;
    case ID_TOOL_ANIMATION:
    case ID_TOOL_CENTRE_LINE:
    case ID_TOOL_ENVELOPE: {
      if (!m_pDoc) return TRUE;
      const UINT options = m_pDoc->m_nDisplayOptions;
      m_pDoc->SetDisplayOptions(nID == ID_TOOL_ANIMATION     ? ToggleToolAnimation(options)
                                : nID == ID_TOOL_CENTRE_LINE ? ToggleToolCentreLine(options)
                                                             : ToggleToolEnvelope(options));
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL COmbrixView::GetCommandState(UINT nID, BOOL& bEnabled, BOOL& bChecked) const {
  const bool running = IsRunning();
  const bool geometry = HasGeometry();
  const int machine = m_pDoc ? m_pDoc->m_nMachineType : 0;
  const UINT options = m_pDoc ? m_pDoc->m_nDisplayOptions : 0;
  bool enabled = false;
  bool checked = false;
  switch (nID) {
    case ID_ZOOM_OUT:
    case ID_ZOOM_IN: enabled = geometry && !m_bToolArmed && !running; break;
    case ID_ZOOM_WINDOW:
      enabled = geometry && !running;
      checked = m_nZoomChoice == 2 && m_bToolArmed;
      break;
    case ID_ZOOM_TOOL:
      enabled = geometry && !running;
      checked = m_bToolArmed;
      break;
    case ID_ZOOM_TOOLPATH:
    case ID_ZOOM_DRAWING: enabled = geometry && !running; break;
    case ID_ZOOM_DYNAMIC:
      enabled = geometry;
      checked = m_nZoomChoice == 1 && m_bToolArmed;
      break;
    case ID_PAN:
      enabled = geometry && !running;
      checked = m_bToolArmed && m_nMouseTool == kToolPan;
      break;
    case ID_ZOOM_PREVIOUS: enabled = m_bPreviousValid && !running; break;
    case ID_ZOOM_SELECTION:
      enabled = geometry && !running;
      checked = !m_bFitAll;
      break;
    case ID_VIEW_PLAN:
      enabled = !running;
      checked = m_nViewPlane == 1;
      break;
    case ID_VIEW_FRONT:
    case ID_VIEW_END:
    case ID_VIEW_ISO: {
      const int plane = nID == ID_VIEW_FRONT ? 2 : nID == ID_VIEW_END ? 3 : 4;
      enabled = machine != 2 && !running;
      checked = m_nViewPlane == plane;
      break;
    }
    case ID_VIEW_FOUR: enabled = machine == 1 && !running; break;
    case ID_TOOL_ANIMATION:
      enabled = true;
      checked = (options & kToolAnimation) != 0;
      break;
    case ID_TOOL_CENTRE_LINE:
      enabled = true;
      checked = (options & kToolCentreLine) != 0;
      break;
    case ID_TOOL_ENVELOPE:
      enabled = true;
      checked = (options & kToolEnvelope) != 0;
      break;
    case ID_CYCLE_TIMES: enabled = m_pDoc && m_pDoc->HasEstimateData(); break;
    case ID_EDIT_COPY: enabled = false; break;  // the picture copy is not available yet
    case ID_EDIT_CUT: enabled = geometry || (m_pDoc && !m_pDoc->m_ProgramList.IsEmpty()); break;
    case ID_EDIT_PASTE: enabled = true; break;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT: enabled = false; break;  // printing is not available yet
    default: return FALSE;
  }
  bEnabled = enabled ? TRUE : FALSE;
  bChecked = checked ? TRUE : FALSE;
  return TRUE;
}
