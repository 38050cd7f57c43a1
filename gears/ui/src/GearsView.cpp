/*
 * Shows the gear drawing in a child window and handles its zooming, panning, printing and copying.
 * Commands and mouse moves change the document's single-tooth flag or the world window held by
 * m_pView and then invalidate; the next paint runs OnDraw, which fits the drawing if no mapping
 * stands. Printing and metafile output reuse OnDraw by swapping another C3dView into m_pView for
 * the call. Code that converts coordinates outside a paint first creates a CDeviceContext. Nothing
 * is drawn until OnInitialUpdate has run.
 */
#include "gearsui/GearsView.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <string>

#include "core/EnhMetaFileDC.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "forms/DrawingCopy.h"
#include "gearsdoc/GearsApp.h"
#include "gearsdoc/GearsDoc.h"
#include "gui/CommonControls.h"
#include "gui/Cursor.h"
#include "gui/ScreenDC.h"
#include "quadrel/C3dRect.h"
#include "sharedviews/LayerClient.h"
#include "sharedviews/RulerView.h"

namespace zovor {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
// Degrees in a radian, 180 / π.
constexpr double kDegrees = 57.29577951308232;

// The static makes the text go in once, however many views are constructed.
void RegisterViewTexts() {
  static const bool registered =
      static_cast<bool>(AppStringTable().AddResource("32880 \"Cannot open the Clipboard\"\n"));
  (void)registered;
}

}  // namespace

// A client context lent to the device while it has none.
class CGearsView::CDeviceContext : public CLentClientDC<C3dView> {
 public:
  // Used as a named local so that the context lasts to the end of the calling method. Uses can
  // nest: ZoomAbout creates one and may call RecomputeWindow, which creates its own.
  explicit CDeviceContext(CGearsView& view) : CLentClientDC(view, *view.m_pView, view.m_nMapMode) {}
};

CGearsView::CGearsView() : m_pView(std::make_unique<C3dView>(this)) {
  SetOwnPainting(true);
  RegisterViewTexts();
  static constexpr UINT kCommands[] = {ID_REDRAW,      ID_ZOOM_CURSOR, ID_ZOOM_IN_OR_OUT, ID_ZOOM_DYNAMIC,
                                       ID_ENTIRE_GEAR, ID_ZOOM_IN,     ID_ZOOM_OUT,       ID_PAN,
                                       ID_SHOW_ONE_TOOTH, ID_SINGLE_TOOTH, ID_EDIT_COPY,  ID_EDIT_CUT,
                                       ID_EDIT_PASTE,  ID_EDIT_UNDO,   ID_FILE_PRINT,     ID_FILE_PRINT_DIRECT,
                                       ID_FILE_PRINT_PREVIEW};
  // Each id gets a handler and a state callback that both go by the id, so a new command needs its
  // entry here and a case in RunCommand, plus one in GetCommandState unless the defaults there
  // suit it.
  for (UINT id : kCommands) {
    MapCommand(id, [this, id] { RunCommand(id); });
    MapUpdateCommandUI(id, [this, id](CCmdUI* pCmdUI) {
      BOOL enabled = FALSE, checked = FALSE;
      GetCommandState(id, enabled, checked);
      pCmdUI->Enable(enabled);
      pCmdUI->SetCheck(checked ? 1 : 0);
    });
  }
}

// Detaches from the document, which would otherwise keep a pointer to m_observer after it is gone.
CGearsView::~CGearsView() { SetDocument(nullptr); }

// The old document drops the observer before the new one takes it, so the view is never registered
// with two. Null just detaches.
void CGearsView::SetDocument(CGearsDoc* pDoc) {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  if (m_pDoc) m_pDoc->AddView(&m_observer);
}

// The document knows this window through m_observer, not directly; this leads back from the one to
// the other. A null pointer or a view of another kind gives null.
CGearsView* CGearsView::FromDocumentView(CView* view) {
  auto* observer = dynamic_cast<CObserver*>(view);
  return observer ? &observer->Owner() : nullptr;
}

