#include "cadmodel/EntityOutlines.h"

#include <cmath>
#include <new>

#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderData.h"
#include "cadmodel/VelderSpline.h"
#include "toolpath/ClipPolygon.h"

using namespace velder;

namespace {

// The points of one line or arc entity; other kinds add nothing.
bool AddOutline(CClipPolygon& polygon, const CVelderData& entity) {
  const int type = entity.Identify();
  if (type == kTypeArc) {
    const double length = entity.SpanLength();
    const double radius = static_cast<const CVelderArc&>(entity).GetArc().radius;
    if (radius > 0 && std::isfinite(length)) {
      const long count = static_cast<long>(length / std::sqrt(radius)) + 1;
      for (long i = 1; i < count; ++i)
        if (!polygon.AddPoint(entity.PointAt(static_cast<double>(i) / static_cast<double>(count)))) return false;
    }
    return polygon.AddPoint(entity.GetEndPoint());
  }
  if (type == kTypeLine) return polygon.AddPoint(entity.GetEndPoint());
  return true;
}

bool AddCurveSpans(CClipPolygon& polygon, const CVelderCurve& curve) {
  curve.EnsureFitted();
  for (POSITION pos = curve.GetHeadPosition(); pos;)
    if (!AddOutline(polygon, *curve.GetNextSpan(pos))) return false;
  return true;
}

bool AddSplineSpans(CClipPolygon& polygon, const CVelderSpline& spline) {
  CVelderCurve curve;
  spline.ToCurve(&curve);
  return AddCurveSpans(polygon, curve);
}

bool AddAny(CClipPolygon& polygon, const CVelderData& entity) {
  switch (entity.Identify()) {
    case kTypeSpline:
      return AddSplineSpans(polygon, static_cast<const CVelderSpline&>(entity));
    case kTypeCurve:
      return AddCurveSpans(polygon, static_cast<const CVelderCurve&>(entity));
    default:
      return AddOutline(polygon, entity);
  }
}

// Runs an append; a failure (or lack of memory) empties the polygon.
template <class Append>
BOOL Guarded(CClipPolygon& polygon, Append&& append) {
  bool ok = false;
  try {
    ok = append();
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) polygon.RemoveAll();
  return ok ? TRUE : FALSE;
}

}  // namespace

BOOL AddEntities(CClipPolygon& polygon, const CTypedPtrList<CObList, CVelderData*>& entities) {
  if (entities.IsEmpty()) return FALSE;
  return Guarded(polygon, [&] {
    for (const CVelderData* entity : entities)
      if (entity && !AddAny(polygon, *entity)) return false;
    return true;
  });
}

BOOL AddCurve(CClipPolygon& polygon, const CVelderCurve& curve) {
  return Guarded(polygon, [&] { return AddCurveSpans(polygon, curve); });
}

BOOL AddSpline(CClipPolygon& polygon, const CVelderSpline& spline) {
  return Guarded(polygon, [&] { return AddSplineSpans(polygon, spline); });
}
