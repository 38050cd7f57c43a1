/*
 * Shows a machining document through a C3dView layer, on screen or on a printed page, and turns
 * zoom, pan, plane and display commands into changes of that layer. Commands mapped in the
 * constructor arrive in RunCommand, and GetCommandState works out their enabled and checked state
 * from the same members. A zoom changes the layer's world window and invalidates; the later paint
 * goes through OnPaint to OnDraw, which fits the drawing if the layer has no mapping, then draws
 * background, axes and document and refreshes the rulers. Nothing is drawn until OnInitialUpdate
 * has set m_bReady. Methods that need the layer outside a paint open a CLayerContext for their
 * scope.
 */
#include "views/OmbrixView.h"

#include "OmbrixViewContext.h"
#include "sharedviews/RulerView.h"

#include <algorithm>
#include <cmath>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "display/C3dView.h"
#include "core/MessageHelpers.h"
#include "display/CLineType.h"
#include "forms/CycleTimeForms.h"
#include "views/CycleTimeDlg.h"
#include "forms/DrawingCopy.h"
#include "forms/JobForms.h"
#include "gui/Cursor.h"
#include "gui/ScreenDC.h"
#include "norvat/Folder.h"
#include "toolpath/Geometry.h"
#include "model/NcEditor.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"

// Registers the compiled-in pictures of the cursors (res/cursors.qrc).
int qInitResources_cursors();

namespace {

// COLORREF holds its bytes as 0x00BBGGRR, so the axes' 0xC0C000 is blue and green without red: a
// dark cyan.
constexpr COLORREF kDefaultBackground = 0xFFFFFF;
constexpr COLORREF kDefaultAxes = 0xC0C000;

// Without a COmbrixApp, as when another application object hosts the view, the rulers count as
// wanted.
bool RulersWanted() {
  if (auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp())) return app->GetRulerVisible() != 0;
  return true;
}

// The default box of an empty document.
constexpr double kEmptyBox = 50.0;

// What the window shows before the view is ready: the workspace grey.
constexpr COLORREF kWorkspaceColour = RGB(171, 171, 171);

// The direction arrows of a geometry's spans.
constexpr int kDirectionArrows = 4;

// The cursors' pictures (res/make_cursors.py) and hot spots.
struct CursorPicture {
  UINT id;
  POINT hotSpot;
};
// The id is also part of the picture's path: 176 loads :/camviews/cursor176.png. A new entry needs
// a picture of that name in the resources.
constexpr CursorPicture kCursors[] = {
    {176, {16, 15}}, {177, {1, 1}}, {178, {16, 15}}, {179, {16, 16}},
    {180, {16, 16}}, {181, {15, 18}}, {182, {10, 10}},
};

void RegisterViewCursors() {
  // The static's initialiser runs once per process, so the constructor and PreCreateWindow can
  // both call this and only the first call registers anything.
  static const bool registered = [] {
    // The pictures have to be in Qt's resource system before the loop refers to them by their ":/"
    // paths.
    qInitResources_cursors();
    for (const CursorPicture& c : kCursors)
      RegisterCursorResource(c.id, CString::Formatted(":/camviews/cursor%u.png", c.id).GetString(), c.hotSpot);
    return true;
  }();
  (void)registered;
}

}  // namespace

