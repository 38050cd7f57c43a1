// Offsetting contours: raw offsets re-joined at their intersections, rolled
// and mitred corners, open ends cut by tangent extensions, self-crossing
// offsets split and the pieces too near the contour dropped. Every case is
// also held to the offset invariants (clearance, no crossings, closure).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "../src/OffsetSelect.h"
#include "OffsetTestSupport.h"
#include "testing/OffsetScaleContour.h"
#include "toolpath/LinkListFailures.h"

using namespace offsettest;

namespace {

class OffsetContourTest : public OffsetFixture {
 protected:
  // Checks the contour as milling does and runs both offset stages.
  int Offset(double d) {
    EXPECT_EQ(engine.CheckContour(), 0);
    EXPECT_EQ(engine.OffsetContour(d), 1);
    return engine.SplitAndSelect(d);
  }
  double PassLength() const {
    double length = 0.0;
    for (const CSpan* s : Spans(engine.m_lstPasses)) length += s->GetLength();
    return length;
  }
  COffsetEngine engine;
};

TEST_F(OffsetContourTest, SquareInwardsGivesSmallerSquareWithSharpCorners) {
  AddSquare(engine.m_lstContour, 0, 0, 20, 1);
  ASSERT_EQ(Offset(-2.0), 4);
  ExpectOffsetInvariants("square_in", engine.m_lstContour, engine.m_lstPasses, -2.0, true);
  const C3dPoint corners[4] = {{2, 2}, {18, 2}, {18, 18}, {2, 18}};
  int i = 0;
  for (const CSpan* s : Spans(engine.m_lstPasses)) {
    EXPECT_TRUE(s->IsLine());
    EXPECT_EQ(s->m_nState, COffsetEngine::kOutput);
    EXPECT_NEAR(s->m_ptStart.Distance(corners[i]), 0.0, kExact) << i;
    EXPECT_NEAR(s->m_ptEnd.Distance(corners[(i + 1) % 4]), 0.0, kExact) << i;
    ++i;
  }
  EXPECT_GT(SignedArea(Spans(engine.m_lstPasses)), 0.0);  // keeps the contour's direction
}

TEST_F(OffsetContourTest, SquareOutwardsRollsCornersWithQuarterArcs) {
  AddSquare(engine.m_lstContour, 0, 0, 20, 1);
  ASSERT_EQ(Offset(2.0), 8);
  ExpectOffsetInvariants("square_out_rolled", engine.m_lstContour, engine.m_lstPasses, 2.0, true);
  int arcs = 0;
  for (const CSpan* s : Spans(engine.m_lstPasses)) {
    if (!s->IsArc()) continue;
    ++arcs;
    EXPECT_NEAR(s->m_dRadius, 2.0, kExact);
    EXPECT_EQ(s->m_nDir, quadrel::kArcCCW);
    EXPECT_NEAR(s->GetLength(), kPi, 1e-6);
  }
  EXPECT_EQ(arcs, 4);
  const C3dRect box = engine.m_lstPasses.GetExtent();
  EXPECT_NEAR(box.Width(), 24.0, 1e-6);
  EXPECT_NEAR(box.Height(), 24.0, 1e-6);
  EXPECT_NEAR(PassLength(), 80.0 + 4.0 * kPi, 1e-6);
}

TEST_F(OffsetContourTest, SquareOutwardsWithoutRollingMitresTheCorners) {
  engine.m_bRollCorners = 0;
  AddSquare(engine.m_lstContour, 0, 0, 20, 1);
  ASSERT_GT(Offset(2.0), 0);
  ExpectOffsetInvariants("square_out_mitred", engine.m_lstContour, engine.m_lstPasses, 2.0, true);
  for (const CSpan* s : Spans(engine.m_lstPasses)) EXPECT_TRUE(s->IsLine());
  const C3dRect box = engine.m_lstPasses.GetExtent();
  EXPECT_NEAR(box.low.x, -2.0, kExact);
  EXPECT_NEAR(box.low.y, -2.0, kExact);
  EXPECT_NEAR(box.high.x, 22.0, kExact);
  EXPECT_NEAR(box.high.y, 22.0, kExact);
  EXPECT_NEAR(PassLength(), 96.0, 1e-6);
  EXPECT_NEAR(SignedArea(Spans(engine.m_lstPasses)), 576.0, 1e-6);
}

TEST_F(OffsetContourTest, ClockwiseSquareOffsetsToTheRightOfTravel) {
  AddSquare(engine.m_lstContour, 0, 0, 20, 1, true);
  ASSERT_EQ(Offset(2.0), 4);  // right of clockwise travel is inside
  ExpectOffsetInvariants("square_cw", engine.m_lstContour, engine.m_lstPasses, 2.0, true);
  EXPECT_NEAR(SignedArea(Spans(engine.m_lstPasses)), -256.0, 1e-6);
}

TEST_F(OffsetContourTest, CircleAndSlotWithArcs) {
  struct Case {
    const char* what;
    bool bSlot;
    double d;
    int pieces;
    double length;
  } cases[] = {
      {"circle inwards", false, -3.0, 2, 2 * kPi * 7},
      {"circle outwards", false, 3.0, 2, 2 * kPi * 13},
      {"circle inwards past its centre", false, -10.5, 0, 0.0},
      {"slot inwards", true, -2.0, 4, 2 * 20 + 2 * kPi * 3},
      {"slot outwards", true, 2.0, 4, 2 * 20 + 2 * kPi * 7},
  };
  for (const Case& c : cases) {
    COffsetEngine e;
    if (c.bSlot) {
      // Two half circles of radius 5 joined by lines 20 long, anticlockwise.
      CLinkList& l = e.m_lstContour;
      l.AddTail(CSpan(C3dPoint(0, -5), C3dPoint(20, -5)));
      l.AddTail(CSpan(quadrel::kArcCCW, C3dPoint(20, -5), C3dPoint(20, 0), C3dPoint(20, 5)));
      l.AddTail(CSpan(C3dPoint(20, 5), C3dPoint(0, 5)));
      l.AddTail(CSpan(quadrel::kArcCCW, C3dPoint(0, 5), C3dPoint(0, 0), C3dPoint(0, -5)));
    } else {
      e.m_lstContour.AddTail(CSpan(quadrel::kArcCCW, 10.0, C3dPoint(0, 0)));
    }
    for (CLinkNode* n = e.m_lstContour.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nID = 1;
    ASSERT_EQ(e.CheckContour(), 0) << c.what;
    e.OffsetContour(c.d);
    EXPECT_EQ(e.SplitAndSelect(c.d), c.pieces) << c.what;
    ExpectOffsetInvariants("arcs", e.m_lstContour, e.m_lstPasses, c.d, true);
    double length = 0.0;
    for (const CSpan* s : Spans(e.m_lstPasses)) length += s->GetLength();
    EXPECT_NEAR(length, c.length, 1e-6) << c.what;
  }
}

TEST_F(OffsetContourTest, InwardOffsetBeyondHalfTheWidthLeavesNoPasses) {
  for (double d : {-10.5, -12.0, -30.0}) {
    COffsetEngine e;
    AddSquare(e.m_lstContour, 0, 0, 20, 1);
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(d);
    EXPECT_EQ(e.SplitAndSelect(d), 0) << d;
    EXPECT_TRUE(e.m_lstPasses.IsEmpty()) << d;
  }
}

TEST_F(OffsetContourTest, NarrowSlotKeepsOnlyTheWideEnd) {
  // A T: a 60 × 4 bar over a 20 × 20 block; inwards by 3 only the block
  // has room. The rolled arcs round the block's top corners are kept up to
  // where they meet the bar's top offset, at x = 2√2 and 20 − 2√2.
  AddPolygon(engine.m_lstContour, {{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 24}, {-20, 24}, {-20, 20}, {0, 20}}, 1);
  ASSERT_GT(Offset(-3.0), 0);
  ExpectOffsetInvariants("tee", engine.m_lstContour, engine.m_lstPasses, -3.0, true);
  const C3dRect box = engine.m_lstPasses.GetExtent();
  EXPECT_NEAR(box.low.x, 2.0 * std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(box.high.x, 20.0 - 2.0 * std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(box.low.y, 3.0, 1e-6);
  EXPECT_NEAR(box.high.y, 21.0, 1e-6);  // up into the bar no farther than 3 below its top
}

TEST_F(OffsetContourTest, FigureEightIsSplitAtItsCrossings) {
  // A bow tie crossing itself at (10, 10); both sides of it.
  for (double d : {1.0, -1.0}) {
    COffsetEngine e;
    AddPolygon(e.m_lstContour, {{0, 0}, {20, 20}, {20, 0}, {0, 20}}, 1);
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(d);
    EXPECT_GT(e.SplitAndSelect(d), 0) << d;
    ExpectOffsetInvariants(d > 0 ? "figure8_right" : "figure8_left", e.m_lstContour, e.m_lstPasses, d, false);
    // Nothing of the offset may pass between the two lobes near the crossing.
    for (const CSpan* s : Spans(e.m_lstPasses)) {
      EXPECT_GE(DistanceTo(*s, C3dPoint(10, 10)), 1.0 - kClearance);
    }
  }
}

TEST_F(OffsetContourTest, OpenContourEndsWhereTheExtensionsCut) {
  // An L open at both ends; outside and inside of its corner.
  struct Case {
    double d;
    C3dPoint start, end;
    int pieces;
  } cases[] = {
      {2.0, {0, -2}, {12, 10}, 3},  // line, rolled corner, line
      {-2.0, {0, 2}, {8, 10}, 2},   // two lines meeting at (8, 2)
  };
  for (const Case& c : cases) {
    COffsetEngine e;
    AddPolygon(e.m_lstContour, {{0, 0}, {10, 0}, {10, 10}}, 1, false);
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(c.d);
    ASSERT_EQ(e.SplitAndSelect(c.d), c.pieces) << c.d;
    ExpectOffsetInvariants("open_L", e.m_lstContour, e.m_lstPasses, c.d, false);
    const auto pieces = Spans(e.m_lstPasses);
    EXPECT_NEAR(pieces.front()->m_ptStart.Distance(c.start), 0.0, kExact) << c.d;
    EXPECT_NEAR(pieces.back()->m_ptEnd.Distance(c.end), 0.0, kExact) << c.d;
    for (const CSpan* s : pieces) EXPECT_EQ(s->m_nState, COffsetEngine::kOutput);
    // The extensions went into the contour with state 0 and stay out of the passes.
    int extensions = 0;
    for (const CSpan* s : Spans(e.m_lstContour)) extensions += s->m_nState == 0 ? 1 : 0;
    EXPECT_EQ(extensions, 2);
  }
}

TEST_F(OffsetContourTest, OpenEndsRunningTogetherCloseThroughTheirMeetingPoint) {
  AddPolygon(engine.m_lstContour, {{2, 0}, {0, 10}, {10, 10}, {8, 0}}, 1, false);
  ASSERT_EQ(engine.CheckContour(), 0);
  const int before = engine.m_lstContour.GetCount();
  ASSERT_EQ(engine.ExtendOpenContour(engine.m_lstContour.GetTailNode(), engine.m_lstContour.GetHeadNode()), 1);
  // After the last span: the extension to P, a corner at P, the extension from P.
  ASSERT_EQ(engine.m_lstContour.GetCount(), before + 3);
  const auto spans = Spans(engine.m_lstContour);
  const CSpan& toP = *spans[before];
  const CSpan& corner = *spans[before + 1];
  const CSpan& fromP = *spans[before + 2];
  EXPECT_NEAR(toP.m_ptEnd.Distance(C3dPoint(5, -15)), 0.0, 1e-9);
  EXPECT_TRUE(corner.IsArc());
  EXPECT_EQ(corner.m_dRadius, 0.0);
  EXPECT_NEAR(fromP.m_ptStart.Distance(C3dPoint(5, -15)), 0.0, 1e-9);
  EXPECT_NEAR(fromP.m_ptEnd.Distance(C3dPoint(2, 0)), 0.0, 1e-9);
  for (const CSpan* s : {&toP, &corner, &fromP}) EXPECT_EQ(s->m_nState, 0);
}

TEST_F(OffsetContourTest, ZeroDistanceKeepsEveryPieceWithoutSplitting) {
  AddSquare(engine.m_lstContour, 0, 0, 20, 1);
  EXPECT_EQ(Offset(0.0), 4);  // corner arcs have no length
}

TEST_F(OffsetContourTest, TrimPairJoinsAtTheIntersectionOrMakesNearEndsOne) {
  CLinkList list;
  list.Init("test");
  CLinkNode* a = list.AddTail(CSpan(C3dPoint(0, 0), C3dPoint(12, 0)));
  CLinkNode* b = list.AddTail(CSpan(C3dPoint(10, -2), C3dPoint(10, 10)));
  EXPECT_EQ(engine.TrimPair(a, b), 1);
  EXPECT_NEAR(a->pSpan->m_ptEnd.Distance(C3dPoint(10, 0)), 0.0, kExact);
  EXPECT_NEAR(b->pSpan->m_ptStart.Distance(C3dPoint(10, 0)), 0.0, kExact);

  CLinkNode* c = list.AddTail(CSpan(C3dPoint(10, 10), C3dPoint(20, 10.00002)));
  b->pSpan->m_ptEnd = C3dPoint(10, 10.00001);
  b->pSpan->CalcAngles();
  EXPECT_EQ(engine.TrimPair(b, c), 1);
  // Within 2.5e-5: two lines meet halfway, each along itself.
  EXPECT_EQ(b->pSpan->m_ptEnd, c->pSpan->m_ptStart);
  EXPECT_NEAR(b->pSpan->m_ptEnd.Distance(C3dPoint(10, 10.000005)), 0.0, kExact);

  // Spans of different contours are never joined.
  CLinkNode* d = list.AddTail(CSpan(C3dPoint(15, 5), C3dPoint(15, 20)));
  d->pSpan->m_nID = 2;
  const CSpan before = *c->pSpan;
  engine.TrimPair(c, d);
  EXPECT_EQ(*c->pSpan, before);
}

TEST_F(OffsetContourTest, TrimPairOfArcsTakesTheCrossingAlongBothSpans) {
  // Two circles of radius 5 meeting at (8, ±3), both crossings on both
  // arcs: A passes (8, −3) before (8, 3), B passes (8, 3) first. The join
  // is the crossing that comes later along A and earlier along B.
  CLinkList list;
  list.Init("test");
  CLinkNode* a = list.AddTail(CSpan(quadrel::kArcCCW, C3dPoint(4, -5), C3dPoint(4, 0), C3dPoint(7, 4)));
  CLinkNode* b = list.AddTail(CSpan(quadrel::kArcCCW, C3dPoint(12, 5), C3dPoint(12, 0), C3dPoint(12, -5)));
  EXPECT_EQ(engine.TrimPair(a, b), 1);
  EXPECT_NEAR(a->pSpan->m_ptEnd.Distance(C3dPoint(8, 3)), 0.0, 1e-9);
  EXPECT_EQ(a->pSpan->m_ptEnd, b->pSpan->m_ptStart);
  EXPECT_NEAR(a->pSpan->m_dRadius, 5.0, 1e-9);
  EXPECT_NEAR(b->pSpan->m_dRadius, 5.0, 1e-9);
}

TEST_F(OffsetContourTest, RawOffsetIsSplitOnlyAtTrueCrossings) {
  // Raw spans put straight into the offset list; with no contour every
  // piece is valid, so the count shows the splitting.
  const CSpan halfCircle(quadrel::kArcCCW, C3dPoint(5, 0), C3dPoint(0, 0), C3dPoint(-5, 0));
  struct Case {
    const char* what;
    std::vector<CSpan> spans;
    int pieces;
  } cases[] = {
      {"lines crossing", {CSpan(C3dPoint(0, 0), C3dPoint(10, 10)), CSpan(C3dPoint(0, 10), C3dPoint(10, 0))}, 4},
      {"lines meeting end to end", {CSpan(C3dPoint(0, 0), C3dPoint(10, 0)), CSpan(C3dPoint(10, 0), C3dPoint(10, 10))}, 2},
      {"line touching an arc", {halfCircle, CSpan(C3dPoint(-10, 5), C3dPoint(10, 5))}, 2},
      {"line through an arc twice", {halfCircle, CSpan(C3dPoint(-10, 4), C3dPoint(10, 4))}, 6},
      {"lines meeting end to end within the coincident distance of the crossing",
       {CSpan(C3dPoint(0, 0), C3dPoint(9.999, 0.001)), CSpan(C3dPoint(9.999, 0.001), C3dPoint(9.998, -5))}, 2},
      // The part of a span beyond a crossing a micrometre before its end
      // is the way on to the next span: kept, however short.
      {"crossing within the coincident distance of a join",
       {CSpan(C3dPoint(0, 0), C3dPoint(10, 0)), CSpan(C3dPoint(10, 0), C3dPoint(10, 10)),
        CSpan(C3dPoint(9.999, -5), C3dPoint(9.999, 5))},
       5},
  };
  for (const Case& c : cases) {
    COffsetEngine e;
    for (const CSpan& s : c.spans) e.m_lstOffset.AddTail(s);
    EXPECT_EQ(e.SplitAndSelect(1.0), c.pieces) << c.what;
    double before = 0.0, after = 0.0;
    for (const CSpan& s : c.spans) before += s.GetLength();
    for (const CSpan* s : Spans(e.m_lstPasses)) after += s->GetLength();
    EXPECT_NEAR(after, before, 1e-9) << c.what;  // split, never shortened
  }
  // Spans that cross within the coincident distance of ends that are not
  // one point are cut there: each runs on past the crossing by a micrometre,
  // and kept whole the overshoot may lie inside the clearance. The parts
  // beyond the crossing, shorter than the coincident distance, are dropped
  // and the two pieces meet exactly.
  COffsetEngine e;
  e.m_lstOffset.AddTail(CSpan(C3dPoint(0, 0), C3dPoint(10, 0.001)));
  e.m_lstOffset.AddTail(CSpan(C3dPoint(9.999, -5), C3dPoint(9.999, 0.002)));
  ASSERT_EQ(e.SplitAndSelect(1.0), 2);
  const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
  EXPECT_EQ(pieces[0]->m_ptEnd, pieces[1]->m_ptEnd);
  EXPECT_NEAR(pieces[0]->m_ptEnd.x, 9.999, 1e-9);
}

TEST_F(OffsetContourTest, LineIsCutOnlyAheadOfItsStart) {
  // A crossing a few nanometres off a line's start, along its direction:
  // ahead of the start it cuts off a tiny first part, behind it it lies
  // before the line and cuts nothing. Taken as that far along, the line
  // turned back to the point behind, and in a swallowtail of tiny pieces
  // every part so made was cut again at the next such point without end.
  struct Case {
    const char* what;
    double x;
    int parts;
  } cases[] = {{"12 nm ahead of the start", 1.2e-5, 1}, {"12 nm behind the start", -1.2e-5, -1}};
  const COffsetEngine e;
  for (const Case& c : cases) {
    CSpan line(C3dPoint(0, 0), C3dPoint(10, 0));
    CSpan parts[2];
    EXPECT_EQ(offsetsel::CutSpan(e, line, C3dPoint(c.x, 0), C3dPoint(c.x, 0), parts), c.parts) << c.what;
    if (c.parts < 0) {
      EXPECT_EQ(line.m_ptEnd, C3dPoint(10, 0)) << c.what;
    } else {
      EXPECT_NEAR(line.m_ptEnd.x, c.x, 1e-12) << c.what;
      EXPECT_EQ(parts[0].m_ptEnd, C3dPoint(10, 0)) << c.what;
    }
  }
}

TEST_F(OffsetContourTest, LengthBoundsHoldTheLengthsTheTrimmingMeasures) {
  // An arc's length as the trimming measures it (its sweep from the arc
  // tangents times the distance of its start from the centre) lies within
  // its bounds, and its walk (the sweep times its radius) below the walk's
  // bound, whichever way it turns and however far; up to a third of a turn
  // the bounds stay near the length.
  const double pi = quadrel::kPi;
  for (const int dir : {static_cast<int>(quadrel::kArcCCW), static_cast<int>(quadrel::kArcCW)}) {
    for (const double sweep : {1e-8, 1e-4, 0.01, 0.3, 1.17, pi / 2, 2.5, pi - 1e-4, pi, pi + 0.5, 2 * pi - 0.01}) {
      for (const double radius : {0.006, 3.006, 150.0}) {
        for (const double stretch : {1.0, 1.0 + 1e-7}) {
          SCOPED_TRACE(testing::Message() << "dir " << dir << " sweep " << sweep << " radius " << radius << " stretch "
                                          << stretch);
          const C3dPoint centre(100.3, -57.1);
          const double a0 = 0.4, a1 = dir == quadrel::kArcCCW ? a0 + sweep : a0 - sweep;
          const C3dPoint start(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0));
          const C3dPoint end(centre.x + stretch * radius * std::cos(a1), centre.y + stretch * radius * std::sin(a1));
          const CSpan arc(dir, start, centre, end);
          const offsetsel::LengthBounds b = offsetsel::BoundsOfLength(arc);
          ASSERT_TRUE(b.bKnown);
          EXPECT_TRUE(b.bCounted);
          double direction = 0.0, turned = 0.0, length = 0.0;
          arc.GetArcMeasures(direction, turned, length);
          EXPECT_LE(b.below, length);
          EXPECT_GE(b.above, length);
          EXPECT_GE(b.walk, std::fabs(turned) * std::fabs(arc.m_dRadius));
          const double least = offsetsel::LeastWalk(arc);
          EXPECT_LE(least, std::fabs(turned) * std::fabs(arc.m_dRadius));
          if (sweep <= 1.17) {
            EXPECT_GT(least, 0.9 * std::fabs(turned) * std::fabs(arc.m_dRadius));
            EXPECT_GT(b.below, 0.9 * length);
            EXPECT_LT(b.above, 1.2 * length);
          }
        }
      }
    }
  }
  // A whole circle, an arc starting at its centre, lines, and spans out of
  // ordinary size.
  const CSpan circle(quadrel::kArcCCW, 2.0, C3dPoint(1, 1));
  const offsetsel::LengthBounds whole = offsetsel::BoundsOfLength(circle);
  EXPECT_TRUE(whole.bKnown && whole.bCounted);
  EXPECT_LE(whole.below, circle.GetLength());
  EXPECT_GE(whole.above, circle.GetLength());
  CSpan corner(quadrel::kArcCW, C3dPoint(1, 1), C3dPoint(1, 1), C3dPoint(1, 1));
  corner.m_dRadius = 3.0;
  const offsetsel::LengthBounds atCentre = offsetsel::BoundsOfLength(corner);
  EXPECT_TRUE(atCentre.bKnown);
  EXPECT_FALSE(atCentre.bCounted);
  EXPECT_GE(atCentre.walk, 2 * pi * 3.0);
  const offsetsel::LengthBounds line = offsetsel::BoundsOfLength(CSpan(C3dPoint(0, 0), C3dPoint(3, 4)));
  EXPECT_TRUE(line.bKnown && line.bCounted);
  EXPECT_LE(line.below, 5.0);
  EXPECT_GE(line.above, 5.0);
  EXPECT_GE(line.walk, 5.0);
  EXPECT_LE(offsetsel::LeastWalk(CSpan(C3dPoint(0, 0), C3dPoint(3, 4))), 5.0);
  EXPECT_EQ(offsetsel::LeastWalk(corner), 0.0);
  const offsetsel::LengthBounds none = offsetsel::BoundsOfLength(CSpan(C3dPoint(2, 2), C3dPoint(2, 2)));
  EXPECT_TRUE(none.bKnown);
  EXPECT_FALSE(none.bCounted);
  EXPECT_FALSE(offsetsel::BoundsOfLength(CSpan(C3dPoint(0, 0), C3dPoint(1e-200, 0))).bKnown);
  CSpan lost(quadrel::kArcCCW, C3dPoint(1, 0), C3dPoint(0, 0), C3dPoint(0, 1));
  lost.m_ptCentre.y = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(offsetsel::BoundsOfLength(lost).bKnown);
}

TEST_F(OffsetContourTest, SquaredBoundsLieBeyondTheLengthBounds) {
  // The trimming's quick test holds only where its bounds test does: the
  // squared lower bound no more than the square of the lower bound, the
  // walk's bound no less, known and counted alike. Arcs of every sweep and
  // of radii up to a little unlike at their ends, about centres near and
  // far; near the lengths where the radii agree and the arc is not tiny.
  const auto check = [](const CSpan& s, bool bNear) {
    const offsetsel::LengthBounds b = offsetsel::BoundsOfLength(s);
    const offsetsel::SquaredBounds q = offsetsel::SquaredBoundsOfLength(s);
    ASSERT_EQ(q.bKnown, b.bKnown);
    ASSERT_EQ(q.bCounted, b.bCounted);
    if (!b.bKnown) return;
    EXPECT_LE(std::sqrt(q.low2), b.below);
    if (s.IsLine()) {
      EXPECT_EQ(q.walk, 0.0);
      EXPECT_EQ(std::sqrt(q.line2) * (1.0 + 1e-9), b.walk);
    } else {
      EXPECT_EQ(q.line2, 0.0);
      EXPECT_GE(q.walk, b.walk);
    }
    if (bNear) {
      EXPECT_GE(std::sqrt(q.low2), 0.999 * b.below);
      EXPECT_LE(q.walk, 1.001 * b.walk);
    }
  };
  const double pi = quadrel::kPi;
  for (const int dir : {static_cast<int>(quadrel::kArcCCW), static_cast<int>(quadrel::kArcCW)}) {
    for (const double sweep : {1e-8, 1e-4, 0.01, 0.3, 1.17, pi / 2, 2.5, pi - 1e-4, pi, pi + 0.5, 2 * pi - 0.01}) {
      for (const double radius : {0.006, 3.006, 150.0}) {
        for (const double stretch : {1.0, 1.0 + 2e-9, 1.0 - 2e-9, 1.0 + 1e-7}) {
          for (const double far : {0.0, 4.0e4}) {
            SCOPED_TRACE(testing::Message() << "dir " << dir << " sweep " << sweep << " radius " << radius
                                            << " stretch " << stretch << " far " << far);
            const C3dPoint centre(100.3 + far, -57.1 - far);
            const double a0 = 0.4, a1 = dir == quadrel::kArcCCW ? a0 + sweep : a0 - sweep;
            const C3dPoint start(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0));
            const C3dPoint end(centre.x + stretch * radius * std::cos(a1), centre.y + stretch * radius * std::sin(a1));
            const CSpan arc(dir, start, centre, end);
            check(arc, far == 0.0 && stretch < 1.0 + 1e-8 && sweep >= 0.01 && sweep <= 2.5);
            if (stretch > 1.0 + 1e-8) {
              EXPECT_EQ(offsetsel::SquaredBoundsOfLength(arc).low2, 0.0);
            }
          }
        }
      }
    }
  }
  // Arcs drawn at random: sweeps of either sense, radii of a micrometre to
  // a metre, ends up to 2e-8 off the radius, coordinates up to 10^4.
  uint64_t seed = 0x9e3779b97f4a7c15ULL;
  const auto next = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  for (int i = 0; i < 20000; ++i) {
    const int dir = next() < 0.5 ? quadrel::kArcCCW : quadrel::kArcCW;
    const double radius = std::pow(10.0, -3.0 + 6.0 * next());
    const double sweep = 2 * pi * std::pow(next(), 3.0);
    const C3dPoint centre(2e4 * next() - 1e4, 2e4 * next() - 1e4);
    const double a0 = 2 * pi * next(), a1 = dir == quadrel::kArcCCW ? a0 + sweep : a0 - sweep;
    const double stretch = 1.0 + 4e-8 * (next() - 0.5);
    const C3dPoint start(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0));
    const C3dPoint end(centre.x + stretch * radius * std::cos(a1), centre.y + stretch * radius * std::sin(a1));
    SCOPED_TRACE(testing::Message() << "arc " << i);
    check(CSpan(dir, start, centre, end), false);
  }
  // Lines, a whole circle, an arc starting at its centre, and spans out of
  // ordinary size.
  check(CSpan(C3dPoint(0, 0), C3dPoint(3, 4)), true);
  check(CSpan(C3dPoint(2, 2), C3dPoint(2, 2)), false);
  check(CSpan(C3dPoint(0, 0), C3dPoint(1e-200, 0)), false);
  check(CSpan(quadrel::kArcCCW, 2.0, C3dPoint(1, 1)), false);
  CSpan corner(quadrel::kArcCW, C3dPoint(1, 1), C3dPoint(1, 1), C3dPoint(1, 1));
  corner.m_dRadius = 3.0;
  check(corner, false);
  CSpan lost(quadrel::kArcCCW, C3dPoint(1, 0), C3dPoint(0, 0), C3dPoint(0, 1));
  lost.m_ptCentre.y = std::numeric_limits<double>::quiet_NaN();
  check(lost, false);
}

// An arc is short where its ends lie within the length and it sweeps less
// than half a turn by its angles, however near its sweep comes to none, to
// half a turn or to a whole one, either way round; a line by its ends alone.
TEST(ShortSpanTest, ArcsAreShortByTheirEndsAndSweep) {
  const double pi = quadrel::kPi;
  for (const int dir : {static_cast<int>(quadrel::kArcCCW), static_cast<int>(quadrel::kArcCW)}) {
    for (const double sweep : {1e-13, 1e-9, 0.3, pi - 1e-9, pi - 1e-13, pi, pi + 1e-13, pi + 1e-9, 2 * pi - 1e-9,
                               2 * pi - 1e-13}) {
      for (const double radius : {0.004, 3.0, 400.0}) {
        for (const double a0 : {0.4, pi, -1e-15, 2 * pi - 1e-9}) {
          SCOPED_TRACE(testing::Message() << "dir " << dir << " sweep " << sweep << " radius " << radius << " from "
                                          << a0);
          const C3dPoint centre(100.3, -57.1);
          const double a1 = dir == quadrel::kArcCCW ? a0 + sweep : a0 - sweep;
          const C3dPoint start(centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0));
          const C3dPoint end(centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1));
          const CSpan arc(dir, start, centre, end);
          const bool bUnderHalf = std::fabs(arc.GetSweepAngle()) < pi;
          const double chord = start.Distance(end);
          EXPECT_EQ(offsetsel::IsShortSpan(arc, 2.0 * radius + 1.0), bUnderHalf);
          EXPECT_FALSE(offsetsel::IsShortSpan(arc, 0.5 * chord));
        }
      }
    }
  }
  const CSpan line(C3dPoint(0, 0), C3dPoint(3, 4));
  EXPECT_TRUE(offsetsel::IsShortSpan(line, 5.0));
  EXPECT_FALSE(offsetsel::IsShortSpan(line, 4.9));
  const CSpan circle(quadrel::kArcCCW, 2.0, C3dPoint(1, 1));
  EXPECT_FALSE(offsetsel::IsShortSpan(circle, 1.0));
  const CSpan corner(quadrel::kArcCW, C3dPoint(1, 1), C3dPoint(1, 1), C3dPoint(1, 1));
  EXPECT_EQ(offsetsel::IsShortSpan(corner, 1.0), std::fabs(corner.GetSweepAngle()) < pi);
}

