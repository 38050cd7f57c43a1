// FitInvoluteArcs: replaces the sampled involute flank by a chain of
// circular arcs that meet with common tangents (lines where the points run
// straight) and measures how far the arcs stray from the involute.
//
// Every sample point gets one arc through it; consecutive arcs touch at
// joint points; the split lengths that place the joints are solved for all
// points at once by a Newton iteration over a tridiagonal system.
#pragma once

#include "core/Collections.h"
#include "quadrel/C3dPoint.h"
#include "toolpath/Geometry.h"

namespace zovor {

// One record of the fit's work table, one per sample point. Several fields
// hold the row of the linear system while the split lengths are solved.
struct CURVE_DATA {
  double x = 0.0;        // sample point, then joint, then output point
  double y = 0.0;
  double length = 0.0;   // to the next point; 0 for the last
  double centreX = 0.0;  // row's upper coefficient, then the arc centre
  double centreY = 0.0;  // row's right-hand side, then the arc centre
  double bulge = 0.0;    // row's diagonal, then the output span's bulge
  double cosTurn = 1.0;
  double sinTurn = 0.0;  // exactly 0: straight
  double split = 0.0;    // distance of the joint along the outgoing segment
  double lower = 0.0;    // row's lower coefficient
};

// The four results in the order the design keeps them: the largest
// positive deviation (never below 0), the largest negative one (never
// above 0), and |x·y| of the points at which each was found.
struct InvoluteFitResult {
  double result[4] = {};
};

// The fit's convergence bound: after this many Newton iterations without
// convergence the flank is given as lines through the samples.
inline constexpr int kMaxFitIterations = 100;

// Appends the spans (z = 0) that replace the points to the list, in order,
// and leaves the four results. 0 when there are fewer than two points;
// otherwise minus the number of output points.
int FitInvoluteArcs(const CArray<C3dPoint>& points, CSpanObList& list, double rb,
                    InvoluteFitResult& results);

// Normal distance of p from the involute of base radius rb that leaves
// (rb, 0) winding anticlockwise, positive on the clockwise (gap) side;
// 0 at or inside the base circle.
double InvoluteDeviation(const C3dPoint& p, double rb);

}  // namespace zovor
