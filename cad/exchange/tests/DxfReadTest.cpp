// Reading DXF files into a drawing: the file forms, sections, tables and
// blocks, the entity readers and damaged files. Every file is written by
// the test itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cadentities/CadEntityClasses.h"
#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadexchange/DxfImport.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderHatch.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPolyline.h"
#include "cadmodel/VelderText.h"
#include "cadmodel/Viewport.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/UiSeams.h"
#include "display/CLineType.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Affine.h"
#include "ExchangeTestSupport.h"

namespace {

using namespace velder;

// Groups as ASCII lines; the line end is chosen when the file is written.
struct Groups {
  std::vector<std::string> lines;
  // Taking any text as the value lets a test put a bad number under a real code, such as "1.5." or
  // "nan".
  Groups& operator()(int code, const std::string& value) {
    lines.push_back(std::to_string(code));
    lines.push_back(value);
    return *this;
  }
  // Seventeen digits bring back the same double when the text is parsed; the stream's usual six
  // would write 1234567.0 as 1.23457e+06. A whole number comes out without a point, so 5.0 is
  // written as "5" and the reader meets reals in that form too.
  Groups& operator()(int code, double value) {
    std::ostringstream s;
    s.precision(17);
    s << value;
    return (*this)(code, s.str());
  }
  Groups& operator()(int code, int value) { return (*this)(code, std::to_string(value)); }
  // Adds one line, not a pair. An odd number of these calls leaves the file in the middle of a
  // group, which is how a cut after a code is made.
  Groups& Raw(const std::string& line) {
    lines.push_back(line);
    return *this;
  }
  Groups& Section(const char* name) { return (*this)(0, "SECTION")(2, name); }
  Groups& End() { return (*this)(0, "ENDSEC"); }
  Groups& Eof() { return (*this)(0, "EOF"); }
  // Joins the lines with the given end, the last line included. A test that wants a file without a
  // final line end has to cut it off afterwards.
  std::string Text(const char* eol = "\r\n") const {
    std::string s;
    for (const std::string& l : lines) s += l + eol;
    return s;
  }
};

Groups Entities() { return Groups().Section("ENTITIES"); }

// Binary mode keeps the line ends as they are on disk; a text-mode read could turn "\r\n" into
// "\n" and hide a change to the file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Collects the live entities of one type in the order of the drawing's list, so tests may index
// the result by file order. The cast is unchecked: T has to be the class that belongs to the type
// code, or a base such as CVelderData. Hidden entities are left out, and so are those held inside
// a symbol.
template <class T>
std::vector<T*> All(const CVelderDoc& doc, int type) {
  std::vector<T*> out;
  for (CVelderData* e : doc.m_Entities)
    if (e->Identify() == type && e->IsLive()) out.push_back(static_cast<T*>(e));
  return out;
}

void ExpectNear(const C3dPoint& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

class DxfReadTest : public exchangetest::SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // With units 0 the coordinates arrive as written, so tests can compare them with the numbers
    // in the file. Units 1 would multiply them by 25.4.
    m_options.units = 0;
  }

  // The name is the same for each call unless one is given, so a later file replaces the earlier
  // one. The stream is a temporary that closes at the end of its statement, which puts the bytes
  // on disk before the path is returned.
  std::string Write(const std::string& bytes, const char* name = "in.dxf") {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // Leaves the path in m_path and the outcome in m_result, which the next call reuses. A drawing
  // is expected even for a damaged file; whether the read succeeded is told by m_result.result.
  std::unique_ptr<CVelderDoc> Read(const std::string& bytes) {
    m_path = Write(bytes);
    auto doc = velder::ReadDxfDrawing(m_path.c_str(), m_options, m_result);
    EXPECT_TRUE(doc);
    return doc;
  }

  std::string m_path;
  CDxfImportOptions m_options;
  CDxfReadResult m_result;
};

// ---- File forms ---------------------------------------------------------------------

TEST_F(DxfReadTest, EveryLineEndReadsAlikeAndTheFileStaysAsItWas) {
  Groups g = Entities()(0, "LINE")(8, "0")(10, 1.0)(20, 2.0)(11, 5.0)(21, 6.0)
                 (0, "TEXT")(10, 0.0)(20, 0.0)(40, 2.0)(1, "")  // an empty value is a legal text
                 .End();
  g(0, "EOF");
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    std::string text = g.Text(eol);
    // Cuts two characters for "\r\n" and one for the others, so the file stops right after the F
    // of EOF. The last line has to count as complete even though no line end follows it.
    text.resize(text.size() - std::strlen(eol));  // the last line without its end
    CHeadlessStatusSink status;
    CScopedStatusSink statusScope(status);
    auto doc = Read(text);
    ASSERT_FALSE(status.Texts().empty());
    EXPECT_EQ(status.Texts()[0], "Trwa ładowanie pliku DXF Ascii . Proszę czekać ...");
    EXPECT_EQ(status.Current(), "");
    // The line end is printed as the code of its last character: 10 for both "\r\n" and "\n", 13
    // for "\r".
    EXPECT_EQ(m_result.result, 1) << "line end " << static_cast<int>(eol[std::strlen(eol) - 1]);
    // Compares the bytes on disk after the read, so a reader that normalised line ends in place
    // would fail for at least one of the three forms.
    EXPECT_EQ(ReadAll(m_path), text);
    ASSERT_EQ(All<CVelderLine>(*doc, kTypeLine).size(), 1u);
    ExpectNear(All<CVelderLine>(*doc, kTypeLine)[0]->GetEndPoint(), 5, 6);
    EXPECT_EQ(m_result.messageId, 0u);
    EXPECT_EQ(m_result.damagedLines, 0);
  }
}

