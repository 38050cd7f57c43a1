// The report list: rows, state bits, hit tests and label editing with its
// notifications; image lists cut from strips with a transparent colour and
// blended; the printer context over a PDF file.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>

#include <cstdlib>
#include <vector>

#include "GuiTestSupport.h"
#include "core/TempFile.h"
#include "gui/Font.h"
#include "gui/ImageList.h"
#include "gui/ListCtrl.h"
#include "gui/PrinterDC.h"
#include "gui/QtImageDC.h"

namespace {

// A parent that records the notifications and answers label editing.
class CNotifyParent : public CWnd {
 public:
  CNotifyParent() {
    // The return value steers the list: TRUE refuses the start of an edit, and at the end of one
    // TRUE accepts the new text.
    MapMessage(WM_NOTIFY, [this](WPARAM, LPARAM lParam) -> LRESULT {
      const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
      codes.push_back(nm->code);
      // The header may be read as NMITEMACTIVATE only once the code is known to be NM_CLICK. A
      // click off the items is recorded as -1.
      if (nm->code == NM_CLICK) clicked.push_back(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
      if (nm->code == LVN_BEGINLABELEDIT) return refuseEdit ? TRUE : FALSE;
      if (nm->code == LVN_ENDLABELEDIT) {
        const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
        // A cancelled edit comes without LVIF_TEXT in its mask, so its text must not be read; a
        // marker keeps the entry countable.
        endTexts.push_back((info->item.mask & LVIF_TEXT) ? info->item.text : CString("<cancelled>"));
        return TRUE;
      }
      return 0;
    });
  }
  std::vector<int> codes;
  std::vector<CString> endTexts;
  std::vector<int> clicked;  // the items of NM_CLICK
  // Read at each LVN_BEGINLABELEDIT, so a test can switch it between two edits.
  bool refuseEdit = false;
};

// A report list of 400 x 200 with four rows and columns of 120, 80 and 80 pixels. The columns end
// at x = 280, and the hit tests and width tests count on these numbers. The parent is declared
// first, so the list is destroyed before it.
struct ListFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, "list", WS_POPUP, 0, 0, 400, 200, nullptr));
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, RECT{0, 0, 400, 200}, &parent, 77));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Depth", LVCFMT_RIGHT, 80);
    list.InsertColumn(2, "Feed", LVCFMT_CENTER, 80);
    for (int i = 0; i < 4; ++i) {
      CString name;
      name.Format("Row %d", i);
      list.InsertItem(i, name, i);
      list.SetItemText(i, 1, "1.5");
      // The data follows the row and not its index, which lets a test recognise a row after others
      // were inserted before it.
      list.SetItemData(i, static_cast<uintptr_t>(100 + i));
    }
  }
  CNotifyParent parent;
  CListCtrl list;
};

TEST_F(ListFixture, RowsKeepTextsDataAndOneFocusedRow) {
  // Rows from index 1 on move down by one: "Row 1" is now at 2 and must bring its data 101 and its
  // second cell along.
  list.InsertItem(1, "Inserted");
  EXPECT_EQ(list.GetItemCount(), 5);
  EXPECT_EQ(list.GetItemText(2, 0), "Row 1");
  EXPECT_EQ(list.GetItemData(2), 101u);
  EXPECT_EQ(list.GetItemText(2, 1), "1.5");
  EXPECT_EQ(list.GetItemText(2, 2), "");
  // Cells of rows and columns that do not exist are refused.
  EXPECT_FALSE(list.SetItemText(9, 0, "x"));
  // The columns are 0 to 2, so 3 is the first that does not exist.
  EXPECT_FALSE(list.SetItemText(0, 3, "x"));
  EXPECT_EQ(list.GetItemText(9, 0), "");

  list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  // The state image number sits in the bits from 12 up, beside the flags, and only bits named in
  // the mask are changed. Focus is exclusive and leaves row 0; selection is not, so both rows stay
  // selected.
  list.SetItemState(3, LVIS_FOCUSED | LVIS_SELECTED | INDEXTOSTATEIMAGEMASK(5),
                    LVIS_FOCUSED | LVIS_SELECTED | LVIS_STATEIMAGEMASK);
  EXPECT_EQ(list.GetItemState(0, LVIS_FOCUSED), 0u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 3);
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  // The search begins after the given row: from 0 it passes over the selected row 0 and finds 3,
  // while -1 starts at the very first row.
  EXPECT_EQ(list.GetNextItem(0, LVNI_SELECTED), 3);
  EXPECT_EQ(list.GetItemState(3, LVIS_STATEIMAGEMASK) >> 12, 5u);
  EXPECT_FALSE(parent.codes.empty());
  EXPECT_EQ(parent.codes.back(), LVN_ITEMCHANGED);
}

