/*
 * Cuts pockets inside named contours, or a single counterbore given by its centre and diameter.
 * Execute checks the tool and levels, sets up one path engine, then goes straight to MachineCircle
 * for a counterbore or through MachineContour for each listed name, which picks the circle,
 * rectangle or free shape routine. Counterbores share the pocket's members but use fixed finishing
 * values, which SetCounterboreValues puts back after loading, after editing and before cutting.
 * g_AbortFlag carries a failure from the cutting routines back to the loop over names.
 */
#include "operations/PocketCycle.h"

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/EngineStatus.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "model/FieldTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/Geometry.h"

IMPLEMENT_SERIAL(CNC_PocketCycle, CNC_Data, 1)

namespace {

using K = CNC_PocketCycle;

constexpr double kCounterboreWidth = 0.75;
constexpr int kBitCounterbore = 2;

void RegisterPocketMessages() {
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33557 \"%1 Is does not define a Circular or a Rectangular pocket.\"\n"
        "34260 \"Kieszeń\"\n");
    return true;
  }();
  (void)done;
}

}  // namespace

CNC_PocketCycle::CNC_PocketCycle(const CString& contour, double feedPlane, double workSurface, double depth)
    : m_dFeedPlane(feedPlane), m_dWorkSurface(workSurface), m_dDepth(depth), m_strContour(contour) {}

CNC_PocketCycle::CNC_PocketCycle(CNcDocument* /*pDoc*/, const CNcLegacyRecord& record, double scale) {
  auto real = [&](int i) { return static_cast<double>(record.Float(i)); };
  // Cutter compensation is switched on for every legacy record, and the counterbore flag is
  // cleared, so such a record becomes a plain pocket.
  m_bCutterComp = 1;
  m_nCutDirection = record.Word(1);
  m_nPasses = static_cast<int16_t>(record.Word(3));
  m_dFeedPlane = real(2) * scale;
  m_dWorkSurface = real(3) * scale;
  m_dDepth = real(4) * scale;
  m_dFinishXY = real(5) * scale;
  m_dFinishZ = real(6) * scale;
  // The width of cut is taken as it stands, while the lengths around it are scaled.
  m_dWidthOfCut = real(7);
  m_strContour = record.pText ? LegacyNameToString(record.pText + 64) : "";
  m_bCounterbore = 0;
}

// A counterbore is cut to its full size, so both allowances become zero. Its archive form has no
// room for these three values, which is why they are set again rather than read.
void CNC_PocketCycle::SetCounterboreValues() {
  m_dFinishXY = m_dFinishZ = 0.0;
  m_dWidthOfCut = kCounterboreWidth;
}

// ---------------------------------------------------------------------------
// Archive

std::span<const OptionBit<CNC_PocketCycle>> CNC_PocketCycle::FlagBits() {
  // Packing and unpacking share this table, so the bit positions are part of the file format and
  // must not be renumbered.
  static const OptionBit<K> bits[] = {
      {0, &K::m_nCutDirection, false}, {1, &K::m_bCutterComp, false}, {kBitCounterbore, &K::m_bCounterbore, false}};
  return bits;
}

