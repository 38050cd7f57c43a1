/*
 * Checks the note language in both directions: text decoded into kind, number, flags and values,
 * and decoders written back to text through Rebuilt. Fixed texts pin down what single notes mean,
 * while a sweep over the kinds and a seeded random run check that object and text still agree
 * after a round trip. Malformed texts must come out as kind 0. The last test is separate from
 * notes: it cuts a C3dBezier at a point and looks at which part remains.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "quadrel/C3dBezier.h"
#include "quadrel/NoteDecoder.h"

namespace {

CString Rebuilt(const CNoteDecoder& d) {
  CString text;
  d.RebuildString(text);
  return text;
}

}  // namespace

// What the program writes decodes as it means.
TEST(NoteDecoder, DecodesTheTextsTheProgramWrites) {
  // The flags record which fields were present, not their values: Z sets 0x02 and A sets 0x04, so
  // "Z0.0 A0.0" gives 0x06 although both are zero. Leading blanks and lower case are accepted.
  struct Case {
    const char* text;
    int kind;
    int number;
    int flags;
  } cases[] = {
      {"$S1 Z0.0 A0.0", 1, 1, 0x06}, {"$ST1", 2, 1, 0}, {"$SB1", 3, 1, 0},  {"$P1", 4, 1, 0},
      {"$H", 13, 0, 0},              {"$DATUM", 18, 0, 0}, {"$P12", 4, 12, 0}, {"  $s3 z2.5", 1, 3, 0x02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CNoteDecoder d{CString(c.text)};
    EXPECT_EQ(d.m_nKind, c.kind);
    EXPECT_EQ(d.m_nNumber, c.number);
    EXPECT_EQ(d.m_nFlags, c.flags);
  }
  const CNoteDecoder start{CString("$S2 Z12.5 A-3.25")};
  EXPECT_EQ(start.m_dHeight, 12.5);
  EXPECT_EQ(start.m_dAngle, -3.25);
}

TEST(NoteDecoder, TemplatesAreTheTextsOfTheirKinds) {
  struct Case {
    int id;
    const char* text;
    int kind;
  } cases[] = {{111, "$P1", 4}, {113, "$S1 Z0.0 A0.0", 1}, {114, "$SB1", 3}, {115, "$ST1", 2}};
  for (const Case& c : cases) {
    const CString text = CDecoder::GetNoteText(c.id);
    EXPECT_EQ(text, c.text);
    const CNoteDecoder d(text);
    EXPECT_EQ(d.m_nKind, c.kind);
    // Every template is rebuilt to the same text.
    EXPECT_EQ(Rebuilt(d), text);
  }
  EXPECT_TRUE(CDecoder::GetNoteText(112).IsEmpty());
}

// Every kind with every field goes through text and back unchanged.
TEST(NoteDecoder, EveryKindRoundTrips) {
  for (int kind = 1; kind <= CNoteDecoder::kLastKind; ++kind) {
    // The single bits are tried one by one and then together: 0x76 is the sum of the five before
    // it.
    for (int flags : {0, 0x02, 0x04, 0x10, 0x20, 0x40, 0x76}) {
      CNoteDecoder d;
      d.m_nKind = kind;
      // A number on a kind that takes none would not survive the trip, since a text such as "$H1"
      // is refused.
      d.m_nNumber = CNoteDecoder::IsNumbered(kind) ? 7 : 0;
      d.m_nFlags = flags;
      d.m_dHeight = 0.1 + kind;
      d.m_dAngle = -1e-7;
      d.m_dRadius = 123456.789;
      d.m_nSide = -1;
      d.m_strText = "M\"08\" x";
      const CString text = Rebuilt(d);
      SCOPED_TRACE(text.GetString());
      const CNoteDecoder back(text);
      EXPECT_TRUE(back == d);
      EXPECT_EQ(Rebuilt(back), text);
    }
  }
  EXPECT_TRUE(Rebuilt(CNoteDecoder()).IsEmpty());
}

TEST(NoteDecoder, ItemsSplitAtBars) {
  // The bad part "junk" is dropped without ending the scan, so four parts give three items.
  const std::vector<CNoteDecoder> items = CNoteDecoder::DecodeItems("$UVON|$PR R2.5|junk|$HO");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].m_nKind, 19);
  EXPECT_EQ(items[1].m_nKind, 9);
  EXPECT_EQ(items[1].m_dRadius, 2.5);
  EXPECT_EQ(items[1].m_nFlags, 0x40);
  EXPECT_EQ(items[2].m_nKind, 14);
  // The constructor reads the first item.
  EXPECT_EQ(CNoteDecoder(CString("$H|$HO")).m_nKind, 13);
}

TEST(NoteDecoder, MalformedItemsAreKindZero) {
  // A failure late in the text must also undo what was read before it: "$S1 Z1 Z2" has a good Z1
  // before the repeated Z, yet flags end at 0. Numbers that are not finite, such as 1e999, are
  // refused too.
  const char* bad[] = {"",       "S1",        "$",         "$X",      "$S",        "$S1Z0",      "$H1",
                       "$S1 Z",  "$S1 Zabc",  "$S1 Z1 Z2", "$S1 Znan", "$S1 Zinf",  "$S1 Z1e999", "$OW DX",
                       "$I T\"a", "$I T\"a\"b", "$S1234567890", "$S1 Q5", "$S1 Z+1"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    const CNoteDecoder d{CString(text)};
    EXPECT_EQ(d.m_nKind, 0);
    EXPECT_EQ(d.m_nFlags, 0);
    EXPECT_TRUE(d.m_strText.IsEmpty());
  }
}

// Random texts, with and without the note language's own characters: each
// decodes to kind 0 or to items that rebuild to texts decoding the same.
TEST(NoteDecoder, RandomTextsDecodeSafely) {
  // The fixed seed and plain remainders give the same texts on every run, so a failure can be
  // repeated.
  std::mt19937 rng(20261214);
  const std::string alphabet = "$|\" .-+0123456789eEZARDLTSPHOWYBIUVCGNMrzat\t\x01\xC5\xBA";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int length = static_cast<int>(rng() % 24);
    for (int i = 0; i < length; ++i) {
      text += round % 4 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    // A random text seldom begins like a note; the prefix gets a third of the rounds past the
    // opening characters and into the number and fields.
    if (round % 3 == 0) text = "$S" + text;
    const CString note(text);
    const CNoteDecoder first(note);
    ASSERT_GE(first.m_nKind, 0);
    ASSERT_LE(first.m_nKind, CNoteDecoder::kLastKind);
    for (const CNoteDecoder& item : CNoteDecoder::DecodeItems(note)) {
      ASSERT_NE(item.m_nKind, 0) << text;
      const CNoteDecoder again(Rebuilt(item));
      ASSERT_TRUE(again == item) << text;
    }
  }
}

TEST(BezierClip, KeepsThePartAskedFor) {
  const C3dBezier curve(C3dPoint(0, 0, 0), C3dPoint(1, 2, 0), C3dPoint(3, 2, 0), C3dPoint(4, 0, 0));
  const C3dPoint mid = curve.PointAt(0.5);
  const C3dPoint nearEnd = curve.PointAt(0.9);
  C3dBezier keepSide(curve);
  // With 1 the part towards the second point stays, with 0 the other part. The cut is at parameter
  // 0.5, so the middle of the kept half is the old curve at 0.5 + 0.5 / 2 = 0.75.
  ASSERT_EQ(keepSide.Clip(&mid, &nearEnd, 1), 1);
  EXPECT_NEAR(keepSide.start.x, mid.x, 1e-9);
  EXPECT_NEAR(keepSide.start.y, mid.y, 1e-9);
  EXPECT_EQ(keepSide.end.x, 4.0);
  // The cut part still lies on the curve.
  const C3dPoint q = keepSide.PointAt(0.5);
  EXPECT_NEAR(q.x, curve.PointAt(0.75).x, 1e-9);
  C3dBezier keepOther(curve);
  ASSERT_EQ(keepOther.Clip(&mid, &nearEnd, 0), 1);
  EXPECT_EQ(keepOther.start.x, 0.0);
  EXPECT_NEAR(keepOther.end.x, mid.x, 1e-9);
  // A cut at an end, or none, changes nothing.
  C3dBezier same(curve);
  const C3dPoint before(-5, 0, 0);
  EXPECT_EQ(same.Clip(&before, &nearEnd, 1), 0);
  EXPECT_EQ(same.Clip(nullptr, &nearEnd, 1), 0);
  EXPECT_EQ(same.ctrl1.y, 2.0);
}
