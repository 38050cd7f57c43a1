// Rectangles: the empty state, union, containment with the border, overlap,
// corners, inflating and shrinking, edge clamping and turned boxes.
#include <gtest/gtest.h>

#include <cmath>

#include "quadrel/Quadrel.h"

namespace {

using namespace quadrel;

constexpr double kTol = 1e-9;
using quadrel::kPi;

// The first point added becomes both corners. The later rectangle has its corners out of order, so
// it is first sorted to (4, -1, -1) and (5, 0, 1) and then joined with (2, 3, 0).
TEST(Rect, EmptyUntilSomethingIsAdded) {
  C3dRect r;
  EXPECT_TRUE(r.IsInvalid());
  EXPECT_FALSE(r.Contains(C3dPoint(1, 1, 1)));
  r += C3dRect();  // an empty rectangle adds nothing
  EXPECT_TRUE(r.IsInvalid());
  r += C3dPoint(2, 3, 0);
  EXPECT_FALSE(r.IsInvalid());
  EXPECT_EQ(r.low, C3dPoint(2, 3, 0));
  r += C3dRect(C3dPoint(5, -1, 1), C3dPoint(4, 0, -1));
  EXPECT_EQ(r.low, C3dPoint(2, -1, -1));
  EXPECT_EQ(r.high, C3dPoint(5, 3, 1));
  r.Invalidate();
  EXPECT_TRUE(r.IsInvalid());
}

TEST(Rect, ContainmentIncludesBorder) {
  const C3dRect r(C3dPoint(10, 10, 0), C3dPoint(0, 0, 0));  // corners in any order
  struct Case {
    double x, y;
    bool in;
  } cases[] = {{5, 5, true},   {0, 0, true},  {10, 10, true}, {10, 5, true}, {0, 10, true},
               {-1e-9, 5, false}, {5, 10.000001, false}, {11, 11, false}};
  // Z = 99 lies far off the rectangle's own Z and makes no difference; containment is decided in
  // XY, without a tolerance.
  for (const Case& c : cases) EXPECT_EQ(r.Contains(C3dPoint(c.x, c.y, 99)), c.in) << c.x << "," << c.y;
  EXPECT_TRUE(r.Contains(C3dRect(C3dPoint(0, 0, 0), C3dPoint(10, 3, 0))));
  EXPECT_FALSE(r.Contains(C3dRect(C3dPoint(-1, 0, 0), C3dPoint(3, 3, 0))));
  EXPECT_FALSE(r.Contains(C3dRect()));
  EXPECT_TRUE(r.Intersects(C3dRect(C3dPoint(10, 10, 0), C3dPoint(12, 12, 0))));  // touching corner
  EXPECT_FALSE(r.Intersects(C3dRect(C3dPoint(10.1, 0, 0), C3dPoint(12, 12, 0))));
}

TEST(Rect, CornersAndInflate) {
  C3dRect r(C3dPoint(0, 0, 0), C3dPoint(4, 2, 0));
  EXPECT_EQ(r.TopLeft(), C3dPoint(0, 2, 0));
  EXPECT_EQ(r.BottomRight(), C3dPoint(4, 0, 0));
  EXPECT_EQ(r.Centroid(), C3dPoint(2, 1, 0));
  r.InflateRect(1);
  EXPECT_EQ(r.low, C3dPoint(-1, -1, 0));
  EXPECT_EQ(r.high, C3dPoint(5, 3, 0));
  // The amount applies to each side: X from -1 to 5 shrinks to 1 to 3, a width of 2. Taking 3 from
  // each side of Y from -1 to 3 would put low at 2 above high at 0, hence the empty state.
  r.InflateWidth(-2);
  EXPECT_EQ(r.Width(), 2.0);
  r.InflateHeight(-3);  // past the middle: nothing is left
  EXPECT_TRUE(r.IsInvalid());
  C3dRect m(C3dPoint(0, 1, 0), C3dPoint(2, 3, 0));
  // Negating Y reverses the order, so low and high trade places: 1 to 3 becomes -3 to -1.
  m.MirrorY();
  EXPECT_EQ(m.low, C3dPoint(0, -3, 0));
  EXPECT_EQ(m.high, C3dPoint(2, -1, 0));
}

// X and Y are clamped separately, Z is kept, and the result tells whether the point moved.
TEST(Rect, EdgeMovesOutsidePointsOnto) {
  const C3dRect r(C3dPoint(0, 0, 0), C3dPoint(10, 5, 0));
  C3dPoint inside(3, 3, 7), right(12, 2, 7), corner(-4, -4, 7);
  EXPECT_EQ(r.Edge(inside), 0);
  EXPECT_EQ(inside, C3dPoint(3, 3, 7));
  EXPECT_EQ(r.Edge(right), 1);
  EXPECT_EQ(right, C3dPoint(10, 2, 7));
  EXPECT_EQ(r.Edge(corner), 1);
  EXPECT_EQ(corner, C3dPoint(0, 0, 7));
  const C3dLine top = r.GetLine(2);
  EXPECT_EQ(top.start, C3dPoint(10, 5, 0));
  EXPECT_EQ(top.end, C3dPoint(0, 5, 0));
}

TEST(Rect, RotatedBox) {
  C3dRect r(C3dPoint(0, 0, 0), C3dPoint(2, 2, 0));
  // The result is the upright box around the turned square. Its corners lie √2 from the centre (1,
  // 1), so each side now runs from 1 - √2 to 1 + √2.
  r.RotateRect(kPi / 4, C3dPoint(1, 1, 0));
  const double h = std::sqrt(2.0);
  EXPECT_NEAR(r.low.x, 1 - h, kTol);
  EXPECT_NEAR(r.high.y, 1 + h, kTol);
  EXPECT_EQ(C3dRect::min4(3, -1, 2, 0), -1);
  EXPECT_EQ(C3dRect::max4(3, -1, 2, 4), 4);
}

}  // namespace
