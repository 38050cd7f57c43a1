// XML geometry files: what the writer puts in for each option, the files
// read back into a drawing, and the files the reader refuses or reads in
// part.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cadentities/VelderSymbol.h"
#include "cadexchange/XmlGeometry.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPattern.h"
#include "cadmodel/VelderPoint.h"
#include "cadmodel/VelderPolyline.h"
#include "cadmodel/VelderText.h"
#include "display/CLineType.h"
#include "sornex/XMLio.h"
#include "ExchangeTestSupport.h"

namespace {

using namespace velder;

// Keeps the tool data notifications a drawing sends while a file is read, in order of arrival, as
// pairs of a number and a text. Other messages and the update calls are ignored.
class Recorder : public IVelderDocObserver {
 public:
  void OnDocumentUpdate(CVelderDoc*, int, CObject*) override {}
  void OnDocumentMessage(CVelderDoc*, UINT message, uintptr_t wParam, intptr_t lParam) override {
    // The text arrives as a character pointer inside lParam. Storing it as a std::string copies it
    // during the call, so the test may look at it after the sender has let its buffer go.
    if (message == kMsgToolData) toolData.emplace_back(static_cast<int>(wParam), reinterpret_cast<const char*>(lParam));
  }
  std::vector<std::pair<int, std::string>> toolData;
};

class XmlGeometryTest : public exchangetest::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    // The reader remembers across documents whether a file has been read in this run, and the line
    // type test depends on that. Without the reset its result would depend on which tests ran
    // earlier in the same process.
    ResetXmlFirstFileMarks();
  }
  std::string WriteText(const std::string& text, const char* name = "in.xml") {
    const std::string path = PathOf(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path goes to a reader. Binary mode keeps the bytes exactly as the test spells them.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Gives the entities in list order without asking whether they are live, unlike Kinds, which
  // counts the live ones. Tests that index the result therefore depend on the order of the list.
  static std::vector<CVelderData*> List(const CVelderDoc& doc) {
    std::vector<CVelderData*> out;
    for (CVelderData* e : doc.m_Entities) out.push_back(e);
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const MessageBoxRequest& r : m_boxes.Calls()) out.push_back(r.text.str());
    return out;
  }
  // Looks for a fragment in the text of every box recorded so far, so a message from an earlier
  // step also matches unless the boxes are cleared in between.
  bool Told(const std::string& piece) const {
    for (const std::string& t : Texts())
      if (t.find(piece) != std::string::npos) return true;
    return false;
  }
};

// The element names directly under an element, and a variable's text.
std::vector<std::string> Children(XML* xml, XMLElement* el) {
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(xml, el, nullptr, children);
  std::vector<std::string> names;
  for (XMLElement* c : children) {
    CString name;
    XMLio::GetGeometryElementName(xml, c, name);
    names.push_back(name.str());
  }
  return names;
}

std::string Variable(XML* xml, XMLElement* el, const char* name) {
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(xml, el, vars);
  for (const CXMLVariableEx& v : vars)
    if (v.GetName() == name) return v.XMLstringValue().str();
  return "<none>";
}

// ---- Writing -------------------------------------------------------------------------------

