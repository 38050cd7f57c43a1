// The tooth profile: the spans of one tooth or gap for the cases of root
// and tip, the clamps stored back, the first tooth at twelve o'clock, the
// flank sampled without a stray last step, and the tooth copied round the
// gear closing into one outline, also after a measurement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GearTestSupport.h"
#include "gears/GearDesigner.h"
#include "gears/InvoluteFit.h"
#include "gears/ProfileSpans.h"
#include "quadrel/C3dArc.h"

using namespace zovor;
using namespace geartest;

namespace {

CGearDesigner Gear(int z, void (*edit)(CGearDesigner&) = nullptr) {
  return Solved(1, [&](CGearDesigner& d) {
    d.m_Teeth = z;
    d.ApplyPitchRelations(9);
    d.Reset();
    if (edit) edit(d);
  });
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The half profile as built: the whole tooth's first half.
std::string HalfKinds(CGearDesigner d) {
  SpanList spans;
  EXPECT_TRUE(d.BuildProfile(spans.list));
  const std::string kinds = Kinds(spans.list);
  return kinds.substr(0, kinds.size() / 2);
}

}  // namespace

TEST(GearProfileTest, NothingWhileNotValid) {
  CGearDesigner d;
  SpanList spans;
  EXPECT_FALSE(d.BuildProfile(spans.list));
  EXPECT_TRUE(spans.list.IsEmpty());
}

// Root arc, root fillet (clockwise), radial line, the flank arcs (20
// segments: 21 samples, 19 arcs once the open ends are joined), tip fillet
// or relief, tip arc.
TEST(GearProfileTest, SpanSequences) {
  const std::string flank = Repeat("A", 19);
  struct Case {
    const char* what;
    int z;
    void (*edit)(CGearDesigner&);
    std::string half;
  } cases[] = {
      {"root outside the base circle", 60, nullptr, "A" + flank + "A"},
      {"root inside the base circle", 14, nullptr, "AL" + flank + "A"},
      {"root fillet on the involute", 60, [](CGearDesigner& d) { d.m_RootFillet = 0.2; }, "AC" + flank + "A"},
      {"root fillet below the base circle", 14, [](CGearDesigner& d) { d.m_RootFillet = 0.1; },
       "ACL" + flank + "A"},
      {"tip fillet", 60, [](CGearDesigner& d) { d.m_TipFillet = 0.1; }, "A" + flank + "AA"},
      {"tip relief", 60,
       [](CGearDesigner& d) {
         d.m_TipRelief = 5.0;
         d.m_ReliefDistance = 0.3;
       },
       "A" + flank + "AA"},
      {"relief deeper than the addendum", 60,
       [](CGearDesigner& d) {
         d.m_TipRelief = 5.0;
         d.m_ReliefDistance = 1.5;
       },
       "A" + flank + "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGearDesigner d = Gear(c.z);
    if (c.edit) c.edit(d);
    EXPECT_EQ(HalfKinds(d), c.half);
  }
}

TEST(GearProfileTest, ModificationsAreClampedAndStored) {
  CGearDesigner d = Gear(30);
  d.m_RootFillet = 10.0;
  d.m_TipFillet = 10.0;
  d.m_ReliefDistance = 2.0;
  d.m_TipRelief = 1.0;
  d.m_ArcSegments = 0x7FFFFFFF;
  SpanList spans;
  ASSERT_TRUE(d.BuildProfile(spans.list));
  EXPECT_EQ(d.m_RootFillet, d.m_MaxRootFillet);
  EXPECT_EQ(d.m_TipFillet, d.m_MaxTipFillet);
  EXPECT_EQ(d.m_ReliefDistance, 0.0);
  EXPECT_EQ(d.m_ArcSegments, kMaxArcSegments);
  d.m_ArcSegments = -5;
  SpanList again;
  ASSERT_TRUE(d.BuildProfile(again.list));
  EXPECT_EQ(d.m_ArcSegments, kMinArcSegments);
}

TEST(GearProfileTest, LargestTipFilletEndsOnTheToothCentre) {
  CGearDesigner d = Gear(30);
  d.m_TipFillet = d.m_MaxTipFillet;
  SpanList spans;
  ASSERT_TRUE(d.BuildProfile(spans.list));
  // The fillet meets its mirror at the top of the tooth; what is left of
  // the tip arc is within the search's tolerance.
  const std::string half = HalfKinds(d);
  ASSERT_EQ(half.substr(0, 22), "AL" + Repeat("A", 19) + "A");
  const C3dBase* last = spans.list.GetAt(spans.list.FindIndex(static_cast<INT_PTR>(half.size()) - 1));
  if (half.size() == 23) {
    EXPECT_LT(last->SpanLength(), 1e-4);
  }
  EXPECT_NEAR(last->GetEndPoint().x, 0.0, 1e-9);
}

// The root fillet touches the root circle, its centre the fillet's radius
// beyond it, and the root arc's ends lie on the root circle: also where
// the fillet is a little wider than the radial flank below the base circle
// leaves room for, and touches that flank just below the base circle (it
// was put against the involute at a roll below zero, and stood off the
// root circle by 4.8 µm at module 1).
TEST(GearProfileTest, RootFilletTouchesTheRootCircle) {
  struct Case {
    const char* what;
    int z;
    double fillet;
  } cases[] = {
      {"on the involute", 60, 0.2},
      {"on the radial flank", 14, 0.1},
      {"on the radial flank, just below the base circle", 30, 0.3476},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGearDesigner d = Gear(c.z);
    d.m_RootFillet = c.fillet;
    SpanList spans;
    ASSERT_TRUE(d.BuildProfile(spans.list));
    ASSERT_EQ(d.m_RootFillet, c.fillet);
    const double rr = d.m_RootDiameter / 2.0;
    int fillets = 0;
    for (const C3dBase* span : spans.list) {
      if (span->Identify() != quadrel::kSpanArc) continue;
      const auto& arc = *static_cast<const C3dArc*>(span);
      EXPECT_NEAR(arc.start.Distance(arc.centre), arc.radius, 1e-9);
      EXPECT_NEAR(arc.end.Distance(arc.centre), arc.radius, 1e-9);
      if (std::fabs(arc.radius - c.fillet) > 1e-12) continue;
      ++fillets;
      EXPECT_NEAR(arc.centre.Distance(C3dPoint()), rr + c.fillet, 1e-9);
    }
    EXPECT_EQ(fillets, 2);
  }
}

// The largest fillets the searches find meet their mirror images at the
// middle of the gap and of the tooth. Found to within the searches'
// tolerance, a fillet may reach a little past the middle, or stop a hair
// short of it: it then ends there, with no root or tip arc back to where it
// reaches the circle (an arc that ran nearly round the gear, the whole
// outline crossing itself), and the copies round the gear meet exactly.
TEST(GearProfileTest, LargestFilletsMeetTheirMirrorsAtTheMiddle) {
  int meeting = 0;
  for (const double angle : {14.5, 20.0, 25.0}) {
    for (int z = 6; z <= 160; z += 2) {
      SCOPED_TRACE(std::to_string(z) + " teeth at " + std::to_string(angle));
      CGearDesigner d = Solved(1, [&](CGearDesigner& g) {
        g.m_Teeth = z;
        g.m_PressureAngle = angle;
        g.ApplyPitchRelations(9);
        g.Reset();
      });
      d.m_RootFillet = d.m_MaxRootFillet;
      d.m_TipFillet = d.m_MaxTipFillet;
      d.m_ArcSegments = kMinArcSegments;
      SpanList tooth, gear;
      ASSERT_TRUE(d.BuildProfile(tooth.list));
      for (const C3dBase* span : tooth.list) {
        if (span->Identify() != quadrel::kSpanArc) continue;
        EXPECT_LT(static_cast<const C3dArc*>(span)->GetIncAngle(), kPi / 2.0);
      }
      const std::string kinds = Kinds(tooth.list);
      meeting += kinds.front() == 'C' ? 1 : 0;
      WholeGear(tooth.list, z, gear.list);
      std::string why;
      EXPECT_TRUE(FormsClosedChains(gear.list, 1e-9, &why)) << why;
    }
  }
  // At some of these the root fillets meet at the middle of the gap, with
  // no root arc between them.
  EXPECT_GT(meeting, 0);
}

TEST(GearProfileTest, FirstToothOrGapAtTwelveOClock) {
  for (int showTooth : {1, 0}) {
    SCOPED_TRACE(showTooth);
    CGearDesigner d = Gear(20);
    d.m_ShowTooth = showTooth;
    SpanList spans;
    ASSERT_TRUE(d.BuildProfile(spans.list));
    EXPECT_EQ(d.m_FirstAngle, kHalfPi);
    // The tooth centre (the end of the first half's tip arc) or the gap
    // centre (where the first span, the root arc taken backwards, ends) lies
    // on the y axis.
    if (showTooth) {
      EXPECT_NEAR(std::hypot(spans.list.GetHead()->GetStartPoint().x, spans.list.GetHead()->GetStartPoint().y),
                  d.m_RootDiameter / 2.0, 1e-9);
      const C3dPoint top = spans.list.GetAt(spans.list.FindIndex(spans.list.GetCount() / 2 - 1))->GetEndPoint();
      EXPECT_NEAR(top.x, 0.0, 1e-9);
      EXPECT_NEAR(top.y, d.m_TipDiameter / 2.0, 1e-9);
    } else {
      const C3dPoint bottom = spans.list.GetHead()->GetEndPoint();
      EXPECT_NEAR(bottom.x, 0.0, 1e-9);
      EXPECT_NEAR(bottom.y, d.m_RootDiameter / 2.0, 1e-9);
    }
  }
}

// The flank ends in an arc on every tooth count: the last sample is te
// itself, never a second one a rounding step beside it.
TEST(GearProfileTest, FlankEndsInAnArcForEveryToothCount) {
  for (int z = 3; z <= 200; ++z) {
    SCOPED_TRACE(z);
    CGearDesigner d = Gear(z);
    SpanList spans;
    ASSERT_TRUE(d.BuildProfile(spans.list));
    const std::string radial = d.m_RootDiameter < d.m_BaseDiameter ? "L" : "";
    ASSERT_EQ(HalfKinds(d), "A" + radial + Repeat("A", 19) + "A");
    EXPECT_LT(d.m_FitError[0], 2e-5);
    EXPECT_GT(d.m_FitError[1], -2e-5);
  }
}

TEST(GearProfileTest, CopiesRoundTheGearCloseTheOutline) {
  struct Case {
    const char* what;
    int z;
    void (*edit)(CGearDesigner&);
  } cases[] = {
      {"small", 8, nullptr},
      {"nominal", 14, nullptr},
      {"fillets", 45, [](CGearDesigner& d) {
         d.m_RootFillet = 0.2;
         d.m_TipFillet = 0.1;
       }},
      {"relief", 30, [](CGearDesigner& d) {
         d.m_TipRelief = 4.0;
         d.m_ReliefDistance = 0.3;
       }},
      {"internal", 40, [](CGearDesigner& d) { d.m_External = 0; }},
  };
  for (const Case& c : cases) {
    for (int showTooth : {1, 0}) {
      for (bool measured : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (showTooth ? " tooth" : " gap") + (measured ? " measured" : ""));
        CGearDesigner d = Gear(c.z, c.edit);
        d.m_ShowTooth = showTooth;
        if (measured) {
          // Pins measured a little closer than over the nominal tooth.
          const double pin = d.m_External ? 1.728 : 0.6;
          CGearDesigner other = d;
          ASSERT_TRUE(other.Modify(kModifyPins, OverPins(d, pin) - 0.05, pin).Succeeded());
          ASSERT_GT(std::fabs(other.m_AngularThickness[0] - d.m_AngularThickness[0]), 1e-4);
          d = other;
        }
        SpanList tooth, gear;
        ASSERT_TRUE(d.BuildProfile(tooth.list));
        WholeGear(tooth.list, c.z, gear.list);
        std::string why;
        EXPECT_TRUE(FormsClosedChains(gear.list, 1e-9, &why)) << why;
      }
    }
  }
}

TEST(GearProfileTest, RackProfile) {
  CGearDesigner d = Solved(1, [](CGearDesigner& g) {
    g.m_GearType = kGearRack;
    g.m_Module = 2.0;
    g.ApplyPitchRelations(9);
    g.Reset();
  });
  d.m_FirstAngle = 0.25;
  SpanList plain;
  ASSERT_TRUE(d.BuildProfile(plain.list));
  EXPECT_EQ(Kinds(plain.list), "LLLLLL");
  EXPECT_EQ(d.m_FirstAngle, 0.25);  // a rack is not turned
  // A tooth centred at x = 0 from gap centre to gap centre, a gap from
  // tooth centre to tooth centre: one pitch (2π) wide, so that copies a
  // pitch apart make one unbroken line of teeth.
  EXPECT_NEAR(plain.list.GetHead()->GetStartPoint().x, -kPi, 1e-12);

  d.m_RootFillet = 0.3;
  d.m_TipFillet = 0.2;
  SpanList filleted;
  ASSERT_TRUE(d.BuildProfile(filleted.list));
  EXPECT_EQ(Kinds(filleted.list).substr(0, 5), "LALCL");
  d.m_ShowTooth = 0;
  SpanList gap;
  ASSERT_TRUE(d.BuildProfile(gap.list));
  EXPECT_EQ(gap.list.GetCount(), 10);
  const double top = d.m_TipDiameter;
  struct {
    CSpanObList* list;
    double y;
  } outlines[] = {{&plain.list, 0.0}, {&filleted.list, 0.0}, {&gap.list, top}};
  for (auto& o : outlines) {
    o.list->AddTail(new C3dLine(C3dPoint(kPi, o.y), C3dPoint(-kPi, o.y)));
    std::string why;
    EXPECT_TRUE(FormsClosedChains(*o.list, 1e-9, &why)) << why;
  }
}
