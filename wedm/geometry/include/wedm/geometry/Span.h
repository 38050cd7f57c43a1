// wedm::CSpan: one element of a wire-EDM contour while it is linked,
// offset, tapered and walked: a point, a line, an arc or a cubic Bézier
// with its derived values (tangent angles, line equation, radius) and the
// attributes that come from the contour's notes (taper angles, stop code,
// synch marks, UV radius, option bits).
//
// The kind word is matched exactly: 1, 0x21 (lead-in) and 0x41 (lead-out)
// are lines, 2 an arc, 4 a Bézier and 0 a point; a line that also carries
// 0x80 (0xA1, 0xC1) is none of them and takes the branch for other kinds.
// The tangency test and the intersections look at bit 1 alone, so there
// every odd kind word is a line.
//
// Angles are radians anticlockwise from +X in [0, 2π]; lengths millimetres;
// arc direction 1 clockwise, 2 anticlockwise. Spans are plain values: they
// own nothing and are never archived.
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "quadrel/C3dPoint.h"

class C3dBase;
class C3dRect;
class CAffine;
class CSpan;

namespace wedm {

// The tangency tolerance of the path engine: 1e-5 until the program's
// start-up loads the tuning setting "TangentTolerance" (StartGeometry).
extern double g_dTangentTolerance;

class CSpan : public CObject {
 public:
  enum Kind : uint16_t {
    kPoint = 0,
    kLine = 1,
    kArc = 2,
    kBezier = 4,
    kLeadIn = 0x20,    // with kLine: a lead-in line
    kLeadOut = 0x40,   // with kLine: a lead-out line
    kLeadMark = 0x80,  // set with one of them by the lead builder
  };

  // Attribute flags (m_nFlags), set from the contour's notes.
  enum Flags : int32_t {
    kCylindricalArc = 0x01,
    kSharpCorner = 0x02,
    kConstantUVOffset = 0x04,
    kOffsetCorner = 0x10,
    kPairByLength = 0x20,  // a two-contour section starting here pairs by length
    kTagZone = 0x40,
    kWireAngleRamp = 0x100,
    kProgrammedRadiusArc = 0x200,
    kIndependentUVArc = 0x400,
  };

  // Stop codes (m_nStop), emitted after the span.
  enum Stop : int16_t { kNoStop = -1, kProgramStop = 0, kTagStop = 1, kSlugStop = 2, kOptionalStop = 3 };

  static constexpr double kTol = 1e-5;
  static constexpr double kAngleTol = 0.001;
  static constexpr double kArcSlack = 2e-5;  // radians, on-arc test
  static constexpr double kCornerGap = 5e-5;
  static constexpr double kExtension = 1000.0;
  static constexpr double kUnset = 1e32;

  int32_t m_nFlags = 0;
  uint16_t m_nType = kPoint;
  uint16_t m_nDir = 0;
  uint16_t m_nState = 0;
  uint16_t m_nID = 0;  // contour id
  int16_t m_nLine = 0;
  int16_t m_nSynch1 = -1;
  int16_t m_nSynch2 = -1;
  int16_t m_nStop = kNoStop;
  C3dPoint m_ptStart{kUnset, kUnset, kUnset};
  C3dPoint m_ptCentre;  // arc centre; Bézier first control point; line: the start
  C3dPoint m_ptEnd{kUnset, kUnset, kUnset};
  // Lines: a·x + b·y + c = 0, (a, b) the unit normal to the right of
  // travel. Béziers: x, y, z of the second control point. Arcs: 0.
  double m_dA = 0.0;
  double m_dB = 0.0;
  double m_dC = 0.0;
  double m_dStartAngle = 0.0;
  double m_dEndAngle = 0.0;
  double m_dRadius = 0.0;      // 0 for a corner arc
  double m_dStartTaper = 0.0;  // degrees, signed by side
  double m_dEndTaper = 0.0;
  double m_dUVRadius = 0.0;    // programmed radius of the matching UV corner

