/*
 * Composes, inverts and applies plane maps of the form x' = XDX*x + XDY*y + XC, y' = YDX*x + YDY*y
 * + YC, leaving z alone. Each builder appends its step after the map already held, so points
 * undergo the steps in the order of the calls. Scale, Angle and MirrorFlags are carried beside the
 * matrix, and Multiply and Invert update them with it.
 */
#include "toolpath/Affine.h"

#include <cmath>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"

CAffine::CAffine(double dx, double dy) { Translate(dx, dy); }

CAffine::CAffine(const C3dPoint& centre, int mode) { Mirror(centre, mode); }

void CAffine::SetIdentity() { *this = CAffine(); }

bool CAffine::HasEffect() const {
  // The comparison is exact: a turn made and then undone may leave a rounding residue and still
  // count as an effect.
  return XDX != 1.0 || YDX != 0.0 || XDY != 0.0 || YDY != 1.0 || XC != 0.0 || YC != 0.0;
}

bool CAffine::Multiply(const CAffine& o) {
  // The product applies this map first and o second; a refused o leaves this map unchanged.
  if (!o.IsInvertible()) return false;
  const CAffine t = *this;
  XDX = o.XDX * t.XDX + o.XDY * t.YDX;
  YDX = o.YDX * t.XDX + o.YDY * t.YDX;
  XDY = o.XDX * t.XDY + o.XDY * t.YDY;
  YDY = o.YDX * t.XDY + o.YDY * t.YDY;
  XC = o.XDX * t.XC + o.XDY * t.YC + o.XC;
  YC = o.YDX * t.XC + o.YDY * t.YC + o.YC;
  Scale = o.Scale * t.Scale;
  // Exclusive or lets two mirrors about the same axis cancel: 1 ^ 1 gives 0.
  MirrorFlags = o.MirrorFlags ^ t.MirrorFlags;
  Angle = o.Angle + t.Angle;
  return true;
}

bool CAffine::Translate(double dx, double dy) {
  XC += dx;
  YC += dy;
  return true;
}

bool CAffine::TranslateBy(const C3dPoint& p) { return Translate(p.x, p.y); }

void CAffine::ComposeAbout(const C3dPoint& centre, const CAffine& t) {
  // Moves the centre to the origin, applies t there and moves back, so the centre stays fixed.
  // Doubling about (10, 0) takes x = 12 to 2, then 4, then 14.
  Translate(-centre.x, -centre.y);
  Multiply(t);  // t is invertible: its builders refuse the singular cases
  Translate(centre.x, centre.y);
}

bool CAffine::ScaleAbout(const C3dPoint& centre, double sx, double sy) {
  if (sx == 0.0 || sy == 0.0) return false;
  CAffine t;
  t.XDX = sx;
  t.YDY = sy;
  t.Scale = (sx + sy) * 0.5;
  ComposeAbout(centre, t);
  return true;
}

bool CAffine::Rotate(const C3dPoint& centre, double angle) {
  CAffine t;
  t.XDX = std::cos(angle);
  t.YDX = std::sin(angle);
  t.XDY = -std::sin(angle);
  t.YDY = std::cos(angle);
  t.Angle = angle;
  ComposeAbout(centre, t);
  return true;
}

bool CAffine::Mirror(const C3dPoint& centre, int mode) {
  CAffine t;
  // Bit 1 negates x and bit 2 negates y; both together amount to a half turn.
  t.XDX = (mode & 1) ? -1.0 : 1.0;
  t.YDY = (mode & 2) ? -1.0 : 1.0;
  t.MirrorFlags = mode;
  ComposeAbout(centre, t);
  return true;
}

void CAffine::RotateAndShift(double dx, double dy, double angle, int doShift, int doRotate) {
  if (doRotate && angle != 0.0) Rotate(C3dPoint(0.0, 0.0, 0.0), angle);
  if (doShift && (dx != 0.0 || dy != 0.0)) Translate(dx, dy);
}

void CAffine::TransformPoint(C3dPoint& p) const {
  const double x = XDX * p.x + XDY * p.y + XC;
  const double y = YDX * p.x + YDY * p.y + YC;
  p.SetXYZ(x, y, p.z);
}

void CAffine::TransformLine(C3dLine& line) const {
  TransformPoint(line.start);
  TransformPoint(line.end);
  line.Angles();
}

void CAffine::TransformArc(C3dArc& arc) const {
  TransformPoint(arc.start);
  TransformPoint(arc.end);
  TransformPoint(arc.centre);
  // A mirrored arc runs the other way round; with its old direction it would cover the
  // complementary sweep.
  if (ReversesDirection()) arc.dir = arc.dir == quadrel::kArcCW ? quadrel::kArcCCW : quadrel::kArcCW;
}

