// The document's geometry builder and the stand-alone geometry object:
// patterns, contours and profiles from span data, their errors and the
// error code's clearing, the inch conversion of scripts, and the geometry
// object's spans, offset and enumeration.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "OleTestSupport.h"
#include "camapp/OleGeometry.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixOleCommands.h"
#include "camapp/OmbrixOleSpanData.h"
#include "camapp/OmbrixShell.h"
#include "quadrel/C3dArc.h"

using namespace oletest;

namespace {

class DocBuildTest : public apptest::AppFixture {
 protected:
  DocBuildTest() : previousShell(SetOmbrixShell(&shell)) {}
  ~DocBuildTest() override { SetOmbrixShell(previousShell); }

  // Work surface 1.0 and depth -5.0 are the same for each build. The spans are whatever the test
  // has put into the shared span data so far, so a second build needs Initialise first unless it
  // is meant to include the earlier ones.
  BOOL Build(const char* name, int kind, const C3dPoint& origin = C3dPoint(0, 0, 0)) {
    return doc.BuildGeometry(origin, spans.GetIDispatch(false), name, 1.0, -5.0, kind);
  }
  // Gives end points alone: the start of the first span does not appear, and GetNext moves pos on
  // as it reads.
  static std::vector<C3dPoint> Ends(const CGeometry& g) {
    std::vector<C3dPoint> out;
    for (POSITION pos = g.GetHeadPosition(); pos;) out.push_back(g.GetNext(pos)->GetEndPoint());
    return out;
  }

  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
  COmbrixOleSpanData spans;
};

// x and y to six digits: "25.4 50.8".
std::string Xy(const C3dPoint& p) {
  char text[64];
  // Adding 0.0 turns a negative zero into a plain one, which would otherwise print as -0 and fail
  // the text comparison. Six digits hide the rounding of the inch conversion.
  std::snprintf(text, sizeof text, "%.6g %.6g", p.x + 0.0, p.y + 0.0);
  return text;
}
std::string Xy(double x, double y) { return Xy(C3dPoint(x, y, 0)); }
std::vector<std::string> Xy(const std::vector<C3dPoint>& points) {
  std::vector<std::string> out;
  for (const C3dPoint& p : points) out.push_back(Xy(p));
  return out;
}

TEST_F(DocBuildTest, PatternTakesTheMovesOnly) {
  // Three moves and two lines. Only the moves become points, each shifted by the origin: 1, 1 with
  // 10, 20 gives 11, 21. The line ends 3, 3 and 5, 5 leave no trace, and two moves in a row both
  // count.
  spans.MoveToEx(1, 1);
  spans.MoveToEx(2, 1);
  spans.LineToEx(3, 3);
  spans.MoveToEx(4, 1);
  spans.LineToEx(5, 5);
  ASSERT_TRUE(Build("Holes", CGeometry::kPattern, C3dPoint(10, 20, 0)));
  CGeometry* g = doc.FindGeometry("Holes", CGeometry::kPattern);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(Xy(Ends(*g)), (std::vector<std::string>{Xy(11, 21), Xy(12, 21), Xy(14, 21)}));
  EXPECT_EQ(g->m_dWorkSurface, 1.0);
  EXPECT_EQ(g->m_dDepth, -5.0);
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocBuildTest, ContourIsChainedAndRebuiltInPlace) {
  spans.LineEx(0, 0, 10, 0);
  // The arc is entered from 20, 0 to 10, 0, while the line before it ends at 10, 0. Chaining turns
  // it round to continue from there, so with the origin of 1, 1 added it ends at 21, 1 and has
  // direction 2.
  spans.ArcEx(20, 0, 15, 0, 10, 0, "C");
  spans.BezierToEx(20, 5, 15, 10, 10, 10);
  ASSERT_TRUE(Build("Kontur", CGeometry::kContour, C3dPoint(1, 1, 0)));
  CGeometry* g = doc.FindGeometry("Kontur", CGeometry::kContour);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetCount(), 2);  // the Bézier piece is dropped by the chaining
  const auto* arc = static_cast<const C3dArc*>(g->GetTail());
  EXPECT_EQ(arc->dir, 2);
  EXPECT_EQ(Xy(arc->centre), Xy(16, 1));
  EXPECT_EQ(Xy(arc->end), Xy(21, 1));

  // A second build of the same name and kind refills the same geometry.
  spans.Initialise();
  spans.MoveToEx(0, 0);
  spans.LineToEx(0, 7);
  ASSERT_TRUE(Build("kontur", CGeometry::kContour));
  EXPECT_EQ(doc.GetGeometryCount(), 1);
  // The geometry object itself is kept, so pointers to it stay good across a rebuild; its old
  // spans are gone, and it takes over the new spelling of the name.
  EXPECT_EQ(doc.FindGeometry("Kontur", CGeometry::kContour), g);
  EXPECT_EQ(Xy(Ends(*g)), (std::vector<std::string>{Xy(0, 7)}));
  EXPECT_EQ(g->m_strName, "kontur");
}

