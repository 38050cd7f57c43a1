// The drilling plug-ins: the flag words, the hole layouts and the rules of
// the routed cycles; the tabbed dialog with its pages (page area, enabling,
// depth synchronisation, a page that cannot be left); the point list; and
// the modules loaded through the program's external-command host with a
// scripted user, down to the posted NC text.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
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
#include "core/Settings.h"
#include "core/TempFile.h"
#include "gui/Dialog.h"
#include "model/CLdata.h"
#include "model/ClCycle.h"
#include "model/ClProgram.h"
#include "model/RunFlags.h"
#include "ncops/NcToolOps.h"
#include "operations/DrillCycle.h"
#include "operations/PocketCycle.h"
#include "plugin/DrillPages.h"
#include "plugin/DrillPointList.h"
#include "plugin/DrillWorker.h"
#include "post/PPRdata.h"
#include "postrun/PostDriver.h"
#include "postrun/PostProcessor.h"
#include "testing/OperationTestDocument.h"
#include "testing/PluginHostTesting.h"
#include "toolpath/Geometry.h"

using namespace tessaly_plugin;
using namespace plugin_testing;

namespace {

// Renders each hole as one "x y" text, so a whole layout compares as a list. The order of the
// holes counts, because it is the drilling order.
std::vector<std::string> Texts(const std::vector<HolePoint>& holes) {
  std::vector<std::string> out;
  for (const HolePoint& h : holes) out.push_back(Fixed(h.x) + " " + Fixed(h.y));
  return out;
}

// Each row gives a page kind, the ticked options and the word they must encode to. The same word
// must then survive a decode and a second encode.
TEST(DrillRules, FlagWordsAreBuiltFromScratch) {
  struct Case {
    DrillCycleKind kind;
    DrillPageValues values;
    BOOL traverse;
    int word;
  };
  DrillPageValues all;
  // Every option is ticked, even those a kind does not have, so an encoder that forgets to mask by
  // kind sets a bit the table does not expect.
  all.enable = all.selectOnly = all.coolant = all.dwell = all.peck = all.noReverse = all.drillCycle = all.climb = 1;
  all.dwellTime = 99;
  all.peckCount = 100;
  // No option is ticked, but the two numbers are set. This shows that the numbers travel
  // independently of their tick boxes.
  DrillPageValues none;
  none.dwellTime = 7;
  none.peckCount = 3;
  // The low bits hold the options, the peck count starts at bit 16 and the dwell time at bit 24.
  // With 100 pecks and a dwell of 99, Drill gets (100 << 16) | (99 << 24). Ream has neither
  // option, so it drops both numbers as well as their bits.
  const Case cases[] = {
      // Each kind keeps only the options its page has, the traverse bit in every word.
      {DrillCycleKind::CentreDrill, all, TRUE, 0x1 | 0x2 | 0x4 | 0x10 | 0x40 | (99 << 24)},
      {DrillCycleKind::Drill, all, TRUE, 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | (100 << 16) | (99 << 24)},
      {DrillCycleKind::Ream, all, FALSE, 0x1 | 0x2 | 0x10},
      {DrillCycleKind::Bore, all, FALSE, 0x1 | 0x2 | 0x4 | 0x10 | 0x80 | (99 << 24)},
      {DrillCycleKind::BoreEx, all, TRUE, 0x1 | 0x2 | 0x10 | 0x40 | 0x100},
      {DrillCycleKind::Tap, all, FALSE, 0x1 | 0x2 | 0x10 | 0x20},
      // Unticked options keep the typed dwell time and peck count.
      {DrillCycleKind::PreDrill, none, TRUE, 0x40 | (3 << 16) | (7 << 24)},
  };
  for (const Case& c : cases) {
    const int word = EncodeCycleFlags(c.kind, c.values, c.traverse);
    EXPECT_EQ(word, c.word) << static_cast<int>(c.kind);
    // Bits 9 to 15 lie between the highest option, 0x100, and the peck count, and must stay clear
    // for every kind.
    EXPECT_EQ(word & 0xFE00, 0);
    // Read back, the page shows what was stored.
    const DrillPageValues back = DecodeCycleFlags(word);
    // The words are compared, not the page values: encoding has already dropped options the kind
    // lacks, so the decoded values may rightly differ from the ones put in.
    EXPECT_EQ(EncodeCycleFlags(c.kind, back, c.traverse), word);
  }
  EXPECT_EQ(DwellTimeOf(EncodeCycleFlags(DrillCycleKind::Drill, all, FALSE)), 99);
  EXPECT_EQ(PeckCountOf(EncodeCycleFlags(DrillCycleKind::Drill, all, FALSE)), 100);
}

// A grid is walked by rows or by columns, whichever path is shorter, and every second line runs
// backwards so that the tool never returns empty to the start of a line.
TEST(DrillRules, GridOrdersAndPitchCircle) {
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  const double c60 = std::cos(M_PI / 3), s60 = std::sin(M_PI / 3);
  // Turns a point by 30 degrees about the origin, which is also the first hole. For example (10,
  // 0) becomes about (8.66, 5).
  auto turned = [&](double x, double y) { return Fixed(x * c30 - y * s30) + " " + Fixed(x * s30 + y * c30); };
  struct Case {
    int n1, n2;
    double p1, p2, angle, skew;
    std::vector<std::string> holes;
  };
  // The cost is the length of the whole path. For 3 by 2 at 25, rows cost 2 * 50 + 25 and columns
  // 3 * 25 + 50, both 125, and the tie goes to rows. For 3 by 3 at 50 and 10, columns cost 3 * 20
  // + 100 = 160 and rows 3 * 100 + 20 = 320. A count of 0 in either direction yields no holes at
  // all.
  const Case cases[] = {
      // Equal costs (125 each): rows, serpentine.
      {3, 2, 25, 25, 0, 90, {"0 0", "25 0", "50 0", "50 25", "25 25", "0 25"}},
      // Columns are shorter (160 against 320).
      {3, 3, 50, 10, 0, 90,
       {"0 0", "0 10", "0 20", "50 20", "50 10", "50 0", "100 0", "100 10", "100 20"}},
      // Turned about the first hole.
      {2, 2, 10, 10, 30, 90, {"0 0", turned(10, 0), turned(10, 10), turned(0, 10)}},
      // A parallelogram.
      {2, 2, 10, 10, 0, 60,
       {"0 0", "10 0", Fixed(10 + 10 * c60) + " " + Fixed(10 * s60), Fixed(10 * c60) + " " + Fixed(10 * s60)}},
      {1, 1, 25, 25, 0, 90, {"0 0"}},
      {0, 3, 25, 25, 0, 90, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.n1 << "x" << c.n2);
    EXPECT_EQ(Texts(GridHoles(c.n1, c.n2, c.p1, c.p2, c.angle, c.skew)), c.holes);
  }
  // Eight holes on a diameter of 100 lie 45 degrees apart at radius 50, so the diagonal ones have
  // both coordinates at about 35.36. The list starts at angle 0 and runs anticlockwise.
  const double r = 50 * std::sqrt(0.5);
  const std::vector<std::string> ring = {"50 0",  Fixed(r) + " " + Fixed(r),   "0 50",  Fixed(-r) + " " + Fixed(r),
                                         "-50 0", Fixed(-r) + " " + Fixed(-r), "0 -50", Fixed(r) + " " + Fixed(-r)};
  EXPECT_EQ(Texts(PitchCircleHoles(8, 100, 0)), ring);
}

TEST(DrillRules, CannedCycleTypesAndCounterBorePasses) {
  using K = DrillCycleKind;
  // The peck flag alone does not make a peck cycle: the centre drill ignores it, and only the
  // drill on the next line turns it into "PeckDrill".
  EXPECT_STREQ(CannedCycleType(K::CentreDrill, DCF_PECK), "Drill");
  EXPECT_STREQ(CannedCycleType(K::Drill, DCF_PECK), "PeckDrill");
  EXPECT_STREQ(CannedCycleType(K::PreDrill, 0), "Drill");
  EXPECT_STREQ(CannedCycleType(K::Ream, 0), "Ream");
  // A counter bore's cycle type depends on its flag: with the drill cycle chosen it is "Drill",
  // without it "Bore".
  EXPECT_STREQ(CannedCycleType(K::Bore, DCF_DRILL_CYCLE), "Drill");
  EXPECT_STREQ(CannedCycleType(K::Bore, 0), "Bore");
  EXPECT_STREQ(CannedCycleType(K::Tap, 0), "Tap");
  // An exact multiple still gets a further pass: 28 at 14 a cut is two full cuts but counts as 3.
  // A depth of less than one cut, 8 at 14, counts as 1.
  EXPECT_EQ(CounterBorePasses(28, 14), 3);
  EXPECT_EQ(CounterBorePasses(8, 14), 1);
  // A cut depth of 0 is one pass, not a division by zero.
  EXPECT_EQ(CounterBorePasses(8, 0), 1);
}

// The driver tables hold fixed member ids, so they must agree with the ids the program's own
// objects give out. After a change to an object's members, this is the test that shows a table
// left behind.
TEST(DrillDrivers, IdsMatchTheProgramsObjects) {
  ExpectDriverIds<COmbrixOleCannedCycle>(COmbrixOleCannedCycleDriver::kMembers);
  ExpectDriverIds<COmbrixOlePocket>(CCounterBorePocketDriver::kMembers);
  COmbrixOleSelectTool selection;
  DISPID id = -1;
  EXPECT_EQ(selection.GetIDOfName("Coolant", id), S_OK);
  EXPECT_EQ(id, kSelectToolCoolant);
}

}  // namespace

