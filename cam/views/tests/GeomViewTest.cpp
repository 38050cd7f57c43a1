// The geometry list pane: its rows, the state-picture click, dragging,
// cut and paste through the program's clipboard, deleting several rows,
// rows kept in step when the manager changed the list, the running guard,
// the context menu; the geometry manager and open commands; the cycle-time
// table's window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "CamViewsFixture.h"
#include "camapp/OmbrixDoc.h"
#include "dialogs/DialogHost.h"
#include "forms/CamForms.h"
#include "forms/GeometryForms.h"
#include "forms/ScriptedFormHost.h"
#include "model/EstimateData.h"
#include "model/RunFlags.h"
#include "ncops/NcProgramControl.h"
#include "toolpath/Span.h"
#include "views/CycleTimeDlg.h"
#include "views/GeomView.h"
#include "views/OmbrixView.h"

namespace {

// Takes the place of the popup menu: TrackMenu keeps the items it was given and returns at once
// with the answer a test has set, so no test waits for a mouse.
class TestGeomView : public CGeomView {
 public:
  // Overwritten by each call, so it holds the last menu shown; the counter below tells a menu that
  // never came from one without items.
  std::vector<CMenuItem> menu;
  UINT menuAnswer = 0;
  int menus = 0;

 protected:
  UINT TrackMenu(const std::vector<CMenuItem>& items, POINT) override {
    menu = items;
    ++menus;
    return menuAnswer;
  }
};

// A geometry pane in its own popup window, tied to the fixture's document. The rows are filled
// only when a test calls OnInitialUpdate, usually through Fill.
class GeomViewTest : public CamViewsTest {
 protected:
  GeomViewTest() : CamViewsTest("cam-geom-view") {
    RegisterCamForms();
    parent.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 260, 200, nullptr);
    view.Create(RECT{0, 0, 260, 200}, &parent, 1);
    view.SetDocument(&doc);
  }
  // The run flag is global, so it is cleared here too; otherwise a test that ends early could
  // leave the next one blocked.
  ~GeomViewTest() override { g_Running = 0; }

