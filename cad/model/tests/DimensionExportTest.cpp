// The dimension's outside forms: DXF blocks and their inserts, the XML
// "Dimension" element and the listing lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "DimensionTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderCircle.h"

using namespace velder;
using namespace enttest;

namespace {

// The number of millimetre places is a bit field inside the flags, so the 2 is shifted into
// position and can be OR-ed with the DIM_ bits; values then read like "10.00".
constexpr int kTwoPlaces = static_cast<int>(2u << DIM_PLACES_MM_SHIFT);

struct DimensionExport : ::testing::Test {
  dimtest::DimDoc doc;
  CVelderLayer layer = MakeLayer("Wymiary");

  void SetUp() override {
    RegisterCadModelClasses();
    doc.values[36] = 1.0;
  }

  // The points come by value because the layout takes their addresses, which lets a test pass
  // braced coordinates. ASSERT_TRUE needs a void function and returns from this helper alone, so
  // the test body goes on after a failed layout.
  void Horizontal(CVelderDimension& dim, C3dPoint d1, C3dPoint d2, C3dPoint text, int flags) {
    // A layout leaves its value text in the document, so the texts are cleared before the next
    // dimension is laid out from the same one.
    doc.ClearDimensionTexts();
    ASSERT_TRUE(dim.LayoutLinear(kDimHorizontal, &d1, &d2, &text, 0, 1, 2.5, 1, 0.5, 1, flags, 0, nullptr, &doc));
    // Colour -1 means no colour of its own, so the insert carries no group 62.
    dim.SetAttributes(0, nullptr, &layer, -1);
  }
};

// The block pass over all dimensions, then the entity pass.
std::vector<Group> Export(const std::vector<const CVelderDimension*>& dims, double scale = 1.0) {
  DxfCapture w;
  w.io.m_dScale = scale;
  // The order of the passes matters: the block pass gives a dimension its block number, and the
  // entity pass writes an insert for that number and sets it back to 0. The number travels in the
  // dimension itself, although the pointers are const.
  for (const CVelderDimension* d : dims) d->ExportDXFBlock(&w.io);
  for (const CVelderDimension* d : dims) d->ExportDXF(&w.io);
  return w.Groups();
}

// Filters by group code alone, in file order. Code 2 therefore yields the names of blocks and
// inserts in one list.
std::vector<std::string> Strings(const std::vector<Group>& groups, int code) {
  std::vector<std::string> out;
  for (const Group& g : groups)
    if (g.code == code) out.push_back(g.value);
  return out;
}

}  // namespace

TEST_F(DimensionExport, BlocksNumberedFromTheWritersCounter) {
  CVelderDimension first, second;
  Horizontal(first, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces | DIM_ARROW_FILLED | DIM_EXT_LINES);
  Horizontal(second, {0, 50, 0}, {40, 50, 0}, {20, 70, 0}, kTwoPlaces | DIM_ARROW_OPEN);
  // Replaces the -1 set by Horizontal, so one of the two dimensions has its own colour.
  second.SetAttributes(0, nullptr, &layer, RGB(255, 0, 0));

  const auto g = Export({&first, &second}, 2.0);
  const auto names = Names(g);
  // Block 1: two filled arrows, the dimension line, two extension lines
  // and the text; block 2: two open arrows of three lines each and the
  // dimension line.
  const std::vector<std::string> expected = {"BLOCK", "SOLID", "SOLID", "LINE", "LINE", "LINE", "TEXT", "ENDBLK",
                                             "BLOCK", "LINE", "LINE", "LINE", "LINE", "LINE", "LINE", "LINE",
                                             "TEXT", "ENDBLK", "INSERT", "INSERT"};
  EXPECT_EQ(names, expected);
  // Both block names come before both insert names, because the block pass runs over all
  // dimensions first.
  EXPECT_EQ(Strings(g, 2), (std::vector<std::string>{"_Dim_1", "_Dim_2", "_Dim_1", "_Dim_2"}));
  // The entity pass has used up the numbers; a further ExportDXF without a block pass would write
  // nothing.
  EXPECT_EQ(first.GetBlock(), 0);
  EXPECT_EQ(second.GetBlock(), 0);

  // Each insert at its first definition point, in the writer's units; the
  // colour only where the dimension has its own.
  std::vector<double> xs, ys;
  // Code 0 opens a new entity, and the state holds until the next one. Points and colours of the
  // lines inside the blocks are thus left out of the count.
  bool inInsert = false;
  int colours = 0;
  for (const Group& x : g) {
    if (x.code == 0) inInsert = x.value == "INSERT";
    if (!inInsert) continue;
    if (x.code == 10) xs.push_back(x.Number());
    if (x.code == 20) ys.push_back(x.Number());
    if (x.code == 62) ++colours;
  }
  EXPECT_EQ(xs, (std::vector<double>{0.0, 0.0}));
  // The second dimension starts at y = 50, and 50 × 2 = 100 in the writer's units.
  EXPECT_EQ(ys, (std::vector<double>{0.0, 100.0}));
  EXPECT_EQ(colours, 1);

  // A second export starts again from the writer's own counter.
  const auto again = Export({&second});
  // The new capture counts from 1, so the dimension that was _Dim_2 before is now _Dim_1.
  EXPECT_EQ(Strings(again, 2), (std::vector<std::string>{"_Dim_1", "_Dim_1"}));
}