// One-byte codes (a NUL-ended string follows the first code) and two-byte
// codes (the two bytes after the sentinel are both 0).
TEST_F(DxfReadTest, BinaryFilesWithOneAndTwoByteCodes) {
  for (int two : {0, 1}) {
    // The length is given because the sentinel ends in a NUL, which a plain C string constructor
    // would leave out.
    std::string b(CDXFio::BinarySentinel(), 22);
    // Writes the low byte first and the high byte only in the two-byte form. The first group is
    // code 0 with SECTION, so the second byte after the sentinel is 'S' in one form and 0 in the
    // other; that difference tells them apart.
    auto code = [&](int c) {
      b += static_cast<char>(c & 0xFF);
      if (two) b += static_cast<char>((c >> 8) & 0xFF);
    };
    auto str = [&](int c, const char* s) {
      code(c);
      b += s;
      b += '\0';
    };
    // A real is stored as the eight bytes of the double in the host's order, with no text
    // conversion. This is why 0.000001 can be compared exactly further down.
    auto real = [&](int c, double v) {
      code(c);
      char bytes[8];
      std::memcpy(bytes, &v, 8);
      b.append(bytes, 8);
    };
    str(0, "SECTION");
    str(2, "ENTITIES");
    str(0, "CIRCLE");
    real(10, 0.000001);  // kept as stored in binary
    real(20, 4.0);
    real(40, 1.0);
    str(0, "LINE");
    real(10, 1.0 / 0.0);  // not finite: dropped, reported
    real(11, 1.0);
    str(0, "ENDSEC");
    str(0, "EOF");
    CHeadlessStatusSink status;
    CScopedStatusSink statusScope(status);
    auto doc = Read(b);
    EXPECT_EQ(m_result.result, 1) << two;
    ASSERT_EQ(status.Texts().size(), 2u);
    EXPECT_EQ(status.Texts()[0],
              two ? "Trwa ładowanie pliku DXF Binary R14 . Proszę czekać ..."
                  : "Trwa ładowanie pliku DXF Binary R12 . Proszę czekać ...");
    EXPECT_EQ(status.Current(), "");
    auto circles = All<CVelderCircle>(*doc, kTypeCircle);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_DOUBLE_EQ(circles[0]->GetCentre().x, 0.000001);
    // The infinite start drops the whole line, yet the result stays 1 and the circle before it is
    // kept. The loss shows only in the summary.
    EXPECT_TRUE(All<CVelderLine>(*doc, kTypeLine).empty());
    EXPECT_NE(m_result.summary.str().find("LINE @"), std::string::npos);
  }
}

// ---- Sections, tables, blocks ------------------------------------------------------

TEST_F(DxfReadTest, HeaderTablesAndBlocks) {
  Groups g;
  // Extents and limits carry the same 200000 width on purpose: the extents are refused for it
  // while the limits are accepted. The zero $TEXTSIZE makes the default text height fall back to
  // 3.
  g.Section("HEADER")(9, "$EXTMIN")(10, 0.0)(20, 0.0)(9, "$EXTMAX")(10, 200000.0)(20, 10.0)
      (9, "$LIMMIN")(10, 0.0)(20, 0.0)(9, "$LIMMAX")(10, 200000.0)(20, 10.0)(9, "$TEXTSIZE")(40, 0.0)
      (9, "$ACADVER")(1, "AC1009").End();
  // NODASH has no 49 group and still ends up with one element. MANY gets fifteen, of which twelve
  // are kept.
  g.Section("TABLES")(0, "TABLE")(2, "LTYPE")(0, "LTYPE")(2, "NODASH")(3, "plain")
      (0, "LTYPE")(2, "MANY")(40, 30.0);
  for (int i = 0; i < 15; ++i) g(49, i % 2 ? -1.0 : 2.0);
  // WALLS has no colour group. The first MONO has a fixed height of 0, so its size comes from the
  // last used height in 42, which is 4. The second MONO repeats the name with another font and
  // must neither replace the first nor add a style. SHAPES names no font, has 71 set to 1, and
  // gives no style.
  g(0, "ENDTAB")(0, "TABLE")(2, "LAYER")(0, "LAYER")(2, "WALLS")(6, "MANY")(0, "LAYER")(2, "RED")(62, -1)
      (0, "ENDTAB")(0, "TABLE")(2, "STYLE")(0, "STYLE")(2, "MONO")(3, "MONOTXT")(40, 0.0)(42, 4.0)
      (0, "STYLE")(2, "MONO")(3, "ROMANS")(0, "STYLE")(2, "SHAPES")(71, 1)(0, "ENDTAB")
      (0, "TABLE")(2, "VPORT")(0, "VPORT")(2, "*ACTIVE")(0, "ENDTAB")
      (0, "TABLE")(2, "BLOCK_RECORD")(0, "BLOCK_RECORD")(2, "*MODEL_SPACE")(0, "BLOCK_RECORD")(2, "REC")
      (0, "ENDTAB").End();
  // The line in *MODEL_SPACE goes to the drawing itself and makes no symbol. REC already exists
  // from its record when its block arrives, so the base point (9, 9) given here does not move it
  // from (0, 0).
  g.Section("BLOCKS")(0, "BLOCK")(2, "*MODEL_SPACE")(10, 0.0)(20, 0.0)(0, "LINE")(10, 0.0)(20, 0.0)(11, 1.0)
      (21, 0.0)(0, "ENDBLK")(0, "BLOCK")(2, "PART")(10, 5.0)(20, 6.0)(0, "CIRCLE")(10, 0.0)(20, 0.0)(40, 1.0)
      (0, "ENDBLK")(0, "BLOCK")(2, "REC")(10, 9.0)(20, 9.0)(0, "ENDBLK").End();
  // No group 40, so the text has to take the default height of 3 that replaced the zero $TEXTSIZE.
  g.Section("ENTITIES")(0, "TEXT")(10, 0.0)(20, 0.0)(1, "A").End().Eof();
  const std::string path = Write(g.Text());
  CVelderDoc doc;
  doc.OnNewDocument();
  // Uses the reader class directly because the header rectangles, default text height and file
  // title are asked from it after the read. Target and options are set before ReadDxf.
  CDXFio dxf;
  dxf.SetTarget(CDXFio::modeImport, &doc, path.c_str());
  dxf.SetReadOptions(m_options.ToReadOptions());
  ASSERT_EQ(dxf.ReadDxf(nullptr, 0, 1), 1);

  C3dRect rect;
  EXPECT_FALSE(dxf.GetHeaderExtents(rect));  // too wide
  EXPECT_TRUE(dxf.GetHeaderLimits(rect));
  EXPECT_DOUBLE_EQ(dxf.GetDefaultTextHeight(), 3.0);
  EXPECT_EQ(dxf.GetFileTitle(), "in");

  const int noDash = doc.FindLineTypeIndex("NODASH"), many = doc.FindLineTypeIndex("MANY");
  ASSERT_GE(noDash, 0);
  ASSERT_GE(many, 0);
  EXPECT_EQ(doc.GetLineType(noDash)->GetCount(), 1);
  EXPECT_EQ(doc.GetLineType(many)->GetCount(), 12);

  ASSERT_TRUE(doc.FindLayer("WALLS"));
  EXPECT_EQ(doc.FindLayer("WALLS")->GetColour(), 0u);  // no 62: black
  EXPECT_EQ(doc.FindLayer("WALLS")->GetKind(), 1072);
  ASSERT_TRUE(doc.FindLayer("DXF import"));

  ASSERT_TRUE(doc.FindTextStyle("MONO"));
  EXPECT_EQ(doc.FindTextStyle("MONO")->GetFontFileName().CompareNoCase("Courier.strk"), 0);
  EXPECT_DOUBLE_EQ(doc.FindTextStyle("MONO")->GetSize(), 4.0);
  EXPECT_FALSE(doc.FindTextStyle("SHAPES"));
  // Counts styles by name, since FindTextStyle would succeed just as well with a duplicate in the
  // list.
  int mono = 0;
  for (CTextStyle* s : doc.m_TextStyles) mono += s->GetName() == "MONO";
  EXPECT_EQ(mono, 1);

  EXPECT_FALSE(doc.FindSymbol("*MODEL_SPACE"));
  ASSERT_TRUE(doc.FindSymbol("PART"));
  ExpectNear(doc.FindSymbol("PART")->GetBasePoint(), 5, 6);
  EXPECT_EQ(doc.FindSymbol("PART")->GetEntities().GetCount(), 1);
  ExpectNear(doc.FindSymbol("REC")->GetBasePoint(), 0, 0);  // made from the record table
  EXPECT_EQ(All<CVelderLine>(doc, kTypeLine).size(), 1u);    // *MODEL_SPACE's line
  ASSERT_EQ(All<CVelderText>(doc, kTypeText).size(), 1u);
  EXPECT_DOUBLE_EQ(All<CVelderText>(doc, kTypeText)[0]->GetHeight(), 3.0);
}

