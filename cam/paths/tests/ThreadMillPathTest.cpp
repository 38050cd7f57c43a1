// Checks thread milling: the directions, the moves of one thread (the radius
// of each pass, lead-in and lead-out, the helix start for each hand and
// tool, the external approach, a start angle, a tapered helix), the replay at
// each point with cycle records, origin markers and the subroutine, and the
// refusal of a tool too big for the thread.
#include <cmath>

#include "PathTestSupport.h"
#include "paths/ThreadMillDirections.h"

namespace {

using namespace pathtest;

// The recording machine with the thread-milling records.
class ThreadMachine : public CRecordingMachine, public IThreadMillMachine {
 public:
  bool output = true;
  void Threadmill(int side, int direction, const C3dPoint& centre, const C3dPoint& end, double startAngle,
                  double radius, double pitch) override {
    if (output)
      log.push_back("THREADMILL " + std::to_string(side) + " A" + std::to_string(direction) + " " + Pt(centre) + " " +
                    Pt(end) + " " + Num(startAngle) + " r" + Num(radius) + " p" + Num(pitch));
  }
  void Subroutine(const char* name, int number) override {
    log.push_back(std::string("SUB ") + name + " " + std::to_string(number));
  }
  void Subend(const char* name, int) override { log.push_back(std::string("SUBEND ") + name); }
  void Subcall(const char* name, int number) override {
    log.push_back(std::string("CALL ") + name + " " + std::to_string(number));
  }
  void SetClOutput(bool on) override {
    output = on;
    log.push_back(on ? "OUTPUT ON" : "OUTPUT OFF");
  }
};

class ThreadMillPathTest : public PathFixture {
 protected:
  void SetUp() override {
    PathFixture::SetUp();
    engine.Attach(&tm);
    engine.SetCutterComp(1);
    tm.diameter = 6.0;
    p.dStartDiameter = 8.4;
    p.dThreadDiameter = 10.0;
    p.dPitch = 1.5;
    p.dDepth = 15.0;
    p.dFeedPlane = 2.0;
  }
  // The template's moves: kind, end, and the centre of arcs and cycles.
  Log Template(double zc = 100.0) const {
    Log out;
    for (const strucMOVEDATA& m : CPathEngine::BuildThreadMillTemplate(p, tm.diameter, zc)) {
      std::string line = std::to_string(m.m_nKind) + " " + Pt(m.m_ptEnd);
      if (m.m_nKind == strucMOVEDATA::kFeed) line += " c" + std::to_string(m.m_nComp);
      if (m.m_nKind > 0 || m.m_nKind == strucMOVEDATA::kCycleStart) line += " @" + Num(m.m_ptCentre.x) + "," + Num(m.m_ptCentre.y);
      if (m.m_nKind == strucMOVEDATA::kCycleStart) line += " r" + Num(m.m_dRadius);
      if (m.m_nKind != strucMOVEDATA::kCycleEnd) out.push_back(line);
    }
    return out;
  }
  // The X of each helix (the cycles about the axis).
  std::vector<double> HelixRadii() const {
    std::vector<double> out;
    for (const strucMOVEDATA& m : CPathEngine::BuildThreadMillTemplate(p, tm.diameter, 100.0))
      if (m.m_nKind == strucMOVEDATA::kCycleStart && m.m_ptCentre.x == 0.0) out.push_back(m.m_ptEnd.x);
    return out;
  }

