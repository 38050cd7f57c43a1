// Report lists: filling 10,000 rows of four columns, and painting one
// screen of owner-drawn rows in the operation list's look (state images,
// bold and coloured rows, a selection). The peer is Qt's own table widget
// given the same rows, with its default delegate painting them.
#include <benchmark/benchmark.h>

#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QWidget>

#include <memory>

#include "core/CString.h"
#include "gui/Wnd.h"
#include "norvatui/ComboListCtrl.h"

namespace {

constexpr int kRows = 10000;
constexpr int kWidth = 800;
constexpr int kHeight = 600;  // about 30 rows on the screen

class CBenchList : public CListCtrlEx {
 public:
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { DrawRow(*this, *lpDrawItemStruct, true); }
};

// Every format passed here must consume exactly one int. Both fills format their text through this
// function, so the two sides carry the same formatting cost.
CString Cell(const char* format, int row) {
  CString text;
  text.Format(format, row);
  return text;
}

// The columns go in before any row, since SetItemText addresses them by index. Their widths add up
// to 660 of the 800 pixels, so all four fit across the window. Row 25, for example, reads T2,
// 825.0 and 00:25:30 with image 5.
void Fill(CListCtrl& list) {
  list.InsertColumn(0, "Operation", LVCFMT_LEFT, 300);
  list.InsertColumn(1, "Tool", LVCFMT_RIGHT, 120);
  list.InsertColumn(2, "Feed", LVCFMT_RIGHT, 120);
  list.InsertColumn(3, "Time", LVCFMT_CENTER, 120);
  list.SetItemCountEx(kRows);
  for (int row = 0; row < kRows; ++row) {
    list.InsertItem(row, Cell("Profile contour %d with a lead-in arc", row), row % 20);
    list.SetItemText(row, 1, Cell("T%d", row % 24 + 1));
    list.SetItemText(row, 2, Cell("%d.0", 800 + row % 400));
    list.SetItemText(row, 3, Cell("00:%02d:30", row % 60));
  }
}

// Holds the shown parent of the list or table under test. The application has to exist before the
// first widget is created, and a benchmark declares its Window first so that the parent outlives
// its children.
struct Window {
  CWnd parent;
  Window() {
    EnsureWidgetApplication();
    parent.CreateEx(0, "bench", WS_POPUP, 0, 0, kWidth, kHeight, nullptr);
    parent.ShowWindow(SW_SHOW);
  }
};

void BM_ListFill10000Rows(benchmark::State& state) {
  Window window;
  for (auto _ : state) {
    // Construction, creation and destruction of the list fall inside the timing along with the
    // fill; the Qt case does the same with its table.
    CBenchList list;
    list.Create(WS_VISIBLE | LVS_REPORT, RECT{0, 0, kWidth, kHeight}, &window.parent, 1);
    Fill(list);
    benchmark::DoNotOptimize(list.GetItemCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ListPaintOneScreenOwnerDrawn(benchmark::State& state) {
  Window window;
  CBenchList list;
  list.Create(WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, kWidth, kHeight}, &window.parent, 1);
  Fill(list);
  // 40 rows cover more than the roughly 30 visible ones. The index runs from 0 to 5, and 0 stands
  // for no state image.
  for (int row = 0; row < 40; ++row) list.SetItemState(row, INDEXTOSTATEIMAGEMASK(row % 6), LVIS_STATEIMAGEMASK);
  // The mask confines the change to the selection and focus bits, so row 5 keeps the state image
  // just set.
  list.SetItemState(5, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  for (auto _ : state) {
    list.Invalidate();
    const QImage shot = list.GetSafeHwnd()->grab().toImage();
    benchmark::DoNotOptimize(shot.constBits());
  }
  state.counters["rows"] = list.GetCountPerPage();
}

void FillTable(QTableWidget& table) {
  table.setColumnCount(4);
  table.setHorizontalHeaderLabels({"Operation", "Tool", "Feed", "Time"});
  table.setRowCount(kRows);
  // The table takes ownership of each item. Row and column counts are set beforehand because
  // setItem needs an existing cell.
  for (int row = 0; row < kRows; ++row) {
    table.setItem(row, 0, new QTableWidgetItem(Cell("Profile contour %d with a lead-in arc", row).GetString()));
    table.setItem(row, 1, new QTableWidgetItem(Cell("T%d", row % 24 + 1).GetString()));
    table.setItem(row, 2, new QTableWidgetItem(Cell("%d.0", 800 + row % 400).GetString()));
    table.setItem(row, 3, new QTableWidgetItem(Cell("00:%02d:30", row % 60).GetString()));
  }
}

void BM_PeerQtTableFill10000Rows(benchmark::State& state) {
  Window window;
  for (auto _ : state) {
    auto table = std::make_unique<QTableWidget>(window.parent.GetSafeHwnd());
    table->setGeometry(0, 0, kWidth, kHeight);
    FillTable(*table);
    benchmark::DoNotOptimize(table->rowCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PeerQtTablePaintOneScreen(benchmark::State& state) {
  Window window;
  // Declared after the window, the table is destroyed first and leaves its parent, which would
  // otherwise delete a stack object.
  QTableWidget table(window.parent.GetSafeHwnd());
  table.setGeometry(0, 0, kWidth, kHeight);
  table.verticalHeader()->hide();
  FillTable(table);
  table.selectRow(5);
  table.show();
  for (auto _ : state) {
    const QImage shot = table.grab().toImage();
    benchmark::DoNotOptimize(shot.constBits());
  }
}

}  // namespace

BENCHMARK(BM_ListFill10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerQtTableFill10000Rows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPaintOneScreenOwnerDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerQtTablePaintOneScreen)->Unit(benchmark::kMillisecond);
