/*
 * Mills a straight, arc or through slot between two points. Execute takes one of two roads after
 * the checks: a chamfer tool goes to ChamferSlot, while other accepted tools run the engine with
 * up to two sets of values, from RoughingCall and FinishingCall. ChamferSlot draws the slot's edge
 * as a temporary contour in the document, lets a CNC_Chamfer follow it and removes it again. The
 * three outline builders share one contract: a closed anticlockwise loop that starts half a width
 * away from the point P they return.
 */
#include "operations/Slot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/EngineStatus.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/Chamfer.h"
#include "operations/OperationSupport.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Geometry.h"

IMPLEMENT_SERIAL(CNC_Slot, CNC_Data, 1)

namespace {

using S = CNC_Slot;

void RegisterSlotMessages() {
  // Runs once, on the first call, so that each method needing the texts can call this without
  // registering them twice.
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource("34291 \"Kanałek*\"\n");
    return true;
  }();
  (void)done;
}

}  // namespace

CNC_Slot::CNC_Slot(double feedPlane, double workSurface, double depth)
    : m_dFeedPlane(feedPlane), m_dWorkSurface(workSurface), m_dDepth(depth) {}

void CNC_Slot::SetDefaults() {
  const C3dPoint start = m_ptStart, centre = m_ptCentre, end = m_ptEnd;
  CNC_Slot defaults;
  // Assigning the defaults overwrites the whole object, so the machine, the enabled state and the
  // three points have to be carried over. A member added later is reset without a change here.
  defaults.pMcn = pMcn;
  defaults.bEnabled = bEnabled;
  *this = defaults;
  m_ptStart = start;
  m_ptCentre = centre;
  m_ptEnd = end;
}

// ---------------------------------------------------------------------------
// Archive

std::span<const OptionBit<CNC_Slot>> CNC_Slot::FlagBits() {
  // The numbers are bit positions in the archived word. Both directions of Serialize use this
  // table, so renumbering a row would change what stored slots mean.
  static const OptionBit<S> bits[] = {
      {0, &S::m_bClimb, false},      {1, &S::m_bCutterComp, false},   {2, &S::m_bFinishReverse, false},
      {3, &S::m_bFinishOnly, false}, {4, &S::m_bFinishPasses, false}, {5, &S::m_bFinishFullDepth, false},
  };
  return bits;
}

void CNC_Slot::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_dFeedPlane << m_dWorkSurface << m_dDepth << m_dFinishXY << m_dFinishZ << m_dWidth << m_nZPasses
       << m_nArcDir << m_nSlotType << PackOptionBits(*this, FlagBits());
    m_ptStart.Serialize(ar);
    m_ptCentre.Serialize(ar);
    m_ptEnd.Serialize(ar);
    return;
  }
  // Loading works on a copy, and this slot changes after the last point has been read. An
  // exception before that leaves it untouched.
  CNC_Slot loaded(*this);
  uint32_t word = 0;
  ar >> loaded.m_dFeedPlane >> loaded.m_dWorkSurface >> loaded.m_dDepth >> loaded.m_dFinishXY >> loaded.m_dFinishZ >>
      loaded.m_dWidth >> loaded.m_nZPasses >> loaded.m_nArcDir >> loaded.m_nSlotType >> word;
  UnpackOptionBits(loaded, FlagBits(), word);
  loaded.m_ptStart.Serialize(ar);
  loaded.m_ptCentre.Serialize(ar);
  loaded.m_ptEnd.Serialize(ar);
  *this = loaded;
}

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_Slot::GetOpName(CString& name) {
  RegisterSlotMessages();
  name = LoadResString(IDS_SLOT_NAME);
}

// The parameters are just the name; the points and the width appear in GetOpDescription, which
// builds its text without this method.
void CNC_Slot::GetOpParameters(CString& text) { GetOpName(text); }

void CNC_Slot::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s from X%s Y%s to X%s Y%s, width %s", name.GetString(),
                            FormatLength(m_ptStart.x).GetString(), FormatLength(m_ptStart.y).GetString(),
                            FormatLength(m_ptEnd.x).GetString(), FormatLength(m_ptEnd.y).GetString(),
                            FormatLength(m_dWidth).GetString());
}

