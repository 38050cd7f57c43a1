/*
 * Rough-cuts a lathe region between two limit points by facing, turning or following a profile,
 * optionally bounded by a raw material profile. The plain class holds the numbers and does the
 * cutting, the first derived class keeps the limits as expressions and copies their values into
 * the plain points, and the second adds moves before and after the cycle. Execute leads to
 * RunChecks, which fills missing values, refuses bad input and picks the cutting method that sets
 * up a path engine. Points and boxes hold Z in x and X in y throughout. Failures raise
 * g_AbortFlag, and the sequence with moves tests it between steps.
 */
#include "operations/TurnCycle.h"

#include <cmath>
#include <memory>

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
#include "ncops/NcMotion.h"
#include "ncops/NcOperation.h"
#include "operations/LatheOperationSupport.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "operations/PatternLoading.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/Geometry.h"
#include "toolpath/Span.h"

IMPLEMENT_SERIAL(CNC_TurnCycle, CNC_Data, 1)
IMPLEMENT_SERIAL(CNC_TurnCycleExpr, CNC_TurnCycle, 1)
IMPLEMENT_SERIAL(CNC_TurnCycle2Expr, CNC_TurnCycleExpr, 1)

namespace {

// Edges of the limits and the profile closer than this count as touching, not overlapping.
constexpr double kTouch = 1e-5;

bool IsTurningTool(int type) {
  return type == TOOL_Turning || type == TOOL_BoringBar || type == TOOL_Grooving || type == TOOL_FaceGrooving ||
         type == TOOL_Button;
}

// X is stored in y, so this averages the y values. The sign tells on which side of the axis a box
// lies: 10 to 30 gives 20, and -30 to -10 gives -20.
double CentreX(const C3dRect& r) { return (r.low.y + r.high.y) / 2.0; }

// Negating swaps the two y bounds, so they are exchanged to keep low below high: 10 to 30 becomes
// -30 to -10.
C3dRect MirrorY(const C3dRect& r) {
  return C3dRect(C3dPoint(r.low.x, -r.high.y, 0.0), C3dPoint(r.high.x, -r.low.y, 0.0));
}

// Removes the run's temporary boundary on every way out.
class CTemporaryGeometry {
 public:
  CTemporaryGeometry(CNcOperationDocument* doc, CGeometry* geometry) : m_doc(doc), m_geometry(geometry) {}
  // Nothing is removed unless both the document and the geometry are present.
  ~CTemporaryGeometry() {
    if (m_doc && m_geometry) m_doc->RemoveGeometry(m_geometry);
  }
  // Copying is disabled because two holders would remove the same geometry twice.
  CTemporaryGeometry(const CTemporaryGeometry&) = delete;
  CTemporaryGeometry& operator=(const CTemporaryGeometry&) = delete;

