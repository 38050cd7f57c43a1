// Offsets of fine contours: small arcs whose offsets sweep far round beyond
// their neighbours cost a bounded amount of splitting, and every offset
// comes out as closed chains whose pieces meet end to start exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../src/OffsetSelect.h"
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
  bool bMitred = false;  // sharp corners mitred, not rolled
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
      // At 20 000 to 60 000 spans the offsets of a line and the arc after
      // it overlap by a few micrometres at the crests and cross at a
      // milliradian, both crossings within the length tolerance of a
      // tangent: taken for one touching point off both spans, they were
      // left overlapping, and every crest's join stayed open.
      {"wavy, 2 mm, offsets crossing flat", false, 40000, 2.0},
      {"wavy, 4.5 mm, offsets crossing flat", false, 20000, 4.5},
      // At 3.5 mm, just deeper than the crests' radius, a line's offset
      // cut at the tiny offset of the arc before it was left apart from
      // the next line's, which starts 5 um further back and runs on
      // through that end 5 nm beside it: one join open by 4.5 um.
      {"wavy, 3.5 mm, offsets folding over the crests", false, 40000, 3.5},
      // Mitred, every kink between a line and an arc stands out in a spike
      // 1.8 mm wide at 3 mm, scores of them on top of each other: split
      // whole, they made three pieces a raw span at 20 000 spans, nearly
      // eight at 64 000, and over a minute and a half's work an offset at
      // 100 000.
      {"fillets, 3 mm, corners mitred", true, 20000, 3.0, true},
      {"fillets, 19 mm, corners mitred", true, 20000, 19.0, true},
  };
  for (const FineCase& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bRollCorners = c.bMitred ? 0 : 1;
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
    const int kept = e.SplitAndSelect(-kDistance);
    ASSERT_GT(kept, 0);
    // The offsets of the lines and of the outward bulges lie inside the
    // clearance of the inward bulges: they are dropped before the split,
    // which is left only raw spans the pass keeps a piece of.
    EXPECT_LE(e.GetSplitCounts().trimmed, kept);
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
    if (k->m_dRadius > 0.0) {
      ASSERT_LT(std::fabs(k->GetSweepAngle()), 0.01);
    }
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
    AddWavyContour(e.m_lstContour, 20000);
    // Checked at the default point tolerance, so that every tuning offsets
    // the same contour (at 40 um the check takes its lines up into chords).
    if (e.CheckContour() != 0) return -1.0;
    e.m_dPointCoincident = gap;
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

// Spans of a contour whose ends lie within the point tolerance (5 um) are
// points by the engine's own rule: the check takes runs of them up into
// their neighbours.

// A stretch of count spans from x0 along y = 0, each step long: lines and
// arcs of bulge 0.3 by turns, the arcs bulging out and in by turns, as the
// fillets contour's at 10^6 spans when step is 0.8 um.
void AddFineFillets(CLinkList& list, double x0, double step, int count, int id) {
  constexpr double kBulge = 0.3;
  for (int i = 0; i < count; ++i) {
    const C3dPoint p(x0 + i * step, 0.0, 0.0), q(x0 + (i + 1) * step, 0.0, 0.0);
    CSpan span(p, q);
    if (i % 2 == 1) {
      const double bulge = (i / 2) % 2 == 0 ? kBulge : -kBulge;
      const C3dPoint centre(0.5 * (p.x + q.x), (1.0 - bulge * bulge) / (4.0 * bulge) * step, 0.0);
      span = CSpan(bulge > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW, p, centre, q);
    }
    span.m_nID = static_cast<int16_t>(id);
    list.AddTail(span);
  }
}

void AddSpan(CLinkList& list, CSpan span, int id) {
  span.m_nID = static_cast<int16_t>(id);
  list.AddTail(span);
}

// The arcs the check puts at kinks: no radius, both ends at the corner.
bool IsCornerArc(const CSpan& s) { return s.IsArc() && s.m_dRadius == 0.0; }

// Largest distance from the points of the spans of a (ends, quarters and
// middle) to the nearest span of b.
double FarthestFrom(const CLinkList& a, const CLinkList& b) {
  const std::vector<const CSpan*> to = Spans(b);
  double farthest = 0.0;
  for (const CSpan* s : Spans(a)) {
    if (IsCornerArc(*s)) continue;
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      const C3dPoint p = s->PointAt(t);
      double nearest = 1e30;
      for (const CSpan* k : to) {
        if (!IsCornerArc(*k)) nearest = std::min(nearest, DistanceTo(*k, p));
      }
      farthest = std::max(farthest, nearest);
    }
  }
  return farthest;
}

struct TinyCase {
  const char* name;
  bool bOpen;
  bool bIslands;
  double bound;  // how far the contour may move, either way
  void (*add)(CLinkList&);
};

TEST_F(OffsetFineContourTest, SpansWithinThePointToleranceAreTakenUp) {
  const TinyCase cases[] = {
      // 400 spans of 0.8 um along a side of a 10 mm square.
      {"fine fillets along a side", false, false, 1.5e-4,
       [](CLinkList& l) {
         AddSpan(l, CSpan(C3dPoint(0.0, 0.0), C3dPoint(4.0, 0.0)), 1);
         AddFineFillets(l, 4.0, 0.0008, 400, 1);
         AddPolygon(l, {C3dPoint(4.32, 0.0), C3dPoint(10.0, 0.0), C3dPoint(10.0, 10.0), C3dPoint(0.0, 10.0)}, 1,
                    false);
         AddSpan(l, CSpan(C3dPoint(0.0, 10.0), C3dPoint(0.0, 0.0)), 1);
       }},
      // A boundary and an island whose closing point lies between two runs
      // of fine spans, one at the island's start and one at its end.
      {"an island closing between fine spans", false, true, 1.5e-4,
       [](CLinkList& l) {
         AddSquare(l, -5.0, -10.0, 20.0, 1);
         AddFineFillets(l, 0.0, 0.0008, 9, 2);
         AddPolygon(l, {C3dPoint(0.0072, 0.0), C3dPoint(5.0, 0.0), C3dPoint(5.0, 5.0), C3dPoint(0.0, 5.0)}, 2,
                    false);
         AddSpan(l, CSpan(C3dPoint(0.0, 5.0), C3dPoint(0.0, 0.0008)), 2);
         AddSpan(l, CSpan(C3dPoint(0.0, 0.0008), C3dPoint(0.0, 0.0)), 2);
       }},
      // An open chain whose first and last spans, 2 and 3 um long, have
      // only an arc beside them.
      {"an open chain ending in short spans beside arcs", true, false, 1.5e-3,
       [](CLinkList& l) {
         AddSpan(l, CSpan(C3dPoint(0.0, -0.002), C3dPoint(0.0, 0.0)), 1);
         AddSpan(l, CSpan(quadrel::kArcCW, C3dPoint(0.0, 0.0), C3dPoint(5.0, 0.0), C3dPoint(5.0, 5.0)), 1);
         AddSpan(l, CSpan(C3dPoint(5.0, 5.0), C3dPoint(15.0, 5.0)), 1);
         AddSpan(l, CSpan(quadrel::kArcCW, C3dPoint(15.0, 5.0), C3dPoint(15.0, 0.0), C3dPoint(20.0, 0.0)), 1);
         AddSpan(l, CSpan(C3dPoint(20.0, 0.0), C3dPoint(20.0, -0.003)), 1);
       }},
      // A circle of radius 5 in two halves joined by lines of 3 um: the
      // arcs on either side of the first meet in its middle, the second is
      // taken up by the arc before it (the run's end).
      {"short lines between arcs", false, false, 1.5e-3,
       [](CLinkList& l) {
         const C3dPoint c1(0.0, 0.0), c2(0.0, -0.003);
         AddSpan(l, CSpan(quadrel::kArcCCW, C3dPoint(5.0, 0.0), c1, C3dPoint(-5.0, 0.0)), 1);
         AddSpan(l, CSpan(C3dPoint(-5.0, 0.0), C3dPoint(-5.0, -0.003)), 1);
         AddSpan(l, CSpan(quadrel::kArcCCW, C3dPoint(-5.0, -0.003), c2, C3dPoint(5.0, -0.003)), 1);
         AddSpan(l, CSpan(C3dPoint(5.0, -0.003), C3dPoint(5.0, 0.0)), 1);
       }},
      // Two small arcs bulging out of a square's side, each a quarter turn
      // of radius 0.01, with a line of 3 um between them: the arcs' ends
      // meet in its middle and each arc is fitted to ends 15.6 um apart
      // (each was left 2.5 um off its own circle, its radius grown but its
      // centre put halfway between its ends, the contour moved by 7 um).
      {"short line between small arcs", false, false, 1.5e-3,
       [](CLinkList& l) {
         const double chord = 0.01 * std::sqrt(2.0), half = chord / 2.0;
         AddPolygon(l, {C3dPoint(0.0, 0.0), C3dPoint(10.0, 0.0), C3dPoint(10.0, 5.0)}, 1, false);
         AddSpan(l, CSpan(quadrel::kArcCCW, C3dPoint(10.0, 5.0), C3dPoint(10.0 - half, 5.0 + half),
                          C3dPoint(10.0, 5.0 + chord)), 1);
         AddSpan(l, CSpan(C3dPoint(10.0, 5.0 + chord), C3dPoint(10.0, 5.003 + chord)), 1);
         AddSpan(l, CSpan(quadrel::kArcCCW, C3dPoint(10.0, 5.003 + chord), C3dPoint(10.0 - half, 5.003 + chord + half),
                          C3dPoint(10.0, 5.003 + 2.0 * chord)), 1);
         AddPolygon(l, {C3dPoint(10.0, 5.003 + 2.0 * chord), C3dPoint(10.0, 10.0), C3dPoint(0.0, 10.0), C3dPoint(0.0, 0.0)},
                    1, false);
       }},
  };
  for (const TinyCase& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_dToolDiameter = 1.0;
    e.m_bMultiContour = c.bIslands;
    CLinkList original;
    c.add(original);
    c.add(e.m_lstContour);
    ASSERT_EQ(e.CheckContour(), 0);
    const std::vector<const CSpan*> spans = Spans(e.m_lstContour);
    double offCircle = 0.0;
    for (const CSpan* s : spans) {
      if (IsCornerArc(*s)) continue;
      if (!(s->m_ptStart.Distance(s->m_ptEnd) > e.m_dPointCoincident)) {
        ADD_FAILURE() << "short span at " << s->m_ptStart.x << ", " << s->m_ptStart.y;
        break;
      }
      // An arc whose end moved is still one circle through both ends.
      if (s->IsArc()) {
        offCircle = std::max({offCircle, std::fabs(s->m_ptCentre.Distance(s->m_ptStart) - s->m_dRadius),
                              std::fabs(s->m_ptCentre.Distance(s->m_ptEnd) - s->m_dRadius)});
      }
    }
    EXPECT_LE(offCircle, kExact);
    if (c.bOpen) {
      EXPECT_EQ(spans.front()->m_ptStart, original.GetHeadNode()->pSpan->m_ptStart);
      EXPECT_EQ(spans.back()->m_ptEnd, original.GetTailNode()->pSpan->m_ptEnd);
    } else {
      EXPECT_EQ(ChainFault(e.m_lstContour), "");
    }
    // Both ways within the bound: 0.15 um where chords take up the fine
    // fillets (they leave out the arcs' rise of 0.12 um over their own
    // chords), 1.5 um where an arc takes up a short line (half the most its
    // end moves; a half circle whose end moves 1.5 um across its chord moves
    // by 0.65 um).
    EXPECT_LE(FarthestFrom(e.m_lstContour, original), c.bound);
    EXPECT_LE(FarthestFrom(original, e.m_lstContour), c.bound);
  }
}

