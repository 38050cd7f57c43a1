// CVelderPolyline: the drawing's machining geometry -- an ordered chain of
// span entities (lines, arcs, spline spans) that the CAM programs receive as
// a contour (kind 0), a profile (1) or a toolpath (16, drawn with the tool's
// diameter). It carries the NC data besides: a name, the datum (the NC
// reference point the spans are measured from), the work surface Z, the
// cutting depth and a group number.
//
// The polyline owns its spans. Every span is live and carries the line
// type, layer and colour the polyline last passed on; its width is the
// polyline's, except that a toolpath's spans get width 0 unless toolpaths
// are drawn with the tool diameter (bit 512 of "OptionsEx"). The datum
// never follows the spans: Transform, Stretch and Reverse leave it.
//
// Archive record (little-endian): work surface Z, depth, gap tolerance
// (doubles), name, width (double), line type (object reference), reserved
// (int32), kind in the low and group in the high 16 bits (DWORD), the
// datum, the span list, then the base part of every entity.
#pragma once

#include <cstdint>
#include <vector>

#include "cadmodel/VelderData.h"
#include "core/BlockAllocator.h"
#include "core/CString.h"
#include "core/Collections.h"

class CVelderPolyline : public CVelderData {
  DECLARE_SERIAL(CVelderPolyline)

 public:
  enum Kind : int { kContour = 0, kProfile = 1, kToolpath = 16 };
  // The answers of JoinCorners.
  enum JoinMessage : int {
    kMsgNoSpans = 34317,
    kMsgNegativeRadius = 34319,
    kMsgAllSpansShort = 34322,
    kMsgRadiusTooLarge = 34365,
  };
  static constexpr double kDefaultGap = 0.001;

  // For the archive: datum (0,0,0), no spans, empty name, group 0.
  CVelderPolyline();
  // Live, on no layer, colour -1, a contour at the datum; gap tolerance
  // 0.001, everything else 0.
  explicit CVelderPolyline(const C3dPoint& datum);
  // An XML "Contour" or "Profile" element (contour set: kind 0, else 1):
  // datum from XD, YD, ZD, NAME ("Not Named in XML file" when missing),
  // ZSURF, DEPTH, WIDTH, COLOR. The reader adds the spans afterwards.
  CVelderPolyline(XML* doc, XMLElement* element, int contour);
  // Everything but the colour (the copy and its spans are by layer); the
  // spans copied with AddSpanCopy.
  CVelderPolyline(const CVelderPolyline& other);
  ~CVelderPolyline() override;

  // ---- Class operations, in their order ----
  virtual int SetProfile(BOOL profile);
  virtual void SetReplacedAll(CVelderData* replaced);
  virtual BOOL IsProfile() const { return m_nKind == kProfile; }
  virtual void SetToolpath() { m_nKind = kToolpath; }
  virtual BOOL IsToolpath() const { return m_nKind == kToolpath; }

  // ---- Spans ----
  // Takes the span over, live, with the polyline's width and attributes.
  BOOL AddSpan(CVelderData* span);
  // Appends a copy (reversed first when asked); a closed arc goes in as
  // two half arcs meeting at its mid point.
  BOOL AddSpanCopy(const CVelderData* span, BOOL reverse);
  // A position stands for a span until spans are added or removed.
  POSITION GetHeadPosition() const { return m_spans.empty() ? nullptr : PositionOf(0); }
  CVelderData* GetNextSpan(POSITION& pos) const {
    const std::size_t at = reinterpret_cast<std::uintptr_t>(pos) - 1;
    pos = at + 1 < m_spans.size() ? PositionOf(at + 1) : nullptr;
    return m_spans[at];
  }
  CVelderData* GetLastSpan() const { return m_spans.empty() ? nullptr : m_spans.back(); }
  int GetSpanCount() const { return static_cast<int>(m_spans.size()); }
  void DeleteAllSpans();
  // Start of the head span, end of the tail span; the datum without spans.
  C3dPoint GetFirstPoint() const;
  C3dPoint GetLastPoint() const;
  // The path's ends lie nearer than the gap tolerance (false without spans).
  BOOL IsClosedWithinGap() const;
  // Closes the gaps between the spans (radius 0) or rounds the corners with
  // arcs of the radius; 0 or a JoinMessage. Spans shorter than the gap
  // tolerance are passed over and removed at the end.
  int JoinCorners(double radius);
  // SetAttributes with the width and the polyline's own attributes.
  void ReapplyWidth(double width);

