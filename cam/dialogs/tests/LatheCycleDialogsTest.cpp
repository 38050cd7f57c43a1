// The lathe's cycle, move and machine-command forms in windows: pictures for
// a look, the thread's pitch mode followed by the enabled field, and the
// tailstock's drawing list.
#include <QApplication>
#include <QComboBox>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/MessageService.h"
#include "core/TempFile.h"
#include "dialogs/DialogHost.h"
#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "forms/CamForms.h"
#include "model/UnitFormat.h"
#include "ncops/NcMotion.h"
#include "norvat/Folder.h"
#include "operations/Barfeed.h"
#include "operations/GrooveCycle.h"
#include "operations/Partoff.h"
#include "operations/ScrewCycle.h"
#include "operations/Tailstock.h"
#include "testing/OperationTestDocument.h"

namespace {

using namespace formwindow;

// Each test fills a fields struct, queues a callback with WhenShown and then calls RunNcDialog,
// which runs the form modally. While the form is up, the callback finds it as the active modal
// widget, checks controls by id, grabs a picture and clicks a button to end the run. The callback
// must therefore be queued before the run, or nothing would close the form. Afterwards the test
// checks the result code and, where the form ended with OK, a value in the same struct.
class LatheCycleDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, false, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
  }
  void TearDown() override { ResetUnitSettings(); }

  COmbrixDialogHost m_host;
  // Built from m_host, so it must stay declared below it; members are destroyed in reverse order,
  // so the scope ends while the host still exists. The message service pair below follows the same
  // order.
  CScopedNcEditHost m_scope{m_host};
  CHeadlessMessageService m_messages;
  CScopedMessageService m_scopedMessages{m_messages};
  OpsTestDocument doc;
};

TEST_F(LatheCycleDialogsTest, GroovePicture) {
  CGrooveFields groove;
  groove.start = C3dPoint(0, 20, 0);
  groove.end = C3dPoint(-10, 16, 0);
  groove.lip1 = -0.5;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Control(window, 1056)->isEnabled());
    Grab(window, "groove.png");
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, groove), NC_DIALOG_OK);
  EXPECT_DOUBLE_EQ(groove.lip1, -0.5);
}

TEST_F(LatheCycleDialogsTest, ScrewcutAndPartoffPictures) {
  CScrewcutFields thread;
  thread.start = C3dPoint(0, 10, 0);
  thread.end = C3dPoint(-30, 9, 0);
  // In lead mode control 1057 must be enabled and 1051 disabled, which the callback checks.
  thread.pitchMode = SCREW_PITCH_LEAD;
  thread.pitch = 3.0;
  thread.starts = 2;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Control(window, 1057)->isEnabled());
    EXPECT_FALSE(Control(window, 1051)->isEnabled());
    Grab(window, "screwcut.png");
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, thread), NC_DIALOG_OK);
  // With two starts the lead still comes back as 3.0: it is neither divided nor multiplied by the
  // number of starts.
  EXPECT_DOUBLE_EQ(thread.pitch, 3.0);

  CPartoffFields partoff;
  partoff.startZ = -40;
  partoff.startX = 20;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    Grab(window, "partoff.png");
    Click(window, IDCANCEL);
  });
  EXPECT_EQ(RunNcDialog(&doc, partoff), NC_DIALOG_CANCEL);
}

// Shows the form, grabs it under the name and closes it with the button.
template <class Fields>
int ShowAndGrab(OpsTestDocument& doc, Fields& fields, const char* picture, int button = IDOK) {
  // Picture and button are captured by value, so the queued callback does not depend on this
  // function's parameters.
  WhenShown([picture, button] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    Grab(window, picture);
    Click(window, button);
  });
  // The fields go in by reference, so after OK the caller reads the edited values from its own
  // struct.
  return RunNcDialog(&doc, fields);
}

TEST_F(LatheCycleDialogsTest, MoveAndMachineCommandPictures) {
  CGotoMillFields mill;
  mill.x = 10;
  mill.y = 20;
  mill.z = 5;
  EXPECT_EQ(ShowAndGrab(doc, mill, "gotomill.png"), NC_DIALOG_OK);
  EXPECT_DOUBLE_EQ(mill.y, 20);

  CGotoTurnFields turn;
  turn.z = -12;
  turn.x = 30;
  EXPECT_EQ(ShowAndGrab(doc, turn, "gototurn.png"), NC_DIALOG_OK);
  EXPECT_DOUBLE_EQ(turn.x, 30);

  CBarfeedFields barfeed;
  barfeed.length = 50;
  barfeed.dwellMs = 500;
  EXPECT_EQ(ShowAndGrab(doc, barfeed, "barfeed.png"), NC_DIALOG_OK);
  EXPECT_EQ(barfeed.dwellMs, 500);

  // The catcher and chuck forms are cancelled, so only their pictures and the cancel code matter
  // here.
  CPartCatcherFields catcher;
  EXPECT_EQ(ShowAndGrab(doc, catcher, "catcher.png", IDCANCEL), NC_DIALOG_CANCEL);
  CChuckFields chuck;
  EXPECT_EQ(ShowAndGrab(doc, chuck, "chuck.png", IDCANCEL), NC_DIALOG_CANCEL);
}

TEST_F(LatheCycleDialogsTest, TailstockListsTheDrawings) {
  CTempFolder folder{"tailstockdialog"};
  const char* saved = std::getenv("TESSALY_DATA_DIR");
  // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
  const std::string previous = saved ? saved : "";
  ASSERT_EQ(::setenv("TESSALY_DATA_DIR", folder.GetPath().GetString(), 1), 0);
  // An ofstream does not create folders, so Drawings has to exist before the loop writes into it.
  // Each stream is a temporary, closed at the end of its statement, so the files are complete
  // before the form lists them.
  ASSERT_EQ(CFolder::Create(folder.Child("Drawings").GetString()), CFolder::Created);
  for (const char* name : {"KONIK-A.dra", "KONIK-B.dra", "UCHWYT.dra"})
    std::ofstream(folder.Child((std::string("Drawings/") + name).c_str()).GetString()) << "drawing";

  CTailstockFields tailstock;
  tailstock.position = 150;
  // The name is given without its extension, yet the list must select the entry "KONIK-B.dra".
  tailstock.drawingName = "KONIK-B";
  tailstock.bUseDrawing = true;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    auto* list = qobject_cast<QComboBox*>(Control(window, 1035));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->currentText().toStdString(), "KONIK-B.dra");
    Grab(window, "tailstock.png");
    Click(window, IDOK);
  });
  EXPECT_EQ(RunNcDialog(&doc, tailstock), NC_DIALOG_OK);
  EXPECT_DOUBLE_EQ(tailstock.position, 150);

  // An empty string here means there was no value to restore, so the variable is removed instead
  // of being left set to nothing.
  if (previous.empty()) ::unsetenv("TESSALY_DATA_DIR");
  else ::setenv("TESSALY_DATA_DIR", previous.c_str(), 1);
}

}  // namespace
