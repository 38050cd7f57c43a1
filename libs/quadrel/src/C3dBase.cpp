#include "quadrel/C3dBase.h"

#include <cmath>

#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

IMPLEMENT_DYNAMIC(C3dBase, CObject)

double quadrel::NormaliseAngle(double a) {
  // Most angles are within one turn of the range, where fmod would give
  // them back unchanged (it is exact), so the division is skipped.
  if (a >= 0.0 && a < kTwoPi) return a;
  if (a < 0.0 && a > -kTwoPi) {
    a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
  }
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  // fmod of a value just below a whole turn, or the sum above, can round to
  // the full turn itself; the range is half-open.
  if (a >= kTwoPi) a = 0.0;
  return a;
}

double C3dBase::TangentAt(double /*t*/) const { return 0.0; }

C3dPoint C3dBase::MidPoint() const { return PointAt(0.5); }

double C3dBase::SpanLength() const { return 0.0; }

double C3dBase::GetStartAngle() const { return TangentAt(0.0); }

double C3dBase::GetEndAngle() const { return TangentAt(1.0); }

void C3dBase::Reverse() {}

double C3dBase::DeltaZ() const { return GetEndPoint().z - GetStartPoint().z; }

C3dPoint C3dBase::GetCenterPoint() const { return MidPoint(); }

int C3dBase::Offset(double /*d*/) { return 0; }

bool C3dBase::SpanNear(const C3dPoint& p, double& distance) const {
  const double d = ClosestPoint(p).Distance(p);
  if (!(d <= distance)) return false;
  distance = d;
  return true;
}

bool C3dBase::IsBeyondBox(const C3dPoint& p, double lowX, double highX, double lowY, double highY,
                          double distance) {
  const double reach = distance + 1e-6 * (1.0 + std::fabs(p.x) + std::fabs(p.y));
  // Comparisons with NaN are false: such a span gets the exact test.
  return lowX - p.x > reach || p.x - highX > reach || lowY - p.y > reach || p.y - highY > reach;
}

bool C3dBase::SpanNearEx(const C3dPoint& p, double& distance) const {
  const double d = ClosestPoint(p).DistanceXYZ(p);
  if (!(d <= distance)) return false;
  distance = d;
  return true;
}

int C3dBase::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  const C3dPoint q = ClosestPoint(cursor);
  const double d = q.Distance(cursor);
  if (!(d < distance)) return 0;
  distance = d;
  found = q;
  return 1;
}

void C3dBase::ExportVBS(CStdioFile& /*file*/, double /*scale*/) const {}

void C3dBase::ExportSTL(CString& /*text*/, double /*arcTolerance*/, int /*units*/, int /*resolution*/) const {}

void C3dBase::SetStartPoint(const C3dPoint& /*p*/) {}

void C3dBase::SetEndPoint(const C3dPoint& /*p*/) {}

void C3dBase::SetCenterPoint(const C3dPoint& /*p*/) {}

// ---- Snapping of the drawing entities ----

int C3dBase::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found, int mode) const {
  if (mode != 1) return NearPoint(distance, cursor, found);
  const C3dPoint s = GetStartPoint(), e = GetEndPoint();
  const double ds = s.Distance(cursor), de = e.Distance(cursor);
  const bool endWins = de <= ds;
  const double d = endWins ? de : ds;
  if (!(d < distance)) return 0;
  distance = d;
  found = endWins ? e : s;
  return 1;
}

int C3dBase::ClipAt(const C3dPoint& cut, double cutAt, double sideAt, double length, int keep) {
  if (!(cutAt > quadrel::kTolerance && cutAt < length - quadrel::kTolerance)) return 0;
  // The side point before the cut lies on the start part.
  const bool sideOnStartPart = sideAt < cutAt;
  if (sideOnStartPart == (keep != 0))
    SetEndPoint(cut);
  else
    SetStartPoint(cut);
  return 1;
}
