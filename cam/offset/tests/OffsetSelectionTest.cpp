// The selection of raw-offset pieces through the index of the contour gives
// the verdict of ValidatePiece for every piece: the pieces of real raw
// offsets (a pocket's passes on one engine, stars with corner arcs, an open
// contour, a contour with an island, tiny distances, the fast check) and
// copies of them moved by about the clearance margin, so that pieces lying
// just inside and just outside the sample circles are both met.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "../src/OffsetClearance.h"
#include "OffsetTestSupport.h"
#include "offset/SpanIndex.h"
#include "testing/OffsetScaleContour.h"

using namespace offsettest;

namespace {

class OffsetSelectionTest : public OffsetFixture {};

// The pieces of the last split: those rejected stay in the offset, those
// kept went over to the passes.
std::vector<const CSpan*> Pieces(const COffsetEngine& e) {
  std::vector<const CSpan*> pieces = Spans(e.m_lstOffset);
  for (const CSpan* kept : Spans(e.m_lstPasses)) pieces.push_back(kept);
  return pieces;
}

struct Verdicts {
  int kept = 0;
  int rejected = 0;
};

// Every stride-th piece of e's split offset at d, and copies of it moved by
// about the clearance margin, through the index and through ValidatePiece;
// returns the outline's nodes and spans the index met.
long ExpectSameVerdicts(const COffsetEngine& e, double d, const std::string& name, Verdicts& count, int stride = 1) {
  static const double kMoves[] = {-2e-4, -1.62e-4, -1.56e-4, -1.5e-4, -1.46e-4, -1.4e-4, -6e-5, 5e-5};
  offsetsel::CPieceClearance fast(e, e.m_lstContour, d);
  int index = 0;
  for (const CSpan* raw : Pieces(e)) {
    if (index++ % stride != 0) continue;
    std::vector<CSpan> pieces{*raw};
    // Moving along the normal of the piece's start tangent brings it
    // nearer the contour or takes it away.
    const double nx = std::sin(raw->m_dStartAngle), ny = -std::cos(raw->m_dStartAngle);
    for (double by : kMoves) pieces.push_back(Moved(*raw, by * nx, by * ny));
    for (const CSpan& piece : pieces) {
      const int plain = e.ValidatePiece(piece, e.m_lstContour, d, false);
      const int verdict = fast.Validate(piece);
      EXPECT_EQ(verdict, plain) << name << " piece " << index - 1 << " at " << piece.m_ptStart.x << ", "
                                << piece.m_ptStart.y;
      if (verdict != plain) return fast.Steps();
      ++(plain == 1 ? count.kept : count.rejected);
    }
  }
  return fast.Steps();
}

// The raw offset of e's contour at d, split, then checked.
void OffsetAndCompare(COffsetEngine& e, double d, const std::string& name, Verdicts& count) {
  e.m_lstOffset.RemoveAll();
  e.m_lstPasses.RemoveAll();
  e.OffsetContour(d);
  e.SplitAndSelect(d);
  ExpectSameVerdicts(e, d, name, count);
}

void MarkOutline(CLinkList& list) {
  for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nState = COffsetEngine::kOutput;
}

TEST_F(OffsetSelectionTest, PocketPassesOnOneEngine) {
  // One engine keeps its contour pass after pass; deep passes meet the
  // loops the crests' offsets make.
  COffsetEngine e;
  e.m_bNoProgress = 1;
  offsetscale::AddWavyContour(e.m_lstContour, 200);
  ASSERT_EQ(e.CheckContour(), 0);
  Verdicts count;
  for (double d : {-3.0, -5.0, -9.0, -25.0, -60.0}) {
    OffsetAndCompare(e, d, "wavy_" + std::to_string(d), count);
  }
  EXPECT_GT(count.kept, 100);
  EXPECT_GT(count.rejected, 100);
}

TEST_F(OffsetSelectionTest, FineBendsHeldByRings) {
  // A bend of radius a little beyond the offset distance, made of many
  // short spans: from a piece offset inwards nearly every span of the bend
  // keeps within a few hundredths of a millimetre beyond the distance. A
  // capsule round a run of them rises with the run and cannot rule it out;
  // the ring about the run's centre can. Outwards the spans draw away
  // slowly round the bend. Pieces moved by the clearance margin lie just
  // inside and just outside the sample circles. The walk meets a few dozen
  // nodes and spans per piece (the capsules alone: 130 to 280).
  COffsetEngine e;
  e.m_bNoProgress = 1;
  // An ellipse of semi-axes 3.4 and 3.3 in 800 lines and arcs.
  offsetscale::AddLinesAndArcs(e.m_lstContour, 800, [](double a) { return C3dPoint(3.4 * std::cos(a), 3.3 * std::sin(a)); });
  ASSERT_EQ(e.CheckContour(), 0);
  Verdicts count;
  for (double d : {-3.0, -3.25, 3.0}) {
    e.m_lstOffset.RemoveAll();
    e.m_lstPasses.RemoveAll();
    e.OffsetContour(d);
    e.SplitAndSelect(d);
    const int asked = count.kept + count.rejected;
    const long steps = ExpectSameVerdicts(e, d, "ellipse_" + std::to_string(d), count, 3);
    EXPECT_LT(steps, 90L * (count.kept + count.rejected - asked)) << d;
  }
  EXPECT_GT(count.kept, 1000);
  EXPECT_GT(count.rejected, 1000);
}

TEST_F(OffsetSelectionTest, ContourChangedBetweenPasses) {
  // The index follows the contour's values: a span moved by a hair, one
  // taken out of the outline, one taken away.
  COffsetEngine e;
  e.m_bNoProgress = 1;
  offsetscale::AddWavyContour(e.m_lstContour, 200);
  Verdicts count;
  OffsetAndCompare(e, -4.0, "before", count);
  CLinkNode* node = e.m_lstContour.GetHeadNode()->pNext->pNext;
  node->pSpan->m_ptEnd.x += 1e-9;
  node->pNext->pSpan->m_ptStart.x += 1e-9;
  OffsetAndCompare(e, -4.0, "moved", count);
  node->pNext->pNext->pSpan->m_nState = 0;
  OffsetAndCompare(e, -4.0, "left out", count);
  // A span pulled inwards across the offset's path.
  CSpan& pulled = *node->pNext->pNext->pNext->pSpan;
  pulled.m_ptEnd.x *= 0.97;
  pulled.m_ptEnd.y *= 0.97;
  pulled.CalcAngles();
  OffsetAndCompare(e, -4.0, "pulled", count);
  CLinkList::DeleteNode(node->pNext->pNext->pNext->pNext);
  OffsetAndCompare(e, -4.0, "removed", count);
  EXPECT_GT(count.kept, 50);
  EXPECT_GT(count.rejected, 20);
}

TEST_F(OffsetSelectionTest, ArcTurnedRoundBetweenPasses) {
  // The index follows the values of a span besides its ends: a square's
  // top side, an arc bulging out, turned the other way round about its
  // centre with its ends kept, sweeps down into the square across the
  // sides' offsets of the pass before.
  COffsetEngine e;
  e.m_bNoProgress = 1;
  // The sides in lines of 4 mm, so that the arc lies far along the
  // outline from the spans that reject the pieces beside them.
  const auto side = [&](C3dPoint from, C3dPoint to) {
    for (int i = 0; i < 10; ++i) {
      e.m_lstContour.AddTail(CSpan(from + (to - from) * (0.1 * i), from + (to - from) * (0.1 * (i + 1))));
    }
  };
  side(C3dPoint(0, 40), C3dPoint(0, 0));
  side(C3dPoint(0, 0), C3dPoint(40, 0));
  side(C3dPoint(40, 0), C3dPoint(40, 40));
  e.m_lstContour.AddTail(CSpan(quadrel::kArcCCW, C3dPoint(40, 40), C3dPoint(20, 25), C3dPoint(0, 40)));
  MarkOutline(e.m_lstContour);
  Verdicts count;
  OffsetAndCompare(e, -4.0, "bulging out", count);
  *e.m_lstContour.GetTailNode()->pSpan = CSpan(quadrel::kArcCW, C3dPoint(40, 40), C3dPoint(20, 25), C3dPoint(0, 40));
  MarkOutline(e.m_lstContour);
  ExpectSameVerdicts(e, -4.0, "turned round", count);
  EXPECT_GT(count.kept, 20);
  EXPECT_GT(count.rejected, 10);
}

TEST_F(OffsetSelectionTest, StarsWithCornerArcs) {
  // Spiky outlines: their offsets cross themselves at the spikes, and the
  // corner arcs stand in the sample circles' way.
  std::mt19937 random(1214);
  std::uniform_real_distribution<double> spike(5.0, 20.0);
  Verdicts count;
  for (int n = 5; n < 17; ++n) {
    COffsetEngine e;
    e.m_bNoProgress = 1;
    C3dPoint first, prev;
    for (int i = 0; i <= n; ++i) {
      const double a = 2.0 * kPi * (i % n) / n, r = i < n ? spike(random) : first.Distance(C3dPoint());
      const C3dPoint p = i < n ? C3dPoint(r * std::cos(a), r * std::sin(a)) : first;
      if (i == 0) first = p;
      if (i > 0) e.m_lstContour.AddTail(CSpan(prev, p));
      prev = p;
    }
    MarkOutline(e.m_lstContour);
    COffsetEngine::InsertCornerArcs(e.m_lstContour);
    for (double d : {-4.0, -1.5, 2.0, 6.0}) OffsetAndCompare(e, d, "star" + std::to_string(n) + "_" + std::to_string(d), count);
  }
  EXPECT_GT(count.kept, 100);
  EXPECT_GT(count.rejected, 100);
}

TEST_F(OffsetSelectionTest, PiecesWithAnInnerSampleAtTheCircle) {
  // Arcs both ways round and lines whose point at 0.05 or 0.95 lies about
  // the sample circle's radius from a point of the contour, the rest of the
  // piece anywhere: the inner samples alone often decide these.
  COffsetEngine e;
  e.m_bNoProgress = 1;
  offsetscale::AddWavyContour(e.m_lstContour, 60);
  COffsetEngine::InsertCornerArcs(e.m_lstContour);
  const std::vector<const CSpan*> contour = Spans(e.m_lstContour);
  const double d = -3.0, radius = 3.0 - 1.5e-4;
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<size_t> which(0, contour.size() - 1);
  offsetsel::CPieceClearance fast(e, e.m_lstContour, d);
  Verdicts count;
  for (int i = 0; i < 6000; ++i) {
    const C3dPoint q = contour[which(random)]->PointAt(unit(random));
    const double toward = 2.0 * kPi * unit(random), apart = radius + (unit(random) - 0.7) * 1e-4;
    const C3dPoint at(q.x + apart * std::cos(toward), q.y + apart * std::sin(toward));
    const double t = i % 2 == 0 ? 0.05 : 0.95, heading = 2.0 * kPi * unit(random), length = 0.2 + 4.0 * unit(random);
    CSpan piece;
    if (i % 3 == 0) {
      const C3dPoint start(at.x - t * length * std::cos(heading), at.y - t * length * std::sin(heading));
      piece = CSpan(start, C3dPoint(start.x + length * std::cos(heading), start.y + length * std::sin(heading)));
    } else {
      // The circle through at about a centre r away; the start and end a
      // sweep apart with at t of the way.
      const double r = 0.5 + 8.0 * unit(random), sweep = 0.3 + 5.5 * unit(random);
      const int dir = i % 3 == 1 ? quadrel::kArcCCW : quadrel::kArcCW;
      const double sense = dir == quadrel::kArcCCW ? 1.0 : -1.0;
      const C3dPoint centre(at.x + r * std::cos(heading), at.y + r * std::sin(heading));
      const double a = heading + kPi - sense * t * sweep;
      piece = CSpan(dir, C3dPoint(centre.x + r * std::cos(a), centre.y + r * std::sin(a)), centre,
                    C3dPoint(centre.x + r * std::cos(a + sense * sweep), centre.y + r * std::sin(a + sense * sweep)));
    }
    piece.m_nState = COffsetEngine::kOutput;
    const int plain = e.ValidatePiece(piece, e.m_lstContour, d, false);
    ASSERT_EQ(fast.Validate(piece), plain) << "piece " << i;
    ++(plain == 1 ? count.kept : count.rejected);
  }
  EXPECT_GT(count.kept, 30);
  EXPECT_GT(count.rejected, 100);
}

TEST_F(OffsetSelectionTest, PiecesAtTheLengthAndEndLimits) {
  // Pieces a hair either side of the shortest length kept, and pieces
  // starting a hair either side of the circle's limit from a contour span's
  // end, each after a piece that span rejects, so that it is asked first.
  COffsetEngine e;
  e.m_bNoProgress = 1;
  offsetscale::AddWavyContour(e.m_lstContour, 60);
  const double d = -3.0, limit = 3.0 - 1.5e-4 - e.m_dOffsetTolerance;
  offsetsel::CPieceClearance fast(e, e.m_lstContour, d);
  const auto expectSame = [&](const CSpan& piece, const std::string& name) {
    ASSERT_EQ(fast.Validate(piece), e.ValidatePiece(piece, e.m_lstContour, d, false)) << name;
  };
  int i = 0;
  for (const double hair : {-1e-12, -1e-14, -1e-16, 0.0, 1e-16, 1e-14, 1e-12}) {
    for (const double a : {0.3, 1.9, 4.4}) {
      const double length = e.m_dMinSpanLength + hair;
      expectSame(CSpan(C3dPoint(1.0, 2.0), C3dPoint(1.0 + length * std::cos(a), 2.0 + length * std::sin(a))),
                 "length " + std::to_string(i++));
    }
  }
  for (const CSpan* k : Spans(e.m_lstContour)) {
    const C3dPoint& q = k->m_ptStart;
    const double out = std::atan2(q.y, q.x) + kPi;  // inwards
    const C3dPoint across(q.x + std::cos(out), q.y + std::sin(out));
    expectSame(CSpan(C3dPoint(2.0 * q.x - across.x, 2.0 * q.y - across.y), across), "primer " + std::to_string(i));
    for (const double hair : {-1e-12, -1e-14, 0.0, 1e-14, 1e-12}) {
      const double at = limit + hair;
      const C3dPoint start(q.x + at * std::cos(out), q.y + at * std::sin(out));
      expectSame(CSpan(start, C3dPoint(start.x + 0.5 * std::cos(out), start.y + 0.5 * std::sin(out))),
                 "end " + std::to_string(i++));
    }
  }
}

TEST_F(OffsetSelectionTest, ArcsWithBothEndsOnOneRay) {
  // Arcs whose ends lie on one ray from the centre at unequal distances:
  // their sweep is next to none or next to a full turn by a hair. As
  // contour spans and as pieces, among lines crossing and passing them.
  COffsetEngine e;
  e.m_bNoProgress = 1;
  std::vector<CSpan> arcs;
  for (const double hair : {-1e-13, -1e-17, 0.0, 1e-17, 1e-13}) {
    for (const int dir : {quadrel::kArcCCW, quadrel::kArcCW}) {
      const C3dPoint centre(20.0 * static_cast<double>(arcs.size()), 0.0);
      CSpan arc(dir, C3dPoint(centre.x + 5.0, centre.y), centre, C3dPoint(centre.x + 5.002, centre.y + hair));
      arc.m_nState = COffsetEngine::kOutput;
      arcs.push_back(arc);
      e.m_lstContour.AddTail(arc);
    }
  }
  const double d = -2.0;
  offsetsel::CPieceClearance fast(e, e.m_lstContour, d);
  Verdicts count;
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (const CSpan& arc : arcs) {
    for (int i = 0; i < 60; ++i) {
      const double a = 2.0 * kPi * unit(random), r = 1.0 + 8.0 * unit(random), length = 0.1 + 3.0 * unit(random);
      const C3dPoint start(arc.m_ptCentre.x + r * std::cos(a), arc.m_ptCentre.y + r * std::sin(a));
      CSpan line(start, C3dPoint(start.x + length * std::cos(3.0 * a), start.y + length * std::sin(3.0 * a)));
      line.m_nState = COffsetEngine::kOutput;
      for (const CSpan& piece : {line, Moved(arc, 0.3 * std::cos(a), 0.3 * std::sin(a))}) {
        const int plain = e.ValidatePiece(piece, e.m_lstContour, d, false);
        ASSERT_EQ(fast.Validate(piece), plain) << "piece " << i << " near the arc at " << arc.m_ptCentre.x;
        ++(plain == 1 ? count.kept : count.rejected);
      }
    }
  }
  EXPECT_GT(count.kept, 50);
  EXPECT_GT(count.rejected, 50);
}

TEST_F(OffsetSelectionTest, OpenContourAndIsland) {
  Verdicts count;
  {
    // A zigzag open at both ends: its extensions join the contour unmarked.
    COffsetEngine e;
    e.m_bNoProgress = 1;
    AddPolygon(e.m_lstContour, {{0, 0}, {10, 0}, {12, 8}, {20, 1}, {26, 9}, {30, 0}}, 1, false);
    ASSERT_EQ(e.CheckContour(), 0);
    for (double d : {2.0, -2.0, 4.5, -3.0}) OffsetAndCompare(e, d, "open_" + std::to_string(d), count);
  }
  {
    // A boundary with an island: the pieces between them, and the island's
    // pieces that cross the boundary's.
    COffsetEngine e;
    e.m_bNoProgress = 1;
    AddSquare(e.m_lstContour, 0, 0, 40, 1);
    AddPolygon(e.m_lstContour, {{12, 12}, {14, 26}, {28, 28}, {26, 14}}, 2);
    MarkOutline(e.m_lstContour);
    COffsetEngine::InsertCornerArcs(e.m_lstContour);
    for (double d : {-2.0, -5.0, -6.5, -9.0}) OffsetAndCompare(e, d, "island_" + std::to_string(d), count);
  }
  EXPECT_GT(count.kept, 20);
  EXPECT_GT(count.rejected, 20);
}

TEST_F(OffsetSelectionTest, TinyDistancesFastCheckAndTolerances) {
  Verdicts count;
  struct Case {
    const char* name;
    double d;
    int fastCheck;
    double tolerance;
  } cases[] = {
      {"tiny", -0.01, 0, 1e-5},        {"below_shrink", -1e-4, 0, 1e-5}, {"at_filter", -0.05, 0, 1e-5},
      {"under_filter", 0.049, 0, 1e-5}, {"fast", -3.0, 1, 1e-5},          {"fast_tiny", 0.02, 1, 1e-5},
      {"wide_tolerance", -3.0, 0, 0.05}, {"negative_tolerance", -3.0, 0, -0.02},
  };
  for (const Case& c : cases) {
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bFastCheck = c.fastCheck;
    e.m_dOffsetTolerance = c.tolerance;
    offsetscale::AddWavyContour(e.m_lstContour, 120);
    COffsetEngine::InsertCornerArcs(e.m_lstContour);
    OffsetAndCompare(e, c.d, c.name, count);
  }
  EXPECT_GT(count.kept, 100);
  EXPECT_GT(count.rejected, 100);
}

}  // namespace

