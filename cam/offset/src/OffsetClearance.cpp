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
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "OffsetSelect.h"
#include "core/StringTable.h"
#include "offset/SpanIndex.h"

using namespace offsetsel;

namespace {

constexpr double kClearanceShrink = 1.5e-4;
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
constexpr int kLeafSize = 4;

// The four points of a piece whose clearance from the contour is checked.
struct PieceSamples {
  explicit PieceSamples(const CSpan& piece)
      : points{piece.m_ptStart, piece.PointAt(kSampleNearEnd), piece.PointAt(1.0 - kSampleNearEnd), piece.m_ptEnd} {}
  C3dPoint points[4];
};

// Contour spans that make up the outline a piece must keep clear of; a
// datum marker is no part of it.
bool IsOutline(const CSpan& k) { return !k.IsPoint() && k.m_nType != CSpan::kOffset && k.m_nState != 0; }

// The verdict on a piece that needs no contour: 0 or 1, or −1 when the
// contour spans must be asked.
int PieceVerdict(const COffsetEngine& e, const CSpan& piece, double d, bool bStrict) {
  if (piece.m_nState == 0) return 0;
  if (piece.m_nState & COffsetEngine::kLeadIn) return 1;
  if (piece.m_ptStart.Distance(piece.m_ptEnd) < e.m_dMinSpanLength) return 0;
  if (d == 0.0 && !bStrict) return 1;
  return -1;
}

// The exact tests ClearOf makes: the crossing test and one circle test per
// sample.
constexpr unsigned kCrossingTest = 1u;
constexpr unsigned kAllTests = 0x1fu;
constexpr unsigned SampleTest(int i) { return 2u << i; }

// 0 when contour span k rejects the piece: it crosses the piece, or comes
// nearer than r to one of its samples. Only the tests named are made; the
// others must be known to pass.
int ClearOf(const COffsetEngine& e, const CSpan& piece, const PieceSamples& samples, const CSpan& k, double r,
            unsigned tests = kAllTests) {
  C3dPoint p1, p2;
  bool f1 = false, f2 = false;
  if (tests & kCrossingTest) {
    const int crossings = CSpan::IntersectOnSpans(piece, k, p1, p2, f1, f2);
    if (crossings == 2 && (f1 || f2)) return 0;
    if (crossings == 1 && f1) return 0;
  }
  if (r <= 0.0 || e.m_bFastCheck) return 1;
  const double radius = r - kClearanceShrink;
  for (int i = 0; i < 4; ++i) {
    if (!(tests & SampleTest(i))) continue;
    const C3dPoint& sample = samples.points[i];
    const CSpan circle(quadrel::kArcCCW, radius, sample);
    const int hits = CSpan::IntersectOnSpans(circle, k, p1, p2, f1, f2);
    if (hits == 2 && f1 && f2) return 0;
    if (hits == 1 && k.IsOnSpan(p1) && !CSpan::TouchesCircle(k, circle)) return 0;
    if (radius - sample.Distance(k.m_ptStart) > e.m_dOffsetTolerance) return 0;
    if (radius - sample.Distance(k.m_ptEnd) > e.m_dOffsetTolerance) return 0;
  }
  return 1;
}

// ---------------------------------------------------------------- shapes

struct Box {
  double x0 = 0.0, y0 = 0.0, x1 = -1.0, y1 = -1.0;

