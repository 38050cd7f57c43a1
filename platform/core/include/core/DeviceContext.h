// CDC: the device context every picture of the suite is drawn through.
//
// Coordinates given to the drawing operations are logical units; the map
// mode turns them into device pixels:
//   MM_TEXT      one logical unit is one pixel, y grows downwards;
//   MM_LOMETRIC  one logical unit is 0.1 mm, y grows upwards;
//   MM_HIMETRIC  one logical unit is 0.01 mm, y grows upwards.
// The viewport origin is the device pixel of logical (0, 0); it starts at
// the top-left corner, so with the metric modes the visible area has
// negative logical y.
//
// Pens, brushes and fonts are CGdiObject values. Selecting one copies its
// description into the context and returns the object selected before, as
// the classic framework does; a context draws with what was selected even
// when the object is re-created afterwards, until it is selected again.
//
// The context keeps the attribute state (map mode, selected objects, text
// colour and alignment, raster operation, fill mode, current position and
// the path bracket). The concrete contexts supply the output: a recording
// one for tests (RecordingDC.h) and a raster image in the GUI layer.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Types.h"

// Map modes.
enum : int { MM_TEXT = 1, MM_LOMETRIC = 2, MM_HIMETRIC = 3 };

// Pen styles.
enum : int { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5 };

// Binary raster operations: how the pen combines with the pixels present.
enum : int {
  R2_BLACK = 1,
  R2_NOT = 6,         // inverts the screen
  R2_XORPEN = 7,      // pen XOR screen
  R2_NOTXORPEN = 10,  // NOT (pen XOR screen)
  R2_NOP = 11,
  R2_COPYPEN = 13,  // the pen's colour
  R2_WHITE = 16,
};

// Background modes of text.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// Text alignment flags: horizontal and vertical parts are or-ed.
enum : UINT {
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};

// Polygon fill modes.
enum : int { ALTERNATE = 1, WINDING = 2 };

// GetDeviceCaps indexes.
enum : int { HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88, LOGPIXELSY = 90 };

// GetClipBox results.
enum : int { NULLREGION = 1, SIMPLEREGION = 2 };

// Raster operations of bitmap transfers.
enum : DWORD {
  SRCCOPY = 0x00CC0020,    // the source pixels
  SRCINVERT = 0x00660046,  // source XOR screen
  DSTINVERT = 0x00550009,  // the screen inverted, the source unused
};

// A picture handed to CDC::StretchDIBits: width x height pixels, rows
// top-down as 0xFFRRGGBB, or the bytes of a JPEG or PNG image that the
// output decodes (width and height then as its header says). DSTINVERT
// needs only the size.
struct DIBPICTURE {
  int width = 0;
  int height = 0;
  const uint32_t* pixels = nullptr;
  const BYTE* encoded = nullptr;
  size_t encodedSize = 0;
};

// Font weights.
enum : LONG { FW_NORMAL = 400, FW_BOLD = 700 };

// A font request. The face name is UTF-8, at most 31 bytes and a zero.
// lfHeight below 0 is the character height, above 0 the cell height, 0 the
// default height; CFont::CreatePointFontIndirect takes tenths of a point.
struct LOGFONT {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[32] = {};
};
static_assert(sizeof(LOGFONT) == 60, "a LOGFONT record is 60 bytes");

// Copies name into lf.lfFaceName, cut to 31 bytes at a character boundary.
void SetFaceName(LOGFONT& lf, const char* name);

// A button's or label's text as it is drawn: a doubled ampersand is one
// ampersand, and a lone one, which marks the access key, is not drawn
// ("Milling && Turning" draws "Milling & Turning", "&Open" draws "Open").
CString LabelTextToDraw(const char* text);

struct LOGPEN {
  int lopnStyle = PS_SOLID;
  int lopnWidth = 0;  // logical units; 0 is one pixel whatever the mapping
  COLORREF lopnColor = 0;
};

class CDC;

