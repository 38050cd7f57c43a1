#include <gtest/gtest.h>

#include <cmath>

#include "toolpath/Span.h"
#include "wedm/geometry/Arrow.h"
#include "wedm/geometry/Startup.h"
#include "wedm/geometry/Span.h"
#include "wedm/testing/WireStandIns.h"

namespace wedm {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

TEST(WedmArrow, TriangleIsCentredOnThePoint) {
  const CArrow arrow(C3dPoint(0, 0, 2), 10.0, 5.0, 0.0, CArrow::kTriangle);
  const C3dLine* l1 = arrow.GetLine(1);
  const C3dLine* l2 = arrow.GetLine(2);
  ASSERT_TRUE(l1 && l2 && arrow.GetLine(3));
  // The tip lies half the diagonal of the 10 by 5 box from the centre, while the base is at half
  // the length, 5, with corners at plus and minus 2.5.
  EXPECT_NEAR(l1->start.x, -0.5 * std::sqrt(125.0), 1e-12);  // ≈ −5.590
  EXPECT_NEAR(l1->start.y, 0.0, 1e-12);
  EXPECT_NEAR(l1->end.x, 5.0, 1e-12);
  EXPECT_NEAR(l1->end.y, 2.5, 1e-12);
  EXPECT_NEAR(l2->end.x, 5.0, 1e-12);
  EXPECT_NEAR(l2->end.y, -2.5, 1e-12);
  EXPECT_EQ(l1->start.z, 2.0);
  testing::CRecordingWireDevice device;
  arrow.Draw(device);
  ASSERT_EQ(device.calls.size(), 3u);
  EXPECT_EQ(device.calls[1], "DrawLine (5.000,2.500)-(5.000,-2.500)");
}

TEST(WedmArrow, FilledKindsFillAndOtherKindsDrawTheirParts) {
  struct Case {
    int kind;
    std::vector<std::string> calls;
  } cases[] = {
      {CArrow::kFilledTriangle, {"BeginFill", "DrawLine", "DrawLine", "DrawLine", "EndFill", "FillPath 0"}},
      {CArrow::kCircle, {"DrawCircle (1.000,1.000) 2.000"}},
      {CArrow::kFilledCircle, {"BeginFill", "DrawCircle (1.000,1.000) 2.000", "EndFill", "FillPath 0"}},
      {CArrow::kCross, {"DrawLine", "DrawLine"}},
      {CArrow::kStroke, {"DrawLine"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The angle of 0.3 gives the lines awkward coordinates, so the table names only their calls; a
    // circle does not depend on the angle and is given in full.
    const CArrow arrow(C3dPoint(1, 1, 0), 4.0, 2.0, 0.3, c.kind);
    testing::CRecordingWireDevice device;
    arrow.Draw(device);
    ASSERT_EQ(device.calls.size(), c.calls.size());
    for (size_t i = 0; i < c.calls.size(); ++i) {
      // Only as many characters as the expected text has are compared, so "DrawLine" matches
      // whatever its coordinates.
      EXPECT_EQ(device.calls[i].substr(0, c.calls[i].size()), c.calls[i]);
    }
  }
}

TEST(WedmArrow, CircleExtentAndEmptyKinds) {
  const CArrow circle(C3dPoint(1, 1, 0), 4.0, 0.0, 0.0, CArrow::kCircle);
  // The circle is held as two arcs. A size of 4 is the diameter, so the first arc runs from x 1 -
  // 2 = -1 to 1 + 2 = 3.
  ASSERT_TRUE(circle.GetArc(1) && circle.GetArc(2));
  EXPECT_EQ(circle.GetArc(1)->dir, 1);
  EXPECT_EQ(circle.GetArc(1)->start.x, -1.0);
  EXPECT_EQ(circle.GetArc(1)->end.x, 3.0);
  const C3dRect box = circle.GetExtent();
  EXPECT_NEAR(box.low.x, -1.0, 1e-9);
  EXPECT_NEAR(box.high.x, 3.0, 1e-9);
  EXPECT_NEAR(box.low.y, -1.0, 1e-9);
  EXPECT_NEAR(box.high.y, 3.0, 1e-9);
  // Unknown kinds are stored as 0. Their extent is a box at zero, not one round the arrow's point
  // (5,5).
  for (int kind : {0, 7, -1}) {
    const CArrow none(C3dPoint(5, 5, 0), 4.0, 2.0, 0.0, kind);
    EXPECT_EQ(none.GetKind(), 0);
    const C3dRect zero = none.GetExtent();
    EXPECT_EQ(zero.low.x, 0.0);
    EXPECT_EQ(zero.high.y, 0.0);
    testing::CRecordingWireDevice device;
    none.Draw(device);
    EXPECT_TRUE(device.calls.empty());
  }
}

TEST(WedmArrow, StrokeOfNoWidthIsCentredAlongTheDirection) {
  const CArrow stroke(C3dPoint(2, 3, 0), 6.0, 0.0, kPi / 2, CArrow::kStroke);
  const C3dLine* l = stroke.GetLine(1);
  ASSERT_NE(l, nullptr);
  EXPECT_NEAR(l->start.x, 2.0, 1e-12);
  // Length 6 centred on y 3 and turned a quarter turn runs from 3 + 3 = 6 down to 0.
  EXPECT_NEAR(l->start.y, 6.0, 1e-12);
  EXPECT_NEAR(l->end.y, 0.0, 1e-12);
  EXPECT_EQ(stroke.GetLine(2), nullptr);
}

TEST(WedmStartup, ArcToleranceTangentToleranceAndChordStep) {
  // A failed EXPECT does not leave the test, so the saved values are still put back at the end.
  const double savedArc = g_dArcTolerance;
  const double savedTangent = g_dTangentTolerance;
  testing::CWireSettingsStandIn settings;
  StartGeometry(&settings);
  EXPECT_EQ(g_dArcTolerance, 0.01);
  EXPECT_EQ(g_dTangentTolerance, 0.0001);
  settings.tangentTolerance = 0.0;
  StartGeometry(&settings);
  // A setting of 0 is not usable as a tolerance and is replaced by the repair value, ten times
  // finer than the default.
  EXPECT_EQ(g_dTangentTolerance, 0.00001);

  // Radius 0 makes the value under the root negative, so the step falls back to the tolerance
  // itself.
  EXPECT_EQ(GetArcChordStep(0.0), 0.01);
  EXPECT_DOUBLE_EQ(GetArcChordStep(10.0), std::sqrt(2 * 10 * 0.01 - 0.01 * 0.01));
  // A tolerance not above 0 (or not a number) is taken as 1e-6: the step is
  // never 0 and the chord count stays bounded.
  for (double t : {0.0, -1.0, std::nan("")}) {
    g_dArcTolerance = t;
    EXPECT_GT(GetArcChordStep(10.0), 0.0);
    EXPECT_EQ(GetArcChordStep(0.0), kMinChordTolerance);
    // Length 1e9 over a step of 1e-6 asks for 1e15 chords, far beyond an int, so the cap must act
    // first.
    EXPECT_EQ(GetArcChordCount(1e9, 0.0), kMaxArcChords);
  }
  g_dArcTolerance = 0.01;
  // An arc of no length still gets one chord.
  EXPECT_EQ(GetArcChordCount(0.0, 10.0), 1);
  g_dArcTolerance = savedArc;
  g_dTangentTolerance = savedTangent;
}

TEST(WedmStartup, SettingDefaults) {
  const testing::CWireSettingsStandIn settings;
  EXPECT_EQ(settings.GetPreferences(), 0x7C7014u);
  EXPECT_EQ(settings.GetWireMode(), 2);
  EXPECT_EQ(settings.GetAnimateTolerance(), 5.0);
  EXPECT_EQ(settings.GetStackedTabs(), 1);
  EXPECT_EQ(settings.GetScreenColor(1), 0xF0F5F0u);
  EXPECT_EQ(settings.GetScreenColor(16), 0xFF00FFu);
  // Colour numbers run from 1 to 16; one past the end gives 0.
  EXPECT_EQ(settings.GetScreenColor(17), 0u);
}

}  // namespace wedm
