// Norvat's windows: the owner-drawn rows read back as pixels, the
// shortening of cell texts, the rules that open the in-place editor and
// what its end does, the coloured edit's brush, the combo boxes'
// completion and sizing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QWidget>

#include <cstdlib>
#include <vector>

#include "core/Settings.h"
#include "core/TempFile.h"
#include "core/WinApp.h"
#include "gui/ImageList.h"
#include "gui/QtImageDC.h"
#include "norvatui/AutoComboBox.h"
#include "norvatui/ColoredEdit.h"
#include "norvatui/ComboListCtrl.h"
#include "norvatui/InPlaceEdit.h"

namespace {

// Qt needs its application object before the first widget is made. GoogleTest sets up a global
// environment ahead of all tests, so no test has to see to it.
class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(EnsureWidgetApplication()); }
};
// Registered while the program's statics are initialised, before the tests are run. GoogleTest
// takes ownership of the object, so it is not deleted here.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

// Deletions put off with deleteLater are sent by name, because processEvents leaves them waiting
// when no event loop is running. The second round takes the deletions that the events in between
// have asked for.
void PumpPending() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A COLORREF holds red in its lowest byte and a QRgb holds blue there, so the colour is put
// together from its parts.
QColor Colour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// How many pixels of the rectangle have the colour.
int CountPixels(const QImage& image, const RECT& r, COLORREF colour) {
  // The alpha byte is masked off here and in the pixels, so just the colour is compared.
  const QRgb want = Colour(colour).rgb() & 0xFFFFFF;
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    // The bounds check comes first, so a rectangle reaching past the image counts nothing there
    // instead of reading outside it.
    for (int x = r.left; x < r.right; ++x) n += image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == want;
  }
  return n;
}

// The operation list's rows: the program look.
class CProgramLookList : public CListCtrlEx {
 public:
  // The last argument switches on the program look; the plain CListCtrlEx further down shows the
  // same states without its colours.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override { DrawRow(*this, *lpDrawItemStruct, true); }
};

// A parent that records WM_VALIDATE.
class CValidateParent : public CWnd {
 public:
  // The structure is reached through a pointer in the message, so its row and column are copied at
  // once and the pointer is not kept.
  CValidateParent() {
    MapMessage(WM_VALIDATE, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
      const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
      ids.push_back(static_cast<int>(wParam));
      cells.push_back({info->item.iItem, info->item.iSubItem});
      return 0;
    });
  }
  std::vector<int> ids;
  std::vector<std::pair<int, int>> cells;
};

// The columns are 130, 70 and 70 wide, 270 together. The windows in these tests are wider, which
// leaves a strip beside the last column that some of them look at or click on.
template <class List>
void FillRows(List& list, int nRows) {
  list.InsertColumn(0, "Operation", LVCFMT_LEFT, 130);
  list.InsertColumn(1, "Tool", LVCFMT_RIGHT, 70);
  list.InsertColumn(2, "Feed", LVCFMT_CENTER, 70);
  for (int i = 0; i < nRows; ++i) {
    list.InsertItem(i, "Operation", 0);
    list.SetItemText(i, 1, "T12");
    list.SetItemText(i, 2, "1500");
  }
}

struct RowCase {
  const char* what;
  UINT state;
  int icon;
  COLORREF background;  // expected at the right end of the row
  COLORREF label;       // expected text colour of the label
  bool bold;
};

