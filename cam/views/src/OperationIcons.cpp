/*
 * Paints two image strips at run time, one of operation pictures and one of check states, and
 * loads each into an image list. A strip is a single row of 16-pixel cells: the painter's origin
 * is moved to a cell, and the picture is then drawn in coordinates local to it through a few pixel
 * helpers. The strip's background colour is also the list's mask colour, so drawing and loading
 * must agree on it: white for the operations, pure red for the check states. A cell's position in
 * the strip becomes its image index, which fixes the order of the pictures.
 */
#include "views/OperationIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "gui/ImageList.h"

namespace {
// Edge of a cell in pixels. The shapes below use literal coordinates meant for 16, so a larger
// value would widen the cells but leave the shapes at their old size in the upper left corner.
constexpr int kCell = 16;

// Palette for the pictures. An entry of exactly 255, 255, 255 would vanish from the operation
// icons, because that is their mask colour; a near-white such as 230, 230, 230 stays visible.
const QColor kSteel(90, 100, 115);
const QColor kBlue(20, 70, 190);
const QColor kGreen(0, 130, 40);
const QColor kRed(200, 20, 20);
const QColor kOrange(220, 120, 0);
const QColor kPart(150, 150, 150);
const QColor kBrown(140, 80, 20);

// Pixel art: no smoothing, so that the white mask keeps clean edges.
struct Pen {
  // Borrowed, so the painter must outlive this object. Each helper sets the pen it needs, and
  // those that set a fill clear the brush again, so no call depends on what was drawn before it.
  QPainter& p;
  void Line(int x1, int y1, int x2, int y2, const QColor& c, int w = 1) {
    // The square cap paints the end point too. It reaches half the pen width past each end, so a
    // line of width 2 comes out one pixel longer at both ends.
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::SquareCap));
    p.drawLine(x1, y1, x2, y2);
  }
  void Box(int x, int y, int w, int h, const QColor& fill, const QColor& edge) {
    p.setPen(edge);
    p.setBrush(fill);
    // QPainter's outline covers one pixel more than the width and height it is given, hence the
    // minus one: Box(1, 1, 14, 14) paints exactly pixels 1 to 14 both ways.
    p.drawRect(x, y, w - 1, h - 1);
    p.setBrush(Qt::NoBrush);
  }
  // Outline only: what lies inside stays, so a frame can go over or around a shape already
  // painted.
  void Frame(int x, int y, int w, int h, const QColor& c) {
    p.setPen(c);
    p.setBrush(Qt::NoBrush);
    p.drawRect(x, y, w - 1, h - 1);
  }
  // The points are the outline pixels themselves, with no size correction as in Box, and the last
  // point is joined to the first.
  void Poly(std::initializer_list<QPoint> pts, const QColor& fill, const QColor& edge) {
    p.setPen(edge);
    p.setBrush(fill);
    p.drawPolygon(QPolygon(QList<QPoint>(pts)));
    p.setBrush(Qt::NoBrush);
  }
  void Ellipse(int x, int y, int w, int h, const QColor& fill, const QColor& edge) {
    p.setPen(edge);
    // An invalid colour, QColor(), means a ring without fill. It needs the empty brush, since a
    // QBrush built from any colour has the solid pattern.
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
    p.drawEllipse(x, y, w - 1, h - 1);
    p.setBrush(Qt::NoBrush);
  }
  // Takes no position: the text is centred in the whole cell, so it lands over whatever else the
  // picture has in the middle.
  void Text(const char* text, const QColor& c, int pixels = 11, bool bold = true) {
    QFont font("Liberation Sans");
    // Sized in pixels rather than points, so the letter fills the same part of the cell at any
    // screen resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Smoothed glyph edges would blend with the background into colours that no longer equal the
    // mask and would stay as a pale fringe.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(c);
    p.drawText(QRect(0, 0, kCell, kCell), Qt::AlignCenter, QString::fromUtf8(text));
  }
  void Arrow(int x1, int y1, int x2, int y2, const QColor& c) {
    Line(x1, y1, x2, y2, c);
    // Only the signs of the direction count, so the barbs keep their size whatever the arrow's
    // length. From (9, 4) to (14, 4) dx is 1 and dy 0, and the barbs end at (11, 7) and (11, 1).
    const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
    // Two barbs back from the tip.
    Line(x2, y2, x2 - 3 * dx - 3 * dy, y2 - 3 * dy + 3 * dx, c);
    // On a diagonal the barbs turn out level and upright: from (2, 13) to (13, 2) they end at (13,
    // 8) and (7, 2).
    Line(x2, y2, x2 - 3 * dx + 3 * dy, y2 - 3 * dy - 3 * dx, c);
  }
  // The round bar a lathe turns, seen from the side.
  void Bar(int top, int bottom, int right = 12) { Box(0, top, right, bottom - top, kPart, Qt::darkGray); }
};