// A pen, brush or font. The handle is a number unique to each creation, so
// two objects, or one object created twice, never share one.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // 0 while the object holds nothing.
  DWORD GetSafeHandle() const { return m_hObject; }
  // Releases what the object holds; false when it held nothing.
  BOOL DeleteObject();

 protected:
  void TakeNewHandle();

 private:
  DWORD m_hObject = 0;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int nStyle, int nWidth, COLORREF color) { CreatePen(nStyle, nWidth, color); }
  ~CPen() override;
  // FALSE for an unknown style or a negative width (the object keeps what it
  // held before).
  BOOL CreatePen(int nStyle, int nWidth, COLORREF color);
  const LOGPEN& GetLogPen() const { return m_log; }

 private:
  LOGPEN m_log;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  ~CBrush() override;
  BOOL CreateSolidBrush(COLORREF color);
  // A brush that paints nothing.
  BOOL CreateHollowBrush();
  COLORREF GetColor() const { return m_color; }
  bool IsHollow() const { return m_bHollow; }

 private:
  COLORREF m_color = RGB(255, 255, 255);
  bool m_bHollow = false;
};

class CFont : public CGdiObject {
 public:
  ~CFont() override;

  // The request as given, height in logical units of the context it is
  // selected into.
  BOOL CreateFontIndirect(const LOGFONT& lf);
  // lf.lfHeight in tenths of a point; the height is converted for pDC's map
  // mode and resolution (96 pixels per inch and MM_TEXT without a context).
  // FALSE for a height of more than 10000 points.
  BOOL CreatePointFontIndirect(const LOGFONT& lf, const CDC* pDC = nullptr);
  const LOGFONT& GetLogFont() const { return m_log; }

