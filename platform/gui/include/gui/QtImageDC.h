// CQtImageDC: a device context that draws into an image in memory (Qt's
// QImage through QPainter), for bitmap export, pictures written to PNG and
// the backing image of a view. Antialiasing is off so that every pixel is
// either the pen's or untouched, and the raster operations act on the
// pixels as the classic ones do: drawing the same thing twice with
// R2_XORPEN or R2_NOTXORPEN leaves the image as it was.
//
// Lines leave out their last pixel and rectangles their right and bottom
// edge, as the classic context does, so joined chords and adjacent boxes do
// not overlap.
//
// It draws into an image of its own, or into one that it is given (the
// backing image of a window); contexts of windows derive from it and learn
// of every pixel area drawn on through OnDrawn.
//
// Constructing one creates the process's Qt application object when there
// is none yet (on the offscreen platform when no display is set).
#pragma once

#include <memory>
#include <vector>

#include "core/DeviceContext.h"

class QImage;
class QPainter;

// Colour of a pixel outside the image.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

class CQtImageDC : public CDC {
 public:
  // An image of width × height pixels filled with the background, at dpi
  // pixels per inch. Sizes below 1 give an image of 1 pixel.
  CQtImageDC(int width, int height, COLORREF background = RGB(255, 255, 255), int dpi = 96);
  // Draws into target, which must outlive the context and keep its size.
  explicit CQtImageDC(QImage& target, int dpi = 96);
  ~CQtImageDC() override;

  int GetWidth() const;
  int GetHeight() const;
  // Device pixel; CLR_INVALID outside the image.
  COLORREF GetPixel(int x, int y) const;
  void Fill(COLORREF color);
  const QImage& GetImage() const;

  // The image as a PNG file's bytes.
  std::vector<BYTE> EncodePng() const;
  // Writes the PNG through a temporary file that replaces path only when
  // complete; throws CFileException when the file cannot be written.
  void WritePng(const char* path) const;

 protected:
  void OnLine(POINT from, POINT to) override;
  void OnRectangle(const RECT& rect) override;
  void OnFigures(const std::vector<Figure>& figures, bool bFill, bool bStroke) override;
  void OnText(POINT ref, const RECT& box, const CString& text) override;
  void OnInvertRect(const RECT& rect) override;
  // Pixels go straight in; JPEG and PNG bytes through Qt's image readers
  // (nothing drawn when they cannot be read).
  void OnStretchDIBits(const RECT& destination, const RECT& source, const DIBPICTURE& picture,
                       DWORD dwRop) override;
  SIZE MeasureText(const CString& text) const override;
  SIZE GetSurfaceSize() const override;

  // After every output: the device pixels it may have changed (may reach
  // outside the image).
  virtual void OnDrawn(const RECT& device) {}
  // The image and its painter, for drawing operations of derived contexts.
  QImage& Image();
  QPainter& Painter();
  // Ends the painting; later operations draw nothing.
  void EndDrawing();

 private:
  struct Impl;
  void BeginDrawing(int dpi);
  // Sets the painter's pen, brush and composition for the current
  // attributes; false when the raster operation draws nothing.
  bool PreparePainter(bool bPen, bool bBrush);
  RECT ToDevice(const RECT& rect) const;
  // How far a pen's pixels reach beyond its centre line.
  int PenReach() const;

  std::unique_ptr<Impl> m_p;
};
