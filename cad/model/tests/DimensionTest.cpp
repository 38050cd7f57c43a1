// The dimension entity and its linear, radius and diameter layouts: where
// the texts, arrows and generated lines go, the new layout at the first
// drawing, edits and transforms, and the archive record.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "DimensionTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "core/Exceptions.h"
#include "cadmodel/DimFormat.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderDimension.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Affine.h"

using namespace velder;
using cadtest::Bytes;

namespace {

// Lengths that pass through square roots or a fold of the angle are compared within this
// tolerance.
constexpr double kEps = 1e-6;
constexpr double kPi = 3.14159265358979;
constexpr int kTwoPlaces = static_cast<int>(2u << DIM_PLACES_MM_SHIFT);
// The values differ from one another, so an expected coordinate tells which size went into it: 21
// is 20 plus the offset, 21.25 is 20 plus the leader.
constexpr double kArrow = 2.5, kLeader = 1.25, kStandoff = 0.625, kOffset = 1.0;

// Answers yes to every question, so a layout can go on as if the user had agreed, and counts the
// questions. A count of 0 proves that nothing was asked.
struct CountingPrompts : IDimFormatPrompts {
  int asked = 0;
  bool EditTolerance(int, double&, double&) override { return ++asked, true; }
  bool EditUserText(CString&) override { return ++asked, true; }
  bool ConfirmEmptyText() override { return ++asked, true; }
};

using dimtest::ExpectPoint;
using dimtest::Lines;

// A test may lay out the same dimension several times. Each layout starts from the flags passed to
// it, not from bits such as DIM_TEXT_OUTSIDE that an earlier one set.
struct Dimensions : ::testing::Test {
  dimtest::DimDoc doc;
  CVelderDimension dim;
  void SetUp() override {
    RegisterCadModelClasses();
    doc.values[36] = 1.0;  // DIMSCALE
  }

  // Returns what the layout returns, 0 on failure. The points are local copies whose addresses go
  // to the layout.
  int Linear(int kind, C3dPoint d1, C3dPoint d2, C3dPoint text, int flags, double angle = 0.0,
             double scale = 1.0) {
    return dim.LayoutLinear(kind, &d1, &d2, &text, angle, scale, kArrow, kLeader, kStandoff, kOffset, flags, 0,
                            nullptr, &doc);
  }
  // The arrow defaults to 1.0 here and not to kArrow, which changes the sums that decide whether a
  // text fits.
  int Radial(int kind, const CVelderData& curve, C3dPoint pick, C3dPoint text, int flags, double arrow = 1.0) {
    // An arc gives its own centre; any other curve gives its start point, so pass only curves
    // whose start point is their centre, as the circles here.
    C3dPoint centre = dynamic_cast<const CVelderArc*>(&curve) ? dynamic_cast<const CVelderArc&>(curve).GetArc().centre
                                                             : curve.GetStartPoint();
    return dim.LayoutRadial(kind, &curve, &centre, &pick, &text, 1.0, arrow, kLeader, kStandoff, kOffset, flags, 0,
                            nullptr, &doc);
  }
};

}  // namespace

// ---- Linear layouts ----------------------------------------------------------------

