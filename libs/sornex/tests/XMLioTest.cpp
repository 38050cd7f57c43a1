// Checks the XML layer: documents written and read back keep element and
// variable names, order and the three value forms (reals in single
// precision, texts with Polish letters); damaged files are reported with a
// position and never crash; saving replaces a file only when complete.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/TempFile.h"
#include "sornex/XMLio.h"

namespace fs = std::filesystem;

namespace {

class TempDir {
 public:
  // Only forms a path. Nothing is created, so tests can use it for files that must not exist.
  std::string File(const char* name) const { return folder_.Child(name).str(); }

 private:
  CTempFolder folder_{"sornex"};
};

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are on file before
  // the test reads them. Binary mode keeps line ends and odd bytes as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The caller owns the result and frees it with DeleteXML; damaged text gives null.
XML* Parse(const std::string& text, XMLStatus* st = nullptr) {
  return XMLio::MakeXMLFromText(text.data(), text.size(), st);
}

}  // namespace

TEST(XMLio, RoundTripKeepsNamesOrderAndValueForms) {
  TempDir dir;
  const std::string path = dir.File("geo.xml");
  // The file does not exist yet, so this gives an empty document to build in.
  XML* doc = XMLio::MakeNewXML(path.c_str());
  ASSERT_NE(doc, nullptr);
  XMLElement* root = XMLio::MakeNewRootElement(doc, "Tessaly");
  XMLElement* geo = XMLio::NewElement(doc, root, "Geometry", nullptr);
  XMLElement* line = XMLio::NewElement(doc, geo, "Line", nullptr);
  // Holds two-byte letters as well as the quote, <, & and >, which must be escaped on writing and
  // come back as they were.
  ASSERT_NE(XMLio::NewVariable(doc, line, "NAME", "Kontur żółć Ąę \"<&>\"", 0), nullptr);
  ASSERT_NE(XMLio::NewVariable(doc, line, "COLOR", 0xFF4040, 0), nullptr);
  ASSERT_NE(XMLio::NewVariable(doc, line, "XS", 1.23456789012345, 0), nullptr);
  ASSERT_NE(XMLio::NewVariable(doc, line, "YS", -0.1f, 0), nullptr);
  ASSERT_NE(XMLio::NewVariable(doc, line, "ZS", 1e32, 0), nullptr);
  // Written as a difference because 2147483648 alone does not fit an int. It is also the longest
  // text the int overload has to hold.
  ASSERT_NE(XMLio::NewVariable(doc, line, "NEG", -2147483647 - 1, 0), nullptr);
  // Unlike COLOR, this value is above the int range, so it goes through the unsigned overload and
  // is stored as -8372192; the cast near the end of the test turns it back.
  ASSERT_NE(XMLio::NewVariable(doc, line, "RGB", COLORREF{0xFF804020}, 0), nullptr);
  XMLio::NewElement(doc, geo, "Opis", "Tekst z ogonkami: łódź");
  ASSERT_EQ(XMLio::Save(doc, path.c_str()), 1);
  XMLio::DeleteXML(doc);

  ASSERT_EQ(XMLio::IsXMLfile(path.c_str()), 1);
  XMLStatus st;
  doc = XMLio::MakeNewXML(path.c_str(), &st);
  ASSERT_NE(doc, nullptr) << st.Message().c_str();
  EXPECT_EQ(XMLio::Validate(doc), 1);
  // Tessaly, Geometry, Line and Opis. The text inside Opis is a node too, but not an element.
  EXPECT_EQ(XMLio::GetElementCount(doc), 4);
  // Lower case on purpose: the file has Geometry, and lookups ignore case.
  XMLElement* g = XMLio::GetTessalyElement(doc, nullptr, "geometry");
  ASSERT_NE(g, nullptr);
  std::vector<XMLElement*> kids;
  ASSERT_EQ(XMLio::GetGeometryCountChildren(doc, g, nullptr, kids), 2);
  EXPECT_EQ(XMLio::GetGeometryChildrenNum(doc, g), 2);
  CString name, parent, text;
  ASSERT_EQ(XMLio::GetGeometryElementName(doc, kids[0], name), 1);
  EXPECT_EQ(name, "Line");
  ASSERT_EQ(XMLio::GetGeometryElementParentName(doc, kids[0], parent), 1);
  EXPECT_EQ(parent, "Geometry");
  ASSERT_EQ(XMLio::GetGeometryElementText(doc, kids[1], text), 1);
  EXPECT_EQ(text, "Tekst z ogonkami: łódź");

  std::vector<CXMLVariableEx> vars;
  ASSERT_EQ(XMLio::GetGeometryAllVariables(doc, kids[0], vars), 7);
  const char* names[] = {"NAME", "COLOR", "XS", "YS", "ZS", "NEG", "RGB"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(vars[i].GetName(), names[i]);
  EXPECT_EQ(vars[0].XMLstringValue(), "Kontur żółć Ąę \"<&>\"");
  EXPECT_EQ(vars[1].XMLintValue(), 0xFF4040);
  // Reals come back with single precision: the float's value, not the double's.
  EXPECT_EQ(static_cast<float>(vars[2].XMLdoubleValue()), static_cast<float>(1.23456789012345));
  // Guards the single precision itself: this would fail if reals were written with all the digits
  // of a double.
  EXPECT_NE(vars[2].XMLdoubleValue(), 1.23456789012345);
  EXPECT_EQ(static_cast<float>(vars[3].XMLdoubleValue()), -0.1f);
  EXPECT_EQ(static_cast<float>(vars[4].XMLdoubleValue()), 1e32f);
  EXPECT_EQ(vars[5].XMLintValue(), -2147483647 - 1);
  EXPECT_EQ(static_cast<COLORREF>(vars[6].XMLintValue()), 0xFF804020u);
  XMLio::DeleteXML(doc);
}

TEST(XMLio, RealsAreSpeltShortAndWithoutLocale) {
  // The folder does not exist, so the document starts empty, and nothing is saved in this test.
  XML* doc = XMLio::MakeNewXML("/nonexistent/new.xml");
  XMLElement* root = XMLio::MakeNewRootElement(doc, "R");
  XMLio::NewVariable(doc, root, "A", 10.0, 0);
  XMLio::NewVariable(doc, root, "B", 0.1, 0);
  XMLio::NewVariable(doc, root, "C", -2.5f, 0);
  // The whole text is compared, so it also fixes the declaration, the blank before the closing
  // slash and the last line end. The double 0.1 passes through float and still comes out as 0.1,
  // since the shortest digits are used.
  EXPECT_EQ(XMLio::ToText(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R A=\"10\" B=\"0.1\" C=\"-2.5\" />\n");
  XMLio::DeleteXML(doc);
}

TEST(XMLio, TextVariableKeepsItsIntegerOption) {
  XML* doc = XMLio::MakeNewXML("/nonexistent/new.xml");
  XMLElement* root = XMLio::MakeNewRootElement(doc, "ClData");
  XMLElement* fwd = XMLio::NewElement(doc, root, "TAILSTOCK", nullptr);
  XMLElement* back = XMLio::NewElement(doc, root, "TAILSTOCK", nullptr);
  // Option 1 writes OPT="Forward" OPT.int="1", while the 0 on the next element writes only its
  // text.
  ASSERT_NE(XMLio::NewVariable(doc, fwd, "OPT", "Forward", 1), nullptr);
  ASSERT_NE(XMLio::NewVariable(doc, back, "OPT", "Retract", 0), nullptr);
  CString text = XMLio::ToText(doc);
  XMLio::DeleteXML(doc);

  doc = Parse(text.str());
  ASSERT_NE(doc, nullptr);
  std::vector<XMLElement*> kids;
  // The filter ignores case as well, so it finds both TAILSTOCK elements.
  XMLio::GetGeometryCountChildren(doc, XMLio::GetRootElement(doc), "tailstock", kids);
  ASSERT_EQ(kids.size(), 2u);
  std::vector<CXMLVariableEx> vars;
  // One variable, though the element has two attributes: the companion has been folded into OPT.
  ASSERT_EQ(XMLio::GetGeometryAllVariables(doc, kids[0], vars), 1);
  EXPECT_EQ(vars[0].XMLstringValue(), "Forward");
  EXPECT_EQ(vars[0].XMLintValue(), 1);
  ASSERT_EQ(XMLio::GetGeometryAllVariables(doc, kids[1], vars), 1);
  EXPECT_EQ(vars[0].XMLstringValue(), "Retract");
  // With no companion the integer is read from the text, and Retract holds no number.
  EXPECT_EQ(vars[0].XMLintValue(), 0);
  XMLio::DeleteXML(doc);
}

TEST(XMLio, RefusesNamesThatWouldDamageTheFile) {
  XML* doc = XMLio::MakeNewXML("/nonexistent/new.xml");
  XMLElement* root = XMLio::MakeNewRootElement(doc, "R");
  // Three ways a name can fail: a blank inside, a digit at the start, and no character at all.
  EXPECT_EQ(XMLio::NewElement(doc, root, "bad name", nullptr), nullptr);
  EXPECT_EQ(XMLio::NewElement(doc, root, "1st", nullptr), nullptr);
  EXPECT_EQ(XMLio::NewElement(doc, root, "", nullptr), nullptr);
  EXPECT_EQ(XMLio::NewVariable(doc, root, "a<b", 1, 0), nullptr);
  ASSERT_NE(XMLio::NewVariable(doc, root, "X", 1, 0), nullptr);
  EXPECT_EQ(XMLio::NewVariable(doc, root, "X", 2, 0), nullptr);  // duplicate
  // Without an element the call is refused; it does not fall back to the root as NewElement does
  // for a null parent.
  EXPECT_EQ(XMLio::NewVariable(doc, nullptr, "Y", 2, 0), nullptr);
  EXPECT_EQ(XMLio::NewVariable(nullptr, root, "Y", 2, 0), nullptr);
  CString text = XMLio::ToText(doc);
  XMLio::DeleteXML(doc);
  XMLStatus st;
  // The refused calls must leave no trace, so what is left has to parse.
  doc = Parse(text.str(), &st);
  EXPECT_NE(doc, nullptr) << st.Message().c_str();
  XMLio::DeleteXML(doc);
}

TEST(XMLio, DamagedTextIsReportedWithItsPosition) {
  struct Case {
    const char* text;
    XMLError error;
    int line;
  };
  // In "<a>\n<b>\n" the parser stops at offset 7 of 8 bytes. As 7 + 1 reaches the size, the
  // mismatch is reported as UnexpectedEnd, and the line is 2 because the newline at offset 7
  // itself is not counted. "<a></b>" stops earlier and stays an EndMismatch.
  const Case cases[] = {
      {"<a><b></a>", XMLError::EndMismatch, 1},
      {"<a>\n<b>\n", XMLError::UnexpectedEnd, 2},
      {"<a x=1/>", XMLError::BadAttribute, 1},
      {"<a>\n  <!-- open comment\n</a>", XMLError::Syntax, 3},
      {"<a></b>", XMLError::EndMismatch, 1},
      {"<>", XMLError::Syntax, 1},
      {"<a b=\"1\"", XMLError::BadTag, 1},
  };
  for (const Case& c : cases) {
    XMLStatus st;
    XML* doc = Parse(c.text, &st);
    EXPECT_EQ(doc, nullptr) << c.text;
    EXPECT_EQ(st.error, c.error) << c.text;
    EXPECT_EQ(st.line, c.line) << c.text;
    EXPECT_GT(st.column, 0) << c.text;
    EXPECT_FALSE(st.Message().IsEmpty());
  }
  XMLStatus st;
  Parse("<a>\n  <b x=\"1\" y=2/>\n</a>", &st);
  EXPECT_EQ(st.Message(), "The XML file holds a damaged variable (line 2, column 14)");
}

TEST(XMLio, FilesThatAreNotDocuments) {
  TempDir dir;
  const std::string empty = dir.File("empty.xml");
  const std::string broken = dir.File("broken.xml");
  const std::string text = dir.File("notes.txt");
  WriteBytes(empty, "");
  WriteBytes(broken, "<?xml version=\"1.0\"?>\n<Tessaly><Geometry>\n");
  WriteBytes(text, "plain text");

  EXPECT_EQ(XMLio::IsXMLfile(empty.c_str()), 0);
  EXPECT_EQ(XMLio::IsXMLfile(text.c_str()), 0);
  // Damaged, but it starts with <, and IsXMLfile looks no further than that.
  EXPECT_EQ(XMLio::IsXMLfile(broken.c_str()), 1);
  EXPECT_EQ(XMLio::IsXMLfile(dir.File("missing.xml").c_str()), 0);
  // An empty name gives the folder itself, which exists but is not a regular file.
  EXPECT_EQ(XMLio::IsXMLfile(dir.File("").c_str()), 0);  // a folder

  // An empty file gives an empty document: nothing to read, no failure.
  XML* doc = XMLio::MakeNewXML(empty.c_str());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(XMLio::Validate(doc), 0);
  EXPECT_EQ(XMLio::GetElementCount(doc), 0);
  EXPECT_EQ(XMLio::GetTessalyElement(doc, nullptr, "Geometry"), nullptr);
  XMLio::DeleteXML(doc);

  XMLStatus st;
  EXPECT_EQ(XMLio::MakeNewXML(broken.c_str(), &st), nullptr);
  EXPECT_EQ(st.error, XMLError::UnexpectedEnd);
  EXPECT_EQ(st.line, 2);
}

TEST(XMLio, ReadsTheHeaderOfTheSuitesFiles) {
  XML* doc = Parse(
      "<Tessaly><Application APP=\"Velder\" IO=\"Export\" MACHINE=\"Mill 3\"/>"
      "<Velder><Extents XS=\"0\"/></Velder><Scales SCALE=\"2.5\" UNITS=\"inch\"/>"
      "<Geometry><Contour NAME=\"A\"><Line XS=\"1\"/></Contour></Geometry></Tessaly>");
  ASSERT_NE(doc, nullptr);
  CString app, machine;
  double scale = 0;
  int units = -1;
  EXPECT_EQ(XMLio::GetTessalyApp(doc, app), 1);
  EXPECT_EQ(app, "Velder");
  EXPECT_EQ(XMLio::GetTessalyMachine(doc, machine), 1);
  EXPECT_EQ(machine, "Mill 3");
  EXPECT_EQ(XMLio::GetTessalyScale(doc, scale), 1);
  EXPECT_DOUBLE_EQ(scale, 2.5);
  EXPECT_EQ(XMLio::GetTessalyUnits(doc, units), 1);
  EXPECT_EQ(units, 1);
  XMLElement* geo = XMLio::GetTessalyElement(doc, nullptr, "Geometry");
  // Line lies two levels below Geometry, inside Contour, so this checks that the search goes
  // deeper than the direct children.
  XMLElement* line = XMLio::GetTessalyElement(doc, geo, "LINE");
  CString name;
  ASSERT_EQ(XMLio::GetGeometryElementName(doc, line, name), 1);
  EXPECT_EQ(name, "Line");
  XMLio::DeleteXML(doc);

  doc = Parse("<Tessaly><Geometry/></Tessaly>");
  // A preset value that the failed call must leave in place.
  scale = 1e32;
  EXPECT_EQ(XMLio::GetTessalyApp(doc, app), 0);
  EXPECT_EQ(XMLio::GetTessalyScale(doc, scale), 0);
  EXPECT_EQ(scale, 1e32);
  XMLio::DeleteXML(doc);
}

TEST(XMLio, ReadsFilesDeclaredInTheOldCodePage) {
  // "Łódź" in Windows-1250.
  std::string text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?><R NAME=\"\xA3\xF3\x64\x9F\"/>";
  // These bytes are not valid UTF-8, so the name comes out right only if the text is converted
  // before it is parsed.
  XML* doc = Parse(text);
  ASSERT_NE(doc, nullptr);
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(doc, XMLio::GetRootElement(doc), vars);
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0].XMLstringValue(), "Łódź");
  // Saved again, the file is UTF-8 and says so.
  EXPECT_EQ(XMLio::ToText(doc), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R NAME=\"Łódź\" />\n");
  XMLio::DeleteXML(doc);
}

