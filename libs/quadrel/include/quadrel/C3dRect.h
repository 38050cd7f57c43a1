// C3dRect: an axis-aligned box given by its low and high corners. A default
// rectangle is empty (invalid: high below low in x or y) and takes the first
// point or rectangle added to it. Containment includes the border.
#pragma once

#include "quadrel/C3dLine.h"

class C3dRect : public C3dBase {
  DECLARE_SERIAL(C3dRect)

 public:
  C3dPoint low{1.0, 1.0, 1.0};
  C3dPoint high{-1.0, -1.0, -1.0};

  C3dRect() = default;
  // Corners in any order; ordered componentwise.
  C3dRect(const C3dPoint& p1, const C3dPoint& p2);
  C3dRect(const C3dRect&) = default;
  C3dRect& operator=(const C3dRect&) = default;

  void Invalidate();
  bool IsInvalid() const { return !(high.x >= low.x && high.y >= low.y); }
  // Union with a rectangle (an invalid one adds nothing) or a point.
  C3dRect& operator+=(const C3dRect& r);
  C3dRect& operator+=(const C3dPoint& p);

  // XY containment, border included. An invalid rectangle contains nothing
  // and is contained in nothing.
  bool Contains(const C3dPoint& p) const;
  bool Contains(const C3dRect& r) const;
  // XY overlap, touching borders included.
  bool Intersects(const C3dRect& r) const;

  C3dPoint Centroid() const;
  double Width() const { return high.x - low.x; }
  double Height() const { return high.y - low.y; }
  // Corners in XY (top is the larger y), Z of the low corner.
  C3dPoint TopLeft() const { return C3dPoint(low.x, high.y, low.z); }
  C3dPoint TopRight() const { return C3dPoint(high.x, high.y, low.z); }
  C3dPoint BottomLeft() const { return C3dPoint(low.x, low.y, low.z); }
  C3dPoint BottomRight() const { return C3dPoint(high.x, low.y, low.z); }
  // Moves the sides out by d (in by a negative d); a shrink past the centre
  // leaves the rectangle empty.
  void InflateRect(double d);
  void InflateWidth(double d);
  void InflateHeight(double d);
  void Shift(double dx, double dy) { Translate(dx, dy); }
  // The box of this rectangle turned by angle about centre.
  void RotateRect(double angleRad, const C3dPoint& centre);
  // Moves p onto the nearest point of the rectangle (XY) when it lies
  // outside; returns 1 when p was moved.
  int Edge(C3dPoint& p) const;
  // Side as a line, travelled anticlockwise round the rectangle:
  // 0 bottom, 1 right, 2 top, 3 left (other values wrap round).
  C3dLine GetLine(int side) const;
  // Smallest and largest of four values (the box of four turned corners).
  static double min4(double a, double b, double c, double d);
  static double max4(double a, double b, double c, double d);

  // Span operations.
  int Identify() const override { return quadrel::kSpanRect; }
  void Scale(double fx, double fy) override;
  double Distance(const C3dPoint& p) const override;
  C3dRect BoxSpan() const override { return *this; }
  C3dPoint PointAt(double t) const override;
  C3dBase* CreateCopy() const override { return new C3dRect(*this); }
  double SpanLength() const override;
  void Translate(double dx, double dy, double dz = 0.0) override;
  void Rotate(double angleRad, const C3dPoint& centre) override { RotateRect(angleRad, centre); }
  void MirrorX() override;
  void MirrorY() override;
  C3dPoint GetEndPoint() const override { return high; }
  C3dPoint GetStartPoint() const override { return low; }
  C3dPoint GetCenterPoint() const override { return Centroid(); }
  bool Is3dHuge() const override { return low.Is3dHuge() || high.Is3dHuge(); }
  C3dPoint ClosestPoint(const C3dPoint& p) const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  void Serialize(CArchive& ar) override;
};