TEST_F(Dimensions, HorizontalPickedRightToLeftStartsAtTheLeft) {
  ASSERT_TRUE(Linear(kDimHorizontal, {100, 0, 0}, {0, 0, 0}, {50, 20, 0},
                     kTwoPlaces | DIM_EXT_LINES | DIM_EXT_OVERSHOOT));
  // The tips take x from the definition points and y from the text point. The points picked at 100
  // and then 0 are exchanged, so the first tip is the left one.
  ExpectPoint(dim.GetArrow1(), 0, 20, "first tip");
  ExpectPoint(dim.GetArrow2(), 100, 20, "second tip");
  ExpectPoint(dim.GetDef1(), 0, 0, "first definition point");
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "100.00");
  EXPECT_EQ(dim.ValueText().GetAlignment(), 8);
  // The text point's y of 20 plus the offset of 1.
  ExpectPoint(dim.ValueText().GetInsertionPoint(), 50, 21, "text above the line");
  EXPECT_EQ(dim.GetFlags() & (DIM_TEXT_OUTSIDE | DIM_ARROWS_OUTSIDE), 0u);
  // Laid out without a view: measured again at the first drawing.
  EXPECT_TRUE(dim.NeedsRebuild());
  EXPECT_STREQ(doc.texts[0].c_str(), "100.00");

  // The dimension line, then each extension line from a standoff short of
  // its point to the leader beyond the line.
  const auto lines = Lines(dim);
  ASSERT_EQ(lines.size(), 3u);
  ExpectPoint(lines[0].start, 0, 20);
  ExpectPoint(lines[0].end, 100, 20);
  // The extension line starts at 0 + 0.625 and ends at 20 + 1.25 = 21.25.
  ExpectPoint(lines[1].start, 0, kStandoff);
  ExpectPoint(lines[1].end, 0, 20 + kLeader);
  ExpectPoint(lines[2].start, 100, kStandoff);
}

TEST_F(Dimensions, TextBeyondTheRightExtensionLine) {
  // Above the line: the line runs from the left tip under the whole text.
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {100, 0, 0}, {130, 20, 0}, kTwoPlaces));
  // The text point at x = 130 is past the right definition point at 100, which makes the layout
  // set this bit itself.
  EXPECT_TRUE(dim.GetFlags() & DIM_TEXT_OUTSIDE);
  EXPECT_EQ(dim.ValueText().GetAlignment(), 7);
  ExpectPoint(dim.ValueText().GetInsertionPoint(), 130, 21);
  auto lines = Lines(dim);
  ASSERT_FALSE(lines.empty());
  ExpectPoint(lines[0].start, 0, 20);
  // Without a view the text counts as 5 wide, so the line ends at 130 + 5 = 135.
  ExpectPoint(lines[0].end, 135, 20);

  // In line: middle left at the text point, the line continued from the
  // right tip up to it.
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {100, 0, 0}, {130, 20, 0}, kTwoPlaces | DIM_TEXT_INLINE));
  EXPECT_EQ(dim.ValueText().GetAlignment(), 4);
  ExpectPoint(dim.ValueText().GetInsertionPoint(), 130, 20);
  lines = Lines(dim);
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoint(lines[0].start, 100, 20);
  ExpectPoint(lines[0].end, 130, 20);
}

TEST_F(Dimensions, ArrowsTurnOutwardsWhenTheTextDoesNotFit) {
  // 3 arrows and the text width (5 without a view) reach the length 10.
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {10, 0, 0}, {5, 20, 0}, kTwoPlaces | DIM_TEXT_INLINE));
  EXPECT_TRUE(dim.GetFlags() & DIM_ARROWS_OUTSIDE);
  const auto lines = Lines(dim);
  ASSERT_EQ(lines.size(), 2u);  // a stub past each end, nothing between the tips
  // A stub is two arrows long: from 0 to -5 on the left, from 10 to 15 on the right.
  ExpectPoint(lines[0].end, -2 * kArrow, 20);
  ExpectPoint(lines[1].end, 10 + 2 * kArrow, 20);

  // Three arrows and the text take 3 × 2.5 + 5 = 12.5. A length of 12.6 is just above that, so the
  // arrows stay inside.
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {12.6, 0, 0}, {5, 20, 0}, kTwoPlaces | DIM_TEXT_INLINE));
  EXPECT_FALSE(dim.GetFlags() & DIM_ARROWS_OUTSIDE);
}

