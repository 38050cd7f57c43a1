// Checks the motion operations as a run drives them: moves to a point by
// axis order, offsets and placed points under the operation transforms,
// retract and home moves, the refusal of feed moves without a feed, arcs
// with their coincident-point and small-radius errors and their direction
// under mirrors, expression moves with an unknown variable, rotary-axis
// alignment, the work offset, the parameter and description texts, and
// Edit through the edit host with picks.
#include <cmath>
#include <cstring>
#include <memory>

#include "NcOpsTestSupport.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"

namespace {

// Adds nothing of its own: the machine mt, the document doc, the recorded messages and helpers
// such as Run and Records come from NcOpsTest. The text tests further down derive from it.
class NcMotionTest : public NcOpsTest {};

// X and Y are 0 but Z is 50, so a record shows which axes have moved and which still hold their
// start value.
const C3dPoint kStart(0, 0, 50);

TEST_F(NcMotionTest, FeedMoveWithoutFeedIsRefusedAndAbortsRapidGoes) {
  // The last argument is the feed. It stays 0 for the whole test, including the arc.
  StartMachine(MACHINE_MILL, kStart, 0.0);
  CNC_Goto feed(C3dPoint(10, 20, 5), 0);
  Run(feed);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{33658});
  EXPECT_EQ(messages.Calls()[0].text, "Idź do : The programmed feedrate is zero. Machining will take forever.");
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(Records().empty());

  // Nothing in Run lowers the flag for the test, so it is cleared here; otherwise the check after
  // the rapid would see the refusal of the feed move.
  g_AbortFlag = false;
  CNC_Goto rapid(C3dPoint(10, 20, 5), 1);
  Run(rapid);
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_EQ(Records(), Strings{"GOTO rapid 10 20 5"});

  // An arc needs a feed too.
  DeleteClList(mt.clList);
  // Emptied so that the one expected number can only come from the arc. The flag was seen to be
  // down after the rapid, so it too must be raised by the arc.
  messages.Clear();
  CNC_GoCirc arc(1, 5.0, C3dPoint(20, 20, 5));
  Run(arc);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{33658});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(Records().empty());
}

TEST_F(NcMotionTest, AxisOrderDecidesTheMoves) {
  struct Case {
    int order;
    Strings records;
  };
  // From (0, 0, 50) to (10, 20, 5), Y first moves to 0 20 50 and then makes the full move, which
  // brings X and Z together. Order 9 matches no known order: it gives no move, but it doesn't
  // abort the run either.
  const Case cases[] = {
      {GOTO_ALL_AXES, {"GOTO feed 10 20 5"}},
      {GOTO_Y_FIRST, {"GOTO feed 0 20 50", "GOTO feed 10 20 5"}},
      {GOTO_X_FIRST, {"GOTO feed 10 0 50", "GOTO feed 10 20 5"}},
      {9, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    StartMachine(MACHINE_LATHE, kStart);
    CNC_Goto go(C3dPoint(10, 20, 5), 0);
    go.nAxisOrder = c.order;
    Run(go);
    EXPECT_EQ(Records(), c.records);
    EXPECT_FALSE(g_AbortFlag);
  }
}

TEST_F(NcMotionTest, OffsetsMoveRawWhileAbsolutePointsArePlaced) {
  // Shifts placed points by 100 in X, so the absolute target 10 becomes 110. The offset is then
  // added to the position reached, 110 + 1 = 111; placing it as well would give 211.
  g_OperationTransform->Translate(100, 0);
  StartMachine(MACHINE_MILL, kStart);
  CNC_Goto absolute(C3dPoint(10, 20, 5), 0);
  Run(absolute);
  CNC_Goto offset(C3dPoint(1, 2, -3), 0);
  offset.bIncremental = 1;
  Run(offset);
  EXPECT_EQ(Records(), (Strings{"GOTO feed 110 20 5", "GOTO feed 111 22 2"}));
}

TEST_F(NcMotionTest, RetractIgnoresTheOffsetFlagAndHomeEndsWithItsRecord) {
  StartMachine(MACHINE_MILL, kStart);
  CNC_Goto retract(C3dPoint(10, 20, 80), 0);
  // Marked incremental on purpose. Z 80 taken as an offset from 50 would end at 130, so the
  // recorded 80 shows that the flag is ignored. The record is also rapid although the move was
  // made with rapid 0.
  retract.SetMoveMode(1, GOTO_RETRACT);
  Run(retract);
  EXPECT_EQ(Records(), Strings{"GOTO rapid 0 0 80"});

  DeleteClList(mt.clList);
  CNC_Goto home(C3dPoint(), 0);
  home.SetMoveMode(0, GOTO_HOME);
  Run(home);
  // Only the first and last records are fixed; what lies between them is left open, hence the
  // check that the list isn't empty before front and back are used.
  const Strings records = Records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front(), "GOTO rapid 0 0 100");  // up to the clear plane first
  EXPECT_EQ(records.back(), "GOHOME");
}