 private:
  LOGFONT m_log;
};

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Device.
  bool IsPrinting() const { return m_bPrinting; }
  void SetPrinting(bool bPrinting) { m_bPrinting = bPrinting; }
  // HORZRES, VERTRES: the surface in pixels; LOGPIXELSX, LOGPIXELSY: pixels
  // per inch; 0 for other indexes.
  int GetDeviceCaps(int nIndex) const;

  // Mapping. SetMapMode returns the previous mode, 0 (and no change) for an
  // unknown one.
  int SetMapMode(int nMapMode);
  int GetMapMode() const { return m_nMapMode; }
  POINT SetViewportOrg(int x, int y);
  POINT GetViewportOrg() const { return m_viewportOrg; }
  // Points and rectangles go through the origin; sizes only through the
  // scale, keeping their sign. Results are rounded half away from zero.
  void LPtoDP(POINT* lpPoints, int nCount = 1) const;
  void DPtoLP(POINT* lpPoints, int nCount = 1) const;
  void LPtoDP(RECT* lpRect) const;
  void DPtoLP(RECT* lpRect) const;
  void LPtoDP(SIZE* lpSize) const;
  void DPtoLP(SIZE* lpSize) const;

  // Objects. Selecting null changes nothing and returns null.
  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  CFont* SelectObject(CFont* pFont);
  // What the context draws with now.
  const LOGPEN& GetCurrentLogPen() const { return m_pen; }
  // Handle of the pen object when it was selected (its creation).
  DWORD GetCurrentPenHandle() const { return m_penHandle; }
  COLORREF GetCurrentBrushColor() const { return m_brushColor; }
  bool IsBrushHollow() const { return m_bBrushHollow; }
  const LOGFONT& GetCurrentLogFont() const { return m_font; }
  DWORD GetCurrentFontHandle() const { return m_fontHandle; }

  // Attributes; each setter returns the previous value.
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_textColor; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return m_bkColor; }
  int SetBkMode(int nBkMode);
  int GetBkMode() const { return m_nBkMode; }
  UINT SetTextAlign(UINT nFlags);
  UINT GetTextAlign() const { return m_nTextAlign; }
  virtual int SetROP2(int nDrawMode);
  int GetROP2() const { return m_nRop2; }
  int SetPolyFillMode(int nPolyFillMode);
  int GetPolyFillMode() const { return m_nPolyFillMode; }

  // Lines. Inside a path bracket they build the path instead of drawing.
  POINT MoveTo(int x, int y);
  POINT MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
  POINT GetCurrentPosition() const { return m_current; }

  // Outline in the pen, inside in the brush.
  BOOL Rectangle(int x1, int y1, int x2, int y2);
  BOOL Rectangle(const RECT& rect) { return Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
  // Inverts the pixels of the rectangle (logical units).
  void InvertRect(const RECT& rect);
  // The rubber-band frame: inverts the frame of lpRectLast (when given) to
  // remove it, then inverts the frame of rect, size thick.
  void DrawDragRect(const RECT& rect, SIZE size, const RECT* lpRectLast, SIZE sizeLast);

  // Stretches the source rectangle of the picture (pixels, y counted from
  // its top row) onto the destination: the source's top-left corner lands
  // on logical (x, y) and its bottom-right corner on (x + nWidth, y +
  // nHeight), so a negative size mirrors. dwRop is SRCCOPY, SRCINVERT or
  // DSTINVERT. The source is cut to the picture. Returns the source rows
  // used, 0 when nothing is drawn (no size, no pixels, another raster
  // operation, or inside a path bracket).
  int StretchDIBits(int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
                    const DIBPICTURE& picture, DWORD dwRop);

  // Text at the reference point, placed by the text alignment, in the
  // selected font and the text colour.
  BOOL TextOut(int x, int y, const CString& text);
  BOOL TextOut(int x, int y, const char* lpszText, int nCount);
  // Width and height of the text in logical units (always positive).
  SIZE GetTextExtent(const CString& text) const;
  SIZE GetTextExtent(const char* lpszText, int nCount) const;

  // Paths. BeginPath drops any earlier path; MoveTo starts a figure; lines,
  // rectangles and text drawn inside the bracket are kept for the fill.
  // FillPath, StrokeAndFillPath and StrokePath need an ended path and use
  // it up; all return FALSE without one.
  BOOL BeginPath();
  BOOL EndPath();
  BOOL CloseFigure();
  BOOL FillPath();
  BOOL StrokeAndFillPath();
  BOOL StrokePath();
  BOOL AbortPath();
  bool IsPathOpen() const { return m_pathState == PathState::open; }

  // Clipping: the drawing surface in logical units.
  int GetClipBox(RECT* lpRect) const;
  BOOL RectVisible(const RECT& rect) const;

 protected:
  // A figure of a path, in logical units.
  struct Figure {
    std::vector<POINT> points;
    bool closed = false;
  };
  struct PathText {
    POINT ref;
    RECT box;
    CString text;
  };

  // Output of the concrete context; logical units, current attributes.
  virtual void OnLine(POINT from, POINT to) = 0;
  virtual void OnRectangle(const RECT& rect) = 0;
  virtual void OnFigures(const std::vector<Figure>& figures, bool bFill, bool bStroke) = 0;
  // box: the text's extent placed by the alignment, normalised.
  virtual void OnText(POINT ref, const RECT& box, const CString& text) = 0;
  virtual void OnInvertRect(const RECT& rect) = 0;
  // destination: logical corners where the source's top-left and
  // bottom-right corners land; source: inside the picture, not empty.
  // Contexts that cannot show pictures draw nothing.
  virtual void OnStretchDIBits(const RECT& destination, const RECT& source, const DIBPICTURE& picture,
                               DWORD dwRop) {}
  // Text size in logical units for the current font.
  virtual SIZE MeasureText(const CString& text) const = 0;
  // The surface in device pixels.
  virtual SIZE GetSurfaceSize() const = 0;

  void SetResolution(int nDpi) { m_nDpi = nDpi > 0 ? nDpi : 96; }
  // Logical units per pixel and the direction of y for the map mode.
  double LogicalPerPixel() const;
  bool IsYUp() const { return m_nMapMode != MM_TEXT; }

 private:
  enum class PathState { none, open, closed };
  BOOL UsePath(bool bFill, bool bStroke);
  RECT PlaceText(POINT ref, SIZE extent) const;

  bool m_bPrinting = false;
  int m_nDpi = 96;
  int m_nMapMode = MM_TEXT;
  POINT m_viewportOrg;

  CPen m_stockPen;
  CBrush m_stockBrush;
  CFont m_stockFont;
  CPen* m_pPen = nullptr;
  CBrush* m_pBrush = nullptr;
  CFont* m_pFont = nullptr;
  LOGPEN m_pen;
  DWORD m_penHandle = 0;
  COLORREF m_brushColor = RGB(255, 255, 255);
  bool m_bBrushHollow = false;
  LOGFONT m_font;
  DWORD m_fontHandle = 0;

  COLORREF m_textColor = 0;
  COLORREF m_bkColor = RGB(255, 255, 255);
  int m_nBkMode = OPAQUE;
  UINT m_nTextAlign = TA_LEFT | TA_TOP;
  int m_nRop2 = R2_COPYPEN;
  int m_nPolyFillMode = ALTERNATE;
  POINT m_current;

  PathState m_pathState = PathState::none;
  std::vector<Figure> m_figures;
  std::vector<PathText> m_pathTexts;
};
