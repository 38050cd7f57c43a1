/*
 * Face mills a rectangle from the work surface down to a final Z in equal steps. The rectangle is
 * either typed in or taken from the extents of named contours. Execute checks the tool and the
 * levels, PrepareArea settles the limits in the members, and Machine then reads them, so this
 * order must hold. A refused check or a failed engine pass sets g_AbortFlag.
 */
#include "operations/Skimcut.h"

#include <algorithm>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/EngineStatus.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/CLdata.h"
#include "model/FieldTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Geometry.h"

IMPLEMENT_SERIAL(CNC_Skimcut, CNC_Data, 1)

namespace {

void RegisterSkimcutMessages() {
  // The static local runs the registration once, on the first call; later calls cost next to
  // nothing. Methods that load these texts can therefore call this function freely.
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33497 \"A valid Contour name must be entered.\"\n"
        "33499 \"Either \\\"%1\\\" does not exist, or it is not a valid Contour name\"\n"
        "33654 \"%1 %2\\n\\nThe initial Z surface must be greate than the final Z surface.\"\n"
        "34176 \"Frezowanie czołowe\"\n");
    return true;
  }();
  (void)done;
}

}  // namespace

CNC_Skimcut::CNC_Skimcut(double feedPlane, double workSurface, double finalZ)
    : m_dFeedPlane(feedPlane), m_dWorkSurface(workSurface), m_dFinalZ(finalZ) {}

// ---------------------------------------------------------------------------
// Archive

void CNC_Skimcut::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_bAlongX << m_bUseContours << m_bTwoWay << m_nSwathe << m_nPasses;
    ar << m_dMinX << m_dMinY << m_dMaxX << m_dMaxY << m_dFeedPlane << m_dWorkSurface << m_dFinalZ;
    SerializeFieldValue(ar, FieldKind::Text, &m_strContour, nullptr);
    return;
  }
  // The members are replaced after the last read, so an exception part way leaves the old
  // operation whole.
  CNC_Skimcut loaded(*this);
  ar >> loaded.m_bAlongX >> loaded.m_bUseContours >> loaded.m_bTwoWay >> loaded.m_nSwathe >> loaded.m_nPasses;
  ar >> loaded.m_dMinX >> loaded.m_dMinY >> loaded.m_dMaxX >> loaded.m_dMaxY >> loaded.m_dFeedPlane >>
      loaded.m_dWorkSurface >> loaded.m_dFinalZ;
  SerializeFieldValue(ar, FieldKind::Text, &loaded.m_strContour, nullptr);
  *this = loaded;
}

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_Skimcut::GetOpName(CString& name) {
  RegisterSkimcutMessages();
  name = LoadResString(IDS_SKIM_NAME);
}

void CNC_Skimcut::GetOpParameters(CString& text) {
  // These are the stored limits. With contours in use PrepareArea overwrites them, so a text made
  // before that shows the earlier values.
  text = CString::Formatted("from X%s Y%s to  X%s Y%s", FormatLength(m_dMinX).GetString(),
                            FormatLength(m_dMinY).GetString(), FormatLength(m_dMaxX).GetString(),
                            FormatLength(m_dMaxY).GetString());
}

void CNC_Skimcut::GetOpDescription(CString& text) {
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  text = CString::Formatted("%s %s", name.GetString(), parameters.GetString());
}

void CNC_Skimcut::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) { WriteStandardListing(file, indent); }

CNC_Data* CNC_Skimcut::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }

CNC_Data* CNC_Skimcut::Clone() { return CloneOperation(*this); }

// ---------------------------------------------------------------------------
// Edit

