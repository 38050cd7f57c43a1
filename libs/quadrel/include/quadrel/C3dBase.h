// C3dBase: the span interface shared by points, lines, arcs, Béziers,
// rectangles and notes. Lengths in millimetres, angles in radians
// anticlockwise from +X; plane operations work in XY and carry Z along.
#pragma once

#include "core/CObject.h"
#include "quadrel/GeomConst.h"

class CString;
class CStdioFile;
class C3dPoint;
class C3dRect;

class C3dBase : public CObject {
  DECLARE_DYNAMIC(C3dBase)

 public:
  ~C3dBase() override = default;

  // Kind of the span: quadrel::kSpanPoint, quadrel::kSpanLine, quadrel::kSpanArc, quadrel::kSpanRect,
  // quadrel::kSpanBezier or quadrel::kSpanNote.
  virtual int Identify() const = 0;
  // Scales every coordinate about the origin: x by fx, y by fy.
  virtual void Scale(double fx, double fy) = 0;
  // Planar distance of p from the span. Points: distance between points;
  // lines: signed distance from the unbounded line, positive on the right
  // of start→end; arcs: signed distance from the circle, positive outside;
  // Béziers and rectangles: distance from the curve or the border.
  virtual double Distance(const C3dPoint& p) const = 0;
  virtual C3dRect BoxSpan() const = 0;
  // Point at fraction t (0 start, 1 end) of the span.
  virtual C3dPoint PointAt(double t) const = 0;
  // Direction of travel at fraction t, in [0, 2π).
  virtual double TangentAt(double t) const;
  virtual C3dPoint MidPoint() const;
  // A new span of the same kind and value; the caller owns it.
  virtual C3dBase* CreateCopy() const = 0;
  // Planar length (lines and arcs ignore the change of Z).
  virtual double SpanLength() const;
  // Directions of travel at the start and at the end, in [0, 2π).
  virtual double GetStartAngle() const;
  virtual double GetEndAngle() const;
  virtual void Translate(double dx, double dy, double dz = 0.0) = 0;
  // Turns the span anticlockwise by angle about centre (XY).
  virtual void Rotate(double angle, const C3dPoint& centre) = 0;
  // MirrorX: x to −x; MirrorY: y to −y. Arcs change their direction.
  virtual void MirrorX() = 0;
  virtual void MirrorY() = 0;
  // Swaps the ends so the span is travelled the other way.
  virtual void Reverse();
  // Z of the end minus Z of the start.
  virtual double DeltaZ() const;
  virtual C3dPoint GetEndPoint() const = 0;
  virtual C3dPoint GetStartPoint() const = 0;
  // Arc centre; the midpoint for the other kinds.
  virtual C3dPoint GetCenterPoint() const;
  // Moves the span sideways by d, positive to the right of the direction of
  // travel. Returns 1 when done, 0 when impossible (the span keeps its value).
  virtual int Offset(double d);
  virtual void SetStartPoint(const C3dPoint& p);
  virtual void SetEndPoint(const C3dPoint& p);
  virtual void SetCenterPoint(const C3dPoint& p);
  // True when a coordinate is NaN or of magnitude kHugeCoordinate or more.
  virtual bool Is3dHuge() const = 0;

  // The point of the span nearest to p in XY (Z taken along the span).
  virtual C3dPoint ClosestPoint(const C3dPoint& p) const = 0;
  // Near tests of picking and snapping. They measure the distance from p to
  // the span itself (SpanNear in XY, SpanNearEx in space) and, when it is
  // not larger than distance, lower distance to it and answer true; several
  // spans asked in turn so leave the smallest distance behind.
  virtual bool SpanNear(const C3dPoint& p, double& distance) const;
  // True when p lies farther than distance from the box along X or Y (with
  // room for the rounding of a nearest point), so that no point of a span
  // inside the box can be within distance: lines and arcs skip their exact
  // test with it.
  static bool IsBeyondBox(const C3dPoint& p, double lowX, double highX, double lowY, double highY,
                          double distance);
  virtual bool SpanNearEx(const C3dPoint& p, double& distance) const;
  // Snapping: when the span comes strictly nearer to the cursor than
  // distance, gives its nearest point in found, lowers distance and
  // returns 1; else 0 with both left alone.
  virtual int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const;

  // Text forms. ExportAscii writes the span's listing line, indented by
  // indent blanks; ExportVBS its span-data script line with coordinates
  // times scale; ExportSTL appends the XY outline vertices of the span after
  // its start ("%.*f %.*f\n", decimals from resolution, arcs flattened
  // within arcTolerance, inches when units is 1) to text.
  virtual void ExportAscii(CStdioFile& file, int indent) const = 0;
  virtual void ExportVBS(CStdioFile& file, double scale) const;
  virtual void ExportSTL(CString& text, double arcTolerance, int units, int resolution) const;

  // ---- Snapping of the drawing entities ----
  // The near-point test with a mode. Mode 1 offers the nearer of the two end
  // points (the end point when both are as near); other modes the nearest
  // point of the span, as NearPoint above. Only a point strictly nearer than
  // distance is given: found and distance are set and 1 returned, else 0.
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found, int mode) const;

 protected:
  // Cuts the span at cut, a point of the span that lies cutAt along it,
  // where the span is length long; side lies sideAt along it. keep 1 keeps
  // the part on the side point's side, 0 the other part. Nothing happens
  // (0) unless the cut lies more than kTolerance from both ends.
  int ClipAt(const C3dPoint& cut, double cutAt, double sideAt, double length, int keep);

  C3dBase() = default;
  C3dBase(const C3dBase&) = default;
  C3dBase& operator=(const C3dBase&) = default;
};