TEST_F(NcMotionTest, WorkOffsetIsHandedOnBeforeTheMove) {
  // The group's origin (5, 5, 0) is not added to the target: the move still reads 10 20 5, and the
  // offset shows up only as the ORIGIN record before it.
  doc.workGroups = {{1, "G54", C3dPoint(5, 5, 0)}};
  doc.currentOffset = 1;
  StartMachine(MACHINE_MILL, kStart);
  CNC_Goto go(C3dPoint(10, 20, 5), 1);
  Run(go);
  EXPECT_EQ(Records(), (Strings{"ORIGIN", "GOTO rapid 10 20 5"}));
  // One run leaves one entry in the document's estimates.
  EXPECT_EQ(doc.estimates.GetCount(), 1);
}

TEST_F(NcMotionTest, ArcTakesTheWorkOffsetOnlyWhenItIsMade) {
  doc.workGroups = {{2, "G55", C3dPoint(1, 1, 0)}};
  doc.currentOffset = 2;
  StartMachine(MACHINE_MILL, C3dPoint(0, 0, 0));
  // Start and end coincide, so this arc is refused. The ORIGIN record appearing with the next arc
  // shows that the refused one didn't use up the pending offset.
  CNC_GoCirc coincident(1, 5.0, C3dPoint(0, 0, 0));
  Run(coincident);
  EXPECT_TRUE(Records().empty());

  g_AbortFlag = false;
  // The ends are 10 apart and the radius is 5, so the arc is a half circle with its centre midway,
  // at 5 0.
  CNC_GoCirc arc(2, 5.0, C3dPoint(10, 0, 0));
  Run(arc);
  EXPECT_EQ(Records(), (Strings{"ORIGIN", "GOCIRC dir 2 centre 5 0 end 10 0"}));
}

TEST_F(NcMotionTest, ArcErrorsAbortWithoutOutput) {
  struct Case {
    C3dPoint end;
    double radius;
    UINT message;
    const char* text;
  };
  // The second case fails because a chord of 10 needs a radius of at least 5 and is given 4. Both
  // cases start at the origin.
  const Case cases[] = {
      {C3dPoint(0, 0, 0), 5.0, 33700,
       "Arc To : The arc start and end points are coincident\nUse two arcs to machine 360 degrees"},
      {C3dPoint(10, 0, 0), 4.0, 33701, "Arc To : The specified radius is too small"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Messages and flag last from one case to the next, so they are cleared for each.
    messages.Clear();
    g_AbortFlag = false;
    StartMachine(MACHINE_MILL, C3dPoint(0, 0, 0));
    CNC_GoCirc arc(1, c.radius, c.end);
    Run(arc);
    EXPECT_EQ(MessageIds(), std::vector<UINT>{c.message});
    EXPECT_EQ(messages.Calls()[0].text, c.text);
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_TRUE(Records().empty());
  }
}

TEST_F(NcMotionTest, MirrorInOneAxisReversesTheArcInBothKeepsIt) {
  // Distance of the centre from the chord: radius 10 and half chord 5 give the root of 100 - 25,
  // about 8.66.
  const double h = std::sqrt(75.0);
  struct Case {
    int mirror;
    int direction;
    C3dPoint centre;
    double endX;
  };
  // Mirror 1 negates X, 2 negates Y and 3 does both. One reflection turns clockwise (1) into
  // anticlockwise (2); a second one turns it back, so case 3 keeps direction 1 with its centre and
  // end reflected.
  const Case cases[] = {
      {0, 1, C3dPoint(5, -h, 0), 10},
      {1, 2, C3dPoint(-5, -h, 0), -10},
      {2, 2, C3dPoint(5, h, 0), 10},
      {3, 1, C3dPoint(-5, h, 0), -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mirror);
    // Without this each case would add its mirror to that of the case before.
    ResetAffineTransforms();
    if (c.mirror) g_OperationTransform->Mirror(C3dPoint(), c.mirror);
    StartMachine(MACHINE_MILL, C3dPoint(0, 0, 0));
    CNC_GoCirc arc(1, 10.0, C3dPoint(10, 0, 0));
    Run(arc);
    ASSERT_EQ(mt.clList.GetCount(), 1);
    const auto* record = dynamic_cast<const CCL_Gocirc*>(mt.clList.GetHead());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_Arc.dir, c.direction);
    EXPECT_NEAR(record->m_Arc.centre.x, c.centre.x, 1e-9);
    EXPECT_NEAR(record->m_Arc.centre.y, c.centre.y, 1e-9);
    EXPECT_NEAR(record->m_Arc.end.x, c.endX, 1e-9);
  }
}

