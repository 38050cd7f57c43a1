// The offsets of line and arc spans, shared by the span classes that keep
// this folder's CSpan fields (ends, centre, tangent angles, radius,
// direction, kind word): the CAM's CSpan and the wire-EDM engine's. They
// differ only in how a span works out its derived values again after its
// points moved, which the caller passes as recalc(span).
#pragma once

#include <cmath>

#include "quadrel/GeomConst.h"
#include "toolpath/Span.h"

namespace toolpath {

// The line moved d to the right of its travel (left when d < 0).
template <class Span, class Recalc>
Span OffsetLineSpan(const Span& line, double d, Recalc&& recalc) {
  Span out(line);
  // Both ends move by one step, its sine and cosine taken once.
  const double side = line.m_dStartAngle - quadrel::kHalfPi;
  const double dx = d * std::cos(side), dy = d * std::sin(side);
  out.m_ptStart.OffsetXY(dx, dy);
  out.m_ptEnd.OffsetXY(dx, dy);
  out.m_ptCentre = out.m_ptStart;
  if (line.m_ptStart.x == line.m_ptEnd.x && line.m_ptStart.y == line.m_ptEnd.y) {
    // A line of zero length keeps the direction it was made with.
    out.CalcLineEquation();
  } else {
    recalc(out);
  }
  return out;
}

// The arc with each end moved d to the right of its tangent there; an
// offset through the centre turns the arc round. A span of another kind
// comes back as an arc.
template <class Span, class Recalc>
Span OffsetArcSpan(const Span& arc, double d, Recalc&& recalc) {
  Span out(arc);
  out.m_ptStart.OffsetPoint(arc.m_dStartAngle - quadrel::kHalfPi, d);
  out.m_ptEnd.OffsetPoint(arc.m_dEndAngle - quadrel::kHalfPi, d);
  out.m_dRadius = out.m_ptCentre.Distance(out.m_ptEnd);
  recalc(out);
  if (!::CSpan::AnglesEqual(out.m_dStartAngle, arc.m_dStartAngle)) {
    out.m_nDir = static_cast<decltype(out.m_nDir)>(arc.m_nDir == quadrel::kArcCCW ? quadrel::kArcCW : quadrel::kArcCCW);
    recalc(out);
  }
  if (arc.m_nType != Span::kArc) {
    out.m_nType = Span::kArc;
    recalc(out);
  }
  return out;
}

}  // namespace toolpath
