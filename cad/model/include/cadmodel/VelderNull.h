// CVelderNull: the entity without geometry that records a deletion in the
// undo history. The deleting command creates it with the deleted entity as
// its replaced entity, on no layer, not live and with the new step; undoing
// the step shows the deleted entity again. Its archive record is the base
// part alone.
#pragma once

#include "cadmodel/VelderData.h"

class CVelderNull : public CVelderData {
  DECLARE_SERIAL(CVelderNull)

 public:
  CVelderNull() = default;
  CVelderNull(CVelderData* replaced, WORD state, int step);
  CVelderNull(const CVelderNull& other) = default;
  ~CVelderNull() override;

  int Identify() const override { return velder::kTypeNull; }
  // The degenerate rectangle at the far point.
  C3dRect GetExtent() const override;
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  C3dRect BoxSpan() const override;
  // Width 0, no line type, no layer, colour 0.
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return 0.0; }
  void InvalidateExtent(C3dView* view) const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  // Nothing to find or pick; the pick flags stay as they are.
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  // The origin.
  C3dPoint GetEndPoint() const override;
  C3dPoint GetStartPoint() const override;
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  void ExportVersion4x(CVersion4x* writer, int layerIndex) const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  void ExportVBS(CScriptio* script) const override;
};
