// The wizard's page flow in both modes with the buttons each page is given,
// the re-format of a field that lost the focus, the contour options page's
// lead checks, the help display without a help file, and the plug-ins'
// light geometry (intersections, direction angles, an arc's centre).
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "plugin/ContourPages.h"
#include "plugin/LightGeometry.h"
#include "plugin/NumberFields.h"
#include "plugin/Wizard.h"
#include "plugin/Worker.h"

using namespace tessaly_plugin;

namespace {

const double kPi = std::acos(-1.0);

void AddTexts() {
  static const bool added = static_cast<bool>(
      AppStringTable().AddResource(TESSALY_PLUGIN_SHARED_TEXTS TESSALY_WIZARD_TEXTS TESSALY_CONTOUR_PAGE_TEXTS));
  EXPECT_TRUE(added);
}

// A page whose modal runs end with scripted results; it records the
// buttons it was given for each run.
class ScriptedPage : public CSkinDialogPage {
 public:
  ScriptedPage(int number, std::vector<int>& shown, std::deque<int>& results)
      : CSkinDialogPage(DlgTemplate()), m_number(number), m_shown(shown), m_results(results) {}
  int DoModal() override {
    m_shown.push_back(m_number);
    m_runs.push_back({m_bOptionsShown, m_bBackShown, m_bHelpShown, GetStringLine(m_strNext, 0)});
    if (m_results.empty()) return IDCANCEL;
    const int r = m_results.front();
    m_results.pop_front();
    return r;
  }
  struct Run {
    BOOL options, back, help;
    CString next;
  };
  std::vector<Run> m_runs;

