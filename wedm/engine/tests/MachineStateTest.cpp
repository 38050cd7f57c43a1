// The machine state: reset, modal records, wire actions, stops and the list
// stack.
#include <cmath>

#include "MachineFixture.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/geometry/Span.h"

namespace wedm {

// Registers, feeds, origin, thickness and chord tolerance get values other than their reset values
// first, so a field that Reset failed to clear would show below. The lead sizes are set for the
// opposite reason: they must come through unchanged.
TEST_F(MachineTest, ResetKeepsTheApproachRowAndTheLeadSizes) {
  const int regs[5] = {1, 2, 3, 4, 5}, s[5] = {6, 7, 8, 9, 10};
  const double feeds[5] = {1.0, 2.0, 3.0, 4.0, 5.0};
  m.SetPassSettings(regs, s, s, s, feeds);
  m.m_dLeadInRadius = 2.5;
  m.m_dLeadOutWidth = 1.5;
  m.SetOrigin(C3dPoint(1, 2, 0), 54);
  m.SetZplanes(10.0, 0.0, 10.0);
  m.m_dChordTolerance = 3.0;
  m.Reset(C3dPoint(4.0, 5.0, 0.0));

  // Rows 0 to 3 fall back to -1 for the whole-number settings and 0.0 for the feeds. Row 4 is
  // checked on its own afterwards, because it keeps the 5 and 5.0 passed in at index 4.
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(m.m_registers[row], -1) << row;
    EXPECT_EQ(m.m_setting1[row], -1) << row;
    EXPECT_EQ(m.m_feeds[row], 0.0) << row;
  }
  EXPECT_EQ(m.m_registers[4], 5);
  EXPECT_EQ(m.m_feeds[4], 5.0);
  EXPECT_EQ(m.m_dLeadInRadius, 2.5);
  EXPECT_EQ(m.m_dLeadOutWidth, 1.5);
  EXPECT_EQ(m.m_nOriginRegister, -1);
  EXPECT_EQ(m.m_nOffsetSide, -2);
  EXPECT_EQ(m.m_dTaperOffset, 1e32);
  EXPECT_EQ(m.m_dThickness, 0.0);
  EXPECT_EQ(m.m_dChordTolerance, 0.0);
  // Reset takes one point and places both wire ends there: x of the lower end reads 4.0 and y of
  // the upper end reads 5.0, both from (4, 5, 0).
  EXPECT_EQ(m.m_xy.x, 4.0);
  EXPECT_EQ(m.m_uv.y, 5.0);
  EXPECT_EQ(GetCurrentMachine(), &m);
  // CL output on: the records stay for the post loop; off: they go.
  EXPECT_FALSE(m.m_clList.IsEmpty());
  GetWireRunFlags().clOutput = false;
  m.Reset(C3dPoint(0, 0, 0));
  EXPECT_TRUE(m.m_clList.IsEmpty());
  // Output must lead back to the machine's own list after Reset, or later records would land in
  // whatever list was pushed last.
  EXPECT_EQ(m.m_pOutput, &m.m_clList);
}

// Each row makes the same call twice with equal arguments. Two types in the expected list mean
// that the setter records on every call; one type means that it compares with the stored value and
// stays silent on a repeat.
TEST_F(MachineTest, ModalRecordsEmitOnEveryCallOrOnlyOnChange) {
  const int regs[5] = {11, 12, 13, 14, 15}, s[5] = {1, 2, 3, 4, 5};
  const double feeds[5] = {4.0, 3.0, 2.0, 1.0, 9.0};
  m.SetPassSettings(regs, s, s, s, feeds);
  // The member is a plain function pointer, so the lambdas may capture nothing and get the machine
  // as their argument.
  struct Case {
    const char* name;
    void (*twice)(CMachineTool&);
    std::vector<int> types;
  };
  // Switching compensation on selects the generator first and then writes the compensation record.
  // The last rows expect nothing, or only one record, because after Reset compensation is already
  // off and the wire is not threaded.
  const Case cases[] = {
      {"edm mode", [](CMachineTool& t) { t.SetEdmMode(2), t.SetEdmMode(2); }, {WCL_EdmMode, WCL_EdmMode}},
      {"arc tolerance", [](CMachineTool& t) { t.SetArctol(0.01), t.SetArctol(0.01); }, {WCL_Arctol, WCL_Arctol}},
      {"z planes", [](CMachineTool& t) { t.SetZplanes(5, 0, 5), t.SetZplanes(5, 0, 5); }, {WCL_Zplanes, WCL_Zplanes}},
      {"feed rate", [](CMachineTool& t) { t.SetFeedrate(3), t.SetFeedrate(3); }, {WCL_Feedrate, WCL_Feedrate}},
      {"select feed", [](CMachineTool& t) { t.SelectFeed(0, nullptr), t.SelectFeed(0, nullptr); }, {WCL_Feedrate}},
      {"generator", [](CMachineTool& t) { t.SelectGenerator(1), t.SelectGenerator(1); }, {WCL_Generator}},
      {"origin", [](CMachineTool& t) { t.SetOrigin({}, 54), t.SetOrigin({}, 54); }, {WCL_Origin}},
      {"compensation on",
       [](CMachineTool& t) { t.SetCutterComp(1, 0, nullptr), t.SetCutterComp(1, 0, nullptr); },
       {WCL_Generator, WCL_Cutcom}},
      {"compensation off", [](CMachineTool& t) { t.SetCutterComp(0, 0, nullptr); }, {}},
      {"thread", [](CMachineTool& t) { t.ThreadWire(), t.ThreadWire(); }, {WCL_ThreadWire}},
      {"cut a cut wire", [](CMachineTool& t) { t.CutWire(); }, {}},
  };
  for (const Case& c : cases) {
    // Both calls are needed between cases: with CL output on, Reset leaves the records in the
    // list. The pass settings must follow Reset, which blanks rows 0 to 3, the rows these cases
    // select from.
    m.ClearClList();
    m.Reset(C3dPoint(0, 0, 0));
    m.SetPassSettings(regs, s, s, s, feeds);
    c.twice(m);
    EXPECT_EQ(Types(), c.types) << c.name;
  }
}

