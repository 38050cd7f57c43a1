// Motion and modal records: listing lines of every kind, the archive form of
// every class, and the post-processor variables, flags and macros each one
// sets through the recording context.
#include <cmath>

#include "ClTestSupport.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"

namespace {

// The listing lines of the sample records, in order.
TEST_F(ClRecordTest, ListingLinesOfEveryKind) {
  // The comparison is exact, padding included: keywords are right-aligned in ten columns, and most
  // values have four decimals. The RAPID line carries no values; the coordinates follow on the
  // GOTO line beneath it.
  const std::vector<std::string> expected = {
      "     POINT : X5.0000 Y6.0000",
      "      LINE : To X3.0000 Y4.0000",
      "    CIRCLE : Clw Center X0.0000 Y0.0000 To X0.0000 Y-10.0000",
      "     RAPID :",
      "      GOTO : X1.0000 Y2.0000 Z3.0000",
      "      GOTO : X1.5000 Y2.5000 Z-0.2500",
      "  SCREWING : X-40.0000 Y10.0000",
      "     GOCLW : X0.0000 Y5.0000 Z-1.0000 Center X0.0000 Y0.0000 Z0.0000",
      "    GOHOME : FRONT, X100.0000 Y200.0000 Z50.0000",
      "    CLEARP : 5.0000",
      "    CLDIST : 2.5000",
      "     WSURF : -1.5000",
      "     DEPTH : -12.0000",
      "  CUTDEPTH : 0.7500",
      "    ARCTOL : 0.0625",
      "    FINCUT : 0.5000 0.2500",
      "    VECTOR : ON",
      "    PSPROG : OFF",
      "    CUTCOM : LEFT",
      "    TLCCOM : ON, Z12.500",
      "   ROTAXIS : \"B\" axis enabled, (Axis110.0000 Axis220.0000)",
      "    SAFPOS : FRONT X1.0000 Y2.0000 Z3.0000",
      "    ORIGIN : 54, X1.0000 Y2.0000 Z3.0000",
      " WORKSHIFT : 1, X-4.0000 Y0.5000 Z8.0000",
  };
  for (auto& record : MakeSampleRecords()) record->ListLine(pp);
  EXPECT_EQ(pp.m_listing, expected);
}

TEST_F(ClRecordTest, ListingVariantsAndUnits) {
  // The first argument of the arc is its direction, and 2 lists as Aclw. The points follow as
  // start, centre and end, but the start is not listed.
  CCL_Circle(C3dArc(2, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 10, 0))).ListLine(pp);
  CCL_Cutcom(0).ListLine(pp);
  CCL_Cutcom(5).ListLine(pp);
  CCL_Tlccom(0, 1.0).ListLine(pp);
  CCL_Rotaxis(0, 1.0, 2.0).ListLine(pp);
  CCL_Rotaxis('A', 1.0, 2.0).ListLine(pp);
  // Turret 7 has no name, so GOHOME prints the number itself, while turret 0 on SAFPOS prints
  // NONE.
  CCL_Gohome(C3dPoint(0, 0, 0), 7).ListLine(pp);
  CCL_Safpos(C3dPoint(0, 0, 0), 0).ListLine(pp);
  // The factor is 1 / 25.4, so a clearance of 25.4 lists as 1.0000. It is set only now because the
  // lines above are expected unscaled.
  g_ListLengthFactor = 0.03937007874015748;
  CCL_Clearp(25.4).ListLine(pp);
  CCL_Tlccom(1, 25.4).ListLine(pp);  // Z is printed as stored
  EXPECT_EQ(pp.m_listing, (std::vector<std::string>{
                              "    CIRCLE : Aclw Center X0.0000 Y0.0000 To X0.0000 Y10.0000",
                              "    CUTCOM : OFF",
                              "    CUTCOM : RIGHT",
                              "    TLCCOM : OFF, Z1.000",
                              "   ROTAXIS : Rotary axis disabled",
                              "   ROTAXIS : \"A\" axis enabled, (Axis11.0000 Axis22.0000)",
                              "    GOHOME : 7, X0.0000 Y0.0000 Z0.0000",
                              "    SAFPOS : NONE X0.0000 Y0.0000 Z0.0000",
                              "    CLEARP : 1.0000",
                              "    TLCCOM : ON, Z25.400",
                          }));
  // Clearing the record after switching the listing off leaves an empty list to start from, so a
  // line from either the direct call or the posted record would show.
  pp.m_bListing = false;
  pp.ClearRecord();
  CCL_Goto(C3dPoint(), C3dPoint(1, 1, 1), 1).ListLine(pp);
  CCL_Clearp(1.0).PostProcess(pp);
  EXPECT_TRUE(pp.m_listing.empty());
}

