// The NC engraving sheet by control id: what the pages open with whatever
// the request says, the tool number's arrows, the limits in the requester's
// units, page 3's enable and click tables, the names that keep their
// terminator and the answer of OK and of cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GlypheryTestSupport.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/NcEngraveSheet.h"
#include "glyphery/Resources.h"
#include "glyphery/UnitFields.h"
#include "gui/CommonControls.h"
#include "norvat/FontFamilies.h"

namespace {

using namespace glypherytest;
using namespace glyphery;

CFixedFontFamilies& TestFonts() {
  static CFixedFontFamilies fonts({{"Arial", 0}, {"Courier New", 0}, {"Arial", 204}});
  return fonts;
}

LAYERDATA Layer(const std::u16string& name, uint32_t colour) {
  LAYERDATA l{};
  l.crColour = colour;
  unicodex::SetFixedText(l.szName, name);
  return l;
}

class NcEngraveSheetTest : public ClipboardTest {
 protected:
  NcEngraveSheetTest() : previousFonts(SetFontFamilySource(&TestFonts())) {
    SetUnitSettings(1.0, 0, 2, "mm", 2, "Deg", 0, "");
    text.nSize = sizeof text;
    text.dHeight = 5;
    text.dAngle = 20;
    text.nJustify = 12;  // the font page opens on Left all the same
    text.nLineSpacing = 120;
    text.nPosition = 0;
    text.bStrokeFont = 1;
    text.nOutput = 2;
    text.bItalic = 1;
    unicodex::SetFixedText(text.szFaceName, u"Arial");
    unicodex::SetFixedText(text.szText, u"never shown");
    nc.dToolDiameter = 3;
    nc.nTool = 9;
    nc.dSpindle = 12000;
    nc.dFeed = 300;
    nc.dRPlane = 5;
    nc.dDepth = 0.2;
    nc.nSide = -1;
    nc.bGenerateNow = 1;
    nc.nGenerateIndex = 1;  // "Yes please" in the request: the page opens on "Not now"
    nc.hLayers = 0xCAFEBABE;
    unicodex::SetFixedText(nc.szLayer, u"kontur");
    unicodex::SetFixedText(nc.szToolpath, u"Grawer");
    for (const LAYERDATA& l : {Layer(u"Wymiary", 0x00FF00), Layer(u"KONTUR", 0x0000FF), Layer(u"osie", 0xFF0000),
                               Layer(u"(placeholder)", 0)})
      app.AddLayer(std::make_unique<LAYERDATA>(l));
  }
  ~NcEngraveSheetTest() override { SetFontFamilySource(previousFonts); }

  int Run(const std::function<void(CNCengraveSheet&)>& action) {
    CNCengraveSheet sheet(&app);
    sheet.Load(text, nc);
    WhenShown([&] {
      auto* shown = ActiveDialog<CNCengraveSheet>();
      ASSERT_NE(shown, nullptr);
      action(*shown);
      if (shown->GetModalResult() == -1) shown->EndDialog(IDCANCEL);
    });
    const int result = sheet.DoModal();
    if (result == IDOK) sheet.Store(text, nc);
    return result;
  }
  static void Ok(CNCengraveSheet& sheet) { sheet.SendMessage(WM_COMMAND, IDOK); }

