// Checks the raster image context: lines, rectangles, fills and text reach
// the pixels expected, the raster operations undo themselves when drawn
// twice, a context over a given image reports the pixels it drew on, and a
// picture of a contour with its toolpath drawn through the
// drawing layer is written to a PNG file whose pixels are where the
// geometry is.
#include "gui/QtImageDC.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/Exceptions.h"
#include "display/C3dView.h"
#include "display/Picture.h"
#include "display/ScreenStyle.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/GeomConst.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(QtImageDC, LinesLeaveOutTheirLastPixel) {
  CQtImageDC dc(20, 20);
  CPen red(PS_SOLID, 0, kRed);
  dc.SelectObject(&red);
  dc.MoveTo(2, 5);
  dc.LineTo(10, 5);
  EXPECT_EQ(dc.GetPixel(2, 5), kRed);
  EXPECT_EQ(dc.GetPixel(9, 5), kRed);
  EXPECT_EQ(dc.GetPixel(10, 5), kWhite);
  EXPECT_EQ(dc.GetPixel(5, 6), kWhite);
  EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
}

TEST(QtImageDC, RectangleOutlineAndInside) {
  CQtImageDC dc(20, 20);
  CPen red(PS_SOLID, 0, kRed);
  CBrush blue(kBlue);
  dc.SelectObject(&red);
  dc.SelectObject(&blue);
  dc.Rectangle(2, 2, 10, 8);
  EXPECT_EQ(dc.GetPixel(2, 2), kRed);
  EXPECT_EQ(dc.GetPixel(9, 7), kRed);
  EXPECT_EQ(dc.GetPixel(5, 5), kBlue);
  EXPECT_EQ(dc.GetPixel(10, 5), kWhite);
  EXPECT_EQ(dc.GetPixel(5, 8), kWhite);
}

TEST(QtImageDC, MetricModeDrawsWithYUp) {
  CQtImageDC dc(96, 96, kWhite, 96);  // one inch square
  dc.SetMapMode(MM_LOMETRIC);
  CPen red(PS_SOLID, 0, kRed);
  dc.SelectObject(&red);
  // From 1 cm to 2 cm right, 1 cm below the top edge.
  dc.MoveTo(100, -100);
  dc.LineTo(200, -100);
  EXPECT_EQ(dc.GetPixel(50, 38), kRed);
  EXPECT_EQ(dc.GetPixel(50, 57), kWhite);
}

TEST(QtImageDC, XorAndNotXorDrawnTwiceLeaveTheImage) {
  for (int rop : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
    CQtImageDC dc(60, 60);
    CPen pen(PS_SOLID, 0, RGB(10, 200, 30));
    CBrush brush(RGB(40, 50, 60));
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.MoveTo(0, 0);
    dc.LineTo(30, 40);  // something already on the image
    const QImage before = dc.GetImage().copy();
    dc.SetROP2(rop);
    auto draw = [&] {
      dc.MoveTo(5, 50);
      dc.LineTo(55, 10);
      dc.LineTo(55, 50);
      dc.Rectangle(10, 10, 30, 30);
      dc.BeginPath();
      dc.MoveTo(35, 35);
      dc.LineTo(58, 40);
      dc.LineTo(40, 58);
      dc.CloseFigure();
      dc.EndPath();
      dc.StrokeAndFillPath();
    };
    draw();
    EXPECT_NE(dc.GetImage(), before) << "rop " << rop;
    draw();
    EXPECT_EQ(dc.GetImage(), before) << "rop " << rop;
  }
}

TEST(QtImageDC, DragRectComesAndGoes) {
  CQtImageDC dc(40, 40);
  const QImage before = dc.GetImage().copy();
  const RECT r{5, 5, 30, 25};
  dc.DrawDragRect(r, SIZE{2, 2}, nullptr, SIZE{});
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(15, 15), kWhite);
  dc.DrawDragRect(r, SIZE{2, 2}, nullptr, SIZE{});
  EXPECT_EQ(dc.GetImage(), before);
}

TEST(QtImageDC, TextIsMeasuredAndDrawnInsideItsBox) {
  CQtImageDC dc(200, 60);
  CFont font;
  LOGFONT lf;
  lf.lfHeight = 120;  // 12 points
  SetFaceName(lf, "DejaVu Sans");
  ASSERT_TRUE(font.CreatePointFontIndirect(lf, &dc));
  dc.SelectObject(&font);
  const SIZE size = dc.GetTextExtent("Frezowanie");
  EXPECT_GT(size.cx, 40);
  EXPECT_GT(size.cy, 10);
  dc.SetTextColor(kBlue);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(10, 10, "Frezowanie");
  int blue = 0, outside = 0;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (dc.GetPixel(x, y) == kWhite) continue;
      const bool inBox = x >= 10 && x < 10 + size.cx && y >= 10 && y < 10 + size.cy;
      (inBox ? blue : outside) += 1;
    }
  }
  EXPECT_GT(blue, 20);
  EXPECT_EQ(outside, 0);
}

