// Checks the machine tool: the state after a reset, the archive form of the
// machine state (with older documents and damaged archives), the CL records
// of the moves and the planes while output is on and none while it is off,
// the tracking of drawn moves, the CL list stack and its messages, rotary
// axes, origins, the status display, and a machine without a tool library.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "core/UiSeams.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "model/ClProgram.h"
#include "model/ClSetup.h"
#include "model/MachineToolMessages.h"
#include "model/ToolLibrarySeams.h"
#include "testing/MachineToolTestSupport.h"
#include "testing/NcTestDocument.h"

namespace {

using Records = std::vector<std::string>;

// These helpers build the expected archive image byte by byte and run Serialize over a memory
// file, so the layout can be compared with a fixed form and damaged at will. The tests after them
// drive `mt` and compare the records in its list, its position fields and the calls logged by the
// status display. Recording depends on the global `g_ClOutputOn` together with the machine's
// `bOutput`: a test that wants records calls StartOutput first, and the others rely on output
// being off after construction. SetArchivedState and ArchivedStateBytes describe the same state
// twice and have to be changed together.
void PutLe(std::vector<BYTE>& out, const void* value, size_t size) {
  const BYTE* p = static_cast<const BYTE*>(value);
  out.insert(out.end(), p, p + size);  // the test machines are little-endian
}
void PutDouble(std::vector<BYTE>& out, double d) { PutLe(out, &d, sizeof d); }
// The fixed-width type keeps each integer at four bytes in the image, whatever the size of int.
void PutInt(std::vector<BYTE>& out, int32_t n) { PutLe(out, &n, sizeof n); }
void PutPoint(std::vector<BYTE>& out, double x, double y, double z) {
  PutDouble(out, x);
  PutDouble(out, y);
  PutDouble(out, z);
}

std::vector<BYTE> Store(CMachineTool& mt) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    mt.Serialize(ar);
    // The archive buffers what it writes. It has to be closed before the file gives up its bytes,
    // or the end of the image could be missing.
    ar.Close();
  }
  return file.Detach();
}

void Load(CMachineTool& mt, std::vector<BYTE> bytes, CObject* document) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  // The document must be attached before Serialize runs, because its file version decides how much
  // is read. It may be null.
  ar.m_pDocument = document;
  mt.Serialize(ar);
}

// The reals all differ, so two swapped fields change the image, and each is exact in binary, so it
// can be compared without a tolerance. In the points, x is the turret index, y tells the kind of
// point and z combines both, for example 201 for the home of turret 1.
void SetArchivedState(CMachineTool& mt) {
  mt.dblReserved = 1.5;
  mt.dblSpindleSpeed = 1200;
  mt.dblMaxSpindleSpeed = 3000;
  mt.dblFeed = 250;
  mt.dblPlungeFeed = 100;
  mt.dblSurfaceSpeed = 180;
  mt.dblZsurf = 0.5;
  mt.dblDepth = 12;
  mt.dblCutDepth = 2;
  mt.dblCldist = 5;
  mt.dblClearPlane = 25;
  mt.dblFincut[0] = 0.25;
  mt.dblFincut[1] = 0.125;
  mt.nReserved = 1;
  mt.nMachineType = 2;
  mt.nSpindleMode = 1;
  mt.nSpindleDir = 0;
  mt.nFeedMode = 4;
  mt.nLastTool = 7;
  mt.nLastLengthOffset = 8;
  mt.nLastRadiusOffset = 9;
  mt.nOriginId = 54;
  for (int t = 0; t < 3; ++t) {
    mt.ptToolChange[t] = C3dPoint(t, 0, 100 + t);
    mt.ptHome[t] = C3dPoint(t, 1, 200 + t);
    mt.ptTurret[t] = C3dPoint(t, 2, 300 + t);
  }
}

std::vector<BYTE> ArchivedStateBytes() {
  std::vector<BYTE> b;
  for (double d : {1.5, 1200.0, 3000.0, 250.0, 100.0, 180.0, 0.5, 12.0, 2.0, 5.0, 25.0}) PutDouble(b, d);
  // This is the twelfth real, at byte offset 11 * 8 = 88, between the clear plane and the two
  // finish cuts. No field of the machine is behind it.
  PutDouble(b, 0.0);  // reserved
  PutDouble(b, 0.25);
  PutDouble(b, 0.125);
  // The order is nReserved, machine type, spindle mode, spindle direction, feed mode, the last
  // tool with its length and radius offsets, and the origin number.
  for (int32_t n : {1, 2, 1, 0, 4, 7, 8, 9, 54}) PutInt(b, n);
  // The points are grouped by kind and not by turret: three tool change points, then three home
  // points, then three turret points. A single loop over the turrets would give a different
  // layout.
  for (int t = 0; t < 3; ++t) PutPoint(b, t, 0, 100 + t);
  for (int t = 0; t < 3; ++t) PutPoint(b, t, 1, 200 + t);
  for (int t = 0; t < 3; ++t) PutPoint(b, t, 2, 300 + t);
  return b;
}

}  // namespace

