// Loading a machining geometry into the contour list, repairing small gaps,
// and preparing the contour for milling and turning.
#include <cmath>

#include "OffsetSelect.h"
#include "core/CString.h"
#include "core/MessageHelpers.h"
#include "model/MachineCodes.h"
#include "offset/OffsetEngine.h"
#include "offset/OffsetTuning.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"

namespace {

constexpr double kGapRepaired = 1e-5;   // smaller gaps are joins already
constexpr double kTurningThin = 5e-5;   // a profile thinner than this has no side
constexpr double kPointMoves = 1e-5;

// Counts 1, 2, 3 through the whole list, across contours, whereas AppendSpan restarts with each
// geometry that is loaded. It has to run again after spans are inserted or removed.
void Renumber(CLinkList& list) {
  int line = 0;
  for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nLine = static_cast<int16_t>(++line);
}

// Spans whose ends lie within the point tolerance are points by the
// engine's own rule: runs of them are taken up by their neighbours (see
// MergeShortSpans). A contour without such a span is left as it is.
void MergePointSpans(CLinkList& list, double tolerance) {
  CLinkNode* first = list.GetHeadNode();
  while (first && !offsetsel::IsShortSpan(*first->pSpan, tolerance)) first = first->pNext;
  if (first) offsetsel::MergeShortSpans(list, tolerance, first, offsetsel::MergeMode::kContour);
}

// The part from..to (parameters 0..1) of a Bézier.
C3dBezier TrimBezier(const C3dBezier& bez, double from, double to) {
  // The tail is cut off first, so from has to be rescaled to the part that is left. For 0.25 to
  // 0.5 the head is the first half, and 0.25 / 0.5 puts the second cut at its middle. The negative
  // parameter asks for the part after the cut.
  C3dBezier head = to < 1.0 ? C3dBezier(bez, to) : bez;
  if (from <= 0.0) return head;
  const double t = to < 1.0 ? from / to : from;
  return C3dBezier(head, -t);
}

}  // namespace

// The id and number are written to the span held by the list, since the argument is const. line
// advances only when the span was added; callers report false as want of memory.
bool COffsetEngine::AppendSpan(const CSpan& span, int contourId, int& line) {
  CLinkNode* node = m_lstContour.AddTail(span);
  if (!node) return false;
  node->pSpan->m_nID = static_cast<int16_t>(contourId);
  node->pSpan->m_nLine = static_cast<int16_t>(++line);
  return true;
}

// A Bézier becomes a run of straight chords, each with its own line number; other types are added
// as one span. A failure part way leaves the chords already added in the list.
bool COffsetEngine::AppendConverted(const C3dBase& base, int contourId, int& line) {
  if (base.Identify() != quadrel::kSpanBezier) return AppendSpan(CSpan(base), contourId, line);
  C3dBezier bez(static_cast<const C3dBezier&>(base));
  const int count = bez.Vector();
  for (int i = 0; i < count; ++i) {
    const C3dLine chord = bez.GetVector(i);
    if (!AppendSpan(CSpan(chord.start, chord.end), contourId, line)) return false;
  }
  return true;
}

bool COffsetEngine::GapRepairEnabled(const CGeometry& geometry) const {
  return g_OffsetTuning.autoCorrect != 0 && !g_TextFill && geometry.m_nType != CGeometry::kPattern &&
         geometry.m_nType != CGeometry::kGrid;
}

// By the time the question is asked the gaps have already been closed; a refusal only sets
// m_nError. Gaps no larger than the tolerance are repaired without a question.
void COffsetEngine::AskAboutGaps(const CGeometry& geometry, double largest) {
  if (!(largest > g_OffsetTuning.gapTolerance)) return;
  const CString gap = CString::Formatted("%f mm", largest);
  if (AskQuestionArgs(IDS_OFFSET_GAPS_CORRECTED, geometry.m_strName, gap, MB_YESNO) != IDYES) {
    m_nError = kErrGapRefused;
  }
}