// Small unsmoothed text, as lists draw it, keeps the space between words
// wider than the gaps between the letters of a word.
TEST(QtImageDC, SmallTextKeepsTheSpaceBetweenWords) {
  for (const LONG height : {-10, -11, -12, -13, -14}) {
    SCOPED_TRACE(height);
    CQtImageDC dc(200, 30);
    CFont font;
    LOGFONT lf;
    lf.lfHeight = height;
    SetFaceName(lf, "Liberation Sans");
    ASSERT_TRUE(font.CreateFontIndirect(lf));
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(4, 4, "Posuw 300.0");
    // The widest run of empty columns between the first and last inked one.
    std::vector<bool> inked(200, false);
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 30 && !inked[x]; ++y) inked[x] = dc.GetPixel(x, y) != kWhite;
    const auto first = std::find(inked.begin(), inked.end(), true);
    const auto last = std::find(inked.rbegin(), inked.rend(), true).base();
    ASSERT_LT(first, last);
    int widest = 0, run = 0;
    for (auto it = first; it != last; ++it) widest = std::max(widest, run = *it ? 0 : run + 1);
    EXPECT_GE(widest, 3);
  }
}

// World point to the device pixel it is drawn at.
POINT PixelOf(const C3dView& view, const CDC& dc, const C3dPoint& p) {
  double x = 0, y = 0;
  view.WorldToLogical(p, x, y);
  POINT pt{C3dView::Round(x), C3dView::Round(y)};
  dc.LPtoDP(&pt);
  return pt;
}

// True when the pixel or one of its neighbours has the colour (a line's
// pixels may fall one step aside of the exact point).
bool NearColour(const CQtImageDC& dc, POINT p, COLORREF colour) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dc.GetPixel(p.x + dx, p.y + dy) == colour) return true;
    }
  }
  return false;
}

TEST(QtImageDC, CrossHairAndMarkerDrawnTwiceLeaveThePicture) {
  CQtImageDC dc(120, 90);
  C3dView view;
  view.m_pDC = &dc;
  ASSERT_EQ(SetUpPicture(view, C3dPoint(0, 0, 0), C3dPoint(120, 90, 0), 1), 0);
  view.SetPen(PS_SOLID, 0, kBlue);
  view.DrawCircle(C3dPoint(60, 45, 0), 20);
  const QImage before = dc.GetImage().copy();

  POINT at{0, 0};
  int device[2] = {};
  view.WorldToDevice(C3dPoint(50, 40, 0), device);
  at = POINT{device[0], device[1]};
  dc.DPtoLP(&at);
  const RECT client{0, 0, 120, 90};
  view.DrawCrossHair(&at, &client);
  EXPECT_NE(dc.GetImage(), before);
  view.DrawCrossHair(&at, &client);
  EXPECT_EQ(dc.GetImage(), before);

  view.SetMarkerVector(30, 10);
  view.SetMarkerPoint(C3dPoint(20, 20, 0));
  view.ShowMarker();
  view.ShowMarker();  // shown already: not drawn again
  EXPECT_NE(dc.GetImage(), before);
  view.HideMarker();
  EXPECT_EQ(dc.GetImage(), before);
}

