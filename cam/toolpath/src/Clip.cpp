// Clipping lines and arcs to the clip window.
#include "toolpath/Clip.h"

#include <algorithm>
#include <utility>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

namespace {

// Most crossings of an arc with the four edges.
constexpr int kMaxCrossings = 10;
// Cohen-Sutherland moves one end per round, each round clearing a bit; a
// line still not settled after this many rounds lies outside.
constexpr int kMaxClipRounds = 8;

struct Crossing {
  C3dPoint point;
  double length;  // along the arc from its start
};

void SnapToBorder(const C3dRect& window, double& x, double& y) {
  auto snap = [](double& v, double low, double high) {
    if (v < low && v >= low - CSpan::kTol) v = low;
    if (v > high && v <= high + CSpan::kTol) v = high;
  };
  snap(x, window.low.x, window.high.x);
  snap(y, window.low.y, window.high.y);
}

}  // namespace

bool CClip::ClipSpan(CSpan& span) {
  m_Pieces.clear();
  m_nRead = 0;
  if (span.IsArc()) return ClipArc(span);
  if (!span.IsLine()) return true;

  const double before = span.m_dStartAngle;
  double x1 = span.m_ptStart.x, y1 = span.m_ptStart.y;
  double x2 = span.m_ptEnd.x, y2 = span.m_ptEnd.y;
  // An end just outside an edge (rounding, such as the lengthening of an
  // end face by 1000) lies on it: a line along the border is kept whole.
  SnapToBorder(m_Window, x1, y1);
  SnapToBorder(m_Window, x2, y2);
  if (!ClipLine(x1, y1, x2, y2)) return false;
  span.m_ptStart.x = x1;
  span.m_ptStart.y = y1;
  span.m_ptEnd.x = x2;
  span.m_ptEnd.y = y2;
  span.m_ptCentre = span.m_ptStart;
  span.CalcAngles();
  if (!CSpan::AnglesEqual(span.m_dStartAngle, before)) {
    // The clipper exchanged the ends: put them back, each end keeping its Z.
    std::swap(span.m_ptStart.x, span.m_ptEnd.x);
    std::swap(span.m_ptStart.y, span.m_ptEnd.y);
    span.m_ptCentre = span.m_ptStart;
    span.CalcAngles();
  }
  return true;
}

bool CClip::ClipBaseSpan(C3dBase& base) {
  const int kind = base.Identify();
  CSpan span(base);
  if (!ClipSpan(span)) return false;
  if (kind == quadrel::kSpanLine) {
    static_cast<C3dLine&>(base) = C3dLine(span.m_ptStart, span.m_ptEnd);
  } else if (kind == quadrel::kSpanArc) {
    static_cast<C3dArc&>(base) = C3dArc(span.m_nDir, span.m_ptStart, span.m_ptCentre, span.m_ptEnd);
  }
  return true;
}

bool CClip::GetNextPiece(CSpan& span) {
  if (m_nRead >= m_Pieces.size()) return false;
  span = m_Pieces[m_nRead++];
  return true;
}

int CClip::ComputeOutcode(double x, double y) const {
  int code = 0;
  if (x < m_Window.low.x) code |= kLeft;
  if (y > m_Window.high.y) code |= kAbove;
  if (x > m_Window.high.x) code |= kRight;
  if (y < m_Window.low.y) code |= kBelow;
  return code;
}

bool CClip::ClipLine(double& x1, double& y1, double& x2, double& y2) const {
  const double xmin = m_Window.low.x, ymin = m_Window.low.y;
  const double xmax = m_Window.high.x, ymax = m_Window.high.y;
  int c1 = ComputeOutcode(x1, y1);
  int c2 = ComputeOutcode(x2, y2);
  for (int round = 0; round < kMaxClipRounds; ++round) {
    if ((c1 | c2) == 0) return true;
    if ((c1 & c2) != 0) return false;
    if (c1 == 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(c1, c2);
    }
    if (c1 & kLeft) {
      y1 = (xmin - x1) * (y2 - y1) / (x2 - x1) + y1;
      x1 = xmin;
    } else if (c1 & kAbove) {
      x1 = (ymax - y1) * (x2 - x1) / (y2 - y1) + x1;
      y1 = ymax;
    } else if (c1 & kRight) {
      y1 = (xmax - x1) * (y2 - y1) / (x2 - x1) + y1;
      x1 = xmax;
    } else {
      x1 = (x2 - x1) * (ymin - y1) / (y2 - y1) + x1;
      y1 = ymin;
    }
    c1 = ComputeOutcode(x1, y1);
  }
  return (c1 | c2) == 0;
}

