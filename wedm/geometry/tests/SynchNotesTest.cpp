// Notes at points of a wire-EDM contour: reading, replacing and adding
// synch points.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/MessageService.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dNote.h"
#include "quadrel/NoteDecoder.h"
#include "wedm/geometry/Geometry.h"
#include "wedm/geometry/PathInfo.h"

namespace {

// An open L: (0,0) → (10,0) → (10,10).
void MakeL(wedm::CGeometry& g) {
  // The spans are made on the heap and handed over; the tests do not delete them. The corner
  // (10,0) is the end of one line and the start of the next, which the tests use as an inner
  // point.
  g.AddTail(new C3dLine(C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)));
  g.AddTail(new C3dLine(C3dPoint(10, 0, 0), C3dPoint(10, 10, 0)));
}

// The spans as short words: "L" for a line, the note's text for a note.
std::vector<CString> Layout(const wedm::CGeometry& g) {
  std::vector<CString> out;
  // Walks m_Spans itself, so notes and path spans come out in their stored order. The IsNoteSpan
  // check must come first, since the cast to C3dNote is unchecked.
  for (const C3dBase* span : g.m_Spans)
    out.push_back(wedm::IsNoteSpan(*span) ? static_cast<const C3dNote*>(span)->text : CString("L"));
  return out;
}

// Keeps each message text in order and answers IDOK at once, so a refusal can be read back without
// a dialog.
class RecordingMessages : public CMessageService {
 public:
  int ShowMessageBox(const MessageBoxRequest& request) override {
    texts.push_back(request.text);
    return IDOK;
  }
  std::vector<CString> texts;
};

}  // namespace

TEST(WireSynchNotes, NotesAtAPointAreCountedReplacedAndRemoved) {
  wedm::CGeometry g;
  MakeL(g);
  g.m_Spans.AddTail(new C3dNote(C3dPoint(10, 0, 0), "$YB1"));
  g.m_Spans.AddTail(new C3dNote(C3dPoint(10, 0.00001, 0), "$P1"));
  g.m_Spans.AddTail(new C3dNote(C3dPoint(0, 0, 0), "$YT1"));
  CString texts;
  EXPECT_TRUE(g.IsSynchPointAt(C3dPoint(10, 0, 0)));
  EXPECT_EQ(g.CountSynchPointsAt(C3dPoint(10, 0, 0), texts), 2);  // 1e-5 away counts
  // Texts are joined in list order, each followed by a bar, the last one too. InsertSynchPointsAt
  // takes the same form.
  EXPECT_EQ(texts, "$YB1|$P1|");
  // The two counts differ: $P1 at the corner counts as a synch point there but not as a synch
  // note. Over the whole contour the synch notes are $YB1 and $YT1, hence 2.
  EXPECT_EQ(g.CountSynchNotesAt(C3dPoint(10, 0, 0)), 1);
  EXPECT_EQ(g.CountSynchNotes(), 2);

  // Removes what CountSynchPointsAt counted, $P1 included, and leaves L, L, $YT1.
  g.RemoveSynchPointsAt(C3dPoint(10, 0, 0));
  EXPECT_FALSE(g.IsSynchPointAt(C3dPoint(10, 0, 0)));
  // After the anchor in reverse order; the empty item is skipped.
  g.InsertSynchPointsAt(C3dPoint(10, 0, 0), "A|B||C|");
  EXPECT_EQ(Layout(g), (std::vector<CString>{"L", "C", "B", "A", "L", "$YT1"}));
  // The anchor is the span that ends at the point, here the second line, so END goes in at index 5
  // and the $YT1 already at the tail moves behind it.
  g.InsertSynchPointsAt(C3dPoint(10, 10, 0), "END|");
  EXPECT_EQ(Layout(g).back(), "$YT1");
  EXPECT_EQ(Layout(g)[5], "END");
  const size_t before = Layout(g).size();
  // No span ends at (5,5), so there is no anchor and the call changes nothing.
  g.InsertSynchPointsAt(C3dPoint(5, 5, 0), "X|");
  EXPECT_EQ(Layout(g).size(), before);

  // Takes out $YT1 alone; A, B, C and END are notes too, but their texts are not synch notes.
  g.RemoveSynchNotes();
  EXPECT_EQ(g.CountSynchNotes(), 0);
  EXPECT_EQ(Layout(g), (std::vector<CString>{"L", "C", "B", "A", "L", "END"}));
}

