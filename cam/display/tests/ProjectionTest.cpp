// Checks the geometric half of the drawing layer: projection in every view
// plane, the centred aspect fit, device-to-world conversion, the placement
// transform, rounding, vector angles and line and rectangle clipping.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "ViewFixture.h"
#include "quadrel/GeomConst.h"

namespace {

// Sets up views with known boxes, viewports and planes and compares the converted coordinates with
// values worked out by hand. A world point is projected onto the view plane, scaled to fit the
// viewport and then clipped before a line reaches the device context. The tests follow that path
// forwards, and backwards from device points to world points. They also cover the inputs that must
// not spoil a view: flat boxes, empty sizes, unknown planes and values that are not numbers.
constexpr double kEps = 1e-9;

struct ProjectionCase {
  int plane;
  C3dPoint world;
  double x, y;
};

TEST(Projection, EveryPlaneOfTheDefaultBox) {
  // The default box −50..50 on the 100 × 100 viewport: scale 1 except in
  // the isometric plane, whose window (−86.6..86.6 by −100..100) is widened
  // to 200 × 200, scale 0.5.
  const double u = 6 * std::cos(30 * 0.017453292519943);  // (10, 4, 2)
  const ProjectionCase cases[] = {
      {1, {-50, -50, 0}, 0, 0},
      {1, {50, 50, 7}, 100, 100},
      {2, {10, 99, 20}, 60, 70},
      {3, {99, 10, 20}, 60, 70},
      {4, {0, 0, 0}, 50, 50},
      {4, {10, 4, 2}, (u + 100) * 0.5, (9 + 100) * 0.5},
  };
  for (const ProjectionCase& c : cases) {
    C3dView view;
    EXPECT_EQ(view.SetViewPlane(c.plane), 0);
    double x = 0, y = 0;
    view.WorldToLogical(c.world, x, y);
    EXPECT_NEAR(x, c.x, kEps) << "plane " << c.plane;
    EXPECT_NEAR(y, c.y, kEps) << "plane " << c.plane;
  }
}

TEST(Projection, PlaneOutsideTheRangeIsPlanView) {
  C3dView view;
  for (int plane : {0, 5, -3}) {
    // Plane 3 is set first so that falling back to plan view can be told from keeping the previous
    // plane.
    view.SetViewPlane(3);
    view.SetViewPlane(plane);
    EXPECT_EQ(view.GetViewPlane(), 1);
  }
}

TEST(Projection, WideViewportWidensTheWindowAboutItsCentre) {
  C3dView view;
  // The smaller of 200 / 100 and 100 / 100 becomes the scale, 1, and the spare width is shared
  // between both sides: -100..100.
  EXPECT_EQ(view.SetViewport(0, 0, 200, 100), 0);
  double l, b, r, t;
  ASSERT_TRUE(view.GetWorldWindow(l, b, r, t));
  EXPECT_DOUBLE_EQ(l, -100);
  EXPECT_DOUBLE_EQ(r, 100);
  EXPECT_DOUBLE_EQ(b, -50);
  EXPECT_DOUBLE_EQ(t, 50);
  EXPECT_DOUBLE_EQ(view.GetLogicalScale(), 1.0);
  // A zoomed window keeps the box for the next plane change.
  view.SetWorldWindow(0, 0, 10, 10);
  EXPECT_DOUBLE_EQ(view.GetLogicalScale(), 10.0);
  // Setting the plane again, even the same one, rebuilds the window from the box and drops the
  // zoom.
  view.SetViewPlane(1);
  EXPECT_DOUBLE_EQ(view.GetLogicalScale(), 1.0);
}

TEST(Projection, FlatBoxIsCentredOnZeroInASideView) {
  C3dView view;
  // The box has no height in z, so in the side view the width alone sets the scale, and the window
  // becomes 100 high about z = 0.
  view.SetWorldExtents(-50, -50, 0, 50, 50, 0);
  double l, b, r, t;
  view.GetWorldWindow(l, b, r, t);
  EXPECT_DOUBLE_EQ(b, -50);  // plan view unaffected
  EXPECT_DOUBLE_EQ(t, 50);
  view.SetViewPlane(2);
  view.GetWorldWindow(l, b, r, t);
  EXPECT_DOUBLE_EQ(b, -50);
  EXPECT_DOUBLE_EQ(t, 50);
  EXPECT_DOUBLE_EQ(l, -50);
  EXPECT_DOUBLE_EQ(r, 50);
}

TEST(Projection, DegenerateSizesLeaveTheScale) {
  C3dView view;
  EXPECT_EQ(view.SetViewport(10, 10, 10, 50), 1);
  EXPECT_DOUBLE_EQ(view.GetLogicalScale(), 1.0);
  view.SetViewport(0, 0, 100, 100);
  // The height alone would give a scale of 100 / 10 = 10; a window without width has to be refused
  // as a whole.
  view.SetWorldWindow(5, 0, 5, 10);
  EXPECT_DOUBLE_EQ(view.GetLogicalScale(), 1.0);
}

TEST(Projection, PrinterNegatesY) {
  CRecordingDC dc;
  C3dView view;
  view.m_pDC = &dc;
  double x, screenY, printerY;
  view.WorldToLogical(C3dPoint(10, 20, 0), x, screenY);
  // The view asks the context at each conversion, so the same view gives 70 before this call and
  // -70 after it.
  dc.SetPrinting(true);
  view.WorldToLogical(C3dPoint(10, 20, 0), x, printerY);
  EXPECT_DOUBLE_EQ(printerY, -screenY);
}

TEST(Projection, DeviceToWorldInvertsEachPlane) {
  CRecordingDC dc;
  C3dView view;
  view.m_pDC = &dc;
  const C3dPoint expected[] = {{10, 20, 5}, {10, 5, 20}, {5, 10, 20}};
  for (int plane = 1; plane <= 3; ++plane) {
    view.SetViewPlane(plane);
    C3dPoint p;
    // The pixel gives two coordinates, 60 - 50 = 10 and 70 - 50 = 20; the 5 fills the axis that
    // the plane looks along.
    view.DeviceToWorld(POINT{60, 70}, 5, p);
    EXPECT_EQ(p, expected[plane - 1]) << "plane " << plane;
  }
  view.SetViewPlane(4);
  double u, v, x, y;
  view.ProjectIsometric(10, 4, 2, u, v);
  // Two isometric coordinates cannot fix three world ones, so z is given: x - y = u / cos 30° = 6
  // and x + y = 2 (v - 2) = 14, hence 10 and 4.
  view.UnprojectIsometric(u, v, 2, x, y);
  EXPECT_NEAR(x, 10, kEps);
  EXPECT_NEAR(y, 4, kEps);
}

TEST(Projection, MetricModesScaleToMillimetres) {
  // 960 pixels at 96 per inch are 10 inches or 254 mm, and y points up in this mapping mode, hence
  // -2540. The 100 world units give 2.54 mm each, so 10 units are 25.4 mm, one inch, 96 pixels.
  CRecordingDC dc(960, 960, 96);
  dc.SetMapMode(MM_LOMETRIC);
  C3dView view;
  view.m_pDC = &dc;
  RECT client{0, 0, 960, 960};
  view.DeviceToLogical(client);
  EXPECT_EQ(client, (RECT{0, 0, 2540, -2540}));
  view.SetViewport(client.left, client.top, client.right, client.bottom);
  // 100 world units over 2540 tenths of a millimetre.
  EXPECT_DOUBLE_EQ(view.GetScale(), 2.54);
  EXPECT_EQ(view.WorldToDevicePixels(10), 96);
  EXPECT_NEAR(view.PixelsToWorld(96), 10, kEps);
  // World bottom is the bottom of the screen.
  double x, y;
  view.WorldToLogical(C3dPoint(-50, -50, 0), x, y);
  POINT p{C3dView::Round(x), C3dView::Round(y)};
  dc.LPtoDP(&p);
  EXPECT_EQ(p, (POINT{0, 960}));
}

TEST(Projection, PlacementSetsOutlinesIntoThePlane) {
  C3dView view;
  view.SetPlacement(C3dPoint(1, 2, 3));
  const C3dPoint outline(10, 20, 0);
  // Outline x and y run along the two axes that the plane shows: X and Y, then X and Z, then Y and
  // Z. In the isometric plane the outline's z is added to world Y: 2 + 7 = 9.
  const C3dPoint expected[] = {{11, 22, 3}, {11, 2, 23}, {1, 12, 23}};
  for (int plane = 1; plane <= 3; ++plane) {
    view.SetViewPlane(plane);
    EXPECT_EQ(view.PlacePoint(outline), expected[plane - 1]) << "plane " << plane;
  }
  view.SetViewPlane(4);
  EXPECT_EQ(view.PlacePoint(C3dPoint(0, 0, 7)), C3dPoint(1, 9, 3));
}

TEST(Projection, RoundAndVectorAngle) {
  EXPECT_EQ(C3dView::Round(-2.5), -3);
  EXPECT_EQ(C3dView::Round(2.5), 3);
  EXPECT_EQ(C3dView::Round(-0.4), 0);
  // Values beyond the int range are clamped and NaN gives 0, because converting them directly is
  // undefined in C++.
  EXPECT_EQ(C3dView::Round(1e20), INT_MAX);
  EXPECT_EQ(C3dView::Round(std::nan("")), 0);
  EXPECT_DOUBLE_EQ(C3dView::VectorAngle(0, 0, 0, -1), 3 * quadrel::kHalfPi);
  // The exact angle is π - 1e-6; a y difference this small beside x is treated as none. Angles
  // count upwards from 0, so a downward vector gives 3π / 2, not -π / 2.
  EXPECT_DOUBLE_EQ(C3dView::VectorAngle(0, 0, -1, 1e-6), quadrel::kPi);
  EXPECT_DOUBLE_EQ(C3dView::VectorAngle(0, 0, 1, -1), 7 * quadrel::kPi / 4);
  EXPECT_DOUBLE_EQ(C3dView::VectorAngle(3, 3, 3, 3), 0);
}

struct ClipCase {
  double x1, y1, x2, y2;
  bool visible;
  double ex1, ey1, ex2, ey2;  // expected ends, either way round
};

TEST(Projection, LinesAreClippedToTheClipRectangle) {
  // ClipLine changes the ends in place. From (-10, 50) to (50, 110) y is x + 60, which enters at
  // (0, 60) and leaves at (40, 100). In the last case the ends lie outside different edges, so
  // comparing them with one edge at a time cannot reject the line.
  const ClipCase cases[] = {
      {10, 10, 90, 90, true, 10, 10, 90, 90},        // inside
      {-50, 50, 150, 50, true, 0, 50, 100, 50},      // across
      {50, 50, 50, 150, true, 50, 50, 50, 100},      // first end inside
      {-10, 50, 50, 110, true, 0, 60, 40, 100},      // two edges
      {-50, -10, -10, 80, false, 0, 0, 0, 0},        // wholly left
      {-20, 10, 10, -20, false, 0, 0, 0, 0},         // past the corner
  };
  C3dView view;
  view.SetClipRect(100, 100, 0, 0);  // any order
  for (const ClipCase& c : cases) {
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    ASSERT_EQ(view.ClipLine(x1, y1, x2, y2), c.visible) << c.x1 << "," << c.y1;
    if (!c.visible) continue;
    const bool same = std::abs(x1 - c.ex1) < kEps && std::abs(y1 - c.ey1) < kEps &&
                      std::abs(x2 - c.ex2) < kEps && std::abs(y2 - c.ey2) < kEps;
    const bool swapped = std::abs(x1 - c.ex2) < kEps && std::abs(y1 - c.ey2) < kEps &&
                         std::abs(x2 - c.ex1) < kEps && std::abs(y2 - c.ey1) < kEps;
    EXPECT_TRUE(same || swapped) << x1 << "," << y1 << " " << x2 << "," << y2;
  }
  double l = -10, t = 20, r = 50, b = 200;
  EXPECT_TRUE(view.ClipRect(l, t, r, b));
  EXPECT_EQ(l, 0);
  EXPECT_EQ(b, 100);
  l = 101, r = 200;
  EXPECT_FALSE(view.ClipRect(l, t, r, b));
}

TEST(Projection, NothingIsDrawnBeforeTheClipRectangleIsSet) {
  CRecordingDC dc;
  C3dView view;
  view.m_pDC = &dc;
  view.MoveTo(C3dPoint(-40, -40, 0));
  view.LineTo(C3dPoint(40, 40, 0));
  EXPECT_TRUE(dc.Records().empty());
  // The position moves on even while nothing is drawn, which is why the next line starts at (40,
  // 40), logical (90, 90).
  EXPECT_EQ(view.GetCurrentPosition(), C3dPoint(40, 40, 0));
  view.SetClipRect(0, 0, 100, 100);
  view.LineTo(C3dPoint(-40, 40, 0));
  ASSERT_EQ(dc.Lines().size(), 1u);
  EXPECT_TRUE(SameSegment(dc.Lines()[0], P(90, 90), P(10, 90)));
}

TEST(Projection, PointsThatAreNotNumbersDrawNothing) {
  RecordedView rv;
  rv.view.MoveTo(C3dPoint(10, 10, 0));
  // Comparisons with NaN are false, so a clip test that only looks for ends outside the rectangle
  // would let this point through.
  rv.view.LineTo(C3dPoint(std::nan(""), 10, 0));
  rv.view.LineTo(C3dPoint(10, std::numeric_limits<double>::infinity(), 0));
  EXPECT_TRUE(rv.dc.Records().empty());
}

}  // namespace
