// Tool archive forms: the byte layout of the current and the older form,
// the choice of form by the document's program-file version, round trips
// of both forms, the colour word, the button width, and damaged records,
// which throw and leave the tool as it was.
#include <gtest/gtest.h>

#include "ToolTestSupport.h"
#include "core/Exceptions.h"
#include "display/ScreenStyle.h"

namespace {

using namespace tooltest;
using Buffer = std::vector<BYTE>;

// diameter 10, radius 0, lead 0, length 100, tip radius 0.8, Z offset 0.8,
// X offset -0.8, primary 275, included 80, width 0, cut depth 5
const Buffer kDefaultDimensions = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x24, 0x40,  // 10.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40,  // 100.0
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xE9, 0x3F,  // 0.8
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xE9, 0x3F,  // 0.8
    0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xE9, 0xBF,  // -0.8
    0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x71, 0x40,  // 275.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x54, 0x40,  // 80.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 0.0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x40,  // 5.0
};

// An empty contour drawing in the geometry's own form.
const Buffer kEmptyDrawing = {
    0x00,                                            // name ""
    0, 0, 0, 0, 0, 0, 0, 0,                          // work surface 0
    0, 0, 0, 0, 0, 0, 0, 0,                          // depth 0
    0x02, 0x00, 0x00, 0x00,                          // contour, fixture offset 0
    0x00, 0x00, 0x03, 0x00,                          // group 0, flags 3
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              // datum x, y
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              // datum z
    0x00, 0x00,                                      // no spans
};

class ToolArchive : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterOnce(); }
};

TEST_F(ToolArchive, CurrentFormBytes) {
  CTool tool;
  tool.m_nKind = TOOL_EndMill;
  tool.m_strName = "T1";
  tool.m_strDescription = "Frez";
  tool.m_strDrawingName = "EM10";
  tool.m_crColour = RGB(1, 2, 3);
  const Buffer expected = Bytes({
      {0x01, 0x02, 0x03, 0x30},                    // colour 0x030201 | 0x30000000
      {0x02, 'T', '1'},                            // name
      {0x04, 'F', 'r', 'e', 'z'},                  // description
      {0x00, 0x00, 0x00, 0x00},                    // kind 0
      kDefaultDimensions,
      {0x02, 0x00, 0x00, 0x00},                    // hand 2
      {0x00, 0x00, 0x00, 0x00},                    // drawing present 0
      {0x00},                                      // spare text
      {0x04, 'E', 'M', '1', '0'},                  // drawing name
      kEmptyDrawing,                               // tip
      kEmptyDrawing,                               // holder
  });
  EXPECT_EQ(Store(tool), expected);
  // Documents of version 11 and every older one store the same form.
  EXPECT_EQ(Store(tool, 11), expected);
  EXPECT_EQ(Store(tool, 7), expected);
}

TEST_F(ToolArchive, OlderFormBytes) {
  CTool tool;
  tool.m_nKind = TOOL_Turning;
  tool.m_strName = "T2";
  tool.m_nDrawingPresent = 1;
  const Buffer turning = Bytes({
      {0x02, 'T', '2'},                            // name
      {0x00},                                      // description
      {0x06, 0x00, 0x00, 0x00},                    // kind 6
      kDefaultDimensions,
      kEmptyDrawing,                               // tip only
      {0x02, 0x00, 0x00, 0x00},                    // hand 2
      {0x01, 0x00, 0x00, 0x00},                    // drawing present 1
      {0x00},                                      // spare text
      {0x00},                                      // drawing name
  });
  EXPECT_EQ(Store(tool, 10, kOlder), turning);
  // Before version 8 and for milling tools the record ends after the tip.
  const Buffer upToTip(turning.begin(), turning.end() - 10);
  EXPECT_EQ(Store(tool, 7, kOlder), upToTip);
  tool.m_nKind = TOOL_Drill;
  Buffer drill = upToTip;
  drill[4] = 0x03;
  EXPECT_EQ(Store(tool, 10, kOlder), drill);
}