// Contours with no span that short come out of the check span for span as
// they went in (the check adds its corner arcs only): the fillets contour
// at 100 000 spans (6-10 um), and a boundary and an island of an arc
// sweeping 350 degrees whose ends lie 4 um apart (most of a circle, not
// short; the gap tolerance set below it so that the check does not take it
// for a circle) closed by two lines of 6.3 um.
TEST_F(OffsetFineContourTest, ContoursWithoutSuchSpansStayAsTheyAre) {
  const auto island = [](CLinkList& l) {
    AddSquare(l, 0.0, 0.0, 20.0, 1);
    const double r = 0.002 / std::sin(5.0 * kPi / 180.0);
    const C3dPoint c(10.0, 10.0), a(10.0 + r * std::cos(kPi / 36.0), 10.0 + r * std::sin(kPi / 36.0)),
        b(a.x, 20.0 - a.y);
    const C3dPoint p(b.x + 0.006, 10.0);
    AddSpan(l, CSpan(quadrel::kArcCCW, a, c, b), 2);
    AddSpan(l, CSpan(b, p), 2);
    AddSpan(l, CSpan(p, a), 2);
  };
  const TinyCase cases[] = {
      {"fillets, 100 000 spans", false, false, 0.0, [](CLinkList& l) { AddFilletsContour(l, 100000); }},
      {"an island of most of a circle and lines of 6.3 um", false, false, 0.0, island},
  };
  for (const TinyCase& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_dGapTolerance = 0.001;
    CLinkList original;
    c.add(original);
    c.add(e.m_lstContour);
    ASSERT_EQ(e.CheckContour(), 0);
    std::vector<const CSpan*> spans;
    for (const CSpan* s : Spans(e.m_lstContour)) {
      if (!IsCornerArc(*s)) spans.push_back(s);
    }
    const std::vector<const CSpan*> before = Spans(original);
    ASSERT_EQ(spans.size(), before.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      const CSpan &s = *spans[i], &o = *before[i];
      ASSERT_TRUE(s.m_nType == o.m_nType && s.m_nDir == o.m_nDir && s.m_ptStart == o.m_ptStart &&
                  s.m_ptEnd == o.m_ptEnd && s.m_ptCentre == o.m_ptCentre && s.m_dRadius == o.m_dRadius &&
                  s.m_nID == o.m_nID)
          << "span " << i;
    }
  }
}

// At 10^6 spans the fillets contour's spans are 0.8 um long, its arcs
// rising 0.12 um over their chords. Offset as they came, the offsets of
// the concave fillets crossed thousands of neighbours: the 3 mm offset
// took 12 minutes and 7 GB and left 600 000 joins open. Taken up into
// chords of 5-10 um, the contour offsets as the fillets at 10^5 spans do.
// At 5 mm, deeper than the radius of the crests, the offsets of such
// chords cross at each crest within a milliradian: a bit of one cut off
// within the point tolerance left a gap of 0.4 um after a piece of
// 1.4 um, too short to reach across it (25 joins open at 5*10^5 spans).
TEST_F(OffsetFineContourTest, ContoursTakenUpOffsetClosed) {
  const struct {
    int spans;
    double d;
  } cases[] = {{1000000, 3.0}, {500000, 5.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.spans) + " spans, " + std::to_string(c.d) + " mm");
    COffsetEngine e;
    e.m_bNoProgress = 1;
    AddFilletsContour(e.m_lstContour, c.spans);
    ASSERT_EQ(e.CheckContour(), 0);
    // Bounds the work where the contour kept its spans.
    ASSERT_LT(e.m_lstContour.GetCount(), c.spans / 2);
    offsetsel::SetCrossingSplitLimits(SIZE_MAX, 4 * static_cast<size_t>(e.m_lstContour.GetCount()));
    e.OffsetContour(-c.d);
    const int kept = e.SplitAndSelect(-c.d);
    offsetsel::ResetCrossingSplitLimits();
    ASSERT_GT(kept, 0);
    const COffsetEngine::SplitCounts counts = e.GetSplitCounts();
    EXPECT_LE(counts.pieces, 2 * counts.raw) << counts.raw << " raw spans";
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
  }
}

// One crest of the fillets contour at 150 000 spans (4.2 um spans), the
// stretch closed through the curve's centre. At 5 mm, deeper than the
// crest's radius, the offsets of its corners cross a hair apart on each:
// the piece on from the crossing's cut on one way starts 0.5 nm from the
// other's, and the exact join led into a piece 15 nm inside the clearance
// that leads nowhere, while a stray bit of a third offset led into the
// way on. The pass stayed open at every crest. On the narrower stretch the
// pass nearly vanishes (0.15 mm across): two ways over the crest part
// 77 nm apart and meet again 10 nm apart, and the one chain ran down one
// way, round the pass and down the other, open by 11.6 um.
TEST_F(OffsetFineContourTest, CrestDeeperThanItsCornersClosesOneWay) {
  constexpr int kSpans = 150000;
  CLinkList full;
  AddFilletsContour(full, kSpans);
  const std::vector<const CSpan*> all = Spans(full);
  // The second crest: a hundredth and a twenty-fifth of the turn on.
  constexpr int crest = kSpans / 100 + kSpans / 25;
  for (const int half : {2400, 1200}) {
    SCOPED_TRACE(std::to_string(half) + " spans either side");
    COffsetEngine e;
    e.m_bNoProgress = 1;
    for (int i = crest - half; i < crest + half; ++i) e.m_lstContour.AddTail(*all[i]);
    const C3dPoint centre(0.0, 0.0, 0.0);
    for (CSpan side : {CSpan(all[crest + half]->m_ptStart, centre), CSpan(centre, all[crest - half]->m_ptStart)}) {
      side.m_nID = 1;
      side.m_nState = COffsetEngine::kOutput;
      e.m_lstContour.AddTail(side);
    }
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(-5.0);
    ASSERT_GT(e.SplitAndSelect(-5.0), 0);
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
  }
}

// Every point of the passes at the shares given of each piece lies the
// distance from the contour, within tolerance; with places given, of each
// piece with an end within 20 um of one of them.
void ExpectAtDistance(const COffsetEngine& e, std::initializer_list<double> shares, double distance,
                      double tolerance, std::initializer_list<C3dPoint> places = {}) {
  const std::vector<const CSpan*> contour = Spans(e.m_lstContour);
  for (const CSpan* piece : Spans(e.m_lstPasses)) {
    if (places.size() > 0 && std::none_of(places.begin(), places.end(), [&](const C3dPoint& q) {
          return std::min(q.Distance(piece->m_ptStart), q.Distance(piece->m_ptEnd)) < 0.02;
        })) {
      continue;
    }
    for (const double t : shares) {
      const C3dPoint p = piece->PointAt(t);
      double nearest = 1e30;
      for (const CSpan* k : contour) nearest = std::min(nearest, DistanceTo(*k, p));
      EXPECT_NEAR(nearest, distance, tolerance) << "at " << p.x << ", " << p.y;
    }
  }
}

// Closed contours rippled at two scales, as a part's profile fitted from
// measured points: n spans between the points at the angles 2πi/n of the
// curve r = r0 + a·sin(k·θ + phase) + a2·sin(k2·θ), every second span an
// arc of a bulge drawn within ±bulge (or all lines), every value drawn
// from one seed.
struct RippledContour {
  explicit RippledContour(uint64_t seed) : seed(seed) {
    r0 = 20.0 + 80.0 * Draw();
    a = r0 * 0.15 * Draw();
    phase = 6.28 * Draw();
    k = 2 + static_cast<int>(30.0 * Draw());
    k2 = 40 + static_cast<int>(200.0 * Draw());
    a2 = Draw() < 0.5 ? 0.0 : 0.05 * Draw();
    bArcs = static_cast<int>(3.0 * Draw()) % 2 == 0;
    const int sizes[] = {200, 1000, 2000, 4000};
    spans = sizes[static_cast<int>(4.0 * Draw()) % 4];
    bulge = Draw() < 0.3 ? 0.9 : 0.4 * Draw();
    if (a + a2 > 0.8 * r0) a = 0.5 * r0;
  }
  // A fixed draw in [0, 1), the i-th of the seed.
  double Unit(uint64_t i) const {
    uint64_t x = seed * 1000003ull + i + 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((x ^ (x >> 31)) >> 11) * 0x1.0p-53;
  }
  double Draw() { return Unit(draws++); }
  // An oval (k = 2) of the seed's phase and bulges, the rest as given.
  RippledContour& Oval(double r0v, double av, double a2v, double bulgev, int spansv, bool bArcsv) {
    r0 = r0v;
    a = av;
    k = 2;
    a2 = a2v;
    bulge = bulgev;
    spans = spansv;
    bArcs = bArcsv;
    return *this;
  }
  C3dPoint At(int i) const {
    const double t = i == spans ? 0.0 : 2.0 * quadrel::kPi * i / spans;
    const double r = r0 + a * std::sin(k * t + phase) + a2 * std::sin(k2 * t);
    return C3dPoint(r * std::cos(t), r * std::sin(t), 0.0);
  }
  void AddTo(CLinkList& list) const {
    for (int i = 0; i < spans; ++i) {
      const C3dPoint p = At(i), q = At(i + 1);
      CSpan span(p, q);
      if (bArcs && i % 2 == 1) {
        const double b = bulge * (2.0 * Unit(static_cast<uint64_t>(i)) - 1.0);
        span = BulgeArc(p, q, std::fabs(b) < 1e-3 ? 1e-3 : b);
      }
      span.m_nID = 1;
      span.m_nState = COffsetEngine::kOutput;
      list.AddTail(span);
    }
  }

  uint64_t seed;
  uint64_t draws = 1u << 30;
  double r0 = 0.0, a = 0.0, phase = 0.0, a2 = 0.0, bulge = 0.0;
  int k = 0, k2 = 0, spans = 0;
  bool bArcs = false;
};

// The contour offset inwards by d with e: one chain, closed exactly, no
// arc of it sweeping more than half a turn.
void ExpectOnePass(const RippledContour& shape, double d, COffsetEngine& e) {
  e.m_bNoProgress = 1;
  shape.AddTo(e.m_lstContour);
  ASSERT_EQ(e.CheckContour(), 0);
  e.OffsetContour(-d);
  ASSERT_GT(e.SplitAndSelect(-d), 0);
  EXPECT_EQ(ChainFault(e.m_lstPasses), "");
  const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
  ASSERT_FALSE(pieces.empty());
  for (const CSpan* piece : pieces) {
    EXPECT_FALSE(piece->IsArc() && std::fabs(piece->GetSweepAngle()) > quadrel::kPi)
        << "arc at " << piece->m_ptStart.x << ", " << piece->m_ptStart.y;
  }
  EXPECT_EQ(pieces.back()->m_ptEnd.Distance(pieces.front()->m_ptStart), 0.0);
}

// As ExpectOnePass, the pass enclosing area (within 2e-5).
void ExpectOnePassAbout(const RippledContour& shape, double d, double area) {
  COffsetEngine e;
  ExpectOnePass(shape, d, e);
  EXPECT_NEAR(EnclosedArea(e.m_lstPasses), area, 2e-5 * area);
}

