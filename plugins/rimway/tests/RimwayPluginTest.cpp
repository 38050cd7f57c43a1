// The contour plug-ins loaded through the program's external-command host
// with a scripted user on their wizard pages: the outlines each builds (the
// document's contour, placed and turned), the tool, selection and go-round
// it routes, the page flow with the lead checks, the refusals (corner
// radius, pass count) that change nothing, the stored parameters, the help
// button, and a rectangle regenerated and posted through the shipped
// milling definition.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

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
#include "post/PPRdata.h"
#include "postrun/PostProcessor.h"
#include "rimway/ContourWorker.h"
#include "testing/OperationTestDocument.h"
#include "testing/PluginHostTesting.h"
#include "tooling/Tool.h"
#include "toolpath/Geometry.h"
#include "quadrel/C3dArc.h"

using namespace tessaly_plugin;
using namespace plugin_testing;

namespace {

class RimwayTest : public PluginHostTest {
 protected:
  RimwayTest() : PluginHostTest("rimway", TESSALY_EXTERNAL_COMMANDS_DIR) {}
};

// Checks the plain calculations directly, without a plug-in host or a document.
TEST(ContourRules, OffsetDirectionZFeedAndDiagonalSize) {
  struct Offset {
    int side, direction;
    short offset, goDirection;
  };
  // An unknown side such as 2 or -2 ends in 0 and 0, which differs from the deliberate "no offset"
  // result of 0 and 1.
  const Offset offsets[] = {{-1, 1, -1, 0}, {-1, -1, 1, 1}, {0, 1, 0, 1}, {0, -1, 0, 1},
                            {1, 1, -1, 1},  {1, -1, 1, 0},  {2, 1, 0, 0}, {-2, -1, 0, 0}};
  for (const Offset& o : offsets) {
    // 9 is no valid result, so a case in which the function failed to write either output would
    // show.
    short offset = 9, direction = 9;
    GoroundOffsetAndDirection(o.side, o.direction, offset, direction);
    EXPECT_EQ(offset, o.offset) << o.side << " " << o.direction;
    EXPECT_EQ(direction, o.goDirection) << o.side << " " << o.direction;
  }
  // The Z feed is passed on as a percentage of the feed: 31.25 of 125 is 25. A faster Z feed is
  // held at 100, a feed of 0 gives 100 instead of a division by zero, and 100 of 300 comes out as
  // the whole number 33.
  EXPECT_EQ(ZFeedPercent(125, 31.25), 25);
  EXPECT_EQ(ZFeedPercent(125, 200), 100);
  EXPECT_EQ(ZFeedPercent(0, 0), 100);
  EXPECT_EQ(ZFeedPercent(300, 100), 33);

  struct Diagonal {
    double lx, ly, ux, uy, angle, width, height;
  };
  // The last row is a 50 by 25 rectangle turned by half a radian, handed over in degrees. Its far
  // corner lies near (31.9, 45.9), so plain coordinate differences would be wrong; the size
  // appears only after turning the diagonal back.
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

// Each row names a module, the texts typed over its defaults by control number, and the outline
// expected in the document. Controls 1010 and 1020 hold the size or the opposite corner, 1021 and
// 1022 the reference point, 1023 the angle and 1039 the corner radius.
TEST_F(RimwayTest, OutlinesOfEachShape) {
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  // Turns an expected point by 30 degrees about the origin, so the rows can be written in unturned
  // coordinates: (50, 0) becomes about (43.3, 25).
  auto turned = [&](double x, double y) { return Fixed(x * c30 - y * s30) + " " + Fixed(x * s30 + y * c30); };
  // The outline begins and ends in the middle of the top side, not at a corner, and runs
  // counter-clockwise from there. The same point is where the go-round starts cutting.
  const std::vector<std::string> plain = {"M 25 25", "L 0 25", "L 0 0", "L 50 0", "L 50 25", "L 25 25"};
  // In an arc the first pair is the centre and the second the end point. A circle is two half arcs
  // from its top, and its typed size is a diameter: 20 around (100, 50) starts at (100, 60).
  ExpectOutlines({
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
  });
}

}  // namespace

namespace {

// Follows one rectangle through the whole chain: the scripted page, the stored parameters, the
// recorded commands, the regenerated tool path and, for sharp corners, the posted program. A
// failure early in the chain usually explains the later ones.
TEST_F(RimwayTest, RectangleBecomesAToolSelectionAndAClosedGoroundOutside) {
  struct Case {
    // The arc radius is the corner radius plus the 6 of the 12 wide tool. Sharp corners give 6
    // about the corner itself; a corner radius of 5 gives 11 about a centre 5 inside both sides,
    // such as (45, 20).
    const char* radius;
    std::vector<std::string> corners;  // the GOCIRC records of the one level
  };
  // Climb milling outside runs clockwise round the outline.
  const Case cases[] = {
      {"0", {"GOCIRC 50 25 r6", "GOCIRC 50 0 r6", "GOCIRC 0 0 r6", "GOCIRC 0 25 r6"}},
      {"5", {"GOCIRC 45 20 r11", "GOCIRC 45 5 r11", "GOCIRC 5 5 r11", "GOCIRC 5 20 r11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    COmbrixDoc document;
    document.m_MachineTool.SetMachineType(1);
    // This height comes back at the end of the posted program as the retract to Z50.0.
    document.m_MachineTool.dblClearPlane = 50;
    CNC_Macro macro("RimwayBoxa.dll");
    user.actions = {Type({{1039, c.radius}})};
    int pick = 0, option = 0;
    // 1 means the edit was accepted. On failure the message numbers are printed, which tells a
    // refusal by the plug-in from a page that was cancelled.
    ASSERT_EQ(macro.Edit(&document, pick, option, TRUE), 1) << ::testing::PrintToString(MessageIds());
    EXPECT_EQ(macro.m_strDescription, "Mill a rectangular shape");
    EXPECT_EQ(macro.m_nDataVersion, 1);
    EXPECT_FALSE(macro.m_bExecute);
    CString name;
    EXPECT_TRUE(macro.GetString(33, name));
    EXPECT_EQ(name, "Kontur_0");

    // The tool definition is kept in a list of its own, so the command list holds just the
    // selection at its head and the go-round at its tail.
    ASSERT_EQ(macro.m_toolList.GetCount(), 1);
    auto* tool = dynamic_cast<CNC_DefineTool*>(macro.m_toolList.GetHead());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->nToolNumber, 1);  // the first empty slot
    EXPECT_EQ(tool->m_Tool.m_dDiameter, 12);
    EXPECT_EQ(tool->m_Tool.m_dLength, 50);
    ASSERT_EQ(macro.m_commandList.GetCount(), 2);
    auto* selection = dynamic_cast<CNC_SelectTool*>(macro.m_commandList.GetHead());
    auto* go = dynamic_cast<CNC_Goround*>(macro.m_commandList.GetTail());
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(selection->nTool, 1);
    EXPECT_EQ(selection->dSpeed, 500);
    EXPECT_EQ(selection->dFeed, 125);
    // A quarter of the feed of 125, in line with the 25 percent checked in ContourRules.
    EXPECT_EQ(selection->dPlungeFeed, 31.25);
    EXPECT_EQ(go->m_strContour, "Kontur_0");
    // The host's side is not the page's side: the page's outside (1) and climb (1) arrive as -1
    // and 1 through GoroundOffsetAndDirection.
    EXPECT_EQ(go->m_nSide, -1);  // outside, climb milling
    EXPECT_EQ(go->m_nDirection, 1);
    EXPECT_EQ(go->m_dDepth, 12.5);
    EXPECT_EQ(go->m_dFeedPlane, 3.0);
    // With a single pass no cut depth is set. RefusedValuesChangeNothing covers several passes,
    // where 10 deep in 4 passes gives 2.5.
    EXPECT_EQ(go->m_dCutDepth, 0.0);
    EXPECT_EQ(go->m_bFinishPasses, 0);

    // Regenerated: one level around the rectangle at the tool's radius, its
    // corners as arcs about the rectangle's corners (or its corner arcs'
    // centres), ending where it began.
    CCLdataList& cl = Regenerate(macro, document);
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_TRUE(CheckClList(cl).empty()) << ::testing::PrintToString(CheckClList(cl));
    std::vector<std::string> arcs;
    // The impossible height of 1e9 marks that no point at cutting depth has been seen yet; the
    // loop tests for it before it stores the first one.
    C3dPoint first(0, 0, 1e9), last;
    for (CCLdata* record : cl) {
      if (auto* arc = dynamic_cast<CCL_Gocirc*>(record)) {
        arcs.push_back(Keyword(record));
        // Arcs move the end point too, so it is tracked here as well as for straight moves;
        // otherwise the closing check could compare against an outdated point.
        last = arc->m_Arc.end;
      } else if (auto* move = dynamic_cast<CCL_Goto*>(record); move && std::fabs(move->m_ptEnd.z + 12.5) < 1e-9) {
        // The first move to end at -12.5 is the plunge, so the start point is where the tool
        // enters. Approach and retract end at other heights and are left out.
        if (first.z > 1e8) first = move->m_ptEnd;
        last = move->m_ptEnd;
        // Every cut point lies on the outline grown by the tool's radius.
        const double dx = std::max({0.0, -move->m_ptEnd.x, move->m_ptEnd.x - 50});
        const double dy = std::max({0.0, -move->m_ptEnd.y, move->m_ptEnd.y - 25});
        // dx and dy measure how far a point lies outside the 50 by 25 rectangle, with 0 inside its
        // span. (56, 25) gives 6 and 0, (25, 31) gives 0 and 6, and both are 6 away.
        if (c.radius[0] == '0') {
          EXPECT_NEAR(std::hypot(dx, dy), 6.0, 1e-6) << Fixed(move->m_ptEnd.x) << " " << Fixed(move->m_ptEnd.y);
        }
      }
    }
    EXPECT_EQ(arcs, c.corners) << ::testing::PrintToString(Keywords(cl));
    EXPECT_NEAR(first.x, last.x, 1e-6);
    EXPECT_NEAR(first.y, last.y, 1e-6);
    if (c.radius[0] == '0') {
      // The text ties earlier values together: Z3.0 is the feed plane, F31.3 the plunge feed of
      // 31.25 at one decimal, and G41 keeps the tool left of its path, as climb milling needs. In
      // N11 the arc leaves (50, 31) with I0 J-6, so its centre is the rectangle's corner (50, 25).
      const std::string nc = PostToText(cl, TESSALY_MILLING_DEFINITION, folder.Child("boxa.nc"), "RIMWAY");
      EXPECT_EQ(nc,
                "(Mill a rectangular shape)\n"
                "N2G17G21G40G49G80G90\n"
                "N3T1M06\n"
                "N4G00G43Z150.0H1\n"
                "N5S500M03\n"
                "N6X25.0Y31.0\n"
                "N7Z3.0\n"
                "N8G01Z-12.5F31.3\n"
                "N9G41D1\n"
                "N10X50.0F125\n"
                "N11G02X56.0Y25.0I0.0J-6.0\n"
                "N12G01Y0.0\n"
                "N13G02X50.0Y-6.0I-6.0J0.0\n"
                "N14G01X0.0\n"
                "N15G02X-6.0Y0.0I0.0J6.0\n"
                "N16G01Y25.0\n"
                "N17G02X0.0Y31.0I6.0J0.0\n"
                "N18G01X25.0\n"
                "N19G40\n"
                "N20G00Z50.0\n"
                "(Mill a rectangular shape : Ends)\n"
                "N22M30\n");
    }
    DeleteClList(cl);
  }
}

}  // namespace

namespace {

// Relies on the go-round being the last command routed. Gives null for an empty list or a
// different last command, so callers assert on the result before they read from it.
CNC_Goround* Goround(CNC_Macro& macro) {
  return macro.m_commandList.IsEmpty() ? nullptr : dynamic_cast<CNC_Goround*>(macro.m_commandList.GetTail());
}

// Walks from the main page to the options and back, then checks that the values of both pages
// reach the go-round. A second edit, cancelled on the options page, must leave that command alone.
TEST_F(RimwayTest, OptionsPageFlowAndLeadChecks) {
  CNC_Macro macro("RimwayBoxc.dll");
  bool stillOpen = false;
  CString shownDepth;
  // The scripted steps are used in the order in which pages appear, one for each page shown.
  const int result = Run(
      macro, TRUE,
      {[](CModalDialogRun& d) {
         Grab(d, "rimway-main.png");
         // The index counts from 0 within the radio group that begins at the given control.
         EXPECT_EQ(d.Items().GetRadioIndex(1028), 1);  // outside
         EXPECT_EQ(d.Items().GetRadioIndex(1032), 0);  // climb
         EXPECT_TRUE(d.Items().IsItemVisible(1003));
         // The spin steps the passes between 1 and 50.
         auto* dialog = dynamic_cast<CDialog*>(&d.Items());
         ASSERT_NE(dialog, nullptr);
         // The spin control contains two tool buttons, the first stepping up and the second down.
         // They are clicked directly so that the limits are tested through the control itself.
         const auto arrows = dialog->GetDlgItem(1038)->GetSafeHwnd()->findChildren<QToolButton*>();
         ASSERT_EQ(arrows.size(), 2);
         arrows[0]->click();
         EXPECT_EQ(d.Items().GetItemText(1026), "2");
         // Typing 50 first puts the count at its upper limit, so the next click up must do nothing
         // and the click down must give 49.
         d.Items().SetItemText(1026, "50");
         arrows[0]->click();
         EXPECT_EQ(d.Items().GetItemText(1026), "50");
         arrows[1]->click();
         EXPECT_EQ(d.Items().GetItemText(1026), "49");
         // Back to one pass, so the earlier clicks don't affect the result. The depth of 7 typed
         // next is the value followed across the page change.
         d.Items().SetItemText(1026, "1");
         d.Items().SetItemText(1025, "7");
         d.PressButton(1003);
       },
       [&](CModalDialogRun& d) {
         CDialogItems& items = d.Items();
         EXPECT_EQ(items.GetDialogCaption(), "Lead-in, Lead-out options");
         EXPECT_EQ(items.GetRadioIndex(1028), 0);  // "Brak" both
         EXPECT_EQ(items.GetRadioIndex(1034), 0);
         // Without a lead the six value boxes are disabled: 1010, 1020 and 1021 are distance,
         // width and radius of the lead-in, 1022 to 1024 those of the lead-out.
         for (int id : {1010, 1020, 1021, 1022, 1023, 1024}) EXPECT_FALSE(items.IsItemEnabled(id)) << id;
         d.PressButton(1033);  // lead-in kind 5
         EXPECT_TRUE(items.IsItemEnabled(1020));
         EXPECT_TRUE(items.IsItemEnabled(1021));
         EXPECT_FALSE(items.IsItemEnabled(1022));
         d.PressButton(1035);  // lead-out kind 2: the distance only
         EXPECT_TRUE(items.IsItemEnabled(1022));
         EXPECT_FALSE(items.IsItemEnabled(1023));
         Grab(d, "rimway-options.png");
         for (auto [id, text] : {std::pair{1010, "10"}, {1020, "5"}, {1021, "5"}, {1022, "4"}}) items.SetItemText(id, text);
         // A radius of 5 with a width of 5 is refused: the page stays open, message 17026 appears
         // and the focus moves to the radius. With 3 the same button is accepted.
         d.PressButton(IDOK);
         // Recorded now and asserted after the run, because the second press of OK ends this page.
         stillOpen = !d.IsEnded();
         EXPECT_EQ(items.GetFocusItem(), 1021);
         items.SetItemText(1021, "3");
         d.PressButton(IDOK);
       },
       [&](CModalDialogRun& d) {
         shownDepth = d.Items().GetItemText(1025);
         d.PressButton(IDOK);
       }});
  ASSERT_EQ(result, 1);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{17026});
  // 131 is the main page and 132 the options page, so accepting the options leads back to the main
  // page instead of finishing the wizard.
  EXPECT_EQ(user.templates, (std::vector<UINT>{131, 132, 131}));
  EXPECT_EQ(shownDepth.Left(2), "7.");  // the main page shows what Options saved
  CNC_Goround* go = Goround(macro);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->m_dDepth, 7);
  // The host counts lead types from 0 where the pages count kinds from 1: kind 5 arrives as 4 and
  // kind 2 as 1.
  EXPECT_EQ(go->m_nLeadInType, 4);
  EXPECT_EQ(go->m_dLeadInDist, 10);
  EXPECT_EQ(go->m_dLeadInWidth, 5);  // the width the host reads
  EXPECT_EQ(go->m_dLeadInRadius, 3);
  EXPECT_EQ(go->m_nLeadOutType, 1);
  EXPECT_EQ(go->m_dLeadOutDist, 4);

