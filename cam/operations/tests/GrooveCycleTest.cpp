// The groove cycle: the tool and width checks, the plain cycle, roughing
// to a check profile with its finishing passes (and no temporary profile
// left behind), the archive versions, the expression form and the picks
// of an edit.
#include <memory>
#include <string>
#include <vector>

#include "LatheOpsTestSupport.h"
#include "SheetHostSupport.h"
#include "core/AbortFlag.h"
#include "operations/GrooveCycle.h"

namespace {

// The tests share the fixture's lathe mt, document doc and message log. Where an operation is
// executed, StartGroove comes first and the operation is given mt before Execute. Points hold Z in
// x and X in y.
class GrooveCycleTest : public LatheOpsTest {
 protected:
  GrooveCycleTest() { RegisterGrooveMessages(); }

  // A lathe with a tool of the kind, width and angles given.
  void StartGroove(int kind, double width, double primary = 90.0, double included = 0.0, double tip = 0.4) {
    CTool tool = TurnTool("groove tool");
    tool.m_nKind = kind;
    tool.m_dWidth = width;
    tool.m_dPrimaryAngle = primary;
    tool.m_dIncludedAngle = included;
    tool.m_dTipRadius = tip;
    StartLathe(tool);
    // The abort flag is global and the log lasts for the whole test, so both are reset here, after
    // the lathe is set up. What a test reads afterwards comes from its own operation, and a loop
    // can run case after case.
    g_AbortFlag = false;
    messages.Clear();
  }

  // Z 10 to 20, X 20 to 30: 10 wide either way.
  static CNC_GrooveCycle Groove(int radial) {
    // The second argument is the side, 1 for outside. Tests that need another side or a trepan
    // change the arguments or build their own cycle.
    CNC_GrooveCycle op(radial, 1);
    op.m_ptCycleStart = C3dPoint(10, 30, 0);
    op.m_ptCycleEnd = C3dPoint(20, 20, 0);
    return op;
  }
};

TEST_F(GrooveCycleTest, ToolAndWidthChecks) {
  // The groove is 10 wide, so roots of 1 and 1 leave 8 and a tool of 9 is refused with 33688,
  // while roots of -1 take nothing from the room and the same tool passes. StartGroove's default
  // tip radius is 0.4: a root of 0 beside one of 0.5 is refused with 33690, yet two roots of 0
  // pass. A message of 0 means the row must run.
  const struct {
    const char* what;
    int radial, kind;
    double width, primary, included, lip1, root1, root2;
    UINT message;
  } cases[] = {
      {"grooving tool", 1, TOOL_Grooving, 4, 20, 55, 0, 0, 0, 0},
      {"square turning tool", 1, TOOL_Turning, 4, 90, 0, 0, 0, 0, 0},
      {"square button tool", 1, TOOL_Button, 4, 270, 0, 0, 0, 0, 0},
      {"turning tool at an angle", 1, TOOL_Turning, 4, 20, 0, 0, 0, 0, 33611},
      {"turning tool with an included angle", 1, TOOL_Turning, 4, 90, 55, 0, 0, 0, 33611},
      {"trepan with a grooving tool", 0, TOOL_Grooving, 4, 90, 0, 0, 0, 0, 33611},
      {"trepan with a face-grooving tool", 0, TOOL_FaceGrooving, 4, 20, 55, 0, 0, 0, 0},
      {"trepan with a square turning tool", 0, TOOL_Turning, 4, 180, 0, 0, 0, 0, 0},
      {"trepan with a turning tool at 90", 0, TOOL_Turning, 4, 90, 0, 0, 0, 0, 33611},
      {"no width", 1, TOOL_Grooving, 0, 90, 0, 0, 0, 0, 33686},
      {"as wide as the groove, within 1e-5", 1, TOOL_Grooving, 10 + 1e-5, 90, 0, 0, 0, 0, 0},
      {"wider than the groove", 1, TOOL_Grooving, 10.01, 90, 0, 0, 0, 0, 33687},
      {"root radii leave too little room", 1, TOOL_Grooving, 9, 90, 0, 0, 1, 1, 33688},
      {"root chamfers widen the room", 1, TOOL_Grooving, 9, 90, 0, 0, -1, -1, 0},
      {"lip larger than the tool", 1, TOOL_Grooving, 4, 90, 0, 5, 0, 0, 33689},
      {"root below the tip radius", 1, TOOL_Turning, 4, 90, 0, 0, 0, 0.5, 33690},
      {"roots at the tip radius", 1, TOOL_Turning, 4, 90, 0, 0, 0.5, 0.5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartGroove(c.kind, c.width, c.primary, c.included);
    CNC_GrooveCycle op = Groove(c.radial);
    op.m_dLip1 = c.lip1;
    op.m_dRoot1 = c.root1;
    op.m_dRoot2 = c.root2;
    op.SetMachineTool(&mt);
    op.Execute(&doc);
    if (c.message) {
      EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.message});
      EXPECT_TRUE(g_AbortFlag);
      // A refusal has to come before the first CL record is written, so the list must still be
      // empty, not merely cut short.
      EXPECT_TRUE(mt.clList.IsEmpty());
    } else {
      EXPECT_TRUE(messages.Ids().empty());
      EXPECT_FALSE(g_AbortFlag);
      EXPECT_FALSE(mt.clList.IsEmpty());
    }
  }
}