// The case number is the image index in the finished list, so inserting a case in the middle would
// shift the pictures of those after it.
void DrawIcon(QPainter& painter, int icon) {
  Pen g{painter};
  switch (icon) {
    case 0:  // milling cutter
      g.Box(6, 1, 4, 5, kSteel, Qt::black);
      g.Box(5, 6, 6, 8, QColor(190, 190, 200), Qt::black);
      g.Line(6, 8, 10, 10, Qt::black);
      g.Line(6, 11, 10, 13, Qt::black);
      break;
    case 1:  // tool change: a tool with the turning arrow
      g.Box(3, 2, 4, 10, kSteel, Qt::black);
      g.Poly({{3, 12}, {6, 12}, {5, 15}, {4, 15}}, QColor(190, 190, 200), Qt::black);
      g.Arrow(9, 4, 14, 4, kBlue);
      g.Arrow(14, 10, 9, 10, kBlue);
      break;
    case 2:  // straight move
      g.Arrow(2, 13, 13, 2, kBlue);
      // Drawn over the arrow to thicken the shaft alone; the barbs stay one pixel wide.
      g.Line(2, 13, 13, 2, kBlue, 2);
      break;
    case 3:  // pattern of holes
      // Rows and columns start at 2, 7 and 12, which gives nine holes, the last ending at pixel
      // 14.
      for (int y = 2; y < 14; y += 5)
        for (int x = 2; x < 14; x += 5) g.Ellipse(x, y, 3, 3, Qt::black, Qt::black);
      break;
    case 4:  // drill
      g.Box(6, 0, 4, 4, kSteel, Qt::black);
      g.Poly({{5, 4}, {10, 4}, {10, 12}, {8, 15}, {7, 15}, {5, 12}}, QColor(190, 190, 200), Qt::black);
      g.Line(5, 6, 10, 8, Qt::black);
      g.Line(5, 9, 10, 11, Qt::black);
      break;
    case 5:  // profile round a shape
      g.Box(4, 4, 8, 8, kPart, Qt::black);
      g.Frame(1, 1, 14, 14, kBlue);
      g.Frame(2, 2, 12, 12, kBlue);
      break;
    case 6:  // area cleared in passes
      g.Frame(0, 1, 16, 14, Qt::black);
      for (int y = 3; y <= 12; y += 3) g.Line(2, y, 13, y, kBlue);
      // The short uprights join the passes at y 3, 6, 9 and 12 at alternate ends, so they read as
      // one zigzag path.
      g.Line(13, 3, 13, 6, kBlue);
      g.Line(2, 6, 2, 9, kBlue);
      g.Line(13, 9, 13, 12, kBlue);
      break;
    case 7:  // pocket
      g.Box(1, 1, 14, 14, kPart, Qt::black);
      // This white equals the mask colour, so the pocket's floor becomes transparent in the list.
      g.Box(4, 4, 8, 8, Qt::white, Qt::black);
      g.Frame(6, 6, 4, 4, kBlue);
      break;
    case 8:  // merge: two paths joining
      g.Line(1, 3, 8, 8, kBlue, 2);
      g.Line(1, 13, 8, 8, kGreen, 2);
      g.Arrow(8, 8, 15, 8, Qt::black);
      break;
    case 9:  // Z levels: a stepped side
      g.Poly({{1, 14}, {1, 11}, {4, 11}, {4, 8}, {7, 8}, {7, 5}, {10, 5}, {10, 2}, {14, 2}, {14, 14}}, kPart, Qt::black);
      // Each blue line runs one pixel above a tread: the treads lie at y 11, 8 and 5, the lines at
      // 10, 7 and 4.
      g.Line(1, 10, 4, 10, kBlue);
      g.Line(4, 7, 7, 7, kBlue);
      g.Line(7, 4, 10, 4, kBlue);
      break;
    case 10:  // engraving: letters cut with a V tool
      g.Text("A", kBlue, 14);
      g.Line(0, 15, 15, 15, Qt::black);
      break;
    case 11:  // digitising probe
      g.Box(6, 0, 4, 9, kSteel, Qt::black);
      g.Line(8, 9, 8, 12, Qt::black);
      g.Ellipse(6, 11, 5, 5, kRed, Qt::black);
      break;
    case 12:  // coolant drop
      g.Poly({{8, 1}, {12, 8}, {12, 11}, {10, 14}, {6, 14}, {4, 11}, {4, 8}}, QColor(40, 140, 230), kBlue);
      break;
    case 13:  // stop
      g.Poly({{5, 1}, {10, 1}, {14, 5}, {14, 10}, {10, 14}, {5, 14}, {1, 10}, {1, 5}}, kRed, QColor(120, 0, 0));
      g.Line(4, 7, 11, 7, Qt::white, 2);
      break;
    case 14:  // milling spindle: a turning arrow round the axis
    case 35:  // lathe spindle: the same over a chuck
      g.Ellipse(2, 2, 12, 12, QColor(), icon == 14 ? kBlue : kGreen);
      g.Line(8, 0, 8, 15, Qt::black);
      g.Poly({{12, 1}, {15, 3}, {12, 5}}, icon == 14 ? kBlue : kGreen, icon == 14 ? kBlue : kGreen);
      if (icon == 35) g.Box(5, 6, 6, 4, kPart, Qt::black);
      break;
    case 15:  // feed rate
      g.Text("F", kBlue, 13);
      break;
    case 16:  // block skip
      g.Line(4, 14, 11, 1, Qt::black, 2);
      break;
    case 17:  // remark
      g.Box(1, 2, 14, 10, QColor(255, 250, 190), Qt::black);
      g.Poly({{4, 11}, {4, 15}, {8, 11}}, QColor(255, 250, 190), Qt::black);
      g.Line(3, 5, 12, 5, Qt::darkGray);
      g.Line(3, 8, 10, 8, Qt::darkGray);
      break;
    case 18:  // repeat
      g.Ellipse(2, 2, 12, 12, QColor(), kGreen);
      g.Poly({{11, 0}, {15, 3}, {11, 5}}, kGreen, kGreen);
      g.Text("R", kGreen, 8);
      break;
    case 19:  // subroutine call
      g.Line(3, 1, 3, 14, Qt::black);
      g.Line(3, 1, 5, 1, Qt::black);
      g.Line(3, 14, 5, 14, Qt::black);
      g.Line(12, 1, 12, 14, Qt::black);
      g.Line(10, 1, 12, 1, Qt::black);
      g.Line(10, 14, 12, 14, Qt::black);
      g.Text("S", kBlue, 10);
      break;
    case 20:  // rotary axis
      g.Ellipse(1, 4, 14, 8, QColor(), kBlue);
      g.Poly({{1, 8}, {4, 11}, {0, 12}}, kBlue, kBlue);
      g.Text("A", Qt::black, 8);
      break;
    case 21:  // post-processor function
      g.Box(1, 1, 14, 14, QColor(230, 230, 240), Qt::black);
      g.Text("M", kBrown, 10);
      break;
    case 22:  // face milling: a flat cut over the top
      g.Box(0, 8, 16, 7, kPart, Qt::black);
      g.Box(3, 2, 10, 5, kSteel, Qt::black);
      g.Line(0, 8, 15, 8, kBlue, 2);
      break;
    case 23:  // turning tool: an insert on its holder
      g.Box(6, 6, 10, 5, kSteel, Qt::black);
      g.Poly({{1, 11}, {5, 5}, {8, 8}, {4, 14}}, QColor(230, 190, 40), Qt::black);
      break;
    case 24:  // a tool of another machine
      g.Box(2, 5, 12, 6, kSteel, Qt::black);
      g.Poly({{14, 5}, {15, 8}, {14, 10}}, Qt::black, Qt::black);
      break;
    case 25:  // an operation with no picture of its own
      g.Box(2, 2, 12, 12, QColor(230, 230, 230), Qt::black);
      break;
    case 26:  // profile turning: a contour along the bar
      g.Bar(4, 13, 15);
      // Cuts the contour out of the bar by painting the background colour over its upper part; the
      // blue lines then follow the new edge one pixel above it.
      g.Poly({{0, 4}, {5, 4}, {8, 7}, {15, 7}, {15, 4}, {15, 0}, {0, 0}}, Qt::white, Qt::white);
      g.Line(0, 3, 5, 3, kBlue);
      g.Line(5, 3, 8, 6, kBlue);
      g.Line(8, 6, 15, 6, kBlue);
      break;
    case 27:  // turning cycle: passes along the bar
      g.Bar(6, 14, 15);
      for (int y = 1; y <= 5; y += 2) g.Arrow(14, y, 2, y, kGreen);
      break;
    case 28:  // facing cycle: passes across the face
      g.Bar(1, 15, 8);
      for (int x = 10; x <= 14; x += 2) g.Line(x, 1, x, 12, kGreen);
      g.Poly({{9, 12}, {15, 12}, {12, 15}}, kGreen, kGreen);
      break;
    case 29:  // groove on the diameter
      g.Bar(5, 15, 16);
      g.Box(6, 5, 4, 5, Qt::white, Qt::black);
      g.Arrow(8, 0, 8, 8, kBlue);
      break;
    case 30:  // groove in the face
      g.Bar(1, 15, 10);
      g.Box(6, 6, 4, 4, Qt::white, Qt::black);
      g.Arrow(15, 8, 8, 8, kBlue);
      break;
    case 31:  // thread on the bar
      g.Bar(6, 15, 16);
      // Teeth start at x 1, 4, 7, 10 and 13, the last one ending on the cell's right edge at 15.
      for (int x = 1; x < 15; x += 3) g.Poly({{x, 6}, {x + 1, 3}, {x + 2, 6}}, Qt::black, Qt::black);
      break;
    case 32:  // part-off: a blade through the bar
      g.Bar(4, 12, 16);
      g.Box(7, 0, 3, 10, QColor(230, 190, 40), Qt::black);
      g.Line(8, 12, 8, 15, kRed);
      break;
    case 33:  // chuck jaws round the bar
      g.Box(0, 1, 5, 4, kSteel, Qt::black);
      g.Box(0, 11, 5, 4, kSteel, Qt::black);
      g.Bar(5, 11, 15);
      g.Frame(0, 5, 5, 6, Qt::black);
      break;
    case 34:  // bar feeder: a push into the spindle
      g.Bar(5, 11, 10);
      g.Arrow(10, 8, 15, 8, kGreen);
      g.Line(0, 3, 0, 13, Qt::black, 2);
      break;
    case 36:  // part catcher: a tray under a part
      g.Box(5, 1, 6, 6, kPart, Qt::black);
      g.Line(1, 10, 3, 14, Qt::black, 2);
      g.Line(3, 14, 12, 14, Qt::black, 2);
      g.Line(12, 14, 14, 10, Qt::black, 2);
      break;
    case 37:  // origin: axes crossing
      g.Arrow(2, 13, 14, 13, kRed);
      g.Arrow(2, 13, 2, 1, kGreen);
      g.Ellipse(0, 11, 5, 5, Qt::black, Qt::black);
      break;
    case 38:  // tailstock centre against the bar
      g.Bar(4, 12, 9);
      g.Poly({{9, 8}, {13, 4}, {13, 12}}, kSteel, Qt::black);
      g.Box(13, 3, 3, 10, kSteel, Qt::black);
      break;
    case 39: {  // circular move
      painter.setPen(QPen(kBlue, 2));
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
      // is the upper half circle. The arrowhead sits at its right end.
      painter.drawArc(QRect(2, 2, 12, 12), 0, 180 * 16);
      g.Poly({{11, 8}, {15, 8}, {13, 11}}, kBlue, kBlue);
      break;
    }
    case 40:  // plug-in operation: a puzzle piece
      g.Box(1, 4, 11, 11, QColor(150, 90, 200), Qt::black);
      g.Ellipse(4, 0, 5, 5, QColor(150, 90, 200), Qt::black);
      g.Ellipse(11, 7, 5, 5, QColor(150, 90, 200), Qt::black);
      break;
    case 41:  // the program: a listing
      g.Box(2, 0, 12, 16, Qt::white, Qt::black);
      for (int y = 3; y <= 12; y += 3) g.Line(4, y, 11, y, kBlue);
      break;
    case 42:  // thread milling: a cutter in a threaded hole
      g.Box(0, 0, 4, 16, kPart, Qt::black);
      g.Box(12, 0, 4, 16, kPart, Qt::black);
      for (int y = 1; y < 15; y += 3) {
        g.Line(4, y, 5, y + 1, Qt::black);
        g.Line(11, y + 1, 10, y, Qt::black);
      }
      g.Box(6, 2, 4, 12, kSteel, Qt::black);
      break;
    case 43:  // chamfer: the corner cut off
      g.Poly({{1, 15}, {1, 1}, {9, 1}, {15, 7}, {15, 15}}, kPart, Qt::black);
      g.Line(9, 1, 15, 7, kBlue, 2);
      break;
    case 44:  // slot
      g.Box(0, 2, 16, 12, kPart, Qt::black);
      g.Box(2, 6, 12, 4, Qt::white, Qt::black);
      break;
    case 45:  // mirror
      g.Line(8, 0, 8, 15, Qt::black);
      g.Poly({{6, 3}, {6, 12}, {1, 12}}, kBlue, kBlue);
      g.Poly({{10, 3}, {10, 12}, {14, 12}}, QColor(140, 170, 230), kBlue);
      break;
    case 46:  // index of the rotary table
      g.Ellipse(1, 1, 14, 14, QColor(230, 230, 240), Qt::black);
      g.Line(8, 8, 8, 2, kRed, 2);
      for (int i = 0; i < 4; ++i) g.Line(i % 2 ? 1 : 8, i % 2 ? 8 : 1, i % 2 ? 3 : 8, i % 2 ? 8 : 3, Qt::black);
      break;
    // Also takes every index without a case, so a longer strip shows a question mark there instead
    // of an empty cell.
    default:  // 47: unknown
      g.Text("?", kRed, 14);
      break;
  }
}

