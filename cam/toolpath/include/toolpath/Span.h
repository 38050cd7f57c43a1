// CSpan: one element of a contour that the toolpath engine offsets, clips,
// trims and links: a point, a straight line, a circular arc, a cubic Bézier
// or an offset marker, in the XY plane with Z carried along. Besides its
// geometry a span carries the engine's bookkeeping (direction, state word,
// contour number, sequence number) and cached derived values (tangent angles,
// line equation, radius) that CalcAngles keeps up to date.
//
// Angles are radians anticlockwise from +X in [0, 2π); lengths are in the
// document's units. Arc directions are quadrel::kArcCW (1) and
// quadrel::kArcCCW (2). The fixed length tolerance is CSpan::kTol (1e-5),
// angles compare within CSpan::kAngleTol (0.001 rad).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

#include "core/CObject.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/GeomConst.h"

class C3dRect;
class CAffine;
class CString;

// The program's arc tolerance: 0.001 until a document sets it from its
// settings. Bézier on-span tests use it.
extern double g_dArcTolerance;

class CSpan : public CObject {
 public:
  // Span kinds (m_nType). They differ from the geometry values' kind codes.
  enum Type : int32_t {
    kPoint = 0,
    kLine = 1,
    kArc = 2,
    kBezier = 4,
    kOffset = 8,  // marker: a start point and a contour number only
  };

  static constexpr double kTol = 1e-5;
  static constexpr double kAngleTol = 0.001;
  // A line's normal coefficient below this is the rounding of an
  // axis-parallel line's angle (sin π is 1.2e-16) and is made exactly 0. A
  // line that runs off an axis by more keeps its own: squared to the axis,
  // its equation would miss its far end by its length times the angle.
  static constexpr double kSquaredCoefficient = 1e-15;
  // Length of a tangent extension (MakeExtension) and of the probe lines.
  static constexpr double kExtension = 1000.0;
  // Largest gap between two spans that MakeCorner still joins.
  static constexpr double kCornerGap = 5e-5;
  // Coordinate of an unset point.
  static constexpr double kUnset = 1e32;

  int32_t m_nType = kPoint;
  uint16_t m_nDir = 0;  // 0 none, 1 clockwise, 2 anticlockwise
  int16_t m_nState = 0;
  int16_t m_nID = 0;    // contour number
  int16_t m_nLine = 0;  // sequence number within the contour
  C3dPoint m_ptStart{kUnset, kUnset, kUnset};
  C3dPoint m_ptCentre;  // arc centre; Bézier first control point; else the start
  C3dPoint m_ptEnd{kUnset, kUnset, kUnset};
  // Line: a·x + b·y + c = 0 with (a, b) the unit normal to the right of
  // travel. Bézier: x, y, z of the second control point. Arc: 0.
  double m_dA = 0.0;
  double m_dB = 0.0;
  double m_dC = 0.0;
  double m_dStartAngle = 0.0;  // direction of travel at the start
  double m_dEndAngle = 0.0;    // direction of travel at the end
  double m_dRadius = 0.0;      // arc radius; 0 for corner arcs and Béziers

  // Spans are made and freed by the million in the offset passes; single
  // spans are allocated through a per-thread cache of freed blocks.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, void* where) noexcept { return ::operator new(size, where); }
  static void operator delete(void* p, std::size_t size) noexcept;

  CSpan() = default;
  CSpan(const CSpan&) = default;
  CSpan& operator=(const CSpan&) = default;
  ~CSpan() override = default;

  explicit CSpan(const C3dPoint& point);
  CSpan(const C3dPoint& start, const C3dPoint& end);
  // Line of zero length at point, travelling along angle.
  CSpan(const C3dPoint& point, double angle);
  CSpan(int dir, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end);
  // Full circle starting and ending at centre + (radius, 0, 0).
  CSpan(int dir, double radius, const C3dPoint& centre);
  CSpan(const C3dPoint& start, const C3dPoint& control1, const C3dPoint& control2,
        const C3dPoint& end);
  // From a geometry value: point, line, arc or Bézier; other kinds give the
  // default span.
  explicit CSpan(const C3dBase& base);

  // Spans are never archived.
  void Serialize(CArchive& ar) override;
  // Appends one line describing the span to the text file at path; with
  // bClear the file is first emptied. Nothing happens when it cannot be
  // opened.
  virtual void Dump(const char* path, bool bClear) const;
  // "Point ", "Line  ", "Arc   ", "Bezier", "Offset" or "Undef ".
  virtual const char* GetTypeName() const;

