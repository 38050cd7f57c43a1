// Picking among the drawing's splines: 10,000 splines of 10 segments each
// (rows of waves), the cursor near the last one so every spline is asked.
// A pick measures each spline's distance along its flattening; the goal is
// that after the first pick no spline flattens again (the "flattened"
// counter, segments flattened per pick, must read 0).
//
// Baseline: the same pick when every spline flattens for every question,
// as it would without keeping the flattening (forced here by moving the
// splines by nothing between picks, which counts as an edit).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cadmodel/VelderSpline.h"
#include "toolpath/Affine.h"

namespace {

constexpr int kSplines = 10000;
constexpr int kSegments = 10;

std::vector<std::unique_ptr<CVelderSpline>> MakeSplines() {
  CVelderSpline::SetTolerance(0.01);
  std::vector<std::unique_ptr<CVelderSpline>> splines;
  splines.reserve(kSplines);
  for (int s = 0; s < kSplines; ++s) {
    auto spline = std::make_unique<CVelderSpline>();
    const double y = (s % 100) * 30.0, x0 = (s / 100) * 120.0;
    spline->AddPoint(C3dPoint(x0, y));
    for (int i = 0; i < kSegments; ++i) {
      const double x = x0 + i * 10.0;
      const double h = (i % 2 == 0) ? 8.0 : -8.0;
      spline->AddPoint(C3dPoint(x + 3, y + h));
      spline->AddPoint(C3dPoint(x + 7, y + h));
      spline->AddPoint(C3dPoint(x + 10, y));
    }
    splines.push_back(std::move(spline));
  }
  return splines;
}

// One pick: the nearest spline to the cursor.
int Pick(const std::vector<std::unique_ptr<CVelderSpline>>& splines, const C3dPoint& cursor) {
  double best = 1e64;
  int found = -1;
  for (size_t i = 0; i < splines.size(); ++i)
    if (splines[i]->PointNear(cursor, &best)) found = static_cast<int>(i);
  return found;
}

void BM_SplinePickKept(benchmark::State& state) {
  auto splines = MakeSplines();
  const C3dPoint cursor(99 * 120.0 + 55.0, 99 * 30.0 + 1.0);
  Pick(splines, cursor);  // the first pick flattens
  const long before = CVelderSpline::GetFlattenCount();
  for (auto _ : state) benchmark::DoNotOptimize(Pick(splines, cursor));
  state.counters["flattened"] =
      benchmark::Counter(static_cast<double>(CVelderSpline::GetFlattenCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SplinePickKept)->Unit(benchmark::kMillisecond);

void BM_SplinePickFlatteningEveryTime(benchmark::State& state) {
  auto splines = MakeSplines();
  const C3dPoint cursor(99 * 120.0 + 55.0, 99 * 30.0 + 1.0);
  const CAffine nothing(0.0, 0.0);
  const long before = CVelderSpline::GetFlattenCount();
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& s : splines) s->Transform(&nothing);
    state.ResumeTiming();
    benchmark::DoNotOptimize(Pick(splines, cursor));
  }
  state.counters["flattened"] =
      benchmark::Counter(static_cast<double>(CVelderSpline::GetFlattenCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SplinePickFlatteningEveryTime)->Unit(benchmark::kMillisecond);

}  // namespace
