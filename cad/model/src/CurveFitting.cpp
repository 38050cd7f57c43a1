// Fitting a fitted curve's points with lines and arcs of continuous
// tangent, and the ellipses built as fitted curves.
//
// One circle passes through every fit point, centred where the normals
// raised on the two chords at that point's feet meet. The feet are placed
// so that neighbouring circles touch on the normal raised at the foot of
// the chord between their points (from outside where the turning changes
// side). The unknowns, one per chord, are the feet's distances along the
// chords (the legs); Newton's method finds them, each round solving a
// tridiagonal system. Each circle then gives the arc between the touching
// points on either side of its point, and straight runs give lines.
#include <cmath>
#include <new>
#include <utility>

#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderSettings.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

using namespace velder;

namespace {

// SolveLegs also uses this as a fraction of the chord when it tests for convergence.
constexpr double kShort = 0.00005;      // chords and turns below this count as nothing
constexpr double kSameVertex = 0.00001; // output vertices nearer than this are one
// A bulge of 0.0001 is an included angle of about 0.0004 radians; on a chord of 100 the arc rises
// only 0.005.
constexpr double kStraightBulge = 0.0001;
constexpr double kDegToRad = 0.017453292519943;
constexpr double kRadToDeg = 57.295779513082;
constexpr double kTwoPi = 6.2831853071796;
constexpr double kNoDirectionZ = 999.999;
constexpr int kInitialRecords = 32;

// A fit point's z is a tangent direction in degrees, not a height. Zero is therefore a real
// direction, along the x axis, and a point without one needs a z beyond 360 either way, such as
// kNoDirectionZ.
bool HasDirection(double z) { return std::fabs(z) <= 360.0; }

double WithSign(double value, double sign) { return sign < 0 ? -std::fabs(value) : std::fabs(value); }

// Tangent of a quarter of the included angle of the arc from a to b about
// the centre j, positive anticlockwise. The turn s gives the direction of
// travel: the arc is the short one when the chord is passed on the same
// side as the centre lies, else the long one.
double Bulge(double ax, double ay, double bx, double by, double jx, double jy, double s) {
  const double c = std::hypot(bx - ax, by - ay);
  if (c < kShort) return 0.0;
  // t is one over the sine of half the included angle, so the tangent of the quarter angle is t
  // minus or plus the root of t * t - 1. With radius 5 and chord 6, t is 1.667 and the root 1.333:
  // the short arc gives 0.333, the long one 3.
  const double t = 2.0 * std::hypot(ax - jx, ay - jy) / c;
  // For a half circle t is 1 and rounding can bring it just below; without the clamp the root
  // would turn the bulge into NaN.
  const double w = std::fmax(t * t - 1.0, 0.0);
  const double k = (ax - jx) * (by - jy) - (ay - jy) * (bx - jx);
  const bool shortArc = (k >= 0) == (s > 0);
  return WithSign(shortArc ? t - std::sqrt(w) : t + std::sqrt(w), s);
}

}  // namespace

// Growing may move the records, so a reference must not be held across a call with a higher index.
// GatherRun touches each record of the run first, which lets SolveLegs hold two neighbours at
// once.
CURVE_DATA& CVelderCurve::Rec(int i) {
  if (i >= static_cast<int>(m_work.size())) m_work.resize(static_cast<size_t>(i) + 1);
  return m_work[static_cast<size_t>(i)];
}

// Splits the points into runs and fits each by itself. The steps must keep their order because
// they share the records: the turns and chords feed the solver, the solver leaves the legs, and
// BuildVertices then overwrites the solver's fields. The total counts vertices, so a run that
// becomes one arc adds 2.
int CVelderCurve::FitCurve() {
  if (m_points.empty()) {
    m_bNeedsFit = 0;
    return 0;
  }
  DeleteSpans();
  m_nStretchMode = 0;
  int total = 0;
  size_t start = 0;
  std::vector<C3dPoint> run;
  while (start < m_points.size()) {
    m_dDrift = 0.0;
    m_work.assign(kInitialRecords, CURVE_DATA{});
    GatherRun(static_cast<int>(start), run);
    // A point left over alone has no chord, and ComputeTurns would read P[2] beyond the run.
    if (m_nRunCount <= 1) break;
    ComputeTurns(run);
    SolveLegs();
    const int count = BuildVertices(run);
    MakeSpans(count);
    total += count;
    m_work.clear();
    start += static_cast<size_t>(m_nRunCount);
  }
  m_work.clear();
  m_bNeedsFit = 0;
  return total;
}

