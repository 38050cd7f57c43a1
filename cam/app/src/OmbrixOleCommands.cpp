/*
 * Gives scripts their automation objects for moves, operations and tools: dispatch tables, class
 * identifiers, and the hooks that run when a property is written. Each class's row list is
 * expanded twice, into its dispatch map and into ResetFields, so a property's name, type and start
 * value come from one row. Hooks turn the written text or number into codes and flags kept beside
 * the properties. A tool object needs CreateMill or CreateTurn before its turning properties are
 * accepted, and MakeDefinition then builds the program's own definition from it. Registration goes
 * through the class list at the end.
 */
#include "camapp/OmbrixOleCommands.h"

#include <iterator>

#include "camapp/DisplaySettings.h"
#include "camapp/OleGeometry.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixOleSpanData.h"
#include "core/HandleTable.h"
#include "core/MessageService.h"
#include "machine/MachineTools.h"
#include "ncops/NcToolOps.h"
#include "tooling/Tool.h"
#include "toolpath/Geometry.h"

// ---- Dispatch tables and Reset from the row lists ------------------------------------

#define OMBRIX_OLE_ROW_P(name, type, vt, reset) DispProperty<&Self::name>(#name, vt),
// The hook takes no argument and reads the member, so it depends on the new value being stored
// first. The published name is the member's own name, which means that renaming a member changes
// what scripts must write.
#define OMBRIX_OLE_ROW_N(name, type, vt, reset, onWrite) DispPropertyNotify<&Self::name, &Self::onWrite>(#name, vt),
#define OMBRIX_OLE_ROW_M(name, vt, params) DispMethod<&Self::name>(#name, vt, params),
#define OMBRIX_OLE_RESET_P(name, type, vt, reset) OleResetField(name, reset);
// The start value goes straight into the member and onWrite is not run. A class whose hooks keep
// extra state therefore has to reset that state in its own Reset.
#define OMBRIX_OLE_RESET_N(name, type, vt, reset, onWrite) OleResetField(name, reset);

// The table is static because the returned map refers to it after the function has ended. Method
// rows expand to nothing in ResetFields, as they have no value to reset.
#define OMBRIX_OLE_IMPLEMENT_ROWS(cls, ROWS)                                                           \
  DispatchMap cls::GetDispatchMap() const {                                                            \
    using Self = cls;                                                                                  \
    static const CDispatchEntry kMap[] = {ROWS(OMBRIX_OLE_ROW_P, OMBRIX_OLE_ROW_N, OMBRIX_OLE_ROW_M)}; \
    return kMap;                                                                                       \
  }                                                                                                    \
  void cls::ResetFields() { ROWS(OMBRIX_OLE_RESET_P, OMBRIX_OLE_RESET_N, OMBRIX_OLE_NO_ROW) }

// The base class gets run-time type information but cannot be created through it, unlike the
// classes declared with IMPLEMENT_DYNCREATE below.
IMPLEMENT_DYNAMIC(COmbrixOleObject, CCmdTarget)

COmbrixOleObject::COmbrixOleObject() { AfxOleLockApp(); }

// Releases the lock taken in the constructor. While one of these objects exists, the application
// does not end on its own under the script that holds it.
COmbrixOleObject::~COmbrixOleObject() { AfxOleUnlockApp(); }

// ---- Class identifiers -------------------------------------------------------------------

#define OMBRIX_OLE_CREATABLE(cls, progId, clsid, iid)       \
  IMPLEMENT_DYNCREATE(cls, COmbrixOleObject)                \
  const COmbrixOleClassIds cls::ids = {progId, clsid, iid}; \
  const COleClassInfo cls::classInfo = {progId, clsid, RUNTIME_CLASS(cls)};
// Such a class has no program or class identifier and no classInfo, so a script cannot create it
// by name and it cannot stand in the registration list.
#define OMBRIX_OLE_INTERNAL(cls, iid)        \
  IMPLEMENT_DYNCREATE(cls, COmbrixOleObject) \
  const COmbrixOleClassIds cls::ids = {nullptr, nullptr, iid};

