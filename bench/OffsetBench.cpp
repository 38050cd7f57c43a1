// Cost of offsetting long contours of lines and arcs, beside the public
// polygon-offsetting libraries (GEOS, Clipper, Boost.Geometry, where they
// were found at build time), on two families of contours about the curve
// r = 100 + 5·sin(25θ) mm: the wavy one (lines and arcs through the curve)
// and the fillets one (lines and small arcs bulging out and in by turns),
// of 10^3 to 10^6 spans:
//   (A) one inward offset of 3 mm;
//   (B) a pocket, 3 mm then 2 mm steps until nothing is left: ours with its
//       passes chained into moves; the peers' passes both offset from the
//       original polygon and pass by pass from the previous result, every
//       pass kept until the pocket is done (a pocket's toolpath is all of
//       its passes).
// The peers get the contour flattened at 1 µm with no repeated points and no
// edge shorter than 1 nm, and round joins kept within 1 µm of the circle.
// Checked outside the timing: every pass of ours is closed chains whose
// pieces meet end to start exactly (`open` counts the joins that do not),
// and its enclosed area agrees with GEOS's at every pass (`area_diff`, the
// largest relative difference over the passes both have, `area_diff_d` the
// pass's depth; `passes_geos`), GEOS then fed finer than when timed (the
// contour at 0.1 µm, joins within 1 nm) so that its own chords stay well
// below the 10⁻⁵ asked.
// `peak_mb` is the case's own peak resident memory above what the process
// held when it began, its input made (ours: the checked contour; the peers':
// their polygon): the kernel's high-water mark is reset at the case's start
// and read before the untimed checks against GEOS. `heap_mb` is the heap
// one untimed call of the case needs at its peak, its input made, counted
// by the benchmark's operator new before the timed runs (ours made on a
// thread of its own, so that every span and node block it uses is counted;
// `cached_mb`, the blocks free in this thread's caches, is not charged).
// TESSALY_BENCH_MEMORY_ONLY runs the metered call alone (MemoryOnly);
// TESSALY_BENCH_PASSES prints every pass's areas, ours and GEOS's.
// TESSALY_BENCH_UNCHECKED leaves out the comparison with GEOS's passes
// (minutes at 10^6 spans), for timing and profiling our cases alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "BenchMemory.h"
#include "OffsetPeers.h"
#include "toolpath/Affine.h"

#ifdef TESSALY_BENCH_BOOST
#include <boost/geometry.hpp>
#endif

