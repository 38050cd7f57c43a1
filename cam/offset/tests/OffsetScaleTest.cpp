// Offsets of a long wavy contour of lines and arcs: an inward offset keeps
// its distance and encloses the area the curve's offset encloses, pocket
// passes end where the widest inscribed circle does, arcs stay arcs pass
// after pass; and the indexed crossing search splits and keeps exactly what
// the search over every pair of spans does, and the chaining through the
// index of piece starts picks the pieces the walk over the list picks; far
// from the origin an offset keeps what it keeps at it.
#include <gtest/gtest.h>

#include <random>

#include "OffsetTestSupport.h"
#include "offset/SpanIndex.h"
#include "testing/OffsetScaleContour.h"

using namespace offsettest;
using namespace offsetscale;

namespace {

constexpr int kSpans = 1000;
constexpr double kDistance = 1e-6;   // how much nearer than d a pass may come
constexpr double kAreaShare = 1e-3;  // areas agree within 0.1 %

class OffsetScaleTest : public OffsetFixture {};

// Area inside the curve's inward offset at d (Steiner: A − L·d + π·d²,
// valid while the offset has no cusps).
double CurveOffsetArea(double d) {
  const int steps = 200000;
  double length = 0.0;
  for (int i = 0; i < steps; ++i) {
    const double a = 2.0 * kPi * (i + 0.5) / steps;
    const double r = kMean + kWave * std::sin(kWaves * a);
    const double dr = kWave * kWaves * std::cos(kWaves * a);
    length += std::hypot(r, dr) * 2.0 * kPi / steps;
  }
  const double area = kPi * (kMean * kMean + kWave * kWave / 2.0);
  return area - length * d + kPi * d * d;
}

double Nearest(const CLinkList& contour, const C3dPoint& p) {
  double best = 1e30;
  for (const CSpan* k : Spans(contour)) best = std::min(best, DistanceTo(*k, p));
  return best;
}

int CountArcs(const CLinkList& list) {
  int arcs = 0;
  for (const CSpan* s : Spans(list)) arcs += s->IsArc() ? 1 : 0;
  return arcs;
}

TEST_F(OffsetScaleTest, InwardOffsetKeepsDistanceAreaAndArcs) {
  COffsetEngine e;
  e.m_bNoProgress = 1;
  AddWavyContour(e.m_lstContour, kSpans);
  ASSERT_EQ(e.CheckContour(), 0);
  e.OffsetContour(-3.0);
  const int pieces = e.SplitAndSelect(-3.0);
  ASSERT_GT(pieces, 0);
  for (const CSpan* piece : Spans(e.m_lstPasses)) {
    for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      ASSERT_GE(Nearest(e.m_lstContour, piece->PointAt(t)), 3.0 - kDistance) << "piece at " << piece->m_ptStart.x
                                                                              << ", " << piece->m_ptStart.y;
    }
  }
  const double expected = CurveOffsetArea(3.0);
  EXPECT_NEAR(EnclosedArea(e.m_lstPasses), expected, kAreaShare * expected);
  // No flattening: about one piece per contour span, half of them arcs.
  EXPECT_LE(pieces, e.m_lstContour.GetCount() + 4);
  EXPECT_GE(CountArcs(e.m_lstPasses), kSpans / 2 - 4);
}

TEST_F(OffsetScaleTest, PocketPassesEndAtTheInscribedCircle) {
  COffsetEngine e;
  e.m_bNoProgress = 1;
  AddWavyContour(e.m_lstContour, kSpans);
  ASSERT_EQ(e.CheckContour(), 0);
  // 3 mm, then 2 mm steps until nothing is left; the widest inscribed
  // circle has radius 95 (the valleys of the wave), so 46 passes.
  int passes = 0;
  for (double d = 3.0;; d += 2.0) {
    e.m_lstOffset.RemoveAll();
    e.m_lstPasses.RemoveAll();
    e.OffsetContour(-d);
    const int pieces = e.SplitAndSelect(-d);
    if (pieces == 0) break;
    ++passes;
    EXPECT_LE(pieces, e.m_lstContour.GetCount() + 4) << d;
    EXPECT_GT(CountArcs(e.m_lstPasses), 0) << d;
  }
  EXPECT_NEAR(passes, 46, 1);
}

