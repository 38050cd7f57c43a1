// Cost of offsetting long contours of lines and arcs, beside the public
// polygon-offsetting libraries (GEOS, Clipper, Boost.Geometry, where they
// were found at build time), on two families of contours about the curve
// r = 100 + 5·sin(25θ) mm: the wavy one (lines and arcs through the curve)
// and the fillets one (lines and small arcs bulging out and in by turns),
// of 10^3 to 10^6 spans:
//   (A) one inward offset of 3 mm;
//   (B) a pocket, 3 mm then 2 mm steps until nothing is left: ours with its
//       passes chained into moves; the peers' passes both offset from the
//       original polygon and pass by pass from the previous result.
// The peers get the contour flattened at 1 µm with no repeated points and no
// edge shorter than 1 nm, and round joins kept within 1 µm of the circle.
// Checked outside the timing: every pass of ours is closed chains whose
// pieces meet end to start exactly (`open` counts the joins that do not),
// and its enclosed area agrees with GEOS's at every pass (`area_diff`, the
// largest relative difference over the passes both have; `passes_geos`).
// `peak_mb` is the case's own peak resident memory above what the process
// held when it began, its input made (ours: the checked contour; the peers':
// their polygon): the kernel's high-water mark is reset at the case's start
// and read before the untimed checks against GEOS. `heap_mb` is the heap
// one untimed call of the case needs at its peak, its input made, counted
// by the benchmark's operator new before the timed runs (ours charged with
// the blocks free in the span and node caches when it starts, `cached_mb`).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "BenchMemory.h"
#include "OffsetPeers.h"
#include "toolpath/Affine.h"

#ifdef TESSALY_BENCH_BOOST
#include <boost/geometry.hpp>
#endif

