// CAffine: the CAM program's plane affine transform. A 2x2 matrix and a
// translation map x, y (Z is left alone); a length scale and mirror flags
// travel with it for the sizes and directions that are not points.
// The process-wide transforms carry the placement of the operation being
// executed: the job set-up's datum and the current repeat copy
// (g_WorkTransform), mirror, scale and rotation put on following operations
// (g_OperationTransform), the contour engine's scratch transform
// (g_ContourTransform) and the rotation of the current repeat copy
// (g_RepeatAngle).
#pragma once

#include <cstdint>

class C3dPoint;
class C3dLine;
class C3dArc;
class C3dBase;

class CAffine {
 public:
  double XDX = 1.0;  // x' per unit of x
  double YDX = 0.0;  // y' per unit of x
  double XDY = 0.0;  // x' per unit of y
  double YDY = 1.0;  // y' per unit of y
  double XC = 0.0;   // translation in x
  double YC = 0.0;   // translation in y
  double Scale = 1.0;         // accumulated scale of sizes that are not points
  int32_t MirrorFlags = 0;    // 1: x negated, 2: y negated, 3: both
  double Angle = 0.0;         // accumulated rotation, radians anticlockwise

  CAffine() = default;
  CAffine(double dx, double dy);
  CAffine(const C3dPoint& centre, int mode);

  void SetIdentity();
  // True when exactly one axis is flipped: arcs change their sense.
  bool ReversesDirection() const { return MirrorFlags == 1 || MirrorFlags == 2; }
  // Exact test, no tolerance.
  bool IsInvertible() const { return XDX * YDY != YDX * XDY; }
  // True when the matrix or translation differs from the identity; scale
  // and mirror flags are not consulted.
  bool HasEffect() const;

  // This transform becomes other applied after this. False, unchanged, when
  // other is not invertible.
  bool Multiply(const CAffine& other);
  bool Translate(double dx, double dy);
  bool TranslateBy(const C3dPoint& p);
  // False, unchanged, when sx or sy is 0. Mirror flags stay as they are.
  bool ScaleAbout(const C3dPoint& centre, double sx, double sy);
  // Anticlockwise by angle radians about centre.
  bool Rotate(const C3dPoint& centre, double angle);
  // Mode bit 1 negates x, bit 2 negates y, about centre.
  bool Mirror(const C3dPoint& centre, int mode);
  // Rotates about the origin (doRotate set and angle not 0), then shifts
  // (doShift set and (dx, dy) not (0, 0)).
  void RotateAndShift(double dx, double dy, double angle, int doShift, int doRotate);

  void TransformPoint(C3dPoint& p) const;
  void TransformLine(C3dLine& line) const;
  void TransformArc(C3dArc& arc) const;
  // Points, notes (their points), lines and arcs are mapped; other kinds
  // are left as they are.
  void TransformSpan(C3dBase& span) const;

  // ---- The drawing program's members ----
  double GetScale() const { return Scale; }
  // This transform becomes its inverse: scale 1/Scale, angle −Angle, mirror
  // flags from the signs of the new diagonal. False, unchanged, when the
  // matrix is singular (exact test).
  bool Invert();
  // The map taking (0, 0), (1, 0), (0, 1) to (x0, y0), (x1, y1), (x2, y2);
  // angle, scale and mirror flags stay. The coefficients are stored even
  // when the three points lie on one line, which answers false.
  bool SetFromAxes(double x0, double y0, double x1, double y1, double x2, double y2);
  // The map taking (x0, y0), (x1, y1), (x2, y2) to (X0, Y0), (X1, Y1),
  // (X2, Y2). False, unchanged, when either triple lies on one line.
  bool SetFromTriangles(double x0, double y0, double x1, double y1, double x2, double y2,
                        double X0, double Y0, double X1, double Y1, double X2, double Y2);
  // The placement of a copy of a figure whose base point lands on target:
  // from the identity, rotation, uniform scale and mirror about base (the
  // mirror first instead when mirrorFirst is set), then the shift from base
  // to target. A scale of 0 is refused as ScaleAbout refuses it.
  CAffine& SetPlacement(double angle, double scale, int mirrorFlags, const C3dPoint& target,
                        const C3dPoint& base, int mirrorFirst);
  // The six coefficients as floats in the order of a device transform
  // record (XDX, YDX, XDY, YDY, XC, YC); answers IsInvertible.
  bool ToXform(float out[6]) const;

 private:
  // Composes t about centre: shift to the origin, t, shift back.
  void ComposeAbout(const C3dPoint& centre, const CAffine& t);
};

// The process-wide transforms: fixed pointers to static instances, identity
// from start-up.
extern CAffine* const g_WorkTransform;
extern CAffine* const g_OperationTransform;
extern CAffine* const g_ContourTransform;
extern double g_RepeatAngle;

// Sets the three transforms to the identity and g_RepeatAngle to 0.
void ResetAffineTransforms();
