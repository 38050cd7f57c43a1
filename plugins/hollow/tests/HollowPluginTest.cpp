// The pocket plug-ins and the ellipse contour plug-in loaded through the
// program's external-command host with a scripted user on their dialogs:
// the outline each builds, the tool selection and pockets it routes (the
// finish pass among them), the stored parameters, the refusals that change
// nothing, the ellipse fitted by stand-ins of the CAD program's curve-fit
// classes (and a class that cannot be made), and a pocket and an elliptical
// contour regenerated into CL data and posted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "camapp/NcMacro.h"
#include "camapp/OmbrixOleCommands.h"
#include "core/Automation.h"
#include "core/ClassRegistry.h"
#include "core/CmdTarget.h"
#include "model/CLdata.h"
#include "model/RunFlags.h"
#include "ncops/NcToolOps.h"
#include "operations/Goround.h"
#include "operations/PocketCycle.h"
#include "plugin/MillingSteps.h"
#include "plugin/PocketWorker.h"
#include "testing/OperationTestDocument.h"
#include "testing/PluginHostTesting.h"

using namespace tessaly_plugin;
using namespace plugin_testing;

namespace {

// ---- Stand-ins of the CAD program's curve-fit classes ----

class StandInPoint : public CCmdTarget {
  // The run-time class is what the class table further down hands to the object factory, which
  // makes objects from it, so the constructor has to stay callable without arguments.
  DECLARE_DYNCREATE(StandInPoint)

 public:
  // Goes up in the constructor and down in the destructor, so a count above zero after a run means
  // that somebody still holds a reference. It is static and outlives the single test.
  static inline int live = 0;
  double x = 0, y = 0;
  StandInPoint() { ++live; }
  ~StandInPoint() override { --live; }
  DispatchMap GetDispatchMap() const override {
    static const CDispatchEntry kMap[] = {DispProperty<&StandInPoint::x>("x", VT_R8),
                                          DispProperty<&StandInPoint::y>("y", VT_R8)};
    return kMap;
  }
};
IMPLEMENT_DYNCREATE(StandInPoint, CCmdTarget)

class StandInCurveData : public CCmdTarget {
  DECLARE_DYNCREATE(StandInCurveData)

 public:
  static inline int live = 0;
  static inline int initialised = 0;
  static inline std::vector<std::pair<double, double>> lastPoints;
  std::vector<std::pair<double, double>> points;
  StandInCurveData() { ++live; }
  ~StandInCurveData() override { --live; }
  // Copies the coordinates out of the point and keeps no reference to it, so the caller may change
  // or release the same point object afterwards. An object of another class is refused with FALSE
  // and nothing is stored.
  BOOL AddPoint(IDispatch* p) {
    auto* point = dynamic_cast<StandInPoint*>(CCmdTarget::FromIDispatch(p));
    if (!point) return FALSE;
    points.emplace_back(point->x, point->y);
    // The static copy lets a test read the points after the plug-in has released this object.
    lastPoints = points;
    return TRUE;
  }
  SHORT GetCount() { return static_cast<SHORT>(points.size()); }
  // Empties only this object's own points. lastPoints keeps its content, so the tests can still
  // look at what was added before the object was emptied.
  void Initialise() {
    points.clear();
    ++initialised;
  }
  DispatchMap GetDispatchMap() const override {
    using D = StandInCurveData;
    // The position in the table gives a member its number, as the trailing remarks count them.
    // Inserting or reordering an entry shifts the numbers of those after it.
    static const CDispatchEntry kMap[] = {
        DispMethod<&D::AddPoint>("AddPoint", VT_BOOL, VTS_DISPATCH),  // 1
        DispMethod<&D::GetCount>("GetCount", VT_I2, VTS_NONE),        // 2
        DispMethod<&D::Initialise>("Initialise", VT_EMPTY, VTS_NONE),  // 3
    };
    return kMap;
  }
};
IMPLEMENT_DYNCREATE(StandInCurveData, CCmdTarget)

class StandInSpan : public CCmdTarget {
  DECLARE_DYNCREATE(StandInSpan)

 public:
  static inline int live = 0;
  // Type is 0 for the start point, 1 for a line and 2 for an arc, the values CreateCurve stores.
  // The centre in Xc and Yc has a meaning for arcs only; Xe and Ye are the span's end.
  SHORT Type = 0;
  BOOL Clw = FALSE;
  double Xc = 0, Yc = 0, Xe = 0, Ye = 0;
  StandInSpan() { ++live; }
  ~StandInSpan() override { --live; }
  DispatchMap GetDispatchMap() const override {
    using S = StandInSpan;
    static const CDispatchEntry kMap[] = {
        DispProperty<&S::Type>("Type", VT_I2), DispProperty<&S::Clw>("Clw", VT_BOOL),
        DispProperty<&S::Xc>("Xc", VT_R8),     DispProperty<&S::Yc>("Yc", VT_R8),
        DispProperty<&S::Xe>("Xe", VT_R8),     DispProperty<&S::Ye>("Ye", VT_R8),
    };
    return kMap;
  }
};
IMPLEMENT_DYNCREATE(StandInSpan, CCmdTarget)

// Fits a chain of arcs through consecutive point triples (a line where the
// three lie on one), moved by the origin.
class StandInCurveFit : public CCmdTarget {
  DECLARE_DYNCREATE(StandInCurveFit)

