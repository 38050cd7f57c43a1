// Rectangular and circular pockets cleared from the centre outwards: a
// rectangle as concentric rings joined by half circles, a circle as a
// spiral of half circles, level by level inside one pocket cycle record.
#include <cmath>

#include "model/CLdata.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "paths/PathGeometry.h"
#include "toolpath/Affine.h"

namespace {

// Step-overs at or below this cannot space passes apart.
constexpr double kMinStepover = 1e-5;

// Serves as an arc centre: halfway between the two ends, it makes the arc a half circle.
C3dPoint MidPoint(const C3dPoint& a, const C3dPoint& b) {
  return C3dPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

}  // namespace

// Changes the caller's centre: the operation transform is applied before the checks and the work
// transform after them. The refusals come before the first move, so a refused pocket leaves the
// machine where it was. Without a path the call does nothing and returns a default status.
CEngineStatus CPathEngine::RectPocket(double rPlane, double bottom, double clearance, C3dPoint& centre,
                                      double width, double height, double angle, int levels, int climb) {
  if (!m_pPath) return CEngineStatus();
  IPathMachine& m = *m_pPath;
  g_OperationTransform->TransformPoint(centre);
  width *= g_OperationTransform->Scale;
  height *= g_OperationTransform->Scale;
  const double diameter = m.GetToolDiameter();
  // Equality is refused too, which keeps the ring step above zero. A zero diameter passes this
  // test for a pocket of positive size and gets its own message next.
  if (width <= diameter || height <= diameter) return CEngineStatus::Failure(IDS_PATH_POCKET_TOOL_TOO_BIG);
  if (diameter <= 0.0) return CEngineStatus::Failure(IDS_PATH_POCKET_ZERO_DIAMETER);
  if (m.GetSpindleDirection() == SPINDLE_STOPPED) return CEngineStatus::Failure(IDS_PATH_POCKET_SPINDLE_STOPPED);
  // The rings are spaced by the step-over: without one they cannot be.
  if (m_dStepover * diameter <= kMinStepover) return CEngineStatus::Failure(IDS_PATH_ZERO_STEPOVER);
  g_WorkTransform->TransformPoint(centre);

  // Height is gained before the sideways move, and the descent to rPlane waits until the tool is
  // over the centre.
  if (m.GetClearPlane() > m.GetPosition().z) m.GotoZ(m.GetClearPlane(), false);
  m.Goto(C3dPoint(centre.x, centre.y, m.GetPosition().z), 1, false);
  if (rPlane < m.GetPosition().z) m.Goto(C3dPoint(centre.x, centre.y, rPlane), 1, false);
  // The record receives levels as passed in; the limit of 1 below affects only the generated
  // moves.
  m.RectPocket(rPlane, bottom, clearance, centre, width, height, angle, levels, climb);
  if (levels < 1) levels = 1;
  g_RecordLevel = 1;
  PocketSpiral(0, rPlane, bottom, clearance, centre, width, height, angle, levels, climb);
  m.EndCycle();
  return CEngineStatus();
}

CEngineStatus CPathEngine::CircPocket(double rPlane, double bottom, double clearance, C3dPoint& centre,
                                      double radius, int levels, int climb) {
  if (!m_pPath) return CEngineStatus();
  IPathMachine& m = *m_pPath;
  g_OperationTransform->TransformPoint(centre);
  radius = std::fabs(g_OperationTransform->Scale * radius);
  const double diameter = m.GetToolDiameter();
  if (2.0 * radius - 1e-5 <= diameter) return CEngineStatus::Failure(IDS_PATH_POCKET_TOOL_TOO_BIG);
  if (diameter <= 0.0) return CEngineStatus::Failure(IDS_PATH_POCKET_ZERO_DIAMETER);
  if (m.GetSpindleDirection() == SPINDLE_STOPPED) return CEngineStatus::Failure(IDS_PATH_POCKET_SPINDLE_STOPPED);
  if (m_dStepover * diameter <= kMinStepover) return CEngineStatus::Failure(IDS_PATH_ZERO_STEPOVER);
  g_WorkTransform->TransformPoint(centre);

  // Unlike RectPocket, this lifts only as far as rPlane and does not consult the clear plane.
  if (rPlane > m.GetPosition().z) m.GotoZ(rPlane, false);
  m.Goto(C3dPoint(centre.x, centre.y, m.GetPosition().z), 1, false);
  if (rPlane < m.GetPosition().z) m.Goto(C3dPoint(centre.x, centre.y, rPlane), 1, false);
  m.CircPocket(rPlane, bottom, clearance, centre, radius, levels, climb);
  if (levels < 1) levels = 1;
  g_RecordLevel = 1;
  // The pocket diameter goes in as both width and height, and PocketSpiral halves it again.
  PocketSpiral(1, rPlane, bottom, clearance, centre, 2.0 * radius, 2.0 * radius, 0.0, levels, climb);
  m.EndCycle();
  return CEngineStatus();
}

// Cuts each level from the centre outwards and returns to the centre, so the next level can go
// straight down there. Expects the tool over the centre and g_RecordLevel already set by the
// caller.
void CPathEngine::PocketSpiral(int kind, double rPlane, double bottom, double clearance, const C3dPoint& centre,
                               double width, double height, double angle, int levels, int climb) {
  if (!m_pPath) return;
  IPathMachine& m = *m_pPath;
  if (levels < 1) levels = 1;
  const double diameter = m.GetToolDiameter();
  const double base = m_dStepover * diameter;
  const int spindle = m.GetSpindleDirection();
  int sense = climb ? -1 : 1;
  if (spindle == SPINDLE_ANTICLOCKWISE) sense = -sense;
  m_nSide = (spindle == 0) == (climb == 0) ? 1 : -1;
  const double top = rPlane - clearance;
  // With rPlane 5, clearance 2, bottom -9 and 3 levels, top is 3 and the levels are -1, -5 and -9.
  const double dz = (top - bottom) / levels;

  // Rectangle: rings about a centre line along the longer side.
  const bool widthShorter = width < height;
  // Swapping the long axis from X to Y mirrors the ring, so the sign is turned to keep the same
  // direction of travel.
  const int rectSense = widthShorter ? -sense : sense;
  const CRectPocketRings rect = RectPocketRings(widthShorter ? height : width, widthShorter ? width : height,
                                                diameter, base, rectSense);
  const int rectDir = spindle == 0 ? (climb ? 2 : 1) : (climb ? 1 : 2);
  // A square counts as lying along X, in agreement with widthShorter being false; the two tests
  // must break ties alike.
  const bool alongX = std::fabs(height / 2.0) <= std::fabs(width / 2.0);
  // Circle: half circles growing by half a step each.
  const CCircPocketRings circ = CircPocketRings(width / 2.0, diameter, base);
  const int circDir = sense >= 0 ? 1 : 2;

  for (int k = 1; k <= levels; ++k) {
    const double z = top - k * dz;
    const C3dPoint here = m.GetPosition();
    m.Goto(C3dPoint(here.x, here.y, z), 0, false);
    UpdateCutterComp(1);
    const C3dPoint c(centre.x, centre.y, z);
    if (kind == 0) {
      // hx and hy hold half the centre line, ex and ey half the ring's breadth; in each pair one
      // stays zero.
      double hx = alongX ? rect.centreLine / 2.0 : 0.0;
      double hy = alongX ? 0.0 : rect.centreLine / 2.0;
      double ex = alongX ? 0.0 : rect.step / 2.0;
      double ey = alongX ? rect.step / 2.0 : 0.0;
      const auto place = [&](double lx, double ly) {
        C3dPoint p(c.x + lx, c.y + ly, z);
        if (angle != 0.0) p.Rotate(angle, c);
        return p;
      };
      // The variables remember earlier ring starts. Ring 1 returns to c, ring 2 is entered from c
      // and returns to the start of ring 1, ring 3 is entered from there and returns to the start
      // of ring 2.
      C3dPoint q = c, r = c, s = c;
      for (int j = 1; j <= rect.count; ++j) {
        if (g_UserCancel) break;
        const C3dPoint p = alongX ? place(0.0, ey) : place(ex, 0.0);
        q = r;
        if (j == 1) {
          m.Goto(p, 0, false);
        } else {
          m.GoCirc(rectDir, MidPoint(q, p), p);
        }
        r = s;
        m.Goto(place(hx + ex, hy + ey), 0, false);
        m.Goto(place(hx - ex, hy - ey), 0, false);
        m.Goto(place(-hx - ex, -hy - ey), 0, false);
        m.Goto(place(-hx + ex, -hy + ey), 0, false);
        m.Goto(p, 0, false);
        s = p;
        m.GoCirc(rectDir, MidPoint(r, p), r);
        // Both half sizes grow by one step. For an 80 by 50 pocket with tool 10 and step 5.714, ey
        // runs 2.857, 8.571, 14.286, 20 and hx ends at 35, the tool centre's limits.
        if (alongX) {
          ey += rect.step;
          hx += rectSense * rect.step;
        } else {
          ex += rect.step;
          hy += rectSense * rect.step;
        }
      }
      UpdateCutterComp(0);
      m.Goto(c, 0, false);
    } else {
      // The signed half step mirrors the spiral when sense is negative. With step 5, h is 2.5: the
      // first arc ends at +5, the second at -5, the next two at +10 and -10.
      const double h = sense * circ.step / 2.0;
      double acc = 0.0;
      for (int j = 1; j <= circ.count; ++j) {
        if (g_UserCancel) break;
        acc += h;
        m.GoCirc(circDir, C3dPoint(c.x + h, c.y, z), C3dPoint(c.x + h + acc, c.y, z));
        acc += h;
        m.GoCirc(circDir, c, C3dPoint(c.x - acc, c.y, z));
      }
      // The loop ends on the far side with half of the outer circle cut; this arc cuts the other
      // half.
      m.GoCirc(circDir, c, C3dPoint(c.x + acc, c.y, z));
      UpdateCutterComp(0);
      m.GoCirc(circDir, C3dPoint(c.x + acc / 2.0, c.y, z), c);
    }
  }
  // Lowered before the retract, so that this final move is made at record level 0.
  g_RecordLevel = 0;
  m.GotoZ(rPlane, true);
}
