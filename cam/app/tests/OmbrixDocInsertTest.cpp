// The insert-operation commands: the defaults each makes from the document
// and the machine tool, the enabling rules, and the common flow (an older
// pending operation dropped, nothing left after a cancel, no tool selection
// without tools).
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixInsert.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "model/NcEditor.h"
#include "model/RunFlags.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "operations/Partoff.h"
#include "operations/Proturn.h"
#include "operations/TurnCycle.h"
#include "toolpath/Span.h"

namespace {

// Answers every dialog with cancel and notes the pending operation's type
// at the moment its dialog runs.
class RecordingEditHost : public CNcEditHost {
 public:
  explicit RecordingEditHost(COmbrixDoc& doc) : m_doc(doc) {}
  // Reads the pending operation while the dialog is open, since after the cancel returned here it
  // is gone again. -1 stands for no pending operation. The two lists grow together, so entry i of
  // both belongs to dialog i.
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    dialogs.push_back(fields.nDialogId);
    pendingTypes.push_back(m_doc.m_pPendingOp ? m_doc.m_pPendingOp->GetType() : -1);
    return NC_DIALOG_CANCEL;
  }
  std::vector<UINT> dialogs;
  std::vector<int> pendingTypes;

 private:
  COmbrixDoc& m_doc;
};

class OmbrixDocInsertTest : public apptest::AppFixture {
 protected:
  // Members are initialised in the order they are declared, so shell exists before its address
  // goes to SetOmbrixShell, and previousShell holds the old one for the destructor. host keeps a
  // reference to doc and must stay declared after it.
  OmbrixDocInsertTest() : previousShell(SetOmbrixShell(&shell)), host(doc), scopedHost(host) {
    // The destructor puts these back by index, so the order here and there must agree.
    saved = {g_Running, g_UserCancel, g_CoolantState, g_ToolChangeOptions};
  }
  ~OmbrixDocInsertTest() override {
    g_Running = saved[0];
    g_UserCancel = saved[1];
    g_CoolantState = saved[2];
    g_ToolChangeOptions = saved[3];
    SetOmbrixShell(previousShell);
  }

  // The operation the command's row makes, owned by the caller.
  std::unique_ptr<CNC_Data> Make(UINT id) {
    const COmbrixInsertRow* row = FindInsertCommand(id);
    EXPECT_NE(row, nullptr) << id;
    // An id without a row records a failure and gives an empty pointer instead of calling through
    // null, so a caller can assert the result before using it.
    return std::unique_ptr<CNC_Data>(row ? row->make(doc, CInsertRequest{id, nullptr}) : nullptr);
  }
  template <class T>
  std::unique_ptr<T> MakeAs(UINT id) {
    std::unique_ptr<CNC_Data> op = Make(id);
    auto* typed = dynamic_cast<T*>(op.get());
    EXPECT_NE(typed, nullptr) << id;
    // Ownership passes to the typed pointer only when the cast succeeded. Otherwise op still
    // deletes the object and the caller gets an empty pointer.
    if (typed) op.release();
    return std::unique_ptr<T>(typed);
  }

  void DefineTool(int number) {
    CNC_DefineTool define(0, number, 6.0, 0.0, 60.0, 36.0, 0.0, "<>", 1, 0);
    define.SetMachineTool(&doc.m_MachineTool);
    define.Execute(&doc);
  }

  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
  RecordingEditHost host;
  CScopedNcEditHost scopedHost;
  std::vector<int> saved;
};

