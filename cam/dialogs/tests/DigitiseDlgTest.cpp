// The digitise dialogs in windows, worked by control id: the name refused
// in another letter case, the copy with mirror X and reverse taken at once,
// the sequence editor's paste refused over two rows and its header click,
// the spins' lower limits, and a picture of each dialog.
#include <QApplication>
#include <QComboBox>
#include <QToolButton>

#include <array>
#include <vector>

#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "core/MessageService.h"
#include "dialogs/DialogHost.h"
#include "dialogs/DigitiseDlg.h"
#include "model/UnitFormat.h"
#include "testing/OperationTestDocument.h"

namespace {

using namespace formwindow;

// Serves as its program whatever list of operations the test sets. It holds bare pointers and does
// not delete them, so the operations must outlive their use.
class DigitiseDocument : public OpsTestDocument {
 public:
  std::vector<CNC_Data*> program;
  int GetOperationCount() const override { return static_cast<int>(program.size()); }
  CNC_Data* GetOperationAt(int index) override { return program[static_cast<size_t>(index)]; }
};

using Points = std::vector<std::array<double, 3>>;

// Copies the coordinates out so that a whole list, order included, can be compared at once. The
// comparison is exact, which suits the small whole numbers used here.
Points PointsOf(const CNC_Digitise& op) {
  Points out;
  for (CDigPoint* p : op.m_lstPoints) out.push_back({p->m_pt.x, p->m_pt.y, p->m_pt.z});
  return out;
}

// Provides a program of two operations: "Alpha", which has no points, and "Src", with a drilling
// point at (1, 2, 0) and a move to (3, 4, -1). Message boxes go to a headless service that records
// their ids, so a refusal can be checked without a box stopping the test.
class DigitiseDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
    source.AddPoint(C3dPoint(1, 2, 0), CDigPoint::kDrill, 1);
    source.AddPoint(C3dPoint(3, 4, -1), CDigPoint::kMove, 0);
    doc.program = {&other, &source};
  }
  void TearDown() override { ResetUnitSettings(); }
  int Edit(CNC_Digitise& op) {
    int pick = 0, prompt = 0;
    return op.Edit(&doc, pick, prompt, TRUE);
  }

  // Order matters: each scoped object follows the one it refers to and so is destroyed before it.
  COmbrixDialogHost host;
  CScopedNcEditHost scopedHost{host};
  CHeadlessMessageService messages;
  CScopedMessageService scopedMessages{messages};
  DigitiseDocument doc;
  CNC_Digitise other{"Alpha", 2, 0, 1};
  CNC_Digitise source{"Src", 2, 0, 1};
};

}  // namespace

// The typed "alpha" clashes with "Alpha" in the program. The first OK must report message 33585
// and leave the dialog open, and the second, with a free name, must close it.
TEST_F(DigitiseDlgTest, NameInAnotherLetterCaseIsRefused) {
  CNC_Digitise op("", 2, 0, 0);
  WhenShown([this] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    Type(window, 1055, "alpha");
    Click(window, IDOK);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33585});
    EXPECT_TRUE(window->isVisible());
    Grab(window, "digitise.png");
    Type(window, 1055, "Beta");
    Click(window, IDOK);
  });
  EXPECT_EQ(Edit(op), NC_DIALOG_OK);
  EXPECT_EQ(op.m_strName, CString("Beta"));
}

