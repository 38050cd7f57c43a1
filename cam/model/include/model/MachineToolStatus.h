// The seam through which the machine tool shows its state while a run goes
// on: the position panes of the main frame and the fields of the status
// panel. The main window installs its own; until then every call does
// nothing, so engine code and tests run without a window.
#pragma once

#include "core/Types.h"
#include "core/UiSeams.h"

class CMachineStatus {
 public:
  virtual ~CMachineStatus() = default;
  // The main frame's position panes.
  virtual void ShowFramePosition(double x, double y, double z) {}
  // The status panel: its run-state picture, the position, the cycle-time
  // text, the spindle speed, the feed (per minute or per revolution), the
  // loaded tool and the current turret.
  virtual void UpdateState() {}
  virtual void SetPosition(double x, double y, double z) {}
  virtual void SetCycleTime(const char* text) {}
  virtual void SetSpindleSpeed(double rpm) {}
  virtual void SetFeed(double feed, BOOL perMinute) {}
  virtual void SetTool(const char* description, int number) {}
  virtual void SetTurret(int turret) {}
};

// The current implementation; the setter returns the replaced one and
// nullptr restores the silent one.
CMachineStatus& GetMachineStatus();
CMachineStatus* SetMachineStatus(CMachineStatus* status);
using CScopedMachineStatus = CScopedSeam<CMachineStatus, SetMachineStatus>;