// A tool that differs from the defaults in every stored field.
CTool SampleTool(int kind) {
  CTool tool;
  tool.m_nKind = kind;
  tool.m_dDiameter = 12.5;
  tool.m_dRadius = 1.25;
  tool.m_dLead = 0.75;
  tool.m_dLength = 80;
  tool.m_dTipRadius = 0.4;
  tool.m_dZOffset = -0.4;
  tool.m_dXOffset = 0.4;
  tool.m_dPrimaryAngle = 93;
  tool.m_dIncludedAngle = 55;
  tool.m_dWidth = 3;
  tool.m_dCutDepth = 22;
  tool.m_nHand = 1;
  tool.m_nDrawingPresent = 1;
  tool.m_strDrawingName = "Nóż-35";
  tool.m_strName = "T7";
  tool.m_strDescription = "Wytaczak śr12";
  tool.m_crColour = RGB(10, 20, 30);
  tool.m_TipDrawing.m_strName = "TIP";
  tool.m_TipDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(4, 0)));
  tool.m_TipDrawing.AddTail(new C3dArc(2, C3dPoint(4, 0), C3dPoint(4, 1), C3dPoint(5, 1)));
  tool.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 1), C3dPoint(0, 9)));
  return tool;
}

void ExpectSameFields(const CTool& a, const CTool& b) {
  EXPECT_EQ(a.m_nKind, b.m_nKind);
  EXPECT_EQ(a.m_dDiameter, b.m_dDiameter);
  EXPECT_EQ(a.m_dRadius, b.m_dRadius);
  EXPECT_EQ(a.m_dLead, b.m_dLead);
  EXPECT_EQ(a.m_dLength, b.m_dLength);
  EXPECT_EQ(a.m_dTipRadius, b.m_dTipRadius);
  EXPECT_EQ(a.m_dZOffset, b.m_dZOffset);
  EXPECT_EQ(a.m_dXOffset, b.m_dXOffset);
  EXPECT_EQ(a.m_dPrimaryAngle, b.m_dPrimaryAngle);
  EXPECT_EQ(a.m_dIncludedAngle, b.m_dIncludedAngle);
  EXPECT_EQ(a.m_dWidth, b.m_dWidth);
  EXPECT_EQ(a.m_dCutDepth, b.m_dCutDepth);
  EXPECT_EQ(a.m_nHand, b.m_nHand);
  EXPECT_EQ(a.m_nDrawingPresent, b.m_nDrawingPresent);
  EXPECT_EQ(a.m_strSpare, b.m_strSpare);
  EXPECT_EQ(a.m_strDrawingName, b.m_strDrawingName);
  EXPECT_EQ(a.m_strName, b.m_strName);
  EXPECT_EQ(a.m_strDescription, b.m_strDescription);
  EXPECT_EQ(a.m_TipDrawing.m_strName, b.m_TipDrawing.m_strName);
  EXPECT_EQ(a.m_TipDrawing.GetCount(), b.m_TipDrawing.GetCount());
  EXPECT_EQ(a.m_HolderDrawing.GetCount(), b.m_HolderDrawing.GetCount());
  EXPECT_TRUE(a.IsSame(b));
}

TEST_F(ToolArchive, CurrentFormRoundTrip) {
  for (int kind : {TOOL_BoringBar, TOOL_CentreDrill}) {
    SCOPED_TRACE(kind);
    CTool original = SampleTool(kind);
    CMachineTool* const machine = reinterpret_cast<CMachineTool*>(0x2000);
    for (int version : {0, 11, 12}) {
      CTool loaded;
      loaded.SetMachineTool(machine);
      loaded.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(1, 1)));
      EXPECT_EQ(Load(loaded, Store(original), version), 0u);
      ExpectSameFields(loaded, original);
      EXPECT_EQ(loaded.m_crColour, original.m_crColour);
      EXPECT_EQ(loaded.GetMachineTool(), machine);  // not stored
      EXPECT_EQ(loaded.m_TipDrawing.m_Spans.GetTail()->Identify(), quadrel::kSpanArc);
      EXPECT_EQ(Store(loaded), Store(original));
    }
  }
}

