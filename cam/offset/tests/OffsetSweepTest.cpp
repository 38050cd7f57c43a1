// A seeded sweep over random star-shaped contours: every offset holds the
// offset invariants, and offsetting a contour by d gives the same passes as
// offsetting the reversed contour by −d (the two ways round the loop); on
// contours of lines, arcs and fine runs of short lines, every pass is the
// offset itself: closed, on its side of the contour, and at the distance
// from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "OffsetTestSupport.h"
#include "testing/OffsetScaleContour.h"

using namespace offsettest;

namespace {

class OffsetSweepTest : public OffsetFixture {};

struct Summary {
  int pieces = 0;
  double length = 0.0;
  C3dRect extent;
};

Summary OffsetOf(const std::vector<C3dPoint>& points, double d, bool bReverse, const std::string& name) {
  COffsetEngine e;
  e.m_bNoProgress = 1;
  for (size_t i = 0; i < points.size(); ++i) {
    const size_t j = (i + 1) % points.size();
    CSpan line = bReverse ? CSpan(points[j], points[i]) : CSpan(points[i], points[j]);
    line.m_nID = 1;
    if (bReverse) {
      e.m_lstContour.AddHead(line);
    } else {
      e.m_lstContour.AddTail(line);
    }
  }
  EXPECT_EQ(e.CheckContour(), 0);
  e.OffsetContour(d);
  Summary s;
  s.pieces = e.SplitAndSelect(d);
  ExpectOffsetInvariants(name, e.m_lstContour, e.m_lstPasses, d, true);
  for (const CSpan* piece : Spans(e.m_lstPasses)) s.length += piece->GetLength();
  s.extent = e.m_lstPasses.GetExtent();
  return s;
}

TEST_F(OffsetSweepTest, RandomStarsBothWaysRound) {
  std::mt19937 random(20261214);
  std::uniform_real_distribution<double> radius(8.0, 20.0);
  std::uniform_real_distribution<double> jitter(-0.2, 0.2);
  for (int shape = 0; shape < 20; ++shape) {
    const int n = 5 + shape % 8;
    std::vector<C3dPoint> points;
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * kPi * (i + 0.5 + jitter(random)) / n;
      const double r = radius(random);
      points.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    for (double d : {-3.0, -1.0, 1.0, 4.0}) {
      const std::string name = "star" + std::to_string(shape) + "_" + std::to_string(static_cast<int>(d));
      const Summary forward = OffsetOf(points, d, false, name);
      const Summary backward = OffsetOf(points, -d, true, name + "_reversed");
      EXPECT_NEAR(forward.length, backward.length, 1e-6) << name;
      if (forward.pieces == 0) continue;
      EXPECT_NEAR(forward.extent.low.x, backward.extent.low.x, 1e-6) << name;
      EXPECT_NEAR(forward.extent.high.y, backward.extent.high.y, 1e-6) << name;
      if (d > 0) {
        EXPECT_GT(forward.pieces, 0) << name;  // outside there is always room
      }
    }
  }
}

// A random star of k corners round the origin whose sides are lines, arcs
// bulging either way, or runs of 20 to 80 short lines along a gentle wave
// (a spline as a drawing brings it in); the spans chain anticlockwise.
std::vector<CSpan> FineStar(std::mt19937& random) {
  const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(random); };
  const auto whole = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
  const int k = whole(5, 16);
  const double size = uniform(20.0, 50.0);
  std::vector<C3dPoint> corners;
  for (int i = 0; i < k; ++i) {
    const double a = 2.0 * kPi * (i + uniform(-0.3, 0.3)) / k, r = size * uniform(0.5, 1.0);
    corners.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  std::vector<CSpan> spans;
  for (int i = 0; i < k; ++i) {
    const C3dPoint p = corners[i], q = corners[(i + 1) % k];
    const double c = p.Distance(q), nx = -(q.y - p.y) / c, ny = (q.x - p.x) / c;  // left of travel
    const int kind = whole(0, 2);
    if (kind == 0) {
      spans.emplace_back(p, q);
    } else if (kind == 1) {
      // Sagitta s; outwards (to the right of travel) the arc turns left.
      const double s = c * (whole(0, 1) ? 1.0 : -1.0) * uniform(0.02, 0.15);
      const double r = (c * c / 4.0 + s * s) / (2.0 * std::fabs(s)), off = (s > 0.0 ? 1.0 : -1.0) * (r - std::fabs(s));
      const C3dPoint centre((p.x + q.x) / 2.0 + nx * off, (p.y + q.y) / 2.0 + ny * off);
      spans.emplace_back(s > 0.0 ? quadrel::kArcCCW : quadrel::kArcCW, p, centre, q);
    } else {
      const int m = whole(20, 80), waves = whole(1, 4);
      const double amplitude = c * uniform(0.0, 0.04);
      const auto at = [&](int j) {
        const double f = static_cast<double>(j) / m, o = amplitude * std::sin(kPi * waves * f);
        return C3dPoint(p.x + (q.x - p.x) * f + nx * o, p.y + (q.y - p.y) * f + ny * o);
      };
      for (int j = 0; j < m; ++j) spans.emplace_back(at(j), at(j + 1));
    }
  }
  return spans;
}

// The contour's points, its arcs in chords of at most 0.1 µm rise.
std::vector<C3dPoint> Flattened(const std::vector<CSpan>& spans) {
  std::vector<C3dPoint> points;
  for (const CSpan& s : spans) offsetscale::Flatten(s, 1e-4, points);
  return points;
}

// Whether no two edges of the closed polygon cross or touch, but for
// neighbours at their shared corner; and whether it turns nowhere by
// nearly a half turn (a cusp, where the sides run back along each other).
bool SimpleWithoutCusps(const std::vector<C3dPoint>& pts) {
  const size_t n = pts.size();
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  const auto low = [&](size_t i) { return std::min(pts[i].x, pts[(i + 1) % n].x); };
  const auto high = [&](size_t i) { return std::max(pts[i].x, pts[(i + 1) % n].x); };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return low(a) < low(b); });
  const auto side = [](const C3dPoint& a, const C3dPoint& b, const C3dPoint& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  for (size_t u = 0; u < n; ++u) {
    const size_t i = order[u];
    for (size_t v = u + 1; v < n && low(order[v]) <= high(i); ++v) {
      const size_t j = order[v];
      if ((i + 1) % n == j || (j + 1) % n == i) continue;
      const C3dPoint &a = pts[i], &b = pts[(i + 1) % n], &c = pts[j], &e = pts[(j + 1) % n];
      if (side(a, b, c) * side(a, b, e) <= 0.0 && side(c, e, a) * side(c, e, b) <= 0.0) return false;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const C3dPoint &a = pts[(i + n - 1) % n], &b = pts[i], &c = pts[(i + 1) % n];
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    if (ux * vx + uy * vy < -std::cos(2.0 * kPi / 180.0) * std::hypot(ux, uy) * std::hypot(vx, vy)) return false;
  }
  return true;
}

// How the pass made by offsetting by d strays: points nearer the contour
// than |d| (by at most near), farther (by at most far), on the wrong side
// of it (wrong: inside the region flat bounds and outside every island's,
// for d below 0), and ends that neither meet the next piece's start nor
// close their chain (open); and how many chains it has.
struct Strays {
  double near = 0.0, far = 0.0;
  int wrong = 0, open = 0, chains = 0, pieces = 0;
};

// Each piece is looked at three times, or where told at as many points
// evenly along it.
Strays StraysOf(const CLinkNode* first, const std::vector<CSpan>& contour, const std::vector<C3dPoint>& flat,
                double d, const std::vector<std::vector<C3dPoint>>& islands = {}, int points = 0) {
  std::vector<double> along = {0.0, 0.3, 0.7};
  if (points > 0) {
    along.clear();
    for (int k = 0; k < points; ++k) along.push_back(static_cast<double>(k) / points);
  }
  CClipPolygon region;
  region.AddPoints(flat.data(), static_cast<int>(flat.size()));
  std::vector<CClipPolygon> holes(islands.size());
  for (size_t i = 0; i < islands.size(); ++i) {
    holes[i].AddPoints(islands[i].data(), static_cast<int>(islands[i].size()));
  }
  const auto inside = [&](const C3dPoint& p) {
    const auto within = [&](const CClipPolygon& h) { return h.IsInside(p); };
    return region.IsInside(p) && std::none_of(holes.begin(), holes.end(), within);
  };
  Strays s;
  const CLinkNode* chain = nullptr;
  for (const CLinkNode* n = first; n; n = n->pNext) {
    const CSpan& piece = *n->pSpan;
    ++s.pieces;
    if (!chain) chain = n;
    for (const double t : along) {
      const C3dPoint p = piece.PointAt(t);
      double nearest = HUGE_VAL;
      for (const CSpan& k : contour) nearest = std::min(nearest, DistanceTo(k, p));
      s.near = std::max(s.near, std::fabs(d) - nearest);
      s.far = std::max(s.far, nearest - std::fabs(d));
      if (inside(p) != (d < 0.0)) ++s.wrong;
    }
    if (n->pNext && piece.m_ptEnd == n->pNext->pSpan->m_ptStart) continue;
    if (!(piece.m_ptEnd == chain->pSpan->m_ptStart)) ++s.open;
    ++s.chains;
    chain = nullptr;
  }
  return s;
}

TEST_F(OffsetSweepTest, FineStarsOffsetToTheirDistance) {
  // Inwards and outwards by one distance, and a pocket's passes 2 mm apart
  // made each from the one before: every point of a pass lies at its
  // distance from the contour, on its side, and every pass closes. Nearer
  // than the distance, the selection's tolerance bounds a pass; farther,
  // where pieces were closed across gaps of a micrometre, tenths of one.
  constexpr double kFar = 5e-4;
  std::mt19937 random(20270102);
  int tried = 0;
  for (int shape = 0; tried < 24 && shape < 200; ++shape) {
    const std::vector<CSpan> contour = FineStar(random);
    const double d = std::uniform_real_distribution<double>(0.3, 6.0)(random);
    const std::vector<C3dPoint> flat = Flattened(contour);
    if (!SimpleWithoutCusps(flat)) continue;
    ++tried;
    for (const double sign : {-1.0, 1.0}) {
      COffsetEngine e;
      e.m_bNoProgress = 1;
      for (const CSpan& s : contour) e.m_lstContour.AddTail(s)->pSpan->m_nID = 1;
      ASSERT_EQ(e.CheckContour(), 0);
      std::vector<CSpan> checked;
      for (const CLinkNode* n = e.m_lstContour.GetHeadNode(); n; n = n->pNext) checked.push_back(*n->pSpan);
      const COffsetEngine::CContourHold hold(e);
      COffsetEngine::CPocketPasses passes(e);
      const bool bPocket = sign < 0.0 && tried % 3 == 0;
      for (double x = d; x < 60.0; x += 2.0) {
        const std::string name = "star" + std::to_string(shape) + " at " + std::to_string(sign * x);
        const CLinkNode* before = e.m_lstPasses.IsEmpty() ? nullptr : e.m_lstPasses.GetTailNode();
        if (passes.Make(sign * x) <= 0) break;
        const Strays s = StraysOf(before ? before->pNext : e.m_lstPasses.GetHeadNode(), checked, flat, sign * x);
        EXPECT_LT(s.near, kClearance) << name;
        EXPECT_LT(s.far, kFar) << name;
        EXPECT_EQ(s.wrong, 0) << name;
        EXPECT_EQ(s.open, 0) << name;
        if (!bPocket) break;
      }
    }
  }
  EXPECT_EQ(tried, 24);
}

// A corner of a closed contour: the span from it to the next one is a
// line, or, where a centre is given, an arc about it, clockwise unless
// told.
struct Corner {
  double x, y;
  double cx = 0.0, cy = 0.0;
  bool bArc = false;
  int dir = quadrel::kArcCW;
  Corner(double px, double py) : x(px), y(py) {}
  Corner(double px, double py, double qx, double qy, int way = quadrel::kArcCW)
      : x(px), y(py), cx(qx), cy(qy), bArc(true), dir(way) {}
};

// The closed contour through the corners.
std::vector<CSpan> ContourOf(const std::vector<Corner>& corners) {
  std::vector<CSpan> spans;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Corner& a = corners[i];
    const Corner& b = corners[(i + 1) % corners.size()];
    if (a.bArc) {
      spans.emplace_back(a.dir, C3dPoint(a.x, a.y), C3dPoint(a.cx, a.cy), C3dPoint(b.x, b.y));
    } else {
      spans.emplace_back(C3dPoint(a.x, a.y), C3dPoint(b.x, b.y));
    }
  }
  return spans;
}

