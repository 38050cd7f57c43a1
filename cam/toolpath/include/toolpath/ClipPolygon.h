// CClipPolygon: a closed contour as a flat array of points, for the
// questions the turning and contour routines ask many times over: is a point
// inside, how far is it from the border, is the contour convex, what are its
// area, centroid and convex hull. It also cuts a span list to the inside of
// the contour it was built from.
//
// A polygon is built from a machining geometry (its stored, datum-relative
// value spans) or from a run of a span list. Arcs become chords whose spacing
// follows the arc tolerance; Béziers become the ends of their flattening
// chords. The polygon closes itself from the last point to the first.
#pragma once

#include <cstdint>

#include "core/Collections.h"
#include "quadrel/C3dPoint.h"
#include "toolpath/Span.h"

class C3dRect;
class C3dView;
class CGeometry;
class CLinkList;
struct CLinkNode;

// The document's arc tolerance under the name the polygon code uses; it is
// the same variable as g_dArcTolerance.
inline double& g_ArcTolerance = g_dArcTolerance;

class CClipPolygon {
 public:
  // Results of ComputeAreaAndCentroid and GetCentroid.
  enum : int { kAreaOk = 0, kTooFewPoints = 1, kZeroArea = 2 };
  // Results of Classify.
  enum : int { kOnBorder = 0, kInside = 1, kOutside = 2 };
  // Sides of FindExtremeIndex.
  enum : int { kTop = 1, kRight = 2, kBottom = 3, kLeft = 4 };

  CClipPolygon() = default;
  virtual ~CClipPolygon() = default;
  CClipPolygon(const CClipPolygon&) = default;
  CClipPolygon& operator=(const CClipPolygon&) = default;

  // ---- Building -------------------------------------------------------------
  void RemoveAll();
  bool AddPoint(const C3dPoint& p);
  bool AddPoints(const C3dPoint* points, int count);
  // Drops the last point, if any.
  void RemoveLast();
  // The geometry's points: its first start when it is open, then every
  // span's end (arcs and Béziers chorded). False, empty, on lack of memory.
  bool SetFromGeometry(const CGeometry& geometry);
  // Appends the points of the nodes first..last inclusive: the first start
  // (unless it equals the last end exactly), then each span's end, arcs
  // chorded; an arc of no radius adds nothing.
  bool AddSpanPoints(const CLinkNode* first, const CLinkNode* last);
  // RemoveAll, then AddSpanPoints; the span list is not remembered.
  bool SetFromSpans(const CLinkNode* first, const CLinkNode* last);
  // Remembers the list and takes all of its spans. An empty list gives an
  // empty polygon and true.
  bool SetFromList(CLinkList& list);

  int GetCount() const { return static_cast<int>(m_Points.GetSize()); }
  const C3dPoint& GetPoint(int i) const { return m_Points[i]; }
  const CArray<C3dPoint>& GetPoints() const { return m_Points; }
  CLinkList* GetSpanList() const { return m_pList; }
  const CGeometry* GetGeometry() const { return m_pGeometry; }

  // ---- Measures ---------------------------------------------------------------
  // Signed area (positive anticlockwise) and centroid of a closed point
  // run. Area 0 and centroid (1e32, 1e32, 0) unless the result is kAreaOk.
  static int ComputeAreaAndCentroid(const CArray<C3dPoint>& points, C3dPoint& centroid,
                                    double& area);
  int GetCentroid(C3dPoint& centroid, double& area) const;
  // Results of GetOrientation.
  enum : int { kDegenerate = 0, kClockwise = 1, kAnticlockwise = 2 };
  int GetOrientation() const;
  // Greatest distance of a point from the centroid (0 for no points).
  double GetMaxRadius(C3dPoint& centroid) const;
  // Least and greatest distance from the centroid to the line of an edge.
  bool GetEdgeDistanceRange(double& minDist, double& maxDist, C3dPoint& centroid) const;
  // The centroid and the greatest distance from it to the line of an edge.
  bool GetMaxEdgeDistance(C3dPoint& centroid, double& distance) const;
  // Larger of width and height of the remembered span list's extent.
  double GetListExtentSize() const;

  // ---- Point tests ------------------------------------------------------------
  // Even-odd test with a ray towards +x: a point on a left or bottom border
  // is inside, on a right or top border outside.
  bool IsInside(const C3dPoint& p) const;
  bool ContainsPoint(const C3dPoint& p) const { return IsInside(p); }
  bool IsOutside(const C3dPoint& p) const { return !IsInside(p); }
  // Distance to the nearest edge whose two end normals enclose p; 1e32 when
  // none does or with fewer than 2 points.
  double DistanceToBoundary(const C3dPoint& p) const;
  // kOnBorder within 1e-5 of the border, else kInside or kOutside.
  int Classify(const C3dPoint& p) const;
  int ClassifyPoint(const C3dPoint& p) const { return Classify(p); }
  // The span crosses a span of the remembered span list.
  bool CrossesList(const CSpan& span) const;

  // ---- Shape --------------------------------------------------------------------
  // Index of the point with the greatest y (kTop), greatest x (kRight),
  // least y (kBottom) or least x (kLeft); the first on ties; −1 otherwise.
  int FindExtremeIndex(int side) const;
  // The next hull point seen from `from`, at an angle not below `angle`;
  // the angle is written back (2π when none qualifies, result −1).
  int FindNextHullIndex(const C3dPoint& from, double& angle) const;
  bool GetConvexHull(CArray<C3dPoint>& hull) const;
  bool HasPointInsideExtremeQuad() const;
  bool IsConvex() const;

  // ---- Span lists ----------------------------------------------------------------
  // Splits the spans of list where they cross the remembered span list.
  bool SplitAtIntersections(CLinkList& list) const;
  // Keeps the parts of list inside the polygon and bridges the gaps along
  // the rectangle.
  bool ClipList(CLinkList& list, const C3dRect& rect) const;

  // ---- Drawing -------------------------------------------------------------------
  // The edges as dashed one-pixel lines in the colour, with R2_COPYPEN left
  // set. Closed: also the closing edge, and two points show the rectangle
  // they span besides their edge.
  void Draw(C3dView* pView, COLORREF color, BOOL bClosed) const;
  // The edge between the last two points (a rubber band after each pick).
  void DrawLastEdge(C3dView* pView, COLORREF color) const;

  // ---- Helpers ------------------------------------------------------------------
  static double GetChordStep(double radius);
  // Chords an arc of this length and radius is cut into (at least 1).
  static int GetChordCount(double length, double radius);
  static void SwapPoints(C3dPoint& a, C3dPoint& b);
  static bool IsEndPointOf(const C3dPoint& p, const CSpan& span);

 private:
  bool AddChordPoints(const CSpan& arc);

  CLinkList* m_pList = nullptr;
  const CGeometry* m_pGeometry = nullptr;
  CArray<C3dPoint> m_Points;
};

// The largest gap still treated as a join ("GapTolerance" of the tuning
// parameters, millimetres); the document sets it from its settings.
extern double g_dGapTolerance;

// Over the nodes first..last (inclusive, along the next links): closed = 1
// when the last end lies within the gap tolerance of the first start,
// extent = the box of the spans. Returns 2 anticlockwise, 1 clockwise, 0
// when the run's points make no polygon (fewer than three, or no area).
int GetSpanRangeDirection(const CLinkNode* first, const CLinkNode* last, int32_t& closed,
                          C3dRect& extent);
