/*
 * Adds fills and bitmap copies in device pixels to the image context, and gathers what has been
 * drawn into one rectangle. CClientDC uses this to draw on a window's backing image and, when it
 * is destroyed, has the window show the touched part.
 */
#include "gui/ScreenDC.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

#include "gui/Font.h"
#include "gui/Wnd.h"

CScreenDC::CScreenDC(QImage& target, int dpi) : CQtImageDC(target, dpi) { EnsureFontSubstitutes(); }

// Clips to the image, then grows a single bounding box, which may include pixels nobody drew.
// After 0, 0, 10, 10 and 20, 5, 30, 15 it is 0, 0, 30, 15.
void CScreenDC::OnDrawn(const RECT& device) {
  const QImage& image = GetImage();
  RECT d{std::max(device.left, 0), std::max(device.top, 0), std::min(device.right, image.width()),
         std::min(device.bottom, image.height())};
  if (d.IsRectEmpty()) return;
  if (!m_touched.IsRectEmpty()) {
    d = RECT{std::min(m_touched.left, d.left), std::min(m_touched.top, d.top), std::max(m_touched.right, d.right),
             std::max(m_touched.bottom, d.bottom)};
  }
  m_touched = d;
}

void CScreenDC::FillSolidRect(const RECT& rect, COLORREF color) {
  const QRect r = QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top).normalized();
  if (r.isEmpty() || !Painter().isActive()) return;
  Painter().setCompositionMode(QPainter::CompositionMode_Source);
  Painter().fillRect(r, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
  OnDrawn(RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
}

BOOL CScreenDC::BitBlt(int x, int y, int nWidth, int nHeight, HBITMAP hSrc, int xSrc, int ySrc) {
  const QImage* src = GetBitmapImage(hSrc);
  if (!src || nWidth <= 0 || nHeight <= 0 || !Painter().isActive()) return FALSE;
  // Only the part of the source rectangle inside the bitmap is copied.
  const QRect from = QRect(xSrc, ySrc, nWidth, nHeight).intersected(src->rect());
  if (from.isEmpty()) return TRUE;
  // The target moves by as much as was clipped off the source: with x = 100 and xSrc = -5, copying
  // starts at source 0 and lands at 105.
  const QPoint to(x + from.left() - xSrc, y + from.top() - ySrc);
  Painter().setCompositionMode(QPainter::CompositionMode_Source);
  Painter().drawImage(to, *src, from);
  OnDrawn(RECT{to.x(), to.y(), to.x() + from.width(), to.y() + from.height()});
  return TRUE;
}

BOOL CScreenDC::StretchBlt(int x, int y, int nWidth, int nHeight, HBITMAP hSrc, int xSrc, int ySrc, int nSrcWidth,
                           int nSrcHeight) {
  const QImage* src = GetBitmapImage(hSrc);
  if (!src || nWidth == 0 || nHeight == 0 || nSrcWidth <= 0 || nSrcHeight <= 0 || !Painter().isActive()) return FALSE;
  const QRect to = QRect(x, y, nWidth, nHeight).normalized();
  Painter().setCompositionMode(QPainter::CompositionMode_Source);
  Painter().drawImage(to, *src, QRect(xSrc, ySrc, nSrcWidth, nSrcHeight));
  OnDrawn(RECT{to.left(), to.top(), to.right() + 1, to.bottom() + 1});
  return TRUE;
}

CClientDC::CClientDC(CWnd* pWnd) : CScreenDC(pWnd->GetBackingImage()), m_pWnd(pWnd) {}

CClientDC::~CClientDC() {
  // The painter must let go of the backing image before the window shows it; the base destructor
  // would end it too late. The window must still exist here.
  EndDrawing();
  m_pWnd->ShowBacking(GetTouchedRect());
}

CPaintDC::~CPaintDC() = default;
