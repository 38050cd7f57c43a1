// Loading machining geometries into the contour: numbering, flattened
// Béziers, datum markers and circle centres, pieces between two points of a
// contour, gap repair with its question, and the preparation for milling
// (corner arcs, split circles) and turning (closing an open profile).
#include <gtest/gtest.h>

#include "OffsetTestSupport.h"

using namespace offsettest;

namespace {

// The count is a public field so that a test can change it between two loads while the engine
// keeps pointing at the same document.
class CFakeDocument : public IOffsetDocument {
 public:
  int groups = 0;
  int GetWorkGroupCount() const override { return groups; }
};

// gtest builds a new fixture for each test, so engine starts with empty lists. A load appends to
// m_lstContour, which is why tests that run a table of cases make an engine of their own for each
// row.
class OffsetLoadTest : public OffsetFixture {
 protected:
  // A 10 × 10 square from (0, 0), anticlockwise; the second side starts gap
  // above the first side's end.
  static void Square(CGeometry& g, double gap = 0.0) {
    // The letter outside ASCII matters: QuestionNamesTheContourAndTheGap expects this name inside
    // the message text, so changing it here breaks that comparison.
    g.m_strName = "Kieszeń";
    g.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(10, 0)));
    // Only this join can be open. With gap 0.02 the first side ends at (10, 0) and this one starts
    // at (10, 0.02); the other three joins stay exact.
    g.AddTail(new C3dLine(C3dPoint(10, gap), C3dPoint(10, 10)));
    g.AddTail(new C3dLine(C3dPoint(10, 10), C3dPoint(0, 10)));
    g.AddTail(new C3dLine(C3dPoint(0, 10), C3dPoint(0, 0)));
  }
  COffsetEngine engine;
};

TEST_F(OffsetLoadTest, ContoursAreNumberedByContourAndLine) {
  CGeometry outer, island;
  Square(outer);
  Square(island);
  ASSERT_EQ(engine.LoadGeometry(outer, 1, false, false), 0);
  // The second load adds to the first instead of replacing it, and the number passed in becomes
  // the m_nID of its spans.
  ASSERT_EQ(engine.LoadGeometry(island, 2, false, false), 0);
  EXPECT_EQ(engine.m_lstContour.m_strName, "Pass1.tmp");
  const auto spans = Spans(engine.m_lstContour);
  ASSERT_EQ(spans.size(), 8u);
  for (size_t i = 0; i < spans.size(); ++i) {
    EXPECT_EQ(spans[i]->m_nID, i < 4 ? 1 : 2);
    // Line numbers start again with each contour: span index 5 is the island's second side, 5 % 4
    // + 1 = 2.
    EXPECT_EQ(spans[i]->m_nLine, static_cast<int>(i % 4) + 1);
    EXPECT_EQ(spans[i]->m_nState, 1);
  }
}

TEST_F(OffsetLoadTest, BezierBecomesNumberedLines) {
  CGeometry g;
  g.AddTail(new C3dLine(C3dPoint(-5, 0), C3dPoint(0, 0)));
  g.AddTail(new C3dBezier(C3dPoint(0, 0), C3dPoint(0, 10), C3dPoint(10, 10), C3dPoint(10, 0)));
  ASSERT_EQ(engine.LoadGeometry(g, 1, false, false), 0);
  const auto spans = Spans(engine.m_lstContour);
  // How many lines the curve gives depends on the flattening, so only a lower bound is checked:
  // the leading line and at least three pieces.
  ASSERT_GT(spans.size(), 3u);
  for (size_t i = 0; i < spans.size(); ++i) {
    EXPECT_TRUE(spans[i]->IsLine());
    // The pieces are numbered as spans in their own right, so the curve's first piece is 2, after
    // the line before it, and the numbers run on without a gap.
    EXPECT_EQ(spans[i]->m_nLine, static_cast<int>(i) + 1);
  }
  EXPECT_EQ(spans.back()->m_ptEnd, C3dPoint(10, 0));
}

