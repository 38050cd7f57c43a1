// Free numeric and geometric helpers of the CAM code: a sign test with the
// general tolerance, the signed sweep of an arc, rounding, a tolerance
// comparison and two constructions of an arc centre.
#pragma once

#include "core/Types.h"

class C3dPoint;

// 1 when x > 1e-5, −1 when x < −1e-5, otherwise 0 (±1e-5 itself gives 0).
int SignWithTolerance(double x);

// Signed sweep from start to end about centre. Direction 2 (anticlockwise):
// (0, 2π]; any other direction: [−2π, 0). Equal angles give a full turn.
// The full turn added is kFullTurn13.
double SweepAngle(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end,
                  int direction);

// Halves round away from zero: 2.5 → 3, −2.5 → −3.
int RoundToInt(double x);

// TRUE when |a − b| ≤ tolerance; FALSE otherwise and when the difference is
// not a number. NearlyEqual is the same test under the other name in use.
BOOL IsWithinTolerance(double a, double b, double tolerance);
BOOL NearlyEqual(double a, double b, double tolerance);

// Moves centre so that start and end lie at the same distance from it,
// keeping its Z. TRUE when the centre was moved. FitArcCentre is the same
// operation under the other name in use.
BOOL MakeArcCentreEquidistant(int direction, const C3dPoint& start, C3dPoint& centre,
                              const C3dPoint& end);
BOOL FitArcCentre(int direction, const C3dPoint& start, C3dPoint& centre, const C3dPoint& end);

// Centre of an arc of the given radius from start to end. A positive radius
// gives the arc of at most a half turn in the given direction (centre right
// of the chord for clockwise, left for anticlockwise); a negative radius the
// larger one. Returns the number of candidate centres (0, 1 or 2); with 0 the
// centre is left unchanged.
int ArcCentreFromRadius(const C3dPoint& start, const C3dPoint& end, double radius, int direction,
                        C3dPoint& centre);
