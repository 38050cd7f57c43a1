// OleGeometry: a stand-alone machining geometry for scripts. A script
// builds a contour from a start point with lines, arcs and Bézier pieces,
// offsets it with the program's contour offset engine and reads the spans
// back. The geometry is never added to a document.
#pragma once

#include "core/Automation.h"
#include "core/ClassRegistry.h"
#include "core/CmdTarget.h"
#include "quadrel/C3dPoint.h"
#include "toolpath/Geometry.h"

class OleGeometry : public CCmdTarget {
  DECLARE_DYNCREATE(OleGeometry)

 public:
  static const COleClassInfo classInfo;
  static constexpr const char* kInterfaceId = "{5C807854-3EF2-46CA-8912-F409012DFD73}";

  OleGeometry();
  ~OleGeometry() override;
  DispatchMap GetDispatchMap() const override;

  // ---- Properties (every write is copied into the geometry) ----
  SHORT Version = 0;  // 1: any write makes it 300
  double Zsurf = 0.0;
  double Depth = 0.0;
  SHORT Type = 2;
  SHORT Group = 1;
  double Xdatum = 0.0;
  double Ydatum = 0.0;
  CString StrName;

  // ---- Methods, dispatch ids 9 to 16 ----
  BOOL Point(double x, double y);
  BOOL LineTo(double x, double y);
  BOOL ArcTo(double xc, double yc, double x, double y, SHORT direction);
  BOOL BezierTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void Initialise();
  // Replaces the spans by their offset (side bits 0 and 1: the engine's two
  // option switches); FALSE when there are none, the engine refuses the
  // contour or nothing is left.
  BOOL Offset(double distance, SHORT side);
  SHORT EnumSpans();
  BOOL GetSpan(SHORT* type, double* x1, double* y1, double* x2, double* y2, double* x3, double* y3, SHORT* direction);

  const CGeometry& GetGeometry() const { return m_Geometry; }

 private:
  void OnVersionWritten() { Version = 300; }
  void OnZsurfWritten() { m_Geometry.m_dWorkSurface = Zsurf; }
  void OnDepthWritten() { m_Geometry.m_dDepth = Depth; }
  void OnTypeWritten() { m_Geometry.m_nType = Type; }
  void OnGroupWritten() { m_Geometry.m_nGroup = Group; }
  void OnDatumWritten() { m_Geometry.m_ptDatum = C3dPoint(Xdatum, Ydatum, 0.0); }
  void OnNameWritten() { m_Geometry.m_strName = StrName; }
  // Appends a span from the current point, which moves to its end.
  BOOL Append(C3dBase* span, const C3dPoint& end);

  BOOL m_bPoint = FALSE;
  C3dPoint m_ptCurrent;
  POSITION m_posEnum = nullptr;
  CGeometry m_Geometry;
};

// Offsets a geometry once with the contour offset engine, no machine
// attached: options bits 0 and 1 are the engine's two option switches, the
// sign of the distance chooses the side. The geometry's spans are replaced
// by the offset's lines and arcs (datum kept); FALSE, spans unchanged, when
// the engine refuses, and FALSE when nothing is left.
BOOL OffsetGeometryOnce(CGeometry& geometry, double distance, int options);
