// The fillet between two picked lines, arcs or circles: an arc of a given
// radius tangent to both, starting on the first and ending on the second.
// The answers are 0 or the id of the message that tells the user why no
// fillet was made.
#pragma once

#include "quadrel/C3dPoint.h"

class C3dArc;
class C3dLine;
class CVelderArc;
class CVelderData;

namespace velder {
enum FilletMessage : int {
  kMsgPickOnReference = 34233,  // a pick lies on the line that decides the side
  kMsgSameEntity = 34234,
  kMsgLinesDoNotMeet = 34235,
  kMsgFirstNotLineOrArc = 34236,
  kMsgSecondNotLineOrArc = 34239,
  kMsgNoFilletCircle = 34252,
  kMsgNoIntersection = 34378,
};
}  // namespace velder

// arc holds the radius R and receives centre, start (on e1) and end (on
// e2). With trim set the two entities must cross (the crossing, near the
// picks, goes to intersection when it is given) and the arc takes the
// direction of the shorter sweep; otherwise it keeps its own.
int FilletEntities(const CVelderData* e1, const CVelderData* e2, const C3dPoint& p1, const C3dPoint& p2,
                   CVelderArc& arc, int trim, C3dPoint* intersection = nullptr);

// The workers over the geometry; arc.radius is R.
int FilletLineLine(const C3dLine& l1, const C3dLine& l2, const C3dPoint& p1, const C3dPoint& p2, int setDirection,
                   C3dArc& arc);
int FilletLineArc(const C3dLine& line, const C3dArc& a, const C3dPoint& pLine, const C3dPoint& pArc, int lineFirst,
                  int setDirection, C3dArc& arc);
int FilletArcArc(const C3dArc& a1, const C3dArc& a2, const C3dPoint& p1, const C3dPoint& p2, int setDirection,
                 C3dArc& arc);
