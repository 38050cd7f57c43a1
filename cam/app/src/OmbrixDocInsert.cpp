// The insert-operation commands: each makes its operation with defaults
// from the document and its machine tool, hands it to the document as the
// pending operation and runs its edit, which inserts, discards or starts a
// pick.
#include <cmath>
#include <cstdlib>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixInsert.h"
#include "camapp/NcMacro.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "model/RunFlags.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcSubroutine.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcTransformOps.h"
#include "operations/AreaClear.h"
#include "operations/Barfeed.h"
#include "operations/Chamfer.h"
#include "operations/Digitise.h"
#include "operations/DrillCycle.h"
#include "operations/Engrave.h"
#include "operations/Goround.h"
#include "operations/GrooveCycle.h"
#include "operations/Partoff.h"
#include "operations/Pattern.h"
#include "operations/PocketCycle.h"
#include "operations/Proturn.h"
#include "operations/ScrewCycle.h"
#include "operations/Skimcut.h"
#include "operations/Slot.h"
#include "operations/Tailstock.h"
#include "operations/ThreadMill.h"
#include "operations/TurnCycle.h"
#include "operations/UnicodeDialogs.h"
#include "operations/Zprofile.h"
#include "toolpath/Span.h"

namespace {

// Bit 32 of the set-up option word. MakeTurnCycle and MakeProturn read it through ExtendedCycles
// to choose between two classes for the same command.
constexpr int kExtendedTurningCycles = 32;
constexpr int kRepeatMarkerSlot = 3;   // the option block's open-repeat flag
// Stopped is 2, not 0: the tests below take 0, like other values that differ from 2, as a running
// direction. Comparing with zero instead would turn the spindle and stop defaults round.
constexpr int kSpindleStopped = 2;
constexpr int kToolTypeBoringBar = 7;  // turning cycles then work on the inside
constexpr UINT IDS_TWIST_DRILL = 33368;

void RegisterInsertMessages() {
  // The function-local static runs the lambda at the first call and keeps its result, so the texts
  // are added once however often the function is called. It has to run before a text is loaded by
  // one of these ids.
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33368 \"Twist Drill / Center Drill\"\n"
        "33506 \"No Tools have been defined.\"\n");
    return true;
  }();
  (void)done;
}

// Hands out the document's own machine tool by reference, so the makers read its present state,
// and the address some of them pass on is that of the document's member.
CMachineTool& Mcn(COmbrixDoc& doc) { return doc.m_MachineTool; }
double Plane(const COmbrixDoc& doc) { return doc.m_dFeedPlane; }
C3dPoint Position(COmbrixDoc& doc) { return Mcn(doc).GetPosition(Mcn(doc).nTurret); }
// Gives 0 for tool type 7 and 1 for other types. It is the first argument of the turning cycles
// and of the profile turning, so the tool in use when the command runs decides the side that is
// cut.
int ToolFlag(COmbrixDoc& doc) { return Mcn(doc).GetToolType() == kToolTypeBoringBar ? 0 : 1; }
bool ExtendedCycles() { return (GetSetupFileOptionWord() & kExtendedTurningCycles) != 0; }
// Turns the stopped value 2 into 0 and passes other directions on unchanged, because a tool
// selection is given 0 when the spindle stands still.
int RunningDirection(int direction) { return direction == kSpindleStopped ? 0 : direction; }
// Substitutes for an exact zero, which here means that no value has been set yet. Negative and
// very small values pass through as they are.
double Or(double value, double substitute) { return value == 0.0 ? substitute : value; }

// The milling form of a tool definition, on either machine.
CNC_Data* MakeDrillDefinition(COmbrixDoc& doc, const CInsertRequest&) {
  // InsertCommand registers the texts too, but the rows are also handed out by
  // GetInsertCommandRows. A maker called straight from a row needs the description text to be
  // there already.
  RegisterInsertMessages();
  const bool lathe = doc.m_nMachineType == 2;
  // The other sizes follow from this diameter. With unit 1 it is 12.7, so the lengths below become
  // 127 and 76.2, and on a lathe the fourth argument is about 4.233; with other units they are
  // 100, 60 and 3.333.
  const double d = doc.m_nUnits == 1 ? 12.7 : 10.0;
  const CString description = lathe ? LoadResString(IDS_TWIST_DRILL) : CString("<>");
  // One command serves both machines, so the lathe test picks the tool type, the extra size, the
  // name and the turret together. A mill gets 0 for type, extra size and turret.
  return new CNC_DefineTool(lathe ? 3 : 0, Mcn(doc).GetFreeToolSlot(), d, lathe ? d / 3.0 : 0.0, 10.0 * d, 6.0 * d, 0.0,
                            description.GetString(), 1, lathe ? Mcn(doc).nTurret : 0);
}