TEST_F(Dimensions, VerticalWithUprightTextIsAlwaysInLine) {
  // DIM_TEXT_INLINE is not passed; an upright text on a vertical line makes the layout set it.
  ASSERT_TRUE(Linear(kDimVertical, {0, 50, 0}, {0, 0, 0}, {20, 25, 0}, kTwoPlaces | DIM_TEXT_HORZ_IN_VERT));
  EXPECT_TRUE(dim.GetFlags() & DIM_TEXT_INLINE);
  EXPECT_EQ(dim.ValueText().GetAngleTenths(), 0);
  EXPECT_EQ(dim.ValueText().GetAlignment(), 5);
  // The points were picked from y = 50 down to 0, yet the first tip is the lower one.
  ExpectPoint(dim.GetArrow1(), 20, 0);

  ASSERT_TRUE(Linear(kDimVertical, {0, 50, 0}, {0, 0, 0}, {20, 25, 0}, kTwoPlaces));
  // Without the upright flag the text runs along the line, at 90 degrees or 900 tenths.
  EXPECT_EQ(dim.ValueText().GetAngleTenths(), 900);
}

TEST_F(Dimensions, AlignedAt135DegreesReadsAtMinus45) {
  // The line from (0, 0) to (-10, 10), text point 6√2 to its upper right.
  ASSERT_TRUE(Linear(kDimAligned, {0, 0, 0}, {-10, 10, 0}, {1, 11, 0}, kTwoPlaces, 135 * kPi / 180));
  // 135 degrees would turn the text upside down, so the direction is folded by half a turn to -45.
  // The text holds it as 360 - 45 = 315 degrees, in tenths 3150.
  EXPECT_NEAR(dim.GetAngle(), -kPi / 4, 1e-6);
  EXPECT_EQ(dim.ValueText().GetAngleTenths(), 3150);
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "14.14");
  // The text point lies (1 + 11) / √2 = 6√2 off the line, which moves both definition points by
  // (6, 6). (-10, 10) becomes (-4, 16) and comes first, because the folded direction runs from
  // upper left to lower right.
  ExpectPoint(dim.GetArrow1(), -4, 16, "first tip");
  ExpectPoint(dim.GetArrow2(), 6, 6, "second tip");
}

TEST_F(Dimensions, ValueIsTheLengthTimesTheScale) {
  doc.values[36] = 2.0;  // DIMSCALE
  // The length 10 times 2 gives 20.00. The scale passed and DIMSCALE are both 2 and must not be
  // multiplied together, which would give 40.00.
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {10, 0, 0}, {5, 20, 0}, kTwoPlaces, 0.0, 2.0));
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "20.00");
  EXPECT_DOUBLE_EQ(dim.GetScale(), 2.0);
  // The new layout at the first drawing keeps the stored scale.
  dim.Stretch({0, 5, 0}, kStretchWhole);
  enttest::RecordedView view;
  // The drawing finds its document through the view. The binding is taken back after the drawing,
  // while the local view still exists.
  BindViewDocument(&view.view, &doc);
  dim.Draw(&view.view, nullptr, 0, 0, -1);
  BindViewDocument(&view.view, nullptr);
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "20.00");
}

TEST_F(Dimensions, DefinitionPointOnTheDimensionLineHasNoExtensionLine) {
  // All three points coincide, so there is no length to derive a direction from; a division by it
  // would put NaN or infinity into the lines.
  ASSERT_TRUE(Linear(kDimParallel, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, kTwoPlaces | DIM_EXT_LINES));
  for (const C3dLine& line : Lines(dim)) EXPECT_TRUE(std::isfinite(line.end.x) && std::isfinite(line.end.y));
  // The first definition point already has y = 20, the height of the dimension line, so its
  // extension line would have no length and is left out.
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 20, 0}, {50, 0, 0}, {25, 20, 0}, kTwoPlaces | DIM_EXT_LINES));
  EXPECT_EQ(Lines(dim).size(), 2u);  // the dimension line and the second extension line
  // An aligned dimension whose stored angle was never set (or is not a
  // number) is laid out without hanging.
  for (const double angle : {1e32, std::nan("")}) {
    // At 1e32 subtracting half a turn changes nothing, since neighbouring doubles are much further
    // apart than that, and NaN fails every ordering comparison. A fold by repeated steps needs a
    // guard against both.
    ASSERT_TRUE(Linear(kDimAligned, {0, 0, 0}, {10, 0, 0}, {5, 5, 0}, kTwoPlaces, angle));
    EXPECT_TRUE(std::isfinite(dim.GetAngle()));
  }
}

