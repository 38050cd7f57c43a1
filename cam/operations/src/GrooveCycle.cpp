/*
 * Runs, stores and edits a lathe groove that is cut radially or, as a trepan, along Z, with its
 * corners given as numbers or as expressions. Execute checks tool, spindle, feed and sizes;
 * MachineGroove then cuts a plain groove, or roughs towards a named profile and finishes along it
 * with a Proturn operation, testing the shared g_AbortFlag and g_UserCancel between the steps. The
 * expression form writes its evaluated values into the inherited corner points and then runs the
 * base class. In those points x holds Z and y holds X.
 */
#include "operations/GrooveCycle.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "ncops/NcOperation.h"
#include "operations/GrooveTrim.h"
#include "operations/LatheMoves.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "operations/Partoff.h"
#include "operations/PatternLoading.h"
#include "operations/Proturn.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/Geometry.h"

// Both classes use schema 1. Optional data is marked by bits in the version word that Serialize
// writes, not by the schema number.
IMPLEMENT_SERIAL(CNC_GrooveCycle, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_GrooveCycleExpr, CNC_GrooveCycle, 1)

const char* const CNC_GrooveCycle::kTrepanSideChanged =
    "An existing Groove/Trepan cycle specifies \"Internal working\"\n"
    "This option is no longer available for Trepanning and the cycle has been changed.\n\n"
    "Please check that it works as expected and modify the cycle if necessary";

void RegisterGrooveMessages() {
  // The initialiser of a local static runs once, so methods that need a text can call this first
  // without adding the table again.
  static const bool done = [] {
    RegisterPartoffMessages();
    RegisterLatheOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33371 \"Grooving tool, Partoff blade, Button node Turn tool.\"\n"
        "33385 \"Axial grooving tool or button nose boring tool.\"\n"
        "33415 \"Toczenie rowków\"\n"
        "33426 \"Czołowe\"\n"
        "33687 \"Bieżąca szerokość narzędzia jest większa niż szerokość rowka.\"\n"
        "33688 \"There is not enough room in the groove to machine the root fillets. Try a narrower tool.\"\n"
        "33689 \"The Lip / Root radii must be less than the width of the tool\"\n"
        "33690 \"Root fillets should be greater than the tool tip radius (for the current tool type).\"\n"
        "34195 \"Cykl Toczenia Rowków\"\n");
    return true;
  }();
  (void)done;
}

namespace {

// The archive's flag word and version bits.
constexpr uint32_t kPlungeBit = 0x1, kRetractBit = 0x2, kLeaveFinishBit = 0x4, kFaceAndSideBit = 0x8;
// Each bit says that a block is present in the stream: 1 for the profile name, 2 for the two
// allowances.
constexpr int32_t kProfileVersionBit = 0x1, kAllowanceVersionBit = 0x2;

// A tool as wide as the groove, within this.
constexpr double kWidthTolerance = 1e-5;

// The name of the trimmed profile copy that the finishing pass runs over;
// the braces let the turning-side test orient it like the named profile.
CString FinishProfileName(const CString& profile) {
  // A profile named P1 gives {{CNC DoFinishGroove Profile Finish}P1}.
  return CString::Formatted("{{CNC DoFinishGroove Profile Finish}%s}", profile.GetString());
}

// Both directions must keep the same order of x, y and z.
void SerializePoint(CArchive& ar, C3dPoint& p) {
  if (ar.IsStoring()) {
    ar << p.x << p.y << p.z;
  } else {
    ar >> p.x >> p.y >> p.z;
  }
}

CString Corner(const CString& z, const CString& x) {
  return CString::Formatted("Z%s X%s", z.GetString(), x.GetString());
}

}  // namespace

// ---------------------------------------------------------------------------
// Archive and texts