  // Cancel on the options page cancels the edit; the command stays.
  messages.Clear();
  EXPECT_EQ(Run(macro, FALSE,
                {[](CModalDialogRun& d) { d.PressButton(1003); },
                 [](CModalDialogRun& d) {
                   EXPECT_EQ(d.Items().GetRadioIndex(1028), 4);  // the stored kinds
                   d.PressButton(IDCANCEL);
                 }}),
            2);
  // Comparing the pointer is stricter than comparing values: the command must not even have been
  // replaced by an equal one.
  EXPECT_EQ(Goround(macro), go);
  EXPECT_TRUE(messages.Calls().empty());
}

// A first run with the defaults sets the state to compare with: the outline, the go-round object
// and the stored parameters. Each refused edit is then measured against it, and a valid edit at
// the end shows that the command can still be changed.
TEST_F(RimwayTest, RefusedValuesChangeNothing) {
  CNC_Macro macro("RimwayBoxc.dll");
  ASSERT_EQ(Run(macro, TRUE, {Type({})}), 1);
  CNC_Goround* go = Goround(macro);
  const std::vector<std::string> outline = Outline(*Contour());

  // 2r equal to the height: refused before the host is touched.
  EXPECT_EQ(Run(macro, FALSE, {Type({{1039, "12.5"}})}), 2);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{17030});
  // The contour survives because CreateGeometry checks the radius before it deletes the old
  // geometry.
  ASSERT_NE(Contour(), nullptr);
  EXPECT_EQ(Outline(*Contour()), outline);
  EXPECT_EQ(Goround(macro), go);
  // Starts at -1 so that the 0 expected below must come from the stored parameter and not from the
  // variable. The typed 12.5 was never saved.
  double radius = -1;
  EXPECT_TRUE(macro.GetReal(9, radius));
  EXPECT_EQ(radius, 0);

