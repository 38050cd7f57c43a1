// Checks the device context's state keeping on the recording context: map
// modes and unit conversions, object selection, point fonts, text placement
// by alignment, the path bracket and the visibility tests.
#include "core/DeviceContext.h"

#include <gtest/gtest.h>

#include "core/RecordingDC.h"

namespace {

struct MapCase {
  int mode;
  POINT logical;
  POINT device;
};

TEST(DeviceContext, MapModesConvertBothWays) {
  // 96 pixels per inch: 254 tenths of a millimetre, 2540 hundredths, are one inch.
  const MapCase cases[] = {
      {MM_TEXT, {10, 20}, {10, 20}},
      {MM_LOMETRIC, {254, 254}, {96, -96}},
      {MM_LOMETRIC, {-254, -508}, {-96, 192}},
      {MM_HIMETRIC, {2540, -1270}, {96, 48}},
  };
  for (const MapCase& c : cases) {
    CRecordingDC dc(200, 200, 96);
    dc.SetMapMode(c.mode);
    POINT p = c.logical;
    dc.LPtoDP(&p);
    EXPECT_EQ(p, c.device) << "mode " << c.mode;
    dc.DPtoLP(&p);
    EXPECT_EQ(p, c.logical) << "mode " << c.mode;
  }
}

TEST(DeviceContext, SizesKeepTheirSignAndIgnoreTheOrigin) {
  CRecordingDC dc(200, 200, 96);
  dc.SetMapMode(MM_LOMETRIC);
  dc.SetViewportOrg(50, 60);
  SIZE s{254, 254};
  dc.LPtoDP(&s);
  EXPECT_EQ(s, (SIZE{96, 96}));
  POINT p{0, 0};
  dc.LPtoDP(&p);
  EXPECT_EQ(p, (POINT{50, 60}));
  EXPECT_EQ(dc.SetMapMode(42), 0);
  EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
}

TEST(DeviceContext, ClipBoxIsTheSurfaceInLogicalUnits) {
  CRecordingDC dc(96, 48, 96);
  dc.SetMapMode(MM_LOMETRIC);
  RECT r;
  EXPECT_EQ(dc.GetClipBox(&r), SIMPLEREGION);
  EXPECT_EQ(r, (RECT{0, -127, 254, 0}));
  EXPECT_TRUE(dc.RectVisible(RECT{10, -20, 30, -10}));
  EXPECT_FALSE(dc.RectVisible(RECT{300, -20, 400, -10}));
  EXPECT_FALSE(dc.RectVisible(RECT{10, 20, 30, 40}));  // above the surface
}

TEST(DeviceContext, SelectionCopiesTheObjectAndReturnsThePrevious) {
  CRecordingDC dc;
  CPen red(PS_SOLID, 3, RGB(255, 0, 0));
  CPen* stock = dc.SelectObject(&red);
  ASSERT_NE(stock, nullptr);
  // Re-creating the selected pen does not change what the context draws
  // with until it is selected again.
  red.CreatePen(PS_DASH, 1, RGB(0, 0, 255));
  dc.LineTo(10, 0);
  EXPECT_EQ(dc.Records().back().pen.lopnColor, RGB(255, 0, 0));
  EXPECT_EQ(dc.SelectObject(&red), &red);
  dc.LineTo(20, 0);
  EXPECT_EQ(dc.Records().back().pen.lopnColor, RGB(0, 0, 255));
  EXPECT_EQ(dc.Records().back().pen.lopnStyle, PS_DASH);
  EXPECT_EQ(dc.SelectObject(stock), &red);
  EXPECT_EQ(dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);

  CPen bad;
  EXPECT_FALSE(bad.CreatePen(99, 1, 0));
  EXPECT_FALSE(bad.CreatePen(PS_SOLID, -1, 0));
  EXPECT_EQ(bad.GetSafeHandle(), 0u);
}

TEST(DeviceContext, EveryCreationTakesANewHandle) {
  CBrush a(RGB(1, 2, 3));
  DWORD first = a.GetSafeHandle();
  a.CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_NE(a.GetSafeHandle(), first);
  EXPECT_TRUE(a.DeleteObject());
  EXPECT_FALSE(a.DeleteObject());
}

TEST(DeviceContext, PointFontHeightFollowsTheMapMode) {
  LOGFONT lf;
  lf.lfHeight = 100;  // 10 points: 13.3 pixels at 96 per inch
  SetFaceName(lf, "MS Sans Serif");
  CRecordingDC dc(100, 100, 96);
  CFont screen;
  ASSERT_TRUE(screen.CreatePointFontIndirect(lf, &dc));
  EXPECT_EQ(screen.GetLogFont().lfHeight, -13);
  dc.SetMapMode(MM_LOMETRIC);
  CFont metric;
  ASSERT_TRUE(metric.CreatePointFontIndirect(lf, &dc));
  EXPECT_EQ(metric.GetLogFont().lfHeight, -34);
  EXPECT_STREQ(metric.GetLogFont().lfFaceName, "MS Sans Serif");
  lf.lfHeight = 200000;
  EXPECT_FALSE(CFont().CreatePointFontIndirect(lf, &dc));
}

TEST(DeviceContext, FaceNameIsCutAtACharacterBoundary) {
  LOGFONT lf;
  // 30 ASCII bytes then a two-byte letter: the letter does not fit.
  SetFaceName(lf, "abcdefghijabcdefghijabcdefghijż");
  EXPECT_STREQ(lf.lfFaceName, "abcdefghijabcdefghijabcdefghij");
  SetFaceName(lf, "Łódź");
  EXPECT_STREQ(lf.lfFaceName, "Łódź");
}

TEST(DeviceContext, LabelTextDrawsOneAmpersandForTwoAndNoneForTheAccessKey) {
  const std::pair<const char*, const char*> cases[] = {
      {"Milling && Turning", "Milling & Turning"},
      {"&Open", "Open"},
      {"A&&&B", "A&B"},
      {"&&&&", "&&"},
      {"end&", "end"},
      {"Łódź && ż", "Łódź & ż"},
      {"", ""},
  };
  for (const auto& [text, drawn] : cases) EXPECT_EQ(LabelTextToDraw(text), drawn) << text;
  EXPECT_EQ(LabelTextToDraw(nullptr), "");
}

TEST(DeviceContext, TextIsPlacedByTheAlignment) {
  struct Case {
    int mode;
    UINT align;
    RECT box;
  };
  // The recording context's font: default height 16, characters 8 wide;
  // "abc" is 24 × 16.
  const Case cases[] = {
      {MM_TEXT, TA_LEFT | TA_TOP, {100, 100, 124, 116}},
      {MM_TEXT, TA_RIGHT | TA_BOTTOM, {76, 84, 100, 100}},
      {MM_TEXT, TA_CENTER | TA_TOP, {88, 100, 112, 116}},
      {MM_LOMETRIC, TA_LEFT | TA_BOTTOM, {100, 100, 124, 116}},
      {MM_LOMETRIC, TA_RIGHT | TA_TOP, {76, 84, 100, 100}},
  };
  for (const Case& c : cases) {
    CRecordingDC dc;
    dc.SetMapMode(c.mode);
    dc.SetTextAlign(c.align);
    dc.TextOut(100, 100, "abc");
    ASSERT_EQ(dc.CountOf(CRecordingDC::Op::text), 1);
    EXPECT_EQ(dc.Records()[0].rect, c.box) << "mode " << c.mode << " align " << c.align;
  }
  CRecordingDC dc;
  EXPECT_EQ(dc.GetTextExtent("Źdźbło"), (SIZE{48, 16}));
}

TEST(DeviceContext, PathCollectsFiguresUntilFilled) {
  CRecordingDC dc;
  EXPECT_FALSE(dc.FillPath());  // no path
  dc.BeginPath();
  dc.MoveTo(0, 0);
  dc.LineTo(10, 0);
  dc.LineTo(10, 10);
  dc.CloseFigure();
  dc.Rectangle(20, 20, 30, 30);
  dc.TextOut(5, 5, "x");
  EXPECT_FALSE(dc.FillPath());  // not ended yet
  EXPECT_TRUE(dc.Records().empty());
  dc.EndPath();
  ASSERT_TRUE(dc.StrokeAndFillPath());
  ASSERT_EQ(dc.Records().size(), 2u);
  const auto& fill = dc.Records()[0];
  EXPECT_EQ(fill.op, CRecordingDC::Op::fill);
  EXPECT_TRUE(fill.fill && fill.stroke);
  ASSERT_EQ(fill.figures.size(), 2u);
  EXPECT_EQ(fill.figures[0].points.size(), 3u);
  EXPECT_TRUE(fill.figures[0].closed);
  EXPECT_EQ(dc.Records()[1].op, CRecordingDC::Op::text);
  EXPECT_FALSE(dc.FillPath());  // used up

  dc.Clear();
  dc.BeginPath();
  dc.LineTo(5, 5);
  dc.AbortPath();
  dc.LineTo(6, 6);  // drawn again
  EXPECT_EQ(dc.CountOf(CRecordingDC::Op::line), 1);
}

TEST(DeviceContext, DragRectInvertsOldFrameThenNew) {
  CRecordingDC dc;
  RECT last{0, 0, 10, 10};
  dc.DrawDragRect(RECT{0, 0, 20, 20}, SIZE{1, 1}, &last, SIZE{1, 1});
  ASSERT_EQ(dc.CountOf(CRecordingDC::Op::invert), 8);
  EXPECT_EQ(dc.Records()[0].rect, (RECT{0, 0, 10, 1}));
  EXPECT_EQ(dc.Records()[4].rect, (RECT{0, 0, 20, 1}));
}

}  // namespace