TEST_F(MachineToolTest, ResetGivesTheStartState) {
  // Every field set here gets a value other than its start value, so the checks below pass only if
  // Reset really writes it. The Z range is the exception and must survive the first call.
  mt.nMachineType = 1;
  mt.dblFeed = 300;
  mt.dblRapidFeed = 5;
  mt.nSpindleDir = 0;
  mt.nOriginId = 3;
  mt.cIndexAxis = 'A';
  mt.dblAxisPos[1] = 90;
  mt.nTurret = 2;
  mt.ptCurrent = C3dPoint(1, 2, 3);
  mt.ptHome[1] = C3dPoint(9, 9, 9);
  mt.rcExtents += C3dPoint(1, 1, 1);
  mt.bOutput = 0;
  mt.dblZmax = 40;
  mt.dblZmin = -10;
  mt.nToolMap[0] = 5;
  mt.clList.AddTail(new CCL_Zsurf(1.0));
  g_AbortFlag = true;
  g_DrawMoves = 0;
  g_Running = 1;
  g_OpNumberRecords = 1;
  g_RecordLevel = 1;

  mt.Reset(FALSE, FALSE);

  EXPECT_EQ(mt.nMachineType, 0);
  EXPECT_EQ(mt.dblFeed, 0.0);
  EXPECT_EQ(mt.dblRapidFeed, 10000.0);
  EXPECT_EQ(mt.nSpindleDir, 2);
  EXPECT_EQ(mt.nFeedMode, 1);
  // The start number differs from 54, so the first SetOrigin with 54 counts as a change and is
  // recorded.
  EXPECT_EQ(mt.nOriginId, -2);
  EXPECT_EQ(mt.cIndexAxis, 'C');
  EXPECT_EQ(mt.dblAxisPos[1], 0.0);
  EXPECT_EQ(mt.nTurret, 0);
  EXPECT_EQ(mt.ptCurrent, C3dPoint(0, 0, 150));
  EXPECT_EQ(mt.ptHome[1], C3dPoint(0, 0, 150));
  EXPECT_EQ(mt.ptToolChange[2], C3dPoint(0, 0, 150));
  EXPECT_EQ(mt.ptTurret[0], C3dPoint(0, 0, 150));
  EXPECT_TRUE(mt.rcExtents.IsInvalid());
  EXPECT_EQ(mt.bOutput, 1);
  EXPECT_EQ(mt.nToolMap[0], 0u);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_EQ(mt.pCurrentList, &mt.clList);
  EXPECT_EQ(mt.nListDepth, 0);
  EXPECT_EQ(mt.bTurretEmpty[2], 1);
  EXPECT_EQ(mt.bCycleTimeValid, 0);
  EXPECT_EQ(mt.pEstimate, nullptr);
  // The Z range stays unless asked.
  EXPECT_EQ(mt.dblZmax, 40.0);
  EXPECT_EQ(mt.dblZmin, -10.0);
  EXPECT_FALSE(g_AbortFlag);
  EXPECT_EQ(g_DrawMoves, 1);
  EXPECT_EQ(g_Running, 0);
  EXPECT_EQ(g_OpNumberRecords, 0);
  EXPECT_EQ(g_RecordLevel, 0);

  EXPECT_STREQ(mt.ltRapid.GetName(), "Rapid");
  EXPECT_STREQ(mt.ltRapid.GetPatternName(), "RapidMove");
  ASSERT_EQ(mt.ltRapid.GetCount(), 6);
  EXPECT_EQ(mt.ltRapid.GetPeriod(), 13.0);
  EXPECT_FALSE(mt.ltRapid.IsSolid());
  EXPECT_EQ(mt.colRapid, 255u);
  EXPECT_EQ(mt.colTool, 16711680u);

  mt.Reset(FALSE, TRUE);
  // The empty range is inverted, so the first surface or depth level that is compared replaces
  // either end.
  EXPECT_EQ(mt.dblZmax, -1e30);
  EXPECT_EQ(mt.dblZmin, 1e30);
}

TEST_F(MachineToolTest, ResetWithShowRefreshesTheStatusDisplay) {
  mt.Reset(TRUE, FALSE);
  // The whole log is compared, so the order of the display calls matters too. The time reads as
  // unknown because a reset marks the cycle time as not valid.
  EXPECT_EQ(status.calls, (Records{"frame 0 0 150", "state", "tool '' 0", "speed 0", "pos 0 0 150", "time Nieznany"}));
}

// The flag is global, so constructing any machine, even a second one, turns output off for all of
// them. A test that needs records must therefore call StartOutput after the construction.
TEST_F(MachineToolTest, ConstructionClearsOutput) {
  g_ClOutputOn = 1;
  CMachineTool other;
  EXPECT_EQ(g_ClOutputOn, 0);
  EXPECT_EQ(other.pView, nullptr);
  EXPECT_EQ(other.nDisplayOptions, 0);
}

