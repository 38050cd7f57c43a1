// The icon of an operation among the 48 pictures of the operation list
// (16 × 16 each), by its type and, for a few types, by more of it: the
// operation list, the program tree and the cycle-time table share them.
#pragma once

class CNC_Data;

// 0-47; machineType is the document's (0 milling).
int GetOperationImage(CNC_Data& operation, int machineType);
