// The engraving operations: class records, constructors with the saved
// engraving font, the archives of the three records, the exchange record
// byte by byte, Edit's justification and the wide form's fall-back to the
// 8-bit dialog, and Execute's checks and order up to the engraver.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "OpsTestSupport.h"
#include "core/HandleTable.h"
#include "model/ClMillCycle.h"
#include "ncops/NcOperation.h"
#include "operations/Engrave.h"
#include "operations/TextCurve.h"
#include "operations/UnicodeDialogs.h"

namespace {

// Keeps the saved font in memory. The fields are a stroke font flag, face, width, height,
// justification and character set. The flag is the opposite of m_bTrueType: 1 here loads as
// m_bTrueType 0.
struct FontSetting : IOperationSettings {
  CString font = "1,romans,2.5,7.0,11,238";
  int unicode = 0;
  CString GetEngraveFont() const override { return font; }
  void SetEngraveFont(const char* text) override { font = text; }
  int GetUnicodeEnable() const override { return unicode; }
  void SetUnicodeEnable(int value) override { unicode = value; }
};

// A dialog that accepts with the text and justification it is told.
struct AcceptingHost : CNcEditHost {
  CString text = "edited";
  int justifySeen = 0;
  // Notes the justification as the dialog would first show it, then changes nothing but the text,
  // so the other fields return as Edit filled them in. The cast to a reference throws if an
  // operation passes fields of another kind.
  int RunDialog(INcEditDocument*, CNcDialogFields& fields) override {
    auto& f = dynamic_cast<CEngraveDlgFields&>(fields);
    justifySeen = f.justify;
    f.text = text;
    return NC_DIALOG_OK;
  }
};

// Copies the bytes out because a field may start at an odd offset, such as the line spacing at
// byte 23 below. The caller keeps the offset plus the size of T within the buffer.
template <class T>
T Field(const std::vector<unsigned char>& bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

class EngraveTest : public OpsTest {
 protected:
  EngraveTest() {
    RegisterEngraveMessages();
    RegisterTextCurveMessages();
  }
  // An 8-bit operation ready to run on the mill.
  CNC_EngraveEx Ready() {
    // Feed change plane 2, work surface 0 and depth 0.2. The justification is set below because
    // Execute refuses a value such as 0, whatever the constructor took from the settings.
    CNC_EngraveEx op(2.0, 0.0, 0.2);
    op.SetMachineTool(&mt);
    op.m_strText = "AB";
    op.m_nJustify = 10;
    return op;
  }
  // Gives one text per engraving record in list order; an empty result means that the run stopped
  // before its marker was written.
  std::vector<std::string> EngraveTexts() const {
    std::vector<std::string> out;
    for (CCLdata* record : mt.clList)
      if (const auto* e = dynamic_cast<const CCL_Engrave*>(record)) out.push_back(e->m_strText.str());
    return out;
  }
};

TEST_F(EngraveTest, OnlyAPlainOlderRecordIsOfTheOlderKindAndItDoesNothing) {
  CNC_Engrave plain(1.0, 0.0, 0.5);
  CNC_EngraveEx ex(1.0, 0.0, 0.5);
  CNC_EngraveExW wide(1.0, 0.0, 0.5);
  EXPECT_TRUE(plain.IsKindOf(RUNTIME_CLASS(CNC_Engrave)));
  EXPECT_FALSE(ex.IsKindOf(RUNTIME_CLASS(CNC_Engrave)));
  EXPECT_FALSE(wide.IsKindOf(RUNTIME_CLASS(CNC_Engrave)));
  EXPECT_EQ(plain.GetType(), -1);
  EXPECT_EQ(ex.GetType(), 7);
  EXPECT_EQ(wide.GetType(), 8);
  int pick = 0, prompt = 0, more = 1;
  // The older kind is only a carrier of data: Edit gives 0, and Clone and CreateExecutable give
  // null, so callers have to test the pointer before using it.
  EXPECT_EQ(plain.Edit(&doc, pick, prompt, FALSE), 0);
  EXPECT_EQ(plain.Clone(), nullptr);
  EXPECT_EQ(plain.CreateExecutable(&doc, more), nullptr);
  EXPECT_EQ(plain.m_strText, "Text");
  EXPECT_EQ(plain.m_strFont, "cp437pro");
  EXPECT_EQ(plain.m_dHeight, 5.0);
}

TEST_F(EngraveTest, ConstructorsTakeTheSavedFontButTheWideFormStaysTrueType) {
  FontSetting setting;
  // Has to be in place before the operations are built, since the constructors read the saved
  // font.
  CScopedOperationSettings scoped(setting);
  CNC_EngraveEx ex(3.0, 1.0, 0.5);
  EXPECT_EQ(ex.m_strFont, "romans");
  EXPECT_EQ(ex.m_bTrueType, 0);
  EXPECT_EQ(ex.m_dWidth, 2.5);
  EXPECT_EQ(ex.m_dHeight, 7.0);
  EXPECT_EQ(ex.m_nJustify, 11);
  EXPECT_EQ(ex.m_nCharSet, 238);
  EXPECT_EQ(ex.m_strText, "My Text");
  EXPECT_EQ(ex.m_dFeedChangePlane, 3.0);
  CNC_EngraveExW wide(3.0, 1.0, 0.5);
  EXPECT_EQ(wide.m_strFont, "romans");
  // The face name is taken over from the setting, but its stroke flag is not. The wide text stays
  // null until SetText is called.
  EXPECT_EQ(wide.m_bTrueType, 1);
  EXPECT_EQ(wide.m_pszText, nullptr);

  CNC_Engrave old(1.0, 0.0, 0.5);
  old.m_nJustify = 12;
  // Conversion keeps the older record's own values, so the justification is 12 and not the 11 of
  // the saved font. What the older record does not have gets defaults, such as a line spacing of
  // 120.
  CNC_EngraveEx converted(old);
  EXPECT_EQ(converted.m_bTrueType, 0);
  EXPECT_EQ(converted.m_nJustify, 12);
  EXPECT_EQ(converted.m_strFont, "cp437pro");
  EXPECT_EQ(converted.m_nLineSpacing, 120);
  EXPECT_EQ(converted.m_bTraverseAtFeedPlane, 1);
}

TEST_F(EngraveTest, LegacyRecordReadsWordsFloatsAndNames) {
  std::vector<WORD> words(24, 0);
  // Takes a byte offset, while the integers below are set by word index. Words 16 to 19 are bytes
  // 32 to 39 and fit between the floats at 24 and 40.
  auto putFloat = [&](int byte, float v) { std::memcpy(&words[static_cast<size_t>(byte / 2)], &v, 4); };
  putFloat(0, 1.0f);
  putFloat(20, 3.0f);
  putFloat(24, 45.0f);
  putFloat(40, 50.0f);
  putFloat(44, 30.0f);
  words[16] = 2;
  words[17] = 1;
  words[18] = 1;
  words[19] = 1;
  char names[128] = {};
  // The name fills eight characters and is padded with a blank. Loading drops the blank and adds
  // the extension, which gives SIMPLEX.strk.
  std::memcpy(names + 56, "SIMPLEX ", 8);
  std::strcpy(names + 72, "STRAIGHT");
  std::strcpy(names + 96, "ARC");
  CNcLegacyRecord record{21, words.data(), static_cast<int>(words.size()), names};
  // Lengths are scaled by the factor 2.0, so 1 becomes 2 and the height 3 becomes 6, while the
  // angles 45 and 30 are left alone.
  CNC_EngraveEx arc(record, 2.0);
  EXPECT_EQ(arc.m_dX, 2.0);
  EXPECT_EQ(arc.m_dHeight, 6.0);
  EXPECT_EQ(arc.m_dAngle, 45.0);
  EXPECT_EQ(arc.m_dArcDiameter, 100.0);
  EXPECT_EQ(arc.m_dStartAngle, 30.0);
  EXPECT_EQ(arc.m_nJustify, 11);
  EXPECT_EQ(arc.m_bOnArc, 1);
  EXPECT_EQ(arc.m_strText, "ARC");
  EXPECT_EQ(arc.m_strFont, "SIMPLEX.strk");
  EXPECT_EQ(arc.m_bTrueType, 0);
  // Nothing but the kind changes. Kind 20 takes the text at 72 instead of 96 and ignores the arc
  // size, although the float 50 is still in the record.
  record.nKind = 20;
  CNC_EngraveEx straight(record, 2.0);
  EXPECT_EQ(straight.m_bOnArc, 0);
  EXPECT_EQ(straight.m_dArcDiameter, 0.0);
  EXPECT_EQ(straight.m_strText, "STRAIGHT");
}

TEST_F(EngraveTest, LoadingReducesTheOldGridToItsColumn) {
  struct Case {
    int stored, loaded;
  } cases[] = {{1, 10}, {5, 11}, {9, 12}, {11, 11}, {0, 0}, {13, 13}};
  for (const Case& c : cases) {
    CNC_Engrave op(1.0, 0.0, 0.5);
    op.m_nJustify = c.stored;
    CNC_Engrave back;
    LoadRecord(back, StoreRecord(op));
    EXPECT_EQ(back.m_nJustify, c.loaded) << c.stored;
    EXPECT_EQ(back.m_strText, "Text");
  }
}

TEST_F(EngraveTest, ExtendedRecordWritesItsFlagWordTwiceThenTheOlderRecord) {
  CNC_EngraveEx op(2.0, 0.0, 0.3);
  op.m_dWidth = 40.0;
  op.m_nSide = -1;
  op.m_bOnContour = 1;
  op.m_bTrueType = 0;
  op.m_bTraverseAtFeedPlane = 0;
  op.m_bAreaClearEach = 1;
  op.m_nCharSet = 238;
  op.m_strContour = "K1";
  op.m_nLineSpacing = 150;
  const std::vector<unsigned char> bytes = StoreRecord(op);
  // Bit 7 announces the line-spacing integer and the top byte holds the character set, here 238.
  // The fixed part ahead of the contour name is a double, an integer and this word twice, 20 bytes
  // in all.
  const uint32_t flags = (1u << 1) | (1u << 6) | (1u << 7) | (238u << 24);
  EXPECT_EQ(Field<double>(bytes, 0), 40.0);
  EXPECT_EQ(Field<int32_t>(bytes, 8), -1);
  EXPECT_EQ(Field<uint32_t>(bytes, 12), flags);
  EXPECT_EQ(Field<uint32_t>(bytes, 16), flags);

  CNC_EngraveEx back;
  LoadRecord(back, bytes);
  EXPECT_EQ(back.m_bOnContour, 1);
  EXPECT_EQ(back.m_bTrueType, 0);
  EXPECT_EQ(back.m_bTraverseAtFeedPlane, 0);
  EXPECT_EQ(back.m_bAreaClearEach, 1);
  EXPECT_EQ(back.m_nCharSet, 238);
  EXPECT_EQ(back.m_strContour, "K1");
  EXPECT_EQ(back.m_nLineSpacing, 150);
  EXPECT_EQ(back.m_strText, "My Text");
  EXPECT_EQ(back.m_dDepth, 0.3);

  // Without bit 7 no line-spacing integer follows: the older record comes
  // straight after the contour name.
  std::vector<unsigned char> old = bytes;
  const uint32_t without = flags & ~(1u << 7);
  // Both copies of the word are changed, so that the shortened record still agrees with itself.
  std::memcpy(old.data() + 12, &without, 4);
  std::memcpy(old.data() + 16, &without, 4);
  const size_t spacingAt = 20 + 1 + 2;  // the short contour name: length byte and two characters
  // Confirms the offset before four bytes are cut out there; at a wrong place the rest of the
  // record would be misread.
  ASSERT_EQ(Field<int32_t>(old, spacingAt), 150);
  old.erase(old.begin() + static_cast<long>(spacingAt), old.begin() + static_cast<long>(spacingAt + 4));
  CNC_EngraveEx older;
  LoadRecord(older, old);
  EXPECT_EQ(older.m_nLineSpacing, 120);
  EXPECT_EQ(older.m_strText, "My Text");
  EXPECT_EQ(older.m_dFeedChangePlane, 2.0);
}

TEST_F(EngraveTest, WideRecordCountsItsUnitsAndZeroMeansNoText) {
  CNC_EngraveExW op(2.0, 0.0, 0.3);
  ASSERT_TRUE(op.SetText(u"Zażółć \U0001F600"));
  const std::vector<unsigned char> bytes = StoreRecord(op);
  // The count is in 16-bit units without a terminator: six letters, a blank and two units for the
  // emoji make 9. The third letter therefore starts at byte 4 + 2 * 2 = 8.
  EXPECT_EQ(Field<uint32_t>(bytes, 0), 9u);
  EXPECT_EQ(Field<char16_t>(bytes, 4 + 2 * 2), u'ż');
  CNC_EngraveExW back;
  LoadRecord(back, bytes);
  ASSERT_NE(back.m_pszText, nullptr);
  EXPECT_EQ(std::u16string(back.m_pszText), u"Zażółć \U0001F600");
  // The wide text and the 8-bit text are separate fields, and setting one leaves the other alone.
  EXPECT_EQ(back.m_strText, "My Text");

  op.ClearText();
  const std::vector<unsigned char> empty = StoreRecord(op);
  EXPECT_EQ(Field<uint32_t>(empty, 0), 0u);
  LoadRecord(back, empty);
  EXPECT_EQ(back.m_pszText, nullptr);

  // A record cut short leaves the operation as it was.
  ASSERT_TRUE(back.SetText(u"kept"));
  back.m_dDepth = 7.0;
  // The text stands at the front of the record and is intact here; only the tail is missing. For
  // the old text to survive, loading may change the operation only after everything has been read.
  std::vector<unsigned char> cut(bytes.begin(), bytes.end() - 6);
  EXPECT_ANY_THROW(LoadRecord(back, cut));
  EXPECT_EQ(std::u16string(back.m_pszText), u"kept");
  EXPECT_EQ(back.m_dDepth, 7.0);

  // A copy owns its own text.
  ASSERT_TRUE(op.SetText(u"abc"));
  std::unique_ptr<CNC_Data> copy(op.Clone());
  // Clearing the source after the clone would leave a dangling pointer if the two shared one
  // buffer.
  op.ClearText();
  EXPECT_EQ(std::u16string(dynamic_cast<CNC_EngraveExW&>(*copy).m_pszText), u"abc");
}

TEST_F(EngraveTest, ExchangeRecordIsByteExact) {
  CNC_EngraveExW op(2.0, 1.0, 0.3);
  op.m_nLineSpacing = 150;
  op.m_nJustify = 12;
  op.m_nSide = 1;
  op.m_bItalic = 1;
  op.m_bOnArc = 1;
  op.m_dX = 5.0;
  op.m_dAngle = 30.0;
  op.m_dWidth = 60.0;
  op.m_strFont = "Arial";
  op.m_strContour = "Łuk";
  op.m_nCharSet = 238;
  op.m_strText = "8-bit only";
  ENGRAVETEXTDATA record;
  // Filled with a pattern first, so that a byte FillRecord does not write shows up below instead
  // of passing as zero.
  std::memset(&record, 0xAB, sizeof record);
  op.FillRecord(record, 77);
  std::vector<unsigned char> b(sizeof record);
  std::memcpy(b.data(), &record, sizeof record);
  // The text starts at 144 and takes 1,024 units, up to 2192. Three names of 64 units each follow,
  // up to 2576, then the character set with three zero bytes and a last 32-bit value: 2,584 bytes.
  // The receiver depends on these offsets.
  ASSERT_EQ(b.size(), 2584u);
  EXPECT_EQ(Field<uint32_t>(b, 0), 2584u);
  EXPECT_EQ(Field<uint32_t>(b, 4), 0u);
  EXPECT_EQ(Field<int32_t>(b, 8), 150);
  EXPECT_EQ(Field<int32_t>(b, 12), 12);
  EXPECT_EQ(Field<int32_t>(b, 16), 1);
  EXPECT_EQ(Field<int32_t>(b, 24), 1);
  EXPECT_EQ(Field<int32_t>(b, 48), 0);
  EXPECT_EQ(Field<int32_t>(b, 52), 1);
  EXPECT_EQ(Field<int32_t>(b, 56), 1);
  EXPECT_EQ(Field<double>(b, 64), 5.0);
  EXPECT_EQ(Field<double>(b, 96), 2.0);
  EXPECT_EQ(Field<double>(b, 104), 1.0);
  EXPECT_EQ(Field<double>(b, 128), 30.0);
  EXPECT_EQ(Field<double>(b, 136), 60.0);
  // Without a wide text the 8-bit text goes over, as 16-bit units.
  EXPECT_EQ(Field<char16_t>(b, 144), u'8');
  EXPECT_EQ(Field<char16_t>(b, 144 + 2 * 10), 0);
  EXPECT_EQ(Field<char16_t>(b, 2192), 0);  // no stroke font for a TrueType face
  EXPECT_EQ(Field<char16_t>(b, 2320), u'A');
  EXPECT_EQ(Field<char16_t>(b, 2448), u'Ł');
  EXPECT_EQ(b[2576], 238);
  EXPECT_EQ(b[2577] | b[2578] | b[2579], 0);
  EXPECT_EQ(Field<uint32_t>(b, 2580), 77u);
  // The text has 10 units and a terminator, so everything from unit 11 to the end of its field
  // must be zero.
  for (size_t i = 144 + 2 * 11; i < 2192; ++i) ASSERT_EQ(b[i], 0) << i;

  // A long wide text is cut at 1,023 units, never inside a surrogate pair.
  std::u16string text(1022, u'x');
  text += u"\U0001F600tail";
  ASSERT_TRUE(op.SetText(text.c_str()));
  op.FillRecord(record, 0);
  EXPECT_EQ(std::u16string(record.szText).size(), 1022u);

  // Back from an accepted record: a stroke font, the record's text.
  record.bStrokeFont = 1;
  // Both sizes include the terminator: 7 units for the font and 5 for the text. The long text from
  // before is still behind the new one, so the terminator is what ends it.
  std::memcpy(record.szStrokeFont, u"romans", 14);
  std::memcpy(record.szText, u"nowy", 10);
  op.TakeRecord(record);
  EXPECT_EQ(op.m_bTrueType, 0);
  // The record still holds Arial as its TrueType face; the stroke flag decides which of the two
  // names is taken.
  EXPECT_EQ(op.m_strFont, "romans");
  EXPECT_EQ(op.m_strContour, "Łuk");
  EXPECT_EQ(std::u16string(op.m_pszText), u"nowy");
  EXPECT_EQ(op.m_strText, "8-bit only");
  EXPECT_EQ(op.m_nLineSpacing, 150);
}

TEST_F(EngraveTest, EditReducesTheJustificationAndSavesTheFont) {
  FontSetting setting;
  CScopedOperationSettings scoped(setting);
  AcceptingHost host;
  CScopedNcEditHost scopedHost(host);
  CNC_EngraveEx op(2.0, 0.0, 0.3);
  op.m_nJustify = 0;
  op.m_strFont = "Arial";
  op.m_bTrueType = 1;
  int pick = 0, prompt = 0;
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  // Edit turns the missing justification into 10 before the dialog opens, so the dialog does not
  // start from 0.
  EXPECT_EQ(host.justifySeen, 10);
  EXPECT_EQ(op.m_strText, "edited");
  // The leading 0 stands for a TrueType face. Width and height came from the setting when the
  // operation was built and go back with six decimals, next to the new face and justification.
  EXPECT_EQ(setting.font, "0,Arial,2.500000,7.000000,10,238");
}

TEST_F(EngraveTest, WideEditWithoutTheTextProgramOffersTheEightBitDialog) {
  ::setenv("TESSALY_INSTALL_DIR", "/nonexistent-install", 1);
  AcceptingHost host;
  CScopedNcEditHost scopedHost(host);
  CNC_EngraveExW op(2.0, 0.0, 0.3);
  ASSERT_TRUE(op.SetText(u"wide"));
  int pick = 0, prompt = 0;
  // The answer is queued before Edit because the question comes up inside it. No means cancel and
  // keeps the wide text.
  messages.QueueAnswer(IDNO);
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_CANCEL);
  EXPECT_NE(op.m_pszText, nullptr);
  // The earlier refusal is not remembered: the second Edit asks again, hence two messages below.
  messages.QueueAnswer(IDYES);
  EXPECT_EQ(op.Edit(&doc, pick, prompt, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{IDS_ENGRAVE_NEEDS_UNICODE, IDS_ENGRAVE_NEEDS_UNICODE}));
  // The text edited there is the one engraved from now on.
  EXPECT_EQ(op.m_pszText, nullptr);
  EXPECT_EQ(op.m_strText, "edited");
  ::unsetenv("TESSALY_INSTALL_DIR");
}

TEST_F(EngraveTest, ExecuteRefusesInOrderWithItsMessages) {
  struct Case {
    const char* what;
    int tool;
    double feedPlane, workSurface;
    int justify;
    UINT message;
  } cases[] = {
      {"drill", TOOL_Drill, 2.0, 0.0, 10, IDS_OPS_WRONG_TOOL},
      {"feed plane below 0", TOOL_EndMill, -0.1, 0.0, 10, IDS_OPS_FEED_PLANE},
      {"surface at the clear plane", TOOL_EndMill, 2.0, 20.0, 10, IDS_OPS_WORK_SURFACE},
      {"no justification", TOOL_EndMill, 0.0, 0.0, 0, IDS_ENGRAVE_JUSTIFY},
      {"justification 13", TOOL_EndMill, 0.0, 0.0, 13, IDS_ENGRAVE_JUSTIFY},
  };
  // One value is wrong in each case. The limits are exact: a feed plane of 0 passes and -0.1 does
  // not, while a work surface level with the clear plane at 20 is already refused.
  for (const Case& c : cases) {
    StartMill(c.tool);
    messages.Clear();
    g_AbortFlag = false;
    CNC_EngraveEx op = Ready();
    op.m_dFeedChangePlane = c.feedPlane;
    op.m_dWorkSurface = c.workSurface;
    op.m_nJustify = c.justify;
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{c.message}) << c.what;
    EXPECT_TRUE(g_AbortFlag) << c.what;
    EXPECT_TRUE(EngraveTexts().empty()) << c.what;
  }
}

