// The polygon of a wire-EDM contour, and its direction.
#include "core/OutOfMemory.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/Quadrel.h"
#include "toolpath/ClipPolygon.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/geometry/Startup.h"

namespace wedm {

namespace {

// Turns a contour or a linked list of spans into a polygon of points, with curves replaced by
// chords. Each span adds its end and any points between, never its start, which the span before
// has already supplied. The polygon is all or nothing: when a point cannot be added, it is emptied
// and false is returned. GetDirection reads the contour's direction from the sign of that
// polygon's area.
constexpr double kSmallestChordedRadius = 1e-5;

bool Add(CClipPolygon& polygon, const C3dPoint& p) {
  if (polygon.AddPoint(p)) return true;
  ShowOutOfMemoryMessage();
  return false;
}

bool AddSpan(CClipPolygon& polygon, C3dBase& span) {
  switch (span.Identify()) {
    case quadrel::kSpanLine:
      return Add(polygon, span.GetEndPoint());
    case quadrel::kSpanArc: {
      const auto& arc = static_cast<const C3dArc&>(span);
      if (arc.radius > kSmallestChordedRadius) {
        const int n = GetArcChordCount(arc.SpanLength(), arc.radius);
        // Adds the inner points only: 4 chords give points at 0.25, 0.5 and 0.75, and the exact
        // end follows separately. An arc at or below the smallest radius is a single chord.
        for (int k = 1; k < n; ++k)
          if (!Add(polygon, arc.PointAt(static_cast<double>(k) / n))) return false;
      }
      return Add(polygon, arc.end);
    }
    case quadrel::kSpanBezier: {
      auto& curve = static_cast<C3dBezier&>(span);
      // Vector() has to run before the chords are counted and read, which is why the span is not
      // const here.
      curve.Vector();
      const int chords = curve.EnumVector();
      for (int i = 0; i < chords; ++i)
        if (!Add(polygon, curve.GetVector(i).end)) return false;
      return true;
    }
    default:
      return true;  // points and notes add nothing
  }
}

}  // namespace

bool SetFromGeometry(CClipPolygon& polygon, const CGeometry& geometry) {
  polygon.RemoveAll();
  bool sound = true;
  if (!geometry.IsClosed()) {
    const C3dPoint start = geometry.GetStartPoint();
    // Only an open contour needs its start added; on a closed one the last span's end is that same
    // point. A start at kUnset is not a real point and is left out.
    if (start.x != CGeometry::kUnset) sound = Add(polygon, start);
  }
  for (POSITION pos = geometry.GetHeadPosition(); sound && pos;)
    sound = AddSpan(polygon, *geometry.GetNext(pos));
  if (!sound) polygon.RemoveAll();
  return sound;
}

bool SetFromSpanList(CClipPolygon& polygon, const CLinkList& list) {
  polygon.RemoveAll();
  bool sound = true;
  for (const CLinkNode* node = list.GetHead(); sound && node; node = node->pNext) {
    const CSpan& span = *node->pSpan;
    if (span.IsArc() && span.m_dRadius > 0.0) {
      const int n = GetArcChordCount(span.GetLength(), span.m_dRadius);
      for (int k = 1; sound && k < n; ++k) sound = Add(polygon, span.PointAt(static_cast<double>(k) / n));
    }
    if (sound) sound = Add(polygon, span.m_ptEnd);
  }
  if (!sound) polygon.RemoveAll();
  return sound;
}

// Returns 2 for a positive area and 1 otherwise; 0 means that no direction could be found, because
// the polygon failed or its area was not usable.
int CGeometry::GetDirection() const {
  CClipPolygon polygon;
  if (!SetFromGeometry(polygon, *this)) return 0;
  C3dPoint centroid;
  double area = 0.0;
  if (polygon.GetCentroid(centroid, area) != CClipPolygon::kAreaOk) return 0;
  return area > 0.0 ? 2 : 1;
}

}  // namespace wedm