BOOL CGearsView::Create(const RECT& rect, CWnd* pParent, UINT nID) {
  return CWnd::Create("", WS_CHILD | WS_VISIBLE, rect, pParent, nID);
}

bool CGearsView::HasDesign() const { return m_pDoc && m_pDoc->m_HasDesign; }
// Without a document the view counts as showing a single tooth.
bool CGearsView::SingleTooth() const { return m_pDoc ? m_pDoc->m_SingleTooth != 0 : true; }
void CGearsView::SetSingleTooth(int value) {
  if (m_pDoc) m_pDoc->m_SingleTooth = value;
}

// ---------------------------------------------------------------------------
// Framework

void CGearsView::OnInitialUpdate() {
  m_pView->SetViewPlane(m_nViewType);
  // Dropping the mapping makes the next OnDraw find IsMapped false and fit the drawing anew.
  m_pView->ResetMapping();
  CGearsApp* app = GearsApp();
  m_bRulersVisible = app ? app->GetRulerVisible() : true;
  if (m_pFrame) m_pFrame->ShowRulers(m_bRulersVisible, true);
  m_bMouseMode = false;
  m_nMouseState = kStateZoomWindow;
  m_nRubberBand = 0;
  m_bUserWindow = false;
  // Opens the gate that OnPaint, OnDraw, OnEraseBkgnd and RenderMetafile test.
  m_bInitialised = true;
  if (IsWindow()) Invalidate(TRUE);
}

void CGearsView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/) {
  // This hint leaves the picture as it is, so there is no repaint.
  if (lHint == kHintDataList) return;
  // A changed drawing may have other extents, so the user's zoom is given up and the whole is
  // fitted again. The remaining hints repaint with the zoom kept.
  if (lHint == kHintDrawing) {
    m_pView->ResetMapping();
    m_bUserWindow = false;
  }
  Repaint();
}

void CGearsView::Repaint() {
  if (IsWindow()) Invalidate(TRUE);
}

void CGearsView::OnPaint() {
  // Created before the early return: in the Windows model it is the paint context that marks the
  // window as painted, even when nothing is drawn.
  CPaintDC dc(this);
  if (!m_bInitialised) return;
  dc.SetBkMode(OPAQUE);
  dc.SetMapMode(m_nMapMode);
  OnDraw(&dc);
}

BOOL CGearsView::OnEraseBkgnd(CDC* pDC) {
  // Before the first update the window shows the workspace colour; after
  // it the paint fills the background itself.
  if (m_bInitialised) return TRUE;
  // A null or non-screen context fails the cast and is left unfilled.
  if (auto* screen = dynamic_cast<CScreenDC*>(pDC); screen && IsWindow()) {
    RECT client;
    GetClientRect(&client);
    screen->FillSolidRect(client, RGB(171, 171, 171));
  }
  return TRUE;
}

RECT CGearsView::ClientLogical() const { return ClientLogicalRect(*this, *m_pView); }

