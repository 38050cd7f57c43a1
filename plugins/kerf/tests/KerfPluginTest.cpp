// The slot plug-ins: the dialog's checks by family, the conversions between
// each plug-in's inputs and the stored points, and the nine modules loaded
// through the program's external-command host with a scripted user: the
// outlines each builds, the stored layouts, a refused tool that changes
// nothing, the pass count, the help button, and a straight and an arc slot
// regenerated and posted through the shipped milling definition.
#include <gtest/gtest.h>
#include <QGroupBox>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "camapp/NcMacro.h"
#include "camapp/OmbrixOleCommands.h"
#include "core/DataExchange.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "gui/Wnd.h"
#include "model/RunFlags.h"
#include "ncops/NcToolOps.h"
#include "operations/Slot.h"
#include "plugin/LightGeometry.h"
#include "plugin/SlotCommand.h"
#include "testing/OperationTestDocument.h"
#include "testing/PluginHostTesting.h"

using namespace tessaly_plugin;
using namespace plugin_testing;

namespace {

// ---- The checks and conversions, without a host ----

SlotDialogValues Values(SlotPlugin plugin, double width) {
  // The width sits under a different field id in each plug-in family, so it is written through
  // widthId: 1021 in Kerfthru1, 1023 in the straight slots, 1039 in the arc slots. The tool
  // diameter is fixed at 12, which puts the limits used by the cases at 12 (the tool) and 24
  // (twice the tool).
  SlotDialogValues v;
  v.toolDiameter = 12;
  v.Geometry(SlotPluginOf(plugin).widthId) = width;
  return v;
}

// The order of the rules matters as much as the rules. Kerfbend1 with an allowance of 2.5 and no
// included angle reports the allowance; the same input without the allowance reports the angle. A
// reordered check would still refuse the input but send the user to another field.
TEST(SlotChecks, FirstFailureWinsWithItsFocus) {
  using P = SlotPlugin;
  struct Case {
    const char* what;
    P plugin;
    double width;
    std::vector<std::pair<int, double>> fields;
    double xyAllowance;
    UINT message;
    int focus;
  };
  // The limits are probed from both sides. A 16 wide slot leaves 2 on each side of the 12 tool, so
  // an allowance of 2.5 does not fit. For Kerfbend3 the ends (0, 10) and (10, 0) are 14.1421
  // apart, so a radius of 14.142 is refused and 14.2 is accepted.
  const Case cases[] = {
      // Straight slots: only the tool rule, no upper limit, no allowance rule.
      {"straight below the tool", P::Line1, 11.999, {}, 0, IDS_SLOT_TOOL_TOO_BIG, 1023},
      {"straight equal to the tool", P::Line2, 12, {}, 0, 0, 0},
      {"straight wide with allowance", P::Line3, 40, {}, 5, 0, 0},
      // Through slots: width at 1021 (by length) or 1023 (by points).
      {"through below the tool", P::Thru1, 11.999, {}, 0, IDS_SLOT_TOOL_TOO_BIG, 1021},
      {"through above twice the tool", P::Thru3, 24.001, {}, 0, IDS_SLOT_TOO_WIDE, 1021},
      {"through twice the tool", P::Thru2, 24, {}, 0, 0, 0},
      {"through allowance", P::Thru2, 12, {}, 0.001, IDS_SLOT_ALLOWANCE_TOO_BIG, 1027},
      // Arc slots.
      {"arc below the tool", P::Bend3, 11.999, {{1023, 0}}, 0, IDS_SLOT_TOOL_TOO_BIG, 1039},
      {"arc allowance", P::Bend1, 16, {{1021, 10}}, 2.5, IDS_SLOT_ALLOWANCE_TOO_BIG, 1027},
      {"arc centre on the start", P::Bend1, 16, {{1023, 90}}, 0, IDS_SLOT_SAME_CENTRE, 1010},
      {"arc no included angle", P::Bend1, 16, {{1021, 10}}, 0, IDS_SLOT_TOO_SMALL, 1023},
      {"arc radius 0", P::Bend2, 16, {{1023, 90}}, 0, IDS_SLOT_NO_RADIUS, 1021},
      {"arc negative included angle", P::Bend2, 16, {{1021, 10}, {1023, -1}}, 0, IDS_SLOT_TOO_SMALL, 1023},
      {"ends: radius 0", P::Bend3, 16, {{1021, 0}, {1022, 10}, {1010, 10}}, 0, IDS_SLOT_NO_RADIUS, 1023},
      {"ends: same points", P::Bend3, 16, {{1023, 5}}, 0, IDS_SLOT_SAME_ENDS, 1023},
      {"ends: radius below the chord", P::Bend3, 16, {{1022, 10}, {1010, 10}, {1023, 14.142}}, 0,
       IDS_SLOT_TOO_SMALL, 1010},
      {"ends: radius above the chord", P::Bend3, 16, {{1022, 10}, {1010, 10}, {1023, 14.2}}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotDialogValues v = Values(c.plugin, c.width);
    v.xyAllowance = c.xyAllowance;
    for (const auto& [id, value] : c.fields) v.Geometry(id) = value;
    // Starts at 0 because the accepted cases expect 0, which shows that no field is picked out
    // when nothing is wrong.
    int focus = 0;
    EXPECT_EQ(CheckSlotValues(SlotPluginOf(c.plugin), v, &focus), c.message);
    EXPECT_EQ(focus, c.focus);
  }
  // A zero width with a zero tool passes the tool rule and stops at 17027.
  SlotDialogValues v = Values(SlotPlugin::Thru1, 0);
  v.toolDiameter = 0;
  int focus = 0;
  EXPECT_EQ(CheckSlotValues(SlotPluginOf(SlotPlugin::Thru1), v, &focus), IDS_SLOT_NO_WIDTH);
  EXPECT_EQ(focus, 1021);
}

// The last value changes its meaning with the plug-in: the slot's angle for Kerfline3 and the
// through slots, the included angle for Kerfbend1 and Kerfbend2, the radius for Kerfbend3, and 0
// for Kerfline1 and Kerfline2.
struct Stored {
  double sx, sy, cx, cy, ex, ey, tenth;
};

Stored Points(const CSlotWorker& w) {
  return {w.m_dStartX, w.m_dStartY, w.m_dCentreX, w.m_dCentreY, w.m_dEndX, w.m_dEndY, w.m_dTenth};
}

// FromDialog turns the typed fields into stored points and ToDialog has to recover the fields from
// those points alone, so both directions are checked on the same worker. A change to one
// conversion needs the matching change in the other.
TEST(SlotVariants, InputsBecomeTheThreePointsAndBack) {
  using P = SlotPlugin;
  // Marks an expected value to be skipped; the comparison loop tests for it with isnan. It stands
  // for the Kerfbend3 centre, which is checked by its distances further down.
  const double n = std::nan("");  // not looked at
  struct Case {
    const char* what;
    P plugin;
    int direction;
    std::vector<std::pair<int, double>> fields;
    Stored stored;
  };
  // Kerfline1 keeps its angle and length in the centre's x and y: length 50 at 30° from (0, 0)
  // ends at (43.301, 25) and stores 30 and 50 there. Kerfline3 and Kerfthru3 are typed by their
  // middle, so length 20 reaches 10 to either side. Kerfthru2 gives straight down as 270, but a
  // hair to the left of it as about -90.006, the plain atan2 value.
  const Case cases[] = {
      {"Kerfline1", P::Line1, 1, {{1010, 0}, {1020, 0}, {1021, 50}, {1022, 30}},
       {0, 0, 30, 50, 50 * std::sqrt(3.0) / 2, 25, 0}},
      {"Kerfline3", P::Line3, 1, {{1010, 10}, {1020, 10}, {1021, 20}, {1022, 90}}, {10, 0, 10, 10, 10, 20, 90}},
      {"Kerfline2", P::Line2, 1, {{1010, 1}, {1020, 2}, {1021, 3}, {1022, 4}}, {1, 2, 0, 0, 3, 4, 0}},
      {"Kerfthru1", P::Thru1, 1, {{1010, 5}, {1020, 5}, {1022, 10}, {1023, 180}}, {5, 5, 0, 0, -5, 5, 180}},
      {"Kerfthru2 straight down", P::Thru2, 1, {{1021, 0}, {1022, -10}}, {0, 0, 0, 0, 0, -10, 270}},
      {"Kerfthru2 beside down", P::Thru2, 1, {{1021, -0.001}, {1022, -10}},
       {0, 0, 0, 0, -0.001, -10, std::atan2(-10, -0.001) * 180 / M_PI}},
      {"Kerfthru3", P::Thru3, 1, {{1010, 0}, {1020, 0}, {1022, 20}, {1023, 0}}, {-10, 0, 0, 0, 10, 0, 0}},
      {"Kerfbend1 360", P::Bend1, 1, {{1021, 10}, {1023, 360}}, {10, 0, 0, 0, 10, 0, 360}},
      {"Kerfbend1 anticlockwise", P::Bend1, 2, {{1010, 1}, {1020, 1}, {1021, 1}, {1022, 11}, {1023, 90}},
       {1, 11, 1, 1, -9, 1, 90}},
      {"Kerfbend2 clockwise", P::Bend2, 1, {{1021, 10}, {1022, 90}, {1023, 90}}, {0, 10, 0, 0, 10, 0, 90}},
      {"Kerfbend2 anticlockwise", P::Bend2, 2, {{1021, 10}, {1022, 90}, {1023, 90}}, {0, 10, 0, 0, -10, 0, 90}},
      {"Kerfbend3 clockwise", P::Bend3, 1, {{1021, 0}, {1022, 10}, {1010, 10}, {1020, 0}, {1023, 20}},
       {0, 10, n, n, 10, 0, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSlotWorker worker(c.plugin, {}, 0, 1);
    // Set on the worker as well as in the dialog values below, so that the two agree whichever one
    // a conversion reads.
    worker.m_nArcDirection = c.direction;
    SlotDialogValues v = Values(c.plugin, 16);
    v.arcDirection = c.direction;
    for (const auto& [id, value] : c.fields) v.Geometry(id) = value;
    worker.FromDialog(v);
    const Stored s = Points(worker), e = c.stored;
    const double got[7] = {s.sx, s.sy, s.cx, s.cy, s.ex, s.ey, s.tenth};
    const double want[7] = {e.sx, e.sy, e.cx, e.cy, e.ex, e.ey, e.tenth};
    for (int i = 0; i < 7; ++i) {
      if (!std::isnan(want[i])) {
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
      }
    }
    EXPECT_EQ(worker.m_dWidth, 16);
    // Re-opened, the dialog shows what was typed.
    SlotDialogValues shown;
    worker.ToDialog(shown);
    // The fields listed in the case are the ones compared. The values come from a fresh object, so
    // a match has to come from the worker and not from what was typed above.
    for (const auto& [id, value] : c.fields) EXPECT_NEAR(shown.Geometry(id), value, 1e-9) << id;
  }

  // Kerfbend3: the centre lies right of the chord clockwise (the origin's
  // side), left of it anticlockwise.
  for (int direction : {1, 2}) {
    CSlotWorker worker(SlotPlugin::Bend3, {}, 0, 1);
    worker.m_nArcDirection = direction;
    SlotDialogValues v = Values(SlotPlugin::Bend3, 16);
    v.arcDirection = direction;
    for (auto [id, value] : {std::pair{1021, 0.0}, {1022, 10.0}, {1010, 10.0}, {1020, 0.0}, {1023, 20.0}})
      v.Geometry(id) = value;
    worker.FromDialog(v);
    // Radius 20 through both ends leaves two possible centres, about (-8.229, -8.229) and (18.229,
    // 18.229). The distance checks accept either one.
    EXPECT_NEAR(PointDistance(worker.m_dCentreX, worker.m_dCentreY, 0, 10), 20, 1e-9);
    EXPECT_NEAR(PointDistance(worker.m_dCentreX, worker.m_dCentreY, 10, 0), 20, 1e-9);
    // The chord runs along x + y = 10, so the sum of the coordinates tells the sides apart: about
    // -16.46 for the clockwise centre and 36.46 for the anticlockwise one.
    EXPECT_EQ(worker.m_dCentreX + worker.m_dCentreY < 10, direction == 1) << direction;
  }

  // Kerfbend2 recovers radius and start angle from the points as
  // PointAngle gives them.
  struct Shown {
    // The start point put into the worker and the start angle the dialog should then show.
    double sx, sy, angle;
  };
  // Straight down is shown as 270, while (-10, -10) is shown as -135 and not 225. The centre is
  // not set here, and the expected radius is the start's distance from the origin: 10 and about
  // 14.142.
  for (const Shown& s : {Shown{0, -10, 270}, Shown{-10, -10, -135}}) {
    CSlotWorker worker(SlotPlugin::Bend2, {}, 0, 1);
    worker.m_dStartX = s.sx;
    worker.m_dStartY = s.sy;
    SlotDialogValues shown;
    worker.ToDialog(shown);
    EXPECT_NEAR(shown.Geometry(1022), s.angle, 1e-9);
    EXPECT_NEAR(shown.Geometry(1021), std::hypot(s.sx, s.sy), 1e-9);
  }
}

// ---- Through the program's host ----

CNC_Slot* Slot(CNC_Macro& macro) {
  // The slot is the last command, after the tool selection. The list is tested first because
  // GetTail needs an element, and the cast gives null if the last command is of another kind, so
  // callers have to check the result.
  return macro.m_commandList.IsEmpty() ? nullptr : dynamic_cast<CNC_Slot*>(macro.m_commandList.GetTail());
}

// Shared setup for the tests that run a module through the host. The clear plane is set on the
// fixture's document; the regeneration test builds its own documents and sets the same height on
// them again.
class KerfTest : public PluginHostTest {
 protected:
  KerfTest() : PluginHostTest("kerf", TESSALY_EXTERNAL_COMMANDS_DIR) { doc.m_MachineTool.dblClearPlane = 50; }
};

// Every control clear of the picture's frame by a margin, and every radio
// button inside a group box.
void ExpectControlsInsideTheFrame(CModalDialogRun& d) {
  // The cast to a reference throws if the items are not a window. The ASSERT below returns from
  // this function alone, so the calling test carries on after a failure here.
  QWidget* dialog = dynamic_cast<CWnd&>(d.Items()).GetSafeHwnd();
  ASSERT_NE(dialog, nullptr);
  const QRect inside = dialog->rect().adjusted(8, 8, -8, -8);
  // The radio buttons are looked up as siblings of the group boxes, not as their children. Both
  // geometries are then in the dialog's coordinates and can be compared directly.
  const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : controls) {
    // A plug-in hides the controls it does not use, as Kerfbend3 does with 1003, and the place of
    // a hidden control does not matter.
    if (!w->isVisible()) continue;
    EXPECT_TRUE(inside.contains(w->geometry())) << w->metaObject()->className();
    if (!qobject_cast<QRadioButton*>(w)) continue;
    EXPECT_TRUE(std::any_of(controls.begin(), controls.end(), [w](QWidget* group) {
      return qobject_cast<QGroupBox*>(group) && group->geometry().contains(w->geometry());
    })) << qobject_cast<QRadioButton*>(w)->text().toStdString();
  }
}

// Runs a module per case and compares the contour it leaves in the document, step by step. The
// start point, direction and order of the steps are part of the expectation, so an outline of the
// same shape that begins elsewhere fails.
TEST_F(KerfTest, OutlinesOfEachFamily) {
  struct Case {
    const char* module;
    Fields fields;
    std::vector<int> presses;
    std::vector<std::string> outline;
  };
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  // Turns a point by 30° about the origin and then moves it to the start point (5, 5). The slot's
  // far end (50, 0) becomes about (48.301, 30).
  auto turned = [&](double x, double y) { return Fixed(5 + x * c30 - y * s30) + " " + Fixed(5 + x * s30 + y * c30); };
  // An A step gives the arc's centre, its end and C or A for clockwise or anticlockwise. Half the
  // width is added on both sides: width 16 around y = 5 gives 13 and -3, and around radius 30
  // gives 38 and 22. Width 30 on radius 10 gives 25 and -5. Pressing 5002 selects the
  // anticlockwise direction.
  const Case cases[] = {
      // Clockwise around (0, 0)-(L, 0), placed at the start.
      {"Kerfline2.dll",
       {{1010, "5"}, {1020, "5"}, {1021, "55"}, {1022, "5"}, {1023, "16"}},
       {},
       {"M 5 13", "L 55 13", "A 55 5 55 -3 C", "L 5 -3", "A 5 5 5 13 C"}},
      // Turned by 30° about the start point.
      {"Kerfline1.dll",
       {{1010, "5"}, {1020, "5"}, {1021, "50"}, {1022, "30"}, {1023, "16"}},
       {},
       {"M " + turned(0, 8), "L " + turned(50, 8), "A " + turned(50, 0) + " " + turned(50, -8) + " C",
        "L " + turned(0, -8), "A 5 5 " + turned(0, 8) + " C"}},
      // Equal points: two half circles about the start.
      {"Kerfline2.dll",
       {{1010, "5"}, {1020, "5"}, {1021, "5"}, {1022, "5"}, {1023, "16"}},
       {},
       {"M 5 13", "L 5 13", "A 5 5 5 -3 C", "L 5 -3", "A 5 5 5 13 C"}},
      // About its middle: placed at the start point.
      {"Kerfline3.dll",
       {{1010, "30"}, {1020, "10"}, {1021, "40"}, {1022, "0"}, {1023, "16"}},
       {},
       {"M 10 18", "L 50 18", "A 50 10 50 2 C", "L 10 2", "A 10 10 10 18 C"}},
      // A through slot turned by 90° about its start.
      {"Kerfthru1.dll",
       {{1022, "30"}, {1023, "90"}, {1021, "16"}},
       {},
       {"M 8 0", "L 8 30", "L -8 30", "L -8 0", "L 8 0"}},
      {"Kerfthru3.dll",
       {{1022, "20"}, {1021, "16"}},
       {},
       {"M -10 -8", "L 10 -8", "L 10 8", "L -10 8", "L -10 -8"}},
      // An anticlockwise rectangle with square ends.
      {"Kerfthru2.dll",
       {{1010, "10"}, {1020, "10"}, {1021, "60"}, {1022, "10"}, {1023, "16"}},
       {},
       {"M 10 2", "L 60 2", "L 60 18", "L 10 18", "L 10 2"}},
      // Arc slots in absolute coordinates: clockwise, then anticlockwise.
      {"Kerfbend2.dll",
       {{1021, "30"}, {1022, "90"}, {1023, "90"}, {1039, "16"}},
       {},
       {"M 0 38", "A 0 0 38 0 C", "A 30 0 22 0 C", "A 0 0 0 22 A", "A 0 30 0 38 C"}},
      {"Kerfbend2.dll",
       {{1021, "30"}, {1022, "90"}, {1023, "90"}, {1039, "16"}},
       {5002},
       {"M 0 38", "A 0 0 -38 0 A", "A -30 0 -22 0 A", "A 0 0 0 22 C", "A 0 30 0 38 A"}},
      // Three times the radius wide: the inner radius -5 as computed.
      {"Kerfbend2.dll",
       {{1021, "10"}, {1022, "90"}, {1023, "90"}, {1039, "30"}},
       {},
       {"M 0 25", "A 0 0 25 0 C", "A 10 0 -5 0 C", "A 0 0 0 -5 A", "A 0 10 0 25 C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    CNC_Macro macro(c.module);
    const Action typed = Type(c.fields, c.presses);
    const std::string picture = std::string("kerf-") + c.module + ".png";
    // The host returns 1 for an accepted command and 2 for one that was cancelled or refused. The
    // picture and the layout check come before the typing, because the typed action also ends the
    // dialog.
    ASSERT_EQ(Run(macro, TRUE,
                  {[&](CModalDialogRun& d) {
                    Grab(d, picture.c_str());
                    ExpectControlsInsideTheFrame(d);
                    typed(d);
                  }}),
              1)
        << ::testing::PrintToString(MessageIds());
    CGeometry* contour = Contour();
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(Outline(*contour), c.outline);
    // No case types a depth, so this is the default of the dialog carried through to the contour.
    EXPECT_EQ(contour->m_dDepth, 12.5);
    // Clears the document for the next case, which looks its contour up in the same way and would
    // otherwise meet this one.
    macro.DeleteGeometryFrom(doc);
  }
  EXPECT_TRUE(messages.Calls().empty());
}

// The position of a stored value depends on the family. Straight slots keep 28 values with the
// contour name at 27; through and arc slots keep 29, with a whole number at 27 and the name moved
// to 28. A changed index would make commands that are already stored read wrongly.
TEST_F(KerfTest, StoredLayoutsOfTheThreeFamilies) {
  struct Case {
    const char* module;
    Fields fields;
    size_t count;
    short nameIndex;
    long index27;  // when not the name
    const char* description;
  };
  const Case cases[] = {
      {"Kerfline2.dll", {{1023, "16"}}, 28, 27, 0, "Normal round end slot"},
      {"Kerfthru1.dll", {{1021, "16"}}, 29, 28, 1, "Through slot"},
      {"Kerfbend1.dll", {{1021, "10"}, {1023, "90"}, {1039, "16"}}, 29, 28, 1, "Round end slot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    CNC_Macro macro(c.module);
    ASSERT_EQ(Run(macro, TRUE, {Type(c.fields)}), 1) << ::testing::PrintToString(MessageIds());
    EXPECT_EQ(macro.m_aParameters.size(), c.count);
    EXPECT_EQ(macro.m_nDataVersion, 1);
    EXPECT_EQ(macro.m_strDescription, c.description);
    EXPECT_FALSE(macro.m_bExecute);
    CString name;
    EXPECT_TRUE(macro.GetString(c.nameIndex, name));
    EXPECT_EQ(name, "Kontur_0");
    // Index 27 is read as a number just where the name has moved to 28; for the straight slots it
    // holds the name itself.
    if (c.nameIndex == 28) {
      long value = 0;
      EXPECT_TRUE(macro.GetInt(27, value));
      EXPECT_EQ(value, c.index27);
    }
    struct Default {
      short index;
      double value;
    };
    // Exact comparison works because these metric defaults are stored without a conversion. Index
    // 13 is the depth, and 24 is a quarter of 23: 125 / 4 = 31.25.
    for (const Default& d : {Default{13, 12.5}, Default{14, 3.0}, Default{18, 20}, Default{19, 12}, Default{20, 50},
                             Default{22, 500}, Default{23, 125}, Default{24, 31.25}}) {
      double value = 0;
      EXPECT_TRUE(macro.GetReal(d.index, value));
      EXPECT_EQ(value, d.value) << d.index;
    }
    // The name has to be Kontur_0 in the next round too, so this round's contour must be gone
    // first.
    macro.DeleteGeometryFrom(doc);
  }
}

TEST_F(KerfTest, InchUnitsTakeRoundInchDefaults) {
  // Switches the document to inches before the dialog opens, so that both the defaults and the
  // typed text are taken in inches.
  doc.m_nUnits = 1;
  CNC_Macro macro("Kerfthru2.dll");
  ASSERT_EQ(Run(macro, TRUE, {Type({{1023, "0.75"}})}), 1) << ::testing::PrintToString(MessageIds());
  struct Stored {
    short index;
    double value;
  };
  // Stored lengths stay in millimetres: the typed 0.75 becomes 0.75 * 25.4 = 19.05 at index 11.
  // The defaults are round in inches, such as a depth of 0.5 (12.7) and a feed of 5 (127). The
  // spindle speed of 500 is not a length and is the same in both units.
  for (const Stored& s : {Stored{11, 19.05}, Stored{13, 12.7}, Stored{14, 3.175}, Stored{18, 19.05},
                          Stored{19, 12.7}, Stored{20, 50.8}, Stored{22, 500}, Stored{23, 127}, Stored{24, 31.75}}) {
    double value = 0;
    EXPECT_TRUE(macro.GetReal(s.index, value));
    EXPECT_NEAR(value, s.value, 1e-9) << s.index;
  }
}

TEST_F(KerfTest, DialogChecksRunAfterEveryFieldAndKeepItOpen) {
  CNC_Macro macro("Kerfbend3.dll");
  // Filled inside the scripted action, while the dialog exists, and compared after the run has
  // ended.
  std::vector<int> focus;
  std::vector<bool> open;
  CString depth;
  ASSERT_EQ(Run(macro, TRUE,
                {[&](CModalDialogRun& d) {
                  Grab(d, "kerf-bend3.png");
                  CDialogItems& items = d.Items();
                  EXPECT_EQ(items.GetRadioIndex(5001), 0);  // clockwise
                  EXPECT_EQ(items.GetRadioIndex(1032), 0);  // climb
                  EXPECT_FALSE(items.IsItemVisible(1003));
                  EXPECT_TRUE(items.IsItemVisible(1001));
                  for (auto [id, text] : {std::pair{1021, "0"}, {1022, "10"}, {1010, "10"}, {1020, "0"},
                                          {1039, "16"}, {1023, "14.142"}, {1025, "7"}})
                    items.SetItemText(id, text);
                  // The radius 14.142 is just short of the 14.1421 chord between (0, 10) and (10,
                  // 0), so this press is refused. The second press, with 14.2, goes through
                  // without the other fields being typed again.
                  d.PressButton(IDOK);
                  open.push_back(!d.IsEnded());
                  focus.push_back(items.GetFocusItem());
                  items.SetItemText(1023, "14.2");
                  d.PressButton(IDOK);
                }}),
            1);
  EXPECT_EQ(open, std::vector<bool>{true});
  EXPECT_EQ(focus, std::vector<int>{1010});
  ASSERT_EQ(MessageIds(), std::vector<UINT>{IDS_SLOT_TOO_SMALL});
  EXPECT_EQ(messages.Calls()[0].style, static_cast<UINT>(MB_OK));  // no icon
  EXPECT_NE(messages.Calls()[0].text.Find("odległości pomiędzy punktami"), -1);
  double depthValue = 0;
  EXPECT_TRUE(macro.GetReal(13, depthValue));
  // The depth typed before the refused press has survived it and been stored.
  EXPECT_EQ(depthValue, 7);

  // The included-angle text in the plug-ins that have one; an angle out of
  // its range is the framework's range message.
  messages.Clear();
  CNC_Macro bend("Kerfbend1.dll");
  // The first press fails the plug-in's own rule because no included angle was typed. The second
  // fails earlier, on the field's range, since 361 is above a full turn. Cancel then ends the run
  // with 2.
  EXPECT_EQ(Run(bend, TRUE,
                {[&](CModalDialogRun& d) {
                  Grab(d, "kerf-bend1.png");
                  d.Items().SetItemText(1021, "10");
                  d.Items().SetItemText(1039, "16");
                  d.PressButton(IDOK);
                  d.Items().SetItemText(1023, "361");
                  d.PressButton(IDOK);
                  d.PressButton(IDCANCEL);
                }}),
            2);
  ASSERT_EQ(messages.Calls().size(), 2u);
  EXPECT_EQ(messages.Calls()[0].id, IDS_SLOT_TOO_SMALL);
  EXPECT_NE(messages.Calls()[0].text.Find("Kąt rozwarcia"), -1);
  EXPECT_NE(messages.Calls()[1].text.Find("Wpisz liczbę z przedziału"), -1) << messages.Calls()[1].text.GetString();
  // Kontur_0 is still in the document from the Kerfbend3 run, so a contour left by this cancelled
  // run is looked for under the next name.
  EXPECT_EQ(Contour("Kontur_1"), nullptr);

  // A pass count the program's short cannot carry keeps the dialog open.
  messages.Clear();
  CNC_Macro line("Kerfline1.dll");
  bool stillOpen = false;
  EXPECT_EQ(Run(line, TRUE,
                {[&](CModalDialogRun& d) {
                  Grab(d, "kerf-line1.png");
                  d.Items().SetItemText(1023, "16");
                  // A short ends at 32767, so 40000 must be stopped in the dialog before it can be
                  // cut down to a wrong count.
                  d.Items().SetItemText(1026, "40000");
                  d.PressButton(IDOK);
                  stillOpen = !d.IsEnded();
                  d.PressButton(IDCANCEL);
                }}),
            2);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{AFX_IDP_PARSE_INT_RANGE});
}

TEST_F(KerfTest, RefusedToolChangesNothing) {
  // A new arc slot: nothing is left behind.
  doc.m_MachineTool.SetMachineType(0);
  CNC_Macro fresh("Kerfbend2.dll");
  // Machine type 0 makes the tool be refused after OK, and the run ends with 2 just like a cancel.
  // Contour, commands and tools are all checked, since a partial undo could leave one of them
  // behind.
  EXPECT_EQ(Run(fresh, TRUE, {Type({{1021, "30"}, {1022, "90"}, {1023, "90"}, {1039, "16"}})}), 2);
  EXPECT_EQ(Contour(), nullptr);
  EXPECT_TRUE(fresh.m_commandList.IsEmpty());
  EXPECT_TRUE(fresh.m_toolList.IsEmpty());

  // An edit: the host restores the command and the document.
  doc.m_MachineTool.SetMachineType(1);
  CNC_Macro macro("Kerfbend2.dll");
  ASSERT_EQ(Run(macro, TRUE, {Type({{1021, "30"}, {1022, "90"}, {1023, "90"}, {1039, "16"}})}), 1);
  const std::vector<std::string> outline = Outline(*Contour());
  // Kept to compare the pointer later: after the refused edit the command list must hold this same
  // object, not an equal copy.
  CNC_Slot* slot = Slot(macro);
  ASSERT_NE(slot, nullptr);
  const auto parameters = macro.m_aParameters;
  doc.m_MachineTool.SetMachineType(0);
  // An edit starts from the stored values, so typing the new radius is enough. Machine type 0 then
  // makes it fail, and the 40 must not reach anything that is kept.
  EXPECT_EQ(Run(macro, FALSE, {Type({{1021, "40"}})}), 2);
  doc.m_MachineTool.SetMachineType(1);
  ASSERT_NE(Contour(), nullptr);
  EXPECT_EQ(Outline(*Contour()), outline);
  EXPECT_EQ(Slot(macro), slot);
  EXPECT_EQ(macro.m_toolList.GetCount(), 1);
  ASSERT_EQ(macro.m_aParameters.size(), parameters.size());
  double radiusEnd = 0;
  // Index 8 is the x of the arc's end. Radius 30 from 90°, clockwise by 90°, ends at (30, 0); a
  // leaked edit would show 40.
  EXPECT_TRUE(macro.GetReal(8, radiusEnd));
  EXPECT_NEAR(radiusEnd, 30, 1e-9);
  EXPECT_TRUE(messages.Calls().empty());
}

TEST_F(KerfTest, HelpOpensThePluginsTopic) {
  // Has to come before the run, so that the opening of the help page is recorded when the button
  // is pressed.
  RecordOpenedFiles();
  CNC_Macro macro("Kerfthru3.dll");
  EXPECT_EQ(Run(macro, TRUE,
                {[](CModalDialogRun& d) {
                  Grab(d, "kerf-thru3.png");
                  // Help leaves the dialog open, so Cancel is still needed to end the run.
                  d.PressButton(1001);
                  d.PressButton(IDCANCEL);
                }}),
            2);
  EXPECT_EQ(OpenedFile(), std::string(TESSALY_EXTERNAL_COMMANDS_DIR) + "/Quickaid/Kerfthru3.htm");
  EXPECT_TRUE(messages.Calls().empty());
}

TEST(SlotDriver, IdsMatchTheProgramsObject) {
  // Properties are written through the dispatch interface by number. A wrong id would compile and
  // then set another property or none, which makes this comparison the place where a mismatch
  // shows.
  ExpectDriverIds<COmbrixOleSlot>(COmbrixOleSlotDriver::kMembers);
}

// The finish flags are written when the finish pass is on and at least one allowance is above
// zero. XY 0.5 alone or Z 0.2 alone is enough, while -1 does not count, and allowances without the
// finish pass change nothing.
TEST(SlotDriver, FinishFlagsOnlyWithAFinishPassAndAnAllowance) {
  RegisterOmbrixAutomationClasses();
  struct Case {
    SlotPlugin plugin;
    int finish;
    double xy, z;
    bool flagsSet;
  };
  const Case cases[] = {
      {SlotPlugin::Line2, 1, 0.5, 0, true},   {SlotPlugin::Bend1, 1, 0, 0.2, true},
      {SlotPlugin::Thru2, 1, 0, 0, false},    {SlotPlugin::Line1, 0, 0.5, 0.5, false},
      {SlotPlugin::Bend2, 1, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.plugin));
    CSlotWorker worker(c.plugin, {}, 0, 1);
    worker.m_bFinish = c.finish;
    worker.m_dXYAllowance = c.xy;
    worker.m_dZAllowance = c.z;
    // One flag on and the next one off, so that swapping the two when they are written would be
    // noticed.
    worker.m_bFinishReverse = 1;
    worker.m_bFinishIgnoreCutdepth = 0;
    worker.m_dCentreX = 7;
    worker.m_nArcDirection = 2;
    COmbrixOleSlot slot;
    // The properties are filled with values the worker would not write, 5 for the flags and -1 for
    // centre and direction. A property that was left alone can then be told from one that was set
    // to 0 or 1.
    slot.bFinish = FALSE;
    slot.bFinishOnly = 5;
    slot.bFinishReverse = 5;
    slot.bFinishIgnoreCutdepth = 5;
    slot.dblXcen = -1;
    slot.nIDdir = -1;
    // Passing false takes the interface without adding a reference, so there is nothing to release
    // and the slot stays a plain local object.
    worker.PutSlotProperties(slot.GetIDispatch(false));
    EXPECT_EQ(slot.bFinish != FALSE, c.flagsSet);
    EXPECT_EQ(slot.bFinishReverse, c.flagsSet ? TRUE : 5);
    EXPECT_EQ(slot.bFinishIgnoreCutdepth, c.flagsSet ? FALSE : 5);
    // Stays at 5 in each case, with or without a finish pass: the worker does not write this
    // property.
    EXPECT_EQ(slot.bFinishOnly, 5);
    // Centre and direction are written for arc slots alone; for the others the -1 must still be
    // there, although the worker holds 7 and 2.
    const bool arc = SlotPluginOf(c.plugin).family == SlotFamily::Arc;
    EXPECT_EQ(slot.dblXcen, arc ? 7 : -1);
    EXPECT_EQ(slot.nIDdir, arc ? 2 : -1);
    EXPECT_EQ(slot.nIDtype, SlotPluginOf(c.plugin).slotType);
  }
}

// ---- Regenerated and posted ----

TEST_F(KerfTest, StraightAndArcSlotsRegenerateAndPost) {
  // Expected values for one slot followed from the dialog to the posted text. The centre and
  // direction are compared for type 2, the arc slot, and are fillers for type 1.
  struct Case {
    const char* module;
    Fields fields;
    short type;
    double start[2], centre[2], end[2];
    short direction;
    std::vector<std::string> arcs;  // GOCIRC records the path must hold
    const char* nc;
  };
  // The path runs at half the width less the tool radius, 8 - 6 = 2, from the middle line. That
  // gives end arcs of r2 for the straight slot, and r28 and r32 around the 30 radius for the arc
  // slot. The plunge feed 31.25 is posted with one decimal as F31.3.
  const Case cases[] = {
      {"Kerfline2.dll",
       {{1010, "0"}, {1020, "0"}, {1021, "60"}, {1022, "20"}, {1023, "16"}},
       1, {0, 0}, {0, 0}, {60, 20}, 0, {"GOCIRC 60 20 r2", "GOCIRC 0 0 r2"},
       "(Normal round end slot)\n"
       "N2G17G21G40G49G80G90\n"
       "N3T1M06\n"
       "N4G00G43Z150.0H1\n"
       "N5S500M03\n"
       "N6X0.0Y0.0Z3.0\n"
       "N7G01Z-12.5F31.3\n"
       "N8X1.423Y0.474F125\n"
       "N9X1.005Y1.729\n"
       "N10G03X0.633Y-1.897I-1.005J-1.729\n"
       "N11G01X60.633Y18.103\n"
       "N12G03X59.368Y21.897I-0.633J1.897\n"
       "N13G01X-0.633Y1.897\n"
       "N14G03X1.841Y-0.781I0.633J-1.897\n"
       "N15G01X1.423Y0.474\n"
       "N16X0.0Y0.0\n"
       "N17G00Z3.0\n"
       "N18Z50.0\n"
       "(Normal round end slot : Ends)\n"
       "N20M30\n"},
      {"Kerfbend2.dll",
       {{1010, "0"}, {1020, "0"}, {1021, "30"}, {1022, "90"}, {1023, "90"}, {1039, "16"}},
       2, {0, 30}, {0, 0}, {30, 0}, 1, {"GOCIRC 0 0 r28", "GOCIRC 0 0 r32"},
       "(Round end slot)\n"
       "N2G17G21G40G49G80G90\n"
       "N3T1M06\n"
       "N4G00G43Z150.0H1\n"
       "N5S500M03\n"
       "N6X0.0Y30.0\n"
       "N7Z3.0\n"
       "N8G01Z-12.5F31.3\n"
       "N9X1.5F125\n"
       "N10Y31.323\n"
       "N11G03X0.0Y28.0I-1.5J-1.323\n"
       "N12G02X28.0Y0.0I0.0J-28.0\n"
       "N13G03X32.0I2.0J0.0\n"
       "N14X0.0Y32.0I-32.0J0.0\n"
       "N15X1.5Y28.677I0.0J-2.0\n"
       "N16G01Y30.0\n"
       "N17X0.0\n"
       "N18G00Z3.0\n"
       "N19Z50.0\n"
       "(Round end slot : Ends)\n"
       "N21M30\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    // A new document for each case, so that the contour is Kontur_0 and the tool number 1 both
    // times. The machine type must be set, because with type 0 the tool is refused.
    COmbrixDoc document;
    document.m_MachineTool.SetMachineType(1);
    document.m_MachineTool.dblClearPlane = 50;
    CNC_Macro macro(c.module);
    // Edit is called directly on the local document here, so the scripted user has to be given its
    // actions by hand.
    user.actions = {Type(c.fields)};
    int pick = 0, option = 0;
    ASSERT_EQ(macro.Edit(&document, pick, option, TRUE), 1) << ::testing::PrintToString(MessageIds());
    ASSERT_NE(document.FindGeometry("Kontur_0", CGeometry::kContour), nullptr);
    ASSERT_EQ(macro.m_toolList.GetCount(), 1);
    auto* tool = dynamic_cast<CNC_DefineTool*>(macro.m_toolList.GetHead());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->nToolNumber, 1);
    EXPECT_EQ(tool->m_Tool.m_dDiameter, 12);
    // The tool selection comes first and the slot second, so the speed and feeds are in force
    // before the slot is cut.
    ASSERT_EQ(macro.m_commandList.GetCount(), 2);
    auto* selection = dynamic_cast<CNC_SelectTool*>(macro.m_commandList.GetHead());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->nTool, 1);
    EXPECT_EQ(selection->dSpeed, 500);
    EXPECT_EQ(selection->dFeed, 125);
    EXPECT_EQ(selection->dPlungeFeed, 31.25);
    CNC_Slot* slot = Slot(macro);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->m_nSlotType, c.type);
    EXPECT_EQ(slot->m_dWidth, 16);
    EXPECT_EQ(slot->m_dDepth, 12.5);
    EXPECT_EQ(slot->m_dFeedPlane, 3.0);
    EXPECT_EQ(slot->m_nZPasses, 1);
    EXPECT_EQ(slot->m_bClimb, 1);
    EXPECT_EQ(slot->m_bCutterComp, 0);
    EXPECT_NEAR(slot->m_ptStart.x, c.start[0], 1e-9);
    EXPECT_NEAR(slot->m_ptStart.y, c.start[1], 1e-9);
    EXPECT_NEAR(slot->m_ptEnd.x, c.end[0], 1e-9);
    EXPECT_NEAR(slot->m_ptEnd.y, c.end[1], 1e-9);
    if (c.type == 2) {
      EXPECT_NEAR(slot->m_ptCentre.x, c.centre[0], 1e-9);
      EXPECT_NEAR(slot->m_ptCentre.y, c.centre[1], 1e-9);
      EXPECT_EQ(slot->m_nArcDir, c.direction);
    }

    // The caller owns the returned list and frees it with DeleteClList at the end of the round,
    // after posting has read it.
    CCLdataList& cl = Regenerate(macro, document);
    EXPECT_TRUE(messages.Calls().empty());
    EXPECT_TRUE(CheckClList(cl).empty()) << ::testing::PrintToString(CheckClList(cl));
    const std::vector<std::string> keywords = Keywords(cl);
    for (const std::string& arc : c.arcs)
      EXPECT_NE(std::find(keywords.begin(), keywords.end(), arc), keywords.end()) << arc << " in "
                                                                                 << ::testing::PrintToString(keywords);
    // The whole program text is compared, so a change in the path, the number format or the
    // milling definition shows up here even when the checks above still pass.
    const std::string nc = PostToText(cl, TESSALY_MILLING_DEFINITION, folder.Child("slot.nc"), "KERF");
    EXPECT_EQ(nc, c.nc);
    DeleteClList(cl);
  }
}

}  // namespace