TEST(DeviceContext, BitmapStretchCutsTheSourceToThePicture) {
  CRecordingDC dc;
  const uint32_t pixels[6] = {};
  const DIBPICTURE picture{3, 2, pixels, nullptr, 0};
  // A source reaching past the right and bottom edges: the destination
  // keeps the scale of the part that is there.
  EXPECT_EQ(dc.StretchDIBits(0, 0, 40, 40, 1, 0, 4, 4, picture, SRCCOPY), 2);
  ASSERT_EQ(dc.CountOf(CRecordingDC::Op::bitmap), 1);
  EXPECT_EQ(dc.Records()[0].source, (RECT{1, 0, 3, 2}));
  EXPECT_EQ(dc.Records()[0].rect, (RECT{0, 0, 20, 20}));
  // A mirrored destination keeps its direction.
  dc.Clear();
  EXPECT_EQ(dc.StretchDIBits(30, 30, -30, -20, 0, 0, 3, 2, picture, SRCINVERT), 2);
  EXPECT_EQ(dc.Records()[0].rect, (RECT{30, 30, 0, 10}));
  // Nothing for another raster operation, no picture, an empty or outside
  // source, or inside a path bracket.
  dc.Clear();
  EXPECT_EQ(dc.StretchDIBits(0, 0, 10, 10, 0, 0, 3, 2, picture, 0x00EE0086), 0);
  EXPECT_EQ(dc.StretchDIBits(0, 0, 10, 10, 0, 0, 3, 2, DIBPICTURE{3, 2, nullptr, nullptr, 0}, SRCCOPY), 0);
  EXPECT_EQ(dc.StretchDIBits(0, 0, 10, 10, 0, 0, 0, 2, picture, SRCCOPY), 0);
  EXPECT_EQ(dc.StretchDIBits(0, 0, 10, 10, 3, 0, 2, 2, picture, SRCCOPY), 0);
  dc.BeginPath();
  EXPECT_EQ(dc.StretchDIBits(0, 0, 10, 10, 0, 0, 3, 2, picture, SRCCOPY), 0);
  dc.AbortPath();
  EXPECT_EQ(dc.CountOf(CRecordingDC::Op::bitmap), 0);
}