// ---- Radius and diameter --------------------------------------------------------------

TEST_F(Dimensions, RadiusTextInsideAndOutsideTheCircle) {
  const CVelderCircle circle(C3dPoint(0, 0, 0), 20.0);
  // The point on the circle at 45 degrees, about (7.07, 7.07).
  const double r = 10 / std::sqrt(2.0);
  ASSERT_TRUE(Radial(kDimRadius, circle, {r, r, 0}, {3, 3, 0}, kTwoPlaces));
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "R 10.00");
  EXPECT_EQ(dim.ValueText().GetAngleTenths(), 450);  // folded, never upside down
  EXPECT_EQ(dim.ValueText().GetAlignment(), 8);
  EXPECT_FALSE(dim.GetFlags() & (DIM_TEXT_OUTSIDE | DIM_ARROWS_OUTSIDE));
  // The first tip is on the circle and the second at the centre.
  ExpectPoint(dim.GetArrow1(), r, r);
  ExpectPoint(dim.GetArrow2(), 0, 0);
  EXPECT_EQ(Lines(dim).size(), 1u);

  ASSERT_TRUE(Radial(kDimRadius, circle, {r, r, 0}, {3, 3, 0}, kTwoPlaces | DIM_TEXT_INLINE));
  auto lines = Lines(dim);
  ASSERT_EQ(lines.size(), 2u);  // broken around the text
  // The radius of 10 less the text width of 5 leaves 5, which is 2.5 on either side of a text at
  // the middle of the line.
  EXPECT_NEAR(lines[0].SpanLength(), 2.5, kEps);

  ASSERT_TRUE(Radial(kDimRadius, circle, {r, r, 0}, {20, 20, 0}, kTwoPlaces));
  // (20, 20) is about 28.3 from the centre and so outside the radius of 10. The text then lies
  // level instead of following the radius.
  EXPECT_TRUE(dim.GetFlags() & DIM_TEXT_OUTSIDE);
  EXPECT_EQ(dim.ValueText().GetAngleTenths(), 0);
  EXPECT_EQ(dim.ValueText().GetAlignment(), 7);
  ExpectPoint(dim.ValueText().GetInsertionPoint(), 20, 21);
  lines = Lines(dim);
  ASSERT_EQ(lines.size(), 3u);
  ExpectPoint(lines[0].start, 20, 20, "shoulder");
  // The shoulder runs under the text for its width, 20 + 5 = 25.
  ExpectPoint(lines[0].end, 25, 20, "shoulder under the text");
  ExpectPoint(lines[1].start, r, r, "leader from the circle");
  ExpectPoint(lines[1].end, 20, 20, "leader to the shoulder");
}

TEST_F(Dimensions, DiameterWhoseTextDoesNotFit) {
  const CVelderCircle circle(C3dPoint(0, 0, 0), 6.0);
  // Three arrows of 1 and the text width of 5 make 8, more than the diameter of 6, so the arrows
  // turn outwards.
  ASSERT_TRUE(Radial(kDimDiameter, circle, {3, 0, 0}, {0.5, 0.2, 0}, kTwoPlaces | DIM_TEXT_INLINE));
  // The escapes are the UTF-8 bytes of the diameter sign. The blank after them also ends the
  // second escape, which would otherwise take in the digit.
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "\xC3\x98 6.00");
  EXPECT_TRUE(dim.GetFlags() & DIM_ARROWS_OUTSIDE);
  const auto lines = Lines(dim);
  ASSERT_EQ(lines.size(), 2u);
  // From the circle at 3 the stub goes on for two arrows: 3 + 2 × 1 = 5.
  ExpectPoint(lines[0].end, 5, 0);
  ExpectPoint(lines[1].end, -5, 0);
}