// Contour 1 starts a new list and the other ids add to it, so contour 1 has to be loaded first.
int COffsetEngine::LoadGeometry(const CGeometry& geometry, int contourId, bool bDatumMarker,
                                bool bCircleCentre) {
  if (contourId == 1) m_lstContour.Init("Pass1.tmp");
  if (bDatumMarker && m_pDoc && m_pDoc->GetWorkGroupCount() > 0) {
    CSpan marker(geometry.m_ptDatum);
    marker.m_nType = CSpan::kOffset;
    // On a marker m_nID holds the fixture offset, not a contour id, so the span type has to be
    // looked at before the id is read.
    marker.m_nID = static_cast<int16_t>(geometry.m_nFixtureOffset);
    if (!m_lstContour.AddTail(marker)) {
      FailForWantOfMemory(*this);
      return m_nError;
    }
  }
  const bool bRepair = GapRepairEnabled(geometry);
  if (geometry.m_nType == CGeometry::kContour && bCircleCentre) {
    C3dPoint centre;
    double a = 0.0, b = 0.0, c = 0.0;
    if (geometry.RecogniseShape(centre, a, b, c) != CGeometry::kShapeCircle) {
      ShowErrorMessage(IDS_OFFSET_NOT_A_CIRCLE);
      // This code is returned without being stored in m_nError, so the caller has to look at the
      // return value.
      return kErrNotACircle;
    }
    int line = 0;
    if (!AppendSpan(CSpan(centre), contourId, line)) {
      FailForWantOfMemory(*this);
      return m_nError;
    }
    return 0;
  }
  // The tail before loading marks where this geometry will begin. CorrectGaps then works on the
  // new spans alone and does not join them to an earlier contour or to the datum marker.
  CLinkNode* before = m_lstContour.GetTailNode();
  int line = 0;
  for (POSITION pos = geometry.GetHeadPosition(); pos;) {
    const C3dBase* base = geometry.GetNext(pos);
    if (base && !AppendConverted(*base, contourId, line)) {
      FailForWantOfMemory(*this);
      break;
    }
  }
  CLinkNode* first = before->pNext;
  if (bRepair && first) AskAboutGaps(geometry, CorrectGaps(first, m_lstContour.GetTailNode()));
  return m_nError;
}

