// Selection of the raw-offset pieces: a piece is kept when it crosses no
// contour span and no contour span comes nearer than the offset distance to
// its start, its end and two points near them.
//
// The exact tests of one contour span against one piece (ClearOf) are the
// rule. The fast selection asks them only of the contour spans that could
// fail them: every point those tests take as on a span lies within a small
// slack of the span's shape (its segment, its part of a circle, or its two
// ends), so a span whose shape keeps farther than the sample circle's radius
// plus a margin from a sample cannot fail that sample's test, and a span
// whose box keeps apart from the piece's cannot cross it. Those bounds are
// made with squared distances on a tree of the contour's outline, built once
// and kept while the contour's spans keep their values.
#include "OffsetClearance.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "OffsetSelect.h"
#include "core/StringTable.h"
#include "offset/SpanIndex.h"
#include "toolpath/ClipPolygon.h"

using namespace offsetsel;

namespace {

constexpr double kSampleNearEnd = 0.05;
constexpr double kTol = CSpan::kTol;
// Below this offset distance every contour span whose box comes within
// kClearanceReach of the piece is asked every test: the tangent tolerances
// of the circle tests are no longer small beside the circle.
constexpr double kSampleFilterFrom = 0.05;
constexpr double kClearanceReach = 1e-3;
// A span whose shape keeps farther than the circle's radius plus this (and
// its slack) from a sample cannot fail that sample's circle test: the test's
// tangent tolerance is kTol.
constexpr double kCircleReach = 1e-4;
// How near two grown boxes must come for their spans to cross.
constexpr double kCrossReach = 1e-4;
// The most spans a leaf of the outline's tree holds. Leaves of 16 hold the
// tree's nodes to an eighth of the spans and walk faster than leaves of 4;
// at 32 a leaf's spans cost more than the nodes they save.
constexpr int kLeafSize = 16;
// The box the clearance walk is made for reaches this many times a piece's
// size beyond the piece, so that the pieces after it fall inside.
constexpr double kRegionGrow = 8.0;
// Subtrees of at most this many nodes are walked piece by piece.
constexpr int kFrontier = 15;
// So are subtrees no wider than this many times the box (nor than this
// share of the offset distance), so that a fine contour is not walked from
// scores of small subtrees.
constexpr double kFrontierScale = 8.0;
constexpr double kFrontierShare = 0.25;
// Pieces asked of a quick rejecting test before the asking stops where it
// rejects too few of them.
constexpr long kNearTries = 32;

// A quick test that rejects too few is still asked once in so many pieces,
// so that it comes back where the pieces it would reject begin.
constexpr long kQuickRetry = 64;

// How often a quick test that may reject a piece did or failed to: it is
// asked while it fails no more than twice as often as it rejects, beyond
// the first kNearTries, and else once in kQuickRetry pieces.
struct QuickTries {
  long hits = 0;
  long misses = 0;
  long passed = 0;
  bool Worth() { return misses < 2 * hits + kNearTries || ++passed % kQuickRetry == 0; }
};
// Raw spans longer than this many times the common raw span are looked at
// for parts buried in the clearance.
constexpr double kLongSpan = 4.0;
// Beyond the rounding of a distance to an outline span.
constexpr double kClearRounding = 1e-9;

// The four points of a piece whose clearance from the contour is checked;
// the two inner ones are found when first asked for.
class PieceSamples {
 public:
  explicit PieceSamples(const CSpan& piece)
      : m_piece(piece), m_points{piece.m_ptStart, C3dPoint(), C3dPoint(), piece.m_ptEnd} {}
  const C3dPoint& At(int i) const {
    if (!m_have[i]) {
      m_points[i] = m_piece.PointAt(i == 1 ? kSampleNearEnd : 1.0 - kSampleNearEnd);
      m_have[i] = true;
    }
    return m_points[i];
  }

 private:
  const CSpan& m_piece;
  mutable C3dPoint m_points[4];
  mutable bool m_have[4] = {true, false, false, true};
};

// Contour spans that make up the outline a piece must keep clear of; a
// datum marker is no part of it.
bool IsOutline(const CSpan& k) { return !k.IsPoint() && k.m_nType != CSpan::kOffset && k.m_nState != 0; }

// The runs that the trimming of buried parts leaves reach this far into
// what it found buried (TrimBuriedParts).
double RunOverlap(const COffsetEngine& e) { return 2.0 * e.m_dPointCoincident; }

// The verdict on a piece that needs no contour: 0 or 1, or −1 when the
// contour spans must be asked. The fast selection settles the length by
// squared distances where they are clear (bQuick).
int PieceVerdict(const COffsetEngine& e, const CSpan& piece, double d, bool bStrict, bool bQuick = false) {
  if (piece.m_nState == 0) return 0;
  if (piece.m_nState & COffsetEngine::kLeadIn) return 1;
  const double limit = e.m_dMinSpanLength;
  if (bQuick ? IsNearer(piece.m_ptStart, piece.m_ptEnd, limit) : piece.m_ptStart.Distance(piece.m_ptEnd) < limit) return 0;
  if (d == 0.0 && !bStrict) return 1;
  return -1;
}

// The exact tests ClearOf makes: the crossing test and one circle test per
// sample.
constexpr unsigned kCrossingTest = 1u;
constexpr unsigned kAllTests = 0x1fu;
constexpr unsigned SampleTest(int i) { return 2u << i; }

// Whether an end of contour span k lies inside the circle of radius about
// sample, by more than the offset tolerance.
bool EndInside(const COffsetEngine& e, const C3dPoint& sample, const CSpan& k, double radius) {
  if (radius - sample.Distance(k.m_ptStart) > e.m_dOffsetTolerance) return true;
  return radius - sample.Distance(k.m_ptEnd) > e.m_dOffsetTolerance;
}

// EndInside for the fast selection: the squared distances decide where they
// lie clearly apart from the limit's square.
bool QuickEndInside(const COffsetEngine& e, const C3dPoint& sample, const CSpan& k, double radius) {
  const double tolerance = e.m_dOffsetTolerance;
  const double limit = radius - tolerance;  // an end nearer than this is inside
  const double margin = 1e-9 * (1.0 + std::fabs(radius) + std::fabs(tolerance));
  for (const C3dPoint* end : {&k.m_ptStart, &k.m_ptEnd}) {
    // Clearly inside or outside by the squared distance; near the limit
    // the test itself.
    const double dx = sample.x - end->x, dy = sample.y - end->y, d2 = dx * dx + dy * dy;
    if (limit > margin && d2 < (limit - margin) * (limit - margin)) return true;
    if (limit + margin >= 0.0 && d2 > (limit + margin) * (limit + margin)) continue;
    if (radius - sample.Distance(*end) > tolerance) return true;
  }
  return false;
}

// 0 when contour span k rejects the piece: it crosses the piece, or comes
// nearer than r to one of its samples. Only the tests named are made; the
// others must be known to pass. Any one failing test rejects, so the
// cheapest (an end inside a circle) go first.
int ClearOf(const COffsetEngine& e, const CSpan& piece, const PieceSamples& samples, const CSpan& k, double r,
            unsigned tests = kAllTests) {
  const bool bCircles = r > 0.0 && !e.m_bFastCheck;
  const double radius = r - kClearanceShrink;
  if (bCircles) {
    for (int i = 0; i < 4; ++i) {
      if ((tests & SampleTest(i)) && EndInside(e, samples.At(i), k, radius)) return 0;
    }
  }
  C3dPoint p1, p2;
  bool f1 = false, f2 = false;
  if (tests & kCrossingTest) {
    const int crossings = CSpan::IntersectOnSpans(piece, k, p1, p2, f1, f2);
    if (crossings == 2 && (f1 || f2)) return 0;
    if (crossings == 1 && f1) return 0;
  }
  if (!bCircles) return 1;
  for (int i = 0; i < 4; ++i) {
    if (!(tests & SampleTest(i))) continue;
    const CSpan circle(quadrel::kArcCCW, radius, samples.At(i));
    const int hits = CSpan::IntersectOnSpans(circle, k, p1, p2, f1, f2);
    if (hits == 2 && f1 && f2) return 0;
    if (hits == 1 && k.IsOnSpan(p1) && !CSpan::TouchesCircle(k, circle)) return 0;
  }
  return 1;
}

// ---------------------------------------------------------------- shapes

// Whether p lies farther than reach from the segment a-b.
bool SegmentFarther(double ax, double ay, double bx, double by, double px, double py, double reach) {
  const double dx = bx - ax, dy = by - ay;
  const double wx = px - ax, wy = py - ay;
  const double along = wx * dx + wy * dy;
  const double reach2 = reach * reach;
  if (along <= 0.0) return wx * wx + wy * wy > reach2;
  const double length2 = dx * dx + dy * dy;
  if (along >= length2) return Dist2(px, py, bx, by) > reach2;
  const double cross = wx * dy - wy * dx;
  return cross * cross > reach2 * length2;
}

// A span as the exact tests see it. Every point IsOnSpan takes as on the
// span lies within slack of the shape; only lines and arcs are intersected,
// so of other spans only the two ends count.
struct Shape {
  enum Kind : int { kSegment, kArcPart, kCircle, kEnds, kUnknown };
  int kind = kUnknown;
  bool ccw = false;  // part of a circle: anticlockwise from the start
  // Part of a circle: whether its sweep anticlockwise, from its start or
  // its end as ccw tells, keeps within half a turn, by the sign of the
  // cross product of its ends from the centre (Within reads it).
  bool bHalf = false;
  double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;  // ends
  double cx = 0.0, cy = 0.0, r = 0.0;             // circle
  double slack = 0.0;