namespace {

// The spans first to last (exclusive) of the fillets contour of n spans (of
// the wavy one with bWavy), closed by two lines through a point inward: a
// stretch of fine spans about a crest of the wave, whose offsets from
// either side meet.
void AddStretch(CLinkList& list, int n, int first, int last, bool bWavy = false) {
  CLinkList whole;
  if (bWavy) {
    offsetscale::AddWavyContour(whole, n);
  } else {
    offsetscale::AddFilletsContour(whole, n);
  }
  std::vector<CSpan> spans;
  for (const CLinkNode* node = whole.GetHeadNode(); node; node = node->pNext) spans.push_back(*node->pSpan);
  // A stretch from before span 0 (first negative) is listed from span 0:
  // the spans before it follow the closing lines.
  for (int i = std::max(first, 0); i < last; ++i) list.AddTail(spans[i]);
  const C3dPoint start = spans[(first + n) % n].m_ptStart, end = spans[last - 1].m_ptEnd;
  const C3dPoint inward = CSpan::MidPointOf(start, end) * 0.2;
  for (CSpan s : {CSpan(end, inward), CSpan(inward, start)}) {
    s.m_nID = 1;
    s.m_nState = COffsetEngine::kOutput;
    list.AddTail(s);
  }
  for (int i = n + first; i < n; ++i) list.AddTail(spans[i]);
}

// Offsets the contour by d and expects one pass of closed chains whose
// consecutive pieces meet exactly, every piece's quarter points no nearer
// to the contour than |d| less slack.
void ExpectClosedPassAtDistance(COffsetEngine& e, double d, double slack = 1e-9) {
  e.OffsetContour(d);
  ASSERT_GT(e.SplitAndSelect(d), 0);
  const std::vector<const CSpan*> pass = Spans(e.m_lstPasses);
  const std::vector<const CSpan*> contour = Spans(e.m_lstContour);
  size_t chain = 0;
  for (size_t i = 0; i < pass.size(); ++i) {
    const C3dPoint& end = pass[i]->m_ptEnd;
    for (const double t : {0.25, 0.5, 0.75}) {
      const C3dPoint at = pass[i]->PointAt(t);
      double nearest = 1e30;
      for (const CSpan* k : contour) nearest = std::min(nearest, DistanceTo(*k, at));
      EXPECT_GE(nearest, std::fabs(d) - slack) << "piece at " << at.x << ", " << at.y;
    }
    if (i + 1 < pass.size() && end == pass[i + 1]->m_ptStart) continue;
    EXPECT_TRUE(end == pass[chain]->m_ptStart) << "chain from " << pass[chain]->m_ptStart.x << ", "
                                               << pass[chain]->m_ptStart.y << " ends at " << end.x << ", " << end.y;
    chain = i + 1;
  }
}

}  // namespace

