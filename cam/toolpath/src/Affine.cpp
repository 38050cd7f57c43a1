#include "toolpath/Affine.h"

#include <cmath>

#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"

CAffine::CAffine(double dx, double dy) { Translate(dx, dy); }

CAffine::CAffine(const C3dPoint& centre, int mode) { Mirror(centre, mode); }

void CAffine::SetIdentity() { *this = CAffine(); }

bool CAffine::HasEffect() const {
  return XDX != 1.0 || YDX != 0.0 || XDY != 0.0 || YDY != 1.0 || XC != 0.0 || YC != 0.0;
}

bool CAffine::Multiply(const CAffine& o) {
  if (!o.IsInvertible()) return false;
  const CAffine t = *this;
  XDX = o.XDX * t.XDX + o.XDY * t.YDX;
  YDX = o.YDX * t.XDX + o.YDY * t.YDX;
  XDY = o.XDX * t.XDY + o.XDY * t.YDY;
  YDY = o.YDX * t.XDY + o.YDY * t.YDY;
  XC = o.XDX * t.XC + o.XDY * t.YC + o.XC;
  YC = o.YDX * t.XC + o.YDY * t.YC + o.YC;
  Scale = o.Scale * t.Scale;
  MirrorFlags = o.MirrorFlags ^ t.MirrorFlags;
  return true;
}

bool CAffine::Translate(double dx, double dy) {
  XC += dx;
  YC += dy;
  return true;
}

bool CAffine::TranslateBy(const C3dPoint& p) { return Translate(p.x, p.y); }

void CAffine::ComposeAbout(const C3dPoint& centre, const CAffine& t) {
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
  ComposeAbout(centre, t);
  return true;
}

bool CAffine::Mirror(const C3dPoint& centre, int mode) {
  CAffine t;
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
