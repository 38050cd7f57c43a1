// The line, arc, circle and point entities as the document, the tools and
// the device use them: pick bits of the three selections, stretching,
// transforms, snaps, duplicates, drawing in the three modes, markers,
// direction arrows, animation and spans handed to a machining geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "EntityTestSupport.h"
#include "cadmodel/PathAnimator.h"
#include "cadmodel/VelderArc.h"
#include "cadmodel/VelderCircle.h"
#include "cadmodel/VelderLine.h"
#include "cadmodel/VelderPoint.h"
#include "display/CLineType.h"
#include "quadrel/C3dRect.h"
#include "toolpath/Affine.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/Geometry.h"

namespace {

using namespace enttest;
using namespace velder;

CClipPolygon Square(double x0, double y0, double x1, double y1) {
  CClipPolygon fence;
  for (const C3dPoint& p : {C3dPoint(x0, y0), C3dPoint(x1, y0), C3dPoint(x1, y1), C3dPoint(x0, y1)}) fence.AddPoint(p);
  return fence;
}

// ---- Selection -------------------------------------------------------------------------

TEST(EntitySelection, PickBitsOfTheThreeTests) {
  // The window and the fence cover the same 10 by 10 square, so differences between their expected
  // bits come from the selection rules, not from the area.
  C3dRect window(C3dPoint(0, 0), C3dPoint(10, 10));
  CClipPolygon fence = Square(0, 0, 10, 10);
  CVelderLine partLine(C3dPoint(5, 5), C3dPoint(15, 5));
  CVelderLine inLine(C3dPoint(1, 1), C3dPoint(9, 9));
  // Start inside, centre outside, end inside.
  CVelderArc arc(2, C3dPoint(9, 5), C3dPoint(20, 5), C3dPoint(9, 5.5));
  // The second argument is the diameter: the radius is 15, so the rim runs from -10 to 20 on both
  // axes and lies outside the square, leaving just the centre to pick.
  CVelderCircle circle(C3dPoint(5, 5), 30.0);
  CVelderPoint point(C3dPoint(5, 5));

  struct Case {
    CVelderData* entity;
    int whole, part, fenceInside, fenceOutside;
  };
  // Columns after the entity: window with whole entities, window with parts, points inside the
  // fence, points outside it. For partLine, (5,5) is inside and (15,5) outside, so it fails as a
  // whole, gives its start bit for the part and inside tests and its end bit for the outside test.
  const Case cases[] = {
      {&partLine, 0, kPickStart, kPickStart, kPickEnd},
      {&inLine, kPickAll, kPickStart | kPickEnd, kPickStart | kPickEnd, 0},
      {&arc, 0, kPickStart | kPickEnd, kPickStart | kPickEnd, kPickCentre},
      {&circle, 0, kPickCentre, kPickCentre, 0},
      // A point is wholly picked by a fence, by its only bit otherwise.
      {&point, kPickAll, kPickStart, kPickAll, 0},
  };
  for (const Case& c : cases) {
    // Stale bits are set first, so the check of GetPick below shows that a selection replaces the
    // old bits instead of adding to them, even when the result is 0.
    c.entity->SetPick(0x77);
    EXPECT_EQ(c.entity->SelectByWindow(&window, 1), c.whole) << c.entity->Identify();
    EXPECT_EQ(c.entity->GetPick(), c.whole);
    EXPECT_EQ(c.entity->SelectByWindow(&window, 0), c.part) << c.entity->Identify();
    // The lowest bit of the flags chooses the side: 0x101 reports points inside the fence, 0x100
    // those outside.
    EXPECT_EQ(c.entity->SelectByFence(&fence, 0x101), c.fenceInside) << c.entity->Identify();
    EXPECT_EQ(c.entity->SelectByFence(&fence, 0x100), c.fenceOutside) << c.entity->Identify();
  }
  // The probe is 0.5 from the centre at (20,5) but 11 from the ends, so just the centre is within
  // the distance of 1.
  EXPECT_EQ(arc.SelectByDistance(C3dPoint(20, 5.5), 1.0), kPickCentre);
  // Both ends, (9,5) and (9,5.5), are 0.25 away, and both bits are returned rather than the
  // nearest one alone.
  EXPECT_EQ(arc.SelectByDistance(C3dPoint(9, 5.25), 1.0), kPickStart | kPickEnd);
  EXPECT_EQ(point.SelectByDistance(C3dPoint(5, 5.5), 1.0), kPickStart);
  EXPECT_EQ(point.SelectByDistance(C3dPoint(5, 7), 1.0), 0);
}

// ---- Stretch and transform ----------------------------------------------------------------

TEST(EntityStretch, MovesThePickedPoints) {
  CVelderLine line(C3dPoint(0, 0), C3dPoint(10, 0));
  // With the whole line stretched to a point, both ends land on that point and the line shrinks to
  // zero length.
  line.Stretch(C3dPoint(7, 7), kStretchWhole | kStretchToPoint);
  EXPECT_EQ(line.GetStartPoint(), C3dPoint(7, 7));
  EXPECT_EQ(line.GetEndPoint(), C3dPoint(7, 7));
  line.SetPick(kPickEnd);
  // Without flags the argument is an offset for the picked points: the end goes from (7,7) to
  // (10,7) and the start stays.
  line.Stretch(C3dPoint(3, 0), 0);
  EXPECT_EQ(line.GetEndPoint(), C3dPoint(10, 7));
  EXPECT_NEAR(line.GetStartAngle(), 0.0, 1e-12);  // angles follow the points

  // Start and end picked and kept consistent: the whole arc moves.
  CVelderArc arc(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, 10));
  arc.SetPick(kPickStart | kPickEnd);
  // The centre bit is not picked, yet the centre must follow by (5,5); moving the ends alone would
  // leave them off the radius of 10.
  arc.Stretch(C3dPoint(5, 5), kStretchConsistent);
  EXPECT_EQ(arc.GetArc().centre, C3dPoint(5, 5));
  EXPECT_EQ(arc.GetStartPoint(), C3dPoint(15, 5));
  EXPECT_EQ(arc.GetArc().radius, 10.0);
  // The centre onto a point.
  arc.Stretch(C3dPoint(0, 0), kStretchWhole | kStretchToPoint);
  // Unlike the line, the arc keeps its shape here: its centre goes from (5,5) to the point, and
  // the ends take the same shift of (-5,-5), so the end moves from (5,15) to (0,10).
  EXPECT_EQ(arc.GetArc().centre, C3dPoint(0, 0));
  EXPECT_EQ(arc.GetEndPoint(), C3dPoint(0, 10));
  // SetStartPoint moves the point alone.
  arc.SetStartPoint(C3dPoint(20, 0));
  // The start is now 20 from the centre while the stored radius is still 10, so a caller changing
  // one point must restore consistency itself.
  EXPECT_EQ(arc.GetArc().radius, 10.0);