CNC_Data* MakeTurningDefinition(COmbrixDoc& doc, const CInsertRequest&) {
  const int turret = Mcn(doc).nTurret;
  const bool rear = turret == 1;
  // The rear turret, number 1, mirrors the front one: the third radius changes sign, 85 degrees
  // becomes 360 - 85 = 275, and the next angle goes from -80 to 80. Change these in pairs, or the
  // two turrets no longer match.
  return new CNC_DefineTool(6, Mcn(doc).GetFreeToolSlot(), 0.8, 0.8, rear ? 0.8 : -0.8, rear ? 85.0 : 275.0,
                            rear ? -80.0 : 80.0, 4.0, "", "", "", turret);
}

CNC_Data* MakeMillSelection(COmbrixDoc& doc, const CInsertRequest&) {
  const CMachineTool& m = Mcn(doc);
  const int tool = m.GetLastToolNumber();
  // The last tool number fills all three number arguments. Speeds and feeds carry over from the
  // machine tool; on a fresh machine, where they are 0, the operation starts with 1000, 200 and
  // 100.
  return new CNC_SelectTool(tool, tool, tool, Or(m.dblSpindleSpeed, 1000.0), Or(m.dblFeed, 200.0),
                            Or(m.dblPlungeFeed, 100.0), g_ToolChangeOptions, 0, RunningDirection(m.nSpindleDir));
}

CNC_Data* MakeTurnSelection(COmbrixDoc& doc, const CInsertRequest&) {
  const CMachineTool& m = Mcn(doc);
  const int tool = m.GetLastToolNumber();
  // The lathe form adds the speed limit, the surface speed and the two modes, and falls back to a
  // lower spindle speed than the mill. The modes are passed as they stand, since 0 is a valid
  // mode.
  return new CNC_SelectTool(tool, tool, tool, Or(m.dblSpindleSpeed, 500.0), Or(m.dblMaxSpindleSpeed, 3500.0),
                            Or(m.dblFeed, 200.0), Or(m.dblSurfaceSpeed, 50.0), m.nSpindleMode, m.nFeedMode,
                            g_ToolChangeOptions, 0, RunningDirection(m.nSpindleDir));
}

// The spindle commands invert the spindle: a running one is stopped with
// the current values, a stopped one started with the saved ones.
CNC_Data* MakeMillSpindle(COmbrixDoc& doc, const CInsertRequest&) {
  const CMachineTool& m = Mcn(doc);
  // The first argument is the state after the operation: 0 stops, 1 starts. A direction of 0 still
  // counts as running, because the test is against 2.
  if (m.nSpindleDir != kSpindleStopped) return new CNC_Spindle(0, m.dblSpindleSpeed, m.nSpindleDir);
  return new CNC_Spindle(1, m.dblSavedSpindleSpeed, m.nSavedSpindleDir);
}

CNC_Data* MakeTurnSpindle(COmbrixDoc& doc, const CInsertRequest&) {
  const CMachineTool& m = Mcn(doc);
  if (m.nSpindleDir != kSpindleStopped)
    return new CNC_Spindle(0, m.dblSpindleSpeed, m.dblSurfaceSpeed, m.nSpindleDir, m.nSpindleMode);
  // Speed, surface speed, direction and mode all come from the saved set. Mixing in a current
  // value would combine the stopped state with the settings to be restored.
  return new CNC_Spindle(1, m.dblSavedSpindleSpeed, m.dblSavedSurfaceSpeed, m.nSavedSpindleDir, m.nSavedSpindleMode);
}

// Feed per revolution needs a running speed to divide by; without one the
// values go out per minute.
CNC_Data* MakeTurnFeed(COmbrixDoc& doc, const CInsertRequest&) {
  const CMachineTool& m = Mcn(doc);
  // Copies are scaled, so the machine tool keeps its per-minute values and a second use of the
  // command does not divide again.
  double feed = m.dblFeed, plunge = m.dblPlungeFeed;
  int mode = m.nFeedMode;
  if (mode == 0) {
    // With a feed of 200, a plunge feed of 100 and a speed of 500 the operation gets 0.4 and 0.2
    // per revolution. The test also keeps a zero speed out of the division.
    if (m.dblSpindleSpeed > 0.0) {
      feed /= m.dblSpindleSpeed;
      plunge /= m.dblSpindleSpeed;
    } else {
      // The mode has to change along with the undivided values; left at 0, a feed of 200 per
      // minute would be read as 200 per revolution.
      mode = 1;
    }
  }
  return new CNC_FeedrateEx1(feed, plunge, mode);
}

