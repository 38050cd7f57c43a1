/*
 * Keeps equally sized ARGB pictures cut from bitmap strips, draws them with overlays and colour
 * blending, and shows a picture under the mouse during a drag. Create fixes the cell size, which
 * Add needs for cutting. Both draw calls go through Render, which works on a copy, so the stored
 * pictures stay unchanged. Dragging uses a single state shared by all lists: BeginDrag fills it,
 * DragEnter and DragMove place a see-through label, and EndDrag discards it.
 */
#include "gui/ImageList.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <memory>

#include "gui/CommonControls.h"
#include "gui/Wnd.h"

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT /*nFlags*/, int nInitial, int /*nGrow*/) {
  if (cx < 1 || cy < 1) return FALSE;
  DeleteImageList();
  m_cx = cx;
  m_cy = cy;
  m_images.reserve(static_cast<size_t>(std::max(nInitial, 0)));
  return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(nBitmapID)) return FALSE;
  const SIZE size = bitmap.GetSize();
  if (!Create(cx, static_cast<int>(size.cy), ILC_COLOR24 | ILC_MASK, 0, nGrow)) return FALSE;
  // A strip narrower than one cell fails here, and the list is then left as not created.
  if (Add(&bitmap, crMask) < 0) {
    DeleteImageList();
    return FALSE;
  }
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  if (!IsCreated()) return FALSE;
  m_images.clear();
  m_cx = m_cy = 0;
  // -1 is no valid image index, so Render finds nothing to draw for an unset overlay.
  std::fill(std::begin(m_overlays), std::end(m_overlays), -1);
  return TRUE;
}

// Cuts the strip into cells from left to right and returns the index of the first new one. With
// 16-pixel cells a strip 50 wide gives three pictures, and the last 2 pixels are ignored.
int CImageList::Add(const QImage& strip, COLORREF crMask) {
  if (!IsCreated() || strip.isNull() || strip.width() < m_cx) return -1;
  QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
  if (crMask != CLR_NONE) {
    const QRgb key = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    for (int y = 0; y < argb.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
      for (int x = 0; x < argb.width(); ++x) {
        // Alpha is forced to full before comparing, because qRgb yields an opaque colour. Writing
        // 0 makes the pixel fully transparent.
        if ((line[x] | 0xFF000000u) == key) line[x] = 0;
      }
    }
  }
  const int first = GetImageCount();
  for (int x = 0; x + m_cx <= argb.width(); x += m_cx) {
    QImage image(m_cx, m_cy, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Source mode copies alpha as it is instead of blending. If the strip is lower than a cell,
    // the rest stays transparent.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), argb, QRect(x, 0, m_cx, std::min(m_cy, argb.height())));
    p.end();
    m_images.push_back(image);
  }
  return first;
}

int CImageList::Add(CBitmap* pBitmap, COLORREF crMask) {
  const QImage* image = pBitmap ? GetBitmapImage(pBitmap->GetSafeHandle()) : nullptr;
  return image ? Add(*image, crMask) : -1;
}

BOOL CImageList::Remove(int nImage) {
  if (nImage < 0 || nImage >= GetImageCount()) return FALSE;
  m_images.erase(m_images.begin() + nImage);
  return TRUE;
}

BOOL CImageList::GetIconSize(int& cx, int& cy) const {
  if (!IsCreated()) return FALSE;
  cx = m_cx;
  cy = m_cy;
  return TRUE;
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
  if (!pImageInfo || nImage < 0 || nImage >= GetImageCount()) return FALSE;
  // Positions are given as if all pictures lay side by side in one strip: with 16-pixel cells,
  // picture 2 spans 32 to 48.
  pImageInfo->rcImage = RECT{nImage * m_cx, 0, (nImage + 1) * m_cx, m_cy};
  return TRUE;
}

const QImage* CImageList::GetImage(int nImage) const {
  return nImage >= 0 && nImage < GetImageCount() ? &m_images[static_cast<size_t>(nImage)] : nullptr;
}

BOOL CImageList::SetOverlayImage(int nImage, int nOverlay) {
  // Overlays count from 1, since 0 in the draw style means none.
  if (nOverlay < 1 || nOverlay > 15 || !GetImage(nImage)) return FALSE;
  m_overlays[nOverlay] = nImage;
  return TRUE;
}

QImage CImageList::Render(int nImage, COLORREF clrFg, UINT nStyle) const {
  const QImage* source = GetImage(nImage);
  if (!source) return QImage();
  QImage out = *source;
  if (const UINT overlay = (nStyle & ILD_OVERLAYMASK) >> 8; overlay != 0) {
    if (const QImage* over = GetImage(m_overlays[overlay])) {
      QPainter p(&out);
      p.drawImage(QPoint(0, 0), *over);
    }
  }
  if (nStyle & (ILD_BLEND50 | ILD_BLEND25)) {
    if (clrFg == CLR_DEFAULT || clrFg == CLR_NONE) clrFg = GetSysColor(COLOR_HIGHLIGHT);
    // Half and half with the colour (a quarter for ILD_BLEND25); the
    // transparent pixels stay transparent.
    const int share = (nStyle & ILD_BLEND50) ? 128 : 64;
    const int r = GetRValue(clrFg), g = GetGValue(clrFg), b = GetBValue(clrFg);
    for (int y = 0; y < out.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < out.width(); ++x) {
        const QRgb c = line[x];
        if (qAlpha(c) == 0) continue;
        // share is out of 256 and goes to the colour. At 64, a red of 200 blended with 40 gives
        // (200 * 192 + 40 * 64) >> 8 = 160.
        line[x] = qRgba((qRed(c) * (256 - share) + r * share) >> 8, (qGreen(c) * (256 - share) + g * share) >> 8,
                        (qBlue(c) * (256 - share) + b * share) >> 8, qAlpha(c));
      }
    }
  }
  return out;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const {
  return DrawEx(pDC, nImage, pt, SIZE{0, 0}, CLR_NONE, CLR_DEFAULT, nStyle | ILD_TRANSPARENT);
}

BOOL CImageList::DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) const {
  if (!pDC || !GetImage(nImage)) return FALSE;
  QImage picture = Render(nImage, clrFg, nStyle);
  // The size crops the picture and does not scale it; unless both sides are positive the whole
  // picture is drawn.
  if (sz.cx > 0 && sz.cy > 0) picture = picture.copy(0, 0, std::min<int>(sz.cx, m_cx), std::min<int>(sz.cy, m_cy));
  if (!(nStyle & ILD_TRANSPARENT) && clrBk != CLR_NONE) {
    QImage backed(picture.size(), QImage::Format_ARGB32);
    backed.fill(QColor(GetRValue(clrBk), GetGValue(clrBk), GetBValue(clrBk)));
    QPainter p(&backed);
    p.drawImage(QPoint(0, 0), picture);
    p.end();
    picture = backed;
  }
  DrawImage(pDC, pt.x, pt.y, picture);
  return TRUE;
}