// Scripts and the registry hold on to these identifiers, so an existing one has to stay the same;
// a new class needs new ones.
OMBRIX_OLE_INTERNAL(COmbrixOlePoint, "{AA358740-F5F1-4D1A-B4D8-01DBD766D24C}")
OMBRIX_OLE_CREATABLE(COmbrixOleAreaClear, "Ombrix.OmbrixOleAreaClear", "{372EB556-2F7F-4745-95C1-F9E998A34BEB}",
                     "{43AB229E-AE03-415F-97F7-7F29F3CCF17E}")
OMBRIX_OLE_INTERNAL(COmbrixOleCannedCycle, "{1FA5FF1C-B901-4756-BD24-8934876EE356}")
OMBRIX_OLE_CREATABLE(COmbrixOleCldata, "Ombrix.OleCldata", "{A71866E3-5879-45A8-A596-AE6F0F54BAC1}",
                     "{D174A7B7-67A6-4C61-AF76-309B6790B1B7}")
OMBRIX_OLE_CREATABLE(COmbrixOleEngrave, "Ombrix.OmbrixOleEngrave", "{083662EC-3563-4937-8904-3314F4BCFE0F}",
                     "{84FBE056-F8F1-4816-A663-C94AADDDDB50}")
OMBRIX_OLE_CREATABLE(COmbrixOleSkimcut, "Ombrix.OmbrixOleSkimcut", "{6B9FEE34-D13B-410A-BDEA-FE9192703B5F}",
                     "{4BC7177D-6503-4780-A2D5-81948216E21C}")
OMBRIX_OLE_CREATABLE(COmbrixOleGoCirc, "Ombrix.GoCirc", "{2D383B5E-5B05-4C11-96B4-E22551E2FB1C}",
                     "{3C9FB227-CF2E-4E78-BF59-0036FB41D0D2}")
OMBRIX_OLE_CREATABLE(COmbrixOleGoround, "Ombrix.Goround", "{EDE0A7BE-5153-450C-B25D-D4F7D0603270}",
                     "{F8AC75D2-82B2-47AD-8C89-BF9B4BC9D71C}")
OMBRIX_OLE_CREATABLE(COmbrixOleGoto, "Ombrix.Goto", "{58739CB3-9E24-4E9B-8201-ADDC6BA9290E}",
                     "{13AA900E-193C-4A6E-A7E1-DE2B288459CE}")
OMBRIX_OLE_CREATABLE(COmbrixOleMiscCommand, "Ombrix.OmbrixOleMiscCommand", "{27A9ECED-A9F1-4FD6-BEF3-C7E7B67EFCE3}",
                     "{A26998EB-A6F4-439F-B1DE-18E250C32A63}")
OMBRIX_OLE_CREATABLE(COmbrixOlePocket, "Ombrix.OmbrixOlePocket", "{BC653704-D674-4717-93F6-7100708F91F9}",
                     "{9645161D-C923-4C52-A8CE-08FDF82BF27E}")
OMBRIX_OLE_CREATABLE(COmbrixOleSelectTool, "Ombrix.SelectTool", "{180A2C07-62E0-424C-93A3-8A75767ED87F}",
                     "{ECE25057-407B-4AAD-B48C-DFAC64F7218E}")
OMBRIX_OLE_INTERNAL(COmbrixOleSlot, "{FB9AD640-49E7-45C0-94AC-2DAB73B05472}")
OMBRIX_OLE_CREATABLE(COmbrixOleTool, "Ombrix.Tool", "{4A00B37A-8213-4A09-8598-DC214E7FA4AA}",
                     "{DE5164EA-F340-4C30-9ECB-0812606BC706}")

OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOlePoint, OMBRIX_OLE_POINT_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleAreaClear, OMBRIX_OLE_AREACLEAR_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleCannedCycle, OMBRIX_OLE_CANNEDCYCLE_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleCldata, OMBRIX_OLE_CLDATA_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleEngrave, OMBRIX_OLE_ENGRAVE_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleSkimcut, OMBRIX_OLE_SKIMCUT_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleGoCirc, OMBRIX_OLE_GOCIRC_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleGoround, OMBRIX_OLE_GOROUND_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleGoto, OMBRIX_OLE_GOTO_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleMiscCommand, OMBRIX_OLE_MISCCOMMAND_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOlePocket, OMBRIX_OLE_POCKET_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleSelectTool, OMBRIX_OLE_SELECTTOOL_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleSlot, OMBRIX_OLE_SLOT_ROWS)
OMBRIX_OLE_IMPLEMENT_ROWS(COmbrixOleTool, OMBRIX_OLE_TOOL_ROWS)

