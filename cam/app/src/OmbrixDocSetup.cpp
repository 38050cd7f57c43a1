// The set-up of the program as it leaves or enters the document: the
// fixed-layout set-up block of automation clients, the set-up texts, the CL
// header that opens the CL data of every run for output, and the outline
// records of the tools in use that the simulator shows.
#include <bit>
#include <cstring>
#include <numbers>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/HandleTable.h"
#include "core/OutOfMemory.h"
#include "model/ClImage.h"
#include "model/ClModal.h"
#include "model/ClProgram.h"
#include "model/ClSetup.h"
#include "model/ClTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcToolOps.h"
#include "norvat/Folder.h"
#include "norvat/StringUtils.h"
#include "toolpath/Affine.h"
#include "toolpath/Span.h"

// Moves the machining set-up between the document's members, the application's settings and a
// client's byte block, and turns the same members into CL records. GetSetupData and SetSetupData
// resolve a handle and pass the memory on to GetSetupBlock and SetSetupBlock, which work on fields
// at fixed offsets. Setting a block updates the document, m_MachineTool, two globals and the
// application together. WriteClHeader appends its records to m_MachineTool in a fixed order and
// has WriteToolImages add the tool drawings part-way through, each made from a turned copy of the
// tool.
static_assert(std::endian::native == std::endian::little, "the set-up block is copied as little-endian memory");

namespace {

COmbrixApp* OmbrixApp() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

// Byte offsets of the set-up block.
enum : size_t {
  // The words fill bytes 0 to 13; bytes 14 and 15 are a gap, so that the doubles start at 16 and
  // stay on multiples of 8. The last one, at 160, ends at byte 168. Clients rely on these numbers,
  // so a field cannot be moved.
  kOffSize = 0,
  kOffMachineType = 2,
  kOffUnits = 4,
  kOffProgramNumber = 6,
  kOffFixture = 8,
  kOffOptions = 10,
  kOffRadius = 12,
  kOffToolChangeX = 16,  // three doubles each: positions 0, 1, 2
  kOffToolChangeY = 40,
  kOffToolChangeZ = 64,
  kOffSafePosition = 88,
  kOffOrigin = 112,
  kOffClearPlane = 136,
  kOffFeedPlane = 144,
  kOffArcTolerance = 152,
  kOffSpindleLimit = 160,
};

constexpr int kBoringBar = 7;
constexpr UINT kHintUnitsChanged = 22;

// Copying the bytes makes the read independent of the block's alignment. WORD is unsigned, so the
// callers get 0 to 65535.
WORD GetWord(const BYTE* block, size_t offset) {
  WORD value = 0;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}
double GetReal(const BYTE* block, size_t offset) {
  double value = 0.0;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}
C3dPoint GetPoint(const BYTE* block, size_t offset) {
  return C3dPoint(GetReal(block, offset), GetReal(block, offset + 8), GetReal(block, offset + 16));
}
// A tool-change position: its X, Y and Z stand in three columns.
C3dPoint GetToolChange(const BYTE* block, int index) {
  // For index 1 the offset is 8, so X is read at 24, Y at 48 and Z at 72.
  const size_t at = static_cast<size_t>(index) * 8;
  return C3dPoint(GetReal(block, kOffToolChangeX + at), GetReal(block, kOffToolChangeY + at),
                  GetReal(block, kOffToolChangeZ + at));
}

void PutWord(BYTE* block, size_t offset, int value) {
  // Only the low 16 bits survive: 70000 is stored as 4464.
  const WORD word = static_cast<WORD>(value);
  std::memcpy(block + offset, &word, sizeof word);
}
void PutReal(BYTE* block, size_t offset, double value) { std::memcpy(block + offset, &value, sizeof value); }
void PutPoint(BYTE* block, size_t offset, const C3dPoint& p) {
  PutReal(block, offset, p.x);
  PutReal(block, offset + 8, p.y);
  PutReal(block, offset + 16, p.z);
}

// Both the real size of the memory and the size the client wrote into its first word must reach
// kSetupBlockSize; larger blocks pass. The block is read here, so callers rule out null first, and
// the size test must stay in front of the GetWord.
bool IsUsableBlock(const BYTE* block, size_t size) {
  return size >= static_cast<size_t>(COmbrixDoc::kSetupBlockSize) &&
         GetWord(block, kOffSize) >= COmbrixDoc::kSetupBlockSize;
}

// A block handed over as a handle: null when the handle resolves to
// nothing; size receives the registered size.
BYTE* ResolveBlock(LONG handle, size_t& size) {
  size = 0;
  if (handle == 0) return nullptr;
  return static_cast<BYTE*>(CHandleTable::Resolve(handle, COmbrixDoc::kSetupBlockHandle, 0, &size));
}

// Characters of a UTF-8 text (continuation bytes are not counted).
int CountCharacters(const CString& text) {
  int count = 0;
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. An e with an acute
  // accent is C3 A9: C3 masks to C0 and counts, A9 masks to 80 and does not, which gives one
  // character for two bytes.
  for (const char c : std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())))
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// The tool definitions disabled for the images are enabled again however
// the header ends.
class CEnableToolDefinitionsScope {
 public:
  explicit CEnableToolDefinitionsScope(COmbrixDoc& doc) : m_doc(doc) {}
  // Running this in the destructor covers an exception from a record that could not be allocated,
  // which leaves WriteToolImages early.
  ~CEnableToolDefinitionsScope() { m_doc.MarkUsedToolDefinitions(FALSE); }
  CEnableToolDefinitionsScope(const CEnableToolDefinitionsScope&) = delete;
  CEnableToolDefinitionsScope& operator=(const CEnableToolDefinitionsScope&) = delete;

