// Reading a whole DXF file into a drawing: a seeded generator writes an R12
// ASCII file of about 25 MB (230 000 lines, arcs, circles, points, texts,
// polylines and inserts, CR LF line ends), and the drawing reads it with
// its polylines kept whole, so that one drawing entity stands for one file
// entity. The public readers read the same file beside it when installed:
// dxflib and dime (linked when pkg-config finds them) and ezdxf (timed
// inside /usr/bin/python3). Each case checks the entity count. Peak memory
// is the case's own high-water mark above where it started, taken from the
// case's first run in the process (later runs reuse memory the first one
// freed, and the drawing's block caches keep theirs): run a case alone
// (--benchmark_filter) to read it for that case alone. `heap_mb` is the
// heap one more read needs at its peak, counted by the benchmark's operator
// new after the timed runs (the drawing's charged with the blocks free in
// its caches when it starts; ezdxf's is not counted).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "BenchMemory.h"
#include "cadentities/CadEntityClasses.h"
#include "cadexchange/DxfImport.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/CadModelClasses.h"

#ifdef TESSALY_BENCH_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif
#ifdef TESSALY_BENCH_DIME
#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/entities/Entity.h>
#endif

namespace {

constexpr long kEntities = 230000;

struct Writer {
  std::FILE* f;
  void S(int code, const char* value) { std::fprintf(f, "%3d\r\n%s\r\n", code, value); }
  void R(int code, double value) { std::fprintf(f, "%3d\r\n%.4f\r\n", code, value); }
  void I(int code, int value) { std::fprintf(f, "%3d\r\n%6d\r\n", code, value); }
};

// Writes the file once per process; returns its path.
const std::string& LargeImportDxf() {
  static const std::string path = [] {
    const std::string p = "/tmp/tessaly_bench_import_r12.dxf";
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) return p;
    Writer w{f};
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> coord(0.0, 1000.0), small(0.5, 20.0), angle(0.0, 360.0);
    char layer[16];
    w.S(0, "SECTION");
    w.S(2, "HEADER");
    w.S(9, "$ACADVER");
    w.S(1, "AC1009");
    w.S(0, "ENDSEC");
    w.S(0, "SECTION");
    w.S(2, "TABLES");
    w.S(0, "TABLE");
    w.S(2, "LAYER");
    w.I(70, 8);
    for (int i = 0; i < 8; ++i) {
      std::snprintf(layer, sizeof layer, "PART_%d", i);
      w.S(0, "LAYER");
      w.S(2, layer);
      w.I(70, 0);
      w.I(62, i + 1);
      w.S(6, "CONTINUOUS");
    }
    w.S(0, "ENDTAB");
    w.S(0, "ENDSEC");
    w.S(0, "SECTION");
    w.S(2, "BLOCKS");
    w.S(0, "BLOCK");
    w.S(8, "0");
    w.S(2, "BOLT");
    w.I(70, 0);
    w.R(10, 0.0);
    w.R(20, 0.0);
    w.R(30, 0.0);
    w.S(3, "BOLT");
    w.S(0, "CIRCLE");
    w.S(8, "0");
    w.R(10, 0.0);
    w.R(20, 0.0);
    w.R(30, 0.0);
    w.R(40, 3.0);
    w.S(0, "ENDBLK");
    w.S(8, "0");
    w.S(0, "ENDSEC");
    w.S(0, "SECTION");
    w.S(2, "ENTITIES");
    for (long i = 0; i < kEntities; ++i) {
      std::snprintf(layer, sizeof layer, "PART_%d", static_cast<int>(i % 8));
      const double x = coord(random), y = coord(random);
      switch (i % 10) {
        case 0:
        case 1:
        case 2:
          w.S(0, "LINE");
          w.S(8, layer);
          w.R(10, x);
          w.R(20, y);
          w.R(11, x + small(random));
          w.R(21, y + small(random));
          break;
        case 3:
        case 4:
          w.S(0, "ARC");
          w.S(8, layer);
          w.R(10, x);
          w.R(20, y);
          w.R(40, small(random));
          w.R(50, angle(random));
          w.R(51, angle(random));
          break;
        case 5:
          w.S(0, "CIRCLE");
          w.S(8, layer);
          w.R(10, x);
          w.R(20, y);
          w.R(40, small(random));
          break;
        case 6:
          w.S(0, "POINT");
          w.S(8, layer);
          w.R(10, x);
          w.R(20, y);
          break;
        case 7:
          w.S(0, "TEXT");
          w.S(8, layer);
          w.R(10, x);
          w.R(20, y);
          w.R(40, 2.5);
          w.S(1, "Tessaly 2026");
          break;
        case 8: {
          w.S(0, "POLYLINE");
          w.S(8, layer);
          w.I(66, 1);
          w.R(10, 0.0);
          w.R(20, 0.0);
          w.I(70, 1);
          for (int v = 0; v < 4; ++v) {
            w.S(0, "VERTEX");
            w.S(8, layer);
            w.R(10, x + (v == 1 || v == 2 ? 10.0 : 0.0));
            w.R(20, y + (v >= 2 ? 5.0 : 0.0));
            }
          w.S(0, "SEQEND");
          w.S(8, layer);
          break;
        }
        default:
          w.S(0, "INSERT");
          w.S(8, layer);
          w.S(2, "BOLT");
          w.R(10, x);
          w.R(20, y);
          w.R(50, angle(random));
          break;
      }
    }
    w.S(0, "ENDSEC");
    w.S(0, "EOF");
    std::fclose(f);
    return p;
  }();
  return path;
}

long long FileBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long long n = std::ftell(f);
  std::fclose(f);
  return n;
}

