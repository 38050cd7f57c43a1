// Polygons from the outlines of entities: the contour and hatch tools take
// the area, centroid and winding of a chain of entities from the polygon of
// its end points. Lines give their end, arcs their end after points about
// sqrt(radius) apart along them, fitted curves their spans, splines the
// spans of the curve fitted to them; other entities add nothing. Only end
// points go in, so the polygon's closing edge stands for the chain's start.
//
// Each answers false, and leaves the polygon empty, when memory runs out.
#pragma once

#include "core/Collections.h"
#include "core/Types.h"

class CClipPolygon;
class CVelderCurve;
class CVelderData;
class CVelderSpline;

// The outline of every entity of the list from its head; false for an
// empty list.
BOOL AddEntities(CClipPolygon& polygon, const CTypedPtrList<CObList, CVelderData*>& entities);
// True for a curve without spans.
BOOL AddCurve(CClipPolygon& polygon, const CVelderCurve& curve);
BOOL AddSpline(CClipPolygon& polygon, const CVelderSpline& spline);