TEST_F(DocBuildTest, ProfileKeepsBezierPiecesWhenNotChained) {
  spans.MoveToEx(0, 0);
  spans.LineToEx(10, 0);
  // The same kind of piece was dropped from the contour above. The count is 2 because the opening
  // move only sets the start and is no span.
  spans.BezierToEx(12, 2, 12, 8, 10, 10);
  ASSERT_TRUE(Build("P", CGeometry::kProfile));
  CGeometry* g = doc.FindGeometry("P", CGeometry::kProfile);
  ASSERT_EQ(g->GetCount(), 2);
  EXPECT_EQ(g->GetTail()->Identify(), quadrel::kSpanBezier);
}

TEST_F(DocBuildTest, ErrorsAndTheirClearing) {
  // An automation object of this program, but of the wrong class. That case has its own code,
  // 1001, and is told apart from an object the program does not know at all.
  COmbrixOlePoint point;
  // Not a span-data object: the geometry goes again.
  EXPECT_FALSE(doc.BuildGeometry(C3dPoint(), point.GetIDispatch(false), "A", 0, 0, CGeometry::kContour));
  EXPECT_EQ(doc.m_nAutomationError, 1001);
  EXPECT_EQ(doc.GetGeometryCount(), 0);

  // Not an object of this program: the emptied geometry stays.
  class Foreign : public IDispatch {
   public:
    // The object lives on the stack, so the reference calls return a constant and must not delete
    // it.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetIDOfName(std::string_view, DISPID&) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, WORD, std::span<COleVariant>, COleVariant*, EXCEPINFO*) override { return E_FAIL; }
  } foreign;
  EXPECT_FALSE(doc.BuildGeometry(C3dPoint(), &foreign, "A", 0, 0, CGeometry::kContour));
  EXPECT_EQ(doc.m_nAutomationError, 1002);
  EXPECT_EQ(doc.GetGeometryCount(), 1);
  // A null pointer is treated like the unknown object and gives the same code.
  EXPECT_FALSE(doc.BuildGeometry(C3dPoint(), nullptr, "A", 0, 0, CGeometry::kContour));
  EXPECT_EQ(doc.m_nAutomationError, 1002);

  // No elements.
  EXPECT_FALSE(Build("A", CGeometry::kContour));
  EXPECT_EQ(doc.m_nAutomationError, 1013);

  // A later build that succeeds says so: the earlier code does not stick.
  spans.MoveToEx(0, 0);
  spans.LineToEx(1, 0);
  EXPECT_TRUE(Build("A", CGeometry::kContour));
  EXPECT_EQ(doc.m_nAutomationError, 0);

  C3dPoint at;
  EXPECT_FALSE(doc.GetAutomationPoint(spans.GetIDispatch(false), at));
  EXPECT_EQ(doc.m_nAutomationError, 1001);
  // Member 1 is called without arguments. Its own outcome does not matter here, only that the code
  // from the line above is cleared when a call comes in through Invoke.
  COleVariant ignored;
  (void)doc.Invoke(1, DISPATCH_METHOD, {}, &ignored, nullptr);  // any call starts afresh
  EXPECT_EQ(doc.m_nAutomationError, 0);
}

TEST_F(DocBuildTest, ScriptsInAnInchDocumentGiveInches) {
  COmbrixOlePoint origin;
  origin.x = 1;
  origin.y = 2;
  struct Case {
    int units;
    BOOL external;
    double scale;
  };
  // The factor applies when the units are 1 and the external flag is off; with the flag on, the
  // same inch document takes its numbers as they are.
  for (const Case c : {Case{0, FALSE, 1.0}, Case{1, FALSE, 25.4}, Case{1, TRUE, 1.0}}) {
    doc.m_nUnits = c.units;
    doc.m_bExternalCommandUsed = c.external;
    C3dPoint at;
    ASSERT_TRUE(doc.GetAutomationPoint(origin.GetIDispatch(false), at));
    EXPECT_EQ(Xy(at), Xy(1 * c.scale, 2 * c.scale));
    EXPECT_EQ(doc.AutomationLength(3.0), 3.0 * c.scale);

    spans.Initialise();
    spans.MoveToEx(1, 2);
    ASSERT_TRUE(Build("H", CGeometry::kPattern, C3dPoint(100, 0, 0)));
    // BuildGeometry scales the span data but takes its origin as given: in the inch case the point
    // lies at 100 + 25.4 and not at 2540 + 25.4. A caller must therefore convert the origin
    // beforehand, as GetAutomationPoint does.
    EXPECT_EQ(Xy(Ends(*doc.FindGeometry("H", CGeometry::kPattern))),
              (std::vector<std::string>{Xy(100 + 1 * c.scale, 2 * c.scale)}));
  }
}

// ---- The geometry object --------------------------------------------------------------------