TEST_F(OffsetContourTest, ArcIsCutInOrderWithItsPartsAnglesAsWorkedOutAfresh) {
  // The cuts in either order, one of them at the start (no cut), or both
  // at one point: the parts follow along the arc, and each one's angles are
  // those CalcAngles gives it, bit for bit.
  const double r = 5.0;
  const auto at = [&](double deg) {
    const double a = deg * quadrel::kPi / 180.0;
    return C3dPoint(1.0 + r * std::cos(a), 2.0 + r * std::sin(a));
  };
  struct Case {
    const char* what;
    int dir;
    double d1, d2;
    int parts;
  } cases[] = {
      {"two in order", quadrel::kArcCCW, 30, 60, 2},   {"two reversed", quadrel::kArcCCW, 60, 30, 2},
      {"first at the start", quadrel::kArcCCW, 10, 45, 1}, {"one point", quadrel::kArcCCW, 45, 45, 1},
      {"clockwise, reversed", quadrel::kArcCW, 30, 60, 2}, {"across -X", quadrel::kArcCCW, 175, 190, 2},
  };
  const COffsetEngine e;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool bCW = c.dir == quadrel::kArcCW;
    const double from = c.d1 < 100 ? 10.0 : 170.0, to = c.d1 < 100 ? 80.0 : 200.0;
    CSpan arc(c.dir, bCW ? at(to) : at(from), C3dPoint(1.0, 2.0), bCW ? at(from) : at(to));
    const CSpan whole = arc;
    CSpan parts[2];
    ASSERT_EQ(offsetsel::CutSpan(e, arc, at(c.d1), at(c.d2), parts), c.parts);
    std::vector<const CSpan*> all = {&arc};
    for (int i = 0; i < c.parts; ++i) all.push_back(&parts[i]);
    EXPECT_EQ(arc.m_ptStart, whole.m_ptStart);
    EXPECT_EQ(all.back()->m_ptEnd, whole.m_ptEnd);
    double last = -1.0;
    for (size_t i = 0; i < all.size(); ++i) {
      const CSpan& part = *all[i];
      if (i > 0) {
        EXPECT_EQ(part.m_ptStart, all[i - 1]->m_ptEnd);
      }
      const double along = offsetsel::PositionAlong(whole, part.m_ptEnd);
      EXPECT_GT(along, last);
      last = along;
      CSpan afresh = part;
      ASSERT_TRUE(afresh.CalcAngles());
      EXPECT_EQ(part.m_dStartAngle, afresh.m_dStartAngle);
      EXPECT_EQ(part.m_dEndAngle, afresh.m_dEndAngle);
    }
  }
}