TEST_F(OmbrixDocInsertTest, ToolDefinitionsTakeTheirSizeFromTheUnitsAndMachine) {
  struct Case {
    int machine, units;
    int kind;
    double diameter, lead, length, cutDepth;
    const char* description;
  };
  // Units 1 is inches, yet the expected sizes stay in millimetres: 12.7, 127 and 76.2 are 0.5, 5
  // and 3 inches. On the lathe the default is a drill whose lead is a third of its diameter, 10 /
  // 3.
  for (const Case& c : {Case{1, 0, 0, 10.0, 0.0, 100.0, 60.0, "<>"},
                        Case{1, 1, 0, 12.7, 0.0, 127.0, 76.2, "<>"},
                        Case{2, 0, 3, 10.0, 10.0 / 3.0, 100.0, 60.0, "Twist Drill / Center Drill"}}) {
    SCOPED_TRACE(c.machine * 10 + c.units);
    doc.SetMachineType(c.machine);
    doc.m_nUnits = c.units;
    auto tool = MakeAs<CNC_DefineTool>(ID_INSERT_DEFINE_TOOL);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->m_Tool.m_nKind, c.kind);
    EXPECT_DOUBLE_EQ(tool->m_Tool.m_dDiameter, c.diameter);
    EXPECT_DOUBLE_EQ(tool->m_Tool.m_dLead, c.lead);
    EXPECT_DOUBLE_EQ(tool->m_Tool.m_dLength, c.length);
    EXPECT_STREQ(tool->m_Tool.m_strDescription.GetString(), c.description);
    EXPECT_EQ(tool->nToolNumber, doc.m_MachineTool.GetFreeToolSlot());
  }

  // The turning tool faces the other way on the front turret.
  doc.SetMachineType(2);
  for (int turret : {1, 2}) {
    doc.m_MachineTool.nTurret = turret;
    auto tool = MakeAs<CNC_DefineTool>(ID_TURN_DEFINE_TOOL);
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->m_Tool.m_nKind, 6);
    EXPECT_DOUBLE_EQ(tool->m_Tool.m_dXOffset, turret == 1 ? 0.8 : -0.8);
    // The angle is mirrored along with the offset's sign: 360 - 85 = 275.
    EXPECT_DOUBLE_EQ(tool->m_Tool.m_dPrimaryAngle, turret == 1 ? 85.0 : 275.0);
    EXPECT_EQ(tool->nTurret, turret);
  }
}

TEST_F(OmbrixDocInsertTest, ToolSelectionsSubstituteZeroSpeedsAndFeeds) {
  CMachineTool& m = doc.m_MachineTool;
  m.dblSpindleSpeed = m.dblFeed = m.dblPlungeFeed = m.dblMaxSpindleSpeed = m.dblSurfaceSpeed = 0.0;
  // Direction 2 is a stopped spindle, as the spindle toggle test also has it. A tool selection
  // proposes 0 in its place.
  m.nSpindleDir = 2;
  g_ToolChangeOptions = 5;

  auto mill = MakeAs<CNC_SelectTool>(ID_INSERT_SELECT_TOOL);
  ASSERT_TRUE(mill);
  EXPECT_DOUBLE_EQ(mill->dSpeed, 1000.0);
  EXPECT_DOUBLE_EQ(mill->dFeed, 200.0);
  EXPECT_DOUBLE_EQ(mill->dPlungeFeed, 100.0);
  EXPECT_EQ(mill->bCoolant, 5);
  EXPECT_EQ(mill->nDirection, 0);

  auto lathe = MakeAs<CNC_SelectTool>(ID_TURN_SELECT_TOOL);
  ASSERT_TRUE(lathe);
  EXPECT_DOUBLE_EQ(lathe->dSpeed, 500.0);
  EXPECT_DOUBLE_EQ(lathe->dMaxSpeed, 3500.0);
  EXPECT_DOUBLE_EQ(lathe->dFeed, 200.0);
  EXPECT_DOUBLE_EQ(lathe->dSurfaceSpeed, 50.0);
  EXPECT_EQ(lathe->nDirection, 0);

  // Values that are set go through; a running direction is kept.
  m.dblSpindleSpeed = 2400.0;
  m.nSpindleDir = 1;
  auto running = MakeAs<CNC_SelectTool>(ID_INSERT_SELECT_TOOL);
  ASSERT_TRUE(running);
  EXPECT_DOUBLE_EQ(running->dSpeed, 2400.0);
  EXPECT_EQ(running->nDirection, 1);
}

