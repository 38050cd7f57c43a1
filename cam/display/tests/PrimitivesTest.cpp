// Checks the drawing primitives of the drawing layer: dash patterns and
// their archive form, dashed lines and arcs, arcs as chords (counts, edge-on
// full circles, helices), Béziers, fill paths, and the pen, brush and
// raster-operation caches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ViewFixture.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "display/CLineType.h"
#include "quadrel/GeomConst.h"

namespace {

// Draws through a view onto a recording device context and compares the recorded lines, figures,
// rectangles and pens with coordinates worked out by hand. A line type turns its lengths into
// running positions, survives a trip through an archive, and is handed to the view with
// SetLinePen, after which lines and arcs come out in dashes. Curves are checked as chains of
// chords whose number is bounded. Shapes to be filled are drawn between BeginFill and EndFill and
// appear only with FillPath.
const double kDashDot[] = {5, -2, 1, -2, 1, -2};

CLineType DashDot() {
  CLineType lt;
  lt.SetPattern(6, kDashDot);
  return lt;
}

TEST(LineType, PatternPositionsAndSolidFlag) {
  CLineType lt = DashDot();
  // The size of a position is the running sum of the lengths, and its sign tells a dash from a
  // gap: 5, then 5 + 2 = 7 negated, then 7 + 1 = 8. The last size is the period, 13.
  const double expected[] = {5, -7, 8, -10, 11, -13};
  ASSERT_EQ(lt.GetCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lt.GetPosition(i), expected[i]);
  EXPECT_EQ(lt.GetPeriod(), 13);
  EXPECT_FALSE(lt.IsSolid());
  EXPECT_EQ(lt.GetFlags() & 6, 6);

  // With no negative length there is no gap, so the line type counts as solid although it has two
  // elements.
  const double noGap[] = {5, 2};
  lt.SetPattern(2, noGap);
  EXPECT_EQ(lt.GetPosition(1), 7);
  EXPECT_TRUE(lt.IsSolid());

  CLineType fresh;
  EXPECT_EQ(fresh.GetName(), "NoName");
  EXPECT_EQ(fresh.GetPatternName(), "Solid");
  // 12 is 8 + 4; the 8 is the solid bit, which is missing from the 6 stored for a pattern with
  // gaps.
  EXPECT_EQ(fresh.GetFlags(), 12);
}

// Close comes before Detach so that bytes still buffered in the archive reach the file before its
// contents are taken.
std::vector<BYTE> Store(CLineType& lt) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  lt.Serialize(ar);
  ar.Close();
  return file.Detach();
}

void Load(CLineType& lt, std::vector<BYTE> bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  lt.Serialize(ar);
}

TEST(LineType, ArchiveBytesAndDamagedRecords) {
  CLineType lt;
  const double dash[] = {2, -1};
  lt.SetPattern(2, dash);
  lt.SetName("Osiowa");
  // The array holds positions, not lengths, so the gap -1 after the dash 2 is stored as -3.0. The
  // offsets patched below follow from this layout: 4 + 7 + 6 + 4 bytes put the count at 21, the
  // period at 25 and the array count at 33. A longer name would shift them all.
  const std::vector<BYTE> expected = {
      0, 0, 0, 0,                               // unused word
      6, 'O', 's', 'i', 'o', 'w', 'a',          // name
      5, 'S', 'o', 'l', 'i', 'd',               // pattern name
      6, 0, 0, 0,                               // flags: 2 | 4, no solid bit
      2, 0, 0, 0,                               // count
      0, 0, 0, 0, 0, 0, 0x08, 0x40,             // period 3.0
      2, 0,                                     // array count
      0, 0, 0, 0, 0, 0, 0, 0x40,                // 2.0
      0, 0, 0, 0, 0, 0, 0x08, 0xC0,             // −3.0
  };
  const std::vector<BYTE> bytes = Store(lt);
  ASSERT_EQ(bytes, expected);

  CLineType back;
  Load(back, bytes);
  EXPECT_EQ(back.GetName(), "Osiowa");
  EXPECT_EQ(back.GetPeriod(), 3.0);
  EXPECT_EQ(back.GetPosition(1), -3.0);

  struct Damage {
    size_t offset;
    std::vector<BYTE> patch;
  };
  const Damage damages[] = {
      {21, {3, 0, 0, 0}},                          // count beyond the array
      {21, {0xFF, 0xFF, 0xFF, 0xFF}},              // negative count
      {25, {0, 0, 0, 0, 0, 0, 0, 0}},              // zero period with gaps
      {25, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}},        // NaN period
      {33, {0x10, 0}},                             // array longer than the file
  };
  // Each case patches a fresh copy of the good record. The name comes before every patched field,
  // so finding NoName afterwards shows that a failed load keeps nothing of what it had already
  // read.
  for (const Damage& d : damages) {
    std::vector<BYTE> broken = bytes;
    std::copy(d.patch.begin(), d.patch.end(), broken.begin() + static_cast<long>(d.offset));
    CLineType target = DashDot();
    EXPECT_THROW(Load(target, broken), CArchiveException) << "offset " << d.offset;
    EXPECT_EQ(target.GetPeriod(), 13) << "left as it was";
    EXPECT_EQ(target.GetName(), "NoName");
  }
}

