// CVelderPattern: a named set of points for machining -- a hole pattern the
// CAM program receives with a datum (reference point), a work surface
// height and a depth. Each point is drawn as a point marker of the
// pattern's size and kind: kinds 0-3 are the point entity's markers, 4 NC
// points, and 16, 32, 48, 64, 80, 96 the older drilling cycles (drill,
// ream, tap, bore, peck drill, deep drill), whose size is the hole
// diameter.
//
// Archive record (little-endian): size (double), the packed word (kind in
// bits 0-15, the group's low 8 bits in 16-23, the option's low 8 bits in
// 24-31), surface and depth (doubles), name, the reference point, the point
// list, then the base part of every entity.
#pragma once

#include "cadmodel/VelderData.h"
#include "core/CString.h"
#include "core/Collections.h"

class CVelderPattern : public CVelderData {
  DECLARE_SERIAL(CVelderPattern)

 public:
  // For the archive.
  CVelderPattern();
  // Live, on no layer, colour -1, at the reference point; the rest 0.
  explicit CVelderPattern(const C3dPoint& reference);
  // An XML "Pattern" element: NAME ("Not Named in XML file" when missing),
  // ZSURF, DEPTH, COLOR; size 5.08, kind 4, reference (0, 0, 0); then the
  // transform. The reader adds the points.
  CVelderPattern(XML* doc, XMLElement* element, const CAffine* transform);
  CVelderPattern(const CVelderPattern& other);
  ~CVelderPattern() override;

  // ---- Class operations, in their order ----
  virtual void SetPointData(double size, int kind, CVelderLayer* layer, int colour);
  virtual void GetPointData(double& size, int& kind, CVelderLayer*& layer, int& colour) const;
  virtual void AddPointsOf(const CVelderPattern& other);
  virtual void AddPoint(const C3dPoint& p);
  virtual void SetName(const CString& name) { m_name = name; }
  virtual CString GetName() const { return m_name; }
  virtual void SetDepth(double depth) { m_dDepth = depth; }
  virtual void SetSurfaceZ(double z) { m_dSurfaceZ = z; }
  virtual void RemoveLastPoint();
  virtual int GetPointCount() const { return static_cast<int>(m_points.GetCount()); }
  virtual POSITION GetHeadPosition() const { return m_points.GetHeadPosition(); }
  virtual C3dPoint* GetNext(POSITION& pos) const { return m_points.GetNext(pos); }

  // The n-th point counted from 1; null outside 1..count.
  C3dPoint* GetPointAt(int n) const;
  bool ContainsPoint(const C3dPoint& p) const;
  // Reorders the points into a nearest-neighbour chain from start.
  void SortNearest(const C3dPoint& start);

  C3dPoint GetReference() const { return m_ptRef; }
  int GetKind() const { return m_nKind; }
  int GetGroup() const { return m_nGroup; }
  void SetGroup(int group) { m_nGroup = group; }
  int GetOption() const { return m_nOption; }
  double GetSurfaceZ() const { return m_dSurfaceZ; }
  double GetDepth() const { return m_dDepth; }
  // Kinds with any of the bits 0xFFF0 are drilling cycles.
  bool IsCycle() const { return (m_nKind & 0xFFF0) != 0; }

  // ---- The entity interface ----
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypePattern; }
  C3dRect GetExtent() const override;
  // The width is the marker size; the line type is not kept.
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return m_fSize; }
  void InvalidateExtent(C3dView* view) const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  // Cycle kinds are found on the hole's circle, the others at the point.
  int PointNear(const C3dPoint& p, double* distance) const override;
  // Only the reference point is picked (0x100).
  int SelectByDistance(const C3dPoint& p, double distance) override;
  C3dPoint GetEndPoint() const override;
  C3dPoint GetStartPoint() const override;
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  // A POINT per point.
  void ExportDXF(CDXFio* dxf) const override;
  // "Pattern" with a "Point" child per point.
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;

  static constexpr WORD kPickReference = 0x100;

 private:
  void DeleteAllPoints();

  CTypedPtrList<CObList, C3dPoint*> m_points;
  C3dPoint m_ptRef;
  float m_fSize = 0.0f;
  int m_nKind = 0;
  int m_nOption = 0;
  int m_nGroup = 0;
  double m_dSurfaceZ = 0.0;
  double m_dDepth = 0.0;
  CString m_name;
};
