// The image entity: its bitmap counted while held, the archive record with
// the bitmap stored once, damaged records refused with nothing changed,
// corners stretched with and without the aspect lock, turning, sizing at
// the first drawing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "SymbolTestSupport.h"
#include "cadentities/VelderImage.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/RecordingDC.h"
#include "core/TempFile.h"
#include "display/CLineType.h"
#include "display/Dib.h"
#include "sornex/XMLio.h"

using namespace symtest;

namespace {

// A w x h 24-bit bitmap, pixel (x, y) = x + 16 y, with the resolution given.
std::unique_ptr<CDib> MakeBitmap(int w, int h, DWORD pelsPerMeter = 0) {
  // Rows are padded to a multiple of 4 bytes. A width of 3 gives 72 bits, (72 + 31) / 32 = 3
  // double words, so 12 bytes a row; with two rows the block is 40 + 24 = 64 bytes.
  const size_t stride = ((w * 24 + 31) / 32) * 4, size = 40 + stride * h;
  // The block is zeroed, so header fields not set below read as 0. It comes from new[] because
  // Attach takes it over with kOwnsHeader.
  BYTE* block = new BYTE[size]();
  const DWORD fields[] = {40, static_cast<DWORD>(w), static_cast<DWORD>(h)};
  std::memcpy(block, fields, sizeof fields);
  // Byte 12 is the low byte of the plane count and byte 14 that of the bits per pixel.
  block[12] = 1, block[14] = 24;
  // Horizontal and vertical resolution, at offsets 24 and 28 of the header. The default 0 states
  // no resolution, which leaves an image made from the bitmap unsized.
  std::memcpy(block + 24, &pelsPerMeter, 4);
  std::memcpy(block + 28, &pelsPerMeter, 4);
  auto dib = std::make_unique<CDib>();
  EXPECT_TRUE(dib->Attach(block, static_cast<DWORD>(size), nullptr, 0, CDib::kOwnsHeader));
  // Values are distinct up to a width of 16. In wider bitmaps they repeat, (16, 0) being equal to
  // (0, 1), which does not matter where only sizes are checked.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib->SetPixel(x, y, static_cast<DWORD>(x + 16 * y));
  return dib;
}

// Compares x and y only; z is not looked at.
void ExpectNear(const C3dPoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

class ImageTest : public SymbolTest {};

}  // namespace

TEST_F(ImageTest, HoldsItsBitmapCountedAndTakesItsSizeFromTheResolution) {
  std::unique_ptr<CDib> dib = MakeBitmap(20, 10, 2000);  // 2 pixels a millimetre
  {
    // The inner scope ends the image's life before the bitmap's, so the count can be read once
    // more after the destructor has run.
    CVelderImage image(C3dPoint(1, 2, 0), dib.get());
    EXPECT_EQ(dib->GetUseCount(), 1);
    EXPECT_TRUE(image.IsSized());
    // 2000 pixels a metre are 2 a millimetre, so 20 by 10 pixels become 10 by 5.
    EXPECT_DOUBLE_EQ(image.GetImageWidth(), 10.0);
    EXPECT_DOUBLE_EQ(image.GetImageHeight(), 5.0);
    std::unique_ptr<CVelderData> copy(image.CreateCopy());
    // The copy shares the bitmap and counts as a second user instead of cloning the pixels.
    EXPECT_EQ(dib->GetUseCount(), 2);
    copy.reset();
    EXPECT_EQ(dib->GetUseCount(), 1);
    std::unique_ptr<CDib> other = MakeBitmap(1, 1);
    image.SetBitmap(other.get());
    EXPECT_EQ(dib->GetUseCount(), 0);
    // Setting the bitmap already held must neither count it twice nor drop it, so the count stays
    // 1.
    image.SetBitmap(other.get());
    EXPECT_EQ(other->GetUseCount(), 1);
    // other is declared after image and so destroyed before it; the image has gone back to dib by
    // then.
    image.SetBitmap(dib.get());
    EXPECT_EQ(other->GetUseCount(), 0);
  }
  EXPECT_EQ(dib->GetUseCount(), 0);
  std::unique_ptr<CDib> plain = MakeBitmap(2, 2);
  CVelderImage unsized(C3dPoint(), plain.get());
  EXPECT_FALSE(unsized.IsSized());
  EXPECT_EQ(unsized.GetImageWidth(), 0.0);
}

TEST_F(ImageTest, ArchiveStoresTheBitmapOnceAndRefusesDamagedRecords) {
  std::unique_ptr<CDib> dib = MakeBitmap(3, 2, 1000);
  CVelderImage a(C3dPoint(5, 6, 0), dib.get()), b(C3dPoint(7, 8, 0), dib.get());
  a.SetAngle(30.0);
  a.SetFlags(CVelderImage::kFrame | CVelderImage::kReserved);
  a.SetLabel("Tabliczka");
  a.SetLayer(&m_layer);
  // Both images go into one archive, so the second can refer back to the bitmap stored with the
  // first.
  const std::vector<BYTE> bytes = Store([&](CArchive& ar) {
    a.Serialize(ar);
    b.Serialize(ar);
  });
  CVelderImage ra, rb;
  Load(bytes, [&](CArchive& ar) {
    ra.Serialize(ar);
    rb.Serialize(ar);
  });
  // An assertion rather than an expectation, because the bitmap is dereferenced below.
  ASSERT_TRUE(ra.GetBitmap());
  // The same pointer, not just equal pixels: the bitmap was stored once and read as one object
  // shared by two images.
  EXPECT_EQ(ra.GetBitmap(), rb.GetBitmap());
  std::unique_ptr<CDib> read(ra.GetBitmap());
  EXPECT_EQ(read->GetUseCount(), 2);
  EXPECT_EQ(read->GetWidth(), 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(read->GetPixel(x, y), x + 16 * y);
  // The pixels follow the colour table inside the one block.
  EXPECT_EQ(read->GetPixels(), read->GetHeader() + 40);
  ExpectNear(ra.GetPosition(), 5, 6);
  EXPECT_DOUBLE_EQ(ra.GetAngle(), 30.0);
  EXPECT_EQ(ra.GetFlags(), CVelderImage::kFrame | CVelderImage::kReserved);
  EXPECT_EQ(ra.GetLabel(), CString("Tabliczka"));
  // 3 pixels at 1000 a metre are 3 millimetres.
  EXPECT_DOUBLE_EQ(ra.GetImageWidth(), 3.0);

  // Sized flag 2, flags 8, no bitmap: the silent user exception, the image
  // as it was.
  struct Case {
    const char* what;
    int32_t sized, flags;
    bool bitmap;
  };
  // Each case spoils a single field and keeps the others valid, so the exception can only come
  // from that field.
  const Case cases[] = {{"sized flag 2", 2, 0, true}, {"flags 8", 1, 8, true}, {"no bitmap", 1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BYTE> bad = Store([&](CArchive& ar) {
      // The record is written by hand in the order CVelderImage reads it: sized flag, five
      // doubles, flags, label, bitmap, line type, position. A change to the image's record has to
      // be repeated here, or the cases would fail for another reason than the one they name.
      ar << c.sized << 1.0 << 1.0 << 0.0 << 1.0 << 0.0 << c.flags << CString("x");
      ar << (c.bitmap ? dib.get() : static_cast<CDib*>(nullptr));
      ar << static_cast<CLineType*>(nullptr);
      C3dPoint().Serialize(ar);
    });
    // Starts with a bitmap and a position other than the record's, so a partly applied load would
    // show.
    CVelderImage target(C3dPoint(1, 1, 0), dib.get());
    // Taken after target is built: a, b and target hold the bitmap, so this is 3, and it must be 3
    // again after the refused load.
    const int uses = dib->GetUseCount();
    EXPECT_THROW(Load(bad, [&](CArchive& ar) { target.Serialize(ar); }), CUserException);
    EXPECT_EQ(target.GetBitmap(), dib.get());
    EXPECT_EQ(dib->GetUseCount(), uses);
    ExpectNear(target.GetPosition(), 1, 1);
  }
}

TEST_F(ImageTest, CornersStretchTurnAndMove) {
  std::unique_ptr<CDib> dib = MakeBitmap(2, 1);
  struct Case {
    const char* what;
    int flags;
    C3dPoint offset;
    double width, height;
  };
  // With the aspect kept, the dragged corner (12, 5) is projected onto the diagonal (10, 5): (12 *
  // 10 + 5 * 5) / 125 = 1.16, hence 11.6 by 5.8. The first case lies on the diagonal already and
  // doubles as a plain stretch of both sides.
  const Case cases[] = {
      {"corner 2 by (2, 1)", 0, C3dPoint(2, 1, 0), 12, 6},
      {"corner 2 by (2, 0)", 0, C3dPoint(2, 0, 0), 12, 5},
      {"corner 2 by (2, 0), aspect kept", CVelderImage::kKeepAspect, C3dPoint(2, 0, 0), 11.6, 5.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CVelderImage image(C3dPoint(), dib.get());
    image.SetSize(10, 5);
    image.SetFlags(c.flags);
    // The pick bits of the corners follow one another, so shifting by 2 selects corner 2, the one
    // opposite corner 0.
    image.SetPick(CVelderImage::kPickCorner0 << 2);
    image.Stretch(c.offset, 0);
    C3dPoint corners[4];
    image.GetCorners(corners, 1);
    EXPECT_NEAR(image.GetImageWidth(), c.width, 1e-9);
    EXPECT_NEAR(image.GetImageHeight(), c.height, 1e-9);
    EXPECT_NEAR(image.GetAngle(), 0.0, 1e-9);
    // The corner opposite the dragged one stays where it was, and the neighbours follow along the
    // sides.
    ExpectNear(corners[0], 0, 0);
    ExpectNear(corners[1], c.width, 0);
    ExpectNear(corners[3], 0, c.height);
  }

  // All four corners picked move the whole picture, even with "move to".
  CVelderImage image(C3dPoint(1, 1, 0), dib.get());
  image.SetSize(4, 2);
  image.SetAngle(90.0);
  // A point on the insertion corner picks that corner alone.
  EXPECT_EQ(image.SelectByDistance(C3dPoint(1, 1, 0), 0.5), CVelderImage::kPickCorner0);
  C3dRect window(C3dPoint(-10, -10, 0), C3dPoint(10, 10, 0));
  // The window encloses the whole picture, so the bits of the four corners come back together,
  // which sets up the move below.
  EXPECT_EQ(image.SelectByWindow(&window, 0), 0xF0);
  image.Stretch(C3dPoint(3, 4, 0), velder::kStretchToPoint);
  // (1, 1) plus (3, 4). Taken as a target point, the same argument would have put the image at (3,
  // 4).
  ExpectNear(image.GetPosition(), 4, 5);
  EXPECT_NEAR(image.GetAngle(), 90.0, 1e-9);
  // The turned extent: x from 2 to 4, y from 5 to 9.
  const C3dRect box = image.BoxSpan();
  // At 90 degrees the width of 4 runs up from (4, 5) and the height of 2 runs to the left.
  EXPECT_NEAR(box.low.x, 2, 1e-9);
  EXPECT_NEAR(box.low.y, 5, 1e-9);
  EXPECT_NEAR(box.Width(), 2, 1e-9);
  EXPECT_NEAR(box.Height(), 4, 1e-9);

  // A transform moves the insertion point and adds its turn.
  CAffine turn;
  // atan(1) * 2 is a quarter turn in radians, while the image keeps its angle in degrees. About
  // the origin it takes (4, 5) to (-5, 4), and 90 becomes 180.
  turn.Rotate(C3dPoint(), std::atan(1.0) * 2);
  image.Transform(&turn);
  ExpectNear(image.GetPosition(), -5, 4);
  EXPECT_NEAR(image.GetAngle(), 180.0, 1e-9);
  EXPECT_NEAR(image.GetImageWidth(), 4, 1e-9);
}

TEST_F(ImageTest, FirstDrawingSizesAnUnsizedImage) {
  std::unique_ptr<CDib> dib = MakeBitmap(40, 20);
  CVelderImage image(C3dPoint(), dib.get());
  image.SetLayer(&m_layer);
  // The angle is set only to show that sizing at the first drawing puts it back to 0.
  image.SetAngle(45.0);
  CRecordingDC dc{1000, 1000, 96};
  m_view.m_pDC = &dc;
  m_view.SetViewport(0, 0, 1000, 1000);
  m_view.SetWorldWindow(0, 0, 500, 500);  // 2 pixels a unit
  m_view.SetClipRect(0, 0, 1000, 1000);
  image.Draw(&m_view, nullptr, 0, 0, -1);
  EXPECT_TRUE(image.IsSized());
  // Without a resolution the size follows the view: 40 by 20 pixels at 2 pixels a unit give 20 by
  // 10.
  EXPECT_NEAR(image.GetImageWidth(), 20, 1e-9);
  EXPECT_NEAR(image.GetImageHeight(), 10, 1e-9);
  EXPECT_EQ(image.GetAngle(), 0.0);
  // The view belongs to the fixture and outlives dc, so it must not keep the pointer.
  m_view.m_pDC = nullptr;
}

TEST_F(ImageTest, ListingAndXmlNameTheBitmap) {
  CTempFolder folder;
  std::unique_ptr<CDib> dib = MakeBitmap(2, 2);
  const CString path = folder.Child("Plan.bmp");
  ASSERT_TRUE(dib->SaveFile(path.GetString()));
  // The bitmap is read back from the file just saved, and the listing and the XML below then show
  // that file's name.
  ASSERT_TRUE(dib->LoadFile(path.GetString()));
  CVelderImage image(C3dPoint(12.5, -3, 1), dib.get());
  image.SetLayer(&m_layer);
  // Two spaces of indent, then x and y in ten columns with four decimals, then the file name
  // without its extension. The z value is not listed.
  EXPECT_EQ(Listing([&](CStdioFile& file) { image.ExportAscii(file, 2); }), "  IMAGE :   12.5000   -3.0000 Plan\n");

  // 11 is the length of the text.
  XML* doc = XMLio::MakeXMLFromText("<Geometry/>", 11);
  XMLElement* root = XMLio::GetRootElement(doc);
  image.ExportXML(doc, root, C3dPoint(), 1);
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(doc, root, nullptr, children);
  // Stops here when the count differs, because children[0] is read next.
  ASSERT_EQ(children.size(), 1u);
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(doc, children[0], vars);
  // Flattened to NAME=value strings so that one comparison covers names, values and their order.
  std::vector<std::string> got;
  for (const CXMLVariableEx& v : vars)
    got.push_back(std::string(v.GetName().GetString()) + "=" + v.XMLstringValue().GetString());
  EXPECT_EQ(got, (std::vector<std::string>{"X=12.5", "Y=-3", "Z=1", "NAME=Plan", "TYPE=BMP", "LAYER=Symbole"}));
  XMLio::DeleteXML(doc);

  // Not live: nothing.
  image.SetLive(0);
  EXPECT_EQ(Listing([&](CStdioFile& file) { image.ExportAscii(file, 0); }), "");
}

namespace {

// A view of 2 device pixels a unit over a recording context, clipped to it.
struct DrawingView {
  // Lends its own recording context to the fixture's view and takes it back in the destructor. A
  // fresh DrawingView therefore starts with no records; only one should be alive at a time for the
  // same view.
  explicit DrawingView(C3dView& view) : m_view(view) {
    m_view.m_pDC = &dc;
    m_view.SetViewport(0, 0, 1000, 1000);
    m_view.SetWorldWindow(0, 0, 500, 500);
    m_view.SetClipRect(0, 0, 1000, 1000);
  }
  ~DrawingView() { m_view.m_pDC = nullptr; }
  // Expected positions come from the view's own mapping, cut to whole numbers by the cast, so the
  // tests need no device coordinates of their own.
  POINT Logical(double x, double y) const {
    double lx = 0, ly = 0;
    m_view.WorldToLogical(C3dPoint(x, y, 0), lx, ly);
    return POINT{static_cast<LONG>(lx), static_cast<LONG>(ly)};
  }
  std::vector<CRecordingDC::Op> Ops() const {
    std::vector<CRecordingDC::Op> ops;
    for (const CRecordingDC::Record& r : dc.Records()) ops.push_back(r.op);
    return ops;
  }
  // The first bitmap record, or null when none was drawn.
  const CRecordingDC::Record* Bitmap() const {
    for (const CRecordingDC::Record& r : dc.Records())
      if (r.op == CRecordingDC::Op::bitmap) return &r;
    return nullptr;
  }

  CRecordingDC dc{1000, 1000, 96};
  C3dView& m_view;
};

}  // namespace

TEST_F(ImageTest, DrawsThePictureIntoItsClippedRectangleByMode) {
  std::unique_ptr<CDib> dib = MakeBitmap(40, 20);
  // PNG bytes behind a header without a bit count.
  std::vector<BYTE> png(40 + 8, 0);
  std::fill(png.begin() + 40, png.end(), 0x5A);
  const DWORD fields[] = {40, 40, 20};
  std::memcpy(png.data(), fields, sizeof fields);
  // Planes 1, bit count 0, compression kDibPng, and 8 as the image size, the number of bytes after
  // the header.
  png[12] = 1, png[14] = 0, png[16] = static_cast<BYTE>(kDibPng), png[20] = 8;
  // Attach takes the block over, so it needs an allocation of its own; the vector keeps and frees
  // its buffer itself.
  BYTE* pngBlock = new BYTE[png.size()];
  std::memcpy(pngBlock, png.data(), png.size());
  CDib compressed;
  ASSERT_TRUE(compressed.Attach(pngBlock, static_cast<DWORD>(png.size()), nullptr, 0, CDib::kOwnsHeader));

  struct Case {
    CDib* bitmap;
    int mode;
    // rop is expected for the picture and rop2 for the frame. The compressed bitmap is copied even
    // in modes 1 and 2, while its frame still follows the mode.
    DWORD rop;
    int rop2;
  } cases[] = {
      {dib.get(), 0, SRCCOPY, R2_COPYPEN},        {dib.get(), 1, SRCINVERT, R2_XORPEN},
      {dib.get(), 2, DSTINVERT, R2_COPYPEN},      {&compressed, 1, SRCCOPY, R2_XORPEN},
      {&compressed, 2, SRCCOPY, R2_COPYPEN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DrawingView dv(m_view);
    CVelderImage image(C3dPoint(10, 10, 0), c.bitmap);
    image.SetLayer(&m_layer);
    image.SetSize(20, 10);
    image.SetFlags(CVelderImage::kFrame);
    image.Draw(&m_view, nullptr, c.mode, 0, -1);
    using Op = CRecordingDC::Op;
    ASSERT_EQ(dv.Ops(), (std::vector<Op>{Op::bitmap, Op::line, Op::line, Op::line, Op::line}));
    const CRecordingDC::Record& r = *dv.Bitmap();
    EXPECT_EQ(r.bitmapRop, c.rop);
    EXPECT_EQ(r.source, (RECT{0, 0, 40, 20}));
    // The position is the lower left corner and y runs upwards, so the top edge lies at 10 + 10 =
    // 20.
    const POINT topLeft = dv.Logical(10, 20), bottomRight = dv.Logical(30, 10);
    EXPECT_EQ(r.rect, (RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}));
    EXPECT_EQ(dv.dc.Lines()[0].rop, c.rop2);
  }

  // Half outside the clip rectangle: only the visible half of the pixels.
  DrawingView dv(m_view);
  CVelderImage image(C3dPoint(-10, 10, 0), dib.get());
  image.SetLayer(&m_layer);
  image.SetSize(20, 10);
  image.SetFlags(0);
  image.Draw(&m_view, nullptr, 0, 0, -1);
  ASSERT_EQ(dv.Ops(), (std::vector<CRecordingDC::Op>{CRecordingDC::Op::bitmap}));
  // The image spans x from -10 to 10 and the clip rectangle starts at 0, so the left 20 of the 40
  // pixel columns drop out.
  EXPECT_EQ(dv.Bitmap()->source, (RECT{20, 0, 40, 20}));
  EXPECT_EQ(dv.Bitmap()->rect.left, dv.Logical(0, 0).x);
}

TEST_F(ImageTest, TurnedImageDrawsAKeptTurnedCopy) {
  std::unique_ptr<CDib> dib = MakeBitmap(40, 20);
  CBrush background(RGB(0, 0, 255));
  // The corners that turning leaves open are filled with the background colour, so the expected
  // copy below is made with the same blue.
  m_view.m_pBackBrush = &background;
  CVelderImage image(C3dPoint(100, 100, 0), dib.get());
  image.SetLayer(&m_layer);
  image.SetSize(20, 10);
  image.SetAngle(30.0);
  image.SetFlags(CVelderImage::kFrame);
  // The bitmap is turned by radians, the image by degrees; the factor is pi / 180.
  std::unique_ptr<CDib> expected = dib->CreateRotatedBitmap(30.0 * 0.017453292519943, RGB(0, 0, 255));
  ASSERT_TRUE(expected);
  using Op = CRecordingDC::Op;
  {
    // The frame under the picture and again over it.
    DrawingView dv(m_view);
    image.Draw(&m_view, nullptr, 0, 0, -1);
    std::vector<Op> ops(4, Op::line);
    ops.push_back(Op::bitmap);
    ops.insert(ops.end(), 4, Op::line);
    EXPECT_EQ(dv.Ops(), ops);
    EXPECT_EQ(dv.Bitmap()->pictureSize, (SIZE{expected->GetWidth(), expected->GetHeight()}));
    EXPECT_EQ(dv.Bitmap()->source, (RECT{0, 0, expected->GetWidth(), expected->GetHeight()}));
  }
  const size_t kept = image.GetTurnedCopySize();
  // The kept copy takes 4 bytes a pixel, whatever the 24 bits of the source.
  EXPECT_EQ(kept, 4u * expected->GetWidth() * expected->GetHeight());
  {
    // In XOR the frame goes over the picture once: twice would erase it.
    DrawingView dv(m_view);
    image.Draw(&m_view, nullptr, 1, 0, -1);
    std::vector<Op> ops{Op::bitmap};
    ops.insert(ops.end(), 4, Op::line);
    EXPECT_EQ(dv.Ops(), ops);
    EXPECT_EQ(dv.Bitmap()->bitmapRop, static_cast<DWORD>(SRCINVERT));
  }
  // The second drawing at the same angle leaves the size of the kept copy unchanged.
  EXPECT_EQ(image.GetTurnedCopySize(), kept);
  // Another bitmap lets the copy go.
  std::unique_ptr<CDib> other = MakeBitmap(2, 2);
  image.SetBitmap(other.get());
  EXPECT_EQ(image.GetTurnedCopySize(), 0u);
  // A view turned a quarter takes the turned path too.
  image.SetBitmap(dib.get());
  image.SetAngle(0.0);
  CVelderImage upright(C3dPoint(100, -50, 0), dib.get());
  upright.SetLayer(&m_layer);
  upright.SetSize(20, 10);
  m_view.m_bRotated = 1;
  {
    DrawingView dv(m_view);
    upright.Draw(&m_view, nullptr, 0, 0, -1);
    ASSERT_NE(dv.Bitmap(), nullptr);
    // A quarter turn swaps the sides, so 40 by 20 pixels arrive as 20 by 40 although the image's
    // own angle is 0.
    EXPECT_EQ(dv.Bitmap()->pictureSize, (SIZE{20, 40}));
  }
  m_view.m_bRotated = 0;
  // background is local to this test, so the fixture's view has to let go of it.
  m_view.m_pBackBrush = nullptr;
}
