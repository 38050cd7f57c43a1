// The engraving dialog and the Z-profile sheet run headless: the engraving
// state rule by placement and font kind, its clicks, its save checks in
// order, the font lists and the preview; the Z-profile pages' shared angle,
// their profile checks, ranges and pick buttons.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/MessageService.h"
#include "core/RecordingDC.h"
#include "core/TempFile.h"
#include "forms/CamForms.h"
#include "forms/EngraveForms.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"
#include "forms/ScriptedFormHost.h"
#include "forms/ZprofilePages.h"
#include "FormsTestSupport.h"
#include "model/UnitFormat.h"
#include "norvat/FontFamilies.h"
#include "operations/Engrave.h"
#include "operations/OperationDocument.h"
#include "operations/Zprofile.h"
#include "quadrel/StrokeFontFiles.h"
#include "testing/OperationTestDocument.h"
#include "toolpath/Geometry.h"

namespace {

// The engraving-font writer as the program's settings see it.
class RecordedSettings : public IOperationSettings {
 public:
  // Appends instead of overwriting, so a test can check both the value and the number of calls;
  // the charset test expects exactly one entry, 204.
  void SetEngraveFontCharset(int charset) override { charsets.push_back(charset); }
  std::vector<int> charsets;
};

class EngraveForms : public formstest::FormsTest {
 protected:
  // The base SetUp resets the units, so it runs before the millimetre settings with X as a
  // diameter. Both setters return what was installed before, which TearDown needs to put back.
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
    previousFonts = SetFontFamilySource(&fonts);
    previousSettings = SetOperationSettings(&settings);
    // NAPIS keeps the kind AddContour gives it and serves as the contour that is no profile. The
    // other two are turned into profiles through the returned reference, so both kinds of name can
    // be offered to the dialogs.
    doc.AddContour("NAPIS", {{0, 0, 0}, {80, 0, 0}, {80, 20, 0}});
    doc.AddContour("PROFIL", {{0, 0, 0}, {10, -5, 0}, {20, 0, 0}}).m_nType = CGeometry::kProfile;
    doc.AddContour("PROFIL2", {{0, 0, 0}, {10, -3, 0}, {20, 0, 0}}).m_nType = CGeometry::kProfile;
  }
  // The installed sources are members of this fixture and die with it, so the earlier ones must be
  // back before the test object is destroyed.
  void TearDown() override {
    SetOperationSettings(previousSettings);
    SetFontFamilySource(previousFonts);
    FormsTest::TearDown();
  }

  // Queues the script before the dialog opens, because RunDialog plays it and returns only
  // afterwards. The dialog works on the caller's fields, which can be read after the run. A script
  // that ends with the form still open yields IDCANCEL; the save checks rely on that.
  int Run(CNcDialogFields& fields, NcFormScript script) {
    host.QueueScript(std::move(script));
    return host.RunDialog(&doc, fields);
  }

  // A TrueType text on a line, ready to be saved.
  static CEngraveDlgFields Engraving(int placement = 0, int simpleFont = 0) {
    CEngraveDlgFields f;
    // The blanks at both ends are deliberate: a successful save must hand back "NR 12".
    f.text = "  NR 12 ";
    // A stroke text starts with no font name, since Arial is a TrueType family; tests that need a
    // stroke font set a file name themselves.
    f.font = simpleFont ? "" : "Arial";
    f.simpleFont = simpleFont;
    f.height = 10;
    f.arcDiameter = 50;
    f.placement = placement;
    f.contour = "NAPIS";
    return f;
  }

  // Each entry tests one filter of the font list: a repeated family, a raster font, and a family
  // that belongs to character set 204 while the others belong to 0.
  CFixedFontFamilies fonts{{{"Arial", 0},
                            {"Arial", 0},  // reported twice
                            {"DejaVu Sans", 0},
                            {"Fixed", 0, RASTER_FONTTYPE},
                            {"Cyrylica", 204}}};
  IFontFamilySource* previousFonts = nullptr;
  RecordedSettings settings;
  IOperationSettings* previousSettings = nullptr;
  CScriptedFormHost host;
  // Declared after host, so it is constructed later and destroyed earlier, and the installed host
  // is alive as long as it is in place.
  CScopedNcEditHost scopedHost{host};
  OpsTestDocument doc;
};

