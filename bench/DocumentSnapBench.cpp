// Snapping and picking over a CAM program's geometry: 1,000 open contours
// of 100 spans each (lines and arcs alternating, a row of zig-zags), the
// cursor near the last contour so every span is looked at. The goal is a
// snap (nearest end or arc centre, automatic distance, which also measures
// the drawing's extents) and a pick (the contours' own near tests) each
// under 5 ms.
//
// Peer: Boost.Geometry's R-tree answering the same nearest-end question
// over the same 100,000 spans' end points, built once outside the timing
// (a document changes its geometry between snaps, so the tree's build is
// measured on its own as well).
#include <benchmark/benchmark.h>

#include <memory>

#include "camapp/OmbrixDoc.h"
#include "toolpath/Span.h"

#ifdef TESSALY_BENCH_BOOST
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <iterator>
#include <vector>
#endif

namespace {

constexpr int kContours = 1000;
constexpr int kSpans = 100;

void FillDocument(COmbrixDoc& doc) {
  for (int c = 0; c < kContours; ++c) {
    auto* g = new CGeometry;
    g->m_strName = CString::Formatted("Kontur_%d", c);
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

const C3dPoint kCursor(101.3, (kContours - 1) * 3.0 + 0.4, 0);

void BM_DocumentSnapEndPoint(benchmark::State& state) {
  COmbrixDoc doc;
  FillDocument(doc);
  doc.m_nSnapMode = SNAP_END_POINT;
  for (auto _ : state) {
    C3dPoint p = kCursor;
    benchmark::DoNotOptimize(doc.SnapPoint(p, nullptr));
    benchmark::DoNotOptimize(p);
  }
  state.counters["spans"] = kContours * kSpans;
}
BENCHMARK(BM_DocumentSnapEndPoint)->Unit(benchmark::kMillisecond);

// The same with a snap distance set by the user: no extents to measure.
void BM_DocumentSnapEndPointGivenDistance(benchmark::State& state) {
  COmbrixDoc doc;
  FillDocument(doc);
  doc.m_nSnapMode = SNAP_END_POINT;
  doc.m_dSnapDistance = 5.0;
  for (auto _ : state) {
    C3dPoint p = kCursor;
    benchmark::DoNotOptimize(doc.SnapPoint(p, nullptr));
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_DocumentSnapEndPointGivenDistance)->Unit(benchmark::kMillisecond);

// The extents of all geometry alone, which the automatic distance needs.
void BM_DocumentViewExtents(benchmark::State& state) {
  COmbrixDoc doc;
  FillDocument(doc);
  for (auto _ : state) benchmark::DoNotOptimize(doc.GetViewExtents(TRUE));
}
BENCHMARK(BM_DocumentViewExtents)->Unit(benchmark::kMillisecond);

void BM_DocumentPickGeometry(benchmark::State& state) {
  COmbrixDoc doc;
  FillDocument(doc);
  CString name;
  for (auto _ : state) benchmark::DoNotOptimize(doc.PickGeometry(nullptr, 0, kCursor, 1.0, CGeometry::kContour, name));
  state.counters["spans"] = kContours * kSpans;
}
BENCHMARK(BM_DocumentPickGeometry)->Unit(benchmark::kMillisecond);

#ifdef TESSALY_BENCH_BOOST
namespace bg = boost::geometry;
using BoostPoint = bg::model::point<double, 2, bg::cs::cartesian>;

std::vector<BoostPoint> EndPoints(COmbrixDoc& doc) {
  std::vector<BoostPoint> points;
  for (CGeometry* g : doc.m_GeometryList)
    for (C3dBase* span : g->m_Spans) {
      points.emplace_back(span->GetStartPoint().x, span->GetStartPoint().y);
      points.emplace_back(span->GetEndPoint().x, span->GetEndPoint().y);
      if (span->Identify() == quadrel::kSpanArc)
        points.emplace_back(span->GetCenterPoint().x, span->GetCenterPoint().y);
    }
  return points;
}

void BM_BoostRtreeNearestEnd(benchmark::State& state) {
  COmbrixDoc doc;
  FillDocument(doc);
  const bg::index::rtree<BoostPoint, bg::index::rstar<16>> tree(EndPoints(doc));
  for (auto _ : state) {
    std::vector<BoostPoint> found;
    tree.query(bg::index::nearest(BoostPoint(kCursor.x, kCursor.y), 1), std::back_inserter(found));
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_BoostRtreeNearestEnd)->Unit(benchmark::kMillisecond);

void BM_BoostRtreeBuild(benchmark::State& state) {
  COmbrixDoc doc;
  FillDocument(doc);
  const std::vector<BoostPoint> points = EndPoints(doc);
  for (auto _ : state) {
    bg::index::rtree<BoostPoint, bg::index::rstar<16>> tree(points);
    benchmark::DoNotOptimize(tree.size());
  }
}
BENCHMARK(BM_BoostRtreeBuild)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
