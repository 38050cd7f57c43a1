// Regenerating a milling program's CL data for output: ten tool
// definitions in the set-up and 1,000 program operations, a tool selection
// every tenth and moves (rapid and feed, alternating) between them, run
// with CL output on and no view, so no move is drawn. The goal is one
// regeneration (machine-tool reset, CL header, set-up and program run)
// under 1 s. No outside program regenerates this kind of program, so
// there is no peer to compare with.
#include <benchmark/benchmark.h>

#include "camapp/OmbrixDoc.h"
#include "core/AbortFlag.h"
#include "machine/MachineTools.h"
#include "ncops/NcMotion.h"
#include "ncops/NcToolOps.h"

namespace {

constexpr int kTools = 10;
constexpr int kOperations = 1000;

void FillRegenerationProgram(COmbrixDoc& doc) {
  RegisterMachineToolClasses();
  doc.SetMachineType(1);
  doc.m_strPartNumber = "BENCH";
  for (int t = 1; t <= kTools; ++t)
    doc.m_SetupList.AddTail(
        new CNC_DefineTool(TOOL_EndMill, t, 4.0 + t, 0.0, 60.0, 20.0, 0.0, "Frez", FALSE, 0));
  for (int i = 0; i < kOperations; ++i) {
    if (i % 10 == 0) {
      doc.m_ProgramList.AddTail(new CNC_SelectTool(1 + (i / 10) % kTools, 0, 0, 2000, 300, 100, 1, 0, 0));
      continue;
    }
    const double x = (i % 50) * 2.0, y = (i / 50) * 2.0;
    doc.m_ProgramList.AddTail(new CNC_Goto(C3dPoint(x, y, i % 2 ? -1.0 : 5.0), i % 2 ? 0 : 1));
  }
  doc.PrepareLoadedOperations();
}

void BM_RegenerateProgramForOutput(benchmark::State& state) {
  COmbrixDoc doc;
  FillRegenerationProgram(doc);
  size_t records = 0;
  for (auto _ : state) {
    if (!doc.RegenerateForOutput(nullptr, FALSE)) {
      state.SkipWithError("the regeneration stopped");
      break;
    }
    records = static_cast<size_t>(doc.m_MachineTool.clList.GetCount());
  }
  state.counters["operations"] = kOperations;
  state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_RegenerateProgramForOutput)->Unit(benchmark::kMillisecond);

}  // namespace
