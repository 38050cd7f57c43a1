// The set-up block (its size rules, every offset of a lathe document read
// and applied, the milling and unknown machine types), the set-up texts,
// the CL header's record order, the tool images and the regeneration for
// output.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/AbortFlag.h"
#include "core/HandleTable.h"
#include "model/ClProgram.h"
#include "model/RunFlags.h"
#include "ncops/NcToolOps.h"
#include "toolpath/Span.h"

namespace {

// Counts hint 22 alone, which the document sends when a set-up block changes the units; other
// hints add nothing.
class UnitsHintView : public CView {
 public:
  int unitHints = 0;
  void OnUpdate(CView*, LPARAM hint, CObject*) override { unitHints += hint == 22 ? 1 : 0; }
};

// One setup step of a CL run: notes itself as a PPRINT record.
class MarkerOp : public CNC_Data {
 public:
  int GetType() const override { return NCT_Goto; }
  // Writes through pMcn, which the document must have attached before the operation runs. The
  // record shows up in the CL list under the keyword PPRINT.
  void Execute(CNcDocument*) override { pMcn->Insert("step"); }
};

// Applying a set-up block writes to the global arc tolerance and tool change options, so both are
// saved before the document is built and put back afterwards. The helpers read and write block
// fields by byte offset and turn the CL list into comparable text.
class OmbrixDocSetupTest : public apptest::AppFixture {
 protected:
  OmbrixDocSetupTest()
      : previousShell(SetOmbrixShell(&shell)), savedTolerance(g_dArcTolerance), savedOptions(g_ToolChangeOptions) {
    doc.AddView(&view);
  }
  ~OmbrixDocSetupTest() override {
    g_dArcTolerance = savedTolerance;
    g_ToolChangeOptions = savedOptions;
    // Output switch and abort flag are reset even if a test ends early, so that no later test
    // writes CL records or stops because of them.
    g_ClOutputOn = 0;
    g_AbortFlag = false;
    doc.RemoveView(&view);
    SetOmbrixShell(previousShell);
  }

  // The fields are copied bytewise because a byte array guarantees no alignment for a WORD or
  // double, so casting the address would be undefined.
  static WORD Word(const BYTE* b, size_t at) {
    WORD w;
    std::memcpy(&w, b + at, 2);
    return w;
  }
  static double Real(const BYTE* b, size_t at) {
    double d;
    std::memcpy(&d, b + at, 8);
    return d;
  }
  static void PutWord(BYTE* b, size_t at, WORD w) { std::memcpy(b + at, &w, 2); }
  static void PutReal(BYTE* b, size_t at, double d) { std::memcpy(b + at, &d, 8); }

