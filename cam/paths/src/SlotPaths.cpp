// Slots of a given width between two points, level by level: straight and
// arc slots with round ends, through slots open at both ends. A slot up to
// twice the tool wide is cut as one loop round the walls (or one cut along
// the middle when the tool fills it); a wider one as growing rings.
#include <cmath>
#include <utility>

#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "paths/PathGeometry.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "toolpath/Affine.h"

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kSamePoint = 1e-5;
constexpr int kStraight = 0, kArc = 1;

C3dPoint AtZ(C3dPoint p, double z) {
  p.z = z;
  return p;
}

C3dPoint Moved(C3dPoint p, double angle, double distance) {
  p.OffsetPoint(angle, distance);
  return p;
}

int Reversed(int direction) { return direction == 1 ? 2 : 1; }

// The loop round one ring of a straight or arc slot with side excess e: in
// from the lead point to I1 on the start circle, round the start to the
// first wall (A3), along it to E1, round the end to E2, back along the other
// wall to A4, round the start to I2 and back to the lead point.
struct SlotLoop {
  C3dPoint lead, i1, i2, a3, e1, e2, a4;
};

// I1 and I2 where the crossing line meets the circle of radius e about the
// start; I1 is the one on the other side of the slot's direction than A3,
// so that both arcs round the start turn the short way past the slot's end.
void CrossStartCircle(SlotLoop& loop, const C3dPoint& start, double e, double crossAngle, double travelAngle) {
  const C3dLine crossing(loop.lead, crossAngle);
  const C3dArc circle(1, e, start);
  C3dPoint p1 = loop.lead, p2 = loop.lead;
  crossing.LntoCr(circle, &p1, &p2);
  const C3dLine travel(loop.lead, travelAngle);
  if (travel.WhichSide(p1) == travel.WhichSide(loop.a3)) std::swap(p1, p2);
  loop.i1 = p1;
  loop.i2 = p2;
}

SlotLoop StraightLoop(const C3dPoint& start, const C3dPoint& end, double e, int s) {
  SlotLoop loop;
  const double a = start.Absang(end);
  loop.a3 = Moved(start, a + kHalfPi, e * s);
  loop.e1 = Moved(end, a + kHalfPi, e * s);
  loop.e2 = Moved(end, a + kHalfPi, -e * s);
  loop.a4 = Moved(start, a + kHalfPi, -e * s);
  loop.lead = Moved(start, a, 0.75 * e);
  CrossStartCircle(loop, start, e, a + kHalfPi, a);
  return loop;
}

// wideRing: the lead point lies on the slot's arc (a ring of a wide slot),
// else on the tangent at the start.
SlotLoop ArcLoop(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction, double e, int s,
                 bool wideRing) {
  SlotLoop loop;
  const double a1 = centre.Absang(start);
  const double a2 = centre.Absang(end);
  loop.a3 = Moved(start, a1, e * s);
  loop.e1 = Moved(end, a2, e * s);
  loop.e2 = Moved(end, a2, -e * s);
  loop.a4 = Moved(start, a1, -e * s);
  if (wideRing) {
    const C3dArc arc(direction, start, centre, end);
    const double length = arc.SpanLength();
    loop.lead = length > 0.0 ? arc.PointAt(0.75 * e / length) : start;
    loop.lead.z = start.z;
    const double radial = centre.Absang(loop.lead);
    CrossStartCircle(loop, start, e, radial, radial + kHalfPi);
  } else {
    const double t = direction == 1 ? a1 - kHalfPi : a1 + kHalfPi;
    loop.lead = Moved(start, t, 0.75 * e);
    CrossStartCircle(loop, start, e, t + kHalfPi, t);
  }
  return loop;
}

// One loop at level z: arcs round the start in direction d1, the walls (arcs
// about the centre for an arc slot) and the turn round the end.
void CutLoop(IPathMachine& m, const SlotLoop& loop, int kind, const C3dPoint& start, const C3dPoint& centre,
             const C3dPoint& end, int direction, int d1, double z) {
  m.Goto(AtZ(loop.lead, z), 0, false);
  m.Goto(AtZ(loop.i1, z), 0, false);
  m.GoCirc(d1, AtZ(start, z), AtZ(loop.a3, z));
  if (kind == kArc) {
    m.GoCirc(direction, AtZ(centre, z), AtZ(loop.e1, z));
    m.GoCirc(d1, AtZ(end, z), AtZ(loop.e2, z));
    m.GoCirc(Reversed(direction), AtZ(centre, z), AtZ(loop.a4, z));
  } else {
    m.Goto(AtZ(loop.e1, z), 0, false);
    m.GoCirc(d1, AtZ(end, z), AtZ(loop.e2, z));
    m.Goto(AtZ(loop.a4, z), 0, false);
  }
  m.GoCirc(d1, AtZ(start, z), AtZ(loop.i2, z));
  m.Goto(AtZ(loop.lead, z), 0, false);
}

