// Reading geometry elements from an exchange file: the datum of "XD" and
// "YD", span elements and the ones that are refused, texts and attributes,
// local origins, and errors recorded in the exchange context.
#include "toolpath/GeometryXml.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/ClXmlExchange.h"
#include "quadrel/Quadrel.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"

namespace {

// Parses exchange text, passes the children of its Geometry element one by one to a reader, and
// checks the geometries, texts and errors that result. ReadFile does all the reading in its
// constructor, so a test only inspects afterwards: geometries and texts lie in reader, errors in
// exchange. It sets no callback for local origins. The last test therefore builds its reader by
// hand, because the callback has to be in place before the first child is read.
struct ReadFile {
  XML* doc = nullptr;
  CXmlExchange exchange;
  // Declared after exchange because members are initialised in that order and the reader is built
  // on it.
  CGeometryXmlReader reader{exchange};
  CAffine origin;

  explicit ReadFile(const char* text) {
    doc = XMLio::MakeXMLFromText(text, std::strlen(text));
    XMLElement* geometry = XMLio::GetTessalyElement(doc, nullptr, "Geometry");
    std::vector<XMLElement*> children;
    XMLio::GetGeometryCountChildren(doc, geometry, nullptr, children);
    // One reader and one origin serve the children in document order, so a local origin can act on
    // the geometries that follow it.
    for (XMLElement* child : children) reader.ReadGeometryXml(doc, child, TRUE, origin);
  }
  ~ReadFile() { XMLio::DeleteXML(doc); }
};

// A fixed answer for the origin question: a point stored at (1, 1) then comes out at (101, 51).
bool AskOrigin(const CString&, C3dPoint& p, void*) {
  p = C3dPoint(100, 50, 0);
  return true;
}

}  // namespace

TEST(GeometryXmlTest, DatumMakesStoredSpansRelative) {
  ReadFile f(R"(<Tessaly><Geometry>
      <Contour NAME="C" XD="10" YD="20" ZSURF="1" DEPTH="3">
        <Line XS="10" YS="20" ZS="0" XE="15" YE="20" ZE="0"/>
        <Arc XS="15" YS="20" XC="20" YC="20" XE="25" YE="20" DIR="aclw"/>
        <PointAt X="10" Y="20" Z="4"/>
      </Contour>
      <Profile><Point X="1" Y="2"/></Profile>
    </Geometry></Tessaly>)");
  ASSERT_EQ(f.reader.m_Geometries.GetCount(), 2);
  const CGeometry* c = f.reader.m_Geometries.GetHead();
  EXPECT_EQ(c->m_nType, CGeometry::kContour);
  EXPECT_EQ(c->m_strName, "C");
  EXPECT_EQ(c->m_dWorkSurface, 1.0);
  EXPECT_EQ(c->m_dDepth, 3.0);
  EXPECT_EQ(c->m_ptDatum, C3dPoint(10, 20, 0));
  ASSERT_EQ(c->GetCount(), 3);
  const auto* line = static_cast<const C3dLine*>(c->GetHead());
  EXPECT_EQ(line->start, C3dPoint(0, 0, 0));
  // Positions count from 1 here: 2 gives the arc, the second of three elements.
  const auto* arc = static_cast<const C3dArc*>(c->GetAt(c->GetPositionAt(2)));
  EXPECT_EQ(arc->dir, quadrel::kArcCCW);
  // The datum (10, 20) is taken off the centre as well as the ends: (20, 20) becomes (10, 0). Z
  // has no datum, so the point below keeps its 4.
  EXPECT_EQ(arc->centre, C3dPoint(10, 0, 0));
  EXPECT_EQ(*static_cast<const C3dPoint*>(c->GetTail()), C3dPoint(0, 0, 4));
  const CGeometry copy(*c);
  // A copy starts with a zero datum but takes the spans as stored, so its line still begins at (0,
  // 0), not back at (10, 20).
  EXPECT_EQ(copy.m_ptDatum, C3dPoint(0, 0, 0));
  EXPECT_EQ(static_cast<const C3dLine*>(copy.GetHead())->start, C3dPoint(0, 0, 0));

  const CGeometry* p = f.reader.m_Geometries.GetTail();
  EXPECT_EQ(p->m_nType, CGeometry::kProfile);
  // A missing NAME gives this placeholder and counts as no error, as the checks below confirm.
  EXPECT_EQ(p->m_strName, "Not Named in XML file");
  EXPECT_EQ(f.exchange.m_nError, 0);
  EXPECT_TRUE(f.exchange.m_strError.IsEmpty());
}

