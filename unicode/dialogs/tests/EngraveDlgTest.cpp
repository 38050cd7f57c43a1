// The engraving text dialog by control id: the control states of the three
// base lines, the clicks that change modes, the checks of OK and the pick
// buttons in their order, and whole exchanges with the CAM program's
// requester in one process (accepted, pick, cancelled).
#include <gtest/gtest.h>

#include <QComboBox>

#include <string>
#include <vector>

#include "GlypheryTestSupport.h"
#include "glyphery/CharsetDlg.h"
#include "glyphery/EngraveDlg.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/GlypheryDlg.h"
#include "glyphery/Resources.h"
#include "glyphery/UnitFields.h"
#include "norvat/FontFamilies.h"
#include "operations/UnicodeDialogs.h"

namespace {

using namespace glypherytest;
using namespace glyphery;

CFixedFontFamilies& TestFonts() {
  static CFixedFontFamilies fonts({{"Courier New", 0}, {"Arial", 0}, {"Arial Black", 0}, {"Arial", 204},
                                   {"Symbol", 2}, {"Fixedsys", 0, RASTER_FONTTYPE}});
  return fonts;
}

class EngraveDlgTest : public ClipboardTest {
 protected:
  EngraveDlgTest() : previousFonts(SetFontFamilySource(&TestFonts())) {
    SetUnitSettings(1.0, 0, 2, "mm", 2, "Deg", 0, "");
    record.nSize = sizeof record;
    record.nJustify = 10;
    record.nDirection = 1;
    record.dX = 12.5;
    record.dHeight = 5;
    record.dWidth = 0;
    record.dAngle = 30;
    record.bStrokeFont = 1;  // never read: the dialog opens on TrueType
    unicodex::SetFixedText(record.szFaceName, u"Arial");
    unicodex::SetFixedText(record.szText, u"Linia 1\r\nLinia 2");
    app.AddContourName("K1");
    app.AddContourName("Łuk");
  }
  ~EngraveDlgTest() override { SetFontFamilySource(previousFonts); }

  // Runs the dialog on the record with the action once it is up.
  int Run(const std::function<void(CEngraveDlg&)>& action) {
    CEngraveDlg dlg(&app);
    dlg.Load(record);
    WhenShown([&] {
      CEngraveDlg* shown = ActiveDialog<CEngraveDlg>();
      ASSERT_NE(shown, nullptr);
      action(*shown);
      if (shown->GetModalResult() == -1) shown->EndDialog(IDCANCEL);
    });
    const int result = dlg.DoModal();
    if (result != IDCANCEL) dlg.Store(record);
    pick = dlg.m_nPick;
    return result;
  }

