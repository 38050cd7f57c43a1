// Turning and facing roughing on a lathe: passes parallel to the axis
// (turning) or across it (facing) inside the rectangle of the cycle
// limits, at the machine's depth of cut. Without a finished profile the
// passes go into a box cycle record; with one (in m_lstPasses) the profile
// goes into the cycle record as its geometry and every pass follows it
// where the pass would enter the part. With a raw-material profile (in
// m_lstContour) each pass is first stretched to the raw material's
// boundary and no record is written.
#include <algorithm>
#include <cmath>

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "model/CLdata.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "paths/PathGeometry.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/GeomHelpers.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/LinkListFailures.h"

namespace {

constexpr int kShowTurnLimits = 1;
const COLORREF kTurnLimitsColour = RGB(240, 208, 208);
// The last pass goes this far beyond the finish line.
constexpr double kLastPassOvershoot = 2e-5;
constexpr double kDegToRad = 0.017453292519943;
constexpr double kTol = 1e-5;

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

// The tool's angles seen from the other side of the axis.
void FlipToolAngles(double& primary, double& included) {
  primary = 360.0 - primary;
  if (primary < 0.0) primary += 360.0;
  included = -included;
}

double CentroidY(const C3dRect& rect) { return (rect.low.y + rect.high.y) / 2.0; }

// The rectangle seen from the other side of the axis.
C3dRect MirroredY(const C3dRect& rect) {
  return C3dRect(C3dPoint(rect.low.x, -rect.high.y, 0.0), C3dPoint(rect.high.x, -rect.low.y, 0.0));
}

// rect on the side of the axis where the profile lies.
C3dRect OnProfileSide(const C3dRect& rect, double profileY) {
  const double y = CentroidY(rect);
  return (y > 0.0) != (profileY > 0.0) ? MirroredY(rect) : rect;
}

// A lead line is added only where it keeps clear of the part.
bool LeadIsClear(const CClipPolygon& polygon, const CSpan& line) {
  return polygon.GetCount() > 2 && !polygon.CrossesList(line) &&
         polygon.Classify(line.m_ptStart) == CClipPolygon::kOutside &&
         polygon.Classify(line.m_ptEnd) == CClipPolygon::kOutside;
}

// Where the ray from p along v leaves the rectangle q: the edges tried by
// the ray's quadrant; false when neither meets it.
bool RayExit(const C3dRect& q, const C3dPoint& p, const C3dPoint& v, C3dPoint& target) {
  constexpr double kEdgeTol = 1e-9;
  const auto horizontal = [&](double y) {
    if (v.y == 0.0) return false;
    const double t = (y - p.y) / v.y;
    const double x = p.x + t * v.x;
    if (t < 0.0 || x < q.low.x - kEdgeTol || x > q.high.x + kEdgeTol) return false;
    target = C3dPoint(x, y, 0.0);
    return true;
  };
  const auto vertical = [&](double x) {
    if (v.x == 0.0) return false;
    const double t = (x - p.x) / v.x;
    const double y = p.y + t * v.y;
    if (t < 0.0 || y < q.low.y - kEdgeTol || y > q.high.y + kEdgeTol) return false;
    target = C3dPoint(x, y, 0.0);
    return true;
  };
  switch (C3dPoint(0.0, 0.0, 0.0).Quadra(v)) {
    case 1:
      return horizontal(q.high.y) || vertical(q.high.x);
    case 2:
      return horizontal(q.high.y) || vertical(q.low.x);
    case 3:
      return horizontal(q.low.y) || vertical(q.low.x);
    default:
      return horizontal(q.low.y) || vertical(q.high.x);
  }
}

// The profile's lead lines where it falls short of the cycle limits, and
// the finish line moved to where the profile ends.
void FitProfileLeads(CLinkList& profile, const CClipPolygon& part, bool facing, int ax, bool outerSide,
                     double zStart, double& zEnd, double xOuter, double& xInner) {
  const C3dRect E = profile.GetExtent();
  const bool axialShort = ax < 0 ? E.low.x > zStart : E.high.x < zStart;
  const bool radialShort = outerSide ? E.high.y < xOuter : E.low.y > xOuter;
  bool leadIn = axialShort, leadOut = radialShort;
  C3dPoint from, to;
  if (facing) {
    zEnd = std::max(zEnd, E.low.x);
    profile.Reverse();
    leadIn = radialShort;
    leadOut = axialShort;
    from = Pt(zEnd, xOuter);
    to = Pt(zStart, xInner);
  } else {
    xInner = std::max(xInner, E.low.y);
    from = Pt(zStart, xInner);
    to = Pt(zEnd, xOuter);
  }
  if (leadIn) {
    const CSpan line(from, profile.GetHeadNode()->pSpan->m_ptStart);
    if (LeadIsClear(part, line)) CLinkList::InsertBefore(profile.GetHeadNode(), line);
  }
  if (leadOut) {
    const CSpan line(profile.GetTailNode()->pSpan->m_ptEnd, to);
    if (LeadIsClear(part, line)) profile.AddTail(line);
  }
}

}  // namespace