// The contour's mirror image in the y axis, drawn the same way round.
std::vector<CSpan> Mirrored(const std::vector<CSpan>& contour) {
  const auto mirror = [](const C3dPoint& p) { return C3dPoint(-p.x, p.y); };
  std::vector<CSpan> mirrored;
  for (auto s = contour.rbegin(); s != contour.rend(); ++s) {
    mirrored.push_back(s->IsArc() ? CSpan(s->m_nDir, mirror(s->m_ptEnd), mirror(s->m_ptCentre), mirror(s->m_ptStart))
                                  : CSpan(mirror(s->m_ptEnd), mirror(s->m_ptStart)));
  }
  return mirrored;
}

// Offsets the plate once, outwards by d (corners rolled unless bMitred),
// as drawn and as its mirror image, and hands check each pass's strays,
// the passes and a name for the messages.
template <class Check>
void OffsetOutwardsBothWays(const std::vector<Corner>& corners, double d, bool bMitred, const std::string& what,
                            const Check& check) {
  const std::vector<CSpan> drawn = ContourOf(corners);
  for (const auto& [contour, way] : {std::pair{drawn, " as drawn"}, std::pair{Mirrored(drawn), " mirrored"}}) {
    const std::string name = what + way;
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bRollCorners = bMitred ? 0 : 1;
    for (const CSpan& s : contour) e.m_lstContour.AddTail(s)->pSpan->m_nID = 1;
    ASSERT_EQ(e.CheckContour(), 0) << name;
    e.OffsetContour(d);
    ASSERT_GT(e.SplitAndSelect(d), 0) << name;
    check(StraysOf(e.m_lstPasses.GetHeadNode(), contour, Flattened(contour), d, {}, 32), e.m_lstPasses, name);
  }
}

TEST_F(OffsetSweepTest, PiecesClosedAcrossAGapKeepTheirCurves) {
  // Two corners of random stars where sides drawn in short lines meet,
  // offset inwards: the pieces of the sides' offsets were left a
  // micrometre apart there, and closing the gap moved the end of a piece
  // a few tens of micrometres long across it (to the middle of the gap, or
  // to the start of the corner's arc after it): the piece turned by a
  // degree, its middle 0.24 µm inside the distance. The two pieces now
  // meet where their line and line, or line and circle, cross, and every
  // point of the pass lies at the distance.
  const struct {
    const char* what;
    double d;
    std::vector<Corner> corners;
  } cases[] = {
      {"line to line",
       0.589722,
       {{13.613061, 0.011488}, {9.402037, 18.437166}, {9.394896, 18.484014}, {9.388052, 18.530862},
        {9.381583, 18.577713}, {9.375565, 18.624566}, {9.370067, 18.671422}, {9.365150, 18.718280},
        {9.360870, 18.765142}, {9.357276, 18.812007}, {9.354409, 18.858877}, {9.352298, 18.905749},
        {9.350967, 18.952626}, {9.350428, 18.999507}, {9.350685, 19.046393}, {9.351733, 19.093282},
        {9.353555, 19.140175}, {9.356127, 19.187072}, {9.359416, 19.233972}, {9.363379, 19.280877},
        {9.367967, 19.327784}, {9.439428, 19.843872}, {8.759805, 20.211084}, {8.374041, 19.791437},
        {8.355131, 19.771934}, {8.336179, 19.752468}, {8.317186, 19.733039}, {8.298154, 19.713645},
        {8.279084, 19.694284}, {8.259976, 19.674957}, {8.240834, 19.655661}, {8.221658, 19.636394},
        {8.202450, 19.617156}, {8.183211, 19.597945}, {8.163944, 19.578760}, {8.144650, 19.559598},
        {8.125330, 19.540459}, {8.105987, 19.521341}, {6.883763, 18.247494}}},
      {"line to a corner's arc",
       0.925055,
       {{25.447082, -1.005412}, {-20.862358, -13.193222}, {-18.081605, -24.677795},
        {-4.918896, -13.594126}, {-0.851884, -26.068663, 15.980926, -45.60569}, {8.199293, -21.019412},
        {10.642923, -12.783183}, {10.606881, -12.634328}, {10.601981, -12.605197}, {10.598286, -12.576401},
        {10.595952, -12.547982}, {10.595113, -12.519978}, {10.595886, -12.492421}, {10.598361, -12.465336},
        {10.602607, -12.438742}, {10.608664, -12.412651}, {10.616548, -12.387067}, {10.626250, -12.361987},
        {10.637731, -12.337400}, {10.650931, -12.313291}, {10.665763, -12.289634}, {10.682115, -12.266398},
        {10.699857, -12.243548}, {10.718835, -12.221042}, {10.738880, -12.198831}, {10.759808, -12.176865},
        {10.781419, -12.155088}, {10.803507, -12.133444}, {11.017870, -11.887423}, {11.036709, -11.503850},
        {11.029006, -11.473941}, {11.004936, -11.383950}, {10.997320, -11.354066}, {10.990264, -11.324337},
        {10.983973, -11.294821}, {10.978640, -11.265570}, {10.974443, -11.236635}, {10.971547, -11.208060},
        {10.970095, -11.179886}, {10.970211, -11.152146}, {10.971996, -11.124870}, {10.975527, -11.098078},
        {10.980856, -11.071785}, {10.988009, -11.045998}, {10.996987, -11.020717}, {11.007762, -10.995935}}},
  };
  // The corners' six places leave the arc's ends a nanometre off its circle.
  constexpr double kNanometre = 1e-6;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<CSpan> contour = ContourOf(c.corners);
    COffsetEngine e;
    e.m_bNoProgress = 1;
    for (const CSpan& s : contour) e.m_lstContour.AddTail(s)->pSpan->m_nID = 1;
    ASSERT_EQ(e.CheckContour(), 0);
    e.OffsetContour(-c.d);
    ASSERT_GT(e.SplitAndSelect(-c.d), 0);
    const Strays s = StraysOf(e.m_lstPasses.GetHeadNode(), contour, Flattened(contour), -c.d);
    EXPECT_LT(s.near, kNanometre);
    EXPECT_LT(s.far, kNanometre);
    EXPECT_EQ(s.wrong, 0);
    EXPECT_EQ(s.open, 0);
  }
}

// One pass at d of the plate contours[0] with the islands after it, made
// on e (set up by the caller) as a pocket's pass, and how it strays (its
// side inside the plate, outside the islands).
void PlatePass(COffsetEngine& e, const std::vector<std::vector<Corner>>& contours, double d, Strays& s) {
  e.m_bNoProgress = 1;
  e.m_bMultiContour = 1;
  std::vector<std::vector<C3dPoint>> islands;
  for (size_t k = 0; k < contours.size(); ++k) {
    const std::vector<CSpan> contour = ContourOf(contours[k]);
    for (const CSpan& span : contour) e.m_lstContour.AddTail(span)->pSpan->m_nID = static_cast<int16_t>(k + 1);
    if (k > 0) islands.push_back(Flattened(contour));
  }
  ASSERT_EQ(e.CheckContour(), 0);
  std::vector<CSpan> checked;
  for (const CLinkNode* n = e.m_lstContour.GetHeadNode(); n; n = n->pNext) checked.push_back(*n->pSpan);
  const COffsetEngine::CContourHold hold(e);
  COffsetEngine::CPocketPasses passes(e);
  ASSERT_GT(passes.Make(d * e.m_nSide), 0);
  s = StraysOf(e.m_lstPasses.GetHeadNode(), checked, Flattened(ContourOf(contours[0])), -d, islands);
}

TEST_F(OffsetSweepTest, PiecesApartAcrossABitTooShortToKeepAreJoinedByALine) {
  // Plates with islands whose offsets leave room for the tool where the
  // offsets of three corners meet nearly at one point: the middle one's
  // bit between the other two is a few micrometres long, shorter than the
  // point tolerance, and is not kept. Where the two arcs beside it were
  // met at the middle of the gap, 2 µm off both circles, each refitted to
  // its moved end, their points lay up to 1.4 µm beyond the distance;
  // where they were met where their circles cross, that point lay
  // 0.73 µm inside the middle corner's distance; where a line beside an
  // arc was turned to meet the arc's end, the line lay up to 2 µm
  // beyond it. They now keep their ways and their ends, and a line across
  // the gap stands for the bit (within a nanometre of the distance).
  const struct {
    const char* what;
    double d;
    std::vector<std::vector<Corner>> contours;  // the plate first
    int chains;
  } cases[] = {
      {"met at the middle",
       3.239822,
       {{{26.973631, -2.316610}, {-12.234376, 28.296069}, {-13.768075, -12.607363}},
        {{10.237739, 9.635086},
         {10.178982, 7.609145},
         {8.923856, 7.467060},
         {8.309647, 6.311839},
         {8.070745, 5.809502},
         {6.487363, 7.802428}},
        {{15.169589, -5.001970}, {15.216645, -5.101504}, {11.251861, 1.246370}, {11.337522, 1.247713}}},
       2},
      {"met where the circles cross",
       2.100987,
       {{{21.770284, 0.371468},
         {-23.091845, 28.130656},
         {-23.134346, 28.069204},
         {-23.178499, 28.007981},
         {-2.048658, -31.483678},
         {6.212127, -25.703943},
         {16.919821, -36.816837},
         {29.340049, -9.574122, 18.915839, -9.654637, quadrel::kArcCCW}},
        {{-1.821427, 8.820516, 3.389422, 10.339015, quadrel::kArcCCW},
         {0.668538, 5.642679},
         {-8.684000, 6.017862},
         {-12.541114, 12.514230},
         {-12.551683, 12.588036},
         {-12.573806, 12.813590},
         {-12.587770, 12.885931},
         {-12.819640, 13.256095},
         {-12.869183, 13.313088},
         {-12.914581, 13.371868},
         {-12.953500, 13.433444},
         {0.194907, 13.682652, -8.222020, 14.324006}},
        {{-12.190536, 15.646670},
         {-12.327372, 15.522261},
         {-12.821002, 15.328672},
         {-15.357758, 14.088862},
         {-15.529789, 14.040514}}},
       2},
      {"a line turned to an arc's end",
       2.273957,
       {{{37.566942, -1.048606},
         {-24.362013, 10.752976},
         {-24.337466, 10.623846},
         {-33.461728, 5.608949},
         {10.558670, -33.200907},
         {23.229950, -26.674118, 34.177310, -36.491970},
         {35.428140, -21.840338, 9.866371, -31.586720, quadrel::kArcCCW},
         {19.923893, -6.145764}},
        {{-9.648233, 4.084289, -10.910834, 3.771963},
         {-9.676467, 3.362027, -11.728849, 2.736068},
         {-9.990306, 1.478465},
         {-10.013960, 1.503166},
         {-10.037610, 1.527869}},
        {{-7.157920, -3.989251, -18.221138, -0.285061},
         {-12.501241, -10.453571},
         {-14.427124, -0.959552},
         {-11.014108, -2.247878},
         {-10.327057, -2.873960},
         {-10.192442, -2.930066},
         {-9.112953, -2.993655},
         {-8.969534, -3.028637},
         {-8.834919, -3.084742}}},
       2},
      {"a line turned from an arc's end",
       5.340065,
       {{{21.344949, 1.830753},
         {-27.466756, 0.803099},
         {-26.744546, 0.495240},
         {-15.588504, -4.673744},
         {-15.225988, -4.824595},
         {-26.286460, -18.794413},
         {-25.275858, -19.289760},
         {-24.775649, -19.545806},
         {21.903803, 0.621102},
         {21.843891, 0.756264}},
        {{3.394853, -3.590000},
         {-0.384981, -7.895126},
         {-0.522259, -8.019267},
         {-5.152274, -7.580379},
         {-5.145151, -7.408808},
         {-5.139250, -7.237167},
         {-5.005724, -4.493179},
         {-4.989482, -4.322138, -3.652411, 0.555131},
         {-8.708719, 0.458918}}},
       1},
  };
  constexpr double kNanometre = 1e-6;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    COffsetEngine e;
    Strays s;
    // The pass lies inside the plate, outside the islands, and goes round
    // the spot as one of its chains.
    ASSERT_NO_FATAL_FAILURE(PlatePass(e, c.contours, c.d, s));
    EXPECT_EQ(s.chains, c.chains);
    EXPECT_LT(s.near, kNanometre);
    EXPECT_LT(s.far, kNanometre);
    EXPECT_EQ(s.wrong, 0);
    EXPECT_EQ(s.open, 0);
  }
}

