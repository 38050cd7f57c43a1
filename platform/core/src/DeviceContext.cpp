/*
 * Keeps the drawing state of a surface and passes drawing calls to hooks such as OnLine,
 * OnRectangle, OnText and OnStretchDIBits. Pens, brushes and fonts are plain descriptions with a
 * handle number, and SelectObject copies their values into the context. The conversion functions
 * combine the map mode, the resolution and the viewport origin. Between BeginPath and EndPath,
 * lines, rectangles and text are collected instead of drawn; FillPath, StrokePath or
 * StrokeAndFillPath then sends them out and empties the path.
 */
#include "core/DeviceContext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// 0 stands for an object without a handle, so counting starts at 1.
std::atomic<DWORD> g_nextHandle{1};

int RoundHalfAway(double v) {
  if (!(v == v)) return 0;  // NaN
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  // The cast truncates toward zero, so half a unit is added first: -2.5 becomes -3.0 and gives -3.
  // The limits are tested before the cast because converting a double outside the range of int is
  // undefined.
  v = v < 0 ? v - 0.5 : v + 0.5;
  if (v >= kMax) return std::numeric_limits<int>::max();
  if (v <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

RECT Normalised(const RECT& r) {
  RECT n;
  n.left = std::min(r.left, r.right);
  n.right = std::max(r.left, r.right);
  n.top = std::min(r.top, r.bottom);
  n.bottom = std::max(r.top, r.bottom);
  return n;
}

}  // namespace

void SetFaceName(LOGFONT& lf, const char* name) {
  // Clearing the whole array also supplies the terminator, as at most size - 1 bytes are copied.
  std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
  if (!name) return;
  size_t n = std::strlen(name);
  if (n > sizeof(lf.lfFaceName) - 1) {
    // name[n] is now the first byte dropped; if it continues a character, the loop moves n back to
    // that character's lead byte.
    n = sizeof(lf.lfFaceName) - 1;
    // Never cut a UTF-8 character in two.
    while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(lf.lfFaceName, name, n);
}

CString LabelTextToDraw(const char* text) {
  std::string drawn;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '&') {
      // A single '&' is dropped and a doubled one is drawn once: "&Plik && druk" gives "Plik &
      // druk". A single '&' at the end disappears too.
      if (p[1] != '&') continue;
      ++p;
    }
    drawn += *p;
  }
  return CString(drawn);
}

// ---------------------------------------------------------------------------
// GDI objects

// Out of line, so that the framework core alone holds the vtables.
CGdiObject::~CGdiObject() = default;
CPen::~CPen() = default;
CBrush::~CBrush() = default;
CFont::~CFont() = default;

// Clears the handle alone; a context keeps the values it copied when the object was selected.
BOOL CGdiObject::DeleteObject() {
  if (m_hObject == 0) return FALSE;
  m_hObject = 0;
  return TRUE;
}

// Each creation takes a fresh number, even if the object already had one.
void CGdiObject::TakeNewHandle() {
  DWORD h = g_nextHandle.fetch_add(1);
  if (h == 0) h = g_nextHandle.fetch_add(1);  // after a wrap-around
  m_hObject = h;
}

BOOL CPen::CreatePen(int nStyle, int nWidth, COLORREF color) {
  if (nStyle < PS_SOLID || nStyle > PS_NULL || nWidth < 0) return FALSE;
  m_log.lopnStyle = nStyle;
  m_log.lopnWidth = nWidth;
  m_log.lopnColor = color & 0x00FFFFFF;
  TakeNewHandle();
  return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  m_color = color & 0x00FFFFFF;
  m_bHollow = false;
  TakeNewHandle();
  return TRUE;
}

BOOL CBrush::CreateHollowBrush() {
  m_bHollow = true;
  TakeNewHandle();
  return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT& lf) {
  m_log = lf;
  // The caller's array may lack a terminator.
  m_log.lfFaceName[sizeof(m_log.lfFaceName) - 1] = 0;
  TakeNewHandle();
  return TRUE;
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT& lf, const CDC* pDC) {
  constexpr LONG kMaxTenths = 100000;
  if (lf.lfHeight > kMaxTenths || lf.lfHeight < -kMaxTenths) return FALSE;
  // lfHeight is in tenths of a point here. Without a context, 96 dpi and pixel units are assumed:
  // 120, or 12 points, gives 120 * 96 / 720 = 16 pixels.
  int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
  // Tenths of a point to pixels (a point is 1/72 inch), then to logical units.
  SIZE size{0, RoundHalfAway(std::abs(static_cast<double>(lf.lfHeight)) * dpi / 720.0)};
  if (pDC) pDC->DPtoLP(&size);
  LOGFONT converted = lf;
  // In MM_LOMETRIC at 96 dpi those 16 pixels become 42 units, stored as -42. Windows reads a
  // negative lfHeight as character height, a positive one as cell height.
  converted.lfHeight = -std::abs(size.cy);
  return CreateFontIndirect(converted);
}