TEST(Dashes, LineOfThirtyWithDashDot) {
  RecordedView rv;
  CLineType lt = DashDot();
  // The view keeps a pointer to the line type, which therefore has to outlive the drawing. The
  // third period starts at 26, and its first dash, 26 to 31, is cut at the end of the line, 30.
  rv.view.SetLinePen(&lt, 0, 0);
  rv.view.DrawLine(C3dPoint(0, 0, 0), C3dPoint(30, 0, 0));
  const int dashes[][2] = {{0, 5}, {7, 8}, {10, 11}, {13, 18}, {20, 21}, {23, 24}, {26, 30}};
  const auto lines = rv.Lines();
  ASSERT_EQ(lines.size(), std::size(dashes));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].from, P(dashes[i][0], 0)) << i;
    EXPECT_EQ(lines[i].to, P(dashes[i][1], 0)) << i;
  }
}

TEST(Dashes, ShortLineAndRestartPerSegment) {
  RecordedView rv;
  CLineType lt = DashDot();
  rv.view.SetLinePen(&lt, 0, 0);
  // Four units end inside the first dash of 5, so this line is drawn whole. If the pattern ran on
  // into the next line, the dash there would stop after one unit, at (4, 1).
  rv.view.DrawLine(C3dPoint(0, 0, 0), C3dPoint(4, 0, 0));
  rv.view.DrawLine(C3dPoint(4, 0, 0), C3dPoint(4, 30, 0));
  const auto lines = rv.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].from, P(0, 0));
  EXPECT_EQ(lines[0].to, P(4, 0));
  // The second segment starts with a whole dash again.
  EXPECT_EQ(lines[1].from, P(4, 0));
  EXPECT_EQ(lines[1].to, P(4, 5));
}

TEST(Dashes, PatternWithoutGapOrTooFinePeriodIsSolid) {
  RecordedView rv;
  const double noGap[] = {5, 2};
  CLineType solid;
  solid.SetPattern(2, noGap);
  rv.view.SetLinePen(&solid, 0, 0);
  rv.view.DrawLine(C3dPoint(0, 0, 0), C3dPoint(30, 0, 0));
  EXPECT_EQ(rv.Lines().size(), 1u);

  // A period far below the length would never finish walking.
  const double fine[] = {1e-300, -1e-300};
  CLineType tiny;
  tiny.SetPattern(2, fine);
  rv.dc.Clear();
  rv.view.SetLinePen(&tiny, 0, 0);
  rv.view.DrawLine(C3dPoint(0, 0, 0), C3dPoint(30, 0, 0));
  ASSERT_EQ(rv.Lines().size(), 1u);
  EXPECT_EQ(rv.Lines()[0].to, P(30, 0));
}

TEST(Dashes, ArcShorterThanAPeriodIsDrawn) {
  RecordedView rv(10);
  CLineType lt = DashDot();
  rv.view.SetLinePen(&lt, 0, 0);
  // A quarter of radius 1: length 1.57, below the period 13.
  rv.view.DrawArc(C3dPoint(51, 50, 0), C3dPoint(50, 50, 0), C3dPoint(50, 51, 0), quadrel::kArcCCW);
  // The arc ends within the first dash of 5, so its drawing has to start and stop exactly where
  // the arc does.
  const auto lines = rv.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().from, P(510, 500));
  EXPECT_EQ(lines.back().to, P(500, 510));
}

