// CVelderHatch: a region of the drawing filled with parallel hatch lines at
// an angle and a spacing, or with a solid colour. The region is a chain of
// boundary entities the hatch owns (lines, arcs and splines in chain order;
// islands are further closed chains in the same list, left empty by the
// even-odd rule of the line generation).
//
// The hatch lines are not stored: GenerateLines lays them across the
// boundary's extent and hands every inside segment to the consumers its
// caller names (a view, the area calculator, a DXF writer, the document).
// The segments made for a view are cached until the boundary changes.
//
// Archive record (little-endian): spacing, angle, width (doubles), the line
// type (object reference, null allowed), style (int32), the layer (object
// reference), the boundary list (count, then each entity as an object),
// then the base part of every entity. No version word.
#pragma once

#include <vector>

#include "cadmodel/VelderData.h"
#include "core/Collections.h"
#include "quadrel/C3dLine.h"

class CAreaCalcs;
class IVelderDocument;

class CVelderHatch : public CVelderData {
  DECLARE_SERIAL(CVelderHatch)

 public:
  enum Style : int {
    kStyleLines = 1,      // lines laid from a corner of the boundary extent
    kStyleGridLines = 2,  // lines on the grid of the spacing through the origin
    kStyleSolid = 4,      // solid fill
    kStyleNone = 8,       // neither lines nor fill
  };
  static constexpr double kDefaultSpacing = 1.0;
  static constexpr double kDefaultAngle = 45.0;
  // Two crossings of one hatch line nearer than this are one crossing.
  static constexpr double kSameCrossing = 0.00001;

  // For the archive: empty, marked for regeneration.
  CVelderHatch();
  // A new hatch: live, on no layer, colour -1, spacing 1, angle 45,
  // style 1, width 0, no line type.
  explicit CVelderHatch(int live);
  // Values, layer and style of the other; its boundary entities through
  // AddBoundary (stopping at the first failure); then the base fields.
  CVelderHatch(const CVelderHatch& other);
  ~CVelderHatch() override;

  // ---- Boundary ----
  // A fitted curve gives its spans as they stand, each through AddBoundary
  // (1 for a curve without spans). Any other entity is copied; the copy is
  // reversed when the chain's end lies nearer its end than its start, and
  // appended with width 0, no line type and the hatch's layer and colour.
  // 0, the chain unchanged, when no copy can be made.
  int AddBoundary(const CVelderData* entity);
  // Appends the entity itself (the hatch owns it then) with the hatch's
  // attributes; the cache stays as it is.
  int AttachBoundary(CVelderData* entity);
  void RemoveAllBoundaries();
  CVelderData* GetLastBoundary() const { return m_boundaries.IsEmpty() ? nullptr : m_boundaries.GetTail(); }
  bool IsEmpty() const { return m_boundaries.IsEmpty(); }
  int GetBoundaryCount() const { return static_cast<int>(m_boundaries.GetCount()); }
  const CTypedPtrList<CObList, CVelderData*>& GetBoundaries() const { return m_boundaries; }
  void SetReplacedAll(CVelderData* replaced);

  // ---- Class operations ----
  virtual void SetStyle(int style) { m_nStyle = style; }
  virtual int GetStyle() const { return m_nStyle; }
  virtual void SetAngle(double degrees) { m_dAngle = degrees; }
  virtual void SetSpacing(double spacing) { m_dSpacing = spacing; }
  virtual void SetPatternObject(CLineType* lineType) { m_pLineType = lineType; }
  virtual double GetAngle() const { return m_dAngle; }
  virtual double GetSpacing() const { return m_dSpacing; }
  virtual int IsLayerVisible() const;

  CLineType* GetLineType() const { return m_pLineType; }
  int GetBlockNumber() const { return m_nBlockNumber; }
  bool NeedsRegenerate() const { return m_bRegenerate != 0; }
  void SetRegenerate() { m_bRegenerate = 1; }
  const std::vector<C3dLine>& GetCachedLines() const { return m_lines; }

  // ---- Hatch lines ----
  // Lays the hatch lines and hands every inside segment to each consumer
  // given: the view (drawn through the transform; cached first while the
  // hatch is marked for regeneration, which the run then clears), the area
  // calculator (a strip each), the DXF writer (a LINE each) and the
  // document (a line entity each). Without an area calculator a current
  // cache is replayed instead. Returns the number of segments; 0 for an
  // empty boundary or a spacing that is not positive.
  int GenerateLines(C3dView* view, const CAffine* transform, CAreaCalcs* calcs, CDXFio* dxf,
                    IVelderDocument* document);
  // The cached segments to the same consumers; with skip set only the view
  // gets them.
  int DrawCachedLines(C3dView* view, const CAffine* transform, int skip, CDXFio* dxf,
                      IVelderDocument* document) const;
  // The boundary filled in one colour.
  void FillSolid(C3dView* view, const CAffine* transform, int printing, int colour) const;

  // ---- Area properties ----
  // Perimeter, area and centroid from the boundary flattened into a
  // polygon (vertices half a tolerance outside arcs); second moments from
  // two strip passes of width stripWidth, horizontal then vertical. The
  // report is shown and written to "Calcs.txt" in the documents folder;
  // the three outputs are written only when both passes completed. Angle,
  // style and spacing are as before when it returns. Returns 1 when the
  // user cancelled, else 0.
  int ComputeAreaProperties(double stripWidth, double density, int inch, double* centroidX, double* centroidY,
                            double* axisAngle);

  // ---- The entity interface ----
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeHatch; }
  C3dRect GetExtent() const override;
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  void SetColour(int colour) override;
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  void SetLayer(CVelderLayer* layer) override;
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return m_dWidth; }
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  C3dPoint GetEndPoint() const override;
  C3dPoint GetStartPoint() const override;
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  double SpanLength() const override;
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  void AddSpansTo(CGeometry& geometry) const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  // INSERT of the block "_Hatch_n" the last ExportDXFBlock wrote.
  void ExportDXF(CDXFio* dxf) const override;
  // "Hatch": MoveTo, LineTo / ArcTo per boundary line and arc, Param.
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  // BLOCK "_Hatch_n" holding the hatch lines.
  void ExportDXFBlock(CDXFio* dxf) const override;

 private:
  // Deletes the boundary entities and clears the cache.
  void DeleteAll();
  int CacheLine(const C3dPoint& from, const C3dPoint& to);
  // The hatch's attributes to a boundary entity.
  void TakeOver(CVelderData& entity) const;

  CTypedPtrList<CObList, CVelderData*> m_boundaries;
  std::vector<C3dLine> m_lines;  // segments last generated for a view
  double m_dSpacing = kDefaultSpacing;
  double m_dAngle = kDefaultAngle;
  double m_dWidth = 0.0;
  CLineType* m_pLineType = nullptr;  // not owned
  int m_nStyle = kStyleLines;
  // The block of the last DXF block export; the export that follows it
  // refers to it.
  mutable int m_nBlockNumber = 0;
  int m_bRegenerate = 1;
};
