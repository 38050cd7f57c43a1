// The run flags of the wire-EDM program: what the run commands, the machine
// state and the user interface tell each other while a program runs. Abort
// is the core's g_AbortFlag; operation numbering and the record tag are the
// CL records' (GetWireRecordGlobals). One thread uses them.
#pragma once

namespace wedm {

struct WireRunFlags {
  // CL records are made only while this is on.
  bool clOutput = false;
  // A program stop waits for the user (IWireDisplay::WaitForStart).
  bool stopPending = false;
  // Set by the user interface: every move ends with a stop.
  bool singleStep = false;
  // A program run or a single execution is going on.
  bool running = false;
  // What the machine status form shows.
  bool wireThreaded = false;
};

WireRunFlags& GetWireRunFlags();

}  // namespace wedm