// run[i] is Pi (1-based; run[0] unused).
void CVelderCurve::GatherRun(int start, std::vector<C3dPoint>& run) {
  m_dStartAngle = m_dEndAngle = 1e32;
  m_nRunCount = 0;
  // The modes are 1 for a free end, 2 for a given direction and 3 for a run that closes on its
  // first point.
  m_nStartMode = m_nEndMode = 1;
  run.assign(1, C3dPoint());
  const C3dPoint& first = m_points[static_cast<size_t>(start)];
  run.push_back(first);
  m_nRunCount = 1;
  if (HasDirection(first.z)) {
    m_dStartAngle = first.z;
    m_nStartMode = 2;
  }
  for (size_t j = static_cast<size_t>(start) + 1; j < m_points.size(); ++j) {
    const C3dPoint& p = m_points[j];
    run.push_back(p);
    ++m_nRunCount;
    // A start with a given direction keeps mode 2 even when the run closes, and a direction on the
    // closing point replaces end mode 3 just below.
    if (std::fabs(p.x - first.x) < kShort && std::fabs(p.y - first.y) < kShort) {
      if (m_nStartMode == 1) m_nStartMode = 3;
      m_nEndMode = 3;
    }
    if (HasDirection(p.z)) {
      m_dEndAngle = p.z;
      m_nEndMode = 2;
      break;
    }
    if (m_nEndMode != 1) break;
  }
  for (int i = 1; i <= m_nRunCount; ++i) {
    Rec(i).x = run[static_cast<size_t>(i)].x;
    Rec(i).y = run[static_cast<size_t>(i)].y;
  }
}

// Stores at each point the cosine and sine of the turn from the chord before it to the chord after
// it, anticlockwise positive, then a first guess of the legs. The end points lack one chord, so
// their turns come from the end modes.
void CVelderCurve::ComputeTurns(const std::vector<C3dPoint>& P) {
  const int n = m_nRunCount, m = n - 1;
  auto setTurn = [&](int i, double c, double s) {
    Rec(i).cosTurn = c;
    Rec(i).sinTurn = s;
  };
  setTurn(m, 1, 0);
  setTurn(n, 1, 0);
  Rec(n).chord = 0;
  if (m_nEndMode == 2) {
    const double dx = P[n].x - P[m].x, dy = P[n].y - P[m].y;
    const double a = m_dEndAngle * kDegToRad - std::atan2(dy, dx);
    if (std::hypot(dx, dy) > kShort) setTurn(n, std::cos(a), std::sin(a));
    else setTurn(n, 1, 0);
  }
  // With no direction before the first chord, the first step yields a turn of zero, which the
  // start mode replaces after the loop.
  double pc = 0, ps = 0;
  // One step of the walk over the chord from a to b: the turn from the
  // previous direction, small turns that do not add up dropped.
  auto step = [&](const C3dPoint& a, const C3dPoint& b, double& c, double& s, double& L) {
    L = std::hypot(b.x - a.x, b.y - a.y);
    // A chord of no length keeps the previous direction, so a repeated point adds no turn.
    double nx = pc, ny = ps;
    if (L > kShort) {
      nx = (b.x - a.x) / L;
      ny = (b.y - a.y) / L;
    }
    s = pc * ny - ps * nx;
    c = pc * nx + ps * ny;
    // The drift sums the turns dropped since the last one kept, so a slow bend is not lost. With
    // turns of 0.00002 each, sums of 0.00002 and 0.00004 are dropped, and the third, at 0.00006,
    // is kept and restarts the sum.
    m_dDrift += s;
    if (std::fabs(s) <= kShort && std::fabs(m_dDrift) <= kShort) {
      s = 0;
      c = 1;
    } else {
      m_dDrift = 0;
    }
    pc = nx;
    ps = ny;
  };
  for (int i = 1; i <= m; ++i) {
    double c, s, L;
    step(P[i], P[i + 1], c, s, L);
    setTurn(i, c, s);
    Rec(i).chord = L;
  }
  if (m_nStartMode == 1) {
    // A free end copies its neighbour's turn, so that both points come to lie on one circle.
    setTurn(1, Rec(2).cosTurn, Rec(2).sinTurn);
  } else if (m_nStartMode == 2) {
    const double dx = P[2].x - P[1].x, dy = P[2].y - P[1].y;
    const double a = std::atan2(dy, dx) - m_dStartAngle * kDegToRad;
    if (std::hypot(dx, dy) > kShort) setTurn(1, std::cos(a), std::sin(a));
    else setTurn(1, 1, 0);
  } else {
    double c, s, L;
    // The walk still holds the direction of the last chord here, so this step measures the turn
    // across the joint. It has to follow the loop.
    step(P[n], P[2], c, s, L);
    setTurn(1, c, s);
    setTurn(n, c, s);
  }
  if (m_nStartMode != 3 && m_nEndMode == 1) setTurn(n, Rec(m).cosTurn, Rec(m).sinTurn);
  if (n <= 2) {
    if (Rec(1).sinTurn == 0) Rec(n).sinTurn = 0;
    if (Rec(n).sinTurn == 0) Rec(1).sinTurn = 0;
  }
  for (int i = 1; i <= m; ++i) {
    // A chord of 8 starts with a leg of 4 when both turns go the same way, 2 when they change
    // side, 8 when only its first point is straight and 0 when its second is. SolveLegs leaves the
    // last two cases as they are.
    const double si = Rec(i).sinTurn, sn = Rec(i + 1).sinTurn;
    double h = Rec(i).chord;
    if (si * sn > 0) h /= 2;
    else if (si * sn < 0) h /= 4;
    if (sn == 0) h = 0;
    Rec(i).leg = h;
  }
  Rec(n).leg = 0;
}

