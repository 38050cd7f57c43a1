// The job dialogs and small prompts run headless: billets from a profile
// and a contour, the simulator list, the DXF and display options, the
// prompts' limits and the dialogs answered by their buttons.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "FormsTestSupport.h"
#include "core/Clipboard.h"
#include "core/DataExchange.h"
#include "forms/DrawingCopy.h"
#include "forms/FieldExchange.h"
#include "forms/JobForms.h"
#include "forms/NumberFields.h"
#include "forms/ScriptedFormHost.h"
#include "ncops/NcToolOps.h"
#include "quadrel/C3dRect.h"
#include "testing/NcTestDocument.h"

namespace {

// Geometries by name with their extents, the clearance, title and folder.
class JobDocument : public NcTestDocument, public CNcToolDocument {
 public:
  // Holds what the dialogs ask of a geometry. The type is a bit tested with & against the caller's
  // mask, so one call can list contours, profiles or both.
  struct Named {
    CString name;
    int type;
    C3dRect extent;
  };
  std::vector<Named> geometries;
  // The dialogs add this distance around a geometry's extent; at 0 the extent is taken as it is.
  double clearance = 0.0;
  CString title;
  CString folder;

  void Add(const char* name, int type, C3dPoint low, C3dPoint high) {
    geometries.push_back({name, type, C3dRect(low, high)});
  }

  int GetMachineKind() const override { return machine.nMachineType; }
  void SetUnits(int) override {}
  // Gives no geometry for any name: the dialogs tested here work from names and extents alone.
  const CGeometry* FindGeometry(const char*, int) override { return nullptr; }
  // Keeps the stored spelling and the order of Add, so a list index counts only the geometries
  // that pass the mask: with a contour added first and a profile second, the profile is entry 0 of
  // a profiles-only list.
  void GetGeometryNames(int typeMask, std::vector<CString>& names) override {
    names.clear();
    for (const Named& g : geometries)
      if (g.type & typeMask) names.push_back(g.name);
  }
  // Looks up by mask and by name regardless of case, and the first match wins. Without a match the
  // caller's extent is left untouched.
  bool GetGeometryExtent(const char* name, int typeMask, C3dRect& extent) override {
    for (const Named& g : geometries) {
      if ((g.type & typeMask) && g.name.CompareNoCase(name) == 0) {
        extent = g.extent;
        return true;
      }
    }
    return false;
  }
  // Joins the extents of all geometries. An empty document returns false before the rectangle is
  // touched; otherwise Invalidate comes first, so that whatever box the caller passed in does not
  // enter the union.
  bool GetGeometryExtents(C3dRect& extent) override {
    if (geometries.empty()) return false;
    extent.Invalidate();
    for (const Named& g : geometries) extent += g.extent;
    return true;
  }
  double GetClearanceDistance() const override { return clearance; }
  CString GetDocumentTitle() const override { return title; }
  CString GetDocumentFolder() const override { return folder; }
};

// A folder of its own under the test program's scratch folder.
std::filesystem::path ScratchFolder(const char* name) {
  // The variable may be unset, and getenv then returns null; the system's temporary folder takes
  // its place.
  const char* root = std::getenv("TEST_TMPDIR");
  return std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) /
         (std::string("job-forms-") + name);
}

class JobForms : public formstest::FormsTest {
 protected:
  // The base fixture is set up first, then the units are fixed to millimetres, since the tests
  // compare lengths as plain numbers and one text with its "mm" suffix.
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterJobForms();
  }

  // Reads a length field as a number. The success flag is dropped: a field that gives no value
  // leaves the 0 set here, so a check against 0 cannot tell an unreadable field from a zero one.
  static double Length(CFormState& s, int id) {
    double value = 0.0;
    GetLengthField(s, id, value);
    return value;
  }

  // Must stay declared above scopedHost, which is built with a reference to it: members are
  // constructed in this order and destroyed in reverse, so the host outlives its registration.
  CScriptedFormHost host;
  CScopedNcEditHost scopedHost{host};
  JobDocument doc;
};

