// The tool exchange file written and read back, files that are refused, and
// tool drawings exported by the CAD program (through a recording runner)
// and read from their XML.
#include "tooling/ToolXml.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ToolTestSupport.h"
#include "core/MessageService.h"
#include "core/TempFile.h"
#include "model/ClXmlExchange.h"
#include "norvat/Folder.h"
#include "sornex/XMLio.h"

using namespace tooltest;

namespace {

std::string ReadAll(const CString& path) {
  // Binary mode keeps the bytes as stored, since the truncation test cuts the text at exact byte
  // lengths. A file that cannot be opened gives an empty string.
  std::ifstream in(path.GetString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const CString& path, const std::string& text) {
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // caller goes on. Existing content is replaced.
  std::ofstream(path.GetString(), std::ios::binary) << text;
}

// Records the programs it is asked to start; "exports" by writing a file.
struct RecordingRunner : IDrawingExportRunner {
  // One entry for each start: the program first, then its arguments in order.
  std::vector<std::vector<CString>> runs;
  // While this is empty, a run is only recorded and no file appears.
  CString exportTo;
  std::string exportText;
  bool RunHidden(const CString& program, const std::vector<CString>& arguments) override {
    std::vector<CString> run{program};
    run.insert(run.end(), arguments.begin(), arguments.end());
    runs.push_back(run);
    if (!exportTo.IsEmpty()) WriteAll(exportTo, exportText);
    // Success is reported whether or not a file was written.
    return true;
  }
};

class ToolXmlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOnce();
    // The runner is global and this one is a member of the fixture, so TearDown must put the
    // previous one back before the fixture is destroyed.
    previousRunner = SetDrawingExportRunner(&runner);
  }
  void TearDown() override { SetDrawingExportRunner(previousRunner); }

  // Declared before the scope object that refers to it, so it is destroyed after it.
  CHeadlessMessageService messages;
  CScopedMessageService scoped{messages};
  RecordingRunner runner;
  IDrawingExportRunner* previousRunner = nullptr;
  CTempFolder folder{"toolxml"};
};

CTool MillingTool() {
  CTool tool;
  tool.m_nKind = TOOL_EndMill;
  tool.m_strName = "EM 12";
  // Angle brackets, an ampersand, quotes and non-ASCII letters must all survive escaping and
  // encoding in the XML.
  tool.m_strDescription = "Frez <12> & \"długi\"";
  tool.m_nHand = TOOL_HAND_LEFT;
  tool.m_dCutDepth = 24.5;
  tool.m_dDiameter = 12.0;
  tool.m_dRadius = 0.5;
  tool.m_dLead = 1.25;
  tool.m_dLength = 75.0;
  // The spans are set by hand and do not follow from the dimensions, so a drawing that was rebuilt
  // instead of read would not match.
  tool.m_TipDrawing.AddTail(new C3dLine(C3dPoint(-6, 0, 0), C3dPoint(6, 0, 0)));
  tool.m_TipDrawing.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(6, 0, 0), C3dPoint(6, 3, 0), C3dPoint(6, 6, 0)));
  tool.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(-20, 40, 0), C3dPoint(20, 40, 0)));
  return tool;
}

// The holder drawing stays empty here, so the round trip also covers a tool without holder
// geometry.
CTool TurningTool() {
  CTool tool;
  tool.m_nKind = TOOL_Turning;
  tool.m_strName = "T1";
  tool.m_strDescription = "Nóż";
  tool.m_nHand = TOOL_HAND_RIGHT;
  tool.m_dCutDepth = 3.0;
  tool.m_dTipRadius = 0.4;
  tool.m_dZOffset = 0.75;
  tool.m_dXOffset = -1.5;
  tool.m_dPrimaryAngle = 93.0;
  tool.m_dIncludedAngle = 55.0;
  tool.m_dWidth = 2.5;
  tool.m_TipDrawing.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(10, 5, 0)));
  return tool;
}

