// Cost of offsetting a long contour of lines and arcs — one inward offset of
// 3 mm, and a pocket of 3 mm then 2 mm steps until nothing is left (ours
// with its passes chained into moves) — on the
// wavy contour r = 100 + 5·sin(25θ) of 100, 1000 and 10000 spans, beside the
// public polygon-offsetting libraries (Clipper, GEOS) with round joins on the
// same contour flattened at 1 µm, where they were found at build time; and
// our raw offset alone, the first stage, which every pass pays in full.
// Every offset and pocket reports its output size and enclosed area; ours
// also the largest area difference from a peer, which must stay within
// 0.1 % before any time is trusted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "testing/OffsetScaleContour.h"
#include "toolpath/Affine.h"

#ifdef TESSALY_BENCH_CLIPPER
#include <clipper.hpp>
#endif
#ifdef TESSALY_BENCH_GEOS
#include <geos_c.h>
#endif

namespace {

constexpr double kFirstStep = 3.0;
constexpr double kStep = 2.0;
constexpr double kFlatten = 1e-3;  // 1 µm in mm

struct WavyContour {
  COffsetEngine engine;
  // The same contour moved by 1 µm: one offset alternates between the two,
  // so that nothing the engine keeps while a contour is unchanged (as the
  // passes of a pocket do) is reused from one offset to the next.
  COffsetEngine moved;
  std::vector<C3dPoint> points;  // flattened for the peers
};

WavyContour& Contour(int spans) {
  static std::map<int, std::unique_ptr<WavyContour>> made;
  std::unique_ptr<WavyContour>& c = made[spans];
  if (!c) {
    c = std::make_unique<WavyContour>();
    c->engine.m_bNoProgress = 1;
    offsetscale::AddWavyContour(c->engine.m_lstContour, spans);
    c->engine.CheckContour();
    c->moved.m_bNoProgress = 1;
    offsetscale::AddWavyContour(c->moved.m_lstContour, spans);
    c->moved.CheckContour();
    c->moved.m_lstContour.Transform(CAffine(kFlatten, 0.0));
    for (const CLinkNode* n = c->engine.m_lstContour.GetHeadNode(); n; n = n->pNext) {
      offsetscale::Flatten(*n->pSpan, kFlatten, c->points);
    }
  }
  return *c;
}

// Our offsets: kept pieces (spans) and enclosed area of the passes at d.
struct Result {
  int passes = 0;
  long items = 0;
  double area = 0.0;  // of the first pass
};

Result OffsetOurs(COffsetEngine& e, double d) {
  e.m_lstOffset.RemoveAll();
  e.m_lstPasses.RemoveAll();
  e.OffsetContour(-d);
  Result r;
  r.items = e.SplitAndSelect(-d);
  r.passes = r.items > 0 ? 1 : 0;
  r.area = offsetscale::EnclosedArea(e.m_lstPasses);
  return r;
}

// The passes gather in the pass list, as in concentric roughing, and are
// then chained nearest start first into one list of moves. distances, when
// given, receives every distance offset, the last, empty one included.
Result PocketOurs(COffsetEngine& e, std::vector<double>* distances = nullptr) {
  Result total;
  e.m_lstPasses.RemoveAll();
  for (double d = kFirstStep;; d += kStep) {
    e.m_lstOffset.RemoveAll();
    e.OffsetContour(-d);
    if (distances) distances->push_back(d);
    const int pieces = e.SplitAndSelect(-d);
    if (pieces == 0) break;
    if (total.passes == 0) total.area = offsetscale::EnclosedArea(e.m_lstPasses);
    ++total.passes;
    total.items += pieces;
  }
  CLinkList chain;
  e.SortPasses(&chain);
  benchmark::DoNotOptimize(chain.GetCount());
  return total;
}

#ifdef TESSALY_BENCH_CLIPPER
constexpr double kClipperScale = 1e6;  // integer units of 1 nm

ClipperLib::Path ClipperPath(const std::vector<C3dPoint>& points) {
  ClipperLib::Path path;
  path.reserve(points.size());
  for (const C3dPoint& p : points) {
    path.emplace_back(std::llround(p.x * kClipperScale), std::llround(p.y * kClipperScale));
  }
  return path;
}

Result OffsetClipper(ClipperLib::ClipperOffset& co, double d) {
  ClipperLib::Paths out;
  co.Execute(out, -d * kClipperScale);
  Result r;
  for (const ClipperLib::Path& p : out) {
    r.items += static_cast<long>(p.size());
    r.area += ClipperLib::Area(p) / (kClipperScale * kClipperScale);
  }
  r.passes = out.empty() ? 0 : 1;
  return r;
}
#endif

#ifdef TESSALY_BENCH_GEOS
// Segments per quarter circle that keep a round join of radius d within 1 µm.
int QuarterSegments(double d) {
  const double step = 2.0 * std::acos(1.0 - kFlatten / d);
  return static_cast<int>(std::ceil(std::acos(0.0) / step));
}

struct Geos {
  GEOSContextHandle_t h = GEOS_init_r();
  GEOSGeometry* polygon = nullptr;
  explicit Geos(const std::vector<C3dPoint>& points) {
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(points.size() + 1), 2);
    for (size_t i = 0; i <= points.size(); ++i) {
      const C3dPoint& p = points[i % points.size()];
      GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), p.x, p.y);
    }
    polygon = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
  }
  ~Geos() {
    GEOSGeom_destroy_r(h, polygon);
    GEOS_finish_r(h);
  }
  Geos(const Geos&) = delete;
  Geos& operator=(const Geos&) = delete;

  Result Offset(double d) const {
    GEOSGeometry* g =
        GEOSBufferWithStyle_r(h, polygon, -d, QuarterSegments(d), GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_ROUND, 5.0);
    Result r;
    if (g && !GEOSisEmpty_r(h, g)) {
      r.passes = 1;
      r.items = GEOSGetNumCoordinates_r(h, g);
      GEOSArea_r(h, g, &r.area);
    }
    if (g) GEOSGeom_destroy_r(h, g);
    return r;
  }
};
#endif

