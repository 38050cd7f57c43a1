/*
 * Turns contours into a polygon of points, with curves replaced by chords, then measures it, tests
 * points against it and uses it to cut and trim span lists. The polygon closes itself: the last
 * point joins the first without being repeated. SetFromList also keeps a pointer to the caller's
 * list, which the crossing and splitting methods read for exact spans while the point tests use
 * the chords. That list is not owned, so it has to outlive its use here.
 */
#include "toolpath/ClipPolygon.h"

#include <cmath>
#include <new>

#include "quadrel/Quadrel.h"
#include "toolpath/Geometry.h"
#include "toolpath/LinkList.h"

namespace {

// Marks "no value": the centroid of a degenerate polygon, or the distance when no edge qualifies.
constexpr double kHuge = 1e32;
constexpr double kBorderTol = 1e-5;
constexpr double kJoinTol = 1e-5;
// Serves both as an area difference and as a distance between centroids in IsConvex.
constexpr double kConvexTol = 0.01;
// Arcs are never cut into more chords than this, whatever the tolerance.
constexpr int kMaxChords = 1 << 20;

int ChordCount(double length, double radius) {
  const double step = CClipPolygon::GetChordStep(radius);
  // Written as negated comparisons so that NaN, too, ends in a single chord.
  if (!(step > 0.0) || !(length >= 0.0)) return 1;
  // Rounding down and adding one keeps each chord's arc within the step: length 10 at step 3 gives
  // 4 chords of 2.5. The cap is applied before the cast, as a value beyond int's range could not
  // be converted.
  const double n = std::floor(length / step) + 1.0;
  return n > kMaxChords ? kMaxChords : static_cast<int>(n);
}

}  // namespace

int CClipPolygon::GetChordCount(double length, double radius) { return ChordCount(length, radius); }

namespace {

// Distance along a span from its start to a point on it.
double DistanceAlong(const CSpan& span, const C3dPoint& p) {
  // An arc is measured along its sweep in its own direction, because straight distance would not
  // order points on it correctly past a half turn.
  if (span.IsArc()) return CSpan::ArcLength(span.m_ptStart, span.m_ptCentre, p, span.m_nDir);
  return span.m_ptStart.Distance(p);
}

}  // namespace

// ---- Building -------------------------------------------------------------------------

void CClipPolygon::RemoveAll() {
  m_Points.RemoveAll();
  m_pList = nullptr;
  m_pGeometry = nullptr;
}

