// The start-up registration of the machine tool's tool library: the tool
// table (CToolTable, machine/ToolTable.h) and the answers to the move
// display, which the machine tool reaches through the seams of
// model/ToolLibrarySeams.h.
#pragma once

// Registers the machine tool's messages and installs the tool table and
// the tool library's answers to the move display; the program calls it
// once at start-up. Defining a tool installs those answers too.
void RegisterMachineToolClasses();
// Installs those answers unless a display seam is installed already.
void InstallToolLibraryDisplay();