TEST_F(OffsetSweepTest, TinyLoopLeftOpenIsClosedByALine) {
  // A plate with an island, corners mitred, offset by 9.11 mm: the pass is
  // a tiny triangle where three mitres' lines cross nearly at one point,
  // its sides 6.2, 4.7 and 1.7 µm. The 4.7 µm side, under the point
  // tolerance, was not kept, and the other two were left an open chain:
  // its end lies nearer the first piece's end than its start. A line
  // across now closes it.
  const std::vector<std::vector<Corner>> contours = {
      {{19.151108, -1.007106},
       {-11.746203, 6.878728, -12.735898, 1.272440, quadrel::kArcCCW},
       {-18.033299, 3.357505},
       {-6.925712, -17.648823},
       {-1.474390, -18.367493},
       {2.181226, -26.735520},
       {22.240074, -4.112645}},
      {{5.217806, 0.918855, 4.102253, 0.042970}, {5.146459, -0.916857}, {2.675722, -0.177700}, {0.733661, -0.860514}}};
  COffsetEngine e;
  e.m_bRollCorners = 0;
  Strays s;
  ASSERT_NO_FATAL_FAILURE(PlatePass(e, contours, 9.1102, s));
  EXPECT_EQ(s.chains, 1);
  EXPECT_EQ(s.open, 0);
  EXPECT_EQ(s.wrong, 0);
  // Mitres keep the pass farther than the distance, never nearer.
  EXPECT_LT(s.near, kClearance);
  for (const CSpan* piece : Spans(e.m_lstPasses)) EXPECT_LT(piece->m_ptStart.Distance(C3dPoint(2.905, -9.755)), 0.01);
}

// The passes at the distances given of a pocket of the closed contour,
// made one after another (corners mitred where asked), and how each
// strays.
std::vector<Strays> PocketStrays(const std::vector<CSpan>& contour, const std::vector<double>& distances,
                                 bool bMitred = false, int points = 0) {
  std::vector<Strays> strays;
  COffsetEngine e;
  e.m_bNoProgress = 1;
  e.m_bRollCorners = bMitred ? 0 : 1;
  for (const CSpan& span : contour) e.m_lstContour.AddTail(span)->pSpan->m_nID = 1;
  if (e.CheckContour() != 0) return strays;
  std::vector<CSpan> checked;
  for (const CLinkNode* n = e.m_lstContour.GetHeadNode(); n; n = n->pNext) checked.push_back(*n->pSpan);
  const std::vector<C3dPoint> flat = Flattened(contour);
  const COffsetEngine::CContourHold hold(e);
  COffsetEngine::CPocketPasses passes(e);
  for (const double x : distances) {
    const CLinkNode* before = e.m_lstPasses.IsEmpty() ? nullptr : e.m_lstPasses.GetTailNode();
    if (passes.Make(-x) <= 0) break;
    strays.push_back(StraysOf(before ? before->pNext : e.m_lstPasses.GetHeadNode(), checked, flat, -x, {}, points));
  }
  return strays;
}

// A pass made of one closed chain on its side of the contour, nearer than
// its distance by less than near.
void ExpectOneClosedChain(const Strays& s, double near, const std::string& name = {}) {
  EXPECT_LT(s.near, near) << name;
  EXPECT_EQ(s.wrong, 0) << name;
  EXPECT_EQ(s.open, 0) << name;
  EXPECT_EQ(s.chains, 1) << name;
}

TEST_F(OffsetSweepTest, ArcsCollapsedInARowAreBridgedClearOfTheirJoint) {
  // A triangle whose top is rounded by two arcs about 4.7451 mm in radius
  // that meet across a line 1.26 µm long; the contour's check merges the
  // line into them, and they meet at a kink too slight for a corner. At
  // the first arc's radius, the two arcs' offsets shrink to points: the
  // offsets beside them are bridged by arcs about the stretch's two ends,
  // which cross 0.98 µm inside the clearance of the joint between the two
  // arcs. Nothing else cuts them there, and they shared the verdict of the
  // pieces beside them: kept, a one-pass offset and the last pass of a
  // pocket gouged the wall by a micrometre. Asked alone, they go, and a
  // line across closes the pass, within the 10 nm by which the second
  // arc's radius falls short of the distance.
  constexpr double kR = 4.74510241369964736;
  const std::vector<CSpan> contour = ContourOf({
      {12.544087422405674, -2.4929770807028184},
      {4.8028645461810404, 13.001324481595576, 0.1292331428905058, 12.180857283790102, quadrel::kArcCCW},
      {2.9095420173693238, 16.026098430843501},
      {2.9085189402550404, 16.026838168683426, 0.12821592509944013, 12.181605125229931, quadrel::kArcCCW},
      {-2.9211063018711614, 15.817198057703671},
      {-4.9868437236638021, 14.084578605428744},
      {-13.108045439102924, 5.0778919529876712}});
  for (const std::vector<double>& distances : {std::vector<double>{kR}, std::vector<double>{kR - 2.0, kR}}) {
    const std::vector<Strays> strays = PocketStrays(contour, distances);
    ASSERT_EQ(strays.size(), distances.size());
    for (size_t i = 0; i < strays.size(); ++i) {
      const std::string name = std::to_string(distances.size()) + " passes, at " + std::to_string(distances[i]);
      ExpectOneClosedChain(strays[i], 1e-5, name);
      EXPECT_LT(strays[i].far, 1e-6) << name;
    }
  }
}

TEST_F(OffsetSweepTest, ShortRestAtAFreeEndLeavesTheLineBeforeItOnItsWay) {
  // A plate whose lower side runs from a line through a small convex arc
  // into a concave one, offset by 4.7967 mm: the small arc's offset
  // shrinks away, and the line's crosses the concave arc's 0.41 µm before
  // that one ends, where nothing follows it (the next offset starts
  // elsewhere, and the split cuts the two where they cross). The merging
  // of short spans let the line take that rest up whole: its end moved
  // 0.32 µm off its way, the line turned about its other end, and the
  // pass ran up to 0.16 µm farther from the wall than the distance. The
  // rest now stays, for the selection to drop; the pass, four lines, is
  // the distance away.
  const std::vector<CSpan> contour = ContourOf({
      {12.662554783337752, -1.1975446186485355},
      {-4.0657690234118702, -7.7815962692874123},
      {-2.9701667868393842, -11.737800747087828, -0.27498351827583933, -10.99141647054692, quadrel::kArcCCW},
      {-2.8179343728905608, -12.155247768642406},
      {-1.0569514757858447, -16.002964332445394, -0.33240532744097417, -15.671361587222048, quadrel::kArcCCW},
      {-0.31072020300772352, -16.467889839765146, 0.49342725758188205, -19.143370690045309},
      {1.1508139314530359, -16.428100228451253},
      {5.8578186002894874, -15.03463450953401, 11.241664340208347, -21.364018883695042},
      {6.2329649237428937, -14.733797796686336, 10.676138036041324, -23.055893440141691},
      {6.3082904958829769, -14.694017390438312}});
  const std::vector<Strays> strays = PocketStrays(contour, {4.79672338176100654});
  ASSERT_EQ(strays.size(), 1u);
  ExpectOneClosedChain(strays[0], 1e-6);
  EXPECT_LT(strays[0].far, 1e-6);
}

TEST_F(OffsetSweepTest, WayIntoASlotAndBackGoesWhole) {
  // Plates with a keyway 1e-9 mm narrower than twice the distance: the
  // offsets of its two sides lie on one another, and the raw offset runs
  // into the slot and back along one way. Each leg starts or ends at the
  // mouth where the arc about a mouth corner does, and each was measured
  // there on its own, about 1e-9 mm inside the clearance, against the
  // pieces at its own point: one went as deeper than the arc beside it,
  // the other stayed, leading nowhere, and the pass was left open. The
  // legs now go together.
  struct Case {
    const char* what;
    double d;
    std::vector<Corner> corners;
  };
  const std::vector<Case> cases = {
      {"square-bottomed slot, corners rounded",
       3.0334997203604352,
       {{6.5618833741363032, -7.2491801714246407},
        {-15.615315801801032, 11.753421760658144, -15.677812947863684, 4.7201997083473159, quadrel::kArcCCW},
        {-22.6836038959352, 4.0964918261648551},
        {-21.852424874800345, -5.2397160827645397},
        {-31.607303431117938, -6.1081682947139626, -31.511873374559098, -7.1800852056794788, quadrel::kArcCCW},
        {-32.583790285524614, -7.2755152622383186},
        {-32.236648618353804, -11.174779675979098, -31.164731707388288, -11.079349619420258, quadrel::kArcCCW},
        {-31.069301650829448, -12.151266530385774},
        {-21.314423094511859, -11.282814318436351},
        {-21.061347344902774, -14.125484495352703}}},
      {"square-bottomed slot, mouth rounded",
       3.3998819570637568,
       {{35.554102056637788, -2.6325728694721553},
        {-19.614168746696258, -11.305916284791843, -12.242398613457333, -11.950332982999779, quadrel::kArcCCW},
        {-14.617375569089289, -18.958738810180439},
        {-13.812933016955746, -19.231344673847367},
        {-15.848844373396069, -25.239189499568191},
        {-9.4088094013936008, -27.421559503407224},
        {-7.3728980449532786, -21.4137146776864},
        {-5.7896304144202198, -21.950245271067672, -3.4146534587882704, -14.941839443887011, quadrel::kArcCCW},
        {-4.2342860753199156, -22.29618986742274}}},
      {"sharp slot at a slant",
       4.0033972903900583,
       {{14.650674625538176, 0.3671331502049075},
        {26.687180601991926, 6.1136086442996112},
        {34.815410600488931, 9.9941928095134767},
        {31.862262537200746, 11.652440044355416},
        {39.762989479013051, 25.722728223672508},
        {32.781537113738942, 29.642942798693213},
        {24.880810171926633, 15.572654619376122}}},
  };
  for (const Case& c : cases) {
    const std::vector<Strays> strays = PocketStrays(ContourOf(c.corners), {c.d});
    ASSERT_EQ(strays.size(), 1u) << c.what;
    ExpectOneClosedChain(strays[0], 1e-8, c.what);
    EXPECT_LT(strays[0].far, 1e-6) << c.what;
  }
}