// Units 1 multiplies lengths and positions alike by 25.4: the centre (1, 2) becomes (25.4, 50.8)
// and the radius 0.5 becomes 12.7.
TEST_F(DxfReadTest, InchFilesAreScaledAndSwitchTheDrawing) {
  m_options.units = 1;
  auto doc = Read(Entities()(0, "CIRCLE")(10, 1.0)(20, 2.0)(40, 0.5).End().Eof().Text());
  EXPECT_EQ(doc->GetUnits(), 1);
  auto circles = All<CVelderCircle>(*doc, kTypeCircle);
  ASSERT_EQ(circles.size(), 1u);
  ExpectNear(circles[0]->GetCentre(), 25.4, 50.8);
  EXPECT_DOUBLE_EQ(circles[0]->GetRadius(), 12.7);
}

// ---- Entities ------------------------------------------------------------------------

TEST_F(DxfReadTest, ArcsCirclesAndExtrusion) {
  // The first arc starts and ends at 90 degrees. With the option on it becomes a circle; with it
  // off it appears neither as a circle nor as an arc. The single arc found in both rounds is
  // therefore the second one, whose extrusion (0, 0, -1) mirrors X and moves its centre from 10 to
  // -10.
  for (int toCircle : {1, 0}) {
    m_options.arcToCircle = toCircle;
    auto doc = Read(Entities()(0, "ARC")(10, 0.0)(20, 0.0)(40, 2.0)(50, 90.0)(51, 90.0)
                        (0, "ARC")(10, 10.0)(20, 0.0)(40, 1.0)(50, 0.0)(51, 90.0)(210, 0.0)(220, 0.0)(230, -1.0)
                        (0, "CIRCLE")(10, 0.0)(20, 0.0)(40, 1.0)(210, 0.0)(220, 1.0)(230, 0.0)
                        .End().Eof().Text());
    EXPECT_EQ(All<CVelderCircle>(*doc, kTypeCircle).size(), toCircle ? 1u : 0u);
    auto arcs = All<CVelderArc>(*doc, kTypeArc);
    ASSERT_EQ(arcs.size(), 1u);
    ExpectNear(arcs[0]->GetArc().centre, -10, 0);
    EXPECT_NE(m_result.summary.str().find("CIRCLE @"), std::string::npos);  // extrusion along Y
  }
}

