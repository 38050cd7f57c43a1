// CWnd: a window of the suite over a Qt widget. Windows carry numeric ids
// (a dialog's controls are found by them), receive numbered messages sent
// at once or posted to the event queue, route command ids to their
// handlers and keep timers.
//
// System events of the widget arrive as the classic messages (WM_CREATE,
// WM_SIZE, WM_PAINT, WM_ERASEBKGND, WM_LBUTTONDOWN, WM_TIMER, WM_CLOSE …)
// and are dispatched to the virtual handlers OnCreate, OnSize, OnPaint …;
// each base handler runs the default handling. Private messages (WM_USER
// and up) go to the handlers a class puts into its message map with
// MapMessage.
//
// A window that paints itself (SetOwnPainting) keeps a backing image of its
// client area: WM_ERASEBKGND and WM_PAINT draw into it when the window has
// been invalidated, and the screen shows the image (see ScreenDC.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/CmdTarget.h"
#include "core/DialogItems.h"
#include "core/Types.h"
#include "gui/CmdRouting.h"

class QEvent;
class QImage;
class QWidget;
class CDC;
struct CursorObject;

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using UINT_PTR = uintptr_t;

enum : UINT {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_SIZE = 0x0005,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_ERASEBKGND = 0x0014,
  WM_NCLBUTTONDOWN = 0x00A1,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_USER = 0x0400,
  WM_APP = 0x8000,
};

// Hit-test codes.
enum : int { HTCLIENT = 1, HTCAPTION = 2 };

// Window styles (WS_*) and control notifications (BN_*, EN_*, CBN_*) come
// from core/DialogItems.h; the extended styles are the window layer's.
enum : DWORD { WS_EX_TOPMOST = 0x00000008, WS_EX_LAYERED = 0x00080000 };

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5 };

// SetWindowPos and RedrawWindow flags.
enum : UINT { SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004, SWP_NOACTIVATE = 0x0010 };
enum : UINT {
  RDW_INVALIDATE = 0x0001,
  RDW_ERASE = 0x0004,
  RDW_ALLCHILDREN = 0x0080,
  RDW_UPDATENOW = 0x0100,
  RDW_FRAME = 0x0400,
};

// Mouse-key flags of the mouse messages.
enum : UINT { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008, MK_MBUTTON = 0x0010 };

// The other input messages (WM_KEYDOWN, WM_RBUTTONDOWN and WM_MOUSEWHEEL
// are in gui/CommonControls.h). WM_SETCURSOR: wParam the window under the
// mouse, lParam the hit test and the mouse message. Key messages: wParam
// the virtual key or the character, lParam the repeat count in the low
// word and KF_ALTDOWN / KF_REPEAT in the high word. WM_SYSCHAR is a
// character typed with Alt. WM_MOUSEWHEEL: the mouse-key flags and the
// signed wheel delta (120 a notch, above 0 away from the user) in wParam,
// the screen point in lParam.
enum : UINT {
  WM_SETCURSOR = 0x0020,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSCHAR = 0x0106,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
};
enum : UINT { KF_ALTDOWN = 0x2000, KF_REPEAT = 0x4000 };
// Virtual keys besides those of gui/CommonControls.h; letters and digits
// are their upper-case characters.
enum : UINT { VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_LEFT = 0x25, VK_RIGHT = 0x27 };

constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(MAKELONG(static_cast<WORD>(lo), static_cast<WORD>(hi)));
}
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<SHORT>(LOWORD(static_cast<DWORD>(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<SHORT>(HIWORD(static_cast<DWORD>(l))); }

struct CREATESTRUCT {
  DWORD dwExStyle = 0;
  CString lpszName;
  DWORD style = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  class CWnd* pParent = nullptr;
  UINT id = 0;
};

// A window region: a union of rectangles in window coordinates.
class CRgn {
 public:
  void CreateRectRgn(int x1, int y1, int x2, int y2);
  // Adds a rectangle (empty ones are ignored).
  void UnionRect(const RECT& rect);
  void SetEmpty() { m_rects.clear(); }
  bool IsEmpty() const { return m_rects.empty(); }
  BOOL PtInRegion(int x, int y) const;
  const std::vector<RECT>& Rects() const { return m_rects; }

 private:
  std::vector<RECT> m_rects;
};

// A window is a command target: it routes command ids and can be handed to
// automation clients. Its first reference stays with its owner, who
// destroys it; a client gets the window's dispatch interface with a
// reference added (GetIDispatch(true)) and releases only that one.
class CWnd : public CCmdTarget {
 public:
  CWnd();
  ~CWnd() override;

  // Creation: a child window with WS_CHILD, else a top-level window owned
  // by the parent's window (WS_POPUP: without frame). WM_CREATE is sent;
  // its handler answering -1 destroys the window and fails the creation.
  BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                CWnd* pParentWnd, UINT nID = 0);
  BOOL Create(LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0);
  // Takes over a widget made elsewhere (a dialog's control): its events
  // reach this object's handlers; it stays owned by its parent widget.
  BOOL SubclassWidget(QWidget* widget);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // Sends WM_DESTROY, destroys the widget (when this object made it), then
  // calls PostNcDestroy, which may delete the object.
  virtual BOOL DestroyWindow();

  QWidget* GetSafeHwnd() const;
  bool IsWindow() const { return GetSafeHwnd() != nullptr; }
  // The object that made or took over a widget; null for any other.
  static CWnd* FromWidget(const QWidget* widget);

  // Ids and the window tree.
  int GetDlgCtrlID() const;
  void SetDlgCtrlID(int nID);
  // A descendant (not inside another top-level window) with the id; the
  // object stays valid as long as this window. Null when there is none.
  CWnd* GetDlgItem(int nID) const;
  CWnd* GetParent() const;
  // The window that owns the dialogs of a parent: the parent's top-level
  // window, else the program's main window; null when there is neither.
  static CWnd* GetSafeOwner(CWnd* pParent = nullptr);

  // Texts of the window or of its controls by id.
  void SetWindowText(LPCSTR lpszString);
  void GetWindowText(CString& rString) const;
  CString GetWindowText() const;
  void SetDlgItemText(int nID, LPCSTR lpszString);
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  // Check boxes and radio buttons: 0, 1 or 2 (indeterminate).
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;

  // State.
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  CWnd* SetFocus();
  // The window with the keyboard focus, when it is one of the suite's.
  static CWnd* GetFocus();

  // Geometry; window rectangles in screen coordinates.
  void GetClientRect(RECT* lpRect) const;
  void GetWindowRect(RECT* lpRect) const;
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  // pWndInsertAfter non-null brings the window to the top.
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  // Centres over the owner (or pAlternateOwner), else on the screen.
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  void ClientToScreen(POINT* lpPoint) const;
  void ScreenToClient(POINT* lpPoint) const;

  // Styles.
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd);

  // Shape: the window keeps only the region's pixels (null: all of them).
  int SetWindowRgn(const CRgn* pRgn, BOOL bRedraw);
  // False when the window has no region.
  BOOL GetWindowRgn(CRgn& rgn) const;
  // Whole-window opacity, 0 to 255.
  void SetWindowAlpha(BYTE alpha);

  // Painting.
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(const RECT* lpRect, BOOL bErase = TRUE);
  void UpdateWindow();
  BOOL RedrawWindow(UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // A context on the client area (a CClientDC); ReleaseDC shows what it drew.
  CDC* GetDC();
  int ReleaseDC(CDC* pDC);
  // The backing image of the client area, made on first use at the client
  // size (and remade at the new size when it differs).
  QImage& GetBackingImage();
  // Shows a rectangle of the backing image on the screen at once.
  void ShowBacking(const RECT& rect);

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Queued; delivered unless the window is gone by then. FALSE without a window.
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // To every descendant window that is one of the suite's objects.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);

  // The mouse: a window that takes the capture gets every mouse message
  // until it releases it (or is destroyed). The cursor shows while the
  // mouse is over the window; null puts back the arrow (gui/Cursor.h).
  CWnd* SetCapture();
  static CWnd* GetCapture();
  static BOOL ReleaseCapture();
  void SetCursor(const CursorObject* cursor);

  // Timers: WM_TIMER with the id every nElapse ms until killed. Setting an
  // id again restarts it. 0 when the window does not exist.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
  BOOL KillTimer(UINT_PTR nIDEvent);

 protected:
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PostNcDestroy() {}
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default handling of the message being dispatched.
  LRESULT Default();
  // WM_COMMAND: offers the id to OnCmdMsg; FALSE when nothing handled it.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

  virtual int OnCreate(CREATESTRUCT* lpCreateStruct);
  virtual void OnDestroy();
  virtual void OnSize(UINT nType, int cx, int cy);
  virtual BOOL OnEraseBkgnd(CDC* pDC);
  virtual void OnPaint();
  virtual void OnLButtonDown(UINT nFlags, POINT point);
  virtual void OnLButtonUp(UINT nFlags, POINT point);
  virtual void OnMouseMove(UINT nFlags, POINT point);
  // The other buttons, the wheel, the cursor and the keys; each base
  // handler lets the widget have the event. The right button's release and
  // the double clicks stay the widget's.
  virtual void OnRButtonDown(UINT nFlags, POINT point);
  virtual void OnMButtonDown(UINT nFlags, POINT point);
  virtual void OnMButtonUp(UINT nFlags, POINT point);
  virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, POINT pt);
  // Sent before every mouse move over the window; TRUE when the handler
  // set the cursor.
  virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnTimer(UINT_PTR nIDEvent);
  virtual void OnClose();

  // Any event of the widget before it is turned into a message; true
  // consumes it.
  virtual bool OnWidgetEvent(QEvent* event);

  // Puts a handler of a message into this object's message map; it comes
  // before the built-in dispatch.
  void MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> handler);
  // Windows that paint themselves say so before they are created.
  void SetOwnPainting(bool bOwn);
  bool HasOwnPainting() const;
  // Controls whose look follows states the widget changes by itself
  // (pressed, checked, focused) paint anew on every paint event.
  void SetRedrawOnExpose(bool bRedraw);

 private:
  friend class CWndBridge;
  struct Impl;
  void AttachWidget(QWidget* widget, bool bOwned, bool bPermanent);
  void DetachWidget();
  bool HandleWidgetEvent(QEvent* event);
  void RunPaintCycle();
  std::unique_ptr<Impl> m_p;

 protected:
  // Cleared by the destructor, so that a dispatch whose handler deleted the
  // object touches nothing of it afterwards.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The program's main window (null until the program sets it).
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* pWnd);

// Creates the process's widget application object when there is none yet
// (on the offscreen platform when no display is set). False when another
// kind of application object exists already, with which no window can be
// made.
bool EnsureWidgetApplication();
