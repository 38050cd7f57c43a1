// Drawing of the machine tool's moves in the document's view.
#include "model/MachineTool.h"

void CMachineTool::DrawMove(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction,
                            int rapid, BOOL thread) {
  // TODO(move display): rapid moves dashed in colRapid, feed moves in
  // colTool, solid and animated forms by nDisplayOptions. Without a view
  // nothing is drawn.
  if (!pView) return;
}