void CNC_GrooveCycle::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // An empty profile name gives version 0, and then neither the name nor the allowances are
    // written. A cycle without a profile therefore comes back with zero allowances.
    const int32_t version = m_strProfile.IsEmpty() ? 0 : kProfileVersionBit | kAllowanceVersionBit;
    const uint32_t flags = (m_bPlunge ? kPlungeBit : 0) | (m_bRetractAtFeed ? kRetractBit : 0) |
                           (m_bLeaveFinish ? kLeaveFinishBit : 0) | (m_bFaceAndSide ? kFaceAndSideBit : 0);
    ar << version << m_dLip1 << m_dLip2 << m_dRoot1 << m_dRoot2 << flags << m_nSide << m_bRadial;
    if (version & kProfileVersionBit) ar << m_strProfile;
    if (version & kAllowanceVersionBit) ar << m_dAllowanceX << m_dAllowanceZ;
    SerializePoint(ar, m_ptCycleStart);
    SerializePoint(ar, m_ptCycleEnd);
    return;
  }
  // Reading goes into a copy that is assigned only at the end, so a read that throws part way
  // leaves this cycle as it was.
  CNC_GrooveCycle loaded(*this);
  int32_t version = 0;
  uint32_t flags = 0;
  ar >> version >> loaded.m_dLip1 >> loaded.m_dLip2 >> loaded.m_dRoot1 >> loaded.m_dRoot2 >> flags >> loaded.m_nSide >>
      loaded.m_bRadial;
  // Each flag becomes exactly 0 or 1: a word of 0x5 sets plunge and leave-finish and clears the
  // other two.
  loaded.m_bPlunge = (flags & kPlungeBit) ? 1 : 0;
  loaded.m_bRetractAtFeed = (flags & kRetractBit) ? 1 : 0;
  loaded.m_bLeaveFinish = (flags & kLeaveFinishBit) ? 1 : 0;
  loaded.m_bFaceAndSide = (flags & kFaceAndSideBit) ? 1 : 0;
  // A block whose bit is clear is not in the stream, so its fields are reset instead of keeping
  // the values copied from this object.
  loaded.m_strProfile.Empty();
  if (version & kProfileVersionBit) ar >> loaded.m_strProfile;
  loaded.m_dAllowanceX = loaded.m_dAllowanceZ = 0.0;
  if (version & kAllowanceVersionBit) ar >> loaded.m_dAllowanceX >> loaded.m_dAllowanceZ;
  SerializePoint(ar, loaded.m_ptCycleStart);
  SerializePoint(ar, loaded.m_ptCycleEnd);
  // A trepan stored with side 0 becomes side 1, and the user is told once the loaded data is in
  // place. A radial groove keeps side 0.
  const bool converted = loaded.m_bRadial == 0 && loaded.m_nSide == 0;
  if (converted) loaded.m_nSide = 1;
  static_cast<CNC_GrooveCycle&>(*this) = loaded;
  if (converted) AfxMessageBox(kTrepanSideChanged, MB_OK | MB_ICONEXCLAMATION);
}

void CNC_GrooveCycle::GetOpName(CString& name) {
  RegisterGrooveMessages();
  name = LoadResString(IDS_GROOVE_NAME);
}

void CNC_GrooveCycle::GetOpParameters(CString& text) {
  RegisterGrooveMessages();
  text = CString::Formatted(
      "%s, %s From %s To %s", LoadResString(m_bRadial > 0 ? IDS_GROOVE_RADIAL : IDS_GROOVE_TREPAN).GetString(),
      LatheSideText(m_nSide).GetString(),
      Corner(FormatLength(m_ptCycleStart.x), FormatDiameter(m_ptCycleStart.y)).GetString(),
      Corner(FormatLength(m_ptCycleEnd.x), FormatDiameter(m_ptCycleEnd.y)).GetString());
}

CNC_Data* CNC_GrooveCycle::Clone() { return CloneOperation(*this); }

// Sorts the corners, so start and end may be given either way round and low still holds the
// smaller Z and X.
C3dRect CNC_GrooveCycle::GetGrooveRect() const {
  return C3dRect(C3dPoint(std::min(m_ptCycleStart.x, m_ptCycleEnd.x), std::min(m_ptCycleStart.y, m_ptCycleEnd.y), 0),
                 C3dPoint(std::max(m_ptCycleStart.x, m_ptCycleEnd.x), std::max(m_ptCycleStart.y, m_ptCycleEnd.y), 0));
}

