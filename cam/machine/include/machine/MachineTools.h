// The machine tool's tool table, tool change and loaded-tool queries are
// members of CMachineTool (model/MachineTool.h) defined in this library,
// above the tool classes they need. This header adds what the library
// offers besides: its start-up registration and the drawing of a tool's
// outline in a view.
#pragma once

class C3dView;
class C3dPoint;
class CTool;

// Registers the tool classes and the machine tool's messages and installs
// the tool library's answers to the move display; the program calls it
// once at start-up. Defining a tool installs those answers too.
void RegisterMachineToolClasses();
// Installs those answers unless a display seam is installed already.
void InstallToolLibraryDisplay();

// Flags of the tool drawing: the display options, with these bits.
enum : int {
  TOOLDRAW_SYMBOLIC_A = 0x20,  // either bit: the symbolic form of a milling tool
  TOOLDRAW_SYMBOLIC_B = 0x40,
  TOOLDRAW_MIRROR = 0x10000,   // a turning tool mirrored about the axis
};

// The tool's outline at a position of the view, with the view's current pen
// and brush: a turning tool by DrawTurningTool, any other by
// DrawMillingTool. The tool's drawings are not changed.
void DrawToolOutline(const CTool& tool, C3dView& view, const C3dPoint& position, int flags);
void DrawMillingToolOutline(const CTool& tool, C3dView& view, const C3dPoint& position, int flags);
void DrawTurningToolOutline(const CTool& tool, C3dView& view, const C3dPoint& position, int flags);