 private:
  CNcOperationDocument* m_doc;
  CGeometry* m_geometry;
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction

CNC_TurnCycle::CNC_TurnCycle(int side, int cycleType)
    : m_ptCycleStart(0, 0, 0), m_ptCycleEnd(0, 0, 0), m_nSide(side), m_nCycleType(cycleType) {}

// Builds a cycle from a fixed-layout record. Lengths are multiplied by scale; names, side, type
// and flag are taken as they are.
CNC_TurnCycle::CNC_TurnCycle(CNcDocument* /*pDoc*/, const CNcLegacyRecord& record, double scale) {
  // The cast restores the sign of a sixteen-bit word, so 0xFFFF reads as -1.
  auto word = [&](int i) { return static_cast<int16_t>(record.Word(i)); };
  // Offsets are given in bytes and turned into an index of four-byte floats, so byte 16 is float
  // 4.
  auto real = [&](int byte) { return static_cast<double>(record.Float(byte / 4)); };
  // A record without text gives empty names.
  auto name = [&](int byte) { return CString(record.pText ? LegacyNameToString(record.pText + byte) : ""); };
  m_nSide = word(0);
  // Any non-zero word becomes 1, so these records yield facing or turning but not the profile type
  // 2.
  m_nCycleType = word(2) != 0 ? 1 : 0;
  m_dAllowanceZ = real(8) * scale;
  m_dAllowanceX = real(12) * scale;
  m_ptCycleStart = C3dPoint(real(16) * scale, real(20) * scale, 0.0);
  m_ptCycleEnd = C3dPoint(real(24) * scale, real(28) * scale, 0.0);
  m_strProfile = name(64);
  m_strRawProfile = name(72);
  // The flag is read from records of kind 11 and is 0 for the others.
  m_bAvoidUndercuts = record.nKind == 11 ? word(20) : 0;
}

// The base is constructed before the members, so the points are set when the expressions take
// their coordinates. The second argument is 0 for the two Z limits and 1 for the two X limits.
CNC_TurnCycleExpr::CNC_TurnCycleExpr(int side, int cycleType)
    : CNC_TurnCycle(side, cycleType),
      m_exStartZ(m_ptCycleStart.x, 0),
      m_exStartX(m_ptCycleStart.y, 1),
      m_exEndZ(m_ptCycleEnd.x, 0),
      m_exEndX(m_ptCycleEnd.y, 1) {}

CNC_TurnCycle2Expr::CNC_TurnCycle2Expr(int side, int cycleType) : CNC_TurnCycleExpr(side, cycleType) {}

// The caller takes over the new object. A boring bar starts on side 0 and other tools on side 1,
// and the option bit decides whether the cycle can carry moves.
CNC_TurnCycleExpr* NewTurnCycle(int cycleType, int toolType) {
  const int side = toolType == TOOL_BoringBar ? 0 : 1;
  if (GetOperationSettings().GetOptionWord() & LATHE_OPTION_EXTENDED_FORMS)
    return new CNC_TurnCycle2Expr(side, cycleType);
  return new CNC_TurnCycleExpr(side, cycleType);
}

// ---------------------------------------------------------------------------
// Archive

void CNC_TurnCycle::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // This bit tells the loader that the retract follows the side directly, so it is set on every
    // save.
    uint32_t flags = kCurrentLayoutBit;
    if (m_bAvoidUndercuts) flags |= kAvoidUndercutsBit;
    if (m_bPartSurface) flags |= kPartSurfaceBit;
    if (m_bRollCorners) flags |= kRollCornersBit;
    // Facing sets neither type bit, which is how the loader recognises type 0.
    if (m_nCycleType == 1) flags |= kTurningBit;
    if (m_nCycleType == 2) flags |= kProfileBit;
    if (m_bReverse) flags |= kReverseBit;
    if (m_bRapidInfeed) flags |= kRapidInfeedBit;
    ar << flags << m_dAllowanceZ << m_dAllowanceX << m_dCutDepth;
    SerializeFieldValue(ar, FieldKind::Text, &m_strProfile, nullptr);
    SerializeFieldValue(ar, FieldKind::Text, &m_strRawProfile, nullptr);
    ar << m_nSide << m_dRetract;
    m_ptCycleStart.Serialize(ar);
    m_ptCycleEnd.Serialize(ar);
    return;
  }
  // Reading into a copy leaves this cycle untouched if the archive throws partway.
  CNC_TurnCycle loaded(*this);
  uint32_t flags = 0;
  ar >> flags >> loaded.m_dAllowanceZ >> loaded.m_dAllowanceX;
  // Files below version 10 have no cut depth. The zero left here is replaced by the tool's cut
  // depth in RunChecks.
  loaded.m_dCutDepth = 0.0;
  if (NcArchiveFileVersion(ar) >= 10) ar >> loaded.m_dCutDepth;
  SerializeFieldValue(ar, FieldKind::Text, &loaded.m_strProfile, nullptr);
  SerializeFieldValue(ar, FieldKind::Text, &loaded.m_strRawProfile, nullptr);
  ar >> loaded.m_nSide;
  if (flags & kCurrentLayoutBit) {
    ar >> loaded.m_dRetract;
  } else {
    // The older layout: the cycle type and a word that is not used.
    int32_t type = 0, unused = 0;
    // Both words have to be consumed to reach the points that follow. The type is turned into flag
    // bits so that one statement below decides it for both layouts.
    ar >> type >> unused;
    if (type == 1) flags |= kTurningBit;
    if (type == 2) flags |= kProfileBit;
    // A zero retract is filled from the document's default feed plane when the cycle runs.
    loaded.m_dRetract = 0.0;
  }
  loaded.m_bAvoidUndercuts = (flags & kAvoidUndercutsBit) ? 1 : 0;
  loaded.m_bPartSurface = (flags & kPartSurfaceBit) ? 1 : 0;
  loaded.m_bRollCorners = (flags & kRollCornersBit) ? 1 : 0;
  loaded.m_bReverse = (flags & kReverseBit) ? 1 : 0;
  loaded.m_bRapidInfeed = (flags & kRapidInfeedBit) ? 1 : 0;
  // The profile bit wins if both type bits are set.
  loaded.m_nCycleType = (flags & kProfileBit) ? 2 : (flags & kTurningBit) ? 1 : 0;
  loaded.m_ptCycleStart.Serialize(ar);
  loaded.m_ptCycleEnd.Serialize(ar);
  *this = loaded;
}