  IFontFamilySource* previousFonts;
  CGlypheryApp app;
  ENGRAVETEXTDATA record{};
  uint32_t pick = 0;
};

TEST_F(EngraveDlgTest, ControlStatesFollowTheBaseLine) {
  struct Case {
    const char* name;
    int onArc, alongContour, side;
    std::vector<int> readOnly;
    int checked;
  };
  const std::vector<int> fields = {IDC_ENG_X, IDC_ENG_Y, IDC_ENG_DIAMETER, IDC_ENG_START_ANGLE,
                                   IDC_ENG_ANGLE, IDC_ENG_WIDTH, IDC_ENG_BASE_CONTOUR};
  const std::vector<int> radios = {IDC_ENG_ALONG_LINE, IDC_ENG_ARC_OUTSIDE, IDC_ENG_ARC_INSIDE,
                                   IDC_ENG_CONTOUR_LEFT, IDC_ENG_CONTOUR_RIGHT};
  const Case cases[] = {
      {"line", 0, 0, 1, {IDC_ENG_DIAMETER, IDC_ENG_START_ANGLE, IDC_ENG_BASE_CONTOUR}, IDC_ENG_ALONG_LINE},
      {"arc outside", 1, 0, -1, {IDC_ENG_ANGLE, IDC_ENG_BASE_CONTOUR}, IDC_ENG_ARC_OUTSIDE},
      {"arc inside", 1, 0, 1, {IDC_ENG_ANGLE, IDC_ENG_BASE_CONTOUR}, IDC_ENG_ARC_INSIDE},
      {"contour left", 0, 1, -1,
       {IDC_ENG_X, IDC_ENG_Y, IDC_ENG_DIAMETER, IDC_ENG_START_ANGLE, IDC_ENG_ANGLE, IDC_ENG_WIDTH},
       IDC_ENG_CONTOUR_LEFT},
      {"contour right", 0, 1, 1,
       {IDC_ENG_X, IDC_ENG_Y, IDC_ENG_DIAMETER, IDC_ENG_START_ANGLE, IDC_ENG_ANGLE, IDC_ENG_WIDTH},
       IDC_ENG_CONTOUR_RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    record.bOnArc = c.onArc;
    record.bAlongContour = c.alongContour;
    record.nDirection = c.side;
    Run([&](CEngraveDlg& dlg) {
      for (int id : fields) {
        const bool expected = std::find(c.readOnly.begin(), c.readOnly.end(), id) != c.readOnly.end();
        EXPECT_EQ(dlg.IsReadOnly(id), expected) << id;
      }
      for (int id : radios) EXPECT_EQ(dlg.IsDlgButtonChecked(id), id == c.checked ? 1u : 0u) << id;
      // What every request opens with.
      EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENG_LEFT), 1u);
      EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENG_SIMPLE_FONTS), 0u);
      EXPECT_TRUE(dlg.IsItemVisible(IDC_ENG_INSIDE) && dlg.IsItemEnabled(IDC_ENG_AREA_CLEAR));
      EXPECT_EQ(dlg.GetItemText(IDC_ENG_X), "12.5 mm");
      EXPECT_EQ(dlg.GetItemText(IDC_ENG_TEXT), "Linia 1\nLinia 2");
      // The character set's families once each, the face selected.
      EXPECT_EQ(dlg.GetItemStringCount(IDC_ENG_FACE), 4);
      EXPECT_EQ(dlg.GetItemText(IDC_ENG_FACE), "Arial");
      EXPECT_EQ(dlg.GetItemStringCount(IDC_ENG_BASE_CONTOUR), 2);
      if (c.alongContour && c.side == 1) Grab(dlg, "glyphery_engrave_contour.png");
      if (!c.onArc && !c.alongContour) Grab(dlg, "glyphery_engrave_line.png");
    });
  }
}

