/*
 * Evaluates, splits, flattens and moves a cubic Bézier held as start, ctrl1, ctrl2 and end.
 * Crossings, closest point and length are worked out on the chords that Flatten makes, while
 * PointAt, TangentAt and BoxSpan use the cubic itself. m_Chords keeps a flattening that EnumVector
 * reuses without comparing it with the control points, so the edits here end with DelVector.
 * m_Points gathers crossings over successive Intersect calls, and GetPoint reads them back by
 * index.
 */
#include "quadrel/C3dBezier.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "quadrel/C3dRect.h"

using namespace quadrel;

static C3dPoint Lerp(const C3dPoint& p, const C3dPoint& q, double t) {
  return C3dPoint(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z));
}

// The sign of t picks the part and its size the place: 0.25 gives the first quarter of the
// parameter range, -0.25 the remaining three quarters. Zero, negative zero included, gives a first
// part shrunk to the start point. Chords and crossings of bez are not carried over.
C3dBezier::C3dBezier(const C3dBezier& bez, double t) {
  // de Casteljau split at |t|; keep the first part for t >= 0, the second
  // for t < 0.
  const double u = std::clamp(std::fabs(t), 0.0, 1.0);
  const C3dPoint p01 = Lerp(bez.start, bez.ctrl1, u), p12 = Lerp(bez.ctrl1, bez.ctrl2, u),
                 p23 = Lerp(bez.ctrl2, bez.end, u);
  const C3dPoint p012 = Lerp(p01, p12, u), p123 = Lerp(p12, p23, u);
  const C3dPoint mid = Lerp(p012, p123, u);
  if (t >= 0.0) {
    start = bez.start;
    ctrl1 = p01;
    ctrl2 = p012;
    end = mid;
  } else {
    start = mid;
    ctrl1 = p123;
    ctrl2 = p23;
    end = bez.end;
  }
}

C3dPoint C3dBezier::PointAt(double t) const {
  // The ends are returned as stored, free of rounding, so spans sharing an end point still meet
  // exactly.
  if (t <= 0.0) return start;
  if (t >= 1.0) return end;
  const double s = 1.0 - t;
  const double b0 = s * s * s, b1 = 3.0 * s * s * t, b2 = 3.0 * s * t * t, b3 = t * t * t;
  return C3dPoint(b0 * start.x + b1 * ctrl1.x + b2 * ctrl2.x + b3 * end.x,
                  b0 * start.y + b1 * ctrl1.y + b2 * ctrl2.y + b3 * end.y,
                  b0 * start.z + b1 * ctrl1.z + b2 * ctrl2.z + b3 * end.z);
}

double C3dBezier::TangentAt(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  const double s = 1.0 - t;
  // First derivative; where it vanishes (a control point on its end point)
  // the direction is that of the second, then of the chord.
  double dx = 3.0 * (s * s * (ctrl1.x - start.x) + 2.0 * s * t * (ctrl2.x - ctrl1.x) + t * t * (end.x - ctrl2.x));
  double dy = 3.0 * (s * s * (ctrl1.y - start.y) + 2.0 * s * t * (ctrl2.y - ctrl1.y) + t * t * (end.y - ctrl2.y));
  if (std::hypot(dx, dy) <= kTolerance * kTolerance) {
    // With ctrl1 on start the curve leaves towards ctrl2; with ctrl2 on end it arrives from ctrl1.
    // Both pairs are taken in the direction of travel, so the angle does not flip at the far end.
    const C3dPoint a = t < 0.5 ? start : ctrl1, b = t < 0.5 ? ctrl2 : end;
    dx = b.x - a.x;
    dy = b.y - a.y;
    if (std::hypot(dx, dy) <= kTolerance * kTolerance) {
      dx = end.x - start.x;
      dy = end.y - start.y;
    }
  }
  return NormaliseAngle(std::atan2(dy, dx));
}

void C3dBezier::GetMidPointTangent(C3dPoint& point, double& tangent) const {
  point = PointAt(0.5);
  tangent = TangentAt(0.5);
}

void C3dBezier::Flatten(std::vector<C3dPoint>& pts) const {
  // The chord error of n equal parameter steps is at most 0.75·M/n², M the
  // larger second difference of the control polygon.
  const double m = std::max(std::hypot(start.x - 2.0 * ctrl1.x + ctrl2.x, start.y - 2.0 * ctrl1.y + ctrl2.y),
                            std::hypot(ctrl1.x - 2.0 * ctrl2.x + end.x, ctrl1.y - 2.0 * ctrl2.y + end.y));
  // Solves that bound for n: if 0.75·m over the tolerance is 50, the root is 7.07 and 8 chords are
  // asked for, giving 9 points. Only X and Y count here.
  const double want = std::ceil(std::sqrt(0.75 * m / kBezierChordTolerance));
  int n = kBezierMinChords;
  // Huge or NaN coordinates make want non-finite, which must not reach the cast to int; the
  // minimum count is used instead.
  if (std::isfinite(want)) n = static_cast<int>(std::clamp(want, double(kBezierMinChords), double(kBezierMaxChords)));
  pts.clear();
  pts.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) pts.push_back(PointAt(static_cast<double>(i) / n));
}

int C3dBezier::Vector() {
  Flatten(m_Chords);
  return static_cast<int>(m_Chords.size()) - 1;
}

