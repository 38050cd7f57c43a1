// The plug-ins' own small geometry: a point, a line (from two points or
// from a point and an angle) and an arc, with only what the plug-ins
// compute with them: distances, direction angles, line and circle
// intersections and an arc's centre from its end points and radius. They
// are values of one computation and never go to the host (the host's
// geometry has classes of the same names of its own, in the global
// namespace). Coordinates are millimetres, angles radians unless a member
// says degrees.
#pragma once

#include "core/CObject.h"

namespace tessaly_plugin {

class C3dPoint : public CObject {
  DECLARE_DYNCREATE(C3dPoint)

 public:
  double x = 0.0, y = 0.0, z = 0.0;

  C3dPoint() = default;
  C3dPoint(double px, double py, double pz) : x(px), y(py), z(pz) {}
  C3dPoint(const C3dPoint& other) : CObject(), x(other.x), y(other.y), z(other.z) {}
  C3dPoint& operator=(const C3dPoint& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
  }

  // The distance in the XY plane; a coordinate difference below 1e-5
  // counts as none.
  double Distance(const C3dPoint& other) const;
  // The direction from this point to the other, in [0, 2π); 0 for points
  // that coincide within 1e-5.
  double Absang(const C3dPoint& other) const;
};

// a·x + b·y + c = 0 with a = sin(angle), b = −cos(angle): (a, b) is the unit
// normal to the right of the direction, c puts the start point on the line.
class C3dLine : public CObject {
  DECLARE_DYNCREATE(C3dLine)

 public:
  double m_dAngle = 0.0;  // the direction, radians
  double a = 0.0, b = 0.0, c = 0.0;
  C3dPoint m_ptStart;
  C3dPoint m_ptEnd;

  C3dLine() = default;
  // From start to end; the direction is start.Absang(end).
  C3dLine(const C3dPoint& start, const C3dPoint& end);
  // Through the point at an angle in degrees, brought into [0, 2π]; start
  // and end are the point.
  C3dLine(const C3dPoint& point, double degrees);

  // a, b and c again from the direction and the start point.
  void Angles();
  // Positive right of the direction, negative left, 0 on the line.
  virtual double SignedDistance(const C3dPoint& point);
  // The intersection with the other line into out: 1, or 0 (out untouched)
  // for lines parallel within 1e-5.
  int LntoLn(const C3dLine* other, C3dPoint* out) const;
};

class C3dArc : public CObject {
  DECLARE_DYNCREATE(C3dArc)

 public:
  enum : int { kClockwise = 1, kAnticlockwise = 2 };
  int m_nDirection = kAnticlockwise;
  double m_dRadius = 0.0;  // as given, sign included
  C3dPoint m_ptStart;
  C3dPoint m_ptCentre;
  C3dPoint m_ptEnd;

  C3dArc() = default;
  // The full circle: start and end at centre + (radius, 0, 0).
  C3dArc(int direction, const C3dPoint& centre, double radius);
  // The arc between the points with that radius: a positive radius takes
  // the arc of at most 180° (centre right of the chord clockwise, left of
  // it anticlockwise), 0 or below the other one. A radius below half the
  // chord (or coinciding points) gives the half circle over the chord.
  C3dArc(int direction, const C3dPoint& start, const C3dPoint& end, double radius);

  // The points where the two full circles meet, in XY: 0, 1 (touching,
  // into p1) or 2.
  int CrtoCr(const C3dArc* other, C3dPoint* p1, C3dPoint* p2) const;
};

// The direction from (x1, y1) to (x2, y2): exactly vertical or horizontal
// ones as π/2, 3π/2, 0, π; others atan2's (−π, π].
double PointAngle(double x1, double y1, double x2, double y2);
double PointDistance(double x1, double y1, double x2, double y2);

}  // namespace tessaly_plugin