// ---- Dragging ----

namespace {

struct DragState {
  QImage image;
  POINT hotSpot{0, 0};
  QPointer<QWidget> window;  // the window entered (client coordinates)
  std::unique_ptr<QLabel> label;
  bool showAllowed = true;
  bool entered = false;
  QPoint topLeft;
};

// Holds the one drag of the whole program; null means that none is set up.
std::unique_ptr<DragState>& Drag() {
  static std::unique_ptr<DragState> state;
  return state;
}

// The point counts from the entered window's client area, or from the screen when there is no
// window. The hot spot is subtracted so that it stays under the mouse.
void PlaceDragImage(DragState& drag, POINT point) {
  const QPoint screen = drag.window ? drag.window->mapToGlobal(QPoint(point.x, point.y)) : QPoint(point.x, point.y);
  drag.topLeft = screen - QPoint(drag.hotSpot.x, drag.hotSpot.y);
  // Built at the first placement and reused for later moves. The label lets mouse input through,
  // so it does not get in the way of the window below.
  if (!drag.label) {
    drag.label = std::make_unique<QLabel>();
    drag.label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    drag.label->setAttribute(Qt::WA_TranslucentBackground);
    drag.label->setAttribute(Qt::WA_ShowWithoutActivating);
    QImage faded = drag.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faded.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
      // Alpha is halved, so an opaque pixel of 255 becomes 127.
      for (int x = 0; x < faded.width(); ++x) line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) / 2);
    }
    drag.label->setPixmap(QPixmap::fromImage(faded));
    drag.label->resize(faded.size());
  }
  drag.label->move(drag.topLeft);
  drag.label->setVisible(drag.entered && drag.showAllowed);
}

}  // namespace

BOOL CImageList::BeginDrag(int nImage, POINT ptHotSpot) {
  const QImage* image = GetImage(nImage);
  if (!image) return FALSE;
  // DragShowNolock can come before the drag begins, so its setting is carried into the new state.
  const bool showAllowed = Drag() ? Drag()->showAllowed : true;
  Drag() = std::make_unique<DragState>();
  Drag()->image = Render(nImage, CLR_NONE, ILD_NORMAL);
  Drag()->hotSpot = ptHotSpot;
  Drag()->showAllowed = showAllowed;
  return TRUE;
}

BOOL CImageList::DragEnter(CWnd* pWndLock, POINT point) {
  DragState* drag = Drag().get();
  if (!drag) return FALSE;
  drag->window = pWndLock ? pWndLock->GetSafeHwnd() : nullptr;
  drag->entered = true;
  PlaceDragImage(*drag, point);
  return TRUE;
}

BOOL CImageList::DragMove(POINT point) {
  DragState* drag = Drag().get();
  if (!drag) return FALSE;
  PlaceDragImage(*drag, point);
  return TRUE;
}

BOOL CImageList::DragLeave(CWnd* /*pWndLock*/) {
  DragState* drag = Drag().get();
  if (!drag) return FALSE;
  drag->entered = false;
  if (drag->label) drag->label->hide();
  return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL bShow) {
  // Makes a state with no picture just to remember the setting; GetDragImage still reports no drag
  // for it.
  if (!Drag()) Drag() = std::make_unique<DragState>();
  DragState& drag = *Drag();
  const BOOL was = drag.showAllowed ? TRUE : FALSE;
  drag.showAllowed = bShow != FALSE;
  if (drag.label) drag.label->setVisible(drag.entered && drag.showAllowed);
  return was;
}

void CImageList::EndDrag() { Drag().reset(); }

// The pointer holds only until EndDrag or the next BeginDrag replaces the state.
const QImage* CImageList::GetDragImage(bool* pShown, POINT* pTopLeft) {
  DragState* drag = Drag().get();
  if (!drag || drag->image.isNull()) return nullptr;
  if (pShown) *pShown = drag->label && drag->label->isVisible();
  if (pTopLeft) *pTopLeft = POINT{drag->topLeft.x(), drag->topLeft.y()};
  return &drag->image;
}
