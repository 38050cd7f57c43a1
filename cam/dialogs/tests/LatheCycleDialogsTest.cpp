// The groove, thread-cutting and part-off forms in windows: pictures for a look,
// and the thread's pitch mode followed by the enabled field.
#include <QApplication>

#include "core/MessageService.h"
#include "dialogs/DialogHost.h"
#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "forms/CamForms.h"
#include "model/UnitFormat.h"
#include "operations/GrooveCycle.h"
#include "operations/Partoff.h"
#include "operations/ScrewCycle.h"
#include "testing/OperationTestDocument.h"

namespace {

using namespace formwindow;

class LatheCycleDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, false, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
  }
  void TearDown() override { ResetUnitSettings(); }

  COmbrixDialogHost m_host;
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

}  // namespace
