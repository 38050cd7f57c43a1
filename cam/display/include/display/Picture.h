// Setting a drawing layer up for one whole picture: the world box shown over
// the whole surface of the view's context, as the graphics view does on a
// paint and as pictures written to files are made.
#pragma once

#include "display/C3dView.h"

// Needs view.m_pDC. Sets the map mode (metric, y up), the viewport to the
// context's surface, the world box low..high, the view plane and the clip
// rectangle to the viewport. Returns the aspect-fit result: 0 done, 1 when
// the surface or the box's projection has no size (the scale then stays as
// it was); -1 without a context.
int SetUpPicture(C3dView& view, const C3dPoint& low, const C3dPoint& high, int plane,
                 int mapMode = MM_LOMETRIC);