  bool IsPoint() const { return m_nType == kPoint; }
  bool IsLine() const { return m_nType == kLine; }
  bool IsArc() const { return m_nType == kArc; }
  bool IsBezier() const { return m_nType == kBezier; }
  // A corner's arc of no radius: its start, centre and end one point.
  bool IsPointCorner() const {
    return m_nType == kArc && m_dRadius == 0.0 && m_ptStart == m_ptCentre && m_ptEnd == m_ptCentre;
  }
  // The second control point of a Bézier (kept in m_dA, m_dB, m_dC).
  C3dPoint GetControl2() const { return C3dPoint(m_dA, m_dB, m_dC); }

  void SetZ(double z);
  void CalcLineEquation();
  // Recomputes angles, line equation and the like from the points. False for
  // a point span and for an arc whose radius is not above 0.
  bool CalcAngles();
  // After only its end (start when !bEnd) moved: an arc works out the
  // tangent angle there alone, as CalcAngles would; other spans CalcAngles.
  bool CalcAngleAt(bool bEnd);
  // Arc only: what CalcAngles works out, from the directions of its start
  // and end from its centre as C3dPoint::Absang gives them, bit for bit;
  // false, and nothing set, where its radius is not above 0.
  bool SetArcAngles(double startDirection, double endDirection);

  double GetLength() const;
  // Signed sweep of an arc: negative clockwise, positive anticlockwise,
  // ∓2π when the ends coincide; 0 for other spans.
  double GetSweepAngle() const;
  // The sweep GetSweepAngle gives an arc of direction dir whose ends lie at
  // the directions alpha and beta from its centre (as C3dPoint::Absang
  // gives them), bit for bit.
  static double SweepFrom(double alpha, double beta, int dir);
  // Arc only, from one arc tangent per end: the direction of the start
  // from the centre as std::atan2 gives it (in [−π, π]), and GetSweepAngle
  // and GetLength, bit for bit.
  void GetArcMeasures(double& startDirection, double& sweep, double& length) const;
  C3dPoint PointAt(double t) const;
  C3dPoint PointAtDistance(double length, double d) const;
  C3dPoint GetMidPoint() const;
  C3dRect GetExtent() const;
  // An arc's extent in x and y as GetExtent gives it, told on plain numbers
  // where its ends are numbers in x and y; false (nothing set) otherwise,
  // and for other spans.
  bool GetArcExtentXY(double& x0, double& y0, double& x1, double& y1) const;
  // Line only: positive to the right of travel; 1e32 for other spans.
  double SignedDistance(const C3dPoint& pt) const;
  // 1 right of the line, −1 left, 0 on it (within kTol).
  int SideOf(const C3dPoint& pt) const;
  // Lines are told in line, the other kinds by IsOnCurve.
  bool IsOnSpan(const C3dPoint& pt) const {
    if (m_nType != kLine) return IsOnCurve(pt);
    if (std::fabs(m_dA * pt.x + m_dB * pt.y + m_dC) > kTol) return false;
    const double x0 = std::min(m_ptStart.x, m_ptEnd.x) - kTol;
    const double x1 = std::max(m_ptStart.x, m_ptEnd.x) + kTol;
    const double y0 = std::min(m_ptStart.y, m_ptEnd.y) - kTol;
    const double y1 = std::max(m_ptStart.y, m_ptEnd.y) + kTol;
    return pt.x >= x0 && pt.x <= x1 && pt.y >= y0 && pt.y <= y1;
  }
  // IsOnSpan of an arc or a Bézier (false for points and markers).
  bool IsOnCurve(const C3dPoint& pt) const;
  // Whether pt is on both spans, told by test (IsOnSpan unless given): a
  // line's test, a few products and comparisons, is asked first, an arc's
  // (its sweep) only where the line holds pt.
  static bool IsOnBoth(const CSpan& a, const CSpan& b, const C3dPoint& pt) {
    return IsOnBoth(a, b, pt, [](const CSpan& s, const C3dPoint& p) { return s.IsOnSpan(p); });
  }
  template <class Test>
  static bool IsOnBoth(const CSpan& a, const CSpan& b, const C3dPoint& pt, const Test& test) {
    if (b.m_nType == kLine && a.m_nType != kLine) return test(b, pt) && test(a, pt);
    return test(a, pt) && test(b, pt);
  }
  bool IsEndPoint(const C3dPoint& pt) const;
  // Line through pt perpendicular to this line, 100 long, to its right.
  CSpan Perpendicular(const C3dPoint& pt) const;
  void Reverse();
  void Transform(const CAffine& affine);
  // Line only: its ends moved to start and end, keeping its direction and
  // normal, where the way between them runs in its direction of travel
  // within a billionth of a radian (its equation taken up to date, its
  // normal not squared to an axis it only runs beside); false and nothing
  // moved otherwise, when the caller works its angles out again.
  bool MoveAlongLine(const C3dPoint& start, const C3dPoint& end);
  // Moved sideways by d, positive to the right of travel.
  CSpan OffsetLine(double d) const;
  CSpan OffsetArc(double d) const;
  // out = this span offset by d: 0 usable, 1 degenerate (a point, a marker,
  // a Bézier, or an arc that shrank away or reversed). A corner's arc of no
  // radius given pCornerStart starts there (its x and y: the end of the
  // offset before it, along the same tangent), not where its start angle's
  // normal takes it.
  int Offset(double d, CSpan& out, const C3dPoint* pCornerStart = nullptr) const;
  // Whether this is a corner's arc of no radius whose offset by d lies
  // inside its turn: turned round, which Offset gives 1 for.
  bool CornerTurnsInside(double d) const {
    return IsPointCorner() && (m_nDir == quadrel::kArcCCW ? d < 0.0 : d > 0.0);
  }
  bool operator==(const CSpan& other) const;
  bool operator!=(const CSpan& other) const { return !(*this == other); }