TEST_F(EngraveDlgTest, ClicksChangeModesAndFlags) {
  // With TrueType the arc radios leave the angle alone; with simple fonts
  // inside sets 180 and outside 0.
  Run([&](CEngraveDlg& dlg) {
    Click(dlg, IDC_ENG_ARC_INSIDE);
    EXPECT_EQ(dlg.GetItemText(IDC_ENG_ANGLE), "30.0 Deg");
    EXPECT_TRUE(dlg.IsReadOnly(IDC_ENG_ANGLE));
    Click(dlg, IDC_ENG_SIMPLE_FONTS);
    EXPECT_FALSE(dlg.IsItemVisible(IDC_ENG_INSIDE) || dlg.IsItemEnabled(IDC_ENG_AREA_CLEAR));
    Click(dlg, IDC_ENG_ARC_INSIDE);
    EXPECT_EQ(dlg.GetItemText(IDC_ENG_ANGLE), "180.0 Deg");
    Click(dlg, IDC_ENG_ARC_OUTSIDE);
    EXPECT_EQ(dlg.GetItemText(IDC_ENG_ANGLE), "0.0 Deg");
    Click(dlg, IDC_ENG_CONTOUR_RIGHT);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENG_ARC_OUTSIDE), 0u);
    EXPECT_FALSE(dlg.IsReadOnly(IDC_ENG_BASE_CONTOUR));
    Click(dlg, IDC_ENG_SIMPLE_FONTS);  // back to TrueType
    // Area clear and inside outline exclude each other.
    Click(dlg, IDC_ENG_INSIDE);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENG_INSIDE), 1u);
    Click(dlg, IDC_ENG_AREA_CLEAR);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENG_AREA_CLEAR), 1u);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENG_INSIDE), 0u);
    Click(dlg, IDC_ENG_INSIDE);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_ENG_AREA_CLEAR), 0u);
    Click(dlg, IDC_ENG_RIGHT);
    // Leaving an edited field shows it formatted.
    dlg.SetItemText(IDC_ENG_HEIGHT, "3");
    dlg.SetItemModify(IDC_ENG_HEIGHT, true);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ENG_HEIGHT, EN_KILLFOCUS));
    EXPECT_EQ(dlg.GetItemText(IDC_ENG_HEIGHT), "3.0 mm");
    // A face chosen from the list; italic is taken from its box on OK.
    auto* faces = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_ENG_FACE)->GetSafeHwnd());
    const int courier = faces->findText("Courier New");
    faces->setCurrentIndex(courier);
    emit faces->activated(courier);
    Click(dlg, IDC_ENG_ITALIC);
    EXPECT_EQ(dlg.m_lfPreview.lfItalic, 1);
    dlg.SetItemText(IDC_ENG_BASE_CONTOUR, "k1");  // typed in another case
    Click(dlg, IDOK);
  });
  EXPECT_EQ(unicodex::FixedText(record.szFaceName), u"Courier New");
  EXPECT_EQ(record.bItalic, 1);
  EXPECT_EQ(record.dHeight, 3);
  EXPECT_EQ(record.bOnArc, 0);
  EXPECT_EQ(record.bAlongContour, 1);
  EXPECT_EQ(record.nDirection, 1);
  EXPECT_EQ(record.nJustify, 12);
  EXPECT_EQ(record.bInsideOutline, 1);
  EXPECT_EQ(record.bAreaClear, 0);
  EXPECT_EQ(record.bStrokeFont, 0);
  EXPECT_EQ(unicodex::FixedText(record.szContour), u"k1");
  EXPECT_EQ(unicodex::FixedText(record.szText), u"Linia 1\r\nLinia 2");
}

// Dark pixels inside the preview's white field.
int InkInPreview(CEngraveDlg& dlg) {
  const QImage image = dlg.GetDlgItem(IDC_ENG_PREVIEW)->GetSafeHwnd()->grab().toImage();
  int ink = 0;
  for (int y = 4; y < image.height() - 4; ++y) {
    for (int x = 4; x < image.width() - 4; ++x) ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
  }
  return ink;
}

TEST_F(EngraveDlgTest, PreviewShowsTheFaceOnlyWithTrueType) {
  Run([&](CEngraveDlg& dlg) {
    EXPECT_GT(InkInPreview(dlg), 20);
    Click(dlg, IDC_ENG_SIMPLE_FONTS);
    EXPECT_EQ(InkInPreview(dlg), 0);
  });
}

