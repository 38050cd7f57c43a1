// Linear (hatch) area clearance: parallel passes at the clearance angle
// across the cutter-centre boundary, cut one way or zig-zag, and the moves
// along the boundary that join zig-zag passes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "OffsetClearSupport.h"
#include "offset/OffsetEngine.h"
#include "quadrel/Quadrel.h"
#include "toolpath/NodeList.h"

namespace {

// Crossings closer together than this along a hatch line are one, and boundary parts no longer
// than this are not output.
constexpr double kNodeTol = 0.0005;
// Only gives the base line a direction; ClipToRect sets the real ends, so the value does not limit
// the area hatched.
constexpr double kBaseLength = 100.0;
// The stepover shrinks by 5 % a try, from the whole of it down to a half.
constexpr int kStepoverTries = 11;
constexpr double kStepoverShrink = 0.05;

// With a list the spans are only collected and no entry is prepared; without one they are cut at
// once, with PrepareEntry called first for as long as m_bNewCut is clear.
void Output(COffsetEngine& e, const CSpan& s, CLinkList* outList) {
  if (outList) {
    outList->AddTail(s);
    return;
  }
  if (!e.m_bNewCut) e.PrepareEntry(s.m_ptStart.z);
  e.EmitSpan(&s);
}

CSpan Segment(const C3dPoint& a, const C3dPoint& b) {
  CSpan s(a, b);
  // MoveContourToClipList deletes spans in any other state. The ID of -1 marks a hatch segment as
  // belonging to no contour.
  s.m_nState = COffsetEngine::kOutput;
  s.m_nID = -1;
  return s;
}

// The part of span s between p and q (both on it), in its own direction.
CSpan Part(const CSpan& s, const C3dPoint& p, const C3dPoint& q) {
  CSpan out(s);
  // Heights come from the span, not from p and q, while the copy keeps an arc's centre, radius and
  // direction.
  out.m_ptStart = C3dPoint(p.x, p.y, s.m_ptStart.z);
  out.m_ptEnd = C3dPoint(q.x, q.y, s.m_ptEnd.z);
  out.CalcAngles();
  return out;
}

double PartLength(const CSpan& s, const C3dPoint& p, const C3dPoint& q) {
  // Two coinciding points on an arc count as no length, not as a full turn.
  if (s.IsArc()) return p.Distance(q) <= CSpan::kTol ? 0.0 : CSpan::ArcLength(p, s.m_ptCentre, q, s.m_nDir);
  return p.Distance(q);
}

// The four corners of rect, the first being where hatching at angle a
// starts (top is the greater Y).
void CornersFor(const C3dRect& r, double a, C3dPoint c[4]) {
  const double pi = quadrel::kPi;
  if (a > 0.0 && a < pi / 2.0) {
    c[0] = r.TopLeft(), c[1] = r.BottomRight(), c[2] = r.TopRight(), c[3] = r.BottomLeft();
  } else if (a > pi / 2.0 && a < pi) {
    c[0] = r.BottomLeft(), c[1] = r.TopRight(), c[2] = r.TopLeft(), c[3] = r.BottomRight();
  } else if (a > pi && a < 1.5 * pi) {
    c[0] = r.BottomRight(), c[1] = r.TopLeft(), c[2] = r.BottomLeft(), c[3] = r.TopRight();
  } else {
    // Also takes angle 0 and the exact quarter turns, as the tests above are strict: at angle 0
    // hatching starts along the top edge.
    c[0] = r.TopRight(), c[1] = r.BottomLeft(), c[2] = r.BottomRight(), c[3] = r.TopLeft();
  }
}

// The hatch line with its ends on the edges of rect, in its own direction.
CSpan ClipToRect(const CSpan& line, const C3dRect& r) {
  const double a = line.m_dA, b = line.m_dB, c = line.m_dC;
  C3dPoint p, q;
  // Solves for the coordinate with the larger divisor: for a unit normal, |a| up to 0.7 leaves |b|
  // at about 0.71 or more, so near-vertical and near-horizontal lines never divide by almost zero.
  // The ends lie on the extended lines of two opposite edges, so one may fall beyond a corner.
  if (std::fabs(a) <= 0.7) {
    p = C3dPoint(r.low.x, -(a * r.low.x + c) / b, line.m_ptStart.z);
    q = C3dPoint(r.high.x, -(a * r.high.x + c) / b, line.m_ptStart.z);
  } else {
    p = C3dPoint(-(b * r.low.y + c) / a, r.low.y, line.m_ptStart.z);
    q = C3dPoint(-(b * r.high.y + c) / a, r.high.y, line.m_ptStart.z);
  }
  const double dx = line.m_ptEnd.x - line.m_ptStart.x, dy = line.m_ptEnd.y - line.m_ptStart.y;
  // p always starts at the low edge, so a line running towards lower x comes out backwards and is
  // swapped. Hatch measures crossings from the start and relies on this.
  if ((q.x - p.x) * dx + (q.y - p.y) * dy < 0.0) std::swap(p, q);
  return CSpan(p, q);
}

// Crossings of every hatch line with the boundary, step factor f; false
// when the crossings cannot be paired.
bool Hatch(COffsetEngine& e, CNodeList& nodes, const CSpan& base, double side, double width, double f,
           const C3dRect& rect) {
  nodes.Init("NodeList.txt");
  // On the second try with a stepover of 0.7 and a tool of 10 this is 0.7 * 0.95 * 10 = 6.65.
  const double step = e.m_dStepover * f * e.m_dToolDiameter;
  const int estimate = step > 0.0 ? static_cast<int>(width / step) + 1 : 1;
  const CPassProgress progress(!e.m_bNoProgress, estimate, IDS_OFFSET_TOOLPATH);
  for (int i = 1;; ++i) {
    // Computed afresh from i, so rounding does not build up over many lines. A width of 100 with a
    // step of 7 gives lines at 0, 7 and so on to 98, which is 15 lines.
    const double offset = (i - 1) * step;
    // Without a step forward there is one line only.
    if (offset > width || (i > 1 && step <= 0.0)) break;
    CSpan moved;
    if (base.Offset(side * offset, moved) != 0) break;
    CSpan line = ClipToRect(moved, rect);
    // Turning every second line makes its crossings sort from the far end, which gives the zig-zag
    // order.
    if (e.m_nClearStyle == 2 && i % 2 == 0) line.Reverse();
    // One-way styles get a start node ahead of each line's crossings, from which LinearClear
    // begins the group. Zig-zag has none, because there the crossings themselves are paired.
    if (e.m_nClearStyle != 2) {
      CNodePoint start(line.m_ptStart);
      start.m_nKind = CNodePoint::kLineStart;
      start.m_nGroup = i;
      start.m_nSpanID = -1;
      nodes.AddTail(start);
    }
    const double ux = std::cos(line.m_dStartAngle), uy = std::sin(line.m_dStartAngle);
    std::vector<CNodePoint> crossings;
    for (CLinkNode* n = e.m_lstPasses.GetHeadNode(); n; n = n->pNext) {
      const CSpan& s = *n->pSpan;
      C3dPoint p1, p2;
      bool f1 = false, f2 = false;
      const int hits = CSpan::IntersectOnSpans(line, s, p1, p2, f1, f2);
      if (hits == 0) continue;
      // A single hit on an arc is passed over unless it falls on an end of an arc with an ID below
      // 2; a mere touch would upset the in-and-out count of the line.
      if (s.IsArc() && hits == 1 && !(s.m_nID < 2 && s.IsEndPoint(p1))) continue;
      for (int k = 0; k < hits; ++k) {
        if (!(k == 0 ? f1 : f2)) continue;
        const C3dPoint& p = k == 0 ? p1 : p2;
        CNodePoint node(C3dPoint(p.x, p.y, s.m_ptStart.z));
        node.m_nGroup = i;
        node.m_nSpanID = s.m_nID;
        node.m_nKind = CNodePoint::kCrossing;
        node.m_pSpanNode = n;
        node.m_dDistance = std::fabs((p.x - line.m_ptStart.x) * ux + (p.y - line.m_ptStart.y) * uy);
        crossings.push_back(node);
      }
    }
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const CNodePoint& a, const CNodePoint& b) { return a.m_dDistance < b.m_dDistance; });
    // Crossings at one place (a line through a vertex) count once.
    std::vector<CNodePoint> kept;
    for (size_t k = 0; k < crossings.size(); ++k) {
      // Drops a crossing in favour of the next, so the last of a cluster survives: distances 10.0,
      // 10.0003 and 25.0 leave 10.0003 and 25.0.
      if (k + 1 < crossings.size() && std::fabs(crossings[k].m_dDistance - crossings[k + 1].m_dDistance) <= kNodeTol) {
        continue;
      }
      kept.push_back(crossings[k]);
    }
    // A line that only touches the boundary cuts nothing.
    if (kept.size() == 1) kept.clear();
    // Three or more crossings of odd number cannot be split into ways in and out. The whole
    // attempt is given up, and LinearClear tries a smaller stepover, which shifts every line but
    // the first.
    if (kept.size() % 2 != 0) return false;
    for (const CNodePoint& node : kept) nodes.AddTail(node);
    progress.Step();
  }
  return true;
}

}  // namespace

