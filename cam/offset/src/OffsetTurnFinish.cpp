// Turning finish passes: the profile offset by its two allowances, cut where
// it crosses itself, ordered, fitted to the tool (nose compensation for a
// turning tool, the cutting-width shift for a grooving tool), moved by the
// tool offsets, mirrored for the turret and either kept for the roughing or
// output, grooving tools contour by contour from their plunge position.
#include <cmath>

#include "OffsetClearSupport.h"
#include "OffsetTurnSupport.h"
#include "core/MessageHelpers.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "toolpath/Affine.h"

namespace {

bool Stopped(const COffsetEngine& e) { return g_UserCancel || (e.m_pMachine && e.m_pMachine->CheckCancel() != 0); }

bool IsGroovingType(int type) {
  return type == TOOL_Grooving || type == TOOL_FaceGrooving;
}

// p with its plunge-axis coordinate (y for a grooving tool, x for a
// trepanning tool) taken from q.
C3dPoint WithAxisOf(C3dPoint p, const C3dPoint& q, bool bAxisY) {
  if (bAxisY) {
    p.y = q.y;
  } else {
    p.x = q.x;
  }
  return p;
}

// Shortens the span that a cut ends with by the part of the blade beyond
// its tip radius when the neighbouring contour turns along the plunge axis.
void ShortenBeforePlunge(CSpan& span, const CSpan* neighbour, double neighbourAngle, int type, double w) {
  if (!neighbour || !COffsetEngine::IsToolAxisAngle(type, neighbourAngle)) return;
  const double length = span.GetLength();
  if (!(w < length) || length <= 0.0) return;
  span.m_ptEnd = span.PointAt((length - w) / length);
  span.CalcAngles();
}

// The grooving output: contour by contour (runs of one m_nID), each reached
// from the plunge position S0; the contours numbered 1 are cut backwards.
void EmitGroovePasses(COffsetEngine& e, const CTurningTool& tool) {
  e.m_bRapidNext = 0;
  IOffsetMachine* m = e.m_pMachine;
  const C3dPoint s0 = m ? m->GetPosition() : C3dPoint(0.0, 0.0, 0.0);
  const double w = tool.width - tool.tipRadius;
  const bool bAxisY = tool.type == TOOL_Grooving;
  e.AddLeads(e.m_lstPasses);
  CLinkNode* first = e.m_lstPasses.GetHeadNode();
  while (first) {
    CLinkNode* last = first;
    while (last->pNext && last->pNext->pSpan->m_nID == first->pSpan->m_nID) last = last->pNext;
    CLinkNode* after = last->pNext;
    const CSpan* before = e.m_lstPasses.IsAnchor(first->pPrev) ? nullptr : first->pPrev->pSpan;
    if (first->pSpan->m_nID == 1) {
      for (CLinkNode* n = last;; n = n->pPrev) {
        CSpan& s = *n->pSpan;
        s.Reverse();
        if (n == first) ShortenBeforePlunge(s, before, before ? before->m_dEndAngle : 0.0, tool.type, w);
        if (n == last && m) {
          const C3dPoint p = m->GetPosition();
          C3dPoint q = WithAxisOf(s.m_ptStart, s0, bAxisY);
          if (!COffsetEngine::IsLineClear(CSpan(p, q), e.m_lstContour, 0.0)) {
            const C3dRect box = e.m_lstContour.GetExtent();
            const C3dPoint c = box.Centroid();
            C3dPoint around = p;
            if (bAxisY) {
              const double y = s0.y > 0.0 ? m->GetCldist() + (c.y > 0.0 ? box.high.y : std::fabs(box.low.y))
                                          : (c.y < 0.0 ? box.low.y : -box.high.y) - m->GetCldist();
              around.y = q.y = y;
            } else {
              around.x = q.x = m->GetCldist() + box.high.x;
            }
            m->Goto(around, 1, false);
          }
          m->Goto(q, 1, false);
        }
        e.EmitSpan(&s);
        if (n == first) break;
      }
    } else {
      for (CLinkNode* n = first;; n = n->pNext) {
        CSpan& s = *n->pSpan;
        if (n == first && m) m->Goto(WithAxisOf(s.m_ptStart, s0, bAxisY), 0, false);
        if (n == last) ShortenBeforePlunge(s, after ? after->pSpan : nullptr, after ? after->pSpan->m_dStartAngle : 0.0,
                                           tool.type, w);
        e.EmitSpan(&s);
        if (n == last) break;
      }
    }
    if (m) m->Goto(WithAxisOf(m->GetPosition(), s0, bAxisY), 1, false);
    first = after;
    if (Stopped(e)) break;
  }
}

}  // namespace