// The width is measured across the cut: along Z for a radial groove, along X for a trepan. Corners
// (-10, 25) and (-14, 10) give 4 for the first and 15 for the second.
double CNC_GrooveCycle::GetGrooveWidth() const {
  const C3dRect g = GetGrooveRect();
  return m_bRadial ? g.Width() : g.Height();
}

// ---------------------------------------------------------------------------
// Edit

namespace {

// The groove cycle's fields its sheet shows under the same meaning, both ways
// (kToSheet, kFromSheet); the cycle's points are the caller's.
template <class Op, class Fields, class Sync>
void SyncGrooveFields(Op& op, Fields& f, Sync sync) {
  // Op and Fields are deduced, so one list serves a const operation with kToSheet and const fields
  // with kFromSheet. A field left out here would lose its edits.
  sync(op.m_dLip1, f.lip1);
  sync(op.m_dLip2, f.lip2);
  sync(op.m_dRoot1, f.root1);
  sync(op.m_dRoot2, f.root2);
  sync(op.m_dAllowanceX, f.allowanceX);
  sync(op.m_dAllowanceZ, f.allowanceZ);
  sync(op.m_bRetractAtFeed, f.retractAtFeed);
  sync(op.m_bPlunge, f.plunge);
  sync(op.m_nSide, f.side);
  sync(op.m_bRadial, f.radial);
  sync(op.m_bLeaveFinish, f.leaveFinish);
  sync(op.m_bFaceAndSide, f.faceAndSide);
  sync(op.m_strProfile, f.profile);
}

}  // namespace

void CNC_GrooveCycle::ToFields(CGrooveFields& f) const {
  f.start = m_ptCycleStart;
  f.end = m_ptCycleEnd;
  SyncGrooveFields(*this, f, kToSheet);
}

void CNC_GrooveCycle::FromFields(const CGrooveFields& f) {
  m_ptCycleStart = C3dPoint(f.start.x, f.start.y, 0.0);
  m_ptCycleEnd = C3dPoint(f.end.x, f.end.y, 0.0);
  SyncGrooveFields(*this, f, kFromSheet);
}

// The call can write m_strProfile directly; its other outputs are dropped. Without an operation
// document the name stays as it is.
void CNC_GrooveCycle::TakeDefaultProfile(CNcDocument* pDoc) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  double surface = 0, depth = 0, plane = 0;
  int spans = 0;
  if (doc) doc->GetDefaultGeometry(CGeometry::kProfile, m_strProfile, surface, depth, plane, spans);
}

// The high 16 bits of the pick word tell which field the pick was made for: 0x20000 gives 2, the
// end corner. The same number is returned so that the expression form knows which texts to
// replace; 0 means that nothing was applied.
int CNC_GrooveCycle::ApplyPick(CNcDocument* pDoc) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (!doc || doc->GetPickWord() == 0 || doc->GetPickedText().IsEmpty()) return 0;
  const int kind = static_cast<int>(doc->GetPickWord() >> 16);
  switch (kind) {
    case 1: m_ptCycleStart = doc->GetPickedPoint(); return 1;
    case 2: m_ptCycleEnd = doc->GetPickedPoint(); return 2;
    case 3: m_strProfile = doc->GetPickedText(); return 3;
    default: return 0;
  }
}

// A code whose high 16 bits are 3 or more asks for a profile, a smaller one for a point. These
// numbers must agree with the cases in ApplyPick.
void CNC_GrooveCycle::RequestPick(CNcDocument* pDoc, const CGrooveFields& f, int& pickRequest, int& promptId) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  pickRequest = f.nPickCode;
  const bool profile = (f.nPickCode >> 16) >= 3;
  promptId = profile ? IDS_OPS_PICK_PROFILE : IDS_OPS_PICK_POINT;
  if (doc) doc->SetPickFilter(profile ? 16 : 0);
}

// A pick takes two calls: the first ends with NC_DIALOG_PICK and fills pickRequest and promptId, a
// later one finds the picked item in the document and applies it before the sheet is filled.
// promptId is written only when a pick is requested.
int CNC_GrooveCycle::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  SetExpressionDocument(pDoc);
  if (bNew) TakeDefaultProfile(pDoc);
  ApplyPick(pDoc);
  pickRequest = 0;
  CGrooveFields f;
  ToFields(f);
  const int result = RunNcDialog(pDoc, f);
  // The values are stored on NC_DIALOG_PICK as well, or the edits made so far would be lost when
  // the dialog closes for the pick.
  if (result != NC_DIALOG_CANCEL) FromFields(f);
  if (result == NC_DIALOG_PICK) RequestPick(pDoc, f, pickRequest, promptId);
  return result;
}

