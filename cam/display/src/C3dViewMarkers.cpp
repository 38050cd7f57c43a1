// Markers of the drawing layer drawn over the picture: the XOR marker line,
// the NOT-XOR cross-hair, and the clipping of bitmap rectangles to the
// visible part of the world.
#include <algorithm>
#include <cmath>

#include "display/C3dView.h"

// Neither setter redraws. HideMarker erases by drawing the line again from the stored point and
// vector, so change these while the marker is hidden; otherwise the old line stays and a second
// one appears.
void C3dView::SetMarkerVector(double dx, double dy) {
  m_markerVector[0] = dx;
  m_markerVector[1] = dy;
}

int C3dView::SetMarkerPoint(const C3dPoint& p) {
  m_markerPoint = p;
  return m_bMarkerShown ? 1 : 0;
}

void C3dView::DrawMarker(const C3dPoint& p) {
  WithPixelPen(RGB(0, 255, 255), R2_XORPEN, [&] {
    MoveToXYZ(p.x, p.y, 0);
    LineToXYZ(p.x + m_markerVector[0], p.y + m_markerVector[1], 0);
  });
}

// Draws just when hidden, since a second XOR pass would wipe the line out. The former state is
// returned, so a caller can put it back later.
int C3dView::ShowMarker() {
  const int shown = m_bMarkerShown ? 1 : 0;
  if (!m_bMarkerShown) DrawMarker(m_markerPoint);
  m_bMarkerShown = true;
  return shown;
}

int C3dView::HideMarker() {
  const int shown = m_bMarkerShown ? 1 : 0;
  if (m_bMarkerShown) DrawMarker(m_markerPoint);  // XOR: drawn again, it is gone
  m_bMarkerShown = false;
  return shown;
}

// Keeps no record of being shown: R2_NOTXORPEN undoes itself, so a second call with the same
// arguments removes the cross-hair. The point is in logical units, the rectangle in device units.
void C3dView::DrawCrossHair(const POINT* pLogical, const RECT* pClient) {
  if (!m_pDC || !pLogical || !pClient) return;
  RECT client = *pClient;
  m_pDC->DPtoLP(&client);
  const int left = std::min(client.left, client.right), right = std::max(client.left, client.right);
  const int top = std::min(client.top, client.bottom), bottom = std::max(client.top, client.bottom);
  WithPixelPen(RGB(85, 85, 85), R2_NOTXORPEN, [&] {
    m_pDC->MoveTo(left, pLogical->y);
    m_pDC->LineTo(right, pLogical->y);
    m_pDC->MoveTo(pLogical->x, bottom);
    m_pDC->LineTo(pLogical->x, top);
  });
  // The context's pen no longer stands where the last segment ended.
  m_lastPoint[0] = m_lastPoint[1] = kNoDevicePoint;
}

// Expects x1 <= x2 and y1 <= y2. Returns false with nothing changed if the rectangle lies outside;
// touching an edge counts as inside. The order in cut is left, bottom, right, top.
bool C3dView::ClipWorldRect(double& x1, double& y1, double& x2, double& y2, bool cut[4]) const {
  C3dPoint low, high;
  LogicalToWorld(m_clip[0], m_clip[1], low);
  LogicalToWorld(m_clip[2], m_clip[3], high);
  const double left = std::min(low.x, high.x), right = std::max(low.x, high.x);
  const double bottom = std::min(low.y, high.y), top = std::max(low.y, high.y);
  if (x1 > right || x2 < left || y1 > top || y2 < bottom) return false;
  cut[0] = x1 < left;
  cut[1] = y1 < bottom;
  cut[2] = x2 > right;
  cut[3] = y2 > top;
  if (cut[0]) x1 = left;
  if (cut[1]) y1 = bottom;
  if (cut[2]) x2 = right;
  if (cut[3]) y2 = top;
  return true;
}

// The source array comes in as origin and size but goes out as edges. With origin 0, 200 columns
// over x = 0 to 20 and a view starting at x = 5, source[0] becomes 200 * 5 / 20 = 50 and source[2]
// stays 200. On false neither array is written.
bool C3dView::ClipImageRect(const C3dPoint& corner1, const C3dPoint& corner2, int source[4],
                            int destination[4], BOOL bTopDown) {
  if (!m_bWindowValid || !m_bClipValid) return false;
  const double x1 = std::min(corner1.x, corner2.x), x2 = std::max(corner1.x, corner2.x);
  const double y1 = std::min(corner1.y, corner2.y), y2 = std::max(corner1.y, corner2.y);
  double nx1 = x1, ny1 = y1, nx2 = x2, ny2 = y2;
  bool cut[4] = {};
  if (!ClipWorldRect(nx1, ny1, nx2, ny2, cut)) return false;
  const double width = source[2], height = source[3];
  const double w = x2 - x1, h = y2 - y1;
  double s[4] = {static_cast<double>(source[0]), static_cast<double>(source[1]), width, height};
  if (cut[0] && w > 0) s[0] = source[0] + width * (nx1 - x1) / w;
  if (cut[2] && w > 0) s[2] = width - width * (x2 - nx2) / w;
  if (h > 0) {
    // Rows count from the top edge if top-down, else from the bottom. With 100 rows over y = 0 to
    // 10 and a view ending at y = 8, top-down starts at row 20 and bottom-up ends at row 80.
    if (bTopDown) {
      if (cut[3]) s[1] = height - height * (ny2 - y1) / h;
      if (cut[1]) s[3] = height - height * (ny1 - y1) / h;
    } else {
      if (cut[1]) s[1] = height * (ny1 - y1) / h;
      if (cut[3]) s[3] = height * (ny2 - y1) / h;
    }
  }
  for (int i = 0; i < 4; ++i) source[i] = static_cast<int>(s[i]);
  // The clipped corners lie on the clip rectangle; rounding in the way
  // back to logical units must not throw them outside it.
  auto logical = [&](double x, double y, int& lx, int& ly) {
    double fx = 0, fy = 0;
    WorldToLogical(C3dPoint(x, y, 0), fx, fy);
    lx = static_cast<int>(std::clamp(fx, static_cast<double>(m_clip[0]), static_cast<double>(m_clip[2])));
    ly = static_cast<int>(std::clamp(fy, static_cast<double>(m_clip[1]), static_cast<double>(m_clip[3])));
  };
  // The lower world corner fills the last element and the upper one the second, so the order is
  // left, top, right, bottom.
  logical(nx1, ny1, destination[0], destination[3]);
  logical(nx2, ny2, destination[2], destination[1]);
  return true;
}
