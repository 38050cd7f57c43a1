// Checks the feed, spindle, coolant and tool operations as a run drives
// them: the records of a tool change for each tool-change option bit, the
// reselection of the loaded tool with and without the force flag, the
// direction fix, feeds that keep the saved spindle, feed per revolution on
// a stopped spindle; their texts and listing; Edit through the dialogs'
// fields and the units a define-tool dialog switched; the stored layouts with the
// tool selection's flag word, and operations written by older documents
// and older program files.
#include <cstring>

#include "NcOpsTestSupport.h"
#include "core/TempFile.h"
#include "machine/MachineTools.h"
#include "model/MachineToolMessages.h"
#include "ncops/NcToolOps.h"
#include "tooling/DefinedTool.h"

namespace {

#define D_0 0, 0, 0, 0, 0, 0, 0, 0
#define D_2 0, 0, 0, 0, 0, 0, 0x00, 0x40
#define D_100 0, 0, 0, 0, 0, 0, 0x59, 0x40
#define D_150 0, 0, 0, 0, 0, 0xC0, 0x62, 0x40
#define D_1000 0, 0, 0, 0, 0, 0x40, 0x8F, 0x40
#define D_2500 0, 0, 0, 0, 0, 0x88, 0xA3, 0x40

class NcToolOpsTest : public NcOpsTest {
 protected:
  NcToolOpsTest() {
    static const bool registered = [] {
      RegisterToolingClasses();
      RegisterMachineToolClasses();
      return true;
    }();
    (void)registered;
  }
  ~NcToolOpsTest() override { g_ToolChangeOptions = 16; }

  // A milling machine at Z 50 with tools 1 and 2 defined, the change
  // position at Z 150 and the clear plane at 100.
  void StartMill() {
    StartMachine(MACHINE_MILL);
    g_ClOutputOn = 0;
    mt.DefineTool(1, Tool(TOOL_EndMill), 0, 0, 0, 0, 0);
    mt.DefineTool(2, Tool(TOOL_Drill), 0, 0, 0, 0, 0);
    mt.ptToolChange[0] = C3dPoint(0, 0, 150);
    g_ClOutputOn = 1;
  }

  void StartLathe() {
    StartMachine(MACHINE_LATHE, C3dPoint(50, 20, 0));
    g_ClOutputOn = 0;
    CTool tool = Tool(TOOL_Turning);
    mt.DefineTool(3, tool, 0, 0, 0, APPROACH_FRONT_RIGHT, 2);
    g_ClOutputOn = 1;
  }

  static CTool Tool(int kind) {
    CTool tool;
    tool.m_nKind = kind;
    tool.m_dDiameter = 10;
    tool.m_dCutDepth = 12;
    tool.m_strDescription = "T";
    return tool;
  }

  // Loads a tool without keeping its records.
  void LoadTool(int tool) {
    mt.SelectTool(tool, 0, 0, FALSE);
    DeleteClList(mt.clList);
  }

  // The fixture's record texts, with the states of the records that set
  // the tool length compensation, coolant and spindle.
  Strings Described() const {
    Strings out = Records();
    int i = 0;
    for (CCLdata* record : mt.clList) {
      std::string& text = out[i++];
      if (const auto* tlc = dynamic_cast<const CCL_Tlccom*>(record))
        text += CString::Formatted(" %d %g", tlc->m_bOn, tlc->m_dZ).str();
      else if (const auto* coolant = dynamic_cast<const CCL_Coolant*>(record))
        text += CString::Formatted(" %d", coolant->m_nCoolant).str();
      else if (const auto* spindle = dynamic_cast<const CCL_Spindle*>(record))
        text += CString::Formatted(" dir %d rpm %g", spindle->m_nDirection, spindle->m_dRpm).str();
    }
    return out;
  }

