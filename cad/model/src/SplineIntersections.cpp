// Crossings of a line with a spline and with a fitted curve: of every
// crossing found along the segments or spans, the one nearest the first
// pick (an earlier one wins a tie).
#include <cmath>

#include "cadmodel/EntityIntersections.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderSpline.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"

using namespace velder;

namespace {

// Keeps the candidate nearest the pick; a later one must be strictly nearer.
struct Nearest {
  explicit Nearest(const C3dPoint& p) : pick(p) {}
  const C3dPoint& pick;
  C3dPoint best;
  double distance = 0;
  bool found = false;
  void Offer(const C3dPoint& p) {
    const double d = p.Distance(pick);
    if (!found || d < distance) {
      best = C3dPoint(p.x, p.y, 0.0);
      distance = d;
      found = true;
    }
  }
  int Answer(C3dPoint& out) const {
    if (!found) return 0;
    out = best;
    return 1;
  }
};

}  // namespace

int IntersectLineSpline(const C3dLine& line, const CVelderSpline& spline, const C3dPoint& p1,
                        const C3dPoint& /*p2*/, C3dPoint& out, int /*onSpan*/) {
  Nearest nearest(p1);
  C3dBezier bez;
  for (int i = 0; i < spline.GetSegmentCount(); ++i) {
    spline.GetBezier(i, &bez);
    bez.ResetPoints();
    const int found = bez.Intersect(line);
    for (int k = 0; k < found; ++k) nearest.Offer(bez.GetPoint(k));
    bez.ResetPoints();
  }
  return nearest.Answer(out);
}

int IntersectLineCurve(const C3dLine& line, const CVelderCurve& curve, const C3dPoint& p1, const C3dPoint& /*p2*/,
                       C3dPoint& out, int /*onSpan*/) {
  Nearest nearest(p1);
  curve.EnsureFitted();
  for (POSITION pos = curve.GetHeadPosition(); pos;) {
    const CVelderData* span = curve.GetNextSpan(pos);
    if (span->Identify() == kTypeLine) {
      const C3dLine& other = static_cast<const CVelderLine*>(span)->GetLine();
      C3dPoint x;
      if (line.LntoLn(other, &x) && other.PointOnLine(x)) nearest.Offer(x);
    } else if (span->Identify() == kTypeArc) {
      const C3dArc& arc = static_cast<const CVelderArc*>(span)->GetArc();
      C3dPoint x1, x2;
      const int n = line.LntoCr(arc, &x1, &x2);
      if (n == 2 && arc.PointOnArc(x2)) nearest.Offer(x2);
      if (n >= 1 && arc.PointOnArc(x1)) nearest.Offer(x1);
    }
  }
  return nearest.Answer(out);
}
