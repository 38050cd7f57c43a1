// Area clearance and roughing: single offset passes, concentric roughing of
// a pocket, the linked passes of a convex pocket, the chaining of the valid
// offset pieces into continuous passes with the link moves that can be cut
// at depth, and their output with leads, helical entries or pre-drill
// points.
#include <cmath>
#include <memory>
#include <new>

#include "OffsetClearSupport.h"
#include "OffsetSelect.h"
#include "core/MessageHelpers.h"
#include "offset/OffsetEngine.h"
#include "offset/OffsetTuning.h"
#include "offset/SpanIndex.h"
#include "quadrel/Quadrel.h"
#include "toolpath/ClipPolygon.h"

namespace {

constexpr double kNear = 1e-5;
constexpr double kFar = 1e10;
// Chained spans continue one another where they can.
constexpr bool kMergeSpans = true;

double DepthValue(const COffsetEngine& e) { return e.m_pMachine ? e.m_pMachine->GetDepth() : 0.0; }

int CountSpans(const CLinkList& list) { return list.GetCount(); }

// Chains the pieces of the engine's pass list into chain, nearest start
// first, merging neighbours that continue one another. With bOwnContour a
// piece of the contour just left is preferred; with bLinks the moves
// between pieces are checked and kept when they can be cut at depth. The
// pieces move over node and all; a piece merged into the one before goes.
void ChainPasses(COffsetEngine& e, CLinkList& chain, bool bOwnContour, bool bLinks, double width,
                 const CPassProgress* progress) {
  CSpan link;
  link.m_nState = 0;
  // The chain's last span, which the next one may continue.
  CLinkNode* current = nullptr;
  const auto merged = [&](const CSpan& s) { return current && CSpan::Merge(*current->pSpan, s, kMergeSpans); };
  // FindNearestPassStart looks this index up by the list, so it must live as long as the loop, and
  // a piece must leave it before its node is deleted or moved to the chain.
  CPassStarts starts(e.m_lstPasses);
  CLinkNode* piece = e.m_lstPasses.GetHeadNode();
  while (piece) {
    if (StopRequested(e)) {
      e.m_lstPasses.RemoveAll();
      break;
    }
    if (progress) progress->Step();
    if (link.m_nState == 1 && !merged(link)) {
      CLinkNode* added = chain.AddTail(link);
      if (added) current = added;
    }
    // Read now, because a merge deletes the piece and the next search still needs its end and its
    // number.
    const C3dPoint end = piece->pSpan->m_ptEnd;
    const int id = piece->pSpan->m_nID;
    starts.Remove(piece);
    if (merged(*piece->pSpan)) {
      CLinkList::DeleteNode(piece);
    } else {
      chain.MoveToTail(piece);
      current = piece;
    }
    piece = e.FindNearestPassStart(end, bOwnContour ? id : -1, bLinks ? &link : nullptr, width);
  }
}

bool IsLeadOnly(const CSpan& s, int bit) { return (s.m_nState & bit) != 0; }

// The valid pieces of the offset at d, in a fresh pass list.
void OffsetPieces(COffsetEngine& e, double d) {
  e.m_lstOffset.Init("Pass3.tmp");
  e.m_lstPasses.Init("Pass4.tmp");
  // Selection moves the nodes it keeps out of the raw offset into the pass list, so what is
  // cleared below is only what it turned down. Failures stay in m_nError for the caller to test.
  e.OffsetContour(d);
  e.SplitAndSelect(d);
  e.m_lstOffset.RemoveAll();
}

}  // namespace

// ------------------------------------------------------------ single offsets

int COffsetEngine::ClearArea(double d, CLinkList* outList, bool bClearContour, bool bLeadsToList) {
  m_bStayDown = 0;
  OffsetPieces(*this, d);
  if (m_nError == 0 && !m_lstPasses.IsEmpty()) {
    MachinePasses(true, DepthValue(*this), m_dToolDiameter, outList, false, bLeadsToList);
  }
  m_lstPasses.RemoveAll();
  if (bClearContour) m_lstContour.RemoveAll();
  return m_nError;
}

