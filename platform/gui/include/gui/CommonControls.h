// Messages, notification records and drawing helpers shared by the common
// controls (the list control, its in-place editors, coloured edit fields).
//
// A control tells its parent of what happens with WM_NOTIFY: wParam is the
// control's id, lParam points to a record that starts with an NMHDR. A
// control first offers its own notifications to itself (reflection); what
// it handles there does not reach the parent.
#pragma once

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "gui/Wnd.h"

class QImage;

enum : UINT {
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_DRAWITEM = 0x002B,
  WM_NOTIFY = 0x004E,
  WM_KEYDOWN = 0x0100,
  WM_HSCROLL = 0x0114,
  WM_VSCROLL = 0x0115,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MOUSEWHEEL = 0x020A,
};

// Owner drawing: a list's rows (the control's DrawItem) and BS_OWNERDRAW
// buttons (WM_DRAWITEM to the dialog, wParam the button's id, lParam the
// record; an answer of TRUE says the dialog drew the button, else it is
// drawn as a plain one). pDC draws on the item, rcItem is its area.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_LISTVIEW = 102;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  CWnd* hwndItem = nullptr;
  CDC* pDC = nullptr;
  RECT rcItem;
  LPARAM itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Scroll-bar codes, in the low word of WM_HSCROLL and WM_VSCROLL's wParam
// (the position of SB_THUMBPOSITION in the high word).
enum : UINT {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
};
enum : UINT { SB_LINELEFT = SB_LINEUP, SB_LINERIGHT = SB_LINEDOWN, SB_PAGELEFT = SB_PAGEUP, SB_PAGERIGHT = SB_PAGEDOWN };

// Virtual keys of WM_KEYDOWN.
enum : UINT {
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_UP = 0x26,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_F2 = 0x71,
};

struct NMHDR {
  CWnd* hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  int code = 0;
};

// UDN_DELTAPOS of an up-down control (core/DialogItems.h): the position
// and the change the user asks for (-1 the up arrow, 1 the down arrow).
struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;
};

// The common notification codes NM_CLICK and NM_DBLCLK are in
// core/DialogItems.h.

// System colours of the controls and of the active window's caption.
enum : int {
  COLOR_ACTIVECAPTION = 2,
  COLOR_WINDOW = 5,
  COLOR_WINDOWTEXT = 8,
  COLOR_HIGHLIGHT = 13,
  COLOR_HIGHLIGHTTEXT = 14,
  COLOR_BTNFACE = 15,
  COLOR_GRAYTEXT = 17,
};
// The colour of the platform's palette for the index (black for others).
// The palette has no caption colour: the active caption is the classic
// desktop's dark caption blue, which reads on light window backgrounds.
COLORREF GetSysColor(int nIndex);

// Drawing that the plain context does not offer, for the contexts of this
// layer (image and window contexts, the printer context); other contexts
// draw nothing. Rectangles and points are logical units.
void FillSolidRect(CDC* pDC, const RECT& rect, COLORREF color);
// The image at (x, y), blended over what is there by its alpha.
void DrawImage(CDC* pDC, int x, int y, const QImage& image);
// A dotted frame just inside the rectangle, inverting the pixels.
void DrawFocusRect(CDC* pDC, const RECT& rect);

// The text as it fits into nWidth with nOffset added (measured in the
// context's font): the text itself when it fits, else as many leading
// characters as fit followed by "..." (one character and "..." at the
// least).
CString MakeShortString(CDC* pDC, const CString& text, int nWidth, int nOffset);

// A control's notification: the header filled from the control, offered
// to the control itself first (reflect answers TRUE when it handled it,
// with the answer in *pResult), then sent to the parent unless the control
// went meanwhile (alive, a copy of its flag, cleared). The answer.
LRESULT SendControlNotify(CWnd& control, NMHDR& nm, int code, std::shared_ptr<bool> alive,
                          const std::function<BOOL(NMHDR&, LRESULT*)>& reflect);