// The model's tests run without the tool library: the machine then answers
// as one with no tool defined or loaded, and a selection does nothing.
TEST_F(MachineToolTest, WithoutAToolLibraryNoToolIsLoaded) {
  ASSERT_EQ(GetToolTable(), nullptr);
  RegisterMachineToolMessages();
  StartOutput();
  mt.SetMachineType(1);
  // SetMachineType has just written a record. Removing it makes the empty list below say something
  // about SelectTool alone.
  DeleteClList(mt.clList);
  mt.SelectTool(1, 0, 0, TRUE);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_FALSE(mt.IsToolLoaded(1, 0, 0));
  EXPECT_EQ(mt.FindTool(1), nullptr);
  EXPECT_EQ(mt.GetFirstToolNumber(), -1);
  EXPECT_EQ(mt.GetToolType(), -1);
  EXPECT_EQ(mt.GetToolDiameter(), 0.0);
  EXPECT_FALSE(mt.IsToolApproachFront());
  EXPECT_TRUE(mt.GetToolApproachFlag());
  EXPECT_EQ(mt.GetToolSide(), 1);
  // The values start at 5 to show that GetToolApproach writes zeros to both even when it returns
  // false.
  int first = 5, second = 5;
  EXPECT_FALSE(mt.GetToolApproach(first, second));
  EXPECT_EQ(first + second, 0);
  CString label;
  // The label is filled with a fallback text although the result is false, so a caller can display
  // it without checking.
  EXPECT_FALSE(mt.GetToolLabel(7, label));
  EXPECT_EQ(label, "Tool 7 : (Brak dostępnego opisu)");
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(MachineToolTest, ArchiveLayout) {
  SetArchivedState(mt);
  const std::vector<BYTE> bytes = Store(mt);
  EXPECT_EQ(bytes, ArchivedStateBytes());
  // The sum is 14 reals in 112 bytes, 9 integers in 36 and 9 points in 216, 364 bytes in all.
  ASSERT_EQ(bytes.size(), 14u * 8 + 9u * 4 + 9u * 24);
  // dblReserved 1.5 opens the record; nReserved 1 follows the 14 reals.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 8),
            (std::vector<BYTE>{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F}));
  // The offset 112 is 14 * 8, the end of the reals. The literal bytes catch a mistake that
  // Serialize and the helpers above might share.
  EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 112, bytes.begin() + 116), (std::vector<BYTE>{0x01, 0x00, 0x00, 0x00}));
}

TEST_F(MachineToolTest, ArchiveReadsBackAndForgetsTheLastToolSelection) {
  std::vector<BYTE> bytes = ArchivedStateBytes();
  // This is the high byte of the twelfth real, which turns its 0.0 into 2.0. A nonzero value there
  // must not disturb the fields around it.
  bytes[11 * 8 + 7] = 0x40;  // the reserved real is skipped whatever it holds
  NcTestDocument doc;
  Load(mt, bytes, &doc);
  EXPECT_EQ(mt.dblReserved, 1.5);
  EXPECT_EQ(mt.dblClearPlane, 25.0);
  EXPECT_EQ(mt.dblFincut[0], 0.25);
  EXPECT_EQ(mt.dblFincut[1], 0.125);
  EXPECT_EQ(mt.nMachineType, 2);
  EXPECT_EQ(mt.nFeedMode, 4);
  EXPECT_EQ(mt.nOriginId, 54);
  // The image holds 7, 8 and 9 here. They are read to keep the position in the archive but are
  // dropped, so a loaded machine does not take tool 7 as already selected.
  EXPECT_EQ(mt.nLastTool, 0);
  EXPECT_EQ(mt.nLastLengthOffset, 0);
  EXPECT_EQ(mt.nLastRadiusOffset, 0);
  EXPECT_EQ(mt.ptToolChange[2], C3dPoint(2, 0, 102));
  EXPECT_EQ(mt.ptHome[1], C3dPoint(1, 1, 201));
  EXPECT_EQ(mt.ptTurret[0], C3dPoint(0, 2, 300));
}

TEST_F(MachineToolTest, DocumentsBeforeVersionSixCarryTwoMorePoints) {
  // The two versions lie on either side of the change: version 5 has 48 more bytes at the end,
  // version 6 has none.
  for (int version : {5, 6}) {
    SCOPED_TRACE(version);
    std::vector<BYTE> bytes = ArchivedStateBytes();
    if (version < 6) {
      PutPoint(bytes, 7, 7, 7);
      PutPoint(bytes, 8, 8, 8);
    }
    // The marker shows that Serialize stops at exactly the right byte. If the two older points
    // were not skipped, the next read would return part of the first 7.0 instead.
    PutInt(bytes, 0x5A5A);  // what the document stores next
    NcTestDocument doc;
    doc.fileVersion = version;
    CMemFile file(std::move(bytes));
    // The Load helper is not used here because the archive must stay open to read the marker after
    // Serialize.
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    CMachineTool loaded;
    loaded.Serialize(ar);
    int32_t next = 0;
    ar >> next;
    EXPECT_EQ(next, 0x5A5A);
    EXPECT_EQ(loaded.ptTurret[2], C3dPoint(2, 2, 302));
  }
}

