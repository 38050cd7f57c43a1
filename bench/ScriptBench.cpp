// The script engine on a long generated drawing macro: 200,000 lines, each
// a call with four numbers on an in-process drawing object, parsed and run.
#include <benchmark/benchmark.h>

#include "core/Automation.h"
#include "script/ScriptEngine.h"

namespace {

class CBenchDrawing : public CCmdTarget {
 public:
  void DrawLineEx(double x1, double y1, double x2, double y2) { m_sum += x1 + y1 + x2 + y2; }
  DispatchMap GetDispatchMap() const override {
    static const CDispatchEntry kMap[] = {
        DispMethod<&CBenchDrawing::DrawLineEx>("DrawLineEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8 VTS_R8),
    };
    return kMap;
  }
  double m_sum = 0;
};

void BM_ScriptDrawing200kLines(benchmark::State& state) {
  std::string text = "Option Explicit\nSub DrawIt\n";
  for (int i = 0; i < 200000; ++i)
    text += CString::Formatted("    DrawLineEx %10.6f, %10.6f, %10.6f, -%10.6f\n", i * 0.5, i * 0.25, i + 1.0, i * 0.125).str();
  text += "End Sub\nDrawIt\n";
  CBenchDrawing drawing;
  for (auto _ : state) {
    CScriptEngine engine;
    engine.AddObject("drawing.vlr", &drawing, TRUE);
    engine.AddCode(text);
    engine.Reset();
  }
  benchmark::DoNotOptimize(drawing.m_sum);
  state.SetItemsProcessed(state.iterations() * 200000);
}
// The warm-up takes the first touch of the syntax tree's memory out of the
// figure: on a loaded machine those page faults alone can take seconds.
BENCHMARK(BM_ScriptDrawing200kLines)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1.0);

}  // namespace
