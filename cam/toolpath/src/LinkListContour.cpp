// Contour operations of the span list: splitting full circles and arcs at
// quadrant boundaries, probe lines, clipping a contour to a rectangle and
// joining the pieces along its edges, closing a turning profile along the
// stock rectangle and trimming it at the rectangle's left face.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "quadrel/C3dRect.h"
#include "quadrel/GeomHelpers.h"
#include "toolpath/Clip.h"
#include "toolpath/LinkList.h"

namespace {

constexpr double kTol = CSpan::kTol;
// Half-open window around an axis within which an arc end counts as lying
// on it, so that an arc of a quarter turn from there is not cut.
constexpr double kOnAxis = 0.01;
// Gap ends closer than this in x or y are joined straight; points this near
// a rectangle edge lie on it.
constexpr double kEdgeTol = 20.0 * kTol;
// The angle (in radians, as the chord over the radius) between an arc's
// ends beyond which its sweep tells a short arc from a circle however near
// the ends lie.
constexpr double kCircleGap = 1e-3;

// The four axis points of the arc's circle, in the order in which an arc
// leaving quadrant q (taken modulo 4) meets them.
C3dPoint AxisPoint(const CSpan& arc, int q, int step, double z) {
  static const int kAnticlockwise[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  static const int kClockwise[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const int(*table)[2] = step > 0 ? kAnticlockwise : kClockwise;
  const int* dir = table[((q % 4) + 4) % 4];
  return C3dPoint(arc.m_ptCentre.x + dir[0] * arc.m_dRadius,
                  arc.m_ptCentre.y + dir[1] * arc.m_dRadius, z);
}

bool SameXY(const C3dPoint& p, const C3dPoint& q) { return p.x == q.x && p.y == q.y; }

void SetLineStart(CSpan& line, const C3dPoint& p) {
  line.m_ptStart = p;
  line.m_ptCentre = p;
  line.CalcAngles();
}

void SetLineEnd(CSpan& line, const C3dPoint& p) {
  line.m_ptEnd = p;
  line.CalcAngles();
}

// Where a point lies on the rectangle's border, measured anticlockwise from
// the bottom-left corner; −1 when it lies on no edge. Edges are tried in the
// order right, left, top, bottom.
double BorderPosition(const C3dRect& r, const C3dPoint& p) {
  const double w = r.Width(), h = r.Height();
  if (NearlyEqual(p.x, r.high.x, kEdgeTol)) return w + (p.y - r.low.y);
  if (NearlyEqual(p.x, r.low.x, kEdgeTol)) return 2.0 * w + h + (r.high.y - p.y);
  if (NearlyEqual(p.y, r.high.y, kEdgeTol)) return w + h + (r.high.x - p.x);
  if (NearlyEqual(p.y, r.low.y, kEdgeTol)) return p.x - r.low.x;
  return -1.0;
}

// The corners met going round the border from position ue to position us
// the shorter way (anticlockwise on a tie), in the order of travel.
std::vector<C3dPoint> CornersBetween(const C3dRect& r, double ue, double us, double z) {
  const double w = r.Width(), h = r.Height();
  const double perimeter = 2.0 * (w + h);
  const double position[4] = {0.0, w, w + h, 2.0 * w + h};
  const C3dPoint corner[4] = {C3dPoint(r.low.x, r.low.y, z), C3dPoint(r.high.x, r.low.y, z),
                              C3dPoint(r.high.x, r.high.y, z), C3dPoint(r.low.x, r.high.y, z)};
  double ahead = us - ue;
  if (ahead < 0.0) ahead += perimeter;
  const bool anticlockwise = ahead <= perimeter - ahead;
  const double way = anticlockwise ? ahead : perimeter - ahead;
  std::vector<std::pair<double, C3dPoint>> met;
  for (int i = 0; i < 4; ++i) {
    double along = anticlockwise ? position[i] - ue : ue - position[i];
    if (along < 0.0) along += perimeter;
    if (along > kEdgeTol && along < way - kEdgeTol) met.emplace_back(along, corner[i]);
  }
  std::sort(met.begin(), met.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<C3dPoint> out;
  for (const auto& m : met) out.push_back(m.second);
  return out;
}

}  // namespace

bool CLinkList::SplitFullCircles(double tol) {
  for (CLinkNode* n = GetHeadNode(); n; n = n->pNext) {
    CSpan& arc = *n->pSpan;
    const double chord = arc.m_ptStart.Distance(arc.m_ptEnd);
    if (!arc.IsArc() || chord >= tol) continue;
    // A short arc of a fine contour also has its ends within tol: one that
    // runs less than half a turn to an end apart from its start (as the
    // span itself sees it) is no circle. Ends nearer than kTol are one
    // point, unless the arc is so small that they still lie clearly round
    // it from each other (a fillet of a few nanometres): split as a circle,
    // its second half ran nearly all the way round.
    const bool bApart = chord > kTol || chord > kCircleGap * arc.m_dRadius;
    if (bApart && std::fabs(arc.GetSweepAngle()) < quadrel::kPi) continue;
    CLinkNode* second = InsertAfter(n, arc);
    if (!second) return false;
    const C3dPoint opposite = arc.m_ptCentre * 2.0 - arc.m_ptStart;
    arc.m_ptEnd = opposite;
    arc.CalcAngles();
    second->pSpan->m_ptStart = opposite;
    second->pSpan->CalcAngles();
    n = second;
  }
  return true;
}

bool CLinkList::SplitArcAtQuadrants(CLinkNode* node) {
  if (!node || !node->pSpan || !node->pSpan->IsArc()) return true;
  CSpan& arc = *node->pSpan;
  const bool ccw = arc.m_nDir == quadrel::kArcCCW;
  const int step = ccw ? 1 : -1;
  const C3dPoint& c = arc.m_ptCentre;
  int qS = c.Quadra(arc.m_ptStart);
  int qE = c.Quadra(arc.m_ptEnd);
  const double sweep = std::fabs(arc.GetSweepAngle());
  const auto onAxis = [&](const C3dPoint& p) {
    return std::fabs(p.x - c.x) <= kOnAxis || std::fabs(p.y - c.y) <= kOnAxis;
  };
  const bool onAxisS = onAxis(arc.m_ptStart);
  const bool onAxisE = onAxis(arc.m_ptEnd);

  if (sweep >= quadrel::kTwoPi) qE = qS;
  if (qS == qE && sweep >= 3.0 * quadrel::kHalfPi - kOnAxis) {
    if (ccw) {
      qE += 4;
    } else {
      qS += 4;
    }
  }
  if (ccw && qS > qE) qE += 4;
  if (!ccw && qS < qE) qS += 4;

  if (sweep <= quadrel::kHalfPi + kOnAxis && (qS == qE || onAxisS || onAxisE)) return true;

  // The cut points take the arc's Z, so that a piece of a flat contour stays
  // flat and a boundary point on the arc's own start is recognised.
  const double z = arc.m_ptStart.z;
  C3dPoint from = arc.m_ptStart;
  bool madePiece = false;
  for (int q = qS; q != qE; q += step) {
    const C3dPoint k = AxisPoint(arc, q, step, z);
    if (!madePiece && SameXY(k, arc.m_ptStart)) continue;
    if (madePiece && SameXY(k, arc.m_ptEnd)) continue;
    CSpan piece(arc.m_nDir, from, c, k);
    piece.m_nState = 1;
    piece.m_nID = arc.m_nID;
    piece.m_nLine = arc.m_nLine;
    if (!InsertBefore(node, piece)) return false;
    madePiece = true;
    from = k;
  }
  arc.m_ptStart = from;
  arc.CalcAngles();
  return true;
}

bool CLinkList::SplitArcsAtQuadrants() {
  for (CLinkNode* n = GetHeadNode(); n; n = n->pNext) {
    if (n->pSpan->IsArc() && !SplitArcAtQuadrants(n)) return false;
  }
  return true;
}

void CLinkList::RemoveAxisLines() {
  for (CLinkNode* n = GetHeadNode(); n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    if (s.IsLine() && std::fabs(s.m_ptStart.y) < kTol && std::fabs(s.m_ptEnd.y) < kTol) {
      n = DeleteNode(n);
    }
  }
}

namespace {

// Calls take(point) for every crossing of probe with a span of the list that
// lies on both.
template <class Take>
void ForEachCrossing(const CLinkList& list, const CSpan& probe, Take take) {
  for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
    C3dPoint q[2];
    bool on[2];
    const int count = CSpan::IntersectOnSpans(*n->pSpan, probe, q[0], q[1], on[0], on[1]);
    for (int i = 0; i < count; ++i) {
      if (on[i]) take(q[i]);
    }
  }
}

}  // namespace

bool CLinkList::ClipLineToContour(C3dPoint& p1, C3dPoint& p2) {
  const double angle = p1.Absang(p2);
  C3dPoint from = p1, to = p2;
  from.OffsetPoint(angle, -CSpan::kExtension);
  to.OffsetPoint(angle, CSpan::kExtension);
  const CSpan probe(from, to);
  const double length = probe.GetLength();
  double bestStart = length, bestEnd = length;
  C3dPoint nearStart, nearEnd;
  bool found = false;
  ForEachCrossing(*this, probe, [&](const C3dPoint& q) {
    found = true;
    if (const double d = q.Distance(from); d < bestStart) {
      bestStart = d;
      nearStart = q;
    }
    if (const double d = q.Distance(to); d < bestEnd) {
      bestEnd = d;
      nearEnd = q;
    }
  });
  if (!found) return false;
  p1 = nearStart;
  p2 = nearEnd;
  return true;
}

bool CLinkList::FindFirstCrossing(const C3dPoint& p1, C3dPoint& p2) {
  CSpan ray = CSpan::MakeExtension(CSpan(p1, p2), true);
  SetLineStart(ray, p1);
  double best = 0.0;
  bool found = false;
  ForEachCrossing(*this, ray, [&](const C3dPoint& q) {
    const double d = q.Distance(ray.m_ptEnd);
    if (d > best) {
      best = d;
      p2 = q;
      found = true;
    }
  });
  return found;
}

namespace {

// Lengthens an open contour at both ends along its end tangents: an end line
// is moved, another end span gets the extension as a span of its own. With
// a clipper the extension is clipped first and used only when something of
// it is left.
bool ExtendEnds(CLinkList& list, CClip* clip) {
  CSpan& first = *list.GetHeadNode()->pSpan;
  CSpan ext = CSpan::MakeExtension(first, false);
  ext.m_nState = 1;
  if (!clip || (clip->ClipSpan(ext) && ext.GetLength() > kTol)) {
    if (first.IsLine()) {
      SetLineStart(first, ext.m_ptStart);
    } else if (!CLinkList::InsertBefore(list.GetHeadNode(), ext)) {
      return false;
    }
  }
  CSpan& last = *list.GetTailNode()->pSpan;
  ext = CSpan::MakeExtension(last, true);
  ext.m_nState = 1;
  if (!clip || (clip->ClipSpan(ext) && ext.GetLength() > kTol)) {
    if (last.IsLine()) {
      SetLineEnd(last, ext.m_ptEnd);
    } else if (!list.AddTail(ext)) {
      return false;
    }
  }
  return true;
}

// Joins the end e of one span to the start s of the next within the
// rectangle: straight, or along the border through the corners between
// them when both lie on its edges. Returns the last inserted node.
CLinkNode* JoinGap(CLinkNode* node, const C3dRect& rect, const C3dPoint& e, const C3dPoint& s) {
  std::vector<C3dPoint> path;
  const bool aligned = std::fabs(e.x - s.x) <= kEdgeTol || std::fabs(e.y - s.y) <= kEdgeTol;
  if (!aligned) {
    const double ue = BorderPosition(rect, e);
    const double us = BorderPosition(rect, s);
    if (ue >= 0.0 && us >= 0.0) path = CornersBetween(rect, ue, us, e.z);
  }
  path.push_back(s);
  C3dPoint from = e;
  for (const C3dPoint& to : path) {
    CSpan line(from, to);
    line.m_nState = 1;
    node = CLinkList::InsertAfter(node, line);
    if (!node) return nullptr;
    from = to;
  }
  return node;
}

}  // namespace

bool CLinkList::ClipToRect(const C3dRect& rect, bool bExtendOpen, bool bRemoveShort) {
  if (IsEmpty()) return false;
  DebugPoint(9);
  CClip clip;
  clip.SetWindow(rect);
  SplitArcsAtQuadrants();

  if (bExtendOpen && !IsClosed() && !ExtendEnds(*this, nullptr)) return false;

  DebugPoint(10);
  for (CLinkNode* n = GetHeadNode(); n; n = n->pNext) {
    if (!clip.ClipSpan(*n->pSpan)) {
      n = DeleteNode(n);
      continue;
    }
    CSpan piece;
    while (clip.GetNextPiece(piece)) {
      n = InsertAfter(n, piece);
      if (!n) return false;
    }
  }

  DebugPoint(11);
  if (bRemoveShort) {
    for (CLinkNode* n = GetHeadNode(); n; n = n->pNext) {
      if (n->pSpan->m_ptStart.Distance(n->pSpan->m_ptEnd) < kTol) n = DeleteNode(n);
    }
  }

  DebugPoint(12);
  for (CLinkNode* n = GetHeadNode(); n && n->pNext; n = n->pNext) {
    const C3dPoint e = n->pSpan->m_ptEnd;
    const C3dPoint s = n->pNext->pSpan->m_ptStart;
    if (e.Distance(s) <= kTol) continue;
    n = JoinGap(n, rect, e, s);
    if (!n) return false;
  }

  DebugPoint(13);
  if (!IsEmpty() && bExtendOpen && !IsClosed() && !ExtendEnds(*this, &clip)) return false;

  DebugPoint(15);
  SetID(1);
  DebugPoint(16);
  return !IsEmpty();
}

bool CLinkList::CloseAlongRect(const C3dRect& rect, int /*ignored*/, bool bLeft, bool bTop) {
  if (IsEmpty()) return false;
  const C3dPoint s = GetHeadNode()->pSpan->m_ptStart;
  const C3dPoint e = m_pTail->pSpan->m_ptEnd;
  if (s != e) {
    C3dPoint k = bTop ? (bLeft ? rect.TopRight() : rect.TopLeft())
                      : (bLeft ? rect.BottomLeft() : rect.BottomRight());
    k.z = e.z;
    const auto addLine = [&](const C3dPoint& from, const C3dPoint& to) {
      if (from.Distance(to) <= kTol) return true;
      CSpan line(from, to);
      line.m_nState = 1;
      return AddTail(line) != nullptr;
    };
    if (e.Distance(k) > kTol) {
      const C3dPoint mid = bTop ? C3dPoint(e.x, k.y, e.z) : C3dPoint(k.x, e.y, e.z);
      if (!addLine(e, mid) || !addLine(mid, k)) return false;
    }
    if (k.Distance(s) > kTol) {
      const C3dPoint mid = bTop ? C3dPoint(k.x, s.y, e.z) : C3dPoint(s.x, k.y, e.z);
      if (!addLine(k, mid) || !addLine(mid, s)) return false;
    }
  }
  DebugPoint(17);
  for (CLinkNode* n = GetHeadNode(); n && n->pNext; n = n->pNext) {
    CSpan& a = *n->pSpan;
    CSpan& b = *n->pNext->pSpan;
    if (!a.IsLine() || !b.IsLine()) continue;
    C3dPoint p1, p2;
    if (CSpan::FindOverlap(a, b, p1, p2) == 0) continue;
    SetLineStart(b, a.m_ptStart);
    n = DeleteNode(n);
  }
  DebugPoint(18);
  return !IsEmpty();
}

bool CLinkList::TrimAtRectLeft(bool bDescending, const C3dRect& rect) {
  DebugPoint(23);
  if (IsEmpty()) return false;
  const C3dPoint start = GetHeadNode()->pSpan->m_ptStart;
  if (IsClosed() && std::fabs(start.y) > kTol) return true;
  const double lastX = m_pTail->pSpan->m_ptEnd.x;
  const bool reversed = bDescending ? lastX > start.x : lastX < start.x;
  if (reversed) Reverse();

  const double left = rect.low.x;
  CLinkNode* cut = nullptr;
  for (CLinkNode* n = GetHeadNode(); n; n = n->pNext) {
    if (n->pSpan->GetExtent().low.x < left - kTol) {
      cut = n;
      break;
    }
  }
  if (cut) {
    const double fromY = rect.Centroid().y > 0.0 ? rect.high.y : rect.low.y;
    const CSpan probe(C3dPoint(left, fromY, 0.0), C3dPoint(left, 0.0, 0.0));
    CSpan& span = *cut->pSpan;
    C3dPoint p1, p2;
    bool on1 = false, on2 = false;
    const int n = CSpan::IntersectOnSpans(probe, span, p1, p2, on1, on2);
    if (n > 0 && on1) {
      span.m_ptEnd = p1;
      span.CalcAngles();
    } else if (n == 0 && span.IsLine() && span.SignedDistance(probe.m_ptStart) <= kTol) {
      span.CalcAngles();
    }
    while (cut->pNext) DeleteNode(cut->pNext);
  }
  if (reversed) Reverse();
  DebugPoint(24);
  return !IsEmpty();
}
