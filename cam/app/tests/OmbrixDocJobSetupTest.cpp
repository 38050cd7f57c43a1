// The job set-up commands through the document: the machine set-up sheet
// written back for a lathe and a milling machine, a cancel that still
// checks the axis, the outside set-up command; splitting lathe profiles at
// the axis and optimising them; the turning billet from the geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "forms/JobForms.h"
#include "forms/ScriptedFormHost.h"
#include "forms/SetupPages.h"
#include "model/NcEditor.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "norvat/Folder.h"
#include "ncops/NcProgramControl.h"
#include "toolpath/Span.h"

namespace {

class HintView : public CView {
 public:
  std::vector<LPARAM> hints;
  void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
};

// A closed polygon profile.
CGeometry* Polygon(const char* name, std::vector<C3dPoint> points) {
  auto* g = new CGeometry;
  g->m_strName = name;
  g->m_nType = CGeometry::kProfile;
  // The modulo joins the last point to the first: with four points the spans run 0-1, 1-2, 2-3 and
  // 3-0. Callers therefore do not repeat the first point.
  for (size_t i = 0; i < points.size(); ++i) g->AddSpan(CSpan(points[i], points[(i + 1) % points.size()]));
  return g;
}

// Records every question about a crossing profile and answers it.
class ProfileQuestionHost : public CNcEditHost {
 public:
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    auto* q = dynamic_cast<CProfileInfoDlgFields*>(&fields);
    if (!q) return NC_DIALOG_CANCEL;
    asked.push_back(q->strProfileName);
    // The preselected choice is noted before answer overwrites it in the same field.
    preselected.push_back(q->nChoice);
    q->nChoice = answer;
    return answer < 0 ? NC_DIALOG_CANCEL : NC_DIALOG_OK;
  }
  int answer = -1;
  std::vector<CString> asked;
  std::vector<int> preselected;
};

class OmbrixDocJobSetupTest : public apptest::AppFixture {
 protected:
  OmbrixDocJobSetupTest()
      : previousShell(SetOmbrixShell(&shell)), savedTolerance(g_dArcTolerance), savedOptions(g_ToolChangeOptions) {
    doc.AddView(&view);
    SetRadiusProgramming(true);
    // Bit 0x40 of this option switches the axis split off, so the tests start with no bit set.
    app.SetSetupFileOption(0);
  }
  ~OmbrixDocJobSetupTest() override {
    g_dArcTolerance = savedTolerance;
    g_ToolChangeOptions = savedOptions;
    // view is declared after doc and is destroyed first, so it must leave the document's list
    // here.
    doc.RemoveView(&view);
    SetOmbrixShell(previousShell);
    // The sheet changes unit settings that are kept outside the document and would otherwise carry
    // over into the next test.
    ResetUnitSettings();
  }
  bool Called(const char* call) const {
    for (const CString& c : shell.m_calls)
      if (c == call) return true;
    return false;
  }
  std::vector<CString> Names() const {
    std::vector<CString> names;
    for (CGeometry* g : doc.m_GeometryList) names.push_back(g->m_strName);
    return names;
  }

  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  double savedTolerance;
  int savedOptions;
  COmbrixDoc doc;
  HintView view;
};