// ---- turning billet -----------------------------------------------------------------

TEST_F(JobForms, TurningBilletFromAProfileGrownByTheClearance) {
  // A contour that must not show up: it would make the profile list two entries long and push the
  // profile to index 1.
  doc.Add("Kontur", kJobContours, C3dPoint(0, 0, 0), C3dPoint(1, 1, 0));
  doc.Add("Wałek", kJobProfiles, C3dPoint(0, 5, 0), C3dPoint(100, 20, 0));
  doc.clearance = 2;
  // Both passes walk the same steps; the flag changes the caption and decides where the results
  // are read after OK, in the expressions or in the plain doubles.
  for (int expressions : {0, 1}) {
    SCOPED_TRACE(expressions);
    CBilletDlgFields f;
    f.nMode = 1;
    f.strProfile = "WAŁEK";  // the case of the stored name is not the list's
    f.bExpressions = expressions;
    // The script is queued first and runs inside RunNcDialog. It captures f by reference, so it
    // can look at the fields while the dialog is still open.
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      EXPECT_EQ(s.GetDialogCaption(), expressions ? "Wymiary półfabrykatu : Using variables" : "Wymiary półfabrykatu");
      // A failed ASSERT leaves only this lambda, not the test. Enter is then never pressed and the
      // IDOK check after RunNcDialog fails as well.
      ASSERT_EQ(s.GetItemStringCount(1035), 1);  // profiles only
      EXPECT_EQ(s.GetItemSelection(1035), 0);
      EXPECT_FALSE(s.IsItemEnabled(1042));
      EXPECT_TRUE(s.IsItemEnabled(1035));
      user.Choose(1035, 0);
      // The profile spans X 0..100 and Y 5..20, with a clearance of 2. Y is a radius: diameter 2 *
      // (20 + 2) = 44, bore 2 * (5 - 2) = 6. The length grows at both ends, 100 + 2 * 2 = 104, and
      // the Z position is the far end, 100 + 2 = 102.
      EXPECT_DOUBLE_EQ(Length(s, 1042), 44);
      EXPECT_DOUBLE_EQ(Length(s, 1053), 104);
      EXPECT_DOUBLE_EQ(Length(s, 1054), 6);
      EXPECT_DOUBLE_EQ(Length(s, 1055), 102);
      // The expression texts of the four values.
      EXPECT_EQ(f.exprDiameter.m_strText, "44.000");
      EXPECT_EQ(f.exprLength.m_strText, "104.000");
      EXPECT_EQ(f.exprBore.m_strText, "6.000");
      EXPECT_EQ(f.exprZPosition.m_strText, "102.000");
      user.PressEnter();
    });
    ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
    // The stored name takes on the spelling of the list entry, replacing the upper-case one passed
    // in.
    EXPECT_EQ(f.strProfile, "Wałek");
    if (expressions) {
      EXPECT_DOUBLE_EQ(f.exprDiameter.GetValue(), 44);
      EXPECT_DOUBLE_EQ(f.exprBore.GetValue(), 6);
    } else {
      EXPECT_DOUBLE_EQ(f.dDiameter, 44);
      EXPECT_DOUBLE_EQ(f.dLength, 104);
      EXPECT_DOUBLE_EQ(f.dBore, 6);
      EXPECT_DOUBLE_EQ(f.dZPosition, 102);
    }
  }
}

TEST_F(JobForms, TurningBilletTypedInRefusesABoreAboveTheDiameter) {
  CBilletDlgFields f;
  f.strProfile = "nieznany";
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1035), "nieznany");  // not in the list: the text
    EXPECT_TRUE(s.IsItemEnabled(1042));
    EXPECT_FALSE(s.IsItemEnabled(1035));
    // A bore of 12 in a diameter of 10 is refused on Enter: one message, the focus on the bore,
    // and the form still open for the correction below.
    user.Type(1042, "10");
    user.Type(1054, "12");
    user.PressEnter();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_NUMBER_RANGE});
    EXPECT_EQ(s.GetFocusItem(), 1054);
    user.Type(1054, "10");  // the diameter itself passes
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_DOUBLE_EQ(f.dBore, 10);
}

