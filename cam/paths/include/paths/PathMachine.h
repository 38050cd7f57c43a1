// IPathMachine: what the drilling, pocket, face and slot routines ask of the
// machine they cut on, beyond what the contour engine asks (its position,
// planes and moves among them). The document's machine tool answers through
// CMachineToolLink (MachineToolLink.h); tests put a recording stand-in in
// its place.
#pragma once

#include "core/Collections.h"
#include "offset/OffsetEngine.h"
#include "core/Types.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

class C3dBase;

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
  // A spindle command code (SPINDLE_..., model/MachineCodes.h).
  virtual void SpindleCommand(int command) = 0;
  virtual void SetOrigin(const C3dPoint& point, int number) = 0;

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

  // ---- Lathe tools and cycles -------------------------------------------------
  // The routines of screw cutting, grooving and turning ask these; a
  // stand-in without a lathe answers with a tool of no size and makes no
  // record.
  virtual double GetToolWidth() const { return 0.0; }
  virtual double GetToolTipRadius() const { return 0.0; }
  // Signs (+1 or -1, 0 unknown) of the axial and radial approach. These
  // carry the names and forms of the offset engine's turning machine, so
  // that one machine answers both.
  virtual void GetToolApproach(int& first, int& second) const { first = second = 0; }
  // Primary and included angle, degrees.
  virtual void GetToolAngles(double& primary, double& included) const { primary = included = 0.0; }
  // Axial (z) and radial (x) offset of the tool's reference point.
  virtual void GetToolOffsets(double& z, double& x) const { z = x = 0.0; }
  // The tool approaches from the front (radial approach negative).
  virtual bool IsToolApproachFront() const { return false; }
  virtual C3dPoint GetToolOffsetPoint() const { return C3dPoint(0.0, 0.0, 0.0); }
  // The threading move: from the current point to end in step with the
  // spindle.
  virtual void Screwcut(const C3dPoint& /*end*/) {}
  virtual void ThreadCycle(const C3dPoint& /*start*/, const C3dPoint& /*end*/, double /*depth*/, double /*width*/,
                           double /*infeedAngle*/, double /*runout*/, int /*roughCuts*/, int /*finishCuts*/,
                           int /*starts*/, double /*pitchValue*/, int /*pitchType*/, int /*external*/) {}
  virtual void GrooveCycle(const C3dPoint& /*start*/, const C3dPoint& /*end*/, int /*external*/, int /*plunge*/) {}
  virtual void TrepanCycle(const C3dPoint& /*start*/, const C3dPoint& /*end*/, int /*external*/, int /*plunge*/) {}
  virtual void TurnCycle(const C3dPoint& /*start*/, const C3dPoint& /*end*/, int /*external*/) {}
  virtual void FaceCycle(const C3dPoint& /*start*/, const C3dPoint& /*end*/, int /*external*/) {}
  virtual void BoxTurnCycle(const C3dPoint& /*start*/, const C3dPoint& /*end*/, int /*external*/) {}
  virtual void BoxFaceCycle(const C3dPoint& /*start*/, const C3dPoint& /*end*/, int /*external*/) {}
  // One line or arc of a turning cycle's profile; first adds its start point.
  virtual void CycleGeometry(const C3dBase& /*span*/, bool /*first*/, bool /*mirror*/) {}
  // Outlines the cycle limits in the view.
  virtual void DrawRect(const C3dRect& /*rect*/, COLORREF /*colour*/, int /*side*/, bool /*flag*/) {}
};
