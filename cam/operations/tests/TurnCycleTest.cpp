// The turning cycle: its refusals in order, the centre-line question, the
// cut depth and retract filled at run time, the region decision (box,
// stock beyond a profile inside the limits, limits that only touch the
// profile, a profile that cuts into them), profile turning's temporary
// boundary, a user's geometry named like the profile's extension, the
// three-call expansion of the From/Goto form and the archive layouts.
#include <algorithm>
#include <memory>

#include "LatheOpsTestSupport.h"
#include "SheetHostSupport.h"
#include "core/StringTable.h"
#include "model/FieldTable.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"
#include "operations/LatheOperationSupport.h"
#include "operations/TurnCycle.h"

namespace {

// The option word is a plain field, so a test can change it between runs while the object stays
// installed.
class OptionSettings : public IOperationSettings {
 public:
  DWORD word = 0;
  DWORD GetOptionWord() const override { return word; }
};

// Points here hold Z in x and X, as a radius, in y. The cycle type is 0 for facing, 1 for turning
// and 2 for profile turning; side 1 works outside and 0 bores.
class TurnCycleTest : public LatheOpsTest {
 protected:
  TurnCycleTest() { RegisterLatheOperationMessages(); }

  // The helper takes type before side while the constructor takes side before type. Both are plain
  // integers, so swapping them compiles and silently tests another cycle.
  CNC_TurnCycle Op(C3dPoint start, C3dPoint end, int type = 1, int side = 1, const char* profile = "") {
    CNC_TurnCycle op(side, type);
    op.m_ptCycleStart = start;
    op.m_ptCycleEnd = end;
    op.m_strProfile = profile;
    op.m_dCutDepth = 2.0;
    op.m_dRetract = 1.0;
    op.SetMachineTool(&mt);
    return op;
  }
  // Counts the shaped and the box records together. Keywords match whole, so a BOXTURN record does
  // not count as a TURN as well.
  int CycleRecords() const {
    return Count("TURN") + Count("FACE") + Count("BOXTURN") + Count("BOXFACE");
  }
};

TEST_F(TurnCycleTest, RefusalsComeInOrderAndWriteNothing) {
  // toolDepth is the depth of cut carried by the tool, the fallback when the operation has none.
  // That is why the missing depth case sets both to 0, while the others leave at least one usable.
  struct Case {
    const char* what;
    int tool;
    double toolDepth, feed, opDepth;
    int type;
    const char* profile;
    const char* raw;
    C3dPoint start, end;
    UINT id;
  } cases[] = {
      {"threading tool", TOOL_Threading, 3, 200, 2, 1, "", "", {50, 40, 0}, {10, 20, 0}, 33611},
      {"no feed", TOOL_Turning, 3, 0, 2, 1, "", "", {50, 40, 0}, {10, 20, 0}, 33658},
      {"no cut depth anywhere", TOOL_Turning, 0, 200, 0, 1, "", "", {50, 40, 0}, {10, 20, 0}, 33677},
      {"unknown profile", TOOL_Turning, 3, 200, 2, 1, "NOPE", "", {50, 40, 0}, {10, 20, 0}, 33667},
      {"contour, not a profile", TOOL_Turning, 3, 200, 2, 1, "CONT", "", {50, 40, 0}, {10, 20, 0}, 33668},
      {"limits inside the part", TOOL_Turning, 3, 200, 2, 1, "BLOCK", "", {50, 30, 0}, {10, 10, 0}, 33743},
      {"raw smaller than part", TOOL_Turning, 3, 200, 2, 1, "PART", "SMALL", {60, 40, 0}, {0, 10, 0}, 33683},
      {"equal Z", TOOL_BoringBar, 3, 200, 2, 1, "", "", {50, 40, 0}, {50, 20, 0}, 33681},
      {"equal X", TOOL_Grooving, 3, 200, 2, 0, "", "", {50, 40, 0}, {10, 40, 0}, 33681},
      {"profile turning without a profile", TOOL_Button, 3, 200, 2, 2, "", "", {50, 40, 0}, {10, 20, 0}, 33505},
  };
  AddSteppedProfile("PART");
  // A closed block from Z 0 to 60 and X 0 to 40. The limits of its case, from (50, 30) to (10,
  // 10), lie wholly inside it, leaving no stock to cut.
  AddProfile("BLOCK", {C3dPoint(0, 0, 0), C3dPoint(60, 0, 0), C3dPoint(60, 40, 0), C3dPoint(0, 40, 0), C3dPoint(0, 0, 0)});
  AddProfile("SMALL", {C3dPoint(20, 35, 0), C3dPoint(20, 25, 0)});
  // A name that exists but is not a turning profile must get another message than a name that is
  // not found.
  doc.AddContour("CONT", {C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)});
  for (const Case& c : cases) {
    StartLathe(c.tool, c.toolDepth);
    mt.dblFeed = c.feed;
    messages.Clear();
    g_AbortFlag = false;
    CNC_TurnCycle op = Op(c.start, c.end, c.type, 1, c.profile);
    op.m_strRawProfile = c.raw;
    // Overrides the 2.0 that Op sets, so a case can leave the cut depth empty.
    op.m_dCutDepth = c.opDepth;
    op.Execute(&doc);
    // One id and no more: the run stops at the first refusal.
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.id}) << c.what;
    EXPECT_TRUE(g_AbortFlag) << c.what;
    // The record list stays empty, without even the change of cut depth that goes out ahead of a
    // cycle.
    EXPECT_TRUE(Keywords().empty()) << c.what;
  }
}