// ---- milling billet -----------------------------------------------------------------

TEST_F(JobForms, MillingBilletFromAContourAndAMarginChange) {
  // With a clearance of 1 each low corner drops by 1 and each high corner rises by 1: Z -10..0
  // becomes -11..1, X 0..50 becomes -1..51.
  doc.Add("Obrys", kJobContours, C3dPoint(0, 0, -10), C3dPoint(50, 40, 0));
  doc.clearance = 1;
  CBilletMillDlgFields f;
  f.strContour = "obrys";
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    // Opening always starts with the corners typed in.
    EXPECT_TRUE(s.IsItemEnabled(1054));
    EXPECT_FALSE(s.IsItemEnabled(1035));
    EXPECT_TRUE(s.IsItemEnabled(1053));
    // Switches from typed corners to a contour: the corner fields lock and the contour list opens.
    user.Click(1075);
    EXPECT_FALSE(s.IsItemEnabled(1059));
    EXPECT_TRUE(s.IsItemEnabled(1035));
    user.Choose(1035, 0);
    const double low[] = {-1, -1, -11}, high[] = {51, 41, 1};
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(Length(s, 1054 + i), low[i]);
      EXPECT_DOUBLE_EQ(Length(s, 1057 + i), high[i]);
    }
    // The margin takes effect when the field is left, on top of the clearance already included:
    // low Z goes from -11 to -16, high X from 51 to 56.
    user.Type(1053, "5");
    user.Leave();
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(Length(s, 1054 + i), low[i] - 5);
      EXPECT_DOUBLE_EQ(Length(s, 1057 + i), high[i] + 5);
    }
    user.Type(1053, "1001");
    user.PressEnter();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_NUMBER_RANGE});
    // The same margin as before the refused 1001. The corners checked after OK are still -16 and
    // 56, so entering 5 again does not add it a second time (which would give -21 and 61).
    user.Type(1053, "5");
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.nMode, 1);
  EXPECT_EQ(f.strContour, "Obrys");
  EXPECT_DOUBLE_EQ(f.dMargin, 5);
  EXPECT_DOUBLE_EQ(f.dLow[2], -16);
  EXPECT_DOUBLE_EQ(f.dHigh[0], 56);
}

TEST_F(JobForms, MillingBilletResetAsksAndTakesAllGeometry) {
  // One row per outcome of the reset button: the geometry present, the answer to the question, and
  // the values expected after OK.
  struct Case {
    bool geometry;
    int answer;
    double lowX, highY, margin;
  };
  // Yes with geometry takes the union of A and B: low X is min(-5, 0) = -5, high Y is max(10, 30)
  // = 30. Yes without geometry gives zeros. No keeps the 7, 8 and 2 set below. Both Yes rows also
  // clear the margin.
  for (const Case& c : {Case{true, IDYES, -5, 30, 0}, Case{false, IDYES, 0, 0, 0}, Case{true, IDNO, 7, 8, 2}}) {
    SCOPED_TRACE(testing::Message() << c.geometry << " " << c.answer);
    doc.geometries.clear();
    if (c.geometry) {
      doc.Add("A", kJobContours, C3dPoint(-5, 0, 0), C3dPoint(10, 10, 0));
      doc.Add("B", kJobProfiles, C3dPoint(0, 0, -3), C3dPoint(20, 30, 0));
    }
    // The ids are compared as a whole list, so messages from the previous pass have to go first.
    messages.Clear();
    messages.QueueAnswer(c.answer);
    CBilletMillDlgFields f;
    f.dMargin = 2;
    f.dLow[0] = 7;
    f.dHigh[1] = 8;
    host.QueueScript([](CScriptedUser& user) {
      user.Click(1008);
      user.PressEnter();
    });
    ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_BILLET_RESET});
    EXPECT_DOUBLE_EQ(f.dLow[0], c.lowX);
    EXPECT_DOUBLE_EQ(f.dHigh[1], c.highY);
    EXPECT_DOUBLE_EQ(f.dMargin, c.margin);
  }
}