// The spans of from moved by (dx, dy) appended to to.
void AddShifted(const CLinkList& from, double dx, double dy, CLinkList& to) {
  for (const CSpan* s : Spans(from)) to.AddTail(Moved(*s, dx, dy));
}

// Far from the origin, where a float's step is a quarter of a millimetre,
// an offset that cuts much away keeps as many pieces, enclosing the same
// area, as at the origin: the searches that hold positions as floats
// (rounded outwards) change nothing that is kept.
TEST_F(OffsetScaleTest, OffsetFarFromTheOriginKeepsWhatItKeepsThere) {
  constexpr double kFarX = 3e6, kFarY = -1.5e6;
  struct Case {
    bool bFillets;
    int spans;
    double d;
  };
  for (const Case& c : {Case{true, 2000, 3.0}, Case{false, kSpans, 8.0}}) {
    SCOPED_TRACE(c.bFillets ? "fillets" : "wavy");
    CLinkList contour;
    if (c.bFillets) {
      AddFilletsContour(contour, c.spans);
    } else {
      AddWavyContour(contour, c.spans);
    }
    COffsetEngine here, far;
    here.m_bNoProgress = far.m_bNoProgress = 1;
    AddShifted(contour, 0.0, 0.0, here.m_lstContour);
    AddShifted(contour, kFarX, kFarY, far.m_lstContour);
    double areas[2] = {0.0, 0.0};
    int pieces[2] = {0, 0};
    int k = 0;
    for (COffsetEngine* e : {&here, &far}) {
      ASSERT_EQ(e->CheckContour(), 0);
      e->OffsetContour(-c.d);
      pieces[k] = e->SplitAndSelect(-c.d);
      ASSERT_GT(pieces[k], 0);
      for (const CSpan* piece : Spans(e->m_lstPasses)) {
        ASSERT_GE(Nearest(e->m_lstContour, piece->PointAt(0.5)), c.d - kDistance) << k;
      }
      CLinkList back;
      AddShifted(e->m_lstPasses, e == &far ? -kFarX : 0.0, e == &far ? -kFarY : 0.0, back);
      areas[k++] = EnclosedArea(back);
    }
    EXPECT_EQ(pieces[1], pieces[0]);
    EXPECT_NEAR(areas[1], areas[0], 1e-6 * std::fabs(areas[0]));
  }
}

// Every field of the two spans, angles and line equation included, bit
// for bit.
bool Identical(const CSpan& a, const CSpan& b) {
  const auto same = [](const C3dPoint& p, const C3dPoint& q) { return p.x == q.x && p.y == q.y && p.z == q.z; };
  return a.m_nType == b.m_nType && a.m_nDir == b.m_nDir && a.m_nState == b.m_nState && a.m_nID == b.m_nID &&
         a.m_nLine == b.m_nLine && same(a.m_ptStart, b.m_ptStart) && same(a.m_ptCentre, b.m_ptCentre) &&
         same(a.m_ptEnd, b.m_ptEnd) && a.m_dA == b.m_dA && a.m_dB == b.m_dB && a.m_dC == b.m_dC &&
         a.m_dStartAngle == b.m_dStartAngle && a.m_dEndAngle == b.m_dEndAngle && a.m_dRadius == b.m_dRadius;
}

void ExpectIdenticalLists(const CLinkList& fast, const CLinkList& plain, const std::string& name) {
  const std::vector<const CSpan*> f = Spans(fast);
  const std::vector<const CSpan*> p = Spans(plain);
  ASSERT_EQ(f.size(), p.size()) << name;
  for (size_t i = 0; i < f.size(); ++i) ASSERT_TRUE(Identical(*f[i], *p[i])) << name << " span " << i;
}

// The raw offset split and selected through the index, then again with the
// plain search; the split lists and the kept pieces must be the same span
// for span.
void ExpectSameSplitting(const CLinkList& contour, double d, const std::string& name) {
  CLinkList split[2];
  CLinkList kept[2];
  for (int plain = 0; plain < 2; ++plain) {
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_lstContour.AppendCopies(contour);
    e.OffsetContour(d);
    SetPlainOffsetSearch(plain == 1);
    e.SplitAndSelect(d);
    SetPlainOffsetSearch(false);
    split[plain].AppendCopies(e.m_lstOffset);
    kept[plain].AppendCopies(e.m_lstPasses);
  }
  ExpectIdenticalLists(split[0], split[1], name + " split");
  ExpectIdenticalLists(kept[0], kept[1], name + " kept");
}