// ---- Canned cycle ----------------------------------------------------------------------------

int COmbrixOleCannedCycle::CycleTypeFromName(const char* name) {
  // The position in this list is the code kept in m_nCycleType, so entries may not be reordered:
  // "ream" in any letter case gives 3.
  static const char* const kNames[] = {"Drill", "DeepDrill", "PeckDrill", "Ream", "Bore", "Tap"};
  // A null name becomes an empty text, which matches no entry and gives -1.
  const CString text(name ? name : "");
  for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
    if (text.CompareNoCase(kNames[i]) == 0) return i;
  }
  return -1;
}

void COmbrixOleCannedCycle::Reset() {
  ResetFields();
  // ResetFields does not run OnTypeChanged, so the code has to be put back here.
  m_nCycleType = kDrill;
}

void COmbrixOleCannedCycle::OnTypeChanged() {
  // An unknown name leaves the previous code in force. After "Tap" (5), writing "Tapp" shows the
  // message and m_nCycleType stays 5, while Type already holds the new text.
  const int type = CycleTypeFromName(Type.GetString());
  if (type >= 0) {
    m_nCycleType = type;
    return;
  }
  AfxMessageBox(CString::Formatted("OmbrixOleCannedCycle::Canned cycle type \"%s\" not recognised", Type.GetString())
                    .GetString());
}

// ---- Circular move ---------------------------------------------------------------------------

void COmbrixOleGoCirc::Reset() {
  ResetFields();
  // 2 is the code for every direction other than "clw", the same one OnDirectionChanged falls back
  // to.
  m_nDirection = 2;
}

void COmbrixOleGoCirc::OnRadiusChanged() {
  // The message is the whole effect; the value has already been stored when the hook runs.
  if (Rad == 0.0) AfxMessageBox("COmbrixOleGoCirc::Radius cannot be zero");
}

// There is no error for an unknown text: "CLW" gives 1, while "aclw", an empty text or a
// misspelling gives 2.
void COmbrixOleGoCirc::OnDirectionChanged() { m_nDirection = Dir.CompareNoCase("clw") == 0 ? 1 : 2; }

// ---- Linear move -----------------------------------------------------------------------------

void COmbrixOleGoto::Reset() {
  ResetFields();
  m_nMode = kMoveTo;
}

void COmbrixOleGoto::Retract(double z) {
  // Changes the mode and Z but leaves the other properties alone. Reset puts the mode back to
  // kMoveTo.
  m_nMode = kRetract;
  Z = z;
}

// ---- Miscellaneous command -------------------------------------------------------------------

namespace {

// The bytes a record of that code must hold; 0 for codes this object refuses.
size_t MiscRecordLength(int code) {
  // The lengths count the whole record, including the two 16-bit numbers for code and length at
  // its start. Code 1002 needs 6 bytes, which leaves 2 for the value; code 1010 needs 24; code
  // 1004 is refused.
  if (code >= 1000 && code <= 1003) return 6;
  if (code == 1010 || code == 1011) return 24;
  return 0;
}

}  // namespace

// lpData is a handle of the handle table, never an address: a number that
// names no live record of this kind, or a record shorter than its code
// needs, is refused, so a script cannot make the program read or write
// memory it chose.
void COmbrixOleMiscCommand::OnRecordChanged() {
  // Cleared first, so that a refused number does not leave the previous record in use.
  m_hRecord = 0;
  size_t size = 0;
  // The 4 bytes asked for cover the code and the length, the two fields read before the full size
  // is known.
  const auto* head = static_cast<const int16_t*>(CHandleTable::Resolve(lpData, kMiscCommandRecordKind, 4, &size));
  if (!head) return;
  const size_t wanted = MiscRecordLength(head[0]);
  // The code must be known, the length written in the record must equal the one for that code, and
  // the block must really be that big. A record with code 1010 and length 24 in a block of 20
  // bytes is refused.
  if (wanted == 0 || head[1] != static_cast<int16_t>(wanted) || size < wanted) return;
  m_hRecord = lpData;
}

