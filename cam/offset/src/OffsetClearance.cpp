// Selection of the raw-offset pieces: a piece is kept when it crosses no
// contour span and no contour span comes nearer than the offset distance to
// its start, its end and two points near them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "OffsetSelect.h"
#include "core/StringTable.h"
#include "offset/SpanIndex.h"

using namespace offsetsel;

namespace {

constexpr double kClearanceShrink = 1.5e-4;
constexpr double kSampleNearEnd = 0.05;
// Beyond this distance past the offset distance no contour span can reject
// a piece (the sample circles are smaller still).
constexpr double kClearanceReach = 1e-3;
constexpr double kSampleFilterFrom = 0.05;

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

// Boxes that let ClearOf pass over the tests that cannot fail: the crossing
// test when k's box lies apart from the piece's, a sample's circle tests
// when k's box lies beyond the circle (the tangent tolerances of the
// intersections stay far below kCircleReach).
struct NearBoxes {
  SpanBox piece;
  SpanBox samples[4];
  SpanBox k;
};
constexpr double kCircleReach = 1e-4;

// XY distance from p to a line or arc span; 0 (near) for other spans.
double DistanceToSpan(const CSpan& k, const C3dPoint& p) {
  const double px = p.x, py = p.y;
  const auto toEnds = [&] {
    return std::min(std::hypot(px - k.m_ptStart.x, py - k.m_ptStart.y), std::hypot(px - k.m_ptEnd.x, py - k.m_ptEnd.y));
  };
  if (k.IsLine()) {
    const double dx = k.m_ptEnd.x - k.m_ptStart.x, dy = k.m_ptEnd.y - k.m_ptStart.y;
    const double length2 = dx * dx + dy * dy;
    if (length2 <= 0.0) return toEnds();
    const double t = std::clamp(((px - k.m_ptStart.x) * dx + (py - k.m_ptStart.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(px - (k.m_ptStart.x + t * dx), py - (k.m_ptStart.y + t * dy));
  }
  if (!k.IsArc()) return 0.0;
  const double cx = k.m_ptCentre.x, cy = k.m_ptCentre.y;
  const double vx = px - cx, vy = py - cy;
  const double radial = std::fabs(std::hypot(vx, vy) - k.m_dRadius);
  if (k.m_ptStart.Distance(k.m_ptEnd) <= CSpan::kTol) return radial;
  // Whether p's direction from the centre lies within the sweep, taken
  // anticlockwise from s to e.
  const bool ccw = k.m_nDir != quadrel::kArcCW;
  const C3dPoint& from = ccw ? k.m_ptStart : k.m_ptEnd;
  const C3dPoint& to = ccw ? k.m_ptEnd : k.m_ptStart;
  const double sx = from.x - cx, sy = from.y - cy, ex = to.x - cx, ey = to.y - cy;
  const double se = sx * ey - sy * ex, sv = sx * vy - sy * vx, ve = vx * ey - vy * ex;
  const bool bWithin = se >= 0.0 ? (sv >= 0.0 && ve >= 0.0) : !(sv < 0.0 && ve < 0.0);
  return bWithin ? radial : toEnds();
}

// 0 when contour span k rejects the piece: it crosses the piece, or comes
// nearer than r to one of its samples. Without boxes every test is made.
int ClearOf(const COffsetEngine& e, const CSpan& piece, const PieceSamples& samples, const CSpan& k, double r,
            const NearBoxes* near = nullptr) {
  C3dPoint p1, p2;
  bool f1 = false, f2 = false;
  if (!near || BoxesWithin(near->k, near->piece, kTouchReach)) {
    const int crossings = CSpan::IntersectOnSpans(piece, k, p1, p2, f1, f2);
    if (crossings == 2 && (f1 || f2)) return 0;
    if (crossings == 1 && f1) return 0;
  }
  if (r <= 0.0 || e.m_bFastCheck) return 1;
  const double radius = r - kClearanceShrink;
  for (int i = 0; i < 4; ++i) {
    const C3dPoint& sample = samples.points[i];
    if (near && (!BoxesWithin(near->k, near->samples[i], radius + kCircleReach) ||
                 DistanceToSpan(k, sample) > radius + kCircleReach)) {
      continue;
    }
    const CSpan circle(quadrel::kArcCCW, radius, sample);
    const int hits = CSpan::IntersectOnSpans(circle, k, p1, p2, f1, f2);
    if (hits == 2 && f1 && f2) return 0;
    if (hits == 1 && k.IsOnSpan(p1) && !CSpan::TouchesCircle(k, circle)) return 0;
    if (radius - sample.Distance(k.m_ptStart) > e.m_dOffsetTolerance) return 0;
    if (radius - sample.Distance(k.m_ptEnd) > e.m_dOffsetTolerance) return 0;
  }
  return 1;
}


// ValidatePiece through an index of the contour: a contour span can reject
// a piece only when it comes near the piece (a crossing) or near the circle
// of radius |d| about one of the piece's samples; the others are passed by
// on their boxes alone.
class CClearanceCheck {
 public:
  explicit CClearanceCheck(const CLinkList& contour) {
    for (const CLinkNode* n = contour.GetHeadNode(); n; n = n->pNext) {
      if (!IsOutline(*n->pSpan)) continue;
      m_outline.push_back(n->pSpan);
      m_boxes.push_back(BoxOfSpan(*n->pSpan));
    }
    m_index.Build(m_boxes);
  }

  int Validate(const COffsetEngine& e, const CSpan& piece, double d) {
    const int verdict = PieceVerdict(e, piece, d, false);
    if (verdict >= 0) return verdict;
    const double r = std::fabs(d);
    const SpanBox box = BoxOfSpan(piece);
    const PieceSamples samples(piece);
    NearBoxes near;
    near.piece = box;
    for (int i = 0; i < 4; ++i) {
      near.samples[i].x0 = near.samples[i].x1 = samples.points[i].x;
      near.samples[i].y0 = near.samples[i].y1 = samples.points[i].y;
    }
    // Below this distance the tangent tolerances of the circle tests are no
    // longer small beside the circle; every span near the piece is asked.
    const bool bNear = r >= kSampleFilterFrom || e.m_bFastCheck;
    const double reach = r - kClearanceShrink + kCircleReach;
    // The first span that rejects the piece ends the search.
    const auto clear = [&](int hit) {
      near.k = m_boxes[hit];
      return ClearOf(e, piece, samples, *m_outline[hit], r, bNear ? &near : nullptr) != 0;
    };
    if (!bNear) {
      return m_index.VisitIf([&](const SpanBox& b) { return BoxesWithin(b, box, r + kClearanceReach); }, clear) ? 1 : 0;
    }
    if (e.m_bFastCheck) {
      return m_index.VisitIf([&](const SpanBox& b) { return BoxesWithin(b, box, kTouchReach); }, clear) ? 1 : 0;
    }
    const auto nearPiece = [&](const SpanBox& b) {
      if (BoxesWithin(b, box, kTouchReach)) return true;
      for (const SpanBox& at : near.samples) {
        if (BoxesWithin(b, at, reach)) return true;
      }
      return false;
    };
    return m_index.VisitIf(nearPiece, clear) ? 1 : 0;
  }

 private:
  std::vector<const CSpan*> m_outline;
  std::vector<SpanBox> m_boxes;
  CSpanIndex m_index;
};

}  // namespace

int COffsetEngine::SelectPieces(double d) {
  const CProgress progress(!m_bNoProgress, m_lstOffset.GetCount(), IDS_OFFSET_VERIFY_2);
  if (m_lstPasses.IsEmpty()) m_lstPasses.Init("Pass4.tmp");
  const bool bPlain = IsPlainOffsetSearch();
  std::unique_ptr<CClearanceCheck> clearance;
  if (!bPlain) clearance = std::make_unique<CClearanceCheck>(m_lstContour);
  int kept = 0;
  for (CLinkNode* s = m_lstOffset.GetHeadNode(); s && m_nError == 0; s = s->pNext) {
    progress.Step();
    if (!KeepRunning()) break;
    const CSpan& piece = *s->pSpan;
    const int valid = bPlain ? ValidatePiece(piece, m_lstContour, d, false) : clearance->Validate(*this, piece, d);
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
