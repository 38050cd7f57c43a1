// Points computed from the entities the user picked: the nearest point on
// an entity, the crossing of two entities, the test for pairs that cannot
// cross and the test for two spans that run on smoothly. None of them
// touches a document or draws; each reads the entities, fills the caller's
// result and answers 1 (or a count) when it found something, 0 when not,
// leaving the result as it was.
//
// All of them work in the xy plane: a constructed point has z 0. A circle
// enters as the full anticlockwise arc of its centre and radius; picks p1
// and p2 choose among several solutions and travel with their entities.
// The direction of the shorter arc between two points is
// C3dArc::MinorArcDirection.
#pragma once

#include "quadrel/C3dPoint.h"

class C3dArc;
class C3dLine;
class CVelderCurve;
class CVelderData;
class CVelderSpline;

// The foot of the perpendicular from p on a line; on a circle or arc, of
// the two points where the line from p through the centre meets the circle,
// the one on q's side of the centre (q = p gives the point nearest p; 0 for
// p exactly at the centre); a spline moves a copy of q onto itself.
int NearestPointOnEntity(const C3dPoint& p, const CVelderData* entity, const C3dPoint& q, C3dPoint& out);

// The crossing of two lines, arcs or circles nearest the picks. With onSpan
// set the point must lie on the spans (on both when one such exists, else
// on either). Line with arc and arc with arc answer the number of crossings
// of the full curves.
int IntersectEntities(const CVelderData* e1, const CVelderData* e2, const C3dPoint& p1, const C3dPoint& p2,
                      C3dPoint& out, int onSpan);
int IntersectLineLine(const C3dLine& l1, const C3dLine& l2, const C3dPoint& p1, const C3dPoint& p2, C3dPoint& out,
                      int onSpan);
int IntersectLineArc(const C3dLine& line, const C3dArc& arc, const C3dPoint& pLine, const C3dPoint& pArc,
                     C3dPoint& out, int onSpan);
int IntersectArcArc(const C3dArc& a1, const C3dArc& a2, const C3dPoint& p1, const C3dPoint& p2, C3dPoint& out,
                    int onSpan);
// Of the crossings of the line with the spline's segments or the curve's
// spans, the one nearest p1.
int IntersectLineSpline(const C3dLine& line, const CVelderSpline& spline, const C3dPoint& p1, const C3dPoint& p2,
                        C3dPoint& out, int onSpan);
int IntersectLineCurve(const C3dLine& line, const CVelderCurve& curve, const C3dPoint& p1, const C3dPoint& p2,
                       C3dPoint& out, int onSpan);

// The crossings of two line or arc spans taken whole (no span test): the
// count, 0 to 2. Circles and other entities give 0.
int IntersectSpans(const CVelderData* e1, const CVelderData* e2, C3dPoint& x1, C3dPoint& x2);

// 1 when the pair cannot cross: parallel lines, concentric circles or arcs,
// and pairs of types no crossing is computed for.
int IsParallelPair(const CVelderData* e1, const CVelderData* e2);

// 1 when e1 ends within 0.00001 of e2's start and runs on within 0.00175
// rad of e2's start direction (or that plus a whole turn). Lines and arcs
// give their geometry's directions, splines their own end angles.
int IsSmoothJoin(const CVelderData* e1, const CVelderData* e2);

// Of the cross pairs (b1, a1), (b1, a2), (b2, a1), (b2, a2), the first of
// the closest, and out set to its midpoint in xy (z 0). It places the
// touching point of two curves that meet only up to rounding.
C3dPoint& NearestPairMidpoint(C3dPoint& out, const C3dPoint& b1, const C3dPoint& b2, const C3dPoint& a1,
                              const C3dPoint& a2);