// Hatches the boundary held in m_lstPasses, which must be filled beforehand; contourList serves
// only to check straight links. The crossings are gathered in full before any span is output, so a
// failed pairing leaves nothing half cut.
CEngineStatus COffsetEngine::LinearClear(const C3dRect& rect, const CLinkList& contourList, CLinkList* outList) {
  m_bStayDown = 0;
  m_nSide = 0;
  UpdateCutterComp(0);
  double a = std::fmod(m_dClearAngle * quadrel::kPi / 180.0, 2.0 * quadrel::kPi);
  // Brings negative angles into the range CornersFor expects: -45 degrees becomes 315 and starts
  // at the top right corner.
  if (a < 0.0) a += 2.0 * quadrel::kPi;
  C3dPoint corners[4];
  CornersFor(rect, a, corners);
  const C3dPoint& c0 = corners[0];
  const CSpan base(c0, C3dPoint(c0.x + kBaseLength * std::cos(a), c0.y + kBaseLength * std::sin(a), c0.z));
  double width = 0.0;
  // The farthest corner sets how far the lines must step: a 100 by 50 rectangle at 45 degrees
  // needs about 106.
  for (const C3dPoint& c : corners) width = std::max(width, std::fabs(base.SignedDistance(c)));
  // The lines step across towards the rectangle, whichever side of the
  // start corner's line it lies on.
  const double side = base.SignedDistance(rect.Centroid()) < 0.0 ? -1.0 : 1.0;

  RegisterClearMessages();
  // A crossing lost at an insert that failed for want of memory would pair
  // the wrong ones, a line across an island; a pass lost from the list
  // handed back, a gap. Nothing is cut or handed back then.
  const CInsertWatch inserts;
  const auto lost = [&] {
    m_nError = kErrFailed;
    return CEngineStatus::Failure(IDS_OFFSET_NO_MEMORY);
  };
  CNodeList nodes;
  bool paired = false;
  {
    const CPassProgress offsetting(!m_bNoProgress, 0, IDS_OFFSET_PROGRESS);
    for (int attempt = 0; attempt < kStepoverTries && !paired; ++attempt) {
      const double f = 1.0 - attempt * kStepoverShrink;
      paired = Hatch(*this, nodes, base, side, width, f, rect);
    }
  }
  // Asked before the pairing result, since a lost crossing can itself spoil the pairing and the
  // real cause would be misreported.
  if (inserts.Failed()) {
    nodes.Clear();
    return lost();
  }
  if (!paired) {
    nodes.Clear();
    return CEngineStatus::Failure(IDS_OFFSET_HATCH_FAILED);
  }

  int segments = 0;
  if (m_nClearStyle != 2) {
    for (CPointNode* start = nodes.GetHeadNode(); start && !StopRequested(*this);) {
      const int group = start->pPoint->m_nGroup;
      C3dPoint current = *start->pPoint;
      const CLinkNode* span = nullptr;
      // Removed before the search below, so that the start node is not found as a crossing of its
      // own line. Its group and position were copied above.
      CNodeList::DeleteNode(start);
      bool inside = false;
      C3dPoint enter;
      while (CPointNode* next = nodes.FindNearestInGroup(group, span, current)) {
        const C3dPoint p = *next->pPoint;
        span = next->pPoint->m_pSpanNode;
        CNodeList::DeleteNode(next);
        if (p.Distance(current) < kNodeTol) continue;
        if (inside) {
          Output(*this, Segment(enter, p), outList);
          ++segments;
        } else {
          enter = p;
        }
        // Crossings alternate between entering and leaving: at 10, 30, 50 and 70 along the line,
        // 10 to 30 and 50 to 70 are cut and the stretch between is left.
        inside = !inside;
        current = p;
      }
      start = nodes.GetHeadNode();
    }
  } else {
    int number = 0;
    for (CPointNode* n = nodes.GetHeadNode(); n; n = n->pNext, ++number) {
      // Renumbers the crossings in pairs across all lines, 1 1 2 2 3 3, so a line with four
      // crossings yields two passes. This holds only because Hatch lets through no line with an
      // odd count.
      n->pPoint->m_nGroup = number / 2 + 1;
      n->pPoint->m_nKind = number % 2 == 0 ? CNodePoint::kLineStart : CNodePoint::kCrossing;
    }
    CPointNode* node = nodes.GetHeadNode();
    while (node && !StopRequested(*this)) {
      const CNodePoint from = *node->pPoint;
      CNodeList::DeleteNode(node);
      CPointNode* other = nodes.FindFirstInGroup(from.m_nGroup);
      if (!other) break;
      const CNodePoint to = *other->pPoint;
      CNodeList::DeleteNode(other);
      Output(*this, Segment(from, to), outList);
      ++segments;
      // Either end of a remaining pair may be found, so the next pass can be cut from whichever
      // end is nearer. The node stays in the list until the loop comes round, which keeps the
      // reference below valid.
      node = nodes.IsEmpty() ? nullptr : nodes.FindNearest(to.m_nSpanID, true, to);
      if (!node) break;
      const CNodePoint& next = *node->pPoint;
      bool linked = false;
      if (m_bStraightLinks) {
        const CSpan link = Segment(to, next);
        linked = ValidatePiece(link, contourList, 0.0, true) == 1;
        // The link must be valid along both flanks of the tool as well as its centre: for a
        // diameter of 10, also 5 to either side.
        for (const double s : {0.5, -0.5}) {
          CSpan moved;
          if (!linked) break;
          linked = link.Offset(s * m_dToolDiameter, moved) == 0 &&
                   (moved.m_nState = kOutput, ValidatePiece(moved, contourList, 0.0, true) == 1);
        }
        if (linked) Output(*this, link, outList);
      }
      // The fallback when no straight link was made. Passes on different contours have no common
      // boundary to follow, so no joining move is output here.
      if (!linked && to.m_nSpanID == next.m_nSpanID) {
        FollowBoundary(m_lstPasses, to.m_pSpanNode, next.m_pSpanNode, to, next, outList);
      }
    }
  }
  nodes.Clear();
  if (!outList) EmitSpan(nullptr);
  if (outList && inserts.Failed()) {
    outList->RemoveAll();
    return lost();
  }
  // Lines without crossings count as properly paired, so a boundary that yields no pass is
  // recognised only by this count.
  if (segments == 0) return CEngineStatus::Failure(IDS_OFFSET_TOOL_TOO_BIG);
  return CEngineStatus();
}