 private:
  int m_number;
  std::vector<int>& m_shown;
  std::deque<int>& m_results;
};

TEST(WizardManager, PageFlowInBothModes) {
  AddTexts();
  struct Case {
    int sequential;
    std::deque<int> results;
    int outcome;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {0, {IDOK}, IDOK, {0}},
      {0, {IDCANCEL}, IDCANCEL, {0}},
      // OK on the options page goes back to the main page.
      {0, {WIZARD_OPTIONS, IDOK, IDOK}, IDOK, {0, 1, 0}},
      // Cancel on the options page cancels the wizard.
      {0, {WIZARD_OPTIONS, IDCANCEL}, IDCANCEL, {0, 1}},
      // Other results show the same page again; 4 does on the options page.
      {0, {7, WIZARD_OPTIONS, WIZARD_OPTIONS, -1, IDOK, IDOK}, IDOK, {0, 0, 1, 1, 1, 0}},
      // A plain sequence: back on the first page stays there.
      {1, {WIZARD_OPTIONS, IDOK, WIZARD_OPTIONS, IDOK, IDOK}, IDOK, {0, 0, 1, 0, 1}},
      {1, {IDOK, IDCANCEL}, IDCANCEL, {0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> shown;
    std::deque<int> results = c.results;
    ScriptedPage main(0, shown, results), options(1, shown, results);
    CWizardManager wizard;
    wizard.m_nSequential = c.sequential;
    ASSERT_TRUE(wizard.AddPage(&main));
    ASSERT_TRUE(wizard.AddPage(&options));
    EXPECT_EQ(wizard.DoWizard(), c.outcome);
    EXPECT_EQ(shown, c.shown);
    EXPECT_TRUE(results.empty());
  }

  // The buttons: the main page offers Options, the options page Back; the
  // last page's Next reads "Zakończ"; Help everywhere.
  std::vector<int> shown;
  std::deque<int> results{WIZARD_OPTIONS, IDOK, IDOK};
  ScriptedPage main(0, shown, results), options(1, shown, results);
  CWizardManager wizard;
  wizard.AddPage(&main);
  wizard.AddPage(&options);
  ASSERT_EQ(wizard.DoWizard(), IDOK);
  ASSERT_EQ(main.m_runs.size(), 2u);
  EXPECT_TRUE(main.m_runs[0].options);
  EXPECT_FALSE(main.m_runs[0].back);
  EXPECT_TRUE(main.m_runs[0].help);
  EXPECT_EQ(main.m_runs[0].next, "Dalej > ");
  ASSERT_EQ(options.m_runs.size(), 1u);
  EXPECT_TRUE(options.m_runs[0].back);
  EXPECT_FALSE(options.m_runs[0].options);
  EXPECT_EQ(options.m_runs[0].next, "Zakończ");

  // A main page alone has no options page to go to.
  std::deque<int> alone{WIZARD_OPTIONS};
  ScriptedPage only(0, shown, alone);
  CWizardManager single;
  single.AddPage(&only);
  EXPECT_THROW(single.DoWizard(), std::out_of_range);
}

TEST(ReformatEditField, OnlyModifiedFieldsThatReadAsNumbers) {
  ResetDisplayFormats();
  StoreDisplayParams(1.0, FALSE, 0, 3, "mm", 2, "deg", 3, "mm/rev", 1, "mm/min", 0, "rpm", 1, "m/min");
  DlgTemplate t;
  t.items.push_back({DlgItemKind::Edit, 10, "", RECT{0, 0, 80, 20}});
  struct Case {
    const char* typed;
    bool modified;
    int kind;
    const char* shown;
  };
  const Case cases[] = {
      {"12.50", true, 0, "12.5 mm"},      {"12.50", false, 0, "12.50"},   {"12,5x", true, 0, "12,5x"},
      {"30", true, 3, "30. deg"},         {"125.00", true, 4, "125. mm/min"}, {"1200", true, 6, "1200 rpm"},
      {"1.50", true, 8, "1.5 "},          {"1.50", true, 9, "1.50"},      {"2 mm", true, 2, "2. mm"},
  };
  for (const Case& c : cases) {
    CFormState form(t);
    form.SetItemText(10, c.typed);
    form.SetItemModify(10, c.modified);
    ReformatEditField(form, 10, c.kind);
    EXPECT_EQ(form.GetItemText(10), c.shown) << c.typed << " kind " << c.kind;
    EXPECT_EQ(form.GetItemModify(10), c.modified) << c.typed;
  }
  CFormState form(t);
  ReformatEditField(form, 11, 0);  // no such field: nothing happens
  ResetDisplayFormats();
}

TEST(ContourLeads, ChecksInOrder) {
  struct Case {
    ContourLeadValues leads;
    UINT message;
    int focus;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0, 1, 1}, 0, 0},
      {{0, 0, 0, 0, 0, 0, 2, 1}, 17024, 1010},
      {{5, 0, 0, 0, 0, 0, 4, 1}, 0, 0},
      {{10, 5, 5, 0, 0, 0, 5, 1}, 17026, 1021},  // the radius must be below the width
      {{10, 0, 2, 0, 0, 0, 5, 1}, 17025, 1020},
      {{4, 8, 5, 0, 0, 0, 5, 1}, 17026, 1021},  // and below the distance
      {{10, 8, 5, 0, 0, 0, 5, 1}, 0, 0},
      {{0, 0, 0, 0, 0, 0, 1, 3}, 17027, 1022},
      {{0, 0, 0, 10, 0, 3, 1, 5}, 17028, 1023},
      {{0, 0, 0, 10, 4, 0, 1, 5}, 17029, 1024},
      {{0, 0, 0, 10, 8, 5, 1, 5}, 0, 0},
      {{0, 0, 0, 0, 0, 0, 3, 3}, 17024, 1010},  // the lead-in first
  };
  for (const Case& c : cases) {
    int focus = 0;
    EXPECT_EQ(CheckLeads(c.leads, &focus), c.message) << c.leads.inKind << "/" << c.leads.outKind;
    EXPECT_EQ(focus, c.focus);
  }
  EXPECT_EQ(GetLeadBitmapId(1, false), 133u);
  EXPECT_EQ(GetLeadBitmapId(5, true), 142u);
  EXPECT_EQ(GetLeadBitmapId(0, false), 0u);
  EXPECT_EQ(GetLeadBitmapId(6, true), 0u);
}

TEST(HelpTopic, MissingFileNamesTheHelpFolder) {
  AddTexts();
  CHeadlessMessageService messages;
  CScopedMessageService scope(messages);
  EXPECT_FALSE(ShowHelpTopic("Contour_missing.htm"));
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, "Nie można odnaleźć " + HelpFolder());
  EXPECT_EQ(HelpFolder().Right(9), "/Quickaid");
}

