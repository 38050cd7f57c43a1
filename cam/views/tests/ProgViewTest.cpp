// The operation list window: its rows, the check image, the mouse drag,
// the delete questions in their dialog, the context menu, the tip, the
// running guard, printing, and the pictures of the operations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <set>

#include "camapp/Hint.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/Clipboard.h"
#include "core/MessageService.h"
#include "core/ModalDialogScript.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "model/RunFlags.h"
#include "ncops/NcOperation.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "CamViewsFixture.h"
#include "views/ChoiceDlgs.h"
#include "views/OmbrixPrint.h"
#include "views/OmbrixView.h"
#include "views/OperationIcons.h"
#include "views/ProgView.h"

namespace {

struct TipFrame : IOmbrixViewFrame {
  std::vector<std::pair<CString, UINT>> tips;
  void ShowTip(const CString& text, POINT, UINT flags) override { tips.emplace_back(text, flags); }
};

// The list with its menu answered by the test.
class TestProgView : public CProgView {
 public:
  std::vector<std::pair<UINT, CString>> menu;
  int menuAnswer = 0;
  int stateAnswer = -1;

 protected:
  int TrackMenu(const std::vector<std::pair<UINT, CString>>& items, POINT) override {
    menu = items;
    return menuAnswer;
  }
  int AskState() override { return stateAnswer; }
};

struct ScriptedUser : CModalDialogScript {
  std::function<void(CModalDialogRun&)> act;
  void Run(CModalDialogRun& run) override { act(run); }
};

class ProgViewTest : public CamViewsTest {
 protected:
  ProgViewTest() : CamViewsTest("cam-prog-view") {
    parent.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 220, nullptr);
    view.Create(RECT{0, 0, 320, 220}, &parent, 1);
    view.SetDocument(&doc);
    view.SetFrame(&frame);
  }
  ~ProgViewTest() override { g_Running = 0; }
  void Program(const char* texts) {
    AddRemarks(texts);
    view.OnInitialUpdate();
  }
  POINT RowPoint(int row, bool onCheck = false) {
    RECT icon;
    view.GetItemRect(row, &icon, LVIR_ICON);
    return onCheck ? POINT{icon.left - 8, (icon.top + icon.bottom) / 2} : POINT{icon.right + 30, (icon.top + icon.bottom) / 2};
  }
  void Mouse(QEvent::Type type, POINT p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(p.x, p.y), view.GetSafeHwnd()->mapToGlobal(QPointF(p.x, p.y)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view.GetSafeHwnd(), &event);
  }
  void Select(std::initializer_list<int> rows) {
    view.SetItemState(-1, 0, LVIS_SELECTED);
    for (int r : rows) view.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }

  CWnd parent;
  TipFrame frame;
  TestProgView view;
};

