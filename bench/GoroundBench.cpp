// Cost of a whole 2-axis wire cut (wedm::GoroundPath): corner arcs, the
// offset pass, the leads and the tapered single-contour walk with its CL
// records, on a regular N-gon of radius 50 at a constant 1° wire angle,
// N = 10 to 10^4, headless. No public program does this work, so there is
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

void BuildPolygon(wedm::CLinkList& list, int sides) {
  list.SetName("XYgeometry");
  const double step = 2.0 * M_PI / sides;
  for (int i = 0; i < sides; ++i) {
    wedm::CSpan s(C3dPoint(50.0 * std::cos(i * step), 50.0 * std::sin(i * step), 0.0),
                  C3dPoint(50.0 * std::cos((i + 1) * step), 50.0 * std::sin((i + 1) * step), 0.0));
    s.m_dStartTaper = s.m_dEndTaper = 1.0;
    list.AddTail(s);
  }
}

void BM_GoroundTwoAxis(benchmark::State& state) {
  const int sides = static_cast<int>(state.range(0));
  wedm::testing::CWireSettingsStandIn settings;
  settings.preferences = 0;
  wedm::GetWireRunFlags() = wedm::WireRunFlags{};
  wedm::GetWireRunFlags().clOutput = true;
  wedm::GetWireRunFlags().running = true;
  wedm::CMachineTool machine;
  machine.SetSettings(&settings);
  wedm::CNC_Goround op;
  op.m_dThickness = 20.0;
  op.m_startPoint = C3dPoint(0.0, 0.0, 0.0);
  op.m_dAllowance[wedm::CNC_Goround::kFinish] = 0.1;
  double moves = 0.0, records = 0.0;
  benchmemory::ResetPeak();
  for (auto _ : state) {
    state.PauseTiming();
    machine.Reset(C3dPoint(0.0, 0.0, 0.0));
    wedm::CLinkList list;
    BuildPolygon(list, sides);
    state.ResumeTiming();
    wedm::GoroundPath(op, nullptr, &list, nullptr);
    state.PauseTiming();
    for (POSITION pos = machine.m_clList.GetHeadPosition(); pos;)
      if (dynamic_cast<const wedm::CCL_Linlin*>(machine.m_clList.GetNext(pos))) ++moves;
    records += static_cast<double>(machine.m_clList.GetCount());
    machine.ClearClList();
    list.Clear();
    state.ResumeTiming();
  }
  state.counters["moves"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
  state.counters["records"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
  state.counters["peak_mb"] = benchmemory::PeakMegabytes();
  wedm::GetWireRunFlags() = wedm::WireRunFlags{};
  wedm::SetCurrentMachine(nullptr);
}
BENCHMARK(BM_GoroundTwoAxis)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond);

}  // namespace