TEST_F(MachineToolTest, ShortArchiveLeavesTheStateAsItWas) {
  std::vector<BYTE> bytes = ArchivedStateBytes();
  // Cutting four bytes leaves the very last coordinate half present, so the read fails only after
  // nearly everything has arrived. The old state survives only if Serialize assigns no field
  // before the whole record has been read.
  bytes.resize(bytes.size() - 4);
  mt.dblFeed = 77;
  mt.nOriginId = 3;
  mt.ptHome[0] = C3dPoint(1, 2, 3);
  EXPECT_THROW(Load(mt, bytes, nullptr), CArchiveException);
  EXPECT_EQ(mt.dblFeed, 77.0);
  EXPECT_EQ(mt.nOriginId, 3);
  EXPECT_EQ(mt.ptHome[0], C3dPoint(1, 2, 3));
}

TEST_F(MachineToolTest, GotoDropsMovesWithinTheToleranceUnlessForced) {
  StartOutput();
  // After a reset the machine stands at (0, 0, 150), so this move is 0.000005 long. A dropped move
  // must leave everything alone: the list, the cycle time, the extents and the display.
  mt.Goto(C3dPoint(0, 0, 150.000005), 1);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_EQ(mt.bCycleTimeValid, 0);
  EXPECT_TRUE(mt.rcExtents.IsInvalid());
  EXPECT_TRUE(status.calls.empty());

  // The third argument forces the record even though start and end are the same point.
  mt.Goto(C3dPoint(0, 0, 150), 0, TRUE);
  ASSERT_EQ(mt.clList.GetCount(), 1);
  const auto* go = static_cast<const CCL_Goto*>(mt.clList.GetHead());
  EXPECT_EQ(go->m_ptStart, go->m_ptEnd);
  EXPECT_EQ(go->m_bRapid, 0);
}

TEST_F(MachineToolTest, GotoTracksAndShowsADrawnMove) {
  StartOutput();
  mt.dblFeed = 100;
  mt.nTurret = 1;
  // In step mode a drawn move sets `g_Paused`, which is checked below.
  g_StepMoves = 1;
  mt.Goto(C3dPoint(10, -20, 150), 0);
  EXPECT_EQ(DescribeRecords(mt.clList), Records{"GOTO feed 10 -20 150"});
  EXPECT_EQ(mt.ptCurrent, C3dPoint(10, -20, 150));
  EXPECT_EQ(mt.ptTurret[1], C3dPoint(10, -20, 150));
  // Only the active turret follows the move; the others keep their points.
  EXPECT_EQ(mt.ptTurret[0], C3dPoint(0, 0, 150));
  EXPECT_EQ(mt.rcExtents.low, C3dPoint(10, -20, 150));
  // The length is sqrt(500), about 22.36, which at a feed of 100 takes 0.2236 minutes. That is
  // 13.4 seconds, shown below as 13.
  EXPECT_DOUBLE_EQ(mt.dblCycleTime, std::hypot(10.0, 20.0) / 100.0);
  EXPECT_EQ(g_Paused, 1);
  EXPECT_EQ(status.Last("pos"), "pos 10 -20 150");
  EXPECT_EQ(status.Last("frame"), "frame 10 -20 150");
  EXPECT_EQ(status.Last("time"), "time 0 minut 13 sekund");
}

TEST_F(MachineToolTest, OutputNeedsBothFlags) {
  mt.Reset(FALSE, TRUE);
  // Here `bOutput` is on and the global flag is off; the next move has them the other way round.
  // Neither is recorded, yet the position follows both.
  mt.Goto(C3dPoint(1, 0, 150), 1);  // an ordinary regeneration
  g_ClOutputOn = 1;
  mt.bOutput = 0;
  mt.Goto(C3dPoint(2, 0, 150), 1);
  mt.SetZsurf(3);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_EQ(mt.ptCurrent, C3dPoint(2, 0, 150));
  EXPECT_EQ(mt.dblZsurf, 3.0);
  // Records written by the document go in whatever the flags.
  mt.AddRecord(new CCL_Zsurf(4.0));
  EXPECT_EQ(mt.clList.GetCount(), 1);
}

TEST_F(MachineToolTest, UndrawnMovesEmitAndMoveOnlyTheCurrentPoint) {
  StartOutput();
  mt.dblFeed = 100;
  // With drawing off the records are still written and each move starts where the last one ended,
  // but the turret point, extents, cycle time and display are left alone.
  g_DrawMoves = 0;
  mt.Goto(C3dPoint(10, 0, 150), 0);
  mt.GoCirc(2, C3dPoint(10, 10, 150), C3dPoint(20, 10, 150));
  mt.Screwcut(C3dPoint(20, 10, 100));
  EXPECT_EQ(DescribeRecords(mt.clList), (Records{"GOTO feed 10 0 150", "GOCIRC", "SCREWING"}));
  EXPECT_EQ(mt.ptCurrent, C3dPoint(20, 10, 100));
  EXPECT_EQ(mt.ptTurret[0], C3dPoint(0, 0, 150));
  EXPECT_TRUE(mt.rcExtents.IsInvalid());
  EXPECT_EQ(mt.bCycleTimeValid, 0);
  EXPECT_EQ(mt.dblCycleTime, 0.0);
  EXPECT_TRUE(status.calls.empty());
}

