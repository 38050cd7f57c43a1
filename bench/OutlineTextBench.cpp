// Character outlines of a TrueType face: 1,000 characters (the printable
// ASCII range over and over) in Liberation Sans, as the engraving of a long
// text asks for them. Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <cstring>

#include "quadrel/OutlineText.h"

static void BM_OutlineText_1000Characters(benchmark::State& state) {
  COutlineText text;
  LOGFONT lf;
  lf.lfHeight = 72;
  lf.lfWeight = FW_NORMAL;
  std::strcpy(lf.lfFaceName, "Arial");
  if (!text.CreateFontA(lf, 100)) {
    state.SkipWithError("no Liberation Sans face");
    return;
  }
  for (auto _ : state) {
    long points = 0;
    for (int i = 0; i < 1000; ++i) {
      double width, advance;
      text.CreateOutline(33 + i % 94, width, advance);
      points += text.GetNumPoints();
    }
    benchmark::DoNotOptimize(points);
  }
}
BENCHMARK(BM_OutlineText_1000Characters)->Unit(benchmark::kMillisecond);
