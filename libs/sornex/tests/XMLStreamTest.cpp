// Checks the streamed reading against the document reader: the same
// elements with the same variables (entities, character references, the
// integer companions, the old code page, text split across the reader's
// chunks), the same header, and damaged files refused by both, wherever
// the damage lies.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/TempFile.h"
#include "sornex/XMLStream.h"
#include "sornex/XMLio.h"

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Describe(const char* name, int depth, const std::vector<CXMLVariableEx>& vars) {
  std::string out = std::to_string(depth) + "<" + name;
  for (const CXMLVariableEx& v : vars)
    out += " " + v.GetName().str() + "=[" + v.XMLstringValue().str() + "|" + std::to_string(v.XMLintValue()) + "]";
  return out + ">";
}

struct Recorder : IXMLStreamHandler {
  std::string events;
  void OnStartElement(const char* name, int depth, const std::vector<CXMLVariableEx>& vars) override {
    events += Describe(name, depth, vars);
  }
  void OnEndElement(int depth) override { events += "</" + std::to_string(depth) + ">"; }
};

// The same events from the document tree.
void Walk(XML* doc, XMLElement* el, int depth, std::string& events) {
  CString name;
  XMLio::GetGeometryElementName(doc, el, name);
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(doc, el, vars);
  events += Describe(name.GetString(), depth, vars);
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(doc, el, nullptr, children);
  for (XMLElement* child : children) Walk(doc, child, depth + 1, events);
  events += "</" + std::to_string(depth) + ">";
}

class XMLStreamTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder.Child("file.xml").str(); }

  // The file's events through the stream, checked against the document.
  std::string ExpectSameAsDocument(const std::string& text) {
    WriteBytes(Path(), text);
    Recorder streamed;
    XMLStreamHeader header;
    int elements = -1;
    const XMLStatus st = XMLStream::Read(Path().c_str(), streamed, &header, &elements);
    EXPECT_TRUE(st.Ok()) << st.Message().GetString();
    XML* doc = XMLio::MakeNewXML(Path().c_str());
    EXPECT_NE(doc, nullptr);
    std::string fromTree;
    if (XMLElement* root = XMLio::GetRootElement(doc)) Walk(doc, root, 1, fromTree);
    EXPECT_EQ(streamed.events, fromTree);
    EXPECT_EQ(elements, XMLio::GetElementCount(doc));
    CString app, machine;
    double scale = 0.0;
    int units = 0;
    EXPECT_EQ(header.hasApp, XMLio::GetTessalyApp(doc, app) != 0);
    EXPECT_EQ(header.app, app);
    EXPECT_EQ(header.hasMachine, XMLio::GetTessalyMachine(doc, machine) != 0);
    EXPECT_EQ(header.machine, machine);
    EXPECT_EQ(header.hasScale, XMLio::GetTessalyScale(doc, scale) != 0);
    EXPECT_EQ(header.scale, scale);
    EXPECT_EQ(header.hasUnits, XMLio::GetTessalyUnits(doc, units) != 0);
    EXPECT_EQ(header.units, units);
    XMLio::DeleteXML(doc);
    return streamed.events;
  }

  CTempFolder folder{"sornexstream"};
};

}  // namespace

TEST_F(XMLStreamTest, ElementsAndVariablesAsTheDocumentGivesThem) {
  const std::string events = ExpectSameAsDocument(
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<!-- written by hand -->\r\n<!DOCTYPE Tessaly>\r\n"
      "<Tessaly><Application app=\"Ve&amp;lder &#x141;&#243;d&#378;\" MACHINE=\"a&lt;b&gt;c &quot;q&quot; &apos;\"/>\r\n"
      "<Scales SCALE=\" 2.5\" UNITS=\"inch\"/><Scales SCALE=\"7\"/>\r\n"
      "<Geometry><?note skipped?><Contour NAME=\"Obrys\tA\r\nB\" NAME.int=\"7\" X=\"&#49;.5\">text<![CDATA[<x>]]>"
      "<Line XS=\"1\" YS='2'/></Contour></Geometry></Tessaly>");
  // Entities and references resolved, blanks in values made spaces.
  EXPECT_NE(events.find("app=[Ve&lder Łódź|0]"), std::string::npos) << events;
  EXPECT_NE(events.find("MACHINE=[a<b>c \"q\" '|0]"), std::string::npos) << events;
  EXPECT_NE(events.find("NAME=[Obrys A B|7] X=[1.5|1]"), std::string::npos) << events;

  ExpectSameAsDocument("<Tessaly><Scales UNITS=\" 1 \" SCALE=\"x\"/></Tessaly>");
  ExpectSameAsDocument("<Tessaly><Application/><Application APP=\"later\"/></Tessaly>");
  // "Łódź" in the old code page.
  EXPECT_NE(ExpectSameAsDocument("<?xml version=\"1.0\" encoding=\"windows-1250\"?><R NAME=\"\xA3\xF3\x64\x9F\"/>")
                .find("NAME=[Łódź|0]"),
            std::string::npos);
}