TEST_F(Dimensions, RadiusOfAnArcTakesThePointOnItsSpanOrFails) {
  const CVelderArc arc(C3dPoint(0, 0, 0), 10.0, 0.0, 90.0);
  const double r = 10 / std::sqrt(2.0);
  // The pick is at 225 degrees, off the span from 0 to 90, but the point opposite it, at 45, is on
  // the span and is taken.
  ASSERT_TRUE(Radial(kDimRadius, arc, {-r, -r, 0}, {3, 3, 0}, kTwoPlaces));
  ExpectPoint(dim.GetArrow1(), r, r);
  // Here the pick is at 135 degrees and its opposite at 315. Neither is on the arc, so the layout
  // fails with 0.
  EXPECT_EQ(Radial(kDimRadius, arc, {-r, r, 0}, {3, 3, 0}, kTwoPlaces), 0);
}

// ---- The entity ---------------------------------------------------------------------------

TEST_F(Dimensions, NoArrowsBelowTheSmallestSize) {
  const int flags = kTwoPlaces | DIM_ARROW_FILLED;
  C3dPoint a(0, -50, 0), b(100, -50, 0), t(50, -30, 0);
  dim.LayoutLinear(kDimHorizontal, &a, &b, &t, 0, 1, 0.005, kLeader, kStandoff, kOffset, flags, 0, nullptr, &doc);
  const C3dRect box = dim.BoxSpan(), extent = dim.GetExtent();
  // With arrows too small to be drawn the extent must not grow beyond the box of the lines and
  // texts, even though the filled flag is set.
  EXPECT_DOUBLE_EQ(extent.low.y, box.low.y);
  EXPECT_DOUBLE_EQ(extent.high.y, box.high.y);
  EXPECT_DOUBLE_EQ(extent.high.x, box.high.x);

  // The first layout was given the addresses of these points, so they are set afresh before the
  // second.
  a = C3dPoint(0, -50, 0), b = C3dPoint(100, -50, 0), t = C3dPoint(50, -30, 0);
  dim.LayoutLinear(kDimHorizontal, &a, &b, &t, 0, 1, 5.0, kLeader, kStandoff, kOffset, flags, 0, nullptr, &doc);
  // An arrow of 5 is drawn, and its width reaches below the box.
  EXPECT_LT(dim.GetExtent().low.y, dim.BoxSpan().low.y);
}

TEST_F(Dimensions, FirstDrawingLaysOutAgainWithoutAsking) {
  CountingPrompts prompts;
  // The prompts are shared by all dimensions. The former ones are kept and put back below, before
  // the local object goes out of scope.
  IDimFormatPrompts* previous = CDimFormat::SetPrompts(&prompts);
  dim.SetAttributes(0, nullptr, &doc.drawingLayer, -1);
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces));
  // A user-text dimension whose text is empty would ask for the text.
  dim.SetFlags(dim.GetFlags() | DIM_USER_TEXT);
  dim.ValueText().ClearText();
  // Counts from here on, so a question asked by the layout above would not be put down to the
  // drawing.
  prompts.asked = 0;
  enttest::RecordedView view;
  BindViewDocument(&view.view, &doc);
  dim.Draw(&view.view, nullptr, 0, 0, -1);
  BindViewDocument(&view.view, nullptr);
  CDimFormat::SetPrompts(previous);
  EXPECT_EQ(prompts.asked, 0);
  // The drawing has a view to measure the text with, so no further layout is due.
  EXPECT_FALSE(dim.NeedsRebuild());
  // The empty user text is replaced by the measured value instead of a question.
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "100.00");
  EXPECT_EQ(Lines(dim).size(), 1u);
  // The layout had left "100.00" here; the drawing must not leave a text behind that a later
  // dimension could take up.
  EXPECT_TRUE(doc.texts[0].IsEmpty());
}

TEST_F(Dimensions, TurnedHorizontalBecomesAligned) {
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces));
  CAffine turn;
  turn.Rotate(C3dPoint(0, 0, 0), 30 * kPi / 180);
  dim.Transform(&turn);
  // A horizontal dimension measures along x, which after the turn would give 86.60. As an aligned
  // one at 30 degrees it still measures 100.
  EXPECT_EQ(dim.GetKind(), kDimAligned);
  EXPECT_NEAR(dim.GetAngle(), 30 * kPi / 180, 1e-6);
  ExpectPoint(dim.GetDef2(), 100 * std::cos(kPi / 6), 50);
  // The angles add up, 30 + 30 = 60, and the lines already generated turn along with the
  // dimension.
  dim.Transform(&turn);
  EXPECT_NEAR(dim.GetAngle(), 60 * kPi / 180, 1e-6);
  for (const C3dLine& line : Lines(dim)) EXPECT_NEAR(line.angle, 60 * kPi / 180, 1e-9);
}