TEST_F(ListFixture, HitTestsFindRowsColumnsAndParts) {
  CImageList states;
  // Neither image list holds a picture. Their sizes alone reserve the room: 12 pixels for the
  // state image, then 16 for the icon.
  states.Create(12, 12, ILC_MASK, 0, 1);
  CImageList icons;
  icons.Create(16, 16, ILC_MASK, 0, 1);
  list.SetImageList(&states, LVSIL_STATE);
  list.SetImageList(&icons, LVSIL_SMALL);
  const int top = list.GetHeaderHeight();
  const int row = list.GetRowHeight();
  struct Case {
    POINT pt;
    int item;
    int sub;
    UINT flags;
  };
  // In the first column x 0 to 11 is the state image, 12 to 27 the icon and 28 to 119 the label.
  // The second column begins at 120, the third at 200, and nothing lies beyond 280.
  const Case cases[] = {
      {{5, top + 2}, 0, 0, LVHT_ONITEMSTATEICON},
      {{14, top + row + 2}, 1, 0, LVHT_ONITEMICON},
      {{40, top + 2 * row + 2}, 2, 0, LVHT_ONITEMLABEL},
      {{150, top + 3 * row + 2}, 3, 1, LVHT_ONITEMLABEL},
      {{210, top + 2}, 0, 2, LVHT_ONITEMLABEL},
      {{300, top + 2}, -1, -1, LVHT_NOWHERE},       // right of the last column
      {{40, top + 4 * row + 2}, -1, -1, LVHT_NOWHERE},  // below the last row
      {{40, 2}, -1, -1, LVHT_ABOVE},                 // on the header
  };
  for (const Case& c : cases) {
    LVHITTESTINFO info;
    info.pt = c.pt;
    EXPECT_EQ(list.SubItemHitTest(&info), c.item) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(info.iSubItem, c.sub) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
  }
  RECT icon, label;
  ASSERT_TRUE(list.GetItemRect(0, &icon, LVIR_ICON));
  ASSERT_TRUE(list.GetItemRect(0, &label, LVIR_LABEL));
  EXPECT_EQ(icon.left, 12);
  // 12 + 16 = 28, and the label runs to the end of the 120 pixel column.
  EXPECT_EQ(label.left, 28);
  EXPECT_EQ(label.right, 120);
}

TEST_F(ListFixture, ClicksSelectWithShiftAndCtrl) {
  // The middle of the first row, below the header; adding multiples of the row height reaches the
  // others.
  const int y = list.GetHeaderHeight() + list.GetRowHeight() / 2;
  const int row = list.GetRowHeight();
  list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(40, y));
  // The plain click on row 0 set the anchor, so Shift selects rows 0 to 2.
  list.SendMessage(WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(40, y + 2 * row));
  EXPECT_EQ(list.GetSelectedCount(), 3u);
  // Control takes the already selected row 1 out, yet the focus still moves to it.
  list.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(40, y + row));
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
  list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(40, y + 3 * row));
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
}