TEST_F(XmlGeometryTest, OptionsChooseTheSettingsAndTheEntities) {
  Add<CVelderLine>(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
  Add<CVelderText>(C3dPoint(1, 1, 0), "NC", 0, 1);
  auto* deleted = Add<CVelderCircle>(C3dPoint(5, 5, 0), 4.0);
  // The circle stays in the drawing's list but is no longer live. No case below expects a
  // "Circle", so a writer that ignored the live mark would fail here.
  deleted->SetLive(0);
  m_doc.AddSymbol(new CVelderSymbol("Blok", C3dPoint(), 1.0));
  struct Case {
    int options;
    std::vector<std::string> settings;  // children of "Velder"; none: no element
    const char* expanded;
    std::vector<std::string> geometry;
  };
  const std::vector<std::string> all = {"Extents", "CreateLineTypes", "CreateLayers", "CreateTextStyles",
                                        "CreateBlocks"};
  // The cases separate the bits: 127 brings the five settings blocks, 256 brings none, and 0x200
  // turns EXPANDED to "1". 0x1000 by itself leaves the line out, yet 0x1001 writes it again, so
  // that value is compared as a whole and not tested as a bit.
  const Case cases[] = {
      {0, {}, "0", {"Line", "Text"}},
      {127, all, "0", {"Line", "Text"}},
      {256, {}, "0", {"Line", "Text"}},
      {0x200, {}, "1", {"Line", "Text"}},
      {0x1000, {}, "0", {"Text"}},
      {0x1001, {}, "0", {"Line", "Text"}},
  };
  for (const Case& c : cases) {
    const std::string path = PathOf("options.xml");
    ASSERT_EQ(m_doc.WriteXmlGeometry(path.c_str(), c.options, "Export Everything", nullptr), 1) << c.options;
    XML* xml = XMLio::MakeNewXML(path.c_str());
    ASSERT_TRUE(xml);
    XMLElement* settings = XMLio::GetTessalyElement(xml, nullptr, "Velder");
    if (c.settings.empty())
      EXPECT_EQ(settings, nullptr) << c.options;
    else
      EXPECT_EQ(Children(xml, settings), c.settings) << c.options;
    EXPECT_EQ(Variable(xml, XMLio::GetTessalyElement(xml, nullptr, "ExpandContours"), "EXPANDED"), c.expanded)
        << c.options;
    EXPECT_EQ(Children(xml, XMLio::GetTessalyElement(xml, nullptr, "Geometry")), c.geometry) << c.options;
    CString app;
    EXPECT_TRUE(XMLio::GetTessalyApp(xml, app));
    EXPECT_EQ(app, "Velder");
    XMLio::DeleteXML(xml);
  }
  // A given entity alone, unless the mask is exactly 0x1000.
  const std::string path = PathOf("one.xml");
  // The head of the list is the line, which was added first. The text is live too, so its absence
  // from the result shows that passing an entity limits the output to it.
  ASSERT_EQ(m_doc.WriteXmlGeometry(path.c_str(), 0, nullptr, m_doc.m_Entities.GetHead()), 1);
  XML* xml = XMLio::MakeNewXML(path.c_str());
  EXPECT_EQ(Children(xml, XMLio::GetTessalyElement(xml, nullptr, "Geometry")), std::vector<std::string>{"Line"});
  XMLio::DeleteXML(xml);
}

// The file is written from an empty document: what an old file held at the
// path is gone, and an empty drawing still gives the whole header.
TEST_F(XmlGeometryTest, AnOldFileIsReplacedWhole) {
  // The old file holds a line and the drawing is empty, so the count of 0 under Geometry further
  // down can only come out if the old content was dropped.
  const std::string path =
      WriteText("<Tessaly><Geometry><Line XS=\"0\" YS=\"0\" XE=\"1\" YE=\"1\"/></Geometry></Tessaly>", "old.xml");
  ASSERT_EQ(m_doc.WriteXmlGeometry(path.c_str(), 1, nullptr, nullptr), 1);
  // With option 1 the user is told first.
  EXPECT_TRUE(Told("The specified XML file exists"));
  XML* xml = XMLio::MakeNewXML(path.c_str());
  ASSERT_TRUE(xml);
  // Option 1 by itself adds no "Velder" element. These four children are what a file has when no
  // settings block is asked for.
  EXPECT_EQ(Children(xml, XMLio::GetRootElement(xml)),
            (std::vector<std::string>{"Application", "Scales", "ExpandContours", "Geometry"}));
  EXPECT_EQ(XMLio::GetGeometryChildrenNum(xml, XMLio::GetTessalyElement(xml, nullptr, "Geometry")), 0);
  XMLio::DeleteXML(xml);
  // A path that cannot be written: 0 and, interactively, the message.
  EXPECT_EQ(m_doc.WriteXmlGeometry(PathOf("no such folder/x.xml").c_str(), 1, nullptr, nullptr), 0);
  EXPECT_TRUE(Told("The XML file was not created"));
}

// ---- Reading --------------------------------------------------------------------------------

TEST_F(XmlGeometryTest, WrittenFileReadsBackWithTheSameEntities) {
  // The order of these additions matters: the checks below reach the text, the contour and the
  // pattern by their positions 4, 5 and 6.
  Add<CVelderLine>(C3dPoint(1.5, 2, 0), C3dPoint(30, 40.25, 0));
  Add<CVelderArc>(2, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 10, 0));
  Add<CVelderCircle>(C3dPoint(50, 50, 0), 20.0);
  Add<CVelderPoint>(C3dPoint(7, 8, 0));
  Add<CVelderText>(C3dPoint(5, 60, 0), "Tekst próbny", 0, 1);
  auto* contour = Add<CVelderPolyline>(C3dPoint(0, 0, 0));
  contour->SetName("K1");
  contour->AddSpan(new CVelderLine(C3dPoint(100, 0, 0), C3dPoint(120, 0, 0)));
  // The arc begins at (120, 0), where the line before it ends, so the spans join. Its middle point
  // (120, 10) is 10 away from both other points, which makes it the centre of a radius 10 arc.
  contour->AddSpan(new CVelderArc(2, C3dPoint(120, 0, 0), C3dPoint(120, 10, 0), C3dPoint(130, 10, 0)));
  auto* pattern = Add<CVelderPattern>(C3dPoint(0, 0, 0));
  pattern->AddPoint(C3dPoint(1, 2, 0));
  pattern->AddPoint(C3dPoint(3, 4, 0));
  const std::string path = PathOf("round.xml");
  // 0x7E is 127 without its lowest bit, so the settings are asked for but the messages of option 1
  // are not. The check for no boxes below covers the writing as well as the reading.
  ASSERT_EQ(m_doc.WriteXmlGeometry(path.c_str(), 0x7E, nullptr, nullptr), 1);

  CVelderDoc back;
  back.OnNewDocument();
  // The count follows the elements directly under Geometry: the contour counts once, not once for
  // each of its two spans, which gives 7.
  EXPECT_EQ(back.ReadXmlGeometry(path.c_str(), TRUE), 7);
  EXPECT_EQ(Kinds(back), Kinds(m_doc));
  // The streamed part is evaluated only when the check fails, and then there is at least one text.
  // That is why front() is never called on an empty list.
  EXPECT_TRUE(m_boxes.Calls().empty()) << Texts().front();
  std::vector<CVelderData*> a = List(m_doc);
  std::vector<CVelderData*> b = List(back);
  // This has to stop the test and not just report, because the loop below indexes the second list
  // by the size of the first.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i]->GetStartPoint().x, b[i]->GetStartPoint().x, 1e-4) << i;
    EXPECT_NEAR(a[i]->GetStartPoint().y, b[i]->GetStartPoint().y, 1e-4) << i;
    EXPECT_NEAR(a[i]->GetEndPoint().x, b[i]->GetEndPoint().x, 1e-4) << i;
    EXPECT_NEAR(a[i]->GetEndPoint().y, b[i]->GetEndPoint().y, 1e-4) << i;
    // The drawing's current layer ("XML layer") replaces the file's.
    EXPECT_EQ(b[i]->GetLayer()->GetName(), "XML layer") << i;
  }
  // These casts are unchecked and rest on the reader keeping the file's order. Kinds compares
  // counts per kind and would not notice two entities that changed places.
  EXPECT_EQ(static_cast<CVelderText*>(b[4])->GetText(), "Tekst próbny");
  EXPECT_EQ(static_cast<CVelderPolyline*>(b[5])->GetSpanCount(), 2);
  EXPECT_EQ(static_cast<CVelderPolyline*>(b[5])->GetName(), "K1");
  EXPECT_EQ(static_cast<CVelderPattern*>(b[6])->GetPointCount(), 2);
  EXPECT_EQ(back.m_strPaperName, "Custom");
  // The paper holds the drawing.
  EXPECT_TRUE(back.m_rcLimits.Contains(back.GetEntitiesExtent()));
  EXPECT_NE(back.m_strNotes.str().find("Imported from \"" + path + "\""), std::string::npos);
  EXPECT_TRUE(back.FindTextStyle("Tekst"));

  // The same file as returned geometry: a file of this program is not an
  // answer.
  CVelderDoc returned;
  returned.OnNewDocument();
  // With FALSE the reader turns down a file whose APP is "Velder", the name the writer puts in.
  // The same file gave 7 entities with TRUE, so the refusal does not come from its content.
  EXPECT_EQ(returned.ReadXmlGeometry(path.c_str(), FALSE), 0);
  EXPECT_TRUE(Kinds(returned).empty());
}

