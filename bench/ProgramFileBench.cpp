// The program file: saving and opening a program of 2,000 operations and
// 500 geometries of 200 spans each (lines and arcs alternating). The goal
// is a save and an open each under 0.5 s. The save goes through the safe
// save (temporary file, flushed to the disk, renamed), the open through
// the whole load (a document of its own, taken over, set-up run).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "camapp/OmbrixDoc.h"
#include "core/TempFile.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"
#include "toolpath/Span.h"

namespace {

constexpr int kOperations = 2000;
constexpr int kGeometries = 500;
constexpr int kSpans = 200;

void FillProgram(COmbrixDoc& doc) {
  RegisterProgramFileClasses();
  doc.SetMachineType(1);
  for (int i = 0; i < kOperations; ++i) {
    if (i % 2 == 0)
      doc.m_ProgramList.AddTail(new CNC_Goto(C3dPoint(i * 0.5, i * 0.25, 5.0), i % 4 == 0));
    else
      doc.m_ProgramList.AddTail(new CNC_Remark(CString::Formatted("Operacja %d", i)));
  }
  for (int c = 0; c < kGeometries; ++c) {
    auto* g = new CGeometry;
    g->m_strName = CString::Formatted("Kontur_%d", c);
    g->m_nType = CGeometry::kContour;
    const double y = c * 3.0;
    for (int s = 0; s < kSpans; ++s) {
      const C3dPoint a(s * 2.0, y, 0), b(s * 2.0 + 2.0, y, 0);
      if (s % 2 == 0)
        g->AddSpan(CSpan(a, b));
      else
        g->AddSpan(CSpan(2, a, C3dPoint(s * 2.0 + 1.0, y, 0), b));
    }
    doc.m_GeometryList.AddTail(g);
  }
}

void BM_ProgramFileSave(benchmark::State& state) {
  CTempFolder folder("program-bench");
  const CString path = folder.Child("program.cnc");
  COmbrixDoc doc;
  FillProgram(doc);
  for (auto _ : state) benchmark::DoNotOptimize(doc.OnSaveDocument(path.GetString()));
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path.GetString()));
}
BENCHMARK(BM_ProgramFileSave)->Unit(benchmark::kMillisecond);

void BM_ProgramFileOpen(benchmark::State& state) {
  CTempFolder folder("program-bench");
  const CString path = folder.Child("program.cnc");
  {
    COmbrixDoc source;
    FillProgram(source);
    source.OnSaveDocument(path.GetString());
  }
  COmbrixDoc doc;
  for (auto _ : state) benchmark::DoNotOptimize(doc.OnOpenDocument(path.GetString()));
  state.counters["operations"] = static_cast<double>(doc.m_ProgramList.GetCount());
}
BENCHMARK(BM_ProgramFileOpen)->Unit(benchmark::kMillisecond);

}  // namespace
