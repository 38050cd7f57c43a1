#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/AbortFlag.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "core/UiSeams.h"
#include "testing/FailingInserts.h"
#include "testing/OffsetScaleContour.h"
#include "toolpath/Affine.h"
#include "wedm/engine/WireOffset.h"

namespace wedm {

namespace {

constexpr double kPi = 3.14159265358979323846;

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

// A contour through the points, lines only; closed when the last point is
// the first. corners: a zero-radius corner arc between every two lines,
// with the sharp-corner bit when sharp.
void AddPolyline(CLinkList& list, const std::vector<C3dPoint>& points, bool corners = false, bool sharp = false) {
  const bool closed = points.front() == points.back();
  std::vector<CSpan> lines;
  for (size_t i = 0; i + 1 < points.size(); ++i) lines.emplace_back(points[i], points[i + 1]);
  for (size_t i = 0; i < lines.size(); ++i) {
    list.AddTail(lines[i]);
    const bool last = i + 1 == lines.size();
    if (!corners || (last && !closed)) continue;
    CSpan corner;
    if (!CSpan::MakeCornerArc(lines[i], lines[last ? 0 : i + 1], corner)) continue;
    if (sharp) corner.m_nFlags |= CSpan::kSharpCorner;
    list.AddTail(corner);
  }
}

const std::vector<C3dPoint> kSquare = {Pt(0, 0), Pt(10, 0), Pt(10, 10), Pt(0, 10), Pt(0, 0)};

// The enclosed area of closed chains, anticlockwise positive.
double Area(const CLinkList& list) {
  double area = 0.0;
  for (const CLinkNode* n = list.GetHead(); n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    area += 0.5 * (s.m_ptStart.x * s.m_ptEnd.y - s.m_ptEnd.x * s.m_ptStart.y);
    if (s.IsArc() && s.m_dRadius > 0.0) {
      const double sweep = s.GetLength() / s.m_dRadius;
      const double segment = 0.5 * s.m_dRadius * s.m_dRadius * (sweep - std::sin(sweep));
      area += s.m_nDir == quadrel::kArcCCW ? segment : -segment;
    }
  }
  return area;
}

// Joins that are not closed: a span must end where the next starts or
// where its chain began.
int OpenJoins(const CLinkList& list) {
  int open = 0;
  const CLinkNode* chain = list.GetHead();
  for (const CLinkNode* n = list.GetHead(); n; n = n->pNext) {
    const C3dPoint& end = n->pSpan->m_ptEnd;
    if (n->pNext && end.Distance(n->pNext->pSpan->m_ptStart) <= 1e-5) continue;
    if (end.Distance(chain->pSpan->m_ptStart) > 1e-5) ++open;
    chain = n->pNext;
  }
  return open;
}

int Count(const CLinkList& list, int kind) {
  int count = 0;
  for (const CLinkNode* n = list.GetHead(); n; n = n->pNext) count += n->pSpan->m_nType == kind ? 1 : 0;
  return count;
}

struct OffsetRun {
  CLinkList source;
  CLinkList result;
  BOOL ok = FALSE;
  bool closed = false;
  OffsetRun() {
    source.SetName("XYgeometry");
    result.SetName("XYoffset");
  }
  void Offset(double distance, bool reverse = false, bool plain = false) {
    COffsetEngine engine;
    engine.SetPlainSearch(plain);
    ok = engine.OffsetContour(distance, reverse ? TRUE : FALSE, &source, &result);
    closed = engine.IsClosed() != 0;
    engine.ClearWorkLists();
  }
};

// The same pieces, in the same order, within the point tolerance.
void ExpectSamePieces(const CLinkList& a, const CLinkList& b) {
  ASSERT_EQ(a.GetCount(), b.GetCount());
  for (const CLinkNode *m = a.GetHead(), *n = b.GetHead(); m && n; m = m->pNext, n = n->pNext) {
    EXPECT_EQ(m->pSpan->m_nType, n->pSpan->m_nType);
    EXPECT_LE(m->pSpan->m_ptStart.Distance(n->pSpan->m_ptStart), 1e-5);
    EXPECT_LE(m->pSpan->m_ptEnd.Distance(n->pSpan->m_ptEnd), 1e-5);
  }
}

// Pieces handed straight to the crossing search and the tests (a closed
// ring or an open run), against no source: every piece is kept but the
// specks, then chained.
struct PieceRun {
  COffsetEngine engine;
  CLinkList source;
  CLinkList result;
  explicit PieceRun(bool closed) {
    engine.m_lstTrimmed.SetName("Pass3");
    engine.m_lstPieces.SetName("Pass4");
    engine.m_bClosed = closed ? 1 : 0;
    source.SetName("XYgeometry");
    result.SetName("XYoffset");
  }
  ~PieceRun() { engine.ClearWorkLists(); }
  PieceRun(const PieceRun&) = delete;
  PieceRun& operator=(const PieceRun&) = delete;
  void Add(CSpan span) {
    span.m_nID = 1;
    engine.m_lstTrimmed.AddTail(span);
  }
  void Run(double distance) {
    engine.SplitAndVerify(distance, &source);
    engine.ChainPieces(&result);
  }
};

class CTextSink : public CProgressSink {
 public:
  void BeginProgress(int /*count*/, const char* text) override {
    if (text && *text && (texts.empty() || texts.back() != text)) texts.emplace_back(text);
  }
  void StepProgress() override { ++steps; }
  std::vector<std::string> texts;
  int steps = 0;
};

}  // namespace

// The flank of a small gear just above its base circle: a line, then an arc
// of 0.19 mm radius and 4.5 µm long, offset inward by 0.166 mm to a radius
// of 26 µm and a length of 0.6 µm. The line's offset stops short of the
// arc's by more than twice that. The gap was closed at its middle, past
// the arc's far end, and the arc ran round its circle the other way: a
// loop 52 µm across in the wire's path. The join is now made at the arc's
// own start.
TEST(WireOffset, ShortArcKeepsItsWayWhereTheGapToItsNeighbourIsWider) {
  OffsetRun run;
  const std::vector<CSpan> spans = {
      CSpan(quadrel::kArcCW, Pt(0.556668233, 9.358458499), Pt(0.564914644, 9.497093487), Pt(0.426174050, 9.503315278)),
      CSpan(Pt(0.426174050, 9.503315278), Pt(0.433727740, 9.671756077)),
      CSpan(quadrel::kArcCCW, Pt(0.433727740, 9.671756077), Pt(0.241719026, 9.678755279), Pt(0.433839360, 9.676282997)),
      CSpan(quadrel::kArcCCW, Pt(0.433839360, 9.676282997), Pt(0.022491555, 9.681576382), Pt(0.433862715, 9.684543786)),
      CSpan(quadrel::kArcCCW, Pt(0.433862715, 9.684543786), Pt(-0.166985849, 9.680209603), Pt(0.433650248, 9.696764385)),
  };
  for (size_t i = 0; i < spans.size(); ++i) {
    CSpan s = spans[i];
    s.m_nID = 1;
    run.source.AddTail(s);
    CSpan corner;
    if (i + 1 < spans.size() && CSpan::MakeCornerArc(spans[i], spans[i + 1], corner)) run.source.AddTail(corner);
  }
  run.Offset(-0.1659);
  ASSERT_TRUE(run.ok);
  int arcs = 0;
  for (const CLinkNode* n = run.result.GetHead(); n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    if (n->pNext) {
      EXPECT_LE(s.m_ptEnd.Distance(n->pNext->pSpan->m_ptStart), 1e-5);
    }
    if (!s.IsArc()) continue;
    ++arcs;
    EXPECT_LT(s.GetLength(), kPi * s.m_dRadius);
  }
  EXPECT_GE(arcs, 3);
}

// A large arc's offset and its fillet's touch where they meet, and their
// circles cross twice 0.3 µm either side of that point; the one past the
// large arc's end passes its on-span test (20 µrad there is 1.8 µm). The
// large arc was cut there too, and its piece from the crossing back to its
// end ran nearly its whole circle round; on a gear the pieces went on
// cutting each other until the search gave up and the wire had no path.
TEST(WireOffset, CrossingJustPastAnEndDoesNotCutThatSpan) {
  constexpr double kBig = 90.0, kSmall = 0.26, kPoke = 1.7e-7;
  const C3dPoint joint = Pt(0.0, kBig);
  const C3dPoint smallCentre = Pt(0.0, kBig - kSmall + kPoke);
  const double a0 = 80.0 * kPi / 180.0;
  PieceRun run(false);
  run.Add(CSpan(quadrel::kArcCCW, Pt(kBig * std::cos(a0), kBig * std::sin(a0)), Pt(0, 0), joint));
  run.Add(CSpan(quadrel::kArcCCW, Pt(0.0, kBig + kPoke), smallCentre,
                Pt(smallCentre.x - kSmall * std::sin(1.0), smallCentre.y + kSmall * std::cos(1.0))));
  const double length = kBig * (kPi / 2.0 - a0) + kSmall * 1.0;
  run.Run(0.2);
  double total = 0.0;
  for (const CLinkNode* n = run.result.GetHead(); n; n = n->pNext) {
    const CSpan& s = *n->pSpan;
    total += s.GetLength();
    if (s.IsArc()) {
      EXPECT_LT(s.GetLength(), kPi * s.m_dRadius);
    }
  }
  EXPECT_NEAR(total, length, 1e-5);
  EXPECT_EQ(OpenJoins(run.result), 1);  // the run's own two ends
}

// The tip circle of a large gear (330 mm) and a flank meet at a corner of
// 62°, rolled outwards by 0.11 mm. The circle round a sample of the rolled
// corner's arc meets the tip circle's carrier 3 µm before the tip arc's
// start, inside the on-span test's slack there (6.6 µm), and the corner
// was dropped: the wire's path was open at every such tooth.
TEST(WireOffset, RolledCornerBesideALargeArcIsKept) {
  constexpr double kR = 328.0;
  const double a0 = 88.0 * kPi / 180.0, a1 = 92.0 * kPi / 180.0;
  const C3dPoint p0 = Pt(kR * std::cos(a0), kR * std::sin(a0)), p1 = Pt(kR * std::cos(a1), kR * std::sin(a1));
  // The flanks leave the arc's ends turning 62° inwards.
  const double down = a1 + kPi / 2.0 + 62.0 * kPi / 180.0;
  const C3dPoint q1 = Pt(p1.x + 5.0 * std::cos(down), p1.y + 5.0 * std::sin(down));
  const C3dPoint q0 = Pt(-q1.x, q1.y);
  const std::vector<CSpan> spans = {CSpan(quadrel::kArcCCW, p0, Pt(0, 0), p1), CSpan(p1, q1), CSpan(q1, q0), CSpan(q0, p0)};
  OffsetRun run;
  for (size_t i = 0; i < spans.size(); ++i) {
    CSpan s = spans[i];
    s.m_nID = 1;
    run.source.AddTail(s);
    CSpan corner;
    if (CSpan::MakeCornerArc(spans[i], spans[(i + 1) % spans.size()], corner)) run.source.AddTail(corner);
  }
  run.Offset(0.1119);
  ASSERT_TRUE(run.ok);
  EXPECT_EQ(OpenJoins(run.result), 0);
  EXPECT_EQ(run.result.GetCount(), 8);  // four sides, four rolled corners
}

// Three crossings within 0.2 µm leave three specks of 60 nm between two
// kept pieces: each is dropped, and the gap they leave together is closed.
TEST(WireOffset, RunOfSpecksIsBridged) {
  PieceRun run(false);
  run.Add(CSpan(Pt(0, 0), Pt(1, 0)));
  for (int i = 0; i < 3; ++i) run.Add(CSpan(Pt(1.0 + 6e-5 * i, 0), Pt(1.0 + 6e-5 * (i + 1), 0)));
  run.Add(CSpan(Pt(1.0 + 1.8e-4, 0), Pt(2, 0)));
  run.Run(1.0);
  ASSERT_EQ(run.result.GetCount(), 2);
  EXPECT_EQ(OpenJoins(run.result), 1);  // the run's own two ends
}

// Past a crossing of the offset with itself, a spur out to a loose end and
// one back from a loose start, each 6 µm, lie nearer the contour than the
// distance by less than the test can tell (the loop beyond them is
// rejected): they go, and the ring closes through the crossing. Where a
// rejected piece leaves a real gap in the ring, the pieces either side of
// it stay.
TEST(WireOffset, SpursAtACrossingGoAndTheRingCloses) {
  const C3dPoint x = Pt(5, 0), out = Pt(4.997, -0.005), back = Pt(5.003, -0.005);
  for (const bool gap : {false, true}) {
    SCOPED_TRACE(gap);
    PieceRun run(true);
    const auto rejected = [](CSpan s) {
      s.m_nState = 0;
      return s;
    };
    run.Add(CSpan(Pt(0, 0), x));
    run.Add(CSpan(x, out));
    run.Add(rejected(CSpan(out, Pt(5, -1))));
    run.Add(rejected(CSpan(Pt(5, -1), back)));
    run.Add(CSpan(back, x));
    run.Add(CSpan(x, Pt(10, 0)));
    run.Add(CSpan(Pt(10, 0), Pt(10, 10)));
    if (gap) {
      run.Add(CSpan(Pt(10, 10), Pt(5, 10)));
      run.Add(rejected(CSpan(Pt(5, 10), Pt(4, 10))));
      run.Add(CSpan(Pt(4, 10), Pt(0, 10)));
    } else {
      run.Add(CSpan(Pt(10, 10), Pt(0, 10)));
    }
    run.Add(CSpan(Pt(0, 10), Pt(0, 0)));
    run.Run(1.0);
    EXPECT_EQ(run.result.GetCount(), gap ? 6 : 5);
    EXPECT_EQ(OpenJoins(run.result), gap ? 2 : 0);  // the jump across the gap and back
  }
}

// A chain's end may lie 80 nm from the start of the piece that leads on,
// which the list holds elsewhere, the two not crossing (an "@" 40 mm high,
// 0.21 mm outwards): no speck lies between to bridge them. The loose end
// closes to the one loose start that near, and the ring is whole.
TEST(WireOffset, LooseEndClosesToTheLooseStartAFractionOfAMicrometreOn) {
  const C3dPoint a = Pt(0, 0), b = Pt(10, 0), c = Pt(5, 8.66), near = Pt(5, 8.66008);
  PieceRun run(true);
  run.Add(CSpan(a, b));
  run.Add(CSpan(near, a));
  run.Add(CSpan(b, c));
  run.Run(0.1);
  EXPECT_EQ(run.result.GetCount(), 3);
  EXPECT_EQ(OpenJoins(run.result), 0);
}

TEST(WireOffset, SquareCornersSharpOrRolledInsideAndOut) {
  struct Case {
    const char* name;
    bool corners, sharp;
    double distance;
    double area;
    int arcs;
  };
  const Case cases[] = {
      {"sharp outward", true, true, 1.0, 144.0, 0},
      {"rolled outward", true, false, 1.0, 100.0 + 40.0 + kPi, 4},
      {"sharp inward", true, true, -1.0, 64.0, 0},
      {"rolled inward", true, false, -1.0, 64.0, 0},
      {"no corner arcs inward", false, false, -2.0, 36.0, 0},
      {"distance 0", true, true, 0.0, 100.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffsetRun run;
    AddPolyline(run.source, kSquare, c.corners, c.sharp);
    run.Offset(c.distance);
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(run.closed);
    EXPECT_NEAR(Area(run.result), c.area, 1e-5);
    EXPECT_EQ(Count(run.result, CSpan::kArc), c.arcs);
    EXPECT_EQ(Count(run.result, CSpan::kLine), 4);
    EXPECT_EQ(OpenJoins(run.result), 0);
    for (const CLinkNode* n = run.result.GetHead(); n; n = n->pNext) EXPECT_EQ(n->pSpan->m_nState, 1);
  }
}

TEST(WireOffset, SharpCornerMeetsAtTheExtendedPoint) {
  OffsetRun run;
  AddPolyline(run.source, kSquare, true, true);
  run.Offset(1.0);
  std::vector<C3dPoint> corners;
  for (const CLinkNode* n = run.result.GetHead(); n; n = n->pNext) corners.push_back(n->pSpan->m_ptStart);
  const C3dPoint expected[] = {Pt(-1, -1), Pt(11, -1), Pt(11, 11), Pt(-1, 11)};
  for (const C3dPoint& e : expected) {
    bool found = false;
    for (const C3dPoint& p : corners) found = found || p.Distance(e) <= 1e-5;
    EXPECT_TRUE(found) << e.x << "," << e.y;
  }
}

TEST(WireOffset, FullCircle) {
  struct Case {
    double distance;
    bool ok;
    double radius;
  };
  // Anticlockwise: positive distances go outside.
  const Case cases[] = {{-6.0, false, 0.0}, {-5.0, false, 0.0}, {-2.0, true, 3.0}, {1.5, true, 6.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    OffsetRun run;
    run.source.AddTail(CSpan(quadrel::kArcCCW, 5.0, Pt(1, 2)));
    run.Offset(c.distance);
    EXPECT_EQ(run.ok != 0, c.ok);
    EXPECT_EQ(run.result.GetCount(), c.ok ? 1 : 0);
    if (c.ok) {
      EXPECT_NEAR(run.result.GetHead()->pSpan->m_dRadius, c.radius, 1e-9);
    }
  }
}

TEST(WireOffset, OpenPolylineKeepsItsExtensionsOutOfTheResult) {
  OffsetRun run;
  AddPolyline(run.source, {Pt(0, 0), Pt(10, 0), Pt(10, 10)});
  run.Offset(-1.0);
  ASSERT_TRUE(run.ok);
  EXPECT_FALSE(run.closed);
  // The source gained a 1000 mm tangent extension, state 0, at each end.
  ASSERT_EQ(run.source.GetCount(), 4);
  const CSpan& before = *run.source.GetHead()->pSpan;
  const CSpan& after = *run.source.GetTailNode()->pSpan;
  for (const CSpan* e : {&before, &after}) {
    EXPECT_EQ(e->m_nState, 0);
    EXPECT_NEAR(e->GetLength(), 1000.0, 1e-9);
  }
  EXPECT_LE(before.m_ptEnd.Distance(Pt(0, 0)), 1e-9);
  EXPECT_LE(after.m_ptStart.Distance(Pt(10, 10)), 1e-9);
  // Only the two sides, trimmed to each other.
  ASSERT_EQ(run.result.GetCount(), 2);
  const CSpan& a = *run.result.GetHead()->pSpan;
  const CSpan& b = *run.result.GetHead()->pNext->pSpan;
  EXPECT_LE(a.m_ptStart.Distance(Pt(0, 1)), 1e-5);
  EXPECT_LE(a.m_ptEnd.Distance(Pt(9, 1)), 1e-5);
  EXPECT_LE(b.m_ptStart.Distance(Pt(9, 1)), 1e-5);
  EXPECT_LE(b.m_ptEnd.Distance(Pt(9, 10)), 1e-5);
}

TEST(WireOffset, OpenEndsWhoseExtensionsMeetInFrontCloseTheContour) {
  OffsetRun run;
  // The ends point at (5, 11) from both sides.
  AddPolyline(run.source, {Pt(4, 10), Pt(0, 6), Pt(0, 0), Pt(10, 0), Pt(10, 6), Pt(6, 10)});
  run.Offset(1.0);
  ASSERT_TRUE(run.ok);
  EXPECT_TRUE(run.closed);
  // Extension, corner arc, extension after the tail; all auxiliary.
  ASSERT_EQ(run.source.GetCount(), 8);
  int auxiliary = 0;
  for (const CLinkNode* n = run.source.GetHead(); n; n = n->pNext) auxiliary += n->pSpan->m_nState == 0 ? 1 : 0;
  EXPECT_EQ(auxiliary, 3);
  const CLinkNode* b = run.source.GetHead();
  for (int i = 0; i < 5; ++i) b = b->pNext;
  EXPECT_LE(b->pSpan->m_ptEnd.Distance(Pt(5, 11)), 1e-9);
  EXPECT_LE(run.source.GetTailNode()->pSpan->m_ptStart.Distance(Pt(5, 11)), 1e-9);
}

// Two 10 mm squares joined by a neck 2 mm wide: 1.5 mm inward the neck
// closes and two 7 mm squares are left, each with a bulge where the rolled
// corners of the neck's mouth cross.
const std::vector<C3dPoint> kDumbbell = {Pt(0, 0),   Pt(10, 0),  Pt(10, 4), Pt(14, 4), Pt(14, 0),  Pt(24, 0), Pt(24, 10),
                                         Pt(14, 10), Pt(14, 6),  Pt(10, 6), Pt(10, 10), Pt(0, 10), Pt(0, 0)};

// With sharp corners the neck's mouths are extended to corners on the
// lines x = 8.5 and x = 15.5 instead, and both sides of the neck leave the
// same piece between y = 4.5 and 5.5 there: one of each pair closes its
// square, the other used to be left as a chain of its own.
TEST(WireOffset, NarrowNeckIsCutAndItsPiecesDropped) {
  // Between x = 8.5 and the two arcs of radius 1.5 round (10, 4) and (10, 6).
  const double a = 1.5;
  const double underArc = 0.5 * std::sqrt(a * a - 1.0) + a * a / 2.0 * std::asin(1.0 / a);
  const double bulge = 2.0 * (a - underArc);
  struct Case {
    bool sharp, plain;
    double area;
  };
  const Case cases[] = {{false, false, 98.0 + 2.0 * bulge},
                        {false, true, 98.0 + 2.0 * bulge},
                        {true, false, 98.0},
                        {true, true, 98.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sharp ? "sharp" : "rolled") + (c.plain ? ", plain search" : ", indexed search"));
    OffsetRun run;
    AddPolyline(run.source, kDumbbell, true, c.sharp);
    run.Offset(-1.5, false, c.plain);
    ASSERT_TRUE(run.ok);
    EXPECT_NEAR(Area(run.result), c.area, 1e-5);
    EXPECT_EQ(OpenJoins(run.result), 0);
    if (c.sharp) {
      EXPECT_EQ(run.result.GetCount(), 12);
    }
    for (const CLinkNode* n = run.result.GetHead(); n; n = n->pNext) {
      const C3dPoint& p = n->pSpan->m_ptStart;
      EXPECT_TRUE(p.x < 10.0 - 1.1 || p.x > 14.0 + 1.1) << p.x << "," << p.y;
    }
  }
}

// A slit narrower than the wire's path, cut into the bottom of a square:
// each side two straight Bézier spans as the drawing flattens them, in
// chords that shorten towards their ends (an "M" 40 mm high in a bold
// narrow face). The sides' offsets run past each other into the part, and
// by the tip the offset of a short chord keeps 98 % of the distance from
// the other side. The tip's corner arc goes, leaving the two offsets nearly
// twice the distance apart; closing that gap dragged the chord's offset
// across the part, and the wire would have cut into it. The path runs round
// the square and over the slit at the distance, closed.
TEST(WireOffset, SlitNarrowerThanThePathIsBridgedOutside) {
  const double up = 77.5 * kPi / 180.0, down = -92.2 * kPi / 180.0;
  const C3dPoint tip = Pt(10.0, 2.5);
  const C3dPoint in = Pt(tip.x - tip.y / std::tan(up), 0.0), out = Pt(tip.x - tip.y * std::cos(down) / std::sin(down), 0.0);
  std::vector<C3dPoint> slit = {Pt(0, 0), in};
  const auto curve = [&](const C3dPoint& a, const C3dPoint& b) {
    for (int i = 1; i <= 19; ++i) {
      const double t = i / 19.0, s = t * t * (3.0 - 2.0 * t);
      slit.push_back(Pt(a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s));
    }
  };
  const auto middle = [](const C3dPoint& a, const C3dPoint& b) { return Pt((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); };
  curve(in, middle(in, tip));
  curve(middle(in, tip), tip);
  curve(tip, middle(tip, out));
  curve(middle(tip, out), out);
  for (const C3dPoint& p : {Pt(20, 0), Pt(20, 20), Pt(0, 20), Pt(0, 0)}) slit.push_back(p);
  const double d = 0.95;
  // Distance to the contour's sides.
  const auto away = [&](const C3dPoint& p) {
    double least = 1e300;
    for (size_t i = 0; i + 1 < slit.size(); ++i) {
      const C3dPoint& a = slit[i];
      const C3dPoint& b = slit[i + 1];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      least = std::min(least, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return least;
  };
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain search" : "indexed search");
    OffsetRun run;
    AddPolyline(run.source, slit, true);
    run.Offset(d, false, plain);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(OpenJoins(run.result), 0);
    for (const CLinkNode* n = run.result.GetHead(); n; n = n->pNext) {
      for (const double f : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const C3dPoint p = n->pSpan->PointAt(f);
        EXPECT_NEAR(away(p), d, 1e-6) << p.x << "," << p.y;
      }
    }
    // Round the square and over the slit: a little less than the square
    // grown.
    const double grown = 400.0 + 80.0 * d + kPi * d * d;
    EXPECT_LT(Area(run.result), grown);
    EXPECT_GT(Area(run.result), grown - 0.1);
  }
}

// An italic capital I in a monospaced face, 46.5 mm high, offset inwards
// by more than half its stem and its bars: what is left are two islands,
// where the stem meets each bar, all but alike by the letter's symmetry. The fold
// search cut the loop closed at the head of the stem, the island at its
// foot inside it, as a fold: no span of that loop keeps the distance at its
// middle, only the parts of them between their crossings.
TEST(WireOffset, IslandsAtBothEndsOfANarrowStemAreKept) {
  const std::vector<C3dPoint> letter = {Pt(12.38, 46.52), Pt(11.34, 41.14), Pt(22.24, 41.14), Pt(15.28, 5.38),
                                        Pt(4.38, 5.38),   Pt(3.34, 0),      Pt(31.72, 0),     Pt(32.76, 5.38),
                                        Pt(21.86, 5.38),  Pt(28.83, 41.14), Pt(39.72, 41.14), Pt(40.76, 46.52),
                                        Pt(12.38, 46.52)};
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain search" : "indexed search");
    OffsetRun run;
    AddPolyline(run.source, letter, true);
    run.Offset(-3.33, false, plain);
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(OpenJoins(run.result), 0);
    std::vector<double> islands;
    for (const CLinkNode* n = run.result.GetHead(); n;) {
      CLinkList one;
      one.SetName("island");
      for (; n; n = n->pNext) {
        one.AddTail(*n->pSpan);
        if (!n->pNext || n->pSpan->m_ptEnd.Distance(n->pNext->pSpan->m_ptStart) > 1e-5) break;
      }
      islands.push_back(Area(one));
      one.Clear();
      if (n) n = n->pNext;
    }
    ASSERT_EQ(islands.size(), 2u);
    EXPECT_NEAR(islands[0], islands[1], 0.02);  // the coordinates rounded to 10 um
    EXPECT_NEAR(islands[0] + islands[1], 1.58143, 1e-4);  // GEOS's, its joins at 1 nm
  }
}

// Memory running out at any insert of a run, from the first on: the run
// appends nothing to the result (the span it already held stays), stops
// the program run and says only the list's memory message; or it lost no
// insert and gives the whole run's result.
TEST(WireOffset, MemoryRunningOutAtAnyInsertAppendsNothing) {
  CHeadlessMessageService ui;
  CScopedMessageService scope{ui};
  const CString memory = CMemoryException().GetErrorMessage();
  struct Outcome {
    BOOL ok = FALSE;
    bool aborted = false;
    std::vector<std::vector<double>> spans;
    std::vector<CString> messages;
  };
  const struct {
    const char* name;
    std::vector<C3dPoint> points;
    bool corners;
    double distance;
  } cases[] = {
      {"dumbbell, neck cut", kDumbbell, true, -1.5},
      {"open polyline, extended ends", {Pt(0, 0), Pt(10, 0), Pt(10, 10)}, false, -1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = [&](long inserts) {
      OffsetRun r;
      AddPolyline(r.source, c.points, c.corners);
      r.result.AddTail(CSpan(Pt(-5, -5), Pt(-4, -5)));
      g_AbortFlag = false;
      ui.Clear();
      {
        const CInsertLimit limit(inserts);
        r.Offset(c.distance);
      }
      Outcome o;
      o.ok = r.ok;
      o.aborted = g_AbortFlag;
      for (const CLinkNode* n = r.result.GetHead(); n; n = n->pNext) {
        const CSpan& s = *n->pSpan;
        o.spans.push_back({static_cast<double>(s.m_nType), s.m_ptStart.x, s.m_ptStart.y, s.m_ptEnd.x, s.m_ptEnd.y});
      }
      for (const MessageBoxRequest& call : ui.Calls()) o.messages.push_back(call.text);
      return o;
    };
    const Outcome whole = run(-1);
    ASSERT_TRUE(whole.ok);
    ASSERT_FALSE(whole.aborted);
    ASSERT_TRUE(whole.messages.empty());
    ASSERT_GT(whole.spans.size(), 2u);
    const long lost = FailEachInsertInTurn(
        run,
        [&](const Outcome& o) {
          EXPECT_FALSE(o.ok);
          EXPECT_TRUE(o.aborted);
          EXPECT_EQ(o.spans, std::vector<std::vector<double>>{whole.spans.front()});
          ASSERT_FALSE(o.messages.empty());
          for (const CString& text : o.messages) EXPECT_EQ(text, memory);
        },
        [&](const Outcome& o) {
          EXPECT_TRUE(o.ok);
          EXPECT_FALSE(o.aborted);
          EXPECT_EQ(o.spans, whole.spans);
        });
    EXPECT_GT(lost, 0);
  }
  g_AbortFlag = false;
}

TEST(WireOffset, ALineWithStopCodeTenIsKeptWhole) {
  OffsetRun run;
  AddPolyline(run.source, kDumbbell, true, false);
  // The lower side of the neck.
  for (CLinkNode* n = run.source.GetHead(); n; n = n->pNext) {
    if (n->pSpan->m_ptStart == Pt(10, 4) && n->pSpan->IsLine()) n->pSpan->m_nStop = COffsetEngine::kKeepStop;
  }
  run.Offset(-1.5);
  int kept = 0;
  for (const CLinkNode* n = run.result.GetHead(); n; n = n->pNext) {
    if (n->pSpan->m_nStop != COffsetEngine::kKeepStop) continue;
    ++kept;
    EXPECT_NEAR(n->pSpan->m_ptStart.y, 5.5, 1e-9);
  }
  EXPECT_EQ(kept, 1);
}

TEST(WireOffset, ReverseRunsTheOtherWay) {
  OffsetRun forward, backward;
  AddPolyline(forward.source, kSquare, true, false);
  AddPolyline(backward.source, kSquare, true, false);
  forward.Offset(1.0);
  backward.Offset(1.0, true);
  EXPECT_NEAR(Area(backward.result), -Area(forward.result), 1e-9);
  EXPECT_GT(Area(forward.result), 0.0);
}

TEST(WireOffset, ProgressNamesEachPass) {
  CTextSink sink;
  CScopedProgressSink scope(sink);
  OffsetRun run;
  AddPolyline(run.source, kSquare, true, true);
  run.Offset(1.0);
  const std::vector<std::string> expected = {"Offset Pass1", "Offset Pass2", "Offset Pass3", "Verifying Offset Pass2"};
  EXPECT_EQ(sink.texts, expected);
  EXPECT_GT(sink.steps, 0);
}

TEST(WireOffset, DegenerateInputGivesNothing) {
  struct Case {
    const char* name;
    std::vector<CSpan> spans;
    double distance;
  };
  const CSpan arc(quadrel::kArcCCW, Pt(5, 0), Pt(0, 0), Pt(-5, 0));
  const Case cases[] = {
      {"empty", {}, 1.0},
      {"one point", {CSpan(Pt(1, 1))}, 1.0},
      {"zero-length line", {CSpan(Pt(1, 1), Pt(1, 1))}, 1.0},
      {"coincident arcs", {arc, arc}, -6.0},
      {"huge distance inward", {CSpan(quadrel::kArcCCW, 5.0, Pt(0, 0))}, -1e12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffsetRun run;
    for (const CSpan& s : c.spans) run.source.AddTail(s);
    run.Offset(c.distance);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.result.GetCount(), 0);
  }
  // A result list that was never named takes nothing.
  CLinkList source, unnamed;
  source.SetName("XYgeometry");
  AddPolyline(source, kSquare);
  COffsetEngine engine;
  EXPECT_FALSE(engine.OffsetContour(1.0, FALSE, &source, &unnamed));
  EXPECT_FALSE(engine.OffsetContour(1.0, FALSE, nullptr, &unnamed));
}

// The wavy contour of the offset scale tests (lines and arcs through the
// curve r = 100 + 5·sin(25θ)) at 20000 spans, without corner arcs, offset
// 3 mm outward, folds over itself at every trough, whose radius is about
// 2.98 mm: the swallowtails are cut off before the crossing search, which
// used to breed pieces without end and give up. 3 mm inward the offset
// arcs at the crests shrink to specks under the chord limit, whose gaps
// used to break the chain. Every case gives closed chains.
TEST(WireOffset, WavyContourFoldsAreCutOff) {
  ::CLinkList wavy;
  offsetscale::AddWavyContour(wavy, 20000);
  for (const double distance : {3.0, -3.0, 0.15}) {
    SCOPED_TRACE(distance);
    OffsetRun run;
    for (const ::CLinkNode* n = wavy.GetHeadNode(); n; n = n->pNext) {
      const ::CSpan& s = *n->pSpan;
      run.source.AddTail(s.IsArc() ? CSpan(s.m_nDir, s.m_ptStart, s.m_ptCentre, s.m_ptEnd) : CSpan(s.m_ptStart, s.m_ptEnd));
    }
    COffsetEngine engine;
    EXPECT_TRUE(engine.OffsetContour(distance, FALSE, &run.source, &run.result));
    EXPECT_FALSE(engine.GaveUp());
    EXPECT_EQ(OpenJoins(run.result), 0);
    // Nearly the swept area: the contour's own area plus or minus its
    // length times the distance (less where troughs and crests fold).
    EXPECT_GT(Area(run.result), distance > 0.0 ? 31400.0 : 28000.0);
  }
}

// Random small contours of lines and arcs, distances from tiny to huge:
// nothing crashes or hangs, the answer matches the result, and the indexed
// search finds what walking every pair finds.
TEST(WireOffset, RandomSmallContours) {
  std::mt19937 random(20261215);
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
  std::uniform_int_distribution<int> spans(1, 7);
  const double distances[] = {1e-9, -1e-9, 0.3, -0.3, 2.0, -2.0, 50.0, -1e6};
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    std::vector<CSpan> contour;
    const int count = spans(random);
    const bool closed = round % 3 != 0;
    C3dPoint first = Pt(coordinate(random), coordinate(random));
    C3dPoint at = first;
    for (int i = 0; i < count; ++i) {
      C3dPoint next = closed && i + 1 == count ? first : Pt(coordinate(random), coordinate(random));
      if (round % 11 == 0 && i == 1) next = at;  // a zero-length span
      if (random() % 3 == 0 && at.Distance(next) > 1e-3) {
        const C3dPoint mid((at.x + next.x) / 2.0, (at.y + next.y) / 2.0, 0.0);
        const double bulge = coordinate(random) / 4.0;
        const double angle = at.Absang(next) + kPi / 2.0;
        const C3dPoint centre(mid.x + bulge * std::cos(angle), mid.y + bulge * std::sin(angle), 0.0);
        contour.emplace_back(random() % 2 ? quadrel::kArcCW : quadrel::kArcCCW, at, centre, next);
        contour.back().m_ptEnd = next;
      } else {
        contour.emplace_back(at, next);
      }
      at = next;
    }
    const double distance = distances[static_cast<size_t>(round) % std::size(distances)];
    OffsetRun indexed, plain;
    for (const CSpan& s : contour) {
      indexed.source.AddTail(s);
      plain.source.AddTail(s);
    }
    indexed.Offset(distance);
    plain.Offset(distance, false, true);
    EXPECT_EQ(indexed.ok != 0, indexed.result.GetCount() > 0);
    ExpectSamePieces(indexed.result, plain.result);
  }
}

// The benchmark's two contour families, with the rolled corner arcs the
// wire linker leaves at each kink: the box trees over runs of spans, the
// fine cells of the chaining and the fold search's shortcuts give the
// pieces that testing every pair and every crossing gives, and the chains
// close. Far from the origin, where the searches' single-precision boxes
// are coarser than the tolerances, the offset is the same one moved.
TEST(WireOffset, ContourFamiliesIndexedAsPlain) {
  struct Case {
    bool fillets;
    int spans;
  };
  for (const Case c : {Case{false, 300}, Case{true, 300}}) {
    ::CLinkList cam;
    if (c.fillets) {
      offsetscale::AddFilletsContour(cam, c.spans);
    } else {
      offsetscale::AddWavyContour(cam, c.spans);
    }
    std::vector<CSpan> spans;
    for (const ::CLinkNode* n = cam.GetHeadNode(); n; n = n->pNext) {
      const ::CSpan& s = *n->pSpan;
      spans.push_back(s.IsArc() ? CSpan(s.m_nDir, s.m_ptStart, s.m_ptCentre, s.m_ptEnd) : CSpan(s.m_ptStart, s.m_ptEnd));
      spans.back().m_nID = 1;
    }
    for (const double distance : {0.15, -0.15, 3.0, -3.0}) {
      SCOPED_TRACE(testing::Message() << (c.fillets ? "fillets " : "wavy ") << c.spans << " at " << distance);
      OffsetRun indexed, plain, far;
      const CAffine away(2.5e5, -7.3e4), back(-2.5e5, 7.3e4);
      for (size_t i = 0; i < spans.size(); ++i) {
        CSpan corner;
        for (OffsetRun* run : {&indexed, &plain}) {
          run->source.AddTail(spans[i]);
          if (CSpan::MakeCornerArc(spans[i], spans[(i + 1) % spans.size()], corner)) run->source.AddTail(corner);
        }
      }
      for (const CLinkNode* n = indexed.source.GetHead(); n; n = n->pNext) far.source.AddTail(*n->pSpan);
      far.source.Transform(away);
      indexed.Offset(distance);
      plain.Offset(distance, false, true);
      far.Offset(distance);
      EXPECT_TRUE(indexed.ok);
      EXPECT_EQ(OpenJoins(indexed.result), 0);
      ExpectSamePieces(indexed.result, plain.result);
      far.result.Transform(back);
      ExpectSamePieces(indexed.result, far.result);
    }
  }
}

}  // namespace wedm