// Span numbers start at 1. The contour is walked from the start span to the end span, wrapping
// past the last one. A bad number returns 1 after the list has been cleared.
int COffsetEngine::LoadContourSpans(const CGeometry& geometry, int contourId, int startSpan,
                                    double startFraction, double startDistance, int endSpan,
                                    double endFraction, double endDistance, bool bReverse) {
  m_lstContour.Init("Pass1.tmp");
  const int n = geometry.GetCount();
  if (startSpan < 1 || startSpan > n) {
    ShowErrorMessage(IDS_OFFSET_BAD_START_SPAN);
    return 1;
  }
  if (endSpan < 1 || endSpan > n) {
    ShowErrorMessage(IDS_OFFSET_BAD_END_SPAN);
    return 1;
  }
  const bool bRepair = GapRepairEnabled(geometry);
  // Turns fraction and distance into one parameter: on a span 20 long, fraction 0.25 and distance
  // 5 give 0.5. A zero-length span ignores the distance, which avoids dividing by zero.
  const auto parameter = [&](int span, double fraction, double distance) {
    const double length = geometry.GetAt(geometry.GetPositionAt(span))->SpanLength();
    return length != 0.0 ? distance / length + fraction : fraction;
  };
  const double startParam = parameter(startSpan, startFraction, startDistance);
  const double endParam = parameter(endSpan, endFraction, endDistance);
  const double startLength = geometry.GetAt(geometry.GetPositionAt(startSpan))->SpanLength();
  // Tells a piece inside one span from a trip round the whole contour. On span 3, 0.2 to 0.6 is
  // one piece, while 0.6 to 0.2 goes round and comes back to span 3.
  const bool bWithin = startSpan == endSpan && startLength != 0.0 && startParam < endParam;

  int line = 0;
  // The count runs to n inclusive so that the start span can be visited a second time as the end
  // span. With n 4 and start 3 the order is 3, 4, 1, 2, 3.
  for (int k = 0; k <= n; ++k) {
    const int index = (startSpan - 1 + k) % n + 1;
    const C3dBase* base = geometry.GetAt(geometry.GetPositionAt(index));
    const bool bFirst = k == 0;
    const bool bEnd = index == endSpan && (k > 0 || bWithin);
    // An end at parameter 0 is the end of the span before, so stopping here avoids a zero-length
    // piece.
    if (bEnd && endParam == 0.0) break;
    bool bSkip = false;
    // A start at or past the end of its span begins with the next one.
    if (bFirst && (base->SpanLength() == 0.0 || startParam >= 1.0)) bSkip = true;
    if (!bSkip) {
      const double from = bFirst ? startParam : 0.0;
      const double to = bEnd ? endParam : 1.0;
      bool ok = true;
      if (base->Identify() == quadrel::kSpanBezier) {
        const auto& bez = static_cast<const C3dBezier&>(*base);
        if (from > 0.0 || to < 1.0) {
          ok = AppendConverted(TrimBezier(bez, std::max(from, 0.0), std::min(to, 1.0)), contourId, line);
        } else {
          ok = AppendConverted(bez, contourId, line);
        }
      } else {
        const CSpan original(*base);
        CSpan span(original);
        // Both cuts are measured on the uncut copy. On a line from 0 to 8, 0.25 and 0.75 give 2
        // and 6; taken on the span already shortened to 2..8, the second would land at 6.5.
        if (from > 0.0 && from < 1.0) span.m_ptStart = original.PointAt(from);
        if (to > 0.0 && to < 1.0) span.m_ptEnd = original.PointAt(to);
        span.CalcAngles();
        ok = AppendSpan(span, contourId, line);
      }
      if (!ok) {
        FailForWantOfMemory(*this);
        break;
      }
    }
    if (bEnd) break;
  }
  // Reversing comes before the repair, since CorrectGaps moves the start of a span onto the end of
  // the one before it in the final direction.
  if (bReverse) m_lstContour.Reverse();
  CLinkNode* first = m_lstContour.GetHeadNode();
  if (bRepair && first) AskAboutGaps(geometry, CorrectGaps(first, m_lstContour.GetTailNode()));
  return m_nError;
}

namespace {

// Joins b's start to a's end; an arc keeps both ends on one circle.
void CloseGap(const CSpan& a, CSpan& b) {
  b.m_ptStart = a.m_ptEnd;
  if (b.IsArc()) offsetsel::FitArcToEnds(b);
}

}  // namespace

// Returns the largest gap that was closed, or 0 when there was none. The end of a span stays put
// and the start of the next one moves to it.
double COffsetEngine::CorrectGaps(CLinkNode* first, CLinkNode* last) {
  if (!first || !last) return 0.0;
  // Whether the contour is closed is decided by the tolerance: a last end farther than that from
  // the first start leaves it open, and the two are not joined.
  const bool bClosed = last->pSpan->m_ptEnd.Distance(first->pSpan->m_ptStart) <= g_OffsetTuning.gapTolerance;
  double largest = 0.0;
  const auto repair = [&](const CSpan& a, CSpan& b) {
    if (!COffsetEngine::IsChainSpan(a) || !COffsetEngine::IsChainSpan(b)) return;
    const double gap = a.m_ptEnd.Distance(b.m_ptStart);
    // An end at x 10 and a next start at 10.002 differ by 0.002, so the start moves to 10. A gap
    // below 1e-5 is left, but the angles are still refreshed.
    if (gap > kGapRepaired) {
      if (gap > largest) largest = gap;
      CloseGap(a, b);
    }
    b.CalcAngles();
  };
  for (CLinkNode* n = first; n && n != last && n->pNext; n = n->pNext) repair(*n->pSpan, *n->pNext->pSpan);
  if (bClosed) repair(*last->pSpan, *first->pSpan);
  return largest;
}