int CClip::IntersectEdge(const CSpan& edge, const CSpan& arc, C3dPoint& p1, C3dPoint& p2) const {
  C3dPoint q[2];
  const int n = CSpan::Intersect(edge, arc, q[0], q[1]);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const C3dPoint& p = q[i];
    const bool isEnd = (p.x == arc.m_ptStart.x && p.y == arc.m_ptStart.y) ||
                       (p.x == arc.m_ptEnd.x && p.y == arc.m_ptEnd.y);
    if (isEnd || !edge.IsOnSpan(p) || !arc.IsOnSpan(p)) continue;
    (kept == 0 ? p1 : p2) = p;
    ++kept;
  }
  return kept;
}

bool CClip::ClipArc(CSpan& arc) {
  const C3dRect extent = arc.GetExtent();
  if (m_Window.Contains(extent)) return true;
  if (!m_Window.Intersects(extent)) return false;

  // The edges at the arc's level, so that the cut points carry its Z.
  const double z = arc.m_ptStart.z;
  const C3dPoint tl(m_Window.low.x, m_Window.high.y, z), tr(m_Window.high.x, m_Window.high.y, z);
  const C3dPoint bl(m_Window.low.x, m_Window.low.y, z), br(m_Window.high.x, m_Window.low.y, z);
  const CSpan edges[4] = {CSpan(tr, tl), CSpan(tl, bl), CSpan(bl, br), CSpan(br, tr)};

  std::vector<Crossing> points;
  points.reserve(kMaxCrossings + 2);
  for (const CSpan& edge : edges) {
    C3dPoint p1, p2;
    const int n = IntersectEdge(edge, arc, p1, p2);
    if (n >= 1) points.push_back({p1, 0.0});
    if (n == 2) points.push_back({p2, 0.0});
  }
  for (Crossing& c : points) {
    c.length = CSpan::ArcLength(arc.m_ptStart, arc.m_ptCentre, c.point, arc.m_nDir);
  }
  std::stable_sort(points.begin(), points.end(),
                   [](const Crossing& a, const Crossing& b) { return a.length < b.length; });
  if (points.empty() || points.back().point.Distance(arc.m_ptEnd) > CSpan::kTol) {
    points.push_back({arc.m_ptEnd, 0.0});
  }
  if (arc.m_ptStart.Distance(points.front().point) > CSpan::kTol) {
    points.insert(points.begin(), {arc.m_ptStart, 0.0});
  }

  // Each stretch between neighbouring points lies wholly inside or wholly
  // outside; its middle point tells which. (Counting crossings instead would
  // go wrong where the arc touches an edge or passes through a corner, which
  // gives one point too many.)
  // An inside stretch that follows an inside stretch (a touch point between
  // them) extends the stored piece.
  C3dRect inside = m_Window;
  inside.InflateRect(CSpan::kTol);
  bool lastInside = false;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const C3dPoint& a = points[i].point;
    const C3dPoint& b = points[i + 1].point;
    if (a.Distance(b) <= CSpan::kTol) continue;
    CSpan piece(arc.m_nDir, a, arc.m_ptCentre, b);
    const bool in = inside.Contains(piece.PointAt(0.5));
    if (in && lastInside) {
      const C3dPoint from = m_Pieces.back().m_ptStart;
      piece = CSpan(arc.m_nDir, from, arc.m_ptCentre, b);
      m_Pieces.pop_back();
    }
    lastInside = in;
    if (!in) continue;
    piece.m_nState = arc.m_nState;
    piece.m_nID = arc.m_nID;
    piece.m_nLine = arc.m_nLine;
    AddPiece(piece);
  }
  return GetNextPiece(arc);
}
