// The outside forms of the line, arc, circle and point entities: archive
// records, XML elements and the XML constructors with their defaults, DXF
// groups (widths, colours, arc splits and bulges), listing lines and
// contour text. A last test hands the DXF to another reader when one is
// installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPoint.h"
#include "core/Exceptions.h"
#include "display/CLineType.h"
#include "toolpath/Affine.h"

namespace {

using namespace enttest;
using velder::kStateLive;

// A DXF bulge is the tangent of a quarter of the arc's angle. An arc of 270° is split into halves
// of 135°, and a quarter of that is 33.75°.
constexpr double kTan3375 = 0.66817863791929891;  // tan(33.75°)

// The first n group codes.
std::vector<int> Head(const std::vector<Group>& groups, size_t n) {
  std::vector<int> codes = Codes(groups);
  // The length is capped because resize would otherwise pad a short list with zeros, and 0 is
  // itself a real group code.
  codes.resize(std::min(n, codes.size()));
  return codes;
}

std::vector<Group> Dxf(const std::function<void(CDXFio*)>& write, double scale = 1.0) {
  // Each call starts a fresh capture, so the groups of one export never mix with those of another.
  // The scale is set before the entity writes, as it is applied during the export.
  DxfCapture w;
  w.io.m_dScale = scale;
  write(&w.io);
  return w.Groups();
}

// ---- Archive -------------------------------------------------------------------------

// Each entity reads back what it wrote, its own fields ahead of the base
// part; a record cut short leaves the entity as it was.
TEST(EntityArchive, RoundTripAndShortRecords) {
  // The archive creates objects by class name, so the classes must be registered before anything
  // is read back through a CObject pointer.
  RegisterCadModelClasses();
  CVelderLine line(C3dPoint(1, 2, 3), C3dPoint(4, 5, 6));
  line.SetAttributes(0.25, nullptr, nullptr, RGB(1, 2, 3));
  CVelderArc arc(1, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, 10));
  arc.SetAttributes(0.5, nullptr, nullptr, -1);
  CVelderCircle circle(C3dPoint(1, 2, 3), 10.0);
  circle.SetAttributes(0.75, nullptr, nullptr, 7);
  CVelderPoint point(C3dPoint(7, 8, 9));
  point.SetPointData(2.5, 5, nullptr, 9);
  CVelderData* entities[] = {&line, &arc, &circle, &point};

  for (CVelderData* e : entities) {
    e->SetStep(12);
    // Writing through the pointer stores the class along with the fields, which lets the reading
    // side create the right kind of entity without being told which.
    const cadtest::Bytes bytes = cadtest::Store([&](CArchive& ar) { ar << e; });
    CObject* read = nullptr;
    cadtest::Load(bytes, [&](CArchive& ar) { ar >> read; });
    std::unique_ptr<CVelderData> copy(dynamic_cast<CVelderData*>(read));
    // The cast to the common base gives null for a failed read, and the assertion stops the test
    // before the copy is used.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Identify(), e->Identify());
    EXPECT_EQ(copy->GetStartPoint(), e->GetStartPoint());
    EXPECT_EQ(copy->GetEndPoint(), e->GetEndPoint());
    EXPECT_EQ(copy->BoxSpan().high, e->BoxSpan().high);
    EXPECT_EQ(copy->GetWidth(), e->GetWidth());
    EXPECT_EQ(copy->GetColour(), e->GetColour());
    EXPECT_EQ(copy->GetStep(), 12);
  }
  EXPECT_EQ(dynamic_cast<CVelderArc*>(&arc)->GetArc().dir, 1);