TEST_F(TurnCycleTest, CentreLineQuestion) {
  OptionSettings settings;
  // The settings are held in a global pointer to a local object, so the earlier pointer has to go
  // back before the test returns. The loop uses EXPECT and no ASSERT, which would return early and
  // skip that.
  IOperationSettings* previous = SetOperationSettings(&settings);
  doc.centreLineProfile = true;
  struct Case {
    int answer;
    DWORD option;
    std::vector<UINT> posted;
    bool runs;
  } cases[] = {{IDYES, 0, {32905}, false}, {IDNO, 0, {}, false}, {IDYES, LATHE_OPTION_NO_CENTRE_LINE, {}, true}};
  for (const Case& c : cases) {
    StartLathe();
    settings.word = c.option;
    doc.postedCommands.clear();
    messages.Clear();
    messages.QueueAnswer(c.answer);
    g_AbortFlag = false;
    CNC_TurnCycle op = Op(C3dPoint(50, 40, 0), C3dPoint(10, 20, 0));
    op.Execute(&doc);
    EXPECT_EQ(doc.postedCommands, c.posted);
    EXPECT_EQ(g_AbortFlag, !c.runs);
    EXPECT_EQ(Count("BOXTURN"), c.runs ? 1 : 0);
    EXPECT_EQ(messages.Ids(), c.runs ? std::vector<UINT>{} : std::vector<UINT>{33750});
  }
  SetOperationSettings(previous);
}