TEST_F(OmbrixDocJobSetupTest, LatheSetupStoresTheRearTurretFirst) {
  doc.SetMachineType(2);
  g_ToolChangeOptions = 0x1F;
  CScriptedFormHost host;
  CScopedNcEditHost scoped(host);
  host.QueueScript([](CScriptedUser& user) {
    user.SelectTab(2);
    // A failed ASSERT inside a script leaves only the lambda, before OK is pressed. The checks
    // after OnMachineSetup still run.
    ASSERT_EQ(user.Sheet()->GetActivePage()->nDialogId, IDD_SETUP_TURRETS);
    // The first pair is the rear turret, (100, 50), the second the front one, (80, 40), and 1059
    // is the feed plane.
    user.Type(1042, "100");
    user.Type(1053, "50");
    user.Type(1055, "80");
    user.Type(1056, "40");
    user.Type(1059, "2");
    user.PressOK();
  });
  EXPECT_EQ(doc.OnMachineSetup(), NC_DIALOG_OK);

  const C3dPoint rear(100, 50, 0), front(80, 40, 0);
  for (int turret : {0, 1, 2}) {
    SCOPED_TRACE(turret);
    // Turret 2 alone takes the front position. Indexes 0 and 1 share the rear one, in the document
    // and in the machine tool alike.
    const C3dPoint& expected = turret == 2 ? front : rear;
    EXPECT_EQ(doc.GetToolchangePosition(turret), expected);
    EXPECT_EQ(doc.GetSafePosition(turret), expected);
    EXPECT_EQ(doc.m_MachineTool.ptToolChange[turret], expected);
    EXPECT_EQ(doc.m_MachineTool.ptHome[turret], expected);
  }
  C3dPoint first, second;
  double clear = 0, feed = 0;
  app.GetToolChangePositions(2, first, second, clear, feed);
  EXPECT_EQ(first, rear);
  EXPECT_EQ(second, front);
  EXPECT_DOUBLE_EQ(doc.m_dFeedPlane, 2.0);
  // 0x1F had five bits set, and 3 leaves the lowest two of them.
  EXPECT_EQ(g_ToolChangeOptions, 3);
  EXPECT_TRUE(Called("SendMainCommand 33222"));
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(OmbrixDocJobSetupTest, MillingSetupWritesAllTurretsAndUnits) {
  doc.SetMachineType(1);
  // Only index 0 is filled, so the values found at 1 and 2 afterwards come from the sheet being
  // written back.
  doc.m_ToolChangePos[0] = doc.m_SafePos[0] = C3dPoint(10, 20, 120);
  doc.m_dClearPlane = 50;
  doc.m_dFeedPlane = 3;
  g_ToolChangeOptions = 0;
  CScriptedFormHost host;
  CScopedNcEditHost scoped(host);
  host.QueueScript([](CScriptedUser& user) {
    user.Click(1085);  // inches: the tool-change page shows them in inches
    user.SelectTab(2);
    user.Click(1024);
    user.PressOK();
  });
  EXPECT_EQ(doc.OnMachineSetup(), NC_DIALOG_OK);
  EXPECT_EQ(doc.m_nUnits, 1);
  EXPECT_EQ(std::count(view.hints.begin(), view.hints.end(), 22), 1);
  for (int turret : {0, 1, 2}) {
    // Shown with three decimals of an inch and read back.
    EXPECT_NEAR(doc.GetToolchangePosition(turret).z, 120.0, 0.02);
    EXPECT_NEAR(doc.m_MachineTool.ptHome[turret].y, 20.0, 0.02);
  }
  EXPECT_EQ(g_ToolChangeOptions, 1);
  EXPECT_FALSE(Called("SendMainCommand 33222"));
}

TEST_F(OmbrixDocJobSetupTest, AligningMovesTheGeometryToTheNewOrigin) {
  doc.SetMachineType(1);
  doc.m_dFeedPlane = 3;
  doc.m_ToolChangePos[0] = doc.m_SafePos[0] = C3dPoint(0, 0, 100);
  doc.m_dClearPlane = 50;
  doc.m_GeometryList.AddTail(Polygon("P", {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}}));
  CScriptedFormHost host;
  CScopedNcEditHost scoped(host);
  host.QueueScript([](CScriptedUser& user) {
    user.SelectTab(3);
    user.Type(1042, "10");
    user.Type(1053, "5");
    user.Click(1024);
    user.PressOK();
  });
  doc.OnMachineSetup();
  const C3dRect extent = doc.m_GeometryList.GetHead()->GetExtent();
  // The typed point (10, 5) becomes the origin, so the low corner moves from (10, 10) to (0, 5).
  EXPECT_DOUBLE_EQ(extent.low.x, 0.0);
  EXPECT_DOUBLE_EQ(extent.low.y, 5.0);
  // The origin stays at zero because the geometry was shifted instead. Changing both would count
  // the offset twice.
  EXPECT_EQ(doc.m_ProgramOrigin, C3dPoint(0, 0, 0));
  EXPECT_TRUE(Called("PostToMainWindow 0x111 33229"));  // fit view
}