// The offsets of fine fillets cross their neighbours at a very flat angle.
// Where a third offset crosses one of them within the point tolerance of
// the pass's corner, the part of it past that crossing lies inside the
// clearance by less than the selection's margin and is kept, and neither of
// its ends meets another piece: it must not stay in the pass as an open
// chain. Every pass closes exactly and keeps its distance from the contour.
TEST_F(OffsetSelectionTest, WayBesideThePassThatMeetsItNowhereGoes) {
  const struct {
    int spans, first, last;
    double d;
  } cases[] = {
      {70000, 0, 1448, 5.0},
      {100000, 0, 2068, 5.0},
      // A part of an offset cut off shorter than the point tolerance still
      // cuts the offset that crosses it near the pass's corner.
      {100000, -3024, 4932, 11.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.spans) + " spans from " + std::to_string(c.first) + " at " + std::to_string(c.d));
    COffsetEngine e;
    e.m_bNoProgress = 1;
    AddStretch(e.m_lstContour, c.spans, c.first, c.last);
    ASSERT_EQ(e.CheckContour(), 0);
    ExpectClosedPassAtDistance(e, -c.d);
  }
}

// Just deeper than the radius of the wave's crests, the offsets of the
// fine spans on either side fold over the crest and cross each other and
// their neighbours within nanometres of a tangent (as the offsets of the
// fillets' small arcs do everywhere). Every pass there closes exactly and
// keeps its distance: where the pieces on either side of the crest's
// crossing are shorter than the shortest span and are not kept, where two
// ways run side by side a fraction of a micrometre apart, and where a
// line's offset runs on through the end of the one before it. Pieces may
// lie inside by a fraction of the shortest span (a piece of a few
// micrometres between the selection's samples).
TEST_F(OffsetSelectionTest, PassesOverFoldingCrestsClose) {
  const struct {
    bool bWavy;
    int spans, first, last;
    double d;
  } cases[] = {
      // Two ways over the crest side by side.
      {false, 60000, 2600, 3400, 3.4},
      {false, 60000, 2600, 3400, 3.45},
      // A short piece not kept between short ones.
      {false, 60000, 2600, 3400, 3.5},
      // No short arc turned round by a join across such a gap.
      {false, 65000, 2450, 4050, 3.5},
      // The next start taken by a way beside.
      {false, 75000, 3250, 4250, 4.0},
      // A way beside that leaves the pass inside one of its pieces, away
      // from the crests.
      {false, 140000, 8000, 10000, 2.5},
      // A pass nearly vanishing over a crest, its ends a micrometre apart.
      {false, 100000, 600, 1400, 2.5},
      // A line's offset running on through the end of the one before.
      {true, 25000, 1000, 1500, 3.5},
      // Short pieces on both sides of the crest's crossing.
      {true, 125000, 5500, 7000, 3.5},
      // The closing line's offset, 23 mm, crossed by the fillets' offsets
      // within the point tolerance of its start and of their ends: uncut,
      // its start lay inside their clearance and the whole piece went.
      {false, 130000, 5000, 8000, 3.5},
      // Split again as crowded, the two sides' pieces crossing 0.8 and
      // 1.5 um from their starts: spared as near both ends, each ran on
      // into the other's clearance, both went, and the pass stayed open
      // by 5 and 6 um.
      {false, 93435, 7573, 9257, 3.503},
      {false, 122820, 281, 2729, 3.483},
      // Trimmed close, the fold not crowded: the first split left a piece
      // of a fraction of a micrometre leading nowhere and the pass open by
      // 5 um. It is made again trimmed wide.
      {false, 57023, 4356, 5685, 3.402},
      // The closing line to the stretch's start runs 9.4e-6 rad off the x
      // axis. Its equation, squared to the axis, missed its far end by
      // 0.75 um: its offset's end lay inside its own clearance, and the
      // whole offset of it (14.5 mm) went.
      {false, 64008, 71, 615, 2.17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bWavy ? "wavy " : "fillets ") + std::to_string(c.spans) + " spans at " +
                 std::to_string(c.d));
    COffsetEngine e;
    e.m_bNoProgress = 1;
    AddStretch(e.m_lstContour, c.spans, c.first, c.last, c.bWavy);
    ASSERT_EQ(e.CheckContour(), 0);
    ExpectClosedPassAtDistance(e, -c.d, e.m_dMinSpanLength);
  }
}

