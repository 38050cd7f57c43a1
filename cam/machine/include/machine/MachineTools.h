// The start-up registration of the machine tool's tool library: the tool
// table (CToolTable, machine/ToolTable.h) and the answers to the move
// display, which the machine tool reaches through the seams of
// model/ToolLibrarySeams.h. The drawing of a tool (CTool::Draw,
// tooling/Tool.h) is defined in this library too; this header adds the
// flags of the drawing.
#pragma once

// Registers the machine tool's messages and installs the tool table and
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
