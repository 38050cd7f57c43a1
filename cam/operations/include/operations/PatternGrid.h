// What the document asks of an operation that owns a grid geometry: its
// name, so that deleting the operation deletes the grid with it. The hole
// pattern operation implements it; the document finds it with
// dynamic_cast.
#pragma once

#include "core/CString.h"

class IPatternGridOwner {
 public:
  // The name of the grid or pitch-circle geometry (kind 8) it makes.
  virtual void GetGridName(CString& name) const = 0;

 protected:
  ~IPatternGridOwner() = default;
};