// Part-off at the left end of the geometry, at the larger radius of its
// top and bottom, raised by the plane.
CNC_Data* MakePartoff(COmbrixDoc& doc, const CInsertRequest&) {
  const C3dRect extent = doc.GetAllGeometryExtents();
  C3dPoint start(0.0, 0.0, 0.0);
  // Without geometry the extents are invalid and the start stays at zero, so the operation then
  // begins at X 0 and at the height of the plane.
  if (!extent.IsInvalid()) {
    const double top = std::fabs(extent.high.y), bottom = std::fabs(extent.low.y);
    start.x = extent.low.x;
    // Absolute values let geometry drawn below the axis count as well. For X from -40 to 0, Y from
    // -30 to 10 and a plane of 2, the start is X -40, Y 32.
    start.y = top > bottom ? top : bottom;
  }
  start.y += Plane(doc);
  return new CNC_PartoffExpr(start);
}

CNC_Data* MakeTurnCycle(COmbrixDoc& doc, int cycleType) {
  // Type 0 is used by the facing row and 1 by the turning row; it goes unchanged to either class.
  // The extra parameter is why those rows wrap this function in a lambda instead of naming it.
  if (ExtendedCycles()) return new CNC_TurnCycle2Expr(ToolFlag(doc), cycleType);
  return new CNC_TurnCycleExpr(ToolFlag(doc), cycleType);
}

CNC_Data* MakeProturn(COmbrixDoc& doc, const CInsertRequest&) {
  // Both branches get the address of the document's machine tool. The variable has the base type
  // because the conditional yields one of two classes, and the profile name below is then set for
  // both.
  CNC_Proturn* op = ExtendedCycles() ? new CNC_ProturnExpr(ToolFlag(doc), &Mcn(doc))
                                     : new CNC_Proturn(ToolFlag(doc), &Mcn(doc));
  op->m_strProfile = "Profile";
  return op;
}

CNC_Data* MakeSubroutine(COmbrixDoc& doc, const CInsertRequest&) {
  CString name;
  BOOL number = FALSE;
  // The document fills in the name. An empty name gives an operation of mode 1, a name gives mode
  // 2 and is passed on with it, so the state of the program decides what the same command inserts.
  doc.GetSubroutineState(name, number);
  return new CNC_Subroutine(name, name.IsEmpty() ? 1 : 2);
}

// A toggle: the new operation carries the opposite of the present skip state, so 0 inserts 1 and
// any other value inserts 0. The global itself is not changed here.
CNC_Data* MakeSkip(COmbrixDoc&, const CInsertRequest&) { return new CNC_Skip(g_SkipState ? 0 : 1); }
CNC_Data* MakeCoolant(COmbrixDoc&, const CInsertRequest&) { return new CNC_Coolant(g_CoolantState ? 0 : 1); }
CNC_Data* MakeDrill(COmbrixDoc& doc, const CInsertRequest&) {
  // Shared by the milling and turning rows. The plane is the only value taken from the document;
  // the depths and the name start empty and are left to the edit.
  return new CNC_DrillCycle(0, 2, CString(), Plane(doc), 0.0, 0.0, 0.0, 1);
}
// A null plugin name becomes an empty string, so the macro can also be made by a caller that names
// no plugin.
CNC_Data* MakeMacro(COmbrixDoc&, const CInsertRequest& request) { return new CNC_Macro(request.plugin ? request.plugin : ""); }
CNC_Data* MakeRemark(COmbrixDoc&, const CInsertRequest&) { return new CNC_Remark; }
CNC_Data* MakePpfun(COmbrixDoc&, const CInsertRequest&) { return new CNC_Ppfun; }
CNC_Data* MakeRepeat(COmbrixDoc& doc, const CInsertRequest&) {
  // A zero flag gives TRUE and opens a repeat; any other value gives FALSE and closes the open
  // one.
  return new CNC_RepeatOp(doc.m_OptionBlock[kRepeatMarkerSlot] == 0 ? TRUE : FALSE);
}
CNC_Data* MakeStop(COmbrixDoc& doc, const CInsertRequest&) {
  // The first argument is 1 while the spindle runs and 0 when it is stopped, and the tool change
  // options go along as they stand.
  return new CNC_Stop(Mcn(doc).nSpindleDir != kSpindleStopped ? 1 : 0, g_ToolChangeOptions);
}
CNC_Data* MakeGoCirc(COmbrixDoc& doc, const CInsertRequest&) { return new CNC_GoCirc(1, 0.0, Position(doc)); }