// Flattens only when no chord is stored yet; otherwise the stored chords are counted as they are.
int C3dBezier::EnumVector() {
  if (m_Chords.size() < 2) return Vector();
  return static_cast<int>(m_Chords.size()) - 1;
}

C3dLine C3dBezier::GetVector(int i) {
  // EnumVector also fills m_Chords when needed, so the indexing below has points i and i + 1 to
  // read.
  if (i < 0 || i >= EnumVector()) return C3dLine();
  return C3dLine(m_Chords[static_cast<size_t>(i)], m_Chords[static_cast<size_t>(i) + 1]);
}

// Appends to m_Points without clearing it, and returns only the number added by this call.
int C3dBezier::Intersect(const C3dLine& line) {
  std::vector<C3dPoint> pts;
  Flatten(pts);
  int added = 0;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    C3dPoint p;
    if (!C3dLine(pts[i], pts[i + 1]).Intersect(line, &p)) continue;
    // A crossing at a joint of two chords is found by both.
    if (added > 0 && m_Points.back().Distance(p) <= kTolerance) continue;
    m_Points.push_back(p);
    ++added;
  }
  return added;
}

C3dPoint C3dBezier::GetPoint(int i) const {
  if (i < 0 || i >= GetPointCount()) return C3dPoint();
  return m_Points[static_cast<size_t>(i)];
}

void C3dBezier::Scale(double fx, double fy) {
  for (C3dPoint* p : {&start, &ctrl1, &ctrl2, &end}) p->Scale(fx, fy);
  DelVector();
}

C3dPoint C3dBezier::ClosestPoint(const C3dPoint& p) const {
  std::vector<C3dPoint> pts;
  Flatten(pts);
  C3dPoint best = start;
  // Starting from the start point gives a result even if no chord is nearer. The answer lies on a
  // chord, so it is only as close to the curve as the flattening.
  double bestDistance = start.Distance(p);
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const C3dPoint q = C3dLine(pts[i], pts[i + 1]).ClosestPoint(p);
    const double d = q.Distance(p);
    if (d < bestDistance) {
      best = q;
      bestDistance = d;
    }
  }
  return best;
}

double C3dBezier::Distance(const C3dPoint& p) const { return ClosestPoint(p).Distance(p); }

// Parameters in (0, 1) where one coordinate of the curve has a turning
// point, from its derivative 3(At² + Bt + C).
static int Extremes(double p0, double p1, double p2, double p3, double out[2]) {
  const double A = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
  const double B = 2.0 * (p0 - 2.0 * p1 + p2);
  const double C = p1 - p0;
  int n = 0;
  auto keep = [&](double t) {
    if (t > 0.0 && t < 1.0) out[n++] = t;
  };
  // Without a square term the derivative is linear. Coordinates 0, 1, 1, 0 give A = 0, B = -2, C =
  // 1 and so t = 0.5, where the curve reaches 0.75.
  if (std::fabs(A) < 1e-12) {
    if (std::fabs(B) > 1e-12) keep(-C / B);
    return n;
  }
  const double disc = B * B - 4.0 * A * C;
  if (disc < 0.0) return 0;
  const double q = std::sqrt(disc);
  keep((-B + q) / (2.0 * A));
  keep((-B - q) / (2.0 * A));
  return n;
}

C3dRect C3dBezier::BoxSpan() const {
  // The box starts from the ends and grows by the turning points, so it fits the curve more
  // tightly than a box round the control points would.
  C3dRect box(start, end);
  double ts[2];
  const double coords[3][4] = {{start.x, ctrl1.x, ctrl2.x, end.x},
                               {start.y, ctrl1.y, ctrl2.y, end.y},
                               {start.z, ctrl1.z, ctrl2.z, end.z}};
  for (const auto& c : coords) {
    const int n = Extremes(c[0], c[1], c[2], c[3], ts);
    for (int i = 0; i < n; ++i) box += PointAt(ts[i]);
  }
  return box;
}

double C3dBezier::SpanLength() const {
  std::vector<C3dPoint> pts;
  Flatten(pts);
  double len = 0.0;
  for (size_t i = 0; i + 1 < pts.size(); ++i) len += pts[i].Distance(pts[i + 1]);
  return len;
}

void C3dBezier::Translate(double dx, double dy, double dz) {
  for (C3dPoint* p : {&start, &ctrl1, &ctrl2, &end}) p->Translate(dx, dy, dz);
  DelVector();
}

void C3dBezier::Rotate(double angleRad, const C3dPoint& centre) {
  for (C3dPoint* p : {&start, &ctrl1, &ctrl2, &end}) p->Rotate(angleRad, centre);
  DelVector();
}

void C3dBezier::MirrorX() {
  for (C3dPoint* p : {&start, &ctrl1, &ctrl2, &end}) p->MirrorX();
  DelVector();
}

void C3dBezier::MirrorY() {
  for (C3dPoint* p : {&start, &ctrl1, &ctrl2, &end}) p->MirrorY();
  DelVector();
}

void C3dBezier::Reverse() {
  // Swapping both pairs keeps the shape and reverses the travel: the point once at t is now at 1 -
  // t.
  std::swap(start, end);
  std::swap(ctrl1, ctrl2);
  DelVector();
}

bool C3dBezier::Is3dHuge() const {
  return start.Is3dHuge() || ctrl1.Is3dHuge() || ctrl2.Is3dHuge() || end.Is3dHuge();
}