// The back leg of P1 (from P1 back along the closing chord) and the factor
// of the first row.
double CVelderCurve::BackLegOfFirst(double* factor) const {
  // In a closed run the last chord leads into P1 and supplies its back leg. The factor is the
  // change of that back leg per unit of the last chord's leg: -1 where the feet coincide, 1 where
  // the turning changes side.
  const int n = m_nRunCount, m = n - 1;
  const CURVE_DATA& r1 = m_work[1];
  const CURVE_DATA& rm = m_work[static_cast<size_t>(m)];
  double d = 0, a1 = 0;
  if (m_nStartMode == 3) {
    if (rm.sinTurn * r1.sinTurn >= 0) {
      a1 = rm.chord - rm.leg;
      d = r1.sinTurn == 0 ? 0 : -1;
    } else {
      a1 = rm.leg;
      d = 1;
    }
  }
  if (factor) *factor = d;
  return a1;
}

// Borrows record fields for the linear system: lower, bulge and cx hold the lower, main and upper
// diagonals, and cy the error, which becomes the correction. If the rounds run out, the last legs
// stand.
void CVelderCurve::SolveLegs() {
  const int n = m_nRunCount, m = n - 1;
  std::vector<double> o(static_cast<size_t>(n) + 1), r(o.size()), t(o.size()), saved(o.size());
  for (int round = 0; round < kMaxSolveRounds; ++round) {
    for (int i = 1; i <= n; ++i) saved[static_cast<size_t>(i)] = Rec(i).leg;
    if (m_nStartMode == 3) Rec(n).leg = Rec(1).leg;
    double d = 0;
    double a = BackLegOfFirst(&d);
    for (int v = 1; v <= n; ++v) {
      const CURVE_DATA& rv = Rec(v);
      const double b = rv.leg, c = rv.cosTurn;
      // With a and b the back and forward legs, t is the distance between the two feet, t / sin
      // the signed radius, and o / sin and r / sin the centre's heights over the forward and back
      // chords. For a quarter turn with legs 3 and 4, o is 3, r is 4 and the radius 5.
      o[v] = b * c + a;
      r[v] = a * c + b;
      t[v] = std::sqrt(std::fmax(a * o[v] + b * r[v], 0.0));
      if (v < n) a = rv.sinTurn * Rec(v + 1).sinTurn >= 0 ? rv.chord - rv.leg : rv.leg;
    }
    for (int u = 1; u <= m; ++u) {
      CURVE_DATA& ru = Rec(u);
      const CURVE_DATA& rn = Rec(u + 1);
      const double su = ru.sinTurn, sn = rn.sinTurn, cu = ru.cosTurn, cn = rn.cosTurn;
      // A straight point at either end fixes the leg: the row says only that its correction is
      // zero, and d cuts the next row loose from it.
      if (su == 0 || sn == 0 || t[u] == 0 || t[u + 1] == 0) {
        ru.cy = 0;
        ru.lower = 0;
        ru.bulge = 1;
        ru.cx = 0;
        d = 0;
      } else if (su * sn > 0) {
        // Radius less height is how far a circle reaches past the chord on the normal at the foot.
        // Both circles must reach equally far there, and cy is the difference.
        ru.cy = (t[u + 1] - r[u + 1]) / sn - (t[u] - o[u]) / su;
        ru.lower = (1 - o[u] / t[u]) * d / su;
        ru.bulge = (cu - r[u] / t[u]) / su + (cn - o[u + 1] / t[u + 1]) / sn;
        ru.cx = (r[u + 1] / t[u + 1] - 1) / sn;
        d = -1;
      } else {
        // Here the feet lie one leg in from either end, B apart. X is the signed distance between
        // the centres, and cy vanishes when it equals the sum of the radii.
        const double B = ru.chord - 2 * ru.leg;
        const double U = o[u] / su - r[u + 1] / sn;
        double X = WithSign(std::sqrt(B * B + U * U), su);
        if (X == 0) X = 1;
        const double Z = U / X;
        ru.cy = X + t[u + 1] / sn - t[u] / su;
        ru.lower = (Z - o[u] / t[u]) * d / su;
        ru.bulge = (o[u + 1] / t[u + 1] - cn * Z) / sn - (r[u] / t[u] - Z * cu) / su - 2 * B / X;
        ru.cx = (r[u + 1] / t[u + 1] - Z) / sn;
        d = 1;
      }
    }
    // At a free end both points share a circle, so the foot stays in the middle of the chord.
    if (m_nEndMode == 1) {
      Rec(m).bulge = 1;
      Rec(m).cy = 0;
      Rec(m).lower = 0;
    }
    if (m_nStartMode == 1) {
      Rec(1).cy = 0;
      Rec(1).bulge = 1;
      Rec(1).cx = 0;
    }
    // The link from the last chord back to the first would break the tridiagonal form. A closed
    // run feels its joint only through the legs copied at the start of each round.
    Rec(m).cx = 0;

    bool converged = true;
    // The test is written as a negation so that NaN counts as not converged. The round that passes
    // still applies its correction below.
    for (int u = 1; u <= m; ++u)
      if (!(std::fabs(Rec(u).cy) <= kShort * Rec(u).chord)) converged = false;
    if (Rec(1).bulge == 0) Rec(1).bulge = 1;
    Rec(1).cx /= Rec(1).bulge;
    Rec(1).cy /= Rec(1).bulge;
    for (int u = 2; u <= m; ++u) {
      CURVE_DATA& ru = Rec(u);
      // Elimination runs down the rows and the corrections are then worked out from the last leg
      // back; a zero pivot is replaced by 1 to avoid dividing by it.
      double p = ru.bulge - ru.lower * Rec(u - 1).cx;
      if (p == 0) p = 1;
      ru.cx /= p;
      ru.cy = (ru.cy - ru.lower * Rec(u - 1).cy) / p;
    }
    double x = Rec(m).cy;
    Rec(m).leg -= x;
    for (int u = m - 1; u >= 1; --u) {
      x = Rec(u).cy - Rec(u).cx * x;
      Rec(u).leg -= x;
    }
    bool finite = true;
    for (int i = 1; i <= m; ++i)
      if (!std::isfinite(Rec(i).leg)) finite = false;
    if (!finite) {
      // A round that leaves the numbers behind ends the solve with the
      // legs it started from.
      for (int i = 1; i <= n; ++i) Rec(i).leg = saved[static_cast<size_t>(i)];
      break;
    }
    if (converged) break;
  }
}

