// Output conversions of the predefined variables and the helpers with which
// CL records fill groups of them: per-turret points, the rotary-axis angle,
// the block counter and the rounding of arc points.
//
// A variable's attribute bits say how its raw value (millimetres, program
// coordinates) becomes the value a rule sees: origin and lathe offsets, the
// current definition's axis scales, UCONVERT for lengths and SCONVERT for
// speeds. Without a current definition the scales are 1 and no origin or
// offset applies.
#pragma once

// A point as the CL records hand it over (millimetres, program coordinates).
struct PPPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  friend bool operator==(const PPPoint&, const PPPoint&) = default;
};

// The three points of a circular move.
struct PPArc {
  PPPoint start;
  PPPoint centre;
  PPPoint end;
};

// Machine kinds of a run (1 milling, 2 turning, 3 wire EDM); a run that has
// not set its kind has -1 and rules then set variables without origin or
// offsets.
constexpr int kPostMachineKindUnset = -1;

// The value of variable `index` as a rule sees it; 1e64 outside the table.
// A magnitude not above ZERO reads as 0.
double GetPostOutputValue(int index);

// Stores `value`, given as a rule sees it, into variable `index`: the
// conversions of GetPostOutputValue undone for a run of `machineKind`.
// Nothing outside the table.
void SetPostVariableFromOutput(int index, double value, int machineKind);

// BLOCK += INCR, BLOCKCNT += 1: a block was written.
void AdvanceBlockNumber();

// Per-turret points, raw: turret 0 uses OLDX/OLDY/OLDZ (XSAFPOS..., XTLOAD...),
// turret 1 the rows ending in 1, turret 2 those ending in 2. Any other turret
// does nothing (a Get leaves the point as it was).
void SetOldPoint(const PPPoint& point, int turret);
void SetSafePosition(const PPPoint& point, int turret);
void SetToolLoadPoint(const PPPoint& point, int turret);
void GetOldPoint(PPPoint& point, int turret);
void GetSafePosition(PPPoint& point, int turret);
void GetToolLoadPoint(PPPoint& point, int turret);

// The rotary-axis angle from the position variables, by the ROTAXIS flag:
// 2 wraps Y about the X axis into A, 3 wraps X about the Y axis into B
// (degrees; 0 while the radius RZCEN is not above ZERO). Other values: nothing.
void SetRotaryAxisAngle();

// Rounds the arc's X and Y to the output precision (NUMDEC decimals, last
// digit in steps of LSTDIG) when the ARCCEN flag is 1 or more, so that the
// posted arc stays consistent: the rounded start and end are kept and the
// centre moves onto the point at one radius (the mean of its distances to
// them) from both, on the side of the rounded centre. Z values are kept.
// Nothing for an arc whose start lies on its centre.
void RoundArcPoints(PPArc& arc);
