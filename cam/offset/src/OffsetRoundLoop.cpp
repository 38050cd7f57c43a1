// A raw offset that runs once round a point, always turning the same way
// about it, is a simple loop: every ray from the point meets it once. Where
// its spans also keep well apart, the crossing split would find nothing to
// cut, and need not walk it (the offsets of round parts, of waved rims and
// of plates whose corners are rounded, among others).
//
// The bounds below are worked out in the loop's own turning sense about the
// centre O of its box. Along a span the point p − O turns at the rate
// cross(p − O, t) / |p − O|² for the unit direction of travel t: no less
// than h / R², h the least of cross(p − O, t) and R the farthest the span
// reaches from O. So a span of chord c turns at least c·h / R² about O.
// Two points of spans with at least one whole span between them lie at
// least that span's turn apart as seen from O, and so at least
// rmin·sin(turn) apart, rmin the nearest the loop comes to O. Two points of
// neighbours, one farther than ℓ from their join, lie at least
// rmin·sin(ℓ·h / R²) apart. Every test of the split (FindCuts) asks for a
// point within the length tolerance of both spans; at a join it spares
// those within the point tolerance of the join. Where both bounds clear
// ten times the length tolerance, no pair of spans has such a point.
#include <algorithm>
#include <cmath>

#include "OffsetSelect.h"
#include "quadrel/GeomConst.h"