 private:
  COmbrixDoc& m_doc;
};

}  // namespace

// ---------------------------------------------------------------------------
// Set-up block

short COmbrixDoc::GetSetupData(LONG block) {
  size_t size = 0;
  BYTE* data = ResolveBlock(block, size);
  // A handle that resolves to nothing arrives as null and is answered with the size, the same as
  // handle 0.
  return GetSetupBlock(data, size);
}

void COmbrixDoc::SetSetupData(LONG block) {
  size_t size = 0;
  const BYTE* data = ResolveBlock(block, size);
  SetSetupBlock(data, size);
}

// Returns kSetupBlockSize after filling the block or when there is none, and 0 when the block is
// too small. The size word at offset 0 is the client's and is not written.
short COmbrixDoc::GetSetupBlock(BYTE* block, size_t size) {
  if (!block) return kSetupBlockSize;  // a client asking for the size
  if (!IsUsableBlock(block, size)) return 0;
  COmbrixApp* app = OmbrixApp();
  // The block knows two machine types; whatever is not 2 is reported as 1.
  const int type = m_nMachineType == 2 ? 2 : 1;
  if (type != 2 && app) {
    // The planes reported are the stored milling ones.
    C3dPoint first, second;
    // The document's own plane members are passed in, so this call must come before they are
    // written to the block below. The two points only satisfy the call: the positions reported
    // come from m_ToolChangePos.
    app->GetToolChangePositions(1, first, second, m_dClearPlane, m_dFeedPlane);
  }
  PutWord(block, kOffMachineType, type);
  PutWord(block, kOffRadius, app ? app->GetRadiusProgramming() : 0);
  for (int i = 0; i < 3; ++i) {
    const size_t at = static_cast<size_t>(i) * 8;
    PutReal(block, kOffToolChangeX + at, m_ToolChangePos[i].x);
    PutReal(block, kOffToolChangeY + at, m_ToolChangePos[i].y);
    PutReal(block, kOffToolChangeZ + at, m_ToolChangePos[i].z);
  }
  // There is room for one safe position, and slot 0 is the one reported.
  PutPoint(block, kOffSafePosition, m_SafePos[0]);
  PutPoint(block, kOffOrigin, m_ProgramOrigin);
  PutWord(block, kOffUnits, m_nUnits);
  PutReal(block, kOffClearPlane, m_dClearPlane);
  PutReal(block, kOffFeedPlane, m_dFeedPlane);
  PutWord(block, kOffOptions, g_ToolChangeOptions & 0xFFFF);
  PutReal(block, kOffSpindleLimit, m_MachineTool.dblMaxSpindleSpeed);
  PutWord(block, kOffProgramNumber, m_nProgramNumber);
  PutWord(block, kOffFixture, m_nFixtureId);
  PutReal(block, kOffArcTolerance, g_dArcTolerance);
  return kSetupBlockSize;
}