// Where the offsets of a fine contour's small inward arcs sweep round
// across each other at a shallow angle (the fillets at 100 000 spans, some
// 0.008 rad), each one is cut back to where it leaves the circle of the
// arc whose clearance holds it, not only to where it lies no deeper than
// the trimming's margin: what is left crosses its next neighbours only,
// and the split makes fewer pieces of it, of which the bits beyond the
// crossings go unasked. The walks along such a sweep take the discs of the
// outline points a few spans from its own arc where those hold it farther
// than the disc of the point nearest: the nearest one moves only halfway
// towards that arc each step, and the walks met some 660 outline spans
// for each sweep looked at where they now meet some 480 (the outline
// passing over the corners between the fillets' lines and arcs). The pass
// is the same.
TEST_F(OffsetSelectionTest, SweepsCutBackToTheCirclesThatBuryThem) {
  COffsetEngine e;
  e.m_bNoProgress = 1;
  AddStretch(e.m_lstContour, 100000, 0, 4000);
  ASSERT_EQ(e.CheckContour(), 0);
  ExpectClosedPassAtDistance(e, -3.0);
  const COffsetEngine::SplitCounts counts = e.GetSplitCounts();
  // Cut back by the margin alone, each stretch left was split into seven.
  EXPECT_LE(counts.pieces, 5 * counts.trimmed);
  // The bits of each stretch beyond its crossings lie inside by less than
  // the selection allows: they go unasked.
  EXPECT_GT(counts.tails, counts.pieces / 3);
  EXPECT_LT(counts.walked, 600 * counts.looked);
  EXPECT_EQ(e.m_lstPasses.GetCount(), 781);
  EXPECT_NEAR(offsetscale::EnclosedArea(e.m_lstPasses), 514.5928541631494, 1e-12 * 514.6);
}