TEST_F(OffsetSweepTest, KinkBetweenArcsThatShrinkAwayKeepsItsDistance) {
  // A plate 40 by 30 with a keyway 10 deep cut into its left wall, its
  // mouth rounded, pocketed at 3 mm. The keyway's bottom corners are
  // rounded a little under half its width, a flat of 2 µm between them,
  // which the contour's check merges into a kink too slight for a corner
  // arc. At 3 mm both corners' offsets shrink away, and nothing stood
  // for the kink: in a slot of the tool's width, the way in ran on to
  // where the sides' offsets meet, 1 µm nearer to the kink than the
  // distance; in one a micrometre wider, the sides' offsets ended inside
  // the kink's clearance with nothing to join them, and the pass was left
  // open. The kink's offset, an arc about it, now stands between them.
  struct Case {
    const char* what;
    double width, radius;
  };
  const Case cases[] = {
      {"as wide as the tool", 6.0, 2.999},
      {"a micrometre wider", 6.001, 2.9995},
  };
  for (const Case& c : cases) {
    constexpr double kLow = 12.0, kDeep = 10.0, kMouthLow = 1.0, kMouthHigh = 1.5;
    const double high = kLow + c.width, r = c.radius;
    const std::vector<CSpan> contour = ContourOf({
        {0.0, 0.0},
        {40.0, 0.0},
        {40.0, 30.0},
        {0.0, 30.0},
        {0.0, high + kMouthHigh, -kMouthHigh, high + kMouthHigh},
        {-kMouthHigh, high},
        {r - kDeep, high, r - kDeep, high - r, quadrel::kArcCCW},
        {-kDeep, high - r},
        {-kDeep, kLow + r, r - kDeep, kLow + r, quadrel::kArcCCW},
        {r - kDeep, kLow},
        {-kMouthLow, kLow, -kMouthLow, kLow - kMouthLow},
        {0.0, kLow - kMouthLow}});
    const std::vector<Strays> strays = PocketStrays(contour, {3.0});
    ASSERT_EQ(strays.size(), 1u) << c.what;
    ExpectOneClosedChain(strays[0], 1e-5, c.what);
    EXPECT_LT(strays[0].far, 1e-5) << c.what;
  }
}

TEST_F(OffsetSweepTest, MitreLineJoinedAcrossABitKeepsOutOfTheClearance) {
  // Plates with corners mitred where a mitre's first line ends a fraction
  // of a micrometre from where a concave arc's offset crosses the mitre's
  // second line, the bit of that line between them too short to keep. The
  // join moved the first line's end across the gap to the arc's piece;
  // the mitre's point lies beyond the distance, so the line was free to
  // turn, and it turned into the arc's clearance. A line that a join would
  // turn into the clearance keeps its end, and a line across takes the
  // gap. In the first plate, with a keyway, its pocket's first pass at
  // 10.6254 mm, the turned line came 0.22 µm nearer than the distance; in
  // the second, whose side is a row of arcs, offset once, turned by
  // 0.19 µm at the end of its 0.5 mm, it came 0.17 µm nearer at a tenth of
  // the way back, where the sixteenths on either side lay 0.15 µm inside
  // and passed.
  struct Case {
    const char* what;
    std::vector<Corner> corners;
    double d;
    bool bOnce = false;
  };
  const std::vector<Case> cases = {
      {"keyway",
       {{47.840525809749238, -3.5780331603162372},
        {-5.1499336693519577, 38.832258579109556, -7.7051866623153753, 35.217447121249513, quadrel::kArcCCW},
        {-11.576809911341545, 37.363772621150403},
        {-19.837114472238913, 41.943066931479045, -22.079754230615727, 37.897708374203809, quadrel::kArcCCW},
        {-26.125112787890959, 40.140348132580627},
        {-16.062093864694205, 29.273047503694521},
        {-16.685540864120576, 28.148450187198861, -18.981712281748297, 29.421386872615649},
        {-18.147740790472369, 26.931956709717042},
        {-29.474995892333141, 23.137269889355565},
        {25.380021436133539, -9.3472492329032217}},
       10.625408727076675},
      {"row of arcs",
       {{28.314891650496438, -4.4884857841671666},
        {-12.559908599119565, -26.952896750693156},
        {8.7753376802036733, -25.359271068081668},
        {10.060033565473701, -23.539310719408512, 9.8762294048562449, -23.135105555942353, quadrel::kArcCCW},
        {10.318647635290343, -23.172945918157239, 15.132041510510932, -26.570683297539219},
        {11.175095354741085, -22.205370362869033}},
       1.8542446327982207,
       true}};
  for (const Case& c : cases) {
    const std::vector<CSpan> contour = ContourOf(c.corners);
    if (!c.bOnce) {
      const std::vector<Strays> strays = PocketStrays(contour, {c.d}, true);
      ASSERT_EQ(strays.size(), 1u) << c.what;
      ExpectOneClosedChain(strays[0], 1e-6, c.what);
      continue;
    }
    COffsetEngine e;
    e.m_bNoProgress = 1;
    e.m_bRollCorners = 0;
    for (const CSpan& span : contour) e.m_lstContour.AddTail(span)->pSpan->m_nID = 1;
    ASSERT_EQ(e.CheckContour(), 0) << c.what;
    e.OffsetContour(-c.d);
    ASSERT_GT(e.SplitAndSelect(-c.d), 0) << c.what;
    // Looked at in 32 points a piece: the dip lies near the line's end.
    ExpectOneClosedChain(StraysOf(e.m_lstPasses.GetHeadNode(), contour, Flattened(contour), -c.d, {}, 32), 1e-6,
                         c.what);
  }
}

TEST_F(OffsetSweepTest, MitresAlongEachOtherAcrossASlotGoTogether) {
  // A plate with a keyway whose bottom is a half circle 5e-6 mm smaller
  // in radius than the distance, its mouth's corners sharp, corners
  // mitred: the offsets of the keyway's sides lie 1e-5 mm beyond one
  // another, and so do the mitres' lines at the mouth, each inside the
  // other corner's mitre by the tolerance. One corner's line went, the
  // other's stayed, leading nowhere, and the pass was left open. Both go:
  // the pass runs across the mouth, and the sides' offsets make a loop of
  // their own inside the keyway, as with corners rolled.
  const std::vector<CSpan> contour = ContourOf({
      {19.081639848594129, -2.8593114669462891},
      {-37.818146153220162, -12.401888520739464},
      {-36.421260918316754, -16.812011172481938},
      {-40.471020452108277, -18.094753115141408, -39.482492298776293, -21.215646866442324, quadrel::kArcCCW},
      {-42.603386047223793, -22.204175028782835, -39.482492295922881, -21.215646875450851, quadrel::kArcCCW},
      {-38.49396414259089, -24.336540626751766},
      {-34.444204608799375, -23.053798684092296, -29.089197927697999, -21.35762595685895, quadrel::kArcCCW},
      {-31.88871924378094, -26.22751085037007}});
  const std::vector<Strays> strays = PocketStrays(contour, {3.2737132563622513}, true);
  ASSERT_EQ(strays.size(), 1u);
  EXPECT_EQ(strays[0].open, 0);
  EXPECT_EQ(strays[0].wrong, 0);
  EXPECT_LT(strays[0].near, 1e-5);
}

TEST_F(OffsetSweepTest, ChainsRunningAlongEachOtherRoundTwoNotchesCloseInARing) {
  // A plate with a narrow keyway in a straight side and a notch in
  // another, corners mitred, offset by 4.5565 mm: the mitres of each
  // one's mouth corners run along one line, and so do the offsets of the
  // sides beside it. The pass ran along each line twice, once each way
  // round the mitres: two chains, each running through the other's start
  // at one notch, too short for the joins through a piece's middle, and
  // the pass was left open at both. They are joined where each runs
  // through the other's start, and close.
  const std::vector<CSpan> contour = ContourOf({
      {20.774668541547719, -1.3037006098360009},
      {16.881752617271353, 15.730402588682473},
      {8.3852260870712527, 13.482470230612252, 8.2428586076725416, 14.020577643589435},
      {8.2590750065207885, 13.464191882179481},
      {6.4913204220729703, 13.412668972364935},
      {6.4284706116417469, 15.569050297126656},
      {5.3158990039272087, 15.536623326148439},
      {5.3787488143584321, 13.380242001386717},
      {2.8934871937920179, 13.307806658003351, 2.8772737374365001, 13.864091462285092},
      {2.3917227551708611, 13.592143115603887},
      {1.0083532444402195, 16.06208431204367},
      {-10.599154137236102, 17.970521016479161},
      {-10.712363021154619, 11.558900342519239, -15.269174785064351, 11.639359184402094},
      {-10.857477039261601, 10.49571147788483},
      {-11.264655078528282, 8.9249948771900325},
      {-14.571074406550053, 8.6322754711970493},
      {-11.543960744993099, 7.8475545324835236, -13.961197059717733, 8.4741765104001097},
      {-13.83239686385377, 5.9803647665074324},
      {-28.296025817905146, -18.268094472887139}});
  const std::vector<Strays> strays = PocketStrays(contour, {4.55652203252417}, true);
  ASSERT_EQ(strays.size(), 1u);
  ExpectOneClosedChain(strays[0], 1e-6);
}

TEST_F(OffsetSweepTest, ArcShrunkToNothingByAJoinGoes) {
  // A plate whose lower side is six short arcs in a row, corners mitred,
  // offset by 4.6194 mm: a mitre's line and the offsets of two of the
  // arcs start at one point, and the join of the second arc's piece to
  // the mitre's next line, across a gap as long as that piece, met them
  // at the piece's start. The piece was left an arc 5e-14 mm long, read
  // as a whole circle of 7.26 mm radius about its centre: across the
  // plate's wall, 3.97 mm inside the distance and outside the plate. It
  // now goes, and the pieces beside it meet.
  const std::vector<CSpan> contour = ContourOf({
      {13.992996666893792, -2.0190348321644418},
      {-23.21785547845705, 2.5751977177455432},
      {-20.890182483458876, -0.94070197815474155},
      {-1.813715354665578, -13.608418110217782, 2.5068724706103698, -15.242761290200836},
      {2.4854341002649294, -10.623443463707751, 2.5096974594960235, -15.206302025612043},
      {2.4914223657842967, -10.623415672016694, 2.5066880096335202, -13.2675397876224},
      {2.4974106313036644, -10.623387880325636, 2.4949531783477794, -9.4487228019124103, quadrel::kArcCCW},
      {2.5033988968230316, -10.623360088634579, 2.4792641708146297, -4.7779009047076721, quadrel::kArcCCW},
      {2.5093871623423993, -10.62333229694352},
      {13.927071244344688, -13.678264352500824, 9.5947881093556688, -12.075179940060757, quadrel::kArcCCW},
      {13.595211089195349, -9.7653806462931776}});
  const std::vector<Strays> strays = PocketStrays(contour, {4.619367575233498}, true);
  ASSERT_EQ(strays.size(), 1u);
  // Mitres keep the pass farther than the distance, never nearer.
  ExpectOneClosedChain(strays[0], kClearance);
}