TEST_F(OffsetContourTest, ValidatePieceRejectsPiecesNearOrAcrossTheContour) {
  AddSquare(engine.m_lstContour, 0, 0, 20, 1);
  ASSERT_EQ(engine.CheckContour(), 0);
  struct Case {
    const char* what;
    CSpan piece;
    double d;
    int expected;
  } cases[] = {
      {"clear inside", CSpan(C3dPoint(2, 2), C3dPoint(18, 2)), -2.0, 1},
      {"too near", CSpan(C3dPoint(2, 1.5), C3dPoint(18, 1.5)), -2.0, 0},
      {"crosses", CSpan(C3dPoint(10, -5), C3dPoint(10, 5)), -2.0, 0},
      {"reaches a corner", CSpan(C3dPoint(1, 1), C3dPoint(5, 5)), -2.0, 0},
      {"shorter than the minimum", CSpan(C3dPoint(5, 5), C3dPoint(5.0001, 5)), -2.0, 0},
      {"zero distance", CSpan(C3dPoint(0, 0), C3dPoint(20, 0)), 0.0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(engine.ValidatePiece(c.piece, engine.m_lstContour, c.d, false), c.expected) << c.what;

  CSpan extension(C3dPoint(5, 5), C3dPoint(6, 5));
  extension.m_nState = 0;
  EXPECT_EQ(engine.ValidatePiece(extension, engine.m_lstContour, -2.0, false), 0);
  CSpan lead(C3dPoint(10, -5), C3dPoint(10, 5));
  lead.m_nState = COffsetEngine::kLeadIn;
  EXPECT_EQ(engine.ValidatePiece(lead, engine.m_lstContour, -2.0, false), 1);
  // Strict at distance 0: the contour itself crosses the contour.
  EXPECT_EQ(engine.ValidatePiece(CSpan(C3dPoint(-5, 5), C3dPoint(5, 5)), engine.m_lstContour, 0.0, true), 0);
}

TEST_F(OffsetContourTest, ProgressIsShownUnlessSuppressed) {
  AddSquare(engine.m_lstContour, 0, 0, 20, 1);
  Offset(-2.0);
  EXPECT_EQ(progress.Runs(), 3);  // offsetting, then the two verifying passes
  EXPECT_EQ(progress.Text(), "");  // ended
  COffsetEngine quiet;
  quiet.m_bNoProgress = 1;
  AddSquare(quiet.m_lstContour, 0, 0, 20, 1);
  quiet.CheckContour();
  quiet.OffsetContour(-2.0);
  quiet.SplitAndSelect(-2.0);
  EXPECT_EQ(progress.Runs(), 3);
}

TEST_F(OffsetContourTest, StoppedRunEndsTheSelectionEarly) {
  CFakeMachine machine;
  machine.running = false;
  engine.m_pMachine = &machine;
  AddSquare(engine.m_lstContour, 0, 0, 20, 1);
  EXPECT_EQ(Offset(-2.0), 0);
}

// The neighbours of crowded raw offsets searched for when asked, instead of
// kept in lists, give the very same passes.
TEST_F(OffsetContourTest, NeighboursSearchedWhenAskedGiveTheSamePasses) {
  struct Case {
    const char* name;
    bool bFillets;
    int spans;
    double d;
  };
  // The splits of the wavy contours and of the last case are large enough
  // to give back their buffers as they go, their boxes sorted in place
  // (those of the smaller fillets keep a sorted copy); the last one's (their
  // neighbours found afresh for some 75 000 parts) is so crowded that two
  // thirds of the pairs lie beyond the room kept for them and are put in
  // their lists by a second sweep.
  for (const Case& c : {Case{"fillets, 3 mm", true, 2000, -3.0}, Case{"fillets, 19 mm", true, 2000, -19.0},
                        Case{"wavy, 3 mm", false, 4000, -3.0}, Case{"wavy, 3 mm, 40 000 spans", false, 40000, -3.0},
                        Case{"fillets, 3 mm, 100 000 spans", true, 100000, -3.0}}) {
    SCOPED_TRACE(c.name);
    std::vector<CSpan> kept[2];
    for (int onDemand = 0; onDemand < 2; ++onDemand) {
      if (onDemand) offsetsel::SetCrossingSplitLimits(0, SIZE_MAX);
      COffsetEngine e;
      e.m_bNoProgress = 1;
      if (c.bFillets) {
        offsetscale::AddFilletsContour(e.m_lstContour, c.spans);
      } else {
        offsetscale::AddWavyContour(e.m_lstContour, c.spans);
      }
      e.CheckContour();
      e.OffsetContour(c.d);
      EXPECT_GT(e.SplitAndSelect(c.d), 0);
      for (const CSpan* s : Spans(e.m_lstPasses)) kept[onDemand].push_back(*s);
      offsetsel::ResetCrossingSplitLimits();
    }
    ASSERT_EQ(kept[0].size(), kept[1].size());
    for (size_t i = 0; i < kept[0].size(); ++i) {
      EXPECT_TRUE(kept[0][i].m_ptStart == kept[1][i].m_ptStart && kept[0][i].m_ptEnd == kept[1][i].m_ptEnd) << i;
    }
  }
}

// Keys sort in order, equal ones in the order they came, whether few
// (merged) or many (by radix); the keys below share their high bits and
// repeat, as the left sides of a contour's boxes do.
TEST(SortByKeyTest, KeepsEqualKeysInTheirOrderAtEverySize) {
  for (const size_t n : {size_t{0}, size_t{1}, size_t{300}, size_t{4095}, size_t{4096}, size_t{20000}}) {
    SCOPED_TRACE(n);
    std::vector<offsetsel::KeyedIndex> order(n), scratch;
    std::vector<int> counts;
    uint64_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
      x = x * 6364136223846793005u + 1442695040888963407u;
      order[i] = offsetsel::KeyedIndex{(uint64_t{0x40590000} << 32) | ((x >> 40) % 997) << 20, static_cast<int>(n - i)};
    }
    std::vector<offsetsel::KeyedIndex> expected = order;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const offsetsel::KeyedIndex& a, const offsetsel::KeyedIndex& b) { return a.key < b.key; });
    offsetsel::SortByKey(order, scratch, counts);
    ASSERT_EQ(order.size(), n);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(order[i].key, expected[i].key) << i;
      ASSERT_EQ(order[i].id, expected[i].id) << i;
    }
  }
}

