/*
 * Carries out three program operations: cutting the surface between two contours at different
 * heights, mirroring the moves that follow, and setting the machine's origin. In each, Edit copies
 * the members into a dialog field structure, runs the dialog and takes the values back; Execute
 * later uses them on the machine tool in pMcn. Execute refuses bad input through Fail, which shows
 * a message and raises the global abort flag, so callers see a failure in that flag and not in a
 * return value. The mirror acts through the shared g_OperationTransform, the merge through a
 * replaceable path function that drives one path engine for both contours.
 */
#include "ncops/NcTransformOps.h"

#include <cmath>
#include <string>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"
#include "ncops/NcToolOps.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/Geometry.h"
#include "toolpath/Affine.h"

// Registers each class under its own name with schema 1. Stored objects are created again by that
// name, so renaming a class cuts it off from documents already saved.
IMPLEMENT_SERIAL(CNC_Merge, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_MirrorOp, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_Origin, CNC_Data, 1)

namespace {

// Declared ahead of its body because g_mergePath below takes its address as its starting value.
void RunMergePath(CNC_Merge& op, CNcDocument* pDoc);

// The function Execute calls to make the path. It starts at RunMergePath and is changed only by
// SetNcMergePath, which turns null into RunMergePath.
NcMergePathFn g_mergePath = &RunMergePath;

// Adds the message texts on the first call only: the static is initialised once, and the comma
// expression makes the void call yield true.
void EnsureMessages() {
  static const bool registered = (RegisterNcTransformOpsMessages(), true);
  (void)registered;
}

// Shows the message and stops the run.
void Fail(UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr) {
  // The texts must be in the table before ShowErrorMessage looks one up by its number.
  EnsureMessages();
  ShowErrorMessage(id, insert1, insert2);
  g_AbortFlag = true;
}

// Tool types a merge may cut with: end mill, ball-nosed end mill, slot drill.
bool MergeTool(int type) { return type == TOOL_EndMill || type == TOOL_BallEndMill || type == TOOL_SlotDrill; }

// True when the text holds more than one contour name.
bool HoldsSeveralNames(const CString& text) { return text.Find(',') >= 0 || text.Find(';') >= 0; }

// Loads a contour geometry into the engine's contour list, placed and
// checked; the top one is offset into the list given. False after a message.
const CGeometry* FindContour(CNcDocument* pDoc, const CString& name) {
  // A document without geometry is reported just like an unknown name. The lookup uses the same
  // kind, 2, as CMergeFields::CheckNames, so the dialog and the run judge names alike.
  CNcToolDocument* geometry = GetNcToolDocument(pDoc);
  const CGeometry* found = geometry ? geometry->FindGeometry(name.GetString(), 2) : nullptr;
  if (!found) Fail(IDS_MERGE_CONTOUR_MISSING, name.GetString());
  return found;
}

// Moves the machine's origin to the work group whose number the contour carries. With no groups at
// all, or none of that number, the origin stays as it was and no message appears.
void ApplyFixtureOffset(CNcDocument* pDoc, CMachineTool& mt, const CGeometry& geometry) {
  if (pDoc->GetWorkGroupCount() < 1) return;
  if (const CNcWorkGroup* group = pDoc->FindWorkGroup(geometry.m_nFixtureOffset))
    mt.SetOrigin(group->ptOrigin, group->nNumber);
}

// Offsets both contours for the current tool and merges them. A missing or
// unusable contour stops the run: without it the program would be posted
// without the merged surface.
void RunMergePath(CNC_Merge& op, CNcDocument* pDoc) {
  // Dereferenced without a test: Execute returns before calling the path function when pMcn is
  // null. A replacement path function can rely on the same.
  CMachineTool& mt = *op.pMcn;
  CMachineToolLink link(mt);
  CPathEngine engine(&link);
  engine.SetCutterComp(1);
  engine.SetFincut(op.dXyAllowance, op.dZAllowance);
  engine.m_bRetractToClearPlane = g_RetractToClearPlane;

  // Prepares one contour in the shared engine and returns false when it can't be loaded or
  // checked. The fixture origin goes first, then the spans, and the tool values are in place
  // before the contour is transformed. CheckContour comes last so that it sees the transformed
  // shape.
  const auto load = [&](const CGeometry& geometry) {
    ApplyFixtureOffset(pDoc, mt, geometry);
    // Zero means success here, as with CheckContour and ClearArea. The last argument passes on the
    // direction: true only for nDirection 1.
    if (engine.LoadContourSpans(geometry, 1, 1, 0.0, 0.0, geometry.GetCount(), 1.0, 0.0, op.nDirection == 1) != 0)
      return false;
    engine.m_dToolDiameter = mt.GetToolDiameter();
    engine.m_dFactor = 1.0;
    engine.m_bTraverseAtCldist = 1;
    engine.TransformContour();
    return engine.CheckContour() == 0;
  };
  // The common way out after a failure. The flag is raised here because a failed load or offset
  // comes back only as a value, while FindContour has already raised it through Fail.
  const auto stop = [&] {
    g_AbortFlag = true;
    engine.ClearWorkLists();
  };
  const CGeometry* topGeometry = FindContour(pDoc, op.strTop);
  if (!topGeometry || !load(*topGeometry)) {
    return stop();
  }
  // Each list keeps one finished offset until the merge. They have different file names so that
  // the two contours can't share storage.
  CLinkList top, bottom;
  top.Init("~Topcon.tmp");
  bottom.Init("~Botcon.tmp");
  // Heights are taken from the top contour and also hold for the bottom one. With dTopZ 10 and
  // dFeedPlane 2 the surface is at 10 and the clearance distance at 12.
  mt.SetZsurf(op.dTopZ);
  mt.SetCldist(op.dTopZ + op.dFeedPlane);
  // When the part surface is programmed the radius drops out and only the allowance is left as
  // offset.
  const double r = op.bPartsurf ? 0.0 : mt.GetToolDiameter() / 2.0;
  // The sign of nSide picks the side of the contour. Diameter 10, allowance 0.5 and nSide -1 give
  // (5 + 0.5) * -1 = -5.5; nSide 0 gives no offset at all.
  const double d = (r + op.dXyAllowance) * op.nSide;
  // The top contour lies on the surface itself, so its depth is zero; the bottom one gets its own
  // depth further down.
  mt.SetDepth(0.0);
  engine.SetContourZ(op.dTopZ);
  engine.m_nSide = op.nSide;
  // An offset that failed has said why: nothing is merged after it.
  if (engine.ClearArea(d, &top, true, false) != 0) {
    return stop();
  }

  // Loaded only now because both contours pass through the same engine: the top offset has to be
  // in its list before the engine takes the next contour.
  const CGeometry* bottomGeometry = FindContour(pDoc, op.strBottom);
  if (!bottomGeometry || !load(*bottomGeometry)) {
    return stop();
  }
  // The depth is a positive distance below the top: top 10 and bottom -5 give 15.
  mt.SetDepth(std::fabs(op.dTopZ - op.dBottomZ));
  engine.SetContourZ(op.dBottomZ);
  engine.m_nSide = op.nSide;
  if (engine.ClearArea(d, &bottom, true, false) != 0) {
    return stop();
  }
  // Joins the two offset lists into the cutting moves. The status goes to ReportEngineStatus, so
  // this last step doesn't use the stop path above.
  ReportEngineStatus(engine.MergeContours(top, bottom, op.dMaxSpan, op.nIntermediate, op.bConstantZ,
                                          op.bNoOpenRetract, op.bOneToOne, op.nDirectionMode));
}

}  // namespace

