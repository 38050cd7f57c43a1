/*
 * Draws the device context's lines, shapes, text and pictures into a QImage through one QPainter.
 * The painter is opened by the constructor and stays open until EndDrawing, after which the
 * drawing methods here do nothing. The drawing hooks receive logical coordinates, map them to
 * device pixels, set the painter up from the current pen, brush and modes, and then pass the
 * touched rectangle to OnDrawn. Those rectangles exclude their right and bottom edges and are a
 * little generous, so that a derived class can rely on them for repainting.
 */
#include "gui/QtImageDC.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

#include "core/Exceptions.h"
#include "core/SafeSave.h"
#include "gui/Wnd.h"
#include "DibPaint.h"
#include "QtConvert.h"

namespace {

// Fonts and text need the application object; a program that draws pictures
// without a window (a command-line export, a test) gets one here. It is the
// widget application, so that windows can still be opened afterwards.
void EnsureGuiApplication() { EnsureWidgetApplication(); }

}  // namespace

// The image pointer leads either to the owned image or to the caller's, and the methods go through
// it without caring which. The painter is declared last so that it is destroyed before the image
// it may be drawing on.
struct CQtImageDC::Impl {
  QImage owned;
  QImage* image = nullptr;
  QPainter painter;
};

CQtImageDC::CQtImageDC(int width, int height, COLORREF background, int dpi) : m_p(new Impl) {
  EnsureGuiApplication();
  // A QImage without width or height is null and cannot be painted on, hence the minimum of one
  // pixel each way.
  m_p->owned = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  m_p->owned.fill(ToQColor(background));
  // Before the painter begins: changing the image afterwards would detach it
  // from the painter.
  if (dpi > 0) {
    // PNG and Qt store resolution per metre: 96 dpi gives 3779.5, which rounds to 3780.
    const int dotsPerMetre = static_cast<int>(dpi / 0.0254 + 0.5);
    m_p->owned.setDotsPerMeterX(dotsPerMetre);
    m_p->owned.setDotsPerMeterY(dotsPerMetre);
  }
  m_p->image = &m_p->owned;
  BeginDrawing(dpi);
}

// The caller keeps ownership, and the target must outlive the drawing. Its contents and stored
// resolution are left alone.
CQtImageDC::CQtImageDC(QImage& target, int dpi) : m_p(new Impl) {
  EnsureGuiApplication();
  m_p->image = &target;
  BeginDrawing(dpi);
}

// Smoothing is off so that edges fall on whole pixels in the plain pen colour.
void CQtImageDC::BeginDrawing(int dpi) {
  SetResolution(dpi);
  m_p->painter.begin(m_p->image);
  m_p->painter.setRenderHint(QPainter::Antialiasing, false);
  m_p->painter.setRenderHint(QPainter::TextAntialiasing, false);
}

CQtImageDC::~CQtImageDC() { EndDrawing(); }

// May be called more than once: a derived class can end the drawing early, and the destructor then
// finds the painter inactive.
void CQtImageDC::EndDrawing() {
  if (m_p->painter.isActive()) m_p->painter.end();
}

QImage& CQtImageDC::Image() { return *m_p->image; }
QPainter& CQtImageDC::Painter() { return m_p->painter; }

int CQtImageDC::GetWidth() const { return m_p->image->width(); }
int CQtImageDC::GetHeight() const { return m_p->image->height(); }

SIZE CQtImageDC::GetSurfaceSize() const { return SIZE{m_p->image->width(), m_p->image->height()}; }

COLORREF CQtImageDC::GetPixel(int x, int y) const {
  if (!m_p->image->valid(x, y)) return CLR_INVALID;
  const QRgb c = m_p->image->pixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Covers the whole image whatever the mapping. Source mode overwrites the pixels instead of
// blending with them.
void CQtImageDC::Fill(COLORREF color) {
  if (!m_p->painter.isActive()) return;
  m_p->painter.setCompositionMode(QPainter::CompositionMode_Source);
  m_p->painter.fillRect(m_p->image->rect(), ToQColor(color));
  OnDrawn(RECT{0, 0, m_p->image->width(), m_p->image->height()});
}

const QImage& CQtImageDC::GetImage() const { return *m_p->image; }

// An empty result means that encoding failed; WritePng turns that into a file exception before it
// touches the path.
std::vector<BYTE> CQtImageDC::EncodePng() const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!m_p->image->save(&buffer, "PNG")) return {};
  return std::vector<BYTE>(bytes.begin(), bytes.end());
}

void CQtImageDC::WritePng(const char* path) const {
  const std::vector<BYTE> png = EncodePng();
  if (png.empty()) AfxThrowFileException(CFileException::genericException, 0, CString(path));
  SafeSave(path, [&](CFile& file) { file.Write(png.data(), static_cast<UINT>(png.size())); });
}

