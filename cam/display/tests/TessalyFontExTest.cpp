// The views' stroke font: only a bare name is looked up in the user's font
// folder, text is placed by its alignment, a missing glyph shows as a box,
// the pen follows the height and boldness, and the view's pen and drawing
// mode come back as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ViewFixture.h"
#include "core/TempFile.h"
#include "display/TessalyFontEx.h"
#include "quadrel/StrokeFontFiles.h"

namespace {

std::unique_ptr<CTessalyChar> Glyph(int code, std::vector<CTessalyChar::Point> points) {
  auto glyph = std::make_unique<CTessalyChar>();
  glyph->m_nChar = code;
  glyph->m_points = std::move(points);
  return glyph;
}

// One font unit is one world unit at height 20: "A" a stroke 10 wide and 20
// high, "B" one Bézier group, no "C".
void FillFont(CTessalyFont& f) {
  f.m_strName = "dwa.strk";
  f.m_dUnitScale = 0.05;
  f.m_dSpaceAdvance = 8.0;
  f.m_dMissingAdvance = 12.0;
  f.m_dCharGap = 2.0;
  f.m_dBoxHeight = 20.0;
  f.m_charList.push_back(Glyph('A', {{6, 0, 0}, {2, 10, 20}}));
  f.m_charList.push_back(Glyph('B', {{6, 0, 0}, {4, 0, 10}, {4, 10, 10}, {4, 10, 0}}));
  f.BuildCharTable();
}

class FontFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TESSALY_DATA_DIR");
    if (old) saved = old;
    hadOld = old != nullptr;
    ::setenv("TESSALY_DATA_DIR", root.GetPath().GetString(), 1);
  }
  void TearDown() override {
    if (hadOld) ::setenv("TESSALY_DATA_DIR", saved.c_str(), 1);
    else ::unsetenv("TESSALY_DATA_DIR");
  }
  CTempFolder root{"fontex"};
  std::string saved;
  bool hadOld = false;
};

TEST_F(FontFolder, OnlyABareNameOfTheFontFolderLoads) {
  CTessalyFont source;
  FillFont(source);
  std::string error;
  std::filesystem::create_directories(root.Child("Fonts").GetString());
  ASSERT_TRUE(quadrel::WriteStrokeFont(source, root.Child("Fonts/dwa.strk").GetString(), error)) << error;
  ASSERT_TRUE(quadrel::WriteStrokeFont(source, root.Child("obok.strk").GetString(), error)) << error;

  struct Case {
    const char* name;
    int result;
  };
  const Case cases[] = {
      {"dwa.strk", 0},          {"Dwa.STRK", 0},   {"", 1},           {"brak.strk", 1},  // missing: the font's own code
      {"../obok.strk", 1},      {"..", 1},         {"Fonts/dwa.strk", 1},
      {"..\\obok.strk", 1},     {"sub\\dwa.strk", 1},
  };
  for (const Case& c : cases) {
    CTessalyFontEx font;
    EXPECT_EQ(font.LoadFont(c.name), c.result) << c.name;
  }
  CTessalyFontEx font;
  EXPECT_EQ(font.LoadFont(nullptr), 1);
}

// The x of the first line's start for a text drawn at (100, 100).
int StartX(int align, const char* text) {
  RecordedView v;
  CTessalyFontEx font;
  FillFont(font);
  font.Attribute(20, 1, 0, 0, align, 0, 0);
  font.DrawText(v.view, C3dPoint(100, 100, 0), text);
  const auto lines = v.Lines();
  return lines.empty() ? -1 : lines.front().from.x;
}

TEST(TessalyFontEx, HorizontalAlignmentCountsModThree) {
  // "A" is 10 wide: 1 starts at the point, 2 centres, 0 ends there.
  struct Case {
    int align, x;
  };
  for (const Case& c : {Case{1, 100}, Case{4, 100}, Case{2, 95}, Case{5, 95}, Case{0, 90}, Case{3, 90}, Case{12, 90}}) {
    EXPECT_EQ(StartX(c.align, "A"), c.x) << c.align;
  }
}

