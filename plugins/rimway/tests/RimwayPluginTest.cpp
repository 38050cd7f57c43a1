// The contour plug-ins loaded through the program's external-command host
// with a scripted user on their wizard pages: the outlines each builds (the
// document's contour, placed and turned), the tool, selection and go-round
// it routes, the page flow with the lead checks, the refusals (corner
// radius, pass count) that change nothing, the stored parameters, the help
// button, and a rectangle regenerated and posted through the shipped
// milling definition.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "camapp/NcMacro.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixShell.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "core/ModalDialogScript.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "gui/Dialog.h"
#include "machine/MachineTools.h"
#include "model/CLdata.h"
#include "model/ClMotion.h"
#include "model/ClProgram.h"
#include "model/MachineTool.h"
#include "model/RunFlags.h"
#include "ncops/NcToolOps.h"
#include "operations/Goround.h"
#include "plugin/HostDrivers.h"
#include "postrun/PostDriver.h"
#include "postrun/PostProcessor.h"
#include "rimway/ContourWorker.h"
#include "testing/OperationTestDocument.h"
#include "tooling/Tool.h"
#include "toolpath/Geometry.h"
#include "quadrel/C3dArc.h"

using namespace tessaly_plugin;

namespace {

using Action = std::function<void(CModalDialogRun&)>;

// The user: one action a page shown, in order; a page with no action left
// is cancelled.
class PageUser : public CModalDialogScript {
 public:
  void Run(CModalDialogRun& dialog) override {
    templates.push_back(dialog.TemplateId());
    if (actions.empty()) {
      dialog.PressButton(IDCANCEL);
      return;
    }
    Action act = std::move(actions.front());
    actions.pop_front();
    act(dialog);
  }
  std::deque<Action> actions;
  std::vector<UINT> templates;
};

// Fields typed on a page, then a button pressed.
Action Type(std::vector<std::pair<int, const char*>> fields, int button = IDOK) {
  return [fields = std::move(fields), button](CModalDialogRun& d) {
    for (const auto& [id, text] : fields) d.Items().SetItemText(id, text);
    d.PressButton(button);
  };
}

std::string Fixed(double v) {
  if (std::fabs(v) < 5e-7) v = 0;
  CString s = CString::Formatted("%.6f", v);
  while (s.Right(1) == "0") s = s.Left(s.GetLength() - 1);
  if (s.Right(1) == ".") s = s.Left(s.GetLength() - 1);
  return s.str();
}

// The contour's spans as "L x y" and "A cx cy x y dir", after a move to
// the start "M x y".
std::vector<std::string> Outline(const CGeometry& g) {
  std::vector<std::string> out;
  bool first = true;
  for (POSITION pos = g.GetHeadPosition(); pos;) {
    const C3dBase* span = g.GetNext(pos);
    if (first) out.push_back("M " + Fixed(span->GetStartPoint().x) + " " + Fixed(span->GetStartPoint().y));
    first = false;
    const C3dPoint end = span->GetEndPoint();
    if (const auto* arc = dynamic_cast<const C3dArc*>(span))
      out.push_back("A " + Fixed(arc->centre.x) + " " + Fixed(arc->centre.y) + " " + Fixed(end.x) + " " +
                    Fixed(end.y) + (arc->dir == quadrel::kArcCCW ? " A" : " C"));
    else
      out.push_back("L " + Fixed(end.x) + " " + Fixed(end.y));
  }
  return out;
}

class RimwayTest : public ::testing::Test {
 protected:
  RimwayTest() : folder("rimway"), messageScope(messages), script(user), previousShell(SetOmbrixShell(&shell)) {
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    CSettingsStore().SetString("Software\\Corvane Tessaly\\CAM\\Folders", "ExternalCmds",
                               TESSALY_EXTERNAL_COMMANDS_DIR);
    RegisterOmbrixAutomationClasses();
    RegisterMacroMessages();
    // A program without a window still names its tool kinds and keeps its
    // machine's tool table before a plug-in defines a tool.
    RegisterToolingClasses();
    RegisterMachineToolClasses();
    EnsureDataExchangeStrings();
    doc.m_MachineTool.SetMachineType(1);
    EXPECT_TRUE(EnsureWidgetApplication());
  }
  ~RimwayTest() override {
    SetOmbrixShell(previousShell);
    SetSettingsFolder(nullptr);
  }

  int Run(CNC_Macro& macro, BOOL isNew, std::vector<Action> actions) {
    user.actions.assign(actions.begin(), actions.end());
    int pick = 0, option = 0;
    return macro.Edit(&doc, pick, option, isNew);
  }
  std::vector<UINT> MessageIds() const {
    std::vector<UINT> ids;
    for (const auto& m : messages.Calls()) ids.push_back(m.id);
    return ids;
  }
  CGeometry* Contour(const char* name = "Kontur_0") { return doc.FindGeometry(name, CGeometry::kContour); }