TEST_F(OmbrixDocJobSetupTest, CancelChangesNothingButStillChecksTheAxis) {
  doc.SetMachineType(2);
  doc.m_nUnits = 0;
  // The profile reaches from y = -5 to 8 and so crosses the axis at y = 0, which the check must
  // find even after a cancel.
  doc.m_GeometryList.AddTail(Polygon("Walek", {{0, -5, 0}, {30, -5, 0}, {30, 8, 0}, {0, 8, 0}}));
  doc.SetModifiedFlag(FALSE);
  CScriptedFormHost host;
  CScopedNcEditHost scoped(host);
  host.QueueScript([](CScriptedUser& user) {
    // The click changes the shared unit settings at once, before any OK, so the cancel has to
    // restore them as well as leave m_nUnits alone.
    user.Click(1085);
    user.PressCancel();
  });
  EXPECT_EQ(doc.OnMachineSetup(), NC_DIALOG_CANCEL);
  EXPECT_EQ(doc.m_nUnits, 0);
  // The number fields went to inches with the click and are back in mm.
  double scale = 0;
  int system = -1, decimals = 0, angleDecimals = 0;
  CString lengthText, angleText;
  GetUnitSettings(scale, system, decimals, lengthText, angleDecimals, angleText);
  EXPECT_EQ(system, kUnitsMillimetres);
  EXPECT_TRUE(doc.m_bProfilesAcrossAxis);
  EXPECT_TRUE(view.hints.empty());
}

TEST_F(OmbrixDocJobSetupTest, OutsideSetupCommandIsStartedOnlyWhenInstalled) {
  CTempFolder install("cam-setup");
  const char* previous = std::getenv("TESSALY_INSTALL_DIR");
  // Copied into a string because the pointer from getenv may no longer be valid after setenv.
  const std::string saved = previous ? previous : "";
  ::setenv("TESSALY_INSTALL_DIR", install.GetPath().GetString(), 1);
  app.SetVisualStyleSetupEx(1);
  // The style option and the panel are in place from the start, so only the presence of the DLL
  // differs between the two calls.
  shell.m_hasVisualMenuPanel = true;
  CScriptedFormHost host;  // the sheet, when it comes, is cancelled
  CScopedNcEditHost scoped(host);

  // Not installed: the sheet instead, without a message.
  EXPECT_EQ(doc.OnMachineSetup(), NC_DIALOG_CANCEL);
  EXPECT_EQ(host.RunCount(), 1);

  CFolder::Touch(CFolder::GetProgramFilesSubFolder("ExternalCmd", "Rigprep.dll").GetString());
  EXPECT_EQ(doc.OnMachineSetup(), 1);
  EXPECT_EQ(host.RunCount(), 1);
  EXPECT_TRUE(Called("SendToVisualMenuPanel 0x7813 Ombrix:Extern:Rigprep.dll 1"));
  EXPECT_TRUE(Called("PostToVisualMenuPanel 0x7813 Ombrix:Extern:Rigprep.dll 2"));
  EXPECT_TRUE(messageService.Ids().empty());

  if (previous) ::setenv("TESSALY_INSTALL_DIR", saved.c_str(), 1);
  else ::unsetenv("TESSALY_INSTALL_DIR");
}

TEST_F(OmbrixDocJobSetupTest, SymmetricProfileIsCutToItsUpperHalfUnasked) {
  doc.SetMachineType(2);
  ProfileQuestionHost host;
  CScopedNcEditHost scoped(host);
  doc.m_GeometryList.AddTail(Polygon("Walek", {{0, -10, 0}, {40, -10, 0}, {40, 10, 0}, {0, 10, 0}}));
  // Only touching the axis: the split treats it as crossing, not mirrored.
  doc.m_GeometryList.AddTail(Polygon("Tuleja", {{0, 0, 0}, {20, 0, 0}, {20, 6, 0}, {0, 6, 0}}));
  // Walek runs from -10 to 10 and is halved without a question. Tuleja has its lower edge on y = 0
  // and is asked about; the host cancels, so it stays whole. The result counts the one profile
  // that was split.
  EXPECT_EQ(doc.SplitProfilesAtAxis(), 1);
  EXPECT_EQ(host.asked, std::vector<CString>{"Tuleja"});
  ASSERT_EQ(doc.m_GeometryList.GetCount(), 2);
  // The upper half is appended and the whole profile removed, so Tuleja now comes first.
  EXPECT_EQ(Names(), std::vector<CString>({"Tuleja", "Walek{UpperHalf}"}));
  const C3dRect upper = doc.m_GeometryList.GetTail()->GetExtent();
  EXPECT_NEAR(upper.low.y, 0.0, 1e-9);
  EXPECT_NEAR(upper.high.y, 10.0, 1e-9);
  EXPECT_TRUE(doc.m_GeometryList.GetTail()->m_nFlags & CGeometry::kVisible);
  // Tuleja still touches the axis, but unlike the split this check does not take touching for
  // crossing.
  EXPECT_FALSE(doc.CheckGeometryCrossesAxis(FALSE));
}

