// CVelderLine: the straight segment of a drawing, a C3dLine with a line
// width and a line type. The entity keeps only the two end points; the
// C3dLine with its direction and line equation is made when an operation
// asks for it (a drawing holds hundreds of thousands of lines, and most are
// only drawn, listed or written).
//
// Archive record: width (float32), line type (object reference, null
// allowed), the C3dLine record, then the base part of every entity.
#pragma once

#include "cadmodel/VelderData.h"
#include "quadrel/C3dLine.h"

class CVelderLine : public CVelderData {
  DECLARE_SERIAL(CVelderLine)

 public:
  // Live, on no layer, not stamped, width 0, solid.
  CVelderLine();
  CVelderLine(const C3dPoint& start, const C3dPoint& end);
  explicit CVelderLine(const C3dLine& line);
  // The geometry library's line through p at angle (radians).
  CVelderLine(const C3dPoint& p, double angle);
  CVelderLine(const C3dPoint& p, double angle, double length, int flag);
  // An XML "Line" element: XS..ZE (0 when missing or not a number), WIDTH
  // only when present, COLOR (0 when missing); then the transform.
  CVelderLine(XML* doc, XMLElement* element, const CAffine* transform);
  // Everything but the colour, which becomes -1.
  CVelderLine(const CVelderLine& other);
  // Copies everything but the colour, which stays.
  CVelderLine& operator=(const CVelderLine& other);
  ~CVelderLine() override;

  // The segment with its direction and line equation.
  C3dLine GetLine() const { return C3dLine(Start(), End()); }
  // The segment with its line equation but without the direction angle:
  // enough to cross it with other lines.
  C3dLine GetChord() const {
    C3dLine chord = Ends();
    chord.Equation();
    return chord;
  }

  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeLine; }
  C3dRect GetExtent() const override;
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void Reverse() override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return m_fWidth; }
  void InvalidateExtent(C3dView* view) const override;
  void DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  void AnimatePath(IPathAnimator& animator) const override;
  int NearEndPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int MidPoint(C3dPoint& found) const override;
  C3dPoint PointAt(double fraction) const override;
  double TangentAt(double fraction) const override;
  int PointOnSpan(const C3dPoint& p) const override;
  int IsEndPoint(const C3dPoint& p) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  void AdjustPoint(C3dPoint& p) const override;
  // Straight distance from the start.
  double LengthTo(const C3dPoint& p) const override;
  int TrimAt(C3dPoint* cut, C3dPoint* side, int keep) override;
  C3dPoint GetEndPoint() const override { return End(); }
  C3dPoint GetStartPoint() const override { return Start(); }
  void SetStartPoint(const C3dPoint& p) override;
  void SetEndPoint(const C3dPoint& p) override;
  double GetStartAngle() const override;
  double GetEndAngle() const override;
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  double SpanLength() const override;
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  // Same type, and the ends within tolerance either way round.
  int IsDuplicate(const CVelderData* other, double tolerance) const override;
  void ExportContourText(CStdioFile& file, int scale, int* first) const override;
  void AddSpansTo(CGeometry& geometry) const override;
  // "LINE : x y to x y".
  void ExportAscii(CStdioFile& file, int indent) const override;
  // LINE, or with a width a POLYLINE of its own.
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  // With separate: POLYLINE head and the start vertex first, SEQEND last;
  // always the end vertex.
  void ExportDXFPolyline(CDXFio* dxf, int separate) const override;
  // A line's vertex carries no bulge.
  void ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double bulge) const override;
  void ExportDXFVertices(CDXFio* dxf) const override;
  int Is3dHuge() const override { return Start().Is3dHuge() || End().Is3dHuge() ? 1 : 0; }

 private:
  C3dPoint Start() const { return m_start.Point(); }
  C3dPoint End() const { return m_end.Point(); }
  // The ends alone, for the operations that need no direction.
  C3dLine Ends() const {
    C3dLine line;
    line.start = Start();
    line.end = End();
    return line;
  }
  void SetEnds(const C3dLine& line) {
    m_start = line.start;
    m_end = line.end;
  }

  float m_fWidth = 0.0f;
  velder::PackedPoint m_start;
  velder::PackedPoint m_end;
  CLineType* m_pLineType = nullptr;  // not owned
};
