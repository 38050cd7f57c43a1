// The geometry manager in its window, worked by control id and by the
// mouse on its list, and pictures of it and of its small dialogs.
#include <QApplication>
#include <QMouseEvent>

#include <vector>

#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "core/MessageService.h"
#include "dialogs/DialogHost.h"
#include "dialogs/GeometryDlg.h"
#include "model/UnitFormat.h"
#include "testing/OperationTestDocument.h"

namespace {

using namespace formwindow;

// Fixture with four geometries of different kinds in a fixed order, which the tests rely on: row 2
// of the list is doc.geometries[2], the hidden profile, and the first contour is the one the small
// dialogs show. The headless message service stands in for message boxes, and each scoped member
// follows the object it is built on, so it is destroyed before it.
class GeometryDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
    doc.AddContour("Kieszeń prostokątna", {C3dPoint(0, 0, 0), C3dPoint(40, 0, 0)}, 0.0, 12.5);
    doc.AddContour("Otwory M6", {C3dPoint(5, 5, 0), C3dPoint(5, 5, 0)}).m_nType = CGeometry::kPattern;
    CGeometry& profile = doc.AddContour("Wałek", {C3dPoint(0, 10, 0), C3dPoint(-50, 10, 0)});
    profile.m_nType = CGeometry::kProfile;
    // Hidden from the start, so that the click on its state picture has something to turn on.
    profile.SetVisible(false);
    doc.AddContour("Siatka 4x3", {C3dPoint(0, 0, 0), C3dPoint(30, 20, 0)}).m_nType = CGeometry::kGrid;
  }
  void TearDown() override { ResetUnitSettings(); }

  COmbrixDialogHost host;
  CScopedNcEditHost scopedHost{host};
  CHeadlessMessageService messages;
  CScopedMessageService scopedMessages{messages};
  OpsTestDocument doc;
};

// Null when no modal window is up or when it belongs to another class, so callers check it before
// use.
CGeometryDlg* Manager() {
  QWidget* window = QApplication::activeModalWidget();
  return window ? dynamic_cast<CGeometryDlg*>(CWnd::FromWidget(window)) : nullptr;
}

}  // namespace

// Toggles one row with the mouse and follows the change from the list's state picture to the
// document's geometry and the bListChanged flag.
TEST_F(GeometryDlgTest, ListShowsTheGeometriesAndTheStatePictureShowsOrHides) {
  WhenShown([this] {
    CGeometryDlg* dlg = Manager();
    ASSERT_NE(dlg, nullptr);
    QWidget* window = dlg->GetSafeHwnd();
    CListCtrl& list = dlg->List();
    ASSERT_EQ(list.GetColumnCount(), 5);
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetItemText(2, 2), "N/A");
    // State pictures count from 1, as 0 means none: here 1 stands for hidden and 2 for visible.
    EXPECT_EQ(list.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_FALSE(dlg->GetDlgItem(1016)->IsWindowEnabled());
    QApplication::processEvents();
    Grab(window, "geometry-manager.png");
    // A click left of the row's picture.
    RECT icon;
    list.GetItemRect(2, &icon, LVIR_ICON);
    // Eight pixels left of the icon and halfway down the row lands on the state picture rather
    // than on the icon or the text.
    const QPointF at(icon.left - 8, (icon.top + icon.bottom) / 2);
    // A click is a press and a release. The press reports the left button as held and the release
    // reports none, as Qt does for real input. sendEvent delivers at once, so the state can be
    // read straight after the loop.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, list.GetSafeHwnd()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(list.GetSafeHwnd(), &event);
    }
    EXPECT_EQ(list.GetItemState(2, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    Click(window, IDOK);
  });
  CGeometryDlgFields fields;
  EXPECT_EQ(RunNcDialog(&doc, fields), NC_DIALOG_OK);
  EXPECT_TRUE(doc.geometries[2]->IsVisible());
  EXPECT_TRUE(fields.bListChanged);
}

// Runs three dialogs one after another; each WhenShown call serves the RunNcDialog that follows
// it, so the pairs must stay in this order.
TEST_F(GeometryDlgTest, PicturesOfTheParameterVisibilityAndOpenDialogs) {
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Text(window, 1042), "Kieszeń prostokątna");
    Type(window, 1053, "300");
    Grab(window, "geometry-edit.png");
    Click(window, IDOK);
  });
  CGeometryEditDlgFields edit;
  edit.strName = "Kieszeń prostokątna";
  edit.dDepth = 12.5;
  EXPECT_EQ(RunNcDialog(&doc, edit), NC_DIALOG_OK);
  // The group typed as 300 comes back as a number, and that edit alone is enough to set bModified.
  EXPECT_EQ(edit.nGroup, 300);
  EXPECT_TRUE(edit.bModified);

  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    Grab(window, "geometry-status.png");
    Click(window, IDOK);
  });
  CGeometryStatusDlgFields status;
  status.nMode = 5;
  status.nGroup = 4;
  EXPECT_EQ(RunNcDialog(&doc, status), NC_DIALOG_OK);
  EXPECT_EQ(status.nVisible, 2);

  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_NE(dynamic_cast<CGeomOpenDlg*>(CWnd::FromWidget(window)), nullptr);
    Grab(window, "geometry-open.png");
    Click(window, IDOK);
  });
  CGeomOpenDlgFields open;
  EXPECT_EQ(RunNcDialog(&doc, open), NC_DIALOG_OK);
  // No name was given or chosen, yet OK returns the first contour's.
  EXPECT_EQ(open.strName, "Kieszeń prostokątna");
}
