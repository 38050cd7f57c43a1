#include "plugin/LightGeometry.h"

#include <cmath>

namespace tessaly_plugin {

namespace {

constexpr double kTolerance = 1e-5;
const double kPi = 2.0 * std::asin(1.0);

}  // namespace

IMPLEMENT_DYNCREATE(C3dPoint, CObject)
IMPLEMENT_DYNCREATE(C3dLine, CObject)
IMPLEMENT_DYNCREATE(C3dArc, CObject)

double C3dPoint::Distance(const C3dPoint& other) const {
  const double dx = std::fabs(other.x - x), dy = std::fabs(other.y - y);
  if (dx < kTolerance) return dy < kTolerance ? 0.0 : dy;
  if (dy < kTolerance) return dx;
  return std::hypot(dx, dy);
}

double C3dPoint::Absang(const C3dPoint& other) const {
  const double dx = other.x - x, dy = other.y - y;
  const bool noX = std::fabs(dx) < kTolerance, noY = std::fabs(dy) < kTolerance;
  if (noX && noY) return 0.0;
  if (noX) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
  if (noY) return dx > 0 ? 0.0 : kPi;
  const double angle = std::atan2(dy, dx);
  return angle < 0 ? angle + 2 * kPi : angle;
}

C3dLine::C3dLine(const C3dPoint& start, const C3dPoint& end)
    : m_dAngle(start.Absang(end)), m_ptStart(start), m_ptEnd(end) {
  Angles();
}

C3dLine::C3dLine(const C3dPoint& point, double degrees) : m_ptStart(point), m_ptEnd(point) {
  double angle = degrees * (2 * kPi / 360.0);
  while (angle < 0) angle += 2 * kPi;
  while (angle > 2 * kPi) angle -= 2 * kPi;
  m_dAngle = angle;
  Angles();
}

void C3dLine::Angles() {
  a = std::sin(m_dAngle);
  b = -std::cos(m_dAngle);
  c = -(a * m_ptStart.x + b * m_ptStart.y);
}

double C3dLine::SignedDistance(const C3dPoint& point) {
  Angles();
  return a * point.x + b * point.y + c;
}

int C3dLine::LntoLn(const C3dLine* other, C3dPoint* out) const {
  const double det = a * other->b - other->a * b;
  if (std::fabs(det) <= kTolerance) return 0;
  out->x = (b * other->c - other->b * c) / det;
  out->y = (other->a * c - a * other->c) / det;
  return 1;
}

C3dArc::C3dArc(int direction, const C3dPoint& centre, double radius)
    : m_nDirection(direction), m_dRadius(radius), m_ptStart(centre.x + radius, centre.y, centre.z),
      m_ptCentre(centre), m_ptEnd(m_ptStart) {}

C3dArc::C3dArc(int direction, const C3dPoint& start, const C3dPoint& end, double radius)
    : m_nDirection(direction), m_dRadius(radius), m_ptStart(start), m_ptEnd(end) {
  const C3dArc aroundStart(direction, start, radius), aroundEnd(direction, end, radius);
  C3dPoint p1, p2;
  const int found = aroundStart.CrtoCr(&aroundEnd, &p1, &p2);
  if (found == 2) {
    C3dLine chord(start, end);
    const double s = chord.SignedDistance(p1);
    const bool anticlockwise = direction == kAnticlockwise, positive = radius > 0;
    const bool other = (anticlockwise && positive && s > 0) || (anticlockwise && !positive && s < 0) ||
                       (!anticlockwise && positive && s < 0) || (!anticlockwise && !positive && s > 0);
    m_ptCentre = other ? p2 : p1;
  } else if (found == 1) {
    m_ptCentre = p1;
  } else {
    m_ptCentre = C3dPoint((start.x + end.x) / 2, (start.y + end.y) / 2, (start.z + end.z) / 2);
    m_dRadius = std::hypot(end.x - start.x, end.y - start.y) / 2;
  }
}

int C3dArc::CrtoCr(const C3dArc* other, C3dPoint* p1, C3dPoint* p2) const {
  const double x1 = m_ptCentre.x, y1 = m_ptCentre.y, r1 = m_dRadius;
  const double x2 = other->m_ptCentre.x, y2 = other->m_ptCentre.y, r2 = other->m_dRadius;
  const double dx = x2 - x1, dy = y2 - y1, d2 = dx * dx + dy * dy;
  if (d2 < kTolerance) return 0;
  const double rr = r2 * r2 - r1 * r1;
  const double l = d2 * 2 * (r1 * r1 + r2 * r2) - d2 * d2 - rr * rr;
  if (l < -kTolerance) return 0;
  const double h = 0.5 - rr * (0.5 / d2);
  const double mx = x1 + dx * h, my = y1 + dy * h;
  if (l < kTolerance) {
    p1->x = mx;
    p1->y = my;
    return 1;
  }
  const double k = std::sqrt(l) * (0.5 / d2);
  p1->x = mx - k * dy;
  p1->y = my + k * dx;
  p2->x = mx + k * dy;
  p2->y = my - k * dx;
  return 2;
}

double PointAngle(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) return 0.0;
  if (dx == 0) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
  if (dy == 0) return dx > 0 ? 0.0 : kPi;
  return std::atan2(dy, dx);
}

double PointDistance(double x1, double y1, double x2, double y2) {
  return std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
}

}  // namespace tessaly_plugin
