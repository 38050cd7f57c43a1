// Z-level profiles: archives and listing texts, the sheet's pick and
// alternation rules, the level table and the flattening below a level,
// the generators' moves on small hand-made profiles (slot, ruled surface,
// revolution), and whole runs over a profile geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "CycleOpsTestSupport.h"
#include "model/ClModal.h"
#include "model/UnitFormat.h"
#include "operations/Zprofile.h"

namespace {

using Points = CNC_Zprofile::Points;

struct FeedPlaneRetract : IOperationSettings {
  int GetRetractToClearplane() const override { return 0; }
};

// The sheet accepts, optionally asking for a pick from page 1 or 3.
struct SheetHost : CNcEditHost {
  // What the sheet was filled with.
  int seenAlternate2 = -1, seenAlternate3 = -1;
  bool seenExtended = false;
  double seenAngle4 = 0;
  int result = NC_DIALOG_OK;
  int page1Pick = 0, page3Pick = 0, kind = 0, alternate2 = -1, alternate3 = -1;
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    auto& f = dynamic_cast<CZprofileSheetFields&>(fields);
    seenAlternate2 = f.alternatePage2;
    seenAlternate3 = f.alternatePage3;
    seenExtended = f.extended;
    seenAngle4 = f.slotAnglePage4;
    f.page1Pick = page1Pick;
    f.page3Pick = page3Pick;
    if (kind) f.surfaceKind = kind;
    if (alternate2 >= 0) f.alternatePage2 = alternate2;
    if (alternate3 >= 0) f.alternatePage3 = alternate3;
    return result;
  }
};

class ZprofileTest : public CycleOpsTest {
 protected:
  ZprofileTest() { RegisterZprofileMessages(); }

  template <class T = CNC_ZprofileEx>
  T Op() {
    T op("P", 2.0, 0.0, 0.0, 0.01);
    op.SetMachineTool(&mt);
    return op;
  }
  // The rises to the clear plane (20): rapid moves straight up to it.
  int RisesToClear() const {
    int n = 0;
    C3dPoint last(0, 0, 50);
    for (CCLdata* record : mt.clList)
      if (const auto* go = dynamic_cast<const CCL_Goto*>(record)) {
        n += go->m_bRapid && go->m_ptEnd.z == 20.0 && go->m_ptEnd.x == last.x && go->m_ptEnd.y == last.y;
        last = go->m_ptEnd;
      }
    return n;
  }
  std::vector<int> Vectors() const {
    std::vector<int> out;
    for (CCLdata* record : mt.clList)
      if (const auto* v = dynamic_cast<const CCL_Vector*>(record)) out.push_back(v->m_bOn);
    return out;
  }
};

TEST_F(ZprofileTest, ArchivesKeepEveryFieldAndOldFilesDropTheAllowance) {
  CNC_ZprofileEx op = Op();
  op.m_dStartX = 1.5;
  op.m_dFinishAllowance = 0.4;
  op.m_strProfile2 = "Q";
  op.m_nSurfaceKind = CNC_Zprofile::kRevolution;
  op.m_dEndAngleYZ = 90.0;
  op.m_bOffsetInside = 1;
  op.m_dCutDepth = 4.0;
  op.m_bIgnoreCutDepth = 0;
  op.m_bTraverseAtClear = 1;
  const std::vector<unsigned char> bytes = StoreRecord(op, &doc);
  uint32_t version = 1;
  std::memcpy(&version, bytes.data(), 4);
  EXPECT_EQ(version, 0u);
  double cut = 0;
  std::memcpy(&cut, bytes.data() + 4, 8);
  EXPECT_EQ(cut, 4.0);

  CNC_ZprofileEx back;
  LoadRecord(back, bytes, &doc);
  EXPECT_EQ(back.m_dStartX, 1.5);
  EXPECT_EQ(back.m_dFinishAllowance, 0.4);
  EXPECT_EQ(back.m_strProfile, "P");
  EXPECT_EQ(back.m_strProfile2, "Q");
  EXPECT_EQ(back.m_nSurfaceKind, CNC_Zprofile::kRevolution);
  EXPECT_EQ(back.m_dEndAngleYZ, 90.0);
  EXPECT_EQ(back.m_bOffsetInside, 1);
  EXPECT_EQ(back.m_bIgnoreCutDepth, 0);
  EXPECT_EQ(back.m_bTraverseAtClear, 1);
  EXPECT_EQ(back.m_dVectorTol, 0.01);

  doc.fileVersion = 2;
  CNC_ZprofileEx old;
  LoadRecord(old, bytes, &doc);
  EXPECT_EQ(old.m_dFinishAllowance, 0.0);
  EXPECT_EQ(old.m_bOffsetInside, 1);  // the fields after it still line up
}