TEST(XMLio, DeepNestingDoesNotExhaustTheStack) {
  std::string text;
  // Deep enough that one stack frame per level in counting, searching or writing would be likely
  // to overflow the stack.
  const int depth = 200000;
  for (int i = 0; i < depth; ++i) text += "<a>";
  text += "<b/>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  XML* doc = Parse(text);
  ASSERT_NE(doc, nullptr);
  // The nested a elements and the one b inside them.
  EXPECT_EQ(XMLio::GetElementCount(doc), depth + 1);
  EXPECT_NE(XMLio::GetTessalyElement(doc, nullptr, "b"), nullptr);
  // Each level needs 7 characters, <a> and </a>. At this depth ToText leaves out the indentation,
  // without which the text stays near this length.
  EXPECT_GT(XMLio::ToText(doc).GetLength(), 7 * depth);
  XMLio::DeleteXML(doc);
}

TEST(XMLio, SaveReplacesTheFileWhole) {
  TempDir dir;
  const std::string path = dir.File("out.xml");
  WriteBytes(path, "old content");
  // Made for another path than the one saved to: Save goes by its own argument, and other.xml is
  // never created.
  XML* doc = XMLio::MakeNewXML(dir.File("other.xml").c_str());
  XMLio::MakeNewRootElement(doc, "R");
  ASSERT_EQ(XMLio::Save(doc, path.c_str()), 1);
  // Nothing of the old content may remain, neither in front nor after the new text.
  EXPECT_EQ(ReadBytes(path), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R />\n");
  // A folder that does not exist: nothing written, the result says so.
  EXPECT_EQ(XMLio::Save(doc, dir.File("no/such/folder.xml").c_str()), 0);
  XMLio::DeleteXML(doc);
  int files = 0;
  for (auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
    (void)e;
    ++files;
  }
  // Only out.xml is expected, after one save that worked and one that failed.
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST(XMLio, DamagedCopiesOfAGoodFileNeverCrash) {
  const std::string good =
      "<?xml version=\"1.0\"?><Tessaly><Application APP=\"Ombrix\"/><Scales SCALE=\"1\" UNITS=\"mm\"/>"
      "<Geometry><Contour NAME=\"Kontur ą\"><Line XS=\"1\" YS=\"2\" XE=\"3\" YE=\"4\"/>"
      "<Arc XS=\"0\" DIR=\"clw\"/></Contour><!-- c --><![CDATA[x]]></Geometry></Tessaly>";
  // Characters that carry meaning in XML, a blank, a line end, and the two bytes of ą, so that an
  // edit can also break a letter in half.
  const char alphabet[] = "<>/=\"'&;!?-[]x \n\xC4\x85";
  // A fixed start gives the same damaged texts on each run, so a failure can be repeated.
  unsigned seed = 12345;
  // Unsigned arithmetic wraps around by definition. The result is taken from the upper bits, which
  // vary better than the lowest ones in a generator of this kind, and lies between 0 and 32767.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 3000; ++round) {
    std::string text = good;
    // One to four edits, each on the result of the one before.
    for (int edits = 1 + next() % 4; edits > 0; --edits) {
      size_t at = next() % text.size();
      switch (next() % 3) {
        // The minus 1 leaves out the terminator of the literal.
        case 0: text[at] = alphabet[next() % (sizeof alphabet - 1)]; break;
        // Removes one to eight bytes; erase stops by itself at the end of the text.
        case 1: text.erase(at, 1 + next() % 8); break;
        default: text.resize(at); break;
      }
      // Cutting at 0 or erasing the rest can empty the text, and the next edit would then take a
      // remainder by zero.
      if (text.empty()) text = "<";
    }
    XMLStatus st;
    XML* doc = Parse(text, &st);
    if (!doc) {
      EXPECT_FALSE(st.Ok());
      EXPECT_GE(st.line, 1);
      continue;
    }
    // Whatever parsed can be walked and written again.
    std::vector<XMLElement*> kids;
    // The edits may have destroyed Geometry itself. The null element then gives an empty list, and
    // the loop has nothing to do.
    XMLio::GetGeometryCountChildren(doc, XMLio::GetTessalyElement(doc, nullptr, "Geometry"), nullptr, kids);
    for (XMLElement* k : kids) {
      std::vector<CXMLVariableEx> vars;
      XMLio::GetGeometryAllVariables(doc, k, vars);
      // Reads each value both ways, since the edits can leave any text where a number was. The sum
      // itself is of no interest.
      for (const CXMLVariableEx& v : vars) (void)(v.XMLintValue() + v.XMLdoubleValue());
    }
    // Whatever the parser let through must be written so that it parses again, with special
    // characters escaped.
    XML* again = Parse(XMLio::ToText(doc).str());
    EXPECT_NE(again, nullptr) << text;
    XMLio::DeleteXML(again);
    XMLio::DeleteXML(doc);
  }
}
