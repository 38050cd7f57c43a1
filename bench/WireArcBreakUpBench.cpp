// Posting wire-EDM arc pairs for a post-processor without arc rules: each
// pair is broken up into straight moves at the arc tolerance 0.0001. The
// records are posted one at a time as the post loop does, so memory stays
// flat however many pairs there are.
#include <benchmark/benchmark.h>

#include <cmath>

#include "wedm/model/ClRecords.h"
#include "wedm/model/PostTables.h"
#include "wedm/testing/RecordingWirePost.h"

namespace {

// Counts the rules it is asked to run and keeps nothing.
class CCountingWirePost : public wedm::testing::CRecordingWirePost {
 public:
  long long count = 0;
  void RunRule(const CString&) override { ++count; }
};

void BM_WireArcPairBreakUp(benchmark::State& state) {
  const int pairs = static_cast<int>(state.range(0));
  CCountingWirePost run;
  run.listingOn = false;
  long long moves = 0;
  for (auto _ : state) {
    wedm::ResetPostVariables();
    wedm::ResetPostFlags();
    wedm::SetPostReal(wedm::PR_ARCTOL, 0.0001);
    wedm::SetPostReal(wedm::PR_WSURF, 20.0);
    run.count = 0;
    for (int i = 0; i < pairs; ++i) {
      // Small arcs as on a finishing contour: 30 degrees of radius 1 on XY,
      // of radius 1.2 on UV.
      const double a0 = (i % 12) * 0.5235987755982988, a1 = a0 + 0.5235987755982988;
      const C3dPoint c(i * 0.01, 0.0);
      const C3dArc xy(2, C3dPoint(c.x + std::cos(a0), std::sin(a0)), c, C3dPoint(c.x + std::cos(a1), std::sin(a1)));
      const C3dArc uv(2, C3dPoint(c.x + 1.2 * std::cos(a0), 1.2 * std::sin(a0)), c,
                      C3dPoint(c.x + 1.2 * std::cos(a1), 1.2 * std::sin(a1)));
      wedm::CCL_Arcarc pair(xy, uv, 0.0, 0.0, wedm::CCL_Arcarc::kGeneral, 0);
      pair.PostProcess(run);
    }
    moves = run.count;
    benchmark::DoNotOptimize(moves);
  }
  state.counters["records/s"] = benchmark::Counter(static_cast<double>(pairs) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
  state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
  state.counters["moves/pair"] = static_cast<double>(moves) / pairs;
}
BENCHMARK(BM_WireArcPairBreakUp)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