// Keeps the order of the list box, so comparing the result checks the sorting and the absence of
// extra entries as well as the names.
std::vector<CString> Strings(const CFormState& s, int id) {
  std::vector<CString> out;
  for (int i = 0; i < s.GetItemStringCount(id); ++i) out.push_back(s.GetItemString(id, i));
  return out;
}

// ---- engraving ---------------------------------------------------------------------

TEST_F(EngraveForms, StateRuleByPlacementAndFontKind) {
  struct Case {
    int placement, simpleFont;
    // Matched by position with CEngraveDlg::kPlacementFields, so a change in that array's order or
    // length needs the strings changed too. For placement 0, "001100" makes 1054 and 1055
    // read-only; for placement 1, "000010" locks 1060 alone.
    const char* readOnly;  // of 1042 1053 1054 1055 1060 1045, '1' read-only
    bool contourCombo, vertical, outlineBoxes;
    int radio;  // the placement radio checked
  };
  const Case cases[] = {
      {0, 0, "001100", false, true, true, 1085},  {1, 0, "000010", false, false, true, 1086},
      {2, 1, "000010", false, false, false, 1087}, {3, 0, "111111", true, false, true, 1088},
      {4, 1, "111111", true, false, false, 1089},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "placement " << c.placement << " stroke " << c.simpleFont);
    CEngraveDlgFields f = Engraving(c.placement, c.simpleFont);
    // The script only looks at the state the dialog opened with. It closes nothing, and the result
    // of Run is ignored.
    Run(f, [&](CScriptedUser& user) {
      CFormState& s = user.State();
      int i = 0;
      for (int id : CEngraveDlg::kPlacementFields) EXPECT_EQ(s.IsItemReadOnly(id), c.readOnly[i++] == '1') << id;
      EXPECT_EQ(s.IsItemEnabled(1036), c.contourCombo);
      EXPECT_EQ(s.IsItemEnabled(1024), c.vertical);
      EXPECT_EQ(s.IsItemEnabled(1030), c.outlineBoxes);
      EXPECT_EQ(s.IsItemEnabled(1032), c.outlineBoxes);
      for (int radio = 1085; radio <= 1089; ++radio) EXPECT_EQ(s.GetItemCheck(radio), radio == c.radio) << radio;
      // The two pick buttons do not depend on the placement or on the font kind.
      EXPECT_TRUE(s.IsItemEnabled(1008) && s.IsItemEnabled(1018));
      EXPECT_EQ(s.GetItemCheck(1029), c.simpleFont);
    });
  }
}

TEST_F(EngraveForms, ClicksFollowTheTable) {
  // The arc radios set the angle level for stroke text; leaving the line
  // clears the vertical alignment; the last placement is kept.
  CEngraveDlgFields f = Engraving(0, 1);
  f.font = "romans.strk";
  // Starts vertical on a line, the one placement that allows it, so the first arc click has
  // something to clear.
  f.vertical = 1;
  f.justify = 10;
  Run(f, [](CScriptedUser& user) {
    CFormState& s = user.State();
    // A value that neither arc radio would set, so the 180 and the 0 read below must come from the
    // clicks. Radios 1085 to 1089 stand for placements 0 to 4: 1087 selects placement 2 and 1086
    // placement 1.
    user.Type(1060, "33");
    user.Click(1087);
    EXPECT_EQ(textnum::ToDouble(s.GetItemText(1060).str()), 180.0);
    EXPECT_EQ(s.GetItemCheck(1024), 0);
    user.Click(1086);
    EXPECT_EQ(textnum::ToDouble(s.GetItemText(1060).str()), 0.0);
    EXPECT_TRUE(s.IsItemReadOnly(1060));
    user.Click(1089);
    // Selecting 1084 must release 1075 and leaves justify at 12, where it started at 10.
    user.Click(1084);
    EXPECT_EQ(s.GetItemCheck(1084), 1);
    EXPECT_EQ(s.GetItemCheck(1075), 0);
    // Cancelling does not take the clicks back: placement 4, justify 12 and vertical 0 are
    // expected in the fields although nothing was saved with OK.
    user.Click(IDCANCEL);
  });
  EXPECT_EQ(f.placement, 4);
  EXPECT_EQ(f.justify, 12);
  EXPECT_EQ(f.vertical, 0);

  // Inside the outline and area clearing exclude each other; going to
  // stroke fonts keeps both as they were (disabled), back clears them.
  CEngraveDlgFields g = Engraving();
  // Captures the fields by reference, because this script compares them with the controls while
  // the dialog is still open.
  Run(g, [&](CScriptedUser& user) {
    CFormState& s = user.State();
    user.Click(1030);
    user.Click(1032);
    EXPECT_EQ(s.GetItemCheck(1030), 0);
    EXPECT_EQ(s.GetItemCheck(1032), 1);
    // Clicked again so that the exclusion is tested in both directions and the outline box is the
    // one checked when the font kind changes.
    user.Click(1030);
    EXPECT_EQ(s.GetItemCheck(1032), 0);
    user.Click(1029);
    // The field is compared as well as the check box, since disabling a box could leave the two
    // apart.
    EXPECT_EQ(g.insideOutline, 1);
    EXPECT_EQ(s.GetItemCheck(1030), 1);
    EXPECT_FALSE(s.IsItemEnabled(1030));
    EXPECT_FALSE(s.IsItemEnabled(1032));
    user.Click(1029);
    EXPECT_EQ(g.insideOutline, 0);
    EXPECT_EQ(g.areaClearEach, 0);
    EXPECT_EQ(s.GetItemCheck(1030), 0);
    EXPECT_TRUE(s.IsItemEnabled(1030));
    user.Click(IDCANCEL);
  });
}

