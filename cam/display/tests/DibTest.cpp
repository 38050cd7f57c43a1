// Device-independent bitmaps: the layout derived from each kind of header,
// damaged blocks refused with the object left as it was, the .bmp file
// written byte by byte, never over an existing file and never half, every
// depth packed, written, loaded and unpacked again, the archive forms, and
// the preview's aspect fit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/RecordingDC.h"
#include "core/TempFile.h"
#include "display/Dib.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Stores the value low byte first whatever the host's byte order, as bitmap headers need it. The
// vector is not grown, so at + 4 must not pass its end.
void Put32(std::vector<BYTE>& b, size_t at, DWORD v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}
void Put16(std::vector<BYTE>& b, size_t at, WORD v) {
  b[at] = static_cast<BYTE>(v);
  b[at + 1] = static_cast<BYTE>(v >> 8);
}

// A packed bitmap with a 40-byte header, tableBytes of masks and colours
// and the pixels the header asks for (stride x |height|).
std::vector<BYTE> MakeDib(int width, int height, int bits, DWORD compression = kDibRgb, DWORD used = 0,
                          size_t tableBytes = 0) {
  // Rows are padded to whole 32-bit words. Width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes with 3 of them padding.
  const size_t stride = ((width * bits + 31) / 32) * 4;
  // The sign of the height gives the row order and not a size, so the magnitude is used here while
  // the header below keeps the sign. The zero fill leaves masks, colours and pixels at 0 until a
  // test sets them.
  std::vector<BYTE> b(40 + tableBytes + stride * static_cast<size_t>(std::abs(height)), 0);
  Put32(b, 0, 40);
  Put32(b, 4, static_cast<DWORD>(width));
  Put32(b, 8, static_cast<DWORD>(height));
  Put16(b, 12, 1);
  Put16(b, 14, static_cast<WORD>(bits));
  Put32(b, 16, compression);
  // 0 colours used stands for the full table of the bit count: the layout test expects 256 colours
  // from it at 8 bits, but 16 when the field says 16.
  Put32(b, 32, used);
  return b;
}

// Attach takes over the buffer only when it succeeds. After a refusal the copy still belongs to
// this function and is deleted here, so Attach must not free or keep it then. Copying also lets a
// test use the same block again.
bool AttachCopy(CDib& dib, const std::vector<BYTE>& block) {
  BYTE* copy = new BYTE[block.size()];
  std::memcpy(copy, block.data(), block.size());
  if (dib.Attach(copy, static_cast<DWORD>(block.size()), nullptr, 0, CDib::kOwnsHeader)) return true;
  delete[] copy;
  return false;
}

// Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty vector, so
// callers check the size before they index.
std::vector<BYTE> ReadAll(const CString& path) {
  std::ifstream in(path.GetString(), std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

DWORD Get32(const std::vector<BYTE>& b, size_t at) {
  // The top byte is widened before the shift, since a byte of 0x80 or more shifted by 24 as an int
  // would reach the sign bit.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<DWORD>(b[at + 3]) << 24);
}

}  // namespace

TEST(Dib, LayoutFollowsTheHeader) {
  struct Case {
    const char* what;
    std::vector<BYTE> block;
    int stride;
    // Byte offset from the start of the pixels to the top row of the picture; rowStep is then
    // added to go one row down. Four bottom-up rows of 12 bytes have the top row at 3 * 12 = 36
    // and a step of -12, while top-down rows start at 0 and step by +12.
    long firstRow;
    int rowStep;
    DWORD colors;
    size_t pixelOffset;
  };
  // The table sizes decide the pixel offset: three 4-byte masks give 40 + 12 = 52, two 4-byte
  // colours give 48. The 1-bit case is 33 wide to need a second word: 33 bits make a stride of 8.
  const Case cases[] = {
      {"24 bits bottom-up, width 3", MakeDib(3, 4, 24), 12, 3 * 12, -12, 0, 40},
      {"24 bits top-down", MakeDib(3, -4, 24), 12, 0, 12, 0, 40},
      {"8 bits, colours-used 0", MakeDib(5, 2, 8, kDibRgb, 0, 1024), 8, 8, -8, 256, 40 + 1024},
      {"8 bits, colours-used 16", MakeDib(5, 2, 8, kDibRgb, 16, 64), 8, 8, -8, 16, 40 + 64},
      {"16 bits with bit fields", MakeDib(2, 2, 16, kDibBitFields, 0, 12), 4, 4, -4, 0, 52},
      {"1 bit", MakeDib(33, 1, 1, kDibRgb, 0, 8), 8, 0, -8, 2, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDib dib;
    ASSERT_TRUE(AttachCopy(dib, c.block));
    // The height is reported as positive for the top-down block too; its row order shows only in
    // the first row and the step.
    EXPECT_GT(dib.GetHeight(), 0);
    EXPECT_EQ(dib.GetStride(), c.stride);
    EXPECT_EQ(dib.GetFirstRow(), c.firstRow);
    EXPECT_EQ(dib.GetRowStep(), c.rowStep);
    EXPECT_EQ(dib.GetColorCount(), c.colors);
    EXPECT_EQ(dib.GetPixels() - dib.GetHeader(), static_cast<long>(c.pixelOffset));
  }
  // The free function counts the three masks as table entries, whereas GetColorCount gives 0 for
  // the same kind of block in the table above.
  std::vector<BYTE> fields = MakeDib(2, 2, 16, kDibBitFields, 0, 12);
  EXPECT_EQ(GetDibColorCount(fields.data()), 3u);
  // Stride 12 times 4 rows, with the sign of the height dropped.
  EXPECT_EQ(GetDibImageSize(MakeDib(3, -4, 24).data()), 48u);
}

// Each bad block is offered to an object that already holds a good bitmap, so a refusal that comes
// after part of the state was replaced would show.
TEST(Dib, DamagedOrUnknownBlocksAreRefusedAndChangeNothing) {
  struct Case {
    const char* what;
    std::vector<BYTE> block;
  };
  std::vector<BYTE> shortPixels = MakeDib(4, 4, 24);
  shortPixels.pop_back();
  // With 0 colours used, 8 bits needs 256 * 4 = 1024 table bytes, and 1000 are left.
  std::vector<BYTE> shortTable = MakeDib(4, 1, 8, kDibRgb, 0, 1024);
  shortTable.resize(40 + 1000);
  // A picture of 0 x 0 needs no pixel bytes, so the masks alone decide: they end at 40 + 12 = 52
  // and the block stops at 48.
  std::vector<BYTE> shortMasks = MakeDib(0, 0, 16, kDibBitFields);
  shortMasks.resize(48);
  std::vector<BYTE> bits12 = MakeDib(2, 2, 12);
  std::vector<BYTE> headerSize64 = MakeDib(2, 2, 24);
  Put32(headerSize64, 0, 64);
  std::vector<BYTE> hugeWidth = MakeDib(1, 1, 24);
  // This width checks the stride arithmetic for overflow. 0x7FFFFFFF * 24 is 0xBFFFFFFE8; kept in
  // 32 bits it is 0xFFFFFFE8, and adding 31 wraps it to 7, which makes a stride of 0 that would
  // fit any block.
  Put32(hugeWidth, 4, 0x7FFFFFFF);
  std::vector<BYTE> hugeRle = MakeDib(1, 1, 8, kDibRle8, 0, 1024);
  // Run-length data has no size that follows from width and height, so the size field at offset 20
  // counts. It claims 65536 bytes where 4 are present.
  Put32(hugeRle, 20, 0x10000);
  const Case cases[] = {
      {"fewer than 12 bytes", std::vector<BYTE>(11, 0)},
      {"header cut", std::vector<BYTE>(hugeWidth.begin(), hugeWidth.begin() + 30)},
      {"pixels past the block", shortPixels},
      {"colour table past the block", shortTable},
      {"masks past the block", shortMasks},
      {"bit count 12", bits12},
      {"header size 64", headerSize64},
      {"width beyond any block", hugeWidth},
      {"compressed size past the block", hugeRle},
  };
  std::vector<BYTE> good = MakeDib(3, 2, 24);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDib dib;
    ASSERT_TRUE(AttachCopy(dib, good));
    // The pointer is compared, not the contents: after a refusal the object must still hold the
    // very same buffer.
    const BYTE* before = dib.GetHeader();
    EXPECT_FALSE(AttachCopy(dib, c.block));
    EXPECT_EQ(dib.GetHeader(), before);
    EXPECT_EQ(dib.GetWidth(), 3);
    EXPECT_EQ(dib.GetBitCount(), 24);
  }
}

TEST(Dib, SaveWritesTheFileHeaderAndNeverOverwrites) {
  CTempFolder folder("dibtest");
  const CString path = folder.Child("vga.bmp");
  std::vector<BYTE> dib = MakeDib(100, 50, 8, kDibRgb, 0, 1024);
  // A running pattern instead of zeros, so that pixel bytes written at a wrong place or in a wrong
  // order make the comparison below fail.
  for (size_t i = 40 + 1024; i < dib.size(); ++i) dib[i] = static_cast<BYTE>(i);
  ASSERT_TRUE(SaveDibFile(path, dib.data()));
  const std::vector<BYTE> file = ReadAll(path);
  // 14 bytes of file header, 40 of bitmap header, 1024 of colours and 50 rows of 100 bytes. The
  // pixel offset checked below is the sum of the first three, 1078.
  ASSERT_EQ(file.size(), 6078u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Get32(file, 2), 6078u);     // file size
  EXPECT_EQ(Get32(file, 6), 0u);        // reserved
  EXPECT_EQ(Get32(file, 10), 1078u);    // pixel offset
  // After its 14-byte header the file is the packed block unchanged, so loading can take the rest
  // of the file as one block.
  EXPECT_TRUE(std::equal(dib.begin(), dib.end(), file.begin() + 14));

  // An existing file stays as it was.
  std::vector<BYTE> other = MakeDib(2, 2, 24);
  EXPECT_FALSE(SaveDibFile(path, other.data()));
  EXPECT_EQ(ReadAll(path), file);
  EXPECT_FALSE(SaveDibFile("", dib.data()));
  EXPECT_FALSE(SaveDibFile(folder.Child("missing/x.bmp"), dib.data()));
  // One entry, vga.bmp, is left: the refused saves neither put another file here nor created the
  // folder "missing".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.GetPath().GetString()), {}), 1);
}

// The limit lies below the 6078 bytes this bitmap takes, so the save fails after the file was
// created, and SaveDibFile has to remove what it began.
TEST(Dib, AWriteThatRunsOutOfRoomLeavesNoFile) {
  CTempFolder folder("dibtest");
  const CString path = folder.Child("full.bmp");
  std::vector<BYTE> dib = MakeDib(100, 50, 8, kDibRgb, 0, 1024);
  // A file-size limit makes the writes fail as a full disk does.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Passing the limit raises SIGXFSZ, which by default ends the process. With the signal ignored,
  // the write call returns an error instead, which is the path under test.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Just the soft limit is lowered. A process may raise that again up to its hard limit, so the
  // old value can be restored without privileges.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = SaveDibFile(path, dib.data());
  // The limit holds for the whole process, so it and the handler are put back before the checks,
  // which may write output of their own.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(std::filesystem::is_empty(folder.GetPath().GetString()));
}

TEST(Dib, EveryDepthComesBackFromItsFile) {
  // Colours every palette holds exactly, in a picture with runs and single
  // pixels.
  const uint32_t colours[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFF808080};
  // An odd width makes padding necessary at each depth below 32 bits: 37 pixels take 111 bytes at
  // 24 bits in a stride of 112, and 18.5 bytes at 4 bits in a stride of 20.
  const int width = 37, height = 9;
  std::vector<uint32_t> picture(width * height);
  // The first 20 pixels of a row share colour y % 6, a run of 20. From column 20 on, the index
  // moves by 7 a pixel, which is 1 modulo 6, so no two neighbours are equal.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture[y * width + x] = colours[(x < 20 ? y : x * 7 + y) % 6];
  struct Case {
    int bits;
    DWORD compression;
    // Maps a colour of the picture to the one this depth can give back. The lambdas capture
    // nothing, which lets them convert to a plain function pointer.
    uint32_t (*expect)(uint32_t);
  };
  const auto same = [](uint32_t c) { return c; };
  // With two colours, white, green and grey come back as white, and black, red and blue as black.
  // Depths that hold all six colours use the identity.
  const Case cases[] = {
      {1, kDibRgb, [](uint32_t c) -> uint32_t { return (c & 0xFFFFFF) == 0xFFFFFF || c == 0xFF00FF00 || c == 0xFF808080 ? 0xFFFFFFFF : 0xFF000000; }},
      {4, kDibRgb, same},
      {4, kDibRle4, same},
      {8, kDibRgb, same},
      {8, kDibRle8, same},
      {16, kDibRgb, [](uint32_t c) -> uint32_t {
         uint32_t out = 0xFF000000;
         // Plain 16 bits keeps five bits a channel, which are spread over 0 to 255 again. Grey
         // 0x80 becomes 16, and 16 * 255 / 31 = 131, so it returns as 0x83, while 0 and 255 come
         // back exactly.
         for (int shift = 0; shift < 24; shift += 8) out |= (((c >> shift) & 0xFF) >> 3) * 255 / 31 << shift;
         return out;
       }},
      {24, kDibRgb, same},
      {32, kDibRgb, same},
  };
  CTempFolder folder("dibtest");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, compression " << c.compression);
    const std::vector<BYTE> packed = PackDib(picture.data(), width, height, c.bits, c.compression);
    ASSERT_FALSE(packed.empty());
    // The compression is part of the name because 4 and 8 bits occur twice in the table, and
    // SaveDibFile refuses a file that exists.
    const CString path = folder.Child(CString::Formatted("%d_%u.bmp", c.bits, c.compression));
    ASSERT_TRUE(SaveDibFile(path, packed.data()));
    CDib dib;
    ASSERT_TRUE(dib.LoadFile(path));
    EXPECT_EQ(dib.GetPath(), path);
    // The name is the path without its folder and extension.
    EXPECT_EQ(dib.GetName(), CString::Formatted("%d_%u", c.bits, c.compression));
    EXPECT_EQ(dib.GetBitCount(), c.bits);
    EXPECT_EQ(dib.GetCompression(), c.compression);
    std::vector<uint32_t> back;
    ASSERT_TRUE(dib.Decode(back));
    ASSERT_EQ(back.size(), picture.size());
    // Decode gives rows from the top without padding, the order of the picture, so one index
    // serves both.
    for (size_t i = 0; i < picture.size(); ++i) ASSERT_EQ(back[i], c.expect(picture[i])) << "pixel " << i;
  }
  // An empty vector is how PackDib refuses: first a 4-bit run-length coding asked for at 8 bits,
  // then a depth it does not pack.
  EXPECT_TRUE(PackDib(picture.data(), width, height, 8, kDibRle4).empty());
  EXPECT_TRUE(PackDib(picture.data(), width, height, 12, kDibRgb).empty());
}

