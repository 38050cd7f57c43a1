// Glyphery's side of the exchange: the answers of every command as bytes,
// requests it refuses, a command it does not know, a start by hand, and
// the clipboard it leaves with the user's own data.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "GlypheryTestSupport.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/UnitFields.h"

namespace {

using namespace glypherytest;
using glyphery::CGlypheryApp;

// The dialogs answered by a script: each run records what the request
// brought and changes the records as a user would (the welcome dialogs, the
// precision text and the NC engraving sheet are closed with Escape).
class ScriptedApp : public CGlypheryApp {
 public:
  int RunWelcomeDialog(int kind) override {
    runs.push_back(kind == 1 ? "welcome CAD" : "welcome CAM");
    EscapeWhenShown();
    return CGlypheryApp::RunWelcomeDialog(kind);
  }
  int RunPrecisionText() override {
    runs.push_back("precision");
    unitText = glyphery::GetUnitSettings().lengthText;
    EscapeWhenShown();
    return CGlypheryApp::RunPrecisionText();
  }
  int RunNcEngraveSheet() override {
    runs.push_back("nc engrave");
    for (const auto& layer : GetLayers()) layers.push_back(glyphery::RecordText(layer->szName));
    EscapeWhenShown();
    return CGlypheryApp::RunNcEngraveSheet();
  }
  int RunEngraveText() override {
    runs.push_back("engrave");
    names = GetContourNames();
    unitText = glyphery::GetUnitSettings().lengthText;
    GetEngraveRecord()->nStatus = ENGRAVE_STATUS_OK;
    GetEngraveRecord()->dHeight = 7.5;
    return 1;
  }
  void ShowNotice() override { runs.push_back("notice"); }