void CNC_TurnCycleExpr::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    CNC_TurnCycle::Serialize(ar);
    // This word carries no data but holds a place in the format; the loader reads and drops it
    // before the expressions.
    ar << int32_t{0};
    for (CExprString* expr : {&m_exStartZ, &m_exStartX, &m_exEndZ, &m_exEndX}) expr->Serialize(ar);
    return;
  }
  CNC_TurnCycleExpr loaded(*this);
  // The qualified name bypasses virtual dispatch, which would call this function again without
  // end. It fills the plain part of the copy.
  loaded.CNC_TurnCycle::Serialize(ar);
  int32_t unused = 0;
  ar >> unused;
  for (CExprString* expr : {&loaded.m_exStartZ, &loaded.m_exStartX, &loaded.m_exEndZ, &loaded.m_exEndX})
    expr->Serialize(ar);
  *this = loaded;
}

void CNC_TurnCycle2Expr::Serialize(CArchive& ar) { SerializeWithMoves<CNC_TurnCycleExpr>(*this, ar); }

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_TurnCycle::GetOpName(CString& name) {
  RegisterLatheOperationMessages();
  name = LoadResString(IDS_TURN_NAME);
}

// The stored x is printed as Z, and the stored y as X through the diameter format.
CString CNC_TurnCycle::LimitText(const C3dPoint& point) const {
  return CString::Formatted("Z%s X%s", FormatLength(point.x).GetString(), FormatDiameter(point.y).GetString());
}

CString CNC_TurnCycle::LimitsText() {
  return CString::Formatted("From %s To %s", LimitText(m_ptCycleStart).GetString(),
                            LimitText(m_ptCycleEnd).GetString());
}

// Prints from the expressions, since the points may lag behind them until ApplyLimitValues has
// run.
CString CNC_TurnCycleExpr::LimitsText() {
  return CString::Formatted("From Z%s X%s To Z%s X%s", FormatExprLength(m_exStartZ).GetString(),
                            FormatExprLength(m_exStartX).GetString(), FormatExprLength(m_exEndZ).GetString(),
                            FormatExprLength(m_exEndX).GetString());
}

void CNC_TurnCycle::GetOpParameters(CString& text) {
  RegisterLatheOperationMessages();
  CString type;
  // An unknown type leaves the text empty and the line is still written.
  switch (m_nCycleType) {
    case 0: type = LoadResString(IDS_TURN_FACING); break;
    case 1: type = LoadResString(IDS_TURN_TURNING); break;
    case 2: type = LoadResString(IDS_TURN_PROFILE); break;
    default: break;
  }
  text = CString::Formatted("%s, %s \"%s\" %s", type.GetString(), LatheSideText(m_nSide).GetString(),
                            m_strProfile.GetString(), LimitsText().GetString());
}

void CNC_TurnCycle::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) { WriteStandardListing(file, indent); }

CNC_Data* CNC_TurnCycle::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }
CNC_Data* CNC_TurnCycle::Clone() { return CloneOperation(*this); }
CNC_Data* CNC_TurnCycleExpr::Clone() { return CloneOperation(*this); }
CNC_Data* CNC_TurnCycle2Expr::Clone() { return CloneOperation(*this); }

// ---------------------------------------------------------------------------
// Expressions and the expansion

bool CNC_TurnCycleExpr::EvaluateLimits(CNcDocument* pDoc) {
  return EvaluatePendingExpressions(pDoc, {&m_exStartZ, &m_exStartX, &m_exEndZ, &m_exEndX});
}

// The plain class cuts from the points, so this has to run after the expressions are evaluated and
// before the cycle is copied or executed.
void CNC_TurnCycleExpr::ApplyLimitValues() {
  m_ptCycleStart = C3dPoint(m_exStartZ.GetValue(), m_exStartX.GetValue(), 0.0);
  m_ptCycleEnd = C3dPoint(m_exEndZ.GetValue(), m_exEndX.GetValue(), 0.0);
}

// Refreshes the expressions alone; the points keep their old values until ApplyLimitValues.
void CNC_TurnCycleExpr::Evaluate(CNcDocument* pDoc) {
  for (CExprString* expr : {&m_exStartZ, &m_exStartX, &m_exEndZ, &m_exEndX}) expr->Evaluate(pDoc);
}

