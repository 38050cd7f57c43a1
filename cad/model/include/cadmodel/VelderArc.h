// CVelderArc: the circular arc of a drawing, a C3dArc (direction 1
// clockwise, anything else read as anticlockwise) with a line width and a
// line type. Several exports first take a direction that is neither 1 nor
// 2 as 1. The entity keeps the arc's values alone and makes the C3dArc
// when an operation asks for it.
//
// Archive record: width (float32), line type (object reference, null
// allowed), the C3dArc record, then the base part of every entity.
#pragma once

#include "cadmodel/VelderData.h"
#include "quadrel/C3dArc.h"

class CVelderArc : public CVelderData {
  DECLARE_SERIAL(CVelderArc)

 public:
  CVelderArc();
  // A direction other than 1 or 2 becomes 1.
  CVelderArc(int direction, const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end);
  // Anticlockwise from startAngle to endAngle, in degrees, at the centre's z.
  CVelderArc(const C3dPoint& centre, double radius, double startAngle, double endAngle);
  // The full circle of the geometry library.
  CVelderArc(int direction, double radius, const C3dPoint& centre);
  // An XML "Arc" element: XS..ZE and XC..ZC (0 when missing or not a
  // number), "Dir" ("clw" 1, "aclw" 2 in any case, else 1), WIDTH only when
  // present, COLOR (0 when missing); the transform is applied first.
  CVelderArc(XML* doc, XMLElement* element, const CAffine* transform);
  CVelderArc(const CVelderArc& other);
  CVelderArc& operator=(const CVelderArc& other);
  ~CVelderArc() override;

  C3dArc GetArc() const;
  // New geometry; attributes and state stay (constructions fill an arc
  // the tool has made).
  void SetArc(const C3dArc& arc);
  // The direction every export uses: 1 unless it is 2.
  int GetExportDirection() const { return m_nDir == 2 ? 2 : 1; }

  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeArc; }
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
  int QuadPoint(double startAngle, const C3dPoint& cursor, C3dPoint& found) const override;
  int CntrPoint(C3dPoint& found) const override;
  int MidPoint(C3dPoint& found) const override;
  C3dPoint PointAt(double fraction) const override;
  double TangentAt(double fraction) const override;
  int PointOnSpan(const C3dPoint& p) const override;
  int IsEndPoint(const C3dPoint& p) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  void AdjustPoint(C3dPoint& p) const override;
  double LengthTo(const C3dPoint& p) const override;
  int TrimAt(C3dPoint* cut, C3dPoint* side, int keep) override;
  C3dPoint GetEndPoint() const override { return m_end.Point(); }
  C3dPoint GetStartPoint() const override { return m_start.Point(); }
  // The point alone: radius and centre stay.
  void SetStartPoint(const C3dPoint& p) override;
  void SetEndPoint(const C3dPoint& p) override;
  double GetStartAngle() const override;
  double GetEndAngle() const override;
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  double SpanLength() const override;
  void Stretch(const C3dPoint& p, int mode) override;
  // A mirror of exactly one axis turns the direction.
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  int IsDuplicate(const CVelderData* other, double tolerance) const override;
  void ExportContourText(CStdioFile& file, int scale, int* first) const override;
  void AddSpansTo(CGeometry& geometry) const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  // ARC, two ARCs split at the mid point for a sweep above 180° or ends
  // closer than 0.00005, or with a width a POLYLINE of its own.
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  void ExportDXFPolyline(CDXFio* dxf, int separate) const override;
  void ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double bulge) const override;
  void ExportDXFVertices(CDXFio* dxf) const override;
  int Is3dHuge() const override { return GetArc().Is3dHuge() ? 1 : 0; }

  // ---- Own operations ----
  void MakeMajorArc(int major);
  void SetRadius(double radius, int flag);

  // The bulge of the arc as a polyline span, tan(sweep / 4) signed by the
  // direction; split is set when the sweep exceeds a half turn, which is
  // then halved (the span goes as two vertices). A full circle (ends
  // equal) sweeps a whole turn.
  double GetBulge(bool& split) const;

 private:
  // The arc with the direction the exports use.
  C3dArc ExportArc() const;

  int32_t m_nDir = quadrel::kArcCCW;
  float m_fWidth = 0.0f;
  double m_dRadius = 0.0;
  velder::PackedPoint m_start;
  velder::PackedPoint m_centre;
  velder::PackedPoint m_end;
  CLineType* m_pLineType = nullptr;  // not owned
};