  void Add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  void Add(const Box& b) {
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
  }
  void Grow(double by) {
    x0 -= by;
    y0 -= by;
    x1 += by;
    y1 += by;
  }
};

Box BoxAt(double x, double y) { return Box{x, y, x, y}; }

// Whether the boxes come within reach of each other.
bool Near(const Box& a, const Box& b, double reach) {
  const double dx = std::max({0.0, a.x0 - b.x1, b.x0 - a.x1});
  const double dy = std::max({0.0, a.y0 - b.y1, b.y0 - a.y1});
  return dx * dx + dy * dy <= reach * reach;
}

double Dist2(double ax, double ay, double bx, double by) {
  const double dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

// Squared distance from p to the segment a-b.
double SegmentDist2(double ax, double ay, double bx, double by, double px, double py) {
  const double dx = bx - ax, dy = by - ay;
  const double wx = px - ax, wy = py - ay;
  const double along = wx * dx + wy * dy;
  if (along <= 0.0) return wx * wx + wy * wy;
  const double length2 = dx * dx + dy * dy;
  if (along >= length2) return Dist2(px, py, bx, by);
  const double cross = wx * dy - wy * dx;
  return cross * cross / length2;
}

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
  double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0;  // ends
  double cx = 0.0, cy = 0.0, r = 0.0;             // circle
  // Part of a circle: the sweep anticlockwise from f to t, about the centre.
  double fx = 0.0, fy = 0.0, tx = 0.0, ty = 0.0;
  double slack = 0.0;
  Box box;  // of the shape grown by slack

  bool Intersected() const { return kind <= kCircle; }
  // Whether the direction (vx, vy) from the centre lies within the sweep.
  bool Within(double vx, double vy) const {
    const double se = fx * ty - fy * tx, sv = fx * vy - fy * vx, ve = vx * ty - vy * tx;
    return se >= 0.0 ? (sv >= 0.0 && ve >= 0.0) : !(sv < 0.0 && ve < 0.0);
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
    switch (kind) {
      case kSegment:
        return SegmentFarther(sx, sy, ex, ey, px, py, reach);
      case kArcPart:
        if (Within(px - cx, py - cy)) return RadialClear(px, py, reach);
        return EndsClear(px, py, reach * reach);
      case kCircle:
        return RadialClear(px, py, reach);
      case kEnds:
        return EndsClear(px, py, reach * reach);
      default:
        return false;
    }
  }
  // How far the shape reaches from the segment a-b, slack included.
  double ReachFrom(double ax, double ay, double bx, double by) const {
    const double ends =
        std::sqrt(std::max(SegmentDist2(ax, ay, bx, by, sx, sy), SegmentDist2(ax, ay, bx, by, ex, ey)));
    if (kind == kSegment || kind == kEnds) return ends + slack;
    const double chord2 = Dist2(sx, sy, ex, ey);
    const double fLength = std::hypot(fx, fy), tLength = std::hypot(tx, ty);
    if (kind == kArcPart && fx * ty - fy * tx > 1e-6 * fLength * tLength && r * r >= chord2 / 4.0) {
      // At most half a turn: within its rise of its chord.
      const double rise = r - std::sqrt(r * r - chord2 / 4.0);
      return ends + rise + 2.0 * slack;
    }
    return std::sqrt(SegmentDist2(ax, ay, bx, by, cx, cy)) + r + 2.0 * slack;
  }
};

bool Finite(const C3dPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Shape ShapeOf(const CSpan& s) {
  Shape sh;
  if (!Finite(s.m_ptStart) || !Finite(s.m_ptEnd)) return sh;
  sh.sx = s.m_ptStart.x;
  sh.sy = s.m_ptStart.y;
  sh.ex = s.m_ptEnd.x;
  sh.ey = s.m_ptEnd.y;
  sh.box = BoxAt(sh.sx, sh.sy);
  sh.box.Add(sh.ex, sh.ey);
  if (s.IsLine()) {
    // On the span: within kTol of the line of its equation and of its box.
    const double a = s.m_dA, b = s.m_dB, c = s.m_dC;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || std::fabs(a * a + b * b - 1.0) > 1e-9) {
      return Shape();
    }
    const double off = std::max(std::fabs(a * sh.sx + b * sh.sy + c), std::fabs(a * sh.ex + b * sh.ey + c));
    sh.kind = Shape::kSegment;
    sh.slack = off + 3.0 * kTol;
    sh.box.Grow(sh.slack);
    return sh;
  }
  if (s.IsArc()) {
    // On the span: within kTol of its circle and inside the sweep between
    // its ends, or anywhere round the circle when the ends meet.
    const double r = s.m_dRadius;
    if (!Finite(s.m_ptCentre) || !(r >= 0.0) || !std::isfinite(r)) return Shape();
    sh.cx = s.m_ptCentre.x;
    sh.cy = s.m_ptCentre.y;
    sh.r = r;
    const double off = std::max(std::fabs(std::hypot(sh.sx - sh.cx, sh.sy - sh.cy) - r),
                                std::fabs(std::hypot(sh.ex - sh.cx, sh.ey - sh.cy) - r));
    sh.slack = off + 2.0 * kTol;
    if (std::hypot(sh.sx - sh.ex, sh.sy - sh.ey) <= 2.0 * kTol) {
      sh.kind = Shape::kCircle;
      sh.box.Add(Box{sh.cx - r, sh.cy - r, sh.cx + r, sh.cy + r});
      sh.box.Grow(sh.slack);
      return sh;
    }
    sh.kind = Shape::kArcPart;
    const bool ccw = s.m_nDir != quadrel::kArcCW;
    sh.fx = (ccw ? sh.sx : sh.ex) - sh.cx;
    sh.fy = (ccw ? sh.sy : sh.ey) - sh.cy;
    sh.tx = (ccw ? sh.ex : sh.sx) - sh.cx;
    sh.ty = (ccw ? sh.ey : sh.sy) - sh.cy;
    // The axis extremes the sweep passes.
    if (sh.Within(r, 0.0)) sh.box.Add(sh.cx + r, sh.cy);
    if (sh.Within(0.0, r)) sh.box.Add(sh.cx, sh.cy + r);
    if (sh.Within(-r, 0.0)) sh.box.Add(sh.cx - r, sh.cy);
    if (sh.Within(0.0, -r)) sh.box.Add(sh.cx, sh.cy - r);
    sh.box.Grow(sh.slack);
    return sh;
  }
  sh.kind = Shape::kEnds;
  sh.slack = kTol;
  sh.box.Grow(sh.slack);
  return sh;
}

// Bitwise equality of every value of two spans.
bool SameValues(const CSpan& a, const CSpan& b) {
  const auto same = [](double x, double y) { return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y); };
  const auto samePoint = [&](const C3dPoint& p, const C3dPoint& q) {
    return same(p.x, q.x) && same(p.y, q.y) && same(p.z, q.z);
  };
  return a.m_nType == b.m_nType && a.m_nDir == b.m_nDir && a.m_nState == b.m_nState && a.m_nID == b.m_nID &&
         a.m_nLine == b.m_nLine && samePoint(a.m_ptStart, b.m_ptStart) && samePoint(a.m_ptCentre, b.m_ptCentre) &&
         samePoint(a.m_ptEnd, b.m_ptEnd) && same(a.m_dA, b.m_dA) && same(a.m_dB, b.m_dB) && same(a.m_dC, b.m_dC) &&
         same(a.m_dStartAngle, b.m_dStartAngle) && same(a.m_dEndAngle, b.m_dEndAngle) &&
         same(a.m_dRadius, b.m_dRadius);
}