  bool Intersected() const { return kind <= kCircle; }
  // Part of a circle: the sweep anticlockwise from f to t, about the
  // centre.
  void Sweep(double& fx, double& fy, double& tx, double& ty) const {
    fx = (ccw ? sx : ex) - cx;
    fy = (ccw ? sy : ey) - cy;
    tx = (ccw ? ex : sx) - cx;
    ty = (ccw ? ey : sy) - cy;
  }
  // Arc: the distance of its start (0) or its end (1) from the centre.
  double FromCentre(int end) const { return std::sqrt(end == 0 ? Dist2(sx, sy, cx, cy) : Dist2(ex, ey, cx, cy)); }
  // The sweep from f to t and the turn between them, read once for several
  // directions.
  struct Swept {
    double fx, fy, tx, ty, se;
    // Whether the direction (vx, vy) from the centre lies within the sweep.
    bool Holds(double vx, double vy) const {
      const double sv = fx * vy - fy * vx, ve = vx * ty - vy * tx;
      return se >= 0.0 ? (sv >= 0.0 && ve >= 0.0) : !(sv < 0.0 && ve < 0.0);
    }
  };
  Swept SweptOf() const {
    Swept w{};
    Sweep(w.fx, w.fy, w.tx, w.ty);
    w.se = w.fx * w.ty - w.fy * w.tx;
    return w;
  }
  // Whether the direction (vx, vy) from the centre lies within the sweep,
  // as SweptOf().Holds tells it, from the ends as they stand and the
  // turn's sign kept in bHalf: a clockwise part's anticlockwise sweep runs
  // from its end to its start, and each of its cross products is one of
  // these with its two products swapped, which only turns its sign.
  bool Within(double vx, double vy) const {
    const double ux = sx - cx, uy = sy - cy, wx = ex - cx, wy = ey - cy;
    const double uv = ux * vy - uy * vx, vw = vx * wy - vy * wx;
    if (ccw) return bHalf ? (uv >= 0.0 && vw >= 0.0) : !(uv < 0.0 && vw < 0.0);
    return bHalf ? (uv <= 0.0 && vw <= 0.0) : !(uv > 0.0 && vw > 0.0);
  }
  bool EndsClear(double px, double py, double reach2) const {
    return Dist2(px, py, sx, sy) > reach2 && Dist2(px, py, ex, ey) > reach2;
  }
  bool RadialClear(double px, double py, double reach) const {
    const double q = Dist2(px, py, cx, cy);
    const double out = r + reach;
    if (q > out * out) return true;
    const double in = r - reach;
    return in > 0.0 && q < in * in;
  }
  // True when the shape keeps farther than reach from p.
  bool Clear(double px, double py, double reach) const {
    // Lines and parts of circles first: nearly every outline span is one.
    if (kind == kSegment) return SegmentFarther(sx, sy, ex, ey, px, py, reach);
    if (kind == kArcPart ? Within(px - cx, py - cy) : kind == kCircle) return RadialClear(px, py, reach);
    if (kind == kArcPart || kind == kEnds) return EndsClear(px, py, reach * reach);
    return false;
  }
  // How far the shape reaches from the segment a-b, slack included.
  double ReachFrom(double ax, double ay, double bx, double by) const {
    const double ends =
        std::sqrt(std::max(SegmentDist2(ax, ay, bx, by, sx, sy), SegmentDist2(ax, ay, bx, by, ex, ey)));
    return ReachBeyond(ends, ax, ay, bx, by);
  }
  // How far it reaches from its own chord, on which its ends lie.
  double ReachFromChord() const { return ReachBeyond(0.0, sx, sy, ex, ey); }
  // ReachFrom with its ends' distance from the segment given.
  double ReachBeyond(double ends, double ax, double ay, double bx, double by) const {
    if (kind == kSegment || kind == kEnds) return ends + slack;
    const double rise = Rise();
    if (rise >= 0.0) return ends + rise + 2.0 * slack;
    return std::sqrt(SegmentDist2(ax, ay, bx, by, cx, cy)) + r + 2.0 * slack;
  }
  // A part of a circle of less than half a turn keeps within its rise and
  // twice its slack of its chord. The rise is the radius less the centre's
  // distance from the chord as the ends give it: where the ends lie inside
  // the circle, the rise the radius alone gives falls short on a long arc.
  // Negative for any other shape.
  double Rise() const {
    if (kind != kArcPart) return -1.0;
    double fx, fy, tx, ty;
    Sweep(fx, fy, tx, ty);
    const double turn = fx * ty - fy * tx;
    if (!(turn > 0.0 && turn * turn > 1e-12 * (fx * fx + fy * fy) * (tx * tx + ty * ty))) return -1.0;
    const double chord = std::sqrt(Dist2(sx, sy, ex, ey));
    return chord > 0.0 ? std::max(0.0, r - turn / chord) : -1.0;
  }
};

bool Finite(const C3dPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Whether s has a shape that its tests can be bounded by: finite ends, and
// a line's unit normal or an arc's centre and radius of finite values.
[[gnu::always_inline]] inline bool HasShape(const CSpan& s) {
  if (!Finite(s.m_ptStart) || !Finite(s.m_ptEnd)) return false;
  if (s.IsLine()) {
    const double a = s.m_dA, b = s.m_dB, c = s.m_dC;
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && !(std::fabs(a * a + b * b - 1.0) > 1e-9);
  }
  if (s.IsArc()) return Finite(s.m_ptCentre) && s.m_dRadius >= 0.0 && std::isfinite(s.m_dRadius);
  return true;
}

// The shape of s made in sh, a default one: in place, as the outline keeps
// its shapes. Without one (HasShape), sh stays as it is.
void MakeShape(const CSpan& s, Shape& sh) {
  if (!HasShape(s)) return;
  sh.sx = s.m_ptStart.x;
  sh.sy = s.m_ptStart.y;
  sh.ex = s.m_ptEnd.x;
  sh.ey = s.m_ptEnd.y;
  if (s.IsLine()) {
    // On the span: within kTol of the line of its equation and of its box.
    const double a = s.m_dA, b = s.m_dB, c = s.m_dC;
    const double off = std::max(std::fabs(a * sh.sx + b * sh.sy + c), std::fabs(a * sh.ex + b * sh.ey + c));
    sh.kind = Shape::kSegment;
    sh.slack = off + 3.0 * kTol;
    return;
  }
  if (s.IsArc()) {
    // On the span: within kTol of its circle and inside the sweep between
    // its ends, or anywhere round the circle when the ends meet.
    const double r = s.m_dRadius;
    sh.cx = s.m_ptCentre.x;
    sh.cy = s.m_ptCentre.y;
    sh.r = r;
    const double fromCentre[2] = {sh.FromCentre(0), sh.FromCentre(1)};
    sh.slack = std::max(std::fabs(fromCentre[0] - r), std::fabs(fromCentre[1] - r)) + 2.0 * kTol;
    // Ends that meet, or lie on one ray from the centre (an arc whose ends
    // lie at unequal distances), where the sweep may be taken as none or a
    // full turn: the whole circle.
    const double ux = sh.sx - sh.cx, uy = sh.sy - sh.cy, vx = sh.ex - sh.cx, vy = sh.ey - sh.cy;
    const double turn = ux * vy - uy * vx;
    const bool bOneRay = ux * vx + uy * vy > 0.0 && std::fabs(turn) <= 1e-9 * fromCentre[0] * fromCentre[1];
    if (Dist2(sh.sx, sh.sy, sh.ex, sh.ey) <= 4.0 * kTol * kTol || bOneRay) {
      sh.kind = Shape::kCircle;
      return;
    }
    sh.kind = Shape::kArcPart;
    sh.ccw = s.m_nDir != quadrel::kArcCW;
    // Clockwise, the sweep runs from the end, and its turn is this one
    // turned round.
    sh.bHalf = sh.ccw ? turn >= 0.0 : turn <= 0.0;
    return;
  }
  sh.kind = Shape::kEnds;
  sh.slack = kTol;
}

// The box of a shape grown by its slack; none (an empty box) for an
// unknown one. Made when asked: the outline keeps a shape for every span,
// and the box would make each nearly half as large again.
SpanBox BoxOf(const Shape& sh) {
  if (sh.kind == Shape::kUnknown) return SpanBox();
  SpanBox box = SpanBox::At(sh.sx, sh.sy);
  box.Add(sh.ex, sh.ey);
  const double r = sh.r;
  if (sh.kind == Shape::kCircle) {
    box.Add(SpanBox{sh.cx - r, sh.cy - r, sh.cx + r, sh.cy + r});
  } else if (sh.kind == Shape::kArcPart) {
    // The axis extremes the sweep passes.
    const Shape::Swept swept = sh.SweptOf();
    if (swept.Holds(r, 0.0)) box.Add(sh.cx + r, sh.cy);
    if (swept.Holds(0.0, r)) box.Add(sh.cx, sh.cy + r);
    if (swept.Holds(-r, 0.0)) box.Add(sh.cx - r, sh.cy);
    if (swept.Holds(0.0, -r)) box.Add(sh.cx, sh.cy - r);
  }
  box.Grow(sh.slack);
  return box;
}

Shape ShapeOf(const CSpan& s) {
  Shape sh;
  MakeShape(s, sh);
  return sh;
}

// Where piece.PointAt(0.05) and piece.PointAt(0.95) lie, to within slop,
// without their angle arithmetic; false when the exact points are needed
// (a full circle, an arc with no radius, or with its ends at unequal
// distances from the centre, where the sweep between two ends on one ray
// may be taken as none or a full turn).
bool NearSamples(const CSpan& piece, const Shape& shape, double x[2], double y[2], double& slop) {
  if (shape.kind == Shape::kSegment) {
    for (int i = 0; i < 2; ++i) {
      const double t = i == 0 ? kSampleNearEnd : 1.0 - kSampleNearEnd;
      x[i] = shape.sx + (shape.ex - shape.sx) * t;
      y[i] = shape.sy + (shape.ey - shape.sy) * t;
    }
    slop = 1e-12 * (1.0 + std::fabs(shape.sx) + std::fabs(shape.sy) + std::fabs(shape.ex) + std::fabs(shape.ey));
    return true;
  }
  if (shape.kind != Shape::kArcPart) return false;
  const double fromCentre[2] = {shape.FromCentre(0), shape.FromCentre(1)};
  if (!(shape.r > 0.0) || !(fromCentre[0] > 0.0) || !(fromCentre[1] > 0.0) ||
      !(std::fabs(fromCentre[0] - fromCentre[1]) <= 1e-9 * (1.0 + shape.r))) {
    return false;
  }
  // The start turned about the centre by 0.05 of the sweep one way, the
  // end by as much the other way, both onto the span's circle.
  const double ux = shape.sx - shape.cx, uy = shape.sy - shape.cy;
  const double vx = shape.ex - shape.cx, vy = shape.ey - shape.cy;
  const double sign = piece.m_nDir == quadrel::kArcCW ? -1.0 : 1.0;
  double sweep = std::atan2(sign * (ux * vy - uy * vx), ux * vx + uy * vy);
  if (sweep <= 0.0) sweep += 2.0 * quadrel::kPi;
  const double a = sign * kSampleNearEnd * sweep, c = std::cos(a), s = std::sin(a);
  const double toStart = shape.r / fromCentre[0], toEnd = shape.r / fromCentre[1];
  x[0] = shape.cx + (c * ux - s * uy) * toStart;
  y[0] = shape.cy + (s * ux + c * uy) * toStart;
  x[1] = shape.cx + (c * vx + s * vy) * toEnd;
  y[1] = shape.cy + (c * vy - s * vx) * toEnd;
  slop = 1e-9 * (1.0 + shape.r + std::fabs(shape.cx) + std::fabs(shape.cy));
  return true;
}

// A disc holding a shape and its slack, as floats: it only tells which
// shapes the exact tests need not ask, so it is rounded outwards, its
// radius taking in how far its centre moved. One whose values a float
// cannot hold asks every test; NaN anywhere stays NaN, which asks as the
// exact values did.
struct Disc {
  float x, y, r;
};

Disc DiscOf(const Shape& s) {
  const double midX = 0.5 * (s.sx + s.ex), midY = 0.5 * (s.sy + s.ey);
  const double halfChord = 0.5 * std::sqrt(Dist2(s.sx, s.sy, s.ex, s.ey));
  // Round the middle of the chord: each point of the shape within its
  // reach from the chord (ReachFrom) of a point of the chord.
  double x = midX, y = midY, r = halfChord + s.ReachFromChord();
  if (s.kind == Shape::kArcPart || s.kind == Shape::kCircle) {
    // Round the centre, when that is smaller.
    const double round = s.r + 2.0 * s.slack;
    if (round < r) {
      x = s.cx;
      y = s.cy;
      r = round;
    }
  }
  r += 1e-9 * (1.0 + r);
  if (!(std::fabs(x) < kFloatHeld && std::fabs(y) < kFloatHeld && r >= 0.0 && r < kFloatHeld)) {
    const bool bNaN = std::isnan(x) || std::isnan(y) || std::isnan(r);
    return Disc{0.0f, 0.0f, bNaN ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity()};
  }
  Disc disc{static_cast<float>(x), static_cast<float>(y), 0.0f};
  // The two moves are exact, the sum rounds by far less than the float's
  // step, which the radius goes up by.
  const double moved = r + std::fabs(x - static_cast<double>(disc.x)) + std::fabs(y - static_cast<double>(disc.y));
  disc.r = std::bit_cast<float>(std::bit_cast<uint32_t>(static_cast<float>(moved)) + 1u);
  return disc;
}

// The values of a span the exact tests and its shape are made of, bit for
// bit (a value that changed at all counts), are those its shape holds
// (its ends; an arc's centre and radius) and the rest.
bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Whether the values shape holds of span s are still s's.
bool ShapeHolds(const Shape& shape, const CSpan& s) {
  if (shape.kind == Shape::kUnknown) return true;
  if (!SameBits(shape.sx, s.m_ptStart.x) || !SameBits(shape.sy, s.m_ptStart.y) || !SameBits(shape.ex, s.m_ptEnd.x) ||
      !SameBits(shape.ey, s.m_ptEnd.y)) {
    return false;
  }
  if (shape.kind != Shape::kArcPart && shape.kind != Shape::kCircle) return true;
  return SameBits(shape.cx, s.m_ptCentre.x) && SameBits(shape.cy, s.m_ptCentre.y) && SameBits(shape.r, s.m_dRadius);
}

// Values folded one by one, in order, and counted. Each step turns the
// fold one to one for a given value, so a fold of the same count that
// differs in one value differs at the end; for values that differ in
// several places the folds agree by chance only, once in 2^64.
struct RestFold {
  uint64_t fold = 0x243f6a8885a308d3ULL;
  uint64_t count = 0;
  void Add(uint64_t bits) {
    fold = (fold ^ bits) * 0x9e3779b97f4a7c15ULL;
    fold ^= fold >> 29;
    ++count;
  }
  bool operator==(const RestFold&) const = default;
};

// Calls keep(bits) for s's type and direction, then each value of s that
// shape does not hold.
template <class Keep>
void RestOf(const CSpan& s, const Shape& shape, Keep keep) {
  keep(static_cast<uint64_t>(static_cast<uint32_t>(s.m_nType)) << 32 | static_cast<uint32_t>(s.m_nDir));
  const auto value = [&](double v) { keep(std::bit_cast<uint64_t>(v)); };
  const bool bEnds = shape.kind != Shape::kUnknown;
  const bool bCircle = shape.kind == Shape::kArcPart || shape.kind == Shape::kCircle;
  if (!bEnds) {
    value(s.m_ptStart.x);
    value(s.m_ptStart.y);
    value(s.m_ptEnd.x);
    value(s.m_ptEnd.y);
  }
  if (!bCircle) {
    value(s.m_ptCentre.x);
    value(s.m_ptCentre.y);
    value(s.m_dRadius);
  }
  value(s.m_dA);
  value(s.m_dB);
  value(s.m_dC);
}

// ---------------------------------------------------------------- rings

// A run of spans that follows a circle (a wave's crest or trough, a fillet
// made of many short spans) is held by a ring sector about that circle's
// centre: the chords of its spans lie within [in, out] of the centre and
// between the rays towards u and v (anticlockwise from u to v, less than a
// third of a turn apart); each of its shapes lies within spread of its
// chord, slack included. The capsule round the run's chord grows with the run's rise
// and cannot rule out a run whose every span keeps just beyond the reach
// of a sample; the ring follows the run's bend.
struct NodeRing {
  double cx = 0.0, cy = 0.0;
  double in = 0.0, out = 0.0;
  double ux = 0.0, uy = 0.0, vx = 0.0, vy = 0.0;
  double spread = 0.0;

  // Squared distance from p to the sector's side edge from in to out
  // along the ray (rx, ry).
  double SideDist2(double rx, double ry, double px, double py) const {
    return SegmentDist2(cx + in * rx, cy + in * ry, cx + out * rx, cy + out * ry, px, py);
  }
  // Whether the chords keep farther than reach from p, by a lower bound on
  // their distance.
  bool Farther(double px, double py, double reach) const {
    const double wx = px - cx, wy = py - cy;
    if (ux * wy - uy * wx >= 0.0 && wx * vy - wy * vx >= 0.0) {
      const double at = std::sqrt(wx * wx + wy * wy);
      return std::max({in - at, at - out, 0.0}) > reach;
    }
    // Beyond the side rays: the nearest point is on one of them. The root
    // of the lesser square is the lesser root, so one side within reach
    // settles it.
    const double u2 = SideDist2(ux, uy, px, py);
    if (!(std::sqrt(u2) > reach)) return false;
    const double v2 = SideDist2(vx, vy, px, py);
    return std::sqrt(std::min(u2, v2)) > reach;
  }
};

// How far a shape's points and its slack keep from its chord; negative when
// nothing is known of the shape.
double ChordSpread(const Shape& s) {
  switch (s.kind) {
    case Shape::kSegment:
    case Shape::kEnds:
      return s.slack;
    case Shape::kArcPart: {
      const double rise = s.Rise();
      if (rise >= 0.0) return rise + 2.0 * s.slack;
      [[fallthrough]];
    }
    case Shape::kCircle:
      // Within its radius of its centre (a corner's arc of no radius: of
      // the corner).
      return std::sqrt(SegmentDist2(s.sx, s.sy, s.ex, s.ey, s.cx, s.cy)) + s.r + 2.0 * s.slack;
    default:
      return -1.0;
  }
}

// The ring about the circle through the run's first start, its middle
// span's start and its last end, when every chord of the run lies in its
// sector; otherwise none.
std::optional<NodeRing> RingOf(const std::vector<Shape>& shapes, const std::vector<int>& order, int first, int count) {
  NodeRing ring;
  if (count < 2) return std::nullopt;
  const Shape& head = shapes[order[first]];
  const Shape& mid = shapes[order[first + count / 2]];
  const Shape& tail = shapes[order[first + count - 1]];
  // The circle through a, m and b.
  const double ax = head.sx, ay = head.sy, mx = mid.sx, my = mid.sy, bx = tail.ex, by = tail.ey;
  const double px = mx - ax, py = my - ay, qx = bx - ax, qy = by - ay;
  const double det = 2.0 * (px * qy - py * qx);
  const double p2 = px * px + py * py, q2 = qx * qx + qy * qy;
  if (!(std::fabs(det) > 1e-12 * (p2 + q2))) return std::nullopt;
  const double ox = (qy * p2 - py * q2) / det, oy = (px * q2 - qx * p2) / det;
  ring.cx = ax + ox;
  ring.cy = ay + oy;
  const double radius = quadrel::PlanarLength(ox, oy);
  // Runs nearly straight are held well enough by their capsule.
  if (!std::isfinite(radius) || radius > 1e3 * std::sqrt(q2)) return std::nullopt;
  const double ra = quadrel::PlanarLength(ax - ring.cx, ay - ring.cy);
  const double rb = quadrel::PlanarLength(bx - ring.cx, by - ring.cy);
  if (!(ra > 0.0) || !(rb > 0.0)) return std::nullopt;
  ring.ux = (ax - ring.cx) / ra;
  ring.uy = (ay - ring.cy) / ra;
  ring.vx = (bx - ring.cx) / rb;
  ring.vy = (by - ring.cy) / rb;
  if (ring.ux * ring.vy - ring.uy * ring.vx < 0.0) {
    std::swap(ring.ux, ring.vx);
    std::swap(ring.uy, ring.vy);
  }
  // Less than two thirds of a half turn apart, so that the sector is
  // convex with room to spare.
  if (!(ring.ux * ring.vy - ring.uy * ring.vx > 0.0) || !(ring.ux * ring.vx + ring.uy * ring.vy > -0.5)) {
    return std::nullopt;
  }
  // The nearest chord and the farthest end by their squares: the root of
  // the least square is the least root.
  double in2 = HUGE_VAL, out2 = 0.0, spread = 0.0, outside = 0.0;
  // Takes in an end; false where it lies across the centre.
  const auto meet = [&](double x, double y) {
    const double wx = x - ring.cx, wy = y - ring.cy;
    // How far the end lies outside either side ray's half-plane.
    outside = std::max({outside, -(ring.ux * wy - ring.uy * wx), -(wx * ring.vy - wy * ring.vx)});
    // Off the side rays by rounding near them, not across the centre.
    if (!(wx * (ring.ux + ring.vx) + wy * (ring.uy + ring.vy) > 0.0)) return false;
    out2 = std::max(out2, wx * wx + wy * wy);
    return true;
  };
  const Shape* last = nullptr;
  for (int i = first; i < first + count; ++i) {
    const Shape& s = shapes[order[i]];
    const double sp = ChordSpread(s);
    if (!(sp >= 0.0)) return std::nullopt;
    spread = std::max(spread, sp);
    // A start that is the last span's end was met with it.
    if (!(last && s.sx == last->ex && s.sy == last->ey) && !meet(s.sx, s.sy)) return std::nullopt;
    if (!meet(s.ex, s.ey)) return std::nullopt;
    in2 = std::min(in2, SegmentDist2(s.sx, s.sy, s.ex, s.ey, ring.cx, ring.cy));
    last = &s;
  }
  const double in = std::min(radius, std::sqrt(in2)), out = std::max(radius, std::sqrt(out2));
  // Ends on a side ray lie off it by rounding only; anything more and the
  // sector does not hold the run.
  const double round = 1e-9 * (1.0 + out + std::fabs(ring.cx) + std::fabs(ring.cy));
  if (!(outside <= round) || !(in > 0.0)) return std::nullopt;
  ring.in = in;
  ring.out = out;
  ring.spread = spread + outside + 2.0 * round;
  if (!std::isfinite(ring.in + ring.out + ring.spread)) return std::nullopt;
  return ring;
}

// Runs longer than this many spans are left to their capsule: building
// their rings would cost more than they save.
constexpr int kLongestRing = 64;

// ---------------------------------------------------------------- simple contours

// Where span first ends and second starts at one point J (lines and arcs
// of some radius): 0 when their lines or circles meet there alone or the
// spans cannot meet again (one line, or one circle without overlapping),
// 1 with q the one other point where the lines or circles meet, 2 when
// that takes the full crossing test (their ends apart, or circles of one
// centre), 3 when they overlap on one circle.
int SecondMeeting(const CSpan& first, const CSpan& second, C3dPoint& q) {
  const C3dPoint& j = first.m_ptEnd;
  if (j.Distance(second.m_ptStart) > CSpan::kTol) return 2;
  if (first.IsLine() && second.IsLine()) return 0;
  if (first.IsLine() != second.IsLine()) {
    // The line through J meets the circle through J once more, at
    // J + t·u for its direction u.
    const CSpan& line = first.IsLine() ? first : second;
    const CSpan& arc = first.IsLine() ? second : first;
    const double ux = line.m_ptEnd.x - line.m_ptStart.x, uy = line.m_ptEnd.y - line.m_ptStart.y;
    const double length = std::sqrt(ux * ux + uy * uy);
    if (!(length > 0.0)) return 2;
    const double t = -2.0 * ((j.x - arc.m_ptCentre.x) * ux + (j.y - arc.m_ptCentre.y) * uy) / length;
    q = C3dPoint(j.x + t * ux / length, j.y + t * uy / length);
    return 1;
  }
  const double dx = second.m_ptCentre.x - first.m_ptCentre.x, dy = second.m_ptCentre.y - first.m_ptCentre.y;
  const double apart = std::sqrt(dx * dx + dy * dy);
  if (!(apart > CSpan::kTol)) {
    // One circle, the same way round (the other way runs back): the two
    // overlap where they sweep a whole turn between them.
    if (!(std::fabs(first.m_dRadius - second.m_dRadius) <= CSpan::kTol)) return 2;
    return std::fabs(first.GetSweepAngle()) + std::fabs(second.GetSweepAngle()) < 2.0 * quadrel::kPi - 1e-6 ? 0 : 3;
  }
  // Two circles through J meet again at J mirrored in the line of their
  // centres.
  const double ex = dx / apart, ey = dy / apart;
  const double along = (j.x - first.m_ptCentre.x) * ex + (j.y - first.m_ptCentre.y) * ey;
  const double fx = first.m_ptCentre.x + along * ex, fy = first.m_ptCentre.y + along * ey;
  q = C3dPoint(2.0 * fx - j.x, 2.0 * fy - j.y);
  return 1;
}

// Whether the spans, in list order and by contour number, make contours
// that each close within gap and meet nowhere but where one span meets
// the next (the last the first), told within the span tolerance: spans
// that touch, overlap or run back over their neighbours make none. Lines
// and arcs of some radius only. Where the spans' boxes overlap along x
// beyond a budget (long spans side by side), it gives up: none either.
bool SimpleContours(const std::vector<const CSpan*>& all, double gap) {
  // A corner's arc of no radius lies at the point where its neighbours
  // meet: it is passed over, and they are neighbours. Without corners the
  // spans are asked where they are.
  const auto corner = [](const CSpan* s) { return s->IsPointCorner(); };
  const auto corners = std::count_if(all.begin(), all.end(), corner);
  std::vector<const CSpan*> rest;
  if (corners > 0) {
    rest.reserve(all.size() - static_cast<size_t>(corners));
    std::remove_copy_if(all.begin(), all.end(), std::back_inserter(rest), corner);
  }
  const std::vector<const CSpan*>& live = corners > 0 ? rest : all;
  const int n = static_cast<int>(live.size());
  if (n == 0) return false;
  // The span after each one along its contour.
  std::vector<int> next(static_cast<size_t>(n));
  for (int first = 0; first < n;) {
    int end = first + 1;
    while (end < n && live[end]->m_nID == live[first]->m_nID) ++end;
    if (!(live[end - 1]->m_ptEnd.Distance(live[first]->m_ptStart) <= gap)) return false;
    for (int i = first; i < end; ++i) next[i] = i + 1 < end ? i + 1 : first;
    first = end;
  }
  std::vector<SpanBox> boxes(static_cast<size_t>(n));
  const auto finite = [](const C3dPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  for (int i = 0; i < n; ++i) {
    const CSpan& s = *live[i];
    if (!(s.IsLine() || (s.IsArc() && s.m_dRadius > 0.0)) || !finite(s.m_ptStart) || !finite(s.m_ptEnd) ||
        !finite(s.m_ptCentre)) {
      return false;
    }
    boxes[i] = BoxOfSpan(s);
    boxes[i].Grow(2.0 * CSpan::kTol);
  }
  // The spans by their boxes' left sides (the list order between equal
  // ones), and the boxes moved into that order in place.
  std::vector<int> byLeft(static_cast<size_t>(n));
  std::iota(byLeft.begin(), byLeft.end(), 0);
  std::sort(byLeft.begin(), byLeft.end(), [&](int a, int b) {
    return boxes[a].x0 < boxes[b].x0 || (boxes[a].x0 == boxes[b].x0 && a < b);
  });
  PermuteBoxes(boxes, byLeft);
  constexpr double kAtJoint = 2.0 * CSpan::kTol;
  // Whether spans i and j meet only as neighbours do.
  const auto apart = [&](int i, int j) {
    const CSpan& a = *live[i];
    const CSpan& b = *live[j];
    const bool bAB = next[i] == j, bBA = next[j] == i;
    if (bAB || bBA) {
      // Running straight back where they meet.
      const auto back = [](double out, double in) { return std::cos(in - out) < -1.0 + 1e-9; };
      const auto endAngle = [](const CSpan& s) { return s.IsArc() ? s.m_dEndAngle : s.m_dStartAngle; };
      if (bAB && back(endAngle(a), b.m_dStartAngle)) return false;
      if (bBA && back(endAngle(b), a.m_dStartAngle)) return false;
    }
    if (bAB != bBA) {
      const CSpan& first = bAB ? a : b;
      const CSpan& second = bAB ? b : a;
      C3dPoint q;
      const int other = SecondMeeting(first, second, q);
      if (other == 0) return true;
      if (other == 3) return false;
      if (other == 1) return !(q.Distance(first.m_ptEnd) > kAtJoint) || !(first.IsOnSpan(q) && second.IsOnSpan(q));
    }
    C3dPoint p1, p2;
    bool on1 = false, on2 = false;
    const int count = CSpan::IntersectOnSpans(a, b, p1, p2, on1, on2);
    if (count == 0 && !bAB && !bBA) {
      // On one line or one circle, where the crossings are not told.
      if (a.IsLine() && b.IsLine()) {
        const auto off = [&](const C3dPoint& p) { return std::fabs(a.m_dA * p.x + a.m_dB * p.y + a.m_dC); };
        if (!(off(b.m_ptStart) > CSpan::kTol) || !(off(b.m_ptEnd) > CSpan::kTol)) return false;
      }
      if (a.IsArc() && b.IsArc() && !(a.m_ptCentre.Distance(b.m_ptCentre) > CSpan::kTol) &&
          !(std::fabs(a.m_dRadius - b.m_dRadius) > CSpan::kTol)) {
        return false;
      }
    }
    const auto atJoint = [&](const C3dPoint& p) {
      return (bAB && !(p.Distance(a.m_ptEnd) > kAtJoint)) || (bBA && !(p.Distance(a.m_ptStart) > kAtJoint));
    };
    if (count >= 1 && on1 && !atJoint(p1)) return false;
    if (count == 2 && on2 && !atJoint(p2)) return false;
    return true;
  };
  long budget = 64L * n + 1024;
  for (int k = 0; k < n; ++k) {
    const int i = byLeft[k];
    const SpanBox& box = boxes[k];
    for (int m = k + 1; m < n && !(boxes[m].x0 > box.x1); ++m) {
      if (--budget < 0) return false;
      const int j = byLeft[m];
      const SpanBox& other = boxes[m];
      if (other.y0 > box.y1 || box.y0 > other.y1) continue;
      if (!apart(i, j)) return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- outline

// The outline spans of a contour (their values, in list order; the
// corners it passes over left out), their shapes and a tree over runs of
// consecutive spans: each node holds its spans within rad of the segment
// from its first span's start to its last span's end, and within its box.
struct COutline {
  struct Node {
    double ax, ay, bx, by, rad;
    SpanBox box;
    int first = 0;  // its first item in order
    int count = 0;  // leaf: its items in order; 0 for an inner node
    int skip = 0;   // the node after this one's subtree
    // Its ring's number; kNoRing when it has none, and for a run short
    // enough to have one, until first asked, kRingUnasked less the run's
    // length.
    mutable int ring = kNoRing;
  };
  static constexpr int kNoRing = -1;
  static constexpr int kRingUnasked = -2;

  // Gathers the contour's outline spans in live; their shapes and tree are
  // made when first asked for (Complete). Many offsets ask the outline
  // only whether a raw span may be long before the split, and the split's
  // buffers and the tree are then not held at once.
  void Rebuild(const CLinkList& contour, std::vector<const CSpan*>& live) {
    bComplete = false;
    rest = RestFold();
    shapes.clear();
    discs.clear();
    order.clear();
    unknown.clear();
    nodes.clear();
    rings.clear();
    live.clear();
    bCommonLength = false;
    bLeastLength = false;
    bQuickCounted = false;
    quickPast2 = 0.0;
    bQuickFailed = false;
    simple = -1;
    const size_t most = static_cast<size_t>(std::max(0, contour.GetCount()));
    MakeRoom(live, most);
    for (const CLinkNode* n = contour.GetHeadNode(); n; n = n->pNext) {
      FetchNext(n);
      if (!IsOutline(*n->pSpan) || (!live.empty() && PassedOver(*n->pSpan, *live.back()))) continue;
      live.push_back(n->pSpan);
    }
    // The room of the corners passed over goes, where they were many (half
    // the spans of a contour of fillets that meet at corners).
    if (live.size() < most - most / 4) live.shrink_to_fit();
  }

  // Makes the shapes of the outline spans live (those Rebuild gathered),
  // their discs and the tree, once.
  void Complete(const std::vector<const CSpan*>& live) const {
    if (bComplete) return;
    bComplete = true;
    MakeRoom(shapes, live.size());
    MakeRoom(rings, 0);
    for (const CSpan* s : live) {
      MakeShape(*s, shapes.emplace_back());
      RestOf(*s, shapes.back(), [&](uint64_t bits) { rest.Add(bits); });
    }
    MakeRoom(discs, shapes.size());
    MakeRoom(order, shapes.size());
    for (size_t k = 0; k < shapes.size(); ++k) {
      discs.push_back(DiscOf(shapes[k]));
      (shapes[k].kind == Shape::kUnknown ? unknown : order).push_back(static_cast<int>(k));
    }
    if (order.empty()) return;
    MakeRoom(nodes, static_cast<size_t>(NodeCount(static_cast<int>(order.size()))));
    Build(0, static_cast<int>(order.size()));
  }

  // Room in v for n items: the room of a far larger outline made before
  // (the outline is kept from one contour to the next) goes first.
  template <class T>
  static void MakeRoom(std::vector<T>& v, size_t n) {
    if (v.capacity() > 2 * n + 64) std::vector<T>().swap(v);
    v.reserve(n);
  }

  // Whether the outline passes over s, the span after the outline span
  // last, which has a shape: a corner's arc of no radius (IsPointCorner)
  // where that one ends. No point of it lies off the curve of the span
  // before it, which every piece asks already; half the spans of a contour
  // of fillets that meet at corners are such arcs. The distances to the
  // curves are those with the corner; a distance with the slacks comes out
  // no nearer there.
  static bool PassedOver(const CSpan& s, const CSpan& last) {
    return s.IsPointCorner() && s.m_ptStart.x == last.m_ptEnd.x && s.m_ptStart.y == last.m_ptEnd.y && HasShape(last);
  }

  // How many nodes the tree of count spans has.
  static int NodeCount(int count) {
    return count <= kLeafSize ? 1 : 1 + NodeCount(count / 2) + NodeCount(count - count / 2);
  }

  // Whether the contour's outline spans still have these values (told from
  // the shapes: never before they are made); live receives them.
  bool Matches(const CLinkList& contour, std::vector<const CSpan*>& live) const {
    if (!bComplete) return false;
    live.clear();
    live.reserve(shapes.size());
    RestFold now;
    for (const CLinkNode* n = contour.GetHeadNode(); n; n = n->pNext) {
      FetchNext(n);
      if (!IsOutline(*n->pSpan) || (!live.empty() && PassedOver(*n->pSpan, *live.back()))) continue;
      if (live.size() == shapes.size()) return false;
      const CSpan& s = *n->pSpan;
      const Shape& shape = shapes[live.size()];
      if (!ShapeHolds(shape, s)) return false;
      RestOf(s, shape, [&](uint64_t bits) { now.Add(bits); });
      live.push_back(n->pSpan);
    }
    return live.size() == shapes.size() && now == rest;
  }

  // The node of the spans order[first, first + count), its subtree after
  // it; returns its number.
  int Build(int first, int count) const {
    const int id = static_cast<int>(nodes.size());
    nodes.emplace_back();
    Node node;
    const Shape& head = shapes[order[first]];
    const Shape& tail = shapes[order[first + count - 1]];
    node.ax = head.sx;
    node.ay = head.sy;
    node.bx = tail.ex;
    node.by = tail.ey;
    node.rad = 0.0;
    node.first = first;
    if (count <= kLeafSize) {
      node.count = count;
      node.box = BoxOf(head);
      for (int i = first; i < first + count; ++i) {
        const Shape& s = shapes[order[i]];
        node.rad = std::max(node.rad, s.ReachFrom(node.ax, node.ay, node.bx, node.by));
        node.box.Add(BoxOf(s));
      }
    } else {
      // A child lies within its rad of its segment, and its segment within
      // the farther of its ends' distances of this node's.
      const int half = count / 2;
      const int children[2] = {Build(first, half), Build(first + half, count - half)};
      node.box = nodes[children[0]].box;
      for (const int c : children) {
        const Node& child = nodes[c];
        const double ends = std::max(SegmentDist2(node.ax, node.ay, node.bx, node.by, child.ax, child.ay),
                                     SegmentDist2(node.ax, node.ay, node.bx, node.by, child.bx, child.by));
        node.rad = std::max(node.rad, std::sqrt(ends) + child.rad);
        node.box.Add(child.box);
      }
    }
    // Rounding of the squared distances the walks compare.
    node.rad += 1e-9 * (1.0 + node.rad);
    // Most rings are never asked for (a walk passes most nodes by their
    // box or capsule): each is made when first asked.
    if (count >= 2 && count <= kLongestRing) node.ring = kRingUnasked - count;
    node.skip = static_cast<int>(nodes.size());
    nodes[id] = node;
    return id;
  }

  // Whether the shapes and the tree are made (Complete; an outline serves
  // one thread).
  mutable bool bComplete = false;
  // Of each span in list order, RestOf folded: with the shapes, the values
  // the outline was made of.
  mutable RestFold rest;
  mutable std::vector<Shape> shapes;
  mutable std::vector<Disc> discs;  // of the shapes, slack included
  mutable std::vector<int> order;    // spans in the tree
  mutable std::vector<int> unknown;  // spans every piece asks
  mutable std::vector<Node> nodes;
  // The rings of the nodes that have one, apart from the nodes so that a
  // walk that passes a node by its box or capsule does not load its ring.
  mutable std::vector<NodeRing> rings;
  // The ring of node i, made when first asked for (an outline serves one
  // thread); null when it has none.
  const NodeRing* AskRing(int i) const {
    const Node& node = nodes[static_cast<size_t>(i)];
    if (node.ring <= kRingUnasked) {
      const std::optional<NodeRing> ring = RingOf(shapes, order, node.first, kRingUnasked - node.ring);
      node.ring = kNoRing;
      if (ring) {
        node.ring = static_cast<int>(rings.size());
        rings.push_back(*ring);
      }
    }
    return node.ring >= 0 ? &rings[static_cast<size_t>(node.ring)] : nullptr;
  }

  // Whether its spans make simple contours (SimpleContours) with the gap
  // tolerance simpleGap, once asked for: −1 until then.
  mutable int simple = -1;
  mutable double simpleGap = 0.0;

  // The median length of its spans of some length, once asked for
  // (TrimBuriedParts), and a lower bound on it from their bounds (0 where
  // some span's length cannot be bounded). Whether SurelyNoneLong counted
  // its spans once, and the square of the bound it found the median length
  // beyond (0 where it found none); whether it failed for a pass.
  mutable bool bCommonLength = false;
  mutable bool bLeastLength = false;
  mutable bool bQuickCounted = false;
  mutable bool bQuickFailed = false;
  mutable double commonLength = 0.0;
  mutable double leastLength = 0.0;
  mutable double quickPast2 = 0.0;
};

// The outline of the last contour met on this thread, kept while the
// contour's spans keep their values: the passes of a pocket share it.
thread_local std::shared_ptr<COutline> t_outline;

// The outline spans of a contour, in its list, shared by those that ask
// for its outline while it is trusted.
using LiveSpans = std::vector<const CSpan*>;

// Within an outline scope: the contour t_outline was last made or checked
// for, and its spans. Within a contour hold: the contour held and the
// hold's mark.
struct OutlineTrust {
  int depth = 0;
  const CLinkList* contour = nullptr;
  std::shared_ptr<const LiveSpans> live;
  int holds = 0;
  const CLinkList* held = nullptr;
  uint64_t mark = 0;
};
thread_local OutlineTrust t_trust;
thread_local uint64_t t_holdMarks = 0;

// Whether contour is the one held.
bool Held(const CLinkList& contour) { return t_trust.holds > 0 && t_trust.held == &contour; }

// Whether contour is taken as unchanged since t_trust.contour was read.
bool Trusted(const CLinkList& contour) { return t_trust.depth > 0 || Held(contour); }

// Outside every scope what was read of a contour goes, unless it is held.
void ForgetUntrusted() {
  if (t_trust.contour && Trusted(*t_trust.contour)) return;
  t_trust.contour = nullptr;
  t_trust.live.reset();
}

// The outline of contour; live receives its spans (those read while the
// contour is trusted are shared, not copied). With bSpansOnly its shapes
// and tree may be left unmade (Complete makes them).
std::shared_ptr<const COutline> OutlineOf(const CLinkList& contour, std::shared_ptr<const LiveSpans>& live,
                                          bool bSpansOnly = false) {
  if (t_outline && t_trust.contour == &contour && Trusted(contour) && t_trust.live) {
    live = t_trust.live;
    if (!bSpansOnly) t_outline->Complete(*live);
    return t_outline;
  }
  const auto spans = std::make_shared<LiveSpans>();
  if (!t_outline || !t_outline->Matches(contour, *spans)) {
    // Built again in place, keeping its memory, unless a check still uses it.
    if (!t_outline || t_outline.use_count() > 1) t_outline = std::make_shared<COutline>();
    t_outline->Rebuild(contour, *spans);
  }
  live = spans;
  if (Trusted(contour)) {
    t_trust.contour = &contour;
    t_trust.live = spans;
  }
  if (!bSpansOnly) t_outline->Complete(*spans);
  return t_outline;
}

}  // namespace

namespace offsetsel {

COutlineScope::COutlineScope() { ++t_trust.depth; }

COutlineScope::~COutlineScope() {
  --t_trust.depth;
  ForgetUntrusted();
}

uint64_t ContourHoldMark(const CLinkList& contour) {
  return Held(contour) ? t_trust.mark : 0;
}

void ContourChanged() {
  if (t_trust.holds > 0) t_trust.mark = ++t_holdMarks;
  t_trust.contour = nullptr;
  t_trust.live.reset();
}

bool ContoursAreSimple(const COffsetEngine& e) {
  std::shared_ptr<const LiveSpans> live;
  const std::shared_ptr<const COutline> outline = OutlineOf(e.m_lstContour, live, true);
  if (outline->simple < 0 || outline->simpleGap != e.m_dGapTolerance) {
    outline->simple = SimpleContours(*live, e.m_dGapTolerance) ? 1 : 0;
    outline->simpleGap = e.m_dGapTolerance;
  }
  return outline->simple == 1;
}

}  // namespace offsetsel

// The outermost hold names the contour held.
COffsetEngine::CContourHold::CContourHold(const COffsetEngine& e) {
  if (t_trust.holds++ > 0) return;
  t_trust.held = &e.m_lstContour;
  t_trust.mark = ++t_holdMarks;
}

COffsetEngine::CContourHold::~CContourHold() {
  if (--t_trust.holds > 0) return;
  t_trust.held = nullptr;
  t_trust.mark = 0;
  ForgetUntrusted();
}

namespace {

// The first of the contour spans about span k (k itself, then one and two
// each way along the contour, of count) that rejects, or -1.
template <class Rejects>
int RejectedAbout(int k, int count, Rejects rejects) {
  for (const int step : {0, 1, -1, 2, -2}) {
    const int at = k + step;
    if (at >= 0 && at < count && rejects(at)) return at;
  }
  return -1;
}

double NearHere(const COutline& o, double px, double py, int& hint, long& steps);
bool SurelyInside(const COffsetEngine& e, const Shape& s, const CSpan& k, const C3dPoint& p, double radius);

}  // namespace

namespace offsetsel {

struct CPieceClearance::Impl {
  Impl(const COffsetEngine& engine, const CLinkList& contour, double distance)
      : e(engine), outline(OutlineOf(contour, live)), d(distance), r(std::fabs(distance)) {}

  const COffsetEngine& e;
  std::shared_ptr<const LiveSpans> live;  // the contour's outline spans
  std::shared_ptr<const COutline> outline;
  double d;
  double r;
  int lastReject = -1;
  // The outline span nearest to the last piece's end, and how often the
  // spans about it rejected a piece or failed to.
  int nearHint = -1;
  QuickTries nearest;
  // The last point asked of the spans about its nearest (mostly a piece's
  // end; nearHint is still the span found for it), and the span that
  // buried it, -1 when none did: a piece that starts there takes that
  // answer, its start not walked to and asked again.
  bool bAsked = false;
  C3dPoint asked;
  int askedAt = -1;
  // The same of the spans about the one that rejected the last piece.
  QuickTries about;
  // The end of the last piece kept, whose circle every span keeps out of.
  bool bClearEnd = false;
  double clearX = 0.0;
  double clearY = 0.0;
  // How far beyond the circle an end may lie and still be taken as inside
  // it (a negative offset tolerance).
  double loose = std::max(0.0, -e.m_dOffsetTolerance);
  long steps = 0;  // tree nodes and contour spans met
  // The small subtrees of the tree that the walk for a box about the last
  // pieces could not rule out for anything inside it (their first nodes):
  // a piece whose samples and shape lie inside the box is walked in these
  // only.
  bool bRegion = false;
  SpanBox region;
  std::vector<int> near;
};

CPieceClearance::CPieceClearance(const COffsetEngine& e, const CLinkList& contour, double d)
    : m(std::make_unique<Impl>(e, contour, d)) {}

CPieceClearance::~CPieceClearance() = default;

long CPieceClearance::Steps() const { return m->steps; }

int CPieceClearance::Validate(const CSpan& piece) {
  const COffsetEngine& e = m->e;
  const int verdict = PieceVerdict(e, piece, m->d, false, true);
  if (verdict >= 0) return verdict;
  const COutline& o = *m->outline;
  const std::vector<const CSpan*>& live = *m->live;
  const double r = m->r;
  const PieceSamples samples(piece);
  if (m->lastReject >= 0 && r > 0.0 && !e.m_bFastCheck && m->about.Worth()) {
    // Neighbouring pieces are mostly rejected by one span or its
    // neighbours along the contour, with an end inside the circle about
    // the piece's start or end. Where this fails more than twice as often
    // as it rejects (beyond a first few: on a fine contour the spans that
    // bury a piece mostly pass through its circles, their ends outside),
    // it is no longer asked. Which test finds a span that rejects a piece
    // changes only how soon it is found.
    const double radius = r - kClearanceShrink;
    const int at = RejectedAbout(m->lastReject, static_cast<int>(live.size()), [&](int k) {
      return QuickEndInside(e, piece.m_ptStart, *live[k], radius) || QuickEndInside(e, piece.m_ptEnd, *live[k], radius);
    });
    if (at >= 0) {
      m->lastReject = at;
      ++m->about.hits;
      return 0;
    }
    ++m->about.misses;
  }
  if (r >= kSampleFilterFrom && !e.m_bFastCheck && !live.empty() && m->nearest.Worth()) {
    // Most pieces of a fine contour's offset that are not kept lie well
    // inside the circle of the contour spans nearest to their ends: found
    // from those nearest to the last piece's end, such a span rejects the
    // piece at once. Where this fails more than twice as often as it
    // rejects a piece (beyond a first few), it is no longer asked: the
    // pieces asked of the contour are mostly kept.
    const double radius = r - kClearanceShrink;
    for (const C3dPoint* p : {&piece.m_ptStart, &piece.m_ptEnd}) {
      int at = -1;
      if (m->bAsked && *p == m->asked) {
        at = m->askedAt;
      } else {
        NearHere(o, p->x, p->y, m->nearHint, m->steps);
        at = RejectedAbout(m->nearHint, static_cast<int>(live.size()), [&](int k) {
          ++m->steps;
          return SurelyInside(e, o.shapes[k], *live[k], *p, radius);
        });
        m->bAsked = true;
        m->asked = *p;
        m->askedAt = at;
      }
      if (at >= 0) {
        m->lastReject = at;
        ++m->nearest.hits;
        return 0;
      }
    }
    ++m->nearest.misses;
  }
  const Shape shape = ShapeOf(piece);
  if (shape.kind == Shape::kUnknown) {
    // Nothing is known of where its tests can fail: every span is asked.
    m->steps += static_cast<long>(live.size());
    for (const CSpan* k : live) {
      if (ClearOf(e, piece, samples, *k, r) == 0) return 0;
    }
    return 1;
  }
  m->steps += static_cast<long>(o.unknown.size());
  for (const int k : o.unknown) {
    if (ClearOf(e, piece, samples, *live[k], r) == 0) return 0;
  }
  const bool bCross = shape.Intersected();
  // Where the samples lie, the inner ones to within slop.
  double sx[4] = {piece.m_ptStart.x, 0.0, 0.0, piece.m_ptEnd.x};
  double sy[4] = {piece.m_ptStart.y, 0.0, 0.0, piece.m_ptEnd.y};
  double slop[4] = {0.0, 0.0, 0.0, 0.0};
  if (NearSamples(piece, shape, sx + 1, sy + 1, slop[1])) {
    slop[2] = slop[1];
  } else {
    for (int t = 1; t < 3; ++t) {
      sx[t] = samples.At(t).x;
      sy[t] = samples.At(t).y;
    }
  }
  const SpanBox shapeBox = BoxOf(shape);
  SpanBox group = shapeBox;
  for (int t = 0; t < 4; ++t) {
    SpanBox at = SpanBox::At(sx[t], sy[t]);
    at.Grow(slop[t]);
    group.Add(at);
  }
  const int nodes = static_cast<int>(o.nodes.size());
  // The steps of the walk, counted apart and added however it ends.
  struct Counted {
    long& total;
    long n = 0;
    ~Counted() { total += n; }
  } walk{m->steps};

  if (e.m_bFastCheck || r < kSampleFilterFrom) {
    // By boxes alone: the crossing test, or below kSampleFilterFrom every
    // test of every span near the piece.
    if (e.m_bFastCheck && !bCross) return 1;
    const SpanBox& near = e.m_bFastCheck ? shapeBox : group;
    const double reach = e.m_bFastCheck ? kCrossReach : r + kClearanceReach + m->loose;
    const unsigned tests = e.m_bFastCheck ? kCrossingTest : kAllTests;
    for (int i = 0; i < nodes;) {
      const COutline::Node& node = o.nodes[i];
      walk.n += 1 + node.count;
      if (!BoxesWithin(node.box, near, reach)) {
        i = node.skip;
        continue;
      }
      for (int j = node.first; j < node.first + node.count; ++j) {
        const int k = o.order[j];
        const Shape& s = o.shapes[k];
        if (e.m_bFastCheck && !s.Intersected()) continue;
        if (BoxesWithin(BoxOf(s), near, reach) && ClearOf(e, piece, samples, *live[k], r, tests) == 0) return 0;
      }
      i = node.count > 0 ? node.skip : i + 1;
    }
    return 1;
  }

  // The circle about a sample reaches its radius; a span of the tree is
  // met when its node comes that near the disc holding the samples and
  // the piece.
  const double reach = std::fabs(r - kClearanceShrink) + kCircleReach + m->loose;
  const double mx = 0.5 * (group.x0 + group.x1), my = 0.5 * (group.y0 + group.y1);
  const double rho = 0.5 * quadrel::PlanarLength(group.x1 - group.x0, group.y1 - group.y0) * (1.0 + 1e-12) + 1e-12;
  // False when span k rejects the piece; only the tests it could fail are made
  // (inlined: the walk below asks it of every span it meets).
  // The start's circle tests are known to pass when it is the end of the
  // last piece kept.
  const int firstSample = m->bClearEnd && piece.m_ptStart.x == m->clearX && piece.m_ptStart.y == m->clearY ? 1 : 0;
  const unsigned asked = firstSample == 0 ? 0xfu : 0xeu;
  const auto clear = [&](int k) __attribute__((always_inline)) {
    const Disc& disc = o.discs[k];
    const double apart2 = Dist2(disc.x, disc.y, mx, my);
    const double within = reach + disc.r + rho;
    if (apart2 > within * within) return true;
    const Shape& s = o.shapes[k];
    unsigned tests = 0;
    const double touch = disc.r + rho + kCrossReach;
    if (bCross && apart2 <= touch * touch && s.Intersected() && BoxesWithin(BoxOf(s), shapeBox, kCrossReach)) {
      tests |= kCrossingTest;
    }
    // The samples whose circle the span's disc comes within reach of.
    const double sampleReach = reach + s.slack;
    double beyond[4];
    unsigned met = 0;
    for (int t = 0; t < 4; ++t) {
      beyond[t] = sampleReach + slop[t];
      const double far = beyond[t] + disc.r;
      met |= (Dist2(disc.x, disc.y, sx[t], sy[t]) > far * far ? 0u : 1u) << t;
    }
    for (met &= asked; met != 0; met &= met - 1) {
      const int t = std::countr_zero(met);
      if (!s.Clear(sx[t], sy[t], beyond[t])) tests |= SampleTest(t);
    }
    if (tests == 0 || ClearOf(e, piece, samples, *live[k], r, tests) != 0) return true;
    m->lastReject = k;
    return false;
  };
  // Whether no span of a node can be asked a test by its ring: it cannot
  // cross the piece, and every chord keeps farther from every sample asked
  // than the reach, the sample's slop and its shapes' spread.
  const auto ringClear = [&](int i) {
    const COutline::Node& node = o.nodes[i];
    if (node.ring == COutline::kNoRing || (bCross && BoxesWithin(node.box, shapeBox, kCrossReach))) return false;
    const NodeRing* made = o.AskRing(i);
    if (!made) return false;
    const NodeRing& ring = *made;
    for (int t = firstSample; t < 4; ++t) {
      if (!ring.Farther(sx[t], sy[t], reach + slop[t] + ring.spread)) return false;
    }
    return true;
  };
  // The span that rejected the last piece is asked first.
  if (m->lastReject >= 0 && !clear(m->lastReject)) return 0;
  const auto inside = [](const SpanBox& box, const SpanBox& of) {
    return box.x0 >= of.x0 && box.y0 >= of.y0 && box.x1 <= of.x1 && box.y1 <= of.y1;
  };
  if (!m->bRegion || !inside(group, m->region)) {
    // The neighbouring pieces follow on: the tree is walked once for a box
    // some pieces wide, by the node tests below with the box in place of
    // the piece's samples and shape (any piece inside it may cross what
    // the box comes near). The subtrees it keeps are small enough to be
    // walked piece by piece.
    const double grow = kRegionGrow * std::max(group.x1 - group.x0, group.y1 - group.y0);
    SpanBox box = group;
    box.Grow(grow);
    const double bx = 0.5 * (box.x0 + box.x1), by = 0.5 * (box.y0 + box.y1);
    const double brho = 0.5 * quadrel::PlanarLength(box.x1 - box.x0, box.y1 - box.y0) * (1.0 + 1e-12) + 1e-12;
    m->bRegion = std::isfinite(brho);
    const double frontierSide =
        std::min(kFrontierScale * std::max(box.x1 - box.x0, box.y1 - box.y0), kFrontierShare * r);
    m->region = box;
    m->near.clear();
    const auto boxRingClear = [&](int i) {
      const NodeRing* ring = o.AskRing(i);
      return ring && ring->Farther(bx, by, reach + brho + ring->spread);
    };
    for (int i = 0; i < nodes;) {
      const COutline::Node& node = o.nodes[i];
      ++walk.n;
      if (!BoxesWithin(node.box, box, reach) ||
          SegmentFarther(node.ax, node.ay, node.bx, node.by, bx, by, reach + node.rad + brho) ||
          (node.ring != COutline::kNoRing && !BoxesWithin(node.box, box, kCrossReach) && boxRingClear(i))) {
        i = node.skip;
        continue;
      }
      if (node.count > 0 || node.skip - i <= kFrontier ||
          std::max(node.box.x1 - node.box.x0, node.box.y1 - node.box.y0) <= frontierSide) {
        m->near.push_back(i);
        i = node.skip;
      } else {
        ++i;
      }
    }
  }
  for (const int from : m->near) {
    for (int i = from, end = o.nodes[from].skip; i < end;) {
      const COutline::Node& node = o.nodes[i];
      walk.n += 1 + node.count;
      if (!BoxesWithin(node.box, group, reach) ||
          SegmentFarther(node.ax, node.ay, node.bx, node.by, mx, my, reach + node.rad + rho) || ringClear(i)) {
        i = node.skip;
        continue;
      }
      for (int j = node.first; j < node.first + node.count; ++j) {
        if (!clear(o.order[j])) return 0;
      }
      i = node.count > 0 ? node.skip : i + 1;
    }
  }
  // Every span passed the end's circle tests.
  m->bClearEnd = true;
  m->clearX = piece.m_ptEnd.x;
  m->clearY = piece.m_ptEnd.y;
  return 1;
}

}  // namespace offsetsel

namespace {

// The XY places of some points: a place is held when x and y both compare
// equal to a point's (so −0 is 0, and a NaN is held nowhere). A few are
// looked up in order of x, then y; many in a table, in one or two probes.
class CPlaceSet {
 public:
  explicit CPlaceSet(const std::vector<C3dPoint>& points) {
    const auto number = [](const C3dPoint& p) { return !std::isnan(p.x) && !std::isnan(p.y); };
    if (points.size() < kTableFrom) {
      for (const C3dPoint& p : points) {
        if (number(p)) m_few.push_back(Slot{p.x, p.y});
      }
      std::sort(m_few.begin(), m_few.end(), Before);
      return;
    }
    size_t size = 16;
    while (size < 2 * points.size()) size <<= 1;
    m_mask = size - 1;
    m_slots.assign(size, Slot{kEmpty, kEmpty});
    for (const C3dPoint& p : points) {
      if (!number(p)) continue;
      size_t i = SlotOf(p.x, p.y);
      while (!std::isnan(m_slots[i].x) && !(m_slots[i].x == p.x && m_slots[i].y == p.y)) i = (i + 1) & m_mask;
      m_slots[i] = Slot{p.x, p.y};
    }
  }
  bool Holds(double x, double y) const {
    if (m_slots.empty()) {
      const auto at = std::lower_bound(m_few.begin(), m_few.end(), Slot{x, y}, Before);
      return at != m_few.end() && at->x == x && at->y == y;
    }
    for (size_t i = SlotOf(x, y);; i = (i + 1) & m_mask) {
      const Slot& s = m_slots[i];
      if (std::isnan(s.x)) return false;
      if (s.x == x && s.y == y) return true;
    }
  }

 private:
  struct Slot {
    double x, y;
  };
  static constexpr size_t kTableFrom = 16;
  static constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();
  static bool Before(const Slot& a, const Slot& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
  size_t SlotOf(double x, double y) const {
    // Adding 0 makes −0 the 0 it equals.
    uint64_t h = std::bit_cast<uint64_t>(x + 0.0) * 0x9E3779B97F4A7C15ull;
    h ^= std::bit_cast<uint64_t>(y + 0.0) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<size_t>(h) & m_mask;
  }
  std::vector<Slot> m_few;
  std::vector<Slot> m_slots;
  size_t m_mask = 0;
};

// Selects the pieces of a raw offset that OffsetContour made (see
// SelectPieces) run by run: a run ends at a gap or at one of the points
// cuts. step() is false once the selection is to stop; keep(node) keeps a
// piece, taking its node out of the offset; asked counts the pieces asked.
template <class Step, class Keep, class Tail>
void SelectRuns(const COffsetEngine& e, const CLinkList& offset, double d, CPieceClearance& clearance,
                const std::vector<C3dPoint>& cuts, const Step& step, const Keep& keep, const Tail& tail,
                long& asked) {
  const CPlaceSet cutAt(cuts);
  // Whether the piece after prev begins a run.
  const auto begins = [&](const CLinkNode* prev, const CSpan& piece) {
    if (!prev || !(prev->pSpan->m_ptEnd == piece.m_ptStart)) return true;
    return cutAt.Holds(piece.m_ptStart.x, piece.m_ptStart.y);
  };
  // The run's pieces and their verdicts (−1 while not asked), and whether
  // every piece asked so far was kept.
  std::vector<CLinkNode*> run;
  std::vector<signed char> verdicts;
  bool bClear = true;
  // Keeps the pieces of the run that pass; with bAsk those not asked yet
  // are asked when the run is not clear, else left out.
  const auto endRun = [&](bool bAsk) {
    for (size_t k = 0; k < run.size(); ++k) {
      int valid = verdicts[k];
      if (valid < 0 && !bClear && bAsk) {
        valid = clearance.Validate(*run[k]->pSpan);
        ++asked;
      }
      if (valid < 0) valid = bClear ? 1 : 0;
      if (valid == 1) keep(run[k]);
    }
    run.clear();
    verdicts.clear();
    bClear = true;
  };
  bool bStopped = false, bAfterTail = false;
  int i = 0;
  // The pieces kept leave the offset only once the run has moved on past
  // them, so that the walk and prev stay valid.
  for (CLinkNode *s = offset.GetHeadNode(), *prev = nullptr; s && e.m_nError == 0; prev = s, s = s->pNext, ++i) {
    if (!step()) {
      bStopped = true;
      break;
    }
    FetchNext(s);
    const CSpan& piece = *s->pSpan;
    const bool bBegins = bAfterTail || begins(prev, piece);
    if (bBegins) endRun(true);
    // A tail left out ends its run; the piece after it begins one.
    bAfterTail = tail(piece);
    if (bAfterTail) continue;
    int verdict = PieceVerdict(e, piece, d, false, true);
    if (verdict < 0 && (!bClear || bBegins || !s->pNext || begins(s, *s->pNext->pSpan) || i % kAskedStride == 0 ||
                        (piece.m_nState & kAskAlone) != 0)) {
      verdict = clearance.Validate(piece);
      ++asked;
      if (verdict != 1) bClear = false;
    }
    run.push_back(s);
    verdicts.push_back(static_cast<signed char>(verdict));
  }
  if (e.m_nError == 0) endRun(!bStopped);
}

}  // namespace

namespace offsetsel {

namespace {

// A mitre: the corner, the ends of its arc of radius |d| and the point
// where the lines on from them meet, a convex quadrilateral; its sides as
// unit normals into it with their distances from the origin.
struct Mitre {
  C3dPoint v, a, m, b;
  int line;  // the corner's number: its own lines' pieces carry it
  double nx[4], ny[4], c[4];  // a-m, m-b, v-a, b-v
  // Signed distance of p from side i, positive inside.
  double Side(int i, const C3dPoint& p) const { return nx[i] * p.x + ny[i] * p.y - c[i]; }
};

// Whether p lies inside the mitre, farther than tol inside the two lines
// (the pass runs along them).
bool InsideMitre(const Mitre& q, const C3dPoint& p, double tol) {
  return q.Side(0, p) > tol && q.Side(1, p) > tol && q.Side(2, p) > 0.0 && q.Side(3, p) > 0.0;
}

// How far p lies inside the mitre: the radius of the largest disc about it
// that the mitre holds (not above zero outside).
double MitreDepth(const Mitre& q, const C3dPoint& p) {
  return std::min({q.Side(0, p), q.Side(1, p), q.Side(2, p), q.Side(3, p)});
}

// The genuine mitres of the contour's sharp corners at d, with a tree over
// their boxes.
class CMitres {
 public:
  CMitres(const COffsetEngine& e, double d) {
    if (d == 0.0 || e.m_bRollCorners) return;
    std::vector<SpanBox> boxes;
    for (const CLinkNode* n = e.m_lstContour.GetHeadNode(); n; n = n->pNext) {
      const CSpan& k = *n->pSpan;
      if (!k.IsArc() || k.m_dRadius != 0.0 || !IsOutline(k)) continue;
      CSpan o, in, out;
      if (!MitreOfCorner(k, d, o, in, out)) continue;
      Mitre q{k.m_ptCentre, o.m_ptStart, in.m_ptEnd, o.m_ptEnd, k.m_nLine, {}, {}, {}};
      // A mitre runs on from the arc's start and back into its end: where the
      // corner turns towards the offsets' side, they overlap and meet behind
      // the arc's ends, inside the clearance, and cut nothing away.
      const auto along = [](const C3dPoint& from, const C3dPoint& to, double angle) {
        return (to.x - from.x) * std::cos(angle) + (to.y - from.y) * std::sin(angle) > 0.0;
      };
      if (!along(q.a, q.m, o.m_dStartAngle) || !along(q.m, q.b, o.m_dEndAngle)) continue;
      // The lines' inside is the corner's side, the radii's the meeting
      // point's.
      const std::tuple<const C3dPoint&, const C3dPoint&, const C3dPoint&> sides[4] = {
          {q.a, q.m, q.v}, {q.m, q.b, q.v}, {q.v, q.a, q.m}, {q.b, q.v, q.m}};
      for (int i = 0; i < 4; ++i) {
        const auto& [from, to, ref] = sides[i];
        const double dx = to.x - from.x, dy = to.y - from.y, length = quadrel::PlanarLength(dx, dy);
        q.nx[i] = q.ny[i] = q.c[i] = 0.0;
        if (!(length > 0.0)) continue;
        const double inward = (dx * (ref.y - from.y) - dy * (ref.x - from.x)) >= 0.0 ? 1.0 : -1.0;
        q.nx[i] = -inward * dy / length;
        q.ny[i] = inward * dx / length;
        q.c[i] = q.nx[i] * from.x + q.ny[i] * from.y;
      }
      SpanBox box = SpanBox::At(q.v.x, q.v.y);
      for (const C3dPoint& p : {q.a, q.m, q.b}) box.Add(p.x, p.y);
      boxes.push_back(box);
      m_mitres.push_back(q);
    }
    if (!boxes.empty()) m_index.Build(std::move(boxes));
    for (const Mitre& q : m_mitres) m_lines.push_back(q.line);
    std::sort(m_lines.begin(), m_lines.end());
  }
  bool Empty() const { return m_mitres.empty(); }
  // Whether line is the number of a corner mitred.
  bool IsCorner(int line) const { return std::binary_search(m_lines.begin(), m_lines.end(), line); }
  // Calls f with each mitre whose box holds p until f returns true; whether
  // one did.
  template <class F>
  bool Any(const C3dPoint& p, F f) const {
    const auto holds = [&](const SpanBox& b) { return BoxHolds(b, p.x, p.y); };
    return !m_index.VisitIf(holds, [&](int i) { return !f(m_mitres[static_cast<size_t>(i)]); });
  }

 private:
  std::vector<Mitre> m_mitres;
  std::vector<int> m_lines;  // the corners' numbers, in order
  CSpanIndex m_index;
};

// Which side of a closed outline a point lies on: inside when a ray from
// it towards +x crosses the outline an odd number of times. Each span adds
// its chord's crossing, an arc also the segment between its chord and
// itself when that holds the point. Asked only of points of kept pieces,
// which lie the offset's distance from the outline.
class COutlineSides {
 public:
  explicit COutlineSides(const COffsetEngine& e) {
    std::vector<SpanBox> boxes;
    // The contours as runs of one number, each asked whether it closes;
    // the first, the outer one, gives the sides' sense. An open contour
    // whose extensions run together closes through them, but they may cross
    // it: it has no sides either.
    for (const CLinkNode* first = e.m_lstContour.GetHeadNode(); first;) {
      const CLinkNode* last = first;
      bool bOutline = false, bExtended = false;
      for (const CLinkNode* n = first;; n = n->pNext) {
        const CSpan& k = *n->pSpan;
        if (IsOutline(k) && (k.IsLine() || k.IsArc())) {
          bOutline = true;
          m_spans.push_back(&k);
          boxes.push_back(BoxOfSpan(k));
        }
        bExtended = bExtended || (k.m_nState == 0 && !k.IsPoint() && k.m_nType != CSpan::kOffset);
        last = n;
        if (!n->pNext || n->pNext->pSpan->m_nID != k.m_nID) break;
      }
      if (bOutline) {
        int32_t closed = 0;
        C3dRect extent;
        const int dir = GetSpanRangeDirection(first, last, closed, extent);
        if (m_nDir == 0) m_nDir = dir;
        m_bClosed = m_bClosed && closed && dir != 0 && !bExtended;
      }
      first = last->pNext;
    }
    m_bClosed = m_bClosed && !m_spans.empty();
    if (m_bClosed) m_index.Build(std::move(boxes));
  }
  // Whether every contour closes, so that its sides are known.
  bool Closed() const { return m_bClosed; }
  // Whether the outer contour runs anticlockwise.
  bool Anticlockwise() const { return m_nDir == 2; }
  bool Inside(const C3dPoint& p) const {
    bool bOdd = false;
    const auto ahead = [&](const SpanBox& b) { return b.y0 <= p.y && p.y <= b.y1 && p.x <= b.x1; };
    m_index.VisitIf(ahead, [&](int i) {
      const CSpan& k = *m_spans[static_cast<size_t>(i)];
      const C3dPoint& a = k.m_ptStart;
      const C3dPoint& b = k.m_ptEnd;
      if ((a.y > p.y) != (b.y > p.y) && a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y) > p.x) bOdd = !bOdd;
      if (k.IsArc() && k.m_dRadius > 0.0 && Dist2(p.x, p.y, k.m_ptCentre.x, k.m_ptCentre.y) < k.m_dRadius * k.m_dRadius) {
        const double sweep = k.GetSweepAngle();
        const C3dPoint m = k.PointAt(0.5);
        const auto side = [&](const C3dPoint& q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
        if (std::fabs(sweep) >= 2.0 * quadrel::kPi || (side(p) > 0.0) == (side(m) > 0.0)) bOdd = !bOdd;
      }
      return true;
    });
    return bOdd;
  }

 private:
  std::vector<const CSpan*> m_spans;
  CSpanIndex m_index;
  int m_nDir = 0;  // the outer contour's direction: 2 anticlockwise, 1 clockwise
  bool m_bClosed = true;
};

}  // namespace

int DropInsideMitres(const COffsetEngine& e, CLinkNode* first, double d) {
  if (!first) return 0;
  const CMitres mitres(e, d);
  if (mitres.Empty()) return 0;
  // The pieces of a mitre's own lines are the pass (an end of one may have
  // been moved a little inside by the merging of the raw offset's short
  // spans); others go whose middle lies inside by more than the offset
  // tolerance, or a quarter point by more than the margin of what is
  // buried (a piece running along a mitre's line a few micrometres inside
  // and touching it halfway).
  const double tol = std::max(std::fabs(e.m_dOffsetTolerance), CSpan::kTol);
  // A mitre as long as many times the distance (a corner nearly turning
  // back) may run through a narrow part of the contour and out beyond its
  // far side, far from every span: the pieces of its lines there lie on the
  // side away from the offset's and go.
  std::optional<COutlineSides> sides;
  const auto offsetSide = [&](const CSpan& piece) {
    if (!sides) sides.emplace(e);
    if (!sides->Closed()) return true;
    // Offsets to the right of anticlockwise contours lie outside them.
    return sides->Inside(piece.PointAt(0.5)) == ((d < 0.0) == sides->Anticlockwise());
  };
  // Where two sides facing each other across a slot about as wide as twice
  // the distance end in sharp corners at its mouth, each corner's mitre
  // runs along the other's the other way, the one inside the other by as
  // much as the other inside it: at the tolerance, one corner's line went
  // and the other's stayed, leading nowhere. Of two such, both go: the
  // pieces of corners' lines that went with their middle inside another
  // corner's mitre by no more than twice the tolerance, and those that
  // stayed inside by more than half of it, running back along one that
  // went from the corner whose mitre holds them.
  struct Went {
    int holder, own;  // the corner whose mitre held the piece, the piece's
    double ux, uy;    // and its way
    bool operator<(const Went& o) const { return holder < o.holder || (holder == o.holder && own < o.own); }
  };
  std::vector<Went> wentAt;
  std::vector<std::tuple<int, int, CLinkNode*>> stayedAt;  // the piece's corner, the mitre's, the piece
  const auto wayOf = [](const CSpan& piece, double& ux, double& uy) {
    const double dx = piece.m_ptEnd.x - piece.m_ptStart.x, dy = piece.m_ptEnd.y - piece.m_ptStart.y;
    const double length = quadrel::PlanarLength(dx, dy);
    ux = length > 0.0 ? dx / length : 0.0;
    uy = length > 0.0 ? dy / length : 0.0;
  };
  int dropped = 0;
  for (CLinkNode *n = first, *next = nullptr; n; n = next) {
    next = n->pNext;
    const int line = n->pSpan->m_nLine;
    bool bInside = false;
    for (const double t : {0.5, 0.25, 0.75}) {
      const C3dPoint p = n->pSpan->PointAt(t);
      const double within = t == 0.5 ? tol : BuriedMargin(e);
      bInside = bInside || mitres.Any(p, [&](const Mitre& q) { return line != q.line && InsideMitre(q, p, within); });
    }
    const bool bCorner = mitres.IsCorner(line);
    const bool bGoes = bInside || (bCorner && !offsetSide(*n->pSpan));
    if (bCorner) {
      const C3dPoint middle = n->pSpan->PointAt(0.5);
      mitres.Any(middle, [&](const Mitre& q) {
        if (q.line == line || !(q.Side(2, middle) > 0.0 && q.Side(3, middle) > 0.0)) return false;
        const double inside = std::min(q.Side(0, middle), q.Side(1, middle));
        if (bInside && inside > tol && inside <= 2.0 * tol) {
          Went w{q.line, line, 0.0, 0.0};
          wayOf(*n->pSpan, w.ux, w.uy);
          wentAt.push_back(w);
        }
        if (!bGoes && inside > 0.5 * tol && inside <= tol) stayedAt.emplace_back(line, q.line, n);
        return false;
      });
    }
    if (!bGoes) continue;
    CLinkList::DeleteNode(n);
    ++dropped;
  }
  if (wentAt.empty()) return dropped;
  std::sort(wentAt.begin(), wentAt.end());
  // Ways within about 2.6 degrees of each other's reverse.
  constexpr double kBack = -0.999;
  CLinkNode* last = nullptr;
  for (const auto& [own, holder, n] : stayedAt) {
    if (n == last) continue;
    double ux = 0.0, uy = 0.0;
    wayOf(*n->pSpan, ux, uy);
    const auto [from, to] = std::equal_range(wentAt.begin(), wentAt.end(), Went{own, holder, 0.0, 0.0});
    if (std::none_of(from, to, [&](const Went& w) { return w.ux * ux + w.uy * uy < kBack; })) continue;
    CLinkList::DeleteNode(n);
    last = n;
    ++dropped;
  }
  return dropped;
}

}  // namespace offsetsel

namespace {

// Tells, of the pieces of a split offset met in list order, those that
// lie near where the trimming of buried parts cut their raw span short
// (TrimmedSpans in the same order): the split leaves each span as the
// first of its pieces, the others after it in order along it, each
// starting where the one before it ends, on its line or circle.
class CTrimmedPieces {
 public:
  explicit CTrimmedPieces(const COffsetEngine::TrimmedSpans* trimmed) : m_trimmed(trimmed) {}
  // Whether piece, met next, lies within reach of a cut end of its span,
  // along it, and within inner unless it is the piece at that end.
  bool Near(const CSpan& piece, double inner, double reach) {
    if (!m_trimmed) return false;
    if (m_next < m_trimmed->size() && (*m_trimmed)[m_next].span == &piece) {
      m_at = &(*m_trimmed)[m_next++];
    } else if (!m_at || !(m_last->m_ptEnd == piece.m_ptStart) || !OnCarrier(*m_at->span, piece)) {
      m_at = nullptr;
    }
    if (!m_at) return false;
    const COffsetEngine::TrimmedSpan& t = *m_at;
    m_last = &piece;
    const bool bAtStart = piece.m_ptStart.x == t.startX && piece.m_ptStart.y == t.startY;
    const bool bAtEnd = piece.m_ptEnd.x == t.endX && piece.m_ptEnd.y == t.endY;
    // The span's pieces end with the one at its cut end.
    if (bAtEnd) m_at = nullptr;
    return Within(piece, C3dPoint(t.startX, t.startY, 0.0), piece.m_ptEnd, bAtStart ? reach : inner) ||
           Within(piece, piece.m_ptStart, C3dPoint(t.endX, t.endY, 0.0), bAtEnd ? reach : inner);
  }

 private:
  // Whether piece runs on the line or circle of first, its way: where the
  // split moved a span's end, the pieces after it are another span's.
  static bool OnCarrier(const CSpan& first, const CSpan& piece) {
    if (first.m_nType != piece.m_nType) return false;
    if (first.IsArc()) {
      return first.m_ptCentre == piece.m_ptCentre && first.m_dRadius == piece.m_dRadius &&
             first.m_nDir == piece.m_nDir;
    }
    const double ux = first.m_ptEnd.x - first.m_ptStart.x, uy = first.m_ptEnd.y - first.m_ptStart.y;
    const double vx = piece.m_ptEnd.x - piece.m_ptStart.x, vy = piece.m_ptEnd.y - piece.m_ptStart.y;
    const double across = ux * vy - uy * vx, along = ux * vx + uy * vy;
    return along > 0.0 && std::fabs(across) <= 1e-9 * quadrel::PlanarLength(ux, uy) * quadrel::PlanarLength(vx, vy);
  }

  // Whether b lies within bound of a along the line or circle of s, in its
  // way (both on it); the chord first, which is never longer. False where
  // either is not a number.
  static bool Within(const CSpan& s, const C3dPoint& a, const C3dPoint& b, double bound) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (!(dx * dx + dy * dy <= bound * bound)) return false;
    if (!s.IsArc()) return true;
    const double ax = a.x - s.m_ptCentre.x, ay = a.y - s.m_ptCentre.y;
    const double bx = b.x - s.m_ptCentre.x, by = b.y - s.m_ptCentre.y;
    double turn = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
    if (s.m_nDir == quadrel::kArcCW) turn = -turn;
    if (turn < 0.0) turn += 2.0 * quadrel::kPi;
    return s.m_dRadius * turn <= bound;
  }

  const COffsetEngine::TrimmedSpans* m_trimmed;
  size_t m_next = 0;
  // The span whose pieces are met, while they follow each other, and the
  // last of them.
  const COffsetEngine::TrimmedSpan* m_at = nullptr;
  const CSpan* m_last = nullptr;
};

}  // namespace

int COffsetEngine::SelectPieces(double d, const std::vector<C3dPoint>* cuts, const TrimmedSpans* trimmed) {
  const CProgress progress(!m_bNoProgress, m_lstOffset.GetCount(), IDS_OFFSET_VERIFY_2);
  if (m_lstPasses.IsEmpty()) m_lstPasses.Init("Pass4.tmp");
  const bool bPlain = IsPlainOffsetSearch();
  std::unique_ptr<CPieceClearance> clearance;
  if (!bPlain) clearance = std::make_unique<CPieceClearance>(*this, m_lstContour, d);
  int kept = 0;
  // The pieces kept now follow what the list held before.
  CLinkNode* const before = m_lstPasses.IsEmpty() ? nullptr : m_lstPasses.GetTailNode();
  // Marks the piece as output and moves it, node and all, to the passes.
  const auto keep = [&](CLinkNode* s) {
    s->pSpan->m_nState = kOutput;
    m_lstPasses.MoveToTail(s);
    ++kept;
  };
  // Along a raw offset that OffsetContour made (of the whole contour, or of
  // the spans of the pass before, which hold every span whose offset at the
  // last distance had a point outside the others' clearance) a point of a
  // span's offset comes nearer than |d| to the outline only inside the
  // clearance of another span, whose border is that span's offset. So the
  // verdict changes only where the offset crosses another span's offset,
  // which the split cut there, or across a gap between pieces (where
  // trimming took buried parts away too), and the pieces between two such
  // places share it; but for the bridges over a stretch of contour spans
  // that gave no offset (kAskAlone), which are asked alone. Of each such
  // run the pieces at its ends and every kAskedStride-th piece are asked;
  // when all of them are kept, so is every piece of the run. Else each of
  // its pieces is asked. Where the cuts are
  // so many that the runs are shorter than kWorthAskingRun on average, the split
  // hands over none (CCrossingSplit::FewCuts) and every piece is asked at
  // once, but in the deeper passes of a pocket whose contours are simple
  // while the runs spare enough asking (SplitAndSelect).
  const auto step = [&] {
    progress.Step();
    return KeepRunning();
  };
  // Where the trimming of buried parts cut a raw span short, the run left
  // reaches the overlap beyond what it found buried (TrimBuriedParts). A
  // piece of it that lies within the overlap of such an end, along the
  // span, lies inside the clearance; so does the piece at that end but
  // for a speck where it reaches the point tolerance farther. Where
  // offsets cross at a shallow angle, such are the bits beyond the
  // crossings, inside by less than the selection's tolerance: kept, the
  // join closing would drop them as lying deeper than the pieces that
  // share their ends at the crossings. They go unasked. (A piece from
  // inside the overlap that reaches past it can take part in a join the
  // closing makes within the selection's tolerance: it is asked.)
  CTrimmedPieces trimmedPieces(trimmed);
  const double tailLength = RunOverlap(*this) + m_dPointCoincident;
  const auto tail = [&](const CSpan& piece) {
    if (!trimmedPieces.Near(piece, RunOverlap(*this), tailLength)) return false;
    ++m_splitCounts.tails;
    return true;
  };
  // Without trimmed spans the walks below ask no piece whether it is a
  // tail.
  const auto none = [](const CSpan&) { return false; };
  // By runs where the split handed over its cuts, else piece by piece.
  const auto select = [&](const auto& isTail) {
    if (cuts && clearance) {
      SelectRuns(*this, m_lstOffset, d, *clearance, *cuts, step, keep, isTail, m_splitCounts.asked);
      return;
    }
    for (CLinkNode *s = m_lstOffset.GetHeadNode(), *next = nullptr; s && m_nError == 0; s = next) {
      if (!step()) break;
      FetchNext(s);
      next = s->pNext;
      const CSpan& piece = *s->pSpan;
      if (isTail(piece)) continue;
      const int valid = bPlain ? ValidatePiece(piece, m_lstContour, d, false) : clearance->Validate(piece);
      ++m_splitCounts.asked;
      if (valid == 1) keep(s);
    }
  };
  if (trimmed && !trimmed->empty()) {
    select(tail);
  } else {
    select(none);
  }
  // Asked only of pieces that share a start or an end with another.
  const auto depth = [&](const CSpan& piece) {
    if (!clearance) clearance = std::make_unique<CPieceClearance>(*this, m_lstContour, d);
    return clearance->Depth(piece);
  };
  if (kept > 0) kept -= DropInsideMitres(*this, before ? before->pNext : m_lstPasses.GetHeadNode(), d);
  // Asked only where a join would turn a line off its way (of one capture,
  // so that it is held without an allocation).
  const auto clearanceOf = [&]() -> CPieceClearance& {
    if (!clearance) clearance = std::make_unique<CPieceClearance>(*this, m_lstContour, d);
    return *clearance;
  };
  const auto beyond = [&clearanceOf](const C3dPoint& p, double reach) { return clearanceOf().Beyond(p, reach); };
  if (kept > 0) {
    kept -= CloseJoins(*this, before ? before->pNext : m_lstPasses.GetHeadNode(), depth, beyond,
                       static_cast<size_t>(kept));
  }
  if (clearance) m_splitCounts.walked += clearance->Steps();
  return m_nError != 0 ? 0 : kept;
}

int COffsetEngine::ValidatePiece(const CSpan& piece, const CLinkList& contour, double d, bool bStrict) const {
  const int verdict = PieceVerdict(*this, piece, d, bStrict);
  if (verdict >= 0) return verdict;
  const PieceSamples samples(piece);
  for (const CLinkNode* n = contour.GetHeadNode(); n; n = n->pNext) {
    if (IsOutline(*n->pSpan) && ClearOf(*this, piece, samples, *n->pSpan, std::fabs(d)) == 0) return 0;
  }
  return 1;
}

// ---------------------------------------------------------------- buried parts

namespace {

// Distance from p to the shape's curve (its segment, its part of a circle,
// or its ends), and with bSlack its slack added: an outline point lies
// within that of p. Infinite for a shape nothing is known of.
double ShapeDistance(const Shape& s, double px, double py, bool bSlack = true) {
  // Lines and parts of circles first: nearly every outline span is one.
  double d = 0.0;
  if (s.kind == Shape::kSegment) {
    d = std::sqrt(SegmentDist2(s.sx, s.sy, s.ex, s.ey, px, py));
  } else if (s.kind == Shape::kArcPart ? s.Within(px - s.cx, py - s.cy) : s.kind == Shape::kCircle) {
    d = std::fabs(std::sqrt(Dist2(px, py, s.cx, s.cy)) - s.r);
  } else if (s.kind == Shape::kArcPart || s.kind == Shape::kEnds) {
    d = std::sqrt(std::min(Dist2(px, py, s.sx, s.sy), Dist2(px, py, s.ex, s.ey)));
  } else {
    return HUGE_VAL;
  }
  return bSlack ? d + s.slack : d;
}

// Whether the tree node may hold a span nearer than reach to p: its box and
// its capsule come that near. Both bounds move no faster than p.
bool NodeNear(const COutline::Node& node, const SpanBox& at, double px, double py, double reach) {
  return BoxesWithin(node.box, at, reach) &&
         !SegmentFarther(node.ax, node.ay, node.bx, node.by, px, py, reach + node.rad);
}

// Walks the outline's tree over the nodes that may hold a span nearer than
// reach to p (reach may shrink on the way): visit(k) is called for each
// span of such a leaf and ends the walk by returning true. steps counts the
// tree nodes and spans met; the walk stops once it has met budget of them.
template <class Visit>
void WalkNear(const COutline& o, double px, double py, const double& reach, long& steps, Visit visit,
              long budget = LONG_MAX) {
  const SpanBox at = SpanBox::At(px, py);
  const long stop = budget < LONG_MAX - steps ? steps + budget : LONG_MAX;
  for (int i = 0, end = static_cast<int>(o.nodes.size()); i < end && steps < stop;) {
    const COutline::Node& node = o.nodes[i];
    steps += 1 + node.count;
    if (!NodeNear(node, at, px, py, reach)) {
      i = node.skip;
      continue;
    }
    for (int j = node.first; j < node.first + node.count; ++j) {
      if (visit(o.order[j])) return;
    }
    i = node.count > 0 ? node.skip : i + 1;
  }
}

// The distance from p to the nearest outline span, or reach when none
// comes nearer: with bSlack as OutlineWithin takes it (hint and the spans
// two each way of it are asked first, and hint receives the nearest span),
// else to the curves. Once a span nearer than enough is met, that one's
// distance. A walk given a budget of tree nodes and spans (see WalkNear)
// may miss nearer spans. With bAlong, hint is the span NearestAlong has
// just found for p to the curves, and reach no more than its distance:
// neither it nor the spans beside it can be nearer, and they are not asked.
// Its calls are made in place (flatten), the distance to a shape among
// them: a walk asks it of every span of the leaves it meets.
__attribute__((flatten))
double OutlineDistance(const COutline& o, double px, double py, double reach, int& hint, long& steps,
                       bool bSlack = true, double enough = -HUGE_VAL, long budget = LONG_MAX, bool bAlong = false) {
  double nearest = reach;
  const auto meet = [&](int k) {
    const double d = ShapeDistance(o.shapes[k], px, py, bSlack);
    if (d < nearest) {
      nearest = d;
      hint = k;
    }
    return nearest < enough;
  };
  const int count = static_cast<int>(o.shapes.size());
  if (hint >= 0) {
    // NearestAlong's last steps found neither neighbour nearer than hint.
    constexpr int kSteps[] = {0, 1, -1, 2, -2};
    for (int i = bAlong ? 3 : 0; i < 5; ++i) {
      const int k = hint + kSteps[i];
      ++steps;
      if (k >= 0 && k < count && meet(k)) return nearest;
    }
  }
  WalkNear(o, px, py, nearest, steps, meet, budget);
  return nearest;
}

}  // namespace

namespace offsetsel {

double CPieceClearance::Depth(const CSpan& piece) {
  const double r = m->r;
  if (!(r > 0.0) || piece.IsPoint() || !Finite(piece.m_ptStart) || !Finite(piece.m_ptEnd)) return 0.0;
  const C3dPoint mid = piece.PointAt(0.5);
  if (!Finite(mid)) return 0.0;
  int nearest = -1;
  return r - OutlineDistance(*m->outline, mid.x, mid.y, r, nearest, m->steps, false);
}

double CPieceClearance::Beyond(const C3dPoint& p, double reach) {
  const double r = m->r;
  if (!(r > 0.0) || !(reach > 0.0) || !Finite(p)) return 0.0;
  int nearest = -1;
  return std::max(0.0, OutlineDistance(*m->outline, p.x, p.y, r + reach, nearest, m->steps, false) - r);
}

}  // namespace offsetsel

namespace {

// A line or an arc by the share of its length from its start.
struct SpanPath {
  // An arc's start direction and sweep as CSpan::GetArcMeasures gives them;
  // a line's length as CSpan::GetLength does.
  SpanPath(const CSpan& s, double start, double turn, double lineLength) : span(s) {
    if (s.IsArc()) {
      a0 = start;
      sweep = turn;
      length = std::fabs(sweep) * s.m_dRadius;
    } else {
      length = lineLength;
    }
  }
  C3dPoint At(double f) const {
    const CSpan& s = span;
    C3dPoint p;
    if (s.IsArc()) {
      const double a = a0 + sweep * f;
      p = C3dPoint(s.m_ptCentre.x + s.m_dRadius * std::cos(a), s.m_ptCentre.y + s.m_dRadius * std::sin(a), 0.0);
    } else {
      p = s.m_ptStart + (s.m_ptEnd - s.m_ptStart) * f;
    }
    p.z = s.m_ptStart.z + f * (s.m_ptEnd.z - s.m_ptStart.z);
    return p;
  }

  const CSpan& span;
  double a0 = 0.0;
  double sweep = 0.0;
  double length = 0.0;
};

// Goes along the outline from the span best by steps doubling each way up
// to most, then halving about the nearest span met; best and nearest
// receive that span and its distance from p, steps counts the spans met.
// Where the longest step still met a nearer span, with bGrow the steps go
// on doubling while each meets one; else, where kFar is false, the halving
// is left out and false returned. Its calls are made in place, as in
// OutlineDistance.
template <bool kFar>
__attribute__((flatten))
bool WalkToNearest(const COutline& o, double px, double py, int most, int& best, double& nearest, long& steps,
                   bool bGrow = false) {
  const int count = static_cast<int>(o.shapes.size());
  nearest = ShapeDistance(o.shapes[best], px, py, false);
  // A shape's curve lies inside its disc: a disc farther from p than the
  // nearest span found, by more than the rounding of either distance, holds
  // no nearer one.
  const double scale = 1.0 + std::fabs(px) + std::fabs(py);
  double beyond = nearest + 1e-9 * (scale + nearest);
  const auto meet = [&](int k) {
    if (k < 0 || k >= count) return false;
    ++steps;
    const Disc& disc = o.discs[k];
    const double within = beyond + disc.r;
    if (Dist2(disc.x, disc.y, px, py) > within * within) return false;
    const double d = ShapeDistance(o.shapes[k], px, py, false);
    if (!(d < nearest)) return false;
    nearest = d;
    beyond = nearest + 1e-9 * (scale + nearest);
    best = k;
    return true;
  };
  const int from = best;
  int reach = 0;
  int longest = 0;
  for (int step = 1; step <= most; step *= 2) {
    if (meet(from + step) || meet(from - step)) reach = step;
    longest = step;
  }
  if (bGrow && reach > 0 && reach == longest) {
    for (int step = longest; step <= (count - 1) / 2;) {
      step *= 2;
      if (!(meet(from + step) || meet(from - step))) break;
      reach = step;
    }
  } else if (!kFar && reach > 0 && reach == longest) {
    return false;
  }
  // A span met before is no nearer than the nearest found since, and is
  // not met again: the one a move along the halving left, the ones either
  // side of from where no step came nearer (the first steps met them), the
  // one half a step back towards from where the longest step to come
  // nearer went forward (met at that half step), and beyond a first step
  // that came nearer, the span a step on (met by the second step).
  if (reach == 0) return true;
  bool bBackMet = best == from + reach;
  bool bOnMet = reach == 1 && (best < from || most >= 2);
  for (int step = std::max(1, reach / 2); step >= 1; step /= 2) {
    for (;;) {
      if (!bOnMet && meet(best + step)) {
        bBackMet = true;
        continue;
      }
      if (!bBackMet && meet(best - step)) {
        bOnMet = true;
        bBackMet = false;
        continue;
      }
      break;
    }
    bBackMet = bOnMet = false;
  }
  return true;
}

// The distance from p to the nearest of the outline's curves met going
// along the outline from the span hint, by steps doubling each way and then
// halving about the nearest found; hint receives that span. The outline in
// order lies along the contours, so the nearest span is found in a few dozen
// steps where the contour keeps to one side of p; elsewhere a nearer span
// may be missed. steps counts the spans met.
double NearestAlong(const COutline& o, double px, double py, int& hint, long& steps) {
  const int count = static_cast<int>(o.shapes.size());
  if (count == 0) return HUGE_VAL;
  int best = std::clamp(hint, 0, count - 1);
  double nearest = HUGE_VAL;
  WalkToNearest<true>(o, px, py, count - 1, best, nearest, steps);
  hint = best;
  return nearest;
}

// The distance from p to the outline span nearest to it of those met going
// along the outline from the span hint, which receives that span: by steps
// doubling each way up to kNearSteps and on while each comes nearer, then
// halving about the nearest found. Points asked one after another mostly
// lie beside spans a few dozen apart, on a fine contour a few hundred (a
// longer first reach met more spans than it saved walks along the whole
// outline): a near span, not always the nearest. Where hint is unknown,
// the one NearestAlong finds.
double NearHere(const COutline& o, double px, double py, int& hint, long& steps) {
  constexpr int kNearSteps = 16;
  if (hint < 0 || hint >= static_cast<int>(o.shapes.size())) return NearestAlong(o, px, py, hint, steps);
  double nearest = HUGE_VAL;
  WalkToNearest<false>(o, px, py, kNearSteps, hint, nearest, steps, true);
  return nearest;
}

// Whether contour span k, of the outline shape s, surely fails the circle
// test of radius about p: an end inside it by more than the tolerance, or
// a line or arc that comes inside it well beyond its tangent tolerance
// with both ends well outside, so that it crosses the circle twice.
bool SurelyInside(const COffsetEngine& e, const Shape& s, const CSpan& k, const C3dPoint& p, double radius) {
  if (s.kind != Shape::kSegment && s.kind != Shape::kArcPart) return false;
  const double sure = s.slack + 4.0 * kTol;
  if (!(ShapeDistance(s, p.x, p.y, false) < radius - sure)) return false;
  if (EndInside(e, p, k, radius)) return true;
  const double outside = radius + sure + std::fabs(e.m_dOffsetTolerance);
  return p.Distance(k.m_ptStart) > outside && p.Distance(k.m_ptEnd) > outside;
}

// The point of the shape's curve nearest to p (its nearer end for a shape
// known by its ends alone).
void NearestOnShape(const Shape& s, double px, double py, double& qx, double& qy) {
  const auto nearerEnd = [&] {
    const bool bStart = Dist2(px, py, s.sx, s.sy) <= Dist2(px, py, s.ex, s.ey);
    qx = bStart ? s.sx : s.ex;
    qy = bStart ? s.sy : s.ey;
  };
  switch (s.kind) {
    case Shape::kSegment: {
      const double vx = s.ex - s.sx, vy = s.ey - s.sy, l2 = vx * vx + vy * vy;
      const double f = l2 > 0.0 ? std::clamp(((px - s.sx) * vx + (py - s.sy) * vy) / l2, 0.0, 1.0) : 0.0;
      qx = s.sx + f * vx;
      qy = s.sy + f * vy;
      return;
    }
    case Shape::kArcPart:
    case Shape::kCircle: {
      const double a = std::sqrt(Dist2(px, py, s.cx, s.cy));
      if ((s.kind == Shape::kArcPart && !s.Within(px - s.cx, py - s.cy)) || !(a > 0.0)) break;
      qx = s.cx + s.r * (px - s.cx) / a;
      qy = s.cy + s.r * (py - s.cy) / a;
      return;
    }
    default:
      break;
  }
  nearerEnd();
}

// How far along the path (as a share of its length) the open disc of
// radius rho about q holds it on from f, whose point at lies inside it:
// onwards to the end, or with bBack back to the start; f when the disc does
// not reach on.
double DiscReach(const SpanPath& path, const C3dPoint& at, double qx, double qy, double rho, double f, bool bBack) {
  const CSpan& s = path.span;
  const double way = bBack ? -1.0 : 1.0;
  double reach = 0.0;  // from the middle of the span's stretch inside the disc to its rim
  double middle = 0.0;
  if (s.IsArc()) {
    const double radius = s.m_dRadius;
    const double wx = qx - s.m_ptCentre.x, wy = qy - s.m_ptCentre.y, w2 = wx * wx + wy * wy, w = std::sqrt(w2);
    const double turn = std::fabs(path.sweep);
    if (!(turn > 0.0)) return f;
    if (!(w > 0.0)) return radius < rho ? (bBack ? 0.0 : 1.0) : f;
    // The circle lies inside the disc within beta of the direction of q.
    const double c = (radius * radius + w2 - rho * rho) / (2.0 * radius * w);
    if (c <= -1.0) return bBack ? 0.0 : 1.0;
    if (!(c < 1.0)) return f;
    // The rim the walk leaves the disc by lies beta on from q's direction
    // the way the walk turns: the turn from at to it, less than half a
    // turn on, tells the share at once.
    const double sense = path.sweep >= 0.0 ? 1.0 : -1.0;
    const double dir = sense * way;
    const double sine = dir * std::sqrt(1.0 - c * c);
    const double rx = c * wx - sine * wy, ry = sine * wx + c * wy;
    const double ax = at.x - s.m_ptCentre.x, ay = at.y - s.m_ptCentre.y;
    const double ahead = dir * std::atan2(ax * ry - ay * rx, ax * rx + ay * ry);
    if (ahead > 0.0) {
      const double rim = std::clamp(f + way * ahead / turn, 0.0, 1.0);
      return bBack ? std::min(f, rim) : std::max(f, rim);
    }
    // Farther on than half a turn, or at on the rim: told from the angles.
    double towards = sense * (std::atan2(wy, wx) - path.a0);
    towards += 2.0 * quadrel::kPi * std::round((f * turn - towards) / (2.0 * quadrel::kPi));
    middle = towards / turn;
    reach = std::acos(c) / turn;
  } else {
    const double length = path.length;
    const double ux = (s.m_ptEnd.x - s.m_ptStart.x) / length, uy = (s.m_ptEnd.y - s.m_ptStart.y) / length;
    const double vx = qx - s.m_ptStart.x, vy = qy - s.m_ptStart.y;
    const double side = vx * uy - vy * ux;
    const double half2 = rho * rho - side * side;
    if (!(half2 > 0.0)) return f;
    middle = (vx * ux + vy * uy) / length;
    reach = std::sqrt(half2) / length;
  }
  const double rim = std::clamp(middle + way * reach, 0.0, 1.0);
  return bBack ? std::min(f, rim) : std::max(f, rim);
}

// How far along the path the open disc of radius limit about the point of
// the outline shape near nearest to p holds it on from f, whose point is
// at (as DiscReach); f where at lies outside that disc. Its calls are made
// in place: the trimming asks it at every step of its walks.
__attribute__((flatten))
double HeldAlong(const SpanPath& path, const Shape& near, const C3dPoint& p, const C3dPoint& at, double limit, double f,
                 bool bBack) {
  double qx = 0.0, qy = 0.0;
  NearestOnShape(near, p.x, p.y, qx, qy);
  // The rim keeps within the shape's slack of an outline point.
  const double rho = limit - near.slack - kClearRounding;
  if (!(rho > 0.0) || !(Dist2(at.x, at.y, qx, qy) < rho * rho)) return f;
  return DiscReach(path, at, qx, qy, rho, f, bBack);
}

}  // namespace

namespace offsetsel {

namespace {

// The bounds' room for rounding, and their slack beyond the roundings of
// the arc tangents a sweep is taken from; the squares of the lengths they
// are told for.
constexpr double kRounding = 1e-9;
constexpr double kTurnSlack = 1e-12;
constexpr double kSmall2 = 1e-280, kLarge2 = 1e280;
constexpr double kTurn = 2.0 * quadrel::kPi * (1.0 + kRounding);

// What the bounds below read of a span, and which of their cases it
// falls in: a line (its chord squared), a line of no length, an arc (its
// radius, the directions of its ends from the centre and their squares),
// an arc starting at its centre; or nothing known (other spans, numbers
// out of ordinary size or not finite).
struct BoundsReading {
  enum Case { kUnknown, kNoLength, kLine, kFromCentre, kArc };
  Case at = kUnknown;
  double chord2 = 0.0, r = 0.0;
  double ux = 0.0, uy = 0.0, vx = 0.0, vy = 0.0, u2 = 0.0, v2 = 0.0;
};

[[gnu::always_inline]] inline BoundsReading ReadForBounds(const CSpan& s) {
  BoundsReading m;
  if (s.IsLine()) {
    const double dx = s.m_ptEnd.x - s.m_ptStart.x, dy = s.m_ptEnd.y - s.m_ptStart.y;
    if (dx == 0.0 && dy == 0.0) {
      m.at = BoundsReading::kNoLength;
      return m;
    }
    m.chord2 = dx * dx + dy * dy;
    if (m.chord2 > kSmall2 && m.chord2 < kLarge2) m.at = BoundsReading::kLine;
    return m;
  }
  if (!s.IsArc()) return m;
  m.r = std::fabs(s.m_dRadius);
  if (!(m.r < 1e150)) return m;
  m.ux = s.m_ptStart.x - s.m_ptCentre.x;
  m.uy = s.m_ptStart.y - s.m_ptCentre.y;
  m.vx = s.m_ptEnd.x - s.m_ptCentre.x;
  m.vy = s.m_ptEnd.y - s.m_ptCentre.y;
  if (m.ux == 0.0 && m.uy == 0.0) {
    if (std::isfinite(m.vx) && std::isfinite(m.vy)) m.at = BoundsReading::kFromCentre;
    return m;
  }
  m.u2 = m.ux * m.ux + m.uy * m.uy;
  m.v2 = m.vx * m.vx + m.vy * m.vy;
  if (m.u2 > kSmall2 && m.u2 < kLarge2 && m.v2 > kSmall2 && m.v2 < kLarge2) m.at = BoundsReading::kArc;
  return m;
}

// BoundsOfLength, in line where the bounds of every span are gathered: a
// result handed back through memory, written a value at a time, would be
// read back in wider pieces.
[[gnu::always_inline]] inline LengthBounds LengthBoundsOf(const CSpan& s) {
  LengthBounds b;
  const BoundsReading m = ReadForBounds(s);
  if (m.at == BoundsReading::kUnknown) return b;
  b.bKnown = true;
  if (m.at == BoundsReading::kNoLength) return b;
  if (m.at == BoundsReading::kLine) {
    const double chord = std::sqrt(m.chord2);
    b.bCounted = true;
    b.below = chord * (1.0 - kRounding);
    b.above = b.walk = chord * (1.0 + kRounding);
    return b;
  }
  const double r = m.r;
  // Starting at its centre (a corner's arc of no radius): counted as of no
  // length; its walk a whole turn of its radius at most.
  b.walk = r * kTurn;
  if (m.at == BoundsReading::kFromCentre) return b;
  const double ux = m.ux, uy = m.uy, vx = m.vx, vy = m.vy;
  const double rs = std::sqrt(m.u2), re = std::sqrt(m.v2), rr = rs * re;
  b.bCounted = true;
  b.above = rs * kTurn;
  if (s.m_nDir != quadrel::kArcCW && s.m_nDir != quadrel::kArcCCW) return b;
  const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
  const double sense = s.m_nDir == quadrel::kArcCW ? -cross : cross;
  if (!(sense > 1e-9 * rr)) return b;
  // sin(angle) = sense / rr; tan(angle / 2) = sense / (rr + dot) and
  // 2 sin(angle / 2) = sin(angle) / cos(angle / 2), cos²(angle / 2) =
  // (rr + dot) / (2 rr): told where rr + dot clears its rounding by far
  // (the angle a clear margin short of half a turn).
  const double beside = rr + dot;
  if (!(beside > 1e-6 * rr)) {
    b.below = std::max(0.0, (sense / re - kTurnSlack * rs) * (1.0 - kRounding));
    return b;
  }
  b.below = std::max(0.0, (sense / re * std::sqrt(2.0 * rr / beside) - kTurnSlack * rs) * (1.0 - kRounding));
  const double most = (2.0 * sense / beside + kTurnSlack) * (1.0 + kRounding);
  b.above = std::min(b.above, rs * most);
  b.walk = std::min(b.walk, r * most);
  return b;
}

// SquaredBoundsOfLength, in line for the same reason. It reads what
// LengthBoundsOf reads and tells its tests with room: where an arc's are
// not surely passed, it takes the whole turn and no lower bound, as
// LengthBoundsOf may.
[[gnu::always_inline]] inline SquaredBounds SquaredBoundsOf(const CSpan& s) {
  // Room beyond the roundings of LengthBoundsOf's values and tests.
  constexpr double kTestRoom = 1.000001, kLowRoom = 1.0 - 1e-6, kDivisionRoom = 1.0 + 1e-12;
  SquaredBounds q;
  const BoundsReading m = ReadForBounds(s);
  if (m.at == BoundsReading::kUnknown) return q;
  q.bKnown = true;
  if (m.at == BoundsReading::kNoLength) return q;
  if (m.at == BoundsReading::kLine) {
    q.bCounted = true;
    q.line2 = m.chord2;
    q.low2 = m.chord2 * kLowRoom;
    return q;
  }
  const double r = m.r;
  q.walk = r * kTurn;
  if (m.at == BoundsReading::kFromCentre) return q;
  q.bCounted = true;
  if (s.m_nDir != quadrel::kArcCW && s.m_nDir != quadrel::kArcCCW) return q;
  // The product of the ends' distances from the centre lies between the
  // lesser and the greater of their squares. With the two alike to within
  // 1e-8 (as every arc made here), turning its own way and stopping short
  // of half a turn by more than LengthBoundsOf's margins tell, its walk is
  // no more than LengthBoundsOf's from the lesser square.
  const double ux = m.ux, uy = m.uy, vx = m.vx, vy = m.vy;
  const double least2 = std::min(m.u2, m.v2), most2 = std::max(m.u2, m.v2);
  const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
  const double sense = s.m_nDir == quadrel::kArcCW ? -cross : cross;
  if (!(most2 - least2 <= 1e-8 * least2) || !(sense > kTestRoom * 1e-9 * most2)) return q;
  const double beside = least2 * (1.0 - 1e-12) + dot;
  if (!(beside > kTestRoom * 1e-6 * most2)) return q;
  q.walk = std::min(q.walk, r * ((2.0 * sense / beside + kTurnSlack) * (1.0 + kRounding) * kDivisionRoom));
  // Its lower bound is 2 sin(angle / 2) times the distance of the start
  // from the centre, less the slack: the chord's, within 1e-8 of it, where
  // the chord is no shorter than 1e-4 times that distance.
  const double cx = vx - ux, cy = vy - uy;
  const double chord2 = cx * cx + cy * cy;
  if (chord2 >= 1e-8 * most2) q.low2 = chord2 * kLowRoom;
  return q;
}

}  // namespace

LengthBounds BoundsOfLength(const CSpan& s) { return LengthBoundsOf(s); }

SquaredBounds SquaredBoundsOfLength(const CSpan& s) { return SquaredBoundsOf(s); }

// A line's chord; an arc's chord as BoundsOfLength bounds it, no longer
// than the sweep times the start's distance from the centre, taken round
// the arc's radius in place of that distance.
double LeastWalk(const CSpan& s) {
  const LengthBounds b = BoundsOfLength(s);
  if (!b.bKnown || !s.IsArc()) return b.below;
  const double ux = s.m_ptStart.x - s.m_ptCentre.x, uy = s.m_ptStart.y - s.m_ptCentre.y;
  const double rs = std::sqrt(ux * ux + uy * uy);
  if (!(rs > 0.0) || !std::isfinite(rs)) return 0.0;
  return std::max(0.0, b.below / rs * std::fabs(s.m_dRadius) * (1.0 - 1e-9));
}

// An item whose exact value lies within [below, above].
struct Bounded {
  double below, above;
  size_t index;
};

double AtPlace(std::vector<double>& v, size_t place) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(place), v.end());
  return v[place];
}

// The value at the middle place (nth_element's, size / 2) of the items'
// lower bounds, or with bAbove of their upper ones: no more (no less)
// than the middle exact value. Found among the items (not empty)
// themselves, which it leaves in another order: no copy of the bounds is
// made, the outline's being many.
double MiddleBound(std::vector<Bounded>& items, bool bAbove) {
  const auto middle = items.begin() + static_cast<std::ptrdiff_t>(items.size() / 2);
  if (bAbove) {
    std::nth_element(items.begin(), middle, items.end(),
                     [](const Bounded& a, const Bounded& b) { return a.above < b.above; });
    return middle->above;
  }
  std::nth_element(items.begin(), middle, items.end(),
                   [](const Bounded& a, const Bounded& b) { return a.below < b.below; });
  return middle->below;
}

// The value at the middle place of exact(i) over the items: found from the
// bounds, exact(i) taken only for the items they leave in doubt (all of
// them where none is bounded); known, where given, is MiddleBound's value
// of the lower bounds, already found. The items' order changes.
template <class Exact>
double MiddleWithin(std::vector<Bounded>& items, const Exact& exact, const double* known = nullptr) {
  const size_t k = items.size() / 2;
  const double least = known ? *known : MiddleBound(items, false);
  const double most = MiddleBound(items, true);
  // Items surely before the middle one, and those in doubt, counted first
  // so that the copy of the exact values in doubt is made at its size.
  size_t before = 0, doubt = 0;
  for (const Bounded& item : items) {
    if (item.above < least) {
      ++before;
    } else if (!(item.below > most)) {
      ++doubt;
    }
  }
  std::vector<double> v;
  v.reserve(doubt);
  for (const Bounded& item : items) {
    if (!(item.above < least) && !(item.below > most)) v.push_back(exact(item.index));
  }
  return AtPlace(v, k - before);
}

// The outline span numbered line, found from the one at hint by the
// difference of their numbers (16 bits wide, wrapping round): the list's
// spans are numbered one after the other, and the outline's lie no farther
// apart than their numbers, which run ahead where it passes over corners.
// Where no span has that number (a corner passed over), the one before it,
// which ends there. −1 where neither lies within the numbers' reach.
int SpanNumbered(const LiveSpans& live, int hint, int16_t line) {
  const int count = static_cast<int>(live.size());
  const int16_t at = live[static_cast<size_t>(hint)]->m_nLine;
  const int ahead = static_cast<int16_t>(line - at);
  const auto aheadOf = [&](int k) { return static_cast<int16_t>(live[static_cast<size_t>(k)]->m_nLine - at); };
  // The last place in [lo, hi] whose number is not ahead of line: the
  // numbers grow with the places.
  int lo = ahead >= 0 ? hint : std::max(0, hint + ahead);
  int hi = ahead >= 0 ? std::min(count - 1, hint + ahead) : hint;
  if (aheadOf(lo) > ahead) return -1;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (aheadOf(mid) > ahead) {
      hi = mid - 1;
    } else {
      lo = mid;
    }
  }
  const int behind = ahead - aheadOf(lo);
  return behind == 0 || behind == 1 ? lo : -1;
}

namespace {

// Whether TrimBuriedParts' first test below (every raw span's walk within
// kLongSpan times a lower bound on the common length, the raw spans'
// lengths alike), or its finding no span to look at, surely holds: told
// from the spans' squared bounds, which lie beyond their bounds, so that
// it holds only where that test does. The bounds themselves, the measures
// and the medians are then not needed: where the trimming finds nothing
// to look at (a contour offset by little beside its size), they were the
// whole of its cost. The outline's spans are counted at most once for
// the passes that share it; after that the test below finds its lower
// bound and keeps it. Where it fails for a pass, the outline's later
// passes (deeper in a pocket) are left to the test below.
bool SurelyNoneLong(const CLinkList& raw, const COutline& o, const LiveSpans& live) {
  std::vector<double> lows;
  lows.reserve(static_cast<size_t>(std::max(0, raw.GetCount())));
  double longest = 0.0, longestLine2 = 0.0, sum2 = 0.0, most2 = 0.0;
  const auto reachOf = [&] { return std::max(longest, std::sqrt(longestLine2) * (1.0 + kRounding)) * (1.0 + 1e-9); };
  // A lower bound of kLongSpan² times a square beyond the square of the
  // reach (with room) is a length beyond reach / kLongSpan; the median
  // lies beyond it where as many do as from the middle place on.
  const auto pastOf = [](double reach) { return reach * reach * (1.0 + 1e-12); };
  const auto countPast = [&](double past2) {
    size_t past = 0;
    for (const double low2 : lows) past += kLongSpan * kLongSpan * low2 > past2 ? 1 : 0;
    return past;
  };
  const auto halfPast = [](size_t past, size_t all) { return past >= all - all / 2; };
  // Where half the first kFirstLooked spans already fall short of the
  // reach so far, the rest rarely make up for them (the offsets of a
  // contour of fillets, a deep pocket pass): the test below then tells.
  constexpr size_t kFirstLooked = 256;
  for (const CLinkNode* n = raw.GetHeadNode(); n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    if (!Usable(s) || !(s.IsArc() || s.IsLine())) continue;
    const SquaredBounds q = SquaredBoundsOf(s);
    if (!q.bKnown) return false;
    lows.push_back(q.low2);
    longest = std::max(longest, q.walk);
    longestLine2 = std::max(longestLine2, q.line2);
    sum2 += q.low2;
    most2 = std::max(most2, q.low2);
    if (lows.size() == kFirstLooked && !halfPast(countPast(pastOf(reachOf())), lows.size())) return false;
  }
  if (lows.empty()) return true;
  const double reach = reachOf();
  // The sum of the lower bounds is no less than that of their squares over
  // the greatest one: the raw spans' mean, as the test below takes it.
  const double count = static_cast<double>(lows.size());
  const double sum = most2 > 0.0 ? sum2 / std::sqrt(most2) * (1.0 - 1e-6) : 0.0;
  if (!(reach < kLongSpan * (2.0 * (1.0 + 1e-9) * sum / count))) return false;
  const double past2 = pastOf(reach);
  size_t past = countPast(past2);
  if (!halfPast(past, lows.size())) return false;
  if (o.bCommonLength || o.bLeastLength) return reach < kLongSpan * (o.bCommonLength ? o.commonLength : o.leastLength);
  if (past2 <= o.quickPast2) return true;
  if (o.bQuickCounted) return false;
  o.bQuickCounted = true;
  size_t counted = 0;
  past = 0;
  for (const CSpan* span : live) {
    const SquaredBounds q = SquaredBoundsOf(*span);
    if (!q.bKnown) return false;
    if (!q.bCounted) continue;
    ++counted;
    past += kLongSpan * kLongSpan * q.low2 > past2 ? 1 : 0;
  }
  if (!halfPast(past, counted)) return false;
  o.quickPast2 = past2;
  return true;
}

}  // namespace

long TrimBuriedParts(const COffsetEngine& e, const CLinkList& contour, CLinkList& raw, double d,
                     COffsetEngine::SplitCounts& counts, bool bClose, COffsetEngine::TrimmedSpans* trimmed) {
  long& walked = counts.walked;
  // A point of a kept piece keeps within kClearanceShrink and the offset
  // tolerance of r from the outline; the margin lies three times as far,
  // or half as far again when cutting close.
  const double margin = bClose ? 0.5 * BuriedMargin(e) : BuriedMargin(e);
  // The runs left reach this far into what is buried, so that their new
  // ends lie apart from every crossing that could bound a kept piece by
  // more than the point tolerance (crossings near ends are no cuts).
  const double overlap = RunOverlap(e);
  const double r = std::fabs(d);
  if (e.m_bFastCheck || r < 10.0 * (margin + overlap)) return raw.GetCount();
  std::shared_ptr<const LiveSpans> outlineSpans;
  const std::shared_ptr<const COutline> outline = OutlineOf(contour, outlineSpans, true);
  const LiveSpans& live = *outlineSpans;
  const COutline& o = *outline;
  if (!o.bQuickFailed) {
    if (SurelyNoneLong(raw, o, live)) return raw.GetCount();
    o.bQuickFailed = true;
  }
  o.Complete(live);
  const double limit = r - margin;
  // With corners mitred, what lies inside another corner's mitre is cut
  // away too.
  const CMitres mitres(e, d);

  // Spans up to a few times the common length cross few others and stay as
  // they are, unless buried whole (below); the longer ones, the offsets of
  // small arcs and corners that sweep round far beyond their neighbours,
  // are looked at along their length. The common length is the lesser of
  // the raw spans' and the outline's own (where half the raw spans sweep
  // round, theirs is one of those).
  // Each arc's start direction and sweep, found with its length; each
  // line's length.
  struct Measures {
    double start = 0.0, sweep = 0.0, length = -1.0;
  };
  const auto measure = [](const CSpan& s, Measures& m) {
    if (s.IsArc()) {
      s.GetArcMeasures(m.start, m.sweep, m.length);
    } else {
      m.length = s.GetLength();
    }
  };
  const size_t count = static_cast<size_t>(std::max(0, raw.GetCount()));
  std::vector<const CSpan*> spans(count, nullptr);
  // The raw spans' lengths bounded, where all can be; else none is.
  std::vector<Bounded> bounded;
  std::vector<double> walks(count, HUGE_VAL);
  bounded.reserve(count);
  bool bBounded = true;
  // The longest walk, and the sum of the lower bounds of the lengths.
  double longest = 0.0, sum = 0.0;
  size_t at = 0;
  for (const CLinkNode* n = raw.GetHeadNode(); n; n = n->pNext, ++at) {
    const CSpan& s = *n->pSpan;
    spans[at] = &s;
    if (!Usable(s) || !(s.IsArc() || s.IsLine())) continue;
    const LengthBounds b = LengthBoundsOf(s);
    if (!b.bKnown) bBounded = false;
    bounded.push_back(Bounded{b.below, b.above, at});
    walks[at] = b.walk;
    longest = std::max(longest, b.walk);
    sum += b.below;
  }
  if (bounded.empty()) return raw.GetCount();
  if (!bBounded) {
    for (Bounded& item : bounded) item = Bounded{-HUGE_VAL, HUGE_VAL, item.index};
    std::fill(walks.begin(), walks.end(), HUGE_VAL);
  }
  // The outline's own common length, once for the passes that share it: of
  // its spans of some length, bounded where all can be.
  const auto length = [&](size_t i) { return live[i]->GetLength(); };
  std::vector<Bounded> outlined;
  bool bOutlined = false;
  const auto gatherOutlined = [&] {
    bOutlined = true;
    outlined.reserve(live.size());
    bool bKnown = true;
    for (size_t i = 0; i < live.size() && bKnown; ++i) {
      const LengthBounds b = LengthBoundsOf(*live[i]);
      bKnown = b.bKnown;
      if (b.bCounted) outlined.push_back(Bounded{b.below, b.above, i});
    }
    if (!bKnown) {
      outlined.clear();
      for (size_t i = 0; i < live.size(); ++i) {
        if (length(i) > 0.0) outlined.push_back(Bounded{-HUGE_VAL, HUGE_VAL, i});
      }
    }
    return bKnown;
  };
  // Where every raw span's walk is surely shorter than kLongSpan times a
  // lower bound on the common length, the walks below pass every span by
  // its bound: neither median is needed. Half the raw spans' lower bounds
  // lie within twice their mean: where the longest walk reaches that far
  // (the offsets of small arcs sweeping round), the bound is not sought.
  double outlineLeast = 0.0;
  bool bOutlineLeast = false;
  if (bBounded) {
    const double twiceMean = 2.0 * (1.0 + 1e-9) * sum / static_cast<double>(bounded.size());
    const double reach = longest * (1.0 + 1e-9);
    // Whether the raw spans' median lower bound (MiddleBound's, at the
    // middle place size / 2) lies past reach, told without putting them in
    // order: it does where as many lie past it as from that place on.
    const auto rawPast = [&] {
      size_t past = 0;
      for (const Bounded& item : bounded) past += kLongSpan * item.below > reach ? 1 : 0;
      return past >= bounded.size() - bounded.size() / 2;
    };
    if (reach < kLongSpan * twiceMean && rawPast()) {
      if (!o.bCommonLength && !o.bLeastLength) {
        const bool bKnown = gatherOutlined();
        bOutlineLeast = bKnown && !outlined.empty();
        outlineLeast = outlined.empty() ? HUGE_VAL : bKnown ? MiddleBound(outlined, false) : 0.0;
        o.leastLength = outlineLeast;
        o.bLeastLength = true;
      }
      const double least = o.bCommonLength ? o.commonLength : o.leastLength;
      if (reach < kLongSpan * least) return raw.GetCount();
    }
  }
  double common = MiddleWithin(bounded, [&](size_t i) {
    Measures m;
    measure(*spans[i], m);
    return m.length;
  });
  if (!o.bCommonLength) {
    if (!bOutlined) gatherOutlined();
    o.commonLength =
        outlined.empty() ? HUGE_VAL : MiddleWithin(outlined, length, bOutlineLeast ? &outlineLeast : nullptr);
    o.bCommonLength = true;
  }
  common = std::min(common, o.commonLength);
  // The bounds served the two common lengths only: the walks below have
  // the memory.
  std::vector<Bounded>().swap(bounded);
  std::vector<Bounded>().swap(outlined);
  // The raw spans' measures in list order, taken when first asked for (a
  // length below 0 is one not yet taken); made only now, the bounds given
  // back, as the outline's can be many.
  std::vector<Measures> measures(count);
  const auto measured = [&](size_t i) -> const Measures& {
    Measures& m = measures[i];
    if (m.length < 0.0) measure(*spans[i], m);
    return m;
  };
  // A walk along a span ends where the disc found reaches on less than
  // this: at the rim of what is buried, to within a small share of the
  // common length and of the overlap.
  const double leastReach = 0.125 * std::max({margin, 0.25 * common, overlap});
  // Where the walk along the outline finds no disc this many times
  // leastReach deeper than limit, one is looked for among this many tree
  // nodes and spans; where none is found the walk ends, which is never
  // wrong (what it leaves is only split and selected).
  constexpr double kDeepEnough = 16.0;
  constexpr long kSearchBudget = 64;
  // The search through the tree finds a nearer span where another stretch
  // of the contour comes near (the far side of a narrow part, a deep
  // pocket pass); along a contour offset by little beside its size it
  // almost never does. Beyond the first searches of a pass it is made
  // while it finds one at least once in so many searches, else once in so
  // many walk steps that could ask it; one of those that finds a span
  // starts the count again.
  constexpr long kSearchesFirst = 256;
  constexpr long kSearchesPerFind = 64;
  long searches = 0, finds = 0, passed = 0;
  constexpr int kMitresAsked = 8;
  // Of a deep pocket pass along a fine contour, most long spans are parts
  // of the pass itself: the walks below leave them whole, at the cost of a
  // few searches each, and the ones they would cut away there run beside
  // few others, which the split and the selection deal with for less.
  // A span left unlooked is split and selected as it is, which is never
  // wrong. Spans up to kSweepSpan times the common length are looked at
  // while no more than a third of those looked at are left whole, beyond
  // the first kLooksFirst of the pass; else once in kLooksPerWhole, which
  // keeps the count up to date. Longer spans, the offsets of small arcs
  // sweeping round across many others, are always looked at.
  constexpr double kSweepSpan = 32.0;
  constexpr long kLooksFirst = 16;
  constexpr long kLooksPerWhole = 64;
  long looks = 0, wholes = 0, unlooked = 0;
  // Beyond the first looks of the pass, more than a third of those looked
  // at left whole: the raw offset is mostly the pass.
  const auto mostlyWhole = [&] { return looks >= kLooksFirst && 3 * wholes > looks; };
  // The moves along the arcs' own offsets (byArc below) spare the split
  // pieces only where they take a walk on beyond where the run would reach
  // anyway: where the offsets cross at a shallow angle. Elsewhere they
  // only cost. Beyond the first kLooksFirst walks that ask them, they are
  // asked while at least a quarter of those walks went on farther than
  // the run's overlap, else once in kLooksPerWhole walks. Asking them less
  // is never wrong.
  long arcWalks = 0, arcFar = 0, arcPassed = 0;
  const auto arcsWorth = [&] {
    return arcWalks < kLooksFirst || 4 * arcFar >= arcWalks || ++arcPassed % kLooksPerWhole == 0;
  };

  int hint = -1;
  // The outline span found nearest to the start of the last span walked
  // from its start, and to the end of the last one walked from its end:
  // neighbouring raw spans start (end) beside the same stretch of the
  // outline, which the walks from the other end of each left far behind.
  int endHints[2] = {-1, -1};
  long left = 0;
  // A short span is buried whole where the open disc of radius limit about an
  // outline point holds it from end to end: the point nearest its middle of
  // the few outline spans about the last one found, else of the span found
  // along the whole outline (any outline point would do; the nearest holds
  // the most). Along a fine contour whose small arcs bulge into the clearance
  // (the fillets), the offsets of the lines and corners between them lie a
  // micrometre or so inside it: dropped here, they are neither split nor
  // selected. Short spans are looked at only while the long ones are (where
  // the long ones are mostly left whole, the raw offset is mostly the pass),
  // and while at least three quarters of those looked at are buried, beyond
  // the first kShortLooksFirst of the pass; else once in kLooksPerWhole, and
  // the span after one buried (buried spans come in runs: the offsets of a
  // rib's rounded end, where the rest of the raw offset is the pass). Finding
  // less is never wrong.
  constexpr int kShortSteps = 4;
  constexpr long kShortLooksFirst = 16;
  long shortLooks = 0, shortDropped = 0, shortPassed = 0;
  // The raw span after the last short one buried.
  size_t afterDropped = SIZE_MAX;
  const auto shortBuried = [&](size_t i) {
    if (mostlyWhole()) return false;
    const bool bRule = shortLooks >= kShortLooksFirst && 4 * shortDropped < 3 * shortLooks;
    if (bRule && i != afterDropped && ++shortPassed % kLooksPerWhole != 0) return false;
    ++shortLooks;
    const Measures& m = measured(i);
    const SpanPath path(*spans[i], m.start, m.sweep, m.length);
    if (!(path.length > 0.0) || !std::isfinite(path.length)) return false;
    const C3dPoint mid = path.At(0.5);
    double nearest = HUGE_VAL;
    const auto held = [&] {
      return nearest < limit && HeldAlong(path, o.shapes[hint], mid, path.At(0.0), limit, 0.0, false) >= 1.0;
    };
    // Across a rib a little narrower than the tool, the offsets of its
    // rounded end's many spans all pass near the end's centre, where only
    // the rib's far side lies near enough: far along the outline from the
    // spans that buried their neighbours.
    const bool bHint = hint >= 0 && hint < static_cast<int>(o.shapes.size());
    if (bHint) WalkToNearest<false>(o, mid.x, mid.y, kShortSteps, hint, nearest, walked);
    if (!bHint || !held()) {
      nearest = NearestAlong(o, mid.x, mid.y, hint, walked);
      if (!held()) return false;
    }
    ++shortDropped;
    afterDropped = i + 1;
    return true;
  };
  at = 0;
  for (CLinkNode* n = raw.GetHeadNode(); n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    const size_t i = at++;
    if (!Usable(s) || !(s.IsLine() || s.IsArc()) || !Finite(s.m_ptStart) || !Finite(s.m_ptEnd)) {
      ++left;
      continue;
    }
    // Surely not long by its bound: as the test below would find.
    if (walks[i] * (1.0 + 1e-9) < kLongSpan * common) {
      if (shortBuried(i)) {
        n = CLinkList::DeleteNode(n);
        if (!n) break;
        continue;
      }
      ++left;
      continue;
    }
    // Where spans may be left unlooked (below): long, and short enough to
    // be counted, by the bounds of its walk, as its length would tell. A
    // span left unlooked is not measured.
    const bool bRule = mostlyWhole();
    const bool bSettled = bRule && bBounded && walks[i] * (1.0 + 1e-9) <= kSweepSpan * common &&
                          LeastWalk(s) > kLongSpan * common * (1.0 + 1e-9);
    double length = 0.0;
    if (!bSettled) {
      const Measures& m = measured(i);
      length = SpanPath(s, m.start, m.sweep, m.length).length;
      if (!(length > 0.0) || !std::isfinite(length) || !(length > kLongSpan * common)) {
        ++left;
        continue;
      }
    }
    ++counts.longs;
    const bool bCounted = bSettled || length <= kSweepSpan * common;
    if (bCounted) {
      if (bRule && ++unlooked % kLooksPerWhole != 0) {
        ++left;
        continue;
      }
      ++looks;
    }
    ++counts.looked;
    const Measures& m = measured(i);
    const SpanPath path(s, m.start, m.sweep, m.length);
    // From each end on, while the outline comes nearer than limit to the
    // point reached, the open disc of that radius about the nearest outline
    // point holds the span on as far as its rim, all of it buried. What lies
    // between the two walks is kept.
    const double step = leastReach / path.length;
    // Where the disc of the nearest outline point holds the span on to.
    // The points asked follow each other along the span, so that the
    // nearest outline span to one is looked for from the last one's.
    const auto byOutline = [&](const C3dPoint& p, double f, bool bBack, bool bSearch) {
      // Along the outline first, then through its tree within the budget
      // unless a disc deep enough was found.
      const double enough = limit - kDeepEnough * leastReach;
      double nearest = NearHere(o, p.x, p.y, hint, walked);
      const bool bRare = searches >= kSearchesFirst && finds * kSearchesPerFind < searches;
      if (bSearch && !(nearest < enough) && (!bRare || ++passed % kSearchesPerFind == 0)) {
        const double reach = std::min(nearest, limit);
        nearest = OutlineDistance(o, p.x, p.y, reach, hint, walked, false, enough, kSearchBudget, true);
        ++searches;
        if (nearest < reach) {
          ++finds;
          if (bRare) searches = finds = 0;
        }
      }
      return nearest < limit ? HeldAlong(path, o.shapes[hint], p, p, limit, f, bBack) : f;
    };
    // Where the disc about p that the mitre holding it deepest holds (its
    // own corner's aside) holds the span on to.
    const auto byMitre = [&](const C3dPoint& p, double f, bool bBack) {
      // Where many overlap (the mitres of a fine contour's kinks), the
      // deepest of the first few that hold p serves.
      double deepest = 0.0;
      int holding = 0;
      mitres.Any(p, [&](const Mitre& q) {
        const double depth = q.line != s.m_nLine ? MitreDepth(q, p) : 0.0;
        if (!(depth > margin)) return false;
        deepest = std::max(deepest, depth);
        return ++holding == kMitresAsked;
      });
      const double rho = deepest - margin;
      return rho > 0.0 ? DiscReach(path, p, p.x, p.y, rho, f, bBack) : f;
    };
    // Where the nearest outline span is an arc, what lies within r of it
    // beyond its circle and within its sweep is buried: from p on, the span
    // is held on to where it leaves the circle of radius r about the arc's
    // (the arc's own offset, less the shape's slack). Told without samples
    // where the span keeps off the arc's circle and turns one way about its
    // centre (a line, or an arc whose circle holds that centre), by less
    // than half a turn: then a stretch whose ends lie within a sweep of at
    // most half a turn lies within it all along.
    const auto byArc = [&](const C3dPoint& p, double f, bool bBack) {
      if (hint < 0 || hint >= static_cast<int>(o.shapes.size())) return f;
      const Shape& q = o.shapes[hint];
      if (q.kind != Shape::kArcPart && q.kind != Shape::kCircle) return f;
      const CSpan& t = path.span;
      double least = 0.0;  // the span's circle or line from the centre, at least
      if (t.IsArc()) {
        const double apart = std::sqrt(Dist2(t.m_ptCentre.x, t.m_ptCentre.y, q.cx, q.cy));
        if (!(apart < t.m_dRadius)) return f;
        least = t.m_dRadius - apart;
      } else {
        const double vx = t.m_ptEnd.x - t.m_ptStart.x, vy = t.m_ptEnd.y - t.m_ptStart.y;
        const double v = std::sqrt(vx * vx + vy * vy);
        least = std::fabs(vx * (q.cy - t.m_ptStart.y) - vy * (q.cx - t.m_ptStart.x)) / v;
      }
      if (!(least > q.r)) return f;
      const double rho = q.r + r - q.slack - kClearRounding;
      if (!(Dist2(p.x, p.y, q.cx, q.cy) < rho * rho)) return f;
      const bool bPart = q.kind == Shape::kArcPart;
      Shape::Swept sweep{};
      if (bPart) {
        sweep = q.SweptOf();
        if (!(sweep.se >= 0.0) || !sweep.Holds(p.x - q.cx, p.y - q.cy)) return f;
      }
      const double to = DiscReach(path, p, q.cx, q.cy, rho, f, bBack);
      if (!(std::fabs(to - f) >= step)) return f;
      if (bPart) {
        if (!(std::fabs(to - f) * path.length < quadrel::kPi * least)) return f;
        const C3dPoint at = path.At(to);
        if (!sweep.Holds(at.x - q.cx, at.y - q.cy)) return f;
      }
      return to;
    };
    // The raw span's own contour span, found where first asked for (from
    // every hint the same one).
    int source = -1;
    // Where the disc about the outline point nearest to p holds the span
    // on to (to), the disc about another outline point within limit of p
    // may hold it farther, all it passes being buried as well. The raw
    // offset of a small arc or corner sweeps round beside the contour, and
    // the point nearest to p moves only about halfway towards the span's
    // own contour span each step (the fillets' walks took eight); the disc
    // about an outline point a few spans from that one holds nearly all of
    // the rest at once. From that span, found from hint by its number
    // (SpanNumbered; for a corner passed over, the span before it), the
    // outline spans at doubling distances on towards hint, from the one
    // from spans on, are asked while their discs hold the span farther.
    // bFarther tells whether one did, and from receives half the distance
    // of the one that held it farthest (nearer the rim of what is buried,
    // an outline point must lie farther from the span's own for its disc
    // to hold p).
    const auto bySource = [&](const C3dPoint& p, double f, double to, bool bBack, bool& bFarther, int& from) {
      bFarther = false;
      const int count = static_cast<int>(o.shapes.size());
      if (hint < 0 || hint >= count) return to;
      if (source < 0) source = SpanNumbered(live, hint, s.m_nLine);
      if (source < 0 || source == hint) return to;
      const int way = source < hint ? 1 : -1, apart = std::abs(hint - source);
      int best = 0;
      for (int k = std::max(1, from); k < apart; k *= 2) {
        const double held = HeldAlong(path, o.shapes[static_cast<size_t>(source + way * k)], p, p, limit, f, bBack);
        if (bBack ? held < to : held > to) {
          to = held;
          bFarther = true;
          best = k;
        } else if (bFarther) {
          break;
        }
      }
      if (bFarther) from = best / 2;
      return to;
    };
    const auto bury = [&](double f, bool bBack) {
      int& endHint = bBack ? endHints[1] : endHints[0];
      bool bFirst = true, bArc = false;
      // Whether the walk asks the arcs (told when first needed), and how
      // far their moves took it.
      int arcs = 0;
      double moved = 0.0;
      // Whether the last step was a source's disc's, and how far from the
      // source the next one asked lies.
      bool bSource = false;
      int sourceFrom = 1;
      while (bBack ? f > 0.0 : f < 1.0) {
        const C3dPoint p = path.At(f);
        if (bFirst && endHint >= 0) hint = endHint;
        double to = byOutline(p, f, bBack, !bArc);
        bSource = false;
        if (to != f) to = bySource(p, f, to, bBack, bSource, sourceFrom);
        if (bFirst) endHint = hint;
        bFirst = false;
        bArc = false;
        if (bClose && !(std::fabs(to - f) >= step)) {
          if (arcs == 0) arcs = arcsWorth() ? 1 : -1;
          if (arcs > 0) {
            to = byArc(p, f, bBack);
            bArc = std::fabs(to - f) >= step;
            if (bArc) moved += std::fabs(to - f) * path.length;
          }
        }
        if (!(std::fabs(to - f) >= step) && !mitres.Empty()) to = byMitre(p, f, bBack);
        if (!(std::fabs(to - f) >= step)) break;
        f = to;
      }
      // Where a source's disc took the walk to the span's other end, hint
      // is still the span nearest to where that step began: it is found
      // for the end, as a walk along the outline would have left it (the
      // short spans asked next start from it).
      if (bSource && (bBack ? !(f > 0.0) : !(f < 1.0))) {
        const C3dPoint p = path.At(f);
        NearHere(o, p.x, p.y, hint, walked);
      }
      if (arcs > 0) {
        ++arcWalks;
        arcFar += moved > overlap ? 1 : 0;
      }
      return f;
    };
    // Buried whole at once where the outline comes nearer to its middle than
    // limit less half its length.
    const C3dPoint mid = path.At(0.5);
    const double deep = limit - 0.5 * path.length * (1.0 + 1e-9) - 1e-12;
    if (deep > 0.0 && OutlineDistance(o, mid.x, mid.y, deep, hint, walked, true, deep, kSearchBudget) < deep) {
      n = CLinkList::DeleteNode(n);
      if (!n) break;
      continue;
    }
    const double from = bury(0.0, false);
    const double to = from < 1.0 ? bury(1.0, true) : from;
    if (!(to > from)) {
      n = CLinkList::DeleteNode(n);
      if (!n) break;
      continue;
    }
    // The run left reaches overlap beyond its ends, its line or circle
    // unchanged.
    ++left;
    const double reach = overlap / path.length;
    const double f0 = std::max(0.0, from - reach), f1 = std::min(1.0, to + reach);
    if (f0 == 0.0 && f1 == 1.0) {
      wholes += bCounted ? 1 : 0;
      continue;
    }
    const C3dPoint start = path.At(f0), end = path.At(f1);
    CSpan& part = *n->pSpan;
    if (f0 > 0.0) part.m_ptStart = start;
    if (f1 < 1.0) part.m_ptEnd = end;
    if (part.IsLine()) part.m_ptCentre = part.m_ptStart;
    part.CalcAngles();
    if (trimmed) {
      constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
      const bool bStart = f0 > 0.0, bEnd = f1 < 1.0;
      trimmed->push_back({&part, bStart ? start.x : kNone, bStart ? start.y : kNone, bEnd ? end.x : kNone,
                          bEnd ? end.y : kNone});
    }
  }
  if (trimmed) trimmed->shrink_to_fit();
  return left;
}

}  // namespace offsetsel