// A plate 40 mm by 30 with a rib of half width w standing 20 mm up from
// the middle of its top edge, the rib's end a half circle of so many
// lines (one arc where none), every second point of it jitter farther
// out, anticlockwise; the plate's bottom edge zigzags by half a
// micrometre in so many lines, where there are some.
void AddPlateWithRib(CLinkList& list, double w, int lines, int zigzags, double jitter = 0.0) {
  constexpr double kTop = 30.0, kRib = 20.0, kMiddle = 20.0;
  const C3dPoint centre(kMiddle, kTop + kRib);
  const auto add = [&](const CSpan& s) { list.AddTail(s)->pSpan->m_nID = 1; };
  const auto line = [&](double x0, double y0, double x1, double y1) { add(CSpan(C3dPoint(x0, y0), C3dPoint(x1, y1))); };
  const int bottom = std::max(zigzags, 1);
  for (int i = 0; i < bottom; ++i) {
    line(40.0 * i / bottom, i % 2 * 5e-4, 40.0 * (i + 1) / bottom, (i + 1) % bottom % 2 * 5e-4);
  }
  line(40.0, 0.0, 40.0, kTop);
  line(40.0, kTop, kMiddle + w, kTop);
  line(kMiddle + w, kTop, kMiddle + w, centre.y);
  if (lines == 0) add(CSpan(quadrel::kArcCCW, C3dPoint(kMiddle + w, centre.y), centre, C3dPoint(kMiddle - w, centre.y)));
  for (int i = 0; i < lines; ++i) {
    const double a0 = kPi * i / lines, a1 = kPi * (i + 1) / lines;
    const double r0 = w + (i % 2 == 1 ? jitter : 0.0), r1 = w + ((i + 1) % 2 == 1 && i + 1 < lines ? jitter : 0.0);
    line(kMiddle + r0 * std::cos(a0), centre.y + r0 * std::sin(a0), kMiddle + r1 * std::cos(a1),
         centre.y + r1 * std::sin(a1));
  }
  line(kMiddle - w, centre.y, kMiddle - w, kTop);
  line(kMiddle - w, kTop, 0.0, kTop);
  line(0.0, kTop, 0.0, 0.0);
}