// Turns the expected drawing into a Seg list so that ExpectSpans can do the comparison, with its
// tolerance of 1e-6. A span that is not an arc is taken as a line.
void ExpectSameDrawing(const CGeometry& actual, const CGeometry& expected, const char* what) {
  std::vector<Seg> segs;
  for (const C3dBase* span : expected.m_Spans) {
    if (span->Identify() == quadrel::kSpanArc) {
      const auto* arc = static_cast<const C3dArc*>(span);
      segs.push_back(A(arc->dir, arc->start, arc->centre, arc->end));
    } else {
      segs.push_back(L(span->GetStartPoint(), span->GetEndPoint()));
    }
  }
  ExpectSpans(actual, segs, what);
}

// A tool-drawing file with the given contours inside "Geometry".
std::string DrawingFile(const std::string& contours, const char* units = "mm") {
  // The contours text goes in unescaped, so callers can also add attributes, texts or tool data
  // beside the contours.
  return std::string("<?xml version=\"1.0\"?><Tessaly><Application APP=\"Velder\"/>") +
         "<Scales SCALE=\"1\" UNITS=\"" + units + "\"/><Geometry>" + contours + "</Geometry></Tessaly>";
}

const char kTipContour[] = R"(<Contour NAME="tip"><Line XS="0" YS="0" XE="4" YE="0"/><Line XS="4" YS="0" XE="4" YE="2"/></Contour>)";

}  // namespace

TEST_F(ToolXmlTest, MillingAndTurningToolsComeBackFromTheirFile) {
  // The loop works on copies that are not const, because writing gives the two drawings their
  // names, as checked below.
  for (CTool written : {MillingTool(), TurningTool()}) {
    SCOPED_TRACE(written.m_strName.GetString());
    const CString path = folder.Child("tool.xml");
    ASSERT_TRUE(WriteToolXml(path.GetString(), written, FALSE, RGB(10, 20, 30)));
    EXPECT_EQ(written.m_TipDrawing.m_strName, "Tip");
    EXPECT_EQ(written.m_HolderDrawing.m_strName, "Holder");

    CTool read;
    // A kind that differs from the written one shows that the kind really comes from the file.
    read.m_nKind = written.IsTurning() ? TOOL_Grooving : TOOL_Drill;  // same family, other kind
    CXmlExchange exchange;
    ASSERT_TRUE(ReadToolDataXml(exchange, path.GetString(), read));
    EXPECT_TRUE(read.IsSame(written));
    EXPECT_EQ(read.m_nHand, written.m_nHand);
    EXPECT_EQ(read.m_dZOffset, written.m_dZOffset);
    EXPECT_EQ(read.m_dXOffset, written.m_dXOffset);
    // Set by reading a file with a tip; RebuildDrawing clears the same flag when it draws a
    // standard outline.
    EXPECT_EQ(read.m_nDrawingPresent, 1);
    EXPECT_EQ(exchange.m_nUnits, 0);
    ExpectSameDrawing(read.m_TipDrawing, written.m_TipDrawing, "tip");
    ExpectSameDrawing(read.m_HolderDrawing, written.m_HolderDrawing, "holder");
    EXPECT_TRUE(messages.Calls().empty());
  }
}

