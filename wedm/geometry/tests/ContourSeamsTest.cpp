// Contours through the program's seams: made from automation span data,
// read from automation points, drawn, picked and named by their role, and
// span lists turned into polygons.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/MessageService.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "quadrel/Quadrel.h"
#include "toolpath/ClipPolygon.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/geometry/SpanData.h"
#include "wedm/geometry/Startup.h"
#include "wedm/testing/WireStandIns.h"

namespace wedm {
namespace {

using testing::CRecordingWireDevice;
using testing::CWireDocumentStandIn;
using testing::CWirePointStandIn;
using testing::CWireSpanDataStandIn;

// Puts a message service that records its calls in place of a real one, so the tests can check
// what the user would be told. The scope refers to the service, so m_ui must be declared first.
class ContourSeamsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterWireGeometryClasses(); }
  CHeadlessMessageService m_ui;
  CScopedMessageService m_scope{m_ui};
};

// The spans of a contour as "kind (start)-(end)" lines.
std::vector<std::string> Spans(const CGeometry& g) {
  std::vector<std::string> out;
  // GetNext hands out the span at the position and moves the position on; it becomes null after
  // the last span.
  for (POSITION pos = g.GetHeadPosition(); pos;) {
    const C3dBase* s = g.GetNext(pos);
    const C3dPoint a = s->GetStartPoint(), b = s->GetEndPoint();
    std::string line = CString::Formatted("%d (%.3f,%.3f,%.3f)-(%.3f,%.3f,%.3f)", s->Identify(), a.x, a.y, a.z,
                                          b.x, b.y, b.z)
                           .str();
    // Centre and direction are added for arcs only, since the two ends alone cannot tell one arc
    // from another.
    if (s->Identify() == quadrel::kSpanArc) {
      const auto* arc = static_cast<const C3dArc*>(s);
      line += CString::Formatted(" c(%.3f,%.3f) %d", arc->centre.x, arc->centre.y, arc->dir).str();
    }
    if (IsNoteSpan(*s)) line += " " + static_cast<const C3dNote*>(s)->text.str();
    out.push_back(line);
  }
  return out;
}