TEST(Dashes, ZeroLengthDashOnAnArcIsNotAFullCircle) {
  RecordedView rv(10);
  // Positions 2, −3, 3, −4: the third element is a dash of no length.
  const double dotted[] = {2, -1, 0, -1};
  CLineType lt;
  lt.SetPattern(4, dotted);
  rv.view.SetLinePen(&lt, 0, 0);
  rv.view.DrawArc(C3dPoint(60, 50, 0), C3dPoint(50, 50, 0), C3dPoint(50, 60, 0), quadrel::kArcCCW);
  // Every piece lies on the quarter from 0° to 90°, none goes round.
  for (const auto& r : rv.Lines()) {
    EXPECT_GE(r.from.x, 499);
    EXPECT_GE(r.from.y, 499);
    EXPECT_GE(r.to.x, 499);
    EXPECT_GE(r.to.y, 499);
  }
}

// A chord may leave the circle by a tenth of a logical unit. For scale 1 and radius 10, w = 0.99,
// acos w = 0.1415 and 2π / 0.283 = 22.2, which gives 23. Only the product of scale and radius
// counts, so scale 10 with radius 1 gives 23 as well.
TEST(Arcs, ChordCountFollowsScaleAndRadius) {
  struct Case {
    double scale, radius;
    int chords;
  };
  // w = 1 − (0.1 / scale) / r; n = trunc(2π / (2 acos w)) + 1.
  const Case cases[] = {{10, 10, 71}, {1, 10, 23}, {10, 1, 23}};
  for (const Case& c : cases) {
    RecordedView rv(c.scale);
    rv.view.DrawCircle(C3dPoint(50, 50, 0), c.radius);
    const auto lines = rv.Lines();
    // The chords, then the closing LineTo onto the end point.
    EXPECT_EQ(static_cast<int>(lines.size()), c.chords + 1) << c.scale << " " << c.radius;
    EXPECT_EQ(lines.back().to, P(static_cast<int>((50 + c.radius) * c.scale), static_cast<int>(50 * c.scale)));
  }
}

// 0.1 / 1e30 vanishes beside 1, so w is exactly 1, acos w is 0 and the formula would give an
// infinite count. The one record above the bound is the closing LineTo.
TEST(Arcs, HugeRadiusStopsAtTheChordBound) {
  RecordedView rv(1);
  rv.view.DrawCircle(C3dPoint(500, 500, 0), 1e30);
  EXPECT_LE(static_cast<int>(rv.dc.Records().size()), C3dView::kMaxArcChords + 1);
}

TEST(Arcs, FullCirclesSeenEdgeOnAreLines) {
  struct Case {
    int plane;
    C3dPoint start;  // centre (0, 0, 0), radius 10
    bool vertical;
    POINT a, b;      // logical, window −50..50 at scale 1
  };
  const Case cases[] = {
      {2, {10, 0, 0}, false, {40, 50}, {60, 50}},  // horizontal, from the front: along X
      {3, {10, 0, 0}, false, {40, 50}, {60, 50}},  // from the side: along Y
      {1, {0, 0, 10}, true, {50, 60}, {50, 40}},   // in YZ from the top: along Y
      {1, {10, 0, 0}, true, {40, 50}, {60, 50}},   // in XZ (flagged) from the top: along X
  };
  for (const Case& c : cases) {
    CRecordingDC dc;
    C3dView view;
    view.m_pDC = &dc;
    view.SetViewPlane(c.plane);
    // A view draws nothing until it has a clip rectangle. The vertical flag has to be set before
    // DrawArc: the start (10, 0, 0) fits a horizontal circle as well as one in XZ, and the flag
    // tells them apart.
    view.SetClipRect(0, 0, 100, 100);
    view.SetVerticalArcs(c.vertical);
    view.DrawArc(c.start, C3dPoint(0, 0, 0), c.start, quadrel::kArcCCW);
    ASSERT_EQ(dc.Lines().size(), 1u) << "plane " << c.plane;
    EXPECT_TRUE(SameSegment(dc.Lines()[0], c.a, c.b)) << "plane " << c.plane;
  }
}