  static Strings Concat(std::initializer_list<Strings> parts) {
    Strings all;
    for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  // Reads the bytes into op with the test document as the archive's
  // document; true when all were read.
  bool LoadFromDocument(CNC_Data& op, Bytes bytes) {
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    try {
      op.Serialize(ar);
    } catch (...) {
      ar.Abort();
      return false;
    }
    ar.Close();
    return file.GetPosition() == file.GetLength();
  }
};

TEST_F(NcToolOpsTest, ToolChangeRecordsFollowTheOptionBits) {
  // The machine tool's own records of the change: the new cut depth, then
  // the tool-selection records.
  const Strings change = {"CUTDEPTH", "SETOOL", "DESCRIBE", "TOOL", "CUTDEPTH", "SELCTL"};
  struct Case {
    int options;
    Strings before;  // between PPFUN 1000 1 and the change
    Strings after;   // between the change and PPFUN 1000 0
  };
  const Case cases[] = {
      {0, {}, {"TLCCOM 1 150", "SPINDLE dir 0 rpm 800"}},
      {TOOLCHANGE_SPINDLE_STOP, {"SPINDLE dir 2 rpm 0"}, {"TLCCOM 1 150", "SPINDLE dir 0 rpm 800"}},
      {TOOLCHANGE_COOLANT_OFF, {"COOLANT 0"}, {"TLCCOM 1 150", "SPINDLE dir 0 rpm 800"}},
      {TOOLCHANGE_RETRACT, {"TLCCOM 0 100", "GOTO rapid 0 0 100"}, {"TLCCOM 1 150", "SPINDLE dir 0 rpm 800"}},
      {TOOLCHANGE_TLC_AT_CLEAR, {}, {"SPINDLE dir 0 rpm 800", "GOTO rapid 0 0 100", "TLCCOM 1 100"}},
      {TOOLCHANGE_SPINDLE_STOP | TOOLCHANGE_COOLANT_OFF | TOOLCHANGE_RETRACT | TOOLCHANGE_TLC_AT_CLEAR,
       {"TLCCOM 0 100", "GOTO rapid 0 0 100", "COOLANT 0", "SPINDLE dir 2 rpm 0"},
       {"SPINDLE dir 0 rpm 800", "GOTO rapid 0 0 100", "TLCCOM 1 100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    StartMill();
    LoadTool(1);
    g_ToolChangeOptions = c.options;
    CNC_SelectTool select(2, 0, 0, 800, 120, 60, 0, 0, 0);
    Run(select);
    EXPECT_FALSE(g_AbortFlag);
    EXPECT_EQ(Described(), Concat({{"PPFUN 1000 1"}, c.before, change, c.after, {"PPFUN 1000 0"}}));
  }
}

TEST_F(NcToolOpsTest, RetractNeedsAToolThatWasLoaded) {
  StartMill();
  g_ToolChangeOptions = TOOLCHANGE_RETRACT;
  CNC_SelectTool select(1, 0, 0, 800, 120, 60, 0, 0, 0);
  Run(select);
  const Strings records = Described();
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0], "PPFUN 1000 1");
  EXPECT_NE(records[1], "TLCCOM 0 100");
}

TEST_F(NcToolOpsTest, ReselectingTheLoadedToolSetsOnlySpeedsFeedsAndCoolant) {
  StartMill();
  LoadTool(1);
  CNC_SelectTool again(1, 0, 0, 800, 120, 60, 1, 0, 2);
  Run(again);
  EXPECT_EQ(Described(), (Strings{"SPINDLE dir 2 rpm 0", "COOLANT 1"}));
  EXPECT_EQ(again.nDirection, 2);  // no change: the direction stays as it is

  DeleteClList(mt.clList);
  again.bForceChange = 1;
  Run(again);
  const Strings records = Described();
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[2], "PPFUN 1000 1");
  EXPECT_EQ(records.back(), "PPFUN 1000 0");
  EXPECT_EQ(again.nDirection, 0);  // changed with a speed: clockwise
}

TEST_F(NcToolOpsTest, CoolantIsHeldBackWhileTheMachineToolReservesIt) {
  StartMill();
  LoadTool(1);
  mt.nReserved = 1;
  CNC_SelectTool again(1, 0, 0, 800, 120, 60, 1, 0, 0);
  Run(again);
  EXPECT_EQ(Described(), (Strings{"SPINDLE dir 0 rpm 800"}));
}

TEST_F(NcToolOpsTest, AnUndefinedToolIsReportedOnce) {
  StartMill();
  CNC_SelectTool select(7, 0, 0, 800, 120, 60, 0, 0, 0);
  Run(select);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(MessageIds(), (std::vector<UINT>{IDS_TOOL_NOT_DEFINED}));
  EXPECT_TRUE(Records().empty());
}

TEST_F(NcToolOpsTest, LatheChangeFixesTheDirectionAndKeepsItsSpindleValues) {
  StartLathe();
  g_ToolChangeOptions = TOOLCHANGE_COOLANT_OFF | TOOLCHANGE_RETRACT | TOOLCHANGE_TLC_AT_CLEAR;
  CNC_SelectTool select(3, 0, 0, 500, 2500, 0.2, 180, 1, 0, 1, 0, 2);
  Run(select);
  EXPECT_EQ(select.nDirection, 0);
  const Strings records = Described();
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[0], "PPFUN 1000 1");
  EXPECT_EQ(records[1], "COOLANT 0");  // the milling bits 4 and 8 do nothing on a lathe
  EXPECT_EQ(records[records.size() - 2], "COOLANT 1");
  EXPECT_EQ(records.back(), "PPFUN 1000 0");
  EXPECT_EQ(mt.dblMaxSpindleSpeed, 2500);
  EXPECT_EQ(mt.nSpindleMode, 1);
  EXPECT_EQ(mt.dblSurfaceSpeed, 180);
}