// Replaces the path function for all merges, since the pointer is global. Null brings back
// RunMergePath, and the returned previous function lets a caller undo the change.
NcMergePathFn SetNcMergePath(NcMergePathFn fn) {
  const NcMergePathFn previous = g_mergePath;
  g_mergePath = fn ? fn : &RunMergePath;
  return previous;
}

// Each entry is a message number followed by its quoted text; %1 and %2 take the inserts given to
// Fail. The result of adding them is deliberately left unused.
void RegisterNcTransformOpsMessages() {
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
      "33373 \"End mill, Slot Drill or Ball nosed End mill.\"\n"
      "33499 \"Either \\\"%1\\\" does not exist, or it is not a valid Contour name\"\n"
      "33505 \"Contour \\\"%1\\\" cannot be found\"\n"
      "33541 \"Multiple contour names are not permitted\"\n"
      "33547 \"Fixture offset \\\"%1\\\" has not been defined\"\n"
      "33611 \"%1 : aktualne narzędzie nie jest odpowiednie dla tej operacji, \\nwymagane jest narzędzie typu %2 .\"\n"
      "33613 \"%1 : Bieżąca średnica narzędzia wynosi zero\"\n"
      "33624 \"Fixture offset : there is no defined fixture offset with \\\"%1\\\"\"\n"
      "33631 \"%1 %2\\nThe Feed change plane must be greater than zero.\"\n"
      "33636 \"%1 %2\\nThe Top contour Z height must be greater than the bottom contour Z height.\"\n"
      "33656 \"%1 %2\\nThe work surface plane is above the Clearance plane.\"\n"
      "33658 \"%1 : The programmed feedrate is zero. Machining will take forever.\"\n"
      "33727 \"Mirror commands cannot be embedded within a step and repeat sequence.\\nUse the Mirror options in "
      "the step and repeat command instead.\"\n"
      "33875 \"Kliknij Kontur lub kliknij i przeciągnij, aby wybrać grupę Konturów.\"\n");
}