// The margin is 5 percent of the longer side on every edge: 60 * 0.05 = 3, so X runs from -3 to 63
// and Y from -3 to 23. The shorter side gets the same 3, not 5 percent of its own 20.
TEST_F(ToolXmlTest, FileHeadAndEnlargedExtent) {
  CTool tool = MillingTool();
  tool.m_TipDrawing.RemoveAllSpans();
  tool.m_HolderDrawing.RemoveAllSpans();
  tool.m_TipDrawing.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(60, 20, 0)));  // 60 wide, 20 high
  // The tool's own colour must reach the file, not the different one passed to WriteToolXml.
  tool.m_crColour = RGB(10, 20, 30);
  const CString path = folder.Child("tool.xml");
  ASSERT_TRUE(WriteToolXml(path.GetString(), tool, TRUE, RGB(1, 2, 3)));
  XML* doc = XMLio::MakeNewXML(path.GetString());
  ASSERT_NE(doc, nullptr);
  XMLElement* root = XMLio::GetRootElement(doc);
  std::vector<XMLElement*> top;
  // A null name lists every child, while a name, as with ToolData below, keeps only the matching
  // ones.
  XMLio::GetGeometryCountChildren(doc, root, nullptr, top);
  std::vector<CString> names;
  for (XMLElement* el : top) {
    CString name;
    XMLio::GetGeometryElementName(doc, el, name);
    names.push_back(name);
  }
  // The order matters to the checks below, which pick elements by index: 0 is Application, 2
  // Extents and 4 Geometry.
  EXPECT_EQ(names, (std::vector<CString>{"Application", "Ombrix", "Extents", "Scales", "Geometry"}));
  EXPECT_EQ(XMLio::GetGeometryChildrenNum(doc, top[1]), 0);

  const CXmlVariableSet app(doc, top[0]);
  CString text;
  EXPECT_TRUE(app.GetString("IO", text));
  EXPECT_EQ(text, "Tool definition");
  const CXmlVariableSet extents(doc, top[2]);
  for (auto [name, value] : {std::pair{"XS", -3.0}, {"YS", -3.0}, {"XE", 63.0}, {"YE", 23.0}, {"XO", 0.0}}) {
    // An impossible start value, so an attribute that was not read cannot pass by chance.
    double v = 1e9;
    EXPECT_TRUE(extents.GetDouble(name, v));
    EXPECT_EQ(v, value) << name;
  }
  int units = -1;
  EXPECT_TRUE(XMLio::GetTessalyUnits(doc, units));
  EXPECT_EQ(units, 1);
  std::vector<XMLElement*> data;
  XMLio::GetGeometryCountChildren(doc, top[4], "ToolData", data);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_TRUE(CXmlVariableSet(doc, data[0]).GetString("RGB", text));
  EXPECT_EQ(text, "rgb(10,20,30)");
  // The elements are used together with the document, so it is released after the last of them has
  // been read.
  XMLio::DeleteXML(doc);
}

TEST_F(ToolXmlTest, FailedSaveIsReported) {
  // A folder of the file's name in the way of the new file.
  const CString blocked = folder.Child("blocked.xml");
  ASSERT_EQ(CFolder::Create(blocked.GetString()), CFolder::Created);
  CTool tool = MillingTool();
  EXPECT_FALSE(WriteToolXml(blocked.GetString(), tool, FALSE, 0));
  // The second way to fail is a parent folder that does not exist. Each failure must add exactly
  // one message.
  EXPECT_FALSE(WriteToolXml(folder.Child("missing/tool.xml").GetString(), tool, FALSE, 0));
  ASSERT_EQ(messages.Calls().size(), 2u);
  EXPECT_EQ(messages.Calls()[0].text, "The XML file could not be created");
  // The failed save must not have removed or replaced the folder that was in its way.
  EXPECT_EQ(CFolder::Exists(blocked.GetString()), CFolder::IsFolder);
}

