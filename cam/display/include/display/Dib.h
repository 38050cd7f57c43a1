// Device-independent bitmaps in the packed layout of the .bmp format: an
// information header, an optional colour table (with bit-field masks), the
// pixels. CDib holds one such bitmap, loads and writes .bmp files and goes
// through archives; CBitmapInfo carries one information block; the free
// functions size, pack, unpack and write packed bitmaps.
//
// Every reader here checks the header, the masks, the colour table and the
// pixels against the bytes it has: a block that does not hold what its
// header claims is refused and the object is left as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Types.h"

// Compression values of the information header.
constexpr DWORD kDibRgb = 0;
constexpr DWORD kDibRle8 = 1;
constexpr DWORD kDibRle4 = 2;
constexpr DWORD kDibBitFields = 3;
constexpr DWORD kDibJpeg = 4;
constexpr DWORD kDibPng = 5;

constexpr DWORD kDibInfoHeaderSize = 40;
constexpr DWORD kDibFileHeaderSize = 14;
// A 40-byte header, three masks and 256 colours.
constexpr DWORD kBitmapInfoBlockSize = 1076;

// The image size of a 40-byte (or longer) information header: its own field,
// or, when that is 0, |height| x row stride x planes.
DWORD GetDibImageSize(const BYTE* pInfoHeader);
// Colour-table entries after a 40-byte information header: more than 8 bits
// per pixel: colours-used (+3 with bit fields); else colours-used, or 2 to
// the power of the bit count when it is 0.
DWORD GetDibColorCount(const BYTE* pInfoHeader);

// Writes a .bmp file: the 14-byte file header, the header block of the
// packed bitmap (information header, masks, colour table) and its pixels
// (from pPixels, or following the header block when null). An existing file
// is never written over (false). The file appears complete or not at all: it
// is written beside the target under a private name and linked in when every
// byte is on the disk; any failed write gives false and leaves no file.
bool SaveDibFile(const char* lpszPath, const BYTE* pDib, const BYTE* pPixels = nullptr);

// Packs a picture, rows top-down as 0xAARRGGBB, into a new bottom-up packed
// bitmap with a 40-byte header: 1 bit (black and white), 4 bits (the 16
// standard colours; RLE4 when asked), 8 bits (a fixed 256-colour palette;
// RLE8 when asked), 16 bits (5-5-5), 24 or 32 bits. Empty for any other
// depth or compression, or for a picture of no size.
std::vector<BYTE> PackDib(const uint32_t* pArgb, int width, int height, int bitCount, DWORD compression);

// The largest box of the image's aspect inside the box, centred in it.
RECT FitDibRect(const RECT& box, int imageWidth, int imageHeight);

class CArchive;

// Maps an integer point with a 2 x 3 matrix ordered m11, m12, m21, m22, dx,
// dy (x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy), both truncated.
POINT MapPixel(const float matrix[6], int x, int y);

// A bitmap made ready for device contexts: its pixels decoded, rows
// top-down, or its JPEG/PNG bytes. Keeping one spares the decoding when the
// same bitmap is drawn again.
class CDib;