// ---------------------------------------------------------------------------
// CNC_Merge

CNC_Merge::CNC_Merge(const CNcLegacyRecord& record, double scale) {
  // Both names sit in one text block, the bottom name 8 bytes after the top one. Without a block
  // both stay empty.
  if (record.pText) {
    strTop = LegacyNameToString(record.pText);
    strBottom = LegacyNameToString(record.pText + 8);
  }
  // Lengths are multiplied by the scale on reading. The intermediate count below is a plain number
  // and must not be.
  dTopZ = record.Float(3) * scale;
  dBottomZ = record.Float(4) * scale;
  const float intermediate = record.Float(5);
  // Out-of-range values (and NaN) of a damaged record count as none.
  nIntermediate = std::isfinite(intermediate) && std::fabs(intermediate) < 1e9f ? static_cast<int32_t>(intermediate) : 0;
  dMaxSpan = record.Float(6) * scale;
  dFeedPlane = record.Float(7) * scale;
  dXyAllowance = record.Float(8) * scale;
  dZAllowance = record.Float(9) * scale;
  // Two separate words become one signed side, and word 22 wins if both are set: 1, else -1, else
  // 0.
  nSide = record.Word(22) ? 1 : record.Word(23) ? -1 : 0;
  nDirection = record.Word(20) == 0 ? 1 : 0;
  bPartsurf = record.Word(25) ? 1 : 0;
  // For kind 13 words 26 and 27 are not read and both options are on; other kinds take them from
  // the record.
  if (record.nKind == 13) {
    bConstantZ = bRetract = 1;
  } else {
    bConstantZ = static_cast<int16_t>(record.Word(26));
    bRetract = static_cast<int16_t>(record.Word(27));
  }
  // The record gives no value for these three, so they start switched off.
  bNoOpenRetract = bOneToOne = nDirectionMode = 0;
}

// The order of the entries is the order in the archive, so it can't change without making stored
// merges unreadable. Four options have no entry of their own: they travel as bits in
// m_nStoredOptions.
std::span<const NcField> CNC_Merge::Fields() {
  static constexpr NcField kFields[] = {
      FieldOf<&CNC_Merge::strTop>(),           FieldOf<&CNC_Merge::strBottom>(),     FieldOf<&CNC_Merge::nSide>(),
      FieldOf<&CNC_Merge::nDirection>(),       FieldOf<&CNC_Merge::dTopZ>(),         FieldOf<&CNC_Merge::dBottomZ>(),
      FieldOf<&CNC_Merge::dXyAllowance>(),     FieldOf<&CNC_Merge::dZAllowance>(),   FieldOf<&CNC_Merge::dFeedPlane>(),
      FieldOf<&CNC_Merge::dMaxSpan>(),         FieldOf<&CNC_Merge::bPartsurf>(),     FieldOf<&CNC_Merge::bConstantZ>(),
      FieldOf<&CNC_Merge::m_nStoredOptions>(), FieldOf<&CNC_Merge::nIntermediate>(),
  };
  return kFields;
}

// Only modes 1 and 2 have a bit, so another nDirectionMode is stored as none and comes back as 0.
// Retract with mode 2 sets MERGE_OPT_RETRACT and MERGE_OPT_DOWNWARDS, and UnpackOptions restores
// both.
int32_t CNC_Merge::PackOptions() const {
  int32_t bits = 0;
  if (bRetract) bits |= MERGE_OPT_RETRACT;
  if (bOneToOne) bits |= MERGE_OPT_ONE_TO_ONE;
  if (nDirectionMode == 1) bits |= MERGE_OPT_UPWARDS;
  if (nDirectionMode == 2) bits |= MERGE_OPT_DOWNWARDS;
  if (bNoOpenRetract) bits |= MERGE_OPT_NO_OPEN_RETRACT;
  return bits;
}