// A rib a little narrower than the tool: the offsets of its end's lines,
// the end's radius being less than the distance, all run through a point
// just past the end's centre and cross one another there, and only the
// rib's far side buries them, far along the outline from the spans that
// the trimming found for their neighbours. Where it took the few steps
// from those alone, a few dozen failed and it gave up looking at short
// spans: the split then cut the end's offsets at nearly every crossing
// (0.21 s for a rib 5.99 mm wide whose end is 1 000 lines, and a 6 mm
// tool). So it did where the short offsets of a zigzag that are the pass
// came first. The end's lines are now joined at the raw offset as the
// offsets of a convex run meet, and few of their offsets are left to
// trim; where the end's points are measured ones, every second half a
// micrometre farther out, its offsets zigzag over one another and are
// trimmed as before. Fewer than 200 of the end's 1 000 to 1 500 offsets
// reach the split. The pass is that of the rib with an end of one arc.
TEST_F(OffsetSelectionTest, OffsetsOfARibsEndAreBuriedByItsFarSide) {
  const struct {
    double w;
    int zigzags;
    double jitter;
  } cases[] = {{2.95, 0, 0.0}, {2.99, 0, 0.0}, {2.995, 0, 0.0}, {2.99, 100, 0.0}, {2.99, 0, 5e-4}};
  for (const auto& c : cases) {
    COffsetEngine arc, lines;
    arc.m_bNoProgress = lines.m_bNoProgress = 1;
    AddPlateWithRib(arc.m_lstContour, c.w, 0, c.zigzags);
    AddPlateWithRib(lines.m_lstContour, c.w, 1000, c.zigzags, c.jitter);
    ASSERT_EQ(arc.CheckContour(), 0);
    ASSERT_EQ(lines.CheckContour(), 0);
    ExpectClosedPassAtDistance(arc, -3.0);
    ExpectClosedPassAtDistance(lines, -3.0);
    const COffsetEngine::SplitCounts counts = lines.GetSplitCounts();
    SCOPED_TRACE(std::to_string(c.w) + ", " + std::to_string(c.zigzags) + ", " + std::to_string(c.jitter));
    EXPECT_LT(counts.trimmed, 200);
    EXPECT_LT(counts.pieces, 2 * counts.trimmed);
    EXPECT_EQ(lines.m_lstPasses.GetCount(), arc.m_lstPasses.GetCount());
    EXPECT_NEAR(offsetscale::EnclosedArea(lines.m_lstPasses), offsetscale::EnclosedArea(arc.m_lstPasses), 1e-9);
  }
}

