// The point pattern: its points, picks, archive word and outside forms.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/VelderPattern.h"

namespace {

using namespace enttest;

// The insertion order is deliberately not the order of distance: point 2 is (20, 0) and point 3 is
// (1, 0). Both the one-based lookups and the RemoveLastPoint calls below depend on it.
std::unique_ptr<CVelderPattern> Holes(int kind, double size) {
  auto pattern = std::make_unique<CVelderPattern>(C3dPoint(50, 50));
  pattern->SetPointData(size, kind, nullptr, -1);
  for (const C3dPoint& p : {C3dPoint(0, 0), C3dPoint(20, 0), C3dPoint(1, 0), C3dPoint(21, 1)}) pattern->AddPoint(p);
  return pattern;
}

TEST(Pattern, PointsPicksAndOrder) {
  CVelderPattern empty(C3dPoint(3, 4));
  EXPECT_EQ(empty.GetStartPoint(), C3dPoint(3, 4));
  EXPECT_EQ(empty.GetEndPoint(), C3dPoint(3, 4));
  EXPECT_TRUE(empty.BoxSpan().IsInvalid());

  auto drill = Holes(16, 10.0);
  double tolerance = 0.5;
  // Size 10 gives a circle of radius 5 about each point, and only that circle is hit, so the
  // centre (0, 0) misses by several units.
  EXPECT_EQ(drill->PointNear(C3dPoint(0, 0), &tolerance), 0) << "a hole is found on its circle";
  EXPECT_EQ(drill->PointNear(C3dPoint(0, -5), &tolerance), 1);
  // The tolerance goes in as the limit and comes back as the distance of the hit. A value of 0
  // shows that the first hole won over the one at (1, 0), whose circle passes about 0.1 away.
  EXPECT_EQ(tolerance, 0.0);
  auto marks = Holes(0, 10.0);
  // The last call left 0 here, so the limit has to be set again. For kind 0 the distance is
  // measured to the point itself, which is 0.25 away.
  tolerance = 0.5;
  EXPECT_EQ(marks->PointNear(C3dPoint(0, 0.25), &tolerance), 1);
  EXPECT_EQ(tolerance, 0.25);

  EXPECT_EQ(drill->SelectByDistance(C3dPoint(0, 0), 1.0), 0) << "only the reference point picks";
  EXPECT_EQ(drill->SelectByDistance(C3dPoint(50, 50.5), 1.0), CVelderPattern::kPickReference);

  ASSERT_NE(drill->GetPointAt(2), nullptr);
  EXPECT_EQ(*drill->GetPointAt(2), C3dPoint(20, 0));
  // Positions count from 1, so with four points both 0 and 5 are out of range and answer null.
  EXPECT_EQ(drill->GetPointAt(0), nullptr);
  EXPECT_EQ(drill->GetPointAt(5), nullptr);
  // From (-5, 0) the points lie 5, 25, 6 and about 26 away, so (1, 0) moves ahead of (20, 0).
  drill->SortNearest(C3dPoint(-5, 0));
  std::vector<C3dPoint> order;
  for (POSITION pos = drill->GetHeadPosition(); pos;) order.push_back(*drill->GetNext(pos));
  EXPECT_EQ(order, (std::vector<C3dPoint>{C3dPoint(0, 0), C3dPoint(1, 0), C3dPoint(20, 0), C3dPoint(21, 1)}));
  EXPECT_TRUE(drill->ContainsPoint(C3dPoint(21, 1)));
  drill->RemoveLastPoint();
  EXPECT_FALSE(drill->ContainsPoint(C3dPoint(21, 1)));
}

TEST(Pattern, ArchiveKeepsTheGroupsLowByte) {
  // Reading through a CObject pointer creates the object from the class recorded in the archive,
  // so the classes are registered first.
  RegisterCadModelClasses();
  auto pattern = Holes(48, 6.5);
  pattern->SetName("Otwory");
  // 300 is 256 + 44, so a group stored in one byte comes back as 44.
  pattern->SetGroup(300);
  pattern->SetSurfaceZ(1.5);
  pattern->SetDepth(12);
  const cadtest::Bytes bytes = cadtest::Store([&](CArchive& ar) { ar << static_cast<CObject*>(pattern.get()); });
  CObject* read = nullptr;
  cadtest::Load(bytes, [&](CArchive& ar) { ar >> read; });
  std::unique_ptr<CVelderPattern> copy(dynamic_cast<CVelderPattern*>(read));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetGroup(), 44) << "300 keeps its low 8 bits";
  EXPECT_EQ(copy->GetKind(), 48);
  EXPECT_EQ(copy->GetWidth(), 6.5f);
  EXPECT_EQ(copy->GetName(), "Otwory");
  EXPECT_EQ(copy->GetDepth(), 12.0);
  EXPECT_EQ(copy->GetReference(), C3dPoint(50, 50));
  EXPECT_EQ(copy->GetPointCount(), 4);
  EXPECT_EQ(*copy->GetPointAt(4), C3dPoint(21, 1));
}

TEST(Pattern, ListingXmlAndDxf) {
  auto pattern = Holes(16, 8.0);
  pattern->SetName("H");
  pattern->SetGroup(3);
  pattern->SetSurfaceZ(2);
  pattern->SetDepth(10);
  // Two removals leave (0, 0) and (20, 0), the only points expected in the listing and the DXF
  // below.
  pattern->RemoveLastPoint();
  pattern->RemoveLastPoint();
  const std::string listing = cadtest::WriteText([&](CStdioFile& f) { pattern->ExportAscii(f, 0); });
  // Zdepth is the surface less the depth: 2 - 10 = -8.
  EXPECT_EQ(listing,
            "DRILL: H Tool # 3, Diameter =    8.0000, Rplane =    2.0000, Zdepth =   -8.0000\n"
            "Datum: @   50.0000   50.0000\n"
            "  POINT:    0.0000    0.0000\n"
            "  POINT:   20.0000    0.0000\n");

  XmlDoc out;
  pattern->ExportXML(out.doc, out.root, C3dPoint(), 0);
  const auto [name, vars] = out.FirstElement();
  EXPECT_EQ(name, "Pattern");
  ASSERT_EQ(vars.size(), 3u);
  EXPECT_EQ(vars[0], "NAME=H");

  // Attribute names match in either case: "name" is read here although the export writes NAME. The
  // values missing from the element take the defaults checked below.
  XmlDoc in("<Geometry><Pattern name=\"Q\" DEPTH=\"3\"/></Geometry>");
  const CVelderPattern read(in.doc, in.First(), nullptr);
  EXPECT_EQ(read.GetName(), "Q");
  EXPECT_EQ(read.GetDepth(), 3.0);
  EXPECT_EQ(read.GetKind(), 4);
  EXPECT_EQ(read.GetWidth(), 5.08f);
  EXPECT_EQ(read.GetColour(), -1);

  DxfCapture w;
  pattern->ExportDXF(&w.io);
  const auto groups = w.Groups();
  EXPECT_EQ(Names(groups), (std::vector<std::string>{"POINT", "POINT"}));
  EXPECT_EQ(Values(groups, 10), (std::vector<double>{0, 20}));
}

}  // namespace