TEST_F(DxfReadTest, InsertArraysMirrorsAndUnknownBlocks) {
  Groups g;
  g.Section("BLOCKS")(0, "BLOCK")(2, "B")(10, 0.0)(20, 0.0)(0, "POINT")(10, 1.0)(20, 0.0)(0, "ENDBLK").End();
  // The first insert is an array of 3 columns 10 apart and 2 rows 5 apart, giving 6 calls. The
  // unknown block gives none, and the 400 x 400 array is refused as a whole, not shortened. With
  // the last two inserts that makes 8.
  g.Section("ENTITIES")(0, "INSERT")(2, "B")(10, 100.0)(20, 0.0)(50, 30.0)(70, 3)(71, 2)(44, 10.0)(45, 5.0)
      (0, "INSERT")(2, "NONE")(10, 0.0)(20, 0.0)
      (0, "INSERT")(2, "B")(10, 0.0)(20, 0.0)(70, 400)(71, 400)(44, 1.0)(45, 1.0)
      (0, "INSERT")(2, "B")(10, 0.0)(20, 0.0)(41, -2.0)(42, 2.0)(50, 30.0)
      (0, "INSERT")(2, "B")(10, 0.0)(20, 0.0)(41, 2.0)(42, -3.0)
      .End().Eof();
  auto doc = Read(g.Text());
  auto calls = All<CVelderSymCall>(*doc, kTypeSymbolInsert);
  ASSERT_EQ(calls.size(), 8u);
  // Columns are the outer loop and rows the inner one. The offsets are not turned by the insert's
  // 30 degrees: the third call stands at (110, 0), not near (108.66, 5).
  const double offsets[6][2] = {{0, 0}, {0, 5}, {10, 0}, {10, 5}, {20, 0}, {20, 5}};
  for (int i = 0; i < 6; ++i) ExpectNear(calls[i]->GetPosition(), 100 + offsets[i][0], offsets[i][1]);
  const std::string& summary = m_result.summary.str();
  EXPECT_NE(summary.find("Symbol NONE is not defined @"), std::string::npos);
  EXPECT_NE(summary.find("400 x 400 inserts of B is refused"), std::string::npos);
  EXPECT_NE(summary.find("scales 2 and -3 differ, 3 taken"), std::string::npos);

  // X scale -2 at 30 degrees: the block point (1, 0) lands where DXF puts it.
  CAffine placement;
  ASSERT_TRUE(calls[6]->GetPlacement(placement));
  // Two points are needed to prove the mirroring. A plain turn by 210 degrees at scale 2 would
  // also send (1, 0) to about (-1.73, -1), but it would send (0, 1) to (1, -1.73) where the
  // mirrored placement gives (-1, 1.73).
  C3dPoint p(1, 0, 0), q(0, 1, 0);
  placement.TransformPoint(p);
  placement.TransformPoint(q);
  const double c = std::cos(30 * M_PI / 180), s = std::sin(30 * M_PI / 180);
  ExpectNear(p, -2 * c, -2 * s);
  ExpectNear(q, -2 * s, 2 * c);
  // A call has one scale for both axes. Of 2 and -3 the larger size is taken without its sign, and
  // the summary says so.
  EXPECT_DOUBLE_EQ(calls[7]->GetScale(), 3.0);
}

// Pairs the horizontal code 72 and vertical code 73 with the alignment number expected. Horizontal
// 6 and vertical 5 lie outside the format's ranges and come out as 1.
TEST_F(DxfReadTest, TextJustifications) {
  struct Case {
    int h, v, alignment;
  } cases[] = {{2, 0, 7}, {1, 2, 5}, {0, 3, 1}, {0, 0, 7}, {1, 1, 8}, {2, 3, 1}, {6, 0, 1}, {0, 5, 1}};
  Groups g = Entities();
  // Both points are given, and the insertion point stays at the first, (1, 2), whatever the
  // justification. An attribute definition behaves differently: when centred it takes the second
  // point.
  for (const Case& c : cases) g(0, "TEXT")(10, 1.0)(20, 2.0)(11, 3.0)(21, 4.0)(40, 2.5)(1, "Ab")(72, c.h)(73, c.v);
  // The first MTEXT has no attachment code and gives 0. The second has 12, beyond the format's 1
  // to 9, and falls back to 1.
  g(0, "MTEXT")(10, 0.0)(20, 0.0)(1, "M")(0, "MTEXT")(10, 0.0)(20, 0.0)(1, "N")(71, 12);
  auto doc = Read(g.End().Eof().Text());
  auto texts = All<CVelderText>(*doc, kTypeText);
  ASSERT_EQ(texts.size(), std::size(cases) + 2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(texts[i]->GetAlignment(), cases[i].alignment) << i;
    ExpectNear(texts[i]->GetInsertionPoint(), 1, 2);
  }
  EXPECT_EQ(texts[std::size(cases)]->GetAlignment(), 0);  // MTEXT without 71
  EXPECT_EQ(texts[std::size(cases) + 1]->GetAlignment(), 1);
}

// The first polyline is closed, so its 3 vertices make 3 spans. In the second, a bulge belongs to
// the vertex before it and bends the span to the next one. A bulge of 1 is a half circle, so the
// span from (0, 0) to (10, 0) has its centre at (5, 0).
TEST_F(DxfReadTest, LightweightPolylinesPreservedAndExpanded) {
  const std::string file = Entities()(0, "LWPOLYLINE")(70, 1)(10, 0.0)(20, 0.0)(10, 10.0)(20, 0.0)(10, 10.0)
                               (20, 10.0)(0, "LWPOLYLINE")(10, 0.0)(20, 0.0)(42, 1.0)(10, 10.0)(20, 0.0)(42, -1.0)
                               (10, 20.0)(20, 0.0)
                               .End().Eof().Text();
  m_options.expandPolylines = 0;
  auto doc = Read(file);
  auto polylines = All<CVelderPolyline>(*doc, kTypePolyline);
  ASSERT_EQ(polylines.size(), 2u);
  EXPECT_EQ(polylines[0]->GetName(), "DXFCurve001");
  EXPECT_EQ(polylines[0]->GetSpanCount(), 3);
  EXPECT_EQ(polylines[1]->GetName(), "DXFCurve002");

  m_options.expandPolylines = 1;
  // Replacing doc destroys the first drawing, so the pointers in polylines must not be used from
  // here on.
  doc = Read(file);
  EXPECT_EQ(All<CVelderLine>(*doc, kTypeLine).size(), 3u);
  auto arcs = All<CVelderArc>(*doc, kTypeArc);
  ASSERT_EQ(arcs.size(), 2u);
  ExpectNear(arcs[0]->GetArc().centre, 5, 0);
  EXPECT_EQ(arcs[0]->GetExportDirection(), 2);  // bulge 1: anticlockwise
  ExpectNear(arcs[1]->GetArc().centre, 15, 0);
  EXPECT_EQ(arcs[1]->GetExportDirection(), 1);
}

