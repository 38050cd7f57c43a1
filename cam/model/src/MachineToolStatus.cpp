/*
 * Gives access to the current machine status and falls back to a built-in object, so callers of
 * GetMachineStatus need no null check.
 */
#include "model/MachineToolStatus.h"

namespace {

CMachineStatus& SilentStatus() {
  static CMachineStatus status;
  return status;
}

CMachineStatus* g_pStatus = nullptr;

}  // namespace

CMachineStatus& GetMachineStatus() { return g_pStatus ? *g_pStatus : SilentStatus(); }

// Null selects the built-in object again; the returned pointer allows restoring.
CMachineStatus* SetMachineStatus(CMachineStatus* status) {
  CMachineStatus* previous = g_pStatus ? g_pStatus : &SilentStatus();
  g_pStatus = status;
  return previous;
}