// ---- simulation options ---------------------------------------------------------------

class SimulationForms : public JobForms {
 protected:
  void SetUp() override {
    JobForms::SetUp();
    // The folder carries the running test's name, so tests of this fixture do not see or delete
    // each other's files.
    folder = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    // The mixed case of A1.MACH tests matching regardless of case; x.mach fits no pattern by its
    // name and a1.txt none by its extension.
    for (const char* name : {"b1.mach", "a2.mach", "A1.MACH", "t1.mach", "x.mach", "a1.txt"})
      std::ofstream(folder / name) << "x";
    // The pattern source is shared beyond this fixture, so the old one is kept and TearDown puts
    // it back.
    previous = SetSimulatorPatternSource([] { return CString("a*.mach,b*.mach|t*.mach"); });
  }
  void TearDown() override {
    SetSimulatorPatternSource(previous);
    std::filesystem::remove_all(folder);
    JobForms::TearDown();
  }
  std::vector<CString> List(const char* patterns, int type) {
    return ListSimulators(patterns, type, folder.string().c_str());
  }

  std::filesystem::path folder;
  SimulatorPatternSource previous;
};

TEST_F(SimulationForms, PatternsByMachineTypeInOrder) {
  using Names = std::vector<CString>;
  const char* patterns = "a*.mach,b*.mach|t*.mach";
  // Fields are split by | and picked by machine type counting from 1; inside a field, commas split
  // the patterns. Type 1 gets the a files and then the b file, type 2 gets t1.mach, and type 3 has
  // no field and gets an empty list.
  EXPECT_EQ(List(patterns, 1), (Names{"A1.MACH", "a2.mach", "b1.mach"}));
  EXPECT_EQ(List(patterns, 2), Names{"t1.mach"});
  EXPECT_EQ(List(patterns, 3), Names{});
  EXPECT_EQ(List("a*.mach", 2), Names{});  // no second field
  // The order of the patterns outranks the names: b1 comes before a2. Blanks around the comma do
  // not count.
  EXPECT_EQ(List("b*.mach , a2*", 1), (Names{"b1.mach", "a2.mach"}));
  // A folder that does not exist gives an empty list, not an error.
  EXPECT_EQ(ListSimulators(patterns, 1, (folder / "brak").string().c_str()), Names{});
}

TEST_F(SimulationForms, LocalMachineListSelectionAndDataFile) {
  doc.folder = folder.string().c_str();
  doc.title = "Korpus.cnc";
  struct Case {
    const char* stored;
    int selection;
  };
  // The list is A1.MACH, a2.mach, b1.mach. A stored "B" selects entry 2 by the start of its name,
  // regardless of case; "zz" begins no entry, so nothing is selected.
  for (const Case& c : {Case{"B", 2}, Case{"zz", -1}}) {
    SCOPED_TRACE(c.stored);
    messages.Clear();
    CSimulationDlgFields f;
    f.bUseLocalMachine = 1;
    f.strSimulator = c.stored;
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      EXPECT_EQ(s.GetItemStringCount(1035), 3);
      EXPECT_EQ(s.GetItemSelection(1035), c.selection);
      // The proposed data file is the document title with its extension replaced.
      EXPECT_EQ(s.GetItemText(1053), "Korpus.SIMDATA");
      user.Type(1053, "");
      user.PressEnter();
      EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_SIMULATOR_DATA});
      EXPECT_EQ(s.GetFocusItem(), 1053);
      user.Type(1053, "dane.sim");
      user.PressEnter();
    });
    ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
    EXPECT_EQ(f.strSimulator, c.stored);  // the name stays when nothing was chosen
    // After OK the path is that of the data file, joined to the document's folder, not that of a
    // simulator.
    EXPECT_EQ(f.strFullPath, CString((folder / "dane.sim").string().c_str()));
  }

  // Choosing stores the name and its path; the machine type's field lists.
  CSimulationDlgFields f;
  f.bUseLocalMachine = 1;
  // Type 2 reads the second field, t*.mach, which leaves a single entry.
  f.nMachineType = 2;
  host.QueueScript([&](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemStringCount(1035), 1);
    user.Choose(1035, 0);
    EXPECT_EQ(f.strFullPath, CString((folder / "t1.mach").string().c_str()));
    user.PressCancel();
  });
  // The script cancels, yet the chosen name stays in the fields: it is written on choosing, not on
  // OK.
  RunNcDialog(&doc, f);
  EXPECT_EQ(f.strSimulator, "t1.mach");
}