TEST_F(OffsetSweepTest, OffsetTouchingALineWhereItEndsCutsItOnlyWhereThePassGoesOn) {
  // Plates with a keyway whose side is tangent to a fillet, corners
  // mitred. Where an offset ends touching another's line or circle in its
  // middle, tangent to it, the other is cut there where the two run the
  // same way: the pass goes on from the one onto the rest of the other.
  // Running opposite ways, the pass folds back there, and the other is
  // cut too (CornerTouchingTheWayBackAtASlotsMouthCutsIt).
  const struct {
    const char* what;
    double d;
    std::vector<Corner> corners;
  } cases[] = {
      {"two fillets' offsets meet on a mitre's line, tangent to it: its far part is the pass",
       2.81339646987661,
       {{37.52876868472583, 0.9301781571775289},
        {-15.97989421514117, 34.05608268668443},
        {-15.33997546130944, 16.711830416777655, -10.529841779949866, 16.889301010680416, quadrel::kArcCCW},
        {-15.329146363238667, 16.52111985815751, -15.735879632766704, 16.489917103394728, quadrel::kArcCW},
        {-15.704676878003923, 16.08318383386669},
        {-18.44763206415044, 14.241083327359435},
        {-15.173501319768631, 14.492259973904169},
        {-15.138272377106553, 14.033044653337214, -19.93856405998214, 13.664787774955002, quadrel::kArcCW},
        {-18.390424433774726, 9.106095301566747}}},
      {"a slot twice the distance wide: a fillet's offset ends on the far side's, running back along it",
       2.4005809571809045,
       {{34.76438196237996, -2.448843045260086},
        {-14.177573866730034, -14.839335406927221, -13.116159344988644, -14.940993173612776, quadrel::kArcCCW},
        {-13.274519623063041, -15.995439526358709, -13.360907459511163, -16.57065535808097, quadrel::kArcCW},
        {-12.7856916277889, -16.65704319452909},
        {-12.883006919842584, -17.305019795859664, -10.509050686415815, -17.66154847869204, quadrel::kArcCCW},
        {-10.865579369248193, -20.035504712118808},
        {-10.165500472940865, -20.14064490100043, -9.914111333548552, -18.466763266190284, quadrel::kArcCCW},
        {-8.240229698738405, -18.718152405582597},
        {-8.124121422733504, -17.94504219356674}}},
      {"a fillet's offset starts on a line running back along the one before it",
       4.538104031831295,
       {{27.011615458640502, -4.333412352327425},
        {-19.435837738787093, 3.5837536832159307},
        {-21.486713972793304, 3.958291720424269, -22.301994015902583, -0.5059770543445352, quadrel::kArcCCW},
        {-26.766262790671387, 0.30930298876474627},
        {-27.21344503602653, -2.139354685911546, -25.197831658135673, -2.507452899645016, quadrel::kArcCCW},
        {-25.56592987186914, -4.523066277535875},
        {-22.4797757907864, -5.086670298531972, -22.870839833576397, -7.228038788927142, quadrel::kArcCW},
        {-20.729471343181228, -7.619102831717138, -18.20861893549555, -8.07946952630903, quadrel::kArcCCW},
        {-19.554537306369912, -10.260097439036704},
        {-10.114278919679931, -16.08677566978242}}},
  };
  for (const auto& c : cases) {
    const std::vector<Strays> strays = PocketStrays(ContourOf(c.corners), {c.d}, true);
    ASSERT_EQ(strays.size(), 1u) << c.what;
    ExpectOneClosedChain(strays[0], 1e-6, c.what);
  }
}

TEST_F(OffsetSweepTest, LineStartingAlongAnotherCutsItAtItsStart) {
  // Plates whose side runs on past a notch along one line, its two parts
  // about a micrometre apart, corners mitred: the mitre's line at the
  // corner before the notch runs on along the offset of the part after
  // it, and that offset starts in its middle, the same way. Lines along
  // one another cross nowhere, so neither was cut: one way lost a piece
  // where the two start and the other where they end, and the pass was
  // left open. The mitre's line is cut at the side's start; its part
  // beside the side's offset goes, and the pass turns from the one onto
  // the other.
  const struct {
    const char* what;
    double d;
    std::vector<Corner> corners;
  } cases[] = {
      {"a mitre's line on along a side's offset, both ways along it kept", 2.5975169062698305,
       {{38.5181300579683, -3.61624531531717},
        {-28.660882840202625, -26.72311387694488},
        {-19.76276576128415, -32.23532883050621, -17.34161168234482, -28.326970277365206, quadrel::kArcCCW},
        {-16.98581654048174, -32.91070930472067},
        {-15.405164123513075, -32.788017230068235},
        {-15.40516404701797, -32.78801821556118, -15.332199817890233, -32.782354647435135, quadrel::kArcCCW},
        {-15.326536249764189, -32.85531887656287},
        {-15.066252577026868, -32.83511535587517, -15.071916145152912, -32.76215112674743, quadrel::kArcCCW},
        {-14.998951916025177, -32.75648755862139},
        {-0.9678182892636014, -31.667373694612248, -1.0140599262822685, -31.071638757981678, quadrel::kArcCCW},
        {-0.87394626724245, -31.65250583939262}}},
      {"a side's offset starting in the middle of a mitre's line", 3.897046094966554,
       {{12.447831258370586, 1.1268577484044227},
        {-9.3665887986961, -3.3225486337290517},
        {-8.31019862982475, -4.192567999300349, -10.151999737070271, -6.428909694330231, quadrel::kArcCW},
        {-7.306483470556573, -6.9734211015439795},
        {8.461077834660127, -14.567609483367011},
        {6.998049686147596, -12.744363990032427, 8.477637833653537, -11.557097044401502, quadrel::kArcCW},
        {7.29037088802261, -10.077508896895559},
        {7.942847039074578, -9.553942005485744, 6.754954243102544, -8.073573914808453, quadrel::kArcCCW},
        {7.943890815240832, -9.553103842200882},
        {8.466644964747434, -9.133023440258189},
        {10.02113582716149, -11.067454432370743, 10.720380348321596, -10.505547999332562, quadrel::kArcCCW},
        {11.282286781359778, -11.204792520492669},
        {11.282287638335125, -11.204791831835202, 10.720381205296945, -10.505547310675096, quadrel::kArcCCW},
        {11.419625726457049, -9.943640877636915},
        {9.865134864042991, -8.00920988552436},
        {12.811397180736217, -5.641620724552105, 11.623080744858033, -4.162862503722371, quadrel::kArcCCW},
        {13.479424369760565, -3.771953084887934}}},
  };
  for (const auto& c : cases) {
    const std::vector<Strays> strays = PocketStrays(ContourOf(c.corners), {c.d}, true);
    ASSERT_EQ(strays.size(), 1u) << c.what;
    ExpectOneClosedChain(strays[0], 1e-6, c.what);
  }
}

TEST_F(OffsetSweepTest, LineTurnedToMeetAnArcKeepsOutOfACornersDisc) {
  // A plate offset once by 11.886 mm, corners mitred: a line's offset
  // passes a few nanometres clear of a contour corner's disc a tenth of a
  // millimetre before its end, and ends 0.38 µm off the next arc's start.
  // Turned to meet that start, the line dipped 0.35 µm into the disc, where
  // the join's look at the turned line's quarter points and middle saw
  // nothing. It looks near the moved end too, and a line goes across. The
  // pass is looked at in 64 points a piece.
  const std::vector<CSpan> contour = ContourOf({
      {44.092266120627386, -1.408791044152092},
      {18.020012398231295, 44.582352608544475, 16.813989444820393, 42.398526933785625, quadrel::kArcCCW},
      {14.630163770061541, 43.60454988719653, 14.025801571182852, 43.93831035738702, quadrel::kArcCW},
      {13.692041100992363, 43.33394815850833, 11.081555739489543, 38.606969339482745, quadrel::kArcCCW},
      {5.930521809771558, 40.227405093541236},
      {5.660207409585996, 39.36813088685958},
      {-13.326153621997372, 45.34094696122874},
      {-16.85870241846244, 34.111696641737694},
      {2.1276586131209276, 28.138880567368542, -3.036325580332594, 29.763390274475658, quadrel::kArcCW},
      {-6.555441875464188, 25.649804850534355},
      {-22.473004472543224, 30.44502288049978, -22.832703753106166, 24.570080671958486, quadrel::kArcCCW},
      {-28.066415143910653, 27.26314483827553}});
  const std::vector<Strays> strays = PocketStrays(contour, {11.88594338455082}, true, 64);
  ASSERT_EQ(strays.size(), 1u);
  ExpectOneClosedChain(strays[0], 1e-6);
}

TEST_F(OffsetSweepTest, LineTurnedToMeetAnArcLooksAlongItsLength) {
  // A plate with a keyway, offset outwards by 4.7232 mm with corners
  // mitred: a short side's offset runs on along its line 58 µm past where
  // the fillet after it begins, and ends 0.21 µm off the fillet's offset
  // there, which begins only there. Turned to meet it, the line came 0.18
  // µm nearer its own side than the distance where that side ends, 0.14
  // of the way back from the moved end, between the points the join
  // looked at. It looks at every sixteenth of the way, and a line goes
  // across. The pass is looked at in 64 points a piece.
  const std::vector<CSpan> contour = ContourOf({
      {39.853647262299887, -3.6068797762023417},
      {28.177670123765925, 21.843662986056565},
      {-15.378188196079883, -51.928476726844501},
      {25.065998426838391, -36.913078387144893},
      {37.780420216391143, -10.764746563985366},
      {26.770751991813469, -5.4113815188647632},
      {27.935080703526552, -3.0168366461972513},
      {37.471353923223738, -7.6537748966234966, 38.187780717918095, -6.1803798917430051, quadrel::kArcCCW},
      {39.661175722798589, -6.8968066864373663},
      {39.820381677175106, -6.5693855742417018, 36.701648713286744, -5.0529260685252328, quadrel::kArcCCW}});
  constexpr double kD = 4.7231770384349412;
  COffsetEngine e;
  e.m_bNoProgress = 1;
  e.m_bRollCorners = 0;
  for (const CSpan& s : contour) e.m_lstContour.AddTail(s)->pSpan->m_nID = 1;
  ASSERT_EQ(e.CheckContour(), 0);
  e.OffsetContour(kD);
  ASSERT_GT(e.SplitAndSelect(kD), 0);
  ExpectOneClosedChain(StraysOf(e.m_lstPasses.GetHeadNode(), contour, Flattened(contour), kD, {}, 64), 1e-6);
}

TEST_F(OffsetSweepTest, TinyTriangleLeftAsItsLongSideGoesThereAndBack) {
  // A plate of six sides, three of whose offsets meet nearly at one point
  // where the pocket ends: a triangle whose inscribed circle is about 1 µm
  // larger than the distance, its sides some 5 to 7 µm, 3.5 to 5 µm and
  // as long. Its two shorter sides, under the point tolerance, were not
  // kept, and the longer one was left alone, an open chain farther than a
  // join's reach from its start. It is now gone over there and back, at
  // the distance, either way round the corners.
  const std::vector<CSpan> contour = ContourOf({{25.379, -4.456869},
                                                {-3.778926, 82.57491},
                                                {-12.304236, 12.833282},
                                                {-22.071189, -8.790378},
                                                {-3.82372, -19.870238},
                                                {13.641468, -11.91045}});
  for (const double d : {18.2316143, 18.23126}) {
    for (const bool bMitred : {false, true}) {
      const std::string name = std::to_string(d) + (bMitred ? " mitred" : " rolled");
      const std::vector<Strays> strays = PocketStrays(contour, {d}, bMitred);
      ASSERT_EQ(strays.size(), 1u) << name;
      ExpectOneClosedChain(strays[0], 1e-6, name);
      EXPECT_LT(strays[0].far, 1e-6) << name;
    }
  }
}