// One row per command: id, title, the machine rule that enables it, and its maker. Lookup is by id
// and takes the first match, so the order is free but a repeated id would hide the later row.
// Commands of both machines have a row each and share a maker where the defaults agree. The
// lambdas name CNC_Data* as their return type so that all makers have the same signature.
const COmbrixInsertRow kRows[] = {
    {ID_INSERT_AREA_CLEAR, "Area Clear", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       return new CNC_AreaClear(CString(), Plane(d), 0.0, 0.0, GetVectorTolerance());
     }},
    {ID_INSERT_SKIP, "Pomiń", CInsertRule::Milling, MakeSkip},
    {ID_INSERT_CHAMFER, "Fazowanie", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* { return new CNC_Chamfer("", Plane(d), 0.0, 0.0); }},
    {ID_INSERT_COOLANT, "Chłodziwo", CInsertRule::Milling, MakeCoolant},
    {ID_INSERT_DEFINE_TOOL, "Narzędzie", CInsertRule::Machining, MakeDrillDefinition},
    {ID_INSERT_DIGITISE, "Digitise", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* { return new CNC_Digitise(CString(), Plane(d), 0.0, 0.0); }},
    {ID_INSERT_DRILL, "Wiercenie", CInsertRule::Milling, MakeDrill},
    {ID_INSERT_ENGRAVE, "Grawerowanie", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       // The wide-character class is chosen when its dialogs are available, with the same plane
       // and zero depths as the other one.
       if (CUnicodeDialogs::IsAvailable()) return new CNC_EngraveExW(Plane(d), 0.0, 0.0);
       return new CNC_EngraveEx(Plane(d), 0.0, 0.0);
     }},
    {ID_INSERT_EXTERNAL, "External", CInsertRule::Milling, MakeMacro},
    {ID_INSERT_SKIMCUT, "Frezowanie czołowe", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* { return new CNC_Skimcut(Plane(d), 0.0, 0.0); }},
    {ID_INSERT_FEED, "Posuw", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       // The feeds go out as stored, with mode 1, the per-minute mode that MakeTurnFeed also falls
       // back to.
       return new CNC_FeedrateEx(Mcn(d).dblFeed, Mcn(d).dblPlungeFeed, 1);
     }},
    {ID_INSERT_ORIGIN, "", CInsertRule::Machine,
     [](COmbrixDoc&, const CInsertRequest&) -> CNC_Data* { return new CNC_Origin; }},
    {ID_INSERT_GOCIRC, "Łuk do", CInsertRule::Machining, MakeGoCirc},
    {ID_INSERT_GOROUND, "Goround", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       return new CNC_Goround("", Plane(d), 0.0, 0.0, GetVectorTolerance(), &Mcn(d));
     }},
    {ID_INSERT_GOTO, "Goto", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* { return new CNC_Goto(Position(d), 0); }},
    {ID_INSERT_INDEX, "", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       // The same axis is used for the lookup and for the operation, so the edit opens at the
       // position that axis has now.
       const int axis = Mcn(d).cIndexAxis;
       return new CNC_Index(axis, Mcn(d).GetAxisPosition(axis), 1, 2);
     }},
    {ID_INSERT_REMARK, "Wstaw", CInsertRule::Milling, MakeRemark},
    {ID_INSERT_MERGE, "Połącz", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       return new CNC_Merge(CString(), CString(), Plane(d), 0.0, 0.0);
     }},
    {ID_INSERT_MIRROR, "Lustro", CInsertRule::Milling,
     [](COmbrixDoc&, const CInsertRequest&) -> CNC_Data* { return new CNC_MirrorOp; }},
    {ID_INSERT_PATTERN, "Pattern", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* { return new CNC_Pattern("My Grid", Plane(d), 0.0, 0.0); }},
    {ID_INSERT_POCKET, "Pocket", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       return new CNC_PocketCycle(CString(), Plane(d), 0.0, 0.0);
     }},
    {ID_INSERT_PPFUN, "Funkcja", CInsertRule::Machine, MakePpfun},
    {ID_INSERT_REPEAT, "Powtórz", CInsertRule::Milling, MakeRepeat},
    {ID_INSERT_ROTARY_AXIS, "Oś", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       // The machine tool fills these through references. They are zeroed first so that the
       // operation never receives unset values.
       int letter = 0;
       double a = 0.0, b = 0.0;
       Mcn(d).GetRotaryAxis(letter, a, b);
       return new CNC_RotaryAxis(letter, a, b);
     }},
    {ID_INSERT_SELECT_TOOL, "Narzędzie", CInsertRule::Milling, MakeMillSelection},
    {ID_INSERT_SLOT, "Kanałek", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       auto* slot = new CNC_Slot(Plane(d), 0.0, 0.0);
       // The slot starts as wide as the current tool, which is one pass of the cutter; the edit
       // can then change it.
       slot->m_dWidth = Mcn(d).GetToolDiameter();
       return slot;
     }},
    {ID_INSERT_SPINDLE, "Wrzeciono", CInsertRule::Milling, MakeMillSpindle},
    {ID_INSERT_STOP, "Stop", CInsertRule::Milling, MakeStop},
    {ID_INSERT_SUBROUTINE, "Subroutine", CInsertRule::Milling, MakeSubroutine},
    {ID_INSERT_THREAD_MILL, "Frezowanie gwintu", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       return new CNC_ThreadMill(CString(), Plane(d), 0.0, 0.0);
     }},
    {ID_INSERT_ZPROFILE, "ZProfile", CInsertRule::Milling,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       return new CNC_ZprofileEx(CString(), Plane(d), 0.0, 0.0, GetVectorTolerance());
     }},
    {ID_TURN_BARFEED, "Podajnik prętów", CInsertRule::Turning,
     [](COmbrixDoc&, const CInsertRequest&) -> CNC_Data* { return new CNC_BarfeedExpr(0.0); }},
    {ID_TURN_SKIP, "Pomiń", CInsertRule::Turning, MakeSkip},
    {ID_TURN_CHUCK, "Uchwyt", CInsertRule::Turning,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* { return new CNC_Chuck(Mcn(d).nChuck == 0 ? 1 : 0); }},
    {ID_TURN_COOLANT, "Chłodziwo", CInsertRule::Turning, MakeCoolant},
    {ID_TURN_DEFINE_TOOL, "Narzędzie", CInsertRule::Turning, MakeTurningDefinition},
    {ID_TURN_DRILL, "Wiercenie", CInsertRule::Turning, MakeDrill},
    {ID_TURN_EXTERNAL, "External", CInsertRule::Turning, MakeMacro},
    {ID_TURN_FACING, "Planuj", CInsertRule::Turning,
     [](COmbrixDoc& d, const CInsertRequest&) { return MakeTurnCycle(d, 0); }},
    {ID_TURN_FEED, "Posuw", CInsertRule::Turning, MakeTurnFeed},
    {ID_TURN_GOTO, "Goto", CInsertRule::Turning,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* { return new CNC_GotoExpr(Position(d), 0); }},
    {ID_TURN_GROOVE, "Toczenie rowków", CInsertRule::Turning,
     [](COmbrixDoc&, const CInsertRequest&) -> CNC_Data* { return new CNC_GrooveCycleExpr(1, 1); }},
    {ID_TURN_REMARK, "Wstaw", CInsertRule::Turning, MakeRemark},
    {ID_TURN_PART_CATCHER, "Chwytak", CInsertRule::Turning,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       // Proposes the opposite of the present state, as the chuck and tailstock rows do: 0 gives
       // 1, anything else gives 0.
       return new CNC_PartCatcher(Mcn(d).nPartCatcher == 0 ? 1 : 0);
     }},
    {ID_TURN_PARTOFF, "Przecinanie", CInsertRule::Turning, MakePartoff},
    {ID_TURN_PPFUN, "Funkcja PP", CInsertRule::Turning, MakePpfun},
    {ID_TURN_PROTURN, "Toczenie Profilowe", CInsertRule::Turning, MakeProturn},
    {ID_TURN_REPEAT, "Powtórz", CInsertRule::Turning, MakeRepeat},
    {ID_TURN_SCREWCUT, "Toczenie gwintów", CInsertRule::Turning,
     [](COmbrixDoc&, const CInsertRequest&) -> CNC_Data* { return new CNC_ScrewCycle(1); }},
    {ID_TURN_SELECT_TOOL, "Wybierz Narzędzie", CInsertRule::Turning, MakeTurnSelection},
    {ID_TURN_SPINDLE, "Wrzeciono", CInsertRule::Turning, MakeTurnSpindle},
    {ID_TURN_STOP, "Stop", CInsertRule::Turning, MakeStop},
    {ID_TURN_SUBROUTINE, "Podprogram", CInsertRule::Turning, MakeSubroutine},
    {ID_TURN_TAILSTOCK, "Konik", CInsertRule::Turning,
     [](COmbrixDoc& d, const CInsertRequest&) -> CNC_Data* {
       return new CNC_TailstockExpr(d.m_Tailstock.m_nAdvanced == 0 ? 1 : 0);
     }},
    {ID_TURN_FACE_GROOVE, "Toczenie Rowków Czołowych", CInsertRule::Turning,
     [](COmbrixDoc&, const CInsertRequest&) -> CNC_Data* { return new CNC_GrooveCycleExpr(0, 1); }},
    {ID_TURN_TURNING, "Toczenie", CInsertRule::Turning,
     [](COmbrixDoc& d, const CInsertRequest&) { return MakeTurnCycle(d, 1); }},
};