TEST_F(EngraveDlgTest, ChecksRunInOrderAndKeepTheDialogOnTheField) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, const char*>> typed;
    int contourFlag;
    std::vector<UINT> ids;
    int focus;
  };
  const Case cases[] = {
      {"unreadable Y before a bad start angle", {{IDC_ENG_Y, "mm"}, {IDC_ENG_START_ANGLE, "400"}}, 0,
       {IDS_INVALID_VALUE}, IDC_ENG_Y},
      {"start angle above 360", {{IDC_ENG_START_ANGLE, "400"}}, 0, {IDS_VALUE_OUT_OF_RANGE}, IDC_ENG_START_ANGLE},
      {"width and height zero before the contour", {{IDC_ENG_HEIGHT, "0"}, {IDC_ENG_WIDTH, ""}}, 1,
       {IDS_WIDTH_AND_HEIGHT_ZERO}, IDC_ENG_HEIGHT},
      {"no contour name", {{IDC_ENG_BASE_CONTOUR, ""}}, 1, {IDS_NO_CONTOUR_NAME}, IDC_ENG_BASE_CONTOUR},
      {"unknown contour name", {{IDC_ENG_BASE_CONTOUR, "K2"}}, 1, {IDS_NOT_A_CONTOUR_NAME}, IDC_ENG_BASE_CONTOUR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    record.bAlongContour = c.contourFlag;
    const int result = Run([&](CEngraveDlg& dlg) {
      for (const auto& [id, text] : c.typed) dlg.SetItemText(id, text);
      Click(dlg, IDOK);
      EXPECT_TRUE(dlg.IsWindowVisible());  // still open
      EXPECT_EQ(dlg.GetFocusItem(), c.focus);
      if (c.ids == std::vector<UINT>{IDS_NOT_A_CONTOUR_NAME}) {
        EXPECT_NE(messages.Calls().back().text.Find("K2 : Is not a valid contour name"), -1);
      }
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(messages.Ids(), c.ids);
  }
  // Width 0 with a height passes.
  messages.Clear();
  record.bAlongContour = 0;
  EXPECT_EQ(Run([&](CEngraveDlg& dlg) { Click(dlg, IDOK); }), IDOK);
  EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(EngraveDlgTest, PickButtonsEndOnlyAfterAGoodRead) {
  const int result = Run([&](CEngraveDlg& dlg) {
    dlg.SetItemText(IDC_ENG_X, "x");
    Click(dlg, IDC_ENG_PICK_POINT);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_INVALID_VALUE});
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.SetItemText(IDC_ENG_X, "7");
    Click(dlg, IDC_ENG_PICK_CONTOUR);
  });
  EXPECT_EQ(result, kEngravePick);
  EXPECT_EQ(pick, ENGRAVE_PICK_CONTOUR);
  EXPECT_EQ(record.dX, 7);
}

TEST_F(EngraveDlgTest, CharacterSetPickerRefillsTheFonts) {
  Run([&](CEngraveDlg& dlg) {
    WhenShown([] {
      auto* picker = ActiveDialog<CCharsetDlg>();
      ASSERT_NE(picker, nullptr);
      auto* combo = qobject_cast<QComboBox*>(picker->GetDlgItem(IDC_CHARSET_COMBO)->GetSafeHwnd());
      EXPECT_EQ(combo->count(), 18);
      EXPECT_EQ(combo->currentText().toStdString(), "ANSI");
      const int russian = combo->findText("Russian");
      combo->setCurrentIndex(russian);
      emit combo->activated(russian);  // as the user's choice
      Grab(*picker, "glyphery_charset.png");
      Click(*picker, IDOK);
    });
    Click(dlg, IDC_ENG_CHARSET);
    EXPECT_EQ(dlg.GetItemStringCount(IDC_ENG_FACE), 1);
    EXPECT_EQ(dlg.GetItemText(IDC_ENG_FACE), "Arial");
    Click(dlg, IDOK);
  });
  EXPECT_EQ(record.nCharset, 204);
}

TEST_F(EngraveDlgTest, LongTextsAreCutToTheirArrays) {
  std::fill(std::begin(record.szFaceName), std::end(record.szFaceName), u'F');  // no terminator
  CEngraveDlg dlg(&app);
  dlg.Load(record);
  EXPECT_EQ(dlg.m_strFaceName.GetLength(), 64);
  dlg.m_strText = CString(std::string(1500, 'a'));
  dlg.Store(record);
  EXPECT_EQ(unicodex::FixedText(record.szFaceName).size(), 63u);
  EXPECT_EQ(record.szFaceName[63], 0);
  EXPECT_EQ(unicodex::FixedText(record.szText).size(), 1023u);
}

// The CAM program's requester and Glyphery in one process.
class RequesterRoundTripTest : public EngraveDlgTest {
 protected:
  // The request as the CAM program sends it, Glyphery's dispatch with the
  // user's action, and the answer as the CAM program reads it.
  ENGRAVETEXTDATA Exchange(const std::function<void(CEngraveDlg&)>& user, bool& read) {
    CUnicodeDialogs requester;
    requester.FillUnitRecord();
    ENGRAVETEXTDATA sent = record;
    sent.nCharset = 99;  // unknown: the dialog opens on 0
    sent.hOwner = 0xABCD;
    requester.SetRecord(&sent);
    EXPECT_TRUE(requester.WriteExchange(UNICODE_ENGRAVE_TEXT));
    WhenShown([&] {
      CEngraveDlg* dlg = ActiveDialog<CEngraveDlg>();
      ASSERT_NE(dlg, nullptr);
      user(*dlg);
    });
    CGlypheryApp glyphery;
    glyphery.InitInstance();
    ENGRAVETEXTDATA answer = sent;
    answer.dX = -1;  // overwritten by a good answer
    requester.SetRecord(&answer);
    DWORD command = 0;
    read = requester.ReadExchange(command) && command == UNICODE_ENGRAVE_TEXT;
    return answer;
  }
};

TEST_F(RequesterRoundTripTest, AcceptedPickedAndCancelled) {
  UserText();
  bool read = false;
  ENGRAVETEXTDATA a = Exchange(
      [](CEngraveDlg& dlg) {
        dlg.SetItemText(IDC_ENG_HEIGHT, "8");
        Click(dlg, IDOK);
      },
      read);
  ASSERT_TRUE(read);
  EXPECT_EQ(a.nStatus, ENGRAVE_STATUS_OK);
  EXPECT_EQ(a.dHeight, 8);
  EXPECT_EQ(a.dX, 12.5);
  EXPECT_EQ(a.nCharset, 0);
  EXPECT_EQ(a.hOwner, 0xABCDu);
  EXPECT_EQ(a.nPickRequest, 0u);

  a = Exchange([](CEngraveDlg& dlg) { Click(dlg, IDC_ENG_PICK_POINT); }, read);
  ASSERT_TRUE(read);
  EXPECT_EQ(a.nStatus, ENGRAVE_STATUS_PICK);
  EXPECT_EQ(a.nPickRequest, ENGRAVE_PICK_POINT);

  a = Exchange(
      [](CEngraveDlg& dlg) {
        dlg.SetItemText(IDC_ENG_HEIGHT, "9");
        Click(dlg, IDC_ENG_RIGHT);
        Click(dlg, IDCANCEL);
      },
      read);
  ASSERT_TRUE(read);
  EXPECT_EQ(a.nStatus, ENGRAVE_STATUS_CANCEL);
  EXPECT_EQ(a.nPickRequest, 0u);
  EXPECT_EQ(a.dHeight, 5);     // every field as sent
  EXPECT_EQ(a.nJustify, 10);
  EXPECT_EQ(a.nCharset, 0);    // but the unknown set, replaced before the dialog
  EXPECT_EQ(a.bStrokeFont, 1);
  EXPECT_TRUE(UserTextKept());
  EXPECT_TRUE(messages.Ids().empty());
}

TEST(GlypheryNoticeTest, NoticeAndAboutBox) {
  CGlypheryDlg notice;
  WhenShown([&] {
    auto* shown = ActiveDialog<CGlypheryDlg>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSafeHwnd()->actions().size(), 2);
    Grab(*shown, "glyphery_notice.png");
    WhenShown([] {
      auto* about = ActiveDialog<CAboutDlg>();
      ASSERT_NE(about, nullptr);
      Grab(*about, "glyphery_about.png");
      Click(*about, IDOK);
    });
    shown->OnAbout();
    Click(*shown, IDOK);
  });
  EXPECT_EQ(notice.DoModal(), IDOK);
}

}  // namespace
