// Nearest points, crossings, the smooth-join test and the fillet between
// two entities.
#include <cmath>

#include "cadmodel/EntityIntersections.h"
#include "cadmodel/FilletConstruction.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderData.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderSpline.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/GeomConst.h"

using namespace velder;

namespace {

// Serves as the tolerance for distances, for the smallest helper radius of a fillet, and for the
// coefficient product in the parallel test.
constexpr double kEqual = 0.00001;
// In radians, about a tenth of a degree.
constexpr double kSmoothAngle = 0.00175;
constexpr double kWholeTurn = 6.2831853071796;

// The line or arc an entity stands for; a circle as its full anticlockwise
// arc.
struct Shape {
  // The code decides which of the two geometry members is filled; for other entity types both stay
  // as constructed.
  int type = 0;  // the entity's type code, 0 without an entity
  C3dLine line;
  C3dArc arc;
};

Shape ShapeOf(const CVelderData* e) {
  Shape s;
  if (!e) return s;
  s.type = e->Identify();
  // Identify is what justifies the downcasts, so each type code must belong to exactly the class
  // it is cast to.
  if (s.type == kTypeLine) s.line = static_cast<const CVelderLine*>(e)->GetLine();
  else if (s.type == kTypeArc) s.arc = static_cast<const CVelderArc*>(e)->GetArc();
  else if (s.type == kTypeCircle) {
    // Giving circles the form of an arc lets the code below treat both alike, through centre and
    // radius.
    const auto* c = static_cast<const CVelderCircle*>(e);
    s.arc = C3dArc(quadrel::kArcCCW, c->GetRadius(), c->GetCentre());
  }
  return s;
}

bool IsRound(int type) { return type == kTypeArc || type == kTypeCircle; }

C3dPoint Flat(C3dPoint p) {
  p.z = 0.0;
  return p;
}

// The foot of the perpendicular from p on the unbounded line, z 0.
C3dPoint Foot(const C3dLine& line, const C3dPoint& p) {
  C3dPoint f = p;
  line.AdjustPoint(f);
  return Flat(f);
}

// The two points where the line through `through` and the centre meets the
// circle of radius r about the centre.
void CircleAlong(const C3dPoint& through, const C3dPoint& centre, double r, C3dPoint& x1, C3dPoint& x2) {
  const C3dLine ray(through, centre);
  // Both results start at the centre so that they hold values even if no crossing is written; the
  // count is not looked at. The two points must differ, or the ray has no direction, so callers
  // rule that out first.
  x1 = x2 = centre;
  ray.LntoCr(C3dArc(quadrel::kArcCCW, r, centre), &x1, &x2);
}

// The touching point of a circle about c with radius r and the fillet
// circle about centre with radius R.
C3dPoint TouchPoint(const C3dPoint& centre, double R, const C3dPoint& c, double r) {
  // Touching circles meet on the line of their centres, so the crossings of that line with each
  // circle share one point. With c at (0,0), r 5, centre (7,0) and R 2 the crossings are x = 5 and
  // -5, and x = 5 and 9, which gives (5,0). Touching from inside works too: centre (3,0) has 1 and
  // 5. The midpoint evens out rounding.
  C3dPoint b1, b2, a1, a2, out;
  CircleAlong(centre, c, r, b1, b2);
  CircleAlong(c, centre, R, a1, a2);
  return NearestPairMidpoint(out, b1, b2, a1, a2);
}

// The offset toward q by d.
C3dLine OffsetToward(C3dLine line, const C3dPoint& q, double d) {
  // The side serves as the sign of the offset, and a side of 0 gives no shift. The line is a copy,
  // so the caller's stays as it was.
  line.OffsetLine(line.WhichSide(q) * d);
  return line;
}

int SetDirection(C3dArc& arc, int setDirection) {
  // Start, centre and end must be set before this. The constant 0 is the success code, which lets
  // the fillet functions return this call directly; without the flag the arc keeps the direction
  // it came with.
  if (setDirection) arc.dir = C3dArc::MinorArcDirection(arc.start, arc.centre, arc.end);
  return 0;
}

// The crossing of two curves from their n crossings x1, x2. With onSpan a
// crossing must lie on both spans (onFirst, onSecond) when one does, else
// on either, and a single such crossing is the answer (1). Otherwise of two
// crossings the one on the pick's side of the deciding line; the answer is
// n.
template <class OnFirst, class OnSecond>
int ChooseCrossing(int n, const C3dPoint& x1, const C3dPoint& x2, int onSpan, OnFirst onFirst, OnSecond onSecond,
                   const C3dLine& deciding, const C3dPoint& pick, C3dPoint& out) {
  if (n == 0) return 0;
  if (onSpan) {
    const bool f1 = onFirst(x1), s1 = onSecond(x1);
    // With one crossing x2 holds no answer, so it is tested only when n is 2.
    const bool f2 = n == 2 && onFirst(x2), s2 = n == 2 && onSecond(x2);
    bool q1 = f1 && s1, q2 = f2 && s2;
    if (!q1 && !q2) {
      // Neither crossing lies on both spans, so one span is enough now. If x1 is only on the first
      // and x2 only on the second, both qualify and the pick decides below.
      q1 = f1 || s1;
      q2 = f2 || s2;
    }
    if (!q1 && !q2) return 0;
    // Exactly one qualifies, so the pick is not asked and the answer is 1 even when the curves
    // cross twice.
    if (q1 != q2) {
      out = Flat(q1 ? x1 : x2);
      return 1;
    }
  }
  if (n == 1) out = Flat(x1);
  else out = Flat(deciding.WhichSide(x1) == deciding.WhichSide(pick) ? x1 : x2);
  return n;
}

}  // namespace