CNC_Data* CNC_TurnCycleExpr::MakePlainCycle(CNcDocument* pDoc) {
  // A failed expression is recorded on the document and a cycle is still returned, unlike
  // ExecuteCycle, which refuses to run.
  if (!EvaluateLimits(pDoc) && pDoc) pDoc->SetExpressionError(TRUE);
  ApplyLimitValues();
  // The cast selects the plain type, so the copy carries the evaluated points and drops the
  // expressions.
  return CloneOperation(static_cast<const CNC_TurnCycle&>(*this));
}

CNC_Data* CNC_TurnCycleExpr::CreateExecutable(CNcDocument* pDoc, int& more) {
  // The expansion is a single cycle, so no further step is announced.
  more = 0;
  return MakePlainCycle(pDoc);
}

CNC_Data* CNC_TurnCycle2Expr::CreateExecutable(CNcDocument* pDoc, int& more) {
  // The shared helper steps through the expansion and calls back for the cycle itself.
  return ExpandStep(pDoc, more, [&] { return MakePlainCycle(pDoc); });
}

// ---------------------------------------------------------------------------
// Execution

bool PassCentreLineCheck(CNcDocument* pDoc) {
  // Returns true when the run may go on: there is no document, no profile of this kind, or the
  // option bit turns the check off.
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (!doc || !doc->HasCentreLineProfile()) return true;
  if (GetOperationSettings().GetOptionWord() & LATHE_OPTION_NO_CENTRE_LINE) return true;
  RegisterLatheOperationMessages();
  const int answer = AskQuestion(IDS_TURN_CENTRE_LINE, MB_YESNO);
  // Both answers stop this run. Yes also posts the command that changes the profiles, so the
  // operation has to be started again afterwards.
  g_AbortFlag = true;
  if (answer == IDYES) doc->PostCommand(ID_FIX_CENTRE_LINE_PROFILES);
  return false;
}

void CNC_TurnCycle::Execute(CNcDocument* pDoc) {
  // The centre line check comes last because it may ask a question; a disabled operation or a
  // wrong machine type leaves before that.
  if (!pMcn || !bEnabled || !CheckMachineType(this) || !PassCentreLineCheck(pDoc)) return;
  if (!BeginExecute(pDoc)) return;
  RunChecks(pDoc);
}

// Evaluates the limits, copies them into the points and hands over to the plain cycle. A failed
// expression stops it before any cutting.
void CNC_TurnCycleExpr::ExecuteCycle(CNcDocument* pDoc) {
  if (!EvaluateLimits(pDoc)) {
    RegisterLatheOperationMessages();
    RefuseOperation(IDS_OP_EXPRESSION_FAILED);
    return;
  }
  ApplyLimitValues();
  // The qualified call avoids virtual dispatch, which would lead back to this function.
  CNC_TurnCycle::Execute(pDoc);
}

void CNC_TurnCycleExpr::Execute(CNcDocument* pDoc) { ExecuteCycle(pDoc); }

void CNC_TurnCycle2Expr::Execute(CNcDocument* pDoc) {
  // These tests are made again inside the plain Execute, but they are needed here because the
  // first move is made before that is reached.
  if (!pMcn || !bEnabled || !CheckMachineType(this) || !PassCentreLineCheck(pDoc)) return;
  // Move expressions are evaluated before the first motion, so a bad one refuses the operation
  // with the tool still in place.
  if (UsesMoves() && !EvaluateMoveExpressions(pDoc)) {
    RegisterLatheOperationMessages();
    RefuseOperation(IDS_OP_EXPRESSION_FAILED);
    return;
  }
  ExecuteMove(true, pDoc, pMcn);
  // Each stage reports failure through the flag alone. Without this test the cycle would follow a
  // failed move, and the closing move a failed cycle.
  if (g_AbortFlag) return;
  ExecuteCycle(pDoc);
  if (g_AbortFlag) return;
  ExecuteMove(false, pDoc, pMcn);
}