void CNC_Slot::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) { WriteStandardListing(file, indent); }

CNC_Data* CNC_Slot::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }

CNC_Data* CNC_Slot::Clone() { return CloneOperation(*this); }

// ---------------------------------------------------------------------------
// Edit

int CNC_Slot::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL /*bNew*/) {
  RegisterSlotMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (doc && doc->GetPickWord() != 0 && !doc->GetPickedText().IsEmpty()) {
    // The high half of the pick word tells which point was asked for. The point is set before the
    // sheet is built, so the sheet shows it.
    switch (doc->GetPickWord() >> 16) {
      case 1: m_ptStart = doc->GetPickedPoint(); break;
      case 2: m_ptCentre = doc->GetPickedPoint(); break;
      case 3: m_ptEnd = doc->GetPickedPoint(); break;
      default: break;
    }
  }
  pickRequest = 0;
  CSlotFields f;
  const int result = RunSyncedSheet(pDoc, f, [&](auto sync) {
    SyncLevels(*this, f, sync);
    sync(m_dFinishXY, f.finishXY);
    sync(m_dFinishZ, f.finishZ);
    sync(m_dWidth, f.width);
    sync(m_nZPasses, f.zPasses);
    sync(m_bClimb, f.climb);
    sync(m_bCutterComp, f.cutterComp);
    sync(m_bFinishReverse, f.finishReverse);
    sync(m_bFinishOnly, f.finishOnly);
    sync(m_bFinishPasses, f.finishPasses);
    sync(m_bFinishFullDepth, f.finishFullDepth);
    sync(m_nSlotType, f.slotType);
    sync(m_nArcDir, f.arcDir);
    sync(m_ptStart, f.start);
    sync(m_ptCentre, f.centre);
    sync(m_ptEnd, f.end);
  });
  if (result == NC_DIALOG_PICK) {
    pickRequest = f.nPickCode;
    promptId = IDS_OPS_PICK_POINT;
    if (doc) doc->SetPickFilter(0);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Execution

std::optional<CSlotCall> CNC_Slot::RoughingCall() const {
  // Finish only wins over the other finishing flags: there is no roughing, and FinishingCall
  // returns a set of values in any case.
  if (m_bFinishOnly) return std::nullopt;
  const bool noAllowance = m_dFinishXY == 0.0 && m_dFinishZ == 0.0;
  CSlotCall c;
  c.top = m_dWorkSurface + m_dFeedPlane;
  // The Z allowance is left on the floor. A surface at 0, a depth of 10 and an allowance of 0.2
  // give a floor of -9.8.
  c.floor = m_dWorkSurface - m_dDepth + m_dFinishZ;
  c.clearance = m_dFeedPlane;
  // The allowance comes off the full width once, so it is split between the two walls: a width of
  // 12 with 0.5 is roughed at 11.5, leaving 0.25 a side.
  c.width = m_dWidth - m_dFinishXY;
  c.passes = m_nZPasses;
  c.climb = m_bClimb;
  // Retracts here if no finishing will follow. This is the exact opposite of the test in
  // FinishingCall, and the two must change together, or the tool would stay down after the last
  // cut or retract needlessly between the two.
  c.retract = noAllowance || !m_bFinishPasses ? 1 : 0;
  c.wide = 0;
  return c;
}

std::optional<CSlotCall> CNC_Slot::FinishingCall() const {
  const bool allowance = m_dFinishXY != 0.0 || m_dFinishZ != 0.0;
  // Finishing after roughing needs both the flag and an allowance in XY or Z; finish only runs
  // without an allowance as well.
  if (!m_bFinishOnly && !(allowance && m_bFinishPasses)) return std::nullopt;
  CSlotCall c;
  c.top = m_dWorkSurface + m_dFeedPlane;
  c.floor = m_dWorkSurface - m_dDepth;
  c.clearance = m_dFeedPlane;
  c.width = m_dWidth;
  c.passes = m_bFinishFullDepth ? 1 : m_nZPasses;
  // Reversing is relative to the roughing direction: a climb slot is finished conventionally and
  // the other way round.
  c.climb = m_bFinishReverse ? !m_bClimb : m_bClimb;
  c.retract = 1;
  // Set when there was no roughing, so the engine can tell a finishing cut in full material from
  // one along roughed walls.
  c.wide = m_bFinishOnly;
  return c;
}

void CNC_Slot::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  RegisterSlotMessages();
  static constexpr int kTools[] = {TOOL_EndMill, TOOL_BallEndMill, TOOL_SlotDrill, TOOL_Chamfer};
  COperationCheckValues values;
  values.toolTypes = kTools;
  values.toolTypesText = IDS_OPS_MILL_TOOLS;
  values.feedPlane = m_dFeedPlane;
  values.workSurface = m_dWorkSurface;
  if (CheckStandardRefusals(*this, *pMcn, values) != 0) return;
  // The chamfer road leaves before the engine is built, so the roughing and finishing values play
  // no part in it.
  if (pMcn->GetToolType() == TOOL_Chamfer) {
    ChamferSlot(pDoc);
    return;
  }

  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  engine.m_dStepover = 0.7;
  engine.SetCutterComp(m_bCutterComp);
  // The machine gets its levels before the first engine call. The depth is the full one, whatever
  // allowance roughing leaves.
  pMcn->SetZsurf(m_dWorkSurface);
  pMcn->SetDepth(m_dDepth);
  pMcn->SetCldist(m_dWorkSurface + m_dFeedPlane);
  auto run = [&](const CSlotCall& c) {
    // The routines move and extend the points they get: fresh copies each.
    C3dPoint start = m_ptStart, centre = m_ptCentre, end = m_ptEnd;
    CEngineStatus status;
    switch (m_nSlotType) {
      case kStraight:
        status = engine.StraightSlot(c.top, c.floor, c.clearance, start, end, c.width, c.passes, c.climb, c.retract,
                                     c.wide);
        break;
      case kArc:
        status = engine.ArcSlot(c.top, c.floor, c.clearance, start, centre, end, m_nArcDir, c.width, c.passes, c.climb,
                                c.retract, c.wide);
        break;
      case kThrough:
        status = engine.ThroughSlot(c.top, c.floor, c.clearance, start, end, c.width, c.passes, c.climb, c.retract,
                                    c.wide);
        break;
      // An unknown slot type cuts nothing and raises no error.
      default: return;
    }
    if (!ReportEngineStatus(status)) g_AbortFlag = true;
  };
  if (const auto rough = RoughingCall()) run(*rough);
  // The abort flag is tested after roughing, so a failed roughing call is not followed by
  // finishing.
  if (const auto finish = FinishingCall(); finish && !g_AbortFlag) run(*finish);
  if (GetOperationSettings().GetRetractToClearplane()) pMcn->GotoZ(pMcn->dblClearPlane, FALSE);
}

// ---------------------------------------------------------------------------
// The chamfering road

namespace {

constexpr const char* kOutlineName = "$$Slot$$";

// Removes the outline from the document when the scope ends.
class COutlineOwner {
 public:
  explicit COutlineOwner(CNcOperationDocument& doc) : m_doc(doc) {}
  // Runs on each way out of the scope, exceptions included, so the helper contour does not stay
  // among the user's geometry.
  ~COutlineOwner() { m_doc.RemoveGeometryByName(kOutlineName, CGeometry::kContour); }
  // A copy would remove the outline a second time, or while the first owner still needs it.
  COutlineOwner(const COutlineOwner&) = delete;
  COutlineOwner& operator=(const COutlineOwner&) = delete;

 private:
  CNcOperationDocument& m_doc;
};

}  // namespace

void CNC_Slot::ChamferSlot(CNcDocument* pDoc) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (!doc) return;
  auto outline = std::make_unique<CGeometry>();
  outline->m_strName = kOutlineName;
  outline->m_nType = CGeometry::kContour;
  outline->m_dWorkSurface = m_dWorkSurface;
  outline->m_dDepth = m_dDepth;
  C3dPoint P;
  switch (m_nSlotType) {
    case kStraight: BuildStraightOutline(*outline, P); break;
    case kArc: BuildArcOutline(*outline, P); break;
    case kThrough: BuildThroughOutline(*outline, P); break;
    default: break;
  }
  // Counted before release() empties the pointer. It is 0 for an unknown type, or for a width or
  // length that is not positive, and then the document has not been touched.
  const int spans = outline->GetCount();
  if (spans == 0) return;
  // The document takes over the raw pointer here; from now on the outline is removed by name, no
  // longer by the unique_ptr.
  doc->AddGeometry(outline.release());
  // Declared before the chamfer, so it is destroyed after it: the contour exists as long as the
  // chamfer may look it up.
  const COutlineOwner owner(*doc);
  CNC_Chamfer chamfer;
  chamfer.m_strContour = kOutlineName;
  chamfer.m_dFeedPlane = m_dFeedPlane;
  chamfer.m_dWorkSurface = m_dWorkSurface;
  chamfer.m_dDepth = m_dDepth;
  chamfer.m_dFinishXY = m_dFinishXY;
  // The outline starts and ends half a width from P, so this is the way from P to the wall less
  // the allowance. A width of 12 with 0.5 gives 5.5.
  chamfer.m_dLeadInDist = chamfer.m_dLeadOutDist = m_dWidth / 2.0 - m_dFinishXY;
  chamfer.m_nLeadInType = chamfer.m_nLeadOutType = 2;
  chamfer.m_dStartPos = 0.0;
  chamfer.m_dStartDist = 0.0;
  chamfer.m_dEndPos = 1.0;
  chamfer.m_dEndDist = 0.0;
  chamfer.m_bRetract = 1;
  chamfer.m_bPartSurface = 0;
  chamfer.m_bRollCorners = 1;
  chamfer.m_bSameGroup = 0;
  chamfer.m_bTraverseAtFeedPlane = 1;
  chamfer.m_bLeadInZAfter = 0;
  chamfer.m_bJoinContours = 0;
  chamfer.m_bUseFromPoint = 0;
  chamfer.m_bLeadToPoint = 1;
  chamfer.m_bFinishPasses = m_bFinishPasses;
  chamfer.m_bFinishReverse = m_bFinishReverse;
  chamfer.m_nStartSpan = 1;
  chamfer.m_nStartPercent = 0;
  // Spans count from 1, so 1 to the span count takes in the whole loop.
  chamfer.m_nEndSpan = spans;
  chamfer.m_nEndPercent = 0;
  // The outline runs anticlockwise: the tool stays inside on the left going
  // forward, or on the right going backward.
  chamfer.m_nSide = m_bClimb ? -1 : 1;
  chamfer.m_nDirection = m_bClimb ? 0 : 1;
  chamfer.m_ptFrom = P;
  chamfer.SetMachineTool(pMcn);
  chamfer.Execute(pDoc);
}

