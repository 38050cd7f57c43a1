// The graphics view's Edit Copy: the view's drawing, rendered into an
// enhanced metafile and a picture of it, goes to the clipboard.
#pragma once

#include <string_view>

#include "core/Types.h"

enum : UINT {
  IDS_CLIPBOARD_OPEN = 107,  // "Nie można otworzyć Schowka."
};

// No metafile: nothing happens. Otherwise the clipboard is opened, emptied
// and given the drawing (core/Clipboard.h SetPicture); when it cannot be
// opened, the message (107 unless the caller gives its own, registered by
// it) ends the command. True when the drawing was copied.
bool CopyDrawingToClipboard(std::string_view metafile, std::string_view png, UINT clipboardMessage = IDS_CLIPBOARD_OPEN);

// Copy and Cut are enabled only when the document holds at least one
// geometry or one program operation.
inline bool IsCopyEnabled(int geometryCount, int operationCount) { return geometryCount > 0 || operationCount > 0; }
