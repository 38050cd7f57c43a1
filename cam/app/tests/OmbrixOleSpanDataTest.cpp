// The span-data builder: the elements each member writes, its error codes,
// the transforms (only a single mirror turns arcs round), the chaining of
// separately written pieces, and elliptical arcs read from the CAD
// program's curve-fit object (stand-ins registered under its class ids).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "OleTestSupport.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"

using namespace oletest;

namespace {

using Element = COmbrixOleSpanData::structSpanData;

// Elements as "type x y aux" texts.
std::vector<std::string> Elements(const COmbrixOleSpanData& spans) {
  // %g keeps six significant digits, so a rounding error of 1e-9 on a coordinate of 10 vanishes,
  // while the same error on 0 would be printed. Tests whose results carry such errors compare
  // single elements with EXPECT_NEAR instead.
  std::vector<std::string> out;
  for (int i = 0; i < spans.GetCount(); ++i) {
    const Element& e = spans.GetElement(i);
    char text[96];
    std::snprintf(text, sizeof text, "%d %g %g %d", e.type, e.point.x, e.point.y, e.aux);
    out.emplace_back(text);
  }
  return out;
}

class SpanDataTest : public MessageFixture {
 protected:
  // gtest builds a new fixture object for each test, so no elements or error code carry over from
  // one test to another.
  COmbrixOleSpanData spans;
};

TEST_F(SpanDataTest, FailuresLeaveTheirCodeAndTheElementsBefore) {
  // added is the total count after the call, not the growth: a row that moves first has 1 when
  // only the move was written, and 3 when the centre and the end of an arc followed it.
  struct Case {
    const char* what;
    std::function<BOOL(COmbrixOleSpanData&)> call;
    BOOL result;
    SHORT error;
    int added;
  };
  // The accepted difference in radius lies between 0.0005 and 0.002. A chord may equal twice the
  // radius (10 for radius 5) but 10.01 is refused. With an unknown letter the two arc members
  // differ: ArcToEx returns TRUE and writes the arc but still leaves 1003, RadiusToEx writes
  // nothing after the move.
  const Case cases[] = {
      {"line before a move", [](auto& s) { return s.LineToEx(1, 1); }, FALSE, 1401, 0},
      {"arc before a move", [](auto& s) { return s.ArcToEx(0, 0, 1, 0, "C"); }, FALSE, 1401, 0},
      {"radius arc before a move", [](auto& s) { return s.RadiusToEx(5, 1, 0, "C"); }, FALSE, 1401, 0},
      {"Bézier before a move", [](auto& s) { return s.BezierToEx(1, 1, 2, 2, 3, 3); }, FALSE, 1401, 0},
      {"radii 10 and 10.0005", [](auto& s) { return s.MoveToEx(10, 0) && s.ArcToEx(0, 0, 0, 10.0005, "A"); }, TRUE, 0,
       3},
      {"radii 10 and 10.002", [](auto& s) { return s.MoveToEx(10, 0) && s.ArcToEx(0, 0, 0, 10.002, "A"); }, FALSE, 1402,
       1},
      {"unknown letter adds the arc", [](auto& s) { return s.MoveToEx(10, 0) && s.ArcToEx(0, 0, 0, 10, "x"); }, TRUE,
       1003, 3},
      {"radius arc with an unknown letter", [](auto& s) { return s.MoveToEx(0, 0) && s.RadiusToEx(5, 10, 0, "x"); },
       FALSE, 1003, 1},
      {"chord of the diameter", [](auto& s) { return s.MoveToEx(0, 0) && s.RadiusToEx(5, 10, 0, "c"); }, TRUE, 0, 3},
      {"chord longer than the diameter", [](auto& s) { return s.MoveToEx(0, 0) && s.RadiusToEx(5, 10.01, 0, "c"); },
       FALSE, 1403, 1},
      {"no point object", [](auto& s) { return s.LineTo(nullptr); }, FALSE, 1001, 0},
  };
  for (const Case& c : cases) {
    // Clears the elements and the error code of the row before; without it the counts would add up
    // from row to row.
    spans.Initialise();
    EXPECT_EQ(c.call(spans), c.result) << c.what;
    EXPECT_EQ(spans.GetLastError(), c.error) << c.what;
    EXPECT_EQ(spans.GetCount(), c.added) << c.what;
  }
}

TEST_F(SpanDataTest, MembersWriteTheirElementsByDispatchId) {
  // centre is left at its default, the origin, so both start (10, 0) and end (0, 10) lie at radius
  // 10 and the arc is accepted.
  COmbrixOlePoint start, centre, end;
  start.x = 10;
  end.y = 10;
  const auto d = [](CCmdTarget& o) { return COleVariant(o.GetIDispatch(false)); };
  EXPECT_TRUE(Call(spans, 6, {d(start)}).GetBool());                                 // MoveTo
  EXPECT_TRUE(Call(spans, 10, {d(centre), d(end), COleVariant("Anti")}).GetBool());  // ArcTo
  EXPECT_TRUE(Call(spans, 8, {COleVariant(0.0), COleVariant(0.0)}).GetBool());       // LineToEx
  EXPECT_TRUE(
      Call(spans, 15,
           {COleVariant(1.0), COleVariant(2.0), COleVariant(3.0), COleVariant(4.0), COleVariant(5.0), COleVariant(6.0)})
          .GetBool());  // BezierToEx
  // The Bézier ended at (5, 6), so this arc runs from there to (5, 1). Its direction text "clw"
  // comes out as aux 1, where "Anti" above gave 2.
  EXPECT_TRUE(Call(spans, 13, {COleVariant(5.0), COleVariant(5.0), COleVariant(1.0), COleVariant("clw")})
                  .GetBool());  // RadiusToEx: a chord of 5, radius 5
  std::vector<std::string> written = Elements(spans);
  ASSERT_EQ(written.size(), 9u);
  // Only the type digit 6 is kept. The centre lies at x = 5 plus or minus 4.33, y = 3.5, which has
  // no short exact text to compare with.
  written[7].resize(1);  // the radius arc's centre, checked below
  EXPECT_EQ(written, (std::vector<std::string>{"1 10 0 0", "6 0 0 0", "3 0 10 2", "2 0 0 0", "5 1 2 0", "5 3 4 1",
                                               "4 5 6 0", "6", "3 5 1 1"}));
  // Two centres are possible for a given radius and chord. These distances hold for both, so the
  // test does not fix which side is chosen.
  const Element& centreOfRadiusArc = spans.GetElement(7);
  EXPECT_NEAR(centreOfRadiusArc.point.Distance(C3dPoint(5, 6, 0)), 5.0, 1e-9);
  EXPECT_NEAR(centreOfRadiusArc.point.Distance(C3dPoint(5, 1, 0)), 5.0, 1e-9);

  // CLW and ACLW stay -1 and 1 whatever is written.
  Put(spans, 1, Short(4));
  Put(spans, 2, Short(4));
  EXPECT_EQ(Get(spans, 1).GetShort(), -1);
  EXPECT_EQ(Get(spans, 2).GetShort(), 1);
  // Id 4 stores the code that id 3 reads. Leaving 1403 in place makes the 0 read after id 5 proof
  // that Initialise cleared it.
  Call(spans, 4, {Short(1403)});
  EXPECT_EQ(Call(spans, 3).GetShort(), 1403);

  Call(spans, 27, {Short(12)});  // segment count survives Initialise
  Call(spans, 5);
  EXPECT_EQ(spans.GetCount(), 0);
  EXPECT_EQ(Call(spans, 3).GetShort(), 0);
  EXPECT_FALSE(spans.LineToEx(1, 1));  // the count is 0 again
}

TEST_F(SpanDataTest, Arc3GoesThroughTheMiddlePoint) {
  // The three points lie on a circle of radius 10 about the origin. The middle one only settles
  // the centre and the direction and is not written itself. Going over the top from right to left
  // is anticlockwise, aux 2; the same points from left to right give 1.
  EXPECT_TRUE(spans.Arc3Ex(10, 0, 0, 10, -10, 0));
  EXPECT_TRUE(spans.HasPieces());
  EXPECT_EQ(Elements(spans), (std::vector<std::string>{"1 10 0 0", "6 0 0 0", "3 -10 0 2"}));
  spans.Initialise();
  EXPECT_TRUE(spans.Arc3Ex(-10, 0, 0, 10, 10, 0));
  EXPECT_EQ(spans.GetElement(2).aux, 1);
}

TEST_F(SpanDataTest, OnlyOneMirrorTurnsArcsRound) {
  const auto build = [&] {
    spans.Initialise();
    spans.MoveToEx(1, 2);
    // A half circle of radius 2 about (1, 0), clockwise, so it starts out with aux 1.
    spans.ArcToEx(1, 0, 1, -2, "C");
  };
  build();
  // MirrorX keeps x and reflects y about the given value: y becomes 2 * 5 - y, so 2, 0 and -2 turn
  // into 8, 10 and 12. The direction goes from 1 to 2.
  EXPECT_TRUE(spans.MirrorX(5));
  EXPECT_EQ(Elements(spans), (std::vector<std::string>{"1 1 8 0", "6 1 10 0", "3 1 12 2"}));
  // The second mirror negates x and turns the direction back to 1, so two mirrors together leave
  // an arc running as it was built.
  EXPECT_TRUE(spans.MirrorY(0));
  EXPECT_EQ(Elements(spans), (std::vector<std::string>{"1 -1 8 0", "6 -1 10 0", "3 -1 12 1"}));

  build();
  // A quarter turn maps (x, y) to (-y, x), so the end (1, -2) lands on (2, 1). From there the last
  // arc has radius 1 at both ends; measured from the old end its start radius would be about 2.24
  // and the call would fail with 1402.
  spans.RotateEx(0, 0, 90);
  ASSERT_EQ(spans.GetCount(), 3);
  EXPECT_NEAR(spans.GetElement(0).point.x, -2, 1e-12);
  EXPECT_NEAR(spans.GetElement(0).point.y, 1, 1e-12);
  EXPECT_EQ(spans.GetElement(2).aux, 1);
  // The next arc starts at the moved end (2, 1), not at (1, -2).
  EXPECT_TRUE(spans.ArcToEx(2, 0, 3, 0, "C"));
}

TEST_F(SpanDataTest, SortChainsPiecesOnlyWhenWrittenAsPieces) {
  // One move and three lines: nothing to chain.
  spans.MoveToEx(0, 0);
  spans.LineToEx(10, 0);
  spans.LineToEx(10, 10);
  spans.LineToEx(0, 10);
  // MoveToEx and LineToEx do not mark the data as pieces. Both sorting calls therefore report
  // success and must leave the order untouched.
  const auto before = Elements(spans);
  EXPECT_TRUE(spans.Sort());
  EXPECT_EQ(Elements(spans), before);
  EXPECT_TRUE(spans.SortPieces(true));
  EXPECT_EQ(Elements(spans), before);

  // Two pieces, the second written end-to-start: one chain with one move.
  spans.Initialise();
  spans.LineEx(0, 0, 10, 0);
  // This piece ends where the first one ends, at (10, 0). Sorting turns it round to run from (10,
  // 0) to (10, 10), and its own move disappears because the pen is already there.
  spans.LineEx(10, 10, 10, 0);
  EXPECT_TRUE(spans.Sort());
  EXPECT_EQ(Elements(spans), (std::vector<std::string>{"1 0 0 0", "2 10 0 0", "2 10 10 0"}));
  // The mark is gone once the pieces are chained.
  EXPECT_FALSE(spans.HasPieces());

  // An arc piece reversed keeps its centre and turns its direction.
  spans.Initialise();
  spans.LineEx(0, 0, 10, 0);
  // The arguments are start (20, 0), centre (15, 0), end (10, 0). The end touches the line, so the
  // arc is walked backwards to (20, 0) and aux 1 becomes 2.
  spans.ArcEx(20, 0, 15, 0, 10, 0, "C");
  EXPECT_TRUE(spans.Sort());
  EXPECT_EQ(Elements(spans), (std::vector<std::string>{"1 0 0 0", "2 10 0 0", "6 15 0 0", "3 20 0 2"}));

  // Pieces that do not meet keep a move each.
  spans.Initialise();
  spans.LineEx(0, 0, 1, 0);
  spans.LineEx(5, 5, 6, 5);
  EXPECT_TRUE(spans.Sort());
  EXPECT_EQ(Elements(spans), (std::vector<std::string>{"1 0 0 0", "2 1 0 0", "1 5 5 0", "2 6 5 0"}));
}

// ---- Ellipses through stand-ins of the CAD program's objects --------------------------------

// The span object: Type, Clw, Xc, Yc, Xe, Ye.
class FakeSpan : public CCmdTarget {
  DECLARE_DYNCREATE(FakeSpan)

