// The precision text dialogs by control id: what the request opens, what
// the advanced dialog allows for each picked entity, the fit message, the
// checks of OK in their order and the answer's fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GlypheryTestSupport.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/PrecisionTextDlg.h"
#include "glyphery/Resources.h"
#include "glyphery/UnitFields.h"
#include "norvat/FontFamilies.h"

namespace {

using namespace glypherytest;
using namespace glyphery;

// The list is a function-local static, so it outlives each fixture and the pointer handed to
// SetFontFamilySource stays valid while a test runs. Arial appears twice, with 0 and with 204, so
// one face name has two entries.
CFixedFontFamilies& TestFonts() {
  static CFixedFontFamilies fonts({{"Arial", 0}, {"Courier New", 0}, {"Arial", 204}, {"Symbol", 2}});
  return fonts;
}

// Gives each test a request record with known values and a fixed set of fonts. Run passes the
// record through the main dialog, and the tests then compare it with what was sent.
class PrecisionTextTest : public ClipboardTest {
 protected:
  // SetFontFamilySource returns the source it replaces; the destructor puts that one back, so the
  // test fonts don't leak into other tests.
  PrecisionTextTest() : previousFonts(SetFontFamilySource(&TestFonts())) {
    // With scale 1.0 and millimetres the shown lengths equal the record's values: 42 reads "42.0
    // mm".
    SetUnitSettings(1.0, 0, 2, "mm", 2, "Deg", 0, "");
    record.nSize = sizeof record;
    // Neither 0 nor 1, so a test can tell a written result from one left as sent.
    record.nResult = 9;
    record.dFitWidth = 42;
    record.dHeight = 5;
    record.dAngle = 15;
    record.nPosition = 1;
    record.nJustify = 11;
    record.nLineSpacing = 150;
    record.bStrokeFont = 1;
    record.bItalic = 1;
    record.bBold = 1;
    record.nOwnAlign = 7;
    // Arbitrary values in the requester's own fields make it visible if the dialog loses or
    // overwrites them.
    record.nOwn2292 = 0xDEADBEEF;
    unicodex::SetFixedText(record.szFaceName, u"Arial");
    unicodex::SetFixedText(record.szText, u"never shown");
  }
  ~PrecisionTextTest() override { SetFontFamilySource(previousFonts); }

  // Runs the main dialog with the action once it is up; OK stores.
  int Run(const std::function<void(CPrecisionTextDlg&)>& action) {
    CPrecisionTextDlg dlg;
    dlg.Load(record);
    // The handler has to be set up before DoModal, which doesn't return until the dialog has
    // ended.
    WhenShown([&] {
      CPrecisionTextDlg* shown = ActiveDialog<CPrecisionTextDlg>();
      ASSERT_NE(shown, nullptr);
      action(*shown);
      // A modal result of -1 means the dialog is still open, for instance after a refused OK.
      // Ending it here lets DoModal return, and Run then answers IDCANCEL.
      if (shown->GetModalResult() == -1) shown->EndDialog(IDCANCEL);
    });
    const int result = dlg.DoModal();
    // After a cancel the record keeps the values it had before, so a loop can reuse it for its
    // next case.
    if (result == IDOK) dlg.Store(record);
    return result;
  }
  // Opens the advanced dialog from the main one and runs the action in it.
  static void Advanced(CPrecisionTextDlg& dlg, const std::function<void(CPrecisionTextAdvDlg&)>& action) {
    // The action is copied into the handler, which therefore doesn't depend on how long the
    // caller's reference lives.
    WhenShown([action] {
      CPrecisionTextAdvDlg* adv = ActiveDialog<CPrecisionTextAdvDlg>();
      ASSERT_NE(adv, nullptr);
      action(*adv);
      if (adv->GetModalResult() == -1) adv->EndDialog(IDCANCEL);
    });
    Click(dlg, IDC_PT_ADVANCED);
  }