// ---------------------------------------------------------------------------
// Execution

void CNC_GrooveCycle::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  RegisterGrooveMessages();
  CMachineTool& mt = *pMcn;
  CString name;
  GetOpName(name);

  // The tool: a grooving (radial) or face-grooving (trepan) tool, or a
  // turning or button tool standing square to the cut.
  const int tool = mt.GetToolType();
  double primary = 0.0, included = 0.0;
  mt.GetToolAngles(primary, included);
  const bool radial = m_bRadial != 0;
  // The angles are compared exactly, with no tolerance. A radial cut needs a primary angle of 90
  // or 270, a trepan 0 or 180, and both need an included angle of 0.
  const bool squareTool = (tool == TOOL_Turning || tool == TOOL_Button) && included == 0.0 &&
                          (radial ? primary == 90.0 || primary == 270.0 : primary == 0.0 || primary == 180.0);
  if (tool != (radial ? TOOL_Grooving : TOOL_FaceGrooving) && !squareTool)
    return RefuseOperation(IDS_OPS_WRONG_TOOL, name, LoadResString(radial ? IDS_GROOVE_TOOLS : IDS_TREPAN_TOOLS));
  if (mt.nSpindleDir == SPINDLE_STOPPED) return RefuseOperation(IDS_PATH_FACE_SPINDLE_STOPPED);
  // The negated comparison also refuses a feed that is NaN.
  if (!(mt.dblFeed > 0.0)) return RefuseOperation(IDS_OPS_FEED_ZERO, name);

  const double w = mt.GetToolWidth();
  // The width serves two tests: the tool must fit the whole groove and also the room between the
  // roots. A groove of 6 with roots of 1 and 1 leaves 4, so a tool of 5 passes the first and fails
  // the second.
  const double gw = GetGrooveWidth();
  if (!(w > 0.0)) return RefuseOperation(IDS_GROOVE_TOOL_WIDTH, name);
  if (w - kWidthTolerance > gw) return RefuseOperation(IDS_GROOVE_TOOL_WIDER, name);
  // The roots as stored: a chamfer's negative size widens the room.
  if (gw - (m_dRoot1 + m_dRoot2) < w - kWidthTolerance) return RefuseOperation(IDS_GROOVE_ROOT_ROOM, name);

  // The lip and root size tests below are for cycles without a profile; with one, the profile just
  // has to be found.
  if (!m_strProfile.IsEmpty()) {
    if (!FindLatheProfile(GetNcOperationDocument(pDoc), m_strProfile)) return;
  } else if (tool == TOOL_Grooving || tool == TOOL_FaceGrooving) {
    const double largest =
        std::max({std::fabs(m_dLip1), std::fabs(m_dRoot1), std::fabs(m_dRoot2), std::fabs(m_dLip2)});
    if (largest > w) return RefuseOperation(IDS_GROOVE_DETAIL_SIZE, name);
  } else if (m_dRoot1 != 0.0 || m_dRoot2 != 0.0) {
    // A tool cannot form an inside radius smaller than its own tip, so both roots must reach the
    // tip radius. Two zero roots skip this test.
    const double tip = mt.GetToolTipRadius();
    if (m_dRoot1 < tip || m_dRoot2 < tip) return RefuseOperation(IDS_GROOVE_ROOT_TIP, name);
  }
  MachineGroove(pDoc);
}