  // A circle moves only with its centre picked.
  CVelderCircle circle(C3dPoint(1, 1), 4.0);
  circle.SetPick(kPickStart | kPickEnd);
  // Even the whole flag does not override the missing centre bit.
  circle.Stretch(C3dPoint(5, 5), kStretchToPoint | kStretchWhole);
  EXPECT_EQ(circle.GetCentre(), C3dPoint(1, 1));
  circle.SetPick(kPickCentre);
  circle.Stretch(C3dPoint(5, 5), 0);
  EXPECT_EQ(circle.GetCentre(), C3dPoint(6, 6));
}

TEST(EntityTransform, MirrorsAndScales) {
  struct Case {
    int mirror;
    int direction;
  };
  // Mirroring in one axis (1 or 2) reverses the turning sense, so direction 1 becomes 2. Mirroring
  // in both (3) equals a half turn and keeps direction 1.
  for (const Case& c : {Case{1, 2}, Case{2, 2}, Case{3, 1}}) {
    CAffine mirror;
    mirror.Mirror(C3dPoint(), c.mirror);
    // Transform changes the arc in place, so each case needs a new one.
    CVelderArc arc(1, C3dPoint(0, 10), C3dPoint(0, 0), C3dPoint(10, 0));
    arc.Transform(&mirror);
    EXPECT_EQ(arc.GetArc().dir, c.direction) << c.mirror;
  }
  CAffine scale;
  // Two negative factors make a half turn with doubling, not a mirror: sizes must come out
  // positive and directions unchanged.
  scale.ScaleAbout(C3dPoint(), -2, -2);
  CVelderCircle circle(C3dPoint(1, 2, 3), 10.0);
  const C3dRect box = circle.BoxSpan();  // the centre's z is not used
  // The radius is 5, half of the 10 passed in: x runs from 1 - 5 to 1 + 5 and y from 2 - 5 to 2 +
  // 5.
  EXPECT_EQ(box.low, C3dPoint(-4, -3, 0));
  EXPECT_EQ(box.high, C3dPoint(6, 7, 0));
  circle.Transform(&scale);
  // GetRadius gives the radius, not the diameter: 5 times 2 is 10.
  EXPECT_EQ(circle.GetRadius(), 10.0);
  // The scale acts on x and y, while z stays 3.
  EXPECT_EQ(circle.GetCentre(), C3dPoint(-2, -4, 3));

  CVelderArc arc(2, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, 10));
  arc.Transform(&scale);
  EXPECT_EQ(arc.GetArc().radius, 20.0);
  EXPECT_EQ(arc.GetArc().dir, 2);
}