TEST(ListRowLookTest, RowStatesAsPixels) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "rows", WS_POPUP, 0, 0, 420, 300, nullptr));
  CProgramLookList list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 420, 300}, &parent, 5));
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  list.SetTextColor(black);
  list.SetTextBkColor(white);
  list.SetBkColor(white);
  const COLORREF hi = GetSysColor(COLOR_HIGHLIGHT), hiText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  // The state image and the icon both have a say. With state 1 the plain text turns grey and the
  // remark's magenta turns pale, while state 4 wins over the remark altogether: blue and bold. The
  // plain row has to stay first, as the others are measured against it.
  const RowCase cases[] = {
      {"plain", 0, 0, white, black, false},
      {"selected", LVIS_SELECTED, 0, hi, hiText, false},
      {"drop target", LVIS_DROPHILITED, 0, hi, hiText, false},
      {"greyed", INDEXTOSTATEIMAGEMASK(1), 0, white, RGB(0xCF, 0xCF, 0xCF), false},
      {"normal state", INDEXTOSTATEIMAGEMASK(2), 0, white, black, false},
      {"current", INDEXTOSTATEIMAGEMASK(3), 0, white, RGB(0, 0, 255), true},
      {"current too", INDEXTOSTATEIMAGEMASK(4), 0, white, RGB(0, 0, 255), true},
      {"failed", INDEXTOSTATEIMAGEMASK(5), 0, white, RGB(255, 0, 0), true},
      {"tool selection", 0, 1, white, black, true},
      {"remark", 0, 17, white, RGB(255, 0, 255), false},
      {"disabled remark", INDEXTOSTATEIMAGEMASK(1), 17, white, RGB(255, 0xCF, 255), false},
      {"current remark", INDEXTOSTATEIMAGEMASK(4), 17, white, RGB(0, 0, 255), true},
  };
  const int n = static_cast<int>(std::size(cases));
  FillRows(list, n);
  for (int i = 0; i < n; ++i) {
    // The full mask replaces the whole state of the row, selection and state image together.
    list.SetItemState(i, cases[i].state, ~0u);
    LVITEM item;
    // With the image as the one valid field, the text set by FillRows stays.
    item.mask = LVIF_IMAGE;
    item.iItem = i;
    item.iImage = cases[i].icon;
    list.SetItem(item);
  }
  parent.ShowWindow(SW_SHOW);
  // Takes the focus away, so the highlight of the selected row rests on LVS_SHOWSELALWAYS alone;
  // the end of the test removes that style to see it disappear.
  list.GetSafeHwnd()->clearFocus();
  const QImage shot = list.GetSafeHwnd()->grab().toImage();
  // Kept for looking at; nothing is compared with the file.
  shot.save(QString::fromUtf8(getenv("TEST_TMPDIR") ? getenv("TEST_TMPDIR") : "/tmp") + "/rows.png");

  // The count of the plain row, taken in the first pass of the loop and used as the measure for
  // the later rows.
  int plainInk = 0;
  for (int i = 0; i < n; ++i) {
    RECT label;
    ASSERT_TRUE(list.GetItemRect(i, &label, LVIR_LABEL));
    // The highlight reaches the client's right edge, past the last column.
    EXPECT_EQ(QColor(shot.pixel(415, label.top + 2)), Colour(cases[i].background)) << cases[i].what;
    // Counts pixels of exactly the label's colour, so a row drawn in any other colour comes out
    // near zero.
    const int ink = CountPixels(shot, label, cases[i].label);
    EXPECT_GT(ink, 20) << cases[i].what;
    if (i == 0) plainInk = ink;
    // The same text in bold takes more pixels.
    if (cases[i].bold) {
      EXPECT_GT(ink, plainInk + 10) << cases[i].what;
    } else if (cases[i].background == white) {
      // The same text in the same weight covers nearly the same pixels whatever its colour.
      // Highlighted rows are left out, being drawn on another background.
      EXPECT_NEAR(ink, plainInk, 3) << cases[i].what;
    }
    // The other columns share the row's look.
    RECT tool;
    list.GetSubItemRect(i, 1, LVIR_BOUNDS, tool);
    EXPECT_GT(CountPixels(shot, tool, cases[i].label), 5) << cases[i].what;
  }

  // Without the focus and without show-selection-always a selected row is
  // drawn as any other.
  list.ModifyStyle(LVS_SHOWSELALWAYS, 0);
  list.Invalidate();
  const QImage unfocused = list.GetSafeHwnd()->grab().toImage();
  RECT label;
  list.GetItemRect(1, &label, LVIR_LABEL);
  // Row 1 still has its selected state; only the drawing changes, to black on the ordinary
  // background.
  EXPECT_EQ(QColor(unfocused.pixel(415, label.top + 2)), Colour(white));
  EXPECT_GT(CountPixels(unfocused, label, black), 20);
}