TEST_F(OffsetLoadTest, DatumMarkerOnlyWhenTheDocumentHasWorkGroups) {
  CFakeDocument doc;
  engine.m_pDoc = &doc;
  CGeometry g;
  g.m_ptDatum = C3dPoint(50, 60);
  g.m_nFixtureOffset = 3;
  Square(g);
  // The third argument asks for the marker, but with groups still 0 the load yields the four sides
  // alone.
  ASSERT_EQ(engine.LoadGeometry(g, 1, true, false), 0);
  EXPECT_EQ(engine.m_lstContour.GetCount(), 4);
  doc.groups = 2;
  // Without this the second load would append to the four sides already there and the count would
  // be 9 instead of 5.
  engine.ClearWorkLists();
  ASSERT_EQ(engine.LoadGeometry(g, 1, true, false), 0);
  ASSERT_EQ(engine.m_lstContour.GetCount(), 5);
  const CSpan& marker = *engine.m_lstContour.GetHeadNode()->pSpan;
  EXPECT_EQ(marker.m_nType, CSpan::kOffset);
  EXPECT_EQ(marker.m_ptStart, C3dPoint(50, 60));
  // On a marker m_nID holds the fixture offset, not a contour number, so code that groups spans by
  // m_nID has to look at m_nType first.
  EXPECT_EQ(marker.m_nID, 3);
  // The marker is no part of the outline the checks see.
  engine.m_dToolDiameter = 1;
  engine.m_nSide = -1;
  EXPECT_EQ(engine.CheckContour(), 0);
}

TEST_F(OffsetLoadTest, CircleCentreForThreadMilling) {
  CGeometry circle;
  // Start and end are the same point, 5 from the centre, which stands for the full circle and not
  // for an empty arc.
  circle.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(15, 5), C3dPoint(10, 5), C3dPoint(15, 5)));
  ASSERT_EQ(engine.LoadGeometry(circle, 1, false, true), 0);
  ASSERT_EQ(engine.m_lstContour.GetCount(), 1);
  EXPECT_TRUE(engine.m_lstContour.GetHeadNode()->pSpan->IsPoint());
  EXPECT_NEAR(engine.m_lstContour.GetHeadNode()->pSpan->m_ptStart.Distance(C3dPoint(10, 5)), 0.0, 1e-9);

  COffsetEngine other;
  CGeometry square;
  Square(square);
  // A contour that is not a circle is reported by the return value and a message only; m_nError
  // stays 0, so a caller that looks at m_nError alone misses it.
  EXPECT_EQ(other.LoadGeometry(square, 1, false, true), 25);
  EXPECT_EQ(other.m_nError, 0);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{IDS_OFFSET_NOT_A_CIRCLE}));
}

// Each row changes one condition. A gap of 0.004 is closed silently and one of 0.02 only with a
// question, while auto-correct off, a pattern or a text fill leaves even 0.02 as drawn and asks
// nothing.
TEST_F(OffsetLoadTest, GapRepairAndItsQuestion) {
  struct Case {
    const char* what;
    double gap;
    int autoCorrect;
    int type;
    int textFill;
    int answer;
    bool repaired;
    bool asked;
    int error;
  } cases[] = {
      {"gap of 1e-5 is a join", 1e-5, 1, CGeometry::kContour, 0, IDYES, false, false, 0},
      {"within the gap tolerance", 0.004, 1, CGeometry::kContour, 0, IDYES, true, false, 0},
      {"larger, accepted", 0.02, 1, CGeometry::kContour, 0, IDYES, true, true, 0},
      {"larger, refused", 0.02, 1, CGeometry::kContour, 0, IDNO, true, true, 3},
      {"auto-correct off", 0.02, 0, CGeometry::kContour, 0, IDYES, false, false, 0},
      {"pattern", 0.02, 1, CGeometry::kPattern, 0, IDYES, false, false, 0},
      {"text fill", 0.02, 1, CGeometry::kContour, 1, IDYES, false, false, 0},
  };
  for (const Case& c : cases) {
    COffsetTuning tuning;
    tuning.autoCorrect = c.autoCorrect;
    SetOffsetTuning(tuning);
    g_TextFill = c.textFill;
    // The message record is shared by all rows; a question left from an earlier one would make a
    // silent row look as if it had asked.
    messages.Clear();
    messages.SetDefaultAnswer(c.answer);
    CGeometry g;
    Square(g, c.gap);
    g.m_nType = c.type;
    COffsetEngine e;
    // The refused row returns 3 and yet its start has moved: the repair is done before the
    // question, and the answer no does not undo it.
    EXPECT_EQ(e.LoadGeometry(g, 1, false, false), c.error) << c.what;
    const C3dPoint start = e.m_lstContour.GetHeadNode()->pNext->pSpan->m_ptStart;
    // The repair moves the start of the later span onto the end of the earlier one. The equality
    // is fine enough to tell 1e-5 from nothing, so the first row counts as not repaired.
    EXPECT_EQ(start == C3dPoint(10, 0), c.repaired) << c.what;
    EXPECT_EQ(!messages.Calls().empty(), c.asked) << c.what;
  }
  // The flag is a global and the last row leaves it at 1, which would switch the repair off for
  // tests run later in the same process.
  g_TextFill = 0;
}