// Turning output off suppresses only the records. The setters still store their values, so code
// that reads the machine state works the same in a run without output.
TEST_F(MachineTest, RecordsOnlyWhileClOutputIsOnButValuesAreKept) {
  GetWireRunFlags().clOutput = false;
  m.SetEdmMode(4);
  m.SetArctol(0.02);
  m.SetZplanes(12.0, 0.0, 12.0);
  m.SetOrigin(C3dPoint(1, 1, 0), 55);
  m.ThreadWire();
  m.ProgramStop(1);
  m.InsertText("x");
  EXPECT_TRUE(m.m_clList.IsEmpty());
  EXPECT_EQ(m.m_nEdmMode, 4);
  EXPECT_EQ(m.m_dArcTolerance, 0.02);
  EXPECT_EQ(m.m_dThickness, 12.0);
  EXPECT_EQ(m.m_nOriginRegister, 55);
  // The threaded state has to change even without a record, since a later CutWire depends on it.
  EXPECT_TRUE(m.m_bThreaded);
}

// Five records come from four calls. Pass 0 gives generator and compensation with register 11,
// pass 1 gives the same pair with register 12, switching off gives one compensation record, and
// the repeated switch-off gives none.
TEST_F(MachineTest, CompensationChangesRegisterAndSwitchesOff) {
  const int regs[5] = {11, 12, 13, 14, 15}, s[5] = {1, 2, 3, 4, 5};
  const double feeds[5] = {4.0, 3.0, 2.0, 1.0, 9.0};
  m.SetPassSettings(regs, s, s, s, feeds);
  // The side is stored separately from the on/off argument: SetCutterComp gets 1 for on, yet its
  // record carries side -1 from here.
  m.SetCompSide(-1);
  m.SetCutterComp(1, 0, nullptr);
  m.SetCutterComp(1, 1, nullptr);  // another register
  m.SetCutterComp(0, 1, nullptr);
  m.SetCutterComp(0, 1, nullptr);  // already off
  EXPECT_EQ(Types(), (std::vector<int>{WCL_Generator, WCL_Cutcom, WCL_Generator, WCL_Cutcom, WCL_Cutcom}));
  EXPECT_EQ(At<CCL_Cutcom>(1)->m_nSide, -1);
  EXPECT_EQ(At<CCL_Cutcom>(1)->m_nRegister, 11);
  EXPECT_EQ(At<CCL_Cutcom>(3)->m_nRegister, 12);
  // An off record carries side 0 and register 0, whatever pass index came with the call; here that
  // index was 1.
  EXPECT_EQ(At<CCL_Cutcom>(4)->m_nSide, 0);
  EXPECT_EQ(At<CCL_Cutcom>(4)->m_nRegister, 0);
  // A new set of pass settings makes the next selection emit again.
  m.SetPassSettings(regs, s, s, s, feeds);
  // Pass 1 was already selected by the second compensation call, so without the new settings this
  // call would be silent. It adds the sixth record.
  m.SelectGenerator(1);
  EXPECT_EQ(Types().back(), WCL_Generator);
  EXPECT_EQ(Types().size(), 6u);
}