// Areas of the peers' first pass at the same size, for the agreement check.
double PeerAreaDifference(int spans, double ours) {
  WavyContour& c = Contour(spans);
  double worst = 0.0;
#ifdef TESSALY_BENCH_CLIPPER
  {
    ClipperLib::ClipperOffset co(2.0, kFlatten * kClipperScale);
    co.AddPath(ClipperPath(c.points), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    worst = std::max(worst, std::fabs(OffsetClipper(co, kFirstStep).area - ours) / ours);
  }
#endif
#ifdef TESSALY_BENCH_GEOS
  {
    const Geos geos(c.points);
    worst = std::max(worst, std::fabs(geos.Offset(kFirstStep).area - ours) / ours);
  }
#endif
  (void)c;
  return worst;
}

void Report(benchmark::State& state, const Result& r, int inputItems) {
  state.counters["input"] = inputItems;
  state.counters["output"] = static_cast<double>(r.items);
  state.counters["passes"] = r.passes;
  state.counters["area"] = r.area;
}

void BM_OffsetOurs(benchmark::State& state) {
  WavyContour& c = Contour(static_cast<int>(state.range(0)));
  bool bMoved = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(OffsetOurs(bMoved ? c.moved : c.engine, kFirstStep));
    bMoved = !bMoved;
  }
  const Result r = OffsetOurs(c.engine, kFirstStep);
  Report(state, r, c.engine.m_lstContour.GetCount());
  state.counters["area_diff"] = PeerAreaDifference(static_cast<int>(state.range(0)), r.area);
  if (state.counters["area_diff"] > 1e-3) state.SkipWithError("areas disagree with a peer by more than 0.1 %");
}

void BM_PocketOurs(benchmark::State& state) {
  WavyContour& c = Contour(static_cast<int>(state.range(0)));
  Result r;
  for (auto _ : state) r = PocketOurs(c.engine);
  Report(state, r, c.engine.m_lstContour.GetCount());
}

