/*
 * Forwards calls one to one to the machine object in m_tool, which holds the state; nothing is
 * checked, cached or reordered here. Queries read either a method or a plain field of that object,
 * so each answer is the machine's value at the moment of the call. Moves and cycle records reach
 * the machine in the order the caller issues them. The few methods that do more turn int flags
 * into bool or back, fill in fixed arguments, or return a point the machine writes through a
 * reference.
 */
#include "paths/MachineToolLink.h"

#include "model/MachineTool.h"

int CMachineToolLink::GetMachineType() const { return m_tool.GetMachineType(); }
// A plain field read; GetPosition picks its turret by the same field.
int CMachineToolLink::GetActiveTurret() const { return m_tool.nTurret; }
int CMachineToolLink::GetToolType() const { return m_tool.GetToolType(); }
int CMachineToolLink::GetToolSide() const { return m_tool.GetToolSide(); }
double CMachineToolLink::GetToolBallRadius() const { return m_tool.GetToolBallRadius(); }
void CMachineToolLink::Cutcom(int side) { m_tool.Cutcom(side); }
void CMachineToolLink::SetFincut(double xy, double z) { m_tool.SetFincut(xy, z); }
void CMachineToolLink::SetArctol(double tolerance) { m_tool.SetArctol(tolerance); }
int CMachineToolLink::CheckCancel() { return m_tool.CheckCancel(); }

// Answers for the turret active at this moment, so after a change of nTurret the same call reports
// another turret. Path code compares Z with this between moves and has to ask again after each
// one.
C3dPoint CMachineToolLink::GetPosition() const { return m_tool.GetPosition(m_tool.nTurret); }
double CMachineToolLink::GetToolDiameter() const { return m_tool.GetToolDiameter(); }
double CMachineToolLink::GetMillToolRadius() const { return m_tool.GetMillToolRadius(); }
double CMachineToolLink::GetToolLead() const { return m_tool.GetToolLead(); }
// Face milling compares this with SPINDLE_STOPPED and refuses the job before its first move.
int CMachineToolLink::GetSpindleDirection() const { return m_tool.nSpindleDir; }
double CMachineToolLink::GetSpindleSpeed() const { return m_tool.dblSpindleSpeed; }
double CMachineToolLink::GetClearPlane() const { return m_tool.dblClearPlane; }
double CMachineToolLink::GetWorkSurface() const { return m_tool.dblZsurf; }
// The contour merge feeds down from this height and also lifts to it between levels of open
// contours.
double CMachineToolLink::GetCldist() const { return m_tool.dblCldist; }
// The groove routines hand this to GrooveDepthSteps to split the depth into layers.
double CMachineToolLink::GetDepth() const { return m_tool.dblCutDepth; }
// Reached through a cast to IMergeMachine in the contour merge, which switches it on after the
// step to a level and off when the level is done.
void CMachineToolLink::Vector(int on) { m_tool.Vector(on); }

void CMachineToolLink::Threadmill(int side, int direction, const C3dPoint& centre, const C3dPoint& end,
                                  double startAngle, double radius, double pitch) {
  m_tool.Threadmill(side, direction, centre, end, startAngle, radius, pitch);
}
void CMachineToolLink::Subroutine(const char* name, int number) { m_tool.Subroutine(name, number); }
void CMachineToolLink::Subend(const char* name, int number) { m_tool.Subend(name, number); }
// The last three arguments are fixed here, so a caller of this link cannot vary them.
void CMachineToolLink::Subcall(const char* name, int number) { m_tool.Subcall(name, number, 1, nullptr, 0); }
// Stores exactly 0 or 1 in an int field. The setting stays until the next call, so whoever
// switches output off has to switch it on again.
void CMachineToolLink::SetClOutput(bool on) { m_tool.bOutput = on ? 1 : 0; }

// The path routines pass rapid as 1 for positioning and 0 for cutting. It goes on as an int, not
// reduced to a bool.
void CMachineToolLink::Goto(const C3dPoint& point, int rapid, bool force) { m_tool.Goto(point, rapid, force); }
void CMachineToolLink::GotoZ(double z, bool force) { m_tool.GotoZ(z, force); }
// No start point is passed: the arc begins at the current position, so the caller must have moved
// there first. The path code uses directions 1 and 2.
void CMachineToolLink::GoCirc(int direction, const C3dPoint& centre, const C3dPoint& end) {
  m_tool.GoCirc(direction, centre, end);
}
void CMachineToolLink::Dwell(double seconds) { m_tool.Dwell(seconds); }
void CMachineToolLink::SpindleCommand(int command) { m_tool.SpindleCommand(command); }
void CMachineToolLink::SetOrigin(const C3dPoint& point, int number) { m_tool.SetOrigin(point, number); }