// A tool that fills the groove has no sideways room to follow a profile, so it gets the plain cut
// even when a profile is named. Otherwise the groove is roughed, finished with the allowances left
// on and, if an allowance is nonzero and m_bLeaveFinish is clear, finished again down to the
// profile.
void CNC_GrooveCycle::MachineGroove(CNcDocument* pDoc) {
  const double w = pMcn->GetToolWidth();
  if (w + kWidthTolerance >= GetGrooveWidth() || m_strProfile.IsEmpty()) return PlainGroove(pDoc);
  // The passes return nothing and signal failure through g_AbortFlag, so it has to be tested after
  // each one that another may follow.
  const auto stopped = [] { return g_AbortFlag || g_UserCancel; };
  RoughToProfile(pDoc);
  if (stopped()) return;
  FinishProfile(pDoc, true);
  if (stopped()) return;
  if ((m_dAllowanceZ != 0.0 || m_dAllowanceX != 0.0) && !m_bLeaveFinish) FinishProfile(pDoc, false);
}

// The engine gets no contour here, so the corners, lips and roots alone describe the groove.
void CNC_GrooveCycle::PlainGroove(CNcDocument* pDoc) {
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  CDocumentWorkGroups groups(pDoc);
  engine.m_pDoc = &groups;
  CutGroove(engine, m_ptCycleStart, m_ptCycleEnd);
}

void CNC_GrooveCycle::CutGroove(CPathEngine& engine, C3dPoint start, C3dPoint end) {
  const CEngineStatus status =
      m_bRadial ? engine.RadialGroove(start, end, m_dLip1, m_dLip2, m_dRoot1, m_dRoot2, m_bPlunge, m_nSide, m_bRadial,
                                      m_bRetractAtFeed)
                : engine.AxialTrepan(start, end, m_dLip1, m_dLip2, m_dRoot1, m_dRoot2, m_bPlunge, m_nSide, 0,
                                     m_bRetractAtFeed);
  // Raising the flag keeps MachineGroove from going on to the finishing passes.
  if (!ReportEngineStatus(status)) g_AbortFlag = true;
}

// Mirroring follows the load because it acts on the contour held by the engine. A failed load
// clears the lists so that no partial contour stays behind.
bool CNC_GrooveCycle::LoadProfile(CPathEngine& engine, const CGeometry& profile, int reverse, int mirror) {
  if (engine.LoadContourSpans(profile, 1, 1, 0.0, 0.0, profile.GetCount(), 1.0, 0.0, reverse != 0) != 0) {
    engine.ClearWorkLists();
    return false;
  }
  if (mirror) engine.MirrorContourY();
  return true;
}

