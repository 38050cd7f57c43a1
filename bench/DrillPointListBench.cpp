// The drilling plug-in's point list: a pattern of 10,000 points loaded into
// the list (a row each with its number and both coordinates as lengths),
// and every second row deleted (the rows go, the rest renumber). The peer
// is Qt's own table widget given the same rows and deletions.
#include <benchmark/benchmark.h>

#include <QTableWidget>

#include <vector>

#include "core/CString.h"
#include "gui/Wnd.h"
#include "plugin/DrillPointList.h"
#include "plugin/NumberFields.h"

namespace {

constexpr int kPoints = 10000;

// Lays the points out row by row on a 100 by 100 grid. `i / 100` is integer division, so y changes
// once per 100 points: i = 250 gives x = 50 * 12.5 = 625 and y = 2 * 7.25 = 14.5.
std::vector<tessaly_plugin::HolePoint> Pattern() {
  std::vector<tessaly_plugin::HolePoint> points;
  for (int i = 0; i < kPoints; ++i) points.push_back({(i % 100) * 12.5, (i / 100) * 7.25});
  return points;
}

// Members are destroyed in reverse order, so the list goes before the parent it was created in.
// Both are constructed before the constructor body runs; the widget application therefore exists
// only from the body's first line on, ahead of the two create calls.
struct PointWindow {
  CWnd parent;
  tessaly_plugin::CEditListCtrl list;
  PointWindow() {
    EnsureWidgetApplication();
    tessaly_plugin::StoreDisplayParams(1.0, FALSE, 0, 3, "mm", 3, "Deg", 3, "mm/rev", 1, "mm/min", 0, "rpm", 1,
                                       "m/min");
    parent.CreateEx(0, "bench", WS_POPUP, 0, 0, 420, 200, nullptr);
    RECT r{0, 0, 420, 200};
    list.Create(WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, r, &parent, 1023);
    list.InsertColumn(0, "Linia", LVCFMT_LEFT, 70);
    list.InsertColumn(1, "X position", LVCFMT_LEFT, 140);
    list.InsertColumn(2, "Y position", LVCFMT_LEFT, 140);
    parent.ShowWindow(SW_SHOW);
  }
};

void BM_PointListLoad10000(benchmark::State& state) {
  PointWindow window;
  const auto points = Pattern();
  for (auto _ : state) {
    // The window outlives the iterations, so from the second one on the time includes whatever the
    // list does with the 10,000 rows of the previous load.
    window.list.SetPoints(points);
    benchmark::DoNotOptimize(window.list.GetItemCount());
  }
}
BENCHMARK(BM_PointListLoad10000)->Unit(benchmark::kMillisecond);

void BM_PointListDeleteEverySecond(benchmark::State& state) {
  PointWindow window;
  const auto points = Pattern();
  for (auto _ : state) {
    // Deleting uses up the rows, so each iteration needs a fresh load and selection; both stay
    // outside the timing.
    state.PauseTiming();
    window.list.SetPoints(points);
    for (int row = 0; row < kPoints; row += 2) window.list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    state.ResumeTiming();
    window.list.DeleteSelected();
    benchmark::DoNotOptimize(window.list.GetItemCount());
  }
}
BENCHMARK(BM_PointListDeleteEverySecond)->Unit(benchmark::kMillisecond);

// The peer: a table widget with the same texts.
void BM_QtTableLoad10000(benchmark::State& state) {
  EnsureWidgetApplication();
  QTableWidget table(0, 3);
  const auto points = Pattern();
  for (auto _ : state) {
    // Dropping the rows deletes the items of the previous iteration, and this happens inside the
    // timing. The table owns every item passed to setItem.
    table.setRowCount(0);
    table.setRowCount(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      table.setItem(i, 0, new QTableWidgetItem(QString::asprintf(" %d", i + 1)));
      table.setItem(i, 1, new QTableWidgetItem(QString::asprintf("%g mm", points[i].x)));
      table.setItem(i, 2, new QTableWidgetItem(QString::asprintf("%g mm", points[i].y)));
    }
    benchmark::DoNotOptimize(table.rowCount());
  }
}
BENCHMARK(BM_QtTableLoad10000)->Unit(benchmark::kMillisecond);

void BM_QtTableDeleteEverySecond(benchmark::State& state) {
  EnsureWidgetApplication();
  QTableWidget table(0, 3);
  for (auto _ : state) {
    state.PauseTiming();
    table.setRowCount(0);
    table.setRowCount(kPoints);
    // Only the number column gets items, since the timed part below touches no other.
    for (int i = 0; i < kPoints; ++i) table.setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
    state.ResumeTiming();
    // Runs from the bottom (9998, 9996, ... 0), because removing a row shifts those below it: the
    // rows still to be removed keep their indices.
    for (int row = kPoints - 2; row >= 0; row -= 2) table.removeRow(row);
    // Every surviving row has an item in column 0, so item() is not null here. Of the old numbers,
    // 2, 4, 6 become 1, 2, 3.
    for (int i = 0; i < table.rowCount(); ++i) table.item(i, 0)->setText(QString::asprintf(" %d", i + 1));
    benchmark::DoNotOptimize(table.rowCount());
  }
}
BENCHMARK(BM_QtTableDeleteEverySecond)->Unit(benchmark::kMillisecond);

}  // namespace