TEST_F(ZprofileTest, ListingTextsFollowTheSurfaceKind) {
  struct Case {
    int kind, spacing, axial;
    const char* text;
  } cases[] = {
      {1, 1, 0, "Create slot using \"P\""},
      {2, 1, 0, nullptr},  // below: the length as the units format it
      {3, 1, 0, "Surface patch using \"P\" and \"Q\""},
      {4, 1, 1, "Surface of revolution (Axial) using \"P\""},
      {4, 1, 0, "Surface of revolution (Radial) using \"P\""},
      {7, 1, 0, ""},
  };
  for (const Case& c : cases) {
    CNC_Zprofile op = Op<CNC_Zprofile>();
    op.m_nSurfaceKind = c.kind;
    op.m_nSpacing = c.spacing;
    op.m_bAxial = c.axial;
    op.m_nSlotCount = 3;
    op.m_dSlotDistance = 5.0;
    op.m_strProfile2 = "Q";
    CString text, description, name;
    op.GetOpParameters(text);
    op.GetOpDescription(description);
    const CString expected = c.text ? CString(c.text)
                                    : CString::Formatted("Create Ruled surface using \"P\", 3 @ %s in \"Y\" axis",
                                                         FormatLength(5.0).GetString());
    EXPECT_EQ(text, expected);
    EXPECT_EQ(description, text);
    op.GetOpName(name);
    EXPECT_EQ(name, "Profil Z");
  }
  EXPECT_EQ(Op<CNC_Zprofile>().GetType(), 30);
  EXPECT_EQ(Op().GetType(), 31);
}

TEST_F(ZprofileTest, SheetPicksAndTheAlternationPageRule) {
  SheetHost host;
  CScopedNcEditHost scoped(host);
  CNC_ZprofileEx op = Op();
  op.m_nSurfaceKind = CNC_Zprofile::kRuled;
  op.m_bAlternate = 1;
  op.m_dSlotAngle = 30.0;
  int pick = -1, prompt = -1;
  // A ruled surface shows the alternation on page 3 only.
  host.alternate2 = 1;
  host.alternate3 = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(host.seenAlternate2, 0);
  EXPECT_EQ(host.seenAlternate3, 1);
  EXPECT_TRUE(host.seenExtended);
  EXPECT_EQ(host.seenAngle4, 30.0);
  EXPECT_EQ(op.m_bAlternate, 0);
  // A single slot takes it from page 2.
  host.kind = CNC_Zprofile::kSlot;
  host.alternate2 = 1;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(op.m_bAlternate, 1);
  EXPECT_EQ(pick, 0);

  host.result = NC_DIALOG_PICK;
  host.page3Pick = CZprofileSheetFields::kPickSecondProfile;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_PICK);
  EXPECT_EQ(pick, 0x30080);
  EXPECT_EQ(prompt, static_cast<int>(IDS_OPS_PICK_PROFILE));
  EXPECT_EQ(doc.pickFilter, 16);

  // Back from the pick: kind 3 names the second profile.
  doc.pickWord = 0x30080;
  doc.pickedText = "Q2";
  host.result = NC_DIALOG_OK;
  op.Edit(&doc, pick, prompt, FALSE);
  EXPECT_EQ(op.m_strProfile2, "Q2");
}

