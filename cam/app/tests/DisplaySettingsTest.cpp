// The settings held in memory: first-run colours and their save, the fonts
// built from the style bits, the digitising keys, and the offset tuning.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "camapp/DisplaySettings.h"
#include "camapp/OmbrixShell.h"
#include "offset/OffsetTuning.h"

using namespace apptest;

namespace {

// Key bindings, display settings and offset tuning live in process-wide state, so this fixture
// puts them back. The constructor resets only the keys. The destructor resets all three, which
// lets a test change any of them without touching the next one.
class DisplayTest : public AppFixture {
 protected:
  DisplayTest() { ResetDigitiseHitkeys(); }
  ~DisplayTest() override {
    ResetDigitiseHitkeys();
    TheDisplaySettings() = DisplaySettings();
    SetOffsetTuning(COffsetTuning());
  }
};

TEST_F(DisplayTest, FirstRunColoursAreLoadedAndSaved) {
  // A COLORREF holds blue, green and red from the high byte down, so 0x0000FF is red and 0xFF0000
  // is blue.
  const COLORREF firstRun[12] = {0xFFFFFF, 0, 0, 0x0000FF, 0xFF0000, 0x0000FF,
                                 0xFF0000, 0xC000C0, 0xFF00FF, 0xC0C000, 0xC0C0C0, 0xFF0000};
  app.LoadSettings();
  DisplaySettings& s = TheDisplaySettings();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s.colors[i], firstRun[i]) << i;
  EXPECT_EQ(s.rulerBackground, 0xF0F0F0u);  // the headless shell's button face
  EXPECT_EQ(s.jobOptions, 113);
  EXPECT_EQ(s.approach, 2);
  EXPECT_EQ(s.screenFont.lfHeight, 10);
  EXPECT_STREQ(s.printerFont.lfFaceName, "MS Sans Serif");
  app.SaveSettings();
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(StoredInt("CAM", "Screen Colors", CString::Formatted("Color %d", i)), firstRun[i]) << i;
  EXPECT_EQ(StoredInt("Common", "Rulers", "RulerBgColor"), 0xF0F0F0u);
  EXPECT_EQ(Stored("CAM", "Screen Colors", "Custom Colors"), CString("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"));
  EXPECT_EQ(StoredInt("CAM", "Digitise Hitkey", "Pan left"), static_cast<DWORD>('L'));

  // The defaults button differs in the span numbers, the contour names and
  // the ruler background.
  EXPECT_EQ(GetDefaultScreenColor(8), 0xFFFF00u);
  // The defaults come from a separate lookup, not from the loaded array: entry 9 is 0x00FFFF here,
  // while the first-run table above has 0xC0C000.
  EXPECT_EQ(GetDefaultScreenColor(9), 0x00FFFFu);
  EXPECT_EQ(GetDefaultScreenColor(12), 0xFFFFFFu);
  EXPECT_EQ(GetDefaultScreenColor(14), 0xFF0000u);
  EXPECT_EQ(GetDefaultScreenColor(0), 0u);
  EXPECT_EQ(GetDefaultScreenColor(15), 0u);
}

// The reference names the shared settings object, so assigning a new DisplaySettings to it wipes
// what was set. The second load can then take the values only from the store.
TEST_F(DisplayTest, StoredValuesComeBackAfterARestart) {
  DisplaySettings& s = TheDisplaySettings();
  app.LoadSettings();
  s.colors[7] = 0x123456;
  s.customColors[15] = 0xABCDEF;
  s.screenFontName = "DejaVu Sans";
  // 9 is 1 + 8, italic and strike-out, which the two font checks after the reload read back.
  s.screenFontFlags = 9;
  app.SaveSettings();
  s = DisplaySettings();
  app.LoadSettings();
  EXPECT_EQ(s.colors[7], 0x123456u);
  EXPECT_EQ(s.customColors[15], 0xABCDEFu);
  EXPECT_STREQ(s.screenFont.lfFaceName, "DejaVu Sans");
  EXPECT_EQ(s.screenFont.lfItalic, 1);
  EXPECT_EQ(s.screenFont.lfStrikeOut, 1);
}

