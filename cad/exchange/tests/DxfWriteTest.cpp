// Writing drawings as DXF files: the file's sections and table records, the
// settings that choose its form, failures that keep the old file, and the
// files read back by our reader and by an outside one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadexchange/DxfImport.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/DXFio.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/DimensionFlags.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderDimension.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderHatch.h"
#include "cadmodel/VelderNote.h"
#include "cadmodel/VelderPattern.h"
#include "cadmodel/VelderSpline.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPoint.h"
#include "cadmodel/VelderPolyline.h"
#include "cadmodel/VelderSettings.h"
#include "cadmodel/VelderText.h"
#include "core/CmdTarget.h"
#include "display/CLineType.h"
#include "ExchangeTestSupport.h"

namespace {

using namespace velder;

// Opened in binary mode so that line ends and zero bytes reach the tests unchanged, which the
// checks on binary files depend on. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The groups of an ASCII file as (code, value) pairs.
using GroupList = std::vector<std::pair<int, std::string>>;
// Cuts the text into lines, then pairs them: "0\r\nEOF\r\n" becomes the lines "0" and "EOF" and so
// the one group (0, "EOF"). The pairing goes by position alone, so a single missing line would
// shift all groups after it. A code that is not a number reads as 0.
GroupList Groups(const std::string& text) {
  GroupList out;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line feed still counts; the next start then lies past the end and
    // stops the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  // The bound i + 1 drops an unpaired line at the end.
  for (size_t i = 0; i + 1 < lines.size(); i += 2) out.emplace_back(std::atoi(lines[i].c_str()), lines[i + 1]);
  return out;
}

// The groups of the record that starts with 0 name and 2 recordName.
GroupList Record(const GroupList& groups, const char* name, const char* recordName) {
  // The first match wins. A table's heading (0 TABLE, 2 LAYER) and its records (0 LAYER, 2 name)
  // are told apart by the name argument.
  for (size_t i = 0; i + 1 < groups.size(); ++i) {
    if (groups[i].first != 0 || groups[i].second != name || groups[i + 1].second != recordName) continue;
    GroupList record;
    // The result starts with the name group and stops before the next 0 group, so the opening 0
    // group is not part of it.
    for (size_t j = i + 1; j < groups.size() && groups[j].first != 0; ++j) record.push_back(groups[j]);
    return record;
  }
  // No match gives an empty list, from which All also returns nothing. A test that expects a code
  // to be absent must therefore check first that the record exists.
  return {};
}

// Values keep their file order and repeats, so a run of dash lengths under code 49 can be compared
// as a whole.
std::vector<std::string> All(const GroupList& record, int code) {
  std::vector<std::string> out;
  for (const auto& [c, v] : record)
    if (c == code) out.push_back(v);
  return out;
}

// Compares the text exactly: "5.0" and "5.0000" are different values here.
int Count(const GroupList& groups, int code, const char* value) {
  int n = 0;
  for (const auto& [c, v] : groups) n += c == code && v == value;
  return n;
}

class DxfWriteTest : public exchangetest::DrawingTest {
 protected:
  // WriteDxf takes no arguments, so a test picks the form of the file through this profile
  // section, before it calls Write.
  void Setting(const char* entry, const char* value) {
    VelderSettings().Profile().WriteProfileString("Settings", entry, value);
  }
  // Returns the result of WriteDxf, which the tests expect to be 1 for a written file and 0 for a
  // failure. The target is set on a new CDXFio for each call.
  int Write(CVelderDoc& doc, const std::string& path) {
    CDXFio dxf;
    dxf.SetTarget(CDXFio::modeExport, &doc, path.c_str());
    return dxf.WriteDxf();
  }
  GroupList WriteAscii(CVelderDoc& doc, const char* name = "out.dxf") {
    const std::string path = PathOf(name);
    // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a
    // function that returns a list.
    EXPECT_EQ(Write(doc, path), 1);
    return Groups(ReadAll(path));
  }
};

// ---- The file's structure --------------------------------------------------------------

TEST_F(DxfWriteTest, AnEmptyDrawingGivesACompleteFile) {
  const GroupList g = WriteAscii(m_doc);
  // Fatal, because g.back() below is undefined on an empty list.
  ASSERT_FALSE(g.empty());
  std::vector<std::string> sections = All(g, 2);
  for (const char* s : {"HEADER", "TABLES", "BLOCKS", "ENTITIES"})
    EXPECT_EQ(Count(g, 2, s), 1) << s;
  for (const char* t : {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW"}) EXPECT_EQ(Count(g, 2, t), 1) << t;
  for (const char* v : {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"}) EXPECT_EQ(Count(g, 9, v), 1) << v;
  EXPECT_EQ(g.back(), (std::pair<int, std::string>(0, "EOF")));
  // Four sections and the four names found once above leave no room for a further section, and the
  // equal count of ENDSEC shows that they are closed.
  EXPECT_EQ(Count(g, 0, "SECTION"), 4);
  EXPECT_EQ(Count(g, 0, "ENDSEC"), 4);
  // The VIEW table holds only its count; the VPORT record is of release 12.
  const GroupList view = Record(g, "TABLE", "VIEW");
  // Compared as a whole list, so one extra group in the table would fail the test.
  EXPECT_EQ(view, (GroupList{{2, "VIEW"}, {70, "0"}}));
  const GroupList vport = Record(g, "VPORT", "*Active");
  // Code 100 marks subclasses, which came to DXF after release 12.
  EXPECT_TRUE(All(vport, 100).empty());
  // The grid is off: spacing 5.
  EXPECT_EQ(All(vport, 15), std::vector<std::string>{"5.0000"});
  // The comments, the units among them.
  EXPECT_EQ(Count(g, 999, "JEDNOSTKI::MM"), 1);
  // The trailing blank is part of the value, since Groups strips nothing but the line end.
  EXPECT_EQ(Count(g, 999, "Oryginalna nazwa rysunku: "), 1);
  m_doc.m_strTitle = "Rysunek1";
  EXPECT_EQ(Count(WriteAscii(m_doc), 999, "Oryginalna nazwa rysunku: Rysunek1"), 1);
}

TEST_F(DxfWriteTest, TablesRecordsAndNames) {
  // Two places turn the length into "12.50"; the tests that leave this setting alone expect four,
  // as in "5.0000".
  VelderSettings().Profile().WriteProfileInt("Settings", "DXF Output places", 2);
  // A dashed line type of length 12.5, a solid one, a hidden layer and two
  // layers of one name.
  auto* dashed = new CLineType();
  dashed->SetName("Kreska");
  dashed->SetPatternName("__ __");
  // A positive length is a dash and a negative one a gap. The pattern length in group 40 adds
  // their sizes: 10 + 2.5 = 12.5.
  const double dashes[] = {10.0, -2.5};
  dashed->SetPattern(2, dashes);
  m_doc.AddLineType(dashed, FALSE);
  auto* solid = new CLineType();
  solid->SetName("Ciągła");
  m_doc.AddLineType(solid, FALSE);
  auto* hidden = new CVelderLayer("Ukryta", 0xFF, 0, 0, 0, 0, 1, 0, 0, 0.0f);
  hidden->SetVisible(0);
  m_doc.AddLayer(hidden);
  auto* first = new CVelderLayer("NAME", 0xFF00, 1, 0, 0, 0, 1, 1, 0, 0.0f);
  auto* second = new CVelderLayer("NAME", 0xFF0000, 1, 0, 0, 0, 1, 1, 0, 0.0f);
  m_doc.AddLayer(first);
  m_doc.AddLayer(second);
  auto* line = new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0));
  // The line goes on the second of the two layers named NAME, so that the layer name it writes
  // shows which record it is matched to.
  line->SetAttributes(0.0, nullptr, second, -1);
  m_doc.AddEntity(line);

  const GroupList g = WriteAscii(m_doc, "tables.dxf");
  const GroupList kreska = Record(g, "LTYPE", "Kreska");
  EXPECT_EQ(All(kreska, 40), std::vector<std::string>{"12.50"});
  EXPECT_EQ(All(kreska, 49), (std::vector<std::string>{"10.00", "-2.50"}));
  EXPECT_EQ(All(kreska, 73), std::vector<std::string>{"2"});
  // Non-ASCII letters leave the name.
  const GroupList ciagla = Record(g, "LTYPE", "Ciga");
  // Without this check a missing record would pass the test for no 49 groups below.
  ASSERT_FALSE(ciagla.empty());
  EXPECT_EQ(All(ciagla, 73), std::vector<std::string>{"0"});
  // The solid type's length is expected as "0.0" even with two places set.
  EXPECT_EQ(All(ciagla, 40), std::vector<std::string>{"0.0"});
  EXPECT_TRUE(All(ciagla, 49).empty());
  // Bit 1 of a layer's flags means frozen, which is how the hidden layer is written.
  EXPECT_EQ(All(Record(g, "LAYER", "Ukryta"), 70), std::vector<std::string>{"1"});
  EXPECT_FALSE(Record(g, "LAYER", "NAME").empty());
  // The name converter numbers a taken name (its numbering starts at 02).
  EXPECT_FALSE(Record(g, "LAYER", "NAME02").empty());
  // Layers are matched by name: the entity on the second refers to the first.
  EXPECT_EQ(Count(g, 8, "NAME"), 1);
  EXPECT_EQ(Count(g, 8, "NAME02"), 0);
}

// Every name an entity writes is defined by a table record: the default
// line type, layer and style too.
TEST_F(DxfWriteTest, DefaultNamesHaveTheirRecords) {
  auto* bare = new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(5, 5, 0));  // no layer, no line type
  m_doc.AddEntity(bare);
  Add<CVelderText>(C3dPoint(1, 1, 0), "Bez stylu", 0, 1);
  const GroupList g = WriteAscii(m_doc);
  // Code 0 with LTYPE counts records; the table's own heading is 0 TABLE.
  EXPECT_EQ(Count(g, 0, "LTYPE") >= 1, true);
  EXPECT_FALSE(Record(g, "LAYER", "DEFAULT").empty());
  EXPECT_FALSE(Record(g, "STYLE", "STANDARD").empty());
  // Either spelling of the name is accepted, in any group 2 of the file.
  bool solid = false;
  for (const auto& [c, v] : g) solid |= c == 2 && (v == "SOLID" || v == "Solid");
  EXPECT_TRUE(solid);
}

TEST_F(DxfWriteTest, InchesScaleTheLengths) {
  m_doc.m_nUnits = 1;
  m_doc.m_dScale = 1.0;
  Add<CVelderLine>(C3dPoint(0, 0, 0), C3dPoint(25.4, 0, 0));
  const GroupList g = WriteAscii(m_doc);
  EXPECT_EQ(Count(g, 999, "JEDNOSTKI::INCH"), 1);
  // The write also stores the document's unit in the settings. The default of 0 makes a missing
  // entry fail.
  EXPECT_EQ(VelderSettings().Profile().GetProfileInt("Settings", "DXF OutputFile Units", 0), 1u);
  // Group 11 is the x of the line's end: 25.4 mm / 25.4 = 1.0000 inch.
  bool found = false;
  for (size_t i = 0; i < g.size(); ++i)
    if (g[i] == std::pair<int, std::string>(0, "LINE"))
      for (size_t j = i + 1; j < g.size() && g[j].first != 0; ++j)
        if (g[j].first == 11) found = g[j].second == "1.0000";
  EXPECT_TRUE(found);
}

TEST_F(DxfWriteTest, BinaryFilesHaveNoCommentsAndEndAtTheEofTerminator) {
  Setting("DXF Format", "Binary");
  Add<CVelderLine>(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0));
  const std::string path = PathOf("binary.dxf");
  ASSERT_EQ(Write(m_doc, path), 1);
  const std::string bytes = ReadAll(path);
  // Fatal, so that size() - 5 below cannot wrap around on a short file.
  ASSERT_GE(bytes.size(), 30u);
  // The sentinel is 22 bytes long with its closing zero byte, so its length is given; a string
  // built from the pointer alone would stop before that byte.
  EXPECT_EQ(bytes.compare(0, 22, std::string(CDXFio::BinarySentinel(), 22)), 0);
  // The length 5 is needed here too, as the literal starts with a zero byte. That byte ends the
  // group code 0, and the last one terminates the value EOF.
  EXPECT_EQ(bytes.substr(bytes.size() - 5), std::string("\0EOF\0", 5));
  EXPECT_EQ(bytes.find("JEDNOSTKI"), std::string::npos);
}

// A write that fails keeps the old file whole and says why.
TEST_F(DxfWriteTest, AFailedWriteKeepsTheOldFile) {
  const std::string path = PathOf("kept.dxf");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the writes below.
  std::ofstream(path, std::ios::binary) << "old contents";
  const std::string missing = PathOf("no such folder/x.dxf");
  EXPECT_EQ(Write(m_doc, missing), 0);
  EXPECT_NE(m_doc.m_nPendingMessage, 0);
  EXPECT_EQ(ReadAll(path), "old contents");
  // A successful write replaces it.
  EXPECT_EQ(Write(m_doc, path), 1);
  EXPECT_NE(ReadAll(path), "old contents");
}

// ---- Commands -------------------------------------------------------------------------------

TEST_F(DxfWriteTest, ExportCommandStatesAndTheQueryCommand) {
  CCmdUI entities, symbols;
  m_doc.OnUpdateNeedsEntities(&entities);
  m_doc.OnUpdateNeedsSymbols(&symbols);
  EXPECT_FALSE(entities.m_bEnabled);
  EXPECT_FALSE(symbols.m_bEnabled);
  Add<CVelderLine>(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0));
  m_doc.AddSymbol(new CVelderSymbol("S", C3dPoint(), 1.0));
  // The same two objects are passed again, so the handlers must turn the earlier disabled state
  // back on.
  m_doc.OnUpdateNeedsEntities(&entities);
  m_doc.OnUpdateNeedsSymbols(&symbols);
  EXPECT_TRUE(entities.m_bEnabled);
  EXPECT_TRUE(symbols.m_bEnabled);
  // Starts with one bit set; the command must widen it to the 17 lowest bits, 0x1FFFF.
  m_doc.m_ToolMode[kToolQueryChange] = 1;
  m_doc.OnQueryAllTypes();
  EXPECT_EQ(m_doc.m_ToolMode[kToolQueryChange], 0x1FFFF);
}