// Each row types a full set of values and presses Enter. Rows with several bad values fix the
// order: "no font" also has a negative width and a zero height, yet only the font message may
// appear. Width 0 with height 10 is accepted, while two zeros are refused.
TEST_F(EngraveForms, SaveChecksInOrder) {
  struct Case {
    const char* what;
    int placement;
    const char *font, *width, *height, *contour, *diameter, *spacing, *startAngle;
    UINT message;  // 0: saved
    int focus;
  };
  const Case cases[] = {
      {"no font", 0, "", "-1", "0", "NAPIS", "50", "120", "0", IDS_ENGRAVE_NO_FONT, 1035},
      {"negative width", 0, "Arial", "-1", "10", "NAPIS", "50", "120", "0", IDS_ENGRAVE_NEGATIVE_SIZE, 1045},
      {"both zero", 0, "Arial", "0", "0", "NAPIS", "50", "120", "0", IDS_ENGRAVE_ZERO_SIZE, 1045},
      {"width 0 height 10", 0, "Arial", "0", "10", "", "0", "120", "0", 0, 0},
      {"no contour", 3, "Arial", "0", "10", "", "50", "120", "0", IDS_ENGRAVE_NO_CONTOUR, 1036},
      {"unknown contour", 4, "Arial", "0", "10", "BRAK", "50", "120", "0", IDS_CONTOUR_NAME, 1036},
      {"contour", 4, "Arial", "0", "10", "NAPIS", "0", "120", "0", 0, 0},
      {"arc of no diameter", 1, "Arial", "0", "10", "", "0", "120", "0", IDS_NUMBER_ABOVE, 1054},
      {"spacing below 100", 0, "Arial", "0", "10", "", "0", "99", "0", AFX_IDP_PARSE_INT_RANGE, 1044},
      {"start angle above 360", 2, "Arial", "0", "10", "", "50", "300", "361", IDS_NUMBER_RANGE, 1055},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.Clear();
    CEngraveDlgFields f = Engraving(c.placement);
    f.font = c.font;
    f.contour = c.contour;
    // Set for each row, so that a save shows the flag surviving on a line (placement 0) and being
    // cleared in the other placements.
    f.vertical = 1;
    const int result = Run(f, [&](CScriptedUser& user) {
      CFormState& s = user.State();
      user.Type(1045, c.width);
      user.Type(1059, c.height);
      // A field locked by the placement is left alone, so the row's value does not count there.
      // This is why the "contour" row can carry diameter 0 and still be saved, while the same 0 is
      // refused for placement 1.
      if (!s.IsItemReadOnly(1054)) user.Type(1054, c.diameter);
      user.Type(1044, c.spacing);
      if (!s.IsItemReadOnly(1055)) user.Type(1055, c.startAngle);
      user.PressEnter();
      // A refused save gives exactly one message, so checking stops at the first failure, moves
      // the focus to the offending field and leaves the form open.
      if (c.message) {
        EXPECT_EQ(messages.Ids(), std::vector<UINT>({c.message}));
        EXPECT_EQ(s.GetFocusItem(), c.focus);
        EXPECT_FALSE(user.Form().IsEnded());
      }
    });
    // IDCANCEL here comes from the script ending without a close, not from a press of Cancel.
    EXPECT_EQ(result, c.message ? IDCANCEL : IDOK);
    if (!c.message) {
      EXPECT_EQ(f.text, "NR 12");  // trimmed
      EXPECT_EQ(f.vertical, c.placement == 0 ? 1 : 0);
      EXPECT_EQ(f.font, c.font);
    }
  }
}

