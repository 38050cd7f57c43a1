// CVelderCurve: a smooth curve through a list of fit points, kept as those
// points and as the chain of line and arc entities fitted through them.
// A fit point's x and y are its position; its z is not a coordinate but
// the tangent direction prescribed there, in degrees, when |z| <= 360 (any
// larger value, 1e10 or 999.999, leaves the direction free).
//
// Editing the points marks the curve for fitting; the operations that need
// the spans refit them first when marked, so drawing and exporting an
// unchanged curve reuse its spans. Reverse and TrimAt leave spans without
// points, which then never refit until points are added.
//
// A point carrying a direction ends a run of the fitting; the next run
// starts with the point after it (the curve tool repeats such a point so
// that the runs join there). A run whose later point repeats the first
// within 0.00005 is closed.
//
// Archive record (little-endian): width (float32), line type (object
// reference), needs-fit (int32), point count (int32), stretch mode
// (int16), stretch distance (double), the points, the stretch point and
// rectangle, the span list, then the base part of every entity. Drawings
// saved before 20 June 2001 14:10 local time hold an older record without
// points: width, line type, needs-fit, a dropped int32, stretch mode and
// distance, stretch point and rectangle, a counted array of 32-byte records
// (dropped), the span list and the base part.
#pragma once

#include <vector>

#include "cadmodel/VelderData.h"
#include "core/Collections.h"

class CVelderArc;
class CVelderCircle;
class CVelderPolyline;

// One record of the fitting's work array, one per point of the run being
// fitted; fields are reused by the later steps as their comments say.
struct CURVE_DATA {
  double x = 0, y = 0;       // the point; after the vertex step the output vertex
  double chord = 0;          // length of the chord to the next point
  double cx = 0, cy = 0;     // solve: upper coefficient and residual; then the centre
  double bulge = 0;          // solve: diagonal; then the bulge of the span from here
  double cosTurn = 1, sinTurn = 0;  // turn of the chord polygon here (sin > 0 left)
  double leg = 0;            // foot of the common normal along the chord from here
  double lower = 0;          // solve: lower coefficient
};

class CVelderCurve : public CVelderData {
  DECLARE_SERIAL(CVelderCurve)

 public:
  // The z of a fit point without a direction.
  static constexpr double kFree = 1e10;
  // Rounds of the Newton solve of one run; a run that has not converged by
  // then is built from its last legs.
  static constexpr int kMaxSolveRounds = 200;

  // Empty, live, colour by layer, marked for fitting.
  CVelderCurve();
  // The fit points, the attributes, the stretch memory and copies of the
  // spans; the copy is marked for fitting.
  CVelderCurve(const CVelderCurve& other);
  // The circle as a whole anticlockwise ellipse of ratio 1.
  explicit CVelderCurve(const CVelderCircle& circle);
  // The arc as an elliptical arc of ratio 1.
  explicit CVelderCurve(const CVelderArc& arc);
  CVelderCurve& operator=(const CVelderCurve&) = delete;
  ~CVelderCurve() override;

  // ---- Fit points (true is 1) ----
  int AddPoint(const C3dPoint& p);
  int AddPointXYZ(double x, double y, double z);
  int GetPoint(int* index, C3dPoint* p) const;
  int GetPointXYZ(int* index, double* x, double* y, double* z) const;
  int GetPointCount() const { return static_cast<int>(m_points.size()); }
  void ClearPoints();
  // The number of points left.
  int RemoveLastPoint();
  // The last point gets the direction (free when |degrees| > 360); with
  // more than one point it is then repeated, so the next run starts on it.
  int SetLastAngle(double degrees);
  // Appends the first point when the last differs from it (z included).
  int CloseCurve();
  void RemoveSpans(BOOL clearPoints);
  // Rebuilds the spans from the points; the sum of the runs' output vertex
  // counts (0 when nothing was fitted).
  int FitCurve();
  // An ellipse about the centre with major semi-axis a, the minor as a
  // ratio of it, the major axis turned by rotation (radians); direction 1
  // clockwise, else anticlockwise. Fails, points unchanged, unless a and
  // ratio are positive; true when fitting gave spans.
  int CreateEllipse(const C3dPoint& centre, double a, double ratio, double rotation, int direction);
  // The part of that ellipse from the ray through start to the ray through
  // end, in the direction of the arc start-mid-end.
  int CreateEllipseArc(const C3dPoint& start, const C3dPoint& mid, const C3dPoint& end, const C3dPoint& centre,
                       double a, double ratio, double rotation);
  int CreateEllipseArcByAngles(double startAngle, double endAngle, const C3dPoint& centre, double a, double ratio,
                               double rotation);
  // Every span, in order, to the polyline's AddSpanCopy.
  void AddToPolyline(CVelderPolyline* polyline);

