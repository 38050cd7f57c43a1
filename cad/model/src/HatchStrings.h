// The hatch's and the area report's texts in the program's string table.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

namespace hatchtext {

enum : UINT {
  kArea = 33904,
  kAxisAngle = 33905,
  kMaximum = 33906,
  kMinimum = 33907,
  kMomentX = 33908,
  kMomentY = 33909,
  kModulusX = 33910,
  kProduct = 33911,
  kModulusY = 33912,
  kPerimeter = 33913,
  kPolar = 33914,
  kWeightFoot = 33915,
  kWeightMetre = 33916,
  kCentroidX = 33917,
  kCentroidY = 33918,
  kPassTitle = 34746,  // + the pass number
  kUnitInch = 35600,
  kUnitKg = 35601,
  kUnitPound = 35602,
  kUnitMm = 35603,
};

// The text of id; the hatch texts are added to the table on first use.
CString Text(UINT id);

}  // namespace hatchtext
