// The lathe's tailstock as the machine tool moves and draws it. The record
// itself (CTailstock, with its drawing and outline) belongs to the
// document's machine set-up above this layer; the machine tool reaches it
// through this interface.
#pragma once

#include "core/Types.h"

class C3dView;
class CMachineTool;

class ITailstock {
 public:
  // Advanced (non-zero) or retracted, and the Z it stands at.
  virtual void SetTailstockState(int advanced, double z) = 0;
  // Only on a lathe and only while advanced; with bErase in the background
  // colour.
  virtual void Draw(CMachineTool& machine, C3dView* view, BOOL bErase) const = 0;

 protected:
  ~ITailstock() = default;
};