// ---- DXF and display options ---------------------------------------------------------

TEST_F(JobForms, DxfOptionsStartFromTheStoredValuesAndTheLayerFollowsTheRadios) {
  CDxfOptionDlgFields f;
  f.bLayerOnly = 1;
  f.dStoredGapTolerance = 0.05;
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1042), "TESSALY");
    EXPECT_DOUBLE_EQ(Length(s, 1053), 0.05);
    // Neither radio group starts with a choice. The group at 1087 is never clicked and nImportAs
    // is still -1 after OK, so an unanswered group does not block the dialog.
    EXPECT_EQ(s.GetRadioIndex(1089), -1);
    EXPECT_EQ(s.GetRadioIndex(1087), -1);
    EXPECT_TRUE(s.IsItemEnabled(1042));
    // Clicking the other radio clears 1075 and locks the layer name, which only matters while the
    // import is limited to one layer.
    user.Click(1083);
    EXPECT_FALSE(s.IsItemEnabled(1042));
    EXPECT_EQ(s.GetItemCheck(1075), 0);
    user.Click(1086);
    user.Click(1090);
    // A tolerance of 2 is refused and 1 accepted, so the upper limit lies from 1 to below 2.
    user.Type(1053, "2");
    user.PressEnter();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_NUMBER_RANGE});
    user.Type(1053, "1");
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.bLayerOnly, 0);
  EXPECT_EQ(f.nMethod, 3);
  // 1090 is the second button of the group starting at 1089, hence index 1.
  EXPECT_EQ(f.nUnits, 1);
  EXPECT_EQ(f.nImportAs, -1);
  EXPECT_DOUBLE_EQ(f.dGapTolerance, 1);

  // A stored tolerance finer than the shown decimals survives an OK.
  CDxfOptionDlgFields fine;
  fine.dStoredGapTolerance = 0.00001;
  host.QueueScript([](CScriptedUser& user) {
    EXPECT_EQ(user.State().GetItemText(1053), "0.0 mm");  // reads back as 0
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, fine), IDOK);
  EXPECT_DOUBLE_EQ(fine.dGapTolerance, 0.00001);
}

TEST_F(JobForms, DisplayOptionsNeedAPlaneAndKeepOneToolBit) {
  CDisplayDlgFields f;
  // 0x100 stands for a flag outside the tool choice; it has to come back unchanged.
  f.dwFlags = 0x100 | kDrawToolEnvelope;
  f.bMilling = 0;
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemCheck(1083), 1);
    for (int id : {1090, 1076, 1077}) EXPECT_FALSE(s.IsItemEnabled(id));
    EXPECT_TRUE(s.IsItemEnabled(1089));
    // Picking another tool display swaps the bit instead of adding one: the envelope bit is gone
    // from the flags after OK and only the animated bit is set beside 0x100.
    user.Click(1084);
    user.Click(1024);  // the work surface off: both planes off
    user.PressEnter();
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_DISPLAY_NO_PLANE});
    EXPECT_EQ(s.GetFocusItem(), 1024);
    // Switching on the depth plane is enough; the work surface may stay off.
    user.Click(1027);
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.dwFlags, 0x100u | kDrawToolAnimated);
  EXPECT_EQ(f.bWorkSurface, 0);
  EXPECT_EQ(f.bDepthPlane, 1);
}