// Prepares the profile as a contour in the engine and then cuts the groove with that same engine.
// A fresh one, as in PlainGroove, would not hold the prepared contour.
void CNC_GrooveCycle::RoughToProfile(CNcDocument* pDoc) {
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  CDocumentWorkGroups groups(pDoc);
  engine.m_pDoc = &groups;
  const double r = pMcn->GetToolTipRadius();
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* profile = doc ? doc->FindGeometry(m_strProfile.GetString(), CGeometry::kProfile) : nullptr;
  // The early exits go through here, because without the flag MachineGroove would start to finish
  // a groove that was not roughed.
  const auto fail = [&] {
    engine.ClearWorkLists();
    g_AbortFlag = true;
  };
  if (!profile) return fail();

  int reverse = 0, mirror = 0, direction = -1;
  C3dRect extent;
  // Decides whether the profile must be reversed or mirrored, and gives the signed direction used
  // for the engine's side and for both offsets below.
  engine.GetTurningSide(*profile, m_nSide != 0, &reverse, &mirror, &direction, extent);
  if (engine.m_nError != 0) return fail();
  engine.SetFincut(m_dAllowanceX, m_dAllowanceZ);
  engine.m_dToolDiameter = 2.0 * r;
  engine.m_nSide = direction;
  engine.SetCutterComp(1);
  engine.m_bRollCorners = 1;
  engine.m_bAvoidUndercuts = 0;
  if (!LoadProfile(engine, *profile, reverse, mirror)) {
    RegisterGrooveMessages();
    RefuseOperation(IDS_GROOVE_PROFILE_LOAD);
    return fail();
  }
  engine.TransformContour();
  if (engine.PrepareContour() != 0) return fail();
  // Allowance plus tip radius, signed by the direction: 0.2 and 0.4 with direction -1 give -0.6.
  const double zOffset = (m_dAllowanceZ + r) * direction;
  const double xOffset = (m_dAllowanceX + r) * direction;
  engine.SetContourZ(0.0);

  // A closed profile starts outside the groove.
  if (engine.IsContourClosed()) {
    // Spans move from head to tail until the head starts outside the groove. If the contour lies
    // on the other side of the axis, the rectangle is mirrored for the comparison. The count n
    // ends the loop when every start lies inside.
    const int n = engine.m_lstContour.GetCount();
    C3dRect g = GetGrooveRect();
    const C3dRect contourExtent = engine.m_lstContour.GetExtent();
    if ((g.Centroid().y > 0.0) != (contourExtent.Centroid().y > 0.0)) g.MirrorY();
    for (int i = 0; i < n && engine.m_lstContour.GetHeadNode(); ++i) {
      if (!g.Contains(engine.m_lstContour.GetHeadNode()->pSpan->m_ptStart)) break;
      engine.m_lstContour.RotateHeadToTail();
    }
  }
  engine.UpdateExtent(false);
  if (engine.TurnFinishPasses(zOffset, xOffset, true, false, reverse != 0, false, m_bFaceAndSide ? 3 : 0) != 0)
    g_AbortFlag = true;

  // The allowances shrink the rectangle before it is cut. With Z -20 to -10, X 15 to 25 and
  // allowances of 0.1 in Z and 0.2 in X, a radial groove becomes Z -19.9 to -10.1 and X 15.2 to
  // 25: in X only the edge nearer the axis moves. A trepan becomes Z -19.9 to -10 and X 15.2 to
  // 24.8.
  C3dRect limits = GetGrooveRect();
  limits.low.x += m_dAllowanceZ;
  if (m_bRadial) {
    limits.high.x -= m_dAllowanceZ;
    if (limits.Centroid().y > 0.0)
      limits.low.y += m_dAllowanceX;
    else
      limits.high.y -= m_dAllowanceX;
  } else {
    limits.low.y += m_dAllowanceX;
    limits.high.y -= m_dAllowanceX;
  }
  CutGroove(engine, C3dPoint(limits.low.x, limits.low.y, 0.0), C3dPoint(limits.high.x, limits.high.y, 0.0));
}

