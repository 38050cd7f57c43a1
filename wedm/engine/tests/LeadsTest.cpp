/*
 * Checks how BuildLeads joins a wire path to its pilot hole and to its path end, and when it
 * refuses. Each test starts from the same square part and inner path, sets the lead type, radius
 * and width on the machine, places the pilot or exit point, and then builds. The leads are added
 * to the path list itself, so the tests read span counts, types, end points and tapers from that
 * list, and refill it before building again. A result of 0 means success, and other results are
 * message numbers whose texts must be in the string table. The last test calls the crossing check
 * directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MachineFixture.h"
#include "core/StringTable.h"
#include "wedm/geometry/LinkList.h"

namespace wedm {

namespace {

C3dPoint Pt(double x, double y) { return C3dPoint(x, y, 0.0); }

// Joins neighbouring points, so n points give n - 1 spans and a closed outline must repeat its
// first point. The test i + 1 < size() also holds for an empty list, where size() - 1 would wrap
// round. Spans are appended, so a list to be replaced needs RemoveAll first.
void AddLines(CLinkList& list, const std::vector<C3dPoint>& points) {
  for (size_t i = 0; i + 1 < points.size(); ++i) list.AddTail(CSpan(points[i], points[i + 1]));
}

// The part is the square 0..10; the wire path runs 1 mm inside it,
// anticlockwise (offset to the left), from the middle of its lower side.
class LeadsTest : public MachineTest {
 protected:
  // Both the machine's offset side and its compensation side are set to -1, which goes with the
  // inner, anticlockwise path. The wire and gap values give half a kerf of 0.25 / 2 + 0.02 =
  // 0.145, the distance used in the kerf test below.
  LeadsTest() {
    source.SetName("XYgeometry");
    path.SetName("XYoffset");
    AddLines(source, {Pt(0, 0), Pt(10, 0), Pt(10, 10), Pt(0, 10), Pt(0, 0)});
    AddLines(path, {Pt(5, 1), Pt(9, 1), Pt(9, 9), Pt(1, 9), Pt(1, 1), Pt(5, 1)});
    settings.preferences = 0;  // every crossing check made
    m.m_nOffsetSide = -1;
    m.SetCompSide(-1);
    m.m_dWireDiameter = 0.25;
    m.m_dSparkGap = 0.02;
  }

  void Pilot(const C3dPoint& p) { m.SetPathStart(1, p); }
  void Exit(const C3dPoint& q) { m.SetPathEnd(1, q); }
  // Pilot, Exit and the lead settings must be in place before this call, which changes path. By
  // default the pass counts as both the first and the last.
  int Build(bool firstPass = true, bool lastPass = true, bool skipTags = false) {
    return m.BuildLeads(&path, &source, FALSE, firstPass, lastPass, 1, skipTags);
  }
  // The pointers lead into the nodes of path and are good only until the list is rebuilt, so a
  // test takes them again after each build.
  std::vector<const CSpan*> Spans() const {
    std::vector<const CSpan*> out;
    for (const CLinkNode* n = path.GetHead(); n; n = n->pNext) out.push_back(n->pSpan);
    return out;
  }

  CLinkList source, path;
};

}  // namespace

TEST_F(LeadsTest, StraightLeadInFromThePilotAndOnLaterPassesFromTheWire) {
  // A taper on the first span shows which end of the lead takes it over: on a first pass the wire
  // leaves the pilot upright, at 0, and reaches 1.5 where the path begins.
  path.GetHead()->pSpan->m_dStartTaper = 1.5;
  Pilot(Pt(5, 5));
  m.m_nLeadInType = 1;
  ASSERT_EQ(Build(), 0);
  // Five path spans and one lead line.
  ASSERT_EQ(path.GetCount(), 6);
  const CSpan& lead = *path.GetHead()->pSpan;
  EXPECT_EQ(lead.m_nType, CSpan::kLine | CSpan::kLeadIn);
  EXPECT_EQ(lead.m_ptStart, Pt(5, 5));
  EXPECT_EQ(lead.m_ptEnd, Pt(5, 1));
  EXPECT_EQ(lead.m_dStartTaper, 0.0);
  EXPECT_EQ(lead.m_dEndTaper, 1.5);

  // A later pass starts where the wire stands and keeps the head taper.
  path.RemoveAll();
  AddLines(path, {Pt(5, 1), Pt(9, 1), Pt(9, 9), Pt(1, 9), Pt(1, 1), Pt(5, 1)});
  path.GetHead()->pSpan->m_dStartTaper = 1.5;
  // The pilot stays at (5, 5), so a lead that starts at (4, 4) proves that the later pass reads
  // the wire position instead.
  m.m_xy = Pt(4, 4);
  ASSERT_EQ(Build(false, false), 0);
  const CSpan& later = *path.GetHead()->pSpan;
  EXPECT_EQ(later.m_nType, CSpan::kLine | CSpan::kLeadIn | CSpan::kLeadMark);
  EXPECT_EQ(later.m_ptStart, Pt(4, 4));
  EXPECT_EQ(later.m_dStartTaper, 1.5);
  EXPECT_EQ(later.m_dEndTaper, 1.5);
}

TEST_F(LeadsTest, NothingToAdd) {
  // With a lead to build, a radius of 100 would be refused as longer than the way to the path. It
  // shows here that the settings are not judged when there is nothing to join.
  m.m_nLeadInType = m.m_nLeadOutType = 2;
  m.m_dLeadInRadius = m.m_dLeadOutRadius = 100.0;
  // A pilot on the start point and no path end: no spans, no message.
  Pilot(Pt(5, 1));
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(path.GetCount(), 5);
  // An open path gets no lead-out, whatever its settings.
  path.RemoveAll();
  AddLines(path, {Pt(5, 1), Pt(9, 1), Pt(9, 9)});
  Exit(Pt(5, 5));
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(path.GetCount(), 2);
  // Exit was called just before, yet after the build the machine must hold no path end for the
  // open path.
  EXPECT_EQ(m.m_bPathEnd, 0);
  // Every span a tag span: nothing to attach a lead to.
  for (CLinkNode* n = path.GetHead(); n; n = n->pNext) n->pSpan->m_nFlags |= CSpan::kTagZone;
  // This pilot lies away from the start point, so a lead would be due if the build, told to skip
  // tag spans, found a span to join.
  Pilot(Pt(0, 5));
  EXPECT_EQ(Build(true, true, true), 0);
  EXPECT_EQ(path.GetCount(), 2);
}

// Each row is one build on a fresh path with the message number it must return. Machine and
// settings are shared by the rows, so the loop writes every value a row depends on, or the row
// before would show through.
TEST_F(LeadsTest, Messages) {
  struct Case {
    const char* name;
    int side, inType, outType;
    double inRadius, outRadius, width;
    C3dPoint pilot, exit;
    bool skipChecks;
    int expected;
  };
  // The path starts at (5, 1), so inside is 4 mm away from it: radius 5 is too long, and radius 4
  // is refused too because no straight part would remain. The way from outside crosses the lower
  // side of the part at y = 0.
  const C3dPoint inside = Pt(5, 5), outside = Pt(5, -5), far = Pt(20, 1.5);
  // Types 1, 2 and 3 are the straight, arc and rectangle leads. The first row has both types at 0
  // and still fails, so the offset side is needed even when no lead is asked for. The rows with
  // the far point permit crossing, so that no crossing message can come in place of the width
  // message.
  const Case cases[] = {
      {"no offset side", 0, 0, 0, 0, 0, 0, inside, inside, false, 33199},
      {"lead-in crosses the part", -1, 1, 0, 0, 0, 0, outside, inside, false, 33195},
      {"crossing permitted", -1, 1, 0, 0, 0, 0, outside, inside, true, 0},
      {"lead-out crosses the part", -1, 0, 1, 0, 0, 0, inside, outside, false, 33200},
      {"lead-in radius above the distance", -1, 2, 0, 5, 0, 0, inside, inside, false, 33197},
      {"lead-in radius equal to the distance", -1, 2, 0, 4, 0, 0, inside, inside, false, 33197},
      {"lead-in radius 0", -1, 2, 0, 0, 0, 0, inside, inside, false, 33197},
      {"lead-out radius above the distance", -1, 0, 2, 0, 5, 0, inside, inside, false, 33202},
      {"lead-out radius equal to the distance", -1, 0, 2, 0, 4, 0, inside, inside, false, 33202},
      {"approach width finds no span", -1, 3, 0, 0.5, 0, 1, far, inside, true, 33226},
      {"approach radius 0", -1, 3, 0, 0, 0, 1, inside, inside, false, 33267},
      {"run-off width finds no span", -1, 0, 3, 0, 0.5, 1, inside, far, true, 33227},
      {"run-off radius 0", -1, 0, 3, 0, 0, 1, inside, inside, false, 33268},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    path.RemoveAll();
    AddLines(path, {Pt(5, 1), Pt(9, 1), Pt(9, 9), Pt(1, 9), Pt(1, 1), Pt(5, 1)});
    // Only the approach row takes the open path. The run-off row has its far point at the exit and
    // must stay closed, since an open path gets no lead-out.
    if (c.inType == 3 && c.pilot == far) {
      // An open path, so that the approach meets a short line along it.
      path.RemoveAll();
      AddLines(path, {Pt(5, 1), Pt(9, 1), Pt(9, 9)});
    }
    settings.preferences = c.skipChecks ? uint32_t{WEDM_PREF_LEADS_MAY_CROSS} : 0u;
    m.m_nOffsetSide = c.side;
    m.m_nLeadInType = c.inType;
    m.m_nLeadOutType = c.outType;
    m.m_dLeadInRadius = c.inRadius;
    m.m_dLeadOutRadius = c.outRadius;
    m.m_dLeadInWidth = m.m_dLeadOutWidth = c.width;
    Pilot(c.pilot);
    Exit(c.exit);
    // Counted after the path may have been swapped, since the open path has two spans and the
    // closed one five.
    const int before = path.GetCount();
    EXPECT_EQ(Build(), c.expected);
    // A failed end leaves the list as it was, and its message has a text.
    if (c.expected != 0) {
      EXPECT_EQ(path.GetCount(), before);
      CString text;
      EXPECT_TRUE(AppStringTable().Lookup(static_cast<UINT>(c.expected), text));
      EXPECT_FALSE(text.IsEmpty());
    }
  }
  CString text;
  for (const UINT id : {WEDM_MSG_LEADIN_MEMORY, WEDM_MSG_LEADOUT_MEMORY, WEDM_MSG_LEAD_NO_DATA}) {
    EXPECT_TRUE(AppStringTable().Lookup(id, text) && !text.IsEmpty()) << id;
  }
  ASSERT_TRUE(AppStringTable().Lookup(WEDM_MSG_LEADIN_CROSSES, text));
  EXPECT_EQ(text.str(),
            "The Lead in move will cut through the geometry.\nThe pilot hole may be on the wrong side.\n\n"
            "If this is what you want then select View / Preferences / Options tab\n"
            "and check \"Permit Lead in / out to cross over geometry\"");
}

TEST_F(LeadsTest, TheInstalledPreferencesPermitCrossing) {
  settings.preferences = wire_defaults::kPreferences;
  m.m_nLeadInType = 1;
  // The same pilot gives message 33195 when the preferences are 0; here the lead is built and
  // makes six spans out of five.
  Pilot(Pt(5, -5));
  EXPECT_EQ(Build(), 0);
  EXPECT_EQ(path.GetCount(), 6);
}

TEST_F(LeadsTest, InsideCornerStartRefusesTheArcLead) {
  path.RemoveAll();
  // The path now starts in its corner (1, 1). An arc of radius 1 tangent to the first span would
  // have its centre at (1, 2) and arrive from x below 1, across the last span that comes down x =
  // 1.
  AddLines(path, {Pt(1, 1), Pt(9, 1), Pt(9, 9), Pt(1, 9), Pt(1, 1)});
  m.m_nLeadInType = 2;
  m.m_dLeadInRadius = 1.0;
  Pilot(Pt(5, 5));
  EXPECT_EQ(Build(), 33198);
  EXPECT_EQ(path.GetCount(), 4);
  // The run-off the same, checked before anything is built.
  m.m_nLeadInType = 0;
  m.m_nLeadOutType = 2;
  m.m_dLeadOutRadius = 1.0;
  Exit(Pt(5, 5));
  EXPECT_EQ(Build(), 33203);
  EXPECT_EQ(path.GetCount(), 4);
  // The same corner seen from the other offset side is no longer an inside one.
  m.m_nOffsetSide = 1;
  EXPECT_FALSE(m.IsInsideCornerStart(&path));
}

// The path leaves (5, 1) towards +x, so an anticlockwise arc of radius 1 that ends there has its
// centre at (5, 2). The line from the pilot must touch that circle, which puts its end sqrt(3 * 3
// - 1 * 1), about 2.83, from (5, 5).
TEST_F(LeadsTest, ArcLeadInIsTangentToTheLineAndEndsOnTheStart) {
  m.m_nLeadInType = 2;
  m.m_dLeadInRadius = 1.0;
  Pilot(Pt(5, 5));
  ASSERT_EQ(Build(), 0);
  const std::vector<const CSpan*> spans = Spans();
  ASSERT_EQ(spans.size(), 7u);
  const CSpan& line = *spans[0];
  const CSpan& arc = *spans[1];
  EXPECT_EQ(line.m_nType, CSpan::kLine | CSpan::kLeadIn);
  EXPECT_EQ(arc.m_nType, CSpan::kArc);
  EXPECT_EQ(arc.m_nDir, quadrel::kArcCCW);
  EXPECT_EQ(line.m_ptStart, Pt(5, 5));
  EXPECT_LE(line.m_ptEnd.Distance(arc.m_ptStart), 1e-9);
  EXPECT_LE(arc.m_ptEnd.Distance(Pt(5, 1)), 1e-9);
  EXPECT_LE(arc.m_ptCentre.Distance(Pt(5, 2)), 1e-9);
  // A line is tangent when the centre lies one radius from it. The distance is signed by side,
  // hence fabs.
  EXPECT_NEAR(std::fabs(CSpan(line.m_ptStart, line.m_ptEnd).GetSignedDistance(arc.m_ptCentre)), 1.0, 1e-9);
  // The arc runs on into the path along its first span.
  EXPECT_TRUE(CSpan::IsSameAngle(arc.m_dEndAngle, spans[2]->m_dStartAngle));
}

TEST_F(LeadsTest, RectangleLeadInStepsAsideApproachesAndFillets) {
  path.GetHead()->pSpan->m_dStartTaper = 2.0;
  m.m_nLeadInType = 3;
  m.m_dLeadInRadius = 0.5;
  m.m_dLeadInWidth = 1.0;
  Pilot(Pt(5, 5));
  ASSERT_EQ(Build(), 0);
  const std::vector<const CSpan*> spans = Spans();
  ASSERT_EQ(spans.size(), 9u);
  struct Expect {
    int kind;
    C3dPoint start, end;
    double startTaper, endTaper;
  };
  // Width 1 steps back against the travel from x = 5 to x = 4. The approach goes down to y = 1.5,
  // one radius above the path, the fillet of 0.5 turns onto it at (4.5, 1), and a last line covers
  // the 0.5 left to the start. The step aside stays upright, the approach and the fillet both run
  // from 0 to the head taper of 2, and the last line holds it.
  const Expect expected[] = {
      {CSpan::kLine | CSpan::kLeadIn, Pt(5, 5), Pt(4, 5), 0.0, 0.0},
      {CSpan::kLine | CSpan::kLeadIn | CSpan::kLeadMark, Pt(4, 5), Pt(4, 1.5), 0.0, 2.0},
      {CSpan::kArc, Pt(4, 1.5), Pt(4.5, 1), 0.0, 2.0},
      {CSpan::kLine, Pt(4.5, 1), Pt(5, 1), 2.0, 2.0},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spans[i]->m_nType, expected[i].kind);
    EXPECT_LE(spans[i]->m_ptStart.Distance(expected[i].start), 1e-9);
    EXPECT_LE(spans[i]->m_ptEnd.Distance(expected[i].end), 1e-9);
    EXPECT_EQ(spans[i]->m_dStartTaper, expected[i].startTaper);
    EXPECT_EQ(spans[i]->m_dEndTaper, expected[i].endTaper);
  }
}

TEST_F(LeadsTest, LeadOutsAfterTheLastSpan) {
  // The lead-out must begin with the taper of the tail span and end upright at the exit point.
  path.GetTailNode()->pSpan->m_dEndTaper = 1.0;
  Exit(Pt(5, 5));
  // Straight.
  m.m_nLeadOutType = 1;
  ASSERT_EQ(Build(true, true), 0);
  std::vector<const CSpan*> spans = Spans();
  ASSERT_EQ(spans.size(), 6u);
  EXPECT_EQ(spans[5]->m_nType, CSpan::kLine | CSpan::kLeadOut);
  EXPECT_EQ(spans[5]->m_ptStart, Pt(5, 1));
  EXPECT_EQ(spans[5]->m_ptEnd, Pt(5, 5));
  EXPECT_EQ(spans[5]->m_dStartTaper, 1.0);
  EXPECT_EQ(spans[5]->m_dEndTaper, 0.0);
  EXPECT_EQ(spans[4]->m_nSynch1, 0);
  EXPECT_EQ(spans[4]->m_nSynch2, -1);

  // Arc then line.
  path.RemoveAll();
  AddLines(path, {Pt(5, 1), Pt(9, 1), Pt(9, 9), Pt(1, 9), Pt(1, 1), Pt(5, 1)});
  m.m_nLeadOutType = 2;
  m.m_dLeadOutRadius = 1.0;
  // The mirror image of the arc lead-in: the arc leaves the path end first, and the tangent line
  // then runs to the exit point, making 5 + 2 spans.
  ASSERT_EQ(Build(true, true), 0);
  spans = Spans();
  ASSERT_EQ(spans.size(), 7u);
  EXPECT_EQ(spans[5]->m_nType, CSpan::kArc);
  EXPECT_EQ(spans[5]->m_ptStart, Pt(5, 1));
  EXPECT_LE(spans[5]->m_ptEnd.Distance(spans[6]->m_ptStart), 1e-9);
  EXPECT_EQ(spans[6]->m_nType, CSpan::kLine | CSpan::kLeadOut);
  EXPECT_EQ(spans[6]->m_ptEnd, Pt(5, 5));
  EXPECT_NEAR(std::fabs(CSpan(spans[6]->m_ptStart, spans[6]->m_ptEnd).GetSignedDistance(spans[5]->m_ptCentre)), 1.0, 1e-9);

  // Rectangle: back along the first span, fillet, parallel run-off, step back.
  path.RemoveAll();
  AddLines(path, {Pt(5, 1), Pt(9, 1), Pt(9, 9), Pt(1, 9), Pt(1, 1), Pt(5, 1)});
  m.m_nLeadOutType = 3;
  m.m_dLeadOutRadius = 0.5;
  m.m_dLeadOutWidth = 1.0;
  // On from (5, 1) to (5.5, 1), round the 0.5 fillet to (6, 1.5), up to (6, 5) and back by the
  // width of 1 to the exit at (5, 5): four spans after the path's five.
  ASSERT_EQ(Build(true, true), 0);
  spans = Spans();
  ASSERT_EQ(spans.size(), 9u);
  EXPECT_EQ(spans[5]->m_nType, CSpan::kLine);
  EXPECT_EQ(spans[6]->m_nType, CSpan::kArc);
  EXPECT_EQ(spans[7]->m_nType, CSpan::kLine | CSpan::kLeadOut);
  EXPECT_LE(spans[7]->m_ptEnd.Distance(Pt(6, 5)), 1e-9);
  EXPECT_EQ(spans[8]->m_ptEnd, Pt(5, 5));
  // Compares the end of each added span with the start of the next, so the lead-out has no gap at
  // its three inner joints.
  for (size_t i = 5; i < 8; ++i) EXPECT_LE(spans[i]->m_ptEnd.Distance(spans[i + 1]->m_ptStart), 1e-9);
}

// The lead is tested with the kerf on both sides: a line that passes a
// corner of the part closer than half the kerf cuts into it.
TEST_F(LeadsTest, CrossingCheckAllowsForTheKerf) {
  // The line runs 0.1 above the upper side of the part. Half a kerf of 0.145 reaches down to y =
  // 9.955 and cuts in, while 0.05 stops at 10.05. CheckLeadCrossing returns true when the lead is
  // clear, not when it crosses.
  CSpan lead(Pt(-1, 10.1), Pt(5, 10.1));
  EXPECT_FALSE(m.CheckLeadCrossing(lead, &source, 0.145, 1));
  EXPECT_TRUE(m.CheckLeadCrossing(lead, &source, 0.05, 1));
  // The lead bits change nothing.
  lead.SetTaper(CSpan::kLeadIn | CSpan::kLeadMark, 0.0, 0.0);
  EXPECT_FALSE(m.CheckLeadCrossing(lead, &source, 0.145, 1));
  // Touching the contour at its joining end is allowed.
  const CSpan touching(Pt(5, 5), Pt(5, 0));
  EXPECT_TRUE(m.CheckLeadCrossing(touching, &source, 0.0, 1));
  EXPECT_FALSE(m.CheckLeadCrossing(touching, &source, 0.0, 2));
}

}  // namespace wedm
