// C3dPoint: a 3-D point of doubles, millimetres. Also the point span (kind
// quadrel::kSpanPoint). Distances and directions between points are planar (XY)
// unless the name says XYZ.
#pragma once

#include <cmath>

#include "quadrel/C3dBase.h"

namespace quadrel {

// The length of the planar vector (dx, dy): the root of the sum of squares,
// within an ulp of hypot's, wherever the squares keep well inside the range
// of doubles (every drawing's points); hypot beyond.
inline double PlanarLength(double dx, double dy) {
  const double s = dx * dx + dy * dy;
  if (s >= 1e-300 && s <= 1e300) return std::sqrt(s);
  if (dx == 0.0 && dy == 0.0) return 0.0;
  return std::hypot(dx, dy);
}

}  // namespace quadrel

class C3dPoint : public C3dBase {
  DECLARE_SERIAL(C3dPoint)

 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  C3dPoint() = default;
  C3dPoint(double px, double py, double pz = 0.0) : x(px), y(py), z(pz) {}
  C3dPoint(const C3dPoint&) = default;
  C3dPoint& operator=(const C3dPoint&) = default;

  void SetXYZ(double px, double py, double pz) {
    x = px;
    y = py;
    z = pz;
  }

  C3dPoint& operator+=(const C3dPoint& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
  }
  C3dPoint& operator-=(const C3dPoint& p) {
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
  }
  C3dPoint& operator*=(double f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
  }
  C3dPoint& operator/=(double f) {
    x /= f;
    y /= f;
    z /= f;
    return *this;
  }
  // Exact comparison of all three coordinates.
  bool operator==(const C3dPoint& p) const { return x == p.x && y == p.y && z == p.z; }
  bool operator!=(const C3dPoint& p) const { return !(*this == p); }

  // XY distance to p. Final, so that calls through any point are direct
  // and inline.
  double Distance(const C3dPoint& p) const final { return quadrel::PlanarLength(p.x - x, p.y - y); }
  double DistanceXYZ(const C3dPoint& p) const;
  // How Distance(p) compares with limit, told from the squared coordinate
  // differences where they clear the limit by far more than rounding: −1
  // surely nearer, 1 surely farther, 0 when only Distance can tell (also
  // for a limit that is not a positive number of ordinary size).
  int CompareDistance(const C3dPoint& p, double limit) const {
    if (!(limit > 0.0 && limit < 1e150)) return 0;
    const double dx = p.x - x, dy = p.y - y;
    const double d2 = dx * dx + dy * dy;
    const double below = limit * (1.0 - 1e-9), above = limit * (1.0 + 1e-9);
    if (d2 < below * below) return -1;
    if (d2 > above * above) return 1;
    return 0;
  }
  // Direction from this point to p, anticlockwise from +X, in [0, 2π);
  // 0 when the points coincide in XY.
  double Absang(const C3dPoint& p) const { return LiftAngle(std::atan2(p.y - y, p.x - x)); }
  // An arc tangent in [−π, π] brought into [0, 2π) as Absang does: the
  // same value as quadrel::NormaliseAngle of it (within [−π, π] the
  // remainder by a full turn is the angle itself, so only the lift of
  // negative angles remains); 0 for NaN.
  static double LiftAngle(double a) {
    if (a >= 0.0) return a;
    if (a < 0.0) {
      const double lifted = a + quadrel::kTwoPi;
      return lifted >= quadrel::kTwoPi ? 0.0 : lifted;
    }
    return 0.0;
  }
  // Quadrant 1-4 of the direction to p: 1 for [0, π/2), 2 for [π/2, π),
  // 3 for [π, 3π/2), 4 for [3π/2, 2π). A point on the +X axis is in
  // quadrant 1, on +Y in 2, on −X in 3, on −Y in 4. A direction at least
  // about 1e-6 rad away from both axes lies in the quadrant its signs
  // give, whatever the rounding of the arc tangent; only directions along
  // or close to an axis need the angle itself (QuadraByAngle).
  int Quadra(const C3dPoint& p) const {
    const double dx = p.x - x, dy = p.y - y;
    const double ax = std::fabs(dx), ay = std::fabs(dy);
    if (ay > ax * 1e-6 && ax > ay * 1e-6) {
      if (dy > 0.0) return dx > 0.0 ? 1 : 2;
      return dx < 0.0 ? 3 : 4;
    }
    return QuadraByAngle(p);
  }
  // Moves the point by distance along angle (backwards when negative).
  void OffsetPoint(double angle, double distance) {
    x += distance * std::cos(angle);
    y += distance * std::sin(angle);
  }
  // Moves the point by (dx, dy).
  void OffsetXY(double dx, double dy) {
    x += dx;
    y += dy;
  }
  // Turns the point anticlockwise by angle about centre. Rotate is the span
  // operation; RotatePoint the name the drawing code uses.
  void Rotate(double angle, const C3dPoint& centre) override;
  void RotatePoint(double angle, const C3dPoint& centre) { Rotate(angle, centre); }
  // Sets plane coordinates (x, y) into a view plane: 0 and 1 (XY) and 4
  // (isometric) leave the point; 2 (XZ) moves y to z; 3 (YZ) moves x to y
  // and y to z. The coordinate that leaves its place takes the old one
  // of the target.
  void Map(int plane);
  static C3dPoint MidPointXYZ(const C3dPoint& a, const C3dPoint& b);

  // Span operations.
  int Identify() const override { return quadrel::kSpanPoint; }
  void Scale(double fx, double fy) override {
    x *= fx;
    y *= fy;
  }
  C3dRect BoxSpan() const override;
  C3dPoint PointAt(double /*t*/) const override { return *this; }
  C3dBase* CreateCopy() const override { return new C3dPoint(*this); }
  double SpanLength() const override { return 0.0; }
  void Translate(double dx, double dy, double dz = 0.0) override {
    x += dx;
    y += dy;
    z += dz;
  }
  void MirrorX() override { x = -x; }
  void MirrorY() override { y = -y; }
  void Reverse() override {}
  C3dPoint GetEndPoint() const override { return *this; }
  C3dPoint GetStartPoint() const override { return *this; }
  C3dPoint GetCenterPoint() const override { return *this; }
  void SetStartPoint(const C3dPoint& p) override { *this = p; }
  void SetEndPoint(const C3dPoint& p) override { *this = p; }
  void SetCenterPoint(const C3dPoint& p) override { *this = p; }
  bool Is3dHuge() const override;
  C3dPoint ClosestPoint(const C3dPoint& /*p*/) const override { return *this; }
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportVBS(CStdioFile& file, double scale) const override;
  void ExportSTL(CString& text, double arcTolerance, int units, int resolution) const override;
  void Serialize(CArchive& ar) override;

 private:
  int QuadraByAngle(const C3dPoint& p) const;
};

inline C3dPoint operator+(C3dPoint a, const C3dPoint& b) { return a += b; }
inline C3dPoint operator-(C3dPoint a, const C3dPoint& b) { return a -= b; }
inline C3dPoint operator*(C3dPoint a, double f) { return a *= f; }
inline C3dPoint operator/(C3dPoint a, double f) { return a /= f; }
