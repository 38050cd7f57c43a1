// The angular, free angular, datum and position layouts of the dimension,
// and their new layout at the first drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DimensionTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/VelderLine.h"

using namespace velder;
using dimtest::Arcs;
using dimtest::ExpectPoint;
using dimtest::Lines;

namespace {

constexpr double kPi = 3.14159265358979;
// Sets the millimetre places only. The cast is there because the layout helpers take their flags
// as int.
constexpr int kTwoPlaces = static_cast<int>(2u << DIM_PLACES_MM_SHIFT);
// All four lengths differ, so an expected coordinate tells which one was applied: 20 - 1.25 can
// only come from the leader, 50 + 1 only from the offset.
constexpr double kArrow = 2.5, kLeader = 1.25, kStandoff = 0.625, kOffset = 1.0;
const std::string kDegree = "\xC2\xB0";

// One dimension object is laid out again and again within a test, so every layout has to replace
// the geometry, text and flags of the one before.
struct AngleDatum : ::testing::Test {
  dimtest::DimDoc doc;
  CVelderDimension dim;
  // Two legs from the origin along x and y.
  CVelderLine alongX{C3dPoint(0, 0, 0), C3dPoint(100, 0, 0)};
  CVelderLine alongY{C3dPoint(0, 0, 0), C3dPoint(0, 100, 0)};

  void SetUp() override {
    RegisterCadModelClasses();
    doc.values[36] = 1.0;  // DIMSCALE
  }

  // Lays out an angular dimension without a view, which gives the text its fixed size of 5 that
  // the expected numbers rely on. The text point is a copy, so the layout cannot change the
  // caller's. The result is 0 when the angle cannot be measured, and the document's texts are
  // cleared first so that none is left from an earlier call.
  int Angular(const CVelderLine& leg1, const CVelderLine& leg2, C3dPoint text, int flags, double arrow = kArrow) {
    C3dPoint d1, d2;
    doc.ClearDimensionTexts();
    return dim.LayoutAngular(kDimAngle, &leg1, &leg2, &d1, &d2, &text, arrow, kLeader, kStandoff, kOffset, flags, 0,
                             nullptr, &doc);
  }
  // Covers both datum kinds. The datum is the zero point, the point is what gets measured, and the
  // text point only tells how far out the value stands.
  int Datum(int kind, C3dPoint datum, C3dPoint point, C3dPoint text, int flags, double offset = kOffset) {
    doc.ClearDimensionTexts();
    return dim.LayoutOrdinate(kind, &datum, &point, &text, 1.0, kArrow, kLeader, kStandoff, offset, flags, nullptr,
                              &doc);
  }
  // The view may stay null. Only the lathe test passes one, because the coordinate letters depend
  // on the view's mode.
  int Position(C3dPoint point, C3dPoint knee, C3dPoint text, int flags, C3dView* view = nullptr) {
    doc.ClearDimensionTexts();
    return dim.LayoutPosition(kDimPosition, &point, &knee, &text, 1.0, kArrow, kLeader, kStandoff, kOffset, flags,
                              view, &doc);
  }
  // The first drawing through a view bound to the drawing.
  void DrawOnce() {
    enttest::RecordedView view;
    // The new layout needs the drawing's data, and Draw is given only the view, so the document
    // must be bound before the call. It is unbound again before the local view goes out of scope.
    BindViewDocument(&view.view, &doc);
    dim.Draw(&view.view, nullptr, 0, 0, -1);
    BindViewDocument(&view.view, nullptr);
  }
};

double Angle(const C3dPoint& centre, const C3dPoint& p) { return centre.Absang(p); }

}  // namespace

// ---- Angular ------------------------------------------------------------------------------