// The raw offset alone, the first of the three stages, which every pass
// pays in full before any crossing or clearance is looked at: one offset
// (as in BM_OffsetOurs) and the offsets of every pass of the pocket
// (those of BM_PocketOurs, the last, empty one included).
void BM_OffsetRawOurs(benchmark::State& state) {
  WavyContour& c = Contour(static_cast<int>(state.range(0)));
  bool bMoved = false;
  for (auto _ : state) {
    COffsetEngine& e = bMoved ? c.moved : c.engine;
    e.m_lstOffset.RemoveAll();
    e.OffsetContour(-kFirstStep);
    benchmark::DoNotOptimize(e.m_lstOffset.GetCount());
    bMoved = !bMoved;
  }
  state.counters["input"] = c.engine.m_lstContour.GetCount();
  state.counters["output"] = c.engine.m_lstOffset.GetCount();
}

void BM_PocketRawOurs(benchmark::State& state) {
  WavyContour& c = Contour(static_cast<int>(state.range(0)));
  COffsetEngine& e = c.engine;
  std::vector<double> distances;
  PocketOurs(e, &distances);
  long spans = 0;
  for (auto _ : state) {
    spans = 0;
    for (const double d : distances) {
      e.m_lstOffset.RemoveAll();
      e.OffsetContour(-d);
      spans += e.m_lstOffset.GetCount();
    }
  }
  e.m_lstOffset.RemoveAll();
  state.counters["input"] = e.m_lstContour.GetCount();
  state.counters["output"] = static_cast<double>(spans);
  state.counters["passes"] = static_cast<double>(distances.size());
}

BENCHMARK(BM_OffsetOurs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocketOurs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetRawOurs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocketRawOurs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

#ifdef TESSALY_BENCH_CLIPPER
void BM_OffsetClipper(benchmark::State& state) {
  WavyContour& c = Contour(static_cast<int>(state.range(0)));
  ClipperLib::ClipperOffset co(2.0, kFlatten * kClipperScale);
  co.AddPath(ClipperPath(c.points), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  Result r;
  for (auto _ : state) r = OffsetClipper(co, kFirstStep);
  Report(state, r, static_cast<int>(c.points.size()));
}

void BM_PocketClipper(benchmark::State& state) {
  WavyContour& c = Contour(static_cast<int>(state.range(0)));
  ClipperLib::ClipperOffset co(2.0, kFlatten * kClipperScale);
  co.AddPath(ClipperPath(c.points), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  Result total;
  for (auto _ : state) {
    total = Result();
    for (double d = kFirstStep;; d += kStep) {
      const Result r = OffsetClipper(co, d);
      if (r.passes == 0) break;
      if (total.passes == 0) total.area = r.area;
      ++total.passes;
      total.items += r.items;
    }
  }
  Report(state, total, static_cast<int>(c.points.size()));
}

BENCHMARK(BM_OffsetClipper)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocketClipper)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

#ifdef TESSALY_BENCH_GEOS
void BM_OffsetGeos(benchmark::State& state) {
  WavyContour& c = Contour(static_cast<int>(state.range(0)));
  const Geos geos(c.points);
  Result r;
  for (auto _ : state) r = geos.Offset(kFirstStep);
  Report(state, r, static_cast<int>(c.points.size()));
}

void BM_PocketGeos(benchmark::State& state) {
  WavyContour& c = Contour(static_cast<int>(state.range(0)));
  const Geos geos(c.points);
  Result total;
  for (auto _ : state) {
    total = Result();
    for (double d = kFirstStep;; d += kStep) {
      const Result r = geos.Offset(d);
      if (r.passes == 0) break;
      if (total.passes == 0) total.area = r.area;
      ++total.passes;
      total.items += r.items;
    }
  }
  Report(state, total, static_cast<int>(c.points.size()));
}

BENCHMARK(BM_OffsetGeos)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PocketGeos)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