// The handle is resolved and checked again on each call, because the block may have been released
// or rewritten since the property was set. Callers should use the pointer at once and ask again
// later rather than keep it.
MiscCommandRecord* COmbrixOleMiscCommand::GetRecord() const {
  if (m_hRecord == 0) return nullptr;
  size_t size = 0;
  // 6 bytes is the shortest record that MiscRecordLength accepts.
  void* block = CHandleTable::Resolve(m_hRecord, kMiscCommandRecordKind, 6, &size);
  if (!block) return nullptr;
  const auto* head = static_cast<const int16_t*>(block);
  const size_t wanted = MiscRecordLength(head[0]);
  if (wanted == 0 || head[1] != static_cast<int16_t>(wanted) || size < wanted) return nullptr;
  // Only the first `length` bytes belong to the record; readers of a 6-byte
  // record never look past the value.
  return static_cast<MiscCommandRecord*>(block);
}

// ---- Pocket ----------------------------------------------------------------------------------

void COmbrixOlePocket::Reset() {
  ResetFields();
  // The three numbers count only while this flag is set, and it is set in SetCounterBore. A reset
  // object therefore has no counterbore, even though zeros are valid coordinates.
  m_bCounterBore = FALSE;
  m_dCounterBoreX = m_dCounterBoreY = m_dCounterBoreValue = 0.0;
}

void COmbrixOlePocket::SetCounterBore(double x, double y, double value) {
  m_bCounterBore = TRUE;
  m_dCounterBoreX = x;
  m_dCounterBoreY = y;
  m_dCounterBoreValue = value;
}

// ---- Tool selection --------------------------------------------------------------------------

void COmbrixOleSelectTool::Reset() {
  ResetFields();
  // The flags separate a value the script wrote from a start value. ResetFields fills in the
  // values without running the hooks, so all flags begin as FALSE.
  m_bSpindleSpeedGiven = m_bSurfaceSpeedGiven = m_bFeedPerRevGiven = FALSE;
  m_bFeedPerMinGiven = m_bZfeedGiven = m_bAnticlockwise = FALSE;
}

void COmbrixOleSelectTool::OnSpindleSpeedChanged() {
  // Spindle speed and surface speed exclude each other and the last one written wins. Writing 2000
  // as spindle speed and then 150 as surface speed leaves the surface flag alone set; the 2000
  // stays in its property but no longer counts as given.
  m_bSpindleSpeedGiven = TRUE;
  m_bSurfaceSpeedGiven = FALSE;
}

void COmbrixOleSelectTool::OnSurfaceSpeedChanged() {
  m_bSurfaceSpeedGiven = TRUE;
  m_bSpindleSpeedGiven = FALSE;
}

void COmbrixOleSelectTool::OnFeedPerRevChanged() {
  // The two feeds form a second pair of the same sort, independent of the speeds.
  m_bFeedPerRevGiven = TRUE;
  m_bFeedPerMinGiven = FALSE;
}

void COmbrixOleSelectTool::OnFeedPerMinChanged() {
  m_bFeedPerMinGiven = TRUE;
  m_bFeedPerRevGiven = FALSE;
}

void COmbrixOleSelectTool::OnSpindleDirChanged() {
  // Any other text keeps the direction set before, in contrast to the circular move, where it
  // selects a default.
  if (SpindleDir.CompareNoCase("aclw") == 0) m_bAnticlockwise = TRUE;
  if (SpindleDir.CompareNoCase("clw") == 0) m_bAnticlockwise = FALSE;
}

// ---- Tool ------------------------------------------------------------------------------------

COmbrixOleTool::COmbrixOleTool() { Reset(); }

COmbrixOleTool::~COmbrixOleTool() = default;