// A corner's arc takes its angles from its neighbours, so that its offset
// runs on from theirs; but each kind of span moves its ends by its own
// arithmetic, and left to it the offsets part in the last bits, for the
// joins to make one. Where a span runs on from the one before along the
// same tangent, its offset starts at the end of the one before to the
// bit; at a kink, or on another contour, it is left as it is.
TEST_F(OffsetContourTest, OffsetsAlongOneTangentStartWhereTheOneBeforeEnds) {
  int parted = 0;
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    // A line, turning by 0.9 rad where it ends into an arc of 6.5 mm
    // sweeping 1 rad anticlockwise, and the corner's arc between them.
    const double along = 0.37 * k, turn = along + 0.9;
    const C3dPoint p0(0.3, 0.1), p1(p0.x + 7.3 * std::cos(along), p0.y + 7.3 * std::sin(along));
    const CSpan line(p0, p1);
    const C3dPoint centre(p1.x - 6.5 * std::sin(turn), p1.y + 6.5 * std::cos(turn));
    C3dPoint p2(p1);
    p2.Rotate(1.0, centre);
    const CSpan arc(quadrel::kArcCCW, p1, centre, p2);
    CSpan corner;
    ASSERT_TRUE(CSpan::MakeCorner(line, arc, corner));
    CSpan other = corner;
    other.m_nID = line.m_nID + 1;
    const struct {
      const char* what;
      const CSpan& before;
      const CSpan& s;
      bool bJoined;
    } cases[] = {
        {"a line, then its corner", line, corner, true},
        {"a corner, then its arc", corner, arc, true},
        {"a kink", line, arc, false},
        {"another contour", line, other, false},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      int tried = 0;
      // A corner is offset outside its turn only.
      for (const double d : {-1.7, -0.3, 0.9, 2.1}) {
        CSpan movedBefore, moved;
        if (c.before.Offset(d, movedBefore) != 0 || c.s.Offset(d, moved) != 0) continue;
        ++tried;
        const CSpan own = moved;
        parted += c.bJoined && !(own.m_ptStart == movedBefore.m_ptEnd) ? 1 : 0;
        if (offsetsel::RunsOnAlongTangent(c.before, c.s)) offsetsel::StartAtEndBefore(movedBefore, moved);
        if (c.bJoined) {
          EXPECT_EQ(moved.m_ptStart.x, movedBefore.m_ptEnd.x);
          EXPECT_EQ(moved.m_ptStart.y, movedBefore.m_ptEnd.y);
          EXPECT_LT(moved.m_ptStart.Distance(own.m_ptStart), 1e-12);
        } else {
          EXPECT_EQ(moved, own);
        }
      }
      EXPECT_GE(tried, 2);
    }
  }
  // Left to their own arithmetic, some of these offsets part.
  EXPECT_GT(parted, 0);
}