TEST_F(TurnCycleTest, EmptyCutDepthAndRetractAreFilledAndKept) {
  StartLathe(TOOL_Turning, 3.0);
  // The depth of cut in force before the cycle. It differs from the tool's 3.0 so that the test
  // can tell which of the two fills the empty field.
  mt.dblCutDepth = 0.7;
  CNC_TurnCycle op = Op(C3dPoint(50, 40, 0), C3dPoint(10, 20, 0));
  op.m_dCutDepth = 0.0;
  op.m_dRetract = 0.0;
  op.Execute(&doc);
  EXPECT_FALSE(g_AbortFlag);
  // The values filled in at run time stay in the operation: the cut depth from the tool and the
  // retract from the document's feed plane.
  EXPECT_DOUBLE_EQ(op.m_dCutDepth, 3.0);
  EXPECT_DOUBLE_EQ(op.m_dRetract, doc.feedPlane);
  // The cycle's depth of cut goes out before it and the previous one after.
  const auto depths = Records<CCL_Cutdepth>();
  // An ASSERT, since the next two lines index into the list.
  ASSERT_EQ(depths.size(), 2u);
  EXPECT_DOUBLE_EQ(depths[0]->m_dValue, 3.0);
  EXPECT_DOUBLE_EQ(depths[1]->m_dValue, 0.7);
  const std::vector<std::string> k = Keywords();
  const auto box = std::find(k.begin(), k.end(), "BOXTURN");
  ASSERT_NE(box, k.end());
  EXPECT_LT(std::find(k.begin(), k.end(), "CUTDEPTH"), box);
  // The restoring record closes the list, so operations that follow find 0.7 in force again and
  // not this cycle's 3.0.
  EXPECT_EQ(k.back(), "CUTDEPTH");
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

TEST_F(TurnCycleTest, RegionDecision) {
  // The expected boxes show where the part ends, at X 30 and at Z 55. Turning with limits X 10 to
  // 40 is cut back to the stock at 30 to 40, and facing with Z 0 to 60 to 55 to 60. Where the
  // limits only touch the part, or bore inside it, the box equals the limits.
  struct Case {
    const char* what;
    int type, side;
    const char* profile;
    C3dPoint start, end;
    const char* record;
    // The stock the box record covers, in Z and in |X|.
    double zLow, zHigh, xLow, xHigh;
  } cases[] = {
      {"no profile", 1, 1, "", {50, 40, 0}, {10, 20, 0}, "BOXTURN", 10, 50, 20, 40},
      {"turning beyond the part", 1, 1, "PART", {60, 40, 0}, {0, 10, 0}, "BOXTURN", 0, 60, 30, 40},
      {"facing beyond the part", 0, 1, "PART", {60, 40, 0}, {0, 10, 0}, "BOXFACE", 55, 60, 10, 40},
      {"boring inside the part", 1, 0, "PART", {60, 15, 0}, {0, 2, 0}, "BOXTURN", 0, 60, 2, 15},
      {"limits below the axis", 1, 1, "PART", {60, -40, 0}, {0, -10, 0}, "BOXTURN", 0, 60, 30, 40},
      {"touching the part in X", 1, 1, "PART", {50, 40, 0}, {10, 30, 0}, "BOXTURN", 10, 50, 30, 40},
      {"touching the part in Z", 0, 1, "PART", {70, 40, 0}, {55, 10, 0}, "BOXFACE", 55, 70, 10, 40},
  };
  AddSteppedProfile("PART");
  for (const Case& c : cases) {
    StartLathe();
    g_AbortFlag = false;
    CNC_TurnCycle op = Op(c.start, c.end, c.type, c.side, c.profile);
    op.m_bRollCorners = 0;
    op.Execute(&doc);
    EXPECT_FALSE(g_AbortFlag) << c.what;
    // One cycle of whatever kind; the next check then pins down which.
    EXPECT_EQ(CycleRecords(), 1) << c.what;
    ASSERT_EQ(Count(c.record), 1) << c.what;
    const CCLdata* record = nullptr;
    for (CCLdata* r : mt.clList)
      if (std::string(r->GetKeyword()) == c.record) record = r;
    // Turning and facing boxes are separate classes with the same field names, so one of the two
    // casts gives null and the other supplies the corners.
    const auto* cycle = dynamic_cast<const CCL_BoxTurncycle*>(record);
    const auto* face = dynamic_cast<const CCL_BoxFacecycle*>(record);
    ASSERT_TRUE(cycle || face) << c.what;
    const C3dPoint s = cycle ? cycle->m_ptStart : face->m_ptStart;
    const C3dPoint e = cycle ? cycle->m_ptEnd : face->m_ptEnd;
    // Start and end may come in either order, so the smaller and larger values are compared.
    EXPECT_NEAR(std::min(s.x, e.x), c.zLow, 1e-9) << c.what;
    EXPECT_NEAR(std::max(s.x, e.x), c.zHigh, 1e-9) << c.what;
    // Limits below the axis have negative X, -40 and -10 in one case, so sizes are compared
    // without the sign.
    EXPECT_NEAR(std::min(std::fabs(s.y), std::fabs(e.y)), c.xLow, 1e-9) << c.what;
    EXPECT_NEAR(std::max(std::fabs(s.y), std::fabs(e.y)), c.xHigh, 1e-9) << c.what;
    EXPECT_TRUE(CheckClList(mt.clList).empty()) << c.what;
  }
}

TEST_F(TurnCycleTest, ProfileCuttingIntoTheLimitsShapesTheCycleAndKeepsTheUsersExtension) {
  AddSteppedProfile("PART");
  // This is the name the cycle would give to its own extension of PART. It already belongs to the
  // user, so the run must neither fail on it nor remove it when it tidies up.
  AddProfile("PART Ex", {C3dPoint(0, 50, 0), C3dPoint(10, 50, 0)});
  StartLathe();
  CNC_TurnCycle op = Op(C3dPoint(50, 40, 0), C3dPoint(10, 20, 0), 1, 1, "PART");
  op.Execute(&doc);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
  // Part of the profile lies inside these limits, so the record follows its shape instead of being
  // a plain box.
  EXPECT_EQ(Count("TURN"), 1);
  EXPECT_EQ(Count("BOXTURN"), 0);
  EXPECT_TRUE(HasGeometry("PART Ex"));
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

TEST_F(TurnCycleTest, ProfileTurningLeavesNoTemporaryBoundary) {
  AddSteppedProfile("PART");
  // A vertical line cannot be oriented: the run fails after the boundary
  // was added.
  AddProfile("WALL", {C3dPoint(30, 40, 0), C3dPoint(30, 10, 0)});
  // PART takes the path that completes and WALL the one that fails midway; the boundary has to go
  // on both.
  for (const char* profile : {"PART", "WALL"}) {
    StartLathe();
    g_AbortFlag = false;
    CNC_TurnCycle op = Op(C3dPoint(60, 40, 0), C3dPoint(0, 10, 0), 2, 1, profile);
    op.Execute(&doc);
    EXPECT_FALSE(HasGeometry(CNC_TurnCycle::kCycleLimitName)) << profile;
    // PART and WALL themselves are the two left, so nothing was added under some other name
    // either.
    EXPECT_EQ(doc.geometries.size(), 2u) << profile;
  }
}

// ---------------------------------------------------------------------------
// Expressions and the expansion

TEST_F(TurnCycleTest, ExpansionWithNeitherMoveGivesOneCycle) {
  // With L at 45 the expression L+5 gives the start Z of 50 checked below.
  doc.variables.SetVariable("L", 45.0);
  CNC_TurnCycle2Expr op(1, 1);
  op.m_exStartZ = CExprString("L+5", 0);
  op.m_exStartX = CExprString(40.0, 1);
  op.m_exEndX = CExprString(20.0, 1);
  // The state counts the three steps: from move, cycle, goto move. It goes from 0 to 1 to 2 and
  // back to 0. A null result means that this step has nothing to do, not that the expansion is
  // over; the end is the return to 0.
  int state = 0;
  EXPECT_EQ(op.CreateExecutable(&doc, state), nullptr);
  EXPECT_EQ(state, 1);
  // The caller owns what the expansion returns, hence the unique_ptr.
  std::unique_ptr<CNC_Data> cycle(op.CreateExecutable(&doc, state));
  EXPECT_EQ(state, 2);
  ASSERT_NE(cycle, nullptr);
  // The result must be the plain cycle with its expressions turned into numbers. Checking the
  // exact class also makes the static_cast below valid.
  EXPECT_EQ(cycle->GetRuntimeClass(), RUNTIME_CLASS(CNC_TurnCycle));
  const auto& plain = static_cast<const CNC_TurnCycle&>(*cycle);
  EXPECT_DOUBLE_EQ(plain.m_ptCycleStart.x, 50.0);
  EXPECT_DOUBLE_EQ(plain.m_ptCycleEnd.y, 20.0);
  EXPECT_EQ(op.CreateExecutable(&doc, state), nullptr);
  EXPECT_EQ(state, 0);
  EXPECT_FALSE(doc.exprError);
}

TEST_F(TurnCycleTest, ExpansionMovesCarryTheirSettings) {
  CNC_TurnCycle2Expr op(1, 1);
  op.m_bUseFromPoint = 1;
  // These settings are chosen to be seen again in the move made from them; a slow, incremental
  // move in X first would not come out if one were dropped.
  op.m_bFromRapid = 0;
  op.m_bFromIncremental = 1;
  op.m_nFromFirstAxis = GOTO_X_FIRST;
  op.m_exFromZ = CExprString(70.0, 0);
  op.m_exFromX = CExprString(45.0, 1);
  op.m_bUseGotoPoint = 1;
  // The variable does not exist. The document is marked after the first call already, although
  // this expression belongs to the third step.
  op.m_exGotoZ = CExprString("nothing*2", 0);
  int state = 0;
  std::unique_ptr<CNC_Data> from(op.CreateExecutable(&doc, state));
  ASSERT_NE(from, nullptr);
  const auto& go = static_cast<const CNC_Goto&>(*from);
  EXPECT_EQ(go.ptTarget, C3dPoint(70, 45, 0));
  EXPECT_EQ(go.bRapid, 0);
  EXPECT_EQ(go.bIncremental, 1);
  EXPECT_EQ(go.nAxisOrder, GOTO_X_FIRST);
  EXPECT_EQ(go.nMoveMode, GOTO_POINT);
  // The unknown variable marks the document.
  EXPECT_TRUE(doc.exprError);
  // Taken to advance the state to the goto step; the unique_ptr frees it.
  std::unique_ptr<CNC_Data> cycle(op.CreateExecutable(&doc, state));
  std::unique_ptr<CNC_Data> to(op.CreateExecutable(&doc, state));
  ASSERT_NE(to, nullptr);
  EXPECT_EQ(to->GetRuntimeClass(), RUNTIME_CLASS(CNC_Goto));
  EXPECT_EQ(state, 0);
  // Executing with a move whose expression fails stops before any move.
  StartLathe();
  messages.Clear();
  op.SetMachineTool(&mt);
  // The from point by itself evaluates well, yet it must not be written: one bad expression stops
  // the whole run before the tool moves.
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_OP_EXPRESSION_FAILED});
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(Keywords().empty());
}