// Unlike ClearArea this sends nothing to the machine and adds no leads: SortPasses chains the
// pieces into outList. The contour is used up in either case, even where outList is null.
int COffsetEngine::OffsetToList(double d, CLinkList* outList) {
  m_bStayDown = 0;
  OffsetPieces(*this, d);
  if (m_nError == 0 && !m_lstPasses.IsEmpty() && outList) SortPasses(outList);
  m_lstPasses.RemoveAll();
  m_lstContour.RemoveAll();
  return m_nError;
}

int COffsetEngine::ProfilePass(double d, bool bKeepContour, bool bStayDown) {
  // While g_TextFill is set and d is not positive, the contour's own spans serve as the passes,
  // without offset or selection. A positive d clears the flag and goes on as an ordinary offset.
  if (g_TextFill) {
    if (d <= 0.0) {
      const CInsertWatch inserts;
      m_lstPasses.Init("Pass4.tmp");
      for (const CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) {
        const CSpan& s = *n->pSpan;
        if (s.m_nType != CSpan::kPoint && s.m_ptStart.Distance(s.m_ptEnd) > kNear) m_lstPasses.AddTail(s);
      }
      m_bStayDown = 0;
      if (inserts.Failed()) {
        FailForWantOfMemory(*this);
      } else {
        MachinePasses(true, DepthValue(*this), m_dToolDiameter, nullptr, false, false);
      }
      m_lstPasses.RemoveAll();
      m_lstContour.RemoveAll();
      return m_nError;
    }
    g_TextFill = 0;
  }
  m_bStayDown = bStayDown ? 1 : 0;
  OffsetPieces(*this, d);
  if (m_nError == 0 && !m_lstPasses.IsEmpty()) {
    MachinePasses(true, DepthValue(*this), m_dToolDiameter, nullptr, false, false);
  }
  m_lstPasses.RemoveAll();
  if (!bKeepContour) m_lstContour.RemoveAll();
  return m_nError;
}

int COffsetEngine::ClearAreaOffsets(double d, bool bContourStyle) {
  C3dRect extent;
  bool bExtent = false;
  int highest = 0;
  for (const CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    if (s.m_nType == CSpan::kPoint || s.m_nState == 0) continue;
    extent += s.GetExtent();
    bExtent = true;
    if (s.m_nID > highest) highest = s.m_nID;
  }
  OffsetPieces(*this, d);
  if (m_nError == 0 && highest > 1) RenumberPassChains();
  if (m_nError == 0) {
    if (bContourStyle) {
      m_bStayDown = 0;
      MachinePasses(false, DepthValue(*this), m_dToolDiameter, nullptr, true, false);
    } else if (bExtent && !m_lstPasses.IsEmpty()) {
      // This routine reports its own failures and keeps the engine's code
      // as its result; a refused hatch is reported here.
      ReportEngineStatus(LinearClear(extent, m_lstContour, nullptr));
    }
  }
  m_lstContour.RemoveAll();
  m_lstPasses.RemoveAll();
  return m_nError;
}

// --------------------------------------------------------------- roughing