  static bool SamePointXY(const C3dPoint& p, const C3dPoint& q);
  static C3dPoint MidPointOf(const C3dPoint& p, const C3dPoint& q);
  static bool AnglesEqual(double a, double b);
  // Turn from travel direction a to b: 1 right (clockwise), 2 left, 0 for a
  // reversal.
  static int TurnDirection(double a, double b);
  static double ArcLength(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                          int dir);
  // ArcLength from the directions alpha and beta of start and end from the
  // centre (as C3dPoint::Absang gives them), the start's distance from it,
  // and whether start and end are the same point, bit for bit.
  static double ArcLengthFrom(double alpha, double beta, double radius, bool bSame, int dir);

  // Intersections of the unbounded lines and full circles; counts 0, 1, 2.
  static int IntersectLineLine(const CSpan& a, const CSpan& b, C3dPoint& p);
  static int IntersectLineArc(const CSpan& line, const CSpan& arc, C3dPoint& p1, C3dPoint& p2);
  static int IntersectArcArc(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2);
  static int IntersectLineBezier(const CSpan& line, const CSpan& bezier, C3dPoint& p1,
                                 C3dPoint& p2);
  static int Intersect(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2);
  // A line and an arc, or two arcs: their two crossings wherever the
  // curves cross, however flat (Intersect takes crossings within kTol of a
  // tangent as one touching point); 0 where they do not cross.
  static int IntersectCrossing(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2);
  // Where Intersect takes two crossings as one touching point, the
  // crossings IntersectCrossing finds, from the same look at the curves:
  // (x − dx, y + dy) and (x + dx, y − dy) about the point found, at its
  // height; bCross false where they do not cross (or Intersect found no
  // single point).
  struct Beside {
    bool bCross = false;
    double dx = 0.0, dy = 0.0;
  };
  static int Intersect(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2, Beside& beside);
  // The crossings beside the point p that Intersect found with beside:
  // 2, or 0 where there are none (p1 and p2 then as they were).
  static int CrossingsBeside(const C3dPoint& p, const Beside& beside, C3dPoint& p1, C3dPoint& p2) {
    if (!beside.bCross) return 0;
    const double x = p.x, y = p.y, z = p.z;
    p1.SetXYZ(x - beside.dx, y + beside.dy, z);
    p2.SetXYZ(x + beside.dx, y - beside.dy, z);
    return 2;
  }
  // Intersect, then which points lie on both spans; p1 is the one on both
  // when only one is.
  static int IntersectOnSpans(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2,
                              bool& bOn1, bool& bOn2);
  static bool FindContactPoint(const CSpan* a, const CSpan* b, C3dPoint& p);
  static bool TouchesCircle(const CSpan& s, const CSpan& circle);
  // Overlap of two spans of one kind on one line or circle: the flag set of
  // which ends lie on the other span, 0 when they do not overlap; p1, p2
  // bound the shared part.
  static int FindOverlap(const CSpan& a, const CSpan& b, C3dPoint& p1, C3dPoint& p2);
  // Extends a by b when b continues it; false and no change otherwise.
  static bool Merge(CSpan& a, const CSpan& b, bool bEnabled);
  static CSpan MakeExtension(const CSpan& s, bool bAtEnd);
  // The zero-radius corner arc joining prev to next.
  static bool MakeCorner(const CSpan& prev, const CSpan& next, CSpan& out);
  // Line between p and its tangent point on the circle of arc k: into the
  // arc's travel (bFlag) or out of it.
  static bool TangentLine(const C3dPoint& p, const CSpan& k, bool bFlag, CSpan& out);
  // Arc of arc.m_dRadius tangent to a and b.
  static bool Fillet(const CSpan& a, const CSpan& b, CSpan& arc);
};