TEST_F(XMLStreamTest, TextSplitAcrossChunksReadsWhole) {
  // Every place of a two-byte letter and of a reference around the reader's
  // 64 KiB chunks.
  for (size_t pad = 65500; pad < 65545; pad += 3) {
    std::string text = "<Tessaly><Pad V=\"" + std::string(pad, 'x') + "\"/>";
    for (int i = 0; i < 8; ++i) text += "<P N=\"Ł&#322;&amp;\"/>";
    text += "</Tessaly>";
    ExpectSameAsDocument(text);
  }
}

TEST_F(XMLStreamTest, FilesWithoutElements) {
  for (const char* text : {"", "<?xml version=\"1.0\"?>", "<!-- nothing -->\n"}) {
    WriteBytes(Path(), text);
    Recorder r;
    int elements = -1;
    EXPECT_TRUE(XMLStream::Read(Path().c_str(), r, nullptr, &elements).Ok()) << text;
    EXPECT_EQ(elements, 0);
  }
  Recorder r;
  EXPECT_EQ(XMLStream::Read(folder.Child("missing.xml").GetString(), r).error, XMLError::FileNotFound);
  EXPECT_EQ(XMLStream::Read(folder.GetPath().GetString(), r).error, XMLError::FileRead);  // a folder
}

TEST_F(XMLStreamTest, DamagedFilesAreRefusedLikeDocuments) {
  const std::string body = "<Geometry><Contour NAME=\"A\"><Line XS=\"1\"/></Contour></Geometry>";
  std::string big;  // damage far beyond the first chunk
  for (int i = 0; i < 3000; ++i) big += body;
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"unclosed", "<Tessaly>" + body},
      {"end tag mismatch", "<Tessaly>" + body + "</Tessal>"},
      {"unquoted value", "<Tessaly><Line XS=1/></Tessaly>"},
      {"unclosed value", "<Tessaly><Line XS=\"1/></Tessaly>"},
      {"bad name", "<Tessaly><1Line/></Tessaly>"},
      {"open comment", "<Tessaly>" + body + "<!-- </Tessaly>"},
      {"broken tag at the end", "<Tessaly>" + big + "</Tessaly"},
      {"end tag mismatch far in", "<Tessaly>" + big + "<Contour></Profile>" + big + "</Tessaly>"},
      {"stray end tag", "<Tessaly>" + big + "</Contour></Tessaly>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Path(), c.text);
    XMLStatus domStatus;
    EXPECT_EQ(XMLio::MakeNewXML(Path().c_str(), &domStatus), nullptr);
    EXPECT_FALSE(domStatus.Ok());
    Recorder r;
    const XMLStatus st = XMLStream::Read(Path().c_str(), r);
    EXPECT_FALSE(st.Ok());
    EXPECT_GT(st.line, 0);
    EXPECT_FALSE(st.Message().IsEmpty());
  }
  // Damage the document reader lets through, keeping the text as written,
  // is refused too.
  for (const char* text : {"<T><L XS=\"&#x;\"/></T>", "<T><L XS=\"a & b\"/></T>", "<T><L XS=\"&nbsp;\"/></T>",
                           "<T><L XS=\"a<b\"/></T>", "<T><L XS=\"1\" XS=\"2\"/></T>", "<T/><T/>"}) {
    WriteBytes(Path(), text);
    Recorder r;
    EXPECT_FALSE(XMLStream::Read(Path().c_str(), r).Ok()) << text;
  }
  // The end of the file inside an element, and a mismatch, are named.
  WriteBytes(Path(), "<a>\n<b>\n");
  Recorder r;
  EXPECT_EQ(XMLStream::Read(Path().c_str(), r).error, XMLError::UnexpectedEnd);
  WriteBytes(Path(), "<a><b></a>");
  EXPECT_EQ(XMLStream::Read(Path().c_str(), r).error, XMLError::EndMismatch);
}

TEST_F(XMLStreamTest, EntitiesOfTheFilesOwnAreRefused) {
  // A document leaves them unexpanded; expanding them could take any amount
  // of memory.
  WriteBytes(Path(),
             "<!DOCTYPE T [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]><T V=\"&b;\"/>");
  Recorder r;
  EXPECT_FALSE(XMLStream::Read(Path().c_str(), r).Ok());
  EXPECT_EQ(r.events.find("aaaaaaaaaa"), std::string::npos);
}