// Applies a client's block; a null or too small one changes nothing. The machine type picks which
// fields count. For a type other than 1 or 2 both branches are skipped, yet radius mode, program
// number, origin, fixture, arc tolerance and units are still taken over.
void COmbrixDoc::SetSetupBlock(const BYTE* block, size_t size) {
  if (!block || !IsUsableBlock(block, size)) return;
  COmbrixApp* app = OmbrixApp();
  const int type = GetWord(block, kOffMachineType);

  // Only the value 1 turns the global radius mode on, while the application receives the word as
  // it came.
  const int radius = GetWord(block, kOffRadius);
  ::SetRadiusProgramming(radius == 1);
  if (app) app->SetRadiusProgramming(radius);
  SetMachineType(type);

  const double feedPlane = GetReal(block, kOffFeedPlane);
  if (type == 1) {
    // Milling reads position 0 alone and gives it to all turret slots; positions 1 and 2 of the
    // block are ignored.
    const C3dPoint change = GetToolChange(block, 0);
    const C3dPoint safe = GetPoint(block, kOffSafePosition);
    SetMillingTurrets(change, safe);
    m_dClearPlane = GetReal(block, kOffClearPlane);
    m_MachineTool.SetClearPlane(m_dClearPlane);
    m_dFeedPlane = m_MachineTool.dblSetupCldist = feedPlane;
    g_ToolChangeOptions = GetWord(block, kOffOptions);
    if (app) app->SetToolChangePositions(1, change, safe, m_dClearPlane, m_dFeedPlane);
  } else if (type == 2) {
    // Position 1 is the rear turret, 2 the front; the milling slot 0
    // follows the rear turret. The block's safe position is not used.
    const C3dPoint rear = GetToolChange(block, 1);
    const C3dPoint front = GetToolChange(block, 2);
    SetLatheTurrets(rear, front);
    g_ToolChangeOptions = GetWord(block, kOffOptions);
    // The block's clear plane is not read for a lathe, so the call to the application below passes
    // on the document's present value. The spindle limit, in turn, is read for a lathe only.
    m_dFeedPlane = m_MachineTool.dblSetupCldist = feedPlane;
    m_MachineTool.dblMaxSpindleSpeed = GetReal(block, kOffSpindleLimit);
    if (app) app->SetToolChangePositions(2, rear, front, m_dClearPlane, m_dFeedPlane);
    GetOmbrixShell().SendMainCommand(ID_VIEW_PLAN);
  }

  m_nProgramNumber = GetWord(block, kOffProgramNumber);
  m_ProgramOrigin = GetPoint(block, kOffOrigin);
  m_nFixtureId = GetWord(block, kOffFixture);
  g_dArcTolerance = GetReal(block, kOffArcTolerance);
  m_MachineTool.SetArctol(g_dArcTolerance);
  // The document counts as modified after any usable block, even one that repeats the present
  // values.
  SetModifiedFlag();

  const int units = GetWord(block, kOffUnits);
  if (units != m_nUnits) {
    // The new units must be stored before ApplyDisplayParams, which reads m_nUnits to choose
    // decimal places and descriptors, and the views are told last so that they redraw with those
    // settings.
    m_nUnits = units;
    ApplyDisplayParams();
    UpdateAllViews(nullptr, kHintUnitsChanged);
  }
}

void COmbrixDoc::SetMillingTurrets(const C3dPoint& change, const C3dPoint& safe) {
  for (int t = 0; t < CMachineTool::kTurrets; ++t) {
    // Document and machine tool hold their own copies of the positions and are set in one
    // statement to keep them equal.
    m_ToolChangePos[t] = m_MachineTool.ptToolChange[t] = change;
    m_SafePos[t] = m_MachineTool.ptHome[t] = safe;
  }
}

void COmbrixDoc::SetLatheTurrets(const C3dPoint& rear, const C3dPoint& front) {
  for (int t = 0; t < CMachineTool::kTurrets; ++t) {
    // Slot 2 gets the front position and the other slots the rear one. The safe positions are set
    // to the same points, so on a lathe home and tool change coincide.
    const C3dPoint& p = t == 2 ? front : rear;
    m_ToolChangePos[t] = m_MachineTool.ptToolChange[t] = p;
    m_SafePos[t] = m_MachineTool.ptHome[t] = p;
  }
}

