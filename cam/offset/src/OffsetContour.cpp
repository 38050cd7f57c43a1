// Offsetting a contour: raw offsets of every span, tangent extensions at
// open ends, re-joining neighbours at their intersections, splitting the
// raw offset where it crosses itself and keeping the pieces that stay clear
// of the contour.
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/CString.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "offset/OffsetEngine.h"
#include "offset/SpanIndex.h"

namespace {

constexpr double kJoined = 2.5e-5;        // neighbours this close are joined already
constexpr double kShortest = 1e-5;        // re-joined spans shorter than this are dropped
constexpr double kExtensionAngle = 1e-4;  // P lies ahead of an open end within this angle
constexpr double kTangentTouch = 0.001;   // a chord touching both circles
constexpr double kClearanceShrink = 1.5e-4;
constexpr double kSampleNearEnd = 0.05;
// How near two span boxes must come for the spans to share a point: points
// on a span lie within CSpan::kTol of its box.
constexpr double kTouchReach = 1e-4;

bool SameDirection(double a, double b, double tol) {
  double delta = std::fmod(std::fabs(a - b), 2.0 * quadrel::kPi);
  if (delta > quadrel::kPi) delta = 2.0 * quadrel::kPi - delta;
  return delta <= tol;
}

// How far p lies along the span from its start.
double PositionAlong(const CSpan& s, const C3dPoint& p) {
  if (s.IsArc()) {
    if (p.Distance(s.m_ptStart) <= CSpan::kTol) return 0.0;
    return CSpan::ArcLength(s.m_ptStart, s.m_ptCentre, p, s.m_nDir);
  }
  return s.m_ptStart.Distance(p);
}

bool Usable(const CSpan& s) { return s.m_nType != CSpan::kPoint && (s.m_nState & COffsetEngine::kLeadIn) == 0; }

class CProgress {
 public:
  CProgress(bool bShow, int count, UINT textId) : m_bShow(bShow) {
    if (m_bShow) GetProgressSink().BeginProgress(count, LoadResString(textId));
  }
  ~CProgress() {
    if (m_bShow) GetProgressSink().BeginProgress(0, "");
  }
  CProgress(const CProgress&) = delete;
  CProgress& operator=(const CProgress&) = delete;
  void Step() const {
    if (m_bShow) GetProgressSink().StepProgress();
  }

 private:
  bool m_bShow;
};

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

}  // namespace

int COffsetEngine::OffsetContour(double d) {
  CLinkList temp;
  temp.Init("Pass2.tmp");
  const CProgress progress(!m_bNoProgress, m_lstContour.GetCount(), IDS_OFFSET_PROGRESS);

  // Open ends: gather the contours first, since extending inserts nodes.
  struct Run {
    CLinkNode* first;
    CLinkNode* last;
    int count;
  };
  std::vector<Run> runs;
  for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) {
    if (n->pSpan->IsPoint()) continue;
    if (runs.empty() || runs.back().last->pSpan->m_nID != n->pSpan->m_nID) {
      runs.push_back({n, n, 0});
    }
    runs.back().last = n;
    ++runs.back().count;
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i + 1 == runs.size() && runs[i].count < 2) break;
    if (ExtendOpenContour(runs[i].last, runs[i].first) == 0) break;
  }

  // Raw offsets.
  for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) {
    progress.Step();
    const CSpan& s = *n->pSpan;
    CSpan o;
    if (s.Offset(d, o) != 0) continue;
    if (!m_bRollCorners && s.IsArc() && s.m_dRadius == 0.0) {
      CSpan in(o.m_ptStart, o.m_dStartAngle);
      CSpan out(o.m_ptEnd, o.m_dEndAngle);
      C3dPoint p;
      if (CSpan::IntersectLineLine(in, out, p) != 0) {
        in.m_ptEnd = p;
        out.m_ptStart = p;
        for (CSpan* mitre : {&in, &out}) {
          mitre->CalcAngles();
          mitre->m_nID = s.m_nID;
          mitre->m_nLine = s.m_nLine;
          mitre->m_nState = s.m_nState;
          temp.AddTail(*mitre);
        }
        continue;
      }
    }
    if (o.m_ptStart.Distance(o.m_ptEnd) > m_dMinSpanLength) temp.AddTail(o);
  }

  // Re-joining neighbours, contour by contour.
  CLinkNode* first = nullptr;
  CLinkNode* prev = nullptr;
  for (CLinkNode* n = temp.GetHeadNode(); n; n = n->pNext) {
    if (n->pSpan->IsPoint()) continue;
    if (!first || n->pSpan->m_nID != first->pSpan->m_nID) {
      if (first) {
        TrimPair(prev, first);
        const bool bOne = prev == first;
        if (first->pSpan->GetLength() < kShortest) CLinkList::DeleteNode(first);
        if (!bOne && prev->pSpan->GetLength() < kShortest) CLinkList::DeleteNode(prev);
      }
      first = n;
    }
    CLinkNode* partner = nullptr;
    if (n->pNext && n->pNext->pSpan->m_nID == n->pSpan->m_nID) {
      partner = n->pNext;
    } else if (n != first) {
      partner = first;
    }
    if (partner) TrimPair(n, partner);
    prev = n;
  }

  if (m_lstOffset.IsEmpty()) m_lstOffset.Init("Pass3.tmp");
  for (CLinkNode* n = temp.GetHeadNode(); n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    if (!s.IsPoint() && s.m_ptStart.Distance(s.m_ptEnd) > kShortest) m_lstOffset.AddTail(s);
  }
  return 1;
}

