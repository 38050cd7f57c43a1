// Fixtures of the pass and output tests: a machine that records every move
// as text and keeps its tool point, helpers to read the record back, and
// the check of a routine with memory running out at each insert in turn.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "OffsetTestSupport.h"
#include "testing/FailingInserts.h"

namespace offsettest {

// Coordinates as they appear in the move record: up to four decimals.
inline std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

inline std::string Pt(const C3dPoint& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }

struct Move {
  char kind;  // 'R' rapid, 'F' feed, 'Z' vertical, 'A' arc
  int dir;    // arc direction
  C3dPoint from, to, centre;
};

class CMovingMachine : public CFakeMachine {
 public:
  double clearPlane = 50.0;
  double workSurface = 0.0;
  double cldist = 5.0;
  double depth = 0.0;
  C3dPoint position{0.0, 0.0, 100.0};
  std::vector<std::string> log;
  std::vector<Move> moves;

  C3dPoint GetPosition() const override { return position; }
  double GetClearPlane() const override { return clearPlane; }
  double GetWorkSurface() const override { return workSurface; }
  double GetCldist() const override { return cldist; }
  double GetDepth() const override { return depth; }
  void Goto(const C3dPoint& p, int rapid, bool) override {
    if (p.DistanceXYZ(position) <= 1e-5) return;
    log.push_back(std::string(rapid ? "R " : "F ") + Pt(p));
    moves.push_back({rapid ? 'R' : 'F', 0, position, p, C3dPoint()});
    position = p;
  }
  void GotoZ(double z, bool) override {
    log.push_back("Z " + Num(z));
    C3dPoint to = position;
    to.z = z;
    moves.push_back({'Z', 0, position, to, C3dPoint()});
    position.z = z;
  }
  void GoCirc(int direction, const C3dPoint& centre, const C3dPoint& end) override {
    log.push_back("A" + std::to_string(direction) + " " + Num(centre.x) + "," + Num(centre.y) + " " + Pt(end));
    moves.push_back({'A', direction, position, end, centre});
    position = end;
  }
  void Cutcom(int side) override {
    CFakeMachine::Cutcom(side);
    log.push_back("CUTCOM " + std::to_string(side));
  }
  // The cutting moves only (feed lines and arcs).
  std::vector<Move> Cuts() const {
    std::vector<Move> out;
    for (const Move& m : moves) {
      if (m.kind == 'F' || m.kind == 'A') out.push_back(m);
    }
    return out;
  }
};

inline CSpan OutputLine(const C3dPoint& a, const C3dPoint& b, int state = COffsetEngine::kOutput) {
  CSpan s(a, b);
  s.m_nState = static_cast<int16_t>(state);
  return s;
}

// What came of a routine run with its span list inserts limited: its
// error, the moves recorded and how many of them cut, the spans it handed
// back or kept and the pre-drill points, and the messages shown.
struct LimitedRun {
  int error = 0;
  std::vector<std::string> log;
  size_t cuts = 0;
  std::vector<CSpan> spans, spare;
  std::vector<UINT> messages;
};

// A fresh engine cutting through its own recording machine, without
// progress, with the tool's diameter and stepover given.
struct EngineOnMachine {
  CMovingMachine machine;
  COffsetEngine engine;
  EngineOnMachine(double diameter, double stepover) {
    engine.m_pMachine = &machine;
    engine.m_bNoProgress = 1;
    engine.m_dToolDiameter = diameter;
    engine.m_dStepover = stepover;
  }
  // What came of the run: the spans of list (when given), the pre-drill
  // points and the messages shown.
  LimitedRun Outcome(const CLinkList* list, const std::vector<UINT>& messages) const {
    LimitedRun o;
    o.error = engine.m_nError;
    o.log = machine.log;
    o.cuts = machine.Cuts().size();
    if (list) {
      for (const CLinkNode* n = list->GetHeadNode(); n; n = n->pNext) o.spans.push_back(*n->pSpan);
    }
    for (const CLinkNode* n = engine.m_lstSpare.GetHeadNode(); n; n = n->pNext) o.spare.push_back(*n->pSpan);
    o.messages = messages;
    return o;
  }
};

// Runs run(inserts) with memory running out at each insert in turn (see
// FailEachInsertInTurn): each run is either the run with no limit, move for
// move and span for span, or fails with the engine's memory message,
// cutting, handing back and keeping nothing.
template <class Run>
void ExpectEachLostInsertToFailTheRun(const Run& run) {
  const LimitedRun whole = run(-1);
  ASSERT_EQ(whole.error, 0);
  ASSERT_TRUE(whole.messages.empty());
  ASSERT_FALSE(whole.log.empty() && whole.spans.empty() && whole.spare.empty());
  const long lost = FailEachInsertInTurn(
      run,
      [](const LimitedRun& o) {
        EXPECT_NE(o.error, 0);
        EXPECT_EQ(o.messages, (std::vector<UINT>{IDS_OFFSET_NO_MEMORY}));
        EXPECT_EQ(o.cuts, 0u);
        EXPECT_TRUE(o.spans.empty());
        EXPECT_TRUE(o.spare.empty());
      },
      [&](const LimitedRun& o) {
        EXPECT_EQ(o.error, 0);
        EXPECT_EQ(o.log, whole.log);
        EXPECT_TRUE(o.spans == whole.spans);
        EXPECT_TRUE(o.spare == whole.spare);
      });
  EXPECT_GT(lost, 0);
}

}  // namespace offsettest