TEST_F(DxfReadTest, SplineFitPolylinesMeshesAndSplines) {
  Groups g = Entities();
  // Type 6 in group 75 marks a spline-fit polyline, and flag 8 on its vertices marks them as
  // fitted points. The three vertices give one curve, and the frame through them adds two lines.
  g(0, "POLYLINE")(66, 1)(70, 0)(75, 6);
  const double pts[3][2] = {{0, 0}, {10, 5}, {20, 0}};
  for (auto& p : pts) g(0, "VERTEX")(10, p[0])(20, p[1])(70, 8);
  g(0, "SEQEND");
  // Flag 64 marks a polyface mesh, and 75 = 8 is a surface type that gets no curve. Neither may
  // add a line or curve, so the counts below come from the first polyline alone.
  g(0, "POLYLINE")(70, 64)(0, "VERTEX")(10, 0.0)(20, 0.0)(0, "SEQEND");
  g(0, "POLYLINE")(75, 8)(0, "VERTEX")(10, 0.0)(20, 0.0)(0, "SEQEND");
  g(0, "SPLINE")(10, 0.0)(0, "SEQEND");
  auto doc = Read(g.End().Eof().Text());
  EXPECT_EQ(All<CVelderData>(*doc, kTypeCurve).size(), 1u);
  EXPECT_EQ(All<CVelderLine>(*doc, kTypeLine).size(), 2u);  // the frame, expanded
  EXPECT_EQ(m_result.splineCount, 1);
  const std::string& summary = m_result.summary.str();
  EXPECT_NE(summary.find("polyface mesh not converted"), std::string::npos);
  EXPECT_NE(summary.find("SPLINE @"), std::string::npos);
  EXPECT_NE(summary.find("VERTEX @"), std::string::npos);  // the 75 = 8 polyline's vertex
  EXPECT_NE(summary.find("pliki DXF ze splajnami"), std::string::npos);
}

TEST_F(DxfReadTest, HatchesSolidAndLinedWithBulgedPaths) {
  Groups g = Entities();
  // A polyline path: 92 is 2, 72 says bulges are present, 73 closes the path and 93 counts
  // vertices. Only the first vertex has a bulge, so the path from (0, 0) to (10, 0) is an arc and
  // the way back is a straight line. The two rounds differ in the solid flag alone, which gives
  // style 1 or 4.
  for (int solid : {0, 1})
    g(0, "HATCH")(2, "ANSI31")(70, solid)(91, 1)(92, 2)(72, 1)(73, 1)(93, 2)(10, 0.0)(20, 0.0)(42, 1.0)(10, 10.0)
        (20, 0.0)(97, 0)(75, 0);
  // An edge path, where the same codes mean other things: 93 counts edges, and 72 is the edge
  // type, 1 for a line and 2 for an arc. A reader has to look at 92 first to know which meaning
  // applies.
  g(0, "HATCH")(70, 1)(91, 1)(92, 1)(93, 2)(72, 1)(10, 0.0)(20, 0.0)(11, 5.0)(21, 0.0)(72, 2)(10, 0.0)(20, 0.0)
      (40, 5.0)(50, 0.0)(51, 180.0)(73, 1)(97, 0);
  auto doc = Read(g.End().Eof().Text());
  auto hatches = All<CVelderHatch>(*doc, kTypeHatch);
  ASSERT_EQ(hatches.size(), 3u);
  EXPECT_EQ(hatches[0]->GetStyle(), 1);
  EXPECT_EQ(hatches[1]->GetStyle(), 4);
  ASSERT_EQ(hatches[0]->GetBoundaryCount(), 2);  // an arc and the closing line
  EXPECT_EQ(hatches[0]->GetBoundaries().GetHead()->Identify(), kTypeArc);
  EXPECT_EQ(hatches[0]->GetBoundaries().GetTail()->Identify(), kTypeLine);
  EXPECT_EQ(hatches[2]->GetBoundaryCount(), 2);
}

// The definition must stay inside its block's symbol as an attribute. Its first point is (1, 1),
// so the expected (4, 4) shows that the centred definition used 11 and 21.
TEST_F(DxfReadTest, AttributeDefinitionsInBlocks) {
  Groups g;
  g.Section("BLOCKS")(0, "BLOCK")(2, "TAGGED")(10, 0.0)(20, 0.0)
      (0, "ATTDEF")(10, 1.0)(20, 1.0)(11, 4.0)(21, 4.0)(40, 2.0)(1, "42")(2, "NUMBER")(3, "Number?")(72, 1)
      (0, "ENDBLK").End().Eof();
  auto doc = Read(g.Text());
  CVelderSymbol* symbol = doc->FindSymbol("TAGGED");
  ASSERT_TRUE(symbol);
  ASSERT_EQ(symbol->GetEntities().GetCount(), 1);
  auto* attribute = static_cast<CVelderAttribute*>(symbol->GetEntities().GetHead());
  ASSERT_EQ(attribute->Identify(), kTypeAttribute);
  ExpectNear(attribute->GetInsertionPoint(), 4, 4);  // centred: the second point
  EXPECT_EQ(attribute->GetFlags() & 0x10, 0x10);
}

// ---- Damaged files -----------------------------------------------------------------

TEST_F(DxfReadTest, DamagedFilesSayWhereAndKeepWhatWasRead) {
  const Groups before = Entities()(0, "LINE")(10, 0.0)(20, 0.0)(11, 1.0)(21, 1.0);
  struct Case {
    const char* what;
    std::string text;
    UINT id;            // pending message, 0 none
    int result;
    const char* where;  // in the message or the summary
  };
  Groups cut = before;
  cut(0, "CIRCLE")(10, 5.0).Raw("20");
  Groups badCode = before;
  badCode.Raw("-x").Raw("junk")(0, "POINT")(10, 1.0)(20, 1.0).End().Eof();
  Groups badReal = before;
  badReal(0, "POINT")(10, "1.5.")(20, "abc").End().Eof();
  Groups noEof = before;
  noEof.End();
  Groups emptySection;
  emptySection.Section("ENTITIES").End();
  emptySection(0, "SECTION")(0, "ENDSEC").Eof();
  const Case cases[] = {
      {"cut inside an entity", cut.Text(), 34304, 0, "at Line number 19"},
      {"no EOF", noEof.Text(), 34304, 0, "at Line number 16"},
      {"bad code line", badCode.Text(), 0, 1, "Damaged line @ 15"},
      {"bad real", badReal.Text(), 0, 1, "Damaged line @ 20"},
      {"empty section", emptySection.Text(), 34353, 1, "at Line number 10"},
  };
  for (const Case& c : cases) {
    // The cases share m_result, so the id 0 expected after two cases with 34304 also proves that a
    // read clears what the last one left.
    auto doc = Read(c.text);
    EXPECT_EQ(m_result.messageId, c.id) << c.what;
    EXPECT_EQ(m_result.result, c.result) << c.what;
    const std::string all = m_result.message.str() + "|" + m_result.summary.str();
    EXPECT_NE(all.find(c.where), std::string::npos) << c.what << ": " << all;
    if (c.id == 34304) {
      EXPECT_EQ(All<CVelderLine>(*doc, kTypeLine).size(), 1u) << c.what;
    }
  }
}

