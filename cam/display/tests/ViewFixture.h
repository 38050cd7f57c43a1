// Test support: a drawing layer over a recording context with a simple
// mapping, and helpers to read what reached the context.
#pragma once

#include <cmath>
#include <vector>

#include "core/RecordingDC.h"
#include "display/C3dView.h"

// MM_TEXT on a 1000 × 1000 surface; logical = (world − origin) × scale in
// plane 1, world origin (x0, y0) at logical (0, 0); the clip rectangle is the
// surface.
struct RecordedView {
  CRecordingDC dc{1000, 1000, 96};
  C3dView view;

  explicit RecordedView(double scale = 1.0, double x0 = 0, double y0 = 0) {
    view.m_pDC = &dc;
    view.SetViewport(0, 0, 1000, 1000);
    view.SetWorldWindow(x0, y0, x0 + 1000 / scale, y0 + 1000 / scale);
    view.SetClipRect(0, 0, 1000, 1000);
  }

  std::vector<CRecordingDC::Record> Lines() const { return dc.Lines(); }
  // Lines that are not a single point.
  int VisibleLines() const {
    int n = 0;
    for (const auto& r : dc.Lines()) n += r.from == r.to ? 0 : 1;
    return n;
  }
};

inline POINT P(int x, int y) { return POINT{x, y}; }

// The segment as drawn, either way round.
inline bool SameSegment(const CRecordingDC::Record& r, POINT a, POINT b) {
  return (r.from == a && r.to == b) || (r.from == b && r.to == a);
}
