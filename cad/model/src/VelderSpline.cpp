/*
 * Models a drawing entity of chained cubic Bezier segments, stored as one run of points in which
 * neighbouring segments share an end point. Drawing, grips, selection and the archive work on
 * these points; length, nearest-point search and polyline export work on a flattening into
 * straight lines in x and y. BuildSegments renews the flattening when it is out of date, so an
 * edit of x or y must end with Changed() and a walk over the lines must begin with BuildSegments.
 * Tolerance, edit mode and the display of controls are shared by all splines.
 */
#include "cadmodel/VelderSpline.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "EntityCommon.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/PathAnimator.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderSettings.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "display/C3dView.h"
#include "display/CLineType.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"

using namespace velder;

IMPLEMENT_SERIAL(CVelderSpline, CObject, 0)

namespace {

// Start and end angle of a spline without a segment.
constexpr double kNoSplineAngle = 12.5663706143592;
constexpr double kPointRecordBytes = 24;

double g_tolerance = 0.0;
bool g_toleranceLoaded = false;
int g_editMode = 0;
BOOL g_showControls = FALSE;

}  // namespace

// Read from the settings on first use and then kept. A later SetSplineTolerance on the settings
// does not reach this copy; SetTolerance here does, but it writes nothing to the profile.
double CVelderSpline::GetTolerance() {
  if (!g_toleranceLoaded) {
    g_tolerance = VelderSettings().GetSplineTolerance();
    g_toleranceLoaded = true;
  }
  return g_tolerance;
}

void CVelderSpline::SetTolerance(double tolerance) {
  g_tolerance = tolerance;
  // Without the flag, the next GetTolerance would overwrite the new value with the stored one.
  g_toleranceLoaded = true;
}

int CVelderSpline::GetEditMode() { return g_editMode; }
void CVelderSpline::SetEditMode(int mode) { g_editMode = mode; }
BOOL CVelderSpline::GetShowControls() { return g_showControls; }
void CVelderSpline::SetShowControls(BOOL show) { g_showControls = show; }

CVelderSpline::CVelderSpline() : CVelderData(nullptr, nullptr, -1, kStateLive) {}

CVelderSpline::CVelderSpline(const CVelderSpline& other) : CVelderData(other) { CopyFrom(other); }

CVelderSpline::~CVelderSpline() { Reset(); }

// The flattening is not copied, so the target has to build its own. The line type pointer is
// shared, not cloned, and the result is never provisional, whatever the source was.
void CVelderSpline::CopyFrom(const CVelderSpline& other) {
  if (&other == this) return;
  m_fWidth = other.m_fWidth;
  m_pLineType = other.m_pLineType;
  m_nPickMode = other.m_nPickMode;
  m_ptPick = other.m_ptPick;
  m_rcPick = other.m_rcPick;
  m_dPickDistance = other.m_dPickDistance;
  m_dBulge = other.m_dBulge;
  m_points = other.m_points;
  m_bProvisional = FALSE;
  AssignBaseFields(*this, other);
  Changed();
}

int CVelderSpline::Reset() {
  m_points.clear();
  m_flat.clear();
  m_fWidth = 0.0f;
  m_pLineType = nullptr;
  m_dBulge = 0.0;
  m_nPickMode = 0;
  m_bProvisional = FALSE;
  Changed();
  return 0;
}

BOOL CVelderSpline::AddPoint(const C3dPoint& p) {
  m_points.push_back(p);
  Changed();
  return TRUE;
}

// ---- Class operations ------------------------------------------------------------

int CVelderSpline::GetBezier(int i, C3dBezier* out) const {
  // Segment i starts at point 3 * i: with 7 points, segment 1 is points 3, 4, 5 and 6. On a bad
  // index *out stays untouched.
  if (!out || i < 0 || i >= GetSegmentCount()) return 0;
  const C3dPoint* p = &m_points[static_cast<size_t>(3 * i)];
  *out = C3dBezier(p[0], p[1], p[2], p[3]);
  return 1;
}