  // Own fields first: the line's width, the circle's radius, the point's
  // size and kind.
  const auto record = [](CVelderData& e) { return cadtest::Store([&](CArchive& ar) { e.Serialize(ar); }); };
  // Serialize called directly writes no class name ahead of the fields, so the entity's own fields
  // start at byte 0. The width is stored as a four-byte float, and 0.25 is exact in that form.
  const cadtest::Bytes lineBytes = record(line);
  float width = 0;
  std::memcpy(&width, lineBytes.data(), 4);
  EXPECT_EQ(width, 0.25f);
  const cadtest::Bytes circleBytes = record(circle);
  double radius = 0;
  std::memcpy(&radius, circleBytes.data(), 8);
  // The constructor takes the diameter, 10, while the record holds the radius as a double, 5.
  EXPECT_EQ(radius, 5.0);
  const cadtest::Bytes pointBytes = record(point);
  int32_t kind = 0;
  // The point's size fills the first four bytes, so its kind begins at offset 4.
  std::memcpy(&kind, pointBytes.data() + 4, 4);
  EXPECT_EQ(kind, 5);

  // A record cut short in its base part: nothing is kept.
  CAffine shift(100, 100);
  for (CVelderData* e : entities) {
    cadtest::Bytes cut = record(*e);
    // The base part ends with four bytes of step and four of colour. Taking six away removes the
    // colour and half of the step, so the entity's own fields and the start of the base part can
    // still be read before the failure.
    cut.resize(cut.size() - 6);
    std::unique_ptr<CVelderData> target(e->CreateCopy());
    // Moving the copy by (100, 100) makes its start point differ from the one in the record.
    // Without the move, a start point taken from the broken record would look unchanged.
    target->Transform(&shift);
    const C3dPoint before = target->GetStartPoint();
    const double width = target->GetWidth();
    target->SetPick(0);
    EXPECT_THROW(cadtest::Load(cut, [&](CArchive& ar) { target->Serialize(ar); }), CArchiveException);
    EXPECT_EQ(target->GetStartPoint(), before);
    EXPECT_EQ(target->GetWidth(), width);
  }
}

// ---- XML -------------------------------------------------------------------------------

std::vector<std::string> VariableNames(const XmlDoc& d) {
  std::vector<std::string> names;
  // Each entry has the form NAME=value, and what stands before the first equals sign is the name.
  for (const std::string& v : d.FirstElement().second) names.push_back(v.substr(0, v.find('=')));
  return names;
}

TEST(EntityXml, ElementsAndVariableOrder) {
  CVelderLayer layer = MakeLayer("Osie");
  CLineType dashed;
  dashed.SetName("DASHED");
  CVelderLine line(C3dPoint(1, 2), C3dPoint(3, 4));
  line.SetAttributes(0.5, &dashed, &layer, -1);
  CVelderArc arc(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, 10));
  arc.SetAttributes(0, nullptr, nullptr, 5);
  CVelderCircle circle(C3dPoint(1, 2, 3), 10.0);
  circle.SetAttributes(0, nullptr, &layer, 5);
  CVelderPoint point(C3dPoint(1, 1));
  point.SetPointData(2, 3, nullptr, -1);

  struct Case {
    CVelderData* entity;
    int withAttributes;
    const char* element;
    std::vector<std::string> names;
  };
  // The lists are compared in order, so moving a variable is a failure just as leaving one out is.
  // Width and colour are written whatever their value, as the arc shows with width 0, while its
  // layer and line type depend on there being one.
  const Case cases[] = {
      {&line, 1, "Line", {"XS", "YS", "ZS", "XE", "YE", "ZE", "WIDTH", "COLOR", "LAYER", "TYPE"}},
      {&line, 0, "Line", {"XS", "YS", "ZS", "XE", "YE", "ZE"}},
      // No layer and no line type: neither name is written.
      {&arc, 1, "Arc", {"XS", "YS", "ZS", "XC", "YC", "ZC", "XE", "YE", "ZE", "DIR", "WIDTH", "COLOR"}},
      {&circle, 1, "Circle", {"X", "Y", "Z", "R", "WIDTH", "COLOR", "LAYER"}},
      // The point names its layer untested and has no width or line type.
      {&point, 1, "Point", {"X", "Y", "Z", "SIZE", "STYLE", "COLOR", "LAYER"}},
      {&point, 0, "Point", {"X", "Y", "Z", "SIZE", "STYLE"}},
  };
  for (const Case& c : cases) {
    // A new document for each case keeps FirstElement from finding the element of the case before.
    XmlDoc d;
    c.entity->ExportXML(d.doc, d.root, C3dPoint(), c.withAttributes);
    EXPECT_EQ(d.FirstElement().first, c.element);
    EXPECT_EQ(VariableNames(d), c.names) << c.element;
  }

  XmlDoc d;
  arc.ExportXML(d.doc, d.root, C3dPoint(), 0);
  // Direction 2 is written as the word aclw, the same word the constructor turns back into 2.
  EXPECT_EQ(d.FirstElement().second.back(), "DIR=aclw");

  // Not live: no element.
  line.SetLive(0);
  XmlDoc none;
  line.ExportXML(none.doc, none.root, C3dPoint(), 1);
  // The check for a live entity comes before any element is made, so not even an empty one is left
  // in the document.
  EXPECT_EQ(none.First(), nullptr);
}