TEST_F(OffsetSweepTest, LoopWithinThePointToleranceMetToAPointGoes) {
  // A plate with two islands, corners mitred, one pass at 11.6229 mm:
  // near the plate's right side, its offset, a fillet's and an island
  // corner's mitre line meet nearly at one point, a triangle of sides
  // 3.2 to 3.8 µm. The side along the plate's right side, under the point
  // tolerance, was not kept; the join of the other two across it met them
  // where they cross, at their other ends, and left a closed chain of an
  // arc and a line a few femtometres long, the arc's ends a rounding
  // apart (read as a whole circle of 12.2 mm radius). Such a loop left
  // open goes, and so does the chain: the pass is the one loop between the
  // islands and the wall.
  const std::vector<std::vector<Corner>> contours = {
      {{28.710592636638609, -7.6652203277824764},
       {16.580774807569583, 20.17139694141046},
       {-26.724204244371936, 27.272883012066728},
       {-22.34234945849385, -29.418638907662846, -16.763194106935337, -28.987409550070385, quadrel::kArcCCW},
       {-17.545209542182519, -34.528292607373501},
       {10.596247996576519, -38.500051971010777, 11.283931741796943, -33.627545571606788, quadrel::kArcCCW},
       {15.750331693795921, -35.692854026646067},
       {21.062270650037284, -24.205347721576153, 20.831597836294094, -24.098682282365253, quadrel::kArcCCW},
       {20.938263275504994, -23.868009468622063},
       {12.455826560752802, -19.945645046583998, 14.212367078967759, -16.146981235811801},
       {10.413703268195562, -14.390440717596841},
       {12.306258847691831, -10.297633113583633, 12.856262567955755, -10.551960389683423},
       {13.110589844055546, -10.001956669419501},
       {24.753716954869891, -15.385856258237029, 24.901060469416493, -15.067213750047713, quadrel::kArcCCW},
       {25.219702977605809, -15.214557264594319}},
      {{9.0559345105942075, -28.023547779925082},
       {6.8933983561303513, -29.905125101790048},
       {4.7737086301978513, -29.017064542565148},
       {2.9794737919588061, -28.265683888114737},
       {2.7512522864746023, -25.464409172508599},
       {5.1573786701240811, -24.923989375418738, 5.3588622412207751, -25.821060391133322},
       {5.5888617324097831, -24.930873741767094},
       {6.7454045479841014, -25.229692264050911, 6.5157289612209697, -26.118625278489098},
       {7.2231919999566943, -25.533434003660119},
       {9.0764125677773801, -27.773872490616583, 8.9381820660900768, -27.88821243358689}},
      {{-1.070997364118615, 2.8596135064749735},
       {-3.5367197464241986, -0.96854059964978934},
       {-7.0402649084437723, -1.1087651402071819},
       {-8.5364696399352837, 2.1500002792419641, -7.1895390731179027, 2.7684197196334011},
       {-8.2840960824698602, 3.7677242324619713},
       {-6.6266610859817838, 5.5831439265212133, -5.1594621094212503, 4.2436261618298481},
       {-5.3793000514534244, 6.2181265943410908},
       {-3.5633762742750315, 6.4203088473753231, -3.4643012128778938, 5.5304544856969517},
       {-2.6694334083939135, 5.942573189693368}}};
  COffsetEngine e;
  e.m_bRollCorners = 0;
  Strays s;
  ASSERT_NO_FATAL_FAILURE(PlatePass(e, contours, 11.622896262712514, s));
  // Mitres keep the pass farther than the distance, never nearer.
  ExpectOneClosedChain(s, kClearance);
  for (const CSpan* piece : Spans(e.m_lstPasses)) EXPECT_GT(piece->GetLength(), 1.0) << piece->m_ptStart.x;
}

TEST_F(OffsetSweepTest, WayTwiceOverGoesOnlyAlongTheOther) {
  // A plate whose right side is a row of spans: an arc each way, a short
  // line, an arc and two lines, the lines of the row on one line. Offset
  // by 2.6525 mm with corners mitred, the row's lines and the mitres at
  // its arcs' ends all run along that line's offset, three ways along one
  // another cut a hair apart at one another's ends. Joined, one chain
  // ran round the pass and on along the row, while a short chain over the
  // same stretch began where the first began and ended where it went on:
  // taken for two ways over a vanishing pass, the way round the pass
  // went, 22 of the pass's 24.6 mm, and the rest was left open.
  const std::vector<CSpan> contour =
      ContourOf({{20.536962636311255, -5.2698940528807965},
                 {-21.693730265134665, 7.5577503411536817},
                 {13.10615758916674, -11.335152978684244, 14.092852152605751, -10.570468025144443},
                 {13.32816719906595, -9.583773461705432, 13.43186053490326, -9.1893723608672708, quadrel::kArcCCW},
                 {13.839660141835358, -9.1873681589192095},
                 {13.986574055998636, -9.0735103717284726, 13.939441078127976, -8.3614649442699971, quadrel::kArcCCW},
                 {14.617204558533105, -8.5847738625796026},
                 {15.547986595759484, -7.8634209279780425}});
  const std::vector<Strays> strays = PocketStrays(contour, {2.6525315118607895}, true);
  ASSERT_EQ(strays.size(), 1u);
  // Mitres keep the pass farther than the distance, never nearer.
  ExpectOneClosedChain(strays[0], kClearance);
}

}  // namespace

TEST_F(OffsetSweepTest, CornersAboutPointsAHairApartCloseThePassEitherWay) {
  // A plate whose lower side runs from a line through a convex arc 5 µm
  // long into a convex arc 2.4 mm in radius, both below the distance of
  // 4.0041 mm: their offsets collapse, and the offsets of the two corners
  // about the short arc's ends, 5 µm apart, bridge the gap. The first,
  // 79 µm long, lies wholly inside the second's circle, within 0.11 µm;
  // the second begins 83 µm farther back, a micrometre inside the line's
  // offset, which ends 4 nm inside its circle, all but tangent to it. The
  // touch was found 5 µm beyond the line's end, off it, and cut nothing:
  // the selection dropped the second corner whole, 2.1 mm of the pass
  // were lost and the pass left open. Its mirror image, drawn the same
  // way round, has the long corner first and the line's offset starting
  // on its circle, where no cut is made: the long corner ends where the
  // short one begins.
  const std::vector<CSpan> contour =
      ContourOf({{28.710980858897415, -3.9883256597259091},
                 {-19.289414735458582, -8.1062224266541563},
                 {8.1108103576899637, -16.276185854650091},
                 {11.129308515980277, -14.886697112554639, 11.081328672995408, -14.776805173367686, quadrel::kArcCCW},
                 {11.133932230241596, -14.884560309654402, 12.528489824549267, -12.884562885223575, quadrel::kArcCCW},
                 {14.963179063224587, -13.015210857460909}});
  for (const auto& [spans, name] : {std::pair{contour, "as drawn"}, std::pair{Mirrored(contour), "mirrored"}}) {
    const std::vector<Strays> strays = PocketStrays(spans, {4.0040945598065569});
    ASSERT_EQ(strays.size(), 1u) << name;
    ExpectOneClosedChain(strays[0], kClearance, name);
  }
}

TEST_F(OffsetSweepTest, EndOnACurveAllButTangentToItCutsItThere) {
  // Plates whose sides are rows of arcs, one pass with corners mitred. A
  // corner's mitre line ends on the offset of a small arc beyond it,
  // within 10 nm and all but tangent to it, and the pass goes on along
  // that offset; the touch was found 9.7 µm on from the line's end, off
  // the line, and cut nothing. The arc's offset, which begins deep inside
  // the clearance, went whole, and the pass was left open by 0.58 mm. In
  // the second plate the offset of a large arc ends so on the mitre line
  // of the corner after next, and the piece of a mitre line the pass
  // needs, 0.55 mm, went. In the third an arc's offset ends so on a mitre
  // line from inside that line's clearance: the line is the pass, and
  // stays one span (cut there, it went on in two).
  struct Plate {
    std::vector<Corner> corners;
    double d;
    int pieces = 0;  // the pass's spans, where told
  };
  const std::vector<Plate> plates = {
      {{{22.711182966445286, 2.0394656146315744},
        {-11.340249957344103, 31.137671030586645},
        {-24.090483008412708, 26.574222802985101},
        {-25.979785178979164, 19.167119182172762, -7.4053678353059027, 12.868998051674335, quadrel::kArcCCW},
        {-26.045143711940938, 18.970970249267129, -27.180754744790807, 19.071272355116307, quadrel::kArcCW},
        {-26.167372936818712, 18.549036544740062},
        {-27.309592966356924, 13.429469455065346},
        {0.37154886025295752, -22.62542108360147}},
       9.8445449240060867},
      {{{-13.883144350865452, -2.2329797984706836},
        {-6.5378920365150872, -12.925251827595952, 1.7058935934915613, -9.2343385441455474, quadrel::kArcCCW},
        {8.3671362058418435, -15.334395038872753, 8.3570885759082572, -14.564476523746913, quadrel::kArcCCW},
        {9.1247760116181578, -14.505050301807335},
        {11.516938390192806, -11.886487676465929}},
       2.7992574292725956},
      {{{36.775010857038147, -6.1596955531731963},
        {28.389941151481555, 3.1937007977438467, 27.265776885029911, 5.6251897625454177},
        {24.834287920228341, 4.5010254960937743},
        {24.670392267306667, 4.8542409736158696, 24.277536210511251, 4.7871350011516229, quadrel::kArcCCW},
        {24.584473638794641, 5.0413563771607901, 27.015962603596215, 6.1655206436124343},
        {25.891798337144568, 8.5970096084140053},
        {-24.663390455123253, 25.045718403767669},
        {15.767167230993604, -9.0439595765023668}},
       8.4213301691022746,
       7}};
  for (const Plate& plate : plates) {
    const std::string name = "at " + std::to_string(plate.d);
    const std::vector<Strays> strays = PocketStrays(ContourOf(plate.corners), {plate.d}, true);
    ASSERT_EQ(strays.size(), 1u) << name;
    // Mitres keep the pass farther than the distance, never nearer.
    ExpectOneClosedChain(strays[0], kClearance, name);
    if (plate.pieces > 0) {
      EXPECT_EQ(strays[0].pieces, plate.pieces) << name;
    }
  }
}