// A closed contour of random arcs, from barely bent to more than a half
// turn, each way round, with corner arcs where they meet at an angle.
void AddBulgingContour(CLinkList& contour, std::mt19937& random, int n, int id) {
  std::uniform_real_distribution<double> radius(8.0, 16.0);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  std::uniform_real_distribution<double> bulge(-1.5, 1.5);
  std::vector<C3dPoint> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * kPi * (i + 0.5 + jitter(random)) / n;
    const double r = radius(random);
    points.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  CLinkList loop;
  for (int i = 0; i < n; ++i) {
    const C3dPoint& p = points[i];
    const C3dPoint& q = points[(i + 1) % n];
    // The centre on the chord's bisector, as far off it as the bulge says.
    const double t = bulge(random);
    const C3dPoint centre((p.x + q.x) / 2.0 - t * (q.y - p.y), (p.y + q.y) / 2.0 + t * (q.x - p.x), 0.0);
    CSpan arc(t > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW, p, centre, q);
    arc.m_nID = static_cast<int16_t>(id);
    arc.m_nState = COffsetEngine::kOutput;
    loop.AddTail(arc);
  }
  COffsetEngine::InsertCornerArcs(loop);
  contour.Append(loop);
}

// A random star of n lines round the origin, its size times scale, with
// corner arcs: its offsets cross themselves at the spikes.
void AddStarContour(CLinkList& contour, std::mt19937& random, int n, double scale = 1.0) {
  std::uniform_real_distribution<double> radius(5.0, 20.0);
  std::uniform_real_distribution<double> jitter(-0.3, 0.3);
  std::vector<C3dPoint> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * kPi * (i + 0.5 + jitter(random)) / n;
    const double r = radius(random) * scale;
    points.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  for (int i = 0; i < n; ++i) {
    CSpan line(points[i], points[(i + 1) % n]);
    line.m_nID = 1;
    line.m_nState = COffsetEngine::kOutput;
    contour.AddTail(line);
  }
  COffsetEngine::InsertCornerArcs(contour);
}

TEST_F(OffsetScaleTest, IndexedSearchMatchesThePlainSearch) {
  std::mt19937 random(20261214);
  for (int shape = 0; shape < 30; ++shape) {
    CLinkList contour;
    AddStarContour(contour, random, 6 + shape % 20);
    for (double d : {-4.0, -1.5, 2.0, 6.0}) {
      ExpectSameSplitting(contour, d, "star" + std::to_string(shape) + "_" + std::to_string(d));
    }
  }
  // The wavy contour of lines and arcs deep inside, where the offsets of
  // the crests loop over each other.
  CLinkList wavy;
  AddWavyContour(wavy, 200);
  for (double d : {-4.0, -9.0, -25.0}) ExpectSameSplitting(wavy, d, "wavy_" + std::to_string(d));
}

TEST_F(OffsetScaleTest, IndexedSearchMatchesThePlainSearchFarOut) {
  // Three million millimetres from the origin, and on stars ten thousand
  // and a billion times as large, the search through the index splits and
  // keeps what the plain search does: the coordinates' rounding there stays
  // far below the reaches by which it passes pairs of spans.
  std::mt19937 random(20261231);
  struct Case {
    const char* what;
    double scale, dx, dy;
  } cases[] = {{"far", 1.0, 3e6, -1.5e6}, {"large", 1e4, 0.0, 0.0}, {"huge", 1e9, 0.0, 0.0}};
  for (const Case& c : cases) {
    for (int shape = 0; shape < 6; ++shape) {
      CLinkList star, contour;
      AddStarContour(star, random, 6 + 3 * shape, c.scale);
      AddShifted(star, c.dx, c.dy, contour);
      for (double d : {-4.0, 2.0}) {
        ExpectSameSplitting(contour, d * c.scale,
                            std::string(c.what) + " star" + std::to_string(shape) + "_" + std::to_string(d));
      }
    }
  }
}

