// C3dView: the drawing layer through which every picture of the CAM program
// is made -- the graphics view, printing, bitmap export, tool pictures, the
// chuck and tailstock outlines and the toolpath moves the machine tool draws
// while CL data is generated.
//
// The view owns no window. The caller points m_pDC at a device context for
// one paint or one interactive drawing and asks the view to draw world
// geometry. World points are projected onto the current view plane (1 XY,
// 2 XZ, 3 YZ, 4 isometric), mapped from the world window into the viewport
// (logical units of the context) and clipped to the clip rectangle; they
// reach the context rounded. Angles are radians, counter-clockwise with y
// up; arc direction 2 is counter-clockwise, any other clockwise.
#pragma once

#include <memory>

#include "core/DeviceContext.h"
#include "quadrel/C3dPoint.h"

class C3dBase;
class CLineType;
class CViewStrokeFont;

class C3dView {
 public:
  // Chord count a single arc is never split beyond: a radius that is huge
  // against the scale would otherwise ask for an endless number of chords.
  static constexpr int kMaxArcChords = 1 << 16;
  // Depth at which the subdivision of a Bézier stops.
  static constexpr int kMaxBezierDepth = 16;

  // pCreator: the view that creates the layer, or null; it has no effect.
  explicit C3dView(const void* pCreator = nullptr);
  virtual ~C3dView();
  C3dView(const C3dView&) = delete;
  C3dView& operator=(const C3dView&) = delete;

  // The context drawn on; set by the caller before every drawing pass and
  // never owned.
  CDC* m_pDC = nullptr;

  // ---- Set-up -------------------------------------------------------------
  // Forwards to the context; returns the previous mode (0 without one).
  int SetMapMode(int nMapMode);
  // Device to logical units, in place.
  void DeviceToLogical(RECT& rect) const;
  // Logical viewport (any order). Returns the aspect-fit result.
  int SetViewport(int left, int top, int right, int bottom);
  void SetWorldExtents(double x1, double y1, double z1, double x2, double y2, double z2);
  void SetWorldExtents(const C3dPoint& p1, const C3dPoint& p2);
  // The 2-D window in the plane of projection (zoom, pan); the world box
  // stays and returns with the next viewport or plane change.
  void SetWorldWindow(double x1, double y1, double x2, double y2);
  void SetWorldWindow(const C3dPoint& p1, const C3dPoint& p2);
  // Planes outside 1..4 give 1. Returns the aspect-fit result.
  int SetViewPlane(int nPlane);
  // Logical clip rectangle (any order); nothing is drawn before it is set.
  void SetClipRect(int left, int top, int right, int bottom);
  // Outlines drawn until ClearPlacement go through PlacePoint.
  void SetPlacement(const C3dPoint& origin);
  void ClearPlacement() { m_bPlacement = false; }
  // Every arc is treated as lying in a vertical plane while set.
  void SetVerticalArcs(bool bOn) { m_bVerticalArcs = bOn; }
  // Widens the window about its centre to the viewport's aspect and sets
  // the scale. 0 done (or no window yet), 1 degenerate (nothing changed).
  int FitAspect();
  // The window from the world box for the current plane, then FitAspect.
  int RefitWindow();