// Runs each table row through a new document and data object, then compares the contour's spans as
// text. The rows fix how origin, units, current point and centre act together.
TEST_F(ContourSeamsTest, SpanDataRecordsBecomeSpans) {
  struct Case {
    const char* what;
    int kind;
    int units;
    C3dPoint origin;
    void (*fill)(CWireSpanDataStandIn&);
    std::vector<std::string> spans;
  };
  const Case cases[] = {
      {"a line before any move starts at the origin", CGeometry::kContour, 0, C3dPoint(5, 5, 0),
       [](CWireSpanDataStandIn& d) { d.Add(strSpanData::kLine, 1, 0); },
       {"2 (5.000,5.000,0.000)-(6.000,5.000,0.000)"}},
      {"a pattern makes points and only moves the current point for the rest", CGeometry::kPattern, 0,
       C3dPoint(0, 0, 0),
       [](CWireSpanDataStandIn& d) {
         // Four records give two points: the line and the note are passed over because the kind is
         // a pattern.
         d.Add(strSpanData::kMove, 1, 1);
         d.Add(strSpanData::kLine, 2, 2);
         d.Add(strSpanData::kNote, 3, 3, 0, "$H");
         d.Add(strSpanData::kMove, 4, 4);
       },
       {"1 (1.000,1.000,0.000)-(1.000,1.000,0.000)", "1 (4.000,4.000,0.000)-(4.000,4.000,0.000)"}},
      {"an arc without a centre record turns about the unshifted zero", CGeometry::kContour, 0,
       C3dPoint(10, 0, 0),
       [](CWireSpanDataStandIn& d) {
         // The move lands on (10,0) and the arc end on -20 + 10 = -10. The centre stays at (0,0)
         // since no record set it, which still fits a half circle of radius 10.
         d.Add(strSpanData::kMove, 0, 0);
         d.Add(strSpanData::kArcEnd, -20, 0, 2);
       },
       {"4 (10.000,0.000,0.000)-(-10.000,0.000,0.000) c(0.000,0.000) 2"}},
      {"a centre record is shifted; notes leave the current point", CGeometry::kProfile, 0, C3dPoint(10, 0, 0),
       [](CWireSpanDataStandIn& d) {
         d.Add(strSpanData::kMove, 0, 0);
         d.Add(strSpanData::kArcCentre, 5, 0);
         // The note sits between the centre and the arc end on purpose: the arc must still start
         // at (10,0), not at the note's (17,7). The note is listed first because spans follow the
         // order of the records.
         d.Add(strSpanData::kNote, 7, 7, 0, "$P1");
         d.Add(strSpanData::kArcEnd, 10, 0, 1);
         d.Add(strSpanData::kLine, 10, 5);
       },
       {"32 (17.000,7.000,0.000)-(17.000,7.000,0.000) $P1",
        "4 (10.000,0.000,0.000)-(20.000,0.000,0.000) c(15.000,0.000) 1",
        "2 (20.000,0.000,0.000)-(20.000,5.000,0.000)"}},
      {"inch records are converted before the origin is added", CGeometry::kContour, 1, C3dPoint(10, 0, 0),
       [](CWireSpanDataStandIn& d) {
         // The line's end is 1 x 25.4 + 10 = 35.4 and 2 x 25.4 = 50.8. Shifting before converting
         // would give 279.4 for x.
         d.Add(strSpanData::kMove, 0, 0);
         d.Add(strSpanData::kLine, 1, 2);
       },
       {"2 (10.000,0.000,0.000)-(35.400,50.800,0.000)"}},
      {"a Bezier curve runs through its two control points; unknown kinds are ignored", CGeometry::kContour, 0,
       C3dPoint(0, 0, 0),
       [](CWireSpanDataStandIn& d) {
         d.Add(strSpanData::kMove, 0, 0);
         d.Add(strSpanData::kBezierControl, 1, 1, 0);
         d.Add(strSpanData::kBezierControl, 2, 1, 1);
         // The unknown record at (50,50) must not become the current point, or the curve would
         // start there. The text shows the curve's ends only, so the control points themselves are
         // not compared.
         d.Add(99, 50, 50);
         d.Add(strSpanData::kBezierEnd, 3, 0);
       },
       {"16 (0.000,0.000,0.000)-(3.000,0.000,0.000)"}},
      {"an empty object gives an empty contour", CGeometry::kContour, 0, C3dPoint(0, 0, 0),
       [](CWireSpanDataStandIn&) {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWireDocumentStandIn doc;
    doc.units = c.units;
    CWireSpanDataStandIn data;
    c.fill(data);
    EXPECT_TRUE(BuildContourFromSpanData(doc, c.origin, data.GetIDispatch(false), "Con1", 4.0, c.kind));
    ASSERT_EQ(doc.contours.size(), 1u);
    const CGeometry& g = *doc.contours[0];
    EXPECT_EQ(Spans(g), c.spans);
    EXPECT_EQ(g.m_strName, "Con1");
    EXPECT_EQ(g.m_nKind, c.kind);
    EXPECT_EQ(g.m_dDepth, 4.0);
    EXPECT_EQ(doc.startPointSearches, 1);
    // Only tested as above 0, because a new contour sets the flag twice, once when added and once
    // after its fields are filled.
    EXPECT_GT(doc.modified, 0);
    // Patterns take the records as they are; contours and profiles chain them.
    EXPECT_EQ(data.sorts, c.kind == CGeometry::kPattern ? 0 : 1);
  }
  // Checked after the loop, so a message from any of the rows fails the test.
  EXPECT_TRUE(m_ui.Calls().empty());
}

// The contour is found by name without regard to case, emptied and refilled in place, and the
// records are sorted before they are counted.
TEST_F(ContourSeamsTest, SpanDataReusesTheNamedContourAndChainsFirst) {
  CWireDocumentStandIn doc;
  doc.contours.emplace_back(new CGeometry);
  CGeometry& old = *doc.contours[0];
  // Differs from the requested name only in case: the lookup must match it, and the new spelling
  // must then replace it.
  old.m_strName = "MATRYCA";
  old.m_ptDatum = C3dPoint(3, 3, 3);
  old.m_dWorkSurface = 7.0;
  old.AddTail(new C3dLine(C3dPoint(50, 50, 0), C3dPoint(60, 50, 0)));
  CWireSpanDataStandIn data;
  data.Add(strSpanData::kLine, 9, 9);  // replaced by the chained records
  // Sorting turns one record into two. A reader that took the count before the sort would stop
  // after the move and make no line.
  data.sorted.resize(2);
  data.sorted[0].kind = strSpanData::kMove;
  data.sorted[1].kind = strSpanData::kLine;
  data.sorted[1].point = C3dPoint(1, 0, 0);
  EXPECT_TRUE(BuildContourFromSpanData(doc, C3dPoint(0, 0, 0), data.GetIDispatch(false), "Matryca", 2.0,
                                       CGeometry::kContour));
  // Still one contour, so the old one was reused; its old line from (50,50) must be gone from the
  // list below.
  ASSERT_EQ(doc.contours.size(), 1u);
  EXPECT_EQ(old.m_strName, "Matryca");
  EXPECT_EQ(old.m_ptDatum, C3dPoint(0, 0, 0));
  EXPECT_EQ(old.m_dWorkSurface, 0.0);
  EXPECT_EQ(Spans(old), std::vector<std::string>{"2 (0.000,0.000,0.000)-(1.000,0.000,0.000)"});
}

// Takes three failures in turn: a wrong object, a record that throws, and a document that refuses
// the contour. They differ in what has already changed by the time the call gives up.
TEST_F(ContourSeamsTest, SpanDataRefusals) {
  // Not a span-data object: nothing is created or emptied.
  CWireDocumentStandIn doc;
  doc.contours.emplace_back(new CGeometry);
  doc.contours[0]->m_strName = "A";
  // Gives the contour a span to lose, so that an early emptying would show in the count.
  doc.contours[0]->AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
  CWirePointStandIn point;
  // Null and a point object are both refused. Name A exists and B does not, so the pair covers
  // wrongly emptying a contour as well as wrongly creating one.
  for (IDispatch* wrong : {static_cast<IDispatch*>(nullptr), point.GetIDispatch(false)}) {
    EXPECT_FALSE(BuildContourFromSpanData(doc, C3dPoint(0, 0, 0), wrong, "A", 1.0, CGeometry::kContour));
    EXPECT_FALSE(BuildContourFromSpanData(doc, C3dPoint(0, 0, 0), wrong, "B", 1.0, CGeometry::kContour));
  }
  EXPECT_EQ(doc.contours.size(), 1u);
  EXPECT_EQ(doc.contours[0]->GetCount(), 1);
  EXPECT_EQ(doc.modified, 0);
  EXPECT_EQ(doc.startPointSearches, 0);
  EXPECT_TRUE(m_ui.Calls().empty());

  // A record that cannot be read: reported once, the spans before it stay,
  // the start point is still worked out.
  CWireSpanDataStandIn data;
  data.Add(strSpanData::kMove, 0, 0);
  data.Add(strSpanData::kLine, 1, 0);
  data.Add(strSpanData::kLine, 2, 0);
  data.Add(strSpanData::kLine, 3, 0);
  // Records 0 and 1 give one line, record 2 throws and record 3 is not reached.
  data.failAt = 2;
  EXPECT_FALSE(BuildContourFromSpanData(doc, C3dPoint(0, 0, 0), data.GetIDispatch(false), "A", 1.0,
                                        CGeometry::kContour));
  // The contour's earlier line had the same ends but was removed before reading; had it stayed,
  // two lines would be listed.
  EXPECT_EQ(Spans(*doc.contours[0]), std::vector<std::string>{"2 (0.000,0.000,0.000)-(1.000,0.000,0.000)"});
  // The refusals above did not count here, so this one search belongs to the failed read.
  EXPECT_EQ(doc.startPointSearches, 1);
  ASSERT_EQ(m_ui.Calls().size(), 1u);
  EXPECT_EQ(m_ui.Calls()[0].text, "Out of memory.");

  // The document cannot take a new contour: reported, nothing added.
  m_ui.Clear();
  doc.refuseAdd = true;
  // The data would still fail at record 2, but the call returns before reading anything, so there
  // is one message and not two.
  EXPECT_FALSE(BuildContourFromSpanData(doc, C3dPoint(0, 0, 0), data.GetIDispatch(false), "New", 1.0,
                                        CGeometry::kContour));
  EXPECT_EQ(doc.contours.size(), 1u);
  EXPECT_EQ(m_ui.Calls().size(), 1u);
}

TEST_F(ContourSeamsTest, PointsFromAutomationObjects) {
  CWireDocumentStandIn doc;
  doc.units = 1;
  CWirePointStandIn point;
  point.point = C3dPoint(1, 2, -1);
  // Starts at a value that no expected result has, so a point left unwritten would be noticed.
  C3dPoint p(7, 7, 7);
  EXPECT_EQ(PointFromDispatch(doc, point.GetIDispatch(false), p), 0);
  // Each coordinate is converted, z and its sign included: -1 inch becomes -25.4.
  EXPECT_EQ(p, C3dPoint(25.4, 50.8, -25.4));
  doc.units = 0;
  EXPECT_EQ(PointFromDispatch(doc, point.GetIDispatch(false), p), 0);
  EXPECT_EQ(p, C3dPoint(1, 2, -1));
  CWireSpanDataStandIn notAPoint;
  EXPECT_EQ(PointFromDispatch(doc, notAPoint.GetIDispatch(false), p), 1);
  EXPECT_EQ(PointFromDispatch(doc, nullptr, p), 1);
  // Both refusals leave the point from the last good call in place.
  EXPECT_EQ(p, C3dPoint(1, 2, -1));
}

// The role comes from the document, not from the contour, so the same contour name gets a
// different suffix in each row. Role 5 is unknown and gives the bare name.
TEST_F(ContourSeamsTest, DisplayNamesByRole) {
  struct Case {
    int role;
    const char* name;
  };
  const Case cases[] = {
      {IWireContourDocument::kUnused, "Con1 (Unused)"},  {IWireContourDocument::kTwoAxis, "Con1"},
      {IWireContourDocument::kXYContour, "Con1 (XY plane)"}, {IWireContourDocument::kUVContour, "Con1 (UV plane)"},
      {5, "Con1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    CWireDocumentStandIn doc;
    // Unlike the zeros a contour is expected to start with, so the check below can tell whether
    // the role query wrote them.
    doc.height1 = 12.0;
    doc.height2 = -3.0;
    CGeometry g;
    g.m_strName = "Con1";
    // Roles are looked up by the contour's address, so this very object must be asked; it need not
    // be in the document's own list.
    doc.roles[&g] = c.role;
    EXPECT_EQ(g.GetDisplayName(doc), c.name);
    // The role's answer sets the heights, except for unused contours.
    EXPECT_EQ(g.m_dWorkSurface, c.role == IWireContourDocument::kUnused ? 0.0 : 12.0);
    CRecordingWireDevice device;
    // With no document behind the device there is no role to ask for, and the list name is empty
    // rather than bare.
    EXPECT_EQ(g.GetListName(device), "");
    device.document = &doc;
    EXPECT_EQ(g.GetListName(device), c.name);
  }
}

// A note, two lines and a note.
CGeometry Sample() {
  // Notes stand before and after the two lines so that the tests can see whether a note moves the
  // span numbers on. The work surface 5 and depth 2 return as the two heights in the drawn text.
  CGeometry g;
  g.m_strName = "K";
  g.m_dWorkSurface = 5.0;
  g.m_dDepth = 2.0;
  g.AddTail(new C3dNote(C3dPoint(0, 0, 0), "$P1"));
  g.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
  g.AddTail(new C3dLine(C3dPoint(1, 0, 0), C3dPoint(1, 1, 0)));
  g.AddTail(new C3dNote(C3dPoint(1, 1, 0), "$H"));
  return g;
}

TEST_F(ContourSeamsTest, DrawNumbersPathSpansInTheColourOfTheCut) {
  CGeometry g = Sample();
  CRecordingWireDevice device;
  g.Draw(device, CGeometry::kDrawXY | 0x8);
  // Only path spans raise the number: the first note has #0, the lines #1 and #2, and the last
  // note stays at #2. Each span gets its own pen, and the device's first pen, 0, is put back after
  // it.
  const std::vector<std::string> expected = {
      "SetROP2 13",
      "SelectPen 0 0.000 C03434",
      "DrawEntityEx 32 (0.000,0.000)-(0.000,0.000) 100008 5.000 2.000 #0 K",
      "RestorePen 0",
      "SelectPen 0 0.000 C03434",
      "DrawEntityEx 2 (0.000,0.000)-(1.000,0.000) 100008 5.000 2.000 #1 K",
      "RestorePen 0",
      "SelectPen 0 0.000 C03434",
      "DrawEntityEx 2 (1.000,0.000)-(1.000,1.000) 100008 5.000 2.000 #2 K",
      "RestorePen 0",
      "SelectPen 0 0.000 C03434",
      "DrawEntityEx 32 (1.000,1.000)-(1.000,1.000) 100008 5.000 2.000 #2 K",
      "RestorePen 0",
  };
  EXPECT_EQ(device.calls, expected);
  // The colour by the kind of cut: UV, else the plain contour colour.
  const std::pair<int, const char*> colours[] = {{CGeometry::kDrawUV, "SelectPen 0 0.000 C01A1A"},
                                                 {0, "SelectPen 0 0.000 FF0000"}};
  for (const auto& [flags, pen] : colours) {
    CRecordingWireDevice other;
    g.Draw(other, flags);
    ASSERT_GT(other.calls.size(), 1u);
    // Call 0 sets the drawing mode, so the first pen is call 1.
    EXPECT_EQ(other.calls[1], pen);
  }
}

// Here the colour and heights come from the caller, not from the contour. Path spans are drawn
// first under one pen, then the notes under another.
TEST_F(ContourSeamsTest, DrawWithNotesDrawsPathSpansThenNotesUnderTheListName) {
  CGeometry g = Sample();
  CWireDocumentStandIn doc;
  doc.roles[&g] = IWireContourDocument::kUVContour;
  CRecordingWireDevice device;
  device.document = &doc;
  g.DrawWithNotes(device, 0x123456, 0x10, 4.0, 1.5);
  // The second height is 4.0 - 1.5 = 2.5. Notes carry the extra flag bit 400 and are numbered 1
  // and 2 among themselves, unlike in Draw, where the first note has #0. One RestorePen at the end
  // brings back pen 0, although two pens were selected.
  const std::vector<std::string> expected = {
      "SelectPen 0 0.000 123456",
      "DrawEntityEx 2 (0.000,0.000)-(1.000,0.000) 10 4.000 2.500 #1 K (UV plane)",
      "DrawEntityEx 2 (1.000,0.000)-(1.000,1.000) 10 4.000 2.500 #2 K (UV plane)",
      "SelectPen 0 0.000 003480",
      "DrawEntityEx 32 (0.000,0.000)-(0.000,0.000) 410 4.000 2.500 #1 K (UV plane)",
      "DrawEntityEx 32 (1.000,1.000)-(1.000,1.000) 410 4.000 2.500 #2 K (UV plane)",
      "RestorePen 0",
  };
  EXPECT_EQ(device.calls, expected);
  CRecordingWireDevice bare;
  bare.document = &doc;
  // The bare-name flag drops the role suffix even though the document still answers with the UV
  // role.
  g.DrawWithNotes(bare, 0x123456, CGeometry::kDrawBareName, 4.0, 1.5);
  ASSERT_GT(bare.calls.size(), 1u);
  EXPECT_EQ(bare.calls[1], "DrawEntityEx 2 (0.000,0.000)-(1.000,0.000) 1000000 4.000 2.500 #1 K");
}

TEST_F(ContourSeamsTest, HiddenContoursAreNeitherDrawnNorHitButOutlined) {
  CGeometry g = Sample();
  g.m_nDisplayFlags = 2;
  CRecordingWireDevice device;
  g.Draw(device, 0);
  g.DrawWithNotes(device, 0, 0, 0.0, 0.0);
  // Not even the drawing mode or a pen is set, so a hidden contour leaves the device untouched.
  EXPECT_TRUE(device.calls.empty());
  C3dPoint found(9, 9, 9);
  double distance = 1.0;
  // The point is 0.1 from the first line and the reach is 1.0, so it would be a hit if the contour
  // were shown. The distance must also keep its value.
  EXPECT_EQ(g.HitTest(C3dPoint(0.5, 0.1, 0), found, distance), 0);
  EXPECT_EQ(distance, 1.0);
  // The outline takes no notice of the hidden state. It draws spans and notes in list order,
  // selects no pen, and passes the work surface 5 as the height.
  g.DrawOutline(device, 0x2);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"DrawEntity 32 (0.000,0.000)-(0.000,0.000) 2 5.000",
                                                    "DrawEntity 2 (0.000,0.000)-(1.000,0.000) 2 5.000",
                                                    "DrawEntity 2 (1.000,0.000)-(1.000,1.000) 2 5.000",
                                                    "DrawEntity 32 (1.000,1.000)-(1.000,1.000) 2 5.000"}));
}