// ---- Snaps and duplicates --------------------------------------------------------------------

TEST(EntitySnap, QuadrantsCentresAndDistances) {
  const CVelderCircle circle(C3dPoint(1, 2, 3), 10.0);
  C3dPoint found;
  // The quadrant nearest to (1,12) is the top one, at y = 2 + 5 = 7. The result has z 0 instead of
  // the centre's 3.
  EXPECT_EQ(circle.QuadPoint(0.0, C3dPoint(1, 12), found), 1);
  EXPECT_NEAR(found.x, 1, 1e-12);
  EXPECT_NEAR(found.y, 7, 1e-12);
  EXPECT_EQ(found.z, 0.0);

  // The distance goes in as the best so far and comes out as the new best, so a huge start value
  // lets the first candidate win.
  double distance = 1e64;
  EXPECT_EQ(circle.NearPoint(distance, C3dPoint(4, 6), found), 1);  // the centre
  EXPECT_EQ(found, C3dPoint(1, 2, 3));
  // The offset is (3,4), giving 5 in the plane; the centre's z of 3 is not counted.
  EXPECT_EQ(distance, 5.0);
  // The best is still 5 from the call before, and an equal distance does not count as nearer.
  EXPECT_EQ(circle.NearPoint(distance, C3dPoint(4, 6), found), 0);  // not nearer
  // This value is also a limit on entry and a result on exit: (1,7.5) lies 5.5 from the centre, so
  // 0.5 off the rim and within the limit of 1.
  double gap = 1.0;
  EXPECT_EQ(circle.PointNear(C3dPoint(1, 7.5), &gap), 1);
  EXPECT_EQ(gap, 0.5);
  EXPECT_EQ(circle.PointOnSpan(C3dPoint(6, 2)), 1);
  EXPECT_EQ(circle.PointOnSpan(C3dPoint(6.001, 2)), 0);
  EXPECT_EQ(circle.IsClosed(), 1);
  EXPECT_NEAR(circle.SpanLength(), 10 * 3.1415926535898, 1e-9);

  const CVelderLine line(C3dPoint(0, 0), C3dPoint(10, 0));
  // The end point tolerance lies between the two probes: 0.000005 off is accepted, 0.00002 off is
  // not.
  EXPECT_EQ(line.IsEndPoint(C3dPoint(10.000005, 0)), 1);
  EXPECT_EQ(line.IsEndPoint(C3dPoint(10.00002, 0)), 0);
  // The length is taken from the start point: (3,4) from (0,0) gives 5.
  EXPECT_EQ(line.LengthTo(C3dPoint(3, 4)), 5.0);
}

