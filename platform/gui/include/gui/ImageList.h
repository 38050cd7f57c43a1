// CImageList: a row of equally sized small pictures (icons of list rows,
// state images), made from bitmap strips. A colour of a strip can be marked
// transparent: those pixels let the background show. Drawing can blend an
// image half and half with a colour (cut or selected rows).
//
// Images 1 to 15 can be registered as overlays, drawn over another image
// when the drawing style carries INDEXTOOVERLAYMASK(overlay).
#pragma once

#include <QImage>

#include <vector>

#include "core/DeviceContext.h"
#include "gui/Bitmap.h"

class CWnd;

// Creation flags (the colour depth is always 32 bits with a mask).
enum : UINT { ILC_MASK = 0x0001, ILC_COLOR24 = 0x0018, ILC_COLOR32 = 0x0020 };

// Drawing styles.
enum : UINT {
  ILD_NORMAL = 0x0000,
  ILD_TRANSPARENT = 0x0001,
  ILD_BLEND25 = 0x0002,
  ILD_FOCUS = ILD_BLEND25,
  ILD_BLEND50 = 0x0004,
  ILD_SELECTED = ILD_BLEND50,
  ILD_BLEND = ILD_BLEND50,
  ILD_OVERLAYMASK = 0x0F00,
};
constexpr UINT INDEXTOOVERLAYMASK(UINT i) { return i << 8; }

// The colour that means "none" for the background and blend colours.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

struct IMAGEINFO {
  RECT rcImage;  // the image's place in the list's strip
};

class CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // An empty list of cx × cy images; FALSE for sizes below 1.
  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // The strip of the bitmap resource cut into images cx wide, crMask
  // transparent; FALSE when the resource cannot be loaded.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL DeleteImageList();
  bool IsCreated() const { return m_cx > 0; }

  // Adds the strip's images (its width cut into image widths; a last part
  // narrower than an image is left out); the pixels of crMask become
  // transparent (CLR_NONE: none). The index of the first image added, -1
  // when nothing was added.
  int Add(const QImage& strip, COLORREF crMask = CLR_NONE);
  int Add(CBitmap* pBitmap, COLORREF crMask);
  BOOL Remove(int nImage);
  int GetImageCount() const { return static_cast<int>(m_images.size()); }
  // FALSE (sizes untouched) for a list not created.
  BOOL GetIconSize(int& cx, int& cy) const;
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
  // The image's pixels (ARGB); null for a bad index.
  const QImage* GetImage(int nImage) const;
  // Overlay nOverlay (1..15) draws image nImage.
  BOOL SetOverlayImage(int nImage, int nOverlay);

  // Draws the image at pt (logical units) in its own size.
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const;
  // sz 0 × 0: the image's size, else the part of it drawn. clrBk: the
  // background of a non-transparent drawing (CLR_NONE: transparent);
  // clrFg: the blend colour (CLR_DEFAULT: the highlight colour).
  BOOL DrawEx(CDC* pDC, int nImage, POINT pt, SIZE sz, COLORREF clrBk, COLORREF clrFg, UINT nStyle) const;
  // The image as drawn: blended and with its overlay, transparent where
  // it is (for tests and for other surfaces).
  QImage Render(int nImage, COLORREF clrFg, UINT nStyle) const;

  // ---- Dragging one image above the windows ----
  // One image is dragged at a time, drawn above every window, half
  // transparent, while the mouse moves. BeginDrag takes image nImage of
  // this list; ptHotSpot is the point of the image kept under the mouse.
  BOOL BeginDrag(int nImage, POINT ptHotSpot);
  // Shows the image over pWndLock with the hot spot at point (client
  // coordinates of that window); FALSE without a drag begun.
  static BOOL DragEnter(CWnd* pWndLock, POINT point);
  // Moves the image; point in client coordinates of the window entered.
  static BOOL DragMove(POINT point);
  // Hides the image until the next DragEnter.
  static BOOL DragLeave(CWnd* pWndLock);
  // Whether the image may be shown at all while dragging.
  static BOOL DragShowNolock(BOOL bShow);
  // Ends the drag and removes the image.
  static void EndDrag();
  // The image being dragged (null when no drag is going on); pShown: on
  // screen now; pTopLeft: where its top left corner is, in screen
  // coordinates.
  static const QImage* GetDragImage(bool* pShown = nullptr, POINT* pTopLeft = nullptr);

 private:
  int m_cx = 0;
  int m_cy = 0;
  std::vector<QImage> m_images;
  int m_overlays[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