  IFontFamilySource* previousFonts;
  CGlypheryApp app;
  PRECISIONTEXTDATA text{};
  NCENGRAVEDATA nc{};
};

TEST_F(NcEngraveSheetTest, PagesOpenWithTheirOwnChoicesAndTheAnswerFollowsTheClicks) {
  ASSERT_EQ(Run([&](CNCengraveSheet& sheet) {
              EXPECT_EQ(sheet.GetWindowText(), "Engraving");
              EXPECT_EQ(sheet.GetPageCount(), 3);
              EXPECT_FALSE(sheet.HasItem(IDHELP) && sheet.IsItemVisible(IDHELP));
              CNCengravePage1& p1 = sheet.m_page1;
              EXPECT_EQ(p1.GetItemText(IDC_NC1_TEXT), "Enter the text to engraved here");
              EXPECT_EQ(p1.IsDlgButtonChecked(IDC_NC1_NOT_NOW), 1u);
              EXPECT_EQ(p1.IsDlgButtonChecked(IDC_NC1_YES), 0u);
              EXPECT_EQ(p1.GetItemText(IDC_NC1_TOOL), "1");
              EXPECT_EQ(p1.GetItemText(IDC_NC1_SPEED), "12000.0 rpm");
              EXPECT_EQ(p1.GetItemText(IDC_NC1_FEED), "300.0 mm/min");
              EXPECT_EQ(p1.GetItemText(IDC_NC1_LAYER), "KONTUR");
              EXPECT_EQ(p1.GetItemText(IDC_NC1_TOOLPATH), "Grawer");
              Grab(sheet, "glyphery_nc_engrave_page1.png");
              p1.SetItemText(IDC_NC1_TEXT, "Tabliczka\nnr 7");
              Click(p1, IDC_NC1_YES);
              Click(p1, IDC_NC1_NOT_NOW);
              Click(p1, IDC_NC1_YES);
              ASSERT_TRUE(sheet.SetActivePage(1));
              CNCengravePage2& p2 = sheet.m_page2;
              EXPECT_EQ(p2.IsDlgButtonChecked(IDC_NC2_LEFT), 1u);
              EXPECT_EQ(p2.IsDlgButtonChecked(IDC_NC2_ITALIC), 0u);
              EXPECT_EQ(p2.GetItemText(IDC_NC2_FACE), "Arial");
              EXPECT_EQ(p2.GetItemText(IDC_NC2_CHARSET), "ANSI");
              Grab(sheet, "glyphery_nc_engrave_page2.png");
              Click(p2, IDC_NC2_CENTRE);
              Click(p2, IDC_NC2_MIRROR);
              ASSERT_TRUE(sheet.SetActivePage(2));
              Grab(sheet, "glyphery_nc_engrave_page3.png");
              Ok(sheet);
            }),
            IDOK);
  EXPECT_EQ(text.nResult, 1);
  EXPECT_EQ(RecordText(text.szText), "Tabliczka\r\nnr 7");
  EXPECT_EQ(text.nTextLength, 15);
  EXPECT_EQ(nc.nGenerateIndex, 1);
  EXPECT_EQ(nc.bGenerateNow, 1);
  EXPECT_EQ(nc.nTool, 1);
  EXPECT_DOUBLE_EQ(nc.dFeed, 300.0);  // read back through its "mm/min"
  EXPECT_EQ(RecordText(nc.szLayer), "kontur");  // the selection was not changed
  EXPECT_EQ(nc.nSide, -1);
  EXPECT_EQ(nc.hLayers, 0xCAFEBABEu);
  EXPECT_EQ(text.nJustify, 11);
  EXPECT_EQ(text.bMirror, 1);
  EXPECT_EQ(text.bItalic, 0);
  EXPECT_EQ(text.nLineSpacing, 120);
  EXPECT_EQ(text.nOutput, 0);
  EXPECT_EQ(text.bStrokeFont, 0);
  EXPECT_EQ(text.dAngle, 20);
}

TEST_F(NcEngraveSheetTest, WithoutAClickTheGenerateFlagIsTheRequestsAndTheIndexWhatIsChecked) {
  ASSERT_EQ(Run([](CNCengraveSheet& sheet) { Ok(sheet); }), IDOK);
  EXPECT_EQ(nc.nGenerateIndex, 0);
  EXPECT_EQ(nc.bGenerateNow, 1);
  // The font page never opened: its justification is the request's.
  EXPECT_EQ(text.nJustify, 12);
}

TEST_F(NcEngraveSheetTest, TheToolNumbersArrowsStepTheFieldsNumber) {
  struct Case {
    const char* text;
    int delta;
    const char* after;
  };
  const Case cases[] = {{"abc", -1, "1"}, {"7", -1, "8"}, {"7", 1, "6"}, {"", 1, "-1"}};
  Run([&](CNCengraveSheet& sheet) {
    CNCengravePage1& p1 = sheet.m_page1;
    for (const Case& c : cases) {
      p1.SetItemText(IDC_NC1_TOOL, c.text);
      NMUPDOWN nm;
      nm.hdr.idFrom = IDC_NC1_TOOL_SPIN;
      nm.hdr.code = UDN_DELTAPOS;
      nm.iDelta = c.delta;
      p1.SendMessage(WM_NOTIFY, IDC_NC1_TOOL_SPIN, reinterpret_cast<LPARAM>(&nm));
      EXPECT_EQ(p1.GetItemText(IDC_NC1_TOOL), c.after) << c.text;
    }
  });
}

TEST_F(NcEngraveSheetTest, BadFieldsKeepTheSheetOnTheField) {
  struct Case {
    const char* name;
    int units;
    int id;
    const char* value;
    UINT message;
    const char* shown;  // part of the message text
  };
  const Case cases[] = {
      {"diameter in inches", 1, IDC_NC1_DIAMETER, "10.5", IDS_VALUE_OUT_OF_RANGE, "and 10.0"},
      {"R plane", 0, IDC_NC1_RPLANE, "26", IDS_VALUE_OUT_OF_RANGE, "and 25.4 mm"},
      {"depth", 0, IDC_NC1_DEPTH, "-1", IDS_VALUE_OUT_OF_RANGE, "0.0 mm and 9999.0 mm"},
      {"unreadable feed", 0, IDC_NC1_FEED, "mm", IDS_INVALID_VALUE, "Invalid"},
      {"tool 256", 0, IDC_NC1_TOOL, "256", 0, ""},
      {"no text", 0, IDC_NC1_TEXT, "", IDS_NO_TEXT, "not entered any text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUnitSettings(1.0, c.units, 1, c.units == 1 ? "" : "mm", 2, "Deg", 0, "");
    messages.Clear();
    Run([&](CNCengraveSheet& sheet) {
      sheet.m_page1.SetItemText(c.id, c.value);
      Ok(sheet);
      EXPECT_EQ(sheet.GetModalResult(), -1);
      EXPECT_EQ(sheet.GetActiveIndex(), 0);
      EXPECT_EQ(sheet.m_page1.GetFocusItem(), c.id);
    });
    ASSERT_EQ(messages.Calls().size(), 1u);
    if (c.message) {
      EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.message});
      EXPECT_NE(messages.Calls().back().text.Find(c.shown), -1) << messages.Calls().back().text.GetString();
    }
  }
}

