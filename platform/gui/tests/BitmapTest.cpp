// Bitmaps from files and resources: a good picture, damaged and missing
// files, a header that claims a huge picture, and the handle ownership of
// CBitmap, and a plug-in's own pictures standing in front of the program's.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "core/Module.h"
#include "gui/Bitmap.h"

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A 24-bit BMP header (file header and BITMAPINFOHEADER) of the size given.
QByteArray BmpHeader(int32_t width, int32_t height) {
  QByteArray b;
  auto put16 = [&](uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
  auto put32 = [&](uint32_t v) { put16(uint16_t(v & 0xFFFF)); put16(uint16_t(v >> 16)); };
  b.append("BM");
  put32(54);  // file size (a lie: no pixels follow)
  put32(0);   // reserved
  put32(54);  // pixel offset
  put32(40);  // header size
  put32(uint32_t(width));
  put32(uint32_t(height));
  put16(1);   // planes
  put16(24);  // bits per pixel
  put32(0);   // no compression
  for (int i = 0; i < 5; ++i) put32(0);
  return b;
}

TEST(BitmapTest, FilesThatCannotBeReadGiveNoBitmap) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString good = dir.filePath("good.bmp");
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::green);
  ASSERT_TRUE(image.save(good, "BMP"));
  WriteFile(dir.filePath("garbage.bmp"), QByteArray("not a picture at all"));
  WriteFile(dir.filePath("huge.bmp"), BmpHeader(100000, 100000));
  WriteFile(dir.filePath("empty.bmp"), QByteArray());

  HBITMAP bitmap = LoadBitmapFile(good.toUtf8().constData());
  SIZE size;
  ASSERT_TRUE(GetBitmapSize(bitmap, size));
  EXPECT_EQ(size, (SIZE{30, 20}));
  EXPECT_EQ(GetBitmapImage(bitmap)->pixel(3, 3) & 0xFFFFFF, 0x00FF00u);
  EXPECT_TRUE(DeleteBitmap(bitmap));

  for (const char* name : {"garbage.bmp", "huge.bmp", "empty.bmp", "missing.bmp"}) {
    EXPECT_EQ(LoadBitmapFile(dir.filePath(name).toUtf8().constData()), nullptr) << name;
  }
  EXPECT_EQ(LoadBitmapFile(nullptr), nullptr);
  EXPECT_EQ(LoadBitmapFile(""), nullptr);
  EXPECT_FALSE(DeleteBitmap(nullptr));
  EXPECT_FALSE(GetBitmapSize(nullptr, size));
}

TEST(BitmapTest, ResourcesAndOwnership) {
  QTemporaryDir dir;
  const QString path = dir.filePath("skin.png");
  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  ASSERT_TRUE(image.save(path, "PNG"));
  RegisterBitmapResource(61001, path.toUtf8().constData());
  EXPECT_EQ(LoadBitmapResource(61002), nullptr);

  CBitmap held;
  EXPECT_TRUE(held.LoadBitmap(61001));
  EXPECT_EQ(held.GetSize(), (SIZE{8, 4}));
  // Replacing with nothing releases; a failed load is a failure.
  EXPECT_EQ(held.Replace(nullptr), 1u);
  EXPECT_EQ(held.GetSafeHandle(), nullptr);
  EXPECT_EQ(held.ReplaceLoaded(LoadBitmapResource(61002)), 0u);
  EXPECT_EQ(held.ReplaceLoaded(LoadBitmapResource(61001)), 1u);
  HBITMAP taken = held.Detach();
  EXPECT_EQ(held.GetSafeHandle(), nullptr);
  EXPECT_TRUE(DeleteBitmap(taken));
}

TEST(BitmapTest, PluginPicturesComeFirstWithinItsScope) {
  QTemporaryDir dir;  // private to the user, as the loader wants
  ASSERT_TRUE(QFile::copy(TESSALY_TEST_MODULE_DIR "/Kerfline1.so", dir.filePath("Kerfline1.so")));
  QFile::setPermissions(dir.filePath("Kerfline1.so"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QImage own(16, 2, QImage::Format_RGB32);
  own.fill(Qt::red);
  ASSERT_TRUE(own.save(dir.filePath("Kerfline1.png"), "PNG"));
  QImage program(8, 4, QImage::Format_RGB32);
  program.fill(Qt::blue);
  ASSERT_TRUE(program.save(dir.filePath("program.png"), "PNG"));
  RegisterBitmapResource(300, dir.filePath("program.png").toUtf8().constData());

  HMODULE module = AfxLoadLibrary(dir.path().toUtf8().constData(), "Kerfline1.dll");
  ASSERT_NE(module, nullptr) << AfxGetLastLibraryError().str();
  auto sizeOf = [](UINT id) {
    CBitmap bitmap;
    bitmap.LoadBitmap(id);
    return bitmap.GetSize();
  };
  {
    CModuleStateScope state(module);
    EXPECT_EQ(sizeOf(300), (SIZE{16, 2}));
  }
  EXPECT_EQ(sizeOf(300), (SIZE{8, 4}));
  EXPECT_TRUE(AfxFreeLibrary(module));
}

}  // namespace
