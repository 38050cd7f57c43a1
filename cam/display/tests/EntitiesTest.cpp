// Checks the drawing of geometry entities and spans: direction arrows and
// their kinds, mirrored arcs, Z levels and connectors, segment numbers,
// names and end markers, the turning display's mirror and closing lines,
// and the point and stroke fonts and text of the drawing layer.
#include <gtest/gtest.h>

#include <cmath>

#include "ViewFixture.h"
#include "display/CArrow.h"
#include "display/ScreenStyle.h"
#include "display/StrokeFont.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dBezier.h"
#include "quadrel/C3dLine.h"
#include "quadrel/GeomConst.h"

namespace {

using Op = CRecordingDC::Op;

// Copies the records of one kind in the order they were drawn; the tests below rely on that order
// when they index the result.
std::vector<CRecordingDC::Record> OfKind(const CRecordingDC& dc, Op op) {
  std::vector<CRecordingDC::Record> out;
  for (const auto& r : dc.Records()) {
    if (r.op == op) out.push_back(r);
  }
  return out;
}

// A line of 30 units gets no arrow and one of 40 does, so the limit itself is included. With
// DRAW_ARROWS alone the line is not drawn, which is why the short one leaves no record at all.
TEST(Arrows, OnlyOnElementsOfFortyPixelsOrMore) {
  RecordedView rv;
  rv.view.DrawEntity(C3dLine(C3dPoint(100, 100), C3dPoint(130, 100)), C3dView::DRAW_ARROWS);
  EXPECT_TRUE(rv.dc.Records().empty());
  rv.view.DrawEntity(C3dLine(C3dPoint(100, 100), C3dPoint(140, 100)), C3dView::DRAW_ARROWS);
  const auto lines = rv.Lines();
  // The arrow is a closed outline: tip to first barb, across to the second, and back to the tip.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].from, P(120, 100));  // tip at the midpoint
  EXPECT_EQ(lines[2].to, P(120, 100));
  // Barbs behind the tip: the line travels towards +x.
  EXPECT_LT(lines[0].to.x, 120);
  // The pen has the arrow colour with each of its 24 bits inverted.
  EXPECT_EQ(lines[0].pen.lopnColor, CScreenStyle::GetColor(SCREEN_ARROWS) ^ 0xFFFFFF);
}

// Takes the mean of the two barb ends, seen from the tip, as an angle in degrees. The result
// points against the direction of travel: an arrow towards +x gives 180. It reads the first two
// lines, so callers check the count first.
double BarbDirection(const std::vector<CRecordingDC::Record>& lines) {
  const double mx = (lines[0].to.x + lines[1].to.x) / 2.0 - lines[0].from.x;
  const double my = (lines[0].to.y + lines[1].to.y) / 2.0 - lines[0].from.y;
  return std::atan2(my, mx) * 180 / quadrel::kPi;
}

TEST(Arrows, ArcArrowFollowsTheDirection) {
  // Counter-clockwise quarter about (100, 100): at its middle (45°) it
  // travels towards 135°, so the barbs trail towards −45°.
  const C3dArc arc(quadrel::kArcCCW, C3dPoint(200, 100), C3dPoint(100, 100), C3dPoint(100, 200));
  RecordedView forward;
  forward.view.DrawEntity(arc, C3dView::DRAW_ARROWS);
  ASSERT_EQ(forward.Lines().size(), 3u);
  EXPECT_NEAR(BarbDirection(forward.Lines()), -45, 3);
  RecordedView reversed;
  // The reversed arrow has its barbs half a turn away, -45 + 180 = 135. The tolerance of 3 degrees
  // leaves room for the rounding of recorded points to whole units.
  reversed.view.DrawEntity(arc, C3dView::DRAW_ARROWS | C3dView::DRAW_REVERSE_ARROW);
  ASSERT_EQ(reversed.Lines().size(), 3u);
  EXPECT_NEAR(BarbDirection(reversed.Lines()), 135, 3);
}

TEST(Arrows, EveryKindDrawsItsShape) {
  struct Case {
    int kind;
    int lines;  // -1: a circle of many chords
    int fills;
  };
  // Lines and fills are counted apart because kinds 2 and 4 are filled shapes without an outline.
  // Kinds 0 and 7 draw nothing.
  const Case cases[] = {{1, 3, 0}, {2, 0, 1}, {3, -1, 0}, {4, 0, 1}, {5, 2, 0}, {6, 1, 0}, {7, 0, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    RecordedView rv;
    const CArrow arrow(C3dPoint(500, 500, 0), 40, 20, 0.5, c.kind);
    arrow.Draw(rv.view, 0);
    const int lines = rv.dc.CountOf(Op::line);
    if (c.lines < 0) {
      // How many chords a circle gets is up to the view, so just a lower bound is checked.
      EXPECT_GT(lines, 8) << "kind " << c.kind;
    } else {
      EXPECT_EQ(lines, c.lines) << "kind " << c.kind;
    }
    EXPECT_EQ(rv.dc.CountOf(Op::fill), c.fills) << "kind " << c.kind;
  }
  // A kind outside the known ones is turned into ARROW_NONE at construction. Such an arrow has no
  // spans, and GetSpan answers with null.
  EXPECT_EQ(CArrow(C3dPoint(), 1, 1, 0, 7).GetKind(), CArrow::ARROW_NONE);
  EXPECT_EQ(CArrow(C3dPoint(), 1, 1, 0, 7).GetSpan(0), nullptr);
}

TEST(Entities, MirroredArcTurnsTheOtherWay) {
  // Scale 1 with the corner at -500 puts world (0, 0) at (500, 500), so mirrored points with
  // negative y stay in view.
  RecordedView rv(1, -500, -500);
  const C3dArc arc(quadrel::kArcCCW, C3dPoint(200, 100), C3dPoint(100, 100), C3dPoint(100, 200));
  rv.view.DrawEntity(arc, C3dView::DRAW_MIRROR_Y);
  const auto lines = rv.Lines();
  ASSERT_FALSE(lines.empty());
  // The start (200, 100) is mirrored to (200, -100) and lands at (700, 400). The end (100, 200)
  // lands at (600, 300). If the sense of rotation were kept, the arc would take the long way
  // round, above the centre at 400.
  EXPECT_EQ(lines.front().from, P(700, 400));
  EXPECT_EQ(lines.back().to, P(600, 300));
  // Clockwise from 0° to 270° about (100, −100): a quarter below the centre.
  for (const auto& r : lines) EXPECT_LE(r.to.y, 400);
}

TEST(Entities, AtZDrawsAFlatCopy) {
  RecordedView rv;
  rv.view.SetViewport(0, 0, 1000, 1000);
  rv.view.SetViewPlane(2);  // logical y = (z + 50) × 10
  const C3dBezier bez(C3dPoint(0, 0, 0), C3dPoint(10, 5, 1), C3dPoint(20, 5, 2), C3dPoint(30, 0, 3));
  rv.view.DrawEntityAtZ(bez, 0, 5);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(rv.Lines().empty());
  for (const auto& r : rv.Lines()) {
    // Z 5 gives (5 + 50) * 10 = 550. The curve's own heights of 0 to 3 would give 500 to 530.
    EXPECT_EQ(r.from.y, 550);
    EXPECT_EQ(r.to.y, 550);
  }
  // The entity is flattened in a copy, so the caller's curve keeps its own Z.
  EXPECT_EQ(bez.end.z, 3);
}

TEST(Spans, BothLevelsWithConnectors) {
  RecordedView rv;
  // In this plane x runs across and Z upwards, ten logical units to a world unit with the origin
  // at 500: Z 0 is at 500, Z -10 at 400.
  rv.view.SetViewPlane(2);
  const C3dLine line(C3dPoint(0, 0), C3dPoint(20, 0));
  rv.view.DrawSpan(line, C3dView::DRAW_MILLING | C3dView::DRAW_TOP | C3dView::DRAW_BOTTOM, 0, -10, 1, "");
  const auto lines = rv.Lines();
  // First the span at the top level, then at the bottom, then a connector at each end from bottom
  // to top.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(SameSegment(lines[0], P(500, 500), P(700, 500)));
  EXPECT_TRUE(SameSegment(lines[1], P(500, 400), P(700, 400)));
  EXPECT_TRUE(SameSegment(lines[2], P(500, 400), P(500, 500)));
  EXPECT_TRUE(SameSegment(lines[3], P(700, 400), P(700, 500)));
  EXPECT_TRUE(OfKind(rv.dc, Op::text).empty());

  rv.dc.Clear();
  // A level flag does nothing by itself: without DRAW_MILLING or DRAW_TURNING the span is not
  // drawn.
  rv.view.DrawSpan(line, C3dView::DRAW_TOP, 0, -10, 1, "");  // neither display
  EXPECT_TRUE(rv.dc.Records().empty());
}

TEST(Spans, NumbersNamesAndEndMarkers) {
  const int flags = C3dView::DRAW_MILLING | C3dView::DRAW_TOP | C3dView::DRAW_NAME | C3dView::DRAW_NUMBERS;
  const C3dLine line(C3dPoint(100, 100), C3dPoint(140, 100));

  RecordedView first;
  first.view.DrawSpan(line, flags, 0, -5, 1, "Kontur1");
  const auto texts = OfKind(first.dc, Op::text);
  // Number and name share the midpoint as anchor. Their opposite alignments put the number to the
  // right of it and the name to the left, so they do not overlap.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "1");
  EXPECT_EQ(texts[0].from, P(120, 100));
  EXPECT_EQ(texts[0].textAlign, TA_LEFT | TA_BOTTOM);
  EXPECT_EQ(texts[0].textColor, CScreenStyle::GetColor(SCREEN_SEGMENT_NUMBERS));
  EXPECT_EQ(texts[1].text, "Kontur1");
  EXPECT_EQ(texts[1].from, P(120, 100));
  EXPECT_EQ(texts[1].textAlign, TA_RIGHT | TA_BOTTOM);
  EXPECT_EQ(texts[1].textColor, CScreenStyle::GetColor(SCREEN_SEGMENT_NAMES));
  const auto boxes = OfKind(first.dc, Op::rectangle);
  ASSERT_EQ(boxes.size(), 2u);
  // A marker reaches two units to each side of its point: the end at 100 gives 98 to 102.
  EXPECT_EQ(boxes[0].rect, (RECT{98, 98, 102, 102}));
  EXPECT_EQ(boxes[1].rect, (RECT{138, 98, 142, 102}));
  EXPECT_EQ(boxes[0].brush, CScreenStyle::GetColor(SCREEN_MARKERS));

  RecordedView second;
  // The same line as segment 2 gets its number and end marker but neither the name nor a marker at
  // its start, so a contour is named once and a shared corner is marked once.
  second.view.DrawSpan(line, flags, 0, -5, 2, "Kontur1");
  const auto texts2 = OfKind(second.dc, Op::text);
  ASSERT_EQ(texts2.size(), 1u);
  EXPECT_EQ(texts2[0].text, "2");
  const auto boxes2 = OfKind(second.dc, Op::rectangle);
  ASSERT_EQ(boxes2.size(), 1u);
  EXPECT_EQ(boxes2[0].rect, (RECT{138, 98, 142, 102}));
}

TEST(Spans, TurningDisplayMirrorsAndClosesProfiles) {
  const int flags = C3dView::DRAW_TURNING | C3dView::DRAW_IN_PLANE | C3dView::DRAW_CLOSING_LINES;
  RecordedView rv(1, -500, -500);
  // A black pen, so that the redrawn profile can be told from the closing lines by colour.
  rv.view.SetPen(PS_SOLID, 0, RGB(0, 0, 0));
  rv.view.DrawSpan(C3dLine(C3dPoint(10, 5), C3dPoint(20, 5)), flags, 0, 0, 1, "");
  const auto lines = rv.Lines();
  // The order is profile, mirror image, the two closing lines, then profile and mirror again,
  // which puts the profile on top where they cross. World y 5 is at 505 and its mirror image at
  // 495.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_TRUE(SameSegment(lines[0], P(510, 505), P(520, 505)));
  EXPECT_TRUE(SameSegment(lines[1], P(510, 495), P(520, 495)));
  EXPECT_TRUE(SameSegment(lines[2], P(510, 495), P(510, 505)));
  EXPECT_TRUE(SameSegment(lines[3], P(520, 495), P(520, 505)));
  EXPECT_EQ(lines[2].pen.lopnColor, 0xFFA0A0u);
  EXPECT_EQ(lines[4].pen.lopnColor, 0u);  // profile redrawn in its own colour
  EXPECT_TRUE(SameSegment(lines[5], P(510, 495), P(520, 495)));

  rv.dc.Clear();
  // Both ends of this line have the same x, so closing lines would run over the profile itself.
  // Only the line and its mirror image remain.
  rv.view.DrawSpan(C3dLine(C3dPoint(10, 5), C3dPoint(10, 10)), flags, 0, 0, 1, "");
  EXPECT_EQ(rv.Lines().size(), 2u);  // no closing lines across a vertical line
}

TEST(Text, PointFontIsCachedByItsRequest) {
  RecordedView rv;
  LOGFONT font = CScreenStyle::MakeFont("MS Sans Serif", 10, 0);
  rv.view.SelectPointFont(font, RGB(1, 2, 3), TA_RIGHT);
  const DWORD first = rv.dc.GetCurrentFontHandle();
  // 10 points are 10 * 96 / 72 = 13.3 units, rounded to 13. The negative sign asks for the height
  // of the characters without the internal leading.
  EXPECT_EQ(rv.dc.GetCurrentLogFont().lfHeight, -13);  // 10 points at 96 per inch
  // Face names are compared without regard to case, so this request finds the font already made,
  // while the changed weight below needs a new one.
  SetFaceName(font, "ms sans serif");
  rv.view.SelectPointFont(font, RGB(1, 2, 3), TA_RIGHT);
  EXPECT_EQ(rv.dc.GetCurrentFontHandle(), first);
  font.lfWeight = FW_BOLD;
  rv.view.SelectPointFont(font, RGB(1, 2, 3), TA_RIGHT);
  EXPECT_NE(rv.dc.GetCurrentFontHandle(), first);
  // The height is converted in a copy. Were the caller's structure changed, the next call would
  // take -13 for a size in points.
  EXPECT_EQ(font.lfHeight, 10);  // the request is not changed
}

TEST(Text, SelectAndRestoreAttributes) {
  RecordedView rv;
  rv.dc.SetTextColor(RGB(9, 9, 9));
  CFont* previous = rv.view.SelectPointFont(CScreenStyle::GetFont(), RGB(200, 0, 0), TA_LEFT);
  // TA_BOTTOM is added to the alignment the caller gave.
  EXPECT_EQ(rv.dc.GetTextAlign(), static_cast<UINT>(TA_LEFT | TA_BOTTOM));
  EXPECT_EQ(rv.dc.GetTextColor(), RGB(200, 0, 0));
  EXPECT_EQ(rv.dc.GetBkMode(), TRANSPARENT);
  // Text colour and background mode return to what they were before the selection; the alignment
  // stays as the selection set it.
  rv.view.RestoreFont(previous);
  EXPECT_EQ(rv.dc.GetTextColor(), RGB(9, 9, 9));
  EXPECT_EQ(rv.dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(rv.dc.GetTextAlign(), static_cast<UINT>(TA_LEFT | TA_BOTTOM));
}

TEST(Text, MeasuredInWorldUnitsAndDrawnOnlyWhenVisible) {
  RecordedView rv(2);
  CFont* previous = rv.view.SelectPointFont(CScreenStyle::GetFont(), 0, TA_LEFT);
  // 13 logical units high, 6 wide per character; scale 2.
  EXPECT_EQ(rv.view.DrawText(C3dPoint(10, 10, 0), "", true), C3dPoint(6, 6.5, 0));
  // An empty text measures as two characters, 2 * 6 / 2 = 6 world units, but draws nothing even
  // when drawing is asked for.
  EXPECT_TRUE(rv.dc.Records().empty());
  // Three characters give 3 * 6 / 2 = 9 units. The first one takes two bytes in UTF-8, so a count
  // of bytes would give 12.
  EXPECT_EQ(rv.view.DrawText(C3dPoint(10, 10, 0), "Łuk", false), C3dPoint(9, 6.5, 0));
  EXPECT_TRUE(rv.dc.Records().empty());
  rv.view.DrawText(C3dPoint(10, 10, 0), "Łuk", true);
  ASSERT_EQ(rv.dc.CountOf(Op::text), 1);
  EXPECT_EQ(rv.dc.Records()[0].from, P(20, 20));
  // X 900 is 1800 at scale 2, outside the clip rectangle, so the count stays at 1.
  rv.view.DrawText(C3dPoint(900, 10, 0), "Łuk", true);  // beyond the clip rectangle
  EXPECT_EQ(rv.dc.CountOf(Op::text), 1);
  rv.view.RestoreFont(previous);
}

}  // namespace

namespace {

// A stroke font of fixed size: every character 2 × 5 world units; "bad"
// cannot be loaded. Drawing records the call.
struct FakeStrokeFont : CViewStrokeFont {
  // Static because the view gets its font object from the factory and the test has no pointer to
  // it. The test sets it to 0 before counting.
  static inline int drawn = 0;
  // 0 means loaded; another value makes SelectStrokeFont give up and return null.
  int LoadFont(const char* name) override { return CString(name) == "bad" ? 1 : 0; }
  void Attribute(double, double, int, int, int, int, int) override {}
  C3dPoint GetTextExtent(const CString& text) override { return C3dPoint(2.0 * text.GetLength(), 5, 0); }
  void DrawText(C3dView& view, const C3dPoint& at, const CString&) override {
    ++drawn;
    // Drawing through the view turns the call into one line record, which shows that the view
    // handed itself and the position on.
    view.DrawLine(at, at + C3dPoint(1, 0, 0));
  }
};

CViewStrokeFont* MakeFake() { return new FakeStrokeFont; }

TEST(Text, StrokeFontDrawsThroughTheViewUntilAPointFontIsSelected) {
  // The factory is a setting shared by the views, so the earlier one is kept and put back at the
  // end.
  const StrokeFontFactory saved = SetStrokeFontFactory(&MakeFake);
  RecordedView rv;
  double h = 0, dx = 0, dy = 0;
  // The angle is in tenths of a degree, so 900 writes upwards. The line step is the height of 5
  // turned with the text, from (0, -5) downwards... to the (-5, 0) checked below in dx and dy.
  ASSERT_NE(rv.view.SelectStrokeFont(5, 1, 900, 0, 0, 0, 0, "romans", h, dx, dy), nullptr);
  EXPECT_EQ(h, 5);
  EXPECT_NEAR(dx, -5, 1e-12);  // writing upwards: the next line lies to the left
  EXPECT_NEAR(dy, 0, 1e-12);
  FakeStrokeFont::drawn = 0;
  EXPECT_EQ(rv.view.DrawText(C3dPoint(10, 10, 0), "abc", true), C3dPoint(6, 5, 0));
  EXPECT_EQ(rv.view.DrawText(C3dPoint(10, 10, 0), "", true), C3dPoint(4, 5, 0));
  // The empty text was measured as two characters, 2 * 2 = 4, but not passed to the font, so one
  // call is counted for the two.
  EXPECT_EQ(FakeStrokeFont::drawn, 1);
  EXPECT_EQ(rv.dc.CountOf(Op::line), 1);
  EXPECT_EQ(rv.dc.CountOf(Op::text), 0);

  // Selecting a point font ends the use of the stroke font, and DrawText writes to the device
  // context again.
  rv.view.SelectPointFont(CScreenStyle::GetFont(), 0, TA_LEFT);
  EXPECT_FALSE(rv.view.IsStrokeFontSelected());
  rv.view.DrawText(C3dPoint(10, 10, 0), "abc", true);
  EXPECT_EQ(rv.dc.CountOf(Op::text), 1);

  // A font that cannot be loaded leaves no stroke font selected, and a missing factory below gives
  // the same null result.
  EXPECT_EQ(rv.view.SelectStrokeFont(5, 1, 0, 0, 0, 0, 0, "bad", h, dx, dy), nullptr);
  EXPECT_FALSE(rv.view.IsStrokeFontSelected());
  SetStrokeFontFactory(nullptr);
  EXPECT_EQ(rv.view.SelectStrokeFont(5, 1, 0, 0, 0, 0, 0, "romans", h, dx, dy), nullptr);
  SetStrokeFontFactory(saved);
}

}  // namespace