TEST_F(OffsetLoadTest, QuestionNamesTheContourAndTheGap) {
  CGeometry g;
  Square(g, 0.02);
  messages.SetDefaultAnswer(IDYES);
  ASSERT_EQ(engine.LoadGeometry(g, 1, false, false), 0);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].id, IDS_OFFSET_GAPS_CORRECTED);
  // The gap is printed with six decimals, so 0.02 appears as 0.020000.
  EXPECT_EQ(messages.Calls()[0].text,
            "Kontur \"Kieszeń\" zawiera błędy, które zostały skorygowane\nMaksymalna przerwa/błąd nakładania się to "
            "\"0.020000 mm\"\nJeśli to możliwe należy użyć CAD Tessaly w celu skorygowania tych błędów u "
            "źródła\n\nCzy chcesz kontynuować?");
}

TEST_F(OffsetLoadTest, RepairedArcKeepsBothEndsOnItsCircle) {
  CLinkList& list = engine.m_lstContour;
  list.Init("Pass1.tmp");
  list.AddTail(CSpan(C3dPoint(-10, 0), C3dPoint(0, 0.003)));
  list.AddTail(CSpan(quadrel::kArcCCW, C3dPoint(0, 0), C3dPoint(5, 0), C3dPoint(10, 0)));
  // The return value is the largest gap found, here the 0.003 between the line's end and the arc's
  // old start.
  EXPECT_NEAR(engine.CorrectGaps(list.GetHeadNode(), list.GetTailNode()), 0.003, 1e-12);
  const CSpan& arc = *list.GetTailNode()->pSpan;
  EXPECT_EQ(arc.m_ptStart, C3dPoint(0, 0.003));
  // Moving the start alone is not enough: from the old centre (5, 0) it lies about 5.0000009 away
  // and the end 5, a difference of 9e-7 that this tolerance rejects. The centre has to move too.
  EXPECT_NEAR(arc.m_ptCentre.Distance(arc.m_ptStart), arc.m_ptCentre.Distance(arc.m_ptEnd), 1e-9);
  EXPECT_NEAR(arc.m_ptCentre.Distance(C3dPoint(5, 0)), 0.0, 0.01);
}

TEST_F(OffsetLoadTest, ArcStretchedPastItsDiameterBecomesAHalfCircle) {
  // The repaired start lies 10.3 from the end, more than the mean diameter
  // 10.2: no centre has the mean radius to both ends, so the arc becomes
  // the half circle on its chord instead of leaving its ends off its circle.
  CLinkList& list = engine.m_lstContour;
  list.Init("Pass1.tmp");
  list.AddTail(CSpan(C3dPoint(-10, 0), C3dPoint(-0.3, 0)));
  list.AddTail(CSpan(quadrel::kArcCW, C3dPoint(0, 0), C3dPoint(5, 0), C3dPoint(10, 0)));
  EXPECT_NEAR(engine.CorrectGaps(list.GetHeadNode(), list.GetTailNode()), 0.3, 1e-12);
  const CSpan& arc = *list.GetTailNode()->pSpan;
  // The chord runs from (-0.3, 0) to (10, 0), so its middle is at x = 4.85 and half its length is
  // 5.15.
  EXPECT_NEAR(arc.m_ptCentre.Distance(C3dPoint(4.85, 0)), 0.0, 1e-12);
  EXPECT_NEAR(arc.m_dRadius, 5.15, 1e-9);
  // The direction must survive as well: clockwise from the left end passes over the top, while an
  // anticlockwise half would have its middle at y = -5.15.
  EXPECT_NEAR(arc.PointAt(0.5).Distance(C3dPoint(4.85, 5.15)), 0.0, 1e-6);
}

