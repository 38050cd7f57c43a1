// Drawing of a clip polygon: the fence the user picks, shown as dashed
// edges while it grows and erased by drawing it in the background colour.
#include "display/C3dView.h"
#include "toolpath/ClipPolygon.h"

namespace {

// Selects the fence pen and R2_COPYPEN; the pen goes back on destruction.
class FencePen {
 public:
  FencePen(C3dView& view, COLORREF color) : m_view(view) {
    view.SetROP2(R2_COPYPEN);
    m_pPrevious = view.SetPen(PS_DASH, 0, color);
  }
  ~FencePen() { m_view.SelectPen(m_pPrevious); }
  FencePen(const FencePen&) = delete;
  FencePen& operator=(const FencePen&) = delete;

 private:
  C3dView& m_view;
  CPen* m_pPrevious = nullptr;
};

}  // namespace

void CClipPolygon::Draw(C3dView* pView, COLORREF color, BOOL bClosed) const {
  if (!pView) return;
  FencePen pen(*pView, color);
  const int n = GetCount();
  for (int i = 1; i < n; ++i) pView->DrawLine(m_Points[i - 1], m_Points[i]);
  if (!bClosed || n < 2) return;
  const C3dPoint& first = m_Points[0];
  const C3dPoint& last = m_Points[n - 1];
  if (n == 2) {
    // Two picks close to the rectangle they span.
    const C3dPoint corner1(last.x, first.y, last.z);
    const C3dPoint corner2(first.x, last.y, first.z);
    pView->DrawLine(last, corner1);
    pView->DrawLine(corner1, first);
    pView->DrawLine(first, corner2);
    pView->DrawLine(corner2, last);
    return;
  }
  pView->DrawLine(last, first);
}

void CClipPolygon::DrawLastEdge(C3dView* pView, COLORREF color) const {
  const int n = GetCount();
  if (!pView || n < 2) return;
  FencePen pen(*pView, color);
  pView->DrawLine(m_Points[n - 2], m_Points[n - 1]);
}
