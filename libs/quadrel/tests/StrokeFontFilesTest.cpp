// Shipped stroke fonts: reading Hershey glyph files, the fonts made from
// them, and installing them for the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "quadrel/StrokeFontFiles.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty scratch folder. The process id in its name keeps test processes running
// side by side apart, and SetUp clears whatever an earlier run left there.
class ShippedStrokeFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("strokefontfiles-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, so the file is flushed and closed before the path is returned. The
  // name may hold a subfolder, which must exist already.
  fs::path Write(const char* name, const std::string& text) {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path dir;
};

using Pts = std::vector<std::tuple<int, int, int>>;
// Turns the points into tuples, which compare and print as whole lists.
Pts PointsOf(const CTessalyChar& ch) {
  Pts out;
  for (const auto& p : ch.m_points) out.emplace_back(p.type, p.x, p.y);
  return out;
}

TEST_F(ShippedStrokeFonts, HersheyGlyphsBecomeStrokes) {
  // Space; "!" with a lifted pen and its record going on over a second
  // line; '"' whose ink starts left of 0 and is moved to 0.
  const fs::path p = Write("t.jhf",
                           "12345  1JZ\n"
                           "12345  6JZRFRT R\n"
                           "RYSZ\n"
                           "12345  3JZNFNM\n");
  CTessalyFont font;
  std::string error;
  // After the glyph number comes the count of letter pairs, the first pair being the left and
  // right bounds. Letters count from 'R': J is -8 and Z is 8, so the advance is 16. Y is turned
  // upwards as 9 minus the value, so F (-12) becomes 21 and T (2) becomes 7. Characters follow the
  // order of the records from the space on, as the glyph numbers here are all alike.
  ASSERT_TRUE(quadrel::ReadHersheyFont(p.c_str(), font, error)) << error;
  ASSERT_EQ(font.m_charList.size(), 3u);
  EXPECT_TRUE(font.GetChar(' ')->m_points.empty());
  EXPECT_EQ(PointsOf(*font.GetChar('!')), (Pts{{6, 0, 21}, {2, 0, 7}, {6, 0, 2}, {2, 1, 1}}));
  EXPECT_EQ(PointsOf(*font.GetChar('"')), (Pts{{6, 0, 21}, {2, 0, 14}}));
  EXPECT_DOUBLE_EQ(font.m_dSpaceAdvance, 16.0);
  EXPECT_EQ(font.m_dMissingAdvance, 16.0);
}

TEST_F(ShippedStrokeFonts, DamagedHersheyFileIsRefusedAndFontKept) {
  CTessalyFont font;
  font.m_strName = "kept.strk";
  std::string error;
  // The first text promises four pairs but has three, the second has no readable count, and the
  // third has no glyphs at all. The font must keep its old contents after each.
  for (const char* text : {"12345  4JZRFRT\n", "12345 xxJZ\n", ""}) {
    const fs::path p = Write("bad.jhf", text);
    EXPECT_FALSE(quadrel::ReadHersheyFont(p.c_str(), font, error)) << text;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(quadrel::ReadHersheyFont((dir / "none.jhf").c_str(), font, error));
  EXPECT_EQ(font.m_strName, "kept.strk");
}

TEST_F(ShippedStrokeFonts, ShippedFontsLoad) {
  for (const char* name : {"futural", "futuram", "rowmans", "rowmand", "timesr", "scripts"}) {
    SCOPED_TRACE(name);
    CTessalyFont font;
    const std::string path = std::string(TESSALY_SHIPPED_FONTS) + "/" + name + ".strk";
    ASSERT_EQ(font.LoadFont(path.c_str()), FONT_OK);
    // The printable ASCII characters, from the space to '~'.
    EXPECT_EQ(font.m_charList.size(), 95u);
    EXPECT_EQ(font.GetChar('~')->GetCode(), '~');
    CTessalyChar* a = font.GetChar('A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->EnumPoints(), 3);
    const RECT box = a->ComputeExtent();
    EXPECT_EQ(box.left, 0);
    EXPECT_GT(a->m_nWidth, 10);
    EXPECT_LT(a->m_nWidth, 30);
    EXPECT_EQ(box.bottom, 0);  // on the baseline
    EXPECT_GE(box.top, 20);
    EXPECT_LE(box.top, 23);
    // Text 10 high: "A" about as wide as high, letters spaced apart.
    font.Attribute(10.0, 1.0, 0, 0, 7, FALSE, FALSE);
    const C3dPoint one = font.GetTextExtent("A");
    EXPECT_GT(one.x, 5.0);
    EXPECT_LT(one.x, 15.0);
    // The extent of one letter leaves out the gap after it, while two letters have a gap between
    // them, so the pair is wider than twice the single.
    EXPECT_GT(font.GetTextExtent("AA").x, 2 * one.x);
  }
}

TEST_F(ShippedStrokeFonts, InstallCopiesIntoEmptyFolderOnly) {
  const CString shipped(TESSALY_SHIPPED_FONTS);
  const fs::path user = dir / "Fonts";
  std::string error;
  // Missing folder: made and filled.
  ASSERT_EQ(quadrel::InstallStrokeFonts(CString(user.c_str()), shipped, error), 6) << error;
  for (const auto& e : fs::directory_iterator(TESSALY_SHIPPED_FONTS))
    EXPECT_EQ(Slurp(user / e.path().filename()), Slurp(e.path())) << e.path();
  EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 6);

  // A folder that has a font is left alone.
  const fs::path own = dir / "Own";
  fs::create_directories(own);
  // The upper-case extension must be recognised as a font too, or the folder would be filled.
  Write("Own/mine.STRK", "x");
  EXPECT_EQ(quadrel::InstallStrokeFonts(CString(own.c_str()), shipped, error), 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(own), fs::directory_iterator()), 1);
  EXPECT_EQ(Slurp(own / "mine.STRK"), "x");

  // A folder with other files only is filled.
  const fs::path other = dir / "Other";
  fs::create_directories(other);
  Write("Other/readme.txt", "x");
  EXPECT_EQ(quadrel::InstallStrokeFonts(CString(other.c_str()), shipped, error), 6);
}

TEST_F(ShippedStrokeFonts, InstallReportsFailuresAndLeavesNothingHalfDone) {
  std::string error;
  const fs::path user = dir / "Fonts";
  EXPECT_EQ(quadrel::InstallStrokeFonts(CString(user.c_str()), CString((dir / "none").c_str()), error), -1);
  EXPECT_NE(error.find("none"), std::string::npos);
  // The missing source is noticed before the user's folder is made, so no empty folder stays
  // behind.
  EXPECT_FALSE(fs::exists(user));

  // The start-up call finds the installation's fonts.
  ::setenv("TESSALY_DATA_DIR", (dir / "data").c_str(), 1);
  ::setenv("TESSALY_INSTALL_DIR", fs::path(TESSALY_SHIPPED_FONTS).parent_path().c_str(), 1);
  // The environment belongs to the whole process, so both variables are removed straight after the
  // call. An ASSERT here would return on failure and leave them set for later tests.
  EXPECT_EQ(quadrel::InstallShippedStrokeFonts(error), 6) << error;
  ::unsetenv("TESSALY_DATA_DIR");
  ::unsetenv("TESSALY_INSTALL_DIR");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data" / "Fonts"), fs::directory_iterator()), 6);

  // The user's folder cannot be made: a file stands in its place.
  Write("Blocked", "x");
  // Cleared so that the check below sees a message from this call and not an older one.
  error.clear();
  EXPECT_EQ(quadrel::InstallStrokeFonts(CString((dir / "Blocked").c_str()), CString(TESSALY_SHIPPED_FONTS), error),
            -1);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Slurp(dir / "Blocked"), "x");
}

}  // namespace
