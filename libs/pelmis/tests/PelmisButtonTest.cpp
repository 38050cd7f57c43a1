// The shaded button: face images (sizes, palettes, tint, noise, every
// shading kind on small buttons) and the button drawn over a dialog's push
// button, lighter while the mouse is over it, its text drawn as a label's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPushButton>

#include <algorithm>

#include "core/DeviceContext.h"
#include "gui/Dialog.h"
#include "pelmis/PelmisButton.h"
#include "pelmis/ShadeImage.h"

namespace {

const ShadeColours kSystem{RGB(160, 160, 160), RGB(240, 240, 240), RGB(255, 255, 255)};

ShadeImages Make(int w, int h, int kind, int g, int highlight, int colouring, COLORREF colour) {
  CShadeRandom random;
  return MakeShadeImages(w, h, 4, kind, g, highlight, colouring, colour, kSystem, random);
}

TEST(ShadeImageTest, SizesOfTheFacesAndFocusLines) {
  const ShadeImages wide = Make(80, 24, CPelmisButton::SHS_HARDBUMP, 8, 50, 5, RGB(0, 0, 128));
  EXPECT_EQ(wide.normal.size(), QSize(80, 24));
  EXPECT_EQ(wide.focusH.size(), QSize(80 - 8 - 1, 1));
  EXPECT_EQ(wide.focusV.size(), QSize(1, 24 - 8));
  EXPECT_EQ(wide.focusH.pixelIndex(0, 0), 0);
  EXPECT_EQ(wide.focusH.pixelIndex(1, 0), 255);
  // Narrower than twice the border and two: a 1 × 1 line.
  const ShadeImages narrow = Make(9, 6, CPelmisButton::SHS_VSHADE, 0, 50, 100, 0);
  EXPECT_EQ(narrow.focusH.size(), QSize(1, 1));
  EXPECT_EQ(narrow.focusV.size(), QSize(1, 1));
  EXPECT_TRUE(Make(0, 10, 2, 0, 0, 0, 0).normal.isNull());
}

TEST(ShadeImageTest, PaletteRunsFromShadowOverFaceToHighlightAndTakesTheTint) {
  const ShadeImages plain = Make(20, 10, CPelmisButton::SHS_VSHADE, 0, 50, 0, RGB(255, 0, 0));
  EXPECT_EQ(plain.normal.color(0), qRgb(160, 160, 160));
  EXPECT_EQ(plain.normal.color(64), qRgb(200, 200, 200));
  EXPECT_EQ(plain.normal.color(128), qRgb((240 * 127 + 255) / 128, (240 * 127 + 255) / 128, (240 * 127 + 255) / 128));
  EXPECT_EQ(plain.normal.color(255), qRgb(255, 255, 255));
  // The hover face leans halfway to the highlight.
  EXPECT_EQ(plain.over.color(0), qRgb((255 * 50 + 160 * 50) / 100, (255 * 50 + 160 * 50) / 100, (255 * 50 + 160 * 50) / 100));
  EXPECT_EQ(plain.down.colorTable(), plain.over.colorTable());
  EXPECT_EQ(plain.disabled.colorTable(), plain.normal.colorTable());
  // Colouring above 100 % tints as 100 %: every entry is the colour itself.
  const ShadeImages full = Make(20, 10, CPelmisButton::SHS_VSHADE, 0, 50, 150, RGB(12, 34, 56));
  for (QRgb entry : full.normal.colorTable()) EXPECT_EQ(entry, qRgb(12, 34, 56));
  // The focus lines keep the untinted palette.
  EXPECT_EQ(full.focusH.color(0), qRgb(160, 160, 160));
}

TEST(ShadeImageTest, VerticalShadeWithoutGranularityHasNoiseOfAtMostOne) {
  const int w = 30, h = 16;
  const ShadeImages img = Make(w, h, CPelmisButton::SHS_VSHADE, 0, 0, 0, 0);
  for (int y = 0; y < h; ++y) {
    const int r = h - 1 - y;  // stored rows count from the bottom
    for (int x = 0; x < w; ++x) {
      const int v = img.normal.pixelIndex(x, y);
      EXPECT_GE(v, r * 255 / h);
      EXPECT_LE(v, r * 255 / h + 1);
    }
  }
}

TEST(ShadeImageTest, EveryKindFillsTinyAndOddButtons) {
  for (int kind = 0; kind <= 9; ++kind) {
    for (QSize size : {QSize(1, 1), QSize(5, 1), QSize(3, 40), QSize(200, 30)}) {
      SCOPED_TRACE(kind);
      const ShadeImages img = Make(size.width(), size.height(), kind, 15, 50, 200, RGB(0, 128, 0));
      EXPECT_EQ(img.normal.size(), size);
    }
  }
  // The same button looks the same every time.
  EXPECT_EQ(Make(60, 20, CPelmisButton::SHS_METAL, 8, 50, 5, 0).normal, Make(60, 20, CPelmisButton::SHS_METAL, 8, 50, 5, 0).normal);
}

TEST(PelmisButtonTest, TakesOverADialogButtonAndLightensUnderTheMouse) {
  ASSERT_TRUE(EnsureWidgetApplication());
  DlgTemplate t;
  t.id = 9101;
  t.cx = 200;
  t.cy = 100;
  t.items = {{DlgItemKind::Button, IDOK, "OK", RECT{10, 10, 110, 40}}};
  RegisterDialogTemplate(t);
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(9101));
  CPelmisButton button;
  ASSERT_TRUE(button.SubclassDlgItem(IDOK, &dlg));
  EXPECT_EQ(dlg.GetDlgItem(IDOK), &button);
  EXPECT_EQ(button.SetTextColor(RGB(0, 0, 255)), RGB(0, 0, 0));
  button.SetToolTipText("Zatwierdź", "");
  button.SetShade(CPelmisButton::SHS_VSHADE, 0, 50, 100, RGB(200, 0, 0));
  EXPECT_TRUE(button.SetFont("Arial", 0, 18, 600, 0, 0));
  EXPECT_EQ(button.GetImages().normal.size(), QSize(100, 30));
  EXPECT_EQ(button.GetSafeHwnd()->toolTip().toStdString(), "Zatwierdź");