QImage Strip(int count, const QColor& background) {
  // The format has no alpha channel, so transparency can come only from the mask colour.
  QImage strip(kCell * count, kCell, QImage::Format_RGB32);
  // A new QImage starts with undefined pixels; the fill gives each one the mask colour before
  // anything is drawn.
  strip.fill(background);
  return strip;
}
}  // namespace

QImage DrawOperationIcons() {
  QImage strip = Strip(kOperationIconCount, Qt::white);
  QPainter painter(&strip);
  for (int i = 0; i < kOperationIconCount; ++i) {
    // Saving and restoring undoes the translation of each cell. Without it the shifts would add
    // up, and icon 2 would land at 0 + 16 + 32 = 48 instead of 32.
    painter.save();
    painter.translate(i * kCell, 0);
    // Keeps strokes out of the neighbouring icons: a line of width 2 along the cell's edge, as in
    // cases 22 and 34, reaches beyond it.
    painter.setClipRect(0, 0, kCell, kCell);
    DrawIcon(painter, i);
    painter.restore();
  }
  return strip;
}

QImage DrawCheckStates() {
  // Red instead of white, because the boxes are filled with white that has to stay opaque. The
  // one-pixel border left around each box is what turns transparent.
  QImage strip = Strip(kCheckStateCount, QColor(255, 0, 0));
  QPainter painter(&strip);
  Pen g{painter};
  const QColor yellow(255, 220, 0);
  const QColor tick(0, 150, 0);
  // States count from 1 but cells from 0, so state s is image s - 1.
  for (int s = 1; s <= kCheckStateCount; ++s) {
    painter.save();
    painter.translate((s - 1) * kCell, 0);
    // States 3 and 4 repeat the cross and the tick of 1 and 2, in yellow on a blue box.
    const bool current = s == 3 || s == 4;
    g.Box(1, 1, 14, 14, current ? kBlue : Qt::white, current ? kBlue : Qt::black);
    const QColor mark = current ? yellow : (s == 2 ? tick : Qt::black);
    if (s == 1 || s == 3) {
      g.Line(4, 4, 11, 11, mark, 2);
      g.Line(11, 4, 4, 11, mark, 2);
    } else if (s == 2 || s == 4) {
      g.Line(3, 8, 6, 11, mark, 2);
      g.Line(6, 11, 12, 4, mark, 2);
    } else {
      g.Text("?", kBlue, 12);
    }
    painter.restore();
  }
  return strip;
}

// True only when the strip went in as the list's first images, at index 0, since image numbers
// must equal the case numbers in DrawIcon. If Create fails, nothing is drawn.
bool CreateOperationIcons(CImageList& list) {
  return list.Create(kCell, kCell, ILC_COLOR32 | ILC_MASK, kOperationIconCount, 0) &&
         list.Add(DrawOperationIcons(), RGB(255, 255, 255)) == 0;
}

// The mask must match the background in DrawCheckStates exactly; with white here the box interiors
// would turn transparent and the red borders would show.
bool CreateCheckStates(CImageList& list) {
  return list.Create(kCell, kCell, ILC_COLOR32 | ILC_MASK, kCheckStateCount, 0) &&
         list.Add(DrawCheckStates(), RGB(255, 0, 0)) == 0;
}