void CNC_PocketCycle::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The three value slots hold the centre and diameter of a counterbore,
    // else the allowances and the width of cut.
    const double slot1 = m_bCounterbore ? m_ptCentre.x : m_dFinishXY;
    const double slot2 = m_bCounterbore ? m_ptCentre.y : m_dFinishZ;
    const double slot3 = m_bCounterbore ? m_dDiameter : m_dWidthOfCut;
    ar << m_dFeedPlane << m_dWorkSurface << m_dDepth << slot1 << slot2 << m_nPasses << slot3;
    SerializeFieldValue(ar, FieldKind::Text, &m_strContour, nullptr);
    ar << PackOptionBits(*this, FlagBits());
    return;
  }
  CNC_PocketCycle loaded(*this);
  // What the slots mean depends on the counterbore bit, which is stored after them, so they wait
  // in locals until the flag word has been read.
  double slot1 = 0.0, slot2 = 0.0, slot3 = 0.0;
  uint32_t word = 0;
  ar >> loaded.m_dFeedPlane >> loaded.m_dWorkSurface >> loaded.m_dDepth >> slot1 >> slot2 >> loaded.m_nPasses >> slot3;
  SerializeFieldValue(ar, FieldKind::Text, &loaded.m_strContour, nullptr);
  ar >> word;
  UnpackOptionBits(loaded, FlagBits(), word);
  // The flag was unpacked just above, so this test uses the value from the file. Members that the
  // chosen branch does not set keep what the copy brought along.
  if (loaded.m_bCounterbore) {
    loaded.m_ptCentre.x = slot1;
    loaded.m_ptCentre.y = slot2;
    loaded.m_dDiameter = slot3;
    loaded.SetCounterboreValues();
  } else {
    loaded.m_dFinishXY = slot1;
    loaded.m_dFinishZ = slot2;
    loaded.m_dWidthOfCut = slot3;
  }
  *this = loaded;
}

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_PocketCycle::GetOpName(CString& name) {
  RegisterPocketMessages();
  name = LoadResString(IDS_POCKET_NAME);
}

void CNC_PocketCycle::GetOpParameters(CString& text) {
  text = CString::Formatted("in contour %s", m_strContour.GetString());
}

void CNC_PocketCycle::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s using contour \"%s\" At Z %s %s deep", name.GetString(), m_strContour.GetString(),
                            FormatLength(m_dWorkSurface).GetString(), FormatLength(m_dDepth).GetString());
}

void CNC_PocketCycle::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) {
  WriteStandardListing(file, indent);
}

CNC_Data* CNC_PocketCycle::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }

CNC_Data* CNC_PocketCycle::Clone() {
  return CloneOperation(*this);
}

// ---------------------------------------------------------------------------
// Edit

int CNC_PocketCycle::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterPocketMessages();
  SetExpressionDocument(pDoc);
  // Counterbores have their own sheet and need no contour, so they leave before the pick handling.
  if (m_bCounterbore) return EditCounterbore(pDoc, pickRequest, promptId, bNew);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  // A non-zero high half of the pick word means a contour has been picked. Its name and levels
  // must be taken before the sheet is filled, or the sheet would show the former ones.
  if (doc && (doc->GetPickWord() >> 16) != 0) {
    m_strContour = doc->GetPickedText();
    doc->GetGeometryLevels(m_strContour.GetString(), CGeometry::kContour, m_dWorkSurface, m_dDepth, m_dFeedPlane);
  }
  CPocketFields f;
  // One list of member and field pairs serves both directions, so a value added here is both shown
  // and read back.
  const int result = RunSyncedSheet(pDoc, f, [&](auto sync) {
    SyncLevels(*this, f, sync);
    sync(m_dFinishXY, f.finishXY);
    sync(m_dFinishZ, f.finishZ);
    sync(m_nPasses, f.passes);
    sync(m_dWidthOfCut, f.widthOfCut);
    sync(m_strContour, f.contour);
    sync(m_nCutDirection, f.cutDirection);
    sync(m_bCutterComp, f.cutterComp);
  });
  pickRequest = 0;
  if (result == NC_DIALOG_PICK) {
    pickRequest = 0x10020;
    promptId = IDS_OPS_PICK_CONTOUR;
    if (doc) doc->SetPickFilter(16);
  }
  return result;
}

int CNC_PocketCycle::EditCounterbore(CNcDocument* pDoc, int& pickRequest, int& /*promptId*/, BOOL /*bNew*/) {
  CCounterboreFields f;
  const int result = RunSyncedSheet(pDoc, f, [&](auto sync) {
    SyncLevels(*this, f, sync);
    sync(m_ptCentre.x, f.centreX);
    sync(m_ptCentre.y, f.centreY);
    sync(m_dDiameter, f.diameter);
    sync(m_nPasses, f.passes);
    sync(m_bCutterComp, f.cutterComp);
    sync(m_nCutDirection, f.cutDirection);
  });
  // The sheet does not offer the allowances or the width of cut, so the fixed values are restored
  // after anything but a cancel.
  if (result != NC_DIALOG_CANCEL) SetCounterboreValues();
  pickRequest = 0;
  return result;
}