class OleGeometryTest : public MessageFixture {
 protected:
  // GetSpan's outputs as one row.
  struct Span {
    SHORT type = -1;
    double v[6] = {};
    SHORT dir = -1;
  };
  bool Next(Span& s) {
    // Here the direction comes last, after the six coordinates; the document's GetNextSpan has it
    // second.
    return geometry.GetSpan(&s.type, &s.v[0], &s.v[1], &s.v[2], &s.v[3], &s.v[4], &s.v[5], &s.dir) != FALSE;
  }
  OleGeometry geometry;
};

TEST_F(OleGeometryTest, PropertiesGoIntoTheGeometry) {
  EXPECT_EQ(Get(geometry, 1).GetShort(), 0);
  // Property 1 does not hold what is written to it: after 5 is put, it reads 300.
  Put(geometry, 1, Short(5));
  EXPECT_EQ(Get(geometry, 1).GetShort(), 300);
  Put(geometry, 2, COleVariant(3.0));
  Put(geometry, 4, Short(4));
  Put(geometry, 6, COleVariant(7.0));
  Put(geometry, 7, COleVariant(8.0));
  Put(geometry, 8, COleVariant("Zarys"));
  const CGeometry& g = geometry.GetGeometry();
  EXPECT_EQ(g.m_dWorkSurface, 3.0);
  EXPECT_EQ(g.m_nType, 4);
  EXPECT_EQ(Xy(g.m_ptDatum), Xy(7, 8));
  EXPECT_EQ(g.m_strName, "Zarys");

  EXPECT_FALSE(geometry.LineTo(1, 1));  // no start point yet
  EXPECT_TRUE(geometry.Point(0, 0));
  EXPECT_TRUE(geometry.BezierTo(1, 2, 3, 4, 5, 6));
  // The type goes back to 2 and the name to OleGeometry. The current point is forgotten although
  // the spans stay, so the LineTo at the end is refused again until a new start is given.
  Call(geometry, 13);  // Initialise keeps the spans and the datum
  EXPECT_EQ(Get(geometry, 4).GetShort(), 2);
  EXPECT_EQ(Get(geometry, 5).GetShort(), 1);
  EXPECT_EQ(Get(geometry, 8).GetString(), "OleGeometry");
  EXPECT_EQ(Get(geometry, 6).GetDouble(), 7.0);
  EXPECT_EQ(Get(geometry, 1).GetShort(), 300);
  EXPECT_EQ(g.GetCount(), 1);
  // The end 5, 6 less the datum 7, 8 is stored as -2, -2. A datum changed after spans are entered
  // would thus give them another meaning.
  EXPECT_EQ(Xy(g.GetTail()->GetEndPoint()), Xy(5 - 7, 6 - 8));  // stored relative to the datum
  EXPECT_FALSE(geometry.LineTo(1, 1));
}

TEST_F(OleGeometryTest, OffsetOfASquareAndEnumeration) {
  EXPECT_FALSE(geometry.Offset(2.0, 1));  // nothing to offset
  // The point only gives the first line its start. The last line returns to 0, 0 and closes the
  // outline, so offsetting has an inside and an outside.
  geometry.Point(0, 0);
  for (const auto& p : {C3dPoint(20, 0, 0), C3dPoint(20, 20, 0), C3dPoint(0, 20, 0), C3dPoint(0, 0, 0)}) {
    ASSERT_TRUE(geometry.LineTo(p.x, p.y));
  }
  // Measured anew at each call, because each Offset changes the geometry.
  const auto extent = [&] {
    C3dRect box;
    geometry.GetGeometry().GetExtent(box);
    return box;
  };
  // The sign chooses the side. Each step moves both opposite edges by 2, so the width goes 20, 16,
  // 20 and 24.
  ASSERT_TRUE(geometry.Offset(-2.0, 1));
  const double inner = extent().Width();
  ASSERT_TRUE(geometry.Offset(2.0, 1));
  // One side shrinks the square to 16, the other brings it back to 20.
  EXPECT_NEAR(inner, 16.0, 1e-6);
  EXPECT_NEAR(extent().Width(), 20.0, 1e-6);
  ASSERT_TRUE(geometry.Offset(2.0, 1));
  EXPECT_NEAR(extent().Width(), 24.0, 1e-6);

  // Two outward steps from sharp corners: four lines and four corners
  // rolled with radius 4.
  const int count = Call(geometry, 15).GetShort();
  EXPECT_EQ(count, 8);
  int lines = 0, arcs = 0;
  Span s;
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(Next(s));
    lines += s.type == 1;
    arcs += s.type == 2;
    if (s.type == 1) {
      EXPECT_EQ(s.v[2], 0.0);
    } else if (s.type == 2) {
      // The first pair is the start of the arc and the second its centre, so their distance is the
      // radius.
      EXPECT_NEAR(C3dPoint(s.v[0], s.v[1], 0).Distance(C3dPoint(s.v[2], s.v[3], 0)), 4.0, 1e-6);
    }
  }
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(arcs, 4);
  // The count from the enumeration is exactly the number of spans GetSpan will give; one more call
  // reports the end.
  EXPECT_FALSE(Next(s));
}

}  // namespace