TEST_F(OffsetSweepTest, WayIntoASlotTwiceTheDistanceWideComesApartFromThePass) {
  // Plates whose keyway is twice the distance wide, offset outwards once,
  // as drawn and mirrored: the offsets of the slot's two sides lie on one
  // another, and the raw offset runs into the slot and back along one
  // line. In the first plate the way back ends inside a mitre's line that
  // runs on along it the other way; lines along one another cross
  // nowhere, so nothing was cut where the pass leaves the slot, and the
  // pass was left open. Each is now cut where an end of the other lies
  // inside it, and the legs go. In the second the two ways part by 12 nm
  // at the slot's end, and were not paired as legs: they are, within the
  // point tolerance. In the other three one side is a row of
  // small arcs, whose offsets are arcs about their points, or of lines a
  // hair off one line: that way is a run of pieces, and only its first
  // was paired with the other way's piece and went. The rest were left in
  // the slot, open. The run now goes with the legs, on the way in or on
  // the way back (the two swap in the mirror image). Beyond the first two
  // plates' slots there is a hole, the pass's second chain. In the
  // sixth, beyond the slot's end, lies a hole 20 nm wide, its pieces
  // paired as the legs of a way out and back; the ways into the slot and
  // back, which meet it 20 nm deeper, were measured against one another
  // only, and one was left leading into it, open. They go as deeper than
  // a leg by more than a nanometre, and the hole is the pass's second
  // chain. In the last, the ways beside such a hole lie 4 and 20 nm
  // deeper than it: both go, where a bound of 10 nm took one only.
  const struct {
    const char* what;
    double d;
    bool bMitred;
    int chains;
    std::vector<Corner> corners;
  } cases[] = {
      {"a mitre's line along the way back",
       1.7383551949196794,
       true,
       2,
       {{18.822911445724223, 14.58136632936195},
        {-0.36824752135770866, -29.461495006274554},
        {22.75926719333814, -14.031536446134401, 22.580487224220608, -14.010368198417767, quadrel::kArcCCW},
        {22.601655471937242, -13.831588229300234, 21.911479125748272, -13.067328943672315, quadrel::kArcCW},
        {21.097089112553526, -13.697570604399306},
        {17.236497336645844, -9.695336106376029},
        {22.710635993526182, -10.343495537748687}}},
      {"the ways in and back parting by 12 nm at the slot's end",
       1.1567334680410088,
       true,
       2,
       {{-19.623401064084668, 7.891710845209145},
        {23.871147824937594, -3.1304893136068666},
        {17.987456059633686, 1.5897292965180336},
        {23.206853190529394, 0.3712921001954139, 21.91830268918265, -1.8833869235299336, quadrel::kArcCW},
        {23.849503616284043, -0.14718334280826384, 25.681322090155156, 2.136154815964397, quadrel::kArcCCW},
        {27.964660248927817, 0.3043363420932832}}},
      {"a side of small arcs along a line",
       1.206486176731969,
       false,
       1,
       {{-7.855068943139723, 27.082758578143963},
        {-8.172226113732352, 24.992979742014846},
        {-7.906055743101708, 24.631563055392395, -7.906544911953334, 24.610465410368423, quadrel::kArcCW},
        {-7.886252129744914, 24.604672923686127},
        {-7.732860771770142, 24.396392053713974, -8.607178420910335, 23.752488600070553, quadrel::kArcCW},
        {-7.963274967266914, 22.878170950930357},
        {-9.03188542732715, 22.09117784092173},
        {-10.115154222932782, 23.562083178362798},
        {22.810947910967013, -26.409333960386544}}},
      {"a side of three lines a hair off one line",
       0.97211857898578835,
       false,
       1,
       {{-10.890214234423265, 7.455603834928629, -9.702225930466431, 7.093413955767807, quadrel::kArcCCW},
        {-10.064415809627253, 5.905425651810974},
        {-9.866607436842843, 5.845178660498615},
        {-9.545892513179787, 5.74732002656042},
        {-9.359984368543056, 5.690660962904879, -9.5878961986113, 4.9431066991529455, quadrel::kArcCW},
        {-8.840341934859365, 4.715194869084703},
        {-8.924273085774265, 4.439899419483628, -9.761150123972183, 4.695043676651654, quadrel::kArcCW},
        {-10.016294381140208, 3.8581666384537376},
        {-10.885967305029897, 4.123309594965951},
        {12.148271215763078, -3.014036827947934}}},
      {"a side of two lines a hair off one line, corners mitred",
       1.2307648142258807,
       true,
       1,
       {{-5.7719339247672714, 25.551187815596414, -5.5029901465191973, 24.371673080699207, quadrel::kArcCCW},
        {-6.6825048814164036, 24.102729302451131},
        {-6.3537958191132002, 22.661100182021212},
        {-7.8198117433974712, 22.331509178404595},
        {-8.8969885592276725, 22.78191306473974},
        {-9.0319989448379729, 23.296273935191078},
        {-9.0824372144373289, 23.555515393132215, -10.261951949334536, 23.286571614884139, quadrel::kArcCCW},
        {-10.530895727582612, 24.466086349781346},
        {13.688578242461656, -31.286479113634527}}},
      {"a sliver of a hole beyond the slot's end",
       1.9078729253536113,
       false,
       2,
       {{22.67403400192243, -4.737377342565461},
        {-12.060960880082828, -1.8678669279294815},
        {-8.040407257270292, -2.2708960414753143},
        {-9.484748347416685, -5.960961209024614},
        {-12.037819339538284, -5.705035773050812, -12.049265065045033, -5.662099365321183, quadrel::kArcCW},
        {-12.06900549591187, -5.701909604334436},
        {-14.776016407827008, -5.430552893159707},
        {16.281623406868462, -14.894504756944164}}},
      {"a sliver of a hole beside ways 4 and 20 nm deeper",
       3.2597686890837738,
       false,
       2,
       {{21.189053055039217, -1.35454992381475},
        {-17.212447684975363, 24.083549674771316},
        {-18.666011392508345, -9.829912255694465},
        {-18.384787078550087, -8.86677077708611, 40.655741321828785, -25.93431203975809, quadrel::kArcCW},
        {-18.292505460575786, -8.550723232216537, -19.20920229594625, -8.148356042524764, quadrel::kArcCCW},
        {-18.220021603156724, -8.302479370840471, -15.40383233291816, -9.124768632687843, quadrel::kArcCW},
        {-14.581543071070787, -6.308579362449282},
        {-12.783593170551477, -6.83355646969156},
        {-11.619577064683723, -8.957658778923893},
        {-12.374138330041255, -11.541892135520905, -11.7613993158043, -12.06453706960763, quadrel::kArcCCW},
        {-12.559100230727953, -12.17535257856083}}},
  };
  for (const auto& c : cases) {
    const auto check = [&](const Strays& s, const CLinkList&, const std::string& name) {
      EXPECT_LT(s.near, kClearance) << name;
      EXPECT_EQ(s.wrong, 0) << name;
      EXPECT_EQ(s.open, 0) << name;
      EXPECT_EQ(s.chains, c.chains) << name;
    };
    OffsetOutwardsBothWays(c.corners, c.d, c.bMitred, c.what, check);
  }
}

TEST_F(OffsetSweepTest, CornerTouchingTheWayBackAtASlotsMouthCutsIt) {
  // Plates with a keyway a hair narrower than twice the distance at its
  // mouth, offset outwards once, corners rolled, as drawn and mirrored.
  // The offset about the mouth's corner (a fillet's in the first, a
  // rolled corner's in the second) touches the offset of the slot's far
  // side, running back against it, where it ends (where it starts in the
  // second plate, and in the first one's mirror image). The way into the
  // slot lies inside the clearance and goes, so the pass turns back there
  // onto the rest of the far side's offset. A touch running back cut
  // nothing, and the pass was left open across the slot's mouth (by
  // 2.4 mm in the first plate). The far side's offset is now cut there.
  const struct {
    const char* what;
    double d;
    std::vector<Corner> corners;
  } cases[] = {
      {"a fillet's offset ends on the far side's",
       3.5744748021678951,
       {{41.03519374551863, -0.8629408843592998},
        {-30.286859257853838, 6.923642843970295},
        {27.092975935011435, -14.674403782007252, 25.211890073813056, -12.7755094366762, quadrel::kArcCCW},
        {27.110784419144107, -10.894423575477822},
        {25.21384542441373, -8.975982844184385},
        {25.777787999683163, 0.6093008835978228},
        {33.88160659536172, -7.571237615117619}}},
      {"a rolled corner starts on the far side's",
       1.9923020835750613,
       {{17.664396597591647, -1.9807847301627068},
        {-12.318720180670692, 19.2011585517705},
        {-9.540844843831321, 15.477253443549975},
        {-10.447646558822978, 12.563820553627355},
        {-13.291899244097268, 13.843217586371127},
        {-13.780090236629546, 14.496152626006745},
        {9.59796610657962, -18.67015379738551}}},
  };
  for (const auto& c : cases) {
    const auto check = [](const Strays& s, const CLinkList&, const std::string& name) {
      ExpectOneClosedChain(s, kClearance, name);
    };
    OffsetOutwardsBothWays(c.corners, c.d, false, c.what, check);
  }
}

TEST_F(OffsetSweepTest, LoopsAtACutOfTheWayBackStayOrGoWhole) {
  // Plates with a keyway about twice the distance wide, offset outwards
  // once, corners rolled, as drawn and mirrored. Where the offset about
  // the mouth's corner touches the way back out of the slot, the way back
  // is cut there (CornerTouchingTheWayBackAtASlotsMouthCutsIt), and the
  // way into the slot and back is a loop from that point back to it.
  // - In the first plate the slot is up to 15 um wider than twice the
  //   distance: the way in is a row of arcs beside the way back. Two
  //   pieces end at the point and two start; the way back, 0.18 nm deeper
  //   than the corner's offset, went, and left the way in leading nowhere.
  // - In the second the ways form a narrow V, 9 um apart at the far end,
  //   and the pass's own arc, 8e-9 mm deeper than the way back, went.
  // - In the third the cut lies 2 um from where the way in crosses the
  //   way back. The bit of the way back between is set aside, and the way
  //   in begins with a bit 2 um long, as shallow as the far side's rest
  //   beside it, so neither went there; the rest of the way in was left
  //   leading nowhere. Such a bit is now measured by the way it leads on.
  // - In the fourth, a keyway twice the distance wide, a spur 0.8 um long
  //   runs out and back along one circle where the slot's ways meet the
  //   pass, a tenth of a nanometre deeper: both its pieces go, one at each
  //   end of the point, and no loop is cut short there.
  // Each pass stays closed, with no piece running straight back to where
  // the one before it starts.
  const struct {
    const char* what;
    double d;
    std::vector<Corner> corners;
  } cases[] = {
      {"a way in beside the way back",
       3.0577459697163336,
       {{17.376633299360012, 1.2691990695186453},
        {-21.228781266885893, 11.77523638742347},
        {-20.92481601732143, 10.523182324140718, -18.90678045896901, 11.013107400152412, quadrel::kArcCCW},
        {-18.416855382957316, 8.995071841799994, -17.57938630391469, 6.812146375253881, quadrel::kArcCW},
        {-17.836060486090265, 9.136073313660631, -17.43168077652169, 8.21753093094969, quadrel::kArcCW},
        {-17.49348701729938, 9.219240992268826, -15.924935881829985, 4.500681476852722, quadrel::kArcCW},
        {-16.694553168332018, 9.413200769173459, -15.804627305014682, 8.442816381973616, quadrel::kArcCW},
        {-15.458707537302953, 9.713231044762338},
        {-13.209368285345523, 8.589487370111565},
        {-12.342532390381704, 5.018929860514992},
        {-12.944848251562881, 4.0303989350666996},
        {-18.50136578671001, 2.6814250458306668}}},
      {"ways in a V",
       1.5317058942363897,
       {{-13.924479048437455, 23.58909976835162, -20.29032559358934, 28.713693258483165, quadrel::kArcCW},
        {-14.152212495264225, 23.318414927600646, -14.006394601524175, 23.19031182391481, quadrel::kArcCCW},
        {-14.134497705210007, 23.044493930174763, -14.14559843527536, 22.61927173580388, quadrel::kArcCW},
        {-13.725348105325347, 22.685050159093564},
        {-11.157690095008459, 16.351661660560865},
        {-16.30216449044775, 20.87115594198909},
        {16.825993377838802, -14.693643279289262}}},
      {"a cut beside a crossing",
       1.2271110304029713,
       {{24.28830390362389, 7.735689068691562},
        {17.41802033111835, 15.349137998228173},
        {17.211986228417025, 15.210229862058606},
        {16.875021913798076, 14.982967459094967},
        {15.204676716330889, 15.48463109993731},
        {15.502861081663625, 17.017760214191053},
        {16.616410488658264, 17.76868134711618},
        {-24.258679141710083, -9.62825562785267}}},
      {"a spur where the ways meet the pass",
       2.9514964225252798,
       {{17.533100916865106, 6.861291385523058},
        {-24.537952759692413, -11.99380584776311},
        {-3.7281849296101486, -21.060351102442112},
        {-7.0817930110672505, -18.281424235373134},
        {-2.7492553083218727, -14.205269288754774},
        {0.03820906188655249, -16.515068001430855}}},
  };
  for (const auto& c : cases) {
    const auto check = [](const Strays& s, const CLinkList& passes, const std::string& name) {
      ExpectOneClosedChain(s, kClearance, name);
      int spurs = 0;
      const CLinkNode* head = passes.GetHeadNode();
      for (const CLinkNode* n = head; n; n = n->pNext) {
        const CLinkNode* next = n->pNext ? n->pNext : head;
        if (next != n && next->pSpan->m_ptEnd.Distance(n->pSpan->m_ptStart) < kClearance) ++spurs;
      }
      EXPECT_EQ(spurs, 0) << name;
    };
    OffsetOutwardsBothWays(c.corners, c.d, false, c.what, check);
  }
}

TEST_F(OffsetSweepTest, BitOfTheOffsetWhereAWayBesideEndsIsMeasuredOnItsOwn) {
  // A plate offset outwards once, corners rolled, as drawn and mirrored.
  // A bit of a corner's offset, 1.9 um long, starts where the pass's arc
  // and a way beside it (54 nm inside the clearance) end, and ends where
  // another way beside (34 nm inside) ends too. A bit within the point
  // tolerance is measured as the way it comes from, but here two pieces
  // end where it starts: taken as the way beside, the bit went as the
  // deeper at its end, and the pass ran along the other way, 68 nm inside
  // the distance. It is measured on its own there, and the pass keeps to
  // the distance.
  const std::vector<Corner> corners = {
      {17.673744919481226, 5.220375300427735},
      {-17.70049572518600, 13.383508519303069, -17.17219475460353, 9.343623184003965, quadrel::kArcCCW},
      {-18.19830729669492, 13.286574932230904},
      {-18.40135423933475, 13.25631427597547},
      {-18.641474416081934, 13.193816776131127, -18.71971027365643, 13.085008679368062, quadrel::kArcCCW},
      {-18.816628098274535, 13.17756669686472}};
  const auto check = [](const Strays& s, const CLinkList&, const std::string& name) {
    ExpectOneClosedChain(s, 1e-9, name);
  };
  OffsetOutwardsBothWays(corners, 4.7975325798682178, false, "the plate", check);
}

