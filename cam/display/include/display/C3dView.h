// C3dView: the drawing layer through which every picture of the CAM program
// is made -- the graphics view, printing, bitmap export, tool pictures, the
// chuck and tailstock outlines and the toolpath moves the machine tool draws
// while CL data is generated -- and through which every entity of the CAD
// program paints itself on the screen, the printer and metafiles.
//
// A segment that starts where the previous one ended (same context, same
// pen and raster operation) continues without a move; inside a fill a gap
// is stepped over along the axes so that the figure stays one.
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

// Whoever shows the view's picture in a window: the view hands it the areas
// (device units) whose picture has changed. Off-screen views have none.
class CViewInvalidation {
 public:
  virtual ~CViewInvalidation() = default;
  virtual void InvalidateDeviceRect(const RECT& rect, bool bErase) = 0;
};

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

  // Entities turn their points a quarter turn (Rotate90) before drawing.
  int m_bRotated = 0;
  // Painting into a metafile: screen-only decorations are left out.
  int m_bMetafile = 0;
  // Every pixel pen is created with width 0 (one pixel).
  int m_bHairline = 0;
  // TrueType text is drawn as stroked outlines.
  int m_bOutlineText = 0;
  // The colour entities draw with in XOR mode.
  COLORREF m_crXor = RGB(255, 255, 0);
  // The document's background brush for this paint; not owned.
  CBrush* m_pBackBrush = nullptr;

  // Logical x and y of the last device point when there is none.
  static constexpr int kNoDevicePoint = 0x7FFFFFFF;

  // ---- Set-up -------------------------------------------------------------
  // Sets the context drawn on; returns the one before.
  CDC* SetDC(CDC* pDC);
  // Where invalidated areas go; null (the default) for none. Not owned.
  void SetInvalidationOwner(CViewInvalidation* pOwner) { m_pInvalidation = pOwner; }
  // A world window or box has been set and not reset since.
  bool IsMapped() const { return m_bWindowValid; }
  // The next SetViewport starts from an empty world box.
  void ResetMapping() { m_bWindowValid = false; }
  // Forwards to the context; returns the previous mode (0 without one).
  int SetMapMode(int nMapMode);
  // Device to logical units, in place.
  void DeviceToLogical(RECT& rect) const;
  // Logical viewport (any order); it becomes the clip rectangle. Returns
  // the aspect-fit result.
  int SetViewport(int left, int top, int right, int bottom);
  // Returns the aspect-fit result.
  int SetWorldExtents(double x1, double y1, double z1, double x2, double y2, double z2);
  int SetWorldExtents(const C3dPoint& p1, const C3dPoint& p2);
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
  void WorldToLogical(const C3dPoint& p, double& x, double& y) const;
  // Truncated logical point when it lies inside the clip rectangle, else
  // 2,000,000,000 in both; untouched before the window is valid.
  void WorldToLogicalInClip(const C3dPoint& p, int xy[2]) const;
  // Rounded logical point converted to device pixels.
  void WorldToDevice(const C3dPoint& p, int xy[2]) const;
  // World point under a device pixel at the given depth.
  void DeviceToWorld(POINT p, double depth, C3dPoint& out) const;
  // World point under a device pixel, placed by the view plane with 0 off
  // the plane (plan and isometric (u, v, 0), end (u, 0, v), side (0, u, v)).
  void DeviceToWorld(POINT p, C3dPoint& out) const;
  // Logical point to (u, v, 0) of the plane of projection; the zero point
  // before the window is valid.
  void LogicalToWorld(int x, int y, C3dPoint& out) const;
  // Device to logical, in place.
  void DeviceToLogical(POINT pts[2]) const { DeviceToLogicalPoints(pts, 2); }
  void DeviceToLogicalPoints(POINT* pts, int count) const;
  int WorldToPixels(double length) const;
  int WorldToDevicePixels(double length) const;
  int LogicalToPixels(int length) const;
  double PixelsToWorld(int pixels) const;
  double PixelSizeToWorld(int pixels) const { return PixelsToWorld(pixels); }
  // World distance of a pick: PixelSizeToWorld of the pixels, 12 for 0.
  double GetPickTolerance(int pixels = 12) const;
  double UnitsToWorld(int length) const;
  // A quarter turn anticlockwise about the origin: (x, y) becomes (−y, x).
  static void Rotate90(C3dPoint* p);
  // Nearest int, halves away from zero.
  static int Round(double x);
  // Direction from (x1, y1) to (x2, y2), 0 <= angle < 2π.
  static double VectorAngle(double x1, double y1, double x2, double y2);
  void ProjectIsometric(const C3dPoint& p, double& u, double& v) const;
  void ProjectIsometric(double x, double y, double z, double& u, double& v) const;
  void UnprojectIsometric(double u, double v, double z, double& x, double& y) const;
  C3dPoint PlacePoint(const C3dPoint& p) const;
  // Cohen-Sutherland against the clip rectangle; the ends are moved onto it
  // and keep their order. False when nothing is inside or no clip
  // rectangle is set.
  bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;
  // x1 <= x2, y1 <= y2. False when wholly outside, else clamped.
  bool ClipRect(double& x1, double& y1, double& x2, double& y2) const;
  int GetClipBox(RECT* lpRect) const;
  void DrawDragRect(const RECT& rect, SIZE size, const RECT* lpRectLast, SIZE sizeLast);

  // ---- Pens, brushes, raster operation ---------------------------------------
  // The mode before; nothing changes while pen changes are disabled.
  int SetROP2(int nMode);
  // Cached pen of style, width (logical units, 0 with m_bHairline) and
  // colour; the previous pen. While pen changes are disabled nothing
  // changes and the result is null.
  CPen* SetPen(int nStyle, int nWidth, COLORREF color);
  // Cached solid pen of the world width; lines follow the line type (none
  // for solid). The line type is borrowed and must outlive the drawing.
  CPen* SetLinePen(const CLineType* pLineType, double width, COLORREF color);
  CBrush* SetBrush(COLORREF color);
  // Put a pen or brush back; nothing while the GDI state is kept, for null,
  // or when it is selected already.
  void SelectPen(CPen* pPen);
  void SelectBrush(CBrush* pBrush);
  // Nested: an entity drawing parts under its own pen disables changes
  // (FALSE) around them and enables (TRUE) after.
  void EnablePenChanges(BOOL bEnable) { m_nPenChanges += bEnable ? 1 : -1; }
  // TRUE remembers the context's pen and brush (one pair for the program)
  // and makes SelectPen and SelectBrush do nothing; FALSE selects the pair
  // back.
  void KeepGdiState(BOOL bKeep);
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
  // One span in x and y, flat when both control points lie within the
  // tolerance of the chord (squared cross products); a tolerance that is
  // not positive stops at the depth bound.
  void DrawBezierSegment(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                         double y3, double tolerance);
  // Between (x1, y1, 0) and (x2, y2, 0), in the current pen and brush;
  // 0 when nothing is visible.
  int DrawRectangle(double x1, double y1, double x2, double y2);
  // Square of half side halfPixels (0 means 2) in pen and brush.
  void DrawGrip(const C3dPoint& p, int halfPixels = 2);
  // Filled square marker of size pixels (0 means 2).
  void DrawPointBox(const C3dPoint& p, COLORREF color, int size = 0);
  // Cross marker in the contour colour.
  void DrawCross(const C3dPoint& p);
  // Cross of two solid strokes, each pixels long, in the current pen.
  void DrawCross(const C3dPoint& p, int pixels);
  // Fills nest: only the outermost BeginFill and EndFill open and end the
  // path. Inside it a segment that starts away from the previous end is
  // joined to it by axis-parallel steps.
  void BeginFill();
  void CloseFigure();
  void EndFill();
  // Fills (fillOnly) or fills and outlines what was drawn since BeginFill;
  // nothing while a fill is open.
  void FillPath(bool fillOnly);
  void FillPath() { FillPath(false); }
  // Only outlines the path.
  void StrokePath();
  // Invalidates the area of the world rectangle on the owner, grown by a
  // device pixel each side; nothing without an owner or when outside.
  void InvalidateWorldRect(const C3dPoint& a, const C3dPoint& b);
  // The world square of half side PixelsToWorld(pixels) / 2 + 1.
  void InvalidateAroundPoint(const C3dPoint& p, int pixels);

  // ---- Text -----------------------------------------------------------------
  // Selects the font (height in points), text colour, transparent
  // background and alignment | TA_BOTTOM; returns the font selected before.
  CFont* SelectPointFont(const LOGFONT& font, COLORREF color, UINT alignment);
  // Selects pFont back and restores text colour and background mode.
  void RestoreFont(CFont* pFont);
  // Creates (when the request differs from the cached one) and selects a
  // font of height world units, angle tenths of a degree, aligned by the
  // column of alignment (1..12) on the cell's bottom; colour, transparent
  // background. Outputs the line height and the offset to the line above.
  // Returns the font selected before.
  CFont* SelectTrueTypeFont(double height, int angle, COLORREF color, int alignment, LOGFONT* pFont,
                            double* pLineHeight, double* pDx, double* pDy);
  // Size of the text in world units (width, height, 0); drawn at p when
  // bDraw is set. An empty text measures "Gg" and draws nothing. With
  // bOutline or m_bOutlineText the text is stroked as outlines.
  C3dPoint DrawText(const C3dPoint& p, const CString& text, bool bDraw, bool bOutline = false);
  double GetTextWidth(const char* text, int length);
  double GetStringWidth(const CString& text);
  // Forgets the stroke font (its file may have changed).
  void ReleaseStrokeFont();
  // Loads and selects the stroke font through the installed factory; the
  // outputs are the line height and the offset from one text line to the
  // next (at right angles to the writing). Null, and text stays with the
  // point font, when there is no factory or the font cannot be loaded; a
  // missing or unusable font file is reported through the stroke-font
  // message hook. The CAD program passes its colour, alignment, bold and
  // italic as style and the three values.
  CViewStrokeFont* SelectStrokeFont(double height, double width, int angle, int style, int value1,
                                    int value2, int value3, const char* name, double& lineHeight,
                                    double& lineOffsetX, double& lineOffsetY);
  bool IsStrokeFontSelected() const { return m_bStrokeFont; }

  // ---- Markers ----------------------------------------------------------------
  // The XOR marker line from a point along a vector.
  void SetMarkerVector(double dx, double dy);
  // Stores the point without drawing; returns whether the marker is shown.
  int SetMarkerPoint(const C3dPoint& p);
  void DrawMarker(const C3dPoint& p);
  // Return the shown flag before; each draws only on a change.
  int ShowMarker();
  int HideMarker();
  // NOT-XOR cross-hair through the logical point across the client
  // rectangle (device units); drawing it twice erases it.
  void DrawCrossHair(const POINT* pLogical, const RECT* pClient);
  // Clips the world rectangle of the corners to the clip rectangle; source
  // (0, 0, width, height on entry) and destination (logical left, top,
  // right, bottom) become the visible part. False when nothing is visible.
  bool ClipImageRect(const C3dPoint& corner1, const C3dPoint& corner2, int source[4],
                     int destination[4], BOOL bTopDown);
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
  // Selects a pen into the context; a different pen forgets the device point.
  CPen* SelectIntoContext(CPen* pPen);
  void BridgeTo(int x, int y);
  // The world image of the clip rectangle cut to x1..x2, y1..y2; cut[i] set
  // for the sides moved (left, bottom, right, top).
  bool ClipWorldRect(double& x1, double& y1, double& x2, double& y2, bool cut[4]) const;
  void StrokeOutlinePath();
  // Creates the font when the request differs from the cached one (point
  // sizes or logical units), selects it with the colour, the transparent
  // background and the alignment; the font selected before.
  CFont* SelectCachedFont(const LOGFONT& request, bool bPoints, COLORREF color, UINT align);
  // Draws with a one-pixel solid pen of the colour and the raster
  // operation, then puts back the pen and the operation there were before.
  template <class Draw>
  void WithPixelPen(COLORREF color, int rop, Draw&& draw);
  void DrawSpanLabels(const C3dBase& entity, int flags, double zLabel, int segment,
                      const CString& name, int plane);
  void DrawSpanMilling(const C3dBase& entity, int flags, double topZ, double bottomZ);
  void DrawSpanTurning(const C3dBase& entity, int flags, double topZ, double bottomZ);

  // World box and window.
  double m_box[6] = {};     // xmin, ymin, zmin, xmax, ymax, zmax
  double m_window[4] = {};  // left, bottom, right, top
  C3dPoint m_current;
  int m_lastPoint[2] = {kNoDevicePoint, kNoDevicePoint};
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
  int m_nPathMode = 0;  // 0 none, 1 begun, 2 continuing, 3 figure closed, 4 ended
  int m_nFillDepth = 0;
  bool m_bPathHasContent = false;
  int m_nPenChanges = 1;
  bool m_bKeepGdi = false;
  CViewInvalidation* m_pInvalidation = nullptr;

  // Marker line.
  C3dPoint m_markerPoint;
  double m_markerVector[2] = {};  // dx, dy
  bool m_bMarkerShown = false;

  C3dPoint m_placementOrigin;
  int m_nRop2 = 0;  // remembered raster operation, 0 none yet
};

template <class Draw>
void C3dView::WithPixelPen(COLORREF color, int rop, Draw&& draw) {
  CPen pen(PS_SOLID, 0, color);
  CPen* previous = SelectIntoContext(&pen);
  const int previousRop = rop ? SetROP2(rop) : 0;
  draw();
  if (rop) SetROP2(previousRop);
  SelectIntoContext(previous);
}
