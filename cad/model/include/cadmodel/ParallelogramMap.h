// CParallelogramMap: the map that takes a parallelogram of pixels onto an
// upright rectangle, with the bounding box of the parallelogram; the turned
// bitmaps of a drawing are drawn through it. Corner 3 is corner 1 + corner
// 2 − corner 0.
#pragma once

#include "toolpath/Affine.h"

class CParallelogramMap {
 public:
  CAffine m_map;
  int m_x0, m_y0, m_x1, m_y1, m_x2, m_y2;  // corners 0, 1 and 2
  int m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;

  // Identity map and the three corners.
  CParallelogramMap(int x0, int y0, int x1, int y1, int x2, int y2);

  // The map takes corner 0 to (x, y), corner 1 to (x + width, y) and corner
  // 2 to (x, y + height); the box is that of the four corners. False when the
  // corners lie on one line (the map stays as it was).
  bool MapToRect(int x, int y, int width, int height);
};