 public:
  static inline int live = 0;
  struct Fitted {
    SHORT type;
    BOOL clw;
    double xc, yc, xe, ye;
  };
  // The first entry is not a span but the curve's start point, so the list is one longer than the
  // number of lines and arcs.
  std::vector<Fitted> spans;
  // Index of the entry Fill hands out next; only GetFirstSpan sets it back to 0.
  size_t next = 0;
  StandInCurveFit() { ++live; }
  ~StandInCurveFit() override { --live; }

  // Turns the data's points into spans in three steps: shift them by the origin, store the first
  // as the start, then take triples that share their end points. 33 points give triples starting
  // at 0, 2, ... 30, which is 16 spans. Fewer than three points are refused, and with an even
  // number the last point is left out.
  BOOL CreateCurve(IDispatch* origin, IDispatch* data) {
    auto* o = dynamic_cast<StandInPoint*>(CCmdTarget::FromIDispatch(origin));
    auto* d = dynamic_cast<StandInCurveData*>(CCmdTarget::FromIDispatch(data));
    if (!o || !d || d->points.size() < 3) return FALSE;
    std::vector<std::pair<double, double>> p;
    for (auto [x, y] : d->points) p.emplace_back(x + o->x, y + o->y);
    spans = {{0, FALSE, 0, 0, p[0].first, p[0].second}};
    for (size_t i = 0; i + 2 < p.size(); i += 2) {
      const auto [ax, ay] = p[i];
      const auto [bx, by] = p[i + 1];
      const auto [cx, cy] = p[i + 2];
      // Cross product of the two chords: above 0 the points turn left, below 0 right. For (1,0),
      // (0,1), (-1,0) it is (-1)(-1) - (1)(-1) = 2, so the arc runs anticlockwise.
      const double turn = (bx - ax) * (cy - by) - (by - ay) * (cx - bx);
      // The divisor d2 below equals twice this turn, so points on one line have to leave here
      // before the division. The line needs no centre, only its end point.
      if (std::fabs(turn) < 1e-9) {
        spans.push_back({1, FALSE, 0, 0, cx, cy});
        continue;
      }
      // Centre of the circle through the three points. For (1,0), (0,1), (-1,0) d2 is 4 and the
      // squared lengths are 1 each, so ux = (1 + 0 - 1) / 4 = 0 and uy = (-1 + 2 - 1) / 4 = 0.
      const double d2 = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
      const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
      const double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d2;
      const double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d2;
      spans.push_back({2, turn < 0 ? TRUE : FALSE, ux, uy, cx, cy});
    }
    return TRUE;
  }
  // Copies the next entry into the span object the caller supplies and moves on. After the last
  // entry it returns FALSE and leaves the span as it was, which ends the caller's walk.
  BOOL Fill(IDispatch* span) {
    auto* s = dynamic_cast<StandInSpan*>(CCmdTarget::FromIDispatch(span));
    if (!s || next >= spans.size()) return FALSE;
    const Fitted& f = spans[next++];
    s->Type = f.type;
    s->Clw = f.clw;
    s->Xc = f.xc;
    s->Yc = f.yc;
    s->Xe = f.xe;
    s->Ye = f.ye;
    return TRUE;
  }
  // Rewinds before filling, so a walk can be repeated. What it delivers is the start point with
  // type 0; the lines and arcs come from GetNextSpan.
  BOOL GetFirstSpan(IDispatch* span) {
    next = 0;
    return Fill(span);
  }
  BOOL GetNextSpan(IDispatch* span) { return Fill(span); }
  // Leaves out the start entry: the 17 entries of an ellipse count as 16 spans.
  SHORT GetCount() { return static_cast<SHORT>(spans.size() - 1); }
  // Fills places 1 and 3 of the dispatch table so that CreateCurve and the span calls land on 2,
  // 4, 5 and 6. It is entered under two names.
  void Unused() {}
  DispatchMap GetDispatchMap() const override {
    using F = StandInCurveFit;
    static const CDispatchEntry kMap[] = {
        DispMethod<&F::Unused>("Unused", VT_EMPTY, VTS_NONE),                                  // 1
        DispMethod<&F::CreateCurve>("CreateCurve", VT_BOOL, VTS_DISPATCH VTS_DISPATCH),     // 2
        DispMethod<&F::Unused>("Unused2", VT_EMPTY, VTS_NONE),                                 // 3
        DispMethod<&F::GetFirstSpan>("GetFirstSpan", VT_BOOL, VTS_DISPATCH),                 // 4
        DispMethod<&F::GetNextSpan>("GetNextSpan", VT_BOOL, VTS_DISPATCH),                   // 5
        DispMethod<&F::GetCount>("GetCount", VT_I2, VTS_NONE),                               // 6
    };
    return kMap;
  }
};
IMPLEMENT_DYNCREATE(StandInCurveFit, CCmdTarget)

const COleClassInfo kPointClass = {"Velder.Point", kVelderPointClassId, RUNTIME_CLASS(StandInPoint)};
const COleClassInfo kDataClass = {"Velder.CurveData", kVelderCurveDataClassId, RUNTIME_CLASS(StandInCurveData)};
const COleClassInfo kFitClass = {"Velder.CurveFit", kVelderCurveFitClassId, RUNTIME_CLASS(StandInCurveFit)};
const COleClassInfo kSpanClass = {"Velder.Span", kVelderSpanClassId, RUNTIME_CLASS(StandInSpan)};
// The order matters: RegisterCad takes the first classes of this list, and the test of the missing
// classes relies on the curve data being the second.
const COleClassInfo* const kCadClasses[] = {&kPointClass, &kDataClass, &kFitClass, &kSpanClass};

// Sums the instance counts of the four classes. Zero after a run shows that no reference was left
// open, whichever class it belonged to.
int LiveCadObjects() { return StandInPoint::live + StandInCurveData::live + StandInCurveFit::live + StandInSpan::live; }

// Fixture for the plug-in modules. It starts without the CAD classes, so a test that expects a
// fitted ellipse has to call RegisterCad before its first run.
class HollowTest : public PluginHostTest {
 protected:
  HollowTest() : PluginHostTest("hollow", TESSALY_EXTERNAL_COMMANDS_DIR) {}
  ~HollowTest() override {
    // Revokes the four classes even if the test registered fewer or none, so that the next test
    // does not find a class it did not ask for.
    for (const COleClassInfo* c : kCadClasses) COleObjectFactory::Revoke(*c);
  }
  // The CAD classes registered in this process, the first count of them.
  void RegisterCad(size_t count = 4) {
    // A failed ASSERT here leaves only this helper, not the test that called it; the test carries
    // on with the classes registered so far.
    for (size_t i = 0; i < count; ++i) ASSERT_TRUE(COleObjectFactory::Register(*kCadClasses[i]));
  }
};

// Collects the pocket cycles in the order of the command list and passes over other commands such
// as the tool selection. The pointers belong to the macro's list and must not be deleted or kept
// over a run that rebuilds it.
std::vector<CNC_PocketCycle*> Pockets(CNC_Macro& macro) {
  std::vector<CNC_PocketCycle*> out;
  // GetNext moves pos on while it returns the current command, so the loop header has no step of
  // its own.
  for (POSITION pos = macro.m_commandList.GetHeadPosition(); pos;)
    if (auto* p = dynamic_cast<CNC_PocketCycle*>(macro.m_commandList.GetNext(pos))) out.push_back(p);
  return out;
}

TEST(ShapeSteps, ZFeedPercentAndEllipsePoints) {
  struct Feed {
    double feed, zFeed;
    short percent;
  };
  // The percentage is the Z feed in relation to the feed: 40 of 125 is 32, 31.25 of 125 is 25. A
  // feed of 0 gives 100 instead of a division by zero, and 200 of 125, which would be 160, is held
  // at 100.
  for (const Feed& f : {Feed{125, 40, 32}, Feed{125, 31.25, 25}, Feed{0, 0, 100}, Feed{125, 200, 100}})
    EXPECT_EQ(ZFeedPercent(f.feed, f.zFeed), f.percent) << f.feed << " " << f.zFeed;

  struct Point {
    double degrees;
    int i;
    double x, y;
  };
  // 32 steps make the full turn, so step 8 is a quarter and step 32 meets step 0 again. The
  // results are relative to the centre: with the centre at 100,100 step 0 is still 25,0. Turned by
  // 90 degrees, that point becomes 0,25.
  const Point points[] = {{0, 0, 25, 0},  {0, 8, 0, 12.5},   {0, 16, -25, 0}, {0, 24, 0, -12.5},
                          {0, 32, 25, 0}, {90, 0, 0, 25},    {90, 8, -12.5, 0}, {90, 32, 0, 25}};
  for (const Point& p : points) {
    // Neither 9 occurs among the expected values, so a coordinate that is not written shows up as
    // a failure.
    double x = 9, y = 9;
    EllipsePoint({50, 25, 100, 100, p.degrees}, p.i, x, y);
    EXPECT_NEAR(x, p.x, 1e-9) << p.degrees << " " << p.i;
    EXPECT_NEAR(y, p.y, 1e-9) << p.degrees << " " << p.i;
  }
}

TEST_F(HollowTest, OutlinesOfEachShape) {
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  // Writes a corner turned by 30 degrees about the origin in the form the outlines use. The corner
  // 50,0 goes to about 43.3,25, while 0,0 stays where it is.
  auto turned = [&](double x, double y) { return Fixed(x * c30 - y * s30) + " " + Fixed(x * s30 + y * c30); };
  // The default 50 x 25 rectangle runs anticlockwise from its upper right corner and closes on the
  // same point.
  const std::vector<std::string> plain = {"M 50 25", "L 0 25", "L 0 0", "L 50 0", "L 50 25"};
  // In an arc line the centre comes first, then the end point, then A for anticlockwise. A corner
  // radius moves the start to the middle of the upper side, 25,25 instead of 50,25. In the
  // two-corner cases the size is the difference of the corners, |10 - 60| = 50 by |20 - 45| = 25,
  // laid from the point in fields 1021 and 1022. The circle is two half arcs: diameter 20 about
  // 100,50 starts at 100,60.
  ExpectOutlines({
      {"HollowBoxa.dll", {}, plain},
      {"HollowBoxc.dll", {}, plain},
      {"HollowBoxb.dll", {}, {"M 25 12.5", "L -25 12.5", "L -25 -12.5", "L 25 -12.5", "L 25 12.5"}},
      {"HollowBoxc.dll",
       {{1039, "5"}},
       {"M 25 25", "L 5 25", "A 5 20 0 20 A", "L 0 5", "A 5 5 5 0 A", "L 45 0", "A 45 5 50 5 A", "L 50 20",
        "A 45 20 45 25 A", "L 25 25"}},
      // Two corners either way round: 50 x 25 from the lower-left corner.
      {"HollowBoxa.dll",
       {{1021, "10"}, {1022, "20"}, {1010, "60"}, {1020, "45"}},
       {"M 60 45", "L 10 45", "L 10 20", "L 60 20", "L 60 45"}},
      {"HollowBoxa.dll",
       {{1021, "60"}, {1022, "45"}, {1010, "10"}, {1020, "20"}},
       {"M 110 70", "L 60 70", "L 60 45", "L 110 45", "L 110 70"}},
      {"HollowBoxc.dll",
       {{1023, "30"}},
       {"M " + turned(50, 25), "L " + turned(0, 25), "L 0 0", "L " + turned(50, 0), "L " + turned(50, 25)}},
      {"HollowOrb.dll", {}, {"M 0 25", "A 0 0 0 -25 A", "A 0 0 0 25 A"}},
      {"HollowOrb.dll", {{1010, "20"}, {1021, "100"}, {1022, "50"}}, {"M 100 60", "A 100 50 100 40 A", "A 100 50 100 60 A"}},
  });
}

TEST_F(HollowTest, ParametersInEachPluginsOrder) {
  using T = structMACRODATA;
  // Builds the expected list of index and type for the indexes 0 to text: the last is the string,
  // those in ints are longs and the rest doubles.
  auto order = [](std::vector<int> skip, std::vector<int> ints, int text) {
    std::vector<std::pair<long, short>> out;
    for (int i = 0; i <= text; ++i) {
      // A skipped index leaves a gap and the following ones keep their numbers. The circle without
      // 5 and 8 therefore has 23 entries, yet its text is still number 24.
      if (std::find(skip.begin(), skip.end(), i) != skip.end()) continue;
      const bool whole = std::find(ints.begin(), ints.end(), i) != ints.end();
      out.emplace_back(i, i == text ? T::kString : whole ? T::kLong : T::kDouble);
    }
    return out;
  };
  const auto rectangle = order({}, {0, 1, 2, 3, 13, 19, 24}, 25);
  struct Case {
    const char* module;
    const char* description;
    std::vector<std::pair<long, short>> parameters;
  };
  const Case cases[] = {
      {"HollowBoxa.dll", "Rectangular Pocket", rectangle},
      {"HollowBoxb.dll", "Rectangular Pocket", rectangle},
      {"HollowBoxc.dll", "Rectangular Pocket", rectangle},
      {"HollowOrb.dll", "Rectangular Pocket", order({5, 8}, {0, 1, 2, 3, 12, 18, 23}, 24)},
      {"HollowOval.dll", "Machine an ellipse", order({}, {0, 1, 2, 3, 12, 18, 23}, 24)},
  };
  // Needed for the ellipse module in the table, which gives up with result 2 when the CAD classes
  // cannot be made.
  RegisterCad();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    CNC_Macro macro(c.module);
    ASSERT_EQ(Run(macro, TRUE, {Type({})}), 1) << ::testing::PrintToString(MessageIds());
    std::vector<std::pair<long, short>> stored;
    for (const structMACRODATA& p : macro.m_aParameters) stored.emplace_back(p.index, p.type);
    EXPECT_EQ(stored, c.parameters);
    EXPECT_EQ(macro.m_strDescription, c.description);
    EXPECT_EQ(macro.m_nDataVersion, 1);
    EXPECT_FALSE(macro.m_bExecute);
    // The modules share one document, so the contour is taken out before the next one draws its
    // own.
    macro.DeleteGeometryFrom(doc);
  }
}

