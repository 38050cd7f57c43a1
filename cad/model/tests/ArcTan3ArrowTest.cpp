// Circles tangent to three picked elements, and arrowheads written to DXF
// and exploded into entities.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EntityTestSupport.h"
#include "cadmodel/ArcTan3.h"
#include "cadmodel/ArrowExport.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderLine.h"
#include "core/Collections.h"
#include "display/CArrow.h"

namespace {

using namespace enttest;

// ---- Tangent circles ------------------------------------------------------------------

TEST(ArcTan3, ThreeBarePoints) {
  CArcTan3 solver;
  // The second argument is the diameter: 2.0 here is read back as the radius 1.0 below.
  CVelderCircle circle(C3dPoint(-1, -1), 2.0);
  EXPECT_EQ(solver.Solve(nullptr, nullptr, nullptr, C3dPoint(3, 3), C3dPoint(3, 3), C3dPoint(3, 3), &circle),
            CArcTan3::kCoincidentPoints);
  EXPECT_EQ(circle.GetCentre(), C3dPoint(-1, -1));  // untouched
  EXPECT_EQ(circle.GetRadius(), 1.0);

  // With null entities the picks themselves are the three points to pass through. The right angle
  // lies at the origin, so the side from (10,0) to (0,10) is a diameter: centre (5,5), radius half
  // of sqrt(200), which is sqrt(50).
  ASSERT_EQ(solver.Solve(nullptr, nullptr, nullptr, C3dPoint(0, 0), C3dPoint(10, 0), C3dPoint(0, 10), &circle), 0);
  EXPECT_NEAR(circle.GetCentre().x, 5, 1e-9);
  EXPECT_NEAR(circle.GetCentre().y, 5, 1e-9);
  EXPECT_NEAR(circle.GetRadius(), std::sqrt(50.0), 1e-9);

  CVelderArc arc;
  ASSERT_EQ(solver.Solve(nullptr, nullptr, nullptr, C3dPoint(10, 0), C3dPoint(0, 10), C3dPoint(-10, 0), &arc), 0);
  EXPECT_NEAR(arc.GetArc().radius, 10, 1e-9);
  EXPECT_EQ(arc.GetArc().dir, 2);
}

TEST(ArcTan3, TriangleOfLinesPicksChoose) {
  const CVelderLine base(C3dPoint(0, 0), C3dPoint(10, 0));
  const CVelderLine side(C3dPoint(0, 0), C3dPoint(0, 10));
  const CVelderLine slope(C3dPoint(10, 0), C3dPoint(0, 10));
  // Legs 10 and 10 with hypotenuse sqrt(200), about 14.142: the inscribed radius is (10 + 10 -
  // 14.142) / 2 = 2.929, the escribed one (10 + 10 + 14.142) / 2 = 17.071.
  const double inner = (20 - std::sqrt(200.0)) / 2;  // inscribed radius
  const double outer = (20 + std::sqrt(200.0)) / 2;  // escribed beyond the right angle
  struct Case {
    C3dPoint picks[3];
    double centre, radius;
  };
  // Each pick on the axes lies near the wanted touching point: 3 against 2.929, 17 against 17.071.
  // The second case picks beyond the segments' ends at 10, so the solver must treat lines as
  // unbounded.
  const Case cases[] = {
      {{C3dPoint(3, 0), C3dPoint(0, 3), C3dPoint(5, 5)}, inner, inner},
      {{C3dPoint(17, 0), C3dPoint(0, 17), C3dPoint(5, 5)}, outer, outer},
  };
  for (const Case& c : cases) {
    CArcTan3 solver;
    CVelderCircle circle;
    ASSERT_EQ(solver.Solve(&base, &side, &slope, c.picks[0], c.picks[1], c.picks[2], &circle), 0);
    EXPECT_EQ(solver.GetSolutionCount(), 4);  // the inscribed and the three escribed circles
    EXPECT_NEAR(circle.GetCentre().x, c.centre, 1e-9);
    EXPECT_NEAR(circle.GetCentre().y, c.centre, 1e-9);
    EXPECT_NEAR(circle.GetRadius(), c.radius, 1e-9);
  }

  // As an arc: from the touching point on the first line to the one on the
  // third.
  CArcTan3 solver;
  CVelderArc arc;
  // By symmetry the slope is touched at its midpoint (5,5), and the base straight below the centre
  // at (2.929, 0), which fixes both arc ends.
  ASSERT_EQ(solver.Solve(&base, &side, &slope, C3dPoint(3, 0), C3dPoint(0, 3), C3dPoint(5, 5), &arc), 0);
  EXPECT_NEAR(arc.GetStartPoint().x, inner, 1e-9);
  EXPECT_NEAR(arc.GetStartPoint().y, 0, 1e-9);
  EXPECT_NEAR(arc.GetEndPoint().x, 5, 1e-9);
  EXPECT_NEAR(arc.GetEndPoint().y, 5, 1e-9);
  EXPECT_NEAR(arc.GetArc().radius, inner, 1e-9);
}

TEST(ArcTan3, ParallelLinesAndACircle) {
  // Centres lie midway between the two lines, radius 5; the picks choose
  // the one touching the circle from outside on its left.
  const CVelderLine low(C3dPoint(0, 0), C3dPoint(40, 0));
  const CVelderLine high(C3dPoint(0, 10), C3dPoint(40, 10));
  const CVelderCircle round(C3dPoint(20, 5), 4.0);
  CArcTan3 solver;
  CVelderCircle out;
  // The round circle has radius 2, so touching from outside puts the centres 5 + 2 = 7 apart: 20 -
  // 7 = 13. Touching from inside would give 20 - 3 = 17.
  ASSERT_EQ(solver.Solve(&low, &high, &round, C3dPoint(13, 0), C3dPoint(13, 10), C3dPoint(18, 5), &out), 0);
  EXPECT_NEAR(out.GetCentre().x, 13, 1e-9);
  EXPECT_NEAR(out.GetCentre().y, 5, 1e-9);
  EXPECT_NEAR(out.GetRadius(), 5, 1e-9);
  // The candidates differ only in x, so each one must share y = 5 and r = 5.
  for (int i = 0; i < solver.GetSolutionCount(); ++i) {
    double x, y, r;
    ASSERT_EQ(solver.GetSolution(i, x, y, r), 1);
    EXPECT_NEAR(y, 5, 1e-9);
    EXPECT_NEAR(r, 5, 1e-9);
  }
}

TEST(ArcTan3, CirclesAndPoints) {
  // Two equal circles and a point between them on their axis: the circle
  // through the point touching both from outside.
  const CVelderCircle left(C3dPoint(-10, 0), 4.0);
  const CVelderCircle right(C3dPoint(10, 0), 4.0);
  CArcTan3 solver;
  CVelderCircle out;
  // For the circles a pick only helps to choose, but with a null entity (0,6) is the point to pass
  // through. With the centre at (0,y), sqrt(100 + y*y) = (6 - y) + 2 gives y = -2.25 and radius
  // 8.25.
  ASSERT_EQ(solver.Solve(&left, &right, nullptr, C3dPoint(-8, 0), C3dPoint(8, 0), C3dPoint(0, 6), &out), 0);
  const double d = std::hypot(out.GetCentre().x + 10, out.GetCentre().y);
  EXPECT_NEAR(d, out.GetRadius() + 2, 0.01);  // touches the left circle
  EXPECT_NEAR(std::hypot(out.GetCentre().x, out.GetCentre().y - 6), out.GetRadius(), 0.01);  // through the point
  EXPECT_NEAR(out.GetCentre().x, 0, 1e-6);
}

TEST(ArcTan3, NoCandidate) {
  // Three parallel lines have no circle touching all of them.
  const CVelderLine a(C3dPoint(0, 0), C3dPoint(10, 0));
  const CVelderLine b(C3dPoint(0, 5), C3dPoint(10, 5));
  const CVelderLine c(C3dPoint(0, 9), C3dPoint(10, 9));
  CArcTan3 solver;
  CVelderCircle out(C3dPoint(1, 1), 2.0);
  EXPECT_EQ(solver.Solve(&a, &b, &c, C3dPoint(1, 0), C3dPoint(1, 5), C3dPoint(1, 9), &out), CArcTan3::kNoTangentCircle);
  EXPECT_EQ(out.GetRadius(), 1.0);
  // An output that is neither an arc nor a circle.
  CVelderLine notOutput(C3dPoint(0, 0), C3dPoint(1, 1));
  // These three points do have a circle, so only the type of the output can cause this result.
  EXPECT_EQ(solver.Solve(nullptr, nullptr, nullptr, C3dPoint(0, 0), C3dPoint(1, 0), C3dPoint(0, 1), &notOutput),
            CArcTan3::kNoTangentCircle);
}

// ---- Arrowheads ------------------------------------------------------------------------

std::vector<Group> ArrowDxf(const CArrow& arrow, int colour, double scale = 1.0) {
  DxfCapture w;
  w.io.m_dScale = scale;
  CVelderLayer layer = MakeLayer();
  velder::ExportDXF(arrow, &w.io, &layer, colour);
  return w.Groups();
}

TEST(ArrowForms, DxfByKind) {
  const C3dPoint tip(0, 0);
  // Length 2 and width 1 put the back corners sqrt(5) = 2.236 from the tip, at the half-width
  // angle atan(0.5 / 2): about (2.169, 0.542) and its mirror image, not (2, 0.5).
  const double alpha = std::atan2(0.5, 2.0), u = std::sqrt(5.0);
  const double bx = u * std::cos(alpha), by = u * std::sin(alpha);

  // A filled head: one SOLID, corners in DXF's crossed order.
  auto g = ArrowDxf(CArrow(tip, 2, 1, 0, 0, CArrow::ARROW_FILLED_TRIANGLE, 0), RGB(255, 0, 0), 2.0);
  EXPECT_EQ(Codes(g), (std::vector<int>{0, 8, 62, 10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33}));
  EXPECT_EQ(g[0].value, "SOLID");
  const std::vector<double> xs = {Values(g, 10)[0], Values(g, 11)[0], Values(g, 12)[0], Values(g, 13)[0]};
  const std::vector<double> ys = {Values(g, 20)[0], Values(g, 21)[0], Values(g, 22)[0], Values(g, 23)[0]};
  // With no widening, corners 1 and 3 both fall on the tip. The scale 2 doubles the others to
  // about (4.339, 1.085) and (4.339, -1.085).
  const double expectX[] = {0, 2 * bx, 0, 2 * bx}, expectY[] = {0, 2 * by, 0, -2 * by};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(xs[i], expectX[i], 1e-4) << i;
    EXPECT_NEAR(ys[i], expectY[i], 1e-4) << i;
  }
  // Widened: the flat tip's two ends are corners 1 and 3.
  g = ArrowDxf(CArrow(tip, 2, 1, 0, 0.5, CArrow::ARROW_FILLED_TRIANGLE, 0), -1);
  EXPECT_EQ(Values(g, 62).size(), 0u);
  // The extra 0.5 is split over both sides: the tip spans -0.25 to 0.25 and the back corners move
  // from 0.542 to 0.792.
  EXPECT_NEAR(Values(g, 20)[0], 0.25, 1e-4);
  EXPECT_NEAR(Values(g, 21)[0], by + 0.25, 1e-4);
  EXPECT_NEAR(Values(g, 22)[0], -0.25, 1e-4);
  EXPECT_NEAR(Values(g, 23)[0], -by - 0.25, 1e-4);