// ---- Read back ----------------------------------------------------------------------------

class DxfRoundTripTest : public DxfWriteTest {
 protected:
  // A drawing of every kind the reader brings back, with a nested symbol
  // inserted plainly and mirrored.
  void Fill() {
    // Five decimals on purpose: at four places x is written as 1.2346, which is 0.00004 off and
    // within the tolerance of 0.00005 used when reading back.
    Add<CVelderLine>(C3dPoint(1.23456, 2, 0), C3dPoint(30, 40.5, 0));
    // A quarter circle around the origin, from (10, 0) to (0, 10); the read-back test checks these
    // ends.
    Add<CVelderArc>(2, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 10, 0));
    Add<CVelderCircle>(C3dPoint(50, 50, 0), 20.0);
    Add<CVelderPoint>(C3dPoint(7, 8, 0));
    auto* text = Add<CVelderText>(C3dPoint(5, 60, 0), "Tekst próbny", 0, 1);
    text->SetStyleEx(m_doc.GetTextStyle(0), 0);
    auto* contour = Add<CVelderPolyline>(C3dPoint(0, 0, 0));
    contour->AddSpan(new CVelderLine(C3dPoint(100, 0, 0), C3dPoint(120, 0, 0)));
    contour->AddSpan(new CVelderLine(C3dPoint(120, 0, 0), C3dPoint(120, 20, 0)));
    auto* inner = new CVelderSymbol("Inner", C3dPoint(), 1.0);
    inner->AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(3, 0, 0)));
    m_doc.AddSymbol(inner);
    auto* outer = new CVelderSymbol("Outer", C3dPoint(), 1.0);
    outer->AddEntity(new CVelderCircle(C3dPoint(0, 0, 0), 4.0));
    // This insert belongs to Outer and not to the drawing, so the drawing itself holds two
    // inserts, the plain one and the mirrored one.
    outer->AddEntity(new CVelderSymCall(inner, C3dPoint(1, 1, 0), 0.0, 1.0));
    m_doc.AddSymbol(outer);
    Add<CVelderSymCall>(outer, C3dPoint(200, 0, 0), 0.0, 1.0);
    auto* mirrored = Add<CVelderSymCall>(outer, C3dPoint(250, 0, 0), 0.5, 2.0);
    mirrored->SetMirror(1);
  }

};

