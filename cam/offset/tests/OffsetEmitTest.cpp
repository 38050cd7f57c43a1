// Move output: the positioning move to a span, plunges and the entry ramps
// of each entry mode, lead-out spans lifted or not, compensation switches,
// arcs mirrored by the work transform and the two-axis lathe output.
#include <gtest/gtest.h>

#include "OffsetEmitSupport.h"

using namespace offsettest;
using Log = std::vector<std::string>;

namespace {

// Each test sends hand-made spans through the engine into a recording machine and compares the
// text of the moves that come out. Emit prepares the entry once and then hands over the spans in
// order, so the entry mode, leads, side and tool position must be set before it is called. The log
// and the position carry over from one Emit to the next, which is why tests that loop over cases
// reset both.
class EmitTest : public OffsetFixture {
 protected:
  void SetUp() override {
    OffsetFixture::SetUp();
    engine.m_pMachine = &machine;
  }
  // Emits the spans as one cut, prepared at the first span's depth.
  Log Emit(const std::vector<CSpan>& spans) {
    // The entry has to be prepared before the first span goes out. The list must hold at least one
    // span, since front() of an empty vector is undefined.
    engine.PrepareEntry(spans.front().m_ptStart.z);
    for (const CSpan& s : spans) engine.EmitSpan(&s);
    return machine.log;
  }

  CMovingMachine machine;
  COffsetEngine engine;
};

TEST_F(EmitTest, PositioningTravelsAtTheClearPlaneAndPlungesFromCldist) {
  machine.position = C3dPoint(0, 0, 0);
  // With the surface at 0 and cldist at 5 the descent comes in two steps, to 5 and then to depth.
  // The machine drops a Goto of 1e-5 or less, so a point already reached leaves no text.
  EXPECT_EQ(Emit({OutputLine({10, 0, -2}, {30, 0, -2})}),
            (Log{"Z 50", "R 10,0,50", "Z 5", "Z -2", "F 30,0,-2"}));
  EXPECT_EQ(engine.m_nMovesOut, 1);
  EXPECT_EQ(engine.m_bRetracted, 0);
}

TEST_F(EmitTest, TravelHeightByStayDownAndCldistFlags) {
  struct Case {
    int stayDown, atCldist;
    Log expected;
  } cases[] = {
      // At depth: the cutter moves across at its own Z.
      {1, 0, {"F 10,0,-2", "F 30,0,-2"}},
      {0, 1, {"Z 5", "R 10,0,5", "Z -2", "F 30,0,-2"}},
  };
  for (const Case& c : cases) {
    machine.log.clear();
    machine.position = C3dPoint(0, 0, -2);
    // Set again for each case, because the engine clears the stay-down flag during the cut.
    engine.m_bStayDown = c.stayDown;
    engine.m_bTraverseAtCldist = c.atCldist;
    EXPECT_EQ(Emit({OutputLine({10, 0, -2}, {30, 0, -2})}), c.expected) << c.stayDown << c.atCldist;
    EXPECT_EQ(engine.m_bStayDown, 0);
  }
}

TEST_F(EmitTest, StartWithinGapToleranceMakesNoPositioningMove) {
  // The tool stands 0.001 off the start in XY, so it plunges where it is and the feed begins from
  // there.
  machine.position = C3dPoint(10.001, 0, 5);
  EXPECT_EQ(Emit({OutputLine({10, 0, -2}, {30, 0, -2})}), (Log{"Z -2", "F 30,0,-2"}));
}

TEST_F(EmitTest, LiftAfterCutMarksRetracted) {
  machine.position = C3dPoint(0, 0, -2);
  // The second span starts 10 beyond the end of the first, which forces a lift between two cuts.
  Emit({OutputLine({0, 0, -2}, {10, 0, -2}), OutputLine({20, 0, -2}, {30, 0, -2})});
  EXPECT_EQ(engine.m_bRetracted, 1);
}

TEST_F(EmitTest, SpanWithoutOutputBitIsSkipped) {
  const CSpan s = OutputLine({0, 0, 0}, {10, 0, 0}, 4);
  EXPECT_EQ(engine.EmitSpan(&s), 0);
  EXPECT_TRUE(machine.log.empty());
}

TEST_F(EmitTest, ZigZagRampAtTheEntryAngle) {
  // 2 down at 10 degrees: legs of 2 / (2 tan 10°) = 5.67 on a 20 line, one
  // double leg, then the line at depth.
  machine.position = C3dPoint(0, 0, 5);
  // Tool and work surface both stand at 5 over the start, so the record holds only the ramp from 5
  // to 3 and the cut.
  machine.workSurface = 5.0;
  engine.SetEntryMode(2, 10.0);
  EXPECT_EQ(Emit({OutputLine({0, 0, 3}, {20, 0, 3})}), (Log{"F 5.6713,0,4", "F 0,0,3", "F 20,0,3"}));
}

TEST_F(EmitTest, ZigZagRampOnAnArcReturnsTheOtherWay) {
  machine.position = C3dPoint(10, 0, 5);
  machine.workSurface = 5.0;
  engine.SetEntryMode(2, 45.0);
  CSpan arc(quadrel::kArcCCW, C3dPoint(10, 0, 4), C3dPoint(0, 0, 4), C3dPoint(0, 10, 4));
  arc.m_nState = 1;
  // 1 down at 45 degrees gives legs of 1 / (2 tan 45°) = 0.5, which is 0.05 rad on the radius of
  // 10. Only the direction of the first move is compared; 2 is anticlockwise and 1 clockwise.
  const Log log = Emit({arc});
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].substr(0, 2), "A2");
  EXPECT_EQ(log[1], "A1 0,0 10,0,4");
  EXPECT_EQ(log[2], "A2 0,0 0,10,4");
}

