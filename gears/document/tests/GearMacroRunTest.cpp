// The VBScript macro run by the script engine against recording stand-ins
// of the CAD program's drawing commands and its "Velder.SpanData" object.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GearDocTestSupport.h"
#include "core/Automation.h"
#include "core/ClassRegistry.h"
#include "gearsdoc/GearScript.h"
#include "script/ScriptEngine.h"

using namespace zovor;
using geartest::SolvedDesign;

namespace {

// One recorded path step; x and y are where the step ends, for arcs too.
struct Move {
  char kind;  // 'M' move, 'L' line, 'A' arc
  double x, y;
};

// Stands in for the object the macro creates by the name "Velder.SpanData". The factory registered
// in SetUp makes it, so the test first meets the instance when the macro hands it to
// DrawContourEx.
class CMacroSpans : public CCmdTarget {
  DECLARE_DYNCREATE(CMacroSpans)

 public:
  static const COleClassInfo classInfo;
  void MoveToEx(double x, double y) { moves.push_back({'M', x, y}); }
  void LineToEx(double x, double y) { moves.push_back({'L', x, y}); }
  // The first three numbers and the direction are dropped. The end point is enough to compare the
  // last step with the first, whichever kind of span closes the path.
  void ArcToEx(double, double, double x, double y, const CString&) { moves.push_back({'A', x, y}); }
  DispatchMap GetDispatchMap() const override {
    using S = CMacroSpans;
    // The argument list of each entry has to match the method's parameters in number and order:
    // four doubles and a string for ArcToEx.
    static const CDispatchEntry kMap[] = {
        DispMethod<&S::MoveToEx>("MoveToEx", VT_EMPTY, VTS_R8 VTS_R8),
        DispMethod<&S::LineToEx>("LineToEx", VT_EMPTY, VTS_R8 VTS_R8),
        DispMethod<&S::ArcToEx>("ArcToEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR),
    };
    return kMap;
  }
  std::vector<Move> moves;
};
IMPLEMENT_DYNCREATE(CMacroSpans, CCmdTarget)
const COleClassInfo CMacroSpans::classInfo = {"Velder.SpanData", "{6B2E1D3F-8C55-4D2E-AF72-3C4D5E6F7081}",
                                              RUNTIME_CLASS(CMacroSpans)};

// The CAD program's drawing commands, counted.
class CMacroDrawing : public CCmdTarget {
 public:
  void DrawLineEx(double, double, double, double) { ++lines; }
  // A direction other than "A" or "C" is counted instead of failing here, so the test can check
  // after the run that there were none.
  void DrawArcEx(double, double, double, double, double, double, const CString& dir) {
    ++arcs;
    if (dir != "A" && dir != "C") ++badDirections;
  }
  void DrawCircleEx(double, double, double r) { radii.push_back(r); }
  void SelectColor(LONG colour) { colours.push_back(colour); }
  // The setters ignore what they are given and the getters return 0, so a macro that reads a
  // setting back gets 0 whatever it set before.
  void SetAttribute(const CString&, LONG) {}
  void SetParameter(const CString&, double) {}
  double GetParameter(const CString&) { return 0.0; }
  LONG GetAttribute(const CString&) { return 0; }
  // Keeps its own reference, because the test reads the recorded moves after Run has returned and
  // the script engine is gone. An object of another class gives a null contour, which the test's
  // null check catches.
  void DrawContourEx(double, double, IDispatch* spans, const CString& name, double, double) {
    contour = dynamic_cast<CMacroSpans*>(CCmdTarget::FromIDispatch(spans));
    if (contour) contour->AddRef();
    contourName = name;
  }
  void Redraw() { ++redraws; }
  // Red sits in the lowest byte, so magenta (255, 0, 255) is 0xFF00FF and blue (0, 0, 255) is
  // 0xFF0000, the values the colour check expects.
  LONG RGB(LONG r, LONG g, LONG b) { return r | g << 8 | b << 16; }
  DispatchMap GetDispatchMap() const override {
    using S = CMacroDrawing;
    static const CDispatchEntry kMap[] = {
        DispMethod<&S::DrawLineEx>("DrawLineEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8 VTS_R8),
        DispMethod<&S::DrawArcEx>("DrawArcEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR),
        DispMethod<&S::DrawCircleEx>("DrawCircleEx", VT_EMPTY, VTS_R8 VTS_R8 VTS_R8),
        DispMethod<&S::SelectColor>("SelectColor", VT_EMPTY, VTS_I4),
        DispMethod<&S::SetAttribute>("SetAttribute", VT_EMPTY, VTS_BSTR VTS_I4),
        DispMethod<&S::SetParameter>("SetParameter", VT_EMPTY, VTS_BSTR VTS_R8),
        DispMethod<&S::GetParameter>("GetParameter", VT_R8, VTS_BSTR),
        DispMethod<&S::GetAttribute>("GetAttribute", VT_I4, VTS_BSTR),
        DispMethod<&S::DrawContourEx>("DrawContourEx", VT_EMPTY,
                                      VTS_R8 VTS_R8 VTS_DISPATCH VTS_BSTR VTS_R8 VTS_R8),
        DispMethod<&S::Redraw>("Redraw", VT_EMPTY, VTS_NONE),
        DispMethod<&S::RGB>("RGB", VT_I4, VTS_I4 VTS_I4 VTS_I4),
    };
    return kMap;
  }
  int lines = 0, arcs = 0, redraws = 0, badDirections = 0;
  std::vector<double> radii;
  std::vector<LONG> colours;
  CMacroSpans* contour = nullptr;  // one reference held
  CString contourName;
  ~CMacroDrawing() override {
    if (contour) contour->Release();
  }

 protected:
  // The drawing is a local variable of the test, so the final release must not delete it.
  void OnFinalRelease() override {}
};

class GearMacroRunTest : public geartest::GearDocFixture {
 protected:
  void SetUp() override {
    GearDocFixture::SetUp();
    // The class must be registered before a macro runs, or its CreateObject call would not find
    // "Velder.SpanData". TearDown revokes it before the base fixture is taken down.
    ASSERT_TRUE(COleObjectFactory::Register(CMacroSpans::classInfo));
  }
  void TearDown() override {
    COleObjectFactory::Revoke(CMacroSpans::classInfo);
    GearDocFixture::TearDown();
  }
  // Writes the macro and runs it against the drawing.
  void Run(CGearsDoc& doc, int elementByElement, CMacroDrawing& drawing) {
    // With elementByElement 0 the teeth go into one span object drawn as a contour; with 1 each
    // span becomes its own drawing command.
    CScriptio script;
    ASSERT_TRUE(script.Write(doc, Path("gear.vbs").c_str(), elementByElement));
    std::ifstream in(Path("gear.vbs"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    CScriptEngine engine;
    engine.SetLanguage("VBScript");
    // TRUE makes the drawing's methods callable without the "Velder." prefix, as the macro calls
    // them.
    engine.AddObject("Velder", drawing.GetIDispatch(false), TRUE);
    // Adding the code also runs it, since the macro's last line calls its own drawing routine. A
    // failed assertion here leaves Run alone; the calling test goes on to its own checks.
    ASSERT_NO_THROW(engine.AddCode(CString(text)));
  }
};

TEST_F(GearMacroRunTest, OneContourMacroClosesRoundTheGear) {
  CGearsDoc doc;
  SolvedDesign(doc, kGearWheel, 12);
  doc.m_SingleTooth = 0;
  doc.m_DisplayFlags = kShowPitchCircle | kShowCentreCross;
  CMacroDrawing drawing;
  Run(doc, 0, drawing);
  EXPECT_EQ(drawing.lines, 2);  // the centre cross
  ASSERT_EQ(drawing.radii.size(), 1u);
  // Twelve teeth of module 1 have a pitch radius of 12 * 1 / 2 = 6.
  EXPECT_NEAR(drawing.radii[0], 6.0, 1e-6);
  // The arcs of the teeth go to the span object and not to DrawArcEx, so the drawing itself counts
  // none.
  EXPECT_EQ(drawing.arcs, 0);
  EXPECT_EQ(drawing.redraws, 1);
  ASSERT_NE(drawing.contour, nullptr);
  EXPECT_EQ(drawing.contourName, "Involute Gear");
  const auto& moves = drawing.contour->moves;
  // One opening move, then one step for each profile span of each of the twelve teeth. A further
  // 'M' would break the outline into pieces, hence the loop below.
  ASSERT_EQ(moves.size(), 1 + 12 * doc.m_ProfileList.GetCount());
  EXPECT_EQ(moves.front().kind, 'M');
  for (size_t i = 1; i < moves.size(); ++i) EXPECT_NE(moves[i].kind, 'M') << i;
  // Twelve teeth end where the first began.
  EXPECT_NEAR(moves.back().x, moves.front().x, 1e-5);
  EXPECT_NEAR(moves.back().y, moves.front().y, 1e-5);
  // Magenta for the construction, then blue for the teeth.
  const std::vector<LONG> colours = {0xFF00FF, 0xFF0000, -1};
  EXPECT_EQ(drawing.colours, colours);
}

TEST_F(GearMacroRunTest, ElementMacroDrawsEverySpan) {
  CGearsDoc doc;
  SolvedDesign(doc, kGearWheel, 12);
  // Without construction items the line and arc counts come from the tooth profile alone.
  doc.m_DisplayFlags = 0;
  int lineSpans = 0;
  for (const C3dBase* s : doc.m_ProfileList) lineSpans += s->Identify() == quadrel::kSpanLine ? 1 : 0;
  CMacroDrawing drawing;
  Run(doc, 1, drawing);
  EXPECT_EQ(drawing.lines, lineSpans);
  // Whatever is not a line in the profile has to be drawn as an arc, so the two counts together
  // cover the whole profile.
  EXPECT_EQ(drawing.arcs, static_cast<int>(doc.m_ProfileList.GetCount()) - lineSpans);
  EXPECT_EQ(drawing.badDirections, 0);
  EXPECT_EQ(drawing.contour, nullptr);
  EXPECT_TRUE(drawing.radii.empty());
}

}  // namespace
