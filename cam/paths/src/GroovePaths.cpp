// Grooving on a lathe: a rectangular groove into the diameter (radial) or
// into a face (axial trepanning), roughed with plunges side by side or in
// layers across the width inside one cycle record, then the lip and root
// details of both walls finished with plain moves. With a profile loaded
// the tool plunges down to the profile at each position instead.
#include <algorithm>
#include <cmath>

#include "core/AbortFlag.h"
#include "model/CLdata.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "paths/PathGeometry.h"
#include "quadrel/GeomHelpers.h"
#include "toolpath/Affine.h"

namespace {

constexpr double kTol = 1e-5;
const COLORREF kGrooveLimitsColour = RGB(255, 192, 192);
constexpr int kShowGrooveLimits = 2;

// The sense of the shorter sweep from start to end about centre.
int ShortArcDirection(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end) {
  constexpr double kTwoPi = 6.28318530717958647692;
  const double a = centre.Absang(start);
  double b = centre.Absang(end);
  if (a > b) b += kTwoPi;
  return b - a > kTwoPi / 2.0 ? 1 : 2;
}

struct CGrooveDetails {
  double leftLip, rightLip, leftRoot, rightRoot;
};

// The details as the tool's tip cuts them.
CGrooveDetails ForTip(const CGrooveDetails& d, double r) {
  return {GrooveLipForTip(d.leftLip, r), GrooveLipForTip(d.rightLip, r), GrooveRootForTip(d.leftRoot, r),
          GrooveRootForTip(d.rightRoot, r)};
}

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

// The rectangle seen from the other side of the axis.
void MirrorAboutAxis(C3dRect& rect) {
  const double y1 = rect.low.y;
  rect.low.y = -rect.high.y;
  rect.high.y = -y1;
}

// What both groove routines read and derive before their own steps.
struct CGrooveSetup {
  double W = 0.0, wEff = 0.0, depth = 0.0, c = 0.0, tz = 0.0;
  int ax = 0, az = 0;
  bool profile = false;
  CGrooveDetails det{};
  C3dRect G;  // the groove, radii made absolute
};

// Maps the corners, reads the tool and compensates the details for its
// tip. An empty profile in the profile list refuses the groove with the
// message given.
CEngineStatus PrepareGroove(CPathEngine& engine, C3dPoint& start, C3dPoint& end, CGrooveDetails det,
                            UINT emptyMessage, CGrooveSetup& g) {
  IPathMachine& m = *engine.GetPathMachine();
  g_OperationTransform->TransformPoint(start);
  g_OperationTransform->TransformPoint(end);
  g.W = m.GetToolWidth();
  const double r = m.GetToolTipRadius();
  g.wEff = g.W - r;
  g.depth = m.GetDepth();
  g.c = engine.m_dCycleRetract;
  CLinkList& profile = engine.m_lstPasses;
  g.profile = profile.m_bInUse != 0;
  if (g.profile) {
    if (profile.IsEmpty()) {
      profile.Clear();
      return CEngineStatus::Failure(emptyMessage);
    }
    det = {0.0, 0.0, 0.0, 0.0};
  }
  m.GetToolApproach(g.ax, g.az);
  double tx = 0.0;
  m.GetToolOffsets(g.tz, tx);
  g.det = ForTip(det, r);
  const double sy = std::fabs(start.y), ey = std::fabs(end.y);
  g.G = C3dRect(Pt(std::min(start.x, end.x), std::min(sy, ey)), Pt(std::max(start.x, end.x), std::max(sy, ey)));
  return CEngineStatus();
}

// The roughing inside the cycle record, in groove coordinates: a across
// the width, d into the depth; at(a, d) is the point in the plane.
struct CGrooveRough {
  double first, last;  // across: the first plunge's place and the far wall
  double stepAcross;
  int countAcross;
  double retractDepth, stepDown;
  int countDown;
  int layerLift;  // the move mode of the lift that ends a layer's cut
};

// Plunges side by side (each pecked down the layers) or layers across the
// width, then back to the first place at the retract depth.
template <class At>
void RoughGroove(IPathMachine& m, At at, const CGrooveRough& r, bool plunge, int retract) {
  const auto stopped = [] { return g_UserCancel || g_AbortFlag; };
  g_RecordLevel = 1;
  if (plunge) {
    for (int i = 1; i <= r.countAcross && !stopped(); ++i) {
      const double a = (i - 1) * r.stepAcross + r.first;
      m.Goto(at(a, r.retractDepth), 1, false);
      for (int j = 1; j <= r.countDown; ++j) {
        const double d = j * r.stepDown + r.retractDepth;
        m.Goto(at(a, d), 0, false);
        if (j < r.countDown) m.Goto(at(a, d - 0.1 * r.stepDown), retract, false);
      }
      m.Goto(at(a, r.retractDepth), retract, false);
    }
  } else {
    for (int i = 1; i <= r.countDown && !stopped(); ++i) {
      const double d = i * r.stepDown + r.retractDepth;
      m.Goto(at(r.first, d), 0, false);
      m.Goto(at(r.last, d), 0, false);
      if (i < r.countDown) {
        const double d2 = (i - 1.1) * r.stepDown + r.retractDepth;
        m.Goto(at(r.last, d2), r.layerLift, false);
        m.Goto(at(r.first + 0.1 * r.stepAcross, d2), retract, false);
        m.Goto(at(r.first, d2), 0, false);
      } else {
        m.Goto(at(r.last, r.retractDepth), retract, false);
      }
    }
  }
  g_RecordLevel = 0;
  m.Goto(at(r.first, r.retractDepth), 1, true);
  m.EndCycle();
}

}  // namespace