// The cheap tests of tool and feed come first, then the defaults, the profiles and the limits. The
// cutting methods rely on what is established here, such as a positive cut depth and a box with an
// area.
void CNC_TurnCycle::RunChecks(CNcDocument* pDoc) {
  RegisterLatheOperationMessages();
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  CString name;
  GetOpName(name);
  if (!IsTurningTool(pMcn->GetToolType()))
    return RefuseOperation(IDS_OPS_WRONG_TOOL, name, LoadResString(IDS_TURN_TOOLS));
  if (!(pMcn->dblFeed > 0.0)) return RefuseOperation(IDS_OPS_FEED_ZERO, name);
  // An empty cut depth or retract is filled here and kept.
  if (!(m_dCutDepth > 0.0)) {
    m_dCutDepth = pMcn->GetToolCutDepth();
    if (!(m_dCutDepth > 0.0)) return RefuseOperation(IDS_TURN_CUT_DEPTH, name);
  }
  // Unlike the cut depth, a retract that is still zero afterwards is not refused.
  if (!(m_dRetract > 0.0) && doc) m_dRetract = doc->GetDefaultFeedPlane();

  const CGeometry* profile = nullptr;
  if (!m_strProfile.IsEmpty()) {
    profile = FindLatheProfile(doc, m_strProfile);
    if (!profile) return;
    CClipPolygon polygon;
    // The cycle is refused when both limits lie inside the finished profile; one of them inside is
    // accepted.
    if (polygon.SetFromGeometry(*profile) && polygon.ContainsPoint(m_ptCycleStart) &&
        polygon.ContainsPoint(m_ptCycleEnd))
      return RefuseOperation(IDS_TURN_LIMITS_IN_PROFILE, m_strProfile);
  }
  if (!m_strRawProfile.IsEmpty()) {
    const CGeometry* raw = FindLatheProfile(doc, m_strRawProfile);
    if (!raw) return;
    // Raw material is compared by bounding boxes: the raw box has to contain the finished one.
    // With no finished profile there is nothing to compare.
    if (profile && !raw->GetExtent().Contains(profile->GetExtent()))
      return RefuseOperation(IDS_TURN_RAW_PROFILE, name);
  }
  const C3dRect box = LimitBox();
  // Limits that share a Z or an X enclose nothing. From Z0 X10 to Z0 X30 the width is 0, so the
  // cycle is refused.
  if (!(box.Width() > 0.0) || !(box.Height() > 0.0)) return RefuseOperation(IDS_TURN_LIMITS, name);

  if (m_nCycleType == 2) {
    // The finished profile is optional for facing and turning but required here, and an empty name
    // ends up in this refusal too.
    if (!profile) return RefuseOperation(IDS_OPS_CONTOUR_MISSING, m_strProfile);
    ProfileTurn(pDoc);
  } else {
    RoughBetweenLimits(pDoc);
  }
}

// ---------------------------------------------------------------------------
// The region to be cut

void CNC_TurnCycle::AlignLimitsToProfile(const C3dRect& profileExtent, C3dRect& limits) {
  // Puts the limits on the profile's side of the axis. For a profile from 5 to 25 and limits from
  // -30 to -10, the centres are 15 and -20, so the limits become 10 to 30. A centre of exactly 0
  // counts as not positive.
  if ((CentreX(profileExtent) > 0.0) != (CentreX(limits) > 0.0)) limits = MirrorY(limits);
}

// Tells whether the shape of the profile matters to the cut. It does when the limits contain its
// box or overlap it, and does not when the boxes are apart or merely share an edge across the
// direction tested for the cycle type.
bool CNC_TurnCycle::NeedsProfileRoughing(CNcDocument* pDoc) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* profile = doc && !m_strProfile.IsEmpty() ? doc->FindGeometry(m_strProfile.GetString(), CGeometry::kProfile) : nullptr;
  if (!profile) return false;
  const C3dRect E = profile->GetExtent();
  C3dRect B = LimitBox();
  AlignLimitsToProfile(E, B);
  if (B.Contains(E)) return true;
  if (!B.Intersects(E)) return false;
  // Facing compares the Z edges, held in x, and turning below compares the X edges, held in y.
  if (m_nCycleType == 0 && (std::fabs(B.high.x - E.low.x) < kTouch || std::fabs(B.low.x - E.high.x) < kTouch))
    return false;
  if (m_nCycleType == 1 && (std::fabs(B.high.y - E.low.y) < kTouch || std::fabs(B.low.y - E.high.y) < kTouch))
    return false;
  return true;
}

void CNC_TurnCycle::RoughBetweenLimits(CNcDocument* pDoc) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* profile = doc && !m_strProfile.IsEmpty() ? doc->FindGeometry(m_strProfile.GetString(), CGeometry::kProfile) : nullptr;
  // With no profile to respect, the whole box between the limits is cut.
  if (!profile) return RoughBox(pDoc, m_ptCycleStart, m_ptCycleEnd);
  const C3dRect E = profile->GetExtent();
  C3dRect B = LimitBox();
  AlignLimitsToProfile(E, B);
  // This test has to come first, because NeedsProfileRoughing also answers true for a profile that
  // lies wholly inside the limits.
  if (B.Contains(E)) return RoughOutsideProfile(pDoc, *profile);
  if (NeedsProfileRoughing(pDoc)) return RoughWithProfile(pDoc, *profile);
  RoughBox(pDoc, m_ptCycleStart, m_ptCycleEnd);
}

