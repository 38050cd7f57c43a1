// The test contours of the scale tests and benchmarks about the curve
// r = 100 + 5·sin(25θ) mm, anticlockwise: the wavy one, n spans alternating
// lines and arcs with their ends on the curve, and the "fillets" one, lines
// and small arcs bulging out and in by turns; and
// the measures taken of offsets of it (enclosed area, arcs flattened for the
// polygon libraries).
#pragma once

#include <cmath>
#include <vector>

#include "offset/OffsetEngine.h"

namespace offsetscale {

inline constexpr double kMean = 100.0;
inline constexpr double kWave = 5.0;
inline constexpr int kWaves = 25;

inline C3dPoint CurvePoint(double a) {
  const double r = kMean + kWave * std::sin(kWaves * a);
  return C3dPoint(r * std::cos(a), r * std::sin(a), 0.0);
}

// n spans (n even) of contour number 1 appended to list along the closed
// curve point(a), a from 0 to a whole turn: for every step of a a line
// along the chord of its first third, then the arc through the curve at two
// thirds and at the step's end.
template <class Curve>
inline void AddLinesAndArcs(CLinkList& list, int n, Curve point) {
  const int pairs = n / 2;
  const double step = 2.0 * quadrel::kPi / pairs;
  for (int i = 0; i < pairs; ++i) {
    const double a = step * i;
    const C3dPoint p = point(a);
    const C3dPoint q = point(a + step / 3.0);
    const C3dPoint m = point(a + 2.0 * step / 3.0);
    const C3dPoint next = point(i + 1 == pairs ? 0.0 : a + step);
    CSpan line(p, q);
    line.m_nID = 1;
    line.m_nState = COffsetEngine::kOutput;
    list.AddTail(line);
    // The circle through q, m and next.
    const double bx = m.x - q.x, by = m.y - q.y, cx = next.x - q.x, cy = next.y - q.y;
    const double cross = bx * cy - by * cx;
    CSpan arc(q, next);
    if (std::fabs(cross) > 1e-9 * (bx * bx + by * by + cx * cx + cy * cy)) {
      const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
      const C3dPoint centre(q.x + (cy * b2 - by * c2) / (2.0 * cross), q.y + (bx * c2 - cx * b2) / (2.0 * cross), 0.0);
      arc = CSpan(cross > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW, q, centre, next);
    }
    arc.m_nID = 1;
    arc.m_nState = COffsetEngine::kOutput;
    list.AddTail(arc);
  }
}

// The wavy contour in n spans (n even).
inline void AddWavyContour(CLinkList& list, int n) { AddLinesAndArcs(list, n, CurvePoint); }

// The arc from p to q of bulge b (the tangent of a quarter of its sweep,
// anticlockwise when positive; not 0).
inline CSpan BulgeArc(const C3dPoint& p, const C3dPoint& q, double b) {
  // The centre lies off the chord's middle by (1 − b²) / (4b) of the chord
  // turned a quarter anticlockwise.
  const double k = (1.0 - b * b) / (4.0 * b);
  const C3dPoint centre(0.5 * (p.x + q.x) - k * (q.y - p.y), 0.5 * (p.y + q.y) + k * (q.x - p.x), 0.0);
  return CSpan(b > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW, p, centre, q);
}

// The "fillets" contour: n spans (n a multiple of 4) of contour number 1
// between the points of the same curve at the angles 2πi/n, span i a line
// when i is even, otherwise an arc of bulge +0.3 (anticlockwise) when i / 2
// is even and −0.3 when it is odd: small arcs alternately bulging out of
// the contour and into it, with kinks at every join.
inline void AddFilletsContour(CLinkList& list, int n) {
  constexpr double kBulge = 0.3;
  for (int i = 0; i < n; ++i) {
    const C3dPoint p = CurvePoint(2.0 * quadrel::kPi * i / n);
    const C3dPoint q = CurvePoint(i + 1 == n ? 0.0 : 2.0 * quadrel::kPi * (i + 1) / n);
    CSpan span(p, q);
    if (i % 2 == 1) span = BulgeArc(p, q, (i / 2) % 2 == 0 ? kBulge : -kBulge);
    span.m_nID = 1;
    span.m_nState = COffsetEngine::kOutput;
    list.AddTail(span);
  }
}

// Area enclosed by one loop of spans in loop order (positive anticlockwise):
// the chords' shoelace sum, each arc's segment beyond its chord, and the
// straight closing of any gap between one span's end and the next start.
inline double EnclosedArea(const CLinkList& list) {
  double area = 0.0;
  const CLinkNode* head = list.GetHeadNode();
  for (const CLinkNode* n = head; n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    const C3dPoint& next = (n->pNext ? n->pNext : head)->pSpan->m_ptStart;
    area += 0.5 * (s.m_ptStart.x * s.m_ptEnd.y - s.m_ptEnd.x * s.m_ptStart.y);
    area += 0.5 * (s.m_ptEnd.x * next.y - next.x * s.m_ptEnd.y);
    if (s.IsArc()) {
      const double sweep = s.GetSweepAngle();
      area += 0.5 * s.m_dRadius * s.m_dRadius * (sweep - std::sin(sweep));
    }
  }
  return area;
}

// The span as points no farther than tolerance from it, its end left out.
inline void Flatten(const CSpan& s, double tolerance, std::vector<C3dPoint>& out) {
  out.push_back(s.m_ptStart);
  if (!s.IsArc() || s.m_dRadius <= tolerance) return;
  const double sweep = s.GetSweepAngle();
  const double step = 2.0 * std::acos(1.0 - tolerance / s.m_dRadius);
  const int parts = static_cast<int>(std::ceil(std::fabs(sweep) / step));
  const double a0 = std::atan2(s.m_ptStart.y - s.m_ptCentre.y, s.m_ptStart.x - s.m_ptCentre.x);
  for (int i = 1; i < parts; ++i) {
    const double a = a0 + sweep * i / parts;
    out.emplace_back(s.m_ptCentre.x + s.m_dRadius * std::cos(a), s.m_ptCentre.y + s.m_dRadius * std::sin(a), 0.0);
  }
}

}  // namespace offsetscale