int COffsetEngine::ContourRoughing(double dStart, double dEnd, bool bCentreOut) {
  m_bNoProgress = 0;
  m_lstPasses.Init("Pass4.tmp");
  if (m_bNoCornerCap == 0) {
    // The stepover is held to the sine of half the sharpest corner angle: at a 60 degree corner
    // 0.7 becomes sin 30 = 0.5, at a square one about 0.707 is the most. m_dStepover itself
    // changes, so the lower value outlasts this call.
    const double s = GetCornerStepFactor(&m_lstContour);
    if (s < m_dStepover) m_dStepover = s;
  }
  const double sign = dStart < 0.0 ? -1.0 : 1.0;
  const double step = m_dStepover * m_dToolDiameter * sign;
  double d = dStart;
  int total = 0;
  {
    // The passes leave the contour as it is.
    const CContourHold hold(*this);
    // Each pass takes the outline read for the one before as unchanged, so nothing in this block
    // may alter m_lstContour.
    CPocketPasses passes(*this);
    for (;;) {
      const int n = passes.Make(d);
      if (m_nError != 0) break;
      total += n;
      // Roughing outwards runs to negative distances: the end test follows
      // the direction of the steps.
      if (n == 0 || sign * d >= sign * (dEnd + step) || StopRequested(*this) || step == 0.0) break;
      // With dStart 5, dEnd 20 and a step of 5 the distances run 5, 10, 15, 20, 25, one step
      // beyond dEnd, unless one of them gives no pieces first. A step of 0 ends after one pass, as
      // d would never move.
      d += step;
    }
    m_lstOffset.RemoveAll();
    if (m_nError == 0) {
      if (total == 0) {
        m_nError = kErrFailed;
        ShowErrorMessage(IDS_OFFSET_TOOL_TOO_BIG);
      } else {
        // One more pass, half a step short of the last distance tried, cuts what may be left in
        // the middle. If 10 gave pieces and 15 none, it is tried at 12.5.
        passes.Make(d - step / 2.0);
      }
    }
  }
  if (m_nError == 0) {
    if (bCentreOut) m_bCentreOut = 1;
    m_bStayDown = 0;
    MachinePasses(false, DepthValue(*this), m_dToolDiameter, nullptr, true, false);
  }
  m_lstContour.RemoveAll();
  m_lstPasses.RemoveAll();
  m_aIslandRects.RemoveAll();
  return m_nError;
}

// Cuts a convex pocket as one linked run of offsets from the middle out to the wall. Returns 0
// only for a contour that is not convex; a failure in the passes shows in m_nError while the
// result is still 1.
int COffsetEngine::ConvexPocket(double a, int side, CLinkList* outList) {
  CClipPolygon polygon;
  polygon.SetFromList(m_lstContour);
  if (!polygon.IsConvex()) {
    polygon.RemoveAll();
    m_lstContour.RemoveAll();
    RegisterClearMessages();
    ShowErrorMessage(IDS_OFFSET_NOT_CONVEX);
    return 0;
  }
  C3dPoint centroid;
  double nearest = 0.0, farthest = 0.0;
  polygon.GetEdgeDistanceRange(nearest, farthest, centroid);
  const double R = farthest;
  const double r = m_dToolDiameter / 2.0;
  const double s = m_dStepover * m_dToolDiameter;
  // The count is rounded up so that the even step comes out no wider than s. With R = 50, a = 0, r
  // = 5 and s = 5 there are 11 passes of step 45 / 11, about 4.09, the last at c = 5, the tool's
  // radius from the wall.
  const int n = s > 0.0 ? static_cast<int>((R - a + s - r) / s) + 1 : 1;
  const double step = n > 0 ? (R - a - r) / n : 0.0;
  double c = R + a * step;
  m_lstPasses.Init("Pass4.tmp");
  m_bLeadFromPoint = 0;
  m_ptLead = centroid;
  const double lead = std::fabs(step);
  const CInsertWatch inserts;
  for (int i = 0; i < n; ++i) {
    const double leadIn = i == n - 1 ? 1.25 * lead : 0.0;
    const double leadOut = i == n - 1 ? 1.25 * lead : (i == n - 2 ? 0.25 * lead : 0.0);
    SetLeadInOut(0, leadIn, 0.0, 0.0, 0, leadOut, 0.0, 0.0, m_bLeadsInAir, m_bLeadFlag2);
    c -= step;
    m_lstOffset.Init("Pass3.tmp");
    {
      // The leads go on the raw offset's ends.
      const offsetsel::CCutOffsLeftOut chain;
      OffsetContour(side * c);
    }
    if (m_nError != 0) break;
    // The leads must be on before the selection, which accepts a span marked kLeadIn without
    // asking the contour; a lead-out is tested like other spans.
    AddLeads(m_lstOffset);
    SplitAndSelect(side * c);
    m_lstOffset.RemoveAll();
    if (m_nError != 0) break;
    m_bLeadFromPoint = 0;
    m_ptLead = centroid;
    if (StopRequested(*this)) break;
  }
  m_lstOffset.RemoveAll();
  m_bStayDown = 1;
  for (CLinkNode* node = m_lstPasses.GetHeadNode(); node; node = node->pNext) {
    CLinkNode* prev = node->pPrev;
    if (m_lstPasses.IsAnchor(prev)) continue;
    if (prev->pSpan->m_ptEnd.Distance(node->pSpan->m_ptStart) > m_dGapTolerance) {
      // A straight joint needs no check against the contour: between two points inside a convex
      // outline a line stays inside it. It goes in before node, so the walk does not meet it
      // again.
      CSpan joint(prev->pSpan->m_ptEnd, node->pSpan->m_ptStart);
      joint.m_nState = kOutput;
      joint.m_nID = -1;
      CLinkList::InsertBefore(node, joint);
    }
  }
  // A lead or joint lost at a failed insert would leave a gap: nothing is
  // cut or handed back then.
  if (m_nError == 0 && inserts.Failed()) FailForWantOfMemory(*this);
  if (m_nError == 0 && !StopRequested(*this) && !m_lstPasses.IsEmpty()) {
    PrepareEntry(m_lstPasses.GetHeadNode()->pSpan->m_ptStart.z);
    if (outList) {
      outList->Append(m_lstPasses);
    } else {
      for (const CLinkNode* node = m_lstPasses.GetHeadNode(); node; node = node->pNext) {
        if (StopRequested(*this)) break;
        EmitSpan(node->pSpan);
      }
    }
  }
  m_lstContour.RemoveAll();
  m_lstPasses.RemoveAll();
  return 1;
}