TEST(EntityXml, ReadBackAndDefaults) {
  {
    // ZS and ZE are absent and read as 0, which gives the end point its third co-ordinate.
    XmlDoc d("<G><Line XS=\"1\" YS=\"2\" XE=\"3\" ye=\"4\"/></G>");
    const CVelderLine line(d.doc, d.First(), nullptr);
    EXPECT_EQ(line.GetEndPoint(), C3dPoint(3, 4, 0));  // names without regard to case
    // A missing COLOR gives 0, which is black as the entity's own colour. It does not give -1, so
    // such a line does not follow its layer.
    EXPECT_EQ(line.GetColour(), 0);                    // no COLOR
    EXPECT_EQ(line.GetWidth(), 0.0);
    EXPECT_EQ(line.GetLayer(), nullptr);
  }
  {
    XmlDoc d("<G><Line XS=\"1\" WIDTH=\"0.5\" COLOR=\"255\" LAYER=\"X\" TYPE=\"Y\"/></G>");
    const CVelderLine line(d.doc, d.First(), nullptr);
    EXPECT_EQ(line.GetWidth(), 0.5);
    EXPECT_EQ(line.GetColour(), 255);
  }
  struct DirCase {
    const char* attribute;
    int direction;
  };
  // Only aclw, in any mixture of capitals, gives direction 2. A missing or unknown word falls back
  // to 1 and is not an error.
  for (const DirCase& c : {DirCase{" Dir=\"ACLW\"", 2}, DirCase{" DIR=\"clw\"", 1}, DirCase{"", 1},
                           DirCase{" Dir=\"sideways\"", 1}}) {
    // The attributes not given are 0, so this is a quarter or three-quarter arc of radius 10 about
    // the origin, depending on the direction.
    XmlDoc d(std::string("<G><Arc XS=\"10\" XE=\"0\" YE=\"10\"") + c.attribute + "/></G>");
    EXPECT_EQ(CVelderArc(d.doc, d.First(), nullptr).GetArc().dir, c.direction) << c.attribute;
  }
  {
    XmlDoc d("<G><Point X=\"2\"/></G>");
    const CVelderPoint p(d.doc, d.First(), nullptr);
    // The value 6.35 has no exact binary form, so it is compared with float precision and not as a
    // double.
    EXPECT_FLOAT_EQ(static_cast<float>(p.GetSize()), 6.35f);
    EXPECT_EQ(p.GetKind(), 0);
    EXPECT_EQ(p.GetColour(), 0);
  }
  {
    // Unparsable numbers keep the defaults.
    XmlDoc d("<G><Point X=\"abc\" Y=\"3\" SIZE=\"big\" STYLE=\"4\" COLOR=\"red\"/></G>");
    // Each attribute is read by itself: the bad X, SIZE and COLOR fall back to their defaults
    // while Y = 3 and STYLE = 4 are still taken.
    const CVelderPoint p(d.doc, d.First(), nullptr);
    EXPECT_EQ(p.GetPosition(), C3dPoint(0, 3, 0));
    EXPECT_FLOAT_EQ(static_cast<float>(p.GetSize()), 6.35f);
    EXPECT_EQ(p.GetKind(), 4);
    EXPECT_EQ(p.GetColour(), 0);
  }
  // Coordinates that are not numbers or too large make the entity huge,
  // for the importer to drop.
  struct HugeCase {
    const char* xml;
    bool huge;
  };
  // The limit is on the magnitude: 1e32 is already huge, -9.9e31 is not yet, and -1e33 is huge
  // again. It covers a radius and a centre as well as end points. NaN has to be caught separately
  // from a plain greater-than test, because each such comparison with it is false.
  for (const HugeCase& c : {HugeCase{"<G><Line XS=\"nan\"/></G>", true}, HugeCase{"<G><Line YE=\"1e32\"/></G>", true},
                            HugeCase{"<G><Line YE=\"-9.9e31\"/></G>", false},
                            HugeCase{"<G><Circle R=\"1e40\"/></G>", true}, HugeCase{"<G><Circle Z=\"-1e33\"/></G>", true},
                            HugeCase{"<G><Arc XC=\"1e35\"/></G>", true}, HugeCase{"<G><Point Y=\"nan\"/></G>", true}}) {
    XmlDoc d(c.xml);
    XMLElement* el = d.First();
    CString name;
    // The name read from the element chooses the constructor, with the point as the last branch
    // for a name that is none of the other three.
    XMLio::GetGeometryElementName(d.doc, el, name);
    std::unique_ptr<CVelderData> e;
    if (name == "Line") e = std::make_unique<CVelderLine>(d.doc, el, nullptr);
    else if (name == "Circle") e = std::make_unique<CVelderCircle>(d.doc, el, nullptr);
    else if (name == "Arc") e = std::make_unique<CVelderArc>(d.doc, el, nullptr);
    else e = std::make_unique<CVelderPoint>(d.doc, el, nullptr);
    EXPECT_EQ(e->Is3dHuge() != 0, c.huge) << c.xml;
  }
  {
    // The transform: a circle scaled by −2 about the origin, an arc
    // mirrored in x.
    CAffine scale;
    scale.ScaleAbout(C3dPoint(), -2, -2);
    XmlDoc d("<G><Circle X=\"1\" R=\"3\" WIDTH=\"0.25\"/></G>");
    const CVelderCircle c(d.doc, d.First(), &scale);
    // The radius takes the size of the factor without its sign, 3 × 2 = 6, while the centre moves
    // from 1 to -2. The width is not scaled and stays 0.25.
    EXPECT_EQ(c.GetRadius(), 6.0);
    EXPECT_EQ(c.GetCentre(), C3dPoint(-2, 0, 0));
    EXPECT_EQ(c.GetWidth(), 0.25);
    CAffine mirror;
    mirror.Mirror(C3dPoint(), 1);
    XmlDoc a("<G><Arc XS=\"10\" XE=\"0\" YE=\"10\" Dir=\"aclw\"/></G>");
    const CVelderArc arc(a.doc, a.First(), &mirror);
    // A mirror reverses the sense of turning, so the arc read as 2 becomes 1. If only the points
    // were mirrored, it would sweep the other 270° of the circle.
    EXPECT_EQ(arc.GetArc().dir, 1);
    EXPECT_EQ(arc.GetStartPoint(), C3dPoint(-10, 0, 0));
  }
}

