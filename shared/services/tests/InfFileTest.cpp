// INF button files: the value syntaxes (colours, points and sizes,
// alignment words, font styles), button sections read in order and closing
// up, text values with escaped line breaks, missing sections and files
// taking their defaults, and cut-off values.
#include "services/InfFile.h"

#include <gtest/gtest.h>

#include <string>

#include "ServicesTestSupport.h"

namespace {

TEST(InfFile, Colours) {
  struct Case {
    const char* text;
    COLORREF expected;
  };
  // Parsing starts at the parenthesis, so the word before it and its case do not matter, and a
  // part that is no number counts as 0. Each part keeps its low byte: 300 is 0x12C, which leaves
  // 0x2C, or 44, and -1 leaves 255.
  const Case cases[] = {
      {"RGB(255, 128, 0)", RGB(255, 128, 0)},
      {"RGB(300,0,0)", RGB(44, 0, 0)},  // cut to 8 bits
      {"RGB(-1,0,0)", RGB(255, 0, 0)},
      {"255,0,0", RGB(0, 0, 0)},        // no parenthesis: black
      {"(10,20)", RGB(10, 20, 0)},      // a missing part is 0
      {"rgb(  7 , 8,9)", RGB(7, 8, 9)},
      {"RGB(1)", RGB(1, 0, 0)},
      {"RGB(x,y,z)", RGB(0, 0, 0)},
      {"", RGB(0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(CInfFile::GetColor(c.text), c.expected) << c.text;
  // A null text is accepted and gives black, like an empty one.
  EXPECT_EQ(CInfFile::GetColor(nullptr), RGB(0, 0, 0));
}

TEST(InfFile, PointsAndSizes) {
  struct Case {
    const char* text;
    WORD x, y;
  };
  // Both numbers travel in one UINT, x in the low word and y in the high one: "200,17" is 17 *
  // 65536 + 200 = 1114312. A number ends at its first other character, so "12px" gives 12, and -1
  // wraps to 0xFFFF within its own word.
  const Case cases[] = {
      {"65, 210", 65, 210}, {"65", 65, 0}, {"", 0, 0}, {"200,17", 200, 17}, {"-1,2", 0xFFFF, 2}, {"12px,abc", 12, 0},
  };
  for (const Case& c : cases) {
    const UINT xy = CInfFile::GetXY(c.text);
    EXPECT_EQ(LOWORD(xy), c.x) << c.text;
    EXPECT_EQ(HIWORD(xy), c.y) << c.text;
  }
}

TEST(InfFile, AlignmentWordsAndFontStyles) {
  // Case is ignored here, unlike in the font styles, and an empty value centres.
  for (const char* word : {"center", "CENTRE", "Centre", "middle", ""}) EXPECT_EQ(CInfFile::GetAlign(word), alCentre) << word;
  EXPECT_EQ(CInfFile::GetAlign("left"), alLeft);
  EXPECT_EQ(CInfFile::GetAlign("RIGHT"), alRight);

  struct Case {
    const char* text;
    int weight;
    bool italic, underline;
  };
  // The second argument of GetStyle is the weight kept when "Bold" is not found, 250 for a title.
  // Words are searched for anywhere in the text, so "ItalicUnderline" sets both flags without a
  // comma.
  const Case cases[] = {
      {"Bold,Italic", 750, true, false},
      {"bold", 250, false, false},  // the words are found case-sensitively
      {"ItalicUnderline", 250, true, true},
      {"Normal", 250, false, false},
  };
  for (const Case& c : cases) {
    const InfFontStyle style = CInfFile::GetStyle(c.text, CInfFile::NormalWeight("Title"));
    EXPECT_EQ(style.weight, c.weight) << c.text;
    EXPECT_EQ(style.italic, c.italic) << c.text;
    EXPECT_EQ(style.underline, c.underline) << c.text;
  }
  EXPECT_EQ(CInfFile::NormalWeight("Copyright"), 200);
  EXPECT_EQ(CInfFile::NormalWeight("ButtonText"), 500);
  EXPECT_STREQ(CInfFile::Default("button", "size"), "200,17");
}

// In this raw string \n inside a value stays two characters, a backslash and an n, as in a real
// file. Of the four button sections only Button2 and Button7 yield buttons, at indexes 0 and 1, so
// an index is not the section's number.
constexpr const char* kStartInf = R"(; start dialog of the CAM program
[Title]
Text = "{AppName} 14.2"
Color=RGB(255, 128, 0)

[Copyright]
Text=Line one\nLine two

[Button2]
Text=Nowy\nplik
Help=Tworzy\nnowy program
Cmnd=$OMBRIX:NEWMILL

[Button7]
Text=Koniec
Color=RGB(255,0,0)
Size=120,20
Enable=0x0004

[Button9]
; a header and no keys: no button

[Button11]
Text=beyond the ten sections
)";

TEST(InfFile, ButtonSectionsAreReadInOrderAndCloseUp) {
  CTestFolder folder;
  const std::string file = folder.Write("Start.INF", kStartInf);
  CInfFile inf;
  inf.DecodeFile(file.c_str());
  ASSERT_EQ(inf.GetButtonCount(), 2);

  CButtonData* first = inf.GetButton(0);
  EXPECT_EQ(first->m_strText, "Nowy\\nplik");  // kept as typed
  EXPECT_EQ(first->m_strCmnd, "$OMBRIX:NEWMILL");
  // Button2 has no Color or Size key: the colour is filled in while reading, but the size stays
  // empty although Default has "200,17" for it.
  EXPECT_EQ(first->m_strColor, "RGB(0,0,255)");
  EXPECT_EQ(first->m_strSize, "");
  // Reading leaves escapes alone; this call turns them into a line feed followed by a carriage
  // return, in that order. DecodeVarious, by contrast, converts by itself and gives a line feed
  // only.
  first->HardNewLine();
  EXPECT_EQ(first->m_strHelp, "Tworzy\n\rnowy program");

  const CButtonData* second = inf.GetButton(1);
  EXPECT_EQ(second->m_strText, "Koniec");
  EXPECT_EQ(second->m_strColor, "RGB(255,0,0)");
  EXPECT_EQ(second->m_strSize, "120,20");
  EXPECT_EQ(second->m_strEnable, "0x0004");
  // An index outside 0 to count - 1 answers null, so callers can probe without checking the count
  // first.
  EXPECT_EQ(inf.GetButton(2), nullptr);
  EXPECT_EQ(inf.GetButton(-1), nullptr);
}

TEST(InfFile, TextValuesAndDefaults) {
  CTestFolder folder;
  const std::string file = folder.Write("Start.INF", kStartInf);
  CInfFile inf;
  // The quotes round the value are dropped, while {AppName} comes back unexpanded.
  EXPECT_EQ(inf.DecodeVarious(file.c_str(), "Title", "Text", "x"), "{AppName} 14.2");
  // Section and key names match without regard to case.
  EXPECT_EQ(inf.DecodeVarious(file.c_str(), "COPYRIGHT", "text", "x"), "Line one\nLine two");
  // A missing key of a present section: the default, escapes turned too.
  EXPECT_EQ(inf.DecodeVarious(file.c_str(), "Title", "Font", "Arial\\nBlack"), "Arial\nBlack");
  // A missing section: the default as it stands.
  EXPECT_EQ(inf.DecodeVarious(file.c_str(), "About", "Text", "a\\nb"), "a\\nb");

  const std::string missing = folder / "none.INF";
  EXPECT_EQ(inf.DecodeVarious(missing.c_str(), "Title", "Text", "Corvane Tessaly V14"), "Corvane Tessaly V14");
  inf.DecodeFile(missing.c_str());
  EXPECT_EQ(inf.GetButtonCount(), 0);
}

TEST(InfFile, LongValuesAreCut) {
  CTestFolder folder;
  // Longer than both limits, and one byte per letter, so the cut lengths below must equal the
  // constants exactly. Texts and button values are cut by separate limits.
  const std::string longText(1500, 'a');
  const std::string file =
      folder.Write("Long.INF", "[Title]\nText=" + longText + "\n[Button1]\nHelp=" + longText + "\n");
  CInfFile inf;
  EXPECT_EQ(inf.DecodeVarious(file.c_str(), "Title", "Text", "").GetLength(), CInfFile::kMaxTextLength);
  inf.DecodeFile(file.c_str());
  ASSERT_EQ(inf.GetButtonCount(), 1);
  EXPECT_EQ(inf.GetButton(0)->m_strHelp.GetLength(), CInfFile::kMaxButtonValueLength);
}

TEST(InfFile, AddedButtonsBelongToTheFile) {
  CInfFile inf;
  // Without an argument AddButton makes the button itself and returns it; the pointer stays valid
  // when more buttons are added.
  CButtonData* made = inf.AddButton();
  ASSERT_NE(made, nullptr);
  // The new object is handed over to inf, so the test must not delete it. The null added next is
  // ignored, which keeps the count at 2.
  inf.AddButton(new CButtonData("Otwórz", "", "$PROG:OPEN", "", "RGB(0,0,255)", "10,10", "", "", "1"));
  inf.AddButton(nullptr);
  ASSERT_EQ(inf.GetButtonCount(), 2);
  EXPECT_EQ(inf.GetButton(0), made);
  EXPECT_EQ(inf.GetButton(1)->m_strCmnd, "$PROG:OPEN");
}

}  // namespace