// The walls of a through slot at offset ±offset across it: along one side
// from start to end, across, and back along the other.
void CutWalls(IPathMachine& m, const C3dPoint& start, const C3dPoint& end, double side, double offset, double z) {
  m.Goto(AtZ(Moved(start, side, offset), z), 0, false);
  m.Goto(AtZ(Moved(end, side, offset), z), 0, false);
  m.Goto(AtZ(Moved(end, side, -offset), z), 0, false);
  m.Goto(AtZ(Moved(start, side, -offset), z), 0, false);
}

double LevelZ(double rPlane, double floor, double clearance, int levels, int k) {
  const double top = rPlane - clearance;
  return top - k * (top - floor) / levels;
}

bool GoesOn(IPathMachine& m) {
  m.CheckCancel();
  return !g_UserCancel;
}

// Each level from the top down to the floor: a feed down at the start, then
// cut(z, level, ring) for rings 1 .. rings. The user's cancel ends the levels
// (and, with ringWaits, the rings) at the next test.
template <class Cut>
void CutLevels(IPathMachine& m, const C3dPoint& start, double rPlane, double floor, double clearance, int levels,
               int rings, bool ringWaits, Cut cut) {
  for (int level = 1; level <= levels; ++level) {
    if (!GoesOn(m)) break;
    const double z = LevelZ(rPlane, floor, clearance, levels, level);
    m.Goto(AtZ(start, z), 0, false);
    for (int k = 1; k <= rings; ++k) {
      if (ringWaits && !GoesOn(m)) break;
      cut(z, level, k);
    }
  }
}

// A cut along the middle of the slot from the start to its end.
void CutMiddle(IPathMachine& m, int kind, const C3dPoint& centre, const C3dPoint& end, int direction, double z) {
  if (kind == kArc) {
    m.GoCirc(direction, AtZ(centre, z), AtZ(end, z));
  } else {
    m.Goto(AtZ(end, z), 0, false);
  }
}

}  // namespace

int CPathEngine::SlotSense(int climb, int kind, int direction) const {
  int s = climb ? -1 : 1;
  if (m_pPath->GetSpindleDirection() == SPINDLE_ANTICLOCKWISE) s = -s;
  if (kind == kArc && direction == 2) s = -s;
  return s;
}

void CPathEngine::SetSlotSide(int climb) {
  m_nSide = (m_pPath->GetSpindleDirection() == 0) == (climb == 0) ? 1 : -1;
}

CEngineStatus CPathEngine::PrepareSlot(double rPlane, C3dPoint& start, C3dPoint& centre, C3dPoint& end,
                                       double& width, int levels, bool through) {
  IPathMachine& m = *m_pPath;
  g_OperationTransform->TransformPoint(start);
  g_OperationTransform->TransformPoint(centre);
  g_OperationTransform->TransformPoint(end);
  width *= g_OperationTransform->Scale;
  g_WorkTransform->TransformPoint(start);
  g_WorkTransform->TransformPoint(centre);
  g_WorkTransform->TransformPoint(end);

  const double diameter = m.GetToolDiameter();
  if (width < diameter) return CEngineStatus::Failure(IDS_PATH_SLOT_TOOL_TOO_BIG);
  if (diameter <= 0.0) return CEngineStatus::Failure(IDS_PATH_SLOT_ZERO_DIAMETER);
  if (m.GetSpindleDirection() == SPINDLE_STOPPED || m.GetSpindleSpeed() == 0.0) {
    return CEngineStatus::Failure(IDS_PATH_SLOT_SPINDLE_STOPPED);
  }
  // The depth of each level divides by the level count.
  if (levels <= 0) return CEngineStatus::Failure(IDS_PATH_SLOT_NO_LEVELS);

  if (through) {
    const double a = start.Absang(end);
    start.OffsetPoint(a, -0.6 * diameter);
    end.OffsetPoint(a, 0.6 * diameter);
  }
  ApproachSlot(rPlane, start);
  return CEngineStatus();
}

