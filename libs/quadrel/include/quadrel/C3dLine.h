// C3dLine: a straight span from start to end, with its derived direction
// data: the direction angle and the line equation a·x + b·y + c = 0, where
// (a, b) is the unit normal pointing to the right of start→end. Callers that
// set start or end directly call Angles() afterwards.
#pragma once

#include "quadrel/C3dPoint.h"

class C3dArc;

class C3dLine : public C3dBase {
  DECLARE_SERIAL(C3dLine)

 public:
  C3dPoint start;
  C3dPoint end;
  double angle = 0.0;  // direction of start→end, [0, 2π)
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;

  C3dLine() = default;
  C3dLine(const C3dPoint& s, const C3dPoint& e);
  // The unbounded line through p at angle: start = p, end one millimetre
  // along the angle.
  C3dLine(const C3dPoint& p, double angleRad);
  // The line from p along angle for length; flag is kept for callers that
  // pass it and has no effect.
  C3dLine(const C3dPoint& p, double angleRad, double length, int flag);
  C3dLine(const C3dLine&) = default;
  C3dLine& operator=(const C3dLine&) = default;

  // Recomputes angle, a, b, c from start and end. A line of zero length
  // keeps angle 0 and the normal (0, −1).
  void Angles();
  // Recomputes only the line equation a, b, c (as Angles does), leaving the
  // angle: for a chord that is only crossed with other lines.
  void Equation();

  // Signed distance of p from the unbounded line, positive on the right.
  double Distance(const C3dPoint& p) const override;
  double SignedDistance(const C3dPoint& p) const { return Distance(p); }
  // +1 right of start→end, −1 left, 0 on the line (within kTolerance).
  int WhichSide(const C3dPoint& p) const;
  // True when p lies on the segment: on the line and between its ends,
  // both within kTolerance.
  bool PointOnLine(const C3dPoint& p) const;
  // This line becomes the perpendicular to `to` through p (start = p, end
  // one millimetre to the right of `to`'s direction).
  void Normal(const C3dPoint& p, const C3dLine& to);
  // The other way round: out becomes the perpendicular to this line
  // through p, as Normal would make it.
  void NormalLine(const C3dPoint& p, C3dLine& out) const { out.Normal(p, *this); }
  // This line becomes the parallel to `to` through p.
  void Parallel(const C3dPoint& p, const C3dLine& to);
  // Moves the line sideways by d, positive to the right.
  void OffsetLine(double d);

  // Crossing of the two unbounded lines: 1 and the point, 0 when parallel.
  int LntoLn(const C3dLine& other, C3dPoint* out) const;
  // Crossings of the unbounded line with the arc's full circle: 0, 1 or 2
  // (a tangent gives 1). Points are in the order of travel along the line.
  int LntoCr(const C3dArc& arc, C3dPoint* p1, C3dPoint* p2) const;
  // Crossings of the two spans (both bounded): 0 or 1 for a line; 0-2 for an
  // arc, counting only points on the arc's span.
  int Intersect(const C3dLine& other, C3dPoint* out) const;
  int Intersect(const C3dArc& arc, C3dPoint* p1, C3dPoint* p2) const;
  // Moves the ends to the crossings with first (start) and second (end).
  bool FitBetween(const C3dLine& first, const C3dLine& second);
  // Moves the end to the crossing with other.
  bool EndAt(const C3dLine& other);

  // Span operations.
  int Identify() const override { return quadrel::kSpanLine; }
  void Scale(double fx, double fy) override;
  C3dRect BoxSpan() const override;
  C3dPoint PointAt(double t) const override;
  double TangentAt(double /*t*/) const override { return angle; }
  C3dBase* CreateCopy() const override { return new C3dLine(*this); }
  double SpanLength() const override;
  double GetStartAngle() const override { return angle; }
  double GetEndAngle() const override { return angle; }
  void Translate(double dx, double dy, double dz = 0.0) override;
  void Rotate(double angleRad, const C3dPoint& centre) override;
  void MirrorX() override;
  void MirrorY() override;
  void Reverse() override;
  C3dPoint GetEndPoint() const override { return end; }
  C3dPoint GetStartPoint() const override { return start; }
  int Offset(double d) override;
  void SetStartPoint(const C3dPoint& p) override;
  void SetEndPoint(const C3dPoint& p) override;
  bool Is3dHuge() const override { return start.Is3dHuge() || end.Is3dHuge(); }
  C3dPoint ClosestPoint(const C3dPoint& p) const override;
  bool SpanNear(const C3dPoint& p, double& distance) const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportVBS(CStdioFile& file, double scale) const override;
  void ExportSTL(CString& text, double arcTolerance, int units, int resolution) const override;
  void Serialize(CArchive& ar) override;

  // ---- Drawing-entity operations ----
  // Moves p onto the unbounded line: the foot of the perpendicular, Z taken
  // along the line. A line of zero length moves p to its start.
  void AdjustPoint(C3dPoint& p) const;
  // 1 and distance lowered to the distance of the segment from p when the
  // segment passes within distance of p; else 0.
  int PointNearLine(const C3dPoint& p, double& distance) const {
    return SpanNear(p, distance) ? 1 : 0;
  }
  // Cuts the line at cut (first moved onto the line). keep 1 keeps the part
  // on the side point's side of the cut, 0 the other part; the direction
  // stays. 1 when cut; 0, unchanged, when the cut is not inside the line.
  int Clip(const C3dPoint& cut, const C3dPoint& side, int keep);
  // Lengthens the line by length at both ends.
  void Extend(double length);

 private:
  // a, b, c from the direction (dx, dy) of length len; flat: no direction.
  void SetEquation(double dx, double dy, double len, bool flat) {
    a = flat ? 0.0 : dy / len;
    b = flat ? -1.0 : -dx / len;
    c = -(a * start.x + b * start.y);
  }
};