// Returns a new definition that the caller owns. The kind set by CreateMill or CreateTurn decides
// which constructor form is used; the tool object itself is not changed.
CNC_DefineTool* COmbrixOleTool::MakeDefinition(int number, int machineType, bool turretForMilling) const {
  // The front turret (code 3) is turret 2 of the lathe; the rear one 1.
  const int turret = m_nTurret == 3 ? 2 : 1;
  CNC_DefineTool* def = nullptr;
  if (m_Tool.IsTurning()) {
    def = new CNC_DefineTool(m_Tool.m_nKind, number, m_Tool.m_dTipRadius, m_Tool.m_dZOffset, m_Tool.m_dXOffset,
                             m_Tool.m_dPrimaryAngle, m_Tool.m_dIncludedAngle, m_Tool.m_dCutDepth, Describe, "", "",
                             turret);
  } else {
    // On a milling machine (type 1) the turret is passed as 0. On another machine it is passed
    // only on request: with m_nTurret at 3, turretForMilling gives turret 2, and without it the
    // value is 0.
    const bool mill = machineType == 1;
    def = new CNC_DefineTool(m_Tool.m_nKind, number, m_Tool.m_dDiameter, m_Tool.m_dLead, m_Tool.m_dLength, Cutdepth,
                             m_Tool.m_dRadius, Describe, mill ? 1 : 0, !mill && turretForMilling ? turret : 0);
  }
  // Neither constructor call above passes these values, so they are set afterwards for both kinds
  // of tool.
  def->m_Tool.m_nHand = m_Tool.m_nHand;
  def->nApproach = m_nApproach;
  def->m_Tool.m_crColour = static_cast<COLORREF>(Color);
  return def;
}

LONG COmbrixOleTool::DefaultToolColour() {
  constexpr int kFeedMoveColour = 4;
  // The built-in colour serves twice: as the default handed to the settings, and as the answer
  // when the running application is not a COmbrixApp.
  const COLORREF builtIn = FirstRunScreenColor(kFeedMoveColour);
  auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
  return static_cast<LONG>(app ? app->GetScreenColor(builtIn, kFeedMoveColour) : builtIn);
}

// A new CTool holds exactly the values a reset tool object takes: kind -1,
// diameter 10, length 100, the turning defaults, hand 2, no drawings.
void COmbrixOleTool::Reset() {
  // Replacing m_Tool also drops both drawings and the kind, so turning properties are refused
  // again until a new kind is set. Turret code 3 makes MakeDefinition choose turret 2.
  ResetFields();
  m_Tool = CTool();
  m_nApproach = 2;
  m_nTurret = 3;
}

BOOL COmbrixOleTool::CreateMill(const char* kind, double diameter, double length, double lead, double radius) {
  // Returns 0 for success and 1 for failure, the reverse of the usual BOOL. Both checks come
  // before the first assignment, so a refused call leaves the tool as it was. LastError is not
  // cleared on success, which makes the return value the thing to test.
  const int code = CTool::KindFromName(kind);
  if (code == TOOL_NONE) {
    LastError = kErrUnknownKind;
    return 1;
  }
  if (CTool::IsTurningType(code)) {
    LastError = kErrTurningKind;
    return 1;
  }
  m_Tool.m_nKind = code;
  m_Tool.m_dDiameter = diameter;
  m_Tool.m_dLength = length;
  m_Tool.m_dLead = lead;
  m_Tool.m_dRadius = radius;
  return 0;
}

BOOL COmbrixOleTool::CreateTurn(const char* kind, double tipRadius, double zOffset, double xOffset, double primaryAngle,
                                double includedAngle, double width) {
  const int code = CTool::KindFromName(kind);
  if (code == TOOL_NONE) {
    LastError = kErrUnknownKind;
    return 1;
  }
  // Diameter, length, lead and radius are not touched, so they keep their values from before the
  // call.
  m_Tool.m_nKind = code;
  m_Tool.m_dTipRadius = tipRadius;
  m_Tool.m_dZOffset = zOffset;
  m_Tool.m_dXOffset = xOffset;
  m_Tool.m_dPrimaryAngle = primaryAngle;
  m_Tool.m_dIncludedAngle = includedAngle;
  m_Tool.m_dWidth = width;
  return 0;
}

