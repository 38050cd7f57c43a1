/*
 * Puts a drawing on the clipboard as a metafile and a PNG, returning false with the old content
 * kept when the metafile is empty or the clipboard does not open.
 */
#include "forms/DrawingCopy.h"

#include "core/Clipboard.h"
#include "core/MessageService.h"
#include "core/StringTable.h"

bool CopyDrawingToClipboard(std::string_view metafile, std::string_view png, UINT clipboardMessage) {
  if (metafile.empty()) return false;
  CClipboard clipboard;
  if (!clipboard.Open()) {
    static const bool added = [] {
      [[maybe_unused]] const StringTableResult result =
          AppStringTable().AddResource("107 \"Nie można otworzyć Schowka.\"\n");
      return true;
    }();
    (void)added;
    AfxMessageBox(clipboardMessage, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Needs the opened clipboard, and has to come before the new picture or it would wipe it.
  clipboard.Empty();
  return clipboard.SetPicture(metafile, png);
}
