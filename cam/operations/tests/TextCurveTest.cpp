// Engraved text: the layout and scale of the glyphs (watched as each glyph
// is drawn, before it is machined), the one temporary glyph contour and the
// document's modified flag, the machining of every glyph, and the font
// failures.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "OpsTestSupport.h"
#include "core/CodePage.h"
#include "core/MessageService.h"
#include "model/ClMotion.h"
#include "offset/OffsetTuning.h"
#include "operations/TextCurve.h"
#include "quadrel/C3dBase.h"
#include "quadrel/OutlineText.h"

namespace {

constexpr double kTol = 1e-6;
constexpr const char* kStrokeFont = "futural.strk";

// Every glyph as it was drawn: its name then and its spans' box.
struct GlyphShot {
  std::string name;
  C3dRect box;
  C3dPoint start;
};

class TextDocument : public OpsTestDocument {
 public:
  std::vector<GlyphShot> shots;
  bool IsModified() const override { return modified; }
  void DrawGeometryNow(CGeometry* g) override {
    GlyphShot shot{g->m_strName.str(), C3dRect(), g->GetStartPoint()};
    for (POSITION pos = g->GetHeadPosition(); pos;) shot.box += g->GetNext(pos)->BoxSpan();
    shots.push_back(shot);
  }
};

class TextCurveTest : public OpsTest {
 protected:
  TextCurveTest() {
    RegisterTextCurveMessages();
    namespace fs = std::filesystem;
    dataDir = fs::temp_directory_path() / ("textcurve-" + std::to_string(::getpid()));
    fs::create_directories(dataDir / "Fonts");
    fs::copy_file(fs::path(TESSALY_SHIPPED_FONTS) / kStrokeFont, dataDir / "Fonts" / kStrokeFont,
                  fs::copy_options::overwrite_existing);
    ::setenv("TESSALY_DATA_DIR", dataDir.c_str(), 1);
    text.m_pDoc = &tdoc;
    tdoc.tool = &mt;
  }
  ~TextCurveTest() override {
    ::unsetenv("TESSALY_DATA_DIR");
    std::filesystem::remove_all(dataDir);
  }

  // A stroke-font text of that height at the origin.
  void StrokeText(const char16_t* s, double height) {
    text.Reset();
    text.m_bStrokeFont = 1;
    text.SetFontName(kStrokeFont);
    text.SetTextW(s);
    text.m_dHeight = height;
    text.m_nLineSpacing = 150;
    text.m_dWorkSurface = 0.0;
    text.m_dDepth = 0.2;
    text.m_dFeedChangePlane = 2.0;
    text.m_dTolerance = 0.01;
  }
  // A TrueType text 20 mm high area cleared 0.2 mm deep with a 0.3 mm end
  // mill.
  void AreaClearText(const char16_t* s) {
    StartMill(TOOL_EndMill, 0.3);
    text.Reset();
    text.SetFontName("Arial");
    text.SetTextW(s);
    text.m_dHeight = 20.0;
    text.m_bAreaClear = 1;
    text.m_dDepth = 0.2;
    text.m_dFeedChangePlane = 2.0;
    text.m_dTolerance = 0.01;
    text.Generate(&tdoc);
  }
  // The same font as the text uses, at a height.
  COutlineText& Font(double height = 0.0) {
    int error = 0;
    const std::string path = (dataDir / "Fonts" / kStrokeFont).string();
    EXPECT_TRUE(font.CreateFontA(path.c_str(), 120, 150.0, 1.0, FALSE, error));
    if (height > 0) font.SetHeightEx(height);
    return font;
  }
  // The outline box of a character in font units.
  C3dRect Outline(int c) {
    double w, a;
    font.CreateOutline(c, w, a);
    C3dRect r;
    for (int i = 0; i < font.GetNumPoints(); ++i) {
      double x, y;
      font.GetPoint(i, x, y);
      r += C3dPoint(x, y, 0);
    }
    return r;
  }
  static void ExpectNear(const C3dPoint& a, const C3dPoint& b, double tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
  }