TEST(Dib, FilesThatAreNotWholeBitmapsLoadNothing) {
  CTempFolder folder("dibtest");
  std::vector<BYTE> dib = MakeDib(4, 4, 24);
  const CString good = folder.Child("good.bmp");
  ASSERT_TRUE(SaveDibFile(good, dib.data()));
  const std::vector<BYTE> file = ReadAll(good);
  // Returns the path so that the files can be made inside the list below. The stream is a
  // temporary, closed at the end of its statement, so the bytes are in the file before it is
  // loaded.
  auto write = [&](const char* name, std::vector<BYTE> bytes) {
    const CString path = folder.Child(name);
    std::ofstream(path.GetString(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
    return path;
  };
  std::vector<BYTE> notBm = file;
  notBm[0] = 'X';
  std::vector<BYTE> sizeBeyond = file;
  // The file is whole, but its size field claims one byte more than there is.
  Put32(sizeBeyond, 2, static_cast<DWORD>(file.size() + 1));
  std::vector<BYTE> truncated = file;
  truncated.resize(file.size() - 5);
  // The size field is made to agree with the shortened file, 97 of 102 bytes, so the missing
  // pixels can be found only from the bitmap's own layout.
  Put32(truncated, 2, static_cast<DWORD>(truncated.size()));
  // The size field within the file, but the pixels cut: the short tail is
  // not taken for pixels.
  std::vector<BYTE> cutPixels(file.begin(), file.end() - 1);
  Put32(cutPixels, 2, static_cast<DWORD>(cutPixels.size()));
  const CString fifo = folder.Child("pipe.bmp");
  // Opening a pipe for reading normally waits for a writer, and there is none. A LoadFile that
  // waits would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo, 0600), 0);
  const CString bad[] = {fifo, write("notbm.bmp", notBm), write("beyond.bmp", sizeBeyond),
                         write("truncated.bmp", truncated), write("cut.bmp", cutPixels),
                         write("empty.bmp", {}), folder.Child("missing.bmp"), folder.GetPath()};
  for (const CString& path : bad) {
    SCOPED_TRACE(path.GetString());
    CDib dib;
    // Loading the good file first shows that a failed load keeps both the old path and the old
    // bitmap.
    ASSERT_TRUE(dib.LoadFile(good));
    EXPECT_FALSE(dib.LoadFile(path));
    EXPECT_EQ(dib.GetPath(), good);
    EXPECT_EQ(dib.GetWidth(), 4);
  }

  // RLE data with no end runs past its bytes: nothing is unpacked.
  std::vector<BYTE> rle = MakeDib(4, 2, 8, kDibRle8, 0, 1024);
  rle.resize(40 + 1024 + 4);
  // The size field matches the four bytes left, so the block passes Attach, which does not look
  // into the coding; the fault comes out in Decode.
  Put32(rle, 20, 4);
  // A run of four pixels of colour 7 fills the first row, and the pair 0, 0 after it ends that
  // row. The second row and the end-of-bitmap pair 0, 1 are not there.
  rle[40 + 1024] = 4;
  rle[40 + 1024 + 1] = 7;
  CDib unended;
  ASSERT_TRUE(AttachCopy(unended, rle));
  std::vector<uint32_t> out;
  EXPECT_FALSE(unended.Decode(out));
}

TEST(Dib, ArchiveFormsRoundTripAndRefuseOverlongBlocks) {
  CTempFolder folder("dibtest");
  std::vector<BYTE> packed = MakeDib(3, 2, 24);
  // A recognisable first pixel byte, looked for again after the round trip.
  packed[40] = 0x5A;
  const CString path = folder.Child("a.bmp");
  ASSERT_TRUE(SaveDibFile(path, packed.data()));
  CDib stored;
  ASSERT_TRUE(stored.LoadFile(path));

  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    stored.Serialize(ar);
    ar.Close();
  }
  // The storing archive is closed and gone before the bytes are taken from the file it wrote to.
  std::vector<BYTE> bytes = file.Detach();
  {
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    CDib loaded;
    loaded.Serialize(ar);
    // This object was not loaded from the file; its path is one of the strings that travel in the
    // archive.
    EXPECT_EQ(loaded.GetPath(), path);
    EXPECT_EQ(loaded.GetWidth(), 3);
    EXPECT_EQ(loaded.GetPixels()[0], 0x5A);
  }
  {
    // The stored block size is found after the two strings; one byte cut
    // from the end leaves the block longer than the archive.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 1);
    CMemFile in(cut);
    CArchive ar(&in, CArchive::load);
    CDib loaded;
    // The object starts with a bitmap of width 7 and no path. The strings are read before the
    // block turns out too long, so the empty path afterwards shows that they are not stored until
    // the whole load has succeeded.
    ASSERT_TRUE(AttachCopy(loaded, MakeDib(7, 1, 24)));
    EXPECT_THROW(loaded.Serialize(ar), CArchiveException);
    EXPECT_EQ(loaded.GetWidth(), 7);
    EXPECT_TRUE(loaded.GetPath().IsEmpty());
  }

  CBitmapInfo info;
  // The last of the 1076 data bytes, so it returns only if the block is stored to its end.
  info.GetData()[1075] = 9;
  CMemFile infoFile;
  {
    CArchive ar(&infoFile, CArchive::store);
    info.Serialize(ar);
    ar.Close();
  }
  std::vector<BYTE> infoBytes = infoFile.Detach();
  // Eight bytes precede the data; the four at offset 4 hold its length, which is altered below.
  ASSERT_EQ(infoBytes.size(), 8u + 1076u);
  {
    CMemFile in(infoBytes);
    CArchive ar(&in, CArchive::load);
    CBitmapInfo loaded;
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.GetData()[1075], 9);
  }
  {
    Put32(infoBytes, 4, 1077);
    // The added byte makes the archive really hold 1077 bytes. The refusal is then due to a length
    // beyond the object's 1076 and not to data running out.
    infoBytes.push_back(1);
    CMemFile in(infoBytes);
    CArchive ar(&in, CArchive::load);
    CBitmapInfo loaded;
    loaded.GetData()[0] = 3;
    EXPECT_THROW(loaded.Serialize(ar), CArchiveException);
    EXPECT_EQ(loaded.GetData()[0], 3);
  }
}

