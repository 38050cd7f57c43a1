// The graphics view's mouse and keys: clicks and windows for the pick mode,
// the mouse tools (zoom window, dynamic zoom, pan), the middle button's
// pan, the wheel, the zoom, pan and replay-speed keys, Escape and the
// digitise hot keys. While a program runs every handler does nothing but
// Escape, which stops the run.
#include <QWidget>
#include <cmath>

#include "OmbrixViewContext.h"
#include "sharedviews/RulerView.h"
#include "camapp/DisplaySettings.h"
#include "camapp/OmbrixDoc.h"
#include "gui/CommonControls.h"
#include "model/MachineToolStatus.h"
#include "model/RunFlags.h"
#include "views/MainFrame.h"
#include "views/OmbrixView.h"
#include "sharedviews/RulerView.h"

namespace {

// The replay speed steps.
constexpr int kSlowestReplay = -3;
// OnChar tests these limits before each step, which keeps the speed from -3 to 3.
constexpr int kFastestReplay = 3;
// The digitise hot keys' actions.
enum : DWORD {
  // Each action is one bit, but RunDigitiseHotKey compares whole values, so a combination of bits
  // matches no case. Zero stands for a key without an action.
  kHotNormal = 1,
  kHotX = 2,
  kHotY = 4,
  kHotZ = 8,
  kHotBox = 16,
  kHotErase = 256,
  kHotReplay = 512,
  kHotMill = 4096,
  kHotDrill = 8192,
  kHotQuit = 16384,
  kHotZoomIn = 65536,
  kHotZoomOut = 131072,
};

// Gives null if the main window is of another type, so callers test it before showing a menu.
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

}  // namespace