// Span numbers count from 1, and a start is given as a fraction or as a length along its span. A
// start that lies after the end on the same span, 0.7 to 0.2, takes the long way round: five
// spans, six points.
TEST_F(OffsetLoadTest, PieceBetweenTwoPointsOfTheContour) {
  struct Case {
    const char* what;
    int startSpan;
    double startFraction, startDistance;
    int endSpan;
    double endFraction;
    // The piece is chosen in the contour's own direction first and turned round afterwards, so
    // start and end keep their meaning.
    bool bReverse;
    std::vector<C3dPoint> points;
  } cases[] = {
      {"within one span", 1, 0.2, 0.0, 1, 0.7, false, {{2, 0}, {7, 0}}},
      {"round the contour", 1, 0.7, 0.0, 1, 0.2, false, {{7, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {2, 0}}},
      {"start by distance", 1, 0.0, 3.0, 2, 0.5, false, {{3, 0}, {10, 0}, {10, 5}}},
      {"start parameter 1 skips the span", 1, 1.0, 0.0, 3, 1.0, false, {{10, 0}, {10, 10}, {0, 10}}},
      {"end parameter 0 ends before the span", 1, 0.0, 0.0, 3, 0.0, false, {{0, 0}, {10, 0}, {10, 10}}},
      {"wrapping past the last span", 4, 0.5, 0.0, 1, 0.5, false, {{0, 5}, {0, 0}, {5, 0}}},
      {"reversed", 1, 0.0, 0.0, 2, 1.0, true, {{10, 10}, {10, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    CGeometry g;
    Square(g);
    COffsetEngine e;
    EXPECT_EQ(e.LoadContourSpans(g, 1, c.startSpan, c.startFraction, c.startDistance, c.endSpan, c.endFraction, 0.0,
                                 c.bReverse),
              0)
        << c.what;
    // The start of each span plus the end of the last gives one point more than there are spans.
    std::vector<C3dPoint> got;
    for (const CSpan* s : Spans(e.m_lstContour)) got.push_back(s->m_ptStart);
    if (!e.m_lstContour.IsEmpty()) got.push_back(e.m_lstContour.GetTailNode()->pSpan->m_ptEnd);
    // This has to stop the test on a mismatch, since the loop below indexes both vectors by the
    // size of one.
    ASSERT_EQ(got.size(), c.points.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i].Distance(c.points[i]), 0.0, 1e-9) << c.what << " " << i;
  }
}

TEST_F(OffsetLoadTest, SpanNumbersOutsideTheContourAreRefused) {
  CGeometry g;
  Square(g);
  // Valid numbers are 1 to 4 here, so 0 and 5 are the nearest wrong ones. Each end has its own
  // message, and as with the circle m_nError stays 0.
  EXPECT_EQ(engine.LoadContourSpans(g, 1, 0, 0, 0, 2, 1, 0, false), 1);
  EXPECT_EQ(engine.LoadContourSpans(g, 1, 1, 0, 0, 5, 1, 0, false), 1);
  EXPECT_EQ(engine.m_nError, 0);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{IDS_OFFSET_BAD_START_SPAN, IDS_OFFSET_BAD_END_SPAN}));
}

TEST_F(OffsetLoadTest, CheckedSquareHasCornerArcsAndRunningNumbers) {
  CGeometry g;
  Square(g);
  // The lone point is no part of the outline: after the check only four sides and four corners are
  // left.
  g.AddTail(new C3dPoint(3, 3));
  ASSERT_EQ(engine.LoadGeometry(g, 1, false, false), 0);
  engine.m_dToolDiameter = 2;
  engine.m_nSide = -1;
  ASSERT_EQ(engine.CheckContour(), 0);
  const auto spans = Spans(engine.m_lstContour);
  ASSERT_EQ(spans.size(), 8u);
  for (size_t i = 0; i < spans.size(); ++i) {
    // The check numbers the spans afresh, corners included, so the loader's 1 to 4 no longer
    // identify the sides.
    EXPECT_EQ(spans[i]->m_nLine, static_cast<int>(i) + 1);
    EXPECT_EQ(spans[i]->IsArc(), i % 2 == 1) << i;
    if (spans[i]->IsArc()) {
      // A corner has radius 0 at this stage: it sits on the vertex and leaves the shape of the
      // outline as it was.
      EXPECT_EQ(spans[i]->m_dRadius, 0.0);
    }
  }
}

TEST_F(OffsetLoadTest, CheckSplitsFullCirclesAndLeavesOpenEndsWithoutCorners) {
  engine.m_lstContour.AddTail(CSpan(quadrel::kArcCCW, 5.0, C3dPoint(0, 0)));
  AddPolygon(engine.m_lstContour, {{20, 0}, {30, 0}, {30, 10}}, 2, false);
  ASSERT_EQ(engine.CheckContour(), 0);
  const auto spans = Spans(engine.m_lstContour);
  ASSERT_EQ(spans.size(), 5u);  // two halves; line, corner, line
  EXPECT_NEAR(spans[0]->m_ptEnd.Distance(C3dPoint(-5, 0)), 0.0, 1e-9);
  EXPECT_TRUE(spans[3]->IsArc());
  // Unlike the loader's numbers, these run on across contours: two half circles, line, corner, and
  // this line is 5.
  EXPECT_EQ(spans[4]->m_nLine, 5);
}

// The closing lines go from the profile's last point back to its first. From (0, 8) with start
// (10, 5), the inside case runs along the largest radius to (10, 8) and down; the outside case
// drops to the smallest, (0, 5), and runs back along it.
TEST_F(OffsetLoadTest, OpenTurningProfileIsClosedAlongItsExtent) {
  struct Case {
    const char* what;
    std::initializer_list<C3dPoint> profile;
    bool bOutside;
    std::vector<C3dPoint> added;  // ends of the closing lines
  } cases[] = {
      {"over the top", {{10, 5}, {5, 5}, {5, 8}, {0, 8}}, false, {{10, 8}, {10, 5}}},
      {"outside: along the bottom", {{10, 5}, {5, 5}, {5, 8}, {0, 8}}, true, {{0, 5}, {10, 5}}},
      {"touching the axis", {{10, 0}, {5, 3}, {0, 3}}, false, {{0, 0}, {10, 0}}},
      {"running the other way", {{0, 8}, {5, 8}, {5, 5}, {10, 5}}, false, {{10, 8}, {0, 8}}},
      {"below the axis", {{10, -5}, {5, -5}, {5, -8}, {0, -8}}, false, {{10, -8}, {10, -5}}},
  };
  for (const Case& c : cases) {
    CGeometry g;
    AddPolyline(g, c.profile);
    COffsetEngine e;
    ASSERT_EQ(e.LoadTurningProfile(g, c.bOutside), 0) << c.what;
    const auto spans = Spans(e.m_lstContour);
    // Four points make three spans, so the closing lines begin at index 3.
    const size_t first = c.profile.size() - 1;
    ASSERT_EQ(spans.size(), first + c.added.size()) << c.what;
    for (size_t i = 0; i < c.added.size(); ++i) {
      EXPECT_NEAR(spans[first + i]->m_ptEnd.Distance(c.added[i]), 0.0, 1e-9) << c.what << " " << i;
    }
  }
}

TEST_F(OffsetLoadTest, ClosedOrFlatTurningProfiles) {
  CGeometry closed;
  AddPolyline(closed, {{0, 2}, {10, 2}, {10, 5}, {0, 2}});
  EXPECT_EQ(engine.LoadTurningProfile(closed, false), 0);
  // The last point repeats the first, so the three sides come back with nothing added.
  EXPECT_EQ(engine.m_lstContour.GetCount(), 3);

  CGeometry vertical;
  AddPolyline(vertical, {{5, 2}, {5, 9}});
  COffsetEngine e1;
  EXPECT_EQ(e1.LoadTurningProfile(vertical, false), 1);
  // Here the failure is recorded in m_nError too, unlike a refused span number. A profile with no
  // extent along one of the axes encloses nothing when closed.
  EXPECT_EQ(e1.m_nError, 1);
  CGeometry flat;
  AddPolyline(flat, {{0, 2}, {9, 2}});
  COffsetEngine e2;
  EXPECT_EQ(e2.LoadTurningProfile(flat, false), 1);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{IDS_OFFSET_PROFILE_VERTICAL, IDS_OFFSET_PROFILE_HORIZONTAL}));

  // A lone point is loaded as it is and needs no closing.
  CGeometry point;
  point.AddTail(new C3dPoint(4, 4));
  COffsetEngine e3;
  EXPECT_EQ(e3.LoadTurningProfile(point, false), 0);
  EXPECT_EQ(e3.m_lstContour.GetCount(), 1);
}

TEST_F(OffsetLoadTest, TurningPreparationDropsAxisLinesAndSplitsArcs) {
  AddPolygon(engine.m_lstContour, {{0, 0}, {10, 0}, {10, 5}}, 1, false);
  // The arc leaves (10, 5) upwards, in the direction of the line before it, and comes down to (0,
  // 5). Cut at (5, 10), each half only rises or only falls in radius.
  engine.m_lstContour.AddTail(CSpan(quadrel::kArcCCW, C3dPoint(10, 5), C3dPoint(5, 5), C3dPoint(0, 5)));
  ASSERT_EQ(engine.PrepareContour(), 0);
  const auto spans = Spans(engine.m_lstContour);
  // Axis line gone; the half circle cut at its top; the line runs into the
  // arc tangentially, so no corner.
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_TRUE(spans[0]->IsLine());
  EXPECT_EQ(spans[0]->m_ptStart, C3dPoint(10, 0));
  EXPECT_NEAR(spans[1]->m_ptEnd.Distance(C3dPoint(5, 10)), 0.0, 1e-9);
  // The numbers are given after the axis line has gone, so they run from 1 to 3 without a hole.
  EXPECT_EQ(spans[2]->m_nLine, 3);
}

}  // namespace