// Draws back to front: background, axes, gear. It works through whichever C3dView m_pView holds at
// the time, which is what OnPrint and RenderMetafile rely on. Pens, brushes and drawing modes are
// put back after each stage.
void CGearsView::OnDraw(CDC* pDC) {
  if (!m_bInitialised || !pDC) return;
  CDC* const before = m_pView->SetDC(pDC);
  // Fits only when no mapping stands, so a zoom survives repaints. The argument false matters:
  // asking for a repaint from inside a paint would start the next one.
  if (!m_pView->IsMapped()) RecomputeWindow(false);
  const C3dRect box = m_pDoc ? m_pDoc->GetExtents(SingleTooth())
                             : C3dRect(C3dPoint(-5, -5, 0), C3dPoint(5, 5, 0));
  const bool printing = pDC->IsPrinting() || m_pView->m_bMetafile;
  if (!pDC->IsPrinting()) {
    // The background: white under everything that is drawn.
    RECT clip{0, 0, 0, 0};
    pDC->GetClipBox(&clip);
    // An empty clip box leaves nothing to fill.
    if (clip.left != clip.right && clip.top != clip.bottom) {
      // The outline has to be white as well, or the rectangle would leave a visible border.
      CPen* oldPen = m_pView->SetPen(PS_SOLID, 0, kWhite);
      CBrush* oldBrush = m_pView->SetBrush(kWhite);
      const int oldRop = m_pView->SetROP2(R2_COPYPEN);
      pDC->Rectangle(clip);
      m_pView->SetROP2(oldRop);
      m_pView->SelectBrush(oldBrush);
      m_pView->SelectPen(oldPen);
    }
  }
  (void)printing;
  // The axes through the origin, dash-dot-dot from a thirtieth of the width.
  CLineType axes;
  axes.SetName("DASHDOTDOT");
  axes.SetPatternName("Dash-Dot-Dot Line");
  // Positive lengths are strokes, negative ones gaps. Tying them to the box keeps the look the
  // same at any gear size: the default box is 10 wide, so d is 0.333, one repeat is 2.6 d = 0.867
  // and about eleven and a half fit across.
  const double d = box.Width() / 30.0;
  const double pattern[6] = {d, -0.4 * d, 0.2 * d, -0.4 * d, 0.2 * d, -0.4 * d};
  axes.SetPattern(6, pattern);
  CPen* oldPen = m_pView->SetLinePen(&axes, 0.0, kAxisColour);
  const int oldRop = m_pView->SetROP2(R2_COPYPEN);
  m_pView->DrawLine(C3dPoint(box.low.x, 0, 0), C3dPoint(box.high.x, 0, 0));
  m_pView->DrawLine(C3dPoint(0, box.low.y, 0), C3dPoint(0, box.high.y, 0));
  // In the default box both z limits are 0, so this axis shrinks to a point.
  m_pView->DrawLine(C3dPoint(0, 0, box.low.z), C3dPoint(0, 0, box.high.z));
  m_pView->SetROP2(oldRop);
  m_pView->SelectPen(oldPen);
  if (m_pDoc) m_pDoc->Draw(*m_pView);
  const RECT client = ClientLogical();
  m_pView->SetClipRect(client.left, client.top, client.right, client.bottom);
  // Only a screen paint feeds the rulers; the page or picture being drawn has a mapping unrelated
  // to the window.
  if (!pDC->IsPrinting() && !m_pView->m_bMetafile) SendRulerUpdate();
  // Hands back the context found on entry, so the device does not keep pDC after the caller is
  // done with it.
  m_pView->SetDC(before);
}

void CGearsView::SendRulerUpdate() {
  if (!m_pFrame || !IsWindow() || !m_pDoc) return;
  RECT client;
  GetClientRect(&client);
  CDeviceContext context(*this);
  C3dPoint a, b;
  m_pView->DeviceToWorld(POINT{client.left, client.top}, a);
  m_pView->DeviceToWorld(POINT{client.right, client.bottom}, b);
  // The rulers show the document's units, so the corners are converted before the ranges are
  // formed.
  a = m_pDoc->ToDocumentUnits(a);
  b = m_pDoc->ToDocumentUnits(b);
  CRulerInfo info;
  info.code = CRulerInfo::kDrawBoth;
  // Unit code 2 is the non-metric one; any other value selects the metric ruler.
  info.metric = m_pDoc->m_Units == 2 ? 0 : 1;
  // Device y runs down and world y up, so the window's top left corner need not hold the smaller
  // values; the ranges are sorted for the rulers.
  info.hStart = std::min(a.x, b.x);
  info.hEnd = std::max(a.x, b.x);
  info.vStart = std::min(a.y, b.y);
  info.vEnd = std::max(a.y, b.y);
  if (info.hEnd > info.hStart) m_pFrame->UpdateRulers(info);
}