// Where the offsets of the ripples cross at flat angles the selection
// keeps ways beside the pass (inside the clearance within its tolerance)
// and the joins choose between them. The pass stayed open where the join
// led along a way beside that ends nowhere while the pass's own way on
// began a chain of its own: a hair apart at the crossing, or across a piece
// too short to keep (seed 706: three chains left open and an eighth of the
// pass given up; the others open at one or two joins). Outwards, where a
// short concave arc's offset was overlapped whole by its neighbours'
// offsets, the second neighbour's crossing lay a few nanometres behind
// where the first had left the arc's start: the arc, ended there, ran the
// long way round its circle (a whole turn of 1.6 mm radius on seed 635)
// and cut the pass open, a stretch of 3.2 mm lost (seed 431: 0.18 mm).
// With the corners not rolled (mitred), an offset of a small arc ran
// along a mitre's line up to a couple of micrometres inside the mitre for
// 70-180 um, touching the line halfway, and was kept: the pass closed
// along the mitre's line and the way beside stayed a chain open at both
// ends, a tool's plunge and cut of its own. A way that lies along the
// pass within the point tolerance goes, but the pass's pieces were looked
// for only by their starts near the way, and the mitre's line beside it
// is one long piece starting far off (seeds 6 and 48). Where an offset
// ran on along a mitre's line past the chain's start, its last piece
// passed through that start in its middle, with no end near it: the pass
// stayed open by its overshoot (25-55 um) and every way beside it, up to
// 77 of them, stayed a chain of its own (seeds 621 and 518); where the
// pass closed only across a gap of bits too short to keep, the ways
// beside it stayed too (seed 120, 54 chains). Where a mitre's tip lay on
// the offset of a neighbouring arc but for a few nanometres, meeting it at
// 20 degrees, the crossing of their curves fell 18 nm beyond the tip, out
// of the crossing test's tolerance: the arc was not cut there, its piece
// ran on into the mitre and went whole, and the pass stayed open by 53 um
// (seed 368). Where a contour arc collapses between a line and a mitred
// corner, the line's offset ended 6 um short of the mitre's line and the
// bits of that line up to the crossing lay a fifth of a micrometre inside
// the clearance: a gap of 33 um (seed 684). Both gaps lay beyond what the
// bridge across bits too short to keep reached (10 um), and a line across
// each lies within 0.3 um of the offset distance.
// Every pass now closes, each chain anticlockwise, enclosing what a
// polygon library finds for the contour flattened at 0.1 um (its own
// simplification aside; Clipper's mitred offset mitres its flattened
// arcs at every vertex too, 5e-5 apart), or, where the polygon library,
// mitring every vertex of a flattened arc whose radius is below the
// distance, parts from ours (seeds 368 and 684, by 1.7e-3 and 5.7e-4), the
// area the engine found before, closing the gap by its chord.
TEST_F(OffsetFineContourTest, RippledContoursOffsetClosed) {
  const struct {
    uint64_t seed;
    double d;  // as the engine takes it: inwards below 0
    double area;
    bool bMitred = false;  // sharp corners mitred, not rolled
  } cases[] = {
      {706, -6.40454, 3320.144165},   // lines
      {439, -38.1292, 7624.502489},   // lines
      {447, -5.01461, 25963.32285},   // arcs
      {24, -36.2622, 1496.373004},    // arcs
      {219, -3.57025, 11838.94465},   // arcs
      {635, 6.1011, 32054.19586},     // arcs, outwards
      {431, 2.5, 10433.65159},        // arcs, outwards
      {6, -2.5, 7519.86808, true},    // mitred
      {48, 2.5, 1939.177101, true},   // mitred, outwards
      {621, 5.93796, 7081.184317, true},  // mitred, outwards
      {518, 1.42236, 1511.728712, true},  // mitred, outwards
      {120, 0.944832, 2012.010862, true},  // mitred, outwards
      {368, -6.146976932225261, 1126.712803, true},  // mitred
      {684, -45.950457355643998, 3390.584675, true},  // mitred
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const RippledContour shape(c.seed);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bRollCorners = c.bMitred ? 0 : 1;
    shape.AddTo(e.m_lstContour);
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(c.d);
    ASSERT_GT(e.SplitAndSelect(c.d), 0);
    const std::string fault = ChainFault(e.m_lstPasses);
    EXPECT_EQ(fault, "");
    if (!fault.empty()) continue;
    double total = 0.0;
    CLinkList chain;
    const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
    for (size_t i = 0; i < pieces.size(); ++i) {
      chain.AddTail(*pieces[i]);
      if (i + 1 < pieces.size() && pieces[i]->m_ptEnd == pieces[i + 1]->m_ptStart) continue;
      const double area = EnclosedArea(chain);
      EXPECT_GT(area, 0.0) << "chain ending at piece " << i;
      total += area;
      chain.RemoveAll();
    }
    EXPECT_NEAR(total, c.area, (c.bMitred ? 5e-5 : 2e-5) * c.area);
  }
}

// Every arc of a pass ends on its circle: an arc whose end lies off it is
// not the arc its centre and start tell a controller. Where the joins drop
// a bit between two arcs (a piece of a micrometre or two kept within the
// selection's tolerance), the arcs met in the middle of the gap between
// their ends, each end moved off its circle by up to 1.6 um on these
// rippled contours (seed 1211); they now meet where their circles cross.
// Where two arcs of the raw offset meet across a rest too short to keep,
// their ends could move up to 75 nm off their circles (36 nm on the
// fillets contour at 3 mm); now up to a nanometre. Where two arcs whose
// circles cross nowhere near the gap between them meet in its middle
// (offsets of neighbouring ripples passing each other nearly tangent, seed
// 710, their circles crossing 0.75 mm away), both ends were left off
// their circles, by up to 0.2 um (226 of the 12 000 offsets of the first
// 2 000 rippled contours at six distances had an arc off by more than
// 10^-9 mm, mostly where short spans of the raw offset were taken up by
// their neighbours, within a nanometre, seed 48; 8.7 nm where the raw
// offset's ends a hair apart were made one, seed 449; 1.3 nm where a line
// of the raw offset touches an arc along it, seed 215): such an arc is now
// fitted to its ends, as a contour's arc is.
TEST_F(OffsetFineContourTest, ArcsOfAPassEndOnTheirCircles) {
  const struct {
    uint64_t seed;  // 0: the fillets contour of 2 000 spans
    double share;     // of the mean radius, outwards above 0
    double d = 0.0;   // as the engine takes it, where share is 0
    bool bFitted = false;  // arcs fitted to their ends
  } cases[] = {
      {1, 0.0, -2.5}, {1211, 0.0, -2.5}, {1025, -0.3}, {1036, 0.1}, {109, 0.1}, {0, 0.0, -3.0},
      {710, -0.06, 0.0, true}, {1806, -0.06, 0.0, true}, {449, 0.0, -2.5}, {48, -0.3}, {215, -0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const RippledContour shape(c.seed);
    const double d = c.share != 0.0 ? c.share * shape.r0 : c.d;
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bRollCorners = 1;
    if (c.seed == 0) {
      AddFilletsContour(e.m_lstContour, 2000);
    } else {
      shape.AddTo(e.m_lstContour);
    }
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(d);
    ASSERT_GT(e.SplitAndSelect(d), 0);
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
    double worst = 0.0;
    for (const CSpan* s : Spans(e.m_lstPasses)) {
      if (!s->IsArc()) continue;
      const double rs = s->m_ptStart.Distance(s->m_ptCentre), re = s->m_ptEnd.Distance(s->m_ptCentre);
      worst = std::max({worst, std::fabs(rs - re), std::fabs(0.5 * (rs + re) - s->m_dRadius)});
    }
    EXPECT_LT(worst, 1e-9);
    // An arc fitted to its ends keeps within what they moved by of the
    // distance (0.15 um on seed 710).
    if (c.bFitted) ExpectAtDistance(e, {0.25, 0.5, 0.75}, std::fabs(d), 2e-4);
  }
}

// Offsets by less than a micrometre, or by a few shortest spans where the
// shortest span is set long: a corner's offset (an arc of the distance's
// radius) is then shorter than a span, and its neighbours were made to meet
// across it by a line taking it up, turned about its far end so that its
// near end came up to the corner's length nearer the contour than the
// distance. The selection dropped such lines (96 % of the 0.5 um pass of
// rippled 15 lost, 91 chains left open). They now meet where their own
// curves cross, run on, and each pass is one chain enclosing what a
// polygon library finds (GEOS, the contour flattened at 0.1 um).
TEST_F(OffsetFineContourTest, OffsetsOfAMicrometreStayClosed) {
  const struct {
    double d;        // as the engine takes it: inwards below 0
    double shortest;  // the shortest span kept (m_dMinSpanLength)
    double area;
  } cases[] = {
      {-0.0005, 0.0005, 5999.676006},
      {-0.0001, 0.0005, 5999.834449},
      {0.0005, 0.0005, 6000.07212},
      {-0.005, 0.01, 5997.894512},
      {-0.02, 0.01, 5991.968951},
      {0.001, 0.05, 6000.270156},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("d " + std::to_string(c.d) + " shortest " + std::to_string(c.shortest));
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_dMinSpanLength = c.shortest;
    RippledContour(15).AddTo(e.m_lstContour);
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(c.d);
    ASSERT_GT(e.SplitAndSelect(c.d), 0);
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
    EXPECT_NEAR(EnclosedArea(e.m_lstPasses), c.area, 1e-6 * c.area);
  }
  // A square's corners rolled at 0.3 um: arcs of 0.47 um, shorter than a
  // span. The sides meet where they run on to (7e-8 mm2 beyond the rolled
  // offset's area).
  COffsetEngine e;
  e.m_bNoProgress = 1;
  AddSquare(e.m_lstContour, 0, 0, 20, 1);
  ASSERT_EQ(e.CheckContour(), 0);
  e.OffsetContour(0.0003);
  ASSERT_EQ(e.SplitAndSelect(0.0003), 4);
  EXPECT_EQ(ChainFault(e.m_lstPasses), "");
  EXPECT_NEAR(EnclosedArea(e.m_lstPasses), 400.0 + 4 * 20 * 0.0003 + kPi * 0.0003 * 0.0003, 1e-7);
}

// An oval of 4 000 spans, lines and arcs of bulges within +-0.218, offset
// by 14.8 mm where its pass nearly pinches. Two ways over a crest part and
// meet again, and the join chose as the fork of the way twice over the
// very piece that way merges into: the two pieces closed onto each other,
// one arc's end moved behind its start, so that it swept nearly a full
// turn of 14.8 mm radius. The pass held that loop as a second chain (its
// area -693 mm2, the pass's 711 mm2). Now the pass is one chain.
TEST_F(OffsetFineContourTest, PinchedPassHoldsNoLoopOfTwoPieces) {
  // One chain, the oval's pass as a polygon library finds it.
  ExpectOnePassAbout(RippledContour(79).Oval(30.1, 3.58, 0.0, 0.218, 4000, true), 14.8476, 711.1929355);
}

// Rippled contours of 16 000 spans (21 um), every second an arc of a
// radius down to 0.2 mm. Each concave arc's offset runs 1-2 mm at nearly
// the distance and crosses scores of the others within micrometres, all
// kept within the selection's tolerance: at a join the pass could go on
// along a way beside that ends nowhere while its own way on was led into
// by another way beside beginning a chain (three chains left open, up to
// 29 % of the pass lost), and a join across such ways moved a corner
// arc's end behind its start, so that the 0.6 um arc swept a whole turn
// of 21 mm radius (the pass closed, 43 % of its area taken away); and
// once the pass closed, a way beside of one to four pieces (up to 40 um)
// along the pass's pieces of 15-25 um could stay a chain of its own. The
// ways beside go now, a join never turns a piece round, and each pass is
// one chain enclosing what a polygon library finds.
TEST_F(OffsetFineContourTest, SheafOfLongOffsetsClosesOneWay) {
  const struct {
    uint64_t seed;
    double r0, a;
    int k2;
    double bulge, d, area;
  } cases[] = {
      {7, 53.8, 7.53, 200, 0.0258, 13.28, 5159.997566},
      {1, 53.3, 7.77, 89, 0.0442, 15.26, 4533.27541},
      {8, 53.3, 7.77, 89, 0.0442, 20.97, 3230.712085},
      {4, 53.8, 7.53, 200, 0.0258, 16.36, 4385.438973},
      {8, 53.8, 7.53, 200, 0.0258, 20.46, 3446.857823},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + " at " + std::to_string(c.d));
    RippledContour shape(c.seed);
    shape.Oval(c.r0, c.a, 0.0, c.bulge, 16000, true).k2 = c.k2;
    ExpectOnePassAbout(shape, c.d, c.area);
  }
}

