#include <cmath>

#include "quadrel/C3dRect.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/LinkList.h"

double g_dGapTolerance = 0.005;

namespace {

double Cross(const C3dPoint& p, const C3dPoint& q) { return p.x * q.y - q.x * p.y; }

}  // namespace

// The sense is the sign of the area of the polygon the run's points make
// (each arc as its chords, the polygon closing itself from the last point
// to the first). Each arc's chords are summed as its one chord plus the
// exact segment between that chord and the arc, so no arc is flattened:
// the sign is the same and a contour of many arcs costs no more than its
// span count. The point count of the chord polygon still decides whether
// there is a polygon at all.
int GetSpanRangeDirection(const CLinkNode* first, const CLinkNode* last, int32_t& closed,
                          C3dRect& extent) {
  C3dRect box;
  closed = 0;
  if (!first || !first->pSpan || !last || !last->pSpan) {
    extent = box;
    return 0;
  }
  const C3dPoint& start = first->pSpan->m_ptStart;
  closed = start.Distance(last->pSpan->m_ptEnd) <= g_dGapTolerance ? 1 : 0;

  // The chord polygon starts at the run's start unless the last end is
  // exactly there; either way the cycle of points is the same.
  long long points = start.DistanceXYZ(last->pSpan->m_ptEnd) != 0.0 ? 1 : 0;
  double twiceArea = 0.0;
  C3dPoint current = start;
  for (const CLinkNode* node = first; node && node->pSpan; node = node->pNext) {
    const CSpan& span = *node->pSpan;
    box += span.GetExtent();
    if (span.IsArc() && !(span.m_dRadius > 0.0)) {
      if (node == last) break;
      continue;
    }
    if (span.IsArc()) {
      // The count only tells whether there are three points: once there
      // are, an arc adds at least one and its length is not needed.
      points += points < 3 ? CClipPolygon::GetChordCount(span.GetLength(), span.m_dRadius) : 1;
      const double sweep = span.GetSweepAngle();
      twiceArea += span.m_dRadius * span.m_dRadius * (sweep - std::sin(sweep));
    } else {
      ++points;
    }
    twiceArea += Cross(current, span.m_ptEnd);
    current = span.m_ptEnd;
    if (node == last) break;
  }
  twiceArea += Cross(current, start);
  extent = box;
  if (points < 3 || twiceArea == 0.0) return 0;
  return twiceArea > 0.0 ? 2 : 1;
}