TEST(ListRowLookTest, PlainListDrawsNoProgramColours) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "rows", WS_POPUP, 0, 0, 420, 120, nullptr));
  CListCtrlEx list;
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_SMALLICON, RECT{0, 0, 420, 120}, &parent, 5));
  // Asked for LVS_SMALLICON, the list is still created as a report with owner-drawn rows.
  EXPECT_EQ(list.GetStyle() & (LVS_TYPEMASK | LVS_OWNERDRAWFIXED), LVS_REPORT | LVS_OWNERDRAWFIXED);
  EXPECT_TRUE(list.m_bFullRowSel);
  EXPECT_TRUE(list.m_bClientWidthSel);
  list.SetTextColor(RGB(0, 0, 0));
  list.SetTextBkColor(RGB(255, 255, 255));
  EXPECT_EQ(list.m_clrTextBk, RGB(255, 255, 255));
  FillRows(list, 2);
  // State 5 on this row and icon 17 on the next would give red and magenta in the program look, so
  // both colours must be absent from the labels below.
  list.SetItemState(0, INDEXTOSTATEIMAGEMASK(5), LVIS_STATEIMAGEMASK);
  LVITEM item;
  item.mask = LVIF_IMAGE;
  item.iItem = 1;
  item.iImage = 17;
  list.SetItem(item);
  // A right-aligned cell that has to be shortened is drawn left aligned.
  list.SetItemText(1, 1, "T12 in the long holder");
  parent.ShowWindow(SW_SHOW);
  const QImage shot = list.GetSafeHwnd()->grab().toImage();
  for (int i = 0; i < 2; ++i) {
    RECT label;
    list.GetItemRect(i, &label, LVIR_LABEL);
    EXPECT_GT(CountPixels(shot, label, RGB(0, 0, 0)), 20);
    EXPECT_EQ(CountPixels(shot, label, RGB(255, 0, 0)) + CountPixels(shot, label, RGB(255, 0, 255)), 0);
  }
  RECT cell;
  list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
  // The cell is 70 wide. The short "T12", aligned right, leaves the first 25 pixels empty and puts
  // its ink in the last 25.
  const RECT leftPart{cell.left, cell.top, cell.left + 25, cell.bottom};
  const RECT rightPart{cell.right - 25, cell.top, cell.right, cell.bottom};
  EXPECT_EQ(CountPixels(shot, leftPart, RGB(0, 0, 0)), 0);
  EXPECT_GT(CountPixels(shot, rightPart, RGB(0, 0, 0)), 10);
  list.GetSubItemRect(1, 1, LVIR_BOUNDS, cell);
  // The long text does not fit into 70 pixels, so it starts at the left, where the row above has
  // nothing.
  EXPECT_GT(CountPixels(shot, RECT{cell.left, cell.top, cell.left + 25, cell.bottom}, RGB(0, 0, 0)), 10);
}

TEST(ListRowLookTest, ShorteningKeepsTheLeadingCharactersThatFit) {
  CQtImageDC dc(10, 10);
  // The widths are measured on the same device context that does the shortening, so the cases do
  // not hang on pixel numbers of a certain font.
  const auto width = [&](const char* s) { return static_cast<int>(dc.GetTextExtent(CString(s)).cx); };
  // The offset is taken from the column's width before the text is fitted. A text therefore needs
  // its own width plus 4, and with one pixel less it is shortened.
  const int offset = 4;
  struct Case {
    const char* text;
    int width;
    const char* shown;
  };
  // The dots count as part of the width. The first character stays even when it does not fit, so
  // "R" at width 0 grows to "R...", while an empty text gets no dots.
  const Case cases[] = {
      {"Roughing", width("Roughing") + offset, "Roughing"},          // fits exactly
      {"Roughing", width("Roughing") + offset - 1, "Roughi..."},     // not quite
      {"Roughing", width("Rou...") + offset, "Rou..."},
      {"Roughing", width("Rou...") + offset + 1, "Rou..."},
      {"Roughing", 1, "R..."},                                       // one character at the least
      {"R", 0, "R..."},
      {"", 0, ""},
      {"Żółw morski", width("Żół...") + offset, "Żół..."},           // whole characters only
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CListRowLook::MakeShortString(&dc, CString(c.text), c.width, offset), c.shown) << c.text << " " << c.width;
  }
}