// One entity has a coordinate that is too large and one has a coordinate that is no number. The
// sound line between them must come through, so a bad entity costs only itself.
TEST_F(DxfReadTest, OutOfRangeCoordinatesAreDropped) {
  auto doc = Read(Entities()(0, "LINE")(10, 1e32)(20, 0.0)(11, 1.0)(21, 1.0)(0, "LINE")(10, 0.0)(20, 0.0)
                      (11, 1.0)(21, 1.0)(0, "CIRCLE")(10, "nan")(20, 0.0)(40, 1.0)
                      .End().Eof().Text());
  EXPECT_EQ(All<CVelderLine>(*doc, kTypeLine).size(), 1u);
  EXPECT_TRUE(All<CVelderCircle>(*doc, kTypeCircle).empty());
  EXPECT_NE(m_result.summary.str().find("coordinates out of range"), std::string::npos);
}

TEST_F(DxfReadTest, AFailedImportOnlyAddsToTheDrawing) {
  CVelderDoc doc;
  doc.OnNewDocument();
  doc.AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(9, 9, 0)));
  // The file stops inside the ARC, with no ENDSEC or EOF. The result is 0, but the line that was
  // complete by then joins the one already in the drawing, which makes two.
  const std::string path = Write(Entities()(0, "LINE")(10, 0.0)(20, 0.0)(11, 1.0)(21, 1.0)(0, "ARC")(10, 1.0)
                                     .Text());
  CDXFio dxf;
  dxf.SetTarget(CDXFio::modeImport, &doc, path.c_str());
  dxf.SetReadOptions(m_options.ToReadOptions());
  EXPECT_EQ(dxf.ReadDxf(nullptr, 0, 1), 0);
  EXPECT_EQ(All<CVelderLine>(doc, kTypeLine).size(), 2u);
  EXPECT_EQ(doc.m_nPendingMessage, 34304);
}

TEST_F(DxfReadTest, OptionsRoundTripThroughTheStore) {
  CAppProfile profile("CAD");
  profile.SetRegistryKey("Corvane Tessaly");
  CDxfImportOptions defaults;
  // Loads before this test has saved anything, so the two values of 1 are the defaults. The values
  // saved for expandPolylines below differs from them, so Load has to fetch it from the store.
  defaults.Load(profile);
  EXPECT_EQ(defaults.expandPolylines, 1);
  EXPECT_EQ(defaults.layersPrintable, 1);
  CDxfImportOptions o;
  o.expandPolylines = 0;
  o.fittedCurves = 0;
  o.units = -1;
  o.templatePath = "/tmp/t.dra";
  o.Save(profile);
  // The store holds a word, not the number 0, so the text itself is checked: a change in both Save
  // and Load would pass the round trip but lose settings already stored.
  EXPECT_EQ(profile.GetProfileString("Settings", "DXF Polyline Format"), "Preserve");
  CDxfImportOptions back;
  back.Load(profile);
  EXPECT_EQ(back.expandPolylines, 0);
  EXPECT_EQ(back.fittedCurves, 0);
  EXPECT_EQ(back.units, -1);
  EXPECT_EQ(back.templatePath, "/tmp/t.dra");
}

// The layer has colour 3 and the first viewport its own colour 1, so a mix-up between the two
// would show. The second viewport gives no colour and keeps -1 instead of a copy of the layer's.
TEST_F(DxfReadTest, ViewportsKeepTheirLayerAndColour) {
  Groups g;
  g.Section("TABLES")(0, "TABLE")(2, "LAYER")(0, "LAYER")(2, "VIEWS")(62, 3)(0, "ENDTAB").End();
  g.Section("ENTITIES")(0, "VIEWPORT")(8, "VIEWS")(62, 1)(10, 5.0)(20, 6.0)(40, 100.0)(41, 50.0)(69, 2)
      (0, "VIEWPORT")(10, 0.0)(20, 0.0)(40, 10.0)(41, 10.0)(69, 3)
      .End().Eof();
  auto doc = Read(g.Text());
  ASSERT_EQ(doc->m_Viewports.GetCount(), 2);
  CViewport* first = doc->m_Viewports.GetHead();
  EXPECT_EQ(first->m_nNumber, 2);
  ExpectNear(first->m_ptCentre, 5, 6);
  EXPECT_EQ(first->GetLayer(), doc->FindLayer("VIEWS"));
  EXPECT_EQ(first->GetColour(), AciToColor(1));
  EXPECT_EQ(doc->m_Viewports.GetTail()->GetColour(), -1);  // no 62: the layer's
}

// ---- The import command ------------------------------------------------------------

class DxfImportCommandTest : public DxfReadTest {
 protected:
  // Imports into a new drawing, as the new document of File > Import does.
  std::unique_ptr<CVelderDoc> Import(const std::string& bytes, int automation = 0) {
    m_path = Write(bytes);
    auto doc = std::make_unique<CVelderDoc>();
    doc->OnNewDocument();
    velder::ImportDxf(*doc, m_path.c_str(), m_options, automation, nullptr, 0, m_result);
    return doc;
  }
  // Uses checks that let the test go on, so the caller can add the name of the case after a
  // mismatch.
  static void ExpectRect(const C3dRect& r, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(r.low.x, x0, 1e-9);
    EXPECT_NEAR(r.low.y, y0, 1e-9);
    EXPECT_NEAR(r.high.x, x1, 1e-9);
    EXPECT_NEAR(r.high.y, y1, 1e-9);
  }
};