// -------------------------------------------------------------- chaining

CLinkNode* COffsetEngine::FindNearestPassStart(const C3dPoint& point, int id, CSpan* link, double width) {
  // Cleared first, so that an early return tells the caller there is no link.
  if (link) link->m_nState = 0;
  CNearestStart walk(id, kNear, kFar);
  if (const CPassStarts* starts = IsPlainOffsetSearch() ? nullptr : CPassStarts::For(m_lstPasses)) {
    starts->FindNearest(point, walk);
  } else {
    for (CLinkNode* n = m_lstPasses.GetHeadNode(); n && walk.Visit(n, point.Distance(n->pSpan->m_ptStart));
         n = n->pNext) {
    }
  }
  CLinkNode* found = walk.found;
  const double best = walk.best;
  if (!found) return nullptr;
  // A gap with no usable link is left open, and MachinePasses then begins a new entry or sets a
  // pre-drill point there.
  if (best > m_dGapTolerance && m_bMultiContour && m_bAvoidRetract && link) {
    *link = CSpan(point, found->pSpan->m_ptStart);
    link->m_nState = kOutput;
    link->m_nID = -1;
    if (LinkCrossesIsland(*link)) {
      link->m_nState = 0;
    } else {
      // The cutter along the link must keep clear of the contour on both
      // sides.
      for (const double side : {0.5, -0.5}) {
        CSpan moved;
        int state = 0;
        if (link->Offset(side * width, moved) == 0) {
          moved.m_nState = kOutput;
          state = ValidatePiece(moved, m_lstContour, 0.0, true);
        }
        link->m_nState = static_cast<int16_t>(state);
        if (state != 1) break;
      }
    }
  }
  return found;
}

