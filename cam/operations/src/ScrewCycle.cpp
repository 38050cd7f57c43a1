/*
 * Cuts a thread on a lathe: keeps the thread's points, depth and cut counts, reads them from an
 * archive or a legacy record, lets a sheet edit them and hands them to the path engine. Execute
 * runs its checks first, then sets the feed to the lead worked out by ScrewLead, and builds the
 * engine once that feed has gone through. The thread points hold the axial position in x and the
 * radial one in y, which the texts show as Z and X.
 */
#include "operations/ScrewCycle.h"

#include <cmath>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "ncops/NcToolOps.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "operations/TurnCycle.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"

IMPLEMENT_SERIAL(CNC_ScrewCycle, CNC_Data, 1)

double ScrewLead(double pitch, int pitchMode, int starts) {
  // Gives the advance per revolution. A pitch of 1.5 with 2 starts gives 3.0; 8 threads per inch
  // with 2 starts give 25.4 / 8 * 2 = 6.35. In the default mode the value already is the lead, so
  // the starts do not count. The TPI case divides by the pitch, so a caller must rule out 0 first.
  switch (pitchMode) {
    case SCREW_PITCH_PITCH:
      return pitch * starts;
    case SCREW_PITCH_TPI:
      return 25.4 / pitch * starts;
    default:
      return pitch;
  }
}

CNC_ScrewCycle::CNC_ScrewCycle(CNcDocument* pDoc, const CNcLegacyRecord& record, double scale) {
  auto word = [&](int i) { return static_cast<int16_t>(record.Word(i)); };
  // Offsets are given in bytes and turned into float indexes: real(12) reads float 3.
  auto real = [&](int byte) { return static_cast<double>(record.Float(byte / 4)); };
  m_nSide = word(0);
  // Word 2 picks the mode: 1 is pitch, 2 is threads per inch, and other values fall back to lead.
  m_nPitchMode = word(2) == 1 ? SCREW_PITCH_PITCH : word(2) == 2 ? SCREW_PITCH_TPI : SCREW_PITCH_LEAD;
  m_nRoughCuts = word(3);
  m_nFinishCuts = word(4);
  m_nStarts = word(5);
  m_dThreadDepth = real(12) * scale;
  m_dPitch = real(16) * scale;
  m_dFeedAngle = real(20);
  m_ptThreadStart = C3dPoint(real(24) * scale, real(28) * scale, 0.0);
  m_ptThreadEnd = C3dPoint(real(32) * scale, real(36) * scale, 0.0);
  // The record kind tells which trailing values to read: run-off from kind 11 up, thread width for
  // kind 12 alone. Otherwise they are 0.
  m_dRunoff = record.nKind >= 11 ? real(40) * scale : 0.0;
  m_dThreadWidth = record.nKind == 12 ? real(44) * scale : 0.0;
  (void)pDoc;
}

void CNC_ScrewCycle::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // On load this first word is read as flags, and kWidthBit announces the width after the side.
    // The order must match the reads below.
    ar << kWidthBit << m_dThreadDepth << m_dFeedAngle << m_dRunoff << m_nRoughCuts << m_nFinishCuts << m_nStarts
       << m_dPitch << m_nPitchMode << m_nSide << m_dThreadWidth;
    m_ptThreadStart.Serialize(ar);
    m_ptThreadEnd.Serialize(ar);
    return;
  }
  // The reads fill a copy that replaces this object at the end, so an exception on the way leaves
  // the object unchanged.
  CNC_ScrewCycle loaded(*this);
  uint32_t version = 0;
  ar >> version >> loaded.m_dThreadDepth >> loaded.m_dFeedAngle >> loaded.m_dRunoff >> loaded.m_nRoughCuts >>
      loaded.m_nFinishCuts >> loaded.m_nStarts >> loaded.m_dPitch >> loaded.m_nPitchMode >> loaded.m_nSide;
  loaded.m_dThreadWidth = 0.0;
  // Without the bit the archive holds no width, and reading one would swallow the first bytes of
  // the start point.
  if (version & kWidthBit) ar >> loaded.m_dThreadWidth;
  loaded.m_ptThreadStart.Serialize(ar);
  loaded.m_ptThreadEnd.Serialize(ar);
  *this = loaded;
}

void CNC_ScrewCycle::GetOpName(CString& name) {
  RegisterLatheOperationMessages();
  name = LoadResString(IDS_SCREW_NAME);
}

void CNC_ScrewCycle::GetOpParameters(CString& text) {
  CString name;
  GetOpName(name);
  const auto point = [](const C3dPoint& p) {
    return CString::Formatted("Z%s X%s", FormatLength(p.x).GetString(), FormatDiameter(p.y).GetString());
  };
  text = CString::Formatted("%s, %s From %s To %s", name.GetString(), LatheSideText(m_nSide).GetString(),
                            point(m_ptThreadStart).GetString(), point(m_ptThreadEnd).GetString());
}