TEST_F(ClRecordTest, ArchiveRoundTripOfEveryClass) {
  for (auto& record : MakeSampleRecords()) {
    // The three words get different non-zero values, so one that is dropped or swapped with
    // another on the way through the archive changes the result.
    record->m_wLevel = 1;
    record->m_wExtra = 2;
    record->m_wReserved = 3;
    std::vector<BYTE> bytes = StoreRecord(*record);
    auto loaded = LoadRecord(record->GetRuntimeClass(), bytes);
    EXPECT_TRUE(loaded->IsSameRecord(*record)) << record->GetRuntimeClass()->m_lpszClassName;
    // Storing the loaded record again and comparing bytes also covers differences that
    // IsSameRecord might not look at.
    EXPECT_EQ(StoreRecord(*loaded), bytes) << record->GetRuntimeClass()->m_lpszClassName;
  }
}

TEST_F(ClRecordTest, ArchiveOrderOfFields) {
  // SAFPOS: the turret before the point.
  std::vector<BYTE> safpos = StoreRecord(*std::make_unique<CCL_Safpos>(C3dPoint(1, 2, 3), 2));
  ASSERT_GE(safpos.size(), 12u);
  // Bytes 0 to 7 are the base words, so the first field of the class itself starts at 8: turret 2
  // as a little-endian 32-bit integer.
  EXPECT_EQ(std::vector<BYTE>(safpos.begin() + 8, safpos.begin() + 12), (std::vector<BYTE>{2, 0, 0, 0}));
  // GOTO: rapid flag, then flags, then the points.
  CCL_Goto move(C3dPoint(), C3dPoint(), 1);
  // 0x100 sets the second byte of the flags, so the expected bytes 0, 1, 0, 0 show both the byte
  // order and that the flags come after the rapid field, which is 1, 0, 0, 0.
  move.m_nFlags = 0x100;
  std::vector<BYTE> go = StoreRecord(move);
  EXPECT_EQ(std::vector<BYTE>(go.begin() + 8, go.begin() + 16), (std::vector<BYTE>{1, 0, 0, 0, 0, 1, 0, 0}));
  // One double after the base words.
  std::vector<BYTE> clearp = StoreRecord(*std::make_unique<CCL_Clearp>(1.0));
  // The slice runs to the end, so it also proves that nothing follows the value. 1.0 is
  // 0x3FF0000000000000 as an IEEE double, which puts F0 and 3F last in little-endian order.
  EXPECT_EQ(std::vector<BYTE>(clearp.begin() + 8, clearp.end()),
            (std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

TEST_F(ClRecordTest, ArchiveOfAListNamesEachClassOnce) {
  // Two records of one class come first because an MFC archive writes the class name at its first
  // object and refers back to it for later ones. The third record brings in a new class after such
  // a reference.
  CCLdataList list;
  list.AddTail(new CCL_Clearp(1.0));
  list.AddTail(new CCL_Clearp(2.0));
  list.AddTail(new CCL_Cutcom(-1));
  CMemFile file;
  {
    // The storing archive buffers its output, so it is closed in a scope of its own before the
    // file is rewound and read. Loading earlier could meet an incomplete file.
    CArchive ar(&file, CArchive::store);
    list.Serialize(ar);
    ar.Close();
  }
  CCLdataList loaded;
  file.SeekToBegin();
  {
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    ar.Close();
  }
  ASSERT_EQ(loaded.GetCount(), 3);
  POSITION a = list.GetHeadPosition();
  POSITION b = loaded.GetHeadPosition();
  while (a) EXPECT_TRUE(loaded.GetNext(b)->IsSameRecord(*list.GetNext(a)));
  // Loading creates its own record objects, so the two lists share none and each has to be emptied
  // separately.
  DeleteClList(list);
  DeleteClList(loaded);
}

// Modal records: the variable or flag each one sets, and its macro.
TEST_F(ClRecordTest, ModalRecordsSetTheirVariablesAndRunTheirKeyword) {
  struct Case {
    // The unique_ptr makes a case move-only, which is why the loop below takes it by reference.
    std::unique_ptr<CCLdata> record;
    int variable;  // -1: a flag
    int flag;
    double value;
    const char* macro;
  };
  // The flags use 1 for off and 2 for on, so they differ from the constructor arguments: CUTCOM
  // turns 0, -1 and 5 into 1, 2 and 3. Records that set more than one value, such as FINCUT, have
  // a row for each value checked, and still run a single macro.
  Case cases[] = {
      {std::make_unique<CCL_Clearp>(5.0), PPV_CLEARP, -1, 5.0, "CLEARP"},
      {std::make_unique<CCL_Cldist>(2.0), PPV_CLDIST, -1, 2.0, "CLDIST"},
      {std::make_unique<CCL_Zsurf>(-1.0), PPV_WSURF, -1, -1.0, "WSURF"},
      {std::make_unique<CCL_Depth>(-7.0), PPV_DEPTH, -1, -7.0, "DEPTH"},
      {std::make_unique<CCL_Cutdepth>(0.5), PPV_CUTDEPTH, -1, 0.5, "CUTDEPTH"},
      {std::make_unique<CCL_Fincut>(0.3, 0.2), PPV_FINCUT, -1, 0.3, "FINCUT"},
      {std::make_unique<CCL_Fincut>(0.3, 0.2), PPV_ZFINCUT, -1, 0.2, "FINCUT"},
      {std::make_unique<CCL_Vector>(1), -1, PPF_VECTOR, 2, "VECTOR"},
      {std::make_unique<CCL_Vector>(0), -1, PPF_VECTOR, 1, "VECTOR"},
      {std::make_unique<CCL_Partsurf>(3), -1, PPF_PSPROG, 2, "PSPROG"},
      {std::make_unique<CCL_Cutcom>(0), -1, PPF_CUTCOM, 1, "CUTCOM"},
      {std::make_unique<CCL_Cutcom>(-1), -1, PPF_CUTCOM, 2, "CUTCOM"},
      {std::make_unique<CCL_Cutcom>(5), -1, PPF_CUTCOM, 3, "CUTCOM"},
      {std::make_unique<CCL_Tlccom>(1, 4.0), -1, PPF_TLCCOM, 2, "TLCCOM"},
      {std::make_unique<CCL_Tlccom>(1, 4.0), PPV_Z, -1, 4.0, "TLCCOM"},
      {std::make_unique<CCL_Origin>(C3dPoint(1, 2, 3), 54), PPV_TABLOFF, -1, 54.0, "ORIGIN"},
      {std::make_unique<CCL_Origin>(C3dPoint(1, 2, 3), 54), PPV_ORIGINZ, -1, 3.0, "ORIGIN"},
      {std::make_unique<CCL_Workshift>(C3dPoint(1, 2, 3), 1), PPV_ORIGINX, -1, 1.0, "WORKSHIFT"},
      {std::make_unique<CCL_Arctol>(0.05), PPV_ARCTOL, -1, 0.05, "ARCTOL"},
  };
  for (Case& c : cases) {
    CClRecordingPostContext post;
    // The last posted type is program-wide and would otherwise keep the value of the previous
    // case, which could hide a record that fails to set it.
    g_LastPostRecordType = 0;
    c.record->PostProcess(post);
    const char* name = c.record->GetRuntimeClass()->m_lpszClassName;
    if (c.variable >= 0) EXPECT_DOUBLE_EQ(post.GetPostVariable(c.variable), c.value) << name;
    else EXPECT_EQ(post.GetPostFlag(c.flag), static_cast<int>(c.value)) << name;
    EXPECT_EQ(post.MacroNames(), std::vector<std::string>{c.macro}) << name;
    EXPECT_EQ(post.m_listing.size(), 1u) << name;
    EXPECT_EQ(g_LastPostRecordType, c.record->GetType()) << name;
  }
}

TEST_F(ClRecordTest, TlccomMeasuresTheNextMoveFromItsZ) {
  // Z 50 is there to be replaced. The compensation record puts its own 10 into Z, and the
  // following move down to 4 must then give 4 - 10 = -6, not 4 - 50 = -46.
  pp.SetPosition(C3dPoint(0, 0, 50));
  CCL_Tlccom(1, 10.0).PostProcess(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_RAPID), 2);
  EXPECT_EQ(pp.GetPostFlag(PPF_XYARC), 1);
  CCL_Goto(C3dPoint(0, 0, 10), C3dPoint(0, 0, 4), 0).PostProcess(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_DELTAZ), -6.0);
}

TEST_F(ClRecordTest, RunArcToleranceOverridesBeforeAndAfterTheMacro) {
  struct Case {
    double runTolerance;
    double expected;
  };
  // A run tolerance replaces the 0.05 of the record when it is above 0 and not above 1: 0.2 and
  // 1.0 are taken, 0.0 and 2.0 are ignored. The value is checked in the macro's snapshot and again
  // afterwards, so it must hold at both moments.
  for (const Case& c : {Case{0.2, 0.2}, Case{0.0, 0.05}, Case{2.0, 0.05}, Case{1.0, 1.0}}) {
    CClRecordingPostContext post;
    post.m_dArcTolerance = c.runTolerance;
    CCL_Arctol(0.05).PostProcess(post);
    ASSERT_EQ(post.m_macros.size(), 1u);
    EXPECT_DOUBLE_EQ(post.m_macros[0].variables[PPV_ARCTOL], c.expected) << c.runTolerance;
    EXPECT_DOUBLE_EQ(post.GetPostVariable(PPV_ARCTOL), c.expected) << c.runTolerance;
  }
}

TEST_F(ClRecordTest, RotaxisSetsOnlyItsAxis) {
  pp.SetPosition(C3dPoint(1, 2, 3));
  // The old point and the delta are planted values. They would change if the record saved the
  // position and worked out a move as motion records do, so 7 and 42 surviving show that it does
  // not.
  pp.SetOldPoint(C3dPoint(7, 8, 9), 0);
  pp.SetPostVariable(PPV_DELTAX, 42.0);
  CCL_Rotaxis('B', 10.0, 20.0).PostProcess(pp);
  // The flag is 1 for no axis and 2, 3 and 4 for A, B and C. The two centres go to the axes other
  // than the one that turns: B fills X and Z, and A fills Y and Z, with the remaining centre set
  // to 0.
  EXPECT_EQ(pp.GetPostFlag(PPF_ROTAXIS), 3);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_RXCEN), 10.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_RYCEN), 0.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_RZCEN), 20.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_OLDX), 7.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_DELTAX), 42.0);
  EXPECT_EQ(g_LastPostRecordType, 37);
  CCL_Rotaxis('A', 1.0, 2.0).PostSetVariables(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_ROTAXIS), 2);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_RXCEN), 0.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_RYCEN), 1.0);
  CCL_Rotaxis('C', 1.0, 2.0).PostSetVariables(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_ROTAXIS), 4);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_RZCEN), 0.0);
  CCL_Rotaxis(0, 1.0, 2.0).PostSetVariables(pp);
  EXPECT_EQ(pp.GetPostFlag(PPF_ROTAXIS), 1);
}

