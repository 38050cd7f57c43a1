// Image entities painted into a raster image: the picture lands upright in
// its rectangle on a y-up mapping, a turned image shows its turned copy with
// the background colour around it, the rubber band drawn twice leaves the
// picture as it was, changed pixels show at the next paint, and PNG data
// goes through Qt's reader.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "cadentities/VelderImage.h"
#include "cadmodel/VelderLayer.h"
#include "display/C3dView.h"
#include "display/Dib.h"
#include "display/Picture.h"
#include "gui/QtImageDC.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(200, 200, 200);

// 40 x 20 pixels: the top 4 rows green, below them the left half red and
// the right half blue.
std::unique_ptr<CDib> MakeFlag(int bitCount) {
  std::vector<uint32_t> argb(40 * 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) argb[y * 40 + x] = y < 4 ? 0xFF00FF00 : x < 20 ? 0xFFFF0000 : 0xFF0000FF;
  std::vector<BYTE> packed = PackDib(argb.data(), 40, 20, bitCount, kDibRgb);
  BYTE* block = new BYTE[packed.size()];
  std::memcpy(block, packed.data(), packed.size());
  auto dib = std::make_unique<CDib>();
  EXPECT_TRUE(dib->Attach(block, static_cast<DWORD>(packed.size()), nullptr, 0, CDib::kOwnsHeader));
  return dib;
}

// The same picture as PNG data behind a header without a bit count.
std::unique_ptr<CDib> MakePngFlag() {
  QImage image(40, 20, QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) image.setPixel(x, y, y < 4 ? 0xFF00FF00 : x < 20 ? 0xFFFF0000 : 0xFF0000FF);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  const size_t size = 40 + static_cast<size_t>(bytes.size());
  BYTE* block = new BYTE[size]();
  const DWORD header[] = {40, 40, 20, 0x00000001, kDibPng, static_cast<DWORD>(bytes.size())};
  std::memcpy(block, header, sizeof header);
  std::memcpy(block + 40, bytes.constData(), static_cast<size_t>(bytes.size()));
  auto dib = std::make_unique<CDib>();
  EXPECT_TRUE(dib->Attach(block, static_cast<DWORD>(size), nullptr, 0, CDib::kOwnsHeader));
  return dib;
}

class ImageEntityDraw : public testing::Test {
 protected:
  void SetUp() override {
    m_view.m_pDC = &m_dc;
    ASSERT_EQ(SetUpPicture(m_view, C3dPoint(0, 0, 0), C3dPoint(130, 80, 0), 1), 0);
  }
  COLORREF At(double x, double y) const {
    int device[2] = {};
    m_view.WorldToDevice(C3dPoint(x, y, 0), device);
    return m_dc.GetPixel(device[0], device[1]);
  }
  // A 40 x 20 mm image of the bitmap on the fixture's layer.
  std::unique_ptr<CVelderImage> Place(CDib* dib, const C3dPoint& pos, double degrees, int flags) {
    auto image = std::make_unique<CVelderImage>(pos, dib);
    image->SetLayer(&m_layer);
    image->SetSize(40, 20);
    image->SetAngle(degrees);
    image->SetFlags(flags);
    return image;
  }
  // A point of the picture, in its own millimetres, turned with the image.
  static C3dPoint Local(const C3dPoint& pos, double degrees, double x, double y) {
    const double a = degrees * 0.017453292519943;
    return C3dPoint(pos.x + x * std::cos(a) - y * std::sin(a), pos.y + x * std::sin(a) + y * std::cos(a), 0);
  }

  CQtImageDC m_dc{520, 320, kGrey};
  C3dView m_view;
  CVelderLayer m_layer{"Obrazy", RGB(0, 0, 0), 1, 0, 0, 0, 1, 1, 0, 0.0f};
};

}  // namespace