TEST_F(EmitTest, RampOverRampLengthSplitsTheSpanThatCompletesIt) {
  // 1.5 down at 45 degrees: 1.5 of ramp over a 1 line and half the next.
  machine.position = C3dPoint(0, 0, 0);
  engine.SetEntryMode(3, 45.0);
  EXPECT_EQ(Emit({OutputLine({0, 0, -1.5}, {1, 0, -1.5}), OutputLine({1, 0, -1.5}, {2, 0, -1.5}),
                  OutputLine({2, 0, -1.5}, {3, 0, -1.5})}),
            (Log{"F 1,0,-1", "F 1.5,0,-1.5", "F 2,0,-1.5", "F 3,0,-1.5"}));
  EXPECT_EQ(engine.m_nEntryMode, 0);
}

TEST_F(EmitTest, RampModesShareTheDescentByLength) {
  struct Case {
    int mode;
    Log expected;
  } cases[] = {
      // Over the whole pass of 20.
      {5, {"F 10,0,-1", "F 20,0,-2"}},
      // Over the first segment only.
      {4, {"F 10,0,-2", "F 20,0,-2"}},
  };
  for (const Case& c : cases) {
    machine.log.clear();
    machine.position = C3dPoint(0, 0, 0);
    // Mode 5 spreads the descent over this length: 10 of 20 gives 1 of the 2 down at the first
    // span's end.
    engine.m_dPassLength = 20.0;
    engine.SetEntryMode(c.mode, 0.0);
    EXPECT_EQ(Emit({OutputLine({0, 0, -2}, {10, 0, -2}), OutputLine({10, 0, -2}, {20, 0, -2})}), c.expected)
        << c.mode;
    EXPECT_EQ(engine.m_nEntryMode, 0);
  }
}

TEST_F(EmitTest, LeadInRampsOnTheApproachThenTheCutPlunges) {
  machine.position = C3dPoint(0, 0, 5);
  engine.SetEntryMode(1, 0.0);
  engine.m_nLeadInType = 1;
  engine.m_dLeadInLength = 10.0;
  // The descent of 7 is shared over a lead-in of 10: after 5 the tool is at 5 - 3.5 = 1.5, after
  // 10 at -2.
  EXPECT_EQ(Emit({OutputLine({0, 0, -2}, {5, 0, -2}, 5), OutputLine({5, 0, -2}, {10, 0, -2}, 5)}),
            (Log{"F 5,0,1.5", "F 10,0,-2"}));
  EXPECT_EQ(engine.m_nLeadInType, 0);
}

TEST_F(EmitTest, LeadOutInAirIsCutAtTheLiftHeight) {
  struct Case {
    int inAir;
    Log expected;
  } cases[] = {
      {1, {"CUTCOM 1", "F 10,0,-2", "Z 50", "CUTCOM 0", "F 20,0,50"}},
      {0, {"CUTCOM 1", "F 10,0,-2", "CUTCOM 0", "F 20,0,-2"}},
  };
  for (const Case& c : cases) {
    machine.log.clear();
    machine.position = C3dPoint(0, 0, -2);
    engine.m_nSide = 1;
    engine.SetCutterComp(1);
    engine.m_bLeadsInAir = c.inAir;
    // State 9 marks the lead-out span. Compensation goes off before it in both cases; in air, the
    // lift comes before the switch.
    EXPECT_EQ(Emit({OutputLine({0, 0, -2}, {10, 0, -2}), OutputLine({10, 0, -2}, {20, 0, -2}, 9)}), c.expected);
  }
}

TEST_F(EmitTest, ArcMirroredByTheWorkTransformChangesSense) {
  g_WorkTransform->Mirror(C3dPoint(0, 0, 0), 1);
  // The start (10,0) mirrors to (-10,0), where the tool already stands, so the arc is the only
  // move recorded.
  machine.position = C3dPoint(-10, 0, 0);
  CSpan arc(quadrel::kArcCCW, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 10, 0));
  arc.m_nState = 1;
  EXPECT_EQ(Emit({arc}), (Log{"A1 0,0 0,10,0"}));
  // The mirror acts on what is sent out; the caller's span keeps its own sense.
  EXPECT_EQ(arc.m_nDir, quadrel::kArcCCW);
}

TEST_F(EmitTest, LatheOutputLiesAtZeroWithoutRamps) {
  machine.machineType = 2;
  machine.position = C3dPoint(0, 0, 0);
  engine.SetEntryMode(3, 45.0);
  // The depth of -3 comes out as 0, the ramp mode has no effect, and the tool feeds to the start
  // without a lift.
  EXPECT_EQ(Emit({OutputLine({10, 5, -3}, {20, 5, -3})}), (Log{"F 10,5,0", "F 20,5,0"}));
  const CSpan off = OutputLine({0, 0, 0}, {1, 0, 0}, 8);
  EXPECT_EQ(engine.EmitSpan(&off), 0);
}

TEST_F(EmitTest, EndOfOutputSwitchesCompensationOff) {
  machine.position = C3dPoint(0, 0, -2);
  engine.m_nSide = -1;
  engine.SetCutterComp(1);
  Emit({OutputLine({0, 0, -2}, {10, 0, -2})});
  // A null span ends the output, and this call is what sends the closing 0 after the side -1.
  EXPECT_EQ(engine.EmitSpan(nullptr), 1);
  EXPECT_EQ(machine.cutcoms, (std::vector<int>{-1, 0}));
  EXPECT_EQ(engine.m_bNewCut, 0);
}

}  // namespace
