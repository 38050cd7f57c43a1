// Symbol inserts: placement and nesting, extent, the interchange forms with
// the signed scale, the archive and an insert whose definition is missing.
#include <cmath>
#include <memory>

#include "SymbolTestSupport.h"
#include "cadmodel/VelderAttribute.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderLine.h"
#include "core/Exceptions.h"
#include "sornex/XMLio.h"

using namespace symtest;

namespace {

// The symbolPoint is in the definition's coordinates; expected is where it lands in the drawing
// for an insert at (100, 100).
struct PlacementCase {
  const char* label;
  C3dPoint base;
  double referenceScale;
  double angle, scale;
  int mirror, order;
  C3dPoint symbolPoint, expected;
};

// The base is subtracted, the rest is divided by the reference scale and multiplied by the
// insert's, then turned and mirrored, then moved to the insert point. In the first case (11, 0)
// becomes (1, 0), then (2, 0), after 90 degrees (0, 2), and lands at (100, 102). In the mirrored
// cases (0, 2) turned first is (-2, 0), and negating x gives 102; negating x first changes
// nothing, and the turn gives 98. Order -1 acts as 1 does.
TEST_F(SymbolTest, PlacementPutsTheSymbolPointWhereTheOrderSays) {
  const PlacementCase cases[] = {
      {"rotate and scale", {10, 0, 0}, 1.0, 90, 2, 0, 0, {11, 0, 0}, {100, 102, 0}},
      {"mirror x, rotation first", {10, 0, 0}, 1.0, 90, 2, 1, 0, {10, 1, 0}, {102, 100, 0}},
      {"mirror x, mirror first", {10, 0, 0}, 1.0, 90, 2, 1, 1, {10, 1, 0}, {98, 100, 0}},
      {"order -1 mirrors first", {10, 0, 0}, 1.0, 90, 2, 1, -1, {10, 1, 0}, {98, 100, 0}},
      {"reference scale halves", {0, 0, 0}, 2.0, 0, 1, 0, 0, {4, 2, 0}, {102, 101, 0}},
      {"identity moves the base only", {5, 5, 0}, 1.0, 0, 1, 0, 0, {5, 5, 0}, {100, 100, 0}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.label);
    CVelderSymbol symbol("S", c.base, c.referenceScale);
    symbol.AddEntity(new Probe(c.symbolPoint, &m_drawn));
    CVelderSymCallEx insert(&symbol, C3dPoint(100, 100, 0), c.angle, c.scale);
    insert.SetMirror(c.mirror);
    insert.SetPlacementOrder(c.order);
    insert.SetLayer(&m_layer);
    m_drawn.clear();
    insert.Draw(&m_view, nullptr, 0, 0, -1);
    ASSERT_EQ(m_drawn.size(), 1u);
    EXPECT_NEAR(m_drawn[0].x, c.expected.x, 1e-9);
    EXPECT_NEAR(m_drawn[0].y, c.expected.y, 1e-9);
  }
}

// The point of b is at (0, 0); inner moves it to (10, 0), outer turns that to (0, 10) and moves it
// to (100, 110). Taken the other way round it would end at (110, 100).
TEST_F(SymbolTest, NestedInsertsComposeFromTheInnermostOutwards) {
  CVelderSymbol a("A", C3dPoint(), 1.0), b("B", C3dPoint(), 1.0);
  b.AddEntity(new Probe(C3dPoint(0, 0, 0), &m_drawn));
  auto* inner = new CVelderSymCall(&b, C3dPoint(10, 0, 0), 0.0, 1.0);
  inner->SetLayer(&m_layer);
  ASSERT_TRUE(a.AddEntity(inner));
  CVelderSymCall outer(&a, C3dPoint(100, 100, 0), 90.0, 1.0);
  outer.SetLayer(&m_layer);

  // An enclosing transform is applied after the insert's own placement.
  CAffine shift(5.0, -5.0);
  outer.Draw(&m_view, nullptr, 0, 0, -1);
  // The shift turns (100, 110) into (105, 105). Applied before the placement it would have been
  // rotated as well and given (105, 115).
  outer.Draw(&m_view, &shift, 0, 0, -1);
  ASSERT_EQ(m_drawn.size(), 2u);
  EXPECT_NEAR(m_drawn[0].x, 100.0, 1e-9);
  EXPECT_NEAR(m_drawn[0].y, 110.0, 1e-9);
  EXPECT_NEAR(m_drawn[1].x, 105.0, 1e-9);
  EXPECT_NEAR(m_drawn[1].y, 105.0, 1e-9);

  // Marking goes through the nested definition too.
  outer.MarkUsed();
  EXPECT_EQ(a.GetInUseMark(), 1);
  EXPECT_EQ(b.GetInUseMark(), 1);
}

TEST_F(SymbolTest, ExtentIsTheBoxOfTheTransformedCorners) {
  CVelderSymbol square("Square", C3dPoint(), 1.0);
  const C3dPoint p[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  for (int i = 0; i < 4; ++i) square.AddEntity(new CVelderLine(p[i], p[(i + 1) % 4]));
  CVelderSymCall insert(&square, C3dPoint(50, 50, 0), 45.0, 1.0);
  const C3dRect box = insert.BoxSpan();
  const double diagonal = 10.0 * std::sqrt(2.0);
  EXPECT_NEAR(box.Width(), diagonal, 1e-9);
  EXPECT_NEAR(box.Height(), diagonal, 1e-9);
  EXPECT_NEAR(box.low.x, 50.0 - diagonal / 2, 1e-9);
  EXPECT_NEAR(box.low.y, 50.0, 1e-9);
}

struct DxfCase {
  int mirror;
  double scale, angle;
  bool writesScale;
  double scaleWritten;
  bool writesAngle;
  double angleWritten;
};

// Mirrors 1 and 2 make the scale negative, and mirrors 1 and 3 add half a turn. Mirror 1 with
// scale 2 and angle 10 gives -2 and 190; mirror 3 with scale 1 and angle 0 gives 180 and no scale
// group. A resulting scale of 1 or angle of 0 is left out.
TEST_F(SymbolTest, DxfInsertWritesTheSignedScaleAndAngle) {
  const DxfCase cases[] = {
      {0, 1.0, 0.0, false, 0, false, 0},       {2, 1.5, 30.0, true, -1.5, true, 30.0},
      {1, 2.0, 10.0, true, -2.0, true, 190.0}, {3, 1.0, 0.0, false, 0, true, 180.0},
  };
  CVelderSymbol symbol("Pin", C3dPoint(), 1.0);
  for (const DxfCase& c : cases) {
    SCOPED_TRACE(c.mirror);
    CVelderSymCall insert(&symbol, C3dPoint(100, 50, 0), c.angle, c.scale);
    insert.SetMirror(c.mirror);
    DxfCapture out;
    symbol.ExportDXFBlock(&out.io);
    insert.ExportDXF(&out.io);
    std::vector<Group> groups = out.Groups();
    // The block comes first in the text; its groups are dropped so that the counts below cover the
    // insert alone. If no INSERT was written the list runs empty, and the size check stops the
    // test.
    while (!groups.empty() && !(groups.front().code == 0 && groups.front().value == "INSERT"))
      groups.erase(groups.begin());
    ASSERT_GE(groups.size(), 6u);
    EXPECT_EQ(groups[1].value, "Pin");
    std::vector<double> g41, g42, g50;
    for (const Group& g : groups) {
      if (g.code == 41) g41.push_back(g.Number());
      if (g.code == 42) g42.push_back(g.Number());
      if (g.code == 50) g50.push_back(g.Number());
    }
    EXPECT_EQ(g41.size(), c.writesScale ? 1u : 0u);
    EXPECT_EQ(g42, g41);
    if (c.writesScale && !g41.empty()) {
      EXPECT_DOUBLE_EQ(g41[0], c.scaleWritten);
    }
    ASSERT_EQ(g50.size(), c.writesAngle ? 1u : 0u);
    if (c.writesAngle) {
      EXPECT_DOUBLE_EQ(g50[0], c.angleWritten);
    }
  }
}

// The listing prints the scale as 1.5 and names the mirror in words, while the XML has no entry
// for the mirror and carries it in the sign, as SCALE=-1.5.
TEST_F(SymbolTest, ListingAndXmlNameTheMirror) {
  CVelderSymbol symbol("Pin", C3dPoint(), 1.0);
  CVelderLayer layer("Kontury", RGB(255, 0, 0), 1, 0, 0, 0, 1, 1, 0, 0.0f);
  CVelderSymCall insert(&symbol, C3dPoint(100, 50, 0), 30.0, 1.5);
  insert.SetMirror(2);
  insert.SetLayer(&layer);

  const std::string text = Listing([&](CStdioFile& file) { insert.ExportAscii(file, 2); });
  EXPECT_EQ(text, "  SYMCALL : \"Pin\", Angle:   30.0000 Scale    1.5000, Mirror = X @  100.0000   50.0000\n");

  XML* doc = XMLio::MakeXMLFromText("<Geometry/>", 11);
  XMLElement* root = XMLio::GetRootElement(doc);
  insert.ExportXML(doc, root, C3dPoint(), 1);
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(doc, root, nullptr, children);
  ASSERT_EQ(children.size(), 1u);
  std::vector<CXMLVariableEx> vars;
  XMLio::GetGeometryAllVariables(doc, children[0], vars);
  std::vector<std::string> got;
  for (const CXMLVariableEx& v : vars) got.push_back(std::string(v.GetName().GetString()) + "=" + v.XMLstringValue().GetString());
  EXPECT_EQ(got, (std::vector<std::string>{"NAME=Pin", "X=100", "Y=50", "Z=0", "SCALE=-1.5", "ANGLE=30", "COLOR=-1",
                                           "LAYER=Kontury"}));
  XMLio::DeleteXML(doc);
}

// The names of the children of an element, each with its own children's.
std::string Tree(XML* doc, XMLElement* el) {
  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(doc, el, nullptr, children);
  std::string out;
  for (XMLElement* child : children) {
    CString name;
    XMLio::GetGeometryElementName(doc, child, name);
    out += name.GetString();
    // A child with children of its own is followed by their names in brackets. Each name ends with
    // a space, which is why one stands before the closing bracket in the expected text.
    const std::string inner = Tree(doc, child);
    if (!inner.empty()) out += "(" + inner + ")";
    out += " ";
  }
  return out;
}

TEST_F(SymbolTest, XmlWritesTheBlockAndWrapsTheExtendedInsertsValues) {
  CVelderSymbol symbol("Tab", C3dPoint(), 1.0);
  symbol.AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(5, 0, 0)));
  symbol.AddEntity(new CVelderAttribute(C3dPoint(0, 5, 0), "NR|Numer|1", 0, 0, 0, 0));
  CVelderSymCallEx insert(&symbol, C3dPoint(10, 10, 0), 0.0, 1.0);
  // This attribute goes into the insert's own list, not into the definition, so it appears inside
  // BlockCallEx while Block keeps the definition's.
  insert.GetAttributeList().AddTail(new CVelderAttribute(C3dPoint(0, 5, 0), "NR|Numer|7", 0, 0, 0, 0));