// heap() counts the heap of one more read, after the resident peak is read.
template <class Heap>
void Finish(benchmark::State& state, const char* reader, long long entities, double startMb, Heap&& heap) {
  const std::string& path = LargeImportDxf();
  static std::map<std::string, double> firstPeak;  // by reader
  const double peak = firstPeak.emplace(reader, benchmemory::PeakMegabytes() - startMb).first->second;
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["peak_added_MB"] = peak;
  state.counters["heap_mb"] = heap();
  state.counters["file_MB"] = static_cast<double>(FileBytes(path)) / (1024.0 * 1024.0);
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
  if (entities != kEntities) state.SetLabel("the entity count differs from the file's");
}

// The drawing's own reader, into a new headless drawing.
void BM_DxfImport_Tessaly(benchmark::State& state) {
  RegisterCadModelClasses();
  RegisterCadEntityClasses();
  const std::string& path = LargeImportDxf();
  CDxfImportOptions options;
  options.units = 0;
  options.expandPolylines = 0;
  const double start = benchmemory::ResetPeak();
  long long entities = 0;
  const auto read = [&] {
    CDxfReadResult result;
    auto doc = velder::ReadDxfDrawing(path.c_str(), options, result);
    entities = doc ? doc->m_Entities.GetCount() : 0;
    if (!doc || result.result != 1) state.SkipWithError("the drawing did not read the file");
  };
  for (auto _ : state) read();
  Finish(state, "Tessaly", entities, start, [&] { return benchmemory::HeapMegabytesWithCaches(read); });
}
BENCHMARK(BM_DxfImport_Tessaly)->Unit(benchmark::kMillisecond);

#ifdef TESSALY_BENCH_DXFLIB
// Counts the entities of the ENTITIES section (not those of blocks).
struct EntityCounter : DL_CreationAdapter {
  long long entities = 0, inBlock = 0;
  void addBlock(const DL_BlockData&) override { inBlock = 1; }
  void endBlock() override {
    inBlock = 0;
    entities = 0;
  }
  void addLine(const DL_LineData&) override { ++entities; }
  void addArc(const DL_ArcData&) override { ++entities; }
  void addCircle(const DL_CircleData&) override { ++entities; }
  void addPoint(const DL_PointData&) override { ++entities; }
  void addText(const DL_TextData&) override { ++entities; }
  void addPolyline(const DL_PolylineData&) override { ++entities; }
  void addInsert(const DL_InsertData&) override { ++entities; }
};

// dxflib hands every entity to the adapter; nothing is kept.
void BM_DxfImport_Dxflib(benchmark::State& state) {
  const std::string& path = LargeImportDxf();
  const double start = benchmemory::ResetPeak();
  long long entities = 0;
  const auto read = [&] {
    EntityCounter counter;
    DL_Dxf dxf;
    if (!dxf.in(path, &counter)) state.SkipWithError("dxflib did not read the file");
    entities = counter.entities;
  };
  for (auto _ : state) read();
  Finish(state, "dxflib", entities, start, [&] { return benchmemory::HeapMegabytes(read); });
}
BENCHMARK(BM_DxfImport_Dxflib)->Unit(benchmark::kMillisecond);
#endif

#ifdef TESSALY_BENCH_DIME
// dime reads the file into its model.
void BM_DxfImport_Dime(benchmark::State& state) {
  const std::string& path = LargeImportDxf();
  const double start = benchmemory::ResetPeak();
  long long entities = 0;
  const auto read = [&] {
    dimeInput in;
    dimeModel model;
    if (!in.setFile(path.c_str()) || !model.read(&in)) state.SkipWithError("dime did not read the file");
    entities = 0;
    model.traverseEntities(
        [](const dimeState*, dimeEntity*, void* count) -> bool {
          ++*static_cast<long long*>(count);
          return true;
        },
        &entities, false, false, false);
  };
  for (auto _ : state) read();
  Finish(state, "dime", entities, start, [&] { return benchmemory::HeapMegabytes(read); });
}
BENCHMARK(BM_DxfImport_Dime)->Unit(benchmark::kMillisecond);
#endif

// ezdxf reads the file into its document inside Python; the time is its own
// (the interpreter's start is left out) and so is its peak memory.
void BM_DxfImport_Ezdxf(benchmark::State& state) {
  const std::string& path = LargeImportDxf();
  const std::string script =
      "/usr/bin/python3 -c \"import time,resource,sys\n"
      "try:\n import ezdxf\nexcept ImportError:\n print(-1, 0, 0); sys.exit()\n"
      "m0=resource.getrusage(resource.RUSAGE_SELF).ru_maxrss\n"
      "t=time.perf_counter(); d=ezdxf.readfile('" + path + "'); t=time.perf_counter()-t\n"
      "print(t, len(d.modelspace()), resource.getrusage(resource.RUSAGE_SELF).ru_maxrss-m0)\" 2>/dev/null";
  long long entities = 0;
  double peakMb = 0.0;
  for (auto _ : state) {
    std::FILE* p = popen(script.c_str(), "r");
    double seconds = -1, peakKb = 0;
    long long count = 0;
    if (!p || std::fscanf(p, "%lf %lld %lf", &seconds, &count, &peakKb) != 3 || seconds < 0) {
      if (p) pclose(p);
      state.SkipWithError("ezdxf is not installed for /usr/bin/python3");
      return;
    }
    pclose(p);
    state.SetIterationTime(seconds);
    entities = count;
    peakMb = peakKb / 1024.0;
  }
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["peak_added_MB"] = peakMb;
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
  if (entities != kEntities) state.SetLabel("the entity count differs from the file's");
}
BENCHMARK(BM_DxfImport_Ezdxf)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