void CNC_Slot::BuildStraightOutline(CGeometry& g, C3dPoint& P) const {
  const double w = m_dWidth, a = m_ptStart.Absang(m_ptEnd), L = m_ptStart.Distance(m_ptEnd);
  // The negated tests also turn away a NaN. The outline stays empty, which ChamferSlot takes as
  // nothing to do.
  if (!(w > 0.0) || !(L > 0.0)) return;
  // P is the middle of the slot's axis. It is placed along X from the start point and then turned
  // about it, as the outline is below.
  P = C3dPoint(m_ptStart.x + L / 2.0, m_ptStart.y, 0.0);
  P.Rotate(a, m_ptStart);
  const double h = w / 2.0;
  // Drawn with the slot lying along X from the origin. A length of 40 and a width of 12 give
  // (20,6), (0,6), (0,-6), (40,-6), (40,6) and back to (20,6). Starting in the middle of a long
  // side puts the first point square across from P.
  g.AddTail(new C3dLine(C3dPoint(L / 2, h, 0), C3dPoint(0, h, 0)));
  g.AddTail(new C3dArc(2, C3dPoint(0, h, 0), C3dPoint(0, 0, 0), C3dPoint(0, -h, 0)));
  g.AddTail(new C3dLine(C3dPoint(0, -h, 0), C3dPoint(L, -h, 0)));
  g.AddTail(new C3dArc(2, C3dPoint(L, -h, 0), C3dPoint(L, 0, 0), C3dPoint(L, h, 0)));
  g.AddTail(new C3dLine(C3dPoint(L, h, 0), C3dPoint(L / 2, h, 0)));
  // The shift has to come first, because the turn is about the start point in its real place.
  g.Translate(m_ptStart);
  g.Rotate(a, m_ptStart);
}