// Runs one finishing pass as a temporary CNC_Proturn over the part of the profile inside the
// groove. Mirroring and trimming are done on clones, so the profile held by the document is not
// changed.
void CNC_GrooveCycle::FinishProfile(CNcDocument* pDoc, bool withAllowances) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* profile = doc ? doc->FindGeometry(m_strProfile.GetString(), CGeometry::kProfile) : nullptr;
  if (!profile) return;

  CNC_Proturn finish;
  finish.m_dAllowanceX = withAllowances ? m_dAllowanceX : 0.0;
  finish.m_dAllowanceZ = withAllowances ? m_dAllowanceZ : 0.0;
  finish.m_dLeadInDist = finish.m_dLeadOutDist = 0.0;
  finish.m_nLeadInType = finish.m_nLeadOutType = 0;
  finish.m_bBackward = 0;
  finish.m_nDirection = 1;
  finish.m_nSide = m_nSide;
  finish.m_bRapidToStart = 1;
  finish.m_bRollCorners = 1;
  finish.m_bPartSurface = 0;
  finish.m_bAvoidUndercuts = 0;
  finish.m_nFaceAndSide = m_bFaceAndSide ? 3 : 0;

  const C3dRect g = GetGrooveRect();
  std::unique_ptr<CGeometry> copy(profile->Clone());
  if (!copy) return;
  // A profile on the other side of the axis is brought over to the groove so that the two can be
  // compared. Mirroring turns clockwise travel into anticlockwise, and Reverse turns it back.
  const bool mirrored = (g.Centroid().y >= 0.0) != (copy->GetExtent().Centroid().y >= 0.0);
  if (mirrored) {
    copy->MirrorY();
    copy->Reverse();
  }
  // FindRectEntryExit leaves a point alone when nothing meets the rectangle. A point that is still
  // unset keeps its default: span 1 at 0 for the start, the last span at 1 for the end.
  C3dPoint a = UnsetTrimPoint(), b = UnsetTrimPoint();
  FindRectEntryExit(*copy, g, a, b);
  finish.m_nStartSpan = 1;
  finish.m_dStartPos = 0.0;
  finish.m_nStartPercent = 0;
  if (!IsUnsetTrimPoint(a)) {
    int span = 1;
    double fraction = 0.0;
    // Spans count from 1 and the position is a share of the span's length: a hit 4 along a third
    // span of length 10 gives span 3 at 0.4.
    if (LocateOnGeometry(*copy, a, span, fraction)) {
      finish.m_nStartSpan = span;
      finish.m_dStartPos = fraction;
    }
  }
  finish.m_nEndSpan = copy->GetCount();
  finish.m_dEndPos = 1.0;
  finish.m_nEndPercent = 100;
  if (!IsUnsetTrimPoint(b)) {
    int span = copy->GetCount();
    double fraction = 1.0;
    if (LocateOnGeometry(*copy, b, span, fraction)) {
      finish.m_nEndSpan = span;
      finish.m_dEndPos = fraction;
    }
  }
  finish.m_dStartDist = finish.m_dEndDist = 0.0;
  finish.m_strProfile = copy->m_strName;

  const CString trimmedName = FinishProfileName(m_strProfile);
  // A profile wholly inside the rectangle is run under its own name. Otherwise a trimmed clone
  // goes into the document, since finish is given its geometry by name.
  if (!g.Contains(copy->GetExtent())) {
    CGeometry* trimmed = copy->Clone();
    if (trimmed) {
      trimmed->m_strName = trimmedName;
      TrimGeometryToRect(*trimmed, g);
      // Trimming was done on the groove's side; the same two steps put the clone back on the
      // profile's own side.
      if (mirrored) {
        trimmed->MirrorY();
        trimmed->Reverse();
      }
      doc->AddGeometry(trimmed);
      finish.m_strProfile = trimmedName;
      // The limits found above count the untrimmed spans and do not fit the clone, which is run
      // from end to end.
      finish.m_nStartSpan = 1;
      finish.m_dStartPos = 0.0;
      finish.m_nEndSpan = trimmed->GetCount();
      finish.m_dEndPos = 1.0;
    }
  }

  const C3dPoint p1 = pMcn->GetPosition(pMcn->nTurret);
  finish.SetMachineTool(pMcn);
  finish.Execute(pDoc);
  const C3dPoint p2 = pMcn->GetPosition(pMcn->nTurret);
  if (m_bRadial) {
    // With a nonzero side the tool returns to its starting Y if the pass left it nearer the axis:
    // 30 before and 20 after moves back to 30. With side 0 it returns if it ended farther out, as
    // from 10 to 15. Absolute values make this hold on both sides of the axis.
    const bool back = m_nSide != 0 ? std::fabs(p1.y) > std::fabs(p2.y) : std::fabs(p1.y) < std::fabs(p2.y);
    if (back) pMcn->GotoY(p1.y, 1);
  }
  // The clone must go before the next pass, which may add another under the same name.
  doc->RemoveGeometryByName(trimmedName.GetString(), CGeometry::kProfile);
}

// ---------------------------------------------------------------------------
// The expression form

void CNC_GrooveCycleExpr::Serialize(CArchive& ar) {
  // The base part comes first, then a reserved zero, then the texts for start Z, start X, end Z
  // and end X. The reader takes the reserved word and ignores it; without it the texts would be
  // read from the wrong place.
  if (ar.IsStoring()) {
    CNC_GrooveCycle::Serialize(ar);
    ar << int32_t{0};
    for (CExprString* e : {&m_exStartZ, &m_exStartX, &m_exEndZ, &m_exEndX}) e->Serialize(ar);
    return;
  }
  CNC_GrooveCycleExpr loaded(*this);
  // The qualified call reads just the base part into the copy; a virtual call would enter this
  // method again.
  loaded.CNC_GrooveCycle::Serialize(ar);
  int32_t reserved = 0;
  ar >> reserved;
  for (CExprString* e : {&loaded.m_exStartZ, &loaded.m_exStartX, &loaded.m_exEndZ, &loaded.m_exEndX})
    e->Serialize(ar);
  *this = loaded;
}