// A list of four rows and three columns in a shown, active window; column
// 2 is read-only, rows carry a state image so the icon starts right of 0.
struct EditFixture : ::testing::Test {
  // The state images are attached before the rows get their state. Showing and activating the
  // parent matters for the focus checks, since a Qt widget reports focus only in the active
  // window.
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, "edit", WS_POPUP, 0, 0, 300, 160, nullptr));
    ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, RECT{0, 0, 300, 160}, &parent, 1066));
    states.Create(12, 12, ILC_MASK, 0, 1);
    list.SetImageList(&states, LVSIL_STATE);
    FillRows(list, 4);
    for (int i = 0; i < 4; ++i) list.SetItemState(i, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    list.SetReadOnlyColumn(2);
    parent.ShowWindow(SW_SHOW);
    parent.GetSafeHwnd()->activateWindow();
    QApplication::setActiveWindow(parent.GetSafeHwnd());
    PumpPending();
  }
  // Runs while the list and its parent still exist, so an editor waiting for deletion goes before
  // them.
  void TearDown() override { PumpPending(); }
  // A point inside the cell, 4 below its top. Column 0 ignores dx and uses x 40, which lies past
  // the state image and the icon.
  POINT Cell(int row, int column, int dx = 20) {
    RECT r;
    list.GetSubItemRect(row, column, LVIR_BOUNDS, r);
    return POINT{column == 0 ? 40 : r.left + dx, r.top + 4};
  }
  void Click(POINT p, UINT flags = 0) { list.SendMessage(WM_LBUTTONDOWN, flags | MK_LBUTTON, MAKELPARAM(p.x, p.y)); }
  // Sets the focus by state, without a mouse click that could itself open the editor.
  void Focus(int row) {
    list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  }
  // Null when no editor is open, so tests check it before they use the field.
  QLineEdit* EditField() {
    CInPlaceEdit* editor = list.GetInPlaceEdit();
    return editor ? qobject_cast<QLineEdit*>(editor->GetSafeHwnd()) : nullptr;
  }

  CValidateParent parent;
  CComboListCtrl list;
  CImageList states;
};

TEST_F(EditFixture, SecondClickOnTheFocusedRowOpensTheEditor) {
  struct Case {
    const char* what;
    int focused;  // row focused before the click
    POINT at;
    UINT flags;
    bool opens;
  };
  // Points beside the rows take their height from Cell(1, 0), so they are level with row 1. The
  // columns end at 270, which puts x 290 to the right of them.
  const Case cases[] = {
      {"first click on another row", 0, Cell(1, 1), 0, false},
      {"second click", 1, Cell(1, 1), 0, true},
      {"second click on the label", 1, Cell(1, 0), 0, true},
      {"read-only column", 1, Cell(1, 2), 0, false},
      {"with Shift", 1, Cell(1, 1), MK_SHIFT, false},
      {"with Ctrl", 1, Cell(1, 1), MK_CONTROL, false},
      {"left of the icon", 1, POINT{4, Cell(1, 0).y}, 0, false},
      {"right of the last column", 1, POINT{290, Cell(1, 0).y}, 0, false},
  };
  for (const Case& c : cases) {
    // Set anew for each case, because the click of the case before may have moved the focus or
    // dropped the selection.
    Focus(c.focused);
    Click(c.at, c.flags);
    EXPECT_EQ(list.GetInPlaceEdit() != nullptr, c.opens) << c.what;
    if (CInPlaceEdit* editor = list.GetInPlaceEdit()) {
      EXPECT_EQ(editor->GetItem(), 1) << c.what;
      // The editor opens with the text of the very cell that was clicked.
      EXPECT_EQ(EditField()->text(), QString::fromUtf8(list.GetItemText(1, editor->GetSubItem()).GetString()));
      // Closes without writing, so the cells are the same for the next case.
      editor->End(false);
    } else if (c.at.x < 280) {
      // A click that opens nothing selects the row.
      EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1) << c.what;
    }
    PumpPending();
  }
  // A click beside the rows selects none.
  EXPECT_EQ(list.GetSelectedCount(), 0u);
}