// The offsets of neighbours that meet at a kink too slight for a corner
// arc, or that rounding leaves a hair apart, are made one point by the raw
// offset, so that the run of spans goes on through them. On the wavy
// contour the raw offset at 3 mm runs on without a gap; at 5 mm (a pocket's
// pass made from the pass before) gaps are left only where the offsets of
// the waves' tight troughs fold away, none of them a rounding's width.
TEST_F(OffsetContourTest, RawOffsetOfASmoothContourLeavesNoHairGaps) {
  for (const int spans : {4000, 40000}) {
    SCOPED_TRACE(spans);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    offsetscale::AddWavyContour(e.m_lstContour, spans);
    ASSERT_EQ(e.CheckContour(), 0);
    const COffsetEngine::CContourHold hold(e);
    for (const double d : {-3.0, -5.0}) {
      SCOPED_TRACE(d);
      e.m_lstOffset.RemoveAll();
      ASSERT_EQ(e.OffsetContour(d), 1);
      const std::vector<const CSpan*> raw = Spans(e.m_lstOffset);
      ASSERT_GT(raw.size(), 2u);
      int hairs = 0, gaps = 0;
      for (size_t i = 0; i < raw.size(); ++i) {
        const double gap = raw[i]->m_ptEnd.Distance(raw[(i + 1) % raw.size()]->m_ptStart);
        gaps += gap > 0.0 ? 1 : 0;
        hairs += gap > 0.0 && gap < 1e-9 ? 1 : 0;
      }
      EXPECT_EQ(hairs, 0);
      if (d == -3.0) {
        EXPECT_EQ(gaps, 0);
      }
      EXPECT_GT(e.SplitAndSelect(d), 0);
    }
  }
}

