// Which contours the pocket cycle takes: its canned circle and rectangle,
// or any other closed contour that is convex (the cycle clears those with
// passes from the centroid outwards, which an inner corner would spoil).
#include "toolpath/ClipPolygon.h"
#include "toolpath/Geometry.h"

int CGeometry::GetPocketShape() const {
  C3dPoint centre;
  double a = 0.0, b = 0.0, c = 0.0;
  const int shape = RecogniseShape(centre, a, b, c);
  if (shape == kShapeCircle || shape == kShapeRectangle) return shape;
  if (shape != kShapeOther || !IsClosed()) return kShapeNone;
  CClipPolygon polygon;
  if (!polygon.SetFromGeometry(*this) || !polygon.IsConvex()) return kShapeNone;
  return kShapeOther;
}
