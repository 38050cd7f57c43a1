// The checks a contour passes before it is cut: the tool fits inside its
// closed chains, a boundary encloses its islands, a Z-axis profile is one
// open chain whose side can be told; and the orientation of the chains.
#include <cmath>

#include "core/CString.h"
#include "core/MessageHelpers.h"
#include "offset/OffsetEngine.h"
#include "toolpath/ClipPolygon.h"

namespace {

constexpr double kFitMargin = 2e-5;     // the extent must exceed the tool by more
constexpr double kZProfileThin = 5e-5;  // a profile thinner than this has no side
constexpr double kZProfileDrop = 10.0;  // depth of the temporary closure below the profile
// Ends no farther apart than this count as joined: in numbering chains by connection, in telling a
// closed profile and in skipping empty closing spans.
constexpr double kJoin = 1e-5;

// Swaps the directions 1 and 2. A 0 (no direction) would come back as 1, so callers pass only 1 or
// 2.
int Opposite(int dir) { return dir == 1 ? 2 : 1; }

CString Number(int n) { return CString::Formatted("%d", n); }

}  // namespace

// Splits the contour into runs of consecutive chain spans with equal m_nID and hands each run to
// check, stopping at the first that fails. Only neighbours are compared: ids 1 1 2 1 make three
// chains. m_nError is not cleared here, so an error set earlier is returned even when every check
// passes.
int COffsetEngine::WalkChains(ChainCheck check, bool bIslands) {
  m_boundary = BoundaryState();
  CLinkNode* first = nullptr;
  CLinkNode* last = nullptr;
  int id = 0;
  for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) {
    if (!COffsetEngine::IsChainSpan(*n->pSpan)) continue;
    if (first && n->pSpan->m_nID != id) {
      // The check runs once n has reached the next chain, so it may reverse first ... last without
      // disturbing the walk.
      if ((this->*check)(first, last, id) != 0) return m_nError;
      // From here on the chains are islands; the first one has left its extent and directions in
      // m_boundary.
      if (bIslands) m_boundary.bFirst = false;
      first = nullptr;
    }
    if (!first) {
      first = n;
      id = n->pSpan->m_nID;
    }
    last = n;
  }
  // The last chain has no successor to trigger its check; its result reaches the caller through
  // m_nError.
  if (first) (this->*check)(first, last, id);
  return m_nError;
}

int COffsetEngine::CheckChains() { return WalkChains(&COffsetEngine::CheckChainSize, false); }

int COffsetEngine::CheckChainsBall() { return WalkChains(&COffsetEngine::CheckChainSizeBall, false); }

// Takes the ids as they stand. The outer boundary must come first in the list, and its messages
// are chosen by id 1.
int COffsetEngine::CheckBoundaryByID() {
  return WalkChains(&COffsetEngine::CheckBoundaryChainMarkSmall, true);
}

// Renumbers the chains from 1 by their joints, overwriting m_nID: a span starting more than kJoin
// from the previous end opens a new chain. Islands smaller than the tool are accepted without
// being marked.
int COffsetEngine::CheckBoundaryByConnection() {
  int id = 1;
  const CSpan* prev = nullptr;
  for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) {
    CSpan& s = *n->pSpan;
    if (!COffsetEngine::IsChainSpan(s)) continue;
    if (prev && prev->m_ptEnd.Distance(s.m_ptStart) > kJoin) ++id;
    s.m_nID = static_cast<int16_t>(id);
    prev = &s;
  }
  return WalkChains(&COffsetEngine::CheckBoundaryChain, true);
}

// Fails a closed chain with the tool inside it unless both its width and height exceed limit.
// Direction 2 with side -1, or 1 with side 1, means inside; open chains and outside cuts pass
// unmeasured.
int COffsetEngine::CheckInsideSize(CLinkNode* first, CLinkNode* last, double limit) {
  int32_t closed = 0;
  C3dRect extent;
  const int dir = GetSpanRangeDirection(first, last, closed, extent);
  const bool bInside = (dir == 2 && m_nSide == -1) || (dir == 1 && m_nSide == 1);
  if (!closed || !bInside) return 0;
  if (extent.Width() > limit && extent.Height() > limit) return 0;
  ShowErrorMessage(IDS_OFFSET_TOOL_TOO_BIG);
  m_nError = kErrToolTooBig;
  return m_nError;
}

int COffsetEngine::CheckChainSize(CLinkNode* first, CLinkNode* last, int /*id*/) {
  return CheckInsideSize(first, last, m_dToolDiameter + kFitMargin);
}

