// The skinned dialog: resizing to the bitmap, the window shape cut by the
// colour key in region and layered mode, the places of the title and
// copyright texts by their alignment (checked on the window grabbed to a
// PNG), the title font, the field splitting and the 16-bit positions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QImage>
#include <QWidget>

#include "dialogs/SkinDialog.h"
#include "gui/Wnd.h"

namespace {

constexpr COLORREF kKey = RGB(0, 255, 0);

// A white picture whose left and right 20 columns and row 100 are the key.
HBITMAP KeyedBitmap(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < 20 || x >= w - 20 || y == 100) image.setPixel(x, y, qRgb(0, 255, 0));
  return CreateBitmapFromImage(image);
}

HBITMAP WhiteBitmap(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return CreateBitmapFromImage(image);
}

class CTestSkinDlg : public CSkinDialog {
 public:
  CTestSkinDlg() {
    DlgTemplate t;
    t.cx = 120;
    t.cy = 90;
    SetTemplate(t);
  }
  using CSkinDialog::SetAboutString;
  using CSkinDialog::SetBitmap;
  using CSkinDialog::SetCopyrightAlign;
  using CSkinDialog::SetCopyrightString;
  using CSkinDialog::SetCopyrightXY;
  using CSkinDialog::SetDialogTitleString;
  using CSkinDialog::SetDialogTitleXY;
  using CSkinDialog::SetTitleAlign;
  using CSkinDialog::SetTitleString;
  using CSkinDialog::SetTitleXY;
};

// The window as a PNG file's bytes read back, as a picture of it would be.
QImage GrabThroughPng(CWnd& wnd) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(wnd.GetSafeHwnd()->grab().toImage().save(&buffer, "PNG"));
  return QImage::fromData(bytes, "PNG");
}

// Columns of the band [y0, y1) holding a pixel that is not white.
std::pair<int, int> InkColumns(const QImage& image, int y0, int y1) {
  int left = image.width(), right = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  return {left, right + 1};
}

class SkinDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(EnsureWidgetApplication()); }
};

TEST_F(SkinDialogTest, ResizesToTheBitmapOnlyWhenTheStyleComesAfterIt) {
  CTestSkinDlg early;
  ASSERT_TRUE(early.Create(0));
  early.SetStyle(CSkinDialog::lsResizeToBitmap);
  early.SetBitmap(WhiteBitmap(300, 200));
  RECT rc;
  early.GetClientRect(&rc);
  EXPECT_EQ(rc.Width(), 120);

  CTestSkinDlg dlg;
  ASSERT_TRUE(dlg.Create(0));
  EXPECT_EQ(dlg.SetBitmap(WhiteBitmap(300, 200)), 1u);
  dlg.SetStyle(CSkinDialog::lsResizeToBitmap);
  dlg.GetClientRect(&rc);
  EXPECT_EQ(rc, (RECT{0, 0, 300, 200}));
  // A picture that cannot be had is a failure and leaves no skin.
  EXPECT_EQ(dlg.SetBitmap("/nonexistent/skin.bmp"), 0u);
  EXPECT_EQ(dlg.SetBitmap(54321), 0u);
}