// Lists the two commands that need an existing tool. InsertCommand refuses them when the machine
// tool has none.
bool IsToolSelection(UINT id) { return id == ID_INSERT_SELECT_TOOL || id == ID_TURN_SELECT_TOOL; }

CInsertRule RuleOf(UINT id, bool& found) {
  found = true;
  // These machine commands have no row in the table but still need an enabled state, so their rule
  // is given here. InsertCommand finds no row for them and returns 0.
  switch (id) {
    case ID_MACHINE_COMMAND_1:
    case ID_MACHINE_COMMAND_2:
    case ID_MACHINE_COMMAND_3:
    case ID_MACHINE_COMMAND_4:
      return CInsertRule::Machine;
    default:
      break;
  }
  const COmbrixInsertRow* row = FindInsertCommand(id);
  // For an unknown id the returned rule is a filler; callers have to look at found before they use
  // it.
  found = row != nullptr;
  return row ? row->rule : CInsertRule::Machine;
}

}  // namespace

std::span<const COmbrixInsertRow> GetInsertCommandRows() { return kRows; }

const COmbrixInsertRow* FindInsertCommand(UINT id) {
  // A linear search returning a pointer into the constant table, so the result stays valid for the
  // whole run. Null means the id is not an insert command of this table.
  for (const COmbrixInsertRow& row : kRows)
    if (row.id == id) return &row;
  return nullptr;
}