TEST_F(MachineToolTest, GoCircAndScrewcutRecordsKeepTheirPoints) {
  StartOutput();
  // The arguments are the direction, the centre and the end. The start of the record comes from
  // the current point, so it depends on the move before.
  mt.GoCirc(1, C3dPoint(0, 10, 150), C3dPoint(10, 10, 150));
  mt.Screwcut(C3dPoint(10, 10, 120));
  ASSERT_EQ(mt.clList.GetCount(), 2);
  const auto* arc = static_cast<const CCL_Gocirc*>(mt.clList.GetHead());
  EXPECT_EQ(arc->m_Arc.dir, 1);
  EXPECT_EQ(arc->m_Arc.start, C3dPoint(0, 0, 150));
  EXPECT_EQ(arc->m_Arc.centre, C3dPoint(0, 10, 150));
  EXPECT_EQ(arc->m_Arc.end, C3dPoint(10, 10, 150));
  const auto* screw = static_cast<const CCL_Screwcut*>(mt.clList.GetTail());
  EXPECT_EQ(screw->m_ptStart, C3dPoint(10, 10, 150));
  EXPECT_EQ(screw->m_ptEnd, C3dPoint(10, 10, 120));
  EXPECT_EQ(mt.ptTurret[0], C3dPoint(10, 10, 120));
}

