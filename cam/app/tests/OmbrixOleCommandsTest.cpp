// The command objects as plug-ins see them, by dispatch id only: every
// property's value after Reset (and the values Reset leaves alone), the
// checks that writes run (cycle type, arc radius and direction, move modes,
// exclusive speed and feed flags, tool kinds and turning values), the
// miscellaneous-command record handle, and creation through the ProgIDs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AppTestSupport.h"
#include "OleTestSupport.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"
#include "core/HandleTable.h"
#include "model/MachineCodes.h"
#include "tooling/Tool.h"
#include "toolpath/Geometry.h"

using namespace oletest;

namespace {

// Automation objects are reference counted, so the smart pointer gives back its one reference
// instead of deleting the object outright.
struct Released {
  void operator()(CCmdTarget* p) const { p->Release(); }
};
using ObjectPtr = std::unique_ptr<CCmdTarget, Released>;

// CreateInstance hands out a reference with the interface, and the returned pointer takes it over.
// On failure the expectation is recorded and the result is null, so callers have to check it
// before use.
ObjectPtr Create(const char* progId) {
  IDispatch* d = nullptr;
  EXPECT_EQ(COleObjectFactory::CreateInstance(progId, &d), S_OK) << progId;
  return ObjectPtr(d ? CCmdTarget::FromIDispatch(d) : nullptr);
}

class OleCommandsTest : public MessageFixture {
 protected:
  // The tooling names must be registered before a test writes texts such as "Toczenie" or "Lewy".
  // Both calls run again for each test, so registering twice has to succeed.
  void SetUp() override {
    RegisterToolingClasses();  // the kind, approach and hand names
    ASSERT_TRUE(RegisterOmbrixAutomationClasses());
  }
};

// One property's value after Reset; kept: Reset leaves it alone (a new
// object holds the value given).
struct Expect {
  // The value a new object must show, and also the one Reset must restore unless kept is set.
  COleVariant value;
  bool kept = false;
};
// The helper chosen fixes the variant type as well as the value, and with it the branch Other
// takes. D(0), for example, turns the 0 into a double first, so the variant is a VT_R8.
Expect D(double v) { return {COleVariant(v)}; }
Expect I(int v) { return {Short(v)}; }
Expect L(LONG v) { return {COleVariant(v)}; }
Expect B(bool v) { return {Bool(v)}; }
Expect T(const char* v) { return {COleVariant(v)}; }
// Works on its own copy, so it can wrap any of the helpers above, as in Kept(T("")).
Expect Kept(Expect e) {
  e.kept = true;
  return e;
}

// A value of the same kind that differs from v.
COleVariant Other(const COleVariant& v) {
  // The result keeps the type of v, so the write reaches the property as the kind it holds: I(70)
  // becomes 77, D(0) becomes 7.5, a flag is flipped and "" becomes "x". Types not listed are
  // treated as text, so a new kind of property needs its own case here.
  switch (v.GetType()) {
    case VT_R8:
      return COleVariant(v.GetDouble() + 7.5);
    case VT_I2:
      return Short(v.GetShort() + 7);
    case VT_I4:
      return COleVariant(static_cast<LONG>(v.GetLong() + 7));
    case VT_BOOL:
      return Bool(!v.GetBool());
    default:
      return COleVariant(v.GetStringRef() + "x");
  }
}

// One row of the table. It holds a way to make the object rather than the object itself, so each
// one is created inside the loop, where a failure is reported under the class name.
struct ClassCase {
  const char* name;
  std::function<ObjectPtr()> make;
  DISPID resetId;              // 0: no Reset
  std::vector<Expect> values;  // dispatch ids 1, 2, ...
};

// For classes without an entry in the ProgID list at the end of the file, such as the point and
// the slot: the object is built directly, with no factory involved.
template <class T>
std::function<ObjectPtr()> Internal() {
  return [] { return ObjectPtr(new T); };
}
// The lambda keeps only the pointer, so the name has to outlive it; the string literals in the
// table do.
std::function<ObjectPtr()> ByName(const char* progId) {
  return [progId] { return Create(progId); };
}

// Each object is read when new, then has every property overwritten, is reset and is read again.
// All writes come before the reset, so Reset also has to undo what one setter does to the state of
// another.
TEST_F(OleCommandsTest, NewObjectsAndResetGiveTheTableValues) {
  // Asked for at run time because the default depends on the stored screen colours and is no fixed
  // number.
  const LONG colour = COmbrixOleTool::DefaultToolColour();
  // The place of a value in its list is its dispatch id, counted from 1. In the pocket row 0.75 is
  // the fifth value and so belongs to id 5; adding or dropping an entry shifts every id after it.
  const ClassCase cases[] = {
      {"point", Internal<COmbrixOlePoint>(), 0, {D(0), D(0), D(0)}},
      {"area clear", ByName("Ombrix.OmbrixOleAreaClear"), 29, {T(""),    T(""),   D(0),     D(0),     D(0),    D(0),
                                                               D(0),     D(0),    D(0),     D(0),     D(0),    D(0),
                                                               I(70),    B(true), B(false), B(false), B(true), B(false),
                                                               B(false), B(true), B(false), B(false), B(true), I(3),
                                                               I(0),     I(1),    B(true),  D(0)}},
      {"canned cycle",
       Internal<COmbrixOleCannedCycle>(),
       11,
       {T(""), D(0), D(0), I(1), D(0), B(true), B(false), B(false), B(false), Kept(T(""))}},
      {"cl data",
       ByName("Ombrix.OleCldata"),
       13,
       {I(0), I(0), D(0), D(0), D(0), D(0), D(0), D(0), Kept(T("")), Kept(I(0)), Kept(D(0)), Kept(T(""))}},
      {"engrave", ByName("Ombrix.OmbrixOleEngrave"), 26, {B(false), B(false), B(false), I(10),    D(0),
                                                          D(0),     D(0),     D(0),     D(0),     D(0),
                                                          D(0),     D(0),     D(0),     D(0),     T(""),
                                                          T(""),    I(0),     B(false), B(false), T(""),
                                                          B(true),  B(false), B(false), B(true),  I(0)}},
      {"skim cut",
       ByName("Ombrix.OmbrixOleSkimcut"),
       14,
       {D(0), D(0), I(1), D(0), D(0), D(0), D(0), D(0), I(75), T(""), B(false), B(true), B(true)}},
      {"circular move", ByName("Ombrix.GoCirc"), 6, {D(0), D(0), D(0), D(0), Kept(T(""))}},
      {"profile", ByName("Ombrix.Goround"), 31, {T(""),    T(""),    D(0),     D(0),    I(1), D(0),   D(0), D(0),
                                                 I(0),     I(0),     D(0),     D(0),    D(0), D(0),   D(0), D(0),
                                                 I(0),     I(0),     I(1),     I(9999), D(0), D(1.0), D(0), D(0),
                                                 B(false), B(false), B(false), D(0),    D(0), D(0)}},
      {"linear move", ByName("Ombrix.Goto"), 8, {D(0), D(0), D(0), B(false), B(false)}},
      {"pocket",
       ByName("Ombrix.OmbrixOlePocket"),
       11,
       {D(0), D(0), D(0), D(0), D(0.75), I(1), B(true), B(false), T(""), D(0)}},
      {"tool selection", ByName("Ombrix.SelectTool"), 9, {D(0), T(""), D(0), D(0), D(0), D(0), I(100), Kept(B(false))}},
      {"slot",
       Internal<COmbrixOleSlot>(),
       22,
       {D(0), D(0), D(0), D(0), D(0), I(1), B(true),        B(false),       D(0),           D(0),          D(0),
        D(0), D(0), D(0), D(0), I(1), I(0), Kept(B(false)), Kept(B(false)), Kept(B(false)), Kept(B(false))}},
      {"tool", ByName("Ombrix.Tool"), 11, {L(colour), D(5.0), T(""), Kept(T("")), Kept(T("")), Kept(T("")), I(0)}},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectPtr object = c.make();
    ASSERT_TRUE(object);
    const DISPID count = static_cast<DISPID>(c.values.size());
    for (DISPID id = 1; id <= count; ++id) {
      EXPECT_EQ(Describe(Get(*object, id)), Describe(c.values[id - 1].value)) << "new object, id " << id;
    }
    // Keeps what was written, since properties marked as kept are compared with it after Reset.
    std::vector<COleVariant> written;
    for (DISPID id = 1; id <= count; ++id) {
      written.push_back(Other(c.values[id - 1].value));
      Put(*object, id, written.back());
    }
    // An object without Reset is still checked for its starting values and for taking every write
    // before it is skipped here.
    if (c.resetId == 0) continue;
    Call(*object, c.resetId);
    for (DISPID id = 1; id <= count; ++id) {
      const Expect& e = c.values[id - 1];
      // A kept property must still hold the written value: id 8 of the tool selection starts
      // false, is written true and stays true through Reset.
      EXPECT_EQ(Describe(Get(*object, id)), Describe(e.kept ? written[id - 1] : e.value)) << "after Reset, id " << id;
    }
  }
}

// Covers the modes and flags that setters and calls change behind the properties, which the table
// test cannot see. Everything is set through dispatch ids and then checked in the members
// directly.
TEST_F(OleCommandsTest, ResetPutsBackTheStateBehindTheProperties) {
  COmbrixOleCannedCycle cycle;
  Put(cycle, 1, COleVariant("Tap"));
  COmbrixOleGoCirc circle;
  Put(circle, 5, COleVariant("clw"));
  COmbrixOleGoto move;
  Call(move, 7);
  COmbrixOlePocket pocket;
  Call(pocket, 12, {COleVariant(1.0), COleVariant(2.0), COleVariant(3.0)});
  COmbrixOleSelectTool select;
  Put(select, 1, COleVariant(1000.0));
  Put(select, 2, COleVariant("ACLW"));
  Put(select, 7, Short(50));
  COmbrixOleTool tool;
  // The turning call comes before the hand is written, because turning values need a tool of a
  // turning kind. It returns 0 when the values are accepted.
  ASSERT_EQ(Call(tool, 9,
                 {COleVariant("Toczenie"), COleVariant(0.4), COleVariant(1.0), COleVariant(-1.0), COleVariant(93.0),
                  COleVariant(55.0), COleVariant(0.0)})
                .GetLong(),
            0);
  Put(tool, 6, COleVariant("Lewy"));

  // Checks first that the state really moved away from its default; otherwise the checks after the
  // resets would pass even if Reset did nothing.
  EXPECT_EQ(cycle.m_nCycleType, COmbrixOleCannedCycle::kTap);
  EXPECT_EQ(circle.m_nDirection, 1);
  EXPECT_EQ(move.m_nMode, COmbrixOleGoto::kGoHome);
  EXPECT_TRUE(pocket.m_bCounterBore);
  EXPECT_EQ(pocket.m_dCounterBoreValue, 3.0);
  EXPECT_TRUE(select.m_bSpindleSpeedGiven && select.m_bAnticlockwise && select.m_bZfeedGiven);
  EXPECT_EQ(tool.m_Tool.m_nHand, 1);

  Call(cycle, 11);
  Call(circle, 6);
  Call(move, 8);
  Call(pocket, 11);
  Call(select, 9);
  Call(tool, 11);
  EXPECT_EQ(cycle.m_nCycleType, COmbrixOleCannedCycle::kDrill);
  EXPECT_EQ(circle.m_nDirection, 2);
  EXPECT_EQ(move.m_nMode, COmbrixOleGoto::kMoveTo);
  EXPECT_FALSE(pocket.m_bCounterBore);
  EXPECT_EQ(pocket.m_dCounterBoreX, 0.0);
  EXPECT_FALSE(select.m_bSpindleSpeedGiven || select.m_bAnticlockwise || select.m_bZfeedGiven);
  EXPECT_EQ(tool.m_Tool.m_nKind, -1);
  const double dimensions[] = {tool.m_Tool.m_dDiameter, tool.m_Tool.m_dRadius,       tool.m_Tool.m_dLead,
                               tool.m_Tool.m_dLength,   tool.m_Tool.m_dTipRadius,    tool.m_Tool.m_dZOffset,
                               tool.m_Tool.m_dXOffset,  tool.m_Tool.m_dPrimaryAngle, tool.m_Tool.m_dIncludedAngle,
                               tool.m_Tool.m_dWidth};
  // Compared as one vector, so a failure prints all ten dimensions together. The order is that of
  // the array above: diameter 10, length 100, included angle 80, width 0.
  EXPECT_EQ(std::vector<double>(std::begin(dimensions), std::end(dimensions)),
            (std::vector<double>{10.0, 0, 0, 100.0, 0.8, 0.8, -0.8, 275.0, 80.0, 0}));
  EXPECT_EQ(tool.m_Tool.m_nHand, 2);
  EXPECT_EQ(tool.m_nApproach, 2);
  EXPECT_EQ(tool.m_nTurret, 3);
}

// "peckdrill" in lower case selects type 2. "Spot" is unknown, so the type stays 2 and the name is
// reported once.
TEST_F(OleCommandsTest, CycleTypeIgnoresCaseAndKeepsTheTypeOnAnUnknownName) {
  COmbrixOleCannedCycle cycle;
  Put(cycle, 1, COleVariant("peckdrill"));
  EXPECT_EQ(cycle.m_nCycleType, 2);
  EXPECT_TRUE(messages.Calls().empty());
  Put(cycle, 1, COleVariant("Spot"));
  EXPECT_EQ(cycle.m_nCycleType, 2);
  // The whole text is compared, and its prefix has no leading C, unlike the one the circular move
  // reports.
  EXPECT_EQ(Texts(), (std::vector<CString>{"OmbrixOleCannedCycle::Canned cycle type \"Spot\" not recognised"}));
}

// A radius of 0 is reported, and a valid radius afterwards adds no further message, which the
// unchanged count of 1 shows.
TEST_F(OleCommandsTest, CircularMoveChecksRadiusAndReadsClwOnly) {
  COmbrixOleGoCirc circle;
  Put(circle, 4, COleVariant(0.0));
  EXPECT_EQ(Texts(), (std::vector<CString>{"COmbrixOleGoCirc::Radius cannot be zero"}));
  EXPECT_EQ(Get(circle, 4).GetDouble(), 0.0);
  Put(circle, 4, COleVariant(5.0));
  EXPECT_EQ(messages.Calls().size(), 1u);

  struct Case {
    const char* text;
    int direction;
  };
  // The expected directions alternate between 1 and 2 for the first four texts, so each write has
  // to change the result of the one before it. "cw" is not read as clockwise here; it gives 2,
  // like "aclw" and the empty text.
  for (const Case c : {Case{"CLW", 1}, Case{"cw", 2}, Case{"clw", 1}, Case{"aclw", 2}, Case{"", 2}}) {
    Put(circle, 5, COleVariant(c.text));
    EXPECT_EQ(circle.m_nDirection, c.direction) << c.text;
  }
}

// The last action decides the mode. Retract and go home set their own, and writing a coordinate
// returns to a plain move.
TEST_F(OleCommandsTest, LinearMoveModes) {
  COmbrixOleGoto move;
  Call(move, 6, {COleVariant(10.0)});
  EXPECT_EQ(move.m_nMode, COmbrixOleGoto::kRetract);
  // Retract also stores its argument as the third property, so the height can be read back as 10.
  EXPECT_EQ(Get(move, 3).GetDouble(), 10.0);
  Put(move, 1, COleVariant(4.0));
  EXPECT_EQ(move.m_nMode, COmbrixOleGoto::kMoveTo);
  Call(move, 7);
  EXPECT_EQ(move.m_nMode, COmbrixOleGoto::kGoHome);
  Put(move, 3, COleVariant(1.0));
  EXPECT_EQ(move.m_nMode, COmbrixOleGoto::kMoveTo);
  // The coordinate written before had set the mode back to a move. Going home again gives the
  // Rapid write below something it could wrongly disturb.
  Call(move, 7);
  Put(move, 4, Bool(true));  // Rapid is no coordinate
  EXPECT_EQ(move.m_nMode, COmbrixOleGoto::kGoHome);
}

// The two members differ only by swapped letters, dlb and dbl, and are filled by different ids, 12
// and 29. The values 3 and 4 show that neither write reaches the other; giving both the same
// spelling would merge two properties that plug-ins can set apart.
TEST_F(OleCommandsTest, ProfileLeadInWidthsAreTwoProperties) {
  COmbrixOleGoround profile;
  Put(profile, 12, COleVariant(3.0));
  Put(profile, 29, COleVariant(4.0));
  EXPECT_EQ(profile.dlbLeadinWidth, 3.0);
  EXPECT_EQ(profile.dblLeadinWidth, 4.0);
}

// Ids 1 and 3 form one pair and ids 5 and 6 another: writing one sets its flag and clears its
// partner's.
TEST_F(OleCommandsTest, SpeedAndFeedFlagsExcludeEachOther) {
  COmbrixOleSelectTool select;
  Put(select, 1, COleVariant(1200.0));
  Put(select, 3, COleVariant(80.0));
  EXPECT_FALSE(select.m_bSpindleSpeedGiven);
  EXPECT_TRUE(select.m_bSurfaceSpeedGiven);
  // The same 1200 as before still switches the flags, because they follow the write and not a
  // change of value.
  Put(select, 1, COleVariant(1200.0));
  EXPECT_TRUE(select.m_bSpindleSpeedGiven);
  EXPECT_FALSE(select.m_bSurfaceSpeedGiven);

  Put(select, 5, COleVariant(0.1));
  Put(select, 6, COleVariant(300.0));
  EXPECT_FALSE(select.m_bFeedPerRevGiven);
  EXPECT_TRUE(select.m_bFeedPerMinGiven);
  Put(select, 5, COleVariant(0.1));
  EXPECT_TRUE(select.m_bFeedPerRevGiven);
  EXPECT_FALSE(select.m_bFeedPerMinGiven);
  // Id 4 belongs to neither side of the feed pair, so the choice made by id 5 stands.
  Put(select, 4, COleVariant(3000.0));
  EXPECT_TRUE(select.m_bFeedPerRevGiven);

  // The texts run in sequence on one object. "CLW" clears the flag, so the "aclw" after it has to
  // set it again before "x" is tried.
  for (const char* text : {"AcLw", "left", "CLW", "aclw", "x"}) Put(select, 2, COleVariant(text));
  EXPECT_TRUE(select.m_bAnticlockwise);  // "x" changed nothing after "aclw"
  Put(select, 2, COleVariant("clw"));
  EXPECT_FALSE(select.m_bAnticlockwise);
}

// Result codes and property 7 are followed through one tool, so the order matters: each refused
// call must leave the values of the last accepted one. The calls return 0 when accepted and 1 when
// refused, and property 7 tells the reason.
TEST_F(OleCommandsTest, ToolKindsAndTurningValues) {
  COmbrixOleTool tool;
  // Argument 2 ends up as the diameter, 3 as the length and 5 as the radius: 12, 80 and 1.
  const auto mill = [&](const char* kind) {
    return Call(tool, 8, {COleVariant(kind), COleVariant(12.0), COleVariant(80.0), COleVariant(0.0), COleVariant(1.0)})
        .GetLong();
  };
  // The last two arguments are the included angle and the width, 55 and 3 here.
  const auto turn = [&](const char* kind) {
    return Call(tool, 9,
                {COleVariant(kind), COleVariant(0.4), COleVariant(1.0), COleVariant(-1.0), COleVariant(93.0),
                 COleVariant(55.0), COleVariant(3.0)})
        .GetLong();
  };
  // Turning values need a turning kind.
  Put(tool, 4, COleVariant("Przednia"));
  // A new tool has no turning kind, so writing property 4 is refused with 997; the same refusal
  // for property 5 gives 996.
  EXPECT_EQ(Get(tool, 7).GetShort(), 997);
  EXPECT_EQ(mill("endmill"), 0);
  EXPECT_EQ(tool.m_Tool.m_nKind, TOOL_EndMill);
  EXPECT_EQ(tool.m_Tool.m_dDiameter, 12.0);
  EXPECT_EQ(tool.m_Tool.m_dLength, 80.0);
  EXPECT_EQ(tool.m_Tool.m_dRadius, 1.0);
  Put(tool, 5, COleVariant("Przednia"));
  EXPECT_EQ(Get(tool, 7).GetShort(), 996);

  // A turning name is refused for milling, and the tool stays the end mill it was.
  EXPECT_EQ(mill("Toczenie"), 1);
  EXPECT_EQ(Get(tool, 7).GetShort(), 998);
  EXPECT_EQ(tool.m_Tool.m_nKind, TOOL_EndMill);
  EXPECT_EQ(turn("Frezowanie"), 1);
  EXPECT_EQ(Get(tool, 7).GetShort(), 999);
  // "Frezowanie" is refused by both calls, so it does not work as a tool kind for either of them.
  EXPECT_EQ(mill("Frezowanie"), 1);
  EXPECT_EQ(turn("EndMill"), 0);  // the kind is not checked for turning

  // The property writes that follow need a turning kind, so the test stops here if the call is
  // refused.
  ASSERT_EQ(turn("Toczenie"), 0);
  EXPECT_EQ(tool.m_Tool.m_nKind, TOOL_Turning);
  EXPECT_EQ(tool.m_Tool.m_dIncludedAngle, 55.0);
  EXPECT_EQ(tool.m_Tool.m_dWidth, 3.0);
  Put(tool, 5, COleVariant("Przednia"));
  EXPECT_EQ(tool.m_nTurret, 3);
  Put(tool, 5, COleVariant("Tylna"));
  EXPECT_EQ(tool.m_nTurret, 7);
  // "Lewy" is a name for the hand, not for the turret, so the turret keeps 7.
  Put(tool, 5, COleVariant("Lewy"));
  EXPECT_EQ(tool.m_nTurret, 7);
  Put(tool, 4, COleVariant("frontleft"));
  EXPECT_EQ(tool.m_nApproach, 4);
  // The setters treat an unknown name differently: the approach falls back to 0 and the hand to 2,
  // while the turret keeps its old value.
  Put(tool, 4, COleVariant("sideways"));
  EXPECT_EQ(tool.m_nApproach, 0);
  Put(tool, 6, COleVariant("Lewy"));
  EXPECT_EQ(tool.m_Tool.m_nHand, 1);
  Put(tool, 6, COleVariant("?"));
  EXPECT_EQ(tool.m_Tool.m_nHand, 2);
}

TEST_F(OleCommandsTest, ToolDrawingsComeFromSpanDataOnly) {
  COmbrixOleTool tool;
  COmbrixOlePoint point;
  // A point is an automation object too, but it holds no span data, so the call returns 0 and the
  // tip drawing stays empty. The first argument picks the drawing: true for the tip, false for the
  // holder.
  EXPECT_EQ(Call(tool, 10, {Bool(true), COleVariant(point.GetIDispatch(false))}).GetLong(), 0);
  EXPECT_TRUE(tool.m_Tool.m_TipDrawing.IsEmpty());

  COmbrixOleSpanData spans;
  spans.LineEx(0, 0, 5, 0);
  // This line runs from (5,5) to (5,0), and the first one ends at (5,0). To continue from there it
  // has to be turned round, so the drawing ends at (5,5), as the check on y shows.
  spans.LineEx(5, 5, 5, 0);
  EXPECT_NE(Call(tool, 10, {Bool(false), COleVariant(spans.GetIDispatch(false))}).GetLong(), 0);
  EXPECT_TRUE(tool.m_Tool.m_TipDrawing.IsEmpty());
  // A reference to the tool's own drawing, so the later checks see it refilled.
  const CGeometry& drawing = tool.m_Tool.m_HolderDrawing;
  EXPECT_EQ(drawing.m_strName, "Tooling");
  ASSERT_EQ(drawing.GetCount(), 2);  // chained: the second piece reversed
  EXPECT_EQ(drawing.GetTail()->GetEndPoint().y, 5.0);

  spans.Initialise();
  spans.MoveToEx(0, 0);
  spans.LineToEx(1, 1);
  Call(tool, 10, {Bool(false), COleVariant(spans.GetIDispatch(false))});
  // MoveToEx only sets the starting point, so one LineToEx gives one span; a count of 3 would mean
  // the old spans were still there.
  EXPECT_EQ(drawing.GetCount(), 1);  // emptied and refilled
  Call(tool, 11);
  EXPECT_TRUE(tool.m_Tool.m_HolderDrawing.IsEmpty());
}

// A reset tool takes the feed-move colour of the stored screen colours.
class ToolColourTest : public apptest::AppFixture {};

TEST_F(ToolColourTest, ResetToolTakesScreenColourFour) {
  // The colours are read through the running application, so it has to be the fixture's own one
  // for the values set below to count.
  ASSERT_EQ(AfxGetApp(), &app);
  app.SetScreenColor(RGB(1, 2, 3), 4);
  // A different colour in the neighbouring entry shows up a read that is off by one.
  app.SetScreenColor(RGB(9, 9, 9), 3);
  COmbrixOleTool tool;
  EXPECT_EQ(Get(tool, 1).GetLong(), static_cast<LONG>(RGB(1, 2, 3)));
  // Changed after the tool was made, so Reset has to read the stored colour afresh and not repeat
  // the one from construction.
  app.SetScreenColor(RGB(4, 5, 6), 4);
  Call(tool, 11);
  EXPECT_EQ(Get(tool, 1).GetLong(), static_cast<LONG>(RGB(4, 5, 6)));
}

// lpData names a record of the handle table; neither an address nor a
// record of the wrong length is ever taken.
TEST_F(OleCommandsTest, MiscCommandAcceptsOnlyLiveRecordsOfTheRightLength) {
  // The first field is the command code and the second the length in bytes that goes with it: 24
  // for 1011 and 6 for 1001. The variants below each break one part of that.
  MiscCommandRecord spindle{1011, 24, -1, 0, 0.0, 0.0};
  MiscCommandRecord coolant{1001, 6, 1, 0, 0.0, 0.0};
  // A full-size record whose length field says 6 although its code calls for 24.
  MiscCommandRecord wrong{1011, 6, 1, 0, 0.0, 0.0};
  MiscCommandRecord unknown{1005, 6, 1, 0, 0.0, 0.0};
  CScopedHandle hSpindle(&spindle, sizeof spindle, kMiscCommandRecordKind);
  // Only the first 6 bytes are registered, which is all that this code needs, even though the
  // structure itself is larger.
  CScopedHandle hCoolant(&coolant, 6, kMiscCommandRecordKind);
  CScopedHandle hWrong(&wrong, sizeof wrong, kMiscCommandRecordKind);
  CScopedHandle hUnknown(&unknown, sizeof unknown, kMiscCommandRecordKind);
  CScopedHandle hShort(&spindle, 6, kMiscCommandRecordKind);  // a 24-byte code in 6 bytes
  // The record itself is good; it is refused because it was registered under another kind.
  CScopedHandle hOtherKind(&coolant, 6, 1);

  ObjectPtr object = Create("Ombrix.OmbrixOleMiscCommand");
  auto& misc = dynamic_cast<COmbrixOleMiscCommand&>(*object);
  struct Case {
    LONG value;
    const MiscCommandRecord* accepted;
  };
  // A number taken from a real address, as a caller with a raw pointer would pass it; it has to be
  // looked up like any other value and refused.
  const LONG address = static_cast<LONG>(reinterpret_cast<uintptr_t>(&coolant));
  // Accepted and refused values are mixed on one object. hWrong directly after hSpindle must give
  // null, so a refused handle also has to drop the record held before.
  for (const Case c : {Case{hSpindle.Get(), &spindle}, Case{hWrong.Get(), nullptr}, Case{hCoolant.Get(), &coolant},
                       Case{hUnknown.Get(), nullptr}, Case{hShort.Get(), nullptr}, Case{hOtherKind.Get(), nullptr},
                       Case{address, nullptr}, Case{0, nullptr}, Case{-5, nullptr}}) {
    Put(misc, 1, COleVariant(c.value));
    EXPECT_EQ(misc.GetRecord(), c.accepted) << c.value;
  }

  Put(misc, 1, COleVariant(hSpindle.Get()));
  // GetRecord gives the caller's own record and no copy, which is how the answer gets back to the
  // plug-in.
  misc.GetRecord()->first = 1500.0;  // the host answers in place
  EXPECT_EQ(spindle.first, 1500.0);
  Call(misc, 2);
  EXPECT_FALSE(misc.HasRecord());

  Put(misc, 1, COleVariant(hSpindle.Get()));
  {
    // Declared before its handle, so the handle goes first at the end of the block and never names
    // a record that no longer exists.
    MiscCommandRecord gone{1000, 6, 0, 0, 0.0, 0.0};
    CScopedHandle hGone(&gone, 6, kMiscCommandRecordKind);
    // Replaces the still valid spindle handle. After the block the object must report no record
    // and must not fall back to the earlier one.
    Put(misc, 1, COleVariant(hGone.Get()));
    EXPECT_TRUE(misc.HasRecord());
  }
  EXPECT_FALSE(misc.HasRecord());  // its handle died with the call
}

// Plug-ins may ask for a class by ProgID or by class id, so both must lead to the same entry.
// Changing one of these texts would break plug-ins that already use it.
TEST_F(OleCommandsTest, CreatableClassesAreKnownByProgIdAndClassId) {
  const struct {
    const char* progId;
    const char* clsid;
  } names[] = {
      {"Ombrix.OmbrixOleAreaClear", "{372EB556-2F7F-4745-95C1-F9E998A34BEB}"},
      {"Ombrix.OleCldata", "{A71866E3-5879-45A8-A596-AE6F0F54BAC1}"},
      {"Ombrix.OmbrixOleEngrave", "{083662EC-3563-4937-8904-3314F4BCFE0F}"},
      {"Ombrix.OmbrixOleSkimcut", "{6B9FEE34-D13B-410A-BDEA-FE9192703B5F}"},
      {"Ombrix.GoCirc", "{2D383B5E-5B05-4C11-96B4-E22551E2FB1C}"},
      {"Ombrix.Goround", "{EDE0A7BE-5153-450C-B25D-D4F7D0603270}"},
      {"Ombrix.Goto", "{58739CB3-9E24-4E9B-8201-ADDC6BA9290E}"},
      {"Ombrix.OmbrixOleMiscCommand", "{27A9ECED-A9F1-4FD6-BEF3-C7E7B67EFCE3}"},
      {"Ombrix.OmbrixOlePocket", "{BC653704-D674-4717-93F6-7100708F91F9}"},
      {"Ombrix.SelectTool", "{180A2C07-62E0-424C-93A3-8A75767ED87F}"},
      {"Ombrix.Tool", "{4A00B37A-8213-4A09-8598-DC214E7FA4AA}"},
      {"Ombrix.OleGeometry", "{7607614D-ACCA-4DB7-A011-9A2B2AA02292}"},
      {"Ombrix.SpanData", nullptr},
  };
  for (const auto& n : names) {
    // Find takes either form of name and gives a pointer to the entry, so equal pointers prove
    // that it is one registration and not two alike.
    const COleClassInfo* byName = COleObjectFactory::Find(n.progId);
    ASSERT_NE(byName, nullptr) << n.progId;
    if (n.clsid) {
      EXPECT_EQ(COleObjectFactory::Find(n.clsid), byName) << n.progId;
    }
    EXPECT_EQ(COleObjectFactory::Find(byName->clsid), byName) << n.progId;
  }
  EXPECT_TRUE(RegisterOmbrixAutomationClasses());  // again: nothing changes
  // Finding an entry does not show that it creates the right class, so one object is really made
  // and its type checked.
  ObjectPtr spans = Create("Ombrix.SpanData");
  EXPECT_NE(dynamic_cast<COmbrixOleSpanData*>(spans.get()), nullptr);
}

}  // namespace