  IFontFamilySource* previousFonts;
  // Zeroed first, so fields the constructor leaves out, such as dWidth, bFit and the picked flags,
  // start at 0.
  PRECISIONTEXTDATA record{};
};

// With nothing picked the width reads 0 and only the cursor position is offered; a picked entity
// brings in dFitWidth, the fit check and its own positions, and an arc also the start angle.
TEST_F(PrecisionTextTest, ThePickedEntityDecidesTheWidthAndThePlacesOffered) {
  struct Case {
    const char* name;
    int line, arc, curve;
    const char* width;
    std::vector<int> enabled;  // of the position radios, the start angle and the fit check
  };
  // The full set under test: an id missing from a case's enabled list must be disabled, not merely
  // unmentioned.
  const std::vector<int> controls = {IDC_PTA_CURSOR,     IDC_PTA_LINE,        IDC_PTA_ARC_INSIDE, IDC_PTA_ARC_OUTSIDE,
                                     IDC_PTA_CURVE_LEFT, IDC_PTA_CURVE_RIGHT, IDC_PTA_START_ANGLE, IDC_PTA_FIT};
  const Case cases[] = {
      {"nothing", 0, 0, 0, "0.0 mm", {IDC_PTA_CURSOR}},
      {"a line", 1, 0, 0, "42.0 mm", {IDC_PTA_CURSOR, IDC_PTA_LINE, IDC_PTA_FIT}},
      {"an arc", 0, 1, 0, "42.0 mm",
       {IDC_PTA_CURSOR, IDC_PTA_ARC_INSIDE, IDC_PTA_ARC_OUTSIDE, IDC_PTA_START_ANGLE, IDC_PTA_FIT}},
      {"a curve", 0, 0, 1, "42.0 mm", {IDC_PTA_CURSOR, IDC_PTA_CURVE_LEFT, IDC_PTA_CURVE_RIGHT, IDC_PTA_FIT}},
  };
  // No action here sends OK, so Run cancels each time and every case starts from the same record
  // apart from the picked flags.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.bPickedLine = c.line;
    record.bPickedArc = c.arc;
    record.bPickedCurve = c.curve;
    Run([&](CPrecisionTextDlg& dlg) {
      EXPECT_EQ(dlg.GetItemText(IDC_PT_TEXT), kPrecisionTextPrompt);
      EXPECT_EQ(dlg.GetItemText(IDC_PT_WIDTH), c.width);
      EXPECT_EQ(dlg.GetItemText(IDC_PT_HEIGHT), "5.0 mm");
      EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PT_OUT_CURVES), 1u);
      EXPECT_EQ(dlg.GetItemText(IDC_PT_FACE), "Arial");
      EXPECT_EQ(dlg.GetItemText(IDC_PT_CHARSET), "ANSI");
      EXPECT_EQ(dlg.GetItemStringCount(IDC_PT_CHARSET), 18);
      if (c.arc) Grab(dlg, "glyphery_precision_text.png");
      Advanced(dlg, [&](CPrecisionTextAdvDlg& adv) {
        for (int id : controls) {
          const bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
          EXPECT_EQ(adv.IsItemEnabled(id), expected) << id;
        }
        // nPosition is 1, and its radio stays checked even in the cases where it is disabled.
        EXPECT_EQ(adv.IsDlgButtonChecked(IDC_PTA_LINE), 1u);
        EXPECT_EQ(adv.GetItemText(IDC_PTA_START_ANGLE), "15.0 Deg");
        if (c.arc) Grab(adv, "glyphery_precision_text_advanced.png");
      });
    });
  }
}