  // ---- Spans ----
  int GetSpanCount() const { return static_cast<int>(m_spans.GetCount()); }
  POSITION GetHeadPosition() const { return m_spans.GetHeadPosition(); }
  const CVelderData* GetNextSpan(POSITION& pos) const { return m_spans.GetNext(pos); }
  bool NeedsFit() const { return m_bNeedsFit != 0; }
  // Fits when marked; the spans of the const operations.
  void EnsureFitted() const;
  CLineType* GetLineType() const { return m_pLineType; }

  // ---- The entity interface ----
  void Serialize(CArchive& ar) override;
  int Identify() const override { return velder::kTypeCurve; }
  C3dRect GetExtent() const override;
  void SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) override;
  void Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const override;
  void SetLayer(CVelderLayer* layer) override;
  C3dRect BoxSpan() const override;
  CVelderData* CreateCopy() const override;
  void Reverse() override;
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override;
  double GetWidth() const override { return m_fWidth; }
  void InvalidateExtent(C3dView* view) const override;
  void DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const override;
  void DrawGrips(C3dView* view, const CAffine* transform) const override;
  int NearEndPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const override;
  int MidPoint(C3dPoint& found) const override;
  C3dPoint PointAt(double fraction) const override;
  double TangentAt(double fraction) const override;
  int IsEndPoint(const C3dPoint& p) const override;
  int PointNear(const C3dPoint& p, double* distance) const override;
  int SelectByDistance(const C3dPoint& p, double distance) override;
  void AdjustPoint(C3dPoint& p) const override;
  int TrimAt(C3dPoint* cut, C3dPoint* side, int keep) override;
  C3dPoint GetEndPoint() const override;
  C3dPoint GetStartPoint() const override;
  void SetStartPoint(const C3dPoint& p) override;
  void SetEndPoint(const C3dPoint& p) override;
  double GetStartAngle() const override;
  double GetEndAngle() const override;
  int IsClosed() const override;
  int SelectByFence(CClipPolygon* fence, int inside) override;
  int SelectByWindow(C3dRect* window, int whole) override;
  double SpanLength() const override;
  void Stretch(const C3dPoint& p, int mode) override;
  void Transform(const CAffine* transform) override;
  void SetZLevel(double z) override;
  void ExportContourText(CStdioFile& file, int scale, int* first) const override;
  void AddSpansTo(CGeometry& geometry) const override;
  void ExportAscii(CStdioFile& file, int indent) const override;
  void ExportDXF(CDXFio* dxf) const override;
  void ExportXML(XML* doc, XMLElement* parent, const C3dPoint& reference, int withAttributes) const override;
  // A POLYLINE of the spans (arcs as bulges) with header set; without it
  // only the spans' vertices.
  void ExportDXFPolyline(CDXFio* dxf, int header) const override;
  void ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double bulge) const override;

 private:
  void AppendSpan(CVelderData* span);
  void PassAttributes(CVelderData* span) const;
  void DeleteSpans();
  void TakeAttributes(const CVelderData& from);
  // The fitting steps of one run (points P1..Pn from the start index).
  void GatherRun(int start, std::vector<C3dPoint>& run);
  void ComputeTurns(const std::vector<C3dPoint>& run);
  void SolveLegs();
  int BuildVertices(const std::vector<C3dPoint>& run);
  void MakeSpans(int count);
  double BackLegOfFirst(double* factor) const;
  CURVE_DATA& Rec(int i);

  float m_fWidth = 0.0f;
  CLineType* m_pLineType = nullptr;  // not owned
  int32_t m_bNeedsFit = 1;
  CTypedPtrList<CObList, CVelderData*> m_spans;  // owned
  std::vector<C3dPoint> m_points;
  std::vector<CURVE_DATA> m_work;  // 1-based while a run is fitted
  C3dPoint m_ptStretch;
  C3dRect m_rcStretch;
  int16_t m_nStretchMode = 0;
  double m_dStretchDist = 0.0;
  // Fitting state of the current run.
  double m_dDrift = 0.0;
  double m_dStartAngle = 1e32, m_dEndAngle = 1e32;
  int m_nRunCount = 0;
  int m_nStartMode = 1, m_nEndMode = 1;
  int m_nVertexCount = 0;
};