TEST_F(NcToolOpsTest, FeedsKeepTheSavedSpindle) {
  StartMill();
  CNC_Spindle start(1, 1200, 1);
  Run(start);
  CNC_Spindle stop(0, 0, 0);
  Run(stop);
  CNC_Feedrate feed(300, 100);
  Run(feed);
  EXPECT_EQ(Described(), (Strings{"SPINDLE dir 1 rpm 1200", "SPINDLE dir 2 rpm 0", "SPINDLE dir 1 rpm 1200"}));
  EXPECT_EQ(mt.dblFeed, 300);
  EXPECT_EQ(mt.dblPlungeFeed, 100);
  EXPECT_EQ(mt.nFeedMode, 1);

  CNC_FeedrateEx1 perRev(0.1, 0.05, 0);
  Run(perRev);
  EXPECT_DOUBLE_EQ(mt.dblFeed, 120);
  EXPECT_DOUBLE_EQ(mt.dblPlungeFeed, 60);
  EXPECT_EQ(mt.nFeedMode, 0);
}

TEST_F(NcToolOpsTest, FeedPerRevolutionOnAStoppedSpindleIsRefused) {
  StartMachine(MACHINE_MILL, C3dPoint(0, 0, 50), 0.0);
  CNC_FeedrateEx1 perRev(0.1, 0.05, 0);
  Run(perRev);
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(MessageIds(), (std::vector<UINT>{IDS_OP_FEED_PER_REV_STOPPED}));
  EXPECT_TRUE(Records().empty());
  EXPECT_EQ(mt.dblFeed, 0.0);
}

TEST_F(NcToolOpsTest, LatheSpindleTakesItsModeAndKeepsTheFeeds) {
  StartLathe();
  CNC_Spindle css(1, 800, 150, 0, 1);
  Run(css);
  EXPECT_EQ(mt.nSpindleMode, 1);
  EXPECT_EQ(mt.dblSurfaceSpeed, 150);
  EXPECT_EQ(mt.dblFeed, 200);
}

