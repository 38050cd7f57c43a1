// Chaining the loose spans of a wire-EDM contour by nearest ends: a closed
// polygon of N lines, shuffled, every other line turned round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "quadrel/C3dLine.h"
#include "wedm/geometry/Geometry.h"

namespace {

void BM_WireChainSpans(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<C3dLine> lines;
  for (int i = 0; i < n; ++i) {
    const double a0 = 6.283185307179586 * i / n, a1 = 6.283185307179586 * (i + 1) / n;
    // The radius waves between 95 and 105. Each line's end uses the angle the next one starts
    // from, so neighbours meet; the last closes on the first only to within rounding.
    const double r0 = 100.0 + 5.0 * std::sin(37.0 * a0), r1 = 100.0 + 5.0 * std::sin(37.0 * a1);
    C3dLine line(C3dPoint(r0 * std::cos(a0), r0 * std::sin(a0), 0), C3dPoint(r1 * std::cos(a1), r1 * std::sin(a1), 0));
    if (i % 2) line.Reverse();
    lines.push_back(line);
  }
  // The fixed seed gives each run of a build the same order.
  std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
  for (auto _ : state) {
    // Chaining works on the list itself, so each pass gets fresh copies, made off the clock.
    state.PauseTiming();
    wedm::CGeometry g;
    for (const C3dLine& line : lines) g.m_Spans.AddTail(new C3dLine(line));
    state.ResumeTiming();
    g.ChainSpans();
    benchmark::DoNotOptimize(g.GetCount());
    state.PauseTiming();
    // Emptied here so that freeing the spans isn't timed.
    g.RemoveAllSpans();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WireChainSpans)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