TEST_F(ClRecordTest, SafposStoresSetZeroAndItsTurretOnly) {
  // Turret 2 writes the point to set 0 and set 2. Set 1 is read as well to show that it keeps its
  // zeros.
  CCL_Safpos(C3dPoint(1, 2, 3), 2).PostProcess(pp);
  C3dPoint p;
  pp.GetSafePosition(p, 0);
  EXPECT_EQ(p, C3dPoint(1, 2, 3));
  pp.GetSafePosition(p, 2);
  EXPECT_EQ(p, C3dPoint(1, 2, 3));
  pp.GetSafePosition(p, 1);
  EXPECT_EQ(p, C3dPoint(0, 0, 0));
  CCL_Safpos(C3dPoint(5, 5, 5), 9).PostProcess(pp);  // no set of its own
  pp.GetSafePosition(p, 0);
  EXPECT_EQ(p, C3dPoint(5, 5, 5));
}

TEST_F(ClRecordTest, GeometryRecordsSetTheGeometryVariables) {
  // A line sets the rapid flag to 1 and a point sets it to 2. The line also writes radius 0, which
  // separates it from an arc in the same variables.
  CCL_Line(C3dLine(C3dPoint(1, 2, 0), C3dPoint(3, 4, 0))).PostProcess(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CGXSTART), 1.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CGYSTART), 2.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CGXEND), 3.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CGYEND), 4.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CGRAD), 0.0);
  EXPECT_EQ(pp.GetPostFlag(PPF_RAPID), 1);
  CCL_Point(C3dPoint(5, 6, 0)).PostProcess(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CGXSTART), 5.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CGYEND), 6.0);
  EXPECT_EQ(pp.GetPostFlag(PPF_RAPID), 2);
  // The sign of the radius carries the direction: the same circle of radius 10 gives 10 for
  // direction 1 and -10 for direction 2.
  CCL_Circle(C3dArc(1, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -10, 0))).PostProcess(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CGRAD), 10.0);
  EXPECT_EQ(pp.GetPostFlag(PPF_CIRCLEDIR), 1);
  CCL_Circle(C3dArc(2, C3dPoint(10, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 10, 0))).PostProcess(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_CGRAD), -10.0);
  EXPECT_EQ(pp.MacroNames(), (std::vector<std::string>{"LINE", "POINT", "CIRCLE", "CIRCLE"}));
  // Geometry does not move the tool.
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_X), 0.0);
  EXPECT_TRUE(CCL_Point().IsGeometry());
  EXPECT_FALSE(CCL_Goto().IsGeometry());
}