class CDibPicture {
 public:
  // False (emptied) when the bitmap cannot be decoded.
  bool Load(const CDib& dib);
  void Clear();
  bool IsEmpty() const { return m_nWidth <= 0; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  // Bytes held.
  size_t GetMemorySize() const { return m_pixels.size() * 4 + m_encoded.size(); }
  // As CDib::Draw; bBottomUp says the source's y counts from the bottom row.
  // 0 when empty.
  int Draw(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
           DWORD dwRop, bool bBottomUp) const;

 private:
  std::vector<uint32_t> m_pixels;
  std::vector<BYTE> m_encoded;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

class CDib : public CObject {
  DECLARE_SERIAL(CDib)

 public:
  // Ownership flags.
  static constexpr int kOwnsHeader = 1;
  static constexpr int kOwnsPixels = 4;

  CDib() = default;
  ~CDib() override;
  CDib(const CDib&) = delete;
  CDib& operator=(const CDib&) = delete;

  // Attaches the packed bitmap of blockSize bytes at pHeader (pixels in it
  // unless pPixels, of nPixelBytes, is given); the flags say what the object
  // owns afterwards (new[] blocks). False, and nothing changed nor taken,
  // when the header is not understood or the block does not hold the masks,
  // the colour table and the pixels it describes.
  bool Attach(BYTE* pHeader, DWORD blockSize, BYTE* pPixels, DWORD nPixelBytes, int flags);
  // Reads a .bmp file; false (object unchanged) when it cannot be read, is
  // not a bitmap or does not hold what its headers claim.
  bool LoadFile(const char* lpszPath);
  // Writes the bitmap with SaveDibFile; false with nothing attached.
  bool SaveFile(const char* lpszPath) const;
  void Free();
  void Serialize(CArchive& ar) override;

  bool IsEmpty() const { return m_pHeader == nullptr; }
  const CString& GetPath() const { return m_strPath; }
  const CString& GetName() const { return m_strName; }
  const BYTE* GetHeader() const { return m_pHeader; }
  const BYTE* GetPixels() const { return m_pPixels; }
  DWORD GetBlockSize() const { return m_nBlockSize; }
  int GetWidth() const { return m_nWidth; }
  // Always positive; IsTopDown tells the row order.
  int GetHeight() const { return m_nHeight; }
  bool IsTopDown() const { return m_bTopDown; }
  int GetBitCount() const { return m_nBitCount; }
  int GetPlanes() const { return m_nPlanes; }
  DWORD GetCompression() const { return m_nCompression; }
  DWORD GetImageSize() const { return m_nImageSize; }
  DWORD GetColorCount() const { return m_nColors; }
  // Entries of 4 bytes (3 for a core header), blue, green, red.
  const BYTE* GetColorTable() const { return m_pColors; }
  int GetColorEntrySize() const { return m_nColorEntry; }
  // Red, green, blue masks (bit fields only; else 0).
  const DWORD* GetMasks() const { return m_masks; }
  int GetStride() const { return m_nStride; }
  // Offset of the top row from the pixel start and the step to the next
  // row down (negative for bottom-up bitmaps).
  long GetFirstRow() const { return m_nFirstRow; }
  int GetRowStep() const { return m_nRowStep; }
  double GetXPelsPerMeter() const { return m_dXPels; }
  double GetYPelsPerMeter() const { return m_dYPels; }
  // Sets both resolutions, also in an information header (rounded) so that
  // the archive keeps them.
  void SetPelsPerMeter(double x, double y);

  // The picture, rows top-down as 0xFFRRGGBB, width x height; false (out
  // emptied) for JPEG/PNG content or RLE data that runs past its bytes.
  bool Decode(std::vector<uint32_t>& argb) const;

  // Stretches the source rectangle onto the destination (logical units; the
  // source's top-left corner lands on (x, y)) with SRCCOPY, SRCINVERT or
  // DSTINVERT. The source's y counts rows as the bitmap stores them: from
  // the bottom row of a bottom-up bitmap, from the top row of a top-down
  // one. Returns the rows drawn; -1 without a bitmap. The decoded pixels
  // are kept for the next drawing until the pixels change.
  int Draw(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
           DWORD dwRop) const;

  // Pixel formats, by bit count, compression and masks.
  enum Format : int {
    kFormat1 = 0, kFormat2 = 1, kFormat4 = 2, kFormatRle4 = 3, kFormat8 = 4, kFormatRle8 = 5,
    kFormat555 = 6, kFormat565 = 7, kFormat24 = 8, kFormat888 = 9, kFormat32 = 10,
    kFormat16Masks = 11, kFormat32Masks = 12, kFormatJpeg = 13, kFormatPng = 14,
  };
  // The format code; raises CUserException when there is no bitmap or a
  // block the ownership flags claim is missing.
  int GetFormat() const;
  // JPEG or PNG data.
  bool IsCompressed() const { return m_nFormat == kFormatJpeg || m_nFormat == kFormatPng; }
  // The raw value of the pixel in row y counted from the top: palette index,
  // 16-bit word, b + (g << 8) + (r << 16) for 24 bits, 32-bit word; -1
  // outside the bitmap and for formats without plain pixels (run-length,
  // other masks, JPEG/PNG).
  long GetPixel(int x, int y) const;
  // Stores a raw value in the same layouts; false outside or for the other
  // formats.
  bool SetPixel(int x, int y, DWORD value);
  // The raw pixel value nearest a colour (0x00BBGGRR) in this format.
  DWORD PixelOfColour(COLORREF colour) const;
  // A new bitmap holding the picture turned counter-clockwise by the angle
  // (radians) about its corner, the area the picture does not reach filled
  // with the background. Run-length and masked pictures are turned as 32
  // bits. Null without pixels to turn (none, JPEG/PNG).
  std::unique_ptr<CDib> CreateRotatedBitmap(double angle, COLORREF background) const;

  // Image entities using the bitmap.
  int GetUseCount() const { return m_nUseCount; }
  void AddUse() { ++m_nUseCount; }
  void ReleaseUse() { --m_nUseCount; }

 private:
  struct Layout;
  static bool ParseLayout(const BYTE* pHeader, DWORD blockSize, const BYTE* pPixels, DWORD nPixelBytes,
                          Layout& out);

  CString m_strPath;
  CString m_strName;
  int m_nFlags = 0;
  BYTE* m_pHeader = nullptr;
  BYTE* m_pPixels = nullptr;
  DWORD m_nBlockSize = 0;
  DWORD m_nExtraSize = 0;
  const BYTE* m_pColors = nullptr;
  int m_nColorEntry = 4;
  DWORD m_masks[3] = {0, 0, 0};
  int m_nWidth = 0;
  int m_nHeight = 0;
  bool m_bTopDown = false;
  int m_nPlanes = 1;
  int m_nBitCount = 1;
  DWORD m_nCompression = kDibRgb;
  DWORD m_nImageSize = 0;
  DWORD m_nColors = 0;
  double m_dXPels = 0.0;
  double m_dYPels = 0.0;
  int m_nStride = 0;
  long m_nFirstRow = 0;
  int m_nRowStep = 0;
  int m_nPlanesBits = 1;
  int m_nFormat = 0;
  int m_nUseCount = 0;
  mutable std::unique_ptr<CDibPicture> m_pPicture;
};

// One bitmap information block: a 40-byte header and room for three masks
// and 256 colours, zeroed at construction.
class CBitmapInfo : public CObject {
  DECLARE_SERIAL(CBitmapInfo)

 public:
  CBitmapInfo();
  // Clears the block and fills the header (size 40, one plane) and the
  // default colours: the 16 standard colours for 2 and 4 bits, a 6 x 6 x 6
  // cube for 8 (the other 40 black), the 5-5-5 and 8-8-8 masks for 16 and
  // 32 bits with bit fields.
  void Init(int width, int height, int bitCount, DWORD compression);
  // A stored length above the block's size fails the read (CArchiveException)
  // and leaves the block as it was.
  void Serialize(CArchive& ar) override;

  BYTE* GetData() { return m_block; }
  const BYTE* GetData() const { return m_block; }

 private:
  BYTE m_block[kBitmapInfoBlockSize];
};

void RegisterDibClasses();
