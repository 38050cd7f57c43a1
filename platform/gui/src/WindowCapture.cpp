#include "gui/WindowCapture.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "gui/Wnd.h"

HBITMAP CaptureWindowBitmap(CWnd* pWnd) {
  QWidget* widget = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  if (!widget || widget->width() <= 0 || widget->height() <= 0) return nullptr;
  // The window paints itself into the picture, frame and children included.
  const QPixmap picture = widget->grab();
  if (picture.isNull()) return nullptr;
  return CreateBitmapFromImage(picture.toImage());
}