// GOTO: macros by rapid flag, retract test and the definition's macros.
TEST_F(ClRecordTest, GotoChoosesItsMacros) {
  struct Case {
    const char* what;
    int machine;
    int turret;
    C3dPoint from, to;
    int rapid;
    bool retractDefined;
    std::vector<std::string> macros;
    int retractFlag;
  };
  // On machine type 1 a retract is a move up in Z with no sideways part. On the lathe it depends
  // on Y: turret 1 retracts outwards, turret 2 inwards or with Y unchanged. The flag is 2 for a
  // retract and 1 otherwise, and it is set for feed moves as well, while the RETRACT macro needs a
  // rapid move and a definition that has it.
  const Case cases[] = {
      {"rapid up, RETRACT defined", 1, 1, {0, 0, 0}, {0, 0, 10}, 1, true, {"RAPID", "RETRACT"}, 2},
      {"rapid up, no RETRACT", 1, 1, {0, 0, 0}, {0, 0, 10}, 1, false, {"RAPID", "GOTO"}, 2},
      {"feed up", 1, 1, {0, 0, 0}, {0, 0, 10}, 0, true, {"GOTO"}, 2},
      {"rapid sideways", 1, 1, {0, 0, 0}, {5, 0, 10}, 1, true, {"RAPID", "GOTO"}, 1},
      {"lathe turret 1 out", 2, 1, {0, 0, 0}, {0, 5, 0}, 0, false, {"GOTO"}, 2},
      {"lathe turret 1 in", 2, 1, {0, 5, 0}, {0, 0, 0}, 0, false, {"GOTO"}, 1},
      {"lathe turret 2 in", 2, 2, {0, 5, 0}, {0, 0, 0}, 0, false, {"GOTO"}, 2},
      {"lathe along the axis", 2, 2, {0, 5, 0}, {3, 5, 0}, 0, false, {"GOTO"}, 2},
      {"wire machine", 3, 1, {0, 0, 0}, {0, 0, 10}, 0, false, {"GOTO"}, 1},
  };
  for (const Case& c : cases) {
    CClRecordingPostContext post;
    post.SetPostFlag(PPF_MACHINETYPE, c.machine);
    post.SetPostFlag(PPF_TURRET, c.turret);
    if (c.retractDefined) post.m_definedMacros.insert("retract");
    CCL_Goto(c.from, c.to, c.rapid).PostProcess(post);
    EXPECT_EQ(post.MacroNames(), c.macros) << c.what;
    EXPECT_EQ(post.GetPostFlag(PPF_RETRACT), c.retractFlag) << c.what;
  }
}