int COffsetEngine::ExtendOpenContour(CLinkNode* last, CLinkNode* first) {
  const CSpan& head = *first->pSpan;
  const CSpan& tail = *last->pSpan;
  if (tail.m_ptEnd.Distance(head.m_ptStart) <= m_dGapTolerance) return 1;
  CSpan e1 = CSpan::MakeExtension(head, false);
  CSpan e2 = CSpan::MakeExtension(tail, true);
  C3dPoint p;
  if (CSpan::IntersectLineLine(e1, e2, p) != 0 &&
      SameDirection(p.Absang(head.m_ptStart), e1.m_dStartAngle, kExtensionAngle) &&
      SameDirection(tail.m_ptEnd.Absang(p), e2.m_dStartAngle, kExtensionAngle)) {
    // Both ends run towards P: close the contour through it.
    e2.m_ptEnd = p;
    e2.CalcAngles();
    e1.m_ptStart = p;
    e1.m_ptCentre = p;
    e1.CalcAngles();
    CSpan corner;
    const bool bCorner = CSpan::MakeCorner(e2, e1, corner);
    corner.m_nState = 0;
    CLinkNode* at = CLinkList::InsertAfter(last, e2);
    if (at && bCorner) at = CLinkList::InsertAfter(at, corner);
    if (at) at = CLinkList::InsertAfter(at, e1);
    return at ? 1 : 0;
  }
  if (!CLinkList::InsertBefore(first, e1)) return 0;
  return CLinkList::InsertAfter(last, e2) ? 1 : 0;
}

int COffsetEngine::TrimPair(CLinkNode* nodeA, CLinkNode* nodeB) {
  CSpan& a = *nodeA->pSpan;
  CSpan& b = *nodeB->pSpan;
  if (a.m_ptEnd.Distance(b.m_ptStart) < kJoined || a.m_nID != b.m_nID) return 1;
  C3dPoint p1, p2;
  const int n = CSpan::Intersect(a, b, p1, p2);
  if (n == 0) return 1;
  const bool q1 = a.IsOnSpan(p1) && b.IsOnSpan(p1);
  const bool q2 = n == 2 && a.IsOnSpan(p2) && b.IsOnSpan(p2);
  if (!q1 && !q2) return 1;
  C3dPoint p = q1 ? p1 : p2;
  if (q1 && q2) {
    const auto touches = [&](const CSpan& arc) {
      if (p1.Distance(p2) <= CSpan::kTol) return true;
      const CSpan chord(p1, p2);
      return std::fabs(std::fabs(chord.SignedDistance(arc.m_ptCentre)) - arc.m_dRadius) <= kTangentTouch;
    };
    if (a.IsArc() && b.IsArc() && touches(a) && touches(b)) {
      p = CSpan::MidPointOf(p1, p2);
    } else {
      const double a1 = PositionAlong(a, p1), a2 = PositionAlong(a, p2);
      const double b1 = PositionAlong(b, p1), b2 = PositionAlong(b, p2);
      if (a2 > a1 && b2 < b1) {
        p = p2;
      } else if (a2 < a1 && b2 > b1) {
        p = p1;
      } else {
        const C3dPoint mid = CSpan::MidPointOf(a.m_ptEnd, b.m_ptStart);
        p = p1.Distance(mid) > p2.Distance(mid) ? p2 : p1;
      }
    }
  }
  p.z = (a.m_ptEnd.z + b.m_ptStart.z) / 2.0;
  a.m_ptEnd = p;
  b.m_ptStart = p;
  if (b.IsLine()) b.m_ptCentre = p;
  a.CalcAngles();
  b.CalcAngles();
  return 1;
}