void CNC_ScrewCycle::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) { WriteStandardListing(file, indent); }
CNC_Data* CNC_ScrewCycle::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }
CNC_Data* CNC_ScrewCycle::Clone() { return CloneOperation(*this); }

int CNC_ScrewCycle::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL /*bNew*/) {
  RegisterLatheOperationMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (doc && doc->GetPickWord() != 0 && !doc->GetPickedText().IsEmpty()) {
    // The high half of the pick word names the point, 1 for the start and 2 for the end. It is
    // stored before the sheet's fields are filled, so the sheet opens with it.
    if ((doc->GetPickWord() >> 16) == 1) m_ptThreadStart = doc->GetPickedPoint();
    if ((doc->GetPickWord() >> 16) == 2) m_ptThreadEnd = doc->GetPickedPoint();
  }
  pickRequest = 0;
  CScrewcutFields f;
  // The points come back on Z 0.
  f.start = m_ptThreadStart;
  f.end = m_ptThreadEnd;
  const int result = RunSyncedSheet(pDoc, f, [&](auto sync) {
    sync(m_dThreadDepth, f.depth);
    sync(m_dThreadWidth, f.width);
    sync(m_dFeedAngle, f.feedAngle);
    sync(m_dRunoff, f.runoff);
    sync(m_dPitch, f.pitch);
    sync(m_nRoughCuts, f.roughCuts);
    sync(m_nFinishCuts, f.finishCuts);
    sync(m_nStarts, f.starts);
    sync(m_nPitchMode, f.pitchMode);
    sync(m_nSide, f.side);
  });
  // The points are not in the sync list and are copied back by hand, for a pick as well, so that
  // typed values survive it.
  if (result != NC_DIALOG_CANCEL) {
    m_ptThreadStart = C3dPoint(f.start.x, f.start.y, 0.0);
    m_ptThreadEnd = C3dPoint(f.end.x, f.end.y, 0.0);
  }
  if (result == NC_DIALOG_PICK) {
    pickRequest = f.nPickCode;
    promptId = IDS_OPS_PICK_POINT;
    if (doc) doc->SetPickFilter(0);
  }
  return result;
}

void CNC_ScrewCycle::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  RegisterLatheOperationMessages();
  CString name;
  GetOpName(name);
  const int tool = pMcn->GetToolType();
  if (tool != TOOL_Threading && tool != TOOL_Grooving)
    return RefuseOperation(IDS_OPS_WRONG_TOOL, name, LoadResString(IDS_SCREW_TOOLS));
  // The negated test refuses a NaN too, and keeps ScrewLead from dividing by 0.
  if (!(m_dPitch > 0.0)) return RefuseOperation(IDS_OPS_FEED_ZERO, name);
  // A thread width of 0 skips both tests, so tool width and cut depth are required just for a
  // given width.
  if (m_dThreadWidth > 0.0) {
    if (!(pMcn->GetToolWidth() > 0.0)) return RefuseOperation(IDS_SCREW_TOOL_WIDTH, name);
    if (!(pMcn->dblCutDepth > 0.0)) return RefuseOperation(IDS_TURN_CUT_DEPTH, name);
  }
  if (m_ptThreadStart.x == m_ptThreadEnd.x) return RefuseOperation(IDS_TURN_LIMITS, name);

  // The feed is the lead per revolution. A stopped spindle refuses it, and
  // a thread cut at another feed would be scrap: the cycle stops there.
  const double lead = ScrewLead(m_dPitch, m_nPitchMode, m_nStarts);
  CNC_FeedrateEx1 feed(lead, lead, 0);
  feed.SetMachineTool(GetMachineTool());
  feed.Execute(pDoc);
  if (g_AbortFlag) return;

  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  CString parameters;
  GetOpParameters(parameters);
  GetStatusSink().SetStatusText(CString::Formatted("%s %s", name.GetString(), parameters.GetString()).GetString());
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  engine.m_dCycleRetract = doc ? doc->GetDefaultFeedPlane() : 0.0;
  // The radial sign is dropped: y values of -10 and 10 cut the same thread.
  C3dPoint start(m_ptThreadStart.x, std::fabs(m_ptThreadStart.y), 0.0);
  C3dPoint end(m_ptThreadEnd.x, std::fabs(m_ptThreadEnd.y), 0.0);
  // The engine gets the pitch, mode and starts as entered; the lead serves the feed alone.
  engine.ScrewCycle(start, end, m_dThreadDepth, m_dThreadWidth, m_dFeedAngle, m_dRunoff, m_nRoughCuts, m_nFinishCuts,
                    m_nStarts, m_dPitch, m_nPitchMode, m_nSide);
}
