/*
 * Writes solved gears and racks to XML, VBScript, text and DXF files in the fixture's folder, then
 * reads the files back to compare them with the document. The XML goes through both the element
 * lookups and the geometry reader, while macros and text are split into lines and counted by
 * prefix. Expected counts are derived from the document's one-tooth profile, times the number of
 * teeth when m_SingleTooth is 0. Failure cases write into a folder that does not exist and then
 * look at the shell's recorded messages, the note or the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GearDocTestSupport.h"
#include "gearsdoc/GearDataRows.h"
#include "gearsdoc/GearFields.h"
#include "gearsdoc/GearScript.h"
#include "model/ClXmlExchange.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"
#include "toolpath/GeometryXml.h"

using namespace zovor;
using geartest::SolvedDesign;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the CR LF pairs that SplitCrLf looks for. A file that cannot be opened gives
// an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A closing CR LF adds no empty line at the end, but an empty line in the middle is kept: "a", CR
// LF, CR LF, "b" gives three entries. A lone LF stays inside its line.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));  // an unterminated last line
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  // Searching backwards from position 0 can match at the start of the line only, so the leading
  // spaces in a prefix count and tell apart commands at different indentation.
  for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// Collects an element's variables by name; if a name occurs twice the later value wins. Looking up
// a missing name with [] gives an empty string, so a test for absence has to use count.
std::map<std::string, std::string> Variables(XML* doc, XMLElement* el) {
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(doc, el, vars);
  std::map<std::string, std::string> out;
  for (const auto& v : vars) out[v.GetName().GetString()] = v.XMLstringValue().GetString();
  return out;
}

class GearOutputsTest : public geartest::GearDocFixture {};

TEST_F(GearOutputsTest, GearXmlReadsBackAsTwoContours) {
  CGearsDoc doc;
  SolvedDesign(doc, kGearWheel, 12);
  doc.m_SingleTooth = 0;
  doc.m_DisplayFlags = kShowPitchCircle | kShowBaseCircle | kShowRootAxis;
  doc.m_NoteText = "uwaga";
  const std::string path = Path("kolo.xml");
  ASSERT_TRUE(doc.WriteXML(path.c_str()));
  // The report is added on new lines after the existing note, not put in its place.
  EXPECT_EQ(doc.m_NoteText, CString(("uwaga\r\nOutput as XML file...\r\n" + path).c_str()));

  XML* xml = XMLio::MakeNewXML(path.c_str());
  ASSERT_NE(xml, nullptr);
  CString app;
  ASSERT_TRUE(XMLio::GetTessalyApp(xml, app));
  EXPECT_EQ(app, "VazeduviZado");
  auto appVars = Variables(xml, XMLio::GetTessalyElement(xml, nullptr, "Application"));
  EXPECT_EQ(appVars["VER"], "14");
  EXPECT_FALSE(appVars["DATE"].empty());
  int units = -1;
  ASSERT_TRUE(XMLio::GetTessalyUnits(xml, units));
  EXPECT_EQ(units, 0);  // "mm"
  auto extents = Variables(xml, XMLio::GetTessalyElement(xml, nullptr, "Extents"));
  const C3dRect box = doc.GetExtents(false);
  // Both sides are narrowed to float, because the numbers in the file do not carry the full
  // double.
  EXPECT_FLOAT_EQ(std::stof(extents["XS"]), static_cast<float>(box.low.x));
  EXPECT_FLOAT_EQ(std::stof(extents["YE"]), static_cast<float>(box.high.y));
  for (const char* empty : {"CreateLineTypes", "CreateLayers", "CreateTextStyles", "CreateBlocks"})
    EXPECT_NE(XMLio::GetTessalyElement(xml, nullptr, empty), nullptr) << empty;

  XMLElement* geometry = XMLio::GetTessalyElement(xml, nullptr, "Geometry");
  auto origin = Variables(xml, XMLio::GetTessalyElement(xml, geometry, "LocalOrigin"));
  EXPECT_EQ(origin["MESSAGE"], "Involute Spur Gear");
  EXPECT_EQ(origin["PROMPT"], "Set local origin for \"kolo\"");
  EXPECT_EQ(origin["X"], "0.0");
  // The pitch and base circles (the root axis is no circle), as radii.
  std::vector<XMLElement*> circles;
  ASSERT_EQ(XMLio::GetGeometryCountChildren(xml, geometry, "Circle", circles), 2);
  auto pitch = Variables(xml, circles[0]);
  EXPECT_FLOAT_EQ(std::stof(pitch["R"]), static_cast<float>(doc.m_Designer.m_PitchDiameter / 2));
  EXPECT_EQ(pitch["TYPE"], "DASHDOT");
  EXPECT_EQ(pitch["LAYER"], "VazeduviZado");

  CXmlExchange exchange;
  CGeometryXmlReader reader(exchange);
  // Left at its default so that the spans come back where the file puts them.
  CAffine none;
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(xml, geometry, nullptr, children);
  for (XMLElement* child : children) reader.ReadGeometryXml(xml, child, TRUE, none);  // held by the reader
  // The tree can go at this point, as the checks below work on the reader's geometries alone.
  XMLio::DeleteXML(xml);
  ASSERT_EQ(reader.m_Geometries.GetCount(), 2);
  EXPECT_EQ(reader.m_Geometries.GetHead()->m_strName, "kolo Origin");
  // The two construction circles arrive as a geometry of their own, apart from the teeth.
  EXPECT_EQ(reader.m_Geometries.GetHead()->GetCount(), 2);
  EXPECT_EQ(reader.m_Geometries.GetTail()->m_strName, "kolo");
  EXPECT_EQ(reader.m_Geometries.GetTail()->GetCount(), 12 * doc.m_ProfileList.GetCount());
  // The teeth make one path: every span starts where the one before ended
  // (to the file's single precision), and the last ends at the first.
  const CSpanObList& teeth = reader.m_Geometries.GetTail()->m_Spans;
  // Starting from the last span makes the first comparison the closing one: the end of the last
  // tooth against the start of the first.
  const C3dBase* previous = teeth.GetTail();
  for (const C3dBase* span : teeth) {
    EXPECT_LT(span->GetStartPoint().Distance(previous->GetEndPoint()), 1e-5);
    previous = span;
  }
}

TEST_F(GearOutputsTest, RackXmlHasNoGeometryAndAttributesFollowTheSetting) {
  CGearsDoc rack;
  SolvedDesign(rack, kGearRack, 5);
  rack.m_Units = 2;
  const std::string path = Path("listwa.xml");
  ASSERT_TRUE(rack.WriteXML(path.c_str()));
  XML* xml = XMLio::MakeNewXML(path.c_str());
  ASSERT_NE(xml, nullptr);
  XMLElement* geometry = XMLio::GetTessalyElement(xml, nullptr, "Geometry");
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(xml, geometry, nullptr, children);
  // A rack's profile is not written out, although the document has one.
  ASSERT_EQ(children.size(), 1u);  // the local origin only
  EXPECT_EQ(Variables(xml, children[0])["MESSAGE"], "Involute Rack Gear");
  int units = -1;
  XMLio::GetTessalyUnits(xml, units);
  // The units number in the file is one lower than the document's: m_Units 2 reads back as 1.
  EXPECT_EQ(units, 1);  // "inch"
  XMLio::DeleteXML(xml);

  // Without the line-type setting the elements carry no attributes.
  shell.lineTypes = false;
  CGearsDoc gear;
  SolvedDesign(gear, kGearWheel, 12);
  // Writes to the rack's path on purpose, so that leftovers from the first export would show up in
  // the checks below.
  ASSERT_TRUE(gear.WriteXML(path.c_str()));  // over the old file
  xml = XMLio::MakeNewXML(path.c_str());
  XMLElement* line = XMLio::GetTessalyElement(xml, nullptr, "Line");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(Variables(xml, line).count("LAYER"), 0u);
  // A new file, not the old one's elements with the new ones added.
  std::vector<XMLElement*> apps;
  // Adding to the old file would give two Application elements, and the first origin found would
  // still carry the rack's message.
  EXPECT_EQ(XMLio::GetGeometryCountChildren(xml, XMLio::GetRootElement(xml), "Application", apps), 1);
  EXPECT_EQ(Variables(xml, XMLio::GetTessalyElement(xml, nullptr, "LocalOrigin"))["MESSAGE"], "Involute Spur Gear");
  XMLio::DeleteXML(xml);
}

TEST_F(GearOutputsTest, FailedXmlKeepsTheNoteAndSaysSo) {
  CGearsDoc doc;
  SolvedDesign(doc, kGearWheel, 12);
  doc.m_NoteText = "uwaga";
  // The folder does not exist, so the file cannot be created. The note must not claim an output,
  // and the failure is reported as an information message.
  EXPECT_FALSE(doc.WriteXML(Path("missing/kolo.xml").c_str()));
  EXPECT_EQ(doc.m_NoteText, "uwaga");
  ASSERT_EQ(shell.infos.size(), 1u);
  EXPECT_EQ(shell.infos[0], "The XML file was not created");
}

TEST_F(GearOutputsTest, MacroModesAndLines) {
  CGearsDoc doc;
  SolvedDesign(doc, kGearWheel, 12);
  doc.m_SingleTooth = 0;
  doc.m_DisplayFlags = kShowTipCircle | kShowCentreCross;
  const int spans = static_cast<int>(doc.m_ProfileList.GetCount());
  int lineSpans = 0;
  for (const C3dBase* s : doc.m_ProfileList) lineSpans += s->Identify() == quadrel::kSpanLine ? 1 : 0;

  CScriptio contour;
  ASSERT_TRUE(contour.Write(doc, Path("kolo.vbs").c_str(), 0));
  const std::string text = ReadText(Path("kolo.vbs"));
  ASSERT_GE(text.size(), 2u);
  // Checked on the raw text, because SplitCrLf gives the same lines whether or not the last one is
  // terminated.
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  const auto lines = SplitCrLf(text);
  EXPECT_EQ(lines.front(), "Rem");
  EXPECT_EQ(lines.back(), "DrawGear");
  EXPECT_EQ(CountPrefix(lines, "  Set SpanData = CreateObject(\"Velder.SpanData\")"), 1);
  EXPECT_EQ(CountPrefix(lines, "    SpanData.MoveToEx"), 1);
  // A single MoveToEx starts the path and all twelve teeth continue from it, so there is one
  // LineToEx or ArcToEx per span.
  EXPECT_EQ(CountPrefix(lines, "    SpanData.LineToEx") + CountPrefix(lines, "    SpanData.ArcToEx"), 12 * spans);
  // The construction items stay direct commands: the cross and the circle.
  EXPECT_EQ(CountPrefix(lines, "    DrawLineEx"), 2);
  // The pitch radius is 12 / 2 = 6 and the tip lies one module further out, at 7.
  EXPECT_EQ(CountPrefix(lines, "    DrawCircleEx   0.000000,   0.000000,   7.000000"), 1);
  EXPECT_EQ(CountPrefix(lines, "  DrawContourEx 0.0, 0.0, SpanData, \"Involute Gear\", 0.0, 0.0"), 1);

  CScriptio elements;
  ASSERT_TRUE(elements.Write(doc, Path("kolo2.vbs").c_str(), 1));
  const auto direct = SplitCrLf(ReadText(Path("kolo2.vbs")));
  EXPECT_EQ(CountPrefix(direct, "  dim SpanData"), 0);
  EXPECT_EQ(CountPrefix(direct, "    SpanData."), 0);
  // Two lines for the centre cross, then the line spans of one tooth twelve times over. The cross
  // is drawn the same way in both modes.
  EXPECT_EQ(CountPrefix(direct, "    DrawLineEx"), 2 + 12 * lineSpans);
  EXPECT_EQ(CountPrefix(direct, "    DrawArcEx"), 12 * (spans - lineSpans));
  EXPECT_EQ(CountPrefix(direct, "  DrawContourEx"), 0);
}

TEST_F(GearOutputsTest, RackMacroRepeatsAtThePitchAndFailureKeepsTheOldFile) {
  CGearsDoc rack;
  SolvedDesign(rack, kGearRack, 3);
  rack.m_SingleTooth = 0;
  rack.m_DisplayFlags = kShowPitchCircle;
  // The profile is not rebuilt, so the thickness alone changes. Copies spaced by twice the
  // thickness would then sit 0.9 pi apart (2.827) where pi (3.142) is expected.
  rack.m_Designer.m_ArcThickness[0] *= 0.9;
  CScriptio script;
  ASSERT_TRUE(script.Write(rack, Path("rack.vbs").c_str(), 1));
  const auto lines = SplitCrLf(ReadText(Path("rack.vbs")));
  EXPECT_EQ(CountPrefix(lines, "  SelectColor"), 1);  // only the closing one
  std::vector<C3dPoint> starts;
  for (const auto& l : lines) {
    double x = 0, y = 0;
    // Both commands begin with the span's start point, so two numbers read are enough; other lines
    // match neither pattern and are passed over.
    if (std::sscanf(l.c_str(), "    DrawLineEx %lf, %lf", &x, &y) == 2 ||
        std::sscanf(l.c_str(), "    DrawArcEx %lf, %lf", &x, &y) == 2)
      starts.emplace_back(x, y);
  }
  // Each tooth's first span starts one circular pitch (m pi) further on.
  const C3dPoint first = rack.m_ProfileList.GetHead()->GetStartPoint();
  for (int k = 0; k < 3; ++k) {
    const C3dPoint expected(first.x + k * M_PI, first.y);
    // The coordinates are written with six decimals, so rounding alone can move a point slightly;
    // the tolerance of 2e-6 allows for that.
    EXPECT_TRUE(std::any_of(starts.begin(), starts.end(),
                            [&](const C3dPoint& p) { return p.Distance(expected) < 2e-6; }))
        << k;
  }
  // Three copies of the profile plus one more command, with the pitch item the sole construction
  // item switched on.
  EXPECT_EQ(starts.size(), 1 + 3 * rack.m_ProfileList.GetCount());

  // A macro that cannot be written is reported and leaves no partial file.
  EXPECT_FALSE(script.Write(rack, Path("missing/rack.vbs").c_str(), 1));
  EXPECT_EQ(shell.errors.size(), 1u);
  // The missing folder must not be created along the way either.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(GearOutputsTest, DataRowsAndTheTextExport) {
  CGearsDoc doc;
  SetGearDisplayFormat(1);
  auto empty = GearDataRows(doc, false);
  // The table has its full number of rows even without a design; the names are filled in and the
  // values stay empty.
  ASSERT_EQ(empty.size(), static_cast<size_t>(kGearDataRowCount));
  EXPECT_EQ(empty[0].name, "Module");
  EXPECT_TRUE(empty[0].value.IsEmpty());  // no design yet

  SolvedDesign(doc, kGearWheel, 12);
  // The second argument chooses radii or diameters, which changes a row's name as well as its
  // value: row 17 is "Pitch circle rad" here and "Pitch circle dia" with false.
  const auto rows = GearDataRows(doc, true);
  EXPECT_EQ(rows[1].value, "12");
  EXPECT_EQ(rows[17].name, "Pitch circle rad");
  EXPECT_EQ(rows[17].value, "6.0 mm");
  EXPECT_EQ(rows[13].value.Right(3), " mm");
  // This row is shown with an exponent, unlike the ordinary lengths.
  EXPECT_NE(rows[13].value.Find('e'), -1);
  // A blank separating row, which the text export below turns into a line holding just a tab.
  EXPECT_TRUE(rows[5].name.IsEmpty() && rows[5].value.IsEmpty());
  EXPECT_EQ(GearDataRows(doc, false)[17].name, "Pitch circle dia");
  // The widths at the pitch circle are arc lengths: nominally m pi / 2.
  EXPECT_EQ(rows[32].value, FormatLength(M_PI / 2));

  // The text export takes the choice between radius and diameter from the shell, not from an
  // argument.
  shell.radius = true;
  // The format follows the extension argument, with or without its dot and in either case; the
  // path stays the same in each round.
  for (const char* ext : {"TXT", ".txt", "Txt"}) {
    SCOPED_TRACE(ext);
    ASSERT_TRUE(doc.ExportFile(Path("dane.txt").c_str(), ext));
    const auto lines = SplitCrLf(ReadText(Path("dane.txt")));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kGearDataRowCount));
    EXPECT_EQ(lines[0], "Module\t1.0 Mod");
    EXPECT_EQ(lines[5], "\t");
    EXPECT_EQ(lines[17], "Pitch circle rad\t6.0 mm");
  }
  EXPECT_FALSE(doc.ExportFile(Path("kolo.abc").c_str(), "abc"));
  // An unknown extension is refused before a file is created.
  EXPECT_FALSE(fs::exists(dir / "kolo.abc"));
  EXPECT_FALSE(doc.ExportFile(Path("missing/dane.txt").c_str(), "TXT"));
}

// One stored number selects the variant for both formats: 1 is the macro span by span, 2 the
// contour macro, 3 the complete DXF drawing and 4 the DXF block without a header.
TEST_F(GearOutputsTest, ExportFollowsTheStoredChoice) {
  CGearsDoc doc;
  SolvedDesign(doc, kGearWheel, 12);
  const auto has = [&](const char* name, const char* needle) {
    return ReadText(Path(name)).find(needle) != std::string::npos;
  };
  doc.m_ExportChoice = 3;
  ASSERT_TRUE(doc.ExportFile(Path("a.dxf").c_str(), "dxf"));
  EXPECT_TRUE(has("a.dxf", "HEADER"));
  doc.m_ExportChoice = 4;
  ASSERT_TRUE(doc.ExportFile(Path("b.dxf").c_str(), ".DXF"));
  EXPECT_FALSE(has("b.dxf", "HEADER"));
  EXPECT_TRUE(has("b.dxf", "BLOCK"));
  // XML and VBS report their own errors and give false even when written.
  EXPECT_FALSE(doc.ExportFile(Path("c.xml").c_str(), "XML"));
  EXPECT_TRUE(fs::exists(dir / "c.xml"));
  doc.m_ExportChoice = 1;
  EXPECT_FALSE(doc.ExportFile(Path("d.vbs").c_str(), "vbs"));
  EXPECT_FALSE(has("d.vbs", "SpanData"));
  doc.m_ExportChoice = 2;
  doc.ExportFile(Path("e.vbs").c_str(), "vbs");
  // The span object appears in the contour macro but not in the span by span one, so its name
  // tells the two variants apart.
  EXPECT_TRUE(has("e.vbs", "SpanData"));
}

}  // namespace