// ---------------------------------------------------------------------------
// Device context

CDC::CDC() {
  // The stock objects are created before anything is selected, because SelectObject falls back on
  // them for an object without a handle.
  m_stockPen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  m_stockBrush.CreateSolidBrush(RGB(255, 255, 255));
  LOGFONT lf;
  lf.lfWeight = FW_NORMAL;
  m_stockFont.CreateFontIndirect(lf);
  SelectObject(&m_stockPen);
  SelectObject(&m_stockBrush);
  SelectObject(&m_stockFont);
}

CDC::~CDC() = default;

int CDC::GetDeviceCaps(int nIndex) const {
  switch (nIndex) {
    case HORZRES: return GetSurfaceSize().cx;
    case VERTRES: return GetSurfaceSize().cy;
    case LOGPIXELSX:
    case LOGPIXELSY: return m_nDpi;
    default: return 0;
  }
}

int CDC::SetMapMode(int nMapMode) {
  // An unsupported mode returns 0 and leaves the current one in place.
  if (nMapMode != MM_TEXT && nMapMode != MM_LOMETRIC && nMapMode != MM_HIMETRIC) return 0;
  int old = m_nMapMode;
  m_nMapMode = nMapMode;
  return old;
}

POINT CDC::SetViewportOrg(int x, int y) {
  POINT old = m_viewportOrg;
  m_viewportOrg = POINT{x, y};
  return old;
}

double CDC::LogicalPerPixel() const {
  switch (m_nMapMode) {
    case MM_LOMETRIC: return 254.0 / m_nDpi;
    case MM_HIMETRIC: return 2540.0 / m_nDpi;
    default: return 1.0;
  }
}

// Scales first and adds the viewport origin last, since the origin is in pixels. In MM_LOMETRIC at
// 96 dpi with origin (10, 20), the point (254, -254) becomes (96 + 10, 96 + 20) = (106, 116).
void CDC::LPtoDP(POINT* lpPoints, int nCount) const {
  const double k = 1.0 / LogicalPerPixel();
  const double ySign = IsYUp() ? -1.0 : 1.0;
  for (int i = 0; i < nCount; ++i) {
    POINT& p = lpPoints[i];
    p.x = RoundHalfAway(p.x * k) + m_viewportOrg.x;
    p.y = RoundHalfAway(ySign * p.y * k) + m_viewportOrg.y;
  }
}

void CDC::DPtoLP(POINT* lpPoints, int nCount) const {
  const double k = LogicalPerPixel();
  const double ySign = IsYUp() ? -1.0 : 1.0;
  for (int i = 0; i < nCount; ++i) {
    POINT& p = lpPoints[i];
    // The origin comes off before scaling. Both directions round, so a round trip can lose detail:
    // 1 unit in MM_LOMETRIC at 96 dpi becomes pixel 0 and returns as 0.
    p.x = RoundHalfAway(static_cast<double>(p.x - m_viewportOrg.x) * k);
    p.y = RoundHalfAway(ySign * static_cast<double>(p.y - m_viewportOrg.y) * k);
  }
}