// The tag row is index 3. A tag span takes its feed of 1.0 in place of the 4.0 of the requested
// row 0, but only when the span has the tag flag and m_nTagEnabled is set.
TEST_F(MachineTest, TagSpansTakeTheTagRow) {
  const int regs[5] = {11, 12, 13, 14, 15}, s[5] = {1, 2, 3, 4, 5};
  const double feeds[5] = {4.0, 3.0, 2.0, 1.0, 9.0};
  m.SetPassSettings(regs, s, s, s, feeds);
  CSpan tag(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0));
  tag.m_nFlags = CSpan::kTagZone;
  m.SelectFeed(0, &tag);  // tags off: the row stays
  m.m_nTagEnabled = 1;
  m.SelectFeed(0, &tag);
  // An assertion rather than an expectation, because the next lines dereference records 0 and 1.
  ASSERT_EQ(Types(), (std::vector<int>{WCL_Feedrate, WCL_Feedrate}));
  EXPECT_EQ(At<CCL_Feedrate>(0)->m_dFeed, 4.0);
  EXPECT_EQ(At<CCL_Feedrate>(1)->m_dFeed, 1.0);
}

// With the Z-down preference the machine keeps the thickness with its sign turned, and the upper
// wire end follows it: 20 becomes -20 in both. The record still holds 20, so code reading the
// state and code reading the record see different signs.
TEST_F(MachineTest, ZDownStoresANegativeThicknessButRecordsTheGivenOne) {
  settings.preferences |= WEDM_PREF_Z_DOWN;
  m.SetZplanes(20.0, 0.0, 20.0);
  EXPECT_EQ(m.m_dThickness, -20.0);
  EXPECT_EQ(m.m_uv.z, -20.0);
  ASSERT_NE(At<CCL_Zplanes>(0), nullptr);
  EXPECT_EQ(At<CCL_Zplanes>(0)->m_dThickness, 20.0);
}

// Codes 0 to 2 give a mandatory stop, with a comment for 1 and 2; code 3 gives an optional one.
// Values outside 0 to 3, tested with -1 and 4, leave the list without comment or stop.
TEST_F(MachineTest, StopCodesAndSpanStops) {
  struct Case {
    int code;
    std::vector<std::string> comments;
    int mandatory;  // -1: no stop record
  };
  const Case cases[] = {
      {0, {}, 1}, {1, {"TAG"}, 1}, {2, {"REMOVE SLUG"}, 1}, {3, {}, 0}, {-1, {}, -1}, {4, {}, -1},
  };
  for (const Case& c : cases) {
    m.ClearClList();
    m.Reset(C3dPoint(0, 0, 0));
    CSpan span(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0));
    span.m_nStop = static_cast<int16_t>(c.code);
    m.EmitSpanStop(span);
    std::vector<std::string> comments;
    int mandatory = -1;
    // One span stop may produce a comment and a stop record, so records are sorted by their
    // dynamic type and not by position. With no stop record, mandatory keeps its starting value of
    // -1.
    for (POSITION pos = m.m_clList.GetHeadPosition(); pos;) {
      CCLdata* r = m.m_clList.GetNext(pos);
      if (auto* text = dynamic_cast<CCL_Comment*>(r)) comments.push_back(text->m_strText.str());
      if (auto* stop = dynamic_cast<CCL_Stop*>(r)) mandatory = stop->m_nMandatory;
    }
    EXPECT_EQ(comments, c.comments) << c.code;
    EXPECT_EQ(mandatory, c.mandatory) << c.code;
  }
}

// No record can carry the stop while output is off. In an animated run with the stop preference
// set, the request is left in the stopPending flag instead.
TEST_F(MachineTest, AnimatedSpanStopWithoutOutputWaitsForTheUser) {
  GetWireRunFlags().clOutput = false;
  settings.preferences |= WEDM_PREF_STOP_ANIMATION;
  m.SetDisplayMode(IWireDisplay::kAnimated);
  CSpan span(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0));
  span.m_nStop = CSpan::kProgramStop;
  m.EmitSpanStop(span);
  EXPECT_TRUE(GetWireRunFlags().stopPending);
}