// The copy is written to the operation as soon as the inner dialog is accepted, so cancelling the
// outer one does not undo it. Mirroring in X turns the points of "Src" into (-1, 2, 0) and (-3, 4,
// -1), and reversing puts the second one first.
TEST_F(DigitiseDlgTest, CopyWithMirrorXAndReverseIsTakenEvenOnCancel) {
  CNC_Digitise op("Mine", 2, 0, 0);
  WhenShown([this, &op] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    // Queued ahead of the click on 1008, since that click opens the copy dialog and does not
    // return until it closes.
    WhenShown([] {
      QWidget* copy = QApplication::activeModalWidget();
      ASSERT_NE(copy, nullptr);
      auto* names = qobject_cast<QComboBox*>(Control(copy, 1035));
      ASSERT_NE(names, nullptr);
      EXPECT_EQ(names->count(), 2);
      // The box lists both operations of the program; index 1 is "Src", the one that has points.
      names->setCurrentIndex(1);
      Click(copy, 1024);
      Click(copy, 1028);
      Grab(copy, "digitise-copy.png");
      Click(copy, IDOK);
    });
    Click(window, 1008);
    // Checked while the outer dialog is still open, which shows that the points arrived before its
    // own result was known.
    EXPECT_EQ(PointsOf(op), (Points{{-3, 4, -1}, {-1, 2, 0}}));
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(Edit(op), NC_DIALOG_CANCEL);
  EXPECT_EQ(PointsOf(op), (Points{{-3, 4, -1}, {-1, 2, 0}}));
}

// Works on three rows, the two points of "Src" and an added one at (5, 6, 0). One row is copied,
// then pasting over a selection of two must give message 33493 and add nothing. The same selection
// serves the header click afterwards.
TEST_F(DigitiseDlgTest, EditorRefusesToPasteOverTwoRows) {
  CDigitiseEditFields f;
  f.operation = source;
  f.operation.AddPoint(C3dPoint(5, 6, 0), 3, 0);
  WhenShown([this] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* dlg = dynamic_cast<CDigitiseEditDlg*>(CWnd::FromWidget(window));
    ASSERT_NE(dlg, nullptr);
    CListCtrl& list = dlg->List();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), CString("1      Wiercenie"));
    EXPECT_EQ(list.GetItemText(1, 3), CString("-1.0 mm"));
    EXPECT_EQ(list.GetColumnCount(), 5);
    // Pasting is disabled until a row has been copied.
    EXPECT_FALSE(Control(window, 1017)->isEnabled());
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    Click(window, 1016);
    EXPECT_TRUE(Control(window, 1017)->isEnabled());
    // Adds to the selection, so rows 0 and 2 are now both selected and row 1 is not.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    Click(window, 1017);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33493});
    EXPECT_EQ(list.GetItemCount(), 3);
    Grab(window, "digitise-edit.png");
    // A click on the X header sets X in the two selected rows.
    WhenShown([] {
      QWidget* column = QApplication::activeModalWidget();
      ASSERT_NE(column, nullptr);
      EXPECT_EQ(Text(column, 1042), CString("1.0 mm"));  // the first row's X
      Type(column, 1042, "7");
      Click(column, IDOK);
    });
    // Five pixels past the right edge of the first column, which lands in the X column at whatever
    // width the first one has.
    const int x = list.GetColumnWidth(0) + 5;
    // Returns after the column dialog has closed, so the new texts can be checked at once.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 2));
    EXPECT_EQ(list.GetItemText(0, 1), CString("7.0 mm"));
    // This row was not selected and keeps its old X.
    EXPECT_EQ(list.GetItemText(1, 1), CString("3.0 mm"));
    EXPECT_EQ(list.GetItemText(2, 1), CString("7.0 mm"));
    // A double click on the second row's action opens its point: made a
    // drilling point with no pecks, it gets one.
    WhenShown([] {
      QWidget* point = QApplication::activeModalWidget();
      ASSERT_NE(point, nullptr);
      EXPECT_EQ(Text(point, 1042), CString("3.0 mm"));
      Click(point, 1083);
      Type(point, 1055, "0");
      Click(point, IDOK);
    });
    // The double click is made by hand. The structure may live on the stack because SendMessage
    // handles it before returning.
    NMITEMACTIVATE hit;
    hit.hdr.hwndFrom = &list;
    hit.hdr.idFrom = IDC_DIGITISE_LIST;
    hit.hdr.code = NM_DBLCLK;
    hit.iItem = 1;
    hit.iSubItem = 0;
    dlg->SendMessage(WM_NOTIFY, IDC_DIGITISE_LIST, reinterpret_cast<LPARAM>(&hit));
    EXPECT_EQ(list.GetItemText(1, 4), CString("1"));
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
  // X is 7 in the first and third points from the header click. The second kept its coordinates
  // and changed in kind and count alone.
  EXPECT_EQ(PointsOf(f.operation), (Points{{7, 2, 0}, {3, 4, -1}, {7, 6, 0}}));
  const CDigPoint* second = f.operation.m_lstPoints.GetAt(f.operation.m_lstPoints.FindIndex(1));
  EXPECT_EQ(second->m_nKind, CDigPoint::kDrill);
  EXPECT_EQ(second->m_nCount, 1);
}

// Three presses down from 2 go past the limit: the drill dialog steps 2, 1, 1, 1 and the point
// dialog 2, 1, 0, 0. One press up then has to give 2 and 1, which shows that the extra presses
// were not stored up.
TEST_F(DigitiseDlgTest, SpinsStopAtOneAndAtZero) {
  struct Case {
    UINT dialog;
    int field;
    const char* expected;
    const char* picture;
  };
  const Case cases[] = {
      {IDD_DIGITISE_DRILL, 1053, "1", "digitise-drill.png"},
      {IDD_DIGITISE_POINT, 1055, "0", "digitise-point.png"},
  };
  for (const Case& c : cases) {
    // Capturing by reference works because the action runs inside RunNcDialog, before this case
    // goes out of scope.
    WhenShown([&c] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      // The point starts as a move, so it is first made a drilling point, the kind that has a
      // count.
      if (c.dialog == IDD_DIGITISE_POINT) Click(window, 1083);
      Type(window, c.field, "2");
      Arrow(window, 1093, Qt::DownArrow);
      Arrow(window, 1093, Qt::DownArrow);
      Arrow(window, 1093, Qt::DownArrow);
      EXPECT_EQ(Text(window, c.field), CString(c.expected)) << c.dialog;
      Arrow(window, 1093, Qt::UpArrow);
      EXPECT_EQ(Text(window, c.field), CString(c.dialog == IDD_DIGITISE_DRILL ? "2" : "1")) << c.dialog;
      Grab(window, c.picture);
      Click(window, IDCANCEL);
    });
    if (c.dialog == IDD_DIGITISE_DRILL) {
      CDigitiseDrillFields drill;
      EXPECT_EQ(RunNcDialog(&doc, drill), NC_DIALOG_CANCEL);
    } else {
      CDigitisePointFields point;
      point.kind = CDigPoint::kMove;
      EXPECT_EQ(RunNcDialog(&doc, point), NC_DIALOG_CANCEL);
    }
  }
}

// Covers the way there and back for both dialogs. The column value 2.5 is shown with its unit,
// while a bare "4" is accepted on input. For the Z move, mode 8 must open with button 1085
// checked, and choosing 1075 must return mode 1.
TEST_F(DigitiseDlgTest, ColumnAndZMoveDialogsShowTheirFields) {
  CDigitiseColumnFields column;
  column.value = 2.5;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, 1042), CString("2.5 mm"));
    Grab(window, "digitise-column.png");
    Type(window, 1042, "4");
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, column), NC_DIALOG_OK);
  EXPECT_EQ(column.value, 4.0);

  CDigitiseZMoveFields zmove;
  zmove.mode = 8;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(Control(window, 1085))->isChecked());
    Grab(window, "digitise-zmove.png");
    Click(window, 1075);
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, zmove), NC_DIALOG_OK);
  EXPECT_EQ(zmove.mode, 1);
}