int CNC_Skimcut::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterSkimcutMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (doc && bNew) {
    int spans = 0;
    double depth = 0.0;
    // The contour's surface level lands in m_dFinalZ and is then copied to the work surface. Both
    // start equal, and the user has to raise the work surface to get some depth to remove.
    if (doc->GetDefaultGeometry(CGeometry::kContour, m_strContour, m_dFinalZ, depth, m_dFeedPlane, spans))
      m_dWorkSurface = m_dFinalZ;
  }
  if (doc && !doc->GetPickedText().IsEmpty()) {
    // Just the first picked name is used, and it replaces the whole contour text, including a list
    // typed before. The levels follow if that contour is found and has them.
    m_strContour = GetNameAt(doc->GetPickedText(), 0);
    double depth = 0.0;
    if (doc->FindGeometry(m_strContour.GetString(), CGeometry::kContour) &&
        doc->GetGeometryLevels(m_strContour.GetString(), CGeometry::kContour, m_dFinalZ, depth, m_dFeedPlane))
      m_dWorkSurface = m_dFinalZ;
  }
  CSkimcutFields f;
  const int result = RunSyncedSheet(pDoc, f, [&](auto sync) {
    sync(m_bAlongX, f.alongX);
    sync(m_bUseContours, f.useContours);
    sync(m_bTwoWay, f.twoWay);
    sync(m_nSwathe, f.swathe);
    sync(m_nPasses, f.passes);
    sync(m_dMinX, f.minX);
    sync(m_dMinY, f.minY);
    sync(m_dMaxX, f.maxX);
    sync(m_dMaxY, f.maxY);
    sync(m_dFeedPlane, f.feedPlane);
    sync(m_dWorkSurface, f.workSurface);
    sync(m_dFinalZ, f.finalZ);
    sync(m_strContour, f.contour);
  });
  if (result == NC_DIALOG_PICK) {
    pickRequest = 32;
    promptId = IDS_OPS_PICK_CONTOUR;
    if (doc) doc->SetPickFilter(16);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Execution

void CNC_Skimcut::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  RegisterSkimcutMessages();
  const CMachineTool& mt = *pMcn;
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  static constexpr int kTools[] = {TOOL_EndMill, TOOL_BallEndMill, TOOL_Chamfer, TOOL_SlotDrill};
  struct Check {
    bool fails;
    UINT id;
    CString second;
  };
  // All conditions are worked out before the loop starts, and the loop reports the first one that
  // fails. The order of the rows thus decides which message the user sees. Equal final and work
  // surface levels pass; the clear plane must lie strictly above the work surface.
  const Check checks[] = {
      {std::find(std::begin(kTools), std::end(kTools), mt.GetToolType()) == std::end(kTools), IDS_OPS_WRONG_TOOL,
       LoadResString(IDS_OPS_MILL_TOOLS)},
      {!(mt.GetToolDiameter() > 0.0), IDS_OPS_TOOL_DIAMETER, CString()},
      // Unlike the pockets, face milling refuses a plane of 0 as well.
      {!(m_dFeedPlane > 0.0), IDS_OPS_FEED_PLANE, parameters},
      {m_dFinalZ > m_dWorkSurface, IDS_SKIM_FINAL_ABOVE, parameters},
      {!(mt.dblClearPlane > m_dWorkSurface), IDS_OPS_WORK_SURFACE, parameters},
      {!(mt.dblFeed > 0.0), IDS_OPS_FEED_ZERO, CString()},
  };
  for (const Check& c : checks) {
    if (!c.fails) continue;
    // An empty second text is passed as a null pointer, for messages that take the name alone.
    ShowErrorMessage(c.id, name.GetString(), c.second.IsEmpty() ? nullptr : c.second.GetString());
    g_AbortFlag = true;
    return;
  }
  if (PrepareArea(pDoc)) Machine(pDoc);
}