TEST_F(AngleDatum, RightAngleWithTheTextInside) {
  // The text point sets the radius by its distance from the vertex: (30, 40) gives 50. The text
  // itself moves to the bisector at 45 degrees, and its direction is 45 - 90, stored as 3150
  // tenths.
  ASSERT_TRUE(Angular(alongX, alongY, {30, 40, 0}, kTwoPlaces | DIM_EXT_LINES));
  EXPECT_EQ(dim.GetKind(), kDimAngle);
  EXPECT_EQ(std::string(dim.ValueText().GetTextPtr()), "90.00" + kDegree);
  // Tangent at the middle of the sweep, half the text height (5 without a
  // view) outside the arc of radius 50.
  EXPECT_EQ(dim.ValueText().GetAngleTenths(), 3150);
  EXPECT_EQ(dim.ValueText().GetAlignment(), 5);
  // 52.5 is the radius of 50 plus half the text height of 5. On the bisector both coordinates are
  // that divided by the root of 2, about 37.12.
  const double r = 52.5 / std::sqrt(2.0);
  ExpectPoint(dim.ValueText().GetInsertionPoint(), r, r, "text on the arc");
  ExpectPoint(dim.GetArrow1(), 50, 0);
  ExpectPoint(dim.GetArrow2(), 0, 50);
  // At (50, 0) the arc sets off straight up, so the arrow's angle is a quarter turn. It becomes
  // three quarters when the arrows are turned outwards.
  EXPECT_NEAR(dim.GetAngle(), kPi / 2, 1e-6) << "arrow at the first end";
  EXPECT_DOUBLE_EQ(dim.GetScale(), 1.0) << "the angular kind has no value scale";
  // The arc ends lie on the legs: no extension lines.
  ASSERT_EQ(dim.Geometry().GetCount(), 1);
  const auto arcs = Arcs(dim);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_EQ(arcs[0].dir, 2);
  EXPECT_NEAR(arcs[0].radius, 50, 1e-9);
  EXPECT_FALSE(dim.GetFlags() & (DIM_ARROWS_OUTSIDE | DIM_TEXT_OUTSIDE));
}

TEST_F(AngleDatum, TextBeyondTheVertexStillMeasuresTheSmallerAngle) {
  struct Case {
    CVelderLine leg2;
    C3dPoint text;
    double value;
    C3dPoint e1, e2;
  };
  // Each text point lies 50 from the vertex, so one radius fits all the cases. (19.134, 46.194)
  // stands at 67.5 degrees, the middle of the 135 degree angle.
  const Case cases[] = {
      // The vertical angle of a right angle: both ends on the legs' far sides.
      {alongY, {-30, -40, 0}, 90, {-50, 0, 0}, {0, -50, 0}},
      // Legs at 0 and 270 degrees: 90, not 270.
      {CVelderLine(C3dPoint(0, 0, 0), C3dPoint(0, -100, 0)), {30, -40, 0}, 90, {50, 0, 0}, {0, -50, 0}},
      // 135 degrees measured from inside the obtuse angle.
      {CVelderLine(C3dPoint(0, 0, 0), C3dPoint(-100, 100, 0)), {19.134, 46.194, 0}, 135, {50, 0, 0},
       {-50 / std::sqrt(2.0), 50 / std::sqrt(2.0), 0}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Angular(alongX, c.leg2, c.text, kTwoPlaces | DIM_EXT_LINES));
    // Reading the number stops at the degree sign, so the unit does not disturb the comparison.
    EXPECT_NEAR(std::atof(dim.ValueText().GetTextPtr()), c.value, 1e-9);
    ExpectPoint(dim.GetArrow1(), c.e1.x, c.e1.y);
    ExpectPoint(dim.GetArrow2(), c.e2.x, c.e2.y);
    const auto arcs = Arcs(dim);
    ASSERT_EQ(arcs.size(), 1u);
    // The text alone could say 90 while the arc went the long way round through 270 degrees, so
    // the sweep is checked separately.
    EXPECT_NEAR(arcs[0].GetIncAngle(), c.value * kPi / 180, 1e-9) << "the arc between the two ends";
  }
  // The ends beyond the vertex are joined to the legs' nearer ends.
  ASSERT_TRUE(Angular(alongX, alongY, {-30, -40, 0}, kTwoPlaces | DIM_EXT_LINES));
  const auto lines = Lines(dim);
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines[0].start, 0, 0);
  ExpectPoint(lines[0].end, -50, 0);
}