void CPathEngine::ApproachSlot(double rPlane, const C3dPoint& start) {
  IPathMachine& m = *m_pPath;
  if (m.GetPosition().Distance(start) > kSamePoint) {
    if (m.GetClearPlane() > m.GetPosition().z) m.GotoZ(m.GetClearPlane(), false);
    m.Goto(AtZ(start, m.GetPosition().z), 1, false);
  }
  const C3dPoint here = m.GetPosition();
  if (rPlane < here.z) m.Goto(AtZ(here, rPlane), 1, false);
}

CEngineStatus CPathEngine::StraightSlot(double rPlane, double floor, double clearance, C3dPoint& start,
                                        C3dPoint& end, double width, int levels, int climb, int retract, int narrow) {
  if (!m_pPath) return CEngineStatus();
  C3dPoint centre = start;
  const CEngineStatus prepared = PrepareSlot(rPlane, start, centre, end, width, levels, false);
  if (prepared.Failed()) return prepared;
  const double diameter = m_pPath->GetToolDiameter();
  if (width < 2.0 * diameter || narrow) {
    SlotNarrow(kStraight, rPlane, floor, clearance, start, start, end, 0, width, levels, climb, retract);
  } else {
    SlotWide(kStraight, rPlane, floor, clearance, start, start, end, 0, width, levels, climb, retract);
  }
  return CEngineStatus();
}

CEngineStatus CPathEngine::ArcSlot(double rPlane, double floor, double clearance, C3dPoint& start,
                                   C3dPoint& centre, C3dPoint& end, int direction, double width, int levels,
                                   int climb, int retract, int narrow) {
  if (std::fabs(centre.Distance(start) - centre.Distance(end)) > m_dGapTolerance) {
    return CEngineStatus::Failure(IDS_PATH_SLOT_RADIUS);
  }
  if (!m_pPath) return CEngineStatus();
  const CEngineStatus prepared = PrepareSlot(rPlane, start, centre, end, width, levels, false);
  if (prepared.Failed()) return prepared;
  const double diameter = m_pPath->GetToolDiameter();
  if (width < 2.0 * diameter || narrow) {
    SlotNarrow(kArc, rPlane, floor, clearance, start, centre, end, direction, width, levels, climb, retract);
  } else {
    SlotWide(kArc, rPlane, floor, clearance, start, centre, end, direction, width, levels, climb, retract);
  }
  return CEngineStatus();
}

CEngineStatus CPathEngine::ThroughSlot(double rPlane, double floor, double clearance, C3dPoint& start,
                                       C3dPoint& end, double width, int levels, int climb, int retract, int narrow) {
  if (!m_pPath) return CEngineStatus();
  C3dPoint centre = start;
  const CEngineStatus prepared = PrepareSlot(rPlane, start, centre, end, width, levels, true);
  if (prepared.Failed()) return prepared;
  const double diameter = m_pPath->GetToolDiameter();
  if (width < 2.0 * diameter || narrow) {
    ThroughSlotNarrow(rPlane, floor, clearance, start, end, width, levels, climb, retract);
  } else {
    ThroughSlotWide(rPlane, floor, clearance, start, end, width, levels, climb, retract);
  }
  return CEngineStatus();
}

void CPathEngine::SlotNarrow(int kind, double rPlane, double floor, double clearance, C3dPoint start,
                             C3dPoint centre, C3dPoint end, int direction, double width, int levels, int climb,
                             int retract) {
  if (!m_pPath || levels <= 0) return;
  IPathMachine& m = *m_pPath;
  const double e = SlotExcess(width, m.GetToolDiameter());
  const int s = SlotSense(climb, kind, direction);
  const int d1 = kind == kArc ? ((direction == 1) == (s >= 0) ? 1 : 2) : (s >= 0 ? 1 : 2);
  SlotLoop loop;
  if (e > 0.0) {
    SetSlotSide(climb);
    loop = kind == kArc ? ArcLoop(start, centre, end, direction, e, s, false) : StraightLoop(start, end, e, s);
  }
  CutLevels(m, start, rPlane, floor, clearance, levels, 1, false, [&](double z, int level, int) {
    if (e > 0.0) {
      UpdateCutterComp(1);
      CutLoop(m, loop, kind, start, centre, end, direction, d1, z);
      UpdateCutterComp(0);
      m.Goto(AtZ(start, z), 0, false);
      return;
    }
    CutMiddle(m, kind, centre, end, direction, z);
    m.Goto(AtZ(end, rPlane), 0, false);
    if (level < levels) m.Goto(AtZ(start, rPlane), 1, false);
  });
  if (retract) m.GotoZ(rPlane, true);
}