void CNC_TurnCycle::SetUpEngine(CPathEngine& engine) {
  // The order is X then Z here, while TurnRoughing takes the Z allowance first. Swapping them
  // would exchange the stock left on faces and diameters.
  engine.SetFincut(m_dAllowanceX, m_dAllowanceZ);
  engine.m_dTurnValue = m_dRetract;
}

void CNC_TurnCycle::RoughBox(CNcDocument* pDoc, const C3dPoint& start, const C3dPoint& end) {
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  CDocumentWorkGroups groups(pDoc);
  engine.m_pDoc = &groups;
  SetUpEngine(engine);
  engine.m_bAvoidUndercuts = m_bAvoidUndercuts;
  engine.m_bRapidInfeed = m_bRapidInfeed;
  C3dPoint s = start, e = end;
  // The cycle's own cut depth is applied to the machine for the rest of this block, around the
  // engine call.
  CCutDepthScope depth(*pMcn, m_dCutDepth);
  // The null pointer stands where RoughWithProfile passes the extent of the finished contour; a
  // plain box has none.
  if (!ReportEngineStatus(engine.TurnRoughing(s, e, m_dAllowanceZ, m_dAllowanceX, m_nSide, m_nCycleType, nullptr)))
    g_AbortFlag = true;
}

void CNC_TurnCycle::RoughOutsideProfile(CNcDocument* pDoc, const CGeometry& profile) {
  C3dRect E = profile.GetExtent();
  C3dRect B = LimitBox();
  // Both boxes are brought to the positive side first, so the edge comparisons below work on the
  // same half.
  if (!(CentreX(E) > 0.0)) E = MirrorY(E);
  if (!(CentreX(B) > 0.0)) B = MirrorY(B);
  // Only the stock beyond the finished part is cut.
  if (m_nCycleType == 0)
    B.low.x = E.high.x;
  else if (m_nSide == 1)
    B.low.y = E.high.y;
  else
    B.high.y = E.low.y;
  // The shrunken box is passed by its corners. For facing with limits Z-50 to Z2 and a profile
  // ending at Z0, low.x becomes 0 and just Z0 to Z2 is cut. For turning on side 1 with limits X0
  // to X25 and a profile up to X20, the band from 20 to 25 remains.
  RoughBox(pDoc, B.low, B.high);
}

// Loads one profile into the engine's contour. On failure the work lists are cleared before
// returning, so no half-loaded contour is left behind.
bool CNC_TurnCycle::LoadProfile(CPathEngine& engine, const CGeometry& profile, int reverse, int mirror) {
  if (engine.LoadContourSpans(profile, 1, 1, 0.0, 0.0, profile.GetCount(), 1.0, 0.0, reverse != 0) != 0) {
    engine.ClearWorkLists();
    return false;
  }
  if (mirror) engine.MirrorContourY();
  // The extent is measured after the mirroring; earlier it would describe the wrong side of the
  // axis.
  engine.UpdateExtent(false);
  return true;
}

