// One pass of turning roughing: along the pass line where it runs outside
// the part, along the finish profile where the line would enter it, with a
// two-leg approach to the first cut and a retract out of the area cut; the
// profile list is cut back to the stretch that the pass reached.
#include <cmath>
#include <utility>

#include "OffsetTurnSupport.h"
#include "quadrel/C3dRect.h"
#include "toolpath/ClipPolygon.h"

namespace {

// Builds one roughing pass by walking the profile list from head to tail and switching between two
// states: on the pass line, or following the profile. Each span is intersected with L, the part of
// the line still to run, and every crossing emits the stretch just finished and restarts L there.
// Emitted pieces go through EmitTurnSpan, which moves the machine and updates the shared end
// point, first flag and count. The list is trimmed in place, so it must not be reused as the full
// profile afterwards. The retract comes last because it needs the box of everything cut.
constexpr double kSameCrossing = 0.002;
constexpr double kAtPassStart = 0.001;
constexpr double kTol = CSpan::kTol;

// The part of a span from a to b (points on it).
CSpan Piece(const CSpan& span, const C3dPoint& a, const C3dPoint& b) {
  // The copy keeps the span's state, so a piece of a span that is not for output is not output
  // either. An arc keeps its centre because a and b lie on the same circle, while a line's centre
  // has to follow its start.
  CSpan piece(span);
  piece.m_ptStart = a;
  piece.m_ptEnd = b;
  if (piece.IsLine()) piece.m_ptCentre = a;
  piece.CalcAngles();
  return piece;
}

}  // namespace

// Returns 0 and leaves endOut, the flag and the count alone when the span's state is not 1 or
// there is no machine, so the two-leg approach waits for the first span really output.
int COffsetEngine::EmitTurnSpan(CSpan& span, bool bXFirst, C3dPoint& endOut, int* pbFirst, int* pnCount) {
  if (span.m_nState != 1 || !m_pMachine) return 0;
  endOut = span.m_ptEnd;
  span.SetZ(0.0);
  IOffsetMachine& m = *m_pMachine;
  const C3dPoint p = m.GetPosition();
  const C3dPoint start = span.m_ptStart;
  if (*pbFirst) {
    // The first leg is a rapid; the second, the infeed, is at feed unless
    // infeeds are rapid.
    C3dPoint corner = p;
    // From (50, 30) to a start at (40, 20) with bXFirst, the corner is (40, 30): x moves first,
    // then y.
    if (bXFirst) {
      corner.x = start.x;
    } else {
      corner.y = start.y;
    }
    if (corner.Distance(p) > 0.0) m.Goto(corner, 1, false);
    if (start.Distance(corner) > 0.0) m.Goto(start, m_bRapidInfeed ? 1 : 0, false);
  } else if (start.Distance(p) > 0.0) {
    m.Goto(start, m_bRapidInfeed ? 1 : 0, false);
  }
  if (span.IsArc()) {
    m.GoCirc(span.m_nDir, span.m_ptCentre, span.m_ptEnd);
  } else {
    m.Goto(span.m_ptEnd, 0, false);
  }
  *pbFirst = 0;
  *pnCount += 1;
  return 1;
}