// Joins two points on one contour along the shorter way round it. Each point must lie on the span
// of its node, and the contour's spans must be consecutive in the list. Missing nodes or different
// contours output nothing.
void COffsetEngine::FollowBoundary(const CLinkList& boundary, CLinkNode* fromNode, CLinkNode* toNode,
                                   const C3dPoint& fromPoint, const C3dPoint& toPoint, CLinkList* outList) {
  if (!fromNode || !toNode || !fromNode->pSpan || !toNode->pSpan) return;
  const C3dPoint& p = fromPoint;
  const C3dPoint& q = toPoint;
  if (fromNode == toNode) {
    const CSpan& s = *fromNode->pSpan;
    if (s.IsArc()) {
      // Along the span when q lies ahead of p on it, else back.
      const double ahead = PartLength(s, s.m_ptStart, q), behind = PartLength(s, s.m_ptStart, p);
      // The copy runs in the span's own direction and is turned when q lies behind p: with p 3
      // along the arc and q 1 along it, 1 < 3 reverses the direction.
      CSpan arc = Part(s, p, q);
      if (ahead < behind) arc.m_nDir = static_cast<uint16_t>(s.m_nDir == quadrel::kArcCW ? quadrel::kArcCCW
                                                                                          : quadrel::kArcCW);
      arc.CalcAngles();
      Output(*this, arc, outList);
    } else {
      CSpan line(C3dPoint(p.x, p.y, s.m_ptStart.z), C3dPoint(q.x, q.y, s.m_ptStart.z));
      line.m_nState = s.m_nState;
      line.m_nID = s.m_nID;
      Output(*this, line, outList);
    }
    return;
  }
  // The contour of from, as a ring.
  const int id = fromNode->pSpan->m_nID;
  if (toNode->pSpan->m_nID != id) return;
  CLinkNode* first = fromNode;
  while (!boundary.IsAnchor(first->pPrev) && first->pPrev->pSpan->m_nID == id) first = first->pPrev;
  CLinkNode* last = fromNode;
  while (last->pNext && last->pNext->pSpan->m_nID == id) last = last->pNext;
  double perimeter = 0.0;
  int count = 0;
  for (CLinkNode* n = first;; n = n->pNext) {
    perimeter += n->pSpan->GetLength();
    ++count;
    if (n == last) break;
  }
  // The list itself does not wrap from one contour's end to its start, so these two steps close
  // the ring between first and last.
  const auto nextOf = [&](CLinkNode* n) { return n == last ? first : n->pNext; };
  const auto prevOf = [&](CLinkNode* n) { return n == first ? last : n->pPrev; };

  // Sums the rest of the first span, the whole spans between and the last span up to q.
  double forward = PartLength(*fromNode->pSpan, p, fromNode->pSpan->m_ptEnd);
  bool whole = false;
  C3dPoint end = fromNode->pSpan->m_ptEnd;
  CLinkNode* n = nextOf(fromNode);
  for (int steps = 0; steps < count; ++steps, n = nextOf(n)) {
    // A gap between spans means the forward way is broken; whole stays false and the backward way
    // is taken.
    if (n->pSpan->m_ptStart.Distance(end) > kNodeTol) break;
    if (n == toNode) {
      forward += PartLength(*n->pSpan, n->pSpan->m_ptStart, q);
      whole = true;
      break;
    }
    forward += n->pSpan->GetLength();
    end = n->pSpan->m_ptEnd;
  }
  // With a perimeter of 100, a forward way of 30 is followed, while one of 70 is left for the 30
  // behind. An exact half goes forward.
  if (whole && forward <= perimeter / 2.0) {
    if (PartLength(*fromNode->pSpan, p, fromNode->pSpan->m_ptEnd) > kNodeTol) {
      Output(*this, Part(*fromNode->pSpan, p, fromNode->pSpan->m_ptEnd), outList);
    }
    for (n = nextOf(fromNode); n != toNode; n = nextOf(n)) Output(*this, *n->pSpan, outList);
    if (PartLength(*toNode->pSpan, toNode->pSpan->m_ptStart, q) > kNodeTol) {
      Output(*this, Part(*toNode->pSpan, toNode->pSpan->m_ptStart, q), outList);
    }
    return;
  }
  // Works on a copy, so the boundary's own spans keep their direction for later links.
  const auto reversed = [](CSpan s) {
    s.Reverse();
    return s;
  };
  if (PartLength(*fromNode->pSpan, fromNode->pSpan->m_ptStart, p) > kNodeTol) {
    Output(*this, reversed(Part(*fromNode->pSpan, fromNode->pSpan->m_ptStart, p)), outList);
  }
  n = prevOf(fromNode);
  // The step limit ends the walk after one round even if toNode is not met.
  for (int steps = 0; steps < count && n != toNode; ++steps, n = prevOf(n)) Output(*this, reversed(*n->pSpan), outList);
  // The last span is entered at its end, so the part from q to that end is output reversed and the
  // move finishes at q.
  if (n == toNode && PartLength(*toNode->pSpan, q, toNode->pSpan->m_ptEnd) > kNodeTol) {
    Output(*this, reversed(Part(*toNode->pSpan, q, toNode->pSpan->m_ptEnd)), outList);
  }
}