TEST_F(AngleDatum, ExtensionLinesOvershootTowardsTheArc) {
  // Both legs start 20 from the vertex while the text at (6, 8) gives a radius of 10. The arc lies
  // short of the legs, so the lines must run inwards, on the x axis from 18.75 to 8.75.
  const CVelderLine far1(C3dPoint(20, 0, 0), C3dPoint(100, 0, 0)), far2(C3dPoint(0, 20, 0), C3dPoint(0, 100, 0));
  ASSERT_TRUE(Angular(far1, far2, {6, 8, 0}, kTwoPlaces | DIM_EXT_LINES | DIM_EXT_OVERSHOOT));
  const auto lines = Lines(dim);
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines[0].start, 20 - kLeader, 0, "a leader off the leg");
  ExpectPoint(lines[0].end, 10 - kLeader, 0, "a leader past the arc");
  ExpectPoint(lines[1].end, 0, 10 - kLeader);
}

TEST_F(AngleDatum, InlineTextCutsTheArcOrTurnsTheArrowsOut) {
  // Radius 50: room for the text; the arc leaves a gap of the text's chord.
  ASSERT_TRUE(Angular(alongX, alongY, {30, 40, 0}, kTwoPlaces | DIM_TEXT_INLINE));
  auto arcs = Arcs(dim);
  ASSERT_EQ(arcs.size(), 2u);
  // Half the text width is 2.5, which on radius 50 takes asin(0.05), about 2.87 degrees, from each
  // side of the bisector. Each arc piece keeps about 42.13 of its 45 degrees.
  const double keep = kPi / 4 - std::asin(2.5 / 50);
  EXPECT_NEAR(Angle(C3dPoint(0, 0, 0), arcs[0].end), keep, 1e-9);
  EXPECT_NEAR(Angle(C3dPoint(0, 0, 0), arcs[1].start), kPi / 2 - keep, 1e-9);
  // The text's chord meets the arc.
  const double inward = 50 - std::sqrt(50.0 * 50 - 2.5 * 2.5);
  // The text's chord of 5 lies about 0.063 inside the arc at its middle, so the insertion point is
  // a little nearer to the vertex than 50.
  EXPECT_NEAR(dim.ValueText().GetInsertionPoint().Distance(C3dPoint(0, 0, 0)), 50 - inward, 1e-9);

  // Radius 5: 3 arrows and the text do not fit in the arc; the arrows turn
  // outwards and only their two stubs are made.
  ASSERT_TRUE(Angular(alongX, alongY, {3, 4, 0}, kTwoPlaces | DIM_TEXT_INLINE));
  // The quarter arc is about 7.85 long, while three arrows of 2.5 and the text of 5 need 12.5.
  EXPECT_TRUE(dim.GetFlags() & DIM_ARROWS_OUTSIDE);
  EXPECT_NEAR(dim.GetAngle(), 3 * kPi / 2, 1e-6);
  EXPECT_TRUE(Arcs(dim).empty());
  // Each stub is two arrows long and leads away from the measured angle: down from (5, 0) and left
  // from (0, 5).
  const auto lines = Lines(dim);
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines[0].start, 5, 0);
  ExpectPoint(lines[0].end, 5, -2 * kArrow);
  ExpectPoint(lines[1].start, 0, 5);
  ExpectPoint(lines[1].end, -2 * kArrow, 5);
}