TEST_F(OffsetScaleTest, IndexedSearchMatchesThePlainSearchOnArcs) {
  // Arcs of every sweep, alone and as two contours in one list, whose
  // offsets cross as arcs and lines do not.
  std::mt19937 random(31);
  for (int shape = 0; shape < 16; ++shape) {
    CLinkList contour;
    AddBulgingContour(contour, random, 5 + shape % 7, 1);
    if (shape % 2 == 1) AddBulgingContour(contour, random, 4 + shape % 5, 2);
    for (double d : {-3.0, -1.0, 1.5, 5.0}) {
      ExpectSameSplitting(contour, d, "arcs" + std::to_string(shape) + "_" + std::to_string(d));
    }
  }
}

// A machine whose run is stopped after a number of questions.
class CStoppingMachine : public CFakeMachine {
 public:
  explicit CStoppingMachine(int answers) : m_nLeft(answers) {}
  int CheckCancel() override { return m_nLeft-- > 0 ? 0 : 1; }

 private:
  int m_nLeft;
};

TEST_F(OffsetScaleTest, StoppedSplittingMatchesThePlainSearch) {
  // Stopped part way, both searches leave the same spans, the parts of the
  // spans already cut included.
  CLinkList wavy;
  AddWavyContour(wavy, 200);
  for (const int answers : {3, 40, 150}) {
    CLinkList split[2];
    for (int plain = 0; plain < 2; ++plain) {
      CStoppingMachine machine(answers);
      COffsetEngine e;
      e.m_bNoProgress = 1;
      e.m_pMachine = &machine;
      e.m_lstContour.AppendCopies(wavy);
      e.OffsetContour(-9.0);
      SetPlainOffsetSearch(plain == 1);
      e.SplitAndSelect(-9.0);
      SetPlainOffsetSearch(false);
      split[plain].AppendCopies(e.m_lstOffset);
    }
    ExpectIdenticalLists(split[0], split[1], "stopped after " + std::to_string(answers));
  }
}

TEST_F(OffsetScaleTest, PocketPassesOnOneEngineMatchThePlainSearch) {
  // Pass after pass on the same engines, as a pocket runs: whatever one
  // pass leaves behind must not change the next one. The first passes,
  // where the offsets of the crests start to loop; on the finer contour
  // the selection asks only some pieces of the runs between the cuts.
  struct Case {
    int spans;
    double last;
    int passes;
  };
  for (const Case& c : {Case{200, 20.0, 9}, Case{1000, 10.0, 4}}) {
    COffsetEngine engine[2];
    for (COffsetEngine& e : engine) {
      e.m_bNoProgress = 1;
      AddWavyContour(e.m_lstContour, c.spans);
      ASSERT_EQ(e.CheckContour(), 0);
    }
    int passes = 0;
    for (double d = 3.0; d < c.last; d += 2.0) {
      int pieces[2] = {0, 0};
      for (int plain = 0; plain < 2; ++plain) {
        COffsetEngine& e = engine[plain];
        e.m_lstOffset.RemoveAll();
        e.OffsetContour(-d);
        SetPlainOffsetSearch(plain == 1);
        pieces[plain] = e.SplitAndSelect(-d);
        SetPlainOffsetSearch(false);
      }
      const std::string name = std::to_string(c.spans) + " spans, pass at " + std::to_string(d);
      ASSERT_EQ(pieces[0], pieces[1]) << name;
      ExpectIdenticalLists(engine[0].m_lstOffset, engine[1].m_lstOffset, name + " split");
      ExpectIdenticalLists(engine[0].m_lstPasses, engine[1].m_lstPasses, name + " kept");
      passes += pieces[0] > 0 ? 1 : 0;
    }
    EXPECT_EQ(passes, c.passes);
  }
}