TEST(Arcs, HelixLowersZEvenlyAndEndsOnTheEndPoint) {
  CRecordingDC dc;
  C3dView view;
  view.m_pDC = &dc;
  view.SetViewport(0, 0, 1000, 1000);
  view.SetWorldExtents(-50, -50, -50, 50, 50, 50);
  view.SetViewPlane(2);  // logical y = (z + 50) × 10
  view.SetClipRect(0, 0, 1000, 1000);
  // The half turn falls from z = 0 to z = -5 in equal steps per chord; halfway round it is at
  // -2.5, logical 475. The front view is used because it shows z as logical y.
  view.DrawHelixArc(C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(-10, 0, -5), quadrel::kArcCCW);
  const auto lines = dc.Lines();
  ASSERT_GT(lines.size(), 2u);
  const int n = static_cast<int>(lines.size()) - 1;  // chords before the closing LineTo
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(lines[static_cast<size_t>(i)].to.y, C3dView::Round((-5.0 * (i + 1) / n + 50) * 10)) << i;
  }
  EXPECT_EQ(lines.back().to, P(400, 450));
}

TEST(Beziers, FlattenedFromStartToEndWithinBounds) {
  RecordedView rv(10);
  rv.view.DrawBezier(C3dPoint(10, 10, 0), C3dPoint(10, 60, 0), C3dPoint(60, 60, 0),
                     C3dPoint(60, 10, 0));
  const auto lines = rv.Lines();
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines.front().from, P(100, 100));
  EXPECT_EQ(lines.back().to, P(600, 100));
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].from, lines[i - 1].to);
  // The middle of the curve: (35, 47.5).
  bool throughMiddle = false;
  // At its middle the curve is (P0 + 3 P1 + 3 P2 + P3) / 8: x = 280 / 8 = 35 and y = 380 / 8 =
  // 47.5. Some chord has to end within one logical unit of that point.
  for (const auto& r : lines) throughMiddle |= std::abs(r.to.x - 350) <= 1 && std::abs(r.to.y - 475) <= 1;
  EXPECT_TRUE(throughMiddle);

  // Coordinates that are not numbers end at the depth bound.
  rv.dc.Clear();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  rv.view.DrawBezier(C3dPoint(10, 10, 0), C3dPoint(nan, 60, 0), C3dPoint(60, 60, 0), C3dPoint(60, 10, 0));
  // Each halving doubles the number of pieces, so the depth bound allows at most 2 to that power.
  EXPECT_LE(rv.dc.Records().size(), 1u << C3dView::kMaxBezierDepth);
}

TEST(Fill, LaterSegmentsExtendTheFigure) {
  RecordedView rv;
  rv.view.SetBrush(RGB(0, 255, 0));
  // Lines drawn from here to EndFill are gathered, and FillPath then leaves a single record. Each
  // line starts where the previous one ended, so three lines give four points, not six.
  rv.view.BeginFill();
  rv.view.DrawLine(C3dPoint(10, 10, 0), C3dPoint(50, 10, 0));
  rv.view.DrawLine(C3dPoint(50, 10, 0), C3dPoint(30, 40, 0));
  rv.view.DrawLine(C3dPoint(30, 40, 0), C3dPoint(10, 10, 0));
  rv.view.EndFill();
  rv.view.FillPath(false);
  ASSERT_EQ(rv.dc.Records().size(), 1u);
  const auto& fill = rv.dc.Records()[0];
  EXPECT_EQ(fill.op, CRecordingDC::Op::fill);
  EXPECT_TRUE(fill.fill && fill.stroke);
  EXPECT_EQ(fill.brush, RGB(0, 255, 0));
  ASSERT_EQ(fill.figures.size(), 1u);
  const std::vector<POINT> expected = {P(10, 10), P(50, 10), P(30, 40), P(10, 10)};
  EXPECT_EQ(fill.figures[0].points, expected);
  EXPECT_TRUE(fill.figures[0].closed);

  // Nothing drawn between BeginFill and EndFill: nothing filled.
  rv.dc.Clear();
  rv.view.BeginFill();
  rv.view.EndFill();
  rv.view.FillPath(true);
  EXPECT_TRUE(rv.dc.Records().empty());
}