TEST_F(EditFixture, EndWritesTheCellAndTellsTheParent) {
  Focus(2);
  Click(Cell(2, 1));
  ASSERT_NE(EditField(), nullptr);
  EXPECT_TRUE(EditField()->hasFocus());
  // The focus sits in the editor's field, a child of the list: it counts as within the list but
  // not as the list's own.
  EXPECT_TRUE(list.IsFocusWithin());
  EXPECT_FALSE(list.HasFocus());
  EditField()->setText("T7");
  // The list with its editor open, for a person to look at.
  parent.GetSafeHwnd()->grab().toImage().save(QString::fromUtf8(getenv("TEST_TMPDIR") ? getenv("TEST_TMPDIR") : "/tmp") +
                                               "/editor.png");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Sent and not posted, so the cell is written and the parent told by the time the call returns.
  QApplication::sendEvent(EditField(), &enter);
  EXPECT_EQ(list.GetItemText(2, 1), "T7");
  ASSERT_EQ(parent.ids.size(), 1u);
  EXPECT_EQ(parent.ids[0], 1066);
  EXPECT_EQ(parent.cells[0], (std::pair<int, int>{2, 1}));
  // The list gives up the editor at once; what was put off for later is done by the pump in the
  // next line.
  EXPECT_EQ(list.GetInPlaceEdit(), nullptr);
  PumpPending();

  // Escape keeps the cell as it was.
  Click(Cell(2, 1));
  ASSERT_NE(EditField(), nullptr);
  EditField()->setText("T9");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(EditField(), &escape);
  EXPECT_EQ(list.GetItemText(2, 1), "T7");
  PumpPending();

  // The row went away while the editor was open: nothing happens.
  Click(Cell(2, 1));
  ASSERT_NE(list.GetInPlaceEdit(), nullptr);
  // Remembered so that a further WM_VALIDATE would show up as a larger count.
  const size_t told = parent.ids.size();
  list.DeleteItem(3);
  // Removes the row being edited. With row 3 gone too, no row has index 2 any more, and End has no
  // cell to write to although it is asked to store.
  list.DeleteItem(2);
  list.GetInPlaceEdit()->End(true);
  EXPECT_EQ(parent.ids.size(), told);
  EXPECT_EQ(list.GetItemCount(), 2);
  // The last row left still has its original text, so the edit did not slip into a neighbour.
  EXPECT_EQ(list.GetItemText(1, 1), "T12");
}

TEST_F(EditFixture, ScrollingClosesTheEditorFirstAndTypingIsFiltered) {
  // Digits and the point are let through; of the six keys sent below, "x" and "-" are dropped and
  // "12.5" remains.
  list.SetValidEditChars("0123456789.");
  Focus(0);
  Click(Cell(0, 1));
  ASSERT_NE(EditField(), nullptr);
  // The field opens with the cell's "T12", which would otherwise stand beside the typed text.
  EditField()->clear();
  for (const char* key : {"1", "x", "2", ".", "-", "5"}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(key));
    QApplication::sendEvent(EditField(), &press);
  }
  EXPECT_EQ(EditField()->text(), "12.5");
  // Scrolling ends the edit as Enter does and not as Escape does: the text is stored and the
  // parent told once.
  list.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(list.GetInPlaceEdit(), nullptr);
  EXPECT_EQ(list.GetItemText(0, 1), "12.5");
  EXPECT_EQ(parent.ids.size(), 1u);
}

