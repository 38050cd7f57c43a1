// CVelderCircle: the full circle of a drawing, its own centre and radius
// with a line width and a line type. It has no start, end or direction, so
// it takes no part in contours.
//
// Archive record: radius (double), width (float32), line type (object
// reference, null allowed), the centre's C3dPoint record, then the base
// part of every entity.
#pragma once

#include "cadmodel/VelderData.h"
#include "quadrel/C3dPoint.h"

class CVelderCircle : public CVelderData {
  DECLARE_SERIAL(CVelderCircle)

 public:
  // Centre at the origin; the archive fills radius, width and line type.
  CVelderCircle();
  CVelderCircle(C3dPoint centre, double diameter);
  // An XML "Circle" element: X, Y, Z, R (0 when missing or not a number),
  // WIDTH only when present, COLOR (0 when missing); the transform is
  // applied first.
  CVelderCircle(XML* doc, XMLElement* element, const CAffine* transform);
  CVelderCircle(const CVelderCircle& other);
  CVelderCircle& operator=(const CVelderCircle&) = delete;
  ~CVelderCircle() override;

  double GetRadius() const { return m_dRadius; }
  // New geometry; attributes and state stay.
  void SetCircle(const C3dPoint& centre, double radius) {
    m_ptCentre = centre;
    m_dRadius = radius;
  }

  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeCircle; }
  C3dRect GetExtent() const override;
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  // The radius times the absolute scale of the transform.
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  // From centre − radius to centre + radius at z 0.
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return m_fWidth; }
  void InvalidateExtent(C3dView* view) const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  // The centre.
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  // Of centre + radius·(cos, sin)(startAngle + k·90°), the one nearest the
  // cursor, at z 0; the running distance is not asked.
  int QuadPoint(double startAngle, const C3dPoint& cursor, C3dPoint& found) const override;
  int CntrPoint(C3dPoint& found) const override;
  int PointOnSpan(const C3dPoint& p) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  void AdjustPoint(C3dPoint& p) const override;
  C3dPoint GetEndPoint() const override { return m_ptCentre; }
  C3dPoint GetStartPoint() const override { return m_ptCentre; }
  int IsClosed() const override { return 1; }
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  double SpanLength() const override;
  // Moves the centre only when it is picked.
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  // CIRCLE, or with a width a closed POLYLINE of two half circles.
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  // The radius not a number or at least 1e32, or a huge centre.
  int Is3dHuge() const override;

  // ---- Own operation ----
  C3dPoint GetCentre() const { return m_ptCentre; }

 private:
  float m_fWidth = 0.0f;
  double m_dRadius = 0.0;
  velder::PackedPoint m_ptCentre;
  CLineType* m_pLineType = nullptr;  // not owned
};