// Guards the three hooks below and records why a value was refused: no kind chosen yet, or a kind
// that is not for turning.
bool COmbrixOleTool::CanSetTurningValue() {
  if (m_Tool.m_nKind == TOOL_NONE) {
    LastError = kErrNoKind;
    return false;
  }
  if (!CTool::IsTurningType(m_Tool.m_nKind)) {
    LastError = kErrNotTurning;
    return false;
  }
  return true;
}

void COmbrixOleTool::OnApproachChanged() {
  // When the check refuses, the property's text has already changed but the code used by
  // MakeDefinition has not.
  if (CanSetTurningValue()) m_nApproach = CTool::ApproachFromName(Approach.GetString());
}

void COmbrixOleTool::OnHandChanged() {
  if (CanSetTurningValue()) m_Tool.m_nHand = CTool::HandFromName(Hand.GetString());
}

void COmbrixOleTool::OnTurretChanged() {
  if (!CanSetTurningValue()) return;
  // Turrets are named with the approach words. A word that is neither front nor rear is passed
  // over without an error, and the earlier turret stays.
  const int code = CTool::ApproachFromName(Turret.GetString());
  if (code == APPROACH_FRONT || code == APPROACH_REAR) m_nTurret = code;
}

BOOL COmbrixOleTool::Geometry(BOOL first, IDispatch* spanData) {
  // Finds the C++ object behind the interface. A null pointer, an object of another program or one
  // of a different class gives no span data, and the call answers FALSE with both drawings
  // unchanged.
  auto* spans = dynamic_cast<COmbrixOleSpanData*>(CCmdTarget::FromIDispatch(spanData));
  if (!spans) return FALSE;
  CGeometry& drawing = first ? m_Tool.m_TipDrawing : m_Tool.m_HolderDrawing;
  // The drawing is emptied first, so a second call replaces the shape instead of adding to it. If
  // filling then fails, the former shape is already gone.
  drawing.RemoveAllSpans();
  drawing.m_strName = "Tooling";
  drawing.m_ptDatum = C3dPoint(0.0, 0.0, 0.0);
  drawing.m_nType = CGeometry::kContour;
  // Sorting comes before filling and works on the caller's own span object.
  spans->SortPieces(true);
  // FillGeometry reports success as 0, which is turned into TRUE here. This method thus answers
  // the opposite way round from CreateMill and CreateTurn.
  return spans->FillGeometry(drawing, C3dPoint(0.0, 0.0, 0.0), 1.0) == 0 ? TRUE : FALSE;
}

// ---- Registration ----------------------------------------------------------------------------

std::span<const COleClassInfo* const> OmbrixAutomationClasses() {
  // Static, because the returned span only points at the array. A new creatable class has to be
  // added here as well, or it is not registered.
  static const COleClassInfo* const classes[] = {
      &COmbrixOleAreaClear::classInfo,
      &COmbrixOleCldata::classInfo,
      &COmbrixOleEngrave::classInfo,
      &COmbrixOleSkimcut::classInfo,
      &COmbrixOleGoCirc::classInfo,
      &COmbrixOleGoround::classInfo,
      &COmbrixOleGoto::classInfo,
      &COmbrixOleMiscCommand::classInfo,
      &COmbrixOlePocket::classInfo,
      &COmbrixOleSelectTool::classInfo,
      &COmbrixOleTool::classInfo,
      &COmbrixOleSpanData::classInfo,
      &OleGeometry::classInfo,
  };
  return classes;
}

bool RegisterOmbrixAutomationClasses() {
  // The tool object names its kinds by the tool library's texts, and a
  // routed tool definition goes into the machine's tool table.
  RegisterToolingClasses();
  RegisterMachineToolClasses();
  bool registered = true;
  // Register stands to the left of &&, so the remaining classes are still registered after one has
  // failed. With the operands swapped, the first failure would skip all that follow.
  for (const COleClassInfo* info : OmbrixAutomationClasses()) registered = COleObjectFactory::Register(*info) && registered;
  return registered;
}