TEST_F(XmlGeometryTest, AddingOrReplacingTheDrawing) {
  const std::string path = WriteText(
      "<Tessaly><Application APP=\"Ombrix\"/><Geometry><Circle X=\"1\" Y=\"1\" R=\"2\"/></Geometry></Tessaly>");
  // The drawing has to hold something for the question 35307 to come up. The round trip reads into
  // an empty drawing and expects no box at all.
  Add<CVelderLine>(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
  m_boxes.QueueAnswer(IDYES);
  EXPECT_EQ(m_doc.ReadXmlGeometry(path.c_str(), TRUE), 1);
  ASSERT_EQ(m_boxes.Ids(), std::vector<UINT>{35307});
  EXPECT_EQ((Kinds(m_doc)), (std::map<int, int>{{kTypeLine, 1}, {kTypeCircle, 1}}));
  // Yes added the circle to the line; No empties the drawing first. The line and the earlier
  // circle both go, and one circle from the second reading is left.
  m_boxes.QueueAnswer(IDNO);
  EXPECT_EQ(m_doc.ReadXmlGeometry(path.c_str(), TRUE), 1);
  EXPECT_EQ((Kinds(m_doc)), (std::map<int, int>{{kTypeCircle, 1}}));
  // The emptied drawing still takes the file's entities onto the import layer.
  EXPECT_EQ(m_doc.m_Entities.GetHead()->GetLayer()->GetName(), "XML layer");
}

// Files that give nothing: each says why (not XML: nothing), and the
// drawing keeps what it held; one the reader cannot use leaves the drawing
// untouched, without a question.
TEST_F(XmlGeometryTest, FilesThatGiveNothing) {
  // A case marked untouched must end before the add or replace question and before any setting of
  // the file is applied. The others may ask, and may change more than the entities.
  struct Case {
    const char* text;
    const char* told;  // nullptr: no message
    bool untouched;
  };
  const Case cases[] = {
      {"DXF, not XML", nullptr, true},
      {"<?xml version=\"1.0\"?>", "The XML file is empty, there is nothing to add to (or replace) the drawing", true},
      {"<Tessaly><Geometry><Line></Geometry>", "An end tag of the XML file does not match its element", true},
      {"<Tessaly><Application APP=\"Ombrix\"/><Scales SCALE=\"2\"/><Velder><CreateLineTypes>"
       "<LineType NAME=\"X\"/></CreateLineTypes></Velder></Tessaly>",
       "There is no <Geometry /> element in the XML file", true},
      {"<Tessaly><Geometry/></Tessaly>", "contains no Contours, Profiles or Patterns in the XML file", false},
      {"<Tessaly><Geometry><Dimension/><Hatch/><Bspline/><Curve/><Note/><Image/><BlockCall/><ToolPath/>"
       "<Unknown/></Geometry></Tessaly>",
       nullptr, false},
  };
  Add<CVelderLine>(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
  // Yes means add, so the line survives the cases that do reach the question. With No the drawing
  // would be emptied and the check on its entities would fail.
  m_boxes.SetDefaultAnswer(IDYES);
  for (const Case& c : cases) {
    m_boxes.Clear();
    // Taken afresh for each case, since a case that is not marked untouched may change the layers,
    // line types or notes that the next one starts from.
    const auto layers = m_doc.m_Layers.GetCount();
    const auto lineTypes = m_doc.m_LineTypes.GetCount();
    const CString notes = m_doc.m_strNotes;
    const std::string path = WriteText(c.text, "bad.xml");
    m_doc.ReadXmlGeometry(path.c_str(), TRUE);
    EXPECT_EQ((Kinds(m_doc)), (std::map<int, int>{{kTypeLine, 1}})) << c.text;
    if (c.untouched) {
      EXPECT_EQ(m_doc.m_Layers.GetCount(), layers) << c.text;
      EXPECT_EQ(m_doc.m_LineTypes.GetCount(), lineTypes) << c.text;
      EXPECT_EQ(m_doc.m_strNotes, notes) << c.text;
      // The case without a Geometry element carries SCALE 2 and a line type X. The scale still
      // being 1.0 shows that the reader looks for the geometry before it applies such settings.
      EXPECT_EQ(m_doc.m_dScale, 1.0) << c.text;
      for (const MessageBoxRequest& r : m_boxes.Calls()) EXPECT_NE(r.id, 35307u) << c.text;
    }
    if (c.told)
      EXPECT_TRUE(Told(c.told)) << c.text;
    else
      for (const MessageBoxRequest& r : m_boxes.Calls()) EXPECT_EQ(r.id, 35307u) << c.text << ": " << r.text.str();
  }
  // An empty file is not an XML file.
  EXPECT_EQ(m_doc.ReadXmlGeometry(WriteText("", "empty.xml").c_str(), TRUE), 0);
}

TEST_F(XmlGeometryTest, HugeCoordinatesAreDroppedWithANote) {
  const std::string path = WriteText(
      "<Tessaly><Geometry>"
      "<Line XS=\"0\" YS=\"0\" XE=\"1e33\" YE=\"0\"/>"
      "<Line XS=\"0\" YS=\"0\" XE=\"5\" YE=\"0\"/>"
      "<Contour NAME=\"Obrys\"><Line XS=\"0\" YS=\"0\" XE=\"1e33\" YE=\"0\"/>"
      "<Line XS=\"0\" YS=\"0\" XE=\"5\" YE=\"5\"/></Contour>"
      "</Geometry></Tessaly>");
  // The 3 counts the two lines and the contour under Geometry, including the line that is dropped
  // for its 1e33. Just two entities arrive, so the result is not the number of entities added.
  EXPECT_EQ(m_doc.ReadXmlGeometry(path.c_str(), TRUE), 3);
  EXPECT_EQ((Kinds(m_doc)), (std::map<int, int>{{kTypeLine, 1}, {kTypePolyline, 1}}));
  for (CVelderData* e : m_doc.m_Entities) {
    if (e->Identify() == kTypePolyline) {
      // One bad span does not cost the whole contour: the span reaching 1e33 is left out and the
      // one to (5, 5) stays.
      EXPECT_EQ(static_cast<CVelderPolyline*>(e)->GetSpanCount(), 1);
    }
  }
  EXPECT_NE(m_doc.m_strNotes.str().find("Detected error in XML point definition in\"Obrys\""), std::string::npos);
  EXPECT_TRUE(Told("Error(s) exist in the XML file"));
}

TEST_F(XmlGeometryTest, ToolDataBecomesHiddenAttributes) {
  Recorder recorder;
  m_doc.AddObserver(&recorder);
  const std::string path = WriteText(
      "<Tessaly><Geometry><ToolData WIDTH=\"6\" TYPE=\"3\" NAME=\"\" OTHER=\"x\" COLOR=\"255\"/>"
      "<Attribute TAG=\"STARY\" PROMPT=\"Pytanie\" ANGLE=\"5000\"/></Geometry></Tessaly>");
  // Two elements are counted although they give five attributes: four from ToolData and one from
  // the older element. OTHER is not a known variable and makes none.
  EXPECT_EQ(m_doc.ReadXmlGeometry(path.c_str(), TRUE), 2);
  // The older attribute element still reads, with a word about it.
  EXPECT_TRUE(Told("Attribute : Is obsolete, please check the XML file, see <ToolData .../>"));
  // The recorder is a local of this test while the drawing belongs to the fixture and outlives it,
  // so it must be taken off before the test body ends.
  m_doc.RemoveObserver(&recorder);
  std::vector<const CVelderAttribute*> attributes;
  for (const CVelderData* e : m_doc.m_Entities)
    if (e->Identify() == kTypeAttribute) attributes.push_back(static_cast<const CVelderAttribute*>(e));
  ASSERT_EQ(attributes.size(), 5u);
  EXPECT_EQ(attributes[4]->GetTag(), "STARY");
  EXPECT_EQ(attributes[4]->GetAngleTenths(), 0);
  EXPECT_EQ(attributes[0]->GetTag(), "WIDTH");
  EXPECT_EQ(attributes[0]->GetDefault(), "6.000000");
  EXPECT_EQ(attributes[0]->GetValueKind(), 1);
  EXPECT_EQ(attributes[1]->GetTag(), "TYPE");
  EXPECT_EQ(attributes[1]->GetValueKind(), 6);
  EXPECT_EQ(attributes[2]->GetPrompt(), "Tool Name");
  EXPECT_EQ(attributes[2]->GetDefault(), "Centre drill");
  EXPECT_EQ(attributes[3]->GetTag(), "COLOR");
  EXPECT_EQ(attributes[3]->GetValueKind(), 7);
  // Stops at 4 to leave out attributes[4], which comes from the older element and not from
  // ToolData.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(attributes[i]->GetFlags(), 0x201);
  // One notification covers the whole ToolData element, not one for each attribute made from it.
  EXPECT_EQ(recorder.toolData, (std::vector<std::pair<int, std::string>>{{1, "Tool Data"}}));
}

// The file's line types join the drawing's by name: entities keep theirs,
// and only the first file of the run brings line types.
TEST_F(XmlGeometryTest, LineTypesMergeByName) {
  CLineType* dash = m_doc.GetLineType(m_doc.FindLineTypeIndex("DASH"));
  ASSERT_TRUE(dash);
  auto* line = Add<CVelderLine>(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
  // Add gives a new entity the current line type, so the dashed one is set by hand. It is the
  // reference that must survive the merge.
  line->SetAttributes(0.0, dash, m_doc.GetCurrentLayer(), -1);
  const int before = static_cast<int>(m_doc.m_LineTypes.GetCount());
  const std::string path = WriteText(
      "<Tessaly><Velder><CreateLineTypes>"
      "<LineType NAME=\"DASH\" DESCRIBE=\"Nowa\" IMAGE=\"___  \"/>"
      "<LineType NAME=\"Nowy\" DESCRIBE=\"Kropki\" IMAGE=\"\"/>"
      "</CreateLineTypes></Velder><Geometry><Point X=\"1\"/></Geometry></Tessaly>");
  m_boxes.SetDefaultAnswer(IDYES);
  EXPECT_EQ(m_doc.ReadXmlGeometry(path.c_str(), TRUE), 1);
  EXPECT_EQ(static_cast<int>(m_doc.m_LineTypes.GetCount()), before + 1);
  // Compares pointers, not names: the existing object is updated in place. Entities refer to their
  // line type by pointer, so a replacement object of the same name would leave the line with the
  // old one.
  EXPECT_EQ(m_doc.GetLineType(m_doc.FindLineTypeIndex("DASH")), dash);
  EXPECT_EQ(dash->GetPatternName(), "Nowa");
  double lengths[4] = {};
  // The image is read as runs of characters: three underscores become a dash of 3.0 and the two
  // spaces a gap of -2.0, which makes two lengths.
  ASSERT_EQ(dash->GetPattern(TRUE, lengths), 2);
  EXPECT_EQ(lengths[0], 3.0);
  EXPECT_EQ(lengths[1], -2.0);
  double width = 0;
  CLineType* kept = nullptr;
  CVelderLayer* layer = nullptr;
  int colour = 0;
  line->GetAttributes(width, kept, layer, colour);
  EXPECT_EQ(kept, dash);
  EXPECT_EQ(m_doc.m_LineTypes.GetTail()->GetName(), "Nowy");
  // "SOLID" is current afterwards.
  EXPECT_EQ(m_doc.GetCurrentLineType()->GetName(), "SOLID");

  // A second file of the run leaves the line types alone.
  const std::string second = WriteText(
      "<Tessaly><Velder><CreateLineTypes><LineType NAME=\"Trzeci\" IMAGE=\"_\"/></CreateLineTypes></Velder>"
      "<Geometry><Point X=\"2\"/></Geometry></Tessaly>",
      "second.xml");
  // The point is still read, so the file as a whole is accepted. Trzeci is missing from the count
  // because the first reading above already used up the run's turn to bring line types.
  EXPECT_EQ(m_doc.ReadXmlGeometry(second.c_str(), TRUE), 1);
  EXPECT_EQ(static_cast<int>(m_doc.m_LineTypes.GetCount()), before + 1);
}

TEST_F(XmlGeometryTest, TextDefaultsAndTheLocalOrigin) {
  // Static so that the lambda can use it without a capture. The value is assigned on a line of its
  // own so that it is set again whenever the test is repeated in one process.
  static C3dPoint s_origin;
  s_origin = C3dPoint(100, 200, 0);
  auto previous = SetXmlLocalOriginPrompt(
      [](CVelderDoc&, const CString& prompt, const CString&, C3dPoint& point, int&) {
        EXPECT_EQ(prompt, "Gdzie?");
        point = s_origin;
        return static_cast<int>(IDOK);
      });
  const std::string path = WriteText(
      "<Tessaly><Geometry>"
      "<Text X=\"1\" Y=\"2\" TEXT=\"a\"/>"
      "<Text X=\"1\" Y=\"2\" TEXT=\"b\" STROKEHEIGHT=\"2.5\" STROKESCALE=\"1\"/>"
      "<LocalOrigin PROMPT=\"Gdzie?\"/>"
      "<Point X=\"1\" Y=\"2\"/>"
      "</Geometry></Tessaly>");
  EXPECT_EQ(m_doc.ReadXmlGeometry(path.c_str(), TRUE), 4);
  // The callback is shared by the whole process, so the previous one is put back before the next
  // ASSERT, which could leave the test early.
  SetXmlLocalOriginPrompt(previous);
  std::vector<CVelderData*> e = List(m_doc);
  // The reader counted 4 elements, but LocalOrigin is no entity; two texts and the point remain.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(static_cast<CVelderText*>(e[0])->GetHeight(), 5.0);
  EXPECT_EQ(static_cast<CVelderText*>(e[0])->GetWidthFactor(), 0.75);
  EXPECT_EQ(static_cast<CVelderText*>(e[1])->GetHeight(), 2.5);
  EXPECT_EQ(static_cast<CVelderText*>(e[1])->GetWidthFactor(), 1.0);
  // Placed by the local origin: the point, not the texts before it.
  EXPECT_NEAR(e[0]->GetStartPoint().x, 1, 1e-9);
  // The origin (100, 200) is added to the point's own (1, 2), which gives (101, 202). The texts
  // stand before the LocalOrigin element and keep the coordinates of the file.
  EXPECT_NEAR(e[2]->GetStartPoint().x, 101, 1e-9);
  EXPECT_NEAR(e[2]->GetStartPoint().y, 202, 1e-9);
}

}  // namespace
