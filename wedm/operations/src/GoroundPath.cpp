// The wire path of a Goround: the machine set up for the cut, the UV
// transform, corner arcs and tag on the contours, then one offset pass per
// enabled cut handed to the cutter.
#include <cmath>

#include "core/AbortFlag.h"
#include "toolpath/LinkListFailures.h"
#include "toolpath/Affine.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/WireOffset.h"
#include "wedm/engine/WireProgramDocument.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/operations/Goround.h"
#include "OperationHelpers.h"

namespace wedm {

namespace {

constexpr double kDegToRad = 0.017453292519943;
constexpr double kZeroRadius = 1e-5;

// One pass's settings for OffsetWirePath. pass is the slot from kRough to kFinish that picks
// m_dAllowance, not a running count, while first and last count enabled passes only. GoroundPath
// fills the struct by position, so the order of the fields matters.
struct CPassFlags {
  int pass;
  bool reversed, first, last, skipTags, tagPass;
};

bool IsZeroRadiusArc(const CSpan& s, double limit) { return s.IsArc() && s.m_dRadius <= limit; }

// The arc at the corner between the spans of a and b, inserted after a.
void InsertCornerArc(CLinkNode* a, const CSpan& prev, const CSpan& next) {
  CSpan arc;
  if (!CSpan::MakeCornerArc(prev, next, arc)) return;
  // The arc takes over the modes of prev, and the constant UV offset if next has it. Its taper
  // runs from the end of prev to the start of next, so the wire angle does not jump at the corner.
  // -1 leaves it without synch marks.
  arc.m_nFlags = prev.m_nFlags | (next.m_nFlags & CSpan::kConstantUVOffset);
  arc.m_dStartTaper = prev.m_dEndTaper;
  arc.m_dEndTaper = next.m_dStartTaper;
  arc.m_nSynch1 = arc.m_nSynch2 = arc.m_nLine = -1;
  CLinkList::InsertAfter(a, arc);
}

// Cuts one pass. The offset goes into work lists because GoroundPath hands the same xy and uv to
// every enabled pass. A null uv selects the single-contour cut; otherwise both paths are built and
// matched by their synch points.
void OffsetWirePath(CNC_Goround& op, IWireDisplay* view, const CWireCutSetup& setup, CLinkList* xy,
                    CLinkList* uv, const CPassFlags& f) {
  CMachineTool& m = *GetCurrentMachine();
  m.SetZplanes(op.m_dThickness, 0.0, std::abs(op.m_dThickness));
  m.m_dWireDiameter = setup.wireDiameter;
  m.m_dSparkGap = setup.sparkGap;
  m.BeginOperation(view);
  m.SetArctol(setup.arcTolerance);
  m.m_dChordTolerance = setup.chordTolerance;
  m.SetTaperOffset(setup.taperOffset, setup.taperAngle);
  m.m_nOffsetSide = op.m_nSide;
  // Half the wire, the allowance and the spark gap add up, and the side gives the sign: a 0.25
  // wire, 0.05 allowance and 0.02 gap make 0.195 on side 1 and -0.195 on side -1. A reversed pass
  // keeps this sign; its direction travels separately in f.reversed.
  const double offset = (m.m_dWireDiameter * 0.5 + op.m_dAllowance[f.pass] + m.m_dSparkGap) * op.m_nSide;

  if (!uv) {
    CLinkList work;
    work.SetName("XYoffset");
    const CInsertWatch watch;
    if (offset == 0.0) {
      for (const CLinkNode* n = xy->GetHead(); n; n = n->pNext) {
        const CSpan& s = *n->pSpan;
        if (IsZeroRadiusArc(s, kZeroRadius) && ((s.m_nFlags & CSpan::kSharpCorner) || m.IsInsideCorner(s)))
          continue;
        work.AddTail(s);
      }
      // The plain copy has to be turned round here, whereas OffsetContour is told the direction
      // through f.reversed.
      if (f.reversed) work.Reverse();
    } else {
      COffsetEngine engine;
      engine.OffsetContour(offset, f.reversed, xy, &work);
      engine.ClearWorkLists();
    }
    // A span lost for want of memory (the list or the offset has said so):
    // the pass is not cut.
    if (watch.Failed()) g_AbortFlag = true;
    if (g_AbortFlag) return;
    m.CutSingleContour(&work, xy, f.pass, f.reversed, f.first, f.last, f.skipTags, f.tagPass);
    work.Clear();
  } else {
    CLinkList xyWork, uvWork;
    xyWork.SetName("XYoffset");
    uvWork.SetName("UVoffset");
    const CInsertWatch watch;
    if (offset == 0.0) {
      // Only the corner markers go: the two paths are not offset.
      const auto copy = [](const CLinkList* from, CLinkList& to) {
        for (const CLinkNode* n = from->GetHead(); n; n = n->pNext)
          if (!n->pSpan->IsArc() || n->pSpan->m_dRadius != 0.0) to.AddTail(*n->pSpan);
      };
      copy(xy, xyWork);
      copy(uv, uvWork);
      if (f.reversed) {
        xyWork.Reverse();
        uvWork.Reverse();
      }
    } else {
      COffsetEngine engine;
      engine.OffsetContour(offset, f.reversed, xy, &xyWork);
      engine.ClearWorkLists();
      // The UV contour is offset only while the abort flag is down; the check below then returns
      // before either path is cut.
      if (!g_AbortFlag) {
        engine.OffsetContour(offset, f.reversed, uv, &uvWork);
        engine.ClearWorkLists();
      }
    }
    if (watch.Failed()) g_AbortFlag = true;
    if (g_AbortFlag) return;
    m.MatchSynchPoints(&xyWork, &uvWork, xy, uv, f.pass, f.reversed, f.first, f.last, f.skipTags, f.tagPass);
    xyWork.Clear();
    uvWork.Clear();
  }

  if (IWireProgramDocument* doc = RunDocument(view)) doc->SetWirePathLimits(m.m_dMaxAngle, m.m_dMaxU, m.m_dMaxV);
  // Later passes enter with a plain straight lead-in.
  m.m_nLeadInType = 1;
  m.m_dLeadInRadius = m.m_dLeadInWidth = 0.0;
}

}  // namespace

void InsertCornerArcs(CLinkList* list) {
  CLinkNode* head = list->GetHead();
  // Arcs go in behind n, so the walk does not visit them: A, B, C becomes A, arc, B, arc, C, arc
  // when each corner yields one. The break is needed because the closing arc is now n->pNext, and
  // the loop would step onto it as if it were a contour span.
  for (CLinkNode* n = head; n; n = n->pNext) {
    if (n != head) InsertCornerArc(n->pPrev, *n->pPrev->pSpan, *n->pSpan);
    if (!n->pNext) {
      // The closing corner, between the last span and the first.
      InsertCornerArc(n, *n->pSpan, *head->pSpan);
      break;
    }
  }
}

// The transforms come first so that the corner arcs are made from the spans as they will be cut.
// The list is changed in place, so a second call would transform it again.
int PrepareWireContour(CLinkList* list) {
  list->Transform(RepeatShapeTransform());
  list->Transform(RepeatCopyTransform());
  InsertCornerArcs(list);
  return 1;
}

// Flags the last tagLength of the list as tag zone, splitting the span in which the tag begins.
// Returns 0, with the list unchanged, when it is empty or shorter than the tag.
int SplitTagFromEnd(double tagLength, CLinkList* list) {
  double before = 0.0;
  CLinkNode* n = list->GetCount() ? list->GetTailNode() : nullptr;
  for (; n && !list->IsAnchor(n); n = n->pPrev) {
    const double length = n->pSpan->GetLength();
    if (before + length >= tagLength) break;
    before += length;
  }
  if (!n || list->IsAnchor(n)) return 0;
  CSpan& span = *n->pSpan;
  const double length = span.GetLength();
  // f is the share of the span that lies in front of the tag. With a last span of 5, one of 10
  // before it and a tag of 12, before is 5 and f is (10 + 5 - 12) / 10 = 0.3. A tag beginning
  // exactly at a span's start gives 0 and needs no split.
  const double f = length > 0.0 ? (length + before - tagLength) / length : 0.0;
  CLinkNode* first = n;
  if (f > 0.0 && f < 1.0) {
    // The split point, the taper there and the copy are all taken while span still has its old
    // end. A taper going from 0 to 4 is 1.2 at f = 0.3, and both halves meet at that value.
    const C3dPoint p = span.PointAt(f);
    const double angle = span.m_dStartTaper + (span.m_dEndTaper - span.m_dStartTaper) * f;
    CSpan rest = span;
    rest.m_ptStart = p;
    rest.m_dStartTaper = angle;
    if (rest.IsLine()) rest.m_ptCentre = p;
    span.m_ptEnd = p;
    span.m_dEndTaper = angle;
    span.Recalculate();
    rest.Recalculate();
    if (CLinkNode* inserted = CLinkList::InsertAfter(n, rest)) first = inserted;
  }
  for (CLinkNode* t = first; t; t = t->pNext) t->pSpan->m_nFlags |= CSpan::kTagZone;
  return 1;
}

// The UV tag is scaled to cover the same share of its contour: a tag of 4 on an XY length of 40
// becomes 5 on a UV length of 50. UV is left alone when XY got no tag.
int MarkTags(double tagLength, CLinkList* xy, CLinkList* uv) {
  const int r = SplitTagFromEnd(tagLength, xy);
  if (!uv || r != 1) return r;
  const double lxy = CLinkList::GetLength(xy->GetHead(), nullptr);
  const double luv = CLinkList::GetLength(uv->GetHead(), nullptr);
  return SplitTagFromEnd(lxy > 0.0 ? tagLength * luv / lxy : tagLength, uv);
}

bool AreContoursClosed(const CLinkList* xy, const CLinkList* uv) {
  if (!xy) return false;
  return xy->IsClosed() && (!uv || uv->IsClosed());
}

bool BuildUVTransform(const CNC_Goround& op, CAffine& t) {
  t.SetIdentity();
  if (op.m_nUVRotate && op.m_dUVAngle != 0.0) t.Rotate(op.m_uvRotateCentre, op.m_dUVAngle * kDegToRad);
  if (op.m_nUVTranslate) t.Translate(op.m_uvShift.x, op.m_uvShift.y);
  if (op.m_nUVScale && op.m_dUVScale != 1.0) t.ScaleAbout(op.m_uvScaleCentre, op.m_dUVScale, op.m_dUVScale);
  return t.HasEffect();
}

int GoroundPath(CNC_Goround& op, IWireDisplay* view, CLinkList* xy, CLinkList* uv) {
  CMachineTool& m = *GetCurrentMachine();
  IWireProgramDocument* doc = RunDocument(view);
  const CWireCutSetup setup = doc ? doc->GetWireCutSetup() : CWireCutSetup();
  m.m_bFanucStyle = setup.fanucStyle;

  C3dPoint start = op.GetStartPoint();
  // The start point gets the same two transforms, in the same order, as PrepareWireContour gives
  // the contours, so they stay together under a repeat.
  RepeatShapeTransform().TransformPoint(start);
  RepeatCopyTransform().TransformPoint(start);
  m.SetWireGuides(op.m_dThickness, setup.xyGuide, setup.uvGuide);
  if (op.m_nPredrill) m.PredrillPilotHole(start, 0.0, op.m_dThickness);
  m.SetPathStart(1, start);
  m.SetPathEnd(1, start);
  m.m_nLeadInType = op.m_nLeadInType;
  m.m_nLeadOutType = op.m_nLeadOutType;
  m.m_dLeadInRadius = op.m_dLeadInRadius;
  m.m_dLeadInWidth = op.m_dLeadInWidth;
  m.m_dLeadOutRadius = op.m_dLeadOutRadius;
  m.m_dLeadOutWidth = op.m_dLeadOutWidth;

  CAffine uvTransform;
  const bool transformed = BuildUVTransform(op, uvTransform);
  if (transformed) m.SetTransform(&uvTransform);

  // A corner arc or a tag's split lost for want of memory (the list has
  // said so) would change the path cut: the run stops before any pass.
  const CInsertWatch watch;
  PrepareWireContour(xy);
  if (uv) PrepareWireContour(uv);
  int result = 0;
  if (op.m_dTagLength > 0.0) result = MarkTags(op.m_dTagLength, xy, uv);
  if (watch.Failed()) g_AbortFlag = true;

  int passes = 0;
  for (int pass = CNC_Goround::kRough; pass <= CNC_Goround::kFinish; ++pass)
    if (op.m_nEnabledPass[pass]) ++passes;
  // An open contour ends away from its start, so the next pass cuts back along it whatever
  // m_nAlternate says. A missing uv does not count as open.
  bool alternate = op.m_nAlternate != 0 || !AreContoursClosed(xy, uv);
  if (passes == 1) alternate = false;
  // Counted from 1 over the enabled passes, like k, so 0 matches none. Three alternating passes
  // run forward, back, forward and the tag belongs to the third; in the other cases it belongs to
  // the first.
  const int tagPass = op.m_dTagLength <= 0.0 ? 0 : (alternate && passes == 3 ? 3 : 1);

  bool reversed = false;
  int k = 0;
  for (int pass = CNC_Goround::kRough; pass <= CNC_Goround::kFinish; ++pass) {
    if (!op.m_nEnabledPass[pass]) continue;
    if (g_AbortFlag) break;
    ++k;
    const bool isTagPass = k == tagPass;
    // Travelling backwards puts the contour's other side on the same hand of the wire, so side 1
    // becomes -1.
    m.SetCompSide(op.m_nSide * (reversed ? -1 : 1));
    OffsetWirePath(op, view, setup, xy, uv, {pass, reversed, k == 1, k == passes, alternate && !isTagPass, isTagPass});
    if (alternate) reversed = !reversed;
  }
  // Ends the transform set above before control goes back to the caller. The loop leaves by break
  // on an abort, not by return, so that this line still runs.
  if (transformed) m.SetTransform(nullptr);
  return result;
}

}  // namespace wedm