namespace {

// The casts are to references, so a dialog or page of another type throws at once instead of
// handing a null pointer to the test.
CDataDlg& Main(CModalDialogRun& d) { return dynamic_cast<CDataDlg&>(d.Items()); }
// The index is the tab position, which depends on the layout: tab 5 is the tap on the grid, but
// the second counter bore with free points, where the tap moves to 6.
CDrillCyclePage& Page(CDataDlg& dlg, int tab) { return dynamic_cast<CDrillCyclePage&>(*dlg.m_tabs.GetPageAt(tab)); }

// Types a field and lets it lose the focus, as the user leaving it.
void TypeAndLeave(CDialog& dialog, int id, const char* text) {
  // The order matters: the text goes in first, then the field is marked as modified, and only then
  // does the focus message make the dialog read it. The low word of the message carries the
  // control id and the high word the notification.
  dialog.SetItemText(id, text);
  dialog.SetItemModify(id, true);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_KILLFOCUS), 0);
}

// One fixture serves all three layouts, since each test picks its module by the DLL name it gives
// to the macro: Array for the grid, Scatter for free points, Ring for the pitch circle.
class PointboreTest : public PluginHostTest {
 protected:
  PointboreTest() : PluginHostTest("pointbore", TESSALY_EXTERNAL_COMMANDS_DIR) {}
};