TEST_F(DisplayTest, FontsFollowTheStyleBits) {
  // Bit 1 is italic and bit 8 strike-out. 6 sets bold and underline together, and 15 sets all four
  // styles.
  const struct {
    int flags;
    LONG weight;
    BYTE italic, underline, strikeOut;
  } cases[] = {{0, 400, 0, 0, 0}, {6, 700, 0, 1, 0}, {1, 400, 1, 0, 0}, {15, 700, 1, 1, 1}};
  DisplaySettings s;
  s.printerFontName = "Arial";
  s.printerFontSize = 16;
  for (const auto& c : cases) {
    s.screenFontFlags = c.flags;
    BuildDisplayFonts(s);
    EXPECT_EQ(s.screenFont.lfWeight, c.weight) << c.flags;
    EXPECT_EQ(s.screenFont.lfItalic, c.italic) << c.flags;
    EXPECT_EQ(s.screenFont.lfUnderline, c.underline) << c.flags;
    EXPECT_EQ(s.screenFont.lfStrikeOut, c.strikeOut) << c.flags;
  }
  // The screen flags ended at 15, yet the printer font stays at weight 400, so the two sets of
  // style bits do not mix.
  EXPECT_EQ(s.printerFont.lfWeight, 400);
  EXPECT_EQ(s.printerFont.lfHeight, 16);
}

// Letter case is ignored, two keys may share an action (27, Escape, and 'q'), and a key without an
// action gives 0.
TEST_F(DisplayTest, KeyLookup) {
  const struct {
    int key;
    DWORD action;
  } cases[] = {{'x', 0x2}, {'X', 0x2}, {27, 0x4000}, {'q', 0x4000}, {'=', 0x10000}, {'_', 0x20000},
               {' ', 0x1}, {'?', 0},   {'d', 0x2000}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(FindDigitiseHitkeyAction(c.key), c.action) << c.key;
}

TEST_F(DisplayTest, StoredKeysReplaceTheBuiltInOnes) {
  StoreInt("CAM", "Digitise Hitkey", "X move", 'K');
  app.LoadDigitiseHitkeys();
  // The stored 'K' is found by 'k', and the built-in 'x' no longer works: a stored key replaces
  // the old one instead of adding to it.
  EXPECT_EQ(FindDigitiseHitkeyAction('k'), 0x2u);
  EXPECT_EQ(FindDigitiseHitkeyAction('x'), 0u);
  // For an unknown action the getter hands back its second argument, and the setter refuses.
  EXPECT_EQ(app.GetDigitiseHitkeys(0x40, 7), 7);  // no such action
  EXPECT_FALSE(app.SetDigitiseHitkeys(0x40, 7));
}

// The minimum span may not exceed half the gap: with a gap of 0.004, a stored 0.004 is read as
// 0.002. Zero, negative or unreadable values fall back to defaults, such as 0.005 for a gap of
// "0".
TEST_F(DisplayTest, TuningIsValidatedAndWrittenBack) {
  const struct {
    const char* gap;
    const char* minSpan;
    const char* zero;
    double gapRead, minSpanRead, zeroRead;
  } cases[] = {
      {"0.001", "0.002", "0.00002", 0.001, 0.0005, 0.00002},
      {"0.004", "0.004", "-1", 0.004, 0.002, 0.00001},
      {"0", "junk", "0", 0.005, 0.0005, 0.00001},
  };
  for (const auto& c : cases) {
    Store("CAM", "Tuning Parameters", "GapTolerance", c.gap);
    Store("CAM", "Tuning Parameters", "MinSpanLength", c.minSpan);
    Store("CAM", "Tuning Parameters", "FZero", c.zero);
    app.GetTuningParameters();
    EXPECT_DOUBLE_EQ(app.m_gapTolerance, c.gapRead) << c.gap;
    EXPECT_DOUBLE_EQ(app.m_minSpanLength, c.minSpanRead) << c.gap;
    EXPECT_DOUBLE_EQ(app.m_zero, c.zeroRead) << c.gap;
    // The offset code reads its own global copy, so the checked value must arrive there too.
    EXPECT_DOUBLE_EQ(g_OffsetTuning.minSpanLength, c.minSpanRead);
  }
  app.m_pointCoincident = 0.0025;
  app.m_autoCorrect = 0;
  app.SetTuningParameters();
  EXPECT_EQ(Stored("CAM", "Tuning Parameters", "ReadMe"),
            CString("Do NOT change these without advice from Corvane DRAFTMILL"));
  // Left from the last row of the loop, and written with eight decimals.
  EXPECT_EQ(Stored("CAM", "Tuning Parameters", "MinSpanLength"), CString("0.00050000"));
  EXPECT_EQ(Stored("CAM", "Tuning Parameters", "PointCoincident"), CString("0.00250000"));
  EXPECT_EQ(StoredInt("CAM", "Tuning Parameters", "AutoCorrect"), 0u);
}

}  // namespace