bool InsertRuleHolds(CInsertRule rule, int machineType) {
  // Type 1 satisfies Milling, Machining and Machine; type 2 satisfies Turning, Machining and
  // Machine. Type 0 satisfies none, and another non-zero type satisfies Machine alone.
  switch (rule) {
    case CInsertRule::Milling:
      return machineType == 1;
    case CInsertRule::Machining:
      return machineType == 1 || machineType == 2;
    case CInsertRule::Machine:
      return machineType != 0;
    case CInsertRule::Turning:
      return machineType == 2;
  }
  // Reached when the value is none of the four enumerators; such a rule holds for no machine.
  return false;
}

// Reads the global at each call, so a maker picks up the tolerance that the machine set-up sheet
// stored last.
double GetVectorTolerance() { return g_dArcTolerance; }

int GetSetupFileOptionWord() {
  const auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
  // Without the application object the word is 113, that is 64 + 32 + 16 + 1. Bit 32 is then set,
  // so the extended turning cycles are used, and so is bit 64, which turns off the splitting of
  // profiles at the axis.
  return app ? app->GetSetupFileOption() : 113;
}

// ---------------------------------------------------------------------------

int COmbrixDoc::InsertCommand(UINT id, C3dView* view, const char* plugin) {
  // The row is looked up before anything is touched: an unknown id returns 0 and leaves a pending
  // operation alone. The machine rule is not tested here but in the update handlers.
  const COmbrixInsertRow* row = FindInsertCommand(id);
  if (!row) return 0;
  RegisterInsertMessages();
  // There is one pending operation at a time, so the old one goes before a new one is made. This
  // comes ahead of the tool check, so a refused tool selection has already discarded it.
  if (HasPendingOperation()) DiscardPendingOperation();
  if (IsToolSelection(id) && !m_MachineTool.HasTools()) {
    ShowErrorMessage(IDS_INSERT_NO_TOOLS);
    return 0;
  }
  // Stays 0 when the maker returns null or memory runs out before the edit has returned its
  // result.
  int result = 0;
  ReportOutOfMemory([&] {
    CNC_Data* op = row->make(*this, CInsertRequest{id, plugin});
    if (!op) return;
    // The operation is handed over before the edit, because EditPendingOperation takes no argument
    // and works on what the document holds. From here on it is the document's to discard or
    // insert.
    SetPendingOperation(op, nullptr);
    if (id == ID_INSERT_DIGITISE) m_nDigitiseState = 2;
    // The view is set before the edit starts, so that the machine tool already refers to the view
    // the command came from.
    m_MachineTool.SetView(view);
    result = EditPendingOperation();
  });
  return result;
}

