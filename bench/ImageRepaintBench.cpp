// Painting a turned 12-megapixel image (4000 x 3000, 24 bits) into a
// 1000 x 750 raster image: the first paint turns the bitmap and decodes the
// turned copy; a repaint at the same angle and background draws the copy
// the image kept. The goal is a repaint under a tenth of the first paint.
// The kept copy's bytes are reported as the counter "copy_MB". An upright
// image draws the decoded pixels its bitmap keeps.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "cadentities/VelderImage.h"
#include "cadmodel/VelderLayer.h"
#include "display/C3dView.h"
#include "display/Dib.h"
#include "display/Picture.h"
#include "gui/QtImageDC.h"

namespace {

std::unique_ptr<CDib> MakePhoto(int w, int h) {
  const size_t stride = ((static_cast<size_t>(w) * 24 + 31) / 32) * 4, size = 40 + stride * h;
  BYTE* block = new BYTE[size]();
  const DWORD fields[] = {40, static_cast<DWORD>(w), static_cast<DWORD>(h)};
  std::memcpy(block, fields, sizeof fields);
  block[12] = 1, block[14] = 24;
  for (size_t i = 40; i < size; ++i) block[i] = static_cast<BYTE>(i * 2654435761u >> 13);
  auto dib = std::make_unique<CDib>();
  dib->Attach(block, static_cast<DWORD>(size), nullptr, 0, CDib::kOwnsHeader);
  return dib;
}

struct Scene {
  CQtImageDC dc{1000, 750};
  C3dView view;
  CBrush background{RGB(255, 255, 255)};
  CVelderLayer layer{"Obrazy", RGB(0, 0, 0), 1, 0, 0, 0, 1, 1, 0, 0.0f};
  std::unique_ptr<CDib> photo = MakePhoto(4000, 3000);
  CVelderImage image{C3dPoint(150, 20, 0), nullptr};
  Scene() {
    view.m_pDC = &dc;
    view.m_pBackBrush = &background;
    SetUpPicture(view, C3dPoint(0, 0, 0), C3dPoint(600, 450, 0), 1);
    image.SetBitmap(photo.get());
    image.SetLayer(&layer);
    image.SetSize(400, 300);
    image.SetAngle(30.0);
  }
};

void BM_TurnedImageFirstPaint(benchmark::State& state) {
  Scene s;
  for (auto _ : state) {
    // Another bitmap and back: the kept copy is dropped.
    s.image.SetBitmap(nullptr);
    s.image.SetBitmap(s.photo.get());
    s.image.Draw(&s.view, nullptr, 0, 0, -1);
    benchmark::DoNotOptimize(s.dc.GetPixel(500, 375));
  }
  state.counters["copy_MB"] = static_cast<double>(s.image.GetTurnedCopySize()) / 1e6;
}
BENCHMARK(BM_TurnedImageFirstPaint)->Unit(benchmark::kMillisecond);

void BM_TurnedImageRepaint(benchmark::State& state) {
  Scene s;
  s.image.Draw(&s.view, nullptr, 0, 0, -1);
  for (auto _ : state) {
    s.image.Draw(&s.view, nullptr, 0, 0, -1);
    benchmark::DoNotOptimize(s.dc.GetPixel(500, 375));
  }
  state.counters["copy_MB"] = static_cast<double>(s.image.GetTurnedCopySize()) / 1e6;
}
BENCHMARK(BM_TurnedImageRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The same image upright: the bitmap decodes its pixels at the first paint
// and keeps them.
void BM_UprightImageRepaint(benchmark::State& state) {
  Scene s;
  s.image.SetAngle(0.0);
  s.image.Draw(&s.view, nullptr, 0, 0, -1);
  for (auto _ : state) {
    s.image.Draw(&s.view, nullptr, 0, 0, -1);
    benchmark::DoNotOptimize(s.dc.GetPixel(500, 375));
  }
}
BENCHMARK(BM_UprightImageRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