// A rectangle 60 by 40 whose bottom bends up at its middle through an arc
// of 4 mrad, of a radius a little below the offset distance, met by its
// lines at kinks the other way: 0.9 mrad, too slight for a corner arc, or
// 3 mrad, a corner. The arc gives no offset, and its neighbours' offsets
// were left apart by 8.8 um (kinks of 0.9 mrad at 5 mm), or 9 um on the
// one side while on the other the corner's offset ran on past where the
// neighbour's bridge would meet it: beyond the reach of a join, the pass
// stayed open (as on rippled contours of 16 000 spans, a hundred joins
// open on one pass, and a third of a pass lost on one of 4 000). Now arcs
// about the ends of the collapsed arc bridge the gap where their circles
// cross, the corner's offset starting or ending there: the pass is one
// chain, and every point of it lies the distance from the contour.
TEST_F(OffsetFineContourTest, GapWhereAnArcCollapsesIsBridged) {
  constexpr double kSweep = 4e-3;
  const struct {
    double radius, distance, kinkIn, kinkOut;
  } cases[] = {
      {4.95, 5.0, 0.9e-3, 0.9e-3},  // no corner either side
      {9.9, 10.0, 0.9e-3, 3e-3},    // a corner after the arc
      {9.9, 10.0, 3e-3, 0.9e-3},    // a corner before it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("radius " + std::to_string(c.radius) + ", kinks " + std::to_string(c.kinkIn) + " and " +
                 std::to_string(c.kinkOut));
    const double in = -c.kinkIn, out = -c.kinkIn + kSweep - c.kinkOut;
    const C3dPoint p1(30.0, 0.0, 0.0);
    const C3dPoint centre(p1.x - c.radius * std::sin(in), p1.y + c.radius * std::cos(in), 0.0);
    const C3dPoint p2(centre.x + c.radius * std::sin(in + kSweep), centre.y - c.radius * std::cos(in + kSweep), 0.0);
    const C3dPoint p3(60.0, p2.y + (60.0 - p2.x) * std::tan(out), 0.0);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    AddSpan(e.m_lstContour, CSpan(C3dPoint(0.0, 0.0, 0.0), p1), 1);
    AddSpan(e.m_lstContour, CSpan(quadrel::kArcCCW, p1, centre, p2), 1);
    AddSpan(e.m_lstContour, CSpan(p2, p3), 1);
    AddSpan(e.m_lstContour, CSpan(p3, C3dPoint(60.0, 40.0, 0.0)), 1);
    AddSpan(e.m_lstContour, CSpan(C3dPoint(60.0, 40.0, 0.0), C3dPoint(0.0, 40.0, 0.0)), 1);
    AddSpan(e.m_lstContour, CSpan(C3dPoint(0.0, 40.0, 0.0), C3dPoint(0.0, 0.0, 0.0)), 1);
    for (CLinkNode* n = e.m_lstContour.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nState = COffsetEngine::kOutput;
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(-c.distance);
    ASSERT_GT(e.SplitAndSelect(-c.distance), 0);
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
    const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.back()->m_ptEnd.Distance(pieces.front()->m_ptStart), 0.0);
    ExpectAtDistance(e, {0.0, 0.25, 0.5, 0.75, 1.0}, c.distance, 1e-8);
  }
}

// A near circle of 16 000 lines (radius 49 mm, 2 % oval, rippled by 7 um
// at 40 waves) in the phase the seed draws.
RippledContour NearCircle(uint64_t seed) {
  RippledContour shape(seed);
  shape.Oval(49.0, 1.14, 0.00708, 0.2, 16000, false).k2 = 40;
  return shape;
}

// Each near circle offset inwards by d: one pass enclosing area.
struct NearCirclePass {
  uint64_t seed;
  double d, area;
};
void ExpectNearCirclePasses(std::initializer_list<NearCirclePass> cases) {
  for (const NearCirclePass& c : cases) {
    SCOPED_TRACE(c.seed);
    ExpectOnePassAbout(NearCircle(c.seed), c.d, c.area);
  }
}

// A near circle of 16 000 lines (radius 49 mm, 2 % oval, rippled by 7 um)
// offset by 38.84 mm, about the centres of curvature of its ends: the
// lines' offsets there fold over each other, those shorter than the
// shortest span are merged into chords, and the pass runs a few
// hundredths of a micrometre inside the clearance over thousands of
// pieces. Left open at the fold, each half was taken for a way beside the
// pass and dropped: half the pass was lost (a pocket ended a pass early,
// leaving its middle uncut). Now the pass is one chain. Its area is
// checked against a polygon library's, which simplifies its input by 1 %
// of the distance (0.39 mm here): the two differ by 1.6e-4.
TEST_F(OffsetFineContourTest, PassAboutTheCentresOfCurvatureIsKept) {
  COffsetEngine e;
  ExpectOnePass(NearCircle(1), 38.8365, e);
  EXPECT_NEAR(EnclosedArea(e.m_lstPasses), 319.9378801, 3e-4 * 319.94);
}

// The same near circle with other phases, offset by 38.6-38.7 mm: at the
// fold one chain ended a few pieces past the start of the next (its last
// pieces running along that one's first, 0.1 um apart), 2.3 um from it,
// farther than a join reaches; on some phases the pass fell into three
// chains. Now the pieces past the start go and the chains join: one chain.
TEST_F(OffsetFineContourTest, ChainsOverlappingAtTheFoldAreJoined) {
  ExpectNearCirclePasses({{2, 38.6, 335.3064728}, {5, 38.7, 328.7864429}, {6, 38.6, 335.3064265}});
}

// The same near circle at 38.2 and 38.4 mm: the chain's end, a piece
// 0.16 um inside the clearance (within the selection's tolerance with the
// offset tolerance), lay 5.01 um before its start, a hair beyond a join's
// reach, the pieces between a little deeper. The line across lies within
// the selection's tolerance too and now bridges the gap.
TEST_F(OffsetFineContourTest, GapAtTheFoldIsBridged) {
  ExpectNearCirclePasses({{5, 38.2, 362.0148229}, {16, 38.4, 348.5348997}});
}

// A convex contour arc of a radius just below the distance (19.76 mm at
// 19.83 mm) gives no offset; where it is met at a kink too slight for a
// corner arc on one side and at a corner turning back on the other, the
// offset of the line after it starts 76 um behind the crossing with the
// offset of the line before it, which ends 4.3 um short of that crossing.
// Neither was cut, the line after it went whole with its buried start,
// and the pass of a rippled contour of 200 spans stayed open by 2.1 mm.
// Now the offset of the arc's end point (an arc of radius d about it)
// bridges the end to where its circle crosses the other offset, which
// starts there: one chain, every point of it the distance from the contour.
// The same on a contour of 4 000 spans, open by 8 um before.
TEST_F(OffsetFineContourTest, CollapsedArcIsBridgedToTheCrossingOfItsNeighbour) {
  {
    SCOPED_TRACE("200 spans");
    constexpr double kDistance = 19.8306;
    COffsetEngine e;
    ExpectOnePass(RippledContour(169), kDistance, e);
    ExpectAtDistance(e, {0.0, 0.5, 1.0}, kDistance, 1e-7);
  }
  SCOPED_TRACE("4 000 spans");
  ExpectOnePassAbout(RippledContour(215), 22.4735, 3423.008439);
}

// A contour of 16 000 lines of 16 um about three lobes, offset by 8.25 mm,
// near the radius of curvature at the lobes' flanks: there the offsets of
// some twenty lines fan out about a point of the pass, each one's share of
// it (from one crossing to the next) a fraction of a micrometre, shorter
// than the shortest span, and the selection keeps none of them. The pass
// was left in three chains, each open by 7-8 um. Now a line bridges each
// gap: one chain, every point of it the distance from the contour within
// the selection's tolerance, enclosing what a polygon library finds.
TEST_F(OffsetFineContourTest, GapOfBitsTooShortToKeepIsBridged) {
  RippledContour shape(1);
  shape.Oval(40.057289034852474, 4.7853017539291027, 0.043249356819874116, 0.0, 16000, false);
  shape.k = 3;
  shape.k2 = 61;
  shape.phase = 2.2794900386543926;
  constexpr double kDistance = 8.25461;
  COffsetEngine e;
  ExpectOnePass(shape, kDistance, e);
  // Where the gaps were.
  ExpectAtDistance(e, {0.0, 0.25, 0.5, 0.75, 1.0}, kDistance, offsetsel::kClearanceShrink,
                   {C3dPoint(35.2386, -9.8670, 0.0), C3dPoint(35.9043, -6.9875, 0.0), C3dPoint(-8.0976, 35.6108, 0.0)});
  EXPECT_NEAR(EnclosedArea(e.m_lstPasses), 3145.933459, 2e-5 * 3145.93);
}

// A contour span as a table gives it: a line or an arc (its direction), its
// start, centre (arcs) and end.
struct TableSpan {
  int dir;  // 0 a line, 1 anticlockwise, -1 clockwise
  double sx, sy, cx, cy, ex, ey;
};

template <size_t N>
void AddTableSpans(CLinkList& list, const TableSpan (&spans)[N]) {
  for (const TableSpan& s : spans) {
    const C3dPoint p(s.sx, s.sy), q(s.ex, s.ey);
    AddSpan(list, s.dir == 0 ? CSpan(p, q) : CSpan(s.dir > 0 ? quadrel::kArcCCW : quadrel::kArcCW, p, C3dPoint(s.cx, s.cy), q),
            1);
  }
}