TEST_F(EngraveForms, TrueTypeFamiliesOnceAndStrokeFontsFromTheFontFolder) {
  CEngraveDlgFields f = Engraving();
  Run(f, [](CScriptedUser& user) {
    CFormState& s = user.State();
    // Scalable families of the set, each once, each inserted at the top.
    EXPECT_EQ(Strings(s, 1035), std::vector<CString>({"DejaVu Sans", "Arial"}));
    // Arial, the stored font, is found at the place where the insertion order left it, index 1,
    // not simply at the first entry.
    EXPECT_EQ(s.GetItemSelection(1035), 1);
    user.Choose(1035, 0);
    user.PressEnter();
  });
  EXPECT_EQ(f.font, "DejaVu Sans");
}

TEST_F(EngraveForms, CharsetButtonStoresTheSettingAndRefillsTheList) {
  // A character-set dialog that answers Cyrillic.
  DlgTemplate t = formstest::FieldsTemplate(CCharsetDlgFields::kDialogId);
  // Registered under the id that the engraving dialog opens from its charset button, together with
  // the form class below. The nested dialog cannot be built without a template.
  RegisterDialogTemplate(t);
  // A minimal form whose only effect is to answer 204 when saved. It uses none of the template's
  // controls.
  struct CCyrillic : CNcForm {
    CCyrillic(CDialogItems& items, CCharsetDlgFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
    void DoDataExchange(CDataExchange* pDX) override {
      // Acts only in the saving direction; the loading exchange that fills the form leaves the
      // caller's value as it was.
      if (pDX->m_bSaveAndValidate) m_f.nCharSet = 204;
    }
    // A reference to the caller's fields, so the charset written on OK is there once the nested
    // dialog has returned.
    CCharsetDlgFields& m_f;
  };
  RegisterNcFormClass<CCyrillic, CCharsetDlgFields>(CCharsetDlgFields::kDialogId);
  CEngraveDlgFields f = Engraving();
  // Scripts are taken in the order the dialogs open. This one drives the engraving dialog; the one
  // queued next answers the charset dialog that opens inside the click on 1017.
  host.QueueScript([](CScriptedUser& user) {
    user.Click(1017);
    // The refill drops the families of charset 0, Arial among them, so a new font has to be chosen
    // before saving.
    EXPECT_EQ(Strings(user.State(), 1035), std::vector<CString>({"Cyrylica"}));
    user.Choose(1035, 0);
    user.PressEnter();
  });
  host.QueueScript([](CScriptedUser& user) { user.PressEnter(); });
  EXPECT_EQ(host.RunDialog(&doc, f), IDOK);
  // The registration is shared between tests, so the local form class is taken out again before a
  // later test could open it.
  UnregisterNcForm(CCharsetDlgFields::kDialogId);
  EXPECT_EQ(settings.charsets, std::vector<int>({204}));
  EXPECT_EQ(f.charSet, 204);
  EXPECT_EQ(f.font, "Cyrylica");
}

TEST_F(EngraveForms, PreviewRewritesTheNameAndCentresIt) {
  CEngraveDlgFields f = Engraving();
  // All in lower case and not among the fixture's families. The preview has to work on the stored
  // name itself and rewrite it with a capital first letter.
  f.font = "times new roman";
  Run(f, [](CScriptedUser& user) {
    auto& dlg = static_cast<CEngraveDlg&>(user.Form());
    CRecordingDC dc(400, 100);
    dlg.DrawPreview(dc, RECT{0, 0, 300, 60});
    EXPECT_EQ(dlg.GetTrueTypeName(), "Times new roman");
    // Asserts that one text was recorded; otherwise the checks inside the loop below could be
    // skipped without notice.
    ASSERT_EQ(dc.CountOf(CRecordingDC::Op::text), 1);
    for (const auto& r : dc.Records()) {
      if (r.op == CRecordingDC::Op::rectangle) {
        // The frame lies 2 pixels inside the item: 0, 0, 300, 60 becomes 2, 2, 298, 58.
        EXPECT_EQ(r.rect, (RECT{2, 2, 298, 58}));
      }
      if (r.op != CRecordingDC::Op::text) continue;
      EXPECT_EQ(r.text, "Times new roman");
      // The middle of the item is 150 across and 30 down. The tolerance of 1 allows for halves
      // lost in whole pixels.
      EXPECT_NEAR((r.rect.left + r.rect.right) / 2.0, 150, 1);
      EXPECT_NEAR((r.rect.top + r.rect.bottom) / 2.0, 30, 1);
    }
    // A name too long for the box ends with an ellipsis.
    CRecordingDC narrow(400, 100);
    dlg.DrawPreview(narrow, RECT{0, 0, 100, 60});
    for (const auto& r : narrow.Records()) {
      if (r.op == CRecordingDC::Op::text) {
        EXPECT_TRUE(r.text.Right(3) == "...") << r.text.str();
        // An item 100 wide leaves 94 for the text, 3 on each side, and the ellipsis has to fit in
        // that width too.
        EXPECT_LE(r.rect.right - r.rect.left, 94);
      }
    }
    user.PressEnter();
  });
  // The name as rewritten by the preview is what gets saved, not the lower-case one passed in.
  EXPECT_EQ(f.font, "Times new roman");
}

TEST_F(EngraveForms, StrokePreviewDrawsTheFontCentred) {
  // A font of one glyph, "S" (a stroke 10 wide), in the user's font folder.
  CTempFolder data("engrave");
  std::filesystem::create_directories(data.Child("Fonts").GetString());
  CTessalyFont font;
  font.m_dUnitScale = 0.05;
  font.m_dBoxHeight = 20;
  font.m_dMissingAdvance = 10;
  auto glyph = std::make_unique<CTessalyChar>();
  glyph->m_nChar = 'S';
  glyph->m_points = {{6, 0, 0}, {2, 10, 20}};
  // The font takes over the glyph, and the local pointer is empty from here on. The table is built
  // afterwards, when the list is complete.
  font.m_charList.push_back(std::move(glyph));
  font.BuildCharTable();
  std::string error;
  // Asserted before the environment is changed, so a failed write leaves the variable as it was.
  ASSERT_TRUE(quadrel::WriteStrokeFont(font, data.Child("Fonts/s.strk").GetString(), error)) << error;
  const char* old = std::getenv("TESSALY_DATA_DIR");
  // Copied because setenv may invalidate the pointer that getenv returned. From then on the
  // pointer only tells whether the variable was set at all.
  const std::string saved = old ? old : "";
  ::setenv("TESSALY_DATA_DIR", data.GetPath().GetString(), 1);

  CEngraveDlgFields f = Engraving(0, 1);
  // Differs in letter case from the file s.strk. The list must still select the file, and the name
  // ends as "S.strk", which is also what gets saved.
  f.font = "S.STRK";
  Run(f, [](CScriptedUser& user) {
    EXPECT_EQ(Strings(user.State(), 1035), std::vector<CString>({"s.strk"}));
    EXPECT_EQ(user.State().GetItemSelection(1035), 0);
    auto& dlg = static_cast<CEngraveDlg&>(user.Form());
    CRecordingDC dc(400, 100);
    const RECT item{0, 0, 304, 64};
    dlg.DrawPreview(dc, item);
    EXPECT_EQ(dlg.GetStrokeName(), "S.strk");
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);  // put back
    const auto lines = dc.Lines();
    // Stops the script here when nothing was drawn, since the search for the extents starts from
    // the first line.
    ASSERT_FALSE(lines.empty());
    // In 0.1 mm: the text is centred across the item and its foot lies
    // 7.5 world units (37.5 logical) below the item's middle.
    RECT logical{3, 3, 301, 61};
    // The recorded lines are in logical units, so the item is converted with the same mapping mode
    // to make them comparable. In this mode y grows upwards, which makes the foot of the text the
    // smallest y.
    dc.SetMapMode(MM_LOMETRIC);
    dc.DPtoLP(&logical);
    int left = lines[0].from.x, right = left, low = lines[0].from.y;
    for (const auto& r : lines) {
      left = std::min({left, r.from.x, r.to.x});
      right = std::max({right, r.from.x, r.to.x});
      low = std::min({low, r.from.y, r.to.y});
    }
    // The tolerance is 3 logical units, or 0.3 mm, to absorb the rounding between pixels and
    // tenths of a millimetre.
    EXPECT_NEAR((left + right) / 2.0, (logical.left + logical.right) / 2.0, 3);
    EXPECT_NEAR(low, (logical.top + logical.bottom) / 2.0 - 37.5, 3);
    user.PressEnter();
  });
  // The environment belongs to the whole process, so later tests would otherwise look for fonts in
  // the temporary folder. A variable that was not set before is removed rather than left empty.
  if (old) ::setenv("TESSALY_DATA_DIR", saved.c_str(), 1);
  else ::unsetenv("TESSALY_DATA_DIR");
  EXPECT_EQ(f.font, "S.strk");
}