int CVelderCurve::BuildVertices(const std::vector<C3dPoint>& P) {
  const int n = m_nRunCount, m = n - 1;
  std::vector<double> jx(static_cast<size_t>(n) + 2), jy(jx.size());
  double a = BackLegOfFirst(nullptr);
  for (int i = 1; i <= m; ++i) {
    const CURVE_DATA& ri = Rec(i);
    double ux = 0, uy = 0;
    if (ri.chord != 0) {
      ux = (P[i + 1].x - P[i].x) / ri.chord;
      uy = (P[i + 1].y - P[i].y) / ri.chord;
    }
    if (ri.sinTurn == 0) {
      jx[i] = P[i].x;
      jy[i] = P[i].y;
    } else {
      // q is the signed height of the centre over the foot, positive to the left of the chord.
      const double q = (ri.leg * ri.cosTurn + a) / ri.sinTurn;
      jx[i] = P[i].x + ri.leg * ux - q * uy;
      jy[i] = P[i].y + ri.leg * uy + q * ux;
    }
    a = ri.sinTurn * Rec(i + 1).sinTurn >= 0 ? ri.chord - ri.leg : ri.leg;
  }
  {
    const CURVE_DATA& rn = Rec(n);
    const double L = Rec(m).chord;
    if (rn.sinTurn == 0 || L == 0) {
      jx[n] = P[n].x;
      jy[n] = P[n].y;
    } else {
      // The last point has no chord ahead, so its centre is raised from the last chord taken
      // backwards, which turns the sign of the sine.
      const double ux = (P[m].x - P[n].x) / L, uy = (P[m].y - P[n].y) / L;
      const double e = m_nEndMode == 3 ? Rec(1).leg : 0.0;
      const double q = (a * rn.cosTurn + e) / (-rn.sinTurn);
      jx[n] = P[n].x + a * ux - q * uy;
      jy[n] = P[n].y + a * uy + q * ux;
    }
  }
  for (int i = 1; i <= n; ++i) {
    Rec(i).cx = jx[i];
    Rec(i).cy = jy[i];
  }
  // Touching points of neighbouring circles.
  for (int i = 2; i <= n; ++i) {
    // Record i receives the point where circle i - 1 hands over to circle i; next to a straight
    // point that is a fit point itself.
    const double sp = Rec(i - 1).sinTurn, si = Rec(i).sinTurn;
    double vx, vy;
    if (sp == 0) {
      vx = P[i].x;
      vy = P[i].y;
    } else if (si == 0) {
      vx = P[i - 1].x;
      vy = P[i - 1].y;
    } else if (sp * si > 0) {
      // Steps one radius from the centre, square to the chord and away from the centre's side. For
      // a chord from (0, 0) to (8, 0) and centre (4, 3), k is 0.625 and the point is (4, -2).
      const double chord = std::hypot(P[i].x - P[i - 1].x, P[i].y - P[i - 1].y);
      const double k = chord == 0 ? 0.0
                                  : WithSign(std::hypot(P[i - 1].x - jx[i - 1], P[i - 1].y - jy[i - 1]) / chord, sp);
      vx = jx[i - 1] + k * (P[i].y - P[i - 1].y);
      vy = jy[i - 1] - k * (P[i].x - P[i - 1].x);
    } else {
      const double r1 = std::hypot(P[i - 1].x - jx[i - 1], P[i - 1].y - jy[i - 1]);
      const double r2 = std::hypot(P[i].x - jx[i], P[i].y - jy[i]);
      vx = vy = 0;
      if (r1 + r2 != 0) {
        // The radii weigh the centres crosswise: with centres at 0 and 10 and radii 4 and 6 the
        // point is at 4.
        vx = (r1 * jx[i] + r2 * jx[i - 1]) / (r1 + r2);
        vy = (r1 * jy[i] + r2 * jy[i - 1]) / (r1 + r2);
      }
    }
    Rec(i).x = vx;
    Rec(i).y = vy;
  }
  Rec(n + 1).x = P[n].x;
  Rec(n + 1).y = P[n].y;

  int first = 1, last = n + 1;
  // Circles 1 and n are the same one here, so the run starts and ends at the touching point before
  // it and the arc of n is left out.
  if (m_nStartMode == 3 && Rec(m).sinTurn != 0 && Rec(1).sinTurn != 0 && Rec(2).sinTurn != 0) {
    Rec(1).x = Rec(n).x;
    Rec(1).y = Rec(n).y;
    last = n;
  }
  // Circle 2 also serves a free first point, so its arc starts at P1 and arc 1 is skipped; a free
  // last point is treated alike. Three free points thus give one arc. With two points the end must
  // stay at n + 1, or no span would remain.
  if (m_nStartMode == 1) {
    Rec(2).x = P[1].x;
    Rec(2).y = P[1].y;
    first = 2;
  }
  if (m_nEndMode == 1 && n > 2) {
    Rec(n).x = P[n].x;
    Rec(n).y = P[n].y;
    last = n;
  }

  // Output vertices with the bulges of the spans that start at them;
  // straight spans in a row merge into one.
  std::vector<CURVE_DATA> out(static_cast<size_t>(last - first) + 2);
  int counter = 1;
  bool straight = false;
  for (int k = first; k < last; ++k) {
    const CURVE_DATA& rk = Rec(k);
    const CURVE_DATA& next = Rec(k + 1);
    CURVE_DATA& v = out[static_cast<size_t>(counter)];
    v.x = rk.x;
    v.y = rk.y;
    // After the first of several straight spans the counter stands still, and each later start is
    // overwritten. Straight starts A, B, C with the end D leave only A and D.
    if (rk.sinTurn == 0) {
      v.bulge = 0;
      if (!straight) ++counter;
      straight = true;
    } else {
      v.bulge = Bulge(rk.x, rk.y, next.x, next.y, jx[k], jy[k], rk.sinTurn);
      straight = false;
      ++counter;
    }
  }
  out[static_cast<size_t>(counter)].x = Rec(last).x;
  out[static_cast<size_t>(counter)].y = Rec(last).y;
  out[static_cast<size_t>(counter)].bulge = 0;
  for (int k = 1; k <= counter; ++k) {
    CURVE_DATA& r = Rec(k);
    r.x = out[static_cast<size_t>(k)].x;
    r.y = out[static_cast<size_t>(k)].y;
    r.bulge = out[static_cast<size_t>(k)].bulge;
  }
  m_nVertexCount = counter;
  return counter;
}

