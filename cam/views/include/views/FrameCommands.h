// The commands a CAM document window passes to its document: one row per
// command id (or range) with the document operation it runs, whether the
// frame's graphics view goes with it, and when the command is enabled. An
// id without a row stays disabled in the document window.
#pragma once

#include <span>

#include "core/Types.h"

class COmbrixDoc;
class COmbrixView;

struct CFrameCommandRow {
  UINT first;
  UINT last;
  // The operation gets the frame's graphics view (null when it has none).
  bool passesView;
  void (*run)(COmbrixDoc& doc, COmbrixView* view, UINT id);
  bool (*enabled)(const COmbrixDoc& doc, UINT id);
  // Whether the command shows checked; null: never.
  bool (*checked)(const COmbrixDoc& doc, UINT id) = nullptr;
};

std::span<const CFrameCommandRow> GetFrameCommandRows();
// The row of an id; null when the id has none.
const CFrameCommandRow* FindFrameCommand(UINT id);
// No program run is in progress or being stopped.
bool NoRunInProgress();
