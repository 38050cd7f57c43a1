/*
 * Maps a parallelogram, given by three of its corners, onto an upright rectangle and records its
 * bounding box.
 */
#include "cadmodel/ParallelogramMap.h"

#include <algorithm>

CParallelogramMap::CParallelogramMap(int x0, int y0, int x1, int y1, int x2, int y2)
    : m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) {}

bool CParallelogramMap::MapToRect(int x, int y, int width, int height) {
  const bool mapped = m_map.SetFromTriangles(m_x0, m_y0, m_x1, m_y1, m_x2, m_y2, x, y, x + width, y, x, y + height);
  // The corner opposite the first follows from the others: (0,0), (4,0) and (1,3) give (5,3).
  const int x3 = m_x1 + m_x2 - m_x0, y3 = m_y1 + m_y2 - m_y0;
  m_minX = std::min({m_x0, m_x1, m_x2, x3});
  m_maxX = std::max({m_x0, m_x1, m_x2, x3});
  m_minY = std::min({m_y0, m_y1, m_y2, y3});
  m_maxY = std::max({m_y0, m_y1, m_y2, y3});
  return mapped;
}