// Prepares the finished profile, measures it, makes its offset passes, optionally loads the raw
// profile, and then roughs against the measured extent. The steps share one engine, so their order
// matters.
void CNC_TurnCycle::RoughWithProfile(CNcDocument* pDoc, const CGeometry& profile) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const double r = pMcn->GetToolTipRadius();
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  CDocumentWorkGroups groups(pDoc);
  engine.m_pDoc = &groups;
  SetUpEngine(engine);

  // A geometry of the extension's name is removed afterwards only when
  // this run made it; one the user drew stays.
  const CString extensionName = CString::Formatted("%s Ex", profile.m_strName.GetString());
  // This has to be recorded before the engine runs; afterwards a geometry of that name could come
  // from either source.
  const bool extensionBefore = doc && doc->FindGeometry(extensionName.GetString(), CGeometry::kProfile);
  const auto removeOwnExtension = [&] {
    if (doc && !extensionBefore && doc->FindGeometry(extensionName.GetString(), CGeometry::kProfile))
      doc->RemoveGeometryByName(extensionName.GetString(), CGeometry::kProfile);
  };
  // Every early exit below goes through here, so the lists are emptied, the run is stopped and an
  // extension made so far is removed.
  const auto fail = [&] {
    engine.ClearWorkLists();
    g_AbortFlag = true;
    removeOwnExtension();
  };

  int reverse = 0, mirror = 0, direction = 1;
  C3dRect extent;
  // Determines whether the profile has to be reversed or mirrored for the chosen side, and the
  // sign used for the offsets. Failure is reported through m_nError.
  engine.GetTurningSide(profile, m_nSide != 0, &reverse, &mirror, &direction, extent);
  if (engine.m_nError != 0) return fail();
  engine.SetFincut(m_dAllowanceX, m_dAllowanceZ);
  engine.m_nSide = direction;
  // The tool is treated as a circle of the tip radius, so a radius of 0.4 gives a diameter of 0.8.
  engine.m_dToolDiameter = 2.0 * r;
  engine.SetCutterComp(1);
  engine.m_dTurnValue = m_dRetract;
  engine.m_bRollCorners = m_bRollCorners;
  engine.m_bAvoidUndercuts = m_bAvoidUndercuts;
  engine.m_bRapidInfeed = m_bRapidInfeed;
  if (!LoadProfile(engine, profile, reverse, mirror)) {
    ShowErrorMessage(IDS_TURN_BUILD_GEOMETRY);
    return fail();
  }
  engine.TransformContour();
  if (engine.PrepareContour() != 0) {
    ErrorMessageBox("oe.PrepareProfile(), Error != 0");
    return fail();
  }
  // The offset is the stock to leave plus the tip radius, signed by the direction: 0.5 + 0.4 gives
  // 0.9, or -0.9 when the direction is -1.
  const double zOffset = (m_dAllowanceZ + r) * direction;
  const double xOffset = (m_dAllowanceX + r) * direction;
  engine.SetContourZ(0.0);
  // Taken by value now, because loading a raw profile below works on the same engine while the
  // roughing still needs the finished extent.
  const C3dRect K = engine.m_lstContour.GetExtent();
  pMcn->SetPartsurf(0);

  if (engine.IsContourClosed()) {
    C3dRect B2 = LimitBox();
    // The limits have to cut across a closed profile. If one box contains the other, the run is
    // refused.
    if (B2.Contains(K) || K.Contains(B2)) {
      ShowErrorMessage(IDS_TURN_LIMITS_OUTSIDE);
      return fail();
    }
    // A centre on the axis counts as below it.
    if ((CentreX(B2) > 0.0) != (CentreX(K) > 0.0)) B2 = MirrorY(B2);
    // The closed profile starts with a span that begins outside the limits.
    CLinkList& contour = engine.m_lstContour;
    // At most one full turn is made, so the loop ends even if all spans start inside. If the first
    // two start inside and the third outside, two rotations bring the third to the head.
    for (int i = 0, n = contour.GetCount(); i < n; ++i) {
      const CLinkNode* head = contour.GetHeadNode();
      if (!head || !B2.Contains(head->pSpan->m_ptStart)) break;
      contour.RotateHeadToTail();
    }
  }

  if (engine.TurnFinishPasses(zOffset, xOffset, true, false, reverse != 0, false, 0) != 0) g_AbortFlag = true;
  pMcn->SetPartsurf(0);

  if (!m_strRawProfile.IsEmpty()) {
    const CGeometry* raw = doc ? doc->FindGeometry(m_strRawProfile.GetString(), CGeometry::kProfile) : nullptr;
    if (!raw) return fail();
    // The raw profile may be drawn in another direction or on the other side, so it gets its own
    // reverse, mirror and direction values.
    int rawReverse = 0, rawMirror = 0, rawDirection = 1;
    C3dRect rawExtent;
    engine.GetTurningSide(*raw, m_nSide != 0, &rawReverse, &rawMirror, &rawDirection, rawExtent);
    engine.SetFincut(m_dAllowanceX, m_dAllowanceZ);
    engine.m_nSide = rawDirection;
    engine.m_dToolDiameter = 2.0 * r;
    pMcn->SetPartsurf(0);
    engine.SetCutterComp(1);
    // Corners are rolled for the raw profile whatever the operation's own setting says.
    engine.m_bRollCorners = 1;
    if (!LoadProfile(engine, *raw, rawReverse, rawMirror)) return fail();
  }
  {
    CCutDepthScope depth(*pMcn, m_dCutDepth);
    C3dPoint s = m_ptCycleStart, e = m_ptCycleEnd;
    // The extent passed is that of the finished profile, even when the raw one was loaded last.
    if (!ReportEngineStatus(engine.TurnRoughing(s, e, m_dAllowanceZ, m_dAllowanceX, m_nSide, m_nCycleType, &K)))
      g_AbortFlag = true;
  }
  // The normal way out has to clean up as well; the early ones do it in fail.
  removeOwnExtension();
}

