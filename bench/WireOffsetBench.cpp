// Cost of the wire program's contour offset (wedm::COffsetEngine) beside
// the public polygon-offsetting libraries (GEOS, Clipper, where found at
// build time), on the wavy and fillets contours of the offset benchmarks at
// 10^3 to 10^5 spans: 0.15 mm and 3 mm, inward and outward.
//
// Ours gets the contour as the wire program's linker leaves it: a rolled
// zero-radius corner arc at every kink, so that its corners come out round;
// the peers get it flattened at 1 µm with round joins kept within 1 µm of
// the circle. BM_WireOffsetPlain is ours walking every pair (the search as
// first written), at the sizes where that ends in reasonable time.
//
// Checked outside the timing: `open` counts the joins of our result that are
// not closed within 1e-5 (a piece must end where the next starts, or where
// its chain began), and `area_diff` is the relative difference between the
// area of our result flattened the same way and GEOS's; Clipper's cases give
// the same `area_diff` for Clipper's result, so that each peer is seen to
// answer the same offset. `peak_mb` is the
// case's own peak resident memory above what the process held when it
// began (run a case alone in its process to read it for that case alone).
// `heap_mb` is the heap one untimed call needs at its peak, the result
// included, counted by the benchmark's operator new before the timed runs
// (ours charged with the blocks free in the block caches when it starts,
// `cached_mb`).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "BenchMemory.h"
#include "OffsetPeers.h"
#include "wedm/engine/WireOffset.h"
#include "wedm/testing/WireLoop.h"