int COffsetEngine::CheckChainSizeBall(CLinkNode* first, CLinkNode* last, int /*id*/) {
  // Without a machine the limit is 0, so only an extent with no width or no height fails.
  const double radius = m_pMachine ? m_pMachine->GetToolBallRadius() : 0.0;
  return CheckInsideSize(first, last, radius / 2.0);
}

int COffsetEngine::CheckBoundaryChain(CLinkNode* first, CLinkNode* last, int id) {
  return CheckBoundary(first, last, id, false);
}

int COffsetEngine::CheckBoundaryChainMarkSmall(CLinkNode* first, CLinkNode* last, int id) {
  return CheckBoundary(first, last, id, true);
}

// Checks one chain, then turns it the way the cut needs. The outer chain must pass first: islands
// are compared with the extent and direction it stores in m_boundary.
int COffsetEngine::CheckBoundary(CLinkNode* first, CLinkNode* last, int id, bool bMarkSmall) {
  const auto fail = [&](UINT message, int code, bool bIsland) {
    if (bIsland) {
      // Islands are counted without the outer chain: id 3 is reported as island 2.
      ShowErrorMessage(message, Number(id - 1));
    } else {
      ShowErrorMessage(message);
    }
    m_nError = code;
    return code;
  };
  int32_t closed = 0;
  C3dRect extent;
  const int dir = GetSpanRangeDirection(first, last, closed, extent);
  if (!closed) {
    return id == 1 ? fail(IDS_OFFSET_OUTER_OPEN, kErrOuterOpen, false)
                   : fail(IDS_OFFSET_ISLAND_OPEN, kErrOuterOpen, true);
  }
  const double limit = m_dToolDiameter + kFitMargin;
  const bool bFits = extent.Width() > limit && extent.Height() > limit;
  BoundaryState& b = m_boundary;
  if (b.bFirst) {
    b.rcOuter = extent;
    if (!bFits) return fail(IDS_OFFSET_OUTER_TOO_SMALL, kErrOuterTooSmall, false);
  } else {
    // Size is compared before position, so an island larger than the outer extent gets its own
    // message rather than the overlap one. Both tests use extents, not the contours themselves.
    if (extent.Width() > b.rcOuter.Width() || extent.Height() > b.rcOuter.Height()) {
      return fail(IDS_OFFSET_ISLAND_TOO_BIG, kErrIslandTooBig, false);
    }
    if (!b.rcOuter.Contains(extent)) return fail(IDS_OFFSET_ISLAND_OVERLAP, kErrIslandOverlap, false);
    if (bMarkSmall && !bFits) {
      // The tool cannot go round this island: links must keep clear of the
      // circle that holds it and the tool.
      CClipPolygon polygon;
      polygon.SetFromSpans(first, last);
      C3dPoint centroid;
      double area = 0.0;
      polygon.GetCentroid(centroid, area);
      // A 4 x 4 island and a tool of diameter 10 give 2.83 + 5 = 7.83, hence a kept-clear square
      // of about 15.66 centred on the island.
      const double radius = polygon.GetMaxRadius(centroid) + m_dToolDiameter / 2.0;
      m_aIslandRects.Add(CSpan(quadrel::kArcCCW, radius, centroid).GetExtent());
    }
  }
  if (dir == 0) {
    return id == 1 ? fail(IDS_OFFSET_OUTER_DIRECTION, kErrDirection, false)
                   : fail(IDS_OFFSET_ISLAND_DIRECTION, kErrDirection, true);
  }
  if (b.bFirst) {
    // Clear style 3 with the area flag starts from direction 1, everything else from 2; a cut that
    // is not conventional swaps it. The side follows, so the tool is inside the outer chain, and
    // islands run the opposite way so that the same side lies outside them.
    int wanted = m_nClearStyle == 3 && m_nAreaFlag ? 1 : 2;
    if (!m_bConventional) wanted = Opposite(wanted);
    if (dir != wanted) ReverseChain(first, last);
    b.nOuterDir = wanted;
    b.nIslandDir = Opposite(wanted);
    m_nSide = wanted == 2 ? -1 : 1;
  } else if (dir != b.nIslandDir) {
    ReverseChain(first, last);
  }
  return 0;
}

