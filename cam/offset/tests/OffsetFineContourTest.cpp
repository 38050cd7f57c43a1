// Offsets of fine contours: small arcs whose offsets sweep far round beyond
// their neighbours cost a bounded amount of splitting, and every offset
// comes out as closed chains whose pieces meet end to start exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "OffsetTestSupport.h"
#include "testing/OffsetScaleContour.h"

using namespace offsettest;
using namespace offsetscale;

namespace {

class OffsetFineContourTest : public OffsetFixture {};

// The pieces from the list's start form chains: every piece starts exactly
// where the one before it ends, or else that one closed its chain by ending
// exactly where the chain began. Returns a fault, empty when none.
std::string ChainFault(const CLinkList& passes) {
  const std::vector<const CSpan*> pieces = Spans(passes);
  size_t chainStart = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const C3dPoint& end = pieces[i]->m_ptEnd;
    const bool bLast = i + 1 == pieces.size();
    if (!bLast && end == pieces[i + 1]->m_ptStart) continue;
    if (end != pieces[chainStart]->m_ptStart) {
      return "piece " + std::to_string(i) + " ends " + std::to_string(end.Distance(pieces[chainStart]->m_ptStart)) +
             " from its chain's start and does not meet the next piece";
    }
    chainStart = i + 1;
  }
  return "";
}

struct FineCase {
  const char* name;
  bool bFillets;
  int spans;
  double d;
};

TEST_F(OffsetFineContourTest, OffsetsSplitLittleAndCloseExactly) {
  // The fillets contour's convex arcs of 0.1 mm radius and its corners
  // offset into arcs of about the offset's radius that reach over hundreds
  // of neighbours; the wavy contour at 20 000 spans leaves joins open by
  // micrometres where neighbouring offsets meet off their spans.
  const FineCase cases[] = {
      {"fillets, 3 mm", true, 2000, 3.0},
      {"fillets, 19 mm", true, 2000, 19.0},
      {"fillets, 39 mm", true, 2000, 39.0},
      // At 10 000 spans the two sides of a swallowtail meet where the
      // offsets of neighbouring concave fillets cross within micrometres of
      // the ends of both pieces: such a crossing is a cut, else the pieces
      // overshoot into the clearance and a join opens by 0.2 mm per wave.
      {"fillets, 5 mm, crossings near both ends", true, 10000, 5.0},
      {"fillets, 17 mm, crossings near both ends", true, 10000, 17.0},
      // At 7 mm two pieces end 11 nm apart on a third one's line, one of
      // them at its start: cut at a crossing behind its start as if ahead,
      // the third piece was cut back and forth without end, and the pass
      // stayed open once per wave.
      {"fillets, 7 mm, nanometre pieces at the swallowtail", true, 10000, 7.0},
      // At 19 mm two offsets part at the bottom of each swallowtail by
      // less than the tolerance: both pieces are kept side by side, and
      // the join took the one that leads nowhere.
      {"fillets, 19 mm, pieces side by side at the swallowtail", true, 10000, 19.0},
      // At 43 mm a dozen offsets of neighbouring fillets cross within
      // 0.1 mm at the bottom of each swallowtail, and a stray piece of one
      // of them, kept within the tolerance, began or ended at a join.
      {"fillets, 43 mm, a dozen offsets crossing at the swallowtail", true, 20000, 43.0},
      {"wavy, 3 mm", false, 20000, 3.0},
      {"wavy, 23 mm", false, 20000, 23.0},
      // At 100 000 spans the kinks between the lines and arcs are too
      // slight for corner arcs: neighbouring offsets part by micrometres or
      // overshoot a whole short line, and the deep passes lost pieces.
      {"wavy, 3 mm, kinks without corner arcs", false, 100000, 3.0},
      {"wavy, 53 mm, short lines overshot", false, 100000, 53.0},
  };
  for (const FineCase& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    if (c.bFillets) {
      AddFilletsContour(e.m_lstContour, c.spans);
    } else {
      AddWavyContour(e.m_lstContour, c.spans);
    }
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(-c.d);
    const int kept = e.SplitAndSelect(-c.d);
    ASSERT_GT(kept, 0);
    // Splitting makes about as many pieces as there are raw spans, not one
    // per crossing of every long offset arc with its neighbours.
    const COffsetEngine::SplitCounts counts = e.GetSplitCounts();
    EXPECT_LE(counts.pieces, 2 * counts.raw) << counts.raw << " raw spans";
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
    const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
    const std::vector<const CSpan*> contour = Spans(e.m_lstContour);
    std::vector<double> lengths;
    for (const CSpan* k : contour) lengths.push_back(k->GetLength());
    for (size_t i = 0; i < pieces.size(); i += 1 + pieces.size() / 200) {
      const CSpan* piece = pieces[i];
      for (double t : {0.0, 0.5, 1.0}) {
        const C3dPoint p = piece->PointAt(t);
        double nearest = 1e30;
        for (size_t k = 0; k < contour.size(); ++k) {
          // No point of a span lies nearer than its start less its length.
          if (p.Distance(contour[k]->m_ptStart) - lengths[k] < nearest) {
            nearest = std::min(nearest, DistanceTo(*contour[k], p));
          }
        }
        ASSERT_GE(nearest, c.d - 1e-3) << "piece at " << piece->m_ptStart.x << ", " << piece->m_ptStart.y;
      }
    }
  }
}