// The pieces of a few pocket passes of the wavy contour, their contour
// numbers mixed and other pieces from the same starts under the same or
// another number, so that equal distances meet both tie rules; chained with
// the index and with the walk over the list.
TEST_F(OffsetScaleTest, IndexedChainingMatchesTheWalk) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> number(1, 3);
  CLinkList pieces;
  {
    COffsetEngine e;
    e.m_bNoProgress = 1;
    AddWavyContour(e.m_lstContour, 400);
    for (double d : {-3.0, -5.0, -7.0, -30.0}) {
      e.OffsetContour(d);
      e.SplitAndSelect(d);
      e.m_lstOffset.RemoveAll();
    }
    for (const CSpan* s : Spans(e.m_lstPasses)) {
      CSpan piece(*s);
      piece.m_nID = static_cast<int16_t>(number(random));
      pieces.AddTail(piece);
      // Another piece from the same start, under the same number or
      // another one.
      const int twin = number(random);
      if (twin < 3) {
        CSpan other(piece.m_ptStart, piece.GetMidPoint());
        other.m_nState = piece.m_nState;
        other.m_nID = static_cast<int16_t>(twin == 1 ? piece.m_nID : piece.m_nID % 3 + 1);
        pieces.AddTail(other);
      }
    }
  }
  for (int routine = 0; routine < 2; ++routine) {
    CLinkList chained[2];
    for (int plain = 0; plain < 2; ++plain) {
      COffsetEngine e;
      e.m_bNoProgress = 1;
      e.m_bMultiContour = 1;
      AddWavyContour(e.m_lstContour, 400);
      e.m_lstPasses.AppendCopies(pieces);
      SetPlainOffsetSearch(plain == 1);
      if (routine == 0) {
        e.SortPasses(&chained[plain]);
      } else {
        e.RenumberPassChains();
        chained[plain].AppendCopies(e.m_lstPasses);
      }
      SetPlainOffsetSearch(false);
    }
    const std::vector<const CSpan*> fast = Spans(chained[0]);
    const std::vector<const CSpan*> plain = Spans(chained[1]);
    ASSERT_EQ(fast.size(), plain.size()) << routine;
    ASSERT_GT(fast.size(), 10u);
    for (size_t i = 0; i < fast.size(); ++i) ASSERT_TRUE(*fast[i] == *plain[i]) << routine << " span " << i;
  }
}

// The pieces chained by SortPasses (with bOwnContour, by
// RenumberPassChains, which prefers a piece of the contour just left)
// through the index of starts (into chained[0]) and by the walk over the
// whole list (chained[1]).
void ChainThroughIndexAndWalk(const CLinkList& pieces, CLinkList (&chained)[2], bool bOwnContour = false) {
  for (int plain = 0; plain < 2; ++plain) {
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bMultiContour = 1;
    e.m_lstPasses.AppendCopies(pieces);
    SetPlainOffsetSearch(plain == 1);
    if (bOwnContour) {
      e.RenumberPassChains();
      chained[plain].AppendCopies(e.m_lstPasses);
    } else {
      e.SortPasses(&chained[plain]);
    }
    SetPlainOffsetSearch(false);
  }
}

// The pieces chained through the index and by the walk alike, where the
// nearest start wins and where the contour just left wins; the number of
// pieces chained.
int ExpectChainedAlike(const CLinkList& pieces, const std::string& name) {
  int count = 0;
  for (const bool bOwnContour : {false, true}) {
    CLinkList chained[2];
    ChainThroughIndexAndWalk(pieces, chained, bOwnContour);
    ExpectIdenticalLists(chained[0], chained[1], bOwnContour ? name + ", own contour" : name);
    count = chained[0].GetCount();
  }
  return count;
}

