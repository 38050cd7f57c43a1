/*
 * Captures a window as a DIB of a chosen depth. A mode number becomes a bit count and compression,
 * the captured bitmap is packed into a DIB block, and the block is written to a file.
 * CaptureWindowDib takes the same path through a temporary file and loads the result from there.
 */
#include "dialogs/WindowBitmap.h"

#include <QImage>

#include <cstring>
#include <vector>

#include "core/TempFile.h"
#include "display/Dib.h"
#include "gui/WindowCapture.h"

std::unique_ptr<BYTE[]> BitmapToDib(HBITMAP bitmap, int bitCount, DWORD compression) {
  const QImage* image = GetBitmapImage(bitmap);
  if (!image || image->isNull()) return nullptr;
  const QImage argb = image->convertToFormat(QImage::Format_RGB32);
  std::vector<uint32_t> pixels(static_cast<size_t>(argb.width()) * argb.height());
  // Copying by rows packs the pixels tightly, whatever the stride of the image.
  for (int y = 0; y < argb.height(); ++y)
    std::memcpy(&pixels[static_cast<size_t>(y) * argb.width()], argb.constScanLine(y), argb.width() * sizeof(uint32_t));
  const std::vector<BYTE> packed = PackDib(pixels.data(), argb.width(), argb.height(), bitCount, compression);
  if (packed.empty()) return nullptr;
  // The block is returned without its size, which a reader must work out from the DIB header.
  std::unique_ptr<BYTE[]> block(new BYTE[packed.size()]);
  std::memcpy(block.get(), packed.data(), packed.size());
  return block;
}

bool SaveWindowBitmap(CWnd* pWnd, int bitCount, DWORD compression, const char* lpszPath) {
  const HBITMAP bitmap = CaptureWindowBitmap(pWnd);
  if (!bitmap) return false;
  const std::unique_ptr<BYTE[]> dib = BitmapToDib(bitmap, bitCount, compression);
  // Released before the result is tested, so a failed conversion does not leak it.
  DeleteBitmap(bitmap);
  return dib && SaveDibFile(lpszPath, dib.get());
}

// Mode 5, for example, gives 8 bits with kDibRle8. A mode missing from the table, such as 1 or 7,
// returns false and leaves both outputs as they were.
bool CaptureModeFormat(int mode, int& bitCount, DWORD& compression) {
  struct Format {
    int mode, bits;
    DWORD compression;
  };
  static constexpr Format kFormats[] = {{0, 1, kDibRgb},  {2, 4, kDibRgb},  {3, 4, kDibRle4}, {4, 8, kDibRgb},
                                        {5, 8, kDibRle8}, {6, 16, kDibRgb}, {8, 24, kDibRgb}, {10, 32, kDibRgb}};
  for (const Format& f : kFormats)
    if (f.mode == mode) {
      bitCount = f.bits;
      compression = f.compression;
      return true;
    }
  return false;
}

bool CaptureWindowDib(CWnd* pWnd, int mode, CDib& dib) {
  // Emptied first, so a failure before loading does not leave an earlier picture behind.
  dib.Free();
  int bits = 0;
  DWORD compression = 0;
  if (!CaptureModeFormat(mode, bits, compression)) return false;
  // The file goes into a folder of its own: the writer never writes over a
  // file, and nobody else can put one in its place.
  CTempFolder folder("tmp");
  if (!folder.IsValid()) return false;
  const CString path = folder.Child("capture.bmp");
  return SaveWindowBitmap(pWnd, bits, compression, path) && dib.LoadFile(path);
}