TEST(LightGeometry, DirectionsAndDistances) {
  const C3dPoint origin;
  struct Case {
    double x, y, absang, pointAngle;
  };
  const Case cases[] = {
      {0, -5, 3 * kPi / 2, 3 * kPi / 2}, {-5, -5, 5 * kPi / 4, -3 * kPi / 4}, {0, 0, 0, 0},
      {5, 0, 0, 0},                      {-5, 0, kPi, kPi},                   {0, 5, kPi / 2, kPi / 2},
      {3, 4, std::atan2(4, 3), std::atan2(4, 3)},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(origin.Absang(C3dPoint(c.x, c.y, 0)), c.absang, 1e-12) << c.x << "," << c.y;
    EXPECT_NEAR(PointAngle(0, 0, c.x, c.y), c.pointAngle, 1e-12) << c.x << "," << c.y;
  }
  EXPECT_DOUBLE_EQ(origin.Distance(C3dPoint(3, 4, 9)), 5.0);
  EXPECT_DOUBLE_EQ(origin.Distance(C3dPoint(0.000001, 4, 0)), 4.0);
  EXPECT_DOUBLE_EQ(PointDistance(1, 1, 4, 5), 5.0);

  // Lines through a point at an angle: perpendicular ones meet, parallel
  // ones leave the point as it was.
  const C3dLine along(C3dPoint(10, 10, 0), 0.0), up(C3dPoint(-40, -15, 0), 90.0), again(C3dPoint(0, 3, 0), 360.0);
  C3dPoint meet(7, 7, 7);
  EXPECT_EQ(along.LntoLn(&up, &meet), 1);
  EXPECT_NEAR(meet.x, -40, 1e-9);
  EXPECT_NEAR(meet.y, 10, 1e-9);
  meet = C3dPoint(7, 7, 7);
  EXPECT_EQ(along.LntoLn(&again, &meet), 0);
  EXPECT_EQ(meet.x, 7);
  // A line's side: right of its direction is positive.
  C3dLine chord(C3dPoint(0, 10, 0), C3dPoint(10, 0, 0));
  EXPECT_GT(chord.SignedDistance(origin), 0);
  EXPECT_LT(chord.SignedDistance(C3dPoint(10, 10, 0)), 0);
  EXPECT_NEAR(chord.SignedDistance(C3dPoint(5, 5, 0)), 0, 1e-12);
}

TEST(LightGeometry, CircleIntersectionsAndArcCentres) {
  struct Circles {
    double x2, r1, r2;
    int found;
    double p1x, p1y;
  };
  const Circles circles[] = {
      {10, 5, 5, 1, 5, 0},     // touching: the midpoint
      {6, 5, 5, 2, 3, 4},      // two points, p1 left of the line of centres
      {0, 5, 3, 0, 0, 0},      // concentric
      {20, 5, 5, 0, 0, 0},     // apart
  };
  for (const Circles& c : circles) {
    const C3dArc a(C3dArc::kAnticlockwise, C3dPoint(0, 0, 0), c.r1), b(C3dArc::kAnticlockwise, C3dPoint(c.x2, 0, 0), c.r2);
    C3dPoint p1(-1, -1, 0), p2(-1, -1, 0);
    EXPECT_EQ(a.CrtoCr(&b, &p1, &p2), c.found) << c.x2;
    if (c.found) {
      EXPECT_NEAR(p1.x, c.p1x, 1e-9);
      EXPECT_NEAR(p1.y, c.p1y, 1e-9);
    }
    if (c.found == 2) {
      EXPECT_NEAR(p2.y, -c.p1y, 1e-9);
    }
  }

  const C3dPoint s(0, 10, 0), e(10, 0, 0);
  const double off = std::sqrt(400.0 - 50.0) / std::sqrt(2.0);
  struct Arc {
    int dir;
    double radius;
    double cx, cy, storedRadius;
  };
  const Arc arcs[] = {
      {1, 20, 5 - off, 5 - off, 20},   // clockwise: right of the chord, the origin's side
      {2, 20, 5 + off, 5 + off, 20},
      {1, -20, 5 + off, 5 + off, -20},  // a radius below 0 takes the long arc
      {2, -20, 5 - off, 5 - off, -20},
      {1, 3, 5, 5, std::sqrt(50.0)},   // below half the chord: the half circle
  };
  for (const Arc& a : arcs) {
    const C3dArc arc(a.dir, s, e, a.radius);
    EXPECT_NEAR(arc.m_ptCentre.x, a.cx, 1e-9) << a.dir << " " << a.radius;
    EXPECT_NEAR(arc.m_ptCentre.y, a.cy, 1e-9) << a.dir << " " << a.radius;
    EXPECT_NEAR(arc.m_dRadius, a.storedRadius, 1e-9);
  }
  const C3dArc exact(2, C3dPoint(0, 0, 0), C3dPoint(10, 0, 0), 5);
  EXPECT_NEAR(exact.m_ptCentre.x, 5, 1e-9);
  EXPECT_NEAR(exact.m_dRadius, 5, 1e-9);
  const C3dArc same(1, s, s, 4);
  EXPECT_EQ(same.m_ptCentre.y, 10);
  EXPECT_EQ(same.m_dRadius, 0);
}

}  // namespace