TEST(EntityDuplicate, SameGeometryWithinTheTolerance) {
  const CVelderLine line(C3dPoint(0, 0), C3dPoint(10, 0));
  const CVelderLine reversed(C3dPoint(10, 0.0005), C3dPoint(0, 0));
  const CVelderLine longer(C3dPoint(0, 0), C3dPoint(10.01, 0));
  const CVelderArc arc(2, C3dPoint(10, 0), C3dPoint(5, 0), C3dPoint(0, 0));
  const CVelderArc sameArc(2, C3dPoint(10, 0), C3dPoint(5, 0), C3dPoint(0, 0));
  const CVelderArc backArc(1, C3dPoint(0, 0), C3dPoint(5, 0), C3dPoint(10, 0));
  const CVelderArc otherHalf(1, C3dPoint(10, 0), C3dPoint(5, 0), C3dPoint(0, 0));
  const CVelderCircle circle(C3dPoint(1, 1), 2.0);
  const CVelderCircle sameCircle(C3dPoint(1, 1), 2.0);
  struct Case {
    const CVelderData* a;
    const CVelderData* b;
    int duplicate;
  };
  // Line ends may match in swapped order. Direction 2 runs counter-clockwise, so arc is the upper
  // half; backArc traces that same half clockwise from the other end and matches, whereas
  // otherHalf shares the ends and centre but is the lower half. Equal circles are not reported as
  // duplicates.
  const Case cases[] = {
      {&line, &reversed, 1},   {&line, &longer, 0},    {&line, &arc, 0},
      {&arc, &sameArc, 1},     {&arc, &backArc, 1},    {&arc, &otherHalf, 0},
      {&circle, &sameCircle, 0},
  };
  // The printed number is the row of the table, which identifies the failing pair.
  for (const Case& c : cases) EXPECT_EQ(c.a->IsDuplicate(c.b, 0.001), c.duplicate) << &c - cases;
}

// ---- Drawing ---------------------------------------------------------------------------

TEST(EntityDraw, ModesColoursAndLayers) {
  CVelderLayer layer = MakeLayer("L", RGB(0, 128, 0));
  CVelderLine line(C3dPoint(0, 0), C3dPoint(100, 0));
  CVelderArc arc(2, C3dPoint(100, 0), C3dPoint(0, 0), C3dPoint(0, 100));
  CVelderCircle circle(C3dPoint(0, 0), 100.0);
  CVelderPoint point(C3dPoint(0, 0));
  point.SetPointData(20, 0, nullptr, -1);
  CVelderData* entities[] = {&line, &arc, &circle, &point};
  struct Case {
    int mode;
    int colour;
    COLORREF drawn;
    int rop;
  };
  // A colour of -1 means none given: mode 0 then takes the layer's colour, while modes 1 and 2
  // bring their own. Mode 1 draws with XOR, so repeating the same drawing removes it.
  const Case cases[] = {
      {0, -1, RGB(0, 128, 0), R2_COPYPEN},
      {0, RGB(1, 2, 3), RGB(1, 2, 3), R2_COPYPEN},
      {1, -1, RGB(255, 255, 0), R2_XORPEN},
      {2, -1, RGB(255, 0, 255), R2_COPYPEN},
  };
  for (CVelderData* e : entities) {
    e->SetLayer(&layer);
    for (const Case& c : cases) {
      RecordedView v;
      e->Draw(&v.view, nullptr, c.mode, 0, c.colour);
      const auto lines = v.Lines();
      // Without this check the loop below would pass for an entity that drew nothing.
      ASSERT_FALSE(lines.empty()) << e->Identify();
      for (const auto& r : lines) {
        EXPECT_EQ(r.pen.lopnColor, c.drawn) << e->Identify() << " mode " << c.mode;
        EXPECT_EQ(r.rop, c.rop);
      }
      // Draw must restore the raster operation, or drawing after an XOR pass would also come out
      // inverted.
      EXPECT_EQ(v.dc.GetROP2(), R2_COPYPEN);  // put back
    }
  }
  // The screen follows the visible flag, printing the printable one.
  layer.SetVisible(0);
  // The two flags are set to opposite values so that a Draw reading the wrong one fails; the
  // fourth argument of Draw selects printing.
  layer.SetPrintable(1);
  for (CVelderData* e : entities) {
    RecordedView screen, paper;
    e->Draw(&screen.view, nullptr, 0, 0, -1);
    e->Draw(&paper.view, nullptr, 0, 1, -1);
    EXPECT_TRUE(screen.Lines().empty());
    EXPECT_FALSE(paper.Lines().empty());
  }
}