  ThreadMachine tm;
  ThreadMillParameters p;
};

TEST_F(ThreadMillPathTest, Directions) {
  struct Case {
    int internal, climb, right;
    int A, s, sigma;
  };
  const Case cases[] = {
      {0, 0, 1, 2, 1, 1},  {0, 0, 0, 2, -1, 1},  {0, 1, 1, 1, -1, -1}, {0, 1, 0, 1, 1, -1},
      {1, 0, 1, 1, -1, 1}, {1, 0, 0, 1, 1, 1},   {1, 1, 1, 2, 1, -1},  {1, 1, 0, 2, -1, -1},
  };
  for (const Case& c : cases) {
    p.bClimb = c.climb ? 5 : 0;  // any non-zero flag counts as set
    p.bInternal = c.internal;
    p.bRightHand = c.right ? -1 : 0;
    int s = 7, A = 7, sigma = 7;
    GetThreadMillDirections(p, s, A, sigma);
    EXPECT_EQ((std::vector<int>{A, s, sigma}), (std::vector<int>{c.A, c.s, c.sigma}))
        << c.internal << c.climb << c.right;
  }
}

TEST_F(ThreadMillPathTest, InternalThreadOnePass) {
  EXPECT_EQ(Template(), (Log{
                            "-1 0,0,-15",
                            "0 1.2,0,-15 c-1",
                            "-2 -2,0,-14.25 @-0.4,0 r1.6",  // lead-in onto radius 2, half a pitch up
                            "2 -2,0,-14.25 @-0.4,0",
                            "-2 -2,0,-12.75 @0,0 r2",  // one helical turn
                            "2 -2,0,-12.75 @0,0",
                            "-2 1.2,0,-12 @-0.4,0 r1.6",  // lead-out back to radius 1.2
                            "2 1.2,0,-12 @-0.4,0",
                            "0 0,0,-12 c0",
                            "-1 0,0,100",
                        }));
}

TEST_F(ThreadMillPathTest, PassesHandsAndTools) {
  p.nPasses = 3;
  EXPECT_EQ(HelixRadii(), (std::vector<double>{-1.6, -1.8, -2.0}));

  // Left hand with climb milling descends from two pitches above the bottom.
  p.nPasses = 1;
  p.bRightHand = 0;
  Log t = Template();
  EXPECT_EQ(t[0], "-1 0,0,-12");
  EXPECT_EQ(t[2], "-2 -2,0,-12.75 @-0.4,0 r1.6");
  EXPECT_EQ(t[4], "-2 -2,0,-14.25 @0,0 r2");

  // A single-point tool turns ten times, from 16.5 above the bottom.
  p.bSinglePoint = 1;
  t = Template();
  EXPECT_EQ(t[0], "-1 0,0,1.5");
  EXPECT_EQ(t[4], "-2 -2,0,-14.25 @0,0 r2");
  EXPECT_EQ(std::count(t.begin(), t.end(), "2 -2,0,-14.25 @0,0"), 1);
  EXPECT_EQ(t.size(), 1u + 1 + 2 + 1 + 10 + 2 + 1 + 1);
}

TEST_F(ThreadMillPathTest, ExternalThreadApproachesFromOutside) {
  p.bInternal = 0;
  p.dStartDiameter = 11.6;
  p.dThreadDiameter = 10.0;
  // R0 = 8.8, R1 = 8, approach at 8.8 + 2.
  const Log t = Template();
  EXPECT_EQ(t[0], "-1 10.8,0,100");
  EXPECT_EQ(t[1], "-1 10.8,0,100");
  EXPECT_EQ(t[3], "0 8.8,0,-12 c-1");  // climbing externally: clockwise, helix descends
  EXPECT_EQ(t[4], "-2 -8,0,-12.75 @0.4,0 r8.4");
  EXPECT_EQ(t.back(), "-1 0,0,100");
  EXPECT_EQ(t[t.size() - 2], "-1 10.8,0,100");
}

TEST_F(ThreadMillPathTest, TaperedHelixGrowsPerTurn) {
  p.bTapered = 1;
  p.dTaperAngle = std::atan(0.1 / 1.5) * 180.0 / std::numbers::pi;  // 0.1 per turn, inwards internally
  p.nTaperSegments = 3;
  std::vector<double> radii;
  for (const strucMOVEDATA& m : CPathEngine::BuildThreadMillTemplate(p, tm.diameter, 100.0))
    if (m.m_nKind == strucMOVEDATA::kCycleStart) radii.push_back(std::hypot(m.m_ptEnd.x, m.m_ptEnd.y));
  ASSERT_EQ(radii.size(), 1u + 4 + 1);
  EXPECT_NEAR(radii[4], 1.9, 1e-9);  // a turn later, 0.1 smaller
  EXPECT_NEAR(radii[2], 1.95, 1e-9);
}

TEST_F(ThreadMillPathTest, ReplaysAtEachPointWithCyclesAndOrigins) {
  p.dStartAngle = 90.0;
  engine.m_lstContour.AddTail(CSpan(C3dPoint(10, 20, 0)));
  AddOrigin(C3dPoint(0, 0, 0), 55);
  engine.m_lstContour.AddTail(CSpan(C3dPoint(30, 20, 0)));
  ReportEngineStatus(engine.ThreadMillPath(p));
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_TRUE(tm.badArcs.empty());
  const Log first(tm.log.begin(), tm.log.begin() + 16);
  EXPECT_EQ(first, (Log{
                       "R 10,20,2",  // the tool starts above work surface + feed plane
                       "R 10,20,-15",
                       "CUTCOM -1",
                       "F 10,21.2,-15",  // start angle 90: along +Y
                       "THREADMILL -1 A2 10,19.6,-15 10,18,-14.25 0 r1.6 p1.5",
                       "A2 10,19.6 10,18,-14.25",
                       "END",
                       "THREADMILL -1 A2 10,20,-14.25 10,18,-12.75 0 r2 p1.5",
                       "A2 10,20 10,18,-12.75",
                       "END",
                       "THREADMILL -1 A2 10,19.6,-12.75 10,21.2,-12 0 r1.6 p1.5",
                       "A2 10,19.6 10,21.2,-12",
                       "END",
                       "CUTCOM 0",
                       "F 10,20,-12",
                       "R 10,20,100",  // back to where the tool started
                   }));
  const auto origin = std::find(tm.log.begin(), tm.log.end(), "ORIGIN 0,0,0 #55");
  ASSERT_NE(origin, tm.log.end());
  EXPECT_EQ(*(origin - 1), "R 10,20,2");
  EXPECT_EQ(*(origin + 1), "R 30,20,2");
  EXPECT_EQ(std::count(tm.log.begin(), tm.log.end(), "END"), 6);
  EXPECT_EQ(engine.m_lstContour.GetCount(), 0);
}

TEST_F(ThreadMillPathTest, SubroutineHoldsTheFirstPointsMoves) {
  p.nFlags = THREADMILL_SUBROUTINE;
  p.strSubroutine = "GW";
  p.nSubroutine = 7;
  for (double x : {0.0, 20.0, 40.0}) engine.m_lstContour.AddTail(CSpan(C3dPoint(x, 0, 0)));
  ReportEngineStatus(engine.ThreadMillPath(p));
  Log calls;
  int cycles = 0;
  for (const std::string& line : tm.log) {
    if (line.rfind("SUB", 0) == 0 || line.rfind("CALL", 0) == 0 || line.rfind("OUTPUT", 0) == 0)
      calls.push_back(line);
    if (line.rfind("THREADMILL", 0) == 0) ++cycles;
  }
  EXPECT_EQ(calls, (Log{"SUB GW 7", "SUBEND GW", "CALL GW 7", "OUTPUT ON", "CALL GW 7", "OUTPUT OFF", "OUTPUT ON",
                        "CALL GW 7", "OUTPUT OFF", "OUTPUT ON"}));
  EXPECT_EQ(cycles, 3);  // only the first point's moves make records
}

TEST_F(ThreadMillPathTest, ToolTooBigOrNoPitchIsRefused) {
  struct Case {
    const char* what;
    double tool, pitch;
  };
  const Case cases[] = {{"tool over the start diameter", 8.4, 1.5}, {"no pitch", 6.0, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartCase();
    tm.log.clear();
    tm.diameter = c.tool;
    p.dPitch = c.pitch;
    engine.m_lstContour.AddTail(CSpan(C3dPoint(0, 0, 0)));
    ReportEngineStatus(engine.ThreadMillPath(p));
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_PATH_THREADMILL_TOOL_TOO_BIG});
    EXPECT_TRUE(g_AbortFlag);
    EXPECT_TRUE(tm.log.empty());
    EXPECT_EQ(engine.m_lstContour.GetCount(), 0);
  }
}

}  // namespace
