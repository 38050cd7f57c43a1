/*
 * Lets an automation client build a CGeometry span by span, offset it and read it back. Point sets
 * the current point, and the drawing methods run from there to their own end, which becomes the
 * next start, so Point has to come first. EnumSpans and GetSpan share one read position that the
 * client steps through. Offset hands the geometry to OffsetGeometryOnce, a free function that runs
 * the contour engine and swaps the old spans for its result.
 */
#include "camapp/OleGeometry.h"

#include <cmath>

#include "model/RunFlags.h"
#include "offset/OffsetEngine.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "toolpath/LinkList.h"
#include "toolpath/Span.h"

IMPLEMENT_DYNCREATE(OleGeometry, CCmdTarget)

const COleClassInfo OleGeometry::classInfo = {"Ombrix.OleGeometry", "{7607614D-ACCA-4DB7-A011-9A2B2AA02292}",
                                              RUNTIME_CLASS(OleGeometry)};

// The object holds one OLE lock on the application from here to its destructor, so the server is
// not shut down while a client still uses it.
OleGeometry::OleGeometry() {
  AfxOleLockApp();
  Initialise();
}

OleGeometry::~OleGeometry() { AfxOleUnlockApp(); }

DispatchMap OleGeometry::GetDispatchMap() const {
  using G = OleGeometry;
  // The trailing numbers count the entries by position. Add new members at the end, because MFC
  // dispatch maps number their members by position and clients may have stored those numbers.
  static const CDispatchEntry kMap[] = {
      DispPropertyNotify<&G::Version, &G::OnVersionWritten>("Version", VT_I2),                   // 1
      DispPropertyNotify<&G::Zsurf, &G::OnZsurfWritten>("Zsurf", VT_R8),                         // 2
      DispPropertyNotify<&G::Depth, &G::OnDepthWritten>("Depth", VT_R8),                         // 3
      DispPropertyNotify<&G::Type, &G::OnTypeWritten>("Type", VT_I2),                            // 4
      DispPropertyNotify<&G::Group, &G::OnGroupWritten>("Group", VT_I2),                         // 5
      DispPropertyNotify<&G::Xdatum, &G::OnDatumWritten>("Xdatum", VT_R8),                       // 6
      DispPropertyNotify<&G::Ydatum, &G::OnDatumWritten>("Ydatum", VT_R8),                       // 7
      DispPropertyNotify<&G::StrName, &G::OnNameWritten>("StrName", VT_BSTR),                    // 8
      DispMethod<&G::Point>("Point", VT_BOOL, VTS_R8 VTS_R8),                                    // 9
      DispMethod<&G::LineTo>("LineTo", VT_BOOL, VTS_R8 VTS_R8),                                  // 10
      DispMethod<&G::ArcTo>("ArcTo", VT_BOOL, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2),               // 11
      DispMethod<&G::BezierTo>("BezierTo", VT_BOOL, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8),  // 12
      DispMethod<&G::Initialise>("Initialise", VT_EMPTY, VTS_NONE),                              // 13
      DispMethod<&G::Offset>("Offset", VT_BOOL, VTS_R8 VTS_I2),                                  // 14
      DispMethod<&G::EnumSpans>("EnumSpans", VT_I2, VTS_NONE),                                   // 15
      DispMethod<&G::GetSpan>("GetSpan", VT_BOOL,
                              VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PI2),  // 16
  };
  return kMap;
}

// Spans already added stay.
void OleGeometry::Initialise() {
  Zsurf = 0.0;
  Depth = 0.0;
  Type = 2;
  Group = 1;
  StrName = "OleGeometry";
  m_Geometry.m_strName = StrName;
  m_bPoint = FALSE;
  // With no position and no start point, GetSpan and the drawing methods return FALSE until
  // EnumSpans and Point are called.
  m_posEnum = nullptr;
  m_ptCurrent = C3dPoint(1e32, 1e32, 0.0);
}

BOOL OleGeometry::Point(double x, double y) {
  m_ptCurrent = C3dPoint(x, y, 0.0);
  m_bPoint = TRUE;
  return TRUE;
}

BOOL OleGeometry::Append(C3dBase* span, const C3dPoint& end) {
  // When the span is refused the current point stays, so the next one still starts at the end of
  // the last span added.
  if (!m_Geometry.AddTail(span)) return FALSE;
  m_ptCurrent = end;
  return TRUE;
}

// Point(0, 0), LineTo(10, 0), LineTo(10, 5) gives two spans, the second from (10, 0) to (10, 5).
BOOL OleGeometry::LineTo(double x, double y) {
  if (!m_bPoint) return FALSE;
  const C3dPoint end(x, y, 0.0);
  return Append(new C3dLine(m_ptCurrent, end), end);
}

// The centre is an absolute position like the end, not a distance from the start.
BOOL OleGeometry::ArcTo(double xc, double yc, double x, double y, SHORT direction) {
  if (!m_bPoint) return FALSE;
  const C3dPoint end(x, y, 0.0);
  return Append(new C3dArc(direction, m_ptCurrent, C3dPoint(xc, yc, 0.0), end), end);
}