TEST(EntityDraw, TransformsAndTurnedDevice) {
  CVelderLayer layer = MakeLayer();
  // A quarter arc mirrored in x stays a quarter: every drawn point left of
  // the y axis (logical x 500).
  CVelderArc arc(2, C3dPoint(100, 0), C3dPoint(0, 0), C3dPoint(0, 100));
  arc.SetLayer(&layer);
  CAffine mirror;
  mirror.Mirror(C3dPoint(), 1);
  RecordedView v;
  arc.Draw(&v.view, &mirror, 0, 0, -1);
  ASSERT_FALSE(v.Lines().empty());
  for (const auto& r : v.Lines()) {
    // The view starts at -500 with one unit a pixel, so world x 0 is logical 500; the extra pixel
    // allows for rounding.
    EXPECT_LE(r.from.x, 501);
    EXPECT_LE(r.to.x, 501);
  }

  // A circle drawn through a scale of −2 is twice as large.
  CVelderCircle circle(C3dPoint(0, 0), 100.0);
  circle.SetLayer(&layer);
  CAffine scale;
  scale.ScaleAbout(C3dPoint(), -2, -2);
  RecordedView plain, scaled;
  circle.Draw(&plain.view, nullptr, 0, 0, -1);
  circle.Draw(&scaled.view, &scale, 0, 0, -1);
  EXPECT_NEAR(scaled.LineBox().first, 2 * plain.LineBox().first, 2);

  // A turned device draws a horizontal line upright.
  CVelderLine line(C3dPoint(0, 0), C3dPoint(100, 0));
  line.SetLayer(&layer);
  RecordedView turned;
  // The line is 100 long, so the box must change from 100 by 0 to 0 by 100.
  turned.view.m_bRotated = 1;
  line.Draw(&turned.view, nullptr, 0, 0, -1);
  EXPECT_EQ(turned.LineBox().first, 0);
  EXPECT_EQ(turned.LineBox().second, 100);
}

TEST(EntityDraw, PointMarkers) {
  CVelderLayer layer = MakeLayer("P", RGB(0, 0, 200));
  // Kind 4 keeps its size in pixels when the view zooms; kind 1 grows.
  for (const int kind : {4, 1}) {
    CVelderPoint point(C3dPoint(0, 0));
    point.SetPointData(20, kind, &layer, -1);
    // At scale 4 the window spans 250 units, from -100 to 150, which keeps the marker at the
    // origin in view.
    RecordedView near(4.0, -100, -100), far(1.0);
    point.Draw(&near.view, nullptr, 0, 0, -1);
    point.Draw(&far.view, nullptr, 0, 0, -1);
    if (kind == 4) {
      EXPECT_NEAR(near.LineBox().first, far.LineBox().first, 2);
      EXPECT_EQ(near.Fills(), 0);
    } else {
      EXPECT_EQ(near.Fills(), 1);
      EXPECT_EQ(far.Fills(), 1);
    }
  }
  // Kind 9: a circle of a quarter of the size inside the "+" of half the
  // size.
  CVelderPoint odd(C3dPoint(0, 0));
  odd.SetPointData(40, 9, &layer, -1);
  RecordedView v;
  odd.Draw(&v.view, nullptr, 0, 0, -1);
  // The arms of the cross reach 20 pixels to each side of the centre, so the whole marker is 40
  // wide and high.
  EXPECT_EQ(v.LineBox(), std::make_pair(40, 40));
  int crossStrokes = 0, circleChords = 0;
  for (const auto& r : v.Lines()) {
    // An exactly upright or level line of 40 pixels is an arm pair of the cross; other lines are
    // taken as chords of the circle, and 40 is too long for a chord of radius 10.
    const bool stroke = (r.from.x == r.to.x && std::abs(r.from.y - r.to.y) == 40) ||
                        (r.from.y == r.to.y && std::abs(r.from.x - r.to.x) == 40);
    if (stroke) {
      ++crossStrokes;
      continue;
    }
    ++circleChords;
    EXPECT_NEAR(std::hypot(r.from.x - 500, r.from.y - 500), 10, 1.5);
  }
  EXPECT_EQ(crossStrokes, 2);
  EXPECT_GT(circleChords, 4);

  // DrawMarker blinks only the LED, alternating the given colour and the
  // point's own.
  CVelderPoint plain(C3dPoint(0, 0));
  plain.SetPointData(20, 0, &layer, -1);
  RecordedView none;
  plain.DrawMarker(&none.view, nullptr, RGB(255, 0, 0), 0);
  // Not even a pen or other setup call may reach the device for a point that is not an LED.
  EXPECT_TRUE(none.dc.Records().empty());
  CVelderPoint led(C3dPoint(0, 0));
  led.SetPointData(20, CVelderPoint::kLed, &layer, -1);
  RecordedView blink;
  // The blink phase carries over from call to call, so three calls give the passed colour, the
  // layer's colour (the point has none of its own) and the passed colour again.
  for (int i = 0; i < 3; ++i) led.DrawMarker(&blink.view, nullptr, RGB(255, 0, 0), 0);
  std::vector<COLORREF> fills;
  for (const auto& r : blink.dc.Records())
    if (r.op == CRecordingDC::Op::fill) fills.push_back(r.brush);
  EXPECT_EQ(fills, (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 200), RGB(255, 0, 0)}));
}