void CVelderSpline::ExportDXFControlPoints(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  const double scale = dxf->m_dScale;
  for (const C3dPoint& p : m_points) {
    dxf->WriteGroupString(0, "POINT");
    dxf->WriteGroupString(8, names.layer.GetString());
    if (names.colour != -1) dxf->WriteGroupInt(62, names.colour);
    dxf->WriteGroupDouble(10, p.x * scale);
    dxf->WriteGroupDouble(20, p.y * scale);
    dxf->WriteGroupDouble(30, p.z * scale);
    dxf->WriteGroupDouble(39, 1.0);
  }
}

BOOL CVelderSpline::BuildSegments() const {
  // Comparing with the tolerance of the last flattening means SetTolerance need not visit existing
  // splines; each one rebuilds at its next walk. FALSE means there is no line to walk.
  if (!m_bFlatValid || m_dFlatTolerance != GetTolerance()) FlattenAll();
  return GetLineCount() > 0;
}

void CVelderSpline::ClearSegments() const {
  // The flattening stays for the next walk until the spline changes.
}

// *index is a cursor that the caller starts at 0, after BuildSegments. Each call gives the end of
// a line: three lines have four flat points, so the calls give points 1, 2 and 3, then FALSE.
BOOL CVelderSpline::NextSegmentEnd(int* index, C3dPoint* out) const {
  if (!index || !out || *index < 0 || *index >= GetLineCount()) return FALSE;
  const FlatPoint& p = m_flat[static_cast<size_t>(*index) + 1];
  *out = C3dPoint(p.x, p.y, 0.0);
  ++*index;
  return TRUE;
}

// There is no range check: i must be below GetLineCount() after a successful BuildSegments. The
// flattening has no height, so z is 0.
C3dLine CVelderSpline::GetLine(int i) const {
  const FlatPoint& a = m_flat[static_cast<size_t>(i)];
  const FlatPoint& b = m_flat[static_cast<size_t>(i) + 1];
  return C3dLine(C3dPoint(a.x, a.y, 0.0), C3dPoint(b.x, b.y, 0.0));
}

// ---- Archive ---------------------------------------------------------------------

void CVelderSpline::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order of these fields is the stored format, and the loading branch must read them in the
    // same order. The count precedes the points so that loading knows how many follow.
    ar << m_fWidth;
    ar << m_pLineType;
    ar << static_cast<int32_t>(m_points.size()) << m_nPickMode << m_dPickDistance;
    for (C3dPoint& p : m_points) p.Serialize(ar);
    m_ptPick.Serialize(ar);
    m_rcPick.Serialize(ar);
    CVelderData::Serialize(ar);
    return;
  }
  // Loading goes into locals first, so an exception on the way leaves the fields declared by the
  // spline itself as they were.
  float width = 0;
  CLineType* lineType = nullptr;
  int32_t count = 0;
  int16_t pickMode = 0;
  double pickDistance = 0;
  ar >> width >> lineType >> count >> pickMode >> pickDistance;
  // Checked before the vector is sized, so a damaged count cannot demand a huge allocation: 1000
  // points need 24000 bytes still in the archive. Multiplying as double avoids integer overflow.
  if (count < 0 || static_cast<double>(count) * kPointRecordBytes > static_cast<double>(ar.GetBytesRemaining()))
    AfxThrowArchiveException(CArchiveException::badIndex);
  std::vector<C3dPoint> points(static_cast<size_t>(count));
  for (C3dPoint& p : points) p.Serialize(ar);
  C3dPoint pickPoint;
  C3dRect pickWindow;
  pickPoint.Serialize(ar);
  pickWindow.Serialize(ar);
  CVelderData::Serialize(ar);
  m_fWidth = width;
  m_pLineType = lineType;
  m_nPickMode = pickMode;
  m_dPickDistance = pickDistance;
  m_points = std::move(points);
  m_ptPick = pickPoint;
  m_rcPick = pickWindow;
  Changed();
}