// Reads the end point of each element of a pattern in stored order. A missing pattern and one
// without elements both give an empty list, so a test for absence has to ask FindGeometry itself.
std::vector<std::string> PatternPointsOf(COmbrixDoc& document, const char* name) {
  std::vector<std::string> out;
  CGeometry* g = document.FindGeometry(name, CGeometry::kPattern);
  if (!g) return out;
  for (POSITION pos = g->GetHeadPosition(); pos;) {
    const C3dPoint p = g->GetNext(pos)->GetEndPoint();
    out.push_back(Fixed(p.x) + " " + Fixed(p.y));
  }
  return out;
}

TEST_F(PointboreTest, GridWithDefaultsDrillsAndTapsSixHoles) {
  COmbrixDoc document;
  // The machine kind must be set before the command runs: a document without one defines no tools
  // and the edit ends as cancelled. The clear plane of 50 matches the Z50.0 in the posted moves
  // after each G80.
  document.m_MachineTool.SetMachineType(1);
  document.m_MachineTool.dblClearPlane = 50;
  CNC_Macro macro("PointboreArray.dll");
  user.actions = {[](CModalDialogRun& d) {
    Grab(Main(d), "pointbore_grid.png");
    d.PressButton(IDOK);
  }};
  int pick = 0, option = 0;
  // Edit gives 1 when the dialog was accepted and its commands were routed, and 2 when it was
  // cancelled or the routing was refused.
  ASSERT_EQ(macro.Edit(&document, pick, option, TRUE), 1) << ::testing::PrintToString(MessageIds());
  EXPECT_EQ(macro.m_strDescription, "Drill & Tap GRID");
  EXPECT_EQ(macro.m_nDataVersion, 1);
  CString name;
  EXPECT_TRUE(macro.GetString(66, name));
  EXPECT_EQ(name, "Szyk_0");
  long holes = 0;
  // Parameter 64 is the count along the first direction, 3, not the total: the 3 by 2 grid has six
  // holes.
  EXPECT_TRUE(macro.GetInt(64, holes));
  EXPECT_EQ(holes, 3);

  // Three tools: centre drill, drill and tap, numbered from the first slot.
  std::vector<std::string> tools;
  for (CNC_Data* op : macro.m_toolList)
    if (auto* t = dynamic_cast<CNC_DefineTool*>(op)) tools.push_back(std::to_string(t->nToolNumber) + " " + t->m_Tool.m_strDescription.str());
  // The tool number follows the tab, not the count of enabled cycles: tabs 0, 2 and 5 give tools
  // 1, 3 and 6, and the disabled cycles between them leave gaps.
  EXPECT_EQ(tools, (std::vector<std::string>{"1 Centre Drill", "3 Twist Drill", "6 Tap"}));

  // A selection and a cycle per enabled cycle, on the pattern, then home.
  std::vector<std::string> commands;
  // Flattens each command to one line of text, so tool, speed, feed, pattern, depth and order are
  // checked together. A command that is neither a selection nor a cycle appears by its operation
  // name.
  for (CNC_Data* op : macro.m_commandList) {
    if (auto* s = dynamic_cast<CNC_SelectTool*>(op)) {
      commands.push_back("T" + std::to_string(s->nTool) + " S" + Fixed(s->dSpeed) + " F" + Fixed(s->dFeed) +
                         (s->bCoolant ? " M8" : ""));
    } else if (auto* c = dynamic_cast<CNC_DrillCycle*>(op)) {
      commands.push_back("cycle " + std::to_string(c->m_nCycle) + " " + c->m_strPatterns.str() + " z" +
                         Fixed(c->m_dWorkSurface) + " d" + Fixed(c->m_dDepth) + " o" + std::to_string(c->m_nOptions));
    } else {
      CString opName;
      op->GetOpName(opName);
      commands.push_back(opName.str());
    }
  }
  EXPECT_EQ(commands.size(), 7u) << ::testing::PrintToString(commands);
  EXPECT_EQ(commands[0], "T1 S750 F225 M8");
  // The routed depth is the one on the page. In the posted text the two drills go deeper, depth 0
  // to Z-1.26 and depth 25 to Z-28.4, while the tap stays at exactly Z-25.0.
  EXPECT_EQ(commands[1], "cycle 0 Szyk_0 z0 d0 o32");
  EXPECT_EQ(commands[2], "T3 S750 F225 M8");
  EXPECT_EQ(commands[3], "cycle 0 Szyk_0 z0 d25 o32");
  // The tap's feed is tied to its speed through the lead: 250 turns a minute at 1.75 mm a turn
  // make 437.5.
  EXPECT_EQ(commands[4], "T6 S250 F437.5 M8");
  EXPECT_EQ(commands[5], "cycle 5 Szyk_0 z0 d25 o0");
  // The pattern: six holes in rows from the first hole.
  EXPECT_EQ(PatternPointsOf(document, "Szyk_0"), (std::vector<std::string>{"0 0", "25 0", "50 0", "50 25", "25 25", "0 25"}));
  // The closing home command has an empty operation name, so its text is empty.
  EXPECT_EQ(commands[6], "");

  // Regenerated and posted: G81 at the six holes for the centre drill and
  // the drill, G84 for the tap.
  CCLdataList& cl = Regenerate(macro, document);
  EXPECT_TRUE(messages.Calls().empty()) << ::testing::PrintToString(MessageIds());
  EXPECT_TRUE(CheckClList(cl).empty()) << ::testing::PrintToString(CheckClList(cl));
  int drilling = 0, tapping = 0, selections = 0;
  // Counts the records by type. Each cycle is a single record for the whole pattern, so six holes
  // with three tools give two drill records and one tap record, not eighteen.
  for (CCLdata* record : cl) {
    drilling += dynamic_cast<CCL_Drill*>(record) != nullptr;
    tapping += dynamic_cast<CCL_Tap*>(record) != nullptr;
    selections += std::string(record->GetKeyword()) == "SELCTL";
  }
  EXPECT_EQ(drilling, 2);
  EXPECT_EQ(tapping, 1);
  EXPECT_EQ(selections, 3);
  const std::string nc = PostToText(cl, TESSALY_MILLING_DEFINITION, folder.Child("grid.nc"), "POINTBORE");
  // The first hole's block carries the cycle, both coordinates and the feed; later blocks give
  // only the coordinate that changes, so N10 has Y25.0 and no X. Comment lines use up a number
  // without showing it, which is why the text starts at N2 and jumps from N40 to N42.
  EXPECT_EQ(nc,
                "(Drill & Tap GRID)\n"
                "N2G17G21G40G49G80G90\n"
                "N3T1M06\n"
                "N4G00G43Z150.0H1\n"
                "N5S750M03\n"
                "N6M08\n"
                "N7G81G99X0.0Y0.0Z-1.26R0.0F225\n"
                "N8X25.0Z-1.26R0.0\n"
                "N9X50.0Z-1.26R0.0\n"
                "N10Y25.0Z-1.26R0.0\n"
                "N11X25.0Z-1.26R0.0\n"
                "N12X0.0Z-1.26R0.0\n"
                "N13G80\n"
                "N14G00X0.0Y25.0Z50.0\n"
                "N15T3M06\n"
                "N16G00G43Z150.0H3\n"
                "N17S750M03\n"
                "N18M08\n"
                "N19G81G99X0.0Y0.0Z-28.4R0.0F225\n"
                "N20X25.0Z-28.4R0.0\n"
                "N21X50.0Z-28.4R0.0\n"
                "N22Y25.0Z-28.4R0.0\n"
                "N23X25.0Z-28.4R0.0\n"
                "N24X0.0Z-28.4R0.0\n"
                "N25G80\n"
                "N26G00X0.0Y25.0Z50.0\n"
                "N27T6M06\n"
                "N28G00G43Z150.0H6\n"
                "N29S250M03\n"
                "N30M08\n"
                "N31G84G99X0.0Y0.0Z-25.0R0.0F437.5\n"
                "N32X25.0Z-25.0R0.0\n"
                "N33X50.0Z-25.0R0.0\n"
                "N34Y25.0Z-25.0R0.0\n"
                "N35X25.0Z-25.0R0.0\n"
                "N36X0.0Z-25.0R0.0\n"
                "N37G80\n"
                "N38G00X0.0Y25.0Z50.0\n"
                "N39G40G49G80G91G28Z0\n"
                "N40G90\n"
                "(Drill & Tap GRID : Ends)\n"
                "N42M30\n");
  // The records are released here by the test, after posting has finished reading them.
  DeleteClList(cl);
}

}  // namespace

