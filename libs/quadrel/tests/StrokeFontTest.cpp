// Stroke fonts: the exact bytes of a small font, loading from files (same
// name, damaged files, a second font replacing the first), the character
// table and the text extents.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "quadrel/TessalyFont.h"

namespace {

using Bytes = std::vector<BYTE>;
namespace fs = std::filesystem;

// Little-endian byte builder for the expected file.
struct Golden {
  // Expected file contents, in order. Each helper appends to this and returns the builder, so a
  // record reads as one chain of calls.
  Bytes b;
  Golden& raw(std::initializer_list<int> v) {
    for (int x : v) b.push_back(static_cast<BYTE>(x));
    return *this;
  }
  Golden& i32(int32_t v) {
    // The cast to unsigned comes before the shift so that a negative value also gives its plain
    // bit pattern. Lowest byte first: 224 becomes E0 00 00 00.
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<BYTE>(static_cast<uint32_t>(v) >> (8 * k)));
    return *this;
  }
  Golden& i16(int16_t v) {
    for (int k = 0; k < 2; ++k) b.push_back(static_cast<BYTE>(static_cast<uint16_t>(v) >> (8 * k)));
    return *this;
  }
  Golden& dbl(double d) {
    const auto u = std::bit_cast<uint64_t>(d);
    for (int k = 0; k < 8; ++k) b.push_back(static_cast<BYTE>(u >> (8 * k)));
    return *this;
  }
  Golden& str(const char* s) {
    // One length byte, then the characters without a terminating zero: "test" takes 5 bytes and
    // "two.strk" 9, the sizes the offsets in the damage test are built from.
    b.push_back(static_cast<BYTE>(std::strlen(s)));
    for (const char* p = s; *p; ++p) b.push_back(static_cast<BYTE>(*p));
    return *this;
  }
  // A point takes 9 bytes: one for its type, then x and y as 32-bit values.
  Golden& pt(int type, int32_t x, int32_t y) {
    b.push_back(static_cast<BYTE>(type));
    return i32(x).i32(y);
  }
};

// Sets only code and points. Width, height and right edge stay as constructed until ComputeExtent
// runs.
std::unique_ptr<CTessalyChar> MakeChar(int code, std::vector<CTessalyChar::Point> pts) {
  auto ch = std::make_unique<CTessalyChar>();
  ch->m_nChar = code;
  ch->m_points = std::move(pts);
  return ch;
}

// "A": a line from (0,0) to (10,20); "B": a move and one Bézier group.
void FillTwoGlyphFont(CTessalyFont& f) {
  f.m_strName = "two.strk";
  f.m_strComment = "test";
  f.m_dUnitScale = 0.05;
  f.m_dSpaceAdvance = 8.0;
  f.m_dMissingAdvance = 12.0;
  f.m_dCharGap = 2.0;
  f.m_dBoxHeight = 20.0;
  f.m_charList.push_back(MakeChar('A', {{6, 0, 0}, {2, 10, 20}}));
  f.m_charList.push_back(MakeChar('B', {{6, 0, 0}, {4, 0, 10}, {4, 10, 10}, {4, 10, 0}}));
  // Only "A" is measured here. "B" keeps zero extents, which the golden bytes show as zeros, and
  // the extent test relies on it being measured later on demand.
  f.m_charList[0]->ComputeExtent();
  // GetChar looks characters up through this table, so it is built after the last glyph has been
  // added.
  f.BuildCharTable();
}

Bytes TwoGlyphGolden() {
  Golden g;
  // The part before the strings is 128 bytes long: two integers (8), thirteen doubles (104) and
  // four more integers (16). The damage test counts its offsets from that.
  g.i32(0).i32(224);
  // spacing, height, box height, baseline, aspect, slant, width factor,
  // unit scale, missing advance, space advance, reserved, gap, line factor
  for (double d : {0.0, 0.0, 20.0, 0.0, 1.0, 0.175, 1.0, 0.05, 12.0, 8.0, 0.0, 2.0, 1.0}) g.dbl(d);
  g.i32(7).i32(0).i32(0).i32(0).str("two.strk").str("test");
  g.raw({2, 0});                                                    // two characters
  // An object of a class not met before: the tag FFFF, schema 1 and name length 12 as 16-bit
  // values, then the name. These 18 bytes stand before the first glyph's own data.
  g.raw({0xFF, 0xFF, 1, 0, 12, 0}).raw({'C', 'T', 'e', 's', 's', 'a', 'l', 'y', 'C', 'h', 'a', 'r'});
  // The glyph's fixed part: 28 bytes with the code as the second integer, then width, height and
  // the 16-bit right edge. The number of points follows.
  g.i32(0).i32('A').i32(10).i32(20).i16(10).i16(0).i32(0).i32(0).i32(2);
  g.pt(6, 0, 0).pt(2, 10, 20);
  // Read as a 16-bit value this is 0x8001: the high bit marks a reference to a known class and 1
  // is its index, so schema and name are not repeated.
  g.raw({0x01, 0x80});                                              // the class seen first
  g.i32(0).i32('B').i32(0).i32(0).i16(0).i16(0).i32(0).i32(0).i32(4);
  g.pt(6, 0, 0).pt(4, 0, 10).pt(4, 10, 10).pt(4, 10, 0);
  return g.b;
}

