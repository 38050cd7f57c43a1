/*
 * Holds the engine's settings and the small list and geometry helpers its clearing strategies
 * share. Spans pass from the spare list into the contour by TakePassList and from the contour into
 * the clip list by MoveContourToClipList, which keeps only spans in state kOutput. Settings that
 * matter to the machine are stored here and also forwarded while one is attached. Cutter
 * compensation is tracked by a flag, so that the machine is told only of a change.
 */
#include "offset/OffsetEngine.h"

#include <cmath>
#include <utility>

#include "offset/OffsetTuning.h"
#include "toolpath/Affine.h"

COffsetEngine::COffsetEngine() {
  RegisterOffsetMessages();
  SetDefaults();
}

COffsetEngine::~COffsetEngine() = default;

void COffsetEngine::SetDefaults() {
  const COffsetTuning& tuning = g_OffsetTuning;
  m_pDoc = nullptr;
  // Must be cleared before the setters below run: SetFincut forwards to an attached machine, so
  // resetting a used engine would otherwise send it zero allowances.
  m_pMachine = nullptr;
  m_nError = 0;
  m_nClearStyle = 0;
  m_nSide = 0;
  m_nLeadInType = m_nLeadOutType = 0;
  m_nEntryMode = 0;
  m_dGapTolerance = tuning.gapTolerance;
  m_dMinSpanLength = tuning.minSpanLength;
  m_dPointCoincident = tuning.pointCoincident;
  m_dOffsetTolerance = tuning.offsetTolerance;
  m_dToolDiameter = 0.0;
  m_dHelixPitch = m_dHelixRadius = 0.0;
  m_dClearAngle = 0.0;
  // A share of the tool diameter, not a length: for a tool of diameter 10 hatch lines start out
  // 0.7 * 10 = 7 apart.
  m_dStepover = 0.7;
  m_dFactor = 1.0;
  m_dArcTolerance = 0.1;
  m_dEntryAngle = 0.0;
  m_dTurnValue = 0.0;
  m_bMultiContour = m_bZProfile = 0;
  m_bAvoidRetract = 1;
  m_bCentreOut = m_bQuietHelix = m_bStayDown = 0;
  m_bCompActive = m_bCompEnabled = 0;
  m_bNoCornerCap = 1;
  m_bPreDrill = m_bClosedPasses = 0;
  m_bNewCut = 0;
  m_bLeadFromPoint = m_bLeadToPoint = 0;
  m_bStraightLinks = m_bConventional = 0;
  m_nAreaFlag = 0;
  m_bRollCorners = 1;
  m_bFastCheck = 0;
  m_bAvoidUndercuts = m_bRapidInfeed = 0;
  m_bRetracted = 0;
  m_nMovesOut = 0;
  m_ptOrigin = C3dPoint(0.0, 0.0, 0.0);
  SetEntryMode(0, 0.0);
  SetLeadInOut(0, 0.0, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0, 0);
  SetFincut(0.0, 0.0);
  m_aIslandRects.RemoveAll();
  m_bNoProgress = 0;
  ClearWorkLists();
}

void COffsetEngine::SetFincut(double xy, double z) {
  m_dFincutXY = xy;
  m_dFincutZ = z;
  if (m_pMachine) m_pMachine->SetFincut(xy, z);
}

void COffsetEngine::SetArctol(double tolerance) {
  m_dArcTolerance = tolerance;
  if (m_pMachine) m_pMachine->SetArctol(tolerance);
}

void COffsetEngine::SetEntryMode(int mode, double angle) {
  m_nEntryMode = mode;
  m_dEntryAngle = angle;
}

void COffsetEngine::SetLeadInOut(int inType, double in1, double in2, double in3, int outType,
                                 double out1, double out2, double out3, int flag1, int flag2) {
  m_nLeadInType = inType;
  m_adLeadIn[0] = in1;
  m_adLeadIn[1] = in2;
  m_adLeadIn[2] = in3;
  m_nLeadOutType = outType;
  m_adLeadOut[0] = out1;
  m_adLeadOut[1] = out2;
  m_adLeadOut[2] = out3;
  m_bLeadsInAir = flag1;
  m_bLeadFlag2 = flag2;
  // A first value of zero or less switches that lead off whatever type was asked for, so type 2
  // with in1 = 0.0 is stored as type 0. The other values are still kept.
  if (in1 <= 0.0) m_nLeadInType = 0;
  if (out1 <= 0.0) m_nLeadOutType = 0;
}