// The same button is clicked twice. With no font the save fails and the form stays open; once a
// font is chosen the save passes, and the dialog ends with NC_DIALOG_PICK and the code of that
// button.
TEST_F(EngraveForms, PickButtonsSaveFirst) {
  for (const auto& [button, code] : {std::pair{1008, CEngraveDlgFields::kPickContour},
                                     std::pair{1018, CEngraveDlgFields::kPickPoint}}) {
    CEngraveDlgFields f = Engraving();
    f.font = "";
    // The init capture turns the structured binding into an ordinary variable, because C++17 does
    // not let a lambda capture a binding directly.
    EXPECT_EQ(Run(f, [&, button = button](CScriptedUser& user) {
                user.Click(button);
                EXPECT_FALSE(user.Form().IsEnded());  // no font yet
                user.Choose(1035, 0);
                user.Click(button);
              }),
              NC_DIALOG_PICK);
    EXPECT_EQ(f.nPickCode, code);
  }
}

// ---- Z profile ------------------------------------------------------------------

using ZprofileForms = EngraveForms;

TEST_F(ZprofileForms, TheAngleIsSharedByPagesTwoThreeAndFour) {
  // A whole operation is edited here rather than bare sheet fields, to show that the shared angle
  // also arrives in m_dSlotAngle.
  CNC_ZprofileEx op("PROFIL", 10, 0, 0, 0.01);
  int pick = 0, prompt = 0;
  host.QueueScript([](CScriptedUser& user) {
    user.SelectTab(1);
    user.Type(1042, "30");
    // The first angle is carried over after leaving its field; the second, 45, goes straight from
    // typing to the change of tab. Both ways must reach the other pages.
    user.Leave();
    user.SelectTab(3);
    EXPECT_EQ(textnum::ToDouble(user.Sheet()->GetActivePage()->state.GetItemText(1056).str()), 30.0);
    user.Type(1056, "45");
    user.SelectTab(2);
    EXPECT_EQ(textnum::ToDouble(user.Sheet()->GetActivePage()->state.GetItemText(1055).str()), 45.0);
    user.PressOK();
  });
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), IDOK);
  EXPECT_EQ(op.m_dSlotAngle, 45.0);
}