  std::vector<std::string> runs;
  std::vector<CString> layers, names;
  CString unitText;
};

UNITSDATA Units(const char16_t* length) {
  UNITSDATA u{};
  u.dScale = 1.0;
  u.nUnits = 0;
  u.nLengthDecimals = 3;
  u.nAngleDecimals = 2;
  unicodex::SetFixedText(u.szLengthUnit, length);
  unicodex::SetFixedText(u.szAngleUnit, u"Deg");
  return u;
}

WELCOMEDATA Welcome() {
  WELCOMEDATA w{};
  w.nOwn0 = 0xA1B2C3D4;
  w.nAction = 5;  // whatever the request says, closing answers 0
  w.bShowAtStart = 1;
  unicodex::SetFixedText(w.szHeading, u"Witaj");
  return w;
}

PRECISIONTEXTDATA Text() {
  PRECISIONTEXTDATA t{};
  t.nSize = sizeof t;
  t.nResult = 9;  // answered 0 when cancelled
  t.dHeight = 5;
  t.nOwnAlign = 7;
  t.nOwn2292 = 0xDEADBEEF;
  unicodex::SetFixedText(t.szText, u"Zażółć");
  return t;
}

LAYERDATA Layer(const char16_t* name, uint32_t colour) {
  LAYERDATA l{};
  l.crColour = colour;
  unicodex::SetFixedText(l.szName, name);
  return l;
}

ENGRAVETEXTDATA Engrave() {
  ENGRAVETEXTDATA e{};
  e.nSize = sizeof e;
  e.nJustify = 11;
  e.nOwn52 = 1;
  e.dHeight = 5;
  e.hOwner = 0x12345678;  // the requester's address goes back as it came
  unicodex::SetFixedText(e.szText, u"Tekst");
  return e;
}

class GlypheryExchangeTest : public ClipboardTest {};

TEST_F(GlypheryExchangeTest, EveryCommandIsAnsweredWithItsRecordsAtTheirSizes) {
  const WELCOMEDATA welcome = Welcome();
  WELCOMEDATA welcomeClosed = welcome;
  welcomeClosed.nAction = 0;
  const PRECISIONTEXTDATA text = Text();
  PRECISIONTEXTDATA textCancelled = text;
  textCancelled.nResult = 0;
  NCENGRAVEDATA nc{};
  nc.dToolDiameter = 3;
  nc.nSide = -1;
  nc.nLayers = 2;
  nc.hLayers = 0xCAFEBABE;
  const LAYERDATA l1 = Layer(u"Kontur", 0x0000FF), l2 = Layer(u"", 0xFF0000);
  const auto layerBytes = [](const LAYERDATA& l) { return std::string(reinterpret_cast<const char*>(&l), sizeof l); };
  const ENGRAVETEXTDATA engrave = Engrave();
  ENGRAVETEXTDATA engraveOk = engrave;
  engraveOk.nStatus = 1;
  engraveOk.dHeight = 7.5;

  struct Case {
    const char* name;
    std::string request, answer;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"4097", Word(4097) + Rec(welcome), Word(4097) + Rec(welcomeClosed), {"welcome CAD"}},
      {"4100", Word(4100) + Rec(welcome), Word(4100) + Rec(welcomeClosed), {"welcome CAM"}},
      {"4098", Word(4098) + Rec(text) + Rec(Units(u"cm")), Word(4098) + Rec(textCancelled), {"precision"}},
      {"4099",
       Word(4099) + Rec(text) + Rec(nc) + Word(2) + Word(132) + layerBytes(l1) + layerBytes(l2) + Rec(Units(u"mm")),
       Word(4099) + Rec(textCancelled) + Rec(nc),
       {"nc engrave"}},
      {"4101",
       Word(4101) + Rec(engrave) + Word(3) + Name(u"K1") + Name(u"") + Name(u"Łuk") + Rec(Units(u"\"")),
       Word(4101) + Rec(engraveOk),
       {"engrave"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserText();
    Put(c.request);
    ScriptedApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.runs, c.runs);
    EXPECT_EQ(Get(), c.answer);
    EXPECT_TRUE(UserTextKept());
    EXPECT_TRUE(messages.Ids().empty());
    // The records are freed once answered.
    EXPECT_EQ(app.GetEngraveRecord(), nullptr);
    EXPECT_TRUE(app.GetLayers().empty() && app.GetContourNames().empty());
    if (std::string(c.name) == "4099") {
      EXPECT_EQ(app.layers, (std::vector<CString>{"Kontur", ""}));
    }
    if (std::string(c.name) == "4098") {
      EXPECT_EQ(app.unitText, "cm");
    }
    if (std::string(c.name) == "4101") {
      EXPECT_EQ(app.names, (std::vector<CString>{"K1", "", "Łuk"}));
      EXPECT_EQ(app.unitText, "\"");
    }
  }
}

TEST_F(GlypheryExchangeTest, DamagedRequestsGetMessage106AndNoAnswer) {
  const ENGRAVETEXTDATA engrave = Engrave();
  NCENGRAVEDATA nc{};
  nc.nLayers = 1;
  const LAYERDATA layer = Layer(u"L", 0);
  const std::string layerBytes(reinterpret_cast<const char*>(&layer), sizeof layer);
  const std::string units = Rec(Units(u"mm"));
  NCENGRAVEDATA ncMany = nc;
  ncMany.nLayers = 1000;  // more than the stream holds
  NCENGRAVEDATA ncNegative = nc;
  ncNegative.nLayers = -1;
  std::string shortRecord = Word(4101) + Word(2583) + Rec(engrave).substr(4, 2583);
  struct Case {
    const char* name;
    std::string request;
  };
  const Case cases[] = {
      {"record of another length", shortRecord + Word(0) + units},
      {"layer entry size above 132", Word(4099) + Rec(Text()) + Rec(nc) + Word(1) + Word(140) + layerBytes +
                                         std::string(8, 'x') + units},
      {"layer entry size below 132", Word(4099) + Rec(Text()) + Rec(nc) + Word(1) + Word(130) + layerBytes + units},
      {"layer count beyond the stream", Word(4099) + Rec(Text()) + Rec(ncMany) + Word(1) + Word(132) + layerBytes + units},
      {"negative layer count", Word(4099) + Rec(Text()) + Rec(ncNegative) + Word(0) + Word(132) + units},
      {"name count beyond the stream", Word(4101) + Rec(engrave) + Word(0xFFFFFFFF) + units},
      {"name length beyond the stream", Word(4101) + Rec(engrave) + Word(1) + Word(100000) + units},
      {"cut inside the unit record", (Word(4101) + Rec(engrave) + Word(0) + units).substr(0, 2700)},
      {"no unit record", Word(4098) + Rec(Text())},
      {"no name count", Word(4101) + Rec(engrave)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.Clear();
    Put(c.request);
    ScriptedApp app;
    app.InitInstance();
    EXPECT_TRUE(app.runs.empty());
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{106});
    // No answer: the requester reads its own request back.
    EXPECT_EQ(Get(), c.request);
  }
}

TEST_F(GlypheryExchangeTest, UnknownCommandsAndStartsByHandTouchNothing) {
  for (uint32_t command : {0u, 4096u, 4102u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(command);
    const std::string request = Word(command) + Rec(Engrave());
    Put(request);
    ScriptedApp app;
    app.InitInstance();
    EXPECT_TRUE(app.runs.empty());
    EXPECT_EQ(Get(), request);
    EXPECT_TRUE(messages.Ids().empty());
  }
  {  // started by hand: the notice, and the user's clipboard as it was
    CClipboard clipboard;
    ASSERT_TRUE(clipboard.Open());
    clipboard.Empty();
  }
  UserText();
  ScriptedApp app;
  app.InitInstance();
  EXPECT_EQ(app.runs, std::vector<std::string>{"notice"});
  EXPECT_TRUE(UserTextKept());
  EXPECT_FALSE(CClipboard::IsFormatAvailable(format));
  EXPECT_TRUE(messages.Ids().empty());
}

TEST_F(GlypheryExchangeTest, TextsWithoutTerminatorAreReadUpToTheirArrays) {
  // A layer name of 64 units and a name whose bytes carry no terminator.
  LAYERDATA full{};
  std::fill(std::begin(full.szName), std::end(full.szName), u'W');
  NCENGRAVEDATA nc{};
  nc.nLayers = 1;
  std::string request = Word(4099) + Rec(Text()) + Rec(nc) + Word(1) + Word(132) +
                        std::string(reinterpret_cast<const char*>(&full), sizeof full) + Rec(Units(u"mm"));
  Put(request);
  ScriptedApp app;
  app.InitInstance();
  ASSERT_EQ(app.layers.size(), 1u);
  EXPECT_EQ(app.layers[0], CString(std::string(64, 'W')));

  Put(Word(4101) + Rec(Engrave()) + Word(2) + Word(4) + std::string("A\0B\0", 4) + Word(6) +
      std::string("C\0\0\0D\0", 6) + Rec(Units(u"mm")));
  ScriptedApp names;
  names.InitInstance();
  EXPECT_EQ(names.names, (std::vector<CString>{"AB", "C"}));
}

}  // namespace
