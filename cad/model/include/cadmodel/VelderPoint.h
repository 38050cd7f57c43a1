// CVelderPoint: a marked point of a drawing -- construction, intersection,
// drilling and NC points, and the LEDs that blink in the LED simulation.
// It holds a position, a marker size (its width in the entity interface)
// and a kind that chooses the marker:
//   0 "+" cross, 1 filled disk, 2 filled grip of the size in pixels,
//   3 circle with the upper-right and lower-left quadrants filled,
//   4 circle of the size in pixels, 5 filled diamond, 6 LED (a disk that
//   DrawMarker makes blink), 7 "×" cross, 16, 32, ... 96 circle, any other
//   kind a half-size circle with the "+" cross.
// The sizes of all but kinds 2 and 4 are drawing units.
//
// Archive record: size (float32), kind (int32), the position's C3dPoint
// record, then the base part of every entity.
#pragma once

#include "cadmodel/VelderData.h"
#include "quadrel/C3dPoint.h"

class CVelderPoint : public CVelderData {
  DECLARE_SERIAL(CVelderPoint)

 public:
  enum Kind : int {
    kCross = 0,
    kDisk = 1,
    kGrip = 2,
    kQuartered = 3,
    kPixelCircle = 4,
    kDiamond = 5,
    kLed = 6,
    kDiagonalCross = 7,
  };

  // At the origin; the archive fills size and kind.
  CVelderPoint();
  // Size 0, kind 0.
  explicit CVelderPoint(C3dPoint position);
  // An XML "Point" element: X, Y, Z (0 when missing or not a number), SIZE
  // (6.35 when missing), STYLE (the kind, 0), COLOR (0); the transform is
  // applied last.
  CVelderPoint(XML* doc, XMLElement* element, const CAffine* transform);
  CVelderPoint(const CVelderPoint& other);
  CVelderPoint& operator=(const CVelderPoint&) = delete;
  ~CVelderPoint() override;

  C3dPoint GetPosition() const { return m_ptPosition; }

  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypePoint; }
  C3dRect GetExtent() const override;
  // The width is the size; the line type is not kept.
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return m_fSize; }
  void InvalidateExtent(C3dView* view) const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  C3dPoint GetEndPoint() const override { return m_ptPosition; }
  C3dPoint GetStartPoint() const override { return m_ptPosition; }
  // kPickAll when the fence accepts the position.
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  int Is3dHuge() const override { return m_ptPosition.Is3dHuge() ? 1 : 0; }

  // ---- Own operations ----
  void SetPointData(double size, int kind, CVelderLayer* layer, int colour);
  void GetPointData(double& size, int& kind, CVelderLayer*& layer, int& colour) const;
  double GetSize() const { return m_fSize; }
  int GetKind() const { return m_nKind; }
  // The LED's blink: for a live point of kind 6 a disk alternately in the
  // colour given and in the point's own colour.
  void DrawMarker(C3dView* view, const CAffine* transform, COLORREF colour, int unused);

 private:
  void DrawShape(C3dView* view, const C3dPoint& p, double h) const;

  float m_fSize = 0.0f;
  velder::PackedPoint m_ptPosition;
  int m_nKind = kCross;
  // LED phase: 1 after construction, loading and a normal drawing.
  mutable int m_nBlink = 1;
};
