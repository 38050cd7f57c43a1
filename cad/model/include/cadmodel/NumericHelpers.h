// Small numeric and angle helpers of the drawing program: rounding to an
// increment, millimetres and typographic points, quadratic roots, angle
// quadrants and turns, arc centres from DXF bulges and rectangles in
// hundredths of a millimetre. Rounding to the nearest whole number and the
// signed sweep of an arc are RoundToInt and SweepAngle of the geometry
// library.
#pragma once

#include "core/Types.h"

class C3dPoint;
class CDC;

// x with its fraction rounded to a multiple of step·10^−places; a remainder
// of 0.4445 of a step or more rounds up (away from zero for negative x).
// A step that is not positive leaves x as it is.
double RoundToIncrement(double x, int places, int step);

// 0 when |x| ≤ 0.00001, else x.
double ZeroIfTiny(double x);

// Real roots of a·x² + b·x + c = 0: 0, 1 or 2. A single root is written to
// both outputs; with two, (√δ − b)/2a comes first. With |a| ≤ 0.00001 the
// equation is taken as linear.
int SolveQuadratic(double a, double b, double c, double& root1, double& root2);

// Millimetres to typographic points (1/72 inch), rounded; and back.
int MmToPoints(double millimetres);
double PointsToMm(int points);

// Quadrant 1-4 of an angle in radians: 1 up to π/2, 2 up to π, 3 up to 3π/2,
// else 4 (the bounds belong to the lower quadrant; negative angles give 1).
int AngleQuadrant(double angle);

// 0 when b equals a; +1 when b lies clockwise of a within a half turn, else
// −1. Angles in radians, [0, 2π).
int AngleTurnSense(double a, double b);

// Centre of the arc from p1 to p2 with the given DXF bulge (the tangent of a
// quarter of the sweep, positive anticlockwise), written to out and
// returned; Z the mean of the two. Points closer than 0.00001 give p1; a
// bulge of 0 (a straight segment, no centre) gives the far point.
C3dPoint& ArcCentreFromBulge(C3dPoint& out, const C3dPoint& p1, const C3dPoint& p2, double bulge);

// The rectangle from logical units of the context to hundredths of a
// millimetre of the device, rounded in integer arithmetic.
void LogicalRectToHiMetric(const CDC& dc, RECT& rect);