  std::filesystem::path dataDir;
  TextDocument tdoc;
  CTextCurve text;
  COutlineText font;
};

TEST_F(TextCurveTest, LinesAndTheirEndings) {
  const char16_t* t = u"A \r\nB\r\n\nlast  ";
  EXPECT_EQ(CTextCurve::CountLines(t), 4);
  EXPECT_EQ(CTextCurve::CountLines(u""), 1);
  EXPECT_EQ(CTextCurve::CountLines(nullptr), 1);
  struct Case {
    int index;
    int length;
    std::u16string copied;
  };
  for (const Case& c : {Case{0, 3, u"A"}, Case{1, 2, u"B"}, Case{2, 0, u""}, Case{3, 6, u"last  "},
                        Case{4, 0, u""}, Case{-1, 0, u""}}) {
    std::u16string buffer(16, u'x');
    EXPECT_EQ(CTextCurve::GetLine(t, c.index, buffer.data()), c.length) << c.index;
    EXPECT_EQ(std::u16string(buffer.c_str()), c.copied) << c.index;
  }
  EXPECT_EQ(CTextCurve::GetLine(u"", 0, nullptr), 0);
}

TEST_F(TextCurveTest, DefaultsAndFaceNameLimit) {
  CTextCurve fresh;
  EXPECT_STREQ(fresh.m_szFaceName, "Arial");
  EXPECT_EQ(fresh.m_nJustify, 10);
  EXPECT_EQ(fresh.m_bTravelOnFeedPlane, 1);
  EXPECT_EQ(fresh.m_dScaleX, 1.0);
  fresh.SetFontName("A face name well beyond thirty-one characters");
  EXPECT_EQ(std::string(fresh.m_szFaceName), std::string("A face name well beyond thirty-one characters").substr(0, 31));
  fresh.SetFontName("ŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁŁ");  // 2 bytes each: 15 whole characters
  EXPECT_EQ(std::string(fresh.m_szFaceName).size(), 30u);
  fresh.SetText("Zażółć");
  EXPECT_EQ(std::u16string(fresh.m_pszText.get()), u"Zażółć");
}

TEST_F(TextCurveTest, TwoLinesEndOnTheBaseline) {
  StartMill(TOOL_EndMill, 0.5);
  StrokeText(u"A\nB", 10.0);
  text.Generate(&tdoc);
  ASSERT_EQ(tdoc.shots.size(), 2u);
  Font(10.0);
  const double s = font.m_dScale, spacing = font.m_dLineSpacing;
  const C3dRect a = Outline('A'), b = Outline('B');
  // B on the baseline through the position, A one line spacing above.
  EXPECT_NEAR(tdoc.shots[1].box.low.y, b.low.y * s, kTol);
  EXPECT_NEAR(tdoc.shots[1].box.low.x, b.low.x * s, kTol);
  EXPECT_NEAR(tdoc.shots[0].box.low.y, a.low.y * s + spacing, kTol);
  EXPECT_NEAR(spacing, 15.0, kTol);
  // Each glyph is machined under the name of its character.
  EXPECT_EQ(tdoc.shots[0].name, "\"#\"");
  EXPECT_EQ(tdoc.shots[1].name, "\"A\"");
}

TEST_F(TextCurveTest, CarriageReturnIsNotMeasured) {
  StartMill(TOOL_EndMill, 0.5);
  std::vector<GlyphShot> plain;
  for (const char16_t* t : {u"AB\nB", u"AB\r\nB"}) {
    tdoc.shots.clear();
    text.Reset();
    StrokeText(t, 10.0);
    text.m_nJustify = kTextJustifyCentre;
    text.Generate(&tdoc);
    if (plain.empty()) {
      plain = tdoc.shots;
      continue;
    }
    ASSERT_EQ(tdoc.shots.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) ExpectNear(tdoc.shots[i].box.low, plain[i].box.low);
  }
}

TEST_F(TextCurveTest, FittingToAWidth) {
  // The width of the widest line as the fitting measures it.
  const auto fittedWidth = [&](const std::u16string& line, double scale) {
    double w = 0;
    for (char16_t c : line) w += font.GetExtent(c);
    return (w + font.GetICspaces() * static_cast<double>(line.size() - 1)) * scale;
  };
  Font();
  {  // width 100, no height: the longest line is 100 wide, the height follows
    StrokeText(u"HI\nHELLO", 0.0);
    text.m_dWidth = 100.0;
    text.ComputeScale(font);
    EXPECT_NEAR(fittedWidth(u"HELLO", text.m_dScaleX), 100.0, 1e-9);
    EXPECT_EQ(text.m_dScaleX, text.m_dScaleY);
    EXPECT_NEAR(text.m_dHeight, text.m_dScaleY * font.m_nCellHeight, 1e-9);
  }
  {  // height 5 with the width: X fitted, Y the height
    StrokeText(u"HELLO", 5.0);
    text.m_dWidth = 100.0;
    text.ComputeScale(font);
    EXPECT_NEAR(fittedWidth(u"HELLO", text.m_dScaleX), 100.0, 1e-9);
    EXPECT_NEAR(text.m_dScaleY * font.m_nCellHeight, 5.0, 1e-9);
    EXPECT_EQ(text.m_dHeight, 5.0);
  }
  {  // a height alone scales both axes
    StrokeText(u"HELLO", 5.0);
    text.ComputeScale(font);
    EXPECT_EQ(text.m_dScaleX, text.m_dScaleY);
    EXPECT_NEAR(text.m_dScaleY * font.m_nCellHeight, 5.0, 1e-9);
  }
  {  // nothing to measure: the height stays unfitted
    StrokeText(u"\n", 0.0);
    text.m_dWidth = 100.0;
    text.ComputeScale(font);
    EXPECT_EQ(text.m_dHeight, 0.0);
  }
  {  // neither width nor height: no scale at all
    StrokeText(u"HELLO", 0.0);
    text.ComputeScale(font);
    EXPECT_LT(text.m_dScaleX, 0.0);
    EXPECT_LT(text.m_dScaleY, 0.0);
  }
}

// Font units taken for drawing units, mirrored by the unset scale of -1,
// would cut a glyph hundreds of millimetres tall: such a text makes
// nothing.
TEST_F(TextCurveTest, TextWithoutHeightOrWidthMakesNothing) {
  StartMill(TOOL_EndMill, 0.5);
  StrokeText(u"AB", 0.0);
  text.Generate(&tdoc);
  EXPECT_TRUE(tdoc.shots.empty());
  EXPECT_EQ(Count("GOTO"), 0);
  EXPECT_TRUE(tdoc.geometries.empty());
}

TEST_F(TextCurveTest, ClosedSmoothContourLeavesOneBlank) {
  Font();
  CGeometry& circle = tdoc.AddContour("circle", {});
  circle.AddSpan(CSpan(1, 20.0, C3dPoint(0, 0, 0)));
  ASSERT_TRUE(circle.IsClosedSmoothly());
  const double length = circle.GetLength();
  StrokeText(u"HELLO", 0.0);
  text.m_bAlongContour = 1;
  text.m_pContour = &circle;
  text.ComputeScale(font);
  EXPECT_EQ(text.m_bClosedSmooth, 1);
  EXPECT_NEAR(text.m_dWidth, length, 1e-9);
  double w = 0;
  for (char16_t c : std::u16string(u"HELLO")) w += font.GetExtent(c);
  w += 4 * font.GetICspaces() + font.GetExtent(' ');
  EXPECT_NEAR(w * text.m_dScaleX, length, 1e-9);
}

TEST_F(TextCurveTest, JustifiedAlongAContour) {
  StartMill(TOOL_EndMill, 0.5);
  const double length = 120.0;
  CGeometry& base = tdoc.AddContour("base", {C3dPoint(0, 0, 0), C3dPoint(length, 0, 0)});
  struct Case {
    int justify;
    double startOf;  // where the line starts, as a part of L − W
  };
  for (const Case& c : {Case{kTextJustifyLeft, 0.0}, Case{kTextJustifyCentre, 0.5}, Case{kTextJustifyRight, 1.0}}) {
    tdoc.shots.clear();
    text.Reset();
    StrokeText(u"HI", 5.0);
    text.m_bAlongContour = 1;
    text.m_pContour = &base;
    text.m_nJustify = c.justify;
    text.Generate(&tdoc);
    ASSERT_EQ(tdoc.shots.size(), 2u) << c.justify;
    Font();
    const double width = (font.GetExtent('H') + font.GetExtent('I')) * text.m_dScaleX;
    const double start = (length - width) * c.startOf;
    EXPECT_NEAR(tdoc.shots[0].box.low.x, start + Outline('H').low.x * text.m_dScaleX, 1e-6) << c.justify;
    EXPECT_NEAR(tdoc.shots[0].box.low.y, Outline('H').low.y * text.m_dScaleY, 1e-6) << c.justify;
  }
}

TEST_F(TextCurveTest, MirroredTextRunsTowardsNegativeX) {
  StartMill(TOOL_EndMill, 0.5);
  StrokeText(u"AB", 10.0);
  text.m_bMirror = 1;
  text.Generate(&tdoc);
  ASSERT_EQ(tdoc.shots.size(), 2u);
  Font(10.0);
  const double s = font.m_dScale;
  const C3dRect a = Outline('A'), b = Outline('B');
  EXPECT_NEAR(tdoc.shots[0].box.low.x, -a.high.x * s, kTol);
  EXPECT_NEAR(tdoc.shots[0].box.high.x, -a.low.x * s, kTol);
  EXPECT_NEAR(tdoc.shots[1].box.high.x, -font.GetExtent('A') * s - b.low.x * s, kTol);
}

TEST_F(TextCurveTest, VerticalColumnsTurnAboutThePosition) {
  StartMill(TOOL_EndMill, 0.5);
  StrokeText(u"AB\nC", 10.0);
  text.m_bVertical = 1;
  text.m_ptOrigin = C3dPoint(5, 7, 0);
  text.Generate(&tdoc);
  ASSERT_EQ(tdoc.shots.size(), 3u);
  Font(10.0);
  const double s = font.m_dScale, spacing = font.m_dLineSpacing;
  double w, adv;
  font.CreateOutline('B', w, adv);
  const C3dRect b = Outline('B');
  // B is the second glyph of the first column: before the turn at
  // (-w/2, -2 spacing); the quarter turn maps (x, y) to (-y, x).
  EXPECT_NEAR(tdoc.shots[1].box.low.x, 5 + 2 * spacing - b.high.y * s, kTol);
  EXPECT_NEAR(tdoc.shots[1].box.low.y, 7 - w * s / 2 + b.low.x * s, kTol);
  // The second column lies one spacing further along -y... after the turn
  // the column offset (spacing, 0) becomes (0, spacing).
  const C3dRect c = Outline('C');
  font.CreateOutline('C', w, adv);
  EXPECT_NEAR(tdoc.shots[2].box.low.y, 7 + spacing - w * s / 2 + c.low.x * s, kTol);
  // No glyph is renamed in vertical text.
  for (const GlyphShot& shot : tdoc.shots) EXPECT_EQ(shot.name, "\"#\"");
}

TEST_F(TextCurveTest, ArcTextInsideTheCircle) {
  StartMill(TOOL_EndMill, 0.5);
  StrokeText(u"A\nB", 5.0);
  text.m_bOnArc = 1;
  text.m_dArcDiameter = 100.0;
  text.m_dStartAngle = 90.0;
  text.m_nDirection = 1;
  text.Generate(&tdoc);
  ASSERT_EQ(tdoc.shots.size(), 2u);
  Font(5.0);
  const double s = font.m_dScale, spacing = font.m_dLineSpacing;
  for (int line = 0; line < 2; ++line) {
    const int c = line == 0 ? 'A' : 'B';
    double w, adv;
    font.CreateOutline(c, w, adv);
    double x0, y0;
    font.GetPoint(0, x0, y0);
    // The line above the baseline runs on the smaller radius.
    const double radius = 50.0 - (line == 0 ? spacing : 0.0);
    const double turn = std::numbers::pi + (w * s / radius) / 2;
    const C3dPoint expected(-std::sin(turn) * y0 * s + std::cos(turn) * x0 * s,
                            radius + std::sin(turn) * x0 * s + std::cos(turn) * y0 * s, 0);
    ExpectNear(tdoc.shots[static_cast<size_t>(line)].start, expected, 1e-6);
  }
}

TEST_F(TextCurveTest, EveryGlyphIsMachinedAndTheDocumentIsLeftAsItWas) {
  for (const bool wasModified : {false, true}) {
    StartMill(TOOL_EndMill, 0.5);
    tdoc.shots.clear();
    tdoc.modified = wasModified;
    tdoc.AddContour("user", {C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)});
    const size_t before = tdoc.geometries.size();
    text.Reset();
    StrokeText(u"H I", 6.0);
    text.Generate(&tdoc);
    EXPECT_FALSE(g_AbortFlag);
    EXPECT_EQ(tdoc.shots.size(), 2u);  // the blank has no spans
    EXPECT_EQ(tdoc.geometries.size(), before);
    EXPECT_EQ(tdoc.modified, wasModified);
    EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
    EXPECT_GT(Count("GOTO"), 4);
    // Each glyph ends with the tool on the feed-change plane above the work.
    EXPECT_NEAR(mt.ptCurrent.z, 2.0, kTol);
    EXPECT_EQ(g_TextFill, 0);
    tdoc.geometries.clear();
  }
}

