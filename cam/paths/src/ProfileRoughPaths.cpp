// Profile-parallel turning roughing: offsets of the finished profile one
// depth of cut apart, each fitted to the tool and clipped to the stock, are
// kept in memory while they are made and then cut from the outermost one
// inwards, so that the last pass cut lies next to the profile.
#include <cmath>
#include <vector>

#include "core/AbortFlag.h"
#include "core/OutOfMemory.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/LinkListFailures.h"

namespace {

constexpr int kShowTurnLimits = 1;
const COLORREF kTurnLimitsColour = RGB(240, 208, 208);

double CentroidY(const C3dRect& rect) { return (rect.low.y + rect.high.y) / 2.0; }

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

// The spans of one stored pass, in cutting order.
using CPass = std::vector<CSpan>;

}  // namespace

CEngineStatus CPathEngine::ProfileRoughing(double offZ0, double offX0, int external, int reverse) {
  if (!m_pPath) return CEngineStatus();
  IPathMachine& m = *m_pPath;
  CLinkList& profile = m_lstContour;
  CLinkList& stock = m_lstClip;
  const CAffine mirrorY(C3dPoint(0.0, 0.0, 0.0), 2);

  // The stock on the profile's side of the axis.
  if ((CentroidY(stock.GetExtent()) > 0.0) != (CentroidY(profile.GetExtent()) > 0.0)) stock.Transform(mirrorY);

  CClipPolygon polygon;
  const double step = m.GetDepth() * m_nSide;
  // A tool the grooving passes cannot be fitted to: its refusal is kept,
  // and the passes are approached but not cut.
  CEngineStatus grooving;
  // An unusable stock, or offsets that would never grow, must not end the
  // run as if the program were complete: the run stops with a message
  // (the grooving refusal's, when that came first).
  const auto refuse = [&]() {
    polygon.RemoveAll();
    stock.Clear();
    profile.Clear();
    m_lstOffset.Clear();
    m_lstPasses.Clear();
    return grooving.Failed() ? grooving : CEngineStatus::Failure(IDS_PATH_PROFILE_ROUGH_FAILED);
  };
  if (!polygon.SetFromList(stock) || polygon.GetCount() < 3 || step == 0.0) return refuse();
  const double maxExt = polygon.GetListExtentSize();

  const double ratio = (offX0 != offZ0 && offX0 != 0.0) ? std::fabs(offZ0) / std::fabs(offX0) : 1.0;
  const double sZ = ratio > 1.0 ? step : ratio * step;
  const double sX = ratio > 1.0 ? step / ratio : step;

  int ax = 0, az = 0;
  m.GetToolApproach(ax, az);
  C3dRect E = profile.GetExtent();
  E.low.y = std::fabs(E.low.y);
  E.high.y = std::fabs(E.high.y);
  const double xs = ax >= 0 ? E.high.x : E.low.x;
  const double xe = ax >= 0 ? E.low.x : E.high.x;
  if (!external) {
    const double y1 = E.low.y;
    E.low.y = -E.high.y;
    E.high.y = -y1;
  }
  double yT = E.high.y, yB = E.low.y;
  if (m.GetToolSide() == 0) {
    yT = -yT;
    yB = -yB;
  }
  C3dRect R(Pt(xs, yT), Pt(xe, yB));
  if (m_nShowCycleLimits & kShowTurnLimits) m.DrawRect(R, kTurnLimitsColour, az, external != 0);
  yT += m_dTurnValue;
  const C3dPoint S0 = Pt(xs, yT);
  m.Goto(S0, 1, false);

  double oZ = offZ0 - sZ, oX = offX0 - sX;
  m_bRapidNext = 0;
  profile.ClipToRect(R, true, true);
  InsertCornerArcs(profile);
  const int toolType = m.GetToolType();

  // Generating: nearest the profile first.
  std::vector<CPass> passes;
  for (;;) {
    m.CheckCancel();
    if (g_UserCancel) break;
    oZ += sZ;
    oX += sX;
    // Offsets larger than the stock in either sense have nothing left to cut.
    if (std::fabs(oZ) > maxExt || std::fabs(oX) > maxExt) break;
    // A span lost at an insert that failed for want of memory would leave a
    // gap in the pass: the run stops as when the offset fails.
    const CInsertWatch inserts;
    m_lstOffset.Init("Pass3.tmp");
    m_lstPasses.Init("Pass4.tmp");
    OffsetTwoAllowances(oZ, oX);
    SplitAndSelect(std::fabs(oZ) < std::fabs(oX) ? oZ : oX);
    m_lstOffset.Clear();
    if (m_nError != 0 || m_lstPasses.IsEmpty()) return refuse();
    m_lstOffset.Init("Pass4_sorted.tmp");
    SortPasses(&m_lstOffset);
    m_lstPasses.Clear();
    if (m_nError != 0) return refuse();

    double tz = 0.0, tx = 0.0, a1 = 0.0, a2 = 0.0;
    m.GetToolOffsets(tz, tx);
    m.GetToolAngles(a1, a2);
    m_lstPasses.Init("Pass5");
    bool more = CompensateToolNose(m_lstOffset, m_lstPasses, m_nSide, a1, a2, tz, tx) != 0;
    if (more) {
      if (toolType == TOOL_Grooving || toolType == TOOL_FaceGrooving) {
        const CEngineStatus fitted = CompensateGrooveWidth(m_lstPasses);
        if (grooving.Succeeded()) grooving = fitted;
      }
      more = polygon.ClipList(m_lstPasses, R);
    }
    if (inserts.Failed()) return refuse();
    if (more) {
      if (m.IsToolApproachFront()) tx = -tx;
      m_lstPasses.Transform(CAffine(-tz, -tx));
      const int turret = m.GetActiveTurret();
      const bool front = m.IsToolApproachFront();
      if ((turret == 1 && front) || (turret == 2 && !front)) m_lstPasses.Transform(mirrorY);
      if (reverse) m_lstPasses.Reverse();
      // Out of memory: the passes kept so far are still cut.
      more = CatchOutOfMemory([&] {
        CPass pass;
        pass.reserve(static_cast<size_t>(m_lstPasses.GetCount()));
        for (CLinkNode* n = m_lstPasses.GetHeadNode(); n; n = n->pNext) pass.push_back(*n->pSpan);
        passes.push_back(std::move(pass));
      });
    }
    m_lstOffset.Clear();
    m_lstPasses.Clear();
    m.CheckCancel();
    if (!more || !g_Running) break;
  }

  // Cutting: outermost first.
  C3dRect reach = R;
  const C3dPoint toolOffset = m.GetToolOffsetPoint();
  reach.low -= toolOffset;
  reach.high -= toolOffset;
  bool first = true;
  for (auto pass = passes.rbegin(); pass != passes.rend(); ++pass) {
    if (pass->empty()) continue;
    C3dPoint P = m.GetPosition();
    C3dPoint A = pass->front().m_ptStart;
    reach.Edge(P);
    reach.Edge(A);
    C3dPoint B = P;
    if (!first) {
      B.y += m_dTurnValue;
      m.Goto(B, 1, false);
    }
    B.x = A.x;
    m.Goto(B, 1, false);
    B.y = P.y;
    m.Goto(B, 0, false);
    first = false;
    const bool stopped = g_AbortFlag || grooving.Failed();
    if (!stopped) {
      for (const CSpan& span : *pass) {
        EmitLatheSpan(&span);
        m.CheckCancel();
        if (g_UserCancel) break;
      }
    }
    if (g_UserCancel || stopped) break;
  }
  m.Goto(Pt(m.GetPosition().x, yT), 1, false);
  m.Goto(S0, 1, false);

  polygon.RemoveAll();
  stock.Clear();
  profile.Clear();
  return grooving;
}
