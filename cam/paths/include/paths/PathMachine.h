// IPathMachine: what the drilling, pocket, face and slot routines ask of the
// machine they cut on, beyond what the contour engine asks (its position,
// planes and moves among them). The document's machine tool answers through
// CMachineToolLink (MachineToolLink.h); tests put a recording stand-in in
// its place.
#pragma once

#include "core/Collections.h"
#include "offset/OffsetEngine.h"
#include "quadrel/C3dPoint.h"

class IPathMachine : public IOffsetMachine {
 public:
  // ---- State --------------------------------------------------------------
  virtual double GetToolDiameter() const = 0;
  // Edge radius of the loaded milling tool.
  virtual double GetMillToolRadius() const = 0;
  // Lead of the loaded tool, 0 without one.
  virtual double GetToolLead() const = 0;
  // 0 clockwise, 1 anticlockwise, 2 stopped.
  virtual int GetSpindleDirection() const = 0;
  virtual double GetSpindleSpeed() const = 0;

  // ---- Commands -------------------------------------------------------------
  virtual void Dwell(double seconds) = 0;
  // 4 stop, 1 restart with the saved speed, 2 reverse, 3 restore.
  virtual void SpindleCommand(int command) = 0;
  virtual void SetOrigin(const C3dPoint& point, int number) = 0;
  // Waits while the run is paused.
  virtual void WaitWhilePaused() = 0;

  // ---- Cycle records (nothing while CL output is off) ------------------------
  virtual void Drill(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                     int pecks, const CArray<double>* levels) = 0;
  virtual void DrillDeep(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                         int pecks, const CArray<double>* levels) = 0;
  virtual void DrillPeck(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                         int pecks, const CArray<double>* levels) = 0;
  virtual void Ream(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                    int pecks) = 0;
  virtual void Bore(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                    int pecks) = 0;
  virtual void Tap(double retract, double rPlane, double depth, double clearance, double dwell, int flags,
                   int pecks) = 0;
  virtual void RectPocket(double rPlane, double bottom, double clearance, const C3dPoint& centre, double width,
                          double height, double angle, int levels, int climb) = 0;
  virtual void CircPocket(double rPlane, double bottom, double clearance, const C3dPoint& centre, double radius,
                          int levels, int climb) = 0;
  virtual void EndCycle() = 0;
};