  // Makes two spans at a right angle, 10 along x and then 5 along y, so a pasted copy can be
  // checked by its span count of 2. The reference lets a caller go on changing the geometry the
  // document now lists.
  CGeometry& Add(const char* name, int type = CGeometry::kContour) {
    auto* g = new CGeometry;
    g->m_strName = name;
    g->m_nType = type;
    g->AddSpan(CSpan(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
    g->AddSpan(CSpan(C3dPoint(10, 0, 0), C3dPoint(10, 5, 0)));
    doc.AddGeometry(g);
    return *g;
  }
  // The order matters: the geometries come first, then the rows built from them, and the modified
  // flag is cleared last, so a later IsModified speaks only of the action under test.
  void Fill(std::initializer_list<const char*> names) {
    for (const char* name : names) Add(name);
    view.OnInitialUpdate();
    doc.SetModifiedFlag(FALSE);
  }
  // Names in document order, each followed by a space. It hides the fixture's function of the same
  // name, which reads the program's remarks and must be called as CamViewsTest::Order().
  std::string Order() {
    std::string order;
    for (CGeometry* g : doc.m_GeometryList) order += g->m_strName.str() + " ";
    return order;
  }
  // The same format read from the pane, so comparing it with Order() shows whether pane and
  // document agree; during a drag they don't.
  std::string Rows() {
    std::string rows;
    for (int i = 0; i < view.GetItemCount(); ++i) rows += view.GetItemText(i, 0).str() + " ";
    return rows;
  }
  // A point at the middle height of the row's icon: 8 to its left for the state picture, 30 to its
  // right for the label. An icon from x 20 to 36 gives 12 or 66.
  POINT RowPoint(int row, bool onState = false) {
    RECT icon;
    view.GetItemRect(row, &icon, LVIR_ICON);
    const int y = (icon.top + icon.bottom) / 2;
    return onState ? POINT{icon.left - 8, y} : POINT{icon.right + 30, y};
  }
  // Index -1 addresses every row, so the old selection is dropped first and an empty list leaves
  // nothing selected.
  void Select(std::initializer_list<int> rows) {
    view.SetItemState(-1, 0, LVIS_SELECTED);
    for (int r : rows) view.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
  }
  // Compares only the start of each recorded call, so arguments may be left out. A match can come
  // from any earlier step of the test.
  bool Sent(const char* prefix) {
    for (const CString& call : shell.m_calls)
      if (call.Left(static_cast<int>(strlen(prefix))) == prefix) return true;
    return false;
  }

  // Destruction runs backwards through these members: the view goes before its parent window, and
  // the scoped host before the host it was given. The document, in the base class, outlives them
  // all.
  CScriptedFormHost host;
  CScopedNcEditHost scopedHost{host};
  CWnd parent;
  TestGeomView view;
};

}  // namespace

TEST_F(GeomViewTest, RowsMirrorTheListAndTheStateClickTogglesAndMakesCurrent) {
  Add("Kieszeń");
  Add("Otwory", CGeometry::kPattern).SetVisible(false);
  Add("Profil", CGeometry::kProfile);
  Add("Siatka", CGeometry::kGrid);
  view.OnInitialUpdate();
  ASSERT_EQ(view.GetItemCount(), 4);
  EXPECT_EQ(view.GetColumnWidth(0), CGeomView::kColumnWidth);
  const int images[] = {1, 0, 2, 3};
  for (int row = 0; row < 4; ++row) {
    LVITEM item;
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    ASSERT_TRUE(view.GetItem(item));
    EXPECT_EQ(item.iImage, images[row]) << row;
    // Item data is the geometry's place in the document's list, which lets the pane turn its row
    // order into a list order.
    EXPECT_EQ(view.GetItemData(row), static_cast<uintptr_t>(row));
  }
  // State picture 1 stands for hidden and 2 for visible; the macro shifts the index into bits 12
  // to 15, giving 0x1000 and 0x2000.
  EXPECT_EQ(view.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
  EXPECT_EQ(view.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  parent.ShowWindow(SW_SHOW);
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  parent.GetSafeHwnd()->grab().save(QString(TESSALY_SCREENSHOTS) + "/cam_geom_view.png");
#endif
  // The state picture: shown again, and still the current item.
  view.ClickRow(1, RowPoint(1, true));
  EXPECT_TRUE(doc.GetGeometryAt(1)->IsVisible());
  EXPECT_EQ(view.GetItemState(1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  EXPECT_EQ(doc.m_posCurrent, doc.m_GeometryList.FindIndex(1));
  EXPECT_TRUE(Sent("SendToDescendants 0x7824"));
  // The label: the current item only.
  view.ClickRow(2, RowPoint(2));
  EXPECT_TRUE(doc.GetGeometryAt(2)->IsVisible());
  EXPECT_EQ(doc.m_posCurrent, doc.m_GeometryList.FindIndex(2));
  // Hint 36 empties the rows, 11 takes the column too, 35 fills again.
  doc.UpdateAllViews(nullptr, 36);
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_EQ(view.GetColumnCount(), 1);
  doc.UpdateAllViews(nullptr, 35);
  EXPECT_EQ(view.GetItemCount(), 4);
  doc.UpdateAllViews(nullptr, 11);
  EXPECT_EQ(view.GetColumnCount(), 0);
}

TEST_F(GeomViewTest, DragMovesTheRowLiveAndTheReleaseWritesTheOrder) {
  Fill({"A", "B", "C"});
  view.BeginDrag(0);
  view.DragTo(RowPoint(2));
  // DragTo has moved A from row 0 to row 2 in the pane alone; the document keeps its order until
  // Drop.
  EXPECT_EQ(Rows(), "B C A ");
  EXPECT_EQ(Order(), "A B C ");
  view.Drop();
  EXPECT_EQ(Order(), "B C A ");
  EXPECT_TRUE(doc.IsModified());
  // Drop numbers the rows afresh: A was filled as place 0 and now carries 2, so the next drag
  // starts from correct places.
  EXPECT_EQ(view.GetItemData(2), 2u);
  // Released where it started: the order is written all the same.
  doc.SetModifiedFlag(FALSE);
  view.BeginDrag(1);
  view.Drop();
  EXPECT_EQ(Order(), "B C A ");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(GeomViewTest, CutKeepsTheGeometryOnTheClipboardAndPasteBringsItBack) {
  Fill({"A", "B", "C"});
  Select({1});
  view.RunCommand(CGeomView::ID_EDIT_CUT);
  EXPECT_TRUE(messageService.Calls().empty());
  EXPECT_EQ(Order(), "A C ");
  EXPECT_EQ(Rows(), "A C ");
  EXPECT_TRUE(CClipboard::IsFormatAvailable(GetGeometryFormat()));
  // With no row selected the paste goes to the end of the list, not back to the place B was cut
  // from.
  Select({});
  view.RunCommand(CGeomView::ID_EDIT_PASTE);
  EXPECT_EQ(Order(), "A C Copy of B ");
  EXPECT_EQ(Rows(), "A C Copy of B ");
  EXPECT_EQ(doc.GetGeometryAt(2)->GetCount(), 2);
  // Copy without a selection says so; a paste onto two rows is refused.
  view.RunCommand(CGeomView::ID_EDIT_COPY);
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33491});
  Select({0, 1});
  view.RunCommand(CGeomView::ID_EDIT_PASTE);
  // The ids add up over the test, so the first message is still in the list; the unchanged count
  // below shows that the refused paste added nothing.
  EXPECT_EQ(messageService.Ids(), (std::vector<UINT>{33491, 33493}));
  EXPECT_EQ(doc.GetGeometryCount(), 3);
}

TEST_F(GeomViewTest, DamagedClipboardBlockIsReportedAndPastesNothing) {
  Fill({"A"});
  CClipboard clipboard;
  ASSERT_TRUE(clipboard.Open());
  // The length is given because the block contains zero bytes; without it the string would end at
  // the first one and hold a single byte.
  clipboard.SetData(GetGeometryFormat(), std::string("\x01\x00\xff\xff\x00", 5));
  clipboard.Close();
  view.RunCommand(CGeomView::ID_EDIT_PASTE);
  EXPECT_EQ(messageService.Calls().size(), 1u);
  EXPECT_EQ(doc.GetGeometryCount(), 1);
}

TEST_F(GeomViewTest, DeleteOfThreeRowsAsksFromTheLastAndAllTakesTheRest) {
  Fill({"A", "B", "C", "D"});
  Select({0, 2, 3});
  // One dialog settles all three rows: it asks about D, the last selected, and button 1016 takes C
  // and A as well. Working from the end leaves the places of the rows still to go unchanged.
  host.QueueScript([](CScriptedUser& ask) {
    EXPECT_EQ(ask.State().GetItemText(1042), "Ok to delete : \"D\"");
    ask.Click(1016);
  });
  view.RunCommand(CGeomView::ID_EDIT_DELETE);
  EXPECT_EQ(host.RunCount(), 1);
  EXPECT_EQ(Order(), "B ");
  EXPECT_EQ(Rows(), "B ");
  EXPECT_EQ(view.GetItemData(0), 0u);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(GeomViewTest, RowsFollowTheManagersDeletionsWithoutLosingAGeometry) {
  Fill({"A", "B", "C"});
  // The script and the Yes must be queued before ShowGeometryManager, which uses them while it
  // runs: row A is selected, 1017 asks to delete it, and Enter closes the form.
  host.QueueScript([](CScriptedUser& user) {
    auto& form = dynamic_cast<CGeometryForm&>(user.Form());
    form.Rows().SelectRow(0, true);
    user.Click(1017);
    user.PressEnter();
  });
  messageService.QueueAnswer(IDYES);
  ShowGeometryManager(doc);
  EXPECT_EQ(Order(), "B C ");
  // The shell here only records the broadcast, so the pane has not received it; the test sends the
  // message itself below.
  EXPECT_TRUE(Sent("SendToDescendants 0x7826 1"));
  // The pane's rows still name three places; the message rebuilds them
  // and the order written back keeps every geometry.
  view.SendMessage(CGeomView::WM_GEOMETRY_CHANGED, 1, 0);
  EXPECT_EQ(Rows(), "B C ");
  EXPECT_EQ(Order(), "B C ");
  // Rows out of step (a geometry removed behind the pane) lose nothing
  // when the order is written back.
  doc.RemoveGeometryObject(doc.GetGeometryAt(0));
  // The pane still has two rows, for places 0 and 1, while the list grows to C, D, E. Place 2 is
  // named by no row and must survive the write.
  Add("D");
  Add("E");
  view.WriteOrderToDocument();
  EXPECT_EQ(Order(), "C D E ");
}

TEST_F(GeomViewTest, NothingRunsWhileTheProgramRuns) {
  Fill({"A", "B"});
  // A row is selected so that cut and delete would have something to act on; only the run flag can
  // be what stops them.
  Select({0});
  g_Running = 1;
  for (UINT id : {CGeomView::ID_EDIT_CUT, CGeomView::ID_EDIT_DELETE, CGeomView::ID_EDIT_PASTE})
    view.RunCommand(id);
  EXPECT_FALSE(view.IsCommandEnabled(CGeomView::ID_GEOM_RENAME));
  view.ClickRow(1, RowPoint(1, true));
  // A click on the state picture would have hidden B, so its being visible shows that the click
  // was ignored.
  EXPECT_TRUE(doc.GetGeometryAt(1)->IsVisible());
  EXPECT_EQ(Order(), "A B ");
  g_Running = 0;
  EXPECT_TRUE(view.IsCommandEnabled(CGeomView::ID_GEOM_RENAME));
}

TEST_F(GeomViewTest, MenuNeedsASelectionAndShowOnlyHidesTheOthers) {
  Fill({"A", "B", "C"});
  view.ShowContextMenu(RowPoint(1));
  EXPECT_EQ(view.menus, 0);
  Select({1});
  view.menuAnswer = CGeomView::ID_GEOM_SHOW_ONLY;
  // The click lies on row 0 while B is selected: the command acts on the selection, not on the row
  // under the pointer.
  view.ShowContextMenu(RowPoint(0));
  // Must stop the test on a mismatch, since back() on an empty vector is undefined.
  ASSERT_EQ(view.menu.size(), 14u);
  EXPECT_EQ(view.menu.back().text, "&Cofnij\tCtrl+Z");
  EXPECT_FALSE(view.menu.back().enabled);
  EXPECT_EQ(view.GetSelectedGeometry()->m_strName, "B");
  EXPECT_FALSE(doc.GetGeometryAt(0)->IsVisible());
  EXPECT_TRUE(doc.GetGeometryAt(1)->IsVisible());
  EXPECT_FALSE(doc.GetGeometryAt(2)->IsVisible());
  view.RunCommand(CGeomView::ID_GEOM_SHOW_ALL);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(doc.GetGeometryAt(i)->IsVisible());
}

TEST_F(GeomViewTest, RenameTakesANameInUse) {
  Fill({"A", "B"});
  Select({1});
  host.QueueScript([](CScriptedUser& user) {
    user.Type(1042, "A");
    user.PressEnter();
  });
  view.RunCommand(CGeomView::ID_GEOM_RENAME);
  // Names need not be unique, so rows and geometries are matched by place rather than by name.
  EXPECT_EQ(Order(), "A A ");
  EXPECT_EQ(Rows(), "A A ");
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(GeomViewTest, OpenCommandShowsTheChoiceThenTheEditor) {
  Fill({"Kontur"});
  host.QueueScript([](CScriptedUser& user) { user.PressCancel(); });
  EXPECT_FALSE(doc.OpenGeometryForEdit());
  EXPECT_TRUE(messageService.Calls().empty());
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemText(1035), "Kontur");
    user.PressEnter();
  });
  doc.OpenGeometryForEdit();
  EXPECT_EQ(host.RunCount(), 2);
  // No editor here: its absence is reported.
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33564});
}

TEST_F(GeomViewTest, CycleTimeWindowKeepsItsButtonsRightAndPrints) {
  // This test needs a real window, so this host is put in place of the scripted one until the
  // scope ends.
  COmbrixDialogHost windows;
  CScopedNcEditHost scopedWindows(windows);
  RegisterCycleTimeDlg();
  CNC_Remark first(CString("Start"));
  CEstimateList list;
  for (int i = 0; i < 3; ++i) {
    auto* record = new CEstimateData(i + 1, &first);
    record->AddMove(12.5, 0.75, FALSE);
    list.AddTail(record);
  }
  CCycleTimeDlgFields fields;
  fields.pEstimates = &list;
  fields.strTitle = "Korpus";
  const std::string pdf = std::string(folder.GetPath().GetString()) + "/cycle.pdf";
  CCycleTimeDlg::SetPrintFile(pdf.c_str());
  // RunNcDialog blocks until the dialog ends, so the checks are queued first and run inside the
  // dialog's own event loop.
  QTimer::singleShot(0, [] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* dlg = dynamic_cast<CCycleTimeDlg*>(CWnd::FromWidget(window));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->List().GetItemCount(), 3);
    // The total takes what the other columns leave of the list, as laid
    // out in the window and after each resize: no blank band right of it.
    const auto expectFilled = [dlg] {
      RECT rows;
      dlg->List().GetRowArea(&rows);
      int columns = 0;
      for (int c = 0; c < dlg->List().GetColumnCount(); ++c) columns += dlg->List().GetColumnWidth(c);
      EXPECT_EQ(columns, rows.right);
    };
    EXPECT_EQ(dlg->List().GetColumnCount(), 5);
    expectFilled();
    dlg->MoveWindow(0, 0, 900, 480);
    QApplication::processEvents();
    RECT client, ok, list;
    dlg->GetClientRect(&client);
    dlg->GetDlgItem(IDOK)->GetWindowRect(&ok);
    dlg->List().GetWindowRect(&list);
    // Window rectangles are in screen coordinates and must be converted before they are compared
    // with the client area. The margin is 11: in a client area 884 wide, OK ends at 873.
    POINT okRight{ok.right, ok.top}, listEdge{list.right, list.bottom};
    dlg->ScreenToClient(&okRight);
    dlg->ScreenToClient(&listEdge);
    EXPECT_EQ(okRight.x, client.right - 11);
    EXPECT_EQ(listEdge.y, client.bottom - 11);
    expectFilled();
#ifdef TESSALY_SCREENSHOTS
    QDir().mkpath(TESSALY_SCREENSHOTS);
    window->grab().save(QString(TESSALY_SCREENSHOTS) + "/cycle_time.png");
#endif
    dlg->OnPrint();
    dlg->EndDialog(IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, fields), IDOK);
  // The print file is a static setting and would otherwise carry over into later tests.
  CCycleTimeDlg::SetPrintFile(nullptr);
  EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(GeomViewTest, AGeometryMadeCurrentIsNoInsertionPointOfTheProgram) {
  Fill({"A", "B"});
  AddRemarks("ab");
  doc.m_bInsertBeforeCurrent = TRUE;
  view.ClickRow(1, RowPoint(1));
  EXPECT_EQ(doc.m_posCurrent, doc.m_GeometryList.FindIndex(1));
  // The current position now belongs to the geometry list. Although inserting before the current
  // item is switched on, it must not be used as a place in the program, so "c" is appended after
  // "ab".
  EXPECT_TRUE(doc.InsertOperation(new CNC_Remark(CString("c"))));
  EXPECT_EQ(CamViewsTest::Order(), "abc");
  EXPECT_EQ(doc.GetGeometryCount(), 2);
}

TEST_F(GeomViewTest, NewLevelsMarkTheDocumentModified) {
  Fill({"A", "B"});
  Select({1});
  shell.m_dialogAnswer = IDCANCEL;
  view.RunCommand(CGeomView::ID_GEOM_DEPTH);
  EXPECT_FALSE(doc.IsModified());
  shell.m_dialogAnswer = IDOK;
  shell.m_zValue = 7.5;
  view.RunCommand(CGeomView::ID_GEOM_WORK_SURFACE);
  EXPECT_EQ(doc.GetGeometryAt(1)->m_dWorkSurface, 7.5);
  EXPECT_TRUE(doc.IsModified());
  // Cleared between the two commands, so that the depth command has to set the flag by itself.
  doc.SetModifiedFlag(FALSE);
  view.RunCommand(CGeomView::ID_GEOM_DEPTH);
  EXPECT_EQ(doc.GetGeometryAt(1)->m_dDepth, 7.5);
  EXPECT_TRUE(doc.IsModified());
}