TEST_F(NcToolOpsTest, Texts) {
  CNC_SelectTool select(4, 2, 3, 1000, 200, 100, 0, 0, 1);
  CString text;
  select.GetOpParameters(text);
  EXPECT_EQ(text.str(), "No 4 CRC 2 TLC 3, Spin  1000.0000 Aclw, ConstSpinSpeed, Feed " +
                            FormatFeedPerMin(200).str());
  select.nFeedMode = 0;
  select.nSpindleMode = 1;
  select.nDirection = 0;
  select.GetOpParameters(text);
  EXPECT_EQ(text.str(), "No 4 CRC 2 TLC 3, Spin  1000.0000 Clw, ConstSurfSpeed, Feed " +
                            FormatFeedPerRev(0.2).str());

  CNC_Coolant coolant(2);
  coolant.GetOpDescription(text);
  EXPECT_EQ(text.str(), "Chłodziwo THRU TOOL");
  text = "kept";
  coolant.nState = 5;
  coolant.GetOpParameters(text);
  EXPECT_EQ(text.str(), "kept");

  CNC_FeedrateEx ex(300, 100, 0);
  ex.dSpindleSpeed = 0;
  ex.GetOpParameters(text);
  EXPECT_EQ(text.str(), "Feed " + FormatFeedPerRev(0).str());

  CNC_Spindle spindle(0, 0, 0);
  spindle.GetOpDescription(text);
  EXPECT_EQ(text.str(), "Obroty STOP");
}

TEST_F(NcToolOpsTest, ListingShowsTheSameFeedTextInBothLayouts) {
  CNC_SelectTool select(4, 2, 3, 1000, 200, 100, 0, 0, 0);
  select.nFeedMode = 0;
  const std::string feed = FormatFeedPerRev(0.2).str();
  CTempFile temp;
  {
    CStdioFile file(temp.GetPath().GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    select.WriteListing(file, 2, FALSE);
    select.WriteListing(file, 2, TRUE);
  }
  CStdioFile file(temp.GetPath().GetString(), CFile::modeRead | CFile::typeText);
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.str(), "  Wybierz Narzędzie - No 4 CRC 2 TLC 3, Spin  1000.0000 Clw, ConstSpinSpeed, Feed " + feed +
                            " FPR");
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.str(), "  Wybierz Narzędzie - No 4 CRC 2 TLC 3");
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line.str(), "      Spin  1000.0000 Clw, ConstSpinSpeed, Feed " + feed + " FPR");
}

// ---------------------------------------------------------------------------
// Edit

// The test document with the units and contours the tool operations ask
// for.
class ToolDocument : public NcOpsTestDocument, public CNcToolDocument {
 public:
  int units = 0;
  CGeometry contour;  // the document's one contour
  int GetMachineKind() const override { return machine.nMachineType; }
  void SetUnits(int value) override { units = value; }
  const CGeometry* FindGeometry(const char* name, int typeMask) override {
    return (contour.m_nType & typeMask) && contour.m_strName.CompareNoCase(name) == 0 ? &contour : nullptr;
  }
};