// LVSCW_AUTOSIZE_USEHEADER: the last column takes what the others leave of
// the row area (without the vertical scroll bar once the rows need it), so
// that no horizontal scroll bar shows, and never less than its heading;
// another column gets its heading's width.
TEST_F(ListFixture, AutosizedLastColumnFillsTheRowAreaAndNeverLessThanItsHeading) {
  // Asked anew at each use, because the row area gets narrower when the vertical scroll bar
  // appears.
  const auto rowWidth = [this] {
    RECT rows;
    list.GetRowArea(&rows);
    return static_cast<int>(rows.right);
  };
  struct Case {
    int listWidth;
    int rows;  // added to the fixture's 4
  };
  for (const Case& c : {Case{400, 0}, Case{300, 0}, Case{300, 40}, Case{520, 40}}) {
    // Packs both numbers into one for the failure message: 300 wide with 40 rows shows as 30040.
    SCOPED_TRACE(c.listWidth * 100 + c.rows);
    // Rows pile up over the cases: the list holds 4, 4, 44 and then 84.
    for (int i = 0; i < c.rows; ++i) list.InsertItem(list.GetItemCount(), "More");
    list.MoveWindow(0, 0, c.listWidth, 200);
    ASSERT_TRUE(list.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER));
    // At 400 wide without a scroll bar the other columns take 120 + 80, which leaves 200 for the
    // last.
    EXPECT_EQ(list.GetColumnWidth(0) + list.GetColumnWidth(1) + list.GetColumnWidth(2), rowWidth());
    // The limit of 8 only separates the 4 rows that fit into the height of 200 from the 44 and 84
    // that do not.
    EXPECT_EQ(rowWidth() < c.listWidth, list.GetItemCount() > 8);  // the vertical bar
  }
  // Too narrow for the others: the heading still shows whole, and the
  // rows scroll sideways.
  list.MoveWindow(0, 0, 180, 200);
  ASSERT_TRUE(list.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER));
  const int feedHeading = list.GetColumnWidth(2);
  EXPECT_GT(feedHeading, 20);
  EXPECT_LT(feedHeading, 60);
  EXPECT_GT(list.GetColumnWidth(0) + list.GetColumnWidth(1) + feedHeading, rowWidth());
  // Not the last column: its heading's width, whatever the room; or its
  // widest text, drawn whole.
  ASSERT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER));
  EXPECT_LT(list.GetColumnWidth(0), 60);
  list.SetItemText(2, 0, "Przemieszczaj na Płaszczyźnie wycofania");
  ASSERT_TRUE(list.SetColumnWidth(0, LVSCW_AUTOSIZE));
  const int widest = list.GetColumnWidth(0);
  EXPECT_GT(widest, 150);
  RECT label;
  ASSERT_TRUE(list.GetItemRect(2, &label, LVIR_LABEL));
  const QFontMetrics metrics(QFontFromLogFont(list.GetFont()));
  // The literal is UTF-8 with letters of more than one byte, so it must be converted before it is
  // measured. The label has to be at least 4 pixels wider than the text.
  EXPECT_GE(label.right - label.left, metrics.horizontalAdvance(QString::fromUtf8("Przemieszczaj na Płaszczyźnie wycofania")) + 4);
  // -3 is neither a width nor one of the two automatic values, -1 and -2.
  EXPECT_FALSE(list.SetColumnWidth(1, -3));
  EXPECT_FALSE(list.SetColumnWidth(3, LVSCW_AUTOSIZE_USEHEADER));
}

TEST_F(ListFixture, LabelEditingAsksTheParentAndWritesWhatItAccepts) {
  parent.refuseEdit = true;
  // A refused edit never begins, so it adds nothing to endTexts either; the count of 2 further
  // down depends on that.
  EXPECT_FALSE(list.EditLabel(1));
  parent.refuseEdit = false;
  ASSERT_TRUE(list.EditLabel(1));
  auto* edit = list.GetSafeHwnd()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  edit->setText("Renamed");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key before it returns, so the new text can be checked at once without
  // running the event loop.
  QApplication::sendEvent(edit, &enter);
  EXPECT_EQ(list.GetItemText(1, 0), "Renamed");

  ASSERT_TRUE(list.EditLabel(2));
  edit = nullptr;
  // The editor of the first edit may still be a child of the list, hidden and waiting for its
  // deletion, so findChild could return the wrong one.
  for (QLineEdit* e : list.GetSafeHwnd()->findChildren<QLineEdit*>()) {
    // The parent was created without WS_VISIBLE, and a widget under an unshown window is not
    // visible to Qt. Not being explicitly hidden is what marks the current editor.
    if (e->isVisible() || !e->isHidden()) edit = e;
  }
  ASSERT_NE(edit, nullptr);
  edit->setText("Dropped");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(edit, &escape);
  EXPECT_EQ(list.GetItemText(2, 0), "Row 2");
  ASSERT_EQ(parent.endTexts.size(), 2u);
  EXPECT_EQ(parent.endTexts[0], "Renamed");
  EXPECT_EQ(parent.endTexts[1], "<cancelled>");

  // The row goes while its label is edited: the end changes nothing.
  ASSERT_TRUE(list.EditLabel(3));
  list.DeleteItem(3);
  // Deleting the row ends the edit without a further LVN_ENDLABELEDIT: the count stays at one
  // accepted and one cancelled.
  EXPECT_EQ(parent.endTexts.size(), 2u);
  EXPECT_EQ(list.GetItemCount(), 3);
  // Runs the deferred deletions while the list still exists.
  PumpPending();
}