TEST_F(OffsetScaleTest, IndexedChainingMatchesTheWalkOnScatteredStarts) {
  // Pieces from one shared start, along one line, in a cluster far away and
  // one alone farther still: the search for the nearest start must reach
  // across empty space and settle ties as the walk over the list does.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> number(1, 3);
  CLinkList pieces;
  const auto add = [&](const C3dPoint& start) {
    const double a = 2.0 * kPi * unit(random);
    const double length = 0.5 + 20.0 * unit(random);
    CSpan piece(start, C3dPoint(start.x + length * std::cos(a), start.y + length * std::sin(a), 0.0));
    piece.m_nID = static_cast<int16_t>(number(random));
    piece.m_nState = COffsetEngine::kOutput;
    pieces.AddTail(piece);
  };
  // First a chain whose pieces follow each other in the list, led there by
  // the first piece, and before it pieces from two of its joins: the piece
  // after the one taken starts where that one ends, yet the earlier piece
  // from the same point comes first.
  const auto line = [&](double x0, double y0, double x1, double y1, int id) {
    CSpan piece(C3dPoint(x0, y0, 0.0), C3dPoint(x1, y1, 0.0));
    piece.m_nID = static_cast<int16_t>(id);
    piece.m_nState = COffsetEngine::kOutput;
    pieces.AddTail(piece);
  };
  line(-5.0, -50.0, 0.0, -50.0, 1);
  line(3.0, -50.0, 3.0, -49.0, 2);
  line(7.0, -50.0, 7.0, -51.0, 3);
  for (int k = 0; k < 10; ++k) line(k, -50.0, k + 1.0, -50.0, 1);
  for (int i = 0; i < 60; ++i) {
    if (i % 3 == 0) add(C3dPoint(0.0, 0.0, 0.0));
    if (i % 3 == 1) add(C3dPoint(1000.0 * unit(random), 0.0, 0.0));
    if (i % 3 == 2) add(C3dPoint(5000.0 + 10.0 * unit(random), 5000.0 + 10.0 * unit(random), 0.0));
  }
  add(C3dPoint(-1e5, 3.0, 0.0));
  // Starts a float cannot hold: the index keeps them in one cell and asks
  // them every time.
  line(3e30, 5.0, 3.1e30, 5.0, 2);
  line(-2e31, 1.0, -2e31, 1e20, 1);
  CLinkList chained[2];
  ChainThroughIndexAndWalk(pieces, chained);
  ExpectIdenticalLists(chained[0], chained[1], "scattered");
  EXPECT_GT(chained[0].GetCount(), 60);
}

TEST_F(OffsetScaleTest, IndexedChainingMatchesTheWalkOnThousandsOfStarts) {
  // Thousands of pieces: chains along rings, and pairs of pieces one after
  // the other in the list, the second starting where the first ends, with a
  // piece earlier in the list that starts there too, a hair away, or a hair
  // away along x alone. Where it starts there, the walk takes it before the
  // second of the pair. The pairs lie near the origin and also far from it,
  // crowded along x within a few of a float's steps there, which are
  // coarser than a hair, and across 2^24, where the step doubles. The
  // earlier pieces come just before their pairs, or all of them ahead of
  // the rings, far from their pairs in the list.
  for (const bool bAhead : {false, true}) {
    SCOPED_TRACE(bAhead ? "earlier pieces ahead" : "earlier pieces beside their pairs");
    std::mt19937 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    CLinkList pieces, ahead;
    const auto add = [&](CLinkList& to, const C3dPoint& start, const C3dPoint& end, int id) {
      CSpan piece(start, end);
      piece.m_nID = static_cast<int16_t>(id);
      piece.m_nState = COffsetEngine::kOutput;
      to.AddTail(piece);
    };
    for (int ring = 0; ring < 4; ++ring) {
      const double r = 20.0 + 7.0 * ring;
      constexpr int kSteps = 1000;
      for (int k = 0; k < kSteps; ++k) {
        const double a = 2.0 * kPi * k / kSteps, b = 2.0 * kPi * (k + 1) / kSteps;
        add(pieces, C3dPoint(r * std::cos(a), r * std::sin(a), 0.0), C3dPoint(r * std::cos(b), r * std::sin(b), 0.0),
            ring + 1);
      }
    }
    for (int i = 0; i < 700; ++i) {
      const double far[] = {1e6, -3e6, 16777216.0 - 1.0 - 3e-5};
      const double x = i < 400 ? 200.0 * unit(random) : far[(i / 3) % 3] + 0.01 * (i % 7);
      const C3dPoint p(x, 200.0 * unit(random), 0.0);
      const C3dPoint join(p.x + 1.0, p.y, 0.0);
      const double hair = i % 3 == 0 ? 0.0 : 3e-5;
      const C3dPoint other(join.x + hair, join.y + (i % 3 == 2 ? 1.0 : hair), 0.0);
      add(bAhead ? ahead : pieces, other, C3dPoint(other.x, other.y - 1.0, 0.0), 1);
      add(pieces, p, join, 1);
      add(pieces, join, C3dPoint(join.x + 1.0, join.y, 0.0), 1);
    }
    ahead.Append(pieces);
    ASSERT_GT(ahead.GetCount(), 4096);
    EXPECT_GT(ExpectChainedAlike(ahead, "thousands"), 1000);
  }
}