TEST_F(TurnCycleTest, ExtendedFormRunsFromCycleGoto) {
  StartLathe();
  CNC_TurnCycle2Expr op(1, 1);
  op.m_exStartZ = CExprString(50.0, 0);
  op.m_exStartX = CExprString(40.0, 1);
  op.m_exEndZ = CExprString(10.0, 0);
  op.m_exEndX = CExprString(20.0, 1);
  op.m_dCutDepth = 2.0;
  op.m_bUseFromPoint = op.m_bUseGotoPoint = 1;
  op.m_exFromZ = CExprString(60.0, 0);
  op.m_exFromX = CExprString(50.0, 1);
  op.m_exGotoZ = CExprString(90.0, 0);
  op.m_exGotoX = CExprString(70.0, 1);
  op.SetMachineTool(&mt);
  op.Execute(&doc);
  EXPECT_FALSE(g_AbortFlag);
  const auto gotos = Records<CCL_Goto>();
  // At least two, because the cycle between them may write moves of its own. The first and last
  // are then the from point and the goto point.
  ASSERT_GE(gotos.size(), 2u);
  EXPECT_EQ(gotos.front()->m_ptEnd, C3dPoint(60, 50, 0));
  EXPECT_EQ(gotos.back()->m_ptEnd, C3dPoint(90, 70, 0));
  EXPECT_EQ(Count("BOXTURN"), 1);
}