TEST(Dib, PreviewKeepsTheAspectAndIsCentred) {
  struct Case {
    RECT box;
    int w, h;
    RECT expect;
  };
  // The smaller of the two scales is used and the rest is halved into margins. For the box of 100
  // x 400 it is 100 / 200 = 0.5, so the picture is 100 x 50 and starts at (400 - 50) / 2 = 175.
  const Case cases[] = {
      {{0, 0, 400, 100}, 200, 100, {100, 0, 300, 100}},   // wider box: full height, margins left and right
      {{0, 0, 100, 400}, 200, 100, {0, 175, 100, 225}},   // taller box: full width, margins above and below
      {{10, 20, 210, 120}, 200, 100, {10, 20, 210, 120}}, // same aspect: the whole box
      {{0, 0, 50, 50}, 0, 100, {0, 0, 0, 0}},             // no image: nothing
  };
  for (const Case& c : cases) {
    const RECT r = FitDibRect(c.box, c.w, c.h);
    EXPECT_EQ(r.left, c.expect.left);
    EXPECT_EQ(r.top, c.expect.top);
    EXPECT_EQ(r.right, c.expect.right);
    EXPECT_EQ(r.bottom, c.expect.bottom);
  }
}

TEST(Dib, FormatCodesFollowBitCountCompressionAndMasks) {
  auto withMasks = [](int bits, DWORD r, DWORD g, DWORD b) {
    std::vector<BYTE> d = MakeDib(2, 2, bits, kDibBitFields, 0, 12);
    // The masks lie directly behind the 40-byte header in the order red, green, blue.
    Put32(d, 40, r), Put32(d, 44, g), Put32(d, 48, b);
    return d;
  };
  std::vector<BYTE> jpeg = MakeDib(2, 2, 0, kDibJpeg);
  // A bit count of 0 gives a stride of 0, so MakeDib adds no pixels. The four bytes appended next
  // are the JPEG data, and the size field has to announce them.
  Put32(jpeg, 20, 4);
  jpeg.resize(jpeg.size() + 4);
  struct Case {
    const char* what;
    std::vector<BYTE> block;
    int format;
  };
  // Plain 16 bits and explicit 5-5-5 masks give the same code. Masks in reversed order, as in the
  // last 32-bit case, are not 8-8-8, since red and blue would be swapped.
  const Case cases[] = {
      {"1 bit", MakeDib(2, 2, 1, kDibRgb, 0, 8), CDib::kFormat1},
      {"4 bits", MakeDib(2, 2, 4, kDibRgb, 0, 64), CDib::kFormat4},
      {"8 bits", MakeDib(2, 2, 8, kDibRgb, 0, 1024), CDib::kFormat8},
      {"16 bits plain", MakeDib(2, 2, 16), CDib::kFormat555},
      {"16 bits 5-6-5", withMasks(16, 0xF800, 0x7E0, 0x1F), CDib::kFormat565},
      {"16 bits 5-5-5 masks", withMasks(16, 0x7C00, 0x3E0, 0x1F), CDib::kFormat555},
      {"16 bits other masks", withMasks(16, 0xF000, 0xF00, 0xF0), CDib::kFormat16Masks},
      {"24 bits", MakeDib(2, 2, 24), CDib::kFormat24},
      {"32 bits 8-8-8 masks", withMasks(32, 0xFF0000, 0xFF00, 0xFF), CDib::kFormat888},
      {"32 bits other masks", withMasks(32, 0xFF, 0xFF00, 0xFF0000), CDib::kFormat32Masks},
      {"JPEG data", jpeg, CDib::kFormatJpeg},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDib dib;
    ASSERT_TRUE(AttachCopy(dib, c.block));
    EXPECT_EQ(dib.GetFormat(), c.format);
    // Bit fields are not a compression in this sense, although they have their own value in the
    // header's compression field.
    EXPECT_EQ(dib.IsCompressed(), c.format == CDib::kFormatJpeg);
  }
  // A compression that does not fit the bit count would have the pixel
  // access read rows of another layout: refused.
  for (const auto& bad : {withMasks(24, 0xFF0000, 0xFF00, 0xFF), MakeDib(2, 2, 4, kDibRle8, 0, 64),
                          MakeDib(2, 2, 24, kDibJpeg), MakeDib(2, 2, 24, 9)}) {
    CDib dib;
    EXPECT_FALSE(AttachCopy(dib, bad));
  }
  CDib empty;
  EXPECT_THROW(empty.GetFormat(), CUserException);
}

