// Regenerating a hatch: a boundary of 1,000 lines (the wavy outline
// r = 100 + 5·sin(25θ) mm) hatched with 1,000 lines, the cache renewed as a
// view's redraw after an edit renews it. Goal: under 50 ms.
//
// Peer (where Boost.Geometry is installed): the same outline as a polygon
// and the same 1,000 lines, each clipped by boost::geometry::intersection;
// it gets the polygon built and corrected once, outside the timing, and
// answers the same inside segments. Both report segments per run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "cadmodel/VelderHatch.h"
#include "cadmodel/VelderLine.h"
#include "display/C3dView.h"
#include "quadrel/C3dRect.h"

#ifdef TESSALY_BENCH_BOOST
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#endif

namespace {

constexpr int kEntities = 1000;
constexpr int kLines = 1000;

std::vector<C3dPoint> Outline() {
  std::vector<C3dPoint> points;
  for (int i = 0; i < kEntities; ++i) {
    const double t = 2.0 * M_PI * i / kEntities;
    const double r = 100.0 + 5.0 * std::sin(25.0 * t);
    points.emplace_back(r * std::cos(t), r * std::sin(t), 0.0);
  }
  return points;
}

// The spacing that lays kLines lines across the extent at the angle.
double SpacingFor(const C3dRect& box, double angle) {
  const double sweep = angle == 0.0 ? box.Height() : box.low.Distance(box.high);
  return sweep / (kLines + 1);
}

void BM_HatchRegenerate(benchmark::State& state) {
  const double angle = static_cast<double>(state.range(0));
  const std::vector<C3dPoint> points = Outline();
  CVelderHatch hatch(1);
  for (size_t i = 0; i < points.size(); ++i) {
    const CVelderLine line(points[i], points[(i + 1) % points.size()]);
    hatch.AddBoundary(&line);
  }
  hatch.SetAngle(angle);
  hatch.SetSpacing(SpacingFor(hatch.BoxSpan(), angle));
  C3dView view;  // no context: the cost of drawing is not what is measured
  int segments = 0;
  for (auto _ : state) {
    hatch.SetRegenerate();
    segments = hatch.GenerateLines(&view, nullptr, nullptr, nullptr, nullptr);
    benchmark::DoNotOptimize(segments);
  }
  state.counters["segments"] = segments;
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_HatchRegenerate)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

#ifdef TESSALY_BENCH_BOOST
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BLine = bg::model::linestring<BPoint>;
using BLines = bg::model::multi_linestring<BLine>;

void BM_HatchRegenerate_BoostGeometry(benchmark::State& state) {
  const double angle = static_cast<double>(state.range(0)) * M_PI / 180.0;
  const std::vector<C3dPoint> points = Outline();
  BPolygon polygon;
  C3dRect box;
  box.Invalidate();
  for (const C3dPoint& p : points) {
    bg::append(polygon.outer(), BPoint(p.x, p.y));
    box += p;
  }
  bg::correct(polygon);
  const double spacing = SpacingFor(box, state.range(0) == 0 ? 0.0 : 1.0);
  // Lines across the extent at the angle, one spacing apart.
  const double dx = std::cos(angle), dy = std::sin(angle);
  const double nx = dy, ny = -dx;
  const C3dPoint centre((box.low.x + box.high.x) / 2, (box.low.y + box.high.y) / 2, 0);
  const double half = box.low.Distance(box.high);
  std::vector<BLine> lines;
  for (int n = 1; n <= kLines; ++n) {
    const double offset = (n - (kLines + 1) / 2.0) * spacing;
    const double cx = centre.x + nx * offset, cy = centre.y + ny * offset;
    BLine line;
    line.emplace_back(cx - dx * half, cy - dy * half);
    line.emplace_back(cx + dx * half, cy + dy * half);
    lines.push_back(std::move(line));
  }
  size_t segments = 0;
  for (auto _ : state) {
    segments = 0;
    for (const BLine& line : lines) {
      BLines inside;
      bg::intersection(line, polygon, inside);
      segments += inside.size();
    }
    benchmark::DoNotOptimize(segments);
  }
  state.counters["segments"] = static_cast<double>(segments);
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_HatchRegenerate_BoostGeometry)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