COmbrixView::COmbrixView() : m_pView(std::make_unique<C3dView>(this)) {
  SetOwnPainting(true);
  RegisterViewCursors();
  InstallMetafileHook();
  m_pView->SetViewPlane(1);
  static constexpr UINT kCommands[] = {
      ID_ZOOM_OUT,     ID_ZOOM_IN,        ID_ZOOM_WINDOW,   ID_ZOOM_TOOL,        ID_ZOOM_TOOLPATH,
      ID_ZOOM_DYNAMIC, ID_ZOOM_DRAWING,   ID_PAN,           ID_ZOOM_PREVIOUS,    ID_ZOOM_SELECTION,
      ID_VIEW_PLAN,    ID_VIEW_FRONT,     ID_VIEW_END,      ID_VIEW_ISO,         ID_TOOL_ANIMATION,
      ID_TOOL_CENTRE_LINE, ID_TOOL_ENVELOPE, ID_EDIT_COPY,  ID_EDIT_CUT,   ID_EDIT_PASTE,       ID_DISPLAY_OPTIONS,
      ID_VIEW_FOUR,    ID_CYCLE_TIMES,    ID_FILE_PRINT,    ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW};
  // The id is captured by value, since the loop variable is gone by the time a command arrives.
  for (UINT id : kCommands) MapCommand(id, [this, id] { RunCommand(id); });
  // Add-in commands have no fixed meaning here: RunCommand and GetCommandState turn the id into an
  // index from ID_ADDIN_FIRST and ask the frame for the name at that index. They get an enabled
  // state but no check mark.
  for (UINT id = ID_ADDIN_FIRST; id <= ID_ADDIN_LAST; ++id) {
    MapCommand(id, [this, id] { RunCommand(id); });
    MapUpdateCommandUI(id, [this, id](CCmdUI* pCmdUI) {
      BOOL enabled = FALSE, checked = FALSE;
      GetCommandState(id, enabled, checked);
      pCmdUI->Enable(enabled);
    });
  }
  // ID_DISPLAY_OPTIONS is a command but has no entry here. GetCommandState doesn't know it and
  // would leave enabled at FALSE, so adding it to this list alone would grey it out.
  static constexpr UINT kStates[] = {
      ID_ZOOM_OUT,      ID_ZOOM_IN,          ID_ZOOM_WINDOW,   ID_ZOOM_TOOL,   ID_ZOOM_TOOLPATH, ID_ZOOM_DYNAMIC,
      ID_ZOOM_DRAWING,  ID_PAN,              ID_ZOOM_PREVIOUS, ID_ZOOM_SELECTION, ID_VIEW_PLAN, ID_VIEW_FRONT,
      ID_VIEW_END,      ID_VIEW_ISO,         ID_VIEW_FOUR,     ID_TOOL_ANIMATION, ID_TOOL_CENTRE_LINE,
      ID_TOOL_ENVELOPE, ID_CYCLE_TIMES,      ID_EDIT_COPY,     ID_EDIT_CUT,    ID_EDIT_PASTE,    ID_FILE_PRINT,
      ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW};
  for (UINT id : kStates)
    MapUpdateCommandUI(id, [this, id](CCmdUI* pCmdUI) {
      BOOL enabled = FALSE, checked = FALSE;
      GetCommandState(id, enabled, checked);
      pCmdUI->Enable(enabled);
      pCmdUI->SetCheck(checked ? 1 : 0);
    });
  // wParam carries a char pointer, read during the call. The sender's string has to live until the
  // message has been handled.
  MapMessage(WM_ZOOM_TO_GEOMETRY, [this](WPARAM wParam, LPARAM) {
    return ZoomToGeometry(reinterpret_cast<const char*>(wParam));
  });
  MapPickCommands();
}

COmbrixView::~COmbrixView() {
  // The hover is cleared while m_pDoc is still set; SetDocument(nullptr) then takes the observer
  // off the document, which would otherwise keep a pointer into a destroyed view.
  ClearHover();
  SetDocument(nullptr);
}

// Keeps the observer registered with exactly the document in m_pDoc. Removing before adding means
// that setting the same document again leaves one registration, and null just detaches.
void COmbrixView::SetDocument(COmbrixDoc* pDoc) {
  if (m_pDoc) m_pDoc->RemoveView(&m_observer);
  m_pDoc = pDoc;
  if (m_pDoc) m_pDoc->AddView(&m_observer);
}

// ---------------------------------------------------------------------------
// Framework

void COmbrixView::OnInitialUpdate() {
  m_pView->SetViewPlane(m_nViewPlane);
  // Setting the plane maps the layer onto a default viewport; the first
  // paint fits the drawing to the context it paints into (a window's size
  // comes with its resize, a picture's only with the paint).
  m_pView->ResetMapping();
  m_bToolArmed = false;
  m_bZoomBusy = false;
  m_bPreviousValid = false;
  m_bPrintToolpaths = false;
  // From here on OnPaint and OnDraw do their work, and OnEraseBkgnd leaves the background to them.
  m_bReady = true;
  if (m_pFrame) m_pFrame->ShowRulers(RulersWanted());
}

void COmbrixView::OnActivateView(BOOL bActivate) {
  // Deactivation changes nothing, so expressions keep referring to the document that was active
  // last.
  if (!bActivate || !m_pDoc) return;
  // The attribute panel is refilled only when the document really changes; moving between panes of
  // one document skips it.
  if (GetExpressionDocument() != m_pDoc) {
    SetExpressionDocument(m_pDoc);
    GetOmbrixShell().RefillAttributePanel(*m_pDoc);
  }
  m_pDoc->SetMachineType(m_pDoc->m_nMachineType);
}

