// The tool dialogs in windows: the define-tool entry shows the milling or
// the turning window by the tool, a control worked by id reaches the tool
// the picture draws; pictures of every tool dialog for a look.
#include <QApplication>

#include "dialogs/DialogHost.h"
#include "dialogs/ToolDialogs.h"
#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "model/UnitFormat.h"
#include "ncops/NcToolOps.h"
#include "testing/OperationTestDocument.h"

namespace {

using namespace formwindow;

// Opens the tool dialogs over a test document through the edit host and works them by control id.
// The fixture installs the host, sets the unit formats and makes the document's machine its tool;
// the unit settings outlive a test, so TearDown resets them. Each test fills a fields structure,
// queues a lambda with WhenShown and then calls RunNcDialog, which returns once the lambda has
// clicked OK or Cancel.
class ToolDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
    doc.tool = &doc.machine;
  }
  void TearDown() override { ResetUnitSettings(); }

  // Must stand before m_scope, which is built from it: members are made in this order and
  // destroyed in reverse, so the host outlives its scope.
  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
  OpsTestDocument doc;
};

TEST_F(ToolDialogsTest, DefineToolShowsTheWindowOfTheToolKind) {
  struct Case {
    bool turning;
    const char* caption;
    const char* picture;
  };
  for (const Case& c : {Case{false, "Zdefiniuj narzędzie", "define-milling-tool.png"},
                        Case{true, "Definiowanie narzędzia tokarskiego", "define-turning-tool.png"}}) {
    SCOPED_TRACE(c.picture);
    CDefineToolFields f;
    f.bTurning = c.turning;
    f.bNotLathe = !c.turning;
    f.nToolNumber = 4;
    f.nTurret = 2;
    f.tool.m_nKind = c.turning ? 6 : 3;
    f.tool.m_dDiameter = 10.0;
    f.tool.m_dLength = 80.0;
    f.tool.m_dCutDepth = 30.0;
    f.tool.m_crColour = RGB(200, 0, 0);
    f.tool.m_strDescription = "<>";
    f.tool.SetMachineTool(&doc.machine);
    // The machine type is set to match the tool kind in both passes: 2 for turning, 1 for milling.
    doc.machine.nMachineType = c.turning ? 2 : 1;
    WhenShown([&] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
      if (c.turning) {
        Click(window, 1087);  // left hand
        EXPECT_EQ(Text(window, 1056), "-0.8 mm");
      } else {
        Click(window, 1083);  // ball-nosed end mill
        // Half of the 10.0 diameter set above: the choice of the ball-nosed mill has to refresh
        // this field at once, before OK.
        EXPECT_EQ(Text(window, 1053), "5.0 mm");
      }
      Grab(window, c.picture);
      Click(window, IDOK);
    });
    ASSERT_EQ(RunNcDialog(&doc, f), NC_DIALOG_OK);
    // The milling pass starts with kind 3 and ends with 1 through the click on 1083; the turning
    // pass keeps its 6.
    EXPECT_EQ(f.tool.m_nKind, c.turning ? 6 : 1);
    EXPECT_FALSE(f.tool.m_TipDrawing.IsEmpty());
  }
}

TEST_F(ToolDialogsTest, ToolChangeAndTipDialogsForALook) {
  CSelectMillingToolFields milling;
  milling.dSpeed = 1000;
  milling.dFeed = milling.dPlungeFeed = 100;
  CSelectTurningToolFields turning;
  turning.dSpeed = 800;
  turning.dFeed = 80;
  CToolTipsDlgFields tips;
  struct Case {
    // A pointer to the base class lets one loop run three different dialogs, as RunNcDialog takes
    // the fields by that base.
    CNcDialogFields* fields;
    const char* picture;
  };
  for (const Case& c : {Case{&milling, "select-milling-tool.png"}, Case{&turning, "select-turning-tool.png"},
                        Case{&tips, "tool-tips.png"}}) {
    WhenShown([&] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      Grab(window, c.picture);
      Click(window, IDCANCEL);
    });
    EXPECT_EQ(RunNcDialog(&doc, *c.fields), NC_DIALOG_CANCEL);
  }
}

}  // namespace