void CAffine::TransformSpan(C3dBase& span) const {
  // The kind decides; the checked cast keeps a foreign class that answers
  // a kind it is not from being mapped as something else.
  switch (span.Identify()) {
    case quadrel::kSpanPoint:
      if (auto* p = dynamic_cast<C3dPoint*>(&span)) TransformPoint(*p);
      break;
    case quadrel::kSpanLine:
      if (auto* line = dynamic_cast<C3dLine*>(&span)) TransformLine(*line);
      break;
    case quadrel::kSpanArc:
      if (auto* arc = dynamic_cast<C3dArc*>(&span)) TransformArc(*arc);
      break;
    case quadrel::kSpanNote:
      // A note moves with the point it marks; its text stays.
      if (auto* note = dynamic_cast<C3dNote*>(&span)) TransformPoint(note->point);
      break;
    default:
      break;
  }
}

// ---- The drawing program's members ----

bool CAffine::Invert() {
  const double det = XDX * YDY - YDX * XDY;
  if (det == 0.0) return false;
  // The new terms go to locals first, because the shift still needs the old XC and YC. Doubling
  // with a shift of (10, 0) gives det 4, a = 0.5 and tx = -5, so 14 maps back to 2.
  const double a = YDY / det, b = -YDX / det, c = -XDY / det, d = XDX / det;
  const double tx = -(c * YC + a * XC), ty = -(d * YC + b * XC);
  XDX = a;
  YDX = b;
  XDY = c;
  YDY = d;
  XC = tx;
  YC = ty;
  MirrorFlags = (a < 0.0 ? 1 : 0) | (d < 0.0 ? 2 : 0);
  // The diagonal's signs miss a mirror that comes with a quarter turn (both
  // diagonal terms 0, or of the same sign): arcs mapped back would keep a
  // direction they must swap. The inverse turns the plane over exactly when
  // the transform does.
  if ((det < 0.0) != ReversesDirection()) MirrorFlags ^= 1;
  Scale = 1.0 / Scale;
  Angle = -Angle;
  return true;
}

bool CAffine::SetFromAxes(double x0, double y0, double x1, double y1, double x2, double y2) {
  // The origin goes to point 0, (1, 0) to point 1 and (0, 1) to point 2. The fields are
  // overwritten even when the result is false.
  XDX = x1 - x0;
  YDX = y1 - y0;
  XDY = x2 - x0;
  YDY = y2 - y0;
  XC = x0;
  YC = y0;
  return IsInvertible();
}

bool CAffine::SetFromTriangles(double x0, double y0, double x1, double y1, double x2, double y2,
                               double X0, double Y0, double X1, double Y1, double X2, double Y2) {
  // The inverse takes the source triangle to the unit corners, and target takes those to the
  // second triangle. A copy is worked on, so a failure leaves this transform as it was.
  CAffine map = *this;
  if (!map.SetFromAxes(x0, y0, x1, y1, x2, y2)) return false;
  map.Invert();
  CAffine target;
  if (!target.SetFromAxes(X0, Y0, X1, Y1, X2, Y2)) return false;
  map.Multiply(target);
  *this = map;
  return true;
}

CAffine& CAffine::SetPlacement(double angle, double scale, int mirrorFlags, const C3dPoint& target,
                               const C3dPoint& base, int mirrorFirst) {
  SetIdentity();
  // Each step keeps base fixed, so the last shift puts it on target. The order matters: with flag
  // 1, a quarter turn and base at the origin, (1, 0) goes to (0, -1) when mirrored first but to
  // (0, 1) when mirrored last.
  if (mirrorFirst) {
    Mirror(base, mirrorFlags);
    ScaleAbout(base, scale, scale);
    Rotate(base, angle);
  } else {
    Rotate(base, angle);
    ScaleAbout(base, scale, scale);
    Mirror(base, mirrorFlags);
  }
  Translate(target.x - base.x, target.y - base.y);
  return *this;
}

bool CAffine::ToXform(float out[6]) const {
  // The terms go out in the order of a Windows XFORM, and the array is filled even when false is
  // returned.
  out[0] = static_cast<float>(XDX);
  out[1] = static_cast<float>(YDX);
  out[2] = static_cast<float>(XDY);
  out[3] = static_cast<float>(YDY);
  out[4] = static_cast<float>(XC);
  out[5] = static_cast<float>(YC);
  return IsInvertible();
}

static CAffine s_WorkTransform;
static CAffine s_OperationTransform;
static CAffine s_ContourTransform;

CAffine* const g_WorkTransform = &s_WorkTransform;
CAffine* const g_OperationTransform = &s_OperationTransform;
CAffine* const g_ContourTransform = &s_ContourTransform;
double g_RepeatAngle = 0.0;

void ResetAffineTransforms() {
  s_WorkTransform.SetIdentity();
  s_OperationTransform.SetIdentity();
  s_ContourTransform.SetIdentity();
  g_RepeatAngle = 0.0;
}