  // Follows the list order, which is the order in which the records were written and what the
  // header test is about.
  std::vector<CString> Keywords() const {
    std::vector<CString> out;
    for (CCLdata* r : doc.m_MachineTool.clList) out.emplace_back(r->GetKeyword());
    return out;
  }
  // The separator is added only once there is text, so the result has no leading blank and can be
  // compared directly with the expected line.
  CString Joined() const {
    CString out;
    for (const CString& k : Keywords()) out += (out.IsEmpty() ? "" : " ") + k;
    return out;
  }
  // Appends without looking for an existing definition, so a test can enter the same number twice.
  CNC_DefineTool* DefineTool(int number) {
    auto* define = new CNC_DefineTool;
    define->nToolNumber = number;
    doc.m_SetupList.AddTail(define);
    return define;
  }

  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  double savedTolerance;
  int savedOptions;
  COmbrixDoc doc;
  UnitsHintView view;
};

TEST_F(OmbrixDocSetupTest, BlockSizeRulesThroughHandles) {
  BYTE big[200];
  // The fill value differs from anything the test stores, so each byte the document writes or
  // spares can be told apart.
  std::memset(big, 0xAB, sizeof big);
  PutWord(big, 0, 200);
  BYTE small[100];
  std::memset(small, 0xAB, sizeof small);
  PutWord(small, 0, 168);  // claims the full size, but only 100 bytes are there
  // The reverse of the small buffer: the memory would hold a full block, but the size word claims
  // only 100 bytes.
  BYTE shortField[168];
  std::memset(shortField, 0xAB, sizeof shortField);
  PutWord(shortField, 0, 100);

  EXPECT_EQ(doc.GetSetupData(0), 168);       // a client asking for the size
  EXPECT_EQ(doc.GetSetupData(987654), 168);  // nothing behind the number: as null
  {
    // The memory is large enough and valid, but its handle carries another kind, so it is treated
    // like a null handle and only the size is returned.
    CScopedHandle wrongKind(big, sizeof big, 0);
    EXPECT_EQ(doc.GetSetupData(wrongKind.Get()), 168);
  }
  // Both the real memory and the claimed size must reach 168. If either falls short, reading
  // returns 0 with every byte unchanged, and applying does not even mark the document as modified.
  for (auto [block, size] : {std::pair<BYTE*, size_t>{small, sizeof small}, {shortField, sizeof shortField}}) {
    std::vector<BYTE> before(block, block + size);
    CScopedHandle handle(block, size, COmbrixDoc::kSetupBlockHandle);
    EXPECT_EQ(doc.GetSetupData(handle.Get()), 0);
    EXPECT_EQ(std::vector<BYTE>(block, block + size), before);
    doc.SetModifiedFlag(FALSE);
    doc.SetSetupData(handle.Get());
    EXPECT_FALSE(doc.IsModified());
  }
  CScopedHandle handle(big, sizeof big, COmbrixDoc::kSetupBlockHandle);
  // A larger block is accepted, but the answer is the size of the known block, 168, and not the
  // client's 200.
  EXPECT_EQ(doc.GetSetupData(handle.Get()), 168);
  EXPECT_EQ(Word(big, 0), 200);   // the client's size stays
  // The size and the six words end at byte 13 and the doubles start at 16, so bytes 14 and 15
  // belong to no field.
  EXPECT_EQ(big[14], 0xAB);       // the unused pair too
  EXPECT_EQ(big[168], 0xAB);      // nothing past the block
}

TEST_F(OmbrixDocSetupTest, LatheBlockIsReadAtEveryOffsetAndApplied) {
  doc.SetMachineType(2);
  doc.m_nUnits = 1;
  doc.m_nProgramNumber = 42;
  doc.m_nFixtureId = 3;
  // Wider than the block's word: only the low 16 bits fit, so offset 10 reads 5.
  g_ToolChangeOptions = 0x12340005;
  // Gives (1, 2, 3), (4, 5, 6) and (7, 8, 9). No coordinate occurs twice, so two swapped offsets
  // cannot go unnoticed.
  for (int i = 0; i < 3; ++i) doc.m_ToolChangePos[i] = C3dPoint(1 + 3 * i, 2 + 3 * i, 3 + 3 * i);
  doc.m_SafePos[0] = C3dPoint(10, 11, 12);
  doc.m_ProgramOrigin = C3dPoint(13, 14, 15);
  doc.m_dClearPlane = 50.5;
  doc.m_dFeedPlane = 2.5;
  doc.m_MachineTool.dblMaxSpindleSpeed = 3000;
  g_dArcTolerance = 0.002;
  app.SetRadiusProgramming(0);

  BYTE b[168];
  std::memset(b, 0, sizeof b);
  PutWord(b, 0, 168);
  ASSERT_EQ(doc.GetSetupBlock(b, sizeof b), 168);
  const std::vector<std::pair<size_t, int>> words = {{2, 2}, {4, 1}, {6, 42}, {8, 3}, {10, 5},
                                                     {12, app.GetRadiusProgramming()}};
  for (auto [at, value] : words) EXPECT_EQ(Word(b, at), value) << "offset " << at;
  // Tool change positions are stored by axis, not by point: X of the three slots, then Y, then Z.
  // The offset is 16 + 24 * axis + 8 * slot, so Y of slot 1 is at 16 + 24 + 8 = 48 and reads 5.
  const std::vector<std::pair<size_t, double>> reals = {
      {16, 1},  {24, 4},  {32, 7},   {40, 2},   {48, 5},   {56, 8},   {64, 3},    {72, 6},     {80, 9},
      {88, 10}, {96, 11}, {104, 12}, {112, 13}, {120, 14}, {128, 15}, {136, 50.5}, {144, 2.5}, {152, 0.002},
      {160, 3000}};
  for (auto [at, value] : reals) EXPECT_EQ(Real(b, at), value) << "offset " << at;

  // Applied: rear turret (position 1) into slots 0 and 1, front into 2;
  // the block's safe position and clearance plane are not used.
  const C3dPoint rear(21, 22, 23), front(31, 32, 33);
  for (auto [at, value] : std::vector<std::pair<size_t, double>>{
           {24, 21}, {48, 22}, {72, 23}, {32, 31}, {56, 32}, {80, 33}, {88, 99}, {96, 99}, {104, 99}, {136, 77},
           {144, 4}, {152, 0.01}, {160, 2500}, {112, 1}, {120, 1}, {128, 1}})
    PutReal(b, at, value);
  // Applying replaces the whole option value: the upper bits of 0x12340005 do not survive, and the
  // result is exactly 0x0C.
  PutWord(b, 10, 0x0C);
  PutWord(b, 6, 7);
  PutWord(b, 8, 2);
  doc.SetModifiedFlag(FALSE);
  doc.SetSetupBlock(b, sizeof b);
  // One position per turret feeds four places, the document's tool change and safe positions and
  // the machine tool's change point and home, which must stay in step.
  for (int t = 0; t < 3; ++t) {
    const C3dPoint expected = t == 2 ? front : rear;
    EXPECT_EQ(doc.m_ToolChangePos[t], expected) << t;
    EXPECT_EQ(doc.m_SafePos[t], expected) << t;
    EXPECT_EQ(doc.m_MachineTool.ptToolChange[t], expected) << t;
    EXPECT_EQ(doc.m_MachineTool.ptHome[t], expected) << t;
  }
  // The block carried 77 at offset 136; the value set before the call shows that a lathe block
  // leaves the clearance plane alone.
  EXPECT_EQ(doc.m_dClearPlane, 50.5);
  EXPECT_EQ(doc.m_dFeedPlane, 4.0);
  // The feed plane is kept twice, in the document and as the machine tool's set-up clearance
  // distance, and both must follow the block.
  EXPECT_EQ(doc.m_MachineTool.dblSetupCldist, 4.0);
  EXPECT_EQ(doc.m_MachineTool.dblMaxSpindleSpeed, 2500.0);
  EXPECT_EQ(g_ToolChangeOptions, 0x0C);
  EXPECT_EQ(g_dArcTolerance, 0.01);
  EXPECT_EQ(doc.m_nProgramNumber, 7);
  EXPECT_EQ(doc.m_nFixtureId, 2);
  EXPECT_EQ(doc.m_ProgramOrigin, C3dPoint(1, 1, 1));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(view.unitHints, 0);  // units unchanged
  C3dPoint first, second;
  double clear = 0, feed = 0;
  app.GetToolChangePositions(2, first, second, clear, feed);
  EXPECT_EQ(first, rear);  // the rear turret is the first point of the turning settings
  EXPECT_EQ(second, front);
  EXPECT_EQ(feed, 4.0);
  // Only the last call is checked, so applying the block has to finish with this command.
  EXPECT_EQ(shell.m_calls.back(), "SendMainCommand 33222");

  PutWord(b, 4, 0);
  doc.SetSetupBlock(b, sizeof b);
  EXPECT_EQ(doc.m_nUnits, 0);
  // The view has counted over both applications, so 1 means that only the call that changed the
  // units sent the hint.
  EXPECT_EQ(view.unitHints, 1);
}

TEST_F(OmbrixDocSetupTest, MillingAndUnknownMachineTypes) {
  // A wire document reports a milling block with the stored milling planes.
  doc.SetMachineType(3);
  doc.m_dClearPlane = 10;
  doc.m_dFeedPlane = 20;
  app.SetToolChangePositions(1, C3dPoint(0, 0, 100), C3dPoint(0, 0, 90), 60, 5);
  BYTE b[168] = {};
  PutWord(b, 0, 168);
  // Reading is not free of side effects here: the planes 10 and 20 held by the document give way
  // to the stored milling values 60 and 5, which the block then reports.
  doc.GetSetupBlock(b, sizeof b);
  // The document has type 3, but the block names type 1.
  EXPECT_EQ(Word(b, 2), 1);
  EXPECT_EQ(doc.m_dClearPlane, 60.0);
  EXPECT_EQ(doc.m_dFeedPlane, 5.0);
  EXPECT_EQ(Real(b, 136), 60.0);

  // A milling block sets every slot to its one position.
  PutWord(b, 2, 1);
  // A milling block uses only slot 0 of the by-axis layout (16, 40, 64) with the safe position at
  // 88 to 104; unlike for a lathe, the safe position and the clearance plane at 136 count.
  for (auto [at, value] : std::vector<std::pair<size_t, double>>{
           {16, 1}, {40, 2}, {64, 3}, {88, 4}, {96, 5}, {104, 6}, {136, 70}, {144, 7}})
    PutReal(b, at, value);
  PutWord(b, 10, 3);
  doc.SetSetupBlock(b, sizeof b);
  // Applying also sets the machine type, so the wire document has now become a milling one.
  EXPECT_EQ(doc.m_nMachineType, 1);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(doc.m_ToolChangePos[t], C3dPoint(1, 2, 3));
    EXPECT_EQ(doc.m_SafePos[t], C3dPoint(4, 5, 6));
  }
  EXPECT_EQ(doc.m_dClearPlane, 70.0);
  EXPECT_EQ(doc.m_MachineTool.dblClearPlane, 70.0);
  EXPECT_EQ(g_ToolChangeOptions, 3);

