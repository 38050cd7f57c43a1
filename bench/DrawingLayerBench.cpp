// Cost of the drawing layer per primitive: arcs as chords reaching a
// context, arcs wholly outside the clip rectangle (which must cost no output
// at all), dashed lines, repeated pen requests answered from the cache, and
// a filled outline whose pieces do not meet (each gap stepped over inside
// the path).
#include <benchmark/benchmark.h>

#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "display/CLineType.h"

namespace {

struct BenchView {
  CRecordingDC dc{1000, 1000, 96};
  C3dView view;
  BenchView() {
    view.m_pDC = &dc;
    view.SetViewport(0, 0, 1000, 1000);
    view.SetWorldWindow(0, 0, 100, 100);  // scale 10
    view.SetClipRect(0, 0, 1000, 1000);
  }
};

void BM_CirclesOnScreen(benchmark::State& state) {
  BenchView b;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) b.view.DrawCircle(C3dPoint(50, 50, 0), 1 + i * 0.4);
    benchmark::DoNotOptimize(b.dc.Records().size());
    b.dc.Clear();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CirclesOnScreen);

void BM_CirclesOffScreen(benchmark::State& state) {
  BenchView b;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) b.view.DrawCircle(C3dPoint(500, 500, 0), 1 + i * 0.4);
    benchmark::DoNotOptimize(b.dc.Records().size());
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_CirclesOffScreen);

void BM_DashedLines(benchmark::State& state) {
  BenchView b;
  const double pattern[] = {5, -2, 1, -2, 1, -2};
  CLineType lt;
  lt.SetPattern(6, pattern);
  b.view.SetLinePen(&lt, 0, 0);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) b.view.DrawLine(C3dPoint(0, i, 0), C3dPoint(100, i, 0));
    benchmark::DoNotOptimize(b.dc.Records().size());
    b.dc.Clear();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_DashedLines);

void BM_CachedPenRequests(benchmark::State& state) {
  BenchView b;
  for (auto _ : state) {
    benchmark::DoNotOptimize(b.view.SetPen(PS_SOLID, 1, RGB(255, 0, 0)));
  }
}
BENCHMARK(BM_CachedPenRequests);

void BM_FilledOutlineWithGaps(benchmark::State& state) {
  BenchView b;
  for (auto _ : state) {
    b.view.BeginFill();
    for (int i = 0; i < 100; ++i) {
      b.view.DrawLine(C3dPoint(i * 0.9, 10 + (i % 2) * 0.5, 0), C3dPoint(i * 0.9 + 0.6, 10, 0));
    }
    b.view.EndFill();
    b.view.FillPath();
    benchmark::DoNotOptimize(b.dc.Records().size());
    b.dc.Clear();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FilledOutlineWithGaps);

}  // namespace