// Chains the passes and cuts them, or hands the chain back in outList uncut. Returns the number of
// spans handled, 0 after a failed insert.
int COffsetEngine::MachinePasses(bool bLeads, double depthStep, double width, CLinkList* outList,
                                 bool bHelixAllowed, bool bLeadsToList) {
  // A pass, link, lead or pre-drill point lost at an insert that failed for
  // want of memory would leave the toolpath short: the routine fails then,
  // cutting nothing and handing back an empty list.
  const CInsertWatch inserts;
  const auto lost = [&](CLinkList& list) {
    if (!inserts.Failed()) return false;
    list.RemoveAll();
    if (m_bPreDrill) m_lstSpare.RemoveAll();
    FailForWantOfMemory(*this);
    return true;
  };
  if (m_bPreDrill) m_lstSpare.Init("PreDrill.tmp");
  const bool bHelix = !m_bLeadsInAir && bHelixAllowed && m_bMultiContour &&
                      (m_nClearStyle == 3 || m_nClearStyle == 4) && m_dHelixPitch > 0.0 && m_dHelixRadius > 0.0;
  std::unique_ptr<CLinkList> own;
  CLinkList* chain = outList;
  if (!chain) {
    own.reset(new (std::nothrow) CLinkList);
    if (!own) {
      FailForWantOfMemory(*this);
      return 0;
    }
    own->Init("List1.Tmp");
    chain = own.get();
  }
  int count = 0;
  {
    const CPassProgress progress(!m_bNoProgress, m_lstPasses.GetCount(), IDS_OFFSET_OPTIMISING);
    ChainPasses(*this, *chain, true, true, width, &progress);
  }
  if (!chain->IsEmpty()) {
    // Turned round before the leads are added, so that they go on the ends where the tool really
    // begins and finishes.
    if (m_bCentreOut) chain->Reverse();
    if (outList) {
      if (bLeadsToList) AddLeads(*outList);
      count = lost(*outList) ? 0 : CountSpans(*outList);
      m_bCentreOut = 0;
      return count;
    }
    if (bLeads) {
      AddLeads(*chain);
    } else if (m_bMultiContour && m_bLeadFromPoint) {
      const CSpan& first = *chain->GetHeadNode()->pSpan;
      C3dPoint from = m_ptLead;
      from.z = first.m_ptStart.z;
      CSpan line(from, first.m_ptStart);
      line.m_nState = kOutput | kLeadIn;
      chain->AddHead(line);
    }
  }
  if (!lost(*chain) && !chain->IsEmpty()) {
    // Whether the passes end where they began.
    const CLinkNode* head = chain->GetHeadNode();
    while (m_bLeadsInAir && head->pNext && IsLeadOnly(*head->pSpan, kLeadIn)) head = head->pNext;
    // Leads in the air are passed over at both ends: a closed profile would otherwise look open
    // where its lead-in starts away from it.
    const CLinkNode* tail = chain->GetTailNode();
    while (m_bLeadsInAir && !chain->IsAnchor(tail->pPrev) && IsLeadOnly(*tail->pSpan, kLeadOut)) tail = tail->pPrev;
    m_bClosedPasses = head->pSpan->m_ptStart.Distance(tail->pSpan->m_ptEnd) > m_dGapTolerance ? 0 : 1;

    m_dPassLength = m_dLeadInLength = 0.0;
    if (m_nEntryMode != 0) {
      for (const CLinkNode* n = chain->GetHeadNode(); n; n = n->pNext) {
        const CSpan& s = *n->pSpan;
        if (s.m_nState & kLeadIn) {
          m_dLeadInLength += s.GetLength();
        } else if (!(s.m_nState & kLeadOut)) {
          m_dPassLength += s.GetLength();
        }
      }
    }

    const CSpan* prev = nullptr;
    for (const CLinkNode* n = chain->GetHeadNode(); n && m_nError == 0; n = n->pNext) {
      if (StopRequested(*this)) break;
      const CSpan& s = *n->pSpan;
      // The first span, and one that starts beyond the gap tolerance, begin a new entry. With
      // m_bPreDrill only these points are gathered in m_lstSpare and no span is emitted, so three
      // separate chains give three points.
      if (!prev || prev->m_ptEnd.Distance(s.m_ptStart) > m_dGapTolerance) {
        if (m_bPreDrill) {
          m_lstSpare.AddTail(CSpan(s.m_ptStart));
        } else if (bHelix) {
          if (!m_bNewCut) PrepareEntry(s.m_ptStart.z);
          C3dPoint out;
          const int done = HelicalEntry(s.m_ptStart, m_dHelixRadius, m_dHelixPitch, s.m_ptStart.z + depthStep,
                                        s.m_ptStart.z, out);
          // The helix ends at its own centre, which is the start of the pass, so this line is
          // needed only where the two differ.
          if (done && m_nError == 0 && out.Distance(s.m_ptStart) > m_dGapTolerance) {
            CSpan line(out, s.m_ptStart);
            line.m_nState = kOutput;
            if (!m_bNewCut) PrepareEntry(line.m_ptStart.z);
            EmitSpan(&line);
          }
          // A helix that does not fit ends the run through m_nError; with m_bQuietHelix set no
          // error is raised and the pass is cut without it.
          if (m_nError != 0) break;
        }
      }
      if (!m_bPreDrill) {
        if (!m_bNewCut) PrepareEntry(s.m_ptStart.z);
        EmitSpan(&s);
      }
      ++count;
      prev = &s;
    }
    if (lost(*chain)) count = 0;
  }
  chain->RemoveAll();
  EmitSpan(nullptr);
  m_bCentreOut = 0;
  return count;
}