TEST_F(Dimensions, StretchKeepsOnlyTheUsersText) {
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces));
  // The selection decides which point the following Stretch moves, so it has to come first.
  dim.SelectByDistance(C3dPoint(100, 0, 0), 1.0);
  dim.Stretch(C3dPoint(120, 0, 0), kStretchToPoint);
  ExpectPoint(dim.GetDef2(), 120, 0);
  // The measured "100.00" no longer fits the new length, so text and lines are dropped until the
  // next layout.
  EXPECT_TRUE(dim.ValueText().IsEmpty());
  EXPECT_TRUE(dim.Geometry().IsEmpty());
  EXPECT_TRUE(dim.NeedsRebuild());

  // With DIM_USER_TEXT the layout reads this text instead of writing a measured one, so it must be
  // set before the call.
  doc.texts[0] = "Długość";
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces | DIM_USER_TEXT));
  dim.SelectByDistance(C3dPoint(50, 20, 0), 1.0);
  // Mode 0 takes the point as an offset: the text moves up by 10 and its wording stays.
  dim.Stretch(C3dPoint(0, 10, 0), 0);
  EXPECT_STREQ(dim.ValueText().GetTextPtr(), "Długość");
}

TEST_F(Dimensions, MovingARadialCentreToAPointMovesTheWholeDimension) {
  const CVelderCircle circle(C3dPoint(0, 0, 0), 20.0);
  ASSERT_TRUE(Radial(kDimRadius, circle, {10, 0, 0}, {20, 5, 0}, kTwoPlaces));
  dim.SelectByDistance(C3dPoint(0, 0, 0), 1.0);
  dim.Stretch(C3dPoint(5, 5, 0), kStretchToPoint);
  // The centre goes from (0, 0) to (5, 5), and the point on the circle follows by the same amount,
  // from (10, 0) to (15, 5).
  ExpectPoint(dim.GetDef2(), 15, 5);
  // By an offset only the centre moves, so the radius changes.
  dim.SelectByDistance(C3dPoint(5, 5, 0), 1.0);
  dim.Stretch(C3dPoint(-5, -5, 0), 0);
  ExpectPoint(dim.GetDef1(), 0, 0);
  ExpectPoint(dim.GetDef2(), 15, 5);
  // The points are now √(15² + 5²), about 15.8, apart; setting the size brings them back to 5.
  dim.SetRadialSize(5.0);
  EXPECT_NEAR(dim.GetDef1().Distance(dim.GetDef2()), 5.0, kEps);
}

TEST_F(Dimensions, ArchiveWritesTheSecondTextOnlyWhenItHasCharacters) {
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces));
  dim.SetAttributes(0, nullptr, nullptr, 5);
  const Bytes plain = cadtest::Store([&](CArchive& ar) { dim.Serialize(ar); });
  // Makes sure that the index read next exists. That index depends on the fields before it and
  // shifts if one is added or resized.
  ASSERT_GT(plain.size(), 40u);
  EXPECT_EQ(plain[36], 0);  // the word after flags, kind, six sizes and rebuild
  dim.ExtraText().SetText("+0.1");
  const Bytes withSecond = cadtest::Store([&](CArchive& ar) { dim.Serialize(ar); });
  // The word is 1 when a second text follows in the record; the reader needs it to know whether to
  // expect one.
  EXPECT_EQ(withSecond[36], 1);
  EXPECT_GT(withSecond.size(), plain.size());

  CVelderDimension back;
  cadtest::Load(withSecond, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_STREQ(back.ExtraText().GetTextPtr(), "+0.1");
  EXPECT_STREQ(back.ValueText().GetTextPtr(), "100.00");
  // The value text takes the colour of its dimension.
  EXPECT_EQ(back.ValueText().GetColour(), 5);
  EXPECT_EQ(back.GetColour(), 5);
  EXPECT_EQ(back.Geometry().GetCount(), dim.Geometry().GetCount());
  ExpectPoint(back.GetArrow2(), 100, 20);

  CVelderDimension noSecond;
  cadtest::Load(plain, [&](CArchive& ar) { noSecond.Serialize(ar); });
  EXPECT_TRUE(noSecond.ExtraText().IsEmpty());

  // A cut record leaves the dimension as it was.
  Bytes cut(withSecond.begin(), withSecond.end() - 3);
  // Three bytes short, the record fails near its end, after most of it has been read. Nothing may
  // be put into the dimension before the reading is complete.
  EXPECT_THROW(cadtest::Load(cut, [&](CArchive& ar) { back.Serialize(ar); }), CArchiveException);
  EXPECT_STREQ(back.ExtraText().GetTextPtr(), "+0.1");
  EXPECT_EQ(back.Geometry().GetCount(), dim.Geometry().GetCount());
}