TEST_F(ToolArchive, OlderFormRoundTripKeepsColourAndHolder) {
  CTool original = SampleTool(TOOL_Grooving);
  CTool loaded;
  loaded.m_crColour = RGB(7, 7, 7);
  loaded.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(0, 3)));
  EXPECT_EQ(Load(loaded, Store(original, 10, kOlder), 10), 0u);
  EXPECT_EQ(loaded.m_crColour, RGB(7, 7, 7));
  EXPECT_DOUBLE_EQ(loaded.m_HolderDrawing.GetLength(), 3.0);
  loaded.m_HolderDrawing.RemoveAllSpans();
  loaded.m_HolderDrawing.AddTail(new C3dLine(C3dPoint(0, 1), C3dPoint(0, 9)));
  ExpectSameFields(loaded, original);
}

struct OlderVersionCase {
  int version;
  int storedKind;
  int loadedKind;
  bool readsTurningFields;
};

TEST_F(ToolArchive, OlderFormByDocumentVersion) {
  const OlderVersionCase cases[] = {
      {7, TOOL_BoringBar, TOOL_Reamer, false},  // version 7 had no boring bar
      {7, TOOL_Turning, TOOL_Turning, false},
      {8, TOOL_BoringBar, TOOL_BoringBar, true},
      {10, TOOL_BoringBar, TOOL_BoringBar, true},
      {10, TOOL_Button, TOOL_Button, true},
      {10, TOOL_Tap, TOOL_Tap, false},
      {1, TOOL_EndMill, TOOL_EndMill, false},
  };
  for (const OlderVersionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " kind " << c.storedKind);
    CTool original = SampleTool(c.storedKind);
    CTool loaded;
    EXPECT_EQ(Load(loaded, Store(original, c.version, kOlder), c.version), 0u);
    EXPECT_EQ(loaded.m_nKind, c.loadedKind);
    EXPECT_EQ(loaded.m_strDescription, original.m_strDescription);
    EXPECT_EQ(loaded.m_dCutDepth, 22.0);
    EXPECT_EQ(loaded.m_TipDrawing.GetCount(), 2);
    EXPECT_EQ(loaded.m_HolderDrawing.GetCount(), 0);
    EXPECT_EQ(loaded.m_nHand, c.readsTurningFields ? 1 : 2);
    EXPECT_EQ(loaded.m_strDrawingName, c.readsTurningFields ? "Nóż-35" : "");
    // The button's width is not recomputed by the older form.
    EXPECT_EQ(loaded.m_dWidth, 3.0);
  }
}

TEST_F(ToolArchive, ColourWordWithoutItsMarkGivesTheFeedMoveColour) {
  CTool tool = SampleTool(TOOL_EndMill);
  Buffer bytes = Store(tool);
  ASSERT_EQ(bytes[3], 0x30);
  const struct {
    BYTE high;
    COLORREF colour;
  } cases[] = {
      {0x30, RGB(10, 20, 30)},
      {0x10, RGB(10, 20, 30)},
      {0x20, CScreenStyle::GetColor(SCREEN_FEED_MOVES)},
      {0x00, CScreenStyle::GetColor(SCREEN_FEED_MOVES)},
      {0x1F, RGB(10, 20, 30)},  // bits above the colour are dropped
  };
  for (const auto& c : cases) {
    bytes[3] = c.high;
    CTool loaded;
    loaded.m_crColour = RGB(1, 1, 1);
    Load(loaded, bytes);
    EXPECT_EQ(loaded.m_crColour, c.colour) << int(c.high);
  }
}

TEST_F(ToolArchive, ButtonWidthIsTwiceTheTipRadius) {
  CTool tool = SampleTool(TOOL_Button);
  tool.m_dTipRadius = 2.5;
  tool.m_dWidth = 1.0;
  CTool loaded;
  Load(loaded, Store(tool));
  EXPECT_EQ(loaded.m_dWidth, 5.0);
}

void ExpectUnchanged(const CTool& tool, const CTool& before) {
  ExpectSameFields(tool, before);
  EXPECT_EQ(tool.m_crColour, before.m_crColour);
}