void COffsetEngine::SplitAt(CLinkNode* node, const C3dPoint& p) const { SplitAtTwo(node, p, p); }

void COffsetEngine::SplitAtTwo(CLinkNode* node, C3dPoint p1, C3dPoint p2) const {
  CSpan& s = *node->pSpan;
  const double length = s.GetLength();
  if (length <= 0.0) return;
  const auto cut = [&](C3dPoint& p, double& t) {
    t = PositionAlong(s, p);
    p.z = s.m_ptStart.z + (t / length) * (s.m_ptEnd.z - s.m_ptStart.z);
    return t > CSpan::kTol && t < length - CSpan::kTol;
  };
  double t1 = 0.0, t2 = 0.0;
  bool in1 = cut(p1, t1);
  bool in2 = p1 != p2 && cut(p2, t2);
  if (in1 && in2 && t2 < t1) {
    std::swap(p1, p2);
  } else if (!in1 && in2) {
    p1 = p2;
    in1 = true;
    in2 = false;
  }
  if (!in1) return;
  const CSpan whole(s);
  std::vector<C3dPoint> ends{whole.m_ptStart, p1};
  if (in2) ends.push_back(p2);
  ends.push_back(whole.m_ptEnd);
  s.m_ptEnd = ends[1];
  s.CalcAngles();
  CLinkNode* at = node;
  for (size_t i = 1; i + 1 < ends.size(); ++i) {
    // The first part stays in the node; later parts that shrink to a point
    // are not kept.
    CSpan part(whole);
    part.m_ptStart = ends[i];
    if (part.IsLine()) part.m_ptCentre = ends[i];
    part.m_ptEnd = ends[i + 1];
    if (IsNear(part.m_ptStart, part.m_ptEnd)) continue;
    part.CalcAngles();
    CLinkNode* inserted = CLinkList::InsertAfter(at, part);
    if (inserted) at = inserted;
  }
}

namespace {

// Beyond this distance past the offset distance no contour span can reject
// a piece (the sample circles are smaller still).
constexpr double kClearanceReach = 1e-3;
constexpr double kSampleFilterFrom = 0.05;

// Visits the spans of a raw offset that may cross a span, in list order,
// while the list is being split: the nodes the plain search would visit,
// less those whose boxes lie apart (which never share a point). Every node
// remembers the raw span it came from; the parts of a split span lie in
// that span's box, which the index grows when a cut point lies a tolerance
// outside it.
class CCrossingSearch {
 public:
  explicit CCrossingSearch(CLinkList& list) : m_list(list) {
    std::vector<SpanBox> boxes;
    for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
      m_info[n] = Info{static_cast<int>(boxes.size()), static_cast<double>(boxes.size())};
      m_parts.push_back({n});
      boxes.push_back(BoxOfSpan(*n->pSpan));
    }
    m_index.Build(std::move(boxes));
  }

  // The nodes near a's present box, in list order.
  void Candidates(const CLinkNode* a, std::vector<CLinkNode*>& out) {
    out.clear();
    m_hits.clear();
    const SpanBox box = BoxOfSpan(*a->pSpan);
    m_index.Query(box, kTouchReach, m_hits);
    for (const int raw : m_hits) {
      for (CLinkNode* part : m_parts[raw]) {
        if (part != a && BoxesWithin(BoxOfSpan(*part->pSpan), box, kTouchReach)) out.push_back(part);
      }
    }
    std::sort(out.begin(), out.end(), [&](CLinkNode* p, CLinkNode* q) { return Key(p) < Key(q); });
  }

  double Key(const CLinkNode* node) const { return m_info.at(node).key; }

