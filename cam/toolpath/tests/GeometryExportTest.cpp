// The outside forms of a machining geometry: its XML element and span
// children, the VBScript lines (numbers, closing lines by type, names that
// cannot break out of their comment or string), the description line and
// drawing through the view.
#include <gtest/gtest.h>

#include <vector>

#include "GeometryTestSupport.h"
#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "display/ScreenStyle.h"
#include "model/UnitFormat.h"
#include "sornex/XMLio.h"
#include "toolpath/Geometry.h"

using namespace geomtest;

namespace {

// Two spans: a line to (10, 0), then a clockwise half circle of radius 5 about (15, 0) that starts
// where the line ends. The tests rely on this order, with the arc second.
CGeometry ContourA1() {
  CGeometry g;
  g.m_strName = "A1";
  g.m_dDepth = 5;
  AddPolyline(g, {{0, 0}, {10, 0}});
  g.AddTail(new C3dArc(quadrel::kArcCW, C3dPoint(10, 0), C3dPoint(15, 0), C3dPoint(20, 0)));
  return g;
}

// Keeps an XML document alive for one block and deletes it at the end. The root is looked up from
// doc, so doc must stay declared first, and 11 is the length of the text. Use it as a local and
// don't copy it, since both copies would delete the same document.
struct Doc {
  XML* doc = XMLio::MakeXMLFromText("<Geometry/>", 11);
  XMLElement* root = XMLio::GetRootElement(doc);
  ~Doc() { XMLio::DeleteXML(doc); }
  CString Text() const { return XMLio::ToText(doc); }
};

}  // namespace

TEST(GeometryExportTest, XmlElementAndSpans) {
  const CGeometry g = ContourA1();
  {
    Doc d;
    // With flags 0 the spans are wrapped in one Contour element. The final argument, 3, comes back
    // as its fourth variable, after the name, 0.0 and the depth 5.
    g.WriteXml(d.doc, d.root, 0, 3);
    std::vector<XMLElement*> children;
    ASSERT_EQ(XMLio::GetGeometryCountChildren(d.doc, d.root, nullptr, children), 1);
    CString name;
    XMLio::GetGeometryElementName(d.doc, children[0], name);
    EXPECT_EQ(name, "Contour");
    std::vector<CXMLVariableEx> vars;
    ASSERT_EQ(XMLio::GetGeometryAllVariables(d.doc, children[0], vars), 4);
    EXPECT_EQ(vars[0].XMLstringValue(), "A1");
    EXPECT_EQ(vars[1].XMLdoubleValue(), 0.0);
    EXPECT_EQ(vars[2].XMLdoubleValue(), 5.0);
    EXPECT_EQ(vars[3].XMLintValue(), 3);
    std::vector<XMLElement*> spans;
    ASSERT_EQ(XMLio::GetGeometryCountChildren(d.doc, children[0], nullptr, spans), 2);
    XMLio::GetGeometryElementName(d.doc, spans[1], name);
    EXPECT_EQ(name, "Arc");
    XMLio::GetGeometryAllVariables(d.doc, spans[1], vars);
    ASSERT_EQ(vars.size(), 10u);
    EXPECT_EQ(vars[9].GetName(), "DIR");
    EXPECT_EQ(vars[9].XMLstringValue(), "clw");
  }
  {
    Doc d;
    // Without the wrapper the line and the arc hang directly under the root, hence two children
    // instead of one.
    g.WriteXml(d.doc, d.root, 10, 3);  // bits 2 and 8: spans only
    std::vector<XMLElement*> children;
    ASSERT_EQ(XMLio::GetGeometryCountChildren(d.doc, d.root, nullptr, children), 2);
    CString name;
    XMLio::GetGeometryElementName(d.doc, children[0], name);
    EXPECT_EQ(name, "Line");
  }
  {
    CGeometry pattern;
    pattern.m_nType = CGeometry::kPattern;
    pattern.AddTail(new C3dPoint(1, 2, 3));
    // The Bezier is added only to be left out: of the two items just the point appears among the
    // children.
    pattern.AddTail(new C3dBezier(C3dPoint(0, 0), C3dPoint(1, 1), C3dPoint(2, 1), C3dPoint(3, 0)));
    Doc d;
    pattern.WriteXml(d.doc, d.root, 0, 0);
    std::vector<XMLElement*> children, spans;
    XMLio::GetGeometryCountChildren(d.doc, d.root, nullptr, children);
    ASSERT_EQ(XMLio::GetGeometryCountChildren(d.doc, children[0], nullptr, spans), 1);
    CString name;
    XMLio::GetGeometryElementName(d.doc, spans[0], name);
    EXPECT_EQ(name, "Point");
  }
}