// ---------------------------------------------------------------------------
// Edit

TEST_F(TurnCycleTest, EditPicksTheFromPointAndTakesItBack) {
  AddSteppedProfile("PART");
  // The host takes the place of the sheet: the user callback edits the fields and result is the
  // button that closes it. The scope object installs it for the length of this test.
  RecordingSheetHost<CTurnCycleSheetFields> host;
  CScopedNcEditHost scope(host);
  host.result = NC_DIALOG_PICK;
  host.user = [](CTurnCycleSheetFields& f) {
    f.allowanceX = 0.3;
    f.moves.pickRequest = 0x50010;
  };
  CNC_TurnCycle2Expr op(1, 1);
  // Set so that the pick can be seen to clear it: a picked point is an absolute position.
  op.m_bFromIncremental = 1;
  int request = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, request, prompt, TRUE), NC_DIALOG_PICK);
  EXPECT_EQ(host.shown, CTurnCycleSheetFields::kDialogId);
  EXPECT_EQ(op.m_strProfile, CString("PART"));  // the document's first profile
  EXPECT_DOUBLE_EQ(op.m_dRetract, doc.feedPlane);
  // Closing the sheet for a pick keeps what the user had typed, unlike a cancel.
  EXPECT_DOUBLE_EQ(op.m_dAllowanceX, 0.3);
  EXPECT_EQ(request, 0x50010);
  EXPECT_EQ(prompt, IDS_OPS_PICK_PROFILE);
  // The filter equals the low 16 bits of the request, 0x50010.
  EXPECT_EQ(doc.pickFilter, 0x10);

  // The document comes back with the picked point.
  doc.pickWord = 0x50010;
  doc.pickedText = "PART";
  doc.pickedPoint = C3dPoint(70, 45, 0);
  host.result = NC_DIALOG_CANCEL;
  host.user = [](CTurnCycleSheetFields& f) { f.allowanceX = 9.0; };
  EXPECT_EQ(op.Edit(&doc, request, prompt, FALSE), NC_DIALOG_CANCEL);
  // Cleared so that the caller does not start another pick.
  EXPECT_EQ(request, 0);
  // The point goes into the operation before the sheet opens, x to Z and y to X, so it survives
  // the cancel, while the 9.0 typed in the sheet does not.
  EXPECT_DOUBLE_EQ(op.m_exFromZ.GetValue(), 70.0);
  EXPECT_DOUBLE_EQ(op.m_exFromX.GetValue(), 45.0);
  EXPECT_EQ(op.m_bFromIncremental, 0);
  EXPECT_DOUBLE_EQ(op.m_dAllowanceX, 0.3);  // cancelled
}