  // Inside the edge, away from the text, the face shows the tint.
  const QImage normal = button.GetSafeHwnd()->grab().toImage();
  EXPECT_EQ(normal.pixelColor(5, 15), QColor(200, 0, 0));
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(button.GetSafeHwnd(), &enter);
  EXPECT_TRUE(button.IsHovering());
  const QImage over = button.GetSafeHwnd()->grab().toImage();
  EXPECT_EQ(over.pixelColor(5, 15), QColor((255 * 50 + 200 * 50) / 100, (255 * 50) / 100, (255 * 50) / 100));
  // The text is drawn in the text colour somewhere in the middle.
  bool blue = false;
  for (int y = 5; y < 25 && !blue; ++y)
    for (int x = 30; x < 70 && !blue; ++x) blue = over.pixelColor(x, y).blue() > 200 && over.pixelColor(x, y).red() < 100;
  EXPECT_TRUE(blue);
  dlg.DestroyWindow();
}

// A doubled ampersand of a button's text is drawn as one; a lone one marks
// the access key and is not drawn.
TEST(PelmisButtonTest, AmpersandsOfTheTextAreDrawnAsOnALabel) {
  ASSERT_TRUE(EnsureWidgetApplication());
  const char* texts[] = {"RD", "R&D", "R&&D", "R&&&D"};
  DlgTemplate t;
  t.id = 9102;
  t.cx = 200;
  t.cy = 200;
  for (int i = 0; i < 4; ++i) t.items.push_back({DlgItemKind::Button, UINT(1001 + i), texts[i], RECT{10, 10 + 40 * i, 160, 40 + 40 * i}});
  RegisterDialogTemplate(t);
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(9102));
  CPelmisButton buttons[4];
  // The pixels in the text colour.
  std::vector<std::vector<bool>> ink;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(buttons[i].SubclassDlgItem(1001 + i, &dlg));
    buttons[i].SetTextColor(RGB(0, 0, 255));
    ASSERT_TRUE(buttons[i].SetFont("Arial", 0, 18, 600, 0, 0));
    const QImage shot = buttons[i].GetSafeHwnd()->grab().toImage();
    std::vector<bool> mask;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) mask.push_back((shot.pixel(x, y) & 0xFFFFFF) == 0x0000FF);
    ink.push_back(mask);
  }
  EXPECT_EQ(ink[1], ink[0]);  // "R&D" draws "RD"
  EXPECT_EQ(ink[3], ink[2]);  // "R&&&D" draws "R&D", as "R&&D" does
  EXPECT_NE(ink[2], ink[0]);
  dlg.DestroyWindow();
}

// The text follows the template style's alignment: 0x100 left, 0x200
// right, both bits or none centred.
TEST(PelmisButtonTest, TextFollowsTheAlignmentOfTheStyle) {
  ASSERT_TRUE(EnsureWidgetApplication());
  const DWORD styles[] = {0, 0x100, 0x200, 0x300};
  DlgTemplate t;
  t.id = 9103;
  t.cx = 300;
  t.cy = 200;
  for (int i = 0; i < 4; ++i)
    t.items.push_back({DlgItemKind::Button, UINT(1001 + i), "Ab", RECT{10, 10 + 40 * i, 210, 40 + 40 * i},
                       WS_VISIBLE | WS_TABSTOP | styles[i]});
  RegisterDialogTemplate(t);
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(9103));
  CPelmisButton buttons[4];
  int first[4], last[4];
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(buttons[i].SubclassDlgItem(1001 + i, &dlg));
    buttons[i].SetTextColor(RGB(0, 0, 255));
    const QImage shot = buttons[i].GetSafeHwnd()->grab().toImage();
    first[i] = shot.width();
    last[i] = -1;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if ((shot.pixel(x, y) & 0xFFFFFF) == 0x0000FF) {
          first[i] = std::min(first[i], x);
          last[i] = std::max(last[i], x);
        }
    ASSERT_GE(last[i], 0) << i;
  }
  // The text rectangle is the button narrowed by border + 2 = 6 on each side.
  EXPECT_LE(first[1], 6 + 2);
  EXPECT_GE(last[2], 200 - 6 - 3);
  EXPECT_NEAR(first[0] + last[0], 200, 4);
  EXPECT_EQ(first[3], first[0]);
  EXPECT_EQ(CPelmisButton::TextLeft(0x200, RECT{6, 0, 194, 30}, 50), 144);
  dlg.DestroyWindow();
}

}  // namespace