void CNC_Slot::BuildArcOutline(CGeometry& g, C3dPoint& P) const {
  const double w = m_dWidth;
  // The opposite of the slot's own direction: the outer wall and the end caps run this way, the
  // inner wall runs the slot's way.
  const int d1 = m_nArcDir == 1 ? 2 : 1;
  // The slot's centre line taken from end to start. Its middle gives P, and a length that is not
  // positive gives no outline.
  const C3dArc reference(d1, m_ptEnd, m_ptCentre, m_ptStart);
  if (!(w > 0.0) || !(reference.SpanLength() > 0.0)) return;
  P = reference.PointAt(0.5);
  const C3dPoint& pc = m_ptCentre;
  const double a0 = pc.Absang(m_ptStart), am = pc.Absang(P), a2 = pc.Absang(m_ptEnd);
  // The radius is the mean of the two end distances, which evens out small differences between
  // them. A mean of 20 and a width of 12 give walls at 26 and 14.
  const double R = (pc.Distance(m_ptStart) + pc.Distance(m_ptEnd)) / 2.0, ro = R + w / 2.0, ri = R - w / 2.0;
  auto Q = [&](double r, double angle) { return C3dPoint(pc.x + r * std::cos(angle), pc.y + r * std::sin(angle), 0); };
  // The outer wall is cut in two at the angle of P, so that the loop starts and ends across from P
  // rather than at an end cap.
  g.AddTail(new C3dArc(d1, Q(ro, am), pc, Q(ro, a0)));
  g.AddTail(new C3dArc(d1, Q(ro, a0), m_ptStart, Q(ri, a0)));
  g.AddTail(new C3dArc(m_nArcDir, Q(ri, a0), pc, Q(ri, a2)));
  g.AddTail(new C3dArc(d1, Q(ri, a2), m_ptEnd, Q(ro, a2)));
  g.AddTail(new C3dArc(d1, Q(ro, a2), pc, Q(ro, am)));
  // With direction 2 the loop above comes out clockwise. ChamferSlot picks its side for an
  // anticlockwise outline, so it is turned round.
  if (m_nArcDir == 2) g.Reverse();
}