// ---------------------------------------------------------------- outline

// The outline spans of a contour (copies, in list order), their shapes and
// a tree over runs of consecutive spans: each node holds its spans within
// rad of the segment from its first span's start to its last span's end,
// and within its box.
struct COutline {
  struct Node {
    double ax, ay, bx, by, rad;
    Box box;
    int first = 0;  // leaf: its items in m_order
    int count = 0;  // 0 for an inner node
    int skip = 0;   // the node after this one's subtree
  };

  explicit COutline(const CLinkList& contour) {
    for (const CLinkNode* n = contour.GetHeadNode(); n; n = n->pNext) {
      if (!IsOutline(*n->pSpan)) continue;
      spans.push_back(*n->pSpan);
      shapes.push_back(ShapeOf(*n->pSpan));
      if (shapes.back().kind == Shape::kUnknown) {
        unknown.push_back(static_cast<int>(spans.size()) - 1);
      } else {
        order.push_back(static_cast<int>(spans.size()) - 1);
      }
    }
    nodes.reserve(2 * (order.size() / kLeafSize + 1));
    if (!order.empty()) Build(0, static_cast<int>(order.size()));
  }

  // Whether the contour's outline spans are still these, value for value.
  bool Matches(const CLinkList& contour) const {
    size_t i = 0;
    for (const CLinkNode* n = contour.GetHeadNode(); n; n = n->pNext) {
      if (!IsOutline(*n->pSpan)) continue;
      if (i == spans.size() || !SameValues(*n->pSpan, spans[i])) return false;
      ++i;
    }
    return i == spans.size();
  }

  void Build(int first, int count) {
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
    node.box = head.box;
    for (int i = first; i < first + count; ++i) {
      const Shape& s = shapes[order[i]];
      node.rad = std::max(node.rad, s.ReachFrom(node.ax, node.ay, node.bx, node.by));
      node.box.Add(s.box);
    }
    // Rounding of the squared distances the walks compare.
    node.rad += 1e-9 * (1.0 + node.rad);
    if (count <= kLeafSize) {
      node.first = first;
      node.count = count;
    } else {
      const int half = count / 2;
      Build(first, half);
      Build(first + half, count - half);
    }
    node.skip = static_cast<int>(nodes.size());
    nodes[id] = node;
  }

  std::vector<CSpan> spans;
  std::vector<Shape> shapes;
  std::vector<int> order;    // spans in the tree
  std::vector<int> unknown;  // spans every piece asks
  std::vector<Node> nodes;
};

// The outline of the last contour met on this thread, kept while the
// contour's spans keep their values: the passes of a pocket share it.
thread_local std::shared_ptr<const COutline> t_outline;

std::shared_ptr<const COutline> OutlineOf(const CLinkList& contour) {
  if (!t_outline || !t_outline->Matches(contour)) t_outline = std::make_shared<const COutline>(contour);
  return t_outline;
}

}  // namespace