TEST(EntityDraw, DirectionArrowOnlyOnLongEnoughLines) {
  CVelderLayer layer = MakeLayer();
  struct Case {
    double length;
    int force;
    int arrows;
  };
  // The arrow is 10 pixels long at one unit a pixel: a line must be longer
  // than twice that.
  for (const Case& c : {Case{15, 0, 0}, Case{15, 1, 1}, Case{25, 0, 1}}) {
    CVelderLine line(C3dPoint(0, 0), C3dPoint(c.length, 0));
    line.SetLayer(&layer);
    RecordedView v;
    line.DrawDirection(&v.view, nullptr, 0, c.force, 0);
    // The arrow head is the one filled shape here, so the fill count is the arrow count.
    EXPECT_EQ(v.Fills(), c.arrows) << c.length;
    // Too short a line loses its arrow but is still drawn.
    EXPECT_FALSE(v.Lines().empty());
  }
}

// ---- Animation and machining spans -------------------------------------------------------

TEST(EntityAnimation, ApproachThenCut) {
  CVelderLayer layer = MakeLayer();
  CVelderLine line(C3dPoint(10, 0), C3dPoint(20, 0));
  line.SetLayer(&layer);
  CRecordingPathAnimator animator;
  // The tool starts away from the line and below the clearance height, so the full approach is
  // needed: lift to 10 in place, cross to above (10,0), go down to -2, then cut to (20,0).
  animator.m_ptCurrent = C3dPoint(0, 0, 5);
  animator.m_dClearance = 10;
  animator.m_dDepth = -2;
  line.AnimatePath(animator);
  using Op = CRecordingPathAnimator::Op;
  ASSERT_EQ(animator.m_calls.size(), 4u);
  EXPECT_EQ(animator.m_calls[0].op, Op::lineTo);
  EXPECT_EQ(animator.m_calls[0].points[0], C3dPoint(0, 0, 10));
  EXPECT_EQ(animator.m_calls[1].op, Op::moveTo);
  EXPECT_EQ(animator.m_calls[1].points[0], C3dPoint(10, 0, 10));
  EXPECT_EQ(animator.m_calls[2].points[0], C3dPoint(10, 0, -2));
  EXPECT_EQ(animator.m_calls[3].points[0], C3dPoint(20, 0, -2));

  // An arc continuing from there: no approach; a one-axis mirror on the
  // animator turns its direction.
  CVelderArc arc(1, C3dPoint(20, 0), C3dPoint(25, 0), C3dPoint(30, 0));
  arc.SetLayer(&layer);
  CAffine identity;
  animator.m_pTransform = &identity;
  // Just the recorded calls are cleared. The current point stays at the line's end, (20,0,-2),
  // which is the arc's start at cutting depth, so no approach is due.
  animator.m_calls.clear();
  arc.AnimatePath(animator);
  ASSERT_EQ(animator.m_calls.size(), 1u);
  EXPECT_EQ(animator.m_calls[0].op, Op::arcTo);
  EXPECT_EQ(animator.m_calls[0].direction, 1);
  EXPECT_EQ(animator.m_calls[0].points[1], C3dPoint(30, 0, -2));
  CAffine mirror;
  mirror.Mirror(C3dPoint(), 2);
  animator.m_pTransform = &mirror;
  // The first pass moved the current point to the arc's end. Without putting it back to the start,
  // the approach moves would be recorded too.
  animator.m_ptCurrent = C3dPoint(20, 0, -2);
  animator.m_calls.clear();
  arc.AnimatePath(animator);
  ASSERT_EQ(animator.m_calls.size(), 1u);
  EXPECT_EQ(animator.m_calls[0].direction, 2);

  // Not visible: nothing.
  layer.SetVisible(0);
  animator.m_calls.clear();
  line.AnimatePath(animator);
  EXPECT_TRUE(animator.m_calls.empty());
}