TEST_F(Dimensions, VersionTenDrawingsReadNonAngularScaleAsOne) {
  doc.values[36] = 3.0;
  // The layout stores the drawing's DIMSCALE of 3, although Linear passes 1.
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces));
  Bytes bytes = cadtest::Store([&](CArchive& ar) { dim.Serialize(ar); });
  doc.version = 10;
  // Takes the bytes by value and moves them into the file, so the same record can be loaded again
  // under another version.
  auto load = [&](Bytes b) {
    CVelderDimension out;
    CMemFile file(std::move(b));
    CArchive ar(&file, CArchive::load);
    // Serialize learns the version of the drawing from the archive's document, so this must be set
    // before the call.
    ar.m_pDocument = &doc;
    out.Serialize(ar);
    return std::pair<double, int>(out.GetScale(), out.GetKind());
  };
  EXPECT_DOUBLE_EQ(load(bytes).first, 1.0);
  doc.version = 11;
  EXPECT_DOUBLE_EQ(load(bytes).first, 3.0);
  doc.version = 10;
  // The kind follows the four bytes of the flags. Changing it in the record avoids laying out an
  // angular dimension.
  bytes[4] = static_cast<BYTE>(kDimAngle);  // the kind: an angular dimension keeps its arrow direction
  const auto angular = load(bytes);
  EXPECT_EQ(angular.second, kDimAngle);
}

TEST_F(Dimensions, CopiesTakeTheGeometryOnlyWhenAsked) {
  ASSERT_TRUE(Linear(kDimHorizontal, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces | DIM_EXT_LINES));
  // The second argument decides whether the generated lines are copied; the copy with 1 has the
  // texts as well.
  const CVelderDimension bare(dim, 0), full(dim, 1);
  EXPECT_TRUE(bare.Geometry().IsEmpty());
  EXPECT_EQ(full.Geometry().GetCount(), dim.Geometry().GetCount());
  EXPECT_STREQ(full.ValueText().GetTextPtr(), "100.00");
  CString name;
  EXPECT_STREQ(full.GetKindName(name).c_str(), "Poziomo");
}

TEST_F(Dimensions, NewFlagsCarryTheDrawingsFormatUnitsAndPlaces) {
  doc.settings = {{13, DIM_EXT_LINES | DIM_ARROW_FILLED}, {14, 3}, {15, 2}};
  // Setting 14, here 3, goes into the four bits from bit 24, and setting 15, here 2, into those
  // from bit 28: together 0x23000000.
  EXPECT_EQ(CVelderDimension::DefaultFlags(doc), DIM_EXT_LINES | DIM_ARROW_FILLED | DIM_METRIC | 0x23000000u);
  doc.units = 1;
  // With units 1 the metric bit goes, while the format bits and both numbers of places stay.
  EXPECT_EQ(CVelderDimension::DefaultFlags(doc), DIM_EXT_LINES | DIM_ARROW_FILLED | 0x23000000u);
}
