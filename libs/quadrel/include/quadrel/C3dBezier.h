// C3dBezier: a cubic Bézier span (start, two control points, end). Its
// parameter t runs 0..1 from start to end; PointAt takes that parameter.
// Vector() flattens it into chords within kBezierChordTolerance.
#pragma once

#include <vector>

#include "quadrel/C3dLine.h"

class C3dBezier : public C3dBase {
  DECLARE_SERIAL(C3dBezier)

 public:
  C3dPoint start;
  C3dPoint ctrl1;
  C3dPoint ctrl2;
  C3dPoint end;

  C3dBezier() = default;
  C3dBezier(const C3dPoint& s, const C3dPoint& c1, const C3dPoint& c2, const C3dPoint& e)
      : start(s), ctrl1(c1), ctrl2(c2), end(e) {}
  // The part 0..t of bez; for t < 0 the part |t|..1.
  C3dBezier(const C3dBezier& bez, double t);
  C3dBezier(const C3dBezier&) = default;
  C3dBezier& operator=(const C3dBezier&) = default;

  const C3dPoint& GetPt2() const { return ctrl1; }
  const C3dPoint& GetPt3() const { return ctrl2; }
  // Point and tangent direction at the middle of the parameter range.
  void GetMidPointTangent(C3dPoint& point, double& tangent) const;

  // Flattens the curve into chords; returns their number.
  int Vector();
  // Number of chords of the last Vector() (flattening first when none).
  int EnumVector();
  // Chord i (0-based) of the flattening; a zero line when out of range.
  C3dLine GetVector(int i);
  void DelVector() { m_Chords.clear(); }

  // Crossings with the line segment, appended to this curve's point list;
  // returns how many were appended.
  int Intersect(const C3dLine& line);
  int GetPointCount() const { return static_cast<int>(m_Points.size()); }
  // Point i of the list; the origin when out of range.
  C3dPoint GetPoint(int i) const;
  void ResetPoints() { m_Points.clear(); }

  // Span operations.
  int Identify() const override { return quadrel::kSpanBezier; }
  void Scale(double fx, double fy) override;
  double Distance(const C3dPoint& p) const override;
  C3dRect BoxSpan() const override;
  C3dPoint PointAt(double t) const override;
  double TangentAt(double t) const override;
  C3dBase* CreateCopy() const override { return new C3dBezier(*this); }
  double SpanLength() const override;
  void Translate(double dx, double dy, double dz = 0.0) override;
  void Rotate(double angleRad, const C3dPoint& centre) override;
  void MirrorX() override;
  void MirrorY() override;
  void Reverse() override;
  C3dPoint GetEndPoint() const override { return end; }
  C3dPoint GetStartPoint() const override { return start; }
  void SetStartPoint(const C3dPoint& p) override {
    start = p;
    DelVector();
  }
  void SetEndPoint(const C3dPoint& p) override {
    end = p;
    DelVector();
  }
  bool Is3dHuge() const override;
  C3dPoint ClosestPoint(const C3dPoint& p) const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportVBS(CStdioFile& file, double scale) const override;
  void Serialize(CArchive& ar) override;

 // Cutting the curve at a point.
  // The curve parameter (0..1) of the curve point nearest to p in XY.
  double ParameterOf(const C3dPoint& p) const;
  // Cuts the curve at the curve point nearest to cut and keeps the part
  // that holds side (keep 1) or the other part (keep 0); with no side the
  // part from the start counts as side's. 1 when cut, 0 (unchanged) for a
  // null cut or a cut at either end.
  int Clip(const C3dPoint* cut, const C3dPoint* side, int keep);

  // ---- Measuring along the curve ----
  // True when p lies on the curve, within kTolerance in XY.
  bool PointOnBezier(const C3dPoint& p) const;
  // Length along the curve from its start to the point of the curve
  // nearest p.
  double LengthTo(const C3dPoint& p) const;
  // True when next leaves in the direction in which this curve ends, within
  // kTolerance radians: the two join without a corner.
  bool IsTangent(const C3dBezier& next) const;

 private:
  void Flatten(std::vector<C3dPoint>& pts) const;

  std::vector<C3dPoint> m_Chords;  // flattened points, chords between neighbours
  std::vector<C3dPoint> m_Points;  // crossings found by Intersect
};