bool CClipPolygon::AddPoint(const C3dPoint& p) {
  try {
    // Running out of memory becomes a false result here, which the builders pass on after clearing
    // the points.
    m_Points.Add(p);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool CClipPolygon::AddPoints(const C3dPoint* points, int count) {
  // Points added before a failure stay in the polygon.
  for (int i = 0; i < count; ++i)
    if (!AddPoint(points[i])) return false;
  return true;
}

void CClipPolygon::RemoveLast() {
  if (!m_Points.IsEmpty()) m_Points.RemoveAt(m_Points.GetSize() - 1);
}

bool CClipPolygon::SetFromGeometry(const CGeometry& geometry) {
  m_Points.RemoveAll();
  m_pList = nullptr;
  m_pGeometry = &geometry;
  bool ok = true;
  // Each span adds only its end, so an open contour needs its start first. In a closed one the
  // last end already is the start: four lines of a square give four points, while three lines left
  // open also give four.
  if (!geometry.IsEmpty() && !geometry.IsClosed()) ok = AddPoint(geometry.GetStartPoint());
  for (POSITION pos = geometry.GetHeadPosition(); ok && pos;) {
    const C3dBase* span = geometry.GetNext(pos);
    switch (span->Identify()) {
      case quadrel::kSpanLine:
        ok = AddPoint(span->GetEndPoint());
        break;
      case quadrel::kSpanArc: {
        const C3dArc& arc = *static_cast<const C3dArc*>(span);
        // A tiny arc contributes its end alone.
        if (arc.radius > 1e-5) {
          const int n = ChordCount(arc.SpanLength(), arc.radius);
          // Only inner points are computed; the end is then taken from the arc itself, so that no
          // rounding parts it from the next span.
          for (int k = 1; ok && k < n; ++k) ok = AddPoint(arc.PointAt(static_cast<double>(k) / n));
        }
        if (ok) ok = AddPoint(arc.end);
        break;
      }
      case quadrel::kSpanBezier: {
        // The span is const, so the curve is broken into lines on a copy.
        C3dBezier bezier(*static_cast<const C3dBezier*>(span));
        bezier.Vector();
        const int n = bezier.EnumVector();
        for (int i = 0; ok && i < n; ++i) ok = AddPoint(bezier.GetVector(i).end);
        break;
      }
      default:
        break;  // points and other kinds add nothing
    }
  }
  if (!ok) m_Points.RemoveAll();
  return ok;
}

bool CClipPolygon::AddChordPoints(const CSpan& arc) {
  // Adds the inner points only, leaving the end to the caller: 4 chords give points at 1/4, 2/4
  // and 3/4.
  const int n = ChordCount(arc.GetLength(), arc.m_dRadius);
  for (int k = 1; k < n; ++k)
    if (!AddPoint(arc.PointAt(static_cast<double>(k) / n))) return false;
  return true;
}

bool CClipPolygon::AddSpanPoints(const CLinkNode* first, const CLinkNode* last) {
  if (!first || !first->pSpan || !last || !last->pSpan) return true;
  // The start is added unless the run closes on itself exactly, Z included. New points are
  // appended to those already held, yet a failure here clears them all.
  if (first->pSpan->m_ptStart.DistanceXYZ(last->pSpan->m_ptEnd) != 0.0 &&
      !AddPoint(first->pSpan->m_ptStart)) {
    m_Points.RemoveAll();
    return false;
  }
  for (const CLinkNode* node = first; node && node->pSpan; node = node->pNext) {
    const CSpan& span = *node->pSpan;
    if (span.IsArc()) {
      if (span.m_dRadius > 0.0) {
        AddChordPoints(span);  // a lost chord point only shortens this arc's chords
      } else {
        // The last node must be checked here too, since continue skips the check below and the
        // walk would run on past the requested range.
        if (node == last) break;
        continue;
      }
    }
    if (!AddPoint(span.m_ptEnd)) {
      m_Points.RemoveAll();
      return false;
    }
    if (node == last) break;
  }
  return true;
}

bool CClipPolygon::SetFromSpans(const CLinkNode* first, const CLinkNode* last) {
  // This also drops the list pointer, so a polygon built from a node range has no list for
  // CrossesList or SplitAtIntersections to use.
  RemoveAll();
  return AddSpanPoints(first, last);
}

bool CClipPolygon::SetFromList(CLinkList& list) {
  m_Points.RemoveAll();
  m_pGeometry = nullptr;
  m_pList = &list;
  if (list.IsEmpty()) return true;
  if (!AddSpanPoints(list.GetHeadNode(), list.GetTailNode())) {
    m_Points.RemoveAll();
    return false;
  }
  return true;
}

// ---- Measures -------------------------------------------------------------------------

int CClipPolygon::ComputeAreaAndCentroid(const CArray<C3dPoint>& points, C3dPoint& centroid,
                                         double& area) {
  area = 0.0;
  centroid = C3dPoint(kHuge, kHuge, 0.0);
  const INT_PTR n = points.GetSize();
  if (n < 3) return kTooFewPoints;
  double a2 = 0.0, sx = 0.0, sy = 0.0;
  for (INT_PTR i = 0; i < n; ++i) {
    // Point 0 is paired with the last point, which supplies the closing edge.
    const C3dPoint& p = points[i == 0 ? n - 1 : i - 1];
    const C3dPoint& q = points[i];
    // The cross products sum to twice the signed area, positive when anticlockwise. For the square
    // (0,0), (2,0), (2,2), (0,2) they are 0, 0, 4 and 4, so the area is 4; sx is 24 and the
    // centroid's x is 24 / (3 * 8) = 1.
    const double c = p.x * q.y - q.x * p.y;
    a2 += c;
    sx += (p.x + q.x) * c;
    sy += (p.y + q.y) * c;
  }
  area = a2 / 2.0;
  // Besides points in a line, a figure of eight with equal lobes lands here, as its signed halves
  // cancel; the centroid keeps its marker value.
  if (a2 == 0.0) return kZeroArea;
  centroid = C3dPoint(sx / (3.0 * a2), sy / (3.0 * a2), 0.0);
  return kAreaOk;
}

int CClipPolygon::GetCentroid(C3dPoint& centroid, double& area) const {
  return ComputeAreaAndCentroid(m_Points, centroid, area);
}

int CClipPolygon::GetOrientation() const {
  C3dPoint centroid;
  double area = 0.0;
  if (GetCentroid(centroid, area) != kAreaOk) return kDegenerate;
  return area > 0.0 ? kAnticlockwise : kClockwise;
}

double CClipPolygon::GetMaxRadius(C3dPoint& centroid) const {
  double area = 0.0;
  // A degenerate polygon leaves the centroid at kHuge, which makes the radius equally huge; an
  // empty one gives 0.
  GetCentroid(centroid, area);
  double best = 0.0;
  for (const C3dPoint& p : m_Points) best = std::max(best, centroid.Distance(p));
  return best;
}

bool CClipPolygon::GetEdgeDistanceRange(double& minDist, double& maxDist, C3dPoint& centroid) const {
  minDist = kHuge;
  maxDist = -kHuge;
  const int n = GetCount();
  if (n == 0) return false;
  double area = 0.0;
  GetCentroid(centroid, area);
  for (int i = 1; i <= n; ++i) {
    // The round with i == n handles the closing edge from the last point to the first.
    const C3dLine edge(m_Points[i - 1], m_Points[i == n ? 0 : i]);
    const double d = std::fabs(edge.Distance(centroid));
    minDist = std::min(minDist, d);
    maxDist = std::max(maxDist, d);
  }
  return true;
}

bool CClipPolygon::GetMaxEdgeDistance(C3dPoint& centroid, double& distance) const {
  double least = 0.0;
  return GetEdgeDistanceRange(least, distance, centroid);
}

double CClipPolygon::GetListExtentSize() const {
  if (!m_pList) return 0.0;
  const C3dRect extent = m_pList->GetExtent();
  if (extent.IsInvalid()) return 0.0;
  return std::max(extent.Width(), extent.Height());
}

// ---- Point tests ----------------------------------------------------------------------

bool CClipPolygon::IsInside(const C3dPoint& p) const {
  const int n = GetCount();
  // Counts the edges crossed by a ray from p towards larger x; an odd count means inside.
  bool inside = false;
  for (int i = 0; i < n; ++i) {
    const C3dPoint& a = m_Points[i == 0 ? n - 1 : i - 1];
    const C3dPoint& b = m_Points[i];
    // An end at exactly the ray's height counts as below it, so a corner on the ray is not counted
    // twice where the outline passes through. Level edges drop out here as well, which keeps the
    // division below from meeting a zero height.
    if ((a.y > p.y) == (b.y > p.y)) continue;
    if (a.x <= p.x && b.x <= p.x) continue;
    if (a.x > p.x && b.x > p.x) {
      inside = !inside;
      continue;
    }
    // Ordering the ends by x makes an edge give the same rounded crossing whichever way it is
    // travelled. For p = (1, 1) and the edge (0, 0) to (4, 2), x is 0 + 1 * 4 / 2 = 2, to the
    // right of p, so it counts.
    const C3dPoint& lo = a.x < b.x ? a : b;
    const C3dPoint& hi = a.x < b.x ? b : a;
    const double x = lo.x + (p.y - lo.y) * (hi.x - lo.x) / (hi.y - lo.y);
    if (x > p.x) inside = !inside;
  }
  return inside;
}

double CClipPolygon::DistanceToBoundary(const C3dPoint& p) const {
  const int n = GetCount();
  if (n < 2) return kHuge;
  double best = kHuge;
  for (int i = 0; i < n && best > 0.0; ++i) {
    const C3dPoint& a = m_Points[i == 0 ? n - 1 : i - 1];
    const C3dPoint& b = m_Points[i];
    const C3dLine edge(a, b);
    C3dLine normalA, normalB;
    normalA.Normal(a, edge);
    normalB.Normal(b, edge);
    // An edge counts only if p lies between the normals at its two ends. A point diagonally beyond
    // a corner, such as (3, 3) for a square from 0 to 2, matches no edge and gets kHuge.
    if (normalA.WhichSide(p) == normalB.WhichSide(p)) continue;
    best = std::min(best, std::fabs(edge.Distance(p)));
  }
  return best;
}

int CClipPolygon::Classify(const C3dPoint& p) const {
  // The border comes first because IsInside may answer either way for a point on an edge.
  if (DistanceToBoundary(p) <= kBorderTol) return kOnBorder;
  return IsInside(p) ? kInside : kOutside;
}

bool CClipPolygon::CrossesList(const CSpan& span) const {
  if (!m_pList) return false;
  for (const CLinkNode* node = m_pList->GetHeadNode(); node; node = node->pNext) {
    const CSpan& other = *node->pSpan;
    if (other.IsPoint()) continue;
    C3dPoint p[2];
    const int n = CSpan::Intersect(span, other, p[0], p[1]);
    // A lone solution with an arc is passed over as a mere touch.
    if (n == 0 || (n == 1 && (span.IsArc() || other.IsArc()))) continue;
    for (int i = 0; i < n && i < 2; ++i)
      if (!IsEndPointOf(p[i], span) && span.IsOnSpan(p[i]) && other.IsOnSpan(p[i])) return true;
  }
  return false;
}

// ---- Shape ----------------------------------------------------------------------------

int CClipPolygon::FindExtremeIndex(int side) const {
  if (side < kTop || side > kLeft) return -1;
  int best = -1;
  for (int i = 0; i < GetCount(); ++i) {
    if (best < 0) {
      best = i;
      continue;
    }
    const C3dPoint& p = m_Points[i];
    const C3dPoint& q = m_Points[best];
    const bool better = (side == kTop && p.y > q.y) || (side == kRight && p.x > q.x) ||
                        (side == kBottom && p.y < q.y) || (side == kLeft && p.x < q.x);
    // The comparisons are strict, so among equal extremes the earliest point wins.
    if (better) best = i;
  }
  return best;
}

int CClipPolygon::FindNextHullIndex(const C3dPoint& from, double& angle) const {
  int best = -1;
  double bestAngle = quadrel::kTwoPi;
  double bestDist = 0.0;
  for (int i = 0; i < GetCount(); ++i) {
    const C3dPoint& p = m_Points[i];
    const double d = from.Distance(p);
    if (d == 0.0) continue;
    const double a = from.Absang(p);
    // The angle may never fall below that of the previous hull edge, which keeps the walk turning
    // one way. Of points in the same direction the nearest wins, so points along a hull edge are
    // kept as well.
    if (a < angle) continue;
    if (best < 0 || a < bestAngle || (a == bestAngle && d < bestDist)) {
      best = i;
      bestAngle = a;
      bestDist = d;
    }
  }
  angle = best < 0 ? quadrel::kTwoPi : bestAngle;
  return best;
}

bool CClipPolygon::GetConvexHull(CArray<C3dPoint>& hull) const {
  hull.RemoveAll();
  const int start = FindExtremeIndex(kBottom);
  if (start < 0) return false;
  hull.Add(m_Points[start]);
  C3dPoint current = m_Points[start];
  double angle = 0.0;
  // Walks anticlockwise from the lowest point; the size limit ends the walk even if it never meets
  // the start again.
  while (hull.GetSize() <= GetCount()) {
    const int next = FindNextHullIndex(current, angle);
    // The start is compared by value, as another entry may repeat it. The closing edge can also
    // point at angle 0, below the angle reached: from (0, 0) back to a start at (2, 0) no next
    // point is found, and that ends the hull too.
    if (next < 0 || m_Points[next] == m_Points[start]) break;
    hull.Add(m_Points[next]);
    current = m_Points[next];
  }
  return !hull.IsEmpty();
}

bool CClipPolygon::HasPointInsideExtremeQuad() const {
  // A quick rejection for IsConvex: a point inside the quadrilateral of the four extreme points
  // cannot be a corner of a convex outline. With four points or fewer there is nothing to test.
  if (GetCount() <= 4) return false;
  CClipPolygon quad;
  int corner[4];
  for (int side = kTop; side <= kLeft; ++side) {
    corner[side - 1] = FindExtremeIndex(side);
    quad.AddPoint(m_Points[corner[side - 1]]);
  }
  for (int i = 0; i < GetCount(); ++i) {
    if (i == corner[0] || i == corner[1] || i == corner[2] || i == corner[3]) continue;
    if (quad.IsInside(m_Points[i])) return true;
  }
  return false;
}

bool CClipPolygon::IsConvex() const {
  if (GetCount() == 0 || HasPointInsideExtremeQuad()) return false;
  CArray<C3dPoint> hull;
  GetConvexHull(hull);
  C3dPoint c1, c2;
  double a1 = 0.0, a2 = 0.0;
  GetCentroid(c1, a1);
  ComputeAreaAndCentroid(hull, c2, a2);
  // A dent makes the hull larger than the polygon. Areas are compared without sign because the
  // polygon may run clockwise while the hull does not. Fewer than three points pass as convex,
  // both areas being 0 and both centroids the same marker.
  return std::fabs(std::fabs(a1) - std::fabs(a2)) < kConvexTol && c1.Distance(c2) < kConvexTol;
}

// ---- Span lists -------------------------------------------------------------------------

bool CClipPolygon::SplitAtIntersections(CLinkList& list) const {
  // Without a stored list, or when given that same list, nothing is cut.
  if (m_pList && m_pList != &list) {
    for (CLinkNode* node = list.GetHeadNode(); node; node = node->pNext) {
      CSpan& a = *node->pSpan;
      if (a.IsPoint()) continue;
      for (const CLinkNode* bn = m_pList->GetHeadNode(); bn; bn = bn->pNext) {
        const CSpan& b = *bn->pSpan;
        if (b.IsPoint()) continue;
        C3dPoint p[2];
        const int n = CSpan::Intersect(a, b, p[0], p[1]);
        if (n == 0 || (n == 1 && (a.IsArc() || b.IsArc()))) continue;
        bool used[2] = {false, false};
        for (int i = 0; i < n && i < 2; ++i)
          used[i] = !IsEndPointOf(p[i], a) && a.IsOnSpan(p[i]) && b.IsOnSpan(p[i]);
        // Moves a sole usable crossing into slot 0, which the code below relies on.
        if (!used[0] && used[1]) {
          p[0] = p[1];
          used[0] = true;
          used[1] = false;
        }
        if (!used[0]) continue;
        const int count = used[1] ? 2 : 1;
        double s[2] = {DistanceAlong(a, p[0]), count > 1 ? DistanceAlong(a, p[1]) : 0.0};
        // Cuts have to follow the span's travel, or the pieces would overlap and run backwards.
        if (count == 2 && s[0] > s[1]) {
          SwapPoints(p[0], p[1]);
          std::swap(s[0], s[1]);
        }
        const double length = a.GetLength();
        if (length > 0.0)
          for (int i = 0; i < count; ++i)
            p[i].z = a.m_ptStart.z + (s[i] / length) * (a.m_ptEnd.z - a.m_ptStart.z);
        const C3dPoint oldEnd = a.m_ptEnd;
        // Piece i runs from ends[i] to ends[i + 1]. One cut uses p0 to the old end; two cuts use
        // p0 to p1, then p1 to the old end.
        C3dPoint ends[3] = {p[0], count > 1 ? p[1] : oldEnd, oldEnd};
        // The node keeps the first stretch and goes on against the remaining spans of the stored
        // list. The later stretches become new nodes behind it, which the outer loop reaches in
        // turn.
        a.m_ptEnd = p[0];
        a.CalcAngles();
        CLinkNode* after = node;
        for (int i = 0; i < count; ++i) {
          CSpan piece = a;
          piece.m_ptStart = ends[i];
          piece.m_ptEnd = ends[i + 1];
          if (piece.m_ptStart == piece.m_ptEnd) continue;
          piece.CalcAngles();
          if (CLinkNode* inserted = CLinkList::InsertAfter(after, piece)) after = inserted;
        }
      }
    }
  }
  return !list.IsEmpty();
}

bool CClipPolygon::ClipList(CLinkList& list, const C3dRect& rect) const {
  // Cutting first matters: the test below judges a whole span by its ends and middle, which would
  // fail for one that still crosses the outline.
  SplitAtIntersections(list);
  for (CLinkNode* node = list.GetHeadNode(); node; node = node->pNext) {
    const CSpan& s = *node->pSpan;
    if ((IsOutside(s.m_ptStart) || IsOutside(s.m_ptEnd)) && IsOutside(s.PointAt(0.5)))
      node = CLinkList::DeleteNode(node);
  }
  // Bridges gaps between neighbours in the list; the last span is not joined to the first.
  for (CLinkNode* node = list.GetHeadNode(); node && node->pNext; node = node->pNext) {
    CSpan& here = *node->pSpan;
    CSpan& next = *node->pNext->pSpan;
    if (here.m_ptEnd.Distance(next.m_ptStart) <= kJoinTol) continue;
    rect.Edge(here.m_ptEnd);
    rect.Edge(next.m_ptStart);
    CSpan bridge(here.m_ptEnd, next.m_ptStart);
    bridge.m_nID = here.m_nID;
    // Stepping onto the bridge spares a test of it against the span it already meets.
    if (CLinkNode* inserted = CLinkList::InsertAfter(node, bridge)) node = inserted;
  }
  return !list.IsEmpty();
}

// ---- Helpers --------------------------------------------------------------------------

double CClipPolygon::GetChordStep(double radius) {
  const double t = g_ArcTolerance;
  // This is the square of half the chord that bows by t, from r*r - (r - t)*(r - t). Using the
  // half as the whole step makes the real bow about a quarter of t: radius 10 and t = 0.1 give a
  // step of 1.41 and a bow of about 0.025. A radius of t / 2 or less has no such root, and t
  // itself is the step.
  const double v = 2.0 * radius * t - t * t;
  return v > 0.0 ? std::sqrt(v) : t;
}

void CClipPolygon::SwapPoints(C3dPoint& a, C3dPoint& b) { std::swap(a, b); }

// Within the length tolerance: a crossing found again on a piece cut at it
// lies a few units in the last place from the piece's end, not on it, and
// cutting there again would cut on without end.
bool CClipPolygon::IsEndPointOf(const C3dPoint& p, const CSpan& span) {
  return CSpan::SamePointXY(p, span.m_ptStart) || CSpan::SamePointXY(p, span.m_ptEnd);
}