  // Takes in the parts a split inserted after node and the node's new
  // extent; true when parts were inserted.
  bool Update(CLinkNode* node) {
    Info& info = m_info.at(node);
    m_index.Grow(info.raw, BoxOfSpan(*node->pSpan));
    std::vector<CLinkNode*> fresh;
    CLinkNode* next = node->pNext;
    for (; next && m_info.find(next) == m_info.end(); next = next->pNext) fresh.push_back(next);
    if (fresh.empty()) return false;
    const int raw = info.raw;
    const double from = info.key;
    const double to = next ? m_info.at(next).key : from + 1.0;
    const double step = (to - from) / static_cast<double>(fresh.size() + 1);
    bool bRenumber = !(step > 0.0);
    for (size_t i = 0; i < fresh.size(); ++i) {
      const double key = from + step * static_cast<double>(i + 1);
      bRenumber = bRenumber || !(key > from && key < to);
      m_info[fresh[i]] = Info{raw, key};
      m_parts[raw].push_back(fresh[i]);
      m_index.Grow(raw, BoxOfSpan(*fresh[i]->pSpan));
    }
    if (bRenumber) Renumber();
    return true;
  }

 private:
  struct Info {
    int raw;     // the raw span the node came from
    double key;  // grows along the list
  };
  void Renumber() {
    double key = 0.0;
    for (CLinkNode* n = m_list.GetHeadNode(); n; n = n->pNext) m_info.at(n).key = key++;
  }

  CLinkList& m_list;
  CSpanIndex m_index;
  std::unordered_map<const CLinkNode*, Info> m_info;
  std::vector<std::vector<CLinkNode*>> m_parts;
  std::vector<int> m_hits;
};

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

int COffsetEngine::SplitAndSelect(double d) {
  // Splits a and b where they cross; true when they were cut.
  const auto splitPair = [this](CLinkNode* a, CLinkNode* b) {
    C3dPoint p1, p2;
    bool f1 = false, f2 = false;
    const int n = CSpan::IntersectOnSpans(*a->pSpan, *b->pSpan, p1, p2, f1, f2);
    if (n == 0 || (n == 1 && (a->pSpan->IsArc() || b->pSpan->IsArc()))) return false;
    if (f1 && IsNearEnd(p1, *a->pSpan) && IsNearEnd(p1, *b->pSpan)) f1 = false;
    if (n == 2 && f2 && IsNearEnd(p2, *a->pSpan) && IsNearEnd(p2, *b->pSpan)) f2 = false;
    if (!f1 && f2) {
      p1 = p2;
      f1 = true;
      f2 = false;
    }
    if (!f1) return false;
    if (f2) {
      SplitAtTwo(a, p1, p2);
      SplitAtTwo(b, p1, p2);
    } else {
      SplitAt(a, p1);
      SplitAt(b, p1);
    }
    return true;
  };
  if (d != 0.0) {
    const CProgress progress(!m_bNoProgress, m_lstOffset.GetCount(), IDS_OFFSET_VERIFY_1);
    const bool bPlain = IsPlainOffsetSearch();
    std::unique_ptr<CCrossingSearch> search;
    if (!bPlain) search = std::make_unique<CCrossingSearch>(m_lstOffset);
    std::vector<CLinkNode*> near;
    for (CLinkNode* a = m_lstOffset.GetHeadNode(); a && m_nError == 0; a = a->pNext) {
      if (!Usable(*a->pSpan)) continue;
      progress.Step();
      if (!KeepRunning()) break;
      if (bPlain) {
        for (CLinkNode* b = m_lstOffset.GetHeadNode(); b && m_nError == 0; b = b->pNext) {
          if (b != a && Usable(*b->pSpan)) splitPair(a, b);
        }
        continue;
      }
      // The same walk over the list, meeting only the spans near a: after
      // a split the search starts again behind the span just met, so the
      // new parts are met in the same order as in the plain walk.
      search->Candidates(a, near);
      size_t i = 0;
      while (i < near.size() && m_nError == 0) {
        CLinkNode* b = near[i++];
        if (!Usable(*b->pSpan) || !splitPair(a, b)) continue;
        const bool bNewA = search->Update(a);
        const bool bNewB = search->Update(b);
        if (!bNewA && !bNewB) continue;
        search->Candidates(a, near);
        const double met = search->Key(b);
        i = 0;
        while (i < near.size() && search->Key(near[i]) <= met) ++i;
      }
    }
  }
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