// A filleted star of 32 spans, offset by 26.5181 mm, just short of
// where its pass vanishes: all that was left was one piece of 2 um near
// the middle, an open chain a tool would cut alone. It is a point by the
// point tolerance, and the pass is empty.
TEST_F(OffsetFineContourTest, SpeckWhereThePassVanishesGoes) {
  const TableSpan spans[] = {
      {0, 30.537897672, 1.587137487, 0.0, 0.0, 25.132940369, 14.522202324},
      {1, 25.132940369, 14.522202324, 24.573635699, 14.288495119, 24.955843735, 14.758981877},
      {0, 24.955843735, 14.758981877, 0.0, 0.0, 16.665002306, 21.494189960},
      {0, 16.665002306, 21.494189960, 0.0, 0.0, 12.383201961, 25.270412153},
      {0, 12.383201961, 25.270412153, 0.0, 0.0, 4.952339543, 27.607353580},
      {1, 4.952339543, 27.607353580, 3.184874869, 21.987278270, 4.213311297, 27.788269253},
      {0, 4.213311297, 27.788269253, 0.0, 0.0, -9.336867276, 30.190530744},
      {0, -9.336867276, 30.190530744, 0.0, 0.0, -15.812131765, 24.793194217},
      {1, -15.812131765, 24.793194217, -10.788524545, 18.766298309, -16.907228558, 23.677669298},
      {0, -16.907228558, 23.677669298, 0.0, 0.0, -22.545068427, 16.653912895},
      {1, -22.545068427, 16.653912895, -17.565585149, 12.656973402, -23.792590346, 14.069483688},
      {0, -23.792590346, 14.069483688, 0.0, 0.0, -26.218043730, 3.376952118},
      {1, -26.218043730, 3.376952118, -21.660547662, 2.343146963, -26.326345235, 2.078843132},
      {0, -26.326345235, 2.078843132, 0.0, 0.0, -26.045727276, -2.874950344},
      {-1, -26.045727276, -2.874950344, -34.767411621, -3.369008336, -26.049198345, -3.920939841},
      {0, -26.049198345, -3.920939841, 0.0, 0.0, -26.526463270, -11.459732924},
      {1, -26.526463270, -11.459732924, -20.867049797, -11.818018331, -23.947771586, -16.578951280},
      {0, -23.947771586, -16.578951280, 0.0, 0.0, -19.228995263, -19.632394206},
      {-1, -19.228995263, -19.632394206, -21.415624600, -23.011600889, -17.778344236, -21.288064637},
      {0, -17.778344236, -21.288064637, 0.0, 0.0, -16.455656163, -24.079411409},
      {1, -16.455656163, -24.079411409, -10.298006877, -21.161590755, -12.191590765, -27.707174163},
      {0, -12.191590765, -27.707174163, 0.0, 0.0, 2.106168242, -31.843399218},
      {1, 2.106168242, -31.843399218, 2.403774560, -30.814658431, 2.932728425, -31.745832386},
      {0, 2.932728425, -31.745832386, 0.0, 0.0, 5.421056276, -30.332336414},
      {1, 5.421056276, -30.332336414, 3.419911018, -26.809506794, 5.539740877, -30.262220544},
      {0, 5.539740877, -30.262220544, 0.0, 0.0, 17.996583518, -22.614211212},
      {1, 17.996583518, -22.614211212, 15.484771559, -18.523049061, 20.068036127, -19.951507307},
      {0, 20.068036127, -19.951507307, 0.0, 0.0, 20.961646206, -17.084324158},
      {-1, 20.961646206, -17.084324158, 23.432862754, -17.854524002, 21.161269088, -16.613564195},
      {0, 21.161269088, -16.613564195, 0.0, 0.0, 27.660526283, -4.716586243},
      {1, 27.660526283, -4.716586243, 25.499736545, -3.536158044, 27.740584313, -4.556464029},
      {0, 27.740584313, -4.556464029, 0.0, 0.0, 30.537897672, 1.587137487}
  };
  COffsetEngine e;
  e.m_bNoProgress = 1;
  AddTableSpans(e.m_lstContour, spans);
  ASSERT_EQ(e.CheckContour(), 0);
  e.OffsetContour(-26.5181);
  EXPECT_EQ(e.SplitAndSelect(-26.5181), 0);
  EXPECT_EQ(ChainFault(e.m_lstPasses), "");
  EXPECT_TRUE(e.m_lstPasses.IsEmpty());
}

// A filleted star of 26 spans, its corners not rolled (mitred), offset by
// 13 mm. Beyond a sharp inner corner its two neighbours' offsets run on to
// meet; the offset of a small concave fillet nearby crosses that mitre,
// and a piece of it between the mitre's lines and the corner's circle of
// 13 mm was kept, farther than 13 mm from the contour but within what the
// mitre cuts away: a piece leading into the pass beside the mitre's line,
// an open chain of 86 um (of the coarse stars generated, more than half
// were left with passes open so). Pieces inside a mitre go; the pass
// closes, enclosing what a polygon library's mitred offset finds.
TEST_F(OffsetFineContourTest, PiecesInsideAMitreGo) {
  const TableSpan spans[] = {
      {0, 44.534707351, 0.487866850, 0.0, 0.0, 28.135285053, 20.731193466},
      {0, 28.135285053, 20.731193466, 0.0, 0.0, 29.112239181, 33.319728531},
      {1, 29.112239181, 33.319728531, 23.942709788, 33.720918428, 21.175322032, 38.105727716},
      {0, 21.175322032, 38.105727716, 0.0, 0.0, 8.080652615, 29.841279839},
      {-1, 8.080652615, 29.841279839, 7.834090539, 30.231947060, 7.812830739, 29.770469264},
      {0, 7.812830739, 29.770469264, 0.0, 0.0, -5.644012834, 30.390411997},
      {1, -5.644012834, 30.390411997, -5.863587168, 25.624201643, -7.498092935, 30.106763960},
      {0, -7.498092935, 30.106763960, 0.0, 0.0, -19.589552690, 25.697776579},
      {1, -19.589552690, 25.697776579, -19.459878545, 25.342150769, -19.823745945, 25.446484925},
      {0, -19.823745945, 25.446484925, 0.0, 0.0, -21.468864539, 19.709101829},
      {0, -21.468864539, 19.709101829, 0.0, 0.0, -42.564406195, 13.872202194},
      {0, -42.564406195, 13.872202194, 0.0, 0.0, -29.433758347, -3.751233668},
      {0, -29.433758347, -3.751233668, 0.0, 0.0, -25.194521515, -18.522164633},
      {1, -25.194521515, -18.522164633, -21.434585155, -17.443068079, -23.175879823, -20.945847501},
      {0, -23.175879823, -20.945847501, 0.0, 0.0, -20.735399460, -22.159054196},
      {1, -20.735399460, -22.159054196, -19.776144089, -20.229421013, -20.646888019, -22.200578058},
      {0, -20.646888019, -22.200578058, 0.0, 0.0, -9.195424909, -27.259176520},
      {-1, -9.195424909, -27.259176520, -10.557537901, -30.342676187, -8.184437335, -27.948576001},
      {0, -8.184437335, -27.948576001, 0.0, 0.0, 7.236409929, -43.234160782},
      {1, 7.236409929, -43.234160782, 12.070942843, -38.356846977, 13.779191654, -45.008371950},
      {0, 13.779191654, -45.008371950, 0.0, 0.0, 30.685980195, -40.666359926},
      {1, 30.685980195, -40.666359926, 29.407831245, -35.689544132, 34.214875859, -37.504670095},
      {0, 34.214875859, -37.504670095, 0.0, 0.0, 38.838707706, -25.259257692},
      {1, 38.838707706, -25.259257692, 36.636083664, -24.427553307, 38.988519140, -24.524156527},
      {0, 38.988519140, -24.524156527, 0.0, 0.0, 39.509907197, -11.827563632},
      {0, 39.509907197, -11.827563632, 0.0, 0.0, 44.534707351, 0.487866850}
  };
  COffsetEngine e;
  e.m_bNoProgress = 1;
  e.m_bRollCorners = 0;
  AddTableSpans(e.m_lstContour, spans);
  ASSERT_EQ(e.CheckContour(), 0);
  e.OffsetContour(-13.0);
  ASSERT_GT(e.SplitAndSelect(-13.0), 0);
  EXPECT_EQ(ChainFault(e.m_lstPasses), "");
  const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
  ASSERT_FALSE(pieces.empty());
  EXPECT_EQ(pieces.back()->m_ptEnd.Distance(pieces.front()->m_ptStart), 0.0);
  EXPECT_NEAR(EnclosedArea(e.m_lstPasses), 1539.178661, 2e-5 * 1539.18);
}

// A 40 x 10 mm pocket with two slits 0.2 mm wide, leaning 30 degrees
// apart and ending 2 mm above its bottom side, its corners not rolled
// (mitred), offset by 0.5 mm. Each slit's walls nearly turn back at its
// end: their offsets run on for over 50 mm before they meet, through the
// bottom wall and out beyond it, where the two mitres cross 6.7 mm below
// the pocket. Cut there, the parts beyond lie far from every span and
// were kept: a loop of toolpath reaching 44 mm into the part below the
// pocket, open by 0.9 mm. They lie outside the contour and go; what is
// left is the pocket's three parts between the mitres.
TEST_F(OffsetFineContourTest, MitresRunningOutOfThePocketGo) {
  const C3dPoint corners[] = {C3dPoint(0.0, 0.0),  C3dPoint(40.0, 0.0), C3dPoint(40.0, 10.0), C3dPoint(29.7, 10.0),
                              C3dPoint(25.0, 2.0), C3dPoint(29.5, 10.0), C3dPoint(10.5, 10.0), C3dPoint(15.0, 2.0),
                              C3dPoint(10.3, 10.0), C3dPoint(0.0, 10.0)};
  COffsetEngine e;
  e.m_bNoProgress = 1;
  e.m_bRollCorners = 0;
  for (size_t i = 0; i < std::size(corners); ++i) {
    AddSpan(e.m_lstContour, CSpan(corners[i], corners[(i + 1) % std::size(corners)]), 1);
  }
  ASSERT_EQ(e.CheckContour(), 0);
  e.OffsetContour(-0.5);
  ASSERT_GT(e.SplitAndSelect(-0.5), 0);
  EXPECT_EQ(ChainFault(e.m_lstPasses), "");
  int chains = 0;
  const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i + 1 == pieces.size() || pieces[i]->m_ptEnd != pieces[i + 1]->m_ptStart) ++chains;
    for (double t : {0.0, 0.5, 1.0}) {
      const C3dPoint p = pieces[i]->PointAt(t);
      EXPECT_TRUE(p.x > 0.4999 && p.x < 39.5001 && p.y > 0.4999 && p.y < 9.5001) << p.x << ", " << p.y;
    }
  }
  EXPECT_EQ(chains, 3);
}

// An open contour of three lines, its corners not rolled (mitred), offset
// to its left by 1 mm, the side its corners turn away from. Its ends'
// extensions run together below it and close it (their offsets are kept
// out of the pass). The test for which side of the contour a mitre's
// piece lies on counted the crossings of the contour's own spans but not
// of the extensions, though they close it: a mitre whose ray crossed an
// extension was taken for lying on the far side and went, leaving the
// pass open by 1.6 mm at that corner (every pass of many open contours
// with mitred corners). Now the pass is one chain from the offset of the
// contour's start to that of its end, running round both mitres.
TEST_F(OffsetFineContourTest, MitresOfAnOpenContourStay) {
  const C3dPoint corners[] = {C3dPoint(3.0, -7.0), C3dPoint(-6.0, -3.0), C3dPoint(6.0, 10.0), C3dPoint(7.0, 0.0)};
  COffsetEngine e;
  e.m_bNoProgress = 1;
  e.m_bRollCorners = 0;
  for (size_t i = 0; i + 1 < std::size(corners); ++i) AddSpan(e.m_lstContour, CSpan(corners[i], corners[i + 1]), 1);
  ASSERT_EQ(e.CheckContour(), 0);
  e.OffsetContour(-1.0);
  ASSERT_GT(e.SplitAndSelect(-1.0), 0);
  const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
  ASSERT_FALSE(pieces.empty());
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    EXPECT_EQ(pieces[i]->m_ptEnd.Distance(pieces[i + 1]->m_ptStart), 0.0) << "after piece " << i;
  }
  // Side i's line moved 1 mm to its left, as a point on it and a direction.
  const auto side = [&](size_t i, C3dPoint& p, C3dPoint& u) {
    const double length = corners[i].Distance(corners[i + 1]);
    u = C3dPoint((corners[i + 1].x - corners[i].x) / length, (corners[i + 1].y - corners[i].y) / length);
    p = C3dPoint(corners[i].x - u.y, corners[i].y + u.x);
  };
  C3dPoint p, u;
  side(0, p, u);
  EXPECT_NEAR(pieces.front()->m_ptStart.Distance(p), 0.0, 1e-9);
  for (size_t i = 1; i + 1 < std::size(corners); ++i) {
    // The mitre's tip, where the lines of the sides either side meet.
    C3dPoint q, v;
    side(i - 1, p, u);
    side(i, q, v);
    const double t = ((q.x - p.x) * v.y - (q.y - p.y) * v.x) / (u.x * v.y - u.y * v.x);
    const C3dPoint tip(p.x + t * u.x, p.y + t * u.y);
    bool bMet = false;
    for (const CSpan* piece : pieces) bMet = bMet || piece->m_ptEnd.Distance(tip) < 1e-6;
    EXPECT_TRUE(bMet) << "no piece ends at the mitre's tip " << tip.x << ", " << tip.y;
  }
  side(2, p, u);
  EXPECT_NEAR(pieces.back()->m_ptEnd.Distance(C3dPoint(corners[3].x - u.y, corners[3].y + u.x)), 0.0, 1e-9);
}