// A stop goes on the span before a zone and on the last span of a zone. Spans 0 and 3 get 1
// because a tag span follows, span 2 gets 1 because the zone ends there, and span 1 keeps -1
// inside the zone. Span 4 is a tag span at the end of the list and gets 2.
TEST_F(MachineTest, MarkTagStopsAtTheZoneEnds) {
  CLinkList list;
  list.SetName("path");
  const bool tags[] = {false, true, true, false, true};
  for (int i = 0; i < 5; ++i) {
    CSpan s(C3dPoint(i, 0, 0), C3dPoint(i + 1, 0, 0));
    if (tags[i]) s.m_nFlags |= CSpan::kTagZone;
    list.AddTail(s);
  }
  std::vector<int> stops, asked;
  for (CLinkNode* n = list.GetHead(); n; n = n->pNext) {
    // The starting values differ from the expected results, so the checks prove that the call
    // writes second and value for each node.
    int isTag = -1, second = -1;
    double value = 0.0;
    CMachineTool::MarkTagStops(n, 7.5, true, true, isTag, second, value);
    EXPECT_EQ(value, 7.5);
    EXPECT_EQ(second, 0);
    asked.push_back(isTag);
    stops.push_back(n->pSpan->m_nStop);
  }
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 1, 0, 1}));
  EXPECT_EQ(stops, (std::vector<int>{1, -1, 1, 1, 2}));
}

// Threading has to come first: cutting a wire that is not threaded records nothing. Each action
// pauses for its own time, 500 for threading and 1500 for cutting.
TEST_F(MachineTest, WireActionsPauseInAnimatedRunsAndShowTheForm) {
  m.SetDisplayMode(IWireDisplay::kAnimated);
  m.ThreadWire();
  m.CutWire();
  EXPECT_EQ(display.Calls("Pause"), (std::vector<std::string>{"Pause 500", "Pause 1500"}));
  EXPECT_EQ(display.Calls("StatusForm"), (std::vector<std::string>{"StatusForm threaded", "StatusForm cut"}));
  EXPECT_EQ(Types(), (std::vector<int>{WCL_ThreadWire, WCL_CutWire}));
}

// Pushing a list redirects new records to it, and popping returns to the list that was active
// before. The three texts therefore end in b, a and the main list, one in each.
TEST_F(MachineTest, ListStackNestsAndReportsUnderAndOverflow) {
  CCLdataList a, b;
  m.PushClList(&a);
  m.PushClList(&b);
  m.InsertText("in b");
  m.PopClList();
  m.InsertText("in a");
  m.PopClList();
  m.InsertText("in main");
  EXPECT_EQ(b.GetCount(), 1);
  EXPECT_EQ(a.GetCount(), 1);
  EXPECT_EQ(m.m_clList.GetCount(), 1);
  EXPECT_FALSE(g_AbortFlag);
  // The stack is already empty here. One more pop reports the underflow and sets the abort flag,
  // but output must still point at the main list.
  m.PopClList();
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(ui.Ids(), (std::vector<UINT>{WEDM_MSG_STACK_UNDERFLOW}));
  EXPECT_EQ(m.m_pOutput, &m.m_clList);

  // The abort flag is global and the messages pile up, so both are cleared before the overflow
  // half.
  g_AbortFlag = false;
  ui.Clear();
  // Exactly kMaxStackDepth pushes are accepted, and the same list may be pushed repeatedly. The
  // push after that is the one that reports.
  for (int i = 0; i < CMachineTool::kMaxStackDepth; ++i) m.PushClList(&a);
  EXPECT_FALSE(g_AbortFlag);
  m.PushClList(&b);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(ui.Ids(), (std::vector<UINT>{WEDM_MSG_STACK_OVERFLOW}));
  // Both lists are locals of this test and hold records made by the machine, so they are emptied
  // here before they go out of scope.
  DeleteWireClList(a);
  DeleteWireClList(b);
}

// A threaded wire is cut before the home record is written, which is why ThreadWire is called
// first. The upper end finishes at z 10, the thickness, and single-step mode makes the move wait
// once.
TEST_F(MachineTest, GoHomeCutsTheWireAndWidensTheExtents) {
  m.SetZplanes(10.0, 0.0, 10.0);
  m.m_xy = C3dPoint(5, 6, 0);
  m.m_uv = C3dPoint(7, 6, 10);
  m.ThreadWire();
  GetWireRunFlags().singleStep = true;
  m.GoHome();
  EXPECT_EQ(Types(), (std::vector<int>{WCL_Zplanes, WCL_ThreadWire, WCL_CutWire, WCL_Gohome}));
  EXPECT_EQ(m.m_xy.x, 0.0);
  EXPECT_EQ(m.m_uv.z, 10.0);
  EXPECT_FALSE(m.m_xyExtents.IsInvalid());
  EXPECT_EQ(display.waits, 1);
}

