// Lead-in and lead-out spans of each kind on open and closed contours, the
// entry line, lengths taken from the entry point, the lathe's turned side,
// the fallbacks and failures of the parallel lead with its fillet.
#include <gtest/gtest.h>

#include "OffsetEmitSupport.h"

using namespace offsettest;
using Spans_ = std::vector<std::string>;

namespace {

// "L a→b s5" or "A1 c r a→b s5": the span as constructed, XY only.
std::string Describe(const CSpan& s) {
  const auto xy = [](const C3dPoint& p) { return Num(p.x) + "," + Num(p.y); };
  std::string text;
  if (s.IsArc()) {
    text = "A" + std::to_string(s.m_nDir) + " " + xy(s.m_ptCentre) + " r" + Num(s.m_dRadius) + " ";
  } else {
    text = "L ";
  }
  return text + xy(s.m_ptStart) + ">" + xy(s.m_ptEnd) + " s" + std::to_string(s.m_nState);
}

Spans_ Describe(const CLinkList& list) {
  Spans_ out;
  for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) out.push_back(Describe(*n->pSpan));
  return out;
}

class LeadsTest : public OffsetFixture {
 protected:
  void SetUp() override {
    OffsetFixture::SetUp();
    engine.m_pMachine = &machine;
    engine.m_nSide = 1;
  }
  void OpenLine() { list.AddTail(OutputLine({0, 0, -1}, {10, 0, -1})); }
  void ClosedSquare() {
    AddSquare(list, 0, 0, 10, 1);
    for (CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) n->pSpan->m_nState = 1;
  }
  // The spans added before and after the contour's own.
  std::pair<Spans_, Spans_> Leads(int contourSpans) {
    const Spans_ all = Describe(list);
    size_t before = 0;
    while (before < all.size() && all[before] != contour.front()) ++before;
    return {Spans_(all.begin(), all.begin() + static_cast<long>(before)),
            Spans_(all.begin() + static_cast<long>(before) + contourSpans, all.end())};
  }

  CMovingMachine machine;
  COffsetEngine engine;
  CLinkList list;
  Spans_ contour;
};

struct KindCase {
  int kind;
  Spans_ in, out;
};

// Open line (0,0)→(10,0), tool on the right (−Y): lead distance 2, width 1,
// radius 0.5. Line-and-arc: radius 2/(1+√2), tangent line as long.
const KindCase kOpenKinds[] = {
    {1, {"L 0,-2>0,0 s5"}, {"L 10,0>10,-2 s9"}},
    {2,
     {"L 0,-2>-0.5858,-1.4142 s5", "A1 0,-0.8284 r0.8284 -0.5858,-1.4142>0,0 s5"},
     {"A1 10,-0.8284 r0.8284 10,0>10.5858,-1.4142 s1", "L 10.5858,-1.4142>10,-2 s9"}},
    {3, {"L -2,0>0,0 s5"}, {"L 10,0>12,0 s9"}},
    {4,
     {"L 0,-2>-1,-2 s5", "L -1,-2>-1,-0.5 s5", "A1 -0.5,-0.5 r0.5 -1,-0.5>-0.5,0 s1", "L -0.5,0>0,0 s1"},
     {"L 10,0>10.5,0 s1", "A1 10.5,-0.5 r0.5 10.5,0>11,-0.5 s1", "L 11,-0.5>11,-2 s1", "L 11,-2>10,-2 s9"}},
    {5, {"A1 0,-1 r1 0,-2>0,0 s5"}, {"A1 10,-1 r1 10,0>10,-2 s5"}},
};

TEST_F(LeadsTest, EachKindOnAnOpenContour) {
  for (const KindCase& c : kOpenKinds) {
    list.RemoveAll();
    OpenLine();
    contour = Describe(list);
    engine.SetLeadInOut(c.kind, 2, 1, 0.5, c.kind, 2, 1, 0.5, 0, 0);
    EXPECT_EQ(engine.AddLeads(list), 1) << c.kind;
    const auto [in, out] = Leads(1);
    EXPECT_EQ(in, c.in) << "lead-in kind " << c.kind;
    EXPECT_EQ(out, c.out) << "lead-out kind " << c.kind;
    for (const CLinkNode* n = list.GetHeadNode(); n; n = n->pNext) EXPECT_EQ(n->pSpan->m_ptStart.z, -1.0);
  }
}