TEST(Dib, PixelsAreAddressedFromTheTopRow) {
  // Top-down 24 bits: pixel (0, 0) is the first in memory.
  std::vector<BYTE> topDown = MakeDib(2, -2, 24);
  // In memory a 24-bit pixel is blue, green, red. GetPixel reads the first byte as the lowest, so
  // 11 22 33 becomes 0x332211.
  topDown[40] = 0x11, topDown[41] = 0x22, topDown[42] = 0x33;
  CDib dib;
  ASSERT_TRUE(AttachCopy(dib, topDown));
  EXPECT_EQ(dib.GetHeight(), 2);
  EXPECT_EQ(dib.GetRowStep(), 8);
  EXPECT_EQ(dib.GetPixel(0, 0), 0x332211);
  // -1 marks a position outside the picture. No 24-bit pixel can have this value.
  EXPECT_EQ(dib.GetPixel(2, 0), -1);
  EXPECT_EQ(dib.GetPixel(0, -1), -1);

  // Bottom-up: the top row is the last in memory; every depth stores and
  // gives back its values without touching the neighbours.
  for (int bits : {1, 2, 4, 8, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    // Up to 8 bits the table has 2^bits colours of 4 bytes: 8 bytes at 1 bit, 1024 at 8 bits.
    // Deeper bitmaps have none here.
    const size_t table = bits <= 8 ? 4u << bits : 0;
    CDib d;
    ASSERT_TRUE(AttachCopy(d, MakeDib(9, 3, bits, kDibRgb, 0, table)));
    // All bits of the pixel are set, so a write that spills into a neighbour shows. At 32 bits the
    // shift would be by the full width of the type, which is undefined, so a fixed value with its
    // top bit set is used.
    const DWORD top = bits >= 32 ? 0x80FF7F01u : (1u << bits) - 1;
    ASSERT_TRUE(d.SetPixel(4, 0, top));
    ASSERT_TRUE(d.SetPixel(5, 2, 1));
    EXPECT_EQ(d.GetPixel(4, 0), static_cast<long>(top));
    EXPECT_EQ(d.GetPixel(3, 0), 0);
    EXPECT_EQ(d.GetPixel(5, 0), 0);
    EXPECT_EQ(d.GetPixel(5, 2), 1);
    EXPECT_FALSE(d.SetPixel(9, 0, 1));
    // Row 2 from the top is the first stored row.
    EXPECT_NE(d.GetPixels()[(5 * bits) / 8], 0);
  }

  // A 12-byte core header of 8 bits takes 256 three-byte colours.
  std::vector<BYTE> core(12 + 768 + 4 * 2, 0);
  // The core header keeps width, height, planes and bit count as 16-bit fields at 4, 6, 8 and 10,
  // unlike the 40-byte one. Three pixels of 8 bits make a stride of 4.
  Put32(core, 0, 12), Put16(core, 4, 3), Put16(core, 6, 2), Put16(core, 8, 1), Put16(core, 10, 8);
  core[12 + 3 * 255] = 0xAB;
  core[12 + 768 + 4 + 2] = 255;  // the top row's third pixel
  CDib c;
  ASSERT_TRUE(AttachCopy(c, core));
  EXPECT_EQ(c.GetColorCount(), 256u);
  EXPECT_EQ(c.GetColorEntrySize(), 3);
  EXPECT_EQ(c.GetPixel(2, 0), 255);
  // A colour value has blue in its third byte, and the table has it first in an entry. Entry 255
  // is the one given blue 0xAB; the others are black.
  EXPECT_EQ(c.PixelOfColour(0xAB0000), 255u);
}

TEST(Dib, RotatedCopyTurnsThePictureAndFillsTheRest) {
  // 3 x 2, 24 bits, each pixel its own value.
  std::vector<BYTE> block = MakeDib(3, 2, 24);
  CDib dib;
  ASSERT_TRUE(AttachCopy(dib, block));
  // The high digit is the row and the low one the column, both from 1: the top row is 0x11, 0x12,
  // 0x13 and the bottom row 0x21, 0x22, 0x23. A misplaced pixel thus tells where it came from.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) dib.SetPixel(x, y, static_cast<DWORD>(0x10 * (y + 1) + x + 1));
  std::unique_ptr<CDib> turned = dib.CreateRotatedBitmap(kPi / 2, 0x00FFFFFF);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->GetWidth(), 2);
  EXPECT_EQ(turned->GetHeight(), 3);
  // A quarter turn counter-clockwise: the top row's right end comes to the
  // top left, the top row runs down the left column.
  EXPECT_EQ(turned->GetPixel(0, 0), 0x13);
  EXPECT_EQ(turned->GetPixel(0, 2), 0x11);
  EXPECT_EQ(turned->GetPixel(1, 0), 0x23);

  // The same by the general path (8 bits), and the background where the
  // picture does not reach.
  CDib indexed;
  ASSERT_TRUE(AttachCopy(indexed, MakeDib(4, 4, 8, kDibRgb, 0, 1024)));
  // MakeDib leaves 256 black entries. Giving entry i the blue value i makes them distinct, so the
  // background colour has one matching index.
  for (int i = 0; i < 256; ++i) const_cast<BYTE*>(indexed.GetColorTable())[4 * i] = static_cast<BYTE>(i);
  indexed.SetPixel(3, 0, 7);
  std::unique_ptr<CDib> quarter = indexed.CreateRotatedBitmap(kPi / 2, 0x00FF0000);
  ASSERT_TRUE(quarter);
  EXPECT_EQ(quarter->GetPixel(0, 0), 7);
  std::unique_ptr<CDib> eighth = indexed.CreateRotatedBitmap(kPi / 4, 0x00FF0000);
  ASSERT_TRUE(eighth);
  // After an eighth of a turn the corner of the enlarged result lies outside the picture and has
  // the background's index.
  EXPECT_EQ(eighth->GetPixel(0, 0), 255);  // blue 255 is entry 255

  // The expected point fixes the order of the factors: x = 0 * 2 - 1 * 3 + 5 = 2 and y = 1 * 2 + 0
  // * 3 + 7 = 9, so the last two are the shift.
  const float m[6] = {0, 1, -1, 0, 5, 7};
  const POINT p = MapPixel(m, 2, 3);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(p.y, 9);
}