// Accepts an open profile whose ends lie at opposite sides of its extent, then sets m_nSide from
// the direction of a temporary closed shape.
int COffsetEngine::CheckZProfileChain(CLinkNode* first, CLinkNode* last, int /*id*/) {
  const auto fail = [&](UINT message, int code) {
    ShowErrorMessage(message);
    m_nError = code;
    return code;
  };
  const C3dPoint start = first->pSpan->m_ptStart;
  const C3dPoint end = last->pSpan->m_ptEnd;
  if (start.Distance(end) <= kJoin) return fail(IDS_OFFSET_ZPROFILE_CLOSED, kErrZProfileClosed);
  C3dRect extent;
  for (CLinkNode* n = first; n; n = n->pNext) {
    extent += n->pSpan->GetExtent();
    if (n == last) break;
  }
  const double t = kZProfileThin;
  if (extent.Width() < t) return fail(IDS_OFFSET_PROFILE_VERTICAL, kErrZProfile);
  if (extent.Height() < t) return fail(IDS_OFFSET_PROFILE_HORIZONTAL, kErrZProfile);
  const auto atSide = [&](double x) {
    return std::fabs(x - extent.low.x) <= t || std::fabs(x - extent.high.x) <= t;
  };
  if (!atSide(end.x) || !atSide(start.x)) return fail(IDS_OFFSET_PROFILE_CURLS, kErrZProfile);
  // Both ends are at a side by now; equal x means they share one, and the profile doubles back.
  if (std::fabs(end.x - start.x) <= t) return fail(IDS_OFFSET_PROFILE_SAME_X, kErrZProfile);

  // Close the profile below itself for a moment to tell its direction.
  const double sideX = start.x < end.x ? extent.low.x : extent.high.x;
  // Down from the end, across to the start's side, up to the start. For a profile from (0, 0) to
  // (100, 5) with lowest y -20 the corners are (100, -30), (0, -30) and (0, 0).
  const C3dPoint corners[3] = {C3dPoint(end.x, extent.low.y - kZProfileDrop, end.z),
                               C3dPoint(sideX, extent.low.y - kZProfileDrop, end.z),
                               C3dPoint(sideX, start.y, end.z)};
  CLinkNode* tail = last;
  int added = 0;
  bool bFailed = false;
  C3dPoint p = end;
  for (const C3dPoint& q : corners) {
    if (q.Distance(p) <= kJoin) continue;
    CLinkNode* node = CLinkList::InsertAfter(tail, CSpan(p, q));
    if (!node) {
      bFailed = true;
      break;
    }
    node->pSpan->m_nID = last->pSpan->m_nID;
    tail = node;
    p = q;
    ++added;
  }
  int32_t closed = 0;
  C3dRect box;
  const int dir = bFailed ? 0 : GetSpanRangeDirection(first, tail, closed, box);
  // Runs before any result is tested, so every exit leaves the contour without the closing spans,
  // even when an insertion failed halfway.
  for (; added > 0; --added) tail = CLinkList::DeleteNode(tail);
  if (bFailed) {
    m_nError = kErrFailed;
    return m_nError;
  }
  if (!closed) return fail(IDS_OFFSET_ZPROFILE_DIRECTION, kErrZProfileOpen);
  if (dir == 0) return fail(IDS_OFFSET_ZPROFILE_DIRECTION, kErrZProfileDirection);
  // The reverse of the boundary rule (2 gives -1 there): the closed shape lies below the profile
  // and the tool belongs outside it, above.
  m_nSide = dir == 2 ? 1 : -1;
  return 0;
}

// Checks the whole list as one profile first, so shape errors are reported before differing ids at
// head and tail.
int COffsetEngine::CheckZProfile() {
  CLinkNode* head = m_lstContour.GetHeadNode();
  if (!head) return m_nError;
  CLinkNode* tail = m_lstContour.GetTailNode();
  if (CheckZProfileChain(head, tail, head->pSpan->m_nID) != 0) return m_nError;
  if (head->pSpan->m_nID != tail->pSpan->m_nID) {
    ShowErrorMessage(IDS_OFFSET_ZPROFILE_MULTIPLE);
    m_nError = kErrZProfileMultiple;
  }
  return m_nError;
}

// Treats the whole contour as one chain and returns 1 when it was oriented. An empty, open or
// directionless contour gives 0 with m_nSide unchanged and no error raised.
int COffsetEngine::OrientContour() {
  CLinkNode* head = m_lstContour.GetHeadNode();
  if (!head) return 0;
  CLinkNode* tail = m_lstContour.GetTailNode();
  int32_t closed = 0;
  C3dRect extent;
  const int dir = GetSpanRangeDirection(head, tail, closed, extent);
  if (!closed || dir == 0) return 0;
  const int wanted = m_bConventional ? 2 : 1;
  if (dir != wanted) ReverseChain(head, tail);
  m_nSide = wanted == 2 ? -1 : 1;
  return 1;
}
