// The machine tool's tools: the parts that need no tool class (the number
// map, the questions made of other questions) and the hand-over of the rest
// to the installed tool table; the seams through which the tool library
// answers; the texts of the tool-table and spindle messages.
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "model/MachineToolMessages.h"
#include "model/NcData.h"
#include "model/ToolLibrarySeams.h"

namespace {

// Both pointers are borrowed: nothing here deletes them, so the objects must live as long as they
// are installed. Null means none is installed.
const CToolDisplaySeam* g_pToolDisplay = nullptr;
const IToolTable* g_pToolTable = nullptr;

// The answers without a tool library.
const IToolTable g_noToolLibrary;

}  // namespace

// Null removes the seam, after which LoadedToolShape returns a default shape.
void SetToolDisplaySeam(const CToolDisplaySeam* seam) { g_pToolDisplay = seam; }
const CToolDisplaySeam* GetToolDisplaySeam() { return g_pToolDisplay; }

// Null brings back the answers of the base class. Note that GetToolTable then returns null, while
// the machine tool itself goes on with g_noToolLibrary.
void SetToolTable(const IToolTable* table) { g_pToolTable = table; }
const IToolTable* GetToolTable() { return g_pToolTable; }

// ---- IToolTable: the answers without a tool library and the steps of the
// machine tool it takes.

BOOL IToolTable::GetToolLabel(const CMachineTool& machine, int number, CString& text) const {
  // The text is filled even though the result is FALSE, so a caller can show it as it is: tool 5
  // gives "Tool 5 : " followed by the text for a missing description.
  text = LabelOf(number, LoadResString(IDS_NO_TOOL_DESCRIPTION));
  return FALSE;
}

BOOL IToolTable::GetToolApproach(const CMachineTool& machine, int& first, int& second) const {
  // The outputs are cleared along with the FALSE, so a caller that ignores the result still reads
  // defined values. The angle and offset answers below do the same.
  first = second = 0;
  return FALSE;
}

BOOL IToolTable::GetToolAngles(const CMachineTool& machine, double& primary, double& included) const {
  primary = included = 0.0;
  return FALSE;
}

BOOL IToolTable::GetToolOffsets(const CMachineTool& machine, double& z, double& x) const {
  z = x = 0.0;
  return FALSE;
}

// The machine is passed in by the caller, so a table can append to that machine's records without
// keeping a machine of its own.
void IToolTable::Emit(CMachineTool& machine, CCLdata* record) { machine.Emit(record); }

CDefinedTool* IToolTable::LoadedTool(const CMachineTool& machine) { return machine.LoadedTool(); }

BOOL IToolTable::IsPrinting(const CMachineTool& machine) { return machine.IsPrinting(); }

// Shared by the fallback above and open to a real table, so labels keep one layout.
CString IToolTable::LabelOf(int number, const CString& description) {
  return CString::Formatted("Tool %d : %s", number, description.GetString());
}

// ---- CMachineTool

const IToolTable& CMachineTool::ToolTable() const { return g_pToolTable ? *g_pToolTable : g_noToolLibrary; }

// Returns the lowest number whose bit is clear, or -1 when all are taken. Tool n sits in word (n -
// 1) / 32 at bit (n - 1) % 32: tool 32 is bit 31 of word 0 and tool 33 is bit 0 of word 1. Numbers
// start at 1, hence the subtraction. The slot is not reserved by this call.
int CMachineTool::GetFreeToolSlot() const {
  for (int n = 1; n <= kMaxToolNumber; ++n)
    if (!(nToolMap[(n - 1) / 32] & (1u << ((n - 1) % 32)))) return n;
  return -1;
}

// One set bit is enough, so whole words are tested instead of single tool numbers. This reads the
// map alone and does not ask the tool table.
BOOL CMachineTool::HasTools() const {
  for (DWORD word : nToolMap)
    if (word) return TRUE;
  return FALSE;
}

// Like the forwarding methods below, this passes the machine itself along. ToolTable() is asked on
// each call, so a newly installed table takes effect with the next one.
void CMachineTool::DefineTool(int number, const CTool& tool, double xs, double ys, double zs, int approach,
                              int turret) {
  ToolTable().DefineTool(*this, number, tool, xs, ys, zs, approach, turret);
}

void CMachineTool::RedefineTool(int number, const CTool& tool, double xs, double ys, double zs, int approach,
                                int turret) {
  ToolTable().RedefineTool(*this, number, tool, xs, ys, zs, approach, turret);
}

void CMachineTool::RemoveTool(int number) { ToolTable().RemoveTool(*this, number); }
CDefinedTool* CMachineTool::FindTool(int number) const { return ToolTable().FindTool(*this, number); }
int CMachineTool::GetFirstToolNumber() const { return ToolTable().GetFirstToolNumber(*this); }
int CMachineTool::GetLastToolNumber() const { return ToolTable().GetLastToolNumber(*this); }
int CMachineTool::FillToolCombo(CStringArray& lines) const { return ToolTable().FillToolCombo(*this, lines); }
BOOL CMachineTool::GetToolLabel(int number, CString& text) const {
  return ToolTable().GetToolLabel(*this, number, text);
}