  XML* doc = XMLio::MakeXMLFromText("<Geometry/>", 11);
  XMLElement* root = XMLio::GetRootElement(doc);
  symbol.ExportXML(doc, root);
  insert.ExportXML(doc, root, C3dPoint(), 1);
  EXPECT_EQ(Tree(doc, root), "Block(Line Attribute ) BlockCallEx(BlockCall Attribute ) ");
  XMLio::DeleteXML(doc);
}

// An entity whose drawing fails as a damaged one might.
class FailingProbe : public Probe {
 public:
  FailingProbe() : Probe(C3dPoint(), nullptr) {}
  void Draw(C3dView*, const CAffine*, int, int, int) const override { AfxThrowMemoryException(); }
};

TEST_F(SymbolTest, AFailedDrawingIsToldAndGoesNoFurther) {
  CVelderSymbol symbol("S", C3dPoint(), 1.0);
  symbol.AddEntity(new FailingProbe);
  CVelderSymCall insert(&symbol, C3dPoint(), 0.0, 1.0);
  insert.SetLayer(&m_layer);
  // The exception thrown by the entity is caught within the insert's drawing and told in one
  // message, so the caller of Draw does not see it.
  EXPECT_NO_THROW(insert.Draw(&m_view, nullptr, 0, 0, -1));
  ASSERT_EQ(m_boxes.Calls().size(), 1u);
  EXPECT_EQ(m_boxes.Calls()[0].text, "Unhandled exception");
}