// Reverses PackOptions, with flags coming back as exactly 0 or 1. If both direction bits are set,
// downwards wins.
void CNC_Merge::UnpackOptions(int32_t bits) {
  bRetract = (bits & MERGE_OPT_RETRACT) ? 1 : 0;
  bOneToOne = (bits & MERGE_OPT_ONE_TO_ONE) ? 1 : 0;
  bNoOpenRetract = (bits & MERGE_OPT_NO_OPEN_RETRACT) ? 1 : 0;
  nDirectionMode = (bits & MERGE_OPT_DOWNWARDS) ? 2 : (bits & MERGE_OPT_UPWARDS) ? 1 : 0;
}

// Works on a copy so that a read ended by an exception leaves this operation untouched. The option
// bits must be packed before the table is written and unpacked after it is read; storing returns
// before the copy is assigned back.
void CNC_Merge::Serialize(CArchive& ar) {
  CNC_Merge copy(*this);
  copy.m_nStoredOptions = PackOptions();
  SerializeFieldTable(ar, copy, Fields());
  if (NcArchiveIsStoring(ar)) return;
  copy.UnpackOptions(copy.m_nStoredOptions);
  *this = copy;
}

// Returns 0 when both names can be used, otherwise the message number for the first that can't.
// strBadName is filled only for a contour that isn't found, not for a list of names.
UINT CMergeFields::CheckNames(CNcDocument* pDoc, CString& strBadName) const {
  // The top name is checked fully before the bottom one.
  CNcToolDocument* geometry = GetNcToolDocument(pDoc);
  for (const CString* name : {&strTop, &strBottom}) {
    if (HoldsSeveralNames(*name)) return IDS_MERGE_MULTIPLE_NAMES;
    if (!geometry || !geometry->FindGeometry(name->GetString(), 2)) {
      strBadName = *name;
      return IDS_MERGE_CONTOUR_INVALID;
    }
  }
  return 0;
}

// A contour picked on screen is put into the operation before the dialog opens, so it stays even
// if the dialog is then cancelled. Values from the dialog are taken on any other result, including
// a request for a pick, so that entries survive while the user picks.
int CNC_Merge::Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  CNcPickSource* pick = GetNcPickSource(pDoc);
  if (pick) {
    const CString text = pick->GetPickText();
    // The upper 16 bits tell what was picked: 0x20000 gives kind 2, the bottom contour. Empty text
    // changes neither name.
    const DWORD kind = pick->GetPickState() >> 16;
    if (!text.IsEmpty() && kind == 1) strTop = text;
    if (!text.IsEmpty() && kind == 2) strBottom = text;
  }
  CMergeFields fields;
  fields.strTop = strTop;
  fields.strBottom = strBottom;
  fields.dTopZ = dTopZ;
  fields.dBottomZ = dBottomZ;
  fields.nDirection = nDirection;
  fields.nSide = nSide;
  fields.dXyAllowance = dXyAllowance;
  fields.dZAllowance = dZAllowance;
  fields.nIntermediate = nIntermediate;
  fields.dMaxSpan = dMaxSpan;
  fields.dFeedPlane = dFeedPlane;
  fields.bPartsurf = bPartsurf;
  fields.bConstantZ = bConstantZ;
  fields.bRetract = bRetract;
  fields.bNoOpenRetract = bNoOpenRetract;
  fields.bOneToOne = bOneToOne;
  fields.nDirectionMode = nDirectionMode;
  const int result = RunNcDialog(pDoc, fields);
  if (result == NC_DIALOG_CANCEL) return result;
  strTop = fields.strTop;
  strBottom = fields.strBottom;
  dTopZ = fields.dTopZ;
  dBottomZ = fields.dBottomZ;
  nDirection = fields.nDirection;
  nSide = fields.nSide;
  dXyAllowance = fields.dXyAllowance;
  dZAllowance = fields.dZAllowance;
  nIntermediate = fields.nIntermediate;
  dMaxSpan = fields.dMaxSpan;
  dFeedPlane = fields.dFeedPlane;
  bPartsurf = fields.bPartsurf;
  bConstantZ = fields.bConstantZ;
  bRetract = fields.bRetract;
  bNoOpenRetract = fields.bNoOpenRetract;
  bOneToOne = fields.bOneToOne;
  nDirectionMode = fields.nDirectionMode;
  pickRequest = 0;
  if (result == NC_DIALOG_PICK) {
    pickRequest = fields.nPickCode;
    pickOption = IDS_MERGE_PICK_PROMPT;
    if (pick) pick->SetPickSnapMode(16);
  }
  return result;
}