namespace {

using benchmemory::HeapMegabytes;
using benchmemory::HeapMegabytesWithCaches;
using benchmemory::PeakMegabytes;
using benchmemory::ResetPeak;
using namespace offsetpeers;

constexpr double kFirstStep = 3.0;
constexpr double kStep = 2.0;

struct TestContour {
  COffsetEngine engine;
  // The same contour moved by 1 µm: one offset alternates between the two,
  // so that nothing the engine keeps while a contour is unchanged (as the
  // passes of a pocket do) is reused from one offset to the next.
  COffsetEngine moved;
  std::vector<C3dPoint> points;  // flattened for the peers, anticlockwise
};

TestContour& Contour(int family, int spans) {
  static std::map<std::pair<int, int>, std::unique_ptr<TestContour>> made;
  std::unique_ptr<TestContour>& c = made[{family, spans}];
  if (!c) {
    c = std::make_unique<TestContour>();
    for (COffsetEngine* e : {&c->engine, &c->moved}) {
      e->m_bNoProgress = 1;
      AddContour(e->m_lstContour, family, spans);
      e->CheckContour();
    }
    c->moved.m_lstContour.Transform(CAffine(kFlatten, 0.0));
    // The contour as given, not as checked: the zero-radius corner arcs
    // the check adds would only repeat points.
    c->points = FlatContour(family, spans);
  }
  return *c;
}

// Joins of the pieces from first on that are not exact: a piece must end
// where the next one starts, or where its chain began.
long OpenJoins(const CLinkNode* first) {
  long open = 0;
  const CLinkNode* chain = first;
  for (const CLinkNode* n = first; n; n = n->pNext) {
    const C3dPoint& end = n->pSpan->m_ptEnd;
    if (n->pNext && end == n->pNext->pSpan->m_ptStart) continue;
    if (end != chain->pSpan->m_ptStart) ++open;
    chain = n->pNext;
  }
  return open;
}

// Area of the pieces from first on, chains closed by their own ends.
double AreaFrom(const CLinkNode* first) {
  CLinkList pass;
  for (const CLinkNode* n = first; n; n = n->pNext) pass.AddTail(*n->pSpan);
  return offsetscale::EnclosedArea(pass);
}

// Our pocket (or one offset when bOne): the passes gather in the pass list,
// as in concentric roughing, and are then chained nearest start first into
// one list of moves. passes, when given, receives every pass's area and
// size, and open the joins that are not exact.
int PocketOurs(COffsetEngine& e, bool bOne, std::vector<Pass>* passes = nullptr, long* open = nullptr) {
  e.m_lstPasses.RemoveAll();
  int count = 0;
  for (double d = kFirstStep;; d += kStep) {
    e.m_lstOffset.RemoveAll();
    const CLinkNode* before = e.m_lstPasses.IsEmpty() ? nullptr : e.m_lstPasses.GetTailNode();
    e.OffsetContour(-d);
    const int pieces = e.SplitAndSelect(-d);
    // As the roughing does: the raw offset goes once its pieces are chosen.
    e.m_lstOffset.RemoveAll();
    if (pieces == 0) break;
    ++count;
    if (passes) {
      const CLinkNode* first = before ? before->pNext : e.m_lstPasses.GetHeadNode();
      passes->push_back(Pass{AreaFrom(first), pieces});
      *open += OpenJoins(first);
    }
    if (bOne) break;
  }
  if (!bOne) {
    CLinkList chain;
    e.SortPasses(&chain);
    benchmark::DoNotOptimize(chain.GetCount());
  }
  // The moves are handed on: nothing of this round stays with the engine.
  e.m_lstPasses.RemoveAll();
  return count;
}

// ---------------------------------------------------------------- peers

#ifdef TESSALY_BENCH_GEOS
// The pocket's passes, from the original polygon or pass by pass.
std::vector<Pass> GeosPocket(const Geos& geos, bool bFromPrevious, bool bOne = false) {
  std::vector<Pass> passes;
  GEOSGeometry* last = nullptr;
  for (double d = kFirstStep;; d += kStep) {
    GEOSGeometry* g = bFromPrevious && last ? geos.Offset(last, kStep) : geos.Offset(geos.polygon, d);
    if (last) GEOSGeom_destroy_r(geos.h, last);
    last = g;
    if (!g) break;
    passes.push_back(geos.Measure(g));
    if (bOne) break;
  }
  if (last) GEOSGeom_destroy_r(geos.h, last);
  return passes;
}
#endif

#ifdef TESSALY_BENCH_CLIPPER
std::vector<Pass> ClipperPocket(const ClipperLib::Paths& original, bool bFromPrevious, bool bOne = false) {
  std::vector<Pass> passes;
  ClipperLib::Paths last;
  for (double d = kFirstStep;; d += kStep) {
    last = bFromPrevious && !passes.empty() ? ClipperOffset(last, kStep) : ClipperOffset(original, d);
    if (last.empty()) break;
    passes.push_back(ClipperMeasure(last));
    if (bOne) break;
  }
  return passes;
}
#endif

#ifdef TESSALY_BENCH_BOOST
namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
using BoostPolygon = bg::model::polygon<BoostPoint, false>;  // anticlockwise
using BoostShape = bg::model::multi_polygon<BoostPolygon>;

BoostShape BoostOriginal(const std::vector<C3dPoint>& points) {
  BoostPolygon polygon;
  for (const C3dPoint& p : points) polygon.outer().emplace_back(p.x, p.y);
  polygon.outer().emplace_back(points.front().x, points.front().y);
  return BoostShape{polygon};
}

BoostShape BoostOffset(const BoostShape& in, double d) {
  const int points = PointsPerCircle(d);
  BoostShape out;
  bg::buffer(in, out, bg::strategy::buffer::distance_symmetric<double>(-d), bg::strategy::buffer::side_straight(),
             bg::strategy::buffer::join_round(points), bg::strategy::buffer::end_round(points),
             bg::strategy::buffer::point_circle(points));
  return out;
}

std::vector<Pass> BoostPocket(const BoostShape& original, bool bFromPrevious, bool bOne = false) {
  std::vector<Pass> passes;
  BoostShape last;
  for (double d = kFirstStep;; d += kStep) {
    last = bFromPrevious && !passes.empty() ? BoostOffset(last, kStep) : BoostOffset(original, d);
    if (bg::is_empty(last)) break;
    passes.push_back(Pass{bg::area(last), static_cast<long>(bg::num_points(last))});
    if (bOne) break;
  }
  return passes;
}
#endif

// ---------------------------------------------------------------- benchmarks

// peak: the case's own peak above the memory it started from (input made);
// heap: the heap one call needs.
void Report(benchmark::State& state, const std::vector<Pass>& passes, long input, double peak, double heap) {
  state.counters["input"] = static_cast<double>(input);
  state.counters["heap_mb"] = heap;
  state.counters["passes"] = static_cast<double>(passes.size());
  long items = 0;
  for (const Pass& p : passes) items += p.items;
  state.counters["output"] = static_cast<double>(items);
  state.counters["area"] = passes.empty() ? 0.0 : passes.front().area;
  state.counters["peak_mb"] = peak;
}

// Ours: (A) when bOne, else (B). Checked afterwards: exact joins, and the
// areas against GEOS's pass by pass from the original polygon.
void Ours(benchmark::State& state, bool bOne) {
  const int family = static_cast<int>(state.range(0));
  TestContour& c = Contour(family, static_cast<int>(state.range(1)));
  const double base = ResetPeak();
  // The heap of the first call on the contour, as a program's first offset.
  double cached = 0.0;
  const double heap = HeapMegabytesWithCaches([&] { PocketOurs(c.engine, bOne); }, &cached);
  // One untimed round on each contour first: the spans and list nodes the
  // engine recycles per thread are then in place, as in a program that has
  // offset before.
  PocketOurs(c.engine, bOne);
  PocketOurs(c.moved, bOne);
  bool bMoved = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PocketOurs(bMoved ? c.moved : c.engine, bOne));
    bMoved = !bMoved;
  }
  std::vector<Pass> passes;
  long open = 0;
  PocketOurs(c.engine, bOne, &passes, &open);
  Report(state, passes, c.engine.m_lstContour.GetCount(), PeakMegabytes() - base, heap);
  state.counters["cached_mb"] = cached;
  state.counters["open"] = static_cast<double>(open);
  state.counters["split"] = static_cast<double>(c.engine.GetSplitCounts().pieces);
  state.counters["walked"] = static_cast<double>(c.engine.GetSplitCounts().walked);
