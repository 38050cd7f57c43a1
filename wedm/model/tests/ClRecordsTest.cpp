#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "wedm/model/ClRecords.h"
#include "wedm/model/PostTables.h"
#include "wedm/testing/RecordingWirePost.h"

using namespace wedm;
using wedm::testing::CRecordingWirePost;

namespace {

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
  EXPECT_EQ(GetPostReal(PR_DELTAY), -4.0);
  EXPECT_EQ(GetPostReal(PR_Q), 0.0);
  // PPFUN keeps the old position and the deltas as they were.
  CCL_PPFun fun(1, 2.0);
  fun.PostProcess(*pp);
  EXPECT_EQ(GetPostReal(PR_OLDY), 4.0);
  EXPECT_EQ(GetPostReal(PR_DELTAY), -4.0);
}

TEST_F(WireRecords, GuidePositions) {
  C3dPoint gXY, gUV;
  CCLdata::CalcGuidePositions(0.0, 2.0, 3.0, {1, 2}, {5, 6}, gXY, gUV);
  EXPECT_EQ(gXY, C3dPoint(1, 2, 0));
  EXPECT_EQ(gUV, C3dPoint(5, 6, 0));
  CCLdata::CalcGuidePositions(10.0, 2.0, 3.0, {1, 2}, {1.000001, 2}, gXY, gUV);
  EXPECT_EQ(gXY, C3dPoint(1, 2, -2));
  EXPECT_EQ(gUV, C3dPoint(1.000001, 2, 3));
  // Wire from (0,0) up to (10,0) over 10: guides 2 below and 3 above follow the line.
  CCLdata::CalcGuidePositions(10.0, 2.0, 3.0, {0, 0}, {10, 0}, gXY, gUV);
  EXPECT_NEAR(gXY.x, -2.0, 1e-12);
  EXPECT_EQ(gXY.z, -2.0);
  EXPECT_NEAR(gUV.x, 13.0, 1e-12);
  EXPECT_EQ(gUV.z, 3.0);
}

TEST_F(WireRecords, UnitsCases) {
  struct Case { int current; int option; double lenFactor; double ucon; int unitsFlag; const char* text; };
  const Case cases[] = {
      {1, 1, 0.03937007874015748, 1.0, 1, "INCH"},
      {0, 2, 1.0, 0.03937007874015748, 2, "MM"},
      {1, 0, 0.03937007874015748, 0.03937007874015748, 2, "INCH"},
      {3, 0, 1.0, 1.0, 0, "USER DEFINED"},
  };
  for (const Case& c : cases) {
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
  CCL_Units().PostProcess(*pp);
  CCL_Feedrate feed(304.8);
  feed.ListLine(*pp);
  CCL_Arctol tol(25.4);
  tol.ListLine(*pp);
  EXPECT_EQ(pp->listing[pp->listing.size() - 2], "FEEDRATE : 12.0000 per min");
  EXPECT_EQ(pp->listing.back(), "  ARCTOL : 1.0000");
  EXPECT_EQ(CCLdata::ToDisplayUnits(2.0, 1), 2.0);
}

TEST_F(WireRecords, StraightMoveRuleChoice) {
  struct Case { bool rapid; int kind; bool corner; Strings defined; Strings rules; const char* name; };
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
  CCL_Linlin still({5, 5}, {5, 5}, {5, 5}, {6, 6}, 0, 0, false, 0);
  still.PostProcess(*pp);
  EXPECT_EQ(GetPostReal(PR_ENDANG), 33.0);

  struct Case { double end; double next; int nextType; int flag; };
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

// The CL list of a program with subroutines, with the lookup the post loop
// installs.
struct Program {
  CCLdataList main;
  Program() {
    GetWireRecordGlobals().findSubroutine = [this](const CString& name) -> CCL_Subroutine* {
      POSITION pos = main.GetHeadPosition();
      while (pos) {
        CCLdata* r = main.GetNext(pos);
        if (r->GetType() == WCL_Subroutine && static_cast<CCL_Subroutine*>(r)->m_strName.CompareNoCase(name) == 0)
          return static_cast<CCL_Subroutine*>(r);
      }
      return nullptr;
    };
  }
  ~Program() { DeleteWireClList(main); }
  CCL_Subroutine* Add(const char* name, int number) {
    auto* s = new CCL_Subroutine(name, number);
    main.AddTail(s);
    return s;
  }
};

TEST_F(WireRecords, SubroutineModes) {
  Program prog;
  CCL_Subroutine* sub = prog.Add("HOLE", 1);
  sub->m_body.AddTail(new CCL_Comment("in body"));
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
  EXPECT_EQ(pp->rules, (Strings{"COMMENT", "COMMENT"}));
}

TEST_F(WireRecords, WireGuidesAndZplanes) {
  CCL_WireGuides none(10.0, 0.0, 0.0);
  EXPECT_EQ(none.RecalcFlag(), 0);
  double t, xy, uv;
  CCL_WireGuides half(10.0, 5.0, 1e32);
  EXPECT_FALSE(half.GetGuides(t, xy, uv));
  EXPECT_EQ(half.RecalcFlag(), 1);
  none.PostProcess(*pp);
  EXPECT_EQ(GetPostFlag(PF_RECALCXYUV), 0);
  EXPECT_TRUE(none.IsGeometry());

  pp->definedRules = {"ZPLANES", "WSURF", "DEPTH"};
  SetPostReal(PR_DEPTH, 3.0);
  CCL_Zplanes planes(12.0, 1.0, 2.0);
  planes.PostProcess(*pp);
  EXPECT_EQ(pp->rules, (Strings{"ZPLANES"}));
  EXPECT_EQ(GetPostReal(PR_WSURF), 12.0);
  EXPECT_EQ(GetPostReal(PR_DEPTH), 0.0);

  SetPostFlag(PF_FOURAX, 1);
  CCL_EdmMode three(3);
  three.PostProcess(*pp);
  EXPECT_EQ(GetPostFlag(PF_FOURAX), 1);
  CCL_EdmMode two(2);
  two.PostProcess(*pp);
  EXPECT_EQ(GetPostFlag(PF_FOURAX), 0);
}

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
  EXPECT_EQ(n, static_cast<int>(std::floor(M_PI / GetArcHalfChord(2.0))) + 1);
  arc.PostProcess(*pp);
  EXPECT_EQ(pp->rules.size(), static_cast<size_t>(n));
  EXPECT_NEAR(GetPostReal(PR_X), 0.0, 1e-12);
  EXPECT_NEAR(GetPostReal(PR_V), 2.0, 1e-12);
}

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

TEST_F(WireRecords, ConeAngleOfConcentricArcs) {
  pp->definedRules = {"STDCON"};
  SetPostFlag(PF_ARCFLG, 1);
  SetPostReal(PR_WSURF, 10.0);
  CCL_Arcarc arc(Quarter(5), Quarter(6), 3.0, 4.0, 5, 0);
  arc.PostProcess(*pp);
  EXPECT_EQ(pp->rules, (Strings{"STDCON"}));
  EXPECT_NEAR(GetPostReal(PR_P), std::atan2(1.0, 10.0) * 57.295779513082, 1e-9);
  EXPECT_EQ(GetPostReal(PR_Q), 0.0);
  EXPECT_EQ(GetPostFlag(PF_XYARC), 3);
}

}  // namespace
