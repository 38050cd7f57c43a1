// The edit host lives in cam/model; this name stays for existing includes,
// with the CAM document's name that their signatures take.
#pragma once

#include "model/NcEditor.h"

class CNcDocument;
