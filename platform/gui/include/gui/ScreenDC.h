// Device contexts of windows. A window that paints itself keeps a
// persistent backing image of its client area; every context of the window
// draws into that image, and the screen shows the image. So drawing outside
// painting (rubber bands, drag frames, XOR cursors) works as on a classic
// screen: what is XOR-drawn twice is gone again, and a release shows at
// once exactly the rectangle that was touched.
#pragma once

#include "gui/Bitmap.h"
#include "gui/QtImageDC.h"

class CWnd;

// A raster context on an image it does not own that remembers where it
// drew, with the bitmap copies of the screen.
class CScreenDC : public CQtImageDC {
 public:
  explicit CScreenDC(QImage& target, int dpi = 96);

  // The device pixels drawn on since construction, clipped to the image;
  // empty when none.
  RECT GetTouchedRect() const { return m_touched; }

  // SRCCOPY of w × h pixels of the bitmap from (xSrc, ySrc) to (x, y), in
  // device pixels; only the part inside the bitmap is copied.
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, HBITMAP hSrc, int xSrc, int ySrc);
  // The source rectangle stretched onto the destination (device pixels).
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, HBITMAP hSrc, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight);
  // Fills a rectangle (device pixels) with a colour, whatever the brush.
  void FillSolidRect(const RECT& rect, COLORREF color);

 protected:
  void OnDrawn(const RECT& device) override;

 private:
  RECT m_touched;
};

// The client area of a window outside painting. The destructor shows the
// touched rectangle at once.
class CClientDC : public CScreenDC {
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 private:
  CWnd* m_pWnd;
};

// The context of a window's WM_PAINT handler: the window shows the image
// when the paint cycle ends (at once when used outside a paint cycle).
class CPaintDC : public CClientDC {
 public:
  explicit CPaintDC(CWnd* pWnd) : CClientDC(pWnd) {}
  // Out of line, so that the class lives in the window library alone.
  ~CPaintDC() override;
};
