#include "display/Picture.h"

int SetUpPicture(C3dView& view, const C3dPoint& low, const C3dPoint& high, int plane, int mapMode) {
  if (!view.m_pDC) return -1;
  view.SetMapMode(mapMode);
  RECT surface;
  view.GetClipBox(&surface);
  view.SetViewport(surface.left, surface.top, surface.right, surface.bottom);
  view.SetWorldExtents(low, high);
  const int fit = view.SetViewPlane(plane);
  const RECT viewport = view.GetViewport();
  view.SetClipRect(viewport.left, viewport.top, viewport.right, viewport.bottom);
  return fit;
}