void CGearsView::RecomputeWindow(bool repaint) {
  // Stops a nested call while a fit is under way. The flag is cleared on the last line, so a
  // return added in between would block all later fits.
  if (m_bBusy) return;
  m_bBusy = true;
  m_bMouseMode = false;
  CDeviceContext context(*this);
  const C3dRect ext = m_pDoc ? m_pDoc->GetExtents(SingleTooth()) : C3dRect(C3dPoint(-5, -5, 0), C3dPoint(5, 5, 0));
  // Set ahead of ClientLogical, because logical coordinates depend on the map mode.
  if (CDC* dc = m_pView->m_pDC) dc->SetMapMode(m_nMapMode);
  const RECT client = ClientLogical();
  // Bottom is passed before top so that world y points up the window.
  m_pView->SetViewport(client.left, client.bottom, client.right, client.top);
  m_pView->SetWorldExtents(ext.low.x, ext.low.y, ext.low.z, ext.high.x, ext.high.y, ext.high.z);
  m_pView->SetViewPlane(m_nViewType);
  m_bUserWindow = false;
  if (repaint) Repaint();
  m_bBusy = false;
}

// Fits even when a mapping stands, unlike OnDraw. Changing the single-tooth flag has to be
// followed by this, since the extents depend on it.
void CGearsView::Fit() {
  CDeviceContext context(*this);
  m_bMouseMode = false;
  // Passes false because this method repaints once itself at the end.
  RecomputeWindow(false);
  const C3dRect ext = m_pDoc ? m_pDoc->GetExtents(SingleTooth()) : C3dRect(C3dPoint(-5, -5, 0), C3dPoint(5, 5, 0));
  m_pView->SetWorldExtents(ext.low.x, ext.low.y, ext.low.z, ext.high.x, ext.high.y, ext.high.z);
  Repaint();
}

void CGearsView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Repaint();
  // The old viewport no longer matches the window. The repaint requested above is only pending, so
  // it already finds the mapping gone and fits the drawing; a resize thus ends a user zoom.
  m_pView->ResetMapping();
  m_bUserWindow = false;
}

bool CGearsView::GetWorldWindow(double& x0, double& y0, double& x1, double& y1) const {
  return m_pView->IsMapped() && m_pView->GetWorldWindow(x0, y0, x1, y1);
}

// ---------------------------------------------------------------------------
// Zoom and pan

void CGearsView::ZoomAbout(int percent) {
  CDeviceContext context(*this);
  if (!m_pView->IsMapped()) RecomputeWindow(false);
  double x0, y0, x1, y1;
  if (!m_pView->GetWorldWindow(x0, y0, x1, y1)) return;
  const double f = percent / 100.0;
  const double cx = (x0 + x1) / 2.0, cy = (y0 + y1) / 2.0;
  // The factor applies to each side of the centre, so 50 would keep the window as it is. With 25 a
  // window from 0 to 10 becomes 2.5 to 7.5, twice the magnification; with 100 it becomes -5 to 15,
  // half of it.
  m_pView->SetWorldWindow(cx - (x1 - x0) * f, cy - (y1 - y0) * f, cx + (x1 - x0) * f, cy + (y1 - y0) * f);
  // Tells RenderMetafile that the window shown is the user's and not the fitted one.
  m_bUserWindow = true;
  Repaint();
}

// The amounts move the world window, not the picture: a positive dx makes the drawing slide left.
// Both corners shift alike, so the scale stays.
void CGearsView::PanBy(int dx, int dy) {
  CDeviceContext context(*this);
  if (!m_pView->IsMapped()) RecomputeWindow(false);
  double x0, y0, x1, y1;
  if (!m_pView->GetWorldWindow(x0, y0, x1, y1)) return;
  const double wx = m_pView->PixelsToWorld(dx);
  const double wy = m_pView->PixelsToWorld(dy);
  m_pView->SetWorldWindow(x0 + wx, y0 + wy, x1 + wx, y1 + wy);
  m_bUserWindow = true;
  Repaint();
}