TEST_F(OmbrixDocInsertTest, TurningFeedIsPerRevolutionOnlyWithARunningSpeed) {
  struct Case {
    int mode;
    double speed;
    double feed, plunge;
    int expectedMode;
  };
  CMachineTool& m = doc.m_MachineTool;
  m.dblFeed = 150.0;
  m.dblPlungeFeed = 30.0;
  // Mode 0 divides by the spindle speed: 150 / 300 = 0.5 and 30 / 300 = 0.1. A speed of zero or
  // less gives no usable divisor, so the machine's feeds are kept as they are and the mode becomes
  // 1. In mode 1 the speed plays no part.
  for (const Case& c : {Case{0, 300.0, 0.5, 0.1, 0}, Case{0, 0.0, 150.0, 30.0, 1}, Case{0, -5.0, 150.0, 30.0, 1},
                        Case{1, 300.0, 150.0, 30.0, 1}}) {
    SCOPED_TRACE(c.speed);
    m.nFeedMode = c.mode;
    m.dblSpindleSpeed = c.speed;
    auto feed = MakeAs<CNC_FeedrateEx1>(ID_TURN_FEED);
    ASSERT_TRUE(feed);
    EXPECT_DOUBLE_EQ(feed->dFeed, c.feed);
    EXPECT_DOUBLE_EQ(feed->dPlungeFeed, c.plunge);
    EXPECT_EQ(feed->nFeedMode, c.expectedMode);
  }
}

TEST_F(OmbrixDocInsertTest, ExtendedCyclesOptionPicksTheTurningClasses) {
  // 113 is 64 + 32 + 16 + 1, and 113 & ~32 = 81 differs from it in bit 32 alone, so a change of
  // class can come from nothing else.
  for (int option : {113, 113 & ~32}) {
    SCOPED_TRACE(option);
    app.SetSetupFileOption(option);
    const bool extended = (option & 32) != 0;
    for (UINT id : {ID_TURN_FACING, ID_TURN_TURNING}) {
      std::unique_ptr<CNC_Data> op = Make(id);
      ASSERT_TRUE(op);
      // typeid compares the exact class. The dynamic_cast below succeeds for both options, so it
      // could not tell them apart.
      EXPECT_EQ(typeid(*op) == typeid(CNC_TurnCycle2Expr), extended) << id;
      EXPECT_TRUE(dynamic_cast<CNC_TurnCycleExpr*>(op.get()));
    }
    std::unique_ptr<CNC_Data> proturn = Make(ID_TURN_PROTURN);
    ASSERT_TRUE(proturn);
    EXPECT_EQ(typeid(*proturn) == typeid(CNC_ProturnExpr), extended);
    // static_cast is unchecked here: it relies on both options making a class derived from
    // CNC_Proturn.
    EXPECT_STREQ(static_cast<CNC_Proturn*>(proturn.get())->m_strProfile.GetString(), "Profile");
  }
}

TEST_F(OmbrixDocInsertTest, TogglesProposeTheOppositeOfTheLastRun) {
  g_CoolantState = 1;
  EXPECT_EQ(MakeAs<CNC_Coolant>(ID_INSERT_COOLANT)->nState, 0);
  g_CoolantState = 0;
  EXPECT_EQ(MakeAs<CNC_Coolant>(ID_TURN_COOLANT)->nState, 1);

  // Direction 0 counts as running, so the command proposes a stop and keeps the current speed.
  // From 2, stopped, it proposes a start and takes dblSavedSpindleSpeed, 650, although
  // dblSpindleSpeed is still 800.
  doc.m_MachineTool.nSpindleDir = 0;
  doc.m_MachineTool.dblSpindleSpeed = 800.0;
  auto stop = MakeAs<CNC_Spindle>(ID_INSERT_SPINDLE);
  EXPECT_EQ(stop->bOn, 0);
  EXPECT_DOUBLE_EQ(stop->dSpeed, 800.0);
  doc.m_MachineTool.nSpindleDir = 2;
  doc.m_MachineTool.dblSavedSpindleSpeed = 650.0;
  auto start = MakeAs<CNC_Spindle>(ID_INSERT_SPINDLE);
  EXPECT_EQ(start->bOn, 1);
  EXPECT_DOUBLE_EQ(start->dSpeed, 650.0);
}

TEST_F(OmbrixDocInsertTest, PartoffStartsAtTheLeftEndAboveTheLargerRadius) {
  auto* g = new CGeometry;
  g->m_nType = CGeometry::kProfile;
  // The ends of the span lie at radii 25 and 18, on opposite sides of the axis. The larger radius
  // plus the feed plane gives the start height, 25 + 2 = 27, and the smaller x gives -40.
  g->m_Spans.AddTail(new C3dLine(C3dPoint(-40, -25, 0), C3dPoint(10, 18, 0)));
  doc.m_GeometryList.AddTail(g);
  doc.m_dFeedPlane = 2.0;
  auto partoff = MakeAs<CNC_PartoffExpr>(ID_TURN_PARTOFF);
  ASSERT_TRUE(partoff);
  EXPECT_DOUBLE_EQ(partoff->m_ptCycleStart.x, -40.0);
  EXPECT_DOUBLE_EQ(partoff->m_ptCycleStart.y, 27.0);
}

