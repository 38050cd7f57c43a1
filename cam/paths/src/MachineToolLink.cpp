#include "paths/MachineToolLink.h"

#include "model/MachineTool.h"

int CMachineToolLink::GetMachineType() const { return m_tool.GetMachineType(); }
int CMachineToolLink::GetActiveTurret() const { return m_tool.nTurret; }
int CMachineToolLink::GetToolType() const { return m_tool.GetToolType(); }
int CMachineToolLink::GetToolSide() const { return m_tool.GetToolSide(); }
double CMachineToolLink::GetToolBallRadius() const { return m_tool.GetToolBallRadius(); }
void CMachineToolLink::Cutcom(int side) { m_tool.Cutcom(side); }
void CMachineToolLink::SetFincut(double xy, double z) { m_tool.SetFincut(xy, z); }
void CMachineToolLink::SetArctol(double tolerance) { m_tool.SetArctol(tolerance); }
bool CMachineToolLink::ContinueRun() { return m_tool.CheckCancel() == 0; }

C3dPoint CMachineToolLink::GetPosition() const { return m_tool.GetPosition(m_tool.nTurret); }
double CMachineToolLink::GetToolDiameter() const { return m_tool.GetToolDiameter(); }
double CMachineToolLink::GetMillToolRadius() const { return m_tool.GetMillToolRadius(); }
double CMachineToolLink::GetToolLead() const { return m_tool.GetToolLead(); }
int CMachineToolLink::GetSpindleDirection() const { return m_tool.nSpindleDir; }
double CMachineToolLink::GetSpindleSpeed() const { return m_tool.dblSpindleSpeed; }
double CMachineToolLink::GetClearPlane() const { return m_tool.dblClearPlane; }
double CMachineToolLink::GetWorkSurface() const { return m_tool.dblZsurf; }
double CMachineToolLink::GetCldist() const { return m_tool.dblCldist; }
double CMachineToolLink::GetDepth() const { return m_tool.dblCutDepth; }

void CMachineToolLink::Goto(const C3dPoint& point, int rapid, bool force) { m_tool.Goto(point, rapid, force); }
void CMachineToolLink::GotoZ(double z, bool force) { m_tool.GotoZ(z, force); }
void CMachineToolLink::GoCirc(int direction, const C3dPoint& centre, const C3dPoint& end) {
  m_tool.GoCirc(direction, centre, end);
}
void CMachineToolLink::Dwell(double seconds) { m_tool.Dwell(seconds); }
void CMachineToolLink::SpindleCommand(int command) { m_tool.SpindleCommand(command); }
void CMachineToolLink::SetOrigin(const C3dPoint& point, int number) { m_tool.SetOrigin(point, number); }
void CMachineToolLink::WaitWhilePaused() { m_tool.CheckCancel(); }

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
void CMachineToolLink::EndCycle() { m_tool.EndCycle(); }
