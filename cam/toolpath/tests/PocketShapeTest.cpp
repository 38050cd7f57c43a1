// The contours the pocket cycle accepts: its circle and rectangle, other
// closed convex shapes, and the refusals (an inner corner, an open
// contour, a profile).
#include <gtest/gtest.h>

#include "GeometryTestSupport.h"
#include "toolpath/Geometry.h"

using namespace geomtest;

namespace {

// Each contour is built in a CGeometry of its own and its GetPocketShape result compared with a
// constant: straight-edged ones from a table, then a circle and a profile by hand.
TEST(PocketShapeTest, ShapesTheCycleCanCut) {
  struct Case {
    const char* name;
    std::vector<C3dPoint> points;
    int shape;
  };
  // A contour closes by repeating its first point; "open" is the pentagon without that repeat. The
  // L-shape turns right at (10,10), against its other left turns.
  const Case cases[] = {
      {"rectangle", {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}}, CGeometry::kShapeRectangle},
      {"pentagon", {{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}, {0, 0}}, CGeometry::kShapeOther},
      {"triangle", {{0, 0}, {30, 0}, {10, 20}, {0, 0}}, CGeometry::kShapeOther},
      {"L-shape", {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}}, CGeometry::kShapeNone},
      {"open", {{0, 0}, {10, 0}, {10, 10}, {5, 15}, {0, 10}}, CGeometry::kShapeNone},
  };
  for (const Case& c : cases) {
    CGeometry g;
    AddPolyline(g, c.points);
    EXPECT_EQ(g.GetPocketShape(), c.shape) << c.name;
  }

  CGeometry circle;
  // Two anticlockwise half turns of radius 5 about (10,5) make the circle.
  circle.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(15, 5), C3dPoint(10, 5), C3dPoint(5, 5)));
  circle.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(5, 5), C3dPoint(10, 5), C3dPoint(15, 5)));
  EXPECT_EQ(circle.GetPocketShape(), CGeometry::kShapeCircle);

  CGeometry profile;
  AddPolyline(profile, {{0, 0}, {40, 0}, {40, 20}, {0, 20}, {0, 0}});
  // The points are those of the accepted rectangle, so only the type can cause the refusal.
  profile.m_nType = CGeometry::kProfile;
  EXPECT_EQ(profile.GetPocketShape(), CGeometry::kShapeNone);
}

}  // namespace