namespace {

TEST_F(PointboreTest, TabbedPagesAreaCaptionsEnablingAndDepths) {
  CNC_Macro macro("PointboreArray.dll");
  // The checks run inside the dialog script, where a failed ASSERT leaves only the lambda. The
  // flag, set near the script's end, proves to the outer test that the checks ran through.
  bool checked = false;
  user.actions = {[&](CModalDialogRun& d) {
    CDataDlg& dlg = Main(d);
    CTabCtrlEx& tabs = dlg.m_tabs;
    EXPECT_EQ(Captions(tabs), (std::vector<std::string>{"Nawiertak", "Pre - Drill", "Wiertło", "Rozwiertak",
                                                         "Pogłębiacz", "Gwintownik"}));
    // The page area: inset by 5, and by the tabs' extent on their side.
    struct Side {
      DWORD style;
      int left, top, right, bottom;  // extra beyond 5: 'w' tabs width, 'h' tabs height
    };
    // In the Windows headers TCS_BOTTOM and TCS_RIGHT share one value, so TCS_VERTICAL decides
    // which side is meant. Each row names the single edge that gives up room for the tabs.
    const Side sides[] = {{0, 0, 1, 0, 0}, {TCS_BOTTOM, 0, 0, 0, 1}, {TCS_VERTICAL, 1, 0, 0, 0},
                          {TCS_VERTICAL | TCS_RIGHT, 0, 0, 1, 0}};
    for (const Side& s : sides) {
      // A separate control is made and destroyed for each style, so the dialog's own tabs and
      // pages stay as they were.
      CTabCtrlEx probe;
      RECT area{0, 0, 400, 300};
      ASSERT_TRUE(probe.Create(WS_VISIBLE | s.style, area, &dlg, 2000));
      probe.InsertItem(0, "Nawiertak");
      probe.InsertItem(1, "Pre - Drill");
      RECT t, page, client;
      probe.GetTabsRect(&t);
      probe.GetPageRect(&page);
      probe.GetClientRect(&client);
      const int w = t.right - t.left, h = t.bottom - t.top;
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
      const bool vertical = s.style & TCS_VERTICAL;
      EXPECT_EQ(page.left, client.left + 5 + (s.left ? w : 0)) << s.style;
      EXPECT_EQ(page.top, client.top + 5 + (s.top ? h : 0)) << s.style;
      EXPECT_EQ(page.right, client.right - 5 - (s.right ? w : 0)) << s.style;
      EXPECT_EQ(page.bottom, client.bottom - 5 - (s.bottom ? h : 0)) << s.style;
      EXPECT_EQ(vertical, w < h) << s.style;
      probe.DestroyWindow();
    }
    // The first page is on show over the display area, the others hidden.
    RECT area;
    tabs.GetPageRect(&area);
    RECT shown;
    tabs.GetPageAt(0)->GetClientRect(&shown);
    EXPECT_EQ(shown.right - shown.left, area.right - area.left);
    EXPECT_EQ(tabs.GetCurrentPage(), tabs.GetPageAt(0));
    // Pages not on show are disabled as well as hidden, and only the current one accepts input.
    EXPECT_TRUE(tabs.GetPageAt(0)->IsWindowEnabled());
    EXPECT_FALSE(tabs.GetPageAt(1)->IsWindowEnabled());

    // Enabling: the values stay while greyed.
    struct Rule {
      int tab, id;
      bool whenOn, whenOff;
    };
    // The two states are for the page's cycle switched on and off. A field can stay grey even when
    // the cycle is on, because it waits for its own tick box: 1021 needs the dwell option and 1022
    // the peck option.
    const Rule rules[] = {
        {0, 1014, true, false}, {0, 1021, false, false}, {0, 1011, true, false}, {2, 1022, false, false},
        {2, 1012, true, false}, {4, 1011, false, false},  {4, 1024, true, false}, {5, 1011, true, false},
        {5, 1020, true, false},
    };
    CDrillCyclePage& bore = Page(dlg, 4);
    bore.SendMessage(WM_COMMAND, MAKEWPARAM(1008, BN_CLICKED), 0);  // the counter bore on
    for (const Rule& r : rules) {
      CDrillCyclePage& page = Page(dlg, r.tab);
      ASSERT_TRUE(tabs.ChooseTab(r.tab));
      // Every round starts with the cycle on, switches it off and then on again. The pages visited
      // are therefore left enabled, which the counter bore checks after the loop rely on.
      if (!page.m_options.enable) page.SendMessage(WM_COMMAND, MAKEWPARAM(1008, BN_CLICKED), 0);
      EXPECT_EQ(page.IsItemEnabled(r.id), r.whenOn) << r.tab << " " << r.id;
      const CString before = page.GetItemText(1014);
      page.SendMessage(WM_COMMAND, MAKEWPARAM(1008, BN_CLICKED), 0);
      EXPECT_EQ(page.IsItemEnabled(r.id), r.whenOff) << r.tab << " " << r.id;
      EXPECT_EQ(page.GetItemText(1014), before);
      page.SendMessage(WM_COMMAND, MAKEWPARAM(1008, BN_CLICKED), 0);
    }
    // The counter bore's dwell comes with the drill cycle only; the bit stays.
    ASSERT_TRUE(tabs.ChooseTab(4));
    // Control 1024 chooses the drill cycle, which frees the dwell box 1011, and ticking that frees
    // the time field 1021. Choosing 1025 greys both again, yet the stored dwell option remains 1.
    bore.SendMessage(WM_COMMAND, MAKEWPARAM(1024, BN_CLICKED), 0);
    EXPECT_TRUE(bore.IsItemEnabled(1011));
    bore.SendMessage(WM_COMMAND, MAKEWPARAM(1011, BN_CLICKED), 0);
    EXPECT_TRUE(bore.IsItemEnabled(1021));
    bore.SendMessage(WM_COMMAND, MAKEWPARAM(1025, BN_CLICKED), 0);
    EXPECT_FALSE(bore.IsItemEnabled(1011));
    EXPECT_FALSE(bore.IsItemEnabled(1021));
    EXPECT_EQ(bore.m_options.dwell, 1);

    // The total depth moves the pre-drill, drill, ream and tap; a drill
    // page's depth moves the total and the others.
    struct Depths {
      int tab;  // -1 the main dialog
      const char* typed;
      double total;
      std::vector<double> pages;
    };
    // The cases build on each other, each starting from the depths the last one left. The centre
    // drill stays at 0 and the counter bore at 8 throughout, because neither takes part in the
    // synchronisation.
    const Depths depths[] = {
        {-1, "40", 40, {0, 40, 40, 40, 8, 40}},
        {2, "30", 30, {0, 30, 30, 30, 8, 30}},
        {1, "12", 12, {0, 12, 12, 12, 8, 12}},
    };
    for (const Depths& c : depths) {
      if (c.tab < 0) TypeAndLeave(dlg, 1022, c.typed);
      else TypeAndLeave(Page(dlg, c.tab), 1020, c.typed);
      EXPECT_EQ(dlg.m_dblTotalDepth, c.total);
      // The typed number comes back formatted with its unit, so "40" is shown as "40. mm".
      EXPECT_EQ(dlg.GetItemText(1022), CString::Formatted("%s. mm", c.typed));
      for (int tab = 0; tab < 6; ++tab) {
        EXPECT_EQ(Page(dlg, tab).m_dblDepth, c.pages[static_cast<size_t>(tab)]) << c.typed << " tab " << tab;
        if (tab != c.tab && c.pages[static_cast<size_t>(tab)] == c.total) {
          EXPECT_EQ(Page(dlg, tab).GetItemText(1020), CString::Formatted("%s. mm", c.typed));
        }
      }
    }

    // A page whose checks fail cannot be left, by a tab nor by OK.
    ASSERT_TRUE(tabs.ChooseTab(2));
    EXPECT_EQ(tabs.GetCurrentPage(), tabs.GetPageAt(2));
    // The text is set without a focus message, so the value is first checked when the page is
    // about to be left. 9999.5 is over the limit, and the message must name that limit.
    Page(dlg, 2).SetItemText(1020, "9999.5");
    messages.Clear();
    EXPECT_FALSE(tabs.ChooseTab(3));
    EXPECT_EQ(tabs.GetCurSel(), 2);
    EXPECT_EQ(tabs.GetCurrentPage(), tabs.GetPageAt(2));
    ASSERT_EQ(messages.Calls().size(), 1u);
    EXPECT_NE(messages.Calls()[0].text.Find("9999"), -1) << messages.Calls()[0].text.str();
    d.PressButton(IDOK);
    EXPECT_FALSE(d.IsEnded());
    // A valid depth has to be restored first, or the page would go on refusing every change of
    // tab, and the hole count below could not be tested on its own.
    Page(dlg, 2).SetItemText(1020, "25");
    EXPECT_TRUE(tabs.ChooseTab(5));
    Grab(dlg, "pointbore_tap.png");
    // A hole count beyond the spin's range is refused on OK.
    dlg.SetItemText(1018, "1000");
    d.PressButton(IDOK);
    EXPECT_FALSE(d.IsEnded());
    checked = true;
    // OK has just been refused, so only Cancel can end the dialog. That is why the edit gives 2
    // and routes no commands.
    d.PressButton(IDCANCEL);
  }};
  int pick = 0, option = 0;
  EXPECT_EQ(macro.Edit(&doc, pick, option, TRUE), 2);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(macro.m_commandList.IsEmpty());
}

}  // namespace