void CPathEngine::SlotWide(int kind, double rPlane, double floor, double clearance, C3dPoint start, C3dPoint centre,
                           C3dPoint end, int direction, double width, int levels, int climb, int retract) {
  if (!m_pPath || levels <= 0) return;
  IPathMachine& m = *m_pPath;
  const double diameter = m.GetToolDiameter();
  const CSlotRings rings = SlotRings(width, diameter);
  const int s = SlotSense(climb, kind, direction);
  const int d1 = kind == kArc ? ((direction == 1) == (s >= 0) ? 1 : 2) : (s >= 0 ? 1 : 2);
  CutLevels(m, start, rPlane, floor, clearance, levels, rings.count, true, [&](double z, int, int k) {
    const double e = SlotRingExcess(width, diameter, rings, k);
    if (e <= 0.0) {
      CutMiddle(m, kind, centre, end, direction, z);
      if (kind == kArc) {
        m.GoCirc(Reversed(direction), AtZ(centre, z), AtZ(start, z));
      } else {
        m.Goto(AtZ(start, z), 0, false);
      }
      return;
    }
    SetSlotSide(climb);
    const SlotLoop loop =
        kind == kArc ? ArcLoop(start, centre, end, direction, e, s, true) : StraightLoop(start, end, e, s);
    const bool last = k == rings.count;
    if (last) UpdateCutterComp(1);
    CutLoop(m, loop, kind, start, centre, end, direction, d1, z);
    if (last) {
      UpdateCutterComp(0);
      m.Goto(AtZ(start, z), 0, false);
    }
  });
  if (retract) m.GotoZ(rPlane, true);
}

void CPathEngine::ThroughSlotNarrow(double rPlane, double floor, double clearance, C3dPoint start, C3dPoint end,
                                    double width, int levels, int climb, int retract) {
  if (!m_pPath || levels <= 0) return;
  IPathMachine& m = *m_pPath;
  const double e = SlotExcess(width, m.GetToolDiameter());
  const int s = SlotSense(climb, kStraight, 0);
  const double side = start.Absang(end) + kHalfPi;
  if (e > 0.0) SetSlotSide(climb);
  CutLevels(m, start, rPlane, floor, clearance, levels, 1, false, [&](double z, int level, int) {
    if (e > 0.0) {
      UpdateCutterComp(1);
      CutWalls(m, start, end, side, e * s, z);
      UpdateCutterComp(0);
      m.Goto(AtZ(start, z), 0, false);
      return;
    }
    m.Goto(AtZ(end, z), 0, false);
    m.Goto(AtZ(end, rPlane), 0, false);
    if (level < levels) m.Goto(AtZ(start, rPlane), 1, false);
  });
  if (retract) m.GotoZ(rPlane, true);
}

void CPathEngine::ThroughSlotWide(double rPlane, double floor, double clearance, C3dPoint start, C3dPoint end,
                                  double width, int levels, int climb, int retract) {
  if (!m_pPath || levels <= 0) return;
  IPathMachine& m = *m_pPath;
  const double diameter = m.GetToolDiameter();
  const CSlotRings rings = SlotRings(width, diameter);
  const int s = SlotSense(climb, kStraight, 0);
  const double side = start.Absang(end) + kHalfPi;
  CutLevels(m, start, rPlane, floor, clearance, levels, rings.count, true, [&](double z, int, int k) {
    const double e = SlotRingExcess(width, diameter, rings, k);
    if (e <= 0.0) {
      m.Goto(AtZ(end, z), 0, false);
      m.Goto(AtZ(start, z), 0, false);
      return;
    }
    SetSlotSide(climb);
    const bool last = k == rings.count;
    if (last) UpdateCutterComp(1);
    CutWalls(m, start, end, side, e * s, z);
    if (last) UpdateCutterComp(0);
    m.Goto(AtZ(start, z), 0, false);
  });
  if (retract) m.GotoZ(rPlane, true);
}