TEST_F(AngleDatum, InlineTextWiderThanTheCircleOrChordLeavesTheArcWhole) {
  struct Case {
    CVelderLine leg2;
    double radius;
  };
  const double at150 = 150 * kPi / 180;
  // In both cases the text fits along the arc but cannot be cut out of it. At radius 2.4 the half
  // width of 2.5 exceeds the radius, so the arcsine has no value. At radius 3.5 the arc is about
  // 5.50 long, but its chord is only about 4.95, less than the text's 5, and a gap would leave
  // pieces of negative length.
  const Case cases[] = {
      {CVelderLine(C3dPoint(0, 0, 0), C3dPoint(100 * std::cos(at150), 100 * std::sin(at150), 0)), 2.4},
      {alongY, 3.5},
  };
  for (const Case& c : cases) {
    // The text point goes on the bisector at the wanted distance, so that distance is the arc's
    // radius. The arrow size of zero in the call keeps the arrows' room out of the fitting test.
    const double a = c.leg2.GetLine().angle / 2;
    ASSERT_TRUE(Angular(alongX, c.leg2, {c.radius * std::cos(a), c.radius * std::sin(a), 0},
                        kTwoPlaces | DIM_TEXT_INLINE, 0.0));
    EXPECT_FALSE(dim.GetFlags() & DIM_ARROWS_OUTSIDE) << c.radius;
    const auto arcs = Arcs(dim);
    ASSERT_EQ(arcs.size(), 1u) << c.radius;
    EXPECT_NEAR(arcs[0].GetIncAngle(), c.leg2.GetLine().angle, 1e-9) << c.radius;
  }
}

TEST_F(AngleDatum, FreeTextBesideOneLegGetsALeader) {
  // The point (40, -10) lies outside the angle, where its own distance of about 41.23 is not used
  // as the radius. The nearest point of the leg along x is (40, 0), which makes the radius 40.
  ASSERT_TRUE(Angular(alongX, alongY, {40, -10, 0},
                      kTwoPlaces | DIM_ANGLE_OUTSIDE | DIM_EXT_LINES | DIM_EXT_OVERSHOOT));
  EXPECT_TRUE(dim.GetFlags() & DIM_TEXT_OUTSIDE);
  EXPECT_EQ(std::string(dim.ValueText().GetTextPtr()), "90.00" + kDegree);
  EXPECT_EQ(dim.ValueText().GetAlignment(), 8);
  ExpectPoint(dim.ValueText().GetInsertionPoint(), 40, -10);
  EXPECT_EQ(dim.ValueText().GetAngleTenths(), 900);
  // The arc at the distance of the leg's nearest point.
  ExpectPoint(dim.GetArrow1(), 40, 0);
  ExpectPoint(dim.GetArrow2(), 0, 40);
  const auto arcs = Arcs(dim);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(arcs[0].radius, 40, 1e-9);
  const auto lines = Lines(dim);
  ASSERT_EQ(lines.size(), 1u);
  // The leader starts half the text's length of 5 beyond the insertion point at y = -10, so it
  // runs along the whole text, and it stops one leader length before the arc's end at (40, 0).
  ExpectPoint(lines[0].start, 40, -12.5, "under the text");
  ExpectPoint(lines[0].end, 40, -kLeader, "short of the arc");

  // Its new layout finds the text outside again.
  DrawOnce();
  EXPECT_TRUE(dim.GetFlags() & DIM_TEXT_OUTSIDE);
  ExpectPoint(dim.GetArrow1(), 40, 0);
  ExpectPoint(dim.ValueText().GetInsertionPoint(), 40, -10);
  EXPECT_EQ(Lines(dim).size(), 1u);

  // Inside the angle the free layout places the text as the plain one.
  ASSERT_TRUE(Angular(alongX, alongY, {30, 40, 0}, kTwoPlaces | DIM_ANGLE_OUTSIDE));
  EXPECT_FALSE(dim.GetFlags() & DIM_TEXT_OUTSIDE);
  EXPECT_EQ(dim.ValueText().GetAngleTenths(), 3150);
  EXPECT_EQ(Arcs(dim).size(), 1u);
}