int COffsetEngine::SortPasses(CLinkList* outList) {
  if (!outList) return 0;
  {
    const CInsertWatch inserts;
    const CPassProgress progress(!m_bNoProgress, m_lstPasses.GetCount(), IDS_OFFSET_OPTIMISING);
    ChainPasses(*this, *outList, false, true, 0.0, &progress);
    // A piece lost at a failed insert would leave a gap: no passes then.
    if (inserts.Failed()) {
      outList->RemoveAll();
      FailForWantOfMemory(*this);
      return 0;
    }
  }
  if (m_bCentreOut && !outList->IsEmpty()) outList->Reverse();
  return CountSpans(*outList);
}

int COffsetEngine::RenumberPassChains() {
  std::unique_ptr<CLinkList> chain(new (std::nothrow) CLinkList);
  if (!chain) {
    FailForWantOfMemory(*this);
    return 1;
  }
  chain->Init("List1.Tmp");
  const CInsertWatch inserts;
  // No links are wanted here: one laid across a gap would close it, and two chains would end up
  // with one number.
  ChainPasses(*this, *chain, true, false, 0.0, nullptr);
  if (inserts.Failed()) {
    FailForWantOfMemory(*this);
    return 1;
  }
  int id = 1;
  for (CLinkNode* n = chain->GetHeadNode(); n; n = n->pNext) {
    n->pSpan->m_nID = static_cast<int16_t>(id);
    // Three touching pieces, a gap and two more are numbered 1, 1, 1, 2, 2.
    if (n->pNext && n->pSpan->m_ptEnd.Distance(n->pNext->pSpan->m_ptStart) > m_dGapTolerance) ++id;
  }
  m_lstPasses.Append(*chain);
  return 0;
}

// ---------------------------------------------------------- helical entry