TEST_F(NcMotionTest, ArcRadiusFollowsTheTransformScale) {
  // Scaled by 2 about the origin the arc of radius 5 to (10, 0) becomes a
  // half circle of radius 10 to (20, 0).
  g_OperationTransform->ScaleAbout(C3dPoint(), 2.0, 2.0);
  // Scale is a member of its own, set besides the matrix. If the radius stayed at 5 it couldn't
  // span the scaled chord of 20; at 10 the centre falls midway, at (10, 0).
  g_OperationTransform->Scale = 2.0;
  StartMachine(MACHINE_MILL, C3dPoint(0, 0, 0));
  CNC_GoCirc arc(1, 5.0, C3dPoint(10, 0, 0));
  Run(arc);
  ASSERT_EQ(mt.clList.GetCount(), 1);
  const auto* record = dynamic_cast<const CCL_Gocirc*>(mt.clList.GetHead());
  EXPECT_NEAR(record->m_Arc.centre.x, 10.0, 1e-9);
  EXPECT_NEAR(record->m_Arc.centre.y, 0.0, 1e-9);
}

TEST_F(NcMotionTest, ExpressionMoveWithUnknownVariableAborts) {
  StartMachine(MACHINE_LATHE, C3dPoint(30, 20, 0));
  // Both expressions use unknown variables, yet just one message is expected, with no move and no
  // estimate.
  CNC_GotoExpr go(C3dPoint(), 0);
  go.exprZ = CExprString("zpos+1", 0);
  go.exprX = CExprString("nieznana*2", 1);
  Run(go);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{33740});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(doc.estimates.GetCount(), 0);

  // Defined, both evaluate and the move goes to (Z, X).
  g_AbortFlag = false;
  // With zpos 4 and nieznana 6 the expressions give 5 and 12. On a lathe Z is kept in the first
  // coordinate of the point and X in the second, so the record reads 5 12 0.
  doc.variables.vars = {{"zpos", 4.0}, {"nieznana", 6.0}};
  CNC_GotoExpr known(C3dPoint(), 0);
  known.exprZ = CExprString("zpos+1", 0);
  known.exprX = CExprString("nieznana*2", 1);
  Run(known);
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_EQ(Records(), Strings{"GOTO feed 5 12 0"});
}

