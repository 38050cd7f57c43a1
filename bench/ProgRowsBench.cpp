// The operation list's rows over a program of 5,000 operations (filling
// and renumbering them), and the NC text pane loading a 20 MB program.
// No peer: the rows and the pane are the suite's own.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "camapp/OmbrixDoc.h"
#include "core/CString.h"
#include "core/TempFile.h"
#include "ncops/NcProgramControl.h"
#include "views/NcTextPane.h"
#include "views/ProgRows.h"

namespace {

constexpr int kOperations = 5000;

void FillProgram(COmbrixDoc& doc) {
  for (int i = 0; i < kOperations; ++i) doc.m_ProgramList.AddTail(new CNC_Remark("Kontrola wymiaru"));
}

void BM_ProgRowsFill(benchmark::State& state) {
  COmbrixDoc doc;
  FillProgram(doc);
  CProgRows rows(doc);
  for (auto _ : state) {
    rows.Fill();
    benchmark::DoNotOptimize(rows.Rows().data());
  }
}
BENCHMARK(BM_ProgRowsFill)->Unit(benchmark::kMillisecond);

void BM_ProgRowsRefresh(benchmark::State& state) {
  COmbrixDoc doc;
  FillProgram(doc);
  CProgRows rows(doc);
  rows.Fill();
  for (auto _ : state) {
    rows.RefreshRows();
    benchmark::DoNotOptimize(rows.Rows().data());
  }
}
BENCHMARK(BM_ProgRowsRefresh)->Unit(benchmark::kMillisecond);

void BM_NcTextLoad20MB(benchmark::State& state) {
  CTempFolder folder("bench-nc-text");
  const std::string path = std::string(folder.GetPath()) + "/big.pun";
  {
    std::ofstream out(path, std::ios::binary);
    const std::string line = "N1000 G01 X123.456 Y-78.901 Z-2.5 F1200 (\xB3\xF3\x9F)\r\n";
    for (size_t written = 0; written < (size_t{20} << 20); written += line.size()) out << line;
  }
  COmbrixDoc doc;
  doc.m_strNcFile = path.c_str();
  CNcTextPane pane(doc);
  pane.SetPathFromDocument();
  for (auto _ : state) benchmark::DoNotOptimize(pane.LoadFile());
}
BENCHMARK(BM_NcTextLoad20MB)->Unit(benchmark::kMillisecond);

}  // namespace