TEST_F(ContourSeamsTest, HitTestFindsTheNearestPointOfAShownContour) {
  CGeometry g = Sample();
  C3dPoint found;
  // Goes in as the greatest distance that counts and comes back as the distance found. From
  // (0.9,0.5) the line x = 1 is 0.1 away and the line y = 0 is 0.5 away, so the first wins.
  double distance = 1.0;
  EXPECT_EQ(g.HitTest(C3dPoint(0.9, 0.5, 0), found, distance), 1);
  EXPECT_NEAR(distance, 0.1, 1e-12);
  EXPECT_NEAR(found.x, 1.0, 1e-12);
  EXPECT_NEAR(found.y, 0.5, 1e-12);
  // Set again because the hit replaced it with 0.1; now the nearest line lies outside the reach.
  distance = 0.05;
  EXPECT_EQ(g.HitTest(C3dPoint(0.9, 0.5, 0), found, distance), 0);
}

TEST_F(ContourSeamsTest, SpanListPolygon) {
  // Sets the arc tolerance to 0.01, on which the chord count below depends.
  StartGeometry();
  CLinkList list;
  list.SetName("L");
  list.AddTail(CSpan(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
  // A half circle of radius 5 back to the start line's other side.
  list.AddTail(CSpan(2, C3dPoint(10, 0, 0), C3dPoint(5, 0, 0), C3dPoint(0, 0, 0)));
  CClipPolygon polygon;
  // A leftover point that the conversion must clear; if it stayed, the count and the first point
  // would both be wrong.
  polygon.AddPoint(C3dPoint(99, 99, 0));
  ASSERT_TRUE(SetFromSpanList(polygon, list));
  // The arc is about 15.708 long and the step is the root of 0.0999, about 0.316, which gives 49
  // whole steps and so 50 chords. With the line's end the polygon has 51 points.
  const int chords = GetArcChordCount(5.0 * 3.141592653589793, 5.0);
  ASSERT_EQ(polygon.GetCount(), 1 + chords);  // no start point
  EXPECT_EQ(polygon.GetPoint(0), C3dPoint(10, 0, 0));
  EXPECT_EQ(polygon.GetPoint(polygon.GetCount() - 1), C3dPoint(0, 0, 0));
  // Points between the ends must lie on the circle and above the x axis, which shows that the arc
  // was followed counter-clockwise and not through the lower half.
  for (int i = 1; i < polygon.GetCount() - 1; ++i) {
    EXPECT_NEAR(polygon.GetPoint(i).Distance(C3dPoint(5, 0, 0)), 5.0, 1e-9);
    EXPECT_GT(polygon.GetPoint(i).y, 0.0);
  }
  C3dPoint centroid;
  double area = 0.0;
  EXPECT_EQ(polygon.GetCentroid(centroid, area), CClipPolygon::kAreaOk);
  // The half disc has area 39.27; chords cut inside the arc, so the polygon's area is slightly
  // smaller, about 39.24.
  EXPECT_NEAR(area, 0.5 * 3.141592653589793 * 25.0, 0.5);

  // An arc of no radius adds only its end.
  CLinkList corner;
  corner.SetName("C");
  CSpan point(2, C3dPoint(1, 1, 0), C3dPoint(1, 1, 0), C3dPoint(1, 1, 0));
  // Sets the radius outright, so the case does not depend on what the constructor works out from
  // three equal points.
  point.m_dRadius = 0.0;
  corner.AddTail(point);
  ASSERT_TRUE(SetFromSpanList(polygon, corner));
  // The polygon still held the half circle, so a count of 1 also shows that it was emptied first.
  EXPECT_EQ(polygon.GetCount(), 1);
}

}  // namespace
}  // namespace wedm