TEST_F(ClRecordTest, RapidMacroRunsBeforeTheMoveSetsItsVariables) {
  pp.SetPosition(C3dPoint(1, 1, 1));
  CCL_Goto(C3dPoint(1, 1, 1), C3dPoint(4, 5, 1), 1).PostProcess(pp);
  ASSERT_EQ(pp.m_macros.size(), 2u);
  // The RAPID macro still sees the old X of 1, and the GOTO macro sees the target, 4. A definition
  // can therefore rely on the position before the move during RAPID.
  EXPECT_DOUBLE_EQ(pp.m_macros[0].variables[PPV_X], 1.0);
  EXPECT_DOUBLE_EQ(pp.m_macros[1].variables[PPV_X], 4.0);
  EXPECT_EQ(pp.m_macros[1].flags[PPF_RAPID], 2);
  // The move is 3 in X and 4 in Y, so its length is 5 and its angle about 53.13 degrees. Z does
  // not change, which leaves the inclination at 0.
  EXPECT_DOUBLE_EQ(pp.m_macros[1].variables[PPV_DISTANCE], 5.0);
  EXPECT_NEAR(pp.GetPostVariable(PPV_STRANG), std::atan2(4.0, 3.0) * 57.295779513082, 1e-9);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_INCANG), 0.0);
}