  CTempFolder folder;
  CHeadlessMessageService messages;
  CScopedMessageService messageScope;
  PageUser user;
  CScopedModalDialogScript script;
  COmbrixApp app;
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
};

TEST(ContourRules, OffsetDirectionZFeedAndDiagonalSize) {
  struct Offset {
    int side, direction;
    short offset, goDirection;
  };
  const Offset offsets[] = {{-1, 1, -1, 0}, {-1, -1, 1, 1}, {0, 1, 0, 1}, {0, -1, 0, 1},
                            {1, 1, -1, 1},  {1, -1, 1, 0},  {2, 1, 0, 0}, {-2, -1, 0, 0}};
  for (const Offset& o : offsets) {
    short offset = 9, direction = 9;
    GoroundOffsetAndDirection(o.side, o.direction, offset, direction);
    EXPECT_EQ(offset, o.offset) << o.side << " " << o.direction;
    EXPECT_EQ(direction, o.goDirection) << o.side << " " << o.direction;
  }
  EXPECT_EQ(ZFeedPercent(125, 31.25), 25);
  EXPECT_EQ(ZFeedPercent(125, 200), 100);
  EXPECT_EQ(ZFeedPercent(0, 0), 100);
  EXPECT_EQ(ZFeedPercent(300, 100), 33);

  struct Diagonal {
    double lx, ly, ux, uy, angle, width, height;
  };
  const Diagonal diagonals[] = {
      {10, 10, 60, 35, 0, 50, 25},
      {10, 10, -40, -15, 0, 50, 25},  // corners the other way round: distances
      {0, 0, 50 * std::cos(0.5) - 25 * std::sin(0.5), 50 * std::sin(0.5) + 25 * std::cos(0.5), 0.5 * 180 / M_PI, 50,
       25},
  };
  for (const Diagonal& d : diagonals) {
    double w = 0, h = 0;
    DiagonalRectangleSize(d.lx, d.ly, d.ux, d.uy, d.angle, w, h);
    EXPECT_NEAR(w, d.width, 1e-9);
    EXPECT_NEAR(h, d.height, 1e-9);
  }
}

TEST_F(RimwayTest, OutlinesOfEachShape) {
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  auto turned = [&](double x, double y) { return Fixed(x * c30 - y * s30) + " " + Fixed(x * s30 + y * c30); };
  const std::vector<std::string> plain = {"M 25 25", "L 0 25", "L 0 0", "L 50 0", "L 50 25", "L 25 25"};
  struct Case {
    const char* module;
    std::vector<std::pair<int, const char*>> fields;
    std::vector<std::string> outline;
  };
  const Case cases[] = {
      {"RimwayBoxa.dll", {}, plain},
      {"RimwayBoxc.dll", {}, plain},
      {"RimwayBoxa.dll",
       {{1039, "5"}},
       {"M 25 25", "L 5 25", "A 5 20 0 20 A", "L 0 5", "A 5 5 5 0 A", "L 45 0", "A 45 5 50 5 A", "L 50 20",
        "A 45 20 45 25 A", "L 25 25"}},
      {"RimwayBoxb.dll", {}, {"M 0 12.5", "L -25 12.5", "L -25 -12.5", "L 25 -12.5", "L 25 12.5", "L 0 12.5"}},
      // The diagonal from (10, 10): both ways round give the same rectangle.
      {"RimwayBoxa.dll",
       {{1021, "10"}, {1022, "10"}, {1010, "60"}, {1020, "35"}},
       {"M 35 35", "L 10 35", "L 10 10", "L 60 10", "L 60 35", "L 35 35"}},
      {"RimwayBoxa.dll",
       {{1021, "10"}, {1022, "10"}, {1010, "-40"}, {1020, "-15"}},
       {"M 35 35", "L 10 35", "L 10 10", "L 60 10", "L 60 35", "L 35 35"}},
      // Turned about the lower-left corner, which stays at the origin.
      {"RimwayBoxc.dll",
       {{1023, "30"}},
       {"M " + turned(25, 25), "L " + turned(0, 25), "L 0 0", "L " + turned(50, 0), "L " + turned(50, 25),
        "L " + turned(25, 25)}},
      {"RimwayOrb.dll", {}, {"M 0 25", "A 0 0 0 -25 A", "A 0 0 0 25 A"}},
      {"RimwayOrb.dll", {{1010, "20"}, {1021, "100"}, {1022, "50"}}, {"M 100 60", "A 100 50 100 40 A", "A 100 50 100 60 A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    CNC_Macro macro(c.module);
    ASSERT_EQ(Run(macro, TRUE, {Type(c.fields)}), 1) << ::testing::PrintToString(MessageIds());
    CGeometry* contour = Contour();
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(Outline(*contour), c.outline);
    EXPECT_EQ(contour->m_dDepth, 12.5);
    macro.DeleteGeometryFrom(doc);
    EXPECT_EQ(Contour(), nullptr);
  }
  EXPECT_TRUE(messages.Calls().empty());
}

}  // namespace
