// A mouse move over the CAM graphics view with the geometry under the mouse
// identified: 1,000 closed geometries of 100 spans each, the mouse going
// between a geometry at the end of the list (found, highlighted, its tip
// shown) and an empty place (every span looked at). The goal is a move
// under 5 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "camapp/OmbrixDoc.h"
#include "display/C3dView.h"
#include "gui/ScreenDC.h"
#include "gui/Wnd.h"
#include "views/OmbrixView.h"

namespace {

struct TipSink : IOmbrixViewFrame {
  int tips = 0;
  void ShowTip(const CString&, POINT, UINT) override { ++tips; }
};

void BM_GraphicsViewHoverMove(benchmark::State& state) {
  if (!EnsureWidgetApplication()) {
    state.SkipWithError("no window layer");
    return;
  }
  COmbrixDoc doc;
  doc.SetMachineType(1);
  constexpr int kGeometries = 1000, kSpans = 100;
  for (int g = 0; g < kGeometries; ++g) {
    auto* geometry = new CGeometry;
    geometry->m_strName = CString::Formatted("G%d", g);
    geometry->m_nType = CGeometry::kContour;
    const double cx = (g % 40) * 40.0, cy = (g / 40) * 40.0;
    C3dPoint last(cx + 15, cy, 0);
    for (int i = 1; i <= kSpans; ++i) {
      const double a = 2 * M_PI * i / kSpans;
      const C3dPoint next(cx + 15 * std::cos(a), cy + 15 * std::sin(a), 0);
      geometry->AddSpan(CSpan(last, next));
      last = next;
    }
    doc.AddGeometry(geometry);
  }
  TipSink frame;
  COmbrixView view;
  view.SetDocument(&doc);
  view.SetFrame(&frame);
  view.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 960, nullptr);
  view.OnInitialUpdate();
  {
    // The first paint fits the drawing to the window.
    CDC* dc = view.GetDC();
    dc->SetMapMode(2);
    view.OnDraw(dc);
    view.ReleaseDC(dc);
  }
  // The last geometry's right-hand point, and a place between geometries.
  const C3dPoint on(39 * 40.0 + 15, 24 * 40.0, 0), off(39 * 40.0 + 20, 24 * 40.0 + 20, 0);
  POINT points[2];
  {
    CDC* dc = view.GetDC();
    dc->SetMapMode(2);
    C3dView& layer = view.GetDrawingLayer();
    CDC* old = layer.SetDC(dc);
    int xy[2];
    layer.WorldToDevice(on, xy);
    points[0] = POINT{xy[0], xy[1]};
    layer.WorldToDevice(off, xy);
    points[1] = POINT{xy[0], xy[1]};
    layer.SetDC(old);
    view.ReleaseDC(dc);
  }
  int i = 0;
  for (auto _ : state) {
    const POINT p = points[i++ & 1];
    view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  }
  if (frame.tips == 0) state.SkipWithError("the geometry under the mouse was not found");
  view.SetDocument(nullptr);
  view.DestroyWindow();
  state.SetItemsProcessed(state.iterations() * kGeometries * kSpans);
}
BENCHMARK(BM_GraphicsViewHoverMove)->Unit(benchmark::kMillisecond);

}  // namespace