  struct Case {
    unsigned kind;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {CArrow::ARROW_TRIANGLE, {"LINE", "LINE", "LINE"}},
      {CArrow::ARROW_CIRCLE, {"CIRCLE"}},
      {CArrow::ARROW_FILLED_CIRCLE, {"CIRCLE"}},
      {CArrow::ARROW_CROSS, {"LINE", "LINE"}},
      {CArrow::ARROW_SLASH, {"LINE"}},
      {0, {}},
      {7, {}},
  };
  // Open and filled circles both become one CIRCLE, group 40 being its radius, and kinds 0 and 7
  // must write nothing.
  for (const Case& c : cases) {
    g = ArrowDxf(CArrow(tip, 2, 1, 0, 0, c.kind, 0), -1);
    EXPECT_EQ(Names(g), c.names) << c.kind;
    if (c.names == std::vector<std::string>{"CIRCLE"}) {
      EXPECT_EQ(Values(g, 40), std::vector<double>{1.0});
    }
  }
}

TEST(ArrowForms, ExplodeIntoEntities) {
  CVelderLayer layer = MakeLayer();
  CObList list;
  // The list receives raw pointers to new entities, which the caller must delete; hence the
  // unique_ptr. The arrow's own colour is not passed on: the dot carries -1 instead of RGB(1, 2,
  // 3).
  velder::Explode(CArrow(C3dPoint(3, 4), 2, 1, 0, 0, CArrow::ARROW_FILLED_CIRCLE, RGB(1, 2, 3)), list, &layer);
  ASSERT_EQ(list.GetCount(), 1);
  std::unique_ptr<CVelderCircle> dot(dynamic_cast<CVelderCircle*>(list.RemoveHead()));
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->GetRadius(), 1.0);
  EXPECT_EQ(dot->GetCentre(), C3dPoint(3, 4));
  EXPECT_EQ(dot->GetLayer(), &layer);
  EXPECT_EQ(dot->GetColour(), -1);
  EXPECT_EQ(dot->GetWidth(), 0.0);

  velder::Explode(CArrow(C3dPoint(0, 0), 2, 1, 0, 0.5, CArrow::ARROW_TRIANGLE, 0), list, &layer);
  ASSERT_EQ(list.GetCount(), 4);  // three sides and the flat tip
  std::vector<std::unique_ptr<CVelderData>> lines;
  while (!list.IsEmpty()) lines.emplace_back(dynamic_cast<CVelderData*>(list.RemoveHead()));
  for (const auto& l : lines) {
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Identify(), velder::kTypeLine);
  }
  EXPECT_NEAR(lines[3]->GetStartPoint().y, -0.25, 1e-12);
  EXPECT_NEAR(lines[3]->GetEndPoint().y, 0.25, 1e-12);

  // The loop above drained the list, so an empty list here proves that an unknown kind adds
  // nothing.
  velder::Explode(CArrow(C3dPoint(0, 0), 2, 1, 0, 0, 9, 0), list, &layer);
  EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
