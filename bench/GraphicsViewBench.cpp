// A paint of the CAM graphics view: 500 closed geometries of 200 spans
// each, background, axes and drawing into a picture in memory. The goal is
// a paint under 100 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "camapp/OmbrixDoc.h"
#include "gui/QtImageDC.h"
#include "views/OmbrixView.h"

namespace {

void BM_GraphicsViewPaint(benchmark::State& state) {
  COmbrixDoc doc;
  doc.SetMachineType(1);
  for (int g = 0; g < 500; ++g) {
    auto* geometry = new CGeometry;
    geometry->m_strName = CString::Formatted("G%d", g);
    geometry->m_nType = CGeometry::kProfile;
    const double cx = (g % 25) * 40.0, cy = (g / 25) * 40.0;
    C3dPoint last(cx + 15, cy, 0);
    for (int i = 1; i <= 200; ++i) {
      const double a = 2 * M_PI * i / 200;
      const C3dPoint next(cx + 15 * std::cos(a), cy + 15 * std::sin(a), 0);
      geometry->AddSpan(CSpan(last, next));
      last = next;
    }
    doc.AddGeometry(geometry);
  }
  COmbrixView view;
  view.SetDocument(&doc);
  view.OnInitialUpdate();
  CQtImageDC dc(1280, 960);
  dc.SetMapMode(2);
  for (auto _ : state) view.OnDraw(&dc);
  view.SetDocument(nullptr);
  state.SetItemsProcessed(state.iterations() * 500 * 200);
}
BENCHMARK(BM_GraphicsViewPaint)->Unit(benchmark::kMillisecond);

}  // namespace