// ---- Entity interface ------------------------------------------------------------

C3dRect CVelderSpline::GetExtent() const {
  C3dRect box = BoxSpan();
  box.InflateRect(m_fWidth);
  return box;
}

void CVelderSpline::SetAttributes(double width, CLineType* lineType, CVelderLayer* layer, int colour) {
  m_fWidth = static_cast<float>(width);
  m_pLineType = lineType;
  CVelderData::SetLayer(layer);
  SetColour(colour);
}

void CVelderSpline::GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const {
  GiveAttributes(*this, m_fWidth, m_pLineType, width, lineType, layer, colour);
}

void CVelderSpline::Draw(C3dView* view, const CAffine* transform, int mode, int printing, int colour) const {
  if (!view || !IsShown(printing) || GetSegmentCount() == 0) return;
  {
    // The enclosing block ends this pen's life before the marker pen is selected below.
    const CEntityPen pen(view, *this, mode, printing, colour, m_pLineType, m_fWidth);
    for (int i = 0; i < GetSegmentCount(); ++i) {
      const C3dPoint* p = &m_points[static_cast<size_t>(3 * i)];
      view->DrawBezier(PlaceOnDevice(view, transform, p[0]), PlaceOnDevice(view, transform, p[1]),
                       PlaceOnDevice(view, transform, p[2]), PlaceOnDevice(view, transform, p[3]));
    }
  }
  if (!g_showControls) return;
  CPen* previous = view->SetLinePen(nullptr, 0.0, VelderSettings().GetMarkerColor());
  auto place = [&](C3dPoint q) {
    // q is a copy, because TransformPoint changes its argument and the stored points must not
    // move.
    if (transform) transform->TransformPoint(q);
    return q;
  };
  for (int i = 0; i < GetSegmentCount(); ++i) {
    const C3dPoint* p = &m_points[static_cast<size_t>(3 * i)];
    view->DrawLine(place(p[0]), place(p[1]));
    view->DrawLine(place(p[2]), place(p[3]));
  }
  view->SelectPen(previous);
}

// A Bezier curve stays within the convex hull of its control points, so their box encloses the
// curve, though it can be larger. Without a segment the invalidated box is returned.
C3dRect CVelderSpline::BoxSpan() const {
  C3dRect box;
  box.Invalidate();
  for (int i = 0; i < GetSegmentCount(); ++i)
    for (int k = 0; k < 4; ++k) box += m_points[static_cast<size_t>(3 * i + k)];
  return box;
}