void COffsetEngine::SetCutterComp(int on) {
  // Has to come before the flag changes: UpdateCutterComp returns at once when compensation is not
  // enabled, and an active compensation would then stay on at the machine.
  if (on == 0) UpdateCutterComp(0);
  m_bCompEnabled = on;
}

// m_bCompActive records what the machine was last told, so repeated calls send nothing. A change
// of m_nSide while compensation is active therefore reaches the machine only after it has been
// switched off and on again.
void COffsetEngine::UpdateCutterComp(int on) {
  if (!m_pMachine || !m_bCompEnabled) return;
  if (on == 0) {
    if (m_bCompActive) m_pMachine->Cutcom(0);
    m_bCompActive = 0;
    return;
  }
  if (m_bCompActive) return;
  int side = m_nSide;
  if (m_pMachine->GetMachineType() == 2) {
    // The two reversals are independent and cancel out when both apply: side 1 becomes -1 here and
    // 1 again on the next test.
    if (!m_bKeepCompSide && m_pMachine->GetToolSide() == 0) side = -side;
    if (m_pMachine->GetActiveTurret() == 2) side = -side;
  }
  m_pMachine->Cutcom(side);
  m_bCompActive = 1;
}

void COffsetEngine::SetContourZ(double z) {
  for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) n->pSpan->SetZ(z);
}

// ------------------------------------------------------------------ list utilities

void COffsetEngine::ClearWorkLists() {
  m_lstContour.Clear();
  m_lstOffset.Clear();
  m_lstPasses.Clear();
  m_lstSpare.Clear();
  m_lstClip.Clear();
}

bool COffsetEngine::TakePassList() {
  // Naming starts the list afresh; its old spans are deleted, not leaked.
  m_lstContour.Init("Pass1.tmp");
  m_lstContour.Append(m_lstSpare);
  // Emptied after the append, so the passes are taken once: calling again with nothing new in the
  // spare list leaves an empty contour and returns false.
  m_lstSpare.RemoveAll();
  return !m_lstContour.IsEmpty();
}

bool COffsetEngine::MoveContourToClipList() {
  m_lstClip.Init("Clip.tmp");
  m_lstClip.Append(m_lstContour);
  m_lstContour.RemoveAll();
  for (CLinkNode* n = m_lstClip.GetHeadNode(); n; n = n->pNext) {
    // The node is gone after this, so the loop steps on from the one DeleteNode returns.
    if (n->pSpan->m_nState != kOutput) n = CLinkList::DeleteNode(n);
  }
  return !m_lstClip.IsEmpty();
}

void COffsetEngine::UpdateExtent(bool bEmpty) {
  // The extent is kept in m_rcExtent before the list may be emptied, so it outlives the spans it
  // was measured from.
  m_rcExtent = m_lstContour.GetExtent();
  if (bEmpty) m_lstContour.RemoveAll();
}

bool COffsetEngine::IsContourClosed() const {
  const CLinkNode* first = m_lstContour.GetHeadNode();
  if (!first) return false;
  const CLinkNode* last = first;
  while (last->pNext) last = last->pNext;
  // Only the outer ends are compared; gaps between spans inside the list are not noticed. The
  // equal m_nID keeps a list that starts on one contour and ends on another from passing as
  // closed.
  return last->pSpan->m_ptEnd.Distance(first->pSpan->m_ptStart) <= m_dPointCoincident &&
         last->pSpan->m_nID == first->pSpan->m_nID;
}

void COffsetEngine::ReverseContour() {
  if (m_lstContour.IsEmpty()) return;
  ReverseSpanRange(m_lstContour.GetHeadNode(), m_lstContour.GetTailNode());
}

// Swaps the spans between nodes and leaves the nodes in place, so A B C becomes C B A with each
// span turned round. A node pointer held across the call may then refer to another span. The last
// node must be reachable from the first.
void COffsetEngine::ReverseSpanRange(CLinkNode* first, CLinkNode* last) {
  CLinkNode* a = first;
  CLinkNode* b = last;
  while (a && b && a->pSpan && b->pSpan) {
    if (a == b) {
      a->pSpan->Reverse();
      return;
    }
    a->pSpan->Reverse();
    b->pSpan->Reverse();
    std::swap(a->pSpan, b->pSpan);
    // With an even number of spans the two ends meet as neighbours; going on would cross over and
    // swap pairs back.
    if (a->pNext == b) return;
    a = a->pNext;
    b = b->pPrev;
  }
}

