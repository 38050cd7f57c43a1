// Face milling: straight parallel passes over a rectangle at one Z, one way
// or zigzag.
#include <cmath>

#include "model/MachineCodes.h"
#include "paths/PathEngine.h"
#include "paths/PathGeometry.h"
#include "toolpath/Affine.h"

namespace {

// Swaths at or below this cannot space passes apart.
constexpr double kMinSwath = 1e-5;

C3dPoint Placed(double x, double y) {
  C3dPoint p(x, y, 0.0);
  g_WorkTransform->TransformPoint(p);
  return p;
}

C3dPoint AtZ(C3dPoint p, double z) {
  p.z = z;
  return p;
}

}  // namespace

CEngineStatus CPathEngine::Skimcut(double rPlane, double cutZ, double clearance, C3dRect& area, int axis,
                                   int bidirectional, int forward) {
  if (!m_pPath) return CEngineStatus();
  IPathMachine& m = *m_pPath;
  g_OperationTransform->TransformPoint(area.low);
  g_OperationTransform->TransformPoint(area.high);

  const double diameter = m.GetToolDiameter();
  const double cornerRadius = m.GetMillToolRadius();
  double flat = diameter - 2.0 * cornerRadius;
  if (m.GetToolType() == TOOL_BallEndMill) {
    // A ball nose leaves cusps: the swath is the width of a 0.1 deep scallop.
    const double q = 0.1 * 2.0 * cornerRadius - 0.1 * 0.1;
    flat = q > 0.0 ? std::sqrt(q) : 0.1;
    m_dStepover = 1.0;
  }
  const double swath = flat * m_dStepover;

  if (m.GetSpindleDirection() == SPINDLE_STOPPED) return CEngineStatus::Failure(IDS_PATH_FACE_SPINDLE_STOPPED);
  // A tool with no flat (corner radius half the diameter, a chamfer tool
  // without a point, no diameter) or a 0 % step-over gives no swath: the
  // pass count would divide by it.
  if (!(swath > kMinSwath)) return CEngineStatus::Failure(IDS_PATH_ZERO_STEPOVER);

  double extent;
  if (axis) {
    area.InflateHeight(-swath / 2.0);
    area.InflateWidth(0.55 * flat);
    extent = area.Height();
  } else {
    area.InflateHeight(0.55 * flat);
    area.InflateWidth(-swath / 2.0);
    extent = area.Width();
  }
  const CFacePasses passes = FacePasses(extent, swath);
  const double x1 = area.low.x, y1 = area.low.y, x2 = area.high.x, y2 = area.high.y;
  const auto passA = [&](int i) {
    return axis ? Placed(x2, y1 + i * passes.spacing) : Placed(x1 + i * passes.spacing, y1);
  };
  const auto passB = [&](int i) {
    return axis ? Placed(x1, y1 + i * passes.spacing) : Placed(x1 + i * passes.spacing, y2);
  };

  if (passes.count == 1) {
    const C3dPoint a = axis ? Placed(x2, (y1 + y2) / 2.0) : Placed((x1 + x2) / 2.0, y1);
    const C3dPoint b = axis ? Placed(x1, (y1 + y2) / 2.0) : Placed((x1 + x2) / 2.0, y2);
    m.Goto(AtZ(a, m.GetPosition().z), 1, false);
    if (rPlane < m.GetPosition().z) m.Goto(AtZ(a, rPlane), 1, false);
    if (cutZ < m.GetPosition().z) m.Goto(AtZ(m.GetPosition(), cutZ), 0, false);
    m.Goto(AtZ(a, cutZ), 0, false);
    m.Goto(AtZ(b, cutZ), 0, false);
    m.Goto(AtZ(b, rPlane), 1, false);
    return CEngineStatus();
  }

  if (!bidirectional) {
    for (int i = 0; i < passes.count; ++i) {
      const C3dPoint a = passA(i), b = passB(i);
      m.Goto(AtZ(a, m.GetPosition().z), 1, false);
      if (rPlane < m.GetPosition().z) m.Goto(AtZ(a, rPlane), 1, false);
      m.Goto(AtZ(a, cutZ), 0, false);
      m.Goto(AtZ(b, cutZ), 0, false);
      m.Goto(AtZ(b, rPlane), 1, false);
      if (i + 1 < passes.count) m.Goto(AtZ(a, rPlane), 1, false);
    }
    return CEngineStatus();
  }

  if (passes.count > 0) m.Goto(AtZ(passA(0), m.GetPosition().z), 1, false);
  for (int i = 0; i < passes.count; i += 2) {
    const C3dPoint a = passA(i), b = passB(i);
    if (i == 0) {
      if (rPlane < m.GetPosition().z) m.Goto(AtZ(a, rPlane), 1, false);
      if (cutZ < m.GetPosition().z) m.Goto(AtZ(a, cutZ), 0, false);
    }
    m.Goto(AtZ(a, cutZ), 0, false);
    m.Goto(AtZ(b, cutZ), 0, false);
    if (i + 1 < passes.count) {
      m.Goto(AtZ(passB(i + 1), cutZ), 0, false);
      m.Goto(AtZ(passA(i + 1), cutZ), 0, false);
    }
  }
  m.Goto(AtZ(m.GetPosition(), rPlane), 1, false);
  return CEngineStatus();
}