TEST_F(EngraveTest, MissingContourStopsAfterTheEngravingRecord) {
  doc.AddContour("P", {C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)}).m_nType = CGeometry::kProfile;
  // One name does not exist and the other belongs to a profile. Both give the same message, since
  // only a contour can be followed.
  for (const char* name : {"nowhere", "P"}) {
    StartMill();
    messages.Clear();
    g_AbortFlag = false;
    CNC_EngraveEx op = Ready();
    op.m_strText = "  AB \t";
    op.m_nJustify = 5;
    op.m_nCharSet = 99;  // unknown: silently 0
    op.m_bOnContour = 1;
    op.m_bVertical = 1;
    op.m_strContour = name;
    // Cleared so that the check below shows Execute marking the document after it has tidied the
    // operation's fields.
    doc.modified = false;
    op.Execute(&doc);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_ENGRAVE_CONTOUR}) << name;
    EXPECT_TRUE(g_AbortFlag);
    // The contour is looked up only after the marker is written, so the record stays in the list
    // although the run is aborted.
    EXPECT_EQ(Keywords(), std::vector<std::string>{"ENGRAVE"}) << name;
    EXPECT_EQ(EngraveTexts(), std::vector<std::string>{"AB"});
    EXPECT_EQ(op.m_strText, "AB");
    // The 8-bit form corrects itself during Execute: blanks and tabs around the text go, the old
    // grid value 5 becomes 11, and vertical text is switched off on a contour.
    EXPECT_EQ(op.m_nJustify, 11);
    EXPECT_EQ(op.m_bVertical, 0);
    EXPECT_EQ(op.m_nCharSet, 0);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(op.m_dTolerance, 0.001);
  }
}