CEngineStatus CPathEngine::TurnRoughing(C3dPoint& start, C3dPoint& end, double allowZ, double allowX, int external,
                                        int type, const C3dRect* limits) {
  if (!m_pPath) return CEngineStatus();
  IPathMachine& m = *m_pPath;
  CLinkList& stock = m_lstContour;
  CLinkList& profile = m_lstPasses;
  // A span of the profile, its leads or the stock lost at an insert that
  // failed for want of memory would move the boundary the passes keep to:
  // the run is refused for that, whatever else the lost span made of it.
  const CInsertWatch inserts;
  const bool facing = type == 0;

  g_WorkTransform->TransformPoint(start);
  g_WorkTransform->TransformPoint(end);
  if (stock.m_bInUse) stock.Transform(*g_WorkTransform);
  if (profile.m_bInUse) profile.Transform(*g_WorkTransform);

  const double depth = m.GetDepth();
  int ax = 0, az = 0;
  m.GetToolApproach(ax, az);
  const bool noProfile = !profile.m_bInUse || profile.IsEmpty();

  C3dPoint p1 = start, p2 = end;
  if (!facing) {
    p1.y = std::fabs(p1.y);
    p2.y = std::fabs(p2.y);
  } else if (std::fabs(p1.y) > std::fabs(p2.y)) {
    // A face may run past the centre line: the nearer corner keeps its sign.
    p1.y = std::fabs(p1.y);
  } else {
    p2.y = std::fabs(p2.y);
  }
  const C3dRect limitsRect(p1, p2);
  const double zAllow = noProfile ? allowZ : 0.0;
  const double zStart = ax >= 0 ? limitsRect.high.x : limitsRect.low.x;
  double zEnd = ax >= 0 ? limitsRect.low.x + zAllow : limitsRect.high.x - zAllow;
  double yLow = limitsRect.low.y, yHigh = limitsRect.high.y;
  if (!external) {
    const double y1 = yLow;
    yLow = -yHigh;
    yHigh = -y1;
  }
  double xOuter = yHigh;
  double xInner = yLow + (noProfile ? allowX : 0.0);

  if (az == 0) az = m.GetActiveTurret() == 2 ? -1 : 1;
  double a1 = 0.0, a2 = 0.0;
  m.GetToolAngles(a1, a2);
  const int toolType = m.GetToolType();
  if (toolType == TOOL_Grooving || toolType == TOOL_FaceGrooving) a2 = 0.0;
  if (az < 0) FlipToolAngles(a1, a2);
  const int toolSide = m.GetToolSide();
  if (toolSide == 0) {
    FlipToolAngles(a1, a2);
    xOuter = -xOuter;
    xInner = -xInner;
    const CAffine mirror(C3dPoint(0.0, 0.0, 0.0), 2);
    if (profile.m_bInUse) profile.Transform(mirror);
    if (stock.m_bInUse) stock.Transform(mirror);
  }

  const C3dRect R(Pt(zStart, xOuter), Pt(zEnd, xInner));
  if (m_nShowCycleLimits & kShowTurnLimits) m.DrawRect(R, kTurnLimitsColour, az, external != 0);
  const double theta = (a2 * 0.5 + a1) * kDegToRad;
  const double c = m_dTurnValue;
  const C3dPoint V(std::cos(theta) * c, std::sin(theta) * c, 0.0);
  const C3dPoint S0 = Pt(zStart, xOuter);

  // The first refusal is kept; after it the routine still closes what it
  // opens but cuts nothing.
  CEngineStatus status;
  const auto refuse = [&](UINT id) {
    if (status.Succeeded()) status = CEngineStatus::Failure(inserts.Failed() ? IDS_OFFSET_NO_MEMORY : id);
  };
  const auto warnCannotClip = [&] {
    if (!inserts.Failed()) ShowWarningMessage(IDS_PATH_TURN_CANNOT_CLIP);
  };
  const auto stopped = [&status] { return g_AbortFlag || status.Failed(); };

  // The finished profile: a closed copy makes the part polygon, the
  // profile itself is cut back to the cycle limits.
  bool profileClipped = false;
  CLinkList partList;
  CClipPolygon part;
  if (!g_AbortFlag && !noProfile) {
    partList.Init("{{TurnData.tmp}}");
    partList.AppendCopies(profile);
    const double profileY = CentroidY(partList.GetExtent());
    C3dRect A = partList.GetExtent();
    A += OnProfileSide(R, profileY);
    if (limits) A += OnProfileSide(*limits, profileY);
    partList.ClipToRect(A, true, true);
    const C3dRect clipped = partList.GetExtent();
    if (clipped.IsInvalid() || clipped.Width() < kTol || clipped.Height() < kTol) refuse(IDS_PATH_TURN_PROFILE_FLAT);
    if (partList.CloseAlongRect(A, external, ax >= 0, toolSide == 0)) {
      profileClipped = true;
    } else {
      warnCannotClip();
    }
    part.SetFromList(partList);
    if (!profile.ClipToRect(R, true, true)) {
      refuse(IDS_PATH_TURN_PROFILE_OUTSIDE);
      part.RemoveAll();
      partList.Clear();
      profile.Clear();
      stock.Clear();
    }
    if (part.GetCount() > 2 && part.Classify(S0) != CClipPolygon::kOutside) refuse(IDS_PATH_TURN_START_IN_PROFILE);
    if (profile.m_bInUse && !profile.IsEmpty()) {
      const bool outerSide = toolSide != 0 || external;
      FitProfileLeads(profile, part, facing, ax, outerSide, zStart, zEnd, xOuter, xInner);
    }
  }

  // Raw material: the passes end at its boundary.
  bool stockClipped = false;
  if (stock.m_bInUse && !stock.IsEmpty() && !stopped()) {
    C3dRect B = stock.GetExtent();
    B += R;
    stock.ClipToRect(B, true, true);
    if (stock.CloseAlongRect(B, external, ax >= 0, toolSide == 0)) {
      stockClipped = true;
    } else {
      warnCannotClip();
    }
    CClipPolygon stockPolygon;
    if (stockPolygon.SetFromList(stock) && stockPolygon.GetCount() > 2 && stockPolygon.IsInside(S0)) {
      refuse(IDS_PATH_TURN_START_IN_STOCK);
    }
  }

  if (inserts.Failed()) refuse(IDS_OFFSET_NO_MEMORY);

  const CGrooveSteps passes = RoughingPasses(facing ? zStart - zEnd : xOuter - xInner, depth);
  const double step = passes.step;
  m_dPassStep = step;

  m.Goto(S0, 1, false);
  if (!stockClipped) {
    const C3dPoint corner = Pt(zEnd, xInner);
    if (facing) {
      profileClipped ? m.FaceCycle(S0, corner, 1) : m.BoxFaceCycle(S0, corner, 1);
    } else {
      profileClipped ? m.TurnCycle(S0, corner, external) : m.BoxTurnCycle(S0, corner, external);
    }
    g_RecordLevel = 1;
    if (profileClipped && !stopped() && profile.m_bInUse && !profile.IsEmpty()) {
      // The geometry is stored on the side the tool approaches from.
      const double cy = CentroidY(profile.GetExtent());
      int s = cy < 0.0 ? 1 : (cy > 0.0 ? -1 : 0);
      if (!external) s = -s;
      int approachX = 0, approachZ = 0;
      m.GetToolApproach(approachZ, approachX);
      const bool mirror = s == approachX;
      bool first = true;
      for (CLinkNode* n = profile.GetHeadNode(); n; n = n->pNext) {
        const CSpan& span = *n->pSpan;
        if (span.IsArc()) {
          m.CycleGeometry(C3dArc(span.m_nDir, span.m_ptStart, span.m_ptCentre, span.m_ptEnd), first, mirror);
        } else {
          m.CycleGeometry(C3dLine(span.m_ptStart, span.m_ptEnd), first, mirror);
        }
        first = false;
      }
    }
  }

  for (int i = 1; i <= passes.count && !g_UserCancel && !stopped(); ++i) {
    double v = i * step;
    // The last box pass goes just past the finish line. Against a profile
    // it stays on it: the part polygon ends there, and a pass just outside
    // it would run under the part's larger diameters.
    if (i == passes.count && !profileClipped) v += kLastPassOvershoot * SignWithTolerance(step);
    C3dPoint A = facing ? Pt(zStart - v, xOuter) : Pt(zStart, xOuter - v);
    C3dPoint B = facing ? Pt(zStart - v, xInner) : Pt(zEnd, xOuter - v);
    if (stockClipped && !stock.ClipLineToContour(A, B)) continue;
    if (A == B) continue;
    if (profileClipped) {
      C3dRect cut;
      TurnRoughPass(A, B, V, c, theta, external, !facing, part, cut);
      continue;
    }
    m.Goto(A, m_bRapidInfeed ? 1 : 0, false);
    m.Goto(B, 0, false);
    C3dPoint P = B;
    P += V;
    m.Goto(P, 1, false);
    if (facing) {
      P.y = A.y;
    } else {
      P.x = A.x;
    }
    m.Goto(P, 1, false);
  }

  if (!stopped() && profileClipped) {
    // Off the profile along the tool's retract, inside the cycle area.
    const C3dPoint P = m.GetPosition();
    const C3dRect Q(P, S0);
    C3dPoint target;
    if (Q.Contains(P) && RayExit(Q, P, V, target)) m.Goto(target, 1, false);
  }
  C3dPoint here = m.GetPosition();
  if (stockClipped) {
    m.Goto(Pt(here.x, S0.y), 1, false);
    m.Goto(S0, 1, false);
  } else {
    if (facing) {
      here.x = S0.x;
    } else {
      here.y = S0.y;
    }
    m.Goto(here, 1, false);
    g_RecordLevel = 0;
    m.Goto(S0, 1, true);
    m.EndCycle();
  }
  profile.Clear();
  stock.Clear();
  return status;
}