TEST_F(TextCurveTest, AreaClearedGlyphs) {
  AreaClearText(u"O");
  EXPECT_FALSE(g_AbortFlag);
  ASSERT_EQ(tdoc.shots.size(), 1u);
  EXPECT_TRUE(tdoc.geometries.empty());
  EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{});
  EXPECT_GT(Count("GOTO") + Count("GOCIRC"), 10);
  EXPECT_NEAR(mt.ptCurrent.z, 2.0, kTol);
}

// Area clearance fills one outline with its holes: glyphs of several parts
// (the dot of an "i", the accent of an "ś", the rings and stroke of a "%")
// are filled part by part, every part reached and nothing refused.
TEST_F(TextCurveTest, AreaClearedGlyphsOfSeveralParts) {
  CHeadlessMessageService messages;
  const CScopedMessageService scope(messages);
  struct Case {
    const char16_t* text;
    int parts;
    double below, above;  // the cut reaches below the one and above the other
  } cases[] = {
      {u"i", 2, 1.0, 10.5},    // stem top 9.5 mm, dot from 11.1 mm
      {u"\u015B", 2, 1.0, 11.0},  // ś: the s up to 9.7 mm, its acute above
      {u"%", 3, 1.0, 12.0},
      {u"O", 1, 1.0, 12.0},
  };
  for (const Case& c : cases) {
    AreaClearText(c.text);
    const std::string name = codepage::FromUtf16(c.text);
    EXPECT_FALSE(g_AbortFlag) << name;
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{}) << name;
    EXPECT_EQ(Count("ACLEAR"), c.parts) << name;
    EXPECT_EQ(CheckClList(mt.clList), std::vector<std::string>{}) << name;
    double low = 1e9, high = -1e9;
    for (CCLdata* record : mt.clList) {
      const auto* move = dynamic_cast<const CCL_Goto*>(record);
      if (!move || move->m_ptEnd.z > -0.1) continue;
      low = std::min(low, move->m_ptEnd.y);
      high = std::max(high, move->m_ptEnd.y);
    }
    EXPECT_LT(low, c.below) << name;
    EXPECT_GT(high, c.above) << name;
    EXPECT_NEAR(mt.ptCurrent.z, 2.0, kTol) << name;
    messages.Clear();
    tdoc.shots.clear();
  }
}