// Half of a rippled contour, open, offset outwards with its sharp corners
// mitred. The lines of neighbouring mitres lie nearly in line, and an
// offset may run on along one a fraction of a micrometre from it: the pass
// broke where one chain's last piece ran through the next chain's start in
// its middle (12-55 um past it), or one chain's end lay in the middle of
// the next chain's first piece (0.17 mm past its start), no end near a
// start; and the ways beside the pass stayed chains of their own (34 on
// seed 621), since ways beside went only along closed passes, each a
// plunge and a cut of its own. Now each pass is one chain from the
// offset of the contour's start to that of its end.
TEST_F(OffsetFineContourTest, OpenMitredPassesJoinUp) {
  const struct {
    uint64_t seed;
    double d;
    double length;
  } cases[] = {
      {631, 10.6553, 173.068211},  // four ways beside
      {246, 34.6149, 430.355779},  // through the start, two chains
      {621, 5.93796, 150.20468},   // through the start, 34 ways beside
      {224, 3.32141, 492.082701},  // an end in the middle, two chains
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const RippledContour shape(c.seed);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bRollCorners = 0;
    shape.AddTo(e.m_lstContour);
    while (e.m_lstContour.GetCount() > shape.spans / 2) CLinkList::DeleteNode(e.m_lstContour.GetTailNode());
    const C3dPoint first = e.m_lstContour.GetHeadNode()->pSpan->m_ptStart;
    const C3dPoint last = e.m_lstContour.GetTailNode()->pSpan->m_ptEnd;
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(c.d);
    ASSERT_GT(e.SplitAndSelect(c.d), 0);
    const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
    ASSERT_FALSE(pieces.empty());
    double length = pieces.back()->GetLength();
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i]->m_ptEnd.Distance(pieces[i + 1]->m_ptStart), 0.0) << "after piece " << i;
      length += pieces[i]->GetLength();
    }
    // The ends where the offsets of the contour's ends meet the pass, within
    // the point tolerance.
    EXPECT_NEAR(pieces.front()->m_ptStart.Distance(first), c.d, e.m_dPointCoincident);
    EXPECT_NEAR(pieces.back()->m_ptEnd.Distance(last), c.d, e.m_dPointCoincident);
    EXPECT_NEAR(length, c.length, 1e-6 * c.length);
  }
}

// A pocket's corner of 65.4 degrees with a round island of 1.625 mm
// radius 11.487 mm from it, a little off the corner's bisector, offset
// where the pass between the corner and the island nearly vanishes: the
// two sides and the island's offset close a loop of a few micrometres.
// Where its shortest side was too short to keep, the other two were left
// as a chain open by 3-5 um, a pass a tool would cut alone. A loop within
// the point tolerance of its start is a point and goes; a larger one stays
// closed.
TEST_F(OffsetFineContourTest, LoopWhereThreeOffsetsNearlyMeetClosesOrGoes) {
  const double alpha = 1.142, r = 1.625, far = 11.487, towards = 0.558, side = 100.0;
  const C3dPoint centre(far * std::cos(towards), far * std::sin(towards));
  const C3dPoint tip(side * std::cos(alpha), side * std::sin(alpha));
  const struct {
    double d;
    int chains;  // the corner's loop and the pass beyond the island
  } cases[] = {{3.4589, 2}, {3.4591, 1}, {3.4595, 1}, {3.4597, 1}, {3.4601, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("d " + std::to_string(c.d));
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bMultiContour = 1;
    e.m_bConventional = 1;
    AddSpan(e.m_lstContour, CSpan(C3dPoint(0.0, 0.0), C3dPoint(side, 0.0)), 1);
    AddSpan(e.m_lstContour, CSpan(C3dPoint(side, 0.0), tip), 1);
    AddSpan(e.m_lstContour, CSpan(tip, C3dPoint(0.0, 0.0)), 1);
    const C3dPoint east(centre.x + r, centre.y), west(centre.x - r, centre.y);
    AddSpan(e.m_lstContour, CSpan(quadrel::kArcCCW, east, centre, west), 2);
    AddSpan(e.m_lstContour, CSpan(quadrel::kArcCCW, west, centre, east), 2);
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(-c.d);
    ASSERT_GT(e.SplitAndSelect(-c.d), 0);
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
    const std::vector<const CSpan*> pieces = Spans(e.m_lstPasses);
    int chains = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (i + 1 == pieces.size() || pieces[i]->m_ptEnd != pieces[i + 1]->m_ptStart) ++chains;
    }
    EXPECT_EQ(chains, c.chains);
  }
}