void COffsetEngine::RemovePointSpans(CLinkList& list) {
  for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
    // The loop steps on with n->pNext, so it relies on DeleteNode handing back the node before the
    // deleted one; otherwise a span would be passed over.
    if (n->pSpan->IsPoint()) n = CLinkList::DeleteNode(n);
  }
}

// Neighbours are compared within one m_nID. When the id changes, or the list ends, the last span
// is compared with the contour's first one to deal with the closing corner. An arc goes in behind
// the current position, so the walk does not meet it.
bool COffsetEngine::InsertCornerArcs(CLinkList& list) {
  CLinkNode* first = nullptr;
  CLinkNode* prev = nullptr;
  CSpan corner;
  for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) {
    // This also jumps over the closing step below when the point is the last node, which is why
    // both callers remove points beforehand.
    if (n->pSpan->IsPoint()) continue;
    const bool bLast = n->pNext == nullptr;
    if (!first) {
      first = n;
    } else if (n->pSpan->m_nID != first->pSpan->m_nID) {
      if (CSpan::MakeCorner(*prev->pSpan, *first->pSpan, corner) && !CLinkList::InsertAfter(prev, corner)) {
        return false;
      }
      first = n;
    } else if (CSpan::MakeCorner(*prev->pSpan, *n->pSpan, corner) && !CLinkList::InsertAfter(prev, corner)) {
      return false;
    }
    if (bLast) {
      if (CSpan::MakeCorner(*n->pSpan, *first->pSpan, corner) && !CLinkList::InsertAfter(n, corner)) return false;
      break;
    }
    prev = n;
  }
  return true;
}

// The order matters: circles are split and points removed before the checks see the contour, and
// corner arcs go in after them. m_nError gates the later steps, so a failed check leaves the
// contour without corner arcs.
int COffsetEngine::CheckContour() {
  // Splitting circles and adding corner arcs fail only where memory ran out.
  if (!m_lstContour.SplitFullCircles(m_dGapTolerance)) FailForWantOfMemory(*this);
  RemovePointSpans(m_lstContour);
  // A Z-axis profile keeps its spans as drawn (each line may be a point of
  // the profile), and so does engraved text, whose loops the check itself
  // finds by their joins.
  if (m_nError == 0 && !m_bZProfile && !g_TextFill) MergePointSpans(m_lstContour, m_dPointCoincident);
  if (m_nError == 0) {
    if (m_bZProfile) {
      CheckZProfile();
    } else if (!m_bMultiContour) {
      if (m_pMachine && m_pMachine->GetToolType() == TOOL_Chamfer) {
        CheckChainsBall();
      } else {
        CheckChains();
      }
    } else if (g_TextFill) {
      CheckBoundaryByConnection();
    } else {
      CheckBoundaryByID();
    }
  }
  if (m_nError == 0 && !InsertCornerArcs(m_lstContour)) {
    FailForWantOfMemory(*this);
    return m_nError;
  }
  Renumber(m_lstContour);
  // The merged runs and the corner arcs leave a long contour scattered over
  // memory, and every pass walks it several times.
  m_lstContour.Compact();
  return m_nError;
}

// Points are removed again after the quadrant split, because InsertCornerArcs expects a list
// without them, and the numbers are renewed last.
int COffsetEngine::PrepareContour() {
  m_lstContour.RemoveAxisLines();
  if (!m_lstContour.SplitArcsAtQuadrants()) FailForWantOfMemory(*this);
  if (m_nError == 0) {
    RemovePointSpans(m_lstContour);
    if (!InsertCornerArcs(m_lstContour)) {
      FailForWantOfMemory(*this);
      return 1;
    }
    Renumber(m_lstContour);
  }
  return m_nError;
}