namespace offsetsel {

namespace {

// What each bound must clear: ten times the length tolerance, the reach
// within which two spans' boxes are searched for crossings.
constexpr double kClear = 10.0 * CSpan::kTol;

// Cross and dot products of plane vectors.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
double Dot(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }

// Whether the direction v lies within the anticlockwise sweep from a to b
// (all three from the centre, a and b not one direction), or within a hair
// of it: a direction in doubt counts as within.
bool InSweep(double ax, double ay, double bx, double by, double vx, double vy) {
  const double slack = -1e-9 * std::sqrt(Dot(ax, ay, ax, ay) * Dot(vx, vy, vx, vy));
  const double av = Cross(ax, ay, vx, vy), vb = Cross(vx, vy, bx, by);
  if (Cross(ax, ay, bx, by) > 0.0) return av >= slack && vb >= slack;
  return av >= slack || vb >= slack;
}

// A direction as a number that grows with its angle from the x axis
// anticlockwise, in [0, 4).
double Pseudoangle(double x, double y) {
  if (y >= 0.0) return x >= 0.0 ? y / (x + y) : 1.0 - x / (y - x);
  return x < 0.0 ? 2.0 - y / (-x - y) : 3.0 + x / (x - y);
}

// One span's bounds about the centre, in the loop's turning sense (y
// mirrored where it turns clockwise): h, the least of cross(p − O, t), and
// the squares of the farthest and nearest the span comes to O.
struct Reach {
  double h = 0.0;
  double far2 = 0.0;
  double near2 = 0.0;
};

bool LineReach(double px, double py, double qx, double qy, double chord, Reach& r) {
  r.h = Cross(px, py, qx, qy) / chord;
  const double p2 = Dot(px, py, px, py), q2 = Dot(qx, qy, qx, qy);
  r.far2 = std::max(p2, q2);
  // The foot of O on the line lies inside the segment, or its nearer end
  // is the nearest point.
  const double ux = qx - px, uy = qy - py;
  const bool inside = Dot(-px, -py, ux, uy) > 0.0 && Dot(-qx, -qy, -ux, -uy) > 0.0;
  r.near2 = inside ? r.h * r.h : std::min(p2, q2);
  return r.h > 0.0;
}

// An arc of centre C − O = (cx, cy) and radius rad from direction a to b
// (unit vectors from C), anticlockwise in the loop's sense when bWith.
bool ArcReach(double cx, double cy, double rad, double ax, double ay, double bx, double by, bool bWith,
              Reach& r) {
  // cross(p − O, t) = ±(C·u + rad) at p = C + rad·u, + where the arc runs
  // with the loop. The sweep runs anticlockwise from s to e.
  const double sx = bWith ? ax : bx, sy = bWith ? ay : by;
  const double ex = bWith ? bx : ax, ey = bWith ? by : ay;
  const double c = std::sqrt(Dot(cx, cy, cx, cy));
  const double atA = Dot(cx, cy, ax, ay), atB = Dot(cx, cy, bx, by);
  // Whether the sweep faces O, and whether it faces away from it.
  const bool bToward = InSweep(sx, sy, ex, ey, -cx, -cy), bAway = InSweep(sx, sy, ex, ey, cx, cy);
  if (bWith) {
    // Least of C·u: −|C| where the sweep faces O, else at an end.
    const double least = bToward ? -c : std::min(atA, atB);
    r.h = least + rad;
  } else {
    // Greatest of C·u: |C| where the sweep faces away from O.
    const double most = bAway ? c : std::max(atA, atB);
    r.h = -(most + rad);
  }
  // The farthest and the nearest points: where the sweep faces away from
  // O and towards it, else at an end.
  const double pa = Dot(cx + rad * ax, cy + rad * ay, cx + rad * ax, cy + rad * ay);
  const double pb = Dot(cx + rad * bx, cy + rad * by, cx + rad * bx, cy + rad * by);
  const double gap = c - rad;
  r.far2 = bAway ? (c + rad) * (c + rad) : std::max(pa, pb);
  r.near2 = bToward ? gap * gap : std::min(pa, pb);
  return r.h > 0.0;
}

}  // namespace

bool RunsRoundClearOfItself(const CLinkList& list, double pointTolerance) {
  const CLinkNode* head = list.GetHeadNode();
  if (!head || list.GetCount() < 3) return false;
  // The centre of the box, and the loop's turning sense from its chords
  // (twice the area they enclose, the same about any point).
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL, area = 0.0;
  for (const CLinkNode* n = head; n; n = n->pNext) {
    FetchNext(n);
    const CSpan& s = *n->pSpan;
    if (!Usable(s) || !(s.IsLine() || s.IsArc())) return false;
    const C3dPoint& next = n->pNext ? n->pNext->pSpan->m_ptStart : head->pSpan->m_ptStart;
    if (s.m_ptEnd.x != next.x || s.m_ptEnd.y != next.y) return false;
    x0 = std::min(x0, s.m_ptStart.x);
    x1 = std::max(x1, s.m_ptStart.x);
    y0 = std::min(y0, s.m_ptStart.y);
    y1 = std::max(y1, s.m_ptStart.y);
    area += Cross(s.m_ptStart.x, s.m_ptStart.y, s.m_ptEnd.x, s.m_ptEnd.y);
  }
  if (!std::isfinite(x1 - x0) || !std::isfinite(y1 - y0) || !std::isfinite(area) || area == 0.0) return false;
  const double ox = (x0 + x1) / 2.0, oy = (y0 + y1) / 2.0;
  const double mirror = area > 0.0 ? 1.0 : -1.0;
  // The least turn of a span, the least rate h / R² and the nearest
  // approach to O; the times the loop passes the x axis's direction.
  double turn = HUGE_VAL, rate = HUGE_VAL, near2 = HUGE_VAL;
  int passes = 0;
  for (const CLinkNode* n = head; n; n = n->pNext) {
    FetchNext(n);
    const CSpan& s = *n->pSpan;
    const double px = s.m_ptStart.x - ox, py = mirror * (s.m_ptStart.y - oy);
    const double qx = s.m_ptEnd.x - ox, qy = mirror * (s.m_ptEnd.y - oy);
    const double chord = std::sqrt(Dot(qx - px, qy - py, qx - px, qy - py));
    if (!(chord >= kClear)) return false;
    Reach r;
    if (s.IsLine()) {
      // The line's equation, which its on-span test reads, must be one of
      // unit normal holding its ends.
      if (!(std::fabs(s.m_dA * s.m_dA + s.m_dB * s.m_dB - 1.0) <= 1e-9)) return false;
      const double offS = s.m_dA * s.m_ptStart.x + s.m_dB * s.m_ptStart.y + s.m_dC;
      const double offE = s.m_dA * s.m_ptEnd.x + s.m_dB * s.m_ptEnd.y + s.m_dC;
      if (!(std::fabs(offS) <= CSpan::kTol / 10.0 && std::fabs(offE) <= CSpan::kTol / 10.0)) return false;
      if (!LineReach(px, py, qx, qy, chord, r)) return false;
    } else {
      if (s.m_nDir != quadrel::kArcCW && s.m_nDir != quadrel::kArcCCW) return false;
      const double rad = s.m_dRadius;
      const double cx = s.m_ptCentre.x - ox, cy = mirror * (s.m_ptCentre.y - oy);
      const double ax = px - cx, ay = py - cy, bx = qx - cx, by = qy - cy;
      const double la = std::sqrt(Dot(ax, ay, ax, ay)), lb = std::sqrt(Dot(bx, by, bx, by));
      // Its ends on its circle, as its on-span test takes them.
      if (!(rad > 0.0 && std::fabs(la - rad) <= CSpan::kTol && std::fabs(lb - rad) <= CSpan::kTol)) return false;
      const bool bCCW = s.m_nDir == quadrel::kArcCCW;
      if (!ArcReach(cx, cy, rad, ax / la, ay / la, bx / lb, by / lb, bCCW == (mirror > 0.0), r)) return false;
    }
    turn = std::min(turn, chord * r.h / r.far2);
    rate = std::min(rate, r.h / r.far2);
    near2 = std::min(near2, r.near2);
    // Each span turns the same way by less than a whole turn: it passes
    // the x axis's direction where its end's direction comes before its
    // start's.
    if (Pseudoangle(qx, qy) < Pseudoangle(px, py)) ++passes;
  }
  if (passes != 1) return false;
  const double reach = pointTolerance - 3.0 * CSpan::kTol;
  if (!(reach > 0.0)) return false;
  const double least = std::min({turn, reach * rate, quadrel::kHalfPi});
  return std::sqrt(near2) * std::sin(least) > kClear;
}

}  // namespace offsetsel
