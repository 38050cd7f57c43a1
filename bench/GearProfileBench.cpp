// Cost of building one tooth profile of a solved gear: the flank sampled,
// fitted with arcs and measured, the root and tip added, the half mirrored
// into a whole tooth. Arguments: teeth, flank segments.
#include <benchmark/benchmark.h>

#include "gears/GearDesigner.h"
#include "gears/ProfileSpans.h"

namespace {

void BM_GearBuildProfile(benchmark::State& state) {
  zovor::CGearDesigner design;
  design.m_Teeth = static_cast<int32_t>(state.range(0));
  design.ApplyPitchRelations(zovor::kGivenModule | zovor::kGivenTeeth);
  design.Reset();
  design.m_ArcSegments = static_cast<int32_t>(state.range(1));
  if (design.Modify(zovor::kModifyNominal, 0, 0).Failed()) {
    state.SkipWithError("the design was refused");
    return;
  }
  CSpanObList list;
  for (auto _ : state) {
    design.BuildProfile(list);
    benchmark::DoNotOptimize(list.GetCount());
    zovor::DeleteSpans(list);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GearBuildProfile)->ArgsProduct({{14, 100, 500}, {20, 150}})->Unit(benchmark::kMicrosecond);

}  // namespace