TEST_F(JobForms, DirectionLeavesUnspecifiedOff) {
  for (int direction : {0, 2}) {
    CDirectionDlgFields f;
    f.nDirection = direction;
    host.QueueScript([&](CScriptedUser& user) {
      CFormState& s = user.State();
      EXPECT_FALSE(s.IsItemEnabled(1084));
      // Direction 2 locks the two remaining buttons as well, yet the group still shows index 2 as
      // its selection.
      EXPECT_EQ(s.IsItemEnabled(1075), direction != 2);
      EXPECT_EQ(s.IsItemEnabled(1083), direction != 2);
      EXPECT_EQ(s.GetRadioIndex(1075), direction);
    });
    RunNcDialog(&doc, f);
  }
}

// ---- small prompts --------------------------------------------------------------------

TEST_F(JobForms, PromptLimits) {
  // The four field sets are shared by all rows of their prompt, so an accepted value is still
  // there when the next row types over it.
  CDistanceDlgFields distance;
  CZvalueDlgFields zvalue;
  CShowHideGeometryFields group;
  CBackupNameDlgFields backup;
  struct Case {
    CNcDialogFields* fields;
    const char* text;
    UINT message;  // 0: accepted
  };
  // Pairs of values on both sides of the limits: 25 passes and 25.1 does not, a group runs from -1
  // to 255. For backup names "part~1" passes while "~$x" and "a$" fail, so a tilde alone is no
  // reason for refusal.
  const Case cases[] = {
      {&distance, "25", 0},           {&distance, "25.1", IDS_NUMBER_RANGE}, {&distance, "-1", IDS_NUMBER_RANGE},
      {&zvalue, "-10000", 0},         {&zvalue, "10000.5", IDS_NUMBER_RANGE},
      {&group, "-1", 0},              {&group, "255", 0},                    {&group, "256", AFX_IDP_PARSE_INT_RANGE},
      {&group, "-2", AFX_IDP_PARSE_INT_RANGE},
      {&backup, "x", 0},              {&backup, "part~1", 0},                {&backup, "~$x", IDS_BACKUP_NAME},
      {&backup, "a$", IDS_BACKUP_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fields->nDialogId << " " << c.text);
    messages.Clear();
    host.QueueScript([&](CScriptedUser& user) {
      user.Type(1042, c.text);
      user.PressEnter();
    });
    const int result = RunNcDialog(&doc, *c.fields);
    // A refused entry leaves the form open; the script has nothing more to do, and the run then
    // ends as cancelled.
    EXPECT_EQ(result, c.message ? IDCANCEL : IDOK);
    EXPECT_EQ(messages.Ids(), c.message ? std::vector<UINT>{c.message} : std::vector<UINT>{});
    if (c.message) {
      EXPECT_EQ(host.LastState().GetFocusItem(), 1042);
    }
  }
}