namespace {

using benchmemory::HeapMegabytes;
using benchmemory::HeapMegabytesWithCaches;
using benchmemory::PeakMegabytes;
using benchmemory::ResetPeak;
using namespace offsetpeers;

// Signed wire offsets: positive to the right of travel, outward on these
// anticlockwise contours.
constexpr double kDistances[] = {-0.15, 0.15, -3.0, 3.0};

struct WireContour {
  wedm::CLinkList source;
  std::vector<C3dPoint> points;  // flattened for the peers
};

// The family's spans as wire spans, a corner arc at each kink.
void AddWireContour(wedm::CLinkList& list, int family, int n) {
  CLinkList cam;
  AddContour(cam, family, n);
  std::vector<CSpan> spans;
  for (const CLinkNode* node = cam.GetHeadNode(); node; node = node->pNext) spans.push_back(*node->pSpan);
  wedmtest::AddWireLoop(list, spans);
}

WireContour& Contour(int family, int spans) {
  static std::map<std::pair<int, int>, std::unique_ptr<WireContour>> made;
  std::unique_ptr<WireContour>& c = made[{family, spans}];
  if (!c) {
    c = std::make_unique<WireContour>();
    c->source.SetName("XYgeometry");
    AddWireContour(c->source, family, spans);
    c->points = FlatContour(family, spans);
  }
  return *c;
}

bool OffsetOurs(wedm::CLinkList& source, double distance, wedm::CLinkList& result, bool plain) {
  result.SetName("XYoffset");
  wedm::COffsetEngine engine;
  engine.SetPlainSearch(plain);
  const BOOL ok = engine.OffsetContour(distance, FALSE, &source, &result);
  engine.ClearWorkLists();
  return ok != 0;
}

// Joins not closed within 1e-5, and the area of the chains flattened at 1 µm.
void Measure(const wedm::CLinkList& result, long& open, double& area) {
  open = 0;
  area = 0.0;
  std::vector<C3dPoint> chain;
  const wedm::CLinkNode* first = result.GetHead();
  for (const wedm::CLinkNode* n = result.GetHead(); n; n = n->pNext) {
    const wedm::CSpan& s = *n->pSpan;
    const CSpan cam = s.IsArc() ? CSpan(s.m_nDir, s.m_ptStart, s.m_ptCentre, s.m_ptEnd) : CSpan(s.m_ptStart, s.m_ptEnd);
    offsetscale::Flatten(cam, kFlatten, chain);
    if (n->pNext && s.m_ptEnd.Distance(n->pNext->pSpan->m_ptStart) <= 1e-5) continue;
    if (s.m_ptEnd.Distance(first->pSpan->m_ptStart) > 1e-5) ++open;
    for (size_t i = 0; i < chain.size(); ++i) {
      const C3dPoint& p = chain[i];
      const C3dPoint& q = chain[(i + 1) % chain.size()];
      area += 0.5 * (p.x * q.y - q.x * p.y);
    }
    chain.clear();
    first = n->pNext;
  }
}

#ifdef TESSALY_BENCH_GEOS
// GEOS's area of the case's offset, worked out once per case and process.
double GeosArea(int family, int spans, int d) {
  static std::map<std::tuple<int, int, int>, double> known;
  const auto found = known.find({family, spans, d});
  if (found != known.end()) return found->second;
  const Geos geos(Contour(family, spans).points);
  GEOSGeometry* g = geos.Buffer(geos.polygon, kDistances[d]);
  const double area = g ? geos.Measure(g).area : 0.0;
  if (g) GEOSGeom_destroy_r(geos.h, g);
  known[{family, spans, d}] = area;
  return area;
}
#endif

// The relative difference of area from GEOS's for the case (when GEOS is there).
void CheckArea(benchmark::State& state, double area) {
#ifdef TESSALY_BENCH_GEOS
  const double peer = GeosArea(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                               static_cast<int>(state.range(2)));
  state.counters["area_diff"] = std::fabs(area - peer) / std::max(std::fabs(peer), 1e-12);
#else
  (void)state;
  (void)area;
#endif
}

void Report(benchmark::State& state, long input, long output, double area, double peak, double heap) {
  state.counters["input"] = static_cast<double>(input);
  state.counters["heap_mb"] = heap;
  state.counters["output"] = static_cast<double>(output);
  state.counters["area"] = area;
  state.counters["peak_mb"] = peak;
}

void Ours(benchmark::State& state, bool plain) {
  const int family = static_cast<int>(state.range(0));
  WireContour& c = Contour(family, static_cast<int>(state.range(1)));
  const double distance = kDistances[state.range(2)];
  const double base = ResetPeak();
  wedm::CLinkList result;
  double cached = 0.0;
  const double heap = HeapMegabytesWithCaches([&] { OffsetOurs(c.source, distance, result, plain); }, &cached);
  result.RemoveAll();
  for (auto _ : state) {
    benchmark::DoNotOptimize(OffsetOurs(c.source, distance, result, plain));
    state.PauseTiming();
    result.RemoveAll();
    state.ResumeTiming();
  }
  OffsetOurs(c.source, distance, result, plain);
  const double peak = PeakMegabytes() - base;
  long open = 0;
  double area = 0.0;
  Measure(result, open, area);
  Report(state, c.source.GetCount(), result.GetCount(), area, peak, heap);
  state.counters["cached_mb"] = cached;
  state.counters["open"] = static_cast<double>(open);
  CheckArea(state, area);
}

void BM_WireOffsetOurs(benchmark::State& state) { Ours(state, false); }
void BM_WireOffsetPlain(benchmark::State& state) { Ours(state, true); }

// Families × sizes × the four distances.
void Sizes(benchmark::internal::Benchmark* b, std::initializer_list<int> sizes) {
  for (const int family : {kWavy, kFillets}) {
    for (const int n : sizes) {
      for (int d = 0; d < 4; ++d) b->Args({family, n, d});
    }
  }
  b->Unit(benchmark::kMillisecond);
}
void AllSizes(benchmark::internal::Benchmark* b) { Sizes(b, {1000, 10000, 100000}); }
void PlainSizes(benchmark::internal::Benchmark* b) { Sizes(b, {1000, 10000}); }

BENCHMARK(BM_WireOffsetOurs)->Apply(AllSizes);
BENCHMARK(BM_WireOffsetPlain)->Apply(PlainSizes);

#ifdef TESSALY_BENCH_GEOS
void BM_WireOffsetGeos(benchmark::State& state) {
  WireContour& c = Contour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const Geos geos(c.points);
  const double distance = kDistances[state.range(2)];
  Pass pass;
  const double base = ResetPeak();
  const double heap = HeapMegabytes([&] {
    if (GEOSGeometry* g = geos.Buffer(geos.polygon, distance)) GEOSGeom_destroy_r(geos.h, g);
  });
  for (auto _ : state) {
    GEOSGeometry* g = geos.Buffer(geos.polygon, distance);
    state.PauseTiming();
    pass = g ? geos.Measure(g) : Pass{};
    if (g) GEOSGeom_destroy_r(geos.h, g);
    state.ResumeTiming();
  }
  Report(state, static_cast<long>(c.points.size()), pass.items, pass.area, PeakMegabytes() - base, heap);
}
BENCHMARK(BM_WireOffsetGeos)->Apply(AllSizes);
#endif

#ifdef TESSALY_BENCH_CLIPPER
void BM_WireOffsetClipper(benchmark::State& state) {
  WireContour& c = Contour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const ClipperLib::Paths original = ClipperPaths(c.points);
  const double distance = kDistances[state.range(2)];
  Pass pass;
  const double base = ResetPeak();
  const double heap = HeapMegabytes([&] { benchmark::DoNotOptimize(ClipperBuffer(original, distance).size()); });
  for (auto _ : state) {
    const ClipperLib::Paths out = ClipperBuffer(original, distance);
    state.PauseTiming();
    pass = ClipperMeasure(out);
    state.ResumeTiming();
  }
  Report(state, static_cast<long>(c.points.size()), pass.items, pass.area, PeakMegabytes() - base, heap);
  CheckArea(state, pass.area);
}
BENCHMARK(BM_WireOffsetClipper)->Apply(AllSizes);
#endif

}  // namespace