TEST_F(ClRecordTest, GotoMayTakeItsStartFromThePost) {
  pp.SetPosition(C3dPoint(7, 8, 9));
  CCL_Goto move(C3dPoint(0, 0, 0), C3dPoint(10, 8, 9), 0);
  // With this bit set the start stored in the record is replaced by the current position. The
  // delta is then 10 - 7 = 3, not the 10 that the record's own start would give, and the record
  // itself is changed.
  move.m_nFlags = 0x200;
  move.PostSetVariables(pp);
  EXPECT_EQ(move.m_ptStart, C3dPoint(7, 8, 9));
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_DELTAX), 3.0);
}

TEST_F(ClRecordTest, FeedMovesWidenTheLimits) {
  // The limits are widened only while this flag is 1. The feed move gives X 10, Y -5 and Z -3; the
  // later rapid to 20 and the straight feed up to 30 count for nothing, so ZMAX remains 0.
  pp.SetPostFlag(PPF_LIMITS, 1);
  pp.SetPostFlag(PPF_MACHINETYPE, 1);
  CCL_Goto(C3dPoint(0, 0, 0), C3dPoint(10, -5, -3), 0).PostProcess(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_XMAX), 10.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_YMIN), -5.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_ZMIN), -3.0);
  // Rapid moves and retracts leave them.
  CCL_Goto(C3dPoint(10, -5, -3), C3dPoint(20, 20, 20), 1).PostProcess(pp);
  CCL_Goto(C3dPoint(10, -5, -3), C3dPoint(10, -5, 30), 0).PostProcess(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_XMAX), 10.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_ZMAX), 0.0);
  // The front turret of a wire machine keeps U, V, W.
  pp.SetPostFlag(PPF_MACHINETYPE, 3);
  pp.SetPostFlag(PPF_TURRET, 2);
  // The same kind of move now reaches X 30 but widens UMAX, and XMAX keeps the 10 from before the
  // change of turret.
  CCL_Goto(C3dPoint(0, 0, 0), C3dPoint(30, 1, 0), 0).PostProcess(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_XMAX), 10.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_UMAX), 30.0);
}