TEST_F(OmbrixDocInsertTest, RulesFollowTheMachineTypeAndTheRun) {
  struct Case {
    UINT id;
    bool mill, lathe, wire;
  };
  const Case cases[] = {
      {ID_INSERT_AREA_CLEAR, true, false, false}, {ID_INSERT_EXTERNAL, true, false, false},
      {ID_INSERT_DEFINE_TOOL, true, true, false}, {ID_INSERT_GOCIRC, true, true, false},
      {ID_INSERT_ORIGIN, true, true, true},       {ID_INSERT_PPFUN, true, true, true},
      {ID_MACHINE_COMMAND_4, true, true, true},   {ID_TURN_FACING, false, true, false},
      {ID_TURN_SKIP, false, true, false},         {ID_INSERT_SKIP, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Type 0 matches none of the three columns, so the listed commands must be off for it.
    for (int type : {0, 1, 2, 3}) {
      doc.m_nMachineType = type;
      const bool expected = type == 1 ? c.mill : type == 2 ? c.lathe : type == 3 ? c.wire : false;
      EXPECT_EQ(doc.IsInsertCommandEnabled(c.id) != FALSE, expected) << type;
    }
  }
  // While a run goes or is being stopped nothing is enabled.
  doc.m_nMachineType = 2;
  // The flags are set one at a time and cleared at the end of the pass, so either alone must be
  // enough to disable the command.
  for (auto* flag : {&g_Running, &g_UserCancel}) {
    *flag = 1;
    EXPECT_FALSE(doc.IsInsertCommandEnabled(ID_TURN_TURNING));
    CCmdUI ui(ID_TURN_TURNING);
    doc.UpdateTurningCommand(&ui);
    EXPECT_FALSE(ui.m_bEnabled);
    *flag = 0;
  }
  CCmdUI ui(ID_TURN_TURNING);
  doc.UpdateTurningCommand(&ui);
  EXPECT_TRUE(ui.m_bEnabled);
  // ui is still enabled from the turning handler, so this shows that the milling handler switches
  // a command off on a lathe rather than leaving it untouched.
  doc.UpdateMillingCommand(&ui);
  EXPECT_FALSE(ui.m_bEnabled);
  EXPECT_FALSE(doc.IsInsertCommandEnabled(12345));
}

TEST_F(OmbrixDocInsertTest, ACancelledInsertLeavesTheProgramAsItWas) {
  doc.SetMachineType(1);
  doc.SetPendingOperation(new CNC_Remark("older"), nullptr);
  // Cleared after the older operation is set, so a modified flag at the end could only come from
  // the insert itself.
  doc.SetModifiedFlag(FALSE);

  EXPECT_EQ(doc.InsertCommand(ID_INSERT_COOLANT, nullptr), NC_DIALOG_CANCEL);
  // The older one was dropped before the new one's dialog ran.
  ASSERT_EQ(host.pendingTypes.size(), 1u);
  EXPECT_EQ(host.pendingTypes[0], NCT_Coolant);
  EXPECT_FALSE(doc.HasPendingOperation());
  EXPECT_EQ(doc.GetOperationCount(), 0);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(OmbrixDocInsertTest, ToolSelectionWithoutToolsSaysSoAndCreatesNothing) {
  doc.SetMachineType(1);
  EXPECT_EQ(doc.InsertCommand(ID_INSERT_SELECT_TOOL, nullptr), 0);
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{IDS_INSERT_NO_TOOLS});
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_FALSE(doc.HasPendingOperation());

  messageService.Clear();
  DefineTool(3);
  doc.InsertCommand(ID_INSERT_SELECT_TOOL, nullptr);
  EXPECT_TRUE(messageService.Ids().empty());
  ASSERT_EQ(host.pendingTypes.size(), 1u);
  EXPECT_EQ(host.pendingTypes[0], NCT_SelectTool);
}

}  // namespace