// Closes an open turning profile with up to three lines from its end back to its start. The
// profile is first mirrored so that it runs towards smaller x and its middle is not below y 0,
// which leaves one case to handle.
int COffsetEngine::LoadTurningProfile(const CGeometry& geometry, bool bOutside) {
  if (LoadContourSpans(geometry, 1, 1, 0.0, 0.0, geometry.GetCount(), 1.0, 0.0, false) != 0) {
    m_nError = kErrFailed;
    return 1;
  }
  // Nothing to close: a profile of only zero-length spans loads nothing.
  if (m_lstContour.IsEmpty() || IsContourClosed()) return m_nError;
  C3dRect extent = m_lstContour.GetExtent();
  const C3dPoint centre = extent.Centroid();
  const CAffine mirrorY(C3dPoint(0.0, 0.0, 0.0), 1);
  const CAffine mirrorX(C3dPoint(0.0, 0.0, 0.0), 2);
  const bool bMirroredY =
      m_lstContour.GetHeadNode()->pSpan->m_ptStart.x < m_lstContour.GetTailNode()->pSpan->m_ptEnd.x;
  if (bMirroredY) {
    m_lstContour.Transform(mirrorY);
    // The extent is mirrored by hand, and the two limits change places: -40..10 becomes -10..40.
    const double lo = -extent.high.x;
    extent.high.x = -extent.low.x;
    extent.low.x = lo;
  }
  const bool bMirroredX = centre.y < 0.0;
  if (bMirroredX) {
    m_lstContour.Transform(mirrorX);
    const double lo = -extent.high.y;
    extent.high.y = -extent.low.y;
    extent.low.y = lo;
  }
  int result = 0;
  if (extent.Width() < kTurningThin) {
    ShowErrorMessage(IDS_OFFSET_PROFILE_VERTICAL);
    result = 1;
  } else if (extent.Height() < kTurningThin) {
    ShowErrorMessage(IDS_OFFSET_PROFILE_HORIZONTAL);
    result = 1;
  } else {
    const C3dPoint start = m_lstContour.GetHeadNode()->pSpan->m_ptStart;
    C3dPoint p = m_lstContour.GetTailNode()->pSpan->m_ptEnd;
    // An inside profile is closed over its highest y, unless its lowest y is already at 0; an
    // outside one is closed along its lowest y.
    const bool bOverTop = !bOutside && std::fabs(extent.low.y) > kPointMoves;
    const double ys[3] = {bOverTop ? extent.high.y : extent.low.y, p.y, start.y};
    // The steps go vertically to the closing height, across to the start's x, then vertically to
    // the start. From end (0, 20) to start (50, 10) with height 5 they pass (0, 5) and (50, 5).
    // Moves of 1e-5 or less are left out.
    for (int step = 0; step < 3 && result == 0; ++step) {
      C3dPoint next = p;
      if (step == 0) next.y = ys[0];
      if (step == 1) next.x = start.x;
      if (step == 2) next.y = ys[2];
      if (next.Distance(p) <= kPointMoves) continue;
      // Starts at the real end of the tail and not at p, so the chain has no small gap where a
      // move was left out.
      CSpan closing(m_lstContour.GetTailNode()->pSpan->m_ptEnd, next);
      closing.m_nID = 1;
      if (!CLinkList::InsertAfter(m_lstContour.GetTailNode(), closing)) result = 1;
      p = next;
    }
  }
  // The mirrors are undone whatever happened, so that the caller's profile
  // keeps its place.
  if (bMirroredX) m_lstContour.Transform(mirrorX);
  if (bMirroredY) m_lstContour.Transform(mirrorY);
  if (result != 0) m_nError = kErrFailed;
  return result != 0 ? 1 : m_nError;
}