TEST_F(ClRecordTest, RotaryAxisIsUpdatedByMovesWhenOn) {
  CCL_Goto(C3dPoint(), C3dPoint(1, 0, 0), 0).PostProcess(pp);
  CCL_Rotaxis('A', 0.0, 5.0).PostProcess(pp);
  CCL_Goto(C3dPoint(1, 0, 0), C3dPoint(2, 0, 0), 0).PostProcess(pp);
  int rotary = 0;
  // The comparison adds 0 or 1. The move before ROTAXIS posts no ROTARY event, so the single one
  // comes from the move after it.
  for (const std::string& e : pp.m_events) rotary += e == "ROTARY";
  EXPECT_EQ(rotary, 1);
}

TEST_F(ClRecordTest, DirectionOfTravelForLookAhead) {
  CCL_Goto(C3dPoint(0, 0, 0), C3dPoint(0, 5, 0), 0).PostSetDirection(pp);
  EXPECT_NEAR(pp.GetPostVariable(PPV_NXTANG), 90.0, 1e-9);
  // The direction comes from the points alone and nothing is posted. Travel towards -X is 180
  // degrees; for the arc it is the tangent at the start, not the chord to the end, which would be
  // 135.
  CCL_Screwcut(C3dPoint(0, 0, 0), C3dPoint(-5, 0, 0)).PostSetDirection(pp);
  EXPECT_NEAR(pp.GetPostVariable(PPV_NXTANG), 180.0, 1e-9);
  // An anticlockwise arc starting at 0 degrees travels towards +Y.
  CCL_Gocirc(C3dPoint(5, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 5, 0), 2).PostSetDirection(pp);
  EXPECT_NEAR(pp.GetPostVariable(PPV_NXTANG), 90.0, 1e-9);
  // A marker value: a record without motion must leave the angle as it found it.
  pp.SetPostVariable(PPV_NXTANG, 11.0);
  CCL_Clearp(1.0).PostSetDirection(pp);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_NXTANG), 11.0);
}

TEST_F(ClRecordTest, ScrewcutPostsItsMove) {
  // Thread cutting counts as a feed move, with the rapid flag at 1, so its end at X -40 also
  // widens the lower X limit.
  pp.SetPostFlag(PPF_LIMITS, 1);
  CCL_Screwcut(C3dPoint(0, 10, 0), C3dPoint(-40, 10, 0)).PostProcess(pp);
  EXPECT_EQ(pp.MacroNames(), std::vector<std::string>{"SCREWING"});
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_X), -40.0);
  EXPECT_DOUBLE_EQ(pp.GetPostVariable(PPV_XMIN), -40.0);
  EXPECT_EQ(pp.GetPostFlag(PPF_RAPID), 1);
}

}  // namespace