TEST_F(ToolXmlTest, RefusedFilesLeaveTheToolAsItWas) {
  const CTool original = MillingTool();
  const CString path = folder.Child("tool.xml");
  CTool written = MillingTool();
  // The file differs from the original in its diameter, so a value taken from a damaged file would
  // show up in IsSame.
  written.m_dDiameter = 99.0;
  ASSERT_TRUE(WriteToolXml(path.GetString(), written, FALSE, 0));
  const std::string full = ReadAll(path);

  auto expectUnchanged = [&](const CTool& tool, const char* what) {
    EXPECT_TRUE(tool.IsSame(original)) << what;
    ExpectSameDrawing(tool.m_TipDrawing, original.m_TipDrawing, what);
    ExpectSameDrawing(tool.m_HolderDrawing, original.m_HolderDrawing, what);
    EXPECT_EQ(tool.m_nDrawingPresent, 0) << what;
  };

  // Cut anywhere before its last tag ends, the file is damaged and read
  // not at all.
  const CString cut = folder.Child("cut.xml");
  // Counts the bytes up to and including the last closing bracket. Anything after it is not
  // markup, so the loop stops before a file that is already whole. Length 0 covers the empty file.
  const size_t complete = full.rfind('>') + 1;
  for (size_t length = 0; length < complete; ++length) {
    WriteAll(cut, full.substr(0, length));
    CTool tool = MillingTool();
    CXmlExchange exchange;
    EXPECT_FALSE(ReadToolDataXml(exchange, cut.GetString(), tool)) << length;
    expectUnchanged(tool, "cut");
    // One failure ends the test; otherwise the same fault could be reported for every remaining
    // length.
    if (HasFailure()) return;
  }

  // Contours without a tip: the expected-geometry message, nothing taken.
  WriteAll(path, DrawingFile(R"(<Contour NAME="Body"><Line XS="0" YS="0" XE="1" YE="1"/></Contour>
      <ToolData TYPE="6" DIAM="50"/>)"));
  CTool tool = MillingTool();
  CXmlExchange exchange;
  // The result is true although nothing was taken: the file itself could be read, and the lack of
  // a tip is told only by the message. The ToolData with diameter 50 is ignored too.
  EXPECT_TRUE(ReadToolDataXml(exchange, path.GetString(), tool));
  expectUnchanged(tool, "no tip");
  // Earlier damaged files may have left messages of their own, so only the last one is examined.
  ASSERT_FALSE(messages.Calls().empty());
  EXPECT_NE(messages.Calls().back().text.Find("did not contain the expected geometry"), -1);
}

TEST_F(ToolXmlTest, DrawingContoursSortIntoTipAndHolderOnce) {
  const CString xml = folder.Child("EM10.xml");
  WriteAll(xml, DrawingFile(std::string(kTipContour) +
                            R"(<Contour NAME="Shank"><Arc XS="0" YS="5" XC="0" YC="10" XE="0" YE="15" DIR="clw"/></Contour>
                               <Profile NAME="TIP"><Line XS="9" YS="9" XE="8" YE="8"/></Profile>)"));
  CTool tool = MillingTool();
  EXPECT_TRUE(tool.ReadDrawingXml(xml));
  // Names are matched without regard to case, and the first tip wins: the later TIP profile with
  // its line from (9, 9) goes to neither drawing. The spans that MillingTool started with are
  // replaced, not added to.
  ExpectSpans(tool.m_TipDrawing, Chain({C3dPoint(0, 0, 0), C3dPoint(4, 0, 0), C3dPoint(4, 2, 0)}), "tip");
  // A contour whose name is not the tip's goes to the holder, and DIR clw becomes direction 1.
  ExpectSpans(tool.m_HolderDrawing, {A(1, C3dPoint(0, 5, 0), C3dPoint(0, 10, 0), C3dPoint(0, 15, 0))}, "holder");
  EXPECT_TRUE(messages.Calls().empty());

  // Without a tip both drawings stay empty (the standard outline follows).
  WriteAll(xml, DrawingFile(R"(<Contour NAME="Shank"><Line XS="0" YS="0" XE="1" YE="1"/></Contour>)"));
  // The call fails and also empties both drawings, so neither the earlier tip nor the Shank
  // contour remains.
  EXPECT_FALSE(tool.ReadDrawingXml(xml));
  EXPECT_TRUE(tool.m_TipDrawing.IsEmpty());
  EXPECT_TRUE(tool.m_HolderDrawing.IsEmpty());
  EXPECT_FALSE(tool.ReadDrawingXml(folder.Child("missing.xml")));
}

TEST_F(ToolXmlTest, InchAttributesScaleLengthsButNotAngles) {
  const CString xml = folder.Child("T.xml");
  WriteAll(xml, DrawingFile(std::string(kTipContour) +
                                R"(<Attribute X="0" TAG="TIPRADIUS" DEFAULT="0.1"/>
                                   <Attribute X="0" TAG="PRIMARYANGLE" DEFAULT="93"/>
                                   <Text TEXT="&lt;ZOFFSET=0.5&gt;"/>)",
                            "inch"));
  CTool tool = TurningTool();
  EXPECT_TRUE(tool.ReadDrawingXml(xml));
  // 0.1 inch * 25.4 = 2.54 mm. The tool started at 0.4, so the value must come from the Attribute
  // element.
  EXPECT_NEAR(tool.m_dTipRadius, 2.54, 1e-9);
  // 0.5 inch * 25.4 = 12.7 mm, this time from a Text element whose content has the form name=value
  // in angle brackets.
  EXPECT_NEAR(tool.m_dZOffset, 12.7, 1e-9);
  // Scaled like a length, the angle would be 2362.2.
  EXPECT_EQ(tool.m_dPrimaryAngle, 93.0);
}

TEST_F(ToolXmlTest, TheCadProgramExportsOnlyAMissingOrOlderXml) {
  const CString dra = folder.Child("EM10.dra");
  const CString xml = folder.Child("EM10.xml");
  // The content is never read as a drawing, since the runner only pretends to export. What counts
  // is that the file exists and how old it is.
  WriteAll(dra, "drawing");
  runner.exportTo = xml;
  runner.exportText = DrawingFile(kTipContour);

  CTool tool = MillingTool();
  EXPECT_TRUE(tool.LoadDrawingFile(dra, xml));  // missing: exported
  ASSERT_EQ(runner.runs.size(), 1u);
  EXPECT_EQ(runner.runs[0], (std::vector<CString>{CFolder::GetProgramFiles("Velder.exe"), dra, "/exportxmltool"}));
  EXPECT_EQ(tool.m_TipDrawing.GetCount(), 2);

  namespace fs = std::filesystem;
  // Both ages are set relative to the drawing's own time, ten seconds either way, so the result
  // does not depend on how fast the test runs or how finely the file system stores times.
  const auto now = fs::last_write_time(dra.GetString());
  fs::last_write_time(xml.GetString(), now + std::chrono::seconds(10));
  EXPECT_TRUE(tool.LoadDrawingFile(dra, xml));  // newer: read as it is
  EXPECT_EQ(runner.runs.size(), 1u);

  fs::last_write_time(xml.GetString(), now - std::chrono::seconds(10));
  EXPECT_TRUE(tool.LoadDrawingFile(dra, xml));  // older: exported again
  EXPECT_EQ(runner.runs.size(), 2u);

  // No drawing and no XML: nothing started, nothing read.
  EXPECT_FALSE(tool.LoadDrawingFile(folder.Child("none.dra"), folder.Child("none.xml")));
  EXPECT_EQ(runner.runs.size(), 2u);
}

TEST_F(ToolXmlTest, NamedDrawingIsFoundInTheDrawingsFolder) {
  const char* saved = std::getenv("TESSALY_DATA_DIR");
  // Copied at once, because setenv below may invalidate the pointer that getenv returned.
  const std::string previous = saved ? saved : "";
  ASSERT_EQ(::setenv("TESSALY_DATA_DIR", folder.GetPath().GetString(), 1), 0);
  ASSERT_EQ(CFolder::Create(folder.Child("Drawings").GetString()), CFolder::Created);
  WriteAll(folder.Child("Drawings/EM10.xml"), DrawingFile(kTipContour));

  CTool tool = MillingTool();
  // Only the last part of the name counts, whether slashes or backslashes separate the folders, so
  // all three lead to Drawings/EM10.xml.
  for (const char* name : {"EM10", "../Drawings/EM10", "C:\\tools\\EM10"}) {
    tool.m_strDrawingName = name;
    EXPECT_TRUE(tool.LoadNamedDrawing()) << name;
  }
  // A name that is nothing but a step to the parent folder leaves no file name to look for and is
  // refused.
  tool.m_strDrawingName = "..";
  EXPECT_FALSE(tool.LoadNamedDrawing());
  EXPECT_TRUE(runner.runs.empty());  // no .dra: nothing to export

  // The environment belongs to the whole process, so later tests must find it as before. An empty
  // text stands for a variable that was not set.
  if (previous.empty())
    ::unsetenv("TESSALY_DATA_DIR");
  else
    ::setenv("TESSALY_DATA_DIR", previous.c_str(), 1);
}