TEST(WireSynchNotes, AddSynchPointPlacesByFlags) {
  struct Case {
    // As the cases show, 0x1 adds a bottom synch and 0x2 a top one. 0x4 puts it before the first
    // path span, 0x8 after the span ending at the point, and 0x10 after the span the point lies
    // on, as (10,5) lies on the second line. With 0x8 and no span ending at the point, nothing is
    // added.
    int flags;
    C3dPoint p;
    bool added;
    std::vector<CString> layout;
  };
  CNoteDecoder bottom, top;
  bottom.m_nKind = CNoteDecoder::kBottomSynch;
  bottom.m_nNumber = 1;
  top.m_nKind = CNoteDecoder::kTopSynch;
  top.m_nNumber = 1;
  // The expected texts come from the decoder itself, so the cases check placement and not the
  // spelling of a note.
  CString b, t;
  bottom.RebuildString(b);
  top.RebuildString(t);
  const Case cases[] = {
      {0x1, C3dPoint(7, 7, 0), true, {"L", b, "L"}},       // no placement bit: first path span
      {0x2 | 0x4, C3dPoint(7, 7, 0), true, {t, "L", "L"}},  // before it
      {0x1 | 0x8, C3dPoint(10, 10, 0), true, {"L", "L", b}},
      {0x1 | 0x10, C3dPoint(10, 5, 0), true, {"L", "L", b}},
      {0x1 | 0x8, C3dPoint(3, 3, 0), false, {"L", "L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    wedm::CGeometry g;
    MakeL(g);
    EXPECT_EQ(g.AddSynchPoint(c.p, c.flags), c.added);
    EXPECT_EQ(Layout(g), c.layout);
  }
}

TEST(WireSynchNotes, ThirdSynchAtAPointIsRefused) {
  RecordingMessages messages;
  CMessageService* previous = SetMessageService(&messages);
  wedm::CGeometry g;
  MakeL(g);
  EXPECT_TRUE(g.AddSynchPoint(C3dPoint(10, 0, 0), 0x1 | 0x8));
  EXPECT_TRUE(g.AddSynchPoint(C3dPoint(10, 0, 0), 0x2 | 0x8));
  EXPECT_FALSE(g.AddSynchPoint(C3dPoint(10, 0, 0), 0x1 | 0x8));
  // Restored before the first ASSERT, which could leave the test early with the service still
  // pointing at the local recorder.
  SetMessageService(previous);
  // Two lines and the two accepted notes; the refused third adds nothing.
  EXPECT_EQ(g.GetCount(), 4);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0],
            "There are 2 synch points at this point already.\nYou cannot add another point here");

  POSITION pos = g.GetHeadPosition();
  C3dPoint at;
  // Each call moves pos past the marker it reports. Bottom and top synch give the same code, and 0
  // says that no marker is left.
  EXPECT_EQ(g.GetNextMarker(pos, at), 0x1000);
  EXPECT_EQ(at, C3dPoint(10, 0, 0));
  EXPECT_EQ(g.GetNextMarker(pos, at), 0x1000);
  EXPECT_EQ(g.GetNextMarker(pos, at), 0);
}

