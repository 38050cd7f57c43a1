// C3dArc: a circular span in XY from start to end about centre, travelled
// clockwise (dir quadrel::kArcCW = 1) or anticlockwise (quadrel::kArcCCW = 2). An arc whose
// start equals its end is a full circle. Radii up to kDegenerateRadius are
// degenerate.
#pragma once

#include "quadrel/C3dPoint.h"

class C3dArc : public C3dBase {
  DECLARE_SERIAL(C3dArc)

 public:
  int dir = quadrel::kArcCCW;
  double radius = 0.0;
  C3dPoint start;
  C3dPoint centre;
  C3dPoint end;

  C3dArc() = default;
  // Radius from centre to start.
  C3dArc(int direction, const C3dPoint& s, const C3dPoint& ctr, const C3dPoint& e);
  // Full circle; start and end at angle 0 of the centre.
  C3dArc(int direction, double r, const C3dPoint& ctr);
  // Arc through three points (start, a point on the way, end): centre and
  // direction follow from the points. Points on one line give radius 0.
  C3dArc(const C3dPoint& s, const C3dPoint& mid, const C3dPoint& e);
  // Arc from start to end of the given radius and direction; centre chosen
  // as ArcCentreFromRadius does (positive radius: at most a half turn).
  // No centre (chord longer than the diameter): radius 0, centre the midpoint.
  C3dArc(const C3dPoint& s, const C3dPoint& e, double r, int direction);
  C3dArc(const C3dArc&) = default;
  C3dArc& operator=(const C3dArc&) = default;

  bool IsDegenerate() const { return radius <= quadrel::kDegenerateRadius; }
  bool IsFullCircle() const;
  void SetDir(int direction) { dir = direction; }
  // Sweep from start to end in the arc's direction, (0, 2π]; a full circle
  // gives 2π. Never negative.
  double GetIncAngle() const;
  // The same sweep from the directions of start and end seen from the
  // centre (centre.Absang of each), for callers that have them already.
  double IncAngleFrom(double startDirection, double endDirection) const;
  // The arc's travel direction at the point of the circle that lies in
  // `direction` from the centre: TangentAt(0) is TangentFrom(the start's).
  double TangentFrom(double direction) const;
  // Signed sweep: positive anticlockwise, negative clockwise.
  double ArcAngle() const;
  // Crossings of the two full circles: 0, 1 or 2.
  int CrtoCr(const C3dArc& other, C3dPoint* p1, C3dPoint* p2) const;
  // True when p is on the circle (within kTolerance) and inside the sweep.
  bool PointOnArc(const C3dPoint& p) const;
  // Fraction 0..1 of the sweep at which p (projected on the circle) lies.
  double Fraction(const C3dPoint& p) const;
  // Length of the arc from start to the point at which p lies.
  double LengthTo(const C3dPoint& p) const;
  // Sets the radius; start and end move onto the new circle along their
  // directions from the centre.
  void SetRad(double r);

  // Span operations.
  int Identify() const override { return quadrel::kSpanArc; }
  void Scale(double fx, double fy) override;
  double Distance(const C3dPoint& p) const override;
  C3dRect BoxSpan() const override;
  C3dPoint PointAt(double t) const override;
  double TangentAt(double t) const override;
  C3dBase* CreateCopy() const override { return new C3dArc(*this); }
  double SpanLength() const override;
  void Translate(double dx, double dy, double dz = 0.0) override;
  void Rotate(double angleRad, const C3dPoint& ctr) override;
  void MirrorX() override;
  void MirrorY() override;
  void Reverse() override;
  C3dPoint GetEndPoint() const override { return end; }
  C3dPoint GetStartPoint() const override { return start; }
  C3dPoint GetCenterPoint() const override { return centre; }
  int Offset(double d) override;
  void SetStartPoint(const C3dPoint& p) override { start = p; }
  void SetEndPoint(const C3dPoint& p) override { end = p; }
  void SetCenterPoint(const C3dPoint& p) override { centre = p; }
  bool Is3dHuge() const override;
  C3dPoint ClosestPoint(const C3dPoint& p) const override;
  bool SpanNear(const C3dPoint& p, double& distance) const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportVBS(CStdioFile& file, double scale) const override;
  void ExportSTL(CString& text, double arcTolerance, int units, int resolution) const override;
  void Serialize(CArchive& ar) override;

  // ---- Drawing-entity operations ----
  // Moves p onto the circle along its direction from the centre (Z kept);
  // a point on the centre goes to the start.
  void AdjustPoint(C3dPoint& p) const;
  // The nearer end point, when nearer than distance (NearPoint, mode 1).
  int EndPointNearCursor(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
    return NearPoint(distance, cursor, found, 1);
  }
  // Of the four quadrant points centre + radius·(cos, sin)(startAngle + k·π/2)
  // that lie on the arc, the one nearest the cursor (Z of the centre); 0
  // when none does.
  int QuadPoint(double startAngle, const C3dPoint& cursor, C3dPoint& found) const;
  int CntrPoint(C3dPoint& found) const {
    found = centre;
    return 1;
  }
  // 1 and distance lowered to the distance of the arc from p when the arc
  // passes within distance of p; else 0.
  int PointNearArc(const C3dPoint& p, double& distance) const {
    return SpanNear(p, distance) ? 1 : 0;
  }
  // Cuts the arc at cut (first moved onto the circle), as C3dLine::Clip. A
  // full circle has no inside point to cut at (0).
  int Clip(const C3dPoint& cut, const C3dPoint& side, int keep);
  // Makes the arc whole again after some of its points were moved: bit 4
  // (centre moved) keeps the start, takes the radius from it and puts the
  // end back on the circle; bit 1 (start moved) keeps the centre and end,
  // takes the radius from the end and puts the start on the circle; bit 2
  // (end moved) the same the other way round. Bits are handled in the order
  // 4, 1, 2. 0, unchanged, when the point the radius is taken from lies on
  // the centre.
  int ResolveArc(int moved);
  // With major set the arc takes the direction in which it sweeps at least
  // a half turn, else the one in which it sweeps at most a half turn. 1 when
  // the direction changed.
  int MakeMajorArc(int major);
  // Direction of the arc of at most a half turn from p1 to p2 about centre:
  // quadrel::kArcCCW when the anticlockwise sweep is at most π.
  static int MinorArcDirection(const C3dPoint& p1, const C3dPoint& centre, const C3dPoint& p2);
};