// The three drilling cycles pass levels on as a pointer without copying it, so the array must live
// at least until the call returns.
void CMachineToolLink::Drill(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                             int pecks, const CArray<double>* levels) {
  m_tool.Drill(retract, rPlane, depth, clearance, dwell, flags, pecks, levels);
}
void CMachineToolLink::DrillDeep(double retract, double rPlane, double depth, double clearance, double dwell,
                                 int flags, int pecks, const CArray<double>* levels) {
  m_tool.DrillDeep(retract, rPlane, depth, clearance, dwell, flags, pecks, levels);
}
void CMachineToolLink::DrillPeck(double retract, double rPlane, double depth, double clearance, double dwell,
                                 int flags, int pecks, const CArray<double>* levels) {
  m_tool.DrillPeck(retract, rPlane, depth, clearance, dwell, flags, pecks, levels);
}
// Reaming, boring and tapping take no level list, unlike the drilling cycles.
void CMachineToolLink::Ream(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                            int pecks) {
  m_tool.Ream(retract, rPlane, depth, clearance, dwell, flags, pecks);
}
void CMachineToolLink::Bore(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                            int pecks) {
  m_tool.Bore(retract, rPlane, depth, clearance, dwell, flags, pecks);
}
void CMachineToolLink::Tap(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                           int pecks) {
  m_tool.Tap(retract, rPlane, depth, clearance, dwell, flags, pecks);
}
void CMachineToolLink::RectPocket(double rPlane, double bottom, double clearance, const C3dPoint& centre,
                                  double width, double height, double angle, int levels, int climb) {
  m_tool.RectPocket(rPlane, bottom, clearance, centre, width, height, angle, levels, climb);
}
void CMachineToolLink::CircPocket(double rPlane, double bottom, double clearance, const C3dPoint& centre,
                                  double radius, int levels, int climb) {
  m_tool.CircPocket(rPlane, bottom, clearance, centre, radius, levels, climb);
}
// Closes the record that a cycle call opened. Groove roughing calls it last, after the move back
// to its first place.
void CMachineToolLink::EndCycle() { m_tool.EndCycle(); }

double CMachineToolLink::GetToolWidth() const { return m_tool.GetToolWidth(); }
double CMachineToolLink::GetToolTipRadius() const { return m_tool.GetToolTipRadius(); }
// Grooving branches on the sign of the first value to place the tool within the groove, so the
// order of the two matters.
void CMachineToolLink::GetToolApproach(int& first, int& second) const { m_tool.GetToolApproach(first, second); }
void CMachineToolLink::GetToolAngles(double& primary, double& included) const {
  m_tool.GetToolAngles(primary, included);
}
// Z comes first, then X. Both are doubles, so swapped arguments would compile without a warning.
void CMachineToolLink::GetToolOffsets(double& z, double& x) const { m_tool.GetToolOffsets(z, x); }
// Any nonzero answer counts as true, not just 1.
bool CMachineToolLink::IsToolApproachFront() const { return m_tool.IsToolApproachFront() != 0; }
bool CMachineToolLink::GetToolApproachFlag() const { return m_tool.GetToolApproachFlag() != 0; }
// The point starts at zero, so a coordinate the machine does not write still has a defined value.
C3dPoint CMachineToolLink::GetToolOffsetPoint() const {
  C3dPoint point(0.0, 0.0, 0.0);
  m_tool.GetToolOffsetPoint(point);
  return point;
}
void CMachineToolLink::Screwcut(const C3dPoint& end) { m_tool.Screwcut(end); }
// Four doubles and then three ints stand side by side; the compiler cannot notice a swap within
// either group, so keep the order equal to the machine's.
void CMachineToolLink::ThreadCycle(const C3dPoint& start, const C3dPoint& end, double depth, double width,
                                   double infeedAngle, double runout, int roughCuts, int finishCuts, int starts,
                                   double pitchValue, int pitchType, int external) {
  m_tool.ThreadCycle(start, end, depth, width, infeedAngle, runout, roughCuts, finishCuts, starts, pitchValue,
                     pitchType, external);
}
// Opens the record; the roughing moves have to follow it and EndCycle has to close it.
void CMachineToolLink::GrooveCycle(const C3dPoint& start, const C3dPoint& end, int external, int plunge) {
  m_tool.GrooveCycle(start, end, external, plunge);
}
// For this cycle the points carry the depth in x and the radius in y, the other way round from
// GrooveCycle.
void CMachineToolLink::TrepanCycle(const C3dPoint& start, const C3dPoint& end, int external, int plunge) {
  m_tool.TrepanCycle(start, end, external, plunge);
}
void CMachineToolLink::TurnCycle(const C3dPoint& start, const C3dPoint& end, int external) {
  m_tool.TurnCycle(start, end, external);
}
void CMachineToolLink::FaceCycle(const C3dPoint& start, const C3dPoint& end, int external) {
  m_tool.FaceCycle(start, end, external);
}
void CMachineToolLink::BoxTurnCycle(const C3dPoint& start, const C3dPoint& end, int external) {
  m_tool.BoxTurnCycle(start, end, external);
}
void CMachineToolLink::BoxFaceCycle(const C3dPoint& start, const C3dPoint& end, int external) {
  m_tool.BoxFaceCycle(start, end, external);
}
void CMachineToolLink::CycleGeometry(const C3dBase& span, bool first, bool mirror) {
  m_tool.CycleGeometry(span, first, mirror);
}
// The groove routines call this only when their bit in the show-limits mask is set.
void CMachineToolLink::DrawRect(const C3dRect& rect, COLORREF colour, int side, bool flag) {
  m_tool.DrawRect(rect, colour, side, flag);
}