// Option 3 is the one that checks the second name. It is refused when missing and accepted as
// PROFIL2, while option 1 passes even the unknown name BRAK.
TEST_F(ZprofileForms, SecondProfileNeededOnlyForAPatch) {
  struct Case {
    int option;
    const char* second;
    bool accepted;
  };
  for (const Case& c : {Case{2, "", true}, Case{3, "", false}, Case{3, "PROFIL2", true}, Case{1, "BRAK", true}}) {
    SCOPED_TRACE(testing::Message() << c.option << " '" << c.second << "'");
    messages.Clear();
    CZprofileSheetFields f;
    f.profile = "PROFIL";
    f.profile2 = c.second;
    f.surfaceKind = c.option;
    Run(f, [&](CScriptedUser& user) {
      // The check runs when the third page is left. A refused change of tab keeps index 2 active;
      // an accepted one arrives at 0.
      user.SelectTab(2);
      user.SelectTab(0);
      EXPECT_EQ(user.Sheet()->GetActiveIndex(), c.accepted ? 0 : 2);
    });
    if (c.accepted) {
      EXPECT_TRUE(messages.Ids().empty());
    } else {
      // Asserted, because the next check reads the first recorded call.
      ASSERT_EQ(messages.Ids(), std::vector<UINT>({IDS_CONTOUR_NAME}));
      EXPECT_EQ(messages.Calls()[0].text,
                CString::Formatted("Either \"%s\" does not exist, or it is not a valid Contour name", c.second));
    }
  }
}