TEST(Caches, RasterOperationReachesTheContextOnlyWhenItChanges) {
  RecordedView rv;
  EXPECT_EQ(rv.view.SetROP2(R2_XORPEN), R2_COPYPEN);
  // The setter returns the operation that was current, here already XOR, and the repeated request
  // is not passed on.
  EXPECT_EQ(rv.view.SetROP2(R2_XORPEN), R2_XORPEN);
  EXPECT_EQ(rv.dc.Rop2Calls(), 1);
  EXPECT_EQ(rv.dc.GetROP2(), R2_XORPEN);
}

TEST(Caches, PensAreCreatedOnlyForANewRequest) {
  RecordedView rv;
  // A line is drawn after each selection because its record carries the handle of the pen in use;
  // equal handles mean that the pen was reused.
  auto handleAfter = [&](auto&& select) {
    select();
    rv.view.DrawLine(C3dPoint(1, 1, 0), C3dPoint(2, 2, 0));
    return rv.dc.Records().back().penHandle;
  };
  const DWORD red = handleAfter([&] { rv.view.SetPen(PS_SOLID, 1, RGB(255, 0, 0)); });
  EXPECT_EQ(handleAfter([&] { rv.view.SetPen(PS_SOLID, 1, RGB(255, 0, 0)); }), red);
  const DWORD blue = handleAfter([&] { rv.view.SetPen(PS_SOLID, 1, RGB(0, 0, 255)); });
  EXPECT_NE(blue, red);
  // A dotted pen is never reused for a line pen of the same width and colour.
  const DWORD dotted = handleAfter([&] { rv.view.SetPen(PS_DOT, 3, RGB(0, 0, 255)); });
  const DWORD line = handleAfter([&] { rv.view.SetLinePen(nullptr, 3.0, RGB(0, 0, 255)); });
  EXPECT_NE(line, dotted);
  EXPECT_EQ(rv.dc.Records().back().pen.lopnStyle, PS_SOLID);
  EXPECT_EQ(rv.dc.Records().back().pen.lopnWidth, 3);
  EXPECT_EQ(rv.view.GetPenColor(), RGB(0, 0, 255));

  // The previous pen comes back from the setter and can be selected again.
  CPen* previous = rv.view.SetPen(PS_SOLID, 0, RGB(1, 2, 3));
  EXPECT_NE(previous, nullptr);
  rv.view.SelectPen(previous);
}

TEST(Caches, SetPenDropsTheLineType) {
  RecordedView rv;
  CLineType lt = DashDot();
  rv.view.SetLinePen(&lt, 0, 0);
  EXPECT_EQ(rv.view.GetLineType(), &lt);
  // An ordinary pen clears the pointer to the line type, so the dashes of an earlier SetLinePen do
  // not carry over.
  rv.view.SetPen(PS_SOLID, 0, 0);
  EXPECT_EQ(rv.view.GetLineType(), nullptr);
}

TEST(Markers, PointBoxAndCross) {
  RecordedView rv;
  rv.view.DrawPointBox(C3dPoint(50, 50, 0), RGB(255, 0, 0), 4);
  ASSERT_EQ(rv.dc.CountOf(CRecordingDC::Op::rectangle), 1);
  const auto& box = rv.dc.Records()[0];
  // The size 4 is the whole side, two units each way from 50.
  EXPECT_EQ(box.rect, (RECT{48, 48, 52, 52}));
  EXPECT_EQ(box.brush, RGB(255, 0, 0));
  EXPECT_EQ(box.pen.lopnColor, RGB(255, 0, 0));

  rv.dc.Clear();
  rv.view.SetROP2(R2_XORPEN);
  rv.view.DrawCross(C3dPoint(50, 50, 0));
  const auto lines = rv.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(SameSegment(lines[0], P(44, 50), P(56, 50)));
  EXPECT_TRUE(SameSegment(lines[1], P(50, 44), P(50, 56)));
  // The cross is recorded in copy mode although the view had been set to XOR just before.
  EXPECT_EQ(lines[0].rop, R2_COPYPEN);
}

}  // namespace