#ifdef TESSALY_BENCH_GEOS
  const Geos geos(c.points);
  const std::vector<Pass> peer = GeosPocket(geos, false, bOne);
  // Over the passes both have (the last, a sliver of a few µm², may be
  // one side's alone: the pass counts are reported).
  double worst = 0.0;
  for (size_t i = 0; i < std::min(passes.size(), peer.size()); ++i) {
    worst = std::max(worst, std::fabs(passes[i].area - peer[i].area) / std::max(peer[i].area, 1e-12));
  }
  state.counters["area_diff"] = worst;
  state.counters["passes_geos"] = static_cast<double>(peer.size());
#endif
}

void BM_OffsetOurs(benchmark::State& state) { Ours(state, true); }
void BM_PocketOurs(benchmark::State& state) { Ours(state, false); }

// Families × sizes; the largest size runs once.
void Sizes(benchmark::internal::Benchmark* b) {
  for (const int family : {kWavy, kFillets}) {
    for (const int n : {1000, 10000, 100000, 1000000}) b->Args({family, n});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_OffsetOurs)->Apply(Sizes);
BENCHMARK(BM_PocketOurs)->Apply(Sizes);

#ifdef TESSALY_BENCH_GEOS
// range(2): 0 one offset, 1 pocket from the original, 2 pocket pass by pass.
void BM_Geos(benchmark::State& state) {
  TestContour& c = Contour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const Geos geos(c.points);
  std::vector<Pass> passes;
  const auto run = [&] { return GeosPocket(geos, state.range(2) == 2, state.range(2) == 0); };
  const double base = ResetPeak();
  const double heap = HeapMegabytes([&] { passes = run(); });
  for (auto _ : state) passes = run();
  Report(state, passes, static_cast<long>(c.points.size()), PeakMegabytes() - base, heap);
}
#endif
#ifdef TESSALY_BENCH_CLIPPER
void BM_Clipper(benchmark::State& state) {
  TestContour& c = Contour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const ClipperLib::Paths original = ClipperPaths(c.points);
  std::vector<Pass> passes;
  const auto run = [&] { return ClipperPocket(original, state.range(2) == 2, state.range(2) == 0); };
  const double base = ResetPeak();
  const double heap = HeapMegabytes([&] { passes = run(); });
  for (auto _ : state) passes = run();
  Report(state, passes, static_cast<long>(c.points.size()), PeakMegabytes() - base, heap);
}
#endif
#ifdef TESSALY_BENCH_BOOST
void BM_Boost(benchmark::State& state) {
  TestContour& c = Contour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const BoostShape original = BoostOriginal(c.points);
  std::vector<Pass> passes;
  const auto run = [&] { return BoostPocket(original, state.range(2) == 2, state.range(2) == 0); };
  const double base = ResetPeak();
  const double heap = HeapMegabytes([&] { passes = run(); });
  for (auto _ : state) passes = run();
  Report(state, passes, static_cast<long>(c.points.size()), PeakMegabytes() - base, heap);
}
#endif

void PeerSizes(benchmark::internal::Benchmark* b) {
  for (const int how : {0, 1, 2}) {
    for (const int family : {kWavy, kFillets}) {
      for (const int n : {1000, 10000, 100000, 1000000}) b->Args({family, n, how});
    }
  }
  b->Unit(benchmark::kMillisecond);
}

#ifdef TESSALY_BENCH_GEOS
BENCHMARK(BM_Geos)->Apply(PeerSizes);
#endif
#ifdef TESSALY_BENCH_CLIPPER
BENCHMARK(BM_Clipper)->Apply(PeerSizes);
#endif
#ifdef TESSALY_BENCH_BOOST
BENCHMARK(BM_Boost)->Apply(PeerSizes);
#endif

}  // namespace