TEST_F(DxfRoundTripTest, OurReaderReadsEveryKindBack) {
  Fill();
  for (const char* form : {"Asciiz", "Binary"}) {
    Setting("DXF Format", form);
    const std::string path = PathOf("round.dxf");
    ASSERT_EQ(Write(m_doc, path), 1) << form;
    CDxfImportOptions options;
    options.units = 0;
    // Polylines stay whole: the contour has to come back as one polyline, and its two spans must
    // not add to the count of lines.
    options.expandPolylines = 0;
    CDxfReadResult result;
    auto back = ReadDxfDrawing(path.c_str(), options, result);
    // Fatal, as the result is dereferenced below.
    ASSERT_TRUE(back);
    EXPECT_EQ(result.result, 1) << form;
    EXPECT_EQ(result.damagedLines, 0) << form;
    std::map<int, int> kinds = Kinds(*back);
    EXPECT_EQ(kinds[kTypeLine], 1) << form;
    EXPECT_EQ(kinds[kTypeArc], 1) << form;
    EXPECT_EQ(kinds[kTypeCircle], 1) << form;
    EXPECT_EQ(kinds[kTypePoint], 1) << form;
    EXPECT_EQ(kinds[kTypeText], 1) << form;
    EXPECT_EQ(kinds[kTypePolyline], 1) << form;
    // A kind that did not come back counts as 0, because the map's index operator adds a missing
    // key with that value.
    EXPECT_EQ(kinds[kTypeSymbolInsert], 2) << form;
    EXPECT_EQ(back->m_Symbols.GetCount(), 2) << form;
    for (const CVelderData* e : back->m_Entities) {
      if (!e->IsLive()) continue;
      if (e->Identify() == kTypeLine) {
        EXPECT_NEAR(e->GetStartPoint().x, 1.23456, 0.00005) << form;
        EXPECT_NEAR(e->GetEndPoint().y, 40.5, 0.00005) << form;
      }
      if (e->Identify() == kTypeArc) {
        EXPECT_NEAR(e->GetStartPoint().x, 10, 0.00005) << form;
        EXPECT_NEAR(e->GetEndPoint().y, 10, 0.00005) << form;
      }
      if (e->Identify() == kTypeText) {
        // Text contents keep their Polish letters, unlike the line type names in the table
        // records.
        EXPECT_EQ(static_cast<const CVelderText*>(e)->GetText(), "Tekst próbny") << form;
      }
      if (e->Identify() == kTypeSymbolInsert) {
        const auto* insert = static_cast<const CVelderSymCall*>(e);
        // Fatal, because the next check calls through this pointer.
        ASSERT_TRUE(insert->GetSymbol());
        EXPECT_EQ(insert->GetSymbol()->GetName(), "Outer");
      }
    }
  }
}