// List mode: names only, down each column and then across, no header.
class CPaintableList : public CListCtrl {
 public:
  using CListCtrl::PaintList;
};

// A list of nine names in 300 x 120, narrow enough in height to need more than one column. Item i
// stands in column i / perColumn at row i % perColumn, and the tests work out their positions from
// that instead of assuming a font height.
struct ListModeFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, "list", WS_POPUP, 0, 0, 300, 120, nullptr));
    // LVS_SHOWSELALWAYS keeps the selection highlighted without the keyboard focus, which the
    // painting test relies on.
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_LIST | LVS_SHOWSELALWAYS, RECT{0, 0, 300, 120}, &parent, 78));
    // Strong, distinct colours for background and text let single pixels tell what was painted.
    list.SetBkColor(RGB(0, 255, 0));
    list.SetTextColor(RGB(255, 0, 0));
    for (int i = 0; i < kItems; ++i) {
      CString name;
      name.Format("Kontur %d", i);
      list.InsertItem(i, name);
    }
    list.GetRowArea(&rows);
    // Whole rows only, as the division drops a partial one: rows 18 high in an area of 120 give 6.
    perColumn = (rows.bottom - rows.top) / list.GetRowHeight();
  }
  // The middle of an item's cell.
  POINT Centre(int item) const {
    RECT r;
    list.GetItemRect(item, &r, LVIR_BOUNDS);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static constexpr int kItems = 9;
  CNotifyParent parent;
  CPaintableList list;
  RECT rows;
  int perColumn = 0;
};

TEST_F(ListModeFixture, NamesGoDownThenAcrossAndEveryCellHitsItsItem) {
  ASSERT_GE(perColumn, 2);
  // Item perColumn is used below as the head of the second column, so it has to exist.
  ASSERT_LT(perColumn, kItems);  // more than one column
  EXPECT_EQ(list.GetHeaderHeight(), 0);
  RECT first, next;
  list.GetItemRect(0, &first, LVIR_BOUNDS);
  list.GetItemRect(perColumn, &next, LVIR_BOUNDS);
  EXPECT_EQ(first.top, 0);
  EXPECT_EQ(next.top, 0);
  EXPECT_EQ(next.left, first.right);
  for (int i = 0; i < kItems; ++i) {
    LVHITTESTINFO info;
    info.pt = Centre(i);
    EXPECT_EQ(list.SubItemHitTest(&info), i);
    EXPECT_EQ(info.iSubItem, 0);
    EXPECT_EQ(info.flags, LVHT_ONITEMLABEL);
  }
  // Below the last item of the last column, right of the columns.
  const int lastColumn = (kItems - 1) / perColumn;
  const POINT below{first.left + lastColumn * (first.right - first.left) + 5,
                    rows.top + ((kItems - 1) % perColumn + 1) * list.GetRowHeight() + 2};
  const POINT right{first.left + (lastColumn + 1) * (first.right - first.left) + 5, 2};
  for (const POINT& pt : {below, right}) {
    EXPECT_EQ(list.HitTest(pt), -1) << pt.x << "," << pt.y;
  }
}

