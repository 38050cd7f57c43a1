// CVelderSpline: the drawing's free-form curve, a chain of cubic Bézier
// segments given by their control points P0, P1, P2, P3, P4, ...: segment i
// uses points 3i to 3i+3 (knot, two handles, knot), neighbours share their
// knots, and points beyond the last whole segment are left alone.
//
// Consumers that need straight pieces (length, picking, the CAM program,
// DXF vertices) walk the spline flattened with the program-wide spline
// tolerance: BuildSegments, NextSegmentEnd, ClearSegments. The flattening
// is kept for that tolerance until the control points change, so repeated
// queries on an unchanged spline flatten nothing.
//
// Archive record (little-endian): width (float32), line type (object
// reference), control point count (int32), pick mode (int16), pick
// distance (double), the control points, the pick point, the pick window,
// then the base part of every entity.
#pragma once

#include <vector>

#include "cadmodel/VelderData.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"

class CVelderCurve;

class CVelderSpline : public CVelderData {
  DECLARE_SERIAL(CVelderSpline)

 public:
  // Subdivisions of one segment while flattening stop at this depth; the
  // piece left is taken as straight.
  static constexpr int kMaxFlattenDepth = 16;
  // Bits of "OptionsEx": splines go to the CAM program (2) and to DXF (4)
  // as fitted curves.
  static constexpr DWORD kOptExCurveToCam = 2;
  static constexpr DWORD kOptExCurveToDxf = 4;

  // ---- Program-wide values ----
  // The spline tolerance; read from the settings at first use.
  static double GetTolerance();
  static void SetTolerance(double tolerance);
  // How Stretch moves handles: 0 free, 1 tangents kept, 2 angles locked,
  // 4 controls move with their knot. Set by the view; 0 headless.
  static int GetEditMode();
  static void SetEditMode(int mode);
  // Whether the handles are shown, picked and gripped; the view sets it
  // before it paints.
  static BOOL GetShowControls();
  static void SetShowControls(BOOL show);
  // Segments flattened since the program started (for measurements).
  static long GetFlattenCount();

  // Empty, live, colour by layer.
  CVelderSpline();
  // Everything but the colour (the copy is by layer); not provisional.
  CVelderSpline(const CVelderSpline& other);
  CVelderSpline& operator=(const CVelderSpline&) = delete;
  ~CVelderSpline() override;

  // ---- Control points ----
  // Takes over width, line type, pick record, bulge, control points, layer,
  // replaced entity, state, pick and step; the colour stays.
  void CopyFrom(const CVelderSpline& other);
  // No points, width 0, no line type, bulge 0, pick mode 0; returns 0.
  int Reset();
  BOOL AddPoint(const C3dPoint& p);
  int GetPointCount() const { return static_cast<int>(m_points.size()); }
  const C3dPoint& GetControlPoint(int i) const { return m_points[static_cast<size_t>(i)]; }
  int GetSegmentCount() const { return m_points.empty() ? 0 : (GetPointCount() - 1) / 3; }
  double GetBulge() const { return m_dBulge; }
  void SetBulge(double bulge) { m_dBulge = bulge; }
  BOOL IsProvisional() const { return m_bProvisional; }

  // ---- Building through picked points ----
  // Appends p as the end of a new segment whose handles sit at bulge and
  // 1 - bulge along the chord, smoothing the joint before it; provisional
  // marks a rubber-band segment that the next call replaces. With close
  // set and p on the first point the closing joint is smoothed too.
  int AddFitPoint(const C3dPoint& p, int close, int provisional);
  // Drops the last segment and undoes the smoothing it caused.
  int RemoveLastSegment();
  // Puts the handles h1 (incoming) and h2 (outgoing) at knot k on one line
  // through k, in the mean direction of a->k and k->e, each keeping its
  // distance from k. 0 when a or e coincides with k.
  static int SmoothJoin(const C3dPoint& a, C3dPoint& h1, const C3dPoint& k, C3dPoint& h2, const C3dPoint& e);

  // ---- Flattening ----
  // Flattens every segment anew; 0 (and nothing kept) when memory ran out.
  int FlattenAll() const;
  // Appends the lines of one segment to the flattening; 0 when memory ran
  // out. A tolerance that is not positive, or points that are not finite,
  // give the chord alone.
  int FlattenBezier(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                    double tolerance) const;

  // ---- Class operations ----
  virtual int GetBezier(int i, C3dBezier* out) const;
  virtual void ExportDXFControlPoints(CDXFio* dxf) const;
  // TRUE when the flattening with the current tolerance has a line.
  virtual BOOL BuildSegments() const;
  // Ends a walk over the flattening.
  virtual void ClearSegments() const;
  // The end of line *index of the flattening, and *index advanced; FALSE
  // past the last line.
  virtual BOOL NextSegmentEnd(int* index, C3dPoint* out) const;
  // Fills the fitted curve with points along the spline (tangents where
  // the segments start and end) and fits it; FALSE without a curve or a
  // segment.
  virtual BOOL ToCurve(CVelderCurve* curve) const;

  // Lines of the flattening (after BuildSegments).
  int GetLineCount() const { return m_flat.empty() ? 0 : static_cast<int>(m_flat.size()) - 1; }
  C3dLine GetLine(int i) const;

  // ---- The entity interface ----
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeSpline; }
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
  int TrimAt(C3dPoint* cut, C3dPoint* side, int keep) override;
  C3dPoint GetEndPoint() const override;
  C3dPoint GetStartPoint() const override;
  double GetStartAngle() const override;
  double GetEndAngle() const override;
  int IsClosed() const override;
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  double SpanLength() const override;
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  // "MoveTo" for the first point when *first is set, then three "BezierTo"
  // lines per segment.
  void ExportContourText(CStdioFile& file, int scale, int* first) const override;
  void AddSpansTo(CGeometry& geometry) const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  // A POLYLINE of the flattening's chords, or the fitted curve's lines and
  // arcs with bulges when splines go to DXF as curves.
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  void ExportDXFPolyline(CDXFio* dxf, int header) const override;
  void ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double bulge) const override;
  void ExportDXFVertices(CDXFio* dxf) const override;

 private:
  // Every change of the control points forgets the flattening.
  void Changed() { m_bFlatValid = false; }
  bool IsPicked(const C3dPoint& q) const;
  int FlattenPiece(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                   double tolerance, int depth) const;
  // Walks the segments by length to the fraction: the segment and its
  // parameter; false without segments.
  bool Locate(double fraction, C3dBezier& bez, double& u) const;

  float m_fWidth = 0.0f;
  CLineType* m_pLineType = nullptr;  // not owned
  std::vector<C3dPoint> m_points;
  C3dPoint m_ptPick;
  C3dRect m_rcPick;
  int16_t m_nPickMode = 0;
  double m_dPickDistance = 0.0;
  double m_dBulge = 0.0;
  BOOL m_bProvisional = FALSE;
  // The flattening: its line ends in order (z 0) and the tolerance it was
  // made with.
  struct FlatPoint {
    double x, y;
  };
  mutable std::vector<FlatPoint> m_flat;
  mutable double m_dFlatTolerance = 0.0;
  mutable bool m_bFlatValid = false;
};
