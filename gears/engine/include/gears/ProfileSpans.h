// Span-list helpers of the gear profile builder: copies, chain ends, the
// plane transforms of a whole list, intersections and fillets between two
// spans. The lists own their spans (C3dLine and C3dArc).
#pragma once

#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Geometry.h"

namespace zovor {

// Appends a copy of every source span, in order. False when a copy or an
// append fails (out of memory); the copies made so far stay.
bool AppendSpanCopies(CSpanObList& destination, const CSpanObList& source);
// which != 0: the end of the last span; 0: the start of the first. False
// for an empty list.
bool GetChainEnd(const CSpanObList& list, int which, C3dPoint& point);
// Every span reversed; the order of the list stays.
void ReverseSpans(CSpanObList& list);
// Anticlockwise about the origin.
void RotateSpans(CSpanObList& list, double angle);
// flag != 0: x to −x; 0: y to −y. Arcs change their direction.
void MirrorSpans(CSpanObList& list, int flag);
void TranslateSpans(CSpanObList& list, double dx, double dy);
// Deletes every span and empties the list.
void DeleteSpans(CSpanObList& list);

// Within 0.0001 of a line (and its box widened by 0.0001), or of an arc's
// circle and inside its sweep.
bool IsPointOnSpan(const C3dBase& span, const C3dPoint& point);
// 1 and the first crossing that lies on both spans (lines and arcs only);
// else 0.
int IntersectSpans(const C3dBase& span1, const C3dBase& span2, C3dPoint& point);
// The arc carries the radius on entry and the fillet tangent to both spans
// on success; unchanged when no fillet of that radius fits.
bool FilletSpans(const C3dBase& span1, const C3dBase& span2, C3dArc& arc);

}  // namespace zovor
