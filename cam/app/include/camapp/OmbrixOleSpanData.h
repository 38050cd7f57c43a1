// COmbrixOleSpanData: the span-data builder of the CAM program's automation.
// Plug-ins and scripts describe a contour, profile or hole pattern as a
// list of moves, lines, arcs and Bézier pieces; the document (or a tool
// object) then turns the list into a named machining geometry.
//
// Elements are stored in the order written; an arc is two elements (its
// centre, then its end with the direction), a Bézier piece three (the two
// control points, then its end). Lines, arcs and Bézier pieces need a move
// first. A failure returns FALSE and leaves its code in GetLastError; the
// elements added before it stay.
#pragma once

#include <vector>

#include "core/Automation.h"
#include "core/ClassRegistry.h"
#include "core/CmdTarget.h"
#include "quadrel/C3dPoint.h"

class CAffine;
class CGeometry;

// Codes of the builder and of the document's geometry builder.
enum : SHORT {
  SPANDATA_ERR_NO_MEMORY = 1000,
  SPANDATA_ERR_NOT_OBJECT = 1001,  // not a point (or not a span-data) object
  SPANDATA_ERR_NOT_OURS = 1002,    // not an automation object of this program
  SPANDATA_ERR_DIRECTION = 1003,   // direction text neither "A..." nor "C..."
  SPANDATA_ERR_EMPTY = 1013,
  SPANDATA_ERR_NO_START = 1401,
  SPANDATA_ERR_RADIUS_MISMATCH = 1402,
  SPANDATA_ERR_CHORD_TOO_LONG = 1403,
};

class COmbrixOleSpanData : public CCmdTarget {
  DECLARE_DYNCREATE(COmbrixOleSpanData)

 public:
  // Element types.
  enum : int { kMove = 1, kLine = 2, kArc = 3, kBezier = 4, kControl = 5, kCentre = 6 };
  struct structSpanData {
    C3dPoint point;
    int aux = 0;  // arc: 1 clockwise, 2 anticlockwise; control point: 0 first, 1 second
    int type = 0;
  };

  static const COleClassInfo classInfo;
  static constexpr const char* kInterfaceId = "{E953D1D2-B561-45C2-BEE9-6A935EBEBBEA}";
  static constexpr const char* kCurveFitClassId = "{4C2E6D53-B772-4532-9018-F60E331BB074}";
  static constexpr const char* kSpanClassId = "{BE07EBC0-87B0-4D1F-94C6-999FED03E49C}";
  static constexpr double kRadiusTolerance = 0.001;

  COmbrixOleSpanData();
  ~COmbrixOleSpanData() override;
  DispatchMap GetDispatchMap() const override;

  // ---- Automation members, in dispatch order ----
  SHORT CLW = -1;  // 1
  SHORT ACLW = 1;  // 2
  SHORT GetLastError() { return m_nLastError; }
  void SetLastError(SHORT code) { m_nLastError = code; }
  void Initialise();
  BOOL MoveTo(IDispatch* point);
  BOOL MoveToEx(double x, double y);
  BOOL LineToEx(double x, double y);
  BOOL LineTo(IDispatch* point);
  BOOL ArcTo(IDispatch* centre, IDispatch* end, const char* direction);
  BOOL ArcToEx(double xc, double yc, double x, double y, const char* direction);
  BOOL RadiusTo(double radius, IDispatch* end, const char* direction);
  BOOL RadiusToEx(double radius, double x, double y, const char* direction);
  BOOL BezierTo(IDispatch* control1, IDispatch* control2, IDispatch* end);
  BOOL BezierToEx(double x1, double y1, double x2, double y2, double x3, double y3);
  void Rotate(IDispatch* centre, double degrees);
  void RotateEx(double xc, double yc, double degrees);
  BOOL Line(IDispatch* start, IDispatch* end);
  BOOL LineEx(double x1, double y1, double x2, double y2);
  BOOL Arc(IDispatch* start, IDispatch* centre, IDispatch* end, const char* direction);
  BOOL ArcEx(double x1, double y1, double xc, double yc, double x2, double y2, const char* direction);
  BOOL Arc3(IDispatch* p1, IDispatch* p2, IDispatch* p3);
  BOOL Arc3Ex(double x1, double y1, double x2, double y2, double x3, double y3);
  BOOL Sort() { return SortPieces(false); }
  BOOL Ellipse(IDispatch* p1, IDispatch* p2, IDispatch* p3, IDispatch* p4, double a, double b, double c);
  BOOL EllipseEx(double v1, double v2, double v3, double v4, double v5, double v6, double v7, double v8, double v9,
                 double v10, double v11);
  BOOL SetEllipseSegments(SHORT count);
  BOOL MirrorX(double v);
  BOOL MirrorY(double v);

  // ---- For the program ----
  int GetCount() const { return static_cast<int>(m_Elements.size()); }
  const structSpanData& GetElement(int index) const { return m_Elements.at(static_cast<size_t>(index)); }
  bool HasPieces() const { return m_bPieces != FALSE; }
  // Chains the pieces into contour order; without always, only when the
  // list was written as separate pieces. TRUE when the list was left as it
  // was or at least one element was written back.
  BOOL SortPieces(bool always);
  // Appends the elements to a geometry as its spans: points (times scale,
  // plus origin) of the moves for a pattern, lines, arcs and Bézier pieces
  // for the other kinds (the geometry's kind decides). 0, or
  // SPANDATA_ERR_NO_MEMORY when a span could not be made (the walk ends).
  int FillGeometry(CGeometry& geometry, const C3dPoint& origin, double scale) const;

 private:
  void Add(const C3dPoint& point, int aux, int type);
  bool RequireStart();
  // 1 clockwise, 2 anticlockwise, 0 for a text starting with another letter.
  static int DirectionFromText(const char* text);
  bool PointOf(IDispatch* object, C3dPoint& point);
  void Transform(const CAffine& transform);
  BOOL EllipseThroughCurveFit(const double values[11]);
  void OnClwWritten() { CLW = -1; }
  void OnAclwWritten() { ACLW = 1; }

  int m_nCount = 0;
  SHORT m_nLastError = 0;
  C3dPoint m_ptCurrent;
  BOOL m_bPieces = FALSE;
  SHORT m_nEllipseSegments = -1;
  std::vector<structSpanData> m_Elements;
};
