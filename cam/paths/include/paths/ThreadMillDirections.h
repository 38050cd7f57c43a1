// The three direction values of a thread-milling helix.
#pragma once

#include "paths/PathEngine.h"

// The vertical sign (+1 the helix rises), the arc direction (1 clockwise,
// 2 anticlockwise) and the compensation side (-1 climb milling, +1
// conventional), all written every time. One rule with
// CPathEngine::ThreadMillDirections, which it calls.
void GetThreadMillDirections(const ThreadMillParameters& p, int& verticalSign, int& arcDirection,
                             int& compensationSide);
