// Shared pieces of the turning routines: the loaded lathe tool's data as the
// routines read it (with the answers of a machine that is no lathe), their
// messages and the span helpers of the allowance and width shifts.
#pragma once

#include "core/Types.h"
#include "offset/OffsetEngine.h"

enum : UINT {
  IDS_TURN_GROOVE_TOOL = 33371,
  IDS_TURN_WRONG_TOOL = 33611,
  IDS_TURN_NOT_ONE_SIDE = 33670,
  IDS_TURN_NO_DIRECTION = 33675,
  IDS_TURN_PROFILE_LOST = 33697,
  IDS_TURN_VECTOR_CONTOURS = 34018,
};

// Adds the texts of the turning routines to the string table (once).
void RegisterTurnMessages();

struct CTurningTool {
  int type = 0;
  int approachX = 1;  // along the drawing x (spindle) axis
  int approachY = 1;  // along the drawing y (radius) axis
  double primary = 90.0;
  double included = -90.0;
  double zOffset = 0.0;
  double xOffset = 0.0;
  double width = 0.0;
  double tipRadius = 0.0;
  bool bRadialNegative = false;
  bool bCode2378 = true;
  int turret = 1;
  bool bLathe = false;
};

// The data of the engine's current tool; without a machine the type is 0
// and the rest as for a milling tool.
CTurningTool ReadTurningTool(const COffsetEngine& engine);

// Moves a span by (dx, dy) and recomputes its angles.
void ShiftSpan(CSpan& span, double dx, double dy);

// Joins the ends of neighbouring spans of list that no longer meet after a
// shift: the later start or the earlier end is moved when it lies on the
// other span, else a joining line with m_nID −1 is put between them.
void RejoinShiftedSpans(CLinkList& list);

// Cuts away the loops that the shifts made: where a span crosses a later
// one, both end at the crossing and the spans between are deleted. With
// bClosedException the pair of first and last span of a closed list is not
// tested.
void TrimShiftedLoops(CLinkList& list, bool bClosedException);