TEST_F(ListModeFixture, ClicksSelectSeveralAndTellTheParentTheItem) {
  list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(Centre(1).x, Centre(1).y));
  list.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(Centre(perColumn + 1).x, Centre(perColumn + 1).y));
  EXPECT_EQ(list.GetSelectedCount(), 2u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(list.GetNextItem(1, LVNI_SELECTED), perColumn + 1);
  list.SendMessage(WM_LBUTTONDOWN, MK_SHIFT, MAKELPARAM(Centre(3).x, Centre(3).y));
  // The Control click moved the anchor to perColumn + 1. From 3 up to there are perColumn - 1
  // items; with 6 to a column, items 3 to 7, which is 5.
  EXPECT_EQ(list.GetSelectedCount(), static_cast<UINT>(perColumn - 1));  // from the anchor down to 3
  // Off the items: nothing selected, the parent hears of no item.
  list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(295, 2));
  EXPECT_EQ(list.GetSelectedCount(), 0u);
  // One entry for each of the four clicks, in order, with -1 for the one that hit nothing.
  EXPECT_EQ(parent.clicked, (std::vector<int>{1, perColumn + 1, 3, -1}));

  // A single-selection list keeps the last one.
  list.ModifyStyle(0, LVS_SINGLESEL);
  list.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(Centre(0).x, Centre(0).y));
  list.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(Centre(2).x, Centre(2).y));
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(ListModeFixture, PaintsNamesInColumnsWithoutHeaderAndScrollsSideways) {
  list.SetItemState(perColumn, LVIS_SELECTED, LVIS_SELECTED);
  // The blue ground is neither of the list's colours, so a green pixel proves that the list
  // painted its own background.
  CQtImageDC dc(300, 120, RGB(0, 0, 255));
  list.PaintList(&dc);
  RECT first, cell;
  list.GetItemRect(0, &first, LVIR_LABEL);
  list.GetItemRect(perColumn, &cell, LVIR_LABEL);
  // No header strip: the top row is the list's background round the first
  // name, which is drawn there.
  EXPECT_EQ(dc.GetPixel(first.right - 2, 1), RGB(0, 255, 0));
  EXPECT_TRUE(AnyPixelOtherThan(dc.GetImage(), 0, 0, first.right, list.GetRowHeight(), RGB(0, 255, 0)));
  // The selected name in the second column is shown highlighted.
  EXPECT_EQ(dc.GetPixel(cell.right - 2, cell.top + 1), GetSysColor(COLOR_HIGHLIGHT));

  // Enough names for a scroll bar: the last comes into sight sideways.
  for (int i = kItems; i < 80; ++i) list.InsertItem(i, "Kontur");
  // Lets the events left by the inserts run before the scroll position is asked for.
  PumpPending();
  ASSERT_TRUE(list.EnsureVisible(79, FALSE));
  EXPECT_GT(list.GetScrollX(), 0);
  // The list moved sideways only, never down, so the top index is still 0.
  EXPECT_EQ(list.GetTopIndex(), 0);
  RECT last, area;
  list.GetItemRect(79, &last, LVIR_BOUNDS);
  list.GetRowArea(&area);
  EXPECT_GE(last.left, 0);
  EXPECT_LE(last.right, area.right);
  EXPECT_LT(area.bottom, 120);  // the horizontal bar takes the bottom
  EXPECT_EQ(list.HitTest(POINT{(last.left + last.right) / 2, (last.top + last.bottom) / 2}), 79);
}

TEST(ImageListTest, StripIsCutTransparentAndBlendedHalfAndHalf) {
  QImage strip(40, 16, QImage::Format_RGB32);
  strip.fill(qRgb(255, 0, 255));  // the transparent colour
  for (int y = 4; y < 12; ++y) {
    // A red square in the first image and a blue one in the second, each at 4 to 11 within its own
    // 16 x 16 picture.
    for (int x = 4; x < 12; ++x) strip.setPixel(x, y, qRgb(200, 0, 0));
    for (int x = 20; x < 28; ++x) strip.setPixel(x, y, qRgb(0, 0, 200));
  }
  CImageList images;
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 2));
  EXPECT_EQ(images.Add(strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(images.GetImageCount(), 2);  // the last 8 pixels make no image

  CQtImageDC dc(40, 20, RGB(0, 255, 0));
  images.Draw(&dc, 0, POINT{0, 0}, ILD_TRANSPARENT);
  // The second image starts at x = 20, so the pixel at 26 is its own column 6, inside the blue
  // square. Half of (0, 0, 200) and half of white give 127 for red and 227 for blue.
  images.DrawEx(&dc, 1, POINT{20, 0}, SIZE{0, 0}, CLR_NONE, RGB(255, 255, 255), ILD_TRANSPARENT | ILD_BLEND50);
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 255, 0));  // transparent
  EXPECT_EQ(dc.GetPixel(6, 6), RGB(200, 0, 0));
  EXPECT_EQ(dc.GetPixel(21, 1), RGB(0, 255, 0));
  const COLORREF blended = dc.GetPixel(26, 6);
  EXPECT_NEAR(GetRValue(blended), 127, 2);
  EXPECT_NEAR(GetBValue(blended), 227, 2);

  // An overlay is drawn over the image.
  ASSERT_TRUE(images.SetOverlayImage(1, 1));
  const QImage over = images.Render(0, CLR_DEFAULT, INDEXTOOVERLAYMASK(1));
  EXPECT_EQ(qAlpha(over.pixel(1, 1)), 0);
  EXPECT_EQ(QColor(over.pixel(6, 6)), QColor(0, 0, 200));
  EXPECT_FALSE(images.SetOverlayImage(5, 1));

  // What cannot make images adds none.
  CImageList bad;
  EXPECT_FALSE(bad.Create(0, 16, ILC_MASK, 0, 1));
  EXPECT_FALSE(bad.Create(48123, 16, 0, RGB(255, 0, 255)));  // no such bitmap
  // Values no real size can have, to show that a failed call leaves its outputs untouched.
  int cx = -1, cy = -1;
  EXPECT_FALSE(bad.GetIconSize(cx, cy));
  EXPECT_EQ(cx, -1);
  // Narrower than one 16 pixel image, so there is nothing to cut.
  EXPECT_EQ(images.Add(QImage(8, 16, QImage::Format_RGB32)), -1);
  EXPECT_EQ(images.Add(QImage()), -1);
  EXPECT_EQ(images.GetImageCount(), 2);
  EXPECT_FALSE(images.Draw(&dc, 7, POINT{0, 0}, ILD_NORMAL));
}

