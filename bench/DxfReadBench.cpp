// Reading a large DXF file group by group, and writing it, with the public
// dxflib reader and writer on the same drawing beside them when installed.
// The file is made once through the DXF writers: 100 000 lines, arcs and
// circles on ten layers, an ENTITIES section of some 14 MB as ASCII (8 MB
// binary).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "cadmodel/DXFio.h"
#include "core/CFile.h"

#ifdef TESSALY_BENCH_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

namespace {

// Writes the drawing to p, replacing an existing file, and hands the path back so that a static
// can be initialised from the call. The result depends only on `binary`, so repeated runs write
// the same content.
std::string MakeLargeDxf(int binary, std::string p) {
  auto* file = new CFile(p.c_str(), CFile::modeCreate | CFile::modeWrite);
  // The sentinel goes straight into the file before any group; the read case skips the same 22
  // bytes, so the two numbers must agree.
  if (binary) file->Write(CDXFio::BinarySentinel(), 22);
  CDXFio io;
  io.SetTarget(CDXFio::modeExport, nullptr, p.c_str());
  io.SetBinary(binary);
  io.AttachFile(file, TRUE);
  io.WriteComment("Tessaly benchmark drawing");
  io.WriteGroupString(0, "SECTION");
  io.WriteGroupString(2, "ENTITIES");
  for (int i = 0; i < 100000; ++i) {
    const std::string layer = "LAYER_" + std::to_string(i % 10);
    // A grid 317 points wide: i = 1000 gives x = 49 * 3.25 = 159.25 and y = 3 * 2.5 = 7.5. The
    // dxflib write case repeats these formulas and the switch below, so a change here belongs
    // there too.
    const double x = (i % 317) * 3.25, y = (i / 317) * 2.5;
    switch (i % 3) {
      case 0:
        io.WriteLine(layer.c_str(), "CONTINUOUS", i % 7 + 1, 0.0, C3dPoint(x, y, 0), C3dPoint(x + 1.5, y + 0.75, 0));
        break;
      case 1:
        // A quarter circle of radius 1.25 about (x, y), given by points; the dxflib case gives the
        // same arc by its angles, 0 and 90 degrees.
        io.WriteArc(layer.c_str(), "CONTINUOUS", -1, 0.0, 2, 1.25, C3dPoint(x + 1.25, y, 0), C3dPoint(x, y, 0),
                    C3dPoint(x, y + 1.25, 0));
        break;
      default:
        io.WriteCircle(layer.c_str(), "CONTINUOUS", 3, 0.0, 0.5 + (i % 5) * 0.125, C3dPoint(x, y, 0));
        break;
    }
  }
  io.WriteGroupString(0, "ENDSEC");
  io.WriteGroupString(0, "EOF");
  // The callers open the path again to measure or read it, so the groups must have reached the
  // file by then.
  io.Flush();
  return p;
}

// The first call writes both files, whichever one is asked for. The read cases call this ahead of
// their timed loops, which keeps the writing out of their figures.
const std::string& LargeDxf(int binary = 0) {
  static const std::string ascii = MakeLargeDxf(0, "/tmp/tessaly_bench_large.dxf");
  static const std::string bin = MakeLargeDxf(1, "/tmp/tessaly_bench_large_bin.dxf");
  return binary ? bin : ascii;
}

// Returns 0 when the file cannot be opened, which makes the reported throughput 0 as well.
long long FileSize(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long long n = std::ftell(f);
  std::fclose(f);
  return n;
}

// Every group read and every value converted; the entities counted.
void BM_DxfRead_Tessaly(benchmark::State& state) {
  const int binary = static_cast<int>(state.range(0));
  const std::string& path = LargeDxf(binary);
  long long entities = 0;
  for (auto _ : state) {
    CDXFio io;
    io.SetTarget(CDXFio::modeImport, nullptr, path.c_str());
    io.SetBinary(binary);
    auto* file = new CFile(path.c_str(), CFile::modeRead);
    // Starts the first ReadGroup on a group instead of the sentinel.
    if (binary) file->Seek(22, CFile::begin);
    io.AttachFile(file, TRUE);
    double sum = 0;
    // Starts again in every iteration, so the counter shows one pass and not the total of all
    // passes.
    entities = 0;
    while (io.ReadGroup()) {
      const int code = io.GetGroupCode();
      if (code == 0) ++entities;
      else if (code >= 10 && code <= 59) sum += io.GetDoubleValue();
    }
    // Uses the sum, so that the conversions cannot be optimised away.
    benchmark::DoNotOptimize(sum);
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}
// Argument 0 ASCII, 1 binary.
BENCHMARK(BM_DxfRead_Tessaly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same drawing written again, ASCII.
void BM_DxfWrite_Tessaly(benchmark::State& state) {
  // A path of its own, so the file the read cases share is left alone.
  const std::string path = "/tmp/tessaly_bench_write.dxf";
  for (auto _ : state) MakeLargeDxf(0, path);
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}
BENCHMARK(BM_DxfWrite_Tessaly)->Unit(benchmark::kMillisecond);

#ifdef TESSALY_BENCH_DXFLIB
// The same entities through dxflib's R12 writer (its smallest header).
void BM_DxfWrite_Dxflib(benchmark::State& state) {
  const std::string path = "/tmp/tessaly_bench_write_dxflib.dxf";
  for (auto _ : state) {
    DL_Dxf dxf;
    DL_WriterA* dw = dxf.out(path.c_str(), DL_Codes::AC1009_MIN);
    dxf.writeHeader(*dw);
    // dxflib's writeHeader leaves the HEADER section open for further variables, so it has to be
    // ended before ENTITIES begins.
    dw->sectionEnd();
    dw->sectionEntities();
    for (int i = 0; i < 100000; ++i) {
      const std::string layer = "LAYER_" + std::to_string(i % 10);
      const double x = (i % 317) * 3.25, y = (i / 317) * 2.5;
      switch (i % 3) {
        case 0:
          dxf.writeLine(*dw, DL_LineData(x, y, 0, x + 1.5, y + 0.75, 0),
                        DL_Attributes(layer, i % 7 + 1, 0, "CONTINUOUS", 1.0));
          break;
        case 1:
          // The factor is 180 / pi: atan2(1.25, 0) is pi / 2, which becomes the 90 degrees dxflib
          // expects.
          dxf.writeArc(*dw, DL_ArcData(x, y, 0, 1.25, std::atan2(0.0, 1.25) * 57.295779513082,
                                       std::atan2(1.25, 0.0) * 57.295779513082),
                       DL_Attributes(layer, 256, 0, "CONTINUOUS", 1.0));
          break;
        default:
          dxf.writeCircle(*dw, DL_CircleData(x, y, 0, 0.5 + (i % 5) * 0.125),
                          DL_Attributes(layer, 3, 0, "CONTINUOUS", 1.0));
          break;
      }
    }
    dw->sectionEnd();
    dw->dxfEOF();
    // The writer comes from out() and belongs to the caller. It is closed and deleted in each
    // iteration, before the next one opens the same path.
    dw->close();
    delete dw;
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}
BENCHMARK(BM_DxfWrite_Dxflib)->Unit(benchmark::kMillisecond);

// dxflib calls one of these for each entity it has parsed. The file holds only lines, arcs and
// circles; everything else falls to the adapter's empty methods. Summing the values gives the
// caller a result that depends on every number delivered.
struct Counter : DL_CreationAdapter {
  long long entities = 0;
  double sum = 0;
  void addLine(const DL_LineData& d) override {
    ++entities;
    sum += d.x1 + d.y1 + d.z1 + d.x2 + d.y2 + d.z2;
  }
  void addArc(const DL_ArcData& d) override {
    ++entities;
    sum += d.cx + d.cy + d.cz + d.radius + d.angle1 + d.angle2;
  }
  void addCircle(const DL_CircleData& d) override {
    ++entities;
    sum += d.cx + d.cy + d.cz + d.radius;
  }
};

void BM_DxfRead_Dxflib(benchmark::State& state) {
  // The default argument picks the ASCII file, so the figure compares with argument 0 of the
  // Tessaly read case.
  const std::string& path = LargeDxf();
  long long entities = 0;
  for (auto _ : state) {
    Counter counter;
    DL_Dxf dxf;
    if (!dxf.in(path, &counter)) state.SkipWithError("dxflib did not read the file");
    entities = counter.entities;
    benchmark::DoNotOptimize(counter.sum);
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}
BENCHMARK(BM_DxfRead_Dxflib)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