void CDC::LPtoDP(RECT* lpRect) const {
  // The corners are converted one by one, so a y-up mode can leave top greater than bottom; code
  // that needs them in order applies Normalised.
  POINT pts[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
  LPtoDP(pts, 2);
  *lpRect = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

void CDC::DPtoLP(RECT* lpRect) const {
  POINT pts[2] = {{lpRect->left, lpRect->top}, {lpRect->right, lpRect->bottom}};
  DPtoLP(pts, 2);
  *lpRect = RECT{pts[0].x, pts[0].y, pts[1].x, pts[1].y};
}

void CDC::LPtoDP(SIZE* lpSize) const {
  // A size has no position, so neither the origin nor the y sign applies.
  const double k = 1.0 / LogicalPerPixel();
  lpSize->cx = RoundHalfAway(lpSize->cx * k);
  lpSize->cy = RoundHalfAway(lpSize->cy * k);
}

void CDC::DPtoLP(SIZE* lpSize) const {
  const double k = LogicalPerPixel();
  lpSize->cx = RoundHalfAway(lpSize->cx * k);
  lpSize->cy = RoundHalfAway(lpSize->cy * k);
}

// Copies the pen's values now, so a pen created again later takes effect only when it is selected
// again. A pen without a handle gets the stock values, yet its pointer is still what the next call
// returns. The context does not take ownership.
CPen* CDC::SelectObject(CPen* pPen) {
  if (!pPen) return nullptr;
  CPen* old = m_pPen;
  m_pPen = pPen;
  m_pen = pPen->GetSafeHandle() ? pPen->GetLogPen() : m_stockPen.GetLogPen();
  m_penHandle = pPen->GetSafeHandle() ? pPen->GetSafeHandle() : m_stockPen.GetSafeHandle();
  return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
  if (!pBrush) return nullptr;
  CBrush* old = m_pBrush;
  m_pBrush = pBrush;
  const CBrush& from = pBrush->GetSafeHandle() ? *pBrush : m_stockBrush;
  m_brushColor = from.GetColor();
  m_bBrushHollow = from.IsHollow();
  return old;
}

CFont* CDC::SelectObject(CFont* pFont) {
  if (!pFont) return nullptr;
  CFont* old = m_pFont;
  m_pFont = pFont;
  m_font = pFont->GetSafeHandle() ? pFont->GetLogFont() : m_stockFont.GetLogFont();
  m_fontHandle = pFont->GetSafeHandle() ? pFont->GetSafeHandle() : m_stockFont.GetSafeHandle();
  return old;
}

COLORREF CDC::SetTextColor(COLORREF color) {
  COLORREF old = m_textColor;
  m_textColor = color & 0x00FFFFFF;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  COLORREF old = m_bkColor;
  m_bkColor = color & 0x00FFFFFF;
  return old;
}

int CDC::SetBkMode(int nBkMode) {
  int old = m_nBkMode;
  // A bad value is ignored but the old mode is returned all the same, so the result does not
  // reveal the refusal.
  if (nBkMode == TRANSPARENT || nBkMode == OPAQUE) m_nBkMode = nBkMode;
  return old;
}

UINT CDC::SetTextAlign(UINT nFlags) {
  UINT old = m_nTextAlign;
  m_nTextAlign = nFlags;
  return old;
}

int CDC::SetROP2(int nDrawMode) {
  int old = m_nRop2;
  if (nDrawMode >= R2_BLACK && nDrawMode <= R2_WHITE) m_nRop2 = nDrawMode;
  return old;
}

int CDC::SetPolyFillMode(int nPolyFillMode) {
  int old = m_nPolyFillMode;
  if (nPolyFillMode == ALTERNATE || nPolyFillMode == WINDING) m_nPolyFillMode = nPolyFillMode;
  return old;
}

POINT CDC::MoveTo(int x, int y) {
  POINT old = m_current;
  m_current = POINT{x, y};
  // Each move in an open path starts a new figure; one that gets no further point is dropped in
  // UsePath.
  if (m_pathState == PathState::open) m_figures.push_back(Figure{{m_current}, false});
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  POINT to{x, y};
  if (m_pathState == PathState::open) {
    // Needed when no MoveTo came first or the last figure is closed, for example after Rectangle;
    // the new figure starts at the current position.
    if (m_figures.empty() || m_figures.back().closed) m_figures.push_back(Figure{{m_current}, false});
    m_figures.back().points.push_back(to);
  } else {
    OnLine(m_current, to);
  }
  m_current = to;
  return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
  RECT r = Normalised(RECT{x1, y1, x2, y2});
  if (m_pathState == PathState::open) {
    // Stored as closed, so a later LineTo begins its own figure. The current position does not
    // change.
    m_figures.push_back(Figure{{POINT{r.left, r.top}, POINT{r.right, r.top}, POINT{r.right, r.bottom},
                                POINT{r.left, r.bottom}},
                               true});
    return TRUE;
  }
  OnRectangle(r);
  return TRUE;
}

void CDC::InvertRect(const RECT& rect) { OnInvertRect(Normalised(rect)); }

void CDC::DrawDragRect(const RECT& rect, SIZE size, const RECT* lpRectLast, SIZE sizeLast) {
  auto frame = [this](const RECT& r0, SIZE s) {
    RECT r = Normalised(r0);
    int cx = std::min(std::abs(s.cx), (r.right - r.left + 1) / 2);
    int cy = std::min(std::abs(s.cy), (r.bottom - r.top + 1) / 2);
    if (cx <= 0 || cy <= 0) return;
    InvertRect(RECT{r.left, r.top, r.right, r.top + cy});
    InvertRect(RECT{r.left, r.bottom - cy, r.right, r.bottom});
    InvertRect(RECT{r.left, r.top + cy, r.left + cx, r.bottom - cy});
    InvertRect(RECT{r.right - cx, r.top + cy, r.right, r.bottom - cy});
  };
  // Inverting the same pixels twice restores them, so drawing the previous frame again erases it.
  // A zero size for the new frame therefore only erases.
  if (lpRectLast) frame(*lpRectLast, sizeLast);
  frame(rect, size);
}

RECT CDC::PlaceText(POINT ref, SIZE extent) const {
  RECT box;
  // TA_CENTER contains the TA_RIGHT bit, so the bits are taken together and compared as whole
  // values.
  UINT horizontal = m_nTextAlign & TA_CENTER;
  if (horizontal == TA_CENTER) {
    box.left = ref.x - extent.cx / 2;
  } else if (horizontal == TA_RIGHT) {
    box.left = ref.x - extent.cx;
  } else {
    box.left = ref.x;
  }
  box.right = box.left + extent.cx;
  // "Up" is +y in the metric modes and −y in MM_TEXT.
  const int up = IsYUp() ? 1 : -1;
  int bottomY = ref.y;  // TA_BOTTOM
  // TA_BASELINE contains the TA_BOTTOM bit, so it is tested first. In MM_TEXT with ref.y 100 and a
  // height of 20, the base line case covers 84 to 104, TA_TOP 100 to 120 and TA_BOTTOM 80 to 100.
  if ((m_nTextAlign & TA_BASELINE) == TA_BASELINE) {
    bottomY = ref.y - up * (extent.cy / 5);  // descent below the base line
  } else if ((m_nTextAlign & TA_BOTTOM) == 0) {
    bottomY = ref.y - up * extent.cy;  // TA_TOP
  }
  box.top = bottomY;
  box.bottom = bottomY + up * extent.cy;
  // top becomes the smaller number, which in a y-up mode is the lower edge of the text.
  return Normalised(box);
}

BOOL CDC::TextOut(int x, int y, const CString& text) {
  POINT ref{x, y};
  // Placed with the alignment in force now, so changing it before the path is used does not move
  // collected text.
  RECT box = PlaceText(ref, GetTextExtent(text));
  if (m_pathState == PathState::open) {
    m_pathTexts.push_back(PathText{ref, box, text});
    return TRUE;
  }
  OnText(ref, box, text);
  return TRUE;
}

BOOL CDC::TextOut(int x, int y, const char* lpszText, int nCount) {
  return TextOut(x, y, CString(lpszText, nCount));
}

SIZE CDC::GetTextExtent(const CString& text) const {
  SIZE s = MeasureText(text);
  return SIZE{std::abs(s.cx), std::abs(s.cy)};
}

SIZE CDC::GetTextExtent(const char* lpszText, int nCount) const {
  return GetTextExtent(CString(lpszText, nCount));
}

// Discards any earlier path, open or closed. The state goes from none to open, then closed, and
// back to none; UsePath accepts a closed path only, so EndPath must come first.
BOOL CDC::BeginPath() {
  m_figures.clear();
  m_pathTexts.clear();
  m_pathState = PathState::open;
  return TRUE;
}

BOOL CDC::EndPath() {
  if (m_pathState != PathState::open) return FALSE;
  m_pathState = PathState::closed;
  return TRUE;
}

BOOL CDC::CloseFigure() {
  if (m_pathState != PathState::open || m_figures.empty()) return FALSE;
  m_figures.back().closed = true;
  return TRUE;
}

BOOL CDC::UsePath(bool bFill, bool bStroke) {
  if (m_pathState != PathState::closed) return FALSE;
  std::vector<Figure> figures;
  // The path is moved out and the state reset before the hooks run, so a hook that begins a new
  // path does not disturb the lists being walked.
  figures.swap(m_figures);
  std::vector<PathText> texts;
  texts.swap(m_pathTexts);
  m_pathState = PathState::none;
  // Figures of a single point enclose nothing and draw nothing.
  std::erase_if(figures, [](const Figure& f) { return f.points.size() < 2; });
  if (!figures.empty()) OnFigures(figures, bFill, bStroke);
  // Texts go out after all the figures, whatever order they were recorded in, and the fill and
  // stroke flags do not affect them.
  for (const PathText& t : texts) OnText(t.ref, t.box, t.text);
  return TRUE;
}

BOOL CDC::FillPath() { return UsePath(true, false); }
BOOL CDC::StrokeAndFillPath() { return UsePath(true, true); }
BOOL CDC::StrokePath() { return UsePath(false, true); }

BOOL CDC::AbortPath() {
  m_figures.clear();
  m_pathTexts.clear();
  m_pathState = PathState::none;
  return TRUE;
}

int CDC::GetClipBox(RECT* lpRect) const {
  SIZE s = GetSurfaceSize();
  // The whole surface counts as the clip area. In a y-up mode its converted bottom is smaller than
  // its top, hence Normalised below.
  RECT r{0, 0, s.cx, s.cy};
  DPtoLP(&r);
  *lpRect = Normalised(r);
  return (s.cx > 0 && s.cy > 0) ? SIMPLEREGION : NULLREGION;
}

BOOL CDC::RectVisible(const RECT& rect) const {
  RECT d = rect;
  LPtoDP(&d);
  d = Normalised(d);
  SIZE s = GetSurfaceSize();
  // Device pixels [left, right) of the rectangle against [0, size).
  return d.left < s.cx && d.right >= 0 && d.top < s.cy && d.bottom >= 0 ? TRUE : FALSE;
}

// Returns the number of source rows used, or 0 when the call is refused or nothing is left to
// draw. Pictures cannot be collected into an open path.
int CDC::StretchDIBits(int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                       const DIBPICTURE& picture, DWORD dwRop) {
  if (dwRop != SRCCOPY && dwRop != SRCINVERT && dwRop != DSTINVERT) return 0;
  if (m_pathState == PathState::open || nWidth == 0 || nHeight == 0 || nSrcWidth <= 0 || nSrcHeight <= 0) return 0;
  if (picture.width <= 0 || picture.height <= 0) return 0;
  // Inverting the screen needs only the picture's size.
  if (dwRop != DSTINVERT && !picture.pixels && !(picture.encoded && picture.encodedSize > 0)) return 0;
  // Multiplied in 64 bits, because width times height can exceed the range of int.
  if (picture.pixels && static_cast<uint64_t>(picture.width) * static_cast<uint64_t>(picture.height) > (1ull << 31))
    return 0;
  // Cut the source to the picture; the destination shrinks with it.
  const double left = std::max(0, xSrc), top = std::max(0, ySrc);
  // Added as doubles, since xSrc + nSrcWidth could overflow an int.
  const double right = std::min<double>(picture.width, static_cast<double>(xSrc) + nSrcWidth);
  const double bottom = std::min<double>(picture.height, static_cast<double>(ySrc) + nSrcHeight);
  if (right <= left || bottom <= top) return 0;
  const double sx = static_cast<double>(nWidth) / nSrcWidth, sy = static_cast<double>(nHeight) / nSrcHeight;
  auto round = [](double v) { return static_cast<int>(std::lround(v)); };
  // With x 0, nWidth 100, xSrc -10, nSrcWidth 50 and a picture 100 wide, the source is cut to
  // 0..40 and sx is 2, so the destination runs from 20 to 100. A negative nWidth or nHeight gives
  // reversed edges, which are passed on as they are.
  const RECT destination{round(x + (left - xSrc) * sx), round(y + (top - ySrc) * sy), round(x + (right - xSrc) * sx),
                         round(y + (bottom - ySrc) * sy)};
  // A thin remainder can round to zero width or height.
  if (destination.left == destination.right || destination.top == destination.bottom) return 0;
  const RECT source{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                    static_cast<LONG>(bottom)};
  OnStretchDIBits(destination, source, picture, dwRop);
  return source.bottom - source.top;
}
