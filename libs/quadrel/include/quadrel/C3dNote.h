// C3dNote: a text placed at a point inside a span list (kind quadrel::kSpanNote):
// synch points, start, pilot and datum marks of contours. Geometry
// operations move its point; its text is kept as it stands.
#pragma once

#include "core/CString.h"
#include "quadrel/C3dRect.h"

class C3dNote : public C3dBase {
  DECLARE_SERIAL(C3dNote)

 public:
  C3dPoint point;
  CString text;
  // Set to 1 by a program once an imported note was copied into a contour;
  // working state, not stored.
  int used = 0;

  C3dNote() = default;
  C3dNote(const C3dPoint& p, const CString& t) : point(p), text(t) {}
  C3dNote(const C3dNote&) = default;
  C3dNote& operator=(const C3dNote&) = default;

  const CString& GetText() const { return text; }
  void SetText(const CString& t) { text = t; }
  // The point the note marks.
  virtual C3dPoint GetTargetPoint() const { return point; }

  // Span operations: a note behaves as its point.
  int Identify() const override { return quadrel::kSpanNote; }
  void Scale(double fx, double fy) override { point.Scale(fx, fy); }
  double Distance(const C3dPoint& p) const override { return point.Distance(p); }
  C3dRect BoxSpan() const override { return C3dRect(point, point); }
  C3dPoint PointAt(double /*t*/) const override { return point; }
  C3dBase* CreateCopy() const override { return new C3dNote(*this); }
  double SpanLength() const override { return 0.0; }
  void Translate(double dx, double dy, double dz = 0.0) override { point.Translate(dx, dy, dz); }
  void Rotate(double angleRad, const C3dPoint& centre) override { point.Rotate(angleRad, centre); }
  void MirrorX() override { point.MirrorX(); }
  void MirrorY() override { point.MirrorY(); }
  void Reverse() override {}
  C3dPoint GetEndPoint() const override { return point; }
  C3dPoint GetStartPoint() const override { return point; }
  C3dPoint GetCenterPoint() const override { return point; }
  void SetStartPoint(const C3dPoint& p) override { point = p; }
  void SetEndPoint(const C3dPoint& p) override { point = p; }
  void SetCenterPoint(const C3dPoint& p) override { point = p; }
  bool Is3dHuge() const override { return point.Is3dHuge(); }
  C3dPoint ClosestPoint(const C3dPoint& /*p*/) const override { return point; }
  void ExportAscii(CStdioFile& file, int indent) const override;
  void Serialize(CArchive& ar) override;
};