TEST(Dib, BitmapInfoInitFillsTheDefaultColours) {
  CBitmapInfo info;
  info.Init(5, 6, 8, kDibRgb);
  const BYTE* b = info.GetData();
  EXPECT_EQ(b[0], 40);
  EXPECT_EQ(b[4], 5);
  EXPECT_EQ(b[14], 8);
  // Entry 51 has the base-6 digits 1, 2, 3. Its blue, green and red bytes are 55 times these
  // digits.
  const BYTE* e = b + 40 + 4 * (36 * 1 + 6 * 2 + 3);
  EXPECT_EQ(e[0], 55);
  EXPECT_EQ(e[1], 110);
  EXPECT_EQ(e[2], 165);
  EXPECT_EQ(b[40 + 4 * 216 + 2], 0);
  // The same object is filled again, so the 16 default colours have to replace what the 8-bit call
  // left there.
  info.Init(1, 1, 4, kDibRgb);
  EXPECT_EQ(info.GetData()[40 + 4 * 7], 192);
  EXPECT_EQ(info.GetData()[40 + 4 * 9 + 2], 255);  // entry 9: red 255
  EXPECT_EQ(info.GetData()[40 + 4 * 9], 0);
  info.Init(1, 1, 16, kDibBitFields);
  // For bit fields Init also writes the masks behind the header; the first is the red mask of
  // 5-5-5.
  EXPECT_EQ(Get32(std::vector<BYTE>(info.GetData(), info.GetData() + 52), 40), 0x7C00u);
}

