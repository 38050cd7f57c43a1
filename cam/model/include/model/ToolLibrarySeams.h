// What the machine tool asks of the tool library. The tool classes live in
// a library above the machine tool, so it reaches them through these
// seams; the library installs its answers at start-up.
#pragma once

class C3dPoint;
class C3dView;
class CDefinedTool;

// What the move display needs to know of a tool: its type code (-1 none),
// diameter, lead and the Z and X offsets of a turning tool.
struct CToolShape {
  int type = -1;
  double diameter = 0.0;
  double lead = 0.0;
  double zOffset = 0.0;
  double xOffset = 0.0;
};

// The move display's questions. Without an installed seam no tool outline
// is drawn and the loaded tool has no shape.
class CToolDisplaySeam {
 public:
  virtual ~CToolDisplaySeam() = default;
  virtual CToolShape GetShape(const CDefinedTool& tool) const = 0;
  // Draws the tool's outline at the point with the view's current pen and
  // brush; flags: the display options, 0x10000 mirrored.
  virtual void Draw(const CDefinedTool& tool, C3dView& view, const C3dPoint& point, int flags) const = 0;
};
void SetToolDisplaySeam(const CToolDisplaySeam* seam);
const CToolDisplaySeam* GetToolDisplaySeam();