// ---------------------------------------------------------------------------
// Execution

void CNC_PocketCycle::Execute(CNcDocument* pDoc) {
  // A disabled operation or a missing machine returns before any estimate data is added or machine
  // state is changed.
  if (!bEnabled || !CheckMachineType(this) || !pMcn) return;
  RegisterPocketMessages();
  if (pDoc) pDoc->AddEstimateData(this);
  static constexpr int kTools[] = {TOOL_EndMill, TOOL_BallEndMill, TOOL_SlotDrill};
  COperationCheckValues values;
  values.toolTypes = kTools;
  values.toolTypesText = IDS_OPS_MILL_TOOLS;
  values.feedPlane = m_dFeedPlane;
  values.workSurface = m_dWorkSurface;
  // Any non-zero result is a refusal, and the machine's levels have not been touched yet.
  if (CheckStandardRefusals(*this, *pMcn, values) != 0) return;
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  engine.m_dStepover = m_dWidthOfCut;
  engine.SetCutterComp(m_bCutterComp);
  pMcn->SetZsurf(m_dWorkSurface);
  pMcn->SetDepth(m_dDepth);
  // The feed plane is a height above the work surface: a feed plane of 2 over a surface at 10
  // gives a clearance level of 12.
  pMcn->SetCldist(m_dFeedPlane + m_dWorkSurface);
  if (m_bCounterbore) {
    // The stepover was copied from m_dWidthOfCut before this call changed it, so it has to be
    // copied again.
    SetCounterboreValues();
    engine.m_dStepover = m_dWidthOfCut;
    MachineCircle(pDoc, engine, m_ptCentre, m_dDiameter * 0.5);
    return;
  }
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const int count = CountNames(m_strContour);
  // The contour text may hold several names. A failure in one contour raises the flag and stops
  // the rest; a missing name ends the operation, but contours cut before it stay cut.
  for (int i = 0; i < count && !g_AbortFlag; ++i) {
    const CString entry = GetNameAt(m_strContour, i);
    CGeometry* geometry = doc ? doc->FindGeometry(entry.GetString(), CGeometry::kContour) : nullptr;
    if (!geometry) {
      ShowErrorMessage(IDS_OPS_CONTOUR_MISSING, entry.GetString());
      return;
    }
    MachineContour(pDoc, engine, *geometry);
  }
}

void CNC_PocketCycle::MachineContour(CNcDocument* pDoc, CPathEngine& engine, CGeometry& geometry) {
  // The origin changes only when a work group matches the contour's fixture offset; otherwise the
  // machine keeps the one it has.
  if (pDoc && pDoc->GetWorkGroupCount() > 0)
    if (const CNcWorkGroup* group = pDoc->FindWorkGroup(geometry.m_nFixtureOffset))
      pMcn->SetOrigin(group->ptOrigin, group->nNumber);
  if (CNcOperationDocument* doc = GetNcOperationDocument(pDoc)) {
    CString name;
    GetOpName(name);
    doc->SetStatusText(CString::Formatted("%s %s", name.GetString(), geometry.m_strName.GetString()).GetString());
  }
  C3dPoint centre;
  double a = 0.0, b = 0.0, c = 0.0;
  // The shape decides what the numbers mean: for a circle a is the radius, for a rectangle a, b
  // and c are width, height and angle. A free shape takes no numbers from here and is cut from its
  // spans.
  switch (geometry.GetRectangle(centre, a, b, c)) {
    case CGeometry::kShapeCircle: MachineCircle(pDoc, engine, centre, a); break;
    case CGeometry::kShapeRectangle: MachineRectangle(pDoc, engine, centre, a, b, c); break;
    case CGeometry::kShapeOther: MachineFreeShape(pDoc, engine, geometry, m_nPasses); break;
    default:
      RegisterPocketMessages();
      ShowErrorMessage(IDS_POCKET_NOT_A_SHAPE, geometry.m_strName.GetString());
      g_AbortFlag = true;
      break;
  }
  if (GetOperationSettings().GetRetractToClearplane()) pMcn->GotoZ(pMcn->dblClearPlane, FALSE);
}