TEST(QtImageDC, ContourWithToolpathToPng) {
  CScreenStyle::Reset();
  CQtImageDC dc(240, 160);
  C3dView view;
  view.m_pDC = &dc;
  ASSERT_EQ(SetUpPicture(view, C3dPoint(-10, -10, 0), C3dPoint(110, 70, 0), 1), 0);

  // Contour: a rectangle 100 × 60 with a round corner of radius 10.
  const COLORREF contour = CScreenStyle::GetColor(SCREEN_CONTOURS);
  const COLORREF feed = CScreenStyle::GetColor(SCREEN_FEED_MOVES);
  const COLORREF rapid = CScreenStyle::GetColor(SCREEN_RAPID_MOVES);
  view.SetPen(PS_SOLID, 0, contour);
  view.DrawEntity(C3dLine(C3dPoint(0, 0), C3dPoint(100, 0)), 0);
  view.DrawEntity(C3dLine(C3dPoint(100, 0), C3dPoint(100, 50)), 0);
  view.DrawEntity(C3dArc(quadrel::kArcCCW, C3dPoint(100, 50), C3dPoint(90, 50), C3dPoint(90, 60)), 0);
  view.DrawEntity(C3dLine(C3dPoint(90, 60), C3dPoint(0, 60)), 0);
  view.DrawEntity(C3dLine(C3dPoint(0, 60), C3dPoint(0, 0)), 0);
  // Toolpath: a rapid move in, then the tool 5 mm outside the contour.
  view.SetPen(PS_SOLID, 0, rapid);
  view.MoveTo(C3dPoint(-8, -8, 10));
  view.LineTo(C3dPoint(-5, -5, 0));
  view.SetPen(PS_SOLID, 0, feed);
  view.LineTo(C3dPoint(105, -5, 0));
  view.LineTo(C3dPoint(105, 50, 0));
  view.ArcTo(C3dPoint(90, 50, 0), C3dPoint(90, 65, 0), quadrel::kArcCCW);
  view.LineTo(C3dPoint(-5, 65, 0));
  view.LineTo(C3dPoint(-5, -5, 0));

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tessaly-gui-test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "contour.png").string();
  dc.WritePng(path.c_str());
  QImage written;
  ASSERT_TRUE(written.load(QString::fromStdString(path), "PNG"));
  ASSERT_EQ(written.size(), dc.GetImage().size());
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), dc.GetImage());

  struct Spot {
    C3dPoint world;
    COLORREF colour;
  };
  const Spot spots[] = {
      {{50, 0}, contour},   {{100, 25}, contour}, {{50, 60}, contour}, {{0, 30}, contour},
      {{50, -5}, feed},     {{105, 25}, feed},    {{50, 65}, feed},    {{-5, 30}, feed},
      {{90 + 15 * 0.7071, 50 + 15 * 0.7071}, feed},
      {{90 + 10 * 0.7071, 50 + 10 * 0.7071}, contour},
  };
  for (const Spot& s : spots) {
    const POINT p = PixelOf(view, dc, s.world);
    EXPECT_TRUE(NearColour(dc, p, s.colour)) << s.world.x << "," << s.world.y << " at pixel " << p.x << "," << p.y;
  }
  // Inside the contour and outside the toolpath nothing is drawn.
  EXPECT_EQ(dc.GetPixel(PixelOf(view, dc, C3dPoint(50, 30)).x, PixelOf(view, dc, C3dPoint(50, 30)).y), kWhite);
  EXPECT_EQ(dc.GetPixel(2, 2), kWhite);
  std::filesystem::remove_all(dir);
}

// Draws into a window's backing image and keeps the area drawn on.
class TouchingDC : public CQtImageDC {
 public:
  explicit TouchingDC(QImage& target) : CQtImageDC(target) {}
  RECT touched{0, 0, 0, 0};
  void Stop() { EndDrawing(); }

 protected:
  void OnDrawn(const RECT& d) override {
    if (touched.IsRectEmpty()) {
      touched = d;
      return;
    }
    touched = RECT{std::min(touched.left, d.left), std::min(touched.top, d.top),
                   std::max(touched.right, d.right), std::max(touched.bottom, d.bottom)};
  }
};

TEST(QtImageDC, DrawsIntoAGivenImageAndReportsWhere) {
  QImage backing(50, 50, QImage::Format_RGB32);
  backing.fill(Qt::white);
  {
    TouchingDC dc(backing);
    CPen pen(PS_SOLID, 0, kRed);
    dc.SelectObject(&pen);
    dc.MoveTo(10, 20);
    dc.LineTo(30, 25);
    EXPECT_LE(dc.touched.left, 10);
    EXPECT_LE(dc.touched.top, 20);
    EXPECT_GE(dc.touched.right, 30);
    EXPECT_GE(dc.touched.bottom, 25);
    EXPECT_LT(dc.touched.right, 34);
    dc.Stop();
    dc.MoveTo(0, 40);
    dc.LineTo(49, 40);  // after the end: nothing
  }
  EXPECT_EQ(backing.pixel(10, 20), qRgb(255, 0, 0));
  EXPECT_EQ(backing.pixel(20, 40), qRgb(255, 255, 255));
}

TEST(QtImageDC, PngThatCannotBeWrittenThrowsAndLeavesNothing) {
  CQtImageDC dc(4, 4);
  const std::vector<BYTE> png = dc.EncodePng();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(png[2], 'N');
  EXPECT_EQ(png[3], 'G');
  const std::filesystem::path missing = std::filesystem::temp_directory_path() / "tessaly-no-such-folder" / "x.png";
  EXPECT_THROW(dc.WritePng(missing.string().c_str()), CFileException);
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

}  // namespace