int COffsetEngine::TurnFinishPasses(double zAllowance, double xAllowance, bool bKeep, bool bRapidToStart,
                                    bool bReverse, bool bNoToolOffsets, int mode) {
  RegisterTurnMessages();
  m_nError = 0;
  m_bRapidNext = bRapidToStart ? 1 : 0;
  // A span lost at an insert that failed for want of memory (a join, a
  // nose move, a lead) would leave a gap in the profile: the routine fails
  // then, with nothing cut or kept (the profile stays, as when the offset
  // fails).
  const CInsertWatch inserts;
  const auto lost = [&] {
    if (m_nError == 0 && !inserts.Failed()) return false;
    m_lstPasses.RemoveAll();
    m_lstOffset.RemoveAll();
    if (m_nError == 0) FailForWantOfMemory(*this);
    return true;
  };
  m_lstOffset.Init("Pass3.tmp");
  m_lstPasses.Init("Pass4.tmp");
  OffsetTwoAllowances(zAllowance, xAllowance);
  const double d = std::fabs(xAllowance) <= std::fabs(zAllowance) ? xAllowance : zAllowance;
  SplitAndSelect(d);
  m_lstOffset.RemoveAll();
  if (m_nError != 0 || m_lstPasses.IsEmpty()) return m_nError;

  m_lstOffset.m_strName = "Pass4_sorted.tmp";
  SortPasses(&m_lstOffset);
  m_lstPasses.RemoveAll();
  if (lost()) return m_nError;

  const CTurningTool tool = ReadTurningTool(*this);
  const bool bGroove = IsGroovingType(tool.type);
  if (!bGroove) {
    m_lstPasses.m_strName = "Pass5";
    if (CompensateToolNose(m_lstOffset, m_lstPasses, m_nSide, tool.primary, tool.included, tool.zOffset,
                           tool.xOffset) == 0) {
      if (lost()) return m_nError;
      m_lstPasses.RemoveAll();
      m_lstOffset.RemoveAll();
      m_lstContour.RemoveAll();
      ShowErrorMessage(IDS_TURN_PROFILE_LOST);
      return 1;
    }
  } else {
    m_lstPasses.m_strName = "Groove&Trepan";
    m_lstPasses.Append(m_lstOffset);
  }
  m_lstOffset.RemoveAll();
  // This routine reports its own failures and has no status to hand a
  // refusal on: the passes go on uncompensated after the message.
  if (bGroove) ReportEngineStatus(CompensateGrooveWidth(m_lstPasses));
  if (lost()) return m_nError;

  double zOff = tool.zOffset;
  double xOff = tool.bRadialNegative ? -tool.xOffset : tool.xOffset;
  if (bNoToolOffsets) zOff = xOff = 0.0;
  if (zOff != 0.0 || xOff != 0.0) m_lstPasses.Transform(CAffine(-zOff, -xOff));

  if (bKeep) {
    m_lstContour.RemoveAll();
    return m_nError;
  }
  if ((tool.turret == 1 && tool.bRadialNegative) || (tool.turret == 2 && !tool.bRadialNegative)) {
    m_lstPasses.Transform(CAffine(C3dPoint(0.0, 0.0, 0.0), 2));
  }

  if (bGroove && mode == 0) {
    EmitGroovePasses(*this, tool);
  } else {
    const int side = m_nSide;
    if (bReverse) {
      m_nSide = m_nSide == -1 ? 1 : -1;
      m_lstPasses.Reverse();
    }
    AddLeads(m_lstPasses);
    m_nSide = side;
    if (lost()) {
      EmitSpan(nullptr);
      return m_nError;
    }
    if (mode == 3 && m_pMachine && !m_lstPasses.IsEmpty()) {
      const C3dPoint start = m_lstPasses.GetHeadNode()->pSpan->m_ptStart;
      m_pMachine->Goto(WithAxisOf(start, m_pMachine->GetPosition(), tool.type == TOOL_Grooving), 1, false);
    }
    for (const CLinkNode* n = m_lstPasses.GetHeadNode(); n; n = n->pNext) {
      EmitSpan(n->pSpan);
      if (Stopped(*this)) break;
    }
  }
  EmitSpan(nullptr);
  m_lstPasses.RemoveAll();
  m_lstContour.RemoveAll();
  return m_nError;
}