// Extents start at (0, 0) and limits at (-10, -10). The lower corner of the resulting limits is
// enough to tell which header rectangle was used.
Groups HeaderWith(double exMax, double limMax) {
  Groups g;
  g.Section("HEADER")(9, "$EXTMIN")(10, 0.0)(20, 0.0)(9, "$EXTMAX")(10, exMax)(20, exMax)
      (9, "$LIMMIN")(10, -10.0)(20, -10.0)(9, "$LIMMAX")(10, limMax)(20, limMax).End();
  return g;
}

// A line from (10, 20) to (110, 70): a margin of 5 on every side.
TEST_F(DxfImportCommandTest, LimitsFromTheEntitiesTheHeaderOrTheDefaultPaper) {
  struct Case {
    const char* what;
    int useExtents, centre;
    double exMax, limMax;  // header corners; 0 for no header
    bool line;
    double x0, y0, x1, y1;
  } cases[] = {
      {"entities with a margin", 0, 0, 200, 300, true, 5, 15, 115, 75},
      {"header limits win", 1, 0, 200, 300, true, -10, -10, 300, 300},
      {"header extents", 1, 0, 200, 50, true, 0, 0, 200, 200},
      {"neither holds the entities", 1, 0, 80, 60, true, 5, 15, 115, 75},
      {"centred", 0, 1, 0, 0, true, -55, -30, 55, 30},
      {"no entities", 1, 0, 0, 0, false, -147.5, -105, 147.5, 105},
  };
  for (const Case& c : cases) {
    m_options.useExtents = c.useExtents;
    m_options.centreDrawing = c.centre;
    Groups g = c.exMax > 0 ? HeaderWith(c.exMax, c.limMax) : Groups();
    g.Section("ENTITIES");
    if (c.line) g(0, "LINE")(10, 10.0)(20, 20.0)(11, 110.0)(21, 70.0);
    auto doc = Import(g.End().Eof().Text());
    ExpectRect(doc->m_rcLimits, c.x0, c.y0, c.x1, c.y1);
    if (c.centre) {
      auto lines = All<CVelderLine>(*doc, kTypeLine);
      ASSERT_EQ(lines.size(), 1u);
      ExpectNear(lines[0]->GetEndPoint(), 50, 25);
    }
    // Names the failing case and stops. HasFailure stays true for the rest of the test, so going
    // on would blame the later cases as well.
    if (HasFailure()) {
      ADD_FAILURE() << c.what;
      return;
    }
  }
}

// MLINE is an entity the import does not convert, so it must turn up in the notes through the
// summary. The single POINT at (1, 1) inches leaves the current point at (25.4, 25.4).
TEST_F(DxfImportCommandTest, TheDrawingTakesTheFilesUnitsRemarksAndOneUndoStep) {
  m_options.units = 1;
  auto doc = Import(Entities()(0, "POINT")(10, 1.0)(20, 1.0)(0, "MLINE").End().Eof().Text());
  EXPECT_EQ(doc->m_nUnits, 1);
  EXPECT_EQ(doc->m_strPaperName, "Custom");
  EXPECT_EQ(doc->m_dBorderX, 0.0);
  EXPECT_EQ(doc->m_dBorderY, 0.0);
  EXPECT_EQ(m_result.title, "in");
  // The notes begin with the program's version text; the import remark and the full path follow
  // it, each on its own line.
  const std::string& notes = doc->m_strNotes.str();
  EXPECT_EQ(notes.find(CVelderDoc::GetVersionText()), 0u);
  EXPECT_NE(notes.find("\r\nImportowane z pliku DXF.\r\n" + m_path + "\r\n"), std::string::npos);
  EXPECT_NE(notes.find("MLINE @"), std::string::npos);  // the summary with its report
  // Checked first and fatally, because a negative step cast to size_t would index far outside the
  // list.
  ASSERT_GE(doc->m_nStep, 0);
  EXPECT_EQ(doc->m_StepCodes[static_cast<size_t>(doc->m_nStep)], 56u);
  ExpectNear(doc->m_ptCurrent, 25.4, 25.4);
}

// Block B: a line on layer PARTS and an attribute definition; block OUTER
// holds an insert of B. Both are inserted; exploding leaves lines only.
Groups NestedBlocks() {
  Groups g;
  g.Section("TABLES")(0, "TABLE")(2, "LAYER")(0, "LAYER")(2, "PARTS")(62, 1)(0, "ENDTAB").End();
  g.Section("BLOCKS")(0, "BLOCK")(2, "B")(10, 0.0)(20, 0.0)(0, "LINE")(8, "PARTS")(10, 0.0)(20, 0.0)(11, 1.0)
      (21, 0.0)(0, "ATTDEF")(10, 0.0)(20, 0.0)(40, 1.0)(1, "v")(2, "TAG")(3, "?")(0, "ENDBLK")
      (0, "BLOCK")(2, "OUTER")(10, 0.0)(20, 0.0)(0, "INSERT")(2, "B")(10, 5.0)(20, 0.0)(0, "ENDBLK").End();
  // The first insert gives only the Y scale, yet 2 holds along X too: the end (1, 0) becomes (2,
  // 0), turns to (0, 2) and lands at (100, 2). The second passes through two blocks: (1, 0) moves
  // by (5, 0) in OUTER and by (0, 50) here, ending at (6, 50).
  g.Section("ENTITIES")(0, "INSERT")(2, "B")(10, 100.0)(20, 0.0)(42, 2.0)(50, 90.0)
      (0, "INSERT")(2, "OUTER")(10, 0.0)(20, 50.0).End().Eof();
  return g;
}