void CNC_Slot::BuildThroughOutline(CGeometry& g, C3dPoint& P) const {
  const double w = m_dWidth, a = m_ptStart.Absang(m_ptEnd), L = m_ptStart.Distance(m_ptEnd);
  if (!(w > 0.0) || !(L > 0.0)) return;
  // Here the chamfer starts from the slot's start point, not from its middle.
  P = m_ptStart;
  const double h = w / 2.0;
  // The same shape as the straight slot, but opened at the back of the first cap, which is
  // therefore split into two quarter arcs. A length of 40 and a width of 12 give (-6,0), (0,-6),
  // (40,-6), (40,6), (0,6) and back to (-6,0).
  g.AddTail(new C3dArc(2, C3dPoint(-h, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -h, 0)));
  g.AddTail(new C3dLine(C3dPoint(0, -h, 0), C3dPoint(L, -h, 0)));
  g.AddTail(new C3dArc(2, C3dPoint(L, -h, 0), C3dPoint(L, 0, 0), C3dPoint(L, h, 0)));
  g.AddTail(new C3dLine(C3dPoint(L, h, 0), C3dPoint(0, h, 0)));
  g.AddTail(new C3dArc(2, C3dPoint(0, h, 0), C3dPoint(0, 0, 0), C3dPoint(-h, 0, 0)));
  g.Translate(m_ptStart);
  g.Rotate(a, m_ptStart);
}