TEST_F(ToolArchive, EveryTruncatedRecordThrowsAndChangesNothing) {
  CTool sample = SampleTool(TOOL_Turning);
  const Buffer current = Store(sample);
  const Buffer older = Store(sample, 10, kOlder);
  const CTool before = SampleTool(TOOL_FaceGrooving);
  for (const auto& [bytes, version] : {std::pair{current, 0}, std::pair{older, 10}}) {
    for (size_t size = 0; size < bytes.size(); ++size) {
      SCOPED_TRACE(testing::Message() << "version " << version << " size " << size);
      CTool tool(before);
      EXPECT_THROW(Load(tool, Buffer(bytes.begin(), bytes.begin() + size), version), CArchiveException);
      ExpectUnchanged(tool, before);
    }
  }
}

TEST_F(ToolArchive, DamagedDrawingsThrowAndChangeNothing) {
  CTool sample = SampleTool(TOOL_EndMill);
  sample.m_TipDrawing.m_strName.Empty();
  const Buffer good = Store(sample);
  // colour, "T7", "Wytaczak śr12" (13 bytes in the code page), kind, eleven
  // doubles, hand, flag, spare text, "Nóż-35", then the tip's 49-byte header.
  const size_t spanCount = 4 + 3 + 14 + 4 + 88 + 4 + 4 + 1 + 7 + 49;
  ASSERT_EQ(good[spanCount], 2);
  ASSERT_EQ(good[spanCount + 2], 0xFF);  // the first span's new-class tag

  const struct {
    const char* what;
    size_t offset;
    Buffer bytes;
  } damages[] = {
      {"span count beyond the file", spanCount, {0xFF, 0x7F}},
      {"huge span count", spanCount, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"unknown span class", spanCount + 8, {'X'}},
      {"class that is not a span", spanCount + 2, {0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'C', 'T', 'o', 'o', 'l'}},
      {"reference to no object", spanCount + 2, {0x05, 0x00}},
  };
  const CTool before = SampleTool(TOOL_Drill);
  for (const auto& damage : damages) {
    Buffer bytes = good;
    std::copy(damage.bytes.begin(), damage.bytes.end(), bytes.begin() + static_cast<long>(damage.offset));
    CTool tool(before);
    EXPECT_THROW(Load(tool, bytes), CArchiveException) << damage.what;
    ExpectUnchanged(tool, before);
  }
}

// A drawing owns its spans: a holder span that names a span of the tip
// would be freed twice.
TEST_F(ToolArchive, AHolderSpanNamingATipSpanIsRefused) {
  CTool sample = SampleTool(TOOL_EndMill);
  const Buffer good = Store(sample);
  delete sample.m_HolderDrawing.m_Spans.RemoveHead();
  // Without its one span the holder's drawing ends where that span's tag
  // begins; the tip's first span is object 2.
  Buffer bytes = Store(sample);
  ASSERT_LT(bytes.size(), good.size());
  bytes[bytes.size() - 2] = 1;  // the holder's span count, low byte
  bytes.insert(bytes.end(), {0x02, 0x00});
  const CTool before = SampleTool(TOOL_Drill);
  CTool tool(before);
  try {
    Load(tool, bytes);
    ADD_FAILURE();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
  }
  ExpectUnchanged(tool, before);
}

}  // namespace

namespace {

// A stored drawing name is read back as a name in the "Drawings" folder
// only: folders and dot-only names never reach a path.
TEST_F(ToolArchive, DrawingNameIsReadAsABaseName) {
  const struct {
    const char* stored;
    const char* read;
  } cases[] = {
      {"EM10", "EM10"},       {"../../etc/EM10", "EM10"}, {"C:\\Rysunki\\Nóż-35", "Nóż-35"},
      {"..", ""},             {"sub/..", ""},              {"..EM10", "..EM10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    for (int version : {9, 12}) {  // older and current form
      CTool original = SampleTool(TOOL_Grooving);
      original.m_strDrawingName = c.stored;
      CTool loaded;
      EXPECT_EQ(Load(loaded, Store(original, version, version <= 10 ? kOlder : kCurrent), version), 0u);
      EXPECT_EQ(loaded.m_strDrawingName, c.read);
    }
  }
}

}  // namespace