TEST_F(ImageEntityDraw, UprightAndTurnedImagesToPng) {
  std::unique_ptr<CDib> flag = MakeFlag(24);
  CBrush background(kWhite);
  m_view.m_pBackBrush = &background;

  std::unique_ptr<CVelderImage> upright = Place(flag.get(), C3dPoint(5, 5, 0), 0, CVelderImage::kFrame);
  upright->Draw(&m_view, nullptr, 0, 0, -1);
  EXPECT_EQ(At(15, 12), kRed);
  EXPECT_EQ(At(35, 12), kBlue);
  EXPECT_EQ(At(25, 24), kGreen);  // the top rows at the top
  EXPECT_EQ(At(10, 6), kRed);
  EXPECT_EQ(At(25, 27), kGrey);  // beyond the frame

  const C3dPoint pos(85, 15, 0);
  std::unique_ptr<CVelderImage> turned = Place(flag.get(), pos, 30, CVelderImage::kFrame);
  turned->Draw(&m_view, nullptr, 0, 0, -1);
  const C3dPoint red = Local(pos, 30, 10, 8), blue = Local(pos, 30, 30, 8), green = Local(pos, 30, 20, 18);
  const C3dPoint around = Local(pos, 30, -4, 10), beyond = Local(pos, 30, -20, 10);
  EXPECT_EQ(At(red.x, red.y), kRed);
  EXPECT_EQ(At(blue.x, blue.y), kBlue);
  EXPECT_EQ(At(green.x, green.y), kGreen);
  EXPECT_EQ(At(around.x, around.y), kWhite);  // inside the turned copy, outside the picture
  EXPECT_EQ(At(beyond.x, beyond.y), kGrey);

  // The PNG goes where the caller asks (for looking at it), else to the
  // scratch folder.
  const char* dir = std::getenv("TESSALY_TEST_PICTURES");
  const std::filesystem::path folder =
      dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "tessaly-gui-test";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "cm14-images.png").string();
  m_dc.WritePng(path.c_str());
  QImage written;
  ASSERT_TRUE(written.load(QString::fromStdString(path), "PNG"));
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), m_dc.GetImage());
  m_view.m_pBackBrush = nullptr;
}

TEST_F(ImageEntityDraw, RubberBandUndoesItselfChangedPixelsShowAndPngIsRead) {
  for (int turn : {0, 30}) {
    SCOPED_TRACE(turn);
    std::unique_ptr<CDib> flag = MakeFlag(8);
    std::unique_ptr<CVelderImage> image = Place(flag.get(), C3dPoint(20, 20, 0), turn, CVelderImage::kFrame);
    const QImage before = m_dc.GetImage().copy();
    image->Draw(&m_view, nullptr, 1, 0, -1);
    EXPECT_NE(m_dc.GetImage(), before);
    image->Draw(&m_view, nullptr, 1, 0, -1);
    EXPECT_EQ(m_dc.GetImage(), before);
  }

  // A bitmap keeps its decoded pixels between paints until one changes.
  std::unique_ptr<CDib> flag = MakeFlag(24);
  std::unique_ptr<CVelderImage> upright = Place(flag.get(), C3dPoint(5, 5, 0), 0, 0);
  upright->Draw(&m_view, nullptr, 0, 0, -1);
  EXPECT_EQ(At(15, 12), kRed);
  for (int y = 4; y < 20; ++y)
    for (int x = 0; x < 20; ++x) flag->SetPixel(x, y, 0x00FF00);
  upright->Draw(&m_view, nullptr, 0, 0, -1);
  EXPECT_EQ(At(15, 12), kGreen);

  std::unique_ptr<CDib> png = MakePngFlag();
  Place(png.get(), C3dPoint(60, 40, 0), 0, 0)->Draw(&m_view, nullptr, 0, 0, -1);
  EXPECT_EQ(At(70, 47), kRed);
  EXPECT_EQ(At(90, 47), kBlue);
  EXPECT_EQ(At(80, 59), kGreen);
}