TEST_F(NcEngraveSheetTest, FontAndPlacementPagesCheckTheirFields) {
  struct Case {
    const char* name;
    int page, id;
    const char* value;
    UINT message;
  };
  const Case cases[] = {
      {"line spacing 99", 1, IDC_NC2_LINE_SPACE, "99", 0},
      {"no size", 1, IDC_NC2_HEIGHT, "0", IDS_WIDTH_AND_HEIGHT_ZERO},
      {"text angle -181", 2, IDC_NC3_TEXT_ANGLE, "-181", IDS_VALUE_OUT_OF_RANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    Run([&](CNCengraveSheet& sheet) {
      ASSERT_TRUE(sheet.SetActivePage(c.page));
      CPropertyPage* page = sheet.GetPage(c.page);
      page->SetItemText(c.id, c.value);
      Ok(sheet);
      EXPECT_EQ(sheet.GetModalResult(), -1);
      EXPECT_EQ(sheet.GetActiveIndex(), c.page);
    });
    ASSERT_EQ(messages.Calls().size(), 1u);
    if (c.message) {
      EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.message});
    }
  }
}

TEST_F(NcEngraveSheetTest, PlacementPageFollowsThePickedEntitiesAndTheClicks) {
  const std::vector<int> radios = {IDC_NC3_CURSOR, IDC_NC3_LINE, IDC_NC3_ARC_OUTSIDE, IDC_NC3_ARC_INSIDE,
                                   IDC_NC3_CONTOUR_LEFT, IDC_NC3_CONTOUR_RIGHT};
  // Nothing picked: only the cursor position, no fit.
  Run([&](CNCengraveSheet& sheet) {
    ASSERT_TRUE(sheet.SetActivePage(2));
    CNCengravePage3& p3 = sheet.m_page3;
    for (int id : radios) EXPECT_EQ(p3.IsItemEnabled(id), id == IDC_NC3_CURSOR) << id;
    EXPECT_FALSE(p3.IsItemEnabled(IDC_NC3_FIT));
    EXPECT_FALSE(p3.IsItemEnabled(IDC_NC3_START_ANGLE));
    EXPECT_EQ(p3.IsDlgButtonChecked(IDC_NC3_CURSOR), 1u);
  });

  // An arc and a contour picked: the click table.
  text.bPickedArc = 1;
  text.bPickedCurve = 1;
  text.nPosition = 4;
  struct Click3 {
    int id, mode;
    const char* angle;  // nullptr: unchanged
    bool textAngle, vertical, start, fit;
  };
  const Click3 clicks[] = {
      {IDC_NC3_ARC_OUTSIDE, 3, "0.0 Deg", false, false, true, true},
      {IDC_NC3_ARC_INSIDE, 2, "180.0 Deg", false, false, true, true},
      {IDC_NC3_CURSOR, 0, nullptr, true, true, false, false},
      {IDC_NC3_CONTOUR_RIGHT, 5, nullptr, false, false, false, false},
  };
  ASSERT_EQ(Run([&](CNCengraveSheet& sheet) {
              ASSERT_TRUE(sheet.SetActivePage(2));
              CNCengravePage3& p3 = sheet.m_page3;
              EXPECT_EQ(p3.IsDlgButtonChecked(IDC_NC3_CONTOUR_LEFT), 1u);
              EXPECT_FALSE(p3.IsItemEnabled(IDC_NC3_LINE));
              EXPECT_TRUE(p3.IsItemEnabled(IDC_NC3_ARC_INSIDE));
              EXPECT_TRUE(p3.IsItemEnabled(IDC_NC3_START_ANGLE));
              EXPECT_TRUE(p3.IsItemEnabled(IDC_NC3_FIT));
              for (const Click3& c : clicks) {
                SCOPED_TRACE(c.id);
                const CString before = p3.GetItemText(IDC_NC3_TEXT_ANGLE);
                Click(p3, c.id);
                EXPECT_EQ(p3.m_nMode, c.mode);
                EXPECT_EQ(p3.GetItemText(IDC_NC3_TEXT_ANGLE), c.angle ? CString(c.angle) : before);
                EXPECT_EQ(p3.IsItemEnabled(IDC_NC3_TEXT_ANGLE), c.textAngle);
                EXPECT_EQ(p3.IsItemEnabled(IDC_NC3_VERTICAL), c.vertical);
                EXPECT_EQ(p3.IsItemEnabled(IDC_NC3_START_ANGLE), c.start);
                EXPECT_EQ(p3.IsItemEnabled(IDC_NC3_FIT), c.fit);
              }
              // Fit on an arc takes the start angle away.
              Click(p3, IDC_NC3_ARC_INSIDE);
              Click(p3, IDC_NC3_FIT);
              EXPECT_FALSE(p3.IsItemEnabled(IDC_NC3_START_ANGLE));
              Click(p3, IDC_NC3_VERTICAL);
              Ok(sheet);
            }),
            IDOK);
  EXPECT_EQ(text.nPosition, 2);
  EXPECT_EQ(text.dAngle, 180);
  EXPECT_EQ(text.bFit, 1);
  EXPECT_EQ(text.bVertical, 0);  // cleared on an arc
}