TEST(GeometryExportTest, ScriptLinesByType) {
  CGeometry profile;
  profile.m_nType = CGeometry::kProfile;
  profile.m_strName = "P";
  AddPolyline(profile, {{1, 2}, {3, 2}});
  // The factor multiplies every coordinate: the start (1, 2) becomes 25.4, 50.8. Find must return
  // 0, so this text has to open the output. Moves carry six decimals, the closing line four.
  const CString text = WrittenText([&](CStdioFile& f) { profile.ExportVBS(f, 25.4); });
  EXPECT_EQ(text.Find("' Create geometry for Profile : \"P\"\n'\nSpanData.Initialise\n"
                      "  SpanData.MoveToEx 25.400000, 50.800000\n"),
            0);
  EXPECT_GE(text.Find("CreateProfileEx 0.0000, 0.0000, SpanData, \"P\"\n"), 0);

  CGeometry grid;
  grid.m_nType = CGeometry::kGrid;
  grid.m_strName = "G";
  grid.m_dWorkSurface = 1;
  grid.m_dDepth = 2;
  // Surface 1 and depth 2 are doubled to 2.0000 and 4.0000. A grid without spans still gets its
  // closing line but no MoveToEx.
  const CString gridText = WrittenText([&](CStdioFile& f) { grid.ExportVBS(f, 2.0); });
  EXPECT_GE(gridText.Find("CreatePatternEx 0.0000, 0.0000, SpanData, \"G\", 2.0000, 4.0000\n"), 0);
  EXPECT_LT(gridText.Find("MoveToEx"), 0);
}

TEST(GeometryExportTest, NamesCannotInjectScript) {
  CGeometry g;
  // The quote would end the string and the line break would end the comment, leaving MsgBox as a
  // statement of its own. The quote must come out doubled and CR and LF as one space each, which
  // gives the two spaces expected below. The apostrophe stays.
  g.m_strName = "X\"\r\nMsgBox 1 '";
  const CString text = WrittenText([&](CStdioFile& f) { g.ExportVBS(f, 1.0); });
  EXPECT_EQ(text.Find("' Create geometry for Contour : \"X\"\"  MsgBox 1 '\"\n"), 0);
  EXPECT_GE(text.Find("CreateContourEx 0.0000, 0.0000, SpanData, \"X\"\"  MsgBox 1 '\", "), 0);
  // Every script line starts with a known word or a comment.
  int lines = 0;
  // Walks the text line by line; a last line without a newline is taken to the end and stops the
  // loop through -1. SpanData may stand anywhere in a line, yet a name's tail on its own line,
  // such as MsgBox 1 ', would match none of the three conditions.
  for (int at = 0; at >= 0 && at < text.GetLength(); ++lines) {
    const int next = text.Find('\n', at);
    const CString line = text.Mid(at, (next < 0 ? text.GetLength() : next) - at);
    EXPECT_TRUE(line.IsEmpty() || line[0] == '\'' || line.Find("SpanData") >= 0) << line.GetString();
    at = next < 0 ? -1 : next + 1;
  }
  // The literal is split after \x7f because c is a hex digit and would otherwise be read as part
  // of the escape. Tab and 0x7F each become a space.
  EXPECT_EQ(ScriptSafeName("a\tb\x7f" "c\"d"), "a b c\"\"d");
}

TEST(GeometryExportTest, DescriptionLine) {
  CGeometry g;
  g.m_strName = "K";
  g.m_nGroup = 4;
  g.m_nFixtureOffset = 1;
  const CString text = WrittenText([&](CStdioFile& f) { g.WriteDescription(f, 2); });
  // The lengths go through FormatLength here too, so the test doesn't depend on how many decimals
  // or which unit it prints.
  const CString expected = CString::Formatted(
      "\n  Contour : \"K\"(4), WorkSurface %s Depth %s Fixture Offset 1\n",
      FormatLength(0.0).GetString(), FormatLength(0.0).GetString());
  EXPECT_EQ(text, expected);
}

TEST(GeometryExportTest, DrawingGoesThroughTheViewInTheContourColour) {
  CRecordingDC dc(1000, 1000, 96);
  C3dView view;
  view.m_pDC = &dc;
  view.SetViewport(0, 0, 1000, 1000);
  // A world window of 1000 units on a viewport of 1000 pixels gives one pixel per unit, and the
  // start at -50 keeps the geometry clear of the edges.
  view.SetWorldWindow(-50, -50, 950, 950);
  view.SetClipRect(0, 0, 1000, 1000);
  // The colour is set through a static call and not on the view, so the test ends with Reset to
  // keep it from reaching other tests.
  CScreenStyle::SetColor(SCREEN_CONTOURS, RGB(1, 2, 3));

  CGeometry g;
  AddPolyline(g, {{0, 0}, {10, 0}, {10, 10}});
  // The hidden case goes first because both draws share one recording context, which must still be
  // empty at this check.
  g.SetVisible(false);
  g.Draw(view, C3dView::DRAW_MILLING | C3dView::DRAW_TOP);
  EXPECT_TRUE(dc.Lines().empty());

  g.SetVisible(true);
  g.Draw(view, C3dView::DRAW_MILLING | C3dView::DRAW_TOP);
  const auto lines = dc.Lines();
  // Three points give two edges, so two lines are the least that can be recorded; more are
  // accepted as long as each has the contour colour.
  ASSERT_GE(lines.size(), 2u);
  for (const auto& r : lines) EXPECT_EQ(r.pen.lopnColor, RGB(1, 2, 3));
  CScreenStyle::Reset();
}