TEST_F(AngleDatum, AngularLayoutsRefuseWhatTheyCannotMeasure) {
  const CVelderLine parallel(C3dPoint(0, 10, 0), C3dPoint(100, 10, 0));
  // This leg ends 10 from the vertex, so a circle of radius 50 crosses only its extension. That is
  // enough for the plain layout but not for the free one.
  const CVelderLine shortLeg(C3dPoint(0, 0, 0), C3dPoint(0, 10, 0));
  struct Case {
    const char* what;
    const CVelderLine* leg2;
    C3dPoint text;
    int flags;
  };
  // A refusal is a return value of 0. Parallel legs have no vertex, and a text on the vertex would
  // give an arc of radius zero.
  const Case cases[] = {
      {"parallel legs", &parallel, {30, 40, 0}, 0},
      {"text on the vertex", &alongY, {0, 0, 0}, 0},
      {"free: the circle misses a leg", &shortLeg, {30, 40, 0}, DIM_ANGLE_OUTSIDE},
  };
  for (const Case& c : cases) EXPECT_EQ(Angular(alongX, *c.leg2, c.text, kTwoPlaces | c.flags), 0) << c.what;
  // The plain layout reaches a short leg through its extension.
  EXPECT_EQ(Angular(alongX, shortLeg, {30, 40, 0}, kTwoPlaces), 1);
}

// ---- Datum -----------------------------------------------------------------------------------

TEST_F(AngleDatum, DatumTextsAndExtensionLines) {
  // The fields from value onwards are expectations: textAt is the insertion point, and extFrom and
  // extTo are the ends of the single extension line.
  struct Case {
    const char* what;
    int kind, flags;
    C3dPoint datum, point, text;
    const char* value;
    int alignment, tenths;
    C3dPoint textAt, extFrom, extTo;
  };
  // An X datum takes x from the point and only the height from the text point, so the 5 in (5, 50)
  // has no effect; a Y datum does the reverse. The text stands one offset past the line's end, at
  // 51. If the point shares the datum's x, the line starts a standoff from the datum's y, not from
  // the point's y of 30. Left of the point, standoff and offset change sign: 20 - 0.625 and -10 -
  // 1.
  const Case cases[] = {
      {"X datum below the text", kDimXDatum, 0, {0, 0, 0}, {30, 20, 0}, {5, 50, 0}, "30.00", 8, 0,
       {30, 51, 0}, {30, 20 + kStandoff, 0}, {30, 50, 0}},
      {"X datum turned text", kDimXDatum, DIM_TEXT_VERT_IN_HORZ, {0, 0, 0}, {30, 20, 0}, {5, 50, 0}, "30.00", 4,
       900, {30, 51, 0}, {30, 20 + kStandoff, 0}, {30, 50, 0}},
      {"X datum at the datum's x", kDimXDatum, 0, {10, 0, 0}, {10, 30, 0}, {0, 50, 0}, "0.00", 8, 0,
       {10, 51, 0}, {10, kStandoff, 0}, {10, 50, 0}},
      {"Y datum upright text", kDimYDatum, DIM_TEXT_HORZ_IN_VERT, {0, 0, 0}, {20, 30, 0}, {50, 0, 0}, "30.00", 4,
       0, {51, 30, 0}, {20 + kStandoff, 30, 0}, {50, 30, 0}},
      {"Y datum left of its point", kDimYDatum, 0, {0, 0, 0}, {20, -30, 0}, {-10, 0, 0}, "-30.00", 8, 900,
       {-11, -30, 0}, {20 - kStandoff, -30, 0}, {-10, -30, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Datum(c.kind, c.datum, c.point, c.text, kTwoPlaces | DIM_EXT_LINES | DIM_ARROW_FILLED | c.flags))
        << c.what;
    EXPECT_STREQ(dim.ValueText().GetTextPtr(), c.value) << c.what;
    EXPECT_EQ(dim.ValueText().GetAlignment(), c.alignment) << c.what;
    EXPECT_EQ(dim.ValueText().GetAngleTenths(), c.tenths) << c.what;
    ExpectPoint(dim.ValueText().GetInsertionPoint(), c.textAt.x, c.textAt.y, c.what);
    const auto lines = Lines(dim);
    ASSERT_EQ(lines.size(), 1u) << c.what;
    ExpectPoint(lines[0].start, c.extFrom.x, c.extFrom.y, c.what);
    ExpectPoint(lines[0].end, c.extTo.x, c.extTo.y, c.what);
    // No arrows, whatever the arrowhead bits say.
    EXPECT_EQ(dim.GetArrowSize(), 0.0f) << c.what;
    EXPECT_EQ(dim.GetExtent().low.y, dim.BoxSpan().low.y) << c.what;
    EXPECT_TRUE(dim.ExtraText().IsEmpty()) << c.what;
  }
}

TEST_F(AngleDatum, DatumNamedByAUserCoordinate) {
  // A name is looked up by axis letter and value. Only X at 30 has one, so the Y datum of 20
  // further down must fall back to its number although it asks for names too.
  doc.coordinateNames[{'X', 30.0}] = "XA";
  ASSERT_TRUE(Datum(kDimXDatum, {0, 0, 0}, {30, 20, 0}, {5, 50, 0}, kTwoPlaces | DIM_USER_VARIABLE));
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "XA");
  EXPECT_TRUE(dim.GetFlags() & DIM_USER_TEXT);
  ASSERT_TRUE(Datum(kDimYDatum, {0, 0, 0}, {30, 20, 0}, {5, 50, 0}, kTwoPlaces | DIM_USER_VARIABLE));
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "20.00");
}

