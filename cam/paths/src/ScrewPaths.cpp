// Screw cutting on a lathe: infeeds to a growing depth, each followed by a
// threading move and a retract, for every start of the thread and every
// position of a form tool across the thread width.
#include <cmath>
#include <vector>

#include "model/CLdata.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "paths/PathGeometry.h"
#include "toolpath/Affine.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

}  // namespace

// Transforms the caller's start and end in place. Each combination of width position and thread
// start gets its own ThreadCycle record, closed by EndCycle.
void CPathEngine::ScrewCycle(C3dPoint& start, C3dPoint& end, double D, double W, double FA, double RD, int NR,
                             int NF, int NS, double FR, int FT, int EX) {
  if (!m_pPath) return;
  IPathMachine& m = *m_pPath;
  g_WorkTransform->TransformPoint(start);
  g_WorkTransform->TransformPoint(end);
  // These limits match the ones inside ThreadDepths, so the list holds exactly NR + NF entries for
  // the pass loop to index.
  if (NR < 1) NR = 1;
  if (NF < 0) NF = 0;
  if (NS < 1) NS = 1;
  W = std::fabs(W);
  RD = std::fabs(RD);
  const double pitch = ThreadPitch(FR, FT, NS);

  const double sx = start.x, ex = end.x;
  // Radii are worked out as positive values; the tool's side of the axis comes back through sign
  // in the lambda at.
  double sy = std::fabs(start.y), ey = std::fabs(end.y);
  const double L = ex - sx;
  double T = ey - sy;
  const double c = m_dCycleRetract;
  double Rs = c + sy, Re = c + ey;
  const double t = FA > 0.0 ? std::tan(FA * kDegToRad) : 0.0;
  // A thread of no length has no taper to follow.
  const auto perLength = [L](double v) { return L != 0.0 ? v / L : 0.0; };
  const double Xr = ex - RD;
  // Extends the taper to Xr: with L = -50, T = 2 and RD = 3 the retract radius rises by 0.12.
  double Rr = Re - perLength(T * RD);

  const int toolSide = m.GetToolSide();
  const double sign = toolSide != 0 ? 1.0 : -1.0;
  bool flipped = false;
  const int turret = m.GetActiveTurret();
  if (EX == 0 && (turret == 1 || turret == 2)) {
    int ax = 0, az = 0;
    m.GetToolApproach(ax, az);
    if (toolSide != 0) {
      flipped = (turret == 1 && ax > 0) || (turret == 2 && ax < 0);
    } else {
      flipped = (turret == 1 && ax < 0) || (turret == 2 && ax > 0);
    }
  }
  // Negates the radii but not the clearance: radius 20 with c = 2 becomes -20 and Rs -18, so the
  // tool retracts towards the axis and cuts away from it.
  if (flipped) {
    const double T0 = T;
    sy = -sy;
    ey = -ey;
    Rs = c + sy;
    Re = c + ey;
    T = -T;
    Rr = Re + perLength(T0 * RD);
  }

  const int toolType = m.GetToolType();
  const CWidthPositions width =
      toolType == TOOL_Grooving ? ThreadWidthPositions(W, m.GetToolWidth()) : CWidthPositions{};
  const std::vector<double> depths = ThreadDepths(toolType == TOOL_Threading ? TOOL_Threading : TOOL_Grooving,
                                                  D, NR, NF);
  const int passes = NR + NF;
  const auto at = [sign](double x, double y) { return C3dPoint(x, y * sign, 0.0); };
  // Undoes the flip for the record: sy = -20 is recorded as 20 when sign is 1, while D becomes
  // negative.
  const double recordSign = flipped ? -sign : sign;

  for (int i = 1; i <= width.count && !g_UserCancel; ++i) {
    const double wo = (i - 1) * width.spacing;
    for (int k = 0; k < NS && !g_UserCancel; ++k) {
      // Starts are set apart along the axis: a value of 6 with FT 2 and 3 starts gives offsets 0,
      // 2 and 4. The radius shift to keeps each one on the taper.
      const double zo = k * pitch;
      const double to = T != 0.0 ? perLength(T * zo) : 0.0;
      const double x0 = sx + zo + wo;
      m.Goto(at(x0, Rs + to), 1, false);
      m.ThreadCycle(C3dPoint(x0, (sy + to) * recordSign, 0.0), C3dPoint(ex + wo, ey * recordSign, 0.0),
                    D * recordSign, W, FA, RD, NR, NF, NS, FR, FT, EX);
      g_RecordLevel = 1;
      for (int j = 1; j <= passes && !g_UserCancel; ++j) {
        const double d = depths[static_cast<size_t>(j - 1)];
        m.Goto(at(x0, sy + to), 1, false);
        // Feeds in at the angle FA by moving d * t along the axis; the T * t term corrects the
        // radius for the taper over that shift.
        const C3dPoint infeed = at(x0 - d * t, sy - d * (1.0 + perLength(T * t)) + to);
        if (FA > 0.0) {
          m.Screwcut(infeed);
        } else {
          m.Goto(infeed, 0, false);
        }
        m.Screwcut(at(ex + wo, ey - d));
        if (RD != 0.0) {
          m.Screwcut(at(Xr + wo, Rr));
        } else {
          m.Goto(at(ex + wo, Re), 1, false);
        }
        const bool last = j == passes;
        // The closing retract of the last pass is made at record level 0, with the final flag set.
        if (last) g_RecordLevel = 0;
        m.Goto(at(x0, Rs + to), 1, last);
      }
      // A cancelled run still leaves the record closed at level 0.
      g_RecordLevel = 0;
      m.EndCycle();
    }
  }
}