TEST(GeometryXmlTest, RefusedSpansAreRecordedAndTheGeometryKept) {
  ReadFile f(R"(<Tessaly><Geometry>
      <Contour NAME="K">
        <Line ZS="1" ZE="2"/>
        <Arc XS="0" XE="1" DIR="cw"/>
        <Line XS="1e40" XE="1"/>
        <Line XS="0" YS="0" XE="5" YE="0"/>
      </Contour>
      <Line XS="0" XE="1"/>
    </Geometry></Tessaly>)");
  ASSERT_EQ(f.reader.m_Geometries.GetCount(), 1);  // a top-level span is nothing
  EXPECT_EQ(f.reader.m_Geometries.GetHead()->GetCount(), 1);
  // A flag rather than a count: three spans were refused and it is still 1.
  EXPECT_EQ(f.exchange.m_nError, 1);  // the huge line
  // One message for each refused span, with an empty line between messages but none after the
  // last. The top-level line adds no message.
  EXPECT_EQ(f.exchange.m_strError,
            "Error detected in \"K\"\r\n\r\nError detected in \"K\"\r\n\r\n"
            "Error detected in \"K\"\r\n");
  // Any refused span marks the file as damaged, not only a huge one.
  for (const char* span : {R"(<Line ZS="1" ZE="2"/>)", R"(<Arc XS="0" XE="1" DIR="cw"/>)"}) {
    // Each refused span gets a file of its own, since in the file above any one of the three could
    // have set the flag.
    ReadFile one((std::string(R"(<Tessaly><Geometry><Contour NAME="K">)") + span +
                  R"(<Line XS="0" YS="0" XE="5" YE="0"/></Contour></Geometry></Tessaly>)")
                     .c_str());
    EXPECT_EQ(one.exchange.m_nError, 1) << span;
    EXPECT_EQ(one.exchange.m_strError, "Error detected in \"K\"\r\n");
  }
}

TEST(GeometryXmlTest, TextsAttributesAndLocalOrigins) {
  const char* text = R"(<Tessaly><Geometry>
      <Text X="0" TEXT=""/>
      <Text TEXT="Uwaga"/>
      <Attribute TAG="MAT" DEFAULT="Stal"/>
      <Attribute X="1" TAG="MAT" DEFAULT="Stal"/>
      <LocalOrigin PROMPT=""/>
      <Pattern NAME="A"><Point X="1" Y="1"/></Pattern>
      <LocalOrigin/>
      <Pattern NAME="B"><Point X="1" Y="1"/></Pattern>
    </Geometry></Tessaly>)";
  {
    ReadFile f(text);  // no one to ask: origins change nothing
    // Four elements give three entries, in document order: the empty text adds none, and the
    // attribute without a position leaves the invalid-data message in its place.
    ASSERT_EQ(f.reader.m_Texts.GetSize(), 3);
    EXPECT_EQ(f.reader.m_Texts[0], "Uwaga");
    EXPECT_EQ(f.reader.m_Texts[1], "Invalid XML data");
    EXPECT_EQ(f.reader.m_Texts[2], "<MAT=Stal>");
    EXPECT_EQ(*static_cast<const C3dPoint*>(f.reader.m_Geometries.GetTail()->GetHead()),
              C3dPoint(1, 1, 0));
  }
  XML* doc = XMLio::MakeXMLFromText(text, std::strlen(text));
  CXmlExchange exchange;
  CGeometryXmlReader reader(exchange);
  int asked = 0;
  // The lambda captures nothing and reaches the counter through the context pointer set below.
  reader.m_pfnAskLocalOrigin = [](const CString& prompt, C3dPoint& p, void* context) {
    ++*static_cast<int*>(context);
    // The default question, used when the element has no PROMPT at all.
    EXPECT_EQ(prompt, "Enter Local origin for XML geometry");
    return AskOrigin(prompt, p, nullptr);
  };
  reader.m_pAskContext = &asked;
  CAffine origin;
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(doc, XMLio::GetTessalyElement(doc, nullptr, "Geometry"), nullptr,
                                  children);
  for (XMLElement* child : children) reader.ReadGeometryXml(doc, child, TRUE, origin);
  // Deleted before the checks, so the geometries must not depend on the document they were read
  // from.
  XMLio::DeleteXML(doc);
  EXPECT_EQ(asked, 1);  // an empty prompt without a message asks nothing
  // Pattern A comes before the origin that is answered, so it stays unshifted; B comes after it
  // and moves by (100, 50).
  EXPECT_EQ(*static_cast<const C3dPoint*>(reader.m_Geometries.GetHead()->GetHead()),
            C3dPoint(1, 1, 0));
  EXPECT_EQ(*static_cast<const C3dPoint*>(reader.m_Geometries.GetTail()->GetHead()),
            C3dPoint(101, 51, 0));
}