// A square whose corners are rounded a hair and whose sides end with a hair
// of a line, offset well beyond the hair: its offsets are alike among
// themselves, but the median of its own spans, which sets the common
// length, is a hair. The offsets are long beside it, and walked along for
// what is buried.
TEST_F(OffsetContourTest, OffsetsLongBesideAFineContourAreWalked) {
  const double side = 40.0, hair = 0.01;
  const C3dPoint corners[4] = {C3dPoint(0, 0), C3dPoint(side, 0), C3dPoint(side, side), C3dPoint(0, side)};
  for (int k = 0; k < 4; ++k) {
    const C3dPoint& a = corners[k];
    const C3dPoint& b = corners[(k + 1) % 4];
    const C3dPoint& c = corners[(k + 2) % 4];
    const double ux = (b.x - a.x) / side, uy = (b.y - a.y) / side, vx = (c.x - b.x) / side, vy = (c.y - b.y) / side;
    const C3dPoint from(a.x + hair * ux, a.y + hair * uy), to(b.x - hair * ux, b.y - hair * uy);
    const C3dPoint split(to.x - hair * ux, to.y - hair * uy);
    engine.m_lstContour.AddTail(CSpan(from, split));
    engine.m_lstContour.AddTail(CSpan(split, to));
    engine.m_lstContour.AddTail(
        CSpan(quadrel::kArcCCW, to, C3dPoint(to.x + hair * vx, to.y + hair * vy), C3dPoint(b.x + hair * vx, b.y + hair * vy)));
  }
  for (const double d : {10.0, -10.0}) {
    SCOPED_TRACE(testing::Message() << "d " << d);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    for (const CSpan* s : Spans(engine.m_lstContour)) e.m_lstContour.AddTail(*s);
    ASSERT_EQ(e.CheckContour(), 0);
    ASSERT_EQ(e.OffsetContour(d), 1);
    EXPECT_GT(e.SplitAndSelect(d), 0);
    const COffsetEngine::SplitCounts counts = e.GetSplitCounts();
    EXPECT_GT(counts.longs, 0);
    EXPECT_EQ(counts.looked, counts.longs);
    // Beyond the square, its area grows by the perimeter times the offset
    // and the disc of the offset; within, a square of sharp corners.
    const double pi = quadrel::kPi;
    const double area = side * side - (4.0 - pi) * hair * hair, perimeter = 4.0 * side - 8.0 * hair + 2.0 * pi * hair;
    const double expected = d > 0.0 ? area + perimeter * d + pi * d * d : (side + 2.0 * d) * (side + 2.0 * d);
    EXPECT_NEAR(offsetscale::EnclosedArea(e.m_lstPasses), expected, 1e-9 * expected);
  }
}