TEST_F(EngraveTest, WideFormKeepsBlanksAndJustificationAndMarksUnicodeText) {
  doc.AddContour("P", {C3dPoint(0, 0, 0), C3dPoint(10, 0, 0)}).m_nType = CGeometry::kProfile;
  StartMill();
  CNC_EngraveExW op(0.0, 0.0, 0.2);  // a feed change plane of exactly 0 passes
  op.SetMachineTool(&mt);
  op.m_strText = "  AB ";
  op.m_nJustify = 5;
  op.m_nCharSet = 99;
  op.m_bOnContour = 1;
  op.m_strContour = "P";
  op.Execute(&doc);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{IDS_ENGRAVE_CONTOUR});
  // The record carries a fixed label for the wide form, even though only the 8-bit text is set
  // here.
  EXPECT_EQ(EngraveTexts(), std::vector<std::string>{"Unicode text"});
  EXPECT_EQ(op.m_strText, "  AB ");
  // The old grid value neither stops the run nor gets converted, unlike in the 8-bit form, where 5
  // becomes 11.
  EXPECT_EQ(op.m_nJustify, 5);
  EXPECT_EQ(op.m_nCharSet, 99);
}

TEST_F(EngraveTest, WorkGroupOriginGoesOutBeforeTheEngravingRecord) {
  doc.workGroups.push_back(CNcWorkGroup(2, "G2", C3dPoint(100, 50, 0)));
  doc.currentOffset = 2;
  StartMill();
  CNC_EngraveEx op = Ready();
  op.m_bOnContour = 1;
  // The unknown contour ends the run right after the marker, so ENGRAVE is the last keyword and
  // whatever stands before it was written for the origin.
  op.m_strContour = "nowhere";
  op.Execute(&doc);
  const std::vector<std::string> keywords = Keywords();
  ASSERT_GE(keywords.size(), 2u);
  EXPECT_EQ(keywords.back(), "ENGRAVE");
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

TEST_F(EngraveTest, RunHandsTheTextToTheEngraverAfterItsMarker) {
  namespace fs = std::filesystem;
  // The process number in the name keeps test runs at the same time out of each other's directory.
  const fs::path dataDir = fs::temp_directory_path() / ("engrave-" + std::to_string(::getpid()));
  fs::create_directories(dataDir / "Fonts");
  fs::copy_file(fs::path(TESSALY_SHIPPED_FONTS) / "futural.strk", dataDir / "Fonts" / "futural.strk",
                fs::copy_options::overwrite_existing);
  ::setenv("TESSALY_DATA_DIR", dataDir.c_str(), 1);
  StartMill(TOOL_EndMill, 1.0);
  CNC_EngraveEx op = Ready();
  // Selects the stroke font, so the face is taken from the Fonts directory prepared above.
  op.m_bTrueType = 0;
  op.m_strFont = "futural.strk";
  op.m_dHeight = 5.0;
  op.m_strText = " I ";
  op.Execute(&doc);
  ::unsetenv("TESSALY_DATA_DIR");
  // The font is needed only while Execute runs, so the directory can go before the results are
  // checked.
  fs::remove_all(dataDir);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
  const std::vector<std::string> keywords = Keywords();
  ASSERT_FALSE(keywords.empty());
  EXPECT_EQ(keywords.front(), "ENGRAVE");
  EXPECT_EQ(EngraveTexts(), std::vector<std::string>{"I"});
  // The glyph is cut: feed moves down to the depth below the surface.
  double lowest = 1e9;
  for (CCLdata* record : mt.clList)
    if (const auto* go = dynamic_cast<const CCL_Goto*>(record); go && !go->m_bRapid) lowest = std::min(lowest, go->m_ptEnd.z);
  // Surface 0 less the depth 0.2. Without a feed move the start value 1e9 would remain and fail
  // here.
  EXPECT_NEAR(lowest, -0.2, 1e-9);
  EXPECT_TRUE(CheckClList(mt.clList).empty());
}

}  // namespace