TEST_F(OffsetSweepTest, WayIntoASlotAndBackStaysWholeWhereOnlyOneEndWouldGo) {
  // Plates with a keyway about twice the distance wide, a hair narrower at
  // its mouth and wider beyond, offset outwards once, corners rolled, as
  // drawn and mirrored. The way into the slot and back is a loop from the
  // mouth back to it; a polygon library's offset leaves the slot as a
  // hole. The way back ends where the way in starts, a fraction of a
  // nanometre deeper than the pass's piece ending there, and went: the way
  // in was left leading nowhere, and the pass open.
  // - In the first plate the pass goes on 0.15 um from the way in's start
  //   (the bit between was set aside), so only one piece starts where two
  //   end.
  // - In the second the ways in and back part by 0.44 um at the slot's far
  //   end.
  // - In the third as many start as end, and there the pass's own bit,
  //   1.2 um long, went as the deeper too.
  // The loop now stays whole: the passes run as long as the library's
  // rings, the hole's included, within 10 um (0.66 mm to 9.3 mm of them
  // run into the slot and back).
  const struct {
    const char* what;
    double d, length;
    std::vector<Corner> corners;
  } cases[] = {
      {"the pass goes on a bit off",
       1.0138351441959474,
       122.664931,
       {{7.247381676852751, 28.0120450158861},
        {7.14618856408816, 20.31157034610159},
        {5.13976433803561, 21.99328292855076},
        {5.207577945377457, 27.102049376887205, 4.270938682392489, 27.114357896377683, quadrel::kArcCCW},
        {4.283247201882968, 28.05099715936265},
        {10.726340049728206, -22.426019341007386}}},
      {"the ways part at the far end",
       0.79622117060752828,
       78.6676618,
       {{-1.8727142853833045, 14.239443665959275},
        {-2.263696539251963, 10.585048552369932},
        {-3.744175679871143, 11.71725680709709},
        {-3.6610860512582915, 12.493094268283617, -5.666589051779149, 12.707662222462455, quadrel::kArcCCW},
        {-5.452021097600314, 14.713165222983312},
        {3.0573868405235545, -17.482336227536827}}},
      {"the pass's bit goes too",
       2.8086589029116973,
       141.231309,
       {{18.771178793655835, 4.450261027938858},
        {-28.059972004992797, 9.321817246872342},
        {-4.897181845897059, -12.459475508225607},
        {-1.903779381908651, -5.6052636806293155},
        {0.9741728924342183, -6.734928771148919},
        {2.2433887361026255, -10.143628969107327},
        {1.9204268913180842, -10.884225988785698, 1.460353497226764, -10.96297091069158, quadrel::kArcCW},
        {1.7155898818710649, -11.35376840125463},
        {1.2144093625125487, -12.50081452504211, 3.7883151297054245, -13.62490232089465, quadrel::kArcCCW},
        {2.6642273338528852, -16.198808088087524}}},
  };
  for (const auto& c : cases) {
    const auto check = [&c](const Strays& s, const CLinkList& passes, const std::string& name) {
      EXPECT_LT(s.near, kClearance) << name;
      EXPECT_EQ(s.wrong, 0) << name;
      EXPECT_EQ(s.open, 0) << name;
      double length = 0.0;
      for (const CSpan* piece : Spans(passes)) length += piece->GetLength();
      EXPECT_NEAR(length, c.length, 0.01) << name;
    };
    OffsetOutwardsBothWays(c.corners, c.d, false, c.what, check);
  }
  // Runs back to a point that are no such loop, corners mitred, still go
  // as the deeper by a nanometre:
  // - a way beside the pass, leaving it where two pieces start (the pass
  //   itself runs round to the point, but no loop leads back there
  //   alone; kept, it made a spur out and back, 2 nm inside);
  // - the legs of a way out and back along one line, which go together
  //   (kept, they made a chain of their own, of no area).
  const struct {
    const char* what;
    double d;
    int pieces;
    std::vector<Corner> corners;
  } others[] = {
      {"a way beside",
       1.5569941801939493,
       15,
       {{27.109213216322974, 9.298382447834497, 25.74134207017186, 8.574244200313093, quadrel::kArcCCW},
        {25.01720382265046, 9.942115346464202},
        {24.583818686803255, 9.712685291113397, 23.928190884072343, 10.951142667228664, quadrel::kArcCW},
        {22.689733507957076, 10.295514864497752},
        {22.265774935974672, 12.008423404221782},
        {23.456327695226985, 12.640025914411481},
        {23.5602531499151, 12.694242848942576, 22.836114902393692, 14.062113995093688, quadrel::kArcCCW},
        {24.203986048544802, 14.786252242615094},
        {-10.905968657236143, -33.93272653856274}}},
      {"legs along one line",
       1.8221439118776017,
       17,
       {{16.39248410624582, 2.117714032744429},
        {-4.654848792291344, -18.132172172219118},
        {11.89767044963508, -12.17168923293661, 10.051305105295224, -11.569875744848094, quadrel::kArcCCW},
        {10.65311859338374, -9.723510400508241},
        {9.82686238232188, -9.463234899876905},
        {8.396449839190588, -8.98796058173339},
        {9.795221237496582, -5.610897948494193},
        {11.782477564850051, -6.258634143151899, 12.384291052938567, -4.412268798812045, quadrel::kArcCCW},
        {14.23065639727842, -5.01408228690056}}},
  };
  for (const auto& c : others) {
    const auto check = [&c](const Strays& s, const CLinkList&, const std::string& name) {
      EXPECT_LT(s.near, 1e-9) << name;
      EXPECT_EQ(s.open, 0) << name;
      EXPECT_EQ(s.pieces, c.pieces) << name;
    };
    OffsetOutwardsBothWays(c.corners, c.d, true, c.what, check);
  }
}

TEST_F(OffsetSweepTest, BitOfAnArcLeadingIntoAWayOutAndBackThatWentIsCutOff) {
  // A plate with a keyway twice the distance wide, offset outwards once,
  // corners mitred, as drawn and mirrored. The offset about the mouth's
  // arc crosses the far side's 30 nm from where the way back out of the
  // slot starts, and its bit beyond the crossing, 15 um long, led into
  // the slot, whose ways in and back went together: the pass ran into the
  // bit and ended there. A bit within a few point tolerances of where the
  // pass would close, with no other open end near, is cut off.
  const std::vector<Corner> corners = {
      {18.062757740792808, -0.11054348644389433},
      {12.906383578439948, 9.273650449958806, 9.313072933086811, 7.299218304313167, quadrel::kArcCCW},
      {7.338640787441168, 10.892528949666303, 7.036050991052329, 10.994494405829558, quadrel::kArcCW},
      {6.959874053098419, 10.684406332448484},
      {3.6032495277549073, 8.84002714628729},
      {2.7467109000449828, 10.988368158989736},
      {6.727273354607034, 13.175585253120222},
      {-21.463011404241804, 10.327025486526159}};
  const auto check = [](const Strays& s, const CLinkList&, const std::string& name) {
    ExpectOneClosedChain(s, kClearance, name);
  };
  OffsetOutwardsBothWays(corners, 1.1476546853900063, true, "the plate", check);
}

TEST_F(OffsetSweepTest, OffsetStartingOnAMitresLineAtAFlatAngleCutsIt) {
  // Plates offset outwards once, corners mitred, as drawn and mirrored. An
  // offset starts on a mitre's line, inside it, and runs on beside it at
  // an angle of a thousandth or less, outside it: the mitre's line beyond
  // lies inside the clearance by a nanometre or so. Nothing cut the line
  // there, its part before the start (0.23 mm, 0.27 mm) went with the
  // rest, and the pass was left open.
  // - In the first plate the offset is a line (an arc's mitre line), and
  //   the two lines cross 1.9 um before its start, off it.
  // - In the second an arc's offset starts where it touches the line.
  const struct {
    const char* what;
    double d;
    std::vector<Corner> corners;
  } cases[] = {
      {"a line",
       2.3621710203084909,
       {{4.818349804654196, 15.754666942959854, 2.293383603598968, 13.885149308206108, quadrel::kArcCCW},
        {2.2464938468280007, 17.02654260638392, 1.9815877788004936, 17.387862258478016, quadrel::kArcCW},
        {1.7281368247051683, 17.01841709375751},
        {-0.34153677916309877, 16.985982149319863}}},
      {"an arc",
       3.4973367143768987,
       {{-3.529568129581624, 29.182136190923515, -11.45344820492754, 35.59242479154008, quadrel::kArcCW},
        {-3.6532377895712633, 29.03221192397045},
        {-4.211187395000657, 28.33359538580623, -4.245711604129074, 28.334150155334175, quadrel::kArcCW},
        {-4.241363630643687, 28.299896339316945, -3.3061827325852544, 27.545387738617258, quadrel::kArcCCW},
        {-4.06069133328494, 26.610206840558824}}},
  };
  for (const auto& c : cases) {
    const auto check = [](const Strays& s, const CLinkList&, const std::string& name) {
      ExpectOneClosedChain(s, 1e-6, name);
    };
    OffsetOutwardsBothWays(c.corners, c.d, true, c.what, check);
  }
  // A mitre's line that starts so on a side's offset but runs on inside
  // it cuts nothing: the side's offset stays one span (an inward offset,
  // seven spans).
  const std::vector<CSpan> inward = ContourOf({
      {29.62567945080013, 2.750751539998929},
      {-24.969051588112023, -10.815111004355423},
      {16.619852468295925, -15.946205522782453},
      {18.835253459095256, -13.084945876705456, 18.534235204521384, -12.34364330015182, quadrel::kArcCCW},
      {19.327293853934574, -12.449470887210607},
      {20.462926841782615, -10.983045320700132}});
  for (const auto& contour : {inward, Mirrored(inward)}) {
    const std::vector<Strays> strays = PocketStrays(contour, {3.6533422478562159}, true);
    ASSERT_EQ(strays.size(), 1u);
    ExpectOneClosedChain(strays[0], 1e-6);
    EXPECT_EQ(strays[0].pieces, 7);
  }
}

TEST_F(OffsetSweepTest, SliverOfAHoleThatAllButVanishesGoes) {
  // A plate offset outwards once, corners rolled, as drawn and mirrored.
  // Between a notch and a spike the offsets leave a sliver of a hole some
  // 12 um long, whose arcs lie at the distance and whose lines 20 nm
  // inside it; the lines went as the deeper, and three arcs were left as a
  // chain open at both ends, the pass open. The chain's start lies 3 um
  // from where its second arc ends: the third, 8 um long, is a spur of
  // bits with no other open end near, and is cut off, and the loop left,
  // within the point tolerance, goes. The pass closes, and the hole beside
  // it (the one a polygon library's offset has too) stays: two closed
  // chains.
  const std::vector<Corner> corners = {
      {19.538635060615402, 0.8340713904677496},
      {-18.25492478633765, -20.533698048832857},
      {8.308685807913516, -15.647107889437113},
      {2.5851357325258366, -11.384949090372285},
      {5.6576190733748515, -9.67494710581031},
      {8.439151486446733, -11.746272191308986, 8.425627119717445, -12.205629789263966, quadrel::kArcCW},
      {8.86184491161828, -12.061039508388802},
      {9.427632190883878, -12.48236459490995, 9.424351507851773, -12.502836589908542, quadrel::kArcCW},
      {9.443024850528925, -12.493827054202349},
      {12.356322739150881, -14.663274000020502}};
  const auto check = [](const Strays& s, const CLinkList&, const std::string& name) {
    EXPECT_LT(s.near, kClearance) << name;
    EXPECT_EQ(s.wrong, 0) << name;
    EXPECT_EQ(s.open, 0) << name;
    EXPECT_EQ(s.chains, 2) << name;
  };
  OffsetOutwardsBothWays(corners, 1.6032979851111564, false, "the plate", check);
}