TEST_F(EditFixture, BeginEditIsRefusedOnReadOnlyColumns) {
  // EditLabel works on column 0, so the read-only mark there blocks it for any row; passing FALSE
  // takes the mark off again.
  list.SetReadOnlyColumn(0);
  EXPECT_FALSE(list.EditLabel(1));
  list.SetReadOnlyColumn(0, FALSE);
  EXPECT_TRUE(list.EditLabel(1));
}

TEST_F(EditFixture, AColumnBeyondTheRightEdgeIsScrolledIntoView) {
  // The new column runs from 270 to 420 in a window 300 wide, so just its first part can be seen.
  list.InsertColumn(3, "Notes", LVCFMT_LEFT, 150);
  Focus(1);
  Click(Cell(1, 0));  // the editor over the label: no scrolling
  ASSERT_NE(list.GetInPlaceEdit(), nullptr);
  list.GetInPlaceEdit()->End(false);
  PumpPending();
  EXPECT_EQ(list.GetScrollX(), 0);
  CInPlaceEdit* editor = nullptr;
  // Open over column 3 as a click on its visible part would.
  Click(POINT{285, Cell(1, 0).y});
  editor = list.GetInPlaceEdit();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetSubItem(), 3);
  RECT rows;
  list.GetRowArea(&rows);
  const QRect field = editor->GetSafeHwnd()->geometry();
  EXPECT_GT(list.GetScrollX(), 0);
  // QRect's right() is the last pixel inside, one less than the exclusive right edge of a RECT.
  EXPECT_LE(field.right() + 1, rows.right);
  // The field is as wide as the whole column and is not cut to the part that was in view before
  // scrolling.
  EXPECT_EQ(field.width(), 150);
}

TEST(ColoredEditTest, OneBrushPerBackgroundColour) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "notes", WS_POPUP, 0, 0, 200, 60, nullptr));
  CColoredEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE, RECT{0, 0, 200, 24}, &parent, 1001));
  edit.SetColors(RGB(0, 0, 128), RGB(255, 255, 200));
  CQtImageDC dc(4, 4);
  CBrush* brush = edit.CtlColor(&dc, 0);
  // CtlColor hands out the address of one brush for the control, so a change of brush is seen by
  // the handle and not by the pointer.
  const DWORD handle = brush->GetSafeHandle();
  EXPECT_EQ(brush->GetColor(), RGB(255, 255, 200));
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 128));
  EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 200));
  EXPECT_EQ(edit.CtlColor(&dc, 0)->GetSafeHandle(), handle);
  edit.SetColors(RGB(0, 0, 0), RGB(255, 255, 200));  // same background: same brush
  EXPECT_EQ(edit.CtlColor(&dc, 0)->GetSafeHandle(), handle);
  edit.SetColors(RGB(0, 0, 0), RGB(200, 255, 255));
  CBrush* other = edit.CtlColor(&dc, 0);
  EXPECT_EQ(other, brush);  // the one brush, made anew
  EXPECT_NE(other->GetSafeHandle(), handle);
  EXPECT_EQ(other->GetColor(), RGB(200, 255, 255));
  // The colour is put into the widget's palette as well as into the device context.
  EXPECT_EQ(edit.GetSafeHwnd()->palette().color(QPalette::Base), QColor(200, 255, 255));
}

// Sends each byte as a key press carrying its text, which the line edit inserts as if typed. It
// suits ASCII text alone, since a longer UTF-8 character would be taken apart.
void Type(QLineEdit* edit, const char* text) {
  for (const char* p = text; *p; ++p) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(*p)));
    QApplication::sendEvent(edit, &press);
  }
}