TEST_F(DimensionExport, BlocksWithoutArrows) {
  // A position dimension never has arrows; neither has one whose arrows are
  // too small.
  CVelderDimension position, tiny;
  C3dPoint p(10, 10, 0), knee(20, 20, 0), text(40, 0, 0);
  // The filled-arrow flag is set here too, so the lack of SOLID entities comes from the kind of
  // dimension and not from its flags.
  ASSERT_TRUE(position.LayoutPosition(kDimPosition, &p, &knee, &text, 1, 2.5, 0, 0, 0,
                                      kTwoPlaces | DIM_ARROW_FILLED, nullptr, &doc));
  C3dPoint a(0, 0, 0), b(100, 0, 0), t(50, 20, 0);
  doc.ClearDimensionTexts();
  // An arrow size of 0.005 is below the smallest one drawn, whereas 2.5 with the same flag gives
  // two SOLIDs in the test above.
  ASSERT_TRUE(tiny.LayoutLinear(kDimHorizontal, &a, &b, &t, 0, 1, 0.005, 1, 0.5, 1, kTwoPlaces | DIM_ARROW_FILLED,
                                0, nullptr, &doc));
  const auto names = Names(Export({&position, &tiny}));
  // The position text has two lines.
  EXPECT_EQ(names, (std::vector<std::string>{"BLOCK", "LINE", "LINE", "TEXT", "TEXT", "ENDBLK", "BLOCK", "LINE",
                                             "TEXT", "ENDBLK", "INSERT", "INSERT"}));
}

TEST_F(DimensionExport, AnInsertNeedsItsBlockAndALiveDimension) {
  CVelderDimension dim;
  Horizontal(dim, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces);
  DxfCapture w;
  // With no block pass before it the block number is still 0, and an insert would refer to a block
  // that does not exist.
  dim.ExportDXF(&w.io);
  EXPECT_TRUE(w.Groups().empty()) << "no block written for it";

  // A dimension that is not live still gets its block; the insert alone is held back, and the
  // entity pass resets the number all the same.
  dim.SetLive(0);
  const auto g = Export({&dim});
  EXPECT_EQ(Names(g), (std::vector<std::string>{"BLOCK", "LINE", "TEXT", "ENDBLK"}));
  EXPECT_EQ(dim.GetBlock(), 0);
}