BOOL COmbrixDoc::IsInsertCommandEnabled(UINT id) const {
  bool found = false;
  const CInsertRule rule = RuleOf(id, found);
  // Nothing can be inserted while a program runs or a cancel is in progress, whatever the machine.
  // An id without a rule is disabled as well.
  if (!found || g_Running || g_UserCancel) return FALSE;
  return InsertRuleHolds(rule, m_nMachineType) ? TRUE : FALSE;
}

void COmbrixDoc::UpdateInsertCommand(CCmdUI* ui) const {
  // Takes the id from the menu or toolbar item, so one handler can serve the whole table.
  if (ui) ui->Enable(IsInsertCommandEnabled(ui->m_nID));
}

namespace {
void EnableByRule(CCmdUI* ui, CInsertRule rule, int machineType) {
  // The counterpart of IsInsertCommandEnabled for items that have a fixed rule: the id is not
  // looked up, so it also works for commands that have no row.
  if (ui) ui->Enable(!g_Running && !g_UserCancel && InsertRuleHolds(rule, machineType));
}
}  // namespace

void COmbrixDoc::UpdateMillingCommand(CCmdUI* ui) const { EnableByRule(ui, CInsertRule::Milling, m_nMachineType); }
void COmbrixDoc::UpdateMachiningCommand(CCmdUI* ui) const { EnableByRule(ui, CInsertRule::Machining, m_nMachineType); }
void COmbrixDoc::UpdateMachineCommand(CCmdUI* ui) const { EnableByRule(ui, CInsertRule::Machine, m_nMachineType); }
void COmbrixDoc::UpdateTurningCommand(CCmdUI* ui) const { EnableByRule(ui, CInsertRule::Turning, m_nMachineType); }