void CGearsView::ZoomToRect(POINT first, POINT second) {
  CDeviceContext context(*this);
  C3dPoint a, b;
  m_pView->DeviceToWorld(first, a);
  m_pView->DeviceToWorld(second, b);
  double u1 = a.x, v1 = a.y, u2 = b.x, v2 = b.y;
  // Picks the two world coordinates that span the current view plane: x and y, x and z, y and z,
  // or the isometric projection. An unlisted plane repaints without zooming.
  switch (m_nViewType) {
    case 1: break;
    case 2: v1 = a.z, v2 = b.z; break;
    case 3: u1 = a.y, v1 = a.z, u2 = b.y, v2 = b.z; break;
    case 4:
      m_pView->ProjectIsometric(a, u1, v1);
      m_pView->ProjectIsometric(b, u2, v2);
      break;
    default: Repaint(); return;
  }
  // A click without a drag spans no window; the view stays.
  if (u1 != u2 && v1 != v2) {
    // Sorted, so the drag may run in any direction.
    m_pView->SetWorldWindow(std::min(u1, u2), std::min(v1, v2), std::max(u1, u2), std::max(v1, v2));
    m_bUserWindow = true;
  }
  Repaint();
}

// ---------------------------------------------------------------------------
// Commands

void CGearsView::GetCommandState(UINT nID, BOOL& enabled, BOOL& checked) const {
  const bool design = HasDesign();
  enabled = design ? TRUE : FALSE;
  checked = FALSE;
  switch (nID) {
    // The last mode is remembered after mouse mode ends, so it counts as checked only while mouse
    // mode is on.
    case ID_ZOOM_CURSOR: checked = m_nLastMouseMode == kLastWindow && m_bMouseMode; break;
    case ID_ZOOM_IN_OR_OUT: checked = m_bMouseMode; break;
    case ID_ZOOM_DYNAMIC: checked = m_nLastMouseMode == kLastDynamic && m_bMouseMode; break;
    case ID_ENTIRE_GEAR: checked = !SingleTooth(); break;
    case ID_SINGLE_TOOTH: checked = SingleTooth(); break;
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
    case ID_EDIT_UNDO: enabled = FALSE; break;
    // Printing is open without a design too, which is why RunCommand handles these ids ahead of
    // its HasDesign test.
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW: enabled = TRUE; break;
    default: break;
  }
}