// ---------------------------------------------------------------------------
// Archives

TEST_F(TurnCycleTest, ArchiveRoundTripOfTheExtendedForm) {
  // The fields get values apart from each other, so that two of them swapped in the archive would
  // show.
  CNC_TurnCycle2Expr op(0, 2);
  op.m_dAllowanceZ = 0.1;
  op.m_dAllowanceX = 0.2;
  op.m_dCutDepth = 1.5;
  op.m_dRetract = 0.8;
  op.m_strProfile = "PART";
  op.m_strRawProfile = "BAR";
  op.m_bPartSurface = op.m_bReverse = op.m_bRapidInfeed = 1;
  op.m_bRollCorners = 0;
  op.m_ptCycleStart = C3dPoint(50, 40, 0);
  op.m_exStartZ = CExprString("L+5", 0);
  op.m_bUseGotoPoint = 1;
  op.m_nGotoFirstAxis = GOTO_Y_FIRST;
  op.m_exGotoX = CExprString(12.5, 1);
  const std::vector<unsigned char> bytes = StoreRecord(op, &doc);
  // The flag word marks the current layout.
  ASSERT_GE(bytes.size(), 4u);
  // The highest byte of the flag word, which is stored low byte first. The older records below
  // lack this bit and are read another way.
  EXPECT_EQ(bytes[3], 0x01);
  CNC_TurnCycle2Expr back;
  LoadRecord(back, bytes, &doc);
  // Storing again and comparing bytes also covers the fields that have no check of their own here.
  EXPECT_EQ(StoreRecord(back, &doc), bytes);
  EXPECT_EQ(back.m_nCycleType, 2);
  EXPECT_EQ(back.m_nSide, 0);
  EXPECT_DOUBLE_EQ(back.m_dRetract, 0.8);
  EXPECT_EQ(back.m_strRawProfile, CString("BAR"));
  EXPECT_EQ(back.m_bRollCorners, 0);
  EXPECT_EQ(back.m_nGotoFirstAxis, GOTO_Y_FIRST);
  // Not set above, so this is the default carried through the archive.
  EXPECT_EQ(back.m_nGotoMoveKind, 1);
  EXPECT_EQ(back.m_exStartZ.m_strText, CString("L+5"));
}

