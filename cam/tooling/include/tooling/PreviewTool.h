// The preview tool of the milling-tool dialog: the dialog's edited values
// taken over into the tool that its picture draws.
#pragma once

#include "core/Types.h"

class CTool;

// What the milling-tool dialog edits. The corner value is the ball radius,
// smallest diameter or thread angle, by tool type.
struct MillingToolValues {
  int nType = 0;
  double dDiameter = 0.0;
  double dLead = 0.0;
  double dLength = 0.0;
  double dCutDepth = 0.0;
  double dCorner = 0.0;
  COLORREF crColour = 0;
};

// Copies the values into the preview tool and rebuilds its outline; a tool
// whose outline was read from a drawing is left as it is.
void UpdatePreviewTool(CTool& preview, const MillingToolValues& values);