// A square pocket 100 mm across, its corners rounded to a radius a little
// below the tool's in 1 000 lines each, as a drawing exported in lines
// gives it. The offsets of a corner's lines, its radius below the
// distance, each cross the next one's behind the start its join with the
// one before gave it, and were left to zigzag back and forth across one
// another in a cluster a few micrometres wide, which only the square's
// sides bury: within the point tolerance of the distance (a radius of
// 2.995 mm and a 6 mm tool) the trimming kept them all and the split cut
// them at nearly every crossing (0.55 s). The lines are now joined as the
// offsets of a convex run meet, those buried whole beside their
// neighbours dropped: the raw offset is the four sides' offsets alone and
// the pass the square they make, its corners sharp. So wherever the
// contour starts (at a corner's first line, within a corner, at a side),
// its corners rolled or mitred, and so outwards where the corners are
// inner ones.
TEST_F(OffsetSelectionTest, CornersRoundedBelowTheDistanceInLinesMeetAsTheSides) {
  constexpr int kLines = 1000;
  for (const double radius : {2.9, 2.99, 2.995}) {
    std::vector<C3dPoint> points;
    const double cx[4] = {100.0 - radius, 100.0 - radius, radius, radius};
    const double cy[4] = {radius, 100.0 - radius, 100.0 - radius, radius};
    for (int k = 0; k < 4; ++k) {
      for (int i = 0; i <= kLines; ++i) {
        const double a = kPi * (k - 1) / 2.0 + kPi / 2.0 * i / kLines;
        points.emplace_back(cx[k] + radius * std::cos(a), cy[k] + radius * std::sin(a), 0.0);
      }
    }
    for (const size_t start : {size_t{0}, size_t{500}, size_t{1000}, size_t{2500}}) {
      for (const int roll : {1, 0}) {
        SCOPED_TRACE(std::to_string(radius) + ", " + std::to_string(start) + ", " + std::to_string(roll));
        COffsetEngine e;
        e.m_bNoProgress = 1;
        e.m_bRollCorners = roll;
        for (size_t j = 0; j < points.size(); ++j) {
          const size_t i = (start + j) % points.size();
          e.m_lstContour.AddTail(CSpan(points[i], points[(i + 1) % points.size()]))->pSpan->m_nID = 1;
        }
        ASSERT_EQ(e.CheckContour(), 0);
        ExpectClosedPassAtDistance(e, -3.0);
        // Mitred, the bits the joins cut off the sides' offsets come too.
        EXPECT_LE(e.GetSplitCounts().raw, roll ? 4 : 16);
        const std::vector<const CSpan*> pass = Spans(e.m_lstPasses);
        ASSERT_EQ(pass.size(), 4u);
        for (const CSpan* side : pass) {
          for (const C3dPoint& p : {side->m_ptStart, side->m_ptEnd}) {
            EXPECT_NEAR(std::fabs(p.x - 50.0), 47.0, 1e-9) << p.x << ", " << p.y;
            EXPECT_NEAR(std::fabs(p.y - 50.0), 47.0, 1e-9) << p.x << ", " << p.y;
          }
        }
      }
    }
  }
  // Outwards the same of inner corners: a cross, its arms 20 mm wide,
  // the corners between them rounded to 2.995 mm in 1 000 lines each. The
  // pass meets at a sharp corner 13 mm out along both axes from each.
  SCOPED_TRACE("a cross offset outwards");
  constexpr double kArm = 10.0, kReach = 30.0, kRadius = 2.995;
  std::vector<C3dPoint> points;
  const auto corner = [&](double cx, double cy, double from) {
    for (int i = 0; i <= kLines; ++i) {
      const double a = from - kPi / 2.0 * i / kLines;
      points.emplace_back(cx + kRadius * std::cos(a), cy + kRadius * std::sin(a), 0.0);
    }
  };
  const double r = kArm + kRadius;
  points.emplace_back(kReach, -kArm, 0.0);
  points.emplace_back(kReach, kArm, 0.0);
  corner(r, r, -kPi / 2.0);
  points.emplace_back(kArm, kReach, 0.0);
  points.emplace_back(-kArm, kReach, 0.0);
  corner(-r, r, 0.0);
  points.emplace_back(-kReach, kArm, 0.0);
  points.emplace_back(-kReach, -kArm, 0.0);
  corner(-r, -r, kPi / 2.0);
  points.emplace_back(-kArm, -kReach, 0.0);
  points.emplace_back(kArm, -kReach, 0.0);
  corner(r, -r, kPi);
  COffsetEngine e;
  e.m_bNoProgress = 1;
  for (size_t i = 0; i < points.size(); ++i) {
    const C3dPoint& p = points[i];
    const C3dPoint& q = points[(i + 1) % points.size()];
    if (!(p.Distance(q) > 1e-9)) continue;
    e.m_lstContour.AddTail(CSpan(p, q))->pSpan->m_nID = 1;
  }
  ASSERT_EQ(e.CheckContour(), 0);
  ExpectClosedPassAtDistance(e, 3.0);
  EXPECT_LE(e.GetSplitCounts().raw, 20);
  int sharp = 0;
  for (const CSpan* piece : Spans(e.m_lstPasses)) {
    const C3dPoint& p = piece->m_ptEnd;
    if (std::fabs(std::fabs(p.x) - 13.0) < 1e-9 && std::fabs(std::fabs(p.y) - 13.0) < 1e-9) ++sharp;
  }
  EXPECT_EQ(sharp, 4);
}

// Where a pass is made again, only its own pieces leave the pass list:
// those of the passes before stay, also where the pass's raw offset is not
// noted (the plain search here, where the fold's pass made again trimmed
// wide does not close either).
TEST_F(OffsetSelectionTest, PassMadeAgainLeavesThePassesBefore) {
  COffsetEngine e;
  e.m_bNoProgress = 1;
  AddStretch(e.m_lstContour, 57023, 4356, 5685);
  ASSERT_EQ(e.CheckContour(), 0);
  int total = 0;
  for (const double d : {-1.0, -3.402}) {
    SCOPED_TRACE(std::to_string(d));
    e.m_lstOffset.RemoveAll();
    e.OffsetContour(d);
    SetPlainOffsetSearch(true);
    const int kept = e.SplitAndSelect(d);
    SetPlainOffsetSearch(false);
    EXPECT_GT(kept, 0);
    total += kept;
    EXPECT_EQ(e.m_lstPasses.GetCount(), total);
  }
}