// The fit check toggles: on shows 30.0 mm, off shows 0.0 mm. The main dialog's field changes while
// the advanced dialog is still open, before its OK.
TEST_F(PrecisionTextTest, EveryFitClickSendsTheWidthToTheMainDialog) {
  record.bPickedArc = 1;
  record.dFitWidth = 30;
  Run([&](CPrecisionTextDlg& dlg) {
    Advanced(dlg, [&](CPrecisionTextAdvDlg& adv) {
      Click(adv, IDC_PTA_FIT);
      EXPECT_EQ(dlg.GetItemText(IDC_PT_WIDTH), "30.0 mm");
      Click(adv, IDC_PTA_FIT);
      EXPECT_EQ(dlg.GetItemText(IDC_PT_WIDTH), "0.0 mm");
      // The third click leaves the check on, which is why the stored answer has bFit 1 and width
      // 30.
      Click(adv, IDC_PTA_FIT);
      adv.SendMessage(WM_COMMAND, IDOK);
    });
    // The main dialog needs its own OK, since Run stores the record only for IDOK.
    dlg.SendMessage(WM_COMMAND, IDOK);
  });
  EXPECT_EQ(record.dWidth, 30);
  EXPECT_EQ(record.bFit, 1);
}

// Positions run from 0 to 5, so 7 matches no radio. It passes through untouched until the advanced
// dialog opens, which falls back to the cursor, 0.
TEST_F(PrecisionTextTest, APositionOutsideTheChoicesGoesBackUnlessTheAdvancedDialogOpened) {
  record.nPosition = 7;
  ASSERT_EQ(Run([](CPrecisionTextDlg& dlg) { dlg.SendMessage(WM_COMMAND, IDOK); }), IDOK);
  EXPECT_EQ(record.nPosition, 7);

  record.nPosition = 7;
  ASSERT_EQ(Run([](CPrecisionTextDlg& dlg) {
              Advanced(dlg, [](CPrecisionTextAdvDlg& adv) {
                EXPECT_EQ(adv.IsDlgButtonChecked(IDC_PTA_CURSOR), 1u);
                // Even cancelling the advanced dialog keeps the fallback: the answer below is 0,
                // not 7.
                adv.EndDialog(IDCANCEL);
              });
              dlg.SendMessage(WM_COMMAND, IDOK);
            }),
            IDOK);
  EXPECT_EQ(record.nPosition, 0);
}