int COmbrixView::OnCreate(CREATESTRUCT* lpCreateStruct) {
  const int result = CWnd::OnCreate(lpCreateStruct);
  // The view follows the mouse without a button (snap marker, hover) and
  // takes the keys once clicked.
  if (QWidget* w = GetSafeHwnd()) {
    w->setMouseTracking(true);
    w->setFocusPolicy(Qt::StrongFocus);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Buttons

void COmbrixView::OnLButtonDown(UINT /*nFlags*/, POINT point) {
  if (IsRunning()) return;
  // With the capture, moves and the release arrive even when the mouse leaves the view;
  // OnLButtonUp relies on it.
  SetCapture();
  UINT cursor = IDC_ARROW_POINTER;
  // A rubber band serves both picking, when no tool is armed, and the zoom window. The other tools
  // work from the mouse moves alone.
  if (!m_bToolArmed || m_nMouseTool == kToolZoomWindow) BeginRubberBand(point);
  else cursor = m_nMouseTool == kToolDynamicZoom ? IDC_MAGNIFIER : IDC_PAN;
  CWnd::SetCursor(GetCursor(cursor));
}

void COmbrixView::OnLButtonUp(UINT nFlags, POINT point) {
  // A release without the capture belongs to a press that did not start here, or one whose capture
  // was lost, and is ignored.
  if (IsRunning() || GetCapture() != this) return;
  m_lastMouse = point;
  CLayerContext context(*this);
  const int mode = GetPickMode();
  EndRubberBand(point);
  ReleaseCapture();
  PickState& s = SharedPickState();
  if (m_bToolArmed) {
    if (m_nMouseTool == kToolZoomWindow) {
      // EndRubberBand comes first, so that the band is finished before its two corners are
      // converted to world points at height 0.
      m_pView->DeviceToWorld(s.anchor, 0.0, s.first);
      m_pView->DeviceToWorld(s.corner, 0.0, s.second);
      ZoomToWindow(s.first, s.second);
      RedrawDigitise();
    }
    // An armed tool never completes a pick; pan and dynamic zoom have already done their work
    // during the moves.
    return;
  }
  FinishPick(nFlags, point, mode);
}

void COmbrixView::OnMButtonDown(UINT /*nFlags*/, POINT /*point*/) {
  if (IsRunning()) return;
  SetCapture();
  CWnd::SetCursor(GetCursor(IDC_PAN));
  // Arms the pan whatever tool was set before. The release does not bring that tool back but
  // leaves the zoom window set and disarmed.
  m_bToolArmed = true;
  m_nMouseTool = kToolPan;
}

void COmbrixView::OnMButtonUp(UINT /*nFlags*/, POINT /*point*/) {
  if (IsRunning()) return;
  m_bToolArmed = false;
  m_nMouseTool = kToolZoomWindow;
  ReleaseCapture();
}

void COmbrixView::OnRButtonDown(UINT /*nFlags*/, POINT point) {
  if (IsRunning()) return;
  const int mode = GetPickMode();
  POINT screen = point;
  ClientToScreen(&screen);
  if (mode == kPickDigitise) {
    if (CMainFrame* frame = MainFrame()) frame->ShowDigitiseMenu(screen.x, screen.y);
    return;
  }
  // With nothing to pick and no operation pending, the button opens the view menu if a tool is
  // armed, else the display options. In other cases the pick menu follows.
  if (mode == kPickNone && !(m_pDoc && m_pDoc->HasPendingOperation())) {
    if (m_bToolArmed) {
      if (CMainFrame* frame = MainFrame()) frame->ShowViewMenu(screen.x, screen.y);
      return;
    }
    const std::shared_ptr<bool> alive = m_alive;
    OnDisplayOptions();
    // The view may be gone once the options close, so the flag copied beforehand decides whether
    // Default may still be called.
    if (*alive) Default();
    return;
  }
  const std::shared_ptr<bool> alive = m_alive;
  ShowPickMenu(point, mode);
  if (*alive) Default();
}

// ---------------------------------------------------------------------------
// Moving the mouse

void COmbrixView::OnMouseMove(UINT nFlags, POINT point) {
  // Windows can send a move message without any motion; dropping it avoids needless hover and
  // ruler work.
  if (point.x == m_lastMouse.x && point.y == m_lastMouse.y) return;
  if (IsRunning()) {
    Default();
    return;
  }
  UpdateRulers(CRulerInfo::kCursorMark, point.x, point.y);
  CLayerContext context(*this);
  ClearHover();
  // The offsets must be taken before m_lastMouse is overwritten, or they would be zero.
  const int dx = point.x - m_lastMouse.x;
  const int dy = point.y - m_lastMouse.y;
  m_lastMouse = point;
  TrackMouse(point);
  // Hover and snap tracking above work without a button; everything below is dragging and needs
  // the capture.
  if (GetCapture() != this) return;
  if (nFlags & MK_MBUTTON) {
    // The drawing follows the mouse.
    PanBy(SIZE{-dx, dy});
    RedrawDigitise();
    return;
  }
  if (!(nFlags & MK_LBUTTON)) return;
  if (!m_bToolArmed) {
    DragRubberBand(point);
    CWnd::SetCursor(GetCursor(IDC_ARROW_POINTER));
    return;
  }
  switch (m_nMouseTool) {
    case kToolPan:
      PanBy(SIZE{-dx, dy});
      RedrawDigitise();
      break;
    case kToolZoomWindow: DragRubberBand(point); break;
    case kToolDynamicZoom: {
      // Left or down makes the drawing smaller, right or up larger.
      const double angle = C3dPoint(0, 0, 0).Absang(C3dPoint(dx, -dy, 0)) * 180.0 / M_PI;
      ZoomAbout(GetWindowCentre(), angle > 135.0 && angle < 315.0 ? 102 : 98);
      RedrawDigitise();
      break;
    }
    default: break;
  }
}

BOOL COmbrixView::OnMouseWheel(UINT /*nFlags*/, short zDelta, POINT /*pt*/) {
  if (IsRunning()) return TRUE;
  // Only the sign of the turn counts, not its size. The two factors nearly cancel, 1.10 * 0.91 =
  // 1.001, so a step forth and back returns almost to the same scale.
  ZoomAbout(GetWindowCentre(), zDelta > 0 ? 110 : 91);
  return TRUE;
}

BOOL COmbrixView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (nHitTest != HTCLIENT) return CWnd::OnSetCursor(pWnd, nHitTest, message);
  if (m_bReady && m_pDoc) m_pDoc->UpdatePrompt();
  // The pick mode's cursor comes first; 0 means it has none, and the tool's cursor is used.
  UINT id = GetPickCursorId(GetPickMode(), m_nViewPlane, SharedPickState().bShift);
  if (id == 0) id = GetToolCursorId();
  if (HCURSOR cursor = GetCursor(id)) {
    CWnd::SetCursor(cursor);
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// ---------------------------------------------------------------------------
// Keys

C3dPoint COmbrixView::MouseAtToolHeight() {
  C3dPoint at;
  if (!m_pDoc) return at;
  const CMachineTool& machine = m_pDoc->m_MachineTool;
  CLayerContext context(*this);
  m_pView->DeviceToWorld(m_lastMouse, machine.GetPosition(machine.nTurret).z, at);
  return at;
}

void COmbrixView::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  if (IsRunning()) return;
  // Stays zero without a window, which makes the arrow keys' pan steps zero too.
  RECT client{0, 0, 0, 0};
  if (IsWindow()) GetClientRect(&client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  switch (nChar) {
    case VK_SHIFT: SharedPickState().bShift = true; return;
    // Escape is left to OnChar, which gets it as a character.
    case VK_ESCAPE: return;
    case VK_PRIOR:
    case VK_NEXT: {
      // While digitising, the zoom centres on the mouse, so the spot being worked on is kept in
      // view.
      const C3dPoint centre = IsDigitising() ? MouseAtToolHeight() : GetWindowCentre();
      ZoomAbout(centre, nChar == VK_PRIOR ? 25 : 100);
      m_bUserZoomed = true;
      RedrawDigitise();
      return;
    }
    case VK_HOME: ZoomDrawing(); return;
    // An arrow key pans by a fifteenth of the client area: 60 pixels at a width of 900. These
    // cases break rather than return, to reach the redraw at the end.
    case VK_LEFT: PanBy(SIZE{-w / 15, 0}); break;
    case VK_RIGHT: PanBy(SIZE{w / 15, 0}); break;
    case VK_UP: PanBy(SIZE{0, h / 15}); break;
    case VK_DOWN: PanBy(SIZE{0, -h / 15}); break;
    default: Default(); return;
  }
  RedrawDigitise();
}

void COmbrixView::OnKeyUp(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  if (IsRunning()) return;
  if (nChar == VK_SHIFT) SharedPickState().bShift = false;
  else Default();
}

void COmbrixView::OnChar(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  // Escape is taken here during a run or outside digitising. While digitising without a run it
  // goes through the hot key lookup like other characters.
  if (nChar == VK_ESCAPE && (IsRunning() || !IsDigitising())) {
    const bool running = g_Running != 0;
    if (running) {
      // Lowering the run flag and raising the cancel flag ask the run to stop. The status is
      // updated only after both are set.
      g_Running = 0;
      g_UserCancel = 1;
    }
    m_bToolArmed = false;
    m_nMouseTool = kToolZoomWindow;
    if (running) GetMachineStatus().UpdateState();
    return;
  }
  if (IsRunning()) return;
  if (IsDigitising()) {
    // While digitising, the hot key table has the keyboard to itself; the speed and repaint keys
    // below are not reached.
    const DWORD action = FindDigitiseHitkeyAction(static_cast<int>(nChar));
    if (action) RunDigitiseHotKey(action);
    else Default();
    return;
  }
  switch (nChar) {
    // Both characters are accepted, so on layouts where they share a key Shift is not needed.
    case '+':
    case '=':
      if (g_AnimationSpeed < kFastestReplay) {
        ++g_AnimationSpeed;
        GetMachineStatus().UpdateState();
      }
      return;
    case '-':
    case '_':
      if (g_AnimationSpeed > kSlowestReplay) {
        --g_AnimationSpeed;
        GetMachineStatus().UpdateState();
      }
      return;
    case 'R':
    case 'r':
      if (IsWindow()) Invalidate(TRUE);
      return;
    default: Default(); return;
  }
}

void COmbrixView::RunDigitiseHotKey(DWORD action) {
  // Read once before the action, so a dialog or zoom that follows cannot shift the point.
  const C3dPoint at = MouseAtToolHeight();
  switch (action) {
    case kHotNormal:
    case kHotX:
    case kHotY:
    case kHotZ:
    // The action value itself is passed as the axis, so the bits for X, Y and Z must equal the
    // kDigitise constants that DigitiseMove switches on.
    case kHotBox: DigitiseMove(at, static_cast<int>(action)); break;
    case kHotErase: EraseLastDigitisePoint(); break;
    case kHotReplay: ReplayDigitise(); break;
    case kHotMill: SetDigitiseMode(2); break;
    // This 1 must equal CDigPoint::kDrill, or SetDigitiseMode would show the milling prompt.
    case kHotDrill: SetDigitiseMode(1); break;
    case kHotQuit:
      // An armed tool is dropped first; only a further press asks whether to finish.
      if (m_bToolArmed) {
        m_bToolArmed = false;
        m_nMouseTool = kToolZoomWindow;
      } else {
        QuitDigitise();
      }
      break;
    case kHotZoomIn:
    case kHotZoomOut:
      ZoomAbout(at, action == kHotZoomIn ? 25 : 100);
      m_bUserZoomed = true;
      RedrawDigitise();
      break;
    default: Default(); break;
  }
}

void COmbrixView::OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  // Normal Alt key handling runs first. If the key is also a digitise hot key, the focus is taken
  // back from whatever that handling gave it to, and OnChar runs the action.
  Default();
  if (!IsDigitising() || FindDigitiseHitkeyAction(static_cast<int>(nChar)) == 0) return;
  SetFocus();
  OnChar(nChar, nRepCnt, nFlags);
}
