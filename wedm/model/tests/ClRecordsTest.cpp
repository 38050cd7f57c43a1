/*
 * Posts wire records into a recording run and checks which rules ran, what was listed and what the
 * shared variables and flags hold afterwards. Records are posted on their own through PostProcess
 * or put in a list for PostWireClList, which adds the look-ahead and the subroutine lookup. The
 * tables and globals are process-wide, so the fixture resets them before its tests, and loops that
 * need fresh tables create a new run per case. Within one run order matters, as a record starts
 * from the position left before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "wedm/model/ClRecords.h"
#include "wedm/model/PostTables.h"
#include "wedm/testing/RecordingWirePost.h"

using namespace wedm;
using wedm::testing::CRecordingWirePost;

namespace {

// Gives a test clean shared state and one recording run. Creating the run is what resets variables
// and flags; the globals and the conversion are reset by hand.
class WireRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    GetWireRecordGlobals() = WireRecordGlobals();
    GetPostConversion() = PostConversion();
    pp = std::make_unique<CRecordingWirePost>();
  }
  void TearDown() override { GetWireRecordGlobals() = WireRecordGlobals(); }
  std::unique_ptr<CRecordingWirePost> pp;
};

using Strings = std::vector<std::string>;

TEST_F(WireRecords, TypesRulesAndListingLines) {
  struct Case {
    std::unique_ptr<CCLdata> record;
    int type;
    Strings rules;
    Strings listing;
  };
  // The rows also pin how arguments are read. A negative Cutcom side lists LEFT, a positive one
  // RIGHT and 0 OFF. Copy indexes 0, 1 and 4 are listed as 1, 2 and 5, and direction 7 as Unknown.
  // A repeat kind of 9 lists an empty line but still runs REPEAT.
  Case cases[] = {
      {std::make_unique<CCL_Stop>(0), 24, {"OPSTOP"}, {"  OPSTOP :"}},
      {std::make_unique<CCL_Stop>(3), 24, {"STOP"}, {"    STOP :"}},
      {std::make_unique<CCL_Cutcom>(-1, 4), 4, {"CUTCOM"}, {"  CUTCOM : LEFT Register 4"}},
      {std::make_unique<CCL_Cutcom>(5, 1), 4, {"CUTCOM"}, {"  CUTCOM : RIGHT Register 1"}},
      {std::make_unique<CCL_Cutcom>(0, 0), 4, {"CUTCOM"}, {"  CUTCOM : OFF Register 0"}},
      {std::make_unique<CCL_PPFun>(3, 2.5), 21, {"PPFUN"}, {"   PPFUN : Func 3 =     2.5000"}},
      {std::make_unique<CCL_Generator>(0.25, 0.02, 1, 2, 3), 9, {"GENERATOR"},
       {"GENERATOR : Wire dia 0.2500 Spark Gap 0.0200 Settings 1 2 3"}},
      {std::make_unique<CCL_Subroutine>("S1", 1), 30, {}, {"SUBROUTINE : S1"}},
      {std::make_unique<CCL_EdmMode>(3), 49, {"EDMMODE"}, {" EDMMODE : 3 Axis"}},
      {std::make_unique<CCL_CutWire>(), 47, {"CUTWIR"}, {"  CUTWIR : "}},
      {std::make_unique<CCL_ThreadWire>(), 46, {"THRDWR"}, {"  THRDWR : "}},
      {std::make_unique<CCL_Gohome>(), 11, {"GOHOME"}, {"  GOHOME"}},
      {std::make_unique<CCL_OperationNumber>(7, 2), 1, {"OPNUM"}, {"\n   OPNUM : 7, EXPANSION = 2"}},
      {std::make_unique<CCL_WireGuides>(10.0, 5.0, 1e32), 3, {"XYZUVZ"},
       {"  XYZUVZ : Thickness 10.0000, XY Guide 5.0000 UV, Guide Undefined"}},
      {std::make_unique<CCL_RepeatOp>(), 2, {"REPEAT"}, {"  REPEAT : End Repeat"}},
      {std::make_unique<CCL_RepeatOp>(1, 3, 2, 0, 2), 2, {"REPEAT"}, {"  REPEAT : 3 in X, 2 in Y, 0 in C At ACLW direction"}},
      {std::make_unique<CCL_RepeatOp>(3, 0, 1, 4, 7), 2, {"REPEAT"},
       {"  REPEAT : Copy No. X 1, Y 2, C 5 At Unknown direction"}},
      {std::make_unique<CCL_RepeatOp>(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 90.0), 2, {"REPEAT"},
       {"  REPEAT : Affine data XDX:1.0000 XDY:2.0000 XDY:3.0000 YDY:4.0000 XC:5.0000 YC:6.0000 Angle:90.0000"}},
      {std::make_unique<CCL_RepeatOp>(9, 0, 0, 0, 0), 2, {"REPEAT"}, {""}},
      {std::make_unique<CCL_Zplanes>(10.0, 0.0, 10.0), 48, {"WSURF", "DEPTH"},
       {" ZPLANES : uvPlane 10.0000, xyPlane 0.0000, Thickness 10.0000"}},
  };
  for (Case& c : cases) {
    CRecordingWirePost run;
    for (int i = 0; i < kWireRuleCount; ++i) run.definedRules.insert(GetWireRuleName(i));
    // Without a ZPLANES rule the planes are posted as WSURF and then DEPTH.
    run.definedRules.erase("ZPLANES");
    EXPECT_EQ(c.record->GetType(), c.type);
    c.record->PostProcess(run);
    EXPECT_EQ(run.rules, c.rules) << c.listing[0];
    if (c.type == 2 && c.rules == Strings{"REPEAT"}) {
      EXPECT_EQ(GetPostFlag(PF_REPEATEN), static_cast<CCL_RepeatOp&>(*c.record).m_nKind);
    }
    EXPECT_EQ(run.listing, c.listing);
  }
}

// A disabled record must leave no trace, not even in the old position; a switched-off listing
// drops the text but still sets the variables.
TEST_F(WireRecords, DisabledRecordDoesNothingAndListingNeedsTheSwitch) {
  SetPostReal(PR_X, 4.0);
  CCL_Linlin move({0, 0}, {1, 1}, {0, 0}, {1, 1}, 0, 0, false, 0);
  move.m_wEnabled = 0;
  move.PostProcess(*pp);
  EXPECT_TRUE(pp->rules.empty());
  EXPECT_TRUE(pp->listing.empty());
  EXPECT_EQ(GetPostReal(PR_X), 4.0);
  EXPECT_EQ(GetPostReal(PR_OLDX), 0.0);

  pp->listingOn = false;
  CCL_Progno progno(12);
  progno.PostProcess(*pp);
  EXPECT_TRUE(pp->listing.empty());
  EXPECT_EQ(GetPostReal(PR_PROGNO), 12.0);
}

TEST_F(WireRecords, OldPositionAndDeltas) {
  CCL_Linlin move({0, 0}, {3, 4}, {0, 0}, {6, 8}, 1.0, 2.0, false, 0);
  move.PostProcess(*pp);
  EXPECT_EQ(GetPostReal(PR_DISTANCE), 5.0);
  EXPECT_EQ(GetPostReal(PR_UVDISTANCE), 10.0);
  EXPECT_EQ(GetPostReal(PR_DELTAU), 6.0);
  // A record that does not move: zero deltas.
  CCL_Feedrate feed(100.0);
  feed.PostProcess(*pp);
  EXPECT_EQ(GetPostReal(PR_OLDX), 3.0);
  EXPECT_EQ(GetPostReal(PR_DELTAX), 0.0);
  EXPECT_EQ(GetPostReal(PR_DISTANCE), 0.0);
  // Going home leaves the way back in the deltas.
  CCL_Gohome home;
  home.PostProcess(*pp);
  EXPECT_EQ(GetPostReal(PR_OLDY), 4.0);
  // Home is 0, so the way back from Y 4 is 0 - 4 = -4. Q, which the move had set to 2, ends at 0.
  EXPECT_EQ(GetPostReal(PR_DELTAY), -4.0);
  EXPECT_EQ(GetPostReal(PR_Q), 0.0);
  // PPFUN keeps the old position and the deltas as they were.
  CCL_PPFun fun(1, 2.0);
  fun.PostProcess(*pp);
  EXPECT_EQ(GetPostReal(PR_OLDY), 4.0);
  EXPECT_EQ(GetPostReal(PR_DELTAY), -4.0);
}

// Guide heights count from the wire point on their own side: minus below XY, plus above UV. A
// thickness of 0 gives no wire direction to follow, so the points come back unchanged at height 0.
TEST_F(WireRecords, GuidePositions) {
  C3dPoint gXY, gUV;
  CCLdata::CalcGuidePositions(0.0, 2.0, 3.0, {1, 2}, {5, 6}, gXY, gUV);
  EXPECT_EQ(gXY, C3dPoint(1, 2, 0));
  EXPECT_EQ(gUV, C3dPoint(5, 6, 0));
  // Points a millionth apart count as a vertical wire, so the guides keep X and Y and only Z
  // changes.
  CCLdata::CalcGuidePositions(10.0, 2.0, 3.0, {1, 2}, {1.000001, 2}, gXY, gUV);
  EXPECT_EQ(gXY, C3dPoint(1, 2, -2));
  EXPECT_EQ(gUV, C3dPoint(1.000001, 2, 3));
  // Wire from (0,0) up to (10,0) over 10: guides 2 below and 3 above follow the line.
  CCLdata::CalcGuidePositions(10.0, 2.0, 3.0, {0, 0}, {10, 0}, gXY, gUV);
  // The wire leans 1 in X per unit of height: 0 - 2 * 1 = -2, and 10 + 3 * 1 = 13.
  EXPECT_NEAR(gXY.x, -2.0, 1e-12);
  EXPECT_EQ(gXY.z, -2.0);
  EXPECT_NEAR(gUV.x, 13.0, 1e-12);
  EXPECT_EQ(gUV.z, 3.0);
}

// Listing text and length factor follow the current units, while the output factor and PF_UNITS
// also depend on the definition's option. The first and third rows both list INCH, yet option 1
// leaves UCONVERT at 1 and option 0 makes it 1 / 25.4.
TEST_F(WireRecords, UnitsCases) {
  struct Case { int current; int option; double lenFactor; double ucon; int unitsFlag; const char* text; };
  const Case cases[] = {
      {1, 1, 0.03937007874015748, 1.0, 1, "INCH"},
      {0, 2, 1.0, 0.03937007874015748, 2, "MM"},
      {1, 0, 0.03937007874015748, 0.03937007874015748, 2, "INCH"},
      {3, 0, 1.0, 1.0, 0, "USER DEFINED"},
  };
  for (const Case& c : cases) {
    // Called again by hand: a new pp has reset tables and an empty listing, so at(0) below is this
    // row's line.
    SetUp();
    GetWireRecordGlobals().currentUnits = c.current;
    pp->definitionOption = c.option;
    CCL_Units units;
    units.PostProcess(*pp);
    EXPECT_EQ(GetWireRecordGlobals().listingLengthFactor, c.lenFactor) << c.text;
    EXPECT_EQ(GetPostReal(PR_UCONVERT), c.ucon) << c.text;
    EXPECT_EQ(GetPostFlag(PF_UNITS), c.unitsFlag) << c.text;
    EXPECT_EQ(pp->listing.at(0), std::string("   UNITS : ") + c.text);
  }
  // Inch listings: the feed by the feed factor, lengths by 1/25.4.
  GetWireRecordGlobals().currentUnits = 1;
  // The units record has to come first, as it sets the factors that ListLine uses; 304.8 / 25.4
  // then lists as 12.
  CCL_Units().PostProcess(*pp);
  CCL_Feedrate feed(304.8);
  feed.ListLine(*pp);
  CCL_Arctol tol(25.4);
  tol.ListLine(*pp);
  EXPECT_EQ(pp->listing[pp->listing.size() - 2], "FEEDRATE : 12.0000 per min");
  EXPECT_EQ(pp->listing.back(), "  ARCTOL : 1.0000");
  EXPECT_EQ(CCLdata::ToDisplayUnits(2.0, 1), 2.0);
}

// A move asks for its special rule and falls back to LINLIN when that is not defined; the name in
// the listing follows the move, not the rule that ran.
TEST_F(WireRecords, StraightMoveRuleChoice) {
  struct Case { bool rapid; int kind; bool corner; Strings defined; Strings rules; const char* name; };
  // A rapid is listed as LINLIN even when RAPLIN runs, and RAPLIN is ignored for a move that is
  // not rapid. Kind 7 runs no rule although LINLIN is defined, but is still listed.
  const Case cases[] = {
      {true, 0, false, {}, {"LINLIN"}, "LINLIN"},
      {true, 0, false, {"RAPLIN"}, {"RAPLIN"}, "LINLIN"},
      {false, 32, false, {}, {"LINLIN"}, "APRLIN"},
      {false, 32, false, {"APRLIN"}, {"APRLIN"}, "APRLIN"},
      {false, 64, false, {"RETLIN"}, {"RETLIN"}, "RETLIN"},
      {false, 256, false, {"ANGWIR"}, {"ANGWIR"}, "ANGWIR"},
      {false, 0, true, {"LINARC"}, {"LINARC"}, "LINARC"},
      {false, 0, true, {}, {"LINLIN"}, "LINARC"},
      {false, 0, false, {"RAPLIN"}, {"LINLIN"}, "LINLIN"},
      {false, 7, false, {}, {}, "LINLIN"},
  };
  for (const Case& c : cases) {
    CRecordingWirePost run;
    run.definedRules.insert(c.defined.begin(), c.defined.end());
    run.definedRules.insert("LINLIN");
    CCL_Linlin move({0, 0}, {1, 0}, {0, 0}, {1, 0}, 0, 0, c.rapid, c.kind);
    if (c.corner) move.SetLinarc({1, 1}, {1, 1}, 0.5, 0.5);
    move.PostProcess(run);
    EXPECT_EQ(run.rules, c.rules) << c.kind;
    ASSERT_EQ(run.listing.size(), c.rapid ? 2u : 1u);
    EXPECT_EQ(run.listing.back().substr(2, 6), c.name);
    if (c.rapid) {
      EXPECT_EQ(run.listing[0], "   RAPID :");
    }
  }
}

TEST_F(WireRecords, StraightMoveListingAndTangency) {
  CCL_Linlin move({0, 0}, {1, 2}, {0, 0}, {3, 4}, 1.5, -2.5, false, 0);
  move.PostProcess(*pp);
  EXPECT_EQ(pp->listing.at(0),
            "  LINLIN : X1.0000 Y2.0000 U3.0000 V4.0000\n    + Agie P1.5000 Q-2.5000\n  + Guides XXY1.0000 YXY2.0000 "
            "ZXY-0.0000 XUV3.0000 YUV4.0000 ZUV0.0000");
  // Zero XY length keeps the angles.
  SetPostReal(PR_ENDANG, 33.0);
  // Only UV moves, from (5, 5) to (6, 6), so there is no XY direction to take and the 33 set above
  // stays.
  CCL_Linlin still({5, 5}, {5, 5}, {5, 5}, {6, 6}, 0, 0, false, 0);
  still.PostProcess(*pp);
  EXPECT_EQ(GetPostReal(PR_ENDANG), 33.0);

  struct Case { double end; double next; int nextType; int flag; };
  // Flag 2 means tangent. The difference is taken round the circle: 359.8 to 0.1 is 0.3 and
  // tangent, while 0 to 350 is 10 and 355 to 0.3 is 5.3, both not. Equal angles before type 24, a
  // stop, are not tangent either.
  const Case cases[] = {{0.0, 179.0, 42, 1}, {0.0, 0.4, 40, 2}, {0.0, 350.0, 42, 1}, {359.8, 0.1, 42, 2}, {355.0, 0.3, 42, 1},
                        {0.0, 0.0, 24, 1}};
  for (const Case& c : cases) {
    SetPostReal(PR_ENDANG, c.end);
    SetPostReal(PR_NXTANG, c.next);
    GetWireRecordGlobals().nextRecordType = c.nextType;
    SetTangencyFlag();
    EXPECT_EQ(GetPostFlag(PF_TANGENT), c.flag) << c.end << " " << c.next;
  }
}

// A feedrate has no direction of its own, so the 90 degrees come from looking ahead to the move
// from (0, 0) to (0, 1).
TEST_F(WireRecords, PostLoopLooksAheadAndMarksTheLast) {
  CCLdataList list;
  list.AddTail(new CCL_Feedrate(10.0));
  list.AddTail(new CCL_Linlin({0, 0}, {0, 1}, {0, 0}, {0, 1}, 0, 0, false, 0));
  PostWireClList(*pp, list);
  EXPECT_NEAR(GetPostReal(PR_NXTANG), 90.0, 1e-9);
  EXPECT_EQ(GetPostFlag(PF_LSTSPN), 1);
  EXPECT_EQ(GetWireRecordGlobals().nextRecordType, -1);
  DeleteWireClList(list);
}

// With numbering on, a record writes its OPNUM line before its own line and counts the expansion
// up: 1 at the drill, 2 at the cut.
TEST_F(WireRecords, OperationNumbersAdvanceTheExpansion) {
  GetWireRecordGlobals().operationNumbering = true;
  SetPostFlag(PF_OPNUM, 4);
  CCL_Drill drill({1, 2}, 0.0, 5.0);
  drill.PostProcess(*pp);
  CCL_CutWire cut;
  cut.PostProcess(*pp);
  EXPECT_EQ(GetPostFlag(PF_EXPANSION), 2);
  EXPECT_EQ(pp->listing.at(0), "\n   OPNUM : 4, EXPANSION = 1");
  EXPECT_EQ(pp->listing.at(1), "   DRILL : X1.0000 Y2.0000");
  EXPECT_EQ(GetPostReal(PR_CD1), 5.0);
}

// The CL list of a program with subroutines; the post loop finds the
// definitions in it.
struct Program {
  CCLdataList main;
  // Runs also when an ASSERT leaves the test early, so the records made with new are still freed.
  ~Program() { DeleteWireClList(main); }
  CCL_Subroutine* Add(const char* name, int number) {
    auto* s = new CCL_Subroutine(name, number);
    main.AddTail(s);
    return s;
  }
};

// Mode 0 expands the body at the call, so 3 repeats run COMMENT 3 times. Modes 1 and 2 post the
// body once after SUBROUTINE and run WORK for the call; mode 2 also opens a file for the body and
// then resumes the main output.
TEST_F(WireRecords, SubroutineModes) {
  Program prog;
  CCL_Subroutine* sub = prog.Add("HOLE", 1);
  sub->m_body.AddTail(new CCL_Comment("in body"));
  // The lower-case name still finds HOLE, as names are matched without regard to case.
  prog.main.AddTail(new CCL_Subcall("hole", 1, 3));
  pp->definedRules = {"SUBROUTINE", "WORK", "COMMENT"};

  for (int mode : {0, 1, 2}) {
    CRecordingWirePost run;
    run.definedRules = pp->definedRules;
    run.subroutinePlacement = mode;
    PostWireClList(run, prog.main);
    const Strings expected[] = {{"COMMENT", "COMMENT", "COMMENT"},
                                {"SUBROUTINE", "COMMENT", "WORK"},
                                {"SUBROUTINE", "COMMENT", "WORK"}};
    EXPECT_EQ(run.rules, expected[mode]) << mode;
    EXPECT_EQ(GetPostFlag(PF_INSUB), 0);
    EXPECT_EQ(GetPostReal(PR_REPEATS), 3.0);
    if (mode == 2) {
      EXPECT_EQ(run.events, (Strings{"define HOLE 1", "file HOLE", "resume"}));
    }
  }
  // A call of a subroutine nobody defined posts nothing.
  CCL_Subcall missing("NONE", 9, 2);
  pp->subroutinePlacement = 0;
  missing.PostProcess(*pp);
  EXPECT_TRUE(pp->rules.empty());
  EXPECT_EQ(GetPostReal(PR_SUBBLOCK), -1.0);
}

// The call in the body must reach the first Inner of the main list, passing over the nested
// definition and the later duplicate.
TEST_F(WireRecords, ExpandedCallsFindTheFirstDefinitionOfTheMainList) {
  Program prog;
  CCL_Subroutine* outer = prog.Add("Outer", 1);
  outer->m_body.AddTail(new CCL_Comment("outer"));
  outer->m_body.AddTail(new CCL_Subcall("INNER", 2, 2));
  // A definition inside a body is not the main list's.
  auto* hidden = new CCL_Subroutine("inner", 3);
  hidden->m_body.AddTail(new CCL_Comment("hidden"));
  outer->m_body.AddTail(hidden);
  prog.Add("Inner", 2)->m_body.AddTail(new CCL_Comment("first"));
  prog.Add("INNER", 4)->m_body.AddTail(new CCL_Comment("second"));
  prog.main.AddTail(new CCL_Subcall("outer", 1, 1));
  pp->definedRules = {"COMMENT"};
  PostWireClList(*pp, prog.main);
  // Posting a comment puts its text in jobText, so the last one shows which body was expanded:
  // first, not hidden or second.
  EXPECT_EQ(pp->jobText, "first");
  // One comment from Outer and one from each of the two repeats of Inner: 1 + 2 = 3.
  EXPECT_EQ(pp->rules, Strings(3, "COMMENT"));
  // The lookup ends with the loop.
  EXPECT_FALSE(GetWireRecordGlobals().findSubroutine);
}

// A calls B and B calls A, which would expand without end. The nested call of A is refused with a
// message naming it, and the run is marked aborted.
TEST_F(WireRecords, ExpandedSubroutinesThatCallEachOtherStop) {
  Program prog;
  CCL_Subroutine* a = prog.Add("A", 1);
  CCL_Subroutine* b = prog.Add("B", 2);
  a->m_body.AddTail(new CCL_Subcall("B", 2, 1));
  b->m_body.AddTail(new CCL_Comment("b"));
  b->m_body.AddTail(new CCL_Subcall("A", 1, 1));
  prog.main.AddTail(new CCL_Subcall("A", 1, 2));
  pp->definedRules = {"COMMENT"};
  PostWireClList(*pp, prog.main);
  EXPECT_TRUE(pp->aborted);
  ASSERT_FALSE(pp->messages.empty());
  EXPECT_EQ(pp->messages[0].id, 33290u);
  EXPECT_EQ(std::string(pp->messages[0].insert1.GetString()), "A");
  // Two, because each of the main call's 2 repeats still reaches B's comment once before the call
  // back to A is refused.
  EXPECT_EQ(pp->rules, (Strings{"COMMENT", "COMMENT"}));
}

TEST_F(WireRecords, WireGuidesAndZplanes) {
  CCL_WireGuides none(10.0, 0.0, 0.0);
  EXPECT_EQ(none.RecalcFlag(), 0);
  double t, xy, uv;
  // 1e32 marks the UV guide as undefined, so GetGuides gives false and the recalculation flag is
  // 1; two zero guides give 0 instead.
  CCL_WireGuides half(10.0, 5.0, 1e32);
  EXPECT_FALSE(half.GetGuides(t, xy, uv));
  EXPECT_EQ(half.RecalcFlag(), 1);
  none.PostProcess(*pp);
  EXPECT_EQ(GetPostFlag(PF_RECALCXYUV), 0);
  EXPECT_TRUE(none.IsGeometry());

  pp->definedRules = {"ZPLANES", "WSURF", "DEPTH"};
  // Preset to 3 so that the 0 below is seen to come from the record.
  SetPostReal(PR_DEPTH, 3.0);
  CCL_Zplanes planes(12.0, 1.0, 2.0);
  planes.PostProcess(*pp);
  EXPECT_EQ(pp->rules, (Strings{"ZPLANES"}));
  EXPECT_EQ(GetPostReal(PR_WSURF), 12.0);
  EXPECT_EQ(GetPostReal(PR_DEPTH), 0.0);

  // Preset to 1: mode 3 leaves it as it is, and mode 2 clears it.
  SetPostFlag(PF_FOURAX, 1);
  CCL_EdmMode three(3);
  three.PostProcess(*pp);
  EXPECT_EQ(GetPostFlag(PF_FOURAX), 1);
  CCL_EdmMode two(2);
  two.PostProcess(*pp);
  EXPECT_EQ(GetPostFlag(PF_FOURAX), 0);
}

// Pins positions in the rule table; a row inserted ahead of these would shift the numbers.
TEST(WireRuleNames, TableOrder) {
  EXPECT_EQ(std::string(GetWireRuleName(0)), "POINT");
  EXPECT_EQ(std::string(GetWireRuleName(39)), "XYZUVZ");
  EXPECT_EQ(std::string(GetWireRuleName(53)), "REPEAT");
  EXPECT_EQ(FindWireRule("OPNUM"), 51);
}

}  // namespace

namespace {

// A quarter circle of radius r anticlockwise from (r, 0) about the origin.
C3dArc Quarter(double r) { return C3dArc(2, C3dPoint(r, 0), C3dPoint(0, 0), C3dPoint(0, r)); }

// The kind and the defined rules together pick the form. For kind 3 ISORAD wins over ARCARC, form
// 3 against 5, and with neither the form is 1. Kind 7 gives 0 even with ARCARC defined.
TEST_F(WireRecords, ArcPairRuleChoiceAndBreakUp) {
  struct Case { int kind; Strings defined; int form; };
  const Case cases[] = {
      {3, {"ARCARC"}, 5}, {3, {"ISORAD", "ARCARC"}, 3}, {3, {}, 1}, {2, {"STDCON"}, 2},
      {4, {"PRGRAD"}, 4}, {7, {"ARCARC"}, 0},
  };
  for (const Case& c : cases) {
    CRecordingWirePost run;
    run.definedRules.insert(c.defined.begin(), c.defined.end());
    CCL_Arcarc arc(Quarter(1), Quarter(1), 0, 0, c.kind, 0);
    EXPECT_EQ(arc.GetArcForm(run), c.form) << c.kind;
  }
  // No arc rules: as many straight moves as the larger side needs.
  pp->definedRules = {"LINLIN"};
  pp->listingOn = false;
  CCL_Arcarc arc(Quarter(1), Quarter(2), 0, 0, 3, 0);
  const int n = arc.CountSteps();
  // The larger side is a quarter of radius 2, so its length is 2 * pi / 2 = pi. At tolerance
  // 0.0001 the half chord is about 0.02, and pi / 0.02 rounds down to 157, so there are 158 moves.
  EXPECT_EQ(n, static_cast<int>(std::floor(M_PI / GetArcHalfChord(2.0))) + 1);
  arc.PostProcess(*pp);
  EXPECT_EQ(pp->rules.size(), static_cast<size_t>(n));
  EXPECT_NEAR(GetPostReal(PR_X), 0.0, 1e-12);
  EXPECT_NEAR(GetPostReal(PR_V), 2.0, 1e-12);
}

// A tolerance of 0, below 0 or vanishingly small is raised to kMinArcTolerance, so the step count
// stays finite.
TEST_F(WireRecords, ArcToleranceOfZeroStillEnds) {
  for (double t : {0.0, -1.0, 1e-300}) {
    SetPostReal(PR_ARCTOL, t);
    CCL_Arcarc arc(Quarter(1), Quarter(1), 0, 0, 5, 0);
    const int n = arc.CountSteps();
    EXPECT_GT(n, 1) << t;
    EXPECT_LE(n, kMaxArcSteps) << t;
  }
  // A huge arc at the smallest tolerance is held to the step limit.
  SetPostReal(PR_ARCTOL, 0.0);
  CCL_Arcarc big(Quarter(1e9), Quarter(1e9), 0, 0, 5, 0);
  EXPECT_EQ(big.CountSteps(), kMaxArcSteps);
}

// Radii 5 and 6 about one centre over a height of 10 lean by atan(1 / 10), about 5.71 degrees.
// This and a Q of 0 replace the record's own 3 and 4.
TEST_F(WireRecords, ConeAngleOfConcentricArcs) {
  pp->definedRules = {"STDCON"};
  SetPostFlag(PF_ARCFLG, 1);
  SetPostReal(PR_WSURF, 10.0);
  CCL_Arcarc arc(Quarter(5), Quarter(6), 3.0, 4.0, 5, 0);
  arc.PostProcess(*pp);
  EXPECT_EQ(pp->rules, (Strings{"STDCON"}));
  EXPECT_NEAR(GetPostReal(PR_P), std::atan2(1.0, 10.0) * 57.295779513082, 1e-9);
  EXPECT_EQ(GetPostReal(PR_Q), 0.0);
  // 3 is an anticlockwise arc; a line gives 1 and a clockwise arc 2.
  EXPECT_EQ(GetPostFlag(PF_XYARC), 3);
}

}  // namespace

namespace {

constexpr double kDeg = M_PI / 180.0;

C3dPoint OnCircle(double r, double degrees) { return C3dPoint(r * std::cos(degrees * kDeg), r * std::sin(degrees * kDeg)); }
// An arc about the origin from one angle to another (degrees).
C3dArc ArcFromTo(int dir, double r, double from, double to) {
  // Direction 1 runs clockwise and 2 anticlockwise. The angles fix only the end points, so the
  // direction decides which way round the arc goes.
  return C3dArc(dir, OnCircle(r, from), C3dPoint(0, 0), OnCircle(r, to));
}

// The XY end points of the arc pairs listed, in order.
std::vector<C3dPoint> ListedArcEnds(const Strings& listing) {
  std::vector<C3dPoint> ends;
  for (const std::string& line : listing) {
    // The match starts at the quote mark, which the sscanf format repeats, so parsing begins right
    // at the XY end point.
    const size_t at = line.find("\" to X");
    if (line.compare(0, 10, "  ARCARC :") != 0 || at == std::string::npos) continue;
    C3dPoint p;
    if (sscanf(line.c_str() + at, "\" to X%lf Y%lf", &p.x, &p.y) == 2) ends.push_back(p);
  }
  return ends;
}

// The result tells whether the XY side has a corner, whatever the UV side does: the second row is
// true with no UV corner, the third false with one.
TEST_F(WireRecords, CornersOfTheArcEnds) {
  struct Case { C3dArc xy, uv; bool found; C3dPoint xyCorner, uvCorner; };
  const C3dArc noCorner = ArcFromTo(2, 1, 0, 270);
  const Case cases[] = {
      // A quarter: the tangents at its ends meet at (1, 1).
      {Quarter(1), Quarter(2), true, {1, 1}, {2, 2}},
      // A corner arc of no radius: its centre.
      {C3dArc(2, C3dPoint(3, 4), C3dPoint(3, 4), C3dPoint(3, 4)), noCorner, true, {3, 4}, {-7, -7}},
      // Three quarters have no corner; the UV side still sets its own.
      {noCorner, Quarter(2), false, {-7, -7}, {2, 2}},
  };
  for (const Case& c : cases) {
    // -7 is a marker no row computes, so a variable still at -7 was not written.
    SetPostReal(PR_XCORNER, -7.0);
    SetPostReal(PR_YCORNER, -7.0);
    SetPostReal(PR_UCORNER, -7.0);
    SetPostReal(PR_VCORNER, -7.0);
    CCL_Arcarc arc(c.xy, c.uv, 0, 0, 5, 0);
    C3dPoint xy, uv;
    EXPECT_EQ(arc.CalcCorners(*pp, xy, uv), c.found);
    EXPECT_NEAR(GetPostReal(PR_XCORNER), c.xyCorner.x, 1e-9);
    EXPECT_NEAR(GetPostReal(PR_YCORNER), c.xyCorner.y, 1e-9);
    EXPECT_NEAR(GetPostReal(PR_UCORNER), c.uvCorner.x, 1e-9);
    EXPECT_NEAR(GetPostReal(PR_VCORNER), c.uvCorner.y, 1e-9);
  }
  // Posting sets them too.
  CCL_Arcarc arc(Quarter(3), Quarter(3), 0, 0, 5, 0);
  arc.PostSetVariables(*pp);
  EXPECT_NEAR(GetPostReal(PR_XCORNER), 3.0, 1e-9);
}

TEST_F(WireRecords, QuadrantSplit) {
  pp->definedRules = {"ARCARC"};
  struct Case { C3dArc xy; bool split; std::vector<double> endDegrees; };
  // Rows give the angle at which each piece ends. 45 to 345 anticlockwise crosses 90, 180 and 270,
  // which makes four pieces. Ends are compared as points, so 360 is the same as 0.
  const Case cases[] = {
      {ArcFromTo(2, 10, 45, 345), true, {90, 180, 270, 345}},
      {ArcFromTo(1, 10, 345, 45), true, {270, 180, 90, 45}},
      // A quarter turn from an axis stays whole.
      {ArcFromTo(2, 10, 90, 150), false, {}},
      {ArcFromTo(2, 10, 10, 60), false, {}},
      // Through one axis; the end on the next axis is no split point.
      {ArcFromTo(2, 10, 10, 180), true, {90, 180}},
      // A full circle from an axis: four quarters.
      {C3dArc(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(10, 0)), true, {90, 180, 270, 360}},
  };
  for (const Case& c : cases) {
    CRecordingWirePost run;
    run.definedRules = pp->definedRules;
    C3dArc uv = c.xy;
    uv.Translate(5.0, 0.0);
    CCL_Arcarc arc(c.xy, uv, 1.0, 2.0, 5, 1);
    ASSERT_EQ(arc.SplitAtQuadrants(run), c.split) << c.xy.start.x;
    const std::vector<C3dPoint> ends = ListedArcEnds(run.listing);
    ASSERT_EQ(ends.size(), c.endDegrees.size());
    for (size_t i = 0; i < ends.size(); ++i) {
      EXPECT_NEAR(ends[i].Distance(OnCircle(10, c.endDegrees[i])), 0.0, 1e-4) << i;
    }
    if (!c.split) continue;
    // The pieces keep the kind, cannot split again, and the last keeps the
    // record's tilt; the UV arc is cut at the same fractions.
    EXPECT_EQ(run.rules.size(), c.endDegrees.size());
    EXPECT_EQ(GetPostReal(PR_P), 1.0);
    EXPECT_NEAR(GetPostReal(PR_U), uv.end.x, 1e-9);
  }
  // The UV cut of the first piece of 45..345: a third of the way round.
  CRecordingWirePost run;
  run.definedRules = {"ARCARC"};
  CCL_Arcarc arc(ArcFromTo(2, 10, 45, 345), ArcFromTo(2, 20, 0, 300), 0, 0, 5, 1);
  // The first piece ends at 90, after 45 of the 300 degrees, or 0.15 of the sweep. On the UV arc
  // 0.15 * 300 = 45 degrees, so it ends at about (14.1421, 14.1421).
  arc.SplitAtQuadrants(run);
  ASSERT_FALSE(run.listing.empty());
  EXPECT_NE(run.listing[0].find(CString::Formatted("to U%.4f V%.4f", 20 * std::cos(45 * kDeg), 20 * std::sin(45 * kDeg)).GetString()),
            std::string::npos)
      << run.listing[0];
}

TEST_F(WireRecords, ArcDirectionOtherThanTheTwoStillSplits) {
  // Direction 0 sweeps anticlockwise like 2; the split must end.
  // From the fourth quadrant round to the second: pieces end at 0, 90, 100.
  C3dArc xy = ArcFromTo(2, 10, 300, 100);
  xy.dir = 0;
  CCL_Arcarc arc(xy, xy, 0, 0, 5, 1);
  pp->definedRules = {"ARCARC"};
  EXPECT_TRUE(arc.SplitAtQuadrants(*pp));
  EXPECT_EQ(pp->rules.size(), 3u);
}

TEST_F(WireRecords, MidpointSplitAndTheCycleModeWord) {
  pp->definedRules = {"ARCARC"};
  SetPostReal(PR_WSURF, 10.0);
  // Neither arc past a half turn: not split.
  CCL_Arcarc small(ArcFromTo(2, 10, 0, 170), ArcFromTo(2, 10, 0, 170), 0, 0, 5, 1);
  EXPECT_FALSE(small.SplitAtMidpoint(*pp));
  EXPECT_TRUE(pp->rules.empty());
  // The UV arc alone past a half turn is enough.
  CCL_Arcarc big(ArcFromTo(2, 10, 0, 170), ArcFromTo(2, 11, 0, 200), 3.0, 4.0, 5, 1);
  ASSERT_TRUE(big.SplitAtMidpoint(*pp));
  const std::vector<C3dPoint> ends = ListedArcEnds(pp->listing);
  ASSERT_EQ(ends.size(), 2u);
  // XY is cut at half of its own 170 degrees, at 85, although only UV's 200 called for the split.
  EXPECT_NEAR(ends[0].Distance(OnCircle(10, 85)), 0.0, 1e-4);
  EXPECT_EQ(GetPostReal(PR_P), 3.0);
  EXPECT_EQ(GetPostReal(PR_Q), 4.0);

  // PostProcess splits only a record that asks for it, as cycle mode 12 says.
  struct Case { int split; int mode; size_t pieces; };
  // The arc sweeps 300 degrees. Split 0 or mode 0 keeps it whole, mode 1 halves it and mode 2 cuts
  // it at the axes into four; mode 3 gives two pieces here.
  const Case cases[] = {{0, 3, 1}, {1, 0, 1}, {1, 1, 2}, {1, 2, 4}, {1, 3, 2}};
  for (const Case& c : cases) {
    CRecordingWirePost run;
    run.definedRules = {"ARCARC"};
    run.cycleMode[12] = c.mode;
    CCL_Arcarc arc(ArcFromTo(2, 10, 45, 345), ArcFromTo(2, 10, 45, 345), 0, 0, 5, c.split);
    arc.PostProcess(run);
    EXPECT_EQ(run.rules.size(), c.pieces) << c.split << " " << c.mode;
  }
}

// The top of each half circle lies between its ends, which are both at Y 0, so end points alone
// would give YMAX 0 instead of 2.
TEST_F(WireRecords, ArcPairExtentsTakeTheWholeArc) {
  SetPostFlag(PF_LIMITS, 1);
  CCL_Arcarc half(ArcFromTo(2, 1, 0, 180), ArcFromTo(2, 2, 0, 180), 0, 0, 5, 0);
  half.PostSetVariables(*pp);
  EXPECT_NEAR(GetPostReal(PR_YMAX), 2.0, 1e-12);
  EXPECT_NEAR(GetPostReal(PR_XMIN), -2.0, 1e-12);
  EXPECT_NEAR(GetPostReal(PR_YMIN), 0.0, 1e-12);
}

// The last constructor argument says which side has the line: 1 puts it on XY and the arc on UV, 0
// swaps them. With 1 there is no XY arc, so its centre reads 1e32 and its radius 0.
TEST_F(WireRecords, ArcLineWithItsRule) {
  pp->definedRules = {"ARCLIN"};
  const C3dArc arc = ArcFromTo(1, 2, 90, 0);  // clockwise from (0, 2) to (2, 0)
  const C3dLine line(C3dPoint(0, 1), C3dPoint(1, 0));
  CCL_ArcLin lineOnXY(arc, line, 1);
  EXPECT_EQ(lineOnXY.GetType(), 41);
  lineOnXY.PostSetDirection(*pp);
  EXPECT_EQ(GetPostFlag(PF_NXTSPN), 6);
  // The angle ahead is the arc's: clockwise from (0, 2) it starts towards +X, 0 degrees, while the
  // line heads 45 degrees down.
  EXPECT_NEAR(GetPostReal(PR_NXTANG), 0.0, 1e-9);
  lineOnXY.PostProcess(*pp);
  EXPECT_EQ(pp->rules, (Strings{"ARCLIN"}));
  EXPECT_EQ(GetPostFlag(PF_XYARC), 1);
  EXPECT_EQ(GetPostFlag(PF_UVARC), 2);
  EXPECT_EQ(GetPostFlag(PF_TANGENT), 1);
  EXPECT_EQ(GetPostReal(PR_XCEN), 1e32);
  EXPECT_EQ(GetPostReal(PR_XYRAD), 0.0);
  EXPECT_EQ(GetPostReal(PR_X), 1.0);
  EXPECT_NEAR(GetPostReal(PR_U), 2.0, 1e-12);
  EXPECT_EQ(GetPostReal(PR_UVRAD), 2.0);
  EXPECT_EQ(pp->listing.back(),
            "  ARCLIN : Line To X1.0000 Y0.0000 Arc CLW To U2.0000 V0.0000 Center UC0.0000 VC0.0000\n    + Agie (Not "
            "supported - it must be vectored)\n  + Guides Line To XXY1.0000 YXY0.0000 ZXY-0.0000 Arc CLW To XUV2.0000 "
            "YUV0.0000 ZUV0.0000 Center XCUV0.0000 YCUV0.0000 ZUVUV0.0000");

  CCL_ArcLin arcOnXY(arc, line, 0);
  arcOnXY.PostProcess(*pp);
  EXPECT_EQ(GetPostFlag(PF_XYARC), 2);
  EXPECT_EQ(GetPostFlag(PF_UVARC), 1);
  EXPECT_EQ(GetPostReal(PR_UCEN), 1e32);
  EXPECT_EQ(GetPostReal(PR_XYRAD), 2.0);
  EXPECT_EQ(pp->listing.back(),
            "  ARCLIN : Arc CLW To U2.0000 V0.0000 Center UC0.0000 VC0.0000 Line To X1.0000 Y0.0000\n    + Agie (Not "
            "supported - it must be vectored)\n  + Guides Arc CLW To XUV2.0000 YUV0.0000 ZUV-0.0000 Center XCUV0.0000 "
            "YCUV0.0000 ZUVUV-0.0000 Line To XXY1.0000 YXY0.0000 ZXY0.0000 ");
}

// With no ARCLIN rule the record is posted as straight moves that step along the line and the arc
// together; it adds no ARCLIN line and no look-ahead of its own.
TEST_F(WireRecords, ArcLineWithoutItsRuleIsBrokenUp) {
  pp->definedRules = {"LINLIN"};
  GetWireRecordGlobals().operationNumbering = true;
  SetPostReal(PR_ARCTOL, 0.01);
  SetPostReal(PR_WSURF, 10.0);
  // Puts the current position at the start of the line, (0, 1), and of the arc, (0, 2), where the
  // first small move begins.
  SetPostReal(PR_X, 0.0);
  SetPostReal(PR_Y, 1.0);
  SetPostReal(PR_U, 0.0);
  SetPostReal(PR_V, 2.0);
  CCL_ArcLin move(ArcFromTo(1, 2, 90, 0), C3dLine(C3dPoint(0, 1), C3dPoint(1, 0)), 1);
  // Nothing happens to the record's own variables or the look-ahead.
  SetPostFlag(PF_NXTSPN, 9);
  move.PostSetDirection(*pp);
  EXPECT_EQ(GetPostFlag(PF_NXTSPN), 9);
  // Arc length pi over a half chord of sqrt(0.0399), about 0.2, is 15.7, so 16 steps.
  const int n = move.CountSteps();
  EXPECT_EQ(n, static_cast<int>(std::floor(M_PI / GetArcHalfChord(2.0))) + 1);
  move.PostProcess(*pp);
  EXPECT_EQ(pp->rules, Strings(n, "LINLIN"));
  // Two operation numbers per step: the record's and the move's.
  EXPECT_EQ(GetPostFlag(PF_EXPANSION), 2 * n);
  for (const std::string& line : pp->listing) EXPECT_EQ(line.find("ARCLIN"), std::string::npos);
  EXPECT_NEAR(GetPostReal(PR_X), 1.0, 1e-12);
  EXPECT_NEAR(GetPostReal(PR_U), 2.0, 1e-12);
  EXPECT_NEAR(GetPostReal(PR_V), 0.0, 1e-12);
  // Each step tilts the wire from its XY point to its UV point.
  double p = 0, q = 0;
  // The last step runs along the line, 45 degrees below X, with UV 1 away in +X over a height of
  // 10, so p is about -4.04 and q about 4.04.
  CalcWireAngles(C3dPoint(GetPostReal(PR_OLDX), GetPostReal(PR_OLDY)).Absang({1, 0}), {1, 0}, {2, 0}, 10.0, p, q);
  EXPECT_NEAR(GetPostReal(PR_P), p, 1e-9);
  EXPECT_NEAR(GetPostReal(PR_Q), q, 1e-9);
}

}  // namespace

namespace {

// Equality needs the same class and the same fields, and the answer has to be the same in both
// directions.
TEST_F(WireRecords, RecordsCompareByTheirFieldTables) {
  struct Case { std::unique_ptr<CCLdata> a, b; bool same; };
  const C3dArc arc = Quarter(2);
  Case cases[] = {
      {std::make_unique<CCL_Comment>("x"), std::make_unique<CCL_Comment>("x"), true},
      {std::make_unique<CCL_Comment>("x"), std::make_unique<CCL_Comment>("y"), false},
      // Same fields, other class.
      {std::make_unique<CCL_Comment>("x"), std::make_unique<CCL_Insert>("x"), false},
      {std::make_unique<CCL_Gohome>(), std::make_unique<CCL_Gohome>(), true},
      {std::make_unique<CCL_Generator>(0.25, 0.02, 1, 2, 3), std::make_unique<CCL_Generator>(0.25, 0.02, 1, 2, 4), false},
      {std::make_unique<CCL_Subcall>("A", 1, 2), std::make_unique<CCL_Subcall>("A", 1, 3), false},
      {std::make_unique<CCL_RepeatOp>(3, 0, 1, 4, 7), std::make_unique<CCL_RepeatOp>(3, 0, 1, 4, 7), true},
      {std::make_unique<CCL_Linlin>(C3dPoint(0, 0), C3dPoint(1, 0), C3dPoint(0, 0), C3dPoint(1, 0), 0, 0, false, 0),
       std::make_unique<CCL_Linlin>(C3dPoint(0, 0), C3dPoint(1, 0), C3dPoint(0, 0), C3dPoint(1, 0), 0, 0, true, 0), false},
      {std::make_unique<CCL_Arcarc>(arc, arc, 1, 2, 5, 0), std::make_unique<CCL_Arcarc>(arc, arc, 1, 2, 5, 1), false},
      {std::make_unique<CCL_ArcLin>(arc, C3dLine({0, 0}, {1, 1}), 1),
       std::make_unique<CCL_ArcLin>(arc, C3dLine({0, 0}, {1, 1}), 1), true},
      {std::make_unique<CCL_ArcLin>(arc, C3dLine({0, 0}, {1, 1}), 1),
       std::make_unique<CCL_ArcLin>(arc, C3dLine({0, 0}, {1, 2}), 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a->IsSameRecord(*c.b), c.same) << c.a->GetType();
    EXPECT_EQ(c.b->IsSameRecord(*c.a), c.same) << c.a->GetType();
  }
  // A corner taken in is part of the move.
  CCL_Linlin plain({0, 0}, {1, 0}, {0, 0}, {1, 0}, 0, 0, false, 0), corner = plain;
  // The copy differs from plain only by this corner, which counts even with the last two arguments
  // at 0.
  corner.SetLinarc({1, 1}, {1, 1}, 0.0, 0.0);
  EXPECT_FALSE(plain.IsSameRecord(corner));
}

}  // namespace