TEST_F(ZprofileForms, ProfileNameCheckedAndRangesKept) {
  // A stored name that is no profile keeps the sheet open on OK.
  CZprofileSheetFields f;
  f.profile = "NAPIS";  // a contour, not a profile
  EXPECT_EQ(Run(f, [&](CScriptedUser& user) {
              user.PressOK();
              EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_CONTOUR_NAME}));
              EXPECT_FALSE(user.Sheet()->IsEnded());
              // A refused OK is not an edit, so the page must not be marked as modified by it.
              EXPECT_FALSE(user.Sheet()->GetActivePage()->modified);
              // Entry 1 is PROFIL2, as the saved name shows; the contour that was stored is
              // replaced by a real profile, and OK now succeeds.
              user.Choose(1035, 1);
              EXPECT_TRUE(user.Sheet()->GetActivePage()->modified);  // a new profile marks the page
              user.PressOK();
            }),
            IDOK);
  EXPECT_EQ(f.profile, "PROFIL2");

  struct Case {
    int tab, id;
    const char* text;
  };
  // Each value lies outside the range of its field. Field ids repeat between pages, 1042 occurring
  // on three of them with different meanings of the limit, so the tab has to be chosen first.
  for (const Case& c : {Case{1, 1042, "181"}, Case{1, 1053, "25.5"}, Case{2, 1053, "-181"}, Case{3, 1042, "-200"},
                        Case{4, 1042, "130"}, Case{4, 1042, "-1"}}) {
    SCOPED_TRACE(testing::Message() << c.tab << " " << c.id << " " << c.text);
    messages.Clear();
    CZprofileSheetFields g;
    g.profile = "PROFIL";
    // The page at index 4 exists only on the extended sheet; a plain one has four tabs.
    g.extended = true;
    Run(g, [&](CScriptedUser& user) {
      user.SelectTab(c.tab);
      user.Type(c.id, c.text);
      user.PressOK();
      EXPECT_FALSE(user.Sheet()->IsEnded());
      EXPECT_EQ(messages.Ids(), std::vector<UINT>({IDS_NUMBER_RANGE}));
    });
  }
}

TEST_F(ZprofileForms, PagesAndPickCodes) {
  CZprofileSheetFields plain;
  plain.profile = "PROFIL";
  Run(plain, [](CScriptedUser& user) { EXPECT_EQ(user.Sheet()->GetTabCount(), 4); });

  // Both pages use the same button id, 1008, so the code returned depends on the tab that is
  // active when it is clicked.
  for (const auto& [tab, code] : {std::pair{0, CZprofileSheetFields::kPickProfile},
                                  std::pair{2, CZprofileSheetFields::kPickSecondProfile}}) {
    CZprofileSheetFields f;
    f.profile = "PROFIL";
    f.extended = true;
    EXPECT_EQ(Run(f, [&, tab = tab](CScriptedUser& user) {
                EXPECT_EQ(user.Sheet()->GetTabCount(), 5);
                user.SelectTab(tab);
                user.Click(1008);
              }),
              NC_DIALOG_PICK);
    // Each page reports in its own field. The combined value equals the expected code only if the
    // clicked page stored it and the other page added no further bits.
    EXPECT_EQ(f.page1Pick | f.page3Pick, code);
  }
}

}  // namespace
