/*
 * Paints the row and state pictures of the list controls at run time, so no picture file is
 * needed. Each strip is a line of 16 pixel squares on one ground colour, and the matching create
 * function passes that colour as the mask, which turns the ground transparent. A square's place is
 * its image index, so reordering the drawing code would change what existing rows show.
 */
#include "dialogs/ListPictures.h"

#include <QPainter>

#include "gui/ImageList.h"

namespace {

constexpr int kImageSize = 16;
constexpr int kStripCount = 6;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

}  // namespace

QImage DrawListImages() {
  // The strip is 96 pixels wide; picture n covers x = 16 * n to 16 * n + 15.
  QImage strip(kImageSize * kStripCount, kImageSize, QImage::Format_ARGB32);
  strip.fill(Qt::white);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  // 0: a pattern of points.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 90, 170));
  // Each point is centred on c with a radius of 2.
  for (const QPoint c : {QPoint(4, 4), QPoint(11, 4), QPoint(4, 11), QPoint(11, 11), QPoint(8, 8)})
    p.drawEllipse(c, 2, 2);
  // 1: a closed contour.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0, 130, 0), 2));
  // The contour runs from x = 18 to 30. The pen of 2 adds one pixel on each side, which still lies
  // inside the square from 16 to 32.
  p.drawRoundedRect(QRectF(kImageSize + 2, 3, 12, 10), 3, 3);
  // 2: an open profile.
  p.setPen(QPen(QColor(170, 60, 0), 2));
  p.drawPolyline(QPolygon({QPoint(2 * kImageSize + 1, 13), QPoint(2 * kImageSize + 5, 13),
                           QPoint(2 * kImageSize + 8, 5), QPoint(2 * kImageSize + 14, 5)}));
  // 3: a grid of holes.
  p.setPen(QPen(QColor(90, 90, 90), 1));
  // The lines lie 5 pixels apart: across at y = 3, 8 and 13, down at x = 50, 55 and 60.
  for (int i = 0; i < 3; ++i) {
    p.drawLine(3 * kImageSize + 2, 3 + 5 * i, 3 * kImageSize + 13, 3 + 5 * i);
    p.drawLine(3 * kImageSize + 2 + 5 * i, 2, 3 * kImageSize + 2 + 5 * i, 13);
  }
  // 4: a work group, a vice holding a part on its datum.
  const int x = 4 * kImageSize;
  // The vice is made of upright rectangles and thin lines, which stay sharp on whole pixels.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 90, 130));
  p.drawRect(x + 1, 11, 14, 4);   // the base
  p.drawRect(x + 1, 5, 3, 6);     // the fixed jaw
  p.drawRect(x + 12, 5, 3, 6);    // the moving jaw
  p.setBrush(QColor(220, 160, 40));
  p.drawRect(x + 4, 6, 8, 5);     // the part
  p.setPen(QPen(QColor(200, 0, 0), 1));
  p.drawLine(x + 4, 3, x + 8, 3);  // the datum's axes
  p.drawLine(x + 4, 0, x + 4, 3);
  // 5: a geometry of no known kind, a question mark.
  p.setPen(QPen(QColor(60, 60, 60), 1));
  QFont font = p.font();
  font.setPixelSize(13);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(5 * kImageSize, 0, kImageSize, kImageSize), Qt::AlignCenter, "?");
  return strip;
}

QImage DrawListStates() {
  QImage strip(kImageSize * 5, kImageSize, QImage::Format_ARGB32);
  // Red is the mask here, because the white inside the boxes has to remain visible.
  strip.fill(QColor(255, 0, 0));
  // Antialiasing stays off, so no edge blends with the red and escapes the mask.
  QPainter p(&strip);
  // Squares 0 and 1 share the same box, and the second adds a small square and a dot. Squares 2, 3
  // and 4 below are a tick, a cross and a dot without a box.
  for (int i = 0; i < 2; ++i) {
    const int x = i * kImageSize;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(x + 1, 2, 13, 12);
    if (i == 1) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 120, 0));
      p.drawRect(x + 3, 4, 4, 4);
      p.setBrush(QColor(0, 80, 170));
      p.drawEllipse(x + 8, 8, 5, 5);
    }
  }
  p.setPen(QPen(QColor(0, 130, 0), 2));
  p.drawLine(2 * kImageSize + 3, 8, 2 * kImageSize + 6, 12);
  p.drawLine(2 * kImageSize + 6, 12, 2 * kImageSize + 13, 3);
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawLine(3 * kImageSize + 4, 4, 3 * kImageSize + 12, 12);
  p.drawLine(3 * kImageSize + 12, 4, 3 * kImageSize + 4, 12);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 160));
  p.drawEllipse(4 * kImageSize + 5, 5, 6, 6);
  return strip;
}

// False means the list was not created and nothing was added; the geometry dialog then leaves it
// unset.
bool CreateListImages(CImageList& list) {
  if (!list.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, kStripCount, 1)) return false;
  list.Add(DrawListImages(), kWhite);
  return true;
}

// List controls count state pictures from 1, with 0 for none, so square i of the strip belongs to
// state i + 1.
bool CreateListStates(CImageList& list) {
  if (!list.Create(kImageSize, kImageSize, ILC_COLOR32 | ILC_MASK, 5, 1)) return false;
  // The strip must stay as wide as the 5 squares reserved in Create.
  list.Add(DrawListStates(), kRed);
  return true;
}
