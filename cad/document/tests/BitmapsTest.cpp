// The drawing's bitmaps: importing a .bmp file fitted to the limits, a file
// that does not load leaving the list as it was, finding by name and by
// path, the current bitmap, the name combo box, and the list in the drawing
// file: kept whole or without the unused ones, a damaged list changing
// nothing.
#include <cstdio>
#include <cstring>
#include <vector>

#include "DocTestSupport.h"
#include "cadentities/CadEntityClasses.h"
#include "cadentities/VelderImage.h"
#include "cadmodel/VelderSettings.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/DialogItems.h"
#include "core/Exceptions.h"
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

namespace {

CDib* NewBitmap(const char* name, BYTE shade) {
  std::vector<uint32_t> pixels(4 * 3, 0xFF000000u | shade);
  std::vector<BYTE> packed = PackDib(pixels.data(), 4, 3, 24, kDibRgb);
  const CString path = testing::TempDir().c_str() + CString(name) + ".bmp";
  std::remove(path.GetString());
  EXPECT_TRUE(SaveDibFile(path.GetString(), packed.data()));
  auto* dib = new CDib;
  EXPECT_TRUE(dib->LoadFile(path.GetString()));
  std::remove(path.GetString());
  return dib;
}

// Entities as the drawing file holds them, then the bitmap list. The
// images are checked before the entities are written: a reader refuses an
// image without its bitmap.
std::vector<BYTE> StoreDrawing(CVelderDoc& doc) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  doc.CheckImages();
  doc.m_Entities.Serialize(ar);
  doc.SerializeBitmaps(ar);
  ar.Close();
  return file.Detach();
}

void LoadDrawing(CVelderDoc& doc, std::vector<BYTE> bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  CTypedPtrList<CObList, CVelderData*> entities;
  entities.Serialize(ar);
  for (CVelderData* entity : entities) doc.AddEntity(entity);
  doc.CheckImages();
  doc.SerializeBitmaps(ar);
}

}  // namespace

TEST_F(BitmapsTest, ListFollowsTheImagesDropsUnusedOnAskAndSurvivesDamage) {
  RegisterCadEntityClasses();
  CVelderDoc doc;
  doc.OnNewDocument();
  CDib* unused = NewBitmap("Unused", 0x10);
  CDib* shown = NewBitmap("Shown", 0x20);
  ASSERT_TRUE(doc.AddBitmap(unused));
  ASSERT_TRUE(doc.AddBitmap(shown));
  auto* image = new CVelderImage(C3dPoint(1, 2, 0), shown);
  image->SetLayer(doc.GetCurrentLayer());
  doc.AddEntity(image);
  doc.AddEntity(new CVelderImage(C3dPoint(), nullptr));  // lost its bitmap: removed

  // The names in list order, the current one selected; no case in a name.
  DlgTemplate form;
  DlgItemTemplate item;
  item.kind = DlgItemKind::ComboList;
  item.id = 1076;
  form.items.push_back(item);
  CFormState combo(form);
  doc.FillBitmapComboBox(combo, 1076);
  ASSERT_EQ(combo.GetItemStringCount(1076), 2);
  EXPECT_EQ(combo.GetItemString(1076, 0), CString("Unused"));
  EXPECT_EQ(combo.GetItemSelection(1076), 1);
  EXPECT_EQ(doc.FindBitmap("SHOWN"), shown);

  // Kept whole, in their order, the unused one too.
  VelderSettings().SetOption(0x10000000, FALSE);
  const std::vector<BYTE> whole = StoreDrawing(doc);
  EXPECT_EQ(doc.CountEntities(velder::kTypeImage), 1);
  {
    CVelderDoc read;
    read.OnNewDocument();
    LoadDrawing(read, whole);
    ASSERT_EQ(read.GetBitmapCount(), 2);
    EXPECT_EQ(read.GetCurrentBitmap()->GetName(), CString("Unused"));
    CDib* back = read.FindBitmap("Shown");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetUseCount(), 1);
    EXPECT_EQ(back->GetPixel(3, 2), 0x20);
  }

  // A damaged list, cut in the back reference or inside a bitmap: the
  // drawing's own list as it was.
  for (size_t cut : {size_t{1}, size_t{8}, size_t{60}}) {
    SCOPED_TRACE(cut);
    CVelderDoc read;
    read.OnNewDocument();
    CDib* own = NewBitmap("Own", 0x30);
    ASSERT_TRUE(read.AddBitmap(own));
    std::vector<BYTE> damaged(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
    EXPECT_THROW(LoadDrawing(read, damaged), CArchiveException);
    ASSERT_EQ(read.GetBitmapCount(), 1);
    EXPECT_EQ(read.GetCurrentBitmap(), own);
    read.CheckImages();
  }

  // Asked to drop the unused ones: only the shown one is written.
  VelderSettings().SetOption(0x10000000, TRUE);
  const std::vector<BYTE> dropped = StoreDrawing(doc);
  EXPECT_EQ(doc.GetBitmapCount(), 1);
  CVelderDoc read;
  read.OnNewDocument();
  LoadDrawing(read, dropped);
  ASSERT_EQ(read.GetBitmapCount(), 1);
  EXPECT_EQ(read.GetCurrentBitmap()->GetName(), CString("Shown"));

  // A drawing without bitmaps ends before the list: no error, no bitmap.
  CVelderDoc plain;
  plain.OnNewDocument();
  const std::vector<BYTE> none = StoreDrawing(plain);
  CVelderDoc readPlain;
  readPlain.OnNewDocument();
  LoadDrawing(readPlain, none);
  EXPECT_EQ(readPlain.GetCurrentBitmap(), nullptr);
}
