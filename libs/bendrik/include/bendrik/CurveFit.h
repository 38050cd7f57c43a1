// CCurveFit: curves fitted with arcs. A tapered thread-milling helix is
// split into circular arcs, a given number per turn, whose radius about the
// thread axis changes linearly from the start radius to the radius one turn
// later and on at that rate, while Z advances by the pitch per turn.
#pragma once

#include <memory>
#include <vector>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dPoint.h"

class CCurveFit {
 public:
  // Arc directions: 1 clockwise, 2 anticlockwise.
  enum ArcDir : int { kClockwise = 1, kAnticlockwise = 2 };

  // Limits of a helix request: more are refused (no spans).
  static constexpr int kMaxSegmentsPerTurn = 3600;
  static constexpr int kMaxSpans = 1000000;

  CCurveFit();
  ~CCurveFit();
  CCurveFit(const CCurveFit&) = delete;
  CCurveFit& operator=(const CCurveFit&) = delete;

  // The helix about centre (its x, y) from the point at startAngle (radians)
  // and startRadius, at startZ; the radius is radiusNextTurn one turn later.
  // pitch is the Z advance per turn (negative descends). The spans replace
  // those of an earlier call. flag is accepted for the callers' sake and has
  // no effect; internal neither (the radii say where the helix runs).
  // Returns the number of spans, 0 when the request makes none (no turns or
  // segments, a radius not above 0 anywhere on the helix, an unknown
  // direction, values that are not finite, or too many spans).
  int CreateTaperedThreadMill(C3dPoint centre, double startAngle, double startRadius, double radiusNextTurn,
                              double startZ, double pitch, int segmentsPerTurn, double turns, ArcDir direction,
                              int flag, int internal);
  // Span index (0 first) of the last helix, owned by this object; null out
  // of range.
  const C3dArc* GetSpanTaperedThreadMill(int index) const;
  int GetSpanCount() const { return static_cast<int>(m_spans.size()); }

 private:
  std::vector<C3dArc> m_spans;
};