  // Any other type changes no positions, planes, option bits or limit.
  PutWord(b, 2, 5);
  PutReal(b, 16, 99);
  PutReal(b, 136, 99);
  PutReal(b, 160, 99);
  // Like the 99s above, this differs from the value in force (3), so a field taken over by mistake
  // would show below.
  PutWord(b, 10, 31);
  PutWord(b, 6, 12);
  doc.SetSetupBlock(b, sizeof b);
  EXPECT_EQ(doc.m_ToolChangePos[0], C3dPoint(1, 2, 3));
  EXPECT_EQ(doc.m_dClearPlane, 70.0);
  EXPECT_EQ(g_ToolChangeOptions, 3);
  EXPECT_EQ(doc.m_MachineTool.dblMaxSpindleSpeed, 0.0);
  EXPECT_EQ(doc.m_nProgramNumber, 12);  // the common values still apply
}

TEST_F(OmbrixDocSetupTest, TextSettersLeaveTheModifiedFlag) {
  doc.SetMachineType(1);
  doc.SetModifiedFlag(FALSE);
  doc.SetSetupExtra("line");
  doc.SetSetupPartno("P-1");
  doc.SetSetupTailstockDwg("tail.dwg");
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetSetupExtra(), "line");
  EXPECT_EQ(doc.GetSetupPartno(), "P-1");
  // The text was set above, yet it reads back empty while the machine type is 1.
  EXPECT_EQ(doc.GetSetupTailstockDwg(), "");  // a milling program has no tailstock
  doc.SetMachineType(2);
  doc.SetSetupTailstockDwg("tail.dwg");
  EXPECT_EQ(doc.GetSetupTailstockDwg(), "tail.dwg");
  // The tailstock operation reaches the same tailstock through the
  // operations' document interface (none there would refuse every run).
  CNcOperationDocument& operations = doc;
  ASSERT_EQ(operations.GetTailstock(), &doc.m_Tailstock);
  EXPECT_EQ(operations.GetTailstock()->GetDrawingName(), "tail.dwg");
  EXPECT_EQ(doc.GetToolchangePosition(1), doc.m_ToolChangePos[1]);
}

