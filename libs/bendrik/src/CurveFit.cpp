/*
 * Approximates a tapered helix by a run of arcs, one per segment, which callers then fetch by
 * index. Each request clears the earlier run before it checks its arguments, so a refused one
 * returns 0 and leaves no spans. Fetched pointers lead into m_spans and are valid only until the
 * next request.
 */
#include "bendrik/CurveFit.h"

#include <cmath>
#include <algorithm>
#include <numbers>

CCurveFit::CCurveFit() = default;
CCurveFit::~CCurveFit() = default;

int CCurveFit::CreateTaperedThreadMill(C3dPoint centre, double startAngle, double startRadius,
                                       double radiusNextTurn, double startZ, double pitch, int segmentsPerTurn,
                                       double turns, ArcDir direction, int /*flag*/, int /*internal*/) {
  m_spans.clear();
  if (direction != kClockwise && direction != kAnticlockwise) return 0;
  if (segmentsPerTurn < 1 || segmentsPerTurn > kMaxSegmentsPerTurn) return 0;
  for (const double v : {centre.x, centre.y, startAngle, startRadius, radiusNextTurn, startZ, pitch, turns})
    if (!std::isfinite(v)) return 0;
  if (!(turns > 0.0) || turns * segmentsPerTurn > kMaxSpans) return 0;
  // Subtracting 1e-9 keeps rounding noise from adding an empty last span; 1.1 turns of 8 segments
  // is 8.8, so 9 spans.
  const int count = static_cast<int>(std::ceil(turns * segmentsPerTurn - 1e-9));
  const double growth = radiusNextTurn - startRadius;
  // The radius is linear in t, so positive at both ends means positive throughout; 1 shrinking to
  // 0.2 reaches -0.6 after 2 turns.
  if (!(startRadius > 0.0) || !(startRadius + growth * turns > 0.0)) return 0;

  const double sense = direction == kAnticlockwise ? 1.0 : -1.0;
  // The point a fraction t of turns along the helix.
  const auto at = [&](double t) {
    const double angle = startAngle + sense * 2.0 * std::numbers::pi * t;
    const double r = startRadius + growth * t;
    return C3dPoint(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle), startZ + pitch * t);
  };
  m_spans.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double t0 = static_cast<double>(i) / segmentsPerTurn;
    // With 1.1 turns the ninth span stops at 1.1, not 1.125.
    const double t1 = std::min(turns, static_cast<double>(i + 1) / segmentsPerTurn);
    const C3dPoint s = at(t0), e = at(t1), mid = at((t0 + t1) / 2.0);
    // The arc through the two ends and the helix point half-way between.
    C3dArc arc(s, mid, e);
    arc.SetDir(direction);
    arc.start = s;
    arc.end = e;
    arc.centre.z = s.z;
    m_spans.push_back(arc);
  }
  return count;
}

const C3dArc* CCurveFit::GetSpanTaperedThreadMill(int index) const {
  if (index < 0 || index >= static_cast<int>(m_spans.size())) return nullptr;
  return &m_spans[static_cast<size_t>(index)];
}