TEST(PrinterDCTest, PdfPagesAtTheResolutionAndSizeOfThePaper) {
  CTempFolder folder("printer", std::getenv("TEST_TMPDIR"));
  const CString path = folder.Child("pages.pdf");
  CPrinterDC dc;
  ASSERT_TRUE(dc.CreatePdf(path, PrintPaper::A4, false, 300));
  EXPECT_TRUE(dc.IsPrinting());
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
  // A4 is 210 x 297 mm: 210 / 25.4 * 300 gives about 2480 dots and 297 / 25.4 * 300 about 3508.
  // The tolerance of 1 allows for rounding.
  EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), 2480, 1);
  EXPECT_NEAR(dc.GetDeviceCaps(VERTRES), 3508, 1);
  EXPECT_EQ(dc.GetPageSizeMM(), (SIZE{210, 297}));
  ASSERT_GT(dc.StartDoc("pages"), 0);
  for (int page = 0; page < 3; ++page) {
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(300, 300, "Strona");
    dc.Rectangle(300, 400, 900, 700);
    ASSERT_GT(dc.EndPage(), 0);
  }
  EXPECT_FALSE(QFile::exists(QString::fromUtf8(path.GetString())));  // written at the end
  ASSERT_GT(dc.EndDoc(), 0);
  EXPECT_EQ(dc.GetPageCount(), 3);
  QFile pdf(QString::fromUtf8(path.GetString()));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST(PrinterDCTest, AnUnwritableFileFailsTheDocumentAndAnAbortWritesNothing) {
  CTempFolder folder("printer", std::getenv("TEST_TMPDIR"));
  CPrinterDC bad;
  // The folder "missing" does not exist, yet this call and StartDoc succeed. The failure only
  // comes out at EndDoc, where the file is written, so a caller must check that result.
  ASSERT_TRUE(bad.CreatePdf(folder.Child("missing/out.pdf")));
  ASSERT_GT(bad.StartDoc("x"), 0);
  bad.StartPage();
  bad.EndPage();
  EXPECT_EQ(bad.EndDoc(), SP_ERROR);
  EXPECT_FALSE(bad.GetLastError().IsEmpty());

  // A printer that is not there gives no output.
  CPrinterDC none;
  EXPECT_FALSE(none.CreatePrinter("No printer of this name"));
  EXPECT_FALSE(none.HasOutput());
  EXPECT_EQ(none.StartDoc("x"), SP_ERROR);

  const CString path = folder.Child("kept.pdf");
  {
    // The inner block closes the file, and so flushes it, before the printer context gets the same
    // path.
    QFile old(QString::fromUtf8(path.GetString()));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  CPrinterDC aborted;
  ASSERT_TRUE(aborted.CreatePdf(path));
  aborted.StartDoc("x");
  aborted.StartPage();
  EXPECT_GT(aborted.AbortDoc(), 0);
  QFile kept(QString::fromUtf8(path.GetString()));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  // The old content is still there, so starting a document and a page must not have emptied the
  // existing file.
  EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

}  // namespace