TEST_F(ZprofileTest, LevelsFollowTheCutDepthAndAllowance) {
  struct Case {
    double depth, allowance, cut, toolCut;
    int ignore;
    double step;
    int levels;
  } cases[] = {
      {10, 1, 4, 30, 0, 3, 3},    // 9 / 4 = 2.25: three levels of 3
      {10, 1, 4, 30, 1, 10, 1},   // ignored: one level at full depth
      {10, 0, 5, 30, 0, 5, 2},    // exact: no extra level
      {10, 0, 0, 4, 0, 10 / 3.0, 3},  // the tool's cut depth
      {10, 0, 0, 0, 0, 10, 1},    // no cut depth at all: the profile's own
  };
  for (const Case& c : cases) {
    StartMill(TOOL_EndMill, 10.0, c.toolCut);
    CNC_ZprofileEx op = Op();
    op.m_dFinishAllowance = c.allowance;
    op.m_dCutDepth = c.cut;
    op.m_bIgnoreCutDepth = c.ignore;
    double step = 0;
    int levels = 0;
    op.ComputeLevels(c.depth, step, levels);
    EXPECT_NEAR(step, c.step, 1e-12) << c.depth << " " << c.cut;
    EXPECT_EQ(levels, c.levels) << c.depth << " " << c.cut;
  }
}

