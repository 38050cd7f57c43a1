// The passes of a pocket made one after another: from the second on, the
// raw offset is made only of the contour spans the pass before kept pieces
// of. Each pass must be the one the whole contour gives, and the last pass
// must not be used once it no longer stands for the contour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "../src/OffsetClearance.h"
#include "../src/OffsetPassSteps.h"
#include "OffsetTestSupport.h"
#include "testing/OffsetScaleContour.h"

using namespace offsettest;
using namespace offsetscale;

namespace {

class OffsetPassStepTest : public OffsetFixture {};

struct PassResult {
  std::vector<CSpan> pieces;
  long raw = 0;
  long split = 0;  // pieces the split made
  long asked = 0;  // pieces asked of the clearance
  long tails = 0;  // pieces left out unasked as the bits of trimmed spans
  long longs = 0;   // raw spans long enough to be walked along for buried parts
  long looked = 0;  // of those, the ones walked along
  double area = 0.0;
  bool closed = true;
};

PassResult PassAfter(const COffsetEngine& e, const CLinkNode* before);

// One pass at distance -d appended to e's pass list, as the pocket makes
// them; with bAlone the pass list is emptied first, so that no pass before
// it is held.
PassResult MakePass(COffsetEngine& e, double d, bool bAlone) {
  if (bAlone) e.m_lstPasses.RemoveAll();
  const CLinkNode* before = e.m_lstPasses.IsEmpty() ? nullptr : e.m_lstPasses.GetTailNode();
  e.m_lstOffset.RemoveAll();
  e.OffsetContour(-d);
  e.SplitAndSelect(-d);
  e.m_lstOffset.RemoveAll();
  return PassAfter(e, before);
}

// The pass e appended to its pass list after before (null: the whole list).
PassResult PassAfter(const COffsetEngine& e, const CLinkNode* before) {
  PassResult r;
  r.raw = e.GetSplitCounts().raw;
  r.split = e.GetSplitCounts().pieces;
  r.asked = e.GetSplitCounts().asked;
  r.tails = e.GetSplitCounts().tails;
  r.longs = e.GetSplitCounts().longs;
  r.looked = e.GetSplitCounts().looked;
  CLinkList loop;
  for (const CLinkNode* n = before ? before->pNext : e.m_lstPasses.GetHeadNode(); n; n = n->pNext) {
    r.pieces.push_back(*n->pSpan);
    loop.AddTail(*n->pSpan);
    // Chains follow one another: each closes where it began.
    if (n->pNext && n->pSpan->m_ptEnd == n->pNext->pSpan->m_ptStart) continue;
    if (n->pSpan->m_ptEnd != loop.GetHeadNode()->pSpan->m_ptStart) r.closed = false;
    r.area += EnclosedArea(loop);
    loop.RemoveAll();
  }
  return r;
}

// Whether a lies on the line or circle of b.
bool SameCarrier(const CSpan& a, const CSpan& b) {
  constexpr double kOn = 1e-7;
  if (a.m_nType != b.m_nType) return false;
  if (a.IsArc()) {
    return a.m_nDir == b.m_nDir && a.m_ptCentre.Distance(b.m_ptCentre) <= kOn &&
           std::fabs(a.m_dRadius - b.m_dRadius) <= kOn;
  }
  const CSpan line(b.m_ptStart, b.m_ptEnd);
  return std::fabs(line.SignedDistance(a.m_ptStart)) <= kOn && std::fabs(line.SignedDistance(a.m_ptEnd)) <= kOn &&
         std::cos(a.m_dStartAngle - b.m_dStartAngle) > 0.0;
}

// Every piece of a lies on the line or circle of a piece of b offset from
// the same contour span.
void ExpectOnPiecesOfTheSameSpans(const PassResult& a, const PassResult& b) {
  std::multimap<std::pair<int, int>, const CSpan*> byName;
  for (const CSpan& s : b.pieces) byName.emplace(std::make_pair(s.m_nID, s.m_nLine), &s);
  for (const CSpan& s : a.pieces) {
    bool bFound = false;
    const auto range = byName.equal_range(std::make_pair(s.m_nID, s.m_nLine));
    for (auto it = range.first; it != range.second && !bFound; ++it) bFound = SameCarrier(s, *it->second);
    EXPECT_TRUE(bFound) << "piece from " << s.m_ptStart.x << ", " << s.m_ptStart.y << " of span " << s.m_nLine;
  }
}

// A pocket whose outline is the wavy curve with three islands: two circles
// and a square, which the passes round and then swallow.
void AddIslandsPocket(CLinkList& list) {
  AddWavyContour(list, 400);
  const auto circle = [&](double x, double y, double r, int id) {
    const C3dPoint c(x, y), a(x + r, y), b(x - r, y);
    for (const CSpan& half : {CSpan(quadrel::kArcCCW, a, c, b), CSpan(quadrel::kArcCCW, b, c, a)}) {
      list.AddTail(half)->pSpan->m_nID = static_cast<int16_t>(id);
    }
  };
  circle(30.0, 0.0, 10.0, 2);
  circle(-40.0, 20.0, 8.0, 3);
  AddSquare(list, -5.0, -60.0, 15.0, 4);
}

// Whether a is one closed loop of b's pieces, bit for bit, started at
// another of them.
bool SameLoop(const std::vector<CSpan>& a, const std::vector<CSpan>& b) {
  if (a.size() != b.size()) return false;
  for (size_t from = 0; from < b.size(); ++from) {
    bool bSame = true;
    for (size_t k = 0; k < a.size() && bSame; ++k) bSame = a[k] == b[(from + k) % b.size()];
    if (bSame) return true;
  }
  return a.empty();
}

// A square of side 100 mm with a bar 9 mm wide and 150 mm long off its
// right side, in lines of 2 mm, the list starting halfway up its left
// side: once the bar is gone the passes keep pieces of the spans at both
// ends of the list, one run of them through the list's end.
void AddBarredSquare(CLinkList& list) {
  const std::vector<C3dPoint> corners = {{0.0, 50.0},  {0.0, 0.0},     {100.0, 0.0},  {100.0, 45.5}, {250.0, 45.5},
                                         {250.0, 54.5}, {100.0, 54.5}, {100.0, 100.0}, {0.0, 100.0}, {0.0, 50.0}};
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const C3dPoint& a = corners[i];
    const C3dPoint& b = corners[i + 1];
    const int lines = static_cast<int>(std::ceil(a.Distance(b) / 2.0));
    for (int k = 0; k < lines; ++k) {
      const double t0 = static_cast<double>(k) / lines, t1 = static_cast<double>(k + 1) / lines;
      CSpan line(a + (b - a) * t0, k + 1 == lines ? b : a + (b - a) * t1);
      line.m_nID = 1;
      list.AddTail(line);
    }
  }
}