// A 10 mm square whose bottom side holds a stretch of fillets as fine as
// those of the fillets contour at 100 000 spans: lines of 6.3 um and arcs
// of bulge 0.3 bulging out and in by turns. The offsets of the inward
// bulging arcs are arcs of about 3 mm that cross their neighbours at
// angles of a few milliradians; beyond each crossing an offset lies
// inside its neighbour's clearance by a tenth of a micrometre, within the
// selection's tolerance, so the parts of each offset between its
// crossings with its first and second neighbours were kept too: a second
// way beside the pass, leaving and meeting it at its joins (6 joins open,
// the pass 0.15 mm too long). The pass is the offset's own: closed, and
// no piece's middle nearer to the contour than the offset distance.
TEST_F(OffsetFineContourTest, FlatCrossingsOfFineFilletsKeepOneWay) {
  constexpr double kSide = 10.0, kStep = 0.0063, kBulge = 0.3, kDistance = 3.0;
  for (const int fillets : {8, 16}) {
    SCOPED_TRACE(fillets);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    const auto add = [&](const CSpan& span) {
      CSpan s(span);
      s.m_nID = 1;
      s.m_nState = COffsetEngine::kOutput;
      e.m_lstContour.AddTail(s);
    };
    // Pairs of a line and an arc, the arcs bulging out and in by turns.
    const double x0 = 0.5 * kSide - 2.0 * fillets * kStep;
    add(CSpan(C3dPoint(0.0, 0.0, 0.0), C3dPoint(x0, 0.0, 0.0)));
    for (int i = 0; i < 4 * fillets; ++i) {
      const C3dPoint p(x0 + i * kStep, 0.0, 0.0), q(x0 + (i + 1) * kStep, 0.0, 0.0);
      if (i % 2 == 0) {
        add(CSpan(p, q));
        continue;
      }
      const double bulge = (i / 2) % 2 == 0 ? kBulge : -kBulge;
      const double k = (1.0 - bulge * bulge) / (4.0 * bulge);
      const C3dPoint centre(0.5 * (p.x + q.x), k * kStep, 0.0);
      add(CSpan(bulge > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW, p, centre, q));
    }
    add(CSpan(C3dPoint(x0 + 4 * fillets * kStep, 0.0, 0.0), C3dPoint(kSide, 0.0, 0.0)));
    add(CSpan(C3dPoint(kSide, 0.0, 0.0), C3dPoint(kSide, kSide, 0.0)));
    add(CSpan(C3dPoint(kSide, kSide, 0.0), C3dPoint(0.0, kSide, 0.0)));
    add(CSpan(C3dPoint(0.0, kSide, 0.0), C3dPoint(0.0, 0.0, 0.0)));
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(-kDistance);
    ASSERT_GT(e.SplitAndSelect(-kDistance), 0);
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
    const std::vector<const CSpan*> contour = Spans(e.m_lstContour);
    double length = 0.0;
    for (const CSpan* piece : Spans(e.m_lstPasses)) {
      length += piece->GetLength();
      const C3dPoint mid = piece->PointAt(0.5);
      double nearest = 1e30;
      for (const CSpan* k : contour) nearest = std::min(nearest, DistanceTo(*k, mid));
      EXPECT_GE(nearest, kDistance - 1e-9) << "piece at " << piece->m_ptStart.x << ", " << piece->m_ptStart.y;
    }
    // The square's offset, with the inward bulges' rise of under a micrometre.
    EXPECT_NEAR(length, 16.0, 1e-4);
  }
}