namespace {

using benchmemory::HeapMegabytes;
using benchmemory::FreshThreadHeapMegabytes;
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
// size, open the joins that are not exact, and counts the work of the
// split of the last pass and how many passes were made from the pass
// before.
struct PocketWork {
  COffsetEngine::SplitCounts split;
  int fromPasses = 0;
};
int PocketOurs(COffsetEngine& e, bool bOne, std::vector<Pass>* passes = nullptr, long* open = nullptr,
               PocketWork* work = nullptr) {
  e.m_lstPasses.RemoveAll();
  int count = 0;
  // As the roughing does: the contour held over the passes.
  const COffsetEngine::CContourHold hold(e);
  // As the roughing does: each pass from the contour or the pass before.
  COffsetEngine::CPocketPasses maker(e);
  for (double d = kFirstStep;; d += kStep) {
    const CLinkNode* before = e.m_lstPasses.IsEmpty() ? nullptr : e.m_lstPasses.GetTailNode();
    const int pieces = maker.Make(-d);
    if (pieces == 0) break;
    ++count;
    if (passes) {
      const CLinkNode* first = before ? before->pNext : e.m_lstPasses.GetHeadNode();
      passes->push_back(Pass{AreaFrom(first), pieces});
      *open += OpenJoins(first);
    }
    if (bOne) break;
  }
  if (work) *work = PocketWork{maker.GetSplitCounts(), maker.FromPasses()};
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
// The pocket's passes, from the original polygon or pass by pass, round
// joins within joins of the circle. Every pass is kept until the pocket is
// done, as ours keeps its passes to chain them into moves: a pocket's
// toolpath is all of its passes.
std::vector<Pass> GeosPocket(const Geos& geos, bool bFromPrevious, bool bOne = false, double joins = kFlatten) {
  std::vector<Pass> passes;
  std::vector<GEOSGeometry*> kept;
  for (double d = kFirstStep;; d += kStep) {
    GEOSGeometry* g = bFromPrevious && !kept.empty() ? geos.Offset(kept.back(), kStep, joins)
                                                     : geos.Offset(geos.polygon, d, joins);
    if (!g) break;
    kept.push_back(g);
    passes.push_back(geos.Measure(g));
    if (bOne) break;
  }
  for (GEOSGeometry* g : kept) GEOSGeom_destroy_r(geos.h, g);
  return passes;
}
#endif

#ifdef TESSALY_BENCH_CLIPPER
// Pass by pass, the previous result is cleaned first (CleanPolygons at its
// default distance, √2 units, here 1.4 nm), as Clipper's documentation
// advises for the small artefacts of an offset: at every vertex the round
// joins leave two points a unit or so apart, and uncleaned the next pass's
// input grew by half again each pass (the pocket of 10^3 spans took more
// than ten minutes; cleaned, half a second, the areas within 10⁻⁸ of the
// uncleaned ones over the passes both finished).
std::vector<Pass> ClipperPocket(const ClipperLib::Paths& original, bool bFromPrevious, bool bOne = false,
                                double joins = kFlatten) {
  std::vector<Pass> passes;
  std::vector<ClipperLib::Paths> kept;  // every pass, as GeosPocket
  for (double d = kFirstStep;; d += kStep) {
    if (bFromPrevious && !kept.empty()) ClipperLib::CleanPolygons(kept.back());
    ClipperLib::Paths next =
        bFromPrevious && !kept.empty() ? ClipperOffset(kept.back(), kStep, joins) : ClipperOffset(original, d, joins);
    if (next.empty()) break;
    passes.push_back(ClipperMeasure(next));
    kept.push_back(std::move(next));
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
  std::vector<BoostShape> kept;  // every pass, as GeosPocket
  for (double d = kFirstStep;; d += kStep) {
    BoostShape next = bFromPrevious && !kept.empty() ? BoostOffset(kept.back(), kStep) : BoostOffset(original, d);
    if (bg::is_empty(next)) break;
    passes.push_back(Pass{bg::area(next), static_cast<long>(bg::num_points(next))});
    kept.push_back(std::move(next));
    if (bOne) break;
  }
  return passes;
}
#endif

// ---------------------------------------------------------------- benchmarks

// Memory only (TESSALY_BENCH_MEMORY_ONLY set when the program starts): every
// offset case is registered for one iteration, makes only its metered call
// and reports its memory (`heap_mb`, `peak_mb`, ours `cached_mb`), with no
// timed rounds and no checks; its time is not a measurement (labelled so),
// but `call_s` gives the metered call's CPU seconds, one cold run with the
// heap counted. For the cases of 10^6 spans, whose rounds and checks take
// many minutes.
bool MemoryOnly() {
  static const bool bOnly = std::getenv("TESSALY_BENCH_MEMORY_ONLY") != nullptr;
  return bOnly;
}

// peak: the case's own peak above the memory it started from (input made);
// heap: the heap one call needs.
void ReportMemory(benchmark::State& state, long input, double peak, double heap) {
  state.counters["input"] = static_cast<double>(input);
  state.counters["heap_mb"] = heap;
  state.counters["peak_mb"] = peak;
}

void Report(benchmark::State& state, const std::vector<Pass>& passes, long input, double peak, double heap) {
  ReportMemory(state, input, peak, heap);
  state.counters["passes"] = static_cast<double>(passes.size());
  long items = 0;
  for (const Pass& p : passes) items += p.items;
  state.counters["output"] = static_cast<double>(items);
  state.counters["area"] = passes.empty() ? 0.0 : passes.front().area;
}

// CPU seconds of the process so far.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The memory-only end of a case whose metered call is made (taking
// seconds): one empty iteration, the memory, the label.
void EndMemoryOnly(benchmark::State& state, long input, double peak, double heap, double seconds) {
  for (auto _ : state) {
  }
  ReportMemory(state, input, peak, heap);
  state.counters["call_s"] = seconds;
  state.SetLabel("memory only, not timed");
}

// The largest difference of our pass areas from a referee's, relative to
// the referee's, over the passes both have (the last, a sliver of a few
// µm², may be one side's alone), and the depth of that pass in mm.
struct AreaDiff {
  double worst = 0.0;
  double depth = 0.0;
};
AreaDiff CompareAreas(const std::vector<Pass>& ours, const std::vector<Pass>& referee) {
  AreaDiff diff;
  for (size_t i = 0; i < std::min(ours.size(), referee.size()); ++i) {
    const double relative = std::fabs(ours[i].area - referee[i].area) / std::max(referee[i].area, 1e-12);
    if (relative > diff.worst) diff = AreaDiff{relative, kFirstStep + kStep * static_cast<double>(i)};
  }
  return diff;
}

// Our passes against GEOS's from the original polygon, the contour at
// 0.1 µm and the round joins within 1 nm: `area_diff`, `area_diff_d`
// (CompareAreas) and GEOS's pass count, `passes_geos`. With
// TESSALY_BENCH_PASSES set every pass's areas go to stderr; set to
// "clipper", Clipper's passes from the original polygon at the same
// settings (a second referee, without GEOS's input simplification; at 10^3
// spans seconds for one offset, more than a quarter of an hour for the
// pocket) are printed beside, and `area_diff_clipper` reported.
void CheckPasses(benchmark::State& state, const std::vector<Pass>& passes, bool bOne) {
#ifdef TESSALY_BENCH_GEOS
  if (std::getenv("TESSALY_BENCH_UNCHECKED")) return;
  const std::vector<C3dPoint> points =
      FlatContour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), kCheckFlatten);
  std::vector<Pass> geosPasses;
  {
    const Geos geos(points);
    geosPasses = GeosPocket(geos, false, bOne, kCheckJoins);
  }
  const AreaDiff geosDiff = CompareAreas(passes, geosPasses);
  state.counters["area_diff"] = geosDiff.worst;
  state.counters["area_diff_d"] = geosDiff.depth;
  state.counters["passes_geos"] = static_cast<double>(geosPasses.size());
  const char* print = std::getenv("TESSALY_BENCH_PASSES");
  if (!print) return;
  std::vector<Pass> clipperPasses;
#ifdef TESSALY_BENCH_CLIPPER
  if (std::strcmp(print, "clipper") == 0) {
    clipperPasses = ClipperPocket(ClipperPaths(points), false, bOne, kCheckJoins);
    state.counters["area_diff_clipper"] = CompareAreas(passes, clipperPasses).worst;
  }
#endif
  std::fprintf(stderr, "%s of the %s contour, %ld spans\n%6s %18s %18s %10s%s\n", bOne ? "offset" : "pocket",
               state.range(0) == kWavy ? "wavy" : "fillets", static_cast<long>(state.range(1)), "d", "ours", "GEOS",
               "relative", clipperPasses.empty() ? "" : "            Clipper   relative");
  const auto area = [](const std::vector<Pass>& v, size_t i) { return i < v.size() ? v[i].area : 0.0; };
  for (size_t i = 0; i < std::max({passes.size(), geosPasses.size(), clipperPasses.size()}); ++i) {
    const double ours = area(passes, i);
    std::fprintf(stderr, "%6.0f %18.9f %18.9f %10.2e", kFirstStep + kStep * static_cast<double>(i), ours,
                 area(geosPasses, i), (ours - area(geosPasses, i)) / std::max(area(geosPasses, i), 1e-12));
    if (!clipperPasses.empty()) {
      std::fprintf(stderr, " %18.9f %10.2e", area(clipperPasses, i),
                   (ours - area(clipperPasses, i)) / std::max(area(clipperPasses, i), 1e-12));
    }
    std::fprintf(stderr, "\n");
  }
#else
  (void)state;
  (void)passes;
  (void)bOne;
#endif
}

// Ours: (A) when bOne, else (B). Checked afterwards: exact joins, and every
// pass's area against GEOS's (CheckPasses).
void Ours(benchmark::State& state, bool bOne) {
  const int family = static_cast<int>(state.range(0));
  TestContour& c = Contour(family, static_cast<int>(state.range(1)));
  const long input = c.engine.m_lstContour.GetCount();
  const double base = ResetPeak();
  // The heap of the first call on the contour, as a program's first offset,
  // every block counted (FreshThreadHeapMegabytes); the blocks that sit free
  // in this thread's caches (`cached_mb`, mostly the spans the contour's
  // check took up) are not charged.
  // The library calls a case again for more iterations, and the calls
  // after the first find the engine's buffers in place: every call reports
  // the first one's heap and peak. (A case run after another on the same
  // contour in one process is charged less the same way: memory is taken
  // one case a process.)
  state.counters["cached_mb"] = static_cast<double>(BlockCacheFreeBytes()) / benchmemory::kMegabyte;
  const double start = CpuSeconds();
  struct FirstCall {
    double heap = 0.0, peak = -1.0;
  };
  static std::map<std::pair<bool, const TestContour*>, FirstCall> firstCalls;
  const auto [first, bFirst] = firstCalls.try_emplace({bOne, &c});
  if (bFirst) first->second.heap = FreshThreadHeapMegabytes([&] { PocketOurs(c.engine, bOne); });
  const double heap = first->second.heap;
  if (MemoryOnly()) return EndMemoryOnly(state, input, PeakMegabytes() - base, heap, CpuSeconds() - start);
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
  PocketWork work;
  PocketOurs(c.engine, bOne, &passes, &open, &work);
  if (first->second.peak < 0.0) first->second.peak = PeakMegabytes() - base;
  Report(state, passes, input, first->second.peak, heap);
  state.counters["open"] = static_cast<double>(open);
  state.counters["split"] = static_cast<double>(work.split.pieces);
  state.counters["walked"] = static_cast<double>(work.split.walked);
  if (!bOne) state.counters["from_pass"] = work.fromPasses;
  CheckPasses(state, passes, bOne);
}

void BM_OffsetOurs(benchmark::State& state) { Ours(state, true); }
void BM_PocketOurs(benchmark::State& state) { Ours(state, false); }

// Families × sizes, one iteration each when memory only.
void Sizes(benchmark::internal::Benchmark* b) {
  for (const int family : {kWavy, kFillets}) {
    for (const int n : {1000, 10000, 100000, 1000000}) b->Args({family, n});
  }
  b->Unit(benchmark::kMillisecond);
  if (MemoryOnly()) b->Iterations(1);
}

BENCHMARK(BM_OffsetOurs)->Apply(Sizes);
BENCHMARK(BM_PocketOurs)->Apply(Sizes);

// A peer's case: run gives the passes of range(2)'s method (0 one offset,
// 1 pocket from the original, 2 pocket pass by pass) on its own polygon,
// made before the case's memory is taken.
template <class Run>
void PeerCase(benchmark::State& state, long input, Run run) {
  std::vector<Pass> passes;
  const double base = ResetPeak();
  const double start = CpuSeconds();
  const double heap = HeapMegabytes([&] { passes = run(); });
  if (MemoryOnly()) return EndMemoryOnly(state, input, PeakMegabytes() - base, heap, CpuSeconds() - start);
  for (auto _ : state) passes = run();
  Report(state, passes, input, PeakMegabytes() - base, heap);
}

#ifdef TESSALY_BENCH_GEOS
void BM_Geos(benchmark::State& state) {
  TestContour& c = Contour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const Geos geos(c.points);
  PeerCase(state, static_cast<long>(c.points.size()),
           [&] { return GeosPocket(geos, state.range(2) == 2, state.range(2) == 0); });
}
#endif
#ifdef TESSALY_BENCH_CLIPPER
void BM_Clipper(benchmark::State& state) {
  TestContour& c = Contour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const ClipperLib::Paths original = ClipperPaths(c.points);
  PeerCase(state, static_cast<long>(c.points.size()),
           [&] { return ClipperPocket(original, state.range(2) == 2, state.range(2) == 0); });
}
#endif
#ifdef TESSALY_BENCH_BOOST
void BM_Boost(benchmark::State& state) {
  TestContour& c = Contour(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const BoostShape original = BoostOriginal(c.points);
  PeerCase(state, static_cast<long>(c.points.size()),
           [&] { return BoostPocket(original, state.range(2) == 2, state.range(2) == 0); });
}
#endif

void PeerSizes(benchmark::internal::Benchmark* b) {
  for (const int how : {0, 1, 2}) {
    for (const int family : {kWavy, kFillets}) {
      for (const int n : {1000, 10000, 100000, 1000000}) b->Args({family, n, how});
    }
  }
  b->Unit(benchmark::kMillisecond);
  if (MemoryOnly()) b->Iterations(1);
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