void CVelderCurve::MakeSpans(int count) {
  if (count < 1) return;
  C3dPoint from(Rec(1).x, Rec(1).y, 0.0);
  double bulge = Rec(1).bulge;
  for (int v = 2; v <= count; ++v) {
    const C3dPoint to(Rec(v).x, Rec(v).y, 0.0);
    if (from.Distance(to) > kSameVertex) {
      CVelderData* span = nullptr;
      try {
        if (std::fabs(bulge) < kStraightBulge) {
          span = new CVelderLine(from, to);
        } else {
          // Finds the centre from the chord's middle. A bulge of 1/3 from (0, 0) to (6, 0) gives f
          // = -0.667 and the centre (3, 4).
          const double f = (bulge - 1.0 / bulge) / 4.0;
          const C3dPoint centre((from.x + to.x) / 2 + f * (to.y - from.y), (from.y + to.y) / 2 - f * (to.x - from.x),
                                0.0);
          span = new CVelderArc(bulge > 0 ? 2 : 1, from, centre, to);
        }
        AppendSpan(span);
      } catch (const std::bad_alloc&) {
        delete span;  // the span is left out
      }
      from = to;
    }
    // The bulge moves on even when a vertex is skipped as a duplicate, so the next span starts at
    // the kept point with the skipped one's bulge.
    bulge = Rec(v).bulge;
  }
}

