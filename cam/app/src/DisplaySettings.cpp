/*
 * Holds the screen colours, the screen and printer fonts and the digitising keys the program works
 * with. The one settings object comes from TheDisplaySettings, and BuildDisplayFonts must run
 * again after a font name, size or flag in it changes, because the LOGFONT members are derived
 * from them. The hitkeys live in a separate global table that can be changed and is put back from
 * a constant copy; lookups read that working table.
 */
#include "camapp/DisplaySettings.h"

#include <algorithm>
#include <iterator>

#include "camapp/OmbrixShell.h"

namespace {

// COLORREF holds blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr COLORREF kFirstRunColors[DisplaySettings::kColorCount] = {
    0xFFFFFF, 0x000000, 0x000000, 0x0000FF, 0xFF0000, 0x0000FF,
    0xFF0000, 0xC000C0, 0xFF00FF, 0xC0C000, 0xC0C0C0, 0xFF0000,
};

struct HitkeyName {
  DWORD action;
  const char* name;
};
constexpr HitkeyName kHitkeyNames[] = {
    {0x1, "Normal"},         {0x2, "X move"},        {0x4, "Y move"},       {0x8, "Z move"},
    {0x10, "Box"},           {0x100, "Erase"},       {0x200, "Replay"},     {0x1000, "Mill"},
    {0x2000, "Drill"},       {0x4000, "Quit"},       {0x10000, "Zoom in"},  {0x20000, "Zoom out"},
    {0x100000, "Pan up"},    {0x200000, "Pan down"}, {0x400000, "Pan left"}, {0x800000, "Pan right"},
};

// Rows 10/11, 12/13 and 14/15 give one action a second key.
#define BUILT_IN_HITKEYS                                                          \
  {                                                                               \
    {0x1, 32}, {0x2, 'X'}, {0x4, 'Y'}, {0x8, 'Z'}, {0x10, 'B'}, {0x100, 'E'},     \
        {0x200, 'P'}, {0x1000, 'M'}, {0x2000, 'D'}, {0x4000, 'Q'}, {0x4000, 27},  \
        {0x10000, '+'}, {0x10000, '='}, {0x20000, '-'}, {0x20000, '_'},           \
        {0x100000, 'U'}, {0x200000, 100}, {0x400000, 'L'}, {0x800000, 'R'}, {0, 0} \
  }
// Built from the same macro as the working table below, so the start values and the reset values
// cannot drift apart.
constexpr DigitiseHitkey kBuiltInHitkeys[kDigitiseHitkeyRows] = BUILT_IN_HITKEYS;


}  // namespace

DigitiseHitkey DigitiseHitkeys[kDigitiseHitkeyRows] = BUILT_IN_HITKEYS;

void BuildDisplayFont(LOGFONT& font, const CString& name, int size, int flags) {
  font = LOGFONT();
  font.lfHeight = size;
  // The flags are bits: 1 italic, 2 bold, 4 underline, 8 strikeout. Flags of 5 give an italic,
  // underlined font of normal weight.
  font.lfWeight = (flags & 2) ? FW_BOLD : FW_NORMAL;
  font.lfItalic = (flags & 1) ? 1 : 0;
  font.lfUnderline = (flags & 4) ? 1 : 0;
  font.lfStrikeOut = (flags & 8) ? 1 : 0;
  SetFaceName(font, name.GetString());
}

DisplaySettings& TheDisplaySettings() {
  static DisplaySettings settings;
  return settings;
}

// Counts from 0, and an index outside the table gives black.
COLORREF FirstRunScreenColor(int index) {
  return (index >= 0 && index < DisplaySettings::kColorCount) ? kFirstRunColors[index] : 0;
}

void BuildDisplayFonts(DisplaySettings& settings) {
  BuildDisplayFont(settings.screenFont, settings.screenFontName, settings.screenFontSize, settings.screenFontFlags);
  BuildDisplayFont(settings.printerFont, settings.printerFontName, settings.printerFontSize, settings.printerFontFlags);
}

void BuildDisplayFonts() { BuildDisplayFonts(TheDisplaySettings()); }

// Counts from 1, unlike FirstRunScreenColor. Entries 12 and 13 are asked from the shell at each
// call, so they follow its current colours.
COLORREF GetDefaultScreenColor(int index) {
  switch (index) {
    case 1:
      return 0xFFFFFF;
    case 2:
    case 3:
      return 0x000000;
    case 4:
    case 6:
      return 0x0000FF;
    case 5:
    case 7:
    case 14:
      return 0xFF0000;
    case 8:
      return 0xFFFF00;
    case 9:
      return 0x00FFFF;
    case 10:
      return 0xC0C000;
    case 11:
      return 0xC0C0C0;
    case 12:
      return GetOmbrixShell().GetSysColor(COmbrixShell::kLightEdge);
    case 13:
      return GetOmbrixShell().GetSysColor(COmbrixShell::kButtonText);
    default:
      return 0;
  }
}

void ResetDigitiseHitkeys() { std::copy(std::begin(kBuiltInHitkeys), std::end(kBuiltInHitkeys), DigitiseHitkeys); }

const char* DigitiseHitkeyName(DWORD action) {
  for (const HitkeyName& row : kHitkeyNames)
    if (row.action == action) return row.name;
  return nullptr;
}

DWORD FindDigitiseHitkeyAction(int key) {
  // Letters are stored in upper case, so 'x' is looked up as 'X'. The first matching row wins.
  const int wanted = (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
  for (const DigitiseHitkey& row : DigitiseHitkeys) {
    // A row with action 0 ends the table; rows after it are not searched. The result 0 therefore
    // means no action.
    if (row.action == 0) break;
    if (row.key == wanted) return row.action;
  }
  return 0;
}