TEST_F(SkinDialogTest, BackgroundLayouts) {
  // A 40 × 30 picture: red with a blue top-left pixel and a yellow
  // bottom-right one.
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::red);
  picture.setPixel(0, 0, qRgb(0, 0, 255));
  picture.setPixel(39, 29, qRgb(255, 255, 0));
  struct Probe {
    int x, y;
    QRgb colour;  // 0: the window's own background
  };
  struct Case {
    CSkinDialog::LayoutStyle style;
    std::vector<Probe> probes;
  };
  const QRgb blue = qRgb(0, 0, 255), red = qRgb(255, 0, 0), yellow = qRgb(255, 255, 0);
  const Case cases[] = {
      {CSkinDialog::lsNormal, {{0, 0, blue}, {39, 29, yellow}, {40, 10, 0}, {10, 30, 0}}},
      {CSkinDialog::lsTile, {{40, 0, blue}, {80, 60, blue}, {79, 59, yellow}, {119, 89, yellow}}},
      {CSkinDialog::lsCentre, {{40, 30, blue}, {79, 59, yellow}, {39, 29, 0}, {80, 60, 0}}},
      {CSkinDialog::lsStretch, {{0, 0, blue}, {2, 2, blue}, {119, 89, yellow}, {60, 45, red}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    CTestSkinDlg dlg;
    DlgTemplate t;
    t.cx = 120;
    t.cy = 90;
    dlg.SetTemplate(t);
    ASSERT_TRUE(dlg.Create(0));
    dlg.SetStyle(c.style);
    dlg.SetBitmap(CreateBitmapFromImage(picture));
    const QImage shot = dlg.GetSafeHwnd()->grab().toImage();
    const QRgb own = dlg.GetSafeHwnd()->palette().color(QPalette::Window).rgb();
    for (const Probe& p : c.probes) {
      EXPECT_EQ(shot.pixel(p.x, p.y) & 0xFFFFFF, (p.colour ? p.colour : own) & 0xFFFFFF) << p.x << "," << p.y;
    }
    dlg.DestroyWindow();
  }
}

TEST_F(SkinDialogTest, RegionModeCutsTheKeyColourAway) {
  CTestSkinDlg dlg;
  EXPECT_TRUE(CSkinDialog::SetW9xCompatible(TRUE));
  ASSERT_TRUE(CSkinDialog::IsRegionMode());
  ASSERT_TRUE(dlg.Create(0));
  dlg.SetTransparentColor(kKey, TRUE);
  EXPECT_FALSE(dlg.SetTransparent(128));
  dlg.SetBitmap(KeyedBitmap(300, 200));
  dlg.SetStyle(CSkinDialog::lsResizeToBitmap);
  CRgn rgn;
  ASSERT_TRUE(dlg.GetWindowRgn(rgn));
  EXPECT_FALSE(rgn.PtInRegion(5, 50));    // left key columns
  EXPECT_FALSE(rgn.PtInRegion(290, 50));  // right key columns
  EXPECT_FALSE(rgn.PtInRegion(150, 100)); // a row all of the key adds nothing
  EXPECT_TRUE(rgn.PtInRegion(20, 50));
  EXPECT_TRUE(rgn.PtInRegion(279, 99));
  EXPECT_FALSE(rgn.PtInRegion(280, 99));

  // Without the key the next WM_SIZE makes the whole bitmap the window.
  dlg.SetTransparentColor(kKey, FALSE);
  dlg.MoveWindow(0, 0, 301, 200);
  ASSERT_TRUE(dlg.GetWindowRgn(rgn));
  EXPECT_TRUE(rgn.PtInRegion(0, 0));
  EXPECT_TRUE(rgn.PtInRegion(150, 100));
  EXPECT_TRUE(rgn.PtInRegion(299, 199));
  EXPECT_FALSE(rgn.PtInRegion(300, 0));
  // A new skinned dialog restores layered mode.
  CTestSkinDlg next;
  EXPECT_FALSE(CSkinDialog::IsRegionMode());
  EXPECT_FALSE(CSkinDialog::SetW9xCompatible(FALSE));
}

TEST_F(SkinDialogTest, LayeredKeyCutsTheWindowAsTheBackgroundShowsIt) {
  CTestSkinDlg dlg;
  ASSERT_FALSE(CSkinDialog::IsRegionMode());
  ASSERT_TRUE(dlg.Create(0));
  dlg.SetBitmap(KeyedBitmap(300, 200));
  dlg.SetStyle(CSkinDialog::lsResizeToBitmap);
  EXPECT_TRUE(dlg.SetTransparentColor(kKey, TRUE));
  EXPECT_TRUE(dlg.GetExStyle() & WS_EX_LAYERED);
  CRgn rgn;
  ASSERT_TRUE(dlg.GetWindowRgn(rgn));
  EXPECT_FALSE(rgn.PtInRegion(5, 50));
  EXPECT_FALSE(rgn.PtInRegion(150, 100));
  EXPECT_TRUE(rgn.PtInRegion(150, 50));
  EXPECT_TRUE(dlg.SetTransparent(200));
  EXPECT_TRUE(dlg.SetTransparentColor(kKey, FALSE));
  EXPECT_FALSE(dlg.GetExStyle() & WS_EX_LAYERED);
  EXPECT_FALSE(dlg.GetWindowRgn(rgn));
  EXPECT_EQ(dlg.GetTransparentColor(), 0xFFFFFFFFu);
}

TEST_F(SkinDialogTest, TextsSitWhereTheirAlignmentPutsThem) {
  struct Case {
    CSkinDialog::enAlign align;
    int x;
  };
  const int width = 600;
  std::pair<int, int> centred{0, 0};
  for (const Case c : {Case{CSkinDialog::alCentre, 0}, Case{CSkinDialog::alCentre, 10}, Case{CSkinDialog::alRight, 400},
                       Case{CSkinDialog::alLeft, 37}}) {
    SCOPED_TRACE(c.x);
    CTestSkinDlg dlg;
    ASSERT_TRUE(dlg.Create(0));
    dlg.SetBitmap(WhiteBitmap(width, 200));
    dlg.SetStyle(CSkinDialog::lsResizeToBitmap);
    dlg.SetDialogTitleString("Wiercenie");
    dlg.SetTitleXY(c.x, 7);
    dlg.SetTitleAlign(c.align);
    dlg.ShowWindow(SW_SHOW);
    const QImage shot = GrabThroughPng(dlg);
    ASSERT_EQ(shot.width(), width);
    const auto ink = InkColumns(shot, 0, 60);
    ASSERT_LT(ink.first, ink.second);
    if (c.align == CSkinDialog::alCentre && c.x == 0) {
      centred = ink;
      EXPECT_NEAR((ink.first + ink.second) / 2.0, width / 2.0, 3.0);
    } else if (c.align == CSkinDialog::alCentre) {
      EXPECT_EQ(ink.first, centred.first + 10);
      EXPECT_EQ(ink.second, centred.second + 10);
    } else if (c.align == CSkinDialog::alRight) {
      EXPECT_LE(ink.second, 400);
      EXPECT_GE(ink.second, 396);
    } else {
      EXPECT_GE(ink.first, 37);
      EXPECT_LE(ink.first, 40);
    }
    dlg.DestroyWindow();
  }
}

TEST_F(SkinDialogTest, LongerSecondLineOfARightAlignedTextEndsAtItsPlace) {
  CTestSkinDlg dlg;
  ASSERT_TRUE(dlg.Create(0));
  dlg.SetBitmap(WhiteBitmap(600, 200));
  dlg.SetStyle(CSkinDialog::lsResizeToBitmap);
  dlg.SetCopyrightString("(c) 2026\nTessaly CAD/CAM, wszelkie prawa");
  dlg.SetCopyrightXY(500, 100);
  dlg.SetCopyrightAlign(CSkinDialog::alRight);
  dlg.ShowWindow(SW_SHOW);
  const QImage shot = GrabThroughPng(dlg);
  const auto whole = InkColumns(shot, 100, 140);
  EXPECT_LE(whole.second, 500);
  EXPECT_GE(whole.second, 497);
  dlg.DestroyWindow();
}

TEST_F(SkinDialogTest, TitleFontPositionsAndFields) {
  CTestSkinDlg dlg;
  EXPECT_EQ(dlg.GetTitleFont(), nullptr);
  EXPECT_TRUE(dlg.SetTitleFont(CString("Times New Roman"), 12, 700, 1, 1));
  dlg.SetDialogTitleString("Grawerowanie");
  ASSERT_NE(dlg.GetTitleFont(), nullptr);
  EXPECT_STREQ(dlg.GetTitleFont()->lfFaceName, "Arial");
  EXPECT_EQ(dlg.GetTitleFont()->lfHeight, 30);
  EXPECT_EQ(dlg.GetTitleFont()->lfWeight, 220);
  EXPECT_EQ(dlg.GetTitleFont()->lfItalic, 0);
  EXPECT_EQ(dlg.GetTitleFont()->lfUnderline, 0);
  dlg.SetTitleFont(CString("Courier New"), 10, 400, 0, 0);
  dlg.SetTitleString("Inny");
  EXPECT_STREQ(dlg.GetTitleFont()->lfFaceName, "Courier New");
  EXPECT_EQ(dlg.GetTitleString(), "Inny");
  EXPECT_FALSE(dlg.SetAboutFont(static_cast<const LOGFONT*>(nullptr)));

  dlg.SetTitleXY(-1, 7);
  EXPECT_EQ(LOWORD(dlg.GetTitleXY()), 65535);
  EXPECT_EQ(HIWORD(dlg.GetTitleXY()), 7);

  struct Case {
    const char* text;
    int index;
    BOOL found;
    const char* out;
  };
  for (const Case c : {Case{"a\nb", 1, TRUE, "b"}, Case{"a\nb", 2, FALSE, ""}, Case{"a\n", 1, TRUE, ""},
                       Case{"abc", 0, TRUE, "abc"}}) {
    CString out("x");
    EXPECT_EQ(CSkinDialog::GetLine(c.text, c.index, out, '\n'), c.found) << c.text << " " << c.index;
    EXPECT_EQ(out, c.out);
  }
  CString untouched("x");
  EXPECT_FALSE(CSkinDialog::GetLine("", 0, untouched, '\n'));
  EXPECT_EQ(untouched, "x");
}

TEST_F(SkinDialogTest, DraggingTheClientAreaMovesTheWindowUnlessSwitchedOff) {
  for (BOOL easyMove : {TRUE, FALSE}) {
    CTestSkinDlg dlg;
    ASSERT_TRUE(dlg.Create(0));
    dlg.SetBitmap(WhiteBitmap(200, 100));
    dlg.SetStyle(CSkinDialog::lsResizeToBitmap);
    dlg.EnableEasyMove(easyMove);
    QWidget* w = dlg.GetSafeHwnd();
    w->move(100, 100);
    const QPoint start = w->pos();
    const QPoint at(50, 40);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QCoreApplication::processEvents();  // the posted WM_NCLBUTTONDOWN
    const QPoint to = at + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(at) + QPoint(30, 20), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    EXPECT_EQ(w->pos(), easyMove ? start + QPoint(30, 20) : start) << easyMove;
    dlg.DestroyWindow();
  }
}

}  // namespace