void COmbrixDoc::SetSetupTailstockDwg(const char* text) {
  // Clearing first means that a text given for a machine other than type 2 still removes the old
  // drawing.
  m_Tailstock.SetDrawing(nullptr);
  if (m_nMachineType == 2) m_Tailstock.SetDrawing(text);
}

CString COmbrixDoc::GetApplicationDataFolder() { return CFolder::GetAppDataFolder(); }

// ---------------------------------------------------------------------------
// CL header and tool images

void COmbrixDoc::WriteClHeader() {
  CMachineTool& machine = m_MachineTool;
  const int type = machine.GetMachineType();
  // The records are built inside one guarded call, so an allocation failure at any of them ends
  // the header there.
  const bool complete = ReportOutOfMemory([&] {
    if (!m_strHeaderText.IsEmpty()) {
      CString line;
      for (int i = 0; CStringUtils::GetLine(m_strHeaderText.GetString(), i, line); ++i) {
        // Texts with CR LF line ends would otherwise carry the CR into the record.
        line.Trim(" \r");
        machine.AddRecord(new CCL_Insert(line));
      }
    }
    machine.AddRecord(new CCL_Partno(m_strPartNumber.IsEmpty() ? GetTitle() : m_strPartNumber));
    // Numbers below 1 are written as 1; the member itself keeps its value.
    machine.AddRecord(new CCL_Progno(m_nProgramNumber < 1 ? 1 : m_nProgramNumber));
    // This corrects the document's own member, and it has to come before WriteToolImages, which
    // draws the tools in these units.
    if (m_nUnits != 0 && m_nUnits != 1) m_nUnits = 0;
    machine.AddRecord(new CCL_Units(m_nUnits));
    WriteToolImages(type);
    if (type == 1) {
      // Slot 1 is used for milling too; SetMillingTurrets fills the slots alike.
      machine.AddRecord(new CCL_Tload(m_ToolChangePos[1], 1));
      machine.AddRecord(new CCL_Safpos(m_SafePos[1], 1));
      machine.AddRecord(new CCL_Clearp(m_dClearPlane));
      for (CWorkGroup* group : m_WorkGroupList)
        if (group) machine.AddRecord(new CCL_Workshift(group->ptOrigin, group->nNumber));
    } else if (type == 2) {
      machine.AddRecord(new CCL_Tload(m_ToolChangePos[1], 1));
      machine.AddRecord(new CCL_Tload(m_ToolChangePos[2], 2));
      machine.AddRecord(new CCL_Safpos(m_SafePos[1], 1));
      machine.AddRecord(new CCL_Safpos(m_SafePos[2], 2));
    }
    machine.AddRecord(new CCL_Origin(m_ProgramOrigin, m_nFixtureId));
    machine.AddRecord(new CCL_Arctol(g_dArcTolerance));
    if (!m_BilletBox.IsInvalid()) machine.AddRecord(new CCL_Billet(m_BilletBox.low, m_BilletBox.high));
  });
  // Out of memory the rest of the header is left out; the records
  // appended so far stay.
  (void)complete;
}

// Writes the images if the simulator options ask for them for this machine type, or if the debug
// setting is on.
void COmbrixDoc::WriteToolImages(int machineType) {
  if (!m_bToolImages) return;
  COmbrixApp* app = OmbrixApp();
  if (!app) return;
  const int options = app->GetSimulatorOptions();
  const int debug = app->GetToolImageDebug();
  const int resolution = app->GetToolImageResolution();
  const double arcTolerance = app->GetToolImageArctol();
  if (!debug) {
    // Bit 32 stands for type 2 and bit 16 for type 1. Another type needs 0, and since options & 0
    // is 0, it gets no images unless debug is on.
    const int needed = machineType == 2 ? 32 : machineType == 1 ? 16 : 0;
    if (!(options & needed)) return;
  }
  {
    CEnableToolDefinitionsScope enableAgain(*this);
    // The loop below filters on bEnabled, so the marking has to come first. The scope object above
    // it already exists by then and undoes it at the closing brace.
    MarkUsedToolDefinitions(TRUE);
    if (debug)
      m_MachineTool.AddRecord(new CCL_Insert(
          "Registry entry \"HKCU\\Software\\Corvane Tessaly V13\\Tovex\\Tool Image\" has Debug ON"));
    for (CNC_Data* op : m_SetupList) {
      // The type is compared before the cast, so the cast runs only for enabled operations that
      // define a tool.
      auto* define = op && op->bEnabled && op->GetType() == NCT_DefineTool ? dynamic_cast<CNC_DefineTool*>(op)
                                                                           : nullptr;
      if (define) WriteToolImage(define);
    }
  }
  app->SetToolImageArctol(arcTolerance);
  app->SetToolImageResolution(resolution);
  app->SetToolImageDebug(debug);
}