TEST_F(GrooveCycleTest, SpindleFeedAndProfileRefusals) {
  StartGroove(TOOL_Grooving, 4);
  // The spindle is stopped after StartGroove has set up the lathe, so that this is the one
  // condition the cycle can object to.
  mt.SpindleCommand(SPINDLE_STOP);
  DeleteClList(mt.clList);
  CNC_GrooveCycle op = Groove(1);
  op.SetMachineTool(&mt);
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33653});

  // Starting the lathe again also drops the previous message and abort flag. Without it the next
  // list of ids would hold two entries. The same operation can be reused because it still points
  // to mt.
  StartGroove(TOOL_Grooving, 4);
  // The spindle has a speed here but there is no feed, so the check for a stopped spindle is
  // passed and the feed check answers.
  mt.SetSpindleAndFeed(1000.0, 0, 3000.0, 0, 0.0, 0.0, 1, 0.0);
  DeleteClList(mt.clList);
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33658});

  StartGroove(TOOL_Grooving, 4);
  // The name matches no geometry in the document. Tool, spindle and feed are in order again, so
  // the refusal can only come from the profile lookup.
  op.m_strProfile = "NONE";
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33667});
  EXPECT_TRUE(mt.clList.IsEmpty());
}

TEST_F(GrooveCycleTest, FinishingPassesLeaveNoTemporaryProfile) {
  // A V into the diameter 30, its point at X 24 inside the groove.
  AddProfile("V", {C3dPoint(40, 30, 0), C3dPoint(18, 30, 0), C3dPoint(15, 24, 0), C3dPoint(12, 30, 0),
                   C3dPoint(0, 30, 0)});
  // Without allowances one finishing pass follows the cycle, and with them there are two. Leaving
  // the finish takes one away again, so the third row is back to one. The cycle counts as well,
  // which makes 2, 3 and 2 estimates.
  const struct {
    double allowanceX, allowanceZ;
    int leaveFinish;
    size_t passes;
  } cases[] = {{0, 0, 0, 1}, {0.2, 0.1, 0, 2}, {0.2, 0, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passes);
    StartGroove(TOOL_Grooving, 4);
    // The document outlives the loop, so estimates of the previous case would be added to this
    // count.
    doc.estimates.DeleteAll();
    CNC_GrooveCycle op = Groove(1);
    op.m_strProfile = "V";
    op.m_dAllowanceX = c.allowanceX;
    op.m_dAllowanceZ = c.allowanceZ;
    op.m_bLeaveFinish = c.leaveFinish;
    op.SetMachineTool(&mt);
    op.Execute(&doc);
    EXPECT_FALSE(g_AbortFlag);
    EXPECT_TRUE(messages.Ids().empty());
    // The cycle and each finishing pass start a cycle-time record.
    EXPECT_EQ(static_cast<size_t>(doc.estimates.GetCount()), 1 + c.passes);
    // Only V may remain. The count catches a leftover under any name, and the next line looks for
    // the temporary one, whose name is built from the profile's own.
    EXPECT_EQ(doc.geometries.size(), 1u);
    EXPECT_FALSE(HasGeometry("{{CNC DoFinishGroove Profile Finish}V}"));
  }
}

TEST_F(GrooveCycleTest, ArchiveVersions) {
  // No profile: version 0, read back without allowances.
  CNC_GrooveCycle plain = Groove(1);
  plain.m_dLip1 = -0.5;
  plain.m_dAllowanceX = 0.3;  // not stored without a profile
  plain.m_bPlunge = 0;
  plain.m_bLeaveFinish = 1;
  const std::vector<unsigned char> bytes = StoreRecord(plain, &doc);
  // The first byte of the record is its version, chosen when storing by whether the cycle has a
  // profile.
  EXPECT_EQ(bytes[0], 0);
  CNC_GrooveCycle back(0, 0);
  // Values that cannot come from the record show that loading sets missing allowances to 0 instead
  // of leaving the old ones. The cycle is also built as a trepan, so the radial flag must come
  // from the record.
  back.m_dAllowanceX = back.m_dAllowanceZ = 9.0;
  LoadRecord(back, bytes, &doc);
  EXPECT_DOUBLE_EQ(back.m_dLip1, -0.5);
  EXPECT_EQ(back.m_bPlunge, 0);
  EXPECT_EQ(back.m_bLeaveFinish, 1);
  EXPECT_EQ(back.m_bRadial, 1);
  EXPECT_DOUBLE_EQ(back.m_dAllowanceX, 0.0);
  EXPECT_DOUBLE_EQ(back.m_dAllowanceZ, 0.0);
  EXPECT_DOUBLE_EQ(back.m_ptCycleEnd.y, 20.0);

  // A profile: version 3 with the name and the allowances.
  CNC_GrooveCycle profiled = Groove(1);
  profiled.m_strProfile = "V";
  profiled.m_dAllowanceX = 0.3;
  profiled.m_dAllowanceZ = 0.2;
  const std::vector<unsigned char> profiledBytes = StoreRecord(profiled, &doc);
  EXPECT_EQ(profiledBytes[0], 3);
  LoadRecord(back, profiledBytes, &doc);
  EXPECT_STREQ(back.m_strProfile.GetString(), "V");
  EXPECT_DOUBLE_EQ(back.m_dAllowanceZ, 0.2);
  // The loads so far must be silent, so that the single call counted below belongs to the trepan.
  EXPECT_TRUE(messages.Calls().empty());

  // An inside trepan is turned outside, with its message.
  CNC_GrooveCycle trepan(0, 0);
  LoadRecord(back, StoreRecord(trepan, &doc), &doc);
  EXPECT_EQ(back.m_nSide, 1);
  EXPECT_EQ(messages.Calls().size(), 1u);

  // The expression form keeps its texts.
  CNC_GrooveCycleExpr expr(1, 1);
  expr.m_exEndX = CExprString("D/2", 1);
  const std::vector<unsigned char> exprBytes = StoreRecord(expr, &doc);
  CNC_GrooveCycleExpr exprBack;
  LoadRecord(exprBack, exprBytes, &doc);
  // Comparing the bytes of a second store covers each stored field at once, without naming them.
  EXPECT_EQ(StoreRecord(exprBack, &doc), exprBytes);
  EXPECT_STREQ(exprBack.m_exEndX.m_strText.GetString(), "D/2");
}