TEST_F(SymbolTest, InsertWithoutDefinitionIsItsPositionAndWritesNothing) {
  CVelderSymCallEx insert;  // as a damaged archive leaves it
  CVelderLayer layer("L", RGB(0, 0, 0), 1, 0, 0, 0, 1, 1, 0, 0.0f);
  // With a layer set, drawing cannot end early for want of one and has to cope with the null
  // definition.
  insert.SetLayer(&layer);
  const C3dRect extent = insert.GetExtent();
  EXPECT_EQ(extent.low.x, 0.0);
  EXPECT_EQ(extent.high.x, 0.0);
  EXPECT_EQ(insert.BoxSpan().Width(), 0.0);
  DxfCapture out;
  insert.ExportDXF(&out.io);
  EXPECT_TRUE(out.Text().empty());
  // These calls have no result to compare; returning without a crash is the check.
  insert.Draw(&m_view, nullptr, 0, 0, -1);
  insert.Draw(&m_view, nullptr, 16, 0, -1);
  insert.DrawMarkers(&m_view, nullptr, 0, 0);
  insert.MarkUsed();
}

TEST_F(SymbolTest, InsertCountOnlyGrows) {
  CVelderSymbol symbol("S", C3dPoint(), 1.0);
  {
    CVelderSymCall first(&symbol, C3dPoint(), 0.0, 1.0);
    CVelderSymCallEx second(&symbol, C3dPoint(), C3dPoint(0, 5, 0), 1.0);
    // The angle comes from the two points: the direction from (0, 0) to (0, 5) is 90 degrees.
    EXPECT_NEAR(second.GetAngle(), 90.0, 1e-9);
    std::unique_ptr<CVelderData> copy(second.CreateCopy());
    // The two constructors that were given the symbol counted, CreateCopy did not. The count tells
    // how many inserts were made that way, not how many are alive.
    EXPECT_EQ(symbol.GetInsertCount(), 2);
  }
  EXPECT_EQ(symbol.GetInsertCount(), 2);
}