// The fillets contour at 10 000 spans: the offsets of its corners and of
// its inward bulging arcs sweep 1.7 to 3.5 mm round, far beyond their
// neighbours, and all but a stretch of a few tenths of a millimetre lies
// deep inside the clearance. Their buried parts were looked for point by
// point down to a quarter of the common span: over 400 outline steps per
// raw span here, growing fourfold with every tenfold spans. Cut away by
// discs about outline points instead, the work stays small and the pass
// is the very same: its area to the last digits, closed with exact joins.
TEST_F(OffsetContourTest, FilletsOffsetCutsBuriedSweepsCheaplyAndKeepsThePass) {
  offsetscale::AddFilletsContour(engine.m_lstContour, 10000);
  engine.m_bNoProgress = 1;
  ASSERT_EQ(Offset(-3.0), 2500);
  const COffsetEngine::SplitCounts counts = engine.GetSplitCounts();
  EXPECT_LE(counts.walked, 250 * counts.raw) << counts.raw << " raw spans";
  EXPECT_LE(counts.pieces, 2 * counts.raw);
  // Every sweep is walked along: none is left whole.
  EXPECT_GT(counts.longs, 0);
  EXPECT_EQ(counts.looked, counts.longs);
  EXPECT_NEAR(offsetscale::EnclosedArea(engine.m_lstPasses), 28990.46883977964, 1e-9 * 28990.0);
  // Each piece ends where the next one starts, or where its chain began.
  const std::vector<const CSpan*> pass = Spans(engine.m_lstPasses);
  size_t chain = 0;
  for (size_t i = 0; i < pass.size(); ++i) {
    const C3dPoint& end = pass[i]->m_ptEnd;
    if (i + 1 < pass.size() && end == pass[i + 1]->m_ptStart) continue;
    EXPECT_TRUE(end == pass[chain]->m_ptStart) << "open after piece " << i;
    chain = i + 1;
  }
}

// Memory running out while the offset is split ends the offset with the
// engine's own message: no crash, no raw offset, nothing of the new pass,
// the passes made before untouched, and the engine usable again.
TEST_F(OffsetContourTest, SplitOutOfMemoryShowsTheMessageAndLeavesNoHalfPass) {
  offsetscale::AddFilletsContour(engine.m_lstContour, 2000);
  ASSERT_EQ(engine.CheckContour(), 0);
  engine.m_bNoProgress = 1;
  engine.OffsetContour(-3.0);
  ASSERT_GT(engine.SplitAndSelect(-3.0), 0);
  const std::vector<const CSpan*> first = Spans(engine.m_lstPasses);
  messages.Clear();

  engine.m_lstOffset.RemoveAll();
  engine.OffsetContour(-5.0);
  const size_t raw = static_cast<size_t>(engine.m_lstOffset.GetCount());
  offsetsel::SetCrossingSplitLimits(0, raw + 10);
  EXPECT_EQ(engine.SplitAndSelect(-5.0), 0);
  offsetsel::ResetCrossingSplitLimits();
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{IDS_OFFSET_NO_MEMORY}));
  EXPECT_NE(engine.m_nError, 0);
  EXPECT_TRUE(engine.m_lstOffset.IsEmpty());
  EXPECT_EQ(Spans(engine.m_lstPasses), first);

  engine.m_nError = 0;
  engine.OffsetContour(-5.0);
  EXPECT_GT(engine.SplitAndSelect(-5.0), 0);
  EXPECT_EQ(engine.m_nError, 0);
}

// A split whose memory runs out as it takes its list in leaves the list as
// it came and gives the thread's buffers back: the next split works in
// them, as it does after a split that ran through.
TEST_F(OffsetContourTest, SplitFailingAsItBeginsGivesTheThreadsBuffersBack) {
  offsetscale::AddFilletsContour(engine.m_lstContour, 200);
  ASSERT_EQ(engine.CheckContour(), 0);
  engine.m_bNoProgress = 1;
  engine.OffsetContour(-3.0);
  CLinkList& raw = engine.m_lstOffset;
  const std::vector<const CSpan*> before = Spans(raw);
  offsetsel::SetCrossingSplitLimits(SIZE_MAX, before.size() - 1);
  EXPECT_THROW(offsetsel::CCrossingSplit failing(raw), std::bad_alloc);
  offsetsel::ResetCrossingSplitLimits();
  EXPECT_EQ(Spans(raw), before);
  {
    offsetsel::CCrossingSplit split(raw);
    EXPECT_TRUE(split.InThreadBuffers());
    CLinkList copy;
    copy.AppendCopies(raw);
    offsetsel::CCrossingSplit second(copy);
    EXPECT_FALSE(second.InThreadBuffers());
  }
  offsetsel::CCrossingSplit again(raw);
  EXPECT_TRUE(again.InThreadBuffers());
}