// With the clearance at 5, a move from 50 to 2 splits into a rapid to 5 and a feed to 2. A start
// at or below 5 needs no rapid on the way down, a target of exactly 5 needs no feed, and an upward
// move is rapid throughout.
TEST_F(MachineToolTest, GotoZRapidDownToCldistAndFeedBelowIt) {
  struct Case {
    double from, to;
    Records records;
  };
  const Case cases[] = {
      {50, 2, {"GOTO rapid 0 0 5", "GOTO feed 0 0 2"}},
      {3, 1, {"GOTO feed 0 0 1"}},
      {2, 10, {"GOTO rapid 0 0 10"}},
      {50, 5, {"GOTO rapid 0 0 5"}},
      {5, 2, {"GOTO feed 0 0 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    SCOPED_TRACE(c.to);
    StartOutput();
    mt.SetCldist(5);
    // Output is off while the machine is brought to its starting height, so the list holds only
    // the CLDIST record and what GotoZ writes.
    g_ClOutputOn = 0;
    mt.Goto(C3dPoint(0, 0, c.from), 1);
    g_ClOutputOn = 1;
    mt.GotoZ(c.to);
    Records expected{"CLDIST"};
    expected.insert(expected.end(), c.records.begin(), c.records.end());
    EXPECT_EQ(DescribeRecords(mt.clList), expected);
    EXPECT_EQ(mt.ptTurret[0].z, c.to);
  }
}

TEST_F(MachineToolTest, GoHomeOnAMillRisesToTheClearPlaneAndRecordsOnlyTheReturn) {
  StartOutput();
  mt.nMachineType = MACHINE_MILL;
  mt.SetClearPlane(50);
  mt.ptHome[0] = C3dPoint(100, 80, 200);
  mt.Goto(C3dPoint(10, 20, -5), 0);
  DeleteClList(mt.clList);

  mt.GoHome(0, 0);
  // The rise keeps X and Y and goes from -5 to the clear plane at 50. The travel home that follows
  // appears only as the GOHOME record, with no GOTO to the same point.
  EXPECT_EQ(DescribeRecords(mt.clList), (Records{"GOTO rapid 10 20 50", "GOHOME 100 80 200 turret 0"}));
  EXPECT_EQ(mt.bOutput, 1);
  EXPECT_EQ(mt.ptTurret[0], C3dPoint(100, 80, 200));
  EXPECT_EQ(mt.ptCurrent, C3dPoint(100, 80, 200));
  EXPECT_EQ(status.Last("pos"), "pos 100 80 200");
}

// From (10, 20) to the home at (100, 80), order 4 moves Y first through (10, 80) and order 6 moves
// X first through (100, 20). Order 0 goes straight home with no extra move.
TEST_F(MachineToolTest, GoHomeOnALatheMovesTheChosenAxisFirst) {
  struct Case {
    int order;
    Records records;
  };
  const Case cases[] = {
      {4, {"GOTO rapid 10 80 0", "GOHOME 100 80 0 turret 0"}},
      {6, {"GOTO rapid 100 20 0", "GOHOME 100 80 0 turret 0"}},
      {0, {"GOHOME 100 80 0 turret 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    StartOutput();
    mt.nMachineType = MACHINE_LATHE;
    mt.SetClearPlane(500);  // no clear-plane move on a lathe
    mt.ptHome[0] = C3dPoint(100, 80, 0);
    g_ClOutputOn = 0;
    mt.Goto(C3dPoint(10, 20, 0), 0);
    g_ClOutputOn = 1;
    mt.GoHome(0, c.order);
    EXPECT_EQ(DescribeRecords(mt.clList), c.records);
  }
}

TEST_F(MachineToolTest, GoHomeWithoutOutputRecordsNothingButStillMoves) {
  mt.Reset(FALSE, TRUE);
  mt.nMachineType = MACHINE_MILL;
  mt.ptHome[0] = C3dPoint(5, 5, 160);
  mt.bOutput = 0;
  mt.GoHome(0, 0);
  EXPECT_TRUE(mt.clList.IsEmpty());
  // GoHome ends with `bOutput` on even though it was off on entry. A caller that wants it off
  // afterwards has to clear it again.
  EXPECT_EQ(mt.bOutput, 1);
  EXPECT_EQ(mt.ptCurrent, C3dPoint(5, 5, 160));
}

// The surface levels mark where each record goes: 1 and 3 to the subroutine list, 2 to the cycle
// list and none to the main list.
TEST_F(MachineToolTest, NestedListsReturnLevelByLevel) {
  StartOutput();
  CCLdataList subroutine, cycle;
  mt.PushClList(&subroutine);
  mt.SetZsurf(1);
  mt.PushClList(&cycle);
  g_RecordLevel = 1;
  mt.SetZsurf(2);
  mt.EndCycle();
  EXPECT_EQ(g_RecordLevel, 0);
  EXPECT_EQ(mt.GetCurrentList(), &subroutine);
  mt.SetZsurf(3);
  mt.PopClList();
  EXPECT_EQ(mt.GetCurrentList(), &mt.clList);
  EXPECT_EQ(subroutine.GetCount(), 2);
  EXPECT_EQ(cycle.GetCount(), 1);
  // A record takes the value of `g_RecordLevel` at the moment it is added, so this one keeps level
  // 1 after EndCycle has cleared the global.
  EXPECT_EQ(cycle.GetHead()->m_wLevel, 1);
  EXPECT_TRUE(mt.clList.IsEmpty());
  EXPECT_TRUE(messages.Ids().empty());
  // The machine was given only pointers to these local lists, and popping them leaves their
  // records in place, so the test deletes the records itself.
  DeleteClList(subroutine);
  DeleteClList(cycle);
}

TEST_F(MachineToolTest, ListStackHoldsSixAndReportsOverflowAndUnderflow) {
  StartOutput();
  CCLdataList lists[7];
  for (int i = 0; i < 6; ++i) mt.PushClList(&lists[i]);
  EXPECT_FALSE(g_AbortFlag);
  // The seventh push is refused and changes neither the depth nor the current list. Records would
  // go on to the sixth list.
  mt.PushClList(&lists[6]);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{33580});
  EXPECT_EQ(messages.Calls().back().text, "CL Data Stack overflow\nThe program contains too many nested subroutines.");
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(mt.nListDepth, 6);
  EXPECT_EQ(mt.GetCurrentList(), &lists[5]);

  // Walking back down shows that the refused push overwrote none of the saved lists.
  for (int i = 5; i >= 0; --i) {
    EXPECT_EQ(mt.GetCurrentList(), &lists[i]);
    mt.PopClList();
  }
  EXPECT_EQ(mt.GetCurrentList(), &mt.clList);
  // The overflow left the flag set. It is cleared so that the underflow has to set it again by
  // itself.
  g_AbortFlag = false;
  mt.PopClList();
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{33580, 33581}));
  EXPECT_EQ(messages.Calls().back().text, "CL Data stack underflow\nThere has been a processing error.");
  EXPECT_TRUE(g_AbortFlag);
  EXPECT_EQ(mt.nListDepth, 0);
  EXPECT_EQ(mt.GetCurrentList(), &mt.clList);
}

// An opener pushes no list while output is off, so a pop here would underflow and show 33581. The
// record level is cleared all the same.
TEST_F(MachineToolTest, EndCycleWithoutOutputPopsNothing) {
  mt.Reset(FALSE, TRUE);
  g_RecordLevel = 1;
  mt.EndCycle();
  EXPECT_EQ(g_RecordLevel, 0);
  EXPECT_TRUE(messages.Ids().empty());
  EXPECT_FALSE(g_AbortFlag);
}

TEST_F(MachineToolTest, PlanesAndLevels) {
  StartOutput();
  mt.SetZsurf(10);
  mt.SetDepth(4);
  mt.SetCldist(12);
  mt.SetClearPlane(30);
  mt.SetCutdepth(1.5);
  mt.SetFincut(0.2, 0.1);
  mt.SetArctol(0.001);
  // Seven setters give six records, because SetClearPlane changes only the state.
  EXPECT_EQ(DescribeRecords(mt.clList), (Records{"WSURF", "DEPTH", "CLDIST", "CUTDEPTH", "FINCUT", "ARCTOL"}));
  EXPECT_EQ(mt.dblZmax, 10.0);
  // The lowest level is the surface less the depth, 10 - 4 = 6. The DEPTH record, checked at the
  // end, keeps the depth 4 itself.
  EXPECT_EQ(mt.dblZmin, 6.0);
  EXPECT_EQ(mt.dblCldist, 12.0);
  EXPECT_EQ(mt.dblClearPlane, 30.0);
  EXPECT_EQ(mt.dblCutDepth, 1.5);
  EXPECT_EQ(mt.dblFincut[1], 0.1);
  EXPECT_EQ(static_cast<const CCL_Depth*>(mt.clList.GetAt(mt.clList.FindIndex(1)))->m_dValue, 4.0);
}

TEST_F(MachineToolTest, ExtentsGrowByTheLargestToolAndStayEmptyWithoutMoves) {
  mt.dblMaxToolSize = 17;
  // An empty extent stays empty. Growing it by a tool margin would make it look like a real area.
  EXPECT_TRUE(mt.GetExtents().IsInvalid());
  mt.Goto(C3dPoint(10, 20, 0), 1);
  const C3dRect r = mt.GetExtents();
  // The extents take in only the end point (10, 20), so 0 and 30 show a margin of 10 for a tool
  // size of 17.
  EXPECT_DOUBLE_EQ(r.low.x, 0.0);
  EXPECT_DOUBLE_EQ(r.high.y, 30.0);
}

TEST_F(MachineToolTest, SavePositionRestoresTheCurrentAndTurretPoints) {
  mt.Goto(C3dPoint(1, 2, 3), 1);
  // TRUE saves the position and FALSE restores it, so the two calls must come in this order.
  mt.SavePosition(TRUE);
  mt.Goto(C3dPoint(4, 5, 6), 1);
  mt.SavePosition(FALSE);
  EXPECT_EQ(mt.ptCurrent, C3dPoint(1, 2, 3));
  EXPECT_EQ(mt.ptTurret[0], C3dPoint(1, 2, 3));
}

// The two values are the coordinates across the axis: Y and Z for A, X and Z for B. For C and for
// no axis at all the stored centre is zero, so 3 and 4 do not come back from GetRotaryAxis.
TEST_F(MachineToolTest, RotaryAxisCentreByLetter) {
  struct Case {
    int letter;
    double x, y, z;  // the stored centre
    double a, b;     // what GetRotaryAxis gives back
  };
  const Case cases[] = {
      {'A', 0, 3, 4, 3, 4},
      {'B', 3, 0, 4, 3, 4},
      {'C', 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    StartOutput();
    mt.SetRotaryAxis(c.letter, 3, 4);
    EXPECT_EQ(mt.dblRotaryCentre[0], c.x);
    EXPECT_EQ(mt.dblRotaryCentre[1], c.y);
    EXPECT_EQ(mt.dblRotaryCentre[2], c.z);
    int letter = -1;
    double a = -1, b = -1;
    mt.GetRotaryAxis(letter, a, b);
    EXPECT_EQ(letter, c.letter);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    ASSERT_EQ(mt.clList.GetCount(), 1);
    const auto* rec = static_cast<const CCL_Rotaxis*>(mt.clList.GetHead());
    EXPECT_EQ(rec->m_nAxis, c.letter);
    // The record keeps the values as they were passed, even where the machine stores zeros.
    EXPECT_EQ(rec->m_dAxis1, 3.0);
    EXPECT_EQ(rec->m_dAxis2, 4.0);
  }
}

TEST_F(MachineToolTest, IndexSetsOrAddsTheAxisAngle) {
  StartOutput();
  mt.Index('B', 30, 1, 1);
  // Mode 1 sets the angle and mode 2 adds to it, so 30 and then 15 give 45.
  mt.Index('B', 15, 2, 2);
  EXPECT_EQ(mt.GetAxisPosition('B'), 45.0);
  EXPECT_EQ(mt.cIndexAxis, 'B');
  EXPECT_TRUE(messages.Ids().empty());

  // A bad letter shows its message and is still kept as the index axis, but it changes no angle
  // and does not abort.
  mt.Index('D', 90, 1, 1);
  EXPECT_EQ(messages.Ids(), std::vector<UINT>{34547});
  EXPECT_EQ(messages.Calls().back().text, "Identyfikator osi obrotowej (A, B lub C) jest nieprawidłowy.");
  EXPECT_EQ(mt.cIndexAxis, 'D');
  EXPECT_EQ(mt.GetAxisPosition('B'), 45.0);
  EXPECT_FALSE(g_AbortFlag);
  // Asking for the angle of an unknown axis gives 0 and shows the same message a second time.
  EXPECT_EQ(mt.GetAxisPosition('X'), 0.0);
  EXPECT_EQ(messages.Ids(), (std::vector<UINT>{34547, 34547}));

  // Every index is recorded with the values as given, a bad letter too.
  ASSERT_EQ(mt.clList.GetCount(), 3);
  const auto* second = static_cast<const CCL_Index*>(mt.clList.GetAt(mt.clList.FindIndex(1)));
  // The record holds the increment 15, not the resulting 45; the mode says how to read it.
  EXPECT_EQ(second->m_dAngle, 15.0);
  EXPECT_EQ(second->m_nAxis, 'B');
  EXPECT_EQ(second->m_nAbsMode, 2);
  EXPECT_EQ(second->m_nDirection, 2);
  EXPECT_EQ(static_cast<const CCL_Index*>(mt.clList.GetTail())->m_nAxis, 'D');
}

TEST_F(MachineToolTest, MachineTypeIsRecordedWhileOutputIsOn) {
  // Output is still off after construction, so the type changes without a record.
  mt.SetMachineType(MACHINE_LATHE);
  EXPECT_TRUE(mt.clList.IsEmpty());
  StartOutput();
  mt.SetMachineType(MACHINE_MILL);
  EXPECT_EQ(mt.GetMachineType(), MACHINE_MILL);
  ASSERT_EQ(mt.clList.GetCount(), 1);
  EXPECT_EQ(static_cast<const CCL_MachineType*>(mt.clList.GetHead())->m_nMachineType, MACHINE_MILL);
}

TEST_F(MachineToolTest, OriginIsRecordedOnlyWhenItsNumberChanges) {
  StartOutput();
  mt.SetOrigin(C3dPoint(1, 2, 3), 54);
  // The number is the same as before, so this call writes nothing even though its point differs.
  // The first record therefore still holds (1, 2, 3).
  mt.SetOrigin(C3dPoint(9, 9, 9), 54);
  mt.SetOrigin(C3dPoint(4, 5, 6), 55);
  EXPECT_EQ(DescribeRecords(mt.clList), (Records{"ORIGIN", "ORIGIN"}));
  EXPECT_EQ(mt.nOriginId, 55);
  const auto* first = static_cast<const CCL_Origin*>(mt.clList.GetHead());
  EXPECT_EQ(first->m_Point, C3dPoint(1, 2, 3));
  EXPECT_EQ(first->m_nRegister, 54);
}

TEST_F(MachineToolTest, LatheSurfaceSpeedShowsTheSpindleSpeedAtTheRadius) {
  mt.nMachineType = MACHINE_LATHE;
  mt.nSpindleMode = 1;
  mt.nSpindleDir = 0;
  mt.dblSurfaceSpeed = 100;
  mt.dblMaxSpindleSpeed = 2000;
  mt.ShowPosition(10, 50, 0);
  // The radius is the Y value. The speed is 100 * 1000 / (2 * pi * 50), about 318.3 and below the
  // limit of 2000. On the axis the radius is 0 and the division has no result, so the limit is
  // shown instead.
  EXPECT_EQ(status.Last("speed"), CString::Formatted("speed %g", 100000 / (6.2831853071796 * 50)).str());
  mt.ShowPosition(10, 0, 0);  // at the axis: the limit
  EXPECT_EQ(status.Last("speed"), "speed 2000");
  mt.dblSurfaceSpeed = 0;
  mt.ShowPosition(10, 0, 0);
  EXPECT_EQ(status.Last("speed"), "speed 2000");
  // Last would otherwise find a speed from the calls above and hide that none was shown this time.
  status.calls.clear();
  mt.nSpindleDir = 2;  // stopped: no speed shown
  mt.ShowPosition(10, 5, 0);
  EXPECT_EQ(status.Last("speed"), "");
}

TEST_F(MachineToolTest, CheckCancelWaitsWhilePaused) {
  CHeadlessEventPump pump;
  // This is declared after the pump, so it is destroyed first, while the pump still exists.
  CScopedEventPump scoped(pump);
  int pumps = 0;
  pump.SetHook([&] {
    // CheckCancel keeps pumping events while `g_Paused` is set. The third pump ends the pause and
    // asks for the cancel; if nothing cleared the pause, the call would never return.
    if (++pumps == 3) {
      g_Paused = 0;
      g_UserCancel = 1;
    }
  });
  g_Paused = 1;
  EXPECT_EQ(mt.CheckCancel(), 1);
  EXPECT_EQ(pumps, 3);
  EXPECT_EQ(g_Paused, 0);
  // The request is global and is cleared so that it does not carry over into later tests.
  g_UserCancel = 0;
}

TEST_F(MachineToolTest, BadTurretNumbersFallBackToTheFirstTurret) {
  StartOutput();
  mt.ptHome[0] = C3dPoint(1, 1, 1);
  mt.nMachineType = MACHINE_MILL;
  // Turret 7 does not exist, so the home and position of turret 0 are used, and GetPosition(-1)
  // reads that same turret. The record still carries the 7 as it was passed.
  mt.GoHome(7, 0);
  EXPECT_EQ(mt.GetPosition(-1), C3dPoint(1, 1, 1));
  EXPECT_EQ(DescribeRecords(mt.clList), Records{"GOHOME 1 1 1 turret 7"});
}