TEST_F(TextCurveTest, StrokeFontThatCannotLoadAbortsQuietly) {
  StartMill(TOOL_EndMill, 0.5);
  StrokeText(u"AB", 5.0);
  text.SetFontName("missing.strk");
  tdoc.modified = false;
  text.Generate(&tdoc);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_TRUE(messages.Calls().empty());
  EXPECT_TRUE(tdoc.shots.empty());
  EXPECT_TRUE(tdoc.geometries.empty());
  EXPECT_FALSE(tdoc.modified);
}

// A TrueType face that cannot be had: the text program's own message, and
// the run goes on. Run in a fresh process whose font configuration knows
// no fonts at all (the font library reads it once per process).
TEST_F(TextCurveTest, TrueTypeFaceThatCannotLoadIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string conf = (dataDir / "nofonts.conf").string();
  {
    std::FILE* f = std::fopen(conf.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig><dir>/nonexistent-fonts</dir></fontconfig>\n", f);
    std::fclose(f);
  }
  EXPECT_EXIT(
      {
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        StartMill(TOOL_EndMill, 0.5);
        text.Reset();
        text.SetTextW(u"AB");
        text.m_dHeight = 5.0;
        text.Generate(&tdoc);
        const bool reported = messages.Ids() == std::vector<UINT>{IDS_TEXT_NEEDS_OUTLINE_FONT} &&
                              messages.Calls()[0].text.Find("Arial") >= 0;
        const bool ok = reported && !g_AbortFlag && tdoc.shots.empty() && tdoc.geometries.empty();
        // The child's own folder: its fixture is never torn down.
        std::filesystem::remove_all(dataDir);
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Horizontal text stops between characters once the abort flag is set;
// vertical text does not look at it.
TEST_F(TextCurveTest, AbortStopsTheHorizontalLayout) {
  struct AbortingDocument : TextDocument {
    void DrawGeometryNow(CGeometry* g) override {
      TextDocument::DrawGeometryNow(g);
      g_AbortFlag = true;
    }
  };
  for (const bool vertical : {false, true}) {
    AbortingDocument doc;
    doc.tool = &mt;
    StartMill(TOOL_EndMill, 0.5);
    StrokeText(u"AB\nCD", 5.0);
    text.m_bVertical = vertical;
    text.Generate(&doc);
    EXPECT_EQ(doc.shots.size(), vertical ? 4u : 1u);
    EXPECT_TRUE(doc.geometries.empty());
  }
}

}  // namespace