TEST_F(ProgViewTest, TheListShowsEveryOperationWithItsIconAndCheckImage) {
  auto* tool = new CNC_DefineTool;
  doc.m_ProgramList.AddTail(tool);
  doc.m_ProgramList.AddTail(new CNC_SelectTool);
  auto* note = new CNC_Remark(CString("roughing next"));
  note->bEnabled = FALSE;
  doc.m_ProgramList.AddTail(note);
  doc.m_ProgramList.AddTail(new CNC_Remark(CString("finish")));
  view.OnInitialUpdate();
  ASSERT_EQ(view.GetItemCount(), 4);
  EXPECT_EQ(view.GetColumnCount(), 1);
  EXPECT_EQ(view.GetColumnWidth(0), CProgView::kColumnWidth);
  EXPECT_EQ(view.GetItemText(2, 0).Left(5), CString("  3, "));
  EXPECT_EQ(view.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  EXPECT_EQ(view.GetItemState(3, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  EXPECT_EQ(view.GetItemData(0), reinterpret_cast<uintptr_t>(doc.m_ProgramList.GetHeadPosition()));
  // The current operation (hint 23) and the run stopped at another (25).
  CHint current(doc.m_ProgramList.FindIndex(3), nullptr);
  doc.UpdateAllViews(nullptr, 23, &current);
  EXPECT_EQ(view.GetItemState(3, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(4));
  CHint stopped(doc.m_ProgramList.FindIndex(1), nullptr);
  doc.UpdateAllViews(nullptr, 25, &stopped);
  EXPECT_EQ(view.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(5));
  // Hint 11 empties the list and removes its column.
  parent.ShowWindow(SW_SHOW);
  const QImage shot = parent.GetSafeHwnd()->grab().toImage();
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  shot.save(QString(TESSALY_SCREENSHOTS) + "/cam_prog_view.png");
#endif
  doc.UpdateAllViews(nullptr, 11, nullptr);
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_EQ(view.GetColumnCount(), 0);
}

// A click on the check image flips the operation without marking the
// document; a click on the label only selects; while a run is going on
// clicks, keys and commands do nothing.
TEST_F(ProgViewTest, TheCheckImageTogglesAndARunBlocksTheList) {
  Program("abc");
  doc.SetModifiedFlag(FALSE);
  Mouse(QEvent::MouseButtonPress, RowPoint(1, true), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, RowPoint(1, true), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(Op(1)->bEnabled);
  EXPECT_EQ(view.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  EXPECT_FALSE(doc.IsModified());
  Mouse(QEvent::MouseButtonPress, RowPoint(2), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, RowPoint(2), Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(doc.m_ProgramList.GetTail()->bEnabled);
  EXPECT_EQ(view.GetSelectedCount(), 1u);

  g_Running = 1;
  Mouse(QEvent::MouseButtonPress, RowPoint(0, true), Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(doc.m_ProgramList.GetHead()->bEnabled);
  EXPECT_FALSE(view.IsCommandEnabled(CProgView::ID_PROG_DELETE));
  EXPECT_FALSE(view.IsCommandEnabled(CProgView::ID_PROG_ENABLE));
  view.DeleteSelection();
  EXPECT_EQ(Order(), "abc");
  g_Running = 0;
  EXPECT_TRUE(view.IsCommandEnabled(CProgView::ID_PROG_DELETE));
}

// Dragging row 1 down over rows 2 and 3 moves it in the list only; the
// drop gives the program the list's order and renumbers the labels.
TEST_F(ProgViewTest, AMouseDragReordersOnTheDrop) {
  Program("abcd");
  doc.SetModifiedFlag(FALSE);
  const POINT start = RowPoint(0);
  Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, RowPoint(1), Qt::NoButton, Qt::LeftButton);
  ASSERT_TRUE(view.IsDragging());
  Mouse(QEvent::MouseMove, RowPoint(2), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(Order(), "abcd");
  EXPECT_EQ(view.GetItemText(2, 0).Mid(3, 2), CString(",*"));
  EXPECT_EQ(view.GetItemText(0, 0).Left(5), CString("  2, "));
  Mouse(QEvent::MouseButtonRelease, RowPoint(2), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(view.IsDragging());
  EXPECT_EQ(Order(), "bcad");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(view.GetItemText(2, 0).Left(5), CString("  3, "));
  EXPECT_EQ(view.GetSelectedCount(), 0u);
}

// Several rows deleted through the three-button dialog: "Nie" keeps the
// last row, "Tak dla wszystkich" deletes the rest without asking again.
TEST_F(ProgViewTest, DeleteAsksInTheYesNoAllDialog) {
  Program("abcde");
  Select({0, 1, 3, 4});
  ScriptedUser user;
  std::vector<CString> asked;
  std::vector<UINT> presses = {CYesNoAllDlg::IDC_NO, CYesNoAllDlg::IDC_YES_TO_ALL};
  user.act = [&](CModalDialogRun& run) {
    EXPECT_EQ(run.TemplateId(), CYesNoAllDlg::IDD);
    asked.push_back(run.Items().GetItemText(CYesNoAllDlg::IDC_MESSAGE));
    run.PressButton(static_cast<int>(presses[asked.size() - 1]));
  };
  CScopedModalDialogScript installed(user);
  view.DeleteSelection();
  // "e" was asked first and kept; "d", "b" and "a" went.
  EXPECT_EQ(Order(), "ce");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].str().rfind("Ok to delete : \"", 0), 0u);
  EXPECT_EQ(view.GetItemCount(), 2);
  EXPECT_EQ(view.GetItemText(1, 0).Left(5), CString("  2, "));
}

// The context menu in its order; a chosen command runs on the selection.
TEST_F(ProgViewTest, TheContextMenuRunsTheChosenCommand) {
  Program("abc");
  Select({0, 2});
  view.menuAnswer = CProgView::ID_PROG_DISABLE;
  Mouse(QEvent::MouseButtonPress, RowPoint(1), Qt::RightButton, Qt::RightButton);
  std::vector<UINT> ids;
  for (const auto& item : view.menu) ids.push_back(item.first);
  EXPECT_EQ(ids, (std::vector<UINT>{33042, 33041, 33048, 33043, 0, 33045, 33044, 33047, 0, 33040}));
  EXPECT_EQ(view.menu[1].second, CString("Kopiuj\tCtrl+C"));
  EXPECT_FALSE(doc.m_ProgramList.GetHead()->bEnabled);
  EXPECT_TRUE(Op(1)->bEnabled);
  EXPECT_FALSE(doc.m_ProgramList.GetTail()->bEnabled);
  // A menu that cannot be shown is reported.
  view.menuAnswer = -1;
  view.ShowContextMenu(RowPoint(0));
  EXPECT_EQ(messageService.Calls().back().id, CProgView::IDS_PROG_MENU_TRACK);
  // The state dialog's answer does the same.
  view.stateAnswer = 1;
  view.OnStateDialog();
  EXPECT_TRUE(doc.m_ProgramList.GetHead()->bEnabled);
}

TEST_F(ProgViewTest, TheStateDialogGivesOneZeroOrMinusOne) {
  ScriptedUser user;
  const std::pair<UINT, int> cases[] = {{IDOK, 1}, {CStateDlg::IDC_DISABLE, 0}, {IDCANCEL, -1}};
  for (const auto& [button, result] : cases) {
    user.act = [button = button](CModalDialogRun& run) { run.PressButton(static_cast<int>(button)); };
    CScopedModalDialogScript installed(user);
    CStateDlg dlg;
    EXPECT_EQ(dlg.Ask(), result);
  }
}

// The tip: the row's text over a row, 34627 over empty space, none while
// the user switched tips off.
TEST_F(ProgViewTest, TheTipFollowsTheMouse) {
  Program("ab");
  Mouse(QEvent::MouseMove, RowPoint(1), Qt::NoButton, Qt::NoButton);
  ASSERT_FALSE(frame.tips.empty());
  EXPECT_EQ(frame.tips.back(), std::make_pair(view.GetItemText(1, 0), 0u));
  Mouse(QEvent::MouseMove, POINT{40, 200}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(frame.tips.back().second, 1u);
  EXPECT_TRUE(frame.tips.back().first.Left(10) == CString("Wymienione"));
  app.SetShowTips(0);
  frame.tips.clear();
  Mouse(QEvent::MouseMove, RowPoint(0), Qt::NoButton, Qt::NoButton);
  EXPECT_TRUE(frame.tips.empty());
}

// Hint 32 prints the list with the margins it brings; the Print command
// prints it in mode 0.
TEST_F(ProgViewTest, TheListPrintsItselfForTheProgramSummary) {
  Program("abc");
  const CString pdf = folder.GetPath() + "/summary.pdf";
  view.SetPrintFile(pdf.GetString());
  CPrintMarginsHint margins;
  margins.m_rect = RECT{100, 100, 100, 100};
  doc.UpdateAllViews(nullptr, 32, &margins);
  EXPECT_TRUE(QFile::exists(QString::fromUtf8(pdf.GetString())));
  QFile::remove(QString::fromUtf8(pdf.GetString()));
  view.SendMessage(WM_COMMAND, CProgView::ID_FILE_PRINT);
  EXPECT_TRUE(QFile::exists(QString::fromUtf8(pdf.GetString())));
}

// The 48 icons and the 5 check images are all different pictures, and
// every one leaves some of its cell transparent.
TEST(OperationIconsTest, EveryPictureIsItsOwn) {
  CImageList icons, states;
  ASSERT_TRUE(CreateOperationIcons(icons));
  ASSERT_TRUE(CreateCheckStates(states));
  ASSERT_EQ(icons.GetImageCount(), kOperationIconCount);
  ASSERT_EQ(states.GetImageCount(), kCheckStateCount);
  for (CImageList* list : {&icons, &states}) {
    std::set<QByteArray> seen;
    for (int i = 0; i < list->GetImageCount(); ++i) {
      const QImage* image = list->GetImage(i);
      ASSERT_NE(image, nullptr);
      seen.insert(QByteArray(reinterpret_cast<const char*>(image->constBits()), image->sizeInBytes()));
      int clear = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) clear += qAlpha(image->pixel(x, y)) == 0;
      EXPECT_GT(clear, 0) << i;
    }
    EXPECT_EQ(static_cast<int>(seen.size()), list->GetImageCount());
  }
#ifdef TESSALY_SCREENSHOTS
  // Both strips four times their size, for a look.
  QImage sheet(16 * 24 * 4, 16 * 3 * 4 + 8, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  const QImage strip = DrawOperationIcons();
  painter.drawImage(QRect(0, 0, 16 * 24 * 4, 64), strip, QRect(0, 0, 16 * 24, 16));
  painter.drawImage(QRect(0, 68, 16 * 24 * 4, 64), strip, QRect(16 * 24, 0, 16 * 24, 16));
  painter.drawImage(QRect(0, 136, 16 * 5 * 4, 64), DrawCheckStates());
  painter.end();
  QDir().mkpath(TESSALY_SCREENSHOTS);
  sheet.save(QString(TESSALY_SCREENSHOTS) + "/cam_operation_icons.png");
#endif
}

}  // namespace