// At 200 000 spans the wavy contour's arcs are shorter than the gap
// tolerance. Taken for full circles by the check, each became a circle of
// some millimetres whose offset every walk over the outline met: one offset
// did not end. The work now stays within a fixed multiple of the raw spans.
TEST_F(OffsetFineContourTest, ArcsShorterThanTheGapToleranceStayArcs) {
  COffsetEngine e;
  e.m_bNoProgress = 1;
  AddWavyContour(e.m_lstContour, 200000);
  ASSERT_EQ(e.CheckContour(), 0);
  // Corner arcs have no radius; every other arc is as short as it came.
  for (const CSpan* k : Spans(e.m_lstContour)) {
    if (k->m_dRadius > 0.0) ASSERT_LT(std::fabs(k->GetSweepAngle()), 0.01);
  }
  // At 3 mm the offsets of the shortest lines were dropped, leaving 800
  // joins open by up to 0.5 um; at 53 mm the part of a corner's offset
  // beyond a crossing, a micrometre long, was cut off and with it the way
  // on to the next raw span (one open join per wave).
  for (double d : {3.0, 53.0}) {
    SCOPED_TRACE(d);
    e.m_lstOffset.RemoveAll();
    e.m_lstPasses.RemoveAll();
    e.OffsetContour(-d);
    ASSERT_GT(e.SplitAndSelect(-d), 0);
    const COffsetEngine::SplitCounts counts = e.GetSplitCounts();
    EXPECT_LE(counts.pieces, 2 * counts.raw) << counts.raw << " raw spans";
    EXPECT_LE(counts.walked, 400 * counts.raw) << counts.raw << " raw spans";
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
  }
}

// Offsets shorter than the shortest span are merged with their neighbours,
// not dropped: dropped, each left its neighbours apart by its own length.
// The wavy contour at 20 000 spans has lines of 20-33 um; with a shortest
// span of 2.5 um (the most the default gap tolerance allows) the offsets of
// the corners and of the troughs' lines fall below it, and with a coarse
// tuning (10 um, gaps of 40 um) a fifth of the lines do. Every pass closes,
// as long as the default tuning's, to a millionth.
TEST_F(OffsetFineContourTest, ShortOffsetsAreMergedNotDropped) {
  const auto passLength = [](double minSpan, double gap, double d, std::string& fault) {
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_dMinSpanLength = minSpan;
    e.m_dGapTolerance = gap;
    e.m_dPointCoincident = gap;
    AddWavyContour(e.m_lstContour, 20000);
    if (e.CheckContour() != 0) return -1.0;
    e.OffsetContour(-d);
    if (e.SplitAndSelect(-d) <= 0) return -1.0;
    fault = ChainFault(e.m_lstPasses);
    double length = 0.0;
    for (const CSpan* s : Spans(e.m_lstPasses)) length += s->GetLength();
    return length;
  };
  const struct {
    double minSpan, gap;
  } tunings[] = {{0.0025, 0.005}, {0.01, 0.04}};
  for (double d : {3.0, 23.0}) {
    std::string fault;
    const double expected = passLength(0.0005, 0.005, d, fault);
    ASSERT_GT(expected, 0.0);
    for (const auto& t : tunings) {
      SCOPED_TRACE(std::to_string(d) + " mm, shortest span " + std::to_string(t.minSpan));
      const double length = passLength(t.minSpan, t.gap, d, fault);
      EXPECT_EQ(fault, "");
      EXPECT_NEAR(length, expected, 1e-6 * expected);
    }
  }
}


}  // namespace
