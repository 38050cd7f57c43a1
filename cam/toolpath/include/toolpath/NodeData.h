// The scan-line point record of CNodeList under the name the pass builder's
// callers know it by. Its assignment copies the point, then the four words
// and the distance, in that order.
#pragma once

#include "toolpath/NodeList.h"

using structNODEDATA = CNodePoint;