TEST_F(OffsetPassStepTest, PassesFromTheLastPassAreThoseOfTheWholeContour) {
  const struct {
    const char* name;
    void (*add)(CLinkList&);
    bool bIslands;
    // The share of the whole contour's raw spans the passes offset at most.
    double share;
    // The spans kept run through the list's end: a pass made from the pass
    // before starts its loop at that run's first piece, the whole contour's
    // at the list's first.
    bool bStartMoves = false;
  } cases[] = {
      // Small arcs whose offsets reverse or sweep far round: hundreds of
      // them stop keeping pieces as the passes deepen.
      {"fillets", [](CLinkList& l) { AddFilletsContour(l, 2000); }, false, 0.5},
      {"wavy with islands", AddIslandsPocket, true, 0.8},
      {"square with a bar", AddBarredSquare, false, 0.8, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine stepped, whole, held;
    for (COffsetEngine* e : {&stepped, &whole, &held}) {
      e->m_bNoProgress = 1;
      e->m_bMultiContour = c.bIslands ? 1 : 0;
      c.add(e->m_lstContour);
      ASSERT_EQ(e->CheckContour(), 0);
    }
    // The pocket's passes on one engine first (the engine remembers its
    // own last pass only), then each alone on the other.
    std::vector<PassResult> steps;
    for (double d = 3.0; d < 200.0; d += 2.0) {
      steps.push_back(MakePass(stepped, d, false));
      if (steps.back().pieces.empty()) break;
    }
    {
      // The same passes with the contour held, as the roughing holds it,
      // another engine offsetting on the thread now and then (the pass
      // after that one is made from the whole contour: the thread keeps
      // the last pass of one engine).
      const COffsetEngine::CContourHold hold(held);
      for (size_t i = 0; i < steps.size(); ++i) {
        const double d = 3.0 + 2.0 * static_cast<double>(i);
        const bool bOther = i % 5 == 4;
        if (bOther) MakePass(whole, d, true);
        const PassResult h = MakePass(held, d, false);
        if (!bOther) {
          EXPECT_EQ(h.raw, steps[i].raw) << d;
        }
        const bool bSame = c.bStartMoves && bOther ? SameLoop(h.pieces, steps[i].pieces) : h.pieces == steps[i].pieces;
        EXPECT_TRUE(bSame) << d;
      }
    }
    long rawStepped = 0, rawWhole = 0;
    int passes = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
      const double d = 3.0 + 2.0 * static_cast<double>(i);
      SCOPED_TRACE(d);
      const PassResult& a = steps[i];
      const PassResult b = MakePass(whole, d, true);
      ASSERT_EQ(a.pieces.empty(), b.pieces.empty());
      if (b.pieces.empty()) break;
      ++passes;
      rawStepped += a.raw;
      rawWhole += b.raw;
      EXPECT_LE(a.raw, b.raw);
      EXPECT_TRUE(a.closed);
      EXPECT_TRUE(b.closed);
      EXPECT_NEAR(a.area, b.area, 1e-6 * std::fabs(b.area) + 1e-9);
      ExpectOnPiecesOfTheSameSpans(a, b);
    }
    EXPECT_GT(passes, 20);
    // The deeper passes offset fewer spans.
    EXPECT_LT(static_cast<double>(rawStepped), c.share * static_cast<double>(rawWhole));
  }
}

