// The hatch: its boundary chain, the hatch lines and their consumers, its
// drawing and its outside forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CadTestSupport.h"
#include "EntityTestSupport.h"
#include "StubDocument.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/Grid.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCurve.h"
#include "cadmodel/VelderHatch.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderSpline.h"
#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "sornex/XMLio.h"

namespace {

constexpr double kEps = 1e-9;

// A document that keeps the entities it is given.
class CKeepingDocument : public cadtest::CStubDocument {
 public:
  std::vector<std::unique_ptr<CVelderData>> entities;
  POSITION AddEntity(CVelderData* entity) override {
    entities.emplace_back(entity);
    return reinterpret_cast<POSITION>(entities.size());
  }
  std::vector<C3dLine> Lines() const {
    std::vector<C3dLine> out;
    for (const auto& e : entities)
      if (const auto* line = dynamic_cast<const CVelderLine*>(e.get())) out.push_back(line->GetLine());
    return out;
  }
};

// A closed chain of lines through the points.
void AddPolygon(CVelderHatch& hatch, std::initializer_list<C3dPoint> points) {
  std::vector<C3dPoint> p(points);
  for (size_t i = 0; i < p.size(); ++i) {
    const CVelderLine line(p[i], p[(i + 1) % p.size()]);
    ASSERT_EQ(hatch.AddBoundary(&line), 1);
  }
}

void AddRectangle(CVelderHatch& hatch, double x0, double y0, double x1, double y1) {
  AddPolygon(hatch, {C3dPoint(x0, y0), C3dPoint(x1, y0), C3dPoint(x1, y1), C3dPoint(x0, y1)});
}

// The hatch's segments, handed to a document.
std::vector<C3dLine> Explode(CVelderHatch& hatch) {
  CKeepingDocument doc;
  const int count = hatch.GenerateLines(nullptr, nullptr, nullptr, nullptr, &doc);
  std::vector<C3dLine> lines = doc.Lines();
  EXPECT_EQ(count, static_cast<int>(lines.size()));
  return lines;
}

// Segments per hatch line, keyed by the line's y (horizontal hatching).
std::vector<std::pair<double, int>> PerRow(const std::vector<C3dLine>& lines) {
  std::vector<std::pair<double, int>> rows;
  for (const C3dLine& l : lines) {
    EXPECT_NEAR(l.start.y, l.end.y, kEps);
    auto it = std::find_if(rows.begin(), rows.end(), [&](auto& r) { return std::fabs(r.first - l.start.y) < 1e-6; });
    if (it == rows.end())
      rows.emplace_back(l.start.y, 1);
    else
      ++it->second;
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

struct RecordedView {
  CRecordingDC dc{1000, 1000, 96};
  C3dView view;
  RecordedView() {
    view.m_pDC = &dc;
    view.SetViewport(0, 0, 1000, 1000);
    view.SetWorldWindow(-50, -50, 50, 50);
    view.SetClipRect(0, 0, 1000, 1000);
  }
};

// The LINE entities of the hatch's DXF block.
long BlockLines(const CVelderHatch& hatch) {
  enttest::DxfCapture dxf;
  hatch.ExportDXFBlock(&dxf.io);
  const auto names = enttest::Names(dxf.Groups());
  return std::count(names.begin(), names.end(), "LINE");
}

struct LayerFixture {
  CVelderLayer layer;
  LayerFixture() { layer.SetName("Hatches"); }
};

}  // namespace

TEST(HatchLines, SquareAtAngleZeroLaysElevenLinesFromTheTopCorner) {
  CVelderHatch hatch(1);
  AddRectangle(hatch, 0, 0, 10, 10);
  hatch.SetAngle(0);
  hatch.SetSpacing(1);
  const std::vector<C3dLine> lines = Explode(hatch);
  ASSERT_EQ(lines.size(), 11u);
  // One spacing apart downwards from the top corner (-1, 11): y = 10 .. 0,
  // each across the whole square from left to right.
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NEAR(lines[i].start.y, 10.0 - static_cast<double>(i), kEps);
    EXPECT_NEAR(lines[i].start.x, 0.0, kEps);
    EXPECT_NEAR(lines[i].end.x, 10.0, kEps);
  }
}

TEST(HatchLines, IslandStaysEmptyAndASharedVertexCountsOnce) {
  CVelderHatch island(1);
  AddRectangle(island, 0, 0, 10, 10);
  AddRectangle(island, 3, 3, 7, 7);
  island.SetAngle(0);
  island.SetSpacing(1);
  const std::vector<C3dLine> lines = Explode(island);
  for (const auto& [y, segments] : PerRow(lines)) EXPECT_EQ(segments, y >= 3 - kEps && y <= 7 + kEps ? 2 : 1) << y;
  for (const C3dLine& l : lines) EXPECT_FALSE(l.start.x > 3 + kEps && l.start.x < 7 - kEps) << l.start.y;

  // A diamond: the line y = 5 passes through the left and right vertices,
  // each met by two chain lines, and still spans the diamond; the top and
  // bottom vertices give nothing.
  CVelderHatch diamond(1);
  AddPolygon(diamond, {C3dPoint(5, 0), C3dPoint(10, 5), C3dPoint(5, 10), C3dPoint(0, 5)});
  diamond.SetAngle(0);
  diamond.SetSpacing(1);
  const std::vector<C3dLine> rows = Explode(diamond);
  EXPECT_EQ(rows.size(), 9u);
  const auto middle = std::find_if(rows.begin(), rows.end(), [](const C3dLine& l) { return std::fabs(l.start.y - 5) < kEps; });
  ASSERT_NE(middle, rows.end());
  EXPECT_NEAR(std::min(middle->start.x, middle->end.x), 0.0, 1e-6);
  EXPECT_NEAR(std::max(middle->start.x, middle->end.x), 10.0, 1e-6);
}

TEST(HatchLines, AnglesAreNormalisedAndEveryDirectionCoversTheSquare) {
  struct Case {
    double angle;
    double stored;
  };
  for (const Case c : {Case{0, 0}, Case{90, 90}, Case{45, 45}, Case{135, 135}, Case{180, 180}, Case{270, 270},
                       Case{315, 315}, Case{-30, 330}, Case{725, 5}, Case{360, 360}}) {
    CVelderHatch hatch(1);
    AddRectangle(hatch, 0, 0, 10, 10);
    hatch.SetAngle(c.angle);
    hatch.SetSpacing(0.25);
    EXPECT_DOUBLE_EQ(hatch.GetAngle(), c.angle);
    const std::vector<C3dLine> lines = Explode(hatch);
    EXPECT_DOUBLE_EQ(hatch.GetAngle(), c.stored) << c.angle;
    // Parallel to the angle, inside the square, and together covering it.
    double covered = 0;
    for (const C3dLine& l : lines) {
      const double cross = std::sin(c.stored * M_PI / 180) * (l.end.x - l.start.x) -
                           std::cos(c.stored * M_PI / 180) * (l.end.y - l.start.y);
      EXPECT_NEAR(cross, 0.0, 1e-6) << c.angle;
      for (const C3dPoint& p : {l.start, l.end}) {
        EXPECT_GE(p.x, -1e-6);
        EXPECT_LE(p.x, 10 + 1e-6);
        EXPECT_GE(p.y, -1e-6);
        EXPECT_LE(p.y, 10 + 1e-6);
      }
      covered += l.SpanLength() * 0.25;
    }
    EXPECT_NEAR(covered, 100.0, 3.0) << c.angle;
  }
}

TEST(HatchLines, BadInputGeneratesNothing) {
  CVelderHatch empty(1);
  EXPECT_EQ(empty.GenerateLines(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  for (double spacing : {0.0, -1.0, std::nan("")}) {
    CVelderHatch hatch(1);
    AddRectangle(hatch, 0, 0, 10, 10);
    hatch.SetSpacing(spacing);
    EXPECT_EQ(hatch.GenerateLines(nullptr, nullptr, nullptr, nullptr, nullptr), 0) << spacing;
  }
}

TEST(HatchLines, GridStyleAlignsLinesWhereverTheHatchIs) {
  for (double offset : {0.3, 17.65}) {
    CVelderHatch hatch(1);
    AddRectangle(hatch, offset, offset, offset + 5, offset + 5);
    hatch.SetAngle(0);
    hatch.SetSpacing(1);
    hatch.SetStyle(CVelderHatch::kStyleGridLines);
    const std::vector<C3dLine> lines = Explode(hatch);
    EXPECT_EQ(lines.size(), 5u);
    for (const C3dLine& l : lines) EXPECT_NEAR(l.start.y, std::round(l.start.y), 1e-9) << offset;
  }
}

TEST(HatchLines, SplineAndArcBoundariesAreCrossed) {
  // A half disc: the arc from (10, 0) over the top to (-10, 0), closed by
  // a line; and the same outline with a spline for the arc's place.
  CVelderHatch hatch(1);
  const CVelderArc arc(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(-10, 0));
  const CVelderLine base(C3dPoint(-10, 0), C3dPoint(10, 0));
  ASSERT_EQ(hatch.AddBoundary(&arc), 1);
  ASSERT_EQ(hatch.AddBoundary(&base), 1);
  hatch.SetAngle(0);
  hatch.SetSpacing(0.5);
  double covered = 0;
  for (const C3dLine& l : Explode(hatch)) covered += l.SpanLength() * 0.5;
  // Lines at y = 0, 0.5, .. 10: the one on the base counts whole, half a
  // strip more than the half disc holds there.
  EXPECT_NEAR(covered, M_PI * 50 + 5, 1.0);

  CVelderSpline spline;
  for (const C3dPoint& p : {C3dPoint(0, 0), C3dPoint(0, 10), C3dPoint(10, 10), C3dPoint(10, 0)}) spline.AddPoint(p);
  CVelderHatch bulge(1);
  ASSERT_EQ(bulge.AddBoundary(&spline), 1);
  const CVelderLine back(C3dPoint(10, 0), C3dPoint(0, 0));
  ASSERT_EQ(bulge.AddBoundary(&back), 1);
  bulge.SetAngle(90);
  bulge.SetSpacing(0.5);
  const std::vector<C3dLine> columns = Explode(bulge);
  ASSERT_FALSE(columns.empty());
  // The Bézier's peak is 7.5 high at x = 5.
  double highest = 0;
  for (const C3dLine& l : columns) highest = std::max({highest, l.start.y, l.end.y});
  EXPECT_NEAR(highest, 7.5, 0.05);
}

TEST(HatchLines, CacheFollowsDrawingAndExportsUseIt) {
  // Exported first: generated afresh, nothing cached, still to regenerate.
  LayerFixture f;
  CVelderHatch fresh(1);
  AddRectangle(fresh, 0, 0, 10, 10);
  fresh.SetLayer(&f.layer);
  fresh.SetAngle(0);
  fresh.SetSpacing(1);
  EXPECT_EQ(BlockLines(fresh), 11);
  EXPECT_TRUE(fresh.NeedsRegenerate());
  EXPECT_TRUE(fresh.GetCachedLines().empty());

  // Drawn, then exported: the cache holds the drawn segments and feeds the
  // export; the hatch's boundary moving marks it stale again.
  RecordedView rv;
  fresh.Draw(&rv.view, nullptr, 0, 0, -1);
  EXPECT_FALSE(fresh.NeedsRegenerate());
  EXPECT_EQ(fresh.GetCachedLines().size(), 11u);
  EXPECT_EQ(rv.dc.CountOf(CRecordingDC::Op::line), 11);
  // Changed behind the cache's back, the next export still shows what was drawn.
  fresh.SetSpacing(0.5);
  EXPECT_EQ(BlockLines(fresh), 11);
  // A generation without a view leaves the cache alone.
  fresh.SetRegenerate();
  EXPECT_EQ(fresh.GenerateLines(nullptr, nullptr, nullptr, nullptr, nullptr), 21);
  EXPECT_EQ(fresh.GetCachedLines().size(), 11u);
  EXPECT_TRUE(fresh.NeedsRegenerate());
  // Redrawing replays the cache only while it is current.
  rv.dc.Clear();
  fresh.Draw(&rv.view, nullptr, 0, 0, -1);
  EXPECT_EQ(rv.dc.CountOf(CRecordingDC::Op::line), 21);
  EXPECT_EQ(fresh.GetCachedLines().size(), 21u);
  rv.dc.Clear();
  fresh.Draw(&rv.view, nullptr, 0, 0, -1);
  EXPECT_EQ(rv.dc.CountOf(CRecordingDC::Op::line), 21);
}

TEST(HatchDraw, ModesAndStyles) {
  LayerFixture f;
  CVelderHatch hatch(1);
  AddRectangle(hatch, 0, 0, 10, 10);
  hatch.SetLayer(&f.layer);
  hatch.SetAngle(0);
  hatch.SetSpacing(1);
  struct Case {
    int style;
    int mode;
    int lines;
    int fills;
  };
  // Highlight modes show the boundary alone; solid fills; style 8 draws
  // nothing.
  for (const Case c : {Case{1, 0, 11, 0}, Case{1, 2, 4, 0}, Case{1, 32, 4, 0}, Case{4, 0, 0, 1}, Case{8, 0, 0, 0},
                       Case{3, 0, 0, 0}}) {
    RecordedView rv;
    hatch.SetStyle(c.style);
    hatch.SetRegenerate();
    hatch.Draw(&rv.view, nullptr, c.mode, 0, -1);
    EXPECT_EQ(rv.dc.CountOf(CRecordingDC::Op::line), c.lines) << c.style << "/" << c.mode;
    EXPECT_EQ(rv.dc.CountOf(CRecordingDC::Op::fill), c.fills) << c.style << "/" << c.mode;
  }
}

TEST(HatchBoundary, AddBoundaryKeepsOrReversesCopiesToFollowTheChain) {
  LayerFixture f;
  CVelderHatch hatch(1);
  hatch.SetAttributes(0.5, nullptr, &f.layer, 0x0000FF);
  // The first entity is never reversed, even with its end at the origin.
  const CVelderLine first(C3dPoint(5, 0), C3dPoint(0, 0));
  ASSERT_EQ(hatch.AddBoundary(&first), 1);
  EXPECT_EQ(hatch.GetStartPoint(), C3dPoint(5, 0));
  struct Case {
    C3dPoint start, end;
    C3dPoint chainEnd;
  };
  for (const Case& c : {Case{C3dPoint(0, 0), C3dPoint(0, 5), C3dPoint(0, 5)},     // starts on the end: kept
                        Case{C3dPoint(5, 5), C3dPoint(0, 5), C3dPoint(5, 5)},     // ends on the end: reversed
                        Case{C3dPoint(6, 6), C3dPoint(4, 4), C3dPoint(4, 4)}}) {  // equal: kept
    const CVelderLine line(c.start, c.end);
    ASSERT_EQ(hatch.AddBoundary(&line), 1);
    EXPECT_EQ(hatch.GetEndPoint(), c.chainEnd);
  }
  // The copies take the hatch's layer and colour, width 0, no line type.
  const CVelderData* last = hatch.GetLastBoundary();
  double width = 1;
  CLineType* type = nullptr;
  CVelderLayer* layer = nullptr;
  int colour = 0;
  last->GetAttributes(width, type, layer, colour);
  EXPECT_EQ(width, 0.0);
  EXPECT_EQ(layer, &f.layer);
  EXPECT_EQ(colour, 0x0000FF);

  // A fitted curve gives copies of its spans; one without spans adds
  // nothing and answers 1.
  CVelderCurve curve;
  for (const C3dPoint& p : {C3dPoint(0, 0, CVelderCurve::kFree), C3dPoint(5, 3, 45), C3dPoint(10, 0, CVelderCurve::kFree)})
    curve.AddPoint(p);
  curve.FitCurve();
  ASSERT_GT(curve.GetSpanCount(), 0);
  CVelderHatch fromCurve(1);
  EXPECT_EQ(fromCurve.AddBoundary(&curve), 1);
  EXPECT_EQ(fromCurve.GetBoundaryCount(), curve.GetSpanCount());
  for (const CVelderData* span : fromCurve.GetBoundaries()) EXPECT_NE(span->Identify(), velder::kTypeCurve);
  CVelderCurve bare;
  EXPECT_EQ(fromCurve.AddBoundary(&bare), 1);
  EXPECT_EQ(fromCurve.GetBoundaryCount(), curve.GetSpanCount());

  // A copy of the hatch copies its chain.
  std::unique_ptr<CVelderData> copy(hatch.CreateCopy());
  auto* copied = dynamic_cast<CVelderHatch*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetBoundaryCount(), hatch.GetBoundaryCount());
  EXPECT_NEAR(copied->SpanLength(), hatch.SpanLength(), kEps);
  EXPECT_NE(copied->GetLastBoundary(), hatch.GetLastBoundary());
}

TEST(HatchBoundary, SelectionsAskTheBoundary) {
  CVelderHatch hatch(1);
  AddRectangle(hatch, 0, 0, 10, 10);
  C3dRect all(C3dPoint(-1, -1), C3dPoint(11, 11));
  C3dRect half(C3dPoint(-1, -1), C3dPoint(11, 5));
  EXPECT_EQ(hatch.SelectByWindow(&all, 1), velder::kPickAll);
  EXPECT_EQ(hatch.SelectByWindow(&half, 1), 0);
  EXPECT_NE(hatch.SelectByWindow(&half, 0), 0);
  EXPECT_NE(hatch.SelectByDistance(C3dPoint(10, 10), 0.1), 0);
  EXPECT_EQ(hatch.SelectByDistance(C3dPoint(5, 5), 0.1), 0);
  double distance = 1e64;
  EXPECT_EQ(hatch.PointNear(C3dPoint(5, 0.05), &distance), 1);
  EXPECT_EQ(hatch.PointNear(C3dPoint(5, 5), &(distance = 0.1)), 0);
  EXPECT_TRUE(CVelderHatch(1).BoxSpan().IsInvalid());
}

TEST(HatchForms, ArchiveRoundTrip) {
  RegisterCadModelClasses();
  CVelderHatch hatch(1);
  AddRectangle(hatch, 0, 0, 10, 20);
  hatch.SetAngle(30);
  hatch.SetSpacing(2.5);
  hatch.SetStyle(CVelderHatch::kStyleSolid);
  const cadtest::Bytes bytes = cadtest::Store([&](CArchive& ar) { ar << static_cast<CObject*>(&hatch); });
  CObject* read = nullptr;
  cadtest::Load(bytes, [&](CArchive& ar) { ar >> read; });
  std::unique_ptr<CObject> owned(read);
  auto* copy = dynamic_cast<CVelderHatch*>(read);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetAngle(), 30);
  EXPECT_EQ(copy->GetSpacing(), 2.5);
  EXPECT_EQ(copy->GetStyle(), CVelderHatch::kStyleSolid);
  EXPECT_EQ(copy->GetBoundaryCount(), 4);
  EXPECT_NEAR(copy->SpanLength(), 60, kEps);
  EXPECT_TRUE(copy->NeedsRegenerate());
  EXPECT_TRUE(copy->IsLive());

  // A record cut short leaves the hatch as it was.
  cadtest::Bytes cut(bytes.begin(), bytes.end() - 6);
  EXPECT_ANY_THROW(cadtest::Load(cut, [&](CArchive& ar) {
    CObject* broken = nullptr;
    ar >> broken;
    delete broken;
  }));
}

TEST(HatchForms, XmlDxfAndListing) {
  LayerFixture f;
  CVelderHatch hatch(1);
  hatch.SetLayer(&f.layer);
  const CVelderLine line(C3dPoint(0, 0), C3dPoint(10, 0));
  const CVelderArc arc(1, C3dPoint(10, 0), C3dPoint(5, 0), C3dPoint(0, 0));
  CVelderSpline spline;
  for (const C3dPoint& p : {C3dPoint(0, 0), C3dPoint(1, 1), C3dPoint(2, 1), C3dPoint(3, 0)}) spline.AddPoint(p);
  ASSERT_EQ(hatch.AddBoundary(&line), 1);
  ASSERT_EQ(hatch.AddBoundary(&arc), 1);
  ASSERT_EQ(hatch.AttachBoundary(new CVelderSpline(spline)), 1);

  struct Case {
    int style;
    const char* fill;
  };
  for (const Case c : {Case{1, "NORMAL"}, Case{2, "NORMAL"}, Case{4, "SOLID"}, Case{8, nullptr}}) {
    hatch.SetStyle(c.style);
    enttest::XmlDoc xml;
    hatch.ExportXML(xml.doc, xml.root, C3dPoint(), 1);
    const std::string text = XMLio::ToText(xml.doc).GetString();
    EXPECT_NE(text.find("LIDTH"), std::string::npos);
    EXPECT_NE(text.find("<MoveTo"), std::string::npos);
    EXPECT_NE(text.find("<LineTo"), std::string::npos);
    EXPECT_NE(text.find("<ArcTo"), std::string::npos);
    EXPECT_NE(text.find("clw"), std::string::npos);
    EXPECT_EQ(text.find("Spline"), std::string::npos);
    if (c.fill)
      EXPECT_NE(text.find(c.fill), std::string::npos) << c.style;
    else
      EXPECT_EQ(text.find("FILL"), std::string::npos);
  }

  // The block and its insert refer to the same number.
  enttest::DxfCapture dxf;
  hatch.ExportDXFBlock(&dxf.io);
  hatch.ExportDXF(&dxf.io);
  const auto groups = dxf.Groups();
  std::vector<std::string> blocks;
  for (const auto& g : groups)
    if (g.code == 2) blocks.push_back(g.value);
  EXPECT_EQ(blocks, (std::vector<std::string>{"_Hatch_1", "_Hatch_1"}));
  EXPECT_EQ(enttest::Names(groups).front(), "BLOCK");
  EXPECT_EQ(enttest::Names(groups).back(), "INSERT");

  hatch.SetAngle(45);
  const std::string listing = cadtest::WriteText([&](CStdioFile& file) { hatch.ExportAscii(file, 2); });
  EXPECT_EQ(listing.rfind("  HATCH : Angle   45.0000 Spacing    1.0000\n", 0), 0u) << listing;
}

TEST(Grid, SnapsToTheRectangularLattice) {
  struct Case {
    CGrid grid;
    C3dPoint in, out;
  };
  const double h = 10 * std::sin(60 * M_PI / 180), w = 10 * std::cos(60 * M_PI / 180);
  for (const Case& c : {Case{CGrid(10, 10, 0, 0, 0, 90), C3dPoint(14.9, -5.0), C3dPoint(10, 0)},
                        Case{CGrid(10, 10, 0, 0, 0, 90), C3dPoint(15.1, 25.0), C3dPoint(20, 20)},
                        Case{CGrid(10, 10, 0, 0, 0, 60), C3dPoint(2 * w + 10.5, 2 * h + 0.4), C3dPoint(2 * w + 10, 2 * h)},
                        Case{CGrid(10, 0, 0, 0, 0, 90), C3dPoint(14, 3.3), C3dPoint(10, 3.3)},
                        Case{CGrid(1, 1, 0.5, 0, 90, 90), C3dPoint(3.2, 3.9), C3dPoint(3.5, 4)}}) {
    C3dPoint p = c.in;
    c.grid.SnapPoint(p);
    EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.in.x << "," << c.in.y;
  }
  C3dPoint untouched(1.3, 2.7);
  CGrid().SnapPoint(untouched);
  EXPECT_EQ(untouched, C3dPoint(1.3, 2.7));
  EXPECT_EQ(CGrid::Round(0.5), 0);
  EXPECT_EQ(CGrid::Round(-1.5), -1);
  EXPECT_EQ(CGrid::Round(-1.6), -2);
}
