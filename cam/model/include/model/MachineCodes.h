// The codes shared by the machine tool, its CL records, the tool library,
// the toolpath engines and the operations: machine kinds, spindle states
// and commands, tool kinds and tool approaches. Each comes from one table;
// the rows with their other columns (texts, post-processor codes, signs)
// are in the .def files named below.
#pragma once

// A move of at most this length is dropped unless it is forced.
constexpr double kMachineMinMove = 1e-5;

// Machine kinds of a set-up and of the machine tool.
enum : int {
  MACHINE_NONE = 0,  // not yet set
  MACHINE_MILL = 1,
  MACHINE_LATHE = 2,
};

// Spindle states, from the rows of SpindleStates.def.
enum SpindleState : int {
#define SPINDLE_STATE(code, ident, spin) SPINDLE_##ident = (code),
#include "model/SpindleStates.def"
#undef SPINDLE_STATE
};

// Commands of CMachineTool::SpindleCommand. Any other code only sends the
// spindle record again.
enum SpindleCommandCode : int {
  SPINDLE_STOP = 0,          // keeps speed and direction for a restart
  SPINDLE_RESTART = 1,       // the kept speed and direction
  SPINDLE_REVERSE = 2,       // clockwise <-> anticlockwise; a stopped spindle starts clockwise
  SPINDLE_RESUME = 3,        // the kept direction
  SPINDLE_STOP_IN_CYCLE = 4, // as SPINDLE_STOP; the drilling cycles stop with it
};

// Tool kind codes of CTool, from the rows of ToolKinds.def.
enum ToolKind : int {
  TOOL_NONE = -1,
#define TOOL_KIND(code, ident, nameId, name, typeId, type, turning, clType) TOOL_##ident = (code),
#include "model/ToolKinds.def"
#undef TOOL_KIND
};

// Approach codes of a defined tool, from the rows of ToolApproaches.def.
enum ToolApproach : int {
#define TOOL_APPROACH(code, ident, nameId, name, xSign, zSign, text, setDir, setPos) APPROACH_##ident = (code),
#include "model/ToolApproaches.def"
#undef TOOL_APPROACH
};