namespace {

// Puts the shown texts and the stored point of each row side by side, so a row that moves without
// its point, or the reverse, shows up as a difference.
std::vector<std::string> Rows(CEditListCtrl& list) {
  std::vector<std::string> out;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    HolePoint p;
    list.GetPoint(row, p);
    out.push_back(list.GetItemText(row, 0).str() + "|" + list.GetItemText(row, 1).str() + "|" +
                  list.GetItemText(row, 2).str() + "|" + Fixed(p.x) + " " + Fixed(p.y));
  }
  return out;
}

TEST(DrillPointList, InsertDeleteRenumberAndDrag) {
  ASSERT_TRUE(EnsureWidgetApplication());
  // No host runs in this test to supply the display formats, so they are stored by hand. The
  // expected "1. mm" texts depend on them.
  StoreDisplayParams(1.0, FALSE, 0, 3, "mm", 3, "Deg", 3, "mm/rev", 1, "mm/min", 0, "rpm", 1, "m/min");
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "", WS_POPUP, 0, 0, 400, 300, nullptr));
  CEditListCtrl list;
  RECT r{0, 0, 400, 300};
  ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, r, &parent, 1023));
  for (int c = 0; c < 3; ++c) list.InsertColumn(c, "", LVCFMT_LEFT, 100);
  EXPECT_NE(list.ClipboardFormat(), 0u);

  list.SetPoints({{1, 1}, {2, 2}, {3, 3}});
  // Filling the list from stored points is not an edit, so the modified flag stays clear.
  EXPECT_FALSE(list.IsModified());
  EXPECT_EQ(Rows(list), (std::vector<std::string>{" 1|1. mm|1. mm|1 1", " 2|2. mm|2. mm|2 2", " 3|3. mm|3. mm|3 3"}));

  // Insert after the focused row, numbers follow; with none focused at the end.
  list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  list.InsertPointAt({9, 8});
  EXPECT_TRUE(list.IsModified());
  EXPECT_EQ(Rows(list), (std::vector<std::string>{" 1|1. mm|1. mm|1 1", " 2|9. mm|8. mm|9 8", " 3|2. mm|2. mm|2 2",
                                                   " 4|3. mm|3. mm|3 3"}));
  // Delete the selected row: its point goes, the rest renumber.
  list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  // The flag is cleared so that the check after the deletion proves that deleting sets it, not the
  // earlier insertion.
  list.SetModified(FALSE);
  list.DeleteSelected();
  EXPECT_TRUE(list.IsModified());
  EXPECT_EQ(Rows(list), (std::vector<std::string>{" 1|1. mm|1. mm|1 1", " 2|9. mm|8. mm|9 8", " 3|3. mm|3. mm|3 3"}));
  // Focus is taken from all three remaining rows, leaving the insertion no row to follow, so the
  // new point goes to the end.
  list.SetItemState(0, 0, LVIS_FOCUSED | LVIS_SELECTED);
  list.SetItemState(1, 0, LVIS_FOCUSED | LVIS_SELECTED);
  list.SetItemState(2, 0, LVIS_FOCUSED | LVIS_SELECTED);
  list.InsertPointAt({4, 4});
  EXPECT_EQ(Rows(list).back(), " 4|4. mm|4. mm|4 4");

  // Drag row 3 above row 1: numbers 1..n again, points in the new order,
  // the modified flag untouched.
  list.SetModified(FALSE);
  // Rows count from 0, so this picks up the row numbered 3. While dragged it keeps that number
  // behind a star, and the numbering is made anew only when the drag ends.
  list.BeginDrag(2);
  list.DragOver(1);
  EXPECT_EQ(list.GetItemText(1, 0), "*3");
  list.DragOver(0);
  list.EndDrag();
  EXPECT_FALSE(list.IsModified());
  EXPECT_EQ(Rows(list), (std::vector<std::string>{" 1|3. mm|3. mm|3 3", " 2|1. mm|1. mm|1 1", " 3|9. mm|8. mm|9 8",
                                                   " 4|4. mm|4. mm|4 4"}));
  HolePoint none;
  // With four rows the last valid index is 3. Index 4 is reported as a failure.
  EXPECT_FALSE(list.GetPoint(4, none));
  list.DestroyWindow();
  parent.DestroyWindow();
}

