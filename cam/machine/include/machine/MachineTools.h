// The machine tool's tool table, tool change and loaded-tool queries are
// members of CMachineTool (model/MachineTool.h), and the drawing of a tool
// (CTool::Draw, tooling/Tool.h) is a member of CTool; both are defined in
// this library, above the tool classes and the machine tool. This header
// adds the library's start-up registration and the flags of the drawing.
#pragma once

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
