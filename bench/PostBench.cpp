// Throughput of the post-processor: a generated milling program of many CL
// records (lines, arcs, helical entries, plunges and retracts over several
// Z levels) posted through the shipped milling definition into an NC file.
// Reported: records per second (items), NC bytes per second, the NC file's
// size and a hash of its bytes (`nc_hash`, to hold the output fixed while
// the post-processor is made faster), and the case's own peak memory above
// the CL list (`peak_mb`, see BenchMemory.h). With TESSALY_POST_BENCH_KEEP
// set to a folder, each case copies its NC file there (PostMilling_<N>.nc)
// so that two builds' outputs can be compared byte for byte.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchMemory.h"
#include "core/TempFile.h"
#include "model/CLdata.h"
#include "model/ClMotion.h"
#include "model/ClProgram.h"
#include "model/ClSetup.h"
#include "model/ClTool.h"
#include "post/PPRdata.h"
#include "postrun/PostDriver.h"

#ifdef TESSALY_MILLING_DEFINITION
namespace {

constexpr double kClearZ = 5.0;
constexpr int kLevels = 8;

// The program's records, owned, and the CL list over them.
struct Program {
  std::vector<std::unique_ptr<CCLdata>> records;
  CCLdataList list;
};

// About n records: set-up, then level after level down in Z, each entered
// by a plunge and a helical half turn and cut as a zigzag of lines joined
// by half circles, and left by a retract.
const Program& MakeProgram(int n) {
  static std::unique_ptr<Program> made;
  static int madeFor = -1;
  if (made && madeFor == n) return *made;
  made = std::make_unique<Program>();
  madeFor = n;
  std::vector<std::unique_ptr<CCLdata>>& cl = made->records;
  cl.reserve(static_cast<size_t>(n) + 16);
  const C3dPoint home(0.0, 0.0, 50.0);
  cl.push_back(std::make_unique<CCL_Partno>("POST-THROUGHPUT"));
  cl.push_back(std::make_unique<CCL_Units>(0));
  cl.push_back(std::make_unique<CCL_SelectTool>(1, 1, 1, 1, home));
  cl.push_back(std::make_unique<CCL_Spindle>(0, 3000.0, 0.0, 0, 6, 600.0, 0.0, 200.0, 0.0));
  cl.push_back(std::make_unique<CCL_Coolant>(1));
  const int perLevel = std::max(8, (n - 8) / kLevels);
  C3dPoint at = home;
  for (int level = 0; static_cast<int>(cl.size()) < n - 3; ++level) {
    const double z = -0.5 * (level % kLevels + 1);
    const C3dPoint start(10.0, 10.0 + 0.01 * level, z + 0.5);
    const C3dPoint above(start.x, start.y, kClearZ);
    cl.push_back(std::make_unique<CCL_Goto>(at, above, 1));
    cl.push_back(std::make_unique<CCL_Goto>(above, start, 0));
    // A helical half turn down to the level.
    const C3dPoint helixEnd(start.x + 4.0, start.y, z);
    cl.push_back(std::make_unique<CCL_Gocirc>(start, C3dPoint(start.x + 2.0, start.y, z + 0.25), helixEnd, 2));
    at = helixEnd;
    for (int i = 0; i < perLevel && static_cast<int>(cl.size()) < n - 3; ++i) {
      // A line along x, then a half circle over to the next row.
      const double dir = (i / 2) % 2 == 0 ? 1.0 : -1.0;
      if (i % 2 == 0) {
        const C3dPoint next(at.x + dir * 40.0, at.y, z);
        cl.push_back(std::make_unique<CCL_Goto>(at, next, 0));
        at = next;
      } else {
        const C3dPoint next(at.x, at.y + 0.6, z);
        cl.push_back(std::make_unique<CCL_Gocirc>(at, C3dPoint(at.x, at.y + 0.3, z), next, dir > 0.0 ? 2 : 1));
        at = next;
      }
    }
    const C3dPoint up(at.x, at.y, kClearZ);
    cl.push_back(std::make_unique<CCL_Goto>(at, up, 1));
    at = up;
  }
  cl.push_back(std::make_unique<CCL_Coolant>(0));
  cl.push_back(std::make_unique<CCL_Spindle>(0, 3000.0, 0.0, 2, 6, 600.0, 0.0, 200.0, 0.0));
  cl.push_back(std::make_unique<CCL_Gohome>(home, 1));
  for (const auto& record : cl) made->list.AddTail(record.get());
  return *made;
}

// FNV-1a of the file's bytes, folded to 48 bits so that a counter holds it
// exactly; its size in size.
double HashOfFile(const CString& path, double& size) {
  uint64_t hash = 1469598103934665603ull;
  size = 0.0;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    unsigned char buffer[1 << 16];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
      for (size_t i = 0; i < got; ++i) hash = (hash ^ buffer[i]) * 1099511628211ull;
      size += static_cast<double>(got);
    }
    std::fclose(f);
  }
  return static_cast<double>((hash ^ (hash >> 48)) & 0xffffffffffffull);
}

void BM_PostMilling(benchmark::State& state) {
  RegisterClRecordClasses();
  const Program& program = MakeProgram(static_cast<int>(state.range(0)));
  const CTempFile nc("tessaly-post-bench", ".nc");
  PostRunSettings settings;
  settings.outputFile = nc.GetPath();
  settings.machineKind = 1;
  settings.partNumber = "POST-THROUGHPUT";
  const double base = benchmemory::ResetPeak();
  bool bDone = true;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<CPPRdata> definition = LoadPostDefinition(TESSALY_MILLING_DEFINITION);
    CPostProcessor pp;
    state.ResumeTiming();
    bDone = definition && PostClList(pp, std::move(definition), program.list, settings) && bDone;
  }
  state.counters["peak_mb"] = benchmemory::PeakMegabytes() - base;
  double size = 0.0;
  state.counters["nc_hash"] = HashOfFile(settings.outputFile, size);
  state.counters["nc_bytes"] = size;
  if (const char* keep = std::getenv("TESSALY_POST_BENCH_KEEP")) {
    const CString copy = CString::Formatted("%s/PostMilling_%d.nc", keep, static_cast<int>(state.range(0)));
    if (std::FILE* in = std::fopen(settings.outputFile.c_str(), "rb")) {
      if (std::FILE* out = std::fopen(copy.c_str(), "wb")) {
        char buffer[1 << 16];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;) std::fwrite(buffer, 1, got, out);
        std::fclose(out);
      }
      std::fclose(in);
    }
  }
  state.counters["records"] = static_cast<double>(program.records.size());
  state.counters["done"] = bDone ? 1.0 : 0.0;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(program.records.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

BENCHMARK(BM_PostMilling)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
