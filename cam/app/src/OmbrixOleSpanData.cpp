/*
 * Builds a flat contour from automation calls and keeps it as a list of points, each tagged with a
 * type and a small extra value. Calls that take point objects unpack them and pass plain
 * coordinates to their Ex versions, which check the input and append. A line, arc or curve starts
 * where the element before it ended, so a move has to come first. The list can be rotated,
 * mirrored or re-chained in place, and FillGeometry turns it into real spans. Failed checks on
 * points, start, radius or direction leave a code in m_nLastError.
 */
#include "camapp/OmbrixOleSpanData.h"

#include <cmath>
#include <memory>
#include <new>

#include "camapp/OmbrixOleCommands.h"
#include "core/MessageService.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"

IMPLEMENT_DYNCREATE(COmbrixOleSpanData, CCmdTarget)

// Macros of the external commands create the builder by this name.
const COleClassInfo COmbrixOleSpanData::classInfo = {"Ombrix.SpanData", "{9C4E2B71-5A3D-4F08-B6E2-7D1A0C93F458}",
                                                     RUNTIME_CLASS(COmbrixOleSpanData)};

// A live builder holds a lock on the application, so the server stays up while a macro still has
// the object. The destructor must release it exactly once.
COmbrixOleSpanData::COmbrixOleSpanData() { AfxOleLockApp(); }

COmbrixOleSpanData::~COmbrixOleSpanData() { AfxOleUnlockApp(); }