  // A pass count the program's short cannot carry keeps the page open.
  messages.Clear();
  bool stillOpen = false;
  EXPECT_EQ(Run(macro, FALSE,
                {[&](CModalDialogRun& d) {
                   // The largest value a 16-bit short holds is 32767, and the message is expected
                   // to name that limit.
                   d.Items().SetItemText(1026, "40000");
                   d.PressButton(IDOK);
                   stillOpen = !d.IsEnded();
                   // The refused OK leaves the page open, so the script has to cancel it to end
                   // the run.
                   d.PressButton(IDCANCEL);
                 }}),
            2);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{AFX_IDP_PARSE_INT_RANGE});
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_NE(messages.Calls()[0].text.Find("32767"), -1) << messages.Calls()[0].text.GetString();

  // Passes split the depth.
  ASSERT_EQ(Run(macro, FALSE, {Type({{1026, "4"}, {1025, "10"}})}), 1);
  EXPECT_EQ(Goround(macro)->m_dCutDepth, 2.5);
  // Still a selection and a go-round: the edit replaced the earlier commands and did not add to
  // them.
  ASSERT_EQ(macro.m_commandList.GetCount(), 2);
}

// Each case gets a fresh macro, types its fields, presses its buttons and accepts the page, so no
// choice carries over from the case before. The expected values are those the host's commands
// receive, not those the page shows.
TEST_F(RimwayTest, FinishPassToolChoiceFeedsAndSides) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> fields;
    std::vector<int> presses;
    std::function<void(CNC_Macro&)> check;
  };
  // The tool selection is the first command, as the go-round is the last.
  auto selection = [](CNC_Macro& m) { return dynamic_cast<CNC_SelectTool*>(m.m_commandList.GetHead()); };
  const Case cases[] = {
      {"finish without allowance", {}, {1006}, [](CNC_Macro& m) { EXPECT_EQ(Goround(m)->m_bFinishPasses, 0); }},
      {"finish with allowance", {{1027, "0.5"}}, {1006},
       [](CNC_Macro& m) {
         // The finish button alone is not enough: the case above leaves the allowance out and gets
         // 0, while 0.5 here turns the finish pass on.
         EXPECT_EQ(Goround(m)->m_bFinishPasses, 1);
         EXPECT_EQ(Goround(m)->m_dFinishXY, 0.5);
       }},
      {"existing tool", {{1015, "7"}}, {1009},
       [&](CNC_Macro& m) {
         // With an existing tool the macro must define none, or tool 7 of the document would get a
         // second definition. The selection still names it.
         EXPECT_TRUE(m.m_toolList.IsEmpty());
         EXPECT_EQ(selection(m)->nTool, 7);
       }},
      {"Z feed above the feed", {{1017, "125"}, {1018, "200"}}, {},
       [&](CNC_Macro& m) { EXPECT_EQ(selection(m)->dPlungeFeed, 125); }},
      {"no offset", {}, {1031},
       [](CNC_Macro& m) {
         // Side 0 puts the tool centre on the outline, and the direction is then 1 for both climb
         // and conventional milling.
         EXPECT_EQ(Goround(m)->m_nSide, 0);
         EXPECT_EQ(Goround(m)->m_nDirection, 1);
       }},
      {"inside, climb", {}, {1028, 1032},
       [](CNC_Macro& m) {
         // Climb milling outside has the same side value of -1; the direction of 0 instead of 1 is
         // what tells the two apart.
         EXPECT_EQ(Goround(m)->m_nSide, -1);
         EXPECT_EQ(Goround(m)->m_nDirection, 0);
       }},
      {"inside, conventional", {}, {1028, 1033},
       [](CNC_Macro& m) {
         // Direction 1 again, as for climb milling outside, but now with the opposite side value.
         EXPECT_EQ(Goround(m)->m_nSide, 1);
         EXPECT_EQ(Goround(m)->m_nDirection, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CNC_Macro macro("RimwayBoxb.dll");
    ASSERT_EQ(Run(macro, TRUE,
                  {[&](CModalDialogRun& d) {
                    // The loop variable is a reference into the table, so comparing addresses
                    // picks out the first case and the picture is taken once.
                    if (&c == &cases[0]) Grab(d, "rimway-centre.png");
                    for (const auto& [id, text] : c.fields) d.Items().SetItemText(id, text);
                    for (int id : c.presses) d.PressButton(id);
                    d.PressButton(IDOK);
                  }}),
              1);
    ASSERT_NE(Goround(macro), nullptr);
    c.check(macro);
  }
}

TEST_F(RimwayTest, CircleNamesItsContourOnceAndTakesTheNextToolSlot) {
  CNC_Macro rectangle("RimwayBoxa.dll");
  // The rectangle uses up the name Kontur_0, so the circle has to come up with a different one.
  ASSERT_EQ(Run(rectangle, TRUE, {Type({})}), 1);
  CTool mill;
  mill.m_nKind = TOOL_EndMill;
  mill.m_dDiameter = 10;
  doc.m_MachineTool.DefineTool(1, mill, 0, 0, 0, 0, 1);  // slot 1 taken
  CNC_Macro circle("RimwayOrb.dll");
  ASSERT_EQ(Run(circle, TRUE,
                {[](CModalDialogRun& d) {
                  Grab(d, "rimway-circle.png");
                  d.PressButton(IDOK);
                }}),
            1);
  CString name;
  // A circle's contour name is stored at 32, where a rectangle has it at 33.
  ASSERT_TRUE(circle.GetString(32, name));
  EXPECT_EQ(name, "Kontur_1");
  long tool = 0;
  ASSERT_TRUE(circle.GetInt(18, tool));
  EXPECT_EQ(tool, 2);
  for (const structMACRODATA& p : circle.m_aParameters) {
    EXPECT_NE(p.index, 5);
    EXPECT_NE(p.index, 8);
  }
  // The rectangles' numbers run up to 33. A circle leaves 5 and 8 unused and ends at 32, so 33
  // possible numbers less two gaps make 31.
  EXPECT_EQ(circle.m_aParameters.size(), 31u);  // indices 0 to 32 but 5 and 8
  ASSERT_NE(Goround(circle), nullptr);
  EXPECT_EQ(Goround(circle)->m_strContour, "Kontur_1");
  // An edit keeps the name.
  ASSERT_EQ(Run(circle, FALSE, {Type({{1010, "30"}})}), 1);
  // The name is found again because CreateGeometry asks for a new one only when it is empty. The
  // new diameter of 30 puts the outline's start at (0, 15).
  ASSERT_NE(Contour("Kontur_1"), nullptr);
  EXPECT_EQ(Outline(*Contour("Kontur_1")).front(), "M 0 15");
  EXPECT_TRUE(messages.Calls().empty());
}

// The opened file is recorded instead of being shown. The topic comes from the plug-in's row, and
// the run is cancelled afterwards because help leaves the page open.
TEST_F(RimwayTest, HelpOpensThePagesTopicBesideThePlugin) {
  RecordOpenedFiles();
  CNC_Macro macro("RimwayBoxa.dll");
  EXPECT_EQ(Run(macro, TRUE,
                {[](CModalDialogRun& d) {
                   d.PressButton(1001);
                   d.PressButton(IDCANCEL);
                 }}),
            2);
  EXPECT_EQ(OpenedFile(), std::string(TESSALY_EXTERNAL_COMMANDS_DIR) + "/Quickaid/Contour_rectangle2.htm");
  EXPECT_TRUE(messages.Calls().empty());
}

// The page shows inches while the stored parameters stay in millimetres: a width shown as 2 is
// stored as 50.8. The defaults are round in inches and not converted metric ones, so the width is
// 50.8 and not the metric 50.
TEST_F(RimwayTest, InchUnitsTakeRoundInchDefaults) {
  doc.m_nUnits = 1;
  CNC_Macro macro("RimwayBoxa.dll");
  CString shownWidth;
  ASSERT_EQ(Run(macro, TRUE,
                {[&](CModalDialogRun& d) {
                  shownWidth = d.Items().GetItemText(1010);
                  d.PressButton(IDOK);
                }}),
            1);
  EXPECT_EQ(shownWidth.Left(3), "2. ");
  struct Stored {
    short index;
    double value;
  };
  // The expected values are inch sizes times 25.4: 3.175 is an eighth, 19.05 three quarters, and
  // the feeds of 127 and 31.75 are 5 and 1.25, which keeps the Z feed at a quarter as in metric
  // units.
  for (const Stored& s : {Stored{4, 50.8}, Stored{5, 25.4}, Stored{11, 12.7}, Stored{12, 3.175}, Stored{16, 19.05},
                          Stored{17, 12.7}, Stored{18, 50.8}, Stored{21, 127}, Stored{22, 31.75}}) {
    double value = 0;
    EXPECT_TRUE(macro.GetReal(s.index, value));
    EXPECT_NEAR(value, s.value, 1e-9) << s.index;
  }
}

// Compares the driver's member table with the program's own go-round object. If the ids drifted
// apart, a value put through the driver could reach the wrong member or none.
TEST(GoroundDriver, IdsMatchTheProgramsObject) {
  ExpectDriverIds<COmbrixOleGoround>(COmbrixOleGoroundDriver::kMembers);
}

}  // namespace