Bytes Store(CTessalyFont& f) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  f.Serialize(ar);
  // The archive is closed before the bytes are taken, so that nothing it has still to write is
  // left out.
  ar.Close();
  return file.Detach();
}

// Gives each test a folder of its own, named after the process id so that test processes running
// side by side do not overwrite each other's fonts.
class StrokeFontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each test of the fixture, so the registration is repeated within one process.
    RegisterStrokeFontClasses();
    dir = fs::temp_directory_path() / ("strokefont-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const fs::path p = dir / name;
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // caller gets the path and loads the file.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  fs::path dir;
};

TEST(StrokeFont, TwoGlyphFontHasTheExactBytes) {
  CTessalyFont f;
  FillTwoGlyphFont(f);
  EXPECT_EQ(Store(f), TwoGlyphGolden());
}

TEST_F(StrokeFontFiles, LoadsTheFileAndTakesItsNameAndState) {
  CTessalyFont f;
  ASSERT_EQ(f.LoadFont(Write("Two.strk", TwoGlyphGolden()).c_str()), FONT_OK);
  // The capital T shows where the name comes from: the file holds "two.strk", but the font takes
  // the name of the file it was loaded from.
  EXPECT_STREQ(f.m_strName.c_str(), "Two.strk");
  EXPECT_EQ(f.m_nState, 8);
  EXPECT_STREQ(f.m_strComment.c_str(), "test");
  EXPECT_EQ(f.m_dMissingAdvance, 12.0);
  const CTessalyChar* b = f.GetChar('B');
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->EnumPoints(), 4);
  BYTE type = 0;
  POINT p;
  ASSERT_TRUE(b->GetPoint(2, type, p));
  EXPECT_EQ(type, 4);
  EXPECT_EQ(p, (POINT{10, 10}));
  // The glyph has four points, so 0 to 3 are valid; 4 and -1 are the nearest indices outside.
  EXPECT_FALSE(b->GetPoint(4, type, p));
  EXPECT_FALSE(b->GetPoint(-1, type, p));
  EXPECT_EQ(f.GetChar('C'), nullptr);
  // The table's 224 entries cover codes 32 to 255; 31 and 256 lie just outside.
  EXPECT_EQ(f.GetChar(31), nullptr);
  EXPECT_EQ(f.GetChar(256), nullptr);
}

TEST_F(StrokeFontFiles, SameNameInAnyCaseIsNotReadAgain) {
  CTessalyFont f;
  ASSERT_EQ(f.LoadFont(Write("two.strk", TwoGlyphGolden()).c_str()), FONT_OK);
  // No such file in that folder: a read would fail.
  EXPECT_EQ(f.LoadFont((dir / "elsewhere" / "TWO.STRK").c_str()), FONT_OK);
  EXPECT_NE(f.GetChar('A'), nullptr);
  EXPECT_EQ(f.LoadFont(""), FONT_NOT_OPENED);
  // This name differs from the loaded one, so a read is tried and fails. The glyph looked up next
  // must still be there.
  EXPECT_EQ(f.LoadFont((dir / "missing.strk").c_str()), FONT_NOT_OPENED);
  EXPECT_NE(f.GetChar('A'), nullptr);
}