void COmbrixView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint) {
  // Dropping the mapping is enough: the next OnDraw finds the layer unmapped and fits the drawing
  // again.
  if (lHint == kHintForgetWindow) {
    m_pView->ResetMapping();
    return;
  }
  // These hints don't concern the picture and return without a repaint. A hint handled further
  // down must have a value outside these ranges.
  if ((lHint >= 11 && lHint <= 20) || (lHint >= 23 && lHint <= 26) || lHint == 29) return;
  if (lHint == kHintRunRange) {
    if (!m_pDoc) return;
    CLayerContext context(*this);
    auto* hint = dynamic_cast<CHint*>(pHint);
    // With a CHint only the range between its two records is run; without one, or with a hint
    // object of another class, the whole program is. The run draws straight onto the layer, so no
    // repaint is asked for.
    if (hint)
      m_pDoc->ExecuteRange(m_pView.get(), hint->First<CNC_Data>(), hint->Second<CNC_Data>());
    else
      m_pDoc->ExecuteProgram(m_pView.get(), TRUE);
    return;
  }
  if (lHint == kHintDrawObject) {
    // Draws the single object over the present picture instead of repainting everything. Without a
    // CHint there is nothing to draw.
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
  // The next paint refits the drawing to the new size, so a zoom made by the user does not survive
  // a resize.
  m_pView->ResetMapping();
  UpdateRulers(CRulerInfo::kDrawBoth, 0, 0);
  ShowViewTip();
}

BOOL COmbrixView::OnEraseBkgnd(CDC* pDC) {
  // The paint fills the background itself; before the view is ready the
  // window shows the workspace colour.
  if (m_bReady) return TRUE;
  // OnPaint draws nothing until the view is ready, so this fill is what the window shows until
  // then. TRUE reports the background as handled even if the context is no CScreenDC and nothing
  // was filled.
  if (pDC && IsWindow()) {
    RECT client;
    GetClientRect(&client);
    if (auto* screen = dynamic_cast<CScreenDC*>(pDC)) screen->FillSolidRect(client, kWorkspaceColour);
  }
  return TRUE;
}

BOOL COmbrixView::PreCreateWindow(CREATESTRUCT& cs) {
  // The view draws itself, so it keeps its own context (the backing
  // image); the arrow is its cursor until a mouse tool sets another, and
  // it has no icon of its own.
  RegisterViewCursors();
  return CWnd::PreCreateWindow(cs);
}

LRESULT COmbrixView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The range covers mouse move, left button down and left button up. PreTranslateMessage only
  // passes them on to the frame's tool tips; its result is ignored, so CWnd::WindowProc still gets
  // the message.
  if (message >= WM_MOUSEMOVE && message <= WM_LBUTTONUP) PreTranslateMessage(message, wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL COmbrixView::PreTranslateMessage(UINT message, WPARAM /*wParam*/, LPARAM lParam) {
  if (m_pFrame) m_pFrame->RelayToolTipEvent(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  return FALSE;
}

// ---------------------------------------------------------------------------
// Mouse

UINT COmbrixView::GetToolCursorId() const {
  // m_nMouseTool keeps its value after a tool is dropped, so m_bToolArmed has to be tested first.
  // An armed window zoom falls to the default and shows the arrow too.
  if (!m_bToolArmed) return IDC_ARROW_POINTER;
  switch (m_nMouseTool) {
    case kToolDynamicZoom: return IDC_MAGNIFIER;
    case kToolPan: return IDC_PAN;
    default: return IDC_ARROW_POINTER;
  }
}

HCURSOR COmbrixView::GetCursor(UINT nID) { return LoadCursorResource(nID); }

void COmbrixView::OnPaint() {
  CPaintDC dc(this);
  if (!m_bReady) return;
  dc.SetBkMode(OPAQUE);
  dc.SetMapMode(m_nMapMode);
  OnDraw(&dc);
}

// Paints the whole view into pDC, be it a window, a printer or a metafile. The layer borrows pDC
// for the length of the call and gets its former context back at the end, so a new early return
// after SetDC would leave it with a foreign pointer.
void COmbrixView::OnDraw(CDC* pDC) {
  if (!m_bReady || !pDC) return;
  // The paint covers the marker; a deferred error is shown once, then the
  // paint goes on.
  m_bSnapMarkerShown = false;
  if (m_pDoc && m_pDoc->m_nDeferredErrorId != 0) {
    // The id and text are copied and cleared before the message is shown. If showing it brings on
    // another paint, that paint finds id 0 and does not show the error again.
    const UINT id = m_pDoc->m_nDeferredErrorId;
    const CString text = m_pDoc->m_strDeferredError;
    m_pDoc->m_nDeferredErrorId = 0;
    m_pDoc->m_strDeferredError.Empty();
    ShowErrorMessage(id, text.GetString());
  }
  // The context must be set before FitView, which sets the viewport origin and map mode on the
  // layer's m_pDC. FitView gets false because a paint is already under way.
  CDC* const before = m_pView->SetDC(pDC);
  if (!m_pView->IsMapped()) FitView(false);

  // The box, low corner first and then high corner, decides how long the axes are drawn: the
  // document's extents if it has geometry, else the extents the layer is mapped to.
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
  // An empty clip box is not handed on; the layer then keeps the clip it had.
  if (!clipEmpty) m_pView->SetClipRect(clip.left, clip.top, clip.right, clip.bottom);

  const bool printing = pDC->IsPrinting();
  // Only the screen gets a filled background; a printed page keeps its paper. The pen has the
  // brush's colour, so the rectangle shows no border.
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
  // On screen the lengths come from pixels, so the dashes look the same at any zoom. The six
  // lengths add up to 5s + l: 5 * 2 + 15 = 25 pixels on screen, 5 * 1 + 5 = 10 world units in
  // print.
  const double s = printing ? 1.0 : m_pView->PixelsToWorld(2);
  const double l = printing ? 5.0 : m_pView->PixelsToWorld(15);
  const double pattern[6] = {s, -s, l, -s, s, -s};
  dash.SetPattern(6, pattern);
  CPen* oldPen = m_pView->SetLinePen(&dash, 0.0, ScreenColor(9, kDefaultAxes));
  const int oldRop = m_pView->SetROP2(R2_COPYPEN);
  // Each axis covers the box's range of its own coordinate, with the other two at zero. A box with
  // x from 20 to 80 gives the line (20,0,0) to (80,0,0).
  m_pView->DrawLine(C3dPoint(box[0], 0, 0), C3dPoint(box[3], 0, 0));
  m_pView->DrawLine(C3dPoint(0, box[1], 0), C3dPoint(0, box[4], 0));
  m_pView->DrawLine(C3dPoint(0, 0, box[2]), C3dPoint(0, 0, box[5]));
  m_pView->SetROP2(oldRop);
  m_pView->SelectPen(oldPen);

  // Tips refer to places in the old picture, so they go before the document is drawn anew.
  if (m_pFrame) m_pFrame->RemoveTips();
  if (m_pDoc) m_pDoc->DrawDocument(*m_pView);

  if (m_pDoc && m_bPrintToolpaths && (printing || m_pView->m_bMetafile)) {
    // The toolpaths of a printed page come from one run, without animation.
    const UINT options = m_pDoc->m_nDisplayOptions;
    // Animation is switched off for this run only; the saved options go back right after it.
    if (options & kToolAnimation) m_pDoc->SetDisplayOptions(options & ~kToolAnimation);
    m_pDoc->ExecuteProgram(m_pView.get(), TRUE);
    m_pDoc->SetDisplayOptions(options);
    // The flag serves one page: cleared here, it keeps later paints from running the program
    // again. The mapping was fitted to the page, so it is dropped and the next paint fits its own
    // context.
    m_bPrintToolpaths = false;
    m_pView->ResetMapping();
  }

  // The clip was narrowed to the part being painted; drawing done later outside a paint needs the
  // whole client area.
  const RECT client = ClientLogical();
  m_pView->SetClipRect(client.left, client.top, client.right, client.bottom);
  m_pView->SetDC(before);
  if (m_pDoc) m_pDoc->UpdatePrompt();
  UpdateRulers(CRulerInfo::kDrawBoth, 0, 0);
}

// ---------------------------------------------------------------------------
// Viewing

RECT COmbrixView::ClientLogical() const { return ClientLogicalRect(*this, *m_pView); }

bool COmbrixView::HasGeometry() const { return m_pDoc && m_pDoc->GetGeometryCount() > 0; }

// A cancel request counts as running, so the commands that test this stay disabled until both
// globals are zero.
bool COmbrixView::IsRunning() const { return g_Running != 0 || g_UserCancel != 0; }

void COmbrixView::UpdateAnimationScale() {
  CLayerContext context(*this);
  const double scale = m_pView->GetScale();
  // The feed scale is the reciprocal of the view's scale: a scale of 4 gives 0.25. A scale of zero
  // or less keeps the last value and avoids dividing by zero. Whatever changes the window has to
  // call this again.
  if (scale > 0.0) g_AnimationFeedScale = 1.0 / scale;
}

void COmbrixView::FinishWindowChange() {
  if (m_pFrame) m_pFrame->RemoveTips();
  if (IsWindow()) Invalidate(TRUE);
  UpdateAnimationScale();
}

// Keeps a single window for ZoomPrevious, overwriting the one before. If the layer has no window
// to give, m_bPreviousValid turns false and ZoomPrevious does nothing.
void COmbrixView::RememberWindow() {
  m_bPreviousValid = m_pView->GetWorldWindow(m_previous[0], m_previous[1], m_previous[2], m_previous[3]);
}

void COmbrixView::FitToBox(double x1, double y1, double z1, double x2, double y2, double z2) {
  // Has to come before SetWorldExtents, or the new window would be remembered as the previous one.
  RememberWindow();
  m_pView->SetWorldExtents(x1, y1, z1, x2, y2, z2);
  FinishWindowChange();
  m_bUserZoomed = false;
  UpdateAnimationScale();
}

// Maps the document's extents, or the default box of -50 to 50 without a document, onto the client
// area. m_bZoomBusy makes a nested call return at once. There is no exit between setting and
// clearing it, and a new one would have to clear it, or no later fit would run.
void COmbrixView::FitView(bool bRepaint) {
  if (m_bZoomBusy) return;
  m_bZoomBusy = true;
  m_bToolArmed = false;
  CLayerContext context(*this);
  C3dRect ext(C3dPoint(-kEmptyBox, -kEmptyBox, -kEmptyBox), C3dPoint(kEmptyBox, kEmptyBox, kEmptyBox));
  if (m_pDoc) ext = m_pDoc->GetViewExtents(m_bFitAll);
  // The origin and map mode are set before the client rectangle is asked for, because that
  // rectangle is wanted in logical units.
  if (CDC* dc = m_pView->m_pDC) {
    dc->SetViewportOrg(0, 0);
    dc->SetMapMode(m_nMapMode);
  }
  const RECT client = ClientLogical();
  RememberWindow();
  // Bottom is passed before top, so that the low end of the world's vertical axis lies at the
  // lower edge of the window.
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
  // FitView renews the viewport without a repaint; FitToBox then sets the extents and invalidates
  // once.
  FitView(false);
  C3dRect ext(C3dPoint(-kEmptyBox, -kEmptyBox, -kEmptyBox), C3dPoint(kEmptyBox, kEmptyBox, kEmptyBox));
  if (m_pDoc) ext = m_pDoc->GetViewExtents(m_bFitAll);
  FitToBox(ext.low.x, ext.low.y, ext.low.z, ext.high.x, ext.high.y, ext.high.z);
}

void COmbrixView::ZoomToolpath() {
  // Nothing was executed: no box, nothing to do.
  if (!m_pDoc || m_pDoc->m_MachineTool.rcExtents.IsInvalid()) return;
  // The box is taken from what the last run recorded in the machine tool, not from the geometry,
  // so it covers the moves themselves.
  const C3dRect box = m_pDoc->m_MachineTool.GetExtents();
  CLayerContext context(*this);
  m_bToolArmed = false;
  m_nMouseTool = kToolZoomWindow;
  FitView(false);
  FitToBox(box.low.x, box.low.y, box.low.z, box.high.x, box.high.y, box.high.z);
}

// Turns two picked world points into a window in the coordinates of the current plane: x and y in
// plan, x and z in plane 2, y and z in plane 3, projected values in isometric. In plane 3,
// (5,10,0) and (5,40,20) give u from 10 to 40 and v from 0 to 20; x plays no part.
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
  // Keeps FitView from replacing the new window while it is being set.
  m_bZoomBusy = true;
  CLayerContext context(*this);
  RememberWindow();
  m_pView->SetWorldWindow(u1, v1, u2, v2);
  FinishWindowChange();
  m_bZoomBusy = false;
  m_bUserZoomed = true;
  UpdateAnimationScale();
}

// percent is the size of the new window relative to the old, so more than 100 zooms out. A window
// 200 by 100 at 150 percent has half sizes w = 150 and h = 75; about (100,50) it runs from
// (-50,-25) to (250,125). The centre is in window coordinates, and its z is not used.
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
  // The offset is in pixels and is converted at the current scale. Both corners move by the same
  // amount, so the window keeps its size; a positive cx moves the window right and the picture
  // left.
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
  // The current window and the remembered one change places, so a second call returns to where the
  // first began.
  double current[4];
  const bool valid = m_pView->GetWorldWindow(current[0], current[1], current[2], current[3]);
  m_pView->SetWorldWindow(m_previous[0], m_previous[1], m_previous[2], m_previous[3]);
  std::copy(current, current + 4, m_previous);
  m_bPreviousValid = valid;
  FinishWindowChange();
}

void COmbrixView::ToggleFitSelection() {
  // GetViewExtents receives this flag in each fit, so the choice also holds for later fits, not
  // just the one made here.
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
  // Fitting first gives PixelsToWorld a known scale, so the 12 pixels below don't depend on how
  // far the user had zoomed in.
  FitView(false);
  C3dRect box = m_pDoc ? m_pDoc->GetNamedOrAllExtents(name) : C3dRect(C3dPoint(0, 0, 0), C3dPoint(0, 0, 0));
  const double tiny = 0.00001;
  const double least = m_pView->PixelsToWorld(12);
  // A point has neither width nor height, and a line along an axis lacks one of them. Such a side
  // is widened by a length taken from 12 pixels, so that the extents are never flat.
  if (box.Width() < tiny) box.InflateWidth(least / 2.0);
  if (box.Height() < tiny) box.InflateHeight(least / 2.0);
  // The margin is a tenth of the longer side: a box of 80 by 30 is inflated by 8.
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
  // One step out and one step in nearly cancel, as 1.5 * 0.66 = 0.99: a window 200 wide becomes
  // 300 and then 198.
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

// Works as a toggle: with any tool armed, pan included, it only disarms. Otherwise it starts the
// zoom tool chosen last, 1 for dynamic and 2 for window; other values do nothing.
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
  // The isometric plane has no rulers, because a screen direction there does not follow a single
  // axis.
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
  // The exclusive or leaves just the bits that differ, so an option outside kRepaintOptions can
  // change without a repaint.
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
  // The bits that have a box in the dialog, 0xA1F together. All others travel through dwFlags and
  // are merged back afterwards, so the dialog cannot lose them. A new box needs its bit here, in
  // the fields above and in the sum below.
  constexpr UINT kBoxBits = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x200 | 0x800;
  f.dwFlags = options & ~kBoxBits;
  if (RunNcDialog(m_pDoc, f) != NC_DIALOG_OK) return;

  // A plane outside 1 to 4 is ignored and the current one stays.
  const bool planeChanged = f.nView != m_nViewPlane && f.nView >= 1 && f.nView <= 4;
  if (planeChanged) {
    m_nViewPlane = f.nView;
    CLayerContext context(*this);
    m_pView->SetViewPlane(m_nViewPlane);
  }
  UINT after = static_cast<UINT>(f.dwFlags) & ~kBoxBits;
  // Options 0x809 stand for work surface, names and enhanced profiles; with the names box unticked
  // this gives 0x801.
  after |= (f.bWorkSurface ? 0x1 : 0) | (f.bDepthPlane ? 0x2 : 0) | (f.bNames ? 0x8 : 0) | (f.bSpanNumbers ? 0x10 : 0) |
           (f.bSpanDirections ? 0x4 : 0) | (f.bEnhanceProfiles ? 0x800 : 0) | (f.bIdentify ? 0x200 : 0);
  // Invalidate only marks the window, so the paint that follows already sees the options set on
  // the next line.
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
      // Plane 1 is named after the machine: with a document whose type is not 1 (milling) it is
      // described as Z-X.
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

// Draws one geometry over the present picture in a single pen and raster mode, then puts the old
// pen and mode back. Without a context nothing is drawn. The thickness is in pixels and is
// converted, so the line is equally wide at any zoom.
void COmbrixView::DrawGeometryInPen(const CGeometry& geometry, COLORREF colour, int rop, int flags) {
  CLayerContext context(*this);
  if (!m_pView->m_pDC) return;
  auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
  const int thickness = app ? app->GetGeometryThickness() : g_nGeometryThickness;
  CPen* oldPen = m_pView->SetLinePen(nullptr, m_pView->PixelsToWorld(thickness), colour);
  const int oldRop = m_pView->SetROP2(rop);
  // The geometry draws for the document's kind of machine; it picks its
  // own pen and mode for each span, and keeps ours here.
  if (m_pDoc) flags |= static_cast<int>(m_pDoc->m_nDisplayOptions & DISPLAY_MACHINE_BITS);
  m_pView->EnablePenChanges(FALSE);
  geometry.Draw(*m_pView, flags);
  m_pView->EnablePenChanges(TRUE);
  m_pView->SetROP2(oldRop);
  m_pView->SelectPen(oldPen);
}

// Draws in plain colour, so only a repaint removes it. The arrow bit is masked out even if the
// caller passes it.
void COmbrixView::DrawHighlight(const CGeometry& geometry, COLORREF colour, int flags) {
  DrawGeometryInPen(geometry, colour, R2_COPYPEN, flags & ~kDirectionArrows);
}

// Drawn in XOR mode, so the same call a second time removes the highlight. Inverting the colour
// makes it come out right on white: red 0x0000FF becomes the pen 0xFFFF00, and 0xFFFFFF ^ 0xFFFF00
// is 0x0000FF again. On other backgrounds the colour differs.
void COmbrixView::DrawXorHighlight(const CGeometry& geometry, COLORREF colour, int flags) {
  DrawGeometryInPen(geometry, colour ^ 0xFFFFFF, R2_XORPEN, flags | kDirectionArrows);
}

// Uses the same XOR scheme as DrawXorHighlight: one call draws the marker and the next at the same
// place removes it. The state must therefore be tracked, and OnDraw resets m_bSnapMarkerShown
// because its background fill wipes the marker.
void COmbrixView::DrawSnapMarker(COLORREF colour, bool /*show*/) {
  if (!m_pDoc) return;
  CLayerContext context(*this);
  if (!m_pView->m_pDC) return;
  CPen* oldPen = m_pView->SetLinePen(nullptr, m_pView->PixelsToWorld(3), colour ^ 0xFFFFFF);
  const int oldRop = m_pView->SetROP2(R2_XORPEN);
  m_pDoc->DrawSnapMarkerLines(*m_pView);
  m_pView->SetROP2(oldRop);
  m_pView->SelectPen(oldPen);
}

// ---------------------------------------------------------------------------
// Commands

void COmbrixView::SplitFourViews() {
  if (!m_pFrame) return;
  const bool split = !m_pFrame->IsSplit();
  m_pFrame->SetSplit(split);
  if (!split) {
    m_pFrame->SetActivePane(1, 1);
    m_pFrame->SendCommand(ID_VIEW_PLAN);
    return;
  }
  // Each pane shows its own plane: plan, front, end and isometric.
  static constexpr struct {
    int row, column;
    UINT command;
  } kPanes[] = {{0, 0, ID_VIEW_PLAN}, {1, 0, ID_VIEW_FRONT}, {0, 1, ID_VIEW_END}, {1, 1, ID_VIEW_ISO}};
  for (const auto& pane : kPanes) {
    // The pane is made active before the command is sent, since the command is meant for that
    // pane. Pane (1,1), the isometric one, comes last and stays active.
    m_pFrame->SetActivePane(pane.row, pane.column);
    m_pFrame->SendCommand(pane.command);
  }
}

void COmbrixView::ShowCycleTimes() {
  if (!m_pDoc) return;
  CString path = m_pDoc->GetPathName();
  if (path.IsEmpty()) {
    auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
    const CString folder = app ? app->GetProgramsFolder() : CString();
    path = folder.IsEmpty() ? m_pDoc->GetTitle() : folder + "/" + m_pDoc->GetTitle();
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    // Adds the extension only if the file name has none. Comparing with the last slash ignores
    // dots in folder names: in /jobs.old/Part1 the dot is at 5 and the slash at 9, so .cnc is
    // added. Without slash or dot both are -1, and it is added too.
    if (path.ReverseFind('.') <= slash) path += ".cnc";
  }
  // The table comes from the records of the last run: the program as it
  // ran is kept in the backup first, without touching the modified flag.
  const CString backup = CFolder::MakeBackupFileName(path.GetString());
  // Stays set during the save and the dialog, and is cleared at the end; an early return in
  // between would leave it on.
  m_pDoc->m_bSavingBackup = TRUE;
  const BOOL modified = m_pDoc->GetModifiedFlag();
  m_pDoc->OnSaveDocument(backup.GetString());
  m_pDoc->SetModifiedFlag(modified);
  RegisterCycleTimeDlg();
  CCycleTimeDlgFields fields;
  // The dialog works on the document's own list, not a copy, so the document has to stay alive
  // while it runs.
  fields.pEstimates = &m_pDoc->m_EstimateList;
  fields.nMachineType = m_pDoc->m_nMachineType;
  fields.strTitle = m_pDoc->GetTitle();
  RunNcDialog(m_pDoc, fields);
  m_pDoc->m_bSavingBackup = FALSE;
}

// TRUE means that the id belongs to this view, even if nothing could be done, for example without
// a document. FALSE is left for unknown ids.
BOOL COmbrixView::RunCommand(UINT nID) {
  if (nID >= ID_ADDIN_FIRST && nID <= ID_ADDIN_LAST) {
    CString name;
    if (m_pFrame && m_pFrame->GetAddinName(static_cast<int>(nID - ID_ADDIN_FIRST), name)) m_pFrame->RunAddin(name);
    return TRUE;
  }
  switch (nID) {
    case ID_ZOOM_OUT: ZoomOut(); return TRUE;
    case ID_ZOOM_IN: ZoomIn(); return TRUE;
    // The choice is stored so that ID_ZOOM_TOOL can start the same tool again later.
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
    case ID_EDIT_COPY: CopyDrawing(); return TRUE;
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return TRUE;  // nothing while the graphics view is active
    case ID_DISPLAY_OPTIONS: OnDisplayOptions(); return TRUE;
    case ID_VIEW_FOUR: SplitFourViews(); return TRUE;
    case ID_CYCLE_TIMES: ShowCycleTimes(); return TRUE;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW: OnFilePrintCommand(nID); return TRUE;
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

// For an unknown id it returns FALSE and leaves both outputs untouched, so callers set them
// beforehand, as the constructor's handlers do.
BOOL COmbrixView::GetCommandState(UINT nID, BOOL& bEnabled, BOOL& bChecked) const {
  const bool running = IsRunning();
  const bool geometry = HasGeometry();
  const int machine = m_pDoc ? m_pDoc->m_nMachineType : 0;
  const UINT options = m_pDoc ? m_pDoc->m_nDisplayOptions : 0;
  bool enabled = false;
  bool checked = false;
  if (nID >= ID_ADDIN_FIRST && nID <= ID_ADDIN_LAST) {
    CString name;
    bEnabled = m_pFrame && m_pFrame->GetAddinName(static_cast<int>(nID - ID_ADDIN_FIRST), name) ? TRUE : FALSE;
    bChecked = FALSE;
    return TRUE;
  }
  switch (nID) {
    case ID_ZOOM_OUT:
    // Disabled while a mouse tool is armed, so the window doesn't change by steps in the middle of
    // a tool's work.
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
      // Checked means that the fit is restricted, the opposite of m_bFitAll.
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
      // Machine type 2 has no elevations, while the four-view split below is offered for type 1
      // alone. Without a document the type is 0, which allows the elevations but not the split.
      enabled = machine != 2 && !running;
      checked = m_nViewPlane == plane;
      break;
    }
    case ID_VIEW_FOUR:
      enabled = machine == 1 && !running;
      checked = m_pFrame && m_pFrame->IsSplit();
      break;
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
    case ID_EDIT_COPY:
      enabled = m_pDoc && IsCopyEnabled(m_pDoc->GetGeometryCount(), m_pDoc->GetOperationCount());
      break;
    case ID_EDIT_CUT: enabled = geometry || (m_pDoc && !m_pDoc->m_ProgramList.IsEmpty()); break;
    case ID_EDIT_PASTE: enabled = true; break;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW: enabled = true; break;
    default: return FALSE;
  }
  bEnabled = enabled ? TRUE : FALSE;
  bChecked = checked ? TRUE : FALSE;
  return TRUE;
}

// ---------------------------------------------------------------------------
// Rulers

IMPLEMENT_DYNCREATE(COmbrixView, CCmdTarget)

BOOL COmbrixView::UpdateRulers(int code, int x, int y) {
  if (!m_pFrame || m_nViewPlane == 4 || !IsWindow()) return FALSE;
  RECT client;
  GetClientRect(&client);
  CLayerContext context(*this);
  C3dPoint low;
  C3dPoint high;
  m_pView->DeviceToWorld(POINT{client.left, client.bottom}, low);
  m_pView->DeviceToWorld(POINT{client.right, client.top}, high);
  CRulerInfo info;
  info.code = code;
  info.x = x;
  info.y = y;
  info.metric = 1;
  if (m_pDoc && m_pDoc->IsInchUnits()) {
    // World coordinates are in millimetres, so a range end of 254 shows as 10 on an inch ruler.
    low = low / 25.4;
    high = high / 25.4;
    info.metric = 0;
  }
  // Plan: x and y; front elevation: x and z; end elevation: y and z.
  const auto along = [this](const C3dPoint& p, bool horizontal) {
    if (horizontal) return m_nViewPlane == 3 ? p.y : p.x;
    return m_nViewPlane == 1 ? p.y : p.z;
  };
  // The smaller value is taken as the start, whichever corner it comes from, so the rulers get an
  // ascending range even if an axis runs the other way on screen.
  info.hStart = std::min(along(low, true), along(high, true));
  info.hEnd = std::max(along(low, true), along(high, true));
  info.vStart = std::min(along(low, false), along(high, false));
  info.vEnd = std::max(along(low, false), along(high, false));
  m_pFrame->UpdateRulerInfo(*this, info);
  return TRUE;
}