TEST(WireMarkerNotes, PilotStopAndStartNotes) {
  // Without a path span there is nothing for a pilot note to stand before: the call is refused and
  // the contour stays empty.
  wedm::CGeometry empty;
  EXPECT_FALSE(empty.SetPilotNote(C3dPoint(1, 1, 0)));
  EXPECT_TRUE(empty.IsEmpty());

  wedm::CGeometry g;
  MakeL(g);
  EXPECT_TRUE(g.SetPilotNote(C3dPoint(-2, 0, 0)));
  EXPECT_TRUE(g.SetPilotNote(C3dPoint(-3, 0, 0)));  // the old one goes
  // (4,0) lies inside the first line, so the line is split there to give the note a span end to
  // follow. Replacing the note does not join the halves again, which is why three lines appear in
  // the layout below.
  EXPECT_TRUE(g.SetStopNote(C3dPoint(4, 0, 0)));
  EXPECT_TRUE(g.SetStopNote(C3dPoint(10, 0, 0)));   // replaces the first
  EXPECT_FALSE(g.SetStopNote(C3dPoint(10, 10, 0)));  // the end of an open contour
  // Set once more, so the layout below does not depend on what the refused call did with the
  // earlier stop note.
  g.SetStopNote(C3dPoint(10, 0, 0));
  g.SetStartNote("$SB2");
  // The start note stands after the pilot note and before the first path span, although it was set
  // last.
  EXPECT_EQ(Layout(g), (std::vector<CString>{"$P1", "$SB2", "L", "L", "$H", "L"}));
  CString text;
  EXPECT_EQ(g.GetStartNoteText(text), 3);
  EXPECT_EQ(text, "$SB2");
  C3dPoint pilot;
  EXPECT_TRUE(g.FindPilotPoint(1, pilot));
  // The position is that of the second call, which shows that the earlier pilot note was replaced
  // and not merely hidden behind the new one.
  EXPECT_EQ(pilot, C3dPoint(-3, 0, 0));
  EXPECT_FALSE(g.FindPilotPoint(2, pilot));
}

TEST(WireMarkerNotes, PathInfoFromNotesBeforeTheFirstPathSpan) {
  struct Case {
    std::vector<CString> before, after;
    // With 0x10 an info is made even when no note before the path asks for one. The number then
    // stays -1 and Z is 4.0, the depth of -4.0 with its sign turned; the 2.5 in the later note is
    // not read.
    uint32_t preferences;
    bool made;
    int state, number;
    double z;
    uint32_t flags;
  };
  const Case cases[] = {
      {{"$P1", "$S1 Z2.5 A0.0", "$DATUM"}, {}, 0, true, 1, 1, 2.5, 0x7F},
      {{"$ST1"}, {}, 0, true, 2, 1, -4.0, 0x5B},          // Z from the depth, no pilot 1
      {{}, {"$S1 Z2.5 A0.0"}, 0, false, 0, -1, 1e32, 0},   // after the first path span
      {{}, {"$S1 Z2.5 A0.0"}, 0x10, true, 1, -1, 4.0, 0x5A},
  };
  for (const Case& c : cases) {
    wedm::CGeometry g;
    g.m_strName = "P1";
    g.m_dDepth = -4.0;
    for (const CString& t : c.before) g.m_Spans.AddTail(new C3dNote(C3dPoint(0, 0, 0), t));
    MakeL(g);
    for (const CString& t : c.after) g.m_Spans.AddTail(new C3dNote(C3dPoint(0, 0, 0), t));
    // The caller owns the returned info, and null is a regular answer: the third case has its
    // start note behind the path and no preference set.
    std::unique_ptr<wedm::CPathInfo> info(g.CreatePathInfo(c.preferences));
    ASSERT_EQ(info != nullptr, c.made);
    if (!info) continue;
    EXPECT_EQ(info->GetState(), c.state);
    EXPECT_EQ(info->GetContourNumber(), c.number);
    EXPECT_EQ(info->GetZValue(), c.z);
    EXPECT_EQ(info->GetFlags(), c.flags);
    EXPECT_EQ(info->GetContour(), &g);
    EXPECT_EQ(info->GetName(), "P1");
  }
  wedm::CGeometry plain;
  MakeL(plain);
  CTypedPtrList<CObList, wedm::CPathInfo*> list;
  wedm::CPathInfo* made = plain.CreatePathInfoInList(list, 0x10);
  ASSERT_TRUE(made);
  // The contour has no notes, so the number is not read from one: this call gives 2 for an empty
  // list, where CreatePathInfo alone leaves -1.
  EXPECT_EQ(made->GetContourNumber(), 2);
  while (!list.IsEmpty()) delete list.RemoveHead();
}