TEST_F(JobForms, ButtonDialogsEndWithTheirAnswers) {
  CStateDlgFields state;
  CYesNoAllDlgFields yesNo;
  yesNo.strMessage = "Usunąć 3 elementy?";
  CEditTooldataDlgFields toolData;
  struct Case {
    CNcDialogFields* fields;
    int button;
    int result;
    int state;  // the state dialog's stored answer
  };
  // The same button id ends different dialogs with different results: 1008 gives 0, IDYES or 6.
  // The last column is read only for the state dialog.
  const Case cases[] = {
      {&state, IDOK, IDOK, 1},          {&state, 1008, 0, 0},       {&state, IDCANCEL, IDCANCEL, -1},
      {&yesNo, 1008, IDYES, 0},         {&yesNo, 1016, ID_YES_TO_ALL, 0}, {&yesNo, 1017, IDNO, 0},
      {&toolData, 1016, 4, 0},          {&toolData, 1008, 6, 0},    {&toolData, IDCANCEL, IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fields->nDialogId << " " << c.button);
    host.QueueScript([&](CScriptedUser& user) { user.Click(c.button); });
    EXPECT_EQ(RunNcDialog(&doc, *c.fields), c.result);
    if (c.fields == &state) {
      EXPECT_EQ(state.nState, c.state);
    }
  }
  // Relies on the last row of the table being a tool data case, as this is the state of the dialog
  // run last.
  EXPECT_EQ(host.LastState().GetItemText(1042), "");  // tool data without a text
  host.QueueScript([](CScriptedUser& user) { EXPECT_EQ(user.State().GetItemText(1042), "Usunąć 3 elementy?"); });
  RunNcDialog(&doc, yesNo);
}

TEST_F(JobForms, NcIndexNamesTheFilesOfTheSeries) {
  CNcIndexDlgFields f;
  f.nFiles = 3;
  // The index counts from 1 while the list counts from 0: 2 selects entry 1, and choosing entry 2
  // returns 3.
  f.nIndex = 2;
  f.strFile = "/prace/prog.pun";
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1070),
              "The post processor has created 3 NC program files. Please choose a file from the list for editing.");
    ASSERT_EQ(s.GetItemStringCount(1035), 3);
    // Names are built from the file's base name: folder and extension are dropped and the number
    // is appended, so /prace/prog.pun gives prog_1 to prog_3.
    EXPECT_EQ(s.GetItemString(1035, 0), "prog_1");
    EXPECT_EQ(s.GetItemString(1035, 2), "prog_3");
    EXPECT_EQ(s.GetItemSelection(1035), 1);
    user.Choose(1035, 2);
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, f), IDOK);
  EXPECT_EQ(f.nIndex, 3);
  EXPECT_EQ(f.strFile, "prog_3");
}

// Stands in for the application's tool bars and records what the dialog asks for, in order. The
// two options differ on purpose: 1 is read as on and 2 as off.
class ToolBars : public CToolBarSet {
 public:
  int GetToolBarCount() const override { return 2; }
  CString GetToolBarText(int index) const override { return index ? "Widok" : "Plik"; }
  void Customize(int index) override { customized.push_back(index); }
  int GetIconOption() const override { return 1; }
  int GetTextOption() const override { return 2; }
  void SendCommand(UINT id) override { commands.push_back(id); }
  std::vector<int> customized;
  std::vector<UINT> commands;
};

TEST_F(JobForms, CustomiseSendsTheBarCommandsAndStaysOpen) {
  ToolBars bars;
  // The dialog fields read the current options in their constructor, before any run, and keep
  // working with the bars, which therefore are declared first and outlive them.
  CCustomiseDlgFields f(&bars);
  EXPECT_EQ(f.bLargeIcons, 1);
  EXPECT_EQ(f.bTextLabels, 0);
  host.QueueScript([&](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemSelection(1035), 0);
    EXPECT_EQ(s.GetItemCheck(1024), 1);
    // Both boxes act at once: the commands are recorded and the fields changed although the dialog
    // is left by Cancel.
    user.Click(1024);
    user.Click(1027);
    user.Choose(1035, 1);
    // Enter customises the selected bar, index 1, and does not end the form.
    user.PressEnter();  // "Dostosuj"
    EXPECT_FALSE(user.Form().IsEnded());
    user.Click(IDCANCEL);  // "Gotowe"
  });
  EXPECT_EQ(RunNcDialog(&doc, f), IDCANCEL);
  EXPECT_EQ(bars.commands, (std::vector<UINT>{ID_TOOLBAR_SMALL_ICONS, ID_TOOLBAR_TEXT_ON}));
  EXPECT_EQ(bars.customized, std::vector<int>{1});
  EXPECT_EQ(f.bLargeIcons, 0);
  EXPECT_EQ(f.bTextLabels, 1);
}