// Each refused case expects exactly one message, so the first failing check ends the run of
// checks.
TEST_F(PrecisionTextTest, OkChecksTheTextTheSizeAndTheNumbersInOrder) {
  struct Case {
    const char* name;
    const char* text;
    const char* height;
    const char* width;
    std::vector<UINT> ids;
    int focus;
  };
  // The order shows in the first row: its text is empty and its sizes are zero, yet only
  // IDS_NO_TEXT comes. One nonzero size is enough, as the last two rows show.
  const Case cases[] = {
      {"no text", "", "0", "0", {IDS_NO_TEXT}, IDC_PT_TEXT},
      {"no size", "A", "0", "0", {IDS_WIDTH_AND_HEIGHT_ZERO}, IDC_PT_TEXT},
      {"unreadable height", "A", "mm", "1", {IDS_INVALID_VALUE}, IDC_PT_HEIGHT},
      {"width beyond 2540", "A", "1", "2541", {IDS_VALUE_OUT_OF_RANGE}, IDC_PT_WIDTH},
      {"height alone", "A", "2", "0", {}, 0},
      {"width alone", "A", "0", "2", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The message list lives as long as the fixture, so it is emptied before each case.
    messages.Clear();
    const int result = Run([&](CPrecisionTextDlg& dlg) {
      // All three fields are set in every case, so values stored by an earlier accepted case don't
      // matter.
      dlg.SetItemText(IDC_PT_TEXT, c.text);
      dlg.SetItemText(IDC_PT_HEIGHT, c.height);
      dlg.SetItemText(IDC_PT_WIDTH, c.width);
      dlg.SendMessage(WM_COMMAND, IDOK);
      if (!c.ids.empty()) {
        EXPECT_EQ(dlg.GetModalResult(), -1);  // stays open
        EXPECT_EQ(dlg.GetFocusItem(), c.focus);
      }
    });
    EXPECT_EQ(messages.Ids(), c.ids);
    EXPECT_EQ(result, c.ids.empty() ? IDOK : IDCANCEL);
  }
}

TEST_F(PrecisionTextTest, TheAnswerCarriesTheShownFieldsAndKeepsTheOthers) {
  // A copy from before the run, because Run overwrites the record on OK.
  const PRECISIONTEXTDATA sent = record;
  ASSERT_EQ(Run([](CPrecisionTextDlg& dlg) {
              // The outer blanks are trimmed and the line feed becomes CR LF in the answer.
              dlg.SetItemText(IDC_PT_TEXT, "  Zażółć\ngęślą  ");
              dlg.SetItemText(IDC_PT_HEIGHT, "7.5");
              Click(dlg, IDC_PT_OUT_PATH_OFFSET);
              Advanced(dlg, [](CPrecisionTextAdvDlg& adv) {
                Click(adv, IDC_PTA_CURSOR);
                Click(adv, IDC_PTA_MIRROR);
                Click(adv, IDC_PTA_VERTICAL);
                adv.SetItemText(IDC_PTA_START_ANGLE, "-30");
                adv.SendMessage(WM_COMMAND, IDOK);
              });
              dlg.SendMessage(WM_COMMAND, IDOK);
            }),
            IDOK);
  EXPECT_EQ(record.nResult, 1);
  EXPECT_EQ(RecordText(record.szText), "Zażółć\r\ngęślą");
  // Counted in UTF-16 units, not bytes: 6 for the first word, 2 for CR LF and 5 for the second.
  EXPECT_EQ(record.nTextLength, 13);
  EXPECT_EQ(RecordText(record.szFaceName), "Arial");
  EXPECT_EQ(record.nFaceLength, 5);
  EXPECT_EQ(record.dHeight, 7.5);
  EXPECT_EQ(record.dWidth, 0);
  EXPECT_EQ(record.nOutput, 3);
  EXPECT_EQ(record.nPosition, 0);
  EXPECT_EQ(record.dAngle, -30);
  EXPECT_EQ(record.bMirror, 1);
  EXPECT_EQ(record.bVertical, 1);
  // Not shown: as sent.
  EXPECT_EQ(record.nJustify, sent.nJustify);
  EXPECT_EQ(record.nLineSpacing, sent.nLineSpacing);
  EXPECT_EQ(record.bStrokeFont, sent.bStrokeFont);
  EXPECT_EQ(record.bItalic, sent.bItalic);
  EXPECT_EQ(record.bBold, sent.bBold);
  EXPECT_EQ(record.nOwnAlign, sent.nOwnAlign);
  EXPECT_EQ(record.nOwn2292, sent.nOwn2292);
}

// The check for a missing text accepts blanks, while the answer is trimmed: three blanks give
// length 0 and no message.
TEST_F(PrecisionTextTest, BlanksAlonePassAndAreAnsweredAsAnEmptyText) {
  ASSERT_EQ(Run([](CPrecisionTextDlg& dlg) {
              dlg.SetItemText(IDC_PT_TEXT, "   ");
              dlg.SendMessage(WM_COMMAND, IDOK);
            }),
            IDOK);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_EQ(record.nTextLength, 0);
  EXPECT_EQ(record.szText[0], u'\0');
}

// The whole request through the application: cancel answers 0 and nothing
// else changes.
TEST_F(PrecisionTextTest, CancelAnswersZeroAndChangesNothingElse) {
  CGlypheryApp app;
  // The stream order is the command word, the text record, then the units.
  Put(Word(UNICODE_PRECISION_TEXT) + Rec(record) + Rec(UNITSDATA{}));
  DWORD command = 0;
  ASSERT_TRUE(app.ReadExchange(command));
  EscapeWhenShown();
  EXPECT_EQ(app.RunPrecisionText(), IDCANCEL);
  // The sent nResult was 9, so the expected 0 proves that the cancel wrote it.
  PRECISIONTEXTDATA expected = record;
  expected.nResult = 0;
  // Compares all 2296 bytes, padding included. The explicit size is needed because the record
  // contains zero bytes, which would otherwise end the strings early.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(app.GetTextRecord()), sizeof expected),
            std::string(reinterpret_cast<const char*>(&expected), sizeof expected));
}

}  // namespace