TEST_F(GrooveCycleTest, CornerExpressions) {
  StartGroove(TOOL_Grooving, 4);
  doc.variables.SetVariable("D", 60.0);
  CNC_GrooveCycleExpr op(1, 1);
  op.m_exStartZ = CExprString("10", 0);
  // With D at 60 this gives 30, which the executable copy holds as a plain number in y of its
  // start corner.
  op.m_exStartX = CExprString("D/2", 1);
  op.m_exEndZ = CExprString("20", 0);
  op.m_exEndX = CExprString("20", 1);
  int more = 1;
  // The caller owns the copy. It is of the plain class, not the expression class, which the check
  // below confirms before the cast.
  std::unique_ptr<CNC_Data> copy(op.CreateExecutable(&doc, more));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CNC_GrooveCycle));
  EXPECT_DOUBLE_EQ(static_cast<CNC_GrooveCycle*>(copy.get())->m_ptCycleStart.y, 30.0);
  EXPECT_FALSE(doc.exprError);

  CNC_GrooveCycleExpr bad(1, 1);
  // The variable is not defined. Execute refuses with 33740 and writes nothing, but
  // CreateExecutable still returns a copy and reports the failure through doc.exprError, so a
  // non-null result alone does not mean success.
  bad.m_exEndX = CExprString("missing+1", 1);
  bad.SetMachineTool(&mt);
  bad.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33740});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(mt.clList.IsEmpty());
  copy.reset(bad.CreateExecutable(&doc, more));
  EXPECT_NE(copy, nullptr);
  EXPECT_TRUE(doc.exprError);
}

TEST_F(GrooveCycleTest, EditPicks) {
  AddProfile("V", {C3dPoint(40, 30, 0), C3dPoint(0, 30, 0)});
  RecordingSheetHost<CGrooveFields> host;
  // The scope refers to the host, so the host is declared first and is destroyed last.
  CScopedNcEditHost scope(host);
  host.result = NC_DIALOG_PICK;
  int code = GROOVE_PICK_PROFILE;
  // The code is captured by reference, so assigning it later changes what the sheet answers
  // without a new function.
  host.user = [&](CGrooveFields& f) { f.nPickCode = code; };

  // A new cycle takes the first profile; a profile pick asks for a profile.
  CNC_GrooveCycleExpr op(1, 1);
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, TRUE), NC_DIALOG_PICK);
  EXPECT_EQ(host.shown, 245u);
  EXPECT_STREQ(op.m_strProfile.GetString(), "V");
  EXPECT_EQ(pick, GROOVE_PICK_PROFILE);
  EXPECT_EQ(prompt, 33874);
  EXPECT_EQ(doc.pickFilter, 16);

  code = GROOVE_PICK_START;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_PICK);
  EXPECT_EQ(pick, GROOVE_PICK_START);
  EXPECT_EQ(prompt, 33882);
  // A point pick must also clear the filter of 16 that the profile pick left in the document.
  EXPECT_EQ(doc.pickFilter, 0);

  // The picked point becomes the start corner and its two expressions.
  doc.pickWord = GROOVE_PICK_START;
  doc.pickedText = "point";
  doc.pickedPoint = C3dPoint(12.5, 31, 0);
  host.result = NC_DIALOG_OK;
  host.user = nullptr;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(pick, 0);
  // The edit leaves texts in the expressions, and they are evaluated before their values are read.
  op.Evaluate(&doc);
  EXPECT_DOUBLE_EQ(op.m_exStartZ.GetValue(), 12.5);
  EXPECT_DOUBLE_EQ(op.m_exStartX.GetValue(), 31.0);
}

}  // namespace