// The caller owns the copy. Running out of memory, for the object or for its points, gives nullptr
// instead of an exception.
CVelderData* CVelderSpline::CreateCopy() const {
  try {
    return new CVelderSpline(*this);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Reversing the whole run keeps complete segments intact: with 7 points the new first segment is
// the old 6, 5, 4, 3.
void CVelderSpline::Reverse() {
  std::reverse(m_points.begin(), m_points.end());
  Changed();
}

void CVelderSpline::InvalidateExtent(C3dView* view) const { InvalidateBox(view, GetExtent()); }

void CVelderSpline::DrawDirection(C3dView* view, const CAffine* transform, int reverse, int force, int mode) const {
  if (!view || !IsShown(0)) return;
  if (mode != kDrawInvalidate) Draw(view, transform, mode, 0, -1);
  if (GetPointCount() < 3) return;
  // The angle runs from the chosen end point to its neighbouring control point, so it leads into
  // the spline at either end. The size passed is twice that leg before any transform.
  const bool atStart = reverse == 0;
  const C3dPoint e = atStart ? m_points[0] : m_points.back();
  const C3dPoint h = atStart ? m_points[1] : m_points[m_points.size() - 2];
  const C3dPoint pe = PlaceOnDevice(view, transform, e), ph = PlaceOnDevice(view, transform, h);
  DrawDirectionArrow(view, *this, pe, pe.Absang(ph), 2 * e.Distance(h), m_fWidth, force, mode);
}

void CVelderSpline::DrawGrips(C3dView* view, const CAffine* transform) const {
  if (!view || !IsLive() || !IsVisible() || IsReadOnly()) return;
  // Points 0, 3, 6 and so on are segment ends and get a grip in either mode; the control points
  // between them need g_showControls. NearPoint applies the same test, so grips and hits agree.
  for (size_t k = 0; k < m_points.size(); ++k)
    if (g_showControls || k % 3 == 0) view->DrawGrip(PlaceOnDevice(view, transform, m_points[k]));
}

void CVelderSpline::AnimatePath(IPathAnimator& animator) const {
  if (!IsShown(0) || GetSegmentCount() == 0 || animator.IsStopped()) return;
  C3dPoint start = m_points[0];
  animator.SetPoint(start);
  AnimateApproach(animator, start);
  for (int i = 0; i < GetSegmentCount(); ++i) {
    C3dPoint p[4];
    for (int k = 0; k < 4; ++k) {
      p[k] = m_points[static_cast<size_t>(3 * i + k)];
      // SetPoint is given the point before AtDepth is applied, BezierTo the result. p[0] is not
      // passed to BezierTo, since the segment continues from the position reached before.
      animator.SetPoint(p[k]);
      p[k] = AtDepth(animator, p[k]);
    }
    animator.BezierTo(p[1], p[2], p[3]);
  }
}

int CVelderSpline::NearEndPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  if (m_points.empty()) return 0;
  int near = NearPosition(m_points.front(), distance, cursor, found);
  if (m_points.size() > 1 && NearPosition(m_points.back(), distance, cursor, found)) near = 1;
  return near;
}

int CVelderSpline::NearPoint(double& distance, const C3dPoint& cursor, C3dPoint& found) const {
  int near = 0;
  for (size_t k = 0; k < m_points.size(); ++k)
    if ((g_showControls || k % 3 == 0) && NearPosition(m_points[k], distance, cursor, found)) near = 1;
  return near;
}

int CVelderSpline::MidPoint(C3dPoint& found) const {
  found = PointAt(0.5);
  return 1;
}

// Finds the segment that holds a share of the total length, and the share of that segment. With
// lengths 10 and 30 and fraction 0.5 the target is 20, so the second segment is taken with u = (20
// - 10) / 30 = 0.333.
bool CVelderSpline::Locate(double fraction, C3dBezier& bez, double& u) const {
  const int segments = GetSegmentCount();
  if (segments == 0) return false;
  const double target = SpanLength() * fraction;
  double d = 0;
  for (int i = 0; i < segments; ++i) {
    GetBezier(i, &bez);
    const double len = bez.SpanLength();
    if (d <= target && target <= d + len) {
      u = len > 0 ? (target - d) / len : 0.0;
      return true;
    }
    d += len;
  }
  // The total comes from the flattening and the parts from each C3dBezier, so the target can end
  // just past their sum; the end of the last segment is then the answer.
  GetBezier(segments - 1, &bez);
  u = 1.0;
  return true;
}

// Fractions at or beyond 0 and 1 give the stored end points exactly, not computed ones.
C3dPoint CVelderSpline::PointAt(double fraction) const {
  if (m_points.empty()) return C3dPoint(0, 0, 0);
  if (fraction <= 0) return m_points.front();
  if (fraction >= 1) return m_points.back();
  C3dBezier bez;
  double u = 0;
  if (!Locate(fraction, bez, u)) return m_points.back();
  return bez.PointAt(u);
}

double CVelderSpline::TangentAt(double fraction) const {
  if (m_points.empty()) return kNoTangent;
  if (fraction <= 0) return GetStartAngle();
  if (fraction >= 1) return GetEndAngle();
  C3dBezier bez;
  double u = 0;
  if (!Locate(fraction, bez, u)) return kNoTangent;
  return bez.TangentAt(u);
}

int CVelderSpline::PointOnSpan(const C3dPoint& p) const {
  C3dBezier bez;
  for (int i = 0; i < GetSegmentCount(); ++i)
    if (GetBezier(i, &bez) && bez.PointOnBezier(p)) return 1;
  return 0;
}

int CVelderSpline::IsEndPoint(const C3dPoint& p) const {
  if (m_points.empty()) return 0;
  return m_points.front().Distance(p) <= kEndPointTolerance || m_points.back().Distance(p) <= kEndPointTolerance;
}

// *distance is the limit on entry and the smallest distance found on return, so a caller can pass
// it from entity to entity to find the nearest.
int CVelderSpline::PointNear(const C3dPoint& p, double* distance) const {
  if (!distance || !BuildSegments()) return 0;
  int near = 0;
  for (int i = 0; i < GetLineCount(); ++i) {
    // Distance to the line piece: to its foot when that lies on it, else
    // to the nearer end.
    const FlatPoint& a = m_flat[static_cast<size_t>(i)];
    const FlatPoint& b = m_flat[static_cast<size_t>(i) + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    // For a line from (0,0) to (10,0) and p at (12,1), t is 1.2 and is cut to 1, so the distance
    // is taken to (10,0): 2.236.
    t = std::fmin(std::fmax(t, 0.0), 1.0);
    const double d = std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
    if (d <= *distance) {
      *distance = d;
      near = 1;
    }
  }
  ClearSegments();
  return near;
}

// Tests the stored points, control points included; a distance equal to the limit is a miss. Point
// and mode are recorded even on a miss, the pick distance on a hit.
int CVelderSpline::SelectByDistance(const C3dPoint& p, double distance) {
  SetPick(0);
  m_ptPick = p;
  m_nPickMode = 2;
  for (const C3dPoint& q : m_points)
    if (q.Distance(p) < distance) {
      m_dPickDistance = distance;
      SetPick(kPickAll);
      return kPickAll;
    }
  return 0;
}

void CVelderSpline::AdjustPoint(C3dPoint& p) const {
  if (!BuildSegments()) return;
  double best = 1e32;
  int found = -1;
  for (int i = 0; i < GetLineCount(); ++i) {
    const C3dLine line = GetLine(i);
    const double d = std::fabs(line.Distance(p));
    if (d > best) continue;
    C3dLine atStart, atEnd;
    atStart.Normal(line.start, line);
    atEnd.Normal(line.end, line);
    // p lies beside the line when the normals at its two ends have p on different sides. For a
    // line from (0,0) to (10,0), p at (4,3) qualifies with distance 3, while (12,1) is past both
    // normals and is skipped.
    if (atStart.WhichSide(p) == atEnd.WhichSide(p)) continue;
    best = d;
    found = i;
  }
  if (found >= 0) {
    GetLine(found).AdjustPoint(p);
  } else {
    // Beyond the ends of every line (off a convex corner of the flattening,
    // or past the spline's ends) the nearest corner is the nearest point.
    double nearest = 1e32;
    FlatPoint at{p.x, p.y};
    for (const FlatPoint& q : m_flat) {
      const double d = std::hypot(q.x - p.x, q.y - p.y);
      if (d < nearest) {
        nearest = d;
        at = q;
      }
    }
    p.x = at.x;
    p.y = at.y;
  }
  ClearSegments();
}

C3dPoint CVelderSpline::GetEndPoint() const { return m_points.empty() ? C3dPoint(0, 0, 0) : m_points.back(); }
C3dPoint CVelderSpline::GetStartPoint() const { return m_points.empty() ? C3dPoint(0, 0, 0) : m_points.front(); }

// The leg from the first point to its control point gives the tangent at the start. GetEndAngle
// uses the last leg, also in the direction of travel.
double CVelderSpline::GetStartAngle() const {
  if (GetSegmentCount() == 0) return kNoSplineAngle;
  return m_points[0].Absang(m_points[1]);
}

double CVelderSpline::GetEndAngle() const {
  if (GetSegmentCount() == 0) return kNoSplineAngle;
  return m_points[m_points.size() - 2].Absang(m_points.back());
}

int CVelderSpline::IsClosed() const {
  if (m_points.empty()) return 0;
  return m_points.front() == m_points.back() ? 1 : 0;
}

int CVelderSpline::SelectByFence(CClipPolygon* fence, int inside) {
  m_nPickMode = 0;
  SetPick(0);
  if (m_points.empty()) return 0;
  // Steps by 3 to test segment ends and not control points; one refusal fails the whole selection.
  // A hit is recorded with mode 1, as a window pick is, and with the spline's own box.
  for (size_t k = 0; k < m_points.size(); k += 3)
    if (!FenceAccepts(fence, inside, m_points[k])) return 0;
  SetPick(kPickAll);
  m_rcPick = BoxSpan();
  m_nPickMode = 1;
  return kPickAll;
}

// With whole set, one stored point outside clears the pick, and success returns 1. Otherwise one
// point inside is enough, and the result is kPickAll.
int CVelderSpline::SelectByWindow(C3dRect* window, int whole) {
  SetPick(whole ? 1 : 0);
  m_nPickMode = 1;
  if (!window) return 0;
  m_rcPick = *window;
  if (whole) {
    for (const C3dPoint& q : m_points)
      if (!window->Contains(q)) {
        SetPick(0);
        return 0;
      }
    return 1;
  }
  for (const C3dPoint& q : m_points)
    if (window->Contains(q)) {
      SetPick(kPickAll);
      return kPickAll;
    }
  return 0;
}

// Height is ignored, and the result depends on the tolerance in force. Locate builds on this
// length, and through it PointAt, TangentAt and MidPoint.
double CVelderSpline::SpanLength() const {
  if (!BuildSegments()) return 0.0;
  double length = 0;
  for (int i = 0; i < GetLineCount(); ++i) {
    const FlatPoint& a = m_flat[static_cast<size_t>(i)];
    const FlatPoint& b = m_flat[static_cast<size_t>(i) + 1];
    length += std::hypot(b.x - a.x, b.y - a.y);
  }
  ClearSegments();
  return length;
}

void CVelderSpline::Transform(const CAffine* transform) {
  if (!transform) return;
  for (C3dPoint& p : m_points) transform->TransformPoint(p);
  Changed();
}

// The flattening holds just x and y, so a new height does not make it stale and Changed() is not
// needed for it.
void CVelderSpline::SetZLevel(double z) {
  for (C3dPoint& p : m_points) p.z = z;
}

// ---- Outside forms ---------------------------------------------------------------

void CVelderSpline::ExportContourText(CStdioFile& file, int scale, int* first) const {
  if (!IsLive() || m_points.empty()) return;
  WriteContourMoveTo(file, m_points.front(), scale, first);
  CString line;
  // k starts at 1 because point 0 of a segment is where the previous command ended: 7 points give
  // one move and 6 BezierTo lines, three per segment.
  for (int i = 0; i < GetSegmentCount(); ++i)
    for (int k = 1; k <= 3; ++k) {
      const C3dPoint& p = m_points[static_cast<size_t>(3 * i + k)];
      line.Format("  BezierTo %d, %d ;\n", ContourCoordinate(p.x, scale), ContourCoordinate(p.y, scale));
      file.WriteString(line);
    }
  if (first) *first = 0;
}

void CVelderSpline::AddSpansTo(CGeometry& geometry) const {
  // With this option on, the spline goes out as a CVelderCurve; when ToCurve fails, no lines are
  // added in its place.
  if (VelderSettings().GetOptionEx(kOptExCurveToCam)) {
    CVelderCurve curve;
    if (ToCurve(&curve)) curve.AddSpansTo(geometry);
    return;
  }
  if (!BuildSegments()) return;
  try {
    for (int i = 0; i < GetLineCount(); ++i) geometry.AddTail(new C3dLine(GetLine(i)));
  } catch (const std::bad_alloc&) {
    // a line that cannot be added ends the walk
  }
  ClearSegments();
}

void CVelderSpline::ExportAscii(CStdioFile& file, int indent) const {
  if (!IsLive()) return;
  CString line = ListingIndent(indent);
  line.AppendFormat("SPLINE CURVE THRO : %d points\n", GetPointCount());
  file.WriteString(line);
  for (const C3dPoint& p : m_points) {
    line = ListingIndent(indent + 2);
    line.AppendFormat("X%10.4f Y%10.4f\n", p.x, p.y);
    file.WriteString(line);
  }
}

void CVelderSpline::ExportDXF(CDXFio* dxf) const {
  if (!dxf || !IsLive()) return;
  if (VelderSettings().GetOptionEx(kOptExCurveToDxf)) {
    CVelderCurve curve;
    if (ToCurve(&curve)) curve.ExportDXF(dxf);
    return;
  }
  ExportDXFPolyline(dxf, 1);
}

// Writes the start of each line and then the spline's last point, which the starts alone would
// leave out: three lines give four vertices. With header 0 just that last vertex is written.
void CVelderSpline::ExportDXFPolyline(CDXFio* dxf, int header) const {
  if (!dxf || !IsLive() || m_points.empty()) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  if (header) {
    // Tested before the first group is written, so that no POLYLINE head goes out without its
    // vertices.
    if (!BuildSegments()) return;
    // The spline's head: an origin of 0 and no flags word.
    dxf->WriteGroupString(0, "POLYLINE");
    dxf->WriteGroupString(8, names.layer.GetString());
    dxf->WriteGroupString(6, names.lineType.GetString());
    if (names.colour >= 0) dxf->WriteGroupInt(62, names.colour);
    // Group 66 set to 1 announces that vertices follow, which is why the list must be closed with
    // a SEQEND.
    dxf->WriteGroupInt(66, 1);
    for (const int code : {10, 20, 30}) dxf->WriteGroupDouble(code, 0.0);
    dxf->WriteGroupDouble(40, m_fWidth * dxf->m_dScale);
    dxf->WriteGroupDouble(41, m_fWidth * dxf->m_dScale);
    for (int i = 0; i < GetLineCount(); ++i) WriteDxfVertex(dxf, names, GetLine(i).start, 0.0, true);
    ClearSegments();
  }
  WriteDxfVertex(dxf, names, m_points.back(), 0.0, true);
  if (header) WriteDxfSeqend(dxf);
}

void CVelderSpline::ExportDXFVertex(CDXFio* dxf, C3dPoint* vertex, double bulge) const {
  if (!dxf || !vertex) return;
  WriteDxfVertex(dxf, DxfNames(dxf, GetLayer(), m_pLineType, GetColour()), *vertex, bulge, true);
}

// Stops short of the last point, so entities chained end to end do not repeat the shared corner.
// ExportDXFPolyline with header 0 supplies the final one.
void CVelderSpline::ExportDXFVertices(CDXFio* dxf) const {
  if (!dxf || !BuildSegments()) return;
  const DxfNames names(dxf, GetLayer(), m_pLineType, GetColour());
  for (int i = 0; i < GetLineCount(); ++i) WriteDxfVertex(dxf, names, GetLine(i).start, 0.0, true);
  ClearSegments();
}

void CVelderSpline::ExportXML(XML* doc, XMLElement* parent, const C3dPoint& /*reference*/,
                              int withAttributes) const {
  if (!IsLive()) return;
  XMLElement* el = NewEntityElement(doc, parent, "Bspline");
  if (!el) return;
  if (withAttributes) WriteXmlAttributes(doc, el, m_fWidth, GetColour(), GetLayer(), m_pLineType);
  // Control points are written along with the segment ends, in stored order. If one Point element
  // cannot be created, the others are still written.
  for (const C3dPoint& p : m_points) {
    XMLElement* point = NewEntityElement(doc, el, "Point");
    if (point) WriteXmlPoint(doc, point, p, "X", "Y", "Z");
  }
}