// A second font loaded into one object replaces the first: no glyph of the
// old font shows through.
TEST_F(StrokeFontFiles, SecondFontReplacesTheFirst) {
  CTessalyFont other;
  other.m_charList.push_back(MakeChar('Z', {{6, 0, 0}, {2, 5, 0}}));
  // The table of "other" is never built here, so finding 'Z' at the end shows that loading sets up
  // the table of the font it fills.
  const std::string second = Write("other.strk", Store(other));

  CTessalyFont f;
  ASSERT_EQ(f.LoadFont(Write("two.strk", TwoGlyphGolden()).c_str()), FONT_OK);
  ASSERT_EQ(f.LoadFont(second.c_str()), FONT_OK);
  EXPECT_STREQ(f.m_strName.c_str(), "other.strk");
  EXPECT_EQ(f.m_charList.size(), 1u);
  EXPECT_EQ(f.GetChar('A'), nullptr);
  EXPECT_NE(f.GetChar('Z'), nullptr);
  // The second font leaves this advance at its default, so the 12.0 of the first must be gone too.
  EXPECT_EQ(f.m_dMissingAdvance, 0.0);
}

TEST_F(StrokeFontFiles, DamagedFileGivesTwoAndKeepsTheFont) {
  const Bytes good = TwoGlyphGolden();
  // 128 + 9 + 5 + 2 = 144, where the class tag of the first glyph starts. The other offsets count
  // on from there: schema at 146, code at 166, number of points at 190.
  const size_t firstRecord = 128 + 9 + 5 + 2;  // header, name, comment, count
  const size_t codeOffset = firstRecord + 6 + 12 + 4;
  const size_t schemaOffset = firstRecord + 2;
  const size_t pointCountOffset = firstRecord + 18 + 28;
  // Each row spoils one spot. Setting the second byte of the code turns 65 into 65 + 256 = 321,
  // and 0x10 in the third byte of the point count turns 2 into 1048578. The cut 3 bytes before the
  // end leaves one byte of the last y.
  struct Case {
    const char* what;
    size_t offset;
    int value;   // byte to write, or -1: cut the file there
  } cases[] = {
      {"cut in the header", 60, -1},
      {"cut in the last point", good.size() - 3, -1},
      {"code 321", codeOffset + 1, 0x01},
      {"code 31", codeOffset, 31},
      {"schema 2", schemaOffset, 2},
      {"class name changed", firstRecord + 6, 'X'},
      {"point count beyond the file", pointCountOffset + 2, 0x10},
      {"character count beyond the file", 128 + 9 + 5, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    if (c.value < 0)
      bad.resize(c.offset);
    else
      bad[c.offset] = static_cast<BYTE>(c.value);
    CTessalyFont f;
    ASSERT_EQ(f.LoadFont(Write("good.strk", good).c_str()), FONT_OK);
    // The damaged file needs a name of its own: under the name already loaded it would be answered
    // with FONT_OK without being read.
    EXPECT_EQ(f.LoadFont(Write("bad.strk", bad).c_str()), FONT_NOT_READABLE);
    EXPECT_STREQ(f.m_strName.c_str(), "good.strk");
    EXPECT_EQ(f.m_charList.size(), 2u);
    EXPECT_NE(f.GetChar('A'), nullptr);
  }
}

TEST(StrokeFont, LaterDuplicateWinsAndOutOfRangeTableFindsNothing) {
  CTessalyFont f;
  f.m_charList.push_back(MakeChar('A', {{6, 0, 0}, {2, 1, 0}}));
  f.m_charList.push_back(MakeChar('A', {{6, 0, 0}, {2, 7, 0}}));
  f.BuildCharTable();
  EXPECT_EQ(f.m_nTableSize, 224);
  // Compared by address, since both glyphs carry the same code: the table has to point at the one
  // added last.
  EXPECT_EQ(f.GetChar('A'), f.m_charList[1].get());
  EXPECT_EQ(f.GetChar(255), nullptr);
  // With a size of zero no code is in range, even though the glyph is still in the list.
  f.m_nTableSize = 0;
  EXPECT_EQ(f.GetChar('A'), nullptr);
}

// Width and height cover drawn strokes only, while the returned box covers every point. In the
// first row the stroke from (-5,3) to (10,20) gives 15 by 17; the closing move to x 70000 widens
// only the box and sets the right edge to 70000 - 65536 = 4464.
TEST(StrokeFont, ExtentIsInkAndRightIsTheLastPointCutTo16Bits) {
  struct Case {
    std::vector<CTessalyChar::Point> pts;
    int width, height, right;
    RECT box;  // point box, y up
  } cases[] = {
      {{{6, -5, 3}, {2, 10, 20}, {6, 70000, -4}}, 15, 17, static_cast<int16_t>(70000 & 0xFFFF), {-5, 20, 70000, -4}},
      {{{2, 3, 3}, {2, 9, 1}}, 6, 2, 9, {3, 3, 9, 1}},  // a first point that is not a move draws nothing
      {{{6, 1, 1}, {6, 4, 9}}, 0, 0, 4, {1, 9, 4, 1}},  // moves only
  };
  for (auto& c : cases) {
    CTessalyChar ch;
    ch.m_points = c.pts;
    // Set to non-zero values so that the zero sum below shows ComputeExtent clearing them.
    ch.m_nReserved1 = ch.m_nReserved2 = 5;
    ch.m_nReserved3 = 5;
    const RECT box = ch.ComputeExtent();
    EXPECT_EQ(ch.m_nWidth, c.width);
    EXPECT_EQ(ch.m_nHeight, c.height);
    EXPECT_EQ(ch.m_nRight, c.right);
    EXPECT_EQ(box, c.box);
    EXPECT_EQ(ch.m_nReserved1 + ch.m_nReserved2 + ch.m_nReserved3, 0);
  }
  CTessalyChar empty;
  empty.m_nWidth = 3;
  const RECT e = empty.ComputeExtent();
  EXPECT_EQ(empty.m_nWidth, 0);
  // Without points nothing lowers these two minimums from the largest 32-bit integer, so a caller
  // must not take the box of an empty glyph for a real one.
  EXPECT_EQ(e.left, 2147483647);
  EXPECT_EQ(e.bottom, 2147483647);
}

// Font units: A 10 wide, B 10 wide (computed on demand), blank 8, missing
// 12, gap 2. Unit scale 0.05 with height 20 gives ys = 1; width factor 2
// gives xs = 2.
TEST(StrokeFont, TextExtentTable) {
  struct Case {
    const char* text;
    BOOL bold;
    double width;
  } cases[] = {
      {"A", FALSE, 2 * 10.0},
      {"AB", FALSE, 2 * (20.0 + 2.0)},
      {"A B", FALSE, 2 * (28.0 + 2 * 2.0)},
      {"   ", FALSE, 2 * (24.0 + 2 * 2.0)},
      {"A?", FALSE, 2 * (22.0 + 2.0)},
      {"A\xE9", FALSE, 2 * (22.0 + 2.0)},  // a code above 127 is looked up unsigned
      {"AB", TRUE, 2 * (20.0 + 2.0 * 1.1)},
      {"", FALSE, 2 * (-2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new font for each row, so that "B" starts unmeasured every time and no attribute carries
    // over.
    CTessalyFont f;
    FillTwoGlyphFont(f);
    f.m_dLineFactor = 1.5;
    f.Attribute(20.0, 2.0, 35, 0xFF, 7, c.bold, FALSE);
    double xs, ys;
    f.GetXYscale(xs, ys);
    EXPECT_DOUBLE_EQ(ys, 1.0);
    EXPECT_DOUBLE_EQ(xs, 2.0);
    // The 35 passed to Attribute is in tenths. The expected widths do not contain this spacing.
    EXPECT_DOUBLE_EQ(f.m_dSpacing, 3.5);
    const C3dPoint e = f.GetTextExtent(c.text);
    EXPECT_NEAR(e.x, c.width, 1e-12);
    // Height 20 times the line factor 1.5; the text has no influence, so the empty one gives 30 as
    // well.
    EXPECT_DOUBLE_EQ(e.y, 30.0);
  }
  CTessalyFont f;
  FillTwoGlyphFont(f);
  f.Attribute(20.0, 1.0, 0, 0, 7, FALSE, FALSE);
  // Only the first two characters count: 10 + 2 + 10 = 22 at a width factor of 1.
  EXPECT_NEAR(f.GetTextExtent("ABAB", 2).x, 22.0, 1e-12);
  // Measuring the text has filled in the width that FillTwoGlyphFont left at zero.
  EXPECT_EQ(f.GetChar('B')->m_nWidth, 10);
}

TEST(StrokeFont, RemoveAllRestoresTheDefaults) {
  CTessalyFont f;
  FillTwoGlyphFont(f);
  f.Attribute(5.0, 2.0, 10, 3, 11, TRUE, TRUE);
  f.RemoveAll();
  EXPECT_TRUE(f.m_charList.empty());
  // The list owns the glyphs, so emptying it destroys them; the table must not hand out their old
  // addresses.
  EXPECT_EQ(f.GetChar('A'), nullptr);
  EXPECT_TRUE(f.m_strName.IsEmpty());
  EXPECT_EQ(f.m_nAlign, 7);
  EXPECT_EQ(f.m_dSlant, 0.175);
  EXPECT_EQ(f.m_dLineFactor, 1.0);
  EXPECT_EQ(f.m_bBold, 0);
}

}  // namespace