TEST(EntitySpans, HandedToTheGeometryWithARepairedDirection) {
  CGeometry geometry;
  // The line is a temporary that ends with this statement, so the geometry must not depend on it
  // when its spans are read below.
  CVelderLine(C3dPoint(0, 0), C3dPoint(10, 0)).AddSpansTo(geometry);
  CVelderArc odd(2, C3dPoint(10, 0), C3dPoint(15, 0), C3dPoint(20, 0));
  // SetArc stores a direction of 5, which is neither 1 nor 2; the span handed over must carry the
  // repaired value 1.
  odd.SetArc(C3dArc(5, C3dPoint(10, 0), C3dPoint(15, 0), C3dPoint(20, 0)));
  odd.AddSpansTo(geometry);
  CVelderCircle(C3dPoint(0, 0), 4.0).AddSpansTo(geometry);  // no span
  ASSERT_EQ(geometry.GetCount(), 2);
  EXPECT_EQ(geometry.GetHead()->Identify(), quadrel::kSpanLine);
  // This must hold before the cast to C3dArc below, so it stops the test on failure.
  ASSERT_EQ(geometry.GetTail()->Identify(), quadrel::kSpanArc);
  EXPECT_EQ(static_cast<const C3dArc*>(geometry.GetTail())->dir, 1);
}

TEST(EntityCopy, CopiesTakeAllButTheColour) {
  CVelderLayer layer = MakeLayer();
  CVelderLine line(C3dPoint(1, 2), C3dPoint(3, 4));
  CVelderArc arc(1, C3dPoint(10, 0), C3dPoint(0, 0), C3dPoint(0, 10));
  CVelderCircle circle(C3dPoint(1, 2), 6.0);
  CVelderPoint point(C3dPoint(5, 6));
  for (CVelderData* e : std::initializer_list<CVelderData*>{&line, &arc, &circle, &point}) {
    // A real colour is set so that the -1 found in the copy shows it was dropped, not merely never
    // set.
    e->SetAttributes(0.5, nullptr, &layer, RGB(9, 9, 9));
    e->SetStep(4);
    e->SetPick(kPickEnd);
    // The caller owns the object CreateCopy returns, hence the unique_ptr.
    std::unique_ptr<CVelderData> copy(e->CreateCopy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetColour(), -1);
    EXPECT_EQ(copy->GetLayer(), &layer);
    EXPECT_EQ(copy->GetStep(), 4);
    EXPECT_EQ(copy->GetPick(), kPickEnd);
    EXPECT_EQ(copy->GetWidth(), 0.5);
    EXPECT_EQ(copy->GetStartPoint(), e->GetStartPoint());
  }
  CLineType dashed;
  point.SetAttributes(1.0, &dashed, &layer, -1);
  double width = 0;
  // It starts non-null so that the null read back must have been written by GetAttributes.
  CLineType* type = &dashed;
  CVelderLayer* onLayer = nullptr;
  int colour = 0;
  point.GetAttributes(width, type, onLayer, colour);
  EXPECT_EQ(type, nullptr);  // points keep no line type
  EXPECT_EQ(width, 1.0);
}

}  // namespace
