#include "toolpath/ClipPolygon.h"

#include "quadrel/C3dRect.h"
#include "toolpath/LinkList.h"

double g_dGapTolerance = 0.005;

int GetSpanRangeDirection(const CLinkNode* first, const CLinkNode* last, int32_t& closed,
                          C3dRect& extent) {
  C3dRect box;
  closed = 0;
  if (!first || !first->pSpan || !last || !last->pSpan) {
    extent = box;
    return 0;
  }
  closed = first->pSpan->m_ptStart.Distance(last->pSpan->m_ptEnd) <= g_dGapTolerance ? 1 : 0;
  for (const CLinkNode* node = first; node && node->pSpan; node = node->pNext) {
    box += node->pSpan->GetExtent();
    if (node == last) break;
  }
  extent = box;
  CClipPolygon polygon;
  polygon.SetFromSpans(first, last);
  C3dPoint centroid;
  double area = 0.0;
  if (polygon.GetCentroid(centroid, area) != CClipPolygon::kAreaOk) return 0;
  return area > 0.0 ? 2 : 1;
}