TEST_F(DimensionExport, XmlElementWithItsPositions) {
  CTextStyle style;
  style.SetName("ISO");
  CVelderDimension radius;
  // The circle takes a diameter: 20 gives the text "R 10.00", and the pick at (15, 5) lies 10 from
  // the centre.
  const CVelderCircle circle(C3dPoint(5, 5, 0), 20.0);
  C3dPoint centre(5, 5, 0), pick(15, 5, 0), text(30, 10, 0);
  // The FONT attribute comes from the value text's style. The style is declared before the
  // dimension that is given its address, so it is destroyed after it.
  radius.ValueText().SetTextStyle(&style, nullptr);
  ASSERT_TRUE(radius.LayoutRadial(kDimRadius, &circle, &centre, &pick, &text, 1, 2.5, 1.25, 0.625, 1, kTwoPlaces, 0,
                                  nullptr, &doc));
  radius.SetAttributes(0, nullptr, &layer, 3);
  radius.ExtraText().SetText("+0.1");

  XmlDoc d;
  // The point (100, 100) passed here does not shift the written positions: X1 stays 15.
  radius.ExportXML(d.doc, d.root, C3dPoint(100, 100, 0), 1);
  const auto el = d.FirstElement();
  EXPECT_EQ(el.first, "Dimension");
  const std::vector<std::string> expected = {"COLOR=3", "LAYER=Wymiary", "A1=0",      "A2=1",
                                             "LEADER=1.25", "STNDFF=0.625", "OFFSET=1", "ARROW=2.5",
                                             "FONT=ISO"};
  // The comparison covers the order of the attributes as well. The four sizes differ from one
  // another, so two swapped ones would show.
  EXPECT_EQ(el.second, expected);

  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(d.doc, d.First(), nullptr, children);
  ASSERT_EQ(children.size(), 1u);
  CString name;
  XMLio::GetGeometryElementName(d.doc, children[0], name);
  EXPECT_STREQ(name.c_str(), "Pos");
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(d.doc, children[0], vars);
  std::vector<std::string> pos;
  for (const CXMLVariableEx& v : vars)
    pos.push_back(std::string(v.GetName().GetString()) + "=" + v.XMLstringValue().GetString());
  // The first point of a radius is its point on the circle, as the second.
  EXPECT_EQ(pos, (std::vector<std::string>{"X1=15", "Y1=5", "Z1=0", "X2=15", "Y2=5", "Z2=0", "X3=30", "Y3=10",
                                            "Z3=0", "TEXT=R 10.00", "DIMT=+0.1"}));

  // An aligned dimension writes its direction, an angular one no scale.
  CVelderDimension aligned;
  // The points lie at 45 degrees, about 0.785 radians, while 0.5 is passed as the angle. A1 must
  // therefore be the stored direction and not one worked out from the points.
  C3dPoint a(0, 0, 0), b(10, 10, 0), t(0, 10, 0);
  doc.ClearDimensionTexts();
  ASSERT_TRUE(aligned.LayoutLinear(kDimAligned, &a, &b, &t, 0.5, 1, 2.5, 1, 0.5, 1, kTwoPlaces, 0, nullptr, &doc));
  XmlDoc d2;
  aligned.ExportXML(d2.doc, d2.root, C3dPoint(), 0);
  EXPECT_EQ(d2.FirstElement().second.front(), "A1=0.5");

  radius.SetLive(0);
  XmlDoc none;
  radius.ExportXML(none.doc, none.root, C3dPoint(), 1);
  // A dimension that is not live adds no element at all, not even an empty one.
  EXPECT_EQ(none.First(), nullptr);
}

TEST_F(DimensionExport, ListingLines) {
  CVelderDimension dim;
  Horizontal(dim, {0, 0, 0}, {100, 0, 0}, {50, 20, 0}, kTwoPlaces);
  dim.ExtraText().SetText("+0.1");
  // The indent of 2 shows as two blanks before DIMN; the texts then start at 2 + 4 = 6 blanks.
  const std::string text = cadtest::WriteText([&](CStdioFile& f) { dim.ExportAscii(f, 2); });
  const std::string head = "  DIMN : Poziomo @    0.0000    0.0000 to  100.0000    0.0000 Text pos   50.0000   20.0000\n";
  ASSERT_EQ(text.substr(0, head.size()), head);
  // The two texts follow, four further in.
  EXPECT_NE(text.find("\n      TEXT : "), std::string::npos);
  EXPECT_NE(text.find("\"+0.1\""), std::string::npos);

  dim.SetLive(0);
  EXPECT_TRUE(cadtest::WriteText([&](CStdioFile& f) { dim.ExportAscii(f, 0); }).empty());
}