DispatchMap COmbrixOleSpanData::GetDispatchMap() const {
  using S = COmbrixOleSpanData;
  // The trailing numbers count the entries from 1. As in MFC, a member's id follows from its place
  // in the table, so inserting or reordering entries would break callers that have stored ids.
  // Each VTS list must match the parameters of its C++ method in number and order.
  static const CDispatchEntry kMap[] = {
      DispPropertyNotify<&S::CLW, &S::OnClwWritten>("CLW", VT_I2),                                   // 1
      DispPropertyNotify<&S::ACLW, &S::OnAclwWritten>("ACLW", VT_I2),                                // 2
      DispMethod<&S::GetLastError>("GetLastError", VT_I2, VTS_NONE),                                 // 3
      DispMethod<&S::SetLastError>("SetLastError", VT_EMPTY, VTS_I2),                                // 4
      DispMethod<&S::Initialise>("Initialise", VT_EMPTY, VTS_NONE),                                  // 5
      DispMethod<&S::MoveTo>("MoveTo", VT_BOOL, VTS_DISPATCH),                                       // 6
      DispMethod<&S::MoveToEx>("MoveToEx", VT_BOOL, VTS_R8 VTS_R8),                                  // 7
      DispMethod<&S::LineToEx>("LineToEx", VT_BOOL, VTS_R8 VTS_R8),                                  // 8
      DispMethod<&S::LineTo>("LineTo", VT_BOOL, VTS_DISPATCH),                                       // 9
      DispMethod<&S::ArcTo>("ArcTo", VT_BOOL, VTS_DISPATCH VTS_DISPATCH VTS_BSTR),                   // 10
      DispMethod<&S::ArcToEx>("ArcToEx", VT_BOOL, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR),             // 11
      DispMethod<&S::RadiusTo>("RadiusTo", VT_BOOL, VTS_R8 VTS_DISPATCH VTS_BSTR),                   // 12
      DispMethod<&S::RadiusToEx>("RadiusToEx", VT_BOOL, VTS_R8 VTS_R8 VTS_R8 VTS_BSTR),              // 13
      DispMethod<&S::BezierTo>("BezierTo", VT_BOOL, VTS_DISPATCH VTS_DISPATCH VTS_DISPATCH),         // 14
      DispMethod<&S::BezierToEx>("BezierToEx", VT_BOOL, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8),  // 15
      DispMethod<&S::Rotate>("Rotate", VT_EMPTY, VTS_DISPATCH VTS_R8),                               // 16
      DispMethod<&S::RotateEx>("RotateEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8),                          // 17
      DispMethod<&S::Line>("Line", VT_BOOL, VTS_DISPATCH VTS_DISPATCH),                              // 18
      DispMethod<&S::LineEx>("LineEx", VT_BOOL, VTS_R8 VTS_R8 VTS_R8 VTS_R8),                        // 19
      DispMethod<&S::Arc>("Arc", VT_BOOL, VTS_DISPATCH VTS_DISPATCH VTS_DISPATCH VTS_BSTR),          // 20
      DispMethod<&S::ArcEx>("ArcEx", VT_BOOL, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR),   // 21
      DispMethod<&S::Arc3>("Arc3", VT_BOOL, VTS_DISPATCH VTS_DISPATCH VTS_DISPATCH),                 // 22
      DispMethod<&S::Arc3Ex>("Arc3Ex", VT_BOOL, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8),          // 23
      DispMethod<&S::Sort>("Sort", VT_BOOL, VTS_NONE),                                               // 24
      DispMethod<&S::Ellipse>("Ellipse", VT_BOOL,
                              VTS_DISPATCH VTS_DISPATCH VTS_DISPATCH VTS_DISPATCH VTS_R8 VTS_R8 VTS_R8),  // 25
      DispMethod<&S::EllipseEx>("EllipseEx", VT_BOOL,
                                VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8),  // 26
      DispMethod<&S::SetEllipseSegments>("SetEllipseSegments", VT_BOOL, VTS_I2),                                // 27
      DispMethod<&S::MirrorX>("MirrorX", VT_BOOL, VTS_R8),                                                      // 28
      DispMethod<&S::MirrorY>("MirrorY", VT_BOOL, VTS_R8),                                                      // 29
  };
  return kMap;
}

// ---- Elements --------------------------------------------------------------------------------

void COmbrixOleSpanData::Add(const C3dPoint& point, int aux, int type) {
  // The current point follows every element, even an arc centre or a control point. Callers
  // therefore append the end point last, and do any sum that needs the old position before the
  // first Add.
  m_Elements.push_back({point, aux, type});
  m_nCount = static_cast<int>(m_Elements.size());
  m_ptCurrent = point;
}

// Guards the calls that need a start point. Any earlier element will do, since after a complete
// call the current point is the end of the last piece.
bool COmbrixOleSpanData::RequireStart() {
  if (m_nCount > 0) return true;
  m_nLastError = SPANDATA_ERR_NO_START;
  return false;
}

// Only the first letter counts, in either case: "Anti" gives kArcCCW and "clw" gives kArcCW. Null,
// empty or other text gives 0, and each caller decides whether that is fatal.
int COmbrixOleSpanData::DirectionFromText(const char* text) {
  const char first = text ? text[0] : '\0';
  if (first == 'A' || first == 'a') return quadrel::kArcCCW;
  if (first == 'C' || first == 'c') return quadrel::kArcCW;
  return 0;
}

// Accepts only this program's own point objects, because the coordinates are read straight from
// the C++ instance behind the interface. On failure the output point is left as it was. Z is set
// to 0, which keeps the contour flat.
bool COmbrixOleSpanData::PointOf(IDispatch* object, C3dPoint& point) {
  const auto* source = dynamic_cast<COmbrixOlePoint*>(CCmdTarget::FromIDispatch(object));
  if (!source) {
    m_nLastError = SPANDATA_ERR_NOT_OBJECT;
    return false;
  }
  point = C3dPoint(source->x, source->y, 0.0);
  return true;
}

// Empties the builder for a new contour and also clears the last error and the pieces flag. The
// ellipse segment count is not touched, so it carries over to the next contour. SortPieces uses
// this too, before it writes the list again.
void COmbrixOleSpanData::Initialise() {
  m_nCount = 0;
  m_nLastError = 0;
  m_ptCurrent = C3dPoint(0.0, 0.0, 0.0);
  m_bPieces = FALSE;
  m_Elements.clear();
  CLW = -1;
  ACLW = 1;
}

// The one basic step that is allowed on an empty list. A later move starts a separate piece in the
// same list.
BOOL COmbrixOleSpanData::MoveToEx(double x, double y) {
  Add(C3dPoint(x, y, 0.0), 0, kMove);
  return TRUE;
}

BOOL COmbrixOleSpanData::MoveTo(IDispatch* point) {
  C3dPoint p;
  return PointOf(point, p) ? MoveToEx(p.x, p.y) : FALSE;
}

BOOL COmbrixOleSpanData::LineToEx(double x, double y) {
  if (!RequireStart()) return FALSE;
  Add(C3dPoint(x, y, 0.0), 0, kLine);
  return TRUE;
}

BOOL COmbrixOleSpanData::LineTo(IDispatch* point) {
  C3dPoint p;
  return PointOf(point, p) ? LineToEx(p.x, p.y) : FALSE;
}

// An unknown direction letter still adds the arc (anticlockwise), leaving
// the code for the caller to see; RadiusToEx refuses it.
BOOL COmbrixOleSpanData::ArcToEx(double xc, double yc, double x, double y, const char* direction) {
  if (!RequireStart()) return FALSE;
  const C3dPoint centre(xc, yc, 0.0);
  const C3dPoint end(x, y, 0.0);
  // Start and end must lie equally far from the centre, within kRadiusTolerance. From (0,0) about
  // (5,0), an end at (10,0) gives 5 and 5, while (12,0) gives 5 and 7, a difference of 2. The test
  // runs before anything is added, so a refused arc leaves the list unchanged.
  if (std::fabs(m_ptCurrent.Distance(centre) - end.Distance(centre)) > kRadiusTolerance) {
    m_nLastError = SPANDATA_ERR_RADIUS_MISMATCH;
    return FALSE;
  }
  int dir = DirectionFromText(direction);
  if (dir == 0) {
    m_nLastError = SPANDATA_ERR_DIRECTION;
    dir = quadrel::kArcCCW;
  }
  // An arc takes two elements, centre first. SortPieces and FillGeometry remember the centre until
  // the kArc element arrives, so the two must stay together in this order.
  Add(centre, 0, kCentre);
  Add(end, dir, kArc);
  return TRUE;
}

BOOL COmbrixOleSpanData::ArcTo(IDispatch* centre, IDispatch* end, const char* direction) {
  C3dPoint c, e;
  if (!PointOf(centre, c) || !PointOf(end, e)) return FALSE;
  return ArcToEx(c.x, c.y, e.x, e.y, direction);
}

BOOL COmbrixOleSpanData::RadiusToEx(double radius, double x, double y, const char* direction) {
  if (!RequireStart()) return FALSE;
  const C3dPoint end(x, y, 0.0);
  // A chord can't be longer than the diameter. Radius 5 just reaches an end 10 away, as a half
  // circle, but radius 4 spans only 8 and is refused. The absolute value lets a negative radius
  // through, and its sign is passed on to C3dArc.
  if (std::fabs(2.0 * radius) < m_ptCurrent.Distance(end)) {
    m_nLastError = SPANDATA_ERR_CHORD_TOO_LONG;
    return FALSE;
  }
  const int dir = DirectionFromText(direction);
  if (dir == 0) {
    m_nLastError = SPANDATA_ERR_DIRECTION;
    return FALSE;
  }
  // Only the centre is taken from this temporary arc. It has to be built before the first Add,
  // which moves m_ptCurrent away from the start of the arc.
  const C3dArc arc(m_ptCurrent, end, radius, dir);
  Add(arc.centre, 0, kCentre);
  Add(end, dir, kArc);
  return TRUE;
}

BOOL COmbrixOleSpanData::RadiusTo(double radius, IDispatch* end, const char* direction) {
  C3dPoint e;
  return PointOf(end, e) ? RadiusToEx(radius, e.x, e.y, direction) : FALSE;
}

BOOL COmbrixOleSpanData::BezierToEx(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (!RequireStart()) return FALSE;
  // A curve takes three elements. The extra value, 0 or 1, tells FillGeometry which control point
  // it is reading, and the kBezier element holds the end.
  Add(C3dPoint(x1, y1, 0.0), 0, kControl);
  Add(C3dPoint(x2, y2, 0.0), 1, kControl);
  Add(C3dPoint(x3, y3, 0.0), 0, kBezier);
  return TRUE;
}

BOOL COmbrixOleSpanData::BezierTo(IDispatch* control1, IDispatch* control2, IDispatch* end) {
  C3dPoint c1, c2, e;
  if (!PointOf(control1, c1) || !PointOf(control2, c2) || !PointOf(end, e)) return FALSE;
  return BezierToEx(c1.x, c1.y, c2.x, c2.y, e.x, e.y);
}

// The end is looked at only if the start was accepted. If the end is then refused, the move to the
// start stays in the list.
BOOL COmbrixOleSpanData::Line(IDispatch* start, IDispatch* end) { return MoveTo(start) && LineTo(end) ? TRUE : FALSE; }

BOOL COmbrixOleSpanData::LineEx(double x1, double y1, double x2, double y2) {
  MoveToEx(x1, y1);
  // Marks the list as made of separate pieces, which is what lets SortPieces reorder it without
  // being forced.
  m_bPieces = TRUE;
  return LineToEx(x2, y2);
}

BOOL COmbrixOleSpanData::Arc(IDispatch* start, IDispatch* centre, IDispatch* end, const char* direction) {
  return MoveTo(start) && ArcTo(centre, end, direction) ? TRUE : FALSE;
}

BOOL COmbrixOleSpanData::ArcEx(double x1, double y1, double xc, double yc, double x2, double y2,
                               const char* direction) {
  MoveToEx(x1, y1);
  m_bPieces = TRUE;
  return ArcToEx(xc, yc, x2, y2, direction);
}

BOOL COmbrixOleSpanData::Arc3Ex(double x1, double y1, double x2, double y2, double x3, double y3) {
  // The three points lie on the arc in order of travel. This arc supplies the centre and the
  // direction, which is turned back into a letter so that ArcToEx can do the usual checks and
  // storing.
  const C3dArc arc(C3dPoint(x1, y1, 0.0), C3dPoint(x2, y2, 0.0), C3dPoint(x3, y3, 0.0));
  MoveToEx(x1, y1);
  m_bPieces = TRUE;
  return ArcToEx(arc.centre.x, arc.centre.y, x3, y3, arc.dir == quadrel::kArcCW ? "c" : "a");
}

BOOL COmbrixOleSpanData::Arc3(IDispatch* p1, IDispatch* p2, IDispatch* p3) {
  C3dPoint a, b, c;
  // All three objects are resolved before anything is added, so one bad point leaves the list as
  // it was.
  if (!PointOf(p1, a) || !PointOf(p2, b) || !PointOf(p3, c)) return FALSE;
  return Arc3Ex(a.x, a.y, b.x, b.y, c.x, c.y);
}

BOOL COmbrixOleSpanData::SetEllipseSegments(SHORT count) {
  m_nEllipseSegments = count;
  return TRUE;
}

// ---- Transforms ------------------------------------------------------------------------------

void COmbrixOleSpanData::Transform(const CAffine& transform) {
  // A mirror turns clockwise arcs into anticlockwise ones, a rotation doesn't. Without the swap
  // below, a mirrored arc would run the other way round its centre. Only kArc elements are
  // swapped, because in control points the same field holds an index.
  const bool swap = transform.ReversesDirection();
  for (structSpanData& element : m_Elements) {
    // The transform works in the plane, so the stored height is put back afterwards.
    const double z = element.point.z;
    transform.TransformPoint(element.point);
    element.point.z = z;
    if (swap && element.type == kArc) element.aux = element.aux == quadrel::kArcCW ? quadrel::kArcCCW : quadrel::kArcCW;
  }
  // The current point must move with the list, or the next line or arc would be checked and built
  // from the old position.
  if (!m_Elements.empty()) m_ptCurrent = m_Elements.back().point;
}

void COmbrixOleSpanData::RotateEx(double xc, double yc, double degrees) {
  CAffine transform;
  // The factor is pi / 180, as the transform works in radians: 90 degrees becomes about 1.5708.
  transform.Rotate(C3dPoint(xc, yc, 0.0), degrees * 0.017453292519943);
  Transform(transform);
}

void COmbrixOleSpanData::Rotate(IDispatch* centre, double degrees) {
  C3dPoint c;
  if (PointOf(centre, c)) RotateEx(c.x, c.y, degrees);
}

// In the line y = v: y is negated about (0, v).
BOOL COmbrixOleSpanData::MirrorX(double v) {
  // With v = 1, a point at y = 3 ends up at y = -1, and x is unchanged.
  Transform(CAffine(C3dPoint(0.0, v, 0.0), 2));
  return TRUE;
}

// In the line x = v: x is negated about (v, 0).
BOOL COmbrixOleSpanData::MirrorY(double v) {
  Transform(CAffine(C3dPoint(v, 0.0, 0.0), 1));
  return TRUE;
}

// ---- Sorting ---------------------------------------------------------------------------------

BOOL COmbrixOleSpanData::SortPieces(bool always) {
  // Reordering is meant for loose pieces. A contour drawn in one go keeps its order unless the
  // caller forces the sort.
  if (!m_bPieces && !always) return TRUE;
  int moves = 0;
  for (const structSpanData& element : m_Elements) moves += element.type == kMove ? 1 : 0;
  // With fewer than two moves there is only one piece, so there is nothing to reorder.
  if (m_Elements.size() < 3 || moves < 2) return TRUE;

  CGeometry chain;
  C3dPoint previous, centre;
  for (const structSpanData& element : m_Elements) {
    switch (element.type) {
      case kMove:
        // A move makes no span of its own. It survives only as the start of the line or arc that
        // follows.
        previous = element.point;
        continue;
      case kCentre:
        centre = element.point;
        continue;
      case kLine:
        chain.AddTail(new C3dLine(previous, element.point));
        break;
      case kArc:
        chain.AddTail(new C3dArc(element.aux, previous, centre, element.point));
        break;
      default:  // Bézier pieces and their control points are dropped
        continue;
    }
    previous = element.point;
  }
  chain.ChainByNearest();

  // The lines and arcs now live in the chain, so the list can be emptied and written again. This
  // also clears the pieces flag, so a second unforced sort returns at once.
  Initialise();
  bool first = true;
  C3dPoint lastEnd;
  for (POSITION pos = chain.GetHeadPosition(); pos;) {
    const C3dBase* span = chain.GetNext(pos);
    const C3dPoint start = span->GetStartPoint();
    // A move is written only where the chain breaks. Lines (0,0)-(1,0) and (1,0)-(2,0) become one
    // move and two lines, where they had been two moves and two lines. The comparison is exact, so
    // even a tiny gap starts a new piece.
    if (first || !(start.x == lastEnd.x && start.y == lastEnd.y && start.z == lastEnd.z)) MoveToEx(start.x, start.y);
    first = false;
    const C3dPoint end = span->GetEndPoint();
    if (span->Identify() == quadrel::kSpanArc) {
      const auto* arc = static_cast<const C3dArc*>(span);
      ArcToEx(arc->centre.x, arc->centre.y, end.x, end.y, arc->dir == quadrel::kArcCW ? "C" : "A");
    } else {
      LineToEx(end.x, end.y);
    }
    lastEnd = end;
  }
  // FALSE when there was no line or arc to put in the chain.
  return m_Elements.empty() ? FALSE : TRUE;
}

// ---- Into a geometry -------------------------------------------------------------------------

int COmbrixOleSpanData::FillGeometry(CGeometry& geometry, const C3dPoint& origin, double scale) const {
  // A pattern takes only the positions of the moves, as points. Any other geometry takes the
  // lines, arcs and curves, and there a move only sets the next start.
  const bool pattern = geometry.m_nType == CGeometry::kPattern;
  C3dPoint previous = origin;
  C3dPoint centre, control1, control2;
  for (const structSpanData& element : m_Elements) {
    // Scaled about zero first, then shifted: (10,5) with scale 2 and origin (100,0) lands at
    // (120,10). Swapping the steps would scale the origin as well.
    C3dPoint p(element.point.x * scale, element.point.y * scale, element.point.z * scale);
    p += origin;
    C3dBase* span = nullptr;
    try {
      switch (element.type) {
        case kMove:
          if (pattern) span = new C3dPoint(p);
          break;
        case kLine:
          if (!pattern) span = new C3dLine(previous, p);
          break;
        case kArc:
          if (!pattern) span = new C3dArc(element.aux, previous, centre, p);
          break;
        case kBezier:
          if (!pattern) span = new C3dBezier(previous, control1, control2, p);
          break;
        // Control points and centres are kept for the element that completes the piece. They skip
        // the update of the previous point at the end of the loop, so the piece still starts at
        // the true end of the last one.
        case kControl:
          (element.aux == 0 ? control1 : control2) = p;
          continue;
        case kCentre:
          centre = p;
          continue;
        default:
          break;
      }
      // Spans added before a failure stay in the geometry. The code is returned and not stored, as
      // this method is const.
      if (span && !geometry.AddTail(span)) return SPANDATA_ERR_NO_MEMORY;
    } catch (const std::bad_alloc&) {
      return SPANDATA_ERR_NO_MEMORY;
    }
    previous = p;
  }
  return 0;
}

// ---- Ellipses --------------------------------------------------------------------------------

BOOL COmbrixOleSpanData::Ellipse(IDispatch* p1, IDispatch* p2, IDispatch* p3, IDispatch* p4, double a, double b,
                                 double c) {
  C3dPoint q[4];
  IDispatch* points[4] = {p1, p2, p3, p4};
  for (int i = 0; i < 4; ++i) {
    if (!PointOf(points[i], q[i])) return FALSE;
  }
  const double values[11] = {q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y, a, b, c};
  return EllipseThroughCurveFit(values);
}

BOOL COmbrixOleSpanData::EllipseEx(double v1, double v2, double v3, double v4, double v5, double v6, double v7,
                                   double v8, double v9, double v10, double v11) {
  const double values[11] = {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, v11};
  return EllipseThroughCurveFit(values);
}

// The elliptical arc comes from the CAD program's curve-fit object as a
// list of spans read one at a time through a span object.
BOOL COmbrixOleSpanData::EllipseThroughCurveFit(const double v[11]) {
  // Ids of the members called on the two external objects, which must match those objects' own
  // tables. The first list counts up from 1, so kSpanYe is 6.
  enum : DISPID { kSpanType = 1, kSpanClw, kSpanXc, kSpanYc, kSpanXe, kSpanYe };
  enum : DISPID { kFitFirstSpan = 4, kFitNextSpan = 5, kFitEllipseArc = 8, kFitSegments = 9 };
  const auto fail = [](const CString& text) {
    AfxMessageBox(text.GetString());
    return FALSE;
  };
  COleDispatchDriver curveFit;
  COleException error;
  if (!curveFit.CreateDispatch(kCurveFitClassId, &error)) return fail(error.GetErrorMessage());
  try {
    // -1 means no count was set, and the curve-fit object then keeps its own.
    if (m_nEllipseSegments != -1) {
      curveFit.InvokeHelper(kFitSegments, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2, m_nEllipseSegments);
    }
    BOOL made = FALSE;
    curveFit.InvokeHelper(kFitEllipseArc, DISPATCH_METHOD, VT_BOOL, &made,
                          VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8, v[0], v[1],
                          v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    // No ellipse could be made from these values. The caller just gets FALSE, without a message
    // box.
    if (!made) return FALSE;
    COleDispatchDriver span;
    if (!span.CreateDispatch(kSpanClassId, &error)) return fail(error.GetErrorMessage());
    BOOL more = FALSE;
    // One span object is reused for the whole list: each call refills it and reports whether it
    // holds a span. Its values must be read before the next call.
    curveFit.InvokeHelper(kFitFirstSpan, DISPATCH_METHOD, VT_BOOL, &more, VTS_DISPATCH, span.m_lpDispatch);
    while (more) {
      double xe = 0.0, ye = 0.0;
      SHORT type = 0;
      span.GetProperty(kSpanXe, VT_R8, &xe);
      span.GetProperty(kSpanYe, VT_R8, &ye);
      span.GetProperty(kSpanType, VT_I2, &type);
      // Type 0 is a move, 1 a line and 2 an arc. Other types are skipped. The pieces go through
      // the ordinary calls, so they join whatever the list already holds.
      if (type == 0) {
        MoveToEx(xe, ye);
        m_bPieces = TRUE;
      } else if (type == 1) {
        LineToEx(xe, ye);
      } else if (type == 2) {
        BOOL clockwise = FALSE;
        double xc = 0.0, yc = 0.0;
        span.GetProperty(kSpanClw, VT_BOOL, &clockwise);
        span.GetProperty(kSpanXc, VT_R8, &xc);
        span.GetProperty(kSpanYc, VT_R8, &yc);
        ArcToEx(xc, yc, xe, ye, clockwise ? "C" : "A");
      }
      curveFit.InvokeHelper(kFitNextSpan, DISPATCH_METHOD, VT_BOOL, &more, VTS_DISPATCH, span.m_lpDispatch);
    }
  } catch (const CException& e) {
    // A failed call on either object ends up here. Pieces read before it remain in the list.
    return fail(e.GetErrorMessage());
  }
  return TRUE;
}
