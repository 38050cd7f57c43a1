// Goto, Gohome, Origin and Guides: their records on the machine, their
// texts and their dialogs through the edit host.
#include <functional>

#include "OperationsFixture.h"
#include "wedm/operations/MoveOperations.h"

namespace wedm {

// Runs Goto, Gohome, Origin and Guides on the fixture's machine and compares the CL records, as
// text lines from Records(), with the expected ones. A Goto's outcome depends on the wire's
// position and on the two global repeat transforms, so the table test sets these anew for each
// case. The texts are read from operations that are never executed. The dialog tests feed a picked
// point through the document and let CUserHost answer in the user's place, then check which values
// came back into the operation.
TEST_F(OperationsTest, GotoMovesBothGuidesThroughTheRepeatTransformsWhenAbsolute) {
  struct Case {
    const char* name;
    C3dPoint xy, uv;
    int incremental;
    bool transforms;  // copy shifted by (10, 0), shape mirrored in X about 0
    Lines expected;
  } cases[] = {
      {"same XY, other UV", {0, 0, 0}, {1, 0, 0}, 0, false, {"MOVE 0.000,0.000 1.000,0.000"}},
      {"within 1e-5 of both, even transformed", {0.000005, 0, 0}, {0, -0.000005, 0}, 0, true, {}},
      {"absolute: copy placement, then shape", {1, 2, 0}, {3, 4, 0}, 0, true, {"MOVE -11.000,2.000 -13.000,4.000"}},
      {"incremental: never transformed", {1, 2, 0}, {3, 4, 0}, 1, true, {"MOVE 1.000,2.000 3.000,4.000"}},
  };
  // The tolerance case expects no record although its transformed point would lie about 10 away:
  // the check against the wire's position uses the point as programmed, before any transform.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.Reset(C3dPoint(0, 0, 0));
    m.ClearClList();
    RepeatCopyTransform().SetIdentity();
    RepeatShapeTransform().SetIdentity();
    if (c.transforms) {
      // The order shows in the numbers: XY x = 1 becomes 11 by the copy shift and -11 by the
      // mirror. Mirroring first would give -1 and then 9.
      RepeatCopyTransform().Translate(10, 0);
      RepeatShapeTransform().Mirror(C3dPoint(0, 0, 0), 1);
    }
    CNC_Goto op;
    op.m_xy = c.xy;
    op.m_uv = c.uv;
    op.m_nIncremental = c.incremental;
    op.Execute(&view);
    EXPECT_EQ(Records(), c.expected);
  }
}

TEST_F(OperationsTest, GotoIncrementalAddsToTheCurrentPositions) {
  m.Reset(C3dPoint(5, 5, 0));
  CNC_Goto op;
  op.m_xy = C3dPoint(1, 0, 0);
  op.m_uv = C3dPoint(0, 1, 0);
  op.m_nIncremental = 1;
  op.m_nRapid = 1;
  op.Execute(&view);
  // The second run starts where the first ended: XY goes from 5 to 6 to 7 in x and UV from 5 to 6
  // to 7 in y. The operation keeps its increments, so running it again moves the wire again.
  op.Execute(&view);
  EXPECT_EQ(Records(), (Lines{"RAPID 6.000,5.000 5.000,6.000", "RAPID 7.000,5.000 5.000,7.000"}));
}

TEST_F(OperationsTest, MoveAndSetUpTexts) {
  CNC_Goto rapid(C3dPoint(1, 2, 0), 1);
  rapid.m_uv = C3dPoint(3, 4, 0);
  // No UV point is set here, yet the expected text shows U -1 and V 0: this constructor gives its
  // one point to both guides.
  CNC_Goto inc(C3dPoint(-1, 0, 0), 0);
  inc.m_nIncremental = 1;
  CNC_Gohome home;
  CNC_Origin origin(C3dPoint(1.5, -2, 0), 54);
  CNC_Guides guides(20, 1, 0);
  struct Case {
    CNC_Data* op;
    const char* name;
    const char* parameters;
    const char* description;
  } cases[] = {
      {&rapid, "Goto", "X    1.0000 Y    2.0000 U    3.0000 V    4.0000Rapid Abs",
       "Rapid Goto X    1.0000 Y    2.0000 U    3.0000 V    4.0000Rapid Abs"},
      {&inc, "Goto", "X   -1.0000 Y    0.0000 U   -1.0000 V    0.0000 Inc",
       "Goto X   -1.0000 Y    0.0000 U   -1.0000 V    0.0000 Inc"},
      {&home, "Gohome", "", "Gohome"},
      {&origin, "Work Offset", "X    1.5000 Y   -2.0000 Register 54", "Work Offset X    1.5000 Y   -2.0000 Register 54"},
      {&guides, "Guides", "Thickness    20.0000 XY guide     1.0000 UV guide     0.0000", "Guides"},
  };
  // The comparison is exact down to the padding. "Rapid" follows V without a space while " Inc"
  // has one, and the description of Guides leaves its parameters out.
  for (const Case& c : cases) {
    CString name, parameters, description;
    c.op->GetOpName(name);
    c.op->GetOpParameters(parameters);
    c.op->GetOpDescription(description);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(parameters, c.parameters);
    EXPECT_EQ(description, c.description);
  }
}