// The model-space entities the writer wrote, by kind ("KIND=n,..."): the
// 0-groups of ENTITIES without a polyline's vertices and end.
std::string EntityCounts(const GroupList& g) {
  // The map sorts the kinds by name, so the same entities give the same text in whatever order
  // they were written, such as "CIRCLE=1,LINE=2".
  std::map<std::string, int> counts;
  bool inside = false;
  for (size_t i = 0; i < g.size(); ++i) {
    // The section's name follows its 0 SECTION group, so counting starts after that group.
    // Entities inside symbols lie in BLOCKS and are left out.
    if (g[i].first == 2 && i > 0 && g[i - 1].second == "SECTION") inside = g[i].second == "ENTITIES";
    // Cleared before the count below, so ENDSEC is not taken for an entity.
    if (g[i].first == 0 && g[i].second == "ENDSEC") inside = false;
    if (inside && g[i].first == 0 && g[i].second != "VERTEX" && g[i].second != "SEQEND")
      ++counts[g[i].second];
  }
  std::string text;
  for (const auto& [kind, n] : counts) text += (text.empty() ? "" : ",") + kind + "=" + std::to_string(n);
  return text;
}

// An outside reader (Debian's python3-ezdxf) reads the files and audits
// them without errors or fixes, with the counts the writer wrote: every
// kind, nested and mirrored symbols, ASCII and binary, millimetres and
// inches.
TEST_F(DxfRoundTripTest, OutsideReaderAcceptsTheFiles) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3-ezdxf is not installed";
  Fill();
  auto* hatch = new CVelderHatch(1);
  // Each edge starts where the one before it ends, and the last returns to (0, -50), which closes
  // a square of side 10.
  CVelderLine edges[] = {CVelderLine(C3dPoint(0, -50, 0), C3dPoint(10, -50, 0)),
                         CVelderLine(C3dPoint(10, -50, 0), C3dPoint(10, -40, 0)),
                         CVelderLine(C3dPoint(10, -40, 0), C3dPoint(0, -40, 0)),
                         CVelderLine(C3dPoint(0, -40, 0), C3dPoint(0, -50, 0))};
  for (CVelderLine& edge : edges) hatch->AddBoundary(&edge);
  hatch->SetAttributes(0.0, m_doc.GetCurrentLineType(), m_doc.GetCurrentLayer(), -1);
  m_doc.AddEntity(hatch);
  auto* note = Add<CVelderNote>(C3dPoint(0, 100, 0), C3dPoint(10, 110, 0), C3dPoint(12, 110, 0));
  note->SetText("Uwaga");
  auto* spline = Add<CVelderSpline>();
  spline->AddFitPoint(C3dPoint(0, 0, 0), 0, 0);
  spline->AddFitPoint(C3dPoint(10, 5, 0), 0, 0);
  spline->AddFitPoint(C3dPoint(20, 0, 0), 0, 0);
  Add<CVelderAttribute>(C3dPoint(0, 120, 0), "TAG|Pytanie|Wartość", 0, 1, 0, 0);
  auto* pattern = Add<CVelderPattern>(C3dPoint(0, 0, 0));
  pattern->AddPoint(C3dPoint(1, 2, 0));
  pattern->AddPoint(C3dPoint(3, 4, 0));
  auto* dimension = new CVelderDimension();
  C3dPoint from(0, -80, 0), to(100, -80, 0), value(50, -60, 0);
  // Fatal, so a dimension whose layout failed is never added to the drawing.
  ASSERT_TRUE(dimension->LayoutLinear(kDimHorizontal, &from, &to, &value, 0, 1, 2.5, 1, 0.5, 1,
                                      static_cast<int>(DIM_ARROW_FILLED | DIM_EXT_LINES), 0, nullptr, &m_doc));
  dimension->SetAttributes(0.0, m_doc.GetCurrentLineType(), m_doc.GetCurrentLayer(), -1);
  m_doc.AddEntity(dimension);
  std::string args;
  for (int inches : {0, 1}) {
    m_doc.m_nUnits = inches;
    // Taken once for each unit, from the ASCII file, since Groups cannot split a binary one.
    // "Asciiz" must therefore stay first in the list; the binary file is held to the same counts.
    std::string counts;
    for (const char* form : {"Asciiz", "Binary"}) {
      Setting("DXF Format", form);
      // The names differ by unit and form, as in outside0Asciiz.dxf, because all four files must
      // still exist when the script runs after the loops.
      const std::string path = PathOf(("outside" + std::to_string(inches) + form + ".dxf").c_str());
      ASSERT_EQ(Write(m_doc, path), 1);
      if (counts.empty()) counts = EntityCounts(Groups(ReadAll(path)));
      // The script gets a path and its counts in turn, parted by blanks, so neither may contain
      // one.
      args += " " + path + " " + counts;
    }
  }
  // Guards against empty counts, with which the script would have nothing to compare.
  EXPECT_NE(args.find("INSERT="), std::string::npos);
  const std::string command = "/usr/bin/python3 " TESSALY_TEST_DATA "/check_dxf.py" + args;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace
