// Cutting a turning profile down to a groove's rectangle. The groove cycle
// finishes only the part of its check profile that lies inside the groove:
// these functions find where a profile meets the rectangle, locate a point
// on a profile as a span number and fraction, and trim a copy of the
// profile to the rectangle, bridging the gaps the cut leaves by lines
// along the rectangle's boundary.
//
// Coordinates are the lathe plane's (x the Z, y the X). Top is the
// rectangle's largest y, bottom its smallest, left its smallest x, right
// its largest. The spans are worked on as the geometry stores them.
//
// Side bits (the boundary runs clockwise):
//   1 top    (left, top) → (right, top)
//   2 right  (right, top) → (right, bottom)
//   4 bottom (right, bottom) → (left, bottom)
//   8 left   (left, bottom) → (left, top)
// A corner carries the mask of its two sides: top-right 3, bottom-right 6,
// bottom-left 12, top-left 9.
#pragma once

#include "core/Collections.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class C3dArc;
class C3dBase;
class C3dBezier;
class CGeometry;

// How near a point must be to a span's end, a corner or a side to count as
// on it, and how far the rectangle is widened when spans are dropped.
inline constexpr double kGrooveTrimTolerance = 0.005;
inline constexpr double kGrooveTrimMargin = 0.0005;

// (1e32, 1e32, 0): no point.
C3dPoint UnsetTrimPoint();
bool IsUnsetTrimPoint(const C3dPoint& p);

// The meeting points of a line with a span. Both outputs start unset.
// Line: the crossing of the unbounded lines, 1 when they meet, else 0.
int IntersectLineLine(const C3dLine& line, const C3dLine& other, C3dPoint& p1, C3dPoint& p2);
// Arc (its full circle): 0 none, 1 one (p1), 3 two (p1 and p2).
int IntersectLineArc(const C3dLine& line, const C3dArc& arc, C3dPoint& p1, C3dPoint& p2);
// Bézier: bit 1, 2 or 4 for each of its first three crossings found; a
// third crossing warns that the groove's finish may not be machined
// correctly and goes on.
int IntersectLineBezier(const C3dLine& line, const C3dBezier& bezier, C3dPoint& p1, C3dPoint& p2);
// By the span's kind; other kinds give 0.
int IntersectLineSpan(const C3dLine& line, const C3dBase& span, C3dPoint& p1, C3dPoint& p2);

// A new line from start to end before the position; null when memory runs
// out (nothing inserted).
POSITION InsertBoundaryLine(CGeometry& geometry, POSITION position, const C3dPoint& start, const C3dPoint& end);

// The side of a bit, in its clockwise direction; an empty line otherwise.
C3dLine GetRectSide(const C3dRect& rect, int bit);
// The corner where the side (or the second of two adjacent sides) ends:
// 0, 1, 9 top-right; 2, 3 bottom-right; 4, 6 bottom-left; 8, 12 top-left;
// otherwise unset.
C3dPoint GetSideEndCorner(const C3dRect& rect, int mask);
// The corner mask or side bit of a point on the boundary (corners first),
// 0 when it lies on none.
int GetPointSides(const C3dRect& rect, const C3dPoint& p);
// The next boundary piece clockwise from p: to the end corner of p's side,
// or to q when q lies on the way (then 1).
int WalkRectBoundary(const C3dRect& rect, const C3dPoint& p, const C3dPoint& q, C3dLine& line);

// Whether the point lies on the span (lines, arcs and Béziers; others 0).
int IsOnKernelSpan(const C3dBase& span, const C3dPoint& p);
// 1 when the point is within the tolerance of the span's start or end.
int IsKernelSpanEnd(const C3dBase& span, const C3dPoint& p);
// The fraction of the span's length from its start to the point; results
// below 1e-5 give 0.
double GetKernelSpanFraction(const C3dBase& span, const C3dPoint& p);
// The first span (numbered from 1) that holds the point and the fraction
// along it: 1; 0 with the outputs untouched when none does.
int LocateOnGeometry(const CGeometry& geometry, const C3dPoint& p, int& spanNumber, double& fraction);

// The crossing of a span with the rectangle's boundary nearest the span's
// start (a candidate met later replaces the kept one only when strictly
// nearer). The result is not 0 when one was found; it then lands in out.
int FirstLineRectHit(const C3dLine& line, const C3dRect& rect, C3dPoint& out);
int ArcSideHit(const C3dArc& arc, const C3dLine& side, C3dPoint& out);
int FirstArcRectHit(const C3dArc& arc, const C3dRect& rect, C3dPoint& out);
// Lines and arcs whose box meets the rectangle; 0 for other kinds.
int FirstSpanRectHit(const C3dBase& span, const C3dRect& rect, C3dPoint& out);

// The first (a) and last (b) points where the profile reaches the
// rectangle's boundary; a point not found stays as it was (unset).
void FindRectEntryExit(CGeometry& geometry, const C3dRect& rect, C3dPoint& a, C3dPoint& b);

// Splits the spans at the sides, drops what lies outside, and joins the
// pieces left along the boundary, clockwise. A gap that five boundary
// pieces do not close stays open.
void TrimGeometryToRect(CGeometry& geometry, const C3dRect& rect);