// Built from the expressions and not from the corner points, which may still hold values from
// before the last evaluation.
void CNC_GrooveCycleExpr::GetOpParameters(CString& text) {
  RegisterGrooveMessages();
  text = CString::Formatted(
      "%s, %s From %s To %s", LoadResString(m_bRadial > 0 ? IDS_GROOVE_RADIAL : IDS_GROOVE_TREPAN).GetString(),
      LatheSideText(m_nSide).GetString(),
      Corner(FormatExprLength(m_exStartZ), FormatExprLength(m_exStartX)).GetString(),
      Corner(FormatExprLength(m_exEndZ), FormatExprLength(m_exEndX)).GetString());
}

CNC_Data* CNC_GrooveCycleExpr::Clone() { return CloneOperation(*this); }

void CNC_GrooveCycleExpr::Evaluate(CNcDocument* pDoc) {
  for (CExprString* e : {&m_exStartZ, &m_exStartX, &m_exEndZ, &m_exEndX}) e->Evaluate(pDoc);
}

bool CNC_GrooveCycleExpr::EvaluateLimits(CNcDocument* pDoc) {
  return EvaluatePendingExpressions(pDoc, {&m_exStartZ, &m_exStartX, &m_exEndZ, &m_exEndX});
}

// Copies whatever values the expressions hold, with no test of success, so an evaluation has to
// come first.
void CNC_GrooveCycleExpr::ApplyLimitValues() {
  m_ptCycleStart = C3dPoint(m_exStartZ.GetValue(), m_exStartX.GetValue(), 0.0);
  m_ptCycleEnd = C3dPoint(m_exEndZ.GetValue(), m_exEndX.GetValue(), 0.0);
}

void CNC_GrooveCycleExpr::Execute(CNcDocument* pDoc) {
  // On failure the corner points keep their former values and nothing is cut.
  if (!EvaluateLimits(pDoc)) {
    RegisterGrooveMessages();
    RefuseOperation(IDS_OP_EXPRESSION_FAILED);
    return;
  }
  ApplyLimitValues();
  CNC_GrooveCycle::Execute(pDoc);
}

// The cast hands CloneOperation the plain cycle, whose corners are numbers by then. A failed
// evaluation marks the document, if there is one, and the clone is still made from the values at
// hand.
CNC_Data* CNC_GrooveCycleExpr::CreateExecutable(CNcDocument* pDoc, int& more) {
  more = 0;
  if (!EvaluateLimits(pDoc) && pDoc) pDoc->SetExpressionError(TRUE);
  ApplyLimitValues();
  return CloneOperation(static_cast<const CNC_GrooveCycle&>(*this));
}

int CNC_GrooveCycleExpr::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  SetExpressionDocument(pDoc);
  if (bNew) TakeDefaultProfile(pDoc);
  // A picked corner replaces its two expressions by the numbers.
  switch (ApplyPick(pDoc)) {
    // The second argument is 0 for a Z text and 1 for an X text. A picked profile needs nothing
    // here, as ApplyPick has already stored its name.
    case 1:
      m_exStartZ = CExprString(m_ptCycleStart.x, 0);
      m_exStartX = CExprString(m_ptCycleStart.y, 1);
      break;
    case 2:
      m_exEndZ = CExprString(m_ptCycleEnd.x, 0);
      m_exEndX = CExprString(m_ptCycleEnd.y, 1);
      break;
    default:
      break;
  }
  pickRequest = 0;
  CGrooveFields f;
  ToFields(f);
  f.bExpression = true;
  f.exStartZ = m_exStartZ;
  f.exStartX = m_exStartX;
  f.exEndZ = m_exEndZ;
  f.exEndX = m_exEndX;
  const int result = RunNcDialog(pDoc, f);
  if (result != NC_DIALOG_CANCEL) {
    // FromFields covers the shared fields only, so the four texts are copied separately. Execute
    // later overwrites the corner points from them.
    FromFields(f);
    m_exStartZ = f.exStartZ;
    m_exStartX = f.exStartX;
    m_exEndZ = f.exEndZ;
    m_exEndX = f.exEndX;
  }
  if (result == NC_DIALOG_PICK) RequestPick(pDoc, f, pickRequest, promptId);
  return result;
}
