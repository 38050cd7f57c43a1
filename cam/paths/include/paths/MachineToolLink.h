// CMachineToolLink: the document's machine tool seen as the machine of the
// toolpath routines (with the cycle records and subroutines of thread
// milling and the VECTOR records of the merge), and as the turning machine
// the contour engine's lathe steps ask for the loaded tool. It forwards
// every call; the machine tool keeps the state, makes the CL records while
// output is on and draws the moves.
//
//   CMachineToolLink link(machineTool);
//   CPathEngine engine(&link);
#pragma once

#include "paths/PathEngine.h"
#include "paths/PathMachine.h"

class CMachineTool;

class CMachineToolLink final : public IPathMachine,
                               public COffsetEngine::ITurningMachine,
                               public IThreadMillMachine,
                               public IMergeMachine {
 public:
  explicit CMachineToolLink(CMachineTool& tool) : m_tool(tool) {}

  // Thread milling: the helix's cycle record, the subroutine of the first
  // point with a call of it at every point (each call one repeat, no
  // parameters), and the machine tool's own output switch.
  void Threadmill(int side, int direction, const C3dPoint& centre, const C3dPoint& end, double startAngle,
                  double radius, double pitch) override;
  void Subroutine(const char* name, int number) override;
  void Subend(const char* name, int number) override;
  void Subcall(const char* name, int number) override;
  void SetClOutput(bool on) override;

  // The VECTOR records around a merged surface.
  void Vector(int on) override;

  int GetMachineType() const override;
  int GetActiveTurret() const override;
  int GetToolType() const override;
  int GetToolSide() const override;
  double GetToolBallRadius() const override;
  void Cutcom(int side) override;
  void SetFincut(double xy, double z) override;
  void SetArctol(double tolerance) override;
  int CheckCancel() override;

  C3dPoint GetPosition() const override;
  double GetToolDiameter() const override;
  double GetMillToolRadius() const override;
  double GetToolLead() const override;
  int GetSpindleDirection() const override;
  double GetSpindleSpeed() const override;
  double GetClearPlane() const override;
  double GetWorkSurface() const override;
  double GetCldist() const override;
  double GetDepth() const override;

  void Goto(const C3dPoint& point, int rapid, bool force) override;
  void GotoZ(double z, bool force) override;
  void GoCirc(int direction, const C3dPoint& centre, const C3dPoint& end) override;
  void Dwell(double seconds) override;
  void SpindleCommand(int command) override;
  void SetOrigin(const C3dPoint& point, int number) override;

  void Drill(double retract, double rPlane, double depth, double clearance, double dwell, int flags, int pecks,
             const CArray<double>* levels) override;
  void DrillDeep(double retract, double rPlane, double depth, double clearance, double dwell, int flags, int pecks,
                 const CArray<double>* levels) override;
  void DrillPeck(double retract, double rPlane, double depth, double clearance, double dwell, int flags, int pecks,
                 const CArray<double>* levels) override;
  void Ream(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
            int pecks) override;
  void Bore(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
            int pecks) override;
  void Tap(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
           int pecks) override;
  void RectPocket(double rPlane, double bottom, double clearance, const C3dPoint& centre, double width,
                  double height, double angle, int levels, int climb) override;
  void CircPocket(double rPlane, double bottom, double clearance, const C3dPoint& centre, double radius, int levels,
                  int climb) override;
  void EndCycle() override;

  double GetToolWidth() const override;
  double GetToolTipRadius() const override;
  void GetToolApproach(int& first, int& second) const override;
  void GetToolAngles(double& primary, double& included) const override;
  void GetToolOffsets(double& z, double& x) const override;
  bool IsToolApproachFront() const override;
  bool GetToolApproachFlag() const override;
  C3dPoint GetToolOffsetPoint() const override;
  void Screwcut(const C3dPoint& end) override;
  void ThreadCycle(const C3dPoint& start, const C3dPoint& end, double depth, double width, double infeedAngle,
                   double runout, int roughCuts, int finishCuts, int starts, double pitchValue, int pitchType,
                   int external) override;
  void GrooveCycle(const C3dPoint& start, const C3dPoint& end, int external, int plunge) override;
  void TrepanCycle(const C3dPoint& start, const C3dPoint& end, int external, int plunge) override;
  void TurnCycle(const C3dPoint& start, const C3dPoint& end, int external) override;
  void FaceCycle(const C3dPoint& start, const C3dPoint& end, int external) override;
  void BoxTurnCycle(const C3dPoint& start, const C3dPoint& end, int external) override;
  void BoxFaceCycle(const C3dPoint& start, const C3dPoint& end, int external) override;
  void CycleGeometry(const C3dBase& span, bool first, bool mirror) override;
  void DrawRect(const C3dRect& rect, COLORREF colour, int side, bool flag) override;

  CMachineTool& Tool() const { return m_tool; }

 private:
  CMachineTool& m_tool;
};