TEST_F(NcMotionTest, ExpressionMoveGivesAnEvaluatedPlainMove) {
  StartMachine(MACHINE_LATHE);
  CNC_GotoExpr go(C3dPoint(), 1);
  // The variable is undefined: the document's error flag is set, but a plain move is still
  // returned and the valid X expression still evaluated.
  go.exprZ = CExprString("brak*2", 0);
  go.exprX = CExprString("7", 1);
  int more = 1;
  // The pointer takes ownership of the new operation. The call sets more from 1 to 0, meaning that
  // this is the only operation to come.
  std::unique_ptr<CNC_Data> plain(go.CreateExecutable(&doc, more));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(more, 0);
  EXPECT_TRUE(doc.exprError);
  EXPECT_EQ(plain->GetRuntimeClass(), RUNTIME_CLASS(CNC_Goto));
  const auto* moved = static_cast<CNC_Goto*>(plain.get());
  EXPECT_EQ(moved->ptTarget.y, 7.0);
  EXPECT_EQ(moved->bRapid, 1);
}

TEST_F(NcMotionTest, DisabledOperationsStayQuiet) {
  // On a lathe with feed 0 each of the three has a reason to fail: no feed, an unknown variable,
  // an operation for milling only. Staying quiet therefore shows that the disabled state is tested
  // before those checks.
  StartMachine(MACHINE_LATHE, kStart, 0.0);
  CNC_Goto feed(C3dPoint(10, 20, 5), 0);
  CNC_GotoExpr expr(C3dPoint(), 0);
  expr.exprX = CExprString("nieznana", 1);
  CNC_RotaryAxis rotary('C', 0, 0);  // milling only
  for (CNC_Data* op : std::initializer_list<CNC_Data*>{&feed, &expr, &rotary}) {
    op->bEnabled = 0;
    Run(*op);
  }
  EXPECT_TRUE(MessageIds().empty());
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(Records().empty());
}