// How far a stroke can spread from its centre line, in pixels, with one to spare: a pen 5 pixels
// wide gives 5 / 2 + 1 = 3.
int CQtImageDC::PenReach() const {
  SIZE width{GetCurrentLogPen().lopnWidth, 0};
  LPtoDP(&width);
  return std::abs(width.cx) / 2 + 1;
}

// A mapping may flip an axis, so the corners are sorted after the conversion; callers can count on
// left <= right and top <= bottom.
RECT CQtImageDC::ToDevice(const RECT& rect) const {
  RECT d = rect;
  LPtoDP(&d);
  return RECT{std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right),
              std::max(d.top, d.bottom)};
}

// Loads pen, brush and raster mode into the painter. False means there is nothing to draw, because
// drawing has ended or the mode is R2_NOP; callers then skip OnDrawn as well.
bool CQtImageDC::PreparePainter(bool bPen, bool bBrush) {
  QPainter& p = m_p->painter;
  if (!p.isActive()) return false;
  const LOGPEN& lp = GetCurrentLogPen();
  COLORREF penColor = lp.lopnColor;
  COLORREF brushColor = GetCurrentBrushColor();
  QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
  switch (GetROP2()) {
    case R2_NOP: return false;
    case R2_BLACK: penColor = brushColor = RGB(0, 0, 0); break;
    case R2_WHITE: penColor = brushColor = RGB(255, 255, 255); break;
    // The inverting and XOR modes undo themselves when the same shape is drawn twice, which is how
    // a tracking outline can be removed without a repaint.
    case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    default: break;
  }
  p.setCompositionMode(mode);
  if (bPen && lp.lopnStyle != PS_NULL) {
    SIZE width{lp.lopnWidth, lp.lopnWidth};
    LPtoDP(&width);
    // The mapped width is negative where the x axis is flipped, so only its size counts.
    const int pixels = std::abs(width.cx);
    QPen pen(ToQColor(penColor));
    pen.setStyle(ToQtStyle(lp.lopnStyle));
    if (pixels <= 1) {
      // One pixel whatever the mapping; the end point is left out.
      pen.setWidth(0);
      pen.setCapStyle(Qt::FlatCap);
    } else {
      pen.setWidth(pixels);
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
    }
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  if (bBrush && !IsBrushHollow()) {
    p.setBrush(ToQColor(brushColor));
  } else {
    p.setBrush(Qt::NoBrush);
  }
  return true;
}

// The ends are compared after mapping, since two different logical points may land on one pixel. A
// one-pixel line from (10,20) to (30,20) has a reach of 1 and reports 9, 19, 32, 22.
void CQtImageDC::OnLine(POINT from, POINT to) {
  POINT pts[2] = {from, to};
  LPtoDP(pts, 2);
  // A line of no length draws nothing, its only pixel being its end.
  if (pts[0] == pts[1]) return;
  if (!PreparePainter(true, false)) return;
  m_p->painter.drawLine(QPoint(pts[0].x, pts[0].y), QPoint(pts[1].x, pts[1].y));
  const int reach = PenReach();
  OnDrawn(RECT{std::min(pts[0].x, pts[1].x) - reach, std::min(pts[0].y, pts[1].y) - reach,
               std::max(pts[0].x, pts[1].x) + reach + 1, std::max(pts[0].y, pts[1].y) + reach + 1});
}

// Qt's one-pixel outline covers one pixel more than the width it is given. Device edges 10 and 20
// therefore become a width of 9, which paints pixels 10 to 19.
void CQtImageDC::OnRectangle(const RECT& rect) {
  const RECT d = ToDevice(rect);
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return;
  if (!PreparePainter(true, true)) return;
  // The outline runs on the pixels left..right−1 and top..bottom−1.
  m_p->painter.drawRect(QRect(d.left, d.top, d.right - d.left - 1, d.bottom - d.top - 1));
  const int reach = PenReach();
  OnDrawn(RECT{d.left - reach, d.top - reach, d.right + reach, d.bottom + reach});
}

// The figures share one path, so the fill rule works across them and an inner figure can become a
// hole. Each figure needs at least one point to start from.
void CQtImageDC::OnFigures(const std::vector<Figure>& figures, bool bFill, bool bStroke) {
  QPainterPath path;
  path.setFillRule(GetPolyFillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  for (const Figure& f : figures) {
    std::vector<POINT> pts = f.points;
    LPtoDP(pts.data(), static_cast<int>(pts.size()));
    path.moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x, pts[i].y);
    // Filling closes an open figure too, so when it is also stroked its closing edge is drawn.
    if (f.closed || bFill) path.closeSubpath();
  }
  if (!PreparePainter(bStroke, bFill)) return;
  m_p->painter.drawPath(path);
  const QRect r = path.boundingRect().toAlignedRect();
  const int reach = PenReach();
  // QRect's right and bottom are the last pixels inside, so one is added to get exclusive edges.
  OnDrawn(RECT{r.left() - reach, r.top() - reach, r.right() + reach + 1, r.bottom() + reach + 1});
}

namespace {

// An empty face name or a weight of 0 leaves Qt's default in place. Qt rejects pixel sizes below
// 1, hence the lower bound.
QFont ToQFont(const LOGFONT& lf, int pixelHeight) {
  QFont font;
  if (lf.lfFaceName[0]) font.setFamily(QString::fromUtf8(lf.lfFaceName));
  font.setPixelSize(std::max(pixelHeight, 1));
  if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  font.setStyleStrategy(QFont::NoAntialias);
  // Unsmoothed glyphs are hinted to the pixel grid; their advances must be
  // too, or small text loses some spaces and gains others inside words.
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace

// Measures in device pixels with the font that OnText would use, then converts back to logical
// units. The height's sign is ignored, so -12 and 12 measure alike; 0 stands for 13 pixels
// whatever the mapping.
SIZE CQtImageDC::MeasureText(const CString& text) const {
  const LOGFONT& lf = GetCurrentLogFont();
  SIZE height{0, std::abs(lf.lfHeight)};
  LPtoDP(&height);
  const int pixels = lf.lfHeight == 0 ? 13 : std::abs(height.cy);
  const QFontMetrics fm(ToQFont(lf, pixels), m_p->image);
  SIZE size{fm.horizontalAdvance(QString::fromUtf8(text.GetString(), text.GetLength())), fm.height()};
  DPtoLP(&size);
  return SIZE{std::abs(size.cx), std::abs(size.cy)};
}

// Text hangs from the top left corner of the box, and the reference point is not used. The raster
// mode does not apply here; in OPAQUE mode the box is filled first, so that the glyphs lie on top.
void CQtImageDC::OnText(POINT /*ref*/, const RECT& box, const CString& text) {
  const LOGFONT& lf = GetCurrentLogFont();
  SIZE height{0, std::abs(lf.lfHeight)};
  LPtoDP(&height);
  const QFont font = ToQFont(lf, lf.lfHeight == 0 ? 13 : std::abs(height.cy));
  const RECT d = ToDevice(box);
  QPainter& p = m_p->painter;
  if (!p.isActive()) return;
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (GetBkMode() == OPAQUE) {
    p.fillRect(QRect(d.left, d.top, d.right - d.left, d.bottom - d.top), ToQColor(GetBkColor()));
  }
  p.setFont(font);
  p.setPen(ToQColor(GetTextColor()));
  const QFontMetrics fm(font, m_p->image);
  const QString qtext = QString::fromUtf8(text.GetString(), text.GetLength());
  // Qt places text by its baseline, so the ascent is added to the top of the box.
  p.drawText(QPoint(d.left, d.top + fm.ascent()), qtext);
  // Glyphs may overhang their advance a little.
  const QRect drawn = fm.boundingRect(qtext).translated(d.left, d.top + fm.ascent());
  OnDrawn(RECT{std::min(d.left, drawn.left()) - 1, std::min(d.top, drawn.top()) - 1,
               std::max(d.right, drawn.right() + 1) + 1, std::max(d.bottom, drawn.bottom() + 1) + 1});
}

void CQtImageDC::OnInvertRect(const RECT& rect) {
  const RECT d = ToDevice(rect);
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return;
  QPainter& p = m_p->painter;
  if (!p.isActive()) return;
  // This mode ignores the source colour, so the black below has no effect. Inverting the same
  // rectangle again restores it.
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.fillRect(QRect(d.left, d.top, d.right - d.left, d.bottom - d.top), Qt::black);
  OnDrawn(d);
}

void CQtImageDC::OnStretchDIBits(const RECT& destination, const RECT& source, const DIBPICTURE& picture,
                                 DWORD dwRop) {
  // The corners are mapped but not sorted as ToDevice would do, so a flipped axis remains visible
  // to PaintDibPicture.
  POINT corners[2] = {POINT{destination.left, destination.top}, POINT{destination.right, destination.bottom}};
  LPtoDP(corners, 2);
  const RECT painted = PaintDibPicture(m_p->painter, corners[0], corners[1], source, picture, dwRop);
  if (painted.right > painted.left) OnDrawn(painted);
}