namespace offsetsel {

struct CPieceClearance::Impl {
  const COffsetEngine& e;
  std::shared_ptr<const COutline> outline;
  double d;
  double r;
  int lastReject = -1;
  // How far beyond the circle an end may lie and still be taken as inside
  // it (a negative offset tolerance).
  double loose = std::max(0.0, -e.m_dOffsetTolerance);
};

CPieceClearance::CPieceClearance(const COffsetEngine& e, const CLinkList& contour, double d)
    : m(new Impl{e, OutlineOf(contour), d, std::fabs(d)}) {}

CPieceClearance::~CPieceClearance() = default;

int CPieceClearance::Validate(const CSpan& piece) {
  const COffsetEngine& e = m->e;
  const int verdict = PieceVerdict(e, piece, m->d, false);
  if (verdict >= 0) return verdict;
  const COutline& o = *m->outline;
  const double r = m->r;
  const PieceSamples samples(piece);
  const Shape shape = ShapeOf(piece);
  if (shape.kind == Shape::kUnknown) {
    // Nothing is known of where its tests can fail: every span is asked.
    for (const CSpan& k : o.spans) {
      if (ClearOf(e, piece, samples, k, r) == 0) return 0;
    }
    return 1;
  }
  for (const int k : o.unknown) {
    if (ClearOf(e, piece, samples, o.spans[k], r) == 0) return 0;
  }
  const bool bCross = shape.Intersected();
  Box group = shape.box;
  for (const C3dPoint& p : samples.points) group.Add(p.x, p.y);
  const int nodes = static_cast<int>(o.nodes.size());

  if (e.m_bFastCheck || r < kSampleFilterFrom) {
    // By boxes alone: the crossing test, or below kSampleFilterFrom every
    // test of every span near the piece.
    if (e.m_bFastCheck && !bCross) return 1;
    const Box& near = e.m_bFastCheck ? shape.box : group;
    const double reach = e.m_bFastCheck ? kCrossReach : r + kClearanceReach + m->loose;
    const unsigned tests = e.m_bFastCheck ? kCrossingTest : kAllTests;
    for (int i = 0; i < nodes;) {
      const COutline::Node& node = o.nodes[i];
      if (!Near(node.box, near, reach)) {
        i = node.skip;
        continue;
      }
      for (int j = node.first; j < node.first + node.count; ++j) {
        const int k = o.order[j];
        const Shape& s = o.shapes[k];
        if (e.m_bFastCheck && !s.Intersected()) continue;
        if (Near(s.box, near, reach) && ClearOf(e, piece, samples, o.spans[k], r, tests) == 0) return 0;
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
  const double rho = 0.5 * std::hypot(group.x1 - group.x0, group.y1 - group.y0) * (1.0 + 1e-12) + 1e-12;
  // False when span k rejects the piece; only the tests it could fail are made.
  const auto clear = [&](int k) {
    const Shape& s = o.shapes[k];
    unsigned tests = 0;
    if (bCross && s.Intersected() && Near(s.box, shape.box, kCrossReach)) tests |= kCrossingTest;
    const double sampleReach = reach + s.slack;
    for (int t = 0; t < 4; ++t) {
      if (!s.Clear(samples.points[t].x, samples.points[t].y, sampleReach)) tests |= SampleTest(t);
    }
    if (tests == 0 || ClearOf(e, piece, samples, o.spans[k], r, tests) != 0) return true;
    m->lastReject = k;
    return false;
  };
  // Neighbouring pieces are mostly rejected by one span: it is asked first.
  if (m->lastReject >= 0 && !clear(m->lastReject)) return 0;
  for (int i = 0; i < nodes;) {
    const COutline::Node& node = o.nodes[i];
    if (SegmentFarther(node.ax, node.ay, node.bx, node.by, mx, my, reach + node.rad + rho)) {
      i = node.skip;
      continue;
    }
    for (int j = node.first; j < node.first + node.count; ++j) {
      if (!clear(o.order[j])) return 0;
    }
    i = node.count > 0 ? node.skip : i + 1;
  }
  return 1;
}

}  // namespace offsetsel

int COffsetEngine::SelectPieces(double d) {
  const CProgress progress(!m_bNoProgress, m_lstOffset.GetCount(), IDS_OFFSET_VERIFY_2);
  if (m_lstPasses.IsEmpty()) m_lstPasses.Init("Pass4.tmp");
  const bool bPlain = IsPlainOffsetSearch();
  std::unique_ptr<CPieceClearance> clearance;
  if (!bPlain) clearance = std::make_unique<CPieceClearance>(*this, m_lstContour, d);
  int kept = 0;
  for (CLinkNode* s = m_lstOffset.GetHeadNode(); s && m_nError == 0; s = s->pNext) {
    progress.Step();
    if (!KeepRunning()) break;
    const CSpan& piece = *s->pSpan;
    const int valid = bPlain ? ValidatePiece(piece, m_lstContour, d, false) : clearance->Validate(piece);
    if (valid != 1) continue;
    s->pSpan->m_nState = kOutput;
    if (!m_lstPasses.AddTail(*s->pSpan)) break;
    ++kept;
  }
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