// Writes one tool as a run of records: name, turret, extent, numbered drawing lines, end.
void COmbrixDoc::WriteToolImage(CNC_DefineTool* definition) {
  if (!definition) return;
  COmbrixApp* app = OmbrixApp();
  const double arcTolerance = app ? app->GetToolImageArctol() : 0.05;
  const int resolution = app ? app->GetToolImageResolution() : 3;
  const int number = definition->GetToolNumber();
  const CString drawing = definition->m_Tool.GetDrawingName();
  CString description = definition->GetToolDescription();
  if (description.IsEmpty()) description = "Unknown tool";
  const int kind = GetDefinedToolKind(number);

  CMachineTool& machine = m_MachineTool;
  // The length passed along is in characters, not bytes, so it differs from GetLength for names
  // outside ASCII.
  machine.AddRecord(new CCL_ImageName(description, drawing, number, CountCharacters(drawing)));
  machine.AddRecord(new CCL_ImageTurret(definition->dOffset[0], definition->dOffset[1], definition->dOffset[2],
                                        number, definition->nTurret, definition->nApproach));
  // The tool is turned for the picture only, so the work is done on a clone and the document's
  // definition stays as it is. The pointer frees the clone on every way out.
  std::unique_ptr<CNC_Data> clone(definition->Clone());
  auto* copy = dynamic_cast<CNC_DefineTool*>(clone.get());
  if (!copy) return;
  // Must precede the extent and the drawing text, since both are taken from the turned tool.
  OrientToolImage(*copy, kind, definition->nApproach);
  auto* extent = new CCL_ImageExtent;
  extent->m_rcExtent = copy->m_Tool.GetExtent();
  machine.AddRecord(extent);
  CStringArray lines;
  copy->GetToolDrawingText(lines, arcTolerance, m_nUnits, resolution);
  for (int i = 0; i < static_cast<int>(lines.GetSize()); ++i) machine.AddRecord(new CCL_ImageData(lines[i], i));
  machine.AddRecord(new CCL_ImageEnd);
}

// Turns and mirrors the tool about the origin to suit its orientation. A boring bar with
// orientation 6 is rotated by +90 degrees and then mirrored both ways, as 6 lies in both mirror
// ranges; another tool with orientation 5 gets the first mirror only, and with 3 it is left alone.
void COmbrixDoc::OrientToolImage(CNC_DefineTool& copy, int kind, int orientation) {
  const auto within = [orientation](int low, int high) { return orientation >= low && orientation <= high; };
  const C3dPoint origin;
  CAffine transform;
  bool applies = false;
  // The transform call stands left of the || on purpose: with applies first, a step would be
  // skipped once an earlier one had succeeded.
  if (kind == kBoringBar && within(2, 4)) applies = transform.Rotate(origin, -std::numbers::pi / 2) || applies;
  if (kind == kBoringBar && within(6, 8)) applies = transform.Rotate(origin, std::numbers::pi / 2) || applies;
  if (within(4, 6)) applies = transform.Mirror(origin, 1) || applies;
  if (within(6, 8)) applies = transform.Mirror(origin, 2) || applies;
  if (applies) copy.m_Tool.Transform(transform);
}

int COmbrixDoc::GetDefinedToolKind(int toolNumber) const {
  const POSITION pos = FindToolDefinition(toolNumber);
  // The -1 for a missing definition matches no tool kind tested in OrientToolImage, so only the
  // mirror steps can then apply.
  if (!pos) return -1;
  const auto* define = dynamic_cast<const CNC_DefineTool*>(m_SetupList.GetAt(pos));
  return define ? define->m_Tool.m_nKind : -1;
}
