// Area properties of a hatch's boundary: the outline flattened into a
// polygon for perimeter, area and centroid, and two strip passes of the
// hatch line generation for the second moments.
#include <cmath>
#include <memory>

#include "cadmodel/AreaCalcs.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderHatch.h"
#include "cadmodel/VelderSpline.h"
#include "quadrel/C3dArc.h"
#include "toolpath/ClipPolygon.h"

using namespace velder;

namespace {

// The smallest flattening tolerance of an arc.
constexpr double kLeastArcTolerance = 0.00001;

// Vertices along an arc, half a tolerance outside it so that what the
// chords cut off and what they add balance; the end point is the caller's.
void AddArcVertices(CClipPolygon& polygon, const C3dArc& arc, double tolerance) {
  const double sense = arc.dir == 1 ? -1.0 : 1.0;
  const double a0 = arc.centre.Absang(arc.start);
  const double sweep = arc.GetIncAngle();
  const double r = arc.radius + tolerance / 2.0;
  const double step = r > tolerance / 2.0
                          ? 2.0 * std::atan2(std::sqrt(2.0 * r * tolerance - tolerance * tolerance), r - tolerance)
                          : sweep;
  const int n = (step > 0.0 ? static_cast<int>(sweep / step) : 0) + 1;
  for (int i = 1; i < n; ++i) {
    const double a = a0 + i * (sweep / n) * sense;
    polygon.AddPoint(C3dPoint(arc.centre.x + r * std::cos(a), arc.centre.y + r * std::sin(a), 0.0));
  }
}

}  // namespace

int CVelderHatch::ComputeAreaProperties(double stripWidth, double density, int inch, double* centroidX,
                                        double* centroidY, double* axisAngle) {
  CAreaCalcs calcs(stripWidth, density, inch);

  // The outline.
  double tolerance = CVelderSpline::GetTolerance();
  CClipPolygon polygon;
  double perimeter = 0.0;
  bool closed = !m_boundaries.IsEmpty();
  bool first = true;
  C3dPoint previous;
  for (const CVelderData* entity : m_boundaries) {
    // A circle is walked as the full arc about its centre.
    std::unique_ptr<CVelderArc> full;
    if (const auto* circle = dynamic_cast<const CVelderCircle*>(entity)) {
      full = std::make_unique<CVelderArc>(2, circle->GetRadius(), circle->GetCentre());
      entity = full.get();
    }
    const C3dPoint start = entity->GetStartPoint();
    if (first) {
      polygon.AddPoint(start);
      previous = start;
      first = false;
    }
    perimeter += entity->SpanLength();
    if (previous.Distance(start) > tolerance) closed = false;
    C3dPoint end = entity->GetEndPoint();
    switch (entity->Identify()) {
      case kTypeLine:
        polygon.AddPoint(end);
        break;
      case kTypeArc:
        if (tolerance < kLeastArcTolerance) tolerance = kLeastArcTolerance;
        AddArcVertices(polygon, static_cast<const CVelderArc*>(entity)->GetArc(), tolerance);
        polygon.AddPoint(end);
        break;
      case kTypeSpline: {
        const auto* spline = static_cast<const CVelderSpline*>(entity);
        if (spline->BuildSegments()) {
          int index = 0;
          C3dPoint p;
          while (spline->NextSegmentEnd(&index, &p)) {
            polygon.AddPoint(p);
            end = p;
          }
        }
        spline->ClearSegments();
        break;
      }
      default:
        break;
    }
    previous = end;
  }
  C3dPoint centroid;
  double area = 0.0;
  // A polygon without an area leaves area and centroid to the strips.
  if (polygon.GetCentroid(centroid, area) != CClipPolygon::kAreaOk) closed = false;
  calcs.SetOutline(perimeter, std::fabs(area), centroid.x, centroid.y, closed ? 1 : 0);

  // The two strip passes.
  const double savedAngle = m_dAngle, savedSpacing = m_dSpacing;
  const int savedStyle = m_nStyle;
  m_dAngle = 0.0;
  m_dSpacing = stripWidth;
  GenerateLines(nullptr, nullptr, &calcs, nullptr, nullptr);
  if (calcs.FinishPass() && !calcs.IsAborted()) {
    m_dAngle = 90.0;
    calcs.SetPass(2);
    GenerateLines(nullptr, nullptr, &calcs, nullptr, nullptr);
    if (calcs.FinishPass() && !calcs.IsAborted()) {
      calcs.ShowReport();
      if (centroidX) *centroidX = calcs.GetCentroidX();
      if (centroidY) *centroidY = calcs.GetCentroidY();
      if (axisAngle) *axisAngle = calcs.GetAngle();
    }
  }
  calcs.RemoveTempFile();
  m_dAngle = savedAngle;
  m_dSpacing = savedSpacing;
  m_nStyle = savedStyle;
  return calcs.IsAborted() ? 1 : 0;
}