TEST_F(LeadsTest, EachKindOnAClosedContourWithTheEntryLine) {
  // Closed anticlockwise square, tool outside: the lead-out leaves the
  // last span (0,10)→(0,0) towards −X. The parallel lead finds no corner
  // beside a square's straight sides and falls back to the straight lead.
  const KindCase cases[] = {
      {1, {"L 0,-2>0,0 s5"}, {"L 0,0>-2,0 s9"}},
      {3, {"L -2,0>0,0 s5"}, {"L 0,0>0,-2 s9"}},
      {4, {"L 0,-2>0,0 s5"}, {"L 0,0>-2,0 s9"}},
      {5, {"A1 0,-1 r1 0,-2>0,0 s5"}, {"A1 -1,0 r1 0,0>-2,0 s5"}},
  };
  for (const KindCase& c : cases) {
    list.RemoveAll();
    ClosedSquare();
    contour = Describe(list);
    engine.SetLeadInOut(c.kind, 2, 1, 0.5, c.kind, 2, 1, 0.5, 0, 0);
    engine.m_bLeadFromPoint = 1;
    engine.m_ptLead = C3dPoint(-5, -5, 7);
    EXPECT_EQ(engine.AddLeads(list), 1) << c.kind;
    auto [in, out] = Leads(4);
    // The entry line runs from the lead point into the start of the lead-in.
    ASSERT_FALSE(in.empty());
    const std::string& lead = c.in.front();
    const size_t to = lead.find('>'), from = lead.rfind(' ', to) + 1;
    EXPECT_EQ(in.front(), "L -5,-5>" + lead.substr(from, to - from) + " s5") << c.kind;
    EXPECT_EQ(list.GetHeadNode()->pSpan->m_ptStart.z, 0.0);
    in.erase(in.begin());
    EXPECT_EQ(in, c.in) << "lead-in kind " << c.kind;
    EXPECT_EQ(out, c.out) << "lead-out kind " << c.kind;
  }
}

TEST_F(LeadsTest, ParallelLeadWhoseFilletEndsAtTheStartAddsNoLastSpan) {
  OpenLine();
  contour = Describe(list);
  engine.SetLeadInOut(4, 2, 1, 1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(engine.AddLeads(list), 1);
  EXPECT_EQ(Leads(1).first,
            (Spans_{"L 0,-2>-1,-2 s5", "L -1,-2>-1,-1 s5", "A1 0,-1 r1 -1,-1>0,0 s1"}));
}

TEST_F(LeadsTest, ParallelLeadWithoutFilletFailsAndBuildsNoLeadOut) {
  OpenLine();
  contour = Describe(list);
  engine.SetLeadInOut(4, 2, 1, 3, 1, 2, 0, 0, 0, 0);
  engine.m_bLeadFromPoint = 1;
  engine.m_ptLead = C3dPoint(0, -5, 0);
  EXPECT_EQ(engine.AddLeads(list), 0);
  // Only the entry line came in; nothing went after the contour.
  EXPECT_EQ(Describe(list), (Spans_{"L 0,-5>0,0 s5", "L 0,0>10,0 s1"}));
}

TEST_F(LeadsTest, LengthsFromTheEntryPointReplaceTheDistances) {
  OpenLine();
  contour = Describe(list);
  engine.SetLeadInOut(1, 2, 0, 0, 3, 2, 0, 0, 0, 0);
  engine.m_bLeadFromPoint = 1;
  engine.m_bLeadToPoint = 1;
  engine.m_ptLead = C3dPoint(0, -3, 0);
  EXPECT_EQ(engine.AddLeads(list), 1);
  const auto [in, out] = Leads(1);
  EXPECT_EQ(in, (Spans_{"L 0,-3>0,0 s5"}));
  EXPECT_EQ(out, (Spans_{"L 10,0>20.4403,0 s9"}));
  EXPECT_EQ(engine.m_bLeadFromPoint, 0);
  EXPECT_DOUBLE_EQ(engine.m_adLeadIn[0], 3.0);
  EXPECT_NEAR(engine.m_adLeadOut[0], std::sqrt(109.0), 1e-12);
}

TEST_F(LeadsTest, LatheToolOfSideZeroTurnsTheLeadsOver) {
  machine.machineType = 2;
  machine.toolSide = 0;
  OpenLine();
  contour = Describe(list);
  engine.SetLeadInOut(5, 2, 0, 0, 1, 2, 0, 0, 0, 0);
  engine.AddLeads(list);
  const auto [in, out] = Leads(1);
  EXPECT_EQ(in, (Spans_{"A2 0,1 r1 0,2>0,0 s5"}));
  EXPECT_EQ(out, (Spans_{"L 10,0>10,2 s9"}));
}

TEST_F(LeadsTest, ArcEndsTakeTheirTangents) {
  CSpan arc(quadrel::kArcCCW, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 10, 0));
  arc.m_nState = 1;
  list.AddTail(arc);
  contour = Describe(list);
  engine.SetLeadInOut(3, 2, 0, 0, 3, 2, 0, 0, 0, 0);
  engine.AddLeads(list);
  const auto [in, out] = Leads(1);
  EXPECT_EQ(in, (Spans_{"L 10,-2>10,0 s5"}));
  EXPECT_EQ(out, (Spans_{"L 0,10>-2,10 s9"}));
}

TEST_F(LeadsTest, NothingAddedWithoutSideOrSpansOrSize) {
  EXPECT_EQ(engine.AddLeads(list), 1);
  EXPECT_TRUE(list.IsEmpty());
  OpenLine();
  engine.SetLeadInOut(1, 2, 0, 0, 1, 0, 0, 0, 0, 0);
  engine.m_nSide = 0;
  EXPECT_EQ(engine.AddLeads(list), 1);
  EXPECT_EQ(list.GetCount(), 1);
  // A lead-out size of 0 adds no lead-out; the lead-in still comes.
  engine.m_nSide = 1;
  EXPECT_EQ(engine.AddLeads(list), 1);
  EXPECT_EQ(Describe(list), (Spans_{"L 0,-2>0,0 s5", "L 0,0>10,0 s1"}));
}

}  // namespace