// Makes all checks before the first output, so a refused merge adds no moves of its own.
// Comparisons written as !(a > b) also refuse NaN, which a plain a <= b would let through.
void CNC_Merge::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  if (!MergeTool(pMcn->GetToolType())) {
    // Needed although Fail does it too: LoadResString is an argument, so it runs before the body
    // of Fail and needs its text registered already.
    EnsureMessages();
    return Fail(IDS_MERGE_WRONG_TOOL, name.GetString(), LoadResString(IDS_MERGE_NO_TOOL_TYPE).GetString());
  }
  if (!(pMcn->GetToolDiameter() > 0.0)) return Fail(IDS_MERGE_ZERO_DIAMETER, name.GetString());
  if (dFeedPlane < 0.0) return Fail(IDS_MERGE_FEED_PLANE, name.GetString(), parameters.GetString());
  if (!(dBottomZ < dTopZ)) return Fail(IDS_MERGE_TOP_BELOW_BOTTOM, name.GetString(), parameters.GetString());
  if (!(pMcn->dblClearPlane > dTopZ)) return Fail(IDS_MERGE_ABOVE_CLEAR, name.GetString(), parameters.GetString());
  if (!(pMcn->dblFeed > 0.0)) return Fail(IDS_OP_FEED_ZERO, name.GetString());

  // Set for the path only and put back to 0 afterwards, so that following operations don't inherit
  // it.
  pMcn->SetPartsurf(bPartsurf);
  if (g_mergePath) g_mergePath(*this, pDoc);
  pMcn->SetPartsurf(0);
  // Without the clear plane setting the tool rises to the feed plane: dTopZ 10 and dFeedPlane 2
  // give Z 12.
  if (bRetract) pMcn->GotoZ(g_RetractToClearPlane ? pMcn->dblClearPlane : dTopZ + dFeedPlane, FALSE);
}

void CNC_Merge::GetOpParameters(CString& text) {
  text = CString::Formatted("%s and %s", strTop.GetString(), strBottom.GetString());
}

void CNC_Merge::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s \"%s\" at Z %s and \"%s\" at Z %s", name.GetString(), strTop.GetString(),
                            FormatLength(dTopZ).GetString(), strBottom.GetString(),
                            FormatLength(dBottomZ).GetString());
}

// ---------------------------------------------------------------------------
// CNC_MirrorOp

std::span<const NcField> CNC_MirrorOp::Fields() {
  static constexpr NcField kFields[] = {
      FieldZero<CNC_Data>(),
      FieldOf<&CNC_MirrorOp::nFlags>(),
      FieldOf<&CNC_MirrorOp::dReserved>(),
      FieldOf<&CNC_MirrorOp::ptCentre>(),
  };
  return kFields;
}