// Where the raw offset of a whole closed contour comes through the trimming
// and the splitting uncut, the selection asks only some of its pieces: it
// must keep exactly as many as asking every piece keeps, whether all of
// them keep their clearance (a fine wavy contour whose joins leave gaps, a
// hexagon offset outward, a boundary and an island whose offsets do not
// meet) or none does (a hexagon offset inward beyond its inner radius,
// whose side offsets turn round without crossing each other).
TEST_F(OffsetSelectionTest, UncutOffsetsKeepWhatAskingEveryPieceKeeps) {
  struct Case {
    const char* name;
    void (*add)(CLinkList&);
    double d;
  };
  const auto hexagon = [](CLinkList& l) {
    AddPolygon(l, {{10, 0}, {5, 8.660254}, {-5, 8.660254}, {-10, 0}, {-5, -8.660254}, {5, -8.660254}}, 1);
  };
  const auto island = [](CLinkList& l) {
    AddSquare(l, 0, 0, 40, 1);
    AddSquare(l, 15, 15, 10, 2, true);
  };
  const Case cases[] = {
      {"wavy, 3 mm in", [](CLinkList& l) { offsetscale::AddWavyContour(l, 1000); }, -3.0},
      {"hexagon, 9 mm out", hexagon, 9.0},
      {"hexagon, 9 mm in", hexagon, -9.0},
      {"boundary and island, 3 mm", island, -3.0},
  };
  int allKept = 0, noneKept = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    c.add(e.m_lstContour);
    MarkOutline(e.m_lstContour);
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(c.d);
    const int raw = e.m_lstOffset.GetCount();
    const int kept = e.SplitAndSelect(c.d);
    const COffsetEngine::SplitCounts counts = e.GetSplitCounts();
    ASSERT_EQ(counts.pieces, raw);
    ASSERT_EQ(counts.trimmed, raw);
    int clear = 0;
    for (const CSpan* piece : Pieces(e)) clear += e.ValidatePiece(*piece, e.m_lstContour, c.d, false) == 1;
    EXPECT_EQ(kept, clear);
    allKept += raw > 0 && clear == raw;
    noneKept += raw > 0 && clear == 0;
  }
  EXPECT_EQ(allKept, 3);
  EXPECT_EQ(noneKept, 1);
}

// The contour's outline is kept from one offset to the next while its spans
// are as they were. After each change below the offset of the rectangle is
// the one of the changed contour offset first:
// - A side turned from a line into an arc between the same ends keeps what
//   the outline holds of a line (its ends): only its kind and its other
//   values tell that the outline must be made again. Here the arc dips to
//   within 2 mm of the opposite side, whose offset then lies too near it in
//   the middle, farther from the old straight side than the distance.
// - The outline passes over a corner's arc of no radius where the span
//   before it ends; one moved away from there, to within 1.5 mm of the
//   inner rectangle's corner, is a point the offset must keep clear of.
TEST_F(OffsetSelectionTest, KeptOutlineIsMadeAgainWhenTheContourChanges) {
  // The top side, from (40, 10) to (0, 10), dipping to 1.72 mm above the
  // bottom.
  const auto dip = [](CSpan& s) {
    if (!s.IsLine() || s.m_ptStart != C3dPoint(40, 10) || s.m_ptEnd != C3dPoint(0, 10)) return false;
    s.m_nType = CSpan::kArc;
    s.m_nDir = quadrel::kArcCW;
    s.m_ptCentre = C3dPoint(20, 30);
    s.m_dRadius = std::sqrt(800.0);
    s.CalcAngles();
    return true;
  };
  // The corner at (40, 10) moved to (4, 4).
  const auto move = [](CSpan& s) {
    if (!s.IsArc() || s.m_dRadius != 0.0 || s.m_ptStart != C3dPoint(40, 10)) return false;
    s.m_ptStart = s.m_ptCentre = s.m_ptEnd = C3dPoint(4, 4);
    return true;
  };
  const struct {
    const char* what;
    bool (*change)(CSpan&);
    double least;  // the least the offset's area changes by
  } cases[] = {{"a line becomes an arc", dip, 20.0}, {"a corner moves off", move, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto rectangle = [](COffsetEngine& x) {
      x.m_bNoProgress = 1;
      AddPolygon(x.m_lstContour, {C3dPoint(0, 0), C3dPoint(40, 0), C3dPoint(40, 10), C3dPoint(0, 10)}, 1);
      ASSERT_EQ(x.CheckContour(), 0);
    };
    const auto change = [&](COffsetEngine& x) {
      int changed = 0;
      for (CLinkNode* n = x.m_lstContour.GetHeadNode(); n; n = n->pNext) changed += c.change(*n->pSpan) ? 1 : 0;
      EXPECT_EQ(changed, 1);
    };
    const auto offsetArea = [](COffsetEngine& x) {
      x.m_lstPasses.RemoveAll();
      x.m_lstOffset.RemoveAll();
      x.OffsetContour(-3.0);
      EXPECT_GT(x.SplitAndSelect(-3.0), 0);
      return SignedArea(Spans(x.m_lstPasses));
    };
    COffsetEngine first;
    rectangle(first);
    change(first);
    const double expected = offsetArea(first);
    EXPECT_GT(std::fabs(expected - 34.0 * 4.0), c.least);
    COffsetEngine e;
    rectangle(e);
    EXPECT_NEAR(offsetArea(e), 34.0 * 4.0, 1e-6);
    change(e);
    EXPECT_NEAR(offsetArea(e), expected, 1e-9 * std::fabs(expected));
  }
}