// ---- Position ------------------------------------------------------------------------------

TEST_F(AngleDatum, PositionTextEitherSideOfTheKnee) {
  // Coordinates are counted from the drawing's origin, not from zero: 40 - 10 gives X30 and 30 -
  // 10 gives Y20.
  doc.origin = C3dPoint(10, 10, 0);
  ASSERT_TRUE(Position({40, 30, 0}, {50, 50, 0}, {80, 0, 0}, kTwoPlaces | DIM_ARROW_FILLED));
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "X30.00\nY20.00");
  EXPECT_EQ(dim.ValueText().GetAlignment(), 4);
  // Only the x of the text point counts. The height comes from the knee, which keeps the second
  // leader piece level.
  ExpectPoint(dim.ValueText().GetInsertionPoint(), 80, 50, "starts at the text point");
  EXPECT_EQ(dim.GetArrowSize(), static_cast<float>(kArrow));
  auto lines = Lines(dim);
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines[0].start, 40, 30);
  ExpectPoint(lines[0].end, 50, 50);
  ExpectPoint(lines[1].end, 80, 50);

  // Left of the knee the text ends at the text point (width 5 without a
  // view).
  ASSERT_TRUE(Position({40, 30, 0}, {50, 50, 0}, {20, 90, 0}, kTwoPlaces));
  // The text's left end is 20 - 5 = 15, so the text grows away from the knee and does not run
  // across the leader.
  ExpectPoint(dim.ValueText().GetInsertionPoint(), 15, 50, "ends at the text point");
  ExpectPoint(dim.GetDef2(), 50, 50);

  // The knee on the text point: one leader piece.
  ASSERT_TRUE(Position({40, 30, 0}, {50, 50, 0}, {50, 50, 0}, kTwoPlaces));
  // The second piece would have no length, so it is left out.
  EXPECT_EQ(Lines(dim).size(), 1u);
}

TEST_F(AngleDatum, PositionNamesAndLatheLetters) {
  doc.coordinateNames[{'X', 30.0}] = "XA";
  ASSERT_TRUE(Position({30, 20, 0}, {50, 50, 0}, {80, 0, 0}, kTwoPlaces | DIM_USER_VARIABLE));
  // One named coordinate is enough to drop the axis letters from both lines: the second reads
  // 20.00, not Y20.00.
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "XA\n20.00");
  EXPECT_TRUE(dim.GetFlags() & DIM_USER_TEXT);

  enttest::RecordedView view;
  SetViewLatheMode(&view.view, true);
  ASSERT_TRUE(Position({30, 20, 0}, {50, 50, 0}, {80, 0, 0}, kTwoPlaces, &view.view));
  // In lathe mode the drawing's x is lettered Z and its y is lettered X. The values and their
  // order stay the same.
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "Z30.00\nX20.00");
  SetViewLatheMode(&view.view, false);
  ASSERT_TRUE(Position({30, 20, 0}, {50, 50, 0}, {80, 0, 0}, kTwoPlaces, &view.view));
  // The same view with the mode off gives the usual letters again, so they follow the mode and not
  // the mere presence of a view.
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "X30.00\nY20.00");
}