void COffsetEngine::ReverseChain(CLinkNode* first, CLinkNode* last) { ReverseSpanRange(first, last); }

bool COffsetEngine::LinkCrossesIsland(const CSpan& span) const {
  // Tests the box around the link's ends, not the line itself, so it errs towards a crossing: a
  // link from (0,0) to (10,10) is reported against an island box from (7,1) to (9,3), which the
  // line misses.
  const C3dRect link(span.m_ptStart, span.m_ptEnd);
  for (INT_PTR i = 0; i < m_aIslandRects.GetSize(); ++i) {
    if (link.Intersects(m_aIslandRects[i])) return true;
  }
  return false;
}

// ------------------------------------------------------------------- transforms

namespace {

// Maps a span and keeps an arc's radius in step with its mapped points, so
// that a scaled placement scales the arcs too.
void MapSpan(CSpan& span, const CAffine& affine) {
  span.Transform(affine);
  if (span.IsArc() && span.m_dRadius > 0.0) {
    // The mean of both distances evens out a mapping that treats the ends differently: 10 and 14
    // give 12.
    span.m_dRadius = (span.m_ptCentre.Distance(span.m_ptStart) + span.m_ptCentre.Distance(span.m_ptEnd)) / 2.0;
    span.CalcAngles();
  }
}

}  // namespace

// Turns the contour about its own start by the repeat angle first, then applies the operation's
// placement; the pivot is thus a point of the unplaced contour.
void COffsetEngine::TransformContour() {
  const bool bLead = m_bLeadFromPoint || m_bLeadToPoint;
  CLinkNode* head = m_lstContour.GetHeadNode();
  if (g_RepeatAngle != 0.0 && !m_bZProfile && head) {
    CAffine& rotation = *g_ContourTransform;
    rotation.SetIdentity();
    // The pivot is taken before the loop below moves that same point. Radii need no update there,
    // since a rotation keeps lengths.
    rotation.Rotate(head->pSpan->m_ptStart, g_RepeatAngle);
    for (CLinkNode* n = head; n; n = n->pNext) {
      rotation.TransformPoint(n->pSpan->m_ptStart);
      rotation.TransformPoint(n->pSpan->m_ptCentre);
      rotation.TransformPoint(n->pSpan->m_ptEnd);
      n->pSpan->CalcAngles();
    }
    if (bLead) rotation.TransformPoint(m_ptLead);
  }
  const CAffine& placement = *g_OperationTransform;
  if (!placement.HasEffect()) return;
  if (!m_bZProfile) {
    if (bLead) placement.TransformPoint(m_ptLead);
    for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) MapSpan(*n->pSpan, placement);
    return;
  }
  // A Z profile is only scaled: turning or mirroring it would put the tool
  // on the wrong side of the part. The scale is the length of the first
  // column, so that a turned placement does not shrink the profile to
  // nothing (its first coefficient alone is the cosine of the angle).
  const double s = quadrel::PlanarLength(placement.XDX, placement.YDX);
  // For a placement that turns by 90 degrees and doubles, the first column is (0, 2), which gives
  // s = 2.
  CAffine scale;
  if (!scale.ScaleAbout(C3dPoint(0.0, 0.0, 0.0), s, s)) return;
  if (bLead) scale.TransformPoint(m_ptLead);
  for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) MapSpan(*n->pSpan, scale);
}

void COffsetEngine::MirrorContourY() {
  const CAffine mirror(C3dPoint(0.0, 0.0, 0.0), 2);
  for (CLinkNode* n = m_lstContour.GetHeadNode(); n; n = n->pNext) MapSpan(*n->pSpan, mirror);
}

bool COffsetEngine::IsNear(const C3dPoint& p, const C3dPoint& q) const {
  // The squares tell it wherever they clear the tolerance by far more than
  // rounding; only near the tolerance is the distance taken.
  const int nearer = p.CompareDistance(q, m_dPointCoincident);
  if (nearer != 0) return nearer < 0;
  return p.Distance(q) < m_dPointCoincident;
}

bool COffsetEngine::IsNearEnd(const C3dPoint& p, const CSpan& span) const {
  return IsNear(p, span.m_ptStart) || IsNear(p, span.m_ptEnd);
}