TEST_F(NcToolOpsTest, EditTakesTheDialogsFieldsBack) {
  StartMill();
  ScriptedEditHost host;
  CScopedNcEditHost scoped(host);
  int pick = 9, option = 9;

  CNC_SelectTool select(1, 0, 0, 800, 120, 60, 0, 0, 0);
  select.SetMachineTool(&mt);
  host.user = [](CNcDialogFields& f) {
    auto& fields = dynamic_cast<CSelectMillingToolFields&>(f);
    EXPECT_DOUBLE_EQ(fields.dFeedPerRev, 0.15);
    fields.dSpeed = 1500;
    fields.nTool = 2;
  };
  EXPECT_EQ(select.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(select.dMaxSpeed, 1500);  // the milling limit is the speed
  EXPECT_EQ(select.nTool, 2);
  EXPECT_EQ(pick, 0);
  EXPECT_EQ(option, 0);

  CNC_Spindle spindle(1, 800, 0);
  spindle.SetMachineTool(&mt);
  host.user = [](CNcDialogFields& f) { dynamic_cast<CSpindleFields&>(f).bClockwise = 0; };
  EXPECT_EQ(spindle.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(spindle.nDirection, 1);

  // A feed per revolution on a lathe: feed and plunge both take it.
  StartLathe();
  CNC_FeedrateEx1 feed(100, 50, 1);
  feed.SetMachineTool(&mt);
  host.user = [](CNcDialogFields& f) {
    auto& fields = dynamic_cast<CFeedTurnFields&>(f);
    fields.nFeedMode = 0;
    fields.dFeedPerRev = 0.2;
  };
  EXPECT_EQ(feed.Edit(&doc, pick, option, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(feed.dFeed, 0.2);
  EXPECT_EQ(feed.dPlungeFeed, 0.2);

  // The milling-only feed refuses a lathe without its dialog.
  host.dialogs.clear();
  CNC_FeedrateEx milling(100, 50, 1);
  milling.SetMachineTool(&mt);
  EXPECT_EQ(milling.Edit(&doc, pick, option, FALSE), NC_DIALOG_CANCEL);
  EXPECT_TRUE(host.dialogs.empty());

  // A define-tool dialog that switched the units switches the document's.
  ToolDocument units;
  CNC_DefineTool define(TOOL_EndMill, 5, 10.0, 0.0, 60.0, 20.0, 0.0, "Frez", FALSE, 0);
  define.SetMachineTool(&units.machine);
  host.user = [](CNcDialogFields& f) {
    auto& fields = dynamic_cast<CDefineToolFields&>(f);
    fields.nUnits = 1;
    fields.nToolNumber = 6;
    fields.nApproach = 4;
  };
  EXPECT_EQ(define.Edit(&units, pick, option, FALSE), NC_DIALOG_OK);
  EXPECT_EQ(units.units, 1);
  EXPECT_EQ(define.nToolNumber, 6);
  EXPECT_EQ(define.nApproach, 0);  // a milling tool has none
}

TEST_F(NcToolOpsTest, CancelledEditChangesNothing) {
  StartMill();
  int pick = 0, option = 0;
  CNC_SelectTool select(1, 0, 0, 800, 120, 60, 0, 0, 0);
  CNC_Coolant coolant(1);
  CNC_FeedrateEx1 feed(100, 50, 1);
  for (CNC_Data* op : std::initializer_list<CNC_Data*>{&select, &coolant, &feed}) {
    op->SetMachineTool(&mt);
    const Bytes before = Store(*op);
    EXPECT_EQ(op->Edit(&doc, pick, option, FALSE), NC_DIALOG_CANCEL);  // the headless host
    EXPECT_EQ(Store(*op), before);
  }
}

// ---------------------------------------------------------------------------
// Stored layouts

TEST_F(NcToolOpsTest, SelectToolFlagWord) {
  CNC_SelectTool select(4, 2, 3, 1000, 100, 150, 1, 1, 1);
  const Bytes milling = {
      4, 0, 0, 0,             // tool
      3, 0, 0, 0,             // length offset
      2, 0, 0, 0,             // radius offset
      D_1000, D_0, D_100,     // speed, maximum speed, feed
      D_150,                  // plunge feed
      0x01, 0, 0, 0xB0,       // coolant 1 | feed and spindle modes valid | force
      1, 0, 0, 0,             // direction
      1, 0, 0, 0,             // feed mode
      0, 0, 0, 0,             // spindle mode
  };
  EXPECT_EQ(Store(select), milling);

  CNC_SelectTool read;
  ASSERT_TRUE(Load(read, milling));
  EXPECT_EQ(read.bCoolant, 1);
  EXPECT_EQ(read.bForceChange, 1);
  EXPECT_EQ(read.dPlungeFeed, 150);
  EXPECT_EQ(read.dSurfaceSpeed, 0);

  // A lathe keeps its surface speed where the plunge feed stands; read back,
  // the plunge feed is the feed.
  StartLathe();
  CNC_SelectTool turning(3, 0, 0, 500, 2500, 2, 150, 1, 0, 0, 0, 0);
  turning.SetMachineTool(&mt);
  const Bytes lathe = Store(turning);
  EXPECT_EQ(turning.dPlungeFeed, 2);  // storing leaves the plunge feed alone
  const Bytes expected = {
      3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,       // tool, offsets
      0, 0, 0, 0, 0, 0x40, 0x7F, 0x40,          // speed 500
      D_2500, D_2,                              // maximum speed, feed
      D_150,                                    // surface speed
      0, 0, 0, 0x70,                            // valid modes | lathe layout
      0, 0, 0, 0,  0, 0, 0, 0,  1, 0, 0, 0,     // direction, feed mode, spindle mode
  };
  EXPECT_EQ(lathe, expected);
  CNC_SelectTool back;
  ASSERT_TRUE(Load(back, lathe));
  EXPECT_EQ(back.dPlungeFeed, 2);
  EXPECT_EQ(back.dSurfaceSpeed, 150);
  EXPECT_EQ(back.nSpindleMode, 1);
  EXPECT_EQ(back.nFeedMode, 0);
}

TEST_F(NcToolOpsTest, OlderDocumentsRead) {
  // A tool selection stored before the mode bits: the words after the flag
  // word are not taken.
  const Bytes olderSelect = {
      4, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0,
      D_1000, D_0, D_100, D_150,
      0x01, 0, 0, 0,                        // coolant only
      1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,   // direction, then two words not taken
  };
  CNC_SelectTool select;
  ASSERT_TRUE(Load(select, olderSelect));
  EXPECT_EQ(select.nFeedMode, 1);
  EXPECT_EQ(select.nSpindleMode, 0);
  EXPECT_EQ(select.bForceChange, 0);
  EXPECT_EQ(select.dPlungeFeed, 150);

  // A spindle of a document before format version 9.
  doc.fileVersion = 8;
  CNC_Spindle spindle(1, 5, 7, 0, 1);
  ASSERT_TRUE(LoadFromDocument(spindle, {1, 0, 0, 0, /*on*/ 1, 0, 0, 0, D_1000}));
  EXPECT_EQ(spindle.nDirection, 1);
  EXPECT_EQ(spindle.bOn, 1);
  EXPECT_EQ(spindle.dSpeed, 1000);
  EXPECT_EQ(spindle.dSurfaceSpeed, 0);
  EXPECT_EQ(spindle.nSpindleMode, 0);

  // From version 9 on, and always when storing, the newer form.
  doc.fileVersion = 9;
  const Bytes newer = {1, 0, 0, 0, /*mode*/ 1, 0, 0, 0, /*on*/ 1, 0, 0, 0, D_1000, D_150};
  CNC_Spindle current;
  ASSERT_TRUE(LoadFromDocument(current, newer));
  EXPECT_EQ(current.nSpindleMode, 1);
  EXPECT_EQ(current.dSurfaceSpeed, 150);
  EXPECT_EQ(Store(current), newer);

  // A short read leaves the operation as it was.
  doc.fileVersion = 8;
  CNC_Spindle kept(1, 5, 0);
  EXPECT_FALSE(LoadFromDocument(kept, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(kept.dSpeed, 5);
}

TEST_F(NcToolOpsTest, FeedLayouts) {
  EXPECT_EQ(Store(*std::make_unique<CNC_Feedrate>(100, 2)), (Bytes{D_100, D_2}));
  EXPECT_EQ(Store(*std::make_unique<CNC_FeedrateEx>(100, 2, 0)), (Bytes{D_100, D_2, 0, 0, 0, 0}));
  EXPECT_EQ(Store(*std::make_unique<CNC_FeedrateEx1>(100, 2, 1)), (Bytes{1, 0, 0, 0, D_100, D_2}));
  CNC_FeedrateEx1 read;
  ASSERT_TRUE(Load(read, {0x00, 0x00, 0x07, 0x00, D_2, D_2}));  // mode 0 in the low half
  EXPECT_EQ(read.nFeedMode, 0);
  EXPECT_EQ(Store(*std::make_unique<CNC_Coolant>(2)), (Bytes{2, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// Older program files

// The 16-bit words of floats, low half first.
void PutFloat(std::vector<WORD>& words, int index, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  words[2 * index] = static_cast<WORD>(bits & 0xFFFF);
  words[2 * index + 1] = static_cast<WORD>(bits >> 16);
}

TEST_F(NcToolOpsTest, OlderToolSelectionRecords) {
  std::vector<WORD> words(20, 0);
  words[0] = 1;  // anticlockwise
  words[1] = 1;  // kind 8: bit 0 constant surface speed and per revolution
  words[2] = 1;  // coolant
  PutFloat(words, 3, 4.0f);    // feed, scaled
  PutFloat(words, 4, 900.0f);  // speed
  PutFloat(words, 5, 100.0f);  // surface speed
  PutFloat(words, 6, 3000.0f); // maximum speed
  PutFloat(words, 7, 50.0f);   // plunge percent
  words[3] = 5;  // these words are halves of float 1 and 2
  words[4] = 6;
  words[5] = 7;
  const CNcLegacyRecord record{8, words.data(), static_cast<int>(words.size()), nullptr};

  const CNC_SelectTool milling(record, 25.4, MACHINE_MILL);
  EXPECT_EQ(milling.nTool, 5);
  EXPECT_EQ(milling.nRadiusOffset, 6);
  EXPECT_EQ(milling.nLengthOffset, 7);
  EXPECT_EQ(milling.nDirection, 1);
  EXPECT_DOUBLE_EQ(milling.dFeed, 4.0 * 25.4);
  EXPECT_DOUBLE_EQ(milling.dSurfaceSpeed, 100.0 * 0.30479999999999996);
  EXPECT_DOUBLE_EQ(milling.dPlungeFeed, 50.0 * 4.0 * 25.4 / 100);
  EXPECT_EQ(milling.nFeedMode, 0);
  EXPECT_EQ(milling.nSpindleMode, 0);  // not on a milling machine

  const CNC_SelectTool lathe(record, 1.0, MACHINE_LATHE);
  EXPECT_EQ(lathe.nSpindleMode, 1);
  EXPECT_EQ(lathe.dPlungeFeed, lathe.dFeed);
  EXPECT_EQ(lathe.dSurfaceSpeed, 100.0);
}

TEST_F(NcToolOpsTest, OlderToolDefinitionRecord) {
  std::vector<WORD> words(40, 0);
  words[1] = 0;  // end mill
  words[2] = 12; // tool number
  PutFloat(words, 4, 8.0f);   // diameter
  PutFloat(words, 5, 4.0f);   // lead: half the diameter makes a ball-nosed end mill
  PutFloat(words, 6, 60.0f);  // length
  PutFloat(words, 11, 20.0f); // cut depth
  std::string text(128, '\0');
  std::memcpy(&text[16], "NODRAW  ", 8);
  std::memcpy(&text[24], "FR 8    ", 8);
  std::memcpy(&text[120], "Kulowy", 6);
  const CNcLegacyRecord record{3, words.data(), static_cast<int>(words.size()), nullptr};

  const CNC_DefineTool tool(record, text, MACHINE_MILL, 2.0, &doc);
  EXPECT_EQ(tool.nToolNumber, 12);
  EXPECT_EQ(tool.m_Tool.m_nKind, TOOL_BallEndMill);
  EXPECT_EQ(tool.m_Tool.m_dDiameter, 16.0);
  EXPECT_EQ(tool.m_Tool.m_dCutDepth, 40.0);
  EXPECT_EQ(tool.m_Tool.m_strName.str(), "FR 8");
  EXPECT_EQ(tool.m_Tool.m_strDescription.str(), "Kulowy");
  EXPECT_EQ(tool.nTurret, 0);
  EXPECT_EQ(tool.nApproach, 0);

  // A text block cut short reads as blanks past its end.
  const CNC_DefineTool shortBlock(record, std::string_view(text).substr(0, 26), MACHINE_MILL, 1.0, &doc);
  EXPECT_EQ(shortBlock.m_Tool.m_strName.str(), "FR");
  EXPECT_TRUE(shortBlock.m_Tool.m_strDescription.IsEmpty());
}

TEST_F(NcToolOpsTest, OlderLatheToolRecordWithItsDrawing) {
  std::vector<WORD> words(40, 0);
  words[3] = 3;  // grooving tool
  words[4] = 1;  // rear turret
  words[6] = 9;  // tool number
  PutFloat(words, 6, 0.4f);    // tip radius: a grooving tool has none
  PutFloat(words, 9, 180.0f);  // primary angle: facing
  PutFloat(words, 11, 3.0f);   // width
  PutFloat(words, 14, 1.5f);   // Z axis offset
  PutFloat(words, 15, -2.0f);  // X axis offset
  std::string text(48, ' ');
  std::memcpy(&text[32], "rowek   ", 8);
  std::memcpy(&text[40], "GR3     ", 8);
  const CNcLegacyRecord record{17, words.data(), static_cast<int>(words.size()), nullptr};
  ToolDocument lathe;
  lathe.contour.m_strName = "ROWEK";

  const CNC_DefineTool tool(record, text, MACHINE_LATHE, 2.0, &lathe);
  EXPECT_EQ(tool.nToolNumber, 9);
  EXPECT_EQ(tool.nTurret, 1);
  EXPECT_EQ(tool.m_Tool.m_nKind, TOOL_FaceGrooving);
  EXPECT_EQ(tool.m_Tool.m_dTipRadius, 0.0);
  EXPECT_EQ(tool.m_Tool.m_dWidth, 6.0);
  EXPECT_EQ(tool.dOffset[0], 3.0);
  EXPECT_EQ(tool.dOffset[1], -4.0);
  EXPECT_EQ(tool.m_Tool.m_strName.str(), "GR3");
  EXPECT_EQ(tool.m_Tool.m_TipDrawing.m_strName.str(), "ROWEK");  // the document's contour of that name
}

TEST_F(NcToolOpsTest, DefineToolStoresTheToolThenItsSetUp) {
  StartMill();
  CNC_DefineTool define(TOOL_EndMill, 5, 10.0, 0.0, 60.0, 20.0, 0.0, "Frez 10", FALSE, 0);
  define.dOffset[2] = 2.0;
  const Bytes bytes = Store(define);
  CNC_DefineTool read;
  ASSERT_TRUE(Load(read, bytes));
  EXPECT_EQ(read.nToolNumber, 5);
  EXPECT_EQ(read.dOffset[2], 2.0);
  EXPECT_EQ(read.m_Tool.m_strDescription.str(), "Frez 10");
  EXPECT_EQ(read.nApproach, APPROACH_RIGHT);
  EXPECT_FALSE(Load(read, Bytes(bytes.begin(), bytes.end() - 2)));
  EXPECT_EQ(read.nToolNumber, 5);

  Run(define);
  ASSERT_NE(mt.FindTool(5), nullptr);
  EXPECT_EQ(define.nApproach, 0);  // no approach on a milling machine
  CString text;
  define.GetOpParameters(text);
  EXPECT_EQ(text.str(), "No 5 : " + FormatLength(10).str() + ", Frez 10");
}

}  // namespace
