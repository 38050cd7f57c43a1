/*
 * Joins sample points of an involute by arcs that touch one another, and measures how far they
 * stray from the curve. The samples fill a table numbered from 1. From the turn at each sample,
 * Newton iteration finds the split lengths that place the arc centres; these give joints, bulges
 * and finally line and arc spans at the tail of the caller's list. If the iteration does not
 * settle, lines through the samples are emitted instead. The steps share the table and must run in
 * the order Run gives them.
 */
#include "gears/InvoluteFit.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

namespace zovor {

namespace {

constexpr double kFitTol = 0.00005;
// Bulges smaller than this are emitted as lines: below it no arc centre is
// defined well enough to draw (the chord's sagitta is far below the fit's
// tolerance).
constexpr double kStraightBulge = 0.00005;
enum : int { kOpen = 1, kClosed = 3 };

struct Vec {
  double x = 0.0, y = 0.0;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, double f) { return {a.x * f, a.y * f}; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double PointDistance(Vec a, Vec b) { return std::hypot(b.x - a.x, b.y - a.y); }
Vec LeftNormal(Vec v) { return {-v.y, v.x}; }

// The magnitude of a with the sign of b; b of exactly 0 counts as positive.
double TransferSign(double a, double b) { return b < 0.0 ? -std::fabs(a) : std::fabs(a); }

// One fit: the work table (records numbered from 1) and its state.
class CInvoluteFit {
 public:
  CInvoluteFit(double rb, CSpanObList& list, InvoluteFitResult& results) : m_rb(rb), m_list(list), m_res(results) {}

  int Run(const CArray<C3dPoint>& points);

 private:
  CURVE_DATA& R(int k) { return m_tbl[static_cast<size_t>(k)]; }
  Vec P(int k) const { return m_samples[static_cast<size_t>(k)]; }

  void LoadFitPoints(const CArray<C3dPoint>& points);
  void SegmentTurn(Vec& previous, int i, Vec from, Vec to);
  void FitSegments();
  bool SolveSplits();
  void BuildFitArcs();
  void EmitFitSpans();
  void EmitFitSpan(Vec a, Vec b, double bulge);
  void EmitSampleLines();
  void Measure(const C3dPoint& p);
  static double ArcBulge(Vec q, Vec a, Vec b, double s);

  double m_rb;
  CSpanObList& m_list;
  InvoluteFitResult& m_res;
  // Record k belongs to sample k and to the segment from k to k + 1. SolveSplits uses its bulge,
  // centreX, centreY and lower as matrix terms, and BuildFitArcs turns x and y from samples into
  // joints, which is why m_samples keeps the samples apart.
  std::vector<CURVE_DATA> m_tbl;
  std::vector<Vec> m_samples;  // the sample points, numbered from 1
  std::vector<Vec> m_out;      // output points, numbered from 1
  std::vector<double> m_bulge;
  int m_n = 0;
  int m_kind = kOpen;
  double m_accumulator = 0.0;
  bool m_stop = false;
};

void CInvoluteFit::LoadFitPoints(const CArray<C3dPoint>& points) {
  m_n = static_cast<int>(points.GetSize());
  // Record 0 is a spare and BuildFitArcs writes record m_n + 1, hence at least m_n + 2 records.
  m_tbl.assign(static_cast<size_t>(std::max(32, m_n + 2)), CURVE_DATA{});
  m_samples.assign(static_cast<size_t>(m_n + 1), Vec{});
  for (int k = 1; k <= m_n; ++k) {
    const C3dPoint& p = points[k - 1];
    m_samples[static_cast<size_t>(k)] = {p.x, p.y};
    R(k).x = p.x;
    R(k).y = p.y;
  }
  if (m_n < 2) return;
  const Vec first = P(1), last = P(m_n);
  m_kind = std::fabs(first.x - last.x) < kFitTol && std::fabs(first.y - last.y) < kFitTol ? kClosed : kOpen;
}

// Length, direction and turn of the segment from `from` to `to` into record
// i; a segment too short to have a direction keeps the previous one.
void CInvoluteFit::SegmentTurn(Vec& previous, int i, Vec from, Vec to) {
  const double length = PointDistance(from, to);
  Vec direction = previous;
  if (length > kFitTol) direction = (to - from) * (1.0 / length);
  double s = Cross(previous, direction), c = Dot(previous, direction);
  // Small turns add up, so that a slow bend is not lost as a straight. With two turns of 0.00003
  // the first counts as straight; the second brings the sum to 0.00006, above 0.00005, and keeps
  // its own sine of 0.00003.
  m_accumulator += s;
  if (std::fabs(s) > kFitTol || std::fabs(m_accumulator) > kFitTol) {
    m_accumulator = 0.0;
  } else {
    s = 0.0;
    c = 1.0;
  }
  R(i).sinTurn = s;
  R(i).cosTurn = c;
  previous = direction;
}

void CInvoluteFit::FitSegments() {
  const int m = m_n - 1;
  R(m).sinTurn = 0.0;
  R(m).cosTurn = 1.0;
  R(m_n).sinTurn = 0.0;
  R(m_n).cosTurn = 1.0;
  R(m_n).length = 0.0;
  Vec direction;
  for (int i = 1; i <= m; ++i) {
    R(i).length = PointDistance(P(i), P(i + 1));
    SegmentTurn(direction, i, P(i), P(i + 1));
  }
  if (m_kind == kOpen) {
    // An open chain has no turn at its ends, so they borrow the neighbour's. A curved end segment
    // then has equal turns at both ends and is split at its middle.
    R(1).sinTurn = R(2).sinTurn;
    R(1).cosTurn = R(2).cosTurn;
    R(m_n).sinTurn = R(m).sinTurn;
    R(m_n).cosTurn = R(m).cosTurn;
  } else {
    // direction still holds the last segment here, so this gives the turn across the seam.
    SegmentTurn(direction, 1, P(1), P(2));
    R(m_n).sinTurn = R(1).sinTurn;
    R(m_n).cosTurn = R(1).cosTurn;
  }
  if (m_n <= 2) {
    if (R(1).sinTurn == 0.0) R(m_n).sinTurn = 0.0;
    if (R(m_n).sinTurn == 0.0) R(1).sinTurn = 0.0;
  }
  for (int i = 1; i <= m; ++i) {
    const double product = R(i).sinTurn * R(i + 1).sinTurn;
    // The split runs from sample i along the segment to the foot of the perpendicular from its arc
    // centre. Where the turns agree, both centres share one foot, first guessed at the middle;
    // where they are opposite there are two feet, each guessed a quarter in from its end.
    double a = R(i).length;
    if (product > 0.0) a = 0.5 * R(i).length;
    if (product < 0.0) a = 0.25 * R(i).length;
    if (R(i + 1).sinTurn == 0.0) a = 0.0;
    R(i).split = a;
  }
  R(m_n).split = 0.0;
}

// Newton iterations over the split lengths. False when they do not settle
// within the bound or run away to non-finite values.
bool CInvoluteFit::SolveSplits() {
  const int m = m_n - 1;
  const bool closed = m_kind == kClosed;
  for (int iteration = 0; iteration < kMaxFitIterations; ++iteration) {
    // a and b are the distances from a sample to the feet of its centre on the outgoing and
    // incoming segments; u / s and w / s are the centre's signed distances from those segments,
    // and h / s is the signed radius. For a square left turn (s = 1, c = 0) with a = b = 1, u = w
    // = 1 and h = 1.414.
    double a = R(1).split, c = R(1).cosTurn, s = R(1).sinTurn, b = 0.0, g = 0.0;
    if (closed) {
      R(m_n).split = R(1).split;
      if (R(m).sinTurn * R(1).sinTurn < 0.0) {
        b = R(m).split;
        // g is the change of b per unit of the previous split: 1 where b equals that split, -1
        // where b is the length less the split, 0 where the two are not coupled.
        g = 1.0;
      } else {
        b = R(m).length - R(m).split;
        g = R(1).sinTurn == 0.0 ? 0.0 : -1.0;
      }
    }
    double u = a * c + b, w = c * b + a, h = std::sqrt(b * u + a * w);
    for (int i = 1; i <= m; ++i) {
      const double sP = s, cP = c, aP = a, uP = u, wP = w, hP = h;
      s = R(i + 1).sinTurn;
      c = R(i + 1).cosTurn;
      a = R(i + 1).split;
      const double p = sP * s;
      b = p >= 0.0 ? R(i).length - aP : aP;
      u = a * c + b;
      w = c * b + a;
      h = std::sqrt(b * u + a * w);
      // Row i of a tridiagonal system: lower, bulge and centreX are the factors of the corrections
      // to splits i - 1, i and i + 1, and centreY is the residual.
      CURVE_DATA& row = R(i);
      // Next to a straight the split stays fixed: a diagonal of 1 and a residual of 0 give no
      // correction, and no zero sine is divided by.
      if (sP == 0.0 || s == 0.0 || hP == 0.0 || h == 0.0 || p == 0.0) {
        row.centreX = 0.0;
        row.centreY = 0.0;
        row.bulge = 1.0;
        row.lower = 0.0;
        g = 0.0;
      } else if (p > 0.0) {
        // Both centres lie on one perpendicular to the segment. The residual is the gap between
        // the points where the two arcs cross it.
        row.centreY = (h - w) / s - (hP - uP) / sP;
        row.lower = g * (1.0 - uP / hP) / sP;
        row.bulge = (cP - wP / hP) / sP + (c - u / h) / s;
        row.centreX = (w / h - 1.0) / s;
        g = -1.0;
      } else {
        const double e = uP / sP - w / s;
        const double q = R(i).length - aP - b;
        double d = TransferSign(std::sqrt(q * q + e * e), sP);
        if (d == 0.0) d = 1.0;
        const double beta = e / d;
        // Arcs that curve opposite ways touch when their centres are the sum of the radii apart. h
        // / s and hP / sP have opposite signs, so this is that distance less both radii, or its
        // negative.
        row.centreY = d + h / s - hP / sP;
        row.lower = g * (beta - uP / hP) / sP;
        row.bulge = (u / h - c * beta) / s - (wP / hP - beta * cP) / sP - 2.0 * q / d;
        row.centreX = (w / h - beta) / s;
        g = 1.0;
      }
    }
    if (!closed) {
      R(m).bulge = 1.0;
      R(m).centreY = 0.0;
      R(m).lower = 0.0;
      R(1).centreY = 0.0;
      R(1).bulge = 1.0;
      R(1).centreX = 0.0;
    }
    R(m).centreX = 0.0;

    // Thomas elimination; a row whose residual is above its share of the
    // segment length is not yet settled.
    bool converged = true;
    if (R(1).bulge == 0.0) R(1).bulge = 1.0;
    R(1).centreX /= R(1).bulge;
    if (std::fabs(R(1).centreY) > kFitTol * R(1).length) converged = false;
    R(1).centreY /= R(1).bulge;
    for (int i = 2; i <= m; ++i) {
      double den = R(i).bulge - R(i).lower * R(i - 1).centreX;
      if (den == 0.0) den = 1.0;
      R(i).centreX /= den;
      if (std::fabs(R(i).centreY) > kFitTol * R(i).length) converged = false;
      R(i).centreY = (R(i).centreY - R(i).lower * R(i - 1).centreY) / den;
    }
    double x = R(m).centreY;
    R(m).split -= x;
    for (int i = m - 1; i >= 1; --i) {
      x = R(i).centreY - R(i).centreX * x;
      R(i).split -= x;
    }
    // Must come before the return below: comparisons with NaN are false, so NaN residuals would
    // leave converged set.
    for (int i = 1; i <= m; ++i)
      if (!std::isfinite(R(i).split)) return false;
    if (converged) return true;
  }
  return false;
}

// The bulge is the tangent of a quarter of the swept angle, positive for counterclockwise. With t
// = 2r / chord it is t - sqrt(t * t - 1); past half a turn the cross product changes sign and the
// root is added. A quarter circle of radius 1 has t = 1.414 and bulge 0.414.
double CInvoluteFit::ArcBulge(Vec q, Vec a, Vec b, double s) {
  const double chord = PointDistance(a, b);
  if (chord < kFitTol) return 0.0;
  const double t = TransferSign(2.0 * PointDistance(a, q) / chord, s);
  return t - TransferSign(std::sqrt(std::max(t * t - 1.0, 0.0)), Cross(a - q, b - q));
}

void CInvoluteFit::BuildFitArcs() {
  const int m = m_n - 1;
  const bool closed = m_kind == kClosed;
  std::vector<Vec> centre(static_cast<size_t>(m_n + 1));
  // The arc centre of a point: a along the outgoing segment, then across
  // to where the arc through the point has the carried tangent length b.
  auto splitArcCentre = [&](Vec from, Vec to, double length, double a, double b, double s, double c) {
    if (s == 0.0) return from;
    const Vec d = length == 0.0 ? Vec{} : (to - from) * (1.0 / length);
    return from + d * a + LeftNormal(d) * ((a * c + b) / s);
  };
  double b = 0.0;
  if (closed) b = R(m).sinTurn * R(1).sinTurn < 0.0 ? R(m).split : R(m).length - R(m).split;
  for (int i = 1; i <= m; ++i) {
    centre[static_cast<size_t>(i)] =
        splitArcCentre(P(i), P(i + 1), R(i).length, R(i).split, b, R(i).sinTurn, R(i).cosTurn);
    b = R(i).sinTurn * R(i + 1).sinTurn < 0.0 ? R(i).split : R(i).length - R(i).split;
  }
  // The last sample has no outgoing segment, so segment m is walked backwards, which swaps the two
  // feet and flips the sign of the turn.
  centre[static_cast<size_t>(m_n)] = splitArcCentre(P(m_n), P(m), R(m).length, b, closed ? R(1).split : 0.0,
                                                    -R(m_n).sinTurn, R(m_n).cosTurn);
  auto q = [&](int k) { return centre[static_cast<size_t>(k)]; };

  // Joints between consecutive arcs, from the sample points.
  for (int i = 2; i <= m_n; ++i) {
    const Vec p0 = P(i - 1), p1 = P(i), q0 = q(i - 1), q1 = q(i);
    const double s0 = R(i - 1).sinTurn, s1 = R(i).sinTurn;
    const double r1 = PointDistance(p0, q0);
    Vec joint;
    if (s0 == 0.0) {
      joint = p1;
    } else if (s1 == 0.0) {
      joint = p0;
    } else if (s0 * s1 < 0.0) {
      const double r2 = PointDistance(p1, q1);
      // The arcs touch on the line of centres, r1 away from q0: with r1 = 1 and r2 = 3, a quarter
      // of the way to q1.
      joint = r1 + r2 == 0.0 ? Vec{} : (q0 * r2 + q1 * r1) * (1.0 / (r1 + r2));
    } else {
      const double chord = PointDistance(p0, p1);
      const double k = chord == 0.0 ? 0.0 : TransferSign(r1 / chord, s0);
      joint = q0 + Vec{p1.y - p0.y, -(p1.x - p0.x)} * k;
    }
    R(i).x = joint.x;
    R(i).y = joint.y;
  }
  R(m_n + 1).x = P(m_n).x;
  R(m_n + 1).y = P(m_n).y;

  int first = 1, last = m_n + 1;
  // With curves all round the seam, the chain starts and ends at the joint on the last segment, so
  // that arc 1 runs through sample 1. Otherwise it starts at the sample itself.
  if (closed && R(m).sinTurn != 0.0 && R(1).sinTurn != 0.0 && R(2).sinTurn != 0.0) {
    R(1).x = R(m_n).x;
    R(1).y = R(m_n).y;
    last = m_n;
  }
  if (!closed) {
    R(2).x = P(1).x;
    R(2).y = P(1).y;
    first = 2;
    if (m_n != 2) {
      R(m_n).x = P(m_n).x;
      R(m_n).y = P(m_n).y;
      last = m_n;
    }
  }

  // Bulges; a run of straight pieces becomes one line.
  m_out.assign(1, Vec{});
  m_bulge.assign(1, 0.0);
  bool previousStraight = false;
  auto put = [&](size_t k, Vec p, double bulge) {
    if (m_out.size() <= k) {
      m_out.resize(k + 1);
      m_bulge.resize(k + 1);
    }
    m_out[k] = p;
    m_bulge[k] = bulge;
  };
  size_t k = 1;
  for (int i = first; i < last; ++i) {
    const Vec a{R(i).x, R(i).y}, next{R(i + 1).x, R(i + 1).y};
    const double s = R(i).sinTurn;
    if (s != 0.0) {
      put(k++, a, ArcBulge(q(i), a, next, s));
      previousStraight = false;
    } else {
      // k does not advance for a second straight, so its start is overwritten. For straights from
      // A, B and C and an arc from D, A takes slot 1 and B, C and D in turn take slot 2, which
      // leaves one line from A to D.
      put(k, a, 0.0);
      if (!previousStraight) ++k;
      previousStraight = true;
    }
  }
  put(k, {R(last).x, R(last).y}, 0.0);
  m_out.resize(k + 1);
  m_bulge.resize(k + 1);
}

void CInvoluteFit::Measure(const C3dPoint& p) {
  const double deviation = InvoluteDeviation(p, m_rb);
  if (deviation > m_res.result[0]) {
    m_res.result[0] = deviation;
    m_res.result[2] = std::fabs(p.x * p.y);
  }
  if (deviation < m_res.result[1]) {
    m_res.result[1] = deviation;
    m_res.result[3] = std::fabs(p.x * p.y);
  }
}

void CInvoluteFit::EmitFitSpan(Vec a, Vec b, double bulge) {
  if (m_stop) return;
  const C3dPoint start(a.x, a.y, 0.0), end(b.x, b.y, 0.0);
  try {
    if (std::fabs(bulge) < kStraightBulge) {
      m_list.AddTail(new C3dLine(start, end));
      return;
    }
    const Vec mid = (a + b) * 0.5;
    // Bulge 1 puts the centre at the middle of the chord; 0.414 gives (0.414 - 2.414) / 4 = -0.5,
    // half a chord length to the left. Bulge 0 would divide by zero, so the line case has to
    // return first.
    const Vec c = mid + Vec{b.y - a.y, -(b.x - a.x)} * ((bulge - 1.0 / bulge) / 4.0);
    const C3dPoint centre(c.x, c.y, 0.0);
    auto* arc = new C3dArc(bulge > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW, start, centre, end);
    m_list.AddTail(arc);
    const double radius = std::fabs(arc->radius);
    for (const C3dPoint& on : {start, arc->MidPoint(), end}) {
      const double theta = centre.Absang(on);
      Measure(C3dPoint(c.x + radius * std::cos(theta), c.y + radius * std::sin(theta), 0.0));
    }
  } catch (const std::bad_alloc&) {
    m_stop = true;
  }
}

void CInvoluteFit::EmitFitSpans() {
  Vec a = m_out[1];
  double f = m_bulge[1];
  for (size_t k = 1; k < m_out.size(); ++k) {
    const Vec b = m_out[k];
    // Zero-length pieces are dropped and the later record's bulge is taken. The first pass also
    // ends here, since a starts as m_out[1].
    if (b.x == a.x && b.y == a.y) {
      f = m_bulge[k];
      continue;
    }
    EmitFitSpan(a, b, f);
    a = b;
    f = m_bulge[k];
  }
}

// The fit that did not settle: lines through the samples, each measured at
// its middle.
void CInvoluteFit::EmitSampleLines() {
  m_out.assign(1, Vec{});
  for (int k = 1; k <= m_n; ++k) {
    if (k > 1 && P(k).x == P(k - 1).x && P(k).y == P(k - 1).y) continue;
    m_out.push_back(P(k));
  }
  for (size_t k = 2; k < m_out.size() && !m_stop; ++k) {
    EmitFitSpan(m_out[k - 1], m_out[k], 0.0);
    const Vec mid = (m_out[k - 1] + m_out[k]) * 0.5;
    Measure(C3dPoint(mid.x, mid.y, 0.0));
  }
}

int CInvoluteFit::Run(const CArray<C3dPoint>& points) {
  LoadFitPoints(points);
  if (m_n < 2) return 0;
  FitSegments();
  if (SolveSplits()) {
    BuildFitArcs();
    EmitFitSpans();
  } else {
    EmitSampleLines();
  }
  return -static_cast<int>(m_out.size() - 1);
}

}  // namespace

// The tangent length from p to the base circle less the base arc unrolled to reach it, for an
// involute that starts on the positive x axis. It is 0 on the curve. With rb = 1 and p = (1.414,
// 0) it is 1 - 0.785 = 0.215, positive because p lies clockwise of the curve.
double InvoluteDeviation(const C3dPoint& p, double rb) {
  const double r = std::hypot(p.x, p.y);
  if (r <= rb) return 0.0;
  return std::sqrt(r * r - rb * rb) - rb * (std::acos(rb / r) + std::atan2(p.y, p.x));
}

int FitInvoluteArcs(const CArray<C3dPoint>& points, CSpanObList& list, double rb, InvoluteFitResult& results) {
  results = InvoluteFitResult{};
  CInvoluteFit fit(rb, list, results);
  return fit.Run(points);
}

}  // namespace zovor