TEST_F(PointboreTest, FreePointsNeedAPatternThenDrillItsPoints) {
  CNC_Macro macro("PointboreScatter.dll");
  bool refused = false;
  user.actions = {[&](CModalDialogRun& d) {
    CDataDlg& dlg = Main(d);
    EXPECT_EQ(Captions(dlg.m_tabs), (std::vector<std::string>{"Nawiertak", "Pre - Drill", "Wiertło", "Rozwiertak",
                                                               "Counter Bore 1", "Counter Bore 2", "Gwintownik"}));
    EXPECT_EQ(dlg.GetItemText(1057), "Szyk_0");
    // No such pattern and no points: refused, the dialog stays.
    d.PressButton(IDOK);
    EXPECT_FALSE(d.IsEnded());
    refused = MessageIds() == std::vector<UINT>{IDS_DRILL_NO_PATTERN};
    // Nothing is focused in the list yet, and the points are expected in the pattern in the order
    // they were entered, which is also the order of the pockets.
    dlg.PointList()->InsertPointAt({10, 20});
    dlg.PointList()->InsertPointAt({30, 40});
    // The second counter bore as a pocket at every point.
    CDrillCyclePage& bore = Page(dlg, 5);
    ASSERT_TRUE(dlg.m_tabs.ChooseTab(5));
    bore.SetItemCheck(1008, 1);
    bore.SendMessage(WM_COMMAND, MAKEWPARAM(1008, BN_CLICKED), 0);
    bore.SetItemText(1020, "28");
    Grab(dlg, "pointbore_points.png");
    d.PressButton(IDOK);
  }};
  int pick = 0, option = 0;
  ASSERT_EQ(macro.Edit(&doc, pick, option, TRUE), 1) << ::testing::PrintToString(MessageIds());
  EXPECT_TRUE(refused);
  EXPECT_EQ(PatternPointsOf(doc, "Szyk_0"), (std::vector<std::string>{"10 20", "30 40"}));
  // Free points store a newer parameter version than the grid, because this layout has a second
  // counter bore. Its diameter is the parameter 72 read below.
  EXPECT_EQ(macro.m_nDataVersion, 2);
  double diameter = 0;
  EXPECT_TRUE(macro.GetReal(72, diameter));
  EXPECT_EQ(diameter, 25);
  std::vector<std::string> ops;
  // A drill cycle covers the whole pattern in one command, while a pocket has a centre of its own,
  // so the two points need two pocket commands after the single selection of tool 6.
  for (CNC_Data* op : macro.m_commandList) {
    if (auto* p = dynamic_cast<CNC_PocketCycle*>(op))
      ops.push_back("pocket " + p->m_strContour.str() + " " + std::to_string(p->m_nPasses) + " " +
                    Fixed(p->m_ptCentre.x) + " " + Fixed(p->m_ptCentre.y) + " d" + Fixed(p->m_dDiameter));
    else if (auto* c = dynamic_cast<CNC_DrillCycle*>(op))
      ops.push_back("cycle " + std::to_string(c->m_nCycle));
    else if (auto* s = dynamic_cast<CNC_SelectTool*>(op))
      ops.push_back("T" + std::to_string(s->nTool));
    else
      ops.push_back("home");
  }
  // 28 deep at 14 a cut: three passes.
  EXPECT_EQ(ops, (std::vector<std::string>{"T1", "cycle 0", "T3", "cycle 0", "T6", "pocket Szyk_0 3 10 20 d25",
                                           "pocket Szyk_0 3 30 40 d25", "home"}));
}