// ---- New layout at the first drawing ---------------------------------------------------------

TEST_F(AngleDatum, FirstDrawingLaysEachKindOutAgainAsItWas) {
  // The layouts are kept as functions because they all write to the same dimension. Each must be
  // made, recorded and drawn before the next one runs.
  const auto layouts = std::vector<std::function<int()>>{
      [&] { return Angular(alongX, alongY, {30, 40, 0}, kTwoPlaces | DIM_EXT_LINES); },
      [&] { return Angular(alongX, alongY, {3, 4, 0}, kTwoPlaces | DIM_TEXT_INLINE); },
      [&] { return Datum(kDimXDatum, {0, 0, 0}, {30, 20, 0}, {5, 50, 0}, kTwoPlaces | DIM_EXT_LINES); },
      [&] { return Datum(kDimYDatum, {0, 0, 0}, {20, 30, 0}, {50, 0, 0}, kTwoPlaces | DIM_EXT_LINES); },
      [&] { return Position({40, 30, 0}, {50, 50, 0}, {20, 0, 0}, kTwoPlaces); },
  };
  for (size_t i = 0; i < layouts.size(); ++i) {
    ASSERT_TRUE(layouts[i]()) << i;
    // A layout leaves the dimension marked for rebuilding. Without that mark the drawing would
    // have nothing to lay out again and the comparisons below would prove nothing.
    ASSERT_TRUE(dim.NeedsRebuild()) << i;
    // Copied into a string, because the pointer leads into a text that the new layout may replace.
    const std::string text = dim.ValueText().GetTextPtr();
    C3dPoint at, atAgain;
    dim.GetTextPoint(&at);
    const C3dPoint tip1 = dim.GetArrow1(), tip2 = dim.GetArrow2();
    const uint32_t flags = dim.GetFlags();
    const int pieces = dim.Geometry().GetCount();
    DrawOnce();
    EXPECT_FALSE(dim.NeedsRebuild()) << i;
    EXPECT_EQ(dim.ValueText().GetTextPtr(), text) << i;
    // The texts are measured on the device now; the points stay.
    dim.GetTextPoint(&atAgain);
    EXPECT_NEAR(atAgain.Distance(at), 0.0, 1e-4) << i;
    EXPECT_NEAR(dim.GetArrow1().Distance(tip1), 0.0, 1e-4) << i;
    EXPECT_NEAR(dim.GetArrow2().Distance(tip2), 0.0, 1e-4) << i;
    // The bit for outside arrows is left out on both sides, since it depends on the text width,
    // and the device may measure a width other than the fixed 5.
    EXPECT_EQ(dim.GetFlags() & ~DIM_ARROWS_OUTSIDE, flags & ~DIM_ARROWS_OUTSIDE) << i;
    EXPECT_EQ(dim.Geometry().GetCount(), pieces) << i;
  }

  // A moved text point of an angular dimension gives an arc through it.
  ASSERT_TRUE(Angular(alongX, alongY, {30, 40, 0}, kTwoPlaces));
  C3dPoint textPoint;
  dim.GetTextPoint(&textPoint);
  // The pick has to come before the stretch, since it selects the handle that Stretch then moves.
  // The value 0x40 shows that the text point was hit and not an arrow or a leg.
  ASSERT_EQ(dim.SelectByDistance(textPoint, 1.0), 0x40);
  dim.Stretch(C3dPoint(48, 64, 0), kStretchToPoint);
  DrawOnce();
  const auto arcs = Arcs(dim);
  ASSERT_EQ(arcs.size(), 1u);
  // The point (48, 64) is 80 from the vertex in the same direction as (30, 40), so only the radius
  // grows and the measured angle stays at 90 degrees.
  EXPECT_NEAR(arcs[0].radius, 80, 1e-3);
  EXPECT_EQ(std::string(dim.ValueText().GetTextPtr()), "90.00" + kDegree);
}