TEST_F(ZprofileTest, PointsBelowALevelAreFlattenedKeepingTheEndsOfEachRun) {
  // Heights of a pass; level -3.
  const std::vector<double> heights = {0, -2, -4, -5, -4, -2, -4, -6};
  EXPECT_EQ(CNC_ZprofileEx::KeptPoints(heights, -3.0), (std::vector<size_t>{0, 1, 2, 4, 5, 6, 7}));
  EXPECT_EQ(CNC_ZprofileEx::KeptPoints({0, -4, -5, -6, -5}, -3.0), (std::vector<size_t>{0, 1, 4}));
  EXPECT_EQ(CNC_ZprofileEx::KeptPoints({-5}, -3.0), (std::vector<size_t>{0}));

  StartMill();
  CNC_ZprofileEx op = Op();
  op.m_dWorkSurface = 1.0;
  op.m_bAlternate = 0;
  const Points profile = {{0, 0, 0}, {1, -2, 0}, {2, -5, 0}, {3, -6, 0}, {4, -5, 0}, {5, -2, 0}, {6, 0, 0}};
  op.MachineSlotLevels(profile, 3.0, 2);
  const std::vector<C3dPoint> feeds = FeedMoves();
  std::vector<std::pair<double, double>> xz;
  for (const C3dPoint& p : feeds) xz.push_back({p.x, p.z});
  using P = std::pair<double, double>;
  const std::vector<P> expected = {
      // level at -3: the run 2, 3, 4 keeps 2 and 4, both on the level
      P{0, 1}, P{1, -1}, P{2, -2}, P{4, -2}, P{5, -1}, P{6, 1},
      // level at -6: only point 3 reaches it
      P{0, 1}, P{1, -1}, P{2, -4}, P{3, -5}, P{4, -4}, P{5, -1}, P{6, 1}};
  EXPECT_EQ(xz, expected);
  EXPECT_EQ(Vectors(), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

TEST_F(ZprofileTest, ReversedSlotStartsAtTheProfilesLastPointThroughTheWorkTransform) {
  StartMill();
  *g_WorkTransform = CAffine(100.0, 0.0);
  CNC_Zprofile op = Op<CNC_Zprofile>();
  op.m_bReverse = 1;
  op.m_dSlotAngle = 90.0;
  op.MachineSlot({{0, 0, 0}, {5, -1, 0}, {10, 0, 0}});
  const std::vector<C3dPoint> feeds = FeedMoves();
  ASSERT_EQ(feeds.size(), 3u);
  EXPECT_NEAR(feeds[0].x, 100.0, 1e-9);
  EXPECT_NEAR(feeds[0].y, 10.0, 1e-9);
  EXPECT_NEAR(feeds[1].z, -1.0, 1e-9);
  EXPECT_NEAR(feeds[2].y, 0.0, 1e-9);
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

TEST_F(ZprofileTest, RuledSurfaceAlternatesWithoutRetractsOrRisesBetweenSlots) {
  const Points profile = {{0, 0, 0}, {5, -1, 0}, {10, 0, 0}};
  for (int alternate : {1, 0}) {
    StartMill();
    CNC_Zprofile op = Op<CNC_Zprofile>();
    op.m_nSurfaceKind = CNC_Zprofile::kRuled;
    op.m_nSlotCount = 3;
    op.m_dSlotDistance = 4.0;
    op.m_bAlternate = alternate;
    op.m_bRetractAtEnd = 0;
    op.MachineRuledSurface(profile);
    const std::vector<C3dPoint> feeds = FeedMoves();
    ASSERT_EQ(feeds.size(), 9u);
    // Slot 1 lies 4 to the left (angle 0: +Y) and runs backwards only when
    // alternating.
    EXPECT_NEAR(feeds[3].y, 4.0, 1e-9);
    EXPECT_NEAR(feeds[3].x, alternate ? 10.0 : 0.0, 1e-9) << alternate;
    EXPECT_NEAR(feeds[6].x, 0.0, 1e-9);
    EXPECT_EQ(RisesToClear(), alternate ? 0 : 2) << alternate;
    EXPECT_TRUE(CheckClList(mt.clList).empty());
  }
}

TEST_F(ZprofileTest, RevolutionStepsThroughTheRangeTheUserAsked) {
  const Points profile = {{0, -2, 0}, {5, -4, 0}, {10, -2, 0}};
  struct Case {
    double start, end;
  } cases[] = {{0, 90}, {90, 0}};
  for (const Case& c : cases) {
    StartMill(TOOL_BallEndMill, 6.0);
    CNC_Zprofile op = Op<CNC_Zprofile>();
    op.m_nSurfaceKind = CNC_Zprofile::kRevolution;
    op.m_dVectorTol = 0.0;  // n = 2: three angles
    op.m_bAxial = 1;
    op.m_bAlternate = 1;
    op.m_bRetractAtEnd = 0;
    op.m_dStartAngleYZ = c.start;
    op.m_dEndAngleYZ = c.end;
    op.MachineRevolution(profile);
    EXPECT_EQ(op.m_nSlotCount, 2);
    const std::vector<C3dPoint> feeds = FeedMoves();
    ASSERT_EQ(feeds.size(), 9u);  // every point of every pass, the last included
    const double r = mt.GetMillToolRadius();
    // Pass j at angle start + j (end - start) / 2: y = h sin, z = h cos - r.
    for (int j = 0; j < 3; ++j) {
      const double theta = (c.start + j * (c.end - c.start) / 2.0) * std::numbers::pi / 180.0;
      const C3dPoint& p = feeds[static_cast<size_t>(3 * j + 1)];  // the middle point, height -4
      EXPECT_NEAR(p.y, -4.0 * std::sin(theta), 1e-9) << c.start << " pass " << j;
      EXPECT_NEAR(p.z, -4.0 * std::cos(theta) - r, 1e-9) << c.start << " pass " << j;
    }
    // The middle pass runs backwards.
    EXPECT_NEAR(feeds[3].x, 10.0, 1e-9);
    EXPECT_EQ(RisesToClear(), 0);
  }
}

TEST_F(ZprofileTest, SlotProfileKeepsTheToolCentreARadiusFromBothFlanks) {
  // A groove: flanks down to a floor from 10 to 20, 4 deep. Along the slot
  // both sides of a flat 6 mm end mill meet the profile, so its centre runs
  // the floor from 13 to 17 only.
  doc.AddContour("P", {C3dPoint(0, 0, 0), C3dPoint(10, -4, 0), C3dPoint(20, -4, 0), C3dPoint(30, 0, 0)}).m_nType =
      CGeometry::kProfile;
  StartMill(TOOL_EndMill, 6.0, 30.0);
  CNC_Zprofile op = Op<CNC_Zprofile>();
  Points points;
  ASSERT_TRUE(op.LoadProfile(&doc, "P", 1, 0, 0, points));
  const C3dPoint expected[] = {{3, 0, 0}, {13, -4, 0}, {17, -4, 0}, {27, 0, 0}};
  ASSERT_EQ(points.size(), std::size(expected));
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(points[i].x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(points[i].y, expected[i].y, 1e-9) << i;
  }
}

TEST_F(ZprofileTest, MissingProfileStopsTheRunAndWrongToolsAreRefused) {
  StartMill();
  CNC_ZprofileEx op = Op();
  op.m_strProfile = "none";
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_OPS_CONTOUR_MISSING});
  EXPECT_TRUE(g_AbortFlag);  // the run must not go on as if nothing failed
  EXPECT_TRUE(Vectors().empty());

  StartMill(TOOL_EndMill);
  messages.Clear();
  g_AbortFlag = false;
  op.m_nSurfaceKind = CNC_Zprofile::kRevolution;
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_ZPROFILE_BALL_TOOL});
  EXPECT_TRUE(g_AbortFlag);
}