int COffsetEngine::HelicalEntry(const C3dPoint& point, double radius, double pitch, double zTop, double zBottom,
                                C3dPoint& out) {
  // R is how far the cutter's edge reaches from the centre: a tool of 10 on a helix of radius 6
  // needs 11. The two half circles of that size must cross no contour span.
  const double R = m_dToolDiameter / 2.0 + radius;
  const C3dPoint left(point.x - R, point.y, point.z), right(point.x + R, point.y, point.z);
  const CSpan halves[2] = {CSpan(quadrel::kArcCCW, left, point, right), CSpan(quadrel::kArcCCW, right, point, left)};
  bool fits = true;
  for (const CLinkNode* n = m_lstContour.GetHeadNode(); n && fits; n = n->pNext) {
    const CSpan& k = *n->pSpan;
    if (k.m_nType == CSpan::kPoint || k.m_nState == 0) continue;
    for (const CSpan& half : halves) {
      C3dPoint p1, p2;
      bool f1 = false, f2 = false;
      const int hits = CSpan::IntersectOnSpans(half, k, p1, p2, f1, f2);
      if ((hits >= 1 && f1) || (hits == 2 && f2)) fits = false;
    }
  }
  if (!fits) {
    out = point;
    if (m_bQuietHelix) return 0;
    RegisterClearMessages();
    ShowErrorMessage(IDS_OFFSET_HELIX_TOO_BIG);
    m_nError = kErrHelix;
    return 0;
  }
  const int dir = m_bConventional ? quadrel::kArcCCW : quadrel::kArcCW;
  const double sense = dir == quadrel::kArcCW ? -1.0 : 1.0;
  const auto at = [&](double angle, double dist, double z) {
    return C3dPoint(point.x + dist * std::cos(angle), point.y + dist * std::sin(angle), z);
  };
  const auto emit = [&](int d, const C3dPoint& from, const C3dPoint& centre, const C3dPoint& to, int state) {
    CSpan arc(d, from, centre, to);
    arc.m_ptCentre.z = (from.z + to.z) / 2.0;
    arc.m_nState = static_cast<int16_t>(state);
    if (!m_bNewCut) PrepareEntry(from.z);
    EmitSpan(&arc);
  };
  // From 5 down to 0 at a pitch of 2 gives 2.5 turns: two whole ones of 2 each, then half a turn
  // to the bottom. A pitch of 0 gives no turns.
  const double turns = pitch > 0.0 ? std::fabs(zTop - zBottom) / pitch : 0.0;
  const int whole = static_cast<int>(turns);
  const double fraction = turns - whole;
  const double down = zBottom < zTop ? -pitch : pitch;
  C3dPoint p = at(0.0, radius, zTop);
  for (int i = 0; i < whole; ++i) {
    const C3dPoint to(p.x, p.y, p.z + down);
    emit(dir, p, point, to, kOutput | kRamp);
    p = to;
  }
  double angle = 0.0;
  if (fraction > 0.0) {
    angle = sense * fraction * 2.0 * quadrel::kPi;
    const C3dPoint to = at(angle, radius, zBottom);
    emit(dir, p, point, to, kOutput | kRamp);
    p = to;
  }
  // Set outright, as whole turns alone reach the bottom only to within rounding, or not at all
  // when the pitch is 0.
  p.z = zBottom;
  // The last turn of the helix leaves a sloping floor; one level turn takes it off.
  emit(dir, p, point, p, kOutput);
  const double r = m_dToolDiameter / 2.0;
  // The level turn leaves a core of radius less r. If that is smaller than r, the cutter covers it
  // by going straight to the centre; otherwise a spiral of half circles clears it.
  if (radius - r >= r && r > 0.0) {
    // With r = 5 and radius = 20 there are 2 * 3 + 2 = 8 half circles, each 2.5 nearer, ending at
    // distance 0. The way in over a full turn stays below 1.8 r, less than the tool's width.
    const int halfCircles = 2 * static_cast<int>((radius - r) / (0.9 * r)) + 2;
    const double shrink = radius / halfCircles;
    double dist = radius;
    double a = angle;
    for (int i = 0; i < halfCircles; ++i) {
      const double next = dist - shrink;
      const C3dPoint to = at(a + quadrel::kPi, next, zBottom);
      // Both ends lie on one line through the helix centre, on opposite sides, so the middle
      // between them is the centre of a half circle.
      const C3dPoint centre = CSpan::MidPointOf(p, to);
      emit(dir, p, centre, to, kOutput);
      p = to;
      dist = next;
      a += quadrel::kPi;
    }
  } else {
    CSpan line(p, C3dPoint(point.x, point.y, zBottom));
    line.m_nState = kOutput;
    if (!m_bNewCut) PrepareEntry(zBottom);
    EmitSpan(&line);
    p = line.m_ptEnd;
  }
  out = p;
  return 1;
}