bool COffsetEngine::TurnRoughPass(const C3dPoint& p1, const C3dPoint& p2, const C3dPoint& retractOffset,
                                  double retractDistance, double /*distance*/, int /*flag*/, bool bXFirst,
                                  const CClipPolygon& partPolygon, C3dRect& extent) {
  CSpan L(p1, p2);
  bool bOnLine = !partPolygon.ContainsPoint(p1);
  C3dPoint X(CSpan::kUnset, CSpan::kUnset, 0.0);
  bool bNone = true;  // no crossing yet
  bool bPending = false;
  bool bProfileFirst = false;
  CLinkNode* firstNode = nullptr;
  C3dPoint firstPoint;
  CLinkNode* lastNode = nullptr;
  C3dPoint lastPoint;
  CLinkNode* prevNode = nullptr;
  C3dRect E;
  E.Invalidate();
  int count = 0;
  int bFirst = 1;
  C3dPoint T = p1;

  // Takes the piece by value because EmitTurnSpan sets its Z to 0, which must not reach the
  // profile list. T and E change only when a move was made.
  const auto emit = [&](CSpan piece, bool bProfile) {
    if (bProfile && count == 0) bProfileFirst = true;
    if (EmitTurnSpan(piece, bXFirst, T, &bFirst, &count)) E += piece.GetExtent();
  };
  const auto restartLine = [&](const C3dPoint& from) {
    L = CSpan(from, p2);
  };
  const auto emitPending = [&](CLinkNode* b) {
    if (!bPending || X.Distance(b->pSpan->m_ptStart) <= kTol || !prevNode || prevNode == b) return;
    for (CLinkNode* n = prevNode; n && n != b; n = n->pNext) emit(*n->pSpan, true);
  };

  for (CLinkNode* b = m_lstPasses.GetHeadNode(); b; b = b->pNext) {
    CSpan& B = *b->pSpan;
    C3dPoint q[2];
    int crossings = 0;
    {
      C3dPoint a1, a2;
      bool f1 = false, f2 = false;
      const int n = CSpan::IntersectOnSpans(B, L, a1, a2, f1, f2);
      // A crossing within 0.002 of X was dealt with on the previous span and is skipped, or a
      // shared corner would switch the state twice.
      if (n >= 1 && f1 && a1.Distance(X) >= kSameCrossing) q[crossings++] = a1;
      if (n == 2 && f2 && a2.Distance(X) >= kSameCrossing) {
        if (crossings == 0 || a2.Distance(q[0]) >= kSameCrossing) q[crossings++] = a2;
      }
      // Crossings are handled in the order in which the pass line meets them, whichever way the
      // profile runs.
      if (crossings == 2 && q[1].Distance(L.m_ptStart) < q[0].Distance(L.m_ptStart)) std::swap(q[0], q[1]);
    }
    // A pass that starts on the head span counts as inside the part. Setting the state to on-line
    // makes this crossing an entry, so the profile is followed from here to the span's end instead
    // of up to here.
    if (b == m_lstPasses.GetHeadNode() && crossings == 1 && q[0].Distance(L.m_ptStart) < kAtPassStart &&
        partPolygon.ContainsPoint(L.m_ptStart)) {
      bOnLine = !bOnLine;
    }
    for (int i = 0; i < crossings; ++i) {
      lastNode = b;
      lastPoint = q[i];
      if (count == 0 && !firstNode) {
        firstNode = b;
        firstPoint = q[i];
      }
    }
    if (crossings == 1) {
      const C3dPoint c = q[0];
      if (!bOnLine) {
        emitPending(b);
        if (bNone) bPending = false;
        if (c.Distance(B.m_ptStart) > kTol) emit(Piece(B, B.m_ptStart, c), true);
        X = c;
        prevNode = b;
        restartLine(c);
        bOnLine = true;
      } else {
        if (bNone) bPending = false;
        emit(Piece(L, L.m_ptStart, c), false);
        restartLine(c);
        // A crossing at the span's end leaves the pass on the line, and the next span, which
        // starts there, decides whether the profile is entered.
        if (c.Distance(B.m_ptEnd) > kTol) {
          bOnLine = false;
          emit(Piece(B, c, B.m_ptEnd), true);
        }
      }
    } else if (crossings == 2) {
      const C3dPoint c1 = q[0], c2 = q[1];
      if (!bOnLine) {
        emitPending(b);
        if (bNone) bPending = true;
        E += Piece(B, B.m_ptStart, c1).GetExtent();
        X = c1;
        prevNode = b;
        if (c1.Distance(B.m_ptEnd) > kTol) {
          B.m_ptStart = c1;
          if (B.IsLine()) B.m_ptCentre = c1;
          B.CalcAngles();
        }
        emit(CSpan(c1, c2), false);
        if (c2.Distance(B.m_ptEnd) > kTol) emit(Piece(B, c2, B.m_ptEnd), true);
        restartLine(c2);
      } else {
        if (bNone) bPending = false;
        emit(Piece(L, L.m_ptStart, c1), false);
        emit(Piece(B, c1, c2), true);
        restartLine(c2);
      }
    } else if (!bOnLine) {
      if (bNone) {
        bPending = true;
        X = B.m_ptEnd;
      } else if (B.m_ptStart.Distance(B.m_ptEnd) > kTol) {
        emit(B, true);
      }
    }
    // Cleared only after the branches, which need to know that this is the first span crossed.
    if (crossings > 0) bNone = false;
  }

  if (!bOnLine) {
    // The pass began inside the part and never met the profile, so nothing was cut and list and
    // extent stay as they were.
    if (!lastNode) return false;
    lastNode->pSpan->m_ptEnd = lastPoint;
    lastNode->pSpan->CalcAngles();
    while (lastNode->pNext) CLinkList::DeleteNode(lastNode->pNext);
  } else if (L.m_ptStart.Distance(p2) > kTol && partPolygon.ClassifyPoint(p2) == CClipPolygon::kOutside) {
    emit(L, false);
  }
  // firstNode is still in the list here, since lastNode is the same node or a later one and only
  // nodes after lastNode were deleted.
  if (bProfileFirst && firstNode && firstNode != lastNode) {
    firstNode->pSpan->m_ptStart = firstPoint;
    if (firstNode->pSpan->IsLine()) firstNode->pSpan->m_ptCentre = firstPoint;
    firstNode->pSpan->CalcAngles();
    while (!m_lstPasses.IsAnchor(firstNode->pPrev)) CLinkList::DeleteNode(firstNode->pPrev);
  }

  // Retract out of the area cut, across the chosen edge of its grown box.
  if (!E.IsInvalid() && m_pMachine) {
    E.InflateRect(retractDistance);
    extent += E;
    C3dPoint away = T;
    away += retractOffset;
    // The retract stops where this line meets the chosen edge. With T (50, 20), an offset of (5,
    // 5) and the grown edge at x 52, it ends at (52, 22); an offset too short to reach the edge
    // gives no move.
    const CSpan R(T, away);
    CSpan edge;
    bool bRetract = false;
    const auto line = [](double x0, double y0, double x1, double y1) {
      return CSpan(C3dPoint(x0, y0), C3dPoint(x1, y1));
    };
    if (!bXFirst) {
      const bool bRight = ReadTurningTool(*this).bCode2378;
      if (bRight && T.x < E.high.x) {
        edge = line(E.high.x, E.low.y, E.high.x, E.high.y);
        bRetract = true;
      } else if (!bRight && T.x > E.low.x) {
        edge = line(E.low.x, E.low.y, E.low.x, E.high.y);
        bRetract = true;
      }
    } else if (m_pMachine->GetToolSide() == 0) {
      if (T.y > E.low.y) {
        edge = line(E.low.x, E.low.y, E.high.x, E.low.y);
        bRetract = true;
      }
    } else if (T.y < E.high.y) {
      edge = line(E.low.x, E.high.y, E.high.x, E.high.y);
      bRetract = true;
    }
    C3dPoint c1, c2;
    if (bRetract && R.GetLength() > kTol && CSpan::Intersect(edge, R, c1, c2) > 0 &&
        partPolygon.ClassifyPoint(c1) == CClipPolygon::kOutside) {
      m_pMachine->Goto(c1, 1, false);
    }
  }
  // Tells only whether a span was output; the list may have been trimmed even when this is false.
  return count > 0;
}