// A pocket's passes made by CPocketPasses, from the contour or from the
// pass before, against each pass made alone from the whole contour: the
// same passes, closed, of the same areas, every piece on the line or
// circle of a piece of the same contour span. Where the pass before is
// small against the contour (the fillets', and those of the others once
// they have shrunk) the passes come from it, never with mitred corners.
TEST_F(OffsetPassStepTest, PocketPassesFromThePassBeforeAreThoseOfTheWholeContour) {
  const struct {
    const char* name;
    void (*add)(CLinkList&);
    bool bIslands;
    // The side of the passes: -1 inside an anticlockwise contour (the
    // check turns an outline with islands clockwise, its islands
    // anticlockwise), 1 the other side.
    double sign;
    bool bRoll;
    double most;     // the passes up to this distance
    int fromPasses;  // at least
  } cases[] = {
      {"fillets", [](CLinkList& l) { AddFilletsContour(l, 2000); }, false, -1.0, true, 200.0, 40},
      {"wavy pocket round islands", AddIslandsPocket, true, 1.0, true, 200.0, 20},
      {"outside the wavy outline, inside its islands", AddIslandsPocket, true, -1.0, true, 60.0, 20},
      {"square with a bar", AddBarredSquare, false, -1.0, true, 200.0, 20},
      {"fillets outwards", [](CLinkList& l) { AddFilletsContour(l, 2000); }, false, 1.0, true, 60.0, 25},
      {"wavy mitred", [](CLinkList& l) { AddWavyContour(l, 400); }, false, -1.0, false, 200.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine pocket, whole;
    for (COffsetEngine* e : {&pocket, &whole}) {
      e->m_bNoProgress = 1;
      e->m_bMultiContour = c.bIslands ? 1 : 0;
      e->m_bRollCorners = c.bRoll ? 1 : 0;
      c.add(e->m_lstContour);
      ASSERT_EQ(e->CheckContour(), 0);
    }
    std::vector<PassResult> passes;
    int fromPasses = 0;
    {
      const COffsetEngine::CContourHold hold(pocket);
      COffsetEngine::CPocketPasses maker(pocket);
      for (double d = 3.0; d < c.most; d += 2.0) {
        const CLinkNode* before = pocket.m_lstPasses.IsEmpty() ? nullptr : pocket.m_lstPasses.GetTailNode();
        const int kept = maker.Make(c.sign * d);
        ASSERT_EQ(pocket.m_nError, 0);
        passes.push_back(PassAfter(pocket, before));
        EXPECT_EQ(static_cast<size_t>(kept), passes.back().pieces.size());
        if (kept == 0) break;
      }
      fromPasses = maker.FromPasses();
    }
    EXPECT_GE(fromPasses, c.fromPasses);
    if (!c.bRoll) {
      EXPECT_EQ(fromPasses, 0);
    }
    EXPECT_GT(passes.size(), 20u);
    for (size_t i = 0; i < passes.size(); ++i) {
      const double d = 3.0 + 2.0 * static_cast<double>(i);
      SCOPED_TRACE(d);
      const PassResult& a = passes[i];
      const PassResult b = MakePass(whole, -c.sign * d, true);
      ASSERT_EQ(a.pieces.empty(), b.pieces.empty());
      EXPECT_TRUE(a.closed);
      EXPECT_NEAR(a.area, b.area, 1e-9 * std::fabs(b.area) + 1e-9);
      ExpectOnPiecesOfTheSameSpans(a, b);
    }
  }
}

// A pass list changed between passes holds no pass to make the next from:
// it comes from the contour, as the whole contour gives it.
TEST_F(OffsetPassStepTest, PocketPassesAfterThePassListChangedComeFromTheContour) {
  COffsetEngine pocket, whole;
  for (COffsetEngine* e : {&pocket, &whole}) {
    e->m_bNoProgress = 1;
    AddFilletsContour(e->m_lstContour, 1000);
    ASSERT_EQ(e->CheckContour(), 0);
  }
  COffsetEngine::CPocketPasses maker(pocket);
  double d = 3.0;
  for (; d < 20.0 && maker.FromPasses() == 0; d += 2.0) ASSERT_GT(maker.Make(-d), 0);
  const int fromPasses = maker.FromPasses();
  ASSERT_EQ(fromPasses, 1);
  pocket.m_lstPasses.RemoveAll();
  ASSERT_GT(maker.Make(-d), 0);
  EXPECT_EQ(maker.FromPasses(), fromPasses);
  const PassResult a = PassAfter(pocket, nullptr);
  const PassResult b = MakePass(whole, d, true);
  EXPECT_TRUE(a.closed);
  EXPECT_EQ(a.pieces, b.pieces);
}

// A join of the pass before moved 20 µm off its pieces' offsets (as, by
// nanometres, where two arcs meet across a short offset between them):
// the next pass comes from the contour, as the whole contour gives it,
// not from that pass.
TEST_F(OffsetPassStepTest, PocketPassAfterAJoinMovedOffItsOffsetsComesFromTheContour) {
  COffsetEngine pocket, whole;
  for (COffsetEngine* e : {&pocket, &whole}) {
    e->m_bNoProgress = 1;
    AddBarredSquare(e->m_lstContour);
    ASSERT_EQ(e->CheckContour(), 0);
  }
  COffsetEngine::CPocketPasses maker(pocket);
  ASSERT_GT(maker.Make(-3.0), 0);
  CLinkNode* n = pocket.m_lstPasses.GetHeadNode();
  for (int i = 0; i < pocket.m_lstPasses.GetCount() / 2; ++i) n = n->pNext;
  ASSERT_TRUE(n->pNext);
  ASSERT_TRUE(n->pSpan->IsLine() && n->pNext->pSpan->IsLine());
  C3dPoint moved = n->pSpan->m_ptEnd;
  moved.x += 0.014;
  moved.y += 0.014;
  for (const auto& [node, from, to] : {std::make_tuple(n, n->pSpan->m_ptStart, moved),
                                       std::make_tuple(n->pNext, moved, n->pNext->pSpan->m_ptEnd)}) {
    CSpan line(from, to);
    line.m_nID = node->pSpan->m_nID;
    line.m_nLine = node->pSpan->m_nLine;
    line.m_nState = node->pSpan->m_nState;
    *node->pSpan = line;
  }
  const CLinkNode* before = pocket.m_lstPasses.GetTailNode();
  ASSERT_GT(maker.Make(-5.0), 0);
  EXPECT_EQ(maker.FromPasses(), 0);
  const PassResult a = PassAfter(pocket, before);
  const PassResult b = MakePass(whole, 5.0, true);
  EXPECT_TRUE(a.closed);
  EXPECT_EQ(a.pieces.size(), b.pieces.size());
  EXPECT_NEAR(a.area, b.area, 1e-9 * std::fabs(b.area));
}

// A circle of many spans about (x, 0), anticlockwise, contour number id:
// lines between its points, or arcs of radius 1 between them bulging
// inwards, whose offsets inwards grow.
void AddRoundContour(CLinkList& list, double radius, int spans, bool bArcs, double x = 0.0, int16_t id = 1) {
  std::vector<C3dPoint> points;
  for (int i = 0; i < spans; ++i) {
    const double a = 2.0 * kPi * i / spans;
    points.emplace_back(x + radius * std::cos(a), radius * std::sin(a), 0.0);
  }
  for (int i = 0; i < spans; ++i) {
    const C3dPoint& from = points[static_cast<size_t>(i)];
    const C3dPoint& to = points[static_cast<size_t>((i + 1) % spans)];
    const double mx = 0.5 * (from.x + to.x) - x, my = 0.5 * (from.y + to.y), m = std::hypot(mx, my);
    const double h = std::sqrt(1.0 - 0.25 * from.Distance(to) * from.Distance(to));
    const C3dPoint centre(x + mx + h * mx / m, my + h * my / m, 0.0);
    list.AddTail(bArcs ? CSpan(quadrel::kArcCW, from, centre, to) : CSpan(from, to))->pSpan->m_nID = id;
  }
}

// e with its corners rolled, round the contour add makes: whether the
// contour passes the check.
bool RollingRound(COffsetEngine& e, const std::function<void(CLinkList&)>& add) {
  e.m_bNoProgress = 1;
  e.m_bRollCorners = 1;
  add(e.m_lstContour);
  return e.CheckContour() == 0;
}

// A slot of that length between the middles of its ends, each end half a
// circle of that radius in 300 lines, each long side in that many lines,
// turned by that angle about the origin; its lines numbered 1.
void AddSlot(CLinkList& l, double length, double radius, double degrees = 0.0, int pieces = 1) {
  const double c = std::cos(degrees * kPi / 180.0), s = std::sin(degrees * kPi / 180.0);
  std::vector<C3dPoint> points;
  for (const double x : {length, 0.0}) {
    for (int i = 0; i < 300 + pieces; ++i) {
      const double a = (x > 0.0 ? -0.5 : 0.5) * kPi + kPi * std::min(i, 300) / 300;
      const double along = i > 300 ? (x > 0.0 ? -1.0 : 1.0) * length * (i - 300) / pieces : 0.0;
      const double px = x + radius * std::cos(a) + along, py = radius * std::sin(a);
      points.emplace_back(px * c - py * s, px * s + py * c, 0.0);
    }
  }
  for (size_t i = 0; i < points.size(); ++i) {
    l.AddTail(CSpan(points[i], points[(i + 1) % points.size()]))->pSpan->m_nID = 1;
  }
}

// The pass after a round pass smaller than the step, or a slot narrower
// than the step's circle, keeps nothing, and is told so without an offset:
// every raw span of it would cross nearly every other near the middle.
// The passes before it are those of the whole contour. A pass is made
// where the region of the pass before holds the disc of the step, however
// narrowly, and outwards round a contour, whose region is not bounded,
// however small the pass before.
TEST_F(OffsetPassStepTest, PassAfterARoundPassSmallerThanTheStepIsToldEmpty) {
  // Circles of radius 30 mm: the pass at 29 mm is a circle of radius 1.
  // The last: a span that leads in, whose pieces the selection keeps
  // however buried, leaves the last pass to be made. Two circles 100 mm
  // apart (a pocket of two bores) end in two small passes, each told. A
  // slot 100 mm long between the middles of its ends, each half a circle
  // of radius 10 mm in 300 lines, ends in a slot 2 mm wide at 9 mm, along
  // an axis or at a slant.
  const auto circles = [](int spans, bool bArcs, bool bLeadIn, int count) {
    return [=](CLinkList& l) {
      AddRoundContour(l, 30.0, spans, bArcs);
      if (bLeadIn) l.GetHeadNode()->pSpan->m_nState |= COffsetEngine::kLeadIn;
      if (count > 1) AddRoundContour(l, 30.0, spans, bArcs, 100.0, 2);
    };
  };
  const auto slot = [](double degrees) { return [=](CLinkList& l) { AddSlot(l, 100.0, 10.0, degrees); }; };
  const struct {
    const char* name;
    std::function<void(CLinkList&)> add;
    bool bMade;  // the pass that keeps nothing made (a raw offset), not told
    double last;
    int passes;
  } cases[] = {{"1 000 lines", circles(1000, false, false, 1), false, 31.0, 14},
               {"600 arcs", circles(600, true, false, 1), false, 31.0, 14},
               {"40 lines", circles(40, false, false, 1), false, 31.0, 14},
               {"1 000 lines, one leading in", circles(1000, false, true, 1), true, 31.0, 14},
               {"two circles of 1 000 lines", circles(1000, false, false, 2), false, 31.0, 14},
               {"a slot", slot(0.0), false, 11.0, 4},
               {"a slot at 3°", slot(3.0), false, 11.0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine pocket, whole;
    for (COffsetEngine* e : {&pocket, &whole}) ASSERT_TRUE(RollingRound(*e, c.add));
    const COffsetEngine::CContourHold hold(pocket);
    COffsetEngine::CPocketPasses maker(pocket);
    int passes = 0;
    for (double d = 3.0; d < 40.0; d += 2.0) {
      SCOPED_TRACE(d);
      const CLinkNode* before = pocket.m_lstPasses.IsEmpty() ? nullptr : pocket.m_lstPasses.GetTailNode();
      const int kept = maker.Make(-d);
      ASSERT_EQ(pocket.m_nError, 0);
      const PassResult b = MakePass(whole, d, true);
      if (kept == 0) {
        EXPECT_DOUBLE_EQ(d, c.last);
        EXPECT_TRUE(b.pieces.empty());
        EXPECT_EQ(maker.GetSplitCounts().raw > 0, c.bMade);
        break;
      }
      ++passes;
      const PassResult a = PassAfter(pocket, before);
      EXPECT_TRUE(a.closed);
      EXPECT_EQ(a.pieces.size(), b.pieces.size());
      EXPECT_NEAR(a.area, b.area, 1e-9 * std::fabs(b.area));
    }
    EXPECT_EQ(passes, c.passes);
  }

  // Passes made however near the step the pass before comes: rectangles
  // whose pass at 3 mm reaches beyond the circle of the step's radius and
  // holds its disc, by 0.1 mm to a micrometre (the pass at 5 mm is 2 mm
  // long), their left sides of 100 lines (the mean of the pieces' starts
  // lies near them); and outwards from a circle of radius 1, of lines or
  // of two half circles, the pass at 0.5 mm smaller than the step to 3 mm
  // (the pass at 3 mm rounds the circle).
  const auto rectangle = [](double wide) {
    return [wide](CLinkList& l) {
      const double high = 10.0 + wide;
      std::vector<C3dPoint> points{C3dPoint(0.0, 0.0), C3dPoint(12.0, 0.0), C3dPoint(12.0, high)};
      for (int i = 0; i < 100; ++i) points.emplace_back(0.0, high * (1.0 - i / 100.0), 0.0);
      for (size_t i = 0; i < points.size(); ++i) {
        l.AddTail(CSpan(points[i], points[(i + 1) % points.size()]))->pSpan->m_nID = 1;
      }
    };
  };
  const struct {
    const char* name;
    std::function<void(CLinkList&)> add;
    double d1, d2, area, within;
  } held[] = {
      {"rectangle 0.2", rectangle(0.2), -3.0, -5.0, 0.4, 1e-6},
      {"rectangle 0.01", rectangle(0.01), -3.0, -5.0, 0.02, 1e-6},
      {"rectangle 0.002", rectangle(0.002), -3.0, -5.0, 0.004, 1e-6},
      {"200 lines", [](CLinkList& l) { AddRoundContour(l, 1.0, 200, false); }, 0.5, 3.0, 16.0 * kPi, 1e-2},
      {"two half circles",
       [](CLinkList& l) {
         const C3dPoint c(0.0, 0.0), a(1.0, 0.0), b(-1.0, 0.0);
         for (const CSpan& half : {CSpan(quadrel::kArcCCW, a, c, b), CSpan(quadrel::kArcCCW, b, c, a)}) {
           l.AddTail(half)->pSpan->m_nID = 1;
         }
       },
       0.5, 3.0, 16.0 * kPi, 1e-9},
  };
  for (const auto& c : held) {
    SCOPED_TRACE(c.name);
    COffsetEngine pocket, whole;
    for (COffsetEngine* e : {&pocket, &whole}) ASSERT_TRUE(RollingRound(*e, c.add));
    COffsetEngine::CPocketPasses maker(pocket);
    ASSERT_GT(maker.Make(c.d1), 0);
    const CLinkNode* before = pocket.m_lstPasses.GetTailNode();
    EXPECT_GT(maker.Make(c.d2), 0);
    const PassResult a = PassAfter(pocket, before);
    const PassResult b = MakePass(whole, -c.d2, true);
    EXPECT_EQ(a.pieces.size(), b.pieces.size());
    EXPECT_NEAR(a.area, b.area, 1e-9 * std::fabs(b.area));
    EXPECT_NEAR(std::fabs(b.area), c.area, c.within);
  }
}

// A bore the tool cannot enter keeps nothing, and is told so from the
// contour alone: every raw span of its offset runs beyond the middle and
// crosses nearly every other there, so that the split grows with the
// square of the spans (1 000 lines 0.01 mm smaller than the tool: 0.14 s).
// So is a slot more than three times as long as it is wide, told by the
// squares, along an axis or at a slant (its box then holds points far
// from it: a slot of 1 000 lines at 3° took 0.2 s; its long sides may be
// lines in a row), however long (the squares beside its long sides are
// done by the sides' lines), and a pair of bores, each told apart. Drawn
// in short lines, a bore's and a slot's ends are joined where their
// offsets cross, those buried whole beside their neighbours dropped, as
// the offsets of a convex run meet: a raw offset of a few spans, which the
// split takes at once, and no telling is needed. The
// offset is made in full where the tool fits however narrowly, where the
// contour's region is not bounded on the side offset (drawn the other way
// round, or one of two chains clockwise beside the other), where it
// crosses itself (one lobe then runs the other way round) and where a span
// leads in (the selection keeps its offsets' pieces however buried).
TEST_F(OffsetPassStepTest, ABoreTheToolCannotEnterIsToldEmptyWithoutASplit) {
  const auto reversed = [](CLinkList& l) {
    std::vector<CSpan> ahead;
    CLinkList round;
    AddRoundContour(round, 2.99, 200, false);
    for (const CLinkNode* n = round.GetHeadNode(); n; n = n->pNext) ahead.push_back(*n->pSpan);
    for (auto s = ahead.rbegin(); s != ahead.rend(); ++s) l.AddTail(CSpan(s->m_ptEnd, s->m_ptStart))->pSpan->m_nID = 1;
  };
  const auto polygon = [](CLinkList& l, const std::vector<C3dPoint>& points, int id) {
    for (size_t i = 0; i < points.size(); ++i) {
      l.AddTail(CSpan(points[i], points[(i + 1) % points.size()]))->pSpan->m_nID = static_cast<int16_t>(id);
    }
  };
  // Slots 5.98 mm wide (AddSlot).
  const auto slot = [](CLinkList& l, double length, double degrees = 0.0, int pieces = 1) {
    AddSlot(l, length, 2.99, degrees, pieces);
  };
  // Told; made; made of a raw offset of a few spans.
  enum Work { kTold, kMade, kFew };
  constexpr long kFewSpans = 16;
  const struct {
    const char* name;
    std::function<void(CLinkList&)> add;
    double d;
    Work work;
    bool bKept;
  } cases[] = {
      {"1 000 lines", [](CLinkList& l) { AddRoundContour(l, 2.99, 1000, false); }, 3.0, kFew, false},
      {"600 arcs", [](CLinkList& l) { AddRoundContour(l, 2.99, 600, true); }, 3.0, kTold, false},
      {"a hexagon", [&](CLinkList& l) {
         polygon(l, {{10, 0}, {5, 8.660254}, {-5, 8.660254}, {-10, 0}, {-5, -8.660254}, {5, -8.660254}}, 1);
       }, 9.0, kTold, false},
      {"a slot 20 mm long", [&](CLinkList& l) { slot(l, 20.0); }, 3.0, kFew, false},
      {"a slot 100 mm long", [&](CLinkList& l) { slot(l, 100.0); }, 3.0, kFew, false},
      {"a slot 100 mm long at 3°", [&](CLinkList& l) { slot(l, 100.0, 3.0); }, 3.0, kFew, false},
      {"a slot 100 mm long at 30°", [&](CLinkList& l) { slot(l, 100.0, 30.0); }, 3.0, kFew, false},
      {"a slot 300 mm long", [&](CLinkList& l) { slot(l, 300.0); }, 3.0, kFew, false},
      {"a slot at 3° whose long sides are 100 lines each", [&](CLinkList& l) { slot(l, 100.0, 3.0, 100); }, 3.0, kTold,
       false},
      {"two bores", [](CLinkList& l) {
         AddRoundContour(l, 2.99, 500, false);
         AddRoundContour(l, 2.99, 500, false, 20.0, 2);
       }, 3.0, kFew, false},
      {"the tool fitting", [](CLinkList& l) { AddRoundContour(l, 3.01, 1000, false); }, 3.0, kMade, true},
      {"the tool fitting a slot 100 mm long", [&](CLinkList& l) { slot(l, 100.0); }, 2.98, kMade, true},
      {"the tool fitting a slot 100 mm long at 3°", [&](CLinkList& l) { slot(l, 100.0, 3.0); }, 2.98, kMade, true},
      {"the tool fitting a slot 300 mm long", [&](CLinkList& l) { slot(l, 300.0); }, 2.98, kMade, true},
      {"drawn clockwise", reversed, 3.0, kMade, true},
      {"beside a clockwise square", [&](CLinkList& l) {
         AddRoundContour(l, 1.0, 40, false);
         polygon(l, {{1.5, 0.5}, {2.5, 0.5}, {2.5, -0.5}, {1.5, -0.5}}, 2);
       }, 3.0, kMade, true},
      {"crossing itself", [&](CLinkList& l) { polygon(l, {{0, 0}, {1, 0.5}, {1, -0.5}, {-2, 1}, {-2, -1}}, 1); }, 3.0,
       kMade, true},
      {"leading in", [](CLinkList& l) {
         AddRoundContour(l, 2.99, 1000, false);
         l.GetHeadNode()->pSpan->m_nState |= COffsetEngine::kLeadIn;
       }, 3.0, kMade, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine e;
    ASSERT_TRUE(RollingRound(e, c.add));
    const PassResult r = MakePass(e, c.d, true);
    ASSERT_EQ(e.m_nError, 0);
    EXPECT_EQ(!r.pieces.empty(), c.bKept);
    // Told: the raw offset left uncut and unasked.
    if (c.work == kFew) {
      EXPECT_LE(r.raw, kFewSpans);
    } else {
      EXPECT_EQ(r.split == r.raw && r.asked == 0, c.work == kTold);
    }
    // The first pass of a pocket, its contour held.
    COffsetEngine pocket;
    ASSERT_TRUE(RollingRound(pocket, c.add));
    const COffsetEngine::CContourHold hold(pocket);
    COffsetEngine::CPocketPasses maker(pocket);
    EXPECT_EQ(maker.Make(-c.d) > 0, c.bKept);
    const COffsetEngine::SplitCounts counts = maker.GetSplitCounts();
    if (c.work == kFew) {
      EXPECT_LE(counts.raw, kFewSpans);
    } else {
      EXPECT_EQ(counts.pieces == counts.raw && counts.asked == 0, c.work == kTold);
    }
  }
}

// In the deeper passes of the wavy pocket the offsets of the spans beside
// those the pass before kept cut the raw offset many times over, so that
// the whole contour's passes ask every piece there but the bits of trimmed
// spans left out unasked. The passes made from the pass before ask the
// runs of pieces between the cuts instead, the contour being simple, and
// their pieces stay on the whole contour's.
TEST_F(OffsetPassStepTest, DeeperPassesOfASimpleContourAskRunsOfPieces) {
  COffsetEngine stepped, whole;
  for (COffsetEngine* e : {&stepped, &whole}) {
    e->m_bNoProgress = 1;
    AddWavyContour(e->m_lstContour, 1000);
    ASSERT_EQ(e->CheckContour(), 0);
  }
  ASSERT_TRUE(offsetsel::ContoursAreSimple(stepped));
  // The pocket on one engine first: the thread keeps one engine's last
  // pass.
  std::vector<PassResult> steps;
  {
    const COffsetEngine::CContourHold hold(stepped);
    for (double d = 3.0; d < 200.0; d += 2.0) {
      steps.push_back(MakePass(stepped, d, false));
      if (steps.back().pieces.empty()) break;
    }
  }
  ASSERT_GT(steps.size(), 20u);
  long stepPieces = 0, stepAsked = 0, wholePieces = 0, wholeAsked = 0, wholeTails = 0;
  for (size_t i = 1; i + 1 < steps.size(); ++i) {
    const double d = 3.0 + 2.0 * static_cast<double>(i);
    SCOPED_TRACE(d);
    const PassResult& a = steps[i];
    const PassResult b = MakePass(whole, d, true);
    EXPECT_TRUE(a.closed);
    EXPECT_NEAR(a.area, b.area, 1e-6 * std::fabs(b.area) + 1e-9);
    stepPieces += a.split;
    stepAsked += a.asked;
    wholePieces += b.split;
    wholeAsked += b.asked;
    wholeTails += b.tails;
  }
  // Alone, every piece is asked but the bits of trimmed spans left out.
  EXPECT_EQ(wholeAsked + wholeTails, wholePieces);
  EXPECT_LT(static_cast<double>(stepAsked), 0.9 * static_cast<double>(stepPieces));
}

// The deeper passes of a fine wavy pocket: most of their long raw spans are
// parts of the pass, which the walk along them for buried parts leaves
// whole at the cost of a few searches each. Once a third of those walked
// along are left whole, only one in many more is, and the passes stay
// closed.
TEST_F(OffsetPassStepTest, DeeperPassesOfAFineContourWalkAlongFewOfTheirLongSpans) {
  COffsetEngine e;
  e.m_bNoProgress = 1;
  AddWavyContour(e.m_lstContour, 6000);
  ASSERT_EQ(e.CheckContour(), 0);
  long longs = 0, looked = 0;
  int passes = 0;
  const COffsetEngine::CContourHold hold(e);
  for (double d = 3.0; d < 200.0; d += 2.0, ++passes) {
    SCOPED_TRACE(d);
    const PassResult r = MakePass(e, d, false);
    if (r.pieces.empty()) break;
    EXPECT_TRUE(r.closed);
    longs += r.longs;
    looked += r.looked;
  }
  EXPECT_GT(passes, 40);
  EXPECT_LT(4 * looked, longs) << looked << " of " << longs;
}

// Simple contours: closed, and meeting nowhere but where one span meets the
// next, islands included; touching, crossing, overlapping or running back
// over a span is not.
TEST_F(OffsetPassStepTest, ContoursAreSimpleOnlyWhereSpansMeetTheirNeighboursAlone) {
  const auto circle = [](CLinkList& l, double x, double y, double r, int id) {
    const C3dPoint c(x, y), a(x + r, y), b(x - r, y);
    for (const CSpan& half : {CSpan(quadrel::kArcCCW, a, c, b), CSpan(quadrel::kArcCCW, b, c, a)}) {
      l.AddTail(half)->pSpan->m_nID = static_cast<int16_t>(id);
    }
  };
  const struct {
    const char* name;
    std::function<void(CLinkList&)> add;
    bool bSimple;
  } cases[] = {
      {"square", [](CLinkList& l) { AddSquare(l, 0.0, 0.0, 10.0, 1); }, true},
      {"circle of two arcs", [&](CLinkList& l) { circle(l, 0.0, 0.0, 5.0, 1); }, true},
      {"wavy", [](CLinkList& l) { AddWavyContour(l, 400); }, true},
      {"fillets", [](CLinkList& l) { AddFilletsContour(l, 400); }, true},
      {"wavy with islands", AddIslandsPocket, true},
      {"bow tie", [](CLinkList& l) { AddPolygon(l, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, 1); }, false},
      {"islands overlapping",
       [](CLinkList& l) {
         AddSquare(l, 0.0, 0.0, 20.0, 1);
         AddSquare(l, 2.0, 2.0, 6.0, 2, true);
         AddSquare(l, 6.0, 6.0, 6.0, 3, true);
       },
       false},
      {"island crossing the outline",
       [&](CLinkList& l) {
         AddSquare(l, 0.0, 0.0, 20.0, 1);
         circle(l, 19.0, 10.0, 3.0, 2);
       },
       false},
      {"island touching the outline",
       [](CLinkList& l) {
         AddSquare(l, 0.0, 0.0, 20.0, 1);
         AddPolygon(l, {{0, 10}, {5, 15}, {10, 10}, {5, 5}}, 2);
       },
       false},
      {"running back over a span",
       [](CLinkList& l) { AddPolygon(l, {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {8, 10}, {0, 10}}, 1); }, false},
      {"along a span further on",
       [](CLinkList& l) {
         AddPolygon(l, {{0, 0}, {10, 0}, {10, 4}, {5, 4}, {5, 1e-7}, {2, 1e-7}, {2, -3}, {0, -3}}, 1);
       },
       false},
      {"out and back", [](CLinkList& l) { AddPolygon(l, {{0, 0}, {10, 0}}, 1); }, false},
      {"round its circle past its neighbour",
       [](CLinkList& l) {
         const auto at = [](double degrees) {
           return C3dPoint(5.0 * std::cos(degrees * kPi / 180.0), 5.0 * std::sin(degrees * kPi / 180.0));
         };
         const C3dPoint c(0.0, 0.0);
         for (const CSpan& s : {CSpan(quadrel::kArcCCW, at(0.0), c, at(300.0)),
                                CSpan(quadrel::kArcCCW, at(300.0), c, at(200.0)), CSpan(at(200.0), at(0.0))}) {
           l.AddTail(s)->pSpan->m_nID = 1;
         }
       },
       false},
      {"many long spans side by side",
       [](CLinkList& l) {
         // A comb of 200 teeth: most spans' boxes overlap most others'
         // along x, too many to ask them all.
         std::vector<C3dPoint> points;
         for (int i = 0; i < 200; ++i) {
           points.emplace_back(i % 2 == 0 ? 0.0 : 100.0, 2.0 * i);
           points.emplace_back(i % 2 == 0 ? 100.0 : 0.0, 2.0 * i);
         }
         points.emplace_back(-1.0, 400.0);
         points.emplace_back(-1.0, 0.0);
         for (size_t i = 0; i < points.size(); ++i) {
           l.AddTail(CSpan(points[i], points[(i + 1) % points.size()]))->pSpan->m_nID = 1;
         }
       },
       false},
      {"open", [](CLinkList& l) { AddPolygon(l, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bMultiContour = 1;
    c.add(e.m_lstContour);
    e.CheckContour();
    EXPECT_EQ(offsetsel::ContoursAreSimple(e), c.bSimple);
  }
}

// The last pass stands for the contour only while the contour, the tuning
// and the pass list are as they were and the next distance lies beyond it
// on the same side; otherwise the whole contour is offset.
TEST_F(OffsetPassStepTest, LastPassIsNotUsedOnceItNoLongerStandsForTheContour) {
  const struct {
    const char* name;
    void (*change)(COffsetEngine&);
    double next;
  } cases[] = {
      {"contour moved", [](COffsetEngine& e) { e.m_lstContour.Transform(CAffine(0.001, 0.0)); }, 9.0},
      {"one span changed",
       [](COffsetEngine& e) {
         CSpan& s = *e.m_lstContour.GetHeadNode()->pNext->pSpan;
         s.m_ptStart.y += 0.5;
         s.CalcAngles();
         CSpan& prev = *e.m_lstContour.GetHeadNode()->pSpan;
         prev.m_ptEnd = s.m_ptStart;
         prev.CalcAngles();
       },
       9.0},
      {"pass list emptied", [](COffsetEngine& e) { e.m_lstPasses.RemoveAll(); }, 9.0},
      {"pass list changed", [](COffsetEngine& e) { e.m_lstPasses.GetTailNode()->pSpan->m_ptEnd.x += 1e-9; }, 9.0},
      {"point tolerance changed", [](COffsetEngine& e) { e.m_dPointCoincident = 0.004; }, 9.0},
      {"nearer distance", [](COffsetEngine&) {}, 5.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    AddFilletsContour(e.m_lstContour, 2000);
    ASSERT_EQ(e.CheckContour(), 0);
    MakePass(e, 3.0, false);
    ASSERT_FALSE(MakePass(e, 7.0, false).pieces.empty());
    c.change(e);
    const PassResult a = MakePass(e, c.next, false);
    COffsetEngine fresh;
    fresh.m_bNoProgress = 1;
    fresh.m_dPointCoincident = e.m_dPointCoincident;
    fresh.m_lstContour.AppendCopies(e.m_lstContour);
    const PassResult b = MakePass(fresh, c.next, true);
    EXPECT_EQ(a.raw, b.raw);
    EXPECT_EQ(a.pieces.size(), b.pieces.size());
    EXPECT_NEAR(a.area, b.area, 1e-9 * std::fabs(b.area));
  }
}

// A pass is noted for the next one to be made from only where its raw
// offset was split as it was made: split at once, or within a scope that
// keeps it untouched; changed before its split, or split once the scope it
// was made in has ended, it is not known again, and the next pass is the
// whole contour's.
TEST_F(OffsetPassStepTest, PassNotedOnlyWhereItsRawOffsetWasSplitAsMade) {
  enum Way { kAtOnce, kChanged, kInScope, kScopeEnded };
  const struct {
    const char* name;
    Way way;
    bool bStepped;
  } cases[] = {
      {"split at once", kAtOnce, true},
      {"changed before its split", kChanged, false},
      {"split within its scope", kInScope, true},
      {"split once its scope ended", kScopeEnded, false},
  };
  const auto engine = [](COffsetEngine& e) {
    e.m_bNoProgress = 1;
    AddFilletsContour(e.m_lstContour, 2000);
    ASSERT_EQ(e.CheckContour(), 0);
  };
  COffsetEngine whole;
  engine(whole);
  const PassResult b = MakePass(whole, 9.0, true);
  ASSERT_FALSE(b.pieces.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    COffsetEngine e;
    engine(e);
    MakePass(e, 3.0, false);
    e.m_lstOffset.RemoveAll();
    if (c.way == kInScope || c.way == kScopeEnded) {
      const offsetpass::CRawOffsetUntouched untouched;
      e.OffsetContour(-7.0);
      if (c.way == kInScope) e.SplitAndSelect(-7.0);
    } else {
      e.OffsetContour(-7.0);
    }
    ASSERT_FALSE(e.m_lstOffset.IsEmpty());
    if (c.way == kChanged) e.m_lstOffset.GetHeadNode()->pSpan->m_ptStart.z += 1e-9;
    if (c.way != kInScope) e.SplitAndSelect(-7.0);
    e.m_lstOffset.RemoveAll();
    const PassResult a = MakePass(e, 9.0, false);
    if (c.bStepped) {
      EXPECT_LT(a.raw, b.raw);
    } else {
      EXPECT_EQ(a.raw, b.raw);
    }
    EXPECT_EQ(a.pieces.size(), b.pieces.size());
    EXPECT_NEAR(a.area, b.area, 1e-9 * std::fabs(b.area));
  }
}

// Within a hold on the contour the next pass is made from the one before;
// once the hold ends the contour may change, and a pass made within a new
// hold is the whole contour's.
TEST_F(OffsetPassStepTest, PassNotedWithinAHoldServesThatHoldOnly) {
  const auto engine = [](COffsetEngine& e) {
    e.m_bNoProgress = 1;
    AddFilletsContour(e.m_lstContour, 2000);
    ASSERT_EQ(e.CheckContour(), 0);
  };
  COffsetEngine e, whole, moved;
  engine(e);
  engine(whole);
  engine(moved);
  moved.m_lstContour.Transform(CAffine(0.001, 0.0));
  std::vector<long> wholeRaw;
  for (double d = 3.0; d < 60.0; d += 2.0) wholeRaw.push_back(MakePass(whole, d, true).raw);
  double last = 0.0;
  {
    const COffsetEngine::CContourHold hold(e);
    bool bFewer = false;
    for (size_t i = 0; i < wholeRaw.size() && !bFewer; ++i) {
      last = 3.0 + 2.0 * static_cast<double>(i);
      const PassResult a = MakePass(e, last, false);
      ASSERT_FALSE(a.pieces.empty());
      bFewer = a.raw < wholeRaw[i];
    }
    EXPECT_TRUE(bFewer);
  }
  e.m_lstContour.Transform(CAffine(0.001, 0.0));
  const COffsetEngine::CContourHold hold(e);
  const PassResult a = MakePass(e, last + 2.0, false);
  const PassResult b = MakePass(moved, last + 2.0, true);
  EXPECT_EQ(a.raw, b.raw);
  EXPECT_EQ(a.pieces.size(), b.pieces.size());
  EXPECT_NEAR(a.area, b.area, 1e-9 * std::fabs(b.area));
}

// A piece named by several contour spans (beyond 65 536 spans) is traced
// back to those its middle lies the pass's distance from: the spans that
// surely lie farther are passed over without their exact distance. They
// must lie farther: lines of every length, arcs both ways round, of sweeps
// from next to nothing to nearly a whole turn, their ends at times off
// their radius, with points anywhere about them and about the limit off
// them.
TEST_F(OffsetPassStepTest, SpansToldFartherLieFarther) {
  std::mt19937 random(20261221);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double sweeps[] = {1e-12, 1e-9, 1e-6, 0.3, kPi / 2, kPi - 1e-7, kPi, kPi + 1e-7, 3.5, 2 * kPi - 1e-6};
  long told[2] = {0, 0};
  for (int round = 0; round < 4000; ++round) {
    const double size = std::pow(10.0, -3.0 + 6.0 * unit(random));
    const C3dPoint centre(200.0 * unit(random) - 100.0, 200.0 * unit(random) - 100.0);
    const double a0 = 2.0 * kPi * unit(random);
    const C3dPoint a(centre.x + size * std::cos(a0), centre.y + size * std::sin(a0));
    const bool bLine = round % 4 == 0;
    CSpan span(centre, a);
    if (!bLine) {
      const double sweep = sweeps[round % 10];
      const int dir = round % 4 == 1 ? quadrel::kArcCW : quadrel::kArcCCW;
      const double turn = dir == quadrel::kArcCW ? -sweep : sweep;
      const double off = round % 4 == 3 ? 1.0 + 0.2 * (unit(random) - 0.5) : 1.0;
      const C3dPoint b(centre.x + off * size * std::cos(a0 + turn), centre.y + off * size * std::sin(a0 + turn));
      span = CSpan(dir, a, centre, b);
      span.m_dRadius = size;
    }
    for (int k = 0; k < 30; ++k) {
      const double limit = size * std::pow(10.0, 3.0 * unit(random) - 2.0);
      const double out = limit * (1.0 + 0.5 * (unit(random) - 0.5)) * (k % 2 == 0 ? 1.0 : -1.0);
      C3dPoint p;
      if (k < 20) {
        const double r = (k < 10 ? 3.0 * size : 2000.0 * size) * unit(random), at = 2.0 * kPi * unit(random);
        p = C3dPoint(a.x + r * std::cos(at), a.y + r * std::sin(at));
      } else if (bLine) {
        // About the limit off the line, beside it or beyond an end.
        const double t = 1.2 * unit(random) - 0.1;
        p = C3dPoint(centre.x + t * (a.x - centre.x) - out * std::sin(a0),
                     centre.y + t * (a.y - centre.y) + out * std::cos(a0));
      } else {
        // About the limit off the arc's circle, within its sweep.
        const double along = a0 + span.GetSweepAngle() * unit(random);
        p = C3dPoint(centre.x + (size + out) * std::cos(along), centre.y + (size + out) * std::sin(along));
      }
      if (!offsetpass::SurelyFartherThan(span, p.x, p.y, limit)) continue;
      ++told[bLine ? 0 : 1];
      EXPECT_GT(offsetpass::DistanceTo(span, p.x, p.y), limit) << round << " " << k;
    }
  }
  EXPECT_GT(told[0], 10000);
  EXPECT_GT(told[1], 30000);
}

// The distance from a point to an arc, within its sweep or beyond its
// ends, is the one to the nearest of many points along it.
TEST_F(OffsetPassStepTest, DistanceToAnArcIsToItsNearestPoint) {
  std::mt19937 random(1221);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  constexpr int kSteps = 4096;
  for (int round = 0; round < 200; ++round) {
    const double size = std::pow(10.0, -2.0 + 4.0 * unit(random));
    const double sweep = round % 3 == 0 ? 1e-6 + 0.01 * unit(random) : 2.0 * kPi * unit(random);
    const double a0 = 2.0 * kPi * unit(random);
    const int dir = round % 2 == 0 ? quadrel::kArcCW : quadrel::kArcCCW;
    const double turn = dir == quadrel::kArcCW ? -sweep : sweep;
    const C3dPoint centre(10.0 * unit(random), 10.0 * unit(random));
    const auto at = [&](double a) { return C3dPoint(centre.x + size * std::cos(a), centre.y + size * std::sin(a)); };
    CSpan arc(dir, at(a0), centre, at(a0 + turn));
    for (int k = 0; k < 10; ++k) {
      const double r = 3.0 * size * unit(random), a = 2.0 * kPi * unit(random);
      const C3dPoint p(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
      double nearest = HUGE_VAL;
      for (int i = 0; i <= kSteps; ++i) nearest = std::min(nearest, p.Distance(at(a0 + turn * i / kSteps)));
      const double distance = offsetpass::DistanceTo(arc, p.x, p.y);
      // The nearest of the points along it lies at most half a step farther.
      const double step = size * sweep / kSteps;
      EXPECT_LE(distance, nearest + 1e-9 * size) << round << " " << k;
      EXPECT_GE(distance, nearest - 0.5 * step - 1e-9 * size) << round << " " << k;
    }
  }
}

}  // namespace