 public:
  SHORT Type = 0;
  BOOL Clw = FALSE;
  double Xc = 0, Yc = 0, Xe = 0, Ye = 0;
  DispatchMap GetDispatchMap() const override {
    // An entry's position is its dispatch id, counted from 1, so the order must stay Type, Clw,
    // Xc, Yc, Xe, Ye.
    static const CDispatchEntry kMap[] = {
        DispProperty<&FakeSpan::Type>("Type", VT_I2), DispProperty<&FakeSpan::Clw>("Clw", VT_BOOL),
        DispProperty<&FakeSpan::Xc>("Xc", VT_R8),     DispProperty<&FakeSpan::Yc>("Yc", VT_R8),
        DispProperty<&FakeSpan::Xe>("Xe", VT_R8),     DispProperty<&FakeSpan::Ye>("Ye", VT_R8),
    };
    return kMap;
  }
};
IMPLEMENT_DYNCREATE(FakeSpan, CCmdTarget)

struct FitSpan {
  // Type 0 becomes a move, 1 a line and 2 an arc. The centre and clw reach the elements only for
  // type 2.
  SHORT type;
  BOOL clw;
  double xc, yc, xe, ye;
};

// The curve-fit object: answers a quarter ellipse as a move, a line and an
// arc; records the calls it was given.
class FakeCurveFit : public CCmdTarget {
  DECLARE_DYNCREATE(FakeCurveFit)

