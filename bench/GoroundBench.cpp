// Cost of a whole 2-axis wire cut (wedm::GoroundPath): corner arcs, the
// offset pass, the leads and the tapered single-contour walk with its CL
// records, on a regular N-gon of radius 50 at a constant 1° wire angle,
// N = 10 to 10^4, headless. The 4-axis cut pairs an N-gon of radius 50
// with an (N+1)-gon of radius 40 (paired by length: about 2N moves). No public program does this work, so there is
// no peer. `moves` and `records` are per second; `peak_mb` as in the
// offset benchmarks.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchMemory.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/model/ClRecords.h"
#include "wedm/operations/Goround.h"
#include "wedm/testing/WireStandIns.h"

namespace {

void BuildPolygon(wedm::CLinkList& list, int sides, double radius = 50.0, double taper = 1.0,
                  const char* name = "XYgeometry") {
  list.SetName(name);
  const double step = 2.0 * M_PI / sides;
  for (int i = 0; i < sides; ++i) {
    wedm::CSpan s(C3dPoint(radius * std::cos(i * step), radius * std::sin(i * step), 0.0),
                  C3dPoint(radius * std::cos((i + 1) * step), radius * std::sin((i + 1) * step), 0.0));
    s.m_dStartTaper = s.m_dEndTaper = taper;
    list.AddTail(s);
  }
}

bool IsMove(const wedm::CCLdata* r) {
  return dynamic_cast<const wedm::CCL_Linlin*>(r) || dynamic_cast<const wedm::CCL_ArcLin*>(r) ||
         dynamic_cast<const wedm::CCL_Arcarc*>(r);
}

// Runs GoroundPath on the contours `build` makes, counting the moves and
// records of every run.
template <class Build>
void RunGoround(benchmark::State& state, bool fourAxis, Build build) {
  wedm::testing::CWireSettingsStandIn settings;
  settings.preferences = 0;
  wedm::GetWireRunFlags() = wedm::WireRunFlags{};
  wedm::GetWireRunFlags().clOutput = true;
  wedm::GetWireRunFlags().running = true;
  wedm::CMachineTool machine;
  machine.SetSettings(&settings);
  wedm::CNC_Goround op;
  op.m_nFourAxis = fourAxis ? 1 : 0;
  op.m_dThickness = 20.0;
  op.m_startPoint = C3dPoint(0.0, 0.0, 0.0);
  op.m_dAllowance[wedm::CNC_Goround::kFinish] = 0.1;
  double moves = 0.0, records = 0.0;
  benchmemory::ResetPeak();
  for (auto _ : state) {
    state.PauseTiming();
    machine.Reset(C3dPoint(0.0, 0.0, 0.0));
    wedm::CLinkList xy, uv;
    build(xy, uv);
    state.ResumeTiming();
    wedm::GoroundPath(op, nullptr, &xy, fourAxis ? &uv : nullptr);
    state.PauseTiming();
    for (POSITION pos = machine.m_clList.GetHeadPosition(); pos;)
      if (IsMove(machine.m_clList.GetNext(pos))) ++moves;
    records += static_cast<double>(machine.m_clList.GetCount());
    machine.ClearClList();
    xy.Clear();
    uv.Clear();
    state.ResumeTiming();
  }
  state.counters["moves"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
  state.counters["records"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
  state.counters["peak_mb"] = benchmemory::PeakMegabytes();
  wedm::GetWireRunFlags() = wedm::WireRunFlags{};
  wedm::SetCurrentMachine(nullptr);
}

void BM_GoroundTwoAxis(benchmark::State& state) {
  const int sides = static_cast<int>(state.range(0));
  RunGoround(state, false, [&](wedm::CLinkList& xy, wedm::CLinkList&) { BuildPolygon(xy, sides); });
}
BENCHMARK(BM_GoroundTwoAxis)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond);

void BM_GoroundFourAxis(benchmark::State& state) {
  const int sides = static_cast<int>(state.range(0));
  RunGoround(state, true, [&](wedm::CLinkList& xy, wedm::CLinkList& uv) {
    BuildPolygon(xy, sides, 50.0, 0.0);
    BuildPolygon(uv, sides + 1, 40.0, 0.0, "UVgeometry");
  });
}
BENCHMARK(BM_GoroundFourAxis)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond);

}  // namespace
