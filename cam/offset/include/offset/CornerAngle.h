// Corner measures of a contour: how sharp the joints between consecutive
// spans are. Area clearance narrows its stepover to fit the sharpest corner.
#pragma once

class CLinkList;
struct CLinkNode;

// The interior angle, 0 to pi, of the corner where the span of a ends and
// the span of b begins: pi for a smooth joint, 0 where the path turns
// straight back. A line's direction is its start direction.
double CornerAngle(const CLinkNode* a, const CLinkNode* b);

// The smallest corner angle over the consecutive spans of each contour of
// the list (points and arcs of radius 0 left out), the closing corner of a
// contour included; 1e32 when there is no corner at all.
double SharpestCornerAngle(const CLinkList& list);