// Shows the two flag bits as three choices, with off set when neither bit is. A result other than
// OK counts as cancel and changes nothing.
int CNC_MirrorOp::Edit(CNcDocument* pDoc, int& pickRequest, int& pickOption, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = pickOption = 0;
  CMirrorFields fields;
  fields.dX = ptCentre.x;
  fields.dY = ptCentre.y;
  fields.bMirrorX = (nFlags & MIRROR_X) ? 1 : 0;
  fields.bMirrorY = (nFlags & MIRROR_Y) ? 1 : 0;
  fields.bOff = (nFlags & (MIRROR_X | MIRROR_Y)) ? 0 : 1;
  if (RunNcDialog(pDoc, fields) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  const bool off = fields.bOff != 0;
  // Off overrides both axes: X and Y ticked together with off give 0. The flags are built afresh,
  // so other bits are dropped, and the centre gets Z 0.
  nFlags = (!off && fields.bMirrorX ? MIRROR_X : 0) | (!off && fields.bMirrorY ? MIRROR_Y : 0);
  ptCentre = C3dPoint(fields.dX, fields.dY, 0.0);
  pickRequest = 0;
  return NC_DIALOG_OK;
}

void CNC_MirrorOp::Execute(CNcDocument* pDoc) {
  // The enabled state is tested here because the refusal below comes before BeginExecute: a
  // disabled mirror must not stop the run.
  if (!pMcn || !bEnabled || !CheckMachineType(this)) return;
  // The cast gives null for a null document or one of another class; there is then no repeat
  // marker to respect.
  const CNcTransformDocument* transform = dynamic_cast<const CNcTransformDocument*>(pDoc);
  if (transform && transform->GetRepeatMarker() != 0) return Fail(IDS_MIRROR_IN_REPEAT);
  if (!BeginExecute(pDoc)) return;
  // Translates the stored bits into the mode Mirror takes: 1 for X, 2 for Y, 3 for both, 0 for
  // off.
  const int mode = ((nFlags & MIRROR_X) ? 1 : 0) | ((nFlags & MIRROR_Y) ? 2 : 0);
  // Cleared first so that a mirror replaces the transform in force instead of adding to it; two X
  // mirrors in a row would otherwise cancel out.
  g_OperationTransform->SetIdentity();
  g_OperationTransform->Mirror(ptCentre, mode);
}

void CNC_MirrorOp::GetOpParameters(CString& text) {
  const bool x = (nFlags & MIRROR_X) != 0, y = (nFlags & MIRROR_Y) != 0;
  text = x && y ? "XY" : x ? "X" : y ? "Y" : "OFF";
}

// ---------------------------------------------------------------------------
// CNC_Origin

std::span<const NcField> CNC_Origin::Fields() {
  static constexpr NcField kFields[] = {
      FieldPair16<&CNC_Origin::nRegister, &CNC_Origin::bUseWorkGroup>(),
      FieldOf<&CNC_Origin::ptOrigin>(),
  };
  return kFields;
}

// Returns 0 when the fields may be accepted. Without a work group there is nothing to compare,
// while a null document counts as an undefined name.
UINT COriginFields::Check(CNcDocument* pDoc) const {
  if (!bUseWorkGroup) return 0;
  // The list shows the groups by name and the choice sets the register: the
  // name must be that of the group of the register.
  const CNcWorkGroup* group = pDoc ? pDoc->FindWorkGroup(nRegister) : nullptr;
  if (!group || group->strName != strWorkGroup) return IDS_ORIGIN_UNDEFINED_NAME;
  return 0;
}

int CNC_Origin::Edit(CNcDocument* pDoc, int& pickRequest, int& /*pickOption*/, BOOL /*bNew*/) {
  SetExpressionDocument(pDoc);
  pickRequest = 0;
  COriginFields fields;
  fields.ptOrigin = ptOrigin;
  fields.nRegister = nRegister;
  fields.bUseWorkGroup = bUseWorkGroup;
  // Looks up the name that Check will compare. If the register has no group the name stays unset.
  if (bUseWorkGroup && pDoc) {
    if (const CNcWorkGroup* group = pDoc->FindWorkGroup(nRegister)) fields.strWorkGroup = group->strName;
  }
  if (RunNcDialog(pDoc, fields) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  ptOrigin = fields.ptOrigin;
  nRegister = fields.nRegister;
  bUseWorkGroup = fields.bUseWorkGroup;
  return NC_DIALOG_OK;
}

void CNC_Origin::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  // The group's point is looked up at run time, so a group moved after editing is followed. It
  // also replaces ptOrigin, which GetOpParameters then shows.
  if (bUseWorkGroup) {
    const CNcWorkGroup* group = pDoc ? pDoc->FindWorkGroup(nRegister) : nullptr;
    // The temporary string lives until the whole statement ends, so its pointer stays valid
    // throughout Fail.
    if (!group) return Fail(IDS_ORIGIN_NO_GROUP, std::to_string(nRegister).c_str());
    ptOrigin = group->ptOrigin;
  }
  pMcn->SetOrigin(ptOrigin, nRegister);
}

void CNC_Origin::GetOpParameters(CString& text) {
  text = CString::Formatted("X%s Y%s Z%s, Register %d", FormatLength(ptOrigin.x).GetString(),
                            FormatLength(ptOrigin.y).GetString(), FormatLength(ptOrigin.z).GetString(),
                            static_cast<int>(nRegister));
}