BOOL OleGeometry::BezierTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (!m_bPoint) return FALSE;
  const C3dPoint end(x3, y3, 0.0);
  return Append(new C3dBezier(m_ptCurrent, C3dPoint(x1, y1, 0.0), C3dPoint(x2, y2, 0.0), end), end);
}

// Despite its name, side carries the option bits; the sign of distance picks the side.
BOOL OleGeometry::Offset(double distance, SHORT side) {
  // The spans are about to be replaced, so a position saved by EnumSpans would point at a removed
  // one.
  m_posEnum = nullptr;
  return OffsetGeometryOnce(m_Geometry, distance, side);
}

SHORT OleGeometry::EnumSpans() {
  // An empty geometry has no head position, so GetSpan then returns FALSE at once.
  m_posEnum = m_Geometry.GetHeadPosition();
  return static_cast<SHORT>(m_Geometry.GetCount());
}

BOOL OleGeometry::GetSpan(SHORT* type, double* x1, double* y1, double* x2, double* y2, double* x3, double* y3,
                          SHORT* direction) {
  if (!m_posEnum) return FALSE;
  // GetNext also moves m_posEnum on; after the last span it is null and the next call returns
  // FALSE.
  const C3dBase* span = m_Geometry.GetNext(m_posEnum);
  if (span->Identify() == quadrel::kSpanLine) {
    const auto* line = static_cast<const C3dLine*>(span);
    *type = 1;
    *x1 = line->GetStartPoint().x;
    *y1 = line->GetStartPoint().y;
    *x2 = *y2 = 0.0;
    *x3 = line->GetEndPoint().x;
    *y3 = line->GetEndPoint().y;
    *direction = 0;
  } else if (span->Identify() == quadrel::kSpanArc) {
    const auto* arc = static_cast<const C3dArc*>(span);
    *type = 2;
    *x1 = arc->start.x;
    *y1 = arc->start.y;
    *x2 = arc->centre.x;
    *y2 = arc->centre.y;
    *x3 = arc->end.x;
    *y3 = arc->end.y;
    *direction = static_cast<SHORT>(arc->dir);
  }
  return TRUE;
}

// ---- One offset with the contour engine ------------------------------------------------------

namespace {

// Sets the run flag while the engine works and puts it back after.
class CRunningScope {
 public:
  // Saving the old value rather than clearing the flag keeps it right when one run is nested in
  // another.
  CRunningScope() : m_previous(g_Running) { g_Running = 1; }
  ~CRunningScope() { g_Running = m_previous; }
  CRunningScope(const CRunningScope&) = delete;
  CRunningScope& operator=(const CRunningScope&) = delete;

 private:
  int m_previous;
};

}  // namespace

// Every failure before RemoveAllSpans leaves the caller's geometry as it was.
BOOL OffsetGeometryOnce(CGeometry& geometry, double distance, int options) {
  if (geometry.IsEmpty()) return FALSE;
  COffsetEngine engine;
  engine.m_bNoProgress = 1;
  engine.SetFincut(0.0, 0.0);
  // Options 3 sets both switches, options 2 only the fast check.
  engine.m_bRollCorners = (options & 1) ? 1 : 0;
  engine.m_bFastCheck = (options & 2) ? 1 : 0;
  const int count = geometry.GetCount();
  if (engine.LoadContourSpans(geometry, 1, 1, 0.0, 0.0, count, 1.0, 0.0, false) != 0) {
    engine.ClearWorkLists();
    return FALSE;
  }
  // A distance of -3 gives a tool diameter of 6 and, below, side -1.
  engine.m_dToolDiameter = std::abs(2.0 * distance);
  engine.SetLeadInOut(0, 0.0, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0, 0);
  if (engine.CheckContour() != 0) {
    engine.ClearWorkLists();
    return FALSE;
  }
  CLinkList result;
  result.Init("Offset Contour.tmp");
  engine.m_nSide = distance > 0.0 ? 1 : -1;
  int error = 0;
  {
    // The inner block ends right after the engine call, so the flag is back before the result is
    // handled, also when the engine throws.
    const CRunningScope running;
    error = engine.OffsetToList(distance, &result);
  }
  if (error != 0 || result.IsEmpty()) return FALSE;

  // The engine worked on the stored (datum-relative) spans; the datum is
  // added back so that the geometry's append stores them where they were.
  const C3dPoint datum = geometry.m_ptDatum;
  // The point is taken by value, so adding the datum changes a copy and not the engine's span.
  const auto placed = [&datum](C3dPoint p) { return p += datum; };
  geometry.RemoveAllSpans();
  for (const CLinkNode* node = result.GetHeadNode(); node; node = node->pNext) {
    const CSpan& s = *node->pSpan;
    if (s.IsLine()) {
      geometry.AddTail(new C3dLine(placed(s.m_ptStart), placed(s.m_ptEnd)));
    } else if (s.IsArc()) {
      geometry.AddTail(new C3dArc(s.m_nDir, placed(s.m_ptStart), placed(s.m_ptCentre), placed(s.m_ptEnd)));
    }
  }
  return geometry.IsEmpty() ? FALSE : TRUE;
}