TEST_F(NcMotionTest, RotaryAxisAlignsUnlessSuppressedOrOnAxisC) {
  struct Case {
    int axis;
    int suppress;
    double position;
    Strings records;
  };
  // The tool starts at (10, 20, 0). Axis A is aligned by moving Y to the position, axis B by
  // moving X, so 40 gives 10 40 and 40 20. Position 20 on axis A equals the current Y and needs no
  // move.
  const Case cases[] = {
      // Up to CLDIST (5) from below it, across, back down to the start Z.
      {'A', 0, 40, {"GOTO rapid 10 20 5", "GOTO rapid 10 40 0", "ROTAXIS"}},
      {'B', 0, 40, {"GOTO rapid 10 20 5", "GOTO rapid 40 20 0", "ROTAXIS"}},
      {'A', 0, 20, {"ROTAXIS"}},  // already on the axis
      {'A', 1, 40, {"ROTAXIS"}},
      {'C', 0, 40, {"ROTAXIS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << char(c.axis) << c.suppress << " " << c.position);
    StartMachine(MACHINE_MILL, C3dPoint(10, 20, 0));
    CNC_RotaryAxis rotary;
    rotary.nAxis = c.axis;
    rotary.bSuppress = c.suppress;
    rotary.dPosition = c.position;
    Run(rotary);
    EXPECT_EQ(Records(), c.records);
    // The axis is handed to the machine in every case, also when alignment is suppressed or
    // needless.
    EXPECT_EQ(mt.cRotaryAxis, c.axis);
  }
}

TEST_F(NcMotionTest, RotaryAxisRisesToTheClearPlaneWhenSetSo) {
  // This setting is global, so it is put back to 0 right after the run for the sake of later
  // tests. It raises the first move to the clear plane at 100 instead of the 5 seen above.
  g_RetractToClearPlane = 1;
  StartMachine(MACHINE_MILL, C3dPoint(10, 20, 0));
  CNC_RotaryAxis rotary;
  rotary.nAxis = 'A';
  rotary.bSuppress = 0;
  rotary.dPosition = 40;
  Run(rotary);
  g_RetractToClearPlane = 0;
  EXPECT_EQ(Records(), (Strings{"GOTO rapid 10 20 100", "GOTO rapid 10 40 0", "ROTAXIS"}));
}

TEST_F(NcMotionTest, NewRotaryAxisProposesTheOppositeState) {
  // The first argument is the axis in use now. With B on, the new operation proposes switching
  // off, axis 0; with none on it proposes A with alignment. The default constructor leaves
  // suppress at -1.
  EXPECT_EQ(CNC_RotaryAxis('B', 1, 2).nAxis, 0);
  EXPECT_EQ(CNC_RotaryAxis(0, 1, 2).nAxis, 'A');
  EXPECT_EQ(CNC_RotaryAxis(0, 1, 2).bSuppress, 0);
  EXPECT_EQ(CNC_RotaryAxis().bSuppress, -1);
}

TEST_F(NcMotionTest, RetractEmitsNothingAndCannotBeEdited) {
  StartMachine(MACHINE_MILL);
  CNC_Retract retract;
  Run(retract);
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(doc.estimates.GetCount(), 1);
  // Started at 7 so that the zeros below prove Edit has written them.
  int request = 7, option = 7;
  EXPECT_EQ(retract.Edit(&doc, request, option, TRUE), NC_DIALOG_CANCEL);
  EXPECT_EQ(request, 0);
  EXPECT_EQ(option, 0);
}

TEST_F(NcMotionTest, OlderFormatRecords) {
  // Floats 0-2 = 1, 2, 3; words 6-9 by case.
  const float xyz[3] = {1.0f, 2.0f, 3.0f};
  struct Case {
    int kind;
    WORD w8, w9;
    int mode;
  };
  // Kind 4 is a move to a point whatever the words hold. For kind 0 word 8 decides for a point
  // first, then word 9 for a retract, and with neither it is the home move.
  for (const Case c : {Case{4, 0, 0, GOTO_POINT}, Case{0, 1, 1, GOTO_POINT}, Case{0, 0, 1, GOTO_RETRACT},
                       Case{0, 0, 0, GOTO_HOME}}) {
    WORD words[10] = {};
    // A float takes two words, so the three floats fill words 0 to 5 and the flags start at word
    // 6. With scale 2 the point 1, 2, 3 becomes 2, 4, 6.
    std::memcpy(words, xyz, sizeof xyz);
    words[6] = 1;  // rapid
    words[7] = 0;  // absolute
    words[8] = c.w8;
    words[9] = c.w9;
    const CNC_Goto go(CNcLegacyRecord{c.kind, words, 10, nullptr}, 2.0);
    EXPECT_EQ(go.ptTarget, C3dPoint(2, 4, 6));
    EXPECT_EQ(go.bRapid, 1);
    EXPECT_EQ(go.nMoveMode, c.mode) << c.kind << c.w8 << c.w9;
    EXPECT_EQ(go.nAxisOrder, 0);
  }

  WORD words[6] = {};
  // Words 4 and 5 hold float number 2. Position and radius are both read from it, so both become 3
  // * 2 = 6.
  std::memcpy(words + 4, &xyz[2], sizeof(float));
  words[1] = 1;
  const CNC_RotaryAxis rotary(CNcLegacyRecord{0, words, 6, nullptr}, 2.0);
  EXPECT_EQ(rotary.nAxis, 'B');
  EXPECT_EQ(rotary.dPosition, 6.0);
  EXPECT_EQ(rotary.dRadiusValue, 6.0);
  EXPECT_EQ(rotary.bSuppress, 0);
}

// ---------------------------------------------------------------------------
// Texts

class NcMotionTextTest : public NcMotionTest {
 protected:
  // Unit settings are global. They are fixed here so that the expected texts don't depend on
  // defaults, and the destructor resets them for other tests.
  NcMotionTextTest() {
    SetUnitSettings(1.0, false, kUnitsMillimetres, 3, "mm", 2, "deg", 3, "mm/rev", 1, "mm/min", 0, "rpm", 1,
                    "m/min");
  }
  ~NcMotionTextTest() override { ResetUnitSettings(); }

  // Returns the parameter text first and the description second. Both strings start empty, so a
  // text that was not written would come back empty.
  static std::pair<std::string, std::string> Texts(CNC_Data& op) {
    CString parameters, description;
    op.GetOpParameters(parameters);
    op.GetOpDescription(description);
    return {parameters.str(), description.str()};
  }
};

TEST_F(NcMotionTextTest, GotoTextsByMachineAndMode) {
  struct Case {
    int machine;
    int mode;
    int rapid;
    int incremental;
    const char* parameters;
    const char* description;
  };
  // A lathe shows X as a diameter: the stored 2 becomes X4.0, while the first coordinate is shown
  // as Z. A retract shows only the third coordinate on both machines. A feed move leaves the place
  // of the word Rapid empty, which accounts for the double space.
  const Case cases[] = {
      {MACHINE_MILL, GOTO_POINT, 1, 0, "X1.5 mm Y2.0 mm Z-3.0 mm Rapid Abs", "Rapid Idź do X1.5 mm Y2.0 mm Z-3.0 mm (Abs)"},
      {MACHINE_MILL, GOTO_POINT, 0, 1, "X1.5 mm Y2.0 mm Z-3.0 mm  Inc", "Idź do X1.5 mm Y2.0 mm Z-3.0 mm (Inc)"},
      {MACHINE_MILL, GOTO_RETRACT, 0, 0, "Z-3.0 mm  Abs", "Idź do Z-3.0 mm (Abs)"},
      {MACHINE_LATHE, GOTO_POINT, 1, 0, "Z1.5 mm X4.0 mm Rapid Abs", "Rapid Idź do Z1.5 mm X4.0 mm (Abs)"},
      {MACHINE_LATHE, GOTO_RETRACT, 0, 0, "Z-3.0 mm  Abs", "Idź do Z-3.0 mm (Abs)"},
      {MACHINE_LATHE, GOTO_HOME, 0, 0, "Home Position", "Idź do Home Position"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.machine << " " << c.mode);
    mt.SetMachineType(c.machine);
    CNC_Goto go(C3dPoint(1.5, 2, -3), c.rapid);
    go.SetMoveMode(c.incremental, c.mode);
    go.SetMachineTool(&mt);
    EXPECT_EQ(Texts(go), std::make_pair(std::string(c.parameters), std::string(c.description)));
  }
  EXPECT_TRUE(MessageIds().empty());
}

TEST_F(NcMotionTextTest, GotoWithoutAKnownMachineWritesNoText) {
  CNC_Goto go(C3dPoint(1, 2, 3), 0);
  // Filled beforehand so that a call that writes nothing can be told from one that writes an empty
  // text.
  CString text = "keep";
  go.GetOpParameters(text);
  EXPECT_EQ(text, "keep");
  go.GetOpDescription(text);  // no machine tool: reported, text kept
  EXPECT_EQ(text, "keep");
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text,
            "CNC_Goto::GetOpDescription(\"keep\")\nThere is no CMachineTool specified for this class!\nCheck NC_Goto");

  // The machine tool is now there, but its type is still unset. That leads to a different message,
  // and Edit refuses to open as well.
  go.SetMachineTool(&mt);  // kind not set yet
  go.GetOpDescription(text);
  EXPECT_EQ(text, "keep");
  ASSERT_EQ(messages.Calls().size(), 2u);
  EXPECT_EQ(messages.Calls()[1].text,
            "CNC_Goto::GetOpDescription(&str),\nThe CMachineTool *pMcn is not defined (NULL value)\nYou must check the "
            "context!");
  int request = 0, option = 0;
  EXPECT_EQ(go.Edit(&doc, request, option, TRUE), NC_DIALOG_CANCEL);
}

TEST_F(NcMotionTextTest, ExpressionMoveShowsItsExpressionsOnALathe) {
  mt.SetMachineType(MACHINE_LATHE);
  CNC_GotoExpr go(C3dPoint(), 0);
  go.exprZ = CExprString("zpos+1", 0);
  go.exprX = CExprString("R*2", 1);
  go.SetMachineTool(&mt);
  // Sets a global pointer to this test's document. It is cleared at the end because the document
  // doesn't outlive the test.
  SetExpressionDocument(&doc);
  CString parameters, description;
  go.GetOpParameters(parameters);
  // The letter is the axis and the rest is the expression as typed: Z followed by zpos+1. The
  // description below adds the unit, and shows a plain value such as 1.5 as a formatted length.
  EXPECT_EQ(parameters, "Zzpos+1 XR*2  Abs");
  go.exprZ = CExprString(1.5, 0);
  go.GetOpDescription(description);
  EXPECT_EQ(description, "Idź do Z1.5 mm XR*2 mm (Abs)");
  SetExpressionDocument(nullptr);
}

TEST_F(NcMotionTextTest, ArcAndRotaryAxisTexts) {
  CNC_GoCirc clockwise(1, 5, C3dPoint(1, 2, 3));
  EXPECT_EQ(Texts(clockwise),
            std::make_pair(std::string("X1.0 mm Y2.0 mm Z3.0 mm Rad5.0 mm Clw"),
                           std::string("Łuk do X1.0 mm Y2.0 mm Z3.0 mm Rad5.0 mm Clw")));
  // A negative radius keeps its sign in the text.
  CNC_GoCirc anticlockwise(2, -5, C3dPoint(1, 2, 3));
  EXPECT_EQ(Texts(anticlockwise).first, "X1.0 mm Y2.0 mm Z3.0 mm Rad-5.0 mm Aclw");

  // An axis given to the constructor counts as the one now on, so the operation starts as off; the
  // axis is set afterwards to get the ON text. The second object keeps that off state.
  CNC_RotaryAxis on('X', 0, 0);
  on.nAxis = 'B';
  EXPECT_EQ(Texts(on), std::make_pair(std::string("\"B\" axis ON"), std::string("Enable \"B\" Oś obrotowa")));
  CNC_RotaryAxis off('A', 0, 0);
  EXPECT_EQ(Texts(off), std::make_pair(std::string("OFF"), std::string("Disable rotary axis Oś obrotowa")));
}

// ---------------------------------------------------------------------------
// Edit

TEST_F(NcMotionTest, HeadlessEditCancelsAndChangesNothing) {
  // No edit host is installed here, so the dialog can't run and the result is cancel. The request
  // starts at 5 to show that it is reset even then.
  mt.SetMachineType(MACHINE_MILL);
  CNC_Goto go(C3dPoint(1, 2, 3), 1);
  go.SetMachineTool(&mt);
  int request = 5, option = 5;
  EXPECT_EQ(go.Edit(&doc, request, option, TRUE), NC_DIALOG_CANCEL);
  EXPECT_EQ(go.ptTarget, C3dPoint(1, 2, 3));
  EXPECT_EQ(request, 0);
}

TEST_F(NcMotionTest, MillingEditTakesTheFieldsBackAndStartsAPick) {
  ScriptedEditHost host;
  // Declared after the host it refers to, so it is destroyed first and never outlasts it.
  CScopedNcEditHost scoped(host);
  host.result = NC_DIALOG_PICK;
  // Stands in for the user while the dialog is open. The check on dRetractZ shows that it is
  // filled from the target's Z.
  host.user = [](CNcDialogFields& f) {
    auto& fields = dynamic_cast<CGotoMillFields&>(f);
    EXPECT_EQ(fields.dRetractZ, 3.0);
    fields.x = 7;
    fields.bIncremental = 1;
    fields.nPickCode = 0x10010;
  };
  mt.SetMachineType(MACHINE_MILL);
  CNC_Goto go(C3dPoint(1, 2, 3), 0);
  go.nAxisOrder = GOTO_X_FIRST;
  go.SetMachineTool(&mt);
  int request = 0, option = 0;
  // A pick request also takes the fields back: X becomes 7 while Y and Z stay. The axis order set
  // before is reset, as milling moves all axes together.
  EXPECT_EQ(go.Edit(&doc, request, option, TRUE), NC_DIALOG_PICK);
  EXPECT_EQ(host.dialogs, std::vector<UINT>{243});
  EXPECT_EQ(go.ptTarget, C3dPoint(7, 2, 3));
  EXPECT_EQ(go.bIncremental, 1);
  EXPECT_EQ(go.nAxisOrder, GOTO_ALL_AXES);
  EXPECT_EQ(request, 0x10010);
  EXPECT_EQ(doc.snapMode, 0);
}

TEST_F(NcMotionTest, PickedPointBecomesTheAbsoluteTarget) {
  ScriptedEditHost host;
  CScopedNcEditHost scoped(host);
  host.result = NC_DIALOG_CANCEL;
  // The upper 16 bits hold the kind of pick; 1 means a point.
  doc.pickState = 0x10000;
  doc.pickText = "P1";
  doc.pickPoint = C3dPoint(4, 5, 6);
  mt.SetMachineType(MACHINE_LATHE);
  CNC_GotoExpr go(C3dPoint(), 0);
  go.bIncremental = 1;
  go.SetMachineTool(&mt);
  int request = 0, option = 0;
  EXPECT_EQ(go.Edit(&doc, request, option, FALSE), NC_DIALOG_CANCEL);
  EXPECT_EQ(host.dialogs, std::vector<UINT>{244});
  // The pick is taken before the dialog, so it remains after cancel. A picked point is an absolute
  // position, which clears the incremental flag, and its coordinates go into the expressions: 4 to
  // Z and 5 to X.
  EXPECT_EQ(go.ptTarget, C3dPoint(4, 5, 6));
  EXPECT_EQ(go.bIncremental, 0);
  EXPECT_EQ(go.exprZ.m_nKind, 0);
  EXPECT_EQ(go.exprX.m_nKind, 1);
  EXPECT_EQ(go.exprX.m_dValue, 5.0);

  // A pick of another kind is not a point.
  doc.pickState = 0x20000;
  doc.pickPoint = C3dPoint(9, 9, 9);
  EXPECT_EQ(go.Edit(&doc, request, option, FALSE), NC_DIALOG_CANCEL);
  EXPECT_EQ(go.ptTarget, C3dPoint(4, 5, 6));
}

TEST_F(NcMotionTest, LatheExpressionEditKeepsXAsADiameter) {
  ScriptedEditHost host;
  CScopedNcEditHost scoped(host);
  host.user = [](CNcDialogFields& f) {
    auto& fields = dynamic_cast<CGotoTurnFields&>(f);
    EXPECT_TRUE(fields.bExpressionMode);
    EXPECT_EQ(fields.exprZ.m_strText, "a+1");
    // Entered with kind 0 on purpose: Edit must set it back to 1, the kind that marks an X value.
    fields.exprX = CExprString("b*2", 0);
    fields.nAxisOrder = GOTO_X_FIRST;
  };
  mt.SetMachineType(MACHINE_LATHE);
  CNC_GotoExpr go(C3dPoint(), 0);
  go.exprZ = CExprString("a+1", 0);
  go.SetMachineTool(&mt);
  int request = 0, option = 0;
  EXPECT_EQ(go.Edit(&doc, request, option, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(go.exprX.m_strText, "b*2");
  EXPECT_EQ(go.exprX.m_nKind, 1);
  EXPECT_EQ(go.nAxisOrder, GOTO_X_FIRST);
}

TEST_F(NcMotionTest, ArcEditTakesFieldsOnlyOnOk) {
  ScriptedEditHost host;
  CScopedNcEditHost scoped(host);
  host.user = [](CNcDialogFields& f) {
    auto& fields = dynamic_cast<CGoCircFields&>(f);
    fields.dRadius = 9;
    fields.nDirection = 2;
    fields.nPickCode = 0x10011;
  };
  CNC_GoCirc arc(1, 5, C3dPoint(1, 2, 3));
  int request = 0, option = 0;
  // Unlike the milling move, an arc takes no fields on a pick request: the radius stays 5 although
  // the dialog set 9. The pick code and snap mode 16 are still handed on.
  host.result = NC_DIALOG_PICK;
  EXPECT_EQ(arc.Edit(&doc, request, option, FALSE), NC_DIALOG_PICK);
  EXPECT_EQ(arc.dRadius, 5.0);
  EXPECT_EQ(request, 0x10011);
  EXPECT_EQ(doc.snapMode, 16);
  // The same input, now confirmed with OK, is taken into the arc.
  host.result = NC_DIALOG_OK;
  EXPECT_EQ(arc.Edit(&doc, request, option, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(arc.dRadius, 9.0);
  EXPECT_EQ(arc.nDirection, 2);
}

}  // namespace