TEST_F(ZprofileTest, RunOverAProfileGeometryShiftsForTheWorkGroupAndRestores) {
  CGeometry& profile = doc.AddContour("P", {C3dPoint(0, 0, 0), C3dPoint(10, -4, 0), C3dPoint(20, 0, 0)});
  profile.m_nType = CGeometry::kProfile;
  profile.m_nFixtureOffset = 2;
  doc.workGroups.push_back(CNcWorkGroup(2, "G2", C3dPoint(100, 50, 1)));
  FeedPlaneRetract settings;
  CScopedOperationSettings scoped(settings);
  StartMill(TOOL_EndMill, 6.0, 30.0);
  CNC_ZprofileEx op = Op();
  op.m_dWorkSurface = 0.0;
  op.m_dStartX = 5.0;
  op.m_bIgnoreCutDepth = 0;
  op.m_dCutDepth = 2.0;
  op.m_bAlternate = 0;
  op.Execute(&doc);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
  const std::vector<C3dPoint> feeds = FeedMoves();
  ASSERT_FALSE(feeds.empty());
  for (const C3dPoint& p : feeds) {
    EXPECT_GE(p.x, 105.0 - 1e-6);
    EXPECT_NEAR(p.y, 50.0, 1e-9);
    EXPECT_LE(p.z, 1.0 + 1e-9);
  }
  EXPECT_EQ(op.m_dStartX, 5.0);
  EXPECT_EQ(op.m_dWorkSurface, 0.0);
  EXPECT_GE(Count("ARCTOL"), 1);
  EXPECT_EQ(Vectors().back(), 0);
  EXPECT_TRUE(CheckClList(mt.clList).empty());
  const size_t plain = feeds.size();

  // A finishing pass only with an allowance above 0: the roughing then
  // stays above the profile and the finishing pass follows it fully.
  const double deepest = feeds[plain - 2].z;
  for (double allowance : {0.0, 0.5}) {
    StartMill(TOOL_EndMill, 6.0, 30.0);
    op.m_bFinishPass = 1;
    op.m_dFinishAllowance = allowance;
    op.Execute(&doc);
    EXPECT_TRUE(messages.Ids().empty());
    EXPECT_FALSE(g_AbortFlag);
    EXPECT_EQ(op.m_dFinishAllowance, allowance);
    const std::vector<C3dPoint> run = FeedMoves();
    ASSERT_GE(run.size(), 6u);
    if (allowance == 0.0) {
      EXPECT_EQ(run.size(), plain);
    } else {
      EXPECT_GT(run[1].z, deepest + 0.5);            // the roughing level keeps the allowance
      EXPECT_NEAR(run[run.size() - 2].z, deepest, 1e-9);  // the finishing pass
    }
  }
}

}  // namespace