void CGearsView::RunCommand(UINT nID) {
  if (nID == ID_FILE_PRINT || nID == ID_FILE_PRINT_DIRECT) {
    OnFilePrint(nID == ID_FILE_PRINT_DIRECT);
    return;
  }
  if (nID == ID_FILE_PRINT_PREVIEW) {
    OnFilePrintPreview();
    return;
  }
  if (!HasDesign()) return;
  switch (nID) {
    case ID_REDRAW: Repaint(); break;
    case ID_ZOOM_CURSOR:
      m_nLastMouseMode = kLastWindow;
      m_bMouseMode = true;
      m_nMouseState = kStateZoomWindow;
      break;
    // Switches mouse mode off, or back on in the kind used last. Panning does not alter
    // m_nLastMouseMode, so after a pan this returns to window or dynamic zoom.
    case ID_ZOOM_IN_OR_OUT:
      if (m_bMouseMode) {
        m_bMouseMode = false;
        m_nMouseState = kStateZoomWindow;
      } else {
        m_bMouseMode = true;
        m_nMouseState = m_nLastMouseMode == kLastDynamic ? kStateDynamic : kStateZoomWindow;
      }
      break;
    case ID_ZOOM_DYNAMIC:
      m_nLastMouseMode = kLastDynamic;
      m_bMouseMode = true;
      m_nMouseState = kStateDynamic;
      break;
    case ID_ENTIRE_GEAR:
      SetSingleTooth(0);
      Fit();
      break;
    // Halves the window and the next command doubles it, so one undoes the other.
    case ID_ZOOM_IN: ZoomAbout(25); break;
    case ID_ZOOM_OUT: ZoomAbout(100); break;
    case ID_PAN:
      // From dynamic zoom the command changes to panning; from panning or window zoom it ends
      // mouse mode; with mouse mode off it starts panning.
      if (m_bMouseMode && m_nMouseState == kStateDynamic) {
        m_nMouseState = kStatePan;
      } else if (m_bMouseMode) {
        m_bMouseMode = false;
        m_nMouseState = kStateZoomWindow;
      } else {
        m_bMouseMode = true;
        m_nMouseState = kStatePan;
      }
      break;
    case ID_SHOW_ONE_TOOTH:
      SetSingleTooth(1);
      Fit();
      break;
    case ID_SINGLE_TOOTH:
      // Toggles, whereas ID_SHOW_ONE_TOOTH sets the single tooth whatever was shown before.
      SetSingleTooth(SingleTooth() ? 0 : 1);
      Fit();
      break;
    case ID_EDIT_COPY: CopyDrawing(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Mouse and keys

UINT CGearsView::CursorId() const {
  if (m_bMouseMode && m_nMouseState == kStateDynamic) return IDC_DYNAMIC;
  if (m_bMouseMode && m_nMouseState == kStatePan) return IDC_PAN;
  return IDC_ZOOM_WINDOW;
}

void CGearsView::DrawRubberBand(POINT corner, const POINT* previous) {
  if (!IsWindow()) return;
  CClientDC dc(this);
  const auto rectOf = [this](POINT c) {
    return RECT{std::min(m_press.x, c.x), std::min(m_press.y, c.y), std::max(m_press.x, c.x),
                std::max(m_press.y, c.y)};
  };
  const RECT now = rectOf(corner);
  // Drag rectangles are drawn by inverting pixels, so the previous one has to be passed along to
  // be inverted away. The first band of a drag has none.
  if (previous) {
    const RECT before = rectOf(*previous);
    dc.DrawDragRect(now, SIZE{1, 1}, &before, SIZE{1, 1});
  } else {
    dc.DrawDragRect(now, SIZE{1, 1}, nullptr, SIZE{1, 1});
  }
}

void CGearsView::OnLButtonDown(UINT nFlags, POINT point) {
  CWnd::OnLButtonDown(nFlags, point);
  // With the capture, moves and the button release still arrive when the pointer leaves the
  // window.
  SetCapture();
  m_press = point;
  m_corner = point;
  // 1 means pressed with no band drawn yet, 2 that a band is on the screen, 0 that no drag is
  // running.
  m_nRubberBand = 1;
}

void CGearsView::OnMouseMove(UINT nFlags, POINT point) {
  CWnd::OnMouseMove(nFlags, point);
  if (point.x == m_lastMouse.x && point.y == m_lastMouse.y) return;
  // A negative stored coordinate counts as no earlier position and gives a step of 0.
  const int dx = m_lastMouse.x < 0 ? 0 : point.x - m_lastMouse.x;
  const int dy = m_lastMouse.y < 0 ? 0 : point.y - m_lastMouse.y;
  // Stored even with no button down, so the first step of a drag is measured from where the
  // pointer really was.
  m_lastMouse = point;
  if (GetCapture() != this || !(nFlags & MK_LBUTTON)) return;
  if (m_bMouseMode && m_nMouseState == kStateDynamic) {
    if (dx == 0 && dy == 0) return;
    // Device y runs down, so dy is negated to make an upward move 90°.
    double angle = std::atan2(static_cast<double>(-dy), static_cast<double>(dx)) * kDegrees;
    if (angle < 0) angle += 360.0;
    // Moves to the left or down widen the window by 4 percent a step, moves to the right or up
    // narrow it by 4. A step of (0, -5) gives 90° and 48, zooming in; (-3, 0) gives 180° and 52,
    // zooming out.
    ZoomAbout(angle > 135.0 && angle < 315.0 ? 52 : 48);
  } else if (m_bMouseMode && m_nMouseState == kStatePan) {
    // The window moves against the pointer so that the drawing follows it. Only dx is negated, as
    // device y already runs opposite to world y.
    PanBy(-dx, dy);
  } else {
    if (!m_bMouseMode) SetCursor(LoadCursorResource(IDC_ZOOM_WINDOW));
    const POINT previous = m_corner;
    DrawRubberBand(point, m_nRubberBand == 2 ? &previous : nullptr);
    m_corner = point;
    m_nRubberBand = 2;
  }
}

void CGearsView::OnLButtonUp(UINT nFlags, POINT point) {
  CWnd::OnLButtonUp(nFlags, point);
  // Ignores a release that does not end a drag begun in this window.
  if (GetCapture() != this) return;
  m_lastMouse = point;
  if (m_nRubberBand == 2) {
    // The band drawn last is inverted away.
    const POINT corner = m_corner;
    CClientDC dc(this);
    const RECT band{std::min(m_press.x, corner.x), std::min(m_press.y, corner.y), std::max(m_press.x, corner.x),
                    std::max(m_press.y, corner.y)};
    dc.DrawDragRect(RECT{0, 0, 0, 0}, SIZE{0, 0}, &band, SIZE{1, 1});
  }
  m_nRubberBand = 0;
  ReleaseCapture();
  // A band drawn outside mouse mode is only removed; it does not zoom.
  if (m_bMouseMode && m_nMouseState == kStateZoomWindow) ZoomToRect(m_press, point);
}

// Outside the client area, or when no cursor could be loaded, the base class decides.
BOOL CGearsView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest == HTCLIENT) {
    CGearsApp* app = GearsApp();
    const void* cursor = app ? app->LoadViewCursor(CursorId()) : LoadCursorResource(CursorId());
    if (cursor) {
      SetCursor(static_cast<HCURSOR>(cursor));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CGearsView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_ESCAPE) {
    m_bMouseMode = false;
    m_nMouseState = kStateZoomWindow;
  }
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---------------------------------------------------------------------------
// Printing

CString CGearsView::GetPrintTitle() const { return m_pDoc ? m_pDoc->GetTitle() : CString(); }

BOOL CGearsView::OnPreparePrinting(CPrintInfo* pInfo) {
  // The drawing is fitted to one page.
  pInfo->SetMaxPage(1);
  return DoPreparePrinting(pInfo);
}

void CGearsView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  if (!pDC || !pInfo) return;
  // A device of its own over the page's drawing rectangle, in device
  // pixels with y down (the device negates y on a printer).
  const RECT page = pInfo->m_rectDraw;
  const int oldMode = pDC->SetMapMode(MM_TEXT);
  auto printer = std::make_unique<C3dView>(this);
  printer->m_pDC = pDC;
  printer->SetViewport(page.left, -page.top, page.right, -page.bottom);
  const C3dRect ext = m_pDoc ? m_pDoc->GetExtents(SingleTooth()) : C3dRect(C3dPoint(-5, -5, 0), C3dPoint(5, 5, 0));
  printer->SetWorldExtents(ext.low.x, ext.low.y, ext.low.z, ext.high.x, ext.high.y, ext.high.z);
  // The page shows plane 1 whatever plane the window has.
  printer->SetViewPlane(1);
  printer->SetClipRect(page.left, page.top, page.right, page.bottom);
  // The frame 10 units inside the page, a black pen 2 units wide.
  CPen frame(PS_SOLID, 2, kBlack);
  CPen* oldPen = pDC->SelectObject(&frame);
  CBrush hollow;
  hollow.CreateHollowBrush();
  CBrush* oldBrush = pDC->SelectObject(&hollow);
  pDC->Rectangle(page.left + 10, page.top + 10, page.right - 10, page.bottom - 10);
  // The old objects go back in before the local pen and brush are destroyed, which must not happen
  // while they are selected.
  pDC->SelectObject(oldBrush);
  pDC->SelectObject(oldPen);
  // OnDraw draws through m_pView, so the page's device takes its place for the call. It has to be
  // swapped back before returning, or the window's own device would be destroyed with the local
  // pointer.
  std::swap(m_pView, printer);
  // Kept aside because a fit inside OnDraw would clear it, though the window's zoom has not
  // changed.
  const bool userWindow = m_bUserWindow;
  OnDraw(pDC);
  std::swap(m_pView, printer);
  m_bUserWindow = userWindow;
  pDC->SetMapMode(oldMode);
}

// ---------------------------------------------------------------------------
// Pictures

std::vector<BYTE> CGearsView::RenderMetafile(const char* title) {
  if (!m_bInitialised) return {};
  // The frame: the client area in hundredths of a millimetre from the
  // screen's size and resolution.
  RECT client{0, 0, 1000, 1000};
  // Without a window the picture is 1000 × 1000 pixels.
  if (IsWindow()) GetClientRect(&client);
  int dpi = 96;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = static_cast<int>(screen->logicalDotsPerInchX());
  CEnhMetaFileDC metafile(client.right - client.left, client.bottom - client.top, dpi);
  RECT frame = client;
  // At 96 dots an inch, a window 960 pixels wide measures 10 inches, or 25400 units.
  RectToHimetric(metafile, frame);
  // The description is two texts, each ended by a null. They are joined as std::string because a
  // plain literal would be cut at the first null.
  const std::string description = std::string("Velder.exe") + '\0' + (title ? title : "") + '\0';
  metafile.Begin(frame, description);
  metafile.SetMapMode(MM_HIMETRIC);
  RECT viewport = client;
  metafile.DPtoLP(&viewport);
  auto device = std::make_unique<C3dView>(this);
  device->SetDC(&metafile);
  device->SetViewport(viewport.left, viewport.bottom, viewport.right, viewport.top);
  const C3dRect ext = m_pDoc ? m_pDoc->GetExtents(SingleTooth()) : C3dRect(C3dPoint(-5, -5, 0), C3dPoint(5, 5, 0));
  device->SetWorldExtents(ext.low.x, ext.low.y, 0.0, ext.high.x, ext.high.y, 0.0);
  device->SetViewPlane(m_nViewType);
  double window[4];
  // Carries the user's zoom over so that the picture matches the window; otherwise the whole
  // extents are shown. This has to be read before the swap, while m_pView is still the window's
  // device.
  if (m_bUserWindow && m_pView->GetWorldWindow(window[0], window[1], window[2], window[3]))
    device->SetWorldWindow(window[0], window[1], window[2], window[3]);
  // Keeps OnDraw from sending the picture's ranges to the rulers.
  device->m_bMetafile = 1;
  std::swap(m_pView, device);
  const bool userWindow = m_bUserWindow;
  OnDraw(&metafile);
  std::swap(m_pView, device);
  m_bUserWindow = userWindow;
  return metafile.Close();
}

BOOL CGearsView::CopyDrawing() {
  const std::vector<BYTE> picture = RenderMetafile(m_pDoc ? m_pDoc->GetTitle().GetString() : "");
  std::vector<BYTE> png;
  // Without a window the bitmap form stays empty and the metafile goes alone.
  if (IsWindow()) {
    CClientDC screen(this);
    png = screen.EncodePng();
  }
  // The sizes are passed explicitly because the data is binary and may contain nulls. The views
  // only borrow the two buffers, which live until this call has returned.
  return CopyDrawingToClipboard(std::string_view(reinterpret_cast<const char*>(picture.data()), picture.size()),
                                std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                                IDS_CLIPBOARD)
             ? TRUE
             : FALSE;
}

}  // namespace zovor