  // ---- NC data ----
  const CString& GetName() const { return m_strName; }
  void SetName(const CString& name) { m_strName = name; }
  C3dPoint GetDatum() const { return m_ptDatum; }
  void SetDatum(const C3dPoint& datum) { m_ptDatum = datum; }
  double GetSurfaceZ() const { return m_dSurfaceZ; }
  void SetSurfaceZ(double z) { m_dSurfaceZ = z; }
  double GetDepth() const { return m_dDepth; }
  void SetDepth(double depth) { m_dDepth = depth; }
  double GetGapTolerance() const { return m_dGap; }
  void SetGapTolerance(double gap) { m_dGap = gap; }
  int GetKind() const { return m_nKind; }
  int GetGroup() const { return m_nGroup; }
  void SetGroup(int group) { m_nGroup = group; }
  CLineType* GetLineType() const { return m_pLineType; }
  int GetPickMode() const { return m_nPickMode; }
  double GetPickDistance() const { return m_dPickDistance; }

  // ---- The entity interface ----
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypePolyline; }
  C3dRect GetExtent() const override;
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  void SetLayer(CVelderLayer* layer) override;
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void Reverse() override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return m_dWidth; }
  void InvalidateExtent(C3dView* view) const override;
  void DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const override;
  // One grip at the datum when the NC reference point is shown.
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  void AnimatePath(IPathAnimator& animator) const override;
  // The datum, when nearer than distance.
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  // By the fraction of the whole length.
  C3dPoint PointAt(double fraction) const override;
  double TangentAt(double fraction) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  // 0x100 at the datum, kPickAll at any span.
  int SelectByDistance(const C3dPoint& p, double distance) override;
  C3dPoint GetEndPoint() const override { return m_ptDatum; }
  C3dPoint GetStartPoint() const override { return m_ptDatum; }
  int IsClosed() const override;
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  double SpanLength() const override;
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  // "Contour name, x, y ;", the spans' lines, "End name ;".
  void ExportContourText(CStdioFile& file, int scale, int* first) const override;
  void AddSpansTo(CGeometry& geometry) const override;
  // "POLY : name @ x y", then the spans two deeper.
  void ExportAscii(CStdioFile& file, int indent) const override;
  // A POLYLINE of the spans' vertices (arcs as bulges), closed by SEQEND.
  void ExportDXF(CDXFio* dxf) const override;
  // "Contour", "Profile" or "ToolPath" with the spans as children; the
  // datum is written as 0.
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;

  // The datum's pick bit of SelectByDistance.
  static constexpr WORD kPickDatum = 0x100;

 private:
  // The width a span gets: 0 for a toolpath unless drawn with the tool.
  double SpanWidth() const;
  void PassAttributes(CVelderData* span, double width) const;
  void Append(CVelderData* span, double width);
  static POSITION PositionOf(std::size_t index) { return reinterpret_cast<POSITION>(index + 1); }

  // The spans in their order, owned; the array is a block of the caches.
  using SpanList = std::vector<CVelderData*, CBlockAllocator<CVelderData*>>;

  C3dPoint m_ptDatum;
  SpanList m_spans;
  CString m_strName;
  double m_dSurfaceZ = 0.0;
  double m_dDepth = 0.0;
  double m_dGap = kDefaultGap;
  double m_dWidth = 0.0;
  CLineType* m_pLineType = nullptr;  // not owned
  int32_t m_nReserved = 0;
  int32_t m_nKind = kContour;
  int32_t m_nGroup = 0;
  int16_t m_nPickMode = 0;
  double m_dPickDistance = 0.0;
};