// The split's walk meets the items near a span in list order, as the
// plain search meets them, however their nearness was found, and passes
// over those that take no part in splitting: a line crossed by the lines
// after it in the list, the first found near it by its number (a mark),
// the others by the sweep, from the left; a lead-in among them is not met.
TEST_F(OffsetContourTest, SplitMeetsTheItemsNearASpanInListOrder) {
  struct Crossing {
    double x;
    bool bLeadIn;
  };
  const struct {
    std::vector<Crossing> lines;
    std::vector<int> met;
  } cases[] = {
      {{{7.0, false}, {3.0, false}}, {1, 2}},
      {{{7.0, false}, {3.0, false}, {5.0, false}, {6.0, true}}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    CLinkList raw;
    raw.AddTail(CSpan(C3dPoint(0.0, 0.0), C3dPoint(10.0, 0.0)));
    for (const Crossing& line : c.lines) {
      CSpan s(C3dPoint(line.x, -1.0), C3dPoint(line.x, 1.0));
      if (line.bLeadIn) s.m_nState = static_cast<int16_t>(s.m_nState | COffsetEngine::kLeadIn);
      raw.AddTail(s);
    }
    offsetsel::CCrossingSplit split(raw);
    split.Gather(split.Head());
    std::vector<int> met;
    for (int b = split.NextMayCut(engine, false); b >= 0; b = split.NextMayCut(engine, false)) met.push_back(b);
    EXPECT_EQ(met, c.met) << c.lines.size() << " lines";
  }
}

// Memory running out at an insert, wherever in the pass: span lists
// catch it and give no node, and a pass that went on without that span
// would come out short. The pass ends with the engine's own message and
// nothing of it is left; with inserts enough it is the pass made with no
// limit.
TEST_F(OffsetContourTest, FailedInsertsEndThePassWithTheMessage) {
  offsetscale::AddFilletsContour(engine.m_lstContour, 2000);
  ASSERT_EQ(engine.CheckContour(), 0);
  engine.m_bNoProgress = 1;
  const auto pass = [&](long inserts) {
    engine.m_lstPasses.RemoveAll();
    engine.m_lstOffset.RemoveAll();
    engine.m_nError = 0;
    messages.Clear();
    LimitLinkListInserts(inserts);
    if (engine.OffsetContour(-3.0) == 1) engine.SplitAndSelect(-3.0);
    LimitLinkListInserts(-1);
    std::vector<CSpan> spans;
    for (const CSpan* s : Spans(engine.m_lstPasses)) spans.push_back(*s);
    return spans;
  };
  const std::vector<CSpan> whole = pass(-1);
  ASSERT_FALSE(whole.empty());
  ASSERT_EQ(engine.m_nError, 0);
  int failed = 0, made = 0;
  for (const long inserts : {0L, 1L, 50L, 500L, 2000L, 4000L, 6000L, 8000L, 12000L, 20000L, 1000000L}) {
    SCOPED_TRACE(testing::Message() << inserts << " inserts");
    const long before = LinkListFailedInserts();
    const std::vector<CSpan> spans = pass(inserts);
    if (LinkListFailedInserts() == before) {
      ++made;
      EXPECT_EQ(engine.m_nError, 0);
      EXPECT_TRUE(spans == whole);
      continue;
    }
    ++failed;
    EXPECT_NE(engine.m_nError, 0);
    EXPECT_EQ(messages.Ids(), (std::vector<UINT>{IDS_OFFSET_NO_MEMORY}));
    EXPECT_TRUE(spans.empty());
    EXPECT_TRUE(engine.m_lstOffset.IsEmpty());
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(made, 0);
  // The engine works again once memory is there.
  EXPECT_TRUE(pass(-1) == whole);
}

// The raw offset as the crossing split leaves it, walked as SplitAndSelect
// walks it, on a copy.
std::vector<CSpan> AsSplit(const COffsetEngine& e, const CLinkList& raw, double d) {
  CLinkList copy;
  copy.AppendCopies(raw);
  {
    offsetsel::CCrossingSplit split(copy);
    C3dPoint p1, p2;
    for (int a = split.Head(); a >= 0; a = split.Next(a)) {
      if (!offsetsel::Usable(split.Span(a))) continue;
      split.Gather(a);
      for (int b = split.NextMayCut(e, true); b >= 0; b = split.NextMayCut(e, true)) {
        if (offsetsel::FindCuts(e, split.Span(a), split.Span(b), p1, p2, true, d)) split.Cut(e, b, p1, p2);
      }
    }
    split.CutAtPoints(e, true, d);
    split.Finish();
  }
  std::vector<CSpan> spans;
  for (const CSpan* s : Spans(copy)) spans.push_back(*s);
  return spans;
}

bool SameSpans(const std::vector<CSpan>& a, const CLinkList& b) {
  const std::vector<const CSpan*> spans = Spans(b);
  if (a.size() != spans.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const CSpan &s = a[i], &t = *spans[i];
    if (!(s.m_nType == t.m_nType && s.m_nDir == t.m_nDir && s.m_ptStart == t.m_ptStart && s.m_ptEnd == t.m_ptEnd &&
          s.m_ptCentre == t.m_ptCentre && s.m_dRadius == t.m_dRadius)) {
      return false;
    }
  }
  return true;
}

// A raw offset that runs once round the centre of its box, turning the
// same way about it all along and kept clear of itself, is handed on
// unsplit: the split would have cut nothing of it. One that folds over
// itself, one of fillets whose arcs' offsets turn round and one with
// mitred corners (what the mitres cut off follows the loop) are split as
// before.
TEST_F(OffsetContourTest, LoopRoundAPointClearOfItselfIsLeftAsTheSplitWouldLeaveIt) {
  const auto roundedRectangle = [](CLinkList& list) {
    const double w = 30.0, h = 12.0, r = 4.0;
    const C3dPoint c[] = {{w - r, r, 0.0}, {w - r, h - r, 0.0}, {r, h - r, 0.0}, {r, r, 0.0}};
    const C3dPoint p[] = {{r, 0.0, 0.0}, {w - r, 0.0, 0.0}, {w, r, 0.0},     {w, h - r, 0.0},
                          {w - r, h, 0.0}, {r, h, 0.0},     {0.0, h - r, 0.0}, {0.0, r, 0.0}};
    for (int i = 0; i < 4; ++i) {
      list.AddTail(CSpan(p[2 * i], p[2 * i + 1]))->pSpan->m_nID = 1;
      list.AddTail(CSpan(quadrel::kArcCCW, p[2 * i + 1], c[i], p[(2 * i + 2) % 8]))->pSpan->m_nID = 1;
    }
  };
  const struct {
    const char* name;
    int contour;  // 0 wavy, 1 fillets, 2 rounded rectangle
    int spans;
    double d;
    bool bMitred;
    bool bRound;
  } cases[] = {
      {"wavy inwards", 0, 600, -3.0, false, true},
      {"wavy outwards", 0, 600, 3.0, false, true},
      {"wavy outwards, mitred", 0, 600, 3.0, true, false},
      {"wavy folding over itself", 0, 600, -7.0, false, false},
      {"fillets", 1, 400, -3.0, false, false},
      {"rounded rectangle inwards", 2, 0, -2.0, false, true},
      {"rounded rectangle outwards", 2, 0, 2.5, false, true},
  };
  for (const auto& c : cases) {
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bRollCorners = c.bMitred ? 0 : 1;
    if (c.contour == 0) offsetscale::AddWavyContour(e.m_lstContour, c.spans);
    if (c.contour == 1) offsetscale::AddFilletsContour(e.m_lstContour, c.spans);
    if (c.contour == 2) roundedRectangle(e.m_lstContour);
    ASSERT_EQ(e.CheckContour(), 0) << c.name;
    ASSERT_EQ(e.OffsetContour(c.d), 1) << c.name;
    EXPECT_EQ(offsetsel::RunsRoundClearOfItself(e.m_lstOffset, e.m_dPointCoincident), c.bRound) << c.name;
    const std::vector<CSpan> split = AsSplit(e, e.m_lstOffset, c.d);
    if (c.bRound) {
      EXPECT_TRUE(SameSpans(split, e.m_lstOffset)) << c.name;
    }
    ASSERT_GT(e.SplitAndSelect(c.d), 0) << c.name;
    ExpectOffsetInvariants(c.name, e.m_lstContour, e.m_lstPasses, c.d, true);
  }
}

// Loops the bounds turn down, each of a chain joined end to start: one
// that runs round twice, one whose spike comes back 0.1 µm from where it
// went out (the same spike a millimetre wide passes), one that turns
// back on its way about the centre (a notch), and an open chain.
TEST_F(OffsetContourTest, LoopsThatMayMeetThemselvesAreSplit) {
  const auto polygon = [](const std::vector<C3dPoint>& points, bool bClose) {
    auto list = std::make_unique<CLinkList>();
    const size_t n = points.size();
    for (size_t i = 0; i + (bClose ? 0 : 1) < n; ++i) list->AddTail(CSpan(points[i], points[(i + 1) % n]));
    return list;
  };
  const auto circle = [](int turns, int steps, double r) {
    std::vector<C3dPoint> points;
    for (int i = 0; i < steps; ++i) {
      const double a = 2.0 * kPi * turns * i / steps;
      points.emplace_back(r * std::cos(a), r * std::sin(a) + 1e-3 * i, 0.0);
    }
    return points;
  };
  // Out to (16, 3), across to the tip's end and back to the circle.
  const auto spike = [&](const C3dPoint& tip) {
    std::vector<C3dPoint> points = circle(1, 64, 10.0);
    points.erase(points.begin() + 1, points.begin() + 3);
    points.insert(points.begin() + 1, {C3dPoint(16.0, 3.0, 0.0), tip});
    return points;
  };
  std::vector<C3dPoint> notch = circle(1, 64, 10.0);
  notch.insert(notch.begin() + 1, {C3dPoint(5.0, 0.0, 0.0), C3dPoint(5.0, 0.5, 0.0)});
  ASSERT_TRUE(offsetsel::RunsRoundClearOfItself(*polygon(circle(1, 64, 10.0), true), 5e-3));
  EXPECT_FALSE(offsetsel::RunsRoundClearOfItself(*polygon(circle(2, 128, 10.0), true), 5e-3));
  EXPECT_TRUE(offsetsel::RunsRoundClearOfItself(*polygon(spike(C3dPoint(16.0, 4.0, 0.0)), true), 5e-3));
  EXPECT_FALSE(offsetsel::RunsRoundClearOfItself(*polygon(spike(C3dPoint(16.0001, 3.00003, 0.0)), true), 5e-3));
  EXPECT_FALSE(offsetsel::RunsRoundClearOfItself(*polygon(notch, true), 5e-3));
  EXPECT_FALSE(offsetsel::RunsRoundClearOfItself(*polygon(circle(1, 64, 10.0), false), 5e-3));
}

// A small waved contour, corners mitred, offset inwards: the run of its
// raw offset's joins begins among buried lines, and the joins made from
// there on drop the span it begins at (the one before swallows it). The
// joins back from the run's first span then end with the run, and the
// pass is made.
TEST_F(OffsetContourTest, RunWhoseJoinsBeginAtASpanSwallowedLaterIsJoined) {
  const auto curve = [](double a) {
    const double r = 1.0 + 0.028689928851335669 * std::sin(10.0 * a + 0.6816990983453497) +
                     0.022713486744090815 * std::sin(6.0 * a + 2.3733028544326134);
    return C3dPoint(0.5 * 0.86883959017419587 * r * std::cos(a), 0.5 * r * std::sin(a), 0.0);
  };
  offsetscale::AddLinesAndArcs(engine.m_lstContour, 1106, curve);
  engine.m_bRollCorners = 0;
  engine.m_bNoProgress = 1;
  const double d = -0.19435242083122037;
  EXPECT_GT(Offset(d), 0);
  ExpectOffsetInvariants("waved", engine.m_lstContour, engine.m_lstPasses, d, true);
}

}  // namespace