// ---- Ellipses --------------------------------------------------------------------

int CVelderCurve::CreateEllipse(const C3dPoint& centre, double a, double ratio, double rotation, int direction) {
  // The negated tests refuse NaN as well as zero and negative sizes, before the curve is touched.
  if (!(a > 0) || !(ratio > 0)) return 0;
  int count = static_cast<int>(VelderSettings().GetDefaultValue(CVelderSettings::kStandardISO,
                                                                CVelderSettings::kEllipseSegments));
  // A setting of 8 becomes 9 and then 10, and one of 3 is raised to 6. An even count gives each
  // point another one opposite it through the centre.
  ++count;
  if (count % 2 != 0) ++count;
  if (count < 6) count = 6;
  m_points.clear();
  double step = kTwoPi / count;
  if (direction == 1) step = -step;
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  for (int i = 0; i <= count; ++i) {
    const double phi = i * step;
    const double x = centre.x + cr * a * std::cos(phi) - std::sin(phi) * a * ratio * sr;
    const double y = centre.y + std::sin(phi) * a * ratio * cr + a * std::cos(phi) * sr;
    m_points.emplace_back(x, y, kNoDirectionZ);
  }
  // The last point is the first, exactly, whatever the rounding of the turn.
  m_points.back() = m_points.front();
  m_bNeedsFit = 1;
  FitCurve();
  return m_spans.IsEmpty() ? 0 : 1;
}

