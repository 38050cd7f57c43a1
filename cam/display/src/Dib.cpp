/*
 * Loads, saves, packs, decodes, rotates and draws bitmaps held as a block of header, masks or
 * colour table, and pixels. A block enters a CDib through Attach(), which has ParseLayout() check
 * it before members change; LoadFile(), Serialize() and the rotation take this way. From then on
 * m_nFirstRow and m_nRowStep hide whether rows are stored top-down or bottom-up. Decode() expands
 * pixels to top-down ARGB, which Draw() keeps in a CDibPicture until SetPixel() or Free() drops
 * it. PackDib() goes the other way, and SaveDibFile() writes a block out under a name that must
 * not exist yet.
 */
#include "display/Dib.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <new>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "norvat/Folder.h"

IMPLEMENT_SERIAL(CDib, CObject, 1)
IMPLEMENT_SERIAL(CBitmapInfo, CObject, 1)

void RegisterDibClasses() { CRuntimeClass::Register({RUNTIME_CLASS(CDib), RUNTIME_CLASS(CBitmapInfo)}); }

namespace {

// Bitmap fields are little-endian and may lie at odd addresses, so they are put together byte by
// byte. The top byte is widened before its shift because a value of 128 or more would run into the
// sign bit of an int.
DWORD Rd32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
WORD Rd16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
void Wr32(BYTE* p, DWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
void Wr16(BYTE* p, WORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}

bool IsCoreHeader(const BYTE* h) { return Rd32(h) == 12; }

// Bytes of one stored row, padded to a multiple of four. Five pixels of 24 bits are 120 bits, (120
// + 31) / 32 gives 4 words, hence 16 bytes where the pixels themselves need 15.
uint64_t StrideOf(int64_t width, int bitCount) { return static_cast<uint64_t>((width * bitCount + 31) / 32) * 4; }

// Entries of the colour table proper (masks not counted).
uint64_t TableEntries(int bitCount, DWORD colorsUsed) {
  // Above 8 bits a table is optional and exists just as far as the header counts it. At 8 bits or
  // fewer a count of 0 means the full table, such as 16 entries for 4 bits.
  if (bitCount > 8) return colorsUsed;
  return colorsUsed ? colorsUsed : (1u << bitCount);
}

// The 16 standard colours, then a 6x6x6 cube and 24 greys for 256 colours.
constexpr uint32_t kStandard16[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                      0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                      0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

uint32_t Palette256(int i) {
  if (i < 16) return kStandard16[i];
  // Cube entries count blue fastest, then green, then red, in steps of 51. Index 17 gives k = 1
  // and the colour 0x000033; index 231 gives k = 215, which is 5, 5, 5 and so white.
  if (i < 232) {
    const int k = i - 16;
    const uint32_t r = (k / 36) * 51, g = (k / 6 % 6) * 51, b = (k % 6) * 51;
    return (r << 16) | (g << 8) | b;
  }
  // The greys run from 8 at index 232 to 238 at index 255, in steps of 10.
  const uint32_t v = 8 + (i - 232) * 10;
  return (v << 16) | (v << 8) | v;
}

int Distance(uint32_t a, uint32_t b) {
  const int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
  const int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
  const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// The comparison is strict, so of two equally near colours the lower index wins.
int Nearest16(uint32_t c) {
  int best = 0;
  for (int i = 1; i < 16; ++i)
    if (Distance(c, kStandard16[i]) < Distance(c, kStandard16[best])) best = i;
  return best;
}

int Nearest256(uint32_t c) {
  const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
            b = static_cast<int>(c & 0xFF);
  // The best cube entry is found by rounding each channel to its nearest step instead of
  // searching: 100 gives (100 + 25) / 51 = 2, the step of value 102. The nearest grey and the
  // nearest standard colour then replace it only when strictly closer. For 0x646464 the grey 98 is
  // as far off as 102, so the cube entry stays.
  int best = 16 + ((r + 25) / 51) * 36 + ((g + 25) / 51) * 6 + (b + 25) / 51;
  const int grey = std::clamp(((r + g + b) / 3 - 8 + 5) / 10, 0, 23);
  if (Distance(c, Palette256(232 + grey)) < Distance(c, Palette256(best))) best = 232 + grey;
  const int standard = Nearest16(c);
  if (Distance(c, kStandard16[standard]) < Distance(c, Palette256(best))) best = standard;
  return best;
}

// Runs of equal indexes of one row, as (count, value) pairs; 4-bit values
// fill both halves of the byte.
void EncodeRleRow(const std::vector<BYTE>& row, bool bNibbles, std::vector<BYTE>& out) {
  size_t x = 0;
  while (x < row.size()) {
    // A run stops at 255 because its length is stored in one byte; a longer one goes on as a new
    // pair. With 4-bit values the row 5, 5, 5, 2 becomes the bytes 03 55 01 22.
    size_t n = 1;
    while (x + n < row.size() && n < 255 && row[x + n] == row[x]) ++n;
    out.push_back(static_cast<BYTE>(n));
    out.push_back(bNibbles ? static_cast<BYTE>((row[x] << 4) | row[x]) : row[x]);
    x += n;
  }
}

// RLE8/RLE4 data into one index per pixel, rows bottom-up as stored.
bool DecodeRle(const BYTE* p, size_t n, int width, int height, bool bNibbles, std::vector<BYTE>& index) {
  // Pixels that the data jumps over, or that come after an early end mark, keep index 0.
  index.assign(static_cast<size_t>(width) * height, 0);
  int x = 0, y = 0;
  size_t i = 0;
  // Pixels past the right edge are dropped, but x still advances. An overlong run therefore does
  // not spill into the next row.
  auto put = [&](int value) {
    if (x < width && y < height) index[static_cast<size_t>(y) * width + x] = static_cast<BYTE>(value);
    ++x;
  };
  while (y < height) {
    // Data that runs out before the end mark or the last row makes the whole decode fail.
    if (i + 2 > n) return false;
    const BYTE count = p[i], value = p[i + 1];
    i += 2;
    if (count) {
      for (int k = 0; k < count; ++k) put(bNibbles ? ((k & 1) ? value & 0xF : value >> 4) : value);
      continue;
    }
    // A count of 0 makes the second byte a command: 0 ends the row, 1 ends the bitmap, 2 moves the
    // position by the next two bytes, and a larger value announces that many literal pixels.
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (i + 2 > n) return false;
      x += p[i];
      y += p[i + 1];
      i += 2;
    } else {
      const size_t bytes = bNibbles ? (value + 1u) / 2 : value;
      // Literal pixels are padded to an even number of bytes. Five 4-bit pixels take 3 bytes and
      // use up 4.
      const size_t padded = (bytes + 1) & ~size_t(1);
      if (i + bytes > n) return false;
      for (int k = 0; k < value; ++k) put(bNibbles ? ((k & 1) ? p[i + k / 2] & 0xF : p[i + k / 2] >> 4) : p[i + k]);
      // The pad byte may be absent at the very end of the data, so the step is limited to what is
      // left.
      i += std::min(padded, n - i);
    }
  }
  return true;
}

// Moves the masked bits down to bit 0 and scales them to 0..255. For the mask 0x7E0 the shift is 5
// and top is 63, so a field value of 32 becomes 32 * 255 / 63 = 129. The product is formed in 64
// bits because a wide mask would overflow 32.
uint32_t MaskChannel(DWORD pixel, DWORD mask) {
  // Without this test an empty mask would keep the loop below looking for a set bit that does not
  // exist.
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const DWORD top = mask >> shift;
  return static_cast<uint32_t>(static_cast<uint64_t>((pixel & mask) >> shift) * 255 / top);
}

// Header block length (information header, masks, colour table) and image
// size of a packed bitmap, by its own header size; 0 when not understood.
DWORD HeaderBlockLength(const BYTE* pDib) {
  const DWORD size = Rd32(pDib);
  if (size == 12) {
    const int bits = Rd16(pDib + 10);
    // Tables behind the 12-byte header have three bytes per entry, so 8 bits give 12 + 768 = 780
    // bytes.
    return 12 + (bits <= 8 ? 3u << bits : 0u);
  }
  // GetDibColorCount() counts the three masks as entries too, which works since a mask is as long
  // as a colour entry.
  if (size == kDibInfoHeaderSize) return kDibInfoHeaderSize + 4 * GetDibColorCount(pDib);
  // These longer headers contain the masks themselves, so just the colour table is added and
  // GetDibColorCount() would count 12 bytes too many.
  if (size == 108 || size == 124) return size + 4 * static_cast<DWORD>(TableEntries(Rd16(pDib + 14), Rd32(pDib + 32)));
  return 0;
}

// The format code of a bit count, compression and masks (red, green,
// blue); -1 when the compression does not fit the bit count.
int FormatOf(int bits, DWORD compression, const DWORD masks[3]) {
  const bool fields = compression == kDibBitFields;
  if (compression != kDibRgb && !fields && compression != kDibRle4 && compression != kDibRle8 &&
      compression != kDibJpeg && compression != kDibPng)
    return -1;
  // JPEG and PNG data must come with a bit count of 0, and a bit count of 0 must come with one of
  // them.
  if ((compression == kDibJpeg || compression == kDibPng) != (bits == 0)) return -1;
  if (fields && bits != 16 && bits != 32) return -1;
  if ((compression == kDibRle4 && bits != 4) || (compression == kDibRle8 && bits != 8)) return -1;
  switch (bits) {
    case 0: return compression == kDibJpeg ? CDib::kFormatJpeg : CDib::kFormatPng;
    case 1: return CDib::kFormat1;
    case 2: return CDib::kFormat2;
    case 4: return compression == kDibRle4 ? CDib::kFormatRle4 : CDib::kFormat4;
    case 8: return compression == kDibRle8 ? CDib::kFormatRle8 : CDib::kFormat8;
    case 16:
      if (!fields) return CDib::kFormat555;
      // Masks that spell out the usual layout are reported as the plain format, so such pictures
      // keep direct pixel access. Other masks get a format of their own and have to go through
      // Decode().
      if (masks[2] == 0x1F && masks[1] == 0x3E0 && masks[0] == 0x7C00) return CDib::kFormat555;
      if (masks[2] == 0x1F && masks[1] == 0x7E0 && masks[0] == 0xF800) return CDib::kFormat565;
      return CDib::kFormat16Masks;
    case 24: return CDib::kFormat24;
    case 32:
      if (!fields) return CDib::kFormat888;
      if (masks[2] == 0xFF && masks[1] == 0xFF00 && masks[0] == 0xFF0000) return CDib::kFormat888;
      return CDib::kFormat32Masks;
    default: return -1;
  }
}

bool HasPlainPixels(int format) {
  // This depends on the numeric order of the format codes: kFormat16Masks and everything above it
  // is refused, as are the two run-length formats. A new code has to be placed with that in mind.
  return format != CDib::kFormatRle4 && format != CDib::kFormatRle8 && format < CDib::kFormat16Masks;
}

// The same colours in the same order as kStandard16, but as blue, green, red bytes that can be
// copied straight into a colour table.
constexpr BYTE kStandard16Bgr[16][3] = {{0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},
                                        {128, 0, 0},   {128, 0, 128},   {128, 128, 0},   {192, 192, 192},
                                        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},     {0, 255, 255},
                                        {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255}};

// Together with the process id this keeps temporary names apart, also between threads saving at
// the same time.
std::atomic<unsigned> g_tempCounter{0};

// A write may take just part of the data, so the rest is offered again until nothing is left. An
// interrupted call is repeated; a result of 0 counts as failure, or the loop might not end.
bool WriteAll(int fd, const BYTE* p, size_t n) {
  while (n) {
    const ssize_t done = ::write(fd, p, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    p += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

}  // namespace

DWORD GetDibImageSize(const BYTE* h) {
  if (IsCoreHeader(h)) {
    // The height is read as a signed 16-bit value and its magnitude is used, as a negative one
    // merely marks top-down rows.
    return static_cast<DWORD>(static_cast<int16_t>(Rd16(h + 6)) < 0 ? -static_cast<int16_t>(Rd16(h + 6))
                                                                     : Rd16(h + 6)) *
           static_cast<DWORD>(StrideOf(Rd16(h + 4), Rd16(h + 10))) * Rd16(h + 8);
  }
  // A stated size wins over the computed one. Run-length data depends on this, as its length does
  // not follow from width and height.
  if (const DWORD size = Rd32(h + 20)) return size;
  const int64_t height = static_cast<int32_t>(Rd32(h + 8));
  const int64_t width = static_cast<int32_t>(Rd32(h + 4));
  return static_cast<DWORD>((height < 0 ? -height : height) * ((Rd16(h + 14) * width + 31) / 32) *
                            Rd16(h + 12) * 4);
}

DWORD GetDibColorCount(const BYTE* h) {
  if (IsCoreHeader(h)) return Rd16(h + 10) <= 8 ? 1u << Rd16(h + 10) : 0u;
  const int bits = Rd16(h + 14);
  const DWORD used = Rd32(h + 32);
  // The masks count as three further entries, so multiplying the result by 4 gives the bytes
  // between a 40-byte header and the pixels.
  if (bits > 8) return used + (Rd32(h + 16) == kDibBitFields ? 3 : 0);
  return static_cast<DWORD>(TableEntries(bits, used));
}

bool SaveDibFile(const char* lpszPath, const BYTE* pDib, const BYTE* pPixels) {
  if (!lpszPath || !*lpszPath || !pDib) return false;
  const DWORD headerLength = HeaderBlockLength(pDib);
  if (!headerLength) return false;
  const DWORD imageSize = GetDibImageSize(pDib);
  // Without separate pixels the block is taken as packed, with the image directly behind the
  // colour table.
  if (!pPixels) pPixels = pDib + headerLength;
  struct stat st;
  // An existing name is refused early. lstat() does not follow links, so a symbolic link with no
  // target counts as taken as well.
  if (::lstat(lpszPath, &st) == 0) return false;

  const std::string target(lpszPath);
  const size_t slash = target.rfind('/');
  // The temporary file goes into the target's own folder because a hard link cannot cross file
  // systems. For "a/b.bmp" the folder is "a/", and for a bare name it is ".".
  const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + (slash == std::string::npos ? "/" : "") + ".~bmp" + std::to_string(::getpid()) + "_" +
           std::to_string(g_tempCounter++);
    // O_EXCL makes a name that is already in use fail instead of opening that file. That failure
    // alone is worth another attempt; other errors would come back with the next name too.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  BYTE fileHeader[kDibFileHeaderSize] = {'B', 'M'};
  // The first field is the length of the whole file, the second the distance from its start to the
  // pixels.
  Wr32(fileHeader + 2, kDibFileHeaderSize + headerLength + imageSize);
  Wr32(fileHeader + 10, kDibFileHeaderSize + headerLength);
  // The data is flushed to disk before the file gets its final name, so that name does not show up
  // on a half-written picture.
  bool ok = WriteAll(fd, fileHeader, sizeof fileHeader) && WriteAll(fd, pDib, headerLength) &&
            WriteAll(fd, pPixels, imageSize) && ::fsync(fd) == 0;
  // close() stands first in the condition so that it runs even after a failed write; its own error
  // also counts.
  ok = (::close(fd) == 0) && ok;
  // The finished file is linked in under its name only if that name is
  // still free: a file that appeared meanwhile is not written over.
  if (ok) {
    ok = ::link(temp.c_str(), lpszPath) == 0;
    // A file system without hard links lands here and gets a rename that refuses to replace. The
    // rename uses up the temporary name, so the unlink below is skipped.
    if (!ok && errno != EEXIST && ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, lpszPath, RENAME_NOREPLACE) == 0)
      return true;
  }
  ::unlink(temp.c_str());
  return ok;
}

// Takes pixels top row first and returns header, table and bottom-up rows in one block. An empty
// vector means the arguments were refused: no pixels, an odd bit count, run-length coding that
// does not match the depth, or plain rows above 0x7FFFFFFF bytes.
std::vector<BYTE> PackDib(const uint32_t* pArgb, int width, int height, int bitCount, DWORD compression) {
  if (!pArgb || width <= 0 || height <= 0) return {};
  const bool rle8 = compression == kDibRle8, rle4 = compression == kDibRle4;
  if (compression != kDibRgb && !(rle8 && bitCount == 8) && !(rle4 && bitCount == 4)) return {};
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return {};
  const uint64_t stride = StrideOf(width, bitCount);
  if (stride * height > 0x7FFFFFFF) return {};

  const DWORD colors = bitCount <= 8 ? 1u << bitCount : 0u;
  std::vector<BYTE> dib(kDibInfoHeaderSize + 4 * colors);
  Wr32(&dib[0], kDibInfoHeaderSize);
  Wr32(&dib[4], static_cast<DWORD>(width));
  Wr32(&dib[8], static_cast<DWORD>(height));
  Wr16(&dib[12], 1);
  Wr16(&dib[14], static_cast<WORD>(bitCount));
  Wr32(&dib[16], compression);
  for (DWORD i = 0; i < colors; ++i) {
    const uint32_t c = bitCount == 1 ? (i ? 0xFFFFFF : 0) : bitCount == 4 ? kStandard16[i] : Palette256(static_cast<int>(i));
    Wr32(&dib[kDibInfoHeaderSize + 4 * i], c);
  }
  auto indexOf = [bitCount](uint32_t c) -> BYTE {
    if (bitCount == 1) {
      // The weights add up to 1000, so the result stays within 0..255. Pure green gives 149 and
      // becomes white, pure red gives 76 and becomes black.
      const int luminance = (299 * ((c >> 16) & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * (c & 0xFF)) / 1000;
      return luminance >= 128 ? 1 : 0;
    }
    return static_cast<BYTE>(bitCount == 4 ? Nearest16(c) : Nearest256(c));
  };

  const size_t headerLength = dib.size();
  std::vector<BYTE> index(static_cast<size_t>(width));
  // The rows must start out as zero because the 1-bit and 4-bit cases below OR their pixels in.
  // Run-length rows have no fixed length and are appended instead.
  if (!rle4 && !rle8) dib.resize(headerLength + stride * height, 0);
  for (int row = 0; row < height; ++row) {  // stored rows bottom-up
    const uint32_t* src = pArgb + static_cast<size_t>(height - 1 - row) * width;
    if (rle4 || rle8) {
      for (int x = 0; x < width; ++x) index[x] = indexOf(src[x]);
      EncodeRleRow(index, rle4, dib);
      dib.push_back(0);
      // The pair 0, 0 closes a row and 0, 1 closes the bitmap after the last one, as DecodeRle()
      // expects.
      dib.push_back(row + 1 < height ? 0 : 1);
      continue;
    }
    BYTE* dst = &dib[headerLength + stride * row];
    for (int x = 0; x < width; ++x) {
      const uint32_t c = src[x];
      const BYTE r = static_cast<BYTE>(c >> 16), g = static_cast<BYTE>(c >> 8), b = static_cast<BYTE>(c);
      switch (bitCount) {
        // The leftmost pixel sits in the highest bits: x = 2 is shifted by 5, and in the 4-bit
        // case an even x takes the upper half of the byte.
        case 1: dst[x / 8] |= static_cast<BYTE>(indexOf(c) << (7 - x % 8)); break;
        case 4: dst[x / 2] |= static_cast<BYTE>(indexOf(c) << ((x & 1) ? 0 : 4)); break;
        case 8: dst[x] = indexOf(c); break;
        // Five bits per channel remain. 0xFF8040 gives 31, 16 and 8, which combine to 0x7E08.
        case 16: Wr16(dst + 2 * x, static_cast<WORD>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))); break;
        case 24: dst[3 * x] = b, dst[3 * x + 1] = g, dst[3 * x + 2] = r; break;
        default: Wr32(dst + 4 * x, c & 0xFFFFFF); break;
      }
    }
  }
  // The image size is filled in last, since the length of run-length data is not known earlier.
  Wr32(&dib[20], static_cast<DWORD>(dib.size() - headerLength));
  return dib;
}

// Largest centred rectangle with the image's proportions. A square image in a 200 by 100 box gets
// w = 100 and runs from left + 50 to left + 150 at full height. An empty box or image yields an
// empty rectangle at the box's top left corner.
RECT FitDibRect(const RECT& box, int imageWidth, int imageHeight) {
  const int boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
  if (imageWidth <= 0 || imageHeight <= 0 || boxWidth <= 0 || boxHeight <= 0) return RECT{box.left, box.top, box.left, box.top};
  const double aspect = static_cast<double>(imageWidth) / imageHeight;
  RECT r = box;
  if (static_cast<double>(boxWidth) / boxHeight > aspect) {
    const int w = static_cast<int>(boxHeight * aspect + 0.5);
    r.left = box.left + (boxWidth - w) / 2;
    r.right = r.left + w;
  } else {
    const int h = static_cast<int>(boxWidth / aspect + 0.5);
    r.top = box.top + (boxHeight - h) / 2;
    r.bottom = r.top + h;
  }
  return r;
}

// ---------------------------------------------------------------- CDib

struct CDib::Layout {
  // Both pointers of this struct point into memory of the caller; nothing here is owned.
  const BYTE* colors = nullptr;
  int colorEntry = 4;
  DWORD masks[3] = {0, 0, 0};
  int width = 0, height = 0;
  bool topDown = false;
  int planes = 1, bitCount = 1;
  DWORD compression = kDibRgb, imageSize = 0, colorCount = 0;
  double xPels = 0.0, yPels = 0.0;
  const BYTE* pixels = nullptr;
  int stride = 0;
  int format = 0;
};

// Works out where the parts of a block lie and refuses it unless they fit into the given lengths.
// With pPixels null the pixels are expected behind the table and measured against blockSize,
// otherwise against nPixelBytes. After a false return, out may be partly filled and must not be
// used.
bool CDib::ParseLayout(const BYTE* h, DWORD blockSize, const BYTE* pPixels, DWORD nPixelBytes, Layout& out) {
  if (!h || blockSize < 12) return false;
  const DWORD headerSize = Rd32(h);
  int64_t width = 0, height = 0;
  uint64_t tableOffset = headerSize, entries = 0;
  if (headerSize == 12) {
    width = Rd16(h + 4);
    height = static_cast<int16_t>(Rd16(h + 6));
    out.planes = Rd16(h + 8);
    out.bitCount = Rd16(h + 10);
    out.colorEntry = 3;
    entries = out.bitCount <= 8 ? 1u << std::min(out.bitCount, 8) : 0;
  } else if (headerSize == 40 || headerSize == 108 || headerSize == 124) {
    if (blockSize < headerSize) return false;
    width = static_cast<int32_t>(Rd32(h + 4));
    height = static_cast<int32_t>(Rd32(h + 8));
    out.planes = Rd16(h + 12);
    out.bitCount = Rd16(h + 14);
    out.compression = Rd32(h + 16);
    out.imageSize = Rd32(h + 20);
    out.xPels = static_cast<int32_t>(Rd32(h + 24));
    out.yPels = static_cast<int32_t>(Rd32(h + 28));
    entries = out.bitCount == 0 ? Rd32(h + 32) : TableEntries(std::min(out.bitCount, 9), Rd32(h + 32));
    if (out.compression == kDibBitFields) {
      // Behind a 40-byte header the masks take 12 bytes and push the colour table back. The longer
      // headers hold them at the same offset 40 inside themselves, so reading works alike for
      // both.
      if (headerSize == 40) tableOffset += 12;
      if (tableOffset > blockSize) return false;
      for (int i = 0; i < 3; ++i) out.masks[i] = Rd32(h + 40 + 4 * i);
    }
  } else {
    return false;
  }
  const int bits = out.bitCount;
  const bool compressed = out.compression == kDibJpeg || out.compression == kDibPng;
  if (bits == 0 ? !compressed : (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return false;
  // INT32_MIN is refused because its magnitude does not fit the int height.
  if (width < 0 || height == INT32_MIN || out.planes == 0) return false;

  // The entry count comes from the header and can be near 2^32, so the size is formed in 64 bits,
  // where it cannot wrap around and pass the check.
  const uint64_t tableBytes = entries * static_cast<uint64_t>(out.colorEntry);
  if (tableOffset + tableBytes > blockSize) return false;
  out.colors = h + tableOffset;
  out.colorCount = static_cast<DWORD>(entries);
  uint64_t available = nPixelBytes;
  if (!pPixels) {
    pPixels = h + tableOffset + tableBytes;
    available = blockSize - tableOffset - tableBytes;
  }
  out.pixels = pPixels;
  out.width = static_cast<int>(width);
  out.topDown = height < 0;
  out.height = static_cast<int>(height < 0 ? -height : height);
  out.format = FormatOf(bits, out.compression, out.masks);
  if (out.format < 0) return false;
  const uint64_t stride = StrideOf(width, bits);
  const uint64_t plain = stride * out.height * out.planes;
  if (stride > INT32_MAX || plain > 0xFFFFFFFFu) return false;
  out.stride = static_cast<int>(stride);
  if (out.imageSize == 0) out.imageSize = static_cast<DWORD>(plain);
  // Plain rows are measured by the computed size, whatever size the header states. Compressed data
  // is measured by the stated size, or by the plain size if the header gave 0.
  const bool packed = out.compression == kDibRgb || out.compression == kDibBitFields;
  return (packed ? plain : out.imageSize) <= available;
}

CDib::~CDib() { Free(); }

// The ownership flags decide what is deleted. A packed block is marked kOwnsHeader alone, since
// its pixels lie inside the same allocation and go with it.
void CDib::Free() {
  m_pPicture.reset();
  if (m_nFlags & kOwnsPixels) delete[] m_pPixels;
  if (m_nFlags & kOwnsHeader) delete[] m_pHeader;
  m_pHeader = m_pPixels = nullptr;
  m_pColors = nullptr;
  m_nFlags = 0;
  m_nBlockSize = m_nExtraSize = 0;
}

// The new block is parsed before Free(), so a refusal keeps the old picture and leaves the block
// with the caller. On success ownership follows flags. The block must not be one this object
// already owns, because Free() would delete it before it is taken over.
bool CDib::Attach(BYTE* pHeader, DWORD blockSize, BYTE* pPixels, DWORD nPixelBytes, int flags) {
  Layout layout;
  if (!ParseLayout(pHeader, blockSize, pPixels, nPixelBytes, layout)) return false;
  Free();
  m_nFlags = flags;
  m_pHeader = pHeader;
  m_nBlockSize = blockSize;
  m_pPixels = const_cast<BYTE*>(layout.pixels);
  m_pColors = layout.colors;
  m_nColorEntry = layout.colorEntry;
  std::copy(layout.masks, layout.masks + 3, m_masks);
  m_nWidth = layout.width;
  m_nHeight = layout.height;
  m_bTopDown = layout.topDown;
  m_nPlanes = layout.planes;
  m_nBitCount = layout.bitCount;
  m_nCompression = layout.compression;
  m_nImageSize = layout.imageSize;
  m_nColors = layout.colorCount;
  m_dXPels = layout.xPels;
  m_dYPels = layout.yPels;
  m_nStride = layout.stride;
  m_nRowStep = m_bTopDown ? m_nStride : -m_nStride;
  // For a bottom-up picture of 3 rows and stride 8 the first row lies at offset 16 and the step is
  // -8, so y = 2 ends at offset 0. With this the pixel methods can treat y = 0 as the top row in
  // both orders.
  m_nFirstRow = m_bTopDown || m_nHeight == 0 ? 0 : static_cast<long>(m_nHeight - 1) * m_nStride;
  m_nPlanesBits = m_nPlanes * m_nBitCount;
  m_nFormat = layout.format;
  return true;
}

bool CDib::LoadFile(const char* lpszPath) {
  if (!lpszPath || !*lpszPath) return false;
  // Non-blocking, so that a pipe or device given as the name is refused
  // by the check below instead of waiting for a writer.
  const int fd = ::open(lpszPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  BYTE fileHeader[kDibFileHeaderSize];
  std::unique_ptr<BYTE[]> block;
  size_t got = 0;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            ::read(fd, fileHeader, sizeof fileHeader) == static_cast<ssize_t>(sizeof fileHeader) &&
            Rd16(fileHeader) == 0x4D42 && Rd32(fileHeader + 2) <= static_cast<uint64_t>(st.st_size);
  if (ok) {
    const DWORD size = Rd32(fileHeader + 2);
    block.reset(new BYTE[size ? size : 1]);
    // The stated size includes the file header, which has been read already. For a file of exactly
    // that size the loop therefore ends on a read of 0, with got smaller than size.
    while (got < size) {
      const ssize_t n = ::read(fd, block.get() + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  // Only the bytes read count: a header claiming more than the file holds
  // is refused by the layout check.
  if (!ok || !Attach(block.get(), static_cast<DWORD>(got), nullptr, 0, kOwnsHeader)) return false;
  // The object owns the block from here on. Until Attach() succeeds the unique_ptr keeps it, so
  // the refusal above frees it.
  block.release();
  m_strPath = lpszPath;
  m_strName = CFolder::GetName(lpszPath);
  m_nExtraSize = 0;
  return true;
}

bool CDib::SaveFile(const char* lpszPath) const {
  if (IsEmpty()) return false;
  return SaveDibFile(lpszPath, m_pHeader, m_pPixels);
}

void CDib::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<uint32_t>(0) << static_cast<int32_t>(m_nFlags) << m_strPath << m_strName
       << static_cast<uint32_t>(m_nBlockSize) << static_cast<uint32_t>(m_nExtraSize);
    if (m_nBlockSize) ar.Write(m_pHeader, m_nBlockSize);
    if (m_nExtraSize) ar.Write(m_pPixels, m_nExtraSize);
    return;
  }
  uint32_t ignored = 0, blockSize = 0, extraSize = 0;
  int32_t flags = 0;
  CString path, name;
  ar >> ignored >> flags >> path >> name >> blockSize >> extraSize;
  // The block is read in pieces so that a size beyond the archive fails
  // at its end instead of asking for the whole claimed size at once.
  std::vector<BYTE> data;
  while (data.size() < blockSize) {
    const size_t piece = std::min<size_t>(blockSize - data.size(), 1 << 20);
    const size_t at = data.size();
    data.resize(at + piece);
    ar.ReadExact(data.data() + at, static_cast<UINT>(piece));
  }
  // A size of 0 is how an empty picture is stored, and loading it empties this object.
  if (blockSize == 0) {
    Free();
  } else {
    std::unique_ptr<BYTE[]> block(new BYTE[blockSize]);
    std::copy(data.begin(), data.end(), block.get());
    // Stored flags are not taken over: the loaded block is a new allocation, so it is marked as
    // owned here.
    if (!Attach(block.get(), blockSize, nullptr, 0, kOwnsHeader))
      AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
    block.release();
  }
  m_strPath = path;
  m_strName = name;
  m_nExtraSize = 0;
}

// Delivers opaque pixels, top row first. JPEG and PNG pictures return false with argb empty, as
// nothing here unpacks them.
bool CDib::Decode(std::vector<uint32_t>& argb) const {
  argb.clear();
  if (IsEmpty() || m_nBitCount == 0) return false;
  const size_t w = static_cast<size_t>(m_nWidth), h = static_cast<size_t>(m_nHeight);
  auto colour = [this](unsigned i) -> uint32_t {
    // Pixels may hold an index beyond a short colour table; they become opaque black instead of
    // reading past the table.
    if (i >= m_nColors) return 0xFF000000;
    const BYTE* e = m_pColors + static_cast<size_t>(i) * m_nColorEntry;
    return 0xFF000000 | (static_cast<uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0];
  };
  // The run-length rows arrive in stored order, so they are flipped here unless the picture is
  // top-down. m_nFirstRow and m_nRowStep do not apply to them.
  if (m_nCompression == kDibRle8 || m_nCompression == kDibRle4) {
    std::vector<BYTE> index;
    if (!DecodeRle(m_pPixels, m_nImageSize, m_nWidth, m_nHeight, m_nCompression == kDibRle4, index)) return false;
    argb.resize(w * h);
    for (size_t y = 0; y < h; ++y)
      for (size_t x = 0; x < w; ++x) argb[y * w + x] = colour(index[(m_bTopDown ? y : h - 1 - y) * w + x]);
    return true;
  }
  if (m_nCompression != kDibRgb && m_nCompression != kDibBitFields) return false;
  const bool fields = m_nCompression == kDibBitFields;
  argb.resize(w * h);
  for (size_t y = 0; y < h; ++y) {
    const BYTE* row = m_pPixels + m_nFirstRow + static_cast<long>(y) * m_nRowStep;
    for (size_t x = 0; x < w; ++x) {
      uint32_t c = 0;
      switch (m_nBitCount) {
        case 1: c = colour((row[x / 8] >> (7 - x % 8)) & 1); break;
        case 2: c = colour((row[x / 4] >> (6 - 2 * (x % 4))) & 3); break;
        case 4: c = colour((row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF); break;
        case 8: c = colour(row[x]); break;
        case 16: {
          const DWORD v = Rd16(row + 2 * x);
          c = fields ? (MaskChannel(v, m_masks[0]) << 16) | (MaskChannel(v, m_masks[1]) << 8) | MaskChannel(v, m_masks[2])
                     : (MaskChannel(v, 0x7C00) << 16) | (MaskChannel(v, 0x3E0) << 8) | MaskChannel(v, 0x1F);
          break;
        }
        case 24: c = (static_cast<uint32_t>(row[3 * x + 2]) << 16) | (row[3 * x + 1] << 8) | row[3 * x]; break;
        default: {
          const DWORD v = Rd32(row + 4 * x);
          c = fields ? (MaskChannel(v, m_masks[0]) << 16) | (MaskChannel(v, m_masks[1]) << 8) | MaskChannel(v, m_masks[2])
                     : v & 0xFFFFFF;
          break;
        }
      }
      argb[y * w + x] = 0xFF000000 | c;
    }
  }
  return true;
}

POINT MapPixel(const float m[6], int x, int y) {
  // The casts cut towards zero, so 3.9 becomes 3 and -0.4 becomes 0.
  return POINT{static_cast<LONG>(m[0] * x + m[2] * y + m[4]), static_cast<LONG>(m[1] * x + m[3] * y + m[5])};
}

void CDib::SetPelsPerMeter(double x, double y) {
  m_dXPels = x;
  m_dYPels = y;
  // The members keep the exact values while the header gets them rounded to whole numbers. The
  // 12-byte header has no such fields, and writing there would hit the colour table or the pixels.
  if (m_pHeader && Rd32(m_pHeader) >= kDibInfoHeaderSize) {
    Wr32(m_pHeader + 24, static_cast<DWORD>(static_cast<int32_t>(std::lround(x))));
    Wr32(m_pHeader + 28, static_cast<DWORD>(static_cast<int32_t>(std::lround(y))));
  }
}

int CDib::GetFormat() const {
  if (IsEmpty() || m_nFormat < 0 || m_nFormat > kFormatPng || ((m_nFlags & kOwnsPixels) && !m_pPixels))
    AfxThrowUserException();
  return m_nFormat;
}

// Returns the stored value, not a colour: a table index up to 8 bits, the raw bits above that. -1
// stands for a position outside the picture or a format without plain pixels.
long CDib::GetPixel(int x, int y) const {
  if (IsEmpty() || !HasPlainPixels(m_nFormat) || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return -1;
  const BYTE* row = m_pPixels + m_nFirstRow + static_cast<long>(y) * m_nRowStep;
  switch (m_nBitCount) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
    case 2: return (row[x / 4] >> (6 - 2 * (x % 4))) & 3;
    case 4: return (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8: return row[x];
    case 16: return Rd16(row + 2 * x);
    case 24: return row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<long>(row[3 * x + 2]) << 16);
    default: return static_cast<long>(Rd32(row + 4 * x));
  }
}

bool CDib::SetPixel(int x, int y, DWORD value) {
  if (IsEmpty() || !HasPlainPixels(m_nFormat) || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return false;
  // The cached drawing copy would still show the old pixel; the next Draw() builds a new one.
  m_pPicture.reset();
  BYTE* row = m_pPixels + m_nFirstRow + static_cast<long>(y) * m_nRowStep;
  auto setBits = [&](int perByte, int bits) {
    // Finds the pixel's bits within its byte and leaves its neighbours alone. With 2 bits per
    // pixel, x = 1 gives shift 8 - 2 * 2 = 4 and the mask 0x30.
    const int shift = 8 - bits * (x % perByte + 1);
    const BYTE mask = static_cast<BYTE>(((1 << bits) - 1) << shift);
    row[x / perByte] = static_cast<BYTE>((row[x / perByte] & ~mask) | ((value << shift) & mask));
  };
  switch (m_nBitCount) {
    case 1: setBits(8, 1); break;
    case 2: setBits(4, 2); break;
    case 4: setBits(2, 4); break;
    case 8: row[x] = static_cast<BYTE>(value); break;
    case 16: Wr16(row + 2 * x, static_cast<WORD>(value)); break;
    case 24: row[3 * x] = static_cast<BYTE>(value), row[3 * x + 1] = static_cast<BYTE>(value >> 8),
             row[3 * x + 2] = static_cast<BYTE>(value >> 16); break;
    default: Wr32(row + 4 * x, value); break;
  }
  return true;
}

DWORD CDib::PixelOfColour(COLORREF c) const {
  // A COLORREF has red in its lowest byte, the reverse of the stored order, so the channels are
  // taken apart first.
  const DWORD r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  if (m_nBitCount > 0 && m_nBitCount <= 8) {
    DWORD best = 0;
    int bestDistance = INT_MAX;
    // Looks for the nearest table entry; the first of equally near ones wins, and an empty table
    // gives 0.
    for (DWORD i = 0; i < m_nColors; ++i) {
      const BYTE* e = m_pColors + static_cast<size_t>(i) * m_nColorEntry;
      const int d = Distance((r << 16) | (g << 8) | b, (static_cast<uint32_t>(e[2]) << 16) | (e[1] << 8) | e[0]);
      if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
  }
  if (m_nFormat == kFormat555) return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
  if (m_nFormat == kFormat565) return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
  return b | (g << 8) | (r << 16);
}

std::unique_ptr<CDib> CDib::CreateRotatedBitmap(double angle, COLORREF background) const {
  if (IsEmpty() || IsCompressed()) return nullptr;
  // Pictures without plain pixels are turned through a 32-bit copy.
  const CDib* source = this;
  // Declared out here because source may point to it until the end of the method.
  std::unique_ptr<CDib> plain;
  if (!HasPlainPixels(m_nFormat)) {
    std::vector<uint32_t> argb;
    if (!Decode(argb)) return nullptr;
    std::vector<BYTE> packed = PackDib(argb.data(), m_nWidth, m_nHeight, 32, kDibRgb);
    if (packed.empty()) return nullptr;
    plain = std::make_unique<CDib>();
    BYTE* block = new BYTE[packed.size()];
    std::copy(packed.begin(), packed.end(), block);
    if (!plain->Attach(block, static_cast<DWORD>(packed.size()), nullptr, 0, kOwnsHeader)) {
      delete[] block;
      return nullptr;
    }
    source = plain.get();
  }
  // Rows run downwards, so the picture turns counter-clockwise by the
  // negated angle in pixel space.
  const double c = std::cos(-angle), s = std::sin(-angle);
  const float m[6] = {static_cast<float>(c), static_cast<float>(s), static_cast<float>(-s), static_cast<float>(c), 0, 0};
  const int w = source->m_nWidth, h = source->m_nHeight;
  // The turned corners give the extent of the new picture. For 100 by 50 pixels and a quarter turn
  // they are (0, 0), (0, -100), (50, 0) and (50, -100), so minY is -100 and the result is 50 by
  // 100.
  const POINT corners[4] = {MapPixel(m, 0, 0), MapPixel(m, w, 0), MapPixel(m, 0, h), MapPixel(m, w, h)};
  LONG minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const POINT& p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const int64_t newW = static_cast<int64_t>(maxX) - minX, newH = static_cast<int64_t>(maxY) - minY;
  const int bits = source->m_nBitCount;
  const uint64_t stride = StrideOf(newW, bits);
  const uint64_t tableBytes = 4ull * (bits <= 8 ? source->m_nColors : 0);
  if (newW <= 0 || newH <= 0 || stride * newH + kDibInfoHeaderSize + tableBytes > 0x7FFFFFFF) return nullptr;

  const size_t blockSize = kDibInfoHeaderSize + tableBytes + stride * newH;
  // A shortage of memory yields a null result here, like the other failures, and not an exception.
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[blockSize]);
  if (!block) return nullptr;
  std::memset(block.get(), 0, kDibInfoHeaderSize + tableBytes);
  Wr32(block.get(), kDibInfoHeaderSize);
  Wr32(block.get() + 4, static_cast<DWORD>(newW));
  Wr32(block.get() + 8, static_cast<DWORD>(newH));
  Wr16(block.get() + 12, 1);
  Wr16(block.get() + 14, static_cast<WORD>(bits));
  Wr32(block.get() + 20, static_cast<DWORD>(stride * newH));
  Wr32(block.get() + 24, static_cast<DWORD>(source->m_dXPels));
  Wr32(block.get() + 28, static_cast<DWORD>(source->m_dYPels));
  Wr32(block.get() + 32, static_cast<DWORD>(tableBytes / 4));
  for (uint64_t i = 0; i < tableBytes / 4; ++i) {
    const BYTE* e = source->m_pColors + i * source->m_nColorEntry;
    BYTE* d = block.get() + kDibInfoHeaderSize + 4 * i;
    // Entries of three bytes are widened to four; the last byte stays 0 from the memset.
    d[0] = e[0], d[1] = e[1], d[2] = e[2];
  }
  auto rotated = std::make_unique<CDib>();
  if (!rotated->Attach(block.get(), static_cast<DWORD>(blockSize), nullptr, 0, kOwnsHeader)) return nullptr;
  block.release();

  // Fill with the background, then take each pixel from the source pixel
  // its centre falls on when turned back.
  const DWORD fill = rotated->PixelOfColour(background);
  // One row is set pixel by pixel and then copied to the others, which works for each bit depth
  // alike.
  for (int x = 0; x < newW; ++x) rotated->SetPixel(x, 0, fill);
  const BYTE* topRow = rotated->m_pPixels + rotated->m_nFirstRow;
  for (int y = 1; y < newH; ++y)
    std::memcpy(rotated->m_pPixels + rotated->m_nFirstRow + static_cast<long>(y) * rotated->m_nRowStep, topRow,
                rotated->m_nStride);
  // The angle is not negated here, so this is the inverse of the turn above. In the quarter turn,
  // target pixel (0, 0) has its centre at (0.5, -99.5), which leads back to (99.5, 0.5): the
  // source's top right pixel.
  const double cb = std::cos(angle), sb = std::sin(angle);
  if (bits == 24) {
    // 16.16 fixed point along each row, three bytes a pixel.
    const int64_t dxx = std::llround(cb * 65536.0), dyx = std::llround(sb * 65536.0);
    for (int y = 0; y < newH; ++y) {
      const double px = minX + 0.5, py = minY + y + 0.5;
      int64_t sx = std::llround((cb * px - sb * py) * 65536.0), sy = std::llround((sb * px + cb * py) * 65536.0);
      BYTE* dst = rotated->m_pPixels + rotated->m_nFirstRow + static_cast<long>(y) * rotated->m_nRowStep;
      for (int x = 0; x < newW; ++x, sx += dxx, sy += dyx, dst += 3) {
        // Targets whose centre falls outside the source keep the background.
        if (sx < 0 || sy < 0) continue;
        const int64_t ix = sx >> 16, iy = sy >> 16;
        if (ix >= w || iy >= h) continue;
        const BYTE* src = source->m_pPixels + source->m_nFirstRow + static_cast<long>(iy) * source->m_nRowStep + 3 * ix;
        dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
      }
    }
  } else {
    for (int y = 0; y < newH; ++y)
      for (int x = 0; x < newW; ++x) {
        const double px = minX + x + 0.5, py = minY + y + 0.5;
        const double sx = cb * px - sb * py, sy = sb * px + cb * py;
        if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
        // Raw values are copied, not colours. For indexed pictures this fits because the colour
        // table was copied unchanged.
        rotated->SetPixel(x, y, static_cast<DWORD>(source->GetPixel(static_cast<int>(sx), static_cast<int>(sy))));
      }
  }
  return rotated;
}

// ---------------------------------------------------------------- CBitmapInfo

CBitmapInfo::CBitmapInfo() { std::memset(m_block, 0, sizeof m_block); }

void CBitmapInfo::Init(int width, int height, int bitCount, DWORD compression) {
  std::memset(m_block, 0, sizeof m_block);
  Wr32(m_block, kDibInfoHeaderSize);
  Wr32(m_block + 4, static_cast<DWORD>(width));
  Wr32(m_block + 8, static_cast<DWORD>(height));
  Wr16(m_block + 12, 1);
  Wr16(m_block + 14, static_cast<WORD>(bitCount));
  Wr32(m_block + 16, compression);
  BYTE* table = m_block + kDibInfoHeaderSize;
  // Both depths get the 16 standard colours; 2-bit pixels can reach just the first four.
  if (bitCount == 2 || bitCount == 4) {
    for (int i = 0; i < 16; ++i) std::copy(kStandard16Bgr[i], kStandard16Bgr[i] + 3, table + 4 * i);
  } else if (bitCount == 8) {
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 6; ++k) {
          BYTE* e = table + 4 * (36 * i + 6 * j + k);
          e[0] = static_cast<BYTE>(55 * i), e[1] = static_cast<BYTE>(55 * j), e[2] = static_cast<BYTE>(55 * k);
        }
  } else if (compression == kDibBitFields && (bitCount == 16 || bitCount == 32)) {
    // The masks stand where a colour table would begin, in the order red, green, blue. The first
    // set is for 16 bits, the second for 32.
    const DWORD masks[2][3] = {{0x7C00, 0x3E0, 0x1F}, {0xFF0000, 0xFF00, 0xFF}};
    for (int i = 0; i < 3; ++i) Wr32(table + 4 * i, masks[bitCount == 32][i]);
  }
}

void CBitmapInfo::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<uint32_t>(0) << static_cast<uint32_t>(kBitmapInfoBlockSize);
    ar.Write(m_block, kBitmapInfoBlockSize);
    return;
  }
  uint32_t ignored = 0, length = 0;
  ar >> ignored >> length;
  // A longer block would not fit the buffer and is refused. A shorter one is accepted, and the
  // rest stays zero.
  if (length > kBitmapInfoBlockSize) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
  // Reading goes through a local copy, so m_block is left untouched if the archive ends early.
  BYTE block[kBitmapInfoBlockSize] = {};
  ar.ReadExact(block, length);
  std::memcpy(m_block, block, sizeof m_block);
}

// ---------------------------------------------------------------- Drawing

int CDib::Draw(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth, int nSrcHeight,
               DWORD dwRop) const {
  // An empty picture gives -1, while a missing context or a picture that cannot be loaded gives 0.
  if (IsEmpty()) return -1;
  if (!pDC) return 0;
  if (dwRop == DSTINVERT) {
    // The screen is inverted; the pixels are not looked at.
    const DIBPICTURE size{m_nWidth, m_nHeight, nullptr, nullptr, 0};
    // In a bottom-up picture ySrc counts from the bottom. With 100 rows, ySrc 10 and a height of
    // 20, the part starts at row 70 from the top.
    const int top = m_bTopDown ? ySrc : m_nHeight - ySrc - nSrcHeight;
    return pDC->StretchDIBits(x, y, nWidth, nHeight, xSrc, top, nSrcWidth, nSrcHeight, size, dwRop);
  }
  // The decoded copy is made at the first drawing and reused afterwards. It is stored only once
  // Load() has succeeded, so a failure is tried again on the next call.
  if (!m_pPicture) {
    auto picture = std::make_unique<CDibPicture>();
    if (!picture->Load(*this)) return 0;
    m_pPicture = std::move(picture);
  }
  return m_pPicture->Draw(pDC, x, y, nWidth, nHeight, xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop, !m_bTopDown);
}

// Fills one of two buffers: the encoded bytes as they are for compressed pictures, decoded pixels
// for the others. Both are copies, so later changes to dib do not show until it is loaded again.
bool CDibPicture::Load(const CDib& dib) {
  Clear();
  if (dib.IsEmpty()) return false;
  if (dib.IsCompressed()) {
    const BYTE* data = dib.GetPixels();
    if (!data || dib.GetImageSize() == 0) return false;
    m_encoded.assign(data, data + dib.GetImageSize());
  } else if (!dib.Decode(m_pixels)) {
    return false;
  }
  m_nWidth = dib.GetWidth();
  m_nHeight = dib.GetHeight();
  return m_nWidth > 0 && m_nHeight > 0;
}

void CDibPicture::Clear() {
  // Swapping with an empty vector gives the memory back, whereas clear() would keep it reserved.
  std::vector<uint32_t>().swap(m_pixels);
  std::vector<BYTE>().swap(m_encoded);
  m_nWidth = m_nHeight = 0;
}

int CDibPicture::Draw(CDC* pDC, int x, int y, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth,
                      int nSrcHeight, DWORD dwRop, bool bBottomUp) const {
  if (!pDC || IsEmpty()) return 0;
  // The structure borrows this object's buffers for the duration of the call. At most one of the
  // two is set, which tells the context whether it gets pixels or encoded data.
  DIBPICTURE picture;
  picture.width = m_nWidth;
  picture.height = m_nHeight;
  if (!m_pixels.empty()) picture.pixels = m_pixels.data();
  picture.encoded = m_encoded.empty() ? nullptr : m_encoded.data();
  picture.encodedSize = m_encoded.size();
  // The context counts rows from the top.
  const int top = bBottomUp ? m_nHeight - ySrc - nSrcHeight : ySrc;
  return pDC->StretchDIBits(x, y, nWidth, nHeight, xSrc, top, nSrcWidth, nSrcHeight, picture, dwRop);
}