// ---- Radial groove -------------------------------------------------------------

CEngineStatus CPathEngine::RadialGroove(C3dPoint& start, C3dPoint& end, double leftLip, double rightLip,
                                        double leftRoot, double rightRoot, int plunge, int external, int /*radial*/,
                                        int retractFeed) {
  if (!m_pPath) return CEngineStatus();
  IPathMachine& m = *m_pPath;
  CGrooveSetup g;
  const CEngineStatus prepared =
      PrepareGroove(*this, start, end, {leftLip, rightLip, leftRoot, rightRoot}, IDS_PATH_GROOVE_NO_PROFILE, g);
  if (prepared.Failed()) return prepared;
  const double W = g.W, depth = g.depth, c = g.c, tz = g.tz;
  double wEff = g.wEff;
  const int ax = g.ax, az = g.az;
  const bool profile = g.profile;
  const CGrooveDetails det = g.det;
  C3dRect G = g.G;
  const double x1 = G.low.x, x2 = G.high.x;

  double zA, zB;
  if (m.GetToolType() == TOOL_Button && tz == 0.0) {
    const double h = W / 2.0;
    zB = x2 - h - std::fabs(det.rightRoot);
    zA = x1 + h + std::fabs(det.leftRoot);
    wEff = -wEff;
  } else if (ax > 0) {
    zB = x2 - W - std::fabs(det.rightRoot);
    zA = x1 + std::fabs(det.leftRoot);
    wEff = -wEff;
  } else {
    zB = x1 + W + std::fabs(det.leftRoot);
    zA = x2 - std::fabs(det.rightRoot);
  }

  if (!external) MirrorAboutAxis(G);
  double ySurf = G.high.y, yBot = G.low.y, yRet = ySurf + c;
  if (m.GetToolSide() == 0) {
    MirrorAboutAxis(G);
    ySurf = -ySurf;
    yBot = -yBot;
    yRet = -yRet;
    if (profile) m_lstPasses.Transform(CAffine(C3dPoint(0.0, 0.0, 0.0), 2));
  }
  if (m_nShowCycleLimits & kShowGrooveLimits) m.DrawRect(G, kGrooveLimitsColour, az, external != 0);

  const CGrooveSteps across = GroovePlunges(zA - zB, wEff);
  const CGrooveSteps down = GrooveDepthSteps(yBot - yRet, depth);
  const double stepZ = across.step, stepX = down.step;
  const int retract = retractFeed ? 0 : 1;
  const auto stopped = [] { return g_UserCancel || g_AbortFlag; };

  m.Goto(Pt(zB, yRet), 1, false);

  if (profile) {
    const double yL = G.low.y;
    for (int i = 1; i <= across.count && !stopped(); ++i) {
      const double z = (i - 1) * stepZ + zB;
      const C3dPoint P = Pt(z, yRet);
      C3dPoint Q = Pt(z, yBot);
      if (!m_lstPasses.FindFirstCrossing(P, Q)) continue;
      Q.y = std::max(Q.y, yL);
      m.Goto(P, 1, false);
      m.Goto(Q, 0, false);
      m.Goto(P, 1, false);
    }
    m_lstContour.Clear();
    m_lstPasses.Clear();
    return CEngineStatus();
  }

  m.GrooveCycle(Pt(zB, yRet), Pt(zA, yBot), external, plunge);
  // A layer's cut ends with a rapid lift.
  RoughGroove(m, Pt, {zB, zA, stepZ, across.count, yRet, stepX, down.count, 1}, plunge != 0, retract);

  // Finishing of the walls' details.
  if (tz == 0.0 || ax >= 0) {
    zB += std::fabs(det.rightRoot);
    zA -= std::fabs(det.leftRoot);
  } else {
    zB -= std::fabs(det.leftRoot);
    zA += std::fabs(det.rightRoot);
  }
  const double lo = std::min(zA, zB), hi = std::max(zA, zB);
  const double towardsBottom = yBot > ySurf ? 1.0 : -1.0;
  const double awayFromBottom = yBot >= ySurf ? -1.0 : 1.0;

  // One wall: the lip at the mouth, then the root; side -1 for the wall at
  // lo, +1 for the wall at hi, whose arcs turn the other way. The wall at
  // hi always moves across to itself before its root, the one at lo only
  // when it cut no lip.
  const auto wall = [&](double edge, double lip, double root, double side) {
    const int towards = side < 0.0 ? 2 : 1, away = side < 0.0 ? 1 : 2;
    if (lip != 0.0) {
      const double a = std::fabs(lip);
      m.Goto(Pt(edge + side * a, yRet), 1, false);
      m.Goto(Pt(edge + side * a, ySurf), 0, false);
      const double y = ySurf + towardsBottom * a;
      if (lip < 0.0) {
        m.Goto(Pt(edge, y), 0, false);
      } else {
        m.GoCirc(yBot > ySurf ? towards : away, Pt(edge + side * lip, y), Pt(edge, y));
      }
    }
    if (root != 0.0) {
      const double e = std::fabs(root);
      if (side > 0.0) {
        m.Goto(Pt(edge, m.GetPosition().y), 1, false);
      } else if (lip == 0.0) {
        m.Goto(Pt(edge, yRet), 1, false);
      }
      const double y = yBot + awayFromBottom * e;
      m.Goto(Pt(edge, y), 0, false);
      if (root < 0.0) {
        m.Goto(Pt(edge - side * e, yBot), 0, false);
      } else {
        m.GoCirc(yBot < ySurf ? towards : away, Pt(edge - side * root, y), Pt(edge - side * root, yBot));
      }
    }
    if (lip != 0.0 || root != 0.0) m.Goto(Pt(m.GetPosition().x, yRet), retract, false);
  };
  const auto firstWall = [&] { wall(lo, det.leftLip, det.leftRoot, -1.0); };
  if (ax < 0) firstWall();
  wall(hi, det.rightLip, det.rightRoot, 1.0);
  if (ax > 0) firstWall();

  m_lstContour.Clear();
  m_lstPasses.Clear();
  return CEngineStatus();
}