void CNC_TurnCycle::ProfileTurn(CNcDocument* pDoc) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* profile = doc ? doc->FindGeometry(m_strProfile.GetString(), CGeometry::kProfile) : nullptr;
  if (!profile) return RefuseOperation(IDS_OPS_CONTOUR_MISSING, m_strProfile);
  if (!m_strRawProfile.IsEmpty()) {
    // The document can't be null here, since the profile above was found through it.
    const CGeometry* raw = doc->FindGeometry(m_strRawProfile.GetString(), CGeometry::kProfile);
    if (!raw) return RefuseOperation(IDS_TURN_NOT_PROFILE_NAME, m_strRawProfile);
    return ProfileTurnWith(pDoc, *raw, *profile);
  }
  // Without raw material the limits are the boundary, as a profile the
  // document holds for this run only.
  CGeometry* limits = nullptr;
  const bool made = ReportOutOfMemory([&] {
    // The unique_ptr owns the geometry while it is filled, so an exception from a span frees it.
    auto g = std::make_unique<CGeometry>();
    g->m_strName = kCycleLimitName;
    g->m_ptDatum = C3dPoint(0, 0, 0);
    g->m_dWorkSurface = 0.0;
    g->m_dDepth = 0.0;
    g->m_nType = CGeometry::kProfile;
    g->m_nGroup = -1;
    C3dRect box = LimitBox();
    const double centre = CentreX(box);
    // Moves a box below the axis to the other side: for -30 to -10 the centre is -20, and
    // subtracting -40 gives 10 to 30.
    if (centre < 0.0) {
      box.low.y -= 2.0 * centre;
      box.high.y -= 2.0 * centre;
    }
    // The first corner is repeated at the end, so five points give four spans and a closed
    // outline.
    const C3dPoint corners[] = {box.TopLeft(), box.TopRight(), box.BottomRight(), box.BottomLeft(), box.TopLeft()};
    for (int i = 0; i < 4; ++i) g->AddSpan(CSpan(corners[i], corners[i + 1]));
    limits = g.release();
    doc->AddGeometry(limits);
  });
  if (!made) {
    g_AbortFlag = true;
    return;
  }
  // The guard is set once the geometry is in the document. It removes it after ProfileTurnWith has
  // returned and its engine is gone.
  CTemporaryGeometry remove(doc, limits);
  ProfileTurnWith(pDoc, *limits, *profile);
}

// The boundary is loaded first and becomes the clip list, then the finished profile is loaded as
// the contour to follow.
void CNC_TurnCycle::ProfileTurnWith(CNcDocument* pDoc, const CGeometry& boundary, const CGeometry& profile) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const double r = pMcn->GetToolTipRadius();
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  CDocumentWorkGroups groups(pDoc);
  engine.m_pDoc = &groups;
  engine.m_dTurnValue = m_dRetract;
  const auto fail = [&] {
    engine.ClearWorkLists();
    g_AbortFlag = true;
  };

  int reverse = 0, mirror = 0, direction = 1;
  C3dRect extent;
  engine.GetTurningSide(boundary, m_nSide != 0, &reverse, &mirror, &direction, extent);
  if (engine.m_nError != 0 || !LoadProfile(engine, boundary, reverse, mirror)) return fail();
  // This frees the contour for the second load, so it has to happen before the profile is read.
  engine.MoveContourToClipList();

  // The values belong to the boundary, so they are reset before the profile is examined.
  reverse = mirror = 0;
  direction = 1;
  engine.GetTurningSide(profile, m_nSide != 0, &reverse, &mirror, &direction, extent);
  if (engine.m_nError != 0) return fail();
  const double f = doc ? doc->GetDefaultFeedPlane() : 0.0;
  engine.SetFincut(m_dAllowanceX, m_dAllowanceZ);
  engine.m_dToolDiameter = 2.0 * r;
  engine.m_nSide = direction;
  pMcn->SetPartsurf(m_bPartSurface);
  engine.SetCutterComp(1);
  // The document's default feed plane serves as the length for both the lead in and the lead out;
  // without a document it is 0.
  engine.SetLeadInOut(1, f, 0, 0, 1, f, 0, 0, 0, 0);
  engine.m_bRollCorners = m_bRollCorners;
  if (!LoadProfile(engine, profile, reverse, mirror)) return fail();
  engine.TransformContour();
  if (engine.PrepareContour() != 0) return fail();
  {
    CCutDepthScope depth(*pMcn, m_dCutDepth);
    // Z comes first and X second, each with the tip radius added and signed by the direction.
    if (!ReportEngineStatus(engine.ProfileRoughing((r + m_dAllowanceZ) * direction, (r + m_dAllowanceX) * direction,
                                                   m_nSide, m_bReverse)))
      g_AbortFlag = true;
  }
  // The part surface setting is meant for this path alone and is put back to 0 for what follows.
  pMcn->SetPartsurf(0);
}