TEST_F(TurnCycleTest, OlderLayoutsRead) {
  // Without the layout bit: two words where the retract is, the first the
  // cycle type. Before file version 10: no cut depth.
  struct Case {
    int fileVersion;
    double cutDepth;
  } cases[] = {{12, 1.25}, {9, 0.0}};
  for (const Case& c : cases) {
    // The reader takes the file version from the document, not from the record, so it must be set
    // before loading.
    doc.fileVersion = c.fileVersion;
    CMemFile file;
    {
      // The inner block destroys the archive, which flushes it, before the length of the file is
      // taken.
      CArchive ar(&file, CArchive::store);
      // Only the corner bit is set. Without the layout bit the reader must expect the older order
      // of fields that follows.
      ar << uint32_t{CNC_TurnCycle::kRollCornersBit} << 0.1 << 0.2;
      if (c.fileVersion >= 10) ar << 1.25;
      CString profile("PART"), raw;
      SerializeFieldValue(ar, FieldKind::Text, &profile, nullptr);
      SerializeFieldValue(ar, FieldKind::Text, &raw, nullptr);
      // Side, cycle type and a second word that is not used. The last two fill the 8 bytes where
      // the current layout has the retract.
      ar << int32_t{1} << int32_t{2} << int32_t{77};
      C3dPoint(50, 40, 0).Serialize(ar);
      C3dPoint(10, 20, 0).Serialize(ar);
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    CNC_TurnCycle op(0, 0);
    // A value that is neither stored nor expected: the older record has no retract, and loading
    // has to put 0 here instead of leaving 5.
    op.m_dRetract = 5.0;
    LoadRecord(op, bytes, &doc);
    EXPECT_EQ(op.m_nCycleType, 2) << c.fileVersion;
    EXPECT_DOUBLE_EQ(op.m_dRetract, 0.0) << c.fileVersion;
    EXPECT_DOUBLE_EQ(op.m_dCutDepth, c.cutDepth) << c.fileVersion;
    EXPECT_EQ(op.m_nSide, 1) << c.fileVersion;
    EXPECT_EQ(op.m_bRollCorners, 1) << c.fileVersion;
    EXPECT_EQ(op.m_ptCycleEnd, C3dPoint(10, 20, 0)) << c.fileVersion;
  }
  // Back to the version the other archive tests work with.
  doc.fileVersion = 12;
}

TEST_F(TurnCycleTest, DamagedRecordLeavesTheOperationAsItWas) {
  CNC_TurnCycle op = Op(C3dPoint(50, 40, 0), C3dPoint(10, 20, 0));
  std::vector<unsigned char> bytes = StoreRecord(op, &doc);
  // Half a record is enough to begin reading but not to finish.
  bytes.resize(bytes.size() / 2);
  CNC_TurnCycle other(0, 0);
  other.m_dRetract = 3.0;
  EXPECT_ANY_THROW(LoadRecord(other, bytes, &doc));
  // Unchanged fields mean that the reader takes in the whole record before it assigns anything.
  EXPECT_DOUBLE_EQ(other.m_dRetract, 3.0);
  EXPECT_EQ(other.m_nCycleType, 0);
}

TEST_F(TurnCycleTest, ParametersText) {
  // With diameter programming the start X of 20, a radius, is shown as X40.
  SetRadiusProgramming(false);
  CNC_TurnCycle op = Op(C3dPoint(50, 20, 0), C3dPoint(10, 10, 0), 0, 1, "PART");
  CString text;
  op.GetOpParameters(text);
  // The first 25 bytes end just after the profile name, so the check does not depend on what
  // follows it.
  EXPECT_EQ(text.str().substr(0, 25), "Planowanie, Outside \"PART");
  EXPECT_NE(text.str().find("X40"), std::string::npos) << text.str();
  ResetUnitSettings();
}

}  // namespace

namespace {

// A closed part whose extent holds both limit points, one of them outside
// the part, in either order: the limits are refused before any pass.
TEST_F(TurnCycleTest, LimitsWithinAClosedPartsExtentAreRefused) {
  // The extent runs from Z 0 to 50 and X 5 to 30, but below Z 20 the part reaches only X 15. The
  // point (10, 25) is therefore inside the extent and outside the part, while (40, 10) is inside
  // both. This gives message 33746, not the 33743 for limits wholly inside.
  AddProfile("RING", {C3dPoint(50, 30, 0), C3dPoint(20, 30, 0), C3dPoint(20, 15, 0), C3dPoint(0, 15, 0),
                      C3dPoint(0, 5, 0), C3dPoint(50, 5, 0), C3dPoint(50, 30, 0)});
  const std::pair<C3dPoint, C3dPoint> limits[] = {{{10, 25, 0}, {40, 10, 0}}, {{40, 10, 0}, {10, 25, 0}}};
  for (const auto& [start, end] : limits) {
    StartLathe();
    g_AbortFlag = false;
    messages.Clear();
    CNC_TurnCycle op = Op(start, end, 1, 1, "RING");
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33746}) << start.x;
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_EQ(CycleRecords(), 0);
  }
}

}  // namespace
