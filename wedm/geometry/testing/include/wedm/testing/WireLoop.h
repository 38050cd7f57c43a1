// A closed contour of CAM spans as the wire linker leaves it, for tests
// and benchmarks of the wire offset.
#pragma once

#include <vector>

#include "toolpath/Span.h"
#include "wedm/geometry/LinkList.h"

namespace wedmtest {

// The spans, in order round the loop, each as a wire span of contour 1,
// with a corner arc of no radius after it wherever it meets the next at
// an angle (so the offset rolls round the corner).
inline void AddWireLoop(wedm::CLinkList& list, const std::vector<CSpan>& loop) {
  std::vector<wedm::CSpan> spans;
  spans.reserve(loop.size());
  for (const CSpan& s : loop) {
    spans.push_back(s.IsArc() ? wedm::CSpan(s.m_nDir, s.m_ptStart, s.m_ptCentre, s.m_ptEnd)
                              : wedm::CSpan(s.m_ptStart, s.m_ptEnd));
    spans.back().m_nID = 1;
  }
  for (size_t i = 0; i < spans.size(); ++i) {
    list.AddTail(spans[i]);
    wedm::CSpan corner;
    if (wedm::CSpan::MakeCornerArc(spans[i], spans[(i + 1) % spans.size()], corner)) list.AddTail(corner);
  }
}

}  // namespace wedmtest
