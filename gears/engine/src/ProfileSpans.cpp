/*
 * Works on chains of spans held by pointer in a list: copies, moves, mirrors, reverses and frees
 * them, and finds where two spans meet. Intersection takes candidate points from the span classes
 * and keeps the first that lies on both spans; the fillet is built on it, with offset copies to
 * find the arc's centre. The list edits change spans in place, while the intersection and fillet
 * leave their two spans as they were.
 */
#include "gears/ProfileSpans.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "toolpath/Affine.h"
#include "toolpath/Span.h"

namespace zovor {

namespace {

constexpr double kOnSpanTol = 0.0001;
constexpr double kLengthTol = 0.00001;

void TransformSpans(CSpanObList& list, const CAffine& transform) {
  for (C3dBase* span : list) transform.TransformSpan(*span);
}

}  // namespace

bool AppendSpanCopies(CSpanObList& destination, const CSpanObList& source) {
  for (const C3dBase* span : source) {
    try {
      // The copy is owned here until AddTail has returned, so a throw there frees it. Copies
      // appended before a failure stay in destination.
      std::unique_ptr<C3dBase> copy(span->CreateCopy());
      destination.AddTail(copy.get());
      copy.release();
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  return true;
}

// A which of 0 asks for the start of the first span, other values for the end of the last. point
// is left alone when the list is empty.
bool GetChainEnd(const CSpanObList& list, int which, C3dPoint& point) {
  if (list.IsEmpty()) return false;
  point = which != 0 ? list.GetTail()->GetEndPoint() : list.GetHead()->GetStartPoint();
  return true;
}

// Spans are turned round where they stand; their order in the list does not change.
void ReverseSpans(CSpanObList& list) {
  for (C3dBase* span : list) span->Reverse();
}

void RotateSpans(CSpanObList& list, double angle) {
  CAffine transform;
  transform.Rotate(C3dPoint(), angle);
  TransformSpans(list, transform);
}

void MirrorSpans(CSpanObList& list, int flag) {
  CAffine transform;
  transform.Mirror(C3dPoint(), flag != 0 ? 1 : 2);
  TransformSpans(list, transform);
}

void TranslateSpans(CSpanObList& list, double dx, double dy) {
  TransformSpans(list, CAffine(dx, dy));
}

// For lists that own their spans: a pointer to one kept elsewhere dangles afterwards.
void DeleteSpans(CSpanObList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

bool IsPointOnSpan(const C3dBase& span, const C3dPoint& point) {
  if (span.Identify() == quadrel::kSpanLine) {
    const auto& line = static_cast<const C3dLine&>(span);
    // This is the distance from the endless line, so the box test below has to bound it. For a
    // zero-length line the cross product is 0, the floor of 1e-300 avoids 0 / 0, and the box alone
    // decides.
    const double distance = std::fabs((line.end.x - line.start.x) * (point.y - line.start.y) -
                                      (line.end.y - line.start.y) * (point.x - line.start.x)) /
                            std::max(line.start.Distance(line.end), 1e-300);
    if (distance > kOnSpanTol) return false;
    return point.x >= std::min(line.start.x, line.end.x) - kOnSpanTol &&
           point.x <= std::max(line.start.x, line.end.x) + kOnSpanTol &&
           point.y >= std::min(line.start.y, line.end.y) - kOnSpanTol &&
           point.y <= std::max(line.start.y, line.end.y) + kOnSpanTol;
  }
  if (span.Identify() == quadrel::kSpanArc) {
    const auto& arc = static_cast<const C3dArc&>(span);
    if (std::fabs(arc.centre.Distance(point) - std::fabs(arc.radius)) > kOnSpanTol) return false;
    if (arc.start == arc.end) return true;  // a full circle
    // Within the sweep, measured from the start in the arc's direction.
    const double a = arc.centre.Absang(arc.start), b = arc.centre.Absang(arc.end);
    const double p = arc.centre.Absang(point);
    auto sweep = [&](double from, double to) {
      double d = arc.dir == quadrel::kArcCCW ? to - from : from - to;
      if (d < 0.0) d += quadrel::kTwoPi;
      return d;
    };
    // The tolerance as an angle, at most 1 radian. The second test below accepts points just
    // before the start: at radius 1, a point 0.00001 rad short of it has along = 2π - 0.00001,
    // above 2π - 0.0001.
    const double slack = kOnSpanTol / std::max(std::fabs(arc.radius), kOnSpanTol);
    const double along = sweep(a, p);
    return along <= sweep(a, b) + slack || along >= quadrel::kTwoPi - slack;
  }
  return false;
}

int IntersectSpans(const C3dBase& span1, const C3dBase& span2, C3dPoint& point) {
  const int kind1 = span1.Identify(), kind2 = span2.Identify();
  const bool lineOrArc1 = kind1 == quadrel::kSpanLine || kind1 == quadrel::kSpanArc;
  const bool lineOrArc2 = kind2 == quadrel::kSpanLine || kind2 == quadrel::kSpanArc;
  if (!lineOrArc1 || !lineOrArc2) return 0;
  C3dPoint candidate[2];
  int count = 0;
  if (kind1 == quadrel::kSpanLine && kind2 == quadrel::kSpanLine)
    count = static_cast<const C3dLine&>(span1).LntoLn(static_cast<const C3dLine&>(span2), &candidate[0]);
  else if (kind1 == quadrel::kSpanLine)
    count = static_cast<const C3dLine&>(span1).LntoCr(static_cast<const C3dArc&>(span2), &candidate[0],
                                                      &candidate[1]);
  else if (kind2 == quadrel::kSpanLine)
    count = static_cast<const C3dLine&>(span2).LntoCr(static_cast<const C3dArc&>(span1), &candidate[0],
                                                      &candidate[1]);
  else
    count = static_cast<const C3dArc&>(span1).CrtoCr(static_cast<const C3dArc&>(span2), &candidate[0],
                                                     &candidate[1]);
  for (int i = 0; i < count && i < 2; ++i) {
    if (IsPointOnSpan(span1, candidate[i]) && IsPointOnSpan(span2, candidate[i])) {
      point = candidate[i];
      return 1;
    }
  }
  return 0;
}

// arc.radius is the input; arc is replaced on success and untouched otherwise. The two spans must
// already meet, and they are not trimmed.
bool FilletSpans(const C3dBase& span1, const C3dBase& span2, C3dArc& arc) {
  C3dPoint corner;
  if (!IntersectSpans(span1, span2, corner)) return false;
  const double r = arc.radius;
  // A circle of radius r touching both spans has its centre where copies offset by r cross. The
  // side pairs are tried in the order (-r, -r), (-r, r), (r, -r), (r, r), and the first with two
  // separate touching points on the spans themselves wins.
  for (int i = -1; i <= 1; i += 2) {
    std::unique_ptr<C3dBase> offset1(span1.CreateCopy());
    if (!offset1->Offset(i * r)) continue;
    for (int j = -1; j <= 1; j += 2) {
      std::unique_ptr<C3dBase> offset2(span2.CreateCopy());
      if (!offset2->Offset(j * r)) continue;
      C3dPoint centre, t1, t2;
      if (!IntersectSpans(*offset1, *offset2, centre)) continue;
      const C3dArc circle(quadrel::kArcCCW, r, centre);
      if (!IntersectSpans(circle, span1, t1) || !IntersectSpans(circle, span2, t2)) continue;
      if (t1.Distance(t2) <= kLengthTol) continue;
      arc = C3dArc(C3dArc::MinorArcDirection(t1, centre, t2), t1, centre, t2);
      return true;
    }
  }
  return false;
}

}  // namespace zovor