TEST_F(OffsetScaleTest, IndexedChainingMatchesTheWalkWhereStartsPairAcrossCells) {
  // 5000 starts over a square of 100 mm: the index's cells are 2 mm wide,
  // their sides on the even millimetres. Pairs of pieces, the second
  // starting where the first ends, and earlier in the list a piece that
  // starts a few micrometres away across a side of a cell, along x or y,
  // or across its corner; near the origin, where a float keeps each start
  // on its side. Where the piece of the contour just left wins within the
  // walk's stop, the walk takes that one: no search may take the second of
  // the pair as alone at its start. Chained where the nearest start wins
  // too.
  for (const bool bAhead : {false, true}) {
    SCOPED_TRACE(bAhead ? "earlier pieces ahead" : "earlier pieces beside their pairs");
    CLinkList pieces, ahead;
    const auto add = [&](CLinkList& to, const C3dPoint& start, const C3dPoint& end) {
      CSpan piece(start, end);
      piece.m_nID = 1;
      piece.m_nState = COffsetEngine::kOutput;
      to.AddTail(piece);
    };
    add(pieces, C3dPoint(0.0, 0.0, 0.0), C3dPoint(1.0, 0.0, 0.0));
    add(pieces, C3dPoint(100.0, 100.0, 0.0), C3dPoint(99.0, 100.0, 0.0));
    for (const double r : {30.0, 40.0}) {
      constexpr int kSteps = 1839;
      for (int k = 0; k < kSteps; ++k) {
        const double a = 2.0 * kPi * k / kSteps, b = 2.0 * kPi * (k + 1) / kSteps;
        add(pieces, C3dPoint(50.0 + r * std::cos(a), 50.0 + r * std::sin(a), 0.0),
            C3dPoint(50.0 + r * std::cos(b), 50.0 + r * std::sin(b), 0.0));
      }
    }
    for (int i = 0; i < 400; ++i) {
      // Each pair at a place of its own, well apart from the others.
      const double side = 2.0 * (1 + i % 7), along = 20.013 + 0.05 * (i / 7);
      const double corner = 20.0 + 2.0 * ((i / 7) / 3);
      constexpr double kHair = 3e-6;
      C3dPoint join, near;
      if ((i / 7) % 3 == 0) {  // across a side along x
        join = C3dPoint(side - kHair, along, 0.0);
        near = C3dPoint(side + kHair, along + kHair, 0.0);
      } else if ((i / 7) % 3 == 1) {  // across a side along y
        join = C3dPoint(along, side - kHair, 0.0);
        near = C3dPoint(along + kHair, side + kHair, 0.0);
      } else {  // across a corner
        join = C3dPoint(side - kHair, corner - kHair, 0.0);
        near = C3dPoint(side + kHair, corner + kHair, 0.0);
      }
      // The pair runs along the side it meets (across a corner, along x),
      // so that the pairs of one row do not lead on into each other.
      const bool bAlongY = (i / 7) % 3 == 0;
      const double ux = bAlongY ? 0.0 : 1.0, uy = bAlongY ? 1.0 : 0.0;
      add(bAhead ? ahead : pieces, near, C3dPoint(near.x - uy, near.y - ux, 0.0));
      add(pieces, C3dPoint(join.x - ux, join.y - uy, 0.0), join);
      add(pieces, join, C3dPoint(join.x + ux, join.y + uy, 0.0));
    }
    // A crowded cell: 30 such pairs on one line across it, each near piece
    // a few micrometres along that line, and between it and its pair in the
    // list a piece starting farther along x in the cell.
    for (int i = 0; i < 30; ++i) {
      const C3dPoint join(31.0, 30.05 + 0.06 * i, 0.0), near(31.0, join.y + 5e-6, 0.0);
      add(bAhead ? ahead : pieces, near, C3dPoint(near.x - 1.0, near.y + 0.5, 0.0));
      add(pieces, C3dPoint(31.9, join.y + 0.03, 0.0), C3dPoint(31.9, join.y + 0.5, 0.0));
      add(pieces, C3dPoint(join.x - 1.0, join.y, 0.0), join);
      add(pieces, join, C3dPoint(join.x + 1.0, join.y, 0.0));
    }
    ahead.Append(pieces);
    ASSERT_EQ(ahead.GetCount(), 5000);
    ExpectChainedAlike(ahead, "across cells");
  }
}

}  // namespace