// Builds a version 1 parameter set by hand, with six cycles and no second counter bore, and checks
// that each value reaches the right page.
TEST_F(PointboreTest, VersionOneParametersLoadWithTheSecondCounterBoreDefaults) {
  CNC_Macro macro("PointboreScatter.dll");
  macro.m_nDataVersion = 1;
  macro.SetString(0, "Stary");
  macro.SetReal(1, 0);
  macro.SetReal(2, 3);
  macro.SetReal(3, 20);
  // Each cycle takes nine parameters from index 4 on: the tool, the flag word and seven reals. The
  // last block starts at 4 + 9 * 5 = 49 and ends at 57, so the next values begin at 58. Every
  // number encodes its own cycle and slot, which makes a shifted index visible.
  for (int i = 0; i < 6; ++i) {
    const long base = 4 + 9 * i;
    macro.SetInt(base, 10 + i);
    macro.SetInt(base + 1, i == 5 ? (DCF_ENABLE | DCF_NO_REVERSE | (1 << 16)) : (1 << 16));
    for (int k = 2; k < 9; ++k) macro.SetReal(base + k, 100 * i + k);
  }
  for (int k = 0; k < 4; ++k) macro.SetReal(58 + k, 7 + k);
  macro.SetInt(62, 5);
  CGeometry* pattern = nullptr;
  (void)pattern;
  bool checked = false;
  user.actions = {[&](CModalDialogRun& d) {
    CDataDlg& dlg = Main(d);
    EXPECT_EQ(dlg.m_strPattern, "Stary");
    // The sixth stored cycle must land on tab 6, past the inserted counter bore: its tool is 10 +
    // 5 = 15 and its depth 100 * 5 + 2 = 502.
    CDrillCyclePage& tap = Page(dlg, 6);
    EXPECT_EQ(tap.m_nTool, 15);
    EXPECT_EQ(tap.m_dblDepth, 502);
    EXPECT_EQ(tap.m_options.noReverse, 1);
    CDrillCyclePage& second = Page(dlg, 5);
    // Version 1 has nothing stored for this page, so it shows its defaults and stays switched off.
    // An old command therefore gains no extra operation when it is loaded.
    EXPECT_EQ(second.m_dblDiameter, 12);
    EXPECT_EQ(second.m_dblCounterBore, 25);
    EXPECT_EQ(second.m_options.enable, 0);
    checked = true;
    d.PressButton(IDCANCEL);
  }};
  int pick = 0, option = 0;
  // FALSE makes the edit start from the stored parameters, where the tests of a new command pass
  // TRUE.
  EXPECT_EQ(macro.Edit(&doc, pick, option, FALSE), 2);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(MessageIds().empty()) << ::testing::PrintToString(MessageIds());
}