// ---- Shared helpers -------------------------------------------------------------

C3dPoint& NearestPairMidpoint(C3dPoint& out, const C3dPoint& b1, const C3dPoint& b2, const C3dPoint& a1,
                              const C3dPoint& a2) {
  const C3dPoint* pairs[4][2] = {{&b1, &a1}, {&b1, &a2}, {&b2, &a1}, {&b2, &a2}};
  int best = 0;
  double bestDistance = pairs[0][0]->Distance(*pairs[0][1]);
  for (int i = 1; i < 4; ++i) {
    const double d = pairs[i][0]->Distance(*pairs[i][1]);
    // The strict comparison keeps the earlier pair on a tie.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // The inputs are read before out is written, so out may be one of them. The z is set to 0
  // whatever the inputs hold.
  out.SetXYZ((pairs[best][0]->x + pairs[best][1]->x) / 2, (pairs[best][0]->y + pairs[best][1]->y) / 2, 0.0);
  return out;
}

int IsSmoothJoin(const CVelderData* e1, const CVelderData* e2) {
  if (!e1 || !e2) return 0;
  // Direction matters: the end of the first entity must meet the start of the second. Entities
  // drawn the other way round answer 0.
  if (e1->GetEndPoint().Distance(e2->GetStartPoint()) > kEqual) return 0;
  const Shape s1 = ShapeOf(e1), s2 = ShapeOf(e2);
  // These values lie so far apart that a type without an angle here, such as a circle, can pass
  // neither test at the end.
  double end1 = -1e64, start2 = 1e64;
  if (s1.type == kTypeLine) end1 = s1.line.GetEndAngle();
  else if (s1.type == kTypeArc) end1 = s1.arc.GetEndAngle();
  else if (s1.type == kTypeSpline) end1 = e1->GetEndAngle();
  if (s2.type == kTypeLine) start2 = s2.line.GetStartAngle();
  else if (s2.type == kTypeArc) start2 = s2.arc.GetStartAngle();
  else if (s2.type == kTypeSpline) start2 = e2->GetStartAngle();
  // The second test covers an end angle just under a whole turn that meets a start angle just
  // above 0. With 6.2830 and 0.0005 the difference is 6.2825, which less the whole turn is about
  // -0.0007, so the join is smooth.
  return std::fabs(end1 - start2) < kSmoothAngle || std::fabs(end1 - start2 - kWholeTurn) < kSmoothAngle ? 1 : 0;
}

// ---- Nearest point and pair tests -------------------------------------------------

int NearestPointOnEntity(const C3dPoint& p, const CVelderData* entity, const C3dPoint& q, C3dPoint& out) {
  const Shape s = ShapeOf(entity);
  if (s.type == kTypeLine) {
    out = Foot(s.line, p);
    return 1;
  }
  if (IsRound(s.type)) {
    const C3dPoint& centre = s.arc.centre;
    // From the centre every direction is equally near, so there is no answer and out stays
    // unwritten.
    if (p.x == centre.x && p.y == centre.y) return 0;
    C3dPoint x1, x2;
    CircleAlong(p, centre, s.arc.radius, x1, x2);
    C3dLine across;
    // The normal through the centre separates the two crossings, and q picks one. For radius 5
    // about (0,0) and p at (10,0) they are (5,0) and (-5,0); q at (3,2) gives (5,0), so the result
    // can be the far side from p.
    across.Normal(centre, C3dLine(p, centre));
    out = Flat(across.WhichSide(x1) == across.WhichSide(q) ? x1 : x2);
    return 1;
  }
  if (s.type == kTypeSpline) {
    // The spline case works from q instead of p and keeps the z that AdjustPoint leaves.
    C3dPoint moved = q;
    entity->AdjustPoint(moved);
    out = moved;
    return 1;
  }
  return 0;
}

int IsParallelPair(const CVelderData* e1, const CVelderData* e2) {
  // Here 1 also stands for a pair that cannot be compared: a null entity, or types that reach the
  // default below.
  if (!e1 || !e2) return 1;
  const Shape s1 = ShapeOf(e1), s2 = ShapeOf(e2);
  // Combining the codes with OR makes the order of the entities irrelevant, and two of the same
  // type give that type's own code. This relies on each code having its own bit.
  switch (s1.type | s2.type) {
    case kTypeLine:
      // The cross product of the coefficients is 0 for parallel lines: (0,1) with (0,2) gives 0,
      // while (1,0) with (0,1) gives 1.
      return std::fabs(s2.line.b * s1.line.a - s2.line.a * s1.line.b) <= kEqual ? 1 : 0;
    case kTypeCircle:
    case kTypeArc:
    case kTypeCircle | kTypeArc:
      // Concentric circles count as parallel; their radii are not compared.
      return s1.arc.centre.Distance(s2.arc.centre) <= kEqual ? 1 : 0;
    case kTypeLine | kTypeCircle:
    case kTypeLine | kTypeArc:
    case kTypeSpline:
    case kTypeSpline | kTypeLine:
    case kTypeSpline | kTypeCircle:
    case kTypeSpline | kTypeArc:
      return 0;
    default:
      return 1;
  }
}

// ---- Intersections --------------------------------------------------------------

int IntersectLineLine(const C3dLine& l1, const C3dLine& l2, const C3dPoint& /*p1*/, const C3dPoint& /*p2*/,
                      C3dPoint& out, int onSpan) {
  C3dPoint x;
  if (!l1.LntoLn(l2, &x)) return 0;
  // One span is enough: the crossing is refused only when it lies off both lines.
  if (onSpan && !l1.PointOnLine(x) && !l2.PointOnLine(x)) return 0;
  out = Flat(x);
  return 1;
}

int IntersectLineArc(const C3dLine& line, const C3dArc& arc, const C3dPoint& /*pLine*/, const C3dPoint& pArc,
                     C3dPoint& out, int onSpan) {
  C3dPoint x1, x2;
  const int n = line.LntoCr(arc, &x1, &x2);
  C3dLine across;
  // The crossings lie evenly on both sides of the normal through the centre, so it can decide
  // between them. The line y = 3 cuts radius 5 about (0,0) at (4,3) and (-4,3); a pick at (5,1)
  // takes (4,3).
  across.Normal(arc.centre, line);
  return ChooseCrossing(
      n, x1, x2, onSpan, [&](const C3dPoint& p) { return line.PointOnLine(p); },
      [&](const C3dPoint& p) { return arc.PointOnArc(p); }, across, pArc, out);
}

int IntersectArcArc(const C3dArc& a1, const C3dArc& a2, const C3dPoint& p1, const C3dPoint& /*p2*/, C3dPoint& out,
                    int onSpan) {
  C3dPoint x1, x2;
  const int n = a1.CrtoCr(a2, &x1, &x2);
  // The two crossings mirror each other across the line of centres, so the side of p1 tells them
  // apart; the second pick is not used.
  return ChooseCrossing(
      n, x1, x2, onSpan, [&](const C3dPoint& p) { return a1.PointOnArc(p); },
      [&](const C3dPoint& p) { return a2.PointOnArc(p); }, C3dLine(a1.centre, a2.centre), p1, out);
}

int IntersectEntities(const CVelderData* e1, const CVelderData* e2, const C3dPoint& p1, const C3dPoint& p2,
                      C3dPoint& out, int onSpan) {
  if (!e1 || !e2) return 0;
  const Shape s1 = ShapeOf(e1), s2 = ShapeOf(e2);
  switch (s1.type | s2.type) {
    case kTypeLine:
      return IntersectLineLine(s1.line, s2.line, p1, p2, out, onSpan);
    case kTypeLine | kTypeCircle:
    case kTypeLine | kTypeArc:
      if (s1.type == kTypeLine) return IntersectLineArc(s1.line, s2.arc, p1, p2, out, onSpan);
      // The picks swap together with the entities, so that each stays with its own curve. The
      // spline and curve cases below do the same.
      return IntersectLineArc(s2.line, s1.arc, p2, p1, out, onSpan);
    case kTypeCircle:
    case kTypeArc:
    case kTypeCircle | kTypeArc:
      return IntersectArcArc(s1.arc, s2.arc, p1, p2, out, onSpan);
    case kTypeLine | kTypeSpline:
      if (s1.type == kTypeLine)
        return IntersectLineSpline(s1.line, *static_cast<const CVelderSpline*>(e2), p1, p2, out, onSpan);
      return IntersectLineSpline(s2.line, *static_cast<const CVelderSpline*>(e1), p2, p1, out, onSpan);
    case kTypeLine | kTypeCurve:
      if (s1.type == kTypeLine)
        return IntersectLineCurve(s1.line, *static_cast<const CVelderCurve*>(e2), p1, p2, out, onSpan);
      return IntersectLineCurve(s2.line, *static_cast<const CVelderCurve*>(e1), p2, p1, out, onSpan);
    default:
      return 0;
  }
}

int IntersectSpans(const CVelderData* e1, const CVelderData* e2, C3dPoint& x1, C3dPoint& x2) {
  if (!e1 || !e2) return 0;
  const Shape s1 = ShapeOf(e1), s2 = ShapeOf(e2);
  // No pick or span choice is made here: the count of the geometry routine is passed on as it is.
  // A pair of lines fills x1 alone, and x2 keeps what the caller had in it.
  if (s1.type == kTypeLine && s2.type == kTypeLine) return s1.line.LntoLn(s2.line, &x1);
  if (s1.type == kTypeArc && s2.type == kTypeArc) return s1.arc.CrtoCr(s2.arc, &x1, &x2);
  if (s1.type == kTypeLine && s2.type == kTypeArc) return s1.line.LntoCr(s2.arc, &x1, &x2);
  if (s1.type == kTypeArc && s2.type == kTypeLine) return s2.line.LntoCr(s1.arc, &x1, &x2);
  return 0;
}

// ---- Fillets --------------------------------------------------------------------

int FilletLineLine(const C3dLine& l1, const C3dLine& l2, const C3dPoint& p1, const C3dPoint& p2, int setDirection,
                   C3dArc& arc) {
  C3dPoint corner;
  // The corner itself is not used; the call only refuses lines that do not meet, before arc is
  // touched.
  if (!l1.LntoLn(l2, &corner)) return kMsgLinesDoNotMeet;
  const double R = arc.radius;
  C3dPoint centre;
  // The centre lies R from both lines, on the side of the other line's pick. For the x axis picked
  // at (10,0), the y axis at (0,10) and R 2, the shifted lines are y = 2 and x = 2, so the centre
  // is (2,2) and the arc runs from (2,0) to (0,2).
  if (!OffsetToward(l1, p2, R).LntoLn(OffsetToward(l2, p1, R), &centre)) return kMsgLinesDoNotMeet;
  arc.centre = Flat(centre);
  arc.start = Foot(l1, arc.centre);
  arc.end = Foot(l2, arc.centre);
  return SetDirection(arc, setDirection);
}

int FilletLineArc(const C3dLine& line, const C3dArc& a, const C3dPoint& pLine, const C3dPoint& pArc, int lineFirst,
                  int setDirection, C3dArc& arc) {
  // The fillet goes on the side of the line where the arc was picked; a pick on the line itself
  // gives no side to shift to.
  const int s = line.WhichSide(pArc);
  if (s == 0) return kMsgPickOnReference;
  const double R = arc.radius, r = a.radius;
  const C3dPoint& O = a.centre;
  C3dLine across;
  across.Normal(O, line);
  C3dPoint x1, x2;
  int k = 1;
  // k chooses touching from inside, when the line cuts the circle and was picked within it. With r
  // 10 and R 2 the centre is then 8 from O, otherwise 12.
  if (line.LntoCr(a, &x1, &x2) == 2 && O.Distance(pLine) < r) k = -1;
  C3dLine shifted = line;
  shifted.OffsetLine(s * R);
  // A fillet larger than the arc, with the picks on opposite sides of the normal, encloses the
  // arc's circle, so the centre lies R - r from O.
  const bool inner = r < R && across.WhichSide(pArc) != across.WhichSide(pLine);
  const double auxRadius = inner ? R - r : r + k * R;
  if (auxRadius <= kEqual) return kMsgNoFilletCircle;
  C3dPoint c1, c2;
  // A centre must be R from the line and auxRadius from O, so it is where the shifted line crosses
  // the helper circle.
  const int n = shifted.LntoCr(C3dArc(quadrel::kArcCCW, auxRadius, O), &c1, &c2);
  if (n == 0) return kMsgNoFilletCircle;
  C3dPoint centre = c1;
  if (n == 2) {
    const bool sameSide = across.WhichSide(c1) == across.WhichSide(pArc);
    // Normally the centre on the arc pick's side is taken; for an enclosing fillet it is the
    // opposite one. Comparing the two flags covers both cases.
    centre = (sameSide != inner) ? c1 : c2;
  }
  centre = Flat(centre);
  // TouchPoint needs two distinct centres to draw its line through, so this check has to come
  // before it.
  if (centre.Distance(O) <= kEqual) return kMsgNoFilletCircle;
  arc.centre = centre;
  const C3dPoint onLine = Foot(line, centre);
  const C3dPoint onArc = TouchPoint(centre, R, O, r);
  // The arc starts on the entity the caller named first, even though the line is always passed
  // first here.
  arc.start = lineFirst ? onLine : onArc;
  arc.end = lineFirst ? onArc : onLine;
  return SetDirection(arc, setDirection);
}

int FilletArcArc(const C3dArc& a1, const C3dArc& a2, const C3dPoint& p1, const C3dPoint& p2, int setDirection,
                 C3dArc& arc) {
  const C3dLine centres(a1.centre, a2.centre);
  if (centres.WhichSide(p1) == 0 || centres.WhichSide(p2) == 0) return kMsgPickOnReference;
  const double R = arc.radius;
  // Room for four pairs of radii with two crossings each.
  C3dPoint candidates[8];
  int count = 0;
  for (int i = -1; i <= 1; i += 2)
    for (int j = -1; j <= 1; j += 2) {
      // Each sign stands for touching from inside or outside: r 5 and R 2 give 3 and 7. The
      // absolute value covers a fillet larger than the arc, where r 5 and R 8 give 3.
      const double r1 = std::fabs(i * R + a1.radius), r2 = std::fabs(j * R + a2.radius);
      // A helper circle of radius 0 would put the fillet's centre on the arc's own centre, where
      // TouchPoint has no direction.
      if (r1 == 0.0 || r2 == 0.0) continue;
      C3dPoint x1, x2;
      const int n =
          C3dArc(quadrel::kArcCCW, r1, a1.centre).CrtoCr(C3dArc(quadrel::kArcCCW, r2, a2.centre), &x1, &x2);
      if (n >= 2) candidates[count++] = x2;
      if (n >= 1) candidates[count++] = x1;
    }
  if (count == 0) return kMsgNoFilletCircle;
  double best = 1e32;
  for (int c = 0; c < count; ++c) {
    const C3dPoint centre = Flat(candidates[c]);
    const C3dPoint t1 = TouchPoint(centre, R, a1.centre, a1.radius);
    const C3dPoint t2 = TouchPoint(centre, R, a2.centre, a2.radius);
    const double sum = t1.Distance(p1) + t2.Distance(p2);
    // Each candidate is judged by how near its touching points are to the picks. On equal sums the
    // later one wins, so the order in which candidates were stored, x2 before x1, matters.
    if (sum <= best) {
      best = sum;
      arc.centre = centre;
      arc.start = t1;
      arc.end = t2;
    }
  }
  return SetDirection(arc, setDirection);
}

int FilletEntities(const CVelderData* e1, const CVelderData* e2, const C3dPoint& p1, const C3dPoint& p2,
                   CVelderArc& arc, int trim, C3dPoint* intersection) {
  // Two null pointers also compare equal and get this message.
  if (e1 == e2) return kMsgSameEntity;
  if (trim) {
    C3dPoint crossing;
    if (!IntersectEntities(e1, e2, p1, p2, crossing, 0)) return kMsgNoIntersection;
    // Handed out before the fillet is tried, so the caller may find it set although a message
    // comes back.
    if (intersection) *intersection = crossing;
  }
  const Shape s1 = ShapeOf(e1), s2 = ShapeOf(e2);
  const bool line1 = s1.type == kTypeLine, line2 = s2.type == kTypeLine;
  if (!line1 && !IsRound(s1.type)) return kMsgFirstNotLineOrArc;
  if (!line2 && !IsRound(s2.type)) return kMsgSecondNotLineOrArc;
  // The copy brings in the radius, which the fillet functions read, and the direction they may
  // keep. The entity gets it back only on success, so a failure leaves arc unchanged.
  C3dArc result = arc.GetArc();
  int message;
  if (line1 && line2) message = FilletLineLine(s1.line, s2.line, p1, p2, trim, result);
  else if (line1) message = FilletLineArc(s1.line, s2.arc, p1, p2, 1, trim, result);
  else if (line2) message = FilletLineArc(s2.line, s1.arc, p2, p1, 0, trim, result);
  else message = FilletArcArc(s1.arc, s2.arc, p1, p2, trim, result);
  if (message == 0) arc.SetArc(result);
  return message;
}