TEST_F(JobForms, ZPlaneAndZValue) {
  CZplaneDlgFields plane;
  plane.strPrompt = "Wprowadź nową wartość głębokości";
  plane.nScope = 1;  // the caller's list has a selection
  plane.dValue = -4;
  host.QueueScript([](CScriptedUser& user) {
    CFormState& s = user.State();
    EXPECT_EQ(s.GetItemText(1102), "Wprowadź nową wartość głębokości");
    EXPECT_EQ(s.GetItemCheck(1083), 1);
    user.Click(1075);
    // The depth is not touched, so OK has to hand back the -4 it was given.
    user.PressEnter();
  });
  ASSERT_EQ(RunNcDialog(&doc, plane), IDOK);
  EXPECT_EQ(plane.nScope, 0);
  EXPECT_DOUBLE_EQ(plane.dValue, -4);

  CZvalueDlgFields value;
  value.strCaption = "Material thickness (Z Depth)";
  host.QueueScript([](CScriptedUser& user) { EXPECT_EQ(user.State().GetDialogCaption(), "Material thickness (Z Depth)"); });
  RunNcDialog(&doc, value);
}

// ---- the drawing copied to the clipboard ---------------------------------------------

TEST_F(JobForms, DrawingCopyNeedsAMetafileAndAnOpenClipboard) {
  const std::filesystem::path folder = ScratchFolder("clipboard");
  std::filesystem::create_directories(folder);
  CClipboard::SetFolder(folder.string().c_str());
  // Receives the picture in place of a real desktop. The views are copied into strings because
  // they do not own their text and are compared after the call has returned.
  struct Desktop : CClipboardPictureHook {
    std::string metafile, png;
    bool SetPicture(std::string_view m, std::string_view p) override {
      metafile = m;
      png = p;
      return true;
    }
  } desktop;
  CClipboard::SetPictureHook(&desktop);

  // Without a metafile the PNG alone is not copied, and the refusal is silent.
  EXPECT_FALSE(CopyDrawingToClipboard("", "png"));  // no metafile: nothing
  EXPECT_TRUE(messages.Ids().empty());
  {
    // The block limits the holder's life: once it ends the clipboard is free again, which the
    // successful copy below depends on.
    CClipboard holder;  // another holder has it open
    ASSERT_TRUE(holder.Open());
    EXPECT_FALSE(CopyDrawingToClipboard("EMF", "PNG"));
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_CLIPBOARD_OPEN});
    EXPECT_EQ(messages.Calls().back().text, "Nie można otworzyć Schowka.");
  }
  EXPECT_TRUE(CopyDrawingToClipboard("EMF", "PNG"));
  EXPECT_EQ(desktop.metafile, "EMF");
  EXPECT_EQ(desktop.png, "PNG");
  std::string data;
  // Besides the hook, the metafile must also be readable from the clipboard itself by a second
  // object, which has to open it first.
  CClipboard reader;
  ASSERT_TRUE(reader.Open());
  EXPECT_TRUE(reader.GetData(CF_ENHMETAFILE, data));
  EXPECT_EQ(data, "EMF");
  reader.Close();

  // The hook points to a local object, so it is taken out before the test returns; the folder
  // setting is reset with it for later tests.
  CClipboard::SetPictureHook(nullptr);
  CClipboard::SetFolder(nullptr);

  // One non-zero argument, whichever it is, is enough to enable copying.
  EXPECT_FALSE(IsCopyEnabled(0, 0));
  EXPECT_TRUE(IsCopyEnabled(1, 0));
  EXPECT_TRUE(IsCopyEnabled(0, 1));
}

}  // namespace