// A name that fills its array keeps its terminator in the answer.
TEST_F(NcEngraveSheetTest, NamesThatFillTheirArraysKeepATerminator) {
  const std::u16string full(64, u'W');
  app.FreeLayers();
  LAYERDATA wide{};
  wide.crColour = 0x0000FF;
  std::copy(full.begin(), full.end(), wide.szName);  // 64 units, no terminator
  app.AddLayer(std::make_unique<LAYERDATA>(wide));
  app.AddLayer(std::make_unique<LAYERDATA>(Layer(u"end", 0)));
  std::copy(full.begin(), full.end(), nc.szLayer);
  ASSERT_EQ(Run([&](CNCengraveSheet& sheet) {
              EXPECT_EQ(sheet.m_page1.GetItemStringCount(IDC_NC1_LAYER), 1);
              EXPECT_EQ(sheet.m_page1.GetItemSelection(IDC_NC1_LAYER), 0);
              sheet.m_page1.SetItemText(IDC_NC1_TOOLPATH, std::string(64, 'T').c_str());
              Ok(sheet);
            }),
            IDOK);
  EXPECT_EQ(nc.szLayer[63], u'\0');
  EXPECT_EQ(RecordText(nc.szLayer), CString(std::string(63, 'W')));
  EXPECT_EQ(nc.szToolpath[63], u'\0');
  EXPECT_EQ(RecordText(nc.szToolpath), CString(std::string(63, 'T')));
}

TEST_F(NcEngraveSheetTest, CancelAnswersZeroAndChangesNothingElse) {
  DWORD command = 0;
  nc.nLayers = 0;
  Put(Word(UNICODE_NC_ENGRAVE) + Rec(text) + Rec(nc) + Word(0) + Word(132) + Rec(UNITSDATA{}));
  ASSERT_TRUE(app.ReadExchange(command));
  EscapeWhenShown();
  EXPECT_EQ(app.RunNcEngraveSheet(), IDCANCEL);
  PRECISIONTEXTDATA expected = text;
  expected.nResult = 0;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(app.GetTextRecord()), sizeof expected),
            std::string(reinterpret_cast<const char*>(&expected), sizeof expected));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(app.GetNcEngraveRecord()), sizeof nc),
            std::string(reinterpret_cast<const char*>(&nc), sizeof nc));
}

}  // namespace