TEST_F(SymbolTest, ArchiveKeepsTheDefinitionOnceAndThePlacementOrderAsAFlag) {
  // Each pair is the order set and the order read back: -1 and 5 both return as 1, so the exact
  // value is not kept.
  const int orders[][2] = {{-1, 1}, {1, 1}, {0, 0}, {5, 1}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0]);
    CVelderSymbol symbol("Pin", C3dPoint(1, 2, 0), 1.0);
    CVelderSymCallEx first(&symbol, C3dPoint(100, 50, 0), 30.0, 1.5), second(&symbol, C3dPoint(), 0.0, 1.0);
    first.SetMirror(3);
    first.SetPlacementOrder(order[0]);
    const auto bytes = Store([&](CArchive& ar) { ar << &first << &second; });
    Load(bytes, [&](CArchive& ar) {
      CObject* a = ar.ReadObject(nullptr);
      CObject* b = ar.ReadObject(nullptr);
      std::unique_ptr<CVelderSymCallEx> readFirst(dynamic_cast<CVelderSymCallEx*>(a));
      std::unique_ptr<CVelderSymCallEx> readSecond(dynamic_cast<CVelderSymCallEx*>(b));
      ASSERT_TRUE(readFirst && readSecond);
      EXPECT_TRUE(readFirst->IsKindOf(RUNTIME_CLASS(CVelderSymCall)));
      ASSERT_NE(readFirst->GetSymbol(), nullptr);
      // The inserts do not own their definition, and both point at the same object, so the test
      // takes it over once.
      std::unique_ptr<CVelderSymbol> readSymbol(readFirst->GetSymbol());
      EXPECT_EQ(readSecond->GetSymbol(), readFirst->GetSymbol());
      EXPECT_EQ(readFirst->GetPlacementOrder(), order[1]);
      EXPECT_EQ(readFirst->GetMirror(), 3);
      EXPECT_DOUBLE_EQ(readFirst->GetScale(), 1.5);
      EXPECT_DOUBLE_EQ(readFirst->GetAngle(), 30.0);
      EXPECT_EQ(readSymbol->GetName(), "Pin");
      EXPECT_EQ(readSymbol->GetInsertCount(), 2);
    });
  }
}

}  // namespace