// The pieces of a pass as the selection keeps them: a circle of 20 mm in
// eight arcs, one join of which is met by a way beside the pass (2 um of
// its tangent) that leads into the pass's way on exactly where the pass's
// own way in ends 50 nm short of it, or leads out of the pass's way in
// exactly where its way on starts 50 nm further. The exact link went to
// the way beside and the pass stayed open by 2 um: the check that the way
// beside runs along the pass measured the arcs by their chords, which
// stray far beyond the reach of a join from arcs this long, and a way
// beside leading out of the pass's end was looked for nowhere. Now the
// way beside goes and the pass closes.
TEST_F(OffsetFineContourTest, WayBesideAtAJoinOfLongArcsGoes) {
  constexpr double kRadius = 20.0, kShort = 5e-5 / kRadius, kWay = 2e-3;
  const C3dPoint centre(0.0, 0.0, 0.0), join(kRadius, 0.0, 0.0);
  const auto on = [&](double a) { return C3dPoint(kRadius * std::cos(a), kRadius * std::sin(a), 0.0); };
  for (const bool bInto : {true, false}) {
    SCOPED_TRACE(bInto ? "leading into the pass" : "leading out of it");
    COffsetEngine e;
    CLinkList pieces;
    if (bInto) pieces.AddTail(CSpan(C3dPoint(kRadius, -kWay, 0.0), join));
    for (int k = 0; k < 8; ++k) {
      const C3dPoint from = k > 0 ? on(k * quadrel::kPi / 4.0) : bInto ? join : on(kShort);
      const C3dPoint to = k < 7 ? on((k + 1) * quadrel::kPi / 4.0) : bInto ? on(-kShort) : join;
      pieces.AddTail(CSpan(quadrel::kArcCCW, from, centre, to));
    }
    if (!bInto) pieces.AddTail(CSpan(join, C3dPoint(kRadius, kWay, 0.0)));
    for (CLinkNode* n = pieces.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nID = 1;
    EXPECT_EQ(offsetsel::CloseJoins(e, pieces.GetHeadNode(), [](const CSpan&) { return 0.0; }), 1);
    EXPECT_EQ(ChainFault(pieces), "");
    const std::vector<const CSpan*> kept = Spans(pieces);
    EXPECT_EQ(kept.size(), 8u);
    if (kept.empty()) continue;
    EXPECT_EQ(kept.back()->m_ptEnd, kept.front()->m_ptStart);
    for (const CSpan* s : kept) EXPECT_TRUE(s->IsArc());
  }
}

// The last pass of a pocket, 23 mm in from a contour of tangent arcs, where
// what is left is a loop some 4 um across: four pieces kept, offsets of the
// contour's arcs in a row, the last one's end 4.15 um from the second's
// start and 4.17 um from the first's. The chain closes past the first, a
// spur. The last and the second cannot meet turning neither round; made
// lines to the crossing of their circles, they took the pass 1.16 um
// inside the clearance there. A line across the gap joins them instead.
// The clearance here is that of the arcs' own circles.
TEST_F(OffsetFineContourTest, LoopClosedPastASpurKeepsOutOfTheClearance) {
  struct Piece {
    double sx, sy, cx, cy;
  };
  const Piece rows[] = {{0.0017165742059965794, 0.0013450572851141374, 17.162267423816314, 41.321747902546186},
                        {-5.5837338181596863e-05, 0.0020811924146073579, -21.631369305182993, 39.218620489645652},
                        {-0.0016765551118922417, 0.0011872700562669536, -44.121824213254364, 7.5338434528126097},
                        {-0.0019877710774167667, -0.00063535195325847837, -33.421290003846138, -29.822570022722253}};
  const C3dPoint last(-0.00076189315517005696, -0.0020091622141151788, 0.0);
  COffsetEngine e;
  CLinkList pieces;
  std::vector<std::pair<C3dPoint, double>> circles;
  for (size_t k = 0; k < std::size(rows); ++k) {
    const C3dPoint from(rows[k].sx, rows[k].sy, 0.0), centre(rows[k].cx, rows[k].cy, 0.0);
    const C3dPoint to = k + 1 < std::size(rows) ? C3dPoint(rows[k + 1].sx, rows[k + 1].sy, 0.0) : last;
    pieces.AddTail(CSpan(quadrel::kArcCW, from, centre, to))->pSpan->m_nID = 1;
    circles.emplace_back(centre, from.Distance(centre));
  }
  // How far inside the clearance (outside every circle's disc) a point lies.
  const auto inside = [&](const C3dPoint& p) {
    double deepest = -HUGE_VAL;
    for (const auto& [centre, r] : circles) deepest = std::max(deepest, r - p.Distance(centre));
    return deepest;
  };
  const auto depth = [&](const CSpan& s) { return inside(s.PointAt(0.5)); };
  offsetsel::CloseJoins(e, pieces.GetHeadNode(), depth);
  EXPECT_EQ(ChainFault(pieces), "");
  const std::vector<const CSpan*> kept = Spans(pieces);
  EXPECT_GE(kept.size(), 3u);
  for (const CSpan* s : kept) {
    for (int k = 0; k <= 8; ++k) EXPECT_LE(inside(s->PointAt(k / 8.0)), offsetsel::KeptDepth(e)) << k;
  }
}

// Pieces that share an end but no start: a square pass, and a way beside
// ending at one of its corners, deeper inside the clearance. The ends are
// searched for points they share even where every piece but the way beside
// runs on into the next one exactly, whichever of the two comes first, and
// the way beside goes.
TEST_F(OffsetFineContourTest, DeeperPieceEndingAtACornerGoes) {
  const C3dPoint a(0.0, 0.0, 0.0), b(10.0, 0.0, 0.0), c(10.0, 10.0, 0.0), d(0.0, 10.0, 0.0);
  const C3dPoint wayFrom(5.0, 9.0, 0.0);
  for (const bool bWayFirst : {true, false}) {
    SCOPED_TRACE(bWayFirst ? "the way beside first" : "the way beside last");
    COffsetEngine e;
    CLinkList pieces;
    const auto way = [&] { pieces.AddTail(CSpan(wayFrom, c))->pSpan->m_nLine = 9; };
    if (bWayFirst) way();
    for (const auto& [from, to] : {std::pair{c, d}, std::pair{d, a}, std::pair{a, b}, std::pair{b, c}}) {
      pieces.AddTail(CSpan(from, to));
    }
    if (!bWayFirst) way();
    for (CLinkNode* n = pieces.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nID = 1;
    const auto depth = [](const CSpan& s) { return s.m_nLine == 9 ? 1e-3 : 0.0; };
    EXPECT_EQ(offsetsel::CloseJoins(e, pieces.GetHeadNode(), depth), 1);
    EXPECT_EQ(ChainFault(pieces), "");
    const std::vector<const CSpan*> kept = Spans(pieces);
    EXPECT_EQ(kept.size(), 4u);
    for (const CSpan* s : kept) EXPECT_NE(s->m_nLine, 9);
  }
}

// Two chains closed in list order, a square and a triangle deeper inside
// the clearance, touching where a piece of each starts: at one point, or
// within the length tolerance of it. The pieces are searched for points
// they share even where each runs on into the next one exactly, and the
// triangle's pieces at that point go. Set apart, both chains stay as they
// are.
TEST_F(OffsetFineContourTest, ChainsInListOrderTouchingAtAStartAreSearched) {
  const C3dPoint a(0.0, 0.0, 0.0), b(10.0, 0.0, 0.0), c(10.0, 10.0, 0.0), d(0.0, 10.0, 0.0);
  const struct {
    const char* name;
    double apart;
    bool bTouch;
  } rows[] = {{"at one point", 0.0, true}, {"within the tolerance", 4e-6, true}, {"apart", 1e-3, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const C3dPoint from(c.x + row.apart, c.y, 0.0), e1(15.0, 10.0, 0.0), e2(15.0, 15.0, 0.0);
    COffsetEngine e;
    CLinkList pieces;
    for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}}) {
      pieces.AddTail(CSpan(p, q));
    }
    for (const auto& [p, q] : {std::pair{from, e1}, std::pair{e1, e2}, std::pair{e2, from}}) {
      pieces.AddTail(CSpan(p, q))->pSpan->m_nLine = 9;
    }
    for (CLinkNode* n = pieces.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nID = 1;
    const auto depth = [](const CSpan& s) { return s.m_nLine == 9 ? 1e-3 : 0.0; };
    const int dropped = offsetsel::CloseJoins(e, pieces.GetHeadNode(), depth);
    const std::vector<const CSpan*> kept = Spans(pieces);
    if (!row.bTouch) {
      EXPECT_EQ(dropped, 0);
      EXPECT_EQ(kept.size(), 7u);
      continue;
    }
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(ChainFault(pieces), "");
    const auto starting = [&](const C3dPoint& p) {
      return std::count_if(kept.begin(), kept.end(), [&](const CSpan* s) { return s->m_ptStart.Distance(p) < 1e-5; });
    };
    EXPECT_EQ(starting(c), 1);
    for (const C3dPoint& p : {a, b, d}) EXPECT_EQ(starting(p), 1);
  }
}

// Where the offset of a small corner (radius 10 um here) crosses a contour
// arc's offset (radius 1 mm) 50 nm deep, the two crossings lie 2 um apart.
// The intersection of the circles took them as touching at one point
// between the two, on neither arc: the crossing went uncut, and the long
// offset, partly inside the clearance, was given up whole (0.25 mm of a
// pass of a rippled contour of 16 000 spans, the pass left open). Both
// crossings are cuts now, whichever arc is met first.
TEST_F(OffsetFineContourTest, SmallArcCrossingALargeOneIsCut) {
  COffsetEngine e;
  const C3dPoint small(0.0, 0.0, 0.0), large(1.00995, 0.0, 0.0);
  const auto on = [](const C3dPoint& c, double r, double a) {
    return C3dPoint(c.x + r * std::cos(a), c.y + r * std::sin(a), 0.0);
  };
  const CSpan corner(quadrel::kArcCCW, on(small, 0.01, -0.3), small, on(small, 0.01, 0.3));
  const CSpan arc(quadrel::kArcCCW, on(large, 1.0, quadrel::kPi - 0.01), large, on(large, 1.0, quadrel::kPi + 0.01));
  for (const bool bCornerFirst : {true, false}) {
    SCOPED_TRACE(bCornerFirst ? "corner first" : "arc first");
    C3dPoint p1, p2;
    ASSERT_TRUE(offsetsel::FindCuts(e, bCornerFirst ? corner : arc, bCornerFirst ? arc : corner, p1, p2, false));
    EXPECT_GT(p1.Distance(p2), 1.9e-3);
    for (const C3dPoint& p : {p1, p2}) {
      EXPECT_NEAR(p.Distance(small), 0.01, 1e-12);
      EXPECT_NEAR(p.Distance(large), 1.0, 1e-12);
    }
  }
}

// An offset (an arc of 20.13 mm) passing through the join of two others
// (arcs of 21.81 and 19.87 mm) at a flat angle, 0.7 nm off the joint: its
// crossing with the first one's circle falls 2 nm beyond that one's end,
// and with the second one's circle 90 nm before that one's start. Neither
// was on both spans, the offset went uncut, and a pass of a rippled
// contour of 16 000 spans stayed open by 11 um where the offset ran on
// past the join. A crossing within the length tolerance of a span's end
// is a crossing at that end: the offset is cut at the joint.
TEST_F(OffsetFineContourTest, OffsetThroughAJoinIsCutThere) {
  COffsetEngine e;
  // As the raw offset holds them: their ends lie off their circles by up
  // to 0.3 um, where the offsets' joins were mended.
  CSpan through(quadrel::kArcCW, C3dPoint(-0.91937285348419806, -73.287709832201145, 0.0),
                C3dPoint(-12.761901163123424, -89.560200672981495, 0.0),
                C3dPoint(1.5535427539659672, -75.414264847290951, 0.0));
  through.m_dRadius = 20.125591542309678;
  const C3dPoint joint(0.54938465642468537, -74.465528368968819, 0.0);
  CSpan before(quadrel::kArcCW, C3dPoint(0.40226855391964667, -74.338124825389485, 0.0),
               C3dPoint(-13.800420075091786, -90.886853547121746, 0.0), joint);
  before.m_dRadius = 21.807723095227914;
  C3dPoint p1, p2;
  for (const bool bThroughFirst : {true, false}) {
    SCOPED_TRACE(bThroughFirst ? "the offset first" : "the offset second");
    ASSERT_TRUE(offsetsel::FindCuts(e, bThroughFirst ? through : before, bThroughFirst ? before : through, p1, p2,
                                    false));
    EXPECT_LT(p1.Distance(joint), CSpan::kTol);
  }
}

// A closed contour of n lines and arcs about a circle, its points and
// bulges drawn from one seed (the Mersenne twister's own outputs): radii
// wobbling by up to a half, bulges up to 0.9; bOpen leaves out its last
// span.
void AddWobblyContour(CLinkList& list, uint32_t seed, double& r0, bool bOpen = false) {
  std::mt19937 random(seed);
  const auto draw = [&] { return (static_cast<double>(random()) + 0.5) / 4294967296.0; };
  const int n = 4 + static_cast<int>(draw() * 200);
  r0 = 10.0 + draw() * 40;
  const double wobble = draw() * 0.5, bulgeMax = draw() * 0.9, lineShare = draw();
  std::vector<C3dPoint> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * quadrel::kPi * (i + 0.4 * (draw() - 0.5)) / n;
    const double r = r0 * (1.0 + wobble * (draw() - 0.5));
    points.emplace_back(r * std::cos(a), r * std::sin(a), 0.0);
  }
  draw();
  for (int i = 0; i < (bOpen ? n - 1 : n); ++i) {
    const C3dPoint& p = points[static_cast<size_t>(i)];
    const C3dPoint& q = points[static_cast<size_t>((i + 1) % n)];
    CSpan span(p, q);
    if (draw() > lineShare) {
      const double b = bulgeMax * (2.0 * draw() - 1.0);
      span = BulgeArc(p, q, std::fabs(b) < 0.01 ? 0.01 : b);
    }
    span.m_nID = 1;
    span.m_nState = COffsetEngine::kOutput;
    list.AddTail(span);
  }
}

// With the corners mitred, a mitre's lines met at a tip inside the
// clearance of the arc after the corner, where that arc's offset had been
// cut away by its join with the span before: nothing cut the lines there,
// and the pass went round without them, open (ends 0.3 to 22 mm apart);
// or a mitre's line running on through the clearance of such an arc was
// kept, 0.26 mm nearer to the contour than the distance. What the joins
// cut off is now split and judged with the rest of the raw offset: the
// pass follows the arc's offset there, closed and clear.
TEST_F(OffsetFineContourTest, MitresReachingIntoANeighboursClearanceAreCut) {
  const struct {
    uint32_t seed;
    double share;  // of the contour's mean radius, inwards below 0
  } cases[] = {
      {2600376, -0.5},  // kept a line 0.26 mm inside
      {2100206, -0.5},  // open
      {2100280, 0.2},   // outwards, open
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("contour " + std::to_string(c.seed));
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bRollCorners = 0;
    double r0 = 0.0;
    AddWobblyContour(e.m_lstContour, c.seed, r0);
    ASSERT_EQ(e.CheckContour(), 0);
    const double d = c.share * r0;
    e.OffsetContour(d);
    ASSERT_GT(e.SplitAndSelect(d), 0);
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
    ExpectOffsetInvariants(std::to_string(c.seed), e.m_lstContour, e.m_lstPasses, d, true);
  }
}

// An open contour is extended along its end tangents far out, and the
// joins of those extensions' offsets cut off long stretches that lie out
// there, clear of everything: kept apart as a closed contour's are, one
// went into the pass as a chain of its own, a line of 29 mm some 50 mm
// from the contour. An open contour's joins keep nothing apart.
TEST_F(OffsetFineContourTest, OpenMitredContoursKeepNothingTheirJoinsCutOff) {
  COffsetEngine e;
  e.m_bNoProgress = 1;
  e.m_bRollCorners = 0;
  double r0 = 0.0;
  AddWobblyContour(e.m_lstContour, 3100173, r0, true);
  CLinkList given;
  for (const CSpan* s : Spans(e.m_lstContour)) given.AddTail(*s);
  ASSERT_EQ(e.CheckContour(), 0);
  const double d = -0.5 * r0;
  e.OffsetContour(d);
  e.SplitAndSelect(d);
  for (const CSpan* piece : Spans(e.m_lstPasses)) {
    double nearest = HUGE_VAL;
    for (double t : {0.0, 0.5, 1.0}) {
      for (const CSpan* s : Spans(given)) nearest = std::min(nearest, DistanceTo(*s, piece->PointAt(t)));
    }
    EXPECT_LT(nearest, 2.0 * std::fabs(d)) << "piece at " << piece->m_ptStart.x << ", " << piece->m_ptStart.y;
  }
}