// ---- DXF -------------------------------------------------------------------------------

TEST(EntityDxf, LinesByWidthAndColour) {
  // Width decides the form: with none the line is a LINE, otherwise a POLYLINE of two vertices
  // that can carry the width.
  struct Case {
    float width;
    int colour;
    std::vector<std::string> names;
    int colourGroups;
  };
  const Case cases[] = {
      {0.0f, -1, {"LINE"}, 0},
      {0.0f, RGB(255, 0, 0), {"LINE"}, 1},
      {0.5f, -1, {"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}, 0},
      {0.5f, RGB(255, 0, 0), {"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}, 3},
  };
  for (const Case& c : cases) {
    CVelderLine line(C3dPoint(1, 2), C3dPoint(11, 2));
    line.SetAttributes(c.width, nullptr, nullptr, c.colour);
    // The scale of 2 applies to co-ordinates and widths alike: x runs from 2 to 22 and the width
    // 0.5 becomes 1.
    const auto g = Dxf([&](CDXFio* dxf) { line.ExportDXF(dxf); }, 2.0);
    EXPECT_EQ(Names(g), c.names) << c.width;
    // A colour of its own is repeated on the POLYLINE and on both vertices, which makes three, but
    // not on SEQEND. Colour -1 writes no group at all, leaving the colour to the layer.
    EXPECT_EQ(Values(g, 62).size(), static_cast<size_t>(c.colourGroups));
    if (c.width == 0) {
      EXPECT_EQ(Values(g, 11), std::vector<double>{22.0});
      EXPECT_EQ(Values(g, 39), std::vector<double>{0.0});
      continue;
    }
    // One value each means that the start and end widths stand on the POLYLINE alone and the
    // vertices do not repeat them.
    EXPECT_EQ(Values(g, 40), std::vector<double>{1.0});
    EXPECT_EQ(Values(g, 41), std::vector<double>{1.0});
    EXPECT_EQ(Values(g, 10), (std::vector<double>{2.0, 22.0}));
    // A bulge of 0 for a straight piece is left out, not written as a zero.
    EXPECT_TRUE(Values(g, 42).empty());
    // POLYLINE, 8, 6, (62), 66, 40, 41 for the line.
    EXPECT_EQ(Head(g, c.colourGroups ? 7 : 6), c.colourGroups ? (std::vector<int>{0, 8, 6, 62, 66, 40, 41}) : (std::vector<int>{0, 8, 6, 66, 40, 41}));
  }
}

TEST(EntityDxf, ArcAnglesSplitsAndBulges) {
  // A quarter arc gives 50 = 0 and 51 = 90 whichever way it is stored.
  for (const CVelderArc& arc : {CVelderArc(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, 10)),
                                CVelderArc(1, C3dPoint(0, 10), C3dPoint(0, 0), C3dPoint(10, 0)),
                                CVelderArc(7, C3dPoint(0, 10), C3dPoint(0, 0), C3dPoint(10, 0))}) {
    // A DXF arc runs anticlockwise from the angle in 50 to the one in 51. An arc stored clockwise
    // must therefore have its ends exchanged, or the file would describe the remaining 270°.
    // Direction 7 gives the same result here as 1.
    const auto g = Dxf([&](CDXFio* dxf) { arc.ExportDXF(dxf); });
    EXPECT_EQ(Names(g), std::vector<std::string>{"ARC"});
    EXPECT_EQ(Values(g, 50), std::vector<double>{0.0});
    EXPECT_EQ(Values(g, 51), std::vector<double>{90.0});
    EXPECT_EQ(Values(g, 40), std::vector<double>{10.0});
  }
  // A full circle stored as an arc: two ARCs meeting at the mid point.
  const CVelderArc full(2, 10.0, C3dPoint(0, 0));
  // Start and end coincide in a full circle, so a single ARC would have equal angles and no clear
  // sweep. The split gives 0 to 180 and 180 to 0.
  auto g = Dxf([&](CDXFio* dxf) { full.ExportDXF(dxf); });
  EXPECT_EQ(Names(g), (std::vector<std::string>{"ARC", "ARC"}));
  ASSERT_EQ(Values(g, 50).size(), 2u);
  EXPECT_EQ(Values(g, 50)[0], 0.0);
  // Both 180 and -180 name the same direction, so the sign is not checked.
  EXPECT_EQ(std::fabs(Values(g, 51)[0]), 180.0);
  EXPECT_EQ(std::fabs(Values(g, 50)[1]), 180.0);
  EXPECT_EQ(Values(g, 51)[1], 0.0);

  // 270°: two ARCs alone; inside a polyline its start and mid vertices carry
  // tan(33.75°) with the sign of the direction, the end none.
  struct Case {
    CVelderArc arc;
    double bulge;
  };
  for (const Case& c : {Case{CVelderArc(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, -10)), kTan3375},
                        Case{CVelderArc(1, C3dPoint(0, -10), C3dPoint(0, 0), C3dPoint(10, 0)), -kTan3375}}) {
    // The split depends on the sweep and not on the direction: both the anticlockwise and the
    // clockwise 270° arc give two pieces.
    EXPECT_EQ(Names(Dxf([&](CDXFio* dxf) { c.arc.ExportDXF(dxf); })), (std::vector<std::string>{"ARC", "ARC"}));
    g = Dxf([&](CDXFio* dxf) {
      c.arc.ExportDXFVertices(dxf);
      c.arc.ExportDXFPolyline(dxf, 0);
    });
    // The two calls write four vertices between them but only three bulges, since a bulge
    // describes the piece that starts at its vertex.
    EXPECT_EQ(Names(g), (std::vector<std::string>{"VERTEX", "VERTEX", "VERTEX", "VERTEX"}));
    const std::vector<double> bulges = Values(g, 42);
    ASSERT_EQ(bulges.size(), 3u);  // start, mid, mid again; the end has none
    // The halves are equal, so the bulges are too. A positive bulge turns anticlockwise and a
    // negative one clockwise.
    for (double b : bulges) EXPECT_NEAR(b, c.bulge, 1e-4);
  }

  // With a width the arc is a POLYLINE of its own with 70 = 0 after the
  // widths.
  CVelderArc wide(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, 10));
  wide.SetAttributes(0.5, nullptr, nullptr, -1);
  g = Dxf([&](CDXFio* dxf) { wide.ExportDXF(dxf); });
  EXPECT_EQ(Names(g), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
  EXPECT_EQ(Head(g, 7), (std::vector<int>{0, 8, 6, 66, 40, 41, 70}));
  // A quarter turn is not split, so a single vertex has a bulge: 90° / 4 = 22.5°, which is π/8.
  ASSERT_EQ(Values(g, 42).size(), 1u);
  EXPECT_NEAR(Values(g, 42)[0], std::tan(M_PI / 8), 1e-4);

  // A full circle in a polyline goes as two half turns of bulge 1.
  g = Dxf([&](CDXFio* dxf) { full.ExportDXFVertices(dxf); });
  // Each half turn is 180°, and a quarter of that is 45°, whose tangent is 1.
  EXPECT_EQ(Values(g, 42), (std::vector<double>{1.0, 1.0}));
}

TEST(EntityDxf, CircleAndPoint) {
  CVelderCircle circle(C3dPoint(1, 2, 3), 10.0);
  auto g = Dxf([&](CDXFio* dxf) { circle.ExportDXF(dxf); }, 2.0);
  EXPECT_EQ(Names(g), std::vector<std::string>{"CIRCLE"});
  // The 10 is the radius 5 times the scale 2. It only happens to equal the diameter given to the
  // constructor.
  EXPECT_EQ(Values(g, 40), std::vector<double>{10.0});

  circle.SetAttributes(0.5, nullptr, nullptr, -1);
  g = Dxf([&](CDXFio* dxf) { circle.ExportDXF(dxf); });
  EXPECT_EQ(Names(g), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
  // The circle writes 70 ahead of the widths, whereas the arc writes it after them, so the two
  // heads cannot share one expected list.
  EXPECT_EQ(Head(g, 7), (std::vector<int>{0, 8, 6, 66, 70, 40, 41}));
  EXPECT_EQ(Values(g, 70), std::vector<double>{1.0});  // closed
  // The vertices lie on the horizontal diameter, at 1 + 5 = 6 and 1 - 5 = -4, both at the height
  // of the centre. The closed flag supplies the second half turn back to the first vertex.
  EXPECT_EQ(Values(g, 10), (std::vector<double>{6.0, -4.0}));
  EXPECT_EQ(Values(g, 20), (std::vector<double>{2.0, 2.0}));
  EXPECT_EQ(Values(g, 42), (std::vector<double>{1.0, 1.0}));
  EXPECT_TRUE(Values(g, 62).empty());

  CVelderPoint point(C3dPoint(1, 2, 3));
  g = Dxf([&](CDXFio* dxf) { point.ExportDXF(dxf); });
  EXPECT_EQ(Codes(g), (std::vector<int>{0, 8, 10, 20, 30}));  // no line type, colour by layer
  point.SetColour(RGB(0, 0, 255));
  g = Dxf([&](CDXFio* dxf) { point.ExportDXF(dxf); });
  EXPECT_EQ(Codes(g), (std::vector<int>{0, 8, 62, 10, 20, 30}));
  // DXF numbers its colours, and pure blue is number 5.
  EXPECT_EQ(Values(g, 62), std::vector<double>{5.0});
}

// ---- Text forms ------------------------------------------------------------------------

TEST(EntityText, ListingLines) {
  const CVelderLine line(C3dPoint(1, 2), C3dPoint(3.5, -4));
  // Shorter than any 4.x threshold, still listed.
  const CVelderLine tiny(C3dPoint(0, 0), C3dPoint(0.00005, 0));
  const CVelderArc cw(1, C3dPoint(0, 10), C3dPoint(0, 0), C3dPoint(10, 0));
  const CVelderArc ccw(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, 10));
  const CVelderCircle circle(C3dPoint(1, 2), 5.0);
  const CVelderPoint point(C3dPoint(-1.5, 2.25));
  // The number after the file is the depth of indentation, one space for each level, as the second
  // and third lines of the expected text show.
  const std::string text = cadtest::WriteText([&](CStdioFile& f) {
    line.ExportAscii(f, 0);
    tiny.ExportAscii(f, 1);
    cw.ExportAscii(f, 2);
    ccw.ExportAscii(f, 0);
    circle.ExportAscii(f, 0);
    point.ExportAscii(f, 0);
  });
  // Numbers are ten wide with four decimals, so the 0.00005 of the tiny line appears as 0.0001.
  // The circle built with diameter 5 is listed by its radius, 2.5.
  EXPECT_EQ(text,
            "LINE :    1.0000    2.0000 to    3.5000   -4.0000\n"
            " LINE :    0.0000    0.0000 to    0.0001    0.0000\n"
            "  ARC  :    0.0000   10.0000 to   10.0000    0.0000 center    0.0000    0.0000 Rad   10.0000 CLW\n"
            "ARC  :   10.0000    0.0000 to    0.0000   10.0000 center    0.0000    0.0000 Rad   10.0000 ACLW\n"
            "CRCL :    1.0000    2.0000 rad    2.5000\n"
            "POINT:   -1.5000    2.2500\n");

  // The tiny line still goes to XML and DXF.
  XmlDoc d;
  // A length filter in either export would drop this line without a word and leave a gap in the
  // contour.
  tiny.ExportXML(d.doc, d.root, C3dPoint(), 0);
  EXPECT_EQ(d.FirstElement().first, "Line");
  EXPECT_EQ(Names(Dxf([&](CDXFio* dxf) { tiny.ExportDXF(dxf); })), std::vector<std::string>{"LINE"});
}

TEST(EntityText, ContourTextRoundsHalvesAwayFromZero) {
  const CVelderLine line(C3dPoint(1.25, -1.25), C3dPoint(2.5, 0));
  const CVelderArc arc(1, C3dPoint(2.5, 0), C3dPoint(0, 0), C3dPoint(0, -2.5));
  int first = 1;
  const std::string text = cadtest::WriteText([&](CStdioFile& f) {
    // 65538 is 65536 + 2, so its lower 16 bits give 2. Scaled, 1.25 becomes 2.5 and is written as
    // 3, and -1.25 becomes -2.5 and is written as -3.
    line.ExportContourText(f, 65538, &first);  // the scale as 16 bits: 2
    // The line has cleared the flag, so the arc writes no MoveTo and continues from (5, 0), where
    // the line ended. The caller must pass the same flag through a whole contour and set it to 1
    // before the next.
    arc.ExportContourText(f, 2, &first);
  });
  EXPECT_EQ(text,
            "  MoveTo 3, -3 ;\n"
            "  LineTo 5, 0 ;\n"
            "  ArcTo 0, -5 center 0, 0 Rad 5 CLW ;\n");
  EXPECT_EQ(first, 0);
}

// ---- Another reader ---------------------------------------------------------------------

// Writes every DXF form of the four entities into a small drawing and has
// the Python DXF library read and audit it, when it is installed.
TEST(EntityDxf, AnotherReaderLoadsTheForms) {
  // The system's interpreter, which has the packaged library.
  const std::string python = std::ifstream("/usr/bin/python3").good() ? "/usr/bin/python3" : "python3";
  // A failed import and a missing interpreter both give a status other than 0, so either one skips
  // the test and does not fail it.
  if (std::system((python + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) != 0) GTEST_SKIP() << "no ezdxf";
  DxfCapture w;
  CDXFio* dxf = &w.io;
  const auto group = [&](int code, const char* value) { dxf->WriteGroupString(code, value); };
  // The line type and layer tables come before the entities, because the entities refer to both by
  // name under groups 6 and 8.
  group(0, "SECTION");
  group(2, "TABLES");
  group(0, "TABLE");
  group(2, "LTYPE");
  group(70, "1");
  group(0, "LTYPE");
  group(2, "SOLID");
  group(70, "0");
  group(3, "Solid line");
  group(72, "65");
  group(73, "0");
  group(40, "0.0");
  group(0, "ENDTAB");
  group(0, "TABLE");
  group(2, "LAYER");
  group(70, "1");
  group(0, "LAYER");
  group(2, "DEFAULT");
  group(70, "0");
  group(62, "7");
  group(6, "SOLID");
  group(0, "ENDTAB");
  group(0, "ENDSEC");
  group(0, "SECTION");
  group(2, "ENTITIES");
  // From here on the order of the exports fixes the list of kinds expected at the end, so a form
  // added here must be added there too.
  CVelderLine line(C3dPoint(0, 0), C3dPoint(10, 5));
  line.ExportDXF(dxf);
  line.SetAttributes(0.5, nullptr, nullptr, RGB(255, 0, 0));
  line.ExportDXF(dxf);
  // This arc sweeps 270°, so without a width it becomes two ARCs. With the width set below it
  // becomes one POLYLINE.
  CVelderArc arc(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, -10));
  arc.ExportDXF(dxf);
  arc.SetAttributes(0.25, nullptr, nullptr, -1);
  arc.ExportDXF(dxf);
  // A full circle stored as an arc, which adds two more ARCs.
  CVelderArc(1, 5.0, C3dPoint(20, 20)).ExportDXF(dxf);
  CVelderCircle circle(C3dPoint(30, 0), 8.0);
  circle.ExportDXF(dxf);
  circle.SetAttributes(0.5, nullptr, nullptr, RGB(0, 0, 255));
  circle.ExportDXF(dxf);
  CVelderPoint(C3dPoint(1, 1)).ExportDXF(dxf);
  group(0, "ENDSEC");
  group(0, "EOF");
  const std::string path = testing::TempDir() + "entities_check.dxf";
  {
    // The inner block closes the stream, so the whole drawing is on disk before Python opens it.
    // Binary mode keeps the line ends as the writer made them.
    std::ofstream out(path, std::ios::binary);
    out << w.Text();
  }
  // The script fails on repairs as well as on errors, so a file the library could read only after
  // mending it does not pass. The kinds are printed first and are in the report even then.
  const std::string script =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "a = doc.audit()\n"
      "kinds = [e.dxftype() for e in doc.modelspace()]\n"
      "print(' '.join(kinds))\n"
      "sys.exit(1 if a.has_errors or a.has_fixes else 0)\n";
  const std::string scriptPath = testing::TempDir() + "entities_check.py";
  {
    std::ofstream out(scriptPath);
    out << script;
  }
  // Error output goes into the same file as the list of kinds, so a Python traceback appears in
  // the failure message.
  const std::string command = python + " " + scriptPath + " " + path + " > " + path + ".out 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(path + ".out");
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << report;
  // Read in order: thin and wide line, the 270° arc thin (two) and wide, the full circle as an arc
  // (two), thin and wide circle, and the point.
  EXPECT_NE(report.find("LINE POLYLINE ARC ARC POLYLINE ARC ARC CIRCLE POLYLINE POINT"), std::string::npos) << report;
}

}  // namespace