// Builds the whole ellipse and trims it with rays from the centre towards start and end. The ends
// need not lie on the ellipse, and mid serves only to choose the direction.
int CVelderCurve::CreateEllipseArc(const C3dPoint& start, const C3dPoint& mid, const C3dPoint& end,
                                   const C3dPoint& centre, double a, double ratio, double rotation) {
  // Ends that coincide ask for the whole ellipse, anticlockwise.
  int direction = 2;
  if (start != end) {
    const C3dArc through(start, mid, end);
    if (through.radius == 0) return 0;
    direction = through.dir;
  }
  if (!CreateEllipse(centre, a, ratio, rotation, direction)) return 0;
  if (start == end) return 1;
  const double reach = std::fabs(a) * 100;

  // The first hit of the ray on a span (on the span's arc and on the ray).
  auto hit = [&](const C3dLine& ray, const CVelderData* span, C3dPoint& at) {
    if (span->Identify() != kTypeArc) return false;
    const C3dArc& arc = static_cast<const CVelderArc*>(span)->GetArc();
    C3dPoint x1, x2;
    const int found = ray.LntoCr(arc, &x1, &x2);
    if (found >= 1 && arc.PointOnArc(x1) && ray.PointOnLine(x1)) {
      at = x1;
      return true;
    }
    if (found >= 2 && arc.PointOnArc(x2) && ray.PointOnLine(x2)) {
      at = x2;
      return true;
    }
    return false;
  };

  const C3dLine toStart(centre, centre.Absang(start), reach, 1);
  for (POSITION pos = m_spans.GetHeadPosition(); pos;) {
    const POSITION at = pos;
    CVelderData* span = m_spans.GetNext(pos);
    C3dPoint x;
    // A hit on a span's end point is left to the span that starts there; trimming this one would
    // leave it without length.
    if (!hit(toStart, span, x) || x == span->GetEndPoint()) continue;
    // The spans ahead of the hit then move to the tail in order: a hit in the third of ten gives 3
    // to 10, then 1 and 2.
    span->SetStartPoint(x);
    while (m_spans.GetHeadPosition() != at) m_spans.AddTail(m_spans.RemoveHead());
    break;
  }
  const C3dLine toEnd(centre, centre.Absang(end), reach, 1);
  for (POSITION pos = m_spans.GetHeadPosition(); pos;) {
    CVelderData* span = m_spans.GetNext(pos);
    C3dPoint x;
    if (!hit(toEnd, span, x) || x == span->GetStartPoint()) continue;
    span->SetEndPoint(x);
    while (pos) {
      // GetNext moves pos on before the node is removed, so pos stays valid.
      const POSITION drop = pos;
      delete m_spans.GetNext(pos);
      m_spans.RemoveAt(drop);
    }
    break;
  }
  m_points.clear();
  if (m_spans.IsEmpty()) return 0;
  C3dPoint first = m_spans.GetHead()->GetStartPoint();
  // The new fit points carry directions at both ends only, in degrees as GatherRun reads them. The
  // spans are already in place, so no fit is asked for.
  first.z = m_spans.GetHead()->TangentAt(0.0) * kRadToDeg;
  m_points.push_back(first);
  for (const CVelderData* span : m_spans) {
    C3dPoint mid2;
    span->MidPoint(mid2);
    mid2.z = kNoDirectionZ;
    m_points.push_back(mid2);
  }
  C3dPoint last = m_spans.GetTail()->GetEndPoint();
  last.z = m_spans.GetTail()->TangentAt(1.0) * kRadToDeg;
  m_points.push_back(last);
  m_bNeedsFit = 0;
  return 1;
}

int CVelderCurve::CreateEllipseArcByAngles(double startAngle, double endAngle, const C3dPoint& centre, double a,
                                           double ratio, double rotation) {
  auto wrap = [](double angle) {
    while (angle < 0) angle += kTwoPi;
    while (angle > kTwoPi) angle -= kTwoPi;
    return angle;
  };
  // An infinite angle would keep the wrapping loops running for ever.
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return 0;
  startAngle = wrap(startAngle);
  endAngle = wrap(endAngle);
  C3dPoint s = centre, e = centre, m = centre;
  s.OffsetPoint(startAngle, a);
  e.OffsetPoint(endAngle, a);
  // These points lie on a circle of radius a, which is enough since only their directions count.
  // The mean of the wrapped angles picks the side: 30 and 90 degrees pass through 60. Equal angles
  // give the whole ellipse.
  m.OffsetPoint((startAngle + endAngle) / 2, a);
  return CreateEllipseArc(s, m, e, centre, a, ratio, rotation);
}
