// The drawing's bitmaps: importing a .bmp file fitted to the limits, a file
// that does not load leaving the list as it was, finding by name and by
// path, and the current bitmap.
#include <cstring>
#include <vector>

#include "DocTestSupport.h"
#include "core/TempFile.h"
#include "display/Dib.h"

using namespace doctest;

namespace {

class BitmapsTest : public DocTest {};

// A 100 x 50 bitmap file at the resolution given (pixels a metre).
CString WriteBitmap(const CTempFolder& folder, const char* name, int pelsPerMeter) {
  std::vector<uint32_t> pixels(100 * 50, 0xFF336699);
  std::vector<BYTE> dib = PackDib(pixels.data(), 100, 50, 24, kDibRgb);
  std::memcpy(&dib[24], &pelsPerMeter, 4);
  std::memcpy(&dib[28], &pelsPerMeter, 4);
  const CString path = folder.Child(name);
  EXPECT_TRUE(SaveDibFile(path.GetString(), dib.data()));
  return path;
}

}  // namespace

TEST_F(BitmapsTest, ImportFitsTheLimitsAndRefusesWhatDoesNotLoad) {
  CTempFolder folder;
  CVelderDoc doc;
  doc.OnNewDocument();
  doc.m_rcLimits = C3dRect(C3dPoint(0, 0, 0), C3dPoint(200, 200, 0));

  // 10 pixels a millimetre: 10 x 5 mm, inside the limits, kept.
  const CString small = WriteBitmap(folder, "Small.bmp", 10000);
  ASSERT_EQ(doc.ImportBitmapFile(small.GetString()), 1);
  CDib* first = doc.GetCurrentBitmap();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetName(), CString("Small"));
  EXPECT_DOUBLE_EQ(first->GetXPelsPerMeter(), 10000.0);

  // 0.1 pixel a millimetre: 1000 x 500 mm, wider than the limits' ratio, so
  // the width fits: 200 x 100.
  const CString large = WriteBitmap(folder, "Large.bmp", 100);
  ASSERT_EQ(doc.ImportBitmapFile(large.GetString()), 1);
  CDib* second = doc.GetCurrentBitmap();
  ASSERT_NE(second, first);
  EXPECT_NEAR(second->GetWidth() * 1000.0 / second->GetXPelsPerMeter(), 200.0, 1e-9);
  EXPECT_NEAR(second->GetHeight() * 1000.0 / second->GetYPelsPerMeter(), 100.0, 1e-9);

  EXPECT_EQ(doc.FindBitmap("Large"), second);
  CString upper = large;
  upper.MakeUpper();
  EXPECT_EQ(doc.FindBitmapByPath(upper.GetString()), second);
  EXPECT_EQ(doc.FindBitmap("Missing"), nullptr);

  // A file that is not a bitmap, or none at all: 0, nothing added.
  const CString text = folder.Child("Notes.bmp");
  FILE* f = std::fopen(text.GetString(), "wb");
  std::fputs("not a bitmap at all", f);
  std::fclose(f);
  EXPECT_EQ(doc.ImportBitmapFile(text.GetString()), 0);
  EXPECT_EQ(doc.ImportBitmapFile(folder.Child("None.bmp").GetString()), 0);
  EXPECT_EQ(doc.GetBitmapCount(), 2);
  EXPECT_EQ(doc.GetCurrentBitmap(), second);

  doc.DeleteAllBitmaps();
  EXPECT_EQ(doc.GetCurrentBitmap(), nullptr);
}