TEST_F(DxfImportCommandTest, ExpandedBlocksBecomeTheirEntitiesOnTheDrawingsLayers) {
  auto doc = Import(NestedBlocks().Text());
  EXPECT_TRUE(All<CVelderSymCall>(*doc, kTypeSymbolInsert).empty());
  EXPECT_TRUE(All<CVelderAttribute>(*doc, kTypeAttribute).empty());
  auto lines = All<CVelderLine>(*doc, kTypeLine);
  ASSERT_EQ(lines.size(), 2u);
  ExpectNear(lines[0]->GetStartPoint(), 100, 0);  // scale 2 turned by 90 degrees
  ExpectNear(lines[0]->GetEndPoint(), 100, 2);
  ExpectNear(lines[1]->GetStartPoint(), 5, 50);  // through OUTER
  ExpectNear(lines[1]->GetEndPoint(), 6, 50);
  EXPECT_EQ(lines[0]->GetLayer(), doc->FindLayer("PARTS"));
  EXPECT_EQ(lines[1]->GetLayer(), doc->FindLayer("PARTS"));

  // Kept as inserts: switched off, or the automation's import.
  m_options.expandBlocks = 0;
  // The imported drawing is a temporary that lives to the end of this statement. Only the count is
  // taken from it, since the pointers would not outlive it.
  EXPECT_EQ(All<CVelderSymCall>(*Import(NestedBlocks().Text()), kTypeSymbolInsert).size(), 2u);
  m_options.expandBlocks = 1;
  // The automation argument wins over the option: blocks stay inserts although expandBlocks is 1
  // again.
  EXPECT_EQ(All<CVelderSymCall>(*Import(NestedBlocks().Text(), 1), kTypeSymbolInsert).size(), 2u);
}

// The circle has no colour of its own and loses its layer RED to the single one. The layer's
// colour therefore has to be written into the circle, or it would be lost.
TEST_F(DxfImportCommandTest, SingleLayerKeepsTheLayersColours) {
  m_options.singleLayer = 1;
  m_options.retainColour = 1;
  Groups g;
  g.Section("TABLES")(0, "TABLE")(2, "LAYER")(0, "LAYER")(2, "RED")(62, 1)(0, "ENDTAB").End();
  g.Section("ENTITIES")(0, "CIRCLE")(8, "RED")(10, 0.0)(20, 0.0)(40, 1.0).End().Eof();
  auto doc = Import(g.Text());
  EXPECT_EQ(doc->m_Layers.GetCount(), 1);
  auto circles = All<CVelderCircle>(*doc, kTypeCircle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->GetLayer(), doc->m_Layers.GetHead());
  EXPECT_EQ(circles[0]->GetColour(), AciToColor(1));
}

// The template loader stands in for the drawing file's reader: it gives
// the drawing a paper of 50 x 50 or 500 x 500.
double g_templateSize = 50;
// Ignores the path, so the file named in the options need not exist, and returns 1 to report
// success.
int LoadTemplatePaper(CVelderDoc& doc, const char*) {
  doc.m_rcLimits = C3dRect(C3dPoint(0, 0, 0), C3dPoint(g_templateSize, g_templateSize, 0));
  return 1;
}

TEST_F(DxfImportCommandTest, ATemplateTooSmallForTheDrawingIsSaidSo) {
  m_options.applyTemplate = 1;
  m_options.templatePath = "/nowhere/paper.dra";
  const std::string file = Entities()(0, "LINE")(10, 10.0)(20, 20.0)(11, 110.0)(21, 70.0).End().Eof().Text();
  {
    // This import has to come before the loader is set below. The unreadable template raises a
    // message, but the file's line is still imported.
    auto doc = Import(file);  // no drawing reader: the template cannot be read
    EXPECT_EQ(m_boxes.Ids(), std::vector<UINT>{34268});
    EXPECT_EQ(All<CVelderLine>(*doc, kTypeLine).size(), 1u);
  }
  // Keeps the loader that was there so the end of the test can put it back for other tests. A
  // fatal check added in between would return early and skip that.
  const DrawingArchiveLoader before = SetDrawingArchiveLoader(LoadTemplatePaper);
  for (double size : {50.0, 500.0}) {
    // Clears the boxes of the previous import, so the ids compared below belong to this one alone.
    m_boxes.Clear();
    g_templateSize = size;
    auto doc = Import(file);
    ExpectRect(doc->m_rcLimits, 0, 0, size, size);
    // The line reaches x = 110, so it fits a paper of 500 but not one of 50. The limits are the
    // template's in both cases; the small one only adds the message.
    EXPECT_EQ(m_boxes.Ids(), size < 100 ? std::vector<UINT>{35640} : std::vector<UINT>{}) << size;
  }
  SetDrawingArchiveLoader(before);
}

TEST_F(DxfImportCommandTest, AFailedImportKeepsWhatItReadAndWhatWasThere) {
  auto doc = std::make_unique<CVelderDoc>();
  doc->OnNewDocument();
  auto* symbol = new CVelderSymbol("OWN", C3dPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(doc->AddSymbol(symbol));
  symbol->AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
  // An insert that belonged to the drawing before the import. Had it been exploded along with the
  // file's blocks, there would be no insert left and a third line.
  doc->AddEntity(new CVelderSymCall(symbol, C3dPoint(50, 50, 0), 0.0, 1.0));
  doc->AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(9, 9, 0)));
  auto* undone = new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(7, 7, 0));
  doc->AddEntity(undone);
  undone->SetLive(0);  // hidden at the list's end: the reader drops it
  m_path = Write(Entities()(0, "LINE")(10, 0.0)(20, 0.0)(11, 1.0)(21, 1.0)(0, "INSERT")(2, "X")(10, 1.0).Text());
  EXPECT_EQ(velder::ImportDxf(*doc, m_path.c_str(), m_options, 0, nullptr, 0, m_result), 0);
  EXPECT_EQ(m_result.messageId, 34304u);
  EXPECT_NE(m_result.message.str().find("at Line number 20"), std::string::npos) << m_result.message.str();
  // Two lines: the drawing's own to (9, 9) and the one read before the cut. The hidden line is not
  // counted, and the symbol's line is not in the drawing's list.
  EXPECT_EQ(All<CVelderLine>(*doc, kTypeLine).size(), 2u);
  EXPECT_EQ(All<CVelderSymCall>(*doc, kTypeSymbolInsert).size(), 1u);  // the drawing's own insert stays
}

}  // namespace