TEST(TessalyFontEx, GlyphsGapsBoxesAndCurves) {
  RecordedView v;
  CTessalyFontEx font;
  FillFont(font);
  font.Attribute(20, 1, 0, 0, 1, 0, 0);
  // "A", a gap of 2, then "C", which the font lacks: a box 12 wide and
  // half the cell high beside it.
  font.DrawText(v.view, C3dPoint(0, 0, 0), "AC");
  const auto lines = v.Lines();
  ASSERT_EQ(lines.size(), 5u);
  const POINT a0 = lines[0].from, a1 = lines[0].to;
  EXPECT_EQ(a1.x - a0.x, 10);
  EXPECT_EQ(std::abs(a1.y - a0.y), 20);
  EXPECT_EQ(lines[1].from.x, a0.x + 12);  // after the glyph's width and the gap
  EXPECT_EQ(lines[1].to.x, a0.x + 24);
  EXPECT_EQ(std::abs(lines[2].to.y - lines[2].from.y), 10);
  EXPECT_EQ(lines[4].to, lines[1].from);  // the box is closed

  // Three Bézier points make one curve from the current point to the last.
  RecordedView curve;
  font.DrawText(curve.view, C3dPoint(0, 0, 0), "B");
  const auto pieces = curve.Lines();
  ASSERT_GT(pieces.size(), 2u);
  EXPECT_EQ(pieces.back().to.x - pieces.front().from.x, 10);
  EXPECT_EQ(pieces.back().to.y, pieces.front().from.y);
}

// The text is UTF-8 and the font holds its characters under their
// Windows-1250 codes: "ś" (two bytes) is the one glyph under 0x9C, not two
// missing ones.
TEST(TessalyFontEx, ALetterBeyondAsciiIsItsGlyphInTheCodePage) {
  CTessalyFontEx font;
  FillFont(font);
  font.m_charList.push_back(Glyph(0x9C, {{6, 0, 0}, {2, 10, 10}}));
  font.BuildCharTable();
  font.Attribute(20, 1, 0, 0, 1, 0, 0);
  EXPECT_DOUBLE_EQ(font.GetTextExtent("\u015b").x, font.GetTextExtent("A").x);
  EXPECT_DOUBLE_EQ(font.GetTextExtent("A\u015bA").x, font.GetTextExtent("AAA").x);
  RecordedView v;
  font.DrawText(v.view, C3dPoint(0, 0, 0), "\u015b");
  const auto lines = v.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].to.x - lines[0].from.x, 10);
}

TEST(TessalyFontEx, PenFollowsHeightAndBoldAndIsPutBack) {
  for (const bool bold : {false, true}) {
    RecordedView v;
    CPen own(PS_DOT, 3, RGB(1, 2, 3));
    v.dc.SelectObject(&own);
    v.dc.SetROP2(R2_XORPEN);
    CTessalyFontEx font;
    FillFont(font);
    font.Attribute(100, 1, 0, bold ? CTessalyFontEx::kStyleBold : 0, 1, 0, static_cast<int>(RGB(200, 0, 0)));
    font.DrawText(v.view, C3dPoint(0, 0, 0), "A");
    const auto lines = v.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].pen.lopnWidth, bold ? 4 : 2);  // a fiftieth of the height
    EXPECT_EQ(lines[0].pen.lopnColor, RGB(200, 0, 0));
    EXPECT_EQ(lines[0].rop, R2_COPYPEN);
    EXPECT_EQ(v.dc.GetROP2(), R2_XORPEN);
    EXPECT_EQ(v.dc.GetCurrentLogPen().lopnStyle, PS_DOT);
  }
}

TEST(TessalyFontEx, HangingTextAndItalicSlant) {
  CTessalyFontEx font;
  FillFont(font);
  font.m_dSlant = 0.5;
  RecordedView plain, hanging, italic;
  font.Attribute(20, 1, 0, 0, 1, 0, 0);
  font.DrawText(plain.view, C3dPoint(0, 100, 0), "A");
  font.Attribute(20, 1, 0, 0, 1, CTessalyFontEx::kHangBelow, 0);
  font.DrawText(hanging.view, C3dPoint(0, 100, 0), "A");
  font.Attribute(20, 1, 0, CTessalyFontEx::kStyleItalic, 1, 0, 0);
  font.DrawText(italic.view, C3dPoint(0, 100, 0), "A");
  const auto p = plain.Lines()[0], h = hanging.Lines()[0], i = italic.Lines()[0];
  EXPECT_EQ(std::abs(h.from.y - p.from.y), 20);  // one cell lower
  EXPECT_EQ(h.from.x, p.from.x);
  EXPECT_EQ(i.from, p.from);                     // the foot stays
  EXPECT_EQ(i.to.x - p.to.x, 10);                // the top leans by slant × height
}

TEST(TessalyFontEx, InstallKeepsAFactoryThatIsThere) {
  const StrokeFontFactory before = SetStrokeFontFactory(nullptr);
  InstallTessalyFontEx();
  EXPECT_EQ(SetStrokeFontFactory(nullptr), &MakeTessalyFontEx);
  auto own = []() -> CViewStrokeFont* { return nullptr; };
  SetStrokeFontFactory(own);
  InstallTessalyFontEx();
  EXPECT_EQ(SetStrokeFontFactory(before), static_cast<StrokeFontFactory>(own));
}

}  // namespace
