// The cycle dialogs in windows: a drilling cycle edited by control id, and
// pictures of every cycle dialog for a look.
#include <QApplication>

#include "dialogs/DialogHost.h"
#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "model/UnitFormat.h"
#include "operations/DrillCycle.h"
#include "operations/Pattern.h"
#include "operations/PocketCycle.h"
#include "operations/Skimcut.h"
#include "operations/Slot.h"
#include "operations/ThreadMill.h"
#include "testing/OperationTestDocument.h"
#include "toolpath/Geometry.h"

namespace {

using namespace formwindow;

// Sets up millimetres and a document with a closed pocket contour of 50 by 40 and a grid with one
// hole at (10, 10). The scope object refers to the host, so it is declared after it and destroyed
// before it.
class CycleDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
    doc.AddContour("KIESZEN", {{0, 0, 0}, {50, 0, 0}, {50, 40, 0}, {0, 40, 0}, {0, 0, 0}}, 3.0, -12.0);
    auto holes = std::make_unique<CGeometry>();
    holes->m_strName = "OTWORY";
    holes->m_nType = CGeometry::kGrid;
    holes->m_dDepth = -8.0;
    holes->AddTail(new C3dPoint(10, 10, 0));
    doc.geometries.push_back(std::move(holes));
  }
  // The unit settings are shared by the whole program, so they are put back for the tests that
  // follow.
  void TearDown() override { ResetUnitSettings(); }

  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
  OpsTestDocument doc;
};

TEST_F(CycleDialogsTest, DrillingEditedByControlId) {
  CNC_DrillCycle op(0, 0, "OTWORY", 2.0, 0.0, 5.0, 0.0, 0);
  // Queued before Edit is called, because Edit does not return until the dialog closes; the action
  // then runs inside its modal loop.
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    // A failed assertion leaves just this lambda, and the test body carries on after Edit.
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Control(window, 1057)->isEnabled());
    Click(window, 1086);  // deep drilling takes pecks
    EXPECT_TRUE(Control(window, 1057)->isEnabled());
    EXPECT_TRUE(Control(window, 1030)->isEnabled());
    Click(window, 1030);
    Type(window, 1057, "4");
    Type(window, 1055, "-20");
    Grab(window, "drilling-cycle.png");
    Click(window, IDOK);
  });
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  // The results follow from the clicks: button 1086 selects cycle 1 and box 1030 sets bit 6, which
  // is 64. The pattern name was not touched and must survive the round trip.
  EXPECT_EQ(op.m_nCycle, 1);
  EXPECT_EQ(op.m_nPecks, 4);
  EXPECT_EQ(op.m_nOptions, 1 << 6);
  EXPECT_DOUBLE_EQ(op.m_dDepth, -20.0);
  EXPECT_EQ(op.m_strPatterns, "OTWORY");
}

// Checks that each dialog opens and can be cancelled; the pictures are saved for viewing and not
// compared with anything.
TEST_F(CycleDialogsTest, PicturesOfTheCycleDialogs) {
  CPocketFields pocket;
  pocket.contour = "KIESZEN";
  CCounterboreFields counterbore;
  CPatternFields pattern;
  pattern.pitchCircle = 1;
  CSlotFields slot;
  slot.slotType = 2;
  slot.arcDir = 2;
  CSkimcutFields face;
  CThreadMillFields thread;
  thread.patterns = "OTWORY";
  struct Shot {
    CNcDialogFields* fields;
    const char* name;
  };
  const Shot shots[] = {{&pocket, "pocket.png"}, {&counterbore, "counterbore.png"}, {&pattern, "hole-pattern.png"},
                        {&slot, "slot.png"},     {&face, "face-mill.png"},           {&thread, "thread-mill.png"}};
  for (const Shot& shot : shots) {
    // Captured by value below, as the action runs later, from within RunNcDialog.
    const char* name = shot.name;
    WhenShown([name] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr) << name;
      Grab(window, name);
      // Without this click the modal loop would not end and the test would hang.
      Click(window, IDCANCEL);
    });
    EXPECT_EQ(RunNcDialog(&doc, *shot.fields), NC_DIALOG_CANCEL) << name;
  }
}

}  // namespace