TEST_F(HollowTest, RoughingAndFinishPockets) {
  struct Case {
    const char* what;
    const char* module;
    std::vector<std::pair<int, const char*>> fields;
    std::vector<int> presses;
    // Per pocket: XY and Z allowance, passes, climb, compensation.
    std::vector<std::tuple<double, double, int, int, int>> pockets;
  };
  // A second pocket appears only when the finish button 1006 is pressed and an allowance is left,
  // in XY or in Z. It takes no allowance, makes one pass whatever was typed for roughing, and is
  // compensated. Button 1007 turns its direction against that of the roughing: climb 1 becomes 0,
  // and with conventional roughing 0 becomes 1.
  const Case cases[] = {
      {"defaults", "HollowBoxc.dll", {}, {}, {{0, 0, 1, 1, 0}}},
      {"centred: compensated roughing", "HollowBoxb.dll", {}, {}, {{0, 0, 1, 1, 1}}},
      {"allowance without finish", "HollowBoxc.dll", {{1027, "0.5"}}, {}, {{0.5, 0, 1, 1, 0}}},
      {"finish without allowance", "HollowBoxc.dll", {}, {1006}, {{0, 0, 1, 1, 0}}},
      {"finish", "HollowBoxc.dll", {{1027, "0.5"}, {1026, "3"}}, {1006}, {{0.5, 0, 3, 1, 0}, {0, 0, 1, 1, 1}}},
      {"finish reversed", "HollowOrb.dll", {{1011, "0.3"}}, {1006, 1007}, {{0, 0.3, 1, 1, 0}, {0, 0, 1, 0, 1}}},
      {"conventional, finish reversed", "HollowBoxa.dll", {{1027, "1"}}, {1033, 1006, 1007},
       {{1, 0, 1, 0, 0}, {0, 0, 1, 1, 1}}},
      {"no passes, as typed", "HollowBoxc.dll", {{1026, "0"}}, {}, {{0, 0, 0, 1, 0}}},
      {"200 passes, as typed", "HollowBoxc.dll", {{1026, "200"}}, {}, {{0, 0, 200, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CNC_Macro macro(c.module);
    ASSERT_EQ(Run(macro, TRUE,
                  {[&](CModalDialogRun& d) {
                    for (const auto& [id, text] : c.fields) d.Items().SetItemText(id, text);
                    for (int id : c.presses) d.PressButton(id);
                    d.PressButton(IDOK);
                  }}),
              1)
        << ::testing::PrintToString(MessageIds());
    // The extra one is the tool selection, which has to come before the pockets that use the tool.
    ASSERT_EQ(macro.m_commandList.GetCount(), 1 + static_cast<int>(c.pockets.size()));
    ASSERT_NE(dynamic_cast<CNC_SelectTool*>(macro.m_commandList.GetHead()), nullptr);
    const std::vector<CNC_PocketCycle*> pockets = Pockets(macro);
    // Stops the test on a different count, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(pockets.size(), c.pockets.size());
    for (size_t i = 0; i < pockets.size(); ++i) {
      const auto [xy, z, passes, climb, crc] = c.pockets[i];
      const CNC_PocketCycle& p = *pockets[i];
      EXPECT_EQ(p.m_dFinishXY, xy) << i;
      EXPECT_EQ(p.m_dFinishZ, z) << i;
      EXPECT_EQ(p.m_nPasses, passes) << i;
      EXPECT_EQ(p.m_nCutDirection, climb) << i;
      EXPECT_EQ(p.m_bCutterComp, crc) << i;
      EXPECT_EQ(p.m_strContour, "Kontur_0");
      EXPECT_EQ(p.m_dDepth, 12.5);
      EXPECT_EQ(p.m_dFeedPlane, 3.0);
      EXPECT_EQ(p.m_dWidthOfCut, 0.75);
    }
    // Without this the next round's contour would meet this one in the document, while the checks
    // above expect the name Kontur_0 in every round.
    macro.DeleteGeometryFrom(doc);
  }
  // Pass counts of 0 and 200 are among the cases, so this also shows that they are accepted
  // without a message.
  EXPECT_TRUE(messages.Calls().empty());
}

TEST_F(HollowTest, ToolSelectionAndSwathe) {
  CNC_Macro macro("HollowBoxc.dll");
  ASSERT_EQ(Run(macro, TRUE, {Type({{1018, "41"}, {1040, "5"}, {1015, "4"}})}), 1);
  auto* selection = dynamic_cast<CNC_SelectTool*>(macro.m_commandList.GetHead());
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->nTool, 4);
  EXPECT_EQ(selection->dSpeed, 500);
  EXPECT_EQ(selection->dFeed, 125);
  // The share of 32.8 per cent is cut to 32, and 32 per cent of 125 is 40. The typed 41 therefore
  // does not come back exactly.
  EXPECT_EQ(selection->dPlungeFeed, 40);  // 41 of 125 is 32 per cent
  ASSERT_EQ(macro.m_toolList.GetCount(), 1);
  auto* tool = dynamic_cast<CNC_DefineTool*>(macro.m_toolList.GetHead());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->nToolNumber, 4);
  EXPECT_EQ(tool->m_Tool.m_dDiameter, 12);
  EXPECT_EQ(Pockets(macro).at(0)->m_dWidthOfCut, 5);

  // An existing tool: none defined, the selection still routed.
  ASSERT_EQ(Run(macro, FALSE, {[](CModalDialogRun& d) {
                  // Button 1009 selects an existing tool in place of a new definition.
                  d.PressButton(1009);
                  d.PressButton(IDOK);
                }}),
            1);
  // The tool defined by the first run is gone: running the macro again replaces its lists. The two
  // commands counted next are likewise the new selection and pocket, not additions to the old
  // ones.
  EXPECT_TRUE(macro.m_toolList.IsEmpty());
  EXPECT_EQ(macro.m_commandList.GetCount(), 2);
}

TEST_F(HollowTest, RefusedValuesChangeNothing) {
  CNC_Macro macro("HollowBoxc.dll");
  ASSERT_EQ(Run(macro, TRUE, {Type({})}), 1);
  const std::vector<std::string> outline = Outline(*Contour());
  // Kept for its address. If a later refused run rebuilt the commands, the list would no longer
  // hold this very object.
  CNC_Data* pocket = Pockets(macro).at(0);

  // 2r equal to the height: refused before the host is touched.
  EXPECT_EQ(Run(macro, FALSE, {Type({{1039, "12.5"}, {1025, "30"}})}), 2);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{17025});
  ASSERT_NE(Contour(), nullptr);
  EXPECT_EQ(Outline(*Contour()), outline);
  EXPECT_EQ(Pockets(macro).at(0), pocket);
  double value = -1;
  // Parameters 9 and 11 still hold the values of the first run and not the typed 12.5 and 30.
  EXPECT_TRUE(macro.GetReal(9, value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(macro.GetReal(11, value));
  EXPECT_EQ(value, 12.5);

  // A pass count the program's short cannot carry, and a swathe out of
  // range, keep the dialog open.
  struct Bad {
    int id;
    const char* text;
  };
  // 40000 lies above 32767, the largest value of a short. For the swathe 0.05 is too small and 10
  // too large, while the 5 of the tool test passes.
  for (const Bad& bad : {Bad{1026, "40000"}, Bad{1040, "0.05"}, Bad{1040, "10"}}) {
    SCOPED_TRACE(bad.text);
    messages.Clear();
    bool stillOpen = false;
    EXPECT_EQ(Run(macro, FALSE,
                  {[&](CModalDialogRun& d) {
                    d.Items().SetItemText(bad.id, bad.text);
                    d.PressButton(IDOK);
                    // Has to be read between the two presses: the refused OK leaves the dialog
                    // running, and the Cancel that follows ends it so that Run can return.
                    stillOpen = !d.IsEnded();
                    d.PressButton(IDCANCEL);
                  }}),
              2);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages.Calls().size(), 1u);
  }
  EXPECT_EQ(Pockets(macro).at(0), pocket);
}

TEST_F(HollowTest, DialogsLookAndHelp) {
  struct Case {
    const char* module;
    const char* picture;
    int swathe;
  };
  // The swathe field has a different id in each of the three modules; the caption check below uses
  // that id to tell the shapes apart.
  for (const Case& c : {Case{"HollowBoxa.dll", "hollow-boxa.png", 1040}, Case{"HollowOrb.dll", "hollow-orb.png", 1020},
                        Case{"HollowOval.dll", "hollow-oval.png", 1039}}) {
    SCOPED_TRACE(c.module);
    CNC_Macro macro(c.module);
    CString caption, swathe;
    // Both start opposite to what is expected, so the checks fail if the script is never run.
    bool optionsShown = true, helpShown = false;
    EXPECT_EQ(Run(macro, TRUE,
                  {[&](CModalDialogRun& d) {
                    Grab(d, c.picture);
                    caption = d.Items().GetDialogCaption();
                    swathe = d.Items().GetItemText(c.swathe);
                    optionsShown = d.Items().IsItemVisible(1003);
                    helpShown = d.Items().IsItemVisible(1001);
                    EXPECT_EQ(d.Items().GetRadioIndex(1032), 0);
                    d.PressButton(IDCANCEL);
                  }}),
              2);
    EXPECT_EQ(user.templates.back(), 17033u);
    EXPECT_EQ(caption, c.swathe == 1020 ? "Pocket : Circular" : c.swathe == 1039 ? "Pocket : Ellipse" : "Pocket : Rectangle");
    // Compares the number alone; whatever the field shows after it does not matter here.
    EXPECT_EQ(swathe.Left(4), "0.75");
    EXPECT_FALSE(optionsShown);
    EXPECT_TRUE(helpShown);
  }
}

// ---- The ellipse ----

TEST_F(HollowTest, EllipseFittedByTheCadProgram) {
  RegisterCad();
  struct Case {
    const char* module;
    std::vector<std::pair<int, const char*>> fields;
    const char* start;
    std::pair<double, double> point8;  // relative to the centre
  };
  // point8 is a quarter turn from the start. With the defaults it is 0,12.5; turned by 90 degrees
  // it is -12.5,0, and the start moves from 125,50 to 100,75. The contour module has other field
  // ids: 60 x 30 about 100,50 starts at 130,50.
  const Case cases[] = {
      {"HollowOval.dll", {}, "M 25 0", {0, 12.5}},
      {"HollowOval.dll", {{1021, "100"}, {1022, "50"}, {1023, "90"}}, "M 100 75", {-12.5, 0}},
      {"RimwayOval.dll", {{1005, "100"}, {1006, "50"}, {1003, "60"}, {1004, "30"}}, "M 130 50", {0, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    // The counter is static and would otherwise carry over from the previous round.
    StandInCurveData::initialised = 0;
    CNC_Macro macro(c.module);
    ASSERT_EQ(Run(macro, TRUE, {Type(c.fields)}), 1) << ::testing::PrintToString(MessageIds());
    EXPECT_EQ(StandInCurveData::initialised, 1);
    // 32 steps and the closing point. The count is asserted because the checks below read the ends
    // of the list and its element 8.
    ASSERT_EQ(StandInCurveData::lastPoints.size(), 33u);
    // The last point is the first again (up to the sine of a full turn).
    EXPECT_NEAR(StandInCurveData::lastPoints.back().first, StandInCurveData::lastPoints.front().first, 1e-9);
    EXPECT_NEAR(StandInCurveData::lastPoints.back().second, StandInCurveData::lastPoints.front().second, 1e-9);
    // The points are handed over relative to the centre. The centre goes to the fit as its origin,
    // which is why the outline below is in document coordinates.
    EXPECT_NEAR(StandInCurveData::lastPoints[8].first, c.point8.first, 1e-9);
    EXPECT_NEAR(StandInCurveData::lastPoints[8].second, c.point8.second, 1e-9);
    CGeometry* contour = Contour();
    ASSERT_NE(contour, nullptr);
    const std::vector<std::string> outline = Outline(*contour);
    ASSERT_EQ(outline.size(), 17u);  // the move and 16 arcs
    EXPECT_EQ(outline.front(), c.start);
    for (size_t i = 1; i < outline.size(); ++i) {
      EXPECT_EQ(outline[i].substr(0, 2), "A ");
      EXPECT_EQ(outline[i].back(), 'A');  // anticlockwise, as the points run
    }
    // The index works out as the outline's length less that of the start, because the dropped "M "
    // and the added " A" are equally long. For "M 25 0" the last six characters must be "25 0 A":
    // the last arc ends where the move began.
    EXPECT_EQ(outline.back().substr(outline.back().size() - 2 - std::string(c.start).size() + 2),
              std::string(c.start).substr(2) + " A");
    // The plug-in has released its points, data, fit and spans by the time Run returns.
    EXPECT_EQ(LiveCadObjects(), 0);
    macro.DeleteGeometryFrom(doc);
  }
  EXPECT_TRUE(messages.Calls().empty());
}

TEST_F(HollowTest, CadClassThatCannotBeMadeCancelsTheGeometry) {
  // The count is also the index of the first class that is missing, so each round stops the fit
  // one object further on.
  for (size_t registered = 0; registered < 4; ++registered) {
    SCOPED_TRACE(registered);
    // Clears the classes of the previous round first, so that RegisterCad starts again from the
    // first class.
    for (const COleClassInfo* c : kCadClasses) COleObjectFactory::Revoke(*c);
    RegisterCad(registered);
    messages.Clear();
    StandInCurveData::initialised = 0;
    CNC_Macro macro("HollowOval.dll");
    EXPECT_EQ(Run(macro, TRUE, {Type({})}), 2);
    ASSERT_EQ(messages.Calls().size(), 1u);
    EXPECT_FALSE(messages.Calls()[0].text.IsEmpty());
    // The curve data, once made, is emptied again.
    EXPECT_EQ(StandInCurveData::initialised, registered >= 2 ? 2 : 0);
    EXPECT_EQ(LiveCadObjects(), 0);
    // Neither a contour nor a command nor a tool may be left behind by the cancelled run.
    EXPECT_EQ(Contour(), nullptr);
    EXPECT_TRUE(macro.m_commandList.IsEmpty());
    EXPECT_TRUE(macro.m_toolList.IsEmpty());
  }
}

TEST_F(HollowTest, EllipseContourPagesUseTheirOwnIds) {
  RegisterCad();
  CNC_Macro macro("RimwayOval.dll");
  CString leadCaption;
  // The three scripts serve the dialogs in the order they open: the main page, the options page
  // reached by button 1002, and the main page again after OK there.
  ASSERT_EQ(Run(macro, TRUE,
                {[](CModalDialogRun& d) {
                   Grab(d, "rimway-oval.png");
                   EXPECT_EQ(d.Items().GetDialogCaption(), "Contour : Ellipse");
                   EXPECT_EQ(d.Items().GetRadioIndex(1009), 1);  // outside
                   EXPECT_EQ(d.Items().GetRadioIndex(1026), 0);  // climb
                   EXPECT_FALSE(d.Items().HasItem(1039));
                   d.Items().SetItemText(1011, "8");  // total depth
                   d.Items().SetItemText(1012, "2");  // passes
                   d.PressButton(1002);
                 },
                 [&](CModalDialogRun& d) {
                   Grab(d, "rimway-oval-options.png");
                   leadCaption = d.Items().GetDialogCaption();
                   EXPECT_EQ(d.Items().GetRadioIndex(1009), 0);
                   d.PressButton(1012);  // lead-out kind 2: the distance only
                   EXPECT_TRUE(d.Items().IsItemEnabled(1006));
                   EXPECT_FALSE(d.Items().IsItemEnabled(1007));
                   // The lead-out distance has not been filled in yet, so OK is refused with
                   // message 17027 and the focus goes to that field. With 4 typed in, the same
                   // button closes the page.
                   d.PressButton(IDOK);
                   EXPECT_FALSE(d.IsEnded());
                   EXPECT_EQ(d.Items().GetFocusItem(), 1006);
                   d.Items().SetItemText(1006, "4");
                   d.PressButton(IDOK);
                 },
                 Type({})}),
            1)
      << ::testing::PrintToString(MessageIds());
  EXPECT_EQ(leadCaption, "Lead-in, Lead-out options");
  EXPECT_EQ(user.templates, (std::vector<UINT>{131, 132, 131}));
  EXPECT_EQ(MessageIds(), std::vector<UINT>{17027});
  EXPECT_EQ(macro.m_strDescription, "Mill around a ellipse");
  EXPECT_EQ(macro.m_aParameters.size(), 33u);
  auto* go = dynamic_cast<CNC_Goround*>(macro.m_commandList.GetTail());
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->m_dDepth, 8);
  // The depth of 8 is divided over the 2 passes.
  EXPECT_EQ(go->m_dCutDepth, 4);
  // The cycle counts the lead-out kinds from 0, so kind 2 of the page arrives as 1.
  EXPECT_EQ(go->m_nLeadOutType, 1);
  EXPECT_EQ(go->m_dLeadOutDist, 4);
  // Start and end are the same place, the middle of span 9, so the tool leaves the ellipse where
  // it entered.
  EXPECT_EQ(go->m_nStartSpan, 9);
  EXPECT_EQ(go->m_nEndSpan, 9);
  EXPECT_EQ(go->m_dStartPos, 0.5);
  EXPECT_EQ(go->m_dEndPos, 0.5);
  EXPECT_EQ(go->m_dStartDist, 0);
  EXPECT_EQ(go->m_dEndDist, 0);

  // Stored data of another version: the ellipse's own message.
  messages.Clear();
  macro.m_nDataVersion = 2;
  messages.SetDefaultAnswer(IDCANCEL);
  // No script is given because no dialog may open: the answer Cancel to the version message
  // already ends the run with 2.
  EXPECT_EQ(Run(macro, FALSE, {}), 2);
  EXPECT_EQ(MessageIds(), std::vector<UINT>{17030});
}

// ---- Regenerated ----

TEST_F(HollowTest, FinishedPocketRegeneratesAndPosts) {
  doc.m_MachineTool.dblClearPlane = 50;
  CNC_Macro macro("HollowBoxc.dll");
  ASSERT_EQ(Run(macro, TRUE,
                {[](CModalDialogRun& d) {
                  d.Items().SetItemText(1027, "0.5");
                  d.PressButton(1006);
                  d.PressButton(IDOK);
                }}),
            1);
  ASSERT_EQ(Pockets(macro).size(), 2u);
  // The list comes back by reference and is emptied by DeleteClList at the end, after the keywords
  // and the posted text have been taken from it.
  CCLdataList& cl = Regenerate(macro, doc);
  EXPECT_TRUE(messages.Calls().empty()) << ::testing::PrintToString(MessageIds());
  EXPECT_TRUE(CheckClList(cl).empty()) << ::testing::PrintToString(CheckClList(cl));
  const std::vector<std::string> keywords = Keywords(cl);
  // Each pocket a rectangular pocket cycle.
  EXPECT_EQ(std::count(keywords.begin(), keywords.end(), "GOSPRLP"), 2) << ::testing::PrintToString(keywords);
  const std::string nc = PostToText(cl, TESSALY_MILLING_DEFINITION, folder.Child("boxc.nc"), "HOLLOW");
  // The posted text has to match this file character for character. If the file cannot be opened,
  // expected stays empty and the comparison fails against the posted text.
  std::ifstream golden(TESSALY_TEST_DATA "/hollowboxc_finish.nc");
  const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  EXPECT_EQ(nc, expected) << nc;
  DeleteClList(cl);
}

TEST_F(HollowTest, EllipseContourRegenerates) {
  RegisterCad();
  doc.m_MachineTool.dblClearPlane = 50;
  CNC_Macro macro("RimwayOval.dll");
  ASSERT_EQ(Run(macro, TRUE, {Type({})}), 1);
  CCLdataList& cl = Regenerate(macro, doc);
  EXPECT_TRUE(messages.Calls().empty()) << ::testing::PrintToString(MessageIds());
  EXPECT_TRUE(CheckClList(cl).empty()) << ::testing::PrintToString(CheckClList(cl));
  const std::vector<std::string> keywords = Keywords(cl);
  // Counts the keywords that begin with GOCIRC. The ellipse's 16 arcs are the least there must be;
  // further arcs are allowed.
  EXPECT_GE(std::count_if(keywords.begin(), keywords.end(),
                          [](const std::string& k) { return k.rfind("GOCIRC", 0) == 0; }),
            16)
      << ::testing::PrintToString(keywords);
  DeleteClList(cl);
}

TEST(PocketDriver, IdsMatchTheProgramsObject) {
  // The driver's member table and the object's own are kept apart, so a member added or moved in
  // one has to be followed in the other.
  ExpectDriverIds<COmbrixOlePocket>(COmbrixOlePocketDriver::kMembers);
}

}  // namespace