BOOL CMachineTool::IsTurningTool() const { return ToolTable().IsTurningTool(*this); }
double CMachineTool::GetToolDiameter() const { return ToolTable().GetToolDiameter(*this); }
int CMachineTool::GetToolType() const { return ToolTable().GetToolType(*this); }
double CMachineTool::GetMillToolRadius() const { return ToolTable().GetMillToolRadius(*this); }
double CMachineTool::GetToolBallRadius() const { return ToolTable().GetToolBallRadius(*this); }
double CMachineTool::GetThreadMillCutDepth() const { return ToolTable().GetThreadMillCutDepth(*this); }
double CMachineTool::GetToolLead() const { return ToolTable().GetToolLead(*this); }
double CMachineTool::GetToolCutDepth() const { return ToolTable().GetToolCutDepth(*this); }
double CMachineTool::GetToolTipRadius() const { return ToolTable().GetToolTipRadius(*this); }
double CMachineTool::GetToolWidth() const { return ToolTable().GetToolWidth(*this); }
BOOL CMachineTool::GetToolApproach(int& first, int& second) const {
  return ToolTable().GetToolApproach(*this, first, second);
}
BOOL CMachineTool::GetToolAngles(double& primary, double& included) const {
  return ToolTable().GetToolAngles(*this, primary, included);
}
BOOL CMachineTool::GetToolOffsets(double& z, double& x) const { return ToolTable().GetToolOffsets(*this, z, x); }
BOOL CMachineTool::IsToolApproachFront() const { return ToolTable().IsToolApproachFront(*this); }
BOOL CMachineTool::GetToolApproachFlag() const { return ToolTable().GetToolApproachFlag(*this); }

// Puts the offsets into the drawing plane: z becomes the point's x and x becomes its y. The
// point's own z is left as the caller set it. Without a tool library the result is FALSE and both
// coordinates are 0.
BOOL CMachineTool::GetToolOffsetPoint(C3dPoint& point) const {
  double z = 0.0, x = 0.0;
  const BOOL loaded = GetToolOffsets(z, x);
  point.x = z;
  point.y = x;
  return loaded;
}

// The side flips with the turret: a front approach gives 1 on turret 2 and 0 on any other turret.
int CMachineTool::GetToolSide() const {
  // The front turret works from the other side of the axis.
  if (nTurret == 2) return IsToolApproachFront() ? 1 : 0;
  return IsToolApproachFront() ? 0 : 1;
}

void CMachineTool::SelectTool(int number, int radiusOffset, int lengthOffset, BOOL force) {
  ToolTable().SelectTool(*this, number, radiusOffset, lengthOffset, force);
}
BOOL CMachineTool::ChangeTool(int number, int radiusOffset, int lengthOffset, BOOL force) {
  return ToolTable().ChangeTool(*this, number, radiusOffset, lengthOffset, force);
}
BOOL CMachineTool::ChangeLatheTool(int number, int radiusOffset, int lengthOffset) {
  return ToolTable().ChangeLatheTool(*this, number, radiusOffset, lengthOffset);
}

// The machine type picks the test. A machine that is neither mill nor lathe gets FALSE without the
// table being asked.
BOOL CMachineTool::IsToolLoaded(int number, int radiusOffset, int lengthOffset) {
  if (nMachineType == MACHINE_MILL) return IsMillToolLoaded(number, radiusOffset, lengthOffset);
  if (nMachineType == MACHINE_LATHE) return IsLatheToolLoaded(number, radiusOffset, lengthOffset);
  return FALSE;
}
BOOL CMachineTool::IsMillToolLoaded(int number, int radiusOffset, int lengthOffset) {
  return ToolTable().IsMillToolLoaded(*this, number, radiusOffset, lengthOffset);
}
BOOL CMachineTool::IsLatheToolLoaded(int number, int radiusOffset, int lengthOffset) {
  return ToolTable().IsLatheToolLoaded(*this, number, radiusOffset, lengthOffset);
}

// Needs both a loaded tool and an installed display seam; if either is missing, the caller gets a
// default-constructed shape.
CToolShape CMachineTool::LoadedToolShape() const {
  const CDefinedTool* tool = LoadedTool();
  if (!tool || !g_pToolDisplay) return CToolShape();
  return g_pToolDisplay->GetShape(*tool);
}

// Uses the same axis order as GetToolOffsetPoint, z first and x second, but takes the offsets from
// the display shape and not from the tool table.
C3dPoint CMachineTool::LoadedToolOffset() const {
  const CToolShape shape = LoadedToolShape();
  return C3dPoint(shape.zOffset, shape.xOffset, 0.0);
}

void RegisterMachineToolMessages() {
  // Each entry is a number and a quoted text on its own line. A placeholder has to match the call
  // that fills it, so the %1 and %d forms are not interchangeable. A line break within a text is
  // written with a doubled backslash, as a plain one would end the entry.
  static const char kResource[] =
      "33502 \"Pozycja indeksu narzędzia musi wynosić od 1 do 1024\"\n"
      "33503 \"Tool position no. %1 is already in use\\n(by %2)\"\n"
      "33504 \"Tool no. %1 has not been defined\"\n"
      "33507 \"Nie można ponownie uruchomić Wrzeciona, ponieważ obroty Wrzeciona nie są znane.\"\n"
      "33685 \"I do not know which turret tool no %1 is mounted on.\"\n"
      "33718 \"Tool %d has already been defined. You cannot redfine it with new / different parameters.\"\n"
      "34033 \"(Brak dostępnego opisu)\"\n";
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(kResource);
}
