// The program tree: its fill, clicks on the check image, the refused and
// accepted drops, and the hints it answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTreeWidget>

#include "CamViewsFixture.h"
#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "gui/ListCtrl.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "views/ProgramTreeView.h"

namespace {

// Puts a program tree over a live document, drives it with hints, mouse events sent straight to
// its widget and direct drag calls, and compares the resulting items with the document's operation
// list. The fixture fills the document and then the tree, and its helpers turn an operation's
// index into an item handle and that handle into a point to press. Refused drops are counted by
// the Beep override. Handles come from the latest fill, so the tree has to be filled before one is
// asked for.
class TestTreeView : public CProgramTreeView {
 public:
  int beeps = 0;

 protected:
  void Beep() override { ++beeps; }
};

class ProgramTreeViewTest : public CamViewsTest {
 protected:
  ProgramTreeViewTest() : CamViewsTest("cam-prog-tree") {
    parent.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 160, nullptr);
    tree.Create(RECT{0, 0, 300, 160}, &parent, 1);
    tree.SetDocument(&doc);
  }
  // The operations go in first because OnInitialUpdate builds the items from them. "abc" gives
  // three operations, so Item(0) to Item(2) exist afterwards.
  void Program(const char* texts) {
    AddRemarks(texts);
    tree.OnInitialUpdate();
  }
  HTREEITEM Item(int n) {
    // Walks the root's children counting from 0: n = 2 takes two steps and ends on the third
    // operation. Past the last child the handle is null.
    HTREEITEM item = tree.GetChildItem(tree.GetProgramRoot());
    while (item && n-- > 0) item = tree.GetNextSiblingItem(item);
    return item;
  }
  // A point of the item: on its check image or on its label.
  POINT At(HTREEITEM item, bool onCheck) {
    // FALSE asks for the whole row and TRUE for the text alone. The check image is hit 10 pixels
    // into the row, the label 8 pixels into its text, both at half height.
    RECT row, label;
    tree.GetItemRect(item, &row, FALSE);
    tree.GetItemRect(item, &label, TRUE);
    return POINT{onCheck ? row.left + 10 : label.left + 8, (row.top + row.bottom) / 2};
  }
  void Mouse(QEvent::Type type, POINT p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* viewport = tree.GetTreeWidget()->viewport();
    // The point is in the tree window's coordinates but the event goes to the viewport, so it is
    // mapped first. `button` is the one that changed and `buttons` those still held, which is why
    // a release passes NoButton last.
    const QPoint local = viewport->mapFrom(tree.GetSafeHwnd(), QPoint(p.x, p.y));
    QMouseEvent event(type, QPointF(local), viewport->mapToGlobal(QPointF(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
  }
  void Click(POINT p) {
    Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  }

  // Declared before the tree so that it is destroyed after its child.
  CWnd parent;
  TestTreeView tree;
};

TEST_F(ProgramTreeViewTest, TheOperationsHangBelowTheBoldProgramRoot) {
  // Hint 102 on an empty program answers no position.
  tree.OnInitialUpdate();
  CHint query;
  // Starts at 1 so that the 0 expected below must have been written by the hint's handler.
  query.m_first = 1;
  doc.UpdateAllViews(nullptr, 102, &query);
  EXPECT_EQ(query.m_first, 0u);

  doc.m_ProgramList.AddTail(new CNC_DefineTool);
  doc.m_ProgramList.AddTail(new CNC_Remark(CString("clamp the plate")));
  // The remark is still the tail here, so the second operation is the disabled one. Adding the
  // stop first would disable the stop instead.
  doc.m_ProgramList.GetTail()->bEnabled = FALSE;
  doc.m_ProgramList.AddTail(new CNC_Stop);
  tree.OnInitialUpdate();
  HTREEITEM root = tree.GetProgramRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(tree.GetItemText(root), CString("Operacje programu"));
  EXPECT_EQ(tree.GetItemState(root, TVIS_BOLD), TVIS_BOLD);
  EXPECT_EQ(tree.GetItemImage(root), CProgramTreeView::kRootIcon);
  EXPECT_EQ(tree.ClassifyItem(root), CProgramTreeView::kProgramRootItem);
  EXPECT_EQ(tree.ClassifyItem(Item(1)), CProgramTreeView::kOperationItem);
  // The root and three operations.
  EXPECT_EQ(tree.GetCount(), 4u);
  // State image 1 marks the disabled remark, 2 the enabled stop.
  EXPECT_EQ(tree.GetItemState(Item(1), TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  EXPECT_EQ(tree.GetItemState(Item(2), TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  EXPECT_EQ(tree.GetItemImage(Item(2)), 13);
  doc.UpdateAllViews(nullptr, 102, &query);
  EXPECT_EQ(query.m_first, reinterpret_cast<uintptr_t>(doc.m_ProgramList.GetHeadPosition()));
  // The run stopped at the last operation.
  CHint stopped(doc.m_ProgramList.GetTailPosition(), nullptr);
  doc.UpdateAllViews(nullptr, 25, &stopped);
  EXPECT_EQ(tree.GetItemState(Item(2), TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(5));
  parent.ShowWindow(SW_SHOW);
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  parent.GetSafeHwnd()->grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_program_tree.png");
#endif
  // Hint 11 takes the root with all its items.
  doc.UpdateAllViews(nullptr, 11, nullptr);
  EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(ProgramTreeViewTest, TheCheckImageFlipsTheOperationAndMakesItCurrent) {
  Program("abc");
  Click(At(Item(1), true));
  EXPECT_FALSE(doc.m_ProgramList.GetAt(doc.m_ProgramList.FindIndex(1))->bEnabled);
  EXPECT_EQ(doc.GetCurrentItem(), doc.m_ProgramList.FindIndex(1));
  // Disabled and current together give image 3, where the disabled remark of the first test showed
  // 1.
  EXPECT_EQ(tree.GetItemState(Item(1), TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(3));
  // A click on a label only makes the operation current.
  Click(At(Item(2), false));
  EXPECT_TRUE(doc.m_ProgramList.GetTail()->bEnabled);
  EXPECT_EQ(doc.GetCurrentItem(), doc.m_ProgramList.GetTailPosition());
  // The root takes no part.
  Click(At(tree.GetProgramRoot(), false));
  EXPECT_EQ(doc.GetCurrentItem(), doc.m_ProgramList.GetTailPosition());
}

TEST_F(ProgramTreeViewTest, DropsOnTheItemItsParentOrBelowItBeep) {
  Program("abc");
  struct Case {
    const char* name;
    HTREEITEM dragged;
    HTREEITEM target;
  };
  // The handles are read once for all three cases, which relies on a refused drop leaving the
  // tree's items in place.
  const Case cases[] = {{"itself", Item(1), Item(1)},
                        {"its parent", Item(1), tree.GetProgramRoot()},
                        {"below it", tree.GetProgramRoot(), Item(2)}};
  for (const Case& c : cases) {
    tree.BeginDrag(c.dragged);
    tree.DragTo(At(c.target, false));
    // DragTo records even a target that will be refused; the refusal comes in Drop.
    EXPECT_EQ(tree.GetDropTarget(), c.target) << c.name;
    tree.Drop();
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
  }
  EXPECT_EQ(tree.beeps, 3);
  EXPECT_EQ(Order(), "abc");
  EXPECT_FALSE(doc.IsModified());

  // A mouse drag of the last operation onto the first moves it before it.
  Mouse(QEvent::MouseButtonPress, At(Item(2), false), Qt::LeftButton, Qt::LeftButton);
  POINT target = At(Item(0), false);
  Mouse(QEvent::MouseMove, target, Qt::NoButton, Qt::LeftButton);
  ASSERT_TRUE(tree.IsDragging());
  // The dragged item's picture (its icons and text) follows the mouse.
  bool shown = false;
  POINT topLeft{0, 0};
  const QImage* picture = CImageList::GetDragImage(&shown, &topLeft);
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(shown);
  // Two square icons side by side would be twice as wide as high, so anything wider must include
  // the text.
  EXPECT_GT(picture->width(), 2 * picture->height());
  POINT screen = target;
  tree.ClientToScreen(&screen);
  EXPECT_EQ(topLeft.x, screen.x);
  EXPECT_EQ(topLeft.y, screen.y);
  Mouse(QEvent::MouseButtonRelease, target, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(CImageList::GetDragImage(), nullptr);
  // The operation at index 2 is put before index 0: "abc" becomes "cab".
  EXPECT_EQ(Order(), "cab");
  EXPECT_TRUE(doc.IsModified());
  // Item data holds the operation's list position, so the first item must now carry the new
  // head's.
  EXPECT_EQ(tree.GetItemData(Item(0)), reinterpret_cast<intptr_t>(doc.m_ProgramList.GetHeadPosition()));
  EXPECT_EQ(tree.beeps, 3);
}

}  // namespace