TEST_F(OmbrixDocJobSetupTest, LopsidedProfileAsksWithTheLargerHalfPreselected) {
  doc.SetMachineType(2);
  ProfileQuestionHost host;
  CScopedNcEditHost scoped(host);
  struct Case {
    int answer;
    std::vector<CString> names;
  };
  // From -4 to 12 the upper part is the larger, so choice 1 is preselected. A cancel, 0, 2 and 4
  // leave one profile under its old name: 2 keeps the lower half, 4 moves the whole profile. 3
  // makes two profiles, one for either half.
  for (const Case& c : {Case{-1, {"Krzywka"}}, Case{0, {"Krzywka"}}, Case{2, {"Krzywka"}},
                        Case{3, {"Krzywka{UpperHalf}", "Krzywka{LowerHalf}"}}, Case{4, {"Krzywka"}}}) {
    SCOPED_TRACE(c.answer);
    doc.DeleteAllGeometry();
    host.asked.clear();
    host.preselected.clear();
    host.answer = c.answer;
    doc.m_GeometryList.AddTail(Polygon("Krzywka", {{0, -4, 0}, {30, -4, 0}, {30, 12, 0}, {0, 12, 0}}));
    doc.SplitProfilesAtAxis();
    EXPECT_EQ(host.preselected, std::vector<int>{1});
    EXPECT_EQ(Names(), c.names);
    const C3dRect extent = doc.GetAllGeometryExtents();
    if (c.answer == 2) {
      EXPECT_NEAR(extent.high.y, 0.0, 1e-9);
    }
    if (c.answer == 4) {
      // Moved onto the axis on the side of its centroid (above).
      EXPECT_NEAR(extent.low.y, 0.0, 1e-9);
      // The shift is 4, from -4..12 to 0..16, so the full height of 16 is kept.
      EXPECT_NEAR(extent.high.y, 16.0, 1e-9);
    }
  }
  // Switched off by the option: nothing is split or asked.
  app.SetSetupFileOption(0x40);
  host.asked.clear();
  EXPECT_EQ(doc.SplitProfilesAtAxis(), 0);
  EXPECT_TRUE(host.asked.empty());
}

TEST_F(OmbrixDocJobSetupTest, OptimisingTwoProfilesReportsTheChange) {
  doc.SetMachineType(1);
  EXPECT_FALSE(doc.OptimiseTurningGeometry());
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33757});

  messageService.Clear();
  doc.SetMachineType(2);
  // The first runs clockwise and needs reversing.
  doc.m_GeometryList.AddTail(Polygon("A", {{0, 2, 0}, {0, 8, 0}, {20, 8, 0}, {20, 2, 0}}));
  doc.m_GeometryList.AddTail(Polygon("B", {{0, 2, 0}, {20, 2, 0}, {20, 8, 0}, {0, 8, 0}}));
  doc.SetModifiedFlag(FALSE);
  EXPECT_TRUE(doc.OptimiseTurningGeometry());
  EXPECT_EQ(messageService.Ids(), std::vector<UINT>{33758});
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(OmbrixDocJobSetupTest, TurningBilletFallsBackToAllGeometryMirroredUp) {
  doc.SetMachineType(2);
  doc.m_bBilletFromProfile = TRUE;
  // No profile has this name, so the extent of the geometry is used instead. The triangle lies
  // below the axis, with y from -20 to -5, and mirroring gives 5 to 20.
  doc.m_strBilletProfile = "Brak";
  doc.m_BilletExpr[0].m_strText.Empty();  // as a program without billet texts has it
  doc.m_GeometryList.AddTail(Polygon("P", {{-50, -20, 0}, {0, -20, 0}, {0, -5, 0}}));
  doc.OnBillet();  // the headless host cancels
  EXPECT_DOUBLE_EQ(doc.m_BilletBox.low.y, 5.0);
  EXPECT_DOUBLE_EQ(doc.m_BilletBox.high.y, 20.0);
  // The texts hold diameters and a length: 2 * 20 = 40, x from -50 to 0 gives 50, and 2 * 5 = 10,
  // although radius programming is on. The box and the texts are filled in even though the dialog
  // is cancelled.
  EXPECT_EQ(doc.m_BilletExpr[0].m_strText, "40.000");
  EXPECT_EQ(doc.m_BilletExpr[1].m_strText, "50.000");
  EXPECT_EQ(doc.m_BilletExpr[3].m_strText, "10.000");
}

}  // namespace