void CNC_PocketCycle::MachineRectangle(CNcDocument* /*pDoc*/, CPathEngine& engine, C3dPoint centre, double width,
                                       double height, double angle) {
  if (g_AbortFlag) return;
  // The floor allowance raises the bottom: surface 10, depth 4 and allowance 0.5 give 6.5. The
  // wall allowance comes off both sides, so a width of 50 with 0.2 becomes 49.6.
  const double clearZ = m_dFeedPlane + m_dWorkSurface, bottom = m_dWorkSurface - m_dDepth + m_dFinishZ;
  if (!ReportEngineStatus(engine.RectPocket(clearZ, bottom, m_dFeedPlane, centre, width - 2.0 * m_dFinishXY,
                                            height - 2.0 * m_dFinishXY, angle, m_nPasses, m_nCutDirection)))
    g_AbortFlag = true;
}

void CNC_PocketCycle::MachineCircle(CNcDocument* /*pDoc*/, CPathEngine& engine, C3dPoint centre, double radius) {
  if (g_AbortFlag) return;
  // For a counterbore both allowances are zero by now, so the bottom is the full depth and the
  // radius reaches the engine unreduced.
  const double clearZ = m_dFeedPlane + m_dWorkSurface, bottom = m_dWorkSurface - m_dDepth + m_dFinishZ;
  // The radius loses the wall allowance twice over, as stored documents
  // have always been cut.
  if (!ReportEngineStatus(engine.CircPocket(clearZ, bottom, m_dFeedPlane, centre, radius - 2.0 * m_dFinishXY,
                                            m_nPasses, m_nCutDirection)))
    g_AbortFlag = true;
}

void CNC_PocketCycle::MachineFreeShape(CNcDocument* /*pDoc*/, CPathEngine& engine, CGeometry& geometry, int passes) {
  // The entry is at the middle of the shortest span (the first of equals).
  int entry = 0, index = 1;
  double shortest = 0.0;
  for (POSITION pos = geometry.GetHeadPosition(); pos; ++index) {
    const double length = geometry.GetNext(pos)->SpanLength();
    if (entry == 0 || length < shortest) {
      entry = index;
      shortest = length;
    }
  }
  // An empty contour or a pass count below one cuts nothing; this also keeps the division below
  // from meeting zero.
  if (passes < 1 || entry == 0) return;
  const double step = m_dDepth / passes;
  // Each level loads the contour afresh, from the middle of the entry span round to that same
  // point, and sets the engine up again. A depth of 9 in three passes cuts at 3, 6 and 9.
  for (int k = 1; k <= passes; ++k) {
    (void)engine.LoadContourSpans(geometry, 0, entry, 0.5, 0.0, entry, 0.5, 0.0, false);
    engine.m_dToolDiameter = pMcn->GetToolDiameter();
    engine.m_dFactor = 1.0;
    engine.m_nClearStyle = 3;
    engine.m_bMultiContour = 1;
    engine.m_dStepover = m_dWidthOfCut;
    engine.m_bAvoidRetract = 0;
    engine.m_bConventional = m_nCutDirection;
    engine.m_nAreaFlag = 1;
    engine.TransformContour();
    // Without an orientation the engine cannot go on, so the loaded spans are dropped and the
    // remaining levels are given up.
    if (!engine.OrientContour()) {
      engine.ClearWorkLists();
      g_AbortFlag = true;
      return;
    }
    pMcn->AreaClear(geometry.m_strName.GetString(), "");
    const double d = k * step;
    pMcn->SetCldist(m_dFeedPlane + m_dWorkSurface);
    pMcn->SetZsurf(m_dWorkSurface);
    pMcn->SetDepth(d);
    // The contour height is absolute while d is measured downwards: surface 10 and d of 6 give a Z
    // of 4.
    engine.SetContourZ(m_dWorkSurface - d);
    (void)engine.ConvexPocket(m_dFinishXY, engine.m_nSide, nullptr);
    // The engine failed and said so (memory ran out): the levels below are
    // not cut either.
    if (engine.m_nError != 0) {
      g_AbortFlag = true;
      return;
    }
  }
}
