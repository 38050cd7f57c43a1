// The lathe's tailstock as the machine tool sees it: engaged or not, and
// where its centre stands on the axis. The machine tool's SetTailstock sets
// both and draws it.
#pragma once

#include "core/Types.h"

class C3dView;
class CMachineTool;

class CTailstock {
 public:
  int m_nState = 0;          // 0 withdrawn, else engaged
  double m_dPosition = 0.0;  // axial position of its centre point

  // Only on a lathe and only while engaged: the outline at its position
  // (x = position, y and z 0) in copy mode, in the tailstock colour or,
  // with bErase, in the background colour.
  void Draw(CMachineTool& machine, C3dView* view, BOOL bErase) const;
};
