// Outline text: TrueType outlines of Liberation Sans through FreeType and a
// stroke glyph through the same object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "quadrel/OutlineText.h"
#include "quadrel/TessalyFont.h"

namespace {

LOGFONT Arial() {
  LOGFONT lf;
  lf.lfHeight = 72;
  lf.lfWeight = FW_NORMAL;
  lf.lfOutPrecision = 4;
  std::strcpy(lf.lfFaceName, "Arial");
  return lf;
}

// Every outline starts with 6 and closes on 3 or 5; Bézier points come in
// whole groups of three.
void ExpectClosedOutlines(const COutlineText& t, int outlines) {
  int starts = 0, run = 0;
  for (int i = 0; i < t.GetNumPoints(); ++i) {
    const int f = t.GetFlag(i);
    if (f == 6) ++starts;
    const bool closes = i + 1 == t.GetNumPoints() || t.GetFlag(i + 1) == 6;
    EXPECT_EQ(closes, f == 3 || f == 5) << "point " << i;
    if (f == 4 || f == 5) {
      ++run;
    } else {
      EXPECT_EQ(run % 3, 0) << "point " << i;
      run = 0;
    }
  }
  EXPECT_EQ(run % 3, 0);
  EXPECT_EQ(starts, outlines);
}

TEST(OutlineText, LiberationSansOAndL) {
  COutlineText t;
  ASSERT_TRUE(t.CreateFontA(Arial(), 150));
  EXPECT_EQ(t.m_nCellHeight, 1854 + 434);  // ascender and descender of the face, font units

  double width = 0, advance = 0;
  ASSERT_TRUE(t.CreateOutline('O', width, advance));
  EXPECT_EQ(advance, 1593);
  ExpectClosedOutlines(t, 2);
  bool curved = false;
  for (int i = 0; i < t.GetNumPoints(); ++i) curved |= t.GetFlag(i) == 5;
  EXPECT_TRUE(curved);

  ASSERT_TRUE(t.CreateOutline('l', width, advance));
  EXPECT_EQ(advance, 455);
  ExpectClosedOutlines(t, 1);
  for (int i = 1; i < t.GetNumPoints(); ++i) EXPECT_TRUE(t.GetFlag(i) == 2 || t.GetFlag(i) == 3);
  double x0, y0, x, y;
  ASSERT_TRUE(t.GetPoint(0, x0, y0));
  ASSERT_TRUE(t.GetPoint(t.GetNumPoints() - 1, x, y));
  EXPECT_EQ(x, x0);  // the closing line ends where the outline began
  EXPECT_EQ(y, y0);
  EXPECT_EQ(width, 180);  // the stem
  EXPECT_FALSE(t.GetPoint(t.GetNumPoints(), x, y));

  EXPECT_EQ(t.GetExtent("lO"), 455 + 1593);
  EXPECT_EQ(t.GetICspaces(), 0.0);
  t.SetHeightEx(10.0);
  EXPECT_DOUBLE_EQ(t.m_dScale, 10.0 / t.m_nCellHeight);
  EXPECT_DOUBLE_EQ(t.m_dLineSpacing, 15.0);
}

// Characters are code points: the Polish letters beyond Latin-1 are their
// own glyphs, not those of their low byte ("ś" is U+015B, "[" U+005B).
TEST(OutlineText, PolishLettersAreTheirOwnGlyphs) {
  COutlineText t;
  ASSERT_TRUE(t.CreateFontA(Arial(), 100));
  double width = 0, advance = 0;
  const auto top = [&] {
    double highest = -1e9, x, y;
    for (int i = 0; i < t.GetNumPoints(); ++i) {
      t.GetPoint(i, x, y);
      highest = std::max(highest, y);
    }
    return highest;
  };
  ASSERT_TRUE(t.CreateOutline('s', width, advance));
  const double sTop = top(), sAdvance = advance;
  ASSERT_TRUE(t.CreateOutline(0x15B, width, advance));  // ś: the s and its acute
  ExpectClosedOutlines(t, 2);
  EXPECT_GT(top(), sTop + 100);
  EXPECT_EQ(advance, sAdvance);
  EXPECT_EQ(t.GetExtent(0x15B), sAdvance);
  EXPECT_EQ(t.GetExtent("ś"), sAdvance);  // strings are UTF-8
  ASSERT_TRUE(t.CreateOutline(0x142, width, advance));  // ł
  ExpectClosedOutlines(t, 1);
  EXPECT_NE(advance, t.GetExtent('B'));
  EXPECT_FALSE(t.CreateOutline(-1, width, advance));
}

TEST(OutlineText, UnreadableFaceOrFileFails) {
  COutlineText t;
  int error = -1;
  EXPECT_FALSE(t.CreateFontA("/nonexistent/x.strk", 120, 100.0, 1.0, FALSE, error));
  EXPECT_EQ(error, 1);
  double w, a;
  EXPECT_FALSE(t.CreateOutline('A', w, a));
  EXPECT_EQ(t.GetNumPoints(), 0);
}

TEST(OutlineText, StrokeGlyph) {
  RegisterStrokeFontClasses();
  CTessalyFont f;
  f.m_dUnitScale = 1.0 / 20.0;
  f.m_dCharGap = 3.0;
  f.m_dSlant = 0.5;
  auto ch = std::make_unique<CTessalyChar>();
  ch->m_nChar = 'V';
  ch->m_points = {{6, 0, 20}, {2, 5, 0}, {2, 10, 20}, {6, 0, 0}, {4, 0, 2}, {4, 2, 2}, {4, 2, 0}};
  f.m_charList.push_back(std::move(ch));
  // "ś" under its code in Windows-1250.
  auto sAcute = std::make_unique<CTessalyChar>();
  sAcute->m_nChar = 0x9C;
  sAcute->m_points = {{6, 0, 0}, {2, 8, 0}};
  f.m_charList.push_back(std::move(sAcute));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("outline-" + std::to_string(::getpid()) + ".strk")).string();
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    f.Serialize(ar);
    ar.Close();
  }
  COutlineText t;
  int error = -1;
  ASSERT_TRUE(t.CreateFontA(path.c_str(), 120, 200.0, 2.0, TRUE, error));
  std::filesystem::remove(path);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(t.m_nCellHeight, 20);
  double width = 0, advance = 0;
  ASSERT_TRUE(t.CreateOutline('V', width, advance));
  EXPECT_EQ(advance, 20.0);  // ink width 10, width factor 2
  EXPECT_EQ(t.GetICspaces(), 6.0);
  const int flags[] = {6, 2, 2, 6, 4, 4, 4};
  ASSERT_EQ(t.GetNumPoints(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t.GetFlag(i), flags[i]) << i;
  double x, y;
  ASSERT_TRUE(t.GetPoint(0, x, y));
  EXPECT_EQ(x, (0 + 20 * 0.5) * 2.0);  // italic slant, then the width factor
  EXPECT_EQ(y, 20.0);
  // A character is found under its code in the code page; one the font or
  // the code page lacks has no points and the missing advance.
  ASSERT_TRUE(t.CreateOutline(0x15B, width, advance));
  EXPECT_EQ(t.GetNumPoints(), 2);
  EXPECT_EQ(advance, 16.0);
  for (const int missing : {0x9C, int('['), 0x4E2D}) {
    ASSERT_TRUE(t.CreateOutline(missing, width, advance));
    EXPECT_EQ(t.GetNumPoints(), 0) << missing;
    EXPECT_EQ(advance, t.GetExtent(0x4E2D)) << missing;
  }
  t.SetHeightEx(5.0);
  EXPECT_DOUBLE_EQ(t.m_dScale, 0.25);
  EXPECT_DOUBLE_EQ(t.m_dLineSpacing, 10.0);
}

}  // namespace