TEST_F(OperationsTest, OriginRecordsOnlyANewRegisterAndSetUpOperationsRecordTheirValues) {
  // The second origin has another point but the register already in use, so it leaves no record.
  // The register alone decides, not the point.
  CNC_Origin a(C3dPoint(1, 2, 0), 53), b(C3dPoint(7, 7, 0), 53), c(C3dPoint(3, 4, 0), 54);
  a.Execute(&view);
  b.Execute(&view);
  c.Execute(&view);
  CNC_Guides guides(-20, 2, 3);
  guides.Execute(&view);
  CNC_Gohome home;
  home.Execute(&view);
  EXPECT_EQ(Records(), (Lines{"ORIGIN 1,2 53", "ORIGIN 3,4 54", "GUIDES -20 2 3", "GOHOME"}));
  // Guides and Gohome make the view the machine's drawing target.
  EXPECT_EQ(m.m_pView, &view);
  EXPECT_EQ(m.m_pDocument, &doc);
}

TEST_F(OperationsTest, GotoAndOriginEditThroughTheHost) {
  // Starting at -1 makes it visible that Edit writes the pick mode, which must be 0 afterwards
  // even on a cancel.
  int pickMode = -1, prompt = -1;
  CNC_Goto go(C3dPoint(1, 1, 0), 0);
  go.m_nIncremental = 1;
  // Headless: cancelled, unchanged, even with a point picked.
  doc.pickState = 0x10000;
  doc.pickText = "P1";
  doc.pickPoint = C3dPoint(8, 9, 0);
  EXPECT_EQ(go.Edit(&doc, pickMode, prompt, true), NC_DIALOG_CANCEL);
  EXPECT_EQ(pickMode, 0);
  EXPECT_EQ(go.m_xy.x, 1.0);
  EXPECT_EQ(go.m_nIncremental, 1);

  CUserHost host;
  CScopedNcEditHost scoped(host);
  host.user = [](CNcDialogFields& f) {
    auto& g = dynamic_cast<CGotoDlgFields&>(f);
    EXPECT_EQ(g.x, 8.0);  // the picked point, absolute
    EXPECT_EQ(g.v, 9.0);
    // The operation was incremental until now. Taking a picked point turns the dialog to absolute,
    // because the point is a position and not a distance.
    EXPECT_TRUE(g.absolute);
    g.u = 5;
    g.rapid = true;
    g.nPickCode = 3;
    return NC_DIALOG_PICK;
  };
  EXPECT_EQ(go.Edit(&doc, pickMode, prompt, false), NC_DIALOG_PICK);
  EXPECT_EQ(pickMode, 3);
  EXPECT_EQ(prompt, 33659);
  // Leaving the dialog for a pick must not lose what was typed, so the fields are stored back on
  // NC_DIALOG_PICK just as on OK.
  EXPECT_EQ(go.m_uv.x, 5.0);
  EXPECT_EQ(go.m_nRapid, 1);
  EXPECT_EQ(go.m_nIncremental, 0);

  // A pick of the second slot is not a point for Goto; Origin takes it.
  doc.pickState = 0x20000;
  CNC_Origin origin(C3dPoint(0, 0, 0), 53);
  host.user = [](CNcDialogFields& f) {
    auto& o = dynamic_cast<COriginDlgFields&>(f);
    EXPECT_EQ(o.x, 8.0);
    // The pick fills U as well, but an origin has a single point: after U is set to 99, m_point
    // still holds 8,9.
    EXPECT_EQ(o.u, 8.0);
    o.u = 99;  // not taken
    o.reg = 57;
    return NC_DIALOG_OK;
  };
  EXPECT_EQ(origin.Edit(&doc, pickMode, prompt, false), NC_DIALOG_OK);
  EXPECT_EQ(pickMode, 0);
  EXPECT_EQ(origin.m_point.x, 8.0);
  EXPECT_EQ(origin.m_point.y, 9.0);
  EXPECT_EQ(origin.m_nRegister, 57);
}

TEST_F(OperationsTest, GohomeWithoutAWindowIsCancelled) {
  CNC_Gohome home;
  // A non-zero start value shows that the cancelled edit clears the pick mode too.
  int pickMode = 7, prompt = 0;
  EXPECT_EQ(home.Edit(&doc, pickMode, prompt, true), NC_DIALOG_CANCEL);
  EXPECT_EQ(pickMode, 0);
  EXPECT_TRUE(ui.Calls().empty());
}

}  // namespace wedm