TEST(Dib, DrawingCountsSourceRowsAsTheBitmapStoresThem) {
  // The context counts rows from the top: a bottom-up bitmap's source row 0
  // is its bottom row.
  CRecordingDC dc;
  CDib none;
  EXPECT_EQ(none.Draw(&dc, 0, 0, 8, 8, 0, 0, 4, 4, SRCCOPY), -1);
  struct Case {
    int height;
    DWORD compression;
    DWORD rop;
    LONG sourceTop;
    bool encoded;
  } cases[] = {
      {6, kDibRgb, SRCCOPY, 4, false},     // bottom-up: rows 0-1 from the bottom are 4-5 from the top
      {-6, kDibRgb, SRCINVERT, 0, false},  // top-down
      {6, kDibPng, SRCCOPY, 4, true},      // PNG bytes go to the context as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    std::vector<BYTE> block = MakeDib(4, c.height, c.compression == kDibPng ? 0 : 24, c.compression);
    if (c.compression == kDibPng) {
      // With a bit count of 0 the block has no pixel rows, so 16 bytes of data are added and
      // announced in the size field.
      block.resize(40 + 16, 0x5A);
      Put32(block, 20, 16);
    }
    CDib dib;
    ASSERT_TRUE(AttachCopy(dib, block));
    // Empties the recorder, so that record 0 below belongs to this case.
    dc.Clear();
    EXPECT_EQ(dib.Draw(&dc, 10, 20, 40, 20, 1, 0, 2, 2, c.rop), 2);
    ASSERT_EQ(dc.CountOf(CRecordingDC::Op::bitmap), 1);
    const CRecordingDC::Record& r = dc.Records()[0];
    // For a bottom-up bitmap the top of the source is height - y - rows, here 6 - 0 - 2 = 4. The
    // columns 1 to 3 are the same for both row orders.
    EXPECT_EQ(r.source, (RECT{1, c.sourceTop, 3, c.sourceTop + 2}));
    // The call gives the target as position and size, the record as corners: 10 + 40 = 50 and 20 +
    // 20 = 40.
    EXPECT_EQ(r.rect, (RECT{10, 20, 50, 40}));
    EXPECT_EQ(r.bitmapRop, c.rop);
    EXPECT_EQ(r.encoded, c.encoded);
    EXPECT_EQ(r.pictureSize, (SIZE{4, 6}));
  }
}
