/*
 * Draws fills, pictures and focus frames on a device context through its Qt painter, and supplies
 * system colours, shortened texts and control notifications. Each drawing function gets the
 * painter from PainterOf, maps logical to device coordinates, draws, and reports the touched
 * pixels to an image context so that they can be shown. A printer context has a painter but gets
 * no such report. A context of another kind yields no painter, and the drawing is skipped.
 */
#include "gui/CommonControls.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <algorithm>

#include "gui/PrinterDC.h"
#include "gui/QtImageDC.h"
#include "QtConvert.h"

namespace {

// Reaches the painter of an image context and tells it what was drawn, so
// that a window context shows the pixels on release.
class CImageDCAccess : public CQtImageDC {
 public:
  static QPainter* PainterOf(CQtImageDC* pDC) {
    // A pointer to a protected member may be formed only through the derived class, but its type
    // is that of the base, so it can be applied to a CQtImageDC that is not a CImageDCAccess.
    QPainter& (CQtImageDC::*painter)() = &CImageDCAccess::Painter;
    QPainter& p = (pDC->*painter)();
    return p.isActive() ? &p : nullptr;
  }
  static void Drawn(CQtImageDC* pDC, const QRect& r) {
    void (CQtImageDC::*drawn)(const RECT&) = &CImageDCAccess::OnDrawn;
    (pDC->*drawn)(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  }
};

// The painter of a context of this layer and, for image contexts, the
// context to tell of the drawing.
QPainter* PainterOf(CDC* pDC, CQtImageDC** ppImageDC) {
  *ppImageDC = nullptr;
  if (auto* image = dynamic_cast<CQtImageDC*>(pDC)) {
    *ppImageDC = image;
    return CImageDCAccess::PainterOf(image);
  }
  if (auto* printer = dynamic_cast<CPrinterDC*>(pDC)) return printer->GetPainter();
  return nullptr;
}

// The corners are sorted because a mapping may flip an axis. QRect's corners are inclusive, hence
// the -1: left 10 and right 20 give pixels 10 to 19, a width of 10. Drawn adds the 1 back.
QRect DeviceRect(const CDC* pDC, const RECT& rect) {
  RECT d = rect;
  pDC->LPtoDP(&d);
  return QRect(QPoint(std::min(d.left, d.right), std::min(d.top, d.bottom)),
               QPoint(std::max(d.left, d.right) - 1, std::max(d.top, d.bottom) - 1));
}

}  // namespace

COLORREF GetSysColor(int nIndex) {
  // The palette belongs to the application object, so that must exist first.
  EnsureWidgetApplication();
  const QPalette palette = QApplication::palette();
  QColor c;
  switch (nIndex) {
    case COLOR_ACTIVECAPTION: return RGB(10, 36, 106);
    case COLOR_WINDOW: c = palette.color(QPalette::Base); break;
    case COLOR_WINDOWTEXT: c = palette.color(QPalette::Text); break;
    case COLOR_HIGHLIGHT: c = palette.color(QPalette::Highlight); break;
    case COLOR_HIGHLIGHTTEXT: c = palette.color(QPalette::HighlightedText); break;
    case COLOR_BTNFACE: c = palette.color(QPalette::Button); break;
    case COLOR_GRAYTEXT: c = palette.color(QPalette::Disabled, QPalette::Text); break;
    default: return RGB(0, 0, 0);
  }
  return RGB(c.red(), c.green(), c.blue());
}

void FillSolidRect(CDC* pDC, const RECT& rect, COLORREF color) {
  CQtImageDC* image = nullptr;
  QPainter* p = pDC ? PainterOf(pDC, &image) : nullptr;
  if (!p) return;
  const QRect r = DeviceRect(pDC, rect);
  if (r.isEmpty()) return;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->fillRect(r, ToQColor(color));
  if (image) CImageDCAccess::Drawn(image, r);
}

void DrawImage(CDC* pDC, int x, int y, const QImage& picture) {
  CQtImageDC* image = nullptr;
  QPainter* p = pDC ? PainterOf(pDC, &image) : nullptr;
  if (!p || picture.isNull()) return;
  POINT at{x, y};
  pDC->LPtoDP(&at);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->drawImage(QPoint(at.x, at.y), picture);
  if (image) CImageDCAccess::Drawn(image, QRect(QPoint(at.x, at.y), picture.size()));
}

void DrawFocusRect(CDC* pDC, const RECT& rect) {
  CQtImageDC* image = nullptr;
  QPainter* p = pDC ? PainterOf(pDC, &image) : nullptr;
  if (!p) return;
  const QRect r = DeviceRect(pDC, rect);
  if (r.width() < 2 || r.height() < 2) return;
  QPen pen(Qt::white);
  pen.setWidth(0);
  pen.setStyle(Qt::DotLine);
  // XOR with white inverts the dots, so drawing the same rectangle a second time removes the
  // frame.
  p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  // An outline covers one pixel more than its rectangle to the right and below; the adjustment
  // keeps it inside r.
  p->drawRect(r.adjusted(0, 0, -1, -1));
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (image) CImageDCAccess::Drawn(image, r);
}

CString MakeShortString(CDC* pDC, const CString& text, int nWidth, int nOffset) {
  static const CString kDots("...");
  const int length = text.GetLength();
  if (length == 0 || pDC->GetTextExtent(text).cx + nOffset <= nWidth) return text;
  const int dots = pDC->GetTextExtent(kDots).cx;
  // Cut whole characters (UTF-8 sequences) from the end.
  int cut = length;
  // With 10 pixels a character, dots of 9 and a width of 25, "abcd" is tried as "abc" (39), "ab"
  // (29) and "a" (19), giving "a...". The first character stays even when it does not fit.
  while (true) {
    int prev = cut - 1;
    while (prev > 0 && (static_cast<unsigned char>(text[prev]) & 0xC0) == 0x80) --prev;
    if (prev <= 0) break;  // one character is left
    cut = prev;
    if (pDC->GetTextExtent(text.GetString(), cut).cx + dots + nOffset <= nWidth) break;
  }
  return text.Left(cut) + kDots;
}

// The control's own handler gets the notification first, and the parent only when that one
// declines.
LRESULT SendControlNotify(CWnd& control, NMHDR& nm, int code, std::shared_ptr<bool> alive,
                          const std::function<BOOL(NMHDR&, LRESULT*)>& reflect) {
  nm.hwndFrom = &control;
  nm.idFrom = static_cast<UINT_PTR>(control.GetDlgCtrlID());
  nm.code = code;
  LRESULT result = 0;
  if (reflect(nm, &result)) return result;
  // The handler may have deleted the control. The flag is held by value here, so it can still be
  // read when the control cannot.
  if (!*alive) return 0;
  CWnd* parent = control.GetParent();
  return parent ? parent->SendMessage(WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm)) : 0;
}
