// Regenerating a program of profile operations: 1,000 profile operations,
// each on a closed contour of 200 spans (lines and arcs about the curve
// r = 100 + 5·sin(25θ) mm), outside at the tool radius with arc leads, in
// one depth level, executed on the document's machine tool with the CL
// records kept as a regeneration keeps them. The goal is the whole
// program in under 1 s. `cl_records` is the number of CL records one
// regeneration writes. The timed regenerations follow one untimed one.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/AbortFlag.h"
#include "machine/MachineTools.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "operations/Goround.h"
#include "testing/OffsetScaleContour.h"
#include "testing/OperationTestDocument.h"
#include "tooling/DefinedTool.h"
#include "tooling/Tool.h"

namespace {

struct ProfileProgram {
  OpsTestDocument doc;
  CMachineTool mt;
  std::vector<std::unique_ptr<CNC_Goround>> ops;

  ProfileProgram(int operations, int spans) {
    RegisterToolingClasses();
    RegisterMachineToolClasses();
    RegisterOperationMessages();
    auto contour = std::make_unique<CGeometry>();
    contour->m_strName = "WAVE";
    CLinkList list;
    offsetscale::AddWavyContour(list, spans);
    for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) contour->AddSpan(*n->pSpan);
    list.RemoveAll();
    doc.geometries.push_back(std::move(contour));
    doc.tool = &mt;

    mt.Reset(FALSE, TRUE);
    mt.SetMachineType(MACHINE_MILL);
    CTool tool;
    tool.m_nKind = TOOL_EndMill;
    tool.m_dDiameter = 10;
    tool.m_dLength = 60;
    tool.m_dCutDepth = 12;
    tool.m_strDescription = "end mill 10";
    mt.DefineTool(1, tool, 0, 0, 0, 0, 0);
    mt.SelectTool(1, 0, 0, FALSE);
    mt.SetSpindleAndFeed(3000.0, 0, 0, 0, 600.0, 200.0, 1, 0.0);
    mt.SetClearPlane(50.0);
    for (int i = 0; i < operations; ++i) {
      auto op = std::make_unique<CNC_Goround>("WAVE", 2.0, 0.0, 5.0, 0.01, &mt);
      op->m_nSide = 1;  // outside of the anticlockwise contour
      op->m_nEndSpan = spans;
      ops.push_back(std::move(op));
    }
  }

  // One regeneration: the run starts afresh and every operation executes.
  size_t Regenerate() {
    DeleteClList(mt.clList);
    doc.estimates.DeleteAll();
    g_ClOutputOn = 1;
    g_Running = 1;
    g_AbortFlag = false;
    for (auto& op : ops) op->Execute(&doc);
    return static_cast<size_t>(mt.clList.GetCount());
  }
};

void BM_RegenerateProfileOperations(benchmark::State& state) {
  ProfileProgram program(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // The first regeneration grows the heap (page faults that the later
  // ones do not pay); it is left out as a program regenerated again.
  size_t records = program.Regenerate();
  for (auto _ : state) records = program.Regenerate();
  if (g_AbortFlag) state.SkipWithError("an operation was refused");
  state.counters["cl_records"] = static_cast<double>(records);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DeleteClList(program.mt.clList);
  g_ClOutputOn = 0;
  g_Running = 0;
}
BENCHMARK(BM_RegenerateProfileOperations)->Args({1000, 200})->Args({1, 200})->Unit(benchmark::kMillisecond);

}  // namespace
