// The involute design: defaults, the pitch relations, the nominal tooth and
// the tooth solved back from its span, pins and chordal thickness, the
// refusals (which leave the design as it was), the largest fillets and the
// rack.
#include "gears/GearDesigner.h"

#include <gtest/gtest.h>

#include <cmath>

#include "GearTestSupport.h"
#include "core/StringTable.h"
#include "gears/InvoluteFit.h"

using namespace zovor;
using namespace geartest;

namespace {

// For values that follow from a closed formula; the pitch codes use 1e-9 and the fillets' contact
// with the involute 2e-4 of the base radius.
constexpr double kExact = 1e-12;

// The involute function tan α − α.
double Inv(double a) { return std::tan(a) - a; }

}  // namespace

TEST(GearDesignerTest, MetricAndInchDefaults) {
  const CGearDesigner metric = Solved(1);
  EXPECT_EQ(metric.m_Valid, 1);
  EXPECT_EQ(metric.m_Teeth, 14);
  // Module 1 gives addendum 1 and dedendum 1.25, so the tip is 14 + 2 = 16 and the root 14 - 2.5 =
  // 11.5.
  EXPECT_DOUBLE_EQ(metric.m_PitchDiameter, 14.0);
  EXPECT_DOUBLE_EQ(metric.m_TipDiameter, 16.0);
  EXPECT_DOUBLE_EQ(metric.m_RootDiameter, 11.5);
  EXPECT_NEAR(metric.m_BaseDiameter, 14.0 * std::cos(20.0 * kDegToRad), kExact);
  // Half of the pitch angle 2π / 14: tooth and gap are equally wide at the pitch circle.
  EXPECT_NEAR(metric.m_AngularThickness[0], kPi / 14.0, kExact);
  EXPECT_EQ(metric.m_ObservedPitchAngle, metric.m_NominalPitchAngle);
  EXPECT_EQ(metric.m_ArcSegments, 20);
  EXPECT_EQ(metric.m_Reserved1, 1);
  // The involute polar angle at the pitch circle is inv α.
  EXPECT_NEAR(InvolutePolarAngle(1.0, 20.0, 14, 7.0), Inv(20.0 * kDegToRad), kExact);
  EXPECT_EQ(InvolutePolarAngle(1.0, 20.0, 14, 6.0), 0.0);  // inside the base circle
  EXPECT_EQ(InvolutePolarAngle(1.0, 20.0, 14, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(HalfPitchAngle(1.0, 20.0, 14, 7.0), kPi / 14.0);

  const CGearDesigner inch = Solved(2);
  EXPECT_DOUBLE_EQ(inch.m_DiametralPitch, 8.0);
  // 25.4 / 8 = 3.175 and 14 * 3.175 = 44.45: an inch gear keeps its lengths in millimetres too,
  // and 44.45 / 25.4 = 1.75 inches.
  EXPECT_NEAR(inch.m_Module, 3.175, kExact);
  EXPECT_NEAR(inch.m_PitchDiameter, 44.45, kExact);
  EXPECT_NEAR(inch.m_Addendum, 3.175, kExact);
  EXPECT_NEAR(MmToInch(inch.m_PitchDiameter), 1.75, kExact);
  EXPECT_EQ(InchToMm(2.0), 50.8);
}

TEST(GearDesignerTest, PitchRelationCodes) {
  // With code 5, 50.4 / 2 = 25.2 teeth snaps to 25, which brings the diameter back to 50. Code 20
  // first gets the module from the circular pitch, 2π / π = 2. With code 7 the module, diametral
  // pitch, diameter and teeth must come back unchanged.
  struct Case {
    int code;
    double m, dp, cp, pd;
    int z;
    double wantM, wantDp, wantPd;
    int wantZ;
  } cases[] = {
      {5, 2.0, 0, 0, 50.4, 0, 2.0, 12.7, 50.0, 25},     // teeth from module and diameter, snapped
      {6, 0, 10.0, 0, 63.0, 0, 2.54, 10.0, 63.5, 25},   // from diametral pitch and diameter
      {9, 1.5, 0, 0, 0, 30, 1.5, 25.4 / 1.5, 45.0, 30},
      {10, 0, 8.0, 0, 0, 14, 3.175, 8.0, 44.45, 14},
      {12, 0, 0, 0, 60.0, 24, 2.5, 10.16, 60.0, 24},
      {20, 0, 0, 2.0 * kPi, 50.4, 0, 2.0, 12.7, 50.0, 25},  // circular pitch: as code 5
      {24, 0, 0, kPi, 0, 30, 1.0, 25.4, 30.0, 30},          // as code 9
      {7, 1.0, 2.0, 3.0, 4.0, 5, 1.0, 2.0, 4.0, 5},         // an incomplete pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    double m = c.m, dp = c.dp, cp = c.cp, pd = c.pd;
    int32_t z = c.z;
    ResolvePitch(c.code, m, dp, cp, pd, z);
    EXPECT_EQ(z, c.wantZ);
    EXPECT_NEAR(m, c.wantM, 1e-9);
    EXPECT_NEAR(dp, c.wantDp, 1e-9);
    EXPECT_NEAR(pd, c.wantPd, 1e-9);
    // The row for code 7 passes cp = 3.0 with module 1, which does not satisfy cp = π * m.
    if (c.code != 7) {
      EXPECT_NEAR(cp, kPi * m, 1e-9);
    }
  }
}

TEST(GearDesignerTest, MeasurementsOfTheNominalToothGiveItBack) {
  // Odd counts matter for the pins, as no gap then lies exactly opposite another. With 61 teeth at
  // 25 degrees the root circle (117) is outside the base circle (110.6); with 14 teeth at 20
  // degrees it is inside.
  struct Case {
    const char* what;
    int z;
    double alpha;
    int external;
  } cases[] = {
      {"even", 14, 20.0, 1}, {"odd", 15, 20.0, 1}, {"root outside base", 61, 25.0, 1},
      {"internal even", 40, 20.0, 0}, {"internal odd", 41, 20.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CGearDesigner nominal = Solved(1, [&](CGearDesigner& d) {
      d.m_Module = 2.0;
      d.m_Teeth = c.z;
      d.m_PressureAngle = c.alpha;
      d.m_External = c.external;
      d.ApplyPitchRelations(9);
      d.Reset();
    });
    const double z = c.z, rb = nominal.m_BaseDiameter / 2.0;
    ASSERT_NEAR(nominal.m_AngularThickness[0], kPi / z, kExact);
    for (int k : {1, 3}) {
      // Base tangent length: k − 1 base pitches and one base arc thickness.
      const double span = (k - 1) * kTwoPi / z * rb + rb * nominal.m_AngularThickness[1];
      // A new copy for each measurement keeps one solved result from hiding an error in the next.
      CGearDesigner d = nominal;
      ASSERT_TRUE(d.Modify(kModifySpan, k, span).Succeeded());
      EXPECT_NEAR(d.m_AngularThickness[0], kPi / z, kExact) << "span over " << k;
    }
    CGearDesigner pins = nominal;
    // A pin that sits in the gap: 1.728 m over an external gear, smaller
    // between the teeth of an internal one.
    const double d = c.external ? 1.728 * 2.0 : 1.2;
    // OverPins works out the measurement forwards from the nominal tooth and Modify solves it
    // back, so the two must treat odd counts alike.
    ASSERT_TRUE(pins.Modify(kModifyPins, OverPins(nominal, d), d).Succeeded());
    EXPECT_NEAR(pins.m_AngularThickness[0], kPi / z, kExact) << "pins";
    EXPECT_NEAR(pins.m_ObservedPitchAngle, pins.m_NominalPitchAngle, kExact);
    CGearDesigner thickness = nominal;
    ASSERT_TRUE(thickness.Modify(kModifyThickness, nominal.m_ChordThickness[0], nominal.m_PitchDiameter / 2.0)
                    .Succeeded());
    EXPECT_NEAR(thickness.m_AngularThickness[0], kPi / z, kExact) << "thickness";
  }
}

TEST(GearDesignerTest, PinsThatMissTheInvoluteAreRefused) {
  CGearDesigner d = Solved(1);
  d.m_Addendum = 1.5;  // the diameters change before the pins are tried
  // Taken after the addendum edit but before Modify. The tip diameter must follow the new
  // addendum, 14 + 2 * 1.5 = 17, even though the pins are refused, while the thicknesses must keep
  // exactly these values.
  const double before[4] = {d.m_ArcThickness[0], d.m_ArcThickness[1], d.m_ChordThickness[0],
                            d.m_AngularThickness[1]};
  // Pin centres on a circle inside the base circle (13.16 mm).
  const CEngineStatus status = d.Modify(kModifyPins, 13.0, 0.5);
  EXPECT_TRUE(status.Failed());
  EXPECT_EQ(status.GetMessageId(), IDS_GEAR_FEATURE_TOO_SMALL);
  EXPECT_EQ(d.m_Valid, 1);
  EXPECT_DOUBLE_EQ(d.m_TipDiameter, 17.0);
  const double after[4] = {d.m_ArcThickness[0], d.m_ArcThickness[1], d.m_ChordThickness[0],
                           d.m_AngularThickness[1]};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(before[i], after[i]);
}

TEST(GearDesignerTest, RefusalsLeaveTheDesignAsItWas) {
  struct Case {
    const char* what;
    // Changes the design before the call; null where the arguments alone bring the refusal.
    void (*edit)(CGearDesigner&);
    int mode;
    double v1, v2;
    UINT message;
  } cases[] = {
      {"unknown change", nullptr, 6, 0, 0, IDS_GEAR_UNKNOWN_CHANGE},
      {"negative change", nullptr, -1, 0, 0, IDS_GEAR_UNKNOWN_CHANGE},
      {"no teeth", [](CGearDesigner& d) { d.m_Teeth = 0; }, 0, 0, 0, IDS_GEAR_OUT_OF_RANGE},
      {"too many teeth", [](CGearDesigner& d) { d.m_Teeth = 10000; }, 0, 0, 0, IDS_GEAR_OUT_OF_RANGE},
      {"module 0", [](CGearDesigner& d) { d.m_Module = 0.0; }, 1, 1.0, 0, IDS_GEAR_OUT_OF_RANGE},
      {"module NaN", [](CGearDesigner& d) { d.m_Module = std::nan(""); }, 0, 0, 0, IDS_GEAR_OUT_OF_RANGE},
      {"pressure angle 0", [](CGearDesigner& d) { d.m_PressureAngle = 0.0; }, 2, 1.0, 0, IDS_GEAR_OUT_OF_RANGE},
      {"pressure angle 90", [](CGearDesigner& d) { d.m_PressureAngle = 90.0; }, 0, 0, 0, IDS_GEAR_OUT_OF_RANGE},
      {"addendum not a number", nullptr, 1, std::nan(""), 0, IDS_GEAR_OUT_OF_RANGE},
      {"span with no teeth", [](CGearDesigner& d) { d.m_Teeth = 0; }, 3, 2, 4.0, IDS_GEAR_FEATURE_TOO_SMALL},
      {"radius inside the base circle", nullptr, 5, 1.0, 6.0, IDS_GEAR_FEATURE_TOO_SMALL},
      {"thickness above the diameter", nullptr, 5, 15.0, 7.0, IDS_GEAR_FEATURE_TOO_SMALL},
      {"span of infinity", nullptr, 3, 2, HUGE_VAL, IDS_GEAR_FEATURE_TOO_SMALL},
  };
  // Two of the limits by number: radius 6.0 is inside the base radius 6.578, and a chord of 15
  // cannot fit a circle of radius 7, whose diameter is 14.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGearDesigner d = Solved(1);
    d.m_Valid = 0;  // a refusal leaves the flag alone too
    if (c.edit) c.edit(d);
    // Taken after the edit, so that the edit itself does not count as a change. Comparing bytes
    // also lets the NaN module match itself, which == on doubles would not.
    const std::vector<BYTE> before = Store(d);
    const double observed = d.m_ObservedPitchAngle;
    const CEngineStatus status = d.Modify(c.mode, c.v1, c.v2);
    EXPECT_TRUE(status.Failed());
    EXPECT_EQ(status.GetMessageId(), c.message);
    EXPECT_EQ(Store(d), before);
    EXPECT_EQ(d.m_ObservedPitchAngle, observed);
  }
  RegisterGearMessages();
  const CString first = "GearDesigner : Error 5, an unknown command changing addendum or dedendum.\n";
  // Left cuts the loaded text to this length, so just its first line is compared.
  EXPECT_EQ(LoadResString(IDS_GEAR_UNKNOWN_CHANGE).Left(first.GetLength()), first);
  EXPECT_EQ(LoadResString(IDS_GEAR_FEATURE_TOO_SMALL),
            "The observed feature is too small, it does not touch the involute curve.");
  EXPECT_FALSE(LoadResString(IDS_GEAR_OUT_OF_RANGE).IsEmpty());
}

TEST(GearDesignerTest, ResetClearsTheDerivedValuesOnly) {
  CGearDesigner d = Solved(1, [](CGearDesigner& g) { g.m_Module = 2.0; });
  // Different nonzero values show up a field that is cleared or mixed up with another.
  d.m_TipFillet = 0.1;
  d.m_RootFillet = 0.2;
  d.m_TipRelief = 0.3;
  d.m_ReliefDistance = 0.4;
  d.m_FirstAngle = 0.5;
  d.m_ArcSegments = 33;
  d.m_Reserved2 = 7.0;
  d.m_Reserved3[0] = 8.0;
  d.m_FitError[0] = 1e-5;
  d.Reset();
  EXPECT_EQ(d.m_Valid, 0);
  EXPECT_EQ(d.m_Addendum, 2.0);
  EXPECT_EQ(d.m_Dedendum, 2.5);
  // Reads 24 doubles in a row from m_PitchDiameter on, so the check depends on the field order in
  // CGearDesigner: a field inserted or moved there changes what is tested.
  const double* first = &d.m_PitchDiameter;
  for (int i = 0; i < 24; ++i) EXPECT_EQ(first[i], 0.0) << "derived value " << i;
  for (double e : d.m_FitError) EXPECT_EQ(e, 0.0);
  EXPECT_EQ(d.m_TipFillet, 0.1);
  EXPECT_EQ(d.m_RootFillet, 0.2);
  EXPECT_EQ(d.m_TipRelief, 0.3);
  EXPECT_EQ(d.m_ReliefDistance, 0.4);
  EXPECT_EQ(d.m_FirstAngle, 0.5);
  EXPECT_EQ(d.m_ArcSegments, 33);
  EXPECT_EQ(d.m_Reserved3[0], 8.0);
}

// The largest fillets touch what they must: the root fillet the root
// circle and the flank (the radial flank below the base circle, or the
// involute above it), the tip fillet the tip circle and the flank.
TEST(GearDesignerTest, LargestFilletsTouchBothFlanks) {
  // The root circle passes the base circle at 42 teeth (39.5 against 39.47), so 14 and 30 teeth
  // have the root inside it, 61 and 200 outside.
  for (int z : {14, 30, 61, 200}) {
    SCOPED_TRACE(z);
    const CGearDesigner d = Solved(1, [z](CGearDesigner& g) {
      g.m_Teeth = z;
      g.ApplyPitchRelations(9);
    });
    const double rb = d.m_BaseDiameter / 2.0, rr = d.m_RootDiameter / 2.0, ro = d.m_TipDiameter / 2.0;
    const double phiB = d.m_AngularThickness[1];
    const double rho = d.m_MaxRootFillet;
    ASSERT_GT(rho, 0.0);
    // Angle 0 is where the involute leaves the base circle, and the tooth centre is at phiB / 2.
    // The gap centre lies half a pitch back: for 14 teeth 0.1271 - 0.2244 = -0.0973.
    const double gapCentre = phiB / 2.0 - kPi / z;  // flank frame
    // Placed rho outside the root circle, the fillet touches that circle by construction; the
    // checks below test the flank.
    const C3dPoint k((rr + rho) * std::cos(gapCentre), (rr + rho) * std::sin(gapCentre));
    if (rr + rho <= rb) {
      // Against the radial flank (the x axis): the centre lies rho below it.
      EXPECT_NEAR(-k.y, rho, 1e-9);
      EXPECT_LE(d.m_RootDiameter, d.m_BaseDiameter);
    } else {
      // A centre on the gap side has a positive deviation, and the tip fillet's centre, inside the
      // tooth, a negative one.
      EXPECT_NEAR(InvoluteDeviation(k, rb), rho, 2e-4 * rb);
    }
    const double tip = d.m_MaxTipFillet;
    ASSERT_GT(tip, 0.0);
    const C3dPoint kt((ro - tip) * std::cos(phiB / 2.0), (ro - tip) * std::sin(phiB / 2.0));
    EXPECT_NEAR(InvoluteDeviation(kt, rb), -tip, 2e-4 * rb);
  }
}

TEST(GearDesignerTest, RackTooth) {
  auto rack = [](auto edit) {
    return Solved(1, [&](CGearDesigner& d) {
      d.m_GearType = kGearRack;
      d.m_Module = 2.0;
      d.ApplyPitchRelations(9);
      d.Reset();
      edit(d);
    });
  };
  const CGearDesigner nominal = rack([](CGearDesigner&) {});
  const double t = std::tan(20.0 * kDegToRad);
  EXPECT_NEAR(nominal.m_ChordThickness[0], kPi, kExact);
  // The flanks are straight, so the width changes by 2 tan α per unit of height: π + 1.820 = 4.961
  // at the root, 2.5 below the pitch line, and π - 1.456 = 1.686 at the tip, 2 above it.
  EXPECT_NEAR(nominal.m_ChordThickness[1], kPi + 2.0 * 2.5 * t, kExact);
  EXPECT_NEAR(nominal.m_ChordThickness[2], kPi - 2.0 * 2.0 * t, kExact);
  EXPECT_EQ(nominal.m_ChordThickness[3], nominal.m_ChordThickness[1]);
  // For a rack the diameter fields hold heights from the root line: the pitch line at 2.5 and the
  // tip at 2.5 + 2 = 4.5.
  EXPECT_EQ(nominal.m_PitchDiameter, 2.5);
  EXPECT_EQ(nominal.m_TipDiameter, 4.5);
  EXPECT_EQ(nominal.m_BaseDiameter, 0.0);
  // None of these three changes may alter the thickness at the pitch line.
  for (int mode : {1, 2, 3}) {
    CGearDesigner d = nominal;
    ASSERT_TRUE(d.Modify(mode, mode == 3 ? 3.0 : 2.2, 7.0).Succeeded());
    EXPECT_NEAR(d.m_ChordThickness[0], kPi, kExact) << "mode " << mode;
  }
  // The thickness at the pitch line measured back gives the nominal tooth.
  CGearDesigner measured = nominal;
  ASSERT_TRUE(measured.Modify(kModifyThickness, kPi, 2.5).Succeeded());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(measured.m_ChordThickness[i], nominal.m_ChordThickness[i], kExact);
  EXPECT_GT(nominal.m_MaxRootFillet, 0.0);
  EXPECT_GT(nominal.m_MaxTipFillet, 0.0);
}