TEST_F(PointboreTest, RefusedToolRoutesNothingAndRemovesTheNewPattern) {
  COmbrixDoc document;  // a machine of no kind defines no tool
  CNC_Macro macro("PointboreRing.dll");
  int pick = 0, option = 0;
  user.actions = {[](CModalDialogRun& d) { d.PressButton(IDOK); }};
  // The dialog is accepted, but with no tool defined the result is the same as a cancel. Neither
  // commands nor a pattern may be left in the document.
  EXPECT_EQ(macro.Edit(&document, pick, option, TRUE), 2);
  EXPECT_TRUE(macro.m_commandList.IsEmpty());
  EXPECT_EQ(document.FindGeometry("Szyk_0", CGeometry::kPattern), nullptr);
}

TEST_F(PointboreTest, PitchCircleDefaultsAndItsDiameterLimit) {
  CNC_Macro macro("PointboreRing.dll");
  user.actions = {[&](CModalDialogRun& d) {
    CDataDlg& dlg = Main(d);
    // 10000 is just over the limit of 9999. The dialog must stay open, so that the corrected value
    // can be entered and accepted in the same run.
    dlg.SetItemText(1014, "10000");
    d.PressButton(IDOK);
    EXPECT_FALSE(d.IsEnded());
    dlg.SetItemText(1014, "100");
    Grab(dlg, "pointbore_ring.png");
    d.PressButton(IDOK);
  }};
  int pick = 0, option = 0;
  ASSERT_EQ(macro.Edit(&doc, pick, option, TRUE), 1);
  // Exactly one message in the whole run shows that the second OK passed without complaint.
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, "Wpisz liczbę z przedziału od 0. mm do 9999. mm.");
  const double r = 50 * std::sqrt(0.5);
  EXPECT_EQ(PatternPointsOf(doc, "Szyk_0"),
            (std::vector<std::string>{"50 0", Fixed(r) + " " + Fixed(r), "0 50", Fixed(-r) + " " + Fixed(r), "-50 0",
                                      Fixed(-r) + " " + Fixed(-r), "0 -50", Fixed(r) + " " + Fixed(-r)}));
  EXPECT_EQ(macro.m_strDescription, "Drill & Tap PCD");
}

}  // namespace

namespace {

// The units change the defaults and the display, but the parameters are still stored in
// millimetres: a pitch shown as 1 inch is stored as 25.4.
TEST_F(PointboreTest, InchModeTakesTheInchDefaults) {
  doc.m_nUnits = 1;
  CNC_Macro macro("PointboreArray.dll");
  CString shownPitch;
  ASSERT_EQ(Run(macro, TRUE,
                {[&](CModalDialogRun& d) {
                  // The text has to be read before OK, while the dialog still has its fields.
                  shownPitch = d.Items().GetItemText(1016);
                  d.PressButton(IDOK);
                }}),
            1);
  EXPECT_EQ(shownPitch.Left(3), "1. ");
  struct Stored {
    short index;
    double value;
  };
  // Levels, the centre drill's diameter and lead, the tap's (cycle 5) feed, the pitches.
  for (const Stored& s : {Stored{2, 3.175}, Stored{3, 25.4}, Stored{7, 6.35}, Stored{8, 0.5 * 0.4 * 6.35},
                          Stored{4 + 9 * 5 + 8, 25.4 / 13}, Stored{60, 25.4}, Stored{61, 25.4}}) {
    double value = 0;
    EXPECT_TRUE(macro.GetReal(s.index, value));
    // A tolerance is needed because values such as 25.4 / 13, the lead of 13 threads to the inch,
    // have no exact binary form.
    EXPECT_NEAR(value, s.value, 1e-9) << s.index;
  }
  long tapFlags = 0;
  EXPECT_TRUE(macro.GetInt(4 + 9 * 5 + 1, tapFlags));
  // The whole word is compared, so this also shows that the dwell time and peck count are 0 and
  // that the no-reverse option is off by default.
  EXPECT_EQ(tapFlags, DCF_ENABLE | DCF_COOLANT);
}

}  // namespace