 public:
  // These are static because the span builder creates the object itself through its class id, and
  // the test never holds a pointer to it. They outlive each test and have to be reset in SetUp.
  static inline std::vector<std::string> calls;
  static inline BOOL answer = TRUE;
  static inline std::vector<FitSpan> result;
  // Position in result, kept per object and rewound by GetFirstSpan.
  size_t next = 0;

  BOOL SetEllipseSegments(SHORT n) {
    calls.push_back("segments " + std::to_string(n));
    return TRUE;
  }
  BOOL EllipseArcEx(double a, double b, double c, double d, double e, double f, double g, double h, double i, double j,
                    double k) {
    char text[160];
    std::snprintf(text, sizeof text, "arc %g %g %g %g %g %g %g %g %g %g %g", a, b, c, d, e, f, g, h, i, j, k);
    // Recorded before the answer is given, so a refused arc shows up in calls as well.
    calls.emplace_back(text);
    return answer;
  }
  BOOL Fill(IDispatch* span) {
    auto* s = dynamic_cast<FakeSpan*>(CCmdTarget::FromIDispatch(span));
    // FALSE ends the caller's walk: after the third of three spans next is 3 and nothing more is
    // filled. An object of another class is refused the same way.
    if (!s || next >= result.size()) return FALSE;
    const FitSpan& r = result[next++];
    s->Type = r.type;
    s->Clw = r.clw;
    s->Xc = r.xc;
    s->Yc = r.yc;
    s->Xe = r.xe;
    s->Ye = r.ye;
    return TRUE;
  }
  BOOL GetFirstSpan(IDispatch* span) {
    next = 0;
    return Fill(span);
  }
  BOOL GetNextSpan(IDispatch* span) { return Fill(span); }
  // Fills the map slots that the tests do not need, so that the real members land on ids 4, 5, 8
  // and 9.
  void Unused() {}
  DispatchMap GetDispatchMap() const override {
    using F = FakeCurveFit;
    static const CDispatchEntry kMap[] = {
        DispMethod<&F::Unused>("A", VT_EMPTY, VTS_NONE),
        DispMethod<&F::Unused>("B", VT_EMPTY, VTS_NONE),
        DispMethod<&F::Unused>("C", VT_EMPTY, VTS_NONE),
        DispMethod<&F::GetFirstSpan>("GetFirstSpan", VT_BOOL, VTS_DISPATCH),  // 4
        DispMethod<&F::GetNextSpan>("GetNextSpan", VT_BOOL, VTS_DISPATCH),    // 5
        DispMethod<&F::Unused>("F", VT_EMPTY, VTS_NONE),
        DispMethod<&F::Unused>("G", VT_EMPTY, VTS_NONE),
        DispMethod<&F::EllipseArcEx>(
            "EllipseArcEx", VT_BOOL,
            VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8),  // 8
        DispMethod<&F::SetEllipseSegments>("SetEllipseSegments", VT_BOOL, VTS_I2),          // 9
    };
    return kMap;
  }
};
IMPLEMENT_DYNCREATE(FakeCurveFit, CCmdTarget)

const COleClassInfo kFakeCurveFit = {"Velder.CurveFit", COmbrixOleSpanData::kCurveFitClassId,
                                     RUNTIME_CLASS(FakeCurveFit)};
const COleClassInfo kFakeSpan = {"Velder.Span", COmbrixOleSpanData::kSpanClassId, RUNTIME_CLASS(FakeSpan)};

class EllipseTest : public SpanDataTest {
 protected:
  void SetUp() override {
    FakeCurveFit::calls.clear();
    FakeCurveFit::answer = TRUE;
    // Move to (10, 0), line to (10, 2), then a clockwise arc about (0, 2) to (0, 12). Both arc
    // ends are 10 away from the centre.
    FakeCurveFit::result = {{0, FALSE, 0, 0, 10, 0}, {1, FALSE, 0, 0, 10, 2}, {2, TRUE, 0, 2, 0, 12}};
  }
  // Registrations are not tied to the fixture. One left behind would let the test for a missing
  // curve fit find it. Both are revoked even if a test registered only one.
  void TearDown() override {
    COleObjectFactory::Revoke(kFakeCurveFit);
    COleObjectFactory::Revoke(kFakeSpan);
  }
};

TEST_F(EllipseTest, SpansOfTheCurveFitBecomeElements) {
  ASSERT_TRUE(COleObjectFactory::Register({&kFakeCurveFit, &kFakeSpan}));
  COmbrixOlePoint p[4];
  // Each point has its own values, (1, -1) to (4, -4), so swapped points or coordinates would show
  // in the recorded call.
  for (int i = 0; i < 4; ++i) p[i].x = i + 1, p[i].y = -(i + 1);
  const auto d = [](CCmdTarget& o) { return COleVariant(o.GetIDispatch(false)); };
  EXPECT_TRUE(
      Call(spans, 25, {d(p[0]), d(p[1]), d(p[2]), d(p[3]), COleVariant(0.5), COleVariant(0.0), COleVariant(90.0)})
          .GetBool());
  // No "segments" entry comes first, because no segment count was set.
  EXPECT_EQ(FakeCurveFit::calls, (std::vector<std::string>{"arc 1 -1 2 -2 3 -3 4 -4 0.5 0 90"}));
  EXPECT_EQ(Elements(spans), (std::vector<std::string>{"1 10 0 0", "2 10 2 0", "6 0 2 0", "3 0 12 1"}));
  EXPECT_TRUE(spans.HasPieces());
  EXPECT_TRUE(messages.Calls().empty());

  // A segment count is handed over first; a refused arc adds nothing.
  spans.Initialise();
  spans.SetEllipseSegments(24);
  FakeCurveFit::answer = FALSE;
  FakeCurveFit::calls.clear();
  EXPECT_FALSE(spans.EllipseEx(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
  EXPECT_EQ(FakeCurveFit::calls, (std::vector<std::string>{"segments 24", "arc 1 2 3 4 5 6 7 8 9 10 11"}));
  // result still holds three spans here, so a count of 0 shows that they are not read after a
  // refusal.
  EXPECT_EQ(spans.GetCount(), 0);
}

TEST_F(EllipseTest, MissingCurveFitIsReportedAndFails) {
  EXPECT_FALSE(spans.EllipseEx(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_FALSE(messages.Calls()[0].text.IsEmpty());
  EXPECT_EQ(spans.GetCount(), 0);

  // A curve fit without its span class fails the same way.
  ASSERT_TRUE(COleObjectFactory::Register(kFakeCurveFit));
  // The messages are not cleared in between, so the total of 2 below means one message for each
  // failed call.
  EXPECT_FALSE(spans.EllipseEx(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11));
  EXPECT_EQ(messages.Calls().size(), 2u);
}

}  // namespace