// The maxima are magnitudes: the offset of -4 in y counts as 4.0. The angle comes from the slant
// length over the thickness: sqrt(9 + 16) = 5, 5 / 10 = 0.5, about 26.57 degrees. The smaller
// second offset changes no maximum but still updates the status line.
TEST_F(MachineTest, WireStatisticsKeepTheLargestValues) {
  m.SetZplanes(10.0, 0.0, 10.0);
  m.UpdateWireStatistics(C3dPoint(0, 0, 0), C3dPoint(3, -4, 10));
  m.UpdateWireStatistics(C3dPoint(0, 0, 0), C3dPoint(1, 1, 10));
  EXPECT_EQ(m.m_dMaxU, 3.0);
  EXPECT_EQ(m.m_dMaxV, 4.0);
  EXPECT_NEAR(m.m_dMaxAngle, std::atan(0.5) * 57.295779513082, 1e-9);
  EXPECT_EQ(display.Calls("Status 7814").size(), 2u);
  // No thickness: no angle.
  m.Reset(C3dPoint(0, 0, 0));
  // Reset has cleared both the earlier maximum angle and the thickness, so this result cannot be
  // left over from the first part.
  m.UpdateWireStatistics(C3dPoint(0, 0, 0), C3dPoint(3, 4, 0));
  EXPECT_EQ(m.m_dMaxAngle, 0.0);
}

// A nonzero offset wins over the angle: 2.0 with 5 degrees stays 2.0. With offset 0 the value
// comes from thickness and angle: 10 * tan(45 degrees) = 10. When both are 0 the offset is 0.
TEST_F(MachineTest, TaperOffsetAndPathPoints) {
  m.SetZplanes(10.0, 0.0, 10.0);
  m.SetTaperOffset(0.0, 0.0);
  EXPECT_EQ(m.m_dTaperOffset, 0.0);
  m.SetTaperOffset(2.0, 5.0);
  EXPECT_EQ(m.m_dTaperOffset, 2.0);
  m.SetTaperOffset(0.0, 45.0);
  EXPECT_NEAR(m.m_dTaperOffset, 10.0, 1e-9);
  C3dPoint p;
  // A result of 0 means that no point is stored. Setting the start leaves the end unset, as the
  // last check shows.
  EXPECT_EQ(m.GetPathStart(p, true, true), 0);
  m.SetPathStart(1, C3dPoint(3, 3, 0));
  EXPECT_EQ(m.GetPathStart(p, true, true), 1);
  EXPECT_EQ(p.x, 3.0);
  EXPECT_EQ(m.GetPathEnd(p, true), 0);
}

// The pilot hole's marker: nothing outside a run; once at its start in the
// flat views; a pixel at a time down its line in the isometric view.
TEST_F(MachineTest, PilotHoleMarkerStepsDownOnlyInTheIsometricView) {
  // Returns the circles drawn since the previous call and empties the device's log, so each check
  // sees only its own drawing. Pauses are logged by the display and are not cleared here.
  auto circles = [&] {
    std::vector<std::string> out;
    for (const std::string& c : display.device.calls)
      if (c.rfind("DrawCircle", 0) == 0) out.push_back(c);
    display.device.calls.clear();
    return out;
  };
  m.BeginOperation(&display);
  const C3dPoint top(2, 3, 3), bottom(2, 3, 0);
  m.DrawPilotHole(top, bottom, 0.0);
  EXPECT_TRUE(circles().empty());

  GetWireRunFlags().running = true;
  m.DrawPilotHole(top, bottom, 0.0);
  EXPECT_EQ(circles(), std::vector<std::string>{"DrawCircle (2.000,3.000) 0.500"});
  EXPECT_TRUE(display.Calls("Pause").empty());

  display.viewType = 4;
  display.pixelSize = 0.5;
  m.DrawPilotHole(top, bottom, 0.0);
  const std::vector<std::string> steps = circles();
  // Six steps of 0.5 cover the 3 mm, and both ends are drawn, which makes seven circles, each
  // followed by a pause.
  ASSERT_EQ(steps.size(), 7u);
  for (const std::string& step : steps) EXPECT_EQ(step, "DrawCircle (2.000,3.000) 0.500");  // 3 mm in 0.5 mm steps
  EXPECT_EQ(display.Calls("Pause 20").size(), 7u);

  // Drilling the hole draws the marker once: its line has no height.
  m.PredrillPilotHole(C3dPoint(5, 5, 0), 0.0, 6.0);
  // The view is still isometric, so the single circle comes from the line's zero length and not
  // from a flat view.
  EXPECT_EQ(circles(), std::vector<std::string>{"DrawCircle (5.000,5.000) 0.500"});
  ASSERT_NE(dynamic_cast<CCL_Drill*>(m.m_clList.GetTail()), nullptr);
}

}  // namespace wedm
