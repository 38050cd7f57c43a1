// Turning and facing roughing on a lathe: passes parallel to the axis
// (turning) or across it (facing) inside the rectangle of the cycle
// limits, at the machine's depth of cut. Without a raw-material profile the
// passes go into one box cycle record; with one each pass is first
// stretched to the raw material's boundary and no record is written.
#include <algorithm>
#include <cmath>

#include "core/AbortFlag.h"
#include "core/MessageHelpers.h"
#include "model/MachineTool.h"
#include "paths/PathEngine.h"
#include "paths/PathGeometry.h"
#include "quadrel/GeomHelpers.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"

namespace {

constexpr int kGroovingBlade = 9;
constexpr int kAxialGroovingTool = 10;
constexpr int kShowTurnLimits = 1;
const COLORREF kTurnLimitsColour = RGB(240, 208, 208);
// The last pass goes this far beyond the finish line.
constexpr double kLastPassOvershoot = 2e-5;
constexpr double kDegToRad = 0.017453292519943;

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

// The tool's angles seen from the other side of the axis.
void FlipToolAngles(double& primary, double& included) {
  primary = 360.0 - primary;
  if (primary < 0.0) primary += 360.0;
  included = -included;
}

}  // namespace

void CPathEngine::TurnRoughing(C3dPoint& start, C3dPoint& end, double allowZ, double allowX, int external, int type,
                               const C3dRect* /*limits*/) {
  if (!m_pPath) return;
  IPathMachine& m = *m_pPath;
  CLinkList& stock = m_lstContour;
  CLinkList& profile = m_lstPasses;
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
  const double zEnd = ax >= 0 ? limitsRect.low.x + zAllow : limitsRect.high.x - zAllow;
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
  if (toolType == kGroovingBlade || toolType == kAxialGroovingTool) a2 = 0.0;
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

  // Raw material: the passes end at its boundary.
  bool stockClipped = false;
  if (stock.m_bInUse && !stock.IsEmpty() && !g_AbortFlag) {
    C3dRect B = stock.GetExtent();
    B += R;
    stock.ClipToRect(B, true, true);
    if (stock.CloseAlongRect(B, external, ax >= 0, toolSide == 0)) {
      stockClipped = true;
    } else {
      ShowWarningMessage(IDS_PATH_TURN_CANNOT_CLIP);
    }
    CClipPolygon stockPolygon;
    if (stockPolygon.SetFromList(stock) && stockPolygon.GetCount() > 2 && stockPolygon.IsInside(S0)) {
      ShowErrorMessage(IDS_PATH_TURN_START_IN_STOCK);
      g_AbortFlag = true;
    }
  }

  const CGrooveSteps passes = RoughingPasses(facing ? zStart - zEnd : xOuter - xInner, depth);
  const double step = passes.step;
  m_dPassStep = step;

  m.Goto(S0, 1, false);
  if (!stockClipped) {
    if (facing) {
      m.BoxFaceCycle(S0, Pt(zEnd, xInner), 1);
    } else {
      m.BoxTurnCycle(S0, Pt(zEnd, xInner), external);
    }
    g_RecordLevel = 1;
  }

  for (int i = 1; i <= passes.count && !g_UserCancel && !g_AbortFlag; ++i) {
    double v = i * step;
    if (i == passes.count) v += kLastPassOvershoot * SignWithTolerance(step);
    C3dPoint A = facing ? Pt(zStart - v, xOuter) : Pt(zStart, xOuter - v);
    C3dPoint B = facing ? Pt(zStart - v, xInner) : Pt(zEnd, xOuter - v);
    if (stockClipped && !stock.ClipLineToContour(A, B)) continue;
    if (A == B) continue;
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
}
