/*
 * Paints a picture, given as raw 32-bit rows or as encoded data, onto a device rectangle spanned
 * by two corner points. The corners are first sorted into a normal rectangle, and their original
 * order is looked at again at the end to decide on mirroring. The painter keeps the composition
 * mode set here after the call.
 */
#include "DibPaint.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

RECT PaintDibPicture(QPainter& p, POINT from, POINT to, const RECT& source, const DIBPICTURE& picture,
                     DWORD dwRop) {
  const RECT d{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
  if (!p.isActive() || d.right == d.left || d.bottom == d.top) return RECT{};
  const QRect target(d.left, d.top, d.right - d.left, d.bottom - d.top);
  // Inverting needs no picture, so this is settled before any pixels are looked at. The black
  // brush has no effect on the result, because the mode works on the destination alone.
  if (dwRop == DSTINVERT) {
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(target, Qt::black);
    return d;
  }
  QImage whole;
  if (picture.pixels) {
    // Wraps the caller's rows without copying them.
    whole = QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                   static_cast<qsizetype>(picture.width) * 4, QImage::Format_RGB32);
  } else {
    whole = QImage::fromData(picture.encoded, static_cast<int>(std::min<size_t>(picture.encodedSize, INT32_MAX)));
    if (whole.isNull()) return RECT{};
  }
  // A null or empty image has an empty rect(), so it ends in the empty return below.
  const QRect part =
      QRect(source.left, source.top, source.right - source.left, source.bottom - source.top).intersected(whole.rect());
  if (part.isEmpty()) return RECT{};
  p.setCompositionMode(dwRop == SRCINVERT ? QPainter::RasterOp_SourceXorDestination
                                          : QPainter::CompositionMode_Source);
  // With from (50,10) and to (10,40), d is {10,10,50,40} and mirrorX alone is set.
  const bool mirrorX = to.x < from.x, mirrorY = to.y < from.y;
  if (mirrorX || mirrorY)
    p.drawImage(target, whole.copy(part).mirrored(mirrorX, mirrorY));
  else
    p.drawImage(QRectF(target), whole, QRectF(part));
  return d;
}