TEST(WireMarkerNotes, ApplyNotesTakesWhatBelongsToTheContour) {
  CTypedPtrList<CObList, C3dNote*> imported;
  imported.AddTail(new C3dNote(C3dPoint(0, 0, 0), "$H"));
  imported.AddTail(new C3dNote(C3dPoint(0.0005, 0, 0), "$SB1 Z3.0"));
  imported.AddTail(new C3dNote(C3dPoint(-1, -1, 0), "$P2"));
  imported.AddTail(new C3dNote(C3dPoint(-2, -2, 0), "$P1"));
  imported.AddTail(new C3dNote(C3dPoint(5, 5, 0), "$DATUM"));
  imported.AddTail(new C3dNote(C3dPoint(10, 0, 0), "$YT1"));
  imported.AddTail(new C3dNote(C3dPoint(10, 0, 0), "$YB1"));
  wedm::CGeometry square;
  const C3dPoint c[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
  // Five points give four lines, the last one back at (0,0), so the start of this contour is also
  // its end.
  for (int i = 0; i < 4; ++i) square.AddTail(new C3dLine(c[i], c[i + 1]));
  square.ApplyNotes(imported);
  // $P2 and $YT1 are passed over. The $H at (0,0) goes to the tail, since the last line ends
  // there, while the start, pilot and datum notes go before the path.
  EXPECT_EQ(Layout(square),
            (std::vector<CString>{"$SB1 Z3.0", "$P1", "$DATUM", "L", "$YB1", "L", "L", "L", "$H"}));
  // The start note was imported at x = 0.0005 and is moved onto the exact start of the contour.
  EXPECT_EQ(static_cast<C3dNote*>(square.m_Spans.GetHead())->point, C3dPoint(0, 0, 0));
  // The Z3.0 in the start note sets both the work surface and the depth.
  EXPECT_EQ(square.m_dWorkSurface, 3.0);
  EXPECT_EQ(square.m_dDepth, 3.0);
  // A note that was taken is marked as used but stays in the imported list with its text; $YT1 at
  // index 5 was not taken and keeps 0.
  EXPECT_EQ(imported.GetTail()->used, 1);
  EXPECT_EQ(imported.GetTail()->GetText(), "$YB1");
  EXPECT_EQ(imported.GetAt(imported.FindIndex(5))->used, 0);

  wedm::CGeometry circle;
  // Start and end coincide, which makes this a full turn. ApplyNotes cuts it at the opposite point
  // (-5,0) into two halves, and the count of 2 shows that no note was added.
  circle.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(5, 0, 0)));
  circle.ApplyNotes(imported);
  ASSERT_EQ(circle.GetCount(), 2);
  EXPECT_EQ(circle.m_Spans.GetHead()->GetEndPoint(), C3dPoint(-5, 0, 0));
  EXPECT_EQ(circle.m_Spans.GetTail()->GetStartPoint(), C3dPoint(-5, 0, 0));
  while (!imported.IsEmpty()) delete imported.RemoveHead();
}

TEST(WireMarkerNotes, OffsetPilotNoteFollowsTheFirstPathSpan) {
  wedm::CGeometry none;
  none.AddTail(new C3dNote(C3dPoint(1, 1, 0), "$P1"));
  // With no path span to measure from, the answer is a default point, and the old pilot note is
  // removed all the same.
  EXPECT_EQ(none.SetOffsetPilotNote("$P1", 2.0), C3dPoint());
  EXPECT_TRUE(none.IsEmpty());

  wedm::CGeometry g;
  g.m_Spans.AddTail(new C3dNote(C3dPoint(9, 9, 0), "$P1"));
  MakeL(g);
  // The old $P1 goes and $P3 is placed behind the first line. The point lies 2.0 square to that
  // line at its start (0,0); fabs leaves open on which side.
  const C3dPoint at = g.SetOffsetPilotNote("$P3", 2.0);
  EXPECT_NEAR(at.x, 0.0, 1e-9);
  EXPECT_NEAR(std::fabs(at.y), 2.0, 1e-9);
  EXPECT_EQ(Layout(g), (std::vector<CString>{"L", "$P3", "L"}));
}
