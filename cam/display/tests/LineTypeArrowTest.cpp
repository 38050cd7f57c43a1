// Line types as the CAD program lists, copies and exports them, and
// arrowheads with a line width, a colour and the drawing modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "display/CArrow.h"
#include "display/CLineType.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"

namespace {

// Builds line types from signed lengths and arrowheads from a tip, sizes, a line width and a kind
// number, then compares what they report with worked values. In a line type a positive or zero
// length is a dash and a negative one a gap; it is read back as lengths, text image, listing and
// XML attributes. Arrowheads are checked first as geometry, through their spans, and then as
// output, through a recording device context and an invalidation owner.
CLineType Pattern(std::vector<double> lengths) {
  CLineType lt;
  lt.SetPattern(static_cast<int>(lengths.size()), lengths.data());
  return lt;
}

TEST(CadLineType, PatternListingImageAndCopy) {
  CLineType lt = Pattern({5, -2, 1, -2});
  lt.SetName("Kreska");
  lt.SetPatternName("Kreska kropka");
  // Positions are running sums of the absolute lengths, negated for gaps: 5, -7, 8, -10.
  // GetPattern has to take the differences again to give back the lengths.
  EXPECT_EQ(lt.GetPosition(1), -7.0);
  EXPECT_EQ(lt.GetPosition(3), -10.0);
  double lengths[4] = {};
  ASSERT_EQ(lt.GetPattern(TRUE, lengths), 4);
  EXPECT_EQ(std::vector<double>(lengths, lengths + 4), (std::vector<double>{5, -2, 1, -2}));
  EXPECT_EQ(lt.GetPatternImage(), CString("_____  _  "));
  EXPECT_EQ(lt.GetListing(2),
            CString("  Linetype                   Kreska ( Kreska kropka )\n"
                    "      5.0000  -2.0000   1.0000  -2.0000\n"));

  const CLineType copy(lt);
  EXPECT_EQ(copy.GetName(), CString("Kreska"));
  EXPECT_EQ(copy.GetPatternName(), CString("Kreska kropka"));
  EXPECT_EQ(copy.GetFlags(), lt.GetFlags());
  EXPECT_EQ(copy.GetPeriod(), 10.0);
  EXPECT_EQ(copy.GetPosition(2), 8.0);

  // A new line type is solid and lists its name only.
  const CLineType solid;
  EXPECT_EQ(solid.GetPattern(TRUE, lengths), 0);
  EXPECT_EQ(solid.GetListing(0), CString("Linetype                   NoName ( Solid )\n"));
  // Dashes only stay solid.
  EXPECT_EQ(Pattern({10}).GetPattern(FALSE, nullptr), 0);
}

TEST(CadLineType, ImageCharactersPerElement) {
  struct Case {
    std::vector<double> lengths;
    const char* image;
  } cases[] = {
      {{-2, 3}, "  ___"},        // a leading gap
      {{0.3, -0.5}, "_ "},       // at least one character
      {{2.4, -2.4}, "__  "},     // .4 rounds down
      {{2.6, -2.6}, "___   "},   // .6 rounds up
      {{0, -1}, "_ "},           // a zero-length dash is a dash
  };
  for (const Case& c : cases) EXPECT_EQ(Pattern(c.lengths).GetPatternImage(), CString(c.image));
  // SetPattern leaves the names alone, so a pattern with a gap is still listed as Solid until
  // SetPatternName is called.
  EXPECT_EQ(Pattern({-2, 3}).GetListing(0),
            CString("Linetype                   NoName ( Solid )\n   -2.0000   3.0000\n"));
}

TEST(CadLineType, XmlVariables) {
  XML* doc = XMLio::MakeNewXML("/nonexistent/linetypes.xml");
  ASSERT_NE(doc, nullptr);
  XMLElement* root = XMLio::MakeNewRootElement(doc, "Tessaly");
  XMLElement* el = XMLio::NewElement(doc, root, "LineType", nullptr);
  CLineType lt = Pattern({5, -2});
  lt.SetName("Przerywana");
  lt.SetPatternName("5 i 2");
  lt.ExportXML(doc, el);
  // The text is copied and compared before DeleteXML ends the document. IMAGE follows from the
  // lengths 5 and -2: five underscores, two spaces.
  EXPECT_EQ(std::string(XMLio::ToText(doc)),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Tessaly>\n  <LineType NAME=\"Przerywana\" DESCRIBE=\"5 i 2\" IMAGE=\"_____  \" />\n"
            "</Tessaly>\n");
  XMLio::DeleteXML(doc);
}

// Takes the start point of each span and skips empty slots, so the size of the result is the
// number of sides. The cast is unchecked: pass only arrowheads made of lines, not the dot of kind
// 4.
std::vector<C3dPoint> Corners(const CArrow& arrow) {
  std::vector<C3dPoint> out;
  for (int i = 0; i < 4; ++i)
    if (const auto* line = static_cast<const C3dLine*>(arrow.GetSpan(i))) out.push_back(line->start);
  return out;
}

TEST(CadArrow, BarbsLineWidthAndEmptyKinds) {
  const CArrow open(C3dPoint(0, 0, 0), 2, 1, 0, 0.0, 1, RGB(0, 0, 255));
  const auto corners = Corners(open);
  ASSERT_EQ(corners.size(), 3u);
  // A side is as long as the diagonal of 2 and 1, root 5 = 2.236, but leaves the tip at the angle
  // of half the width, atan(0.5 / 2). The corner is therefore at (2.17, 0.54), not at (2, 0.5).
  const double root5 = std::sqrt(5.0), alpha = std::atan2(0.5, 2.0);
  EXPECT_NEAR(corners[1].x, root5 * std::cos(alpha), 1e-12);  // 2.17
  EXPECT_NEAR(corners[1].y, root5 * std::sin(alpha), 1e-12);  // 0.54
  EXPECT_NEAR(corners[2].y, -corners[1].y, 1e-12);
  EXPECT_EQ(corners[0], C3dPoint(0, 0, 0));
  C3dRect extent;
  open.GetExtent(extent);
  EXPECT_NEAR(extent.low.x, 0, 1e-12);
  EXPECT_NEAR(extent.high.x, 2.17, 0.01);
  EXPECT_NEAR(extent.high.y, 0.54, 0.01);

  // Line width 0.5: four lines and a flat tip 0.5 wide.
  const CArrow wide(C3dPoint(0, 0, 0), 2, 1, 0, 0.5, 2, RGB(0, 0, 255));
  const auto w = Corners(wide);
  ASSERT_EQ(w.size(), 4u);
  EXPECT_LT(C3dPoint(0, 0.25, 0).Distance(w[0]), 1e-12);
  EXPECT_NEAR(w[1].y, corners[1].y + 0.25, 1e-12);
  EXPECT_NEAR(w[2].y, corners[2].y - 0.25, 1e-12);
  EXPECT_LT(C3dPoint(0, -0.25, 0).Distance(w[3]), 1e-12);
  // The last side runs from (0, -0.25) back to (0, 0.25) and so closes the outline.
  const auto* flat = static_cast<const C3dLine*>(wide.GetSpan(3));
  EXPECT_LT(C3dPoint(0, 0.25, 0).Distance(flat->end), 1e-12);

  // Kinds 7 and 100 fall back to ARROW_NONE as 0 does. The extent still holds the open arrowhead's
  // values, so the zeros show that GetExtent resets it, and to the origin rather than to the tip
  // at (5, 5).
  for (unsigned kind : {0u, 7u, 100u}) {
    const CArrow none(C3dPoint(5, 5, 0), 2, 1, 0, 0.5, kind, 0);
    EXPECT_EQ(none.GetKind(), CArrow::ARROW_NONE);
    none.GetExtent(extent);
    EXPECT_EQ(extent.low, C3dPoint(0, 0, 0));
    EXPECT_EQ(extent.high, C3dPoint(0, 0, 0));
    RecordedView rv;
    EXPECT_EQ(none.Draw(&rv.view, 0), 0);
    EXPECT_TRUE(rv.dc.Records().empty());
  }
}

TEST(CadArrow, DrawingModesAndInvalidation) {
  // Mode 1 uses the complement of the arrow's colour: on white, XOR with (255, 255, 0) leaves (0,
  // 0, 255), and a second pass restores the white.
  struct Case {
    int mode;
    int rop;
    COLORREF color;
  } cases[] = {
      {0, R2_COPYPEN, RGB(0, 0, 255)},
      {1, R2_XORPEN, RGB(255, 255, 0)},
      {2, R2_COPYPEN, RGB(255, 0, 255)},
  };
  for (const Case& c : cases) {
    RecordedView rv(10.0);  // 10 logical units per world unit
    const CArrow open(C3dPoint(50, 50, 0), 2, 1, 0, 0.0, 1, RGB(0, 0, 255));
    rv.view.SetROP2(R2_COPYPEN);
    // Draw returns the raster operation it found and puts it back afterwards, also after the XOR
    // mode.
    EXPECT_EQ(open.Draw(&rv.view, c.mode), R2_COPYPEN);
    const auto lines = rv.Lines();
    ASSERT_EQ(lines.size(), 3u) << c.mode;
    for (const auto& l : lines) {
      EXPECT_EQ(l.rop, c.rop) << c.mode;
      EXPECT_EQ(l.pen.lopnColor, c.color) << c.mode;
      EXPECT_EQ(l.pen.lopnWidth, 0) << c.mode;
    }
    EXPECT_EQ(rv.dc.GetROP2(), R2_COPYPEN) << c.mode;
  }

  // A filled arrowhead with a width fills one figure of its four sides; a
  // dot is a filled circle.
  RecordedView rv(10.0);
  CArrow(C3dPoint(50, 50, 0), 2, 1, 0, 0.5, 2, RGB(0, 0, 255)).Draw(&rv.view, 0);
  CArrow(C3dPoint(60, 50, 0), 2, 1, 0, 0.0, 4, RGB(0, 0, 255)).Draw(&rv.view, 0);
  ASSERT_EQ(rv.dc.CountOf(CRecordingDC::Op::fill), 2);
  const auto& head = rv.dc.Records()[0];
  ASSERT_EQ(head.figures.size(), 1u);
  EXPECT_EQ(head.figures[0].points.size(), 5u);
  EXPECT_EQ(head.brush, RGB(0, 0, 255));
  EXPECT_TRUE(rv.dc.Records()[1].fill);

  // Collects the rectangles the view asks to have repainted; the arrowhead of kind 0 below must
  // add none.
  struct Owner : CViewInvalidation {
    std::vector<RECT> rects;
    void InvalidateDeviceRect(const RECT& r, bool) override { rects.push_back(r); }
  } owner;
  rv.view.SetInvalidationOwner(&owner);
  CArrow(C3dPoint(60, 50, 0), 2, 1, 0, 0.0, 4, 0).InvalidateExtent(&rv.view);
  CArrow(C3dPoint(60, 50, 0), 2, 1, 0, 0.0, 0, 0).InvalidateExtent(&rv.view);
  // The dot of radius 1 about (60, 50): logical 590..610, 490..510, grown by one.
  ASSERT_EQ(owner.rects.size(), 1u);
  EXPECT_EQ(owner.rects[0], (RECT{589, 489, 611, 511}));
}

}  // namespace