// ---- Axial groove (trepanning) ------------------------------------------------------

CEngineStatus CPathEngine::AxialTrepan(C3dPoint& start, C3dPoint& end, double leftLip, double rightLip,
                                       double leftRoot, double rightRoot, int plunge, int external, int /*radial*/,
                                       int retractFeed) {
  if (!m_pPath) return CEngineStatus();
  IPathMachine& m = *m_pPath;
  CGrooveSetup g;
  const CEngineStatus prepared =
      PrepareGroove(*this, start, end, {leftLip, rightLip, leftRoot, rightRoot}, IDS_PATH_TREPAN_NO_PROFILE, g);
  if (prepared.Failed()) return prepared;
  const double W = g.W, depth = g.depth, c = g.c, tz = g.tz;
  double wEff = g.wEff;
  const int ax = g.ax, az = g.az;
  const bool profile = g.profile;
  const CGrooveDetails det = g.det;
  C3dRect G = g.G;
  const double x1 = G.low.x, x2 = G.high.x;
  const double zSurf = ax >= 0 ? x2 : x1;
  const double zBot = ax >= 0 ? x1 : x2;
  const double zRet = ax >= 0 ? x2 + c : x1 - c;

  const bool button = m.GetToolType() == TOOL_Button && tz == 0.0;
  double wA, wB;
  if (external) {
    wA = G.high.y - (button ? W / 2.0 : W) - std::fabs(det.leftRoot);
    wB = G.low.y + (button ? W / 2.0 : 0.0) + std::fabs(det.rightRoot);
  } else {
    MirrorAboutAxis(G);
    wEff = -wEff;
    wB = G.high.y - (button ? W / 2.0 : W) - std::fabs(det.rightRoot);
    wA = G.low.y + (button ? W / 2.0 : 0.0) + std::fabs(det.leftRoot);
  }
  if (m.GetToolSide() == 0) {
    MirrorAboutAxis(G);
    wA = -wA;
    wB = -wB;
    // The width runs the other way round now; the step follows it, else a
    // mirrored tool would find no room for a single plunge.
    wEff = -wEff;
    if (profile) m_lstPasses.Transform(CAffine(C3dPoint(0.0, 0.0, 0.0), 2));
  }
  if (m_nShowCycleLimits & kShowGrooveLimits) m.DrawRect(G, kGrooveLimitsColour, az, external != 0);

  const CGrooveSteps across = GroovePlunges(wA - wB, wEff);
  const CGrooveSteps down = GrooveDepthSteps(zBot - zRet, depth);
  const double stepW = -across.step, stepD = down.step;
  const int retract = retractFeed ? 0 : 1;
  const auto stopped = [] { return g_UserCancel || g_AbortFlag; };

  m.Goto(Pt(zRet, wA), 1, false);

  if (profile) {
    C3dRect E = m_lstPasses.GetExtent();
    E.low.x += kTol;
    E.low.y += kTol;
    E.high.x -= kTol;
    E.high.y -= kTol;
    for (int i = 1; i <= across.count - 1 && !stopped(); ++i) {
      const double y = i * stepW + wA;
      if (y < E.low.y || y > E.high.y) continue;
      const C3dPoint P = Pt(zRet, y);
      C3dPoint Q = Pt(zBot, y);
      if (!m_lstPasses.FindFirstCrossing(P, Q)) continue;
      m.Goto(P, 1, false);
      m.Goto(Q, 0, false);
      m.Goto(Pt(zRet, y), retract, false);
    }
    m_lstPasses.Clear();
    return CEngineStatus();
  }

  m.TrepanCycle(Pt(zRet, wA), Pt(zBot, wB), external, plunge);
  // Across is the radius here, the depth runs along the axis; a layer's
  // cut ends with a lift in the retract mode.
  const auto axial = [](double a, double d) { return Pt(d, a); };
  RoughGroove(m, axial, {wA, wB, stepW, across.count, zRet, stepD, down.count, retract}, plunge != 0, retract);

  // Finishing: the walls at their final radii, the smaller one in wA.
  if (std::fabs(wB) >= std::fabs(wA)) {
    wA -= SignWithTolerance(wA) * std::fabs(det.rightRoot);
    wB += SignWithTolerance(wA) * std::fabs(det.leftRoot);
  } else {
    wA += SignWithTolerance(wA) * std::fabs(det.leftRoot);
    wB -= SignWithTolerance(wA) * std::fabs(det.rightRoot);
  }
  if (std::fabs(wA) > std::fabs(wB)) std::swap(wA, wB);

  const auto arc = [&m](const C3dPoint& centre, const C3dPoint& to) {
    m.GoCirc(ShortArcDirection(m.GetPosition(), centre, to), centre, to);
  };
  // One wall: the lip at the mouth, then the root; side +1 for the outer
  // wall wB, -1 for the inner wall wA.
  const auto wall = [&](double w, double lip, double root, double side) {
    const double s = SignWithTolerance(w) * side;
    if (lip != 0.0) {
      const double y = w + s * std::fabs(lip);
      m.Goto(Pt(zRet, y), 1, false);
      m.Goto(Pt(zSurf, y), 0, false);
      if (lip < 0.0) {
        m.Goto(Pt(zSurf + lip, w), 0, false);
      } else {
        arc(Pt(zSurf - lip, y), Pt(zSurf - lip, w));
      }
    }
    if (root != 0.0) {
      const double e = std::fabs(root);
      const double t = s * e;
      if (lip == 0.0) m.Goto(Pt(zRet, w), 1, false);
      m.Goto(Pt(zBot + e, w), 0, false);
      if (root > 0.0) {
        arc(Pt(zBot + e, w - t), Pt(zBot, w - t));
      } else {
        m.Goto(Pt(zBot, w - t), 0, false);
      }
    }
    if (lip != 0.0 || root != 0.0) m.Goto(Pt(zRet, m.GetPosition().y), retract, false);
  };
  wall(wB, det.leftLip, det.leftRoot, 1.0);
  wall(wA, det.rightLip, det.rightRoot, -1.0);

  m_lstPasses.Clear();
  return CEngineStatus();
}