// A slot exactly as wide as twice the distance, as a slot cut with a tool
// of its width: the pass runs out along its middle to its end and back.
// Drawn in short lines, the ways out and back meet at every point where
// the lines meet, each piece's end both at the next piece's start and at
// the start of the piece running straight back over it, exactly or (the
// two sides divided from opposite ends) within roundings.
TEST_F(OffsetFineContourTest, SlotAsWideAsTwiceTheDistanceIsCutOutAndBack) {
  const struct {
    double width, step;  // step 0: each side one line
    bool bMitred = false;
    bool bRoundEnd = false;  // the bar's end a half circle
  } cases[] = {{10.0, 0.0}, {10.0, 2.0},       {10.0, 2.5},       {10.0, 1.0},
               {9.0, 2.0},  {10.0, 0.0, true}, {10.0, 2.0, true}, {10.0, 2.0, false, true},
               {10.0, 1.7, false, true}, {10.0, 2.0, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " mm in lines of " + std::to_string(c.step) + (c.bMitred ? ", mitred" : "") +
                 (c.bRoundEnd ? ", round end" : ""));
    // A square of side 100 mm with a bar 150 mm long off its right side,
    // the list starting halfway up its left side.
    const double d = 0.5 * c.width, low = 50.0 - d, high = 50.0 + d, far = c.bRoundEnd ? 250.0 - d : 250.0;
    const std::vector<C3dPoint> corners = {{0.0, 50.0}, {0.0, 0.0},    {100.0, 0.0},   {100.0, low}, {far, low},
                                           {far, high}, {100.0, high}, {100.0, 100.0}, {0.0, 100.0}, {0.0, 50.0}};
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bRollCorners = c.bMitred ? 0 : 1;
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
      const C3dPoint& a = corners[i];
      const C3dPoint& b = corners[i + 1];
      if (c.bRoundEnd && i == 4) {
        AddSpan(e.m_lstContour, CSpan(quadrel::kArcCCW, a, C3dPoint(far, 50.0), b), 1);
        continue;
      }
      const int lines = c.step > 0.0 ? static_cast<int>(std::ceil(a.Distance(b) / c.step)) : 1;
      for (int k = 0; k < lines; ++k) {
        const double t0 = static_cast<double>(k) / lines, t1 = static_cast<double>(k + 1) / lines;
        AddSpan(e.m_lstContour, CSpan(a + (b - a) * t0, k + 1 == lines ? b : a + (b - a) * t1), 1);
      }
    }
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(-d);
    ASSERT_GT(e.SplitAndSelect(-d), 0);
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
    double length = 0.0, farthest = 0.0;
    for (const CSpan* piece : Spans(e.m_lstPasses)) {
      length += piece->GetLength();
      farthest = std::max({farthest, piece->m_ptStart.x, piece->m_ptEnd.x});
    }
    // Round the square, its corners at the bar rolled or mitred, and the
    // bar's middle twice over (mitred, from the square's side on).
    const double round = 4.0 * (100.0 - 2.0 * d);
    EXPECT_NEAR(length, c.bMitred ? round + 2.0 * 150.0 : round - 2.0 * d + kPi * d + 2.0 * (150.0 - d), 1e-6);
    EXPECT_NEAR(farthest, 250.0 - d, 1e-9);
  }
}

// A stroke of a 2 mm italic letter as wide as the tool to within a tenth of
// a micrometre along 30 µm (the glyph's chords, its two sides joined into
// one band). Offset by about the tool's radius, the offsets of the two
// sides lie within the selection's tolerance of each other there, one kept
// and the other not. No pass is left open: a small loop where the stroke
// is a hair wider, else nothing, never the one side's way alone.
TEST_F(OffsetFineContourTest, StrokeAsWideAsTheToolLeavesNoWayOpen) {
  const std::initializer_list<C3dPoint> band = {
      {0.059947, 0.412819}, {0.061064, 0.440213}, {0.062926, 0.468564}, {0.065532, 0.497872}, {0.068883, 0.528777},
      {0.072979, 0.561915}, {0.077819, 0.597287}, {0.083404, 0.634894}, {0.093298, 0.693032}, {0.284840, 0.674947},
      {0.276596, 0.617872}, {0.271596, 0.581064}, {0.266809, 0.544681}, {0.262234, 0.508723}, {0.257872, 0.473191},
      {0.254521, 0.439521}, {0.252128, 0.408298}};
  for (const bool bMitred : {false, true}) {
    for (const double d : {0.09720, 0.09722, 0.097222, 0.097225, 0.097226, 0.09723}) {
      SCOPED_TRACE(std::to_string(d) + (bMitred ? " mitred" : " rolled"));
      COffsetEngine e;
      e.m_bNoProgress = 1;
      e.m_bRollCorners = bMitred ? 0 : 1;
      AddPolygon(e.m_lstContour, band, 1);
      ASSERT_EQ(e.CheckContour(), 0);
      e.OffsetContour(d);
      e.SplitAndSelect(d);
      EXPECT_EQ(ChainFault(e.m_lstPasses), "");
      ExpectOffsetInvariants("stroke as wide as the tool", e.m_lstContour, e.m_lstPasses, d, true);
    }
  }
}

// A round island whose gap to the plate's side is the tool's width to
// within a tenth of a micrometre: offset by the tool's radius, its offset
// crosses the side's a hair inside, or touches it. Each piece of the
// island's offset lies along its circle, and a run of them from the
// crossing round to where another of them begins was taken for a way out
// and back along that one: the island's offset went with the legs. The
// pass was left open, or closed round the plate as though the island were
// not there (and a pocket's later passes, made from it, ran through the
// island). Now the pass goes round the island, as far from it as the side
// (one loop, or two that touch).
TEST_F(OffsetFineContourTest, IslandAToolsWidthFromTheSideIsGoneRound) {
  const struct {
    double r, radius, width, height, y;  // y: the island's centre
  } plates[] = {{3.699, 6.98, 40.0, 30.0, 15.0},
                {3.3878669225500229, 9.569983282768394, 44.920371795895889, 76.087317034484258, 37.822401467434489}};
  for (const auto& p : plates) {
    for (const double short_ : {1e-4, 3e-5, 1e-5, 0.0, -1e-4}) {
      for (const bool bMitred : {false, true}) {
        SCOPED_TRACE("tool radius " + std::to_string(p.r) + ", gap short of the tool by " + std::to_string(short_) +
                     (bMitred ? ", mitred" : ", rolled"));
        COffsetEngine e;
        e.m_bNoProgress = 1;
        e.m_bRollCorners = bMitred ? 0 : 1;
        e.m_bMultiContour = 1;
        AddPolygon(e.m_lstContour, {{0.0, 0.0}, {p.width, 0.0}, {p.width, p.height}, {0.0, p.height}}, 1);
        const C3dPoint centre(2.0 * p.r - short_ + p.radius, p.y);
        const C3dPoint left(centre.x - p.radius, centre.y), right(centre.x + p.radius, centre.y);
        AddSpan(e.m_lstContour, CSpan(quadrel::kArcCW, left, centre, right), 2);
        AddSpan(e.m_lstContour, CSpan(quadrel::kArcCW, right, centre, left), 2);
        ASSERT_EQ(e.CheckContour(), 0);
        e.OffsetContour(p.r);
        ASSERT_GT(e.SplitAndSelect(p.r), 0);
        EXPECT_EQ(ChainFault(e.m_lstPasses), "");
        // Clear of the contour (the loops round the side and the island may
        // cross where they overlap by the shortfall, within the tolerance).
        double nearest = HUGE_VAL, clearance = HUGE_VAL;
        for (const CSpan* piece : Spans(e.m_lstPasses)) {
          nearest = std::min(nearest, DistanceTo(*piece, C3dPoint(right.x + p.r, right.y)));
          for (const CSpan* k : Spans(e.m_lstContour)) {
            if (k->IsPoint() || (k->IsArc() && k->m_dRadius == 0.0)) continue;
            for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) clearance = std::min(clearance, DistanceTo(*k, piece->PointAt(t)));
          }
        }
        EXPECT_GT(clearance, p.r - kClearance);
        EXPECT_LT(nearest, 1e-9) << "the pass does not go round the island";
      }
    }
  }
}

// A round island in the plate's corner, its gaps to the side and to the
// top both the tool's width to within a few nanometres. Its offset
// touches the side's and passes the top's a hair inside, or crosses them:
// where it touches, two pieces end and two start, and the island's piece
// ending there, 55 mm long, was measured by its depth where it passes the
// top and went as deeper than the side's, the rest of the island's
// offset left open. Every pass now closes and goes round the island.
TEST_F(OffsetFineContourTest, IslandInACornerAToolsWidthFromBothSidesIsGoneRound) {
  const double r = 4.0530160706975629, radius = 13.64254261212611, width = 46.81734057463802,
               height = 56.39733207032003;
  const struct {
    double side, top;  // the gaps over the tool's width
  } gaps[] = {{3e-7, -3e-6}, {0.0, -3e-7}, {-1e-5, -3e-6}, {3e-7, 3e-7}, {-3e-6, -3e-6}};
  for (const auto& g : gaps) {
    for (const bool bMitred : {false, true}) {
      SCOPED_TRACE("gaps over the tool " + std::to_string(g.side) + ", " + std::to_string(g.top) +
                   (bMitred ? ", mitred" : ", rolled"));
      COffsetEngine e;
      e.m_bNoProgress = 1;
      e.m_bRollCorners = bMitred ? 0 : 1;
      e.m_bMultiContour = 1;
      AddPolygon(e.m_lstContour, {{0.0, 0.0}, {width, 0.0}, {width, height}, {0.0, height}}, 1);
      const C3dPoint centre(2.0 * r + g.side + radius, height - 2.0 * r - g.top - radius);
      const C3dPoint left(centre.x - radius, centre.y), right(centre.x + radius, centre.y);
      AddSpan(e.m_lstContour, CSpan(quadrel::kArcCW, left, centre, right), 2);
      AddSpan(e.m_lstContour, CSpan(quadrel::kArcCW, right, centre, left), 2);
      ASSERT_EQ(e.CheckContour(), 0);
      e.OffsetContour(r);
      ASSERT_GT(e.SplitAndSelect(r), 0);
      EXPECT_EQ(ChainFault(e.m_lstPasses), "");
      double nearest = HUGE_VAL, clearance = HUGE_VAL;
      for (const CSpan* piece : Spans(e.m_lstPasses)) {
        nearest = std::min(nearest, DistanceTo(*piece, C3dPoint(centre.x, centre.y - radius - r)));
        for (const CSpan* k : Spans(e.m_lstContour)) {
          if (k->IsPoint() || (k->IsArc() && k->m_dRadius == 0.0)) continue;
          for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) clearance = std::min(clearance, DistanceTo(*k, piece->PointAt(t)));
        }
      }
      EXPECT_GT(clearance, r - kClearance);
      EXPECT_LT(nearest, 1e-9) << "the pass does not go round the island";
    }
  }
}

// The same along a curved slot: a quarter of a ring between radii 45 and
// 55 mm, each side in as many arcs, offset 5 mm inwards, runs along the
// middle circle to 5 mm short of each end and back.
TEST_F(OffsetFineContourTest, CurvedSlotAsWideAsTwiceTheDistanceIsCutOutAndBack) {
  for (const int arcs : {1, 7, 45, 90}) {
    SCOPED_TRACE(std::to_string(arcs) + " arcs a side");
    COffsetEngine e;
    e.m_bNoProgress = 1;
    const C3dPoint centre(0.0, 0.0);
    const auto at = [](double r, double a) { return C3dPoint(r * std::cos(a), r * std::sin(a)); };
    const double quarter = 0.5 * kPi;
    for (int k = 0; k < arcs; ++k) {
      const double a0 = quarter * k / arcs, a1 = quarter * (k + 1) / arcs;
      AddSpan(e.m_lstContour, CSpan(quadrel::kArcCCW, at(55.0, a0), centre, at(55.0, a1)), 1);
    }
    AddSpan(e.m_lstContour, CSpan(at(55.0, quarter), at(45.0, quarter)), 1);
    for (int k = arcs; k > 0; --k) {
      const double a0 = quarter * k / arcs, a1 = quarter * (k - 1) / arcs;
      AddSpan(e.m_lstContour, CSpan(quadrel::kArcCW, at(45.0, a0), centre, at(45.0, a1)), 1);
    }
    AddSpan(e.m_lstContour, CSpan(at(45.0, 0.0), at(55.0, 0.0)), 1);
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(-5.0);
    ASSERT_GT(e.SplitAndSelect(-5.0), 0);
    EXPECT_EQ(ChainFault(e.m_lstPasses), "");
    double length = 0.0;
    for (const CSpan* piece : Spans(e.m_lstPasses)) length += piece->GetLength();
    // The middle circle's quarter less the ends' corners, twice over.
    const double end = std::asin(5.0 / 50.0);
    EXPECT_NEAR(length, 2.0 * 50.0 * (quarter - 2.0 * end), 1e-6);
  }
}

}  // namespace