TEST_F(OmbrixDocSetupTest, ClHeaderSequences) {
  // Each row gives the document's state and the complete keyword sequence it must produce. Images
  // need the document's flag and either the option for the machine type (16 for milling, 32 for
  // lathe) or debug, which also adds a PPRINT record. Debug and option together do nothing while
  // the flag is clear.
  struct Case {
    const char* name;
    int machineType;
    const char* headerText;
    const char* partNumber;
    int workGroups;
    bool billet;
    bool toolImages;
    int debug;
    int simulatorOptions;
    const char* expected;
  };
  const Case cases[] = {
      {"milling", 1, "", "P1", 2, false, false, 0, 0,
       "PARTNO PROGNO UNITS TLOAD SAFPOS CLEARP WORKSHIFT WORKSHIFT ORIGIN ARCTOL"},
      {"header lines", 1, "  first \r\n second\n   third  ", "", 0, true, false, 0, 0,
       "PPRINT PPRINT PPRINT PARTNO PROGNO UNITS TLOAD SAFPOS CLEARP ORIGIN ARCTOL BILLET"},
      {"lathe", 2, "", "P1", 2, true, false, 0, 0, "PARTNO PROGNO UNITS TLOAD TLOAD SAFPOS SAFPOS ORIGIN ARCTOL BILLET"},
      {"images, option off", 1, "", "P1", 0, false, true, 0, 32,
       "PARTNO PROGNO UNITS TLOAD SAFPOS CLEARP ORIGIN ARCTOL"},
      {"images, milling option", 1, "", "P1", 0, false, true, 0, 16,
       "PARTNO PROGNO UNITS IMAGENAME IMAGETURRET IMAGEXTENT IMAGEND TLOAD SAFPOS CLEARP ORIGIN ARCTOL"},
      {"images, lathe option", 2, "", "P1", 0, false, true, 0, 32,
       "PARTNO PROGNO UNITS IMAGENAME IMAGETURRET IMAGEXTENT IMAGEND TLOAD TLOAD SAFPOS SAFPOS ORIGIN ARCTOL"},
      {"images, debug", 1, "", "P1", 0, false, true, 1, 0,
       "PARTNO PROGNO UNITS PPRINT IMAGENAME IMAGETURRET IMAGEXTENT IMAGEND TLOAD SAFPOS CLEARP ORIGIN ARCTOL"},
      {"images flag clear", 1, "", "P1", 0, false, false, 1, 16,
       "PARTNO PROGNO UNITS TLOAD SAFPOS CLEARP ORIGIN ARCTOL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.DeleteOperations();
    doc.DeleteWorkGroups();
    // The comparison covers the whole record list, so nothing from the previous case may remain in
    // it.
    doc.m_MachineTool.Reset(FALSE, TRUE);
    doc.SetMachineType(c.machineType);
    doc.SetTitle("Part7");
    doc.m_strHeaderText = c.headerText;
    doc.m_strPartNumber = c.partNumber;
    // 0 is a start value the header does not write as it stands: PROGNO carries 1, as the text
    // check below shows.
    doc.m_nProgramNumber = 0;
    doc.m_nUnits = 5;
    // A milling header has one WORKSHIFT per group, so two groups give two records; the lathe row
    // has two groups as well and expects none.
    for (int g = 0; g < c.workGroups; ++g)
      doc.m_WorkGroupList.AddTail(new CWorkGroup(54 + g, "G", C3dPoint(g, 0, 0)));
    doc.m_BilletBox = c.billet ? C3dRect(C3dPoint(0, 0, -10), C3dPoint(100, 50, 0)) : C3dRect();
    if (!c.billet) doc.m_BilletBox.Invalidate();
    doc.m_bToolImages = c.toolImages;
    app.SetToolImageDebug(c.debug);
    app.SetSimulatorOptions(c.simulatorOptions);
    DefineTool(1);
    DefineTool(2);  // selected by nothing: no image
    auto* select = new CNC_SelectTool;
    select->nTool = 1;
    doc.m_ProgramList.AddTail(select);

    doc.WriteClHeader();
    EXPECT_EQ(Joined(), c.expected);
    // The document started with units 5, so writing the header also corrects the stored value to
    // 0.
    EXPECT_EQ(doc.m_nUnits, 0);
    for (CNC_Data* op : doc.m_SetupList) EXPECT_TRUE(op->bEnabled);  // enabled again after the images
    const CCLdataList& list = doc.m_MachineTool.clList;
    // Collects texts from three record types in list order; the program number is turned into text
    // so that one vector can hold them all.
    std::vector<CString> texts;
    for (CCLdata* r : list)
      if (auto* t = dynamic_cast<CCL_Insert*>(r)) texts.push_back(t->m_strText);
      else if (auto* p = dynamic_cast<CCL_Partno*>(r)) texts.push_back(p->m_strText);
      else if (auto* n = dynamic_cast<CCL_Progno*>(r)) texts.push_back(CString::Formatted("%d", n->m_nProgNo));
    if (CString(c.headerText) == "  first \r\n second\n   third  ") {
      // Header lines are split at either line ending and trimmed, one PPRINT each. The part number
      // is empty in this row, so PARTNO falls back to the document title.
      EXPECT_EQ(texts, (std::vector<CString>{"first", "second", "third", "Part7", "1"}));
    }
    if (c.debug && c.toolImages) {
      ASSERT_GE(texts.size(), 3u);
      // Index 0 is the part number and 1 the program number, so the debug notice comes directly
      // after them as the third text.
      EXPECT_EQ(texts[2],
                "Registry entry \"HKCU\\Software\\Corvane Tessaly V13\\Tovex\\Tool Image\" has Debug ON");
    }
  }
}

TEST_F(OmbrixDocSetupTest, ToolImageOrientationStepsInOrder) {
  struct Case {
    int kind;
    int orientation;
    C3dPoint low, high;
  };
  // The outline is the line (1, 0.5) - (2, 0.5).
  const Case cases[] = {
      {7, 4, C3dPoint(-0.5, -2, 0), C3dPoint(-0.5, -1, 0)},  // -90 degrees, then X negated
      {7, 6, C3dPoint(0.5, -2, 0), C3dPoint(0.5, -1, 0)},    // +90, then X and Y negated
      {7, 1, C3dPoint(1, 0.5, 0), C3dPoint(2, 0.5, 0)},      // nothing applies
      {0, 5, C3dPoint(-2, 0.5, 0), C3dPoint(-1, 0.5, 0)},    // X negated only
      {0, 8, C3dPoint(1, -0.5, 0), C3dPoint(2, -0.5, 0)},    // no rotation but for a boring bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " orientation " << c.orientation);
    CNC_DefineTool copy;
    copy.m_Tool.m_nKind = c.kind;
    copy.m_Tool.m_TipDrawing.AddSpan(CSpan(C3dPoint(1, 0.5, 0), C3dPoint(2, 0.5, 0)));
    // Works on the tool in place. For kind 7, orientation 4, the turn by -90 degrees takes (1,
    // 0.5) to (0.5, -1) and negating X gives (-0.5, -1). Mirroring first would end at (0.5, 1), so
    // the order of the steps cannot be swapped.
    COmbrixDoc::OrientToolImage(copy, c.kind, c.orientation);
    const C3dRect extent = copy.m_Tool.GetExtent();
    EXPECT_NEAR(extent.low.x, c.low.x, 1e-9);
    EXPECT_NEAR(extent.low.y, c.low.y, 1e-9);
    EXPECT_NEAR(extent.high.x, c.high.x, 1e-9);
    EXPECT_NEAR(extent.high.y, c.high.y, 1e-9);
  }
  CNC_DefineTool* bar = DefineTool(4);
  bar->m_Tool.m_nKind = 7;
  DefineTool(4)->m_Tool.m_nKind = 0;  // a later definition of the number is not looked at
  EXPECT_EQ(doc.GetDefinedToolKind(4), 7);
  // -1 means that no definition has the number; it cannot be 0, which is a valid kind.
  EXPECT_EQ(doc.GetDefinedToolKind(5), -1);
}

TEST_F(OmbrixDocSetupTest, RegenerationForOutputWritesHeaderThenProgram) {
  doc.SetMachineType(1);
  doc.m_strPartNumber = "P1";
  doc.m_ProgramList.AddTail(new MarkerOp);
  ASSERT_TRUE(doc.RegenerateForOutput(nullptr, TRUE));
  // The output switch is on only during the regeneration and must be off afterwards, or ordinary
  // runs would go on as output.
  EXPECT_EQ(g_ClOutputOn, 0);
  EXPECT_TRUE(doc.m_bToolImages);
  const std::vector<CString> keywords = Keywords();
  const auto partno = std::find(keywords.begin(), keywords.end(), CString("PARTNO"));
  const auto step = std::find(keywords.begin(), keywords.end(), CString("PPRINT"));
  ASSERT_NE(partno, keywords.end());
  ASSERT_NE(step, keywords.end());
  // Both iterators point into the same vector, so the comparison is one of positions: the header's
  // part record comes before the program's first step.
  EXPECT_LT(partno, step);

  // A declined run is no output, though nothing aborted.
  doc.SetPendingOperation(new MarkerOp, nullptr);
  // No answer is queued, so the question about the pending operation gets the default No and the
  // run does not start. The return value is the only sign of this, as the abort flag stays clear.
  EXPECT_FALSE(doc.RegenerateForOutput(nullptr, FALSE));
  EXPECT_FALSE(g_AbortFlag);
  // The refused path has to switch the output off as well, not just the completed one.
  EXPECT_EQ(g_ClOutputOn, 0);
}

}  // namespace