TEST(AutoComboBoxTest, CompletesTypingUnlessSwitchedOff) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "combo", WS_POPUP, 0, 0, 200, 60, nullptr));
  CAutoComboBox combo;
  ASSERT_TRUE(combo.Create(WS_VISIBLE, RECT{0, 0, 150, 24}, &parent, 1002));
  for (const char* s : {"Aluminium", "Brass", "Bronze", "Steel"}) combo.AddString(s);
  EXPECT_TRUE(combo.GetAutoComplete());
  auto* edit = qobject_cast<QComboBox*>(combo.GetSafeHwnd())->lineEdit();
  // The first entry in order that starts with the typed text supplies the rest. "Brass" comes
  // before "Bronze", and the typed letters keep their case: "br" plus "ass".
  Type(edit, "br");
  EXPECT_EQ(edit->text(), "brass");
  EXPECT_EQ(edit->selectedText(), "ass");
  Type(edit, "o");  // replaces the completed part
  EXPECT_EQ(edit->text(), "bronze");
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  // The completed "nze" is selected, so Backspace removes just that.
  QApplication::sendEvent(edit, &back);  // deleting completes nothing
  EXPECT_EQ(edit->text(), "bro");
  EXPECT_EQ(combo.FindString(-1, "STE"), 3);
  EXPECT_EQ(combo.FindStringExact(-1, "steel"), 3);
  // The search starts after entry 3 and does not wrap round to "Aluminium" at 0.
  EXPECT_EQ(combo.FindString(3, "Al"), CB_ERR);

  edit->clear();
  combo.SetAutoComplete(FALSE);
  Type(edit, "st");
  EXPECT_EQ(edit->text(), "st");
  // With completion off, a matching beginning selects no entry either.
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
}

TEST(SizingComboBoxTest, DropDownIsAsWideAsTheWidestEntry) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "combo", WS_POPUP, 0, 0, 200, 60, nullptr));
  CSizingComboBox combo;
  ASSERT_TRUE(combo.Create(WS_VISIBLE, RECT{0, 0, 80, 24}, &parent, 1003, false));
  combo.AddString("G54");
  // A short entry does not make the list narrower than the box, which is 80 wide.
  EXPECT_EQ(combo.GetDroppedWidth(), 80);
  combo.AddString("Fixture offset with a long description of the vice");
  const QFontMetrics fm(qobject_cast<QComboBox*>(combo.GetSafeHwnd())->view()->font());
  EXPECT_GT(combo.GetDroppedWidth(), fm.horizontalAdvance("Fixture offset with a long description of the vice"));
  EXPECT_EQ(combo.SetCurSel(1), 1);
  EXPECT_EQ(combo.GetLBText(combo.GetCurSel()), "Fixture offset with a long description of the vice");
  combo.ResetContent();
  // The width is worked out from the present entries, so it shrinks back once they are gone.
  EXPECT_EQ(combo.GetDroppedWidth(), 80);
}

}  // namespace

TEST(HistoryComboTest, KeepsTheLatestFirstInTheSettings) {
  CTempFolder folder("history-combo");
  SetSettingsFolder(folder.GetPath());
  {
    CWinApp app;
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, "combo", WS_POPUP, 0, 0, 200, 60, nullptr));
    CHistoryCombo combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE, RECT{0, 0, 150, 24}, &parent, 1036));
    EXPECT_EQ(combo.LoadHistory("FolderHistory", "PostPPR"), 0);
    // The list goes from "/a" to "/b", "/a". Adding "/A" matches "/a" without regard to case,
    // removes it and goes to the top, which leaves "/A", "/b".
    combo.AddToHistory("/a");
    combo.AddToHistory("/b");
    EXPECT_EQ(combo.AddToHistory("/A"), 0);  // moves up, in its new spelling
    EXPECT_EQ(combo.AddToHistory(""), CB_ERR);
    combo.SaveHistory();
    // A second box with the same section and entry name gets its content through the settings, not
    // from the first box.
    CHistoryCombo again;
    ASSERT_TRUE(again.Create(WS_VISIBLE, RECT{0, 0, 150, 24}, &parent, 1037));
    ASSERT_EQ(again.LoadHistory("FolderHistory", "PostPPR"), 2);
    EXPECT_EQ(again.GetLBText(0), "/A");
    EXPECT_EQ(again.GetLBText(1), "/b");
    // Each entry is stored under the name with its position added, so the second one is PostPPR1.
    EXPECT_EQ(app.GetProfileString("FolderHistory", "PostPPR1", ""), "/b");
  }
  // Reached after the block has destroyed the boxes, their parent and the application, and before
  // the temporary folder goes.
  SetSettingsFolder(nullptr);
}