  // Kind 0 with every field cleared and the ends at the unset marker.
  CSpan();
  CSpan(const CSpan&) = default;
  CSpan& operator=(const CSpan&) = default;
  ~CSpan() override = default;

  explicit CSpan(const C3dPoint& point);
  CSpan(const C3dPoint& start, const C3dPoint& end);
  // A line of zero length at point travelling along angle.
  CSpan(const C3dPoint& point, double angle);
  CSpan(int dir, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end);
  // Full circle from and to centre + (radius, 0).
  CSpan(int dir, double radius, const C3dPoint& centre);
  CSpan(const C3dPoint& start, const C3dPoint& control1, const C3dPoint& control2,
        const C3dPoint& end);
  // From a point, line, arc or Bézier of the geometry library.
  explicit CSpan(const C3dBase& base);

  void Reset();
  // 1 when the derived values are valid (lines; arcs with radius > 0).
  int Recalculate();
  void CalcLineEquation();
  void SetTaper(int bits, double startTaper, double endTaper);
  void SetZ(double z);

  // Kind tests by the exact kind word.
  bool IsLine() const { return m_nType == kLine || m_nType == (kLine | kLeadIn) || m_nType == (kLine | kLeadOut); }
  bool IsArc() const { return m_nType == kArc; }
  bool IsBezier() const { return m_nType == kBezier; }
  bool IsPoint() const { return m_nType == kPoint; }
  C3dPoint GetControl2() const { return C3dPoint(m_dA, m_dB, m_dC); }

  double GetLength() const;
  double GetSweepAngle() const;
  C3dPoint PointAt(double t) const;
  int IsPointOnSpan(const C3dPoint& p) const;
  double GetSignedDistance(const C3dPoint& p) const;
  int GetSide(const C3dPoint& p) const;
  C3dRect GetBoundingBox() const;
  void ExtendLine();
  void Reverse();
  void Transform(const CAffine& affine);
  CSpan OffsetLine(double d) const;
  CSpan OffsetArc(double d) const;
  // result = this span offset by d, positive to the right: 0 valid,
  // non-zero not valid (a point, an arc that shrank away or turned over, a
  // kind that cannot be offset: then result is a plain copy).
  int Offset(double d, CSpan& result) const;
  CSpan MakePerpendicular(const C3dPoint& p) const;

  static double ArcLength(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                          int dir);
  static int IsParallel(const CSpan& line1, const CSpan& line2);
  static int IsTangentTo(const CSpan& span, const CSpan& arc);
  static CSpan& MakeExtension(CSpan& result, const CSpan& source, int atEnd);
  static int MakeCornerArc(const CSpan& prev, const CSpan& next, CSpan& result);
  static int MakeTangentLine(const C3dPoint& p, const CSpan& circle, int toCircle, CSpan& result);
  static int IsSameAngle(double a1, double a2);
  static int GetTurnDirection(double outgoing, double incoming);
  static int GetShortArcDirection(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end);
  static int GetQuadrant(const C3dPoint& p, const C3dPoint& centre);
  static int IntersectLines(const CSpan& line1, const CSpan& line2, C3dPoint& p);
  static int IntersectCircles(const CSpan& arc1, const CSpan& arc2, C3dPoint& p1, C3dPoint& p2);
  static int IntersectLineCircle(const CSpan& line, const CSpan& arc, C3dPoint& p1, C3dPoint& p2);
  static int IntersectCarriers(const CSpan* span1, const CSpan* span2, C3dPoint& p1, C3dPoint& p2);
  static int Intersect(const CSpan* span1, const CSpan* span2, C3dPoint& p);
  static int Fillet(const CSpan& span1, const CSpan& span2, CSpan& arc);

 private:
  // The CAM span with this span's geometry, through which the formulas
  // both programs share are reached.
  ::CSpan Carrier(int camKind) const;
};

}  // namespace wedm