// The methods from here on bind a command id to a name and drop the result of InsertCommand. A
// caller that needs to know whether the edit inserted or started a pick has to call InsertCommand
// itself.
void COmbrixDoc::InsertAreaClear(C3dView* view) { InsertCommand(ID_INSERT_AREA_CLEAR, view); }
void COmbrixDoc::InsertChamfer(C3dView* view) { InsertCommand(ID_INSERT_CHAMFER, view); }
void COmbrixDoc::InsertDigitise(C3dView* view) { InsertCommand(ID_INSERT_DIGITISE, view); }
void COmbrixDoc::InsertEngrave(C3dView* view) { InsertCommand(ID_INSERT_ENGRAVE, view); }
void COmbrixDoc::InsertSkimcut(C3dView* view) { InsertCommand(ID_INSERT_SKIMCUT, view); }
void COmbrixDoc::InsertFeedrate(C3dView* view) { InsertCommand(ID_INSERT_FEED, view); }
void COmbrixDoc::InsertOrigin(C3dView* view) { InsertCommand(ID_INSERT_ORIGIN, view); }
// Has no turning twin, since the row's rule allows both machine types.
void COmbrixDoc::InsertGoCirc(C3dView* view) { InsertCommand(ID_INSERT_GOCIRC, view); }
void COmbrixDoc::InsertGoround(C3dView* view) { InsertCommand(ID_INSERT_GOROUND, view); }
void COmbrixDoc::InsertGoto(C3dView* view) { InsertCommand(ID_INSERT_GOTO, view); }
void COmbrixDoc::InsertIndex(C3dView* view) { InsertCommand(ID_INSERT_INDEX, view); }
void COmbrixDoc::InsertMerge(C3dView* view) { InsertCommand(ID_INSERT_MERGE, view); }
void COmbrixDoc::InsertMirror(C3dView* view) { InsertCommand(ID_INSERT_MIRROR, view); }
void COmbrixDoc::InsertPattern(C3dView* view) { InsertCommand(ID_INSERT_PATTERN, view); }
void COmbrixDoc::InsertPocket(C3dView* view) { InsertCommand(ID_INSERT_POCKET, view); }
void COmbrixDoc::InsertRotaryAxis(C3dView* view) { InsertCommand(ID_INSERT_ROTARY_AXIS, view); }
void COmbrixDoc::InsertSelectTool(C3dView* view) { InsertCommand(ID_INSERT_SELECT_TOOL, view); }
void COmbrixDoc::InsertSlot(C3dView* view) { InsertCommand(ID_INSERT_SLOT, view); }
void COmbrixDoc::InsertSpindle(C3dView* view) { InsertCommand(ID_INSERT_SPINDLE, view); }
void COmbrixDoc::InsertThreadMill(C3dView* view) { InsertCommand(ID_INSERT_THREAD_MILL, view); }
void COmbrixDoc::InsertZprofile(C3dView* view) { InsertCommand(ID_INSERT_ZPROFILE, view); }
void COmbrixDoc::InsertExternal(C3dView* view, const char* plugin) { InsertCommand(ID_INSERT_EXTERNAL, view, plugin); }
// The commands of both machines: the id the frame of each machine maps.
void COmbrixDoc::InsertSkip(C3dView* view) { InsertCommand(IsLathe() ? ID_TURN_SKIP : ID_INSERT_SKIP, view); }
// The two ids share a maker, but the rows differ in rule and title, so the id has to follow the
// machine type.
void COmbrixDoc::InsertCoolant(C3dView* view) { InsertCommand(IsLathe() ? ID_TURN_COOLANT : ID_INSERT_COOLANT, view); }
// Uses one id on both machines; MakeDrillDefinition tells them apart itself. Turning tools have
// their own command in InsertTurningTool.
void COmbrixDoc::InsertDefineTool(C3dView* view) { InsertCommand(ID_INSERT_DEFINE_TOOL, view); }
void COmbrixDoc::InsertDrillCycle(C3dView* view) { InsertCommand(IsLathe() ? ID_TURN_DRILL : ID_INSERT_DRILL, view); }
void COmbrixDoc::InsertRemark(C3dView* view) { InsertCommand(IsLathe() ? ID_TURN_REMARK : ID_INSERT_REMARK, view); }
void COmbrixDoc::InsertPpfun(C3dView* view) { InsertCommand(IsLathe() ? ID_TURN_PPFUN : ID_INSERT_PPFUN, view); }
void COmbrixDoc::InsertRepeat(C3dView* view) { InsertCommand(IsLathe() ? ID_TURN_REPEAT : ID_INSERT_REPEAT, view); }
void COmbrixDoc::InsertStop(C3dView* view) { InsertCommand(IsLathe() ? ID_TURN_STOP : ID_INSERT_STOP, view); }
void COmbrixDoc::InsertSubroutine(C3dView* view) {
  InsertCommand(IsLathe() ? ID_TURN_SUBROUTINE : ID_INSERT_SUBROUTINE, view);
}
// The lathe commands use their turning ids without asking IsLathe; the Turning rule in the update
// handlers ties them to machine type 2.
void COmbrixDoc::InsertBarfeed(C3dView* view) { InsertCommand(ID_TURN_BARFEED, view); }
void COmbrixDoc::InsertChuck(C3dView* view) { InsertCommand(ID_TURN_CHUCK, view); }
void COmbrixDoc::InsertTurningTool(C3dView* view) { InsertCommand(ID_TURN_DEFINE_TOOL, view); }
void COmbrixDoc::InsertTurnExternal(C3dView* view, const char* plugin) { InsertCommand(ID_TURN_EXTERNAL, view, plugin); }
void COmbrixDoc::InsertFacing(C3dView* view) { InsertCommand(ID_TURN_FACING, view); }
void COmbrixDoc::InsertTurnFeedrate(C3dView* view) { InsertCommand(ID_TURN_FEED, view); }
void COmbrixDoc::InsertTurnGoto(C3dView* view) { InsertCommand(ID_TURN_GOTO, view); }
void COmbrixDoc::InsertGroove(C3dView* view) { InsertCommand(ID_TURN_GROOVE, view); }
void COmbrixDoc::InsertPartCatcher(C3dView* view) { InsertCommand(ID_TURN_PART_CATCHER, view); }
void COmbrixDoc::InsertPartoff(C3dView* view) { InsertCommand(ID_TURN_PARTOFF, view); }
void COmbrixDoc::InsertProturn(C3dView* view) { InsertCommand(ID_TURN_PROTURN, view); }
void COmbrixDoc::InsertScrewCycle(C3dView* view) { InsertCommand(ID_TURN_SCREWCUT, view); }
void COmbrixDoc::InsertTurnSelectTool(C3dView* view) { InsertCommand(ID_TURN_SELECT_TOOL, view); }
void COmbrixDoc::InsertTurnSpindle(C3dView* view) { InsertCommand(ID_TURN_SPINDLE, view); }
void COmbrixDoc::InsertTailstock(C3dView* view) { InsertCommand(ID_TURN_TAILSTOCK, view); }
void COmbrixDoc::InsertFaceGroove(C3dView* view) { InsertCommand(ID_TURN_FACE_GROOVE, view); }
void COmbrixDoc::InsertTurning(C3dView* view) { InsertCommand(ID_TURN_TURNING, view); }