int CNC_Skimcut::PrepareArea(CNcDocument* pDoc) {
  RegisterSkimcutMessages();
  if (!m_bUseContours) {
    // Corners may be typed in any order. The swap changes the members themselves, so later texts
    // show the sorted limits: X from 80 to 20 becomes 20 to 80.
    if (m_dMinX > m_dMaxX) std::swap(m_dMinX, m_dMaxX);
    if (m_dMinY > m_dMaxY) std::swap(m_dMinY, m_dMaxY);
    return 1;
  }
  const int count = CountNames(m_strContour);
  if (count == 0) {
    // No contour gives no rectangle to machine.
    ShowErrorMessage(IDS_SKIM_NO_CONTOUR);
    g_AbortFlag = true;
    return 0;
  }
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  int result = 1;
  C3dRect area;
  for (int i = 0; i < count; ++i) {
    const CString entry = GetNameAt(m_strContour, i);
    const CGeometry* contour = doc ? doc->FindGeometry(entry.GetString(), CGeometry::kContour) : nullptr;
    // A missing contour does not end the loop, so one run reports each bad name in the list.
    // Without an operation document every name counts as missing.
    if (!contour) {
      ShowErrorMessage(IDS_SKIM_CONTOUR_MISSING, entry.GetString());
      result = 0;
      continue;
    }
    area += contour->GetExtent();
  }
  // The limits change when all names were found; otherwise the old ones stay and the result of 0
  // keeps Execute from calling Machine.
  if (result) {
    m_dMinX = area.low.x;
    m_dMinY = area.low.y;
    m_dMaxX = area.high.x;
    m_dMaxY = area.high.y;
  }
  return result;
}

void CNC_Skimcut::Machine(CNcDocument* pDoc) {
  CMachineTool& mt = *pMcn;
  CMachineToolLink link(mt);
  CPathEngine engine(&link);
  // The swathe is a percentage, so 70 gives a stepover of 0.7.
  engine.m_dStepover = m_nSwathe / 100.0;
  engine.SetCutterComp(0);
  mt.SetZsurf(m_dWorkSurface);
  mt.SetDepth(m_dWorkSurface - m_dFinalZ);
  mt.SetCldist(m_dWorkSurface + m_dFeedPlane);
  // Moves up to the clear plane if the tool is below it; a tool already higher is not brought
  // down.
  if (mt.dblClearPlane > mt.GetPosition(mt.nTurret).z) mt.GotoZ(mt.dblClearPlane, FALSE);
  if (pDoc && pDoc->GetWorkGroupCount() > 0) {
    if (m_bUseContours && !m_strContour.IsEmpty()) {
      // The whole text as one name: a list of several sets no origin.
      CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
      // The origin comes from the work group of the contour's fixture offset. If the contour or
      // the group is not found, the origin stays as it is.
      if (const CGeometry* contour = doc ? doc->FindGeometry(m_strContour.GetString(), CGeometry::kContour) : nullptr)
        if (const CNcWorkGroup* group = pDoc->FindWorkGroup(contour->m_nFixtureOffset))
          mt.SetOrigin(group->ptOrigin, group->nNumber);
    } else {
      ApplyNcWorkOffset(pDoc, &mt);
    }
  }
  const int passes = m_nPasses;
  // With no passes the step is 0, which avoids a division by zero, and the loop below does not
  // run.
  const double total = m_dWorkSurface - m_dFinalZ, step = passes > 0 ? total / passes : 0.0;
  // The z of the two corners is no position of the corner: the first carries the total depth, the
  // second the work surface.
  mt.Skimcut(C3dPoint(m_dMinX, m_dMinY, total), C3dPoint(m_dMaxX, m_dMaxY, m_dWorkSurface), m_dFeedPlane,
             m_nSwathe / 100.0, m_bAlongX, m_bTwoWay, passes);
  // The level is 1 while the engine runs the passes. A failed pass leaves the loop by break, not
  // by return, so that the level is put back to 0 and the cycle is ended in that case too.
  g_RecordLevel = 1;
  // A surface at 10, a final Z of 4 and 3 passes give a step of 2: the passes go from 10 to 8, 8
  // to 6 and 6 to 4. With a feed plane of 5 they start from 15, 13 and 11.
  double top = m_dWorkSurface, z = m_dWorkSurface - step;
  for (int k = 1; k <= passes; ++k) {
    C3dRect area(C3dPoint(m_dMinX, m_dMinY, 0.0), C3dPoint(m_dMaxX, m_dMaxY, 0.0));
    // The engine is asked for one pass per call, since this loop does the stepping in Z.
    if (!ReportEngineStatus(engine.Skimcut(m_dFeedPlane + top, z, m_dFeedPlane, area, m_bAlongX, m_bTwoWay, 1))) {
      g_AbortFlag = true;
      break;
    }
    top -= step;
    z -= step;
  }
  g_RecordLevel = 0;
  mt.EndCycle();
}