  // ---- Queries ------------------------------------------------------------
  int GetViewPlane() const { return m_nViewPlane; }
  bool GetWorldWindow(double& left, double& bottom, double& right, double& top) const;
  bool GetWorldWindow(C3dPoint& lowLeft, C3dPoint& topRight) const;
  void GetWorldExtents(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) const;
  void GetWorldExtents(C3dPoint& low, C3dPoint& high) const;
  // Logical units per world unit; with MM_LOMETRIC and MM_HIMETRIC
  // millimetres on the output per world unit.
  double GetScale() const;
  // The raw logical units per world unit.
  double GetLogicalScale() const { return m_dScale; }
  int GetMapMode() const;
  bool IsPrinting() const;
  RECT GetViewport() const { return RECT{m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]}; }

  // ---- Conversions --------------------------------------------------------
  // World point to logical coordinates (0, 0 before the window is valid).
  void WorldToDevice(const C3dPoint& p, double& x, double& y) const;
  // World point under a device pixel at the given depth.
  void DeviceToWorld(POINT p, double depth, C3dPoint& out) const;
  int WorldToPixels(double length) const;
  int WorldToDevicePixels(double length) const;
  int LogicalToPixels(int length) const;
  double PixelsToWorld(int pixels) const;
  double UnitsToWorld(int length) const;
  // Nearest int, halves away from zero.
  static int Round(double x);
  // Direction from (x1, y1) to (x2, y2), 0 <= angle < 2π.
  static double VectorAngle(double x1, double y1, double x2, double y2);
  void ProjectIsometric(const C3dPoint& p, double& u, double& v) const;
  void ProjectIsometric(double x, double y, double z, double& u, double& v) const;
  void UnprojectIsometric(double u, double v, double z, double& x, double& y) const;
  C3dPoint PlacePoint(const C3dPoint& p) const;
  // Cohen-Sutherland against the clip rectangle; the ends are moved onto it
  // and may come back swapped. False when nothing is inside or no clip
  // rectangle is set.
  bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;
  // x1 <= x2, y1 <= y2. False when wholly outside, else clamped.
  bool ClipRect(double& x1, double& y1, double& x2, double& y2) const;
  int GetClipBox(RECT* lpRect) const;
  void DrawDragRect(const RECT& rect, SIZE size, const RECT* lpRectLast, SIZE sizeLast);

  // ---- Pens, brushes, raster operation ---------------------------------------
  int SetROP2(int nMode);
  // Cached pen of style, width (logical units) and colour; the previous pen.
  CPen* SetPen(int nStyle, int nWidth, COLORREF color);
  // Cached solid pen of the world width; lines follow the line type (none
  // for solid). The line type is borrowed and must outlive the drawing.
  CPen* SetLinePen(const CLineType* pLineType, double width, COLORREF color);
  CBrush* SetBrush(COLORREF color);
  void SelectPen(CPen* pPen);
  void SelectBrush(CBrush* pBrush);
  COLORREF GetPenColor() const { return m_bPenValid ? m_penColor : 0; }
  const CLineType* GetLineType() const { return m_pLineType; }

  // ---- Primitives (world coordinates) -----------------------------------------
  void MoveTo(const C3dPoint& p) { m_current = p; }
  void MoveToXYZ(double x, double y, double z) { m_current = C3dPoint(x, y, z); }
  // The one place where lines reach the context: solid, projected, clipped.
  void LineTo(const C3dPoint& p);
  void LineToXYZ(double x, double y, double z) { LineTo(C3dPoint(x, y, z)); }
  const C3dPoint& GetCurrentPosition() const { return m_current; }
  // Following the pen's line type.
  void DrawLine(const C3dPoint& start, const C3dPoint& end);
  // Solid arc from the current position, as chords.
  void ArcTo(const C3dPoint& centre, const C3dPoint& end, int direction);
  void DrawArc(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction);
  void DrawHelixArc(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction);
  void DrawCircle(const C3dPoint& centre, double radius);
  void DrawBezier(const C3dPoint& p0, const C3dPoint& p1, const C3dPoint& p2, const C3dPoint& p3);
  // Between (x1, y1, 0) and (x2, y2, 0), in the current pen and brush.
  void DrawRectangle(double x1, double y1, double x2, double y2);
  // Filled square marker of size pixels (0 means 2).
  void DrawPointBox(const C3dPoint& p, COLORREF color, int size = 0);
  // Cross marker in the contour colour.
  void DrawCross(const C3dPoint& p);
  void BeginFill();
  void EndFill();
  // Fills (fillOnly) or fills and outlines what was drawn since BeginFill.
  void FillPath(bool fillOnly);

  // ---- Text -----------------------------------------------------------------
  // Selects the font (height in points), text colour, transparent
  // background and alignment | TA_BOTTOM; returns the font selected before.
  CFont* SelectPointFont(const LOGFONT& font, COLORREF color, UINT alignment);
  // Selects pFont back and restores text colour and background mode.
  void RestoreFont(CFont* pFont);
  // Size of the text in world units (width, height, 0); drawn at p when
  // bDraw is set. An empty text measures "Gg" and draws nothing.
  C3dPoint DrawText(const C3dPoint& p, const CString& text, bool bDraw);
  // Loads and selects the stroke font through the installed factory; the
  // outputs are the line height and the offset from one text line to the
  // next (at right angles to the writing). Null, and text stays with the
  // point font, when there is no factory or the font cannot be loaded.
  CViewStrokeFont* SelectStrokeFont(double height, double width, int angle, int style, int value1,
                                    int value2, int value3, const char* name, double& lineHeight,
                                    double& lineOffsetX, double& lineOffsetY);
  bool IsStrokeFontSelected() const { return m_bStrokeFont; }
  // DrawText through the stroke font.
  C3dPoint DrawStrokeText(const C3dPoint& p, const CString& text, bool bDraw);
  static bool SameLogFont(const LOGFONT* a, const LOGFONT* b);
  static void TextOutString(CDC* pDC, int x, int y, const CString& text);

  // ---- Geometry entities ----------------------------------------------------
  // Drawing flags, the bit values of the document's display options.
  enum : int {
    DRAW_TOP = 0x1,
    DRAW_BOTTOM = 0x2,
    DRAW_ARROWS = 0x4,
    DRAW_NAME = 0x8,
    DRAW_NUMBERS = 0x10,
    DRAW_HELIX = 0x100,
    DRAW_IN_PLANE = 0x400,
    DRAW_CLOSING_LINES = 0x800,
    DRAW_REVERSE_ARROW = 0x1000,
    DRAW_MILLING = 0x2000,
    DRAW_TURNING = 0x4000,
    DRAW_MIRROR_Y = 0x10000,
  };
  // A point, line, arc or Bézier; other kinds draw nothing.
  void DrawEntity(const C3dBase& entity, int flags);
  // A copy of the entity with every point at z.
  void DrawEntityAtZ(const C3dBase& entity, int flags, double z);
  // One span of a machining geometry between its two Z levels, with labels.
  void DrawSpan(const C3dBase& entity, int flags, double topZ, double bottomZ, int segment,
                const CString& name);
  // A direction arrow of the standard size when the element is at least 40
  // pixels long.
  void DrawArrowAt(const C3dPoint& tip, double angle, double length, int flags);

 private:
  void FitWindowToBox();
  void ProjectPlane(const C3dPoint& p, double& a, double& b) const;
  // Walks the dash pattern over a length: emit(t, bDash) for each piece end.
  template <class Emit>
  void WalkDashes(double length, Emit&& emit) const;
  void DrawBezierSegment(const C3dPoint& p0, const C3dPoint& p1, const C3dPoint& p2,
                         const C3dPoint& p3, double tolerance, int depth);
  CPen* SelectCachedPen(int nStyle, int nWidth, COLORREF color);
  void DrawSpanLabels(const C3dBase& entity, int flags, double zLabel, int segment,
                      const CString& name, int plane);
  void DrawSpanMilling(const C3dBase& entity, int flags, double topZ, double bottomZ);
  void DrawSpanTurning(const C3dBase& entity, int flags, double topZ, double bottomZ);

  // World box and window.
  double m_box[6] = {};     // xmin, ymin, zmin, xmax, ymax, zmax
  double m_window[4] = {};  // left, bottom, right, top
  C3dPoint m_current;
  int m_lastPathPoint[2] = {};
  double m_dScale = 0.0;
  double m_dIsoCos = 0.0;
  double m_dIsoSin = 0.0;
  double m_dPlacementAngle = 0.0;
  bool m_bVerticalArcs = false;
  bool m_bPlacement = false;
  bool m_bWindowValid = false;
  bool m_bCentredFit = true;
  bool m_bClipValid = false;
  bool m_bHelix = false;
  int m_viewport[4] = {};  // left, top, right, bottom
  int m_nViewPlane = 1;
  int m_clip[4] = {};  // left, top, right, bottom

  // Pen and brush caches.
  CPen m_pen;
  bool m_bPenValid = false;
  COLORREF m_penColor = 0;
  int m_nPenStyle = 0;
  int m_nPenWidth = 0;
  const CLineType* m_pLineType = nullptr;
  CBrush m_brush;
  bool m_bBrushValid = false;
  COLORREF m_brushColor = 0;

  // Font cache.
  CFont m_font;
  bool m_bFontValid = false;
  COLORREF m_savedTextColor = 0;
  int m_nSavedBkMode = 0;
  std::unique_ptr<LOGFONT> m_pFontKey;
  std::unique_ptr<CViewStrokeFont> m_pStrokeFont;
  bool m_bStrokeFont = false;

  // Fill path.
  int m_nPathMode = 0;  // 0 none, 1 begun, 2 continuing
  bool m_bPathHasContent = false;

  C3dPoint m_placementOrigin;
  int m_nRop2 = 0;  // remembered raster operation, 0 none yet
};
